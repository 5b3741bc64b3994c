/*
 * Prints the list of titles payable or receivable in two layouts, making the texts while the rows
 * are read and merely looking them up when the pages are built. Monta first lets MontaBandas
 * create the bands and register one text maker per column, then builds the SQL and opens the
 * query. Batches of rows reach FazLote, which turns them into parts under a short lock; FazTextos
 * then fills the gaps, orders the parts and maps rows to them. The printing callbacks find a row's
 * part through RecNo, add its values to the running sums and clear those sums after the footers.
 * The makers, column names and filter are read without a lock during the read, so they must be
 * settled before the query opens.
 */
#include "URelTitulos.h"

#include "Formatos.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "URotinas.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"

#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <atomic>

namespace {
const QString Dinheiro = QStringLiteral("#,##0.00");

// Left edge and width of a column. The first four columns serve both layouts, and the last column
// of each layout ends at 277, as in 241 + 36.
struct TColuna {
    double X, L;
};
// A text column after an amount starts 2 mm past the amount's box, so the
// amount never reads as part of the text.
// TRelTitulos
const TColuna cFilial{0, 9}, cDocumento{10, 22}, cCodigo{33, 12}, cParte{46, 62}, cTerceira{109, 30}, cEmissao{140, 13},
    cVencto{154, 13}, cDias{168, 9}, cSaldo{178, 20}, cOriginal{199, 20}, cComissao{220, 18}, cCobrancaComissao{240, 37},
    cCobranca{221, 29}, cObservacoes{251, 26};
// TRelTitulosOutros
const TColuna oEmissao{109, 13}, oVencto{123, 13}, oDias{137, 9}, oProdutos{147, 20}, oOutros{168, 20}, oTotal{189, 20},
    oCobranca{211, 29}, oObservacoes{241, 36};

// The value held in place when it is of that kind, told by the kind's
// address alone (no call): a year's rows are read a million times.
template <typename T>
const T *DoTipo(const QVariant &v)
{
    // Depends on how Qt 6 lays out a QVariant: the type's interface pointer is stored shifted
    // right by two, beside the shared and null bits. A Qt that changes this layout breaks the
    // test, so check it when upgrading. A null is refused too, which sends it down the callers'
    // slower path.
    const QVariant::Private &d = v.data_ptr();
    if (d.packedType != quintptr(QMetaType::fromType<T>().iface()) >> 2 || d.is_null)
        return nullptr;
    // The pointer leads into the variant itself and is good only while that variant lives
    // unchanged.
    return static_cast<const T *>(d.storage());
}

// A value's text as QVariant::toString gives it, without going through
// its conversions for the kinds the rows hold.
QString Texto(const QVariant &v)
{
    if (const QString *t = DoTipo<QString>(v))
        return *t;
    // Reached by nulls of these kinds, which DoTipo refuses, and by the other kinds, which the
    // default converts.
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return *static_cast<const QString *>(v.constData());
    case QMetaType::Int:
        return QString::number(*static_cast<const int *>(v.constData()));
    case QMetaType::LongLong:
        return QString::number(*static_cast<const qlonglong *>(v.constData()));
    default:
        return v.toString();
    }
}

// The text a value holds, read in place; a value of another kind is
// turned into `copia`.
const QString &Em(const QVariant &v, QString &copia)
{
    // The reference returned belongs to the variant or to `copia`. A second call with the same
    // `copia` may overwrite the first result, so two texts needed together want a buffer each.
    if (const QString *t = DoTipo<QString>(v))
        return *t;
    copia = Texto(v);
    return copia;
}

// Two values of a row equal as QVariant compares them, told in place for
// the kinds group keys hold.
bool Iguais(const QVariant &a, const QVariant &b)
{
    // Both sides must be of the same kind and not null to be compared here; an int against a text,
    // or a null, goes on to the general comparison below.
    if (const int *x = DoTipo<int>(a))
        if (const int *y = DoTipo<int>(b))
            return *x == *y;
    if (const QString *x = DoTipo<QString>(a))
        if (const QString *y = DoTipo<QString>(b))
            return *x == *y;
    return a == b;
}

// An amount as the field's AsMoeda reads it (null: 0).
Moeda MoedaDe(const QVariant &v)
{
    if (const Moeda *m = DoTipo<Moeda>(v))
        return *m;
    return v.isNull() ? Moeda() : Moeda::DeVariant(v);
}

// A whole number as the field's AsInteger reads it (null: 0).
qlonglong InteiroDe(const QVariant &v)
{
    if (const int *i = DoTipo<int>(v))
        return *i;
    if (const qlonglong *l = DoTipo<qlonglong>(v))
        return *l;
    if (v.isNull())
        return 0;
    // An amount is cut to its whole part rather than converted through a text or a double.
    if (v.metaType() == QMetaType::fromType<Moeda>())
        return v.value<Moeda>().ParteInteira();
    // A text such as "12.7" fails as a whole number, is then read as a double and gives 12; one
    // that is no number at all gives 0.
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? n : qlonglong(v.toDouble());
}

} // namespace

TRelTitulos::TRelTitulos(QObject *dono)
    : TRelTitulos(dono, false)
{
}

// The layout is fixed at construction by m_outros, because the SQL, the bands and the sums depend
// on it.
TRelTitulos::TRelTitulos(QObject *dono, bool Outros)
    : TRelPadrao(dono), m_outros(Outros)
{
    setObjectName(Outros ? QStringLiteral("RelTitulosOutros") : QStringLiteral("RelTitulos"));
    DefineOrientacao(TOrientacaoPapel::Paisagem);
    QuickRep1.Margens = QMarginsF(10, 10, 10, 15);
    DataSet = &qTitulos;
    // A year's titles are freed on another thread when it closes.
    qTitulos.LinhasLiberadasAoFundo = true;
    // Three points of the read: its start, each batch of rows, and the end with the full set. They
    // capture this object, so the query may not outlive it.
    qTitulos.AoComecar = [this] { Comeca(); };
    qTitulos.AoLerLote = [this](const QStringList &nomes, const TConsultaTitulos::TLinha *linhas, int n, int primeira) {
        FazLote(nomes, linhas, n, primeira);
    };
    qTitulos.AoLer = [this](const QStringList &nomes, const TConsultaTitulos::TLinhas &linhas) { FazTextos(nomes, linhas); };
}

void TConsultaTitulos::Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas)
{
    // Comes before the rows so that parts left by an earlier read are dropped before new batches
    // arrive.
    if (AoComecar)
        AoComecar();
    TConsultaLote::Busca(nomes, tipos, linhas);
    // Runs after the base read has returned, with the rows complete; if that read throws, no texts
    // are finished.
    if (AoLer)
        AoLer(nomes, linhas);
}

TRelTitulos::~TRelTitulos()
{
    // The subject lies in the shared parameters, where Imprimir put it; left there it would stay
    // on for the next document.
    if (DMParametros)
        DMParametros->DsAssuntoEmailDoc.clear();
    // A year's rows, texts and pages are freed on another thread, not
    // while the clerk waits for the preview to close.
    if (auto paginas = QuickRep1.EntregaPaginas())
        LiberaAoFundo(std::move(paginas));
    qTitulos.Close();
    LiberaAoFundo(std::move(m_partes));
}

// SET LOCAL lasts until the end of the current transaction in PostgreSQL, so the larger memory for
// sorts and hashes does not remain on the connection.
const QStringList TRelTitulos::AjustesConsulta{QStringLiteral("SET LOCAL work_mem = '32MB'")};

// Modo 0 means open titles and any other value issued ones; Tipo "D" means payable and anything
// else receivable. Modo 0 with "D" gives "Títulos em Aberto - Contas a Pagar".
QString TRelTitulos::TituloRelatorio(const TFiltroTitulos &f)
{
    return QStringLiteral("Títulos") + (f.Modo == 0 ? QStringLiteral(" em Aberto") : QStringLiteral(" Emitidos")) +
           (f.Tipo == QLatin1String("D") ? QStringLiteral(" - Contas a Pagar") : QStringLiteral(" - Contas a Receber"));
}

// Appends the filter's conditions to a WHERE already begun, and expects the aliases T for the
// titles and C for the party. Text and parameter are added together, so neither can be there
// without the other.
void TRelTitulos::Condicoes(const TFiltroTitulos &f, QString &sql, TParametros &p)
{
    const bool pagar = f.Tipo == QLatin1String("D");
    // A blank text means no filter; the value is trimmed before it is bound.
    const auto texto = [&](const QString &valor, const char *condicao, const char *nome) {
        if (valor.trimmed().isEmpty())
            return;
        sql += QLatin1String(condicao);
        p.Adiciona(QLatin1String(nome), valor.trimmed());
    };
    // Zero or a negative code means no filter.
    const auto codigo = [&](int valor, const char *condicao, const char *nome) {
        if (valor <= 0)
            return;
        sql += QLatin1String(condicao);
        p.Adiciona(QLatin1String(nome), valor);
    };
    texto(f.CdFilial, " AND T.CdFilial = :CdFilial", "CdFilial");
    codigo(f.CdClienteFornecedor, pagar ? " AND T.CdFornecedor = :CdParte" : " AND T.CdCliente = :CdParte", "CdParte");
    // Compares the first 8 characters of the party's number, so establishments sharing that root
    // are listed together.
    texto(f.NrRaizCnpj, " AND LEFT(C.CdCnpj, 8) = :NrRaizCnpj", "NrRaizCnpj");
    texto(f.CdBanco, " AND T.CdBanco = :CdBanco", "CdBanco");
    texto(f.NrConta, " AND T.NrConta = :NrConta", "NrConta");
    codigo(f.CdTipoCobranca, " AND T.CdTipoCobranca = :CdTipoCobranca", "CdTipoCobranca");
    texto(f.CdClasse, " AND T.CdClasse = :CdClasse", "CdClasse");
    codigo(f.CdCartorio, " AND T.CdCartorio = :CdCartorio", "CdCartorio");
    codigo(f.CdRepresentante, " AND T.CdRepresentante = :CdRepresentante", "CdRepresentante");
    codigo(f.CdObra, " AND T.CdObra = :CdObra", "CdObra");
    // Looks for the collection among the items of the title's order. EXISTS keeps the title on one
    // row however many items match, and a title without an order does not pass.
    codigo(f.CdColecao,
           " AND EXISTS (SELECT 1 FROM Itensped I JOIN Produtos PR ON PR.CdProduto = I.CdProduto"
           " WHERE I.CdPedido = T.CdPedido AND PR.CdColecao = :CdColecao)",
           "CdColecao");
    // The user's own branch is added to the branch of the filter, not put in its place, so asking
    // for another branch gives no rows. It has a parameter name of its own because both may be
    // bound at once.
    if (Login && !Login->CdFilial.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND T.CdFilial = :CdFilialUsuario");
        p.Adiciona(QStringLiteral("CdFilialUsuario"), Login->CdFilial.trimmed());
    }
    if (Login && Login->CdRevenda > 0) {
        // A title with no CdRevenda counts as belonging to 1.
        sql += QStringLiteral(" AND COALESCE(T.CdRevenda, 1) = :CdRevenda");
        p.Adiciona(QStringLiteral("CdRevenda"), Login->CdRevenda);
    }
}

QString TRelTitulos::Sql(const TFiltroTitulos &f, bool outros, TParametros &p)
{
    const bool pagar = f.Tipo == QLatin1String("D");
    // The due date shown; the weekend box moves a Saturday 2 days and a
    // Sunday 1 day, to the Monday (ISO weekday: 6 Saturday, 7 Sunday,
    // whatever the server's first day of the week).
    const QString base = QStringLiteral("COALESCE(T.DtProrrogacao, T.DtVencimento)");
    const QString vencto =
        f.FinalSemana ? QStringLiteral("(%1 + CASE EXTRACT(ISODOW FROM %1) WHEN 7 THEN interval '1 day'"
                                       " WHEN 6 THEN interval '2 days' ELSE interval '0 days' END)")
                            .arg(base)
                      : base;
    QString quebra = QStringLiteral("T.DtEmissao");
    // A day break needs the time cut off, or titles of one day with different times would not sort
    // together. The day is that of issue when the period filters by issue, otherwise the due date
    // as shown.
    if (f.Agrupar == 2)
        quebra = f.Filtrar == 0 ? QStringLiteral("date_trunc('day', T.DtEmissao)")
                                : QStringLiteral("date_trunc('day', %1)").arg(vencto);
    const QString nomeParte = f.Exibir == 1 ? QStringLiteral("C.DsFantasia")
                                            : (pagar ? QStringLiteral("C.DsFornecedor") : QStringLiteral("C.DsCliente"));
    QString nomeVendedor = f.Exibir == 1 ? QStringLiteral("R.DsFantasia") : QStringLiteral("R.DsRepresentante");
    if (!outros)
        nomeVendedor = QStringLiteral("COALESCE(%1, '')").arg(nomeVendedor);

    // Only the columns this layout prints, sums or breaks on, and only the
    // tables they come from: every column more is parsed on every row.
    const bool comissao = !outros && f.ColunaComissao;
    const bool obras = !outros && DMParametros && DMParametros->InModuloObras;
    // The party's code and name come out under the same two names for clients and suppliers, so
    // the bands need not know which table was joined.
    QString sql = QStringLiteral("SELECT T.CdTitulo, T.CdFilial, T.NrDocumento, T.NrConta, CAST(T.DtEmissao AS date) AS DtEmissao,"
                                 " T.VlTitulo, TC.DsTipoCobranca, CAST(%1 AS date) AS DtProrrogacao,"
                                 " C.%2 AS CdClienteFornecedor, %3 AS DsClienteFornecedor")
                      .arg(vencto, pagar ? QStringLiteral("CdFornecedor") : QStringLiteral("CdCliente"), nomeParte);
    // The products are the amount less the other values: 100.00 with 15.00 of others gives 85.00,
    // and a null in the others counts as zero in that subtraction.
    if (outros)
        sql += QStringLiteral(", T.VlOutros, T.VlTitulo - COALESCE(T.VlOutros, 0) AS VlProdutos");
    else
        sql += QStringLiteral(", T.VlSaldo") + (obras ? QStringLiteral(", T.CdObra, O.DsObra") : QStringLiteral(", CL.DsClasse"));
    // The plain layout has no room for remarks beside the commission, so they are read only when
    // that column is absent.
    if (outros || !comissao)
        sql += QStringLiteral(", LEFT(T.DsObservacoes, 200) AS DsObservacoes");
    if (comissao)
        sql += QStringLiteral(", T.VlComissao");
    if (!outros && f.AssessoriaCobranca)
        sql += QStringLiteral(", COALESCE(TC.InCobrancaExterna, 0) AS InCobrancaExterna");
    if (f.QuebrarFilial)
        sql += QStringLiteral(", F.DsFilial");
    // The name DtQuebra exists just for this grouping; the day header and the group key in
    // MontaBandas ask for it under the same condition.
    if (f.Agrupar == 2)
        sql += QStringLiteral(", CAST(%1 AS date) AS DtQuebra").arg(quebra);
    // The group headers' party and agent data only for their grouping.
    if (f.Agrupar == 1)
        sql += QStringLiteral(", C.CdCidade, C.DsFantasia AS DsFantasiaParte, C.DsTelefone AS DsTelefoneParte,"
                              " CC.DsDdd AS DsDddParte, CC.DsCidade AS DsCidadeParte, CC.CdEstado AS CdEstadoParte");
    else if (f.Agrupar == 3)
        sql += QStringLiteral(", T.CdRepresentante, %1 AS DsRepresentante, R.CdCidade AS CdCidadeRepresentante,"
                              " R.DsFantasia AS DsFantasiaRepresentante, R.DsTelefone AS DsTelefoneRepresentante,"
                              " CR.DsCidade AS DsCidadeRepresentante, CR.CdEstado AS CdEstadoRepresentante")
                   .arg(nomeVendedor);
    sql += QStringLiteral(" FROM Titulos T");
    // An inner join, so a title whose party is not found is left out of the report. The branch
    // below is joined the same way.
    sql += pagar ? QStringLiteral(" JOIN Fornecedores C ON C.CdFornecedor = T.CdFornecedor")
                 : QStringLiteral(" JOIN Clientes C ON C.CdCliente = T.CdCliente");
    // Each table left joined on its key: leaving out one nothing is read
    // from keeps the same rows.
    sql += QStringLiteral(" JOIN Filiais F ON F.CdFilial = T.CdFilial"
                          " LEFT JOIN TiposCobranca TC ON TC.CdTipoCobranca = T.CdTipoCobranca");
    if (!outros)
        sql += obras ? QStringLiteral(" LEFT JOIN Obras O ON O.CdObra = T.CdObra")
                     : QStringLiteral(" LEFT JOIN Classes CL ON CL.CdClasse = T.CdClasse");
    if (f.Agrupar == 1)
        sql += QStringLiteral(" LEFT JOIN Cidades CC ON CC.CdCidade = C.CdCidade");
    else if (f.Agrupar == 3)
        sql += QStringLiteral(" LEFT JOIN Represen R ON R.CdRepresentante = T.CdRepresentante"
                              " LEFT JOIN Cidades CR ON CR.CdCidade = R.CdCidade");
    // "x = 0 OR x IS NULL" rather than COALESCE: the planner then knows from
    // the columns' statistics how many rows pass, and joins accordingly.
    sql += QStringLiteral(" WHERE T.CdTitulo IS NOT NULL AND (F.InTipo = 0 OR F.InTipo IS NULL)");
    // This condition concerns the clients' table, so the payable side goes without it.
    if (!pagar)
        sql += QStringLiteral(" AND (C.InTipo = 0 OR C.InTipo IS NULL)");

    // The due date's range on the columns themselves (a weekend moves a
    // date at most 2 days on), then on the date shown.
    const auto vencimento = [&](bool desde) {
        // The lower end goes back two days because a title due on Saturday the 8th is shown on
        // Monday the 10th and belongs to a period starting on the 10th. The upper end needs no
        // such room, as the move is only ever forward.
        const QString de = f.FinalSemana ? QStringLiteral("CAST(:DtInicial AS timestamp) - interval '2 days'")
                                         : QStringLiteral(":DtInicial");
        // The same date as the COALESCE, split into its two cases so that the bare columns are
        // compared: the extended date when there is one, otherwise the original.
        QString c = desde ? QStringLiteral("(T.DtProrrogacao BETWEEN %1 AND :DtFinal"
                                           " OR (T.DtProrrogacao IS NULL AND T.DtVencimento BETWEEN %1 AND :DtFinal))")
                                .arg(de)
                          : QStringLiteral("(T.DtProrrogacao <= :DtFinal"
                                           " OR (T.DtProrrogacao IS NULL AND T.DtVencimento <= :DtFinal))");
        // The widened range lets in titles that were due just before the period and not moved into
        // it; this second test on the date shown removes them.
        if (f.FinalSemana)
            c += desde ? QStringLiteral(" AND %1 BETWEEN :DtInicial AND :DtFinal").arg(vencto)
                       : QStringLiteral(" AND %1 <= :DtFinal").arg(vencto);
        return QStringLiteral(" AND ") + c;
    };
    p.Adiciona(QStringLiteral("DtFinal"), f.DtFinal);
    // Overdue titles have no lower end, so their statement never mentions :DtInicial and the value
    // is not bound.
    if (f.Filtrar != 1 || !f.TitulosVencidos)
        p.Adiciona(QStringLiteral("DtInicial"), f.DtInicial);
    switch (f.Filtrar) {
    case 0:
        sql += QStringLiteral(" AND T.DtEmissao BETWEEN :DtInicial AND :DtFinal");
        break;
    case 2:
        // A settlement in the period.
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM Baixas B WHERE B.CdTitulo = T.CdTitulo"
                              " AND B.DtBaixa BETWEEN :DtInicial AND :DtFinal)");
        break;
    default:
        // Covers the due date and any value not named above. With TitulosVencidos set, everything
        // due up to DtFinal is taken, however old.
        sql += vencimento(!f.TitulosVencidos);
        break;
    }
    // A balance of one cent or less is treated as settled: 0.01 is left out and 0.02 is listed.
    if (f.Modo == 0)
        sql += QStringLiteral(" AND (T.InFormaPagamento = 0 OR T.InFormaPagamento IS NULL) AND T.VlSaldo > 0.01");
    if (!f.ConsiderarPrevisoes)
        sql += QStringLiteral(" AND (T.InPrevisao = 0 OR T.InPrevisao IS NULL)");

    Condicoes(f, sql, p);

    // The order of the groups; a party or an agent's rows stay together
    // even when two of them share a name.
    const QString data = f.Filtrar == 0 ? QStringLiteral("DtEmissao") : QStringLiteral("DtProrrogacao");
    QStringList ordem;
    const QString parte = QStringLiteral("DsClienteFornecedor, CdClienteFornecedor");
    const QString vendedor = QStringLiteral("DsRepresentante, CdRepresentante");
    if (!outros) {
        switch (f.Agrupar) {
        case 1: ordem = {parte, data, QStringLiteral("NrDocumento")}; break;
        case 2: ordem = {QStringLiteral("DtQuebra"), QStringLiteral("NrDocumento")}; break;
        case 3: ordem = {vendedor, data, QStringLiteral("NrDocumento")}; break;
        default: ordem = {data, QStringLiteral("NrDocumento")}; break;
        }
        // The title's key ends the order, so rows equal in everything else still come out in the
        // same order on each run.
        ordem << QStringLiteral("CdTitulo");
    } else {
        const QString filial = QStringLiteral("CdFilial");
        switch (f.Agrupar) {
        case 1: ordem = {parte, data, filial, QStringLiteral("CdTitulo")}; break;
        case 2: ordem = {QStringLiteral("DtQuebra"), filial, QStringLiteral("DsClienteFornecedor"), QStringLiteral("CdTitulo")}; break;
        case 3: ordem = {vendedor, data, filial, QStringLiteral("CdTitulo")}; break;
        default: ordem = {data, filial, QStringLiteral("DsClienteFornecedor"), QStringLiteral("CdTitulo")}; break;
        }
        // The branch goes to the front just below, which makes its later place in the order
        // pointless.
        if (f.QuebrarFilial)
            ordem.removeAll(filial);
    }
    // The branch is the outer group of the bands, so it must also lead the order or its header
    // would break again and again.
    if (f.QuebrarFilial)
        ordem.prepend(QStringLiteral("CdFilial"));
    // The dates are read as days (a date-time costs a time-zone lookup per
    // value on the client); the order keeps their times.
    ordem.replaceInStrings(QRegularExpression(QStringLiteral("^DtEmissao$")), QStringLiteral("T.DtEmissao"));
    // A bare name in PostgreSQL's ORDER BY means the output column, here already cut to the day,
    // hence the expression in its place. The pattern matches whole entries only, so a name inside
    // a longer entry or inside an expression already put in is left alone.
    ordem.replaceInStrings(QRegularExpression(QStringLiteral("^DtProrrogacao$")), vencto);
    ordem.replaceInStrings(QRegularExpression(QStringLiteral("^DtQuebra$")), quebra);
    sql += QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", "));
    return sql;
}

// ---------------------------------------------------------------------------
// Layout

void TRelTitulos::ColunaSomas(TRelBanda *banda, double y, bool negrito, const TSomas *somas, bool comissao)
{
    // The text is worked out when the band prints, through the pointer to the sums, so the TSomas
    // passed in must live as long as the bands. The box is widened by 4 to the left for longer
    // totals and keeps its right edge: cSaldo goes from 178 + 20 to 174 + 24, both 198.
    const auto soma = [&](const TColuna &c, Moeda TSomas::*valor) {
        auto *t = banda->Adiciona<TRelTexto>(c.X - 4, y, c.L + 4, 3.5);
        t->Alinhamento = Qt::AlignRight;
        t->Fonte.Tamanho = 7;
        t->Fonte.Negrito = negrito;
        t->Texto = [somas, valor, formato = TFormatoNumero(Dinheiro)] { return formato(somas->*valor); };
    };
    // What A, B and C stand for differs by layout and has to match the m_valorA, m_valorB and
    // m_valorC set in MontaBandas.
    if (m_outros) {
        soma(oProdutos, &TSomas::A);
        soma(oOutros, &TSomas::B);
        soma(oTotal, &TSomas::C);
    } else {
        soma(cSaldo, &TSomas::A);
        soma(cOriginal, &TSomas::B);
        if (comissao)
            soma(cComissao, &TSomas::C);
    }
}

TField &TRelTitulos::Coluna(const char *nome) const
{
    return m_campos(nome);
}

// What one thread made before: a year's titles fall due on a few hundred
// days, and a few kinds of collection and accounts repeat over them all.
struct TRelTitulos::TMemoTextos {
    QHash<qint64, QString> Dias;   // "dd/mm/yy" by day
    std::vector<QString> Atrasos;  // days past due, by their count
    struct TCobranca {
        QString Tipo, Conta, Texto;
    };
    std::vector<TCobranca> Cobrancas;
    // The last amount's text: an open title's balance is mostly its
    // amount, printed beside it.
    Moeda UltimoValor;
    QString UltimoTextoValor;
    // Each column's last text: a party's titles come together, a branch's
    // or a class's name repeats row after row. A text of the rows is
    // compared where it lies, and only taken when it changes: taking it
    // writes to memory another thread wrote.
    struct TUltimo {
        // The address handed out by Lida, used as the column's identity; the number it points to
        // is not looked at here.
        const int *Coluna;
        // Tells whether Codigo or just Texto holds the last value, since one column may bring
        // numbers and texts in turn.
        bool Numero;
        qlonglong Codigo;
        QString Texto;
    };
    std::vector<TUltimo> Ultimos;

    QString Dia(const QDate &d)
    {
        // A missing date prints as nothing and is not kept in the table.
        if (!d.isValid())
            return QString();
        auto i = Dias.constFind(d.toJulianDay());
        if (i == Dias.cend())
            i = Dias.insert(d.toJulianDay(), FormataDataHora(QStringLiteral("dd/mm/yy"), d));
        return *i;
    }
    QString Valor(const TFormatoNumero &formato, const Moeda &valor)
    {
        // The null text marks that nothing was formatted yet. Without that test a first amount of
        // zero would equal the initial UltimoValor and print blank.
        if (UltimoTextoValor.isNull() || !(valor == UltimoValor)) {
            UltimoValor = valor;
            UltimoTextoValor = formato(valor);
        }
        return UltimoTextoValor;
    }
    // A value's text, the same string for a run of equal ones.
    QString Lido(const int *coluna, const QVariant &v)
    {
        // A plain search, as there is one entry per column of the layout that is read this way.
        TUltimo *u = nullptr;
        for (TUltimo &e : Ultimos)
            if (e.Coluna == coluna)
                u = &e;
        if (const QString *t = DoTipo<QString>(v)) {
            if (!u)
                return Ultimos.emplace_back(TUltimo{coluna, false, 0, *t}).Texto;
            // Null and empty apart, as the text printed may tell them.
            if (u->Numero || u->Texto.isNull() != t->isNull() || u->Texto != *t) {
                u->Numero = false;
                u->Texto = *t;
            }
            return u->Texto;
        }
        const int *i = DoTipo<int>(v);
        const qlonglong *l = i ? nullptr : DoTipo<qlonglong>(v);
        // Other kinds, and nulls, are converted afresh and leave the column's last value as it
        // was.
        if (!i && !l)
            return Texto(v);
        const qlonglong n = i ? *i : *l;
        if (!u)
            return Ultimos.emplace_back(TUltimo{coluna, true, n, QString::number(n)}).Texto;
        // The kind is checked before the number, because after a text Codigo still holds an older
        // value.
        if (!u->Numero || u->Codigo != n) {
            u->Numero = true;
            u->Codigo = n;
            u->Texto = QString::number(n);
        }
        return u->Texto;
    }
    QString Atraso(qint64 dias)
    {
        // Counts outside this range are written without being kept, which bounds the table at
        // 100000 entries.
        if (dias < 0 || dias >= 100000)
            return QString::number(dias);
        // The count is the index: 45 days on a new table grows it to 46 entries and fills the last
        // one, the others staying null until they are needed.
        if (size_t(dias) >= Atrasos.size())
            Atrasos.resize(size_t(dias) + 1);
        QString &t = Atrasos[size_t(dias)];
        if (t.isNull())
            t = QString::number(dias);
        return t;
    }
    // The kind of collection, with the account after it when there is one.
    QString Cobranca(const QString &tipo, const QString &conta)
    {
        // Found by the account as it was read, blanks included. A kind "X" with the account " 123
        // " gives "X (123)", and with a blank account just "X".
        for (const TCobranca &c : Cobrancas)
            if (c.Tipo == tipo && c.Conta == conta)
                return c.Texto;
        QString texto = tipo;
        const QString numero = conta.trimmed();
        if (!numero.isEmpty())
            texto += QStringLiteral(" (") + numero + QLatin1Char(')');
        // The search is linear, so the list stops growing at 256; later combinations are built
        // each time.
        if (Cobrancas.size() < 256)
            Cobrancas.push_back({tipo, conta, texto});
        return texto;
    }
};

// Registers a column by name and gives the address of its position, which stays -1 until
// AchaColunas fills it. The makers keep this address, so adding further names to m_lidas must not
// move those already there. Asking twice for one name gives the same address.
const int *TRelTitulos::Lida(const char *nome)
{
    for (auto &[n, indice] : m_lidas)
        if (qstrcmp(n, nome) == 0)
            return &indice;
    return &m_lidas.emplace_back(nome, -1).second;
}

// Adds a maker and returns the function that fetches its text at printing. The order of these
// calls fixes the column's place k within a row, so none may be added once texts have been made.
std::function<QString()> TRelTitulos::ColunaFeita(TFazTexto faz)
{
    const size_t k = m_fazTextos.size();
    m_fazTextos.push_back(std::move(faz));
    return [this, k] {
        // RecNo counts from 1, the rows of the parts from 0.
        const int l = qTitulos.RecNo() - 1;
        const TParteTextos &p = ParteDaLinha(l);
        const size_t colunas = m_fazTextos.size();
        // Each text is taken by counting one more user of it, a write to
        // memory the reading threads wrote last: the texts of a row two
        // rows on are fetched meanwhile, so it does not wait for each.
        if (k == 0 && size_t(l) + 2 < m_parteDaLinha.size()) {
            const TParteTextos &q = ParteDaLinha(l + 2);
            const QString *t = q.Textos.data() + size_t(l + 2 - q.Primeira) * colunas;
            // Only the address of the shared data is wanted; the cast changes nothing in the text.
            // A string without allocated data has nothing to fetch.
            for (size_t j = 0; j < colunas; ++j)
                if (const auto *d = const_cast<QString &>(t[j]).data_ptr().d_ptr())
                    __builtin_prefetch(d, 1);
        }
        // Texts lie row after row. With 12 columns, row 4100 of a part that starts at 4096 has its
        // column 3 at 4 * 12 + 3 = 51.
        return p.Textos[size_t(l - p.Primeira) * colunas + k];
    };
}

// Returns the texts to their state before a read but leaves the registered columns and makers,
// which belong to the layout. The positions are looked up again because a new result may order its
// columns differently.
void TRelTitulos::Comeca()
{
    m_partes.clear();
    m_parteDaLinha.clear();
    m_colunasAchadas = false;
}

void TRelTitulos::AchaColunas(const QStringList &nomes)
{
    for (auto &[nome, indice] : m_lidas) {
        const QString procurado = QString::fromLatin1(nome);
        const auto achado = std::find_if(nomes.cbegin(), nomes.cend(),
                                         [&](const QString &n) { return n.compare(procurado, Qt::CaseInsensitive) == 0; });
        // A name registered by the bands must be selected by Sql under the same filter options;
        // one that is missing stops the report here rather than reading position -1.
        if (achado == nomes.cend())
            throw EErro(QStringLiteral("Campo '%1' não encontrado.").arg(procurado));
        indice = int(achado - nomes.cbegin());
    }
    // The same positions as a plain list, for FazLinhas to go through on its check of the values.
    m_conferir.clear();
    for (const auto &[nome, indice] : m_lidas)
        m_conferir.push_back(indice);
    // Set last, so a lookup that threw is not taken for a finished one.
    m_colunasAchadas = true;
}

// A memo is lent to one thread at a time, which is why its methods take no lock. Returned ones are
// reused, so the texts gathered in one batch serve the next.
std::unique_ptr<TRelTitulos::TMemoTextos> TRelTitulos::PegaMemo()
{
    std::lock_guard<std::mutex> l(m_guarda);
    if (m_memos.empty())
        return std::make_unique<TMemoTextos>();
    auto memo = std::move(m_memos.back());
    m_memos.pop_back();
    return memo;
}

void TRelTitulos::DevolveMemo(std::unique_ptr<TMemoTextos> memo)
{
    std::lock_guard<std::mutex> l(m_guarda);
    m_memos.push_back(std::move(memo));
}

// The branch counts as well: a party that ends one branch and begins the next needs a new header
// although its own code did not change. The caller must have made sure that m_chaveCabecalho is
// set.
bool TRelTitulos::NovoGrupo(const QVariant *antes, const QVariant *linha) const
{
    return !Iguais(linha[*m_chaveCabecalho], antes[*m_chaveCabecalho]) ||
           (m_filialCabecalho && !Iguais(linha[*m_filialCabecalho], antes[*m_filialCabecalho]));
}

// Fills the texts, values and headers of one part from its rows. `antes` is the row before the
// first, or null when it is not at hand. It changes no member of the report, so several threads
// can run it, each with its own part and memo.
bool TRelTitulos::FazLinhas(TParteTextos &p, const TConsultaTitulos::TLinha *linhas, const TConsultaTitulos::TLinha *antes,
                            TMemoTextos &memo, bool conferir) const
{
    const int n = p.Linhas;
    // A raw byte array is a value not yet converted. The check covers the registered columns and
    // comes before anything is written, so a refused part is simply dropped.
    if (conferir)
        for (int j = 0; j < n; ++j) {
            const QVariant *linha = linhas[j].constData();
            for (int i : m_conferir)
                if (DoTipo<QByteArray>(linha[i]))
                    return false;
        }
    const size_t colunas = m_fazTextos.size();
    p.Textos.assign(size_t(n) * colunas, QString());
    p.Valores.assign(size_t(n), TValoresLinha());
    // A null header means that no group starts on that row; printing and FazTextos both rely on
    // this. Without groups the list stays empty.
    p.Cabecalhos.assign(m_chaveCabecalho ? size_t(n) : 0, QString());
    for (int j = 0; j < n; ++j) {
        const QVariant *linha = linhas[j].constData();
        QString *textos = p.Textos.data() + size_t(j) * colunas;
        // Makers run in the order they were registered, which gives the place that ColunaFeita
        // reads from.
        for (size_t k = 0; k < colunas; ++k)
            textos[k] = m_fazTextos[k](linha, memo);
        TValoresLinha &v = p.Valores[size_t(j)];
        v.A = MoedaDe(linha[*m_valorA]);
        v.B = MoedaDe(linha[*m_valorB]);
        if (m_valorC)
            v.C = MoedaDe(linha[*m_valorC]);
        // Marks a title handed to outside collection; it stays false when that separation was not
        // asked for.
        v.Assessoria = m_externa && InteiroDe(linha[*m_externa]) == 1;
    }
    if (m_chaveCabecalho)
        for (int j = 0; j < n; ++j) {
            // The row before within the part, else the one passed in, else none. Only the report's
            // very first row gets past the next test without one.
            const QVariant *anterior = j > 0 ? linhas[j - 1].constData() : antes ? antes->constData() : nullptr;
            // The first row's group start waits for the batch before.
            if (j == 0 && p.Primeira > 0 && !anterior)
                continue;
            // For parties 7, 7, 9 from the first row on, headers are made on rows 0 and 2 and row
            // 1 keeps a null.
            if (!anterior || NovoGrupo(anterior, linhas[j].constData()))
                p.Cabecalhos[size_t(j)] = m_fazCabecalho(linhas[j].constData(), memo);
        }
    return true;
}

// May run on several threads at once. The lock covers finding the columns and storing the part,
// while the texts, the long work, are made outside it.
void TRelTitulos::FazLote(const QStringList &nomes, const TConsultaTitulos::TLinha *linhas, int n, int primeira)
{
    {
        std::lock_guard<std::mutex> l(m_guarda);
        if (!m_colunasAchadas)
            AchaColunas(nomes);
    }
    // Built privately and stored only when finished, so no other thread meets a half-made part.
    auto parte = std::make_unique<TParteTextos>();
    parte->Primeira = primeira;
    parte->Linhas = n;
    auto memo = PegaMemo();
    // A batch with a value still to be converted is made after the read.
    const bool feita = FazLinhas(*parte, linhas, nullptr, *memo, true);
    DevolveMemo(std::move(memo));
    // Nothing is recorded for the refused batch; FazTextos sees its rows as a gap and makes them.
    if (!feita)
        return;
    std::lock_guard<std::mutex> l(m_guarda);
    // Parts are stored in the order they finish, which need not be that of the rows.
    m_partes.push_back(std::move(parte));
}

// Completes what the batches left, once the read is over: finds the gaps, makes their texts, adds
// the group headers that depended on a neighbouring batch and builds the map from row to part.
void TRelTitulos::FazTextos(const QStringList &nomes, const TConsultaTitulos::TLinhas &lidas)
{
    // Still needed when no batch came, as with an empty result.
    if (!m_colunasAchadas)
        AchaColunas(nomes);
    const int linhas = int(lidas.size());
    std::sort(m_partes.begin(), m_partes.end(), [](const auto &a, const auto &b) { return a->Primeira < b->Primeira; });
    // The rows no batch made: the read's rows taken after the last, or a
    // batch with a value the driver converted only then.
    std::vector<std::unique_ptr<TParteTextos>> partes;
    std::vector<TParteTextos *> faltam;
    const auto falta = [&](int de, int ate) {
        // Slices of a few thousand rows: a thread for fewer costs more than it saves.
        for (int i = de; i < ate; i += 4096) {
            auto &p = partes.emplace_back(std::make_unique<TParteTextos>());
            p->Primeira = i;
            p->Linhas = std::min(ate, i + 4096) - i;
            // The plain pointer stays good while `partes` grows, because the vector moves the
            // owning pointers and not the parts.
            faltam.push_back(p.get());
        }
    };
    int proxima = 0;
    for (auto &p : m_partes) {
        // Parts that overlap or run past the end would print texts against the wrong rows, so the
        // report stops instead.
        if (p->Primeira < proxima || p->Primeira + p->Linhas > linhas)
            throw EErro(QStringLiteral("Linhas lidas fora de ordem."));
        // With 1000 rows and batches for 0 to 399 and 700 to 999, this adds a slice for 400 to
        // 699.
        falta(proxima, p->Primeira);
        proxima = p->Primeira + p->Linhas;
        partes.push_back(std::move(p));
    }
    falta(proxima, linhas);
    m_partes = std::move(partes);
    std::sort(m_partes.begin(), m_partes.end(), [](const auto &a, const auto &b) { return a->Primeira < b->Primeira; });
    const TConsultaTitulos::TLinha *base = lidas.constData();
    std::atomic<size_t> proximaFalta{0};
    // At most four threads, and one even with nothing missing, whose loop then ends at once. Each
    // takes the next slice from the shared counter, so a slow slice holds up only its own thread.
    EmParalelo(std::clamp(int(faltam.size()), 1, 4), [&](int) {
        auto memo = PegaMemo();
        for (size_t i; (i = proximaFalta++) < faltam.size();) {
            TParteTextos &p = *faltam[i];
            // Here the rows are complete, so the one before the slice is passed and its first
            // header is settled straight away.
            FazLinhas(p, base + p.Primeira, p.Primeira > 0 ? base + p.Primeira - 1 : nullptr, *memo, false);
        }
        DevolveMemo(std::move(memo));
    });
    // One entry per row holding the index of its part, so that printing finds any row without a
    // search.
    m_parteDaLinha.assign(size_t(linhas), 0);
    auto memo = PegaMemo();
    for (size_t k = 0; k < m_partes.size(); ++k) {
        TParteTextos &p = *m_partes[k];
        std::fill_n(m_parteDaLinha.begin() + p.Primeira, p.Linhas, int(k));
        // A batch's first row opens a group where the row before differs.
        if (m_chaveCabecalho && p.Primeira > 0 && p.Linhas > 0 && p.Cabecalhos[0].isNull() &&
            NovoGrupo(base[p.Primeira - 1].constData(), base[p.Primeira].constData()))
            p.Cabecalhos[0] = m_fazCabecalho(base[p.Primeira].constData(), *memo);
    }
    DevolveMemo(std::move(memo));
}

// Gives the maker of the group header for the chosen grouping. It registers columns that Sql
// selects for that grouping alone, so it must be called with the filter's own Agrupar.
TRelTitulos::TFazTexto TRelTitulos::FazCabecalho(int agrupar)
{
    if (agrupar == 1)
        return [this, nome = Lida("DsClienteFornecedor"), fantasia = Lida("DsFantasiaParte"), cdCidade = Lida("CdCidade"),
                cidade = Lida("DsCidadeParte"), estado = Lida("CdEstadoParte"), fone = Lida("DsTelefoneParte"),
                ddd = Lida("DsDddParte")](const QVariant *linha, TMemoTextos &) {
            // Each text read where it lies.
            QString copia;
            // Fields read this way share one buffer, so a result has to be used before the next
            // call.
            const auto campo = [linha, &copia](const int *c) -> const QString & { return Em(linha[*c], copia); };
            // Written into one string: a year's titles open tens of
            // thousands of parties' groups.
            QString s;
            s.reserve(160);
            s += m_filtro.Tipo == QLatin1String("D") ? QLatin1String("Fornecedor: ") : QLatin1String("Cliente: ");
            s += campo(nome);
            s += QLatin1String(" (");
            s += campo(fantasia);
            s += QLatin1String(") ");
            // The city and the telephone are still in use while other fields are read, so they get
            // buffers of their own.
            QString copiaCidade, copiaTelefone;
            const QString &nomeCidade = Em(linha[*cidade], copiaCidade);
            // The city appears only when the party has a city code and the join found its name.
            if (linha[*cdCidade].toInt() > 0 && !nomeCidade.isEmpty()) {
                s += QLatin1String(" - ");
                s += nomeCidade;
                s += QLatin1Char('/');
                s += campo(estado);
            }
            const QString &telefone = Em(linha[*fone], copiaTelefone);
            if (!telefone.trimmed().isEmpty()) {
                const QString prefixo = campo(ddd).trimmed();
                s += QLatin1String(" - ");
                // The area code goes in brackets right before the number, and is left out with its
                // brackets when blank.
                if (!prefixo.isEmpty()) {
                    s += QLatin1Char('(');
                    s += prefixo;
                    s += QLatin1Char(')');
                }
                s += telefone;
            }
            return s;
        };
    if (agrupar == 3)
        return [nome = Lida("DsRepresentante"), fantasia = Lida("DsFantasiaRepresentante"),
                cdCidade = Lida("CdCidadeRepresentante"), cidade = Lida("DsCidadeRepresentante"),
                estado = Lida("CdEstadoRepresentante"), fone = Lida("DsTelefoneRepresentante")](const QVariant *linha, TMemoTextos &) {
            // Returns copies, so several fields may be joined in one expression without
            // overwriting each other.
            const auto campo = [linha](const int *c) { return Texto(linha[*c]); };
            QString s = QStringLiteral("Vendedor: ") + campo(nome) + QStringLiteral(" (") + campo(fantasia) + QStringLiteral(") ");
            const QString nomeCidade = campo(cidade);
            if (linha[*cdCidade].toInt() > 0 && !nomeCidade.isEmpty())
                s += QStringLiteral(" - ") + nomeCidade + QLatin1Char('/') + campo(estado);
            const QString telefone = campo(fone);
            if (!telefone.trimmed().isEmpty())
                s += QStringLiteral(" - ") + telefone;
            return s;
        };
    // A day's header.
    return [dia = Lida("DtQuebra")](const QVariant *linha, TMemoTextos &) {
        const QDate d = linha[*dia].toDate();
        return FormataDataHora(QStringLiteral("dd/mm/yy"), d) + QStringLiteral(" - ") + NomeDiaSemana(0, d);
    };
}

// The agency titles met since the last section, by party.
void TRelTitulos::SecaoAssessoria()
{
    // Nothing is written unless titles were set apart, with an amount above zero.
    if (m_assessoria.N > 0 && m_assessoria.B > Moeda() && !m_assessoriaPartes.isEmpty()) {
        const QString formato = DMParametros ? DMParametros->FormatoValor : Dinheiro;
        QStringList &l = QRMemoResumo->Linhas;
        l << QString();
        l << CompletaDireita(QStringLiteral("ASSESSORIA DE COBRANÇA"), 70) +
                 CompletaEsquerda(FormataNumero(formato, m_assessoria.B), 15);
        // As wide as the lines around it: 70 characters of name and 15 of amount.
        l << Replica(85, u'-');
        for (auto i = m_assessoriaPartes.cbegin(); i != m_assessoriaPartes.cend(); ++i)
            l << CompletaDireita(i.key().left(70), 70) + CompletaEsquerda(FormataNumero(formato, i.value()), 15);
    }
    // Cleared even when nothing was written, so the next branch does not start with this one's
    // titles.
    m_assessoria = TSomas();
    m_assessoriaPartes.clear();
}

// Creates the bands from m_filtro and registers the columns they print. A column may be asked for
// only under the options that make Sql select it, otherwise AchaColunas throws.
void TRelTitulos::MontaBandas()
{
    const TFiltroTitulos &f = m_filtro;
    const bool comissao = !m_outros && f.ColunaComissao;
    const bool assessoria = !m_outros && f.AssessoriaCobranca;
    const bool obras = DMParametros && DMParametros->InModuloObras;
    const QString nomeParte = f.Tipo == QLatin1String("D") ? QStringLiteral("Fornecedor") : QStringLiteral("Cliente");
    // Reads the current row of the query while printing, unlike Lida, which serves the makers
    // during the read.
    auto campo = [this](const char *n) -> TField & { return Coluna(n); };

    // Column header.
    TRelBanda *colunas = QuickRep1.CabecalhoColunas(5);
    const auto titulo = [colunas](const TColuna &c, const QString &texto, int alinhamento, bool negrito = true) {
        auto *r = colunas->Rotulo(c.X, 0.5, c.L, 3.5, texto, alinhamento);
        r->Fonte.Tamanho = 7;
        r->Fonte.Negrito = negrito;
    };
    const int dir = Qt::AlignRight, cen = Qt::AlignHCenter, esq = Qt::AlignLeft;
    titulo(cFilial, QStringLiteral("Filial"), cen);
    titulo(cDocumento, QStringLiteral("Documento"), esq);
    titulo(cCodigo, QStringLiteral("Código"), cen);
    titulo(cParte, nomeParte, esq);
    if (m_outros) {
        titulo(oEmissao, QStringLiteral("Emissão"), esq);
        titulo(oVencto, QStringLiteral("Vencto."), esq);
        titulo(oDias, QStringLiteral("Dias"), dir);
        titulo(oProdutos, QStringLiteral("Vl. Produtos"), dir);
        titulo(oOutros, QStringLiteral("Vl. Outros"), dir);
        titulo(oTotal, QStringLiteral("Vl. Total"), dir);
        titulo(oCobranca, QStringLiteral("Cobrança"), esq);
        titulo(oObservacoes, QStringLiteral("Observações"), esq);
    } else {
        titulo(cTerceira, obras ? QStringLiteral("Obra") : QStringLiteral("Classe"), esq);
        titulo(cEmissao, QStringLiteral("Emissão"), esq);
        titulo(cVencto, QStringLiteral("Vencto."), esq);
        titulo(cDias, QStringLiteral("Dias"), dir, false);
        titulo(cSaldo, QStringLiteral("Vl. Saldo"), dir);
        titulo(cOriginal, QStringLiteral("Vl. Original"), dir);
        if (comissao) {
            titulo(cComissao, QStringLiteral("Comissão"), dir, false);
            titulo(cCobrancaComissao, QStringLiteral("Cobrança"), esq);
        } else {
            titulo(cCobranca, QStringLiteral("Cobrança"), esq);
            titulo(cObservacoes, QStringLiteral("Observações"), esq);
        }
    }
    colunas->Adiciona<TRelLinha>(0, 4.6, LarguraUtil(), 0)->Espessura = 0.2;

    // Branch break.
    if (f.QuebrarFilial) {
        // Added before the other group and so the outer one, in line with CdFilial at the head of
        // the order.
        TRelGrupo *g = QuickRep1.AdicionaGrupo([campo] { return campo("CdFilial").AsString(); }, 5, 6);
        auto *cab = g->Cabecalho->Rotulo(0, 1, 200, 4, QString());
        cab->Fonte.Negrito = true;
        cab->Fonte.Tamanho = 8;
        g->Cabecalho->AntesImprimir = [this, cab, campo](TRelBanda &) {
            // Kept in a member because the footer uses the same text for the branch's line in the
            // summary.
            m_textoFilial = QStringLiteral("Filial: ") + campo("CdFilial").AsString() + QStringLiteral(" - ") +
                            campo("DsFilial").AsString();
            cab->Texto = m_textoFilial;
            return true;
        };
        TRelBanda *rod = g->Rodape.get();
        rod->Adiciona<TRelLinha>(0, 0.5, LarguraUtil(), 0);
        auto *total = rod->Rotulo(cParte.X, 1, 80, 3.5, QString());
        total->Fonte.Tamanho = 7;
        total->Fonte.Negrito = true;
        ColunaSomas(rod, 1, true, &m_filial, false);
        rod->AntesImprimir = [this, total](TRelBanda &) {
            total->Texto = QStringLiteral("Total de Títulos (Filial): ") + QString::number(m_filial.N);
            return true;
        };
        rod->DepoisImprimir = [this, assessoria](TRelBanda &) {
            // Leaves the branch's balance as a line of the final summary, 70 + 15 characters wide,
            // followed by its agency titles when they are kept apart.
            if (!m_outros) {
                QRMemoResumo->Linhas << CompletaDireita(m_textoFilial.left(70), 70) +
                                            CompletaEsquerda(FormataNumero(DMParametros ? DMParametros->FormatoValor : Dinheiro,
                                                                           m_filial.A),
                                                             15);
                if (assessoria)
                    SecaoAssessoria();
            }
            // Cleared after the footer is printed; any sooner and the footer would show zeros.
            m_filial = TSomas();
        };
    }

    // Party, day or agent groups.
    if (f.Agrupar >= 1 && f.Agrupar <= 3) {
        // The key is the code, not the name, so two parties of the same name remain two groups.
        const char *chave = f.Agrupar == 1 ? "CdClienteFornecedor" : f.Agrupar == 2 ? "DtQuebra" : "CdRepresentante";
        TRelGrupo *g = QuickRep1.AdicionaGrupo([campo, chave] { return campo(chave).Value(); }, 4.5, 5);
        auto *cab = g->Cabecalho->Rotulo(0, 0.8, LarguraUtil(), 3.5, QString());
        cab->Fonte.Tamanho = 7;
        cab->Fonte.Negrito = true;
        cab->Cortar = true;
        m_fazCabecalho = FazCabecalho(f.Agrupar);
        // A group's header made with the rows' texts where its group starts.
        m_chaveCabecalho = Lida(chave);
        // Null without the branch break, in which case NovoGrupo compares the group's key alone.
        m_filialCabecalho = f.QuebrarFilial ? Lida("CdFilial") : nullptr;
        g->Cabecalho->AntesImprimir = [this, cab](TRelBanda &) {
            // The one made where its group started.
            const auto cabecalho = [this](int l) -> const QString & {
                const TParteTextos &p = ParteDaLinha(l);
                return p.Cabecalhos[size_t(l - p.Primeira)];
            };
            // Held to the last row in case the position lies beyond it. With no rows this gives -1
            // and an empty header.
            int l = std::min(qTitulos.RecNo() - 1, int(m_parteDaLinha.size()) - 1);
            // Goes back to the row where the group began, so a header repeated in the middle of a
            // group shows the same text.
            while (l > 0 && cabecalho(l).isNull())
                --l;
            cab->Texto = l >= 0 ? cabecalho(l) : QString();
            return true;
        };
        TRelBanda *rod = g->Rodape.get();
        rod->Adiciona<TRelLinha>(cParte.X, 0.3, LarguraUtil() - cParte.X, 0)->Estilo = Qt::DotLine;
        auto *total = rod->Rotulo(cParte.X, 0.8, 80, 3.5, QString());
        total->Fonte.Tamanho = 7;
        total->Fonte.Negrito = true;
        ColunaSomas(rod, 0.8, true, &m_grupo, false);
        rod->AntesImprimir = [this, total](TRelBanda &) {
            total->Texto = QStringLiteral("Total de Títulos (Cliente): ") + QString::number(m_grupo.N);
            return true;
        };
        rod->DepoisImprimir = [this](TRelBanda &) { m_grupo = TSomas(); };
    }

    // Detail.
    TRelBanda *det = QuickRep1.Detalhe(3.6);
    // Every column's text is made with the rows' reading, ready to print:
    // the engine takes it as it is.
    const auto texto = [det](const TColuna &c, int alinhamento, std::function<QString()> feito, bool cortar = false) {
        auto *t = det->Adiciona<TRelTexto>(c.X, 0.1, c.L, 3.5);
        t->Alinhamento = alinhamento;
        t->Fonte.Tamanho = 7;
        t->Texto = std::move(feito);
        t->Cortar = cortar;
        return t;
    };
    const auto lido = [this](const char *n) {
        // The column is registered once, when the layout is built; its position is read through
        // the pointer row by row, as it is not known until the result arrives.
        return ColunaFeita([v = Lida(n)](const QVariant *linha, TMemoTextos &m) { return m.Lido(v, linha[*v]); });
    };
    const auto data = [this](const char *n) {
        return ColunaFeita([v = Lida(n)](const QVariant *linha, TMemoTextos &m) { return m.Dia(linha[*v].toDate()); });
    };
    // The mask read once, as the engine's own texts read it.
    const auto valor = [this, formato = TFormatoNumero(Dinheiro)](const char *n) {
        return ColunaFeita(
            [v = Lida(n), formato](const QVariant *linha, TMemoTextos &m) { return m.Valor(formato, linha[*v].value<Moeda>()); });
    };
    const auto dias = [this] {
        return ColunaFeita([this, v = Lida("DtProrrogacao")](const QVariant *linha, TMemoTextos &m) {
            const QDate d = linha[*v].toDate();
            // Days between the due date shown and m_hoje: due on the 1st and seen on the 11th
            // gives 10. A title due today or later, or without a date, gives 0.
            return m.Atraso(d.isValid() && d < m_hoje ? d.daysTo(m_hoje) : qint64(0));
        });
    };
    const auto cobranca = [this] {
        return ColunaFeita([tipo = Lida("DsTipoCobranca"), conta = Lida("NrConta")](const QVariant *linha, TMemoTextos &m) {
            // Two buffers, because both texts are in use during the same call.
            QString t, c;
            return m.Cobranca(Em(linha[*tipo], t), Em(linha[*conta], c));
        });
    };
    const auto observacoes = [this] {
        return ColunaFeita(
            [v = Lida("DsObservacoes")](const QVariant *linha, TMemoTextos &) { return Texto(linha[*v]).simplified(); });
    };
    // The first column registered takes place 0, and it is the one that fetches the texts of later
    // rows ahead.
    texto(cFilial, cen, lido("CdFilial"));
    texto(cDocumento, esq, lido("NrDocumento"), true);
    texto(cCodigo, cen, lido("CdClienteFornecedor"));
    texto(cParte, esq, lido("DsClienteFornecedor"), true);
    if (m_outros) {
        texto(oEmissao, esq, data("DtEmissao"));
        texto(oVencto, esq, data("DtProrrogacao"));
        texto(oDias, dir, dias());
        texto(oProdutos, dir, valor("VlProdutos"));
        texto(oOutros, dir, valor("VlOutros"));
        texto(oTotal, dir, valor("VlTitulo"));
        texto(oCobranca, esq, cobranca(), true);
        texto(oObservacoes, esq, observacoes(), true);
    } else {
        if (obras)
            texto(cTerceira, esq, ColunaFeita([cd = Lida("CdObra"), ds = Lida("DsObra")](const QVariant *linha, TMemoTextos &) {
                      // The work's name is printed only for a title that has a work's code.
                      return linha[*cd].toInt() > 0 ? Texto(linha[*ds]) : QString();
                  }), true);
        else
            texto(cTerceira, esq, lido("DsClasse"), true);
        texto(cEmissao, esq, data("DtEmissao"));
        texto(cVencto, esq, data("DtProrrogacao"));
        texto(cDias, dir, dias());
        texto(cSaldo, dir, valor("VlSaldo"));
        texto(cOriginal, dir, valor("VlTitulo"));
        if (comissao) {
            texto(cComissao, dir, valor("VlComissao"));
            texto(cCobrancaComissao, esq, cobranca(), true);
        } else {
            texto(cCobranca, esq, cobranca(), true);
            texto(cObservacoes, esq, observacoes(), true);
        }
    }
    // The sums' values, taken from the rows as they are read: the other
    // layout's products, other values and amount; this one's balance,
    // amount and (only where its column prints its sum) commission.
    m_valorA = Lida(m_outros ? "VlProdutos" : "VlSaldo");
    m_valorB = Lida(m_outros ? "VlOutros" : "VlTitulo");
    // Without a commission column there is nothing to read, and the third sum stays at zero.
    m_valorC = m_outros ? Lida("VlTitulo") : comissao ? Lida("VlComissao") : nullptr;
    m_externa = assessoria ? Lida("InCobrancaExterna") : nullptr;
    // Adds up the values made during the reading, as the rows are printed, without converting them
    // again.
    det->AntesImprimir = [this, campo](TRelBanda &) {
        const int l = qTitulos.RecNo() - 1;
        const TParteTextos &p = ParteDaLinha(l);
        const TValoresLinha &v = p.Valores[size_t(l - p.Primeira)];
        // Returning false keeps an agency title off the page. It also skips the three sums below,
        // so the title counts in its own section and not in the totals.
        if (v.Assessoria) {
            m_assessoria.Soma(v.A, v.B, v.C);
            m_assessoriaPartes[campo("DsClienteFornecedor").AsString()] += v.A;
            return false;
        }
        // One title goes into all three sums. The footers clear the group's and the branch's,
        // while the report's runs on to the summary.
        for (TSomas *s : {&m_relatorio, &m_grupo, &m_filial})
            s->Soma(v.A, v.B, v.C);
        return true;
    };

    // Summary.
    TRelBanda *res = QuickRep1.Resumo(12);
    res->Adiciona<TRelLinha>(0, 0.5, LarguraUtil(), 0)->Espessura = 0.3;
    auto *geral = res->Rotulo(cParte.X, 1.2, 80, 3.5, QString());
    geral->Fonte.Tamanho = 7;
    geral->Fonte.Negrito = true;
    // The summary is the one place where the commission is totalled; the groups pass false.
    ColunaSomas(res, 1.2, true, &m_relatorio, comissao);
    QRMemoResumo = res->Adiciona<TRelMemo>(LarguraUtil() - 160, 6, 160, 4);
    // The lines are lined up with blanks, which works only in a font of fixed width and without
    // wrapping.
    QRMemoResumo->Fonte.Nome = QStringLiteral("Courier New");
    QRMemoResumo->Fonte.Tamanho = 8;
    QRMemoResumo->Alinhamento = Qt::AlignRight;
    QRMemoResumo->QuebraLinha = false;
    res->AntesImprimir = [this, geral, assessoria, f](TRelBanda &) {
        geral->Texto = QStringLiteral("Total de Títulos (Geral): ") + QString::number(m_relatorio.N);
        // Without the branch break the agency titles are summed here, once.
        if (assessoria && !f.QuebrarFilial)
            SecaoAssessoria();
        // Decided as late as this because the branch footers add their lines while the report
        // prints.
        QRMemoResumo->Visivel = !QRMemoResumo->Linhas.isEmpty();
        return true;
    };
}

// Prepares a complete run: filter, bands, sums and query, in that order. False means that no title
// matched.
bool TRelTitulos::Monta(const QStringList &Cabecalho, const TFiltroTitulos &Filtro)
{
    m_filtro = Filtro;
    // DiaReferencia, when set, replaces today's date in the count of days past due.
    m_hoje = DiaReferencia.isValid() ? DiaReferencia : QDate::currentDate();
    if (m_outros) {
        // That layout has no place for either option, so they are switched off in the copy that
        // the later steps read.
        m_filtro.ColunaComissao = false;
        m_filtro.AssessoriaCobranca = false;
    }
    const QString titulo = TituloRelatorio(m_filtro);
    QRLabel1->Texto = titulo;
    QuickRep1.Titulo = titulo;
    QRMemo1->Linhas = Cabecalho;
    // Needs the filter stored above and must come before the query opens, since it registers the
    // columns the read works with. It also creates QRMemoResumo, used just below.
    MontaBandas();
    m_relatorio = m_grupo = m_filial = m_assessoria = TSomas();
    m_assessoriaPartes.clear();
    QRMemoResumo->Linhas.clear();
    // The heading is for the branch lines, which only the plain layout with a branch break
    // produces.
    if (m_filtro.QuebrarFilial && !m_outros)
        QRMemoResumo->Linhas << CompletaDireita(QStringLiteral("RESUMO"), 85);
    FonteRelatorio(QuickRep1, DMParametros ? DMParametros->DsFontePadrao : QString());
    // Set again after the report's font has been applied, to keep the columns of the summary
    // aligned.
    QRMemoResumo->Fonte.Nome = QStringLiteral("Courier New");

    qTitulos.Close();
    qTitulos.Parametros = TParametros();
    m_campos.Esquece();
    Comeca();
    m_memos.clear();
    // Sql fills the query's parameters while it writes the text, so they have to be emptied before
    // this call.
    qTitulos.SQL = Sql(m_filtro, m_outros, qTitulos.Parametros);
    // Parsed while the server still works.
    qTitulos.AoChegar = true;
    qTitulos.AbreInstantaneo(AjustesConsulta);
    return !qTitulos.IsEmpty();
}

// Lays the pages out without opening the preview. Monta must have run before, as the rows come
// from the open query.
std::shared_ptr<const TPaginasRelatorio> TRelTitulos::Prepara()
{
    QuickRep1.Linhas = LinhasDe(qTitulos);
    return QuickRep1.Prepara();
}

void TRelTitulos::Imprimir(const QStringList &Cabecalho, const TFiltroTitulos &Filtro)
{
    // The result is not looked at, so the preview opens even when there are no titles.
    Monta(Cabecalho, Filtro);
    if (DMParametros)
        DMParametros->DsAssuntoEmailDoc = QuickRep1.Titulo;
    Visualiza(true);
}
