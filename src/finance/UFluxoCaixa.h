#pragma once
// The cash flow's figures: the open payable and receivable titles by due
// date and the money already moved, by management class and period
// (a matrix of days, weeks or months) or by date with a running balance,
// and the documents behind one cell. Each is one statement over the
// titles and movements; the periods are computed here and every column
// carries its own bounds, so nothing is read back from captions.

#include "data/Moeda.h"
#include "data/Sql.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct TFiltroFluxo {
    QDate DtInicial, DtFinal;
    QString CdFilial;         // empty: every branch
    QString CdClasse;         // empty: every class
    int Natureza = 0;         // 0 all, 1 credits, 2 debits
    bool Previsoes = false;   // forecast titles count too
    int OpcaoData = 0;        // 0 daily, 1 weekly, 2 monthly
    int Exibicao = 1;         // 0 matrix ("Detalhado"), 1 by date ("Resumo")
    int DataMovto = 0;        // the movement's date: 0 accounting (DtVencimento), 1 payment (DtEmissao)
    int Conciliacao = 0;      // movements: 0 all, 1 reconciled, 2 not reconciled
};

// One column of the matrix: its days (Fim is its last day, included).
struct TPeriodoFluxo {
    QDate Inicio, Fim;
    QString Nome;    // unique field name
    QString Titulo;  // caption
};

// Daily: one column per day from S to E. Weekly: Monday to Sunday (ISO
// weeks) from S's week to E's, the last one cut at E. Monthly: S to the
// end of its month, then whole months, the last one cut at E. Captions
// carry the year ("/yy") when the columns run over more than one year.
QVector<TPeriodoFluxo> PeriodosFluxo(int OpcaoData, const QDate &S, const QDate &E);

// Rows of the matrix: NrOrdem 0 "SALDO INICIAL", 1 "ENTRADAS", 2 a credit
// class, 3 "TOTAL DE ENTRADAS", 4 "SAIDAS", 5 a debit class, 6 "TOTAL DE
// SAIDAS", 7 "SALDO OPERACIONAL", 8 "SALDO FINAL". Values: "Saldo
// Anterior", "Saldo Atraso", then one per period (null for the headings).
// Rows of the summary: DtFluxo, DsFluxo, then Entradas, Saídas,
// Operacional and the running balance.
struct TLinhaFluxo {
    int NrOrdem = 0;
    QVariant CdClasse;
    QString DsClasse;
    QString InNatureza;
    QDateTime DtFluxo;
    QVector<QVariant> Valores;  // Moeda or null
    Moeda Valor(int i) const { return Moeda::DeVariant(Valores.value(i)); }
};

struct TResultadoFluxo {
    bool Resumo = false;
    QDate DtInicioConsulta;          // the first column's first day (a Monday when weekly)
    QVector<TPeriodoFluxo> Periodos; // matrix only
    QStringList Colunas;             // captions of the value columns
    QVector<TLinhaFluxo> Linhas;
};

// The most period columns one matrix shows: the server takes at most 1664
// columns in a row of a statement, and each period is one column.
constexpr int MaxPeriodosFluxo = 1500;
// A period the consultation can show: an end not before the start, and no
// more columns than the matrix holds (EErroValidacao naming "DtInicial" or
// "DtFinal" otherwise).
void ConsisteFiltroFluxo(const TFiltroFluxo &f);

// The statement of the consultation and its parameters.
QString SqlFluxo(const TFiltroFluxo &f, const QVector<TPeriodoFluxo> &periodos, TParametros &p);
// Runs a statement of the consultation (all its rows read).
QSqlQuery ExecutaFluxo(const QString &sql, const TParametros &p);
// Runs the consultation; a failure raises EErroBanco with the server's text.
TResultadoFluxo ConsultaFluxo(const TFiltroFluxo &f);

// The documents of a chosen cell.
struct TSelecaoFluxo {
    // Todos: every document of the row (its caption columns).
    enum TColuna { Nenhuma, Periodo, Anterior, Atraso, Todos };
    TColuna Coluna = Nenhuma;
    bool ComClasse = false;
    QString CdClasse;
    QString InNatureza;   // "C", "D" or empty
    QString Titulo;       // the clicked column's caption
    QDateTime Inicio, Fim;  // Fim excluded; a null Inicio has no lower bound
    bool Valida() const { return Coluna != Nenhuma; }
};
// The cell (row, value column index: 0 "Saldo Anterior"... in the matrix;
// 0 Entradas, 1 Saídas, 2 Operacional, 3 Saldo in the summary; -1 for the
// text columns). Rows without documents choose nothing.
TSelecaoFluxo SelecaoCelula(const TResultadoFluxo &r, int linha, int coluna);
QString SqlDocumentosFluxo(const TFiltroFluxo &f, const TSelecaoFluxo &s, TParametros &p);
