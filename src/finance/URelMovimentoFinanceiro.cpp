/*
 * Prints a statement per bank account, with a running balance that starts from the balance before
 * the period. Monta keeps the filter, opens the statement's query and, when titles are wanted,
 * loads them into a hash keyed by movement. The constructor has already built the bands, and their
 * callbacks read the current row while the report prints. The account header sets m_saldo and the
 * detail band then adds or subtracts each movement, so the result depends on rows arriving in the
 * order Sql gives. The sub-detail looks its titles up in the hash, which must therefore stay
 * unchanged during printing.
 */
#include "URelMovimentoFinanceiro.h"

#include "Formatos.h"
#include "URotinas.h"
#include "params/UDamParametros.h"

#include <QSqlQuery>

namespace {
const QColor Azul(Qt::blue), Vermelho(Qt::red);
// Left edge and width of a printed column; the last one, cSaldo, ends at 168 + 22 = 190.
struct TColuna {
    double X, L;
};
const TColuna cData{0, 14}, cDocumento{15, 25}, cDescricao{41, 80}, cEntradas{122, 22}, cSaidas{145, 22},
    cSaldo{168, 22};

// The movements of the period, as the statement and its settled titles
// both read them.
QString Movimentos(const TFiltroMovimento &f, TParametros &p)
{
    // Whichever date is chosen comes out under the name DtVencimento, so the bands read one field
    // for both bases. Sql makes the same choice for the balance before the period, and the two
    // must stay alike.
    const QString data = f.InData == 1 ? QStringLiteral("DtEmissao") : QStringLiteral("DtVencimento");
    QString sql = QStringLiteral(
                      "SELECT M.CdFilial, M.CdBanco, M.NrConta, M.CdMovtoFinanceiro, M.NrDocumento, M.%1 AS DtVencimento,"
                      " M.VlMovimento, M.InNatureza, LEFT(M.DsObservacoes, 255) AS DsObservacoes"
                      " FROM MovtoFinanceiro M JOIN Contas C ON C.CdBanco = M.CdBanco AND C.NrConta = M.NrConta"
                      " WHERE M.CdMovtoFinanceiro IS NOT NULL AND M.%1 BETWEEN :DtInicial AND :DtFinal")
                      .arg(data);
    // Both ends of the period are included. Sql uses :DtInicial a second time, for the movements
    // before the period, without adding it again.
    p.Adiciona(QStringLiteral("DtInicial"), f.DtInicial).Adiciona(QStringLiteral("DtFinal"), f.DtFinal);
    // Any value other than 1 or 2 leaves the reconciliation unfiltered.
    if (f.InConciliacao == 1)
        sql += QStringLiteral(" AND M.DtConciliacao IS NOT NULL");
    else if (f.InConciliacao == 2)
        sql += QStringLiteral(" AND M.DtConciliacao IS NULL");
    // The column names come from this fixed list and the values travel as parameters. A blank
    // value adds neither condition nor parameter, a rule Sql repeats for its own half.
    for (const auto &[valor, coluna] : {std::pair{f.CdFilial, "CdFilial"}, std::pair{f.CdBanco, "CdBanco"},
                                        std::pair{f.NrConta, "NrConta"}})
        if (!valor.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND M.%1 = :%1").arg(QLatin1String(coluna));
            p.Adiciona(QLatin1String(coluna), valor.trimmed());
        }
    return sql;
}
} // namespace

// Builds the layout once. The value mask is read here, so a later change of FormatoValor does not
// reach a report already constructed.
TRelMovimentoFinanceiro::TRelMovimentoFinanceiro(QObject *dono)
    : TRelPadrao(dono)
{
    setObjectName(QStringLiteral("RelMovimentoFinanceiro"));
    QRLabel1->Texto = QStringLiteral("Relatório Movimento Financeiro");
    QuickRep1.Titulo = QRLabel1->Texto;
    DataSet = &qMovimentos;
    auto campo = [this](const char *n) -> TField & { return qMovimentos.FieldByName(QLatin1String(n)); };
    const int dir = Qt::AlignRight, esq = Qt::AlignLeft;
    const QString formato = DMParametros ? DMParametros->FormatoValor : QStringLiteral("#,##0.00");

    TRelBanda *colunas = QuickRep1.CabecalhoColunas(5.5);
    for (const auto &[c, texto, a] :
         {std::tuple{cData, "Data", esq}, {cDocumento, "Documento", esq}, {cDescricao, "Descrição/Observações", esq},
          {cEntradas, "Entradas", dir}, {cSaidas, "Saídas", dir}, {cSaldo, "Saldo", dir}})
        colunas->Rotulo(c.X, 0.5, c.L, 4, QString::fromUtf8(texto), a)->Fonte.Negrito = true;
    colunas->Adiciona<TRelLinha>(0, 5, LarguraUtil(), 0);

    // One group per account, with its balance before the period.
    TRelGrupo *g = QuickRep1.AdicionaGrupo([campo] { return campo("NrConta").AsString(); }, 6, 0);
    g->Cabecalho->Cor = QColor(0xd8, 0xd8, 0xd8);
    auto *conta = g->Cabecalho->Rotulo(1, 1, 120, 4, QString());
    conta->Fonte.Negrito = true;
    conta->Cortar = true;
    g->Cabecalho->Rotulo(cEntradas.X, 1, cSaidas.X + cSaidas.L - cEntradas.X, 4, QStringLiteral("Saldo Anterior"), dir)
        ->Fonte.Negrito = true;
    auto *anterior = g->Cabecalho->Rotulo(cSaldo.X, 1, cSaldo.L, 4, QString(), dir);
    anterior->Fonte.Negrito = true;
    // Runs before the account's movements and leaves the opening balance in m_saldo, where the
    // detail band carries on from it. Returning true lets the band print.
    g->Cabecalho->AntesImprimir = [this, conta, anterior, campo, formato](TRelBanda &) {
        if (QuickRep1.RepetindoCabecalho())
            return true;  // a page break inside the account keeps its running balance
        const QString nr = campo("NrConta").AsString();
        conta->Texto = QStringLiteral("Banco/Conta: ") + (DMParametros ? DMParametros->DescricaoConta(nr) : QString()) +
                       QStringLiteral(" [") + campo("CdBanco").AsString() + QLatin1Char('/') + nr + QStringLiteral(" ]");
        // The opening balance is asked for on the same date basis and start date as the movements,
        // otherwise the running balance would skip or repeat some of them. Without DMParametros it
        // starts at zero.
        m_saldo = DMParametros ? DMParametros->SaldoAnteriorConta(nr, m_filtro.InData, m_filtro.DtInicial) : Moeda();
        anterior->Texto = FormataNumero(formato, m_saldo);
        return true;
    };

    TRelBanda *det = QuickRep1.Detalhe(4.2);
    const auto texto = [det](const TColuna &c, int a) {
        auto *t = det->Adiciona<TRelRotulo>(c.X, 0.2, c.L, 4);
        t->Alinhamento = a;
        return t;
    };
    auto *data = texto(cData, esq);
    auto *documento = texto(cDocumento, esq);
    documento->Fonte.Negrito = true;
    documento->Cortar = true;
    auto *descricao = texto(cDescricao, esq);
    descricao->Cortar = true;
    auto *entradas = texto(cEntradas, dir);
    entradas->Cor = Azul;
    auto *saidas = texto(cSaidas, dir);
    saidas->Cor = Vermelho;
    auto *saldo = texto(cSaldo, dir);
    // Moves the running balance as well as filling the texts. With 100.00 brought forward, an
    // entry of 50.00 shows 150.00 and an exit of 30.00 after it shows 120.00.
    det->AntesImprimir = [=, this](TRelBanda &) {
        // An account listed for its balance alone has no movement line.
        if (campo("InSaldo").AsInteger() == 1)
            return false;
        data->Texto = FormataDataHora(QStringLiteral("dd/mm/yy"), campo("DtVencimento").AsDate());
        documento->Texto = campo("NrDocumento").AsString();
        descricao->Texto = campo("DsObservacoes").AsString().simplified();
        // Trimmed and in capitals, so that padding or case does not matter. A kind other than
        // these four leaves both amount columns blank and the balance as it was.
        const QString natureza = campo("InNatureza").AsString().trimmed().toUpper();
        const Moeda valor = campo("VlMovimento").AsMoeda();
        entradas->Texto.clear();
        saidas->Texto.clear();
        if (natureza == QLatin1String("E") || natureza == QLatin1String("C")) {
            entradas->Texto = FormataNumero(formato, valor);
            m_saldo += valor;
        } else if (natureza == QLatin1String("S") || natureza == QLatin1String("D")) {
            saidas->Texto = FormataNumero(formato, valor);
            m_saldo -= valor;
        }
        saldo->Texto = FormataNumero(formato, m_saldo);
        // The comparison is strict, so a balance of exactly zero prints in blue.
        saldo->Cor = m_saldo < Moeda() ? Vermelho : Azul;
        return true;
    };

    // The settled titles under their movement.
    TRelSubDetalhe *sub = QuickRep1.AdicionaSubDetalhe(
        [this, campo]() -> TFonteLinhas {
            // Cleared for each movement first; otherwise one without titles would repeat those of
            // the movement before it.
            m_titulos = nullptr;
            if (m_filtro.ExibirTitulos) {
                auto i = Titulos.constFind(campo("CdMovtoFinanceiro").AsInteger());
                // Points into the hash rather than copying the list, so Titulos may not be
                // refilled while pages are being made.
                if (i != Titulos.constEnd())
                    m_titulos = &i.value();
            }
            // A count of zero gives the movement no title lines. m_linhaTitulo is handed over here
            // and read by the band below as the index of the title to print.
            return LinhasContadas(m_titulos ? int(m_titulos->size()) : 0, m_linhaTitulo);
        },
        3.8);
    sub->Cabecalho->Altura = 4;
    for (const auto &[c, t, a] : {std::tuple{cDocumento, "Título", esq}, {cDescricao, "Cliente/Fornecedor", esq},
                                  {cEntradas, "Valor Título", dir}}) {
        // The headings borrow the columns of the movement line, so a title's number, party and
        // amount stand under the document, description and entries.
        auto *r = sub->Cabecalho->Rotulo(c.X, 0.3, c.L, 3.5, QString::fromUtf8(t), a);
        r->Fonte.Italico = true;
        r->Fonte.Tamanho = 7;
    }
    auto *tDoc = sub->Banda->Rotulo(cDocumento.X, 0.1, cDocumento.L, 3.5, QString());
    auto *tParte = sub->Banda->Rotulo(cDescricao.X, 0.1, cDescricao.L, 3.5, QString());
    auto *tValor = sub->Banda->Rotulo(cEntradas.X, 0.1, cEntradas.L, 3.5, QString(), dir);
    for (TRelRotulo *r : {tDoc, tParte, tValor}) {
        r->Fonte.Tamanho = 7;
        r->Cortar = true;
    }
    sub->Banda->AntesImprimir = [this, tDoc, tParte, tValor](TRelBanda &) {
        // m_titulos is not tested here: the count above is zero whenever it is null.
        const TTituloBaixado &t = m_titulos->at(m_linhaTitulo);
        tDoc->Texto = t.NrDocumento;
        tParte->Texto = t.DsClienteFornecedor;
        tValor->Texto = FormataNumero(QStringLiteral("#,##0.00"), t.VlBaixado);
        return true;
    };

    TRelBanda *res = QuickRep1.Resumo(3);
    res->Adiciona<TRelLinha>(0, 1, LarguraUtil(), 0)->Espessura = 0.3;
}

TRelMovimentoFinanceiro::~TRelMovimentoFinanceiro() = default;

// Joins two sets of ten columns: the period's movements with InSaldo 0, and accounts with a
// balance alone with InSaldo 1. With 500 in and 200 out before the start an idle account is listed
// for its 300; with 200 in and 200 out it is not. "Without a movement" is judged after the
// filters, so an account whose movements the reconciliation filter removed counts as idle.
QString TRelMovimentoFinanceiro::Sql(const TFiltroMovimento &f, TParametros &p)
{
    const QString data = f.InData == 1 ? QStringLiteral("DtEmissao") : QStringLiteral("DtVencimento");
    QString sql = QStringLiteral("WITH Movimentos AS (") + Movimentos(f, p) + QStringLiteral(
        ") SELECT CdFilial, CdBanco, NrConta, CdMovtoFinanceiro, NrDocumento, DtVencimento, VlMovimento, InNatureza,"
        " DsObservacoes, 0 AS InSaldo FROM Movimentos"
        // Accounts without a movement in the period whose balance before it
        // is not zero: listed with that balance.
        " UNION ALL"
        " SELECT NULL, C.CdBanco, C.NrConta, NULL, NULL, NULL, NULL, NULL, NULL, 1 FROM Contas C"
        " WHERE C.NrConta IS NOT NULL AND COALESCE(C.InTipoConta, 0) <> 3"
        " AND NOT EXISTS (SELECT 1 FROM Movimentos X WHERE X.NrConta = C.NrConta)"
        " AND (SELECT COALESCE(SUM(CASE A.InNatureza WHEN 'E' THEN A.VlMovimento WHEN 'S' THEN -A.VlMovimento ELSE 0 END), 0)"
        " FROM MovtoFinanceiro A WHERE A.NrConta = C.NrConta AND A.%1 < :DtInicial) <> 0").arg(data);
    // Adds text only: Movimentos has bound :CdBanco, :NrConta and :CdFilial under the same tests.
    // A test changed in one place alone would leave a name without its value.
    if (!f.CdBanco.trimmed().isEmpty())
        sql += QStringLiteral(" AND C.CdBanco = :CdBanco");
    if (!f.NrConta.trimmed().isEmpty())
        sql += QStringLiteral(" AND C.NrConta = :NrConta");
    // An account belongs to the branch here when it has a movement of that branch on any date, not
    // just in the period.
    if (!f.CdFilial.trimmed().isEmpty())
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM MovtoFinanceiro A WHERE A.NrConta = C.NrConta"
                              " AND A.CdFilial = :CdFilial)");
    // On one day an entry before an exit.
    sql += QStringLiteral(" ORDER BY CdBanco, NrConta, InSaldo DESC, DtVencimento, InNatureza, CdMovtoFinanceiro");
    return sql;
}

bool TRelMovimentoFinanceiro::Monta(const QStringList &Cabecalho, const TFiltroMovimento &Filtro)
{
    // Kept before anything prints, as the header and the sub-detail read the basis, the start date
    // and ExibirTitulos from it.
    m_filtro = Filtro;
    QRMemo1->Linhas = Cabecalho;
    FonteRelatorio(QuickRep1, DMParametros ? DMParametros->DsFontePadrao : QString());
    TParametros p;
    qMovimentos.Close();
    // Sql fills p while it writes the text, so it has to run before the parameters are handed to
    // the query.
    qMovimentos.SQL = Sql(Filtro, p);
    qMovimentos.ClearParams();
    for (const auto &[nome, valor] : p.Itens())
        qMovimentos.SetParam(nome, valor);
    qMovimentos.Open();

    // Emptied even when titles are not wanted, so that a second run does not show those of the
    // first.
    Titulos.clear();
    if (Filtro.ExibirTitulos && !qMovimentos.IsEmpty()) {
        TParametros pt;
        // Starts from the same movements as the statement, with parameters of its own, so the
        // titles match the rows listed. The party is the client when the title has one, otherwise
        // the supplier, and a missing name becomes empty text.
        const QString sql =
            QStringLiteral("WITH Movimentos AS (") + Movimentos(Filtro, pt) +
            QStringLiteral(") SELECT B.CdMovtoFinanceiro, T.NrDocumento, B.VlBaixado,"
                           " CASE WHEN T.CdCliente IS NOT NULL THEN COALESCE(CL.DsCliente, '')"
                           " ELSE COALESCE(F.DsFornecedor, '') END AS DsClienteFornecedor"
                           " FROM Baixas B JOIN Titulos T ON T.CdTitulo = B.CdTitulo"
                           " LEFT JOIN Clientes CL ON CL.CdCliente = T.CdCliente"
                           " LEFT JOIN Fornecedores F ON F.CdFornecedor = T.CdFornecedor"
                           " WHERE B.CdMovtoFinanceiro IN (SELECT CdMovtoFinanceiro FROM Movimentos)"
                           " ORDER BY B.CdMovtoFinanceiro, B.DtBaixa, B.CdTitulo");
        QSqlQuery q = Executa(sql, pt);
        // Read by position: column 3 (the party) comes before column 2 (the amount) because the
        // struct declares them so. Titles keep the query's order of settlement date within a
        // movement.
        while (q.next())
            Titulos[q.value(0).toInt()].push_back(
                {q.value(1).toString(), q.value(3).toString(), Moeda::DeVariant(q.value(2))});
    }
    return !qMovimentos.IsEmpty();
}

void TRelMovimentoFinanceiro::Imprimir(const QStringList &Cabecalho, const TFiltroMovimento &Filtro)
{
    // The result is not looked at, so a period without rows still goes on to the preview.
    Monta(Cabecalho, Filtro);
    Visualiza(true);
}
