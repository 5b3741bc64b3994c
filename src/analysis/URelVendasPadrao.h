#pragma once
// What every sales report shares: one report page with its header (title,
// page number, print time, the filter's header lines, logo), the empty-result
// message, and the preview that Imprimir waits on. A report's statements
// run on the connection it was given, from build to last print.

#include "report/URelatorio.h"
#include "shell/UJanelasMenu.h"

#include <QObject>
#include <QStringList>

class TConexao;
class TConsultaLote;
class TDataSet;
class TQuery;
class TParametros;

// The setting, for the open transaction, that AbreAgregado runs its
// statement with.
extern const char *const SqlSemJit;

class TRelVendasPadrao : public QObject {
    Q_OBJECT
public:
    TRelVendasPadrao(const QString &nome, TOrientacaoPapel orientacao, QObject *dono = nullptr);
    ~TRelVendasPadrao() override;

    TRelatorio QuickRep1;
    TRelBanda *bndCabecalho;
    TRelRotulo *QRLabel1;        // title
    TRelNumeroPagina *QRSysData2;
    TRelDataHora *qrDateTime;
    TRelMemo *QRMemoHeader;      // the filter's header lines
    TRelImagem *gtQRImage1;      // logo
    TRelBanda *bndColunas;       // column captions, under the header

    TConexao *Conexao = nullptr;  // the login's when null

    // Steps shared by every Imprimir: the time stamp and the header lines.
    void IniciaImpressao(const QStringList &Cabecalho);
    // With no rows: the message and false. Otherwise the logo, the preview
    // until it closes, and true. The dataset is closed in both cases.
    bool Visualiza(TDataSet &dados);
    // Renders the pages without showing them (the exports and the tests).
    virtual std::shared_ptr<const TPaginasRelatorio> Prepara(TDataSet &dados);

protected:
    // Opens the report's one query on the report's connection.
    void Abre(TQuery &q, const QString &sql, const TParametros &parametros);
    // The same for a statement that sums a year of item lines: it runs
    // without compiling its expressions to machine code (SqlSemJit), which
    // costs a third of a second in each process and saves less. `ajuste`,
    // a constant statement, may set more for that transaction only.
    void AbreAgregado(TQuery &q, const QString &sql, const TParametros &parametros,
                      const char *ajuste = SqlSemJit);
    // The same for a report of a hundred thousand lines, read in bulk.
    void AbreAgregado(TConsultaLote &q, const QString &sql, const TParametros &parametros,
                      const char *ajuste = SqlSemJit);

private:
    TRelatorioAberto m_aberto;
};
