/*
 * Keeps the program-wide tables that map a name to a window opener or a data module factory, and
 * the list of print windows now open. The order prints are built on top of both: the configured
 * format picks a layout name, a TRelatorioAberto marks it open, and Abre runs the opener
 * registered under that name plus a suffix. The tables have no locking, so callers must share one
 * thread.
 */
#include "shell/UJanelasMenu.h"

#include "data/Erros.h"
#include "params/UDamParametros.h"

#include <QHash>

namespace {
// The table is a local static, built at the first call, so a registration made during static
// initialisation finds it ready.
QHash<QString, TAbreJanela> &Janelas()
{
    static QHash<QString, TAbreJanela> tabela;
    return tabela;
}

QHash<QString, TCriaModulo> &Modulos()
{
    static QHash<QString, TCriaModulo> tabela;
    return tabela;
}

// A name may be marked more than once (the order browse and the main window
// print the same layout); it stays open until the last mark goes.
QStringList &Abertos()
{
    static QStringList lista;
    return lista;
}
} // namespace

void JanelasMenu::Registra(const QString &nome, TAbreJanela abre)
{
    if (abre)
        Janelas().insert(nome, std::move(abre));
    else
        Janelas().remove(nome);
}

void JanelasMenu::RegistraModulo(const QString &nome, TCriaModulo cria)
{
    if (cria)
        Modulos().insert(nome, std::move(cria));
    else
        Modulos().remove(nome);
}

bool JanelasMenu::Existe(const QString &nome) { return Janelas().contains(nome); }

QStringList JanelasMenu::Nomes()
{
    QStringList nomes = Janelas().keys();
    nomes.sort();
    return nomes;
}

bool JanelasMenu::ExisteModulo(const QString &nome) { return Modulos().contains(nome); }

int JanelasMenu::Abre(const QString &nome, QWidget *dono, const QVariantList &argumentos)
{
    // A copy: the opener may register or remove windows while it runs.
    const TAbreJanela abre = Janelas().value(nome);
    return abre ? abre(dono, argumentos) : 0;
}

std::unique_ptr<QObject> JanelasMenu::CriaModulo(const QString &nome, QObject *dono)
{
    // A copy, as in Abre, so the factory stays valid if the table changes while it runs.
    const TCriaModulo cria = Modulos().value(nome);
    return cria ? cria(dono) : nullptr;
}

bool RelatoriosAbertos::Aberto(const QString &nome) { return Abertos().contains(nome); }

QStringList RelatoriosAbertos::Lista() { return Abertos(); }

TRelatorioAberto::TRelatorioAberto(const QString &nome) : m_nome(nome) { Abertos().append(nome); }

// Takes off one mark: with two on "TRelPedido", the layout still counts as open after the first
// goes.
TRelatorioAberto::~TRelatorioAberto() { Abertos().removeOne(m_nome); }

// ---------------------------------------------------------------------------

const QString ImpressaoPedido::MsgRelatorioAberto = QStringLiteral("Fechar o Relatório que está aberto !");
const QString ImpressaoPedido::Proposta = QStringLiteral("TRelProposta");
// The position is the format number, so the order matters: format 3 gives "TRelPedidoGrade".
const QStringList ImpressaoPedido::LayoutsPedido{
    QStringLiteral("TRelPedido"),          QStringLiteral("TRelPedidoRetrato"),
    QStringLiteral("TRelPedidoRetratoSimples"), QStringLiteral("TRelPedidoGrade"),
    QStringLiteral("TRelPedidoGradeRetrato"), QStringLiteral("TRelPedidoRetrato2"),
    QStringLiteral("TRelPedidoRetrato3"),
};

void ImpressaoPedido::VerificaRelatorioAberto()
{
    // Layouts 5 and 6 are guarded like the others: no print window of the
    // same kind starts twice.
    if (RelatoriosAbertos::Aberto(Proposta))
        throw EErro(MsgRelatorioAberto);
    for (const QString &layout : LayoutsPedido)
        if (RelatoriosAbertos::Aberto(layout))
            throw EErro(MsgRelatorioAberto);
}

QString ImpressaoPedido::LayoutPedido(int formato)
{
    return formato >= 0 && formato < LayoutsPedido.size() ? LayoutsPedido[formato] : QString();
}

QString ImpressaoPedido::LayoutConfigurado()
{
    // Without DMParametros the format is -1, which LayoutPedido answers with an empty name.
    return LayoutPedido(DMParametros ? DMParametros->InFormatoPedido : -1);
}

bool ImpressaoPedido::ExisteProposta() { return JanelasMenu::Existe(Proposta + QStringLiteral(".ImprimirProposta")); }

bool ImpressaoPedido::ExistePedido()
{
    const QString layout = LayoutConfigurado();
    return !layout.isEmpty() && JanelasMenu::Existe(layout + QStringLiteral(".ImprimirPedido"));
}

void ImpressaoPedido::ImprimeProposta(QWidget *dono)
{
    // Must be a named local declared before the opener runs: the mark then lasts until Abre
    // returns or throws.
    TRelatorioAberto aberto(Proposta);
    JanelasMenu::Abre(Proposta + QStringLiteral(".ImprimirProposta"), dono);
}

void ImpressaoPedido::ImprimePedido(QWidget *dono, const QString &Via) { ImprimirPedidoConfigurado(dono, Via); }

void ImprimirPedidoConfigurado(QWidget *dono, const QString &Via)
{
    const int formato = DMParametros ? DMParametros->InFormatoPedido : -1;
    const QString layout = ImpressaoPedido::LayoutPedido(formato);
    // A format such as 7 has no layout, so nothing is marked or opened.
    if (layout.isEmpty())
        return;
    TRelatorioAberto aberto(layout);
    // Format 2 passes {Via}, while format 1 passes an empty list and Via is ignored.
    const QVariantList argumentos = (formato == 0 || formato == 2) ? QVariantList{Via} : QVariantList{};
    JanelasMenu::Abre(layout + QStringLiteral(".ImprimirPedido"), dono, argumentos);
}
