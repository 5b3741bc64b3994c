#pragma once
// What the order entry windows share: the close lock, Enter moving to the
// next control, F2 opening a code field's picker, "." typed as "," in number
// boxes, exit handlers whose refusal puts the focus back and shows the
// message, and controls bound to the order module's datasets.

#include <QDialog>
#include <QHash>
#include <QSet>
#include <functional>

class QLabel;
class QPushButton;
class TCustomDBEdit;
class TCustomMaskEdit;
class TDataSet;

class TJanelaPedido : public QDialog {
    Q_OBJECT
public:
    TJanelaPedido(QWidget *dono, const QString &nome, const QString &titulo);

    bool PodeFechar = false;
    bool EscCancela = false;
    QPushButton *btnOK = nullptr, *btnCancela = nullptr;

    // The control of a field (lower-case name), for tests and focus.
    QWidget *Controle(const QString &campo) const { return m_controles.value(campo.toLower()); }

    // Shows an error; a validation error focuses its field's control.
    void MostraErro(const std::exception &e);

public slots:
    virtual void btnOKClick() = 0;
    virtual void btnCancelaClick() = 0;

protected:
    // A masked edit bound to `campo` of `ds`.
    TCustomDBEdit *Edit(TDataSet *ds, const QString &campo, bool decimal = false, bool maiusculas = false,
                        int largura = 0);
    // Registers a control under a field name (for focus on a refused field).
    void Nomeia(QWidget *w, const QString &campo);
    // F2 in the control (and a click on the caption) runs `escolhe`.
    void Escolha(QWidget *controle, std::function<void()> escolhe, QLabel *rotulo = nullptr);
    // Runs the picker of `controle`; false when it has none.
    bool RodaEscolha(QObject *controle);
    // Leaving the control runs `saida` unless the focus goes to Cancela; a
    // refusal shows the error and puts the focus back.
    void Saida(TCustomMaskEdit *controle, std::function<void()> saida);
    // Runs the exit of `controle` as leaving it would.
    void RodaSaida(QObject *controle);
    void Decimal(QWidget *w) { m_decimais.insert(w); }
    bool IndoParaCancela() const;
    // Runs `acao`, showing any error; false when it failed.
    bool Tenta(const std::function<void()> &acao);

    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

    QHash<QString, QWidget *> m_controles;

private:
    QHash<QObject *, std::function<void()>> m_escolhas;
    QHash<QObject *, std::function<void()>> m_saidas;  // exits of plain edits
    QHash<QObject *, QObject *> m_rotulos;  // caption -> its control
    QSet<QObject *> m_decimais;
};

// A plain memo bound to a text field of `ds`, written back as it changes.
class QPlainTextEdit;
QPlainTextEdit *Memo(QWidget *pai, TDataSet *ds, const QString &campo);

// The picked key of a picker registered by name, or 0.
int EscolheChave(const QString &browse, QWidget *dono, const QVariantList &argumentos = {});
