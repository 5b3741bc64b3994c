/*
 * Holds the data and rules of the parties kept in Fornecedores: the browse list, the record being
 * edited, its detail lists and two direct commands. CdFornecedorAtual picks the record;
 * AbreRegistro loads it, and AbreDetalhes takes its key from the loaded row, so it has to run
 * second. Handlers attached in the constructor fill defaults, tidy values, look up descriptions
 * through DMParametros and, after a post, put the stored key back into CdFornecedorAtual.
 */
#include "UDamFornecedores.h"

#include "UModeloDataSet.h"
#include "URotinas.h"
#include "URotinasBanco.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"

TDMFornecedores *DMFornecedores = nullptr;

// Doubles as the list of permitted sort columns: ParametrosLista compares the requested order with
// these names, so a new column can be sorted on only once it is named here.
const QStringList TDMFornecedores::ColunasLista = {
    QStringLiteral("CdFornecedor"), QStringLiteral("DsFantasia"), QStringLiteral("DsFornecedor"),
    QStringLiteral("InTipoPessoa"), QStringLiteral("CdCnpjCpf"), QStringLiteral("CdCnpj"),
    QStringLiteral("CdIe"), QStringLiteral("CdCpf"), QStringLiteral("CdCidade"), QStringLiteral("DsCidade"),
    QStringLiteral("DsDDD"), QStringLiteral("DsTelefone"), QStringLiteral("DsFax"), QStringLiteral("DsCelular"),
    QStringLiteral("DsEmail"), QStringLiteral("InStatus"), QStringLiteral("InTipo"), QStringLiteral("DsCategoria")};

namespace {
const char *const HorasFimDeSemana[] = {"DtHorarioInicialSab", "DtHorarioInicialIntervaloSab",
                                        "DtHorarioFinalIntervaloSab", "DtHorarioFinalSab",
                                        "DtHorarioInicialDom", "DtHorarioInicialIntervaloDom",
                                        "DtHorarioFinalIntervaloDom", "DtHorarioFinalDom"};

// Gives the query its text and owner but leaves it closed; parameters are set later, just before
// it runs.
TQuery *Consulta(QObject *dono, const QString &sql)
{
    auto *q = new TQuery(dono);
    q->SQL = sql;
    return q;
}

QString Sigla()
{
    return DMParametros ? DMParametros->DsSigla : QString();
}

void PreencheCalculados(TDataSet &ds)
{
    const auto f = [&ds](const char *nome) -> TField & { return ds.FieldByName(QString::fromLatin1(nome)); };
    const auto texto = [&](const char *nome, const QString &valor) { f(nome).SetValue(valor); };
    // Document as the grid shows it.
    const int pessoa = f("InTipoPessoa").IsNull() ? -1 : f("InTipoPessoa").AsInteger();
    // Kind 0 takes the 11-digit CPF mask and kind 1 the 14-digit CNPJ mask. A null kind was turned
    // into -1 above, so it gives an empty text and is not mistaken for kind 0.
    texto("CdCpfCnpj", pessoa == 0   ? FormataMascara(QStringLiteral("###.###.###-##"), f("CdCpf").AsString())
                       : pessoa == 1 ? FormataMascara(QStringLiteral("##.###.###/####-##"), f("CdCnpj").AsString())
                                     : QString());
    QString ddd, uf, nacional, pais, cidade;
    int regiao = 0;
    // The steps below write a description only when its code is filled, so the texts are cleared
    // first. Otherwise a removed category could leave its former name beside an empty code.
    for (const char *n : {"DsCidade", "CdEstado", "DsDDD", "DsCidadeEntrega", "CdEstadoEntrega", "DsCategoria",
                          "DsBanco", "DsCargoSalario", "DsOcupacao", "DsFilial", "DsCondicao", "DsClienteEntrega"})
        f(n).Clear();
    if (!DMParametros)
        return;
    if (!f("CdCidade").IsNull()) {
        DMParametros->DadosCidade(f("CdCidade").AsInteger(), ddd, uf, nacional, pais, regiao, cidade);
        texto("DsCidade", cidade);
        texto("CdEstado", uf);
    }
    const QString ddi = f("CdCidade").IsNull() ? QString() : DMParametros->DdiCidade(f("CdCidade").AsInteger());
    // Built here because the delivery city's lookup below reuses the same variables and overwrites
    // ddd. A country prefix of 55 and an area code of 11 would read 55(11).
    texto("DsDDD", ddi + QStringLiteral("(") + ddd + QStringLiteral(")"));
    if (!f("CdCidadeEntrega").IsNull()) {
        DMParametros->DadosCidade(f("CdCidadeEntrega").AsInteger(), ddd, uf, nacional, pais, regiao, cidade);
        texto("DsCidadeEntrega", cidade);
        texto("CdEstadoEntrega", uf);
    }
    if (!f("CdCategoria").IsNull())
        texto("DsCategoria", DMParametros->DescricaoCategoria(f("CdCategoria").AsInteger()));
    if (!f("CdBanco").AsString().trimmed().isEmpty())
        texto("DsBanco", DMParametros->DescricaoBanco(f("CdBanco").AsString()));
    // One job code leads to two descriptions, its own and its occupation's. An occupation 1234
    // named Vendedor shows as "1234 - Vendedor"; a job without one leaves DsOcupacao null.
    if (!f("CdCargoSalario").IsNull()) {
        const int cargo = f("CdCargoSalario").AsInteger();
        texto("DsCargoSalario", DMParametros->DescricaoCargoSalario(cargo));
        const QString ocupacao = DMParametros->OcupacaoCargoSalario(cargo);
        if (!ocupacao.isEmpty())
            texto("DsOcupacao", ocupacao + QStringLiteral(" - ") + DMParametros->DescricaoOcupacao(ocupacao));
    }
    if (!f("CdFilial").AsString().isEmpty())
        texto("DsFilial", DMParametros->DescricaoFilial(f("CdFilial").AsString()));
    if (!f("CdCondicao").IsNull())
        texto("DsCondicao", DMParametros->DescricaoCondicao(f("CdCondicao").AsInteger(), Sigla()));
    if (!f("CdClienteEntrega").IsNull())
        texto("DsClienteEntrega", DMParametros->NomeCliente(f("CdClienteEntrega").AsInteger()));
}

// A link table's row takes the firm's key by itself.
void LigaAoFornecedor(TQuery *q, TQuery *registro)
{
    // The key is read when a row is inserted, not when the handler is attached, so it follows
    // whichever party is loaded. The party needs its key by then, and registro has to live as long
    // as q.
    q->OnNewRecord = [registro](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdFornecedor")).SetValue(registro->FieldByName(QStringLiteral("CdFornecedor")).Value());
    };
}
} // namespace

// Kind 0 has no case of its own: it shares the default with -1, the unfiltered browse, and with
// unknown numbers.
QString CaptionCadastroFornecedor(int InTipo)
{
    switch (InTipo) {
    case 1: return QStringLiteral("Cadastro de Transportadora");
    case 2: return QStringLiteral("Cadastro de Vendedor");
    case 3: return QStringLiteral("Cadastro de Profissional");
    case 4: return QStringLiteral("Cadastro de Funcionário");
    default: return QStringLiteral("Cadastro de Representada");
    }
}

QString CaptionConsultaFornecedores(int InTipo)
{
    switch (InTipo) {
    case 1: return QStringLiteral("Consulta de Transportadoras");
    case 2: return QStringLiteral("Consulta de Vendedores");
    case 3: return QStringLiteral("Consulta de Profissionais");
    case 4: return QStringLiteral("Consulta de Funcionários");
    default: return QStringLiteral("Consulta de Representadas");
    }
}

// The base class gets the table, its key and the list function, whose seven placeholders
// ParametrosLista fills by name. TabCidades and vwCidades read the same table: the first fetches
// one served city by party and city, the second lists them with name and state. qVerificaCnpjCpf
// finds other parties with the same document, leaving out the party itself.
TDMFornecedores::TDMFornecedores(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("Fornecedores"), QStringLiteral("CdFornecedor"),
                  QStringLiteral("DsFantasia"),
                  QStringLiteral("SELECT * FROM SPConsulta_Fornecedores(CAST(:CdCategoria AS INTEGER),"
                                 " CAST(:CdRevenda AS INTEGER), CAST(:InStatus AS SMALLINT), CAST(:InTipo AS SMALLINT),"
                                 " CAST(:InProdutos AS SMALLINT), CAST(:Busca AS VARCHAR), CAST(:OrderBy AS VARCHAR))"),
                  true),
      TabPessoasContato(Consulta(this, QStringLiteral(
                            "SELECT CdPessoa, DsPessoa, CdCliente, CdFornecedor, CdRepresentante, CdTransportadora,"
                            " DsTelefone, DsFax, DsCelular, NrRamal, DsEmail, DsDdd, DsCargo FROM Pessoas"
                            " WHERE CdFornecedor = :CdFornecedor ORDER BY DsPessoa"))),
      vwCidades(Consulta(this, QStringLiteral("SELECT F.CdFornecedor, F.CdCidade, C.DsCidade, C.CdEstado"
                                              " FROM FornecedoresCidades F INNER JOIN Cidades C ON F.CdCidade = C.CdCidade"
                                              " WHERE F.CdFornecedor = :CdFornecedor ORDER BY C.DsCidade"))),
      TabCidades(Consulta(this, QStringLiteral("SELECT * FROM FornecedoresCidades WHERE CdFornecedor = :CdFornecedor"
                                               " AND CdCidade = :CdCidade"))),
      TabUnidades(Consulta(this, QStringLiteral("SELECT * FROM FornecedorUnidade WHERE CdFornecedor = :CdFornecedor"
                                                " ORDER BY CdUnidade"))),
      TabCondicoes(Consulta(this, QStringLiteral("SELECT * FROM FornecedoresCondpag WHERE CdFornecedor = :CdFornecedor"
                                                 " ORDER BY CdCondicao"))),
      qVerificaCnpjCpf(Consulta(this, QStringLiteral("SELECT CdFornecedor, DsFornecedor, CdCnpj, CdCpf FROM Fornecedores"
                                                     " WHERE (CdCnpj = :CdCnpj OR CdCpf = :CdCpf)"
                                                     " AND CdFornecedor <> :CdFornecedor ORDER BY CdFornecedor"))),
      qCategorias(Consulta(this, QStringLiteral("SELECT C.CdCategoria, C.DsCategoria FROM Categori C"
                                                " WHERE EXISTS (SELECT * FROM Fornecedores"
                                                " WHERE CdCategoria = C.CdCategoria) ORDER BY C.DsCategoria"))),
      qInativarProdutos(Consulta(this, QStringLiteral("UPDATE Produtos SET InStatus = 0 WHERE CdFornecedor = :CdFornecedor")))
{
    DefineColunas({{"CdFornecedor", "Código"}, {"DsFantasia", "Fantasia"},
                   {"DsFornecedor", "Razão/Nome da Representada"}, {"CdCnpjCpf", "CNPJ/CPF"},
                   {"CdIe", "Inscr.Estadual / RG"}, {"DsCidade", "Cidade"}, {"DsDDD", "DDD"},
                   {"DsTelefone", "Telefone"}, {"DsFax", "Fax"}, {"DsCelular", "Celular"}, {"DsEmail", "E-mail"},
                   {"DsCategoria", "Categoria"}});
    Obrigatorios = {{"DsFantasia", "Fantasia"}, {"DsFornecedor", "Razão Social"}};
    // These fields are computed, not stored. PreencheCalculados writes to them by name, so a name
    // has to be present in both places.
    for (const char *n : {"DsCidade", "CdEstado", "DsDDD", "CdCpfCnpj", "DsCategoria", "DsBanco", "DsCondicao",
                          "DsClienteEntrega", "DsCidadeEntrega", "CdEstadoEntrega", "DsCargoSalario", "DsOcupacao",
                          "DsFilial"})
        Tab->AddCampoCalculado(QString::fromLatin1(n), TTipoCampo::Texto);
    Tab->OnCalcFields = PreencheCalculados;
    // Amounts and percentages show as the lists show them, also when reopened.
    Tab->AfterOpen = [](TDataSet &ds) {
        for (const auto &[campo, formato] : {std::pair{"VlVendaMinima", "#,##0.00"}, std::pair{"PcComissao", "#,##0.00"},
                                              std::pair{"PcComissao2", "#,##0.00"}, std::pair{"VlSaldoAnterior", "#,##0.00"},
                                              std::pair{"PcRedutorPreco", "#,##0.0000"}, std::pair{"QtPopulacaoPonto", "#,##0"}})
            if (TField *f = ds.FindField(QString::fromLatin1(campo)))
                f->DisplayFormat = QString::fromLatin1(formato);
    };
    MostraCalculados(Tab);
    MostraCalculados(TabUnidades);
    // InTipo is read when a row is created, so the kind selected at that time counts, not the one
    // at construction.
    ValoresIniciais = [this](TDataSet &ds) {
        const auto v = [&ds](const char *nome, const QVariant &valor) {
            ds.FieldByName(QString::fromLatin1(nome)).SetValue(valor);
        };
        // -1 is only a filter for all kinds, so a row added from an unfiltered browse becomes kind
        // 0.
        v("InTipo", InTipo >= 0 ? InTipo : 0);
        v("InTipoPessoa", 1);
        v("InStatus", 1);
        v("DtInclusao", AgoraSemSegundos());
        v("InFrete", 2);
        v("InFormatoPedido", 0);
        v("InCodigoCliente", 0);
        v("InCodigoVendedor", 0);
        v("InExibeVendedor", 1);
        v("InExibeComissao", 0);
        v("InDuplicidadePedido", 0);
        v("InAgrupaItensNota", 0);
        v("InDescricaoComplementar", 0);
        v("DiaPagamentoComissao", 15);
        v("MesPagamentoComissao", 1);
        v("InPagtoComissao", 0);
        v("InControlaSaldo", 0);
        if (Login && Login->CdRevenda > 0)
            v("CdRevenda", Login->CdRevenda);
    };
    RegrasAntesGravar = [](TDataSet &ds) {
        TField &ie = ds.FieldByName(QStringLiteral("CdIe"));
        if (ie.AsString().trimmed().isEmpty())
            ie.SetValue(QStringLiteral("ISENTA"));
        TField &banco = ds.FieldByName(QStringLiteral("CdBanco"));
        if (banco.AsString().trimmed().isEmpty())
            banco.Clear();
        TField &dia = ds.FieldByName(QStringLiteral("DiaPagamentoComissao"));
        // 45 becomes 31; null and values up to 31 pass unchanged.
        if (!dia.IsNull() && dia.AsInteger() > 31)
            dia.SetValue(31);
        for (const char *n : HorasFimDeSemana) {
            TField &h = ds.FieldByName(QString::fromLatin1(n));
            // An hour of zero is taken as no time given. Only the hour is tested, so 00:30 is
            // emptied just like 00:00.
            if (!h.IsNull() && h.AsDateTime().time().hour() == 0)
                h.Clear();
        }
    };
    // Copying the stored key back lets the next AbreRegistro reopen the same row, also after an
    // insert. CdFornecedorAtual and ChaveAtual are kept equal here and there.
    Tab->AfterPost = [this](TDataSet &ds) {
        CdFornecedorAtual = ds.FieldByName(QStringLiteral("CdFornecedor")).AsInteger();
        ChaveAtual = CdFornecedorAtual;
    };

    // The three link tables get the party's key on insert and a two-part key to find a row again.
    // vwCidades, a joined list, gets no update settings.
    for (TQuery *q : {TabCidades, TabUnidades, TabCondicoes}) {
        LigaAoFornecedor(q, Tab);
        // CdFornecedor alone would match all of a party's rows, so the second part tells them
        // apart: city, unit or payment term.
        q->KeyFields = {QStringLiteral("CdFornecedor"), q == TabCidades   ? QStringLiteral("CdCidade")
                                                        : q == TabUnidades ? QStringLiteral("CdUnidade")
                                                                           : QStringLiteral("CdCondicao")};
    }
    TabCidades->UpdateTable = QStringLiteral("FornecedoresCidades");
    TabUnidades->UpdateTable = QStringLiteral("FornecedorUnidade");
    TabCondicoes->UpdateTable = QStringLiteral("FornecedoresCondpag");
    TabCidades->AddCampoCalculado(QStringLiteral("DsCidade"), TTipoCampo::Texto);
    // The name is recalculated from the stored code. A null code or a missing DMParametros gives
    // an empty text, as in the two handlers below.
    TabCidades->OnCalcFields = [](TDataSet &ds) {
        const TField &c = ds.FieldByName(QStringLiteral("CdCidade"));
        ds.FieldByName(QStringLiteral("DsCidade"))
            .SetValue(c.IsNull() || !DMParametros ? QString() : DMParametros->DescricaoCidade(c.AsInteger()));
    };
    TabUnidades->AddCampoCalculado(QStringLiteral("DsUnidade"), TTipoCampo::Texto);
    TabUnidades->OnCalcFields = [](TDataSet &ds) {
        const TField &c = ds.FieldByName(QStringLiteral("CdUnidade"));
        ds.FieldByName(QStringLiteral("DsUnidade"))
            .SetValue(c.IsNull() || !DMParametros ? QString() : DMParametros->DescricaoUnidade(c.AsInteger()));
    };
    TabCondicoes->AddCampoCalculado(QStringLiteral("DsCondicao"), TTipoCampo::Texto);
    TabCondicoes->OnCalcFields = [](TDataSet &ds) {
        const TField &c = ds.FieldByName(QStringLiteral("CdCondicao"));
        ds.FieldByName(QStringLiteral("DsCondicao"))
            .SetValue(c.IsNull() || !DMParametros ? QString() : DMParametros->DescricaoCondicao(c.AsInteger(), Sigla()));
    };
}

TDMFornecedores::~TDMFornecedores()
{
    // Another instance may have taken over the global pointer, so it is cleared only if it still
    // points here.
    if (DMFornecedores == this)
        DMFornecedores = nullptr;
}

// The category and party kind come from the module's own state, the other filters from the caller.
// The search text is cut to 100 characters.
TParametros TDMFornecedores::ParametrosLista(int InStatus, int InProdutos, const QString &Busca,
                                             const QString &OrderBy, int CdRevenda) const
{
    QString ordem = QStringLiteral("DsFantasia");
    // The match ignores case and outer spaces and takes the list's own spelling: " dscidade "
    // becomes "DsCidade". An unmatched name keeps the default, so free text never goes out as the
    // order.
    for (const QString &c : ColunasLista)
        if (c.compare(OrderBy.trimmed(), Qt::CaseInsensitive) == 0)
            ordem = c;
    return {{QStringLiteral("CdCategoria"), CdCategoriaFiltro}, {QStringLiteral("CdRevenda"), CdRevenda},
            {QStringLiteral("InStatus"), InStatus},           {QStringLiteral("InTipo"), InTipo},
            {QStringLiteral("InProdutos"), InProdutos},       {QStringLiteral("Busca"), Busca.left(100)},
            {QStringLiteral("OrderBy"), ordem}};
}

void TDMFornecedores::AbreRegistro()
{
    Tab->Close();
    Tab->SetParam(QStringLiteral("CdFornecedor"), CdFornecedorAtual);
    ChaveAtual = CdFornecedorAtual;
    Tab->Open();
}

// Takes the key from the record and not from CdFornecedorAtual, so Tab has to be open. A null key
// is replaced by 0. TabCidades is not reopened, because it also needs a CdCidade.
void TDMFornecedores::AbreDetalhes()
{
    const QVariant chave = Tab->FieldByName(QStringLiteral("CdFornecedor")).Value();
    for (TQuery *q : {TabPessoasContato, vwCidades, TabUnidades, TabCondicoes}) {
        q->Close();
        q->SetParam(QStringLiteral("CdFornecedor"), chave.isNull() ? QVariant(0) : chave);
        q->Open();
    }
}

// Runs the statement directly instead of deleting through Tab, so the write check is called by
// hand. Nothing is tested after that call: a refusal has to come as an exception to stop the
// delete.
void TDMFornecedores::ExcluiFornecedor(int CdFornecedor)
{
    // Report and consultation users are refused before the server does.
    if (TDataSet::VerificaGravacao)
        TDataSet::VerificaGravacao();
    // Only the firm's own row: while rows of other tables (served cities,
    // terms, contacts, rules, products, orders) still name the firm, the
    // server's foreign keys refuse, and the firm and its rows stay.
    Executa(QStringLiteral("DELETE FROM Fornecedores WHERE CdFornecedor = :CdFornecedor"),
            {{QStringLiteral("CdFornecedor"), CdFornecedor}});
}

// One UPDATE on the server covers the firm's products without loading them. The condition ignores
// their present status, so with 10 products of which 4 are already inactive, the result is 10.
int TDMFornecedores::InativaProdutos(int CdFornecedor)
{
    if (TDataSet::VerificaGravacao)
        TDataSet::VerificaGravacao();
    qInativarProdutos->SetParam(QStringLiteral("CdFornecedor"), CdFornecedor);
    return qInativarProdutos->ExecSQL();
}
