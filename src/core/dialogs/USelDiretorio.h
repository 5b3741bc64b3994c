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

    // Starts in PastaInicial when given; QDialog::Accepted (1) after OK,
    // QDialog::Rejected after Fechar.
    int Executa(const QString &PastaInicial = QString());
};
