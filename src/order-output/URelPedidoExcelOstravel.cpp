/*
 * Writes one order to a sheet whose width depends on the order, since each distinct size gets a
 * column of its own. PreparaDados reads the sizes and the grid quantities and fixes the column
 * positions Q and L; Celulas places the header, item rows and totals by them, so the preparation
 * has to come first. Quantities pass between the two in a hash, and both sides must build its key
 * from the same three parts. Prices and row totals come from the item dataset, not from the grid.
 */
#include "order-output/URelPedidoExcelOstravel.h"

#include "data/DataSet.h"
#include "data/Sql.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"

#include <QSqlQuery>

TRelPedidoExcelOstravel *RelPedidoExcelOstravel = nullptr;

namespace {
using A = TAlinhamentoCelula;
constexpr int LinhaCabecalho = 17;
constexpr int PrimeiraLinha = 18;
constexpr int PrimeiraColunaTamanho = 7;
} // namespace

TRelPedidoExcelOstravel::TRelPedidoExcelOstravel(QWidget *dono)
    : TRelPedidoExcelBase(dono, QStringLiteral("Pedido Excel - Kolbrant"))
{
    PassoMensagens = 10;
}

void TRelPedidoExcelOstravel::ExportarPedido() { Exporta(2, 0, 0); }

QString TRelPedidoExcelOstravel::Chave(int CdItem, const QString &DsCor, const QString &DsVariacao)
{
    // The separator keeps neighbouring parts from running together: without it item 1 with colour
    // "2X" and item 12 with colour "X" would give the same key.
    return QString::number(CdItem) + QChar(0x1F) + DsCor + QChar(0x1F) + DsVariacao;
}

void TRelPedidoExcelOstravel::PreparaDados()
{
    const TParametros pedido{{QStringLiteral("CdPedido"), DM.CdPedidoAtual}};
    // The sizes are appended below, so without this a second export from the same object would
    // repeat the columns of the first.
    Tamanhos.clear();
    QSqlQuery t = Executa(QStringLiteral("SELECT DISTINCT I.DsVariacao FROM GradePedido G"
                                         " INNER JOIN ItensGrade I ON G.CdGrade = I.CdGrade AND G.CdItemGrade = I.CdItemGrade"
                                         " WHERE G.CdPedido = :CdPedido ORDER BY I.DsVariacao"),
                          pedido);
    while (t.next())
        Tamanhos << t.value(0).toString();
    // Each line's quantities keyed by its own item and colour, so two items
    // of one product and colour keep their own figures.
    m_quantidades.clear();
    m_itensComGrade.clear();
    QSqlQuery q = Executa(QStringLiteral("SELECT G.CdItem, G.DsCor, I.DsVariacao, SUM(G.QtProduto) FROM GradePedido G"
                                         " INNER JOIN ItensGrade I ON G.CdGrade = I.CdGrade AND G.CdItemGrade = I.CdItemGrade"
                                         " WHERE G.CdPedido = :CdPedido GROUP BY G.CdItem, G.DsCor, I.DsVariacao"),
                          pedido);
    while (q.next()) {
        // Kept apart from the quantities so that Celulas can ask whether an item has grid rows at
        // all, whatever their colour or size.
        m_itensComGrade.insert(q.value(0).toInt());
        m_quantidades.insert(Chave(q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()),
                             Moeda::DeVariant(q.value(3)).ParaDouble());
    }
    const int n = int(Tamanhos.size());
    // Sizes start at column 7, followed by quantity, unit price and sub-total. Three sizes take
    // columns 7 to 9, giving Q = 10, the price in 11 and L = 12. Without sizes the price moves to
    // column 7 and L is 8.
    Q = n > 0 ? n + 7 : 0;
    L = n > 0 ? n + 9 : 8;
}

void TRelPedidoExcelOstravel::Celulas()
{
    CabecalhoCurto(L, false);
    BlocoPedidoCliente(L, true);
    Rotulo(13, 1, QStringLiteral("Condição Pagto.:"));
    Mesclado(13, 2, 5, Campo(Pedido(), "DsCondicaoCalc"), false, 0, A::Esquerda);
    Rotulo(13, 6, QStringLiteral("Tipo Produto:"));
    Mesclado(13, 7, L, Par.DescricaoListaPreco(Inteiro(Pedido(), "CdListaPreco")), false, 0, A::Esquerda);
    QString transportadora;
    if (const int c = Inteiro(Pedido(), "CdTransportadora"); c >= 1) {
        transportadora = Par.NomeTransportadora(c);
        const QString fone = Par.TelefoneTransportadora(c);
        // Area code and parentheses are added only when there is a phone, so a carrier without one
        // shows its bare name.
        if (!fone.isEmpty())
            transportadora += QStringLiteral(" (") + DddTransportadora(c) + QStringLiteral(") ") + fone;
    }
    Rotulo(14, 1, QStringLiteral("Transportadora:"));
    Mesclado(14, 2, 5, transportadora, false, 0, A::Esquerda);
    QString frete;
    // Null is tested before the number is read, so an unset freight cannot pass for 0, which
    // prints as CIF. Values other than 0 and 1 print nothing.
    if (!Pedido().FieldByName(QStringLiteral("InFrete")).IsNull()) {
        const int f = Inteiro(Pedido(), "InFrete");
        frete = f == 0 ? QStringLiteral("CIF (pago)") : f == 1 ? QStringLiteral("FOB (a pagar)") : QString();
    }
    Rotulo(14, 6, QStringLiteral("Frete:"));
    Mesclado(14, 7, L, frete, false, 0, A::Esquerda);
    Rotulo(15, 1, QStringLiteral("Ordem Compra:"));
    Mesclado(15, 2, 5, Campo(Pedido(), "NrOrdemCompra"), false, 0, A::Esquerda);
    Rotulo(15, 6, QStringLiteral("Representante:"));
    Mesclado(15, 7, L, Par.NomeRepresentante(Inteiro(Pedido(), "CdRepresentante")), false, 0, A::Esquerda);
    Planilha.LimpaQuebras();

    // Heads. Size texts stay texts ("01" is not the number 1).
    Rotulo(LinhaCabecalho, 1, QStringLiteral("O.C."), A::Esquerda);
    Rotulo(LinhaCabecalho, 2, QStringLiteral("Produto"));
    Rotulo(LinhaCabecalho, 3, QStringLiteral("Cor"));
    Planilha.Mescla(TFaixa::De(LinhaCabecalho, 3, LinhaCabecalho, 6));
    int c = PrimeiraColunaTamanho;
    for (const QString &t : Tamanhos) {
        Rotulo(LinhaCabecalho, c, t, A::Centro);
        Estilo(LinhaCabecalho, c).Formato = FormatoTexto;
        ++c;
    }
    if (Q > 0)
        Rotulo(LinhaCabecalho, Q, QStringLiteral("Qt. Total"), A::Centro);
    Rotulo(LinhaCabecalho, L - 1, QStringLiteral("Preço Unit."), A::Direita);
    Rotulo(LinhaCabecalho, L, QStringLiteral("Sub-Total"), A::Direita);
    Planilha.Cinza(TFaixa::De(LinhaCabecalho, 1, LinhaCabecalho, L));

    int r = PrimeiraLinha;
    double quantidade = 0, total = 0;
    TDataSet &it = Itens();
    for (it.First(); !it.Eof(); it.Next()) {
        for (int k : {1, 2, 3}) {
            Estilo(r, k).Tamanho = TamanhoTexto;
            Estilo(r, k).Alinhamento = A::Esquerda;
        }
        Estilo(r, 2).Negrito = true;
        Estilo(r, 2).Formato = FormatoTexto;
        Planilha.Mescla(TFaixa::De(r, 3, r, 6));
        // Covers the size columns and the quantity column together. With Q at 0 the loop does not
        // run, which leaves columns 7 and 8 to the price and sub-total.
        for (int k = PrimeiraColunaTamanho; k <= Q; ++k) {
            Estilo(r, k).Formato = FormatoNumero;
            Estilo(r, k).Tamanho = TamanhoTexto;
        }
        LinhaProtegida([&] {
            Planilha.Texto(r, 1, it.FieldByName(QStringLiteral("NrOrdemCompra")).AsString());
            Planilha.Texto(r, 2, it.FieldByName(QStringLiteral("NrProdutoFornecedor")).AsString());
            const QString cor = it.FieldByName(QStringLiteral("DsCorVariacao")).AsString();
            if (!it.FieldByName(QStringLiteral("CdProduto")).IsNull() && !cor.isEmpty()) {
                Estilo(r, 3).Formato = FormatoTexto;
                Planilha.Texto(r, 3, cor);
            } else {
                Planilha.Texto(r, 3, it.FieldByName(QStringLiteral("DsProduto")).AsString());
            }
            const int item = it.FieldByName(QStringLiteral("CdItem")).AsInteger();
            const Moeda qt = it.FieldByName(QStringLiteral("QtProduto")).AsMoeda();
            // Items without grid rows keep their quantity cells blank and stay out of the quantity
            // sum, while their value still counts in the total below.
            if (Q > 0 && m_itensComGrade.contains(item)) {
                for (int k = 0; k < Tamanhos.size(); ++k) {
                    // The item's DsCorVariacao must equal the grid's DsCor exactly for a quantity
                    // to be found. A size the item lacks stays blank instead of showing 0. The
                    // row's quantity comes from QtProduto, not from adding these cells.
                    const auto q = m_quantidades.constFind(Chave(item, cor, Tamanhos[k]));
                    if (q != m_quantidades.constEnd())
                        Planilha.Numero(r, PrimeiraColunaTamanho + k, *q);
                }
                Valor(r, Q, qt.ParaDouble());
                quantidade += qt.ParaDouble();
            }
            const Moeda vt = it.FieldByName(QStringLiteral("VlTotal")).AsMoeda();
            Valor(r, L - 1, it.FieldByName(QStringLiteral("VlProduto")).AsMoeda().ParaDouble());
            Valor(r, L, vt.ParaDouble());
            total += vt.ParaDouble();
        });
        ++r;
        Avanca(r);
    }
    it.First();

    // The loop leaves r on the first free row, which becomes the total row: 18 without items, 21
    // after three.
    const int T = r;
    Planilha.BordaInferior(TFaixa::De(T - 1, 1, T - 1, L));
    // The label ends just before the first summed column. With three sizes it spans columns 1 to 9
    // and the quantity sum stands in 10; without sizes it runs up to column 7, beside the
    // sub-total.
    const int fimRotulo = Q > 0 ? L - 3 : L - 1;
    Mesclado(T, 1, fimRotulo, QStringLiteral("TOTAL:"), true, 0, A::Direita);
    // The summed columns move with the number of sizes, so the letter is worked out each time.
    // Column 10 with three items gives =SUM(J18:J20). The value passed in is the sum already kept
    // by the item loop.
    const auto soma = [&](int coluna, double valor) {
        const QString letra = TPlanilha::LetraColuna(coluna);
        // Without items a sum would take in its own cell: the total is 0.
        if (T > PrimeiraLinha)
            Planilha.Formula(T, coluna, QStringLiteral("=SUM(%1%2:%1%3)").arg(letra).arg(PrimeiraLinha).arg(T - 1),
                             valor);
        else
            Planilha.Numero(T, coluna, 0);
        TEstiloCelula &e = Estilo(T, coluna);
        e.Alinhamento = A::Direita;
        e.Formato = FormatoNumero;
        e.Negrito = true;
        e.Tamanho = TamanhoTexto;
    };
    if (Q > 0)
        soma(Q, quantidade);
    soma(L, Arredonda(total, 2));
    FaixaCinza(T + 2, 1, L, QStringLiteral("Observações"));
    Mesclado(T + 3, 1, L, Campo(Pedido(), "DsObservacoes"), true, TamanhoTitulo);
    Estilo(T + 3, 1).Quebra = true;
    Planilha.AlturaLinha(T + 3, 50);
    Planilha.Contorno(TFaixa::De(7, 1, T + 3, L));
    Pagina(T + 4, L + 1, L + 1);
}
