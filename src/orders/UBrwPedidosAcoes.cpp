// The order list's prints and actions: quotes and orders printed or exported, and the orders entered, altered, deleted, closed, delivered, cancelled, duplicated and re-prioritised from the list.

#include "orders/UBrwPedidos.h"

#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "orders/UBrwPedidosInterno.h"
#include "orders/UCadCancelamentoPedido.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "widgets/UDateEdt.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCursor>
#include <QLineEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QSettings>
#include <QStringListModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace BrwPedidosInterno;

namespace {
// Middle of a refusal message, set between Legenda() and the action's own ending, so the spaces at
// both ends must stay. Deleting a cancelled order in mode 1 gives "Pedido cancelada(o), não é
// possível sua Exclusão !".
const QString Cancelada = QStringLiteral(" cancelada(o), não é possível ");

// The match is exact and case-sensitive, and an empty list gives false.
bool EmEdicao(const QString &sigla, std::initializer_list<const char *> chaves)
{
    for (const char *c : chaves)
        if (sigla == QLatin1String(c))
            return true;
    return false;
}

// Runs its work when the scope ends, however it ends.
class TAoSair {
public:
    explicit TAoSair(std::function<void()> f) : m_f(std::move(f)) {}
    // The work runs inside a destructor, where an escaping exception would end the program, so it
    // must not throw.
    ~TAoSair() { m_f(); }

private:
    std::function<void()> m_f;
};
} // namespace

// Scoped pause of the refresh timer. Dialogs and menus run their own event loop, in which a tick
// could otherwise refresh the list in the middle of an action. Pauses nest through m_pausas: with
// two alive the count goes 1, 2, 1, 0, and the timer stops at the first step and starts again at
// the last.
class TBrwPedidos::TPausa {
public:
    explicit TPausa(TBrwPedidos *janela) : m_janela(janela)
    {
        if (m_janela->m_pausas++ == 0)
            m_janela->Timer1->stop();
    }
    ~TPausa()
    {
        // start() begins a full interval again, so the time already elapsed before the pause is
        // not carried over.
        if (--m_janela->m_pausas == 0)
            m_janela->Timer1->start();
    }

private:
    TBrwPedidos *m_janela;
};

// ---------------------------------------------------------------------------
// Prints

void TBrwPedidos::VerificaRelatorioAberto() { ImpressaoPedido::VerificaRelatorioAberto(); }

// With no quote to print it returns before the button is touched. Otherwise the button stays off
// until the print call returns or throws, and then comes back only if its tag is 0.
void TBrwPedidos::ImprimeProposta()
{
    if (!ImpressaoPedido::ExisteProposta())
        return;
    btnProposta->setEnabled(false);
    TAoSair reabilita([this] { btnProposta->setEnabled(Tag(btnProposta) == 0); });
    ImpressaoPedido::ImprimeProposta(this);
}

void TBrwPedidos::ImprimePedido(const QString &Via)
{
    if (!ImpressaoPedido::ExistePedido())
        return;
    btnProposta->setEnabled(false);
    TAoSair reabilita([this] { btnProposta->setEnabled(Tag(btnProposta) == 0); });
    ImpressaoPedido::ImprimePedido(this, Via);
}

void TBrwPedidos::btnPropostaClick()
{
    Tenta([this] {
        VerificaRelatorioAberto();
        TPausa pausa(this);
        // The key is read once, after the guard and under the pause, so the menu further down
        // cannot end up acting on another row.
        const int cd = ChavePedido();
        if (cd <= 0)
            return;
        DM.CdPedidoAtual = cd;
        const QString sigla = Sigla();
        if (InPedidos == 0) {
            // For this sigla a quote goes through the order print, with the "F" copy.
            if (sigla == QLatin1String("senvira"))
                ImprimePedido(QStringLiteral("F"));
            else
                ImprimeProposta();
        } else if (EmEdicao(sigla, {"ursaleno", "ombriz"})) {
            QMenu copia(this);
            QAction *fornecedor = copia.addAction(QStringLiteral("Fornecedor"));
            QAction *cliente = copia.addAction(QStringLiteral("Cliente"));
            QAction *escolhida = copia.exec(QCursor::pos());
            // Dismissing the menu returns a null action, which matches neither entry, so nothing
            // is printed.
            if (escolhida == fornecedor || escolhida == cliente)
                ImprimePedido(escolhida == cliente ? QStringLiteral("C") : QStringLiteral("F"));
        } else {
            ImprimePedido(QStringLiteral("F"));
        }
    });
}

// Errors are not caught here but pass to the caller; btnExcelClick wraps the call in Tenta for
// that reason.
void TBrwPedidos::ExportarExcel(const QString &Via)
{
    const int cd = ChavePedido();
    if (cd <= 0)
        return;
    btnExcel->setEnabled(false);
    TAoSair reabilita([this] { btnExcel->setEnabled(Tag(btnExcel) == 0); });
    TPausa pausa(this);
    DM.CdPedidoAtual = cd;
    JanelasMenu::Abre(QStringLiteral("TRelPedidoExcel.ExportarExcel"), this, {cd, Via});
}

void TBrwPedidos::btnExcelClick()
{
    Tenta([this] {
        if (Sigla() != QLatin1String("ombriz")) {
            ExportarExcel(QStringLiteral("F"));
            return;
        }
        QMenu copia(this);
        copia.setObjectName(QStringLiteral("PopupExcel"));
        QAction *fornecedor = copia.addAction(QStringLiteral("Fornecedor"));
        QAction *cliente = copia.addAction(QStringLiteral("Cliente"));
        QAction *escolhida = copia.exec(QCursor::pos());
        if (escolhida == fornecedor || escolhida == cliente)
            ExportarExcel(escolhida == cliente ? QStringLiteral("C") : QStringLiteral("F"));
    });
}

// ---------------------------------------------------------------------------
// Actions

void TBrwPedidos::NovoPedido(bool simples)
{
    // The simple entry neither stores the row's key nor turns the buttons off; both kinds of entry
    // end with the buttons enabled.
    if (!simples) {
        ChaveAtual = ChaveLinhaAtual();
        HabilitaBotoes(false);
    }
    TAoSair reabilita([this] { HabilitaBotoes(true); });
    Tenta([&] {
        TPausa pausa(this);
        VerificaRelatorioAberto();
        // Stays 0 when the entry throws, so a failed entry is refreshed but never printed.
        int r = 0;
        // The entry is freed and the list refreshed also when it fails.
        Tenta([&] {
            r = JanelasMenu::Abre(simples ? QStringLiteral("TCadPedidosLight.NovoPedido")
                                          : QStringLiteral("TCadPedidos.NovoPedido"),
                                  this, {InPedidos == 0});
        });
        Atualiza();
        // Enabled here because reabilita would act only after the print below had finished.
        HabilitaBotoes(true);
        if (r == 1 && Sigla() != QLatin1String("krevala")) {
            // If this guard throws, only the print is lost: the entry has ended and the list is
            // already refreshed.
            VerificaRelatorioAberto();
            if (InPedidos == 0)
                ImprimeProposta();
            else
                ImprimePedido(QStringLiteral("F"));
        }
    });
}

void TBrwPedidos::btnIncluirClick() { NovoPedido(false); }

void TBrwPedidos::btnIncluirSimplesClick() { NovoPedido(true); }

// Shared frame of Alterar and Excluir. The action runs only once the print guard has passed and a
// key of at least 1 was found; whatever it throws is shown by Tenta, and the buttons come back
// afterwards.
void TBrwPedidos::AcaoNaLinha(const QString &semChave, bool exclusao, const std::function<void(int)> &acao)
{
    ChaveAtual = ChaveLinhaAtual();
    if (exclusao)
        ChaveExclusao = ChaveAtual;
    HabilitaBotoes(false);
    TAoSair reabilita([this] { HabilitaBotoes(true); });
    Tenta([&] {
        VerificaRelatorioAberto();
        TPausa pausa(this);
        const int cd = ChavePedido();
        if (cd < 1) {
            // Focus moves before the throw, since nothing after it in this block would run.
            DBGrid1->setFocus();
            throw EErro(semChave);
        }
        acao(cd);
    });
}

void TBrwPedidos::btnAlterarClick()
{
    AcaoNaLinha(MsgSemRegistrosAlteracao, false, [this](int cd) {
        // A cancelled row opens its cancellation for consultation instead of the order for
        // editing.
        if (StatusLinha() == 2) {
            AbreJanela(QStringLiteral("TCadCancelamentoPedido.Consultar"), cd);
            return;
        }
        DM.CdPedidoAtual = cd;
        if (JanelasMenu::Abre(QStringLiteral("TCadPedidos.AlteraPedido"), this, {cd}) == 1)
            Atualiza();
    });
}

void TBrwPedidos::btnExcluirClick()
{
    AcaoNaLinha(MsgSemRegistrosExclusao, true, [this](int cd) {
        if (StatusLinha() == 2) {
            // reabilita runs only after Tenta has shown the message, so this has the buttons
            // enabled while it is still on screen.
            HabilitaBotoes(true);
            throw EErro(Legenda() + Cancelada + QStringLiteral("sua Exclusão !"));
        }
        AbreJanela(QStringLiteral("TCadPedidos.ExcluiPedido"), cd);
        Atualiza();
    });
}

void TBrwPedidos::btnFecharClick()
{
    Tenta([this] {
        VerificaRelatorioAberto();
        // The qualified name calls the base version; a plain call would come back to this override
        // without end.
        TBrwPadrao::btnFecharClick();
    });
}

void TBrwPedidos::btnFecharPropostaClick()
{
    Tenta([this] {
        const int cd = ChavePedido();
        if (cd <= 0)
            return;
        const int status = StatusLinha();
        // Status 2 is refused and status 1 stops after its question; any other status, such as 0,
        // goes on to the closing.
        if (status == 2) {
            HabilitaBotoes(true);
            throw EErro(Legenda() + Cancelada + QStringLiteral("seu Fechamento !"));
        }
        TPausa pausa(this);
        if (status == 1) {
            // Invoicing from here is not part of the office's flow yet: the
            // question is asked and nothing follows.
            Pergunta(QStringLiteral("Confirma o Faturamento do Pedido ?"));
            return;
        }
        if (!Pergunta(QStringLiteral("Confirma o Fechamento da Proposta ?")))
            return;
        DM.CdPedidoAtual = cd;
        const int r = JanelasMenu::Abre(QStringLiteral("TCadPedidos.FechaProposta"), this, {cd});
        // Refreshed whatever the result, while the print below needs r to be 1.
        Atualiza();
        // Only an order that was really closed is printed as one.
        if (r == 1) {
            VerificaRelatorioAberto();
            ImprimePedido(QStringLiteral("F"));
        }
    });
}

void TBrwPedidos::btnEntregasClick()
{
    // Pause and button guard sit outside Tenta, so both still hold while an error message is
    // shown.
    TPausa pausa(this);
    btnEntregas->setEnabled(false);
    TAoSair reabilita([this] { btnEntregas->setEnabled(Tag(btnEntregas) == 0); });
    Tenta([this] {
        const int cd = ChavePedido();
        if (cd <= 0)
            return;
        if (StatusLinha() == 2) {
            HabilitaBotoes(true);
            throw EErro(Legenda() + Cancelada + QStringLiteral("sua Alteração !"));
        }
        DM.CdPedidoAtual = cd;
        // Without loaded parameters, or with delivery control off, the click opens nothing.
        if (DMParametros && DMParametros->InControleEntrega)
            AbreJanela(QStringLiteral("TCadEntregasPedido.Executa"), cd);
    });
}

void TBrwPedidos::CancelarPedido1Click()
{
    Tenta([this] {
        const int cd = ChavePedido();
        if (cd <= 0)
            return;
        TPausa pausa(this);
        AbreJanela(QStringLiteral("TCadCancelamentoPedido.Cancelar"), cd);
        // Reached only if the window call returns normally; an exception goes straight to Tenta
        // and leaves the list unrefreshed.
        Atualiza();
    });
}

void TBrwPedidos::DuplicarPedido1Click()
{
    Tenta([this] {
        const int cd = ChavePedido();
        if (cd <= 0)
            return;
        TPausa pausa(this);
        AbreJanela(QStringLiteral("TCadPedidos.DuplicaPedido"), cd);
        Atualiza();
    });
}

void TBrwPedidos::PrioridadeClick(int InPrioridade)
{
    Tenta([this, InPrioridade] {
        const int cd = ChavePedido();
        if (cd <= 0)
            return;
        // AtualizaPrioridade receives just the priority, so the order must be set in the module
        // first.
        DM.CdPedidoAtual = cd;
        DM.AtualizaPrioridade(InPrioridade);
        Atualiza();
    });
}
