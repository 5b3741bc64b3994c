#pragma once
// Contacts from a vCard (.vcf) file the user chooses, for the composer's
// recipient fields.

#include "mail/USelContatos.h"

#include <QList>
#include <QString>

class QTreeWidget;

struct TContatoVCard {
    QString Nome;
    QString Email;
};

// Every (name, address) pair of the file, a contact with several addresses
// giving one pair each; contacts without an address are left out. vCard
// 2.1, 3.0 and 4.0: folded lines, grouped properties ("item1.EMAIL"),
// quoted-printable values and escaped characters. Throws EErro when the
// file cannot be read or holds no vCard.
QList<TContatoVCard> LeVCard(const QString &caminho);

class TSelContatosArquivo : public TSelContatosBase {
    Q_OBJECT
public:
    explicit TSelContatosArquivo(QWidget *dono);

    QLineEdit *edtArquivo;
    QPushButton *btnArquivo;
    QTreeWidget *ListView1;  // "Nome", "E-mail", sorted by name

    // Reads the file into the list and remembers it for the next time; an
    // error is shown and the list stays empty.
    void CarregaArquivo(const QString &caminho);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void btnArquivoClick();
};
