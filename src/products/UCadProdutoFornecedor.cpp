/*
 * Two small forms built on TCadPadrao that edit datasets belonging to the shared DMProdutos, which
 * must therefore exist before either form is constructed. The first form fetches its own row: its
 * public operations put the item number in m_item, and PreparaInclusao or PosicionaLinha then
 * opens the dataset with it. The second has no key of its own and works on whatever row the caller
 * has made current in TabImagens. Neither form holds a copy of the data, so what is typed goes to
 * the same datasets the product form reads.
 */
#include "UCadProdutoFornecedor.h"

#include "UDamProdutos.h"
#include "dialogs/USelDiretorio.h"
#include "UFamilias.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "widgets/CustomDBEdit.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QToolButton>

TCadProdutoFornecedor::TCadProdutoFornecedor(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadProdutoFornecedor"), QStringLiteral("Cadastro de Código Auxiliar"), *DMProdutos,
                 DMProdutos->TabProdutosFornecedores)
{
    EscCancela = true;
    CancelaPergunta = false;  // Cancela drops the changes without a question
    // The check tests DMParametros first, so without that object no firm counts as existing.
    CampoCodigo("CdFornecedor", "Fornecedor", [](int cd) { return DMParametros && DMParametros->ExisteFornecedor(cd); },
                [this] { return EscolheFornecedor(this); }, QStringLiteral("sbFornecedores"),
                QStringLiteral("Consulta Fornecedores"), QStringLiteral("DsFornecedor"));
    Campo("NrProdutoFornecedor", "Código Auxiliar", {.Maiusculas = true, .Largura = 180});
    Campo("DsProduto", "Descrição");
    Campo("DsDescricaoComplementar", "Complementar");
    Grupo(QStringLiteral(" Informações sobre Compras "));
    Campo("DtUltimaCompra", "Data Última", {.Largura = 110});
    Campo("VlUltimaCompra", "Valor Última", {.Decimal = true, .Largura = 110});
    Campo("QtEmbalagem", "Embalagem", {.Decimal = true, .Largura = 110, .Dica = QStringLiteral("(Qtde.)")});
    Campo("DsTamanho", "Tamanho", {.Largura = 160});
    FimGrupo();
    Grupo(QStringLiteral(" Cadastro do Produto "));
    auto *codigo = new QLineEdit(this);
    codigo->setObjectName(QStringLiteral("edtCodigoProduto"));
    codigo->setReadOnly(true);
    codigo->setFocusPolicy(Qt::NoFocus);
    // The reference code is copied once as plain text and is not tied to the dataset. A closed or
    // empty product dataset leaves the box blank.
    codigo->setText(DMProdutos->TabProdutos->Active() && !DMProdutos->TabProdutos->IsEmpty()
                        ? DMProdutos->TabProdutos->FieldByName(QStringLiteral("NrProdutoFornecedor")).AsString()
                        : QString());
    Linha(QStringLiteral("Código"), codigo, new QLabel(QStringLiteral("(Referência)"), this));
    Campo("Item", "Item", {.SoLeitura = true, .Largura = 70});
    FimGrupo();
    Fecha();
}

int TCadProdutoFornecedor::Incluir()
{
    // Clears an item number left by an earlier change or deletion on the same object.
    m_item = 0;
    return TCadPadrao::Incluir();
}

int TCadProdutoFornecedor::Alterar(int CdItem)
{
    // m_item has to be set before the base class runs, because PosicionaLinha takes the row's
    // number from it.
    m_item = CdItem;
    return TCadPadrao::Alterar(false);
}

bool TCadProdutoFornecedor::Excluir(int CdItem)
{
    m_item = CdItem;
    return TCadPadrao::Excluir();
}

void TCadProdutoFornecedor::PreparaInclusao()
{
    // Item 0 stands for no existing row: TCadProdutos::Codigo lets a change or deletion through
    // only with a number above 0.
    DMProdutos->AbreProdutoFornecedor(0);
}

bool TCadProdutoFornecedor::PosicionaLinha()
{
    DMProdutos->AbreProdutoFornecedor(m_item);
    // An empty result means the item was not found, for instance because it was deleted after the
    // grid was read.
    return !Dados->IsEmpty();
}

void TCadProdutoFornecedor::done(int r)
{
    TCadPadrao::done(r);
    // The dataset belongs to DMProdutos and outlives the form, so it is closed here, after the
    // base class has finished with it.
    Dados->Close();
}

// ---------------------------------------------------------------------------

const QString TCadImagemProduto::FiltroImagens = QStringLiteral(
    "All (*.jpeg *.jpg *.bmp *.ico *.emf *.wmf);;JPEG Image File (*.jpeg);;JPEG Image File (*.jpg);;"
    "Bitmaps (*.bmp);;Icons (*.ico);;Enhanced Metafiles (*.emf);;Metafiles (*.wmf)");

TCadImagemProduto::TCadImagemProduto(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadImagemProduto"), QStringLiteral("Cadastro de Imagem do Produto"), *DMProdutos,
                 DMProdutos->TabImagens)
{
    CancelaPerguntaSempre = true;  // Cancela asks, changed or not
    Campo("CdImagem", "Código", {.SoLeitura = true, .Largura = 70});
    Campo("DsFigura", "Descrição/Nome");
    auto *arquivo = Campo("DsArquivo", "Arquivo da Imagem");
    auto *botoes = new QWidget(this);
    auto *h = new QHBoxLayout(botoes);
    h->setContentsMargins(0, 0, 0, 0);
    auto *sbImagem = new QToolButton(botoes);
    sbImagem->setObjectName(QStringLiteral("sbImagem"));
    sbImagem->setToolTip(QStringLiteral("Consulta Imagens"));
    sbImagem->setText(QStringLiteral("..."));
    sbImagem->setFocusPolicy(Qt::NoFocus);
    auto *sbLimpa = new QToolButton(botoes);
    sbLimpa->setObjectName(QStringLiteral("sbLimpaImagem"));
    sbLimpa->setToolTip(QStringLiteral("Limpa Imagem Atual"));
    sbLimpa->setText(QStringLiteral("X"));
    sbLimpa->setFocusPolicy(Qt::NoFocus);
    h->addWidget(sbImagem);
    h->addWidget(sbLimpa);
    // The buttons beside the file's edit.
    if (auto *g = qobject_cast<QGridLayout *>(m_grade)) {
        // The last grid row is the one DsArquivo has just taken. A field added between that Campo
        // and this line would draw the buttons to its own row.
        const int linha = g->rowCount() - 1;
        g->addWidget(botoes, linha, 2, 1, 2);
    }
    Fecha();
    Q_UNUSED(arquivo);
    connect(sbImagem, &QToolButton::clicked, this, [this] { EscolheArquivo(); });
    connect(sbLimpa, &QToolButton::clicked, this, [this] { LimpaArquivo(); });
}

void TCadImagemProduto::EscolheArquivo()
{
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Consulta Imagens"), PastaInicialArquivos(),
                                                         FiltroImagens);
    if (arquivo.isEmpty())
        return;
    // A row that is merely being browsed must enter edit before a field can take a value; a row
    // already in insert or edit keeps its state.
    if (Dados->State() == TEstadoDataSet::dsBrowse)
        Dados->Edit();
    // Just the chosen path goes into the row; the picture itself is not read or copied here.
    Dados->FieldByName(QStringLiteral("DsArquivo")).SetValue(arquivo);
}

void TCadImagemProduto::LimpaArquivo()
{
    if (Dados->State() == TEstadoDataSet::dsBrowse)
        Dados->Edit();
    // Clears the path in the row and leaves the file on disk alone.
    Dados->FieldByName(QStringLiteral("DsArquivo")).Clear();
}

bool TCadImagemProduto::PosicionaLinha()
{
    // Opens nothing: the caller must have located the row beforehand, as TCadProdutos::Imagem does
    // by CdImagem.
    return Dados->Active() && !Dados->IsEmpty();
}

bool TCadImagemProduto::Excluir()
{
    return TCadPadrao::Excluir();
}
