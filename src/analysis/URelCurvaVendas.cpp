#include "URelCurvaVendas.h"

#include "Formatos.h"
#include "data/Erros.h"
#include "UFiltroConsultaVendas.h"
#include "USelPedidos.h"
#include "URelVendasSql.h"
#include "params/UDamParametros.h"

#include <QRegularExpression>
#include <QThread>
#include <algorithm>

namespace {
const Moeda Cem(100);

QString FormatoValor() { return DMParametros ? DMParametros->FormatoValor : QStringLiteral("#,##0.00"); }
QString FormatoQuantidade() { return DMParametros ? DMParametros->FormatoQuantidade : QStringLiteral("#,##0.00"); }

enum { Cliente, Produto, Vendedor, Representada, GrupoProduto, Cidade, Regiao, TipoCliente, Colecao, ProdutoAgrupado,
       Bairro, Programa, ProgramaAgrupado, Desenho, Combinacao, GrupoEmpresa, Status, QtVisoes };

struct TVisao {
    const char *Titulo;
    const char *Chave;      // over P, I, PR, C, CI, DP, D
    bool Produtos;          // names item, product or design columns
};
const TVisao Visoes[QtVisoes] = {
    {"Cliente", "P.CdCliente", false},
    {"Produto", "PR.CdProduto", true},
    {"Vendedor", "P.CdRepresentante", false},
    {"Representada", "P.CdFornecedor", false},
    {"Grupo de Produto", "PR.CdGrupoProduto", true},
    {"Cidade", "C.CdCidade", false},
    {"Região", "CI.CdRegiao", false},
    {"Tipo de Cliente", "C.CdGrupo", false},
    {"Coleção", "PR.CdColecao", true},
    {"Produto (agrupado)", "PR.CdReferencia", true},
    {"Bairro", "C.CdCliente", false},
    {"Programa", "DP.CdReferencia", true},
    {"Programa (agrupado)", "DP.CdReferencia", true},
    {"Desenho", "D.CdReferencia", true},
    {"Combinação", "D.CdReferencia || '/' || PR.CdVariacao", true},
    {"Grupo de Cliente", "C.CdGrupoEmpresa", false},
    {"Status", "P.CdStatus", false},
};

// The final code and the name of a breakdown value, over the summed row B
// (raw key B.Chave, its text B.CdQuebra); the joins they need.
struct TNome {
    QString Codigo, Descricao, Juncoes;
};

// A name table as joined to the summed rows, of which only `colunas` are
// read. `porHash`: the planner cannot estimate how many keys the sums of
// two sources give (it takes 200), and would look each of up to 100.000
// names up in the index: read whole, the table is joined by a hash.
QString TabelaNomes(const char *t, const QStringList &colunas, bool porHash)
{
    if (!porHash)
        return QLatin1String(t);
    return QStringLiteral("(SELECT %1 FROM %2 OFFSET 0)").arg(colunas.join(QStringLiteral(", ")), QLatin1String(t));
}

TNome Nome(int visao, bool fantasiaRazao, bool comCidade, bool porHash)
{
    // The name's columns are those `ds` and `extras` name on A.
    auto tabela = [porHash](const char *t, const char *cd, const QString &ds, const QStringList &extras = {}) {
        QStringList colunas{QLatin1String(cd)};
        for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("\\bA\\.(\\w+)")).globalMatch(ds))
            colunas << m.captured(1);
        colunas << extras;
        colunas.removeDuplicates();
        return TNome{QStringLiteral("B.CdQuebra"), ds,
                     QStringLiteral("LEFT JOIN %1 A ON A.%2 = B.Chave").arg(TabelaNomes(t, colunas, porHash), QLatin1String(cd))};
    };
    // Tables keyed by a reference several rows share: one name, the first.
    auto referencia = [](const char *t, const char *ref, const char *ds) {
        return TNome{QStringLiteral("B.CdQuebra"), QStringLiteral("A.Ds"),
                     QStringLiteral("LEFT JOIN LATERAL (SELECT MIN(X.%3) AS Ds FROM %1 X WHERE X.%2 = B.Chave) A ON TRUE")
                         .arg(QLatin1String(t), QLatin1String(ref), QLatin1String(ds))};
    };
    switch (visao) {
    case Cliente:
        return tabela("Clientes", "CdCliente", fantasiaRazao ? QStringLiteral("A.DsFantasia") : QStringLiteral("A.DsCliente"));
    case Produto: {
        TNome n = tabela("Produtos", "CdProduto", QStringLiteral("A.DsProduto"), {QStringLiteral("NrProdutoFornecedor")});
        // The firm's product number stands for the product where it has one.
        n.Codigo = QStringLiteral("COALESCE(A.NrProdutoFornecedor, B.CdQuebra)");
        return n;
    }
    case Vendedor:
        return tabela("Represen", "CdRepresentante", QStringLiteral("A.DsRepresentante || ' (' || A.DsFantasia || ')'"));
    case Representada:
        return tabela("Fornecedores", "CdFornecedor", QStringLiteral("A.DsFornecedor || ' (' || A.DsFantasia || ')'"));
    case GrupoProduto:
        return tabela("GruposProduto", "CdGrupoProduto", QStringLiteral("A.DsGrupoProduto"));
    case Cidade:
        return tabela("Cidades", "CdCidade", QStringLiteral("A.DsCidade"));
    case Regiao:
        return tabela("Regioes", "CdRegiao", QStringLiteral("A.DsRegiao"));
    case TipoCliente:
        return tabela("GrupClie", "CdGrupo", QStringLiteral("A.DsGrupo"));
    case Colecao:
        return tabela("Colecoes", "CdColecao", QStringLiteral("A.DsColecao"));
    case ProdutoAgrupado:
        return referencia("Produtos", "CdReferencia", "DsProduto");
    case Bairro: {
        // Clients of one neighbourhood become one line: the code is the
        // accent-free city and neighbourhood, cut to the code's 25 places.
        const QString juncoes = QStringLiteral("LEFT JOIN %1 CL ON CL.CdCliente = B.Chave "
                                               "LEFT JOIN Cidades A ON A.CdCidade = CL.CdCidade")
                                    .arg(TabelaNomes("Clientes",
                                                     {QStringLiteral("CdCliente"), QStringLiteral("CdCidade"),
                                                      QStringLiteral("DsComplemento")},
                                                     porHash));
        if (comCidade)
            return TNome{QStringLiteral("CASE WHEN CL.CdCliente IS NULL THEN B.CdQuebra "
                                        "ELSE LEFT(public.FNTiraAcentos(CL.DsComplemento), 25) END"),
                         QStringLiteral("public.FNTiraAcentos(CL.DsComplemento)"), juncoes};
        return TNome{QStringLiteral("CASE WHEN A.CdCidade IS NULL THEN B.CdQuebra "
                                    "ELSE LEFT(public.FNTiraAcentos(A.DsCidade || '/' || CL.DsComplemento), 25) END"),
                     QStringLiteral("CASE WHEN A.CdCidade IS NOT NULL "
                                    "THEN public.FNTiraAcentos(A.DsCidade || ' / ' || CL.DsComplemento) END"),
                     juncoes};
    }
    case Programa:
        return referencia("DesenhosProgramas", "CdReferencia", "DsPrograma");
    case ProgramaAgrupado: {
        TNome n = referencia("DesenhosProgramas", "CdReferencia", "DsPrograma");
        n.Codigo = QStringLiteral("REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(B.CdQuebra, 'HRA', ''), 'HRF', ''), "
                                  "'HRG', ''), 'HRP', ''), 'HRN', ''), 'PT', '')");
        return n;
    }
    case Desenho:
        return referencia("Desenhos", "CdReferencia", "DsDesenho");
    case Combinacao:
        return referencia("Desenhos", "CdReferenciaVariacao", "DsCor");
    case GrupoEmpresa:
        return tabela("GrupoEmpresa", "CdGrupoEmpresa", QStringLiteral("A.DsGrupoEmpresa"));
    default:
        return tabela("TabelaStatus", "CdStatus", QStringLiteral("A.DsStatus"));
    }
}

// Grid of the portrait page, in mm: x, width.
struct TColuna {
    double X, L;
};
const TColuna cCodigo{0, 26}, cCurva{27, 88}, cQtde{116, 26}, cValor{143, 28}, cPerc{172, 22};
} // namespace

TRelCurvaVendas::TRelCurvaVendas(QObject *dono)
    : TRelVendasPadrao(QStringLiteral("TRelCurvaVendas"), TOrientacaoPapel::Retrato, dono)
{
    MontaBandas();
}

TRelCurvaVendas::~TRelCurvaVendas() = default;

QString TRelCurvaVendas::Visao(int InVisao)
{
    return InVisao >= 0 && InVisao < QtVisoes ? QString::fromUtf8(Visoes[InVisao].Titulo) : QString();
}

std::optional<Moeda> TRelCurvaVendas::Percentual(const Moeda &parte, const Moeda &todo)
{
    if (todo <= Moeda())
        return std::nullopt;
    if (parte <= Moeda())
        return Moeda();
    return parte * Cem / todo;
}

QString TRelCurvaVendas::Sql(const TFiltroVendas &f, bool FantasiaRazao, TParametros &p)
{
    if (f.InVisao < 0 || f.InVisao >= QtVisoes)
        throw EErro(QStringLiteral("Visão inválida."));
    const TVisao &v = Visoes[f.InVisao];
    const bool itens = f.InConsiderar != 2;
    // Commissions are paid per installment, not per item.
    if (!itens && (v.Produtos || f.CdGrupoProduto > 0 || f.CdProduto > 0 || f.CdColecao > 0))
        throw EErro(QStringLiteral("Comissões não podem chegar a nível de Produto,\rselecione outra Visão !"));
    const bool desenhos = f.InVisao >= Programa && f.InVisao <= Combinacao;
    p = TParametros();
    const bool acumuladas = f.InAcumuladas == 1;
    // The scan covers the whole years around the period for the accumulated
    // comparison, the period alone for the ranking.
    QDateTime inicio = f.DtInicial, fim = f.DtFinal;
    if (acumuladas) {
        inicio = QDateTime(QDate(f.DtInicial.date().year(), 1, 1), QTime(0, 0));
        fim = QDateTime(QDate(f.DtFinal.date().year(), 12, 31), QTime(23, 59, 59, 999));
    }
    // Closed orders by their closing date, broken down and filtered no finer
    // than the client and the product's group, are read from the monthly
    // sums by client (P then VendasMensaisClientes, no I nor PR) for the
    // whole months of the scan: a few rows per client instead of its lines.
    // A month the period cuts is read from the lines, the part of it the
    // scan takes; the two add up to the same figures.
    TFiltroVendas semDatas = f;
    semDatas.DtInicial = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    semDatas.DtFinal = QDateTime(QDate(2000, 1, 31), QTime(23, 59, 59));
    const bool somasAtendem = itens && f.InConsiderar == 1 && f.InData == 0 && SomasMensaisAtendem(semDatas)
                              && f.DtInicial.isValid() && f.DtFinal.isValid() && f.DtInicial <= f.DtFinal
                              && f.CdProduto <= 0 && f.CdColecao <= 0 && (!v.Produtos || f.InVisao == GrupoProduto)
                              && f.InVisao != Status;
    const auto mes = [](const QDateTime &d) { return QDate(d.date().year(), d.date().month(), 1); };
    // Where a stretch ends, as the period takes its end: an end on a whole
    // second takes that second whole.
    const auto depois = [](const QDateTime &d) { return d.time().msec() == 0 ? d.addSecs(1) : d.addMSecs(1); };
    const bool inicioInteiro = f.DtInicial.date().day() == 1 && f.DtInicial.time() == QTime(0, 0);
    const bool fimInteiro = f.DtFinal.date().day() == f.DtFinal.date().daysInMonth()
                            && f.DtFinal.time() >= QTime(23, 59, 59);
    // The months of the scan the period cuts, and of them the stretches the
    // scan takes, [from, to).
    QList<QDate> cortados;
    QList<std::pair<QDateTime, QDateTime>> trechos;
    if (somasAtendem) {
        if (!inicioInteiro)
            cortados << mes(f.DtInicial);
        if (!fimInteiro && !cortados.contains(mes(f.DtFinal)))
            cortados << mes(f.DtFinal);
        for (const QDate &m : cortados)
            trechos << std::pair{std::max(QDateTime(m, QTime(0, 0)), inicio),
                                 std::min(QDateTime(m.addMonths(1), QTime(0, 0)), depois(fim))};
    }
    // The sums' months: the scan's, less the cut ones at either end.
    QDate mesDe = mes(inicio), mesAte = mes(fim);
    while (somasAtendem && mesDe <= mesAte && cortados.contains(mesDe))
        mesDe = mesDe.addMonths(1);
    while (somasAtendem && mesDe <= mesAte && cortados.contains(mesAte))
        mesAte = mesAte.addMonths(-1);
    const bool somas = somasAtendem && mesDe <= mesAte;
    const bool linhasTambem = somas && !cortados.isEmpty();

    // Values a branch shares with the other are bound once.
    const auto liga = [&p](const QString &nome, const QVariant &valor) {
        if (std::none_of(p.Itens().cbegin(), p.Itens().cend(), [&](const auto &x) { return x.first == nome; }))
            p.Adiciona(nome, valor);
    };
    // One source of summed rows: the key, the quantity and value, and for the
    // accumulated scan whether a row is inside the period.
    struct TRamo {
        QString Chave, Qt, Vl, Dentro, De;  // De: from FROM to the last condition
    };
    const auto ramo = [&](bool mensal) {
        const QString grupoProduto = mensal ? QStringLiteral("P.CdGrupoProduto") : QStringLiteral("PR.CdGrupoProduto");
        // The date that places a row in the period and in the years.
        // Conditions name plain columns where they can, so the planner
        // estimates them.
        QString data;
        TCondicoes c;
        c.Adiciona(QStringLiteral("(C.InTipo IS NULL OR C.InTipo = 0)"));
        c.Adiciona(mensal ? QStringLiteral("P.InFaturado = 1") : QStringLiteral("P.PcFaturamento > 0"));
        if (f.InConsiderar == 0) {
            c.Adiciona(QStringLiteral("(P.InStatus IS NULL OR P.InStatus = 0)"));
            data = QStringLiteral("P.DtProposta");
        } else if (f.InConsiderar == 1) {
            if (f.InPedidos == 0)
                c.Adiciona(QStringLiteral("P.InStatus = 1"));
            else if (f.InPedidos == 1)
                c.Adiciona(QStringLiteral("P.InStatus = 2"));
            // The order's own closing date (the sums' month when they
            // answer), and an item's billing date for the installment
            // basis: the ranking places items, not installments.
            if (mensal)
                data = QStringLiteral("P.DtMes");
            else if (f.InData == 1 || f.InData == 3 || f.InData == 4)
                data = SqlDataLinhaVendas(f.InData);
            else
                data = f.InData == 2 ? QStringLiteral("I.DtFaturamento") : QStringLiteral("P.DtFechamento");
        } else {
            c.Adiciona(QStringLiteral("P.InStatus = 1"));
            c.Adiciona(QStringLiteral("PC.VlComissao > 0.01"));
            data = QStringLiteral("PC.DtComissao");
        }
        if (mensal) {
            c.Adiciona(QStringLiteral("%1 BETWEEN :DtMesDe AND :DtMesAte").arg(data), QStringLiteral("DtMesDe"), mesDe);
            liga(QStringLiteral("DtMesAte"), mesAte);
            for (int i = 0; i < cortados.size(); ++i)
                if (cortados[i] > mesDe && cortados[i] < mesAte)
                    c.Adiciona(QStringLiteral("%1 <> :DtMesCortado%2").arg(data).arg(i),
                               QStringLiteral("DtMesCortado%1").arg(i), cortados[i]);
        } else if (linhasTambem) {
            QStringList partes;
            for (int i = 0; i < trechos.size(); ++i) {
                const QString de = QStringLiteral("DtTrecho%1De").arg(i), ate = QStringLiteral("DtTrecho%1Ate").arg(i);
                partes << QStringLiteral("(%1 >= :%2 AND %1 < :%3)").arg(data, de, ate);
                liga(de, trechos[i].first);
                liga(ate, trechos[i].second);
            }
            c.Adiciona(partes.size() == 1 ? partes[0] : QStringLiteral("(%1)").arg(partes.join(QStringLiteral(" OR "))));
        } else {
            c.Periodo(data, inicio, fim, QStringLiteral("DtAno"));
        }
        // The ranking takes every shared filter but the payment term, and
        // one represented firm and the client's state besides. The sums by
        // client keep the product's group on their own row.
        TFiltroVendas r = f;
        r.CdCondicao = 0;
        if (mensal)
            r.CdGrupoProduto = 0;
        c.FiltrosLinha(r);
        if (mensal && f.CdGrupoProduto > 0)
            c.Adiciona(grupoProduto + QStringLiteral(" = :CdGrupoProduto"), QStringLiteral("CdGrupoProduto"),
                       f.CdGrupoProduto);
        if (f.CdFornecedor > 0)
            c.Adiciona(QStringLiteral("P.CdFornecedor = :CdFornecedor"), QStringLiteral("CdFornecedor"), f.CdFornecedor);
        if (!f.CdEstado.trimmed().isEmpty())
            c.Adiciona(QStringLiteral("CI.CdEstado = :CdEstado"), QStringLiteral("CdEstado"), f.CdEstado.trimmed());
        // Inside the period, for the accumulated scan.
        TRamo b;
        if (acumuladas) {
            if (mensal) {
                liga(QStringLiteral("DtMesInicial"), mes(f.DtInicial));
                liga(QStringLiteral("DtMesFinal"), mes(f.DtFinal));
                b.Dentro = QStringLiteral("%1 BETWEEN :DtMesInicial AND :DtMesFinal").arg(data);
            } else {
                TCondicoes periodo;
                periodo.Periodo(data, f.DtInicial, f.DtFinal);
                for (const auto &[nome, valor] : periodo.Parametros().Itens())
                    liga(nome, valor);
                b.Dentro = periodo.Todas();
            }
        }
        for (const auto &[nome, valor] : c.Parametros().Itens())
            liga(nome, valor);
        QString fontes, condicoes = c.E();
        if (mensal) {
            // The net not rounded, as summed over the lines below.
            b.Qt = QStringLiteral("P.QtProduto");
            b.Vl = QStringLiteral("P.VlLiquidoExato");
            if (f.InTrocas == 0 || f.InTrocas == 1)
                condicoes += QStringLiteral(" AND P.InTroca = %1").arg(f.InTrocas);
        } else if (itens) {
            b.Qt = QStringLiteral("I.QtProduto");
            b.Vl = QStringLiteral("I.QtProduto * I.VlProduto") + SqlFatoresDesconto();
            fontes = QStringLiteral("JOIN Itensped I ON I.CdPedido = P.CdPedido JOIN Produtos PR ON PR.CdProduto = I.CdProduto ");
            if (desenhos)
                fontes += QStringLiteral("JOIN DesenhosProgramas DP ON DP.CdPrograma = I.CdDesenhoPrograma "
                                         "JOIN Desenhos D ON D.CdDesenho = DP.CdDesenho ");
            condicoes += SqlCondicaoTrocas(f.InTrocas);
        } else {
            b.Qt = QStringLiteral("0");
            b.Vl = QStringLiteral("COALESCE(PC.VlComissao, 0)");
            fontes = QStringLiteral("JOIN Parcpedi PP ON PP.CdPedido = P.CdPedido "
                                    "JOIN PedidosComissoes PC ON PC.CdPedido = PP.CdPedido AND PC.CdParcela = PP.CdParcela ");
        }
        b.Chave = f.InVisao == GrupoProduto ? grupoProduto : QLatin1String(v.Chave);
        b.De = QStringLiteral("%1 %2JOIN Clientes C ON C.CdCliente = P.CdCliente LEFT JOIN Cidades CI ON CI.CdCidade = C.CdCidade"
                              " WHERE TRUE%3")
                   .arg(mensal ? QStringLiteral("VendasMensaisClientes P") : QStringLiteral("Pedidos P"), fontes, condicoes);
        return b;
    };
    // The ranking's scan is the period: its year figures are the period's
    // and are never printed. The accumulated scan sums the rows inside and
    // outside the period apart, so each row's value is worked out once.
    const auto somasDe = [acumuladas](const QString &qt, const QString &vl, const QString &dentro) {
        if (!acumuladas)
            return QStringLiteral("SUM(%1) AS QtMes, SUM(%2) AS VlMes, NULL::NUMERIC AS QtFora, NULL::NUMERIC AS VlFora")
                .arg(qt, vl);
        return QStringLiteral("SUM(%1) FILTER (WHERE %3) AS QtMes, SUM(%2) FILTER (WHERE %3) AS VlMes, "
                              "SUM(%1) FILTER (WHERE NOT (%3)) AS QtFora, SUM(%2) FILTER (WHERE NOT (%3)) AS VlFora")
            .arg(qt, vl, dentro);
    };
    QString somados, linhasLidas;
    if (linhasTambem) {
        // Both sources' rows summed together, per key, by one process. Their
        // rows are read in parallel, then kept: summed in parallel instead,
        // nearly every key had partial sums in several workers, and the
        // process that combines them spent more on passing and joining the
        // decimal partial sums than on the sums themselves.
        QStringList partes;
        for (bool mensal : {true, false}) {
            const TRamo b = ramo(mensal);
            partes << QStringLiteral("SELECT %1 AS Chave, %2 AS Qt, %3 AS Vl%4 FROM %5")
                          .arg(b.Chave, b.Qt, b.Vl,
                               acumuladas ? QStringLiteral(", %1 AS Dentro").arg(b.Dentro) : QString(), b.De);
        }
        linhasLidas = QStringLiteral("X AS MATERIALIZED (%1), ").arg(partes.join(QStringLiteral(" UNION ALL ")));
        somados = QStringLiteral("SELECT Chave, CAST(Chave AS VARCHAR(25)) AS CdQuebra, %1 FROM X GROUP BY 1")
                      .arg(somasDe(QStringLiteral("Qt"), QStringLiteral("Vl"), QStringLiteral("Dentro")));
    } else {
        const TRamo b = ramo(somas);
        somados = QStringLiteral("SELECT %1 AS Chave, CAST(%1 AS VARCHAR(25)) AS CdQuebra, %2 FROM %3 GROUP BY 1")
                      .arg(b.Chave, somasDe(b.Qt, b.Vl, b.Dentro), b.De);
    }
    const TNome nome = Nome(f.InVisao, FantasiaRazao, f.CdCidade > 0, linhasTambem);
    // Whole-number keys name one line each; text keys cut to the code's 25
    // places, the firm's product number, the neighbourhood and the stripped
    // program may bring several together, whose sums then add up.
    const bool juntaLinhas = !(f.InVisao == Cliente || f.InVisao == Vendedor || f.InVisao == Representada ||
                               f.InVisao == GrupoProduto || f.InVisao == Cidade || f.InVisao == Regiao ||
                               f.InVisao == TipoCliente || f.InVisao == Colecao || f.InVisao == GrupoEmpresa ||
                               f.InVisao == Status);
    const QString linhas =
        juntaLinhas ? QStringLiteral("SELECT CdQuebra, COALESCE(MIN(DsCurva), '<Nao informado>') AS DsCurva,"
                                     " ROUND(COALESCE(SUM(QtMes), 0), 4) AS QtVendasMes, ROUND(COALESCE(SUM(VlMes), 0), 4) AS VlVendasMes,"
                                     " ROUND(COALESCE(SUM(QtMes), 0) + COALESCE(SUM(QtFora), 0), 4) AS QtVendasAno,"
                                     " ROUND(COALESCE(SUM(VlMes), 0) + COALESCE(SUM(VlFora), 0), 4) AS VlVendasAno"
                                     " FROM N GROUP BY CdQuebra")
                    : QStringLiteral("SELECT CdQuebra, COALESCE(DsCurva, '<Nao informado>') AS DsCurva,"
                                     " ROUND(COALESCE(QtMes, 0), 4) AS QtVendasMes, ROUND(COALESCE(VlMes, 0), 4) AS VlVendasMes,"
                                     " ROUND(COALESCE(QtMes, 0) + COALESCE(QtFora, 0), 4) AS QtVendasAno,"
                                     " ROUND(COALESCE(VlMes, 0) + COALESCE(VlFora, 0), 4) AS VlVendasAno FROM N");
    // A whole-number key comes as the number, read without a text per line;
    // lines are still put in the order of its text.
    const QString codigo = juntaLinhas ? nome.Codigo : QStringLiteral("B.Chave");
    const QString codigoTexto = juntaLinhas ? QStringLiteral("CdQuebra") : QStringLiteral("CAST(CdQuebra AS VARCHAR(25))");
    // The ranking's order: the two figures descending, then the code. Many
    // lines share both figures, and comparing them as decimals dominated the
    // sort: each figure (at most four places) is compared as a whole number
    // of ten-thousandths, and only beyond that range as the decimal; a
    // whole-number code by its characters (for codes of digits, the order
    // any collation gives them).
    const auto ordemFigura = [](const QString &v, int i) {
        const QString cabe = QStringLiteral("%1 > -900000000000000 AND %1 < 900000000000000").arg(v);
        return QStringLiteral("CASE WHEN %2 THEN CAST(%1 * 10000 AS BIGINT) WHEN %1 > 0 THEN 9223372036854775807"
                              " ELSE -9223372036854775807 END AS O%3, CASE WHEN NOT (%2) THEN %1 END AS O%4")
            .arg(v, cabe).arg(i).arg(i + 1);
    };
    const QString primeira = f.InExibir == 1 ? QStringLiteral("VlVendasMes") : QStringLiteral("QtVendasMes");
    const QString segunda = f.InExibir == 1 ? QStringLiteral("QtVendasMes") : QStringLiteral("VlVendasMes");
    // The ranking's shares are of the totals of every line, those it leaves
    // out (nothing sold) too: the program sums them as it reads the lines,
    // and leaves those out. Its year figures are the period's.
    const QString resultado =
        acumuladas ? QStringLiteral("SELECT * FROM G WHERE VlVendasAno > 0 ORDER BY DsCurva, %1").arg(codigoTexto)
                   : QStringLiteral("SELECT CdQuebra, DsCurva, QtVendasMes, VlVendasMes FROM (SELECT %1, %2, %3%4 AS O5, G.*"
                                    " FROM G ORDER BY O1 DESC, O2 DESC, O3 DESC, O4 DESC, O5) O")
                         .arg(ordemFigura(primeira, 1), ordemFigura(segunda, 3), codigoTexto,
                              juntaLinhas ? QString() : QStringLiteral(" COLLATE \"C\""));
    // Over both sources G is worked out once per line (OFFSET 0 keeps it
    // apart): merged into the order's keys above the hashed names, each
    // rounded figure was worked out again for every key that names it.
    return QStringLiteral(
               "WITH %1B AS (%2),"
               " N AS (SELECT %3 AS CdQuebra, %4 AS DsCurva, B.QtMes, B.VlMes, B.QtFora, B.VlFora FROM B %5),"
               " G AS (%6%7) %8")
        .arg(linhasLidas, somados, codigo, nome.Descricao, nome.Juncoes, linhas,
             linhasTambem ? QStringLiteral(" OFFSET 0") : QString(), resultado);
}

namespace {
// An amount as read: held as a Moeda, taken in place.
Moeda ValorLido(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Moeda>() ? *static_cast<const Moeda *>(v.constData())
                                                         : Moeda::DeVariant(v);
}

// A code as the field shows it: a text as it is, a whole number in digits.
QString CodigoLido(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.metaType() == QMetaType::fromType<QString>())
        return *static_cast<const QString *>(v.constData());
    if (v.metaType() == QMetaType::fromType<int>())
        return QString::number(*static_cast<const int *>(v.constData()));
    return v.toString();
}
} // namespace

void TConsultaCurva::Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas)
{
    Impressas.clear();
    SomaQt = SomaVl = SomaPc = Moeda();
    PcIndefinido = true;
    TConsultaLote::Busca(nomes, tipos, linhas);
    if (linhas.isEmpty())
        return;
    const auto coluna = [&nomes](const char *nome) { return Indice(nomes, QLatin1String(nome)); };
    const int cdQuebra = coluna("CdQuebra"), qtMes = coluna("QtVendasMes"), vlMes = coluna("VlVendasMes");
    const int qtAno = Acumuladas ? coluna("QtVendasAno") : -1, vlAno = Acumuladas ? coluna("VlVendasAno") : -1;
    // The two figures a line prints, by line.
    std::vector<std::pair<Moeda, Moeda>> figuras;
    figuras.reserve(size_t(linhas.size()));
    // The ranking's totals: every line's, then only the lines that sold
    // something are kept, in their order.
    Moeda qtTotal, vlTotal;
    if (!Acumuladas) {
        qsizetype mantidas = 0;
        for (qsizetype k = 0; k < linhas.size(); ++k) {
            const Moeda qt = ValorLido(linhas[k][qtMes]), vl = ValorLido(linhas[k][vlMes]);
            qtTotal += qt;
            vlTotal += vl;
            if (vl <= Moeda())
                continue;
            figuras.emplace_back(qt, vl);
            if (mantidas != k)
                linhas[mantidas] = std::move(linhas[k]);
            ++mantidas;
        }
        linhas.resize(mantidas);
        if (linhas.isEmpty())
            return;
    } else {
        for (const Registro &r : std::as_const(linhas))
            figuras.emplace_back(ValorLido(r[PorValor ? vlMes : qtMes]), ValorLido(r[PorValor ? vlAno : qtAno]));
    }
    const qsizetype total = linhas.size();
    Impressas.resize(size_t(total));
    const int partes = std::clamp(std::min(int(total / 4096), QThread::idealThreadCount() / 2), 1, 4);
    struct TSomas {
        Moeda Qt, Vl, Pc;
        bool PcIndefinido = true;
    };
    std::vector<TSomas> somas(static_cast<size_t>(partes));
    const QString zero = QStringLiteral("0"), semParte = QStringLiteral("-");
    EmParalelo(partes, [&](int t) {
        const TFormatoNumero valor(FormatoValor), quantidade(FormatoQuantidade);
        // The accumulated comparison by quantity shows both figures as quantities.
        const TFormatoNumero &linha = Acumuladas && !PorValor ? quantidade : valor;
        TSomas &s = somas[size_t(t)];
        for (qsizetype k = total * t / partes, fim = total * (t + 1) / partes; k < fim; ++k) {
            const auto &[qt, vl] = figuras[size_t(k)];
            const std::optional<Moeda> pc = Acumuladas ? TRelCurvaVendas::Percentual(qt, vl)
                                            : PorValor  ? TRelCurvaVendas::Percentual(vl, vlTotal)
                                                        : TRelCurvaVendas::Percentual(qt, qtTotal);
            TImpressa &l = Impressas[size_t(k)];
            // A neighbourhood's code is its name; the column shows none.
            l.Codigo = SemCodigo ? zero : CodigoLido(linhas[k][cdQuebra]);
            l.Qt = (Acumuladas ? linha : quantidade)(qt);
            l.Vl = linha(vl);
            l.Pc = pc ? valor(*pc) + QStringLiteral(" %") : semParte;
            s.Qt += qt;
            s.Vl += vl;
            if (pc) {
                s.Pc += *pc;
                s.PcIndefinido = false;
            }
        }
    });
    for (const TSomas &s : somas) {
        SomaQt += s.Qt;
        SomaVl += s.Vl;
        SomaPc += s.Pc;
        PcIndefinido = PcIndefinido && s.PcIndefinido;
    }
}

void TRelCurvaVendas::MontaBandas()
{
    const int dir = Qt::AlignRight;
    auto negrito = [](TRelRotulo *r) {
        r->Fonte.Negrito = true;
        return r;
    };
    auto rotulo = [](TRelBanda *b, const TColuna &c, const QString &t, int a = Qt::AlignLeft) {
        return b->Rotulo(c.X, 0.8, c.L, 4, t, a);
    };
    bndColunas->Cor = QColor(0xE0, 0xE0, 0xE0);
    negrito(rotulo(bndColunas, cCodigo, QStringLiteral("Código")));
    QRLabelVariacao = negrito(rotulo(bndColunas, cCurva, QString()));
    QRLabelQtde = negrito(rotulo(bndColunas, cQtde, QString(), dir));
    QRLabelValor = negrito(rotulo(bndColunas, cValor, QString(), dir));
    negrito(rotulo(bndColunas, cPerc, QStringLiteral("% Perc."), dir));

    // One line per row; its figures were written as the rows were read, so
    // every rendering, the preview's and each print's, shows the same sums.
    TRelBanda *det = QuickRep1.Detalhe(4.5);
    auto celula = [det](const TColuna &c, int a) {
        auto *r = det->Rotulo(c.X, 0.3, c.L, 4, QString(), a);
        return r;
    };
    QRCodigo = negrito(celula(cCodigo, Qt::AlignLeft));
    QRCurva = celula(cCurva, Qt::AlignLeft);
    QRQtVendas = celula(cQtde, dir);
    QRVlVendas = celula(cValor, dir);
    QRLabelPc = celula(cPerc, dir);
    det->AntesImprimir = [this](TRelBanda &) {
        const TConsultaCurva::TImpressa &l = ADOQuery1.Impressas[size_t(ADOQuery1.RecNo() - 1)];
        QRCodigo->Texto = l.Codigo;
        QRCurva->Texto = m_dsCurva->AsString();
        QRQtVendas->Texto = l.Qt;
        QRVlVendas->Texto = l.Vl;
        QRLabelPc->Texto = l.Pc;
        return true;
    };

    TRelBanda *res = QuickRep1.Resumo(7);
    res->Adiciona<TRelLinha>(0, 0.5, QuickRep1.LarguraUtil(), 0);
    negrito(res->Rotulo(cCurva.X, 1.5, cCurva.L, 4, QStringLiteral("Totais:"), dir));
    QRTtQtde = negrito(res->Rotulo(cQtde.X, 1.5, cQtde.L, 4, QString(), dir));
    QRTtValor = negrito(res->Rotulo(cValor.X, 1.5, cValor.L, 4, QString(), dir));
    QRTtPerc = negrito(res->Rotulo(cPerc.X, 1.5, cPerc.L, 4, QString(), dir));
    res->AntesImprimir = [this](TRelBanda &) {
        const TFormatoNumero valor(m_formatoValor), quantidade(ADOQuery1.FormatoQuantidade);
        const TFormatoNumero &linha = InAcumuladas == 1 && InExibir == 0 ? quantidade : valor;
        QRTtQtde->Texto = (InAcumuladas == 1 ? linha : quantidade)(ADOQuery1.SomaQt);
        QRTtValor->Texto = linha(ADOQuery1.SomaVl);
        std::optional<Moeda> pc;
        if (InAcumuladas == 0) {
            if (!ADOQuery1.PcIndefinido)
                pc = ADOQuery1.SomaPc;
        } else {
            pc = Percentual(ADOQuery1.SomaQt, ADOQuery1.SomaVl);
        }
        QRTtPerc->Texto = pc ? valor(*pc) + QStringLiteral(" %") : QStringLiteral("-");
        return true;
    };
}

bool TRelCurvaVendas::Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    IniciaImpressao(Cabecalho);
    InAcumuladas = Filtro.InAcumuladas;
    InExibir = Filtro.InExibir;
    InVisao = Filtro.InVisao;
    if (InAcumuladas == 0) {
        QRLabel1->Texto = QStringLiteral("Relatório Ranking de Vendas");
        QRLabelQtde->Texto = QStringLiteral("Qtde.");
        QRLabelValor->Texto = QStringLiteral("Total Líquido");
    } else {
        QRLabel1->Texto = QStringLiteral("Relatório de Vendas Acumuladas");
        QRLabelQtde->Texto = QStringLiteral("Mês");
        QRLabelValor->Texto = QStringLiteral("Acumulado");
    }
    QRLabelVariacao->Texto = Visao(InVisao);
    TParametros p;
    const QString sql = Sql(Filtro, DMParametros && DMParametros->InFantasiaRazaoSocial == 1, p);
    m_formatoValor = FormatoValor();
    ADOQuery1.Acumuladas = InAcumuladas == 1;
    ADOQuery1.PorValor = InExibir == 1;
    ADOQuery1.SemCodigo = InVisao == Bairro;
    ADOQuery1.FormatoValor = m_formatoValor;
    ADOQuery1.FormatoQuantidade = FormatoQuantidade();
    AbreAgregado(ADOQuery1, sql, p, LeSomasMensais(sql) ? SqlAjusteSomas : SqlSemJit);
    m_dsCurva = &ADOQuery1.FieldByName(QStringLiteral("DsCurva"));
    return !ADOQuery1.IsEmpty();
}

void TRelCurvaVendas::Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    Monta(Cabecalho, Filtro);
    Visualiza(ADOQuery1);
}

void RegistraRelatoriosRanking()
{
    // Kinds: 2 the ranking, 9 the accumulated sales of the year.
    for (int kind : {2, 9})
        RegistraRelatorioVendas(kind, [kind](const QStringList &cabecalho, const TFiltroVendas &filtro) {
            TFiltroVendas f = filtro;
            f.InAcumuladas = kind == 9 ? 1 : 0;
            TRelCurvaVendas rel;
            rel.Imprimir(cabecalho, f);
        });
}
