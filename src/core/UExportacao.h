#pragma once
// Exports of a dataset's rows to files the user opens elsewhere: an HTML
// table, the XML rowset form, delimited text (CSV by default) and an .xlsx
// workbook. The rows come from a TDataSet or from a grid's model; every
// export leaves the source on its first row.

#include "data/DataSet.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

class TModeloGrade;
class QTableView;

struct TCampoExportacao {
    QString Nome;    // field name
    QString Rotulo;  // display label
    TTipoCampo Tipo = TTipoCampo::Texto;
    bool Visivel = true;
};

// Rows of a dataset as the exports read them.
class TFonteExportacao {
public:
    virtual ~TFonteExportacao() = default;
    virtual QVector<TCampoExportacao> Campos() = 0;
    // Calls `linha` with the values of every field, row by row from the
    // first; leaves the source on its first row.
    virtual void Percorre(const std::function<void(const QVector<QVariant> &)> &linha) = 0;
};

// An open TDataSet (opened when closed); all fields are visible.
class TFonteDataSet : public TFonteExportacao {
public:
    explicit TFonteDataSet(TDataSet &dataSet) : m_dataSet(dataSet) {}
    QVector<TCampoExportacao> Campos() override;
    void Percorre(const std::function<void(const QVector<QVariant> &)> &linha) override;

private:
    TDataSet &m_dataSet;
};

// The rows of a grid model, read a page at a time. With a view, its hidden
// columns are the fields that are not visible and its titles the labels.
class TFonteModelo : public TFonteExportacao {
public:
    explicit TFonteModelo(TModeloGrade &modelo, QTableView *grade = nullptr) : m_modelo(modelo), m_grade(grade) {}
    QVector<TCampoExportacao> Campos() override;
    void Percorre(const std::function<void(const QVector<QVariant> &)> &linha) override;

private:
    TModeloGrade &m_modelo;
    QTableView *m_grade;
};

// The program's folder (DefinePastaPrograma points it elsewhere; empty: the
// executable's folder).
QString PastaPrograma();
void DefinePastaPrograma(const QString &pasta);
// Whether files can be created in `pasta`: it exists and a probe file can be
// written there.
bool PastaGravavel(const QString &pasta);
// The folder that exports propose when none is configured: "Korvane" in the
// user's documents folder (created when missing).
QString PastaExportacao();

// Asks for a file name with a proposed one. False when the user cancelled:
// then nothing is written.
bool PerguntaNomeArquivo(const QString &Titulo, const QString &Rotulo, const QString &Proposto, QString &Nome);

// Each writes the file (asking for the name when NomeArquivo is empty),
// tells the user where it went and returns true; false when the name box was
// cancelled. A failure to write raises EErro.
bool ExportaHTML(TFonteExportacao &DataSet, const QString &NomeArquivo);
bool ExportaXML(TFonteExportacao &DataSet, const QString &NomeArquivo);
bool ExportaTXT(TFonteExportacao &DataSet, const QString &NomeArquivo, bool ComCabecalho = true,
                const QString &Separador = QString(), const QString &FimLinha = QString(),
                const QString &Aspas = QString(), const QString &FormatoData = QString(),
                const QString &FormatoNumero = QString());
// Pasta empty: PastaExportacao. Writes an .xlsx workbook; no message.
bool ExportaExcel(const QStringList &Cabecalho, TFonteExportacao &DataSet, const QString &Pasta,
                  const QString &NomeArquivo, const QString &FormatoData = QString(),
                  const QString &FormatoNumero = QString());

// The writers alone, without name box or message.
void GravaHTML(TFonteExportacao &DataSet, const QString &Arquivo);
void GravaXML(TFonteExportacao &DataSet, const QString &Arquivo);
void GravaTXT(TFonteExportacao &DataSet, const QString &Arquivo, bool ComCabecalho, const QString &Separador,
              const QString &FimLinha, const QString &Aspas, const QString &FormatoData,
              const QString &FormatoNumero);
void GravaExcel(const QStringList &Cabecalho, TFonteExportacao &DataSet, const QString &Arquivo,
                const QString &FormatoData, const QString &FormatoNumero);
