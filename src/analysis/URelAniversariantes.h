#pragma once
// The birthdays of a period: the filter dialog and the report over
// SPAniversariantes (name, birthday, telephone and e-mail), pages "n/N".

#include "report/URelatorio.h"
#include "data/StoredProc.h"
#include "shell/UJanelasMenu.h"

#include <QDialog>

class QPushButton;
class TDateEdt;

class TRelAniversariantes : public QObject {
    Q_OBJECT
public:
    explicit TRelAniversariantes(QObject *dono = nullptr);
    ~TRelAniversariantes() override;

    TRelatorio QuickRep1;
    TRelMemo *QRMemo1;
    TRelDataHora *qrDateTime;
    TRelNumeroPagina *qrPagina;
    TRelImagem *QRImage1;
    TStoredProc SPAniversariantes;

    // Previews the period's birthdays until the preview closes; with none,
    // "Não houve resultado para o relatório !".
    void Imprimir(const QDate &DtInicial, const QDate &DtFinal);

private:
    TRelatorioAberto m_aberto;
};

class TSelPeriodoAniversario : public QDialog {
    Q_OBJECT
public:
    explicit TSelPeriodoAniversario(QWidget *dono = nullptr);

    TDateEdt *DateEdt1, *DateEdt2;
    QPushButton *btnOK, *btnFechar;
    void btnOKClick();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};
