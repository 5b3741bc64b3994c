/*
 * Drives three windows that work on one titles module through its "current" keys: the list of a
 * title's settlements, the edit of one settlement, and the exit data of a post-dated cheque. The
 * list passes the chosen row by setting CdBaixaAtual on the module and then calling a method of
 * the edit window, which opens the row from that key. CdTituloAtual must already hold the title
 * before these windows are used. Saving happens in the edit windows' OK handlers, which leave the
 * window open when an error comes up.
 */
#include "UCadBaixas.h"

#include "UDamTitulos.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBDate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// A module made here is also put in the global DMTitulos, so windows opened later without a module
// of their own find it and share its current title and settlement. The caller's proprio owns it,
// so it lives only as long as the window that made it.
TDMTitulos &ModuloTitulos(TDMTitulos *dado, std::unique_ptr<TDMTitulos> &proprio)
{
    if (dado)
        return *dado;
    if (DMTitulos)
        return *DMTitulos;
    proprio = std::make_unique<TDMTitulos>();
    DMTitulos = proprio.get();
    return *proprio;
}

QLabel *RotuloFinanceiro(const QString &texto, QWidget *pai, bool negrito)
{
    auto *l = new QLabel(texto, pai);
    if (negrito) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

void NaoCadastrado(const QString &palavra) { throw EErro(FormataMsg(MsgNaoCadastrado, {palavra})); }

// ---------------------------------------------------------------------------
// One settlement

TCadBaixas::TCadBaixas(QWidget *dono, TDMTitulos *dm)
    : TJanelaBaixa(dono, QStringLiteral("CadBaixas"), QStringLiteral("Cadastro de Baixa")),
      DM(ModuloTitulos(dm, m_proprio))
{
    // The constructor clears CdBaixaAtual, so a caller must set the key after building the window
    // and before calling Alterar or Excluir.
    EscCancela = true;
    DM.CdBaixaAtual = 0;
    DM.AbreTitulo(DM.CdTituloAtual);
    auto *g = new QGridLayout;
    int lin = 0;
    // Adds one labelled row to the grid and moves lin on by one. A field with a hint shares its
    // cell with the hint in a horizontal layout; one without is placed directly, aligned left so
    // that it keeps its own width.
    auto linha = [&](const QString &rotulo, QWidget *w, const QString &dica = QString()) {
        g->addWidget(new QLabel(rotulo, this), lin, 0);
        if (dica.isEmpty()) {
            g->addWidget(w, lin++, 1, Qt::AlignLeft);
            return;
        }
        auto *h = new QHBoxLayout;
        h->addWidget(w);
        h->addWidget(new QLabel(dica, this));
        h->addStretch();
        g->addLayout(h, lin++, 1);
    };
    // The settlement's key is shown but can be neither typed over nor reached by Tab or click.
    auto *baixa = Edit(DM.TabBaixas, QStringLiteral("CdBaixa"), false, false, 70);
    baixa->SetReadOnly(true);
    baixa->setFocusPolicy(Qt::NoFocus);
    linha(QStringLiteral("Baixa"), baixa);
    auto *data = new TDBDate(this);
    data->SetDataSource(DM.TabBaixas);
    data->SetDataField(QStringLiteral("DtBaixa"));
    data->setFixedWidth(120);
    Nomeia(data, QStringLiteral("DtBaixa"));
    linha(QStringLiteral("Data"), data);
    LinhasValores(g, lin, DM.TabBaixas, 120, QStringLiteral("Vl.Baixado"));
    linha(QStringLiteral("Documento"), Edit(DM.TabBaixas, QStringLiteral("NrCheque"), false, false, 200),
          QStringLiteral("(dinheiro, cheque, nr.depósito etc.)"));
    g->addWidget(new QLabel(QStringLiteral("Observações"), this), lin, 0);
    auto *obs = Memo(this, DM.TabBaixas, QStringLiteral("DsObservacoes"));
    obs->setFixedHeight(60);
    Nomeia(obs, QStringLiteral("DsObservacoes"));
    g->addWidget(obs, lin++, 1);
    GradeSobreBotoes(*this, g);
    resize(520, 330);
}

TCadBaixas::~TCadBaixas()
{
    // The module may belong to another window and outlive this one, so its tables are closed here
    // by hand. DM is still valid at this point even when the window owns it, because members are
    // destroyed after this body has run.
    DM.TabBaixas->Close();
    DM.TabTitulos->Close();
    DM.qSumBaixas->Close();
}

int TCadBaixas::Incluir()
{
    m_novo = true;
    DM.AbreBaixa(0);
    // A new settlement replaces no earlier value, so the amount settled before starts at zero.
    VlBaixadoAnterior = Moeda(0);
    return Mostra();
}

int TCadBaixas::Alterar()
{
    m_novo = false;
    DM.AbreBaixa(DM.CdBaixaAtual);
    return AbreAlteracao();
}

void TCadBaixas::Excluir()
{
    if (!Pergunta(MsgConfirmaExclusao))
        return;
    // Works straight from the key in the module, without opening the row or showing the window; a
    // refused question leaves everything as it was.
    DM.ExcluirBaixa(DM.CdBaixaAtual);
}

void TCadBaixas::btnOKClick()
{
    // The data links are flushed into the record first, so that the save works on what is on
    // screen. An exception from either step is shown and the handler returns with PodeFechar
    // unset, so the clerk can correct the entry and try again.
    try {
        TFieldDataLink::AtualizaRegistro(*DM.TabBaixas);
        // The balance as it is now on the server, not as the window read it.
        GravaBaixa([this] {
            DM.AbreTitulo(DM.CdTituloAtual);
            return DM.TabTitulos->FieldByName(QStringLiteral("VlSaldo")).AsMoeda();
        });
    } catch (const std::exception &e) {
        MostraErro(e);
        return;
    }
    PodeFechar = true;
    accept();
}

// ---------------------------------------------------------------------------
// The settlements of a title

TBrwBaixas::TBrwBaixas(QWidget *dono, TDMTitulos *dm)
    : TBrwPadrao(dono, QStringLiteral("BrwBaixas")), DM(ModuloTitulos(dm, m_proprio)), vwBaixas(new TModeloGrade(this))
{
    CriouDataModule = m_proprio != nullptr;
    setWindowTitle(QStringLiteral("Consulta de Baixas"));
    NomeTela = QStringLiteral("BrwBaixas");
    DBGrid1->setModel(vwBaixas);
    ColunaPadrao = QStringLiteral("DtBaixa");
    ColunaOrdem = ColunaPadrao;
    btnMovimento = AdicionaBotao(QStringLiteral("btnMovimento"), QStringLiteral("Movimento"), QStyle::SP_ArrowRight);
    connect(btnMovimento, &QToolButton::clicked, this, &TBrwBaixas::btnMovimentoClick);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setFixedHeight(60);
    static_cast<QVBoxLayout *>(layout())->addWidget(new QLabel(QStringLiteral("Observações"), this));
    static_cast<QVBoxLayout *>(layout())->addWidget(DBMemo1);
    // Copies the notes of the current row to the memo, or empties it when no row is current. It
    // hangs on several signals because a reload, a click and a move by keyboard can each change
    // which row is current.
    const auto memo = [this] {
        const int l = DBGrid1->LinhaAtual();
        DBMemo1->setPlainText(l >= 0 ? vwBaixas->Valor(l, QStringLiteral("DsObservacoes")).toString() : QString());
    };
    connect(vwBaixas, &QAbstractItemModel::modelReset, this, memo);
    connect(DBGrid1, &TDBGrid::clicked, this, memo);
    connect(DBGrid1, &TDBGrid::activated, this, memo);
    // The link to the selection model is made later, through DepoisDaPintura, and only if the grid
    // has one by then. Until that moment the memo follows resets, clicks and activations alone.
    DepoisDaPintura(this, [this, memo] {
        if (DBGrid1->selectionModel())
            connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, memo);
    });
    resize(900, 480);
}

TBrwBaixas::~TBrwBaixas() = default;

void TBrwBaixas::AbreConsulta()
{
    AbreGrade(*vwBaixas,
              QStringLiteral("SELECT CdBaixa, DtBaixa, VlBaixado, VlAcrescimo, VlDesconto, VlBaixa, NrCheque,"
                             " DtAutorizacaoPagto, CdMovtoFinanceiro, DsObservacoes FROM Baixas WHERE CdTitulo = :CdTitulo"),
              {QStringLiteral("CdBaixa")}, {{QStringLiteral("CdTitulo"), DM.CdTituloAtual}});
    // Pairs of column name and caption. The captions hold accented letters and so go through
    // fromUtf8, while the column names are plain ASCII.
    const std::pair<const char *, const char *> titulos[] = {
        {"CdBaixa", "Baixa"},           {"DtBaixa", "Dt.Baixa"},   {"VlBaixado", "Vl.Baixado"},
        {"VlAcrescimo", "Acréscimo"},   {"VlDesconto", "Desconto"}, {"NrCheque", "Documento"},
        {"DtAutorizacaoPagto", "Autoriz."}, {"CdMovtoFinanceiro", "Movto."}};
    for (const auto &[c, t] : titulos)
        vwBaixas->DefineTitulo(QLatin1String(c), QString::fromUtf8(t));
    // The same column is money paid out for a title of nature "D" and money received for others,
    // so its caption depends on the module's InNatureza at the time the list is opened.
    vwBaixas->DefineTitulo(QStringLiteral("VlBaixa"),
                           DM.InNatureza == QLatin1String("D") ? QStringLiteral("Vl.Pago") : QStringLiteral("Vl.Recebido"));
    for (const char *c : {"VlBaixado", "VlAcrescimo", "VlDesconto", "VlBaixa"})
        vwBaixas->DefineFormato(QLatin1String(c), QStringLiteral("#,##0.00"));
    for (const char *c : {"DtBaixa", "DtAutorizacaoPagto"})
        vwBaixas->DefineFormato(QLatin1String(c), QStringLiteral("dd/mm/yy"));
    // The notes stay in the query and in the model because the memo reads them from there; only
    // the grid's column is hidden.
    if (const int c = vwBaixas->IndiceCampo(QStringLiteral("DsObservacoes")); c >= 0)
        DBGrid1->setColumnHidden(c, true);
}

void TBrwBaixas::FormShow()
{
    TBrwPadrao::FormShow();
    // Without a parameters module, authorization counts as switched off. When it is on, titles of
    // nature "D" lose both ways of including a settlement from this list.
    const bool autorizacao = DMParametros && DMParametros->InAutorizacaoPagto;
    if (DM.InNatureza == QLatin1String("D") && autorizacao) {
        btnIncluir->setVisible(false);
        tbIncluir->setVisible(false);
    }
}

int TBrwBaixas::MovimentoDaLinha() const
{
    // Returns 0 both when no row is current and when the row's movement is null, so a value above
    // zero means the settlement came from a movement.
    const int l = DBGrid1->LinhaAtual();
    return l >= 0 ? vwBaixas->Valor(l, QStringLiteral("CdMovtoFinanceiro")).toInt() : 0;
}

void TBrwBaixas::Incluir()
{
    DM.CdBaixaAtual = 0;
    TCadBaixas cad(this, &DM);
    cad.Incluir();
}

void TBrwBaixas::Alterar(const QVariant &Chave)
{
    // Refused before the edit window is built, so the module's current keys and tables are left
    // untouched.
    if (const int movto = MovimentoDaLinha(); movto > 0)
        throw EErro(QStringLiteral("Baixa feita pelo Movimento Financeiro ") + QString::number(movto) + QStringLiteral(" !"));
    TCadBaixas cad(this, &DM);
    // Must come after cad is built, since its constructor sets CdBaixaAtual to 0. With key 57 set
    // one line earlier, cad.Alterar would open settlement 0 instead of 57.
    DM.CdBaixaAtual = Chave.toInt();
    cad.Alterar();
}

void TBrwBaixas::Excluir(const QVariant &Chave)
{
    // A settlement made by a movement is deleted from its movement; say so
    // rather than let the click pass unanswered.
    if (const int movto = MovimentoDaLinha(); movto > 0)
        throw EErro(QStringLiteral("Baixa feita pelo Movimento Financeiro ") + QString::number(movto)
                    + QStringLiteral(" ! Exclua-a pelo Movimento."));
    TCadBaixas cad(this, &DM);
    DM.CdBaixaAtual = Chave.toInt();
    cad.Excluir();
}

void TBrwBaixas::btnMovimentoClick()
{
    const QVariant chave = ChaveLinhaAtual();
    if (chave.isNull() || chave.toInt() == 0) {
        DBGrid1->setFocus();
        MostraMensagem(MsgSemRegistrosAlteracao, TTipoMensagem::Erro);
        return;
    }
    // A settlement entered by hand has no movement to show, so the click ends here without a
    // message.
    const int movto = MovimentoDaLinha();
    if (movto <= 0)
        return;
    // The movement window is reached by its registered name, so its presence is checked first and
    // the clerk is told the movement's number when it can't be opened.
    if (!JanelasMenu::Existe(QStringLiteral("TCadMovimentoFinanceiro.Consultar"))) {
        MostraMensagem(QStringLiteral("O Movimento Financeiro ") + QString::number(movto)
                           + QStringLiteral(" não pode ser aberto nesta versão."),
                       TTipoMensagem::Informacao);
        return;
    }
    JanelasMenu::Abre(QStringLiteral("TCadMovimentoFinanceiro.Consultar"), this, {movto});
}

// ---------------------------------------------------------------------------
// The exit of a post-dated cheque

TCadBaixaCheque::TCadBaixaCheque(QWidget *dono, TDMTitulos *dm)
    : TJanelaPedido(dono, QStringLiteral("CadBaixaCheque"), QStringLiteral("Cadastro de Baixa de Cheque Pré")),
      DM(ModuloTitulos(dm, m_proprio))
{
    EscCancela = true;
    auto *g = new QGridLayout;
    auto *data = new TDBDate(this);
    // The fields are bound to the title itself, not to a settlement row: the exit date and
    // destination of a cheque are columns of its title. The dataset is opened later, by Baixar.
    data->SetDataSource(DM.TabTitulos);
    data->SetDataField(QStringLiteral("DtSaida"));
    data->setFixedWidth(120);
    Nomeia(data, QStringLiteral("DtSaida"));
    g->addWidget(new QLabel(QStringLiteral("Data Saída"), this), 0, 0);
    g->addWidget(data, 0, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Destino"), this), 1, 0);
    g->addWidget(Edit(DM.TabTitulos, QStringLiteral("DsDestino")), 1, 1);
    GradeSobreBotoes(*this, g);
    resize(460, 140);
}

TCadBaixaCheque::~TCadBaixaCheque() { DM.TabTitulos->Close(); }

int TCadBaixaCheque::Baixar()
{
    // The title is read again and put in edit mode before the window shows. A title that is not
    // found gives 0 and no window. A user limited to consultation sees the data but gets OK
    // disabled.
    DM.AbreTitulo(DM.CdTituloAtual);
    if (DM.TabTitulos->IsEmpty())
        return 0;
    DM.TabTitulos->Edit();
    btnOK->setEnabled(!TDMTitulos::NivelSomenteConsulta());
    return AbreModal(*this);
}

void TCadBaixaCheque::btnOKClick()
{
    // A failure inside Tenta returns before PodeFechar is set, which keeps the window open. A
    // destination of blanks alone is stored as null, and Post runs only while the record is in
    // edit mode.
    if (!Tenta([this] {
            TQuery &t = *DM.TabTitulos;
            TFieldDataLink::AtualizaRegistro(t);
            if (Editando(t)) {
                if (t.FieldByName(QStringLiteral("DsDestino")).AsString().trimmed().isEmpty())
                    t.FieldByName(QStringLiteral("DsDestino")).Clear();
                t.Post();
            }
        }))
        return;
    PodeFechar = true;
    accept();
}

void TCadBaixaCheque::btnCancelaClick() { CancelaJanela(*this, *DM.TabTitulos); }
