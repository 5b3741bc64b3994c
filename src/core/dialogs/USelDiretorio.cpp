#include "dialogs/USelDiretorio.h"

#include "URotinas.h"

#include <QDir>

TSelDiretorio::TSelDiretorio(QWidget *dono) : QFileDialog(dono)
{
    setObjectName(QStringLiteral("SelDiretorio"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Selecionar Pasta"));
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    setLabelText(QFileDialog::LookIn, QStringLiteral("Pasta"));
    setLabelText(QFileDialog::Accept, QStringLiteral("&OK"));
    setLabelText(QFileDialog::Reject, QStringLiteral("&Fechar"));
    QFont fonte = font();
    fonte.setFamily(FontePadrao);
    setFont(fonte);
}

int TSelDiretorio::Executa(const QString &PastaInicial)
{
    if (!PastaInicial.isEmpty())
        setDirectory(PastaInicial);
    const int resultado = exec();
    if (resultado == QDialog::Accepted) {
        const QStringList escolha = selectedFiles();
        const QString pasta = escolha.isEmpty() ? directory().absolutePath() : escolha.first();
        Pasta = IncluiBarraFinal(QDir::cleanPath(pasta));
    }
    return resultado;
}
