// The configuration screen's commissions: its page and the update of the orders' commissions it starts.

#include "admin/UConfiguracoes.h"

#include "admin/UAtualizaComissao.h"
#include "admin/UConfiguracoesInterno.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "dialogs/USelDiretorio.h"
#include "orders/UPropostas.h"
#include "params/UDamParametros.h"
#include "products/UColecoes.h"
#include "products/UNaturezasFiscais.h"
#include "registries/UBrwFornecedores.h"
#include "registries/UCidades.h"
#include "registries/UFiliais.h"
#include "registries/UMotivosBloqueio.h"
#include "registries/URepresentantes.h"
#include "registries/UTabelasGerais.h"
#include "registries/UTransportadoras.h"
#include "registry/UEscolhas.h"
#include "session/UDamConfiguracoes.h"
#include "mail/UContaEmail.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBCnpjCpf.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QSettings>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ConfiguracoesInterno;

// Lays out the page that updates the commissions of existing orders, and runs that update. The
// user narrows the run by supplier, by seller and by a period of order dates. A code typed or
// picked goes through ConfereFiltro, which looks the name up with the window's own queries. The
// button does not use those names: it reads the boxes again through CodigoFiltro, where 0 stands
// for no code. The run is a plain call inside the click, so the window paints only when the
// progress callback lets events through, and its buttons stay disabled until the call returns.
void TCadConfiguracoes::CriaComissoes()
{
    QWidget *p = NovaPagina(QStringLiteral("tsComissoes"), QStringLiteral("Função Administrativa"));
    // The cast is unchecked, so it holds only while NovaPagina gives the page a QVBoxLayout.
    auto *v = static_cast<QVBoxLayout *>(p->layout());
    auto *texto = new QLabel(
        QStringLiteral("Atualizar os Pedidos com os Percentuais atualmente configurados na(s) Representadas e/ou Vendedores."), p);
    texto->setWordWrap(true);
    v->addWidget(texto);
    auto *aviso = new QLabel(QStringLiteral("Atenção ! Somente execute esta opção se você tiver certeza do resultado. "
                                            "Esta operação será gravada na auditoria."),
                             p);
    aviso->setObjectName(QStringLiteral("lblAviso"));
    aviso->setWordWrap(true);
    aviso->setStyleSheet(QStringLiteral("color: red;"));
    v->addWidget(aviso);
    auto *g = new QGridLayout;
    v->addLayout(g);
    // The last two parameters are references to pointers: the call itself fills the member fields.
    // Both calls must therefore come before Saida and Escolha, which use those members.
    auto filtro = [&](int linha, const QString &rotulo, const QString &nome, const QString &botao, const QString &dica,
                      const QString &vazio, TCustomMaskEdit *&edit, QLineEdit *&descricao) {
        auto *r = Rotulo(p, rotulo);
        edit = new TCustomMaskEdit(p);
        edit->setObjectName(nome);
        edit->setFixedWidth(80);
        // Nine digits at most, so the largest number that can be typed, 999999999, still fits the
        // int that CodigoFiltro reads.
        edit->setMaxLength(9);
        r->setBuddy(edit);
        descricao = new QLineEdit(vazio, p);
        descricao->setObjectName(nome + QStringLiteral("Descricao"));
        descricao->setReadOnly(true);
        descricao->setFocusPolicy(Qt::NoFocus);
        QToolButton *b = BotaoConsulta(botao, dica);
        auto *h = new QHBoxLayout;
        h->addWidget(edit);
        h->addWidget(b);
        h->addWidget(descricao, 1);
        g->addWidget(r, linha, 0);
        g->addLayout(h, linha, 1);
        return b;
    };
    QToolButton *sbF = filtro(0, QStringLiteral("Representada"), QStringLiteral("EditCdRepresentada"),
                              QStringLiteral("sbFornecedores2"), QStringLiteral("Consulta Representadas"),
                              QStringLiteral("[Todas]"), EditCdRepresentada, EditDsRepresentada);
    QToolButton *sbV = filtro(1, QStringLiteral("Vendedor"), QStringLiteral("EditCdVendedor"),
                              QStringLiteral("sbVendedores2"), QStringLiteral("Consulta Vendedores"),
                              QStringLiteral("[Todos]"), EditCdVendedor, EditDsVendedor);
    Saida(EditCdRepresentada, [this] { ConfereFiltro(EditCdRepresentada, EditDsRepresentada, true); });
    Saida(EditCdVendedor, [this] { ConfereFiltro(EditCdVendedor, EditDsVendedor, false); });
    // Captures nothing but the window, so the copies held by the F2 handlers and the two buttons
    // stay usable after this method has returned.
    auto escolheFiltro = [this](bool fornecedor) {
        QVariant v;
        if (fornecedor) {
            // This browse is run with three arguments, so EscolheBrowse, which passes two, does
            // not serve here.
            TBrwFornecedores b(this);
            if (b.Executa(0, false, false) == TBrwPadrao::mrOk)
                v = b.ChaveSelecionada;
        } else
            v = EscolheBrowse<TBrwRepresentantes>(this);
        // A cancelled browse leaves v invalid; the code and the description then stay as they
        // were.
        if (!ChaveValida(v, false))
            return;
        TCustomMaskEdit *e = fornecedor ? EditCdRepresentada : EditCdVendedor;
        e->setFocus();
        e->setText(QString::number(v.toInt()));
        // The name has to follow the new code at once, so the check is run by hand. It throws on
        // an unknown code, and an exception must not leave a Qt slot, hence Tenta.
        Tenta([this, e, fornecedor] {
            ConfereFiltro(e, fornecedor ? EditDsRepresentada : EditDsVendedor, fornecedor);
        });
    };
    Escolha(EditCdRepresentada, [escolheFiltro] { escolheFiltro(true); });
    Escolha(EditCdVendedor, [escolheFiltro] { escolheFiltro(false); });
    connect(sbF, &QToolButton::clicked, this, [escolheFiltro] { escolheFiltro(true); });
    connect(sbV, &QToolButton::clicked, this, [escolheFiltro] { escolheFiltro(false); });

    auto *r = Rotulo(p, QStringLiteral("Período (data do pedido)"));
    DateEdt1 = new TDateEdt(p);
    DateEdt1->setObjectName(QStringLiteral("DateEdt1"));
    DateEdt1->CancelButton = btnCancela;
    DateEdt2 = new TDateEdt(p);
    DateEdt2->setObjectName(QStringLiteral("DateEdt2"));
    DateEdt2->CancelButton = btnCancela;
    Nomeia(DateEdt1, QStringLiteral("DtInicial"));
    Nomeia(DateEdt2, QStringLiteral("DtFinal"));
    r->setBuddy(DateEdt1);
    auto *h = new QHBoxLayout;
    h->addWidget(DateEdt1);
    h->addWidget(Rotulo(p, QStringLiteral("até")));
    h->addWidget(DateEdt2);
    h->addStretch();
    g->addWidget(r, 2, 0);
    g->addLayout(h, 2, 1);
    btnAtualizarPedidos = new QPushButton(QStringLiteral("Atualizar Pedidos"), p);
    btnAtualizarPedidos->setObjectName(QStringLiteral("btnAtualizarPedidos"));
    // In a dialog an auto-default button can be pressed by Enter typed in another field; here that
    // would start the update.
    btnAtualizarPedidos->setAutoDefault(false);
    connect(btnAtualizarPedidos, &QPushButton::clicked, this, &TCadConfiguracoes::btnAtualizarPedidosClick);
    g->addWidget(btnAtualizarPedidos, 3, 1, Qt::AlignLeft);
    ProgressBar1 = new QProgressBar(p);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    g->addWidget(ProgressBar1, 4, 1);
    v->addStretch();
}

// ---------------------------------------------------------------------------
// Commission update

int TCadConfiguracoes::CodigoFiltro(TCustomMaskEdit *e) const
{
    bool ok = false;
    const int n = e->text().trimmed().toInt(&ok);
    // Blank, non-numeric, zero and negative texts all come out as 0: " 12 " gives 12, while "" and
    // "-3" give 0.
    return ok && n > 0 ? n : 0;
}

// Shows the name of the typed code. No code is a valid filter and returns early with the caption
// for all; a code that the query does not find ends in EErro, so callers must be ready for it.
void TCadConfiguracoes::ConfereFiltro(TCustomMaskEdit *e, QLineEdit *descricao, bool fornecedor)
{
    // Set before the lookup, so that the name of an earlier code cannot remain when the box is
    // emptied or the new code is unknown.
    descricao->setText(fornecedor ? QStringLiteral("[Todas]") : QStringLiteral("[Todos]"));
    const int codigo = CodigoFiltro(e);
    if (codigo <= 0)
        return;
    TQuery &q = fornecedor ? *DM->qFornecedor : *DM->qRepresentante;
    // The query is shared by later checks: it is closed before the parameter changes and opened
    // again to run with the new code.
    q.Close();
    q.SetParam(fornecedor ? QStringLiteral("CdFornecedor") : QStringLiteral("CdRepresentante"), codigo);
    q.Open();
    const bool existe = !q.IsEmpty();
    // The name is copied out while the query is still open, because the rows are gone after Close.
    const QString nome = existe ? q.FieldByName(fornecedor ? QStringLiteral("DsFornecedor") : QStringLiteral("DsRepresentante"))
                                      .AsString()
                                : QString();
    // Closed before the throw below, so both outcomes leave the query closed.
    q.Close();
    if (!existe)
        throw EErro(MsgCodigoDesconhecido.arg(fornecedor ? QStringLiteral("Representada Padrão") : QStringLiteral("Vendedor Padrão")));
    descricao->setText(nome);
}

void TCadConfiguracoes::btnAtualizarPedidosClick()
{
    TFiltroComissao f;
    f.CdFornecedor = CodigoFiltro(EditCdRepresentada);
    f.CdRepresentante = CodigoFiltro(EditCdVendedor);
    f.DtInicial = DateEdt1->GetDate();
    f.DtFinal = DateEdt2->GetDate();
    // Both ends of the period are required. Focus goes to the first invalid one: with a valid
    // start date, the end date must be the one that failed.
    if (!f.DtInicial.isValid() || !f.DtFinal.isValid()) {
        (f.DtInicial.isValid() ? DateEdt2 : DateEdt1)->setFocus();
        MostraMensagem(TAtualizaComissaoPedidos::MsgDataInvalida, TTipoMensagem::Erro);
        return;
    }
    if (!Pergunta(QStringLiteral("Deseja realmente atualizar os pedidos deste período com os Percentuais atualmente "
                                 "configurados ?")))
        return;
    // The run keeps the window: closing it midway would free what the run uses.
    btnAtualizarPedidos->setEnabled(false);
    btnOK->setEnabled(false);
    btnCancela->setEnabled(false);
    TAtualizaComissaoPedidos run;
    // Called by the run with the orders done and the total, so 50 of 200 fills a quarter of the
    // bar. Leaving out user input lets the bar repaint while clicks and keys wait.
    run.Progresso = [this](int feitos, int total) {
        ProgressBar1->setMaximum(total);
        ProgressBar1->setValue(feitos);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    ProgressBar1->setValue(0);
    TResultadoComissao r;
    // Tenta returns false on failure instead of passing the exception on, so the lines that enable
    // the buttons again are reached either way. The result lives outside the lambda to be read
    // afterwards.
    const bool ok = Tenta([&] { r = run.Executa(f, this); });
    ProgressBar1->reset();
    btnAtualizarPedidos->setEnabled(true);
    btnOK->setEnabled(true);
    btnCancela->setEnabled(true);
    // The summary is shown only for a run that returned; an interrupted one still has a summary,
    // shown as an error.
    if (ok)
        MostraMensagem(r.Resumo(), r.Interrompido() ? TTipoMensagem::Erro : TTipoMensagem::Informacao);
}
