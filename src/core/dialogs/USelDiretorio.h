#pragma once
// Folder chooser for the settings that hold a folder (PDF, images, backup...).

#include <QFileDialog>
#include <QString>

class TSelDiretorio : public QFileDialog {
    Q_OBJECT
public:
    explicit TSelDiretorio(QWidget *dono = nullptr);

    // The chosen folder, ending in the separator; set only by OK.
    QString Pasta;

    // Starts in PastaInicial when given (else as PastaInicialArquivos); QDialog::Accepted (1) after OK,
    // QDialog::Rejected after Fechar.
    int Executa(const QString &PastaInicial = QString());
};

// Where a file chooser opens: `atual` (a file or folder already typed) when
// it or its folder exists, else the user's documents folder (the home
// folder when there is none), never the program's working folder.
QString PastaInicialArquivos(const QString &atual = QString());
