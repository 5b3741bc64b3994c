/*
 * Fills and lays out the shared blocks of a printed order: client and represented-firm boxes, item
 * lines, totals, footer and remarks. A layout first builds its bands with the Monta methods, which
 * create the labels and keep them in members, and only then calls the Preenche and Mostra methods
 * that write into them. Texts come from the current order, item and auxiliary rows and from the
 * queries of DMParametros, which are shared and so closed after each reading. MostraLinhaTabela
 * numbers the lines and feeds the running totals through SomaItem; the totals band reads them back
 * through LinhasTotais when it prints.
 */
#include "order-output/URelPedidoBlocos.h"

#include "Formatos.h"
#include "URotinas.h"
#include "data/Sql.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"

// The grey bar takes the top 4.5 of the box and the frame goes round the full height `h`, bar
// included, so contents have to start more than 4.5 below `y`. The title label is returned so that
// a layout can change its text later.
TRelRotulo *TRelPedidoBlocos::Caixa(TRelBanda *b, double x, double y, double w, double h, const QString &titulo)
{
    auto *f = b->Adiciona<TRelForma>(x, y, w, 4.5);
    f->Preenchimento = f->Cor = QColor(0xD8, 0xD8, 0xD8);
    TRelRotulo *t = Rotulo(b, x + 1.5, y + 0.6, w - 3, 3.6, titulo, true, 8);
    auto *m = b->Adiciona<TRelMoldura>(x, y, w, h);
    m->Espessura = 0.2;
    return t;
}

// The value starts 0.5 after the caption: with x = 2 and wc = 22 it begins at 24.5. It is created
// empty and filled per order, so callers keep the returned pointer; the caption is not reachable
// afterwards.
TRelRotulo *TRelPedidoBlocos::Par(TRelBanda *b, double x, double y, double wc, const QString &cap, double wv,
                                  bool negrito, double altura)
{
    Rotulo(b, x, y, wc, altura, cap);
    return Rotulo(b, x + wc + 0.5, y, wv, altura, QString(), negrito);
}

// A null date gives an empty text, so the label stays blank instead of showing a formatted zero
// date.
QString TRelPedidoBlocos::DataPedido(const char *campo, const QString &mascara)
{
    const TField &f = Pedido().FieldByName(QLatin1String(campo));
    return f.IsNull() ? QString() : FormataDataHora(mascara, f.AsDateTime());
}

// The query is closed before its parameter changes, and again once `f` has run, so `f` must copy
// what it needs and keep no reference to a field. `f` must not call this method either: the inner
// call would close the very query the outer one is reading.
bool TRelPedidoBlocos::ComClientePedido(const std::function<void(TQuery &)> &f)
{
    if (Pedido().FieldByName(QStringLiteral("CdCliente")).IsNull())
        return false;
    TQuery &q = *DMParametros->qCliente;
    q.Close();
    q.SetParam(QStringLiteral("CdCliente"), InteiroPedido("CdCliente"));
    q.Open();
    const bool achou = !q.IsEmpty();
    if (achou)
        f(q);
    q.Close();
    return achou;
}

// Mixes two sources: names, phones and contact come from the order row, address, documents and
// e-mail from the client row. The two factory codes are written only when a value exists, so
// whatever the caller put in `c` beforehand stays as the default.
bool TRelPedidoBlocos::LeClienteEncontrado(TBlocoCliente &c)
{
    return ComClientePedido([&](TQuery &q) {
        TDMParametros &p = *DMParametros;
        auto f = [&](const char *n) { return q.FieldByName(QLatin1String(n)).AsString(); };
        const int cdCliente = InteiroPedido("CdCliente"), cdFornecedor = InteiroPedido("CdFornecedor");
        c.Nome = TextoPedido("DsClienteCalc");
        c.Fantasia = TextoPedido("DsFantasiaCliente");
        c.NossoCodigo = QString::number(cdCliente);
        // The code on the client's own row wins; the lookup by firm and client is made only when
        // that one is empty. If both are empty, the code in `c` is left alone.
        if (p.ImprimeCodigoClienteFornecedor(cdFornecedor) == 1) {
            const QString proprio = f("NrCodigoFabrica");
            const QString naFabrica = proprio.isEmpty() ? p.CodigoClienteNaFabrica(cdFornecedor, cdCliente) : proprio;
            if (!naFabrica.isEmpty())
                c.CodigoCliente = naFabrica;
        }
        // Independent of the client code above: a firm may have one printed, both or neither.
        if (p.ImprimeCodigoVendedorFornecedor(cdFornecedor) == 1) {
            const QString vendedor = p.CodigoFabricaFornecedor(cdFornecedor);
            if (!vendedor.isEmpty())
                c.CodigoVendedor = vendedor;
        }
        c.Endereco = f("DsEndereco");
        c.Complemento = f("DsComplemento");
        c.CepCidade = LinhaCepCidade(f("CdCep"), f("DsCidade"), f("CdEstado"));
        c.Documento = DocumentoCliente(q.FieldByName(QStringLiteral("InTipoPessoa")).AsInteger(), f("CdCpf"), f("CdCnpj"));
        c.Ie = f("CdIe");
        // The fax is tested trimmed, so one made of spaces leaves no dangling " / " after the
        // phone.
        const QString fax = TextoPedido("DsFax");
        c.Fone = fax.trimmed().isEmpty() ? TextoPedido("DsTelefone")
                                         : TextoPedido("DsTelefone") + QStringLiteral(" / ") + fax;
        c.Email = f("DsEmail");
        c.Contato = TextoPedido("DsPessoaContato");
    });
}

// The defaults go in first and the result of the reading is ignored on purpose: for an order
// without a client row the box still shows the order's names and "-" for the three codes, with the
// other lines empty.
TBlocoCliente TRelPedidoBlocos::LeCliente()
{
    TBlocoCliente c;
    c.Nome = TextoPedido("DsClienteCalc");
    c.Fantasia = TextoPedido("DsFantasiaCliente");
    c.NossoCodigo = c.CodigoCliente = c.CodigoVendedor = QStringLiteral("-");
    LeClienteEncontrado(c);
    return c;
}

void TRelPedidoBlocos::MostraCliente(const TBlocoCliente &c)
{
    // Pairs each label with a pointer into `c`, valid only during this call. Labels the layout
    // never created are null and skipped; the others are overwritten even by an empty text, so
    // nothing remains from an earlier order.
    const std::pair<TRelRotulo *, const QString *> pares[] = {
        {QRCliente, &c.Nome},           {QRFantasia, &c.Fantasia},         {QRNossoCodigo, &c.NossoCodigo},
        {QRCodigoCliente, &c.CodigoCliente}, {QRCodigoVendedor, &c.CodigoVendedor}, {QREnderecoCli, &c.Endereco},
        {QRComplementoCli, &c.Complemento}, {QRCepCli, &c.CepCidade},     {QRCnpjCli, &c.Documento},
        {QRIeCli, &c.Ie},               {QRFoneCli, &c.Fone},              {QREmailCli, &c.Email},
        {QRContato, &c.Contato}};
    for (const auto &[rotulo, texto] : pares)
        if (rotulo)
            rotulo->Texto = *texto;
}

// Copies the current row of the items dataset without moving it; stepping through the items is up
// to the caller. A null product becomes code 0, so test TemProduto and not the code.
TRelPedidoBlocos::TItemLido TRelPedidoBlocos::LeItem()
{
    TDataSet &it = Itens();
    auto m = [&](const char *n) { return it.FieldByName(QLatin1String(n)).AsMoeda(); };
    auto t = [&](const char *n) { return it.FieldByName(QLatin1String(n)).AsString(); };
    TItemLido i;
    const TField &produto = it.FieldByName(QStringLiteral("CdProduto"));
    i.TemProduto = !produto.IsNull();
    i.CdProduto = i.TemProduto ? produto.AsInteger() : 0;
    i.Bonificacao = it.FieldByName(QStringLiteral("InBonificacao")).AsInteger();
    i.BolaCheia = it.FieldByName(QStringLiteral("InBolaCheia")).AsInteger() == 1;
    i.Quantidade = m("QtProduto");
    i.Unitario = m("VlProduto");
    i.Liquido = m("VlProdutoLiquido");
    i.Total = m("VlTotal");
    i.PcIpi = m("PcIpi");
    i.Descontos = {m("PcDesconto"), m("PcDesconto2"), m("PcDesconto3"), m("PcDesconto4"), m("PcDesconto5")};
    i.Unidade = t("DsUnidadeMedida");
    i.Referencia = t("NrProdutoFornecedor");
    i.Produto = t("DsProduto");
    i.Cor = t("DsCorVariacao");
    return i;
}

// The condition covers both tests: "Camisa" with colour "Azul" gives "Camisa (Azul)", while a
// free-text item keeps its plain text even if it has a colour.
QString TRelPedidoBlocos::TItemLido::Descricao() const
{
    return TemProduto && !Cor.isEmpty() ? Produto + QStringLiteral(" (") + Cor + QLatin1Char(')') : Produto;
}

void TRelPedidoBlocos::SomaItem(Moeda Quantidade, Moeda Total, Moeda Liquido, Moeda PcIpi)
{
    TotalQuantidade += Quantidade;
    TotalValor += Total;
    // The IPI is worked out on quantity times net price, not on `Total`: 10 units at 20.00 with a
    // rate of 5 give 200 / 100 * 5 = 10.00. Dividing before applying the rate fixes where rounding
    // falls, so reordering the terms can change the last digits.
    TotalIpi += PcIpi * (Quantidade * Liquido / Moeda(100));
}

// Needs `Tabela` filled with the layout's labels, as none is checked for null. Call it once per
// printed item: each call advances the numbering and may add to the running totals.
void TRelPedidoBlocos::MostraLinhaTabela(const TItemLido &i, const QString &descricao, Moeda fator)
{
    const TTabelaItens &t = Tabela;
    ++NrItem;
    t.Item->Texto = QString::number(NrItem);
    // The labels are reused from line to line. The bonus branch below returns without writing
    // discounts or IPI, which would otherwise still show the previous item's.
    for (TRelRotulo *r : {t.Total, t.Ipi, t.Descontos, t.Unitario, t.Liquido})
        r->Texto.clear();
    t.Quantidade->Texto = FormataQuantidade(i.Quantidade);
    t.Unidade->Texto = i.Unidade;
    t.Referencia->Texto = i.Referencia;
    t.Descricao->Linhas = QStringList{descricao};
    // Bonus and exchange items take a line number but leave before SomaItem, so they count in
    // neither value nor quantity: 12 priced units and 2 bonus units print a total quantity of 12.
    if (i.Bonificacao == 1 || i.Bonificacao == 2) {
        t.Unitario->Texto = t.Liquido->Texto = t.Total->Texto = MarcaBonificacao(i.Bonificacao);
        return;
    }
    Moeda unitario = i.Unitario, liquido = i.Liquido, total = i.Total;
    // Another copy's prices: only then divided, so the others stay exact.
    if (fator != Moeda(1)) {
        // `fator` must not be zero. With 1.25 a unit price of 100 prints as 80; quantity and
        // percentages are not touched. The line total is divided itself, not recalculated from the
        // divided unit price.
        unitario /= fator;
        liquido /= fator;
        total /= fator;
    }
    // Summed after the division, so the running totals are in the prices this copy shows. The
    // order discount is not, which is why TOpcoesTotais carries its own divisor.
    SomaItem(i.Quantidade, total, liquido, i.PcIpi);
    t.Unitario->Texto = FormataValor(unitario);
    t.Liquido->Texto = FormataValor(liquido);
    t.Total->Texto = FormataValor(total);
    t.Descontos->Texto = CadeiaDescontos(i.Descontos);
    t.Ipi->Texto = TextoIpi(i);
}

QString TRelPedidoBlocos::TextoIpi(const TItemLido &i) const
{
    if (i.PcIpi > Moeda())
        return FormataNumero(QStringLiteral("#,##0.00"), i.PcIpi);
    // A free-text item has no product to look up, so its column stays empty.
    return i.TemProduto ? ProdutoImpresso(i.CdProduto).DsIpi : QString();
}

// The name comes from the order and is there even when the firm's row is not found; city and phone
// then keep their "-".
TBlocoFornecedor TRelPedidoBlocos::LeFornecedor()
{
    TBlocoFornecedor r;
    r.Nome = TextoPedido("DsFornecedor");
    r.Cidade = r.Fone = QStringLiteral("-");
    TQuery &q = *DMParametros->qFornecedor;
    q.Close();
    q.SetParam(QStringLiteral("CdFornecedor"), InteiroPedido("CdFornecedor"));
    q.Open();
    if (!q.IsEmpty()) {
        auto f = [&](const char *n) { return q.FieldByName(QLatin1String(n)).AsString(); };
        const QString ddd = QStringLiteral("(") + f("DsDdd") + QStringLiteral(") ");
        // With a fax the line reads "(ddd) phone / fax", without one "(ddd) phone"; "-" remains
        // only when both are blank.
        if (!f("DsFax").trimmed().isEmpty())
            r.Fone = ddd + f("DsTelefone") + QStringLiteral(" / ") + f("DsFax");
        else if (!f("DsTelefone").trimmed().isEmpty())
            r.Fone = ddd + f("DsTelefone");
        if (!f("DsCidade").isEmpty())
            r.Cidade = f("DsCidade") + QLatin1Char('/') + f("CdEstado");
    }
    q.Close();
    return r;
}

void TRelPedidoBlocos::Transportadora(QString &nome, QString &fone)
{
    // Set before the null test, so the early return already leaves both outputs printable.
    nome = fone = QStringLiteral("-");
    if (Pedido().FieldByName(QStringLiteral("CdTransportadora")).IsNull())
        return;
    TDMParametros &par = *DMParametros;
    const int cd = InteiroPedido("CdTransportadora");
    nome = par.NomeTransportadora(cd) + QStringLiteral(" (") + QString::number(cd) + QLatin1Char(')');
    QString ddd, uf, nacional, pais, cidade;
    int regiao = 0;
    // The area code belongs to the carrier's city, hence the step from carrier to city to `ddd`.
    // The other outputs are required by the call and not used.
    par.DadosCidade(par.CidadeTransportadora(cd), ddd, uf, nacional, pais, regiao, cidade);
    fone = QStringLiteral("(") + ddd + QStringLiteral(") ") + par.TelefoneTransportadora(cd);
}

// The ICMS part appears only when included in the price, the IPI part in both cases, so the text
// is never empty and the separator is needed only after an ICMS part.
QString TRelPedidoBlocos::TextoImpostos()
{
    QString impostos;
    if (InteiroPedido("InImpostosInclusos") == 1)
        impostos = QStringLiteral("ICMS-Alíquota vigente inclusa no preço");
    if (!impostos.isEmpty())
        impostos += QStringLiteral("  /  ");
    impostos += InteiroPedido("InIpiIncluso") == 1 ? QStringLiteral("IPI-Incluso no preço")
                                                   : QStringLiteral("IPI-Não incluso no preço");
    return impostos;
}

// `tipo` is the suffix of the field names: "DsEndereco" with "Entrega" reads DsEnderecoEntrega. A
// closed or empty dataset, or a field it lacks, yields empty texts instead of an error.
TBlocoEndereco TRelPedidoBlocos::EnderecoAuxiliar(const QString &tipo)
{
    TDataSet &a = Auxiliar();
    auto c = [&](const QString &n) {
        TField *f = a.Active() && !a.IsEmpty() ? a.FindField(n + tipo) : nullptr;
        return f ? f->AsString() : QString();
    };
    TBlocoEndereco e;
    e.Endereco = c(QStringLiteral("DsEndereco"));
    e.Complemento = c(QStringLiteral("DsComplemento"));
    const QString cidade = c(QStringLiteral("DsCidade")), uf = c(QStringLiteral("CdEstado"));
    // Without postcode and city the line stays empty, otherwise it would print bare dashes.
    if (!c(QStringLiteral("CdCep")).isEmpty() || !cidade.isEmpty())
        e.CepCidade = MascaraCep(c(QStringLiteral("CdCep"))) + QStringLiteral(" - ") + cidade + QStringLiteral(" - ") + uf;
    return e;
}

void TRelPedidoBlocos::CarregaLogo(TRelImagem *imagem)
{
    TDMParametros &p = *DMParametros;
    // The settings' logo steps in only when the firm names none; whether the named image can be
    // loaded plays no part in the choice.
    QString logo = p.LogotipoFornecedor(InteiroPedido("CdFornecedor"));
    if (logo.isEmpty())
        logo = p.DsLogotipoRelatorio;
    CarregaLogotipo(imagem->Imagem, logo);
}

// Example with value 1000, IPI 50 not included in the price, one order discount of 10% amounting
// to 100, and both totals asked for: subtotal 1000 (s/ IPI), discount 100, total 900 (s/ IPI),
// total 950 (c/ IPI).
QStringList LinhasTotaisPedido(TRelPedidoBase &r, Moeda Valor, Moeda Ipi, const TOpcoesTotais &o)
{
    QStringList memo;
    if (!DMParametros->InTotalPedido)
        return memo;
    // Every order discount with an amount counts, also after a first of 0.
    const QList<TRelPedidoBase::TDescontoPedido> descontos = r.DescontosPedido();
    // `Valor` and `Ipi` arrive already in the copy's prices, so the discount is brought to the
    // same scale before it is subtracted. The divisor must not be zero.
    const Moeda D = TRelPedidoBase::Soma(descontos) / o.DivisorDesconto;
    QStringList taxas;
    for (const TRelPedidoBase::TDescontoPedido &d : descontos)
        taxas << FormataNumero(QStringLiteral("#,##0.00"), d.Taxa) + QLatin1Char('%');
    // Without any IPI the two totals are equal and the suffixes would say nothing, so they are
    // dropped unless the layout fixes them.
    const bool temIpi = o.RotulosFixos || Ipi > Moeda();
    const QString sem = temIpi ? QStringLiteral("(s/ IPI)") : QString();
    const QString com = temIpi ? QStringLiteral("(c/ IPI)") : QString();
    // The subtotal shows only above a cent of discount.
    if (D > Moeda::DeBruto(100))
        memo << (r.InteiroPedido("InIpiIncluso") == 1
                     ? QStringLiteral("Sub-Total ") + com + QStringLiteral(":    ") + r.ValorMoeda(Valor + Ipi)
                     : QStringLiteral("Sub-Total ") + sem + QStringLiteral(":    ") + r.ValorMoeda(Valor));
    // Depends on there being rates, not on the cent limit above, so this line can print without a
    // subtotal. Several rates are joined by "+" in one line, with their summed amount.
    if (!taxas.isEmpty() && o.LinhaDesconto)
        memo << QStringLiteral("Desconto de ") + taxas.join(QLatin1Char('+')) + QStringLiteral(" :      ") + r.ValorMoeda(D);
    // The discount comes off the sum of value and IPI; the IPI itself is not reduced by it.
    const QString linhaCom = (o.SoValorTotal ? QString() : QStringLiteral("TOTAL ") + com + QStringLiteral(":    ")) +
                             r.ValorMoeda(Valor + Ipi - D);
    const QString linhaSem = (o.SoValorTotal ? QString() : QStringLiteral("TOTAL ") + sem + QStringLiteral(":    ")) +
                             r.ValorMoeda(Valor - D);
    // Chooses the total without IPI, with it, or both in that order. Any other setting prints no
    // total, though the subtotal and discount lines above remain.
    switch (DMParametros->InImprimirTotalIPI) {
    case 0: memo << linhaCom; break;
    case 1: memo << linhaSem; break;
    case 2: memo << linhaSem << linhaCom; break;
    default: break;
    }
    return memo;
}

// Groups consecutive rows into lines. Rows (1, Azul, P, 2), (1, Azul, M, 3) and (1, Verde, P, 1)
// give item 1 the lines "Cor: Azul - Grade: P=2, M=3" and "Cor: Verde - Grade: P=1". Items without
// grid rows have no entry in the result.
QHash<int, QStringList> LinhasGradePedido(int CdPedido)
{
    QHash<int, QStringList> r;
    // The loop relies on this ordering: rows of one item and colour must be adjacent or the line
    // would split. Sizes follow the grid's item code, not the alphabet, and repeated rows of a
    // size are summed.
    QSqlQuery q = Executa(QStringLiteral(
                              "SELECT I.CdItem, I.DsCor, G.DsVariacao, SUM(I.QtProduto)"
                              " FROM GradePedido I JOIN ItensGrade G ON I.CdGrade = G.CdGrade AND I.CdItemGrade = G.CdItemGrade"
                              " WHERE I.CdPedido = :CdPedido"
                              " GROUP BY I.CdItem, I.DsCor, G.CdItemGrade, G.DsVariacao"
                              " ORDER BY I.CdItem, I.DsCor, G.CdItemGrade, G.DsVariacao"),
                          {{QStringLiteral("CdPedido"), CdPedido}});
    int item = 0;
    QString linha, cor;
    // Stores the finished line under the item it was started for, so it must run before `item`
    // changes. The empty test covers the first row and a result without rows.
    auto fecha = [&] {
        if (!linha.isEmpty())
            r[item] << linha;
        linha.clear();
    };
    while (q.next()) {
        const int i = q.value(0).toInt();
        const QString c = q.value(1).toString();
        const QString tam = q.value(2).toString() + QLatin1Char('=') +
                            FormataNumero(QStringLiteral("#,##0"), Moeda::DeVariant(q.value(3)));
        // `linha` is empty only at the first row, which therefore opens a line whatever its item
        // and colour are.
        if (linha.isEmpty() || i != item || c != cor) {
            fecha();
            item = i;
            cor = c;
            linha = (c.isEmpty() ? QStringLiteral("Grade: ") : QStringLiteral("Cor: ") + c + QStringLiteral(" - Grade: ")) + tam;
        } else {
            linha += QStringLiteral(", ") + tam;
        }
    }
    // The last line has no following row to close it.
    fecha();
    return r;
}

// `wc` is the client box's width and `L` the band's; the firm box takes the rest after a gap of 1.
// Several widths are what remains after fixed columns, so `wc` must stay well above 82, the amount
// taken off for the state registration.
void TRelPedidoBlocos::MontaCaixasPedido(TRelBanda *b, double wc, double L)
{
    Caixa(b, 0, 1, wc, 49, QStringLiteral("Cliente"));
    Caixa(b, wc + 1, 1, L - wc - 1, 49, QStringLiteral("Fornecedor"));
    b->Adiciona<TRelLinha>(wc + 0.5, 1, 0, 49)->Orientacao = Qt::Vertical;
    // The first row is taller for the larger name; the others follow 3.9 apart: 6.5, 11.4, 15.3
    // and so on to 38.7 for row 8, inside the box's 50.
    auto linha = [](int i) { return i == 0 ? 6.5 : 7.5 + i * 3.9; };
    const double wv = wc - 26;
    QRCliente = Rotulo(b, 2, linha(0), wc - 4, 4.5, QString(), true, 10);
    // Gives up 36 of the value width so that it ends before the "Nosso Código" pair, which shares
    // the row from wc - 35.
    QRFantasia = Par(b, 2, linha(1), 22, QStringLiteral("Nome Fantasia:"), wv - 36, true);
    QRNossoCodigo = Par(b, wc - 35, linha(1), 20, QStringLiteral("Nosso Código:"), 13, true);
    QREnderecoCli = Par(b, 2, linha(2), 22, QStringLiteral("Endereço:"), wv);
    QRComplementoCli = Par(b, 2, linha(3), 22, QStringLiteral("Complemento:"), wv);
    QRCepCli = Par(b, 2, linha(4), 22, QStringLiteral("Cep/Cidade/UF:"), wv);
    QRCnpjCli = Par(b, 2, linha(5), 22, QStringLiteral("CNPJ/CPF:"), 34, true);
    QRIeCli = Par(b, 60, linha(5), 20, QStringLiteral("Insc.Estadual:"), wc - 82);
    QRFoneCli = Par(b, 2, linha(6), 22, QStringLiteral("Fone/Fax:"), wv);
    QREmailCli = Par(b, 2, linha(7), 22, QStringLiteral("E-mail:"), wv);
    QREmailCli->Fonte.Sublinhado = true;
    QREmailCli->Cor = Qt::blue;
    QRContato = Par(b, 2, linha(8), 22, QStringLiteral("Pessoa Contato:"), wv);

    // 26.5 is the 26 of a caption plus the gap Par leaves, so the values placed by hand below line
    // up with those Par places.
    const double xf = wc + 3, xv = xf + 26.5, wf = L - xv - 2;
    QRFornecedor = Rotulo(b, xf, linha(0), L - xf - 2, 4.5, QString(), true, 10);
    QRCidadeForn = Par(b, xf, linha(1), 26, QStringLiteral("Cidade/UF:"), wf);
    QRFoneForn = Par(b, xf, linha(2), 26, QStringLiteral("Fone/Fax:"), wf);
    QRCodigoCliente = Par(b, xf, linha(3), 26, QStringLiteral("Código Cliente:"), wf, true);
    QRCodigoVendedor = Par(b, xf, linha(4), 26, QStringLiteral("Cód. Vendedor:"), wf, true);
    Rotulo(b, xf, linha(5), 26, 3.5, QStringLiteral("Vendedor:"), true);
    QRVendedor = b->Adiciona<TRelMemo>(xv, linha(5), wf, 3.5);
    QRVendedor->Fonte.Negrito = true;
    QRVendedor->Esticar = false;
    // Captions from here on are created apart from their values because DestacaNumeros has to
    // change their font too, and Par does not return the caption.
    QRRotPedidoFabrica = Rotulo(b, xf, linha(6), 26, 3.5, QStringLiteral("Pedido Fábrica:"));
    QRPedidoFabrica = Rotulo(b, xv, linha(6), wf, 3.5);
    QRRotPedidoCliente = Rotulo(b, xf, linha(7), 26, 3.5, QStringLiteral("Pedido Cliente:"));
    QRPedidoCliente = Rotulo(b, xv, linha(7), wf, 3.5);
    QRRotEntrega = Rotulo(b, xf, linha(8), 26, 3.5, QStringLiteral("Data Entrega:"), true);
    QRDataEntrega = Rotulo(b, xv, linha(8), wf, 3.5, QString(), true);
}

// Needs MontaCaixasPedido to have run: apart from the client's, these labels are written without a
// null test. The emphasis of the numbers is not set here but in DestacaNumeros.
void TRelPedidoBlocos::PreencheCaixasPedido()
{
    MostraCliente(LeCliente());
    MostraFornecedor();
    QRVendedor->Linhas = QStringList{Vendedor()};
    QRPedidoFabrica->Texto = TextoPedido("NrPedidoFabrica");
    QRPedidoCliente->Texto = TextoPedido("NrOrdemCompra");
    QRDataEntrega->Texto = DataPedido("DtEntrega", QStringLiteral("dd/mm/yyyy"));
}

void TRelPedidoBlocos::MostraFornecedor()
{
    const TBlocoFornecedor f = LeFornecedor();
    QRFornecedor->Texto = f.Nome;
    QRCidadeForn->Texto = f.Cidade;
    QRFoneForn->Texto = f.Fone;
}

// Sets the fonts in both directions, so an order without a number also undoes the bold left by the
// one before. For the delivery date only the caption changes, as the value is blank when there is
// no date.
void TRelPedidoBlocos::DestacaNumeros()
{
    const auto negrito = [](TRelRotulo *a, TRelRotulo *b, bool n) { a->Fonte.Negrito = b->Fonte.Negrito = n; };
    negrito(QRRotPedidoFabrica, QRPedidoFabrica, !TextoPedido("NrPedidoFabrica").isEmpty());
    negrito(QRRotPedidoCliente, QRPedidoCliente, !TextoPedido("NrOrdemCompra").isEmpty());
    const bool semEntrega = Pedido().FieldByName(QStringLiteral("DtEntrega")).IsNull();
    QRRotEntrega->Fonte.Negrito = !semEntrega;
    QRRotEntrega->Fonte.Tamanho = semEntrega ? 8 : 0;
}

void TRelPedidoBlocos::MontaRodapePedido(TRelBanda *b, double wc, double L)
{
    Caixa(b, 0, 1, wc, 16, QStringLiteral("Condições do Pedido"));
    QRImpostos = Par(b, 2, 6, 25, QStringLiteral("Impostos:"), wc - 29);
    QRCondicaoCalc = Par(b, 2, 9.6, 25, QStringLiteral("Condições Pagto.:"), wc - 29);
    QRCondicao = Par(b, 2, 13.2, 25, QStringLiteral("Obs. Condição:"), wc - 29);
    const double xf = wc + 3, wf = L - xf - 26.5;
    Caixa(b, wc + 1, 1, L - wc - 1, 16, QStringLiteral("Transporte"));
    QRTransportadora = Par(b, xf, 6, 24, QStringLiteral("Transportadora:"), wf);
    QRFoneTransportadora = Par(b, xf, 9.6, 24, QStringLiteral("Telefone:"), wf);
    QRFrete = Par(b, xf, 13.2, 24, QStringLiteral("Frete:"), wf);
    // Two equal boxes with a gap of 1: for L = 277 each is 138 wide and the second starts at 139,
    // ending exactly at the right edge.
    const double we = L / 2 - 0.5;
    // The label parameters are references to pointers, so each call stores the new labels straight
    // into the members passed.
    auto endereco = [&](double x, const QString &titulo, TRelRotulo *&end, TRelRotulo *&compl_, TRelRotulo *&cep) {
        Caixa(b, x, 18.5, we, 16.5, titulo);
        end = Par(b, x + 2, 23.5, 22, QStringLiteral("Endereço:"), we - 26);
        compl_ = Par(b, x + 2, 27.1, 22, QStringLiteral("Complemento:"), we - 26);
        cep = Par(b, x + 2, 30.7, 22, QStringLiteral("Cep/Cidade/UF:"), we - 26);
    };
    endereco(0, QStringLiteral("Endereço de Entrega"), QREnderecoEntrega, QRComplementoEntrega, QRCepEntrega);
    endereco(we + 1, QStringLiteral("Endereço de Cobrança"), QREnderecoCobranca, QRComplementoCobranca, QRCepCobranca);
}

// Call after MontaRodapePedido, which creates all of these labels. Both addresses come from the
// same auxiliary row, told apart by the field suffix.
void TRelPedidoBlocos::PreencheRodapePedido()
{
    const TBlocoEndereco entrega = EnderecoAuxiliar(QStringLiteral("Entrega"));
    const TBlocoEndereco cobranca = EnderecoAuxiliar(QStringLiteral("Cobranca"));
    QREnderecoEntrega->Texto = entrega.Endereco;
    QRComplementoEntrega->Texto = entrega.Complemento;
    QRCepEntrega->Texto = entrega.CepCidade;
    QREnderecoCobranca->Texto = cobranca.Endereco;
    QRComplementoCobranca->Texto = cobranca.Complemento;
    QRCepCobranca->Texto = cobranca.CepCidade;
    // The label texts are handed over as the output parameters and written in place.
    Transportadora(QRTransportadora->Texto, QRFoneTransportadora->Texto);
    QRFrete->Texto = TextoFrete();
    QRImpostos->Texto = TextoImpostos();
    QRCondicaoCalc->Texto = TextoPedido("DsCondicaoCalc");
    QRCondicao->Texto = TextoPedido("DsCondicao");
}

void TRelPedidoBlocos::MontaTotais(TRelBanda *b, double L, double larguraQuantidade, double xTotais)
{
    b->Adiciona<TRelLinha>(0, 0.5, L, 0);
    QRTotalQuantidade = Rotulo(b, 0, 1.5, larguraQuantidade, 4, QString(), true, 8);
    QRMemoTotais = b->Adiciona<TRelMemo>(xTotais, 1.5, L - xTotais, 4);
    QRMemoTotais->Fonte.Tamanho = 7;
    QRMemoTotais->Fonte.Negrito = true;
    QRMemoTotais->Alinhamento = Qt::AlignRight;
    QRMemoTotais->QuebraLinha = false;
    // Runs when the band prints, not when it is built, so it sees the totals of the items printed
    // by then and the options of the actual layout through the virtual OpcoesTotais.
    b->AntesImprimir = [this](TRelBanda &) {
        QRTotalQuantidade->Texto = QStringLiteral("Total: ") + FormataQuantidade(TotalQuantidade);
        QRMemoTotais->Linhas = LinhasTotais(OpcoesTotais());
        return true;
    };
    // Clears the quantity only once it has been printed; TotalValor, TotalIpi and NrItem are left
    // as they are.
    b->DepoisImprimir = [this](TRelBanda &) { TotalQuantidade = Moeda(); };
}

TRelBanda *TRelPedidoBlocos::MontaObservacoes(TRelBanda *pai, double L, double tamanho)
{
    // Height and caption width grow with the font size: 11 points give a height of 5, a caption
    // 29.7 wide and a band 7.5 high, with the text starting at 30.7.
    const double altura = tamanho / 2.2, rotulo = tamanho * 2.7;
    TRelBanda *b = pai->AdicionaFilha(altura + 2.5);
    b->Adiciona<TRelLinha>(0, 0.5, L, 0);
    Rotulo(b, 0, 1.5, rotulo, altura, QStringLiteral("Observações:"), true, tamanho);
    QRObservacoes = b->Adiciona<TRelMemo>(rotulo + 1, 1.5, L - rotulo - 1, altura);
    QRObservacoes->Fonte.Negrito = true;
    QRObservacoes->Fonte.Tamanho = tamanho;
    b->AntesImprimir = [this](TRelBanda &) {
        const TField &obs = Pedido().FieldByName(QStringLiteral("DsObservacoes"));
        QRObservacoes->Linhas = obs.AsString().split(QLatin1Char('\n'));
        // The returned value decides whether the band prints. Only null remarks suppress it; an
        // empty but non-null text still prints the caption.
        return !obs.IsNull();
    };
    return b;
}
