#pragma once
// The product form (TCadProdutos): the product record on five tabs, with its
// prices per payment term, codes per firm, commission rules and images.

#include "registry/UCadastro.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TDBGrid;
class TDBGridEdicao;
class TDMProdutos;

// Loads the picture file as the path stands (nothing rewritten or searched
// for). Empty path or missing file: the picture is cleared and false is
// returned. A file whose format cannot be read: the control shows why and
// EErro is raised with the same text.
bool CarregaImagemProduto(QLabel *Controle, const QString &Arquivo);

class TCadProdutos : public TCadPadrao {
    Q_OBJECT
public:
    // The caller sets DMProdutos->CdProdutoAtual first.
    explicit TCadProdutos(QWidget *dono);

    int Incluir(int CdFornecedor);  // 1 when the product was saved
    int Alterar();
    bool Excluir();                 // true when the product was deleted

    TDMProdutos &DMP;
    QTabWidget *pgcProdutos;
    QCheckBox *chkAtivo;
    QGroupBox *grpCodigos;
    TDBGrid *grdCodigos, *grdComissoes, *grdImagens;
    TDBGridEdicao *grdPrecos;  // prices per payment term, typed in place
    QPushButton *btnIncluirCodigo, *btnAlterarCodigo, *btnExcluirCodigo;
    QPushButton *btnIncluirComissao, *btnAlterarComissao, *btnExcluirComissao;
    QPushButton *btnIncluirImagem, *btnAlterarImagem, *btnExcluirImagem;
    QLabel *lblImagem, *lblDescricaoImagem;
    TModeloGrade *vwComissoes;

    // Posts the product when it is being edited or inserted and puts it in
    // edit again; false (message shown) when the post failed.
    bool GravaProduto();
    void Codigo(int operacao);    // 0 Incluir, 1 Alterar, 2 Excluir
    void Imagem(int operacao);
    void Comissao(int operacao);
    void MostraImagem();          // the picture of the current image row

public slots:
    void btnOKClick() override;

protected:
    void AoMostrar() override;
    bool PosicionaLinha() override;
    void PreparaInclusao() override;

private:
    void MudaPagina(int pagina);
    void SaiFornecedor();
    void SaiCodigo();
    QWidget *Pagina(const QString &titulo);
    int m_paginaAtual = 0;
    bool m_mudandoPagina = false;
    bool m_saindo = false;
    QString m_codigoProposto;  // the code the firm's exit last proposed
};
