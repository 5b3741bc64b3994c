#pragma once
// The one filter dialog behind the twenty report kinds over orders, quotes,
// commissions and deliveries: the filters of the order and of its client,
// the set-up of each kind, the remembered values, and the print button that
// turns the filters into header lines and values and runs the kind's report.

#include "UFiltroVendas.h"
#include "registries/URotClientes.h"

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDateEdt;

class TSelPedidos : public QDialog {
    Q_OBJECT
public:
    explicit TSelPedidos(QWidget *dono = nullptr);
    ~TSelPedidos() override;

    int Executar(int Relatorio);
    // "C" loads the remembered values, "S" writes them.
    void CarregaSalvaFiltros(const QString &Modo);
    QString ListaStatus() const;
    QString ListaPrioridades() const;
    // The header lines and the values of the current filters.
    QStringList Cabecalho() const;
    TFiltroVendas Filtro() const;
    // The print button; the report runs on the login's connection.
    void btnImprimirClick();
    // The report of a kind, run by the print button: the one registered for
    // the kind (RegistraRelatorioVendas), or a message that it is not
    // available yet. Replaced by tests.
    static std::function<void(int Relatorio, const QStringList &Cabecalho, const TFiltroVendas &Filtro)> ExecutaRelatorio;

    int Relatorio = 0;
    QString ListaFornecedores, ListaRegioes;
    int CdProduto = 0, CdProdutoSelecionado = 0;

    TDateEdt *DateEdt1, *DateEdt2;
    QComboBox *cbData, *cbComissoes, *cbTrocas, *cbPedidos, *cbNumeracao, *cbStatus, *cbPrioridade, *cbVisao,
        *cbConsiderar, *cbExibir;
    QLabel *LabelComissao, *LabelFornecedor, *LabelPedidos, *LabelVisao, *LabelConsiderar, *LabelExibir;
    QListWidget *cbxStatus, *cbxPrioridade;
    QCheckBox *ckbQuebrarRepresentada, *ckbComissoes, *ckbQuebrarVendedor, *ckbResumoVendedor,
        *ckbQuebrarUnidadeProd, *ckbExibirComissoes;
    TCampoCodigo Filial, Cliente, Fornecedor, Vendedor, GrupoProdutos, Produto, Colecao, Cidade, Regiao,
        TipoCliente, CondicaoPagto, Atividade, GrupoEmpresa;
    QLineEdit *EditCdEstado;
    QPushButton *btnImprimir, *btnFechar;

    // The exit of a code field: false (after the message, the focus back)
    // when its code is not registered.
    bool Sai(QLineEdit *codigo);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct TCampo;
    void FormShow();
    void Escolhe(QLineEdit *codigo);
    void EscolheMultiplos(TCampoCodigo &campo, QString &lista, bool regioes);
    static QString Lista(const QListWidget *lista, const QComboBox *combo);
    int Codigo(const TCampoCodigo &c) const;
    QList<TCampo> Campos();
    bool m_conferindo = false;  // a field's exit check is running
};

using TRelatorioVendas = std::function<void(const QStringList &Cabecalho, const TFiltroVendas &Filtro)>;
// The report the filter's print button runs for a kind.
void RegistraRelatorioVendas(int Relatorio, TRelatorioVendas imprime);

// Registers the order-report filter with the main menu and the reports of
// this subsystem with the filter (URegistraRelatoriosVendas.cpp, which sits
// above the reports; this unit includes none of them).
void RegistraRelatoriosVendas();
