/*
 * Lets rows of a dataset be typed straight into a table view. The model lays the dataset's
 * records, plus a row still being inserted, out as grid rows and announces changes to the view by
 * comparing row counts. The delegate builds the cell editors and writes what was typed into the
 * dataset's fields, not through the model's setData. The grid decides when a row is posted,
 * appended, cancelled or deleted, and needs Liga called first to have a model. Three flags tie
 * them together: m_digitou tells a typed new row from an untouched one, m_avancaAoFechar carries
 * Enter from an open editor to the grid, and m_ajustando marks cursor moves made by code, which
 * skip the checks for leaving a cell or row.
 */
#include "UDBGridEdicao.h"

#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "widgets/CustomDBEdit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {
const QColor CorSoLeitura(0xf0, 0xf0, 0xc0);

// Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter; both must count.
bool TeclaEnter(const QKeyEvent *k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}
} // namespace

// ---------------------------------------------------------------------------
// Model

TModeloEdicao::TModeloEdicao(TDataSet *dados, QList<TColunaEdicao> colunas, QObject *pai)
    : QAbstractTableModel(pai), m_dados(dados), m_colunas(std::move(colunas))
{
    // One handler serves the three signals because Sincroniza works out what changed from the row
    // count, not from which signal came.
    const auto sincroniza = [this] { Sincroniza(); };
    connect(dados, &TDataSet::DadosMudaram, this, sincroniza);
    connect(dados, &TDataSet::EstadoMudou, this, sincroniza);
    connect(dados, &TDataSet::RegistroMudou, this, sincroniza);
    // A field change touches only the current row, so only that row is repainted. The bound is
    // m_linhas, the count the views were last told, so a row not yet announced is not signalled.
    connect(dados, &TDataSet::CampoMudou, this, [this] {
        const int l = LinhaAtual();
        if (l >= 0 && l < m_linhas)
            emit dataChanged(index(l, 0), index(l, columnCount() - 1));
    });
    // The row marker sits in the vertical header, which dataChanged does not repaint, so the
    // header needs its own signal when the current row moves.
    connect(dados, &TDataSet::RegistroMudou, this, [this] {
        if (m_linhas > 0)
            emit headerDataChanged(Qt::Vertical, 0, m_linhas - 1);
    });
    m_linhas = rowCount();
}

// Compares the dataset's live row count with m_linhas, the count last announced. With 5 records
// and a row pending at position 5 the count goes from 5 to 6 and row 5 is announced as inserted;
// cancelling brings it back to 5 and row 5 is announced as removed. A post that turns the pending
// row into a sixth record leaves the count at 6 and only repaints.
void TModeloEdicao::Sincroniza()
{
    const int linhas = m_dados->Active() ? m_dados->RecordCount() + (m_dados->State() == TEstadoDataSet::dsInsert ? 1 : 0) : 0;
    const int pos = m_dados->PosicaoInsercao();
    // A single new row is announced as an insertion because a reset would make the view lose its
    // current cell and any open editor.
    if (linhas == m_linhas + 1 && pos >= 0 && m_posInsercao < 0) {
        beginInsertRows(QModelIndex(), pos, pos);
        m_linhas = linhas;
        m_posInsercao = pos;
        endInsertRows();
    } else if (linhas == m_linhas - 1 && pos < 0 && m_posInsercao >= 0) {
        // The dataset no longer reports an insert position here, so the one remembered from the
        // insertion says which row to take out.
        beginRemoveRows(QModelIndex(), m_posInsercao, m_posInsercao);
        m_linhas = linhas;
        m_posInsercao = pos;
        endRemoveRows();
    } else if (linhas != m_linhas) {
        // Any other difference in count, such as a reload, cannot be tied to one row, so the views
        // start over.
        beginResetModel();
        m_linhas = linhas;
        m_posInsercao = pos;
        endResetModel();
    } else {
        // Same count, but the values may belong to other records or a pending row may have been
        // posted, so the whole table is repainted.
        m_posInsercao = pos;
        if (m_linhas > 0)
            emit dataChanged(index(0, 0), index(m_linhas - 1, columnCount() - 1));
    }
    // Sent last, once the views know the new count, because the grid answers by moving its cursor
    // to a row that may have just been added.
    emit LinhaDoDataSetMudou();
}

// Looks the field up by name on each call and returns null for a column out of range or a closed
// dataset, so a caller must be ready for null.
TField *TModeloEdicao::Campo(int coluna) const
{
    if (coluna < 0 || coluna >= m_colunas.size() || !m_dados->Active())
        return nullptr;
    return m_dados->FindField(m_colunas[coluna].Campo);
}

// Record numbers count from 1 and grid rows from 0, so RecNo 3 is row 2. During an insert the
// pending row's position is used instead, since that row is not yet a record.
int TModeloEdicao::LinhaAtual() const
{
    if (!m_dados->Active())
        return -1;
    if (m_dados->State() == TEstadoDataSet::dsInsert)
        return m_dados->PosicaoInsercao();
    return m_dados->IsEmpty() ? -1 : m_dados->RecNo() - 1;
}

void TModeloEdicao::VaiPara(int linha)
{
    // Staying on the same row must not touch the dataset, or a row being edited would be disturbed
    // by a mere cursor move.
    if (linha == LinhaAtual() || linha < 0)
        return;
    int alvo = linha;
    const int pos = m_dados->PosicaoInsercao();
    if (pos >= 0 && linha > pos)
        --alvo;  // the rows after the one being inserted, once it is posted or dropped
    m_dados->SetRecNo(alvo + 1);
}

// Both the column and its field must allow changes. The grid's read-only mode is not known here;
// the grid checks it on its own.
bool TModeloEdicao::Editavel(int coluna) const
{
    if (coluna < 0 || coluna >= m_colunas.size() || m_colunas[coluna].SoLeitura)
        return false;
    const TField *f = Campo(coluna);
    return f && CampoPodeModificar(*f);
}

// The current row is read from the live field, so values typed but not yet posted show at once;
// other rows come from the stored records.
QVariant TModeloEdicao::Valor(int linha, int coluna) const
{
    TField *f = Campo(coluna);
    if (!f)
        return QVariant();
    if (linha == LinhaAtual())
        return f->Value();
    int l = linha;
    // Rows below a pending one sit one place lower than their record: with a row pending at
    // position 2, grid row 4 shows record index 3, while grid row 1 still shows record index 1.
    const int pos = m_dados->PosicaoInsercao();
    if (pos >= 0 && linha > pos)
        --l;
    return m_dados->ValorNaLinha(l, f->Indice());
}

QString TModeloEdicao::TextoExibido(int linha, int coluna) const
{
    TField *f = Campo(coluna);
    if (!f)
        return QString();
    const TColunaEdicao &c = m_colunas[coluna];
    const QVariant v = Valor(linha, coluna);
    // Asked before the null test, so a pick-list column can give an empty value a text of its own.
    if (c.TextoLista)
        return c.TextoLista(v);
    if (v.isNull() || !v.isValid())
        return QString();  // an empty cell, not a zero
    const QString formato = c.Formato.isEmpty() ? f->DisplayFormat : c.Formato;
    if (TModeloGrade::Formatador)
        return TModeloGrade::Formatador(v, f->Tipo(), formato);
    return v.toString();
}

// A valid parent means a child of a cell, and a table has none. The count is read live from the
// dataset, with the pending row added: 5 records and one insert give 6.
int TModeloEdicao::rowCount(const QModelIndex &pai) const
{
    if (pai.isValid() || !m_dados->Active())
        return 0;
    return m_dados->RecordCount() + (m_dados->State() == TEstadoDataSet::dsInsert ? 1 : 0);
}

int TModeloEdicao::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : int(m_colunas.size());
}

QVariant TModeloEdicao::data(const QModelIndex &indice, int papel) const
{
    // An index kept from before the dataset shrank or closed gives an empty value instead of
    // reading past the records.
    if (!indice.isValid() || indice.row() >= rowCount())
        return QVariant();
    switch (papel) {
    case Qt::DisplayRole:
        return TextoExibido(indice.row(), indice.column());
    case Qt::EditRole: {
        TField *f = Campo(indice.column());
        // The editing text comes from the field, which holds only the current record, so cells of
        // other rows fall back to their displayed text.
        return f && indice.row() == LinhaAtual() ? TextoEdicaoCampo(*f) : TextoExibido(indice.row(), indice.column());
    }
    case Qt::TextAlignmentRole: {
        const TField *f = Campo(indice.column());
        return f && !m_colunas[indice.column()].TextoLista ? QVariant(int(AlinhamentoCampo(*f) | Qt::AlignVCenter)) : QVariant();
    }
    case Qt::BackgroundRole:
        return m_colunas[indice.column()].SoLeitura ? QVariant(CorSoLeitura) : QVariant();
    default:
        return QVariant();
    }
}

// A column's heading falls back from its own title to the field's label, and to the bare field
// name while the dataset is closed and no field can be found.
QVariant TModeloEdicao::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < m_colunas.size()) {
        if (!m_colunas[secao].Titulo.isEmpty())
            return m_colunas[secao].Titulo;
        const TField *f = Campo(secao);
        return f ? f->Rotulo() : m_colunas[secao].Campo;
    }
    if (orientacao == Qt::Vertical && papel == Qt::DisplayRole) {
        // The row indicator: the current row, or the one being inserted.
        if (secao != LinhaAtual())
            return QString();
        return m_dados->State() == TEstadoDataSet::dsInsert ? QStringLiteral("*") : QStringLiteral("\u25B8");
    }
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

// The view opens an editor only on cells flagged as editable, so this is where Editavel takes
// effect for the base class.
Qt::ItemFlags TModeloEdicao::flags(const QModelIndex &indice) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    if (Editavel(indice.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

// ---------------------------------------------------------------------------
// Editors

TDelegadoEdicao::TDelegadoEdicao(TDBGridEdicao *grade) : QStyledItemDelegate(grade), m_grade(grade) {}

QWidget *TDelegadoEdicao::createEditor(QWidget *pai, const QStyleOptionViewItem &, const QModelIndex &indice) const
{
    const TColunaEdicao &c = m_grade->m_modelo->Colunas()[indice.column()];
    TField *f = m_grade->m_modelo->Campo(indice.column());
    if (!c.Lista.isEmpty() || c.TextoLista) {
        auto *cb = new QComboBox(pai);
        cb->setObjectName(QStringLiteral("edt") + c.Campo);
        cb->addItems(c.Lista);
        // The list waits for the next event loop turn because the view has not yet placed and
        // shown the editor. The combo box is the timer's context, so nothing runs if it is
        // destroyed first.
        if (c.AbreLista)
            QTimer::singleShot(0, cb, [cb] {
                if (cb->isVisible())
                    cb->showPopup();
            });
        return cb;
    }
    auto *e = new QLineEdit(pai);
    e->setObjectName(QStringLiteral("edt") + c.Campo);
    e->setFrame(false);
    if (f) {
        e->setAlignment(AlinhamentoCampo(*f));
        // A size of zero sets no limit and leaves the line edit's default length.
        if (f->Tipo() == TTipoCampo::Texto && f->Size() > 0)
            e->setMaxLength(f->Size());
        // With this mask an empty date still reads as "//", which setModelData has to recognise as
        // no date.
        if (f->Tipo() == TTipoCampo::Data)
            e->setInputMask(QStringLiteral("99/99/9999;_"));
    }
    if (c.Escolhe) {
        // The picker runs from the grid once the editor has given back its text.
        QAction *a = e->addAction(QIcon(QStringLiteral(":/glifos/Book")), QLineEdit::TrailingPosition);
        a->setToolTip(QStringLiteral("Consulta"));
        const int coluna = indice.column();
        TDBGridEdicao *grade = m_grade;
        // The text is committed before the editor closes, and the picker waits for the next event
        // loop turn so that this click is finished before the editor it came from goes away.
        connect(a, &QAction::triggered, grade, [grade, e, coluna] {
            emit grade->itemDelegate()->commitData(e);
            emit grade->itemDelegate()->closeEditor(e, QAbstractItemDelegate::NoHint);
            QTimer::singleShot(0, grade, [grade, coluna] { grade->Escolhe(coluna); });
        });
    }
    return e;
}

void TDelegadoEdicao::setEditorData(QWidget *editor, const QModelIndex &indice) const
{
    TField *f = m_grade->m_modelo->Campo(indice.column());
    if (auto *cb = qobject_cast<QComboBox *>(editor)) {
        const QString texto = m_grade->m_modelo->TextoExibido(indice.row(), indice.column());
        // An empty text, or one not among the lines, leaves nothing selected, and setModelData
        // then writes nothing.
        cb->setCurrentIndex(texto.isEmpty() ? -1 : cb->findText(texto));
        return;
    }
    auto *e = static_cast<QLineEdit *>(editor);
    // The view calls this again when the model reports a change to a cell with an open editor, so
    // text already typed must not be overwritten. Selecting the loaded text makes the first key
    // typed replace it.
    if (e->text().isEmpty() || !e->isModified()) {
        e->setText(f ? TextoEdicaoCampo(*f) : QString());
        e->selectAll();
    }
}

// Writes the editor's content to the field, first putting the dataset into edit or insert if
// needed. An unchanged editor returns early, so merely opening and leaving a cell does not start
// an edit.
void TDelegadoEdicao::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &indice) const
{
    TDBGridEdicao *g = m_grade;
    const TColunaEdicao &c = g->m_modelo->Colunas()[indice.column()];
    TField *f = g->m_modelo->Campo(indice.column());
    if (!f)
        return;
    QVariant novo;
    QString texto;
    if (auto *cb = qobject_cast<QComboBox *>(editor)) {
        if (cb->currentIndex() < 0)
            return;
        novo = c.ValorLista ? c.ValorLista(cb->currentText(), f->Value()) : QVariant(cb->currentText());
        if (novo == f->Value())
            return;
    } else {
        auto *e = static_cast<QLineEdit *>(editor);
        if (!e->isModified())
            return;
        texto = e->text();
        // remove() strips the slashes from texto itself: "//" becomes empty and clears the date,
        // while "01/02/2024" becomes "01022024" and must be read again from the editor in the
        // other branch.
        if (f->Tipo() == TTipoCampo::Data && texto.remove(QLatin1Char('/')).trimmed().isEmpty())
            texto.clear();
        else
            texto = e->text();
        if (c.Maiusculas)
            texto = texto.toUpper();
    }
    try {
        TDataSet &ds = *g->Dados();
        // A field is written only while the dataset is editing or inserting. An empty dataset has
        // no record to edit, so a new row is started instead.
        if (!Editando(ds)) {
            if (ds.IsEmpty()) {
                if (!g->NovaLinha())
                    return;
            } else {
                g->m_modelo->VaiPara(indice.row());
                ds.Edit();
            }
        }
        // Marked before the value is assigned, so a row whose value is refused still counts as
        // typed and is not silently dropped by GravaLinha.
        if (ds.State() == TEstadoDataSet::dsInsert)
            g->m_digitou = true;
        if (qobject_cast<QComboBox *>(editor))
            f->SetValue(novo);
        else
            AtribuiTextoEdicao(*f, texto);
    } catch (const std::exception &erro) {
        // A value the field refuses keeps the cursor in its cell.
        g->m_avancaAoFechar = false;
        g->MostraErro(erro);
    }
}

// Sees an open editor's keys before the standard delegate does. Returning true consumes the key;
// the rest go on to the base class.
bool TDelegadoEdicao::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *editor = qobject_cast<QWidget *>(objeto);
    if (editor && evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        const int coluna = m_grade->currentIndex().column();
        const TField *f = m_grade->m_modelo->Campo(coluna);
        if (TeclaEnter(k)) {
            // Enter gives the text back and moves on, as it does on a cell.
            m_grade->m_avancaAoFechar = true;
            // The order matters: committing runs setModelData, which clears m_avancaAoFechar if
            // the value is refused, and closing then makes the grid advance only if the flag is
            // still set.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
        // Esc drops the whole row being typed, not just this cell's text, and closes without
        // committing.
        if (k->key() == Qt::Key_Escape) {
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            m_grade->CancelaLinha();
            return true;
        }
        if (k->key() == Qt::Key_F2 && k->modifiers() == Qt::NoModifier && coluna >= 0 &&
            m_grade->m_modelo->Colunas()[coluna].Escolhe) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            QTimer::singleShot(0, m_grade, [g = m_grade, coluna] { g->Escolhe(coluna); });
            return true;
        }
        // Keys such as Backspace carry no printable text and skip this filter, so editing keys
        // keep working.
        if (auto *e = qobject_cast<QLineEdit *>(editor); e && f && !k->text().isEmpty() && k->text()[0].isPrint()) {
            // The keypad's point becomes the decimal comma; insert() also replaces any selected
            // text, as ordinary typing would.
            if ((f->Tipo() == TTipoCampo::Numerico || f->Tipo() == TTipoCampo::Real) && k->text() == QLatin1String(".")) {
                e->insert(QStringLiteral(","));
                return true;
            }
            if (!CaractereValidoCampo(*f, k->text()[0]))
                return true;
        }
    }
    return QStyledItemDelegate::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------
// Grid

TDBGridEdicao::TDBGridEdicao(QWidget *dono) : QTableView(dono)
{
    setItemDelegate(new TDelegadoEdicao(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Tab moves on to the next control of the window instead of the next cell.
    setTabKeyNavigation(false);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setFixedWidth(14);
    setPalette([this] {
        QPalette p = palette();
        p.setColor(QPalette::Base, TDBGrid::CorImpar);
        p.setColor(QPalette::AlternateBase, TDBGrid::CorPar);
        return p;
    }());
}

// May replace an earlier binding: deleting the old model also drops the connections made to it.
void TDBGridEdicao::Liga(TDataSet *dados, const QList<TColunaEdicao> &colunas)
{
    delete m_modelo;
    m_modelo = new TModeloEdicao(dados, colunas, this);
    setModel(m_modelo);
    for (int i = 0; i < colunas.size(); ++i) {
        int largura = colunas[i].Largura;
        // A column without a width is sized by its title plus 16 pixels, never under 60: a title
        // 100 pixels wide gives 116, one of 30 gives 60.
        if (largura <= 0)
            largura = std::max(60, fontMetrics().horizontalAdvance(colunas[i].Titulo) + 16);
        setColumnWidth(i, largura);
    }
    horizontalHeader()->setStretchLastSection(true);
    // The cursor follows the dataset's row when another control moves it.
    connect(m_modelo, &TModeloEdicao::LinhaDoDataSetMudou, this, [this] {
        const int l = m_modelo->LinhaAtual();
        // Nothing to do when the cursor is already there, which is the usual case when the grid
        // itself moved the dataset.
        if (l < 0 || l == currentIndex().row())
            return;
        m_ajustando = true;
        setCurrentIndex(m_modelo->index(l, std::max(0, currentIndex().column())));
        m_ajustando = false;
    });
}

TDataSet *TDBGridEdicao::Dados() const
{
    return m_modelo ? m_modelo->Dados() : nullptr;
}

void TDBGridEdicao::SetSomenteLeitura(bool v)
{
    // The triggers only stop the view from opening editors; the flag is what also blocks new rows,
    // deletion and the picker.
    m_somenteLeitura = v;
    setEditTriggers(v ? QAbstractItemView::NoEditTriggers
                      : QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

// This member hides the free function of the same name inside the class, so the grid's methods
// must write ::Editando to test a dataset directly.
bool TDBGridEdicao::Editando() const
{
    return Dados() && ::Editando(*Dados());
}

// Shows a refusal. A validation error also names a field, and the cursor goes to the first column
// bound to it, compared without regard to case; m_ajustando keeps that move from checking or
// posting the row again.
void TDBGridEdicao::MostraErro(const std::exception &e)
{
    const auto *erro = dynamic_cast<const EErro *>(&e);
    QString texto = erro ? erro->Mensagem() : QString::fromUtf8(e.what());
    if (TraduzErro)
        texto = TraduzErro(e);
    if (const auto *v = dynamic_cast<const EErroValidacao *>(&e)) {
        for (int c = 0; c < m_modelo->columnCount(); ++c)
            if (m_modelo->Colunas()[c].Campo.compare(v->Campo(), Qt::CaseInsensitive) == 0) {
                const int l = m_modelo->LinhaAtual();
                if (l >= 0) {
                    m_ajustando = true;
                    setCurrentIndex(m_modelo->index(l, c));
                    m_ajustando = false;
                }
                break;
            }
    }
    setFocus();
    MostraMensagem(texto, TTipoMensagem::Erro);
}

bool TDBGridEdicao::ConfereCodigo(int coluna)
{
    if (!m_modelo || coluna < 0 || coluna >= m_modelo->columnCount() || !Editando())
        return true;
    const TColunaEdicao &c = m_modelo->Colunas()[coluna];
    TField *f = m_modelo->Campo(coluna);
    // An empty code passes: only a filled one is looked up. Outside an edit the check is skipped
    // too, so stored rows can be browsed freely.
    if (!c.Existe || !f || f->IsNull() || c.Existe(f->Value()))
        return true;
    m_ajustando = true;
    setCurrentIndex(m_modelo->index(m_modelo->LinhaAtual(), coluna));
    m_ajustando = false;
    setFocus();
    MostraMensagem(FormataMsg(MsgNaoCadastrado, {c.RotuloCodigo}), TTipoMensagem::Erro);
    return false;
}

// Returns true when there is nothing to store as well as after a post, so callers read false only
// as a refusal that must stop them.
bool TDBGridEdicao::GravaLinha()
{
    TDataSet *ds = Dados();
    if (!ds || !::Editando(*ds))
        return true;
    // An appended row left as it came is dropped, not stored.
    if (ds->State() == TEstadoDataSet::dsInsert && !m_digitou) {
        ds->Cancel();
        return true;
    }
    // Leaving a cell checks only that cell, so every column is checked again before the row goes
    // out.
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        if (!ConfereCodigo(c))
            return false;
    try {
        // Kept inside the try so that an exception from the callback stops the post and is shown
        // like any other refusal.
        if (AntesGravar)
            AntesGravar();
        ds->Post();
    } catch (const std::exception &e) {
        MostraErro(e);
        return false;
    }
    // Cleared only after a successful post; a refused row stays marked as typed and is not dropped
    // on the next attempt.
    m_digitou = false;
    if (AposGravar)
        AposGravar();
    return true;
}

// The pending row is stored first, then AntesInserir may refuse, so a refusal there does not undo
// what was just posted.
bool TDBGridEdicao::NovaLinha()
{
    TDataSet *ds = Dados();
    if (!ds || m_somenteLeitura || !ds->Active())
        return false;
    if (!GravaLinha())
        return false;
    if (AntesInserir && !AntesInserir())
        return false;
    try {
        ds->Append();
    } catch (const std::exception &e) {
        MostraErro(e);
        return false;
    }
    // Only the delegate and the picker set this flag, so default values filled in while appending
    // do not count as typing.
    m_digitou = false;
    VaiPara(m_modelo->LinhaAtual(), 0);
    return true;
}

void TDBGridEdicao::CancelaLinha()
{
    if (TDataSet *ds = Dados(); ds && ::Editando(*ds)) {
        // Saved first because cancelling can remove the row and, with it, the cursor.
        const int coluna = std::max(0, currentIndex().column());
        ds->Cancel();
        m_digitou = false;
        const int l = m_modelo->LinhaAtual();
        if (l >= 0)
            VaiPara(l, coluna);
    }
}

void TDBGridEdicao::ExcluiLinha()
{
    TDataSet *ds = Dados();
    if (!ds || m_somenteLeitura || !ds->Active() || m_modelo->rowCount() == 0)
        return;
    // A row still being inserted has no stored record, so it is dropped without a question.
    if (ds->State() == TEstadoDataSet::dsInsert) {
        CancelaLinha();
        return;
    }
    if (!Pergunta(TextoExclusao ? TextoExclusao() : MsgConfirmaExclusao))
        return;
    const int coluna = std::max(0, currentIndex().column());
    try {
        // Changes pending on the record are discarded only after the question is answered yes, so
        // declining keeps what was typed.
        if (::Editando(*ds))
            ds->Cancel();
        ds->Delete();
    } catch (const std::exception &e) {
        MostraErro(e);
        return;
    }
    if (AposGravar)
        AposGravar();
    const int l = m_modelo->LinhaAtual();
    if (l >= 0)
        VaiPara(l, coluna);
}

// The picker runs before any row is started, so closing it without a choice leaves no empty row
// behind.
void TDBGridEdicao::Escolhe(int coluna)
{
    if (!m_modelo || m_somenteLeitura || coluna < 0 || coluna >= m_modelo->columnCount())
        return;
    const TColunaEdicao &c = m_modelo->Colunas()[coluna];
    if (!c.Escolhe)
        return;
    const QVariant chave = c.Escolhe();
    if (chave.isNull())
        return;
    TDataSet *ds = Dados();
    try {
        // A picked code goes into the row being typed, or starts one.
        if (!::Editando(*ds) && !NovaLinha())
            return;
        m_modelo->Campo(coluna)->SetValue(chave);
        // The value bypasses the delegate, so the row has to be marked as typed here or GravaLinha
        // would drop it.
        if (ds->State() == TEstadoDataSet::dsInsert)
            m_digitou = true;
    } catch (const std::exception &e) {
        MostraErro(e);
        return;
    }
    // Starting a new row puts the cursor on the first column; this brings it back to the one
    // picked for.
    VaiPara(m_modelo->LinhaAtual(), coluna);
    setFocus();
}

void TDBGridEdicao::VaiPara(int linha, int coluna)
{
    if (!m_modelo || linha < 0)
        return;
    // Tells currentChanged that code is moving the cursor, so the cell left is not checked and its
    // row is not posted.
    m_ajustando = true;
    setCurrentIndex(m_modelo->index(linha, coluna));
    scrollTo(currentIndex());
    m_ajustando = false;
}

// The Enter step, reached from a bare cell through keyPressEvent and from an open editor through
// closeEditor.
void TDBGridEdicao::Avanca()
{
    const QModelIndex atual = currentIndex();
    if (!atual.isValid()) {
        if (m_modelo && m_modelo->rowCount() == 0)
            NovaLinha();
        return;
    }
    const int coluna = atual.column();
    if (!ConfereCodigo(coluna))
        return;
    if (coluna == ColunaGrava) {
        // The row's end: store it and start the next.
        TDataSet *ds = Dados();
        // A row that was not changed is put into edit so that GravaLinha really posts it and runs
        // its callbacks instead of returning at once.
        if (!::Editando(*ds) && !m_somenteLeitura) {
            try {
                ds->Edit();
            } catch (const std::exception &e) {
                MostraErro(e);
                return;
            }
        }
        // Enter on an untouched new row only goes back to its first column; going on would drop
        // the row and append an identical one.
        if (ds->State() == TEstadoDataSet::dsInsert && !m_digitou) {
            VaiPara(atual.row(), 0);
            return;
        }
        if (!GravaLinha())
            return;
        NovaLinha();
        return;
    }
    // Wraps within the same row: with 4 columns, column 3 leads to (3 + 1) % 4 = 0.
    VaiPara(atual.row(), (coluna + 1) % m_modelo->columnCount());
}

void TDBGridEdicao::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint dica)
{
    // The base class closes the editor first, and the flag is cleared before advancing, since the
    // move may open and close further editors.
    QTableView::closeEditor(editor, dica);
    if (m_avancaAoFechar) {
        m_avancaAoFechar = false;
        Avanca();
    }
}

bool TDBGridEdicao::edit(const QModelIndex &indice, EditTrigger gatilho, QEvent *evento)
{
    if (m_somenteLeitura || !m_modelo || !indice.isValid() || !m_modelo->Editavel(indice.column()))
        return false;
    // The row a cell belongs to becomes the dataset's row before typing.
    if (indice.row() != m_modelo->LinhaAtual()) {
        try {
            // A pending row must be stored before the dataset moves; if it is refused, no editor
            // opens on the other row.
            if (!GravaLinha())
                return false;
            m_modelo->VaiPara(indice.row());
        } catch (const std::exception &e) {
            MostraErro(e);
            return false;
        }
    }
    return QTableView::edit(indice, gatilho, evento);
}

void TDBGridEdicao::currentChanged(const QModelIndex &atual, const QModelIndex &anterior)
{
    QTableView::currentChanged(atual, anterior);
    if (!m_modelo || !atual.isValid())
        return;
    if (!m_ajustando) {
        // The cursor goes back on the next event loop turn, because changing the current cell from
        // inside its own change notice would re-enter the view. The row is tested again then, as
        // it may be gone.
        const auto volta = [this, anterior] {
            QTimer::singleShot(0, this, [this, anterior] {
                if (anterior.isValid() && anterior.row() < m_modelo->rowCount())
                    VaiPara(anterior.row(), anterior.column());
            });
        };
        // Applies to a change of column out of the dataset's row; a move straight up or down is
        // covered by GravaLinha, which checks all the columns.
        if (anterior.isValid() && anterior.column() != atual.column() && anterior.row() == m_modelo->LinhaAtual() &&
            !ConfereCodigo(anterior.column()))
            return volta();
        if (atual.row() != m_modelo->LinhaAtual()) {
            // Leaving a row stores it, as typing on elsewhere expects.
            if (!GravaLinha())
                return volta();
            try {
                m_ajustando = true;
                // Storing may have dropped an untouched row, so the target is capped: with 6 rows
                // reduced to 5, row 5 becomes row 4.
                m_modelo->VaiPara(atual.row() < m_modelo->rowCount() ? atual.row() : m_modelo->rowCount() - 1);
                m_ajustando = false;
            } catch (const std::exception &e) {
                // Must also be reset on failure, or later moves by the user would skip their
                // checks.
                m_ajustando = false;
                MostraErro(e);
            }
        }
    }
    // A pick-list cell drops its list as soon as the cursor reaches it.
    const TColunaEdicao &c = m_modelo->Colunas()[atual.column()];
    if (c.AbreLista && !m_somenteLeitura && m_modelo->Editavel(atual.column()))
        QTimer::singleShot(0, this, [this, atual] {
            // Checked again because focus or cursor may have moved on before the timer fired.
            if (hasFocus() && state() != QAbstractItemView::EditingState && currentIndex() == atual)
                QTableView::edit(atual, QAbstractItemView::EditKeyPressed, nullptr);
        });
}

void TDBGridEdicao::focusInEvent(QFocusEvent *e)
{
    QTableView::focusInEvent(e);
    if (!m_modelo)
        return;
    // An empty list offers its first row to type into.
    if (m_modelo->rowCount() == 0 && !m_somenteLeitura && Dados()->Active() && e->reason() != Qt::PopupFocusReason)
        NovaLinha();
    else if (!currentIndex().isValid() && m_modelo->rowCount() > 0)
        VaiPara(std::max(0, m_modelo->LinhaAtual()), 0);
}

// Handles keys while no editor is open; with one open, the delegate's eventFilter gets them first.
void TDBGridEdicao::keyPressEvent(QKeyEvent *e)
{
    if (!m_modelo) {
        QTableView::keyPressEvent(e);
        return;
    }
    const int coluna = currentIndex().column();
    if (TeclaEnter(e)) {
        Avanca();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        if (Editando()) {
            CancelaLinha();
            return;
        }
        e->ignore();  // the window's Esc
        return;
    }
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
        ExcluiLinha();
        return;
    }
    if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
        NovaLinha();
        return;
    }
    if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier && coluna >= 0 && m_modelo->Colunas()[coluna].Escolhe) {
        Escolhe(coluna);
        return;
    }
    // Works only where ColunaGrava is set, that is, in grids that append rows on Enter; elsewhere
    // Down keeps its normal behaviour.
    if (e->key() == Qt::Key_Down && e->modifiers() == Qt::NoModifier && ColunaGrava >= 0 &&
        currentIndex().row() == m_modelo->rowCount() - 1) {
        // Below the last row a new one starts, once the current one is stored.
        if (!(Dados()->State() == TEstadoDataSet::dsInsert && !m_digitou))
            NovaLinha();
        return;
    }
    // Typing into an empty list starts its first row.
    if (m_modelo->rowCount() == 0 && !e->text().isEmpty() && e->text()[0].isPrint() && !NovaLinha())
        return;
    QTableView::keyPressEvent(e);
}
