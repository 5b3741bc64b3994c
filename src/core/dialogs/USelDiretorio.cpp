/*
 * Lets the user pick a folder and works out where file choosers should open. Executa starts at the
 * given folder or at the one PastaInicialArquivos finds, and stores the tidied choice in Pasta
 * after OK.
 */
#include "dialogs/USelDiretorio.h"

#include "URotinas.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
    setDirectory(PastaInicial.isEmpty() ? PastaInicialArquivos() : PastaInicial);
    const int resultado = exec();
    if (resultado == QDialog::Accepted) {
        const QStringList escolha = selectedFiles();
        // With nothing selected, OK means the folder being viewed.
        const QString pasta = escolha.isEmpty() ? directory().absolutePath() : escolha.first();
        // cleanPath resolves the dots first: "C:/a/../b" becomes "C:/b", and then gets its final
        // separator.
        Pasta = IncluiBarraFinal(QDir::cleanPath(pasta));
    }
    return resultado;
}

QString PastaInicialArquivos(const QString &atual)
{
    const QString caminho = atual.trimmed();
    if (!caminho.isEmpty()) {
        const QFileInfo info(QDir::fromNativeSeparators(caminho));
        // A file that does not exist yet is accepted when its folder does. A relative path is
        // refused, since it would be resolved against the working folder.
        if (info.isAbsolute() && (info.exists() || info.dir().exists()))
            return info.filePath();
    }
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documentos.isEmpty() && QFileInfo(documentos).isDir() ? documentos : QDir::homePath();
}
