/*
 * Draws the standard order on a landscape A4 page and words its e-mail. MontaPagina runs once,
 * from the constructor, and builds the bands with their captions; the order's values come later.
 * PreencheCabecalho fills what holds for the whole order, zeroes the totals and sets FatorPreco,
 * which DetalheItem and OpcoesTotais read, so it has to run before the items. The bands'
 * AntesImprimir handlers then fill the page header, item lines and footer as their turn comes, and
 * the value they return decides whether the band prints. FechaConsultas drops what one print
 * cached.
 */
#include "order-output/URelPedido.h"

#include "Formatos.h"
#include "URotinas.h"
#include "order-output/URelPedidoBlocos.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"

// Null except during a print started through the registered opener, which points it at the running
// layout.
TRelPedido *RelPedido = nullptr;

namespace {
constexpr double Largura = 277;  // A4 landscape less the margins
constexpr int LogoPadrao = 289;  // designed width of the logo, in screen points
constexpr int LogoLargo = 857;   // the full page width
// Turns designed screen points into millimetres: the page is 857 points or 277 mm wide, so one
// point is about 0.323 mm.
constexpr double MmPorPonto = 277.0 / 857.0;

} // namespace

TRelPedido::TRelPedido(QObject *Dono)
    : TRelPedidoBlocos(Dono, QStringLiteral("Pedido - Padrao"), TOrientacaoPapel::Paisagem)
    , qEnderecoFornecedor(new TQuery(this))
{
    setObjectName(QStringLiteral("RelPedido"));
    // The delivery data kept on the represented firm's own record. ClienteEntregaFornecedor sets
    // the parameter and opens it; the columns here are the ones it reads, so the two change
    // together.
    qEnderecoFornecedor->SQL = QStringLiteral(
        "SELECT CdClienteEntrega, CdCidadeEntrega, DsEnderecoEntrega, DsComplementoEntrega, CdCepEntrega,"
        " CdCnpjEntrega, CdCpfEntrega, CdIeEntrega, DsTelefoneEntrega, DsPessoaEntrega, DsEmailEntrega"
        " FROM Fornecedores WHERE CdFornecedor = :CdFornecedor");
    MontaPagina();
}

TRelPedido::~TRelPedido() = default;

// Positions and sizes are in millimetres, relative to the band. Child bands hang from the band
// they follow: column titles from the group header, grid lines from the item, conditions from the
// totals and remarks from the conditions. The handlers capture this, so the bands must not run
// after the layout is gone.
void TRelPedido::MontaPagina()
{
    // ---- page header
    QRBand1 = QuickRep1.CabecalhoPagina(28);
    // 289 points * 277 / 857 * 0.8 gives a width of about 74.7 mm. PreencheCabecalho sets the
    // width again with the same formula, so a change here must be made there too.
    QRImage1 = QRBand1->Adiciona<TRelImagem>(0, 0, LogoPadrao * MmPorPonto * 0.8, 26);
    QRImage1->Ampliar = false;
    // The landscape page's own block: tighter lines, the registration on two.
    TBlocoEmpresa &e = BlocoEmpresa;
    e.Nome = Rotulo(QRBand1, 64, 0, 130, 4.5, QString(), true, 10);
    e.RotuloEmail = Rotulo(QRBand1, 64, 4.5, 11, 3.5, QStringLiteral("E-mail:"));
    e.Email = Rotulo(QRBand1, 76, 4.5, 118, 3.5);
    e.Email->Fonte.Sublinhado = true;
    e.Endereco = Rotulo(QRBand1, 64, 8, 130, 3.5);
    e.Cidade = Rotulo(QRBand1, 64, 11.5, 130, 3.5);
    e.Telefone = Rotulo(QRBand1, 64, 15, 130, 3.5);
    e.Cnpj = Rotulo(QRBand1, 64, 18.5, 60, 3.5);
    e.Ie = Rotulo(QRBand1, 126, 18.5, 68, 3.5);
    e.Core = Rotulo(QRBand1, 64, 22, 60, 3.5);
    QRCodigoFabrica = Rotulo(QRBand1, 126, 22, 68, 3.5, QString(), true);
    QRLabelPedido = Rotulo(QRBand1, 197, 0, 80, 5.5, QString(), true, 12, Qt::AlignRight);
    QREmissao = Rotulo(QRBand1, 197, 6.5, 80, 4, QString(), false, 9, Qt::AlignRight);
    QRBand1->Adiciona<TRelLinha>(0, 27, Largura, 0);
    // The labels that a wide logo hides as a group. The order number and issue date are left out
    // because PreencheCabecalho tests them against a width limit of their own.
    m_rotulosCabecalho = {e.Nome, e.RotuloEmail, e.Email, e.Endereco, e.Cidade, e.Telefone,
                          e.Cnpj, QRCodigoFabrica, e.Ie, e.Core};
    QRBand1->AntesImprimir = [this](TRelBanda &) {
        CabecalhoPagina();
        return true;
    };

    // ---- the one-line strip under a full-width logo
    ChildBandHeader = QRBand1->AdicionaFilha(6);
    // The strip's labels start without text; LigaFaixaLogo below receives them together with the
    // header's number, issue date, e-mail and phone labels.
    StripTitulo = Rotulo(ChildBandHeader, 0, 1, 60, 4, QString(), true, 10);
    StripEmissao = Rotulo(ChildBandHeader, 62, 1, 35, 4);
    StripRotuloEmail = Rotulo(ChildBandHeader, 99, 1, 11, 4);
    StripEmail = Rotulo(ChildBandHeader, 111, 1, 70, 4);
    StripEmail->Fonte.Sublinhado = true;
    StripTelefone = Rotulo(ChildBandHeader, 183, 1, 94, 4);
    LigaFaixaLogo(ChildBandHeader, {StripTitulo, StripEmissao, StripRotuloEmail, StripEmail, StripTelefone}, QRLabelPedido,
                  QREmissao, e.Email, e.Telefone);

    // ---- client and represented-firm boxes, once per order
    TRelGrupo *grupo = QuickRep1.AdicionaGrupo([this] { return Pedido().FieldByName(QStringLiteral("CdPedido")).Value(); },
                                               51, 8);
    // The client and firm boxes belong to the start of the order, so they are not printed again
    // when its items run on to another page.
    grupo->RepeteNovaPagina = false;
    QRGroup1 = grupo->Cabecalho.get();
    Caixa(QRGroup1, 0, 1, 160, 49, QStringLiteral("Cliente"));
    QRTituloFornecedor = Caixa(QRGroup1, 162, 1, 115, 49, RotuloFornecedor);
    auto linha = [](int i) { return i == 0 ? 6.5 : 7.5 + i * 3.9; };
    // Adds a caption and its value on row i of the boxes. Row 0 is at 6.5 mm for the larger name
    // line; the others are 3.9 mm apart, so row 1 is at 11.4 and row 9 at 42.6, still inside the
    // 49 mm box.
    auto par = [&](double x, double wc, int i, const QString &cap, double wv, bool negrito = false) {
        return Par(QRGroup1, x, linha(i), wc, cap, wv, negrito);
    };
    QRCliente = Rotulo(QRGroup1, 2, linha(0), 156, 4.5, QString(), true, 10);
    QRFantasia = par(2, 22, 1, QStringLiteral("Nome Fantasia:"), 80, true);
    QRNossoCodigo = par(107, 20, 1, QStringLiteral("Nosso Código:"), 30, true);
    QREnderecoCli = par(2, 22, 2, QStringLiteral("Endereço:"), 133);
    QRComplementoCli = par(2, 22, 3, QStringLiteral("Complemento:"), 133);
    QRCepCli = par(2, 22, 4, QStringLiteral("Cep/Cidade/UF:"), 133);
    QRCnpjCli = par(2, 22, 5, QStringLiteral("CNPJ/CPF:"), 50, true);
    QRIeCli = par(80, 15, 5, QStringLiteral("Insc.Est.:"), 60);
    QRFoneCli = par(2, 22, 6, QStringLiteral("Fone/Fax:"), 133);
    QREmailCli = par(2, 22, 7, QStringLiteral("E-mail:"), 133);
    QREmailCli->Fonte.Sublinhado = true;
    QRContato = par(2, 22, 8, QStringLiteral("Pessoa Contato:"), 133);
    // Caption and value are made one by one here, and for the firm's phone, delivery date and
    // factory order, because the code later changes the caption too, in weight or visibility, and
    // so needs a pointer to it.
    QRRotPedidoCliente = Rotulo(QRGroup1, 2, linha(9), 22, 3.5, QStringLiteral("Pedido Cliente:"));
    QRPedidoCliente = Rotulo(QRGroup1, 26.5, linha(9), 131, 3.5);

    QRFornecedor = Rotulo(QRGroup1, 164, linha(0), 111, 4.5, QString(), true, 10);
    QRCidadeForn = par(164, 24, 1, QStringLiteral("Cidade/UF:"), 86);
    QRRotFoneForn = Rotulo(QRGroup1, 164, linha(2), 24, 3.5, QStringLiteral("Fone/Fax:"));
    QRFoneForn = Rotulo(QRGroup1, 188.5, linha(2), 86, 3.5);
    QRCodigoCliente = par(164, 24, 3, QStringLiteral("Código Cliente:"), 86, true);
    QRCodigoVendedor = par(164, 24, 4, QStringLiteral("Cód. Vendedor:"), 86, true);
    QRVendedorLinha = par(164, 24, 5, QStringLiteral("Vendedor:"), 86, true);
    QRRotEntrega = Rotulo(QRGroup1, 164, linha(6), 24, 3.5, QStringLiteral("Data Entrega:"));
    QRDataEntrega = Rotulo(QRGroup1, 188.5, linha(6), 86, 3.5);
    QRRotPedidoFabrica = Rotulo(QRGroup1, 164, linha(7), 24, 3.5, QStringLiteral("Pedido Fábrica:"));
    QRPedidoFabrica = Rotulo(QRGroup1, 188.5, linha(7), 86, 3.5);
    QRGroup1->AntesImprimir = [this](TRelBanda &) {
        // The sums restart with the group header, so they cover just the order whose boxes are
        // about to print.
        TotalValor = TotalIpi = Moeda();
        TDataSet &p = Pedido();
        const auto negrito = [](TRelRotulo *a, TRelRotulo *b, bool n) { a->Fonte.Negrito = b->Fonte.Negrito = n; };
        // Caption and value turn bold together when the order has that data. The else case is
        // assigned as well, so bold does not carry over from an earlier order.
        negrito(QRRotPedidoFabrica, QRPedidoFabrica, !p.FieldByName(QStringLiteral("NrPedidoFabrica")).AsString().isEmpty());
        negrito(QRRotPedidoCliente, QRPedidoCliente, !p.FieldByName(QStringLiteral("NrOrdemCompra")).AsString().isEmpty());
        negrito(QRRotEntrega, QRDataEntrega, !p.FieldByName(QStringLiteral("DtEntrega")).IsNull());
        return true;
    };

    // ---- column titles and items
    ChildBand1 = QRGroup1->AdicionaFilha(11);
    QRSubDetail1 = QuickRep1.Detalhe(3.6);
    // The first list holds the left edges of the ten columns, the second their widths. The last
    // one ends at 258 + 19 = 277, the page width, so widening a column means taking the space from
    // another.
    Tabela = MontaTabelaItens(ChildBand1, QRSubDetail1, Largura,
                              {{0, 8, 25, 35, 64, 168, 191, 226, 239, 258}, {7, 15.5, 9, 28, 103, 22, 34, 12, 18, 19}},
                              7.5);
    QRSubDetail1->AntesImprimir = [this](TRelBanda &) {
        DetalheItem();
        return true;
    };

    ChildBand2 = QRSubDetail1->AdicionaFilha(3.6);
    QRMemoGrade = ChildBand2->Adiciona<TRelMemo>(64, 0, 213, 3.4);
    QRMemoGrade->Fonte.Tamanho = 7;
    QRMemoGrade->Fonte.Italico = true;
    // LinhasGrade has to run first, since it fills the memo tested here. The band takes no space
    // when DetalheItem hid it or no line was found.
    ChildBand2->AntesImprimir = [this](TRelBanda &b) {
        LinhasGrade();
        return b.Visivel && !QRMemoGrade->Linhas.isEmpty();
    };

    // ---- totals
    QRBandTotal = grupo->Rodape.get();
    MontaTotais(QRBandTotal, Largura, 80, 120);

    // ---- conditions, transport, delivery and billing
    ChildBandFooter = QRBandTotal->AdicionaFilha(40);
    Caixa(ChildBandFooter, 0, 1, 160, 16, QStringLiteral("Condições do Pedido"));
    auto parR = [&](double x, double y, double wc, const QString &cap, double wv) {
        return Par(ChildBandFooter, x, y, wc, cap, wv);
    };
    QRImpostos = parR(2, 6, 25, QStringLiteral("Impostos:"), 130);
    QRCondicaoCalc = parR(2, 9.6, 25, QStringLiteral("Condições Pagto.:"), 130);
    QRCondicao = parR(2, 13.2, 25, QStringLiteral("Obs. Condição:"), 130);
    {
        // Remembers how many elements the band had, so the loop below collects just the box frame
        // and the two rows added in between. The pointers are borrowed; the band owns the
        // elements.
        const size_t antes = ChildBandFooter->Elementos.size();
        Caixa(ChildBandFooter, 162, 1, 115, 16, QStringLiteral("Transporte"));
        QRTransportadora = parR(164, 6, 24, QStringLiteral("Transportadora:"), 86);
        QRFoneTransportadora = parR(164, 9.6, 24, QStringLiteral("Telefone:"), 86);
        for (size_t i = antes; i < ChildBandFooter->Elementos.size(); ++i)
            CaixaTransporte.push_back(ChildBandFooter->Elementos[i].get());
        QRFrete = parR(164, 13.2, 24, QStringLiteral("Frete:"), 86);
        // The freight row was added after the loop, so its two parts are collected by hand: Par
        // adds the caption before the value, which makes the caption the last element but one.
        CaixaTransporte.push_back(ChildBandFooter->Elementos[ChildBandFooter->Elementos.size() - 2].get());
        CaixaTransporte.push_back(QRFrete);
    }
    // The labels are taken as references to pointers so that one routine can set the members of
    // both address boxes. The boxes fill the page: 139.5 + 137.5 = 277. The underscore in compl_
    // has to stay, because compl alone is a C++ operator word.
    auto endereco = [&](double x, const QString &titulo, TRelRotulo *&razao, TRelRotulo *&end, TRelRotulo *&compl_,
                        TRelRotulo *&cep, TRelRotulo *&cnpj) {
        Caixa(ChildBandFooter, x, 18.5, 137.5, 21, titulo);
        razao = parR(x + 2, 23.5, 24, QStringLiteral("Razão Social:"), 110);
        end = parR(x + 2, 26.8, 24, QStringLiteral("Endereço:"), 110);
        compl_ = parR(x + 2, 30.1, 24, QStringLiteral("Complemento:"), 110);
        cep = parR(x + 2, 33.4, 24, QStringLiteral("CEP/Cidade/UF:"), 110);
        cnpj = parR(x + 2, 36.2, 24, QStringLiteral("CNPJ:"), 110);
    };
    endereco(0, QStringLiteral("Endereço de Entrega"), QRRazaoEntrega, QREnderecoEntrega, QRComplementoEntrega,
             QRCepEntrega, QRCnpjEntrega);
    {
        // Collects the whole billing box, frame and captions included, so that PreencheCabecalho
        // can hide it in one loop.
        const size_t antes = ChildBandFooter->Elementos.size();
        endereco(139.5, QStringLiteral("Endereço de Cobrança"), QRRazaoCobranca, QREnderecoCobranca,
                 QRComplementoCobranca, QRCepCobranca, QRCnpjCobranca);
        for (size_t i = antes; i < ChildBandFooter->Elementos.size(); ++i)
            CaixaCobranca.push_back(ChildBandFooter->Elementos[i].get());
    }
    ChildBandFooter->AntesImprimir = [this](TRelBanda &) {
        Rodape();
        return true;
    };

    // ---- remarks
    ChildBandObs = ChildBandFooter->AdicionaFilha(7);
    ChildBandObs->Adiciona<TRelLinha>(0, 0.5, Largura, 0);
    Rotulo(ChildBandObs, 0, 1.5, 28, 4.5, QStringLiteral("Observações:"), true, 10);
    QRObservacoes = ChildBandObs->Adiciona<TRelMemo>(29, 1.5, Largura - 29, 4.5);
    QRObservacoes->Fonte.Negrito = true;
    QRObservacoes->Fonte.Tamanho = 10;
    // A null remark drops the band with its line and title. A remark that is empty but not null
    // still prints the title, with one blank line.
    ChildBandObs->AntesImprimir = [this](TRelBanda &) {
        const TField &obs = Pedido().FieldByName(QStringLiteral("DsObservacoes"));
        QRObservacoes->Linhas = obs.AsString().split(QLatin1Char('\n'));
        return !obs.IsNull();
    };
}

// ---------------------------------------------------------------------------

QString TRelPedido::Assunto()
{
    // The base subject stands unless one of two installations replaces it. For prumelia that
    // happens only when the printed number is the order's internal key; the subject then shows
    // NrPedido instead.
    QString assunto = TRelPedidoBase::Assunto();
    const QString chave = QString::number(DM.CdPedidoAtual);
    if (Sigla("varodine"))
        assunto = TextoPedido("DsFantasiaCliente") + QStringLiteral(" - ") +
                  DMParametros->FantasiaFornecedor(InteiroPedido("CdFornecedor")) + QStringLiteral(" - ") +
                  PrefixoNumero() + Numero;
    else if (Sigla("prumelia") && Numero == chave)
        assunto = QStringLiteral("Pedido Nr ") + TextoPedido("NrPedido") + QStringLiteral(" - ") +
                  TextoPedido("DsFantasiaCliente");
    return assunto;
}

void TRelPedido::CorpoEmail(QStringList &linhas)
{
    // The base text goes first because the notice refers to the contacts above it.
    TRelPedidoBase::CorpoEmail(linhas);
    if (Sigla("qvo"))
        linhas << QString() << QStringLiteral("ESTE E-MAIL FOI GERADO AUTOMATICAMENTE PELO SISTEMA.")
               << QStringLiteral("FAVOR NÃO RESPONDE-LO. DÚVIDAS E CONFIRMAÇÕES, RETORNAR NOS CONTATOS ACIMA.");
}

// The parent given at construction serves as the print's window; the cast gives null when it is
// not a widget.
void TRelPedido::ImprimirPedido(const QString &Via) { Imprime(qobject_cast<QWidget *>(parent()), Via); }

// Dropping the grid lines makes the next print read them again; otherwise it could show those of
// an earlier order.
void TRelPedido::FechaConsultas()
{
    qEnderecoFornecedor->Close();
    m_grades.reset();
}

// Reads the grid lines of the whole order at once, keyed by item, so that LinhasGrade does not
// query for each item.
void TRelPedido::LeGrades() { m_grades = LinhasGradePedido(DM.CdPedidoAtual); }

void TRelPedido::PreencheCabecalho()
{
    TDMParametros &p = *DMParametros;
    const int cdFornecedor = InteiroPedido("CdFornecedor");
    const QString codigoFabrica = p.CodigoFabricaFornecedor(cdFornecedor);
    QRCodigoFabrica->Texto = codigoFabrica.isEmpty() ? QString() : QStringLiteral("Código na Fábrica: ") + codigoFabrica;
    QRLabelPedido->Texto = PrefixoNumero() + Numero;

    // ---- client box, empty without a client
    TBlocoCliente c;
    // The firm's delivery data can replace the client only when one was found. Without a client, c
    // stays blank and MostraCliente clears the box.
    if (LeClienteEncontrado(c))
        ClienteEntregaFornecedor(c);
    MostraCliente(c);
    QRPedidoCliente->Texto = TextoPedido("NrOrdemCompra");

    // ---- represented-firm box
    QRTituloFornecedor->Texto = RotuloFornecedor;
    MostraFornecedor();

    // ---- seller
    QRVendedorLinha->Texto = Vendedor();
    QRDataEntrega->Texto = FormataDataHora(QStringLiteral("dd/mm/yy"), Pedido().FieldByName(QStringLiteral("DtEntrega")).AsDateTime());
    QRPedidoFabrica->Texto = TextoPedido("NrPedidoFabrica");
    QREmissao->Texto = QStringLiteral("Emissão: ") +
                       FormataDataHora(QStringLiteral("dd/mm/yy"), Pedido().FieldByName(QStringLiteral("DtFechamento")).AsDateTime());

    CarregaLogo(QRImage1);

    // ---- price factor of the firm's copy
    FatorPreco = Moeda(1);
    const Moeda redutor = p.RedutorPrecoFornecedor(cdFornecedor);
    if (redutor > Moeda())
        FatorPreco = redutor / Moeda(100) + Moeda(1);

    // ---- report start: the strip and what a wide logo hides
    int larguraLogo = LogoPadrao;
    // Hidden first and shown again only for the wide logo, so the outcome does not depend on the
    // print before.
    ChildBandHeader->Visivel = false;
    if (Sigla("ykt")) {
        larguraLogo = LogoLargo;
        ChildBandHeader->Visivel = true;
    }
    QRImage1->Ret.setWidth(larguraLogo == LogoLargo ? Largura : LogoPadrao * MmPorPonto * 0.8);
    // With the standard width of 289 both limits, 298 and 522, are met and the header shows in
    // full. With 857 neither is, so the number, date and company block give way to the strip.
    QRLabelPedido->Visivel = QREmissao->Visivel = larguraLogo < 298;
    for (TRelRotulo *r : m_rotulosCabecalho)
        r->Visivel = larguraLogo < 522;

    // ---- prumelia: no firm phone, no reference column
    const bool prumelia = Sigla("prumelia");
    QRRotFoneForn->Visivel = QRFoneForn->Visivel = !prumelia;
    Tabela.TitReferencia->Visivel = Tabela.Referencia->Visivel = !prumelia;
    // Moving the left edge keeps the right one, so without the reference column the description
    // grows from 103 to 132 mm. The other branch puts back the 64 used in MontaPagina's column
    // list.
    Tabela.TitDescricao->Ret.setLeft(prumelia ? 35 : 64);
    Tabela.Descricao->Ret.setLeft(prumelia ? 35 : 64);
    for (TRelElemento *e : CaixaTransporte)
        e->Visivel = !prumelia;
    for (TRelElemento *e : CaixaCobranca)
        e->Visivel = !prumelia;

    // Item number and sums start from zero here, so printing twice from the same layout does not
    // add up both runs.
    NrItem = 0;
    TotalQuantidade = TotalValor = TotalIpi = Moeda();
}

// Called from the page header's handler, so the block is filled when the header is about to print
// and not with the order's data.
void TRelPedido::CabecalhoPagina() { PreencheBlocoEmpresa(BlocoEmpresa, TEmailEmpresa::Vendedor); }

// Puts the firm's own delivery client in place of the order's client when the firm's record names
// a client or a city. With neither, or with no record for the firm, c stays as the caller filled
// it.
void TRelPedido::ClienteEntregaFornecedor(TBlocoCliente &c)
{
    TDMParametros &p = *DMParametros;
    TQuery &q = *qEnderecoFornecedor;
    q.Close();
    q.SetParam(QStringLiteral("CdFornecedor"), InteiroPedido("CdFornecedor"));
    q.Open();
    auto e = [&](const char *n) { return q.FieldByName(QLatin1String(n)).AsString(); };
    const int cdEntrega = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("CdClienteEntrega")).AsInteger();
    const int cidadeEntrega = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("CdCidadeEntrega")).AsInteger();
    if (cdEntrega >= 1 || cidadeEntrega >= 1) {
        // Starts from a blank block so that a field missing on the firm's record prints empty
        // instead of keeping the order client's value.
        c = TBlocoCliente{};
        c.Nome = p.NomeCliente(cdEntrega);
        c.Fantasia = p.FantasiaCliente(cdEntrega);
        c.NossoCodigo = QString::number(cdEntrega);
        c.Endereco = e("DsEnderecoEntrega");
        c.Complemento = e("DsComplementoEntrega");
        c.CepCidade = LinhaCepCidade(e("CdCepEntrega"), p.DescricaoCidade(cidadeEntrega), p.EstadoCidade(cidadeEntrega));
        // The CPF wins when both documents are filled; with neither, the document stays blank from
        // the reset above.
        if (!e("CdCpfEntrega").isEmpty())
            c.Documento = FormataMascara(QStringLiteral("###.###.###-##"), e("CdCpfEntrega"));
        else if (!e("CdCnpjEntrega").isEmpty())
            c.Documento = FormataMascara(QStringLiteral("##.###.###/####-##"), e("CdCnpjEntrega"));
        c.Ie = e("CdIeEntrega");
        c.Fone = e("DsTelefoneEntrega");
        c.Email = e("DsEmailEntrega");
        c.Contato = e("DsPessoaEntrega");
    }
    // Closed only now because the e() lookups above read from the open row.
    q.Close();
}

void TRelPedido::DetalheItem()
{
    const TItemLido i = LeItem();
    // Set before the child band's turn comes: LinhasGrade and the band's handler both test this
    // flag. An item without a product gets no extra lines.
    ChildBand2->Visivel = i.TemProduto && (DMParametros->InGradeProdutos == 1 || InDescricaoComplementar == 1);
    const QString descricao = i.Descricao() + (i.TemProduto && i.BolaCheia ? QStringLiteral(" (Bola Cheia)") : QString());
    // The factor reaches the prices only on ombriz's firm copy ("F"); any other print passes 1.
    MostraLinhaTabela(i, descricao, Sigla("ombriz") && Via == QLatin1String("F") ? FatorPreco : Moeda(1));
}

void TRelPedido::LinhasGrade()
{
    // Cleared before the early return, so the lines of the previous item cannot remain in the
    // memo.
    QRMemoGrade->Linhas.clear();
    if (!ChildBand2->Visivel)
        return;
    TDMParametros &p = *DMParametros;
    TDataSet &it = Itens();
    QStringList linhas;
    if (p.InGradeProdutos == 1) {
        // Read on the first item that needs it, so an order printed with grids turned off never
        // runs this query.
        if (!m_grades)
            LeGrades();
        linhas << m_grades->value(it.FieldByName(QStringLiteral("CdItem")).AsInteger());
    }
    // The complementary description follows the grid lines in the same memo, one memo line per
    // line of text.
    if (InDescricaoComplementar == 1 && !it.FieldByName(QStringLiteral("CdProduto")).IsNull()) {
        const QString &compl_ = ProdutoImpresso(it.FieldByName(QStringLiteral("CdProduto")).AsInteger()).DsDescricaoComplementar;
        if (!compl_.isEmpty())
            linhas << compl_.split(QLatin1Char('\n'));
    }
    QRMemoGrade->Linhas = linhas;
}

TOpcoesTotais TRelPedido::OpcoesTotais()
{
    // ombriz's firm copy states the discount in the firm's prices; its
    // client copy shows no discount line.
    TOpcoesTotais o;
    // The same condition that gives DetalheItem its price factor; the two must stay alike, or the
    // discount would no longer be in the same prices as the items.
    if (Sigla("ombriz") && Via == QLatin1String("F"))
        o.DivisorDesconto = FatorPreco;
    o.LinhaDesconto = !(Sigla("ombriz") && Via == QLatin1String("C"));
    return o;
}

// Fills both address boxes from one auxiliary row and then the transport and conditions. Labels
// that PreencheCabecalho hid are filled too, which does no harm since they are not drawn.
void TRelPedido::Rodape()
{
    TDataSet &a = Auxiliar();
    auto endereco = [&](const QString &tipo, TRelRotulo *razao, TRelRotulo *end, TRelRotulo *compl_, TRelRotulo *cep,
                        TRelRotulo *cnpj) {
        auto c = [&](const QString &n) {
            // The field name is the base plus the address type: "DsCidade" + "Entrega" reads
            // DsCidadeEntrega. An unknown field or an empty row gives a blank text instead of an
            // error.
            TField *f = a.FindField(n + tipo);
            return f && !a.IsEmpty() ? f->AsString() : QString();
        };
        razao->Texto = c(QStringLiteral("DsCliente"));
        end->Texto = c(QStringLiteral("DsEndereco"));
        compl_->Texto = c(QStringLiteral("DsComplemento"));
        const QString cidade = c(QStringLiteral("DsCidade")), uf = c(QStringLiteral("CdEstado"));
        // With a postal code the line reads code, city, state; without one, "Santos - SP"; with
        // neither code nor city it is cleared, so no lone dash or state is printed.
        if (!c(QStringLiteral("CdCep")).isEmpty())
            cep->Texto = MascaraCep(c(QStringLiteral("CdCep"))) + QStringLiteral(" - ") + cidade + QStringLiteral(" - ") + uf;
        else if (!cidade.isEmpty())
            cep->Texto = cidade + QStringLiteral(" - ") + uf;
        else
            cep->Texto.clear();
        const QString doc = c(QStringLiteral("CdCnpj"));
        cnpj->Texto = doc.isEmpty() ? QString() : FormataCnpj(doc);
    };
    endereco(QStringLiteral("Entrega"), QRRazaoEntrega, QREnderecoEntrega, QRComplementoEntrega, QRCepEntrega, QRCnpjEntrega);
    endereco(QStringLiteral("Cobranca"), QRRazaoCobranca, QREnderecoCobranca, QRComplementoCobranca, QRCepCobranca,
             QRCnpjCobranca);

    // Both label texts are passed to be written in place, so the carrier's name and phone come
    // from a single call.
    Transportadora(QRTransportadora->Texto, QRFoneTransportadora->Texto);
    QRFrete->Texto = TextoFrete();
    QRImpostos->Texto = TextoImpostos();
    QRCondicaoCalc->Texto = TextoPedido("DsCondicaoCalc");
    QRCondicao->Texto = TextoPedido("DsCondicao");
}
