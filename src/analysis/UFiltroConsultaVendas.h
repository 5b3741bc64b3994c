#pragma once
// The order filter shared by the management consultations (the sales pivot
// and the sales chart): the period with its date basis and the code boxes of
// branch, client, represented firm, agent, product group, product,
// collection and city/state, with their pickers, leave checks, F2 and
// clickable captions.

#include "UFiltroVendas.h"
#include "registries/URotClientes.h"

#include <QDate>
#include <QGroupBox>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QSqlQuery;
class TConexao;
class QComboBox;
class QPushButton;
class QDialog;
class QEvent;
class QTableView;
class QLabel;
class QLineEdit;
class TDateEdt;

// The values of the filter, as the consultations read them.
struct TFiltroPedidoConsulta {
    QDate DtInicial, DtFinal;  // whole days, both included
    int InData = 0;            // index of the date basis
    QString CdFilial;
    int CdCliente = 0, CdFornecedor = 0, CdRepresentante = 0, CdGrupoProduto = 0, CdProduto = 0, CdColecao = 0,
        CdCidade = 0;
    QString CdEstado;
};

// The conditions of the filter over P orders, I items, PR products, C
// clients and CI cities (state only): every value bound. `campoData` is the
// date the period compares (a constant expression chosen by the caller).
// The period runs to the end of its last day.
TCondicoes CondicoesFiltroPedido(const TFiltroPedidoConsulta &f, const QString &campoData, bool comEstado);

// The net value of an item line (I items of P orders): quantity × price ×
// the item's five and the order's seven discount factors, an empty rate
// counting 0.
QString ValorLiquidoItem();

// The items that count as sales (P orders, I items, C clients): regular
// orders, no bonus or exchange on the order or the item, clients (not
// prospects) and orders that invoice something. Written as plain column
// tests so the planner estimates them (an expression over COALESCE it does
// not, and picks nested loops over millions of items).
QString CondicoesVendaRegular();

// Where a consultation reads its sales lines: the order lines (P orders, I
// items, PR products), or, for whole months of the closing date
// (`campoData` P.DtFechamento) without a branch and keys the monthly sums
// keep, those sums (P then VendasMensais, PR joined on its product); and,
// when neither a key nor a filter goes finer than the product's group, the
// sums by client (P then VendasMensaisClientes, no PR). Either way the
// statement joins C clients (and the registries) itself.
struct TFonteVendas {
    bool Mensal = false;
    bool PorCliente = false;
    QString De;                      // the FROM list, P and PR (PR not with PorCliente)
    QString Venda;                   // CondicoesVendaRegular in this source
    QString Data;                    // the date the period and the date keys read
    QString Quantidade, Valor, Comissao;  // each summed and rounded to four places
    // A key or a condition written over P, I, PR, C and CI, in this source.
    QString Chave(const QString &chave) const;
};
TFonteVendas FonteVendas(const TFiltroPedidoConsulta &f, const QString &campoData, const QStringList &chaves);

// The settings, for the open transaction, that a year of sums by client or
// by agent and product (the pivot, the chart, the ranking) runs best with.
extern const char *const SqlAjusteSomas;
// Whether a statement reads the monthly sums.
bool LeSomasMensais(const QString &sql);
// Runs the statement of a consultation's sums (the pivot, the chart) and
// reads its rows, in a transaction of its own (unless in a caller's), with
// those settings when it reads the monthly sums.
QSqlQuery ExecutaSomasConsulta(const QString &sql, const TParametros &parametros, TConexao *conexao = nullptr);

// The keys of a consultation window: Esc closes it, Enter moves to the next
// control, or in the grid to the next column (from the last to the first).
// True when the key was taken.
bool TeclaConsulta(QDialog *janela, QTableView *grade, QObject *objeto, QEvent *evento);

// A button of a consultation window, named, that Enter does not press by default.
QPushButton *BotaoConsulta(QWidget *janela, const QString &nome, const QString &legenda);
// The read-only result grid of a consultation, whole rows selected.
QTableView *GradeConsulta(QWidget *janela, QAbstractItemModel *modelo);
// Sets a grid column to `minimo` pixels, or wider when its title (and, with
// `conteudo`, one of its visible cells) needs more to show whole.
void LarguraColuna(QTableView *grade, int coluna, int minimo, bool conteudo);

class TFiltroConsultaVendas : public QGroupBox {
    Q_OBJECT
public:
    // `basesData`: the captions of the date basis box.
    TFiltroConsultaVendas(QWidget *dono, const QStringList &basesData);

    TFiltroPedidoConsulta Filtro() const;
    // The showing rules: the default branch, the current month, the agent of
    // an agent-bound login fixed.
    void Inicia();
    // The leave check of a code box; false (message shown, focus back) when
    // its code is not registered.
    bool Sai(QLineEdit *codigo);
    // Runs the picker of a code box.
    void Escolhe(QLineEdit *codigo);
    // Whether a product is looked up among the firm of the firm box (the
    // pivot) or among all firms (the chart).
    bool ProdutoPorRepresentada = true;
    // Where the focus may go without the code checks running (the close button).
    QWidget *SemConferir = nullptr;

    TDateEdt *DateEdt1, *DateEdt2;
    QComboBox *cbFiltroData;
    TCampoCodigo Filial, Cliente, Fornecedor, Vendedor, GrupoProdutos, Produto, Colecao, Cidade;
    QLineEdit *EditCdEstado;
    int CdProduto = 0;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct TCampo;
    QList<TCampo> Campos();
    int m_produtoEscolhido = 0;
    bool m_conferindo = false;  // a field's exit check is running
};
