/*
 * Builds the cash-flow statements from a filter, runs them and turns their rows into lines for
 * display. ConsultaFluxo checks the filter, lays out the period columns, lets SqlFluxo choose
 * between matrix and summary, and reads the result by column position, so the order of each SELECT
 * is a contract with its reading loop. SelecaoCelula then maps a cell of that result to a
 * selection, and SqlDocumentosFluxo turns the selection into a list of documents. Matrix, summary
 * and document list all draw on the `base` rows of SqlBase, so a cell and its documents correspond
 * when both are built from the same filter.
 */
#include "UFluxoCaixa.h"

#include "Formatos.h"
#include "data/Erros.h"
#include "data/Transacao.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Midnight at the start of the day. Ranges in this code run from one midnight, included, to
// another, excluded, so a time of day stored with a date does not push it out of its day.
QDateTime Meia(const QDate &d) { return QDateTime(d, QTime(0, 0)); }

// Last two digits of the year, zero padded: 2024 gives "24" and 2005 gives "05".
QString Ano2(int ano) { return QStringLiteral("%1").arg(ano % 100, 2, 10, QLatin1Char('0')); }

// The rows the consultation counts: the open titles due up to the end of
// the period and the movements dated up to it ("E" read as "C", "S" as
// "D"). A movement without a class takes the largest class of the titles
// it settled.
QString SqlBase(const TFiltroFluxo &f, TParametros &p)
{
    // The bound is the midnight after the final day and is compared with "<": for a DtFinal of
    // 2024-03-31 it is 2024-04-01 00:00, so anything on the 31st counts, whatever its hour.
    p.Adiciona(QStringLiteral("FimFluxo"), Meia(f.DtFinal.addDays(1)));
    // A filter of blanks alone counts as no filter. The parameters are added under the same flags
    // that later add their conditions, so a name is bound exactly when the text mentions it.
    const bool filial = !f.CdFilial.trimmed().isEmpty();
    const bool classe = !f.CdClasse.trimmed().isEmpty();
    if (filial)
        p.Adiciona(QStringLiteral("CdFilialFluxo"), f.CdFilial.trimmed());
    if (classe)
        p.Adiciona(QStringLiteral("CdClasseFluxo"), f.CdClasse.trimmed());
    // The date a title counts on: the extended date, else the due date, else the issue date. With
    // all three null the comparison with :FimFluxo is not true and the title drops out.
    const QString venc = QStringLiteral("COALESCE(T.DtProrrogacao, T.DtVencimento, T.DtEmissao)");
    // Conditions on the plain columns ("IS NULL OR = 0" rather than
    // COALESCE), so the server estimates them from its statistics.
    // Receivables of ordinary clients and payables of a supplier, in one
    // pass over the titles.
    QString t = QStringLiteral("SELECT T.CdFilial, T.CdTitulo, CAST(NULL AS integer) AS CdMovtoFinanceiro,"
                               " T.InNatureza, COALESCE(T.CdClasse, '0') AS CdClasse,"
                               " COALESCE(T.VlTitulo, 0) AS VlTitulo, COALESCE(T.VlSaldo, 0) AS VlSaldo, ") +
                venc + QStringLiteral(" AS DtVencimento FROM Titulos T"
                                      " LEFT JOIN Clientes C ON T.InNatureza = 'C' AND C.CdCliente = T.CdCliente"
                                      " LEFT JOIN Fornecedores FO ON T.InNatureza = 'D' AND FO.CdFornecedor = T.CdFornecedor"
                                      // A title without a branch counts; one of a hidden branch does not.
                                      " LEFT JOIN Filiais F ON F.CdFilial = T.CdFilial WHERE ");
    t += f.Natureza == 1   ? QStringLiteral("T.InNatureza = 'C'")
         : f.Natureza == 2 ? QStringLiteral("T.InNatureza = 'D'")
                           : QStringLiteral("T.InNatureza IN ('C', 'D')");
    // The joins above match a client for 'C' and a supplier for 'D' alone, so the IS NOT NULL
    // tests drop a title whose party has no row. InTipo is tested on the joined tables, where null
    // counts like 0.
    t += QStringLiteral(" AND ((T.InNatureza = 'C' AND C.CdCliente IS NOT NULL AND (C.InTipo IS NULL OR C.InTipo = 0))"
                        " OR (T.InNatureza = 'D' AND FO.CdFornecedor IS NOT NULL))"
                        " AND (F.InTipo IS NULL OR F.InTipo = 0) AND ") +
         venc + QStringLiteral(" < :FimFluxo AND T.VlSaldo > 0.01");
    // These conditions go on the titles' SELECT; the movements below repeat the branch and class
    // ones on their own table, because the two halves are joined by UNION ALL with no filter
    // around them.
    if (filial)
        t += QStringLiteral(" AND T.CdFilial = :CdFilialFluxo");
    if (classe)
        t += QStringLiteral(" AND T.CdClasse = :CdClasseFluxo");
    if (!f.Previsoes)
        t += QStringLiteral(" AND (T.InPrevisao IS NULL OR T.InPrevisao = 0)");
    QStringList partes{t};
    const QString data = f.DataMovto == 1 ? QStringLiteral("M.DtEmissao") : QStringLiteral("M.DtVencimento");
    // UNION ALL matches by position, so these eight columns must keep the order and compatible
    // types of the titles' SELECT, which also supplies the names. The constant 0 in the VlSaldo
    // place marks a movement: titles get in with a balance above 0.01, and later steps use that
    // test to tell open amounts from moved ones. Both "%1" take the chosen date column.
    QString m = QStringLiteral(
                    "SELECT M.CdFilial, CAST(NULL AS integer), M.CdMovtoFinanceiro,"
                    " CAST(CASE M.InNatureza WHEN 'E' THEN 'C' WHEN 'S' THEN 'D' ELSE M.InNatureza END AS VARCHAR(1)),"
                    " COALESCE(M.CdClasse, (SELECT MAX(TB.CdClasse) FROM Baixas B JOIN Titulos TB ON TB.CdTitulo = B.CdTitulo"
                    " WHERE B.CdMovtoFinanceiro = M.CdMovtoFinanceiro), '0'),"
                    " COALESCE(M.VlMovimento, 0), CAST(0 AS NUMERIC(19, 4)), %1"
                    " FROM MovtoFinanceiro M LEFT JOIN Filiais F ON F.CdFilial = M.CdFilial"
                    " WHERE (F.InTipo IS NULL OR F.InTipo = 0) AND %1 < :FimFluxo")
                    .arg(data);
    if (filial)
        m += QStringLiteral(" AND M.CdFilial = :CdFilialFluxo");
    if (classe)
        m += QStringLiteral(" AND M.CdClasse = :CdClasseFluxo");
    // The table's own letters are tested here, 'E' and 'S': the CASE above renames them in the
    // output, which WHERE does not see.
    if (f.Natureza == 1)
        m += QStringLiteral(" AND M.InNatureza = 'E'");
    else if (f.Natureza == 2)
        m += QStringLiteral(" AND M.InNatureza = 'S'");
    // Reconciliation restricts movements and leaves the titles as they are.
    if (f.Conciliacao == 1)
        m += QStringLiteral(" AND M.DtConciliacao IS NOT NULL");
    else if (f.Conciliacao == 2)
        m += QStringLiteral(" AND M.DtConciliacao IS NULL");
    partes << m;
    return QStringLiteral("base AS (") + partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(")");
}

// "{...}" of the bounds: the first day of every column and the day after
// the last one, bound as one array.
QString Limites(const QVector<TPeriodoFluxo> &periodos, const QDate &inicio)
{
    // For n columns this gives n + 1 dates. Monthly from 2024-01-15 to 2024-03-10 yields
    // {2024-01-15,2024-02-01,2024-03-01,2024-03-11}. PostgreSQL arrays count from 1, so column k
    // runs from element k up to, but not including, element k + 1. Without periods the single
    // element is `inicio`.
    QStringList l;
    for (const TPeriodoFluxo &x : periodos)
        l << x.Inicio.toString(QStringLiteral("yyyy-MM-dd"));
    l << (periodos.isEmpty() ? inicio : periodos.last().Fim.addDays(1)).toString(QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral("{") + l.join(u',') + QStringLiteral("}");
}

QString SqlMatriz(const TFiltroFluxo &f, const QVector<TPeriodoFluxo> &periodos, TParametros &p)
{
    const int n = int(periodos.size());
    // The start is the first column's day, not DtInicial: in weekly mode the first column opens on
    // a Monday that may fall earlier. Overdue titles are split from the columns at this same date,
    // so none is counted twice or lost between them.
    const QDate inicio = periodos.isEmpty() ? f.DtInicial : periodos.first().Inicio;
    p.Adiciona(QStringLiteral("InicioFluxo"), Meia(inicio));
    p.Adiciona(QStringLiteral("Limites"), Limites(periodos, inicio));
    p.Adiciona(QStringLiteral("QtPeriodos"), n);

    // One expression per period column, built from `modelo` ("%1" the
    // column's position).
    const auto colunas = [n](const QString &modelo) {
        QString s;
        for (int k = 1; k <= n; ++k)
            s += QStringLiteral(", ") + (modelo.contains(QLatin1String("%1")) ? modelo.arg(k) : modelo);
        return s;
    };
    // The three fragments each hold two values plus one per period, the width of every branch of
    // the union below. The nulls are cast so that the heading rows agree in type with the rows of
    // amounts.
    const QString nulos = QStringLiteral(", CAST(NULL AS NUMERIC(19, 4)), CAST(NULL AS NUMERIC(19, 4))") +
                          colunas(QStringLiteral("CAST(NULL AS NUMERIC(19, 4))"));
    const QString somas = QStringLiteral(", COALESCE(SUM(A), 0), COALESCE(SUM(B), 0)") +
                          colunas(QStringLiteral("COALESCE(SUM(P%1), 0)"));
    // Net figures: credits add and debits subtract, so credits of 500 and debits of 120 give 380.
    const QString liquidas =
        QStringLiteral(", COALESCE(SUM(CASE InNatureza WHEN 'C' THEN A ELSE -A END), 0),"
                       " COALESCE(SUM(CASE InNatureza WHEN 'C' THEN B ELSE -B END), 0)") +
        colunas(QStringLiteral("COALESCE(SUM(CASE InNatureza WHEN 'C' THEN P%1 ELSE -P%1 END), 0)"));

    // `dias` reduces the documents to one row per nature, class and date before the columns are
    // spread out. A row's amounts go either to Aberto, for open titles, or to Movido, for
    // movements. Column A sums Movido over every date up to the end, so a movement dated inside a
    // column still counts under "Saldo Anterior". Column B takes the open titles whose Dt was made
    // null for being due before the first column.
    QString s = QStringLiteral("WITH ") + SqlBase(f, p) + QStringLiteral(
        ", lim AS (SELECT CAST(:Limites AS timestamp[]) AS a),"
        // Per class, nature and due date from the first column on; what is
        // due before it shares one row (Dt null).
        " dias AS (SELECT b.InNatureza, b.CdClasse,"
        " CASE WHEN b.DtVencimento >= CAST(:InicioFluxo AS timestamp) THEN b.DtVencimento END AS Dt,"
        " SUM(CASE WHEN b.VlSaldo > 0.01 THEN b.VlSaldo ELSE 0 END) AS Aberto,"
        " SUM(CASE WHEN b.VlSaldo > 0.01 THEN 0 ELSE b.VlTitulo END) AS Movido"
        " FROM base b WHERE b.InNatureza IN ('C', 'D') GROUP BY 1, 2, 3),"
        // The class rows: money moved ("Saldo Anterior"), open titles due
        // before the first column ("Saldo Atraso"), and each column between
        // its own bounds.
        " classes AS (SELECT CASE d.InNatureza WHEN 'C' THEN 2 ELSE 5 END AS NrOrdem, d.CdClasse,"
        " CAST(CASE WHEN d.CdClasse = '0' THEN '<Sem Classe>' ELSE COALESCE(MAX(CL.DsClasse), '<Sem Classe>') END AS VARCHAR(50))"
        " AS DsClasse, d.InNatureza,"
        " SUM(d.Movido) AS A, COALESCE(SUM(d.Aberto) FILTER (WHERE d.Dt IS NULL), 0) AS B");
    // The bounds are read from the array rather than written into the text: for the third column
    // this becomes L.a[3] and L.a[3 + 1]. Including the first and excluding the second puts a date
    // in one column at most.
    s += colunas(QStringLiteral("COALESCE(SUM(d.Aberto) FILTER (WHERE d.Dt >= L.a[%1] AND d.Dt < L.a[%1 + 1]), 0) AS P%1"));
    // width_bucket returns the column number of a date, the same k as in the class columns; a date
    // on or after the last bound gets n + 1 and joins nothing. generate_series supplies the
    // columns without titles. With ant.v = 100 and column results +10 and -30, Inicial is 100 then
    // 110, and Final is 110 then 80. The overdue amount is kept apart as `atraso` and does not
    // enter these balances.
    s += QStringLiteral(
        " FROM dias d CROSS JOIN lim L LEFT JOIN Classes CL ON CL.CdClasse = d.CdClasse GROUP BY d.InNatureza, d.CdClasse),"
        // The balance at the start and at the end of every column: what was
        // moved plus the running result of the columns before.
        " oper AS (SELECT width_bucket(d.Dt, L.a) AS k, SUM(CASE d.InNatureza WHEN 'C' THEN d.Aberto ELSE -d.Aberto END) AS v"
        " FROM dias d CROSS JOIN lim L WHERE d.Dt IS NOT NULL GROUP BY 1),"
        " ant AS (SELECT COALESCE(SUM(CASE InNatureza WHEN 'C' THEN A ELSE -A END), 0) AS v,"
        " COALESCE(SUM(CASE InNatureza WHEN 'C' THEN B ELSE -B END), 0) AS atraso FROM classes),"
        " saldos AS (SELECT g.k, ant.v + COALESCE(SUM(o.v) OVER w, 0) - COALESCE(o.v, 0) AS Inicial,"
        " ant.v + COALESCE(SUM(o.v) OVER w, 0) AS Final"
        " FROM generate_series(1, CAST(:QtPeriodos AS integer)) g(k) CROSS JOIN ant LEFT JOIN oper o ON o.k = g.k"
        " WINDOW w AS (ORDER BY g.k ROWS UNBOUNDED PRECEDING))"
        " SELECT * FROM (");
    // As the first branch, this SELECT names and types the columns of the whole union. `saldos`
    // has one row per column, and MAX with FILTER picks the row for column k, turning rows into
    // columns.
    s += QStringLiteral("SELECT 0 AS NrOrdem, CAST('' AS VARCHAR(10)) AS CdClasse, CAST('SALDO INICIAL' AS VARCHAR(50)) AS DsClasse,"
                        " CAST(NULL AS VARCHAR(1)) AS InNatureza, CAST(0 AS NUMERIC(19, 4)) AS VlSaldoAnterior,"
                        " CAST(0 AS NUMERIC(19, 4)) AS VlSaldoAtraso") +
         colunas(QStringLiteral("MAX(Inicial) FILTER (WHERE k = %1) AS P%1")) + QStringLiteral(" FROM saldos");
    s += QStringLiteral(" UNION ALL SELECT 1, '', 'ENTRADAS', NULL") + nulos;
    s += QStringLiteral(" UNION ALL SELECT NrOrdem, CdClasse, DsClasse, InNatureza, A, B") + colunas(QStringLiteral("P%1")) +
         QStringLiteral(" FROM classes");
    // An aggregate without GROUP BY returns a row even from no input, so with COALESCE the total
    // appears as zeros when there are no credit classes. The same holds for the debits and the net
    // row.
    s += QStringLiteral(" UNION ALL SELECT 3, NULL, 'TOTAL DE ENTRADAS', NULL") + somas +
         QStringLiteral(" FROM classes WHERE InNatureza = 'C'");
    s += QStringLiteral(" UNION ALL SELECT 4, '', 'SAIDAS', NULL") + nulos;
    s += QStringLiteral(" UNION ALL SELECT 6, NULL, 'TOTAL DE SAIDAS', NULL") + somas +
         QStringLiteral(" FROM classes WHERE InNatureza = 'D'");
    s += QStringLiteral(" UNION ALL SELECT 7, '', 'SALDO OPERACIONAL', NULL") + liquidas + QStringLiteral(" FROM classes");
    // The first two values come from `ant`, the net of money moved and of overdue titles, while
    // each period shows its closing balance.
    s += QStringLiteral(" UNION ALL SELECT 8, '', 'SALDO FINAL', NULL, (SELECT v FROM ant), (SELECT atraso FROM ant)") +
         colunas(QStringLiteral("MAX(Final) FILTER (WHERE k = %1)")) + QStringLiteral(" FROM saldos");
    // NrOrdem puts headings, classes and totals in their places; CdClasse orders the classes
    // inside groups 2 and 5. SelecaoCelula relies on these numbers too.
    s += QStringLiteral(") x ORDER BY NrOrdem, CdClasse, DsClasse");
    return s;
}

QString SqlResumo(const TFiltroFluxo &f, TParametros &p)
{
    // The summary starts at DtInicial itself, with no move back to a Monday, as it has no period
    // columns.
    p.Adiciona(QStringLiteral("InicioFluxo"), Meia(f.DtInicial));
    p.Adiciona(QStringLiteral("AnteriorFluxo"), Meia(f.DtInicial.addDays(-1)));
    // The opening row takes from each title what was settled without a movement: a title of 1000
    // with a balance of 300 and 500 settled through movements adds 1000 - 300 - 500 = 200, or -200
    // for a debit. Movement rows have no CdTitulo, so their lateral sum is null and the full
    // amount counts. Ordem keeps this row first for the running sum, and the null DsFluxo of the
    // daily rows is how ConsultaFluxo tells them apart.
    return QStringLiteral("WITH ") + SqlBase(f, p) + QStringLiteral(
        // What was settled of the titles due before the start and the money
        // moved before it, then the open titles day by day. A settled part
        // that a movement carries is that movement's money, counted once
        // with it.
        ", r AS (SELECT 0 AS Ordem, CAST(:AnteriorFluxo AS timestamp) AS DtFluxo,"
        " CAST('SALDO ANTERIOR' AS VARCHAR(50)) AS DsFluxo,"
        " CAST(NULL AS NUMERIC(19, 4)) AS VlEntradas, CAST(NULL AS NUMERIC(19, 4)) AS VlSaidas,"
        " COALESCE(SUM((a.VlTitulo - a.VlSaldo - COALESCE(bm.v, 0)) * CASE a.InNatureza WHEN 'C' THEN 1 WHEN 'D' THEN -1 ELSE 0 END), 0)"
        " AS VlOperacional"
        " FROM base a LEFT JOIN LATERAL (SELECT SUM(bx.VlBaixado) AS v FROM Baixas bx"
        " WHERE bx.CdTitulo = a.CdTitulo AND bx.CdMovtoFinanceiro IS NOT NULL) bm ON a.CdTitulo IS NOT NULL"
        " WHERE a.DtVencimento < CAST(:InicioFluxo AS timestamp)"
        " UNION ALL SELECT 1, DtVencimento, NULL,"
        " COALESCE(SUM(VlSaldo) FILTER (WHERE InNatureza = 'C'), 0), COALESCE(SUM(VlSaldo) FILTER (WHERE InNatureza = 'D'), 0),"
        " COALESCE(SUM(VlSaldo) FILTER (WHERE InNatureza = 'C'), 0) - COALESCE(SUM(VlSaldo) FILTER (WHERE InNatureza = 'D'), 0)"
        " FROM base WHERE DtVencimento >= CAST(:InicioFluxo AS timestamp) GROUP BY DtVencimento)"
        " SELECT DtFluxo, DsFluxo, VlEntradas, VlSaidas, VlOperacional,"
        " SUM(VlOperacional) OVER (ORDER BY Ordem, DtFluxo ROWS UNBOUNDED PRECEDING) AS VlSaldo"
        " FROM r ORDER BY Ordem, DtFluxo");
}
} // namespace

QVector<TPeriodoFluxo> PeriodosFluxo(int OpcaoData, const QDate &S, const QDate &E)
{
    QVector<TPeriodoFluxo> r;
    // An invalid date or a reversed range gives no columns. Past this test every branch makes at
    // least one, which the calls to first() and last() below depend on.
    if (!S.isValid() || !E.isValid() || E < S)
        return r;
    if (OpcaoData == 1) {
        // dayOfWeek() is 1 for Monday, so a Wednesday moves back 1 - 3 = -2 days. Starting from
        // 2024-01-03, the first column opens on 2024-01-01.
        for (QDate seg = S.addDays(1 - S.dayOfWeek()); seg <= E; seg = seg.addDays(7)) {
            int ano = 0;
            const int semana = seg.weekNumber(&ano);
            // The field name uses the ISO week's own year: the week of Monday 2024-12-30 is
            // W2025_01. The year keeps names unique over long ranges, where the week number alone
            // would repeat.
            r.append({seg, std::min(seg.addDays(6), E), QStringLiteral("W%1_%2").arg(ano).arg(semana, 2, 10, QLatin1Char('0')),
                      QStringLiteral("Sem. %1").arg(semana)});
        }
        const bool anos = r.first().Inicio.addDays(3).year() != r.last().Inicio.addDays(3).year();
        for (TPeriodoFluxo &x : r) {
            // The ISO week's year is the year of its Thursday.
            if (anos)
                x.Titulo += u'/' + Ano2(x.Inicio.addDays(3).year());
            // The caption gives the Monday and Sunday of the full week, even when Fim was cut at
            // the end date.
            x.Titulo += QStringLiteral(" (%1 a %2)").arg(x.Inicio.toString(QStringLiteral("dd")),
                                                         x.Inicio.addDays(6).toString(QStringLiteral("dd")));
        }
    } else if (OpcaoData == 2) {
        // The first step may start in mid-month; each later one goes to the 1st of the next month.
        // From 2024-01-15 to 2024-03-10 the columns are 15 to 31 January, all of February and 1 to
        // 10 March. Going through day 1 avoids addMonths shortening a 31st.
        for (QDate d = S; d <= E; d = QDate(d.year(), d.month(), 1).addMonths(1)) {
            const QDate fim = std::min(QDate(d.year(), d.month(), d.daysInMonth()), E);
            r.append({d, fim, QStringLiteral("M%1").arg(d.year() * 100 + d.month()), QStringLiteral("Mes %1").arg(d.month())});
        }
        if (r.first().Inicio.year() != r.last().Inicio.year())
            for (TPeriodoFluxo &x : r)
                x.Titulo += u'/' + Ano2(x.Inicio.year());
    } else {
        for (QDate d = S; d <= E; d = d.addDays(1))
            r.append({d, d, QStringLiteral("D") + d.toString(QStringLiteral("yyyyMMdd")),
                      QStringLiteral("Dia ") + d.toString(QStringLiteral("dd/MM/yy"))});
    }
    return r;
}

void ConsisteFiltroFluxo(const TFiltroFluxo &f)
{
    if (f.DtInicial.isValid() && f.DtFinal.isValid() && f.DtFinal < f.DtInicial)
        throw EErroValidacao(QStringLiteral("DtInicial"), QStringLiteral("Data Inicial não pode ser maior que a data Final !"));
    // The summary puts dates in rows, so the column limit concerns the matrix alone. Incomplete
    // dates pass as well, and PeriodosFluxo then returns no columns.
    if (f.Exibicao != 0)
        return;
    if (!f.DtInicial.isValid() || !f.DtFinal.isValid())
        return;
    // The columns PeriodosFluxo would make, counted without making them.
    const QDate &S = f.DtInicial, &E = f.DtFinal;
    // These counts must stay equal to what the loops of PeriodosFluxo produce. Weekly from
    // 2024-01-03 to 2024-01-15 compares the Mondays 1 and 15: 14 / 7 + 1 = 3. Monthly from 2023-11
    // to 2024-02 gives 12 + 2 - 11 + 1 = 4.
    const qint64 n = f.OpcaoData == 1   ? S.addDays(1 - S.dayOfWeek()).daysTo(E.addDays(1 - E.dayOfWeek())) / 7 + 1
                     : f.OpcaoData == 2 ? qint64(E.year() - S.year()) * 12 + E.month() - S.month() + 1
                                        : S.daysTo(E) + 1;
    if (n > MaxPeriodosFluxo) {
        const QString opcao = f.OpcaoData == 1 ? QStringLiteral("Semanal")
                              : f.OpcaoData == 2 ? QStringLiteral("Mensal")
                                                 : QStringLiteral("Diário");
        throw EErroValidacao(QStringLiteral("DtFinal"),
                             QStringLiteral("Período longo demais para a opção %1: são %2 colunas, o máximo é %3.\n"
                                            "Escolha um período menor ou uma opção de data mais longa !")
                                 .arg(opcao, FormataNumero(QStringLiteral("#,##0"), double(n)),
                                      FormataNumero(QStringLiteral("#,##0"), double(MaxPeriodosFluxo))));
    }
}

QString SqlFluxo(const TFiltroFluxo &f, const QVector<TPeriodoFluxo> &periodos, TParametros &p)
{
    return f.Exibicao == 0 ? SqlMatriz(f, periodos, p) : SqlResumo(f, p);
}

QSqlQuery ExecutaFluxo(const QString &sql, const TParametros &p)
{
    // A statement of hundreds of columns costs the server's JIT compiler
    // seconds and saves nothing here: off for this statement only.
    TTransacao t;
    Executa(QStringLiteral("SET LOCAL jit = off"));
    QSqlQuery q = Executa(sql, p);
    t.Confirma();
    return q;
}

TResultadoFluxo ConsultaFluxo(const TFiltroFluxo &f)
{
    // The check comes first, so an overlong range is refused before any column or SQL text is
    // built.
    ConsisteFiltroFluxo(f);
    TResultadoFluxo r;
    r.Resumo = f.Exibicao != 0;
    if (!r.Resumo)
        r.Periodos = PeriodosFluxo(f.OpcaoData, f.DtInicial, f.DtFinal);
    r.DtInicioConsulta = r.Periodos.isEmpty() ? f.DtInicial : r.Periodos.first().Inicio;
    TParametros p;
    // SqlFluxo fills `p` while building the text. ExecutaFluxo takes it by reference and therefore
    // sees the added parameters whichever argument is evaluated first; a copy could be taken too
    // early.
    QSqlQuery q = ExecutaFluxo(SqlFluxo(f, r.Periodos, p), p);
    // What remains after the descriptive columns: the matrix leads with four (order, class,
    // description, nature) and the summary with two (date, description). A daily matrix of 31 days
    // has 37 columns and so 33 values.
    const int valores = q.record().count() - (r.Resumo ? 2 : 4);
    if (r.Resumo) {
        r.Colunas = {QStringLiteral("Entradas"), QStringLiteral("Saídas"), QStringLiteral("Operacional"),
                     QStringLiteral("Saldo Acum.")};
    } else {
        // These captions follow the order of the SELECT; a column added there needs its caption
        // here in the same place.
        r.Colunas = {QStringLiteral("Saldo Anterior"), QStringLiteral("Saldo Atraso")};
        for (const TPeriodoFluxo &x : std::as_const(r.Periodos))
            r.Colunas << x.Titulo;
    }
    while (q.next()) {
        TLinhaFluxo l;
        int c = 0;
        if (r.Resumo) {
            l.DtFluxo = q.value(c++).toDateTime();
            l.DsClasse = q.value(c++).toString();
            // The summary does not select an order number. The opening row is the one with a
            // description, so it becomes 0 and the dated rows 1, which SelecaoCelula tests.
            l.NrOrdem = l.DsClasse.isEmpty() ? 1 : 0;
        } else {
            l.NrOrdem = q.value(c++).toInt();
            l.CdClasse = q.value(c++);
            l.DsClasse = q.value(c++).toString();
            l.InNatureza = q.value(c++).toString();
        }
        l.Valores.reserve(valores);
        for (int i = 0; i < valores; ++i) {
            const QVariant v = q.value(c + i);
            // A null stays a null instead of becoming zero, so heading rows remain distinct from
            // rows whose amounts are zero.
            l.Valores << (v.isNull() ? QVariant() : QVariant::fromValue(Moeda::DeVariant(v)));
        }
        r.Linhas << l;
    }
    return r;
}

TSelecaoFluxo SelecaoCelula(const TResultadoFluxo &r, int linha, int coluna)
{
    TSelecaoFluxo s;
    if (linha < 0 || linha >= r.Linhas.size())
        return s;
    const TLinhaFluxo &l = r.Linhas[linha];
    if (r.Resumo) {
        // The balance brought forward is no day's documents.
        if (l.NrOrdem == 0 || !l.DtFluxo.isValid())
            return s;
        s.Coluna = TSelecaoFluxo::Periodo;
        // Columns 0 and 1 narrow the choice to credits or debits. The net, the balance and the
        // text columns leave the nature empty, which selects both for that day.
        s.InNatureza = coluna == 0 ? QStringLiteral("C") : coluna == 1 ? QStringLiteral("D") : QString();
        s.Titulo = coluna >= 0 ? r.Colunas.value(coluna) : QStringLiteral("Data");
        s.Inicio = Meia(l.DtFluxo.date());
        s.Fim = Meia(l.DtFluxo.date().addDays(1));
        return s;
    }
    // Only class rows lead to documents; headings, totals and balances return the empty selection,
    // for which Valida() is false.
    if (l.NrOrdem != 2 && l.NrOrdem != 5)
        return s;
    s.ComClasse = true;
    // Titles and movements without a class carry '0' from SqlBase, so the "<Sem Classe>" row can
    // be selected by this code like any other.
    s.CdClasse = l.CdClasse.toString();
    s.InNatureza = l.InNatureza;
    if (coluna < 0) {
        s.Coluna = TSelecaoFluxo::Todos;
        s.Titulo = QStringLiteral("Classe");
    } else if (coluna == 0) {
        // No dates are set because this column sums movements of every date up to the end of the
        // consultation.
        s.Coluna = TSelecaoFluxo::Anterior;
        s.Titulo = r.Colunas.value(0);
    } else if (coluna == 1) {
        s.Coluna = TSelecaoFluxo::Atraso;
        s.Titulo = r.Colunas.value(1);
        // Only an upper bound, excluded: the first column's opening day, where SqlMatriz also
        // separates overdue titles.
        s.Fim = Meia(r.DtInicioConsulta);
    } else if (coluna - 2 < r.Periodos.size()) {
        // Two fixed columns come before the periods, so value column 2 is Periodos[0]. An index
        // past the last period sets no Coluna and the selection stays invalid, although its class
        // and nature are filled in.
        const TPeriodoFluxo &x = r.Periodos[coluna - 2];
        s.Coluna = TSelecaoFluxo::Periodo;
        s.Titulo = x.Titulo;
        s.Inicio = Meia(x.Inicio);
        s.Fim = Meia(x.Fim.addDays(1));
    }
    return s;
}

QString SqlDocumentosFluxo(const TFiltroFluxo &f, const TSelecaoFluxo &s, TParametros &p)
{
    QString cond;
    if (s.ComClasse) {
        cond += QStringLiteral(" AND b.CdClasse = :SelClasse");
        p.Adiciona(QStringLiteral("SelClasse"), s.CdClasse);
    }
    // The date conditions are kept apart from `cond` because they go to the title blocks alone;
    // the movement block takes all dates, as "Saldo Anterior" does.
    QString datas;
    if (s.Inicio.isValid()) {
        datas += QStringLiteral(" AND b.DtVencimento >= CAST(:SelInicio AS timestamp)");
        p.Adiciona(QStringLiteral("SelInicio"), s.Inicio);
    }
    if (s.Fim.isValid()) {
        datas += QStringLiteral(" AND b.DtVencimento < CAST(:SelFim AS timestamp)");
        p.Adiciona(QStringLiteral("SelFim"), s.Fim);
    }
    const bool titulos = s.Coluna == TSelecaoFluxo::Periodo || s.Coluna == TSelecaoFluxo::Atraso ||
                         s.Coluna == TSelecaoFluxo::Todos;
    const bool movimentos = s.Coluna == TSelecaoFluxo::Anterior || s.Coluna == TSelecaoFluxo::Todos;
    QStringList blocos;
    // One text serves both sides: for a receivable "%1" becomes CdCliente and "%3" Clientes, for a
    // payable CdFornecedor and Fornecedores. The open balance is what gets listed, under the name
    // VlTitulo.
    const auto titulo = [&](bool receber) {
        return QStringLiteral("SELECT b.CdFilial, b.CdTitulo, b.CdMovtoFinanceiro, b.InNatureza, b.CdClasse, b.DtVencimento,"
                              " T.%1 AS CdClienteFornecedor, T.NrDocumento, LEFT(P.DsFantasia, 255) AS DsFantasia,"
                              " LEFT(P.%2, 255) AS DsClienteFornecedor, b.VlSaldo AS VlTitulo"
                              " FROM base b JOIN Titulos T ON T.CdTitulo = b.CdTitulo JOIN %3 P ON P.%1 = T.%1"
                              " WHERE b.InNatureza = '%4' AND b.VlSaldo > 0.01")
                   .arg(receber ? QStringLiteral("CdCliente") : QStringLiteral("CdFornecedor"),
                        receber ? QStringLiteral("DsCliente") : QStringLiteral("DsFornecedor"),
                        receber ? QStringLiteral("Clientes") : QStringLiteral("Fornecedores"),
                        receber ? QStringLiteral("C") : QStringLiteral("D")) +
               cond + datas;
    };
    // An empty nature passes both tests and produces both blocks.
    if (titulos && s.InNatureza != QLatin1String("D"))
        blocos << titulo(true);
    if (titulos && s.InNatureza != QLatin1String("C"))
        blocos << titulo(false);
    if (movimentos) {
        QString m = QStringLiteral("SELECT b.CdFilial, b.CdTitulo, b.CdMovtoFinanceiro, b.InNatureza, b.CdClasse, b.DtVencimento,"
                                   " 0 AS CdClienteFornecedor, M.NrDocumento, LEFT(M.DsFavorecido, 255) AS DsFantasia,"
                                   " LEFT(M.DsObservacoes, 255) AS DsClienteFornecedor, b.VlTitulo AS VlTitulo"
                                   " FROM base b JOIN MovtoFinanceiro M ON M.CdMovtoFinanceiro = b.CdMovtoFinanceiro"
                                   " WHERE b.CdMovtoFinanceiro IS NOT NULL") +
                    cond;
        if (!s.InNatureza.isEmpty()) {
            m += QStringLiteral(" AND b.InNatureza = :SelNatureza");
            p.Adiciona(QStringLiteral("SelNatureza"), s.InNatureza);
        }
        blocos << m;
    }
    // With no column chosen the statement still has to be valid and give the same columns, so it
    // selects them with WHERE FALSE and returns no rows.
    if (blocos.isEmpty())
        blocos << QStringLiteral("SELECT b.CdFilial, b.CdTitulo, b.CdMovtoFinanceiro, b.InNatureza, b.CdClasse, b.DtVencimento,"
                                 " 0 AS CdClienteFornecedor, CAST(NULL AS VARCHAR(30)) AS NrDocumento, CAST(NULL AS TEXT) AS DsFantasia,"
                                 " CAST(NULL AS TEXT) AS DsClienteFornecedor, b.VlTitulo FROM base b WHERE FALSE");
    return QStringLiteral("WITH ") + SqlBase(f, p) + QStringLiteral(" SELECT * FROM (") +
           blocos.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") d ORDER BY DtVencimento, NrDocumento, CdTitulo, CdMovtoFinanceiro");
}
