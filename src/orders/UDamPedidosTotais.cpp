// The orders module's totals: the sums over the items, the adjustments and the commission average.

#include "UDamPedidos.h"

#include "URotinas.h"
#include "URotinasBanco.h"
#include "UMensagens.h"
#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "orders/UContaPedido.h"
#include "orders/UDamPedidosInterno.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"

#include <QSqlQuery>
#include <optional>

using namespace DamPedidosInterno;

// ---------------------------------------------------------------- totals

namespace {
// The order's sums in one pass over its items: the product value, with and
// without IPI (the discounts as whole factors of 100, divided once at the
// end: the same exact value with far fewer digits to carry), and the quantity (items of existing products, bonus items
// outside), and the commission average over every item: C / P x 100 rounded
// once to four places (null when either is not above 0).
struct TSomasPedido {
    Moeda Quantidade, Valor, ValorComIpi;
    Moeda P;
    QVariant Media;
};

// True when the server itself guarantees that every item's product exists
// (the items' key on the products, validated): the totals then need no
// look-up of the product per item, which cost more than the sum itself.
// Asked once per connection session.
bool ProdutoDoItemGarantido()
{
    TConexao &c = ConexaoAtual();
    c.Banco();
    static const TConexao *conexao = nullptr;
    static const void *sessaoPq = nullptr;
    static quint64 sessao = 0;
    static bool garantido = false;
    if (conexao != &c || sessao != c.Sessao() || sessaoPq != c.Pq()) {
        garantido = ValorUnico(QStringLiteral(
            "SELECT EXISTS (SELECT 1 FROM pg_constraint K"
            " JOIN pg_attribute A ON A.attrelid = K.conrelid AND A.attnum = K.conkey[1]"
            " JOIN pg_attribute B ON B.attrelid = K.confrelid AND B.attnum = K.confkey[1]"
            " WHERE K.contype = 'f' AND K.convalidated AND cardinality(K.conkey) = 1"
            " AND K.conrelid = to_regclass('itensped') AND K.confrelid = to_regclass('produtos')"
            " AND A.attname = 'cdproduto' AND B.attname = 'cdproduto')"), {}, &c).toBool();
        conexao = &c;
        sessao = c.Sessao();
        sessaoPq = c.Pq();
    }
    return garantido;
}

TSomasPedido SomasPedido(int pedido, const QVariant &PcComissaoPedido)
{
    // Items of unknown products count only in the commission base.
    const bool garantido = ProdutoDoItemGarantido();
    const QString existe = garantido ? QStringLiteral("I.CdProduto IS NOT NULL") : QStringLiteral("PR.CdProduto IS NOT NULL");
    const QString produtos = garantido ? QString() : QStringLiteral("  LEFT JOIN Produtos PR ON PR.CdProduto = I.CdProduto");
    // Each item's value, its net value (without and with IPI, every digit
    // kept) and its value times its own commission are kept by the server in
    // the item (sql/086), so the sums only add them up and round once; items
    // without a commission of their own take the order's: PC x their summed
    // value. The average is C / P x 100 taken as one division: sum(QV x c) / P.
    const QString conta = QStringLiteral("%1 AND COALESCE(I.InBonificacao, 0) <> 1").arg(existe);
    QSqlQuery q = ExecutaPreparado(QStringLiteral(
        "SELECT Q, V, VI, CP, B, CASE WHEN CP > 0 AND B > 0 THEN ROUND(CP / B, 4) END FROM ("
        "SELECT COALESCE(SUM(COALESCE(I.QtProduto, 0)) FILTER (WHERE %2), 0) AS Q,"
        "       ROUND(COALESCE(SUM(I.VlItemLiquido) FILTER (WHERE %2), 0), 4) AS V,"
        "       ROUND(COALESCE(SUM(I.VlItemLiquidoIpi) FILTER (WHERE %2), 0), 4) AS VI,"
        "       COALESCE(SUM(I.VlItemComissao), 0)"
        "     + COALESCE(CAST(:pc AS NUMERIC) * SUM(I.VlItemBruto) FILTER (WHERE I.VlItemComissao IS NULL), 0) AS CP,"
        "       COALESCE(SUM(I.VlItemBruto), 0) AS B"
        "  FROM Itensped I"
        "%1"
        " WHERE I.CdPedido = :p) S").arg(produtos, conta),
        {{QStringLiteral("p"), pedido}, {QStringLiteral("pc"), PcComissaoPedido}});
    TSomasPedido r;
    if (q.next()) {
        r.Quantidade = Moeda::DeVariant(q.value(0));
        r.Valor = Moeda::DeVariant(q.value(1));
        r.ValorComIpi = Moeda::DeVariant(q.value(2));
        r.P = Moeda::DeVariant(q.value(4));
        r.Media = q.value(5);
    }
    return r;
}
} // namespace

Moeda TDMPedidos::TotalizaPedido(Moeda &Quantidade, Moeda &ValorComIpi)
{
    const int pedido = TabPedidos->Active() && !TabPedidos->IsEmpty()
                           ? TabPedidos->FieldByName(QStringLiteral("CdPedido")).AsInteger()
                           : CdPedidoAtual;
    const TSomasPedido s = SomasPedido(pedido, QVariant());
    Quantidade = s.Quantidade;
    ValorComIpi = s.ValorComIpi;
    return s.Valor;
}

Moeda TDMPedidos::TotalizaPedido()
{
    Moeda q, ipi;
    return TotalizaPedido(q, ipi);
}

void TDMPedidos::ValoresTotais(Moeda &Quantidade, Moeda &SemIpi, Moeda &ComIpi)
{
    Moeda comIpi;
    const Moeda v = TotalizaPedido(Quantidade, comIpi);
    AplicaAjustes(v, comIpi, SemIpi, ComIpi);
}

void TDMPedidos::AplicaAjustes(const Moeda &Valor, const Moeda &ValorComIpi, Moeda &SemIpi, Moeda &ComIpi) const
{
    Moeda ajuste = TabPedidos->FieldByName(QStringLiteral("VlAcrescimo")).AsMoeda();
    for (int k = 1; k <= 7; ++k)
        ajuste -= TabPedidos->FieldByName(NomeValorDesconto(k)).AsMoeda();
    SemIpi = Valor + ajuste;
    ComIpi = ValorComIpi + ajuste;
}

bool TDMPedidos::GravaMediaComissao(const QVariant &Media, Moeda &PcComissao)
{
    if (Media.isNull() || !Media.isValid())
        return false;
    TDataSet &p = *TabPedidos;
    PcComissao = Moeda::DeVariant(Media);
    if (p.State() == TEstadoDataSet::dsBrowse)
        p.Edit();
    p.FieldByName(QStringLiteral("PcComissao")) = V(PcComissao);
    return true;
}

bool TDMPedidos::MediaComissao(Moeda &PcComissao)
{
    TDataSet &p = *TabPedidos;
    const TSomasPedido s = SomasPedido(p.FieldByName(QStringLiteral("CdPedido")).AsInteger(),
                                       p.FieldByName(QStringLiteral("PcComissao")).Value());
    return GravaMediaComissao(s.Media, PcComissao);
}

void TDMPedidos::TotaisEComissao(Moeda &Quantidade, Moeda &SemIpi, Moeda &ComIpi, QVariant &MediaComissao)
{
    TDataSet &p = *TabPedidos;
    const TSomasPedido s = SomasPedido(p.FieldByName(QStringLiteral("CdPedido")).AsInteger(),
                                       p.FieldByName(QStringLiteral("PcComissao")).Value());
    Quantidade = s.Quantidade;
    AplicaAjustes(s.Valor, s.ValorComIpi, SemIpi, ComIpi);
    MediaComissao = s.Media;
}
