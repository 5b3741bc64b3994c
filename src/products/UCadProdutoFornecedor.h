#pragma once
// The two small dialogs of the product form: one code of the product for a
// firm (TCadProdutoFornecedor) and one image row (TCadImagemProduto).

#include "registry/UCadastro.h"

class TCadProdutoFornecedor : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadProdutoFornecedor(QWidget *dono);
    int Incluir();
    int Alterar(int CdItem);
    bool Excluir(int CdItem);

protected:
    bool PosicionaLinha() override;
    void PreparaInclusao() override;
    void done(int r) override;

private:
    int m_item = 0;
};

class TCadImagemProduto : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadImagemProduto(QWidget *dono);
    // Images work on the current row of the images dataset.
    int Alterar() { return TCadPadrao::Alterar(false); }
    bool Excluir();
    // The picture-file dialog's filter.
    static const QString FiltroImagens;
    void EscolheArquivo();
    void LimpaArquivo();

protected:
    bool PosicionaLinha() override;
    void PreparaInclusao() override {}
};
