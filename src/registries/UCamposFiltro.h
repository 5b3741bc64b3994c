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
    // (a number above 0, or a text key) goes into the box, then its leave
    // check runs.
    void Escolhe(QLineEdit *codigo);
    // The value of a box: its text as a whole number, 0 when not one.
    static int Codigo(const TCampoCodigo &c);
    // Every box shows its no-filter text while empty.
    void LimpaDescricoes();
    // A code the user is tied to: filled in, checked, and the box and its
    // picker locked.
    void FixaCodigo(TCampoCodigo &c, const QString &codigo);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QDialog *m_janela;
    QPushButton *m_fechar;
    QList<TEntrada> m_entradas;
    QList<QPair<QLineEdit *, std::function<bool()>>> m_caixas;
};

// The leave check of a text code (a branch, a bank, a class) against the
// parameters' lookups: upper case when asked; empty shows `vazio`; a code
// `existe` refuses keeps the focus and says "<palavra> não cadastrado(a) !";
// otherwise its `descricao`.
class TDMParametros;
std::function<bool()> SaiCodigoTexto(const TCampoCodigo &c, const QString &vazio, const QString &palavra,
                                     bool (TDMParametros::*existe)(const QString &),
                                     QString (TDMParametros::*descricao)(const QString &), bool maiusculas);

// The state box check shared by the filters: upper case; an unknown state
// keeps the focus and says "Estado não cadastrado(a) !".
bool SaiEstado(QLineEdit *caixa);
