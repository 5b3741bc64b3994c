/*
 * Lays out and fills one order report. MontaPagina builds the bands once, in the constructor, and
 * hangs handlers on them. For each printed order PreencheCabecalho loads client, logo and zeroed
 * counters, then the handlers write the labels band by band: page header, order boxes, one
 * DetalheItem per item, and Totais at the foot. DetalheItem adds to TotalQuantidade, TotalValor
 * and TotalIpi, which Totais reads, so boxes, items and foot must run in that order. The labels
 * are reused from one item, page and order to the next, so old text has to be cleared or
 * overwritten.
 */
#include "order-output/URelPedidoRetrato.h"

#include "Formatos.h"
#include "URotinas.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"

TRelPedidoRetrato *RelPedidoRetrato = nullptr;

namespace {
constexpr double Largura = 190;  // A4 portrait less the margins
constexpr int FornecedorCatalogo = 11;

Moeda M(TDataSet &ds, const char *campo) { return ds.FieldByName(QLatin1String(campo)).AsMoeda(); }
} // namespace

TRelPedidoRetrato::TRelPedidoRetrato(QObject *Dono)
    : TRelPedidoBase(Dono, QStringLiteral("Pedido - Bordas"), TOrientacaoPapel::Retrato)
{
    setObjectName(QStringLiteral("RelPedidoRetrato"));
    // The band and label pointers have no initial value in the class, so the layout is built here,
    // before any other method can touch them.
    MontaPagina();
}

TRelPedidoRetrato::~TRelPedidoRetrato() = default;

// True for one supplier of one installation. The table is checked for being open before its
// supplier is read. PreencheCabecalho asks this to start the catalogue list and DetalheItem asks
// it again to append, so both must get the same answer for an order.
bool TRelPedidoRetrato::Catalogo() const
{
    return Sigla("senvira") && DM.TabPedidos->Active() &&
           DM.TabPedidos->FieldByName(QStringLiteral("CdFornecedor")).AsInteger() == FornecedorCatalogo;
}

// The helper lambdas capture locals by reference and serve only while this method runs. The
// handlers stored in the bands capture nothing but this, because they are called after the locals
// are gone; keep it so when adding one.
void TRelPedidoRetrato::MontaPagina()
{
    // ---- page header, framed
    QRBand1 = QuickRep1.CabecalhoPagina(30);
    QRBand1->Adiciona<TRelMoldura>(0, 0, Largura, 29);
    QRImage1 = QRBand1->Adiciona<TRelImagem>(1.5, 1.5, 55, 26);
    QRImage1->Ampliar = false;
    QREmpresa = Rotulo(QRBand1, 60, 1.2, 128, 5, QString(), true, 12);
    QREndereco = Rotulo(QRBand1, 60, 6.8, 128, 3.5);
    QRBairro = Rotulo(QRBand1, 60, 10.3, 128, 3.5);
    QRCidade = Rotulo(QRBand1, 60, 13.8, 128, 3.5);
    QRTelefone = Rotulo(QRBand1, 60, 17.3, 128, 3.5);
    Rotulo(QRBand1, 60, 20.8, 11, 3.5, QStringLiteral("E-mail:"));
    QREmail = Rotulo(QRBand1, 72, 20.8, 116, 3.5);
    QREmail->Fonte.Sublinhado = true;
    QRCnpj = Rotulo(QRBand1, 60, 24.5, 46, 3.5);
    QRIe = Rotulo(QRBand1, 107, 24.5, 42, 3.5);
    QRCore = Rotulo(QRBand1, 150, 24.5, 38, 3.5);
    QRBand1->AntesImprimir = [this](TRelBanda &) {
        CabecalhoPagina();
        return true;
    };

    // ---- client, order and conditions boxes
    TRelGrupo *grupo = QuickRep1.AdicionaGrupo([this] { return Pedido().FieldByName(QStringLiteral("CdPedido")).Value(); },
                                               80, 22);
    // The client, order and conditions boxes print once per order and are not repeated when the
    // items run on to another page.
    grupo->RepeteNovaPagina = false;
    QRGroup1 = grupo->Cabecalho.get();
    QRGroup1->Adiciona<TRelMoldura>(0, 1, Largura, 37);
    // Top of text row i in the client box: row 0 is at 2.2 and row 8 at 2.2 + 8 * 3.9 = 33.4,
    // which with a height of 3.5 ends at 36.9, still inside the frame that closes at 38. A tenth
    // row would need a taller frame and the boxes below moved down.
    auto y = [](int i) { return 2.2 + i * 3.9; };
    // Places a fixed caption and, half a millimetre after it, the empty value label, and returns
    // only the value label. With x 2 and a caption 22 wide the value starts at 24.5, the same left
    // edge QRCliente is given.
    auto par = [&](double x, double wc, double yy, const QString &cap, double wv, bool negrito = false) {
        Rotulo(QRGroup1, x, yy, wc, 3.5, cap);
        return Rotulo(QRGroup1, x + wc + 0.5, yy, wv, 3.5, QString(), negrito);
    };
    QRRotRazao = Rotulo(QRGroup1, 2, y(0), 22, 3.5, QStringLiteral("Razão Social:"));
    QRCliente = Rotulo(QRGroup1, 24.5, y(0), 163, 3.8, QString(), true, 9);
    QRFantasia = par(2, 22, y(1), QStringLiteral("Nome Fantasia:"), 163, true);
    QREnderecoCli = par(2, 22, y(2), QStringLiteral("Endereço:"), 163);
    QRBairroCli = par(2, 22, y(3), QStringLiteral("Bairro:"), 163);
    QRCepCli = par(2, 22, y(4), QStringLiteral("Cep/Cidade/UF:"), 163);
    QRCnpjCli = par(2, 22, y(5), QStringLiteral("CNPJ/CPF:"), 70, true);
    QRIeCli = par(100, 16, y(5), QStringLiteral("Insc.Est.:"), 70);
    QRFoneCli = par(2, 22, y(6), QStringLiteral("Fone/Fax:"), 163);
    QREmailCli = par(2, 22, y(7), QStringLiteral("E-mail:"), 73);
    QREmailCli->Fonte.Sublinhado = true;
    QREmailNfe = par(100, 16, y(7), QStringLiteral("E-mail NF-e:"), 70);
    QREmailNfe->Fonte.Sublinhado = true;
    QRContato = par(2, 22, y(8), QStringLiteral("Pessoa Contato:"), 163);

    QRGroup1->Adiciona<TRelMoldura>(0, 39.5, Largura, 16.5);
    QRFornecedor = Rotulo(QRGroup1, 2, 40.7, 112, 4, QString(), true, 9);
    QRRotNumero = Rotulo(QRGroup1, 116, 40.7, 34, 4, QString(), true, 9, Qt::AlignRight);
    QRNumero = Rotulo(QRGroup1, 151, 40.7, 37, 4, QString(), true, 9);
    QREmissao = par(2, 14, 45.5, QStringLiteral("Emissão:"), 40);
    QRCondicao = par(60, 25, 45.5, QStringLiteral("Condição Pagto.:"), 102);
    QRPedidoCliente = par(2, 23, 50, QStringLiteral("Pedido Cliente:"), 33);
    QRRotRepresentante = Rotulo(QRGroup1, 60, 50, 25, 3.5, QStringLiteral("Representante:"));
    QRRepresentante = Rotulo(QRGroup1, 85.5, 50, 102, 3.5);

    QRGroup1->Adiciona<TRelMoldura>(0, 57.5, Largura, 21.5);
    Rotulo(QRGroup1, 2, 58.7, 24, 3.5, QStringLiteral("Descontos:"), true);
    QRDescontos = Rotulo(QRGroup1, 26.5, 58.7, 160, 3.5, QString(), true);
    QRTransportadora = par(2, 24, 62.6, QStringLiteral("Transportadora:"), 160);
    QRFrete = par(2, 24, 66.5, QStringLiteral("Frete:"), 160);
    QREndEntrega = par(2, 24, 70.4, QStringLiteral("End. Entrega:"), 160);
    QREndCobranca = par(2, 24, 74.3, QStringLiteral("End. Cobrança:"), 160);
    QRGroup1->AntesImprimir = [this](TRelBanda &) {
        CabecalhoGrupo();
        return true;
    };

    // ---- column titles
    ChildBand1 = QRGroup1->AdicionaFilha(6.5);
    ChildBand1->Adiciona<TRelMoldura>(0, 0.5, Largura, 5.5);
    auto tit = [&](double x, double w, const char *t, int al = Qt::AlignLeft) {
        Rotulo(ChildBand1, x, 1.4, w, 3.6, QString::fromUtf8(t), true, 7.5, al);
    };
    tit(1, 8, "Item");
    tit(10, 14, "Qtde.", Qt::AlignRight);
    tit(26, 20, "Código");
    tit(47, 22, "Referência");
    tit(70, 64, "Descrição do Produto");
    // The unit prices end 2 mm before the item's total, which may fill its
    // whole column.
    tit(134, 17, "Unit.Bruto", Qt::AlignRight);
    tit(152, 18, "Unit.Líquido", Qt::AlignRight);
    tit(172, 17, "Vl. Bruto", Qt::AlignRight);

    // ---- items
    QRSubDetail1 = QuickRep1.Detalhe(3.6);
    // The x and width given here repeat those of the titles above, so a column moved in one place
    // must be moved in the other as well.
    auto col = [&](double x, double w, int al = Qt::AlignLeft, bool negrito = false) {
        return Rotulo(QRSubDetail1, x, 0.2, w, 3.4, QString(), negrito, 7, al);
    };
    QRItem = col(1, 8);
    QRQuantidade = col(10, 14, Qt::AlignRight);
    QRCodigo = col(26, 20, Qt::AlignLeft, true);
    QRReferencia = col(47, 22, Qt::AlignLeft, true);
    QRDescricao = QRSubDetail1->Adiciona<TRelMemo>(70, 0.2, 64, 3.4);
    QRDescricao->Fonte.Tamanho = 7;
    QRUnitBruto = col(134, 17, Qt::AlignRight);
    QRUnitLiquido = col(152, 18, Qt::AlignRight);
    QRTotalItem = col(172, 17, Qt::AlignRight);
    QRSubDetail1->AntesImprimir = [this](TRelBanda &) {
        DetalheItem();
        return true;
    };

    // ---- totals
    QRBandTotal = grupo->Rodape.get();
    QRBandTotal->Adiciona<TRelLinha>(0, 0.5, Largura, 0);
    QRTotalQuantidade = Rotulo(QRBandTotal, 0, 2, 70, 4, QString(), true);
    QRBandTotal->Adiciona<TRelMoldura>(112, 2, Largura - 112, 19);
    // Returns the value label of a totals row. The caption label is handed back through rot only
    // where Totais has to rewrite it; the rows with a fixed caption pass nullptr.
    auto tot = [&](double yy, const QString &cap, TRelRotulo **rot) {
        TRelRotulo *r = Rotulo(QRBandTotal, 114, yy, 34, 3.8, cap, true);
        if (rot)
            *rot = r;
        return Rotulo(QRBandTotal, 148, yy, 40, 3.8, QString(), true, 0, Qt::AlignRight);
    };
    QRTotalBruto = tot(3, QStringLiteral("Total Bruto:"), nullptr);
    QRDesconto = tot(7.3, QStringLiteral("Desconto:"), nullptr);
    QRTotal1 = tot(11.6, QStringLiteral("TOTAL:"), &QRRotTotal1);
    QRTotal2 = tot(15.9, QStringLiteral("TOTAL:"), &QRRotTotal2);
    QRBandTotal->AntesImprimir = [this](TRelBanda &) {
        Totais();
        return true;
    };
    // Cleared after the band has printed, not before, because Totais reads it in the handler that
    // runs first. TotalValor and TotalIpi are cleared elsewhere, in CabecalhoGrupo.
    QRBandTotal->DepoisImprimir = [this](TRelBanda &) { TotalQuantidade = Moeda(); };

    // ---- remarks
    ChildBand3 = QRBandTotal->AdicionaFilha(7);
    Rotulo(ChildBand3, 0, 1.5, 24, 4, QStringLiteral("Observações:"), true, 9);
    QRObservacoes = ChildBand3->Adiciona<TRelMemo>(25, 1.5, Largura - 25, 4);
    QRObservacoes->Fonte.Tamanho = 9;
    // Breaks the remarks at their line feeds into memo lines. A null field makes the handler
    // return false; a field that is empty but not null still returns true.
    ChildBand3->AntesImprimir = [this](TRelBanda &) {
        const TField &obs = Pedido().FieldByName(QStringLiteral("DsObservacoes"));
        QRObservacoes->Linhas = obs.AsString().split(QLatin1Char('\n'));
        return !obs.IsNull();
    };
}

// Sets Documento before calling the base, since PrefixoNumero builds its text from it.
// CabecalhoGrupo uses the same word for the number's caption. Status 0 is a quote and every other
// value an order.
QString TRelPedidoRetrato::Assunto()
{
    // The document word leads the subject and the body, so it is known first.
    Documento = InteiroPedido("InStatus") != 0 ? QStringLiteral("PEDIDO") : QStringLiteral("PROPOSTA");
    return TRelPedidoBase::Assunto();
}

// The owner given to the constructor serves as the parent window; the cast yields null when there
// is no owner or it is not a widget.
void TRelPedidoRetrato::ImprimirPedido() { Imprime(qobject_cast<QWidget *>(parent()), QString()); }

// The code is cut to 10 characters but takes a column of 16, which leaves at least six blanks
// before the description. The description is cut to its full 51, so it can touch the quantity
// column. The widths must match the heading row that PreencheCabecalho puts first in the list.
QString TRelPedidoRetrato::LinhaCatalogo(const QString &Codigo, const QString &Descricao, Moeda Quantidade)
{
    return CompletaDireita(Codigo.left(10), 16) + CompletaDireita(Descricao.left(51), 51) +
           CompletaEsquerda(FormataNumero(QStringLiteral("#,##0"), Quantidade), 5);
}

void TRelPedidoRetrato::PreencheCabecalho()
{
    TDMParametros &p = *DMParametros;
    const bool senvira = Sigla("senvira");
    QRRotRepresentante->Visivel = QRRepresentante->Visivel = !senvira;
    // Assigning a new list drops the lines of an earlier order; DetalheItem then appends one line
    // per priced item below this heading.
    if (Catalogo()) {
        p.ListaTxtDoc = QStringList{
            QStringLiteral("Catálogo DORVEX"), QString(),
            QStringLiteral("Nº DORVEX       DESCRIÇÃO                                            QTD   Nº REFERÊNCIA")};
    }

    // client box
    const bool telmaroc = Sigla("telmaroc");
    QRRotRazao->Visivel = telmaroc;
    // Without the caption the name moves to the left edge of the box, at 2; with it, the name goes
    // back to 24.5. Both cases are set so that the result doesn't depend on an earlier print.
    QRCliente->Ret.moveLeft(telmaroc ? 24.5 : 2);
    QRCliente->Texto = TextoPedido("DsClienteCalc");
    QRFantasia->Texto = TextoPedido("DsFantasiaCliente");
    // Emptied first because an order without a client code, or with a code the query doesn't find,
    // skips the block below and would otherwise show the previous client's data.
    for (TRelRotulo *r : {QREnderecoCli, QRBairroCli, QRCepCli, QRCnpjCli, QRIeCli, QRFoneCli, QREmailCli, QREmailNfe,
                          QRContato})
        r->Texto.clear();
    if (!Pedido().FieldByName(QStringLiteral("CdCliente")).IsNull()) {
        TQuery &q = *p.qCliente;
        // The query belongs to the parameters module, so it is closed before the new client code
        // is set and closed again after use, also when it found no row.
        q.Close();
        q.SetParam(QStringLiteral("CdCliente"), InteiroPedido("CdCliente"));
        q.Open();
        if (!q.IsEmpty()) {
            auto c = [&](const char *n) { return q.FieldByName(QLatin1String(n)).AsString(); };
            QREnderecoCli->Texto = c("DsEndereco");
            QRBairroCli->Texto = c("DsComplemento");
            QRCepCli->Texto = LinhaCepCidade(c("CdCep"), c("DsCidade"), c("CdEstado"));
            QRCnpjCli->Texto = DocumentoCliente(q.FieldByName(QStringLiteral("InTipoPessoa")).AsInteger(), c("CdCpf"),
                                                c("CdCnpj"));
            QRIeCli->Texto = c("CdIe");
            // Phone and fax come from the order, not from the client query. A fax of blanks counts
            // as none, so the separator appears only when a fax follows it.
            const QString fax = TextoPedido("DsFax");
            QRFoneCli->Texto = fax.trimmed().isEmpty() ? TextoPedido("DsTelefone")
                                                       : TextoPedido("DsTelefone") + QStringLiteral(" / ") + fax;
            QREmailCli->Texto = c("DsEmail");
            QREmailNfe->Texto = c("DsEmailNfe");
            QRContato->Texto = TextoPedido("DsPessoaContato");
        }
        q.Close();
    }
    QRFornecedor->Texto = TextoPedido("DsFornecedor");
    QRCondicao->Texto = p.InCondicaoPagto ? TextoPedido("DsCondicaoCalc") : TextoPedido("DsCondicao");
    QREmissao->Texto = FormataDataHora(QStringLiteral("dd/mm/yyyy"), Pedido().FieldByName(QStringLiteral("DtFechamento")).AsDateTime());
    QRPedidoCliente->Texto = TextoPedido("NrOrdemCompra");
    QRRepresentante->Texto = TextoPedido("DsRepresentante");

    // The supplier's own logo comes first, and the general report logo stands in when the supplier
    // has none.
    QString logo = p.LogotipoFornecedor(InteiroPedido("CdFornecedor"));
    if (logo.isEmpty())
        logo = p.DsLogotipoRelatorio;
    CarregaLogotipo(QRImage1->Imagem, logo);

    // NrItem restarts only here, so item numbers run through the whole printing.
    NrItem = 0;
    TotalQuantidade = TotalValor = TotalIpi = Moeda();
}

void TRelPedidoRetrato::CabecalhoPagina()
{
    // With no firm found the method stops after this, leaving the page header blank instead of
    // showing what an earlier print wrote.
    for (TRelRotulo *r : {QREmpresa, QREndereco, QRBairro, QRCidade, QRTelefone, QREmail, QRCnpj, QRIe, QRCore})
        r->Texto.clear();
    if (!m_empresa.Encontrada)
        return;
    QREmpresa->Texto = m_empresa.Nome;
    QREndereco->Texto = m_empresa.Endereco;
    QRBairro->Texto = QStringLiteral("Bairro: ") + m_empresa.Complemento;
    QRCidade->Texto = m_empresa.LinhaCidade();
    QRTelefone->Texto = m_empresa.LinhaTelefone();
    // In one installation the CNPJ, Insc.Est. and CORE labels stay empty unless the firm's data
    // came from a branch.
    const bool semRegistro = !m_empresa.DaFilial && Sigla("halvemo");
    QREmail->Texto = m_empresa.DaFilial ? m_empresa.Email : EnderecoRemetente();
    if (!semRegistro) {
        QRCnpj->Texto = QStringLiteral("CNPJ: ") + FormataMascara(QStringLiteral("##.###.###/####-##"), m_empresa.Cnpj);
        QRIe->Texto = QStringLiteral("Insc.Est.: ") + m_empresa.Ie;
        QRCore->Texto = QStringLiteral("CORE: ") + m_empresa.Core;
    }
}

// Only a missing record or an empty street gives the dash. Once there is a street, each caption is
// printed even if the part after it is empty.
QString TRelPedidoRetrato::EnderecoAuxiliar(const QString &tipo)
{
    TDataSet &a = Auxiliar();
    if (a.IsEmpty())
        return QStringLiteral("-");
    // The column name is the stem plus tipo: DsEndereco with "Entrega" reads DsEnderecoEntrega.
    // FindField gives null for a column the table lacks, and that counts as empty text.
    auto c = [&](const QString &n) {
        TField *f = a.FindField(n + tipo);
        return f ? f->AsString() : QString();
    };
    if (c(QStringLiteral("DsEndereco")).isEmpty())
        return QStringLiteral("-");
    return c(QStringLiteral("DsEndereco")) + QStringLiteral(" - ") + QStringLiteral(" Bairro: ") +
           c(QStringLiteral("DsComplemento")) + QStringLiteral(" - ") + QStringLiteral(" CEP: ") +
           MascaraCep(c(QStringLiteral("CdCep"))) + QStringLiteral(" - ") + QStringLiteral(" Cidade/UF: ") +
           c(QStringLiteral("DsCidade")) + QStringLiteral(" - ") + c(QStringLiteral("CdEstado"));
}

void TRelPedidoRetrato::CabecalhoGrupo()
{
    TDMParametros &par = *DMParametros;
    TDataSet &p = Pedido();
    // Starts the sums for the items that follow; Totais needs them intact until the foot has
    // printed.
    TotalValor = TotalIpi = Moeda();
    // Discount rates: a dash when the first is not set, then every later
    // step whose amount is above 0.
    QString descontos = M(p, "PcDesconto") > Moeda() ? FormataNumero(QStringLiteral("#,##0.00"), M(p, "PcDesconto"))
                                                     : QStringLiteral("-");
    // The step's amount decides whether it shows, but its rate is what is printed. With PcDesconto
    // 10, PcDesconto2 5 with an amount, and no amount in step 3, the line shows 10 + 5, each with
    // two decimals.
    for (int i = 2; i <= 7; ++i)
        if (p.FieldByName(QStringLiteral("VlDesconto%1").arg(i)).AsMoeda() > Moeda())
            descontos += QStringLiteral(" + ") +
                         FormataNumero(QStringLiteral("#,##0.00"), p.FieldByName(QStringLiteral("PcDesconto%1").arg(i)).AsMoeda());
    QRDescontos->Texto = descontos;

    QRRotNumero->Texto = Documento + QStringLiteral(" NR.:");
    // A numbering setting of 0 prints the order's internal code; any other value prints NrPedido.
    QRNumero->Texto = par.InNumeracaoPropPed == 0 ? TextoPedido("CdPedido") : TextoPedido("NrPedido");

    QRTransportadora->Texto = QStringLiteral("-");
    if (!p.FieldByName(QStringLiteral("CdTransportadora")).IsNull()) {
        const int cd = InteiroPedido("CdTransportadora");
        // The carrier's code leads to its city, and the city to the area code and state printed
        // below. DadosCidade fills more variables than are used here.
        const int cidade = par.CidadeTransportadora(cd);
        QString ddd, uf, nacional, pais, nome;
        int regiao = 0;
        par.DadosCidade(cidade, ddd, uf, nacional, pais, regiao, nome);
        QRTransportadora->Texto = QString::number(cd) + QStringLiteral(" - ") + par.NomeTransportadora(cd) +
                                  QStringLiteral(" - ") + QStringLiteral(" Telefone: (") + ddd + QStringLiteral(") ") +
                                  par.TelefoneTransportadora(cd) + QStringLiteral(" - ") + QStringLiteral(" Cidade/UF: ") +
                                  par.DescricaoCidade(cidade) + QLatin1Char('/') + uf;
    }
    QRFrete->Texto = TextoFrete();
    QREndEntrega->Texto = EnderecoAuxiliar(QStringLiteral("Entrega"));
    QREndCobranca->Texto = EnderecoAuxiliar(QStringLiteral("Cobranca"));
}

void TRelPedidoRetrato::DetalheItem()
{
    TDMParametros &par = *DMParametros;
    TDataSet &it = Itens();
    TDataSet &p = Pedido();
    // Counts every item, bonus and exchange ones too, so the printed numbers have no gaps.
    ++NrItem;
    QRItem->Texto = QString::number(NrItem);
    QRTotalItem->Texto.clear();
    const Moeda qt = M(it, "QtProduto");
    QRQuantidade->Texto = FormataQuantidade(qt);
    const TField &produto = it.FieldByName(QStringLiteral("CdProduto"));
    const int bonificacao = it.FieldByName(QStringLiteral("InBonificacao")).AsInteger();
    QString descricao = it.FieldByName(QStringLiteral("DsProduto")).AsString();
    QRCodigo->Texto.clear();
    QRReferencia->Texto.clear();
    // An item without a product code keeps its description and prices but gets no colour, code or
    // reference and adds nothing to the IPI. For a product, IPI is taken on the net price before
    // the order's discounts: 10 units at 20 with a rate of 5 add 5 * (10 * 20 / 100) = 10.
    if (!produto.IsNull()) {
        const QString cor = it.FieldByName(QStringLiteral("DsCorVariacao")).AsString();
        if (!cor.isEmpty())
            descricao += QStringLiteral(" (") + cor + QLatin1Char(')');
        const TProdutoImpresso &dados = ProdutoImpresso(produto.AsInteger());
        QRCodigo->Texto = dados.NrProdutoFornecedor;
        QRReferencia->Texto = dados.NrProdutoFabricante;
        // Bonus and exchange items carry no IPI, as in the order's totals.
        if (bonificacao != 1 && bonificacao != 2)
            TotalIpi += M(it, "PcIpi") * (qt * M(it, "VlProdutoLiquido") / Moeda(100));
    }
    QRDescricao->Linhas = QStringList{descricao};
    // Bonus and exchange items show their mark in the three price columns and leave here. Their
    // quantity is printed in the row but stays out of TotalQuantidade, TotalValor and the
    // catalogue list.
    if (bonificacao == 1 || bonificacao == 2) {
        const QString marca = MarcaBonificacao(bonificacao);
        QRUnitBruto->Texto = QRUnitLiquido->Texto = QRTotalItem->Texto = marca;
        return;
    }
    // The order's discounts apply to the net unit price when any of them
    // has an amount.
    Moeda liquido = M(it, "VlProdutoLiquido");
    // The rates apply in sequence, each to what the one before left: a price of 100 with rates 10
    // and 5 goes to 90 and then to 85.50, not to 85. Rates that are not above 0 are passed over.
    if (!DescontosPedido().isEmpty())
        for (int i = 1; i <= 7; ++i) {
            const Moeda taxa = p.FieldByName(i == 1 ? QStringLiteral("PcDesconto") : QStringLiteral("PcDesconto%1").arg(i)).AsMoeda();
            if (taxa > Moeda())
                liquido = liquido - liquido * taxa / Moeda(100);
        }
    TotalQuantidade += qt;
    // The item's stored total goes in without the order's discounts, which Totais subtracts once.
    // So quantity times the printed net price differs from the row's total when the order has
    // discounts.
    TotalValor += M(it, "VlTotal");
    QRUnitBruto->Texto = FormataValor(M(it, "VlProduto"));
    QRUnitLiquido->Texto = FormataValor(liquido);
    QRTotalItem->Texto = FormataValor(M(it, "VlTotal"));
    // Uses the plain product description, without the colour added to the printed one.
    if (Catalogo())
        par.ListaTxtDoc << LinhaCatalogo(produto.IsNull() ? QString() : ProdutoImpresso(produto.AsInteger()).NrProdutoFornecedor,
                                         it.FieldByName(QStringLiteral("DsProduto")).AsString(), qt);
}

// The quantity always prints; the money box is filled only when the InTotalPedido setting is on.
void TRelPedidoRetrato::Totais()
{
    TDMParametros &par = *DMParametros;
    QRTotalQuantidade->Texto = QStringLiteral("Total: ") + FormataQuantidade(TotalQuantidade);
    // The captions are cleared along with the values, because the switch below may fill one total
    // line, both or neither.
    for (TRelRotulo *r : {QRTotalBruto, QRDesconto, QRTotal1, QRTotal2, QRRotTotal1, QRRotTotal2})
        r->Texto.clear();
    if (!par.InTotalPedido)
        return;
    const Moeda D = Soma(DescontosPedido());
    // The gross total takes in the IPI only when the order is flagged so. With items of 1000, IPI
    // of 50 and discounts of 100 it shows 1050 if flagged and 1000 if not.
    Moeda G = TotalValor;
    if (InteiroPedido("InIpiIncluso") == 1 && (TotalIpi > Moeda() || D > Moeda()))
        G = TotalValor + TotalIpi;
    QRTotalBruto->Texto = ValorMoeda(G);
    QRDesconto->Texto = ValorMoeda(D);
    // These two don't depend on that flag: the same figures give 950 with IPI and 900 without.
    const QString com = ValorMoeda(TotalValor + TotalIpi - D), sem = ValorMoeda(TotalValor - D);
    // A single total goes to the lower line. Setting 2 fills both, the one without IPI above, and
    // a value outside 0 to 2 leaves both lines blank.
    switch (par.InImprimirTotalIPI) {
    case 0:
        QRRotTotal2->Texto = QStringLiteral("TOTAL (c/ IPI):");
        QRTotal2->Texto = com;
        break;
    case 1:
        QRRotTotal2->Texto = QStringLiteral("TOTAL (s/ IPI):");
        QRTotal2->Texto = sem;
        break;
    case 2:
        QRRotTotal1->Texto = QStringLiteral("TOTAL (s/ IPI):");
        QRTotal1->Texto = sem;
        QRRotTotal2->Texto = QStringLiteral("TOTAL (c/ IPI):");
        QRTotal2->Texto = com;
        break;
    default: break;
    }
}
