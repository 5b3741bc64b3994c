// The commission and delivery reports on a fixture whose figures were
// worked out by hand: open and received commissions in the agency's, the
// agent's and the net view, per agent and firm with the agent summary;
// open and made deliveries; commissions on deliveries with "Idem" for a
// delivery's further installments, per firm and production unit.

#include "Formatos.h"
#include "UMensagens.h"
#include "analysis/URelComissoes.h"
#include "analysis/UConsultaPartes.h"
#include "analysis/URelEntregas.h"
#include "analysis/USelPedidos.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "support/CasaTemporaria.h"
#include "support/PreviewPdf.h"
#include "support/SessaoTeste.h"
#include "support/VerificaPagina.h"
#include "widgets/UDateEdt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

namespace {
TFiltroVendas Marco()
{
    TFiltroVendas f;
    f.DtInicial = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    f.DtFinal = QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59));
    return f;
}

QString Dinheiro(const TField &f) { return f.AsMoeda().ParaTexto(2); }
} // namespace

class TestRelComissoes : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QStringList m_mensagens;
    QTemporaryDir m_pasta;

    QString Imprime(TSelPedidos &s, const QString &arquivo)
    {
        const QString t = TextoDaImpressao([&] { s.btnImprimir->click(); }, m_pasta.filePath(arquivo)).simplified();
        // With KORVANE_CAPTURA set (a folder), the pages are kept there for a look.
        if (const QByteArray pasta = qgetenv("KORVANE_CAPTURA"); !pasta.isEmpty())
            QFile::copy(m_pasta.filePath(arquivo), QString::fromLocal8Bit(pasta) + u'/' + arquivo);
        return t;
    }

    // Each detail line of the pages, in print order: order/installment,
    // order date, due date, then the amounts and the commission's date.
    static QStringList LinhasImpressas(const TPaginasRelatorio &paginas, int tipo)
    {
        QStringList detalhes;
        for (const TPaginaRelatorio &pagina : paginas.Paginas) {
            QMap<double, QMap<double, QString>> porLinha;  // by top, then left
            for (const TItemPagina &i : pagina.Itens)
                if (i.Tipo == TItemPagina::itTexto)
                    porLinha[i.Ret.top()][i.Ret.left()] = i.Texto;
            // A row's line: order, date, client, due date, installment, the
            // amounts (no forecast for received ones), date.
            const int itens = tipo == 0 ? 9 : 8;
            for (const auto &linha : porLinha) {
                const QStringList t = linha.values();
                if (t.size() == itens && t.at(2).startsWith(QStringLiteral("LOJA")))
                    detalhes << (QStringList{t.at(0) + u'/' + t.at(4), t.at(1), t.at(3)} + t.mid(5)).join(u' ');
            }
        }
        return detalhes;
    }

    // March's commissions of kind `tipo` in the net view, as `le` takes them
    // from the opened report (nothing when it found no rows), untied and
    // tied to agent 1.
    std::pair<QStringList, QStringList> LidasLiquidas(int tipo, const std::function<QStringList(TRelComissoes &)> &le)
    {
        TFiltroVendas f = Marco();
        f.InComissao = 2;
        return LeLivreEVinculado(*m_sessao->Login, 1, {10, 11}, [&] {
            TRelComissoes r;
            return r.Monta({}, tipo, f) ? le(r) : QStringList();
        });
    }

    // The open net view of March read in three parts, untied and tied to
    // agent 1, with the orders and installments `pedidos` and `parcelas`
    // insert (taken out again after): the parts read, then each printed line.
    std::pair<QStringList, QStringList> LidasEmPartes(const char *pedidos, const char *parcelas)
    {
        const TPartesPadrao emTres(3, 0);
        Executa(QString::fromUtf8(pedidos));
        const auto apaga = qScopeGuard([] {
            for (const char *tabela : {"Parcpedi", "Pedidos"})
                Executa(QStringLiteral("DELETE FROM %1 WHERE CdPedido > 6").arg(QLatin1String(tabela)));
        });
        Executa(QString::fromUtf8(parcelas));
        return LidasLiquidas(0, [](TRelComissoes &r) {
            return QStringList{QStringLiteral("partes %1").arg(r.qComissoes.PartesLidas())}
                   + LinhasImpressas(*r.Prepara(r.qComissoes), 0);
        });
    }

    static void Confere(const QString &t, const QList<const char *> &esperados)
    {
        for (const char *e : esperados)
            QVERIFY2(t.contains(QString::fromUtf8(e)), qPrintable(QString::fromUtf8(e) + QStringLiteral(" in ") + t));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("relcomissoes"));
        RegistraRelatoriosVendas();
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
        for (const char *sql : {
                 "INSERT INTO Represen (CdRepresentante, DsRepresentante) VALUES (1, 'ANA LIMA'), (2, 'BRUNO')",
                 "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, InTipo) VALUES"
                 " (10, 'LOJA A LTDA', 'LOJA A', 1, 0), (11, 'LOJA B LTDA', 'LOJA B', 1, NULL), (12, 'FILIAL X', 'X', 1, 1)",
                 "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES"
                 " (1, 'FIRMA A LTDA', 'FIRMA A'), (2, 'FIRMA B LTDA', 'FIRMA B')",
                 "INSERT INTO Produtos (CdProduto, DsProduto) VALUES (100, 'CANETA'), (200, 'LAPIS')",
                 "INSERT INTO Condpag (CdCondicao, DsCondicao) VALUES (1, '30/60')",
                 "INSERT INTO Unidades (CdUnidade, DsUnidade) VALUES (1, 'FABRICA SUL')",
                 "INSERT INTO Pedidos (CdPedido, NrPedido, CdCliente, CdFornecedor, CdRepresentante, InStatus,"
                 " DtFechamento, DtEntrega, PcFaturamento, PcComissao, CdCondicao) VALUES"
                 " (1, 'A-1', 10, 1, 1, 1, '2026-03-01', '2026-03-20', 100, 10, 1),"
                 " (2, NULL, 11, 2, 1, 1, '2026-03-02', NULL, 100, 5, NULL),"
                 " (3, NULL, 10, 1, 2, 1, '2026-03-03', NULL, 100, 4, NULL),"
                 " (4, NULL, 12, 1, 1, 1, '2026-03-03', NULL, 100, 10, NULL),"
                 " (5, NULL, 10, 1, 1, 1, '2026-03-03', NULL, 0, 10, NULL),"
                 " (6, NULL, 10, 1, 1, 2, '2026-03-03', NULL, 100, 10, NULL)",
                 // Payment items first: the installments' paid columns below
                 // are the fixture's own (the server keeps them from the items).
                 "INSERT INTO PedidosComissoes (CdPedido, CdItemComissao, CdParcela, DtComissao, VlPagamento,"
                 " VlComissao, VlComissao2) VALUES"
                 " (1, 1, 1, '2026-03-28', 400, 40, 12), (1, 2, 2, '2026-03-31', 100, 0.01, 0),"
                 " (2, 1, 1, '2026-03-28', 250.25, 12.51, 3.75), (2, 2, 1, '2026-03-28', 250.25, 12.52, 3.76),"
                 " (3, 1, 1, '2026-04-02', 500, 50, 0)",
                 "INSERT INTO Parcpedi (CdPedido, CdParcela, DtVencimento, VlParcela, VlComissao, VlComissaoPaga,"
                 " VlComissao2, VlComissao2Paga) VALUES"
                 " (1, 1, '2026-03-10', 1000, 100, 40, 30, 12), (1, 2, '2026-03-20', 1000, 100, 0, 30, 0),"
                 " (1, 3, '2026-04-10', 1000, 100, 0, 30, 0), (2, 1, '2026-03-15', 500.50, 25.03, 25.03, 7.51, 0),"
                 " (3, 1, '2026-03-05', 2000, 80, 79.99, 0, 0), (4, 1, '2026-03-05', 1000, 100, 0, 30, 0),"
                 " (5, 1, '2026-03-05', 1000, 100, 0, 30, 0), (6, 1, '2026-03-05', 1000, 100, 0, 30, 0)",
                 "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, DsCorVariacao)"
                 " VALUES (1, 1, 100, 10, 5, 10, 'AZUL'), (1, 2, 200, 4, 2.50, NULL, NULL), (2, 1, 100, 6, 3, 0, NULL)",
                 "INSERT INTO EntregasItensped (CdPedido, CdItem, DtEntrega, NrNotaFiscal, QtEntrega, QtCancelada,"
                 " VlUnitario, CdUnidade) VALUES (1, 1, '2026-03-22', 'NF1', 6, 0, 4.50, 1),"
                 " (1, 1, '2026-03-25', 'NF2', 4, NULL, 4.50, NULL), (1, 2, '2026-03-22', 'NF1', 1, 1, 2.50, 1)",
                 "INSERT INTO ParcelasEntrega (CdPedido, CdItem, DtEntrega, NrNotaFiscal, DtVencimento, VlParcela,"
                 " VlComissao) VALUES (1, 1, '2026-03-22', 'NF1', '2026-04-21', 13.50, 1.35),"
                 " (1, 1, '2026-03-22', 'NF1', '2026-05-21', 13.50, 1.35),"
                 " (1, 1, '2026-03-25', 'NF2', '2026-04-24', 18.00, 1.80),"
                 " (1, 2, '2026-03-22', 'NF1', '2026-04-21', 2.50, 0.25)",
             })
            Executa(QString::fromUtf8(sql));
        DMParametros->CarregaConfiguracoes();
    }

    // One line per row: agent, firm, order/installment, value, forecast, received.
    void comissoes_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("comissao");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("open, agency") << 0 << 0 << QStringList{"1|1|1/1|1000.00|60.00|0.00", "1|1|1/2|1000.00|100.00|0.00"};
        QTest::newRow("open, agent")
            << 0 << 1
            << QStringList{"1|1|1/1|1000.00|18.00|0.00", "1|1|1/2|1000.00|30.00|0.00", "1|2|2/1|500.50|7.51|0.00"};
        QTest::newRow("open, net, no threshold")
            << 0 << 2
            << QStringList{"1|1|1/1|1000.00|42.00|0.00", "1|1|1/2|1000.00|70.00|0.00", "1|2|2/1|500.50|-7.51|0.00",
                           "2|1|3/1|2000.00|0.01|0.00"};
        QTest::newRow("received, agency") << 1 << 0
                                          << QStringList{"1|1|1/1|400.00|100.00|40.00", "1|2|2/1|500.50|25.03|25.03"};
        QTest::newRow("received, net")
            << 1 << 2
            << QStringList{"1|1|1/1|400.00|70.00|28.00", "1|1|1/2|100.00|70.00|0.01", "1|2|2/1|500.50|17.52|17.52"};
    }
    void comissoes()
    {
        QFETCH(int, tipo);
        QFETCH(int, comissao);
        QFETCH(QStringList, linhas);
        TRelComissoes r;
        TFiltroVendas f = Marco();
        f.InComissao = comissao;
        QVERIFY(r.Monta({}, tipo, f));
        QStringList l;
        for (r.qComissoes.First(); !r.qComissoes.Eof(); r.qComissoes.Next()) {
            auto c = [&](const char *n) -> TField & { return r.qComissoes.FieldByName(QLatin1String(n)); };
            l << QStringLiteral("%1|%2|%3/%4|%5|%6|%7")
                     .arg(c("CdRepresentante").AsString(), c("CdFornecedor").AsString(), c("CdPedido").AsString(),
                          c("CdParcela").AsString(), Dinheiro(c(tipo == 0 ? "VlParcela" : "VlParcelaPaga")),
                          Dinheiro(c("VlPrevisao")), Dinheiro(c("VlComissao")));
        }
        QCOMPARE(l, linhas);
    }

    // Each printed line carries its own row's dates and amounts, in the
    // printed order: order/installment, order date, due date, the amounts
    // as the columns show them (installment or paid, forecast when open,
    // received) and the commission's date: an open one falls due with its
    // installment, a received one on its payment.
    void linhasImpressas_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("comissao");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("open, net") << 0 << 2
                                   << QStringList{"1/1 01/03/26 10/03/26 1.000,00 42,00 0,00 10/03/26",
                                                  "1/2 01/03/26 20/03/26 1.000,00 70,00 0,00 20/03/26",
                                                  "2/1 02/03/26 15/03/26 500,50 -7,51 0,00 15/03/26",
                                                  "3/1 03/03/26 05/03/26 2.000,00 0,01 0,00 05/03/26"};
        QTest::newRow("received, agency") << 1 << 0
                                          << QStringList{"1/1 01/03/26 10/03/26 400,00 40,00 28/03/26",
                                                         "2/1 02/03/26 15/03/26 500,50 25,03 28/03/26"};
    }
    void linhasImpressas()
    {
        QFETCH(int, tipo);
        QFETCH(int, comissao);
        QFETCH(QStringList, linhas);
        TRelComissoes r;
        TFiltroVendas f = Marco();
        f.InComissao = comissao;
        QVERIFY(r.Monta({}, tipo, f));
        QCOMPARE(LinhasImpressas(*r.Prepara(r.qComissoes), tipo), linhas);
    }

    // A closed report's rows and pages are freed, off the clerk's path;
    // opened again it prints the same lines, for an untied login and for
    // one tied to agent 1 (who does not see BRUNO's order 3).
    void fechadoLiberaLinhasEPaginas_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("livre");
        QTest::addColumn<QStringList>("vinculado");
        const QStringList abertas{"1/1 01/03/26 10/03/26 1.000,00 42,00 0,00 10/03/26",
                                  "1/2 01/03/26 20/03/26 1.000,00 70,00 0,00 20/03/26",
                                  "2/1 02/03/26 15/03/26 500,50 -7,51 0,00 15/03/26"};
        QTest::newRow("open, net") << 0 << (abertas + QStringList{"3/1 03/03/26 05/03/26 2.000,00 0,01 0,00 05/03/26"})
                                   << abertas;
        const QStringList recebidas{"1/1 01/03/26 10/03/26 400,00 28,00 28/03/26",
                                    "1/2 01/03/26 20/03/26 100,00 0,01 31/03/26",
                                    "2/1 02/03/26 15/03/26 500,50 17,52 28/03/26"};
        QTest::newRow("received, net") << 1 << recebidas << recebidas;
    }
    void fechadoLiberaLinhasEPaginas()
    {
        QFETCH(int, tipo);
        QFETCH(QStringList, livre);
        QFETCH(QStringList, vinculado);
        TFiltroVendas f = Marco();
        f.InComissao = 2;
        const auto lidas = LeLivreEVinculado(*m_sessao->Login, 1, {10, 11}, [&] {
            QStringList l;
            std::weak_ptr<const TPaginasRelatorio> paginas;
            {
                TRelComissoes r;
                if (!r.Monta({}, tipo, f))
                    return l;
                l = LinhasImpressas(*r.Prepara(r.qComissoes), tipo);
                const int linhas = r.qComissoes.RecordCount();
                r.qComissoes.Close();
                [&] {
                    QVERIFY(r.qComissoes.IsEmpty());
                    QCOMPARE(r.qComissoes.RecordCount(), 0);
                    QVERIFY(r.Monta({}, tipo, f));
                    QCOMPARE(r.qComissoes.RecordCount(), linhas);
                    const auto impressas = r.Prepara(r.qComissoes);
                    paginas = impressas;
                    QCOMPARE(LinhasImpressas(*impressas, tipo), l);
                }();
                // The report still holds the pages it rendered last.
                [&] { QVERIFY(!paginas.expired()); }();
            }
            [&] { QTRY_VERIFY(paginas.expired()); }();
            return l;
        });
        QCOMPARE(lidas.first, livre);
        QCOMPARE(lidas.second, vinculado);
    }

    // A client's name holding what the rows' text form escapes (a
    // backslash, a backslash and N as a null is written, a tab) and an
    // empty fancy name: printed as stored on its row, open and received,
    // untied and tied to agent 1, who serves that client.
    void nomeComEscapesNaLinha_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("livre");
        QTest::addColumn<QStringList>("vinculado");
        const QString loja = QStringLiteral("LOJA A LTDA (LOJA A)");
        const QString sinais = QStringLiteral("LOJA B \\N 50% \\\\ \tÇ ()");
        QTest::newRow("open, net") << 0 << QStringList{loja, loja, sinais, loja} << QStringList{loja, loja, sinais};
        QTest::newRow("received, net") << 1 << QStringList{loja, loja, sinais} << QStringList{loja, loja, sinais};
    }
    void nomeComEscapesNaLinha()
    {
        QFETCH(int, tipo);
        QFETCH(QStringList, livre);
        QFETCH(QStringList, vinculado);
        Executa(QStringLiteral("UPDATE Clientes SET DsCliente = :Nome, DsFantasia = '' WHERE CdCliente = 11"),
                {{QStringLiteral("Nome"), QStringLiteral("LOJA B \\N 50% \\\\ \tÇ")}});
        struct TVolta {
            ~TVolta() { Executa(QStringLiteral("UPDATE Clientes SET DsCliente = 'LOJA B LTDA', DsFantasia = 'LOJA B' WHERE CdCliente = 11")); }
        } volta;
        const auto lidas = LidasLiquidas(tipo, [](TRelComissoes &r) {
            QStringList cliente;
            // The client's column, in print order.
            for (const TPaginaRelatorio &pagina : r.Prepara(r.qComissoes)->Paginas)
                for (const TItemPagina &i : pagina.Itens)
                    if (qFuzzyCompare(i.Ret.width(), 58.0) && i.Texto != QStringLiteral("Cliente"))
                        cliente << i.Texto;
            return cliente;
        });
        QCOMPARE(lidas.first, livre);
        QCOMPARE(lidas.second, vinculado);
    }

    // The open kind read in parts, each on a session of its own (forced on
    // this small fixture): the window's reports as read in one statement,
    // with the full-width names; then an order of a later part whose
    // installment prints first (ANA LIMA, FIRMA A, due on 04/03) comes out
    // in the report's order, not the parts', untied and tied to agent 1.
    void emPartes()
    {
        const TPartesPadrao emTres(3, 0);
        for (const auto &caso : {&TestRelComissoes::comissoesPelaJanela, &TestRelComissoes::comissoesVinculado,
                                 &TestRelComissoes::paginasComNomesCheios}) {
            (this->*caso)();
            if (QTest::currentTestFailed())
                return;
        }
        const auto lidas = LidasEmPartes(
            "INSERT INTO Pedidos (CdPedido, CdCliente, CdFornecedor, CdRepresentante, InStatus, DtFechamento,"
            " PcFaturamento, PcComissao) VALUES (7, 10, 1, 1, 1, '2026-03-02', 100, 10)",
            "INSERT INTO Parcpedi (CdPedido, CdParcela, DtVencimento, VlParcela, VlComissao, VlComissaoPaga,"
            " VlComissao2, VlComissao2Paga) VALUES (7, 1, '2026-03-04', 300, 30, 0, 9, 0)");
        const QStringList ana{"partes 3", "7/1 02/03/26 04/03/26 300,00 21,00 0,00 04/03/26",
                              "1/1 01/03/26 10/03/26 1.000,00 42,00 0,00 10/03/26",
                              "1/2 01/03/26 20/03/26 1.000,00 70,00 0,00 20/03/26",
                              "2/1 02/03/26 15/03/26 500,50 -7,51 0,00 15/03/26"};
        QCOMPARE(lidas.first, ana + QStringList{"3/1 03/03/26 05/03/26 2.000,00 0,01 0,00 05/03/26"});
        QCOMPARE(lidas.second, ana);
    }

    // Rows of one agent, firm and due date in every part, and a later
    // part's rows printing before an earlier part's: the parts merged come
    // out in the report's order (agent's name, agent, firm's name, due date,
    // order, installment), worked out by hand. Agent 3 bears agent 2's name
    // and follows him by code; an order without an agent prints last. The
    // parts, by the 13 order codes closed up to March (5 left out, billed at
    // 0 %): 1-6, 21-24 and 26-29 untied; the tied login sees agent 1's nine,
    // 1-4, 6-22 and 24-29.
    void partesIntercaladas()
    {
        Executa(QStringLiteral("INSERT INTO Represen (CdRepresentante, DsRepresentante) VALUES (3, 'BRUNO')"));
        const auto semAgente = qScopeGuard([] { Executa(QStringLiteral("DELETE FROM Represen WHERE CdRepresentante = 3")); });
        const auto lidas = LidasEmPartes(
            "INSERT INTO Pedidos (CdPedido, CdCliente, CdFornecedor, CdRepresentante, InStatus, DtFechamento,"
            " PcFaturamento, PcComissao) VALUES (21, 10, 1, 1, 1, '2026-03-04', 100, 10),"
            " (22, 10, 2, 1, 1, '2026-03-04', 100, 10), (23, 10, 1, NULL, 1, '2026-03-04', 100, 10),"
            " (24, 11, 1, 1, 1, '2026-03-04', 100, 10), (26, 10, 1, 2, 1, '2026-03-05', 100, 10),"
            " (27, 10, 1, 1, 1, '2026-03-05', 100, 10), (28, 10, 1, 3, 1, '2026-03-05', 100, 10),"
            " (29, 11, 1, 1, 1, '2026-03-05', 100, 10)",
            "INSERT INTO Parcpedi (CdPedido, CdParcela, DtVencimento, VlParcela, VlComissao, VlComissaoPaga,"
            " VlComissao2, VlComissao2Paga) VALUES (21, 1, '2026-03-12', 100, 10, 0, 3, 0),"
            " (22, 1, '2026-03-12', 100, 10, 0, 0, 0), (23, 1, '2026-03-12', 230, 23, 0, 0, 0),"
            " (24, 1, '2026-03-12', 200, 20, 0, 6, 0), (26, 1, '2026-03-12', 260, 26, 0, 2.60, 0),"
            " (27, 1, '2026-03-12', 300, 30, 0, 9, 0), (28, 1, '2026-03-02', 280, 28, 0, 8.40, 0),"
            " (29, 2, '2026-03-12', 450, 45, 0, 13.50, 0), (29, 1, '2026-03-11', 400, 40, 0, 12, 0)");
        const QStringList ana{"partes 3",
                              "1/1 01/03/26 10/03/26 1.000,00 42,00 0,00 10/03/26",
                              "29/1 05/03/26 11/03/26 400,00 28,00 0,00 11/03/26",
                              "21/1 04/03/26 12/03/26 100,00 7,00 0,00 12/03/26",
                              "24/1 04/03/26 12/03/26 200,00 14,00 0,00 12/03/26",
                              "27/1 05/03/26 12/03/26 300,00 21,00 0,00 12/03/26",
                              "29/2 05/03/26 12/03/26 450,00 31,50 0,00 12/03/26",
                              "1/2 01/03/26 20/03/26 1.000,00 70,00 0,00 20/03/26",
                              "22/1 04/03/26 12/03/26 100,00 10,00 0,00 12/03/26",
                              "2/1 02/03/26 15/03/26 500,50 -7,51 0,00 15/03/26"};
        const QStringList outros{"3/1 03/03/26 05/03/26 2.000,00 0,01 0,00 05/03/26",
                                 "26/1 05/03/26 12/03/26 260,00 23,40 0,00 12/03/26",
                                 "28/1 05/03/26 02/03/26 280,00 19,60 0,00 02/03/26",
                                 "23/1 04/03/26 12/03/26 230,00 23,00 0,00 12/03/26"};
        QCOMPARE(lidas.first, ana + outros);
        QCOMPARE(lidas.second, ana);
    }

    // Each text is kept by its number: a client's by its code, a date's by
    // its day. A client whose code lies far past the others' and an order
    // closed years before the first one printed are kept apart from the
    // rest, and each line still shows its own client, dates and amounts,
    // untied and tied to agent 1 (who serves that client too).
    void textosGuardadosLonge()
    {
        for (const char *sql : {
                 "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, InTipo, CdRepresentante) VALUES"
                 " (300001, 'LOJA LONGE', 'LONGE', 1, 0, 1)",
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdFornecedor, CdRepresentante, InStatus, DtFechamento,"
                 " PcFaturamento, PcComissao) VALUES (30, 300001, 1, 1, 1, '2010-05-04', 100, 10),"
                 " (31, 10, 1, 1, 1, '2026-03-01', 100, 10)",
                 "INSERT INTO Parcpedi (CdPedido, CdParcela, DtVencimento, VlParcela, VlComissao, VlComissaoPaga,"
                 " VlComissao2, VlComissao2Paga) VALUES (30, 1, '2026-03-06', 300, 30, 0, 9, 0),"
                 " (30, 2, '2026-03-07', 300, 30, 0, 9, 0), (31, 1, '2026-03-05', 310, 31, 0, 9.30, 0)"})
            Executa(QString::fromUtf8(sql));
        const auto apaga = qScopeGuard([] {
            for (const char *sql : {"DELETE FROM Parcpedi WHERE CdPedido IN (30, 31)",
                                    "DELETE FROM Pedidos WHERE CdPedido IN (30, 31)",
                                    "DELETE FROM Clientes WHERE CdCliente = 300001"})
                Executa(QString::fromUtf8(sql));
        });
        const auto lidas = LidasLiquidas(0, [](TRelComissoes &r) {
            const auto paginas = r.Prepara(r.qComissoes);
            QStringList l = LinhasImpressas(*paginas, 0);
            // The client's column, in print order.
            for (const TPaginaRelatorio &pagina : paginas->Paginas)
                for (const TItemPagina &i : pagina.Itens)
                    if (qFuzzyCompare(i.Ret.width(), 58.0) && i.Texto != QStringLiteral("Cliente"))
                        l << i.Texto;
            return l;
        });
        const QStringList linhas{"31/1 01/03/26 05/03/26 310,00 21,70 0,00 05/03/26",
                                 "30/1 04/05/10 06/03/26 300,00 21,00 0,00 06/03/26",
                                 "30/2 04/05/10 07/03/26 300,00 21,00 0,00 07/03/26",
                                 "1/1 01/03/26 10/03/26 1.000,00 42,00 0,00 10/03/26",
                                 "1/2 01/03/26 20/03/26 1.000,00 70,00 0,00 20/03/26",
                                 "2/1 02/03/26 15/03/26 500,50 -7,51 0,00 15/03/26"};
        const QString a = QStringLiteral("LOJA A LTDA (LOJA A)"), longe = QStringLiteral("LOJA LONGE (LONGE)");
        const QStringList clientes{a, longe, longe, a, a, QStringLiteral("LOJA B LTDA (LOJA B)")};
        QCOMPARE(lidas.first, linhas + QStringList{"3/1 03/03/26 05/03/26 2.000,00 0,01 0,00 05/03/26"} + clientes
                                  + QStringList{a});
        QCOMPARE(lidas.second, linhas + clientes);
    }

    // Kinds 6 and 7 through the filter window: groups, footers and summary.
    void comissoesPelaJanela()
    {
        TSelPedidos s;
        s.Relatorio = 6;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.DateEdt1->SetDate(QDate(2026, 3, 1));
        s.DateEdt2->SetDate(QDate(2026, 3, 31));
        s.cbComissoes->setCurrentIndex(2);
        s.ckbResumoVendedor->setChecked(true);
        const QString t = Imprime(s, QStringLiteral("abertas.pdf"));
        Confere(t, {"Relatório de Comissões em Aberto", "Vendedor: ANA LIMA [1]", "Representada: FIRMA A (FIRMA A LTDA) [1]",
                    "LOJA A LTDA (LOJA A)", "Total por Fornecedor: 2.000,00 112,00 0,00",
                    "Total por Fornecedor: 500,50 -7,51 0,00", "Total por Vendedor: 2.500,50 104,49 0,00",
                    "Vendedor: BRUNO [2]", "Total por Vendedor: 2.000,00 0,01 0,00", "RESUMO por VENDEDOR:",
                    "4.500,50 104,50 0,00"});
        QVERIFY(t.indexOf(QStringLiteral("ANA LIMA [1]")) < t.indexOf(QStringLiteral("BRUNO [2]")));

        s.Relatorio = 7;
        s.cbComissoes->setCurrentIndex(0);
        s.ckbResumoVendedor->setChecked(false);
        const QString r = Imprime(s, QStringLiteral("recebidas.pdf"));
        Confere(r, {"Relatório de Comissões", "Total por Fornecedor: 400,00 40,00", "Total por Fornecedor: 500,50 25,03",
                    "Total por Vendedor: 900,50 65,03", "28/03/26"});
        QVERIFY(!r.contains(QStringLiteral("Em Aberto")));
        QVERIFY(!r.contains(QStringLiteral("Previsão")));
        QVERIFY(!r.contains(QStringLiteral("RESUMO")));

        m_mensagens.clear();
        s.DateEdt1->SetDate(QDate(2020, 1, 1));
        s.DateEdt2->SetDate(QDate(2020, 1, 31));
        QVERIFY(Imprime(s, QStringLiteral("vazio.pdf")).isEmpty());
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Não houve resultado para o relatório !")});
    }

    // A login tied to agent 1, who serves LOJA A and LOJA B: only its own
    // orders, open and received, with every total worked again from them
    // (BRUNO's order 3 on LOJA A stays out).
    void comissoesVinculado()
    {
        const auto le = [this] {
            TSelPedidos s;
            s.Relatorio = 6;
            s.show();
            if (!QTest::qWaitForWindowExposed(&s))
                return QStringList();
            s.DateEdt1->SetDate(QDate(2026, 3, 1));
            s.DateEdt2->SetDate(QDate(2026, 3, 31));
            s.cbComissoes->setCurrentIndex(2);
            s.ckbResumoVendedor->setChecked(true);
            const QString abertas = Imprime(s, QStringLiteral("vinculo-abertas.pdf"));
            s.Relatorio = 7;
            s.cbComissoes->setCurrentIndex(0);
            s.ckbResumoVendedor->setChecked(false);
            return QStringList{abertas, Imprime(s, QStringLiteral("vinculo-recebidas.pdf"))};
        };
        const auto [livre, vinculado] = LeLivreEVinculado(*m_sessao->Login, 1, {10, 11}, le);
        QCOMPARE(livre.size(), 2);
        QCOMPARE(vinculado.size(), 2);
        Confere(livre[0], {"Vendedor: BRUNO [2]", "Total por Vendedor: 2.000,00 0,01 0,00", "4.500,50 104,50 0,00"});
        const QString &abertas = vinculado[0];
        Confere(abertas, {"Vendedor: ANA LIMA [1]", "1 01/03/26 LOJA A LTDA (LOJA A) 10/03/26 1 1.000,00 42,00 0,00 10/03/26",
                          "1 01/03/26 LOJA A LTDA (LOJA A) 20/03/26 2 1.000,00 70,00 0,00 20/03/26",
                          "Total por Fornecedor: 2.000,00 112,00 0,00",
                          "2 02/03/26 LOJA B LTDA (LOJA B) 15/03/26 1 500,50 -7,51 0,00 15/03/26",
                          "Total por Fornecedor: 500,50 -7,51 0,00", "Total por Vendedor: 2.500,50 104,49 0,00",
                          "RESUMO por VENDEDOR:"});
        QVERIFY2(!abertas.contains(QStringLiteral("BRUNO")) && !abertas.contains(QStringLiteral("4.500,50")), qPrintable(abertas));
        // The grand total, after the summary, is the agent's.
        QVERIFY(abertas.lastIndexOf(QStringLiteral("2.500,50 104,49 0,00")) > abertas.indexOf(QStringLiteral("RESUMO")));
        for (const QString &r : {livre[1], vinculado[1]})
            Confere(r, {"Total por Fornecedor: 400,00 40,00", "Total por Fornecedor: 500,50 25,03",
                        "Total por Vendedor: 900,50 65,03", "28/03/26"});
    }

    void entregas_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("linhas");  // order/item|invoice|quantity|net total
        QTest::newRow("open") << 0 << QStringList{"1/2||2.00|10.00", "2/1||6.00|18.00"};
        QTest::newRow("made") << 1 << QStringList{"1/1|NF1|6.00|27.00", "1/1|NF2|4.00|18.00", "1/2|NF1|1.00|2.50"};
    }
    void entregas()
    {
        QFETCH(int, tipo);
        QFETCH(QStringList, linhas);
        TRelEntregas r;
        QVERIFY(r.Monta({}, tipo, Marco()));
        QStringList l;
        for (r.qEntregas.First(); !r.qEntregas.Eof(); r.qEntregas.Next()) {
            auto c = [&](const char *n) -> TField & { return r.qEntregas.FieldByName(QLatin1String(n)); };
            l << QStringLiteral("%1/%2|%3|%4|%5")
                     .arg(c("CdPedido").AsString(), c("CdItem").AsString(), c("NrNotaFiscal").AsString(),
                          Dinheiro(c(tipo == 0 ? "QtSaldo" : "QtEntrega")), Dinheiro(c("VlProdutoLiquido")));
        }
        QCOMPARE(l, linhas);
    }

    void entregasPelaJanela()
    {
        TSelPedidos s;
        s.Relatorio = 16;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.DateEdt1->SetDate(QDate(2026, 3, 1));
        s.DateEdt2->SetDate(QDate(2026, 3, 31));
        const QString t = Imprime(s, QStringLiteral("realizadas.pdf"));
        Confere(t, {"Relatório Entregas Realizadas", "Data Entrega: 20/03/26", "CANETA (AZUL)", "Idem",
                    "Pedidos: 1 14,00 11,00 47,50", "A-1"});
        s.Relatorio = 15;
        const QString a = Imprime(s, QStringLiteral("abertas.pdf"));
        Confere(a, {"Relatório Entregas Em Aberto", "Saldo", "Pedidos: 2 10,00 8,00 28,00"});
    }

    // Commissions on deliveries: a delivery's second installment prints
    // "Idem" and its quantity counts once; with the production unit the
    // firm splits by unit.
    void comissoesEntregasPelaJanela()
    {
        TSelPedidos s;
        s.Relatorio = 17;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.DateEdt1->SetDate(QDate(2026, 3, 1));
        s.DateEdt2->SetDate(QDate(2026, 3, 31));
        s.cbData->setCurrentIndex(1);
        s.ckbQuebrarRepresentada->setChecked(false);
        s.ckbQuebrarUnidadeProd->setChecked(false);
        const QString t = Imprime(s, QStringLiteral("comentregas.pdf"));
        Confere(t, {"Relatório Comissões sobre Entregas", "Idem", "Total Geral - Pedidos: 1 11,00 47,50 4,75"});
        QCOMPARE(t.count(QStringLiteral("Idem")), 1);
        QVERIFY2(!t.contains(QStringLiteral("Representada: FIRMA")), qPrintable(t));

        s.ckbQuebrarRepresentada->setChecked(true);
        s.ckbQuebrarUnidadeProd->setChecked(true);
        const QString u = Imprime(s, QStringLiteral("unidades.pdf"));
        Confere(u, {"Representada: FIRMA A/FABRICA SUL", "Pedidos: 1 7,00 29,50 2,95", "Pedidos: 1 4,00 18,00 1,80",
                    "Total Geral - Pedidos: 1 11,00 47,50 4,75"});
        QVERIFY(u.contains(QRegularExpression(QStringLiteral("Representada: FIRMA A (?!/)"))));

        s.Relatorio = 20;
        s.ckbQuebrarRepresentada->setChecked(false);
        s.ckbQuebrarUnidadeProd->setChecked(false);
        const QString r = Imprime(s, QStringLiteral("resumo.pdf"));
        Confere(r, {"Relatório Comissões sobre Entregas", "Total Geral - Pedidos: 1 11,00 47,50 4,75"});
        QVERIFY(!r.contains(QStringLiteral("CANETA")));
        // Period on the order's date: March; on the installment: none in March.
        s.cbData->setCurrentIndex(2);
        m_mensagens.clear();
        QVERIFY(Imprime(s, QStringLiteral("vazio2.pdf")).isEmpty());
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Não houve resultado para o relatório !")});
    }

    // Kinds 6 and 7 through the window with names as wide as their columns:
    // no text over another or past its box, the header included, and the
    // period line names the date each report selects by (the installment's
    // due date, the date the commission is passed on), whatever the basis
    // shown in the window. The names are put back at the end.
    void paginasComNomesCheios()
    {
        auto cheio = [](const char *tabela, const char *coluna) {
            return NomeCheio(QString::fromUtf8(tabela), QString::fromUtf8(coluna));
        };
        const QStringList trocas = {
            QStringLiteral("UPDATE Represen SET DsRepresentante = '%1' WHERE CdRepresentante = 1").arg(cheio("Represen", "DsRepresentante")),
            QStringLiteral("UPDATE Clientes SET DsCliente = '%1', DsFantasia = '%2' WHERE CdCliente = 10")
                .arg(cheio("Clientes", "DsCliente"), cheio("Clientes", "DsFantasia")),
            QStringLiteral("UPDATE Fornecedores SET DsFornecedor = '%1', DsFantasia = '%2' WHERE CdFornecedor = 1")
                .arg(cheio("Fornecedores", "DsFornecedor"), cheio("Fornecedores", "DsFantasia"))};
        for (const QString &sql : trocas)
            Executa(sql);
        struct TVolta {
            ~TVolta()
            {
                Executa(QStringLiteral("UPDATE Represen SET DsRepresentante = 'ANA LIMA' WHERE CdRepresentante = 1"));
                Executa(QStringLiteral("UPDATE Clientes SET DsCliente = 'LOJA A LTDA', DsFantasia = 'LOJA A' WHERE CdCliente = 10"));
                Executa(QStringLiteral("UPDATE Fornecedores SET DsFornecedor = 'FIRMA A LTDA', DsFantasia = 'FIRMA A'"
                                       " WHERE CdFornecedor = 1"));
            }
        } volta;

        TSelPedidos s;
        s.Relatorio = 6;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.DateEdt1->SetDate(QDate(2026, 3, 1));
        s.DateEdt2->SetDate(QDate(2026, 3, 31));
        // No code filter: the period line stands right above "Comissão: …".
        s.ckbResumoVendedor->setChecked(true);
        QString cortado;  // the full-width client's name as the untied pages cut it
        for (const auto &[kind, base] : {std::pair{6, "(Data da Parcela)"}, {7, "(Data da Comissão)"}}) {
            s.Relatorio = kind;
            s.cbData->setCurrentIndex(0);
            const auto paginas = PaginasDaImpressao([&] { s.btnImprimir->click(); });
            QVERIFY2(paginas, qPrintable(m_mensagens.join(u'|')));
            const QStringList falhas = VerificaPaginas(*paginas);
            QVERIFY2(falhas.isEmpty(), qPrintable(QString::number(kind) + u'\n' + falhas.join(u'\n')));
            QStringList periodo;
            for (const TItemPagina &i : paginas->Paginas.front().Itens)
                if (i.Texto.startsWith(QStringLiteral("Período:")))
                    periodo << i.Texto;
            QCOMPARE(periodo, QStringList{QStringLiteral("Período: 01/03/2026 até 31/03/2026 ") + QString::fromUtf8(base)});
            bool nomeNaPagina = false;
            for (const TItemPagina &i : paginas->Paginas.front().Itens)
                nomeNaPagina = nomeNaPagina || i.Texto.contains(QStringLiteral("MAGAZINE WALMOR"));
            QVERIFY(nomeNaPagina);
            // The client's name on each of its rows, cut the same way on
            // every row (the open kind's two installments of order 1).
            QStringList cliente;
            for (const TPaginaRelatorio &pagina : paginas->Paginas)
                for (const TItemPagina &i : pagina.Itens)
                    if (qFuzzyCompare(i.Ret.width(), 58.0)  // the client's column
                        && i.Texto.startsWith(cheio("Clientes", "DsCliente").left(20)))
                        cliente << i.Texto;
            QVERIFY2(cliente.size() >= (kind == 6 ? 2 : 1), qPrintable(cliente.join(u'|')));
            QVERIFY2(cliente.first().endsWith(u'…') && cliente.first().size() < 75, qPrintable(cliente.first()));
            QCOMPARE(cliente, QStringList(cliente.size(), cliente.first()));
            cortado = cliente.first();
        }

        // A login tied to agent 1 (order 1 on the full-width client, order
        // 2 on LOJA B): the same checks on its own pages, each kind giving
        // its page check's faults and the client column's texts.
        const auto le = [&] {
            QStringList lido;
            TSelPedidos v;
            v.show();
            if (!QTest::qWaitForWindowExposed(&v))
                return lido;
            v.DateEdt1->SetDate(QDate(2026, 3, 1));
            v.DateEdt2->SetDate(QDate(2026, 3, 31));
            v.ckbResumoVendedor->setChecked(true);
            for (int kind : {6, 7}) {
                v.Relatorio = kind;
                const auto paginas = PaginasDaImpressao([&] { v.btnImprimir->click(); });
                if (!paginas)
                    return lido;
                lido << VerificaPaginas(*paginas).join(u'\n');
                QStringList cliente;
                for (const TPaginaRelatorio &pagina : paginas->Paginas)
                    for (const TItemPagina &i : pagina.Itens)
                        if (qFuzzyCompare(i.Ret.width(), 58.0) && i.Texto != QStringLiteral("Cliente"))
                            cliente << i.Texto;
                cliente.sort();
                lido << cliente.join(u'|');
            }
            return lido;
        };
        const QStringList vinculado = LeLivreEVinculado(*m_sessao->Login, 1, {10, 11}, le).second;
        // Open: order 1's two installments and order 2's; received: one
        // payment day of each order.
        const QString lojaB = QStringLiteral("LOJA B LTDA (LOJA B)");
        QStringList abertas{cortado, cortado, lojaB}, recebidas{cortado, lojaB};
        abertas.sort();
        recebidas.sort();
        QCOMPARE(vinculado, (QStringList{QString(), abertas.join(u'|'), QString(), recebidas.join(u'|')}));
    }
};

int main(int argc, char **argv)
{
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestRelComissoes t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_RelComissoes.moc"
