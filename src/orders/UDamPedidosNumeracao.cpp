// The orders module's numbers: the series of quotes and orders, drawn and checked again at the save, and the checks on numbers and codes already used.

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

// ---------------------------------------------------------------- numbers

int TDMPedidos::MaiorSequencia(bool Pedido, int CdFornecedor, int Ano, int CdPedido)
{
    // Proposals and orders number separately: status 0 or null is dated by DtProposta, status 1
    // and up by DtFechamento. The order's own row is left out, so drawing again for a saved order
    // does not count its own number.
    const QString sql = Pedido
        ? QStringLiteral("SELECT COALESCE(MAX(COALESCE(NrPedidoSeq, 0)), 0) FROM Pedidos"
                         " WHERE CdFornecedor = :f AND DtFechamento >= :ini AND DtFechamento < :fim"
                         " AND COALESCE(InStatus, 0) >= 1 AND CdPedido <> :p")
        : QStringLiteral("SELECT COALESCE(MAX(COALESCE(NrPropostaSeq, 0)), 0) FROM Pedidos"
                         " WHERE CdFornecedor = :f AND DtProposta >= :ini AND DtProposta < :fim"
                         " AND COALESCE(InStatus, 0) = 0 AND CdPedido <> :p");
    // The year is a half-open range, so for 2024 it runs from 1 January 2024 up to but not
    // including 1 January 2025, and the times of 31 December still count. A series with no rows
    // gives 0, which makes the first number 1.
    return ValorUnico(sql, {{QStringLiteral("f"), CdFornecedor},
                            {QStringLiteral("ini"), QDateTime(QDate(Ano, 1, 1), QTime(0, 0))},
                            {QStringLiteral("fim"), QDateTime(QDate(Ano + 1, 1, 1), QTime(0, 0))},
                            {QStringLiteral("p"), CdPedido}})
        .toInt();
}

namespace {
// Names the date, sequence and text fields of one series, so that drawing, retyping and checking
// share the same code. The pointers are to string literals and need no freeing.
struct TSerie {
    bool Pedido;
    const char *Data, *Seq, *Texto;
};
TSerie SerieDe(bool pedido)
{
    return pedido ? TSerie{true, "DtFechamento", "NrPedidoSeq", "NrPedido"}
                  : TSerie{false, "DtProposta", "NrPropostaSeq", "NrProposta"};
}
} // namespace

// Writes the sequence and its text together so they cannot disagree: 37 with a date in 2024 gives
// "37/2024". Callers check first that the date is filled, since the year comes from it.
static void Numera(TDataSet &ds, const TSerie &s, int seq)
{
    const int ano = ds.FieldByName(QLatin1String(s.Data)).AsDate().year();
    ds.FieldByName(QLatin1String(s.Seq)) = seq;
    ds.FieldByName(QLatin1String(s.Texto)) = QStringLiteral("%1/%2").arg(seq).arg(ano, 4, 10, QLatin1Char('0'));
}

void TDMPedidos::Sorteia(bool Pedido)
{
    // Numbers are drawn only when the setting is 1; otherwise the row's fields stay as they are.
    if (!DMParametros || DMParametros->InNumeracaoPropPed != 1)
        return;
    TDataSet &ds = *TabPedidos;
    const TSerie s = SerieDe(Pedido);
    // Without a date there is no year to count in, so nothing is drawn.
    if (ds.FieldByName(QLatin1String(s.Data)).IsNull())
        return;
    // The next number follows the highest one and gaps are not refilled: after 1, 2 and 5 comes 6.
    // No lock is held here, so the number is provisional until ConfereNumero.
    Numera(ds, s,
           MaiorSequencia(Pedido, ds.FieldByName(QStringLiteral("CdFornecedor")).AsInteger(),
                          ds.FieldByName(QLatin1String(s.Data)).AsDate().year(),
                          ds.FieldByName(QStringLiteral("CdPedido")).AsInteger()) + 1);
    // Marks the number as drawn, which is what makes ConfereNumero check it at the save.
    m_numeroSorteado = true;
}

void TDMPedidos::ProximoNrProposta() { Sorteia(false); }
void TDMPedidos::ProximoNrPedido() { Sorteia(true); }

void TDMPedidos::AtualizaNrDigitado()
{
    TDataSet &ds = *TabPedidos;
    // The row's present status picks the series, unlike the two draws above, where the caller
    // does.
    const TSerie s = SerieDe(ds.FieldByName(QStringLiteral("InStatus")).AsInteger() >= 1);
    if (ds.FieldByName(QLatin1String(s.Seq)).IsNull() || ds.FieldByName(QLatin1String(s.Data)).IsNull())
        return;
    Numera(ds, s, ds.FieldByName(QLatin1String(s.Seq)).AsInteger());
    // A typed number is the user's choice, so ConfereNumero must not replace it.
    m_numeroSorteado = false;
}

// A number drawn when the window filled the firm may have been taken by
// another workstation since: at the save, under a lock on the firm's series,
// it is checked again and drawn anew when taken.
void TDMPedidos::ConfereNumero()
{
    if (!m_numeroSorteado || !DMParametros || DMParametros->InNumeracaoPropPed != 1)
        return;
    TDataSet &ds = *TabPedidos;
    const TSerie s = SerieDe(ds.FieldByName(QStringLiteral("InStatus")).AsInteger() >= 1);
    if (ds.FieldByName(QLatin1String(s.Seq)).IsNull() || ds.FieldByName(QLatin1String(s.Data)).IsNull())
        return;
    const int firma = ds.FieldByName(QStringLiteral("CdFornecedor")).AsInteger();
    const int ano = ds.FieldByName(QLatin1String(s.Data)).AsDate().year();
    // The lock has to come before the highest number is read, or two saves could read the same
    // one. PostgreSQL keeps it until the transaction ends, so the row must be written in that same
    // transaction. The key joins sequence field, year and firm, so other series do not wait.
    Executa(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:serie), :f)"),
            {{QStringLiteral("serie"), QStringLiteral("numeracao.%1.%2").arg(QLatin1String(s.Seq)).arg(ano)},
             {QStringLiteral("f"), firma}});
    const int maior = MaiorSequencia(s.Pedido, firma, ano, ds.FieldByName(QStringLiteral("CdPedido")).AsInteger());
    const int atual = ds.FieldByName(QLatin1String(s.Seq)).AsInteger();
    const QString ocupado = s.Pedido
        ? QStringLiteral("SELECT 1 FROM Pedidos WHERE CdFornecedor = :f AND NrPedidoSeq = :s AND CdPedido <> :p"
                         " AND COALESCE(InStatus, 0) >= 1 AND DtFechamento >= :ini AND DtFechamento < :fim")
        : QStringLiteral("SELECT 1 FROM Pedidos WHERE CdFornecedor = :f AND NrPropostaSeq = :s AND CdPedido <> :p"
                         " AND COALESCE(InStatus, 0) = 0 AND DtProposta >= :ini AND DtProposta < :fim");
    // A number above the highest one cannot be taken, which spares the query. With 8 drawn and 8
    // since saved elsewhere, the row moves to 9; with 10 the highest but 8 still free, it keeps 8.
    const bool tomado = atual <= maior
        && ValorUnico(ocupado, {{QStringLiteral("f"), firma},
                                {QStringLiteral("s"), atual},
                                {QStringLiteral("p"), ds.FieldByName(QStringLiteral("CdPedido")).AsInteger()},
                                {QStringLiteral("ini"), QDateTime(QDate(ano, 1, 1), QTime(0, 0))},
                                {QStringLiteral("fim"), QDateTime(QDate(ano + 1, 1, 1), QTime(0, 0))}})
               .isValid();
    if (tomado)
        Numera(ds, s, maior + 1);
}

bool TDMPedidos::ExistePedidoFabrica(const QString &NrPedidoFabrica)
{
    // A blank number is no duplicate, so orders without one do not clash with each other.
    if (NrPedidoFabrica.trimmed().isEmpty())
        return false;
    return ValorUnico(QStringLiteral("SELECT 1 FROM Pedidos WHERE NrPedidoFabrica = :n AND CdPedido <> :p LIMIT 1"),
                      {{QStringLiteral("n"), NrPedidoFabrica}, {QStringLiteral("p"), CdPedidoAtual}})
        .isValid();
}

QString TDMPedidos::MotivoBloqueio(int CdCliente)
{
    // A client without a reason, or whose reason does not alert, yields no row, and the null value
    // becomes an empty string.
    return ValorUnico(QStringLiteral("SELECT M.DsMotivoBloqueio FROM Clientes C"
                                     " JOIN MotivosBloqueio M ON M.CdMotivoBloqueio = C.CdMotivoBloqueio"
                                     " WHERE C.CdCliente = :c AND M.InAlertaPedido > 0"),
                      {{QStringLiteral("c"), CdCliente}})
        .toString();
}

bool TDMPedidos::ItemLancado(const QString &NrProdutoFornecedor)
{
    // The item being edited is left out, so it does not match its own saved code.
    return ValorUnico(QStringLiteral("SELECT 1 FROM Itensped WHERE CdPedido = :p AND CdItem <> :i"
                                     " AND NrProdutoFornecedor = :n LIMIT 1"),
                      {{QStringLiteral("p"), CdPedidoAtual},
                       {QStringLiteral("i"), CdItemAtual},
                       {QStringLiteral("n"), NrProdutoFornecedor}})
        .isValid();
}
