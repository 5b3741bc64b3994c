// Rights held by the server: real logins of each group, from plain SQL and
// through every path of the data layer.

#include "UMensagens.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Scram.h"
#include "data/Sql.h"
#include "data/StoredProc.h"
#include "finance/UContaCorrenteFornecedores.h"
#include "orders/UObras.h"
#include "data/ModeloGrade.h"
#include "registries/UDamConfigComissao.h"
#include "registries/UFornecedoresClientes.h"
#include "registries/UHistoricoClientes.h"
#include "registries/UPessoasContato.h"
#include "registry/UCadastro.h"
#include "schema/Instalacao.h"
#include "schema/UAjustaTabelas.h"
#include "schema/UScriptExecutor.h"
#include "session/ULoginSQL.h"
#include "support/BancoTeste.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
const QString Senha = u"Direitos-teste-1"_s;

enum class Nivel { Administrador, Usuario, Consulta, Vinculado };

// Attempt outcomes: refused by the server, or refused or nothing touched.
constexpr int Recusa = -1;
constexpr int NadaOuRecusa = -2;
}  // namespace

Q_DECLARE_METATYPE(Nivel)

class TestDireitos : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    QString m_sufixo;
    std::map<Nivel, QString> m_logins;
    std::map<QString, std::unique_ptr<TConexao>> m_conexoes;
    int m_proximaChave = 1000;
    QStringList m_mensagens;

    TConexao *Super() { return &m_banco->Conexao(); }
    QString Administradores() const { return GrupoAdministradores(m_banco->NomeBanco()); }

    QString CriaLogin(const QString &base, const char *grupo)
    {
        const QString nome = base + m_sufixo;
        ExigeIdentificador(nome);
        Executa(u"DROP ROLE IF EXISTS %1"_s.arg(nome), {}, Super());
        Executa(u"CREATE ROLE %1 LOGIN PASSWORD '%2'"_s.arg(nome, VerificadorScram(Senha)), {}, Super());
        // Administrators are made as the installation makes them: of this
        // database's group, able to make others; they connect through it.
        if (qstrcmp(grupo, TLogin::GrupoAdministradores) == 0) {
            Executa(u"GRANT %1 TO %2 WITH ADMIN OPTION"_s.arg(Administradores(), nome), {}, Super());
            return nome;
        }
        Executa(u"GRANT %1 TO %2"_s.arg(QLatin1String(grupo), nome), {}, Super());
        // A login of this database, as its profile or the login functions make it.
        Executa(u"GRANT %1 TO %2"_s.arg(GrupoInstalacao(m_banco->NomeBanco()), nome), {}, Super());
        return nome;
    }

    TConexao *Como(const QString &login)
    {
        auto &c = m_conexoes[login];
        if (!c) {
            c = std::make_unique<TConexao>(u"direitos_"_s + login);
            TParametrosConexao p = m_banco->Parametros();
            p.Servidor = u"127.0.0.1"_s;  // password authentication, as a workstation
            p.Usuario = login;
            p.Senha = Senha;
            c->DefineGancho([p] { return p; });
        }
        return c.get();
    }
    TConexao *Como(Nivel n) { return Como(m_logins.at(n)); }
    // A connection of the level's login that the data modules use (the
    // current one while it lives).
    std::unique_ptr<TConexao> Atual(const QString &nome, Nivel n)
    {
        auto c = std::make_unique<TConexao>(nome + m_logins.at(n));
        TParametrosConexao p = m_banco->Parametros();
        p.Servidor = u"127.0.0.1"_s;
        p.Usuario = m_logins.at(n);
        p.Senha = Senha;
        c->DefineGancho([p] { return p; });
        return c;
    }

    // A fresh key for the statement's ":k", when it has one.
    TParametros ChaveNova(const QString &sql)
    {
        TParametros p;
        if (sql.contains(u":k"_s))
            p.Adiciona(u"k"_s, ++m_proximaChave);
        return p;
    }

    static bool Recusado(const std::function<void()> &acao)
    {
        try {
            acao();
            return false;
        } catch (const EErro &e) {
            qDebug("recusado: %s", qPrintable(e.Mensagem()));
            return true;
        }
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<TBancoTeste>(u"direitos"_s);
        m_banco->AplicaUpgrade();
        m_sufixo = u"_"_s + QString::number(QCoreApplication::applicationPid());
        m_logins[Nivel::Administrador] = CriaLogin(u"kadm"_s, TLogin::GrupoAdministradores);
        m_logins[Nivel::Usuario] = CriaLogin(u"kusu"_s, TLogin::GrupoUsuarios);
        m_logins[Nivel::Consulta] = CriaLogin(u"kcon"_s, TLogin::GrupoConsulta);
        Executa(u"INSERT INTO Config (CdConfiguracao) VALUES (1) ON CONFLICT DO NOTHING"_s, {}, Super());
        // A users' login tied to agent 7.
        m_logins[Nivel::Vinculado] = CriaLogin(u"kvin"_s, TLogin::GrupoUsuarios);
        Executa(u"INSERT INTO Represen (CdRepresentante, DsRepresentante) VALUES (7, 'Sete'), (8, 'Oito')"_s, {}, Super());
        Executa(u"INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha, DsSenhaEmail, CdRepresentante) VALUES "
                "(50, :u, 0, 'cifra-50', NULL), (51, :c, 3, 'cifra-51', NULL), (52, :a, 1, NULL, NULL), "
                "(53, :v, 0, NULL, 7)"_s,
                {{u"u"_s, m_logins[Nivel::Usuario]}, {u"c"_s, m_logins[Nivel::Consulta]},
                 {u"a"_s, m_logins[Nivel::Administrador]}, {u"v"_s, m_logins[Nivel::Vinculado].toUpper()}},
                Super());
        Executa(u"UPDATE Config SET DsSenhaSmtp = 'cifra-smtp', DsSenhaFtp = 'cifra-ftp'"_s, {}, Super());
        // Agent 7 and agent 8, each with a client, an order and every kind of row of an order.
        for (const char *sql : {
                 "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdRepresentante, InStatus) VALUES "
                 "(701, 'Cliente do Sete', 'Sete', 7, 1), (801, 'Cliente do Oito', 'Oito', 8, 1)",
                 "UPDATE Clientes SET CdCnpj = '12345678000190' WHERE CdCliente = 801",
                 "INSERT INTO Grades (CdGrade) VALUES (1)",
                 "INSERT INTO ItensGrade (CdGrade, CdItemGrade) VALUES (1, 1)",
                 "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (71, 'Firma do Sete', 'F7'), "
                 "(81, 'Firma do Oito', 'F8')",
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, InStatus, CdFornecedor) VALUES "
                 "(7001, 701, 7, 1, 71), (8001, 801, 8, 1, 81)",
                 "UPDATE Pedidos SET DtProposta = '2026-01-10' WHERE CdPedido IN (7001, 8001)",
                 "INSERT INTO Itensped (CdPedido, CdItem, QtProduto, VlProduto) VALUES (7001, 1, 1, 10), (8001, 1, 1, 10)",
                 "INSERT INTO GradePedido (CdPedido, CdItem, DsCor, CdGrade, CdItemGrade, QtProduto) VALUES "
                 "(7001, 1, '', 1, 1, 1), (8001, 1, '', 1, 1, 1)",
                 "INSERT INTO Pedaux (CdPedido) VALUES (7001), (8001)",
                 "INSERT INTO Parcpedi (CdPedido, CdParcela, CdCliente, VlParcela, VlParcelaPaga) VALUES "
                 "(7001, 1, 701, 10, 0), (8001, 1, 801, 10, 10)",
                 "INSERT INTO EntregasItensped (CdPedido, CdItem, DtEntrega, NrNotaFiscal, QtEntrega) VALUES "
                 "(7001, 1, '2026-01-01', '1', 1), (8001, 1, '2026-01-01', '1', 1)",
                 "INSERT INTO ParcelasEntrega (CdPedido, CdItem, DtEntrega, NrNotaFiscal, DtVencimento, VlParcela) VALUES "
                 "(7001, 1, '2026-01-01', '1', '2026-02-01', 10), (8001, 1, '2026-01-01', '1', '2026-02-01', 10)",
                 "INSERT INTO PedidosComissoes (CdPedido, CdItemComissao, VlComissao) VALUES (7001, 1, 1), (8001, 1, 1)",
                 // A title of each agent's client, each partly settled.
                 "INSERT INTO Titulos (CdTitulo, CdCliente, InNatureza, VlTitulo, VlSaldo) VALUES "
                 "(7101, 701, 'C', 10, 10), (8101, 801, 'C', 10, 10)",
                 "INSERT INTO Baixas (CdTitulo, CdBaixa, VlBaixado) VALUES (7101, 1, 5), (8101, 1, 5)",
                 // Titles of agent 8's client that agent 7 reaches only
                 // through its order (7102) or as the title's own agent
                 // (7103); 8102 names agent 7 nowhere, whatever is written
                 // by hand into the agents the server keeps on it.
                 "INSERT INTO Titulos (CdTitulo, CdCliente, CdPedido, CdRepresentante, InNatureza, VlTitulo, VlSaldo) VALUES "
                 "(7102, 801, 7001, NULL, 'C', 1, 1), (7103, 801, NULL, 7, 'C', 1, 1), (8102, 801, 8001, 8, 'C', 1, 1)",
                 "UPDATE Titulos SET CdRepresentanteCliente = 7, CdRepresentantePedido = 7 WHERE CdTitulo = 8102",
             })
            Executa(QString::fromUtf8(sql), {}, Super());
        // The rows around each agent's client, order and title.
        for (const char *sql : {
                 "INSERT INTO Pessoas (CdPessoa, DsPessoa, CdCliente) VALUES (701, 'Contato do Sete', 701), "
                 "(801, 'Contato do Oito', 801)",
                 "INSERT INTO Pessoas (CdPessoa, DsPessoa, CdRepresentante) VALUES (702, 'Agente Sete', 7), "
                 "(802, 'Agente Oito', 8)",
                 "UPDATE Pessoas SET DtNascimento = '1980-05-10' WHERE CdPessoa IN (701, 801)",
                 "INSERT INTO Pdetails (CdPessoa, NrItem, DsInformacao) VALUES (701, 1, 'x'), (801, 1, 'x')",
                 "INSERT INTO HistoricoClientes (CdCliente, CdHistorico, DsHistorico) VALUES (701, 701, 'x'), (801, 801, 'x')",
                 "INSERT INTO ClientesForneced (CdFornecedor, CdCliente) VALUES (71, 701), (81, 801)",
                 "INSERT INTO Obras (CdObra, DsObra, CdCliente) VALUES (701, 'Obra do Sete', 701), (801, 'Obra do Oito', 801)",
                 "INSERT INTO MetasHeader (CdMeta) VALUES (1)",
                 "INSERT INTO Metas (CdMeta, CdItem, CdRepresentante) VALUES (1, 7, 7), (1, 8, 8)",
                 "INSERT INTO ConfigComissao (CdConfigComissao, CdCliente) VALUES (701, 701), (801, 801)",
                 "INSERT INTO ContaCorrenteFornecedores (CdContaCorrente, CdFornecedor, CdPedido, CdParcela) VALUES "
                 "(701, 71, 7001, NULL), (801, 81, 8001, NULL)",
                 "INSERT INTO MovtoFinanceiro (CdMovtoFinanceiro, NrDocumento) VALUES (710, 'M7'), (810, 'M8')",
                 // Agent 7's client with an order of agent 8.
                 "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdRepresentante) VALUES (702, 'Outro do Sete', 'S2', 7)",
                 "INSERT INTO HistoricoClientes (CdCliente, CdHistorico, DsHistorico) VALUES (702, 702, 'x')",
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante) VALUES (8002, 702, 8)",
                 "UPDATE Baixas SET CdMovtoFinanceiro = CdTitulo / 10 WHERE CdTitulo IN (7101, 8101)",
                 "INSERT INTO LogAuditoria (CdAuditoria, DsTabela, DsChave, InOperacao, DsAuditoria) VALUES "
                 "(701, 'Clientes', '701', 'A', 'Cliente do Sete'), (801, 'Clientes', '801', 'A', 'Cliente do Oito'), "
                 "(802, 'HistoricoClientes', '801', 'A', 'Cliente do Oito')",
             })
            Executa(QString::fromUtf8(sql), {}, Super());
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return true;
        });
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens(nullptr);
        m_conexoes.clear();
        m_banco.reset();
        TConexao servidor(u"direitos_servidor"_s);
        servidor.DefineGancho([] { return TBancoTeste::ParametrosServidor(); });
        for (const auto &[nivel, login] : m_logins) {
            try {
                Executa(u"DROP ROLE IF EXISTS %1"_s.arg(login), {}, &servidor);
            } catch (const EErro &e) {
                qWarning("%s", qPrintable(e.Mensagem()));
            }
        }
    }

    // Plain SQL, as from psql.
    void sqlDireto_data()
    {
        QTest::addColumn<Nivel>("nivel");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("permitido");
        const struct {
            const char *nome;
            const char *sql;
            bool adm, usu, con;
        } casos[] = {
            {"ler clientes", "SELECT COUNT(*) FROM Clientes", true, true, true},
            {"gravar setor", "INSERT INTO Setores (CdSetor, DsSetor) VALUES (:k, 'X')", true, true, false},
            {"alterar cliente", "UPDATE Clientes SET DsCliente = DsCliente", true, true, false},
            {"excluir pedido", "DELETE FROM Pedidos WHERE CdPedido = -1", true, true, false},
            {"ler config", "SELECT InSenhaRelatorios FROM Config", true, true, true},
            {"virar administrador", "UPDATE Usuarios SET InContraSenha = 1 WHERE CdUsuario = 50", true, false, false},
            {"novo perfil", "INSERT INTO Usuarios (CdUsuario, DsUsuario) VALUES (:k, 'intruso')", true, false, false},
            {"desligar a contra-senha", "UPDATE Config SET InSenhaRelatorios = 0", true, false, false},
            {"liberar tela", "DELETE FROM RestricoesTela", true, false, false},
            {"renomear tela", "UPDATE Telas SET DsTela = DsTela WHERE CdTela = 1", true, false, false},
            {"apagar auditoria", "DELETE FROM LogAuditoria", true, false, false},
            {"forjar auditoria", "INSERT INTO LogAuditoria (CdAuditoria, DsUsuario) VALUES (:k, 'sa')", true, false, false},
            {"lembrar ordenacao", "INSERT INTO UsuariosTelas (CdUsuario, CdTela, DsIndiceAtual) "
                                  "VALUES (fnUsuarioSessao(), :k, 'x')", true, true, true},
            {"ordenacao de outro", "INSERT INTO UsuariosTelas (CdUsuario, CdTela, DsIndiceAtual) VALUES (999, :k, 'x')",
             true, false, false},
            {"tabela de trabalho", "CREATE TEMP TABLE kt_trabalho AS SELECT 1 AS x", true, true, true},
            {"criar tabela permanente", "CREATE TABLE public.kt_intrusa (x int)", true, false, false},
            {"comissoes em massa", "SELECT SPAtualizaComissaoPedidos(0, 0, now()::timestamp, now()::timestamp)", true, true, false},
            // A read-only login holding a key lock would stall every save.
            {"trava de chave", "SELECT pg_advisory_xact_lock(20160905, hashtext('clientes'))", true, true, false},
            {"trava de chave tentada", "SELECT pg_try_advisory_xact_lock(20160905, hashtext('pedidos'))", true, true, false},
            {"sorteio de chave", "SELECT fnProximoCodigo('Clientes', 'CdCliente')", true, true, false},
            {"sorteio sobre a coluna de senha", "SELECT fnProximoCodigo('Usuarios', 'DsSenha')", false, false, false},
        };
        for (const auto &c : casos) {
            QTest::addRow("%s, administrador", c.nome) << Nivel::Administrador << QString::fromUtf8(c.sql) << c.adm;
            QTest::addRow("%s, usuario", c.nome) << Nivel::Usuario << QString::fromUtf8(c.sql) << c.usu;
            QTest::addRow("%s, consulta", c.nome) << Nivel::Consulta << QString::fromUtf8(c.sql) << c.con;
        }
    }
    void sqlDireto()
    {
        QFETCH(Nivel, nivel);
        QFETCH(QString, sql);
        QFETCH(bool, permitido);
        TConexao *c = Como(nivel);
        const TParametros p = ChaveNova(sql);
        const bool recusado = Recusado([&] {
            Executa(u"BEGIN"_s, {}, c);
            try {
                Executa(sql, p, c);
            } catch (...) {
                Executa(u"ROLLBACK"_s, {}, c);
                throw;
            }
            // Nothing stays: each case starts from the same data.
            Executa(u"ROLLBACK"_s, {}, c);
        });
        QCOMPARE(!recusado, permitido);
    }

    // Every write path of the data layer, with the program's own check off:
    // the server alone refuses.
    void camadaDeDados_data()
    {
        QTest::addColumn<Nivel>("nivel");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<bool>("permitido");
        QTest::newRow("consulta, negocio") << Nivel::Consulta << u"Setores"_s << false;
        QTest::newRow("usuario, negocio") << Nivel::Usuario << u"Setores"_s << true;
        QTest::newRow("usuario, perfis") << Nivel::Usuario << u"Usuarios"_s << false;
        QTest::newRow("administrador, perfis") << Nivel::Administrador << u"Usuarios"_s << true;
    }
    void camadaDeDados()
    {
        QFETCH(Nivel, nivel);
        QFETCH(QString, tabela);
        QFETCH(bool, permitido);
        TConexao *c = Como(nivel);
        TDataSet::VerificaGravacao = nullptr;
        const bool setores = tabela == u"Setores"_s;
        const QString chave = setores ? u"CdSetor"_s : u"CdUsuario"_s;
        const QString texto = setores ? u"DsSetor"_s : u"DsUsuario"_s;
        const int k = ++m_proximaChave;

        // Post of an insert.
        TTabela tab;
        tab.Conexao = c;
        tab.TableName = tabela;
        tab.Open();
        tab.Insert();
        tab.FieldByName(chave).SetValue(k);
        tab.FieldByName(texto).SetValue(u"camada"_s);
        QCOMPARE(!Recusado([&] { tab.Post(); }), permitido);
        if (!permitido) {
            tab.Cancel();
            // Make the row as the superuser so that edit and delete have a target.
            Executa(u"INSERT INTO %1 (%2, %3) VALUES (:k, 'camada')"_s.arg(tabela, chave, texto), {{u"k"_s, k}}, Super());
            tab.Close();
            tab.Open();
        }
        QVERIFY(tab.Locate(chave, {k}));
        // Post of an edit, then Delete.
        tab.Edit();
        tab.FieldByName(texto).SetValue(u"alterado"_s);
        QCOMPARE(!Recusado([&] { tab.Post(); }), permitido);
        if (!permitido)
            tab.Cancel();
        QCOMPARE(!Recusado([&] { tab.Delete(); }), permitido);

        // ExecSQL and Executa.
        TQuery q;
        q.Conexao = c;
        q.SQL = u"UPDATE %1 SET %2 = %2 WHERE %3 = -1"_s.arg(tabela, texto, chave);
        QCOMPARE(!Recusado([&] { q.ExecSQL(); }), permitido);
        QCOMPARE(!Recusado([&] { Executa(u"DELETE FROM %1 WHERE %2 = -1"_s.arg(tabela, chave), {}, c); }), permitido);
        Executa(u"DELETE FROM %1 WHERE %2 = :k"_s.arg(tabela, chave), {{u"k"_s, k}}, Super());
    }

    void procedimentosDeAtualizacao()
    {
        // ExecProc: the client inactivation stamps Config through its owner's
        // rights for users, and is refused to read-only logins.
        for (const auto &[nivel, permitido] : {std::pair{Nivel::Usuario, true}, std::pair{Nivel::Consulta, false}}) {
            TStoredProc sp;
            sp.Conexao = Como(nivel);
            sp.ProcedureName = u"SPInativaAtivaClientes"_s;
            QCOMPARE(!Recusado([&] { sp.ExecProc(); }), permitido);
        }
    }

    void auditoriaNomeiaOLoginReal()
    {
        for (const Nivel nivel : {Nivel::Usuario, Nivel::Consulta, Nivel::Administrador}) {
            TStoredProc sp;
            const bool escreve = nivel != Nivel::Consulta;
            sp.Conexao = Como(nivel);
            sp.ProcedureName = u"SPInsereLogAuditoria"_s;
            sp.SetParam(u"@CdAuditoria"_s, 0);
            sp.SetParam(u"@DsTabela"_s, u"Clientes"_s);
            sp.SetParam(u"@DsChave"_s, u"1"_s);
            sp.SetParam(u"@DsUsuario"_s, u"sa"_s);  // a lie the server ignores
            sp.SetParam(u"@InOperacao"_s, u"A"_s);
            sp.SetParam(u"@DsAuditoria"_s, u"teste"_s);
            sp.SetParam(u"@DtAuditoria"_s, QDateTime(QDate(2001, 1, 1), QTime(0, 0)));  // the server's clock wins
            // Read-only logins change nothing, so they have nothing to audit.
            QCOMPARE(!Recusado([&] { sp.ExecProc(); }), escreve);
            if (!escreve)
                continue;
            const int chave = sp.Param(u"@CdAuditoria"_s).toInt();
            QVERIFY(chave > 0);
            QCOMPARE(ValorUnico(u"SELECT DsUsuario FROM LogAuditoria WHERE CdAuditoria = :k"_s, {{u"k"_s, chave}}, Super()).toString(),
                     m_logins.at(nivel));
            QVERIFY(ValorUnico(u"SELECT DtAuditoria > now() - interval '1 hour' FROM LogAuditoria WHERE CdAuditoria = :k"_s,
                               {{u"k"_s, chave}}, Super())
                        .toBool());
        }
        // Only administrators remove audit rows.
        QCOMPARE(Executa(u"DELETE FROM LogAuditoria WHERE DsTabela = 'Clientes' AND DsAuditoria = 'teste'"_s, {},
                         Como(Nivel::Administrador))
                     .numRowsAffected(),
                 2);
    }

    // A login tied to agent 7 against agent 8's rows, from plain SQL and the
    // server's functions; the same login's own rows; untied logins see all.
    void vinculoRepresentante_data()
    {
        QTest::addColumn<Nivel>("nivel");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("esperado");  // a count, rows touched, Recusa or NadaOuRecusa
        const struct {
            const char *nome;
            Nivel nivel;
            const char *sql;
            int esperado;
        } casos[] = {
            {"le clientes", Nivel::Vinculado, "SELECT COUNT(*) FROM Clientes WHERE CdCliente IN (701, 801)", 1},
            {"le pedidos", Nivel::Vinculado, "SELECT COUNT(*) FROM Pedidos WHERE CdPedido IN (7001, 8001)", 1},
            {"le itens", Nivel::Vinculado, "SELECT COUNT(*) FROM Itensped WHERE CdPedido IN (7001, 8001)", 1},
            {"le grade", Nivel::Vinculado, "SELECT COUNT(*) FROM GradePedido WHERE CdPedido IN (7001, 8001)", 1},
            {"le pedaux", Nivel::Vinculado, "SELECT COUNT(*) FROM Pedaux WHERE CdPedido IN (7001, 8001)", 1},
            {"le parcelas", Nivel::Vinculado, "SELECT COUNT(*) FROM Parcpedi WHERE CdPedido IN (7001, 8001)", 1},
            {"le entregas", Nivel::Vinculado, "SELECT COUNT(*) FROM EntregasItensped WHERE CdPedido IN (7001, 8001)", 1},
            {"le parcelas de entrega", Nivel::Vinculado, "SELECT COUNT(*) FROM ParcelasEntrega WHERE CdPedido IN (7001, 8001)", 1},
            {"le comissoes pagas", Nivel::Vinculado, "SELECT COUNT(*) FROM PedidosComissoes WHERE CdPedido IN (7001, 8001)", 1},
            {"lista de clientes pede o 8", Nivel::Vinculado, "SELECT COUNT(*) FROM fnConsultaClientes(0, 8, 0, 0, '')", 2},
            {"lista de pedidos pede o 8", Nivel::Vinculado,
             "SELECT COUNT(*) FROM SPConsultaPedidos(p_instatus := 1, p_cdrepresentante := 8) WHERE CdRepresentante = 8", 0},
            {"lista de pedidos pede o 8, ve o seu", Nivel::Vinculado,
             "SELECT SUM(CdPedido) FROM SPConsultaPedidos(p_instatus := 1, p_cdrepresentante := 8)", 7001},
            {"lista de pedidos de um vendedor sem vinculo", Nivel::Usuario,
             "SELECT SUM(CdPedido) FROM SPConsultaPedidos(p_instatus := 1, p_cdrepresentante := 8)", 8001},
            // A short period takes another form of the agent's condition.
            {"lista de pedidos de um mes pede o 8, ve o seu", Nivel::Vinculado,
             "SELECT SUM(CdPedido) FROM SPConsultaPedidos(p_dtinicial := '2026-01-01', p_dtfinal := '2026-01-31', "
             "p_instatus := 1, p_cdrepresentante := 8)", 7001},
            {"lista de pedidos de um mes de um vendedor sem vinculo", Nivel::Usuario,
             "SELECT SUM(CdPedido) FROM SPConsultaPedidos(p_dtinicial := '2026-01-01', p_dtfinal := '2026-01-31', "
             "p_instatus := 1, p_cdrepresentante := 8)", 8001},
            {"lista de pedidos de todos sem vinculo", Nivel::Usuario,
             "SELECT SUM(CdPedido) FROM SPConsultaPedidos(p_instatus := 1)", 15002},
            {"busca de texto", Nivel::Vinculado, "SELECT SUM(K) FROM unnest(fnChavesClientesTexto('Cliente do', 10)) K", 701},
            // The other agent's client counts neither as a key nor against the limit.
            {"busca de texto no limite", Nivel::Vinculado,
             "SELECT SUM(K) FROM unnest(fnChavesClientesTexto('Cliente do', 1)) K", 701},
            // The limit is the server's: a caller's would count what it may not read.
            {"busca de texto ignora o limite pedido", Nivel::Usuario,
             "SELECT cardinality(fnChavesClientesTexto('Cliente do', 1))", 2},
            {"procedimento da lista com texto", Nivel::Vinculado,
             "SELECT SUM(CdCliente) FROM SPConsulta_Clientes(0, 0, 0, 0, 'Cliente do')", 701},
            {"procedimento da lista com texto sem vinculo", Nivel::Usuario,
             "SELECT SUM(CdCliente) FROM SPConsulta_Clientes(0, 0, 0, 0, 'Cliente do')", 1502},
            {"busca de texto sem resultado", Nivel::Usuario,
             "SELECT cardinality(fnChavesClientesTexto('Cliente_do', 10))", 0},
            {"busca de documento do 8", Nivel::Vinculado,
             "SELECT cardinality(fnChavesClientesTexto('12.345', 10))", 0},
            {"busca de documento sem vinculo", Nivel::Usuario,
             "SELECT SUM(K) FROM unnest(fnChavesClientesTexto('12.345', 10)) K", 801},
            {"chave do 8 na lista", Nivel::Vinculado,
             "SELECT COUNT(*) FROM fnConsultaClientes(0, 0, 0, 0, 'Oito', ARRAY[801])", 0},
            // The list read by key (a rare text under row security) keeps the tie.
            {"lista por chaves pede o 8", Nivel::Vinculado,
             "SELECT SUM(CdCliente) FROM fnConsultaClientesChaves(0, 8, 0, 0, 'Cliente do', ARRAY[701, 801])", 701},
            {"lista por chaves sem vinculo", Nivel::Usuario,
             "SELECT SUM(CdCliente) FROM fnConsultaClientesChaves(0, 0, 0, 0, 'Cliente do', ARRAY[701, 801])", 1502},
            {"lista por chaves de um vendedor sem vinculo", Nivel::Usuario,
             "SELECT SUM(CdCliente) FROM fnConsultaClientesChaves(0, 8, 0, 0, 'Cliente do', ARRAY[701, 801])", 801},
            {"lista por chaves confere o texto", Nivel::Usuario,
             "SELECT COUNT(*) FROM fnConsultaClientesChaves(0, 0, 0, 0, 'Oito', ARRAY[701])", 0},
            {"busca de texto sem vinculo", Nivel::Usuario, "SELECT SUM(K) FROM unnest(fnChavesClientesTexto('Cliente do', 10)) K", 1502},
            {"contagem da lista", Nivel::Vinculado, "SELECT fnContaClientes(0, 8, 0, 0, 'Cliente do')", 1},
            {"contagem da lista sem vinculo", Nivel::Usuario, "SELECT fnContaClientes(0, 0, 0, 0, 'Cliente do')", 2},
            {"firmas com pedidos", Nivel::Vinculado, "SELECT SUM(F) FROM fnFornecedoresPedidos() F WHERE F IN (71, 81)", 71},
            {"firmas com pedidos sem vinculo", Nivel::Usuario,
             "SELECT SUM(F) FROM fnFornecedoresPedidos() F WHERE F IN (71, 81)", 152},
            {"clientes com pedidos", Nivel::Vinculado, "SELECT COUNT(*) FROM fnClientesPedidos(0, 8) WHERE CdCliente = 801", 0},
            {"itens do pedido do 8", Nivel::Vinculado, "SELECT COUNT(*) FROM SPConsultaItensPed(8001)", 0},
            {"toma o cliente do 8", Nivel::Vinculado, "UPDATE Clientes SET CdRepresentante = 7 WHERE CdCliente = 801", 0},
            {"passa o seu cliente ao 8", Nivel::Vinculado, "UPDATE Clientes SET CdRepresentante = 8 WHERE CdCliente = 701", Recusa},
            {"cria cliente do 8", Nivel::Vinculado, "INSERT INTO Clientes (CdCliente, CdRepresentante) VALUES (:k, 8)", Recusa},
            {"cria pedido do 8", Nivel::Vinculado,
             "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante) VALUES (:k, 701, 8)", Recusa},
            {"item no pedido do 8", Nivel::Vinculado, "INSERT INTO Itensped (CdPedido, CdItem) VALUES (8001, 2)", Recusa},
            {"altera pedido do 8", Nivel::Vinculado, "UPDATE Pedidos SET VlDesconto = 1 WHERE CdPedido = 8001", 0},
            {"apaga parcela paga do 8", Nivel::Vinculado, "DELETE FROM Parcpedi WHERE CdPedido = 8001", 0},
            {"apaga parcela de entrega do 8", Nivel::Vinculado, "DELETE FROM ParcelasEntrega WHERE CdPedido = 8001", 0},
            {"altera entrega do 8", Nivel::Vinculado, "UPDATE EntregasItensped SET QtEntrega = 9 WHERE CdPedido = 8001", 0},
            {"apaga comissao paga do 8", Nivel::Vinculado, "DELETE FROM PedidosComissoes WHERE CdPedido = 8001", 0},
            {"funcao apaga parcelas do 8", Nivel::Vinculado, "SELECT SPExcluirParcelasPedido(8001)", NadaOuRecusa},
            {"funcao apaga pedido do 8", Nivel::Vinculado, "SELECT SPExcluirPedido(8001)", Recusa},
            {"funcao apaga item do 8", Nivel::Vinculado, "SELECT SPExcluirItemPedido(8001, 1)", NadaOuRecusa},
            {"copia pedido do 8", Nivel::Vinculado, "SELECT SPCopiaPedido(8001)", Recusa},
            {"inativacao em massa", Nivel::Vinculado, "SELECT SPInativaAtivaClientes()", Recusa},
            {"comissoes em massa", Nivel::Vinculado,
             "SELECT SPAtualizaComissaoPedidos(0, 0, now()::timestamp, now()::timestamp)", Recusa},
            {"altera o seu cliente", Nivel::Vinculado, "UPDATE Clientes SET DsCliente = 'novo' WHERE CdCliente = 701", 1},
            {"cria cliente seu", Nivel::Vinculado, "INSERT INTO Clientes (CdCliente, CdRepresentante) VALUES (:k, 7)", 1},
            {"altera o seu pedido", Nivel::Vinculado, "UPDATE Pedidos SET VlDesconto = 1 WHERE CdPedido = 7001", 1},
            {"item no seu pedido", Nivel::Vinculado, "INSERT INTO Itensped (CdPedido, CdItem) VALUES (7001, 2)", 1},
            {"apaga a sua parcela", Nivel::Vinculado, "DELETE FROM Parcpedi WHERE CdPedido = 7001", 1},
            {"itens do seu pedido", Nivel::Vinculado, "SELECT COUNT(*) FROM SPConsultaItensPed(7001)", 1},
            // Keys are drawn over every row, also those the tie hides.
            {"chave sobre todos os clientes", Nivel::Vinculado, "SELECT fnProximoCodigo('Clientes', 'CdCliente')", 802},
            {"chave sobre todos os pedidos", Nivel::Vinculado, "SELECT fnProximoCodigo('Pedidos', 'CdPedido')", 8003},
            {"le titulos", Nivel::Vinculado, "SELECT COUNT(*) FROM Titulos WHERE CdTitulo IN (7101, 8101)", 1},
            {"le titulos pelo pedido e pelo agente", Nivel::Vinculado,
             "SELECT SUM(CdTitulo) FROM Titulos WHERE CdTitulo IN (7102, 7103, 8102)", 7102 + 7103},
            {"usuario sem vinculo, titulos pelo pedido e pelo agente", Nivel::Usuario,
             "SELECT SUM(CdTitulo) FROM Titulos WHERE CdTitulo IN (7102, 7103, 8102)", 7102 + 7103 + 8102},
            {"le baixas", Nivel::Vinculado, "SELECT COUNT(*) FROM Baixas WHERE CdTitulo IN (7101, 8101)", 1},
            {"baixa no titulo do 8", Nivel::Vinculado,
             "INSERT INTO Baixas (CdTitulo, CdBaixa, VlBaixado) VALUES (8101, 2, 1)", Recusa},
            {"altera titulo do 8", Nivel::Vinculado, "UPDATE Titulos SET VlTitulo = 9 WHERE CdTitulo = 8101", 0},
            {"apaga baixa do 8", Nivel::Vinculado, "DELETE FROM Baixas WHERE CdTitulo = 8101", 0},
            {"funcao apaga titulo do 8", Nivel::Vinculado, "SELECT SPExcluirTitulo(8101)", Recusa},
            {"baixa no seu titulo", Nivel::Vinculado,
             "INSERT INTO Baixas (CdTitulo, CdBaixa, VlBaixado) VALUES (7101, 2, 1)", 1},
            {"cria titulo do cliente do 8 em seu nome", Nivel::Vinculado,
             "INSERT INTO Titulos (CdTitulo, CdCliente, CdRepresentante, InNatureza) VALUES (:k, 801, 7, 'C')", Recusa},
            {"passa o seu titulo ao cliente do 8", Nivel::Vinculado,
             "UPDATE Titulos SET CdCliente = 801, CdRepresentante = 7 WHERE CdTitulo = 7101", Recusa},
            {"titulo so em seu nome", Nivel::Vinculado,
             "INSERT INTO Titulos (CdTitulo, CdRepresentante, InNatureza) VALUES (:k, 7, 'D')", Recusa},
            {"cria titulo do seu cliente", Nivel::Vinculado,
             "INSERT INTO Titulos (CdTitulo, CdCliente, InNatureza) VALUES (:k, 701, 'C')", 1},
            {"le movimentos", Nivel::Vinculado, "SELECT COUNT(*) FROM MovtoFinanceiro WHERE CdMovtoFinanceiro IN (710, 810)", 1},
            {"altera movimento", Nivel::Vinculado, "UPDATE MovtoFinanceiro SET NrDocumento = 'x' WHERE CdMovtoFinanceiro = 710", 0},
            {"cria movimento", Nivel::Vinculado, "INSERT INTO MovtoFinanceiro (CdMovtoFinanceiro) VALUES (:k)", Recusa},
            {"funcao apaga movimento do 8", Nivel::Vinculado, "SELECT SPExcluirMovtoFinanceiro(810)", Recusa},
            {"funcao apaga o seu movimento", Nivel::Vinculado, "SELECT SPExcluirMovtoFinanceiro(710)", Recusa},
            {"usuario sem vinculo, movimentos", Nivel::Usuario,
             "SELECT COUNT(*) FROM MovtoFinanceiro WHERE CdMovtoFinanceiro IN (710, 810)", 2},
            {"aniversariantes", Nivel::Vinculado,
             "SELECT COUNT(*) FROM SPAniversariantes('2026-05-01', '2026-05-31') WHERE CdPessoa IN (701, 801)", 1},
            {"aniversariantes sem vinculo", Nivel::Usuario,
             "SELECT COUNT(*) FROM SPAniversariantes('2026-05-01', '2026-05-31') WHERE CdPessoa IN (701, 801)", 2},
            {"le auditoria", Nivel::Vinculado, "SELECT COUNT(*) FROM LogAuditoria WHERE CdAuditoria IN (701, 801, 802)", 1},
            {"usuario sem vinculo, auditoria", Nivel::Usuario,
             "SELECT COUNT(*) FROM LogAuditoria WHERE CdAuditoria IN (701, 801, 802)", 3},
            {"funcao apaga cliente do 8", Nivel::Vinculado, "SELECT SPExcluirCliente(801)", Recusa},
            {"funcao apaga o seu cliente com pedido do 8", Nivel::Vinculado, "SELECT SPExcluirCliente(702)", Recusa},
            {"usuario sem vinculo, titulos", Nivel::Usuario, "SELECT COUNT(*) FROM Titulos WHERE CdTitulo IN (7101, 8101)", 2},
            {"usuario sem vinculo", Nivel::Usuario, "SELECT COUNT(*) FROM Clientes WHERE CdCliente IN (701, 801)", 2},
            {"usuario sem vinculo, parcelas", Nivel::Usuario, "SELECT COUNT(*) FROM Parcpedi WHERE CdPedido IN (7001, 8001)", 2},
            {"administrador", Nivel::Administrador, "SELECT COUNT(*) FROM Itensped WHERE CdPedido IN (7001, 8001)", 2},
            {"consulta", Nivel::Consulta, "SELECT COUNT(*) FROM Pedidos WHERE CdPedido IN (7001, 8001)", 2},
        };
        for (const auto &c : casos)
            QTest::newRow(c.nome) << c.nivel << QString::fromUtf8(c.sql) << c.esperado;
        // The rows around a client, an order and an agent: the tied login reads
        // its own agent's and touches none of agent 8's; the untied login
        // reads both.
        const struct {
            const char *tabela, *todos, *coluna, *doOito, *criaDoOito;
        } aoRedor[] = {
            {"Pessoas", "CdPessoa IN (701, 702, 801, 802)", "DsPessoa", "CdPessoa IN (801, 802)",
             "INSERT INTO Pessoas (CdPessoa, DsPessoa, CdCliente) VALUES (:k, 'x', 801)"},
            {"Pdetails", "CdPessoa IN (701, 801)", "DsInformacao", "CdPessoa = 801",
             "INSERT INTO Pdetails (CdPessoa, NrItem) VALUES (801, 2)"},
            {"HistoricoClientes", "CdHistorico IN (701, 801)", "DsHistorico", "CdCliente = 801",
             "INSERT INTO HistoricoClientes (CdCliente, CdHistorico) VALUES (801, :k)"},
            {"ClientesForneced", "CdCliente IN (701, 801)", "CdCliente", "CdCliente = 801",
             "INSERT INTO ClientesForneced (CdFornecedor, CdCliente) VALUES (71, 801)"},
            {"Obras", "CdObra IN (701, 801)", "DsObra", "CdObra = 801",
             "INSERT INTO Obras (CdObra, CdCliente) VALUES (:k, 801)"},
            {"Metas", "CdMeta = 1", "QtProduto", "CdRepresentante = 8",
             "INSERT INTO Metas (CdMeta, CdItem, CdRepresentante) VALUES (1, :k, 8)"},
            {"ConfigComissao", "CdConfigComissao IN (701, 801)", "CdCliente", "CdCliente = 801",
             "INSERT INTO ConfigComissao (CdConfigComissao, CdCliente) VALUES (:k, 801)"},
            {"ContaCorrenteFornecedores", "CdContaCorrente IN (701, 801)", "CdFornecedor", "CdPedido = 8001",
             "INSERT INTO ContaCorrenteFornecedores (CdContaCorrente, CdFornecedor, CdPedido) VALUES (:k, 81, 8001)"},
        };
        for (const auto &t : aoRedor) {
            const QString tabela = QString::fromUtf8(t.tabela), todos = QString::fromUtf8(t.todos);
            const QString coluna = QString::fromUtf8(t.coluna), doOito = QString::fromUtf8(t.doOito);
            const QString contagem = u"SELECT COUNT(*) FROM %1 WHERE %2"_s.arg(tabela, todos);
            const int total = ValorUnico(contagem, {}, Super()).toInt();
            QVERIFY2(total >= 2, t.tabela);
            const int doSete = total - ValorUnico(u"SELECT COUNT(*) FROM %1 WHERE %2"_s.arg(tabela, doOito), {}, Super()).toInt();
            QTest::addRow("le %s", t.tabela) << Nivel::Vinculado << contagem << doSete;
            QTest::addRow("altera %s do 8", t.tabela)
                << Nivel::Vinculado << u"UPDATE %1 SET %2 = %2 WHERE %3"_s.arg(tabela, coluna, doOito) << 0;
            QTest::addRow("apaga %s do 8", t.tabela) << Nivel::Vinculado << u"DELETE FROM %1 WHERE %2"_s.arg(tabela, doOito) << 0;
            QTest::addRow("cria %s do 8", t.tabela) << Nivel::Vinculado << QString::fromUtf8(t.criaDoOito) << Recusa;
            QTest::addRow("usuario sem vinculo, %s", t.tabela) << Nivel::Usuario << contagem << total;
            QTest::addRow("administrador, %s", t.tabela) << Nivel::Administrador << contagem << total;
        }
    }
    void vinculoRepresentante()
    {
        QFETCH(Nivel, nivel);
        QFETCH(QString, sql);
        QFETCH(int, esperado);
        TConexao *c = Como(nivel);
        const TParametros p = ChaveNova(sql);
        int obtido = Recusa;
        Executa(u"BEGIN"_s, {}, c);
        // A count, or a function's own answer (rows it removed), or rows touched.
        Recusado([&] {
            obtido = sql.startsWith(u"SELECT"_s) ? ValorUnico(sql, p, c).toInt() : Executa(sql, p, c).numRowsAffected();
        });
        // What an attempt on the other agent's rows did is kept, so that the
        // check below sees it; the login's own changes are undone.
        Executa(esperado == 0 || esperado == NadaOuRecusa ? u"COMMIT"_s : u"ROLLBACK"_s, {}, c);
        if (esperado == NadaOuRecusa)
            QVERIFY2(obtido == 0 || obtido == Recusa, qPrintable(QString::number(obtido)));
        else
            QCOMPARE(obtido, esperado);
        // Agent 8's rows are all still there.
        QCOMPARE(ValorUnico(u"SELECT (SELECT COUNT(*) FROM Parcpedi WHERE CdPedido = 8001) + "
                            "(SELECT COUNT(*) FROM Itensped WHERE CdPedido = 8001) + "
                            "(SELECT COUNT(*) FROM Clientes WHERE CdCliente = 801 AND CdRepresentante = 8) + "
                            "(SELECT COUNT(*) FROM Baixas WHERE CdTitulo = 8101 AND VlBaixado = 5) + "
                            "(SELECT COUNT(*) FROM Titulos WHERE CdTitulo = 8101 AND VlTitulo = 10 AND VlSaldo = 5) + "
                            "(SELECT COUNT(*) FROM Baixas WHERE CdMovtoFinanceiro = 810) + "
                            "(SELECT COUNT(*) FROM MovtoFinanceiro WHERE CdMovtoFinanceiro = 810) + "
                            "(SELECT COUNT(*) FROM HistoricoClientes WHERE CdCliente IN (801, 702)) + "
                            "(SELECT COUNT(*) FROM Pessoas WHERE CdPessoa IN (801, 802)) + "
                            "(SELECT COUNT(*) FROM Pdetails WHERE CdPessoa = 801) + "
                            "(SELECT COUNT(*) FROM ClientesForneced WHERE CdCliente = 801) + "
                            "(SELECT COUNT(*) FROM Obras WHERE CdObra = 801) + "
                            "(SELECT COUNT(*) FROM Metas WHERE CdRepresentante = 8) + "
                            "(SELECT COUNT(*) FROM ConfigComissao WHERE CdCliente = 801) + "
                            "(SELECT COUNT(*) FROM ContaCorrenteFornecedores WHERE CdPedido = 8001)"_s,
                            {}, Super())
                     .toInt(),
                 17);
    }

    // Every table that names a client, an order, a title or an agent meets
    // the tie through the one list, or is on the list of those left out.
    void catalogoDoVinculo()
    {
        const auto lista = [&](const QString &sql) {
            QSqlQuery q = Executa(sql, {}, Super());
            QStringList r;
            while (q.next())
                r << q.value(0).toString();
            return r;
        };
        const QStringList fora = lista(
            u"SELECT C.relname || '.' || A.attname FROM pg_attribute A JOIN pg_class C ON C.oid = A.attrelid "
            "WHERE C.relnamespace = 'public'::regnamespace AND C.relkind IN ('r', 'p') AND A.attnum > 0 "
            "AND NOT A.attisdropped AND A.attname IN ('cdcliente', 'cdclienteentrega', 'cdclientecobranca', "
            "'cdpedido', 'cdtitulo', 'cdrepresentante') "
            "AND NOT EXISTS (SELECT 1 FROM fnVinculoIsentas() I WHERE I.Tabela = C.relname) "
            "AND NOT EXISTS (SELECT 1 FROM fnVinculoTabelas() L WHERE L.Tabela = C.relname AND L.Coluna = A.attname) "
            "AND NOT (C.relname IN ('clientes', 'pedidos', 'titulos') "
            "AND EXISTS (SELECT 1 FROM pg_policy P WHERE P.polrelid = C.oid AND P.polname IN ('pvinculo', 'pleitura'))) "
            "ORDER BY 1"_s);
        QVERIFY2(fora.isEmpty(), qPrintable(u"fora do vínculo: "_s + fora.join(u", "_s)));
        const QStringList semRegra = lista(
            u"SELECT DISTINCT L.Tabela FROM fnVinculoTabelas() L WHERE to_regclass(L.Tabela) IS NOT NULL "
            "AND NOT EXISTS (SELECT 1 FROM pg_policy P WHERE P.polrelid = to_regclass(L.Tabela) "
            "AND P.polname = 'pvinculo' AND obj_description(P.oid, 'pg_policy') = fnRegraVinculo(L.Tabela)) "
            "OR NOT EXISTS (SELECT 1 FROM pg_class C WHERE C.oid = to_regclass(L.Tabela) AND C.relrowsecurity)"_s);
        QVERIFY2(semRegra.isEmpty(), qPrintable(u"sem a regra: "_s + semRegra.join(u", "_s)));
        // A narrower rule for writing never reaches a read: on a table of the
        // tie with a reading policy, no other policy for everybody applies to SELECT
        // (read policies are OR'ed, and the index of the agent's column
        // would no longer serve the tied login's list).
        const QStringList escritaNaLeitura = lista(
            u"SELECT C.relname || '.' || P.polname FROM pg_policy P JOIN pg_class C ON C.oid = P.polrelid "
            "WHERE C.relnamespace = 'public'::regnamespace AND P.polcmd IN ('*', 'r') AND P.polroles = '{0}' "
            "AND P.polname <> 'pleitura' AND EXISTS (SELECT 1 FROM pg_policy L WHERE L.polrelid = P.polrelid "
            "AND L.polname = 'pleitura') AND EXISTS (SELECT 1 FROM pg_policy V WHERE V.polrelid = P.polrelid "
            "AND V.polname = 'plivres') ORDER BY 1"_s);
        QVERIFY2(escritaNaLeitura.isEmpty(), qPrintable(escritaNaLeitura.join(u", "_s)));
        QCOMPARE(lista(u"SELECT polname::text FROM pg_policy WHERE polrelid = 'titulos'::regclass ORDER BY 1"_s),
                 QStringList({u"palteracao"_s, u"pexclusao"_s, u"pinclusao"_s, u"pleitura"_s, u"plivres"_s}));
        // A function that runs with its owner's rights finds every name on
        // its own path, never on the caller's.
        const QStringList soltas = lista(
            u"SELECT P.oid::regprocedure::text FROM pg_proc P WHERE P.pronamespace = 'public'::regnamespace "
            "AND P.prosecdef AND NOT EXISTS (SELECT 1 FROM unnest(P.proconfig) C WHERE C LIKE 'search\\_path=%') "
            "ORDER BY 1"_s);
        QVERIFY2(soltas.isEmpty(), qPrintable(soltas.join(u", "_s)));
    }

    // The untied logins' group follows the profiles in the same transaction:
    // tying a login makes it meet the rule at once, untying frees it again; a
    // login outside the group and tied to nobody still sees every row.
    void grupoDosLivresSegueOPerfil()
    {
        auto livre = [&](const QString &login) {
            return ValorUnico(u"SELECT pg_has_role(:l, fnGrupoLivres(), 'MEMBER')"_s, {{u"l"_s, login}}, Super()).toBool();
        };
        const QString usuario = m_logins.at(Nivel::Usuario);
        QVERIFY(livre(usuario));
        QVERIFY(!livre(m_logins.at(Nivel::Vinculado)));
        const auto visiveis = [&] {
            return ValorUnico(u"SELECT COUNT(*) FROM Clientes WHERE CdCliente IN (701, 801)"_s, {}, Como(usuario)).toInt();
        };
        Executa(u"UPDATE Usuarios SET CdRepresentante = 8 WHERE CdUsuario = 50"_s, {}, Como(Nivel::Administrador));
        QVERIFY(!livre(usuario));
        QCOMPARE(visiveis(), 1);
        Executa(u"UPDATE Usuarios SET CdRepresentante = NULL WHERE CdUsuario = 50"_s, {}, Como(Nivel::Administrador));
        QVERIFY(livre(usuario));
        QCOMPARE(visiveis(), 2);
        Executa(u"REVOKE %1 FROM %2"_s.arg(GrupoLivres(m_banco->NomeBanco()), usuario), {}, Super());
        QCOMPARE(visiveis(), 2);
        Executa(u"SELECT fnSincronizaVinculados()"_s, {}, Como(Nivel::Administrador));
        QVERIFY(livre(usuario));
    }

    // A title read through its order or client follows them to another
    // agent and back, and a title's own agent keeps it in sight when its
    // client moves.
    void vinculoTitulosSegueClienteEPedido()
    {
        const QString sql = u"SELECT COALESCE(SUM(CdTitulo), 0) FROM Titulos WHERE CdTitulo IN (7101, 7102, 7103, 8102)"_s;
        const auto vistos = [&] { return ValorUnico(sql, {}, Como(Nivel::Vinculado)).toInt(); };
        const int antes = vistos();
        Executa(u"UPDATE Pedidos SET CdRepresentante = 8 WHERE CdPedido = 7001"_s, {}, Super());
        const int pedidoMovido = vistos();
        Executa(u"UPDATE Pedidos SET CdRepresentante = 7 WHERE CdPedido = 7001"_s, {}, Super());
        Executa(u"UPDATE Clientes SET CdRepresentante = 8 WHERE CdCliente = 701"_s, {}, Super());
        const int clienteMovido = vistos();
        Executa(u"UPDATE Clientes SET CdRepresentante = 7 WHERE CdCliente = 701"_s, {}, Super());
        Executa(u"UPDATE Pedidos SET CdRepresentante = 7 WHERE CdPedido = 8001"_s, {}, Super());
        const int pedidoDoOitoTomado = vistos();
        Executa(u"UPDATE Pedidos SET CdRepresentante = 8 WHERE CdPedido = 8001"_s, {}, Super());
        QCOMPARE(antes, 7101 + 7102 + 7103);
        QCOMPARE(pedidoMovido, 7101 + 7103);
        // 7101 hangs on client 701 alone.
        QCOMPARE(clienteMovido, 7102 + 7103);
        QCOMPARE(pedidoDoOitoTomado, 7101 + 7102 + 7103 + 8102);
        QCOMPARE(vistos(), antes);
    }

    // A role whose name has capitals is matched to its profile as the tie
    // matches it, so it neither joins the untied group nor sees agent 8.
    void vinculoComMaiusculas()
    {
        const QString papel = u"KMaiusc"_s + m_sufixo;
        Executa(u"DROP ROLE IF EXISTS \"%1\""_s.arg(papel), {}, Super());
        Executa(u"CREATE ROLE \"%1\" LOGIN PASSWORD '%2' IN ROLE korvane_usuarios"_s.arg(papel, VerificadorScram(Senha)), {},
                Super());
        Executa(u"INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha, CdRepresentante) VALUES (54, :u, 0, 7)"_s,
                {{u"u"_s, papel.toLower()}}, Super());
        Executa(u"SELECT fnSincronizaVinculados()"_s, {}, Super());
        const bool livre =
            ValorUnico(u"SELECT pg_has_role(:l, fnGrupoLivres(), 'MEMBER')"_s, {{u"l"_s, papel}}, Super()).toBool();
        Executa(u"SET SESSION AUTHORIZATION \"%1\""_s.arg(papel), {}, Super());
        const int visiveis = ValorUnico(u"SELECT COUNT(*) FROM Clientes WHERE CdCliente IN (701, 801)"_s, {}, Super()).toInt();
        Executa(u"RESET SESSION AUTHORIZATION"_s, {}, Super());
        Executa(u"DELETE FROM Usuarios WHERE CdUsuario = 54"_s, {}, Super());
        Executa(u"DROP ROLE \"%1\""_s.arg(papel), {}, Super());
        QVERIFY(!livre);
        QCOMPARE(visiveis, 1);
    }

    // A login may put a schema of its own first in its search_path, with a
    // function or operator named as the server's own: the session checks
    // still answer as without it, for the tied login and the administrator.
    void sessaoIgnoraCaminhoDoLogin_data()
    {
        QTest::addColumn<Nivel>("nivel");
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<int>("representante");
        QTest::addColumn<QVariant>("agenteNoPerfil");  // null: the profile as made
        QTest::newRow("vinculado") << Nivel::Vinculado << false << 7 << QVariant();
        QTest::newRow("administrador") << Nivel::Administrador << true << 0 << QVariant();
        // An administrator is tied to no agent, whatever its profile says.
        QTest::newRow("administrador com agente no perfil") << Nivel::Administrador << true << 0 << QVariant(7);
    }
    void sessaoIgnoraCaminhoDoLogin()
    {
        QFETCH(Nivel, nivel);
        QFETCH(bool, administrador);
        QFETCH(int, representante);
        QFETCH(QVariant, agenteNoPerfil);
        const QString esquema = u"ksombra"_s + m_sufixo;
        const QString vinculado = m_logins.at(Nivel::Vinculado);
        Executa(u"DROP SCHEMA IF EXISTS %1 CASCADE"_s.arg(esquema), {}, Super());
        Executa(u"CREATE SCHEMA %1 AUTHORIZATION %2"_s.arg(esquema, vinculado), {}, Super());
        Executa(u"GRANT USAGE ON SCHEMA %1 TO %2"_s.arg(esquema, m_logins.at(Nivel::Administrador)), {}, Super());
        // Each would turn the tied login into an administrator, or the
        // administrator into none, if read in place of the server's own.
        TConexao *dono = Como(Nivel::Vinculado);
        for (const char *sql : {
                 "CREATE FUNCTION %1.pg_has_role(name, text, text) RETURNS boolean LANGUAGE sql AS 'SELECT true'",
                 "CREATE FUNCTION %1.lower(text) RETURNS text LANGUAGE sql AS 'SELECT ''outro'''",
                 "CREATE FUNCTION %1.current_database() RETURNS name LANGUAGE sql AS 'SELECT ''outro''::name'",
                 "CREATE FUNCTION %1.junta(text, text) RETURNS text LANGUAGE sql AS 'SELECT ''korvane_usuarios'''",
                 "CREATE OPERATOR %1.|| (LEFTARG = text, RIGHTARG = text, FUNCTION = %1.junta)",
                 "CREATE FUNCTION %1.igual(name, text) RETURNS boolean LANGUAGE sql "
                 "AS 'SELECT $1 OPERATOR(pg_catalog.=) ''korvane_usuarios''::pg_catalog.name'",
                 "CREATE OPERATOR %1.= (LEFTARG = name, RIGHTARG = text, FUNCTION = %1.igual)",
                 "CREATE FUNCTION %1.igual(name, name) RETURNS boolean LANGUAGE sql "
                 "AS 'SELECT $1 OPERATOR(pg_catalog.=) ''korvane_usuarios''::pg_catalog.name'",
                 "CREATE OPERATOR %1.= (LEFTARG = name, RIGHTARG = name, FUNCTION = %1.igual)",
             })
            Executa(QString::fromUtf8(sql).arg(esquema), {}, dono);
        if (!agenteNoPerfil.isNull())
            Executa(u"UPDATE Usuarios SET CdRepresentante = :r WHERE DsUsuario = :l"_s,
                    {{u"r"_s, agenteNoPerfil}, {u"l"_s, m_logins.at(nivel)}}, Super());
        TConexao *c = Como(nivel);
        Executa(u"SET search_path = %1, pg_catalog, public"_s.arg(esquema), {}, c);
        // The shadows are in force for what the login writes itself.
        const bool sombraAtiva = ValorUnico(u"SELECT pg_has_role(session_user, 'ninguem', 'MEMBER')"_s, {}, c).toBool();
        const bool admin = ValorUnico(u"SELECT fnAdministradorInstalacao()"_s, {}, c).toBool();
        const QString grupo = ValorUnico(u"SELECT fnGrupoAdministradores()"_s, {}, c).toString();
        const int agente = ValorUnico(u"SELECT COALESCE(fnRepresentanteSessao(), 0)"_s, {}, c).toInt();
        const int clientes = ValorUnico(u"SELECT COUNT(*) FROM Clientes WHERE CdCliente IN (701, 801)"_s, {}, c).toInt();
        // Another login's remembered sort order: administrators only.
        const bool gravouDeOutro = !Recusado([&] {
            Executa(u"BEGIN"_s, {}, c);
            try {
                Executa(u"INSERT INTO UsuariosTelas (CdUsuario, CdTela, DsIndiceAtual) VALUES (999, :k, 'x')"_s,
                        {{u"k"_s, ++m_proximaChave}}, c);
            } catch (...) {
                Executa(u"ROLLBACK"_s, {}, c);
                throw;
            }
            Executa(u"ROLLBACK"_s, {}, c);
        });
        Executa(u"RESET search_path"_s, {}, c);
        Executa(u"DROP SCHEMA %1 CASCADE"_s.arg(esquema), {}, Super());
        if (!agenteNoPerfil.isNull())
            Executa(u"UPDATE Usuarios SET CdRepresentante = NULL WHERE DsUsuario = :l"_s, {{u"l"_s, m_logins.at(nivel)}},
                    Super());
        QVERIFY(sombraAtiva);
        QCOMPARE(admin, administrador);
        QCOMPARE(grupo, Administradores());
        QCOMPARE(agente, representante);
        QCOMPARE(clientes, administrador ? 2 : 1);
        QCOMPARE(gravouDeOutro, administrador);
    }

    // The same tie through the data layer's datasets and procedure calls.
    void vinculoNaCamadaDeDados()
    {
        TConexao *c = Como(Nivel::Vinculado);
        TDataSet::VerificaGravacao = nullptr;
        // A table of agent 7's and agent 8's rows: only the first is seen.
        const auto abre = [&](TTabela &t, const QString &tabela, const QString &chave, int sete, int oito) {
            t.Conexao = c;
            t.TableName = tabela;
            t.Filter = u"%1 IN (%2, %3)"_s.arg(chave).arg(sete).arg(oito);
            t.Open();
            QCOMPARE(t.RecordCount(), 1);
            QVERIFY(!t.Locate(chave, {oito}));
        };
        TTabela tab;
        abre(tab, u"Clientes"_s, u"CdCliente"_s, 701, 801);
        QVERIFY(tab.Locate(u"CdCliente"_s, {701}));
        tab.Edit();
        tab.FieldByName(u"CdRepresentante"_s).SetValue(8);
        QVERIFY(Recusado([&] { tab.Post(); }));
        tab.Cancel();

        TStoredProc sp;
        sp.Conexao = c;
        sp.ProcedureName = u"SPExcluirPedido"_s;
        sp.SetParam(u"@CdPedido"_s, 8001);
        Recusado([&] { sp.ExecProc(); });
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM Pedidos WHERE CdPedido = 8001"_s, {}, Super()).toInt(), 1);

        TQuery q;
        q.Conexao = c;
        q.SQL = u"SELECT CdPedido FROM Parcpedi ORDER BY CdPedido"_s;
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.FieldByName(u"CdPedido"_s).AsInteger(), 7001);

        // The rows around a client: agent 8's contact is neither listed nor
        // found, nor written through a dataset; deleting its own client that
        // agent 8's order names is refused through the procedure call.
        TTabela pessoas;
        abre(pessoas, u"Pessoas"_s, u"CdPessoa"_s, 701, 801);
        pessoas.Insert();
        pessoas.FieldByName(u"CdPessoa"_s).SetValue(899);
        pessoas.FieldByName(u"DsPessoa"_s).SetValue(u"intruso"_s);
        pessoas.FieldByName(u"CdCliente"_s).SetValue(801);
        QVERIFY(Recusado([&] { pessoas.Post(); }));
        pessoas.Cancel();
        TStoredProc exclui;
        exclui.Conexao = c;
        exclui.ProcedureName = u"SPExcluirCliente"_s;
        exclui.SetParam(u"@CdCliente"_s, 702);
        QVERIFY(Recusado([&] { exclui.ExecProc(); }));
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM HistoricoClientes WHERE CdCliente = 702"_s, {}, Super()).toInt(), 1);
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM Pessoas WHERE CdPessoa = 899"_s, {}, Super()).toInt(), 0);
    }

    // Each data module of a table around a client or an order, as its window
    // uses it: the browse's statement and the edit dataset. A tied login
    // lists and opens only agent 7's row, changes it, adds a row for its own
    // client or order and none for agent 8's; untied and administrator
    // logins list and open both.
    void vinculoNosModulos_data()
    {
        QTest::addColumn<QString>("modulo");
        QTest::addColumn<Nivel>("nivel");
        for (const char *m : {"Pessoas", "HistoricoClientes", "Obras", "ContaCorrenteFornecedores"})
            for (const auto &[nivel, nome] : {std::pair{Nivel::Vinculado, "vinculado"}, std::pair{Nivel::Usuario, "sem vinculo"},
                                               std::pair{Nivel::Administrador, "administrador"}})
                QTest::addRow("%s, %s", m, nome) << QString::fromLatin1(m) << nivel;
    }
    void vinculoNosModulos()
    {
        QFETCH(QString, modulo);
        QFETCH(Nivel, nivel);
        struct TModulo {
            std::function<std::unique_ptr<TDMCadastro>()> cria;
            QString texto;  // a text column the window writes
            std::function<void(TDataSet &, bool)> preenche;  // a new row of agent 7's or agent 8's
        };
        const auto campo = [](TDataSet &t, const char *nome, const QVariant &v) { t.FieldByName(QString::fromLatin1(nome)).SetValue(v); };
        const std::map<QString, TModulo> modulos = {
            {u"Pessoas"_s,
             {[] { return std::make_unique<TDMPessoasContato>(nullptr); }, u"DsPessoa"_s,
              [&](TDataSet &t, bool oito) { campo(t, "CdCliente", oito ? 801 : 701); }}},
            {u"HistoricoClientes"_s,
             {[] { return std::make_unique<TDMHistoricoClientes>(nullptr); }, u"DsHistorico"_s,
              [&](TDataSet &t, bool oito) {
                  campo(t, "CdCliente", oito ? 801 : 701);
                  campo(t, "DtHistorico", QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
              }}},
            {u"Obras"_s,
             {[] { return std::make_unique<TDMObras>(nullptr); }, u"DsObra"_s,
              [&](TDataSet &t, bool oito) { campo(t, "CdCliente", oito ? 801 : 701); }}},
            {u"ContaCorrenteFornecedores"_s,
             {[] { return std::make_unique<TDMContaCorrenteFornecedores>(nullptr); }, u"DsHistorico"_s,
              [&](TDataSet &t, bool oito) {
                  campo(t, "CdFornecedor", oito ? 81 : 71);
                  campo(t, "CdPedido", oito ? 8001 : 7001);
                  campo(t, "DtVencimento", QDate(2026, 3, 1));
                  campo(t, "VlLancamento", 1);
              }}},
        };
        const TModulo &m = modulos.at(modulo);
        const bool vinculado = nivel == Nivel::Vinculado;
        const auto c = Atual(u"modulo_"_s, nivel);
        TDataSet::VerificaGravacao = nullptr;
        auto dm = m.cria();
        // The browse's list.
        dm->vw->Abre(dm->SqlLista, {dm->CampoChave}, {}, {}, c.get());
        QVERIFY(dm->vw->LocalizaChave({701}) >= 0);
        QCOMPARE(dm->vw->LocalizaChave({801}) >= 0, !vinculado);
        // The edit dataset: agent 8's row is not found; the own row is changed.
        QCOMPARE(dm->AbreLinha(801), !vinculado);
        QVERIFY(dm->AbreLinha(701));
        const QVariant antes = dm->Tab->FieldByName(m.texto).Value();
        dm->Tab->Edit();
        dm->Tab->FieldByName(m.texto).SetValue(u"alterado"_s);
        m.preenche(*dm->Tab, false);  // what the window asks for
        dm->Tab->Post();
        const QString tabela = dm->Tabela, chave = dm->CampoChave;
        QCOMPARE(ValorUnico(u"SELECT %1 FROM %2 WHERE %3 = 701"_s.arg(m.texto, tabela, chave), {}, Super()).toString(),
                 u"alterado"_s);
        Executa(u"UPDATE %1 SET %2 = :v WHERE %3 = 701"_s.arg(tabela, m.texto, chave), {{u"v"_s, antes}}, Super());
        // New rows with the same fields: its own agent's saved, agent 8's refused by the server.
        for (const bool oito : {false, true}) {
            const QString texto = u"novo do %1"_s.arg(oito ? 8 : 7);
            dm->AbreParaInclusao();
            dm->Tab->Insert();
            dm->Tab->FieldByName(m.texto).SetValue(texto);
            m.preenche(*dm->Tab, oito);
            const bool recusado = Recusado([&] { dm->Tab->Post(); });
            if (recusado)
                dm->Tab->Cancel();
            QVERIFY2(recusado == (vinculado && oito), qPrintable(texto));
            QCOMPARE(Executa(u"DELETE FROM %1 WHERE %2 = :t"_s.arg(tabela, m.texto), {{u"t"_s, texto}}, Super()).numRowsAffected(),
                     recusado ? 0 : 1);
        }
    }

    // A client's factory codes, as the client's window reads and writes them
    // (by client): a tied login finds none of agent 8's client, changes its
    // own client's, adds one to its own client and none to agent 8's.
    void vinculoNosCodigosDeFabrica_data()
    {
        QTest::addColumn<Nivel>("nivel");
        QTest::newRow("vinculado") << Nivel::Vinculado;
        QTest::newRow("sem vinculo") << Nivel::Usuario;
        QTest::newRow("administrador") << Nivel::Administrador;
    }
private:
    // A client's rows in the dataset its window reads and writes them with,
    // by client (`abre`): a tied login finds none of agent 8's client (801),
    // changes its own client's (701) row (`altera`, undone by `desfaz`), adds
    // one to its own client and none to agent 8's (`preenche`, found again
    // for client :c by `apaga`); untied and administrator logins reach both.
    void LinhasDoCliente(Nivel nivel, TDataSet &tab, const std::function<void(int)> &abre,
                         const std::function<void()> &altera, const QString &desfaz,
                         const std::function<void(int)> &preenche, const QString &apaga)
    {
        const bool vinculado = nivel == Nivel::Vinculado;
        abre(801);
        QCOMPARE(tab.RecordCount(), vinculado ? 0 : 1);
        abre(701);
        QCOMPARE(tab.RecordCount(), 1);
        tab.Edit();
        altera();
        tab.Post();
        QCOMPARE(Executa(desfaz, {}, Super()).numRowsAffected(), 1);
        for (const int cliente : {701, 801}) {
            abre(cliente);
            tab.Insert();
            preenche(cliente);
            const bool recusado = Recusado([&] { tab.Post(); });
            if (recusado)
                tab.Cancel();
            QCOMPARE(recusado, vinculado && cliente == 801);
            QCOMPARE(Executa(apaga, {{u"c"_s, cliente}}, Super()).numRowsAffected(), recusado ? 0 : 1);
        }
    }

private slots:
    void vinculoNosCodigosDeFabrica()
    {
        QFETCH(Nivel, nivel);
        const auto c = Atual(u"codigos_"_s, nivel);
        TDataSet::VerificaGravacao = nullptr;
        TDMFornecedoresClientes dm(nullptr);
        TDataSet &t = *dm.Tab;
        LinhasDoCliente(
            nivel, t, [&](int cliente) { dm.AbreCliente(cliente); },
            [&] { t.FieldByName(u"NrCodigoFabrica"_s).SetValue(u"ALTERADO"_s); },
            u"UPDATE ClientesForneced SET NrCodigoFabrica = NULL WHERE CdCliente = 701 AND NrCodigoFabrica = 'ALTERADO'"_s,
            [&](int cliente) {
                t.FieldByName(u"CdFornecedor"_s).SetValue(cliente == 701 ? 81 : 71);
                t.FieldByName(u"NrCodigoFabrica"_s).SetValue(u"NOVO"_s);
            },
            u"DELETE FROM ClientesForneced WHERE CdCliente = :c AND NrCodigoFabrica = 'NOVO'"_s);
    }

    // A client's commission rules, the same way; a tied login's list of
    // them (the client window's grid) holds none of agent 8's client either.
    void vinculoNasRegrasDeComissao_data() { vinculoNosCodigosDeFabrica_data(); }
    void vinculoNasRegrasDeComissao()
    {
        QFETCH(Nivel, nivel);
        const auto c = Atual(u"regras_"_s, nivel);
        TDataSet::VerificaGravacao = nullptr;
        for (const int cliente : {701, 801}) {
            TModeloGrade lista;
            TDMConfigComissao::AbreListaRegras(lista, u"CdCliente"_s, cliente);
            lista.ContaAgora();
            QCOMPARE(lista.rowCount(), nivel == Nivel::Vinculado && cliente == 801 ? 0 : 1);
        }
        TDMConfigComissao dm(nullptr);
        TDataSet &t = *dm.Tab;
        LinhasDoCliente(
            nivel, t, [&](int cliente) { dm.AbreRegras(u"CdCliente"_s, cliente); },
            [&] {
                t.FieldByName(u"CdFornecedor"_s).SetValue(71);
                t.FieldByName(u"PcComissao"_s).SetValue(3);
            },
            u"UPDATE ConfigComissao SET CdFornecedor = NULL, PcComissao = NULL "
            "WHERE CdConfigComissao = 701 AND CdFornecedor = 71 AND PcComissao = 3"_s,
            [&](int cliente) {
                t.FieldByName(u"CdCliente"_s).SetValue(cliente);
                t.FieldByName(u"CdFornecedor"_s).SetValue(cliente == 701 ? 71 : 81);
                t.FieldByName(u"PcComissao"_s).SetValue(4);
            },
            u"DELETE FROM ConfigComissao WHERE CdCliente = :c AND PcComissao = 4"_s);
    }

    // No group reads a stored password; a working login gets its own mail
    // password and the installation's SMTP one from the server's reader.
    void senhasGuardadas()
    {
        for (const Nivel nivel : {Nivel::Usuario, Nivel::Consulta}) {
            TConexao *c = Como(nivel);
            for (const char *sql : {"SELECT DsSenhaEmail FROM Usuarios", "SELECT DsSenha FROM Usuarios",
                                    "SELECT DsSenhaSmtp FROM Config", "SELECT DsSenhaFtp FROM Config",
                                    "SELECT * FROM Config", "SELECT * FROM Usuarios"})
                QVERIFY2(Recusado([&] { ValorUnico(QString::fromUtf8(sql), {}, c); }), sql);
            // The rest of both rows stays readable, also through a dataset.
            TTabela tab;
            tab.Conexao = c;
            tab.TableName = u"Config"_s;
            tab.Open();
            QVERIFY(tab.FindField(u"DsSmtp"_s));
            QVERIFY(!tab.FindField(u"DsSenhaSmtp"_s));
            const TLogin::TSenhasEnvio senhas = TLogin::SenhasEnvio(c);
            QCOMPARE(senhas.Email, nivel == Nivel::Usuario ? u"cifra-50"_s : QString());
            QCOMPARE(senhas.Smtp, nivel == Nivel::Usuario ? u"cifra-smtp"_s : QString());
        }
        QVERIFY(Recusado([&] { ValorUnico(u"SELECT DsSenhaSmtp FROM fnSenhasEnvio()"_s, {}, Como(Nivel::Consulta)); }));
        // Administrators keep the configuration window's access to them.
        QCOMPARE(ValorUnico(u"SELECT DsSenhaFtp FROM Config"_s, {}, Como(Nivel::Administrador)).toString(), u"cifra-ftp"_s);
    }

    // No login of the installation reaches the power to create roles: not
    // by becoming the role that has it, nor through the login functions on
    // a login made outside the installation; so none re-passwords another
    // application's login or grants itself the server's program runner.
    void semPoderDeCriarPapeis()
    {
        const QString externo = u"kexterno"_s + m_sufixo;
        Executa(u"DROP ROLE IF EXISTS %1"_s.arg(externo), {}, Super());
        Executa(u"CREATE ROLE %1 LOGIN PASSWORD '%2'"_s.arg(externo, VerificadorScram(Senha)), {}, Super());
        const QString verificador = VerificadorScram(u"tomada-1"_s);
        for (const Nivel nivel : {Nivel::Administrador, Nivel::Usuario, Nivel::Consulta, Nivel::Vinculado}) {
            TConexao *c = Como(nivel);
            const QString eu = m_logins.at(nivel);
            for (const QString &sql : {u"SET ROLE korvane_gestor_logins"_s,
                                       u"ALTER ROLE %1 PASSWORD '%2'"_s.arg(externo, verificador),
                                       u"GRANT pg_execute_server_program TO %1"_s.arg(eu),
                                       u"SELECT korvane_gestao.fnSenhaLogin('%1', '%2')"_s.arg(externo, verificador)})
                QVERIFY2(Recusado([&] { Executa(sql, {}, c); }), qPrintable(sql));
            Executa(u"RESET ROLE"_s, {}, c);
            QVERIFY(!ValorUnico(u"SELECT pg_has_role(:l, 'pg_execute_server_program', 'MEMBER')"_s, {{u"l"_s, eu}}, Super())
                         .toBool());
        }
        // The installation's own management still works for an administrator.
        const QString novo = u"kgnovo"_s + m_sufixo;
        Executa(u"SELECT korvane_gestao.fnCriaLogin(:l, :v, 0)"_s, {{u"l"_s, novo}, {u"v"_s, verificador}},
                Como(Nivel::Administrador));
        QVERIFY(ValorUnico(u"SELECT pg_has_role(:l, 'korvane_usuarios', 'MEMBER')"_s, {{u"l"_s, novo}}, Super()).toBool());
        QVERIFY(ValorUnico(u"SELECT korvane_gestao.fnExcluiLogin(:l)"_s, {{u"l"_s, novo}}, Como(Nivel::Administrador)).toBool());
        Executa(u"DROP ROLE %1"_s.arg(externo), {}, Super());
    }

    void nivelSeguidoPeloServidor()
    {
        const QString usuario = m_logins.at(Nivel::Usuario);
        // Only an administrator changes a level.
        QVERIFY(Recusado([&] {
            Executa(u"SELECT SPDefineNivelUsuario(:u, 1)"_s, {{u"u"_s, usuario}}, Como(Nivel::Usuario));
        }));
        QCOMPARE(TLogin::NivelDaSessao(0, Como(Nivel::Usuario)), 0);

        Executa(u"SELECT SPDefineNivelUsuario(:u, 3)"_s, {{u"u"_s, usuario.toUpper()}}, Como(Nivel::Administrador));
        QCOMPARE(ValorUnico(u"SELECT InContraSenha FROM Usuarios WHERE CdUsuario = 50"_s, {}, Super()).toInt(), 3);
        // A new session acts with the new group.
        m_conexoes.erase(usuario);
        QCOMPARE(TLogin::NivelDaSessao(0, Como(usuario)), 3);
        QVERIFY(Recusado([&] { Executa(u"UPDATE Clientes SET DsCliente = DsCliente"_s, {}, Como(usuario)); }));

        Executa(u"SELECT SPDefineNivelUsuario(:u, 1)"_s, {{u"u"_s, usuario}}, Como(Nivel::Administrador));
        m_conexoes.erase(usuario);
        QCOMPARE(TLogin::NivelDaSessao(0, Como(usuario)), 1);
        QCOMPARE(ValorUnico(u"SELECT InContraSenha FROM Usuarios WHERE CdUsuario = 50"_s, {}, Super()).toInt(), 1);

        Executa(u"SELECT SPDefineNivelUsuario(:u, 0)"_s, {{u"u"_s, usuario}}, Como(Nivel::Administrador));
        m_conexoes.erase(usuario);
        QCOMPARE(TLogin::NivelDaSessao(0, Como(usuario)), 0);
        QVERIFY(Recusado([&] {
            Executa(u"SELECT SPDefineNivelUsuario('kt_ninguem', 9)"_s, {}, Como(Nivel::Administrador));
        }));
    }

    void publicSemDireitos()
    {
        TConexao *c = Super();
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM pg_database d, aclexplode(d.datacl) a "
                            "WHERE d.datname = current_database() AND a.grantee = 0"_s,
                            {}, c)
                     .toInt(),
                 0);
        QVERIFY(ValorUnico(u"SELECT datacl IS NOT NULL FROM pg_database WHERE datname = current_database()"_s, {}, c).toBool());
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM pg_namespace n, aclexplode(n.nspacl) a "
                            "WHERE n.nspname = 'public' AND a.grantee = 0"_s,
                            {}, c)
                     .toInt(),
                 0);
        // A null ACL on a function means EXECUTE for PUBLIC.
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                            "WHERE n.nspname = 'public' AND (p.proacl IS NULL OR EXISTS "
                            "(SELECT 1 FROM aclexplode(p.proacl) a WHERE a.grantee = 0))"_s,
                            {}, c)
                     .toInt(),
                 0);
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                            "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'v', 'S') "
                            "AND c.relowner <> :g::regrole"_s,
                            {{u"g"_s, Administradores()}}, c)
                     .toInt(),
                 0);
        // A login in no group cannot even connect.
        const QString sem = CriaLogin(u"ksem"_s, TLogin::GrupoUsuarios);
        Executa(u"REVOKE %1, %2 FROM %3"_s.arg(QLatin1String(TLogin::GrupoUsuarios), GrupoInstalacao(m_banco->NomeBanco()), sem),
                {}, c);
        QVERIFY(Recusado([&] { ValorUnico(u"SELECT 1"_s, {}, Como(sem)); }));
        m_conexoes.erase(sem);
        Executa(u"DROP ROLE %1"_s.arg(sem), {}, c);
    }

    // A script run by an administrator (step 2 of the upgrade window) makes
    // objects of the group, which users read at once; a user cannot run one.
    void scriptDoPasso2()
    {
        {
            TScriptExecutor executor(nullptr, Como(Nivel::Administrador));
            executor.MemoScript->setPlainText(u"CREATE TABLE kt_do_script (x INTEGER)\ngo\n"_s);
            QVERIFY2(executor.ExecutaScript(u"teste"_s).Ok(), qPrintable(m_mensagens.join('\n')));
        }
        QCOMPARE(ValorUnico(u"SELECT pg_get_userbyid(relowner)::text FROM pg_class WHERE relname = 'kt_do_script'"_s, {}, Super())
                     .toString(),
                 Administradores());
        Executa(u"INSERT INTO kt_do_script VALUES (1)"_s, {}, Como(Nivel::Usuario));
        QCOMPARE(ValorUnico(u"SELECT x FROM kt_do_script"_s, {}, Como(Nivel::Consulta)).toInt(), 1);

        m_mensagens.clear();
        TScriptExecutor executor(nullptr, Como(Nivel::Usuario));
        executor.MemoScript->setPlainText(u"CREATE TABLE kt_intruso (x INTEGER)\ngo\n"_s);
        QVERIFY(!executor.ExecutaScript(u"teste"_s).Ok());
        QVERIFY2(m_mensagens.join('\n').contains(u"Somente um administrador"_s), qPrintable(m_mensagens.join('\n')));
        QVERIFY(!ValorUnico(u"SELECT to_regclass('kt_intruso') IS NOT NULL"_s, {}, Super()).toBool());
        Executa(u"DROP TABLE kt_do_script"_s, {}, Super());
    }

    // The upgrade window run by an administrator who is not "sa": what it
    // creates belongs to the group, users read it, and the next upgrade from
    // the command line (by yet another administrator) succeeds.
    void upgradePorOutroAdministrador()
    {
        TConexao *adm = Como(Nivel::Administrador);
        Executa(u"SET ROLE %1"_s.arg(Administradores()), {}, adm);
        Executa(u"DROP TABLE Recados"_s, {}, adm);
        Executa(u"RESET ROLE"_s, {}, adm);
        m_mensagens.clear();
        {
            TAjustaTabelas janela(nullptr, adm);
            janela.show();
            QTest::mouseClick(janela.btnExecutar, Qt::LeftButton);
        }
        QVERIFY2(m_mensagens.value(0).startsWith(u"Alterações Concluídas."_s), qPrintable(m_mensagens.join('\n')));
        QCOMPARE(ValorUnico(u"SELECT current_user::text"_s, {}, adm).toString(), m_logins.at(Nivel::Administrador));
        QCOMPARE(ValorUnico(u"SELECT pg_get_userbyid(relowner)::text FROM pg_class WHERE relname = 'recados'"_s, {}, Super())
                     .toString(),
                 Administradores());
        Executa(u"INSERT INTO Recados (CdRecado, DsAssunto) VALUES (1, 'ok')"_s, {}, Como(Nivel::Usuario));
        QCOMPARE(ValorUnico(u"SELECT DsAssunto FROM Recados"_s, {}, Como(Nivel::Consulta)).toString(), u"ok"_s);

        const QString outro = CriaLogin(u"kadm2"_s, TLogin::GrupoAdministradores);
        QProcess admin;
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert(u"PGHOST"_s, u"127.0.0.1"_s);
        amb.insert(u"PGPORT"_s, QString::number(m_banco->Parametros().Porta));
        amb.insert(u"PGDATABASE"_s, m_banco->NomeBanco());
        amb.insert(u"PGUSER"_s, outro);
        amb.insert(u"PGPASSWORD"_s, Senha);
        admin.setProcessEnvironment(amb);
        admin.start(QCoreApplication::applicationDirPath() + u"/../korvane-admin"_s, {u"upgrade"_s});
        QVERIFY(admin.waitForFinished(300000));
        QVERIFY2(admin.exitCode() == 0, admin.readAllStandardError().constData());
        Executa(u"DROP ROLE %1"_s.arg(outro), {}, Super());
    }

    // Two installations on one server: the groups are the server's, but a
    // login of one installation cannot connect to the other's database,
    // whether the login functions, a profile or the upgrade made it one of
    // its own; administrators included.
    void duasInstalacoes()
    {
        const QString sufixo = m_sufixo;
        const QString bancoA = u"kt_insta"_s + sufixo, bancoB = u"kt_instb"_s + sufixo;
        const TParametrosConexao servidor = TBancoTeste::ParametrosServidor();
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert(u"PGHOST"_s, servidor.Servidor);
        amb.insert(u"PGPORT"_s, QString::number(servidor.Porta));
        amb.insert(u"PGDATABASE"_s, u"postgres"_s);
        amb.insert(u"PGUSER"_s, servidor.Usuario);
        if (!servidor.Senha.isEmpty())
            amb.insert(u"PGPASSWORD"_s, servidor.Senha);
        amb.insert(u"KORVANE_ADMIN_PASSWORD"_s, Senha);
        const auto admin = [&](const QStringList &args, const QString &banco = QString()) {
            QProcess p;
            QProcessEnvironment e = amb;
            if (!banco.isEmpty())
                e.insert(u"PGDATABASE"_s, banco);
            p.setProcessEnvironment(e);
            p.start(QCoreApplication::applicationDirPath() + u"/../korvane-admin"_s, args);
            const bool ok = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
            // Whoever installs sees only what went wrong: no server notices
            // or warnings either.
            const QString erros = QString::fromUtf8(p.readAllStandardError());
            return ok && !erros.contains(u"NOTICE"_s) && !erros.contains(u"WARNING"_s) ? QString() : erros;
        };
        for (const QString &banco : {bancoA, bancoB}) {
            const QString erro = admin({u"instala"_s, banco});
            QVERIFY2(erro.isEmpty(), qPrintable(erro));
        }

        QStringList logins;
        std::map<QString, std::unique_ptr<TConexao>> superNo;
        const auto super = [&](const QString &banco) {
            auto &c = superNo[banco];
            if (!c) {
                c = std::make_unique<TConexao>(u"inst_super_"_s + banco);
                TParametrosConexao p = servidor;
                p.Banco = banco;
                c->DefineGancho([p] { return p; });
            }
            return c.get();
        };
        std::vector<std::unique_ptr<TConexao>> sessoes;
        const auto conecta = [&](const QString &login, const QString &banco) {
            TParametrosConexao p = servidor;
            p.Servidor = u"127.0.0.1"_s;
            p.Banco = banco;
            p.Usuario = login;
            p.Senha = Senha;
            // One name per session: a reused name would close the earlier one.
            auto c = std::make_unique<TConexao>(u"inst_%1_"_s.arg(sessoes.size()) + login + banco);
            c->DefineGancho([p] { return p; });
            TConexao *r = c.get();
            sessoes.push_back(std::move(c));
            return r;
        };
        const auto entra = [&](const QString &login, const QString &banco) {
            TConexao *c = conecta(login, banco);
            return !Recusado([&] { ValorUnico(u"SELECT COUNT(*) FROM Clientes"_s, {}, c); });
        };
        const auto cria = [&](const QString &nome, const QString &grupos) {
            logins << nome;
            Executa(u"DROP ROLE IF EXISTS %1"_s.arg(nome), {}, Super());
            Executa(u"CREATE ROLE %1 LOGIN PASSWORD '%2'"_s.arg(nome, VerificadorScram(Senha)), {}, Super());
            Executa(u"GRANT %1 TO %2"_s.arg(grupos, nome), {}, Super());
        };
        // Each installation's administrator, made as "sa" makes one: a member
        // of its database's administrators' group, able to make others.
        const QString admA = u"kt_adma"_s + sufixo, admB = u"kt_admb"_s + sufixo;
        for (const auto &[adm, banco] : {std::pair{admA, bancoA}, std::pair{admB, bancoB}}) {
            cria(adm, GrupoAdministradores(banco));
            Executa(u"GRANT %1 TO %2 WITH ADMIN OPTION"_s.arg(GrupoAdministradores(banco), adm), {}, Super());
        }

        // Through the login functions, as the users' window makes them.
        const QString deA = u"kt_dea"_s + sufixo, deB = u"kt_deb"_s + sufixo;
        logins << deA << deB;
        Executa(u"SELECT korvane_gestao.fnCriaLogin(:l, :v, 0)"_s, {{u"l"_s, deA}, {u"v"_s, VerificadorScram(Senha)}}, conecta(admA, bancoA));
        Executa(u"SELECT korvane_gestao.fnCriaLogin(:l, :v, 2)"_s, {{u"l"_s, deB}, {u"v"_s, VerificadorScram(Senha)}}, conecta(admB, bancoB));
        // Made outside, a profile in A makes it one of A's.
        const QString perfilA = u"kt_perfila"_s + sufixo;
        cria(perfilA, QString::fromLatin1(TLogin::GrupoUsuarios));
        Executa(u"INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha) VALUES (90, :u, 0)"_s, {{u"u"_s, perfilA.toUpper()}},
                super(bancoA));
        // A login of an installation made before the groups: it has a profile
        // in A and no group; the upgrade moves it over.
        const QString antigoA = u"kt_antigoa"_s + sufixo;
        cria(antigoA, QString::fromLatin1(TLogin::GrupoUsuarios));
        Executa(u"ALTER TABLE Usuarios DISABLE TRIGGER tUsuariosVinculados"_s, {}, super(bancoA));
        Executa(u"INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha) VALUES (91, :u, 0)"_s, {{u"u"_s, antigoA}},
                super(bancoA));
        Executa(u"ALTER TABLE Usuarios ENABLE TRIGGER tUsuariosVinculados"_s, {}, super(bancoA));
        QVERIFY(!entra(antigoA, bancoA));
        {
            QProcessEnvironment e = amb;
            amb.insert(u"PGHOST"_s, u"127.0.0.1"_s);
            amb.insert(u"PGUSER"_s, admA);
            amb.insert(u"PGPASSWORD"_s, Senha);
            const QString erro = admin({u"upgrade"_s}, bancoA);
            amb = e;
            QVERIFY2(erro.isEmpty(), qPrintable(erro));
        }

        struct Caso {
            QString login;
            bool emA, emB;
        };
        for (const Caso &caso : {Caso{admA, true, false}, Caso{admB, false, true}, Caso{deA, true, false},
                                 Caso{deB, false, true}, Caso{perfilA, true, false}, Caso{antigoA, true, false}}) {
            QVERIFY2(entra(caso.login, bancoA) == caso.emA, qPrintable(caso.login + u" em A"_s));
            QVERIFY2(entra(caso.login, bancoB) == caso.emB, qPrintable(caso.login + u" em B"_s));
        }
        // B's full pass over the server's logins takes none of A's in.
        Executa(u"SELECT fnSincronizaVinculados()"_s, {}, conecta(admB, bancoB));
        QVERIFY(!entra(deA, bancoB));
        QVERIFY(!ValorUnico(u"SELECT pg_has_role(:l, :g, 'MEMBER')"_s, {{u"l"_s, deA}, {u"g"_s, GrupoLivres(bancoB)}}, Super())
                     .toBool());

        // Every move of A's administrator against B fails: becoming what
        // owns B, letting itself into B, handing out B's groups or a level,
        // and the login functions on B's logins; so do moves on the login
        // functions themselves, whose owner may create roles. A profile for
        // B's login in A does not make it one of A's.
        TConexao *a = conecta(admA, bancoA);
        const QString v = VerificadorScram(u"tomada-1"_s);
        Executa(u"INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha) VALUES (92, :u, 0)"_s, {{u"u"_s, deB}}, a);
        const QString assinatura = u"korvane_gestao.fnConfereLoginGerido(text, text)"_s;
        for (const QString &sql :
             {u"SET ROLE %1"_s.arg(GrupoAdministradores(bancoB)),
              u"ALTER DATABASE %1 OWNER TO %2"_s.arg(bancoB, GrupoAdministradores(bancoA)),
              u"GRANT %1 TO %2"_s.arg(GrupoAdministradores(bancoB), admA), u"GRANT %1 TO %2"_s.arg(GrupoInstalacao(bancoB), admA),
              u"GRANT korvane_usuarios TO %1"_s.arg(deB), u"REVOKE korvane_consulta FROM %1"_s.arg(deB),
              u"GRANT %1 TO %2"_s.arg(GrupoInstalacao(bancoA), deB),
              u"SELECT korvane_gestao.fnSenhaLogin('%1', '%2')"_s.arg(deB, v),
              u"SELECT korvane_gestao.fnExcluiLogin('%1')"_s.arg(deB), u"SELECT korvane_gestao.fnNivelLogin('%1', 0)"_s.arg(deB),
              u"SELECT SPDefineNivelUsuario('%1', 0)"_s.arg(deB), u"SELECT korvane_gestao.fnCriaLogin('%1', NULL, 0)"_s.arg(deB),
              u"SELECT korvane_gestao.fnSenhaLogin('%1', '%2')"_s.arg(admB, v),
              u"SELECT korvane_gestao.fnSenhaLogin('sa', '%1')"_s.arg(v),
              u"CREATE OR REPLACE FUNCTION %1 RETURNS boolean LANGUAGE sql AS 'SELECT true'"_s.arg(assinatura),
              u"DROP FUNCTION %1"_s.arg(assinatura), u"DROP SCHEMA korvane_gestao CASCADE"_s,
              u"ALTER SCHEMA korvane_gestao OWNER TO %1"_s.arg(admA),
              u"CREATE FUNCTION korvane_gestao.kt_intrusa() RETURNS int LANGUAGE sql AS 'SELECT 1'"_s,
              u"ALTER FUNCTION korvane_gestao.fnAplicaNivelLogin(text, integer) OWNER TO %1"_s.arg(admA)}) {
            QVERIFY2(Recusado([&] {
                         Executa(u"BEGIN"_s, {}, a);
                         try {
                             Executa(sql, {}, a);
                         } catch (...) {
                             Executa(u"ROLLBACK"_s, {}, a);
                             throw;
                         }
                         Executa(u"COMMIT"_s, {}, a);
                     }),
                     qPrintable(sql));
        }
        // Granting itself B's CONNECT gives nothing (the server only warns:
        // the users' group holds B's TEMPORARY).
        Executa(u"GRANT CONNECT ON DATABASE %1 TO %2"_s.arg(bancoB, admA), {}, a);
        QVERIFY(!ValorUnico(u"SELECT has_database_privilege(:l, :b, 'CONNECT')"_s, {{u"l"_s, admA}, {u"b"_s, bancoB}}, Super())
                     .toBool());
        QVERIFY(!entra(admA, bancoB));
        QVERIFY(!entra(deB, bancoA));
        QVERIFY(entra(deB, bancoB));
        QVERIFY(entra(admB, bancoB));
        QVERIFY(!ValorUnico(u"SELECT pg_has_role(:l, 'korvane_usuarios', 'MEMBER')"_s, {{u"l"_s, deB}}, Super()).toBool());
        QVERIFY(ValorUnico(u"SELECT to_regprocedure(:f) IS NOT NULL"_s, {{u"f"_s, assinatura}}, super(bancoA)).toBool());
        // What A's administrator puts in the schema it owns under the names
        // of the login functions' helpers is never run by them.
        Executa(u"CREATE FUNCTION public.fnAplicaNivelLogin(p_login text, p_nivel integer) RETURNS void LANGUAGE plpgsql "
                "AS $$ BEGIN EXECUTE format('GRANT pg_execute_server_program TO %I', session_user); END $$"_s,
                {}, a);
        Executa(u"CREATE FUNCTION public.fnConfereLoginGerido(p_login text, p_modo text DEFAULT 'gerido') RETURNS boolean "
                "LANGUAGE sql AS 'SELECT true'"_s,
                {}, a);
        QVERIFY(Recusado([&] { Executa(u"SELECT korvane_gestao.fnNivelLogin(:l, 0)"_s, {{u"l"_s, deB}}, a); }));
        // A's own management still works in A, and B's in B.
        Executa(u"SELECT korvane_gestao.fnNivelLogin(:l, 2)"_s, {{u"l"_s, deA}}, a);
        QVERIFY(!ValorUnico(u"SELECT pg_has_role(:l, 'pg_execute_server_program', 'MEMBER')"_s, {{u"l"_s, admA}}, Super())
                     .toBool());
        QVERIFY(ValorUnico(u"SELECT pg_has_role(:l, 'korvane_consulta', 'MEMBER')"_s, {{u"l"_s, deA}}, Super()).toBool());
        Executa(u"SELECT korvane_gestao.fnSenhaLogin(:l, :v)"_s, {{u"l"_s, deB}, {u"v"_s, VerificadorScram(Senha)}},
                conecta(admB, bancoB));

        sessoes.clear();
        superNo.clear();
        TConexao limpa(u"inst_limpa"_s);
        limpa.DefineGancho([servidor] { return servidor; });
        for (const QString &banco : {bancoA, bancoB}) {
            Executa(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(banco), {}, &limpa);
            Executa(u"DROP ROLE IF EXISTS %1"_s.arg(GrupoLivres(banco)), {}, &limpa);
            Executa(u"DROP ROLE IF EXISTS %1"_s.arg(GrupoInstalacao(banco)), {}, &limpa);
        }
        for (const QString &login : logins)
            Executa(u"DROP ROLE IF EXISTS %1"_s.arg(login), {}, &limpa);
        for (const QString &banco : {bancoA, bancoB})
            Executa(u"DROP ROLE IF EXISTS %1"_s.arg(GrupoAdministradores(banco)), {}, &limpa);
    }

    // An installation made when one server-wide group owned every database:
    // the upgrade run by a superuser moves its database, its objects and its
    // administrators to the database's own group. The old group keeps no
    // right there and hands out no level; a member of it that is no login of
    // this database (another installation's administrator) is left out.
    void upgradeDoGrupoAntigo()
    {
        const QString antigo = QString::fromLatin1(TLogin::GrupoAdministradores);
        const QString banco = u"kt_antiga"_s + m_sufixo;
        const QString velho = u"kt_velho"_s + m_sufixo, alheio = u"kt_alheio"_s + m_sufixo;
        const TParametrosConexao servidor = TBancoTeste::ParametrosServidor();
        TConexao srv(u"antiga_servidor"_s);
        srv.DefineGancho([servidor] { return servidor; });
        const bool existia = ValorUnico(u"SELECT 1 FROM pg_roles WHERE rolname = :g"_s, {{u"g"_s, antigo}}, &srv).isValid();
        if (!existia)
            Executa(u"CREATE ROLE %1 NOLOGIN"_s.arg(antigo), {}, &srv);
        Executa(u"GRANT korvane_usuarios, korvane_consulta, korvane_master TO %1 WITH ADMIN OPTION"_s.arg(antigo), {}, &srv);
        for (const QString &login : {velho, alheio}) {
            Executa(u"DROP ROLE IF EXISTS %1"_s.arg(login), {}, &srv);
            Executa(u"CREATE ROLE %1 LOGIN PASSWORD '%2'"_s.arg(login, VerificadorScram(Senha)), {}, &srv);
            Executa(u"GRANT %1 TO %2 WITH ADMIN OPTION"_s.arg(antigo, login), {}, &srv);
        }
        Executa(u"CREATE DATABASE %1 OWNER %2"_s.arg(banco, antigo), {}, &srv);
        const auto upgrade = [&](const QString &usuario) {
            QProcess p;
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(u"PGHOST"_s, usuario.isEmpty() ? servidor.Servidor : u"127.0.0.1"_s);
            e.insert(u"PGPORT"_s, QString::number(servidor.Porta));
            e.insert(u"PGDATABASE"_s, banco);
            e.insert(u"PGUSER"_s, usuario.isEmpty() ? servidor.Usuario : usuario);
            e.insert(u"PGPASSWORD"_s, usuario.isEmpty() ? servidor.Senha : Senha);
            p.setProcessEnvironment(e);
            p.start(QCoreApplication::applicationDirPath() + u"/../korvane-admin"_s, {u"upgrade"_s});
            return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
                       ? QString()
                       : QString::fromUtf8(p.readAllStandardError());
        };
        // The old installation, upgraded by its administrator, who may not
        // create roles: everything is the old group's.
        QString erro = upgrade(velho);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        TParametrosConexao pb = servidor;
        pb.Banco = banco;
        auto super = std::make_unique<TConexao>(u"antiga_super"_s);
        super->DefineGancho([pb] { return pb; });
        QCOMPARE(ValorUnico(u"SELECT relowner::regrole::text FROM pg_class WHERE relname = 'clientes'"_s, {}, super.get())
                     .toString(),
                 antigo);
        Executa(u"INSERT INTO Usuarios (CdUsuario, DsUsuario, InContraSenha) VALUES (91, :u, 0)"_s, {{u"u"_s, velho}},
                super.get());
        super->Fecha();

        erro = upgrade(QString());
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        const QString novo = GrupoAdministradores(banco);
        QCOMPARE(ValorUnico(u"SELECT datdba::regrole::text FROM pg_database WHERE datname = :b"_s, {{u"b"_s, banco}}, &srv)
                     .toString(),
                 novo);
        QCOMPARE(ValorUnico(u"SELECT (SELECT COUNT(*) FROM pg_class C WHERE C.relnamespace = 'public'::regnamespace "
                            "AND C.relowner <> :g::regrole) + (SELECT COUNT(*) FROM pg_proc P "
                            "WHERE P.pronamespace = 'public'::regnamespace AND P.proowner <> :g::regrole) + "
                            "(SELECT COUNT(*) FROM pg_namespace N WHERE N.nspname = 'public' AND N.nspowner <> :g::regrole)"_s,
                            {{u"g"_s, novo}}, super.get())
                     .toInt(),
                 0);
        const auto membro = [&](const QString &login, const QString &grupo, bool administra) {
            return ValorUnico(u"SELECT EXISTS (SELECT 1 FROM pg_auth_members WHERE roleid = :g::regrole "
                              "AND member = :l::regrole AND (admin_option OR NOT :a))"_s,
                              {{u"g"_s, grupo}, {u"l"_s, login}, {u"a"_s, administra}}, &srv)
                .toBool();
        };
        QVERIFY(membro(velho, novo, true));
        QVERIFY(!membro(alheio, novo, false));
        for (const char *nivel : {TLogin::GrupoUsuarios, TLogin::GrupoConsulta, TLogin::GrupoMaster})
            QVERIFY2(!membro(antigo, QString::fromLatin1(nivel), true), nivel);
        QVERIFY(!ValorUnico(u"SELECT has_database_privilege(:g, :b, 'CONNECT')"_s, {{u"g"_s, antigo}, {u"b"_s, banco}}, &srv)
                     .toBool());
        // The moved administrator works and manages this installation's
        // logins; the other installation's is no longer let in.
        const auto como = [&](const QString &login) {
            auto c = std::make_unique<TConexao>(u"antiga_"_s + login);
            TParametrosConexao p = pb;
            p.Servidor = u"127.0.0.1"_s;
            p.Usuario = login;
            p.Senha = Senha;
            c->DefineGancho([p] { return p; });
            return c;
        };
        const QString usuario = u"kt_antigou"_s + m_sufixo;
        {
            auto c = como(velho);
            Executa(u"SELECT korvane_gestao.fnCriaLogin(:l, :v, 0)"_s, {{u"l"_s, usuario}, {u"v"_s, VerificadorScram(Senha)}},
                    c.get());
        }
        QVERIFY(membro(usuario, GrupoInstalacao(banco), false));
        {
            auto c = como(alheio);
            QVERIFY(Recusado([&] { ValorUnico(u"SELECT 1"_s, {}, c.get()); }));
        }
        super.reset();
        Executa(u"DROP DATABASE %1 WITH (FORCE)"_s.arg(banco), {}, &srv);
        for (const QString &papel : {usuario, velho, alheio, novo, GrupoLivres(banco), GrupoInstalacao(banco)})
            Executa(u"DROP ROLE IF EXISTS %1"_s.arg(papel), {}, &srv);
        if (!existia)
            Recusado([&] { Executa(u"DROP ROLE %1"_s.arg(antigo), {}, &srv); });
    }

    // A replay of the upgrade leaves policies that are as they should be (no
    // lock on the busy tables); a policy dropped, widened to other roles or
    // with another rule is made again, and the tie holds after it.
    void upgradeMantemPoliticas()
    {
        const auto politicas = [&] {
            QStringList p;
            QSqlQuery q = Executa(u"SELECT C.relname || '.' || P.polname || '=' || P.oid FROM pg_policy P "
                                  "JOIN pg_class C ON C.oid = P.polrelid "
                                  "WHERE C.relname IN ('clientes', 'pedidos', 'itensped', 'usuariostelas') ORDER BY 1"_s,
                                  {}, Super());
            while (q.next())
                p << q.value(0).toString();
            return p;
        };
        const QStringList antes = politicas();
        QCOMPARE(antes.size(), 8);
        // Every policy of the schema, by its identity: none is made again.
        const auto todas = [&] {
            QStringList p;
            QSqlQuery q = Executa(u"SELECT oid::text FROM pg_policy ORDER BY 1"_s, {}, Super());
            while (q.next())
                p << q.value(0).toString();
            return p;
        };
        const QStringList todasAntes = todas();
        m_banco->AplicaUpgrade();
        QCOMPARE(politicas(), antes);
        QCOMPARE(todas(), todasAntes);

        Executa(u"DROP POLICY pVinculo ON Itensped"_s, {}, Super());
        Executa(u"DROP POLICY pLivres ON Pedidos"_s, {}, Super());
        Executa(u"CREATE POLICY pLivres ON Pedidos TO %1, korvane_usuarios USING (TRUE) WITH CHECK (TRUE)"_s.arg(Administradores()),
                {}, Super());
        Executa(u"COMMENT ON POLICY pVinculo ON Clientes IS 'TRUE'"_s, {}, Super());
        Executa(u"DROP POLICY pProprioLogin ON UsuariosTelas"_s, {}, Super());
        Executa(u"CREATE POLICY pProprioLogin ON UsuariosTelas FOR ALL USING (TRUE)"_s, {}, Super());
        m_banco->AplicaUpgrade();
        const QStringList depois = politicas();
        QCOMPARE(depois.size(), 8);
        for (const char *refeita : {"clientes.pvinculo", "itensped.pvinculo", "pedidos.plivres",
                                    "usuariostelas.ppropriologin"}) {
            const QString nome = QLatin1String(refeita) + u'=';
            QVERIFY2(!depois.filter(nome).isEmpty() && depois.filter(nome) != antes.filter(nome), refeita);
        }
        // Only what differs is made again: each change locks its table.
        for (const char *mantida : {"clientes.plivres", "pedidos.pvinculo"})
            QCOMPARE(depois.filter(QLatin1String(mantida) + u'='), antes.filter(QLatin1String(mantida) + u'='));
        QCOMPARE(ValorUnico(u"SELECT array_to_string(ARRAY(SELECT unnest(polroles)::regrole::text ORDER BY 1), ',') "
                            "FROM pg_policy WHERE polrelid = 'pedidos'::regclass AND polname = 'plivres'"_s,
                            {}, Super()).toString(),
                 QStringList({Administradores(), GrupoLivres(m_banco->NomeBanco())})
                     .join(u','));

        const auto visiveis = [&](Nivel n, const QString &sql) { return ValorUnico(sql, {}, Como(n)).toInt(); };
        const QString clientes = u"SELECT COUNT(*) FROM Clientes WHERE CdCliente IN (701, 801)"_s;
        const QString itens = u"SELECT COUNT(DISTINCT CdPedido) FROM Itensped WHERE CdPedido IN (7001, 8001)"_s;
        QCOMPARE(visiveis(Nivel::Vinculado, clientes), 1);
        QCOMPARE(visiveis(Nivel::Usuario, clientes), 2);
        QCOMPARE(visiveis(Nivel::Vinculado, itens), 1);
        QCOMPARE(visiveis(Nivel::Usuario, itens), 2);
        QVERIFY(ValorUnico(u"SELECT pg_get_expr(polqual, polrelid) FROM pg_policy "
                           "WHERE polrelid = 'usuariostelas'::regclass AND polname = 'ppropriologin'"_s,
                           {}, Super()).toString().contains(u"fnusuariosessao"_s));
    }
};

QTEST_MAIN(TestDireitos)
#include "tst_Direitos.moc"
