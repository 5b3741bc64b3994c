#pragma once
// The grid a clerk types rows into: a table view bound to a dataset, each
// cell edited in place with the editor its field's type asks for (text cut
// at the column's width, numbers and amounts in the shared format with "."
// typed as ",", dates, code cells with their picker button and exit check,
// pick lists). Enter moves to the next column; on the column that ends a
// row it posts the row and appends a new one. Delete asks and deletes, Esc
// drops the row being typed. Every write goes through the dataset, so the
// row-version check, the server's rights and the rules before posting apply;
// a refused post keeps what was typed and puts the cursor on the field the
// message names.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

class TDataSet;
class TField;

struct TColunaEdicao {
    QString Campo;            // field of the dataset
    QString Titulo;
    int Largura = 0;          // pixels; 0 from the field's width
    bool SoLeitura = false;   // shown tinted, never edited (calculated totals)
    QString Formato;          // display mask; the field's DisplayFormat when empty
    bool Maiusculas = false;  // typed text kept in upper case
    // A code cell: leaving it with a code `Existe` does not know refuses it
    // with "<RotuloCodigo> não cadastrado(a) !"; F2 or the cell's button runs
    // `Escolhe` (null when nothing was picked) and stores the picked key.
    QString RotuloCodigo;
    std::function<bool(const QVariant &)> Existe;
    std::function<QVariant()> Escolhe;
    // A pick-list cell: the lines offered, the text shown for a value and the
    // value a chosen line gives (the current value when the line gives none).
    QStringList Lista;
    std::function<QString(const QVariant &)> TextoLista;
    std::function<QVariant(const QString &, const QVariant &)> ValorLista;
    bool AbreLista = false;   // the list drops down as the cell is entered
};

class TModeloEdicao : public QAbstractTableModel {
    Q_OBJECT
public:
    TModeloEdicao(TDataSet *dados, QList<TColunaEdicao> colunas, QObject *pai = nullptr);

    TDataSet *Dados() const { return m_dados; }
    const QList<TColunaEdicao> &Colunas() const { return m_colunas; }
    TField *Campo(int coluna) const;
    // The grid row of the dataset's current row (the row being inserted
    // included); -1 when none.
    int LinhaAtual() const;
    // Moves the dataset to a grid row (posting a pending row first).
    void VaiPara(int linha);
    bool Editavel(int coluna) const;
    QString TextoExibido(int linha, int coluna) const;
    // Follows the dataset after a change made outside the grid.
    void Sincroniza();

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;

signals:
    void LinhaDoDataSetMudou();

private:
    QVariant Valor(int linha, int coluna) const;
    TDataSet *m_dados;
    QList<TColunaEdicao> m_colunas;
    int m_linhas = 0;
    int m_posInsercao = -1;
};

class TDBGridEdicao : public QTableView {
    Q_OBJECT
public:
    explicit TDBGridEdicao(QWidget *dono = nullptr);

    // Binds the grid to a dataset with its columns.
    void Liga(TDataSet *dados, const QList<TColunaEdicao> &colunas);
    TDataSet *Dados() const;
    TModeloEdicao *Modelo() const { return m_modelo; }

    // Enter on this column posts the row and appends a new one; -1: Enter
    // only moves on, from the last column back to the first.
    int ColunaGrava = -1;
    // Read-only users look without typing (the server refuses them anyway).
    void SetSomenteLeitura(bool v);
    bool SomenteLeitura() const { return m_somenteLeitura; }

    // Before a row is started; false refuses (e.g. the parent row could not
    // be saved). After a row was posted or deleted.
    std::function<bool()> AntesInserir;
    std::function<void()> AposGravar;
    // Runs just before a row is posted; an exception refuses the post, shown
    // as any refusal (a new parent row stored first so the row carries its key).
    std::function<void()> AntesGravar;
    // The question Delete asks; "Deseja realmente excluir ?" when unset.
    std::function<QString()> TextoExclusao;
    // Replaces a server error's text by the system's own, where one is named
    // (return the text unchanged otherwise).
    std::function<QString(const std::exception &)> TraduzErro;

    // Posts the row being typed; false (message shown, cursor on the field it
    // names) when refused. An appended row nothing was typed into is dropped.
    bool GravaLinha();
    // Starts a new row at the end and puts the cursor on its first column.
    bool NovaLinha();
    // Asks and deletes the current row.
    void ExcluiLinha();
    // Drops the row being typed.
    void CancelaLinha();
    // Runs the picker of a code column for the current row.
    void Escolhe(int coluna);
    // Checks the code of a column of the current row; false with the message
    // shown and the cursor on that cell.
    bool ConfereCodigo(int coluna);
    // The cell the cursor is on.
    void VaiPara(int linha, int coluna);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void currentChanged(const QModelIndex &atual, const QModelIndex &anterior) override;
    void focusInEvent(QFocusEvent *e) override;
    bool edit(const QModelIndex &indice, EditTrigger gatilho, QEvent *evento) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint dica) override;

private:
    friend class TDelegadoEdicao;
    void Avanca();
    void MostraErro(const std::exception &e);
    bool Editando() const;
    TModeloEdicao *m_modelo = nullptr;
    bool m_somenteLeitura = false;
    bool m_ajustando = false;
    bool m_digitou = false;  // something was typed into the row being inserted
    bool m_avancaAoFechar = false;
};

// The editors of the grid's cells.
class TDelegadoEdicao : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TDelegadoEdicao(TDBGridEdicao *grade);
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    TDBGridEdicao *m_grade;
};
