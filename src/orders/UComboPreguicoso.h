#pragma once

#include <QComboBox>

#include <functional>

class QCompleter;
class QFocusEvent;
class QStringListModel;
class QTimer;

// A list filled when the user first opens or reaches it (the client filter:
// a large client base would otherwise hold up every opening).
class TComboPreguicoso : public QComboBox {
public:
    explicit TComboPreguicoso(QWidget *pai = nullptr);
    std::function<void()> AoPrecisar;
    void showPopup() override;
    // Makes the box take typed text: a moment after the last key `busca`
    // answers the lines that hold it (from the server, a few at a time) and
    // they are offered below the box; a line picked becomes the box's
    // chosen line (`activated` with its index). Empty text picks line 0.
    void AtivaBusca(std::function<QStringList(const QString &)> busca);
    // Runs the pending search now (otherwise it runs from its timer).
    void BuscaAgora();
    QCompleter *Sugestoes() const { return m_sugestoes; }

protected:
    void focusInEvent(QFocusEvent *e) override;

private:
    void Escolhe(const QString &linha);
    std::function<QStringList(const QString &)> m_busca;
    QCompleter *m_sugestoes = nullptr;
    QStringListModel *m_modeloSugestoes = nullptr;
    QTimer *m_espera = nullptr;
};
