/*
 * Arranges an order report from the blocks of its base class and adds a page header that adapts to
 * the logo's width. MontaPagina creates the bands once and stores the handlers; PreencheCabecalho
 * then sets, for each order, the texts, the logo width and which header labels are visible. While
 * the items print, DetalheItem writes the table row and decides whether the colour and size line
 * below may appear. That line takes its text from m_grades, which is loaded on first need and
 * shared by the items after it.
 */
#include "order-output/URelPedidoRetrato2.h"

#include "Formatos.h"
#include "URotinas.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"

TRelPedidoRetrato2 *RelPedidoRetrato2 = nullptr;

namespace {
constexpr double Largura = 190;  // A4 portrait less the margins
constexpr int LogoPadrao = 289;  // designed width of the logo, in screen points
constexpr int LogoLargo = 713;
// Scales the logo's designed width to the page: 713 points fill the 190 mm and 289 points come to
// about 77 mm, just short of the firm's block, which starts at 80.
constexpr double MmPorPonto = 190.0 / 713.0;
} // namespace

TRelPedidoRetrato2::TRelPedidoRetrato2(QObject *Dono)
    : TRelPedidoBlocos(Dono, QStringLiteral("Pedido - Padrao"), TOrientacaoPapel::Retrato)
{
    setObjectName(QStringLiteral("RelPedidoRetrato2"));
    // Ten millimetres on each side of a 210 mm sheet leave the 190 of Largura.
    QuickRep1.Margens = QMarginsF(10, 10, 10, 10);
    MontaPagina();
}

TRelPedidoRetrato2::~TRelPedidoRetrato2() = default;

void TRelPedidoRetrato2::ImprimirPedido() { Imprime(qobject_cast<QWidget *>(parent()), QString()); }

void TRelPedidoRetrato2::MontaPagina()
{
    // ---- page header: logo, number and date, own firm
    QRBand1 = QuickRep1.CabecalhoPagina(30);
    QRImage1 = QRBand1->Adiciona<TRelImagem>(0, 0, LogoPadrao * MmPorPonto, 28);
    QRImage1->Ampliar = false;
    QRLabelPedido = Rotulo(QRBand1, 140, 0, 50, 4.5, QString(), true, 10, Qt::AlignRight);
    QREmissao = Rotulo(QRBand1, 140, 5, 50, 3.5, QString(), false, 0, Qt::AlignRight);
    TBlocoEmpresa &e = BlocoEmpresa;
    // This assignment replaces the whole block, so the three labels below must be added after it.
    // The block has to be complete before m_rotulosCabecalho copies its pointers.
    e = MontaBlocoEmpresa(QRBand1, 80, 110, 60);
    e.Cnpj = Rotulo(QRBand1, 80, 19.2, 40, 3.5);
    e.Ie = Rotulo(QRBand1, 121, 19.2, 35, 3.5);
    e.Core = Rotulo(QRBand1, 157, 19.2, 33, 3.5);
    QRCodigoFabrica = Rotulo(QRBand1, 80, 22.8, 110, 3.5, QString(), true);
    QRBand1->Adiciona<TRelLinha>(0, 29, Largura, 0);
    m_rotulosCabecalho = {e.Nome, e.RotuloEmail, e.Email, e.Endereco, e.Cidade, e.Telefone,
                          e.Cnpj, e.Ie, e.Core, QRCodigoFabrica};
    QRBand1->AntesImprimir = [this](TRelBanda &) {
        CabecalhoPagina();
        return true;
    };

    // ---- the strip under a full-width logo, every page
    ChildBandHeader = QRBand1->AdicionaFilha(6);
    StripTitulo = Rotulo(ChildBandHeader, 0, 1, 40, 4, QString(), true);
    StripEmissao = Rotulo(ChildBandHeader, 41, 1, 32, 4, QString(), true);
    StripRotuloEmail = Rotulo(ChildBandHeader, 74, 1, 12, 4, QString(), true);
    StripEmail = Rotulo(ChildBandHeader, 86.5, 1, 48, 4, QString(), true);
    StripEmail->Fonte.Sublinhado = true;
    StripTelefone = Rotulo(ChildBandHeader, 135, 1, 55, 4, QString(), true);
    // Takes the header labels as pointers, so it must come after they have been created.
    LigaFaixaLogo(ChildBandHeader, {StripTitulo, StripEmissao, StripRotuloEmail, StripEmail, StripTelefone}, QRLabelPedido,
                  QREmissao, e.Email, e.Telefone);

    // ---- client and represented-firm boxes, once per order
    TRelGrupo *grupo = QuickRep1.AdicionaGrupo([this] { return Pedido().FieldByName(QStringLiteral("CdPedido")).Value(); },
                                               51, 8);
    grupo->RepeteNovaPagina = false;
    QRGroup1 = grupo->Cabecalho.get();
    MontaCaixasPedido(QRGroup1, 112, Largura);
    QRGroup1->AntesImprimir = [this](TRelBanda &) {
        // TotalQuantidade is not cleared here, only in PreencheCabecalho.
        TotalValor = TotalIpi = Moeda();
        DestacaNumeros();
        return true;
    };

    // ---- column titles and items
    ChildBand1 = QRGroup1->AdicionaFilha(11);
    QRSubDetail1 = QuickRep1.Detalhe(3.6);
    // The first list holds the left edges of the ten columns and the second their widths. Each
    // column ends at least 1 mm before the next, as 48 + 56 = 104 before 105, and the last ends at
    // 171 + 19 = 190, the full width. Change both lists together.
    Tabela = MontaTabelaItens(ChildBand1, QRSubDetail1, Largura,
                              {{0, 6, 19, 27, 48, 105, 122, 143, 153, 171}, {5, 11.5, 7, 20, 56, 16, 20, 9, 17, 19}},
                              6.5);
    QRSubDetail1->AntesImprimir = [this](TRelBanda &) {
        DetalheItem();
        return true;
    };

    // ---- colour and size line of the item
    ChildBand2 = QRSubDetail1->AdicionaFilha(3.6);
    QRMemoGrade = ChildBand2->Adiciona<TRelMemo>(27, 0, Largura - 27, 3.4);
    QRMemoGrade->Fonte.Tamanho = 7;
    QRMemoGrade->Fonte.Negrito = true;
    // Relies on DetalheItem having set the band's Visivel for the same item, as the item band's
    // handler runs first. An item with no entry in m_grades gets an empty list, and the handler
    // returns false.
    ChildBand2->AntesImprimir = [this](TRelBanda &b) {
        QRMemoGrade->Linhas.clear();
        if (!b.Visivel || DMParametros->InGradeProdutos != 1)
            return false;
        if (!m_grades)
            m_grades = LinhasGradePedido(DM.CdPedidoAtual);
        QRMemoGrade->Linhas = m_grades->value(Itens().FieldByName(QStringLiteral("CdItem")).AsInteger());
        return !QRMemoGrade->Linhas.isEmpty();
    };

    // ---- totals
    QRBandTotal = grupo->Rodape.get();
    MontaTotais(QRBandTotal, Largura);

    // ---- conditions, transport, delivery and billing
    ChildBandFooter = QRBandTotal->AdicionaFilha(36);
    // The footer hangs from the totals band and the remarks from the footer, which fixes their
    // order on the page.
    MontaRodapePedido(ChildBandFooter, 112, Largura);
    ChildBandFooter->AntesImprimir = [this](TRelBanda &) {
        PreencheRodapePedido();
        return true;
    };

    // ---- remarks
    ChildBandObs = MontaObservacoes(ChildBandFooter, Largura, 10);
}

void TRelPedidoRetrato2::PreencheCabecalho()
{
    TDMParametros &p = *DMParametros;
    const QString codigoFabrica = p.CodigoFabricaFornecedor(InteiroPedido("CdFornecedor"));
    QRCodigoFabrica->Texto = codigoFabrica.isEmpty() ? QString() : QStringLiteral("Código na Fábrica: ") + codigoFabrica;
    QRLabelPedido->Texto = QStringLiteral("Pedido Nrº ") + Numero;
    QREmissao->Texto = QStringLiteral("Emissão: ") + DataPedido("DtFechamento", QStringLiteral("dd/mm/yy"));

    PreencheCaixasPedido();
    CarregaLogo(QRImage1);

    // ---- report start: the strip and what a wide logo hides
    const int larguraLogo = Sigla("ykt") ? LogoLargo : LogoPadrao;
    ChildBandHeader->Visivel = larguraLogo == LogoLargo;
    QRImage1->Ret.setWidth(larguraLogo * MmPorPonto);
    // The standard 289 passes both limits and the wide 713 fails both. A width from 290 to 409
    // would hide the number and date but keep the firm's labels.
    QRLabelPedido->Visivel = QREmissao->Visivel = larguraLogo < 290;
    for (TRelRotulo *r : m_rotulosCabecalho)
        r->Visivel = larguraLogo < 410;

    NrItem = 0;
    TotalQuantidade = TotalValor = TotalIpi = Moeda();
}

// Writes the texts on each page; whether the labels show was already settled in PreencheCabecalho.
void TRelPedidoRetrato2::CabecalhoPagina() { PreencheBlocoEmpresa(BlocoEmpresa, TEmailEmpresa::Remetente); }

void TRelPedidoRetrato2::DetalheItem()
{
    const TItemLido i = LeItem();
    // Set for every item, since the band would otherwise keep the state of the item before. An
    // item without a product has no colour and size line.
    ChildBand2->Visivel = i.TemProduto && DMParametros->InGradeProdutos == 1;
    MostraLinhaTabela(i, i.Descricao());
}
