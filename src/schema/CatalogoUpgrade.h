#pragma once
// The schema upgrade as data: an ordered list of entries read from the
// catalogue files (catalogo/*.cat, compiled in as resources).
//
// Catalogue format, one entry per line; a line that starts with blanks
// continues the previous entry (long statements); '#' starts a comment line.
//
//   passo <Metodo>                         a step of the run (Passo1Cadastros ...)
//   tabela <Tabela> <Col> <TIPO>[, <Col> <TIPO>...] [pk-separada]
//                                          create the table with its key columns;
//                                          with pk-separada the primary key is a
//                                          separate statement right after
//   coluna <Tabela> <Coluna> <TIPO>        add a column (nullable)
//   alarga <Tabela> <Coluna> <TIPO>        re-assert/widen a column's type
//   renomeia-tabela <Velha> <Nova>         rename when only the old name exists
//   renomeia-coluna <Tabela> <Velha> <Nova>
//   retira-coluna <Tabela> <Coluna>        drop a retired column
//   retira-tabela <Tabela>                 drop a retired table
//   indice <Nome> <Tabela> <Col>[, <Col>...] [unico]
//                                          a column written texto(<Col>) is indexed
//                                          as UPPER(RTRIM(<Col>)), the form typed text
//                                          keys are compared in
//   chave-primaria <Tabela> <Col>[, <Col>...]   add PK_<Tabela> when the table has none
//   semente <Tabela> (<cols>) VALUES (<values>)   insert unless the key exists
//   sql [{condicao}] <statement>           a data statement in PostgreSQL's dialect
//   tique                                  one step of the progress bar
//   inclui <Nome>                          the entries of tabelas/<Nome>.cat, here
//   chave-estrangeira <Nome> <Tabela> <Col>[,<Col>...] -> <Referencia> [<Col>[,<Col>...]]
//                                          a foreign key, laid when absent; a name
//                                          used on two tables gets its table's name
//   retira-chave <Tabela> <Nome>           drop an obsolete foreign key
//   retira-indice <Tabela> <Nome>          drop an obsolete index
//   scripts                                the project's SQL scripts (sql/*.sql) run here,
//                                          batch by batch, through the script runner
//
// The entries between two `tique` (or `passo`) lines form a group, the
// statements of one table or small group of tables. A destructive statement
// (retira-coluna, retira-tabela, a `sql` that deletes, drops or re-keys)
// runs only when no earlier statement of its group failed: those are the
// statements that move its data. Otherwise it is left for the next run and
// reported as a failure.
//
// TIPO is the system's type word: INTEGER, INT, SMALLINT, VARCHAR(n),
// MONEY, DATETIME or NUMERIC(p,s).
//
// Conditions of a `sql` entry (several may be given, all must hold):
//   {requer Tabela[.Coluna] ...}   run only when these exist (statements that
//                                  act on tables of a later step)
//   {sigla a,b}                    the installation's customer key is one of these
//   {filial-padrao}                a default branch is configured
//   {falta Tabela.Coluna}          the column does not exist
// Statements may use the bound values :BancoDados (the kind chosen for the
// run), :Sigla (customer key, lower case), :FilialPadrao and :Versao.

#include <QString>
#include <QStringList>
#include <QVector>

enum class TTipoEntrada {
    Passo, Tabela, Coluna, Alarga, RenomeiaTabela, RenomeiaColuna, RetiraColuna, RetiraTabela,
    Indice, ChavePrimaria, Semente, Sql, Tique, ChaveEstrangeira, RetiraChave, RetiraIndice, Scripts
};

struct TColunaCatalogo {
    QString Nome;
    QString Tipo;  // the system's word, upper case
};

struct TEntradaCatalogo {
    TTipoEntrada Tipo;
    QString Tabela;                   // table of the entry; the step name for Passo
    QString Nome;                     // column, index, old name ...
    QString NovoNome;                 // renames
    QString TipoColuna;               // coluna, alarga
    QVector<TColunaCatalogo> Chave;   // tabela
    QStringList Colunas;              // indice, chave-primaria, chave-estrangeira
    QString Referencia;               // chave-estrangeira: referenced table
    QStringList ColunasReferencia;    // chave-estrangeira: its columns (its key when empty)
    bool PkSeparada = false;
    bool Unico = false;
    QString Comando;                  // semente, sql
    QStringList Requer;               // {requer ...}
    QStringList Siglas;               // {sigla ...}
    bool ExigeFilialPadrao = false;   // {filial-padrao}
    QStringList Falta;                // {falta ...}
    QString Origem;                   // file:line, for messages
};

class TCatalogoUpgrade {
public:
    // Reads the catalogue files in the given order; throws EErro on a
    // malformed line, naming the file and line.
    static TCatalogoUpgrade Carrega(const QStringList &arquivos);
    // The catalogue compiled into the program.
    static const TCatalogoUpgrade &Padrao();
    static TCatalogoUpgrade DeTexto(const QString &texto, const QString &origem);

    const QVector<TEntradaCatalogo> &Entradas() const { return m_entradas; }
    int Tiques() const;
    QStringList Tabelas() const;  // tables the run creates, in order
    // Index names are unique per schema in PostgreSQL: a name the catalogue
    // uses on two tables gets its table's name.
    QString NomeIndice(const TEntradaCatalogo &indice) const;
    QString NomeChave(const TEntradaCatalogo &chave) const;

    // Maps a type word to PostgreSQL's: MONEY -> NUMERIC(19,4), DATETIME ->
    // TIMESTAMP(3), INT -> INTEGER.
    static QString TipoPostgres(const QString &tipo);
    // The same type as format_type() prints it, to compare with the catalogue
    // of a database.
    static QString TipoFormatado(const QString &tipo);

private:
    void Acrescenta(const QString &texto, const QString &origem);
    QVector<TEntradaCatalogo> m_entradas;
    QStringList m_indicesRepetidos;
    QStringList m_chavesRepetidas;
};
