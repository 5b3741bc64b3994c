/*
 * Base behaviour of the order entry dialogs. Derived windows build their controls through Edit,
 * Nomeia, Escolha and Saida, which record them in lookup tables or hand them a callback. The
 * constructor installs the dialog as a filter on the whole application, and eventFilter consults
 * those tables to run exits, pickers and key handling before the control sees the event. Errors
 * thrown by exits and by actions run through Tenta end in MostraErro, and closing stays blocked
 * until PodeFechar is set.
 */
#include "orders/UJanelaPedido.h"

#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registry/UCadastro.h"
#include "registry/UEscolhas.h"
#include "widgets/CustomDBEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

TJanelaPedido::TJanelaPedido(QWidget *dono, const QString &nome, const QString &titulo) : QDialog(dono)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    if (DMParametros && !DMParametros->DsLetraSistema.isEmpty()) {
        QFont f = font();
        f.setFamily(DMParametros->DsLetraSistema);
        setFont(f);
    }
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    // QDialog makes its push buttons auto-default, so without this Enter could press OK or Cancela
    // instead of moving between fields.
    btnOK->setAutoDefault(false);
    btnCancela->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { btnCancelaClick(); });
    // The filter sees the events of every object in the application, other windows included, so
    // eventFilter has to check where an event belongs. Qt drops the filter when the dialog is
    // destroyed.
    qApp->installEventFilter(this);
}

TCustomDBEdit *TJanelaPedido::Edit(TDataSet *ds, const QString &campo, bool decimal, bool maiusculas, int largura)
{
    auto *e = new TCustomDBEdit(this);
    e->SetDataSource(ds);
    e->SetDataField(campo);
    if (maiusculas)
        e->SetEditMask(QStringLiteral(">ccccccccccccccccccccccccccccccccccccccccccccccccc;0; "));
    if (largura > 0)
        e->setFixedWidth(largura);
    if (decimal)
        m_decimais.insert(e);
    // Calculated fields change without a signal of their own: they follow
    // every change of the row once it has been recalculated.
    connect(ds, &TDataSet::CampoMudou, e, [e] {
        if (TField *f = e->Field(); f && f->Calculado())
            e->DataLink()->Reset();
    }, Qt::QueuedConnection);
    Nomeia(e, campo);
    return e;
}

void TJanelaPedido::Nomeia(QWidget *w, const QString &campo)
{
    if (w->objectName().isEmpty())
        w->setObjectName(campo);
    m_controles.insert(campo.toLower(), w);
}

void TJanelaPedido::Escolha(QWidget *controle, std::function<void()> escolhe, QLabel *rotulo)
{
    m_escolhas.insert(controle, escolhe);
    if (rotulo) {
        rotulo->setCursor(Qt::PointingHandCursor);
        m_rotulos.insert(rotulo, controle);
    }
}

bool TJanelaPedido::RodaEscolha(QObject *controle)
{
    const auto escolhe = m_escolhas.value(controle);
    if (!escolhe)
        return false;
    escolhe();
    return true;
}

void TJanelaPedido::Saida(TCustomMaskEdit *controle, std::function<void()> saida)
{
    auto roda = [this, controle, saida] {
        // Skipped when the focus moves to Cancela, so a bad value can't hold the user in the
        // window, and while the window is hidden. RodaSaida runs this same wrapper and obeys the
        // same conditions.
        if (IndoParaCancela() || !isVisible())
            return;
        try {
            saida();
        } catch (const std::exception &e) {
            // The focus returns here first because MostraErro may then move it to the field a
            // validation error names; the other order would undo that.
            controle->setFocus();
            MostraErro(e);
        }
    };
    // A bound edit reports its exit itself; a plain one through its focus.
    if (qobject_cast<TCustomDBEdit *>(controle))
        controle->OnExit = roda;
    else
        m_saidas.insert(controle, roda);
}

void TJanelaPedido::RodaSaida(QObject *controle)
{
    if (const auto saida = m_saidas.value(controle))
        saida();
    else if (auto *e = qobject_cast<TCustomDBEdit *>(controle); e && e->OnExit)
        e->OnExit();
}

bool TJanelaPedido::IndoParaCancela() const
{
    // Qt updates focusWidget() before it sends FocusOut, so during an exit this already tells
    // where the focus is going.
    return QApplication::focusWidget() == btnCancela;
}

bool TJanelaPedido::Tenta(const std::function<void()> &acao)
{
    try {
        acao();
        return true;
    } catch (const std::exception &e) {
        MostraErro(e);
        return false;
    }
}

void TJanelaPedido::MostraErro(const std::exception &e)
{
    if (const auto *v = dynamic_cast<const EErroValidacao *>(&e))
        if (QWidget *w = Controle(v->Campo()))
            w->setFocus();
    const auto *erro = dynamic_cast<const EErro *>(&e);
    MostraMensagem(erro ? erro->Mensagem() : QString::fromUtf8(e.what()), TTipoMensagem::Erro);
}

bool TJanelaPedido::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusOut && m_saidas.contains(objeto)) {
        const auto r = static_cast<QFocusEvent *>(evento)->reason();
        // Opening a popup menu or switching to another window is not leaving the field, so the
        // exit waits for a real move.
        if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason)
            m_saidas.value(objeto)();
    }
    if (m_rotulos.contains(objeto)) {
        auto *l = static_cast<QLabel *>(objeto);
        if (evento->type() == QEvent::MouseButtonPress) {
            auto *c = static_cast<QWidget *>(m_rotulos.value(objeto));
            // A click on the caption of a disabled control opens nothing, yet it is still
            // consumed.
            if (c->isEnabled())
                m_escolhas.value(c)();
            return true;
        }
        RealcaRotulo(l, evento);
    }
    auto *w = qobject_cast<QWidget *>(objeto);
    // Only keys sent to this window's focused control are handled. An unaccepted key travels up to
    // the parent widgets and passes this filter again, so the focus test keeps it from being
    // processed twice.
    if (evento->type() != QEvent::KeyPress || !w || w != QApplication::focusWidget() || w->window() != this)
        return QDialog::eventFilter(objeto, evento);
    auto *k = static_cast<QKeyEvent *>(evento);
    if (k->key() == Qt::Key_F2 && k->modifiers() == Qt::NoModifier && m_escolhas.contains(objeto)) {
        m_escolhas.value(objeto)();
        return true;
    }
    if (TeclaJanelaEdicao(w, k, m_decimais.contains(objeto), EscCancela ? std::function<void()>([this] { btnCancelaClick(); })
                                                                        : std::function<void()>()))
        return true;
    // Memos and grids leave before AvancaComEnter, so Enter keeps its own meaning in them.
    if (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractItemView *>(w))
        return QDialog::eventFilter(objeto, evento);
    if (AvancaComEnter(w, k))
        return true;
    return QDialog::eventFilter(objeto, evento);
}

void TJanelaPedido::keyPressEvent(QKeyEvent *e)
{
    // QDialog would reject on Escape; here it either runs the Cancela handler or does nothing.
    if (e->key() == Qt::Key_Escape) {
        if (EscCancela)
            btnCancelaClick();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

void TJanelaPedido::closeEvent(QCloseEvent *e)
{
    if (!PodeFechar)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

void TJanelaPedido::reject()
{
    // QDialog's own close handling also ends in reject(), so the lock is tested here as well as in
    // closeEvent.
    if (PodeFechar)
        QDialog::reject();
}

QPlainTextEdit *Memo(QWidget *pai, TDataSet *ds, const QString &campo)
{
    // A row to read or write: a stored one, or the one being inserted.
    const auto temLinha = [ds] { return ds->Active() && (!ds->IsEmpty() || ds->State() == TEstadoDataSet::dsInsert); };
    auto *m = new QPlainTextEdit(pai);
    m->setObjectName(campo);
    QObject::connect(ds, &TDataSet::RegistroMudou, m, [m, ds, campo, temLinha] {
        if (temLinha() && m->toPlainText() != ds->FieldByName(campo).AsString())
            m->setPlainText(ds->FieldByName(campo).AsString());
    });
    QObject::connect(ds, &TDataSet::CampoMudou, m, [m, campo](TField *f) {
        if (f && f->FieldName().compare(campo, Qt::CaseInsensitive) == 0 && m->toPlainText() != f->AsString())
            m->setPlainText(f->AsString());
    });
    // Loading a row also fires textChanged, but the text then equals the field and the handler
    // returns, so only a real change puts the dataset in edit mode.
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, ds, campo, temLinha] {
        if (!temLinha() || m->toPlainText() == ds->FieldByName(campo).AsString())
            return;
        if (ds->State() != TEstadoDataSet::dsEdit && ds->State() != TEstadoDataSet::dsInsert)
            ds->Edit();
        ds->FieldByName(campo) = m->toPlainText();
    });
    return m;
}

int EscolheChave(const QString &browse, QWidget *dono, const QVariantList &argumentos)
{
    const QVariant v = Escolhas::Escolhe(browse, dono, argumentos);
    // An invalid result, zero and negative keys all come back as 0, so callers need a single test:
    // -1 gives 0, 12 gives 12.
    return v.isValid() && v.toInt() > 0 ? v.toInt() : 0;
}
