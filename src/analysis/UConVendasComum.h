#pragma once
// What the sales consultations share: the order list on a keyed grid with
// "Ver Pedido", "Imprimir" and "Excel", the window's keys (Enter to the next
// control or grid column, Esc closes, F2 the picker of a code box), the
// check of a code box when it is left, and the entries "Name [code]" of
// their drop-down lists.

#include "browse/UDBGrid.h"
#include "data/ModeloGrade.h"

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The read-only grid of a consultation: Enter goes to the next column, from
// the last back to the first.
class TGradeConsulta : public TDBGrid {
    Q_OBJECT
public:
    using TDBGrid::TDBGrid;

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

// The text between the first "[" and the next "]" of a list entry, trimmed
// (at most 50 characters); empty when there is none.
QString CodigoDaEntrada(const QString &entrada);

// Fills a list with "Selecione uma Representada..." and the represented
// firms of the client's orders (any status) as "Name [code]", the code also
// the entry's data; the number of firms.
int PreencheRepresentadas(QComboBox *cb, int CdCliente);

// Shows an order read-only in the order entry, on an orders module made for
// that view and freed afterwards (also when it fails).
void VerPedidoConsulta(QWidget *dono, int CdPedido);
// Prints an order with the configured layout, on an orders module made for
// the print; `Via` is the copy printed by the layouts that have two.
void ImprimePedidoConsulta(QWidget *dono, int CdPedido, const QString &Via);

class TConVendasBase : public QDialog {
    Q_OBJECT
public:
    explicit TConVendasBase(QWidget *dono, const QString &nome, const QString &titulo);

    TGradeConsulta *DBGrid1;
    TModeloGrade *qVendas;
    QPushButton *btnVerPedido, *btnImprimir, *btnExcel, *btnFechar;
    QHBoxLayout *Botoes;

    // The order key of the grid's current row; 0 when there is none.
    virtual int PedidoAtual();
    void btnVerPedidoClick();
    void btnImprimirClick();
    // Writes the grid's visible columns into "vendas.xlsx" in the documents
    // folder; the file written.
    QString Exporta();
    void btnExcelClick();

    // The copy the order print sends to the layouts that have two.
    virtual QString Via() const { return QStringLiteral("C"); }
    // The file of the "Excel" button.
    static const QString ArquivoExcel;

protected:
    // Builds a code box row (caption, code, picker button, name) and watches it.
    QLineEdit *CampoCodigo(QLayout *onde, const QString &rotulo, const QString &nomeCodigo, QToolButton *&botao,
                           const QString &dica, QLineEdit *&nome, const QString &textoNome);
    QComboBox *Lista(const QString &nomeObj);
    // Opens the list; titles, widths (in characters) and formats of its columns.
    struct TColuna {
        const char *Campo;
        const char *Titulo;
        int Largura;
        QString Formato;
    };
    void AbreGrade(const QString &sql, const QStringList &chave, const TOrdemGrade &ordem, const TParametros &p,
                   const QList<TColuna> &colunas, const QStringList &ocultas);
    // A client code box: the client typed when it is registered (its name
    // shown beside it), else 0 ("[Todos]", and for an unknown code the
    // message and the focus back).
    int ClienteDaCaixa(QLineEdit *codigo, QLineEdit *nome);
    // Types the client into the box and leaves it.
    void PoeClienteNaCaixa(QLineEdit *codigo, int CdCliente);
    // The client picker for that box.
    void EscolheClienteNaCaixa(QLineEdit *codigo);
    // Leaving a code box (unless towards "&Fechar"); F2 in it.
    virtual void SaiCodigo(QLineEdit *codigo) = 0;
    virtual void EscolheCodigo(QLineEdit *codigo) = 0;

    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *e) override;

    QList<QLineEdit *> m_codigos;
    bool m_saindo = false;
};

// A consultation of one client's sales: the client box with its name, the
// lists of the represented firms and products the client bought (any status)
// and the grid filtered by them.
class TConVendasCliente : public TConVendasBase {
    Q_OBJECT
public:
    TConVendasCliente(QWidget *dono, const QString &nome, const QString &titulo, const QString &nomeCodigo);

    QLineEdit *EditCdCliente, *Edit2;
    QToolButton *sbClientes;
    QComboBox *cbRepresentadas, *cbProdutos;

    int CdClienteAtual = 0;
    int CdFornecedor = 0;
    // The product chosen: its firm's code as the list shows it and its key,
    // which the grid filters on.
    QString NrProdutoFornecedor;
    int CdProduto = 0;

    // Types the client into the box and runs the client choice.
    void EscolheCliente(int CdCliente);
    void CarregaRepresentadas();
    void CarregaProdutos();
    virtual void Atualiza() = 0;
    void cbRepresentadasChange();
    void cbProdutosChange();

protected:
    void SaiCodigo(QLineEdit *codigo) override;
    void EscolheCodigo(QLineEdit *codigo) override;
    QVBoxLayout *Topo;
};

// Registers the sales consultations with the main menu and with the windows
// that open the client orders consultation (URegistraConsultasVendas.cpp,
// which sits above the consultations; none of them includes it).
void RegistraConsultasVendas();
