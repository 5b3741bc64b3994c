/*
 * Prints a row per represented firm with the number and value of its documents in three states,
 * and closes with the sums of those rows. The constructor lays out the bands and leaves closures
 * in them that read the current row of qPropostas while printing. Monta prepares the print, zeroes
 * the sums, builds the statement with Sql and opens it; Imprimir then hands the query to the
 * preview. The detail closure adds each row to m_soma, and the summary closure prints from it. Sql
 * names its columns from the same arrays the detail band reads by, which ties the two halves
 * together.
 */
#include "URelResumoPropostas.h"

#include "Formatos.h"
#include "URelVendasCruzadas.h"
#include "params/UDamParametros.h"

namespace {
// Two decimals stand in while DMParametros is null, so the band can still be printed without the
// parameters.
QString FormatoValor() { return DMParametros ? DMParametros->FormatoValor : QStringLiteral("#,##0.00"); }
// The index is the state: 0 open, 1 closed, 2 cancelled. The headings, the states in Sql and
// m_soma follow the same order, so a change of order must reach them all.
const char *const Quantidades[] = {"QtAberto", "QtFechado", "QtCancelado"};
const char *const Valores[] = {"VlAberto", "VlFechado", "VlCancelado"};
} // namespace

TRelResumoPropostas::TRelResumoPropostas(QObject *dono)
    : TRelVendasPadrao(QStringLiteral("TRelResumoPropostas"), TOrientacaoPapel::Retrato, dono)
{
    QRLabel1->Texto = QStringLiteral("Relatório Resumo de Propostas");
    const double largura = QuickRep1.LarguraUtil();
    const int dir = Qt::AlignRight, centro = Qt::AlignHCenter;
    // Firm, then three framed pairs of count and value, then the rate.
    const double xNome = 0, lNome = 62, xPar = 63, lQt = 12, lVl = 25, lPar = lQt + lVl + 2, xAprov = xPar + 3 * lPar;
    // The grid works out to pairs 39 wide starting at 63, 102 and 141, with the rate from 180 to
    // the right edge. The headings take two lines, hence the taller band, emptied before they are
    // laid.
    bndColunas->Altura = 11;
    bndColunas->Elementos.clear();
    bndColunas->Rotulo(xNome, 3.5, lNome, 4, QStringLiteral("Representada"))->Fonte.Negrito = true;
    const char *titulos[] = {"Em Aberto", "Fechadas", "Canceladas"};
    for (int i = 0; i < 3; ++i) {
        const double x = xPar + i * lPar;
        bndColunas->Adiciona<TRelMoldura>(x, 0.5, lPar - 1, 10);
        bndColunas->Rotulo(x, 1, lPar - 1, 4, QString::fromUtf8(titulos[i]), centro)->Fonte.Negrito = true;
        bndColunas->Rotulo(x, 5.5, lPar - 1, 4, QStringLiteral("Qtde.   /   Valor"), centro)->Fonte.Negrito = true;
    }
    bndColunas->Rotulo(xAprov, 3.5, largura - xAprov, 4, QStringLiteral("% Aprov."), dir)->Fonte.Negrito = true;

    TRelBanda *det = QuickRep1.Detalhe(4.5);
    auto *QRFornecedor = det->Rotulo(xNome, 0.3, lNome, 4, QString());
    TRelRotulo *qt[3], *vl[3];
    for (int i = 0; i < 3; ++i) {
        const double x = xPar + i * lPar;
        qt[i] = det->Rotulo(x, 0.3, lQt, 4, QString(), dir);
        vl[i] = det->Rotulo(x + lQt + 1, 0.3, lVl, 4, QString(), dir);
    }
    auto *QRAproveitamento = det->Rotulo(xAprov, 0.3, largura - xAprov, 4, QString(), dir);
    // The copy capture takes the arrays of label pointers by value, so they are still there when
    // the band prints, long after the constructor has returned.
    det->AntesImprimir = [=, this](TRelBanda &) {
        QRFornecedor->Texto = QStringLiteral("%1 [%2]")
                                  .arg(qPropostas.FieldByName(QStringLiteral("DsFornecedor")).AsString().trimmed())
                                  .arg(qPropostas.FieldByName(QStringLiteral("CdFornecedor")).AsInteger());
        Moeda total;
        for (int i = 0; i < 3; ++i) {
            const int n = qPropostas.FieldByName(QLatin1String(Quantidades[i])).AsInteger();
            const Moeda v = qPropostas.FieldByName(QLatin1String(Valores[i])).AsMoeda();
            qt[i]->Texto = QString::number(n);
            vl[i]->Texto = FormataNumero(QStringLiteral("#,##0.00"), v);
            // The sums grow as rows are printed, so the summary is right only once each row has
            // passed here one time.
            m_soma.Qt[i] += n;
            m_soma.Vl[i] += v;
            total += v;
        }
        // With 500 open, 300 closed and 200 cancelled, the share is 300 out of 1000.
        QRAproveitamento->Texto = PercentualOuTraco(qPropostas.FieldByName(QStringLiteral("VlFechado")).AsMoeda(), total);
        return true;
    };

    TRelBanda *QRSummary = QuickRep1.Resumo(6);
    QRSummary->Adiciona<TRelLinha>(0, 0.3, largura, 0);
    TRelRotulo *tq[3], *tv[3];
    for (int i = 0; i < 3; ++i) {
        const double x = xPar + i * lPar;
        tq[i] = QRSummary->Rotulo(x, 1, lQt, 4, QString(), dir);
        tv[i] = QRSummary->Rotulo(x + lQt + 1, 1, lVl, 4, QString(), dir);
        tq[i]->Fonte.Negrito = tv[i]->Fonte.Negrito = true;
    }
    auto *QRAproveitamentoTotal = QRSummary->Rotulo(xAprov, 1, largura - xAprov, 4, QString(), dir);
    QRAproveitamentoTotal->Fonte.Negrito = true;
    QRSummary->AntesImprimir = [=, this](TRelBanda &) {
        for (int i = 0; i < 3; ++i) {
            tq[i]->Texto = QString::number(m_soma.Qt[i]);
            tv[i]->Texto = FormataNumero(FormatoValor(), m_soma.Vl[i]);
        }
        // Worked out from the sums, not as a mean of the rows: firms with 100 closed of 100 and 0
        // of 300 give 100 of 400, a quarter and not a half.
        QRAproveitamentoTotal->Texto = PercentualOuTraco(m_soma.Vl[1], m_soma.Vl[0] + m_soma.Vl[1] + m_soma.Vl[2]);
        return true;
    };
    // Cleared once printed, so that printing the bands again does not add to the old sums.
    QRSummary->DepoisImprimir = [this](TRelBanda &) { m_soma = TSoma(); };
}

TRelResumoPropostas::~TRelResumoPropostas() = default;

QString TRelResumoPropostas::Sql(const TFiltroVendas &f, TParametros &p)
{
    TCondicoes c;
    // BETWEEN takes both ends. The condition brings one parameter with it; the second is put into
    // the same set just below, before that set is copied to p.
    c.Adiciona(QStringLiteral("P.DtProposta BETWEEN :DtInicial AND :DtFinal"), QStringLiteral("DtInicial"),
               f.DtInicial);
    const_cast<TParametros &>(c.Parametros()).Adiciona(QStringLiteral("DtFinal"), f.DtFinal);
    // A code of 0 or less sets no filter.
    if (f.CdCliente > 0)
        c.Adiciona(QStringLiteral("P.CdCliente = :CdCliente"), QStringLiteral("CdCliente"), f.CdCliente);
    if (f.CdRepresentante > 0)
        c.Adiciona(QStringLiteral("P.CdRepresentante = :CdRepresentante"), QStringLiteral("CdRepresentante"),
                   f.CdRepresentante);
    c.Lista(QStringLiteral("P.CdStatus"), QStringLiteral("Status"), f.ListaStatus);
    c.Lista(QStringLiteral("P.InPrioridade"), QStringLiteral("Prioridades"), f.ListaPrioridades);
    if (f.CdGrupoEmpresa > 0)
        c.Adiciona(QStringLiteral("C.CdGrupoEmpresa = :CdGrupoEmpresa"), QStringLiteral("CdGrupoEmpresa"),
                   f.CdGrupoEmpresa);
    // This replaces whatever the caller had in p.
    p = c.Parametros();
    // A document without a state is an open proposal.
    QString colunas;
    // A state with no document still gives a count of 0, and the outer COALESCE turns its null sum
    // into 0.
    const char *estados[] = {"0", "1", "2"};
    for (int i = 0; i < 3; ++i)
        colunas += QStringLiteral(", COUNT(*) FILTER (WHERE E = %1) AS %2, "
                                  "COALESCE(SUM(COALESCE(P.VlLiquido, 0)) FILTER (WHERE E = %1), 0) AS %3")
                       .arg(QLatin1String(estados[i]), QLatin1String(Quantidades[i]), QLatin1String(Valores[i]));
    // The inner query is named P again so that the conditions written for P also hold on it, with
    // E added. The inner joins leave out documents without a firm or client.
    return QStringLiteral("SELECT P.CdFornecedor, F.DsFornecedor%1 "
                          "FROM (SELECT P.*, COALESCE(P.InStatus, 0) AS E FROM Pedidos P) AS P "
                          "JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor "
                          "JOIN Clientes C ON C.CdCliente = P.CdCliente "
                          "WHERE P.E IN (0, 1, 2)%2 "
                          "GROUP BY P.CdFornecedor, F.DsFornecedor ORDER BY F.DsFornecedor, P.CdFornecedor")
        .arg(colunas, c.E());
}

bool TRelResumoPropostas::Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    IniciaImpressao(Cabecalho);
    // Also cleared here, since an earlier print may have stopped before its summary.
    m_soma = TSoma();
    TParametros p;
    const QString sql = Sql(Filtro, p);
    Abre(qPropostas, sql, p);
    return !qPropostas.IsEmpty();
}

void TRelResumoPropostas::Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    Monta(Cabecalho, Filtro);
    Visualiza(qPropostas);
}
