/*
 * Lets the user confirm or change a file name, with the folder only displayed. Executa settles the
 * folder and the proposed name and runs the dialog; btnOKClick stores the typed name and accepts;
 * Caminho then joins the two. A caller should use Caminho only after Executa returned Accepted,
 * since Cancela leaves Arquivo as it was.
 */
#include "dialogs/USelArquivo.h"

#include "UAbreJanela.h"
#include "UExportacao.h"
#include "URotinas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

TSelArquivo::TSelArquivo(QWidget *dono)
    : QDialog(dono, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("SelArquivo"));
    setWindowTitle(QStringLiteral("Confirme o nome do Arquivo"));
    QFont fonte = font();
    fonte.setFamily(FontePadrao);
    setFont(fonte);

    LabelPasta = new QLabel(this);
    LabelPasta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelArquivo = new QLabel(QStringLiteral("Arquivo"), this);
    EditArquivo = new QLineEdit(this);
    LabelArquivo->setBuddy(EditArquivo);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btnOK->setDefault(true);
    btnCancela = new QPushButton(QStringLiteral("Cancela"), this);
    btnCancela->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(btnOK, &QPushButton::clicked, this, &TSelArquivo::btnOKClick);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);

    auto *grade = new QGridLayout;
    grade->addWidget(LabelPasta, 0, 0, 1, 2);
    grade->addWidget(LabelArquivo, 1, 0);
    grade->addWidget(EditArquivo, 1, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancela);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addStretch();
    layout->addLayout(botoes);
    resize(329, 127);
}

int TSelArquivo::Executa(const QString &Pasta, const QString &Arquivo)
{
    // The program's folder, unless it cannot be written.
    const QString pastaPrograma = IncluiBarraFinal(PastaExportacao());
    QString pasta = Pasta.isEmpty() ? pastaPrograma : Pasta;
    const QString arquivo = Arquivo.isEmpty() ? QStringLiteral("relatorio.pdf") : Arquivo;
    // Tested after the empty case, so a given folder that no longer exists, or that is really a
    // file, is replaced too.
    if (!QFileInfo(pasta).isDir())
        pasta = pastaPrograma;
    // The parameter hides the member of the same name; this-> is what keeps the folder for
    // Caminho.
    this->Pasta = IncluiBarraFinal(pasta);
    LabelPasta->setText(QStringLiteral("Pasta: ") + this->Pasta);
    EditArquivo->setText(arquivo);
    EditArquivo->setFocus();
    return AbreModal(*this);
}

QString TSelArquivo::Caminho() const
{
    // filePath adds a separator only where one is lacking, so the one ending Pasta is not doubled:
    // "C:/rel/" and "a.pdf" give "C:/rel/a.pdf".
    return QDir(Pasta).filePath(Arquivo);
}

void TSelArquivo::btnOKClick()
{
    // Stored before accept, which ends the modal run and lets the caller go on to read the name.
    Arquivo = EditArquivo->text();
    accept();
}
