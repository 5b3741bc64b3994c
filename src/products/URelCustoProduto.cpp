/*
 * Lays out and previews the cost sheet of a product from two queries, one with its inputs and one
 * with the product row. The constructor builds the bands once and gives them lambdas that read the
 * current rows and running totals at print time. Executar then opens both queries, adapts the
 * header to the system parameters and shows the preview. The detail band adds each row to the
 * totals before the section footer prints the sum, so the result depends on that band order.
 */
#include "URelCustoProduto.h"

#include "Formatos.h"
#include "data/DataSet.h"
#include "params/UDamParametros.h"

namespace {
// The layout is drawn in screen pixels at 96 dpi.
constexpr double Mm(double unidades) { return unidades * 25.4 / 96.0; }
const QString Formato = QStringLiteral("#,##0.000");
} // namespace

TRelCustoProduto::TRelCustoProduto(QObject *dono)
    : TRelPadrao(dono), qCusto(new TQuery(this)), qProduto(new TQuery(this))
{
    QuickRep1.Titulo = QStringLiteral("Relatório Custo do Produto");
    QRLabel1->Texto = QuickRep1.Titulo;
    // InTipo is a constant 0, so the section group below sees a single value and prints one block
    // for the product. The inner join leaves out a row whose input has no match in Insumos. The
    // group keys come first in ORDER BY so that equal keys stay together.
    qCusto->SQL = QStringLiteral(
        "SELECT P.CdProduto, 0 AS InTipo, P.NrOrdem, P.CdInsumo AS CodigoItem,"
        " CAST(I.DsInsumo AS VARCHAR(100)) AS DescricaoItem, P.DsProdutoInsumo AS ObservacoesItem, P.QtConsumo,"
        " P.VlCusto, P.QtConsumo * P.VlCusto AS VlTotal"
        " FROM ProdutosInsumos P, Insumos I"
        " WHERE P.CdInsumo = I.CdInsumo AND P.CdProduto = :CdProduto0"
        " ORDER BY CdProduto, InTipo, NrOrdem");
    qProduto->SQL = QStringLiteral("SELECT CdGrade, CdColecao, DsFigura, VlBase, PcCustosFixos FROM Produtos"
                                   " WHERE CdProduto = :CdProduto");
    const double w = LarguraUtil();

    // Product header, reset of both totals.
    TRelGrupo *gProduto = QuickRep1.AdicionaGrupo([this] { return qCusto->FieldByName(QStringLiteral("CdProduto")).Value(); },
                                                  Mm(134), 0);
    CabecalhoProduto = gProduto->Cabecalho.get();
    TRelBanda *b = CabecalhoProduto;
    // Adds a label and its value to the header, with y already in millimetres. The value lambda is
    // stored and runs at print time, so it must not hold constructor locals by reference. r and t
    // hand back the two pieces that Executar later hides or moves.
    auto par = [&](double y, const QString &rotulo, std::function<QVariant()> valor, TRelRotulo **r = nullptr,
                   TRelTexto **t = nullptr) {
        TRelRotulo *l = b->Rotulo(0, y, 25, 4, rotulo);
        auto *v = b->Adiciona<TRelTexto>(26, y, w - 26, 4);
        v->Valor = std::move(valor);
        if (r)
            *r = l;
        if (t)
            *t = v;
    };
    const auto produto = [this] { return qCusto->FieldByName(QStringLiteral("CdProduto")).AsInteger(); };
    par(Mm(10), QStringLiteral("Código:"), [produto] { return produto(); });
    par(Mm(34), QStringLiteral("Produto:"),
        [produto] { return DMParametros ? DMParametros->CodigoFornecedorProduto(produto()) : QString(); });
    par(Mm(58), QStringLiteral("Descrição:"),
        [produto] { return DMParametros ? DMParametros->DescricaoProduto(produto()) : QString(); });
    par(Mm(82), QStringLiteral("Grade:"),
        [this] {
            const TField &f = qProduto->FieldByName(QStringLiteral("CdGrade"));
            return f.IsNull() || !DMParametros ? QString() : DMParametros->DescricaoGrade(f.AsInteger());
        },
        &m_rotGrade, &m_grade);
    par(Mm(106), QStringLiteral("Coleção:"),
        [this] {
            const TField &f = qProduto->FieldByName(QStringLiteral("CdColecao"));
            return f.IsNull() || !DMParametros ? QString() : DMParametros->DescricaoColecao(f.AsInteger());
        },
        &m_rotColecao, &m_colecao);
    // The totals restart only when a product header begins. When the header is merely repeated
    // they must keep running, or the sub-total would lose the rows already printed.
    b->AntesImprimir = [this](TRelBanda &) {
        if (!QuickRep1.RepetindoCabecalho())
            m_totalSecao = m_totalProduto = 0;
        return true;
    };

    // Section: the inputs.
    TRelGrupo *gSecao = QuickRep1.AdicionaGrupo([this] { return qCusto->FieldByName(QStringLiteral("InTipo")).Value(); },
                                                6, 6);
    TRelBanda *s = gSecao->Cabecalho.get();
    s->Rotulo(0, 0.5, 30, 4, QStringLiteral("INSUMOS"))->Fonte.Negrito = true;
    TRelBanda *colunas = s->AdicionaFilha(5);
    colunas->Rotulo(0, 0.5, 15, 4, QStringLiteral("Ordem"));
    colunas->Rotulo(16, 0.5, 90, 4, QStringLiteral("Descrição do Item"));
    colunas->Rotulo(w - 84, 0.5, 26, 4, QStringLiteral("Preço"), Qt::AlignRight);
    colunas->Rotulo(w - 56, 0.5, 26, 4, QStringLiteral("Consumo"), Qt::AlignRight);
    colunas->Rotulo(w - 28, 0.5, 28, 4, QStringLiteral("Total"), Qt::AlignRight);

    TRelBanda *d = QuickRep1.Detalhe(Mm(17));
    auto campo = [&](double x, double larg, const QString &nome, bool numero) {
        auto *t = d->Adiciona<TRelTexto>(x, 0, larg, Mm(10));
        t->Campo(*qCusto, nome);
        if (numero) {
            t->Mascara = Formato;
            t->Alinhamento = Qt::AlignRight;
        }
    };
    campo(0, 15, QStringLiteral("NrOrdem"), false);
    campo(16, w - 102, QStringLiteral("DescricaoItem"), false);
    campo(w - 84, 26, QStringLiteral("VlCusto"), true);
    campo(w - 56, 26, QStringLiteral("QtConsumo"), true);
    campo(w - 28, 28, QStringLiteral("VlTotal"), true);
    auto *obsRot = d->Adiciona<TRelRotulo>(16, Mm(13), 12, Mm(10));
    obsRot->Texto = QStringLiteral("Obs.:");
    auto *obs = d->Adiciona<TRelTexto>(29, Mm(13), w - 29, Mm(10));
    obs->Campo(*qCusto, QStringLiteral("ObservacoesItem"));
    auto *separador = d->Adiciona<TRelLinha>(0, Mm(10), w, 0);
    separador->Estilo = Qt::DotLine;
    d->AntesImprimir = [this, obsRot, obs, separador](TRelBanda &banda) {
        const bool comObs = !qCusto->FieldByName(QStringLiteral("ObservacoesItem")).AsString().trimmed().isEmpty();
        // With a note the row is 34 units high (about 9 mm) and the dotted line drops to 26, below
        // the note that fills 13 to 23. Without one the row is 17 units (about 4.5 mm) and the
        // line stays at 10. A note of blanks alone counts as none.
        banda.Altura = Mm(comObs ? 34 : 17);
        obsRot->Visivel = obs->Visivel = comObs;
        separador->Ret.moveTop(Mm(comObs ? 26 : 10));
        const double total = qCusto->FieldByName(QStringLiteral("VlTotal")).AsFloat();
        m_totalSecao += total;
        m_totalProduto += total;
        return true;
    };

    TRelBanda *r = gSecao->Rodape.get();
    r->Rotulo(w - 84, 0.5, 54, 4, QStringLiteral("Sub-Total:"), Qt::AlignRight);
    auto *sub = r->Adiciona<TRelTexto>(w - 28, 0.5, 28, 4);
    sub->Valor = [this] { return FormataNumero(Formato, m_totalSecao); };
    sub->Alinhamento = Qt::AlignRight;
    // The reset waits until the footer is printed, because the sub-total lambda reads m_totalSecao
    // during the print.
    r->DepoisImprimir = [this](TRelBanda &) { m_totalSecao = m_totalProduto = 0; };
}

void TRelCustoProduto::Executar(int CdProduto)
{
    QRMemo1->Linhas = {QStringLiteral("Produto: ") +
                       (DMParametros ? DMParametros->CodigoFornecedorProduto(CdProduto) + QStringLiteral(" - ") +
                                           DMParametros->DescricaoProduto(CdProduto)
                                     : QString())};
    qCusto->Close();
    qCusto->SetParam(QStringLiteral("CdProduto0"), CdProduto);
    qCusto->Open();
    qProduto->Close();
    qProduto->SetParam(QStringLiteral("CdProduto"), CdProduto);
    // Must be open before Visualiza, since the header's grid and collection lambdas read this row
    // while printing; it is closed after the preview returns.
    qProduto->Open();
    // Without DMParametros both optional header lines are hidden.
    const bool grade = DMParametros && DMParametros->InGradeProdutos == 1;
    const bool colecao = DMParametros && DMParametros->InUtilizaColecao;
    m_rotGrade->Visivel = m_grade->Visivel = grade;
    m_rotColecao->Visivel = m_colecao->Visivel = colecao;
    // The collection line moves up into the grid's place when that is hidden.
    m_rotColecao->Ret.moveTop(Mm(grade ? 106 : 82));
    m_colecao->Ret.moveTop(Mm(grade ? 106 : 82));
    // Each hidden line takes 24 units: 134 with both shown, 110 with one, 86 with neither. The
    // lines themselves are 24 apart, so the gap under the last one stays the same.
    CabecalhoProduto->Altura = Mm(AlturaCabecalhoProduto(grade, colecao));
    DataSet = qCusto;
    Visualiza(true);
    qProduto->Close();
}
