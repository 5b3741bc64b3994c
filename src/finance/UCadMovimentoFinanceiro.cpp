/*
 * Drives two modal windows: one edits a financial movement (entry or exit, bank account, dates,
 * amount, class), the other edits one title settlement that belongs to it. Both work on queries of
 * the shared data module DM, and DM.CdMovtoAtual says which movement is open, so it has to be
 * right before a row or its settlements are loaded. Settlements are written while the movement
 * window is still open. The movement window therefore recalculates its amount from them after each
 * change, and keeps flags that let Cancela delete a half-made movement or put the old settlements
 * back. Field checks run when a control is left and report failure by exception, which the button
 * handlers turn into a message that leaves the window open.
 */
#include "UCadMovimentoFinanceiro.h"

#include "UCadBaixas.h"
#include "UDamMovimentoFinanceiro.h"
#include "UDamTitulos.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registries/UModeloDataSet.h"
#include "registry/UEscolhas.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBDate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A text made up of spaces counts as empty, so a blank code is not looked up.
bool Vazio(const QString &s) { return s.trimmed().isEmpty(); }

TDBDate *Data(QWidget *pai, TDataSet *ds, const char *campo)
{
    auto *d = new TDBDate(pai);
    d->SetDataSource(ds);
    d->SetDataField(QLatin1String(campo));
    d->setFixedWidth(120);
    return d;
}
} // namespace

// ===========================================================================
// The movement

TCadMovimentoFinanceiro::TCadMovimentoFinanceiro(QWidget *dono, TDMMovimentoFinanceiro *dm)
    : TJanelaPedido(dono, QStringLiteral("CadMovimentoFinanceiro"), QStringLiteral("Cadastro do Movimento Financeiro")),
      DM(ModuloMovimentos(dm, m_proprio))
{
    EscCancela = true;
    Monta();
}

// The queries belong to DM, which can be shared with the caller, so they are closed here and not
// deleted.
TCadMovimentoFinanceiro::~TCadMovimentoFinanceiro()
{
    DM.vwBaixasTitulos->Close();
    DM.TabMovimentoFinanceiro->Close();
}

// Builds one row of the form: the code edit, a "..." button that runs the same choice as the edit,
// and the read-only description taken from the same query. `escolhe` is tied to the edit and its
// label, and `saida` checks the code when the edit is left. The grid must already be installed on
// its widget, because the controls take g->parentWidget() as parent.
TCustomDBEdit *TCadMovimentoFinanceiro::Codigo(QGridLayout *g, int lin, const QString &rotulo, const QString &campo,
                                               const QString &descricao, std::function<void()> escolhe,
                                               std::function<void()> saida)
{
    QWidget *pai = g->parentWidget();
    auto *l = RotuloFinanceiro(rotulo, pai);
    TCustomDBEdit *e = Edit(DM.TabMovimentoFinanceiro, campo, false, true, 110);
    auto *b = new QToolButton(pai);
    b->setObjectName(QStringLiteral("sb") + campo);
    b->setText(QStringLiteral("..."));
    // Without focus the button does not pull the cursor out of the edit, so a click does not set
    // off the exit check on a half-typed code.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, e] {
        if (e->isEnabled())
            RodaEscolha(e);
    });
    Escolha(e, escolhe, l);
    Saida(e, saida);
    auto *linha = new QHBoxLayout;
    linha->addWidget(e);
    linha->addWidget(b);
    TCustomDBEdit *d = Edit(DM.TabMovimentoFinanceiro, descricao);
    d->SetReadOnly(true);
    d->setFocusPolicy(Qt::NoFocus);
    linha->addWidget(d, 1);
    g->addWidget(l, lin, 0);
    g->addLayout(linha, lin, 1, 1, 3);
    l->setBuddy(e);
    return e;
}

// Creates the controls from top to bottom, with `lin` as the next free grid row. Column 0 holds
// the labels and columns 1 to 3 the fields. DM must be bound before this runs, because the
// controls are linked to its queries here.
void TCadMovimentoFinanceiro::Monta()
{
    resize(760, 640);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsGerais = new QWidget(this);
    tsGerais->setObjectName(QStringLiteral("tsGerais"));
    PageControl1->addTab(tsGerais, QStringLiteral("Dados Gerais"));
    TQuery *m = DM.TabMovimentoFinanceiro;
    auto *g = new QGridLayout(tsGerais);
    g->setVerticalSpacing(3);
    int lin = 0;

    auto *codigo = Edit(m, QStringLiteral("CdMovtoFinanceiro"), false, false, 90);
    codigo->SetReadOnly(true);
    codigo->setFocusPolicy(Qt::NoFocus);
    auto *emissao = new TCustomDBEdit(tsGerais);
    // This read-only copy shows the same field as the editable payment date further down, so it
    // carries a different object name to keep the two apart.
    emissao->setObjectName(QStringLiteral("DtEmissaoCodigo"));
    emissao->SetDataSource(m);
    emissao->SetDataField(QStringLiteral("DtEmissao"));
    emissao->SetReadOnly(true);
    emissao->setFocusPolicy(Qt::NoFocus);
    emissao->setFixedWidth(110);
    g->addWidget(RotuloFinanceiro(QStringLiteral("Código"), tsGerais), lin, 0);
    auto *hc = new QHBoxLayout;
    hc->addWidget(codigo);
    hc->addWidget(emissao);
    hc->addStretch();
    g->addLayout(hc, lin++, 1, 1, 3);

    auto *conciliacao = new TCustomDBEdit(tsGerais);
    conciliacao->setObjectName(QStringLiteral("DtConciliacao"));
    conciliacao->SetDataSource(m);
    conciliacao->SetDataField(QStringLiteral("DtConciliacao"));
    // The reconciliation date is shown here but not typed: ConciliaMovimento fills it and
    // DesconciliaMovimento clears it.
    conciliacao->SetReadOnly(true);
    conciliacao->setFocusPolicy(Qt::NoFocus);
    conciliacao->setFixedWidth(110);
    g->addWidget(RotuloFinanceiro(QStringLiteral("Conciliação"), tsGerais), lin, 0);
    g->addWidget(conciliacao, lin++, 1, Qt::AlignLeft);

    cbNatureza = new QComboBox(tsGerais);
    cbNatureza->setObjectName(QStringLiteral("cbNatureza"));
    cbNatureza->addItems({QStringLiteral("Entrada"), QStringLiteral("Saída")});
    cbNatureza->setFixedWidth(130);
    lbNatureza = RotuloFinanceiro(QStringLiteral("Natureza"), tsGerais, true);
    lbLadoNatureza = new QLabel(tsGerais);
    lbLadoNatureza->setObjectName(QStringLiteral("lbLadoNatureza"));
    // Connected after the items are added: filling an empty combo box selects its first item, and
    // that change would already run this handler. From here on, a change of choice updates the
    // side label and writes the field through GravaNatureza.
    connect(cbNatureza, &QComboBox::currentIndexChanged, this, [this](int i) {
        lbLadoNatureza->setText(i == 0 ? QStringLiteral("(Recebimento)") : i == 1 ? QStringLiteral("(Pagamento)") : QString());
        GravaNatureza();
    });
    m_controles.insert(QStringLiteral("innatureza"), cbNatureza);
    g->addWidget(lbNatureza, lin, 0);
    auto *hn = new QHBoxLayout;
    hn->addWidget(cbNatureza);
    hn->addWidget(lbLadoNatureza);
    hn->addStretch();
    g->addLayout(hn, lin++, 1, 1, 3);

    Codigo(g, lin++, QStringLiteral("Filial"), QStringLiteral("CdFilial"), QStringLiteral("DsFilial"),
           [this] { Escolhido(QStringLiteral("CdFilial"), Escolhas::Escolhe(QStringLiteral("TBrwFiliais"), this)); },
           [this] {
               // An empty code passes, so the field may be left blank at this point; a code that
               // is filled in has to exist.
               const QString c = DM.TabMovimentoFinanceiro->FieldByName(QStringLiteral("CdFilial")).AsString();
               if (!c.isEmpty() && !DMParametros->ExisteFilial(c.trimmed()))
                   NaoCadastrado(QStringLiteral("Filial"));
           });
    Codigo(g, lin++, QStringLiteral("Banco"), QStringLiteral("CdBanco"), QStringLiteral("DsBanco"),
           [this] { Escolhido(QStringLiteral("CdBanco"), Escolhas::Escolhe(QStringLiteral("TBrwBancosContas"), this)); },
           [this] {
               const QString c = DM.TabMovimentoFinanceiro->FieldByName(QStringLiteral("CdBanco")).AsString();
               if (!c.isEmpty() && !DMParametros->ExisteBanco(c.trimmed()))
                   NaoCadastrado(QStringLiteral("Banco"));
           });
    Codigo(g, lin++, QStringLiteral("Conta Bancária"), QStringLiteral("NrConta"), QStringLiteral("DsConta"),
           [this] { EscolheConta(); },
           [this] {
               const QString c = DM.TabMovimentoFinanceiro->FieldByName(QStringLiteral("NrConta")).AsString();
               if (!c.isEmpty() && !DMParametros->ExisteConta(c.trimmed()))
                   NaoCadastrado(QStringLiteral("Conta"));
           });

    lbDocumento = RotuloFinanceiro(QStringLiteral("Docto./Cheque"), tsGerais, true);
    g->addWidget(lbDocumento, lin, 0);
    g->addWidget(Edit(m, QStringLiteral("NrDocumento"), false, false, 220), lin++, 1, 1, 3, Qt::AlignLeft);

    auto *vencimento = Data(tsGerais, m, "DtVencimento");
    Nomeia(vencimento, QStringLiteral("DtVencimento"));
    g->addWidget(RotuloFinanceiro(QStringLiteral("Dt. Contabilização"), tsGerais), lin, 0);
    auto *hv = new QHBoxLayout;
    hv->addWidget(vencimento);
    hv->addWidget(new QLabel(QStringLiteral("(Vencimento)"), tsGerais));
    hv->addStretch();
    g->addLayout(hv, lin++, 1, 1, 3);
    auto *pagamento = Data(tsGerais, m, "DtEmissao");
    Nomeia(pagamento, QStringLiteral("DtEmissao"));
    g->addWidget(RotuloFinanceiro(QStringLiteral("Dt. Pagamento"), tsGerais), lin, 0);
    auto *hp = new QHBoxLayout;
    hp->addWidget(pagamento);
    hp->addWidget(new QLabel(QStringLiteral("(Extrato)"), tsGerais));
    hp->addStretch();
    g->addLayout(hp, lin++, 1, 1, 3);

    EditValor = Edit(m, QStringLiteral("VlMovimento"), true, false, 130);
    lbValor = RotuloFinanceiro(QStringLiteral("Valor Movimento"), tsGerais, true);
    g->addWidget(lbValor, lin, 0);
    g->addWidget(EditValor, lin++, 1, Qt::AlignLeft);
    g->addWidget(RotuloFinanceiro(QStringLiteral("Cheque/Favorecido"), tsGerais), lin, 0);
    g->addWidget(Edit(m, QStringLiteral("DsFavorecido"), false, false, 380), lin++, 1, 1, 3, Qt::AlignLeft);

    Codigo(g, lin++, QStringLiteral("Classe Gerencial"), QStringLiteral("CdClasse"), QStringLiteral("DsClasse"),
           [this] { Escolhido(QStringLiteral("CdClasse"), Escolhas::Escolhe(QStringLiteral("TBrwClasses"), this)); },
           [this] {
               TField &f = DM.TabMovimentoFinanceiro->FieldByName(QStringLiteral("CdClasse"));
               // Class codes are dotted ("1.01"); a typed "," is a ".".
               if (f.AsString().contains(QLatin1Char(',')))
                   f = f.AsString().replace(QLatin1Char(','), QLatin1Char('.'));
               if (!Vazio(f.AsString()) && !DMParametros->ExisteClasse(f.AsString().trimmed()))
                   NaoCadastrado(QStringLiteral("Classe Gerencial"));
           });
    g->addWidget(RotuloFinanceiro(QStringLiteral("Observações"), tsGerais), lin, 0, Qt::AlignTop);
    auto *obs = Memo(tsGerais, m, QStringLiteral("DsObservacoes"));
    obs->setFixedHeight(60);
    Nomeia(obs, QStringLiteral("DsObservacoes"));
    g->addWidget(obs, lin++, 1, 1, 3);

    gbBaixas = new QGroupBox(tsGerais);
    gbBaixas->setObjectName(QStringLiteral("gbBaixas"));
    {
        auto *v = new QVBoxLayout(gbBaixas);
        vwBaixas = new TModeloDataSet(DM.vwBaixasTitulos,
                                      {{QStringLiteral("CdTitulo"), QStringLiteral("Código")},
                                       {QStringLiteral("NrDocumento"), QStringLiteral("Documento")},
                                       {QStringLiteral("DsClienteFornecedor"), QStringLiteral("Cliente/Fornecedor")},
                                       {QStringLiteral("VlBaixa"), QStringLiteral("Vl.Baixa")}},
                                      this);
        grdBaixas = new QTableView(gbBaixas);
        grdBaixas->setObjectName(QStringLiteral("grdBaixas"));
        grdBaixas->setModel(vwBaixas);
        grdBaixas->setSelectionBehavior(QAbstractItemView::SelectRows);
        grdBaixas->setSelectionMode(QAbstractItemView::SingleSelection);
        grdBaixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Column 2, the client or supplier, takes the spare width. This has to follow setModel,
        // since the header has no sections before it has a model.
        grdBaixas->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        grdBaixas->verticalHeader()->setDefaultSectionSize(22);
        v->addWidget(grdBaixas, 1);
        auto *h = new QHBoxLayout;
        btnIncluirBaixa = new QPushButton(QStringLiteral("&Incluir"), gbBaixas);
        btnIncluirBaixa->setObjectName(QStringLiteral("btnIncluirBaixa"));
        btnAlterarBaixa = new QPushButton(QStringLiteral("&Alterar"), gbBaixas);
        btnAlterarBaixa->setObjectName(QStringLiteral("btnAlterarBaixa"));
        btnExcluirBaixa = new QPushButton(QStringLiteral("&Excluir"), gbBaixas);
        btnExcluirBaixa->setObjectName(QStringLiteral("btnExcluirBaixa"));
        for (QPushButton *b : {btnIncluirBaixa, btnAlterarBaixa, btnExcluirBaixa}) {
            // In a dialog, push buttons are auto-default, so Enter in a field could press one of
            // these and open a settlement by accident.
            b->setAutoDefault(false);
            h->addWidget(b);
        }
        h->addStretch();
        v->addLayout(h);
        connect(btnIncluirBaixa, &QPushButton::clicked, this, [this] { btnIncluirBaixaClick(); });
        connect(btnAlterarBaixa, &QPushButton::clicked, this, [this] { btnAlterarBaixaClick(); });
        connect(btnExcluirBaixa, &QPushButton::clicked, this, [this] { btnExcluirBaixaClick(); });
        // A double click follows the state of the Alterar button, so a window opened for reading
        // does not open the settlement for change.
        connect(grdBaixas, &QTableView::doubleClicked, this, [this] {
            if (btnAlterarBaixa->isEnabled())
                btnAlterarBaixaClick();
        });
    }
    g->addWidget(gbBaixas, lin, 0, 1, 4);
    g->setRowStretch(lin, 1);
    g->setColumnStretch(3, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancela);
    auto *v = new QVBoxLayout(this);
    v->addWidget(PageControl1, 1);
    v->addLayout(botoes);
    ConfiguraForm(this, DMParametros ? DMParametros->DsLetraSistema : QString(), height());
}

// The combo box is not linked to the query, so the row's value is copied into it at each showing.
// The row must have been loaded by then, as NovoMovimento and AlteraMovimento do before opening
// the window. Focus goes to the combo box only if it can take it, which it cannot when the page is
// disabled for consultation.
void TCadMovimentoFinanceiro::showEvent(QShowEvent *e)
{
    TJanelaPedido::showEvent(e);
    PageControl1->setCurrentIndex(0);
    MostraNatureza();
    if (cbNatureza->isVisible() && cbNatureza->isEnabled() && PageControl1->isEnabled())
        cbNatureza->setFocus();
}

// Turns the stored letter into a position in the list: "E" gives 0, "S" gives 1, and a closed
// query or another value gives -1, which shows no choice.
void TCadMovimentoFinanceiro::MostraNatureza()
{
    const QString n = DM.TabMovimentoFinanceiro->Active()
                          ? DM.TabMovimentoFinanceiro->FieldByName(QStringLiteral("InNatureza")).AsString()
                          : QString();
    const int i = n == QLatin1String("E") ? 0 : n == QLatin1String("S") ? 1 : -1;
    cbNatureza->setCurrentIndex(i);
    // The label is set here as well because the combo box sends no signal when its index does not
    // change. After Monta the index is 0 and the label is empty, so a row with "E" would otherwise
    // open without "(Recebimento)".
    lbLadoNatureza->setText(i == 0 ? QStringLiteral("(Recebimento)") : i == 1 ? QStringLiteral("(Pagamento)") : QString());
}

// Writes the choice back as "E" or "S". It does nothing without a choice or when the row is not
// being edited, so showing a row for consultation does not touch it.
void TCadMovimentoFinanceiro::GravaNatureza()
{
    TQuery &m = *DM.TabMovimentoFinanceiro;
    const int i = cbNatureza->currentIndex();
    if (i < 0 || !Editando(m))
        return;
    const QString n = i == 0 ? QStringLiteral("E") : QStringLiteral("S");
    // MostraNatureza also ends up here through the combo box signal; comparing first avoids
    // writing back the value that was just read.
    if (m.FieldByName(QStringLiteral("InNatureza")).AsString() != n)
        m.FieldByName(QStringLiteral("InNatureza")) = n;
}

// Stores a key picked from a list and then runs the same exit check as a typed code, so both ways
// of filling a field obey the same rule. An invalid, null or empty key means nothing was picked
// and the field keeps its value.
void TCadMovimentoFinanceiro::Escolhido(const QString &campo, const QVariant &chave)
{
    if (!chave.isValid() || chave.isNull() || chave.toString().isEmpty())
        return;
    TQuery &m = *DM.TabMovimentoFinanceiro;
    if (!Editando(m))
        m.Edit();
    m.FieldByName(campo) = chave;
    auto *e = qobject_cast<TCustomMaskEdit *>(Controle(campo));
    if (e && e->OnExit)
        Tenta(e->OnExit);
    if (e)
        focusNextChild();
}

// An account is picked together with its bank: the list receives the current bank as its argument
// and returns the pair bank, account.
void TCadMovimentoFinanceiro::EscolheConta()
{
    TQuery &m = *DM.TabMovimentoFinanceiro;
    const QStringList escolha = Escolhas::Escolhe(QStringLiteral("TConContasBancarias"), this,
                                                  {m.FieldByName(QStringLiteral("CdBanco")).AsString()})
                                    .toStringList();
    // An abandoned choice converts to an empty list, so anything other than two parts leaves both
    // fields as they were.
    if (escolha.size() != 2)
        return;
    if (!Editando(m))
        m.Edit();
    // The bank is stored before the account, so the pair is complete when Escolhido runs the
    // account's exit check.
    m.FieldByName(QStringLiteral("CdBanco")) = escolha.at(0);
    Escolhido(QStringLiteral("NrConta"), escolha.at(1));
}

// ---------------------------------------------------------------------------
// Entries

int TCadMovimentoFinanceiro::NovoMovimento()
{
    // m_novo and m_gravado together tell Cancela what to undo: m_gravado stays 0 until
    // btnIncluirBaixaClick has to save the movement early, and then holds the code to delete.
    m_novo = true;
    m_gravado = 0;
    // Code 0 has to be set before CarregaBaixas, which reads DM.CdMovtoAtual; otherwise the new
    // movement would list the settlements of the one handled before.
    DM.CdMovtoAtual = 0;
    DM.AbreMovimento(0);
    DM.TabMovimentoFinanceiro->Append();
    CarregaBaixas();
    SomenteLeitura(TDMTitulos::NivelSomenteConsulta());
    return AbreModal(*this);
}

// Opens the movement in DM.CdMovtoAtual, for change or just for reading. It returns 0, the same
// value as a rejected dialog, without showing a window when the row does not exist.
int TCadMovimentoFinanceiro::AlteraMovimento(bool InConsulta)
{
    m_novo = false;
    DM.AbreMovimento(DM.CdMovtoAtual);
    if (DM.TabMovimentoFinanceiro->IsEmpty())
        return 0;
    if (!InConsulta)
        DM.TabMovimentoFinanceiro->Edit();
    // "&Cancela" puts the settlements back as they are now: they are written
    // one by one while the window is open.
    m_baixasGuardadas = m_baixasMudaram = false;
    // The copy is taken before the window opens, while the settlements are still untouched. If it
    // fails, the flag stays false and Cancela will not try to restore from it.
    if (!InConsulta && !TDMTitulos::NivelSomenteConsulta())
        m_baixasGuardadas = Tenta([this] { DM.GuardaBaixas(DM.CdMovtoAtual); });
    CarregaBaixas();
    SomenteLeitura(InConsulta || TDMTitulos::NivelSomenteConsulta());
    if (InConsulta) {
        btnOK->setVisible(false);
        btnCancela->setText(QStringLiteral("Fechar"));
        // Disabling the page blocks its fields and its grid in one step; the button outside it
        // stays usable to close the window.
        tsGerais->setEnabled(false);
    }
    return AbreModal(*this);
}

void TCadMovimentoFinanceiro::SomenteLeitura(bool Sim)
{
    // Levels 2 and 3 only read: nothing here saves for them.
    for (QPushButton *b : {btnOK, btnIncluirBaixa, btnAlterarBaixa, btnExcluirBaixa})
        b->setEnabled(!Sim);
}

// Deletes a movement and shows an EErro as a message instead of passing it on. Both the delete
// command and Cancela use it, so a refused deletion does not interrupt the closing of the window.
void TCadMovimentoFinanceiro::Exclui(int CdMovtoFinanceiro)
{
    try {
        DM.ExcluirMovimento(CdMovtoFinanceiro);
    } catch (const EErro &e) {
        MostraMensagem(QStringLiteral("Não foi possível excluir o movimento !\n") + e.Mensagem(), TTipoMensagem::Erro);
    }
}

void TCadMovimentoFinanceiro::ExcluiMovimento()
{
    if (!Pergunta(MsgConfirmaExclusao))
        return;
    Exclui(DM.CdMovtoAtual);
}

void TCadMovimentoFinanceiro::ConciliaMovimento(bool InAtualizaPagamento, const QDate &Data)
{
    // The row is read again by its code because the shared query may hold another movement or
    // none. If the movement is gone, the method returns without a change.
    DM.AbreMovimento(DM.CdMovtoAtual);
    TQuery &m = *DM.TabMovimentoFinanceiro;
    if (m.IsEmpty())
        return;
    m.Edit();
    m.FieldByName(QStringLiteral("DtConciliacao")) = QDateTime(Data, QTime(0, 0));
    // With InAtualizaPagamento the payment date follows the reconciliation date; without it, the
    // payment date already recorded is kept.
    if (InAtualizaPagamento)
        m.FieldByName(QStringLiteral("DtEmissao")) = QDateTime(Data, QTime(0, 0));
    try {
        m.Post();
    } catch (...) {
        // Cancel takes the query out of edit mode before the error goes on to the caller, so the
        // next user of the shared query does not find a half-changed row.
        m.Cancel();
        throw;
    }
}

void TCadMovimentoFinanceiro::DesconciliaMovimento()
{
    if (!Pergunta(QStringLiteral("Confirma Desconciliação deste Lançamento ?")))
        return;
    DM.AbreMovimento(DM.CdMovtoAtual);
    TQuery &m = *DM.TabMovimentoFinanceiro;
    if (m.IsEmpty())
        return;
    m.Edit();
    // Just the reconciliation date is cleared. A payment date that ConciliaMovimento changed at
    // the time stays as it is.
    m.FieldByName(QStringLiteral("DtConciliacao")).Clear();
    try {
        m.Post();
    } catch (...) {
        m.Cancel();
        throw;
    }
}

// ---------------------------------------------------------------------------
// Settlements

void TCadMovimentoFinanceiro::CarregaBaixas()
{
    const QString titulo = QStringLiteral("  Títulos Baixados por este Movimento ");
    // The plain title is set first so that an old count disappears when the list is empty; with
    // three settlements the title ends in "(3)".
    gbBaixas->setTitle(titulo);
    DM.AbreBaixas(DM.CdMovtoAtual);
    vwBaixas->Atualiza();
    if (!DM.vwBaixasTitulos->IsEmpty())
        gbBaixas->setTitle(titulo + QLatin1Char('(') + QString::number(DM.vwBaixasTitulos->RecordCount()) + QLatin1Char(')'));
    grdBaixas->resizeColumnToContents(0);
    grdBaixas->resizeColumnToContents(1);
}

// Makes the movement's amount follow its settlements. With 200.00 settled, a typed 180.00 becomes
// 200.00; with a total of zero or less, the amount in the row is kept, which lets a movement
// without titles have a typed value.
void TCadMovimentoFinanceiro::TotalizaBaixas()
{
    const Moeda total = DM.TotalBaixas(DM.CdMovtoAtual);
    if (total <= Moeda(0))
        return;
    TQuery &m = *DM.TabMovimentoFinanceiro;
    if (!Editando(m))
        m.Edit();
    m.FieldByName(QStringLiteral("VlMovimento")) = total.ParaVariant();
}

// Joins the titles' notes into one text and skips the empty ones: "NF 10" and "NF 11" give "Ref.:
// NF 10, NF 11", and no notes at all give an empty string. It reads the loaded list, so
// CarregaBaixas must have run after the last change.
QString TCadMovimentoFinanceiro::ReferenciaTitulos()
{
    QStringList referencias;
    TQuery &b = *DM.vwBaixasTitulos;
    for (b.First(); !b.Eof(); b.Next()) {
        const QString obs = b.FieldByName(QStringLiteral("DsObservacoesTitulo")).AsString();
        if (!obs.isEmpty())
            referencias << obs;
    }
    // The loop leaves the query at its end; the grid and the later reads share this cursor, so it
    // goes back to the first row.
    b.First();
    return referencias.isEmpty() ? QString() : QStringLiteral("Ref.: ") + referencias.join(QStringLiteral(", "));
}

// Gives the key of the selected settlement, made of title and settlement number. It returns false
// and leaves both outputs untouched when the list is closed or empty.
bool TCadMovimentoFinanceiro::BaixaDaLinha(int &CdTitulo, int &CdBaixa)
{
    TQuery &b = *DM.vwBaixasTitulos;
    if (!b.Active() || b.IsEmpty())
        return false;
    const QModelIndex i = grdBaixas->currentIndex();
    // Grid rows count from 0 and records from 1, so grid row 2 is record 3. Without a selection
    // the first record is taken.
    b.SetRecNo(i.isValid() ? i.row() + 1 : 1);
    CdTitulo = b.FieldByName(QStringLiteral("CdTitulo")).AsInteger();
    CdBaixa = b.FieldByName(QStringLiteral("CdBaixa")).AsInteger();
    return true;
}

void TCadMovimentoFinanceiro::btnIncluirBaixaClick()
{
    TQuery &m = *DM.TabMovimentoFinanceiro;
    // Pending input in the controls and the combo box choice go into the row first, because the
    // Post below would save the row without them.
    TFieldDataLink::AtualizaRegistro(m);
    GravaNatureza();
    if (m.State() == TEstadoDataSet::dsInsert) {
        // The settlement rows point to the movement: it is saved first.
        try {
            m.Post();
        } catch (const std::exception &e) {
            MostraErro(e);
            return;
        }
        // From here on the movement exists in the database although the user has not pressed OK;
        // this code lets Cancela remove it again.
        m_gravado = DM.CdMovtoAtual;
        // The saved row is reopened by its new code and put back in edit mode, so the user can go
        // on changing the movement after the settlement window closes.
        DM.AbreMovimento(DM.CdMovtoAtual);
        m.Edit();
    }
    TCadBaixaMovtoFinanceiro baixa(this, DM);
    if (baixa.NovaBaixa() != QDialog::Accepted)
        return;
    m_baixasMudaram = true;
    // The order matters: the list is reloaded first because ReferenciaTitulos reads it. The text
    // built from the titles then replaces the whole observations field.
    Tenta([this, &m] {
        CarregaBaixas();
        TotalizaBaixas();
        if (!Editando(m))
            m.Edit();
        const QString referencia = ReferenciaTitulos();
        m.FieldByName(QStringLiteral("DsObservacoes")) = referencia;
    });
}

void TCadMovimentoFinanceiro::btnAlterarBaixaClick()
{
    int titulo = 0, cd = 0;
    if (!BaixaDaLinha(titulo, cd))
        return;
    TCadBaixaMovtoFinanceiro baixa(this, DM);
    // The |= keeps an earlier change on record: cancelling this settlement must not make Cancela
    // forget one that was already saved.
    m_baixasMudaram |= baixa.AlteraBaixa(titulo, cd) == QDialog::Accepted;
    Tenta([this] {
        TotalizaBaixas();
        CarregaBaixas();
    });
}

void TCadMovimentoFinanceiro::btnExcluirBaixaClick()
{
    int titulo = 0, cd = 0;
    if (!BaixaDaLinha(titulo, cd))
        return;
    TCadBaixaMovtoFinanceiro baixa(this, DM);
    baixa.ExcluiBaixa(titulo, cd);
    // Marks the settlements as touched so that Cancela restores the copy taken at opening.
    m_baixasMudaram = true;
    Tenta([this] {
        TotalizaBaixas();
        CarregaBaixas();
    });
}

// ---------------------------------------------------------------------------
// OK and Cancela

void TCadMovimentoFinanceiro::btnOKClick()
{
    // Checks, totals and saves in that order, and a failed step or a "no" returns with the window
    // still open. The total comes before the amount check because it can fill in an amount the
    // user left blank.
    TQuery &m = *DM.TabMovimentoFinanceiro;
    try {
        TFieldDataLink::AtualizaRegistro(m);
        if (cbNatureza->currentIndex() < 0) {
            cbNatureza->setFocus();
            MostraMensagem(QStringLiteral("Escolha a Natureza do Movimento !"), TTipoMensagem::Erro);
            return;
        }
        GravaNatureza();
        TotalizaBaixas();
        if (DM.TotalBaixas(DM.CdMovtoAtual) <= Moeda(0)
            && !Pergunta(QStringLiteral("Este lançamento não está baixando nenhum título do Contas a Pagar ou Receber.\n"
                                        "Confirma gravação sem baixa de título ?")))
            return;
        // The row may not be in edit mode here, and then there is nothing to validate or post and
        // the window just closes.
        if (Editando(m)) {
            // Zero and negative amounts count as not informed, as does a tiny one up to the raw
            // limit. The exception names the field and is caught below like a database error.
            if (m.FieldByName(QStringLiteral("VlMovimento")).AsMoeda() <= Moeda::DeBruto(100))
                throw EErroValidacao(QStringLiteral("VlMovimento"), FormataMsg(MsgNaoInformado, {QStringLiteral("Valor do Movimento")}));
            m.Post();
        }
    } catch (const std::exception &e) {
        MostraErro(e);
        return;
    }
    PodeFechar = true;
    accept();
}

void TCadMovimentoFinanceiro::btnCancelaClick()
{
    TQuery &m = *DM.TabMovimentoFinanceiro;
    // The unsaved edit of the movement is dropped before its settlements are handled, so the
    // restore does not run beside a pending row.
    if (Editando(m))
        m.Cancel();
    // An existing movement: its settlements as they were when it opened.
    if (!m_novo && m_baixasGuardadas && m_baixasMudaram && !Tenta([this] { DM.RestauraBaixas(DM.CdMovtoAtual); }))
        return;
    // A new movement saved by "&Incluir" goes with its settlements; one
    // never saved has nothing to delete and nothing to audit.
    if (m_novo && Pergunta(QStringLiteral("Deseja realmente cancelar as alterações ?")) && m_gravado > 0)
        Exclui(m_gravado);
    PodeFechar = true;
    reject();
}

// ===========================================================================
// One settlement of the movement

TCadBaixaMovtoFinanceiro::TCadBaixaMovtoFinanceiro(QWidget *dono, TDMMovimentoFinanceiro &dm)
    : TJanelaBaixa(dono, QStringLiteral("CadBaixaMovtoFinanceiro"), QStringLiteral("Cadastro de Baixa Movto. Financeiro")),
      DM(dm)
{
    EscCancela = true;
    TQuery *b = DM.TabBaixasTitulos;
    auto *g = new QGridLayout;
    int lin = 0;
    // This edit is not linked to the query: it shows the title's document number while the row
    // stores the title's code. EditTituloExit translates one into the other.
    EditTitulo = new TCustomMaskEdit(this);
    EditTitulo->setObjectName(QStringLiteral("EditTitulo"));
    EditTitulo->setFixedWidth(160);
    EditTitulo->setMaxLength(30);
    Nomeia(EditTitulo, QStringLiteral("CdTitulo"));
    auto *sb = new QToolButton(this);
    sb->setObjectName(QStringLiteral("sbTitulo"));
    sb->setText(QStringLiteral("..."));
    sb->setToolTip(QStringLiteral("Consulta Títulos"));
    // Clicking the button must not take focus from the edit, or the exit check would run on the
    // text typed so far before the list opens.
    sb->setFocusPolicy(Qt::NoFocus);
    connect(sb, &QToolButton::clicked, this, [this] { btnTituloClick(); });
    auto *rotulo = RotuloFinanceiro(QStringLiteral("Título"), this);
    Escolha(EditTitulo, [this] { btnTituloClick(); }, rotulo);
    Saida(EditTitulo, [this] { EditTituloExit(); });
    EditDescricao = new QLineEdit(this);
    EditDescricao->setObjectName(QStringLiteral("EditDescricao"));
    EditDescricao->setReadOnly(true);
    EditDescricao->setFocusPolicy(Qt::NoFocus);
    auto *ht = new QHBoxLayout;
    ht->addWidget(EditTitulo);
    ht->addWidget(sb);
    ht->addWidget(EditDescricao, 1);
    g->addWidget(rotulo, lin, 0);
    g->addLayout(ht, lin++, 1);
    LinhasValores(g, lin, b, 130, QStringLiteral("Valor"));
    g->addWidget(RotuloFinanceiro(QStringLiteral("Observações"), this), lin, 0, Qt::AlignTop);
    auto *obs = Memo(this, b, QStringLiteral("DsObservacoes"));
    obs->setFixedHeight(70);
    Nomeia(obs, QStringLiteral("DsObservacoes"));
    g->addWidget(obs, lin++, 1);
    GradeSobreBotoes(*this, g);
    resize(600, 330);
    ConfiguraForm(this, DMParametros ? DMParametros->DsLetraSistema : QString(), height());
}

TCadBaixaMovtoFinanceiro::~TCadBaixaMovtoFinanceiro() { DM.TabBaixasTitulos->Close(); }

// Fills the two unlinked title controls from the row, which NovaBaixa or AlteraBaixa has already
// opened. A new settlement has no title yet, so both stay empty; an existing one shows its
// document number and party and loads the title's balance.
void TCadBaixaMovtoFinanceiro::showEvent(QShowEvent *e)
{
    TJanelaPedido::showEvent(e);
    EditDescricao->clear();
    TQuery &b = *DM.TabBaixasTitulos;
    const TField &titulo = b.FieldByName(QStringLiteral("CdTitulo"));
    NrDocumentoAnterior.clear();
    if (!titulo.IsNull() && titulo.AsInteger() > 0) {
        QSqlQuery q = Executa(QStringLiteral("SELECT NrDocumento, VlSaldo, CdCliente, CdFornecedor FROM Titulos"
                                             " WHERE CdTitulo = :c"),
                              {{QStringLiteral("c"), titulo.AsInteger()}});
        if (q.next()) {
            NrDocumentoAnterior = q.value(0).toString();
            QString parte;
            if (!q.value(3).isNull())
                parte = DMParametros->NomeFornecedor(q.value(3).toInt());
            // Read after the supplier, so the client's name wins when a title has both.
            if (!q.value(2).isNull())
                parte = DMParametros->NomeCliente(q.value(2).toInt());
            EditDescricao->setText(NrDocumentoAnterior + QStringLiteral(" - ") + parte);
            VlSaldoTitulo = Moeda::DeVariant(q.value(1));
        }
    }
    EditTitulo->setText(NrDocumentoAnterior);
    // The text just shown counts as checked. Otherwise, merely leaving the edit would run
    // TomaTitulo and replace the recorded amounts with the title's balance.
    m_textoConferido = NrDocumentoAnterior;
    EditTitulo->setFocus();
}

// Starts a settlement tied to the current movement, which must already be saved because its code
// is stored in the new row. Date, bank and account are proposed from the movement; the title is
// left null until TomaTitulo sets it.
int TCadBaixaMovtoFinanceiro::NovaBaixa()
{
    m_novo = true;
    VlBaixadoAnterior = Moeda(0);
    VlSaldoTitulo = Moeda(0);
    CdTituloSelecionado = 0;
    TQuery &m = *DM.TabMovimentoFinanceiro;
    TQuery &b = *DM.TabBaixasTitulos;
    DM.AbreBaixa(0, 0);
    b.Append();
    auto f = [&b](const char *c) -> TField & { return b.FieldByName(QLatin1String(c)); };
    f("CdMovtoFinanceiro") = DM.CdMovtoAtual;
    f("DtBaixa") = m.FieldByName(QStringLiteral("DtEmissao")).Value();
    f("CdBanco") = m.FieldByName(QStringLiteral("CdBanco")).Value();
    f("NrConta") = m.FieldByName(QStringLiteral("NrConta")).Value();
    return Mostra();
}

int TCadBaixaMovtoFinanceiro::AlteraBaixa(int CdTitulo, int CdBaixa)
{
    m_novo = false;
    CdTituloSelecionado = 0;
    DM.AbreBaixa(CdTitulo, CdBaixa);
    return AbreAlteracao();
}

// Asks first, then opens the row by its key and deletes it. A row that no longer exists is passed
// over without an error.
void TCadBaixaMovtoFinanceiro::ExcluiBaixa(int CdTitulo, int CdBaixa)
{
    if (!Pergunta(MsgConfirmaExclusao))
        return;
    Tenta([&] {
        DM.AbreBaixa(CdTitulo, CdBaixa);
        if (!DM.TabBaixasTitulos->IsEmpty())
            DM.TabBaixasTitulos->Delete();
        DM.TabBaixasTitulos->Close();
    });
}

// Makes a title the one being settled: shows its number and party, remembers its code and balance,
// and fills the row. A balance of 350.00 puts 350.00 in both VlBaixado and VlBaixa, overwriting
// what was there, so it should run only when the title is really being taken. An unknown code ends
// in NaoCadastrado, and the reads that follow count on that call not returning.
void TCadBaixaMovtoFinanceiro::TomaTitulo(int CdTitulo)
{
    QSqlQuery q = Executa(QStringLiteral("SELECT CdTitulo, NrDocumento, CdCliente, CdFornecedor, VlTitulo, VlSaldo"
                                         " FROM Titulos WHERE CdTitulo = :c"),
                          {{QStringLiteral("c"), CdTitulo}});
    if (!q.next())
        NaoCadastrado(QStringLiteral("Título"));
    QString parte;
    if (!q.value(3).isNull())
        parte = DMParametros->NomeFornecedor(q.value(3).toInt());
    if (!q.value(2).isNull())
        parte = DMParametros->NomeCliente(q.value(2).toInt());
    EditDescricao->setText(q.value(1).toString() + QStringLiteral(" - ") + parte);
    VlSaldoTitulo = Moeda::DeVariant(q.value(5));
    CdTituloSelecionado = CdTitulo;
    TQuery &b = *DM.TabBaixasTitulos;
    if (!Editando(b))
        b.Edit();
    b.FieldByName(QStringLiteral("CdTitulo")) = CdTitulo;
    // The whole balance is proposed.
    b.FieldByName(QStringLiteral("VlBaixado")) = VlSaldoTitulo.ParaVariant();
    b.FieldByName(QStringLiteral("VlBaixa")) = VlSaldoTitulo.ParaVariant();
}

void TCadBaixaMovtoFinanceiro::EditTituloExit()
{
    const QString texto = EditTitulo->text().trimmed();
    // Only a changed text is checked again: leaving the edit once more
    // keeps the amounts typed since.
    if (texto == m_textoConferido)
        return;
    EditDescricao->clear();
    VlSaldoTitulo = Moeda(0);
    // Without a selected code, the text is looked up as a document number; an empty text is simply
    // accepted as checked.
    if (CdTituloSelecionado == 0) {
        if (texto.isEmpty()) {
            m_textoConferido = texto;
            return;
        }
        // Two rows are enough to tell a single match from an ambiguous one, so the search stops
        // there.
        QSqlQuery q = Executa(QStringLiteral("SELECT CdTitulo FROM Titulos WHERE NrDocumento = :d ORDER BY CdTitulo LIMIT 2"),
                              {{QStringLiteral("d"), texto}});
        QList<int> achados;
        while (q.next())
            achados << q.value(0).toInt();
        if (achados.isEmpty())
            NaoCadastrado(QStringLiteral("Título"));
        if (achados.size() > 1)
            throw EErro(QStringLiteral("Vários registros foram encontrados com o número de Documento\n\"") + texto
                        + QStringLiteral("\", selecione através do livrinho/consulta de títulos !"));
        TomaTitulo(achados.first());
    } else {
        if (!DMParametros->ExisteTitulo(CdTituloSelecionado))
            NaoCadastrado(QStringLiteral("Título"));
        TomaTitulo(CdTituloSelecionado);
    }
    // Reached only when the check succeeded. After an exception the old text stays recorded, so
    // leaving the edit again repeats the check.
    m_textoConferido = texto;
}

void TCadBaixaMovtoFinanceiro::btnTituloClick()
{
    // The movement's side decides which titles are listed: "S" asks for "D", and every other
    // value, an empty one included, asks for "C".
    const QString natureza = DM.TabMovimentoFinanceiro->FieldByName(QStringLiteral("InNatureza")).AsString();
    const QVariant chave = Escolhas::Escolhe(QStringLiteral("TBrwTitulos"), this,
                                             {natureza == QLatin1String("S") ? QStringLiteral("D") : QStringLiteral("C")});
    if (!chave.isValid() || chave.isNull() || chave.toInt() <= 0)
        return;
    // The picked code is kept so that EditTituloExit takes the title by its key. Going through the
    // document number would fail when two titles share it.
    CdTituloSelecionado = chave.toInt();
    EditTitulo->setText(ValorUnico(QStringLiteral("SELECT NrDocumento FROM Titulos WHERE CdTitulo = :c"),
                                   {{QStringLiteral("c"), CdTituloSelecionado}})
                            .toString());
    m_textoConferido = QStringLiteral("\x01");  // a pick is always taken
    // The cursor goes on to the amount only if the title was accepted; after an error it does not
    // jump ahead.
    if (Tenta([this] { EditTituloExit(); }))
        EditVlBaixado->setFocus();
}

void TCadBaixaMovtoFinanceiro::btnOKClick()
{
    TQuery &b = *DM.TabBaixasTitulos;
    // Tenta reports whether all the steps went through; an exception in one of them gives false,
    // and the window stays open with the typed values.
    const bool gravou = Tenta([&] {
        TFieldDataLink::AtualizaRegistro(b);
        if (b.FieldByName(QStringLiteral("CdTitulo")).IsNull())
            throw EErroValidacao(QStringLiteral("CdTitulo"), FormataMsg(MsgNaoInformado, {QStringLiteral("Título")}));
        // The balance is handed over as a function, so GravaBaixa reads the value VlSaldoTitulo
        // has when it asks for it.
        GravaBaixa([this] { return VlSaldoTitulo; });
    });
    if (!gravou)
        return;
    PodeFechar = true;
    accept();
}
