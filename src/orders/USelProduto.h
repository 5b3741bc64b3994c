#pragma once
// Picking one product among those whose supplier code contains a typed code
// (any represented firm, own and alternative codes).

#include <QDialog>

class QTableWidget;

class TSelProduto : public QDialog {
    Q_OBJECT
public:
    explicit TSelProduto(QWidget *dono = nullptr);
    int CdProdutoSelecionado = 0;
    QString NrProdutoSelecionado;
    QTableWidget *Grade;
    // 1 after "Seleciona" (or a double-click); the caller takes the product then.
    int Executar(const QString &NrProdutoFornecedor);
    void Seleciona();
    void Fechar();
};
