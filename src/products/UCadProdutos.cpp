/*
 * Builds the tabbed product form and keeps the product, its auxiliary codes, prices by condition,
 * commission rules and images in step. The details hang on a stored product, so GravaProduto posts
 * the product when the clerk changes tab or adds a detail, then puts it back in edit. AoMostrar
 * resets the form's state and opens the detail lists, MudaPagina saves and reads them again, and
 * btnOKClick posts what is still pending and closes. Datasets and the current key live in the
 * shared DMP, while m_paginaAtual, m_codigoProposto and two re-entry flags belong to the form.
 */
#include "UCadProdutos.h"

#include "UCadProdutoFornecedor.h"
#include "registries/UDamConfigComissao.h"
#include "UCadastroItens.h"
#include "UColecoes.h"
#include "UDamProdutos.h"
#include "UFamilias.h"
#include "UGrades.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "UUnidadesMedida.h"
#include "browse/UDBGrid.h"
#include "browse/UDBGridEdicao.h"
#include "data/Erros.h"
#include "dialogs/UBrwExclusao.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// There are three outcomes: false with an empty label for a blank path or missing file, true with
// the picture shown, or an EErro for a file that cannot be decoded, whose text is also left in the
// label.
bool CarregaImagemProduto(QLabel *Controle, const QString &Arquivo)
{
    // Cleared first, so the previous product's picture cannot remain when the new one is missing.
    Controle->clear();
    if (Arquivo.trimmed().isEmpty() || !QFileInfo(Arquivo).isFile())
        return false;
    QImageReader leitor(Arquivo);
    const QImage imagem = leitor.read();
    if (imagem.isNull()) {
        const QString texto = QStringLiteral("Não foi possível abrir a imagem \"%1\": formato não suportado (%2).")
                                  .arg(QFileInfo(Arquivo).fileName(), leitor.errorString());
        Controle->setText(texto);
        throw EErro(texto);
    }
    // The target is the label's size, but at least 200 by 150, which still gives a usable picture
    // before the label has been laid out. In a 240 by 180 label a 1200 by 600 image becomes 240 by
    // 120; smaller images are enlarged in the same way.
    Controle->setPixmap(QPixmap::fromImage(imagem.scaled(Controle->size().expandedTo(QSize(200, 150)), Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation)));
    return true;
}

namespace {
// Levels 2 and 3 are the ones that may look but not change. Without a Login object the answer is
// false.
bool NivelConsulta()
{
    return Login && (Login->InContraSenha == 2 || Login->InContraSenha == 3);
}
} // namespace

TCadProdutos::TCadProdutos(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadProdutos"), QStringLiteral("Cadastro de Produto"), *DMProdutos), DMP(*DMProdutos),
      vwComissoes(new TModeloGrade(this))
{
    // Without DMParametros all three options count as off: the grade and collection fields are not
    // created and the auxiliary codes stay hidden.
    const bool grade = DMParametros && DMParametros->InGradeProdutos == 1;
    const bool colecao = DMParametros && DMParametros->InUtilizaColecao;
    const bool auxiliar = DMParametros && DMParametros->InUtilizaCodigoAuxiliar;
    pgcProdutos = new QTabWidget(this);
    pgcProdutos->setObjectName(QStringLiteral("pgcProdutos"));
    m_principal->addWidget(pgcProdutos, 0, 0, 1, 4);
    // Pagina points m_principal and m_grade at each new tab, so the form's own grid is kept here
    // to be put back before Fecha.
    QGridLayout *const principal = m_principal;

    // ---- Dados Gerais
    Pagina(QStringLiteral("Dados Gerais"));
    Campo("NrProdutoFornecedor", "Código Produto", {.Maiusculas = true, .Largura = 180});
    CampoCodigo("CdFornecedor", RotuloFornecedor.isEmpty() ? QStringLiteral("Representada") : RotuloFornecedor,
                [](int cd) { return DMParametros && DMParametros->ExisteFornecedor(cd); },
                [this] { return EscolheFornecedor(this); }, QStringLiteral("sbFornecedores"),
                RotuloFornecedores.isEmpty() ? QStringLiteral("Consulta Representadas") : QStringLiteral("Consulta ") + RotuloFornecedores,
                QStringLiteral("DsFornecedor"));
    Campo("DsProduto", "Descrição");
    // Each code field's message names it as the registry does; the caption
    // beside it is the form's own.
    CampoCodigo("CdGrupoProduto", "Grupo de Produtos", [](int cd) { return DMParametros && DMParametros->ExisteGrupoProduto(cd); },
                [this] { return Escolhas::Escolhe(QStringLiteral("TBrwGrupoProdutos"), this, {0}); },
                QStringLiteral("sbGrupos"), QStringLiteral("Consulta Grupos de Produto"), QStringLiteral("DsGrupoProduto"));
    CampoCodigo("CdUnidadeMedida", "Embalagem",
                [](int cd) { return DMParametros && DMParametros->ExisteUnidadeMedida(cd); },
                [this] { return EscolheCadastro<TBrwUnidadesMedida>(this); }, QStringLiteral("sbUnidades"),
                QStringLiteral("Consulta Embalagens"), QStringLiteral("DsUnidadeMedida"));
    if (grade)
        CampoCodigo("CdGrade", "Grade", [](int cd) { return DMParametros && DMParametros->ExisteGrade(cd); },
                    [this] { return EscolheCadastro<TBrwGrades>(this); }, QStringLiteral("sbGrades"),
                    QStringLiteral("Consulta Grades"), QStringLiteral("DsGrade"));
    if (colecao)
        CampoCodigo("CdColecao", "Coleção", [](int cd) { return DMParametros && DMParametros->ExisteColecao(cd); },
                    [this] { return EscolheCadastro<TBrwColecoes>(this); }, QStringLiteral("sbColecoes"),
                    QStringLiteral("Consulta Coleções"), QStringLiteral("DsColecao"));
    CampoCodigo("CdCategoria", "Categoria", [](int cd) { return DMParametros && DMParametros->ExisteCategoria(cd); },
                [this] { return Escolhas::Escolhe(QStringLiteral("TBrwCategorias"), this, {QStringLiteral("P")}); },
                QStringLiteral("sbCategorias"), QStringLiteral("Consulta Categorias"), QStringLiteral("DsCategoria"));
    Rotulo(QStringLiteral("CdGrupoProduto"))->setText(QStringLiteral("Grupo/Linha"));
    Rotulo(QStringLiteral("CdUnidadeMedida"))->setText(QStringLiteral("UM/Embalagem"));
    if (grade)
        Rotulo(QStringLiteral("CdGrade"))->setText(QStringLiteral("Grade/Tamanho"));
    chkAtivo = new QCheckBox(QStringLiteral("Ativo/Inativo"), this);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    Linha(QString(), chkAtivo);
    Grupo(QStringLiteral(" Preço/Custo "));
    Campo("VlProduto", "Preço (Vista)", {.Decimal = true, .Largura = 110});
    Campo("PcIpi", "% IPI", {.Decimal = true, .Largura = 110});
    Campo("DsIpi", "IPI p/ Valor", {.Largura = 110});
    Campo("PcDesconto", "% Desconto", {.Decimal = true, .Largura = 110, .Dica = QStringLiteral("(máximo)")});
    Campo("DtAtualizacaoPreco", "Última Atualização Preço", {.SoLeitura = true, .Largura = 150});
    Campo("VlProdutoPrazo", "Preço (Prazo)", {.Decimal = true, .Largura = 110});
    Campo("PcSubstituicaoTributaria", "% ST", {.Decimal = true, .Largura = 110});
    FimGrupo();
    grpCodigos = Grupo(QStringLiteral(" Códigos de Produto Auxiliares "));
    grdCodigos = new TDBGrid(this);
    grdCodigos->setObjectName(QStringLiteral("grdCodigos"));
    grdCodigos->setModel(DMP.vwProdutosFornecedores);
    grdCodigos->setMinimumHeight(90);
    // BotoesLista fills the three button pointers that AoMostrar later enables or disables, and
    // hands the number of the pressed operation to Codigo.
    Linha(QString(), grdCodigos,
          BotoesLista(this, QStringLiteral("Codigo"), btnIncluirCodigo, btnAlterarCodigo, btnExcluirCodigo, [this](int o) { Codigo(o); }));
    FimGrupo();
    // The group is hidden rather than left out, so the grid and its buttons exist in every
    // configuration and AoMostrar can use them without testing for null.
    grpCodigos->setVisible(auxiliar);
    Grupo(QStringLiteral(" Dimensões "));
    Campo("QtPesoLiquido", "Peso Líquido", {.Decimal = true, .Largura = 110});
    Campo("QtPesoBruto", "Peso Bruto", {.Decimal = true, .Largura = 110});
    Campo("QtRendimento", "Rendimento", {.Decimal = true, .Largura = 110});
    Campo("QtLargura", "Largura", {.Decimal = true, .Largura = 110});
    Campo("QtGramatura", "Gramatura", {.Decimal = true, .Largura = 110});
    FimGrupo();

    // ---- Outras Informações
    Pagina(QStringLiteral("Outras Informações"));
    Campo("DsDescricaoComplementar", "Descrição Complementar");
    Grupo(QStringLiteral(" Última Compra "));
    Campo("DtUltimaCompra", "Data Última", {.Largura = 150});
    Campo("VlUltimaCompra", "Valor Última", {.Decimal = true, .Largura = 110});
    FimGrupo();
    Campo("NrCodigoBarras", "Código Barras", {.Maiusculas = true, .Largura = 220});
    Campo("NrLocacao", "Locação", {.Maiusculas = true, .Largura = 150});
    Grupo(QStringLiteral(" Tributação "));
    Campo("CdClassificacaoFiscal", "Classif. Fiscal", {.Maiusculas = true, .Largura = 150, .Dica = QStringLiteral("(ex.: A=123456)")});
    Campo("CdSituacaoTributaria", "Situação Tributária", {.Largura = 80, .Dica = QStringLiteral("(ex.: 000)")});
    FimGrupo();
    Campo("QtEstoqueMinimo", "Estoque Mínimo", {.Decimal = true, .Largura = 110});
    Campo("QtEmbalagem", "Embalagem", {.Decimal = true, .Largura = 110, .Dica = QStringLiteral("(Qtde.)")});
    Campo("DsTamanho", "Tamanho", {.Largura = 150});
    Campo("QtLoteEconomico", "Lote Econômico (pedido mínimo)", {.Decimal = true, .Largura = 110});
    Campo("QtDiasEntrega", "Entrega", {.Largura = 80, .Dica = QStringLiteral("(dias)")});

    // ---- Preços por Condição
    Pagina(QStringLiteral("Preços por Condição"));
    grdPrecos = new TDBGridEdicao(this);
    grdPrecos->setObjectName(QStringLiteral("grdPrecos"));
    {
        TColunaEdicao codigo{.Campo = QStringLiteral("CdCondicao"), .Titulo = QStringLiteral("Código"), .Largura = 80};
        codigo.RotuloCodigo = QStringLiteral("Condição");
        codigo.Existe = [](const QVariant &v) { return DMParametros && DMParametros->ExisteCondicao(v.toInt(), QString()); };
        codigo.Escolhe = [this] { return Escolhas::Escolhe(QStringLiteral("TBrwCondicoesPagto"), this, {0}); };
        grdPrecos->Liga(DMP.TabPrecosCondicao,
                        {codigo,
                         {.Campo = QStringLiteral("DsCondicao"), .Titulo = QStringLiteral("Condição"), .Largura = 300, .SoLeitura = true},
                         {.Campo = QStringLiteral("VlProduto"), .Titulo = QStringLiteral("Valor"), .Largura = 130,
                          .Formato = QStringLiteral("#,##0.0000")}});
    }
    grdPrecos->ColunaGrava = 2;
    // A price hangs on a saved product under its firm.
    grdPrecos->AntesInserir = [this] {
        // A product still being inserted has no row for a price to refer to, so it is saved first,
        // and a failed save refuses the new price line. After that the line also needs a positive
        // product key and an open price dataset.
        if (Dados->State() == TEstadoDataSet::dsInsert && !GravaProduto())
            return false;
        return DMP.CdProdutoAtual > 0 && DMP.TabPrecosCondicao->Active();
    };
    grdPrecos->TraduzErro = [](const std::exception &e) {
        const auto *b = dynamic_cast<const EErroBanco *>(&e);
        // 23505 is the SQLSTATE for a unique violation, here the same condition entered twice, and
        // gets a readable message. Other EErro exceptions keep their own message, and the rest
        // show what() read as UTF-8.
        if (b && b->CodigoEstado() == QLatin1String("23505"))
            return FormataMsg(QStringLiteral("%s já cadastrado(a) !"), {QStringLiteral("Condição")});
        const auto *erro = dynamic_cast<const EErro *>(&e);
        return erro ? erro->Mensagem() : QString::fromUtf8(e.what());
    };
    grdPrecos->setMinimumHeight(220);
    Linha(QString(), grdPrecos);

    // ---- Comissões
    Pagina(QStringLiteral("Comissões"));
    Grupo(QStringLiteral(" Representada "));
    Campo("PcComissaoForn1", "% Comissão", {.SoLeitura = true, .Largura = 110, .Dica = QStringLiteral("(Tabela A)")});
    Campo("PcComissaoForn2", "% Comissão 2", {.SoLeitura = true, .Largura = 110, .Dica = QStringLiteral("(Tabela B)")});
    FimGrupo();
    Grupo(QStringLiteral(" Produto "));
    Campo("PcComissao", "% Comissão", {.Decimal = true, .Largura = 110, .Dica = QStringLiteral("(Tabela A)")});
    Campo("PcComissao2", "% Comissão 2", {.Decimal = true, .Largura = 110, .Dica = QStringLiteral("(Tabela B)")});
    FimGrupo();
    Grupo(QStringLiteral("Configuração de Comissão Diferenciada"));
    grdComissoes = new TDBGrid(this);
    grdComissoes->setObjectName(QStringLiteral("grdComissoes"));
    grdComissoes->setModel(vwComissoes);
    Linha(QString(), grdComissoes,
          BotoesLista(this, QStringLiteral("Comissao"), btnIncluirComissao, btnAlterarComissao, btnExcluirComissao,
                 [this](int o) { Comissao(o); }));
    FimGrupo();

    // ---- Imagens
    Pagina(QStringLiteral("Imagens"));
    grdImagens = new TDBGrid(this);
    grdImagens->setObjectName(QStringLiteral("grdImagens"));
    // The model has to be set before selectionModel() is connected further down, because a Qt view
    // creates a new selection model on each setModel and the old connection would not follow.
    grdImagens->setModel(DMP.vwImagens);
    grdImagens->setMinimumHeight(100);
    Linha(QString(), grdImagens,
          BotoesLista(this, QStringLiteral("Imagem"), btnIncluirImagem, btnAlterarImagem, btnExcluirImagem, [this](int o) { Imagem(o); }));
    auto *atual = Grupo(QStringLiteral(" Imagem atual "));
    lblDescricaoImagem = new QLabel(atual);
    lblDescricaoImagem->setObjectName(QStringLiteral("lblDescricaoImagem"));
    lblDescricaoImagem->setStyleSheet(QStringLiteral("font-weight: bold; color: blue;"));
    lblImagem = new QLabel(atual);
    lblImagem->setObjectName(QStringLiteral("lblImagem"));
    lblImagem->setMinimumSize(240, 180);
    lblImagem->setAlignment(Qt::AlignCenter);
    lblImagem->setWordWrap(true);
    m_grade->addWidget(lblDescricaoImagem, m_grade->rowCount(), 0, 1, 4);
    m_grade->addWidget(lblImagem, m_grade->rowCount(), 0, 1, 4);
    FimGrupo();
    connect(grdImagens, &TDBGrid::DblClick, this, [this] { Imagem(1); });
    // Resetting a model clears the current row without emitting currentRowChanged, so reloading
    // the images needs this connection of its own to refresh the picture.
    connect(DMP.vwImagens, &QAbstractItemModel::modelReset, this, [this] { MostraImagem(); });
    // The picture follows the row the clerk moves to.
    connect(grdImagens->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { MostraImagem(); });

    // The fields sit at the top of each tab.
    for (int i = 0; i < pgcProdutos->count(); ++i)
        if (auto *g = qobject_cast<QGridLayout *>(pgcProdutos->widget(i)->layout()))
            g->setRowStretch(g->rowCount(), 1);
    // The prices grid takes the height of its tab.
    if (auto *g = qobject_cast<QGridLayout *>(pgcProdutos->widget(2)->layout()); g && g->indexOf(grdPrecos) >= 0) {
        // Index 2 is the prices tab, counted in the order of the Pagina calls, so a tab inserted
        // before it changes the number. The loop above gave the spare height to an extra row at
        // the bottom, now rowCount() - 1; that row goes back to 0 and the grid's row takes the
        // height instead.
        int linha = 0, coluna = 0, linhas = 0, colunas = 0;
        g->getItemPosition(g->indexOf(grdPrecos), &linha, &coluna, &linhas, &colunas);
        g->setRowStretch(g->rowCount() - 1, 0);
        g->setRowStretch(linha, 1);
    }
    // From here on, anything added goes to the form itself and not to the last tab built.
    m_principal = m_grade = principal;
    Fecha();
    connect(pgcProdutos, &QTabWidget::currentChanged, this, [this](int p) { MudaPagina(p); });

    // Leaving the firm proposes the next code; leaving the code checks it.
    TCustomDBEdit *firma = Edit(QStringLiteral("CdFornecedor"));
    // The field's existing exit handler is kept and called first, so the firm is handled as in
    // other code fields before SaiFornecedor proposes a code.
    auto confereFirma = firma->OnExit;
    firma->OnExit = [this, confereFirma] {
        confereFirma();
        SaiFornecedor();
    };
    Edit(QStringLiteral("NrProdutoFornecedor"))->OnExit = [this] { SaiCodigo(); };
    resize(760, 640);
}

// Creates a tab and makes its grid the target of the Campo, Grupo and Linha calls that follow,
// until the next Pagina. The order of the calls is therefore the order of the tabs, on which the
// fixed index of the prices tab depends.
QWidget *TCadProdutos::Pagina(const QString &titulo)
{
    auto *pagina = new QWidget(pgcProdutos);
    auto *g = new QGridLayout(pagina);
    g->setColumnStretch(1, 1);
    pgcProdutos->addTab(pagina, titulo);
    m_principal = g;
    m_grade = g;
    return pagina;
}

int TCadProdutos::Incluir(int CdFornecedor)
{
    // The firm to propose is passed through DMP for the length of this one insertion and reset to
    // 0 afterwards, so a later insertion does not inherit it.
    DMP.CdFornecedorInclusao = CdFornecedor;
    const int r = TCadPadrao::Incluir();
    DMP.CdFornecedorInclusao = 0;
    return r;
}

int TCadProdutos::Alterar()
{
    return TCadPadrao::Alterar(false);
}

void TCadProdutos::PreparaInclusao()
{
    DMP.AbreProduto();
}

// AbreProduto takes no key, so the row comes from the state DMP already holds, which has to be
// right before Alterar is called. False means that the product was not found.
bool TCadProdutos::PosicionaLinha()
{
    DMP.AbreProduto();
    return !Dados->IsEmpty();
}

// Replaces the base class's deletion with its own sequence: ask the clerk, let TBrwExclusao check
// the product, delete, then write the audit entry. A refusal at either of the first two steps
// returns false with nothing deleted.
bool TCadProdutos::Excluir()
{
    if (!Pergunta(MsgConfirmaExclusao))
        return false;
    const int chave = DMP.CdProdutoAtual;
    TBrwExclusao exclusao(this);
    exclusao.CdProduto = chave;
    if (!exclusao.VerificaProduto())
        return false;
    try {
        // Read before the deletion, since the product's description can no longer be looked up
        // once its row is gone.
        const QString descricao = DMParametros ? DMParametros->DescricaoProduto(chave) : QString();
        TDMProdutos::ExcluirProduto(chave);
        // Comes after the deletion, so an ExcluirProduto that throws leaves no audit entry for
        // something that did not happen.
        if (DMParametros)
            DMParametros->GravarAuditoria(QStringLiteral("Produtos"), QString::number(chave), QStringLiteral("E"), descricao);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return false;
    }
    return true;
}

// Brings the form back to its starting state at each showing: first tab, no remembered proposal,
// detail lists read again and buttons set by the user's level.
void TCadProdutos::AoMostrar()
{
    m_paginaAtual = 0;
    m_codigoProposto.clear();
    {
        // Without the blocker, going back to the first tab would fire currentChanged, and
        // MudaPagina would try to save the product merely because the form was shown.
        const QSignalBlocker b(pgcProdutos);
        pgcProdutos->setCurrentIndex(0);
    }
    if (DMParametros && DMParametros->InUtilizaCodigoAuxiliar)
        DMP.AbreProdutosFornecedores();
    DMP.AbrePrecosCondicao();
    DMP.AbreImagens();
    // The check box is not bound to the field: it is loaded here, ticked for the value 1 alone,
    // and written back in btnOKClick.
    chkAtivo->setChecked(Dados->FieldByName(QStringLiteral("InStatus")).AsInteger() == 1);
    const bool consulta = NivelConsulta();
    for (QPushButton *b : {btnIncluirCodigo, btnAlterarCodigo, btnExcluirCodigo, btnIncluirImagem, btnAlterarImagem,
                           btnExcluirImagem, btnIncluirComissao, btnAlterarComissao, btnExcluirComissao})
        b->setEnabled(!consulta);
    grdPrecos->SetSomenteLeitura(consulta);
    // The commission rule windows are opened by name through JanelasMenu. When that name is not
    // registered the three buttons go off; the isEnabled() test keeps them off for a user who may
    // only look.
    const bool regras = JanelasMenu::Existe(QStringLiteral("TCadConfigComissao.Incluir"));
    for (QPushButton *b : {btnIncluirComissao, btnAlterarComissao, btnExcluirComissao})
        b->setEnabled(b->isEnabled() && regras);
    // MudaPagina reads the rules when this list is closed, so closing it makes the first change of
    // tab load those of the product now shown.
    vwComissoes->Fecha();
    TCustomDBEdit *firma = Edit(QStringLiteral("CdFornecedor"));
    // The zero timer lets the pending show events run first, so the focus set here is not
    // overridden by them. When the firm box is disabled the code box takes the focus.
    QTimer::singleShot(0, this, [this, firma] {
        if (firma->isEnabled())
            firma->setFocus();
        else
            Edit(QStringLiteral("NrProdutoFornecedor"))->setFocus();
    });
}

// Acts on a new product alone, and not when the focus is going to Cancela, where a proposal would
// be wasted. An empty or unknown firm also ends it without a proposal.
void TCadProdutos::SaiFornecedor()
{
    if (QApplication::focusWidget() == btnCancela || Dados->State() != TEstadoDataSet::dsInsert)
        return;
    const TField &firma = Dados->FieldByName(QStringLiteral("CdFornecedor"));
    if (firma.IsNull() || !DMParametros || !DMParametros->ExisteFornecedor(firma.AsInteger()))
        return;
    // The proposal fills an empty box, or replaces an earlier proposal; a
    // code the clerk typed stays.
    TFieldDataLink::AtualizaRegistro(*Dados);
    TField &codigo = Dados->FieldByName(QStringLiteral("NrProdutoFornecedor"));
    // For example, after a proposal of 101 a change of firm finds 101 in the box, equal to
    // m_codigoProposto, and replaces it. A typed AB7 differs from it and is kept.
    const QString atual = codigo.AsString().trimmed();
    if (!atual.isEmpty() && atual != m_codigoProposto)
        return;
    try {
        // Remembered before it goes into the field, so the next change of firm can tell the
        // proposal from a typed code.
        m_codigoProposto = TDMProdutos::ProximoCodigoProduto(firma.AsInteger());
        codigo.SetValue(m_codigoProposto);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

// Checks early for a code already in use, to warn the clerk on leaving the box. It does not block
// anything itself: the code stays in the field and the focus returns to it.
void TCadProdutos::SaiCodigo()
{
    // Leaving for OK: the save checks the code and tells it once.
    if (m_saindo || QApplication::focusWidget() == btnCancela || QApplication::focusWidget() == btnOK ||
        !Editando(*Dados))
        return;
    TCustomDBEdit *edit = Edit(QStringLiteral("NrProdutoFornecedor"));
    try {
        TFieldDataLink::AtualizaRegistro(*Dados);
        TField &codigo = Dados->FieldByName(QStringLiteral("NrProdutoFornecedor"));
        const QString texto = codigo.AsString().trimmed();
        // Outer spaces are removed before the comparison, and the field is written just when that
        // changes it.
        if (codigo.AsString() != texto)
            codigo.SetValue(texto);
        if (texto.isEmpty())
            return;
        // A product being changed passes its own key so that it can be told apart from other
        // holders of the code; a new one has no row yet and passes 0.
        const int produto = Dados->State() == TEstadoDataSet::dsEdit ? Dados->FieldByName(QStringLiteral("CdProduto")).AsInteger() : 0;
        if (TDMProdutos::CodigoExistente(texto, Dados->FieldByName(QStringLiteral("CdFornecedor")).AsInteger(), produto)) {
            // Moving the focus and opening the message both make boxes lose focus, which can call
            // this handler again. The flag makes such a nested call return at once instead of
            // repeating the message.
            m_saindo = true;
            edit->setFocus();
            MostraMensagem(TDMProdutos::MsgCodigoRepetido, TTipoMensagem::Erro);
            m_saindo = false;
        }
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

// Posts the product and keeps the form editable. It returns true when nothing was pending, so
// callers can use it simply as a test that the product is stored.
bool TCadProdutos::GravaProduto()
{
    if (!Editando(*Dados))
        return true;
    try {
        TFieldDataLink::AtualizaRegistro(*Dados);
        Dados->Post();
        // Reads the stored row again and reopens it for editing. A new product thus passes from
        // insert to edit, and the next save updates the same row instead of adding another.
        DMP.AbreProduto();
        if (!Dados->IsEmpty())
            Dados->Edit();
    } catch (const EErro &e) {
        // A validation error names its field, which gets the focus before the message appears.
        // MudaPagina relies on that focus to find the tab to bring forward.
        if (const auto *v = dynamic_cast<const EErroValidacao *>(&e))
            if (QWidget *w = Edit(v->Campo()))
                w->setFocus();
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return false;
    }
    return true;
}

// Runs after the tab has already changed, so a failed save has to move back rather than prevent
// the move.
void TCadProdutos::MudaPagina(int pagina)
{
    if (m_mudandoPagina)
        return;
    // The setCurrentIndex below fires currentChanged again, and the flag stops that second call
    // from starting another save.
    m_mudandoPagina = true;
    // A price being typed is stored before the prices are read again; a new
    // product exists in the database from its first change of tab; a user
    // who may only look moves through the tabs without a save.
    if (!NivelConsulta() && (!grdPrecos->GravaLinha() || !ConfereCodigos() || !GravaProduto())) {
        // The price line, the codes and the product are tried in that order and the first failure
        // stops the rest, so a bad price line leaves the product unposted. The form then returns
        // to the tab it came from.
        pgcProdutos->setCurrentIndex(m_paginaAtual);
        // A wrong code on another tab: that tab comes to the front.
        MostraPaginaDe(QApplication::focusWidget());
        // Read back from the widget because MostraPaginaDe may have chosen a tab that is neither
        // the old one nor the one clicked.
        m_paginaAtual = pgcProdutos->currentIndex();
        m_mudandoPagina = false;
        return;
    }
    m_paginaAtual = pagina;
    try {
        // Read again on each change of tab, because the save above may have just given a new
        // product the key these lists depend on.
        DMP.AbrePrecosCondicao();
        DMP.AbreImagens();
        // The rules are read once per showing; afterwards Comissao refreshes the list when a rule
        // window has been used.
        if (!vwComissoes->Aberto()) {
            TDMConfigComissao::AbreListaRegras(*vwComissoes, QStringLiteral("CdProduto"), DMP.CdProdutoAtual);
        }
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    m_mudandoPagina = false;
}

void TCadProdutos::Codigo(int operacao)
{
    if (operacao == 0) {
        // A code row hangs on a saved product.
        if (!GravaProduto() || DMP.CdProdutoAtual <= 0)
            return;
    }
    const int linha = grdCodigos->LinhaAtual();
    // With no current row the item is 0, which ends a change or deletion below but does not hinder
    // an inclusion.
    const int item = linha >= 0 ? DMP.vwProdutosFornecedores->Valor(linha, QStringLiteral("Item")).toInt() : 0;
    if (operacao != 0 && item <= 0)
        return;
    TCadProdutoFornecedor cad(this);
    OperacaoLinha(operacao, [&] { return cad.Incluir(); }, [&] { return cad.Alterar(item); }, [&] { return cad.Excluir(item); });
    // Runs whatever the dialog returned, so the grid shows the stored rows after a cancelled
    // operation too.
    DMP.AbreProdutosFornecedores();
}

void TCadProdutos::Imagem(int operacao)
{
    // Tested here as well as on the buttons, because a double click on the grid arrives without
    // passing through them.
    if (NivelConsulta())
        return;
    if (operacao == 0 && (!GravaProduto() || DMP.CdProdutoAtual <= 0))
        return;
    const int linha = grdImagens->LinhaAtual();
    if (operacao != 0) {
        if (linha < 0)
            return;
        const QVariant chave = DMP.vwImagens->Valor(linha, QStringLiteral("CdImagem"));
        // The image dialog edits the current row of TabImagens, which is separate from the grid's
        // current row, so the key carries the choice across. A row that is no longer there ends
        // the operation.
        if (!DMP.TabImagens->Locate(QStringLiteral("CdImagem"), {chave}))
            return;
    }
    TCadImagemProduto cad(this);
    OperacaoLinha(operacao, [&] { return cad.Incluir(); }, [&] { return cad.Alterar(); }, [&] { return cad.Excluir(); });
    DMP.AbreImagens();
    // Returns to the same position, limited to the last row. Deleting the fifth of five images
    // leaves row 4 with a count of 4, so min(4, 3) selects row 3, the new last one.
    if (linha >= 0 && DMP.vwImagens->rowCount() > 0)
        grdImagens->VaiParaLinha(std::min(linha, DMP.vwImagens->rowCount() - 1));
    MostraImagem();
}

void TCadProdutos::MostraImagem()
{
    // Uses the current row, or the first one when the grid has none. An empty list gives -1 and
    // leaves the picture area untouched.
    const int linha = grdImagens->LinhaAtual() >= 0 ? grdImagens->LinhaAtual() : (DMP.vwImagens->rowCount() > 0 ? 0 : -1);
    if (linha < 0)
        return;
    const QString descricao = DMP.vwImagens->Valor(linha, QStringLiteral("DsFigura")).toString();
    // A row without a description leaves the picture as it was.
    if (descricao.isEmpty())
        return;
    // Set before the file is loaded, so the description belongs to the selected row even when its
    // picture is missing or cannot be read.
    lblDescricaoImagem->setText(descricao);
    try {
        CarregaImagemProduto(lblImagem, DMP.vwImagens->Valor(linha, QStringLiteral("DsArquivo")).toString());
    } catch (const EErro &) {
        // The picture area already tells why.
    }
}

// Operation 0 adds a rule, 1 changes the current one and other values delete it. Without a current
// row regra is 0, and a change or deletion opens no window.
void TCadProdutos::Comissao(int operacao)
{
    const int linha = grdComissoes->LinhaAtual();
    const int regra = linha >= 0 ? vwComissoes->Valor(linha, QStringLiteral("CdConfigComissao")).toInt() : 0;
    if (operacao == 0)
        JanelasMenu::Abre(QStringLiteral("TCadConfigComissao.Incluir"), this,
                          {QStringLiteral("P"), 0, 0, DMP.CdProdutoAtual, 0});
    else if (regra > 0)
        JanelasMenu::Abre(operacao == 1 ? QStringLiteral("TCadConfigComissao.Alterar") : QStringLiteral("TCadConfigComissao.Excluir"),
                          this, {QStringLiteral("P"), regra, false});
    // Reads the list again, passing the row the clerk was on. A list not yet opened is left for
    // MudaPagina to load.
    if (vwComissoes->Aberto())
        vwComissoes->Atualiza(linha);
}

void TCadProdutos::btnOKClick()
{
    try {
        TFieldDataLink::AtualizaRegistro(*Dados);
        // Comes before the first Post, so a wrong code stops the save with neither the price nor
        // the product written.
        if (!ConfereCodigos())
            return;
        // A price line still being typed is posted if it has a condition; one without a condition
        // is not. It can go before the product because AntesInserir has already stored a new
        // product by the time a price line exists.
        if (Editando(*DMP.TabPrecosCondicao) && !DMP.TabPrecosCondicao->FieldByName(QStringLiteral("CdCondicao")).IsNull())
            DMP.TabPrecosCondicao->Post();
        if (Editando(*Dados)) {
            Dados->FieldByName(QStringLiteral("InStatus")).SetValue(chkAtivo->isChecked() ? 1 : 0);
            const QString operacao = Dados->State() == TEstadoDataSet::dsInsert ? QStringLiteral("I") : QStringLiteral("A");
            const QString descricao = Dados->FieldByName(QStringLiteral("DsProduto")).AsString();
            Dados->Post();
            // The key is read after Post, when a product just inserted has one.
            if (DMParametros)
                DMParametros->GravarAuditoria(QStringLiteral("Produtos"), QString::number(DMP.CdProdutoAtual), operacao, descricao);
        }
    } catch (const EErro &e) {
        // As in GravaProduto, the faulty field gets the focus before the message. The return keeps
        // the form open with the typed values.
        if (const auto *v = dynamic_cast<const EErroValidacao *>(&e))
            if (QWidget *w = Edit(v->Campo()))
                w->setFocus();
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    // Reached when everything was posted or nothing was pending. The flag is raised before done,
    // as an error above must leave the form open.
    PodeFechar = true;
    done(TBrwPadrao::mrOk);
}
