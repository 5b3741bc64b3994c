/*
 * Lays out a landscape list of settlements and runs the query that feeds it. The constructor
 * builds the bands once and ties them to qBaixas through callbacks, which read the current row as
 * each band prints. Monta sets the captions, takes the query text and its parameters from Sql and
 * opens the data; Imprimir then shows the pages. A running count and two sums live in members: the
 * detail band adds to them, the summary band prints and clears them, and Monta clears them again
 * before each run.
 */
#include "URelBaixas.h"

#include "Formatos.h"
#include "URotinas.h"
#include "params/UDamParametros.h"

namespace {
const QString Dinheiro = QStringLiteral("#,##0.00");
// X is the left edge and L the width. Heading and detail cells use the same entries, so both stay
// aligned when a column moves. Columns leave a gap of one or two units: cDocumento ends at 24 and
// cCheque starts at 25.
struct TColuna {
    double X, L;
};
const TColuna cDocumento{0, 24}, cCheque{25, 22}, cCodigo{48, 14}, cPedido{63, 14}, cParte{79, 60}, cVencto{140, 14},
    cBaixa{155, 14}, cVlBaixa{170, 22}, cVlBaixado{193, 22}, cSaldo{216, 22}, cObservacoes{240, 37};
} // namespace

TRelBaixas::TRelBaixas(QObject *dono)
    : TRelPadrao(dono)
{
    setObjectName(QStringLiteral("RelBaixas"));
    DefineOrientacao(TOrientacaoPapel::Paisagem);
    DataSet = &qBaixas;
    // Looks the field up by name at the moment of the call, so the callbacks below can be set up
    // before the query has any SQL.
    auto campo = [this](const char *n) -> TField & { return qBaixas.FieldByName(QLatin1String(n)); };
    const int dir = Qt::AlignRight, esq = Qt::AlignLeft;

    TRelBanda *colunas = QuickRep1.CabecalhoColunas(5.5);
    const auto titulo = [colunas](const TColuna &c, const QString &texto, int alinhamento) {
        auto *r = colunas->Rotulo(c.X, 0.5, c.L, 4, texto, alinhamento);
        r->Fonte.Tamanho = 8;
        r->Fonte.Negrito = true;
        return r;
    };
    titulo(cDocumento, QStringLiteral("Documento"), esq);
    titulo(cCheque, QStringLiteral("Nrº Cheque"), esq);
    titulo(cCodigo, QStringLiteral("Cliente"), dir);
    titulo(cPedido, QStringLiteral("Pedido"), dir);
    // This label is kept because Monta switches its text between client and supplier.
    m_rotuloParte = titulo(cParte, QStringLiteral("Cliente"), esq);
    titulo(cVencto, QStringLiteral("Vencto."), esq);
    titulo(cBaixa, QStringLiteral("Baixa"), esq);
    titulo(cVlBaixa, QStringLiteral("Vl.Baixa"), dir);
    titulo(cVlBaixado, QStringLiteral("Vl.Baixado"), dir);
    titulo(cSaldo, QStringLiteral("Saldo Título"), dir);
    titulo(cObservacoes, QStringLiteral("Observações"), esq);
    colunas->Adiciona<TRelLinha>(0, 5, LarguraUtil(), 0);

    TRelGrupo *g = QuickRep1.AdicionaGrupo([campo] { return campo("CdTipoCobranca").Value(); }, 5.5, 0);
    auto *cab = g->Cabecalho->Rotulo(0, 1, 200, 4, QString());
    cab->Fonte.Tamanho = 8;
    cab->Fonte.Negrito = true;
    // Runs before the group header prints, when the row at hand is the first of its group. A null
    // type has its own text; without DMParametros just the prefix is printed.
    g->Cabecalho->AntesImprimir = [cab, campo](TRelBanda &) {
        const int tipo = campo("CdTipoCobranca").AsInteger();
        cab->Texto = QStringLiteral("Tipo de Cobrança: ") +
                     (campo("CdTipoCobranca").IsNull() ? QStringLiteral("<Não informado>")
                                                        : (DMParametros ? DMParametros->DescricaoTipoCobranca(tipo) : QString()));
        return true;
    };

    TRelBanda *det = QuickRep1.Detalhe(4);
    const auto texto = [det](const TColuna &c, int alinhamento, std::function<QVariant()> valor) {
        auto *t = det->Adiciona<TRelTexto>(c.X, 0.2, c.L, 3.8);
        t->Alinhamento = alinhamento;
        t->Fonte.Tamanho = 8;
        t->Valor = std::move(valor);
        t->Cortar = true;
    };
    // Returns a callback for one field. It stores the bare pointer n, so callers must pass string
    // literals, which live as long as the program.
    const auto data = [campo](const char *n) {
        return [campo, n]() -> QVariant { return FormataDataHora(QStringLiteral("dd/mm/yy"), campo(n).AsDate()); };
    };
    const auto valor = [campo](const char *n) {
        return [campo, n]() -> QVariant { return FormataNumero(Dinheiro, campo(n).AsMoeda()); };
    };
    texto(cDocumento, esq, [campo] { return campo("NrDocumento").AsString(); });
    texto(cCheque, esq, [campo] { return campo("NrCheque").AsString(); });
    texto(cCodigo, dir, [campo] { return campo("CdClienteFornecedor").AsString(); });
    texto(cPedido, dir, [campo] { return campo("CdPedido").AsString(); });
    texto(cParte, esq, [campo] { return campo("DsClienteFornecedor").AsString(); });
    // This column shows the extended due date; Sql puts the original due date there when a title
    // has no extension.
    texto(cVencto, esq, data("DtProrrogacao"));
    texto(cBaixa, esq, data("DtBaixa"));
    texto(cVlBaixa, dir, valor("VlBaixa"));
    texto(cVlBaixado, dir, valor("VlBaixado"));
    texto(cSaldo, dir, valor("VlSaldo"));
    // Line breaks and repeated blanks inside the notes become single spaces, which keeps the text
    // on one line.
    texto(cObservacoes, esq, [campo] { return campo("DsObservacoes").AsString().simplified(); });
    // Totals grow as rows print, not in the query, so they cover the rows that reached the detail
    // band.
    det->AntesImprimir = [this, campo](TRelBanda &) {
        ++m_quantidade;
        m_baixa += campo("VlBaixa").AsMoeda();
        m_baixado += campo("VlBaixado").AsMoeda();
        return true;
    };

    TRelBanda *res = QuickRep1.Resumo(6);
    res->Adiciona<TRelLinha>(0, 0.5, LarguraUtil(), 0)->Espessura = 0.3;
    auto *total = res->Rotulo(cParte.X, 1.2, 60, 4, QString());
    // The total labels start 4 units further left and are 4 wider, which gives large sums room and
    // keeps the right edge of the column: 166 + 26 = 170 + 22 = 192.
    auto *baixa = res->Rotulo(cVlBaixa.X - 4, 1.2, cVlBaixa.L + 4, 4, QString(), dir);
    auto *baixado = res->Rotulo(cVlBaixado.X - 4, 1.2, cVlBaixado.L + 4, 4, QString(), dir);
    for (TRelRotulo *r : {total, baixa, baixado}) {
        r->Fonte.Tamanho = 8;
        r->Fonte.Negrito = true;
    }
    res->AntesImprimir = [this, total, baixa, baixado](TRelBanda &) {
        total->Texto = QStringLiteral("Total de Baixas: ") + QString::number(m_quantidade);
        baixa->Texto = FormataNumero(Dinheiro, m_baixa);
        baixado->Texto = FormataNumero(Dinheiro, m_baixado);
        return true;
    };
    // Cleared after printing, so a second pass over the same rows without a new Monta starts from
    // zero.
    res->DepoisImprimir = [this](TRelBanda &) {
        m_quantidade = 0;
        m_baixa = m_baixado = Moeda();
    };
}

TRelBaixas::~TRelBaixas() = default;

// Returns the query text and adds the values it needs to p; the caller must bind them all. Tipo
// "D" means payable, and any other value gives the receivable form.
QString TRelBaixas::Sql(const TFiltroTitulos &f, TParametros &p)
{
    const bool pagar = f.Tipo == QLatin1String("D");
    const QString nome = f.Exibir == 1 ? QStringLiteral("C.DsFantasia")
                                       : (pagar ? QStringLiteral("C.DsFornecedor") : QStringLiteral("C.DsCliente"));
    // The join with Baixas yields one row per settlement: a title settled in two parts appears
    // twice, with the same VlSaldo on both lines, and a title without settlements does not appear.
    QString sql = QStringLiteral(
                      "SELECT T.CdTitulo, T.NrDocumento, T.NrConta, T.DtEmissao, T.DtVencimento, T.CdPedido, T.DsObservacoes,"
                      " COALESCE(T.DtProrrogacao, T.DtVencimento) AS DtProrrogacao, T.VlTitulo, T.VlSaldo, T.InPrevisao,"
                      " T.CdTipoCobranca, T.InStatus, T.CdClasse, T.InNatureza, B.DtBaixa, B.VlBaixa, B.VlBaixado, B.NrCheque,"
                      " TC.DsTipoCobranca, C.%1 AS CdClienteFornecedor, %2 AS DsClienteFornecedor"
                      " FROM Titulos T JOIN Baixas B ON B.CdTitulo = T.CdTitulo JOIN Filiais F ON F.CdFilial = T.CdFilial"
                      " LEFT JOIN TiposCobranca TC ON TC.CdTipoCobranca = T.CdTipoCobranca")
                      .arg(pagar ? QStringLiteral("CdFornecedor") : QStringLiteral("CdCliente"), nome);
    // Either table gets the alias C, which lets the select list above serve both kinds.
    sql += pagar ? QStringLiteral(" JOIN Fornecedores C ON C.CdFornecedor = T.CdFornecedor")
                 : QStringLiteral(" JOIN Clientes C ON C.CdCliente = T.CdCliente");
    // A null InTipo counts as 0. Both ends of the period are included.
    sql += QStringLiteral(" WHERE T.CdTitulo IS NOT NULL AND (F.InTipo = 0 OR F.InTipo IS NULL)"
                          " AND B.DtBaixa BETWEEN :DtInicial AND :DtFinal");
    if (!pagar)
        sql += QStringLiteral(" AND (C.InTipo = 0 OR C.InTipo IS NULL)");
    p.Adiciona(QStringLiteral("DtInicial"), f.DtInicial).Adiciona(QStringLiteral("DtFinal"), f.DtFinal);
    // Works on a copy, since the caller's filter is const; the two cleared fields reach Condicoes
    // blank. Condicoes receives sql and p by reference, so it has to run before the ORDER BY is
    // appended.
    TFiltroTitulos t = f;
    t.NrRaizCnpj.clear();
    t.CdColecao = 0;
    TRelTitulos::Condicoes(t, sql, p);
    // Titles without a collection type first; each type's settlements together.
    sql += QStringLiteral(" ORDER BY TC.DsTipoCobranca NULLS FIRST, T.CdTipoCobranca NULLS FIRST, B.DtBaixa, T.NrDocumento,"
                          " B.CdTitulo, B.CdBaixa");
    return sql;
}

// Can be called again on the same object: captions, totals, SQL and parameters are all set anew.
bool TRelBaixas::Monta(const QStringList &Cabecalho, const TFiltroTitulos &Filtro)
{
    const bool pagar = Filtro.Tipo == QLatin1String("D");
    QRLabel1->Texto = QStringLiteral("Baixas") + (pagar ? QStringLiteral(" - Contas a Pagar") : QStringLiteral(" - Contas a Receber"));
    QuickRep1.Titulo = QRLabel1->Texto;
    m_rotuloParte->Texto = pagar ? QStringLiteral("Fornecedor") : QStringLiteral("Cliente");
    QRMemo1->Linhas = Cabecalho;
    FonteRelatorio(QuickRep1, DMParametros ? DMParametros->DsFontePadrao : QString());
    m_quantidade = 0;
    m_baixa = m_baixado = Moeda();
    TParametros p;
    // The old result is closed before the text changes, and parameters of an earlier filter are
    // dropped before the new ones are bound.
    qBaixas.Close();
    qBaixas.SQL = Sql(Filtro, p);
    qBaixas.ClearParams();
    for (const auto &[nome, valor] : p.Itens())
        qBaixas.SetParam(nome, valor);
    qBaixas.Open();
    return !qBaixas.IsEmpty();
}

void TRelBaixas::Imprimir(const QStringList &Cabecalho, const TFiltroTitulos &Filtro)
{
    // The result is not used here, so a period without settlements still goes on to Visualiza.
    Monta(Cabecalho, Filtro);
    Visualiza(true);
}
