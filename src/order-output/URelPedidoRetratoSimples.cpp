/*
 * Prints an order as a letter whose addressee, captions and prices depend on the copy asked for.
 * The constructor builds the bands; ImprimirPedido opens the data, sets the typeface and shows the
 * preview, during which callbacks fill each band before it prints. The title band writes the
 * letter's opening and zeroes the total, each item adds its price times quantity, and the closing
 * band prints the sum, so that order must hold. The e-mail subject takes another path: it reads
 * the first item with its own query instead of using the printed labels.
 */
#include "order-output/URelPedidoRetratoSimples.h"

#include "Formatos.h"
#include "URotinas.h"
#include "data/Sql.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "report/URelPadrao.h"

TRelPedidoRetratoSimples *RelPedidoRetratoSimples = nullptr;

namespace {
// "complement  -  city/state" and "CEP  -  phones" of an address block; a
// blank value prints neither itself nor its dash.
QString LinhaBairro(const QString &Complemento, const QString &Cidade, const QString &Estado)
{
    // City and state are joined first, so when both are blank the inner result is blank as well
    // and the outer join drops the dash. "Centro", "Campinas", "SP" gives "Centro  -
    // Campinas/SP".
    return JuntaPreenchidos({Complemento, JuntaPreenchidos({Cidade, Estado}, QStringLiteral("/"))}, QStringLiteral("  -  "));
}

QString LinhaCepFone(const QString &Cep, const QString &Fones)
{
    // A blank CEP goes in as an empty string, not through the mask, so that the join sees nothing
    // to print.
    return JuntaPreenchidos({Cep.trimmed().isEmpty() ? QString() : MascaraCep(Cep), Fones}, QStringLiteral("  -  "));
}
} // namespace

namespace {
// Width that full rows fill: the header's text, for example, starts at 65 and is 125 wide, ending
// at 190.
constexpr double Largura = 190;
const QString FonteCarta = QStringLiteral("Times New Roman");

TRelRotulo *Sublinhado(TRelBanda *b, double x, double y, double w, const QString &t)
{
    TRelRotulo *r = Rotulo(b, x, y, w, 4.5, t, true, 10);
    r->Fonte.Italico = r->Fonte.Sublinhado = true;
    return r;
}
} // namespace

TRelPedidoRetratoSimples::TRelPedidoRetratoSimples(QObject *Dono)
    : TRelPedidoBlocos(Dono, QStringLiteral("Pedido - Simples"), TOrientacaoPapel::Retrato)
{
    setObjectName(QStringLiteral("RelPedidoRetratoSimples"));
    QuickRep1.NomeFonte = FonteCarta;
    QuickRep1.TamanhoFonte = 10;
    MontaPagina();
}

TRelPedidoRetratoSimples::~TRelPedidoRetratoSimples() = default;

// Gives an empty text for an invalid date. That test also protects the table lookup: months run
// from 1 to 12 and the table from 0 to 11, while an invalid QDate has month 0 and would index -1.
QString TRelPedidoRetratoSimples::DataPorExtenso(const QDate &data)
{
    static const char *const meses[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                        "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    if (!data.isValid())
        return QString();
    return FormataDataHora(QStringLiteral("dd"), data) + QStringLiteral(" de ") +
           QString::fromUtf8(meses[data.month() - 1]) + QStringLiteral(" de ") + FormataDataHora(QStringLiteral("yyyy"), data);
}

// Only the exact text "C" takes the discount off; any other copy gets the full price. With a price
// of 200 and a discount of 10, "C" gives 200 - 200 * 10 / 100 = 180 and "F" gives 200. A zero or
// negative discount leaves the price as it is.
Moeda TRelPedidoRetratoSimples::PrecoVia(const QString &Via, Moeda Preco, Moeda Desconto)
{
    if (Via == QLatin1String("C") && Desconto > Moeda())
        return Preco - Preco * Desconto / Moeda(100);
    return Preco;
}

void TRelPedidoRetratoSimples::ImprimirPedido(const QString &Via)
{
    // Calls Fecha on every way out of the function, exceptions included. It is declared before
    // Abre, so it also runs when Abre throws, and Fecha must therefore cope with a half-opened
    // report.
    struct TFecha {
        TRelPedidoBase *r;
        ~TFecha() { r->Fecha(); }
    } fecha{this};
    Abre(Via);
    // The letter keeps its own typeface whatever the configured one.
    FonteRelatorio(QuickRep1, FonteCarta);
    Visualiza(qobject_cast<QWidget *>(parent()));
}

void TRelPedidoRetratoSimples::MontaPagina()
{
    // ---- page header
    QRBand1 = QuickRep1.CabecalhoPagina(30);
    QRImage1 = QRBand1->Adiciona<TRelImagem>(0, 0, 60, 27);
    QRImage1->Ampliar = false;
    QREmpresa = Rotulo(QRBand1, 65, 0, 125, 5, QString(), true, 12);
    QREndereco = Rotulo(QRBand1, 65, 5.5, 125, 4);
    QRBairro = Rotulo(QRBand1, 65, 9.5, 125, 4);
    QRCep = Rotulo(QRBand1, 65, 13.5, 125, 4);
    Rotulo(QRBand1, 65, 17.5, 13, 4, QStringLiteral("E-mail:"));
    QREmail1 = Rotulo(QRBand1, 78, 17.5, 112, 4);
    QREmail2 = Rotulo(QRBand1, 78, 21.5, 112, 4);
    QREmail1->Fonte.Sublinhado = QREmail2->Fonte.Sublinhado = true;
    QRBand1->Adiciona<TRelLinha>(0, 28.5, Largura, 0);
    QRBand1->AntesImprimir = [this](TRelBanda &) {
        CabecalhoPagina();
        return true;
    };

    // ---- the letter's opening, once
    QRTitulo = QuickRep1.BandaTitulo(60);
    // `y` is the running height and `banda` the band being filled. `par` holds both by reference:
    // it writes caption, colon and value on one row of `banda`, moves `y` down by 5.5 and returns
    // the value label. Setting the two variables redirects the calls that follow. The band
    // callbacks capture only `this`, so nothing refers to these locals after the layout is built.
    double y = 3;
    TRelBanda *banda = QRTitulo;
    auto par = [&](const QString &cap, double w = 150, bool negrito = false) {
        Rotulo(banda, 0, y, 30, 4.5, cap);
        Rotulo(banda, 30, y, 3, 4.5, QStringLiteral(":"));
        TRelRotulo *v = Rotulo(banda, 34, y, w, 4.5, QString(), negrito);
        y += 5.5;
        return v;
    };
    QRData = Rotulo(QRTitulo, 0, y, Largura, 4.5, QString(), true);
    y += 9;
    QRDe = par(QStringLiteral("De"));
    QRPara = par(QStringLiteral("Para"));
    QRAt = par(QStringLiteral("At."));
    y += 3;
    Sublinhado(QRTitulo, 0, y, 100, QStringLiteral("Solicitamos o seguinte pedido:"));
    y += 8;
    QRNumero = par(QStringLiteral("Nr. Pedido"), 150, true);
    QRRotContraparte = Rotulo(QRTitulo, 0, y, 30, 4.5, QString());
    Rotulo(QRTitulo, 30, y, 3, 4.5, QStringLiteral(":"));
    QRContraparte = QRTitulo->Adiciona<TRelMemo>(34, y, 156, 4.5);
    QRContraparte->Fonte.Negrito = true;
    y += 6.5;
    // Replaces the provisional 60 by the height really used: the rows above bring `y` from 3 to
    // 51.5. A row added above is counted by itself as long as it moves `y`.
    QRTitulo->Altura = y;
    // Zeroing the total here, ahead of the items, keeps a second pass through the report from
    // adding to the first.
    QRTitulo->AntesImprimir = [this](TRelBanda &) {
        Carta();
        VlTotalCarta = Moeda();
        return true;
    };

    // ---- one block per item; an order without items shows an empty one
    auto item = [&](TRelBanda *b) {
        // Builds one item block from two bands, product and brand on `b` and quantity and price on
        // its child, and returns the labels of both. It leaves `banda` and `y` pointing into the
        // block, so whatever is built next has to set them again.
        banda = b;
        y = 0;
        TItemCarta i;
        // `par` moves `y` on, so the row's height is kept to put the brand beside the product.
        const double yProduto = y;
        i.Produto = par(QStringLiteral("Produto"), 90);
        i.Produto->Quebrar = true;
        Rotulo(b, 128, yProduto, 14, 4.5, QStringLiteral("Marca:"), true);
        i.Marca = Rotulo(b, 142, yProduto, 48, 4.5);
        i.Marca->Quebrar = true;
        b->Altura = y;
        // A long description grows its band and pushes these lines down.
        banda = b->AdicionaFilha(0);
        y = 0;
        i.Quantidade = par(QStringLiteral("Qtde."), 60);
        i.RotPreco = Rotulo(banda, 0, y, 30, 4.5, QString());
        Rotulo(banda, 30, y, 3, 4.5, QStringLiteral(":"));
        i.Preco = Rotulo(banda, 34, y, 90, 4.5);
        y += 6.5;
        banda->Altura = y;
        return i;
    };
    ItemCarta = item(QuickRep1.Detalhe(0));
    // One callback on the upper band fills the labels of both bands. The child has no callback of
    // its own and prints after its parent, so its texts are ready by then.
    QuickRep1.Detalhe()->AntesImprimir = [this](TRelBanda &) {
        PreencheItem(ItemCarta, false);
        return true;
    };
    ItemVazio = item(QRTitulo->AdicionaFilha(0));
    // Returning false keeps the band from printing, so the empty block shows only when the order
    // has no items. It is filled in either case, after the title has zeroed the total, with a
    // default item.
    QRTitulo->Filha()->AntesImprimir = [this](TRelBanda &) {
        PreencheItem(ItemVazio, true);
        return Itens().IsEmpty();
    };

    // ---- the order's total, conditions, addresses
    QRGroup1 = QuickRep1.Resumo(150);
    // The shared position starts anew for this band, since the item blocks left it pointing at
    // theirs.
    banda = QRGroup1;
    y = 1;
    Rotulo(QRGroup1, 0, y, 35, 4.5, QStringLiteral("Total do Pedido:"), true);
    QRTotal = Rotulo(QRGroup1, 36, y, 60, 4.5);
    y += 5.5;
    QRCondicao = par(QStringLiteral("Cond.Pagto."));
    QREmbarque = par(QStringLiteral("Embarque"));
    y += 3;
    Sublinhado(QRGroup1, 0, y, 100, QStringLiteral("Dados para Faturamento:"));
    y += 6;
    // Unlike `par`, this does not move `y`, so two pairs can stand on one row, as CNPJ and Inscr.
    // Est. do below. The caption takes 24 of the width `w` and the value the rest. A caller that
    // must hide the caption later passes `rotulo` to receive it.
    auto linha = [&](double x, double w, const QString &cap, TRelRotulo **rotulo = nullptr) {
        TRelRotulo *c = Rotulo(QRGroup1, x, y, 24, 4.5, cap);
        if (rotulo)
            *rotulo = c;
        return Rotulo(QRGroup1, x + 24, y, w - 24, 4.5);
    };
    QRFatNome = Rotulo(QRGroup1, 0, y, Largura, 4.5, QString(), true);
    y += 5;
    QRFatEndereco = Rotulo(QRGroup1, 0, y, Largura, 4.5);
    y += 5;
    QRFatBairro = linha(0, Largura, QStringLiteral("Bairro/Cidade:"));
    y += 5;
    QRFatCep = linha(0, Largura, QStringLiteral("CEP:"));
    y += 5;
    QRFatCnpj = linha(0, 90, QStringLiteral("CNPJ:"));
    QRFatIe = linha(95, 95, QStringLiteral("Inscr. Est.:"));
    y += 9;
    Sublinhado(QRGroup1, 0, y, 90, QStringLiteral("Local de Entrega:"));
    Sublinhado(QRGroup1, 97, y, 90, QStringLiteral("Dados para Cobrança:"));
    y += 6;
    const double yEndereco = y;
    // Both address columns start from the same height, hence the reset of `y`. They are 93 wide at
    // 0 and 97, which leaves a gap of 4 and ends at 190. Both have the same rows, so `y` after the
    // loop is right for either.
    for (auto [e, x] : {std::pair{&Entrega, 0.0}, std::pair{&Cobranca, 97.0}}) {
        y = yEndereco;
        e->Nome = Rotulo(QRGroup1, x, y, 93, 4.5, QString(), true);
        y += 5;
        e->Endereco = Rotulo(QRGroup1, x, y, 93, 4.5);
        y += 5;
        e->Bairro = linha(x, 93, QStringLiteral("Bairro/Cidade:"), &e->RotBairro);
        y += 5;
        e->Cep = linha(x, 93, QStringLiteral("CEP:"), &e->RotCep);
        y += 5;
        e->Cnpj = linha(x, 93, QStringLiteral("CNPJ:"), &e->RotCnpj);
        y += 5;
        e->Ie = linha(x, 93, QStringLiteral("Inscr. Est.:"), &e->RotIe);
    }
    // The last row begins at 86.5; adding 8 gives 94.5, which replaces the provisional 150.
    QRGroup1->Altura = y + 8;
    QRGroup1->AntesImprimir = [this](TRelBanda &) {
        // Read at this point because the items have printed by now and the sum is complete.
        QRTotal->Texto = SimboloMoeda + QStringLiteral(" ") + FormataValor(VlTotalCarta);
        return true;
    };

    // ---- carrier and remarks, when the order has them
    ChildBandTransp = QRGroup1->AdicionaFilha(12);
    Sublinhado(ChildBandTransp, 0, 1, 60, QStringLiteral("Transportadora:"));
    QRTransportadora = ChildBandTransp->Adiciona<TRelMemo>(0, 6.5, Largura, 4.5);
    ChildBandTransp->AntesImprimir = [this](TRelBanda &b) {
        QRTransportadora->Linhas = QStringList{TextoPedido("DsTransportadora")};
        // Without a carrier the band takes no room but still prints, so the
        // remarks that hang from it print too.
        const bool tem = !Pedido().FieldByName(QStringLiteral("CdTransportadora")).IsNull();
        // Visibility and height are set in both cases, not just when the carrier is lacking, so a
        // later order with a carrier gets its 12 back.
        for (const auto &e : b.Elementos)
            e->Visivel = tem;
        b.Altura = tem ? 12 : 0;
        return true;
    };
    ChildBandObs = ChildBandTransp->AdicionaFilha(12);
    Sublinhado(ChildBandObs, 0, 1, 60, QStringLiteral("Observações:"));
    QRObservacoes = ChildBandObs->Adiciona<TRelMemo>(0, 6.5, Largura, 4.5);
    QRObservacoes->Fonte.Negrito = true;
    ChildBandObs->AntesImprimir = [this](TRelBanda &) {
        // Only a NULL value suppresses the band; an empty text that is not NULL still prints the
        // heading.
        const TField &obs = Pedido().FieldByName(QStringLiteral("DsObservacoes"));
        QRObservacoes->Linhas = obs.AsString().split(QLatin1Char('\n'));
        return !obs.IsNull();
    };
}

// Loads the lowest-numbered item of the current order into the members the subject reads. It runs
// its own query, so the position of the item data set does not matter. The members are cleared
// first, so an order without items leaves blanks and zeros instead of the values of an earlier
// order.
void TRelPedidoRetratoSimples::LeProduto()
{
    DsProduto.clear();
    DsMarca.clear();
    QtProduto = VlProduto = PcDesconto = Moeda();
    QSqlQuery q = Executa(QStringLiteral("SELECT P.DsProduto, I.DsCorVariacao, I.QtProduto, I.VlProduto, I.PcDesconto"
                                         " FROM ItensPed I JOIN Produtos P ON I.CdProduto = P.CdProduto"
                                         " WHERE I.CdPedido = :CdPedido ORDER BY I.CdItem LIMIT 1"),
                          {{QStringLiteral("CdPedido"), DM.CdPedidoAtual}});
    if (q.next()) {
        DsProduto = q.value(0).toString();
        DsMarca = q.value(1).toString();
        QtProduto = Moeda::DeVariant(q.value(2));
        VlProduto = Moeda::DeVariant(q.value(3));
        PcDesconto = Moeda::DeVariant(q.value(4));
    }
}

QString TRelPedidoRetratoSimples::Assunto()
{
    // Must come first: the product and quantity in the text below are whatever this call loads.
    // The longer subject is kept for one installation code and uses the order's NrPedido, while
    // the general one uses the internal order code and the name from the settings.
    LeProduto();
    if (Sigla("ursaleno"))
        return QStringLiteral("Ref. Pedido n° ") + TextoPedido("NrPedido") + QStringLiteral(" - ") +
               TextoPedido("DsFantasiaCliente") + QStringLiteral(" - ") + DsProduto + QStringLiteral(" - ") +
               QStringLiteral("Qtde: ") + FormataNumero(QStringLiteral("#,##0"), QtProduto) + QStringLiteral(" kgs - ") +
               QStringLiteral("Emb: ") + DataPedido("DtEntrega", QStringLiteral("dd/mm"));
    return PrefixoNumero() + QString::number(DM.CdPedidoAtual) + QStringLiteral(" - ") + DMParametros->DsNome;
}

void TRelPedidoRetratoSimples::CorpoEmail(QStringList &linhas)
{
    TRelPedidoBase::CorpoEmail(linhas);
    // The base class writes the body and this replaces its fifth line, so the base must have
    // supplied at least five; a shorter list would be indexed out of range.
    linhas[4] = DMParametros->DsEmail;
}

// Settles `m_empresa`, which both the page header and the letter's "De" line read, so it has to
// run before the bands print.
void TRelPedidoRetratoSimples::PreencheCabecalho()
{
    // A branch code that names no branch takes the settings' header.
    if (!m_empresa.Encontrada)
        m_empresa = EmpresaPedido(QString());
    CarregaLogo(QRImage1);
}

void TRelPedidoRetratoSimples::CabecalhoPagina()
{
    const TEmpresaPedido &e = m_empresa;
    QREmpresa->Texto = e.Nome;
    QREndereco->Texto = e.Endereco;
    QRBairro->Texto = JuntaPreenchidos({e.Complemento.trimmed().isEmpty() ? QString() : QStringLiteral("Bairro: ") + e.Complemento,
                                        JuntaPreenchidos({e.Cidade, e.Estado}, QStringLiteral("/"))},
                                       QStringLiteral("  -  "));
    // "Fone: (DDD) phone / fax / mobile" by the same rule as the other layouts
    const QString telefone = e.LinhaTelefone();
    // Swaps the caption by cutting off as many characters as "Fone/Fax: " has and putting "Fone: "
    // in front. This relies on LinhaTelefone starting with exactly that caption; another one there
    // would leave a remnant or eat into the number.
    const QString fones =
        telefone.isEmpty() ? QString() : QStringLiteral("Fone: ") + telefone.mid(QStringLiteral("Fone/Fax: ").size());
    QRCep->Texto = JuntaPreenchidos(
        {e.Cep.trimmed().isEmpty() ? QString() : QStringLiteral("CEP: ") + MascaraCep(e.Cep), fones}, QStringLiteral("  -  "));
    const QString email = e.DaFilial ? e.Email : DMParametros->DsEmail;
    // Splits at the first semicolon only: "one; two; three" prints "one" and then "two; three",
    // the second line cut to 50 characters. Without a semicolon the whole text goes on the first
    // line and the second is emptied.
    const qsizetype i = email.indexOf(QLatin1Char(';'));
    QREmail1->Texto = i < 0 ? email : email.left(i).trimmed();
    QREmail2->Texto = i < 0 ? QString() : email.mid(i + 1).trimmed().left(50);
}

void TRelPedidoRetratoSimples::PreencheEndereco(TEndereco &e, const QString &tipo)
{
    // Both address blocks share this code: the field name is the base name plus `tipo`, so
    // "DsCliente" with "Entrega" reads DsClienteEntrega. A closed or empty data set, or a field it
    // does not have, reads as blank, which leads to the "same as invoicing" text.
    TDataSet &a = Auxiliar();
    auto c = [&](const QString &n) {
        TField *f = a.Active() && !a.IsEmpty() ? a.FindField(n + tipo) : nullptr;
        return f ? f->AsString() : QString();
    };
    // The order entry may keep an address of its own without a client code.
    const bool proprio = !c(QStringLiteral("CdCliente")).isEmpty() || !c(QStringLiteral("DsCliente")).trimmed().isEmpty() ||
                         !c(QStringLiteral("DsEndereco")).trimmed().isEmpty();
    for (TRelRotulo *r : {e.Nome, e.Endereco, e.Bairro, e.Cep, e.Cnpj, e.Ie})
        r->Texto.clear();
    // The captions follow the address in both directions, so they come back when a later order has
    // one of its own.
    for (TRelRotulo *r : {e.RotBairro, e.RotCep, e.RotCnpj, e.RotIe})
        r->Visivel = proprio;
    if (!proprio) {
        e.Nome->Texto = QStringLiteral("O mesmo do faturamento");
        return;
    }
    e.Nome->Texto = c(QStringLiteral("DsCliente"));
    e.Endereco->Texto = c(QStringLiteral("DsEndereco"));
    e.Bairro->Texto = LinhaBairro(c(QStringLiteral("DsComplemento")), c(QStringLiteral("DsCidade")), c(QStringLiteral("CdEstado")));
    const QString fone = c(QStringLiteral("DsTelefone"));
    e.Cep->Texto = LinhaCepFone(c(QStringLiteral("CdCep")), fone.trimmed().isEmpty() ? QString() : QStringLiteral("Fone: ") + fone);
    // The mask has 2 + 3 + 3 + 4 + 2 = 14 places for the digits of a CNPJ.
    e.Cnpj->Texto = FormataMascara(QStringLiteral("##.###.###/####-##"), c(QStringLiteral("CdCnpj")));
    e.Ie->Texto = c(QStringLiteral("CdIe"));
}

// Fills one block and adds the item to the letter's total, so it must run just once for each item;
// a second call would count the item twice.
void TRelPedidoRetratoSimples::PreencheItem(TItemCarta &c, bool vazio)
{
    const TItemLido i = vazio ? TItemLido{} : LeItem();
    c.Produto->Texto = i.Produto;
    c.Marca->Texto = i.Cor;
    c.Quantidade->Texto = FormataQuantidade(i.Quantidade);
    c.RotPreco->Texto = Via != QLatin1String("C") ? QStringLiteral("Preço Forn.") : QStringLiteral("Preço Cliente");
    // Only the first discount of the item's chain is used, and value(0) gives a default amount
    // when the chain is empty, which PrecoVia treats as no discount. With a price of 200, a
    // discount of 10 and 3 units, the client's copy adds 180 * 3 = 540 and the firm's 600.
    const Moeda preco = PrecoVia(Via, i.Unitario, i.Descontos.value(0));
    c.Preco->Texto = SimboloMoeda + QStringLiteral(" ") + FormataNumero(QStringLiteral("#,##0.000"), preco);
    // A bonus item is sent free: it adds nothing to the order's total.
    if (i.Bonificacao == 1)
        c.Preco->Texto += QStringLiteral("  (Bonificação)");
    else
        VlTotalCarta += preco * i.Quantidade;
}

// Fills the opening and the address data. The copy decides who is addressed: "C" writes to the
// client and names the firm as counterpart, any other value does the reverse.
void TRelPedidoRetratoSimples::Carta()
{
    TDMParametros &p = *DMParametros;
    QRData->Texto = p.DsCidade + QStringLiteral(", ") +
                    DataPorExtenso(Pedido().FieldByName(QStringLiteral("DtFechamento")).AsDateTime().date());
    // With a branch code, the sender is the branch's name, or blank if the header data did not
    // come from a branch. The name from the settings is used only when the order has no branch
    // code.
    if (!CdFilial.trimmed().isEmpty())
        QRDe->Texto = m_empresa.DaFilial ? m_empresa.Nome : QString();
    else
        QRDe->Texto = p.DsNome;

    const bool firma = Via != QLatin1String("C");
    if (firma) {
        QRPara->Texto = TextoPedido("DsFornecedor");
        // The firm's contact is its person with the lowest CdPessoa; if it has none, the line
        // stays blank.
        QRAt->Texto = ValorUnico(QStringLiteral("SELECT DsPessoa FROM Pessoas WHERE CdFornecedor = :f ORDER BY CdPessoa LIMIT 1"),
                                 {{QStringLiteral("f"), InteiroPedido("CdFornecedor")}})
                          .toString();
        QRRotContraparte->Texto = QStringLiteral("Cliente");
        QRContraparte->Linhas = QStringList{TextoPedido("DsClienteCalc")};
    } else {
        QRPara->Texto = TextoPedido("DsClienteCalc");
        QRAt->Texto = TextoPedido("DsPessoaContato");
        QRRotContraparte->Texto = QStringLiteral("Fornecedor");
        QRContraparte->Linhas = QStringList{TextoPedido("DsFornecedor")};
    }
    const QString nr = TextoPedido("NrPedido");
    // An order without a number of its own shows its internal code instead.
    QRNumero->Texto = nr.isEmpty() ? TextoPedido("CdPedido") : nr;
    QRCondicao->Texto = TextoPedido("DsCondicaoCalc");
    QREmbarque->Texto = DataPedido("DtEntrega", QStringLiteral("dd/mm/yyyy"));

    // Emptied beforehand so that, if the callback below does not run, no client data from an
    // earlier print remains.
    for (TRelRotulo *r : {QRFatNome, QRFatEndereco, QRFatBairro, QRFatCep, QRFatCnpj, QRFatIe})
        r->Texto.clear();
    ComClientePedido([&](TQuery &q) {
        auto c = [&](const char *n) { return q.FieldByName(QLatin1String(n)).AsString(); };
        QRFatNome->Texto = c("DsCliente");
        QRFatEndereco->Texto = c("DsEndereco");
        QRFatBairro->Texto = LinhaBairro(c("DsComplemento"), c("DsCidade"), c("CdEstado"));
        // The area code is put once in front of both numbers: 11, 555-0100 and 555-0101 give
        // "Fone: (11)555-0100 / 555-0101". With neither phone nor fax the area code is left out
        // too.
        const QString fones = JuntaPreenchidos({c("DsTelefone"), c("DsFax")}, QStringLiteral(" / "));
        QRFatCep->Texto = LinhaCepFone(
            c("CdCep"), fones.isEmpty() ? QString() : QStringLiteral("Fone: (") + c("DsDdd") + QLatin1Char(')') + fones);
        QRFatCnpj->Texto = DocumentoCliente(q.FieldByName(QStringLiteral("InTipoPessoa")).AsInteger(), c("CdCpf"), c("CdCnpj"));
        QRFatIe->Texto = c("CdIe");
    });
    PreencheEndereco(Entrega, QStringLiteral("Entrega"));
    PreencheEndereco(Cobranca, QStringLiteral("Cobranca"));
}
