/*
 * Keeps one installation's configuration row open for editing, with the text behind its default
 * codes beside it. The constructor builds the lookup queries and calculated fields, hooks the
 * handlers and only then opens the table, since opening already needs them. From there the table
 * drives the code: recalculating a row runs the lookups listed in one constant table, posting
 * first normalises codes and protects passwords, and a finished post calls the session cache's
 * hook. Rows of that constant table may share a query, so each use closes it and sets its
 * parameter again. The newest module is reachable through a global pointer, handed back on
 * destruction.
 */
#include "session/UDamConfiguracoes.h"

#include "session/UCriptografia.h"
#include "session/UResumoSenha.h"
#include "session/ULoginSQL.h"
#include "URotinasBanco.h"
#include "data/Erros.h"

#include <QSet>
#include <array>

TDMConfiguracoes *DMConfiguracoes = nullptr;

namespace {

// The row's fields are fixed: a database whose Config lacks one of them has
// not been upgraded, and opening it must fail rather than read blanks.
class TTabelaConfiguracoes : public TTabela {
public:
    using TTabela::TTabela;

protected:
    // Runs the normal load, then refuses the result if a required column is absent from the table.
    // Names are compared in lower case, so a database that reports CDCIDADE still satisfies
    // CdCidade.
    void Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) override
    {
        TTabela::Busca(nomes, tipos, linhas);
        QSet<QString> presentes;
        for (const QString &n : nomes)
            presentes.insert(n.toLower());
        // A column the login may not read (a stored password) is there all the same.
        const QSet<QString> existentes = ColunasDaTabela(TableName, Conexao);
        // A column counts as missing only when it is in neither the loaded names nor the table's
        // own column list. If the login may not read DsSenhaSmtp, it is absent from the first but
        // found in the second, so opening succeeds without that field. The first missing name in
        // list order is the one reported.
        for (const QString &c : TDMConfiguracoes::CamposPersistentes())
            if (!presentes.contains(c.toLower()) && !existentes.contains(c.toLower()))
                throw EErro(QStringLiteral("TabConfiguracoes: campo '%1' não encontrado.").arg(c));
    }
};

// One description copied from a lookup's result into a calculated field. A null campo marks an
// unused slot, which each loop over the descriptions must skip.
struct TDescricao {
    const char *campo = nullptr;  // calculated field
    // Longest text kept, in characters; with 50, a 60-character name loses its last 10.
    int largura = 0;
    const char *coluna = nullptr;  // column of the lookup
};

// Ties a code column of the row to the query that describes it. The query is a pointer to member,
// so this constant table needs no module instance and several entries can name the same query, as
// both city codes do with qCidade.
struct TBusca {
    const char *chave;  // column of Config
    TQuery *TDMConfiguracoes::*consulta;
    const char *parametro;
    // Chooses how the key is read and when it counts as absent: a text key is skipped when empty,
    // an integer key only when null, so code 0 is still looked up.
    bool chaveTexto;
    // Entries giving fewer than four descriptions leave the rest with a null campo; CdMoedaPadrao
    // fills one slot and leaves three.
    std::array<TDescricao, 4> descricoes;
};

// In the order the descriptions are calculated.
const TBusca Buscas[] = {
    {"CdCidade", &TDMConfiguracoes::qCidade, "CdCidade", false,
     {{{"DsCidade", 50, "DsCidade"}, {"DsDDD", 5, "DsDDD"}, {"CdEstado", 2, "CdEstado"},
       {"CdCidadeNacional", 10, "CdCidadeNacional"}}}},
    {"CdCidadeContabilista", &TDMConfiguracoes::qCidade, "CdCidade", false,
     {{{"DsCidadeContabilista", 50, "DsCidade"}, {"CdEstadoContabilista", 5, "CdEstado"}}}},
    {"CdMoedaPadrao", &TDMConfiguracoes::qMoeda, "CdMoeda", false, {{{"DsMoedaPadrao", 50, "DsSigla"}}}},
    {"CdRepresentantePadrao", &TDMConfiguracoes::qRepresentante, "CdRepresentante", false,
     {{{"DsRepresentantePadrao", 50, "DsFantasia"}}}},
    {"CdFilialPadrao", &TDMConfiguracoes::qFilial, "CdFilial", true, {{{"DsFilialPadrao", 50, "DsFilial"}}}},
    {"CdModeloPadrao", &TDMConfiguracoes::qModeProp, "CdModelo", false, {{{"DsModeloPadrao", 50, "DsModelo"}}}},
    {"CdFornecedorPadrao", &TDMConfiguracoes::qFornecedor, "CdFornecedor", false,
     {{{"DsFornecedorPadrao", 50, "DsFantasia"}}}},
    {"CdNaturezaPadraoDentro", &TDMConfiguracoes::qNaturezas, "CdNaturezaFiscal", true,
     {{{"DsNaturezaPadraoDentro", 50, "DsNaturezaFiscal"}}}},
    {"CdNaturezaPadraoFora", &TDMConfiguracoes::qNaturezas, "CdNaturezaFiscal", true,
     {{{"DsNaturezaPadraoFora", 50, "DsNaturezaFiscal"}}}},
    {"CdNaturezaSTFora", &TDMConfiguracoes::qNaturezas, "CdNaturezaFiscal", true,
     {{{"DsNaturezaSTFora", 50, "DsNaturezaFiscal"}}}},
    {"CdNaturezaSTDentro", &TDMConfiguracoes::qNaturezas, "CdNaturezaFiscal", true,
     {{{"DsNaturezaSTDentro", 50, "DsNaturezaFiscal"}}}},
    {"CdRecursoPadrao", &TDMConfiguracoes::qRecurso, "CdRecurso", false, {{{"DsRecursoPadrao", 50, "DsRecurso"}}}},
    {"CdNaturezaCargaPadrao", &TDMConfiguracoes::qNaturezaCarga, "CdNaturezaCarga", false,
     {{{"DsNaturezaCargaPadrao", 50, "DsNaturezaCarga"}}}},
    {"CdEspecieCargaPadrao", &TDMConfiguracoes::qEspecieCarga, "CdEspecieCarga", false,
     {{{"DsEspecieCargaPadrao", 50, "DsEspecieCarga"}}}},
    {"CdTransportadoraPadrao", &TDMConfiguracoes::qTransportadora, "CdTransportadora", false,
     {{{"DsTransportadoraPadrao", 50, "DsTransportadora"}}}},
    {"CdAlmoxarifadoPadrao", &TDMConfiguracoes::qAlmoxarifado, "CdAlmoxarifado", false,
     {{{"DsAlmoxarifadoPadrao", 50, "DsAlmoxarifado"}}}},
    {"CdClasseCompra", &TDMConfiguracoes::qClasse, "CdClasse", true, {{{"DsClasseCompra", 50, "DsClasse"}}}},
    {"CdClasseEntrada", &TDMConfiguracoes::qClasse, "CdClasse", true, {{{"DsClasseEntrada", 50, "DsClasse"}}}},
    {"CdClasseVendaProduto", &TDMConfiguracoes::qClasse, "CdClasse", true,
     {{{"DsClasseVendaProduto", 50, "DsClasse"}}}},
    {"CdClasseVendaServico", &TDMConfiguracoes::qClasse, "CdClasse", true,
     {{{"DsClasseVendaServico", 50, "DsClasse"}}}},
    {"CdClasseComissoes", &TDMConfiguracoes::qClasse, "CdClasse", true, {{{"DsClasseComissoes", 50, "DsClasse"}}}},
    {"CdMotivoBloqueio", &TDMConfiguracoes::qMotivo, "CdMotivoBloqueio", false,
     {{{"DsMotivoBloqueio", 50, "DsMotivoBloqueio"}}}},
};

// Passwords the program sends on (mail, FTP): encrypted. The report
// countersign only gates: kept as a one-way digest.
const char *const SenhasProtegidas[] = {"DsSenhaSmtp", "DsSenhaFtp"};
const char *const SenhasResumidas[] = {"DsSenhaRelatorios"};
// Text codes that are stored as null when they hold nothing but blanks.
const char *const CodigosSemBrancos[] = {"CdFilialPadrao", "CdNaturezaPadraoDentro", "CdNaturezaPadraoFora"};
const char *const Ceps[] = {"CdCep", "CdCepContabilista"};
// Shown with four decimals; the fields in the next list get two.
const char *const Percentuais[] = {"PcCustosFixos", "PcTransporte", "PcImpostos", "PcComissoes", "PcMargem"};
const char *const Valores[] = {"VlMargemNF",           "VlCustoMaoObraHora", "PcAliquotaIcmsPadrao",
                               "VlMargemConhecimento", "VlMargemBoleto",     "PcJurosMes"};

// The query is returned closed, with no parameter set. The parameter name inside sql has to match
// the parametro of the Buscas entries that use it.
TQuery *NovaBusca(QObject *dono, const char *nome, const char *sql)
{
    auto *q = new TQuery(dono);
    q->setObjectName(QLatin1String(nome));
    q->SQL = QLatin1String(sql);
    return q;
}

} // namespace

// The list is built on the first call and shared afterwards. It is split at single spaces, so each
// literal but the last must end in one: without it, DsSite and DsLogotipoSistema would join into
// one unknown name and the table would not open. A doubled space would likewise yield an empty
// name that no table has.
const QStringList &TDMConfiguracoes::CamposPersistentes()
{
    static const QStringList campos = QStringLiteral(
        "CdConfiguracao CdCidade DsNome DsEndereco DsComplemento CdCep DsTelefone DsFax DsCelular DsEmail DsSite "
        "DsLogotipoSistema DsLogotipoRelatorio DsLetraSistema InTipoPessoa InParcelasDtEntrega CdCnpj CdCpf CdIe "
        "CdIm InTotalProposta InTotalPedido DsSmtp NrPortaSmtp DsUsuarioSmtp DsSenhaSmtp DsBancoDados "
        "InValidaCpfCnpj NrDiasProposta InSaldoSaidas InFantasiaRazaoSocial CdMoedaPadrao CdRepresentantePadrao "
        "InSplitPropostas InUtilizaPropostas InUtilizaParcelas QtCasasPedido QtCasasPedidoQtde InComissaoIpi "
        "InDescontoItem InComissaoItem InBonificacaoItem InSenhaRelatorios DsSenhaRelatorios InIpiItem "
        "InGradeProdutos InConfirmacaoEmail InCondicaoPagto InFormatoPedido InFormatoEnvio CdFilialPadrao "
        "DsPastaImagens PcCustosFixos PcTransporte PcImpostos PcComissoes PcMargem DtUltimoBackup DsPastaBackup "
        "DsSigla InControleSaidas VlMargemNF InLppNF InCppNF QtLinhasNF QtColunasNF QtLinhasTopoNF "
        "InControleEntrega CdModeloPadrao QtDiasClienteFabrica InUtilizaNotaFiscal InUtilizaFinanceiro "
        "InUtilizaCodigoAuxiliar CdFornecedorPadrao InUtilizaColecao NrCore InImprimirTotalIPI "
        "CdNaturezaPadraoDentro CdNaturezaPadraoFora VlCustoMaoObraHora DsCabecalhoOrcamento DsRodapeOrcamento "
        "QtProdutosNF InModeloNF InAtualizaPrecoEntrada InUtilizaOrcamentos InUtilizaPedidos InUtilizaCompras "
        "InUtilizaInsumos InUtilizaVeiculos CdRecursoPadrao CdTransportadoraPadrao CdNaturezaCargaPadrao "
        "CdEspecieCargaPadrao PcAliquotaIcmsPadrao QtLinhasConhecimento QtColunasConhecimento "
        "VlMargemConhecimento InCppConhecimento InLppConhecimento QtLinhasBoleto QtColunasBoleto VlMargemBoleto "
        "InCppBoleto InLppBoleto PcJurosMes DsInstrucoesBoleto InIcmsConhecimento CdAlmoxarifadoPadrao "
        "InUtilizaConferencia InModuloBordados InModuloObras InAutorizacaoPagto DsCabecalhoPedido DsRodapePedido "
        "CdClasseCompra CdClasseEntrada CdClasseVendaProduto CdClasseVendaServico InRemessaBancaria "
        "InUtilizaProdutos InUtilizaComposicaoInsumos QtLinhasDuplicata QtColunasDuplicata VlMargemDuplicata "
        "InCppDuplicata InLppDuplicata InUtilizaProducao InControlaRH InNumeracaoPropPed DsVersaoBase "
        "QtDiasBackup DsEmailBackup InUtilizaServicos DsServidorFtp DsPastaFtp DsUsuarioFtp DsSenhaFtp "
        "CdClasseComissoes InOrdemProdutosPedido InLayoutNfe DsPastaNfe DsVersaoNfe InCartelaCores "
        "InExibirAlertas CdNaturezaSTDentro CdNaturezaSTFora InInativarClientes CdMotivoBloqueio DsPastaPdf "
        "DsPastaDocumentos InProdutoTelaPedidos InLogoffSair InUtilizaSped DsPastaSped DsNomeContabilista "
        "NrCpfContabilista NrCrcContabilista CdCepContabilista DsEnderecoContabilista DsComplementoContabilista "
        "NrTelefoneContabilista CdCidadeContabilista InWTS InControleStatusPedido InComponenteEmail")
        .split(QLatin1Char(' '));
    return campos;
}

// m_anterior takes the old global value in the initialiser list, before the body overwrites it;
// reversed, the module would remember itself.
TDMConfiguracoes::TDMConfiguracoes(QObject *dono) : QObject(dono), m_anterior(DMConfiguracoes)
{
    setObjectName(QStringLiteral("DMConfiguracoes"));
    DMConfiguracoes = this;

    // This derived table, not a plain TTabela, is what makes opening check the required columns.
    TabConfiguracoes = new TTabelaConfiguracoes(this);
    TabConfiguracoes->setObjectName(QStringLiteral("TabConfiguracoes"));
    TabConfiguracoes->TableName = QStringLiteral("Config");
    TabConfiguracoes->IndexFieldNames = QStringLiteral("CdConfiguracao");

    qCidade = NovaBusca(this, "qCidade",
                        "SELECT DsCidade, DsDDD, CdEstado, CdCidadeNacional FROM Cidades WHERE CdCidade = :CdCidade");
    qMoeda = NovaBusca(this, "qMoeda", "SELECT DsSigla FROM Moedas WHERE CdMoeda = :CdMoeda");
    qRepresentante = NovaBusca(this, "qRepresentante",
                               "SELECT DsFantasia, DsRepresentante FROM Represen WHERE CdRepresentante = :CdRepresentante");
    // Case and trailing blanks are ignored on both sides, so a typed "ab" finds a code stored as
    // "AB  ". The fiscal nature query does the same.
    qFilial = NovaBusca(this, "qFilial", "SELECT DsFilial, InTipo FROM Filiais WHERE UPPER(RTRIM(CdFilial)) = UPPER(RTRIM(:CdFilial))");
    qModeProp = NovaBusca(this, "qModeProp", "SELECT DsModelo FROM ModeProp WHERE CdModelo = :CdModelo");
    qFornecedor = NovaBusca(this, "qFornecedor",
                            "SELECT DsFantasia, DsFornecedor FROM Fornecedores WHERE CdFornecedor = :CdFornecedor");
    qNaturezas = NovaBusca(this, "qNaturezas",
                           "SELECT DsNaturezaFiscal FROM NaturezasFiscais"
                           " WHERE UPPER(RTRIM(CdNaturezaFiscal)) = UPPER(RTRIM(:CdNaturezaFiscal))");
    qRecurso = NovaBusca(this, "qRecurso", "SELECT DsRecurso FROM Recursos WHERE CdRecurso = :CdRecurso");
    qNaturezaCarga = NovaBusca(this, "qNaturezaCarga",
                               "SELECT DsNaturezaCarga FROM NaturezasCarga WHERE CdNaturezaCarga = :CdNaturezaCarga");
    qEspecieCarga = NovaBusca(this, "qEspecieCarga",
                              "SELECT DsEspecieCarga FROM EspeciesCarga WHERE CdEspecieCarga = :CdEspecieCarga");
    qTransportadora = NovaBusca(this, "qTransportadora",
                                "SELECT DsTransportadora FROM Transpor WHERE CdTransportadora = :CdTransportadora");
    qAlmoxarifado = NovaBusca(this, "qAlmoxarifado",
                              "SELECT DsAlmoxarifado FROM Almoxarifados WHERE CdAlmoxarifado = :CdAlmoxarifado");
    qClasse = NovaBusca(this, "qClasse", "SELECT DsClasse FROM Classes WHERE CdClasse = :CdClasse");
    qMotivo = NovaBusca(this, "qMotivo",
                        "SELECT CdMotivoBloqueio, DsMotivoBloqueio FROM MotivosBloqueio "
                        "WHERE CdMotivoBloqueio = :CdMotivoBloqueio");

    // The calculated fields must be declared before the table opens, because CalculaDescricoes
    // fetches them by name with FieldByName.
    for (const TBusca &b : Buscas)
        for (const TDescricao &d : b.descricoes)
            if (d.campo)
                TabConfiguracoes->AddCampoCalculado(QLatin1String(d.campo), TTipoCampo::Texto);

    TabConfiguracoes->OnCalcFields = [this](TDataSet &ds) { CalculaDescricoes(ds); };
    TabConfiguracoes->BeforePost = [this](TDataSet &ds) { AntesDeGravar(ds); };
    TabConfiguracoes->AfterPost = [this](TDataSet &ds) { DepoisDeGravar(ds); };
    // A changed field, a move to another record and a reload all raise the same flag, so it can be
    // set without the user having typed anything.
    connect(TabConfiguracoes, &TDataSet::CampoMudou, this, &TDMConfiguracoes::MarcaAlterado);
    connect(TabConfiguracoes, &TDataSet::RegistroMudou, this, &TDMConfiguracoes::MarcaAlterado);
    connect(TabConfiguracoes, &TDataSet::DadosMudaram, this, &TDMConfiguracoes::MarcaAlterado);

    // Display formats belong to fields, which are fetched here only once opening has succeeded;
    // after a failure the module still exists, with its table closed.
    if (AbreQuery(*TabConfiguracoes)) {
        for (const char *c : Percentuais)
            TabConfiguracoes->FieldByName(QLatin1String(c)).DisplayFormat = QStringLiteral("#,##0.0000");
        for (const char *c : Valores)
            TabConfiguracoes->FieldByName(QLatin1String(c)).DisplayFormat = QStringLiteral("#,##0.00");
    }
    // Clears whatever the signals raised while the table was being opened, so a new module starts
    // as unchanged.
    InAlterado = false;
}

// The datasets are closed while this object is still whole, because their handlers and signals
// call back into it.
TDMConfiguracoes::~TDMConfiguracoes()
{
    FechaDataSets(this);
    // Only the current module gives the global back. If A is created, then B, destroying A first
    // leaves B in place, and B's QPointer to A turns null, so destroying B later yields null and
    // not a dangling pointer.
    if (DMConfiguracoes == this)
        DMConfiguracoes = m_anterior.data();
}

// Fills the descriptions of one record with one query run per code that is set. An absent code, or
// one with no matching row, writes nothing to its description fields.
void TDMConfiguracoes::CalculaDescricoes(TDataSet &ds)
{
    for (const TBusca &b : Buscas) {
        const TField &chave = ds.FieldByName(QLatin1String(b.chave));
        QVariant valor;
        if (b.chaveTexto) {
            if (chave.AsString().isEmpty())
                continue;
            valor = chave.AsString();
        } else {
            if (chave.IsNull())
                continue;
            valor = chave.AsInteger();
        }
        // The query may still be open from an earlier entry or from a window using it, so it is
        // closed before its parameter changes. CdCidade and CdCidadeContabilista pass through the
        // same qCidade in turn, which is why results are copied out before the next entry.
        TQuery &q = *(this->*b.consulta);
        q.Close();
        q.SetParam(QLatin1String(b.parametro), valor);
        q.Open();
        if (!q.IsEmpty()) {
            for (const TDescricao &d : b.descricoes)
                if (d.campo)
                    ds.FieldByName(QLatin1String(d.campo))
                        .SetValue(q.FieldByName(QLatin1String(d.coluna)).AsString().left(d.largura));
        }
        q.Close();
    }
}

// Brings the record to its stored form just before it is written. The key has to be settled before
// the passwords are handled. An EErro from the password routines, for instance over an unreadable
// key file, is not caught here and goes on to whoever posted.
void TDMConfiguracoes::AntesDeGravar(TDataSet &ds)
{
    // A code of three spaces becomes null, which the lookups then skip as absent; a field already
    // null is left untouched.
    for (const char *c : CodigosSemBrancos) {
        TField &f = ds.FieldByName(QLatin1String(c));
        if (!f.IsNull() && f.AsString().trimmed().isEmpty())
            f.Clear();
    }
    // The postal codes are kept as digits only, whatever the control sent.
    for (const char *c : Ceps) {
        // Only the hyphen is taken out: 12345-678 becomes 12345678, and a value without one is not
        // set again.
        TField &f = ds.FieldByName(QLatin1String(c));
        if (f.AsString().contains(QLatin1Char('-')))
            f.SetValue(f.AsString().remove(QLatin1Char('-')));
    }
    // A row appended to an empty table gets the next key (1 on a fresh one);
    // first, because the passwords are bound to it.
    TField &chave = ds.FieldByName(QStringLiteral("CdConfiguracao"));
    // An edited row keeps its key, and so does an inserted row that already has one. Changing the
    // key of a saved row would leave its protected passwords unable to open, since they are
    // authenticated with it.
    if (ds.State() == TEstadoDataSet::dsInsert && chave.IsNull())
        chave.SetValue(ProximoCodigo(QStringLiteral("Config"), QStringLiteral("CdConfiguracao")));
    // A password typed in clear (or kept in clear from before protection
    // existed) never reaches the table; one of the older unbound form is
    // bound to its place now.
    // A login that may not read a password column has no field for it,
    // and writes it not.
    for (const char *c : SenhasProtegidas) {
        TField *campo = ds.FindField(QLatin1String(c));
        if (!campo)
            continue;
        TField &f = *campo;
        const QString valor = f.AsString();
        // Whoever opens the value must name the same place: for the row with key 1, Config,
        // DsSenhaSmtp and "1".
        const TLocalSenha local{QStringLiteral("Config"), QLatin1String(c), chave.AsString()};
        // The old form is tested first because SenhaProtegida recognises only the current one: an
        // old value would otherwise pass for clear text and be encrypted as if it were the
        // password itself. Empty values and values in the current form stay as they are, so a save
        // that leaves them alone does not encrypt them again.
        if (SenhaFormaAntiga(valor))
            f.SetValue(ReprotegeSenha(valor, local));
        else if (!valor.isEmpty() && !SenhaProtegida(valor))
            f.SetValue(ProtegeSenha(valor, local));
    }
    for (const char *c : SenhasResumidas) {
        TField *campo = ds.FindField(QLatin1String(c));
        if (!campo)
            continue;
        TField &f = *campo;
        QString valor = f.AsString();
        // A value kept encrypted from before becomes a digest too.
        const TLocalSenha local{QStringLiteral("Config"), QLatin1String(c), chave.AsString()};
        // AbreSenha refuses the old form, so the value is first protected for its place and then
        // opened from that. Both results stay in local variables; the field receives only the
        // digest below.
        if (SenhaFormaAntiga(valor))
            valor = AbreSenha(ReprotegeSenha(valor, local), local);
        else if (SenhaProtegida(valor))
            valor = AbreSenha(valor, local);
        // By now valor is empty, clear text or already a digest. Skipping digests matters because
        // each save passes here: a digest of a digest would no longer match the password.
        if (!valor.isEmpty() && !EhResumoSenha(valor))
            f.SetValue(ResumoSenha(valor));
    }
}

// Runs once the row has been written, so a reload started by the hook can read the new values.
// With no hook installed, nothing happens.
void TDMConfiguracoes::DepoisDeGravar(TDataSet &)
{
    if (CacheSessao().AposGravarConfiguracao)
        CacheSessao().AposGravarConfiguracao();
}
