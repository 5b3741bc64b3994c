// The current-document fields of the parameters data module and the print
// scope that clears them, and the shared datasets and procedures that other
// windows open through the module, on a real server.

#include "params/UDamParametros.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/StoredProc.h"
#include "support/BancoTeste.h"

#include <QTest>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The eleven fields as one comparable text, to show which one is left.
QStringList Campos(const TDocumentoParametros &d)
{
    // The order here is the contract: Vazios and the expected list in Imprime are compared
    // position by position, so a new field has to be added at the same place in each. Joining the
    // two lists with a bar turns each into one string, and an empty list into an empty string.
    return {QString::number(d.CdClienteDoc), QString::number(d.CdFornecedorDoc), QString::number(d.CdPedidoDoc),
            d.DsEmailFornecedorDoc, d.DsEmailClienteDoc, d.DsEmailTransportadoraDoc, d.DsEmailRepresentanteDoc,
            d.DsAssuntoEmailDoc, d.DsAnexoEmailDoc, d.ListaEmailDoc.join(u'|'), d.ListaTxtDoc.join(u'|')};
}

// Three codes at zero, then eight empty strings for the four addresses, the subject, the
// attachment and the two joined lists. Qt treats a null and an empty QString as equal, so it makes
// no difference which of the two a cleared field holds.
const QStringList Vazios = {u"0"_s, u"0"_s, u"0"_s, {}, {}, {}, {}, {}, {}, {}, {}};

// Each field gets a value of its own, so two fields swapped on the way into the module show up in
// the comparison in Imprime.
TDocumentoAtual::TDados DadosPedido()
{
    TDocumentoAtual::TDados d;
    d.CdCliente = 11;
    d.CdFornecedor = 22;
    d.CdPedido = 33;
    d.DsEmailFornecedor = u"firma@x.com"_s;
    d.DsEmailCliente = u"cliente@x.com"_s;
    d.DsEmailTransportadora = u"transp@x.com"_s;
    d.DsEmailRepresentante = u"vend@x.com"_s;
    d.DsAssuntoEmail = u"Pedido Nr. 33 - Empresa"_s;
    d.DsAnexoEmail = u"Pedido33.pdf"_s;
    return d;
}

// What a print does while its preview runs.
void Imprime(TDMParametros &dm, bool falha)
{
    // The scope object fills the module's fields when it is built and must clear them when it is
    // destroyed. It is a named local so that it lives until the function ends, by return or by
    // exception.
    TDocumentoAtual documento(dm, DadosPedido());
    // Writing through Documento() must reach the same fields that Campos reads from dm. The empty
    // middle entry has to survive as an entry, which is why the joined text expected below has two
    // bars in a row.
    documento.Documento().ListaEmailDoc << u"Pedido Nr. 33"_s << QString() << u"Empresa"_s;
    documento.Documento().ListaTxtDoc << u"linha 1"_s;
    // By default a failed QCOMPARE returns from this helper, not from the test slot. The scope is
    // still closed then, but the throw below is not reached and the caller carries on with its own
    // checks.
    QCOMPARE(Campos(dm), QStringList({u"11"_s, u"22"_s, u"33"_s, u"firma@x.com"_s, u"cliente@x.com"_s,
                                      u"transp@x.com"_s, u"vend@x.com"_s, u"Pedido Nr. 33 - Empresa"_s,
                                      u"Pedido33.pdf"_s, u"Pedido Nr. 33||Empresa"_s, u"linha 1"_s}));
    // Thrown while documento is still alive and its fields are full, so the clearing has to come
    // from its destructor during unwinding.
    if (falha)
        throw std::runtime_error("preview failed");
}

// Reads one field from each row, top to bottom, so callers check the order of the rows as well as
// their content. The dataset must already be open. It is rewound first, left at its end, and
// closing it is up to the caller. Taking the base class lets queries and procedure results share
// this helper.
QStringList Coluna(TDataSet &ds, const QString &campo)
{
    QStringList r;
    for (ds.First(); !ds.Eof(); ds.Next())
        r << ds.FieldByName(campo).AsString();
    return r;
}

// Statements run in this order, so firms, representatives and clients exist before the rules,
// orders and titles that name them. Clients 911 to 916 each stand for one case of the activation
// routine. Their dates are relative to now, so that 2 days stays inside and 90 days outside the 30
// set in Config whenever the test runs, while the orders checked by period have fixed 2016 dates.
const char *const Fixture[] = {
    "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, PcComissao) VALUES"
    " (901, 'Firma Um', 'F1', 5), (902, 'Firma Dois', 'F2', NULL), (903, 'Firma Tres', 'F3', NULL)",
    "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, PcComissao) VALUES"
    " (901, 'Vendedor Um', 'V1', 20), (902, 'Vendedor Dois', 'V2', 15)",
    "INSERT INTO ConfigComissao (CdConfigComissao, CdFornecedor, CdRepresentante, PcComissao, PcComissaoFixo)"
    " VALUES (901, 901, 902, 0, 3)",
    "INSERT INTO MotivosBloqueio (CdMotivoBloqueio, DsMotivoBloqueio) VALUES (901, 'Sem pedidos'), (902, 'Outro')",
    "INSERT INTO Clientes (CdCliente, DsCliente, CdCidade, InStatus, CdMotivoBloqueio, DtClienteDesde) VALUES"
    " (901, 'Cliente Um', 1, NULL, NULL, NULL), (902, 'Cliente Dois', NULL, NULL, NULL, NULL),"
    " (911, 'Recente', NULL, 1, NULL, NULL), (912, 'Antigo', NULL, 1, NULL, NULL),"
    " (913, 'Novo sem data', NULL, 1, NULL, NULL),"
    " (914, 'Sem pedidos', NULL, 1, NULL, LOCALTIMESTAMP - interval '400 days'),"
    " (915, 'Voltou', NULL, 0, 901, NULL), (916, 'Bloqueado a mao', NULL, 0, 902, NULL)",
    "INSERT INTO Pedidos (CdPedido, CdCliente, CdFornecedor, CdRepresentante, DtFechamento, PcComissao) VALUES"
    " (901, 901, 901, 901, NULL, 1), (902, 901, 901, 902, '2016-03-01', 1), (903, 901, 902, 901, '2016-01-01', 1),"
    " (911, 911, 903, NULL, LOCALTIMESTAMP - interval '2 days', 1),"
    " (912, 912, 903, NULL, LOCALTIMESTAMP - interval '90 days', 1),"
    " (915, 915, 903, NULL, LOCALTIMESTAMP - interval '1 day', 1),"
    " (916, 916, 903, NULL, LOCALTIMESTAMP - interval '1 day', 1)",
    "INSERT INTO Titulos (CdTitulo, NrDocumento, CdCliente, CdFornecedor, VlTitulo) VALUES"
    " (901, 'DOC-1', 901, 901, 10), (902, 'DOC-2', NULL, 902, 20), (903, 'DOC-3', NULL, NULL, 30)",
    "INSERT INTO Filiais (CdFilial, DsFilial, InTipo) VALUES ('F7', 'Filial Oculta', 1)",
    "INSERT INTO Bancos (CdBanco, DsBanco) VALUES ('901', 'Banco Nove')",
    "INSERT INTO Contas (NrConta, DsConta, CdBanco, InTipoConta) VALUES ('C-1', 'Um', '901', 1),"
    " ('C-3', 'Oculta', '901', 3)",
    "INSERT INTO Usuarios (CdUsuario, DsUsuario) VALUES (901, 'Ana'), (902, 'SA')",
    "INSERT INTO Categori (CdCategoria, DsCategoria, InCategoria, InClassificacao) VALUES"
    " (901, 'Materiais', 'I', 'I'), (902, 'Servicos', 'I', 'S')",
    "INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto, CdReferencia, InTipoGrupo, CdCategoria) VALUES"
    " (901, 'Ferragens', '01', 1, 901), (902, 'Parafusos', '0101', 1, 901), (903, 'Pintura', '02', 1, 902),"
    " (904, 'Camisas', '03', 0, NULL)",
    "INSERT INTO Insumos (CdInsumo, CdReferencia, DsInsumo, CdCategoria) VALUES"
    " (901, '010101', 'Parafuso 3mm', 901), (902, '0102', 'Prego', 901), (903, '0201', 'Pintura interna', 902),"
    " (904, '99', 'Solto', NULL)",
    "UPDATE Config SET QtDiasClienteFabrica = 30, CdMotivoBloqueio = 901",
};

} // namespace

// All slots share one database and one module, and QTest runs them in declaration order. The
// procedure tests near the end rewrite clients and orders, so a test that needs the rows as loaded
// belongs before them. Queries are shared too, so each slot closes what it opened.
class TestUDocumentoAtual : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    // Declared after m_banco so that it is destroyed first, even when cleanupTestCase does not get
    // to reset it.
    std::unique_ptr<TDMParametros> m_dm;

private slots:
    void initTestCase()
    {
        // The upgrade comes before the inserts because the fixture rows are written for the
        // upgraded tables. The module is built last, over a database that already has its schema
        // and data.
        m_banco = std::make_unique<TBancoTeste>(u"documentoatual"_s);
        m_banco->AplicaUpgrade();
        for (const char *sql : Fixture)
            Executa(QString::fromUtf8(sql));
        m_dm = std::make_unique<TDMParametros>();
    }
    void cleanupTestCase()
    {
        // Reverse order of creation: the module's datasets work on the database, so they go before
        // it does.
        m_dm.reset();
        m_banco.reset();
    }

    // Must stay ahead of the print tests. Once a print has run, empty fields would prove that they
    // were cleared, not that a new module starts without a document.
    void novoModuloSemDocumento() { QCOMPARE(Campos(*m_dm), Vazios); }

    // However the print ends, no field is left for a later report to mail.
    void impressaoLimpaAoTerminar_data()
    {
        QTest::addColumn<bool>("falha");
        QTest::newRow("normal") << false;
        QTest::newRow("excecao") << true;
    }
    void impressaoLimpaAoTerminar()
    {
        // Comparing lancou with falha shows that the scope lets the exception out instead of
        // swallowing it, and that the normal print throws nothing. By the time the fields are
        // checked, Imprime has been left and its scope is gone in both cases.
        QFETCH(bool, falha);
        bool lancou = false;
        try {
            Imprime(*m_dm, falha);
        } catch (const std::runtime_error &) {
            lancou = true;
        }
        QCOMPARE(lancou, falha);
        QCOMPARE(Campos(*m_dm), Vazios);
    }

    // A print starts from an empty document: what another piece of code left
    // in the fields (here, a text image) is not mailed with this one.
    void impressaoComecaVazia()
    {
        // Leftovers of two kinds, a list and a number, in fields that dados below does not set. If
        // the scope copied only the values it was given, 77 and the old line would still be there.
        m_dm->ListaTxtDoc << u"pedido anterior"_s;
        m_dm->CdPedidoDoc = 77;
        TDocumentoAtual::TDados dados;
        dados.DsAssuntoEmail = u"Relatório Financeiro"_s;
        {
            TDocumentoAtual documento(*m_dm, dados);
            QCOMPARE(m_dm->CdPedidoDoc, 0);
            QVERIFY(m_dm->ListaTxtDoc.isEmpty());
            QCOMPARE(m_dm->DsAssuntoEmailDoc, u"Relatório Financeiro"_s);
        }
        // The end of the scope empties the fields and does not put back what was there before:
        // neither 77 nor the earlier text returns.
        QCOMPARE(Campos(*m_dm), Vazios);
    }

    // ---- Shared datasets: each opens with its parameters on the current schema.
    void datasetsAbrem_data()
    {
        // An empty parametro means the query is opened without setting one. Where linhas is 0 the
        // row mainly shows that the SQL runs on the schema, while the other counts also check the
        // filter or join.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("parametro");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("linhas");
        QTest::newRow("qCliente") << u"qCliente"_s << u"CdCliente"_s << QVariant(901) << 1;
        QTest::newRow("qFornecedor") << u"qFornecedor"_s << u"CdFornecedor"_s << QVariant(901) << 1;
        QTest::newRow("pQryPessoas") << u"pQryPessoas"_s << u"CdCliente"_s << QVariant(901) << 0;
        QTest::newRow("qPessoaContatoEmail") << u"qPessoaContatoEmail"_s << u"DsPessoa"_s << QVariant(u"X"_s) << 0;
        QTest::newRow("qProdutoDescCompl") << u"qProdutoDescCompl"_s << u"CdProduto"_s << QVariant(1) << 0;
        QTest::newRow("qItensGrade") << u"qItensGrade"_s << u"CdGrade"_s << QVariant(1) << 0;
        QTest::newRow("qEstados") << u"qEstados"_s << QString() << QVariant() << 28;
        QTest::newRow("qRepresentantes") << u"qRepresentantes"_s << QString() << QVariant() << 2;
        QTest::newRow("qFornecedoresProduto") << u"qFornecedoresProduto"_s << QString() << QVariant() << 0;
        // Two firms from three titles: 901 and 902 name a firm each, and 903 has none.
        QTest::newRow("qFornecedoresTitulo") << u"qFornecedoresTitulo"_s << QString() << QVariant() << 2;
        QTest::newRow("qClientes") << u"qClientes"_s << QString() << QVariant() << 5;
        QTest::newRow("qObras") << u"qObras"_s << QString() << QVariant() << 0;
        QTest::newRow("qGruposProduto") << u"qGruposProduto"_s << QString() << QVariant() << 0;
        QTest::newRow("qInsumos") << u"qInsumos"_s << QString() << QVariant() << 4;
        QTest::newRow("qClassificacoesFiscais") << u"qClassificacoesFiscais"_s << QString() << QVariant() << 0;
        QTest::newRow("qUnidades") << u"qUnidades"_s << QString() << QVariant() << 0;
        QTest::newRow("qStatusPedido") << u"qStatusPedido"_s << QString() << QVariant() << 0;
        QTest::newRow("pQryTitulosDoc") << u"pQryTitulosDoc"_s << u"NrDocumento"_s << QVariant(u"DOC-2"_s) << 1;
        QTest::newRow("pQryClientes") << u"pQryClientes"_s << u"CdCliente"_s << QVariant(902) << 1;
        QTest::newRow("pQryFornecedores") << u"pQryFornecedores"_s << u"CdFornecedor"_s << QVariant(902) << 1;
        QTest::newRow("pQryKitsInsumos") << u"pQryKitsInsumos"_s << u"CdKitInsumo"_s << QVariant(1) << 0;
    }
    void datasetsAbrem()
    {
        QFETCH(QString, nome);
        QFETCH(QString, parametro);
        QFETCH(QVariant, valor);
        QFETCH(int, linhas);
        // Maps the row's name to the module's own query, which stays owned by the module. A name
        // missing here makes at() throw std::out_of_range instead of yielding a null pointer, so a
        // new data row needs an entry in this map as well.
        const std::map<QString, TQuery *> datasets = {
            {u"qCliente"_s, m_dm->qCliente}, {u"qFornecedor"_s, m_dm->qFornecedor},
            {u"pQryPessoas"_s, m_dm->pQryPessoas}, {u"qPessoaContatoEmail"_s, m_dm->qPessoaContatoEmail},
            {u"qProdutoDescCompl"_s, m_dm->qProdutoDescCompl}, {u"qItensGrade"_s, m_dm->qItensGrade},
            {u"qEstados"_s, m_dm->qEstados}, {u"qRepresentantes"_s, m_dm->qRepresentantes},
            {u"qFornecedoresProduto"_s, m_dm->qFornecedoresProduto},
            {u"qFornecedoresTitulo"_s, m_dm->qFornecedoresTitulo}, {u"qClientes"_s, m_dm->qClientes},
            {u"qObras"_s, m_dm->qObras}, {u"qGruposProduto"_s, m_dm->qGruposProduto},
            {u"qInsumos"_s, m_dm->qInsumos}, {u"qClassificacoesFiscais"_s, m_dm->qClassificacoesFiscais},
            {u"qUnidades"_s, m_dm->qUnidades}, {u"qStatusPedido"_s, m_dm->qStatusPedido},
            {u"pQryTitulosDoc"_s, m_dm->pQryTitulosDoc}, {u"pQryClientes"_s, m_dm->pQryClientes},
            {u"pQryFornecedores"_s, m_dm->pQryFornecedores}, {u"pQryKitsInsumos"_s, m_dm->pQryKitsInsumos},
        };
        TQuery &q = *datasets.at(nome);
        // The parameter has to be set before Open, since that is when the statement runs with it.
        if (!parametro.isEmpty())
            q.SetParam(parametro, valor);
        q.Open();
        QCOMPARE(q.RecordCount(), linhas);
        q.Close();
    }

    // Client 901 is loaded with city 1, which the fixture does not insert, so that city must
    // already be in the database. The name, state and area code are reached through that link and
    // not stored with the client row.
    void qClienteTrazCidadeEEstado()
    {
        TQuery &q = *m_dm->qCliente;
        q.SetParam(u"CdCliente"_s, 901);
        q.Open();
        QCOMPARE(q.FieldByName(u"DsCidade"_s).AsString(), u"BLUMENAU"_s);
        QCOMPARE(q.FieldByName(u"CdEstado"_s).AsString(), u"SC"_s);
        QCOMPARE(q.FieldByName(u"DsDdd"_s).AsString(), u"47"_s);
        q.Close();
    }

    // The latest closed order; an order without a date never counts as latest.
    void ultimoPedido()
    {
        // Client 901 has order 901 without a date, 902 of March 2016 and 903 of January 2016, so
        // 902 is expected. The undated order matters because PostgreSQL puts nulls first in a
        // descending sort, where it would win unless it is excluded.
        TQuery &q = *m_dm->qUltimoPedido;
        q.SetParam(u"CdCliente"_s, 901);
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.FieldByName(u"CdPedido"_s).AsInteger(), 902);
        q.Close();
        // The same query is reused with another client, so it is closed before the new value is
        // set. Client 902 has no orders and must give no row at all, not one row of nulls as a
        // bare MAX would.
        q.SetParam(u"CdCliente"_s, 902);
        q.Open();
        QVERIFY(q.IsEmpty());
        q.Close();
    }

    void listas()
    {
        TQuery &firmas = *m_dm->qFornecedoresPedido;
        firmas.Open();
        QCOMPARE(Coluna(firmas, u"DsFantasia"_s), QStringList({u"F1"_s, u"F2"_s, u"F3"_s}));
        firmas.Close();
        // Every branch, hidden ones too; accounts of InTipoConta 3 left out.
        TQuery &filiais = *m_dm->qFiliais;
        filiais.Open();
        // Checks for membership and not the whole list, so the test does not depend on which other
        // branches the database holds.
        QVERIFY(Coluna(filiais, u"CdFilial"_s).contains(u"F7"_s));
        filiais.Close();
        TQuery &contas = *m_dm->qContas;
        contas.Open();
        QCOMPARE(Coluna(contas, u"NrConta"_s), QStringList({u"C-1"_s}));
        contas.Close();
        // The administrator login is never listed, in any letter case.
        TQuery &usuarios = *m_dm->qUsuarios;
        usuarios.Open();
        QCOMPARE(Coluna(usuarios, u"DsUsuario"_s), QStringList({u"Ana"_s}));
        usuarios.Close();
        // The period covers 2016 up to the last second of 31 December. Order 901 drops out for
        // lack of a date, and 911 to 916 are dated close to the day of the run. The expected order
        // is not by date: 902 is from March and 903 from January.
        TQuery &pedidos = *m_dm->qPedidosComissao;
        pedidos.SetParam(u"DtInicial"_s, QDateTime(QDate(2016, 1, 1), QTime(0, 0)));
        pedidos.SetParam(u"DtFinal"_s, QDateTime(QDate(2016, 12, 31), QTime(23, 59, 59)));
        pedidos.Open();
        QCOMPARE(Coluna(pedidos, u"CdPedido"_s), QStringList({u"902"_s, u"903"_s}));
        pedidos.Close();
    }

    // The title's party: the client when there is one, else the firm.
    void titulosComParte_data()
    {
        QTest::addColumn<int>("titulo");
        QTest::addColumn<QString>("parte");
        QTest::newRow("cliente e firma") << 901 << u"Cliente Um"_s;
        QTest::newRow("so firma") << 902 << u"Firma Dois"_s;
        QTest::newRow("nenhum") << 903 << QString();
    }
    void titulosComParte()
    {
        QFETCH(int, titulo);
        QFETCH(QString, parte);
        TQuery &q = *m_dm->pQryTitulos;
        q.SetParam(u"CdTitulo"_s, titulo);
        q.Open();
        // Title 903 has neither client nor firm but must still come back as one row, so the
        // lookups of both parties may not drop a title that lacks them. Its party then reads as
        // empty text, which equals the null QString in the data row.
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.FieldByName(u"DsClienteFornecedor"_s).AsString(), parte);
        q.Close();
    }

    // ---- Procedures

    void inativaAtivaClientes()
    {
        // With 30 days and reason 901 in Config, the result counts the clients whose status
        // changed: 912 and 914 are switched off and 915 is switched on, which makes 3. Clients 901
        // and 902, loaded with a null status, are not in that count.
        TStoredProc &sp = *m_dm->SPInativaAtivaClientes;
        sp.ExecProc();
        QCOMPARE(sp.Resultado().toInt(), 3);
        // COALESCE turns a missing reason into 0, so each client fits one text of the form code,
        // status, reason. For 915 this also shows that the reason is removed when the client
        // becomes active again.
        QSqlQuery q = Executa(u"SELECT CdCliente, InStatus, COALESCE(CdMotivoBloqueio, 0) FROM Clientes"
                              u" WHERE CdCliente > 910 ORDER BY CdCliente"_s);
        QStringList estado;
        while (q.next())
            estado << u"%1:%2:%3"_s.arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt());
        QCOMPARE(estado, QStringList({
                             u"911:1:0"_s,    // order within the period
                             u"912:0:901"_s,  // only an old order
                             u"913:1:0"_s,    // no order and no date to count from
                             u"914:0:901"_s,  // no order, client for long
                             u"915:1:0"_s,    // blocked by this routine, ordered again
                             u"916:0:902"_s,  // blocked by hand stays blocked
                         }));
        QVERIFY(!ValorUnico(u"SELECT DtInativacaoClientes FROM Config"_s).isNull());
        // A second run changes nothing.
        sp.ExecProc();
        QCOMPARE(sp.Resultado().toInt(), 0);
    }

    void atualizaComissaoPedidos()
    {
        // The procedure object belongs to the module, so old parameters are cleared first.
        // Representative 0 does not narrow the run: order 902 belongs to representative 902 and is
        // still updated. @LinhasAfetadas goes in as 0 and is read back as the number of orders
        // changed.
        TStoredProc &sp = *m_dm->SPAtualizaComissaoPedidos;
        sp.ClearParams();
        sp.SetParam(u"@CdFornecedor"_s, 901);
        sp.SetParam(u"@CdRepresentante"_s, 0);
        sp.SetParam(u"@DtInicial"_s, QDateTime(QDate(2016, 1, 1), QTime(0, 0)));
        sp.SetParam(u"@DtFinal"_s, QDateTime(QDate(2016, 12, 31), QTime(23, 59, 59)));
        sp.SetParam(u"@LinhasAfetadas"_s, 0);
        sp.ExecProc();
        QCOMPARE(sp.Param(u"@LinhasAfetadas"_s).toInt(), 1);  // order 902 only: 901 has no date, 903 another firm
        QSqlQuery q = Executa(u"SELECT PcComissao, PcComissao2, InComissao2 FROM Pedidos WHERE CdPedido = 902"_s);
        QVERIFY(q.next());
        // The order was loaded with 1. The 5 is the percentage of firm 901, and the 3 below comes
        // from the ConfigComissao row that pairs firm 901 with representative 902, not from that
        // representative's own 15.
        QCOMPARE(Moeda::DeVariant(q.value(0)), Moeda(5));
        QCOMPARE(Moeda::DeVariant(q.value(1)), Moeda(3));  // the rule's fixed percentage
        QCOMPARE(q.value(2).toInt(), 1);
        QCOMPARE(ValorUnico(u"SELECT PcComissao FROM Pedidos WHERE CdPedido = 903"_s).toString(), u"1.0000"_s);
        // One changed order, one audit row. The count takes in every audit row for Pedidos, so an
        // earlier test that makes an audited change to an order would upset it.
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM LogAuditoria WHERE DsTabela = 'Pedidos'"_s).toInt(), 1);
        // Runs again with the parameters still set. Order 902 already holds the new values, so the
        // count must fall from 1 to 0, which also shows that the output is written afresh on each
        // run.
        sp.ExecProc();
        QCOMPARE(sp.Param(u"@LinhasAfetadas"_s).toInt(), 0);
    }

    void hierarquia()
    {
        // The tree mixes product groups and items, linked by the start of their references: 01 is
        // at level 0, 0101 at 1 and item 010101 at 2. Item 99 has no group above it and stands at
        // level 0. Group 03, loaded with type 0 and no category, does not appear. Parents come
        // before their children.
        TStoredProc &gera = *m_dm->SPGruposProdutoHierarquico;
        gera.Open();
        QStringList nos;
        for (gera.First(); !gera.Eof(); gera.Next())
            nos << gera.FieldByName(u"CdReferencia"_s).AsString() + u':' + gera.FieldByName(u"Nivel"_s).AsString();
        gera.Close();
        QCOMPARE(nos, QStringList({u"01:0"_s, u"0101:1"_s, u"010101:2"_s, u"0102:1"_s, u"02:0"_s, u"0201:1"_s,
                                   u"99:0"_s}));
    }

    void consultaHierarquia_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("categoria");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("referencias");
        // Each filter is off at its neutral value, a null text or category 0, so this row returns
        // the full tree.
        QTest::newRow("tudo") << QString() << 0 << QString()
                              << QStringList({u"01"_s, u"0101"_s, u"010101"_s, u"0102"_s, u"02"_s, u"0201"_s, u"99"_s});
        // Type S is the classification of category 902, which holds group 02 and item 0201.
        QTest::newRow("servicos") << u"S"_s << 0 << QString() << QStringList({u"02"_s, u"0201"_s});
        QTest::newRow("categoria") << QString() << 901 << QString()
                                   << QStringList({u"01"_s, u"0101"_s, u"010101"_s, u"0102"_s});
        // A match deep in the tree brings the groups above it.
        QTest::newRow("texto") << QString() << 0 << u"3MM"_s << QStringList({u"01"_s, u"0101"_s, u"010101"_s});
        // As a LIKE wildcard the percent sign would match every description. Taken literally it
        // matches none of them, so the result is empty.
        QTest::newRow("texto literal") << QString() << 0 << u"%"_s << QStringList();
    }
    void consultaHierarquia()
    {
        QFETCH(QString, tipo);
        QFETCH(int, categoria);
        QFETCH(QString, texto);
        QFETCH(QStringList, referencias);
        TStoredProc &sp = *m_dm->SPConsultaGruposProdutoHierarquico;
        // One procedure object serves all the data rows, so each starts without the parameters of
        // the row before.
        sp.ClearParams();
        // Qt SQL binds a null QString as NULL, and comparing with NULL in SQL is neither true nor
        // false. A null text is therefore replaced by a literal before it is passed, here and for
        // the search text.
        sp.SetParam(u"@InTipoCategoria"_s, tipo.isNull() ? u""_s : tipo);
        sp.SetParam(u"@CdCategoria"_s, categoria);
        sp.SetParam(u"@DsLocalizar"_s, texto.isNull() ? u""_s : texto);
        sp.Open();
        QCOMPARE(Coluna(sp, u"CdReferencia"_s), referencias);
        sp.Close();
    }
};

// Creates the application object that Qt needs to load its SQL drivers, then runs the slots. The
// moc include below is needed because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TestUDocumentoAtual)
#include "tst_UDocumentoAtual.moc"
