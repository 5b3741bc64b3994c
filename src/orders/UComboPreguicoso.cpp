// A drop-down list filled when first needed, which can also search what is typed.

#include "orders/UComboPreguicoso.h"

#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QTimer>

TComboPreguicoso::TComboPreguicoso(QWidget *pai) : QComboBox(pai)
{
    // A plain drop-down list with lines of one height: a long list opens
    // without every line being measured (the menu-like pop-up sizes itself
    // to its widest line).
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    setMaxVisibleItems(20);
    if (auto *lista = qobject_cast<QListView *>(view()))
        lista->setUniformItemSizes(true);
}

void TComboPreguicoso::showPopup()
{
    if (AoPrecisar)
        AoPrecisar();
    QComboBox::showPopup();
}

void TComboPreguicoso::AtivaBusca(std::function<QStringList(const QString &)> busca)
{
    m_busca = std::move(busca);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The box's own completer would finish the typed text from the lines
    // loaded, and a new list set on the box would become the suggestions'.
    lineEdit()->setCompleter(nullptr);
    m_modeloSugestoes = new QStringListModel(this);
    m_sugestoes = new QCompleter(m_modeloSugestoes, this);
    m_sugestoes->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_sugestoes->setWidget(lineEdit());
    m_espera = new QTimer(this);
    m_espera->setSingleShot(true);
    m_espera->setInterval(250);
    connect(m_espera, &QTimer::timeout, this, &TComboPreguicoso::BuscaAgora);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_espera->start(); });
    connect(m_sugestoes, qOverload<const QString &>(&QCompleter::activated), this,
            [this](const QString &linha) { Escolhe(linha); });
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (currentText().trimmed().isEmpty())
            Escolhe(QString());
    });
    // Text typed and left unpicked gives way to the chosen line.
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (!m_sugestoes->popup()->isVisible() && !currentText().trimmed().isEmpty()
            && lineEdit()->text() != itemText(currentIndex()))
            lineEdit()->setText(itemText(currentIndex()));
    });
}

void TComboPreguicoso::BuscaAgora()
{
    m_espera->stop();
    const QString texto = lineEdit()->text().trimmed();
    m_modeloSugestoes->setStringList(texto.isEmpty() ? QStringList() : m_busca(texto));
    if (m_modeloSugestoes->rowCount() > 0 && lineEdit()->hasFocus())
        m_sugestoes->complete();
}

void TComboPreguicoso::Escolhe(const QString &linha)
{
    int i = 0;
    if (!linha.isEmpty()) {
        i = findText(linha, Qt::MatchExactly);
        if (i < 0) {
            // The list holds what was read before: the picked line joins it.
            auto *m = qobject_cast<QStringListModel *>(model());
            QStringList itens = m ? m->stringList() : QStringList{itemText(0)};
            itens.insert(1, linha);
            setModel(new QStringListModel(itens, this));
            i = 1;
        }
    }
    setCurrentIndex(i);
    emit activated(i);
}

void TComboPreguicoso::focusInEvent(QFocusEvent *e)
{
    if (AoPrecisar)
        AoPrecisar();
    QComboBox::focusInEvent(e);
}
