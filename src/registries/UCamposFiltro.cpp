/*
 * Gives the code boxes of a filter dialog their checks, pickers and keys through one event filter.
 * Boxes are registered with Adiciona or AdicionaCaixa; from then on focus, mouse and key events
 * arrive in eventFilter, which hands them to Sai (check) or Escolhe (pick, then check). The free
 * functions at the end supply ready-made checks for state and text codes.
 */
#include "UCamposFiltro.h"

#include "UMensagens.h"
#include "URotinas.h"
#include "params/UDamParametros.h"
#include "registry/UCadastro.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TCamposFiltro::TCamposFiltro(QDialog *janela, QPushButton *fechar)
    : QObject(janela), m_janela(janela), m_fechar(fechar)
{
}

void TCamposFiltro::Adiciona(const TEntrada &e)
{
    // The entry is copied but its Campo is a pointer, so the TCampoCodigo must stay alive as long
    // as this object.
    m_entradas << e;
    e.Campo->Codigo->installEventFilter(this);
    e.Campo->Rotulo->installEventFilter(this);
    e.Campo->Rotulo->setAttribute(Qt::WA_Hover);
    QLineEdit *codigo = e.Campo->Codigo;
    connect(e.Campo->Botao, &QToolButton::clicked, this, [this, codigo] { Escolhe(codigo); });
}

void TCamposFiltro::AdicionaCaixa(QLineEdit *caixa, std::function<bool()> sai)
{
    m_caixas << qMakePair(caixa, std::move(sai));
    caixa->installEventFilter(this);
}

void TCamposFiltro::InstalaTeclas()
{
    // Covers the controls that exist at this moment; later ones are missed. Boxes already
    // registered are not handled twice, because Qt moves a repeated filter instead of adding it
    // again.
    for (QWidget *w : m_janela->findChildren<QWidget *>())
        w->installEventFilter(this);
}

int TCamposFiltro::Codigo(const TCampoCodigo &c) { return c.Codigo->text().trimmed().toInt(); }

void TCamposFiltro::LimpaDescricoes()
{
    // A name label marked korvaneMulti = 1 keeps its text although the code box is empty.
    for (const TEntrada &e : m_entradas)
        if (e.Campo->Codigo->text().trimmed().isEmpty() && e.Campo->Nome->property("korvaneMulti").toInt() != 1)
            e.Campo->Nome->setText(e.Vazio);
}

void TCamposFiltro::FixaCodigo(TCampoCodigo &c, const QString &codigo)
{
    c.Codigo->setText(codigo);
    // The check runs while the box is still enabled, as a disabled one cannot take the focus.
    // Disabling the button also stops Escolhe and the caption click, which both test it.
    Sai(c.Codigo);
    c.Codigo->setEnabled(false);
    c.Botao->setEnabled(false);
}

bool TCamposFiltro::Sai(QLineEdit *codigo)
{
    // Boxes with their own rule are looked up first, so that rule wins if a box is in both lists.
    for (const auto &[caixa, sai] : m_caixas)
        if (caixa == codigo)
            return sai();
    for (const TEntrada &e : m_entradas) {
        if (e.Campo->Codigo != codigo)
            continue;
        if (e.Sai)
            return e.Sai();
        return AplicaCodigo(*e.Campo, e.Vazio, e.Palavra, e.Descricao);
    }
    // An unregistered box may be left freely; InstalaTeclas brings such boxes here too.
    return true;
}

void TCamposFiltro::Escolhe(QLineEdit *codigo)
{
    for (const TEntrada &e : m_entradas) {
        if (e.Campo->Codigo != codigo || !e.Campo->Botao->isEnabled() || !e.Escolhe)
            continue;
        const QVariant k = e.Escolhe();
        // A null key means the picker was cancelled: text and focus stay as they were.
        if (k.isNull())
            return;
        codigo->setFocus();
        // A text key (a branch, a class) goes in as it is; a number above 0.
        bool numero = false;
        const QString texto = k.toString();
        const int n = texto.toInt(&numero);
        if (!texto.isEmpty() && (!numero || n > 0))
            codigo->setText(texto);
        // Runs even when the key was not written, such as "0" or an empty text, so the description
        // matches whatever the box now holds.
        Sai(codigo);
        return;
    }
}

bool TCamposFiltro::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::MouseButtonRelease:
        for (const TEntrada &e : m_entradas)
            if (objeto == e.Campo->Rotulo && e.Campo->Botao->isEnabled()) {
                Escolhe(e.Campo->Codigo);
                return true;
            }
        break;
    case QEvent::Enter:
    case QEvent::Leave:
        if (auto *r = qobject_cast<QLabel *>(objeto))
            RealcaRotulo(r, evento);
        break;
    case QEvent::FocusOut:
        // Qt has already moved focusWidget() to the new control when this event arrives, so the
        // test against m_fechar looks at where the focus is going. A dialog being hidden is not
        // checked either.
        if (auto *e = qobject_cast<QLineEdit *>(objeto)) {
            const auto *f = static_cast<QFocusEvent *>(evento);
            // A click outside the program checks nothing; the close button neither.
            if (f->reason() != Qt::ActiveWindowFocusReason && f->reason() != Qt::PopupFocusReason &&
                QApplication::focusWidget() != m_fechar && m_janela->isVisible())
                Sai(e);
        }
        break;
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(evento);
        auto *e = qobject_cast<QLineEdit *>(objeto);
        if (k->key() == Qt::Key_F2 && e) {
            Escolhe(e);
            return true;
        }
        // Push buttons keep Enter for themselves. Elsewhere the key is consumed, so it does not
        // reach the dialog and press its default button.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !qobject_cast<QPushButton *>(objeto) &&
            objeto->isWidgetType()) {
            // The next control, as Tab goes.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // The Tab passes through this same filter, which has no case for it, and so reaches
            // the control.
            QApplication::sendEvent(objeto, &tab);
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            m_janela->reject();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}

bool SaiEstado(QLineEdit *caixa)
{
    const QString uf = caixa->text().trimmed().toUpper();
    caixa->setText(uf);
    // Without the parameters module no state can be confirmed, so a filled box is refused; an
    // empty one passes as "no filter".
    if (uf.isEmpty() || (DMParametros && DMParametros->ExisteEstado(uf)))
        return true;
    caixa->setFocus();
    MostraMensagem(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Estado")}), TTipoMensagem::Erro);
    return false;
}

std::function<bool()> SaiCodigoTexto(const TCampoCodigo &c, const QString &vazio, const QString &palavra,
                                     bool (TDMParametros::*existe)(const QString &),
                                     QString (TDMParametros::*descricao)(const QString &), bool maiusculas)
{
    // The lambda copies these widget pointers and the texts, so it does not depend on c or the
    // other arguments after this function returns.
    QLineEdit *codigo = c.Codigo, *nome = c.Nome;
    return [=]() {
        QString t = codigo->text().trimmed();
        if (maiusculas)
            t = t.toUpper();
        // The cleaned code is written back: with maiusculas set, " ab " becomes "AB". Equal text
        // is left alone.
        if (t != codigo->text())
            codigo->setText(t);
        if (t.isEmpty()) {
            nome->setText(vazio);
            return true;
        }
        if (!DMParametros || !(DMParametros->*existe)(t)) {
            nome->setText(vazio);
            codigo->setFocus();
            MostraMensagem(FormataMsg(MsgNaoCadastrado, {palavra}), TTipoMensagem::Erro);
            return false;
        }
        nome->setText((DMParametros->*descricao)(t));
        return true;
    };
}
