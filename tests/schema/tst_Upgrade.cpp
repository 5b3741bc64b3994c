// The upgrade run against real databases: empty, current and older ones.

#include "data/Conexao.h"
#include "data/Sql.h"
#include "schema/Upgrade.h"
#include "support/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
QString Texto(const QString &sql) { return ValorUnico(sql).toString(); }
int Numero(const QString &sql) { return ValorUnico(sql).toInt(); }

QStringList ColunasNaOrdem(const QString &tabela)
{
    QSqlQuery q = Executa(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(lower(:t)) "
                                         "AND attnum > 0 AND NOT attisdropped ORDER BY attnum"),
                          {{QStringLiteral("t"), tabela}});
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r;
}

QStringList ColunasDoCatalogo(const QString &tabela)
{
    QStringList r;
    for (const TEntradaCatalogo &e : TCatalogoUpgrade::Padrao().Entradas()) {
        if (e.Tabela.compare(tabela, Qt::CaseInsensitive) != 0)
            continue;
        if (e.Tipo == TTipoEntrada::Tabela)
            for (const TColunaCatalogo &c : e.Chave)
                r << c.Nome.toLower();
        if (e.Tipo == TTipoEntrada::Coluna)
            r << e.Nome.toLower();
    }
    return r;
}
} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT
    QTemporaryDir m_pasta;

    TResultadoUpgrade Roda(const TCatalogoUpgrade &c = TCatalogoUpgrade::Padrao(), int *tiques = nullptr)
    {
        TUpgrade u(c);
        u.PastaRelatorio = m_pasta.path();
        u.ComScripts = &c == &TCatalogoUpgrade::Padrao();
        u.LeContextoDoBanco();
        if (tiques)
            u.AoTique = [tiques](int n) { *tiques = n; };
        return u.Executa();
    }

private slots:
    void bancoVazioEReexecucao()
    {
        TBancoTeste banco(QStringLiteral("upgrade_vazio"));
        int tiques = 0;
        const TResultadoUpgrade r = Roda(TCatalogoUpgrade::Padrao(), &tiques);
        QVERIFY2(r.Ok(), qPrintable(r.Resumo()));
        QCOMPARE(tiques, 202);
        QVERIFY(r.Ddl > 200);
        QVERIFY(r.ArquivoRelatorio.isEmpty());

        for (const QString &t : {QStringLiteral("Config"), QStringLiteral("Usuarios"), QStringLiteral("Telas"),
                                 QStringLiteral("RestricoesTela"), QStringLiteral("ConsultasSQL"), QStringLiteral("Setores")})
            QCOMPARE(ColunasNaOrdem(t), ColunasDoCatalogo(t));
        QCOMPARE(ColunasNaOrdem(QStringLiteral("Config")).size(), 168);
        QCOMPARE(Texto(QStringLiteral("SELECT format_type(atttypid, atttypmod) FROM pg_attribute "
                                      "WHERE attrelid = 'config'::regclass AND attname = 'dsusuariosmtp'")),
                 QStringLiteral("character varying(50)"));

        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM Config")), 1);
        QCOMPARE(Texto(QStringLiteral("SELECT concat_ws('|', CdConfiguracao, DsLetraSistema, InValidaCpfCnpj, DsBancoDados, "
                                      "InFantasiaRazaoSocial, InTotalPedido, DsVersaoBase, QtDiasBackup, QtCasasPedido, "
                                      "InDescontoItem, QtDiasClienteFabrica, InProdutoTelaPedidos, DsPastaPdf) FROM Config")),
                 QStringLiteral("1|Tahoma|1|POSTGRES|0|1|05.09.2016|3|2|2|180|0|C:\\trelvikSistemas\\PDF\\"));
        QVERIFY(ValorUnico(QStringLiteral("SELECT DtUltimoBackup FROM Config")).toDateTime().isValid());
        QVERIFY(ValorUnico(QStringLiteral("SELECT CdCnpj FROM Config")).isNull());
        QVERIFY(ValorUnico(QStringLiteral("SELECT DsEmailBackup FROM Config")).isNull());
        QCOMPARE(Texto(QStringLiteral("SELECT concat_ws('|', CdUsuario, DsUsuario, DsNomeCompleto, InTipo, InContraSenha, "
                                      "InRestringeClientes) FROM Usuarios")),
                 QStringLiteral("1|SA|Administrador do Sistema|0|1|1"));
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM Telas WHERE InSegurancaAtiva = 1")), 126);
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM Telas WHERE CdTela IN (52, 109)")), 0);
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname IN ('itelas1', 'itelas2')")), 2);

        // An installation's edits survive a replay; the version is written again.
        Executa(QStringLiteral("UPDATE Config SET InTotalPedido = 0, QtDiasBackup = 9, DsVersaoBase = '01.01.2015'"));
        Executa(QStringLiteral("UPDATE Telas SET DsTela = 'Clientes (meu nome)' WHERE CdTela = 4"));
        Executa(QStringLiteral("DELETE FROM Telas WHERE CdTela = 5"));
        const TResultadoUpgrade replay = Roda();
        QVERIFY2(replay.Ok(), qPrintable(replay.Resumo()));
        QCOMPARE(replay.Ddl, 0);
        QCOMPARE(Texto(QStringLiteral("SELECT concat_ws('|', InTotalPedido, QtDiasBackup, DsVersaoBase) FROM Config")),
                 QStringLiteral("0|9|05.09.2016"));
        QCOMPARE(Texto(QStringLiteral("SELECT DsTela FROM Telas WHERE CdTela = 4")), QStringLiteral("Clientes (meu nome)"));
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM Telas")), 126);
    }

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
        QVERIFY2(r.Ok(), qPrintable(r.Resumo()));
        QCOMPARE(Texto(QStringLiteral("SELECT concat_ws('|', DsUsuarioSmtp, InTotalPedido, InProdutoTelaPedidos, DsVersaoBase) "
                                      "FROM Config")),
                 QStringLiteral("usuario.antigo|0|1|05.09.2016"));
        QCOMPARE(Texto(QStringLiteral("SELECT format_type(atttypid, atttypmod) FROM pg_attribute "
                                      "WHERE attrelid = 'config'::regclass AND attname = 'dsusuariosmtp'")),
                 QStringLiteral("character varying(50)"));
        QVERIFY(!ValorUnico(QStringLiteral("SELECT to_regclass('funcoestela')")).toBool());
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM Telas WHERE DsTelaInterno = 'BrwRotas'")), 0);
        QCOMPARE(Texto(QStringLiteral("SELECT DsTelaInterno FROM Telas WHERE CdTela = 4")), QStringLiteral("BrwClientesVelho"));
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM pg_constraint WHERE conname = 'pk_consultassql'")), 1);
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM ConsultasSQL")), 2);
    }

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
        QVERIFY2(r.Falhas.isEmpty(), qPrintable(r.Resumo()));
        QCOMPARE(Texto(QStringLiteral("SELECT concat_ws('|', CdFornecedor, DsRazaoSocial, VlLimite) FROM Fornecedores")),
                 QStringLiteral("7|Fábrica Sul|12.5000"));
        QCOMPARE(ColunasNaOrdem(QStringLiteral("Fornecedores")),
                 QStringList({QStringLiteral("cdfornecedor"), QStringLiteral("dsrazaosocial"), QStringLiteral("vllimite")}));
        QCOMPARE(Texto(QStringLiteral("SELECT format_type(atttypid, atttypmod) FROM pg_attribute "
                                      "WHERE attrelid = 'fornecedores'::regclass AND attname = 'vllimite'")),
                 QStringLiteral("numeric(19,4)"));
        QCOMPARE(Roda(c).Ddl, 0);
    }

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
        QCOMPARE(Numero(QStringLiteral("SELECT COUNT(*) FROM A")), 2);
        QVERIFY(r.Resumo().contains(QStringLiteral("2 comando(s) falharam")));
        QVERIFY(r.Resumo().contains(r.ArquivoRelatorio));
        QFile relatorio(r.ArquivoRelatorio);
        QVERIFY(relatorio.open(QIODevice::ReadOnly));
        const QString conteudo = QString::fromUtf8(relatorio.readAll());
        QVERIFY(conteudo.contains(QStringLiteral("UPDATE NaoExiste SET x = 1")));
        QVERIFY(conteudo.contains(QStringLiteral("t.cat:3")));
    }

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
        QVERIFY(r.Faltando.contains(QStringLiteral("Linha de configuração (Config, código 1)")));
    }
};

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_Upgrade.moc"
