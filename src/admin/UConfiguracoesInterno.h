#pragma once
// What the configuration screen's source files share: its texts and lists,
// the caption of a field and the pickers of the registries.

#include "browse/UBrwPadrao.h"

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ConfiguracoesInterno {
inline const QString Prompt = QStringLiteral("Fontes...");
inline const QString Isento = QStringLiteral("Isento");
inline const QString MsgCodigoDesconhecido = QStringLiteral("%1 não cadastrado(a) !");
inline const QStringList Lpp = {QStringLiteral("6 (sextos)"), QStringLiteral("8 (oitavos)")};
inline const QStringList Cpp = {QStringLiteral("05 (expand.)"), QStringLiteral("10 (normal)"), QStringLiteral("12 (comp.)"),
                                QStringLiteral("17 (comp.)"), QStringLiteral("20 (comp.)")};
inline QLabel *Rotulo(QWidget *pai, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    return l;
}

// A picker of a registry's browse, run with no editing and a single pick.
template <class TBrw>
inline QVariant EscolheBrowse(QWidget *dono)
{
    TBrw b(dono);
    return b.Executa(false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
}

// A picked key is taken when it is a positive number (integer keys) or a
// non-empty text (text keys).
inline bool ChaveValida(const QVariant &v, bool texto)
{
    if (!v.isValid() || v.isNull())
        return false;
    return texto ? !v.toString().trimmed().isEmpty() : v.toInt() > 0;
}
} // namespace ConfiguracoesInterno
