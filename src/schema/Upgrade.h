#pragma once
// The upgrade run: replays the catalogue over a database in any earlier
// state. Each entry is checked against the database's own catalogue first,
// so only what is missing or older is changed and a replay runs no DDL.
// A failing statement does not stop the run: it is counted and kept with the
// server's text for the report.

#include "CatalogoUpgrade.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class TConexao;

// What the database holds: tables, their columns with format_type() types,
// index names and which tables have a primary key. Names in lower case.
struct TEsquemaBanco {
    QHash<QString, QHash<QString, QString>> Tabelas;
    QSet<QString> Indices;
    QSet<QString> ComChavePrimaria;
    QSet<QString> Restricoes;  // "tabela.restricao"
    bool TemRestricao(const QString &t, const QString &r) const { return Restricoes.contains(t.toLower() + '.' + r.toLower()); }

    static TEsquemaBanco Le(TConexao *conexao = nullptr);
    bool TemTabela(const QString &t) const { return Tabelas.contains(t.toLower()); }
    bool TemColuna(const QString &t, const QString &c) const;
    QString TipoColuna(const QString &t, const QString &c) const;
};

// Run-time values that some statements use or depend on.
struct TContextoUpgrade {
    QString BancoDados = QStringLiteral("POSTGRES");  // kind chosen for the run
    QString Sigla;         // customer key, lower case
    QString FilialPadrao;  // cached default branch
    QString Versao = QStringLiteral("05.09.2016");
};

struct TComandoUpgrade {
    QString Texto;
    bool Ddl = false;
    QString Origem;     // catalogue file:line
    QString Condicao;   // how a conditional statement is marked in listings
    // Dropping a column may take a key or an index with it: the run reads the
    // database's catalogue again after such a statement.
    bool RelerEsquema = false;
    // Drops a column or table, re-keys or deletes rows: it runs only when
    // every earlier statement of its group (the entries since the last
    // progress tick) worked, since those are the ones that move its data.
    bool Destrutivo = false;
};

struct TFalhaUpgrade {
    QString Comando;
    QString Mensagem;
    QString Origem;
};

struct TResultadoUpgrade {
    int Executados = 0;
    int Ddl = 0;
    int Tiques = 0;
    QVector<TFalhaUpgrade> Falhas;
    QStringList Faltando;  // what the final check did not find
    qint64 Milissegundos = 0;
    QString ArquivoRelatorio;
    bool AguardouOutraExecucao = false;  // another run held the upgrade's lock
    bool Ok() const { return Falhas.isEmpty() && Faltando.isEmpty(); }
    QString Resumo() const;  // one paragraph for the user
};

class TUpgrade {
public:
    explicit TUpgrade(const TCatalogoUpgrade &catalogo = TCatalogoUpgrade::Padrao(), TConexao *conexao = nullptr);

    TContextoUpgrade Contexto;
    // Called after each progress tick with the running total; the window
    // moves its bar and pumps the message loop here.
    std::function<void(int)> AoTique;
    // Every statement sent, for traces and tests.
    std::function<void(const TComandoUpgrade &)> AoComando;
    // Another run holds the upgrade's lock: called with the notice while this
    // one waits for it to end (the window shows it and pumps its loop).
    std::function<void(const QString &)> AoAguardar;
    static const QString MsgOutraExecucao;
    // The session advisory lock that one run at a time holds on a database.
    static constexpr int ClasseTrava = 20160906;
    static constexpr int ObjetoTrava = 1;
    // Folder of the report file; the user's data folder when empty.
    QString PastaRelatorio;
    // The project's own SQL scripts (database functions and the tables no
    // statement creates) run where the catalogue says, through the script runner.
    bool ComScripts = true;

    // Reads the customer key and default branch from Config when present.
    void LeContextoDoBanco();
    TResultadoUpgrade Executa();

    // The statements of a run over an empty database, tick marks included
    // ("-- tique N"), with conditional statements marked: the golden list.
    static QStringList Lista(const TCatalogoUpgrade &catalogo);

    // Statements one entry yields over the given schema, which is updated as
    // if they had run.
    static QVector<TComandoUpgrade> Renderiza(const TCatalogoUpgrade &catalogo, const TEntradaCatalogo &e,
                                              TEsquemaBanco &esquema);

private:
    void AdquireTrava(TConexao &c, TResultadoUpgrade &r);
    bool CondicoesValem(const TEntradaCatalogo &e, const TEsquemaBanco &esquema) const;
    void Verifica(const TEsquemaBanco &esquema, TResultadoUpgrade &r);
    void ExecutaScripts(TResultadoUpgrade &r);
    void GravaRelatorio(TResultadoUpgrade &r);

    const TCatalogoUpgrade &m_catalogo;
    TConexao *m_conexao;
    bool m_contextoLido = false;
};
