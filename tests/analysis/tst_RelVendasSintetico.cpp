// The synthetic sales reports on a fixture worked out by hand: one line per
// order and rate pair, the discounts and commissions of each view, the
// agent totals and the fixed-width summary, and the twin by product; both
// printed through the order-report filter.

#include "Formatos.h"
#include "UMensagens.h"
#include "analysis/URelVendasSintetico.h"
#include "analysis/URelVendasSinteticoProdutos.h"
#include "analysis/USelPedidos.h"
#include "data/Conexao.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "support/CasaTemporaria.h"
#include "support/PreviewPdf.h"
#include "session/ULoginSQL.h"
#include "support/SessaoTeste.h"
#include "support/VerificaPagina.h"
#include "widgets/UDateEdt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <sched.h>
#include <QTest>
#include <limits>

namespace {
TFiltroVendas Marco()
{
    TFiltroVendas f;
    f.DtInicial = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    f.DtFinal = QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59));
    return f;
}
} // namespace

class TestRelVendasSintetico : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QTemporaryDir m_pasta;

    QString PelaJanela(int kind, int comissao, const QString &arquivo)
    {
        TSelPedidos s;
        s.Relatorio = kind;
        s.show();
        if (!QTest::qWaitForWindowExposed(&s))
            return QString();
        s.DateEdt1->SetDate(QDate(2026, 3, 1));
        s.DateEdt2->SetDate(QDate(2026, 3, 31));
        s.cbComissoes->setCurrentIndex(comissao);
        s.ckbQuebrarVendedor->setChecked(true);
        s.ckbQuebrarRepresentada->setChecked(false);
        s.ckbExibirComissoes->setChecked(true);
        s.ckbResumoVendedor->setChecked(true);
        return TextoDaImpressao([&] { s.btnImprimir->click(); }, m_pasta.filePath(arquivo)).replace(QChar(0xFB01), QStringLiteral("fi"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("relsintetico"));
        RegistraRelatoriosVendas();
        DefineRoteiroMensagens([](TTipoMensagem, const QString &) { return true; });
        for (const char *sql : {
                 "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia) VALUES (1, 'ANA LIMA', 'ANA'),"
                 " (2, 'BRUNO COSTA', 'BRUNO')",
                 "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (5, 'FIRMA CINCO', 'CINCO'),"
                 " (6, 'FIRMA SEIS', 'SEIS')",
                 "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus) VALUES (10, 'LOJA A LTDA', 'LOJA A', 1),"
                 " (20, 'LOJA B LTDA', 'LOJA B', 1)",
                 "INSERT INTO Produtos (CdProduto, DsProduto) VALUES (100, 'CANETA'), (200, 'LAPIS')",
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtFechamento,"
                 " PcComissao, PcComissao2, InComissao2, PcDesconto, PcDesconto2, DsObservacoes) VALUES"
                 " (1, 10, 1, 5, 1, '2026-03-10', 10, 30, 0, 10, 5, 'ENTREGAR CEDO'),"
                 " (2, 20, 2, 6, 1, '2026-03-20', 5, 0, 0, 0, 0, NULL),"
                 " (3, 20, 2, 5, 1, '2026-03-21', 5, 0, 0, 100, 0, NULL),"
                 " (4, 20, 2, 5, 2, '2026-03-22', 5, 0, 0, 0, 0, NULL),"
                 // An order whose one line names no product: in no report.
                 " (5, 10, 1, 5, 1, '2026-03-11', 10, 30, 0, 0, 0, NULL)",
                 // Order 1's items carry two office rates: two lines.
                 "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, PcComissao) VALUES"
                 " (1, 1, 100, 10, 12.50, 10, NULL), (1, 2, 200, 4, 25, NULL, 4), (2, 1, 200, 2, 50, NULL, NULL),"
                 " (3, 1, 100, 1, 80, NULL, NULL), (4, 1, 100, 1, 999, NULL, NULL), (5, 1, NULL, 1, 777, NULL, NULL)",
             })
            Executa(QString::fromUtf8(sql));
        DMParametros->CarregaConfiguracoes();
    }

    // Order, gross, net, commission, rate and discounts of each line of a filter.
    static QStringList Linhas(const TFiltroVendas &f)
    {
        TRelVendasSintetico r;
        r.Monta({}, f);
        return LinhasDe(r);
    }
    static QStringList LinhasDe(TRelVendasSintetico &r)
    {
        QStringList l;
        for (r.qVendas.First(); !r.qVendas.Eof(); r.qVendas.Next()) {
            const TRelVendasSintetico::TLinha x = r.Calcula();
            l << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(r.qVendas.FieldByName(QStringLiteral("CdPedido")).AsString(),
                          FormataNumero(QStringLiteral("0.00"), x.Bruto), FormataNumero(QStringLiteral("0.00"), x.Liquido),
                          FormataNumero(QStringLiteral("0.00"), x.VlComissao),
                          x.PcComissao ? FormataNumero(QStringLiteral("0.00"), *x.PcComissao) : QStringLiteral("-"),
                          x.Descontos);
        }
        return l;
    }

    // 10 × 12,50 less 12,50 on the item, 10 % and 5 %: 96,19 at 10 %;
    // 4 × 25 less 10 % and 5 %: 85,50 at 4 %.
    void linhas()
    {
        TFiltroVendas f = Marco();
        f.InQuebrarVendedor = true;
        QCOMPARE(Linhas(f), (QStringList{"1|100,00|85,50|3,42|4,00|10%+5%", "1|125,00|96,19|9,62|10,00|12,50+10%+5%",
                                         "2|100,00|100,00|5,00|5,00|", "3|80,00|0,00|0,00|5,00|100%"}));
        // Broken by firm: CINCO's lines (orders 1 and 3) before SEIS's.
        f.InQuebrarRepresentada = true;
        QCOMPARE(Linhas(f), (QStringList{"1|100,00|85,50|3,42|4,00|10%+5%", "1|125,00|96,19|9,62|10,00|12,50+10%+5%",
                                         "3|80,00|0,00|0,00|5,00|100%", "2|100,00|100,00|5,00|5,00|"}));
    }

    // A login tied to ANA reads her orders of the clients she serves, and
    // prints their totals only.
    void vinculado()
    {
        const QStringList todas{"1|100,00|85,50|3,42|4,00|10%+5%", "1|125,00|96,19|9,62|10,00|12,50+10%+5%",
                                "2|100,00|100,00|5,00|5,00|", "3|80,00|0,00|0,00|5,00|100%"};
        const struct {
            QList<int> clientes;
            QStringList dela;
        } casos[] = {
            {{10, 20}, {todas[0], todas[1]}},
            {{10}, {todas[0], todas[1]}},
            // Her order is for a client she does not serve.
            {{20}, {}},
        };
        for (const auto &c : casos) {
            const auto [livre, dela] = LeLivreEVinculado(*m_sessao->Login, 1, c.clientes, [] { return Linhas(Marco()); });
            QCOMPARE(livre, todas);
            QCOMPARE(dela, c.dela);
        }
        const auto [livre, dela] = LeLivreEVinculado(*m_sessao->Login, 1, {10}, [this] {
            return QStringList{PelaJanela(1, 0, QStringLiteral("vinculado.pdf")).simplified()};
        });
        QVERIFY(livre[0].contains(QStringLiteral("*** TOTAL GERAL 281,69 6,40 18,04")));
        for (const char *e : {"Vendedor: ANA LIMA [1]", "Total por Vendedor: 14,00 225,00 181,69 7,18 13,04",
                              "*** TOTAL GERAL 181,69 7,18 13,04"})
            QVERIFY2(dela[0].contains(QString::fromUtf8(e)), qPrintable(QString::fromUtf8(e) + QStringLiteral(" in ") + dela[0]));
        QVERIFY(!dela[0].contains(QStringLiteral("BRUNO")));
    }

    // Read in parts, each on a session of its own (forced on this small
    // fixture): the same lines in the same order and the same pages, untied
    // and tied.
    void emPartes()
    {
        const TPartesPadrao emTres(3, 0);
        for (bool produtos : {false, true}) {
            TConsultaPartes q;
            TRelVendasSintetico::Abre(q, Marco(), produtos, nullptr);
            QCOMPARE(q.PartesLidas(), 3);
            QCOMPARE(q.RecordCount(), 4);
        }
        for (const auto &caso : {&TestRelVendasSintetico::linhas, &TestRelVendasSintetico::vinculado,
                                 &TestRelVendasSintetico::pelaJanelaDoFiltro}) {
            (this->*caso)();
            if (QTest::currentTestFailed())
                return;
        }
        // Sessions that cannot open leave their parts to the report's own.
        {
            TConexao &principal = m_sessao->Login->ADOConexao;
            const TConexao::Gancho gancho = principal.GanchoConexao();
            principal.Banco();
            principal.DefineGancho([gancho] {
                TParametrosConexao p = gancho();
                p.Porta = 1;
                return p;
            });
            const auto devolve = qScopeGuard([&] { principal.DefineGancho(gancho); });
            TFiltroVendas f = Marco();
            f.InQuebrarVendedor = true;
            TRelVendasSintetico r;
            r.Monta({}, f);
            QCOMPARE(r.qVendas.PartesLidas(), 3);
            QCOMPARE(LinhasDe(r), (QStringList{"1|100,00|85,50|3,42|4,00|10%+5%", "1|125,00|96,19|9,62|10,00|12,50+10%+5%",
                                               "2|100,00|100,00|5,00|5,00|", "3|80,00|0,00|0,00|5,00|100%"}));
        }
        // Without parts below the minimum.
        TConsultaPartes::PedidosMinimosPadrao = 6;
        TRelVendasSintetico r;
        r.Monta({}, Marco());
        QCOMPARE(r.qVendas.PartesLidas(), 1);
    }

    // Every part reads the report's one snapshot: prices doubled by another
    // session once the report's snapshot is taken, before the other parts
    // start, show in none of its lines, and in the next report.
    void partesNoMesmoInstantaneo()
    {
        const TPartesPadrao emTres(3, 0);
        TConexao outra(QStringLiteral("outraSessao"), TConexao::TPapel::Auxiliar);
        outra.DefineGancho(m_sessao->Login->ADOConexao.GanchoConexao());
        bool dobrou = false;
        const auto desfaz = qScopeGuard([&] {
            if (dobrou)
                Executa(QStringLiteral("UPDATE Itensped SET VlProduto = VlProduto / 2 WHERE CdPedido BETWEEN 1 AND 4"), {}, &outra);
        });
        TFiltroVendas f = Marco();
        f.InQuebrarVendedor = true;
        const QStringList antes{"1|100,00|85,50|3,42|4,00|10%+5%", "1|125,00|96,19|9,62|10,00|12,50+10%+5%",
                                "2|100,00|100,00|5,00|5,00|", "3|80,00|0,00|0,00|5,00|100%"};
        TRelVendasSintetico r;
        r.qVendas.AntesDasPartes = [&] {
            Executa(QStringLiteral("UPDATE Itensped SET VlProduto = VlProduto * 2 WHERE CdPedido BETWEEN 1 AND 4"), {}, &outra);
            dobrou = true;
        };
        r.Monta({}, f);
        QVERIFY(dobrou);
        QCOMPARE(r.qVendas.PartesLidas(), 3);
        QCOMPARE(LinhasDe(r), antes);
        QCOMPARE(Linhas(f), (QStringList{"1|200,00|171,00|6,84|4,00|10%+5%", "1|250,00|192,38|19,24|10,00|25,00+10%+5%",
                                         "2|200,00|200,00|10,00|5,00|", "3|160,00|0,00|0,00|5,00|100%"}));
    }

    // The client printed on each line when a client's orders are spread
    // among others': by date, ANA's client 10 (a name as wide as its
    // column), then 20, then 10 again; BRUNO's one order is for 20. Both
    // synthetic reports, with the page check on every page; untied, and as
    // a login tied to ANA.
    void clientesQueVoltam()
    {
        const QString nome10 = NomeCheio(QStringLiteral("Clientes"), QStringLiteral("DsCliente"));
        Executa(QStringLiteral("UPDATE Clientes SET DsCliente = :n WHERE CdCliente = 10"), {{QStringLiteral("n"), nome10}});
        const auto volta = qScopeGuard([] {
            Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido BETWEEN 31 AND 34"));
            Executa(QStringLiteral("DELETE FROM Pedidos WHERE CdPedido BETWEEN 31 AND 34"));
            Executa(QStringLiteral("UPDATE Clientes SET DsCliente = 'LOJA A LTDA' WHERE CdCliente = 10"));
        });
        for (const char *sql : {
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtFechamento,"
                 " PcComissao, PcComissao2, InComissao2) VALUES"
                 " (31, 10, 1, 5, 1, '2026-04-01', 10, 0, 0), (32, 20, 1, 5, 1, '2026-04-02', 10, 0, 0),"
                 " (33, 10, 1, 5, 1, '2026-04-03', 10, 0, 0), (34, 20, 2, 5, 1, '2026-04-04', 10, 0, 0)",
                 "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto) VALUES"
                 " (31, 1, 100, 1, 10), (32, 1, 100, 1, 10), (33, 1, 100, 1, 10), (34, 1, 100, 1, 10)",
             })
            Executa(QString::fromUtf8(sql));
        TFiltroVendas f;
        f.DtInicial = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
        f.DtFinal = QDateTime(QDate(2026, 4, 30), QTime(23, 59, 59));
        f.InQuebrarVendedor = f.InExibirComissoes = f.InResumoVendedor = true;
        // The page check's faults, then each client text printed, in order:
        // client 10's name is wider than the column, so it prints cut, with
        // an ellipsis.
        const QString b = QStringLiteral("LOJA B LTDA [20]");
        const auto impressos = [&](const TPaginasRelatorio &paginas) {
            QStringList r = VerificaPaginas(paginas);
            for (const TPaginaRelatorio &p : paginas.Paginas)
                for (const TItemPagina &i : p.Itens)
                    if (i.Tipo == TItemPagina::itTexto && i.Texto == b)
                        r << QStringLiteral("20");
                    else if (i.Tipo == TItemPagina::itTexto && i.Texto.startsWith(nome10.left(20)))
                        r << (i.Texto.endsWith(QChar(0x2026)) ? QStringLiteral("10 cortado") : i.Texto);
            return r;
        };
        for (bool produtos : {false, true}) {
            const auto [livre, dela] = LeLivreEVinculado(*m_sessao->Login, 1, {10, 20}, [&] {
                if (produtos) {
                    TRelVendasSinteticoProdutos r;
                    return r.Monta({}, f) ? impressos(*r.Prepara(r.qVendas)) : QStringList();
                }
                TRelVendasSintetico r;
                return r.Monta({}, f) ? impressos(*r.Prepara(r.qVendas)) : QStringList();
            });
            QCOMPARE(livre, (QStringList{"10 cortado", "20", "10 cortado", "20"}));
            QCOMPARE(dela, (QStringList{"10 cortado", "20", "10 cortado"}));
        }
    }

    // Parts put in order apart and then merged: agents named so that the
    // names' bytes and the database's collation disagree (case, an accent),
    // one with no name, and one agent's orders of one day spread over every
    // part. The report's order is the collation's, then date and order,
    // read in one statement or in parts, untied and tied.
    void partesIntercaladas()
    {
        for (const char *sql : {
                 "ALTER TABLE Represen ALTER COLUMN DsRepresentante TYPE VARCHAR(50) COLLATE \"pt-BR-x-icu\"",
                 "INSERT INTO Represen (CdRepresentante, DsRepresentante) VALUES (11, 'Beto'), (12, 'abel'), (13, 'Ágata'),"
                 " (14, 'zeca'), (15, NULL)",
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtFechamento,"
                 " PcComissao, PcComissao2, InComissao2, PcDesconto, PcDesconto2) VALUES"
                 " (101, 10, 12, 5, 1, '2026-04-05', 1, 0, 0, 0, 0), (102, 10, 13, 5, 1, '2026-04-03', 1, 0, 0, 0, 0),"
                 " (103, 10, 11, 5, 1, '2026-04-04', 1, 0, 0, 0, 0), (104, 10, 15, 5, 1, '2026-04-06', 1, 0, 0, 0, 0),"
                 " (105, 10, 12, 5, 1, '2026-04-05', 1, 0, 0, 0, 0), (106, 10, 13, 5, 1, '2026-04-01', 1, 0, 0, 0, 0),"
                 " (107, 10, 11, 5, 1, '2026-04-04', 1, 0, 0, 0, 0), (108, 10, 15, 5, 1, '2026-04-06', 1, 0, 0, 0, 0),"
                 " (109, 10, 12, 5, 1, '2026-04-02', 1, 0, 0, 0, 0), (110, 10, 13, 5, 1, '2026-04-03', 1, 0, 0, 0, 0),"
                 " (111, 10, 11, 5, 1, '2026-04-04', 1, 0, 0, 0, 0), (112, 10, 14, 5, 1, '2026-04-01', 1, 0, 0, 0, 0)",
                 "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto)"
                 " SELECT CdPedido, 1, 100, 1, CdPedido FROM Pedidos WHERE CdPedido BETWEEN 101 AND 112",
             })
            Executa(QString::fromUtf8(sql));
        const auto desfaz = qScopeGuard([] {
            for (const char *sql : {"DELETE FROM Itensped WHERE CdPedido BETWEEN 101 AND 112",
                                    "DELETE FROM Pedidos WHERE CdPedido BETWEEN 101 AND 112",
                                    "DELETE FROM Represen WHERE CdRepresentante BETWEEN 11 AND 15",
                                    "ALTER TABLE Represen ALTER COLUMN DsRepresentante TYPE VARCHAR(50) COLLATE \"default\""})
                Executa(QString::fromUtf8(sql));
        });
        TFiltroVendas f;
        f.DtInicial = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
        f.DtFinal = QDateTime(QDate(2026, 4, 30), QTime(23, 59, 59));
        f.InQuebrarVendedor = true;
        // abel, Ágata, Beto, zeca, then the one with no name.
        const QStringList todas{"12 109", "12 101", "12 105", "13 106", "13 102", "13 110",
                                "11 103", "11 107", "11 111", "14 112", "15 104", "15 108"};
        const QStringList doAbel = todas.mid(0, 3);
        for (const bool produtos : {false, true})
            for (const auto &[partes, minimo] : {std::pair{1, 0}, std::pair{3, 0}, std::pair{4, 0}}) {
                const TPartesPadrao padrao(partes, minimo);
                int lidas = 0;
                const auto le = [&] {
                    TConsultaPartes q;
                    TRelVendasSintetico::Abre(q, f, produtos, nullptr);
                    lidas = q.PartesLidas();
                    QStringList l;
                    for (q.First(); !q.Eof(); q.Next())
                        l << q.FieldByName(QStringLiteral("CdRepresentante")).AsString() + QLatin1Char(' ')
                                 + q.FieldByName(QStringLiteral("CdPedido")).AsString();
                    return l;
                };
                const auto [livre, dele] = LeLivreEVinculado(*m_sessao->Login, 12, {10}, le);
                const QString caso = QStringLiteral("%1 parts, by product %2").arg(partes).arg(produtos);
                QVERIFY2(livre == todas, qPrintable(caso + QStringLiteral(": ") + livre.join(QLatin1Char(','))));
                QVERIFY2(dele == doAbel, qPrintable(caso + QStringLiteral(" tied: ") + dele.join(QLatin1Char(','))));
                QCOMPARE(lidas, partes);
            }
    }

    // A report closed and opened again reads the same hand-worked lines
    // (its rows went to be freed on closing), and its pages are freed once
    // the report is gone; both synthetic reports, untied and tied to ANA.
    void fechadoLiberaLinhasEPaginas()
    {
        TFiltroVendas f = Marco();
        f.InQuebrarVendedor = true;
        for (bool produtos : {false, true}) {
            const auto lidas = LeLivreEVinculado(*m_sessao->Login, 1, {10, 20}, [&] {
                QStringList l;
                std::weak_ptr<const TPaginasRelatorio> paginas;
                const auto abre = [&](auto &r) {
                    if (!r.Monta({}, f))
                        return QStringList();
                    paginas = r.Prepara(r.qVendas);
                    return QStringList{QStringLiteral("%1 linhas").arg(r.qVendas.RecordCount())};
                };
                if (produtos) {
                    TRelVendasSinteticoProdutos r;
                    l = abre(r);
                    r.qVendas.Close();
                    [&] {
                        QVERIFY(r.qVendas.IsEmpty());
                        QCOMPARE(abre(r), l);
                    }();
                } else {
                    TRelVendasSintetico r;
                    l = abre(r);
                    l += LinhasDe(r);
                    r.qVendas.Close();
                    [&] {
                        QVERIFY(r.qVendas.IsEmpty());
                        QStringList outra = abre(r);
                        outra += LinhasDe(r);
                        QCOMPARE(outra, l);
                        QVERIFY(!paginas.expired());
                    }();
                }
                [&] { QTRY_VERIFY(paginas.expired()); }();
                return l;
            });
            if (produtos) {
                QCOMPARE(lidas.first, QStringList{QStringLiteral("4 linhas")});
                QCOMPARE(lidas.second, QStringList{QStringLiteral("2 linhas")});
            } else {
                QCOMPARE(lidas.first, (QStringList{"4 linhas", "1|100,00|85,50|3,42|4,00|10%+5%",
                                                   "1|125,00|96,19|9,62|10,00|12,50+10%+5%", "2|100,00|100,00|5,00|5,00|",
                                                   "3|80,00|0,00|0,00|5,00|100%"}));
                QCOMPARE(lidas.second, (QStringList{"2 linhas", "1|100,00|85,50|3,42|4,00|10%+5%",
                                                    "1|125,00|96,19|9,62|10,00|12,50+10%+5%"}));
            }
        }
    }

    // A large set's lines are made ahead on other threads, in blocks, while
    // the pages take them in order; forced here on 100 lines, in blocks of
    // 2 and of 7 lines, by three threads and by none. Three agents and a
    // client named as wide as their columns; order 40000 + k is 1 x k,00
    // at 10 %, closed on day 1 + (k - 1) / 10 of June, agent 41 for k up
    // to 60, 42 up to 90, 43 after. Each line, each agent's total, the
    // summary and the page numbers as worked out by hand, the page check on
    // every page, and the pages equal to those made line by line as they
    // print; both synthetic reports, untied and tied to agent 41.
    void linhasAdiante()
    {
        for (const char *sql : {
                 "INSERT INTO Represen (CdRepresentante, DsRepresentante) VALUES (41, 'A'), (42, 'B'), (43, 'C')",
                 "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus) VALUES (40, 'X', 'X', 1)",
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtFechamento,"
                 " PcComissao, PcComissao2, InComissao2)"
                 " SELECT 40000 + k, 40, CASE WHEN k <= 60 THEN 41 WHEN k <= 90 THEN 42 ELSE 43 END, 5, 1,"
                 " DATE '2026-06-01' + (k - 1) / 10, 10, 0, 0 FROM generate_series(1, 100) k",
                 "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto)"
                 " SELECT 40000 + k, 1, 100, 1, k FROM generate_series(1, 100) k",
             })
            Executa(QString::fromUtf8(sql));
        const auto apaga = qScopeGuard([] {
            Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido BETWEEN 40001 AND 40100"));
            Executa(QStringLiteral("DELETE FROM Pedidos WHERE CdPedido BETWEEN 40001 AND 40100"));
            Executa(QStringLiteral("DELETE FROM Clientes WHERE CdCliente = 40"));
            Executa(QStringLiteral("DELETE FROM Represen WHERE CdRepresentante BETWEEN 41 AND 43"));
        });
        EncheColunas(QStringLiteral("Represen"), QStringLiteral("CdRepresentante"), {QStringLiteral("DsRepresentante")},
                     QStringLiteral("CdRepresentante BETWEEN 41 AND 43"));
        EncheColunas(QStringLiteral("Clientes"), QStringLiteral("CdCliente"), {QStringLiteral("DsCliente")},
                     QStringLiteral("CdCliente = 40"));
        QStringList nomes;
        for (int cd : {41, 42, 43})
            nomes << ValorUnico(QStringLiteral("SELECT DsRepresentante FROM Represen WHERE CdRepresentante = :c"),
                                {{QStringLiteral("c"), cd}})
                         .toString();
        const QString cliente = ValorUnico(QStringLiteral("SELECT DsCliente FROM Clientes WHERE CdCliente = 40")).toString();
        QVERIFY(nomes[0].size() >= 30 && cliente.size() >= 30);

        TFiltroVendas f;
        f.DtInicial = QDateTime(QDate(2026, 6, 1), QTime(0, 0));
        f.DtFinal = QDateTime(QDate(2026, 6, 30), QTime(23, 59, 59));
        f.InQuebrarVendedor = f.InExibirComissoes = f.InResumoVendedor = true;
        // By hand: agent 41 sums 1 + ... + 60 = 1.830,00, 42 sums 61 + ... +
        // 90 = 2.265,00, 43 sums 91 + ... + 100 = 955,00; a tenth of each is
        // the commission. Pages of 297 mm less 8 and 10 mm of margins, a
        // page header of 20 + 6 mm, 7 mm for a group's header or footer and
        // 4,5 mm a line: the first page holds the header and 54 lines; the
        // second the header again, the rest, and the footers; the summary
        // (six lines of its memo) no longer fits there.
        const auto esperado = [&](bool produtos, int ate) {
            const auto cabecalho = [&](int agente) {
                return QStringLiteral("Vendedor: %1 [%2]").arg(nomes[agente - 41].trimmed()).arg(agente);
            };
            QStringList r{QStringLiteral("página 1"), cabecalho(41)};
            for (int k = 1; k <= ate; ++k) {
                if (k == 55)
                    r << QStringLiteral("página 2") << cabecalho(41);
                if (k == 61 || k == 91)
                    r << cabecalho(k == 61 ? 42 : 43);
                const QString dia = QStringLiteral("%1/06/26").arg(1 + (k - 1) / 10, 2, 10, QLatin1Char('0'));
                const QString valor = QStringLiteral("%1,00").arg(k);
                const QString comissao = QStringLiteral("%1,%2").arg(k / 10).arg(k % 10) + QLatin1Char('0');
                r << (produtos ? QStringList{QString::number(40000 + k), dia, QStringLiteral("cliente"), QStringLiteral("1,00"),
                                             QStringLiteral("CANETA"), QString()}
                               : QStringList{QString::number(40000 + k), dia, QStringLiteral("cliente"), QStringLiteral("1,00"),
                                             valor, QString(), valor, QStringLiteral("10,00"), comissao})
                         .join(u'|');
                if (k == 60 || k == 90 || k == 100) {
                    const QString qt = k == 60 ? QStringLiteral("60,00") : k == 90 ? QStringLiteral("30,00") : QStringLiteral("10,00");
                    const QString soma = k == 60 ? QStringLiteral("1.830,00") : k == 90 ? QStringLiteral("2.265,00") : QStringLiteral("955,00");
                    const QString com = k == 60 ? QStringLiteral("183,00") : k == 90 ? QStringLiteral("226,50") : QStringLiteral("95,50");
                    r << (produtos ? QStringLiteral("Total por Vendedor:|") + qt
                                   : QStringLiteral("Total por Vendedor:|%1|%2|%2|10,00|%3").arg(qt, soma, com));
                }
            }
            if (produtos)
                return r << QStringLiteral("2 páginas");
            const QString traco = QString(80, QLatin1Char('-'));
            if (ate == 60)
                return r << QStringLiteral("RESUMO: %1 %2 1.830,00 10,00 183,00 *** TOTAL GERAL 1.830,00 10,00 183,00"
                                           " Vl.Líquido %% Com. Comissão")
                                .arg(traco, nomes[0].trimmed())
                                .replace(QStringLiteral("%%"), QStringLiteral("%"))
                         << QStringLiteral("2 páginas");
            return r << QStringLiteral("página 3")
                     << QStringLiteral("RESUMO: %1 %2 1.830,00 10,00 183,00 %3 2.265,00 10,00 226,50 %4 955,00 10,00 95,50"
                                       " *** TOTAL GERAL 5.050,00 10,00 505,00 Vl.Líquido %% Com. Comissão")
                            .arg(traco, nomes[0].trimmed(), nomes[1].trimmed(), nomes[2].trimmed())
                            .replace(QStringLiteral("%%"), QStringLiteral("%"))
                     << QStringLiteral("3 páginas");
        };
        // Each page's groups, lines and summary, their texts in print order
        // (the client's, cut with an ellipsis, as "cliente"), the page
        // numbers, and the page check's faults.
        const auto lidas = [&](const TPaginasRelatorio &p) {
            QStringList r = VerificaPaginas(p), numeros;
            int n = 0;
            for (const TPaginaRelatorio &pg : p.Paginas) {
                r << QStringLiteral("página %1").arg(++n);
                for (const TBandaImpressa &b : pg.Bandas) {
                    QStringList t;
                    for (int i = b.PrimeiroItem; i < b.FimItem; ++i) {
                        const TItemPagina &item = pg.Itens[size_t(i)];
                        if (item.Tipo != TItemPagina::itTexto)
                            continue;
                        if (item.NumeroPagina)
                            numeros << item.Texto;
                        else if (item.Texto.startsWith(cliente.left(20)) && item.Texto.endsWith(QChar(0x2026)))
                            t << QStringLiteral("cliente");
                        else
                            t << item.Texto;
                    }
                    if (b.Tipo == TTipoBanda::Detalhe || b.Tipo == TTipoBanda::RodapeGrupo || b.Tipo == TTipoBanda::CabecalhoGrupo)
                        r << t.join(u'|');
                    else if (b.Tipo == TTipoBanda::Resumo)
                        r << t.join(u' ').simplified();
                }
            }
            QStringList paginas;
            for (int i = 1; i <= n; ++i)
                paginas << QStringLiteral("Pág. %1").arg(i);
            r << (numeros == paginas ? QStringLiteral("%1 páginas").arg(n) : numeros.join(u','));
            return r;
        };
        // The pages made line by line, as they print: the same, item by item.
        const auto iguais = [](const TPaginasRelatorio &a, const TPaginasRelatorio &b) {
            static const QRegularExpression momento(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"));
            if (a.Paginas.size() != b.Paginas.size())
                return false;
            for (size_t n = 0; n < a.Paginas.size(); ++n) {
                const TPaginaRelatorio &x = a.Paginas[n], &y = b.Paginas[n];
                if (x.Itens.size() != y.Itens.size() || x.Bandas.size() != y.Bandas.size())
                    return false;
                for (size_t i = 0; i < x.Itens.size(); ++i) {
                    const TItemPagina &u = x.Itens[i], &v = y.Itens[i];
                    if (u.Tipo != v.Tipo || u.Ret != v.Ret || u.NumeroPagina != v.NumeroPagina || u.Alinhamento != v.Alinhamento
                        || !(u.Fonte.Fonte() == v.Fonte.Fonte())
                        || QString(u.Texto).replace(momento, QString()) != QString(v.Texto).replace(momento, QString()))
                        return false;
                }
                for (size_t i = 0; i < x.Bandas.size(); ++i) {
                    const TBandaImpressa &u = x.Bandas[i], &v = y.Bandas[i];
                    if (u.Tipo != v.Tipo || u.Nivel != v.Nivel || u.PrimeiroItem != v.PrimeiroItem || u.FimItem != v.FimItem
                        || !std::equal(std::begin(u.Grupos), std::end(u.Grupos), std::begin(v.Grupos)))
                        return false;
                }
            }
            return a.ChavesGrupos == b.ChavesGrupos;
        };
        for (bool produtos : {false, true}) {
            const auto [livre, dela] = LeLivreEVinculado(*m_sessao->Login, 41, {40}, [&] {
                QStringList r;
                const auto paginas = [&](const TAjusteAdiante &a) {
                    if (produtos) {
                        TRelVendasSinteticoProdutos rel;
                        rel.Adiante = a;
                        return rel.Monta({}, f) ? rel.Prepara(rel.qVendas) : nullptr;
                    }
                    TRelVendasSintetico rel;
                    rel.Adiante = a;
                    return rel.Monta({}, f) ? rel.Prepara(rel.qVendas) : nullptr;
                };
                const auto umaAUma = paginas({std::numeric_limits<int>::max(), 3, 1024});
                if (!umaAUma)
                    return QStringList{QStringLiteral("sem páginas")};
                r = lidas(*umaAUma);
                for (const TAjusteAdiante a : {TAjusteAdiante{1, 3, 2}, TAjusteAdiante{1, 3, 7}, TAjusteAdiante{1, 0, 7}}) {
                    const auto adiante = paginas(a);
                    if (!adiante || !iguais(*adiante, *umaAUma) || lidas(*adiante) != r)
                        r << QStringLiteral("diferem em blocos de %1 por %2 threads").arg(a.LinhasPorBloco).arg(a.Threads);
                }
                return r;
            });
            QCOMPARE(livre, esperado(produtos, 100));
            QCOMPARE(dela, esperado(produtos, 60));
        }
    }

    void pelaJanelaDoFiltro()
    {
        const QString bruto = PelaJanela(1, 0, QStringLiteral("sintetico.pdf"));
        const QString t = bruto.simplified();
        // An empty line stands before the grand total.
        QVERIFY2(bruto.contains(QRegularExpression(QStringLiteral("\\n[ \\t]*\\n[ \\t]*\\*\\*\\* TOTAL GERAL"))), qPrintable(bruto));
        for (const char *e : {"Relatório de Vendas - Sintético", "Vendedor: ANA LIMA [1]", "LOJA A LTDA [10]",
                              "12,50+10%+5%", "Total por Vendedor: 14,00 225,00 181,69 7,18 13,04",
                              "Vendedor: BRUNO COSTA [2]", "RESUMO: Vl.Líquido % Com. Comissão",
                              "ANA LIMA 181,69 7,18 13,04",
                              "BRUNO COSTA 100,00 5,00 5,00", "*** TOTAL GERAL 281,69 6,40 18,04"})
            QVERIFY2(t.contains(QString::fromUtf8(e)), qPrintable(QString::fromUtf8(e) + QStringLiteral(" in ") + t));
        QVERIFY(!t.contains(QStringLiteral("999")));
        QVERIFY(!t.contains(QStringLiteral("777")));
        // The agent's view: a fully discounted line has no rate.
        const QString v = PelaJanela(1, 1, QStringLiteral("vendedor.pdf")).simplified();
        for (const char *e : {"96,19 3,00 2,89", "0,00 - 0,00"})
            QVERIFY2(v.contains(QString::fromUtf8(e)), qPrintable(QString::fromUtf8(e) + QStringLiteral(" in ") + v));
        // By product: quantity, product name and observations per line.
        const QString p = PelaJanela(19, 0, QStringLiteral("produtos.pdf")).simplified();
        for (const char *e : {"Relatório de Vendas - Sintético (Produtos)", "4,00 LAPIS ENTREGAR CEDO",
                              "10,00 CANETA ENTREGAR CEDO", "Total por Vendedor: 14,00", "Total por Vendedor: 3,00"})
            QVERIFY2(p.contains(QString::fromUtf8(e)), qPrintable(QString::fromUtf8(e) + QStringLiteral(" in ") + p));
    }

    // The parts' other sessions are kept between reports of one login: the
    // next report reads on the same ones; a tied login never gets the untied
    // one's (nor they its), sessions ended by the server between two
    // reports leave the report right, and a logout closes them.
    void sessoesGuardadas()
    {
        const TPartesPadrao emTres(3, 0);
        TFiltroVendas f = Marco();
        f.InQuebrarVendedor = true;
        const QStringList todas{"1|100,00|85,50|3,42|4,00|10%+5%", "1|125,00|96,19|9,62|10,00|12,50+10%+5%",
                                "2|100,00|100,00|5,00|5,00|", "3|80,00|0,00|0,00|5,00|100%"};
        const auto vivos = [](const QList<int> &processos) { return Vivos(processos); };
        QList<int> livres, vinculadas;
        const auto le = [&](QList<int> &processos) {
            TRelVendasSintetico r;
            r.Monta({}, f);
            if (r.qVendas.PartesLidas() != 3)
                return QStringList{QStringLiteral("parts: %1").arg(r.qVendas.PartesLidas())};
            processos = TConsultaPartes::ProcessosGuardados();
            return LinhasDe(r);
        };
        QCOMPARE(le(livres), todas);
        QVERIFY(livres.size() >= 2);
        QList<int> deNovo;
        QCOMPARE(le(deNovo), todas);
        QCOMPARE(deNovo, livres);
        bool vinculadoLeu = false, livresFechadas = false;
        const auto [livre, dela] = LeLivreEVinculado(*m_sessao->Login, 1, {10}, [&] {
            if (!vinculadoLeu) {
                vinculadoLeu = true;
                return le(deNovo);
            }
            const QStringList l = le(vinculadas);
            // The untied login's sessions are closed, not kept beside.
            livresFechadas = QTest::qWaitFor([&] { return vivos(livres) == 0; }, 5000);
            return l;
        });
        QVERIFY(livresFechadas);
        QCOMPARE(livre, todas);
        QCOMPARE(dela, todas.mid(0, 2));
        QVERIFY(vinculadas.size() >= 2);
        for (int p : vinculadas)
            QVERIFY(!livres.contains(p));
        // Back to the untied login: new sessions, all its lines.
        QCOMPARE(le(livres), todas);
        QVERIFY(livres.size() >= 2);
        for (int p : livres)
            QVERIFY(!vinculadas.contains(p));
        // Ended by the server between two reports: the parts are read on
        // the report's own session, and the next report opens new ones.
        for (int p : livres)
            QVERIFY(ValorUnico(QStringLiteral("SELECT pg_terminate_backend(:p)"), {{QStringLiteral("p"), p}}).toBool());
        QTRY_COMPARE(vivos(livres), 0);
        QList<int> depois;
        QCOMPARE(le(depois), todas);
        QCOMPARE(le(depois), todas);
        QVERIFY(depois.size() >= 2);
        for (int p : depois)
            QVERIFY(!livres.contains(p));
        // A logout closes them.
        m_sessao->Login->ADOConexao.Fecha();
        QVERIFY(TConsultaPartes::ProcessosGuardados().isEmpty());
        QTRY_COMPARE(vivos(depois), 0);
    }

    // Kept sessions ended by the server between two reports: each part
    // opens one new session in place of its own, so no part falls to the
    // report's session (which would warn), and the new sessions are kept
    // for the next report; untied and tied.
    void sessoesEncerradasRefeitas()
    {
        const TPartesPadrao emTres(3, 0);
        TFiltroVendas f = Marco();
        f.InQuebrarVendedor = true;
        QTest::failOnWarning(QRegularExpression(QStringLiteral("lida na principal")));
        // The server's own superuser ends them: a tied login may not.
        TConexao administrador(QStringLiteral("administrador"), TConexao::TPapel::Auxiliar);
        administrador.DefineGancho(m_sessao->Login->ADOConexao.GanchoConexao());
        const auto [livre, dela] = LeLivreEVinculado(*m_sessao->Login, 1, {10}, [&] {
            {
                TRelVendasSintetico primeiro;
                primeiro.Monta({}, f);
            }
            const QList<int> antes = TConsultaPartes::ProcessosGuardados();
            for (int p : antes)
                ValorUnico(QStringLiteral("SELECT pg_terminate_backend(:p)"), {{QStringLiteral("p"), p}}, &administrador);
            const bool encerradas = QTest::qWaitFor([&] { return Vivos(antes, &administrador) == 0; }, 5000);
            TRelVendasSintetico r;
            r.Monta({}, f);
            const QList<int> depois = TConsultaPartes::ProcessosGuardados();
            int novas = 0;
            for (int p : depois)
                novas += antes.contains(p) ? 0 : 1;
            QStringList l = LinhasDe(r);
            l << QStringLiteral("%1 encerradas %2, %3 partes; depois %4 sessoes, %5 novas, %6 vivas")
                     .arg(antes.size())
                     .arg(encerradas)
                     .arg(r.qVendas.PartesLidas())
                     .arg(depois.size())
                     .arg(novas)
                     .arg(Vivos(depois, &administrador));
            return l;
        });
        const QString estado = QStringLiteral("2 encerradas 1, 3 partes; depois 2 sessoes, 2 novas, 2 vivas");
        QCOMPARE(livre, (QStringList{"1|100,00|85,50|3,42|4,00|10%+5%", "1|125,00|96,19|9,62|10,00|12,50+10%+5%",
                                     "2|100,00|100,00|5,00|5,00|", "3|80,00|0,00|0,00|5,00|100%", estado}));
        QCOMPARE(dela, (QStringList{"1|100,00|85,50|3,42|4,00|10%+5%", "1|125,00|96,19|9,62|10,00|12,50+10%+5%", estado}));
    }

    // By default the parts follow the processors the program may use: a
    // part a pair of them, four at most, so two processors read in one
    // statement. The same hand-worked lines whatever the count, untied and
    // tied.
    void partesPelaMaquina()
    {
        cpu_set_t todos;
        QVERIFY(sched_getaffinity(0, sizeof todos, &todos) == 0);
        const auto devolve = qScopeGuard([&] { sched_setaffinity(0, sizeof todos, &todos); });
        const TPartesPadrao pelaMaquina(0, 0);
        TFiltroVendas f = Marco();
        f.InQuebrarVendedor = true;
        const QStringList linhas{"1|100,00|85,50|3,42|4,00|10%+5%", "1|125,00|96,19|9,62|10,00|12,50+10%+5%",
                                 "2|100,00|100,00|5,00|5,00|", "3|80,00|0,00|0,00|5,00|100%"};
        const struct {
            int processadores, partes;
        } casos[] = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 3}, {8, 4}, {12, 4}};
        int medidos = 0;
        for (const auto &c : casos) {
            if (c.processadores > CPU_COUNT(&todos))
                continue;
            cpu_set_t uns;
            CPU_ZERO(&uns);
            for (int i = 0, postos = 0; i < CPU_SETSIZE && postos < c.processadores; ++i)
                if (CPU_ISSET(i, &todos)) {
                    CPU_SET(i, &uns);
                    ++postos;
                }
            QVERIFY(sched_setaffinity(0, sizeof uns, &uns) == 0);
            const auto [livre, dela] = LeLivreEVinculado(*m_sessao->Login, 1, {10}, [&] {
                TRelVendasSintetico r;
                r.Monta({}, f);
                return LinhasDe(r) << QStringLiteral("%1 partes").arg(r.qVendas.PartesLidas());
            });
            const QString partes = QStringLiteral("%1 partes").arg(c.partes);
            QCOMPARE(livre, linhas + QStringList{partes});
            QCOMPARE(dela, linhas.mid(0, 2) + QStringList{partes});
            ++medidos;
        }
        QVERIFY(medidos >= 2);
    }

private:
    // Server processes among these still alive.
    static int Vivos(const QList<int> &processos, TConexao *c = nullptr)
    {
        QVariantList p;
        for (int x : processos)
            p << x;
        return ValorUnico(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ANY(CAST(:p AS INTEGER[]))"),
                          {{QStringLiteral("p"), p}}, c)
            .toInt();
    }
};

int main(int argc, char **argv)
{
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestRelVendasSintetico t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_RelVendasSintetico.moc"
