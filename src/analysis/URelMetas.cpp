#include "URelMetas.h"

#include "Formatos.h"

namespace {
const QString Formato = QStringLiteral("#,##0.00");

struct TColuna {
    double X, L;
};
const TColuna cItem{0, 12}, cRepresentada{13, 45}, cVendedor{59, 38}, cCliente{98, 50}, cGrupo{149, 30},
    cProduto{180, 40}, cMeta{221, 20}, cVendas{242, 20}, cPc{263, 14};

// The net value of an item line: its first discount, then the order's first five.
QString ValorLiquido()
{
    QString e = QStringLiteral("(I.QtProduto * I.VlProduto - I.QtProduto * I.VlProduto * COALESCE(I.PcDesconto, 0) / 100)");
    for (const char *c : {"P.PcDesconto", "P.PcDesconto2", "P.PcDesconto3", "P.PcDesconto4", "P.PcDesconto5"})
        e += QStringLiteral(" * (1 - COALESCE(%1, 0) / 100)").arg(QLatin1String(c));
    return e;
}
} // namespace

TRelMetas::TRelMetas(QObject *dono)
    : TRelVendasPadrao(QStringLiteral("TRelMetas"), TOrientacaoPapel::Paisagem, dono)
{
    QRLabel1->Texto = QStringLiteral("Relatório de Metas");
    bndColunas->Visivel = false;
    bndColunas->Altura = 0;
    MontaBandas();
}

TRelMetas::~TRelMetas() = default;

QString TRelMetas::Sql()
{
    // An item's code narrows the sales only when it is set; the period runs
    // to the end of the goal's last day.
    return QStringLiteral(
               "SELECT H.CdMeta, H.DtInicio, H.DtFim, H.DsMeta, M.CdItem, M.CdFornecedor, M.CdRepresentante,"
               " M.CdGrupoProduto, M.CdCliente, M.CdProduto, M.QtProduto, M.VlProduto,"
               " CASE WHEN COALESCE(M.CdFornecedor, 0) <= 0 THEN '-' ELSE F.DsFornecedor END AS DsFornecedor,"
               " CASE WHEN COALESCE(M.CdRepresentante, 0) <= 0 THEN '-' ELSE R.DsRepresentante END AS DsRepresentante,"
               " CASE WHEN COALESCE(M.CdGrupoProduto, 0) <= 0 THEN '-' ELSE G.DsGrupoProduto END AS DsGrupoProduto,"
               " CASE WHEN COALESCE(M.CdProduto, 0) <= 0 THEN '-' ELSE PD.DsProduto END AS DsProduto,"
               " CASE WHEN COALESCE(M.CdCliente, 0) <= 0 THEN '-' ELSE C.DsCliente END AS DsCliente,"
               " COALESCE(S.QtVenda, 0) AS QtVenda, COALESCE(S.VlVenda, 0) AS VlVenda"
               " FROM MetasHeader H JOIN Metas M ON M.CdMeta = H.CdMeta"
               " LEFT JOIN Fornecedores F ON F.CdFornecedor = M.CdFornecedor"
               " LEFT JOIN Represen R ON R.CdRepresentante = M.CdRepresentante"
               " LEFT JOIN GruposProduto G ON G.CdGrupoProduto = M.CdGrupoProduto"
               " LEFT JOIN Produtos PD ON PD.CdProduto = M.CdProduto"
               " LEFT JOIN Clientes C ON C.CdCliente = M.CdCliente"
               " LEFT JOIN LATERAL (SELECT SUM(I.QtProduto) AS QtVenda, ROUND(SUM(%1), 4) AS VlVenda"
               "  FROM Itensped I JOIN Pedidos P ON P.CdPedido = I.CdPedido JOIN Produtos PR ON PR.CdProduto = I.CdProduto"
               "  WHERE P.DtFechamento >= H.DtInicio AND P.DtFechamento < CAST(H.DtFim AS date) + 1"
               "  AND P.InStatus = 1 AND COALESCE(P.InBonificacao, 0) + COALESCE(I.InBonificacao, 0) = 0"
               "  AND (COALESCE(M.CdFornecedor, 0) <= 0 OR P.CdFornecedor = M.CdFornecedor)"
               "  AND (COALESCE(M.CdRepresentante, 0) <= 0 OR P.CdRepresentante = M.CdRepresentante)"
               "  AND (COALESCE(M.CdCliente, 0) <= 0 OR P.CdCliente = M.CdCliente)"
               "  AND (COALESCE(M.CdGrupoProduto, 0) <= 0 OR PR.CdGrupoProduto = M.CdGrupoProduto)"
               "  AND (COALESCE(M.CdProduto, 0) <= 0 OR I.CdProduto = M.CdProduto)) S ON TRUE"
               " WHERE H.CdMeta = :CdMeta ORDER BY H.CdMeta, M.CdItem")
        .arg(ValorLiquido());
}

std::optional<Moeda> TRelMetas::Percentual(const Moeda &vendas, const Moeda &meta)
{
    if (meta <= Moeda())
        return std::nullopt;
    return vendas * Moeda(100) / meta;
}

Moeda TRelMetas::Meta()
{
    const Moeda qt = qMetas.FieldByName(QStringLiteral("QtProduto")).AsMoeda();
    return qt > Moeda() ? qt : qMetas.FieldByName(QStringLiteral("VlProduto")).AsMoeda();
}

Moeda TRelMetas::Venda()
{
    return qMetas.FieldByName(QStringLiteral("QtProduto")).AsMoeda() > Moeda()
               ? qMetas.FieldByName(QStringLiteral("QtVenda")).AsMoeda()
               : qMetas.FieldByName(QStringLiteral("VlVenda")).AsMoeda();
}

void TRelMetas::MontaBandas()
{
    const int dir = Qt::AlignRight;
    const double largura = QuickRep1.LarguraUtil();
    auto campo = [this](const char *n) { return qMetas.FieldByName(QLatin1String(n)); };
    bndCabecalho->AntesImprimir = [this](TRelBanda &) {
        if (QuickRep1.PaginaAtual() == 1)
            TotalMeta = TotalVenda = Moeda();
        return true;
    };

    TRelGrupo *g = QuickRep1.AdicionaGrupo([campo] { return campo("CdMeta").Value(); }, 14, 9);
    g->Cabecalho->Adiciona<TRelMoldura>(0, 0.5, largura, 6);
    QRMeta = g->Cabecalho->Rotulo(2, 1.3, largura / 2, 4.5, QString());
    QRPeriodo = g->Cabecalho->Rotulo(largura / 2, 1.3, largura / 2 - 2, 4.5, QString(), dir);
    QRMeta->Fonte.Negrito = QRPeriodo->Fonte.Negrito = true;
    for (auto [c, t, a] : {std::tuple{cItem, "Item", int(Qt::AlignLeft)}, {cRepresentada, "Representada", int(Qt::AlignLeft)},
                           {cVendedor, "Vendedor", int(Qt::AlignLeft)}, {cCliente, "Cliente", int(Qt::AlignLeft)},
                           {cGrupo, "Grupo Produtos", int(Qt::AlignLeft)}, {cProduto, "Produto", int(Qt::AlignLeft)},
                           {cMeta, "Meta", dir}, {cVendas, "Vendas", dir}, {cPc, "%", dir}})
        g->Cabecalho->Rotulo(c.X, 8, c.L, 4, QString::fromUtf8(t), a)->Fonte.Italico = true;
    g->Cabecalho->Adiciona<TRelLinha>(0, 12.8, largura, 0);
    g->Cabecalho->AntesImprimir = [this, campo](TRelBanda &) {
        QRMeta->Texto = QStringLiteral("Meta: %1 [%2]").arg(campo("DsMeta").AsString().trimmed(), campo("CdMeta").AsString());
        QRPeriodo->Texto = QStringLiteral("Período: %1 até %2")
                               .arg(FormataDataHora(QStringLiteral("dd/mm/yyyy"), campo("DtInicio").AsDateTime()),
                                    FormataDataHora(QStringLiteral("dd/mm/yyyy"), campo("DtFim").AsDateTime()));
        return true;
    };

    TRelBanda *det = QuickRep1.Detalhe(4.5);
    auto texto = [det](const TColuna &c, int a, std::function<QVariant()> valor) {
        auto *t = det->Adiciona<TRelTexto>(c.X, 0.3, c.L, 4);
        t->Alinhamento = a;
        t->Valor = std::move(valor);
    };
    texto(cItem, Qt::AlignLeft, [campo] { return campo("CdItem").AsString(); });
    texto(cRepresentada, Qt::AlignLeft, [campo] { return campo("DsFornecedor").AsString().trimmed(); });
    texto(cVendedor, Qt::AlignLeft, [campo] { return campo("DsRepresentante").AsString().trimmed(); });
    texto(cCliente, Qt::AlignLeft, [campo] { return campo("DsCliente").AsString().trimmed(); });
    texto(cGrupo, Qt::AlignLeft, [campo] { return campo("DsGrupoProduto").AsString().trimmed(); });
    texto(cProduto, Qt::AlignLeft, [campo] { return campo("DsProduto").AsString().trimmed(); });
    texto(cMeta, dir, [this] { return FormataNumero(Formato, Meta()); });
    texto(cVendas, dir, [this] { return FormataNumero(Formato, Venda()); });
    texto(cPc, dir, [this] {
        const auto pc = Percentual(Venda(), Meta());
        return pc ? FormataNumero(Formato, *pc) + QStringLiteral(" %") : QString();
    });
    det->AntesImprimir = [this](TRelBanda &) {
        TotalMeta += Meta();
        TotalVenda += Venda();
        return true;
    };

    TRelBanda *rod = g->Rodape.get();
    rod->Adiciona<TRelLinha>(cMeta.X, 0.5, largura - cMeta.X, 0);
    rod->Rotulo(cProduto.X, 1.5, cProduto.L, 4, QStringLiteral("Total:"), dir)->Fonte.Negrito = true;
    QRTotalMeta = rod->Rotulo(cMeta.X, 1.5, cMeta.L, 4, QString(), dir);
    QRTotalVenda = rod->Rotulo(cVendas.X, 1.5, cVendas.L, 4, QString(), dir);
    QRTotalPc = rod->Rotulo(cPc.X, 1.5, cPc.L, 4, QString(), dir);
    QRTotalMeta->Fonte.Negrito = QRTotalVenda->Fonte.Negrito = QRTotalPc->Fonte.Negrito = true;
    rod->AntesImprimir = [this](TRelBanda &) {
        QRTotalMeta->Texto = FormataNumero(Formato, TotalMeta);
        QRTotalVenda->Texto = FormataNumero(Formato, TotalVenda);
        const auto pc = Percentual(TotalVenda, TotalMeta);
        QRTotalPc->Texto = pc ? FormataNumero(Formato, *pc) + QStringLiteral(" %") : QString();
        TotalMeta = TotalVenda = Moeda();
        return true;
    };
}

bool TRelMetas::Monta(int CdMeta)
{
    IniciaImpressao({QStringLiteral("Meta: ") + QString::number(CdMeta)});
    // A goal of a year reads a year of order lines: without compiling its
    // expressions to machine code, as the other sales sums.
    AbreAgregado(qMetas, Sql(), TParametros{{QStringLiteral("CdMeta"), CdMeta}});
    return !qMetas.IsEmpty();
}

void TRelMetas::Imprimir(int CdMeta)
{
    Monta(CdMeta);
    Visualiza(qMetas);
}
