// The upgrade run against real databases: empty, current and older ones.

#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/StoredProc.h"
#include "schema/Upgrade.h"
#include "support/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <unistd.h>
#include <memory>

namespace {
// NULL reads as an empty string here, so checks that must tell NULL from empty call isNull on
// ValorUnico instead.
QString Texto(const QString &sql) { return ValorUnico(sql).toString(); }

// What went wrong, for the failure message of a test.
QByteArray Descreve(const TResultadoUpgrade &r)
{
    QString t = r.Resumo();
    // Commands are cut to 300 characters, so that a long script does not bury the server's message
    // below it.
    for (const TFalhaUpgrade &f : r.Falhas)
        t += QStringLiteral("\n[%1] %2\n  -> %3").arg(f.Origem, f.Comando.left(300), f.Mensagem);
    return t.toUtf8();
}
// NULL also converts to 0, so tests that expect zero ask for COUNT(*), which is not NULL even when
// no row matches.
int Numero(const QString &sql) { return ValorUnico(sql).toInt(); }

bool ExisteColuna(const QString &tabela, const QString &coluna)
{
    // to_regclass gives NULL for a missing table, so no row matches and the answer is false rather
    // than an error. PostgreSQL keeps dropped columns in pg_attribute, hence the attisdropped
    // test. The column name is compared as stored, so callers pass it in lower case.
    return ValorUnico(QStringLiteral("SELECT 1 FROM pg_attribute WHERE attrelid = to_regclass(:t) AND attname = :c AND NOT attisdropped"),
                      {{QStringLiteral("t"), tabela}, {QStringLiteral("c"), coluna}})
        .isValid();
}

// The written columns: the ones the server works out are not in the catalogue.
QStringList ColunasNaOrdem(const QString &tabela, bool geradas = false)
{
    // Positive attnum leaves out the system columns, and its order is the order of creation. The
    // flag selects one kind or the other: with false the query returns the plain columns, with
    // true only the generated ones.
    QSqlQuery q = Executa(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(lower(:t)) "
                                         "AND attnum > 0 AND NOT attisdropped AND (attgenerated = '') <> :g ORDER BY attnum"),
                          {{QStringLiteral("t"), tabela}, {QStringLiteral("g"), geradas}});
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r;
}

// The columns a table ends with on a new database, in creation order.
QStringList ColunasDoCatalogo(const QString &tabela)
{
    // Replays the catalogue's entries on a list of names, in the order in which the run would
    // apply them to an empty database. Names are lowered because the server stores them that way,
    // so the result can be compared directly with ColunasNaOrdem.
    QStringList r;
    for (const TEntradaCatalogo &e : TCatalogoUpgrade::Padrao().Entradas()) {
        if (e.Tabela.compare(tabela, Qt::CaseInsensitive) != 0)
            continue;
        switch (e.Tipo) {
        case TTipoEntrada::Tabela:
            // The key columns start the list only when the table is not there yet; a repeated
            // table entry adds nothing.
            if (r.isEmpty())
                for (const TColunaCatalogo &c : e.Chave)
                    r << c.Nome.toLower();
            break;
        case TTipoEntrada::Coluna:
            // An empty list means that the table does not exist at this point, so a column entry
            // has nothing to extend. A name already present keeps its place.
            if (!r.isEmpty() && !r.contains(e.Nome.toLower()))
                r << e.Nome.toLower();
            break;
        case TTipoEntrada::RenomeiaColuna:
            // The new name takes the old one's position, as a rename does in the database. If the
            // old column is missing or the new one is already there, nothing changes.
            if (r.contains(e.Nome.toLower()) && !r.contains(e.NovoNome.toLower()))
                r.replace(r.indexOf(e.Nome.toLower()), e.NovoNome.toLower());
            break;
        case TTipoEntrada::RetiraColuna:
            r.removeAll(e.Nome.toLower());
            break;
        case TTipoEntrada::RetiraTabela:
            // A table entry further on would start the list afresh.
            r.clear();
            break;
        default:
            break;
        }
    }
    return r;
}
// What the process writes to its standard error meanwhile (the client
// library prints the server's notices there).
class TCapturaStderr {
public:
    // Redirects descriptor 2 itself, because the client library writes to the C stream and would
    // bypass a redirection made in Qt. The flush first sends text already buffered to the real
    // output, keeping it out of the capture.
    TCapturaStderr()
    {
        m_arquivo.open();
        std::fflush(stderr);
        m_salvo = ::dup(2);
        ::dup2(m_arquivo.handle(), 2);
    }
    // A failed QVERIFY returns from the test early; the destructor then still gives standard error
    // back.
    ~TCapturaStderr() { Termina(); }
    QString Termina()
    {
        // Restores the output once only; a second call, such as the destructor's after an explicit
        // one, just reads the file again. The flush has to come before dup2, or text still
        // buffered would miss the file.
        if (m_salvo >= 0) {
            std::fflush(stderr);
            ::dup2(m_salvo, 2);
            ::close(m_salvo);
            m_salvo = -1;
        }
        // Read through a separate file object, which starts at the beginning; the descriptor used
        // for writing shares its position with m_arquivo and stands at the end.
        QFile f(m_arquivo.fileName());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

private:
    QTemporaryFile m_arquivo;
    // The duplicate of the original standard error, or -1 when there is nothing to restore.
    int m_salvo = -1;
};
} // namespace

// Runs the upgrade on real PostgreSQL databases and inspects the result through the server's own
// catalogue tables. Each test creates its own TBancoTeste, lays out the tables and rows of some
// starting state, runs a catalogue and compares what it finds. Many tests then run the same
// catalogue again and expect no schema command, since a repeated run must leave a current database
// alone. The tests use either the standard catalogue or a short one written in the test, where a
// single rule can be watched. The queries and the upgrade share the default connection, so session
// settings such as the statement timeout are checked after the run too.
class TestUpgrade : public QObject {
    Q_OBJECT
    QTemporaryDir m_pasta;

    // One complete run with a new TUpgrade, so nothing is carried over between runs except the
    // database itself. Reports go to the temporary folder of the test object. When tiques is given
    // it ends up with the last number reported, and keeps the caller's value if no tick comes.
    TResultadoUpgrade Roda(const TCatalogoUpgrade &c = TCatalogoUpgrade::Padrao(), int *tiques = nullptr)
    {
        TUpgrade u(c);
        u.PastaRelatorio = m_pasta.path();
        // The context is read before Executa and again for each run, because tests change the data
        // in between.
        u.LeContextoDoBanco();
        if (tiques)
            u.AoTique = [tiques](int n) { *tiques = n; };
        return u.Executa();
    }

private slots:
    // Takes one database through two runs: the first builds everything from nothing, the second
    // must respect what was edited in between. The checks in the middle compare the schema with
    // the catalogue, then the seeded rows, then the keys and the audit function at work.
    void bancoVazioEReexecucao()
    {
        TBancoTeste banco(QStringLiteral("upgrade_vazio"));
        int tiques = 0;
        const TResultadoUpgrade r = Roda(TCatalogoUpgrade::Padrao(), &tiques);
        QVERIFY2(r.Ok(), Descreve(r).constData());
        // The last tick number reported by the standard catalogue; it changes when the catalogue
        // gains or loses ticks.
        QCOMPARE(tiques, 202);
        QVERIFY(r.Ddl > 200);
        // A report file is named only when something failed.
        QVERIFY(r.ArquivoRelatorio.isEmpty());

        const QStringList tabelas = TCatalogoUpgrade::Padrao().Tabelas();
        // A lower bound, so that a catalogue that loaded almost empty cannot pass the loop below
        // by having nothing to compare.
        QVERIFY(tabelas.size() > 150);
        // The lists are compared in order, so a column created in the wrong place fails as well as
        // a missing one.
        for (const QString &t : tabelas)
            QVERIFY2(ColunasNaOrdem(t) == ColunasDoCatalogo(t), qPrintable(t));
        // Fixed numbers, because the loop above takes its expectation from the catalogue and would
        // not notice a column lost from the catalogue itself.
        QCOMPARE(ColunasNaOrdem(QStringLiteral("Pedidos")).size(), 120);
        QCOMPARE(ColunasNaOrdem(QStringLiteral("Config")).size(), 168);
        const QStringList geradas{QStringLiteral("vlitembruto"), QStringLiteral("vlitemliquido"),
                                  QStringLiteral("vlitemliquidoipi"), QStringLiteral("vlitemcomissao")};
        QCOMPARE(ColunasNaOrdem(QStringLiteral("Itensped"), true), geradas);
        QCOMPARE(Texto(QStringLiteral("SELECT format_type(atttypid, atttypmod) FROM pg_attribute "
                                      "WHERE attrelid = 'config'::regclass AND attname = 'dsusuariosmtp'")),
                 QStringLiteral("character varying(50)"));

        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM Config")), 1);
        // concat_ws leaves out NULL values: thirteen columns are asked for and twelve values come
        // back, the missing one being DsPastaPdf. The next check makes sure that it is that column
        // which is NULL.
        QCOMPARE(Texto(QStringLiteral("SELECT concat_ws('|', CdConfiguracao, DsLetraSistema, InValidaCpfCnpj, DsBancoDados, "
                                      "InFantasiaRazaoSocial, InTotalPedido, DsVersaoBase, QtDiasBackup, QtCasasPedido, "
                                      "InDescontoItem, QtDiasClienteFabrica, InProdutoTelaPedidos, DsPastaPdf) FROM Config")),
                 QStringLiteral("1|Tahoma|1|POSTGRES|0|1|05.09.2016|3|2|2|180|0"));
        QVERIFY(ValorUnico(QStringLiteral("SELECT DsPastaPdf FROM Config")).isNull());
        QVERIFY(ValorUnico(QStringLiteral("SELECT DtUltimoBackup FROM Config")).toDateTime().isValid());
        QVERIFY(ValorUnico(QStringLiteral("SELECT CdCnpj FROM Config")).isNull());
        QVERIFY(ValorUnico(QStringLiteral("SELECT DsEmailBackup FROM Config")).isNull());
        QCOMPARE(Texto(QStringLiteral("SELECT concat_ws('|', CdUsuario, DsUsuario, DsNomeCompleto, InTipo, InContraSenha, "
                                      "InRestringeClientes) FROM Usuarios")),
                 QStringLiteral("1|SA|Administrador do Sistema|0|1|1"));
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM Telas WHERE InSegurancaAtiva = 1")), 126);
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM Telas WHERE CdTela IN (52, 109)")), 0);
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname IN ('itelas1', 'itelas2')")), 2);

        // Every foreign key and index of the catalogue is in place, under its own name.
        int chaves = 0;
        // The names are taken from NomeChave and NomeIndice and lowered for the comparison. A
        // count of exactly one also excludes a second constraint or index of the same name.
        for (const TEntradaCatalogo &e : TCatalogoUpgrade::Padrao().Entradas()) {
            if (e.Tipo == TTipoEntrada::ChaveEstrangeira) {
                ++chaves;
                QVERIFY2(Numero(QStringLiteral("SELECT COUNT(*) FROM pg_constraint WHERE contype = 'f' AND conname = lower('%1')")
                                    .arg(TCatalogoUpgrade::Padrao().NomeChave(e))) == 1,
                         qPrintable(e.Nome));
            }
            if (e.Tipo == TTipoEntrada::Indice)
                QVERIFY2(Numero(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = lower('%1')")
                                    .arg(TCatalogoUpgrade::Padrao().NomeIndice(e))) == 1,
                         qPrintable(e.Nome));
        }
        // Keeps the loop from passing on a catalogue that lost its foreign keys.
        QVERIFY(chaves > 350);
        // Besides them only the keys the scripts add for columns the catalogue
        // leaves without one.
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM pg_constraint WHERE contype = 'f'")), chaves + 10);
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM DicTabelas")), 1);
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM DicCampos")), 2);
        // The database itself refuses to delete a client that an order names.
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente) VALUES (77)"));
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente) VALUES (1, 77)"));
        try {
            Executa(QStringLiteral("DELETE FROM Clientes WHERE CdCliente = 77"));
            // Reached only when the DELETE succeeds, which means that the foreign key is not doing
            // its work.
            QFAIL("cliente com pedido excluído");
        } catch (const EErroBanco &e) {
            // 23503 is the SQLSTATE of a foreign key violation, so another error, such as a
            // missing table, does not pass.
            QCOMPARE(e.CodigoEstado(), QStringLiteral("23503"));
        }
        // The audit function of the base script hands out keys.
        TStoredProc audit;
        audit.ProcedureName = QStringLiteral("SPInsereLogAuditoria");
        // The parameter goes in as 0 and is read back after the call, so it carries the new key
        // out.
        audit.SetParam(QStringLiteral("@CdAuditoria"), 0);
        audit.SetParam(QStringLiteral("@DsTabela"), QStringLiteral("Clientes"));
        audit.SetParam(QStringLiteral("@DsChave"), QStringLiteral("1234567"));
        audit.SetParam(QStringLiteral("@DsUsuario"), QStringLiteral("sa"));
        audit.SetParam(QStringLiteral("@InOperacao"), QStringLiteral("A"));
        audit.ExecProc();
        QCOMPARE(audit.Param(QStringLiteral("@CdAuditoria")).toInt(), 1);
        // The same object runs again with @CdAuditoria now holding 1 from the first call; the
        // result 2 shows that the key comes from the function and not from the value passed in.
        audit.ExecProc();
        QCOMPARE(audit.Param(QStringLiteral("@CdAuditoria")).toInt(), 2);
        QCOMPARE(Texto(QStringLiteral("SELECT DsChave FROM LogAuditoria WHERE CdAuditoria = 2")), QStringLiteral("1234567"));
        // Orders go first, since the foreign key just tested would refuse to delete their client.
        Executa(QStringLiteral("DELETE FROM Pedidos"));
        Executa(QStringLiteral("DELETE FROM Clientes"));

        // Seeds of the registries.
        QCOMPARE(Texto(QStringLiteral("SELECT string_agg(CdEstado || '=' || PcIcms::int, ',' ORDER BY CdEstado) FROM Estados "
                                      "WHERE CdEstado IN ('SC', 'SP', 'MG', 'BA', 'FN')")),
                 QStringLiteral("BA=7,FN=7,MG=12,SC=17,SP=12"));
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM Estados")), 28);
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM Cidades")), 16);
        QCOMPARE(Texto(QStringLiteral("SELECT DsCidade FROM Cidades WHERE CdCidade = 16")), QStringLiteral("BALNEARIO CAMBORIU"));
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM Filiais")), 1);
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM Paises")), 1);

        // An installation's edits survive a replay; the version is written again.
        Executa(QStringLiteral("UPDATE Estados SET PcIcms = 4 WHERE CdEstado = 'SP'"));
        Executa(QStringLiteral("UPDATE Filiais SET DsFilial = 'Matriz' WHERE CdFilial = '1'"));
        Executa(QStringLiteral("UPDATE Config SET InTotalPedido = 0, QtDiasBackup = 9, DsVersaoBase = '01.01.2015'"));
        Executa(QStringLiteral("UPDATE Telas SET DsTela = 'Clientes (meu nome)' WHERE CdTela = 4"));
        Executa(QStringLiteral("DELETE FROM Telas WHERE CdTela = 5"));
        // A run that changes nothing prints nothing: the server's notices of
        // guarded statements are not shown, and the connection's own level
        // comes back afterwards.
        Executa(QStringLiteral("SET client_min_messages = notice"));
        TCapturaStderr saida;
        const TResultadoUpgrade replay = Roda();
        // Ended before the checks, so that a failure message is not swallowed by the capture.
        const QString impresso = saida.Termina();
        QVERIFY2(!impresso.contains(QStringLiteral("NOTICE")), qPrintable(impresso));
        QCOMPARE(Texto(QStringLiteral("SELECT current_setting('client_min_messages')")), QStringLiteral("notice"));
        {
            TCapturaStderr aviso;
            // Clientes exists, so the server skips the statement with a notice and leaves the
            // table as it is. Without this control the check above would also pass if the capture
            // were blind.
            Executa(QStringLiteral("CREATE TABLE IF NOT EXISTS Clientes (CdCliente INTEGER)"));
            QVERIFY(aviso.Termina().contains(QStringLiteral("NOTICE")));  // the capture sees them
        }
        QVERIFY2(replay.Ok(), Descreve(replay).constData());
        // On a current database the run must find nothing to create or alter.
        QCOMPARE(replay.Ddl, 0);
        QCOMPARE(Texto(QStringLiteral("SELECT concat_ws('|', InTotalPedido, QtDiasBackup, DsVersaoBase) FROM Config")),
                 QStringLiteral("0|9|05.09.2016"));
        QCOMPARE(Texto(QStringLiteral("SELECT DsTela FROM Telas WHERE CdTela = 4")), QStringLiteral("Clientes (meu nome)"));
        QCOMPARE(Numero(QStringLiteral("SELECT PcIcms::int FROM Estados WHERE CdEstado = 'SP'")), 4);
        QCOMPARE(Texto(QStringLiteral("SELECT DsFilial FROM Filiais")), QStringLiteral("Matriz"));
        // The total must be 126 although the row of screen 5 was deleted above, while the name
        // given to screen 4 was kept.
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM Telas")), 126);
    }

    // Starts from tables that predate the catalogue, so the run has to complete, widen and remove
    // instead of only creating. What the older database already holds must come through unchanged.
    void bancoAntigo()
    {
        TBancoTeste banco(QStringLiteral("upgrade_antigo"));
        // A database of an older version: narrower column, retired table and
        // screen row, no primary key on ConsultasSQL, no version, a customer key
        // that turns on a switch.
        Executa(QStringLiteral("CREATE TABLE Config (CdConfiguracao INTEGER NOT NULL PRIMARY KEY, "
                               "DsUsuarioSmtp VARCHAR(30), DsSigla VARCHAR(50), InTotalPedido SMALLINT)"));
        Executa(QStringLiteral("INSERT INTO Config VALUES (1, 'usuario.antigo', 'URSALENO', 0)"));
        Executa(QStringLiteral("CREATE TABLE FuncoesTela (CdFuncao INTEGER)"));
        Executa(QStringLiteral("CREATE TABLE Telas (CdTela INTEGER NOT NULL PRIMARY KEY, DsTelaInterno VARCHAR(50))"));
        Executa(QStringLiteral("INSERT INTO Telas VALUES (109, 'BrwRotas'), (4, 'BrwClientesVelho')"));
        Executa(QStringLiteral("CREATE TABLE ConsultasSQL (CdConsulta INTEGER NOT NULL, DsConsulta VARCHAR(100))"));
        Executa(QStringLiteral("INSERT INTO ConsultasSQL VALUES (1, 'Vendas'), (2, 'Clientes')"));

        const TResultadoUpgrade r = Roda();
        QVERIFY2(r.Ok(), Descreve(r).constData());
        // InTotalPedido keeps its 0, where a new database gets 1. InProdutoTelaPedidos becomes 1,
        // where a new database gets 0, because of the customer key in DsSigla.
        QCOMPARE(Texto(QStringLiteral("SELECT concat_ws('|', DsUsuarioSmtp, InTotalPedido, InProdutoTelaPedidos, DsVersaoBase) "
                                      "FROM Config")),
                 QStringLiteral("usuario.antigo|0|1|05.09.2016"));
        QCOMPARE(Texto(QStringLiteral("SELECT format_type(atttypid, atttypmod) FROM pg_attribute "
                                      "WHERE attrelid = 'config'::regclass AND attname = 'dsusuariosmtp'")),
                 QStringLiteral("character varying(50)"));
        // to_regclass gives NULL for a missing table, and a null value converts to false.
        QVERIFY(!ValorUnico(QStringLiteral("SELECT to_regclass('funcoestela')")).toBool());
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM Telas WHERE DsTelaInterno = 'BrwRotas'")), 0);
        // Screen 4 was already there, so its old internal name stays; only the retired row 109 is
        // removed.
        QCOMPARE(Texto(QStringLiteral("SELECT DsTelaInterno FROM Telas WHERE CdTela = 4")), QStringLiteral("BrwClientesVelho"));
        // The primary key is added to a table that already has rows, and the next check makes sure
        // that both are still there.
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM pg_constraint WHERE conname = 'pk_consultassql'")), 1);
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM ConsultasSQL")), 2);
    }

    // Tables and columns under their old names must be renamed with their rows, not created empty
    // beside the old ones. One orphan row is planted so that a single foreign key fails in the
    // first run.
    void tabelasComNomesAntigos()
    {
        TBancoTeste banco(QStringLiteral("upgrade_nomes_antigos"));
        Executa(QStringLiteral("CREATE TABLE TipoCob (CdTipoCobranca INTEGER NOT NULL PRIMARY KEY, DsTipoCobranca VARCHAR(30))"));
        Executa(QStringLiteral("INSERT INTO TipoCob VALUES (3, 'Boleto bancário')"));
        Executa(QStringLiteral("CREATE TABLE Cotacoes (CdMoeda INTEGER NOT NULL, DtCotacao TIMESTAMP(3) NOT NULL, VlCotacao NUMERIC(19,4), "
                               "PRIMARY KEY (CdMoeda, DtCotacao))"));
        Executa(QStringLiteral("INSERT INTO Cotacoes VALUES (2, '2015-03-02', 3.1234)"));
        Executa(QStringLiteral("CREATE TABLE Forneced (CdFornecedor INTEGER NOT NULL PRIMARY KEY, DsFornecedor VARCHAR(50))"));
        Executa(QStringLiteral("INSERT INTO Forneced VALUES (40, 'Malharia Sul')"));
        Executa(QStringLiteral("CREATE TABLE GrupProd (CdGrupo INTEGER NOT NULL PRIMARY KEY, DsGrupo VARCHAR(30))"));
        Executa(QStringLiteral("INSERT INTO GrupProd VALUES (5, 'Tecidos')"));
        Executa(QStringLiteral("CREATE TABLE Naturezas (CdNatureza VARCHAR(15) NOT NULL PRIMARY KEY, DsNatureza VARCHAR(30))"));
        Executa(QStringLiteral("INSERT INTO Naturezas VALUES ('5.102', 'Venda de mercadoria')"));
        Executa(QStringLiteral("CREATE TABLE MovtoFinanceiro (CdMovtoFinanceiro INTEGER NOT NULL PRIMARY KEY, InNatureza VARCHAR(1))"));
        Executa(QStringLiteral("INSERT INTO MovtoFinanceiro VALUES (1, 'C'), (2, 'D'), (3, 'd'), (4, 'X')"));

        // The quotation of currency 2, which the database does not have, keeps
        // its key from being laid: reported by name and reason, and laid by
        // the next run once the data is fixed.
        const TResultadoUpgrade r = Roda();
        // Exactly one failure: the key that cannot be laid does not hold back the renames checked
        // below.
        QCOMPARE(r.Falhas.size(), 1);
        QVERIFY(r.Falhas[0].Comando.contains(QStringLiteral("FK_MoedasCotacoes_Moedas")));
        QVERIFY(r.Falhas[0].Mensagem.contains(QStringLiteral("violates foreign key constraint")));
        Executa(QStringLiteral("INSERT INTO Moedas (CdMoeda) VALUES (2)"));
        const TResultadoUpgrade depois = Roda();
        QVERIFY2(depois.Ok(), Descreve(depois).constData());
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM pg_constraint WHERE conname = 'fk_moedascotacoes_moedas'")), 1);
        QCOMPARE(Texto(QStringLiteral("SELECT CdTipoCobranca || ' ' || DsTipoCobranca FROM TiposCobranca")), QStringLiteral("3 Boleto bancário"));
        QCOMPARE(Texto(QStringLiteral("SELECT VlCotacao::text FROM MoedasCotacoes WHERE CdMoeda = 2")), QStringLiteral("3.1234"));
        QCOMPARE(Texto(QStringLiteral("SELECT DsFornecedor FROM Fornecedores WHERE CdFornecedor = 40")), QStringLiteral("Malharia Sul"));
        // The columns changed names along with the table: CdGrupo is now CdGrupoProduto, and its
        // row still reads 5 Tecidos.
        QCOMPARE(Texto(QStringLiteral("SELECT CdGrupoProduto || ' ' || DsGrupoProduto FROM GruposProduto")), QStringLiteral("5 Tecidos"));
        QCOMPARE(Texto(QStringLiteral("SELECT CdNaturezaFiscal || ' ' || DsNaturezaFiscal FROM NaturezasFiscais")),
                 QStringLiteral("5.102 Venda de mercadoria"));
        for (const QString &velha : {QStringLiteral("tipocob"), QStringLiteral("forneced"), QStringLiteral("grupprod"), QStringLiteral("naturezas")})
            QVERIFY2(!ValorUnico(QStringLiteral("SELECT to_regclass(:t)"), {{QStringLiteral("t"), velha}}).toBool(), qPrintable(velha));
        // The stored letters C, D, d and X come out as E, S, S and X: the conversion ignores case
        // and leaves an unknown letter alone. The rows are joined in key order, so each letter can
        // be matched with its row.
        QCOMPARE(Texto(QStringLiteral("SELECT string_agg(InNatureza, '' ORDER BY CdMovtoFinanceiro) FROM MovtoFinanceiro")),
                 QStringLiteral("ESSX"));
        // By the third run both the renames and the repaired key are in place, so no schema
        // command is left.
        QCOMPARE(Roda().Ddl, 0);
    }

    // Follows one database through several runs: a change of primary key on a filled table,
    // commissions worked out again, and a back-fill that waits for a configuration value.
    void comissoesFiliaisETransferencias()
    {
        TBancoTeste banco(QStringLiteral("upgrade_comissoes"));
        // An older stock-transfer table, keyed by the transfer alone.
        Executa(QStringLiteral("CREATE TABLE TransferenciasEstoque (CdTransferencia INTEGER NOT NULL, CdProduto INTEGER, "
                               "CONSTRAINT PK_TransferenciasEstoque PRIMARY KEY (CdTransferencia))"));
        Executa(QStringLiteral("INSERT INTO TransferenciasEstoque VALUES (1, 10), (2, 20)"));
        Executa(QStringLiteral("CREATE TABLE TransferenciasHeader (CdTransferencia INTEGER NOT NULL PRIMARY KEY)"));
        Executa(QStringLiteral("INSERT INTO TransferenciasHeader VALUES (1), (2)"));
        Executa(QStringLiteral("CREATE TABLE Produtos (CdProduto INTEGER NOT NULL PRIMARY KEY)"));
        Executa(QStringLiteral("INSERT INTO Produtos VALUES (10), (20)"));
        TResultadoUpgrade r = Roda();
        QVERIFY2(r.Ok(), Descreve(r).constData());
        // Existing rows get an item number when the key grows: each transfer has one row, so both
        // become item 1, giving 1.1 and 2.1.
        QCOMPARE(Texto(QStringLiteral("SELECT string_agg(CdTransferencia || '.' || CdItem || '=' || CdProduto, ',' "
                                      "ORDER BY CdTransferencia) FROM TransferenciasEstoque")),
                 QStringLiteral("1.1=10,2.1=20"));
        // The column order inside the key matters, so the names are sorted by their position in
        // indkey and not by their position in the table.
        QCOMPARE(Texto(QStringLiteral("SELECT string_agg(a.attname, ',' ORDER BY array_position(i.indkey::int2[], a.attnum)) "
                                      "FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
                                      "WHERE i.indrelid = 'transferenciasestoque'::regclass AND i.indisprimary")),
                 QStringLiteral("cdtransferencia,cditem"));

        // Installments whose commissions an older version left out of step.
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, PcComissao, PcComissao2, InComissao2) VALUES (1, 10, 5, 0), (2, 10, 4, 1)"));
        Executa(QStringLiteral(
            "INSERT INTO Parcpedi (CdPedido, CdParcela, VlParcela, VlParcelaPaga, VlComissao, VlComissaoPaga, VlComissao2, VlComissao2Paga) VALUES "
            "(1, 1, 100, 0, 10.005, 4, NULL, 0), "   // within the tolerance; a NULL stays NULL
            "(1, 2, 100, 0, 9.5, 0, 0, 0), "          // off by more than 0.01
            "(2, 1, 50, 25, 5, 0, 0, 0), "
            "(2, 2, 50, 0, 5, 0, 0, 0)"));
        Executa(QStringLiteral("INSERT INTO PedidosComissoes (CdPedido, CdItemComissao, CdParcela, VlPagamento, VlComissao, VlComissao2) VALUES "
                               "(2, 1, 1, 25, 2.5, 0), (2, 2, 2, 30, 3, 7)"));  // the second: paid installment 0 until the items count
        // A default branch turns on the branch back-fill of titles.
        Executa(QStringLiteral("INSERT INTO Filiais (CdFilial, DsFilial, InTipo) VALUES ('F1', 'Filial 1', 0)"));
        Executa(QStringLiteral("INSERT INTO Titulos (CdTitulo) VALUES (1)"));
        r = Roda();
        QVERIFY2(r.Ok(), Descreve(r).constData());
        // No default branch is configured yet, so the title must stay without one; otherwise the
        // check after the next run would prove nothing.
        QVERIFY(ValorUnico(QStringLiteral("SELECT CdFilial FROM Titulos")).isNull());
        Executa(QStringLiteral("UPDATE Config SET CdFilialPadrao = 'F1'"));
        r = Roda();
        QVERIFY2(r.Ok(), Descreve(r).constData());
        QCOMPARE(Texto(QStringLiteral("SELECT CdFilial FROM Titulos")), QStringLiteral("F1"));

        // Installment 1/2: 100 x 10 % = 10, which replaces 9.5, and 10 x 5 % = 0.5 as second
        // commission. In 1/1 the 10.005 is within 0.01 of 10 and stays, the received share is 4 x
        // 5 % = 0.2, and concat_ws drops the NULL, leaving one value fewer. For order 2 the
        // installment counts: 50 x 4 % = 2, and 25 x 4 % = 1 received on 2/1.
        QCOMPARE(Texto(QStringLiteral("SELECT string_agg(concat_ws('/', CdPedido, CdParcela, VlComissao::numeric(10,3), "
                                      "VlComissao2::numeric(10,3), VlComissao2Paga::numeric(10,3)), ' ' ORDER BY CdPedido, CdParcela) "
                                      "FROM Parcpedi")),
                 // An installment with payment items ends with their sums as
                 // its received shares, whatever the recalculation wrote
                 // before. 2/2: its paid amount follows its item (30), so
                 // the fixed-percentage rule gives the item's share anew,
                 // 30 x 4 % = 1.20 (it held 7), and the installment that.
                 QStringLiteral("1/1/10.005/0.200 1/2/10.000/0.500/0.000 2/1/5.000/2.000/1.000 2/2/5.000/2.000/1.200"));
        // The items are corrected as well: 25 x 4 % = 1.00 and 30 x 4 % = 1.20, where they held 0
        // and 7.
        QCOMPARE(Texto(QStringLiteral("SELECT string_agg(VlComissao2::numeric(10,2)::text, ',' ORDER BY CdItemComissao) FROM PedidosComissoes")),
                 QStringLiteral("1.00,1.20"));
        // Installment 2/2 started with nothing paid and takes the 30 of its payment item; order 1
        // has no items and stays at zero.
        QCOMPARE(Texto(QStringLiteral("SELECT string_agg(VlParcelaPaga::numeric(10,2)::text, ',' ORDER BY CdPedido, CdParcela) FROM Parcpedi")),
                 QStringLiteral("0.00,0.00,25.00,30.00"));
        // Recalculating values is not a schema change, and the schema was complete after the first
        // run.
        QCOMPARE(Roda().Ddl, 0);
    }

    // Stock documents and sales goals from an older layout, where values sit in columns that are
    // later renamed or moved to another table. The values have to arrive in the new place before
    // the old column goes.
    void documentosEMetasAntigos()
    {
        TBancoTeste banco(QStringLiteral("upgrade_documentos"));
        Executa(QStringLiteral("CREATE TABLE Entradas (CdEntrada INTEGER NOT NULL PRIMARY KEY, VlProdutos NUMERIC(19,4), VlDocumento NUMERIC(19,4))"));
        Executa(QStringLiteral("INSERT INTO Entradas VALUES (1, 150.25, 160)"));
        Executa(QStringLiteral("CREATE TABLE IEntrada (CdEntrada INTEGER NOT NULL, CdItemEntrada INTEGER NOT NULL, NrLote VARCHAR(10), "
                               "PRIMARY KEY (CdEntrada, CdItemEntrada))"));
        Executa(QStringLiteral("INSERT INTO IEntrada VALUES (1, 1, 'L-77')"));
        Executa(QStringLiteral("CREATE TABLE Saidas (CdSaida INTEGER NOT NULL PRIMARY KEY, VlDocumento NUMERIC(19,4))"));
        Executa(QStringLiteral("INSERT INTO Saidas VALUES (5, 99.9), (6, 10)"));
        Executa(QStringLiteral("CREATE TABLE ISaida (CdSaida INTEGER NOT NULL, CdItemSaida INTEGER NOT NULL, NrLote VARCHAR(10), "
                               "PRIMARY KEY (CdSaida, CdItemSaida))"));
        Executa(QStringLiteral("INSERT INTO ISaida VALUES (5, 1, 'S-1')"));  // document 6 has no item
        Executa(QStringLiteral("CREATE TABLE Represen (CdRepresentante INTEGER NOT NULL PRIMARY KEY)"));
        Executa(QStringLiteral("INSERT INTO Represen VALUES (3)"));
        Executa(QStringLiteral("CREATE TABLE MetasHeader (CdMeta INTEGER NOT NULL, CdRepresentante INTEGER NOT NULL, "
                               "DsMeta VARCHAR(50), PRIMARY KEY (CdMeta, CdRepresentante))"));
        Executa(QStringLiteral("INSERT INTO MetasHeader VALUES (8, 3, 'Meta 2015')"));
        Executa(QStringLiteral("CREATE TABLE Metas (CdMeta INTEGER NOT NULL, CdItem INTEGER NOT NULL, CdGrupo INTEGER, "
                               "PRIMARY KEY (CdMeta, CdItem))"));
        Executa(QStringLiteral("INSERT INTO Metas VALUES (8, 1, NULL)"));

        TResultadoUpgrade r = Roda();
        QVERIFY2(r.Falhas.isEmpty(), Descreve(r).constData());
        // Entries take this total from VlProdutos, not from VlDocumento, which holds 160. The
        // fourth decimal shows because the column is NUMERIC(19,4).
        QCOMPARE(Texto(QStringLiteral("SELECT VlTotalProdutos::text FROM Entradas")), QStringLiteral("150.2500"));
        QCOMPARE(Texto(QStringLiteral("SELECT NrLoteSerie FROM IEntrada")), QStringLiteral("L-77"));
        QCOMPARE(Texto(QStringLiteral("SELECT NrLoteSerie FROM ISaida")), QStringLiteral("S-1"));
        // The exit document's total survives its column's rename; a document
        // without items is removed, as every run does.
        QCOMPARE(Texto(QStringLiteral("SELECT string_agg(CdSaida || '=' || VlTotalProdutos, ',') FROM Saidas")), QStringLiteral("5=99.9000"));
        QVERIFY(!ExisteColuna(QStringLiteral("saidas"), QStringLiteral("vldocumento")));
        // The goal header loses its agent column and keeps its key on the goal alone;
        // the item inherits the agent.
        QVERIFY(!ExisteColuna(QStringLiteral("metasheader"), QStringLiteral("cdrepresentante")));
        QCOMPARE(Texto(QStringLiteral("SELECT DsMeta FROM MetasHeader")), QStringLiteral("Meta 2015"));
        // The agent was stored only in the header, so it must be copied to the items before the
        // header's column is dropped.
        QCOMPARE(Numero(QStringLiteral("SELECT CdRepresentante FROM Metas")), 3);
        r = Roda();
        QVERIFY2(r.Ok(), Descreve(r).constData());
        // PostgreSQL drops a primary key together with a column that belongs to it, so the old key
        // on goal and agent could not survive. Finding cdmeta alone shows that the key was laid
        // again on the remaining column.
        QCOMPARE(Texto(QStringLiteral("SELECT string_agg(a.attname, ',') FROM pg_index i JOIN pg_attribute a "
                                      "ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
                                      "WHERE i.indrelid = 'metasheader'::regclass AND i.indisprimary")),
                 QStringLiteral("cdmeta"));
        QCOMPARE(r.Ddl, 0);
    }

    // Copy and drop belong to one group: when the copy fails, the drop must not run, or the only
    // record of the firms would be lost. Header 8 is valid and shows that good rows are protected
    // too.
    void metaOrfaNaoLevaAFirmaDaValida()
    {
        TBancoTeste banco(QStringLiteral("upgrade_meta_orfa"));
        // Goal headers of an older version hold the represented firm; the
        // items' key to the firms is already there. Header 9 names a firm that
        // no longer exists, so copying the firms to the items fails.
        Executa(QStringLiteral("CREATE TABLE Forneced (CdFornecedor INTEGER NOT NULL PRIMARY KEY)"));
        Executa(QStringLiteral("INSERT INTO Forneced VALUES (40)"));
        Executa(QStringLiteral("CREATE TABLE MetasHeader (CdMeta INTEGER NOT NULL PRIMARY KEY, CdFornecedor INTEGER, DsMeta VARCHAR(50))"));
        Executa(QStringLiteral("INSERT INTO MetasHeader VALUES (8, 40, 'Meta válida'), (9, 41, 'Meta órfã')"));
        Executa(QStringLiteral("CREATE TABLE Metas (CdMeta INTEGER NOT NULL, CdItem INTEGER NOT NULL, CdFornecedor INTEGER, "
                               "PRIMARY KEY (CdMeta, CdItem), CONSTRAINT FK_Metas_Forneced FOREIGN KEY (CdFornecedor) REFERENCES Forneced)"));
        Executa(QStringLiteral("INSERT INTO Metas VALUES (8, 1, NULL), (9, 1, NULL)"));

        TResultadoUpgrade r = Roda();
        // The copy is a single UPDATE, so firm 41, which violates the key, also undoes the value
        // written for header 8. The second failure is the drop, reported without being executed.
        QCOMPARE(r.Falhas.size(), 2);
        QVERIFY2(r.Falhas[0].Mensagem.contains(QStringLiteral("violates foreign key constraint")), Descreve(r).constData());
        QCOMPARE(r.Falhas[1].Comando, QStringLiteral("ALTER TABLE MetasHeader DROP COLUMN CdFornecedor"));
        // The message names the origin of the command that failed, so the reader of the report can
        // find the cause of the skipped one.
        QVERIFY2(r.Falhas[1].Mensagem.startsWith(QStringLiteral("Não executado: um comando anterior do mesmo grupo falhou (%1)")
                                                     .arg(r.Falhas[0].Origem)),
                 qPrintable(r.Falhas[1].Mensagem));
        // The valid header keeps its firm for the next run.
        QCOMPARE(Numero(QStringLiteral("SELECT CdFornecedor FROM MetasHeader WHERE CdMeta = 8")), 40);
        QVERIFY(!r.Ok());

        // Once the firm exists, the next run moves both and drops the column.
        Executa(QStringLiteral("INSERT INTO Fornecedores (CdFornecedor) VALUES (41)"));
        r = Roda();
        QVERIFY2(r.Ok(), Descreve(r).constData());
        // The item of header 8 gets its firm only now, since the failed copy of the first run had
        // been undone.
        QCOMPARE(Texto(QStringLiteral("SELECT string_agg(CdMeta || '=' || CdFornecedor, ',' ORDER BY CdMeta) FROM Metas")),
                 QStringLiteral("8=40,9=41"));
        QVERIFY(!ExisteColuna(QStringLiteral("metasheader"), QStringLiteral("cdfornecedor")));
    }

    // Ways in which a copy can break off: an error, a time limit, a lock held elsewhere and a lost
    // connection. antes and depois are statements around the copy that set and clear a limit, and
    // an empty one is left out. In each case the source column must remain.
    void copiaInterrompidaNaoApagaAOrigem_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("copia");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<bool>("bloqueia");  // another session locks the table during the copy
        // For Velha = 11 the divisor is 11 - 11 = 0. The row with 22 would work, but one failing
        // row undoes the whole statement.
        QTest::newRow("erro") << QString() << QStringLiteral("UPDATE Origem SET Nova = Velha / (Velha - 11) WHERE Nova IS NULL")
                              << QString() << false;
        // The limits are in milliseconds: the copy sleeps 2 seconds against a limit of 100 ms. The
        // SET afterwards takes the limit away again, so that it does not affect later commands.
        QTest::newRow("tempo esgotado") << QStringLiteral("SET statement_timeout = 100")
                                        << QStringLiteral("UPDATE Origem SET Nova = Velha FROM (SELECT pg_sleep(2)) s WHERE Nova IS NULL")
                                        << QStringLiteral("SET statement_timeout = 0") << false;
        // The UPDATE needs a lock that conflicts with the other session's ACCESS EXCLUSIVE, so it
        // gives up after 100 ms instead of waiting for the other session.
        QTest::newRow("espera por bloqueio") << QStringLiteral("SET lock_timeout = 100")
                                             << QStringLiteral("UPDATE Origem SET Nova = Velha WHERE Nova IS NULL")
                                             << QStringLiteral("SET lock_timeout = 0") << true;
        // The statement ends its own session while updating, so the server discards its work and
        // the run has to go on with a new connection.
        QTest::newRow("queda da ligação") << QString()
                                          << QStringLiteral("UPDATE Origem SET Nova = Velha WHERE Nova IS NULL "
                                                            "AND pg_terminate_backend(pg_backend_pid())")
                                          << QString() << false;
    }
    void copiaInterrompidaNaoApagaAOrigem()
    {
        QFETCH(QString, antes);
        QFETCH(QString, copia);
        QFETCH(QString, depois);
        QFETCH(bool, bloqueia);
        TBancoTeste banco(QStringLiteral("upgrade_copia"));
        Executa(QStringLiteral("CREATE TABLE Origem (CdOrigem INTEGER NOT NULL PRIMARY KEY, Velha INTEGER)"));
        Executa(QStringLiteral("INSERT INTO Origem VALUES (1, 11), (2, 22)"));
        Executa(QStringLiteral("CREATE TABLE Velharia (Cd INTEGER)"));
        // Builds a catalogue of two groups, each closed by tique. The first creates Nova, runs the
        // statements around the copy and drops Velha; the second retires an unrelated table.
        auto catalogo = [](const QString &antes, const QString &copia, const QString &depois) {
            QString t = QStringLiteral("passo P\ntabela Origem CdOrigem INTEGER\ncoluna Origem Nova INTEGER\n");
            for (const QString &sql : {antes, copia, depois})
                if (!sql.isEmpty())
                    t += QStringLiteral("sql ") + sql + '\n';
            // The next group is another's: its drop is not held back.
            t += QStringLiteral("retira-coluna Origem Velha\ntique\nretira-tabela Velharia\ntique\n");
            return TCatalogoUpgrade::DeTexto(t, QStringLiteral("t.cat"));
        };

        // Plays another workstation with a session of its own on the same database, since a
        // session is not blocked by its own locks.
        TConexao outra(QStringLiteral("outra_estacao"), TConexao::TPapel::Auxiliar);
        outra.DefineGancho(banco.Conexao().GanchoConexao());
        const TCatalogoUpgrade interrompida = catalogo(antes, copia, depois);
        TUpgrade u(interrompida);
        u.PastaRelatorio = m_pasta.path();
        // Called before each command is sent, which allows the lock to be taken just ahead of the
        // copy. It is released ahead of the statement that follows the copy, so that only the copy
        // meets it.
        u.AoComando = [&](const TComandoUpgrade &c) {
            if (!bloqueia)
                return;
            if (c.Texto == copia) {
                Executa(QStringLiteral("BEGIN"), {}, &outra);
                Executa(QStringLiteral("LOCK TABLE Origem IN ACCESS EXCLUSIVE MODE"), {}, &outra);
            } else if (c.Texto == depois) {
                Executa(QStringLiteral("ROLLBACK"), {}, &outra);
            }
        };
        TResultadoUpgrade r = u.Executa();
        // The copy and the drop held back because of it; retiring Velharia belongs to the next
        // group and goes through.
        QCOMPARE(r.Falhas.size(), 2);
        QCOMPARE(r.Falhas[0].Comando, copia);
        QCOMPARE(r.Falhas[1].Comando, QStringLiteral("ALTER TABLE Origem DROP COLUMN Velha"));
        QVERIFY2(r.Falhas[1].Mensagem.startsWith(QStringLiteral("Não executado")), qPrintable(r.Falhas[1].Mensagem));
        QCOMPARE(Texto(QStringLiteral("SELECT string_agg(Velha::text, ',' ORDER BY CdOrigem) FROM Origem")), QStringLiteral("11,22"));
        QVERIFY(!ValorUnico(QStringLiteral("SELECT to_regclass('velharia')")).toBool());
        // Even after statements that change the timeout, or a reconnection, the connection ends
        // with its own limit.
        QCOMPARE(Texto(QStringLiteral("SHOW statement_timeout")), QStringLiteral("5min"));

        // The next run, with the cause gone, copies and then drops.
        r = Roda(catalogo(QString(), QStringLiteral("UPDATE Origem SET Nova = Velha WHERE Nova IS NULL"), QString()));
        QVERIFY2(r.Ok(), Descreve(r).constData());
        QCOMPARE(Texto(QStringLiteral("SELECT string_agg(Nova::text, ',' ORDER BY CdOrigem) FROM Origem")), QStringLiteral("11,22"));
        QVERIFY(!ExisteColuna(QStringLiteral("origem"), QStringLiteral("velha")));
    }

    void semTempoLimiteDuranteORun()
    {
        TBancoTeste banco(QStringLiteral("upgrade_limite"));
        // The statement stores the timeout it runs under in a table, which makes the setting
        // inside the run visible afterwards. Zero means no limit, so long conversions are not cut
        // off.
        const TResultadoUpgrade r = Roda(TCatalogoUpgrade::DeTexto(
            QStringLiteral("passo P\nsql CREATE TABLE Limite AS SELECT current_setting('statement_timeout') AS Valor\ntique\n"),
            QStringLiteral("t.cat")));
        QVERIFY2(r.Falhas.isEmpty(), Descreve(r).constData());
        QCOMPARE(Texto(QStringLiteral("SELECT Valor FROM Limite")), QStringLiteral("0"));
        QCOMPARE(Texto(QStringLiteral("SHOW statement_timeout")), QStringLiteral("5min"));
    }

    // Two processes upgrade the same empty database. One must do all the work while the other
    // waits, then finds a complete schema and changes nothing.
    void duasExecucoesAoMesmoTempo()
    {
        TBancoTeste banco(QStringLiteral("upgrade_paralelo"));
        // Another workstation starts the upgrade of the same empty database ...
        const std::unique_ptr<QProcess> outra = TBancoTeste::IniciaTrabalhador({banco.NomeBanco(), m_pasta.path()});
        QVERIFY(outra->waitForStarted());
        // Output may arrive in pieces, so the loop waits until a whole line is there, up to 60
        // seconds for each piece.
        while (!outra->canReadLine())
            QVERIFY2(outra->waitForReadyRead(60000), "a outra estação não começou o upgrade");
        // The worker prints this at its first command, so by now it is inside its run and this
        // process can only arrive second.
        QCOMPARE(outra->readLine().trimmed(), QByteArray("executando"));

        // ... and this one, started meanwhile, waits for it and then finds nothing to do.
        QStringList avisos;
        TUpgrade u;
        u.PastaRelatorio = m_pasta.path();
        u.AoAguardar = [&](const QString &aviso) {
            // The notice may come repeatedly during the wait, so each text is kept once and the
            // comparison below does not depend on how long the wait was.
            if (!avisos.contains(aviso))
                avisos << aviso;
        };
        u.LeContextoDoBanco();
        const TResultadoUpgrade r = u.Executa();
        // Waits for the worker to end before reading its exit code, which is 0 only if its own run
        // was Ok.
        QVERIFY(outra->waitForFinished(300000));
        QCOMPARE(outra->exitCode(), 0);
        QVERIFY2(r.Ok(), Descreve(r).constData());
        // Together with zero schema commands this shows that the run really met the other one, and
        // did not merely start after it had ended.
        QVERIFY(r.AguardouOutraExecucao);
        QCOMPARE(avisos, QStringList{TUpgrade::MsgOutraExecucao});
        QCOMPARE(r.Ddl, 0);
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM Config")), 1);
        // The lock is free again.
        QVERIFY(ValorUnico(QStringLiteral("SELECT pg_try_advisory_lock(:a, :b)"),
                           {{QStringLiteral("a"), TUpgrade::ClasseTrava}, {QStringLiteral("b"), TUpgrade::ObjetoTrava}})
                    .toBool());
    }

    // Exercises rename, widen and drop on a filled table with a small catalogue. The column entry
    // after the rename uses the new name and must find that column, not add a second one.
    void renomeiaAlargaERetira()
    {
        TBancoTeste banco(QStringLiteral("upgrade_renomeia"));
        Executa(QStringLiteral("CREATE TABLE Forneced (CdFornecedor INTEGER NOT NULL PRIMARY KEY, DsNome VARCHAR(20), "
                               "VlLimite MONEY, DsVelha VARCHAR(5))"));
        Executa(QStringLiteral("INSERT INTO Forneced VALUES (7, 'Fábrica Sul', 12.5, 'x')"));
        const TCatalogoUpgrade c = TCatalogoUpgrade::DeTexto(QStringLiteral(
            "passo P\n"
            "renomeia-tabela Forneced Fornecedores\n"
            "tabela Fornecedores CdFornecedor INTEGER\n"
            "renomeia-coluna Fornecedores DsNome DsRazaoSocial\n"
            "coluna Fornecedores DsRazaoSocial VARCHAR(20)\n"
            "alarga Fornecedores DsRazaoSocial VARCHAR(60)\n"
            "coluna Fornecedores VlLimite MONEY\n"
            "alarga Fornecedores VlLimite MONEY\n"
            "retira-coluna Fornecedores DsVelha\n"
            "tique\n"), QStringLiteral("t.cat"));
        const TResultadoUpgrade r = Roda(c);
        QVERIFY2(r.Falhas.isEmpty(), Descreve(r).constData());
        // MONEY in the catalogue ends as numeric(19,4), so 12.5 reads 12.5000, without a currency
        // sign.
        QCOMPARE(Texto(QStringLiteral("SELECT concat_ws('|', CdFornecedor, DsRazaoSocial, VlLimite) FROM Fornecedores")),
                 QStringLiteral("7|Fábrica Sul|12.5000"));
        QCOMPARE(ColunasNaOrdem(QStringLiteral("Fornecedores")),
                 QStringList({QStringLiteral("cdfornecedor"), QStringLiteral("dsrazaosocial"), QStringLiteral("vllimite")}));
        QCOMPARE(Texto(QStringLiteral("SELECT format_type(atttypid, atttypmod) FROM pg_attribute "
                                      "WHERE attrelid = 'fornecedores'::regclass AND attname = 'vllimite'")),
                 QStringLiteral("numeric(19,4)"));
        // Rename, widen and drop each recognise their finished state; none of them sends a command
        // the second time.
        QCOMPARE(Roda(c).Ddl, 0);
    }

    // A failing command is recorded and the run goes on, even when the failure is a lost
    // connection. The statement marked requer names a column that does not exist here, so it is
    // skipped and not counted as a failure.
    void falhaContadaESeguida()
    {
        TBancoTeste banco(QStringLiteral("upgrade_falha"));
        const TCatalogoUpgrade c = TCatalogoUpgrade::DeTexto(QStringLiteral(
            "passo P\n"
            "tabela A CdA INTEGER\n"
            "sql UPDATE NaoExiste SET x = 1\n"
            "sql {requer Pedidos.CdMoeda} UPDATE Pedidos SET CdMoeda = 1\n"
            "sql SELECT pg_terminate_backend(pg_backend_pid())\n"
            "sql INSERT INTO A VALUES (1)\n"
            "sql INSERT INTO A VALUES (2)\n"
            "tique\n"), QStringLiteral("t.cat"));
        const TResultadoUpgrade r = Roda(c);
        // The missing table and the dropped connection fail; the statement
        // after the drop reconnects, and the run reaches its end.
        QCOMPARE(r.Falhas.size(), 2);
        QCOMPARE(r.Falhas[0].Origem, QStringLiteral("t.cat:3"));
        QVERIFY2(r.Falhas[0].Mensagem.contains(QStringLiteral("naoexiste")), qPrintable(r.Falhas[0].Mensagem));
        // Both inserts come after the lost connection. The first is the command that has to find a
        // new session, so a count of 2 shows that it was not lost.
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM A")), 2);
        QVERIFY(r.Resumo().contains(QStringLiteral("2 comando(s) falharam")));
        QVERIFY(r.Resumo().contains(r.ArquivoRelatorio));
        // The report must hold the command and its origin, so that a failure can be traced without
        // running the upgrade again.
        QFile relatorio(r.ArquivoRelatorio);
        QVERIFY(relatorio.open(QIODevice::ReadOnly));
        const QString conteudo = QString::fromUtf8(relatorio.readAll());
        QVERIFY(conteudo.contains(QStringLiteral("UPDATE NaoExiste SET x = 1")));
        QVERIFY(conteudo.contains(QStringLiteral("t.cat:3")));
    }

    // A run may finish without a failed command and still leave the database incomplete; the final
    // check catches that, and Ok takes it into account. Ruim is created and then dropped by a
    // script that itself succeeds.
    void verificacaoFinalApontaOQueFalta()
    {
        TBancoTeste banco(QStringLiteral("upgrade_verifica"));
        const TCatalogoUpgrade c = TCatalogoUpgrade::DeTexto(QStringLiteral(
            "passo P\n"
            "tabela Config CdConfiguracao INTEGER\n"
            "coluna Config DsVersaoBase VARCHAR(15)\n"
            "tabela Boa CdBoa INTEGER\n"
            "tabela Ruim CdRuim INTEGER\n"
            "sql DROP TABLE Ruim\n"), QStringLiteral("t.cat"));
        const TResultadoUpgrade r = Roda(c);
        QVERIFY(r.Falhas.isEmpty());
        QVERIFY(!r.Ok());
        QVERIFY2(r.Faltando.contains(QStringLiteral("Tabela Ruim")), qPrintable(r.Faltando.join(';')));
        // The catalogue creates Config but inserts no row, so the missing configuration row is
        // listed beside the missing table.
        QVERIFY(r.Faltando.contains(QStringLiteral("Linha de configuração (Config, código 1)")));
    }
};

namespace {
// Worker mode: this same program, started with KORVANE_TRABALHADOR set, is
// another workstation running the whole upgrade of the given database.
int Trabalhador(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The arguments follow the order given to IniciaTrabalhador: the database name first, then the
    // report folder.
    const QStringList a = app.arguments();
    TConexao conexao;
    // The parameters are worked out once and held by value in the hook, so they are the same for
    // each connection opened later.
    conexao.DefineGancho([p = TBancoTeste::ParametrosDe(a.value(1))] { return p; });
    TUpgrade u(TCatalogoUpgrade::Padrao(), &conexao);
    u.PastaRelatorio = a.value(2);
    bool primeiro = true;
    // Signals the parent at the first command only; repeating the pause for each command would
    // make the run very long. Standard output is a pipe here and therefore buffered, so without
    // the flush the parent would keep waiting for the line.
    u.AoComando = [&](const TComandoUpgrade &) {
        if (!primeiro)
            return;
        primeiro = false;
        std::printf("executando\n");
        std::fflush(stdout);
        // Long enough for the other run to meet this one.
        QThread::msleep(500);
    };
    // An exception or an incomplete result becomes exit code 1 with the reason on standard error,
    // which is how the parent learns of it.
    try {
        u.LeContextoDoBanco();
        const TResultadoUpgrade r = u.Executa();
        if (!r.Ok()) {
            std::fprintf(stderr, "%s\n", Descreve(r).constData());
            return 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    // Checked first, because the worker creates its own application object and a process may have
    // only one. It also keeps the database name and folder from reaching QTest, which would read
    // them as names of test functions.
    if (TBancoTeste::EhTrabalhador())
        return Trabalhador(argc, argv);
    QCoreApplication app(argc, argv);
    TestUpgrade t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_Upgrade.moc"
