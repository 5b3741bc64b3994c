/*
 * Supplies the data modules, edit windows and browses of six small registries, with most of the
 * work left to the base classes they configure. A module gives the base its table, key and list
 * query, then adds column titles and required fields; its edit window lays out controls over that
 * module's row, and its browse receives a function that builds the edit window. They meet through
 * the global module pointers, which the edit windows dereference as they are built, so a module
 * has to exist before its window. Currencies add their own deletion path, resources an active
 * filter and holidays a looked-up city name.
 */
#include "UTabelasGerais.h"

#include "UCadParte.h"
#include "UCidades.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "URotinasBanco.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/StoredProc.h"
#include "dialogs/UBrwExclusao.h"
#include "params/UDamParametros.h"
#include "widgets/UDBDate.h"

#include <QCheckBox>
#include <QPushButton>

// The edit window constructors below dereference these pointers without a test, and the module
// destructors set them back to null.
TDMGrupoEmpresa *DMGrupoEmpresa = nullptr;
TDMMoedas *DMMoedas = nullptr;
TDMRecursos *DMRecursos = nullptr;
TDMNaturezasCarga *DMNaturezasCarga = nullptr;
TDMEspeciesCarga *DMEspeciesCarga = nullptr;
TDMFeriados *DMFeriados = nullptr;

namespace {
// Called by the destructors with the shared pointer by reference, so that it can be reset in
// place.
template <class T>
void Esquece(T *&unidade, T *modulo)
{
    // The pointer is cleared only if it still names the dying module: destroying a second instance
    // leaves a pointer to the first one intact.
    if (unidade == modulo)
        unidade = nullptr;
}

// A new row shows the key it will most likely get; the post draws it again
// under the table's lock, inside the writing transaction.
std::function<void(TDataSet &)> ChaveNaInclusao(const QString &tabela, const QString &chave)
{
    // The names are captured by value because the function is kept and run later, after the
    // arguments are gone. With a highest key of 41 the new row shows 42; in an empty table MAX is
    // null, COALESCE makes it 0 and the row shows 1. Table and column names cannot be bound as SQL
    // parameters, hence the passage through ExigeIdentificador.
    return [tabela, chave](TDataSet &ds) {
        ds.FieldByName(chave).SetValue(ValorUnico(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2")
                                                      .arg(ExigeIdentificador(chave), ExigeIdentificador(tabela))));
    };
}
} // namespace

// ---------------------------------------------------------------------------
// Company groups

TDMGrupoEmpresa::TDMGrupoEmpresa(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("GrupoEmpresa"), QStringLiteral("CdGrupoEmpresa"),
                  QStringLiteral("DsGrupoEmpresa"),
                  QStringLiteral("SELECT CdGrupoEmpresa, DsGrupoEmpresa FROM GrupoEmpresa"), true)
{
    DefineColunas({{"CdGrupoEmpresa", "Código"}, {"DsGrupoEmpresa", "Grupo de Empresa"}});
    Obrigatorios = {{"DsGrupoEmpresa", "Grupo de Empresa"}};
}

TDMGrupoEmpresa::~TDMGrupoEmpresa() { Esquece(DMGrupoEmpresa, this); }

TCadGrupoEmpresa::TCadGrupoEmpresa(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadGrupoEmpresa"), QStringLiteral("Cadastro de Grupo de Empresa"),
                 *DMGrupoEmpresa)
{
    // Only the description is laid out here; the code is shown in the browse but not in this
    // window.
    Campo("DsGrupoEmpresa", "Descrição");
    Fecha();
}

TBrwGrupoEmpresa::TBrwGrupoEmpresa(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwGrupoEmpresa"), QStringLiteral("Consulta de Grupos de Empresas"),
                   ModuloBrowse(DMGrupoEmpresa), [](QWidget *d) { return std::make_unique<TCadGrupoEmpresa>(d); })
{
}

// ---------------------------------------------------------------------------
// Currencies

TDMMoedas::TDMMoedas(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Moedas"), QStringLiteral("CdMoeda"),
                  QStringLiteral("DsMoeda"), QStringLiteral("SELECT CdMoeda, DsMoeda, DsSigla FROM Moedas"), true)
{
    DefineColunas({{"CdMoeda", "Código"}, {"DsMoeda", "Moeda"}, {"DsSigla", "Sigla"}});
    Obrigatorios = {{"DsMoeda", "Moeda"}};
}

TDMMoedas::~TDMMoedas() { Esquece(DMMoedas, this); }

TCadMoedas::TCadMoedas(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadMoedas"), QStringLiteral("Cadastro de Moeda"), *DMMoedas)
{
    // The code is shown but cannot be typed, since it is the key of the row.
    Campo("CdMoeda", "Código", {.SoLeitura = true, .Largura = 70});
    Campo("DsMoeda", "Moeda");
    Campo("DsSigla", "Sigla", {.Largura = 70});
    Fecha();
}

// Returns true only after the procedure call has come back. Currency 1, a failed usage check and a
// refused question all give false, so a caller cannot tell them apart by the result.
bool TCadMoedas::Excluir()
{
    // The currency comes from the module's current key, not from an argument, so the caller has to
    // set ChaveAtual first. A null key converts to 0.
    const int moeda = DM.ChaveAtual.toInt();
    if (moeda == 1) {
        MostraMensagem(QStringLiteral("Moeda 1-R$ não pode ser excluída !"), TTipoMensagem::Aviso);
        return false;
    }
    // The usage check runs before the question, so the user is not asked to confirm a deletion
    // that would then be refused.
    TBrwExclusao exclusao(this);
    if (!exclusao.VerificaMoeda(moeda))
        return false;
    if (!Pergunta(QStringLiteral("Esta operação irá excluir todas as cotações p/ esta Moeda.\nDeseja realmente excluir ?")))
        return false;
    TStoredProc sp;
    sp.ProcedureName = QStringLiteral("SPExcluirMoeda");
    sp.SetParam(QStringLiteral("@CdMoeda"), moeda);
    sp.ExecProc();
    return true;
}

TBrwMoedas::TBrwMoedas(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwMoedas"), QStringLiteral("Consulta de Moedas"), ModuloBrowse(DMMoedas),
                   [](QWidget *d) { return std::make_unique<TCadMoedas>(d); })
{
}

// Hands the key over through the module, where TCadMoedas::Excluir looks for it, then builds a
// temporary edit window just to run the deletion. That window is destroyed at the end of the
// statement.
void TBrwMoedas::Excluir(const QVariant &Chave)
{
    DM.ChaveAtual = Chave;
    TCadMoedas(this).Excluir();
}

// ---------------------------------------------------------------------------
// Resources

TDMRecursos::TDMRecursos(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Recursos"), QStringLiteral("CdRecurso"),
                  QStringLiteral("DsRecurso"),
                  QStringLiteral("SELECT CdRecurso, DsRecurso, VlCustoHora, InStatus, PcComissao FROM Recursos"), true)
{
    DefineColunas({{"CdRecurso", "Código"}, {"DsRecurso", "Descrição/Nome do Recurso"},
                   {"VlCustoHora", "Custo/Hora", "#,##0.00"}, {"PcComissao", "% Comissão", "#,##0.00"}});
    // The commission stays in the query and in the edit window but is kept out of the list.
    vw->OcultaCampos({QStringLiteral("PcComissao")});
    Obrigatorios = {{"DsRecurso", "Recurso"}};
    // There is one slot for initial values, so the key function is called inside this one, next to
    // the status. A new resource therefore starts as active.
    ValoresIniciais = [](TDataSet &ds) {
        ChaveNaInclusao(QStringLiteral("Recursos"), QStringLiteral("CdRecurso"))(ds);
        ds.FieldByName(QStringLiteral("InStatus")).SetValue(1);
    };
}

TDMRecursos::~TDMRecursos() { Esquece(DMRecursos, this); }

TCadRecursos::TCadRecursos(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadRecursos"), QStringLiteral("Cadastro de Recurso"), *DMRecursos)
{
    Campo("CdRecurso", "Código", {.SoLeitura = true, .Largura = 70});
    Campo("DsRecurso", "Descrição/Nome");
    Campo("VlCustoHora", "Custo/Hora", {.Decimal = true, .Largura = 100});
    Campo("PcComissao", "% Comissão", {.Decimal = true, .Largura = 100});
    // This is a plain check box with no data binding: AoMostrar fills it from InStatus and AntesOK
    // writes it back. A change to one needs the matching change to the other.
    cbAtivo = new QCheckBox(QStringLiteral("Ativo/Inativo"), this);
    cbAtivo->setObjectName(QStringLiteral("cbAtivo"));
    Linha(QString(), cbAtivo);
    Fecha();
}

void TCadRecursos::AoMostrar()
{
    // Only the value 1 counts as active; another number leaves the box clear.
    cbAtivo->setChecked(Dados->FieldByName(QStringLiteral("InStatus")).AsInteger() == 1);
}

void TCadRecursos::AntesOK()
{
    // The box is copied to the row only while the row is being edited or inserted, so confirming a
    // row that is merely shown writes nothing.
    if (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert)
        Dados->FieldByName(QStringLiteral("InStatus")).SetValue(cbAtivo->isChecked() ? 1 : 0);
}

void TCadRecursos::btnCancelaClick()
{
    CancelaSemPerguntar(*this);
}

TBrwRecursos::TBrwRecursos(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwRecursos"), QStringLiteral("Consulta de Recursos"), ModuloBrowse(DMRecursos),
                   [](QWidget *d) { return std::make_unique<TCadRecursos>(d); })
{
    // The callback only stores the choice in the module; it shows in the list when AbreConsulta
    // next builds the query. The cast relies on the browse having been built over the resources
    // module.
    cbSomenteAtivos = CaixaSomenteAtivos(*this, [this](bool marcado) {
        static_cast<TDMRecursos &>(DM).SomenteAtivos = marcado;
    });
    PintaInativos(*this);
}

void TBrwRecursos::AbreConsulta()
{
    const bool ativos = static_cast<TDMRecursos &>(DM).SomenteAtivos;
    // SqlLista has no WHERE clause here, so the filter can bring its own. With it the query ends
    // in "FROM Recursos WHERE InStatus = 1", which also leaves out rows whose status is null;
    // without it the whole table is listed.
    AbreGrade(*DM.vw, DM.SqlLista + (ativos ? QStringLiteral(" WHERE InStatus = 1") : QString()), {DM.CampoChave});
}

void TBrwRecursos::Atualiza()
{
    TBrwCadastro::Atualiza();
    // The status has to stay in the query, so its column is hidden instead, again after each
    // refresh.
    OcultaColuna(*this, QStringLiteral("InStatus"));
}

// ---------------------------------------------------------------------------
// Cargo natures and species

TDMNaturezasCarga::TDMNaturezasCarga(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("NaturezasCarga"), QStringLiteral("CdNaturezaCarga"),
                  QStringLiteral("DsNaturezaCarga"),
                  QStringLiteral("SELECT CdNaturezaCarga, DsNaturezaCarga FROM NaturezasCarga"), true)
{
    DefineColunas({{"CdNaturezaCarga", "Código"}, {"DsNaturezaCarga", "Natureza de Carga"}});
    Obrigatorios = {{"DsNaturezaCarga", "Natureza de Carga"}};
    // Tabela and CampoChave already hold the names given to the base constructor, which has
    // finished before this body runs.
    ValoresIniciais = ChaveNaInclusao(Tabela, CampoChave);
}

TDMNaturezasCarga::~TDMNaturezasCarga() { Esquece(DMNaturezasCarga, this); }

TCadNaturezasCarga::TCadNaturezasCarga(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadNaturezasCarga"), QStringLiteral("Cadastro de Natureza de Carga"),
                 *DMNaturezasCarga)
{
    EscCancela = true;
    Campo("CdNaturezaCarga", "Código", {.SoLeitura = true, .Largura = 70});
    Campo("DsNaturezaCarga", "Natureza");
    Fecha();
}

TBrwNaturezasCarga::TBrwNaturezasCarga(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwNaturezasCarga"), QStringLiteral("Consulta de Naturezas de Carga (Produto)"),
                   ModuloBrowse(DMNaturezasCarga), [](QWidget *d) { return std::make_unique<TCadNaturezasCarga>(d); })
{
}

TDMEspeciesCarga::TDMEspeciesCarga(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("EspeciesCarga"), QStringLiteral("CdEspecieCarga"),
                  QStringLiteral("DsEspecieCarga"),
                  QStringLiteral("SELECT CdEspecieCarga, DsEspecieCarga FROM EspeciesCarga"), true)
{
    DefineColunas({{"CdEspecieCarga", "Código"}, {"DsEspecieCarga", "Espécie de Carga"}});
    Obrigatorios = {{"DsEspecieCarga", "Espécie de Carga"}};
    // As with the cargo natures, the next key is proposed from the table and key names held by the
    // base.
    ValoresIniciais = ChaveNaInclusao(Tabela, CampoChave);
}

TDMEspeciesCarga::~TDMEspeciesCarga() { Esquece(DMEspeciesCarga, this); }

TCadEspeciesCarga::TCadEspeciesCarga(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadEspeciesCarga"), QStringLiteral("Cadastro de Espécie de Carga"),
                 *DMEspeciesCarga)
{
    EscCancela = true;
    Campo("CdEspecieCarga", "Código", {.SoLeitura = true, .Largura = 70});
    Campo("DsEspecieCarga", "Espécie");
    Fecha();
}

TBrwEspeciesCarga::TBrwEspeciesCarga(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwEspeciesCarga"), QStringLiteral("Consulta de Espécies de Carga (Embalagem)"),
                   ModuloBrowse(DMEspeciesCarga), [](QWidget *d) { return std::make_unique<TCadEspeciesCarga>(d); })
{
}

// ---------------------------------------------------------------------------
// Holidays

TDMFeriados::TDMFeriados(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Feriados"), QStringLiteral("CdFeriado"),
                  QStringLiteral("DtFeriado"),
                  QStringLiteral("SELECT F.CdFeriado, F.DtFeriado, F.DsFeriado, C.DsCidade, F.CdCidade FROM Feriados F"
                                 " LEFT JOIN Cidades C ON C.CdCidade = F.CdCidade"),
                  true)
{
    // The list query uses a LEFT JOIN, so a holiday without a city still appears, with the city
    // name blank.
    DefineColunas({{"CdFeriado", "Código"}, {"DtFeriado", "Data", "dd/mm/yyyy"}, {"DsFeriado", "Descrição do Feriado"},
                   {"DsCidade", "Cidade"}});
    vw->OcultaCampos({QStringLiteral("CdCidade")});
    Obrigatorios = {{"DsFeriado", "Feriado"}};
    // The list gets the city name from its join, whereas the edited row has to work it out. That
    // is why the name is added to Tab as a calculated field, filled just below.
    Tab->AddCampoCalculado(QStringLiteral("DsCidade"), TTipoCampo::Texto);
    Tab->OnCalcFields = [](TDataSet &ds) {
        const TField &c = ds.FieldByName(QStringLiteral("CdCidade"));
        // A holiday with no city code, or a time when the parameters module does not exist, gives
        // an empty name rather than a lookup.
        ds.FieldByName(QStringLiteral("DsCidade"))
            .SetValue(c.IsNull() || !DMParametros ? QString() : DMParametros->DescricaoCidade(c.AsInteger()));
    };
}

TDMFeriados::~TDMFeriados() { Esquece(DMFeriados, this); }

TCadFeriados::TCadFeriados(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadFeriados"), QStringLiteral("Cadastro de Feriado"), *DMFeriados)
{
    EscCancela = true;
    // The date needs its own control, so it is created, bound to the row and its field, and placed
    // by hand instead of through Campo.
    auto *data = new TDBDate(this);
    data->setObjectName(QStringLiteral("DtFeriado"));
    data->SetDataSource(Dados);
    data->SetDataField(QStringLiteral("DtFeriado"));
    Linha(QStringLiteral("Data"), data);
    // The typed code is checked by the first function, which also refuses it when the parameters
    // module is absent. The button picks from the city browse, and the name beside it is the
    // calculated DsCidade.
    CampoCodigo("CdCidade", "Cidade", [](int cd) { return DMParametros && DMParametros->ExisteCidade(cd); },
                EscolheCom<TBrwCidades>(this), QStringLiteral("sbCidades"), QStringLiteral("Consulta Cidades"),
                QStringLiteral("DsCidade"));
    Campo("DsFeriado", "Descrição");
    Fecha();
}

TBrwFeriados::TBrwFeriados(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwFeriados"), QStringLiteral("Consulta de Feriados"), ModuloBrowse(DMFeriados),
                   [](QWidget *d) { return std::make_unique<TCadFeriados>(d); })
{
}
