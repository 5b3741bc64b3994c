/*
 * Asks the user for one line of text in a modal dialog. CaixaTexto builds a new dialog for each
 * question, fills its widgets, runs it through AbreModal and copies the text out only when the
 * dialog was accepted. The constructor lays out the widgets and ties the buttons to accept and
 * reject, so the dialog's result code decides whether there is an answer.
 */
#include "dialogs/UCaixaTexto.h"

#include "UAbreJanela.h"
#include "URotinas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCaixaTexto::TCaixaTexto(QWidget *dono)
    : QDialog(dono, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("CaixaTexto"));
    QFont fonte = font();
    fonte.setFamily(FontePadrao);
    setFont(fonte);

    Label1 = new QLabel(this);
    Edit1 = new QLineEdit(this);
    Label1->setBuddy(Edit1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnCancela = new QPushButton(QStringLiteral("Cancela"), this);
    // A focused auto-default button takes Enter for itself; with this off, Enter goes to OK.
    btnCancela->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancela);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addStretch();
    layout->addLayout(botoes);
    resize(420, 120);
}

bool CaixaTexto(const QString &Titulo, const QString &Rotulo, const QString &Proposto, QString &Texto)
{
    TCaixaTexto caixa(QApplication::activeWindow());
    caixa.setWindowTitle(Titulo);
    caixa.Label1->setText(Rotulo);
    caixa.Edit1->setText(Proposto);
    caixa.Edit1->selectAll();
    caixa.Edit1->setFocus();
    if (AbreModal(caixa) != QDialog::Accepted)
        return false;
    // An empty text confirmed with OK still counts as an answer, so a caller that needs content
    // must test for it.
    Texto = caixa.Edit1->text();
    return true;
}
