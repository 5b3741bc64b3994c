#pragma once
// The product register report: the registered products of every status,
// grouped by represented firm and product group, landscape (tax
// classification and size grid) or portrait (packing and barcodes), and its
// filter dialog (firm, group, product or product-code fragment).

#include "data/DataSet.h"
#include "registries/URotClientes.h"
#include "report/URelatorio.h"
#include "shell/UJanelasMenu.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
class TCamposFiltro;
class TDateEdt;

class TRelCadastroProdutos : public QObject {
    Q_OBJECT
public:
    explicit TRelCadastroProdutos(QObject *dono = nullptr) : TRelCadastroProdutos(false, dono) {}
    ~TRelCadastroProdutos() override;

    TRelatorio QuickRep1;
    TQuery qProdutos;
    TRelMemo *QRMemo1;
    TRelDataHora *qrDateTime;
    TRelImagem *QRImage1;

    // `CdProduto` narrows the landscape layout to that product; the portrait
    // layout lists every product whose code contains NrProdutoFornecedor.
    void Imprimir(const QStringList &Cabecalho, const QString &NrProdutoFornecedor, int CdFornecedor,
                  int CdGrupoProduto, int CdProduto = 0);

protected:
    TRelCadastroProdutos(bool retrato, QObject *dono);
    const bool m_retrato;

private:
    TRelatorioAberto m_aberto;
};

class TRelCadastroProdutosRetrato : public TRelCadastroProdutos {
    Q_OBJECT
public:
    explicit TRelCadastroProdutosRetrato(QObject *dono = nullptr) : TRelCadastroProdutos(true, dono) {}
};

class TSelProdutos : public QDialog {
    Q_OBJECT
public:
    explicit TSelProdutos(QWidget *dono = nullptr);

    int Executar(int Relatorio);

    int Relatorio = 0;
    int CdProduto = 0;  // the chosen product, 0 = none
    TCampoCodigo Fornecedor, Grupo, Produto;
    TDateEdt *DateEdt1, *DateEdt2;
    QRadioButton *rbPaisagem, *rbRetrato;
    QPushButton *btnOK, *btnFechar;
    TCamposFiltro *Campos;

    QStringList Cabecalho() const;
    void btnOKClick();
    // The print, by layout; replaced by tests.
    static std::function<void(bool Retrato, const QStringList &Cabecalho, const QString &NrProdutoFornecedor,
                              int CdFornecedor, int CdGrupoProduto, int CdProduto)>
        ExecutaRelatorio;

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool SaiProduto();
};
