/*
 * Prints order lines with their quantities on portrait pages, with totals for two optional
 * groupings. The constructor builds the bands once; Monta then prepares each run by setting the
 * numbering, the mask and the group switches and opening qVendas, and Imprimir shows the result.
 * TFazLinha turns a row into texts, and the bands read them through m_impressa. Each detail row
 * adds its quantity to both sums, which the group footers print and clear.
 */
#include "URelVendasSinteticoProdutos.h"

#include "Formatos.h"
#include "URotinas.h"
#include "params/UDamParametros.h"

namespace {
// With no parameters module loaded, a fixed two-decimal mask stands in, so the report can still be
// built.
QString FormatoQuantidade() { return DMParametros ? DMParametros->FormatoQuantidade : QStringLiteral("#,##0.00"); }

struct TColuna {
    double X, L;
};
// Left edge and width of each column. Quantity starts at 81 and is 16 wide, so it ends at 97 and
// leaves 2 before the product at 99; the last column ends at 145 + 49 = 194. Widening one column
// means moving those after it.
const TColuna cPedido{0, 14}, cData{15, 12}, cCliente{28, 52}, cQtde{81, 16}, cProduto{99, 45}, cObs{145, 49};
} // namespace

TRelVendasSinteticoProdutos::TRelVendasSinteticoProdutos(QObject *dono)
    : TRelVendasPadrao(QStringLiteral("TRelVendasSinteticoProdutos"), TOrientacaoPapel::Retrato, dono)
{
    QRLabel1->Texto = QStringLiteral("Relatório de Vendas - Sintético (Produtos)");
    m_quantidade = TFormatoNumero(FormatoQuantidade());
    MontaBandas();
    // A year's lines are freed where the clerk does not wait for them.
    qVendas.LinhasLiberadasAoFundo = true;
}

TRelVendasSinteticoProdutos::~TRelVendasSinteticoProdutos() = default;

void TRelVendasSinteticoProdutos::MontaBandas()
{
    const int dir = Qt::AlignRight;
    const double largura = QuickRep1.LarguraUtil();
    for (auto [c, t, a] : {std::tuple{cPedido, "Pedido", int(Qt::AlignLeft)}, {cData, "Data", int(Qt::AlignLeft)},
                           {cCliente, "Cliente", int(Qt::AlignLeft)}, {cQtde, "Qtde.", dir},
                           {cProduto, "Produto", int(Qt::AlignLeft)}, {cObs, "Observações", int(Qt::AlignLeft)}})
        bndColunas->Rotulo(c.X, 0.8, c.L, 4, QString::fromUtf8(t), a)->Fonte.Negrito = true;
    // Page one starts a new pass over the rows, so sums and remembered values of an earlier pass
    // are dropped here; otherwise its totals would carry into this one.
    bndCabecalho->AntesImprimir = [this](TRelBanda &) {
        if (QuickRep1.PaginaAtual() == 1) {
            m_qtRepresentada = m_qtVendedor = Moeda();
            m_campos.Esquece();
            m_impressa.Esquece();
        }
        return true;
    };
    auto campo = [this](const char *n) -> TField & { return m_campos(n); };
    // The caller must pass a member as soma, because the footer handler keeps a reference to it
    // long after this function returns. The title is a function because its fields are read when a
    // header prints, not while the bands are built.
    auto grupo = [&](const char *chave, std::function<QString()> titulo, const QString &total, Moeda &soma) {
        TRelGrupo *g = QuickRep1.AdicionaGrupo([campo, chave] { return campo(chave).Value(); }, 7, 7);
        auto *r = g->Cabecalho->Rotulo(1, 1, largura - 2, 4.5, QString());
        r->Fonte.Negrito = true;
        g->Cabecalho->Adiciona<TRelMoldura>(0, 0.5, largura, 5.5);
        g->Cabecalho->AntesImprimir = [r, titulo](TRelBanda &) {
            r->Texto = titulo();
            return true;
        };
        g->Rodape->Rotulo(cCliente.X, 1, cCliente.L, 4, total, dir)->Fonte.Negrito = true;
        auto *qt = g->Rodape->Rotulo(cQtde.X, 1, cQtde.L, 4, QString(), dir);
        qt->Fonte.Negrito = true;
        g->Rodape->Adiciona<TRelLinha>(cQtde.X, 0.5, cQtde.L, 0);
        // The sum is printed first and cleared after, and a footer clears only its own sum. Rows
        // of 3 and 5 in one group and 2 in the next give 8 and then 2.
        g->Rodape->AntesImprimir = [this, qt, &soma](TRelBanda &) {
            qt->Texto = m_quantidade(soma);
            soma = Moeda();
            return true;
        };
        return TRelVendasSintetico::TQuebra{g, g->Chave};
    };
    m_gRepresentada = grupo("CdFornecedor", [campo] {
        return RotuloFornecedor + QStringLiteral(": ") + campo("DsFornecedor").AsString().trimmed() + QStringLiteral(" [") +
               campo("CdFornecedor").AsString() + QLatin1Char(']');
    }, QStringLiteral("Total por Representada:"), m_qtRepresentada);
    m_gVendedor = grupo("CdRepresentante", [campo] {
        return QStringLiteral("Vendedor: ") + campo("DsRepresentante").AsString().trimmed() + QStringLiteral(" [") +
               campo("CdRepresentante").AsString() + QLatin1Char(']');
    }, QStringLiteral("Total por Vendedor:"), m_qtVendedor);

    TRelBanda *det = QuickRep1.Detalhe(4.5);
    // The texts are functions too, so a single set of controls serves all rows by reading the line
    // m_impressa holds at that moment.
    auto texto = [det](const TColuna &c, int a, std::function<QString()> valor) {
        auto *t = det->Adiciona<TRelTexto>(c.X, 0.3, c.L, 4);
        t->Alinhamento = a;
        t->Texto = std::move(valor);
    };
    texto(cPedido, Qt::AlignLeft, [this] { return m_impressa->Numero; });
    texto(cData, Qt::AlignLeft, [this] { return m_impressa->Data; });
    texto(cCliente, Qt::AlignLeft, [this] { return m_impressa->Cliente; });
    texto(cQtde, dir, [this] { return m_impressa->Quantidade; });
    texto(cProduto, Qt::AlignLeft, [this] { return m_impressa->Produto; });
    texto(cObs, Qt::AlignLeft, [this] { return m_impressa->Observacoes; });
    // De must come first: it puts m_impressa on the current row of qVendas, and both the sums and
    // the column texts depend on that.
    det->AntesImprimir = [this](TRelBanda &) {
        m_impressa.De(*this, qVendas);
        const Moeda qt = m_impressa->Qt;
        m_qtRepresentada += qt;
        m_qtVendedor += qt;
        return true;
    };
}

// Fields are looked up by name once per cursor and not once per row. The pointers lead into dados,
// so this object must not outlive it.
TRelVendasSinteticoProdutos::TFazLinha::TFazLinha(const TRelVendasSinteticoProdutos &r, TDataSet &dados)
    : r(r)
{
    const auto campo = [&dados](const char *nome) { return &dados.FieldByName(QLatin1String(nome)); };
    m_numero = campo(TRelVendasSintetico::CampoNumeroPedido(r.InNumeracao));
    m_data = campo("DtFechamento");
    m_cliente = campo("DsCliente");
    m_fantasia = campo("DsFantasia");
    m_cdCliente = campo("CdCliente");
    m_qt = campo("QtProduto");
    m_produto = campo("DsProduto");
    m_observacoes = campo("DsObservacoes");
}

// Qt is filled first because Quantidade is its formatted text. Every member is assigned, so a
// reused line keeps nothing of the row before.
void TRelVendasSinteticoProdutos::TFazLinha::operator()(TLinhaImpressa &l)
{
    l.Qt = m_qt->AsMoeda();
    l.Numero = m_numero->AsString();
    l.Data = m_dia(m_data->AsDateTime());
    l.Cliente = TRelVendasSintetico::NomeCliente(*m_cliente, *m_fantasia, *m_cdCliente);
    l.Quantidade = r.m_quantidade(l.Qt);
    l.Produto = m_produto->AsString();
    l.Observacoes = m_observacoes->AsString();
}

// Monta has to run before this, since the line maker takes InNumeracao and the quantity mask from
// the report.
std::shared_ptr<const TPaginasRelatorio> TRelVendasSinteticoProdutos::Prepara(TDataSet &dados)
{
    return m_impressa.Prepara(*this, dados, qVendas, Adiante);
}

// Returns false when the filter finds no rows. The mask is read again here, so a parameter changed
// since construction counts for this run.
bool TRelVendasSinteticoProdutos::Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    IniciaImpressao(Cabecalho);
    m_quantidade = TFormatoNumero(FormatoQuantidade());
    m_campos.Esquece();
    InNumeracao = Filtro.InNumeracao;
    TRelVendasSintetico::Quebra(m_gRepresentada, Filtro.InQuebrarRepresentada);
    TRelVendasSintetico::Quebra(m_gVendedor, Filtro.InQuebrarVendedor);
    TRelVendasSintetico::Abre(qVendas, Filtro, true, Conexao);
    return !qVendas.IsEmpty();
}

void TRelVendasSinteticoProdutos::Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro)
{
    Monta(Cabecalho, Filtro);
    Visualiza(qVendas);
}
