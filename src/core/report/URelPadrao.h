#pragma once
// The base of the financial reports and of the product cost report: one
// report page with the standard header (title, filter lines, logo, print
// time, page counter) and Visualiza, which renders and previews it.

#include "report/URelatorio.h"

#include <QObject>
#include <QString>

class TDataSet;

// Sets the font name of every label, data text, page counter and time stamp
// of the report; an empty name leaves them as they are.
void FonteRelatorio(TRelatorio &Relatorio, const QString &NomeFonte);

class TRelPadrao : public QObject {
    Q_OBJECT
public:
    explicit TRelPadrao(QObject *dono = nullptr);
    ~TRelPadrao() override;

    TRelatorio QuickRep1;  // A4 portrait, margins 10 mm and 15 mm at the bottom, "Tahoma"
    TDataSet *DataSet = nullptr;  // the rows of the detail; open when Visualiza runs

    TRelBanda *QRBand1;            // page header
    TRelRotulo *QRLabel1;          // title
    TRelMemo *QRMemo1;             // filter description lines
    TRelDataHora *qrDateTime;      // print time
    TRelImagem *gtQRImage1;        // logo
    TRelNumeroPagina *qrPaginas;   // "Pág.: n/N"
    TRelBanda *ChildBand1;         // line under the header
    TRelLinha *gtQRShape1;

    // Renders the report and previews it until the preview closes; the
    // dataset is closed afterwards. With no rows, AvisaVazio tells the user
    // "Não houve resultado para o relatório !" and nothing is previewed.
    virtual void Visualiza(bool AvisaVazio);

    // Left free for the descendants below the header, in mm.
    double LarguraUtil() const { return QuickRep1.LarguraUtil(); }
    // Turns the page and lays the header out over the new width.
    void DefineOrientacao(TOrientacaoPapel Orientacao);
};
