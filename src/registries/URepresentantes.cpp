/*
 * Maintains the sales agents of table Represen, with the regions each one serves and the
 * commission rules that apply to them. The data module holds the agent's row, an editable query on
 * Regirepr and two display grids; the edit window lays its pages over that module, and the browse
 * lists the agents and opens the window. Window and browse both reach the module through the
 * global DMRepresentantes, so it has to exist before either is constructed. The sublists follow
 * the key of the current agent and are reopened after each change, because the grids run queries
 * separate from the table that is edited.
 */
#include "URepresentantes.h"

#include "UDamConfigComissao.h"

#include "UMensagens.h"
#include "URegioes.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "dialogs/UBrwExclusao.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDMRepresentantes *DMRepresentantes = nullptr;

namespace {
// Serves as column, field and parameter name at once, so it has to stay equal to the
// :CdRepresentante written in the region queries.
const QString Chave = QStringLiteral("CdRepresentante");

// The document through its mask, by the person kind.
const char *const SqlCpfCnpj =
    "CASE WHEN R.InTipoPessoa = 0 AND length(R.CdCpf) = 11 THEN"
    " substr(R.CdCpf,1,3)||'.'||substr(R.CdCpf,4,3)||'.'||substr(R.CdCpf,7,3)||'-'||substr(R.CdCpf,10,2)"
    " WHEN R.InTipoPessoa = 1 AND length(R.CdCnpj) = 14 THEN"
    " substr(R.CdCnpj,1,2)||'.'||substr(R.CdCnpj,3,3)||'.'||substr(R.CdCnpj,6,3)||'/'||substr(R.CdCnpj,9,4)"
    "||'-'||substr(R.CdCnpj,13,2)"
    " WHEN R.InTipoPessoa = 0 THEN R.CdCpf WHEN R.InTipoPessoa = 1 THEN R.CdCnpj END";
} // namespace

// ---------------------------------------------------------------------------

TDMRepresentantes::TDMRepresentantes(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("Represen"), Chave, QStringLiteral("DsFantasia"),
                  QStringLiteral("SELECT R.CdRepresentante, R.DsFantasia, R.DsRepresentante, CI.DsCidade, ") +
                      QLatin1String(SqlCpfCnpj) +
                      QStringLiteral(" AS CdCpfCnpj, CI.DsDdd AS DsDDD, R.DsTelefone, R.DsFax, R.DsCelular,"
                                     " R.DsEmail, R.InStatus FROM Represen R"
                                     " LEFT JOIN Cidades CI ON CI.CdCidade = R.CdCidade"),
                  true),
      TabRegioes(new TQuery(this)), vwRegioes(new TModeloGrade(this)), vwComissoes(new TModeloGrade(this))
{
    // CdCpfCnpj arrives already masked by the SELECT: an individual's 12345678901 shows as
    // 123.456.789-01, while a number of another length shows as stored. InStatus is selected too
    // but has no title here; the browse hides that column.
    DefineColunas({{"CdRepresentante", "Código"}, {"DsFantasia", "Fantasia"},
                   {"DsRepresentante", "Razão Social/Nome do Representante"}, {"DsCidade", "Cidade"},
                   {"CdCpfCnpj", "CPF/CNPJ"}, {"DsDDD", "DDD"}, {"DsTelefone", "Telefone"}, {"DsFax", "Fax"},
                   {"DsCelular", "Celular"}, {"DsEmail", "E-mail"}});
    // A new agent starts as a company, since kind 1 is the one whose CNPJ the list shows, and with
    // status 1, the value the active-only list keeps.
    ValoresIniciais = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("InTipoPessoa")).SetValue(1);
        ds.FieldByName(QStringLiteral("InStatus")).SetValue(1);
        ds.FieldByName(QStringLiteral("InRomaneiosFaturamento")).SetValue(1);
    };
    // The names are tested as they are typed, blanks included.
    RegrasAntesGravar = [](TDataSet &ds) {
        // Throwing stops the write and names the field at fault. With both names empty only
        // Fantasia is reported, as it is tested first.
        if (ds.FieldByName(QStringLiteral("DsFantasia")).AsString().isEmpty())
            throw EErroValidacao(QStringLiteral("DsFantasia"), FormataMsg(MsgNaoInformado, {QStringLiteral("Fantasia")}));
        if (ds.FieldByName(QStringLiteral("DsRepresentante")).AsString().isEmpty())
            throw EErroValidacao(QStringLiteral("DsRepresentante"),
                                 FormataMsg(MsgNaoInformado, {QStringLiteral("Razão Social")}));
    };
    AdicionaCamposCidade(*Tab);
    for (const char *c : {"DsListaPreco", "DsListaPreco2"})
        Tab->AddCampoCalculado(QString::fromLatin1(c), TTipoCampo::Texto);
    // One handler fills all the calculated fields, so the city calculation has to be called from
    // here along with the price list names.
    Tab->OnCalcFields = [](TDataSet &ds) {
        CalculaCidade(ds);
        for (const auto &[lista, descricao] : {std::pair{"CdListaPreco", "DsListaPreco"},
                                               std::pair{"CdListaPreco2", "DsListaPreco2"}}) {
            const TField &l = ds.FieldByName(QString::fromLatin1(lista));
            // An empty list code, or a missing parameter module, sets an empty text instead of
            // looking up a name.
            ds.FieldByName(QString::fromLatin1(descricao))
                .SetValue(l.IsNull() || !DMParametros ? QString() : DMParametros->DescricaoListaPreco(l.AsInteger()));
        }
    };

    // This is the query that gets edited: it reads a single table, and the pair of agent and
    // region identifies its rows. The joined query behind vwRegioes only displays the region
    // names.
    TabRegioes->SQL = QStringLiteral("SELECT * FROM Regirepr WHERE CdRepresentante = :CdRepresentante ORDER BY CdRegiao");
    TabRegioes->UpdateTable = QStringLiteral("Regirepr");
    TabRegioes->KeyFields = {Chave, QStringLiteral("CdRegiao")};
    // Each new row takes the agent's key here, so code that adds regions has to supply only
    // CdRegiao.
    TabRegioes->OnNewRecord = [this](TDataSet &ds) { ds.FieldByName(Chave).SetValue(CdRepresentanteAtual()); };
    // The key is the same in all rows of the grid, as its query filters by one agent.
    vwRegioes->OcultaCampos({Chave});
    vwRegioes->DefineTitulo(QStringLiteral("CdRegiao"), QStringLiteral("Código"));
    vwRegioes->DefineTitulo(QStringLiteral("DsRegiao"), QStringLiteral("Região"));
}

TDMRepresentantes::~TDMRepresentantes()
{
    // Clears the global only when it points to this instance, so destroying another module does
    // not take away the one in use.
    if (DMRepresentantes == this)
        DMRepresentantes = nullptr;
}

QString TDMRepresentantes::SqlListaAtual() const
{
    // The filter is appended as a whole WHERE clause, which works because SqlLista ends at its
    // join. A condition added to the base SELECT would need this changed to AND.
    return SomenteAtivos ? SqlLista + QStringLiteral(" WHERE R.InStatus = 1") : SqlLista;
}

int TDMRepresentantes::CdRepresentanteAtual() const
{
    // Gives 0 when the table is closed or has no row, so callers can ask at any time without
    // testing the state first.
    return Tab->Active() && !Tab->IsEmpty() ? Tab->FieldByName(Chave).AsInteger() : 0;
}

void TDMRepresentantes::AbreRegioes()
{
    // One key feeds both the table and the grid, so a region picked in the grid can be located in
    // TabRegioes. The table is closed first so that it reopens with the new parameter.
    const int cd = CdRepresentanteAtual();
    TabRegioes->Close();
    TabRegioes->SetParam(Chave, cd);
    TabRegioes->Open();
    vwRegioes->Abre(QStringLiteral("SELECT RR.CdRegiao, R.DsRegiao, RR.CdRepresentante FROM Regirepr RR"
                                   " LEFT JOIN Regioes R ON R.CdRegiao = RR.CdRegiao"
                                   " WHERE RR.CdRepresentante = :CdRepresentante"),
                    {QStringLiteral("CdRegiao")}, {{QStringLiteral("CdRegiao")}}, {{Chave, cd}});
}

void TDMRepresentantes::AbreComissoes()
{
    // The rule list is built by the commission module, which receives the key's name and the
    // current agent's code.
    TDMConfigComissao::AbreListaRegras(*vwComissoes, Chave, CdRepresentanteAtual());
}

int TDMRepresentantes::IncluiRegioes(const QList<int> &regioes)
{
    // A table that is already open is taken to belong to the current agent, so after a change of
    // agent AbreRegioes has to run first. The grid is not refreshed here; the window does that.
    if (!TabRegioes->Active())
        AbreRegioes();
    return IncluiUmaVez(*TabRegioes, QStringLiteral("CdRegiao"), regioes);
}

// ---------------------------------------------------------------------------

TCadRepresentantes::TCadRepresentantes(QWidget *dono)
    : TCadParte(dono, QStringLiteral("CadRepresentantes"), QStringLiteral("Cadastro de Vendedor"), *DMRepresentantes)
{
    PerguntaAoCancelar = false;
    NovaPagina(QStringLiteral("TabSheet1"), QStringLiteral("Dados Gerais"));
    Campo("DsFantasia", "Fantasia")->setToolTip(QStringLiteral("Informações obrigatórias"));
    Campo("DsRepresentante", "Razão Social")->setToolTip(QStringLiteral("Informações obrigatórias"));
    CamposPessoa();
    CampoInscricao(QStringLiteral("Insc. Estadual"), false);
    Campo("CdIm", "Insc. Municipal", {.Maiusculas = true, .Largura = 150});
    CampoCidade();
    CampoTelefone(QStringLiteral("DsTelefone"), QStringLiteral("Telefone"));
    CampoTelefone(QStringLiteral("DsFax"), QStringLiteral("Tel. Fax"));
    CampoTelefone(QStringLiteral("DsCelular"), QStringLiteral("Celular"));
    Campo("DsEndereco", "Endereço");
    Campo("DsComplemento", "Bairro/Complem.");
    // In the Delphi mask notation, the 0 keeps the hyphen out of the stored value and the final
    // space marks the empty places: 12345678 shows as 12345-678.
    Campo("CdCep", "CEP", {.Largura = 90})->SetEditMask(QStringLiteral("99999\\-999;0; "));
    CampoEmail(QStringLiteral("E-mail (;)"));
    // The text comes by reference and is changed in place, so the field receives the address in
    // lower case however it was typed.
    Campo("DsSite", "Site WWW")->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) {
        t = t.toLower();
    };
    Campo("DsDdg", "DDG/0800", {.Largura = 130});
    Campo("NrNextel", "Nextel ID", {.Maiusculas = true, .Largura = 130});
    CampoAtivo();

    NovaPagina(QStringLiteral("TabSheet4"), QStringLiteral("Configurações"));
    const auto lista = [this] { return Escolhas::Escolhe(QStringLiteral("TBrwListaPrecos"), this); };
    // Both price list fields share this test and the picker above. Without the parameter module no
    // code counts as registered.
    const auto existeLista = [](int cd) { return DMParametros && DMParametros->ExisteListaPreco(cd); };
    CampoCodigo("CdListaPreco", "Lista de Preços", existeLista, lista, QStringLiteral("sbListaPreco"),
                QStringLiteral("Consulta Lista de Preços"), QStringLiteral("DsListaPreco"));
    CampoCodigo("CdListaPreco2", "Lista de Preços", existeLista, lista, QStringLiteral("sbListaPreco2"),
                QStringLiteral("Consulta Lista de Preços"), QStringLiteral("DsListaPreco2"));
    // The captions name the list; the messages say "Lista de Preços".
    Rotulo(QStringLiteral("CdListaPreco"))->setText(QStringLiteral("Lista Preços #1"));
    Rotulo(QStringLiteral("CdListaPreco2"))->setText(QStringLiteral("Lista Preços #2"));
    GrupoPagina(QStringLiteral(" Comissões "))->setMinimumHeight(241);
    Campo("PcComissao", "% Fração", {.Decimal = true, .Largura = 80,
                                     .Dica = QStringLiteral("(Leva para Campo do Vendedor no Pedido)")});
    auto *titulo = new QLabel(QStringLiteral("Configuração de Comissão Diferenciada"), this);
    // rowCount() is the first row past those in use, so the title falls below the fraction field
    // and above the rules grid added next.
    m_grade->addWidget(titulo, m_grade->rowCount(), 0, 1, 4);
    Comissoes = SubLista(QStringLiteral("grdComissoes"), QString(), DMRepresentantes->vwComissoes,
                         QStringLiteral("Incluir|Alterar|Excluir"));
    FimGrupoPagina();
    // This box is not bound to a field: AoMostrar loads it and AntesOK writes it back, so both
    // have to change together with it.
    cbRomaneios = new QCheckBox(QStringLiteral("Imprimir Romaneios de Faturamento"), this);
    cbRomaneios->setObjectName(QStringLiteral("cbRomaneios"));
    Linha(QString(), cbRomaneios);

    NovaPagina(QStringLiteral("TabSheetRegioes"), QStringLiteral("Regiões Atendidas"));
    Regioes = SubLista(QStringLiteral("grdRegioes"),
                       QStringLiteral("Informe neste local quais as regiões atendidas pelo Vendedor."),
                       DMRepresentantes->vwRegioes);
    Regioes->Incluir = [this] { IncluiRegioes(); };
    Regioes->Alterar = [this] { AlteraRegiao(); };
    Regioes->Excluir = [this] { ExcluiRegiao(); };
    Comissoes->SoDuploClique = true;
    // The operation names are more than labels: Regra appends them to the window name and compares
    // them with "Incluir".
    Comissoes->Incluir = [this] { Regra(QStringLiteral("Incluir")); };
    Comissoes->Alterar = [this] { Regra(QStringLiteral("Alterar")); };
    Comissoes->Excluir = [this] { Regra(QStringLiteral("Excluir")); };
    // Leaves the last page, so that m_grade is the window's main grid again when Fecha runs.
    m_grade = m_principal;
    Fecha();
}

TCadRepresentantes::~TCadRepresentantes()
{
    // The queries belong to the module, which outlives this window, so they are closed here rather
    // than left open on the last agent.
    DMRepresentantes->TabRegioes->Close();
    DMRepresentantes->vwRegioes->Fecha();
    DMRepresentantes->vwComissoes->Fecha();
}

void TCadRepresentantes::AoMostrar()
{
    // The base shows the record first. The rule buttons are then matched to windows by caption, so
    // "&Incluir" looks for TCadConfigComissao.Incluir, and a renamed caption would leave its
    // button disabled.
    TCadParte::AoMostrar();
    cbRomaneios->setChecked(Dados->FieldByName(QStringLiteral("InRomaneiosFaturamento")).AsInteger() == 1);
    // The rules are edited by the commission rule window, where it exists.
    for (QPushButton *b : {Comissoes->btnIncluir, Comissoes->btnAlterar, Comissoes->btnExcluir})
        if (!JanelasMenu::Existe(QStringLiteral("TCadConfigComissao.") + b->text().remove(QLatin1Char('&'))))
            b->setEnabled(false);
    // While inserting, the agent has no saved row yet to which regions or rules could belong.
    if (Dados->State() != TEstadoDataSet::dsInsert)
        AbreSubListas();
}

void TCadRepresentantes::AntesOK()
{
    TCadParte::AntesOK();
    // A field accepts a value only while the row is being edited or inserted; in another state the
    // box is ignored.
    if (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert)
        Dados->FieldByName(QStringLiteral("InRomaneiosFaturamento")).SetValue(cbRomaneios->isChecked() ? 1 : 0);
}

void TCadRepresentantes::AbreSubListas()
{
    DMRepresentantes->AbreRegioes();
    DMRepresentantes->AbreComissoes();
}

bool TCadRepresentantes::PodeExcluir()
{
    TBrwExclusao exclusao(this);
    return exclusao.VerificaVendedor(Dados->FieldByName(Chave).AsInteger());
}

void TCadRepresentantes::IncluiRegioes()
{
    const QList<int> regioes = EscolheVarios<TBrwRegioes>(this);
    if (!regioes.isEmpty())
        DMRepresentantes->IncluiRegioes(regioes);
    // Runs even after an empty pick, and brings the grid in line with the rows just added to the
    // table.
    DMRepresentantes->AbreRegioes();
}

void TCadRepresentantes::AlteraRegiao()
{
    // With no row selected the value converts to 0, which ends the method before the picker opens.
    const int atual = Regioes->Valor(QStringLiteral("CdRegiao")).toInt();
    if (atual <= 0)
        return;
    const int nova = EscolheCadastro<TBrwRegioes>(this).toInt();
    if (nova <= 0)
        return;
    TQuery *t = DMRepresentantes->TabRegioes;
    // The grid has its own query, so the row to change has to be found again in the editable table
    // by its old code.
    if (t->Locate(QStringLiteral("CdRegiao"), {atual})) {
        t->Edit();
        t->FieldByName(QStringLiteral("CdRegiao")).SetValue(nova);
        // If the write fails, Cancel takes the table out of edit mode before the error goes on to
        // the caller; otherwise the shared query would stay in a half-made change.
        try {
            t->Post();
        } catch (...) {
            t->Cancel();
            throw;
        }
    }
    DMRepresentantes->AbreRegioes();
}

void TCadRepresentantes::ExcluiRegiao()
{
    const int atual = Regioes->Valor(QStringLiteral("CdRegiao")).toInt();
    // The selection is tested first, so the question is not asked when there is nothing to delete.
    if (atual <= 0 || !Pergunta(MsgConfirmaExclusao))
        return;
    TQuery *t = DMRepresentantes->TabRegioes;
    // A row that is no longer in the table is passed over, and the reopening below settles what
    // the grid shows.
    if (t->Locate(QStringLiteral("CdRegiao"), {atual}))
        t->Delete();
    DMRepresentantes->AbreRegioes();
}

void TCadRepresentantes::Regra(const QString &operacao)
{
    const int regra = Comissoes->Valor(QStringLiteral("CdConfigComissao")).toInt();
    // Only an inclusion can go on without a selected rule.
    if (operacao != QLatin1String("Incluir") && regra <= 0)
        return;
    const int vendedor = DMRepresentantes->CdRepresentanteAtual();
    // The arguments go by position and differ by operation. For agent 7, Incluir sends "R", 0, 7,
    // 0, 0; Alterar on rule 12 sends "R", 12, false, without the agent.
    JanelasMenu::Abre(QStringLiteral("TCadConfigComissao.") + operacao, this,
                      operacao == QLatin1String("Incluir") ? QVariantList{QStringLiteral("R"), 0, vendedor, 0, 0}
                                                           : QVariantList{QStringLiteral("R"), regra, false});
    DMRepresentantes->AbreComissoes();
}

// ---------------------------------------------------------------------------

TBrwRepresentantes::TBrwRepresentantes(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwRepresentantes"), QStringLiteral("Consulta de Vendedores"),
                   ModuloBrowse(DMRepresentantes), [](QWidget *d) { return std::make_unique<TCadRepresentantes>(d); })
{
    // The box only stores the flag in the module; SqlListaAtual reads it when the list is next
    // opened. The cast holds because the constructor hands DMRepresentantes to the base.
    cbSomenteAtivos = CaixaSomenteAtivos(*this, [this](bool marcado) {
        static_cast<TDMRepresentantes &>(DM).SomenteAtivos = marcado;
    });
    PintaInativos(*this);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TBrwRepresentantes::Atualiza()
{
    // The column is hidden after the base refresh, and again on each one.
    TBrwCadastro::Atualiza();
    OcultaColuna(*this, QStringLiteral("InStatus"));
}

void TBrwRepresentantes::AbreConsulta()
{
    // Opens the list with the filtered SQL, so the active-only choice takes effect here.
    AbreGrade(*DM.vw, static_cast<TDMRepresentantes &>(DM).SqlListaAtual(), {DM.CampoChave});
}
