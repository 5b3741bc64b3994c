#pragma once
// Table model for QTableView over a SELECT of any size. Rows are fetched a
// page at a time as the view asks for them (LIMIT/OFFSET on the caller's
// ORDER BY), only a bounded number of pages is kept, and the row count comes
// from a separate COUNT(*) run after the first page is on screen.

#include "data/DataSet.h"
#include "data/Sql.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <functional>

class TConexao;

class TModeloGrade : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TModeloGrade(QObject *pai = nullptr);

    int TamanhoPagina = 200;
    int MaximoPaginas = 40;  // pages kept in memory

    // `sql` is a SELECT with its ORDER BY (on a unique key, so pages do not
    // overlap) and without LIMIT.
    void Abre(const QString &sql, const TParametros &parametros = {}, TConexao *conexao = nullptr);
    void Fecha();
    bool Aberto() const { return m_aberto; }
    // Re-reads the rows (after a change) keeping the statement.
    void Atualiza();
    // Runs the pending count now (otherwise it runs from the event loop).
    void ContaAgora();
    bool ContagemPendente() const { return m_contagemPendente; }

    int IndiceCampo(const QString &nome) const;  // any letter case; -1 when absent
    QString NomeCampo(int coluna) const { return m_nomes.value(coluna); }
    TTipoCampo TipoCampo(int coluna) const { return m_tipos.value(coluna); }
    QVariant Valor(int linha, int coluna);
    QVariant Valor(int linha, const QString &campo) { return Valor(linha, IndiceCampo(campo)); }

    void DefineTitulo(const QString &campo, const QString &titulo);
    // Formats the display text of a column ("#,##0.00", "dd/mm/yyyy").
    void DefineFormato(const QString &campo, const QString &mascara);
    // Turns a value into its display text; set once by the program so every
    // grid formats alike.
    static std::function<QString(const QVariant &, TTipoCampo, const QString &)> Formatador;

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    int PaginasEmMemoria() const { return int(m_paginas.size()); }

private:
    using Linha = QVector<QVariant>;
    const QVector<Linha> &Pagina(int numero) const;
    void CarregaPagina(int numero) const;
    void Conta();

    QString m_sql;
    TParametros m_parametros;
    TConexao *m_conexao = nullptr;
    bool m_aberto = false;
    bool m_contagemPendente = false;
    int m_linhas = 0;
    QStringList m_nomes;
    QVector<TTipoCampo> m_tipos;
    QHash<QString, QString> m_titulos, m_formatos;
    mutable QHash<int, QVector<Linha>> m_paginas;
    mutable QList<int> m_usoPaginas;  // most recent last
    int m_geracao = 0;
};
