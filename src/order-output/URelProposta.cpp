/*
 * Prints the current order as a quote in two stages. The constructor has MontaPagina create the
 * bands once, most of their labels still empty, and each print then fills them. Assunto settles
 * Numero, and PreencheCabecalho writes what holds for the whole print, Numero in the title
 * included, so Assunto has to run first. The AntesImprimir callbacks supply the rest as the bands
 * come up: DetalheItem writes one item and adds it to the sums, and the group's footer then writes
 * the totals and calls Condicoes. Varodine changes what three price columns mean, in their titles
 * and in the item cells alike.
 */
#include "order-output/URelProposta.h"

#include "Formatos.h"
#include "URotinas.h"
#include "data/Sql.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"

TRelProposta *RelProposta = nullptr;

namespace {
// Printable width in millimetres: portrait A4 is 210 wide and the margins set in the constructor
// take 10 on each side, leaving 190.
constexpr double Largura = 190;

Moeda M(TDataSet &ds, const char *campo) { return ds.FieldByName(QLatin1String(campo)).AsMoeda(); }

// Draws a grey strip 5 high across the page with a bold title inset in it. The title's label is
// returned, not the strip, so a caller can fill the text later, as is done for QRTitulo.
TRelRotulo *BarraCinza(TRelBanda *b, double y, const QString &titulo)
{
    auto *f = b->Adiciona<TRelForma>(0, y, Largura, 5);
    f->Preenchimento = f->Cor = QColor(0xD8, 0xD8, 0xD8);
    return Rotulo(b, 1.5, y + 0.7, Largura - 3, 3.8, titulo, true, 9);
}
} // namespace

TRelProposta::TRelProposta(QObject *Dono)
    : TRelPedidoBlocos(Dono, QStringLiteral("Proposta"), TOrientacaoPapel::Retrato)
{
    setObjectName(QStringLiteral("RelProposta"));
    QuickRep1.Titulo = QStringLiteral("Proposta");
    QuickRep1.Margens = QMarginsF(10, 10, 10, 10);
    MontaPagina();
}

TRelProposta::~TRelProposta() = default;

// Bands are chained as children, and this fixes the print order: column titles hang from the group
// header, the complement from the item, and conditions, footer text and signature follow one
// another below the totals. The callbacks capture this and read the members only at print time,
// which is why the group header's callback may use QRRodapeTexto although that memo is created
// near the end.
void TRelProposta::MontaPagina()
{
    // ---- page header, every page
    QRBand1 = QuickRep1.CabecalhoPagina(27);
    QRImage1 = QRBand1->Adiciona<TRelImagem>(0, 0, 60, 25);
    QRImage1->Ampliar = false;
    // The quote's own block: a larger name, the e-mail last.
    TBlocoEmpresa &e = BlocoEmpresa;
    e.Nome = Rotulo(QRBand1, 65, 0, 125, 5, QString(), true, 11);
    e.Endereco = Rotulo(QRBand1, 65, 5.5, 125, 3.8);
    e.Cidade = Rotulo(QRBand1, 65, 9.3, 125, 3.8);
    e.Telefone = Rotulo(QRBand1, 65, 13.1, 125, 3.8);
    e.RotuloEmail = Rotulo(QRBand1, 65, 16.9, 11, 3.8, QStringLiteral("E-mail:"));
    e.Email = Rotulo(QRBand1, 76.5, 16.9, 113, 3.8);
    e.Email->Fonte.Sublinhado = true;
    QRBand1->Adiciona<TRelLinha>(0, 26, Largura, 0);
    QRBand1->AntesImprimir = [this](TRelBanda &) {
        CabecalhoPagina();
        return true;
    };

    // ---- the addressee and the installation's header text, once
    TRelGrupo *grupo = QuickRep1.AdicionaGrupo([this] { return Pedido().FieldByName(QStringLiteral("CdPedido")).Value(); },
                                               45, 5.5);
    grupo->RepeteNovaPagina = false;
    QRGroup1 = grupo->Cabecalho.get();
    QRTitulo = BarraCinza(QRGroup1, 1, QString());
    QRData = Rotulo(QRGroup1, 0, 8, Largura, 4);
    QRDestinatario = QRGroup1->Adiciona<TRelMemo>(0, 14, Largura, 12);
    QRDestinatario->Fonte.Negrito = true;
    QRDestinatario->Fonte.Tamanho = 9;
    QRCnpjCli = Rotulo(QRGroup1, 0, 27, Largura, 3.8);
    QRFoneCli = Rotulo(QRGroup1, 0, 31, Largura, 3.8);
    QRCidadeCli = Rotulo(QRGroup1, 0, 35, Largura, 3.8);
    QRCabecalhoTexto = QRGroup1->Adiciona<TRelMemo>(0, 40.5, Largura, 4);
    // Reads both installation texts in one query, the footer one long before ChildBand2 prints it.
    // The memos are cleared first, so a missing Config row or an empty column leaves them without
    // lines instead of with those of an earlier print.
    QRGroup1->AntesImprimir = [this](TRelBanda &) {
        TotalValor = TotalIpi = Moeda();
        QRCabecalhoTexto->Linhas.clear();
        QRRodapeTexto->Linhas.clear();
        QSqlQuery q = Executa(QStringLiteral("SELECT DsCabecalhoOrcamento, DsRodapeOrcamento FROM Config LIMIT 1"));
        if (q.next()) {
            // Splitting an empty string gives a list with one empty entry, not an empty list; the
            // test keeps the memo at zero lines.
            if (!q.value(0).toString().isEmpty())
                QRCabecalhoTexto->Linhas = q.value(0).toString().split(QLatin1Char('\n'));
            if (!q.value(1).toString().isEmpty())
                QRRodapeTexto->Linhas = q.value(1).toString().split(QLatin1Char('\n'));
        }
        return true;
    };

    // ---- column titles
    ChildBand1 = QRGroup1->AdicionaFilha(15);
    BarraCinza(ChildBand1, 1, QStringLiteral("Itens da Proposta:"));
    // Title positions repeat the x and width of the item cells made by col further down, for
    // instance 149 and 18 for both TitIpi and QRIpi. A column has to be moved in both places.
    auto tit = [&](double x, double y, double w, const char *t, int al = Qt::AlignLeft) {
        return Rotulo(ChildBand1, x, y, w, 3.4, QString::fromUtf8(t), true, 7, al);
    };
    tit(0, 10, 8, "Item");
    tit(9, 10, 20, "Código");
    tit(30, 10, 12, "Qtde.", Qt::AlignRight);
    tit(43, 10, 9, "U.M.", Qt::AlignHCenter);
    tit(53, 10, 59, "Descrição");
    TitUnitario = tit(113, 10, 19, "Vl. Unitário", Qt::AlignRight);
    TitDesconto = tit(133, 10, 15, "% Desc.", Qt::AlignRight);
    TitIpi = tit(149, 10, 18, "% IPI", Qt::AlignRight);
    TitTotal1 = tit(168, 7, 22, "Vl. Total", Qt::AlignRight);
    TitTotal2 = tit(168, 10.4, 22, "Líq. C/ IPI", Qt::AlignRight);
    ChildBand1->Adiciona<TRelLinha>(0, 14.2, Largura, 0);

    // ---- items
    QRSubDetail1 = QuickRep1.Detalhe(3.6);
    auto col = [&](double x, double w, int al = Qt::AlignLeft, bool negrito = false) {
        return Rotulo(QRSubDetail1, x, 0.2, w, 3.4, QString(), negrito, 7, al);
    };
    QRItem = col(0, 8);
    QRCodigo = col(9, 20, Qt::AlignLeft, true);
    QRQuantidade = col(30, 12, Qt::AlignRight);
    QRUnidade = col(43, 9, Qt::AlignHCenter);
    QRDescricao = QRSubDetail1->Adiciona<TRelMemo>(53, 0.2, 59, 3.4);
    QRDescricao->Fonte.Tamanho = 7;
    QRUnitario = col(113, 19, Qt::AlignRight);
    QRDesconto = col(133, 15, Qt::AlignRight);
    QRIpi = col(149, 18, Qt::AlignRight);
    QRTotalItem = col(168, 22, Qt::AlignRight);
    QRSubDetail1->AntesImprimir = [this](TRelBanda &) {
        DetalheItem();
        return true;
    };
    ChildBandFilhaItem = QRSubDetail1->AdicionaFilha(3.6);
    QRComplemento = ChildBandFilhaItem->Adiciona<TRelMemo>(53, 0, Largura - 53, 3.4);
    QRComplemento->Fonte.Tamanho = 7;
    QRComplemento->Fonte.Italico = true;
    // Runs after DetalheItem has filled or cleared the memo for this item; answering false leaves
    // out the band, so an item without a complement takes no extra line.
    ChildBandFilhaItem->AntesImprimir = [this](TRelBanda &) { return !QRComplemento->Linhas.isEmpty(); };

    // ---- totals and conditions
    QRBandTotal = grupo->Rodape.get();
    QRBandTotal->Adiciona<TRelLinha>(0, 0.5, Largura, 0);
    QRMemoTotais = QRBandTotal->Adiciona<TRelMemo>(70, 1.5, Largura - 70, 3.5);
    QRMemoTotais->Fonte.Tamanho = 7;
    QRMemoTotais->Fonte.Negrito = true;
    QRMemoTotais->Alinhamento = Qt::AlignRight;
    QRMemoTotais->QuebraLinha = false;
    // the conditions sit under the totals, however many lines these take
    auto *condicoes = QRBandTotal->AdicionaFilha(45);
    BarraCinza(condicoes, 1, QStringLiteral("Condições da Proposta:"));
    auto par = [&](double y, const QString &cap) {
        Rotulo(condicoes, 0, y, 40, 3.8, cap, true);
        return Rotulo(condicoes, 41, y, Largura - 41, 3.8);
    };
    QRValidade = par(8, QStringLiteral("Validade:"));
    QRCondicao = par(12.2, QStringLiteral("Condições de Pagamento:"));
    // These lines span the full width because Condicoes writes caption and value into one text,
    // unlike the two labels that par creates.
    QRImpostos = Rotulo(condicoes, 0, 16.4, Largura, 3.8);
    QRDestino = Rotulo(condicoes, 0, 20.6, Largura, 3.8);
    QRFrete = Rotulo(condicoes, 0, 24.8, Largura, 3.8);
    QREntrega = Rotulo(condicoes, 0, 29, Largura, 3.8);
    QRMinimo = Rotulo(condicoes, 0, 33.2, Largura, 3.8);
    Rotulo(condicoes, 0, 38.5, 24, 4, QStringLiteral("Observações:"), true, 9);
    QRObservacoes = condicoes->Adiciona<TRelMemo>(25, 38.5, Largura - 25, 4);
    QRObservacoes->Fonte.Negrito = true;
    QRObservacoes->Fonte.Tamanho = 9;
    // The totals can be composed here because the group's footer comes after its last item.
    // Condicoes fills labels of the child band below, so it has to run from this parent's
    // callback, before the child prints.
    QRBandTotal->AntesImprimir = [this](TRelBanda &) {
        QRMemoTotais->Linhas = LinhasTotais({.RotulosFixos = true});
        Condicoes();
        return true;
    };

    // ---- the installation's footer text and the signature
    ChildBand2 = condicoes->AdicionaFilha(6);
    QRRodapeTexto = ChildBand2->Adiciona<TRelMemo>(0, 2, Largura, 4);
    ChildBand3 = ChildBand2->AdicionaFilha(28);
    ChildBand3->Adiciona<TRelLinha>(60, 16, 70, 0);
    QRAssinaturaEmpresa = Rotulo(ChildBand3, 40, 17.5, 110, 4, QString(), true, 9, Qt::AlignHCenter);
    QRAssinaturaVendedor = Rotulo(ChildBand3, 40, 22, 110, 4, QString(), false, 9, Qt::AlignHCenter);
}

void TRelProposta::ImprimirProposta() { Imprime(qobject_cast<QWidget *>(parent()), QString()); }

// Besides returning the subject this sets Numero, which the title uses later. With numbering on
// and NrProposta "118" the number is 118; with numbering off or NrProposta empty, order 4520 is
// quoted as 4520.
QString TRelProposta::Assunto()
{
    // The quote's own number replaces the order's.
    const QString nr = TextoPedido("NrProposta");
    Numero = DMParametros->InNumeracaoPropPed != 0 && !nr.isEmpty() ? nr : QString::number(DM.CdPedidoAtual);
    if (Varodine())
        return TextoPedido("DsFantasiaCliente") + QStringLiteral(" - ") +
               DMParametros->FantasiaFornecedor(InteiroPedido("CdFornecedor")) + QStringLiteral(" - ") + PrefixoNumero() + Numero;
    return PrefixoNumero() + Numero + QStringLiteral(" (") + DMParametros->DsNome + QLatin1Char(')');
}

// Overwrites the fifth line of the inherited body with the firm's own address. This relies on the
// base method leaving at least five lines in a fixed order; adding or removing a line there shifts
// the target.
void TRelProposta::CorpoEmail(QStringList &linhas)
{
    TRelPedidoBase::CorpoEmail(linhas);
    linhas[4] = DMParametros->DsEmail;
}

void TRelProposta::PreencheCabecalho()
{
    TDMParametros &p = *DMParametros;
    // A quote confirms no order when it is mailed, and goes to no agent.
    p.CdPedidoDoc = 0;
    p.DsEmailRepresentanteDoc.clear();
    // The file is named after CdPedidoAtual even when the title shows NrProposta: order 4520 gives
    // Proposta4520.pdf.
    p.DsAnexoEmailDoc = QStringLiteral("Proposta%1.pdf").arg(DM.CdPedidoAtual);

    QRTitulo->Texto = QStringLiteral("P R O P O S T A  Nr.") + Numero;
    QRData->Texto = p.DsCidade + QStringLiteral(", ") +
                    DataPedido("DtProposta", QStringLiteral("dd \"de\" mmmm \"de\" yyyy"));
    QRDestinatario->Linhas = QStringList{QStringLiteral("A "), TextoPedido("DsClienteCalc"),
                                         QStringLiteral("A/C ") + TextoPedido("DsPessoaContato")};
    // Bare captions go in first and stay wherever the client data below has nothing to put in
    // their place.
    QRCnpjCli->Texto = QStringLiteral("CNPJ/CPF:");
    QRCidadeCli->Texto = QStringLiteral("Cidade:");
    QRFoneCli->Texto = QStringLiteral("Fone:");
    ComClientePedido([&](TQuery &q) {
        auto c = [&](const char *n) { return q.FieldByName(QLatin1String(n)).AsString(); };
        QRCidadeCli->Texto = QStringLiteral("Cidade: ") + c("DsCidade") + QStringLiteral(" / ") + c("CdEstado");
        if (!TextoPedido("DsTelefone").isEmpty()) {
            QRFoneCli->Texto = QStringLiteral("Fone: ") + TextoPedido("DsTelefone");
            if (!TextoPedido("DsFax").isEmpty())
                QRFoneCli->Texto += QStringLiteral(" / Fax: ") + TextoPedido("DsFax");
        }
        // The quote names the document by which number is filled, not by
        // the client's person type.
        if (!c("CdCpf").isEmpty())
            QRCnpjCli->Texto = QStringLiteral("CPF: ") + FormataMascara(QStringLiteral("###.###.###-##"), c("CdCpf"));
        else if (!c("CdCnpj").isEmpty())
            QRCnpjCli->Texto = QStringLiteral("CNPJ: ") + FormataMascara(QStringLiteral("##.###.###/####-##"), c("CdCnpj"));
    });
    QRAssinaturaEmpresa->Texto = p.DsNome;
    QRAssinaturaVendedor->Texto = TextoPedido("DsRepresentante");
    CarregaLogo(QRImage1);

    // For this installation the cells change meaning, not just their titles: QRDesconto carries
    // the IPI rate and QRIpi the unit price with IPI. The choice here must agree with the branch
    // in DetalheItem. Both sets of titles are written out, so none is left over from an earlier
    // print.
    const bool varodine = Varodine();
    TitUnitario->Texto = varodine ? QStringLiteral("Unit. S/ IPI") : QStringLiteral("Vl. Unitário");
    TitDesconto->Texto = varodine ? QStringLiteral("% IPI") : QStringLiteral("% Desc.");
    TitIpi->Texto = varodine ? QStringLiteral("Unit. C/ IPI") : QStringLiteral("% IPI");
    TitTotal1->Texto = varodine ? QStringLiteral("Total") : QStringLiteral("Vl. Total");
    TitTotal2->Texto = varodine ? QStringLiteral("C/ IPI") : QStringLiteral("Líq. C/ IPI");
    NrItem = 0;
    TotalQuantidade = TotalValor = TotalIpi = Moeda();
}

void TRelProposta::CabecalhoPagina() { PreencheBlocoEmpresa(BlocoEmpresa, TEmailEmpresa::Vendedor); }

// Fills the cells for the item LeItem returns and adds it to the sums through SomaItem. The labels
// are shared by all item lines, so whatever a branch below does not write must be cleared first,
// or the previous item's value would print again.
void TRelProposta::DetalheItem()
{
    const TItemLido i = LeItem();
    ++NrItem;
    QRItem->Texto = QString::number(NrItem);
    for (TRelRotulo *r : {QRTotalItem, QRIpi, QRDesconto, QRUnitario})
        r->Texto.clear();
    QRComplemento->Linhas.clear();
    QRQuantidade->Texto = FormataQuantidade(i.Quantidade);
    QRCodigo->Texto = i.Referencia;
    QRUnidade->Texto = i.Unidade;
    if (i.TemProduto) {
        const QString &compl_ = ProdutoImpresso(i.CdProduto).DsDescricaoComplementar;
        if (!compl_.isEmpty())
            QRComplemento->Linhas = compl_.split(QLatin1Char('\n'));
    }
    QRDescricao->Linhas = QStringList{i.Descricao()};

    // Bonus items show their mark in place of unit price and total, with discount and IPI left
    // blank. Returning before SomaItem keeps them out of the sums, though they still take an item
    // number.
    if (i.Bonificacao == 1 || i.Bonificacao == 2) {
        QRUnitario->Texto = QRTotalItem->Texto = MarcaBonificacao(i.Bonificacao);
        return;
    }
    SomaItem(i.Quantidade, i.Total, i.Liquido, i.PcIpi);
    if (Varodine()) {
        // A net unit price of 100.00 with 10 % IPI gives 110.00, and a quantity of 3 then gives a
        // line total of 330.00.
        const Moeda unitarioIpi = i.Liquido + i.PcIpi * i.Liquido / Moeda(100);
        QRUnitario->Texto = FormataValor(i.Liquido);
        QRDesconto->Texto = FormataNumero(QStringLiteral("#,##0.00"), i.PcIpi);
        QRIpi->Texto = FormataValor(unitarioIpi);
        QRTotalItem->Texto = FormataValor(i.Quantidade * unitarioIpi);
        return;
    }
    QRUnitario->Texto = FormataValor(i.Unitario);
    QRDesconto->Texto = CadeiaDescontos(i.Descontos);
    // Here IPI is added to the line's total, not to the unit price: 300.00 at 5 % prints 315.00.
    QRTotalItem->Texto = FormataValor(i.Total + i.PcIpi * i.Total / Moeda(100));
    QRIpi->Texto = TextoIpi(i);
}

void TRelProposta::Condicoes()
{
    TDMParametros &p = *DMParametros;
    QRValidade->Texto = DataPedido("DtValidade", QStringLiteral("dd/mm/yyyy"));
    QRCondicao->Texto = TextoPedido("DsCondicaoCalc");
    const TField &obs = Pedido().FieldByName(QStringLiteral("DsObservacoes"));
    QRObservacoes->Linhas = obs.IsNull() ? QStringList() : obs.AsString().split(QLatin1Char('\n'));
    // With InTotalPedido off, validity, payment terms and remarks are still filled, but the other
    // lines keep just their captions.
    if (!p.InTotalPedido) {
        QRFrete->Texto = QStringLiteral("Frete:");
        QREntrega->Texto = QStringLiteral("Prazo Entrega:");
        QRImpostos->Texto = QStringLiteral("Impostos:");
        QRDestino->Texto = QStringLiteral("Destino:");
        QRMinimo->Texto = QStringLiteral("Pedido Mínimo:");
        return;
    }
    const QString frete = TextoFrete();
    QRFrete->Texto = frete.isEmpty() ? QStringLiteral("Frete:") : QStringLiteral("Frete:  ") + frete;
    QREntrega->Texto = QStringLiteral("Prazo de Entrega: ") + DataPedido("DtEntrega", QStringLiteral("dd/mm/yyyy"));
    // Joins up to two parts, with the slash placed between them only if the ICMS part exists. With
    // both flags set and a rate of 18 the line has the ICMS text, the rate in brackets, the slash
    // and the IPI text; a rate of zero drops the brackets.
    QString impostos;
    if (InteiroPedido("InImpostosInclusos") == 1) {
        impostos = QStringLiteral("Impostos: ICMS - Alíquota vigente inclusa no preço total.");
        const Moeda icms = M(Pedido(), "PcIcms");
        if (icms > Moeda())
            impostos += QStringLiteral(" (") + FormataNumero(QStringLiteral("#,##0.00"), icms) + QLatin1Char(')');
    }
    if (InteiroPedido("InIpiIncluso") == 1) {
        if (!impostos.isEmpty())
            impostos += QStringLiteral("  /  ");
        impostos += QStringLiteral("IPI - Incluso no preço total.");
    }
    QRImpostos->Texto = impostos;
    static const char *const destinos[] = {"Não Informado", "Indústria", "Revenda", "Consumo"};
    const TField &destino = Pedido().FieldByName(QStringLiteral("InDestino"));
    // Null becomes -1 so that it is not taken for code 0, which has a text of its own. The range
    // test also guards the array: a code outside 0 to 3 prints the caption alone.
    const int d = destino.IsNull() ? -1 : destino.AsInteger();
    QRDestino->Texto = QStringLiteral("Destino:") +
                       (d >= 0 && d <= 3 ? QStringLiteral(" ") + QString::fromUtf8(destinos[d]) : QString());
    const Moeda minimo = p.VendaMinimaFornecedor(InteiroPedido("CdFornecedor"));
    QRMinimo->Texto = minimo > Moeda() ? QStringLiteral("Pedido Mínimo: ") + FormataNumero(QStringLiteral("#,##0.00"), minimo)
                                       : QStringLiteral("Pedido Mínimo:");
}
