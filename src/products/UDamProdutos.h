#pragma once
// The product registry's data module: the product row with its defaults,
// checks and descriptions, its prices per payment term, its codes per firm,
// its images and production-sheet inputs, the browse's list and the copy
// and deletion procedures. One instance at a time (DMProdutos).

#include "registry/UCadastro.h"

#include <QStringList>

class TDMProdutos : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMProdutos(QObject *dono = nullptr);
    ~TDMProdutos() override;

    int CdProdutoAtual = 0;       // the product the windows work on
    QStringList ListaInsumos;     // "description [code]" per input
    int CdFornecedorInclusao = 0; // firm a new product starts with (0 none)

    TQuery *const TabProdutos = Tab;
    TQuery *const TabPrecosCondicao;       // :CdFornecedor, :CdProduto
    TModeloGrade *const vwProdutosFornecedores;  // codes per firm of the product
    TQuery *const TabProdutosFornecedores;  // one code row: :CdProduto, :Item
    TQuery *const TabImagens;              // :CdProduto
    TModeloGrade *const vwImagens;
    TQuery *const TabInsumos;              // :CdProduto
    TQuery *const qTotalInsumos;           // :CdProduto; NrOrdem (largest) and VlInsumos
    TModeloGrade *const vwProdutos;        // the browse's list

    // Opens the product row of CdProdutoAtual (0 gives an empty set).
    void AbreProduto();
    // Reopens the prices per term of the current product under its current firm.
    void AbrePrecosCondicao();
    void AbreProdutosFornecedores();
    // Opens the code row `item` of the current product (none for 0).
    void AbreProdutoFornecedor(int item);
    void AbreImagens();
    void AbreInsumos();
    void AbreTotalInsumos();
    // The first line of ListaInsumos holding the text; empty when none.
    QString LinhaInsumo(const QString &texto) const;

    // The input column of the production sheet shows the list line of the
    // row's input ("description [code]"; empty for 0 or none) and takes the
    // code written between the first "[" and the "]" after it; any other
    // text leaves `atual` as it is.
    QString TextoInsumo(const QVariant &CdInsumo) const;
    static QVariant InsumoDigitado(const QString &texto, const QVariant &atual);
    // Posts the production-sheet row; an input already on the sheet is told
    // in words.
    void GravaInsumo();

    // A product code taken by another product of the same firm.
    static const QString MsgCodigoRepetido;
    // The code proposed for a new product of the firm, from its numeric codes.
    static QString ProximoCodigoProduto(int CdFornecedor);
    // True when another product of the firm has the code (the product
    // CdProdutoExcluido, when above 0, not counted).
    static bool CodigoExistente(const QString &NrProdutoFornecedor, int CdFornecedor, int CdProdutoExcluido);
    static void ExcluirProduto(int CdProduto);
    // The copy's key; 0 or less when nothing was copied.
    static int CopiaProduto(int CdProduto);
    // The browse's list: every product under its own code (CdChaveSel 0)
    // and, with `auxiliares`, once more under each firm's code (CdChaveSel
    // the firm, InTipoSel 1). Filters of 0 take no part; InStatus 0 all,
    // 1 active, 2 inactive. Rows are keyed by (CdProduto, CdChaveSel).
    static QString SqlLista(int CdFornecedor, int CdGrupoProduto, int InStatus, bool auxiliares, TParametros &p);
    // The full spreadsheet export of the own-code rows with the browse's
    // filters, in the order of `coluna`, written to `pasta`/produtos.xlsx;
    // the file's path. EErro/EErroBanco when the rows cannot be read back
    // (then no file is written).
    static QString ExportaCompleto(int CdFornecedor, int CdGrupoProduto, int InStatus, const QString &coluna,
                                   const QString &pasta, bool comColecao);
    // The next item of the product's codes per firm, under the table's key lock.
    static int ProximoItemFornecedor(int CdProduto);
};
extern TDMProdutos *DMProdutos;
