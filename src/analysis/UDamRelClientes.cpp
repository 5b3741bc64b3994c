/*
 * Builds a temporary table in one of two shapes: one row per client that passes a filter,
 * optionally followed by cities without an active client, or one row per pair of city and firm
 * with ideal and current points. Both shapes share one table name, so each generator first drops
 * the previous table, and a new run discards the last result. Conditions are gathered as SQL text
 * with named parameters and merged into INSERT statements that the server runs whole. The table
 * belongs to the session, so its rows must be read on the same connection.
 */
#include "UDamRelClientes.h"

#include "UFiltroVendas.h"
#include "URotinas.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"

// The pg_temp prefix ties the name to the session's own temporary schema, so a drop or an insert
// cannot reach a permanent table called RelClientes.
const QString TDMRelClientes::NomeTabela = QStringLiteral("pg_temp.RelClientes");

namespace {
// The recent-order windows of the firm and agent filters.
int DiasClienteFabrica() { return DMParametros ? DMParametros->QtDiasClienteFabrica : 0; }

// The client INSERT gives no column list, so its SELECT must yield values in exactly this order; a
// column added or moved here has to change there too.
const char *const ColunasClientes =
    "CdCliente INTEGER, DsFantasia VARCHAR(100), DsCliente VARCHAR(100), CdCidade INTEGER, CdRepresentante INTEGER,"
    " DsEmail VARCHAR(250), DsEndereco VARCHAR(100), DsComplemento VARCHAR(50), DsTelefone VARCHAR(15),"
    " DsFax VARCHAR(15), DsCelular VARCHAR(15), CdCnpj VARCHAR(15), CdCpf VARCHAR(15), CdIe VARCHAR(25),"
    " CdIm VARCHAR(15), CdCep VARCHAR(10), InTipoPessoa SMALLINT, DsDDD VARCHAR(5), DsCidade VARCHAR(50),"
    " CdEstado VARCHAR(5), QtPopulacao NUMERIC(19,4), DsPessoaContato VARCHAR(50), NrCodigoFabrica VARCHAR(50),"
    " CdGrupo INTEGER, CdCondicao INTEGER, DtUltimaVisita TIMESTAMP, DtUltimaCompra TIMESTAMP,"
    " DtUltimoFaturamento TIMESTAMP";
} // namespace

// The connection must outlive this object, whose destructor still runs statements on it.
TDMRelClientes::TDMRelClientes(QObject *dono, TConexao *conexao)
    : QObject(dono), Conexao(conexao)
{
    setObjectName(QStringLiteral("DMRelClientes"));
}

// An exception leaving a destructor would end the program, so a failed drop stops here; the server
// discards temporary tables itself when their session ends.
TDMRelClientes::~TDMRelClientes()
{
    try {
        Remove();
    } catch (...) {
        // A lost connection took the session's table with it.
    }
}

// to_regclass gives NULL instead of an error for a missing table, so this can run before the first
// generation and again after a drop.
void TDMRelClientes::Remove()
{
    if (!ValorUnico(QStringLiteral("SELECT to_regclass('pg_temp.relclientes')"), {}, Conexao).isNull())
        Executa(QStringLiteral("DROP TABLE ") + NomeTabela, {}, Conexao);
}

// Codes of zero or less add no condition, except -1 in CdRepresentante. In InTipoPessoa and
// InStatus the value for no filter is 2, because 0 is compared like other values there.
void TDMRelClientes::GerarTabelaClientes(const TFiltroClientes &f)
{
    Remove();
    Executa(QStringLiteral("CREATE TEMP TABLE RelClientes (%1)").arg(QLatin1String(ColunasClientes)), {}, Conexao);

    // The client's latest purchase and invoice, of the firm when one is given.
    TCondicoes compra;
    // This condition is unconditional, so the text always has a leading " AND " for mid(5) to cut
    // below.
    compra.Adiciona(QStringLiteral("P.CdCliente = C.CdCliente AND P.InStatus = 1"));
    // The firm gets a parameter name of its own here because the client conditions bind
    // CdFornecedor only in some analyses, while this subquery needs it in all of them.
    if (f.CdFornecedor > 0)
        compra.Adiciona(QStringLiteral("P.CdFornecedor = :CdFornecedorCompra"), QStringLiteral("CdFornecedorCompra"),
                        f.CdFornecedor);

    TCondicoes c;
    c.Adiciona(QStringLiteral("C.CdCliente IS NOT NULL"));
    // A null type counts as 0, so asking for type 0 also brings the clients that have none
    // recorded.
    c.Adiciona(QStringLiteral("COALESCE(C.InTipo, 0) = :InTipo"), QStringLiteral("InTipo"), f.InTipo);
    if (f.CdCliente > 0)
        c.Adiciona(QStringLiteral("C.CdCliente = :CdCliente"), QStringLiteral("CdCliente"), f.CdCliente);
    if (f.CdCidade > 0)
        c.Adiciona(QStringLiteral("C.CdCidade = :CdCidade"), QStringLiteral("CdCidade"), f.CdCidade);
    // A city can belong to up to three regions, and a match in one of them is enough.
    if (f.CdRegiao > 0)
        c.Adiciona(QStringLiteral(":CdRegiao IN (B.CdRegiao, B.CdRegiao2, B.CdRegiao3)"), QStringLiteral("CdRegiao"),
                   f.CdRegiao);
    const QString estado = f.CdEstado.trimmed();
    if (!estado.isEmpty())
        c.Adiciona(QStringLiteral("upper(B.CdEstado) = upper(:CdEstado)"), QStringLiteral("CdEstado"), estado);
    if (f.CdGrupo > 0)
        c.Adiciona(QStringLiteral("C.CdGrupo = :CdGrupo"), QStringLiteral("CdGrupo"), f.CdGrupo);
    if (f.CdCategoria > 0)
        c.Adiciona(QStringLiteral("C.CdCategoria = :CdCategoria"), QStringLiteral("CdCategoria"), f.CdCategoria);
    if (f.CdCondicao > 0)
        c.Adiciona(QStringLiteral("C.CdCondicao = :CdCondicao"), QStringLiteral("CdCondicao"), f.CdCondicao);
    if (f.CdMotivoBloqueio > 0)
        c.Adiciona(QStringLiteral("C.CdMotivoBloqueio = :CdMotivoBloqueio"), QStringLiteral("CdMotivoBloqueio"),
                   f.CdMotivoBloqueio);
    if (f.InTipoPessoa != 2)
        c.Adiciona(QStringLiteral("C.InTipoPessoa = :InTipoPessoa"), QStringLiteral("InTipoPessoa"), f.InTipoPessoa);
    if (f.InStatus != 2)
        c.Adiciona(QStringLiteral("C.InStatus = :InStatus"), QStringLiteral("InStatus"), f.InStatus);
    // Clients that never ordered pass as well. With NrDias at 30, a single order dated within the
    // last 30 days, from whichever firm, takes the client out.
    if (f.SemPedido)
        c.Adiciona(QStringLiteral("NOT EXISTS (SELECT 1 FROM Pedidos P WHERE P.CdCliente = C.CdCliente"
                                  " AND P.DtFechamento > LOCALTIMESTAMP - make_interval(days => :NrDias))"),
                   QStringLiteral("NrDias"), f.NrDias);
    if (f.CdFornecedor > 0) {
        // How the firm narrows the clients: 0 asks for a registered link, 1 for a recent order, 3
        // for the link plus the client's city among those of the firm.
        switch (f.AnaliseRepresentada) {
        case 0:
            c.Adiciona(QStringLiteral("EXISTS (SELECT 1 FROM ClientesForneced CF WHERE CF.CdCliente = C.CdCliente"
                                      " AND CF.CdFornecedor = :CdFornecedor)"),
                       QStringLiteral("CdFornecedor"), f.CdFornecedor);
            break;
        case 1:
            c.Adiciona(QStringLiteral("EXISTS (SELECT 1 FROM Pedidos P WHERE P.CdCliente = C.CdCliente"
                                      " AND P.CdFornecedor = :CdFornecedor"
                                      " AND P.DtFechamento >= LOCALTIMESTAMP - make_interval(days => :DiasFornecedor))"),
                       QStringLiteral("CdFornecedor"), f.CdFornecedor);
            // The condition has two placeholders and Adiciona binds one along with the text, so
            // the number of days is bound separately; the same is done for the agent and the
            // period below.
            const_cast<TParametros &>(c.Parametros()).Adiciona(QStringLiteral("DiasFornecedor"), DiasClienteFabrica());
            break;
        case 3:
            c.Adiciona(QStringLiteral("EXISTS (SELECT 1 FROM ClientesForneced CF WHERE CF.CdCliente = C.CdCliente"
                                      " AND CF.CdFornecedor = :CdFornecedor) AND EXISTS (SELECT 1 FROM"
                                      " FornecedoresCidades FC WHERE FC.CdCidade = C.CdCidade"
                                      " AND FC.CdFornecedor = :CdFornecedor)"),
                       QStringLiteral("CdFornecedor"), f.CdFornecedor);
            break;
        default:
            break;  // invoiced: the firm only narrows the last purchase and invoice
        }
    }
    // -1 asks for clients with no main agent; zero leaves the agent out of the filter.
    if (f.CdRepresentante == -1)
        c.Adiciona(QStringLiteral("C.CdRepresentante IS NULL"));
    else if (f.CdRepresentante > 0) {
        // Analysis 1 goes by who took the recent orders, whatever agent the client is assigned to;
        // the others go by the client's own two agent columns.
        if (f.AnaliseVendedor == 1) {
            c.Adiciona(QStringLiteral("EXISTS (SELECT 1 FROM Pedidos P WHERE P.CdCliente = C.CdCliente"
                                      " AND P.CdRepresentante = :CdRepresentante"
                                      " AND P.DtFechamento >= LOCALTIMESTAMP - make_interval(days => :DiasVendedor))"),
                       QStringLiteral("CdRepresentante"), f.CdRepresentante);
            const_cast<TParametros &>(c.Parametros()).Adiciona(QStringLiteral("DiasVendedor"), DiasClienteFabrica());
        } else {
            c.Adiciona(QStringLiteral(":CdRepresentante IN (C.CdRepresentante, C.CdRepresentante2)"),
                       QStringLiteral("CdRepresentante"), f.CdRepresentante);
        }
    }
    if (f.CodigoFabrica)
        c.Adiciona(QStringLiteral("length(COALESCE(C.NrCodigoFabrica, '')) > 0"));
    const bool periodo = f.DtPedidoInicial.isValid() && f.DtPedidoFinal.isValid() &&
                         f.DtPedidoInicial.date() > QDate(1899, 12, 30) && f.DtPedidoFinal.date() > QDate(1899, 12, 30);
    if (periodo) {
        // Only the date of the final bound is used, so a time of day that came with it does not
        // matter; the initial bound is passed with its time.
        const QDateTime fim = FimDoDia(f.DtPedidoFinal.date());
        // The program's parameters choose what the period is compared with: 1 the orders' closing,
        // 2 the invoicing of their invoices. With another value, or without parameters loaded, the
        // period adds no condition.
        const int uso = DMParametros ? DMParametros->InUtilizaPedidos : 0;
        if (uso == 1) {
            c.Adiciona(QStringLiteral("EXISTS (SELECT 1 FROM Pedidos P WHERE P.CdCliente = C.CdCliente"
                                      " AND P.DtFechamento BETWEEN :DtPedidoInicial AND :DtPedidoFinal)"),
                       QStringLiteral("DtPedidoInicial"), f.DtPedidoInicial);
            const_cast<TParametros &>(c.Parametros()).Adiciona(QStringLiteral("DtPedidoFinal"), fim);
        } else if (uso == 2) {
            c.Adiciona(QStringLiteral("EXISTS (SELECT 1 FROM Pedidos P JOIN FaturasPedido FP ON FP.CdPedido = P.CdPedido"
                                      " WHERE P.CdCliente = C.CdCliente"
                                      " AND FP.DtFaturamento BETWEEN :DtPedidoInicial AND :DtPedidoFinal)"),
                       QStringLiteral("DtPedidoInicial"), f.DtPedidoInicial);
            const_cast<TParametros &>(c.Parametros()).Adiciona(QStringLiteral("DtPedidoFinal"), fim);
        }
    }
    // Without a place condition the clients without a city stay in.
    const bool interna = f.CdCidade > 0 || f.CdRegiao > 0 || !estado.isEmpty();
    // Both sets of conditions end up in one statement, so their parameters are joined in one list.
    TParametros p = c.Parametros();
    for (const auto &[nome, valor] : compra.Parametros().Itens())
        p.Adiciona(nome, valor);
    // The lateral subquery aggregates without GROUP BY and so gives exactly one row per client:
    // one without purchases stays in, with null dates. A postal code such as 12345678 becomes
    // 12345-678 and a blank one becomes null. The contact is the person with the lowest code, and
    // the last visit is the newest history entry of type 0 or null.
    const QString sql =
        QStringLiteral(
            "INSERT INTO pg_temp.RelClientes SELECT C.CdCliente, C.DsFantasia, C.DsCliente, C.CdCidade,"
            " C.CdRepresentante, C.DsEmail, C.DsEndereco, C.DsComplemento, C.DsTelefone, C.DsFax, C.DsCelular,"
            " C.CdCnpj, C.CdCpf, C.CdIe, C.CdIm,"
            " CASE WHEN COALESCE(btrim(C.CdCep), '') = '' THEN NULL ELSE left(C.CdCep, 5) || '-' || substr(C.CdCep, 6, 3) END,"
            " C.InTipoPessoa, B.DsDdd, B.DsCidade, B.CdEstado, B.QtPopulacao,"
            " (SELECT PS.DsPessoa FROM Pessoas PS WHERE PS.CdCliente = C.CdCliente ORDER BY PS.CdPessoa LIMIT 1),"
            " C.NrCodigoFabrica, C.CdGrupo, C.CdCondicao,"
            " (SELECT MAX(H.DtHistorico) FROM HistoricoClientes H WHERE H.CdCliente = C.CdCliente"
            " AND COALESCE(H.InTipo, 0) = 0),"
            " U.DtUltimaCompra, U.DtUltimoFaturamento"
            " FROM Clientes C %1 JOIN Cidades B ON B.CdCidade = C.CdCidade"
            " LEFT JOIN LATERAL (SELECT MAX(P.DtFechamento) AS DtUltimaCompra, MAX(P.DtEntrega) AS DtUltimoFaturamento"
            " FROM Pedidos P WHERE %2) U ON TRUE"
            " WHERE TRUE%3")
            .arg(interna ? QStringLiteral("INNER") : QStringLiteral("LEFT OUTER"),
                 compra.E().mid(5),  // without its leading " AND "
                 c.E());
    Executa(sql, p, Conexao);

    // Of the filters, only type, firm, region and state shape these extra rows.
    if (f.CidadeSemCliente) {
        TCondicoes cid;
        TCondicoes ativo;
        ativo.Adiciona(QStringLiteral("X.CdCidade = B.CdCidade AND X.CdCliente IS NOT NULL AND X.InStatus = 1"));
        ativo.Adiciona(QStringLiteral("COALESCE(X.InTipo, 0) = :InTipo"), QStringLiteral("InTipo"), f.InTipo);
        // With a firm, only clients linked to it count as present: a city with three active
        // clients, none linked to the chosen firm, is listed as a city without clients.
        if (f.CdFornecedor > 0)
            ativo.Adiciona(QStringLiteral("EXISTS (SELECT 1 FROM ClientesForneced CF WHERE CF.CdCliente = X.CdCliente"
                                          " AND CF.CdFornecedor = :CdFornecedor)"),
                           QStringLiteral("CdFornecedor"), f.CdFornecedor);
        cid.Adiciona(QStringLiteral("NOT EXISTS (SELECT 1 FROM Clientes X WHERE ") + ativo.E().mid(5) +
                     QLatin1Char(')'));
        // The conditions on active clients sit inside the text of cid, so their values must travel
        // with the statement; the region and state values are added to the same list.
        TParametros pc = ativo.Parametros();
        if (f.CdRegiao > 0) {
            cid.Adiciona(QStringLiteral(":CdRegiao IN (B.CdRegiao, B.CdRegiao2, B.CdRegiao3)"));
            pc.Adiciona(QStringLiteral("CdRegiao"), f.CdRegiao);
        }
        if (!estado.isEmpty()) {
            cid.Adiciona(QStringLiteral("upper(B.CdEstado) = upper(:CdEstado)"));
            pc.Adiciona(QStringLiteral("CdEstado"), estado);
        }
        // :CdFornecedor is already bound, since the active-client conditions add it under the same
        // test of CdFornecedor.
        if (f.CdFornecedor > 0 && f.AnaliseRepresentada == 3)
            cid.Adiciona(QStringLiteral("EXISTS (SELECT 1 FROM FornecedoresCidades FC WHERE FC.CdCidade = B.CdCidade"
                                        " AND FC.CdFornecedor = :CdFornecedor)"));
        // CdCliente stays null in these rows, which tells them from client rows, where it is never
        // null.
        Executa(QStringLiteral("INSERT INTO pg_temp.RelClientes (CdCidade, DsDDD, DsCidade, CdEstado, QtPopulacao)"
                               " SELECT B.CdCidade, B.DsDdd, B.DsCidade, B.CdEstado, B.QtPopulacao FROM Cidades B"
                               " WHERE TRUE") +
                    cid.E(),
                pc, Conexao);
    }
}

// Recent clients are counted in one query block and the pairs formed in another, each with its own
// conditions. Here too a type of 2 for the person, a code of zero or a blank state means no
// filter.
void TDMRelClientes::GerarTabelaCidades(int CdFornecedor, int CdCidade, int CdRegiao, int NrDias, int InTipo,
                                        int InTipoPessoa, const QString &CdEstado, const QString &ListaRegioes,
                                        bool SomenteComPontos)
{
    Remove();
    // The recent clients are counted once per city and firm, then joined to
    // the pairs: one pass over the recent orders, not one per pair.
    TCondicoes recentes;
    recentes.Adiciona(QStringLiteral("C.InStatus = 1 AND C.CdCidade IS NOT NULL"));
    recentes.Adiciona(QStringLiteral("COALESCE(C.InTipo, 0) = :InTipo"), QStringLiteral("InTipo"), InTipo);
    if (InTipoPessoa != 2)
        recentes.Adiciona(QStringLiteral("C.InTipoPessoa = :InTipoPessoa"), QStringLiteral("InTipoPessoa"),
                          InTipoPessoa);
    recentes.Adiciona(QStringLiteral("P.DtFechamento >= LOCALTIMESTAMP - make_interval(days => :NrDias)"),
                      QStringLiteral("NrDias"), NrDias);
    TCondicoes pares;
    if (CdFornecedor > 0) {
        pares.Adiciona(QStringLiteral("F.CdFornecedor = :CdFornecedor"), QStringLiteral("CdFornecedor"), CdFornecedor);
        // The value is bound once, with the pairs. Repeating the condition here, as for the city
        // below, leaves the result unchanged, because the join would drop the other counts; it
        // only spares counting them.
        recentes.Adiciona(QStringLiteral("P.CdFornecedor = :CdFornecedor"));
    }
    if (CdCidade > 0) {
        pares.Adiciona(QStringLiteral("B.CdCidade = :CdCidade"), QStringLiteral("CdCidade"), CdCidade);
        recentes.Adiciona(QStringLiteral("C.CdCidade = :CdCidade"));
    }
    const QString estado = CdEstado.trimmed();
    if (!estado.isEmpty())
        pares.Adiciona(QStringLiteral("upper(B.CdEstado) = upper(:CdEstado)"), QStringLiteral("CdEstado"), estado);
    // The list is compared with the city's first region only, whereas the single region that
    // follows matches any of the three.
    pares.Lista(QStringLiteral("B.CdRegiao"), QStringLiteral("ListaRegioes"), ListaRegioes);
    if (CdRegiao > 0)
        pares.Adiciona(QStringLiteral(":CdRegiao IN (B.CdRegiao, B.CdRegiao2, B.CdRegiao3)"), QStringLiteral("CdRegiao"),
                       CdRegiao);
    // A pair without recent clients has no row in Recentes, so its null count is read as zero and
    // the pair is left out.
    if (SomenteComPontos)
        pares.Adiciona(QStringLiteral("COALESCE(R.QtClientes, 0) > 0"));
    TParametros p = pares.Parametros();
    for (const auto &[nome, valor] : recentes.Parametros().Itens())
        p.Adiciona(nome, valor);
    // Same table name as the client shape but other columns, which is why the old table must be
    // gone before this point.
    Executa(QStringLiteral("CREATE TEMP TABLE RelClientes (CdCidade INTEGER, DsCidade VARCHAR(50), CdEstado VARCHAR(5),"
                           " QtPopulacao NUMERIC(19,4), VlLatitude NUMERIC(20,6), VlLongitude NUMERIC(20,6),"
                           " CdFornecedor INTEGER, DsFantasia VARCHAR(50), DsFornecedor VARCHAR(100),"
                           " QtPopulacaoPonto NUMERIC(19,4), QtPontosIdeal NUMERIC(19,4), QtPontosAtual NUMERIC(19,4),"
                           " PcPontos NUMERIC(19,4))"),
            {}, Conexao);
    // Cities without coordinates are left out. A client with several recent orders counts once per
    // firm. Ideal points are rounded up: 95000 inhabitants at 20000 per point give 4.75, so 5, and
    // 3 recent clients then make 60 percent; 8 would make 160, as there is no ceiling. A missing
    // or zero population, or points size, gives 0 ideal points and 0 percent, which also avoids
    // dividing by zero.
    Executa(QStringLiteral(
                "INSERT INTO pg_temp.RelClientes"
                " WITH Recentes AS (SELECT C.CdCidade, P.CdFornecedor, COUNT(DISTINCT C.CdCliente) AS QtClientes"
                " FROM Pedidos P JOIN Clientes C ON C.CdCliente = P.CdCliente WHERE %1"
                " GROUP BY C.CdCidade, P.CdFornecedor),"
                " Pares AS (SELECT B.CdCidade, B.DsCidade, B.CdEstado, COALESCE(B.QtPopulacao, 0) AS QtPopulacao,"
                " B.VlLatitude, B.VlLongitude, F.CdFornecedor, F.DsFantasia, F.DsFornecedor,"
                " COALESCE(F.QtPopulacaoPonto, 0) AS QtPopulacaoPonto,"
                " CASE WHEN B.QtPopulacao > 0 AND F.QtPopulacaoPonto > 0"
                " THEN CEILING(B.QtPopulacao / F.QtPopulacaoPonto) ELSE 0 END::NUMERIC(19,4) AS QtPontosIdeal,"
                " COALESCE(R.QtClientes, 0)::NUMERIC(19,4) AS QtPontosAtual"
                " FROM Cidades B CROSS JOIN Fornecedores F"
                " LEFT JOIN Recentes R ON R.CdCidade = B.CdCidade AND R.CdFornecedor = F.CdFornecedor"
                " WHERE B.CdCidade IS NOT NULL AND B.VlLatitude IS NOT NULL AND B.VlLongitude IS NOT NULL%2)"
                " SELECT Pares.*, CASE WHEN QtPontosAtual > 0 AND QtPontosIdeal > 0"
                " THEN round(QtPontosAtual / QtPontosIdeal * 100, 4) ELSE 0 END::NUMERIC(19,4) AS PcPontos"
                " FROM Pares ORDER BY DsFantasia, DsCidade")
                .arg(recentes.E().mid(5), pares.E()),
            p, Conexao);
}
