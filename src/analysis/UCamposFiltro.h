#pragma once
// The code boxes of a filter dialog and the keys they share: leaving a box
// checks its code (the no-filter text, the description, or "<word> não
// cadastrado(a) !" with the focus back), F2, the picker button and a click on
// the caption open the picker while the button is enabled, the caption is
// highlighted under the mouse, Enter moves to the next control and Esc
// closes the dialog. Leaving towards the close button checks nothing.

#include "registries/URotClientes.h"

#include <QObject>
#include <QList>
#include <functional>

class QDialog;
class QLineEdit;
class QPushButton;

class TCamposFiltro : public QObject {
    Q_OBJECT
public:
    struct TEntrada {
        TCampoCodigo *Campo;
        QString Palavra;                       // the subject of the message
        QString Vazio;                         // "[Todos]" or "[Todas]"
        std::function<QString(int)> Descricao; // empty text: not registered
        std::function<QVariant()> Escolhe;     // the picker; a key or null
        // Replaces the plain check (a multiple pick, a text key); true when
        // the box may be left.
        std::function<bool()> Sai;
    };

    TCamposFiltro(QDialog *janela, QPushButton *fechar);

    void Adiciona(const TEntrada &e);
    // A box checked by its own rule (the state box): true when it may be left.
    void AdicionaCaixa(QLineEdit *caixa, std::function<bool()> sai);
    // Enter and Esc on every control of the dialog (call once its controls exist).
    void InstalaTeclas();
    // Runs the leave check of a box.
    bool Sai(QLineEdit *codigo);
    // Opens the picker of a box (when its button is enabled); a picked key
    // above 0 goes into the box, then its leave check runs.
    void Escolhe(QLineEdit *codigo);
    // The value of a box: its text as a whole number, 0 when not one.
    static int Codigo(const TCampoCodigo &c);
    // Every box shows its no-filter text while empty.
    void LimpaDescricoes();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QDialog *m_janela;
    QPushButton *m_fechar;
    QList<TEntrada> m_entradas;
    QList<QPair<QLineEdit *, std::function<bool()>>> m_caixas;
};

// The state box check shared by the filters: upper case; an unknown state
// keeps the focus and says "Estado não cadastrado(a) !".
bool SaiEstado(QLineEdit *caixa);
