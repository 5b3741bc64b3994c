/*
 * Lays out and fills the order on portrait paper. The constructor places the bands and labels once
 * and hangs callbacks on the bands whose text depends on the data; each callback fills its labels
 * just before the band prints. The item callback adds to running totals, the client band clears
 * the amounts before the items, and the totals band shows the sums after them, so the bands depend
 * on printing in that order. Labels and totals are members shared by the callbacks and keep their
 * last value until one of them overwrites it.
 */
#include "order-output/URelPedidoRetrato3.h"

#include "Formatos.h"
#include "URotinas.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"

TRelPedidoRetrato3 *RelPedidoRetrato3 = nullptr;

namespace {
// Usable width in millimetres: A4 portrait is 210 wide and the constructor sets a margin of 10 on
// each side, so 210 - 10 - 10 = 190. Rows are placed to end there, so a wider column has to take
// its room from its neighbours.
constexpr double Largura = 190;
} // namespace

TRelPedidoRetrato3::TRelPedidoRetrato3(QObject *Dono)
    : TRelPedidoBlocos(Dono, QStringLiteral("Pedido - Padrao"), TOrientacaoPapel::Retrato)
{
    setObjectName(QStringLiteral("RelPedidoRetrato3"));
    QuickRep1.Margens = QMarginsF(10, 10, 10, 10);
    MontaPagina();
}

TRelPedidoRetrato3::~TRelPedidoRetrato3() = default;

// The owner is passed on as the parent window; qobject_cast gives null when there is no owner or
// when it is not a widget.
void TRelPedidoRetrato3::ImprimirPedido() { Imprime(qobject_cast<QWidget *>(parent()), QString()); }

void TRelPedidoRetrato3::MontaPagina()
{
    // ---- page header: a low logo and the own firm beside it
    QRBand1 = QuickRep1.CabecalhoPagina(21);
    QRImage1 = QRBand1->Adiciona<TRelImagem>(0, 0, 55, 19);
    QRImage1->Ampliar = false;
    BlocoEmpresa = MontaBlocoEmpresa(QRBand1, 60, 130, 130);
    QRBand1->Adiciona<TRelLinha>(0, 20, Largura, 0);
    QRBand1->AntesImprimir = [this](TRelBanda &) {
        CabecalhoPagina();
        return true;
    };

    // ---- the order's three numbers and the issue date, every page
    ChildBandHeader = QRBand1->AdicionaFilha(6);
    // The four labels share one row without overlapping: they start at 0, 51, 84 and 138, and the
    // last one ends at 138 + 52 = 190.
    QRPedidoInterno = Rotulo(ChildBandHeader, 0, 1, 50, 4, QString(), true, 8);
    QREmissao = Rotulo(ChildBandHeader, 51, 1, 32, 4, QString(), true, 8);
    QRPedidoFabrica = Rotulo(ChildBandHeader, 84, 1, 53, 4, QString(), true, 8);
    QRPedidoCliente = Rotulo(ChildBandHeader, 138, 1, 52, 4, QString(), true, 8);

    // ---- the client, once
    TRelGrupo *grupo = QuickRep1.AdicionaGrupo([this] { return Pedido().FieldByName(QStringLiteral("CdPedido")).Value(); },
                                               28, 8);
    grupo->RepeteNovaPagina = false;
    QRGroup1 = grupo->Cabecalho.get();
    Caixa(QRGroup1, 0, 1, Largura, 26, QStringLiteral("Cliente"));
    // The rule runs from 5.5 down to 27, the bottom edge of the box (1 + 26), and parts the
    // address on the left from the codes on the right.
    QRGroup1->Adiciona<TRelLinha>(112, 5.5, 0, 21.5)->Orientacao = Qt::Vertical;
    QRCliente = Rotulo(QRGroup1, 2, 6.5, 108, 4.5, QString(), true, 10);
    QREnderecoCli = Par(QRGroup1, 2, 11.5, 22, QStringLiteral("Endereço:"), 86);
    QRComplementoCli = Par(QRGroup1, 2, 15.4, 22, QStringLiteral("Complemento:"), 86);
    QRCepCli = Par(QRGroup1, 2, 19.3, 22, QStringLiteral("Cep/Cidade/UF:"), 86);
    // Places a fixed caption at 114 and an empty value at 138.5 on the same row. Only the value is
    // returned, since the caption never changes; the value ends at 188.5, just inside the box.
    auto dir = [&](double y, const QString &cap, bool negrito) {
        Rotulo(QRGroup1, 114, y, 24, 3.5, cap, negrito);
        return Rotulo(QRGroup1, 138.5, y, 50, 3.5, QString(), negrito);
    };
    QRCodigoCliente = dir(6.5, QStringLiteral("Código Cliente:"), true);
    QRCnpjCli = dir(10.4, QStringLiteral("CNPJ/CPF:"), true);
    QRIeCli = dir(14.3, QStringLiteral("Insc.Estadual:"), false);
    QRFoneCli = dir(18.2, QStringLiteral("Fone/Fax:"), false);
    QREmailCli = dir(22.1, QStringLiteral("E-mail:"), false);
    QREmailCli->Fonte.Sublinhado = true;
    QREmailCli->Cor = Qt::blue;
    // The amounts and the unit start afresh here, before the first item adds to them. The quantity
    // is not cleared here but after the totals band has printed, and also in PreencheCabecalho.
    QRGroup1->AntesImprimir = [this](TRelBanda &) {
        TotalValor = TotalIpi = Moeda();
        Unidade.clear();
        return true;
    };

    // ---- column titles
    ChildBand1 = QRGroup1->AdicionaFilha(11);
    Caixa(ChildBand1, 0, 1, Largura, 4.5, QStringLiteral("Itens do Pedido"));
    QRSubDetail1 = QuickRep1.Detalhe(3.6);
    const std::vector<TRelElemento *> v = MontaColunasItens(ChildBand1, QRSubDetail1, Largura,
                                                            {{"#", 0, 6, Qt::AlignHCenter},
                                                             {"Referência", 7, 22, Qt::AlignLeft, true},
                                                             {"Descrição do Produto", 30, 70, Qt::AlignLeft, false, true},
                                                             {"Qtde.", 101, 14, Qt::AlignRight},
                                                             {"UM", 116, 8, Qt::AlignHCenter},
                                                             {"Preço", 125, 19, Qt::AlignRight},
                                                             {"% Desconto(s)", 146, 22, Qt::AlignHCenter},
                                                             {"Vl. Total", 169, 21, Qt::AlignRight}},
                                                            7);
    // The indexes follow the order of the column list above, and the casts are unchecked. Column 2
    // is the one built as a memo, so moving or inserting a column means changing these indexes and
    // that cast together.
    auto r = [&](int i) { return static_cast<TRelRotulo *>(v[i]); };
    QRItem = r(0);
    QRReferencia = r(1);
    QRDescricao = static_cast<TRelMemo *>(v[2]);
    QRQuantidade = r(3);
    QRUnidade = r(4);
    QRPreco = r(5);
    QRDescontos = r(6);
    QRTotalItem = r(7);
    QRSubDetail1->AntesImprimir = [this](TRelBanda &) {
        DetalheItem();
        return true;
    };

    // ---- totals: the quantity with its unit, then the amounts
    QRBandTotal = grupo->Rodape.get();
    QRBandTotal->Adiciona<TRelLinha>(0, 0.5, Largura, 0);
    Rotulo(QRBandTotal, 0, 1.5, 20, 3.6, QStringLiteral("TOTAL:"), true, 7);
    // Quantity and unit repeat the position and width of their item columns (101/14 and 116/8), so
    // the sums stand under the figures they add up. Moving a column means moving these too.
    QRTotalQuantidade = Rotulo(QRBandTotal, 101, 1.5, 14, 3.6, QString(), true, 7, Qt::AlignRight);
    QRUnidadeTotal = Rotulo(QRBandTotal, 116, 1.5, 8, 3.6, QString(), true, 7, Qt::AlignHCenter);
    QRMemoTotais = QRBandTotal->Adiciona<TRelMemo>(125, 1.5, Largura - 125, 3.6);
    QRMemoTotais->Fonte.Tamanho = 7;
    QRMemoTotais->Fonte.Negrito = true;
    QRMemoTotais->Alinhamento = Qt::AlignRight;
    QRMemoTotais->QuebraLinha = false;
    QRBandTotal->AntesImprimir = [this](TRelBanda &) {
        // The texts are made here rather than in PreencheCabecalho because the sums are complete
        // only once the items have printed.
        QRTotalQuantidade->Texto = FormataNumero(QStringLiteral("#,##0"), TotalQuantidade);
        QRUnidadeTotal->Texto = Unidade;
        QRMemoTotais->Linhas = LinhasTotais({.SoValorTotal = true});
        return true;
    };
    // Cleared after printing, not before: the callback above still needs the sum.
    QRBandTotal->DepoisImprimir = [this](TRelBanda &) { TotalQuantidade = Moeda(); };

    // ---- conditions and transport
    ChildBandFooter = QRBandTotal->AdicionaFilha(18);
    Caixa(ChildBandFooter, 0, 1, 112, 16, QStringLiteral("Condições do Pedido"));
    QRCondicaoCalc = Par(ChildBandFooter, 2, 6, 25, QStringLiteral("Condições Pagto.:"), 83);
    QRCondicao = Par(ChildBandFooter, 2, 9.6, 25, QStringLiteral("Obs. Condição:"), 83);
    Caixa(ChildBandFooter, 113, 1, 77, 16, QStringLiteral("Transporte"));
    QRTransportadora = Par(ChildBandFooter, 115, 6, 24, QStringLiteral("Transportadora:"), 49);
    QRFoneTransportadora = Par(ChildBandFooter, 115, 9.6, 24, QStringLiteral("Telefone:"), 22);
    QRFrete = Par(ChildBandFooter, 163, 9.6, 9, QStringLiteral("Frete:"), 17);
    ChildBandFooter->AntesImprimir = [this](TRelBanda &) {
        Transportadora(QRTransportadora->Texto, QRFoneTransportadora->Texto);
        QRFrete->Texto = TextoFrete();
        QRCondicaoCalc->Texto = TextoPedido("DsCondicaoCalc");
        QRCondicao->Texto = TextoPedido("DsCondicao");
        return true;
    };

    // ---- remarks
    ChildBandObs = MontaObservacoes(ChildBandFooter, Largura, 8);
}

// Fills what stays the same for the whole order and puts the item number and the sums back to
// zero, so a print does not go on counting from an earlier one with the same object.
void TRelPedidoRetrato3::PreencheCabecalho()
{
    QRPedidoInterno->Texto = QStringLiteral("Pedido Interno: ") + Numero;
    QREmissao->Texto = QStringLiteral("Emissão: ") + DataPedido("DtFechamento", QStringLiteral("dd/mm/yy"));
    QRPedidoFabrica->Texto = QStringLiteral("Pedido Fábrica: ") + TextoPedido("NrPedidoFabrica");
    QRPedidoCliente->Texto = QStringLiteral("Pedido Cliente: ") + TextoPedido("NrOrdemCompra");

    MostraCliente(LeCliente());
    CarregaLogo(QRImage1);
    NrItem = 0;
    TotalQuantidade = TotalValor = TotalIpi = Moeda();
}

void TRelPedidoRetrato3::CabecalhoPagina() { PreencheBlocoEmpresa(BlocoEmpresa, TEmailEmpresa::Remetente); }

void TRelPedidoRetrato3::DetalheItem()
{
    // Fills the single set of item labels, which is reused for each row, from the current item.
    // The number counts printed rows, bonus items included, and is not the item's stored code.
    const TItemLido i = LeItem();
    ++NrItem;
    QRItem->Texto = QString::number(NrItem);
    // Emptied first because a bonus row returns early without setting the discounts; it would
    // otherwise show those of the row before.
    for (TRelRotulo *r : {QRTotalItem, QRDescontos, QRPreco})
        r->Texto.clear();
    QRQuantidade->Texto = FormataNumero(QStringLiteral("#,##0"), i.Quantidade);
    QRUnidade->Texto = i.Unidade;
    // Keeps the first unit that is not blank for the totals line. With the units blank, KG, PC the
    // totals line shows KG. This comes before the bonus check, so a bonus item can supply the unit
    // too.
    if (Unidade.isEmpty())
        Unidade = i.Unidade;
    QRReferencia->Texto = i.Referencia;
    QRDescricao->Linhas = QStringList{i.Descricao()};
    // Both bonus codes show their mark in place of price and total, and leave before SomaItem, so
    // these items add nothing to the sums.
    if (i.Bonificacao == 1 || i.Bonificacao == 2) {
        QRPreco->Texto = QRTotalItem->Texto = MarcaBonificacao(i.Bonificacao);
        return;
    }
    SomaItem(i.Quantidade, i.Total, i.Liquido, i.PcIpi);
    QRPreco->Texto = SimboloMoeda + QStringLiteral(" ") + FormataValor(i.Unitario);
    QRDescontos->Texto = CadeiaDescontos(i.Descontos);
    QRTotalItem->Texto = SimboloMoeda + QStringLiteral(" ") + FormataValor(i.Total);
}
