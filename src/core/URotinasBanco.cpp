/*
 * Gathers the small database jobs the windows share: drawing keys, probing the catalogue, adding
 * foreign keys, remembering a user's sort column per screen, and opening or closing data sets.
 * Failures follow two paths. The three key functions let EErro reach the caller, while the probes,
 * counts and readers turn it into false, 0 or an empty text, so those results can also mean that
 * the query failed. Saving a sort column and opening a data set report the error to the user
 * instead.
 */
#include "URotinasBanco.h"

#include <QSettings>

#include "UMensagens.h"
#include "data/Conexao.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/Transacao.h"

#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcBanco, "korvane.banco")

namespace {

// Gives 0 both for an unknown screen and for a failed query; the callers take anything not above 0
// as "no such screen" and stop there.
int CdTela(const QString &nomeTela)
{
    try {
        return ValorUnico(QStringLiteral("SELECT CdTela FROM Telas WHERE lower(DsTelaInterno) = lower(:DsTela)"),
                          {{QStringLiteral("DsTela"), nomeTela}})
            .toInt();
    } catch (const EErro &) {
        return 0;
    }
}

} // namespace

namespace {
// The server's key draw (fnProximoCodigo): the largest key over every row,
// whatever the login's tie lets it see, under the table's key lock, which
// lasts until the outermost transaction ends, i.e. until the inserting
// transaction has written the key. The procedures that draw keys call it too.
int SorteiaCodigo(const QString &Tabela, const QString &Coluna, const QString &ColunaPai, const QVariant &Pai)
{
    ExigeIdentificador(Tabela);
    ExigeIdentificador(Coluna);
    if (!ColunaPai.isEmpty())
        ExigeIdentificador(ColunaPai);
    // Has to be tested before the local TTransacao below. Without an outer transaction the key
    // lock would end with this function's own commit, and two workstations could draw the same
    // number before either had written its record.
    if (ConexaoAtual().ProfundidadeTransacao == 0)
        throw EErro(QStringLiteral("O próximo código de %1 só pode ser obtido dentro da transação que grava o registro.")
                        .arg(Tabela));
    TTransacao transacao;
    const QVariant v = ValorUnico(QStringLiteral("SELECT fnProximoCodigo(:tabela, :coluna, :pai, CAST(:valor AS BIGINT))"),
                                  {{QStringLiteral("tabela"), Tabela},
                                   {QStringLiteral("coluna"), Coluna},
                                   {QStringLiteral("pai"), ColunaPai.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(ColunaPai)},
                                   {QStringLiteral("valor"), Pai}});
    transacao.Confirma();
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // The server answers in 64 bits but keys are int here: 2147483647 still passes, 2147483648
    // raises EErro instead of wrapping to a negative key.
    if (!ok || n <= 0 || n > INT_MAX)
        throw EErro(QStringLiteral("Não foi possível obter o próximo código de %1.").arg(Tabela));
    return int(n);
}
} // namespace

int ProximoCodigo(const QString &Tabela, const QString &Coluna)
{
    return SorteiaCodigo(Tabela, Coluna, QString(), QVariant(QMetaType(QMetaType::LongLong)));
}

// Needs an open transaction just as ProximoCodigo does; Pai is the value that goes with ColunaPai.
int ProximoItem(const QString &Tabela, const QString &Coluna, const QString &ColunaPai, int Pai)
{
    return SorteiaCodigo(Tabela, Coluna, ColunaPai, Pai);
}

// A forecast that demands no transaction, so the number is not reserved and another workstation
// may take it first. The key to be written must come from ProximoCodigo. An unusable answer gives
// 0, but an EErro from the query still passes through.
int ProximoCodigoPrevisto(const QString &Tabela, const QString &Coluna)
{
    ExigeIdentificador(Tabela);
    ExigeIdentificador(Coluna);
    bool ok = false;
    const qlonglong n = ValorUnico(QStringLiteral("SELECT fnProximoCodigo(:tabela, :coluna, NULL, NULL, FALSE)"),
                                   {{QStringLiteral("tabela"), Tabela}, {QStringLiteral("coluna"), Coluna}})
                            .toLongLong(&ok);
    return ok && n > 0 && n <= INT_MAX ? int(n) : 0;
}

bool ExecutaSQL(const QString &Comando)
{
    try {
        Executa(Comando);
        return true;
    } catch (const EErro &e) {
        // simplified() folds the line breaks of the command into blanks, which keeps the log entry
        // on one line; the command is cut at 300 characters.
        qCWarning(lcBanco).noquote() << "Falha no comando:" << Comando.simplified().left(300) << "->" << e.Mensagem();
        return false;
    }
}

// PostgreSQL folds unquoted names to lower case, so "UsuariosTelas" is looked up as
// "usuariostelas". Only schemas on the current search path count, and a table the login has no
// rights on is not listed.
bool ExisteTabela(const QString &Tabela)
{
    try {
        return ValorUnico(QStringLiteral("SELECT COUNT(*) AS QtRegistros FROM information_schema.tables "
                                         "WHERE table_name = lower(:tabela) "
                                         "AND table_schema = ANY(current_schemas(true))"),
                          {{QStringLiteral("tabela"), Tabela}})
                   .toLongLong() > 0;
    } catch (const EErro &) {
        return false;
    }
}

bool ExisteCampo(const QString &Tabela, const QString &Coluna)
{
    try {
        return ValorUnico(QStringLiteral("SELECT COUNT(*) AS QtRegistros FROM information_schema.columns "
                                         "WHERE table_name = lower(:tabela) AND column_name = lower(:coluna) "
                                         "AND table_schema = ANY(current_schemas(true))"),
                          {{QStringLiteral("tabela"), Tabela}, {QStringLiteral("coluna"), Coluna}})
                   .toLongLong() > 0;
    } catch (const EErro &) {
        return false;
    }
}

int ContaRegistros(const QString &Tabela)
{
    // A table name cannot be bound as a parameter and is joined into the text, hence the check
    // first.
    if (!IdentificadorValido(Tabela))
        return 0;
    try {
        return int(ValorUnico(QStringLiteral("SELECT COUNT(*) AS Quantidade FROM %1").arg(Tabela)).toLongLong());
    } catch (const EErro &) {
        return 0;
    }
}

// Size in whole kilobytes, capped at INT_MAX: 8192000 bytes give 8000.
int TamanhoBase()
{
    try {
        const qlonglong kb =
            ValorUnico(QStringLiteral("SELECT pg_database_size(current_database()) / 1024")).toLongLong();
        return kb > 0 ? int(std::min<qlonglong>(kb, INT_MAX)) : 0;
    } catch (const EErro &) {
        return 0;
    }
}

// Coluna may list several columns separated by commas. With no NomeChave, Pedidos and Clientes
// give "FK_Pedidos_Clientes", so a second key between the same two tables needs a name of its own.
// REFERENCES names no columns, so the key points at the primary key of TabelaReferencia and the
// columns must follow its order.
bool CriaChaveEstrangeira(const QString &Tabela, const QString &Coluna, const QString &TabelaReferencia,
                          const QString &NomeChave)
{
    const QString nome = NomeChave.isEmpty() ? QStringLiteral("FK_%1_%2").arg(Tabela, TabelaReferencia) : NomeChave;
    QStringList colunas;
    for (const QString &c : Coluna.split(','))
        colunas << c.trimmed();
    // Every name, the constraint's included, ends up inside the command text, so one invalid name
    // refuses the whole key.
    bool nomesValidos = IdentificadorValido(Tabela) && IdentificadorValido(TabelaReferencia) && IdentificadorValido(nome);
    for (const QString &c : colunas)
        nomesValidos = nomesValidos && IdentificadorValido(c);
    if (!nomesValidos) {
        qCWarning(lcBanco).noquote() << "Chave estrangeira com nome inválido:" << Tabela << Coluna << TabelaReferencia;
        return false;
    }
    return ExecutaSQL(QStringLiteral("ALTER TABLE %1\n ADD CONSTRAINT %2\n FOREIGN KEY (%3) REFERENCES %4")
                          .arg(Tabela, nome, colunas.join(QStringLiteral(", ")), TabelaReferencia));
}

// The domain of the workstations' network logins: a setting of the
// installation ("Dominio"); the server's authentication maps it (pg_hba.conf).
QString DominioPadrao() { return QSettings().value(QStringLiteral("Dominio")).toString().trimmed(); }

// An empty text stands for no stored order, an unknown screen or a failed read alike.
QString LeIndiceTela(int CdUsuario, const QString &NomeTela)
{
    const int tela = CdTela(NomeTela);
    if (tela <= 0)
        return QString();
    try {
        return ValorUnico(QStringLiteral("SELECT DsIndiceAtual FROM UsuariosTelas "
                                         "WHERE CdUsuario = :CdUsuario AND CdTela = :CdTela"),
                          {{QStringLiteral("CdUsuario"), CdUsuario}, {QStringLiteral("CdTela"), tela}})
            .toString();
    } catch (const EErro &) {
        return QString();
    }
}

void GravaIndiceTela(int CdUsuario, const QString &NomeTela, const QString &CampoChave, const QString &ColunaOrdem)
{
    // A login without a profile has no row of its own to keep it in.
    const int tela = CdUsuario > 0 ? CdTela(NomeTela) : 0;
    // Without the table or the screen the preference is dropped silently; no message is shown.
    if (tela <= 0 || !ExisteTabela(QStringLiteral("UsuariosTelas")))
        return;
    try {
        const TParametros p{{QStringLiteral("CdUsuario"), CdUsuario},
                            {QStringLiteral("CdTela"), tela},
                            {QStringLiteral("DsIndicePK"), CampoChave},
                            {QStringLiteral("DsIndiceAtual"), ColunaOrdem}};
        TTransacao transacao;
        const QSqlQuery q = Executa(QStringLiteral("UPDATE UsuariosTelas SET DsIndicePK = :DsIndicePK, "
                                                   "DsIndiceAtual = :DsIndiceAtual "
                                                   "WHERE CdUsuario = :CdUsuario AND CdTela = :CdTela"),
                                    p);
        // PostgreSQL counts the rows matched, even when the values stay the same, so 0 means this
        // user has no row for the screen yet and one is inserted.
        if (q.numRowsAffected() == 0)
            Executa(QStringLiteral("INSERT INTO UsuariosTelas (CdUsuario, CdTela, DsIndicePK, DsIndiceAtual) "
                                   "VALUES (:CdUsuario, :CdTela, :DsIndicePK, :DsIndiceAtual)"),
                    p);
        transacao.Confirma();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem());
    }
}

// Callers must test the result: after a failure the data set is closed and the user has already
// seen the message.
bool AbreQuery(TDataSet &Consulta)
{
    try {
        Consulta.Open();
    } catch (const EErro &e) {
        Consulta.Close();
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    return Consulta.Active();
}

bool AbreProcedure(TDataSet &Procedimento) { return AbreQuery(Procedimento); }

void FechaDataSets(QObject *Componente)
{
    if (!Componente)
        return;
    // findChildren searches the whole tree below Componente, so data sets owned by nested children
    // are closed too. They are not deleted.
    for (TDataSet *ds : Componente->findChildren<TDataSet *>())
        ds->Close();
}
