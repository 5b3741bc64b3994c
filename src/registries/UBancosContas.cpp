/*
 * Maintains banks and their accounts, including the withdrawal of an account's last bank
 * remittance. One data module holds the bank table, an editable account query and a grid model of
 * the same accounts. The bank window loads the accounts when its second page is entered, and opens
 * the account window for each operation on them, reloading the list afterwards. The windows use
 * the global DMBancosContas directly, so the module has to exist before they are built and outlive
 * them.
 */
#include "UBancosContas.h"

#include "UMensagens.h"
#include "URegistroJanelas.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Transacao.h"
#include "dialogs/USelDiretorio.h"
#include "params/UDamParametros.h"
#include "widgets/UDBDate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TDMBancosContas *DMBancosContas = nullptr;

namespace {
// Shared by the editable query and the grid list so that both hold the same accounts. COALESCE
// matters because NULL <> 3 is not true in SQL: without it, accounts with no type would vanish
// from both.
const char *const CondicaoContas = " WHERE CdBanco = :CdBanco AND COALESCE(InTipoConta, 0) <> 3";
}

TDMBancosContas::TDMBancosContas(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Bancos"), QStringLiteral("CdBanco"),
                  QStringLiteral("CdBanco"), QStringLiteral("SELECT CdBanco, DsBanco FROM Bancos"), false),
      TabContas(new TQuery(this)), vwContas(new TModeloGrade(this))
{
    DefineColunas({{"CdBanco", "Código"}, {"DsBanco", "Banco"}});
    Obrigatorios = {{"CdBanco", "Código"}, {"DsBanco", "Banco"}};
    TabContas->SQL = QStringLiteral("SELECT * FROM Contas") + QLatin1String(CondicaoContas) +
                     QStringLiteral(" ORDER BY NrConta");
    TabContas->UpdateTable = QStringLiteral("Contas");
    TabContas->KeyFields = {QStringLiteral("NrConta")};
    TabContas->AfterOpen = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("VlSaldoInicial")).DisplayFormat = QStringLiteral("#,##0.00");
    };
    // A new account belongs to the bank on which Tab stands, so that row must be the right one
    // before an insert. The other defaults are type 0 and both flags at 1, which AoMostrar shows
    // as checked boxes.
    TabContas->OnNewRecord = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdBanco")).SetValue(Tab->FieldByName(QStringLiteral("CdBanco")).Value());
        ds.FieldByName(QStringLiteral("InTipoConta")).SetValue(0);
        ds.FieldByName(QStringLiteral("InFluxo")).SetValue(1);
        ds.FieldByName(QStringLiteral("InStatus")).SetValue(1);
    };
    vwContas->DefineTitulo(QStringLiteral("NrAgencia"), QStringLiteral("Agência"));
    vwContas->DefineTitulo(QStringLiteral("NrConta"), QStringLiteral("Nr. Conta"));
    vwContas->DefineTitulo(QStringLiteral("DsConta"), QStringLiteral("Descrição"));
    vwContas->DefineTitulo(QStringLiteral("NrRemessa"), QStringLiteral("Remessa"));
}

TDMBancosContas::~TDMBancosContas() { DMBancosContas = nullptr; }

// Loads the accounts of the current bank into both TabContas, which the account window edits, and
// vwContas, which the grid shows. It has to run again after the bank or an account changes.
void TDMBancosContas::AbreContas()
{
    AbreDetalhe(*Tab, QStringLiteral("CdBanco"), *TabContas, QStringLiteral("CdBanco"), *vwContas,
                QStringLiteral("SELECT NrAgencia, NrConta, DsConta, NrRemessa FROM Contas") +
                    QLatin1String(CondicaoContas),
                {QStringLiteral("NrConta")});
}

void TDMBancosContas::ExcluiRemessa(const QString &NrConta, int NrRemessa)
{
    // Both updates belong to one transaction: the titles lose their remittance data and the
    // account steps back one number. For remittance 12, titles marked 12 are cleared and the
    // account goes to 11.
    TTransacao t;
    Executa(QStringLiteral("UPDATE Titulos SET NrRemessa = NULL, DtRemessa = NULL, DsArquivoRemessa = NULL"
                           " WHERE NrConta = :NrConta AND NrRemessa = :NrRemessa"),
            {{QStringLiteral("NrConta"), NrConta}, {QStringLiteral("NrRemessa"), NrRemessa}});
    QSqlQuery q = Executa(QStringLiteral("UPDATE Contas SET NrRemessa = NrRemessa - 1"
                                         " WHERE NrConta = :NrConta AND NrRemessa = :NrRemessa"),
                          {{QStringLiteral("NrConta"), NrConta}, {QStringLiteral("NrRemessa"), NrRemessa}});
    // The account is updated only while it still holds the number being withdrawn. If another user
    // has already moved it from 12 to 13, no row matches, and the exception leaves before
    // Confirma.
    if (q.numRowsAffected() != 1)
        throw EErroRegistroAlterado(QStringLiteral("A conta foi alterada ou excluída por outro usuário !"));
    t.Confirma();
}

// ---------------------------------------------------------------------------

TCadContas::TCadContas(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadContas"), QStringLiteral("Cadastro de Conta"), *DMBancosContas,
                 DMBancosContas->TabContas)
{
    EscCancela = true;
    NivelConsultaSemOK = false;
    CancelaPergunta = false;
    Campo("NrConta", "Nr. Conta", {.Maiusculas = true, .Largura = 110});
    Campo("DsConta", "Descrição");
    Campo("NrAgencia", "Agência", {.Maiusculas = true, .Largura = 110});
    cbTipoConta = new QComboBox(this);
    cbTipoConta->setObjectName(QStringLiteral("cbTipoConta"));
    // The position in the list is the value stored in InTipoConta, from 0 for "Caixa" to 3 for
    // "Outras". Reordering the entries would change the meaning of saved accounts.
    cbTipoConta->addItems({QStringLiteral("Caixa"), QStringLiteral("Movimento"), QStringLiteral("Aplicação"),
                           QStringLiteral("Outras")});
    Linha(QStringLiteral("Tipo Conta"), cbTipoConta);
    Campo("VlSaldoInicial", "Saldo Inicial", {.Decimal = true, .Largura = 110});
    auto *data = new TDBDate(this);
    data->setObjectName(QStringLiteral("DtSaldoInicial"));
    data->SetDataSource(Dados);
    data->SetDataField(QStringLiteral("DtSaldoInicial"));
    data->CancelButton = btnCancela;
    Linha(QStringLiteral("Dt. Saldo Inicial"), data, new QLabel(this));
    cbxFluxo = new QCheckBox(QStringLiteral("Considera no Fluxo de Caixa"), this);
    cbxFluxo->setObjectName(QStringLiteral("cbxFluxo"));
    cbxStatus = new QCheckBox(QStringLiteral("Ativa?"), this);
    cbxStatus->setObjectName(QStringLiteral("cbxStatus"));
    Linha(QString(), cbxFluxo, cbxStatus);
    Grupo(QStringLiteral(" Remessa Bancária "));
    Campo("CdEmpresa", "Cód.Empresa", {.Maiusculas = true});
    Campo("DsEspecie", "Espécie", {.Maiusculas = true, .Largura = 110});
    Campo("DsInstrucao", "Instrução", {.Maiusculas = true, .Largura = 110});
    Campo("NrRemessa", "Remessa", {.Largura = 80});
    btnExcluirRemessa = new QPushButton(QStringLiteral("Excluir Remessa"), this);
    btnExcluirRemessa->setObjectName(QStringLiteral("btnExcluirRemessa"));
    btnExcluirRemessa->setAutoDefault(false);
    Linha(QString(), btnExcluirRemessa);
    TCustomDBEdit *pasta = Campo("DsPasta", "Pasta");
    // Text from this box is turned to lower case on its way to the field.
    pasta->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) { t = t.toLower(); };
    auto *sbPastas = new QToolButton(this);
    sbPastas->setObjectName(QStringLiteral("sbPastas"));
    sbPastas->setToolTip(QStringLiteral("Consulta Pastas"));
    sbPastas->setText(QStringLiteral("..."));
    sbPastas->setFocusPolicy(Qt::NoFocus);
    // The button goes in the last grid row, the one just filled by the "DsPasta" box, so this must
    // come before another Campo or Linha adds a row.
    m_grade->addWidget(sbPastas, m_grade->rowCount() - 1, 2);
    Campo("DsArquivo", "Arquivo");
    auto *nota = new QLabel(QStringLiteral("(Para montar o nome do Arquivo, utilize XXXXX para o código da Remessa)"), this);
    Linha(QString(), nota);
    FimGrupo();
    Fecha();
    connect(btnExcluirRemessa, &QPushButton::clicked, this, [this] { ExcluirRemessa(); });
    connect(sbPastas, &QToolButton::clicked, this, [this] { EscolhePasta(); });
}

// Finds the account that TCadBancos::Conta took from the grid. The tests run left to right, so a
// closed dataset or an empty number gives false without a search.
bool TCadContas::PosicionaLinha()
{
    return Dados->Active() && !NrContaAtual.isEmpty() && Dados->Locate(QStringLiteral("NrConta"), {NrContaAtual});
}

void TCadContas::AoMostrar()
{
    // The combo and the two check boxes are not bound to the dataset: they are loaded here and
    // written back in AntesOK. The clamp keeps the index within the four entries, so a stored 7
    // shows as 3.
    cbTipoConta->setCurrentIndex(std::clamp(Dados->FieldByName(QStringLiteral("InTipoConta")).AsInteger(), 0, 3));
    cbxFluxo->setChecked(Dados->FieldByName(QStringLiteral("InFluxo")).AsInteger() == 1);
    cbxStatus->setChecked(Dados->FieldByName(QStringLiteral("InStatus")).AsInteger() == 1);
}

// Copies the unbound controls into the row, and only while it is being edited or inserted. Flags
// are normalised on the way: a status of 2 is shown unchecked and saved as 0.
void TCadContas::AntesOK()
{
    if (Dados->State() != TEstadoDataSet::dsEdit && Dados->State() != TEstadoDataSet::dsInsert)
        return;
    Dados->FieldByName(QStringLiteral("InTipoConta")).SetValue(cbTipoConta->currentIndex());
    Dados->FieldByName(QStringLiteral("InFluxo")).SetValue(cbxFluxo->isChecked() ? 1 : 0);
    Dados->FieldByName(QStringLiteral("InStatus")).SetValue(cbxStatus->isChecked() ? 1 : 0);
}


void TCadContas::EscolhePasta()
{
    TSelDiretorio d(this);
    if (d.Executa(Dados->FieldByName(QStringLiteral("DsPasta")).AsString()) != QDialog::Accepted)
        return;
    // The field can be written only in an editing state. A row already in edit or insert is left
    // as it is, which keeps its pending changes.
    if (Dados->State() == TEstadoDataSet::dsBrowse)
        Dados->Edit();
    Dados->FieldByName(QStringLiteral("DsPasta")).SetValue(d.Pasta);
}

// Withdraws the last remittance of the account while the window stays open with the user's other
// changes. Pending input is passed to the record first, and an error there stops everything before
// the database is touched.
void TCadContas::ExcluirRemessa()
{
    try {
        TFieldDataLink::AtualizaRegistro(*Dados);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    // Only a saved account with a remittance has one to withdraw.
    const TField &nr = Dados->FieldByName(QStringLiteral("NrRemessa"));
    // OldValue is the number as read from the database. The box can be typed in, so the current
    // value might name a remittance that the account never had.
    if (Dados->State() == TEstadoDataSet::dsInsert || nr.OldValue().isNull() || nr.OldValue().toInt() < 1)
        return;
    const int remessa = nr.OldValue().toInt();
    if (!Pergunta(QStringLiteral("Deseja realmente excluir a Remessa ") + QString::number(remessa) +
                  QStringLiteral(" ?")))
        return;
    // Disabled while the withdrawal runs, so it cannot be started twice; a failed one enables it
    // again below.
    btnExcluirRemessa->setEnabled(false);
    // The old account number is used as well, since a number just typed does not exist in the
    // database until the row is saved.
    const QString conta = Dados->FieldByName(QStringLiteral("NrConta")).OldValue().toString();
    try {
        DMBancosContas->ExcluiRemessa(conta, remessa);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        btnExcluirRemessa->setEnabled(true);
        return;
    }
    // The account row now holds the lower number: read it again and keep
    // what the user typed in the other fields.
    QList<std::pair<QString, QVariant>> digitados;
    // The values are copied now because Cancel discards them. compare gives 0 for a match, so
    // NrRemessa is left out: restoring it would put a typed number over the lowered one.
    // Calculated fields are skipped too.
    for (const auto &f : Dados->Fields())
        if (!f->Calculado() && f->Modificado() && f->FieldName().compare(QStringLiteral("NrRemessa"), Qt::CaseInsensitive))
            digitados.append({f->FieldName(), f->Value()});
    const bool editando = Dados->State() == TEstadoDataSet::dsEdit;
    // The order matters: pending edits are dropped, the rows are read again, and the account is
    // found by its stored number. Only then are the kept values put back, including a changed
    // NrConta.
    Dados->Cancel();
    Dados->Refresh();
    Dados->Locate(QStringLiteral("NrConta"), {conta});
    if (editando) {
        Dados->Edit();
        for (const auto &[campo, valor] : digitados)
            Dados->FieldByName(campo).SetValue(valor);
    }
    btnExcluirRemessa->setEnabled(true);
}

// ---------------------------------------------------------------------------

TCadBancos::TCadBancos(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadBancos"), QStringLiteral("Cadastro de Banco/Contas"), *DMBancosContas)
{
    EscCancela = true;
    NivelConsultaSemOK = false;
    CancelaPergunta = false;
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    m_principal->addWidget(PageControl1, 0, 0, 1, 4);
    auto *banco = new QWidget(PageControl1);
    // Campo adds its boxes to the layout in m_grade, so it points to the "Banco" page for these
    // two fields. It returns to m_principal before Fecha, so that what Fecha adds lies outside the
    // pages.
    m_grade = new QGridLayout(banco);
    m_grade->setColumnStretch(1, 1);
    Campo("CdBanco", "Código", {.Maiusculas = true, .Largura = 70});
    Campo("DsBanco", "Banco");
    m_grade->setRowStretch(m_grade->rowCount(), 1);
    PageControl1->addTab(banco, QStringLiteral("Banco"));
    auto *contas = new QWidget(PageControl1);
    auto *h = new QHBoxLayout(contas);
    grdContas = new TDBGrid(contas);
    grdContas->setObjectName(QStringLiteral("grdContas"));
    grdContas->setModel(DMBancosContas->vwContas);
    h->addWidget(grdContas, 1);
    auto *botoes = new QVBoxLayout;
    btnIncluir = new QPushButton(QStringLiteral("Incluir"), contas);
    btnAlterar = new QPushButton(QStringLiteral("Alterar"), contas);
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), contas);
    int operacao = 0;
    // The order of this list defines the operation codes of Conta: 0 inserts, 1 changes, 2
    // deletes. Each lambda captures operacao by value, so it keeps its own number after the
    // increment.
    for (QPushButton *b : {btnIncluir, btnAlterar, btnExcluir}) {
        b->setObjectName(QStringLiteral("btn") + b->text());
        b->setAutoDefault(false);
        botoes->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, operacao] { Conta(operacao); });
        ++operacao;
    }
    botoes->addStretch();
    h->addLayout(botoes);
    PageControl1->addTab(contas, QStringLiteral("Contas"));
    m_grade = m_principal;
    Fecha();
    resize(560, 360);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int p) { MudouPagina(p); });
    connect(grdContas, &TDBGrid::DblClick, this, [this] { Conta(1); });
}

void TCadBancos::AoMostrar()
{
    // Starting on the bank page means the accounts are reached through a page change, which makes
    // MudouPagina load them for the bank now shown.
    PageControl1->setCurrentIndex(0);
    Edit(QStringLiteral("CdBanco"))->setFocus();
}

void TCadBancos::MudouPagina(int pagina)
{
    // m_voltando marks the jump back to page 0 made in the error branch below, which raises
    // currentChanged again from inside this method.
    if (m_voltando || pagina == 0)
        return;
    try {
        TFieldDataLink::AtualizaRegistro(*Dados);
        // A new bank is saved before its accounts can be kept.
        if (Dados->State() == TEstadoDataSet::dsInsert) {
            Dados->Post();
            // Post ends the insert state, so the row is put back into edit and the bank's own
            // fields can still be changed.
            Dados->Edit();
        }
        DMBancosContas->AbreContas();
    } catch (const EErro &e) {
        // On failure the user returns to the bank page. The page is switched before the focus is
        // set, since a box on a hidden page cannot take it. Only a validation error names a field,
        // and its box gets the focus before the message appears.
        m_voltando = true;
        PageControl1->setCurrentIndex(0);
        m_voltando = false;
        if (const auto *v = dynamic_cast<const EErroValidacao *>(&e))
            if (QWidget *w = Edit(v->Campo()))
                w->setFocus();
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

// Runs one account operation for the selected grid row. Inserting needs no row; changing or
// deleting without one shows a message instead of opening the window.
void TCadBancos::Conta(int operacao)
{
    TCadContas cad(this);
    const int linha = grdContas->LinhaAtual();
    if (linha >= 0)
        cad.NrContaAtual = DMBancosContas->vwContas->Valor(linha, QStringLiteral("NrConta")).toString();
    try {
        if (operacao == 0)
            cad.Incluir();
        else if (cad.NrContaAtual.isEmpty())
            MostraMensagem(operacao == 1 ? MsgSemRegistrosAlteracao : MsgSemRegistrosExclusao, TTipoMensagem::Erro);
        else if (operacao == 1)
            cad.Alterar(false);
        else
            cad.Excluir();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    // The reload has its own try block, so it also happens after a failed operation, and the grid
    // then shows what the database holds.
    try {
        DMBancosContas->AbreContas();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}


// ---------------------------------------------------------------------------

TBrwBancosContas::TBrwBancosContas(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwBancosContas"), QStringLiteral("Consulta Bancos/Contas"),
                   ModuloBrowse(DMBancosContas), [](QWidget *d) { return std::make_unique<TCadBancos>(d); })
{
}
