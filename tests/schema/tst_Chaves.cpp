// Keys on a real database made by the upgrade. Keys are the largest plus
// one, so a deleted newest row's key comes back with the next insert: the
// foreign keys must keep the rows that named it from belonging to the new
// row. And every routine that draws a key holds the lock the program's key
// routine holds for that table, until its transaction ends.

#include "URotinasBanco.h"
#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "orders/UPropostas.h"
#include "products/UDamProdutos.h"
#include "schema/UScriptExecutor.h"
#include "support/BancoTeste.h"

#include <QTest>
#include <functional>
#include <memory>

namespace {
// What deleting the named row does to the row that names it.
enum class TAcao { Nulo, Recusa, Cascata };

// A table whose newest row is deleted: its key, how a row is inserted under
// key :k and the program's delete path for it.
struct TReferencia {
    const char *Tabela, *Chave, *Insere, *Exclui;
};
const TReferencia Lista{"ListaPrecos", "CdListaPreco", "INSERT INTO ListaPrecos (CdListaPreco, DsListaPreco) VALUES (:k, 'Nova')",
                        "DELETE FROM ListaPrecos WHERE CdListaPreco = :k"};
const TReferencia Cliente{"Clientes", "CdCliente", "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia) VALUES (:k, 'Novo', 'Novo')",
                          "SELECT SPExcluirCliente(:k)"};
// The key's own action, without the delete path's removals.
const TReferencia ClienteDireto{Cliente.Tabela, Cliente.Chave, Cliente.Insere, "DELETE FROM Clientes WHERE CdCliente = :k"};
const TReferencia Firma{"Fornecedores", "CdFornecedor",
                        "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (:k, 'Nova', 'Nova')",
                        "DELETE FROM Fornecedores WHERE CdFornecedor = :k"};
const TReferencia Pedido{"Pedidos", "CdPedido", "INSERT INTO Pedidos (CdPedido, CdFornecedor, CdCliente, InStatus) VALUES (:k, 1, 1, 1)",
                         "SELECT SPExcluirPedido(:k)"};

// A fixture row (table, condition) whose column is made to name the new row.
struct TCaso {
    const char *Tabela, *Coluna, *Onde;
    const TReferencia &Referencia;
    TAcao Acao;
    const char *Mensagem;  // part of the refusal's text
};
const TCaso Casos[] = {
    {"Clientes", "CdListaPreco", "CdCliente = 1", Lista, TAcao::Nulo, ""},
    {"Fornecedores", "CdClienteEntrega", "CdFornecedor = 1", Cliente, TAcao::Nulo, ""},
    {"Usuarios", "CdFornecedor", "CdUsuario = 1", Firma, TAcao::Nulo, ""},
    {"Pedidos", "CdPedidoPai", "CdPedido = 1", Pedido, TAcao::Nulo, ""},
    {"Obras", "CdCliente", "CdObra = 1", Cliente, TAcao::Recusa, "possui obras"},
    {"Pedaux", "CdClienteEntrega", "CdPedido = 1", Cliente, TAcao::Recusa, "possui pedidos"},
    {"Pedaux", "CdClienteCobranca", "CdPedido = 1", Cliente, TAcao::Recusa, "possui pedidos"},
    {"ItensFaturasPedido", "CdCliente", "CdPedido = 1 AND CdItem = 1", Cliente, TAcao::Recusa,
     "fk_itensfaturaspedido_clientes"},
    {"ClientesEspecies", "CdCliente", "CdEspecieCarga = 1", ClienteDireto, TAcao::Cascata, ""},
};

// The fixture rows the cases point elsewhere, as they were.
const char *const Fixture =
    "UPDATE Clientes SET CdListaPreco = NULL; UPDATE Fornecedores SET CdClienteEntrega = NULL;"
    "UPDATE Usuarios SET CdFornecedor = NULL; UPDATE Pedidos SET CdPedidoPai = NULL; UPDATE Obras SET CdCliente = 1;"
    "UPDATE Pedaux SET CdClienteEntrega = NULL, CdClienteCobranca = NULL;"
    "DELETE FROM ItensFaturasPedido; INSERT INTO ItensFaturasPedido (CdPedido, CdItem, CdCliente, QtProduto) VALUES (1, 1, 1, 1);"
    "DELETE FROM ClientesEspecies; INSERT INTO ClientesEspecies (CdCliente, CdEspecieCarga) VALUES (1, 1);";

// A draw and the table whose key lock it must hold.
struct TSorteio {
    const char *Nome;
    const char *Tabela;
    std::function<void()> Sorteia;
};

const std::vector<TSorteio> &Sorteios()
{
    static const std::vector<TSorteio> s = {
        {"item do pedido (janela)", "Itensped",
         [] { ProximoItem(QStringLiteral("Itensped"), QStringLiteral("CdItem"), QStringLiteral("CdPedido"), 1); }},
        {"SPIncluirItensPedido", "Itensped", [] { Executa(QStringLiteral("SELECT SPIncluirItensPedido(1, 1, 0, 1)")); }},
        {"comissão do pedido", "PedidosComissoes",
         [] { ProximoItem(QStringLiteral("PedidosComissoes"), QStringLiteral("CdItemComissao"), QStringLiteral("CdPedido"), 1); }},
        {"SPCopiaInsumo", "Insumos", [] { Executa(QStringLiteral("SELECT SPCopiaInsumo(1)")); }},
        {"código do produto na firma", "Produtos", [] { TDMProdutos::ProximoCodigoProduto(1); }},
        {"SPCopiaProduto", "Produtos", [] { Executa(QStringLiteral("SELECT SPCopiaProduto(1)")); }},
        {"item do produto por firma", "ProdutosFornecedores", [] { TDMProdutos::ProximoItemFornecedor(1); }},
        {"item do modelo de proposta", "IModeprop", [] { TDMPropostas(nullptr).ProximoItem(); }},
    };
    return s;
}
} // namespace

class TestChaves : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    std::unique_ptr<TConexao> m_outra;  // another workstation

    bool OutraObtemTrava(const QString &tabela)
    {
        return ValorUnico(QStringLiteral("SELECT pg_try_advisory_xact_lock(20160905, hashtext(lower(:t)))"),
                          {{QStringLiteral("t"), tabela}}, m_outra.get())
            .toBool();
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<TBancoTeste>(QStringLiteral("chaves"));
        m_banco->AplicaUpgrade();
        m_outra = std::make_unique<TConexao>(QStringLiteral("outra"), TConexao::TPapel::Auxiliar);
        const TParametrosConexao p = m_banco->Parametros();
        m_outra->DefineGancho([p] { return p; });
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (1, 'Firma', 'Firma');"
            "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia) VALUES (1, 'Cliente', 'Cliente');"
            "INSERT INTO ListaPrecos (CdListaPreco, DsListaPreco) VALUES (1, 'Lista');"
            "INSERT INTO Usuarios (CdUsuario) VALUES (1) ON CONFLICT DO NOTHING;"
            "INSERT INTO Obras (CdObra, DsObra, CdCliente) VALUES (1, 'Obra', 1);"
            "INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor, CdFornecedor, InStatus) VALUES"
            " (1, 'Produto', '7', 1, 1);"
            "INSERT INTO ProdutosFornecedores (CdProduto, CdFornecedor, Item) VALUES (1, 1, 1);"
            "INSERT INTO Insumos (CdInsumo, DsInsumo) VALUES (1, 'Insumo');"
            "INSERT INTO Pedidos (CdPedido, CdFornecedor, CdCliente, InStatus) VALUES (1, 1, 1, 1);"
            "INSERT INTO Pedaux (CdPedido) VALUES (1);"
            "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto) VALUES (1, 1, 1, 1);"));
    }
    void cleanupTestCase()
    {
        m_outra.reset();
        m_banco.reset();
    }

    // Deletes the newest row, draws the next key (the same one) and inserts
    // a row under it: the row that named the deleted key must not name the
    // new row.
    void naoReanexaAoNovo_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < int(std::size(Casos)); ++i)
            QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(QLatin1String(Casos[i].Tabela), QLatin1String(Casos[i].Coluna))))
                << i;
    }
    void naoReanexaAoNovo()
    {
        QFETCH(int, caso);
        const TCaso &c = Casos[caso];
        const TReferencia &r = c.Referencia;
        const QString tabela = QLatin1String(r.Tabela), chave = QLatin1String(r.Chave);
        const QString le = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(QLatin1String(c.Coluna), QLatin1String(c.Tabela),
                                                                            QLatin1String(c.Onde));
        const auto insere = [&] {
            TTransacao t;
            const int k = ProximoCodigo(tabela, chave);
            Executa(QLatin1String(r.Insere), {{QStringLiteral("k"), k}});
            t.Confirma();
            return k;
        };
        ExecutaVarios(QLatin1String(Fixture));
        const int k = insere();
        const TParametros pk{{QStringLiteral("k"), k}};
        Executa(QStringLiteral("UPDATE %1 SET %2 = :k WHERE %3").arg(QLatin1String(c.Tabela), QLatin1String(c.Coluna),
                                                                   QLatin1String(c.Onde)),
                pk);
        QCOMPARE(ValorUnico(le).toInt(), k);

        QString recusa;
        try {
            Executa(QLatin1String(r.Exclui), pk);
        } catch (const EErroBanco &e) {
            recusa = e.Mensagem();
        }
        const int restantes = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :k").arg(tabela, chave), pk).toInt();
        if (c.Acao == TAcao::Recusa) {
            QVERIFY2(recusa.contains(QString::fromUtf8(c.Mensagem)), qPrintable(recusa));
            QCOMPARE(restantes, 1);
            QCOMPARE(ValorUnico(le).toInt(), k);
        } else {
            QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
            QCOMPARE(restantes, 0);
            QCOMPARE(insere(), k);  // the deleted key comes back
            const QVariant v = ValorUnico(le);
            if (c.Acao == TAcao::Nulo)
                QVERIFY2(v.isValid() && v.isNull(), qPrintable(v.toString()));
            else
                QVERIFY2(!v.isValid(), qPrintable(v.toString()));
        }
        ExecutaVarios(QLatin1String(Fixture));
        Executa(QLatin1String(r.Exclui), pk);
    }

    // An old database whose rows name deleted rows still gets the key: not
    // validated while those rows are there, validated by a later upgrade
    // once they are gone. Every replay runs without failures.
    void chaveSobreDadosAntigos()
    {
        const QString validada = QStringLiteral("SELECT convalidated FROM pg_constraint WHERE conname = 'fk_clientes_listaprecos'");
        Executa(QStringLiteral("ALTER TABLE Clientes DROP CONSTRAINT fk_clientes_listaprecos"));
        Executa(QStringLiteral("UPDATE Clientes SET CdListaPreco = 999 WHERE CdCliente = 1"));
        for (const bool orfa : {true, true, false}) {
            if (!orfa)
                Executa(QStringLiteral("UPDATE Clientes SET CdListaPreco = NULL WHERE CdCliente = 1"));
            const TResultadoScript r = ExecutaScriptsDoSistema();
            QVERIFY2(r.Ok(), qPrintable(r.Resumo()));
            QCOMPARE(ValorUnico(validada).toBool(), !orfa);
            // Unvalidated, it already refuses new orphans.
            QVERIFY_THROWS_EXCEPTION(EErroBanco, Executa(QStringLiteral("UPDATE Clientes SET CdListaPreco = 998 WHERE CdCliente = 1")));
        }
    }

    // While a transaction draws a key, another workstation cannot take the
    // table's key lock; it can once the transaction ends.
    void sorteioSeguraTrava_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < int(Sorteios().size()); ++i)
            QTest::newRow(Sorteios()[i].Nome) << i;
    }
    void sorteioSeguraTrava()
    {
        QFETCH(int, caso);
        const TSorteio &s = Sorteios()[caso];
        const QString tabela = QString::fromLatin1(s.Tabela);
        QVERIFY(OutraObtemTrava(tabela));
        {
            TTransacao t;
            s.Sorteia();
            QVERIFY(!OutraObtemTrava(tabela));
        }
        QVERIFY(OutraObtemTrava(tabela));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestChaves t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_Chaves.moc"
