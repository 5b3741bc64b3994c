#pragma once
// The cash flow consultation (TConFluxoCaixa): the filter, the matrix of
// management classes by day, week or month or the summary by date with its
// running balance, the documents of a cell (TConDocumentosFluxo, which
// opens a title or a movement) and the spreadsheet of the grid.

#include "finance/UFluxoCaixa.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;
class TDateEdt;
class TPlanilha;

// Rows of values with their captions, read-only, for the consultation's
// grids: amounts and dates shown through their masks, amounts to the right.
class TTabelaValores : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    QStringList Titulos;
    QStringList Mascaras;  // per column; amounts and dates
    QVector<QVector<QVariant>> Linhas;
    // Colours and fonts of a cell (Qt roles other than display).
    std::function<QVariant(int linha, int coluna, int papel)> Estilo;

    void Define(const QStringList &titulos, const QStringList &mascaras, QVector<QVector<QVariant>> linhas);
    QString Texto(int linha, int coluna) const;

    int rowCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : int(Linhas.size()); }
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : int(Titulos.size()); }
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override;
};

class TConFluxoCaixa : public QDialog {
    Q_OBJECT
public:
    explicit TConFluxoCaixa(QWidget *dono = nullptr);
    ~TConFluxoCaixa() override;

    QDate DtInicioConsulta;
    TFiltroFluxo FiltroConsulta;     // the filter of the last "Atualizar"
    TResultadoFluxo Resultado;
    TSelecaoFluxo SelecaoDocumentos; // the last clicked cell

    // The filter as the controls hold it.
    TFiltroFluxo Filtro() const;
    void Atualizar();
    // Chooses the documents of a cell of the grid (view row and column).
    void EscolheCelula(int linha, int coluna);
    void Documentos();
    // Writes the grid to the spreadsheet file; its path, empty on failure.
    QString Excel();
    // The grid as a sheet: the two header lines, the captions, the rows.
    void MontaPlanilha(TPlanilha &p) const;
    static QString ArquivoExcel();

    QGroupBox *gbParametros, *rgOpcaoData, *rgExibicao, *rgConciliacao;
    TDateEdt *edtDtInicial, *edtDtFinal;
    QLineEdit *edtFilial, *edtNomeFilial, *edtClasse, *edtNomeClasse;
    QToolButton *sbFilial, *sbClasse;
    QLabel *lbFilial, *lbClasse;
    QComboBox *cbNatureza, *cbMovtoFin;
    QCheckBox *cbxPrevisoes;
    QRadioButton *rbDiario, *rbSemanal, *rbMensal, *rbDetalhado, *rbResumo, *rbTodos, *rbConciliados,
        *rbNaoConciliados;
    QPushButton *btnAtualizar, *btnDocumentos, *btnExcel, *btnFechar;
    QTableView *grdFluxo;
    TTabelaValores *Modelo;
    QMenu *PopupGrade;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool AplicaFilial();
    bool AplicaClasse();
    void EscolheFilial();
    void EscolheClasse();
    void Habilita(bool sim);
    void MostraResultado();
    QVariant EstiloCelula(int linha, int coluna, int papel) const;
    void RegistroFiltroData(bool grava);
};

class TConDocumentosFluxo : public QDialog {
    Q_OBJECT
public:
    explicit TConDocumentosFluxo(QWidget *dono = nullptr);

    // Lists the documents of the cell under the filter of the consultation
    // and shows the window.
    int Executa(const TFiltroFluxo &filtro, const TSelecaoFluxo &selecao);
    // Reads the list without showing it.
    void Monta(const TFiltroFluxo &filtro, const TSelecaoFluxo &selecao);
    // Opens the current row's title or movement.
    void Visualizar();

    QTableView *grdDocumentos;
    TTabelaValores *Modelo;
    QPushButton *btnVisualizar, *btnFechar;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

// A typed text code (branch, class): empty shows `vazio`; one that
// `existe` refuses shows `vazio`, takes the focus back and raises
// "<rotulo> não cadastrado(a) !" (false); otherwise its description.
bool AplicaCodigoTexto(QLineEdit *codigo, QLineEdit *nome, const QString &vazio, const QString &rotulo,
                       const std::function<bool(const QString &)> &existe,
                       const std::function<QString(const QString &)> &descricao);

// A code field of a filter: its caption, its edit, the check of the typed
// code and its picker.
struct TCampoFiltro {
    QLabel *Rotulo;
    QLineEdit *Codigo;
    std::function<bool()> Aplica;
    std::function<void()> Escolhe;
    std::function<bool()> Ativo = [] { return true; };
};
// The keys and the mouse of a filter window with code fields: leaving a
// code checks it (unless towards `fechar` or because the window lost the
// focus); F2 or a click on the caption opens the picker; Enter presses a
// focused button or moves to the next control. True when it took the event.
bool EventoFiltro(QDialog &janela, QObject *objeto, QEvent *evento, QWidget *fechar, const QList<TCampoFiltro> &campos);
// Enter in a read-only grid: the next shown column, from the last back to
// the first.
void ProximaColuna(QTableView *grade);

void RegistraFluxoCaixa();
