/*
 * Lists products with filters for firm, group and status, and starts their inclusion, change,
 * deletion, copy, cost report and export. Filter choices go from the combos into
 * CdFornecedorFiltro and CdGrupoFiltro, then AbreConsulta builds the SQL, and Atualiza lays out,
 * sorts and positions the grid. The SQL and its parameters are kept because the search runs inside
 * the same query. The window shares the global data module or creates its own, and
 * CdProdutoLocalizar remembers which product to return to after a reload. The last function
 * registers the product windows and pickers under text keys.
 */
#include "UBrwProdutos.h"
#include "registries/URegistroJanelas.h"

#include "UCadProdutos.h"
#include "UClassificacoesFiscais.h"
#include "UColecoes.h"
#include "UDamProdutos.h"
#include "UFamilias.h"
#include "UGrades.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "UUnidadesMedida.h"
#include "UCadastroItens.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"

#include <algorithm>

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The columns a list row shows; the others serve colours, keys and filters.
const char *const ColunasOcultas[] = {"CdFornecedor", "CdUnidadeMedida", "CdGrupoProduto", "InStatus", "InTipoSel",
                                      "CdChaveSel", "QtSaldo", "DsTamanho", "DsComplementar"};

// Returns the global module if there is one, else a new one without a parent. criou tells the
// caller that it owns the result and must delete it.
TDMProdutos *ModuloProdutos(bool &criou)
{
    criou = DMProdutos == nullptr;
    return criou ? new TDMProdutos(nullptr) : DMProdutos;
}
} // namespace

// CriouDataModule is filled in while DM is being initialised. An initialiser of its own that ran
// after DM would wipe the flag, and the destructor relies on it.
TBrwProdutos::TBrwProdutos(QWidget *dono)
    : TBrwPadrao(dono, QStringLiteral("BrwProdutos")), DM(*ModuloProdutos(CriouDataModule))
{
    setWindowTitle(QStringLiteral("Consulta de Produtos"));
    DBGrid1->setModel(DM.vwProdutos);
    ColunaPadrao = QStringLiteral("NrProdutoFornecedor");
    const struct {
        const char *Campo, *Titulo, *Formato;
    } titulos[] = {{"CdProduto", "Interno", ""},
                   {"NrProdutoFornecedor", "Código Produto", ""},
                   {"DsProduto", "Descrição do Produto", ""},
                   {"DsFornecedor", "Representada", ""},
                   {"DsUnidadeMedida", "UN", ""},
                   {"VlProduto", "Preço (Vista)", "#,##0.000"},
                   {"VlProdutoPrazo", "Preço (Prazo)", "#,##0.000"},
                   {"PcIpi", "% IPI", "#,##0.00"},
                   {"PcSubstituicaoTributaria", "% ST", "#,##0.00"},
                   {"DsGrupoProduto", "Grupo/Linha de Produto", ""},
                   {"DsColecao", "Coleção", ""},
                   {"DsGrade", "Grade", ""},
                   {"QtDiasEntrega", "Entrega", ""}};
    for (const auto &t : titulos) {
        DM.vwProdutos->DefineTitulo(QString::fromLatin1(t.Campo), QString::fromUtf8(t.Titulo));
        if (*t.Formato)
            DM.vwProdutos->DefineFormato(QString::fromLatin1(t.Campo), QString::fromLatin1(t.Formato));
    }
    // Comes after the loop so that the configured label replaces the "Representada" title set
    // there.
    if (!RotuloFornecedor.isEmpty())
        DM.vwProdutos->DefineTitulo(QStringLiteral("DsFornecedor"), RotuloFornecedor);

    // Filters above the list.
    grpFiltros = new QGroupBox(QStringLiteral(" Filtros "), this);
    grpFiltros->setObjectName(QStringLiteral("grpFiltros"));
    auto *h = new QHBoxLayout(grpFiltros);
    // Adds a labelled combo to the filter row. The label's object name swaps the "cb" prefix for
    // "lbl", so "cbFornecedores" gets "lblFornecedores", the name FormShow searches for.
    const auto lista = [&](const QString &nome, const QString &rotulo, int largura) {
        auto *c = new QComboBox(grpFiltros);
        c->setObjectName(nome);
        c->setMinimumWidth(largura);
        auto *l = new QLabel(rotulo, grpFiltros);
        l->setObjectName(QStringLiteral("lbl") + nome.mid(2));
        l->setBuddy(c);
        h->addWidget(l);
        h->addWidget(c);
        return c;
    };
    cbFornecedores = lista(QStringLiteral("cbFornecedores"), QStringLiteral("Representada"), 220);
    cbGrupos = lista(QStringLiteral("cbGrupos"), QStringLiteral("Grupo"), 220);
    cbStatus = lista(QStringLiteral("cbStatus"), QStringLiteral("Status"), 90);
    cbStatus->addItems({QStringLiteral("Todos"), QStringLiteral("Ativos"), QStringLiteral("Inativos")});
    h->addStretch();
    btnFichaTecnica = new QPushButton(QStringLiteral("Ficha Técnica"), grpFiltros);
    btnCopiarProduto = new QPushButton(QStringLiteral("Copiar Produto"), grpFiltros);
    btnCusto = new QPushButton(QStringLiteral("Custo"), grpFiltros);
    for (QPushButton *b : {btnFichaTecnica, btnCopiarProduto, btnCusto}) {
        // Derives the object name from the caption: "Ficha Técnica" loses its blank and its accent
        // and becomes "btnFichaTecnica". Changing a caption therefore changes the name too.
        b->setObjectName(QStringLiteral("btn") + b->text().remove(QLatin1Char(' ')).replace(QStringLiteral("é"), QStringLiteral("e")));
        // Keeps Enter in the dialog from pressing one of these buttons.
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    // The cast is unchecked: the base window's layout has to be a QVBoxLayout. Position 0 puts the
    // filters above everything else.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, grpFiltros);

    // The search finds its row by the few rows that match when the text is
    // selective, instead of walking the list's order past every row before.
    disconnect(Edit1, &QLineEdit::textChanged, this, &TBrwPadrao::Edit1Change);
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString &texto) {
        try {
            const int linha = Localiza(texto);
            // A negative row means no match, and the grid stays where it is while the user goes on
            // typing.
            if (linha >= 0)
                DBGrid1->VaiParaLinha(linha, true);
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
    });

    ExcelCompleto1 = PopupMenu1->addAction(QStringLiteral("Excel - Completo"));
    ExcelCompleto1->setObjectName(QStringLiteral("ExcelCompleto1"));
    connect(ExcelCompleto1, &QAction::triggered, this, [this] { ExportaCompleto(); });

    // Colours a whole row red when InStatus is not 1. In the other rows only the
    // NrProdutoFornecedor cell turns red, and only if InTipoSel is 1. An invalid QColor means no
    // special colour.
    DBGrid1->setItemDelegate(new TCoresLinha(this, [](TModeloGrade &m, int linha, int coluna) {
        const int status = m.IndiceCampo(QStringLiteral("InStatus"));
        if (status >= 0 && m.Valor(linha, status).toInt() != 1)
            return QColor(Qt::red);
        if (m.NomeCampo(coluna).compare(QLatin1String("NrProdutoFornecedor"), Qt::CaseInsensitive) == 0 &&
            m.Valor(linha, QStringLiteral("InTipoSel")).toInt() == 1)
            return QColor(Qt::red);
        return QColor();
    }));
    // The signal is activated, so only a user's choice reloads the list; filling the combos in
    // code does not.
    for (QComboBox *c : {cbFornecedores, cbGrupos, cbStatus})
        connect(c, &QComboBox::activated, this, [this] {
            EscolheFiltros();
            try {
                Atualiza();
            } catch (const EErro &e) {
                MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
            }
        });
    connect(btnCopiarProduto, &QPushButton::clicked, this, [this] { CopiarProduto(); });
    connect(btnFichaTecnica, &QPushButton::clicked, this, [this] {
        const int chave = ChaveLinhaAtual().toInt();
        if (chave < 1) {
            DBGrid1->setFocus();
            MostraMensagem(QStringLiteral("Não existem registros p/ Alteração !"), TTipoMensagem::Erro);
            return;
        }
        // Remembering the product lets the Atualiza below come back to its row after the sheet is
        // saved.
        DM.CdProdutoAtual = CdProdutoLocalizar = chave;
        if (JanelasMenu::Abre(QStringLiteral("TCadProdutosProducao.Alterar"), this, {chave}) == mrOk) {
            CarregaFornecedores();
            Atualiza();
        }
    });
    connect(btnCusto, &QPushButton::clicked, this, [this] {
        const int chave = ChaveLinhaAtual().toInt();
        if (chave <= 0)
            return;
        // Disabled while the report window is open, so that a second click cannot start it again.
        btnCusto->setEnabled(false);
        DM.CdProdutoAtual = chave;
        try {
            JanelasMenu::Abre(QStringLiteral("TRelCustoProduto.Executar"), this, {chave});
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
        btnCusto->setEnabled(true);
    });
    ConfiguraForm(this, DMParametros ? DMParametros->DsFontePadrao : QString(), -1);
}

// The model belongs to DM, while the grid is a child widget that outlives this destructor's body.
// The grid must let go of the model before DM is deleted; a shared module is left alone.
TBrwProdutos::~TBrwProdutos()
{
    DBGrid1->setModel(nullptr);
    if (CriouDataModule)
        delete &DM;
}

// Reads the number between the first "[" and the next "]". For "Linha A [12]" the brackets are at
// 8 and 11, so two characters from position 9 give 12. Missing brackets or text that is not a
// number give 0.
int TBrwProdutos::CodigoEntrada(const QString &entrada)
{
    const int a = entrada.indexOf(QLatin1Char('['));
    const int f = a >= 0 ? entrada.indexOf(QLatin1Char(']'), a) : -1;
    return f > a ? entrada.mid(a + 1, f - a - 1).toInt() : 0;
}

// Refills a combo from a query, with the "all" entry first, and selects the code in escolhido. If
// that code is not among the rows, the "all" entry is selected.
void TBrwProdutos::Preenche(QComboBox *lista, const QString &primeira, TDataSet &dados, const QString &campoDescricao,
                            const QString &campoCodigo, int escolhido)
{
    lista->clear();
    lista->addItem(primeira);
    int indice = 0;
    // Closing first makes Open run the query again, so that records saved since the last fill
    // appear.
    dados.Close();
    dados.Open();
    for (dados.First(); !dados.Eof(); dados.Next()) {
        const int codigo = dados.FieldByName(campoCodigo).AsInteger();
        if (codigo == escolhido)
            indice = lista->count();
        lista->addItem(QStringLiteral("%1 [%2]").arg(dados.FieldByName(campoDescricao).AsString()).arg(codigo));
    }
    dados.Close();
    lista->setCurrentIndex(indice);
}

// Reselects the firm in CdFornecedorFiltro after refilling. If the firm is no longer listed, the
// combo falls back to "[Todas]" while the filter keeps its old code, until EscolheFiltros reads
// the combo again.
void TBrwProdutos::CarregaFornecedores()
{
    if (DMParametros)
        Preenche(cbFornecedores, QStringLiteral("[Todas]"), *DMParametros->qFornecedoresProduto,
                 QStringLiteral("DsFantasia"), QStringLiteral("CdFornecedor"), CdFornecedorFiltro);
}

void TBrwProdutos::CarregaGrupos()
{
    if (DMParametros)
        Preenche(cbGrupos, QStringLiteral("[Todos]"), *DMParametros->qGruposProduto, QStringLiteral("DsGrupoProduto"),
                 QStringLiteral("CdGrupoProduto"), CdGrupoFiltro);
}

// Takes the filters from the combos. Index 0 is the "all" entry and -1 an empty combo; both give
// 0, meaning no filter.
void TBrwProdutos::EscolheFiltros()
{
    CdFornecedorFiltro = cbFornecedores->currentIndex() <= 0 ? 0 : CodigoEntrada(cbFornecedores->currentText());
    CdGrupoFiltro = cbGrupos->currentIndex() <= 0 ? 0 : CodigoEntrada(cbGrupos->currentText());
}

void TBrwProdutos::FormShow()
{
    // Index 1 is "Ativos", so the window opens without the inactive products.
    cbStatus->setCurrentIndex(1);
    CarregaFornecedores();
    CarregaGrupos();
    // Filters set by the caller were used to select the entries just loaded. Reading them back
    // here drops to 0 a code that the lists do not contain.
    EscolheFiltros();
    // A filter that came from the caller stays fixed: its combo is disabled, and the user can
    // change only the ones that were left open.
    cbFornecedores->setEnabled(CdFornecedorFiltro <= 0);
    cbGrupos->setEnabled(CdGrupoFiltro <= 0);
    TBrwPadrao::FormShow();
    if (auto *l = findChild<QLabel *>(QStringLiteral("lblFornecedores")); l && !RotuloFornecedor.isEmpty())
        l->setText(RotuloFornecedor);
    const bool producao = DMParametros && DMParametros->InUtilizaProducao;
    for (QPushButton *b : {btnFichaTecnica, btnCopiarProduto, btnCusto})
        b->setVisible(producao);
    ExcelCompleto1->setVisible(!(DMParametros && DMParametros->InWTS));
}

// Builds the query from the current filters and opens the grid with it. The parameters start empty
// each time, so none from an earlier filter remain. A row is identified by CdProduto and
// CdChaveSel together, and other code must locate rows by that pair.
void TBrwProdutos::AbreConsulta()
{
    m_parametrosLista = TParametros();
    m_sqlLista = TDMProdutos::SqlLista(CdFornecedorFiltro, CdGrupoFiltro, cbStatus->currentIndex(),
                                       DMParametros && DMParametros->InUtilizaCodigoAuxiliar, m_parametrosLista);
    AbreGrade(*DM.vwProdutos, m_sqlLista, {QStringLiteral("CdProduto"), QStringLiteral("CdChaveSel")}, m_parametrosLista);
}

// Finds the first row, in the list's order, whose sorted column begins with the typed text,
// ignoring case. Returns -1 for empty text, a closed list or no match.
int TBrwProdutos::Localiza(const QString &texto)
{
    TModeloGrade &m = *DM.vwProdutos;
    if (texto.isEmpty() || !m.Aberto())
        return -1;
    // The column name is joined into the SQL text, where a bound parameter cannot stand, so it has
    // to pass as an identifier first. The typed text itself is bound as k_padrao.
    const QString coluna = ExigeIdentificador(m.CampoOrdem());
    const QString direcao = !m.Ordem().isEmpty() && m.Ordem().first().Descendente ? QStringLiteral("DESC")
                                                                                    : QStringLiteral("ASC");
    const QString padrao = EscapaCuringas(texto);
    // Works on a copy, so k_padrao does not stay among the parameters of the list.
    TParametros p = m_parametrosLista;
    p.Adiciona(QStringLiteral("k_padrao"), padrao + QLatin1Char('%'));
    const QString condicao = QStringLiteral("lower(CAST(k.%1 AS TEXT)) LIKE lower(:k_padrao)").arg(coluna);
    // Few matches: read them all (up to the limit) and take the first in
    // the list's order; many: the list's order finds one soon.
    const int limite = 2000;
    // Gathers up to 2001 matches, then sorts them and keeps one. COUNT(*) OVER () is computed
    // before the final LIMIT 1, so that single row also carries the number gathered. The arg()
    // call applies only to the last literal, which leaves percent signs in the list's own SQL
    // untouched.
    const QString sql = QStringLiteral("WITH achados AS MATERIALIZED (SELECT k.CdProduto, k.CdChaveSel, k.") + coluna +
                        QStringLiteral(" AS k_ordem FROM (") + m_sqlLista + QStringLiteral(") k WHERE ") + condicao +
                        QStringLiteral(" LIMIT %1) SELECT CdProduto, CdChaveSel, COUNT(*) OVER () FROM achados"
                                       " ORDER BY k_ordem %2, CdProduto %2, CdChaveSel %2 LIMIT 1")
                            .arg(QString::number(limite + 1), direcao);
    QSqlQuery q = ExecutaPreparado(sql, p);
    // A count of 2001 means the cut-off was reached, so the row found may not be the first in
    // order and the model searches instead. With 2000 or fewer, every match was seen and the row
    // is right.
    if (q.next() && q.value(2).toInt() > limite)
        return m.LocalizaPrefixo(texto);
    // After a next() that found nothing the query is not on a row, so this is the case without a
    // match.
    if (!q.isValid())
        return -1;
    return m.LocalizaChave({q.value(0), q.value(1)});
}

// Sets which columns are visible and how wide they are. A column missing from the model has a
// negative index and is skipped.
void TBrwProdutos::MostraColunas()
{
    TModeloGrade &m = *DM.vwProdutos;
    for (int c = 0; c < m.columnCount(); ++c)
        DBGrid1->setColumnHidden(c, false);
    const auto oculta = [&](const QString &campo, bool ocultar) {
        const int c = m.IndiceCampo(campo);
        if (c >= 0)
            DBGrid1->setColumnHidden(c, ocultar);
    };
    for (const char *c : ColunasOcultas)
        oculta(QString::fromLatin1(c), true);
    // With one firm or one group chosen, its column would repeat the same value in each row, so it
    // is hidden.
    oculta(QStringLiteral("DsFornecedor"), CdFornecedorFiltro > 0);
    oculta(QStringLiteral("DsGrupoProduto"), CdGrupoFiltro > 0);
    oculta(QStringLiteral("DsColecao"), !(DMParametros && DMParametros->InUtilizaColecao));
    oculta(QStringLiteral("DsGrade"), !(DMParametros && DMParametros->InGradeProdutos == 1));
    // Widths in characters.
    const int letra = DBGrid1->fontMetrics().averageCharWidth();
    const std::pair<const char *, int> larguras[] = {
        {"CdProduto", 8}, {"NrProdutoFornecedor", 20}, {"DsProduto", 75}, {"DsFornecedor", 25}, {"DsUnidadeMedida", 5},
        {"VlProduto", 12}, {"VlProdutoPrazo", 12}, {"PcIpi", 6}, {"PcSubstituicaoTributaria", 6},
        {"DsGrupoProduto", 25}, {"DsColecao", 25}, {"DsGrade", 25}, {"QtDiasEntrega", 8}};
    for (const auto &[campo, largura] : larguras) {
        const int c = m.IndiceCampo(QString::fromLatin1(campo));
        if (c >= 0)
            DBGrid1->setColumnWidth(c, (largura + 1) * letra);
    }
}

// Reloads the list with the filters in force. Columns are laid out after the query opens, since
// their indexes come from the model, and the row is sought after sorting, since sorting changes
// row numbers.
void TBrwProdutos::Atualiza()
{
    if (ColunaOrdem.isEmpty())
        ColunaOrdem = ColunaPadrao;
    AbreConsulta();
    TModeloGrade &m = *DM.vwProdutos;
    if (!m.Aberto())
        return;
    MostraColunas();
    OrdenaGrade(DBGrid1, ColunaOrdem, true);
    AtualizaContador();
    // On the product last worked on, else on the first row: the sheet and
    // cost buttons act on the current row from the start.
    const int linha = CdProdutoLocalizar > 0 ? m.LocalizaChave({CdProdutoLocalizar, 0}) : -1;
    DBGrid1->VaiParaLinha(std::max(linha, 0));
}

// Records the chosen product before the base handler runs. The picker registered at the end reads
// these two members once the window has closed.
void TBrwProdutos::DBGrid1DblClick()
{
    TModeloGrade &m = *DM.vwProdutos;
    const int linha = DBGrid1->LinhaAtual();
    if (m.Aberto() && linha >= 0) {
        CdProdutoSelecionado = m.Valor(linha, QStringLiteral("CdProduto")).toInt();
        NrProdutoSelecionado = m.Valor(linha, QStringLiteral("NrProdutoFornecedor")).toString();
    }
    TBrwPadrao::DBGrid1DblClick();
}

void TBrwProdutos::Incluir()
{
    DM.CdProdutoAtual = 0;
    // Remembers the current row, so that a reload after a cancelled inclusion returns to it.
    CdProdutoLocalizar = ChaveLinhaAtual().toInt();
    TCadProdutos cad(this);
    // The new product starts with the firm being filtered, or 0 when there is none.
    if (cad.Incluir(CdFornecedorFiltro) == mrOk) {
        CarregaFornecedores();
        EscolheFiltros();
    }
}

void TBrwProdutos::Alterar(const QVariant &Chave)
{
    DM.CdProdutoAtual = CdProdutoLocalizar = Chave.toInt();
    TCadProdutos cad(this);
    if (cad.Alterar() == mrOk) {
        CarregaFornecedores();
        // The firm list was just refilled, so the filters are read again in case the selected firm
        // has gone from it.
        EscolheFiltros();
    }
}

void TBrwProdutos::Excluir(const QVariant &Chave)
{
    DM.CdProdutoAtual = CdProdutoLocalizar = Chave.toInt();
    TCadProdutos cad(this);
    if (cad.Excluir()) {
        // The product no longer exists, so the next reload goes to the first row instead of
        // looking for it.
        CdProdutoLocalizar = 0;
        CarregaFornecedores();
        EscolheFiltros();
    }
}

// Copies the current product after a confirmation and opens the copy for completion. The copy is
// already stored when the window opens, which is why any result other than mrOk has to delete it.
void TBrwProdutos::CopiarProduto()
{
    const int chave = ChaveLinhaAtual().toInt();
    if (chave <= 0 || !Pergunta(QStringLiteral("Deseja realmente copiar este Produto ?")))
        return;
    DM.CdProdutoAtual = chave;
    try {
        const int nova = TDMProdutos::CopiaProduto(chave);
        Atualiza();
        if (nova <= 0)
            return;
        DM.CdProdutoAtual = nova;
        // The copy is completed in the production sheet; without that window
        // in this installation, in the product form. Cancelling removes it.
        int resultado;
        if (JanelasMenu::Existe(QStringLiteral("TCadProdutosProducao.Alterar"))) {
            resultado = JanelasMenu::Abre(QStringLiteral("TCadProdutosProducao.Alterar"), this, {nova});
        } else {
            TCadProdutos cad(this);
            resultado = cad.Alterar();
        }
        // Only an accepted copy becomes the product to return to. After a cancel
        // CdProdutoLocalizar keeps its earlier value, and the reload below drops the deleted copy
        // from the grid.
        if (resultado != mrOk)
            TDMProdutos::ExcluirProduto(nova);
        else
            CdProdutoLocalizar = nova;
        Atualiza();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

// Exports with the same firm, group, status and order as the list on screen. Returns the file's
// path, or an empty string after showing the error.
QString TBrwProdutos::ExportaCompleto()
{
    const QString pasta = DMParametros ? DMParametros->DsPastaDocumentos : QString();
    try {
        const QString arquivo = TDMProdutos::ExportaCompleto(CdFornecedorFiltro, CdGrupoFiltro, cbStatus->currentIndex(),
                                                             ColunaOrdem, pasta,
                                                             DMParametros && DMParametros->InUtilizaColecao);
        MostraMensagem(QStringLiteral("Arquivo salvo em ") + arquivo);
        return arquivo;
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return QString();
    }
}

// ---------------------------------------------------------------------------


void RegistraCadastrosProdutos()
{
    RegistraBrowse<TBrwProdutos>(QStringLiteral("TBrwProdutos"));
    RegistraBrowse<TBrwGrades>(QStringLiteral("TBrwGrades"));
    RegistraBrowse<TBrwCartelas>(QStringLiteral("TBrwCartelas"));
    RegistraBrowse<TBrwColecoes>(QStringLiteral("TBrwColecoes"));
    RegistraBrowse<TBrwAlmoxarifados>(QStringLiteral("TBrwAlmoxarifados"));
    RegistraBrowse<TBrwFamilias>(QStringLiteral("TBrwFamilias"));
    RegistraBrowse<TBrwUnidadesMedida>(QStringLiteral("TBrwUnidadesMedida"));
    RegistraBrowse<TBrwClassificacoesFiscais>(QStringLiteral("TBrwClassificacoesFiscais"));
    // "Novo" of the product toolbar button: one product form around its own
    // data module, again after each saved product.
    JanelasMenu::Registra(QStringLiteral("TCadProdutos.Incluir"), [](QWidget *dono, const QVariantList &args) {
        // Uses the open module if there is one and otherwise creates one for this call alone,
        // which is deleted on both the normal and the error path.
        const bool criou = DMProdutos == nullptr;
        TDMProdutos *dm = criou ? new TDMProdutos(nullptr) : DMProdutos;
        int r = 0;
        try {
            dm->CdProdutoAtual = 0;
            // Declared inside the try block so that the form is destroyed before its data module
            // is deleted, also when an exception is thrown.
            TCadProdutos cad(dono);
            r = cad.Incluir(args.value(0, 0).toInt());
        } catch (...) {
            if (criou)
                delete dm;
            // The error is passed on after the cleanup, so the caller still learns of it.
            throw;
        }
        if (criou)
            delete dm;
        return r;
    });
    JanelasMenu::RegistraModulo(QStringLiteral("TDMProdutos"),
                                [](QObject *dono) { return std::unique_ptr<QObject>(new TDMProdutos(dono)); });

    // Optional arguments are the firm and the group; those given become fixed filters in FormShow.
    // Returns the product's code and supplier number as a list, or an invalid QVariant if the user
    // cancelled or no product was recorded.
    Escolhas::Registra(QStringLiteral("TBrwProdutos"), [](QWidget *dono, const QVariantList &args) {
        TBrwProdutos b(dono);
        b.CdFornecedorFiltro = args.value(0, 0).toInt();
        b.CdGrupoFiltro = args.value(1, 0).toInt();
        if (b.Executa(false, false) != TBrwPadrao::mrOk || b.CdProdutoSelecionado <= 0)
            return QVariant();
        return QVariant(QVariantList{b.CdProdutoSelecionado, b.NrProdutoSelecionado});
    });
    // These pickers use the keys under which the browses were registered above, but in a separate
    // registration, so a new browse that also serves as a picker needs both calls.
    RegistraEscolha<TBrwGrades>(QStringLiteral("TBrwGrades"));
    RegistraEscolha<TBrwColecoes>(QStringLiteral("TBrwColecoes"));
    RegistraEscolha<TBrwAlmoxarifados>(QStringLiteral("TBrwAlmoxarifados"));
    RegistraEscolha<TBrwFamilias>(QStringLiteral("TBrwFamilias"));
    RegistraEscolha<TBrwUnidadesMedida>(QStringLiteral("TBrwUnidadesMedida"));
    RegistraEscolha<TBrwClassificacoesFiscais>(QStringLiteral("TBrwClassificacoesFiscais"));
}
