/*
 * Fills a fixed ten-column sheet with one order: header and client blocks, one row per item from
 * row 17, a total row and the remarks. ExportarPedido hands over to the inherited Exporta, and
 * Celulas writes the cells from top to bottom. The item loop moves the dataset reached through
 * Itens() and counts the rows it uses. The places of the totals, remarks, outline and page all
 * follow from that count, so the loop has to finish before any of them is set.
 */
#include "order-output/URelPedidoExcelKolbrant.h"

#include "data/DataSet.h"
#include "params/UDamParametros.h"

TRelPedidoExcelKolbrant *RelPedidoExcelKolbrant = nullptr;

namespace {
using A = TAlinhamentoCelula;
constexpr int PrimeiraLinha = 17;
} // namespace

TRelPedidoExcelKolbrant::TRelPedidoExcelKolbrant(QWidget *dono)
    : TRelPedidoExcelBase(dono, QStringLiteral("Pedido Excel - Kolbrant"))
{
    PassoMensagens = 10;
}

void TRelPedidoExcelKolbrant::ExportarPedido() { Exporta(1, 0, 0); }

void TRelPedidoExcelKolbrant::Celulas()
{
    CabecalhoCurto(10, true);
    BlocoPedidoCliente(10, false);
    Rotulo(13, 1, QStringLiteral("Condição Pagto.:"));
    Mesclado(13, 2, 5, Campo(Pedido(), "DsCondicaoCalc"));
    Rotulo(13, 6, QStringLiteral("Transportadora:"));
    QString transportadora;
    // A carrier code of 0 or less skips the lookups and leaves the cell blank. Otherwise name,
    // area code and phone are joined, as in "Alfa - (47) 33334444".
    if (const int c = Inteiro(Pedido(), "CdTransportadora"); c > 0)
        transportadora = Par.NomeTransportadora(c) + QStringLiteral(" - (") + DddTransportadora(c) +
                         QStringLiteral(") ") + Par.TelefoneTransportadora(c);
    Mesclado(13, 7, 10, transportadora);
    Rotulo(14, 1, QStringLiteral("Ordem Compra:"));
    Mesclado(14, 2, 5, Campo(Pedido(), "NrOrdemCompra"));
    Rotulo(14, 6, QStringLiteral("Representante:"));
    Mesclado(14, 7, 10, Par.NomeRepresentante(Inteiro(Pedido(), "CdRepresentante")));
    Planilha.LimpaQuebras();

    Rotulo(16, 1, QStringLiteral("Qtde."), A::Direita);
    Rotulo(16, 2, QStringLiteral("Unid."));
    Rotulo(16, 3, QStringLiteral("Produto"));
    Rotulo(16, 4, QStringLiteral("Cor"));
    Planilha.Mescla(TFaixa::De(16, 4, 16, 6));
    Rotulo(16, 7, QStringLiteral("Preço Unit."), A::Direita);
    Rotulo(16, 8, QStringLiteral("Total"), A::Direita);
    Rotulo(16, 9, QStringLiteral("O.C."));
    Planilha.Cinza(TFaixa::De(16, 1, 16, 10));

    int linha = PrimeiraLinha;
    double quantidade = 0, total = 0;
    TDataSet &it = Itens();
    for (it.First(); !it.Eof(); it.Next()) {
        // Columns 5 and 6 are left out because they are merged into column 4 below, as in the head
        // row.
        for (int c : {1, 2, 3, 4, 7, 8, 9})
            Estilo(linha, c).Tamanho = TamanhoTexto;
        Estilo(linha, 1).Formato = FormatoNumero;
        Estilo(linha, 2).Alinhamento = A::Esquerda;
        Estilo(linha, 3).Alinhamento = A::Esquerda;
        Estilo(linha, 3).Negrito = true;
        Estilo(linha, 3).Formato = FormatoTexto;
        Estilo(linha, 4).Alinhamento = A::Esquerda;
        Planilha.Mescla(TFaixa::De(linha, 4, linha, 6));
        Estilo(linha, 7).Formato = FormatoNumero;
        Estilo(linha, 8).Formato = FormatoNumero;
        Estilo(linha, 9).Alinhamento = A::Esquerda;
        // Both sums are added after the row's cells are written, so an exception earlier in the
        // lambda leaves them without this item. The row counter moves outside it.
        LinhaProtegida([&] {
            const Moeda qt = it.FieldByName(QStringLiteral("QtProduto")).AsMoeda();
            Planilha.Numero(linha, 1, qt);
            Planilha.Texto(linha, 2, it.FieldByName(QStringLiteral("DsUnidadeMedida")).AsString());
            Planilha.Texto(linha, 3, it.FieldByName(QStringLiteral("NrProdutoFornecedor")).AsString());
            const QString cor = it.FieldByName(QStringLiteral("DsCorVariacao")).AsString();
            // An item with no product code or no colour shows its description in the colour column
            // instead.
            if (!it.FieldByName(QStringLiteral("CdProduto")).IsNull() && !cor.isEmpty()) {
                Estilo(linha, 4).Formato = FormatoTexto;
                Planilha.Texto(linha, 4, cor);
            } else {
                Planilha.Texto(linha, 4, it.FieldByName(QStringLiteral("DsProduto")).AsString());
            }
            const Moeda vt = it.FieldByName(QStringLiteral("VlTotal")).AsMoeda();
            Planilha.Numero(linha, 7, it.FieldByName(QStringLiteral("VlProduto")).AsMoeda());
            Planilha.Numero(linha, 8, vt);
            Planilha.Texto(linha, 9, it.FieldByName(QStringLiteral("NrOrdemCompra")).AsString());
            quantidade += qt.ParaDouble();
            total += vt.ParaDouble();
        });
        ++linha;
        Avanca(linha);
    }
    it.First();

    // With three items linha ends at 20, so n is 19 and the totals go in row T = 20. With none, n
    // is 16, the head row, and T is 17.
    const int n = linha - 1, T = n + 1;
    Planilha.BordaInferior(TFaixa::De(n, 1, n, 10));
    // Without items a sum would take in its own cell: the totals are 0.
    if (n >= PrimeiraLinha) {
        // The sum kept in the loop goes along with each formula. Adding doubles can leave a
        // residue (0.1 + 0.2 gives 0.30000000000000004), so the value total is rounded to two
        // places.
        Planilha.Formula(T, 1, QStringLiteral("=SUM(A%1:A%2)").arg(PrimeiraLinha).arg(n), quantidade);
        Planilha.Formula(T, 8, QStringLiteral("=SUM(H%1:H%2)").arg(PrimeiraLinha).arg(n), Arredonda(total, 2));
    } else {
        Planilha.Numero(T, 1, 0);
        Planilha.Numero(T, 8, 0);
    }
    for (int c : {1, 8}) {
        TEstiloCelula &e = Estilo(T, c);
        e.Alinhamento = A::Direita;
        e.Formato = FormatoNumero;
        e.Negrito = true;
        e.Tamanho = TamanhoTexto;
    }
    Rotulo(T, 7, QStringLiteral("TOTAL"), A::Esquerda);
    FaixaCinza(T + 2, 1, 10, QStringLiteral("Observações"));
    Mesclado(T + 3, 1, 10, Campo(Pedido(), "DsObservacoes"), true, TamanhoTitulo);
    // Long remarks wrap inside the merged cell. This has to stay after LimpaQuebras, which is
    // called once the header is done.
    Estilo(T + 3, 1).Quebra = true;
    Planilha.AlturaLinha(T + 3, 50);
    Planilha.Contorno(TFaixa::De(7, 1, T + 3, 10));
    Pagina(T + 4, 11, 10);
}
