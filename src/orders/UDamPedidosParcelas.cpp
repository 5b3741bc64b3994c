// The orders module's commissions and installments: generating, adjusting and deleting them, for the order and for its deliveries.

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

namespace {
// After a failed write the list is reopened when it can be; the write's own
// error is the one that goes on.
template <class F> void ReabreSemErro(F reabre)
{
    // Callers rethrow right after this returns, so an exception leaving here would replace the
    // write's error.
    try {
        reabre();
    } catch (...) {
    }
}
} // namespace

// ---------------------------------------------------------------- commissions and installments

void TDMPedidos::BuscaComissao()
{
    TDataSet &p = *TabPedidos;
    int fixo = 0;
    // The call also fills fixo, which is stored even when the rate found is zero.
    const Moeda pc = DMParametros->BuscaConfigComissao(p.FieldByName(QStringLiteral("CdFornecedor")).AsInteger(),
                                                       p.FieldByName(QStringLiteral("CdRepresentante")).AsInteger(), fixo,
                                                       p.FieldByName(QStringLiteral("CdCliente")).AsInteger());
    p.FieldByName(QStringLiteral("InComissao2")) = fixo;
    // A configured rate above zero wins; otherwise the representative's own rate is used. Both
    // fields are only set on the current row, and nothing is posted here.
    p.FieldByName(QStringLiteral("PcComissao2")) =
        V(pc > Moeda() ? pc
                       : DMParametros->ComissaoRepresentante(p.FieldByName(QStringLiteral("CdRepresentante")).AsInteger()));
}

Moeda TDMPedidos::ParcelasPagas()
{
    // The order comes from the TabPedidos row, not from CdPedidoAtual. Null payments and an order
    // without installments both count as zero.
    QSqlQuery q = ExecutaPreparado(
        QStringLiteral("SELECT COALESCE(SUM(COALESCE(VlParcelaPaga, 0)), 0) FROM Parcpedi WHERE CdPedido = :p"),
        {{QStringLiteral("p"), TabPedidos->FieldByName(QStringLiteral("CdPedido")).AsInteger()}});
    return Moeda::DeVariant(q.next() ? q.value(0) : QVariant());
}

// The commission of an installment and the agent's part of it, in cents.
static std::pair<Moeda, Moeda> ComissoesParcela(Moeda PcComissao, Moeda PcComissao2, Moeda VlParcela)
{
    // The second commission is a percentage of the first, already rounded, and not of the
    // installment. With 5 and 40 percent on 1000.00, the results are 50.00 and 20.00.
    const Moeda c = MultiplicaDivide(PcComissao, VlParcela, Cem, 2);
    return {c, MultiplicaDivide(PcComissao2, c, Cem, 2)};
}

void TDMPedidos::GeraParcelas()
{
    ConfereGravacao();
    TDataSet &p = *TabPedidos;
    auto f = [&](const char *c) -> TField & { return p.FieldByName(QLatin1String(c)); };
    // A commission below 0.01 needs the user's consent; refusing leaves the old schedule as it
    // was.
    if (f("PcComissao").AsMoeda() < Centavo && !Pergunta(MsgSemComissao))
        return;
    if (ParcelasPagas() > Centavo)
        throw EErro(MsgParcelasPagasRegerar);

    const int pedido = f("CdPedido").AsInteger();
    // The schedule is in cents, so its parts add up to the base exactly.
    Moeda base = TotalizaPedido() + f("VlAcrescimo").AsMoeda();
    // The discounts are taken from their stored values, not from the percentages, so the values
    // must be up to date before this runs. A product value of 1000.00 with 50.00 added and 30.00
    // in discounts gives a base of 1020.00.
    for (int k = 1; k <= 7; ++k)
        base -= p.FieldByName(NomeValorDesconto(k)).AsMoeda();
    base = Arredonda(base, 2);

    // These defaults stand when the order has no payment condition or the condition is not found:
    // one installment due on the DtParcelamento date. The entry flag has no effect then, because
    // an entry also needs two or more installments.
    int n = 1, primeira = 0, intervalo = 0;
    bool comEntrada = true;
    if (!f("CdCondicao").IsNull()) {
        bool entrada = false;
        int np = 0, dp = 0, ni = 0;
        QString ds;
        DMParametros->DadosCondicao(f("CdCondicao").AsInteger(), {}, entrada, np, dp, ni, ds);
        if (DMParametros->ExisteCondicao(f("CdCondicao").AsInteger(), {})) {
            n = np;
            primeira = dp;
            intervalo = ni;
            comEntrada = entrada;
        }
    }
    // A condition without installments, or a firm whose commission payment setting is 0, gets a
    // single installment due on the base date, whatever the condition says.
    if (n <= 0 || DMParametros->PagtoComissaoFornecedor(f("CdFornecedor").AsInteger()) == 0) {
        n = 1;
        primeira = 0;
    }
    // A VlEntrada on an order with a single installment is ignored.
    const Moeda entrada = comEntrada && n >= 2 ? Arredonda(f("VlEntrada").AsMoeda(), 2) : Moeda();
    // The required fields are checked before the list is closed or a row deleted, so a refusal
    // leaves the old schedule in place.
    if (f("DtParcelamento").IsNull())
        throw EErroValidacao(QStringLiteral("DtParcelamento"), MsgDataBase);
    if (comEntrada && n >= 2 && entrada.EhZero())
        throw EErroValidacao(QStringLiteral("VlEntrada"), MsgValorEntrada);
    if (comEntrada && n >= 2 && f("DtEntrada").IsNull())
        throw EErroValidacao(QStringLiteral("DtEntrada"), MsgDataEntrada);
    // The installments after the entry would be negative.
    if (entrada > base)
        throw EErroValidacao(QStringLiteral("VlEntrada"), MsgEntradaAcima);
    // Each installment gets at least a cent: with less, the rounded ones
    // would exceed the value and the last, taking the remainder, go
    // negative. The schedule then has fewer installments.
    const Moeda resto = base - entrada;
    // The entry is one of the condition's n installments, so the rest is divided among n - 1.
    int regulares = entrada > Moeda() ? n - 1 : n;
    const auto valorDe = [&](int m) { return MultiplicaDivide(resto, Moeda(1), Moeda(m), 2); };
    // The second test is on what the last installment would receive. With 0.02 in three parts,
    // each rounds to 0.01 and the last would get 0.00, so the count drops to two parts of 0.01.
    while (resto > Moeda() && regulares > 1
           && (valorDe(regulares) < Centavo || resto - valorDe(regulares) * Moeda(regulares - 1) < Centavo))
        --regulares;
    // The count is rebuilt from the reduced number of regular installments, and the loop below
    // stops at it.
    n = regulares + (entrada > Moeda() ? 1 : 0);
    const Moeda parcela = valorDe(regulares);

    const Moeda pc = f("PcComissao").AsMoeda(), pc2 = f("PcComissao2").AsMoeda();
    const QDateTime emissao = f("DtParcelamento").AsDateTime();
    const QVariant cliente = f("CdCliente").Value();
    struct TLinha {
        QDateTime Vencimento;
        Moeda Valor;
    };
    // The whole schedule is worked out in memory first, so its total is settled before the
    // database is touched.
    std::vector<TLinha> linhas;
    QDateTime d = emissao;
    int i = 0;
    if (entrada > Moeda()) {
        // Starting at 1 makes the first regular installment number 2, so it falls one interval
        // after DtEntrada and the condition's first delay is not used.
        i = 1;
        d = f("DtEntrada").AsDateTime();
        linhas.push_back({d, entrada});
    }
    Moeda soma = entrada;
    while (i < n) {
        ++i;
        // Each date builds on the one before. Without an entry, a first delay of 30 and an
        // interval of 15 give days 30, 45 and 60 from the base date.
        d = d.addDays(i == 1 ? primeira : intervalo);
        linhas.push_back({d, parcela});
        soma += parcela;
    }
    // The last installment takes the rounding difference: 100.00 in three gives 33.33, 33.33 and
    // 33.34. There is at least one row here, since the count never falls below one.
    linhas.back().Valor += base - soma;

    TabParcelas->Close();
    // AbreParcelas opens on CdPedidoAtual, so it must point at this order before either reopening
    // below.
    CdPedidoAtual = pedido;
    try {
        TTransacao t;
        // The old rows go first because the new ones are numbered from 1 again. Deletion and
        // insertion share the transaction, so a failure in between brings the old schedule back.
        ExecutaPreparado(QStringLiteral("SELECT SPExcluirParcelasPedido(:p)"), {{QStringLiteral("p"), pedido}});
        // One statement writes the schedule; the hook may stop it after any row.
        TParametros par{{QStringLiteral("p"), pedido}, {QStringLiteral("cli"), cliente}, {QStringLiteral("em"), emissao}};
        QStringList linhasSql;
        for (size_t k = 0; k < linhas.size(); ++k) {
            const int cd = int(k) + 1;
            const auto [comissao, comissao2] = ComissoesParcela(pc, pc2, linhas[k].Valor);
            // This n is the row number as text and hides the installment count outside the loop.
            // It ends each parameter name, so row 2 uses :doc2, :venc2 and so on, while order,
            // client and issue date are shared by all rows.
            const QString n = QString::number(cd);
            linhasSql << QStringLiteral("(:p, %1, :cli, :doc%1, :em, :venc%1, :vl%1, :com%1, :cdois%1)").arg(n);
            par.Adiciona(QStringLiteral("doc") + n, QStringLiteral("%1/%2").arg(pedido).arg(cd))
                .Adiciona(QStringLiteral("venc") + n, linhas[k].Vencimento)
                .Adiciona(QStringLiteral("vl") + n, V(linhas[k].Valor))
                .Adiciona(QStringLiteral("com") + n, V(comissao))
                .Adiciona(QStringLiteral("cdois") + n, V(comissao2));
        }
        ExecutaPreparado(QStringLiteral("INSERT INTO Parcpedi (CdPedido, CdParcela, CdCliente, NrDocumento, DtEmissao, DtVencimento,"
                               " VlParcela, VlComissao, VlComissao2) VALUES ")
                    + linhasSql.join(QStringLiteral(", ")),
                par);
        // The hook runs after all rows are inserted but before the commit, so an exception from it
        // undoes the deletion as well.
        if (AposGravarParcela)
            for (size_t k = 0; k < linhas.size(); ++k)
                AposGravarParcela(int(k) + 1);
        t.Confirma();
    } catch (...) {
        // The old schedule is back; the list shows it again when it can,
        // and the generation's own error is the one reported.
        ReabreSemErro([this] { AbreParcelas(); });
        throw;
    }
    AbreParcelas();
}

void TDMPedidos::AjustaComissaoParcelas()
{
    ConfereGravacao();
    TDataSet &p = *TabPedidos;
    const int pedido = p.FieldByName(QStringLiteral("CdPedido")).AsInteger();
    // The percentages are read from the current row as it stands in the dataset.
    const Moeda pc = p.FieldByName(QStringLiteral("PcComissao")).AsMoeda();
    const Moeda pc2 = p.FieldByName(QStringLiteral("PcComissao2")).AsMoeda();
    // One transaction covers all the updates, so a failure midway does not leave installments on
    // different percentages.
    TTransacao t;
    // Installments with a payment keep the commission they were paid on.
    QSqlQuery q = Executa(QStringLiteral("SELECT CdParcela, VlParcela FROM Parcpedi WHERE CdPedido = :p"
                                         " AND COALESCE(VlParcelaPaga, 0) = 0 AND COALESCE(VlComissaoPaga, 0) = 0"),
                          {{QStringLiteral("p"), pedido}});
    while (q.next()) {
        // The same calculation as in GeraParcelas, so an unpaid installment gets the commission a
        // new schedule would give it for that value.
        const auto [c, c2] = ComissoesParcela(pc, pc2, Moeda::DeVariant(q.value(1)));
        Executa(QStringLiteral("UPDATE Parcpedi SET VlComissao = :c, VlComissao2 = :c2"
                               " WHERE CdPedido = :p AND CdParcela = :k"),
                {{QStringLiteral("c"), V(c)}, {QStringLiteral("c2"), V(c2)}, {QStringLiteral("p"), pedido},
                 {QStringLiteral("k"), q.value(0)}});
    }
    t.Confirma();
    // The list is refreshed only if it was open; otherwise it stays closed.
    if (TabParcelas->Active())
        AbreParcelas();
}

void TDMPedidos::ExcluiParcelas()
{
    ConfereGravacao();
    // Checked before the list is closed, so this refusal leaves the window's list alone.
    if (ParcelasPagas() >= Centavo)
        throw EErro(MsgParcelasPagasExcluir);
    TabParcelas->Close();
    try {
        // The server refuses too (a commission paid, a payment written
        // meanwhile); its message is the one shown.
        Executa(QStringLiteral("SELECT SPExcluirParcelasPedido(:p)"),
                {{QStringLiteral("p"), TabPedidos->FieldByName(QStringLiteral("CdPedido")).AsInteger()}});
    } catch (...) {
        // The list was closed before the call, so it has to be opened again on failure too.
        ReabreSemErro([this] { AbreParcelas(); });
        throw;
    }
    AbreParcelas();
}

void TDMPedidos::AjustaComissaoEntrega()
{
    ConfereGravacao();
    TDataSet &p = *TabPedidos;
    const Moeda pc = p.FieldByName(QStringLiteral("PcComissao")).AsMoeda();
    // Without a commission percentage the deliveries keep the commissions they have.
    if (pc <= Moeda())
        return;
    // The check for base 1 takes the order from the first entry of this list, so p must stay
    // first.
    const TParametros par{{QStringLiteral("p"), p.FieldByName(QStringLiteral("CdPedido")).AsInteger()},
                          {QStringLiteral("pc"), V(pc)}};
    const int base = p.FieldByName(QStringLiteral("InBaseCalculoComissao")).AsInteger();
    try {
        // Base 0 takes the percentage of each installment's value, to four decimals: 250.00 at 3
        // percent gives 7.5000. Bases other than 0 and 1 change nothing.
        if (base == 0) {
            Executa(QStringLiteral("UPDATE ParcelasEntrega SET PcComissao = :pc,"
                                   " VlComissao = ROUND(VlParcela * CAST(:pc AS NUMERIC) / 100, 4)"
                                   " WHERE CdPedido = :p"),
                    par);
        } else if (base == 1) {
            // The update below divides by VlEntrega, so one matching delivery with a zero or null
            // value stops the whole adjustment before any row is written.
            if (ValorUnico(QStringLiteral("SELECT 1 FROM ParcelasEntrega PE JOIN EntregasItensped E"
                                          " ON E.CdPedido = PE.CdPedido AND E.CdItem = PE.CdItem"
                                          " AND E.DtEntrega = PE.DtEntrega AND E.NrNotaFiscal = PE.NrNotaFiscal"
                                          " WHERE PE.CdPedido = :p AND COALESCE(E.VlEntrega, 0) = 0 LIMIT 1"),
                           {{QStringLiteral("p"), par.Itens()[0].second}})
                    .isValid())
                throw EErro(MsgEntregaSemValor);
            Executa(QStringLiteral("UPDATE ParcelasEntrega PE SET PcComissao = :pc,"
                                   " VlComissao = ROUND(PE.VlParcela / E.VlEntrega * E.QtEntrega * CAST(:pc AS NUMERIC), 4)"
                                   " FROM EntregasItensped E"
                                   " WHERE E.CdPedido = PE.CdPedido AND E.CdItem = PE.CdItem"
                                   " AND E.DtEntrega = PE.DtEntrega AND E.NrNotaFiscal = PE.NrNotaFiscal"
                                   " AND PE.CdPedido = :p"),
                    par);
        }
    } catch (const EErro &e) {
        // The error raised above for a delivery without value also passes here and gets the same
        // prefix. Exceptions that are not an EErro go on unchanged.
        throw EErro(MsgErroParcelasEntrega + e.Mensagem());
    }
}
