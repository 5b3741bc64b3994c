/*
 * Brings a PostgreSQL schema up to the catalogue by comparing each entry with what the database
 * has and sending just the statements still needed. TEsquemaBanco::Le() takes a picture of tables,
 * columns, indexes and constraints; Renderiza() turns an entry into SQL and changes that picture
 * as if the SQL had worked; Executa() sends the commands and reads the picture again when it may
 * no longer be true. Lista() renders the same catalogue without a connection. A run holds an
 * advisory lock, collects failures instead of stopping at them, and ends with grants, a check of
 * the result and, if there were problems, a report file.
 */
#include "Upgrade.h"

#include "Instalacao.h"

#include "UScriptExecutor.h"

#include "data/Conexao.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Sql.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>

Q_LOGGING_CATEGORY(lcUpgrade, "korvane.upgrade")

// ---------------------------------------------------------------- schema

bool TEsquemaBanco::TemColuna(const QString &t, const QString &c) const
{
    // Names are compared in lower case, as PostgreSQL folds unquoted names that way. The keys must
    // be stored in lower case too, or the lookup misses them.
    auto it = Tabelas.constFind(t.toLower());
    return it != Tabelas.constEnd() && it->contains(c.toLower());
}

// A missing table or column gives an empty string, so a caller that needs to tell absence from a
// different type has to ask TemColuna() first.
QString TEsquemaBanco::TipoColuna(const QString &t, const QString &c) const
{
    auto it = Tabelas.constFind(t.toLower());
    return it == Tabelas.constEnd() ? QString() : it->value(c.toLower());
}

// Reads the current schema with three queries, one each for columns, indexes and constraints.
// Errors are thrown to the caller, and the object is returned whole or not at all.
TEsquemaBanco TEsquemaBanco::Le(TConexao *conexao)
{
    TEsquemaBanco e;
    // The outer join keeps a table that has no columns left. attnum > 0 skips system columns,
    // attisdropped skips removed ones, and the kinds 'r' and 'p' are ordinary and partitioned
    // tables. format_type() gives the type with its length, such as "character varying(20)".
    QSqlQuery q = Executa(QStringLiteral(
        "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod) "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "WHERE c.relkind IN ('r', 'p') AND n.nspname = current_schema()"),
        {}, conexao);
    while (q.next()) {
        // The subscript creates the table's entry even when the column is null, so TemTabela()
        // finds a table without columns.
        auto &colunas = e.Tabelas[q.value(0).toString().toLower()];
        if (!q.value(1).isNull())
            colunas.insert(q.value(1).toString().toLower(), q.value(2).toString());
    }
    // Index names are unique within a PostgreSQL schema, so a plain set without the table name is
    // enough.
    q = Executa(QStringLiteral("SELECT lower(indexname) FROM pg_indexes WHERE schemaname = current_schema()"), {}, conexao);
    while (q.next())
        e.Indices.insert(q.value(0).toString());
    q = Executa(QStringLiteral("SELECT lower(c.relname), lower(k.conname), k.contype FROM pg_constraint k "
                               "JOIN pg_class c ON c.oid = k.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE n.nspname = current_schema()"),
                {}, conexao);
    while (q.next()) {
        // A primary key is recorded twice: by table, as it may exist under another name than
        // PK_<table>, and below as "table.constraint" like the other constraints.
        if (q.value(2).toString() == QLatin1String("p"))
            e.ComChavePrimaria.insert(q.value(0).toString());
        e.Restricoes.insert(q.value(0).toString() + '.' + q.value(1).toString());
    }
    return e;
}

// ---------------------------------------------------------------- rendering

QVector<TComandoUpgrade> TUpgrade::Renderiza(const TCatalogoUpgrade &catalogo, const TEntradaCatalogo &e,
                                             TEsquemaBanco &esquema)
{
    // Returns no command when the database already has what the entry asks for. `esquema` is
    // changed along with each structural command, so later entries see earlier ones as done; a
    // caller that fails to run a command has to read the schema again.
    QVector<TComandoUpgrade> r;
    // Structural commands carry Ddl true and no condition text. Executa() relies on that flag to
    // know that `esquema` was changed ahead of the database.
    auto ddl = [&](const QString &texto) { r.append({texto, true, e.Origem, QString()}); };
    const QString t = e.Tabela.toLower();

    switch (e.Tipo) {
    case TTipoEntrada::Tabela: {
        QStringList chave;
        for (const TColunaCatalogo &c : e.Chave)
            chave << c.Nome;
        // A new table starts with its key columns alone; other columns come from entries of their
        // own. Key columns A and B of table X give "CREATE TABLE X (A ... NOT NULL, B ... NOT
        // NULL, CONSTRAINT PK_X PRIMARY KEY (A, B))".
        if (!esquema.TemTabela(t)) {
            QStringList defs;
            auto &colunas = esquema.Tabelas[t];
            for (const TColunaCatalogo &c : e.Chave) {
                defs << QStringLiteral("%1 %2 NOT NULL").arg(c.Nome, TCatalogoUpgrade::TipoPostgres(c.Tipo));
                colunas.insert(c.Nome.toLower(), TCatalogoUpgrade::TipoFormatado(c.Tipo));
            }
            if (!e.PkSeparada) {
                defs << QStringLiteral("CONSTRAINT PK_%1 PRIMARY KEY (%2)").arg(e.Tabela, chave.join(QStringLiteral(", ")));
                esquema.ComChavePrimaria.insert(t);
            }
            ddl(QStringLiteral("CREATE TABLE %1 (%2)").arg(e.Tabela, defs.join(QStringLiteral(", "))));
        }
        // With PkSeparada the key is a statement of its own, and this test stands outside the
        // creation, so an existing table that lacks a primary key gets one as well.
        if (e.PkSeparada && !esquema.ComChavePrimaria.contains(t)) {
            ddl(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT PK_%1 PRIMARY KEY (%2)").arg(e.Tabela, chave.join(QStringLiteral(", "))));
            esquema.ComChavePrimaria.insert(t);
        }
        break;
    }
    // Adds the key to a table that has none. The test is on any primary key, not on the name
    // PK_<table>, because a table can have only one.
    case TTipoEntrada::ChavePrimaria:
        if (esquema.TemTabela(t) && !esquema.ComChavePrimaria.contains(t)) {
            ddl(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT PK_%1 PRIMARY KEY (%2)")
                    .arg(e.Tabela, e.Colunas.join(QStringLiteral(", "))));
            esquema.ComChavePrimaria.insert(t);
        }
        break;
    case TTipoEntrada::Coluna:
        if (esquema.TemTabela(t) && !esquema.TemColuna(t, e.Nome)) {
            ddl(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(e.Tabela, e.Nome, TCatalogoUpgrade::TipoPostgres(e.TipoColuna)));
            esquema.Tabelas[t].insert(e.Nome.toLower(), TCatalogoUpgrade::TipoFormatado(e.TipoColuna));
        }
        break;
    // Changes the type whenever the two spellings differ, not just when the column is narrower.
    // TipoFormatado() therefore has to spell types as format_type() does; a mere difference in
    // spelling would rewrite the column at each run.
    case TTipoEntrada::Alarga: {
        const QString alvo = TCatalogoUpgrade::TipoFormatado(e.TipoColuna);
        if (esquema.TemColuna(t, e.Nome) && esquema.TipoColuna(t, e.Nome) != alvo) {
            const QString tipo = TCatalogoUpgrade::TipoPostgres(e.TipoColuna);
            // USING spells out the cast, as PostgreSQL refuses a type change for which it has no
            // assignment cast.
            ddl(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %2::%3").arg(e.Tabela, e.Nome, tipo));
            esquema.Tabelas[t].insert(e.Nome.toLower(), alvo);
        }
        break;
    }
    // Here e.Nome is the old name, while both e.Tabela and e.NovoNome stand for the new one: the
    // first keys the picture, the second goes into the SQL, so they must agree. Nothing happens if
    // the new table exists, even when the old one is still there.
    case TTipoEntrada::RenomeiaTabela: {
        const QString velha = e.Nome.toLower();
        if (esquema.TemTabela(velha) && !esquema.TemTabela(t)) {
            ddl(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(e.Nome, e.NovoNome));
            esquema.Tabelas.insert(t, esquema.Tabelas.take(velha));
            if (esquema.ComChavePrimaria.remove(velha))
                esquema.ComChavePrimaria.insert(t);
        }
        break;
    }
    case TTipoEntrada::RenomeiaColuna:
        // Both tests are needed: a second run finds the old column gone, and a base with both
        // columns is left alone, since the rename would fail.
        if (esquema.TemColuna(t, e.Nome) && !esquema.TemColuna(t, e.NovoNome)) {
            ddl(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(e.Tabela, e.Nome, e.NovoNome));
            auto &colunas = esquema.Tabelas[t];
            colunas.insert(e.NovoNome.toLower(), colunas.take(e.Nome.toLower()));
        }
        break;
    // PostgreSQL also drops the indexes and constraints that involve the column, which the picture
    // does not follow; RelerEsquema makes the run read them again. Destrutivo lets the run hold
    // the command back after a failure in its group.
    case TTipoEntrada::RetiraColuna:
        if (esquema.TemColuna(t, e.Nome)) {
            ddl(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(e.Tabela, e.Nome));
            r.last().RelerEsquema = true;
            r.last().Destrutivo = true;
            esquema.Tabelas[t].remove(e.Nome.toLower());
        }
        break;
    // As with a column, indexes and constraints go with the table, so a new reading is requested.
    // Without CASCADE, PostgreSQL refuses the drop while foreign keys or views depend on the
    // table.
    case TTipoEntrada::RetiraTabela:
        if (esquema.TemTabela(t)) {
            ddl(QStringLiteral("DROP TABLE %1").arg(e.Tabela));
            r.last().RelerEsquema = true;
            r.last().Destrutivo = true;
            esquema.Tabelas.remove(t);
            esquema.ComChavePrimaria.remove(t);
        }
        break;
    // Only the name decides: an index with the same name and other columns counts as present and
    // is not rebuilt.
    case TTipoEntrada::Indice: {
        const QString nome = catalogo.NomeIndice(e);
        if (esquema.TemTabela(t) && !esquema.Indices.contains(nome.toLower())) {
            ddl(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                    .arg(e.Unico ? QStringLiteral("UNIQUE ") : QString(), nome, e.Tabela, e.Colunas.join(QStringLiteral(", "))));
            esquema.Indices.insert(nome.toLower());
        }
        break;
    }
    // Needs both tables, and the name must be new for this table. With ColunasReferencia empty the
    // column list is left out and PostgreSQL refers to the primary key of the other table.
    case TTipoEntrada::ChaveEstrangeira: {
        const QString nome = catalogo.NomeChave(e);
        if (esquema.TemTabela(t) && esquema.TemTabela(e.Referencia) && !esquema.TemRestricao(t, nome)) {
            const QString referencia = e.ColunasReferencia.isEmpty()
                ? e.Referencia
                : QStringLiteral("%1 (%2)").arg(e.Referencia, e.ColunasReferencia.join(QStringLiteral(", ")));
            ddl(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4")
                    .arg(e.Tabela, nome, e.Colunas.join(QStringLiteral(", ")), referencia));
            esquema.Restricoes.insert(t + '.' + nome.toLower());
        }
        break;
    }
    case TTipoEntrada::RetiraChave:
        if (esquema.TemRestricao(t, e.Nome)) {
            ddl(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(e.Tabela, e.Nome));
            esquema.Restricoes.remove(t + '.' + e.Nome.toLower());
        }
        break;
    case TTipoEntrada::RetiraIndice:
        if (esquema.Indices.contains(e.Nome.toLower())) {
            ddl(QStringLiteral("DROP INDEX %1").arg(e.Nome));
            esquema.Indices.remove(e.Nome.toLower());
        }
        break;
    // Rendered at each run as long as the table exists, as nothing here looks at the rows.
    // Avoiding duplicates is up to the statement itself.
    case TTipoEntrada::Semente:
        if (esquema.TemTabela(t))
            r.append({e.Comando, false, e.Origem, QString()});
        break;
    // The marks are text for the listing, such as "{requer a.b c} {sigla x,y}"; they filter
    // nothing here. Executa() tests the same fields with CondicoesValem() before it renders the
    // entry.
    case TTipoEntrada::Sql: {
        QStringList marcas;
        if (!e.Requer.isEmpty()) marcas << QStringLiteral("{requer %1}").arg(e.Requer.join(' '));
        if (!e.Falta.isEmpty()) marcas << QStringLiteral("{falta %1}").arg(e.Falta.join(' '));
        if (!e.Siglas.isEmpty()) marcas << QStringLiteral("{sigla %1}").arg(e.Siglas.join(','));
        if (e.ExigeFilialPadrao) marcas << QStringLiteral("{filial-padrao}");
        r.append({e.Comando, false, e.Origem, marcas.join(' ')});
        // A data statement that changes the schema itself (a re-keying, say):
        // the run reads the catalogue again after it.
        static const QRegularExpression ddlLivre(QStringLiteral("^\\s*(ALTER|CREATE|DROP|DO)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
        // Looks at the first word of the command alone. DO is included because its block can
        // contain structural statements that cannot be told from outside.
        r.last().RelerEsquema = ddlLivre.match(e.Comando).hasMatch();
        // Deletions, drops and re-keyings inside a data statement.
        static const QRegularExpression apaga(QStringLiteral("\\b(DELETE|DROP|TRUNCATE)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        // Searches the whole text, comments and literals included, so it may flag too much; the
        // cost is a command postponed after a failure rather than data lost. The word limits keep
        // a name like "deleted_at" from matching.
        r.last().Destrutivo = apaga.match(e.Comando).hasMatch();
        break;
    }
    // These entries have no SQL of their own; Executa() and Lista() deal with them before calling
    // this method.
    case TTipoEntrada::Passo:
    case TTipoEntrada::Tique:
    case TTipoEntrada::Scripts:
        break;
    }
    return r;
}

// Starts from an empty schema, so the text shows what a new database would receive: columns are
// added after their tables are created, and a removal appears only if an earlier entry created the
// object. Conditions are printed and not evaluated.
QStringList TUpgrade::Lista(const TCatalogoUpgrade &catalogo)
{
    QStringList linhas;
    TEsquemaBanco esquema;
    int tiques = 0;
    for (const TEntradaCatalogo &e : catalogo.Entradas()) {
        if (e.Tipo == TTipoEntrada::Tique) {
            linhas << QStringLiteral("-- tique %1").arg(++tiques);
            continue;
        }
        if (e.Tipo == TTipoEntrada::Passo) {
            linhas << QStringLiteral("-- passo %1").arg(e.Tabela);
            continue;
        }
        if (e.Tipo == TTipoEntrada::Scripts) {
            linhas << QStringLiteral("-- scripts do sistema");
            continue;
        }
        for (const TComandoUpgrade &c : Renderiza(catalogo, e, esquema)) {
            QString texto = c.Texto;
            // Indents continuation lines, which makes the start of each command visible in the
            // listing.
            texto.replace('\n', QStringLiteral("\n    "));
            linhas << (c.Condicao.isEmpty() ? texto : c.Condicao + ' ' + texto);
        }
    }
    return linhas;
}

// ---------------------------------------------------------------- the run

TUpgrade::TUpgrade(const TCatalogoUpgrade &catalogo, TConexao *conexao) : m_catalogo(catalogo), m_conexao(conexao) {}

// Reads the two settings that conditions and parameters use. The columns are looked up first
// because an older base may lack them, and asking for one would be an error. A failed query is
// logged and leaves the value as it was; a failure in reading the schema itself is thrown.
void TUpgrade::LeContextoDoBanco()
{
    // Tells Executa() that the caller wants the settings from the database, so it reads them again
    // if it had to wait for another run.
    m_contextoLido = true;
    const TEsquemaBanco esquema = TEsquemaBanco::Le(m_conexao);
    try {
        if (esquema.TemColuna(QStringLiteral("config"), QStringLiteral("dssigla")))
            Contexto.Sigla = ValorUnico(QStringLiteral("SELECT lower(trim(DsSigla)) FROM Config WHERE CdConfiguracao = 1"), {},
                                        m_conexao).toString();
        if (esquema.TemColuna(QStringLiteral("config"), QStringLiteral("cdfilialpadrao")))
            Contexto.FilialPadrao = ValorUnico(QStringLiteral("SELECT trim(CdFilialPadrao) FROM Config WHERE CdConfiguracao = 1"),
                                               {}, m_conexao).toString();
    } catch (const EErro &e) {
        qCWarning(lcUpgrade).noquote() << "Configuração não lida:" << e.Mensagem();
    }
}

// All conditions of the entry must hold; an empty list imposes none. The result depends on the
// moment, since earlier entries may have created or removed the objects it looks for.
bool TUpgrade::CondicoesValem(const TEntradaCatalogo &e, const TEsquemaBanco &esquema) const
{
    for (const QString &objeto : e.Requer) {
        const QStringList p = objeto.split('.');
        // An item without a dot is a table, one with a dot a column: "config" asks for the table,
        // "config.dssigla" for the column.
        if (p.size() == 1 ? !esquema.TemTabela(p[0]) : !esquema.TemColuna(p[0], p[1]))
            return false;
    }
    // Items here must have the form "table.column", as both parts are read. A missing table counts
    // as a missing column, so the condition holds in that case too.
    for (const QString &objeto : e.Falta) {
        const QStringList p = objeto.split('.');
        if (esquema.TemColuna(p[0], p[1]))
            return false;
    }
    // Contexto.Sigla is lowered and the list is not, so the catalogue has to give its entries in
    // lower case.
    if (!e.Siglas.isEmpty() && !e.Siglas.contains(Contexto.Sigla.toLower()))
        return false;
    if (e.ExigeFilialPadrao && Contexto.FilialPadrao.trimmed().isEmpty())
        return false;
    return true;
}

namespace {
// Supplies just the parameters that the command mentions, in any letter case. The lookahead
// demands the end of the name: ":Versao" is found in "= :Versao)" but not in ":VersaoBase".
TParametros ParametrosUsados(const QString &comando, const TContextoUpgrade &c)
{
    TParametros p;
    const std::pair<const char *, QString> valores[] = {
        {"BancoDados", c.BancoDados}, {"Sigla", c.Sigla}, {"FilialPadrao", c.FilialPadrao}, {"Versao", c.Versao}};
    for (const auto &[nome, valor] : valores) {
        const QRegularExpression re(QStringLiteral(":%1(?![A-Za-z0-9_])").arg(QLatin1String(nome)),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(comando).hasMatch())
            p.Adiciona(QLatin1String(nome), valor);
    }
    return p;
}
} // namespace

const QString TUpgrade::MsgOutraExecucao = QStringLiteral(
    "O upgrade da base de dados já está em execução em outra estação. Aguardando o término...");

// Waits without a limit until the advisory lock is granted, so two stations never upgrade at once.
// The lock belongs to the session, not to a transaction, and survives the many statements of the
// run. The log gets one line; AoAguardar is called at each poll, and the caller uses it to
// repaint.
void TUpgrade::AdquireTrava(TConexao &c, TResultadoUpgrade &r)
{
    const TParametros chave{{QStringLiteral("classe"), ClasseTrava}, {QStringLiteral("objeto"), ObjetoTrava}};
    const QString tenta = QStringLiteral("SELECT pg_try_advisory_lock(:classe, :objeto)");
    while (!ValorUnico(tenta, chave, &c).toBool()) {
        if (!r.AguardouOutraExecucao)
            qCInfo(lcUpgrade).noquote() << MsgOutraExecucao;
        r.AguardouOutraExecucao = true;
        // Polled, so the window stays responsive while it waits.
        QThread::msleep(200);
        if (AoAguardar)
            AoAguardar(MsgOutraExecucao);
    }
}

namespace {
// Statements guarded with IF NOT EXISTS say "already exists, skipping" at
// every run: the run keeps to warnings and errors, and gives the connection
// back as it found it.
class TSemAvisos {
public:
    // An empty m_anterior means there is nothing to restore. It stays empty if the setting could
    // not be read or was already "error", a level that "warning" would make more talkative.
    explicit TSemAvisos(TConexao *conexao) : m_conexao(conexao)
    {
        try {
            m_anterior = ValorUnico(QStringLiteral("SELECT current_setting('client_min_messages')"), {}, m_conexao).toString();
            // A caller that keeps to errors alone (a new installation) stays so.
            if (m_anterior == QLatin1String("error")) {
                m_anterior.clear();
                return;
            }
            ::Executa(QStringLiteral("SET client_min_messages = warning"), {}, m_conexao);
        } catch (const EErro &) {
            m_anterior.clear();  // no connection: the run reports it
        }
    }
    // set_config() is used because SET takes no bound parameters; its false argument makes the
    // value last for the session and not just the transaction. The error is swallowed, as an
    // exception leaving a destructor would end the program.
    ~TSemAvisos()
    {
        if (m_anterior.isEmpty())
            return;
        try {
            ::Executa(QStringLiteral("SELECT set_config('client_min_messages', :Nivel, false)"),
                      {{QStringLiteral("Nivel"), m_anterior}}, m_conexao);
        } catch (const EErro &) {
        }
    }

private:
    TConexao *m_conexao;
    QString m_anterior;
};
} // namespace

// Order matters throughout: the lock comes before the role and the first reading of the schema,
// since another run may have changed it during the wait; grants and the check come after the last
// entry; the lock is released after both. Failures of single commands end up in the result, while
// an EErro from the preparation, such as a refused role, reaches the caller.
TResultadoUpgrade TUpgrade::Executa()
{
    QElapsedTimer relogio;
    relogio.start();
    const TSemAvisos semAvisos(m_conexao);
    TResultadoUpgrade r;
    TConexao &c = m_conexao ? *m_conexao : ConexaoAtual();
    // Long widenings and back-fills must not be cut by the statement timeout.
    TSemTempoLimite semLimite(c);
    AdquireTrava(c, r);
    // Whoever runs it, what it creates belongs to the administrators' group.
    const TPapelAdministrador papel(&c);
    // Remembers which session holds the lock. A different number later means that the link was
    // lost and lock and role went with it.
    quint64 sessaoTravada = c.Sessao();
    // The run that waited reads the settings the other one may have written.
    if (r.AguardouOutraExecucao && m_contextoLido)
        LeContextoDoBanco();

    TEsquemaBanco esquema = TEsquemaBanco::Le(&c);
    QString falhaDoGrupo;  // origin of the first failure since the last tick
    bool interrompido = false;
    for (const TEntradaCatalogo &e : m_catalogo.Entradas()) {
        if (interrompido)
            break;
        // Ticks and steps mark the borders of a group: a failure holds back destructive commands
        // up to the next border and no further.
        if (e.Tipo == TTipoEntrada::Tique || e.Tipo == TTipoEntrada::Passo)
            falhaDoGrupo.clear();
        if (e.Tipo == TTipoEntrada::Tique) {
            ++r.Tiques;
            if (AoTique)
                AoTique(r.Tiques);
            continue;
        }
        // Scripts may change any object without passing through Renderiza(), so the schema is read
        // again from the database.
        if (e.Tipo == TTipoEntrada::Scripts) {
            if (ComScripts)
                ExecutaScripts(r);
            esquema = TEsquemaBanco::Le(&c);
            continue;
        }
        // Tested against the schema as it stands at this point of the run, and before rendering,
        // so a refused entry leaves no trace in the result.
        if (e.Tipo == TTipoEntrada::Sql && !CondicoesValem(e, esquema))
            continue;
        for (const TComandoUpgrade &cmd : Renderiza(m_catalogo, e, esquema)) {
            // For example, when the copy from an old column to a new one fails, the drop of the
            // old column later in that group is listed as a failure and not sent. The next run
            // finds the column still there and renders both again.
            if (cmd.Destrutivo && !falhaDoGrupo.isEmpty()) {
                // Its data may not have been moved: keep it for the next run.
                r.Falhas.append({cmd.Texto,
                                 QStringLiteral("Não executado: um comando anterior do mesmo grupo falhou (%1), "
                                                "e este apagaria dados que talvez não tenham sido copiados.")
                                     .arg(falhaDoGrupo),
                                 cmd.Origem});
                qCWarning(lcUpgrade).noquote() << cmd.Origem << "não executado depois da falha em" << falhaDoGrupo;
                try {
                    esquema = TEsquemaBanco::Le(&c);  // it was rendered as if done
                } catch (const EErro &) {
                }
                // Does not touch falhaDoGrupo, so further destructive commands in the group name
                // the original failure as well.
                continue;
            }
            if (AoComando)
                AoComando(cmd);
            try {
                // The connection is asked for before the sessions are compared, so that one opened
                // again at this point shows up as a new number. Comparing first would let the
                // command run without lock and role.
                c.Banco();
                if (c.Sessao() != sessaoTravada) {
                    // A new session after a lost link: it holds no lock yet.
                    if (!ValorUnico(QStringLiteral("SELECT pg_try_advisory_lock(:classe, :objeto)"),
                                    {{QStringLiteral("classe"), ClasseTrava}, {QStringLiteral("objeto"), ObjetoTrava}}, &c)
                             .toBool()) {
                        r.Falhas.append({cmd.Texto,
                                         QStringLiteral("Upgrade interrompido: a conexão caiu e outra estação iniciou o "
                                                        "upgrade da base de dados."),
                                         cmd.Origem});
                        // The break leaves the inner loop; this flag stops the outer one at its
                        // next entry. Going on would mean two stations changing the schema
                        // together.
                        interrompido = true;
                        break;
                    }
                    // Updated once the lock is held again, so the release at the end acts on the
                    // session that has it.
                    sessaoTravada = c.Sessao();
                    // ... nor the administrators' role.
                    AssumePapelAdministrador(&c);
                }
                ::Executa(cmd.Texto, ParametrosUsados(cmd.Texto, Contexto), &c);
                ++r.Executados;
                // Adds 1 for a structural command and 0 for the others.
                r.Ddl += cmd.Ddl;
                if (cmd.RelerEsquema)
                    esquema = TEsquemaBanco::Le(&c);
            } catch (const EErro &falha) {
                // A failed statement does not stop the run; it is kept for the report.
                r.Falhas.append({cmd.Texto, falha.Mensagem(), cmd.Origem});
                // Keeps the first failure of the group, which is more likely the cause than the
                // ones that follow it.
                if (falhaDoGrupo.isEmpty())
                    falhaDoGrupo = cmd.Origem;
                qCWarning(lcUpgrade).noquote() << cmd.Origem << cmd.Texto.simplified().left(200) << "->" << falha.Mensagem();
                // Rendering a structural command had already marked it as done, so the picture is
                // read again. The others do not alter the picture when rendered and need no
                // reading.
                if (cmd.Ddl) {
                    try {
                        esquema = TEsquemaBanco::Le(&c);
                    } catch (const EErro &) {
                        // Connection gone: the next statements fail and are kept too.
                    }
                }
            }
        }
    }
    EsqueceCatalogo();
    // Done after the tables exist, so that new ones are covered, and while the role object is
    // still alive. Each text returned becomes a failure with the origin "direitos" and no command.
    for (const QString &falha : ConcedeDireitos(&c))
        r.Falhas.append({QString(), falha, QStringLiteral("direitos")});
    // Checks a fresh reading and not the picture kept during the run, which reflects what was
    // meant to happen.
    try {
        Verifica(TEsquemaBanco::Le(&c), r);
    } catch (const EErro &e) {
        r.Faltando << QStringLiteral("Verificação final não executada: %1").arg(e.Mensagem());
    }
    // Skipped if the session changed or the link is down: the lock went with the old session, and
    // this one may hold none.
    if (c.Conectado() && c.Sessao() == sessaoTravada) {
        try {
            ::Executa(QStringLiteral("SELECT pg_advisory_unlock(:classe, :objeto)"),
                      {{QStringLiteral("classe"), ClasseTrava}, {QStringLiteral("objeto"), ObjetoTrava}}, &c);
        } catch (const EErro &e) {
            // The lock ends with the session anyway.
            qCWarning(lcUpgrade).noquote() << "Trava do upgrade não liberada:" << e.Mensagem();
        }
    }
    // Set before the report, which prints it. The clock started before the lock, so time spent
    // waiting for another station is included.
    r.Milissegundos = relogio.elapsed();
    GravaRelatorio(r);
    return r;
}

// Turns the result of the scripts into the run's own: failed batches, notices about a file and
// batches never sent all become failures, so none of them is lost from the report. An EErro is
// recorded the same way and the upgrade goes on with the next entry.
void TUpgrade::ExecutaScripts(TResultadoUpgrade &r)
{
    try {
        const TResultadoScript scripts = ExecutaScriptsDoSistema(m_conexao);
        r.Executados += scripts.Executados;
        // PrimeiraLinha already begins with the file name, which tells to which script the line
        // number belongs.
        for (const TFalhaLote &f : scripts.Falhas)
            r.Falhas.append({f.PrimeiraLinha, f.Mensagem, QStringLiteral("script, linha %1").arg(f.Linha)});
        for (const QString &a : scripts.Avisos)
            r.Falhas.append({QString(), a, QStringLiteral("scripts")});
        if (scripts.NaoExecutados > 0)
            r.Falhas.append({QString(), QStringLiteral("%1 lote(s) dos scripts não executado(s).").arg(scripts.NaoExecutados),
                             QStringLiteral("scripts")});
    } catch (const EErro &e) {
        r.Falhas.append({QString(), e.Mensagem(), QStringLiteral("scripts")});
    }
}

// Adds to Faltando each catalogue table that does not exist and then compares the stored version
// with Contexto.Versao. It looks at tables, not at columns or indexes; problems with those show up
// as failed commands.
void TUpgrade::Verifica(const TEsquemaBanco &esquema, TResultadoUpgrade &r)
{
    for (const QString &t : m_catalogo.Tabelas())
        if (!esquema.TemTabela(t))
            r.Faltando << QStringLiteral("Tabela %1").arg(t);
    // Without the table the version query would only fail, so the check ends here.
    if (!esquema.TemTabela(QStringLiteral("config")))
        return;
    const QVariant versao = ValorUnico(QStringLiteral("SELECT DsVersaoBase FROM Config WHERE CdConfiguracao = 1"), {}, m_conexao);
    // An invalid value is taken as no configuration row, and is reported apart from a row with the
    // wrong version.
    if (!versao.isValid())
        r.Faltando << QStringLiteral("Linha de configuração (Config, código 1)");
    else if (versao.toString() != Contexto.Versao)
        r.Faltando << QStringLiteral("Versão da base %1 (encontrada: \"%2\")").arg(Contexto.Versao, versao.toString());
}

// Writes nothing after a clean run. The folder is PastaRelatorio, else the application's local
// data folder, else the temporary one. If the file cannot be opened the run's result stands, with
// a warning in the log.
void TUpgrade::GravaRelatorio(TResultadoUpgrade &r)
{
    if (r.Ok())
        return;
    QString pasta = PastaRelatorio;
    if (pasta.isEmpty())
        pasta = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (pasta.isEmpty())
        pasta = QDir::tempPath();
    QDir().mkpath(pasta);
    // The time goes down to the millisecond, so runs in quick succession get different files, and
    // the names sort by date.
    const QString caminho = QDir(pasta).filePath(
        QStringLiteral("upgrade_%1.log").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz"))));
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qCWarning(lcUpgrade).noquote() << "Relatório do upgrade não gravado em" << caminho;
        return;
    }
    QTextStream s(&f);
    s << "Upgrade da Base de Dados - " << QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) << "\n";
    s << r.Executados << " comandos executados, " << r.Falhas.size() << " com falha, em " << r.Milissegundos << " ms\n\n";
    for (const TFalhaUpgrade &f : r.Falhas)
        s << "[" << f.Origem << "] " << f.Comando << "\n    -> " << f.Mensagem << "\n\n";
    if (!r.Faltando.isEmpty()) {
        s << "Não encontrado depois do upgrade:\n";
        for (const QString &x : r.Faltando)
            s << "  - " << x << "\n";
    }
    // Set at the end, so Resumo() mentions a file only if one was opened and written to.
    r.ArquivoRelatorio = caminho;
}

// Text for the message box. The time has one decimal, 12345 ms being "12.3"; failures are only
// counted here, as their details are in the report.
QString TResultadoUpgrade::Resumo() const
{
    QString texto = QStringLiteral("%1 comando(s) executado(s) em %2 s.")
                        .arg(Executados)
                        .arg(QString::number(Milissegundos / 1000.0, 'f', 1));
    if (!Falhas.isEmpty())
        texto += QStringLiteral("\n%1 comando(s) falharam.").arg(Falhas.size());
    if (!Faltando.isEmpty()) {
        // Names the first five missing items and counts the rest: with 8 it ends in "(e mais 3)".
        texto += QStringLiteral("\nNão encontrado depois do upgrade: %1").arg(Faltando.mid(0, 5).join(QStringLiteral("; ")));
        if (Faltando.size() > 5)
            texto += QStringLiteral(" (e mais %1)").arg(Faltando.size() - 5);
    }
    if (!ArquivoRelatorio.isEmpty())
        texto += QStringLiteral("\nDetalhes em: %1").arg(ArquivoRelatorio);
    return texto;
}
