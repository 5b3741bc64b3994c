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
constexpr double MmPorPonto = 190.0 / 713.0;

Moeda M(TDataSet &ds, const char *campo) { return ds.FieldByName(QLatin1String(campo)).AsMoeda(); }
} // namespace

TRelPedidoRetrato2::TRelPedidoRetrato2(QObject *Dono)
    : TRelPedidoBlocos(Dono, QStringLiteral("Pedido - Padrao"), TOrientacaoPapel::Retrato)
{
    setObjectName(QStringLiteral("RelPedidoRetrato2"));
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
    QREmpresa = Rotulo(QRBand1, 80, 0, 60, 4.5, QString(), true, 10);
    QRLabelEmail = Rotulo(QRBand1, 80, 4.8, 11, 3.5, QStringLiteral("E-mail:"));
    QREmail = Rotulo(QRBand1, 91.5, 4.8, 98, 3.5);
    QREmail->Fonte.Sublinhado = true;
    QREmail->Cor = Qt::blue;
    QREndereco = Rotulo(QRBand1, 80, 8.4, 110, 3.5);
    QRCidade = Rotulo(QRBand1, 80, 12, 110, 3.5);
    QRTelefone = Rotulo(QRBand1, 80, 15.6, 110, 3.5);
    QRCnpj = Rotulo(QRBand1, 80, 19.2, 40, 3.5);
    QRIe = Rotulo(QRBand1, 121, 19.2, 35, 3.5);
    QRCore = Rotulo(QRBand1, 157, 19.2, 33, 3.5);
    QRCodigoFabrica = Rotulo(QRBand1, 80, 22.8, 110, 3.5, QString(), true);
    QRBand1->Adiciona<TRelLinha>(0, 29, Largura, 0);
    m_rotulosCabecalho = {QREmpresa, QRLabelEmail, QREmail, QREndereco, QRCidade, QRTelefone,
                          QRCnpj, QRIe, QRCore, QRCodigoFabrica};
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
    LigaFaixaLogo(ChildBandHeader, {StripTitulo, StripEmissao, StripRotuloEmail, StripEmail, StripTelefone}, QRLabelPedido,
                  QREmissao, QREmail, QRTelefone);

    // ---- client and represented-firm boxes, once per order
    TRelGrupo *grupo = QuickRep1.AdicionaGrupo([this] { return Pedido().FieldByName(QStringLiteral("CdPedido")).Value(); },
                                               51, 8);
    grupo->RepeteNovaPagina = false;
    QRGroup1 = grupo->Cabecalho.get();
    MontaCaixasPedido(QRGroup1, 112, Largura);
    QRGroup1->AntesImprimir = [this](TRelBanda &) {
        TotalValor = TotalIpi = Moeda();
        DestacaNumeros();
        return true;
    };

    // ---- column titles and items
    ChildBand1 = QRGroup1->AdicionaFilha(11);
    QRSubDetail1 = QuickRep1.Detalhe(3.6);
    MontaTabelaItens(*this, Largura,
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
    m_emailCabecalho = EnderecoRemetente();

    PreencheCaixasPedido();
    CarregaLogo(QRImage1);

    // ---- report start: the strip and what a wide logo hides
    const int larguraLogo = Sigla("ykt") ? LogoLargo : LogoPadrao;
    ChildBandHeader->Visivel = larguraLogo == LogoLargo;
    QRImage1->Ret.setWidth(larguraLogo * MmPorPonto);
    QRLabelPedido->Visivel = QREmissao->Visivel = larguraLogo < 290;
    for (TRelRotulo *r : m_rotulosCabecalho)
        r->Visivel = larguraLogo < 410;

    NrItem = 0;
    TotalQuantidade = TotalValor = TotalIpi = Moeda();
}

void TRelPedidoRetrato2::CabecalhoPagina()
{
    for (TRelRotulo *r : {QREmpresa, QREmail, QREndereco, QRCidade, QRTelefone, QRCnpj, QRIe, QRCore})
        r->Texto.clear();
    if (!m_empresa.Encontrada)
        return;
    QREmpresa->Texto = m_empresa.Nome;
    if (m_empresa.DaFilial) {
        QREmail->Texto = m_empresa.Email;
        // Only the head office's branch row prints its address.
        if (CdFilial.trimmed() != QLatin1String("1"))
            return;
    } else {
        QREmail->Texto = m_emailCabecalho;
    }
    QREndereco->Texto = m_empresa.LinhaEndereco();
    QRCidade->Texto = m_empresa.LinhaCidade();
    QRTelefone->Texto = m_empresa.LinhaTelefone();
    if (!m_empresa.DaFilial && !Sigla("halvemo")) {
        QRCnpj->Texto = QStringLiteral("CNPJ: ") + FormataMascara(QStringLiteral("##.###.###/####-##"), m_empresa.Cnpj);
        QRIe->Texto = QStringLiteral("Insc.Est.: ") + m_empresa.Ie;
        QRCore->Texto = QStringLiteral("CORE: ") + m_empresa.Core;
    }
}

void TRelPedidoRetrato2::DetalheItem()
{
    TDataSet &it = Itens();
    ++NrItem;
    QRItem->Texto = QString::number(NrItem);
    ChildBand2->Visivel = false;
    for (TRelRotulo *r : {QRQuantidade, QRTotalItem, QRIpi, QRDescontos, QRUnitario, QRLiquido})
        r->Texto.clear();
    const Moeda qt = M(it, "QtProduto");
    QRQuantidade->Texto = FormataQuantidade(qt);
    QRUnidade->Texto = it.FieldByName(QStringLiteral("DsUnidadeMedida")).AsString();
    QRReferencia->Texto = it.FieldByName(QStringLiteral("NrProdutoFornecedor")).AsString();

    const TField &produto = it.FieldByName(QStringLiteral("CdProduto"));
    QString descricao = it.FieldByName(QStringLiteral("DsProduto")).AsString();
    if (!produto.IsNull()) {
        const QString cor = it.FieldByName(QStringLiteral("DsCorVariacao")).AsString();
        if (!cor.isEmpty())
            descricao += QStringLiteral(" (") + cor + QLatin1Char(')');
        ChildBand2->Visivel = DMParametros->InGradeProdutos == 1;
    }
    QRDescricao->Linhas = QStringList{descricao};

    const int bonificacao = it.FieldByName(QStringLiteral("InBonificacao")).AsInteger();
    if (bonificacao == 1 || bonificacao == 2) {
        QRUnitario->Texto = QRLiquido->Texto = QRTotalItem->Texto = MarcaBonificacao(bonificacao);
        return;
    }
    TotalQuantidade += qt;
    TotalValor += M(it, "VlTotal");
    QRUnitario->Texto = FormataValor(M(it, "VlProduto"));
    QRDescontos->Texto = CadeiaDescontos({M(it, "PcDesconto"), M(it, "PcDesconto2"), M(it, "PcDesconto3"),
                                                      M(it, "PcDesconto4"), M(it, "PcDesconto5")});
    QRLiquido->Texto = FormataValor(M(it, "VlProdutoLiquido"));
    QRTotalItem->Texto = FormataValor(M(it, "VlTotal"));
    const Moeda ipi = M(it, "PcIpi");
    TotalIpi += ipi * (qt * M(it, "VlProdutoLiquido") / Moeda(100));
    if (ipi > Moeda())
        QRIpi->Texto = FormataNumero(QStringLiteral("#,##0.00"), ipi);
    else if (!produto.IsNull())
        QRIpi->Texto = ProdutoImpresso(produto.AsInteger()).DsIpi;
}
