#pragma once
// Contact pickers of the e-mail composer: each is opened for one address
// field (the composer passes its Para or Cópia) and appends every address
// the user double-clicks (or picks with Enter) to it, until Fechar. They know
// the field only, not the composer that opens them.

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TModeloGrade;

// What both pickers share: the target field, Fechar, and keeping clear of the
// composer's fields.
class TSelContatosBase : public QDialog {
    Q_OBJECT
public:
    explicit TSelContatosBase(QWidget *dono);

    // Stores the target field and shows the window modally.
    int Executa(QLineEdit *Alvo);
    // Appends the address to the target field: "field; address", or the
    // address alone when the field is empty.
    void AdicionaEndereco(const QString &email);
    // The field the addresses go to; null when opened without one.
    QLineEdit *Alvo() const;

    QLabel *Label1;
    QPushButton *btnFechar;

protected:
    void changeEvent(QEvent *e) override;
    QPointer<QLineEdit> m_alvo;
};

// Addresses from the system's own tables.
class TSelContatos : public TSelContatosBase {
    Q_OBJECT
public:
    explicit TSelContatos(QWidget *dono);
    ~TSelContatos() override;

    QLabel *Label2;
    QComboBox *ComboBox1;
    QTableView *DBGrid1;
    TModeloGrade *qPessoas;

    // Loads the kind chosen in ComboBox1; an error is shown and the grid stays empty.
    void CarregaContatos();
    // Statement and parameters of one kind (0 to 4) for the current document and user.
    static QString SqlDoTipo(int tipo, bool filtraRevenda);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void EscolheLinha(int linha);
};
