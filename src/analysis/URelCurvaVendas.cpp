#include "URelCurvaVendas.h"

#include "Formatos.h"
#include "data/Erros.h"
#include "UFiltroConsultaVendas.h"
#include "USelPedidos.h"
#include "URelVendasSql.h"
#include "params/UDamParametros.h"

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

TNome Nome(int visao, bool fantasiaRazao, bool comCidade)
{
    auto tabela = [](const char *t, const char *cd, const QString &ds) {
        return TNome{QStringLiteral("B.CdQuebra"), ds,
                     QStringLiteral("LEFT JOIN %1 A ON A.%2 = B.Chave").arg(QLatin1String(t), QLatin1String(cd))};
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
        TNome n = tabela("Produtos", "CdProduto", QStringLiteral("A.DsProduto"));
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
        const QString juncoes = QStringLiteral("LEFT JOIN Clientes CL ON CL.CdCliente = B.Chave "
                                               "LEFT JOIN Cidades A ON A.CdCidade = CL.CdCidade");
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
    // Whole months of closed orders by their closing date, broken down and
    // filtered no finer than the client and the product's group, are read
    // from the monthly sums by client (P then VendasMensaisClientes, no I
    // nor PR): the same lines, a few rows per client.
    const bool mensal = itens && f.InConsiderar == 1 && f.InData == 0 && SomasMensaisAtendem(f)
                        && f.CdProduto <= 0 && f.CdColecao <= 0 && (!v.Produtos || f.InVisao == GrupoProduto)
                        && f.InVisao != Status;
    const QString grupoProduto = mensal ? QStringLiteral("P.CdGrupoProduto") : QStringLiteral("PR.CdGrupoProduto");

    // The date that places a row in the period and in the years. Conditions
    // name plain columns where they can, so the planner estimates them.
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
        // The order's own closing date (the sums' month when they answer),
        // and an item's billing date for the installment basis: the ranking
        // places items, not installments.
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
    // The scan covers the whole years around the period for the accumulated
    // comparison, the period alone for the ranking.
    const bool acumuladas = f.InAcumuladas == 1;
    QDateTime inicio = f.DtInicial, fim = f.DtFinal;
    if (acumuladas) {
        inicio = QDateTime(QDate(f.DtInicial.date().year(), 1, 1), QTime(0, 0));
        fim = QDateTime(QDate(f.DtFinal.date().year(), 12, 31), QTime(23, 59, 59, 999));
    }
    // The sums' months stand for their whole months; over the lines the
    // shared period takes the last second whole.
    const auto mes = [](const QDateTime &d) { return QDate(d.date().year(), d.date().month(), 1); };
    if (mensal)
        c.Adiciona(QStringLiteral("%1 BETWEEN :DtAnoInicial AND :DtAnoFinal").arg(data), QStringLiteral("DtAnoInicial"),
                   mes(inicio));
    else
        c.Periodo(data, inicio, fim, QStringLiteral("DtAno"));
    // The ranking takes every shared filter but the payment term, and one
    // represented firm and the client's state besides. The sums by client
    // keep the product's group on their own row.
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
    p = c.Parametros();
    if (mensal)
        p.Adiciona(QStringLiteral("DtAnoFinal"), mes(fim));

    QString qt, vl, fontes, condicoes = c.E();
    if (mensal) {
        // The net not rounded, as summed over the lines below.
        qt = QStringLiteral("P.QtProduto");
        vl = QStringLiteral("P.VlLiquidoExato");
        if (f.InTrocas == 0 || f.InTrocas == 1)
            condicoes += QStringLiteral(" AND P.InTroca = %1").arg(f.InTrocas);
    } else if (itens) {
        qt = QStringLiteral("I.QtProduto");
        vl = QStringLiteral("I.QtProduto * I.VlProduto") + SqlFatoresDesconto();
        fontes = QStringLiteral("JOIN Itensped I ON I.CdPedido = P.CdPedido JOIN Produtos PR ON PR.CdProduto = I.CdProduto ");
        if (desenhos)
            fontes += QStringLiteral("JOIN DesenhosProgramas DP ON DP.CdPrograma = I.CdDesenhoPrograma "
                                     "JOIN Desenhos D ON D.CdDesenho = DP.CdDesenho ");
        condicoes += SqlCondicaoTrocas(f.InTrocas);
    } else {
        qt = QStringLiteral("0");
        vl = QStringLiteral("COALESCE(PC.VlComissao, 0)");
        fontes = QStringLiteral("JOIN Parcpedi PP ON PP.CdPedido = P.CdPedido "
                                "JOIN PedidosComissoes PC ON PC.CdPedido = PP.CdPedido AND PC.CdParcela = PP.CdParcela ");
    }
    // The ranking's scan is the period: its year figures are the period's
    // and are never printed. The accumulated scan sums the rows inside and
    // outside the period apart, so each row's value is worked out once.
    QString somas;
    if (acumuladas) {
        QString dentro;
        if (mensal) {
            p.Adiciona(QStringLiteral("DtInicial"), mes(f.DtInicial));
            p.Adiciona(QStringLiteral("DtFinal"), mes(f.DtFinal));
            dentro = QStringLiteral("%1 BETWEEN :DtInicial AND :DtFinal").arg(data);
        } else {
            TCondicoes periodo;
            periodo.Periodo(data, f.DtInicial, f.DtFinal);
            for (const auto &[nome, valor] : periodo.Parametros().Itens())
                p.Adiciona(nome, valor);
            dentro = periodo.Todas();
        }
        somas = QStringLiteral("SUM(%1) FILTER (WHERE %3) AS QtMes, SUM(%2) FILTER (WHERE %3) AS VlMes, "
                               "SUM(%1) FILTER (WHERE NOT (%3)) AS QtFora, SUM(%2) FILTER (WHERE NOT (%3)) AS VlFora")
                    .arg(qt, vl, dentro);
    } else {
        somas = QStringLiteral("SUM(%1) AS QtMes, SUM(%2) AS VlMes, NULL::NUMERIC AS QtFora, NULL::NUMERIC AS VlFora")
                    .arg(qt, vl);
    }
    const TNome nome = Nome(f.InVisao, FantasiaRazao, f.CdCidade > 0);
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
    const QString ordem = acumuladas ? QStringLiteral("WHERE VlVendasAno > 0 ORDER BY DsCurva, CdQuebra")
                          : f.InExibir == 1
                              ? QStringLiteral("WHERE VlVendasMes > 0 ORDER BY VlVendasMes DESC, QtVendasMes DESC, CdQuebra")
                              : QStringLiteral("WHERE VlVendasMes > 0 ORDER BY QtVendasMes DESC, VlVendasMes DESC, CdQuebra");
    return QStringLiteral(
               "WITH B AS ("
               " SELECT %1 AS Chave, CAST(%1 AS VARCHAR(25)) AS CdQuebra, %2"
               " FROM %10 %3"
               "JOIN Clientes C ON C.CdCliente = P.CdCliente LEFT JOIN Cidades CI ON CI.CdCidade = C.CdCidade"
               " WHERE TRUE%4 GROUP BY 1),"
               " N AS (SELECT %5 AS CdQuebra, %6 AS DsCurva, B.QtMes, B.VlMes, B.QtFora, B.VlFora FROM B %7),"
               " G AS (%8),"
               " T AS (SELECT G.*, SUM(QtVendasMes) OVER () AS QtTotal, SUM(VlVendasMes) OVER () AS VlTotal FROM G)"
               " SELECT * FROM T %9")
        .arg(f.InVisao == GrupoProduto ? grupoProduto : QLatin1String(v.Chave), somas, fontes, condicoes, nome.Codigo,
             nome.Descricao, nome.Juncoes, linhas, ordem)
        .arg(mensal ? QStringLiteral("VendasMensaisClientes P") : QStringLiteral("Pedidos P"));
}

void TRelCurvaVendas::Zera()
{
    m_qt = m_vl = m_perc = Moeda();
    m_percIndefinido = true;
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
    // Every rendering, the preview's and each print's, sums from zero.
    bndCabecalho->AntesImprimir = [this](TRelBanda &) {
        if (QuickRep1.PaginaAtual() == 1)
            Zera();
        return true;
    };

    // One line per row; its texts are set before it prints, from the fields
    // and formats looked up once per opening.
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
        std::optional<Moeda> pc;
        if (InAcumuladas == 0) {
            m_linhaQt = m_qtMes->AsMoeda();
            m_linhaVl = m_vlMes->AsMoeda();
            pc = InExibir == 1 ? Percentual(m_linhaVl, m_vlTotal) : Percentual(m_linhaQt, m_qtTotal);
        } else {
            m_linhaQt = (InExibir == 1 ? m_vlMes : m_qtMes)->AsMoeda();
            m_linhaVl = (InExibir == 1 ? m_vlAno : m_qtAno)->AsMoeda();
            pc = Percentual(m_linhaQt, m_linhaVl);
        }
        // A neighbourhood's code is its name; the column shows none.
        QRCodigo->Texto = InVisao == Bairro ? QStringLiteral("0") : m_cdQuebra->AsString();
        QRCurva->Texto = m_dsCurva->AsString();
        QRQtVendas->Texto = FormataNumero(InAcumuladas == 1 ? m_formatoLinha : m_formatoQuantidade, m_linhaQt);
        QRVlVendas->Texto = FormataNumero(m_formatoLinha, m_linhaVl);
        QRLabelPc->Texto = pc ? FormataNumero(m_formatoValor, *pc) + QStringLiteral(" %") : QStringLiteral("-");
        m_qt += m_linhaQt;
        m_vl += m_linhaVl;
        if (pc) {
            m_perc += *pc;
            m_percIndefinido = false;
        }
        return true;
    };

    TRelBanda *res = QuickRep1.Resumo(7);
    res->Adiciona<TRelLinha>(0, 0.5, QuickRep1.LarguraUtil(), 0);
    negrito(res->Rotulo(cCurva.X, 1.5, cCurva.L, 4, QStringLiteral("Totais:"), dir));
    QRTtQtde = negrito(res->Rotulo(cQtde.X, 1.5, cQtde.L, 4, QString(), dir));
    QRTtValor = negrito(res->Rotulo(cValor.X, 1.5, cValor.L, 4, QString(), dir));
    QRTtPerc = negrito(res->Rotulo(cPerc.X, 1.5, cPerc.L, 4, QString(), dir));
    res->AntesImprimir = [this](TRelBanda &) {
        QRTtQtde->Texto = FormataNumero(InAcumuladas == 1 ? m_formatoLinha : m_formatoQuantidade, m_qt);
        QRTtValor->Texto = FormataNumero(m_formatoLinha, m_vl);
        std::optional<Moeda> pc;
        if (InAcumuladas == 0) {
            if (!m_percIndefinido)
                pc = m_perc;
        } else {
            pc = Percentual(m_qt, m_vl);
        }
        QRTtPerc->Texto = pc ? FormataNumero(m_formatoValor, *pc) + QStringLiteral(" %") : QStringLiteral("-");
        return true;
    };
}

bool TRelCurvaVendas::Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    IniciaImpressao(Cabecalho);
    InAcumuladas = Filtro.InAcumuladas;
    InExibir = Filtro.InExibir;
    InVisao = Filtro.InVisao;
    Zera();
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
    AbreAgregado(ADOQuery1, sql, p, LeSomasMensais(sql) ? SqlAjusteSomas : SqlSemJit);
    m_formatoValor = FormatoValor();
    m_formatoQuantidade = FormatoQuantidade();
    m_formatoLinha = InAcumuladas == 1 && InExibir == 0 ? m_formatoQuantidade : m_formatoValor;
    m_cdQuebra = &ADOQuery1.FieldByName(QStringLiteral("CdQuebra"));
    m_dsCurva = &ADOQuery1.FieldByName(QStringLiteral("DsCurva"));
    m_qtMes = &ADOQuery1.FieldByName(QStringLiteral("QtVendasMes"));
    m_vlMes = &ADOQuery1.FieldByName(QStringLiteral("VlVendasMes"));
    m_qtAno = &ADOQuery1.FieldByName(QStringLiteral("QtVendasAno"));
    m_vlAno = &ADOQuery1.FieldByName(QStringLiteral("VlVendasAno"));
    if (ADOQuery1.IsEmpty())
        return false;
    // The period totals are the same on every row.
    ADOQuery1.First();
    m_qtTotal = ADOQuery1.FieldByName(QStringLiteral("QtTotal")).AsMoeda();
    m_vlTotal = ADOQuery1.FieldByName(QStringLiteral("VlTotal")).AsMoeda();
    return true;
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
