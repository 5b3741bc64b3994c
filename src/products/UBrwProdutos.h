#pragma once
// The product browse and picker (TBrwProdutos): every product under its own
// code and, with codes per firm in use, once more under each firm's code;
// filters by firm, group and status; copy, production and cost sheets; the
// full spreadsheet export.

#include "browse/UBrwPadrao.h"
#include "data/Sql.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class TDMProdutos;

class TBrwProdutos : public TBrwPadrao {
    Q_OBJECT
public:
    explicit TBrwProdutos(QWidget *dono = nullptr);
    ~TBrwProdutos() override;

    int CdFornecedorFiltro = 0;
    int CdGrupoFiltro = 0;
    int CdProdutoSelecionado = 0;
    QString NrProdutoSelecionado;
    int CdProdutoLocalizar = 0;

    TDMProdutos &DM;
    QGroupBox *grpFiltros;
    QComboBox *cbFornecedores, *cbGrupos, *cbStatus;
    QPushButton *btnFichaTecnica, *btnCopiarProduto, *btnCusto;
    QAction *ExcelCompleto1;

    void Atualiza() override;
    void CarregaFornecedores();
    void CarregaGrupos();
    // The file written, empty when nothing was.
    QString ExportaCompleto();
    void CopiarProduto();
    // The search box: the first row, in the list's order, whose sort
    // column begins with the text; -1 when none.
    int Localiza(const QString &texto);

public slots:
    void DBGrid1DblClick() override;

protected:
    void AbreConsulta() override;
    void Incluir() override;
    void Alterar(const QVariant &Chave) override;
    void Excluir(const QVariant &Chave) override;
    void FormShow() override;

private:
    QString m_sqlLista;
    TParametros m_parametrosLista;
    void EscolheFiltros();
    void MostraColunas();
    // 0 for "[Todas]" or an entry without a number.
    static int CodigoEntrada(const QString &entrada);
    static void Preenche(QComboBox *lista, const QString &primeira, TDataSet &dados, const QString &campoDescricao,
                         const QString &campoCodigo, int escolhido);
};

// Registers the product registries' windows with the main menu and their
// pickers. The product picker returns [CdProduto, NrProdutoFornecedor] (the
// picked row's code, a firm's code for a firm row); its arguments are the
// firm filter and the group filter.
void RegistraCadastrosProdutos();
