/*
 * Prints the product register as a grouped report and runs the dialog that collects its filter.
 * TSelProdutos gathers a firm, a group and a product, and btnOKClick hands them to
 * ExecutaRelatorio, which builds the report object for the chosen layout and calls Imprimir.
 * Imprimir turns the filter into a query on qProdutos, and the band callbacks set up in the
 * constructor read that query's current row while the pages are prepared. The query therefore has
 * to stay open, and the callbacks must find the same column names in both layouts. In the dialog,
 * CdProduto and the typed product code are kept in step by SaiProduto and the textEdited handler.
 */
#include "URelCadastroProdutos.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "registries/UCamposFiltro.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "products/UBrwProdutos.h"
#include "products/UGrupoProdutos.h"
#include "registries/UBrwFornecedores.h"
#include "registry/UCadastro.h"
#include "report/UPreview.h"
#include "report/URelPadrao.h"
#include "widgets/UDateEdt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the whole page once, for either layout; no data is read here. The labels created empty
// are filled later by the AntesImprimir callbacks, which hold copies of the label pointers and of
// the small helper lambdas, so they keep working after the constructor has returned.
TRelCadastroProdutos::TRelCadastroProdutos(bool retrato, QObject *dono)
    : QObject(dono), m_retrato(retrato),
      m_aberto(retrato ? QStringLiteral("TRelCadastroProdutosRetrato") : QStringLiteral("TRelCadastroProdutos"))
{
    setObjectName(retrato ? QStringLiteral("RelCadastroProdutosRetrato") : QStringLiteral("RelCadastroProdutos"));
    QuickRep1.Titulo = QStringLiteral("Relatório Cadastral de Produtos");
    QuickRep1.Papel = TTamanhoPapel::A4;
    QuickRep1.Orientacao = retrato ? TOrientacaoPapel::Retrato : TOrientacaoPapel::Paisagem;
    QuickRep1.Margens = QMarginsF(10, 10, 10, 10);
    QuickRep1.TamanhoFonte = 8;
    // Paper, orientation and margins have to be set before this, since the positions below are
    // computed from the usable width they leave.
    const double largura = QuickRep1.LarguraUtil();

    TRelBanda *cab = QuickRep1.CabecalhoPagina(22);
    QRImage1 = cab->Adiciona<TRelImagem>(0, 0, 35, 18);
    auto *titulo = cab->Rotulo(40, 1, largura - 40 - 45, 5, QuickRep1.Titulo);
    titulo->Fonte.Negrito = true;
    titulo->Fonte.Tamanho = 10;
    // The 40 on the left is kept for the logo and the 45 on the right for the page number and the
    // time, so the filter lines get what remains between them.
    QRMemo1 = cab->Adiciona<TRelMemo>(40, 7, largura - 40 - 45, 4);
    QRMemo1->Fonte.Negrito = true;
    auto *pagina = cab->Adiciona<TRelNumeroPagina>(largura - 45, 1, 45, 4);
    pagina->Formato = QStringLiteral("Pág.: %1/%2");
    pagina->Alinhamento = Qt::AlignRight;
    qrDateTime = cab->Adiciona<TRelDataHora>(largura - 45, 5, 45, 4);
    qrDateTime->Alinhamento = Qt::AlignRight;
    cab->Adiciona<TRelLinha>(0, 20, largura, 0);

    // Columns: code, auxiliary code, description, price, unit, then the
    // layout's own (tax classification and grid, or packing).
    const double xCod = 0, wCod = 28, xAux = 29, wAux = 28, xDesc = 58;
    // Width reserved at the right edge for the layout's own columns. The unit and price columns
    // are placed leftwards from it and the description takes the rest. With a usable width of 190
    // in portrait, xUm is 190 - 22 - 12 = 156, xPreco is 130 and wDesc is 130 - 58 - 1 = 71.
    const double wExtra = retrato ? 22 : 90;
    const double xUm = largura - wExtra - 12, xPreco = xUm - 26, wDesc = xPreco - xDesc - 1;
    // A child of the page header, so the column titles accompany that header instead of being
    // printed once at the start.
    TRelBanda *colunas = cab->AdicionaFilha(6);
    auto titulo_ = [colunas](double x, double w, const char *t, int a = Qt::AlignLeft) {
        colunas->Rotulo(x, 1, w, 4, QString::fromUtf8(t), a)->Fonte.Negrito = true;
    };
    titulo_(xCod, wCod, "Código");
    titulo_(xAux, wAux, "Auxiliar");
    titulo_(xDesc, wDesc, "Descrição do Produto");
    titulo_(xPreco, 25, "Preço R$", Qt::AlignRight);
    titulo_(xUm + 1, 11, "U.M.");
    const double xExtra = largura - wExtra;
    if (retrato) {
        titulo_(xExtra, wExtra, "Embalagem", Qt::AlignRight);
    } else {
        // The two landscape columns share wExtra: 45 for the classification, a gap of 1, and 90 -
        // 46 = 44 for the grid.
        titulo_(xExtra, 45, "Class.Fiscal");
        titulo_(xExtra + 46, wExtra - 46, "Grade");
    }

    // Trimmed text of a column in the current row of qProdutos. It captures just the report
    // pointer, so the callbacks below can copy it and still read whichever row is being printed.
    auto campo = [this](const char *n) { return qProdutos.FieldByName(QLatin1String(n)).AsString().trimmed(); };
    // Outer group, keyed by the firm's code and not its name. It is added before the product
    // group, which nests inside it.
    TRelGrupo *g1 = QuickRep1.AdicionaGrupo([this] { return qProdutos.FieldByName(QStringLiteral("CdFornecedor")).Value(); },
                                            6, 1.5);
    g1->Cabecalho->Cor = QColor(0xE0, 0xE0, 0xE0);
    auto *firma = g1->Cabecalho->Rotulo(1, 1, largura - 2, 4, QString());
    firma->Fonte.Negrito = true;
    // The heading text is set at print time because the firm is known only once a row is current.
    // It reads as the label, the name and then the code in brackets, such as "Representada: ACME
    // [12]".
    g1->Cabecalho->AntesImprimir = [=](TRelBanda &) {
        firma->Texto = RotuloFornecedor + QStringLiteral(": ") + campo("DsFornecedor") + QStringLiteral(" [") +
                       campo("CdFornecedor") + QLatin1Char(']');
        return true;
    };
    g1->Rodape->Adiciona<TRelLinha>(0, 0.7, largura, 0);
    // Inner group, keyed by the product group's code. Its footer has no height, so just the firm's
    // footer draws a closing line.
    TRelGrupo *g2 = QuickRep1.AdicionaGrupo(
        [this] { return qProdutos.FieldByName(QStringLiteral("CdGrupoProduto")).Value(); }, 6, 0);
    g2->Cabecalho->Cor = QColor(0xF0, 0xF0, 0xF0);
    auto *grupo = g2->Cabecalho->Rotulo(3, 1, largura - 4, 4, QString());
    grupo->Fonte.Negrito = true;
    g2->Cabecalho->AntesImprimir = [=](TRelBanda &) {
        grupo->Texto = QStringLiteral("Grupo/Linha: ") + campo("DsGrupoProduto");
        return true;
    };

    TRelBanda *det = QuickRep1.Detalhe(4.2);
    // Places an empty label on the detail band. Starting at 0.3 with height 3.8 it ends at 4.1,
    // within the band's 4.2, so rows do not run into each other.
    auto col = [det](double x, double w, int a = Qt::AlignLeft) { return det->Rotulo(x, 0.3, w, 3.8, QString(), a); };
    TRelRotulo *codigo = col(xCod, wCod), *aux = col(xAux, wAux), *desc = col(xDesc, wDesc),
               *preco = col(xPreco, 25, Qt::AlignRight), *um = col(xUm + 1, 11);
    codigo->Fonte.Negrito = true;
    TRelRotulo *extra1 = retrato ? col(xExtra, wExtra, Qt::AlignRight) : col(xExtra, 45);
    // Null in portrait, which has a single extra column. The callback below touches it in the
    // landscape branch alone, and any new use needs the same condition.
    TRelRotulo *extra2 = retrato ? nullptr : col(xExtra + 46, wExtra - 46);
    // Runs for each product row and refills the same labels, so every label must be assigned on
    // every path; one left out would repeat the text of the row before.
    det->AntesImprimir = [=, this](TRelBanda &) {
        codigo->Texto = campo("NrProdutoFornecedor");
        aux->Texto = campo("NrProdutoFornecedor2");
        desc->Texto = campo("DsProduto");
        preco->Texto = FormataNumero(QStringLiteral("#,##0.00"), qProdutos.FieldByName(QStringLiteral("VlProduto")).AsMoeda());
        um->Texto = campo("DsSigla");
        if (m_retrato) {
            // The packing quantity is shown only for a product that has a unit of measure, as the
            // number would mean little without one. The format comes from the parameters, or a
            // fixed two-decimal one when they are not loaded.
            const bool temUnidade = !qProdutos.FieldByName(QStringLiteral("CdUnidadeMedida")).IsNull();
            extra1->Texto = temUnidade ? FormataNumero(DMParametros ? DMParametros->FormatoQuantidade
                                                                    : QStringLiteral("#,##0.00"),
                                                       qProdutos.FieldByName(QStringLiteral("QtEmbalagem")).AsMoeda())
                                       : QString();
        } else {
            // Code and number are joined as in "7=1234". The test on the code keeps a lone "="
            // from being printed for a product without a classification.
            const QString classe = campo("CdClassificacaoFiscal");
            extra1->Texto = classe.isEmpty() ? QString() : classe + QLatin1Char('=') + campo("NrClassificacaoFiscal");
            extra2->Texto = campo("DsGrade");
        }
        return true;
    };
    // The barcodes, under the product, when it has any.
    TRelBanda *barras = det->AdicionaFilha(4);
    auto *rotuloBarras = barras->Rotulo(xAux, 0.2, 28, 3.6, QStringLiteral("Códigos de Barra:"));
    rotuloBarras->Fonte.Italico = true;
    auto *textoBarras = barras->Rotulo(xDesc, 0.2, largura - xDesc, 3.6, QString());
    // Returning false leaves the band out, so a product without barcodes takes no extra line.
    // Landscape selects an empty CodigoBarras, which keeps this band off that layout without a
    // separate test.
    barras->AntesImprimir = [=](TRelBanda &) {
        textoBarras->Texto = campo("CodigoBarras");
        return !textoBarras->Texto.isEmpty();
    };
}

// qProdutos is public and can be opened without Imprimir, whose own guard closes it on return;
// this covers the other case.
TRelCadastroProdutos::~TRelCadastroProdutos() { qProdutos.Close(); }

// Prints the products that match all the filters given. A code of zero or less, or a blank product
// code, means no restriction. The steps run in order: heading, WHERE clause with its parameters,
// query, empty check, logo and font, then preview. With no matching product it shows a message and
// opens no preview.
void TRelCadastroProdutos::Imprimir(const QStringList &Cabecalho, const QString &NrProdutoFornecedor, int CdFornecedor,
                                    int CdGrupoProduto, int CdProduto)
{
    QRMemo1->Linhas = Cabecalho;
    // A caller that passes no heading still gets the product code on the page. The dialog does not
    // need this, since its own heading already has a product line when a code is typed.
    if (Cabecalho.isEmpty() && !NrProdutoFornecedor.trimmed().isEmpty())
        QRMemo1->Linhas = {QStringLiteral("Produto: ") + NrProdutoFornecedor.trimmed()};
    qrDateTime->Momento = AgoraSemSegundos();
    qrDateTime->Mascara = QStringLiteral("dd/mm/yyyy hh:mm");
    // A condition that holds for every product, there so that each filter below can start with AND
    // whether or not another came before it.
    QString onde = QStringLiteral(" WHERE P.CdProduto IS NOT NULL");
    TParametros p;
    if (CdFornecedor > 0) {
        onde += QStringLiteral(" AND P.CdFornecedor = :CdFornecedor");
        p.Adiciona(QStringLiteral("CdFornecedor"), CdFornecedor);
    }
    if (CdGrupoProduto > 0) {
        onde += QStringLiteral(" AND P.CdGrupoProduto = :CdGrupoProduto");
        p.Adiciona(QStringLiteral("CdGrupoProduto"), CdGrupoProduto);
    }
    // Matches the text anywhere in the code: "12" becomes "%12%" and finds "A120" as well as "12".
    // The typed text goes through EscapaCuringas before the outer percent signs are added, so
    // those two stay wildcards.
    if (!NrProdutoFornecedor.trimmed().isEmpty()) {
        onde += QStringLiteral(" AND P.NrProdutoFornecedor LIKE :Codigo");
        p.Adiciona(QStringLiteral("Codigo"),
                   QLatin1Char('%') + EscapaCuringas(NrProdutoFornecedor.trimmed()) + QLatin1Char('%'));
    }
    // Adds to the code match above and does not replace it, so a product must satisfy both.
    // Portrait takes no product key and lists by the code fragment.
    if (!m_retrato && CdProduto > 0) {
        onde += QStringLiteral(" AND P.CdProduto = :CdProduto");
        p.Adiciona(QStringLiteral("CdProduto"), CdProduto);
    }
    qProdutos.Close();
    // One row per product. The joins are LEFT so that a product with no group, unit,
    // classification or grid is still listed, and the subquery takes one auxiliary code, from the
    // lowest firm code with item 1, because it must yield a single value. Landscape selects
    // constants under the portrait column names, since the barcode callback reads CodigoBarras in
    // both layouts. Portrait also sorts by collection before the product code.
    qProdutos.SQL =
        QStringLiteral(
            "SELECT P.CdProduto, P.NrProdutoFornecedor,"
            " (SELECT PF.NrProdutoFornecedor FROM ProdutosFornecedores PF WHERE PF.CdProduto = P.CdProduto"
            " AND PF.Item = 1 ORDER BY PF.CdFornecedor LIMIT 1) AS NrProdutoFornecedor2,"
            " P.DsProduto, P.VlProduto, P.CdFornecedor, F.DsFantasia AS DsFornecedor, P.CdGrupoProduto,"
            " G.DsGrupoProduto, P.CdUnidadeMedida, U.DsSigla, P.CdClassificacaoFiscal, CF.NrClassificacaoFiscal,"
            " P.CdGrade, GR.DsGrade, P.QtEmbalagem, %1"
            " FROM Produtos P LEFT JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor"
            " LEFT JOIN GruposProduto G ON G.CdGrupoProduto = P.CdGrupoProduto"
            " LEFT JOIN Unidmed U ON U.CdUnidadeMedida = P.CdUnidadeMedida"
            " LEFT JOIN ClassificacaoFiscal CF ON CF.CdClassificacaoFiscal = P.CdClassificacaoFiscal"
            " LEFT JOIN Grades GR ON GR.CdGrade = P.CdGrade")
            .arg(m_retrato ? QStringLiteral("P.CdColecao, P.DsCor, FNRetornaCodigoBarras(P.CdProduto) AS CodigoBarras")
                           : QStringLiteral("0 AS CdColecao, '' AS DsCor, '' AS CodigoBarras")) +
        onde +
        (m_retrato ? QStringLiteral(" ORDER BY DsFornecedor, G.DsGrupoProduto, P.CdColecao, P.NrProdutoFornecedor, P.CdProduto")
                   : QStringLiteral(" ORDER BY DsFornecedor, G.DsGrupoProduto, P.NrProdutoFornecedor, P.CdProduto"));
    // The object can print more than once with different filters, so parameters of an earlier run
    // are dropped before the new ones are set.
    qProdutos.ClearParams();
    for (const auto &[nome, valor] : p.Itens())
        qProdutos.SetParam(nome, valor);
    qProdutos.Open();
    // Closes the query on every way out of Imprimir: the empty return, the normal end and an
    // exception. It is declared after Open and lives to the end of the function, so the rows stay
    // readable throughout the preview.
    struct TFecha {
        TQuery &q;
        ~TFecha() { q.Close(); }
    } fecha{qProdutos};
    if (qProdutos.IsEmpty()) {
        MostraMensagem(MsgSemResultadoRelatorio, TTipoMensagem::Informacao);
        return;
    }
    // Without loaded parameters the report still prints, with no logo loaded and the font set up
    // in the constructor.
    if (DMParametros) {
        CarregaImagem(QRImage1->Imagem, DMParametros->DsLogotipoRelatorio);
        FonteRelatorio(QuickRep1, DMParametros->DsFontePadrao);
    }
    // Ties the bands to qProdutos as their source of rows. This has to come before Prepara, which
    // lays out the pages from them.
    QuickRep1.Linhas = LinhasDe(qProdutos);
    TPreview::MostraEAguarda(QuickRep1.Prepara());
}

// ---------------------------------------------------------------------------

std::function<void(bool, const QStringList &, const QString &, int, int, int)> TSelProdutos::ExecutaRelatorio =
    [](bool retrato, const QStringList &cabecalho, const QString &codigo, int fornecedor, int grupo, int produto) {
        // The report lives on the stack for the length of the call, so its query and bands are
        // gone once Imprimir returns. The portrait call leaves out the product key, which that
        // layout does not filter by.
        if (retrato) {
            TRelCadastroProdutosRetrato r;
            r.Imprimir(cabecalho, codigo, fornecedor, grupo);
        } else {
            TRelCadastroProdutos r;
            r.Imprimir(cabecalho, codigo, fornecedor, grupo, produto);
        }
    };

// Builds the filter window and describes its three code fields to Campos. Values that depend on
// the moment of opening, such as dates, initial layout and the firm's label, are left to
// showEvent.
TSelProdutos::TSelProdutos(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("SelProdutos"));
    setWindowTitle(QStringLiteral("Filtro de Produtos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    const QString todos = QStringLiteral("[Todos]");
    Fornecedor = CriaCampoCodigo(this, QStringLiteral("Representada"), QStringLiteral("EditCdFornecedor"),
                                 QStringLiteral("sbFornecedores"), QStringLiteral("Consulta Fornecedores"),
                                 QStringLiteral("EditDsFornecedor"), todos);
    Grupo = CriaCampoCodigo(this, QStringLiteral("Grupo/Linha"), QStringLiteral("EditCdGrupo"), QStringLiteral("sbGrupos"),
                            QStringLiteral("Consulta Grupos/Linhas"), QStringLiteral("EditDsGrupo"), todos);
    Produto = CriaCampoCodigo(this, QStringLiteral("Produto"), QStringLiteral("EditCdProduto"), QStringLiteral("sbProdutos"),
                              QStringLiteral("Consulta Produtos"), QStringLiteral("EditDsProduto"), todos);
    for (TCampoCodigo *c : {&Fornecedor, &Grupo, &Produto})
        c->Codigo->setToolTip(QStringLiteral("Pressione F2 para consultar !"));
    DateEdt1 = new TDateEdt(this);
    DateEdt2 = new TDateEdt(this);
    auto *cliente = new QLineEdit(this);
    auto *cfop = new QLineEdit(this);
    auto *gLayout = new QGroupBox(this);
    gLayout->setObjectName(QStringLiteral("RadioGroup1"));
    rbPaisagem = new QRadioButton(QStringLiteral("Paisagem"), gLayout);
    rbRetrato = new QRadioButton(QStringLiteral("Retrato"), gLayout);
    auto *lLayout = new QHBoxLayout(gLayout);
    lLayout->addWidget(rbPaisagem);
    lLayout->addWidget(rbRetrato);
    btnOK = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *b : {btnOK, btnFechar}) {
        // Qt lets an auto-default button of a dialog answer Enter. Turned off, Enter in a code
        // field does not start the print or close the window.
        b->setAutoDefault(false);
        // The icon is looked up by the caption without its shortcut mark, so "&Imprimir" is
        // searched as "Imprimir".
        b->setIcon(GlifoBotao(b->text().remove(QLatin1Char('&')), this));
    }
    auto *g = new QGridLayout;
    int l = 0;
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(DateEdt1);
    periodo->addWidget(new QLabel(QStringLiteral("até"), this));
    periodo->addWidget(DateEdt2);
    periodo->addStretch();
    auto *rotuloPeriodo = new QLabel(QStringLiteral("Período"), this);
    g->addWidget(rotuloPeriodo, l, 0);
    g->addLayout(periodo, l++, 1);
    for (TCampoCodigo *c : {&Fornecedor, &Grupo, &Produto}) {
        g->addWidget(c->Rotulo, l, 0);
        g->addLayout(c->Linha, l++, 1);
    }
    auto *rotuloCliente = new QLabel(QStringLiteral("Cliente"), this);
    g->addWidget(rotuloCliente, l, 0);
    g->addWidget(cliente, l++, 1);
    auto *rotuloCfop = new QLabel(QStringLiteral("CFOP"), this);
    g->addWidget(rotuloCfop, l, 0);
    g->addWidget(cfop, l++, 1);
    g->addWidget(gLayout, l++, 0, 1, 2);
    // Shown as the other product filters show them; this report reads none.
    for (QWidget *w : std::initializer_list<QWidget *>{rotuloPeriodo, DateEdt1, DateEdt2, rotuloCliente, cliente,
                                                       rotuloCfop, cfop})
        w->setEnabled(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnFechar);
    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botoes);
    setMinimumWidth(560);

    // Each entry added below gives a field its label, the text for an empty code, a lookup from
    // code to name and a browse window. The browse function returns the chosen key, or an empty
    // QVariant when the user cancels.
    Campos = new TCamposFiltro(this, btnFechar);
    Campos->Adiciona({&Fornecedor, QStringLiteral("Representada"), todos,
                      [](int c) { return DMParametros ? DMParametros->NomeFornecedor(c) : QString(); },
                      [this]() -> QVariant {
                          TBrwFornecedores b(this);
                          return b.Executa(0, false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
                      }});
    Campos->Adiciona({&Grupo, QStringLiteral("Grupo de Produtos"), todos,
                      [](int c) { return DMParametros ? DMParametros->DescricaoGrupoProduto(c) : QString(); },
                      [this]() -> QVariant {
                          TBrwGrupoProdutos b(this);
                          return b.Executa(false, false, 0) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
                      }});
    // The product differs from the other two: what is typed is the firm's own code, not the key.
    // It therefore has no name lookup and brings SaiProduto as its check on leaving the field.
    Campos->Adiciona({&Produto, QStringLiteral("Produto"), todos, {},
                      [this]() -> QVariant {
                          TBrwProdutos b(this);
                          // Limits the browser to the firm already chosen in the dialog.
                          b.CdFornecedorFiltro = TCamposFiltro::Codigo(Fornecedor);
                          if (b.Executa(false, false) != TBrwPadrao::mrOk)
                              return QVariant();
                          // The key is a list with the product key first and its code second.
                          // CdProduto is stored before SaiProduto runs, so that call takes the
                          // picked product as it is and does not search by code, which could find
                          // another one.
                          const QVariantList k = b.ChaveSelecionada.toList();
                          if (k.value(0).toInt() > 0) {
                              CdProduto = k.value(0).toInt();
                              Produto.Codigo->setText(k.value(1).toString());
                          }
                          Produto.Codigo->setFocus();
                          SaiProduto();
                          // Empty even after a choice, because the field and CdProduto were
                          // already filled above.
                          return QVariant();
                      },
                      [this] { return SaiProduto(); }});
    Campos->InstalaTeclas();
    // Typing a code forgets the product picked before.
    connect(Produto.Codigo, &QLineEdit::textEdited, this, [this] { CdProduto = 0; });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Relatorio must be set before the window opens, as showEvent picks the title from it. Returns the
// result of the modal window.
int TSelProdutos::Executar(int relatorio)
{
    Relatorio = relatorio;
    return AbreModal(*this);
}

// Sets the starting values each time the program opens the window.
void TSelProdutos::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous event comes from the window system, for instance on restoring a minimised
    // window. Stopping here keeps the layout and dates as the user left them.
    if (e->spontaneous())
        return;
    AplicaLetraSistema(this);
    const QDate hoje = QDate::currentDate();
    DateEdt1->SetDate(PrimeiroDiaMes(hoje));
    DateEdt2->SetDate(UltimoDiaMes(hoje));
    // One installation, recognised by its DsSigla regardless of case and outer spaces, starts on
    // portrait. The rest start on landscape, as does a run without parameters.
    const bool telmaroc = DMParametros && DMParametros->DsSigla.trimmed().toLower() == QLatin1String("telmaroc");
    (telmaroc ? rbRetrato : rbPaisagem)->setChecked(true);
    if (Relatorio == 0)
        setWindowTitle(QStringLiteral("Filtro do Relatório - Cadastral de Produtos"));
    Fornecedor.Rotulo->setText(RotuloFornecedor);
    Fornecedor.Codigo->setFocus();
}

bool TSelProdutos::SaiProduto()
{
    const QString t = Produto.Codigo->text().trimmed();
    if (t.isEmpty()) {
        CdProduto = 0;
        Produto.Nome->setText(QStringLiteral("[Todos]"));
        return true;
    }
    // A key above zero means the product came from the browser or an earlier check, so no search
    // is needed; typing resets it to 0.
    int cd = CdProduto;
    if (cd <= 0 && DMParametros)
        cd = DMParametros->ProdutoPorCodigoFornecedor(t, TCamposFiltro::Codigo(Fornecedor));
    if (cd <= 0) {
        Produto.Nome->setText(QStringLiteral("[Todos]"));
        Produto.Codigo->setFocus();
        MostraMensagem(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Produto")}), TTipoMensagem::Erro);
        return false;
    }
    CdProduto = cd;
    Produto.Nome->setText(DMParametros ? DMParametros->DescricaoProduto(cd) : QString());
    return true;
}

// Heading lines for the filters in use, one per line, and an empty list when nothing is
// restricted. Firm and group count when their code is above zero, the product when its text is not
// blank.
QStringList TSelProdutos::Cabecalho() const
{
    QStringList l;
    if (TCamposFiltro::Codigo(Fornecedor) > 0)
        l << QStringLiteral("Fornecedor: ") + Fornecedor.Nome->text();
    if (TCamposFiltro::Codigo(Grupo) > 0)
        l << QStringLiteral("Grupo: ") + Grupo.Nome->text();
    if (!Produto.Codigo->text().trimmed().isEmpty())
        l << QStringLiteral("Produto: ") + Produto.Codigo->text().trimmed() + QStringLiteral(" - ") + Produto.Nome->text();
    return l;
}

// Runs the print with the current choices. Both buttons stay disabled meanwhile, so another click
// cannot start a second print or close the dialog under the first. A failure raised as EErro
// becomes a message and the dialog stays open for another try.
void TSelProdutos::btnOKClick()
{
    const QStringList cabecalho = Cabecalho();
    btnOK->setEnabled(false);
    btnFechar->setEnabled(false);
    try {
        ExecutaRelatorio(rbRetrato->isChecked(), cabecalho, Produto.Codigo->text().trimmed(),
                         TCamposFiltro::Codigo(Fornecedor), TCamposFiltro::Codigo(Grupo), CdProduto);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    btnOK->setEnabled(true);
    btnFechar->setEnabled(true);
}
