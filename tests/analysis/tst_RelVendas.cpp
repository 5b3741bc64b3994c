// The order-report filter and the analytic sales report on a fixture of
// orders: which orders each filter selects, refused list text, the header
// lines, the report's figures to the cent, and the empty period.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "analysis/URelVendas.h"
#include "analysis/URelComissoes.h"
#include "analysis/USelPedidos.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "report/UPreview.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/CasaTemporaria.h"
#include "support/PreviewPdf.h"
#include "support/VerificaPagina.h"
#include "support/SessaoTeste.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <limits>
#include <set>

Q_DECLARE_METATYPE(TFiltroVendas)

namespace {
TFiltroVendas Marco()
{
    TFiltroVendas f;
    f.DtInicial = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    f.DtFinal = QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59));
    return f;
}

std::set<int> Pedidos(const TFiltroVendas &f)
{
    TParametros p;
    const QString sql = TRelVendas::Sql(f, false, p);
    QSqlQuery q = Executa(QStringLiteral("SELECT DISTINCT CdPedido FROM (%1) AS R").arg(sql), p);
    std::set<int> r;
    while (q.next())
        r.insert(q.value(0).toInt());
    return r;
}
// Each line of the analytic report as read: order/item, gross, net and
// commission.
QStringList LinhasDoAnalitico(const TFiltroVendas &f)
{
    TRelVendas r;
    r.Monta({}, f);
    QStringList l;
    for (r.qVendas.First(); !r.qVendas.Eof(); r.qVendas.Next()) {
        const TRelVendas::TLinha x = r.Calcula();
        l << QStringLiteral("%1/%2 %3 %4 %5")
                 .arg(r.qVendas.FieldByName(QStringLiteral("CdPedido")).AsString(),
                      r.qVendas.FieldByName(QStringLiteral("CdItem")).AsString(),
                      FormataNumero(QStringLiteral("0.00"), x.VlTotal), FormataNumero(QStringLiteral("0.00"), x.VlLiquido),
                      FormataNumero(QStringLiteral("0.00"), x.VlComissao));
    }
    return l;
}
} // namespace

class TestRelVendas : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QStringList m_mensagens;
    QTemporaryDir m_pasta;

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("relvendas"));
        RegistraRelatoriosVendas();
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
        for (const char *sql : {
                 "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia) VALUES (1, 'ANA LIMA', 'ANA'),"
                 " (2, 'BRUNO COSTA', 'BRUNO')",
                 "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (5, 'FIRMA CINCO', 'CINCO'),"
                 " (6, 'FIRMA SEIS', 'SEIS')",
                 "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus) VALUES (10, 'LOJA A LTDA', 'LOJA A', 1),"
                 " (20, 'LOJA B LTDA', 'LOJA B', 1)",
                 "INSERT INTO Produtos (CdProduto, DsProduto) VALUES (100, 'CANETA AZUL'), (200, 'LAPIS PRETO')",
                 "INSERT INTO TabelaStatus (CdStatus, DsStatus) VALUES (3, 'EM SEPARACAO')",
                 // 1001: the worked example (item and order discounts, commission 10 % with the agent's 30 %).
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtProposta,"
                 " DtFechamento, PcComissao, PcComissao2, InComissao2, PcDesconto, PcDesconto2, InBonificacao) VALUES"
                 " (1001, 10, 1, 5, 1, '2026-03-01', '2026-03-10', 10, 30, 0, 10, 5, 0),"
                 " (1002, 20, 2, 6, 1, '2026-03-02', '2026-03-20', 5, 0, 0, 0, 0, 0),"
                 " (1003, 10, 1, 5, 2, '2026-03-02', '2026-03-12', 5, 0, 0, 0, 0, 0),"
                 " (1004, 20, 2, 6, 0, '2026-03-05', NULL, 5, 0, 0, 0, 0, 0),"
                 " (1005, 10, 1, 5, 1, '2026-04-01', '2026-04-02', 5, 0, 0, 0, 0, 0),"
                 " (1006, 10, 1, 5, 1, '2026-03-03', '2026-03-15', 5, 0, 0, 0, 0, 1),"
                 " (1008, 20, 2, 6, 1, '2026-03-04', '2026-03-16', 5, 0, 0, 100, 0, 0)",
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtProposta,"
                 " DtFechamento, PcComissao, CdStatus, InPrioridade, InBonificacao) VALUES"
                 " (1007, 20, 2, 6, 1, '2026-03-06', '2026-03-25', 5, 3, 2, 0)",
                 "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, PcComissao) VALUES"
                 " (1001, 1, 100, 10, 12.50, 10, NULL), (1001, 2, 200, 4, 25, NULL, NULL),"
                 " (1002, 1, 100, 2, 50, NULL, NULL), (1003, 1, 100, 1, 10, NULL, NULL),"
                 " (1004, 1, 200, 3, 10, NULL, NULL), (1005, 1, 100, 1, 10, NULL, NULL),"
                 " (1006, 1, 200, 1, 10, NULL, NULL), (1007, 1, 200, 5, 2, NULL, NULL),"
                 " (1008, 1, 100, 1, 80, NULL, NULL)",
                 // 1005 closed in April with an installment due in March.
                 "INSERT INTO Parcpedi (CdPedido, CdParcela, CdCliente, VlParcela, DtVencimento) VALUES"
                 " (1005, 1, 10, 10, '2026-03-30')",
             })
            Executa(QString::fromUtf8(sql));
        DMParametros->CarregaConfiguracoes();
    }

    void filtros_data()
    {
        QTest::addColumn<TFiltroVendas>("filtro");
        QTest::addColumn<QList<int>>("esperados");
        auto caso = [](const char *nome, std::function<void(TFiltroVendas &)> ajusta, QList<int> esperados) {
            TFiltroVendas f = Marco();
            ajusta(f);
            QTest::newRow(nome) << f << esperados;
        };
        caso("ativos do mes", [](TFiltroVendas &) {}, {1001, 1002, 1007, 1008});
        caso("cancelados", [](TFiltroVendas &f) { f.InPedidos = 1; }, {1003});
        caso("todos os estados", [](TFiltroVendas &f) { f.InPedidos = 2; }, {1001, 1002, 1003, 1007, 1008});
        caso("somente trocas", [](TFiltroVendas &f) { f.InTrocas = 1; }, {1006});
        caso("com trocas", [](TFiltroVendas &f) { f.InTrocas = 2; }, {1001, 1002, 1006, 1007, 1008});
        caso("uma representada", [](TFiltroVendas &f) { f.ListaFornecedores = QStringLiteral("6"); }, {1002, 1007, 1008});
        caso("duas representadas", [](TFiltroVendas &f) { f.ListaFornecedores = QStringLiteral("5, 6"); },
             {1001, 1002, 1007, 1008});
        caso("sem status", [](TFiltroVendas &f) { f.ListaStatus = QStringLiteral("-1"); }, {1001, 1002, 1008});
        caso("um status", [](TFiltroVendas &f) { f.ListaStatus = QStringLiteral("3"); }, {1007});
        caso("prioridade", [](TFiltroVendas &f) { f.ListaPrioridades = QStringLiteral("2,5"); }, {1007});
        caso("sem prioridade", [](TFiltroVendas &f) { f.ListaPrioridades = QStringLiteral("-1"); }, {1001, 1002, 1008});
        caso("cliente", [](TFiltroVendas &f) { f.CdCliente = 10; }, {1001});
        caso("vendedor", [](TFiltroVendas &f) { f.CdRepresentante = 2; }, {1002, 1007, 1008});
        caso("produto", [](TFiltroVendas &f) { f.CdProduto = 200; }, {1001, 1007});
        caso("propostas em aberto", [](TFiltroVendas &f) { f.InConsiderar = 0; }, {1004});
        caso("por parcela", [](TFiltroVendas &f) { f.InData = 2; }, {1005});
        caso("por entrega, sem datas", [](TFiltroVendas &f) { f.InData = 1; }, {});
    }
    void filtros()
    {
        QFETCH(TFiltroVendas, filtro);
        QFETCH(QList<int>, esperados);
        const std::set<int> obtidos = Pedidos(filtro);
        QCOMPARE(QList<int>(obtidos.begin(), obtidos.end()), esperados);
    }

    void listaComTextoEstranhoRecusada()
    {
        for (const char *t : {"1) OR (1=1", "5; DROP TABLE Pedidos", "5,,6", "abc"}) {
            TFiltroVendas f = Marco();
            f.ListaFornecedores = QString::fromLatin1(t);
            QVERIFY_THROWS_EXCEPTION(EErro, Pedidos(f));
        }
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Pedidos")).toInt(), 8);
    }

    // The worked example: 10 × 12,50 with 10 % on the item and 10 % + 5 % on
    // the order; 4 × 25 with the order's discounts only.
    void relatorioAnalitico()
    {
        TFiltroVendas f = Marco();
        f.CdCliente = 10;
        f.InExibirComissoes = true;
        f.InResumoVendedor = true;
        f.InQuebrarVendedor = true;
        const QString texto = TextoDaImpressao(
            [&] {
                TRelVendas r;
                r.Imprimir({QStringLiteral("Período: 01/03/2026 até 31/03/2026 (Data do Pedido)")}, f);
            },
            m_pasta.filePath(QStringLiteral("analitico.pdf")));
        for (const char *esperado :
             {"Relatório de Pedidos Ativos", "Período: 01/03/2026 até 31/03/2026 (Data do Pedido)",
              "Vendedor: 1 - ANA LIMA", "Cliente: LOJA A LTDA [10]", "Pedido: 1001", "12,50+10%+5%", "125,00",
              "96,19", "85,50", "9,62", "8,55", "Total do Pedido:", "181,69", "18,17", "10,00", "Total por Cliente:",
              "Total por Vendedor:", "225,00", "RESUMO por VENDEDOR:", "ANA LIMA"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
        // The agent's view: 30 % of the office's commission.
        f.InComissao = 1;
        const QString vendedor = TextoDaImpressao(
            [&] {
                TRelVendas r;
                r.Imprimir({}, f);
            },
            m_pasta.filePath(QStringLiteral("vendedor.pdf")));
        for (const char *esperado : {"2,89", "2,57", "5,45", "3,00"})
            QVERIFY2(vendedor.contains(QString::fromUtf8(esperado)), esperado);
    }

    // The client's header line as printed, word for word, for a plain name
    // and for one holding a '%' (not a marker of the line's own).
    void cabecalhoDoCliente_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("simples") << "LOJA A LTDA" << "Cliente: LOJA A LTDA [10]  - ";
        QTest::newRow("com brancos") << "  LOJA A LTDA " << "Cliente: LOJA A LTDA [10]  - ";
        QTest::newRow("percentual") << "LOJA 50% OFF" << "Cliente: LOJA 50% OFF [10]  - ";
        QTest::newRow("marcadores") << "LOJA %2 E %1" << "Cliente: LOJA %2 E %1 [10]  - ";
    }
    void cabecalhoDoCliente()
    {
        QFETCH(QString, nome);
        QFETCH(QString, esperado);
        Executa(QStringLiteral("UPDATE Clientes SET DsCliente = :n WHERE CdCliente = 10"), {{QStringLiteral("n"), nome}});
        const auto volta = qScopeGuard([] { Executa(QStringLiteral("UPDATE Clientes SET DsCliente = 'LOJA A LTDA' WHERE CdCliente = 10")); });
        TFiltroVendas f = Marco();
        f.CdCliente = 10;
        f.InQuebrarVendedor = true;
        // The same line for a login tied to the client's agent.
        const auto [livre, vinculado] = LeLivreEVinculado(*m_sessao->Login, 1, {10}, [&f] {
            TRelVendas r;
            if (!r.Monta({}, f))
                return QStringList();
            QStringList cabecalhos;
            for (const TPaginaRelatorio &p : r.Prepara(r.qVendas)->Paginas)
                for (const TItemPagina &i : p.Itens)
                    if (i.Texto.startsWith(QStringLiteral("Cliente: ")))
                        cabecalhos << i.Texto;
            return cabecalhos;
        });
        QCOMPARE(livre, QStringList{esperado});
        QCOMPARE(vinculado, QStringList{esperado});
    }

    // Each agent starts a page; the summary has a page of its own.
    void umaPaginaPorVendedor()
    {
        TFiltroVendas f = Marco();
        f.InQuebrarVendedor = true;
        f.InResumoVendedor = true;
        const QString texto = TextoDaImpressao(
            [&] {
                TRelVendas r;
                r.Imprimir({}, f);
            },
            m_pasta.filePath(QStringLiteral("paginas.pdf")));
        const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), 3);
        QVERIFY(paginas[0].contains(QStringLiteral("Vendedor: 1 - ANA LIMA")));
        QVERIFY(!paginas[0].contains(QStringLiteral("BRUNO")));
        QVERIFY(paginas[1].contains(QStringLiteral("Vendedor: 2 - BRUNO COSTA")));
        QVERIFY(paginas[2].contains(QStringLiteral("RESUMO por VENDEDOR:")));
        QVERIFY(!paginas[2].contains(QStringLiteral("Total do Pedido:")));
    }

    // Three agents of three firms, each over more than a page: every agent's
    // header, repeated or not, names him, and the summary gives each agent
    // his own figures. Worked by hand: agent 31 has 40 orders of 1 x 10,00,
    // agent 32 40 of 1 x 20,00, agent 33 40 of 1 x 30,00.
    void nomesDoResumoPorVendedor()
    {
        const QStringList nomes = TresVendedoresComPedidos(30, 40, 10);
        TFiltroVendas f;
        f.DtInicial = QDateTime(QDate(2026, 5, 1), QTime(0, 0));
        f.DtFinal = QDateTime(QDate(2026, 5, 31), QTime(23, 59, 59));
        f.InQuebrarVendedor = true;
        f.InResumoVendedor = true;
        const QString pdf = m_pasta.filePath(QStringLiteral("tres-vendedores.pdf"));
        const auto paginas = PaginasDaImpressao(
            [&] {
                TRelVendas r;
                r.Imprimir({}, f);
            },
            pdf);
        QVERIFY(paginas);
        QVERIFY(paginas->Paginas.size() >= 7);
        const QStringList falhas = VerificaPaginas(*paginas, NomesNoPrimeiroNivel(nomes, 31));
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
        const QStringList folhas = TextoDasPaginas(pdf);
        const QString resumo = folhas.last();
        QVERIFY2(resumo.contains(QStringLiteral("RESUMO por VENDEDOR:")), qPrintable(resumo));
        for (const auto &[nome, total] : {std::pair{"AGENTE UM", "400,00"}, {"AGENTE DOIS", "800,00"},
                                          {"AGENTE TRES", "1.200,00"}})
            QVERIFY2(resumo.contains(QRegularExpression(QStringLiteral("%1\\s+40(,00)?\\s+%2").arg(QLatin1String(nome),
                                                                                         QRegularExpression::escape(QLatin1String(total))))),
                     qPrintable(QLatin1String(nome) + QStringLiteral("\n") + resumo));
        // A page starts each agent; none holds two.
        QStringList marcas;
        for (int i = 0; i < nomes.size(); ++i)
            marcas << QStringLiteral("Vendedor: %1 - %2").arg(31 + i).arg(nomes[i]);
        const QStringList juntas = PaginasComMaisDeUm(folhas, marcas);
        QVERIFY2(juntas.isEmpty(), qPrintable(juntas.join(QLatin1Char('\f'))));
    }

    // A fully discounted line: no commission and an empty rate.
    void linhaSemValor()
    {
        TFiltroVendas f = Marco();
        f.CdRepresentante = 2;
        f.InExibirComissoes = true;
        TRelVendas r;
        QVERIFY(r.Monta({}, f));
        bool achou = false;
        for (r.qVendas.First(); !r.qVendas.Eof(); r.qVendas.Next())
            if (r.qVendas.FieldByName(QStringLiteral("CdPedido")).AsInteger() == 1008) {
                const TRelVendas::TLinha l = r.Calcula();
                QCOMPARE(l.VlLiquido, Moeda());
                QCOMPARE(l.VlComissao, Moeda());
                QVERIFY(!l.PcComissaoCalc);
                QCOMPARE(l.Descontos, QStringLiteral("100%"));
                achou = true;
            }
        QVERIFY(achou);
    }

    void periodoVazio()
    {
        m_mensagens.clear();
        TFiltroVendas f = Marco();
        f.DtInicial = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
        f.DtFinal = QDateTime(QDate(2020, 1, 31), QTime(23, 59, 59));
        const QString texto = TextoDaImpressao(
            [&] {
                TRelVendas r;
                r.Imprimir({}, f);
            },
            m_pasta.filePath(QStringLiteral("vazio.pdf")));
        QVERIFY(texto.isEmpty());
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Não houve resultado para o relatório !")});
    }

    // The filter window: its set-up per kind, its header lines and what
    // its print button hands to the report.
    void janelaDoFiltro()
    {
        TSelPedidos s;
        s.Relatorio = 0;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.DateEdt1->SetDate(QDate(2026, 3, 1));
        s.DateEdt2->SetDate(QDate(2026, 3, 31));
        if (!qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
            s.grab().save(QDir(qEnvironmentVariable("KORVANE_CAPTURAS")).filePath(QStringLiteral("TSelPedidos.png")));
        // Below a 30-px title bar and above a 28-px taskbar on a 768-px screen.
        QVERIFY2(s.height() <= 768 - 28 - 30, qPrintable(QString::number(s.height())));
        QCOMPARE(s.Cabecalho(), (QStringList{QStringLiteral("Período: 01/03/2026 até 31/03/2026 (Data do Pedido)"),
                                             QStringLiteral("Comissão: ESCRITÓRIO"),
                                             QStringLiteral("Bonif./Trocas: Desconsiderar Trocas"),
                                             QStringLiteral("Filtrar Pedidos: Ativos")}));
        QVERIFY(s.ckbQuebrarVendedor->isChecked());
        QVERIFY(!s.cbVisao->isEnabled());
        QCOMPARE(s.ListaStatus(), QString());

        // An unknown client is refused on leaving its box.
        m_mensagens.clear();
        s.Cliente.Codigo->setText(QStringLiteral("999"));
        QVERIFY(!s.Sai(s.Cliente.Codigo));
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Cliente não cadastrado(a) !")});
        s.Cliente.Codigo->setText(QStringLiteral("10"));
        QVERIFY(s.Sai(s.Cliente.Codigo));
        QCOMPARE(s.Cliente.Nome->text(), QStringLiteral("LOJA A LTDA"));

        // "Vários" with nothing ticked prints nothing.
        int chamadas = 0;
        TFiltroVendas recebido;
        QStringList cabecalho;
        const auto antes = TSelPedidos::ExecutaRelatorio;
        TSelPedidos::ExecutaRelatorio = [&](int k, const QStringList &c, const TFiltroVendas &f) {
            QCOMPARE(k, 0);
            ++chamadas;
            recebido = f;
            cabecalho = c;
        };
        m_mensagens.clear();
        s.cbStatus->setCurrentIndex(2);
        for (int i = 0; i < s.cbxStatus->count(); ++i)
            s.cbxStatus->item(i)->setCheckState(Qt::Unchecked);
        s.btnImprimir->click();
        QCOMPARE(chamadas, 0);
        QCOMPARE(m_mensagens.size(), 1);
        s.cbStatus->setCurrentIndex(1);
        s.btnImprimir->click();
        TSelPedidos::ExecutaRelatorio = antes;
        QCOMPARE(chamadas, 1);
        QCOMPARE(recebido.CdCliente, 10);
        QCOMPARE(recebido.DtFinal, QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)));
        QCOMPARE(cabecalho.value(1), QStringLiteral("Cliente: LOJA A LTDA"));
        QVERIFY(s.btnImprimir->isEnabled());
    }

    // Two fields holding unknown codes, the focus moved between them by the
    // mouse: one check runs, one message, the focus goes back once and the
    // window stays open; the other field is checked when it is left later.
    void saidaDeDoisCamposDesconhecidos()
    {
        TSelPedidos s;
        s.Relatorio = 0;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QApplication::setActiveWindow(&s);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        const auto clica = [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); };
        m_mensagens.clear();
        clica(s.Filial.Codigo);
        QCOMPARE(QApplication::focusWidget(), s.Filial.Codigo);
        QTest::keyClicks(s.Filial.Codigo, QStringLiteral("A'1"));
        // "Fechar" pressed and released outside it: the focus went there
        // unchecked, and nothing closed.
        QTest::mousePress(s.btnFechar, Qt::LeftButton, {}, QPoint(6, 6));
        QTest::mouseRelease(s.btnFechar, Qt::LeftButton, {}, QPoint(-40, -40));
        QCOMPARE(QApplication::focusWidget(), s.btnFechar);
        clica(s.EditCdEstado);
        QTest::keyClicks(s.EditCdEstado, QStringLiteral("S'"));
        clica(s.Filial.Codigo);
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Estado não cadastrado(a) !")});
        QCOMPARE(QApplication::focusWidget(), s.EditCdEstado);
        QVERIFY(s.isVisible());
        QCOMPARE(s.Filial.Codigo->text(), QStringLiteral("A'1"));
        // The state emptied lets the focus go; the branch is checked when left.
        s.EditCdEstado->selectAll();
        QTest::keyClick(s.EditCdEstado, Qt::Key_Backspace);
        clica(s.Filial.Codigo);
        QCOMPARE(QApplication::focusWidget(), s.Filial.Codigo);
        clica(s.Cliente.Codigo);
        QCOMPARE(m_mensagens, (QStringList{QStringLiteral("Estado não cadastrado(a) !"),
                                           QStringLiteral("Filial não cadastrado(a) !")}));
        QCOMPARE(QApplication::focusWidget(), s.Filial.Codigo);
        QVERIFY(s.isVisible());
    }

    // A date the filter cannot use is named, with the focus on it; an end
    // before the start is refused; nothing is printed.
    void periodoRecusado_data()
    {
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("foco");  // 1 start, 2 end
        QTest::newRow("inicial vazia") << "" << "31/03/2026" << "Data Inicial não informada !" << 1;
        QTest::newRow("final vazia") << "01/03/2026" << "" << "Data Final não informada !" << 2;
        QTest::newRow("inicial impossivel") << "31/02/2026" << "31/03/2026" << "Data Inicial inválida !" << 1;
        QTest::newRow("final impossivel") << "01/03/2026" << "00/13/2026" << "Data Final inválida !" << 2;
        QTest::newRow("final antes") << "31/03/2026" << "01/03/2026"
                                     << "Data Inicial não pode ser maior que a data Final !" << 2;
    }
    void periodoRecusado()
    {
        QFETCH(QString, inicial);
        QFETCH(QString, final);
        QFETCH(QString, mensagem);
        QFETCH(int, foco);
        TSelPedidos s;
        s.Relatorio = 11;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.DateEdt1->setText(inicial);
        s.DateEdt2->setText(final);
        int chamadas = 0;
        const auto antes = TSelPedidos::ExecutaRelatorio;
        TSelPedidos::ExecutaRelatorio = [&](int, const QStringList &, const TFiltroVendas &) { ++chamadas; };
        m_mensagens.clear();
        s.btnImprimir->click();
        TSelPedidos::ExecutaRelatorio = antes;
        QCOMPARE(chamadas, 0);
        QCOMPARE(m_mensagens, QStringList{mensagem});
        QCOMPARE(s.focusWidget(), foco == 1 ? s.DateEdt1 : s.DateEdt2);
        // The same day at both ends is a period.
        s.DateEdt1->SetDate(QDate(2026, 3, 10));
        s.DateEdt2->SetDate(QDate(2026, 3, 10));
        TSelPedidos::ExecutaRelatorio = [&](int, const QStringList &, const TFiltroVendas &) { ++chamadas; };
        s.btnImprimir->click();
        TSelPedidos::ExecutaRelatorio = antes;
        QCOMPARE(chamadas, 1);
    }

    void tiposComPropostasETrocas()
    {
        TSelPedidos k8;
        k8.Relatorio = 8;
        k8.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k8));
        QCOMPARE(k8.cbTrocas->currentText(), QStringLiteral("Somente as Trocas"));
        QVERIFY(!k8.cbTrocas->isEnabled());
        QVERIFY(!k8.cbComissoes->isEnabled());
        k8.close();
        TSelPedidos k12;
        k12.Relatorio = 12;
        k12.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k12));
        QCOMPARE(k12.cbPedidos->itemText(0), QStringLiteral("em Aberto"));
        QCOMPARE(k12.cbConsiderar->currentIndex(), 0);
        QCOMPARE(k12.Filtro().InConsiderar, 0);
    }

    // A login tied to an agent sees that agent, fixed, and the agent's
    // commission view; a text branch key gets its header line.
    void vendedorVinculadoEFilial()
    {
        Executa(QStringLiteral("INSERT INTO Filiais (CdFilial, DsFilial) VALUES ('A1', 'MATRIZ NORTE') ON CONFLICT DO NOTHING"));
        Login->CdRepresentante = 2;
        TSelPedidos s;
        s.Relatorio = 0;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        Login->CdRepresentante = 0;
        QCOMPARE(s.Vendedor.Codigo->text(), QStringLiteral("2"));
        QVERIFY(!s.Vendedor.Codigo->isEnabled());
        QVERIFY(!s.Vendedor.Botao->isEnabled());
        QCOMPARE(s.cbComissoes->currentText(), QStringLiteral("VENDEDOR"));
        QVERIFY(!s.cbComissoes->isEnabled());
        s.Filial.Codigo->setText(QStringLiteral("A1"));
        QVERIFY(s.Sai(s.Filial.Codigo));
        const QStringList c = s.Cabecalho();
        QVERIFY(c.contains(QStringLiteral("Filial: MATRIZ NORTE")));
        QVERIFY(c.contains(QStringLiteral("Vendedor: BRUNO COSTA")));
        QVERIFY(!c.join(QLatin1Char('|')).contains(QStringLiteral("Comissão:")));
        QCOMPARE(s.Filtro().InComissao, 1);
        QCOMPARE(s.Filtro().CdFilial, QStringLiteral("A1"));
    }

    // Opened from the main menu's entry, driven by keyboard: Enter walks the
    // fields, Esc closes.
    void pelaEntradaDoMenu()
    {
        QVERIFY(JanelasMenu::Existe(QStringLiteral("TSelPedidos")));
        bool aberta = false;
        DefineRoteiroJanelas([&](QDialog &d) {
            auto &s = static_cast<TSelPedidos &>(d);
            aberta = s.windowTitle() == QStringLiteral("Filtro de Pedidos - Analítico");
            QWidget *campo = d.focusWidget();
            if (campo != s.DateEdt1)
                return -1;
            QTest::keyClick(campo, Qt::Key_Return);
            aberta = aberta && d.focusWidget() == s.DateEdt2;
            QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
            return d.result();
        });
        JanelasMenu::Abre(QStringLiteral("TSelPedidos"), nullptr, {0});
        DefineRoteiroJanelas({});
        QVERIFY(aberta);
    }

    // A statement that cannot be built stops the print with its message;
    // nothing is previewed and the button is back.
    void erroNaoPrevisualiza()
    {
        m_mensagens.clear();
        TSelPedidos s;
        s.Relatorio = 0;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.ListaFornecedores = QStringLiteral("5 OR 1=1");
        s.btnImprimir->click();
        QCOMPARE(m_mensagens.size(), 1);
        QVERIFY(m_mensagens.first().startsWith(QStringLiteral("Lista de códigos inválida")));
        QVERIFY(TPreview::Abertos().isEmpty());
        QVERIFY(s.btnImprimir->isEnabled());
    }

    // A kind whose report is not built says so and prints nothing else.
    void tipoSemRelatorio()
    {
        m_mensagens.clear();
        // Every kind has its report now: kind 6 goes without one for the test.
        RegistraRelatorioVendas(6, {});
        TSelPedidos s;
        s.Relatorio = 6;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.btnImprimir->click();
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Este relatório ainda não está disponível nesta versão.")});
        QVERIFY(TPreview::Abertos().isEmpty());
        RegistraRelatoriosComissoes();
    }

    // The analytic report through the window, with names as wide as their
    // columns and every code filter set, so the header holds seven lines:
    // no text over another or past its box, the header's lines included.
    // The names are put back at the end.
    void paginasPelaJanelaComNomesCheios()
    {
        const QStringList nomes = {NomeCheio(QStringLiteral("Represen"), QStringLiteral("DsRepresentante")),
                                   NomeCheio(QStringLiteral("Clientes"), QStringLiteral("DsCliente")),
                                   NomeCheio(QStringLiteral("Fornecedores"), QStringLiteral("DsFornecedor")),
                                   NomeCheio(QStringLiteral("Produtos"), QStringLiteral("DsProduto"))};
        for (const QString &n : nomes)
            QVERIFY(n.size() >= 30);
        Executa(QStringLiteral("UPDATE Represen SET DsRepresentante = :n WHERE CdRepresentante = 1"), {{QStringLiteral("n"), nomes[0]}});
        Executa(QStringLiteral("UPDATE Clientes SET DsCliente = :n WHERE CdCliente = 10"), {{QStringLiteral("n"), nomes[1]}});
        Executa(QStringLiteral("UPDATE Fornecedores SET DsFornecedor = :n WHERE CdFornecedor = 5"), {{QStringLiteral("n"), nomes[2]}});
        Executa(QStringLiteral("UPDATE Produtos SET DsProduto = :n WHERE CdProduto = 100"), {{QStringLiteral("n"), nomes[3]}});
        struct TVolta {
            ~TVolta()
            {
                Executa(QStringLiteral("UPDATE Represen SET DsRepresentante = 'ANA LIMA' WHERE CdRepresentante = 1"));
                Executa(QStringLiteral("UPDATE Clientes SET DsCliente = 'LOJA A LTDA' WHERE CdCliente = 10"));
                Executa(QStringLiteral("UPDATE Fornecedores SET DsFornecedor = 'FIRMA CINCO' WHERE CdFornecedor = 5"));
                Executa(QStringLiteral("UPDATE Produtos SET DsProduto = 'CANETA AZUL' WHERE CdProduto = 100"));
            }
        } volta;

        TSelPedidos s;
        s.Relatorio = 0;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.DateEdt1->SetDate(QDate(2026, 3, 1));
        s.DateEdt2->SetDate(QDate(2026, 3, 31));
        for (auto [campo, codigo] : {std::pair{&s.Vendedor, 1}, {&s.Cliente, 10}, {&s.Fornecedor, 5}}) {
            campo->Codigo->setText(QString::number(codigo));
            QVERIFY(s.Sai(campo->Codigo));
        }
        s.ckbExibirComissoes->setChecked(true);
        s.ckbResumoVendedor->setChecked(true);
        const auto paginas = PaginasDaImpressao([&] { s.btnImprimir->click(); },
                                                m_pasta.filePath(QStringLiteral("nomes-cheios.pdf")));
        QVERIFY2(paginas, qPrintable(m_mensagens.join(u'|')));
        const QStringList falhas = VerificaPaginas(*paginas);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
        QStringList cabecalho;
        for (const TItemPagina &i : paginas->Paginas.front().Itens)
            for (const char *inicio : {"Período:", "Cliente:", "Representada:", "Vendedor:", "Comissão:", "Bonif./Trocas:",
                                       "Filtrar Pedidos:"})
                if (i.Texto.startsWith(QString::fromUtf8(inicio)) && i.Ret.left() > 30)  // the header memo only
                    cabecalho << i.Texto.left(20);
        QCOMPARE(cabecalho.size(), 7);
        QCOMPARE(cabecalho.front(), QStringLiteral("Período: 01/03/2026 "));
    }

    // The lines come in the report's order whatever order the server hands
    // them over in: agent, client, date, order, item; two orders of one day
    // by their number, an order's items by their number. Figures worked by
    // hand, 10 % commission: 2103 2 x 10,00 and 1 x 7,50; 2104 3 x 5,00
    // less 10 % on the item = 13,50; 2102 1 x 100,00; 2105 4 x 2,50;
    // 2101 1 x 1,00 (BRUNO). Untied, and as a login tied to ANA.
    void linhasEmOrdem()
    {
        const auto apaga = qScopeGuard([] {
            Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido BETWEEN 2101 AND 2105"));
            Executa(QStringLiteral("DELETE FROM Pedidos WHERE CdPedido BETWEEN 2101 AND 2105"));
        });
        for (const char *sql : {
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtProposta,"
                 " DtFechamento, PcComissao, PcComissao2, InComissao2, InBonificacao) VALUES"
                 " (2105, 20, 1, 5, 1, '2026-06-01', '2026-06-03', 10, 0, 0, 0),"
                 " (2101, 10, 2, 6, 1, '2026-06-01', '2026-06-01', 10, 0, 0, 0),"
                 " (2102, 10, 1, 5, 1, '2026-06-01', '2026-06-09', 10, 0, 0, 0),"
                 " (2104, 10, 1, 5, 1, '2026-06-01', '2026-06-02 09:00', 10, 0, 0, 0),"
                 " (2103, 10, 1, 5, 1, '2026-06-01', '2026-06-02 09:00', 10, 0, 0, 0)",
                 "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto) VALUES"
                 " (2105, 1, 100, 4, 2.50, NULL), (2103, 2, 200, 1, 7.50, NULL), (2102, 1, 100, 1, 100, NULL),"
                 " (2101, 1, 200, 1, 1, NULL), (2104, 1, 100, 3, 5, 10), (2103, 1, 100, 2, 10, NULL)",
             })
            Executa(QString::fromUtf8(sql));
        TFiltroVendas f;
        f.DtInicial = QDateTime(QDate(2026, 6, 1), QTime(0, 0));
        f.DtFinal = QDateTime(QDate(2026, 6, 30), QTime(23, 59, 59));
        f.InExibirComissoes = true;
        f.InResumoVendedor = true;
        const auto linhas = [&f] { return LinhasDoAnalitico(f); };
        const QStringList ana{"2103/1 20,00 20,00 2,00", "2103/2 7,50 7,50 0,75", "2104/1 15,00 13,50 1,35",
                              "2102/1 100,00 100,00 10,00"};
        const QString dela20 = QStringLiteral("2105/1 10,00 10,00 1,00"), bruno = QStringLiteral("2101/1 1,00 1,00 0,10");
        // Broken by agent: ANA's client 10, her client 20, then BRUNO.
        f.InQuebrarVendedor = true;
        auto [livre, dela] = LeLivreEVinculado(*m_sessao->Login, 1, {10}, linhas);
        QCOMPARE(livre, ana + QStringList({dela20, bruno}));
        QCOMPARE(dela, ana);
        // Unbroken: one agent for all, client 10's day 1 first.
        f.InQuebrarVendedor = false;
        std::tie(livre, dela) = LeLivreEVinculado(*m_sessao->Login, 1, {10, 20}, linhas);
        QCOMPARE(livre, QStringList({bruno}) + ana + QStringList({dela20}));
        QCOMPARE(dela, ana + QStringList({dela20}));
        // Her printed totals: 151,00 net and 15,10 of commission.
        f.InQuebrarVendedor = true;
        std::tie(livre, dela) = LeLivreEVinculado(*m_sessao->Login, 1, {10, 20}, [this, &f] {
            return QStringList{TextoDaImpressao(
                                   [&] {
                                       TRelVendas r;
                                       r.Imprimir({}, f);
                                   },
                                   m_pasta.filePath(QStringLiteral("ordem.pdf")))
                                   .simplified()};
        });
        for (const QString &t : {livre[0], dela[0]})
            QVERIFY2(t.contains(QStringLiteral("Total por Vendedor: 11,00 152,50 151,00 10,00 15,10")), qPrintable(t));
        QVERIFY2(livre[0].contains(QStringLiteral("Total por Vendedor: 1,00 1,00 1,00 10,00 0,10")), qPrintable(livre[0]));
        QVERIFY(!dela[0].contains(QStringLiteral("BRUNO")));
    }

    // The printed date of every line when a day comes back after others:
    // the lines go by client, then date, so ANA's client 10 has 01/07 and
    // 08/07, then her client 20 has 01/07 again and 08/07 at 10:30; BRUNO's
    // one line is 08/07. Each line's discount text is printed beside it:
    // "1,50+10%+5%" on 2202 (item 15,00 less 10 % = 1,50, then the order's
    // 10 % and 5 %), none elsewhere. Each order's footer, worked by hand at
    // 10 % commission: 2201 1 x 10,00; 2202 3 x 5,00 = 15,00, 13,50 after
    // the item's 10 %, 12,15 and 11,5425 after the order's; 2203 2 x 4,00;
    // 2204 1 x 7,00; 2205 1 x 1,00: quantities and rates that repeat from
    // one footer to the next and change between. Names as wide as their
    // columns, and the page check on every page. Untied, and as a login
    // tied to ANA.
    void datasQueVoltam()
    {
        const QString nomeAna = NomeCheio(QStringLiteral("Represen"), QStringLiteral("DsRepresentante"));
        const QString nomeCliente = NomeCheio(QStringLiteral("Clientes"), QStringLiteral("DsCliente"));
        const QString nomeProduto = NomeCheio(QStringLiteral("Produtos"), QStringLiteral("DsProduto"));
        Executa(QStringLiteral("UPDATE Represen SET DsRepresentante = :n WHERE CdRepresentante = 1"), {{QStringLiteral("n"), nomeAna}});
        Executa(QStringLiteral("UPDATE Clientes SET DsCliente = :n WHERE CdCliente = 10"), {{QStringLiteral("n"), nomeCliente}});
        Executa(QStringLiteral("UPDATE Produtos SET DsProduto = :n WHERE CdProduto = 100"), {{QStringLiteral("n"), nomeProduto}});
        const auto volta = qScopeGuard([] {
            Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido BETWEEN 2201 AND 2205"));
            Executa(QStringLiteral("DELETE FROM Pedidos WHERE CdPedido BETWEEN 2201 AND 2205"));
            Executa(QStringLiteral("UPDATE Represen SET DsRepresentante = 'ANA LIMA' WHERE CdRepresentante = 1"));
            Executa(QStringLiteral("UPDATE Clientes SET DsCliente = 'LOJA A LTDA' WHERE CdCliente = 10"));
            Executa(QStringLiteral("UPDATE Produtos SET DsProduto = 'CANETA AZUL' WHERE CdProduto = 100"));
        });
        for (const char *sql : {
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtProposta,"
                 " DtFechamento, PcComissao, PcComissao2, InComissao2, PcDesconto, PcDesconto2, InBonificacao) VALUES"
                 " (2201, 10, 1, 5, 1, '2026-07-01', '2026-07-01', 10, 0, 0, 0, 0, 0),"
                 " (2202, 10, 1, 5, 1, '2026-07-01', '2026-07-08', 10, 0, 0, 10, 5, 0),"
                 " (2203, 20, 1, 5, 1, '2026-07-01', '2026-07-01 16:00', 10, 0, 0, 0, 0, 0),"
                 " (2204, 20, 1, 5, 1, '2026-07-01', '2026-07-08 10:30', 10, 0, 0, 0, 0, 0),"
                 " (2205, 10, 2, 6, 1, '2026-07-01', '2026-07-08', 10, 0, 0, 0, 0, 0)",
                 "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto) VALUES"
                 " (2201, 1, 100, 1, 10, NULL), (2202, 1, 100, 3, 5, 10), (2203, 1, 200, 2, 4, NULL),"
                 " (2204, 1, 100, 1, 7, NULL), (2205, 1, 200, 1, 1, NULL)",
             })
            Executa(QString::fromUtf8(sql));
        TFiltroVendas f;
        f.DtInicial = QDateTime(QDate(2026, 7, 1), QTime(0, 0));
        f.DtFinal = QDateTime(QDate(2026, 7, 31), QTime(23, 59, 59));
        f.InQuebrarVendedor = f.InExibirComissoes = f.InResumoVendedor = true;
        // Per line: its date, product and discount text, gross and net, as
        // printed.
        static const QRegularExpression dia(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d$"));
        const auto impressas = [&] {
            TRelVendas r;
            if (!r.Monta({}, f))
                return QStringList{QStringLiteral("sem linhas")};
            const auto paginas = r.Prepara(r.qVendas);
            QStringList linhas = VerificaPaginas(*paginas);
            // The text on the date's row at `mm` to its right (product 15,
            // discounts 176, gross 153, net 206), empty when none is printed
            // there.
            const auto aoLado = [](const TPaginaRelatorio &p, const TItemPagina &data, double mm) {
                for (const TItemPagina &i : p.Itens)
                    if (i.Tipo == TItemPagina::itTexto && qAbs(i.Ret.top() - data.Ret.top()) < 0.01
                        && qAbs(i.Ret.left() - data.Ret.left() - mm) < 0.5)
                        return i.Texto;
                return QString();
            };
            for (const TPaginaRelatorio &p : paginas->Paginas)
                for (const TItemPagina &i : p.Itens) {
                    if (i.Tipo == TItemPagina::itTexto && dia.match(i.Texto).hasMatch())
                        linhas << QStringList{i.Texto, aoLado(p, i, 15), aoLado(p, i, 176), aoLado(p, i, 153),
                                              aoLado(p, i, 206)}
                                      .join(u'|');
                    // An order's footer: quantity, net and commission rate.
                    if (i.Tipo == TItemPagina::itTexto && i.Texto == QLatin1String("Total do Pedido:"))
                        linhas << QStringList{QStringLiteral("pedido"), aoLado(p, i, 79), aoLado(p, i, 174), aoLado(p, i, 199)}
                                      .join(u'|');
                }
            return linhas;
        };
        const auto [livre, dela] = LeLivreEVinculado(*m_sessao->Login, 1, {10, 20}, impressas);
        // 2202: 3 x 5,00 = 15,00, less 1,50 on the item, 10 % and 5 %: 11,5425.
        const QStringList ana{"01/07/26|100||10,00|10,00",       "pedido|1,00|10,00|10,00",
                              "08/07/26|100|1,50+10%+5%|15,00|11,54", "pedido|3,00|11,54|10,00",
                              "01/07/26|200||8,00|8,00",         "pedido|2,00|8,00|10,00",
                              "08/07/26|100||7,00|7,00",         "pedido|1,00|7,00|10,00"};
        const QStringList bruno{"08/07/26|200||1,00|1,00", "pedido|1,00|1,00|10,00"};
        QCOMPARE(livre, ana + bruno);
        QCOMPARE(dela, ana);
    }

    // The same lines, order, printed totals and pages when the report reads
    // its lines in parts, each on a session of its own (forced on this small
    // fixture), untied and tied.
    void linhasEmOrdemEmPartes()
    {
        const TPartesPadrao emTres(3, 0);
        {
            TFiltroVendas f;
            f.DtInicial = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
            f.DtFinal = QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59));
            TRelVendas r;
            r.Monta({}, f);
            QCOMPARE(r.qVendas.PartesLidas(), 3);
        }
        linhasEmOrdem();
        if (QTest::currentTestFailed())
            return;
        // The pages through the window with names of full width.
        paginasPelaJanelaComNomesCheios();
    }

    // Without bonuses and exchanges, a line is kept when the order's and the
    // item's flags, empty as zero, add up to zero: also for flags outside
    // the usual 0, 1 and 2. One order per pair of flags, one line each.
    void bonificacaoPelaSomaDosIndicadores()
    {
        struct TCaso {
            int pedido;
            const char *doPedido, *doItem;
            bool mantida;
        };
        const TCaso casos[] = {
            {2201, "NULL", "NULL", true}, {2202, "0", "NULL", true},  {2203, "NULL", "0", true},
            {2204, "1", "-1", true},      {2205, "-1", "1", true},    {2206, "2", "-2", true},
            {2207, "1", "NULL", false},   {2208, "NULL", "1", false}, {2209, "-1", "NULL", false},
            {2210, "0", "-1", false},     {2211, "-1", "0", false},   {2212, "1", "1", false},
            {2213, "2", "-1", false},     {2214, "NULL", "2", false},
        };
        const auto apaga = qScopeGuard([] {
            Executa(QStringLiteral("DELETE FROM Itensped WHERE CdPedido BETWEEN 2201 AND 2299"));
            Executa(QStringLiteral("DELETE FROM Pedidos WHERE CdPedido BETWEEN 2201 AND 2299"));
        });
        QStringList mantidas, todas;
        for (const TCaso &c : casos) {
            // Each order's gross is its number less 2.200, so a line names its case.
            const int valor = c.pedido - 2200;
            Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus,"
                                   " DtProposta, DtFechamento, PcComissao, PcComissao2, InComissao2, InBonificacao)"
                                   " VALUES (%1, 10, 1, 5, 1, '2026-07-01', '2026-07-%2', 10, 0, 0, %3)")
                        .arg(c.pedido)
                        .arg(valor, 2, 10, QLatin1Char('0'))
                        .arg(QLatin1String(c.doPedido)));
            Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, InBonificacao)"
                                   " VALUES (%1, 1, 100, 1, %2, %3)")
                        .arg(c.pedido)
                        .arg(valor)
                        .arg(QLatin1String(c.doItem)));
            // Gross and net, and 10 % of commission.
            const QString linha = QStringLiteral("%1/1 %2,00 %2,00 %3,%4")
                                      .arg(c.pedido)
                                      .arg(valor)
                                      .arg(valor / 10)
                                      .arg(valor % 10 * 10, 2, 10, QLatin1Char('0'));
            todas << linha;
            if (c.mantida)
                mantidas << linha;
        }
        // A kept pair on another agent's order, which the tied login does not see.
        Executa(QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus,"
                               " DtProposta, DtFechamento, PcComissao, InBonificacao)"
                               " VALUES (2299, 20, 2, 6, 1, '2026-07-01', '2026-07-31', 10, 3)"));
        Executa(QStringLiteral("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, InBonificacao)"
                               " VALUES (2299, 1, 100, 1, 99, -3)"));
        TFiltroVendas f;
        f.DtInicial = QDateTime(QDate(2026, 7, 1), QTime(0, 0));
        f.DtFinal = QDateTime(QDate(2026, 7, 31), QTime(23, 59, 59));
        f.InQuebrarVendedor = false;
        f.InExibirComissoes = true;
        const auto linhas = [&f] { return LinhasDoAnalitico(f); };
        const QString outro = QStringLiteral("2299/1 99,00 99,00 9,90");
        f.InTrocas = 0;
        auto [livre, dela] = LeLivreEVinculado(*m_sessao->Login, 1, {10}, linhas);
        QCOMPARE(livre, mantidas + QStringList{outro});
        QCOMPARE(dela, mantidas);
        // All lines, bonus or not.
        f.InTrocas = 2;
        std::tie(livre, dela) = LeLivreEVinculado(*m_sessao->Login, 1, {10}, linhas);
        QCOMPARE(livre, todas + QStringList{outro});
        QCOMPARE(dela, todas);
    }

    // Runs last, as it renames everything: the synthetic report and the
    // bonus/exchange report through the window with every name as wide as
    // its column; no text over another, past its box or touching a figure.
    // A report of several agents laid out in parts, each on its own thread,
    // prints the very pages of one pass: every item, place, font and
    // drawing, every band's groups, page numbers and the summary, with
    // names of full column width. Worked by hand: agents 51 to 59 have 40
    // orders each, to a client each, of 1 x 10,00 (51, 54, 57), 20,00 (52,
    // 55, 58) or 30,00 (53, 56, 59). In up to eight parts, as many as a
    // machine of eight cores lays out. Untied, and as a login tied to
    // agent 52.
    void paginasEmPartes()
    {
        for (int base : {50, 53, 56})
            QCOMPARE(TresVendedoresComPedidos(base, 40, 0).size(), 3);
        const auto apaga = qScopeGuard([] {
            for (const char *sql : {"DELETE FROM Itensped WHERE CdPedido BETWEEN 50101 AND 56340",
                                    "DELETE FROM Pedidos WHERE CdPedido BETWEEN 50101 AND 56340",
                                    "UPDATE Produtos SET DsProduto = 'CANETA AZUL' WHERE CdProduto = 100"})
                Executa(QLatin1String(sql));
        });
        EncheColunas(QStringLiteral("Represen"), QStringLiteral("CdRepresentante"), {QStringLiteral("DsRepresentante")},
                     QStringLiteral("CdRepresentante BETWEEN 51 AND 59"));
        EncheColunas(QStringLiteral("Clientes"), QStringLiteral("CdCliente"), {QStringLiteral("DsCliente")},
                     QStringLiteral("CdCliente BETWEEN 50101 AND 56340"));
        Executa(QStringLiteral("UPDATE Produtos SET DsProduto = :n WHERE CdProduto = 100"),
                {{QStringLiteral("n"), NomeCheio(QStringLiteral("Produtos"), QStringLiteral("DsProduto"))}});
        QStringList nomes;
        for (int cd = 51; cd <= 59; ++cd)
            nomes << ValorUnico(QStringLiteral("SELECT DsRepresentante FROM Represen WHERE CdRepresentante = :c"),
                                {{QStringLiteral("c"), cd}})
                         .toString();
        QVERIFY(nomes[0].size() >= 30);
        TFiltroVendas f;
        f.DtInicial = QDateTime(QDate(2026, 5, 1), QTime(0, 0));
        f.DtFinal = QDateTime(QDate(2026, 5, 31), QTime(23, 59, 59));
        f.ListaFornecedores = QStringLiteral("51,52,53,54,55,56,57,58,59");
        f.InQuebrarVendedor = f.InResumoVendedor = f.InExibirComissoes = true;
        // The pages through the preview: in one pass, or in parts of at
        // least one row, at most `partes`.
        const auto imprime = [&](int partes) {
            return PaginasDaImpressao([&] {
                TRelVendas r;
                r.LinhasPorParte = partes > 1 ? 1 : std::numeric_limits<int>::max();
                r.MaximoPartes = partes;
                r.Imprimir({QStringLiteral("Período: 01/05/2026 até 31/05/2026")}, f);
            });
        };
        // Everything a page holds, the minute of printing left out.
        const auto descreve = [](const TPaginasRelatorio &p) {
            static const QRegularExpression momento(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"));
            QStringList r;
            for (const TPaginaRelatorio &pg : p.Paginas) {
                r << QStringLiteral("página");
                for (const TItemPagina &i : pg.Itens) {
                    const TDesenhoItem &d = i.Desenho();
                    r << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                             .arg(int(i.Tipo))
                             .arg(int(i.NumeroPagina))
                             .arg(i.Alinhamento)
                             .arg(QString::number(i.Ret.x(), 'g', 17), QString::number(i.Ret.y(), 'g', 17),
                                  QString::number(i.Ret.width(), 'g', 17), QString::number(i.Ret.height(), 'g', 17),
                                  i.Fonte.Fonte().toString(),
                                  d.Cor.name(QColor::HexArgb) + d.Preenchimento.name(QColor::HexArgb)
                                      + QString::number(d.Espessura) + QString::number(int(d.Estilo)))
                         + u' ' + QString(i.Texto).replace(momento, QStringLiteral("<momento>"));
                }
                for (const TBandaImpressa &b : pg.Bandas)
                    r << QStringLiteral("banda %1 %2 %3 %4 %5 %6 %7 %8")
                             .arg(int(b.Tipo))
                             .arg(b.Nivel)
                             .arg(b.PrimeiroItem)
                             .arg(b.FimItem)
                             .arg(b.Grupos[0])
                             .arg(b.Grupos[1])
                             .arg(b.Grupos[2])
                             .arg(b.Grupos[3]);
            }
            for (const auto &nivel : p.ChavesGrupos) {
                QStringList chaves;
                for (const QVariant &c : nivel)
                    chaves << c.toString();
                r << QStringLiteral("chaves ") + chaves.join(u',');
            }
            r << p.Avisos;
            return r;
        };
        const auto umaPassada = imprime(1);
        QVERIFY(umaPassada);
        QVERIFY(umaPassada->Paginas.size() >= 10);
        const QStringList esperado = descreve(*umaPassada);
        for (int partes : {2, 3, 4, 5, 8}) {
            const auto emPartes = imprime(partes);
            QVERIFY(emPartes);
            const QStringList obtido = descreve(*emPartes);
            qsizetype i = 0;
            while (i < obtido.size() && i < esperado.size() && obtido[i] == esperado[i])
                ++i;
            QVERIFY2(obtido.size() == esperado.size() && i == obtido.size(),
                     qPrintable(QStringLiteral("%1 partes, linha %2:\n%3\n%4")
                                    .arg(partes)
                                    .arg(i)
                                    .arg(obtido.value(i), esperado.value(i))));
            const QStringList falhas = VerificaPaginas(*emPartes, NomesNoPrimeiroNivel(nomes, 51));
            QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
        }
        // The summary, on the last page: each agent's net and the total.
        QStringList resumo;
        for (const TItemPagina &i : umaPassada->Paginas.back().Itens)
            resumo << i.Texto;
        for (const char *t : {"RESUMO por VENDEDOR:", "400,00", "800,00", "1.200,00", "7.200,00", "360,00"})
            QVERIFY2(resumo.contains(QString::fromUtf8(t)), t);
        QCOMPARE(resumo.count(QStringLiteral("1.200,00")), 3);
        for (const QString &nome : nomes)
            QVERIFY2(std::any_of(resumo.begin(), resumo.end(),
                                 [&nome](const QString &t) { return t.startsWith(nome.left(20)); }),
                     qPrintable(nome));
        // Page numbers run on from part to part.
        for (size_t n = 0; n < umaPassada->Paginas.size(); ++n) {
            int numeros = 0;
            for (const TItemPagina &i : umaPassada->Paginas[n].Itens)
                if (i.NumeroPagina) {
                    QCOMPARE(i.Texto, QStringLiteral("Pág. %1").arg(n + 1));
                    ++numeros;
                }
            QCOMPARE(numeros, 1);
        }
        // A tied login sees his agent alone, the same in parts as in one
        // pass: 40 orders, 800,00.
        QList<int> clientes;
        for (int c = 50201; c <= 50240; ++c)
            clientes << c;
        const auto [livre, vinculado] = LeLivreEVinculado(*m_sessao->Login, 52, clientes, [&] {
            const auto a = imprime(1), b = imprime(4);
            if (!a || !b)
                return QStringList{QStringLiteral("sem páginas")};
            QStringList totais;
            for (const TPaginaRelatorio &pg : a->Paginas)
                for (const TItemPagina &i : pg.Itens)
                    if (i.Texto.startsWith(QStringLiteral("Vendedor: ")))
                        totais << i.Texto.left(14);
            return QStringList{descreve(*a) == descreve(*b) ? QStringLiteral("iguais") : QStringLiteral("diferentes"),
                               QString::number(a->Paginas.size())}
                   + totais;
        });
        QCOMPARE(livre.value(0), QStringLiteral("iguais"));
        QCOMPARE(livre.value(1), QString::number(umaPassada->Paginas.size()));
        QCOMPARE(vinculado.value(0), QStringLiteral("iguais"));
        QVERIFY(vinculado.size() > 2);
        for (qsizetype i = 2; i < vinculado.size(); ++i)
            QCOMPARE(vinculado[i], QStringLiteral("Vendedor: 52 -"));
        QVERIFY(livre.contains(QStringLiteral("Vendedor: 51 -")) && livre.contains(QStringLiteral("Vendedor: 53 -")));
    }

    void outrosRelatoriosComNomesCheios()
    {
        EncheColunas(QStringLiteral("Represen"), QStringLiteral("CdRepresentante"),
                     {QStringLiteral("DsRepresentante"), QStringLiteral("DsFantasia")});
        EncheColunas(QStringLiteral("Clientes"), QStringLiteral("CdCliente"), {QStringLiteral("DsCliente"), QStringLiteral("DsFantasia")});
        EncheColunas(QStringLiteral("Fornecedores"), QStringLiteral("CdFornecedor"),
                     {QStringLiteral("DsFornecedor"), QStringLiteral("DsFantasia")});
        EncheColunas(QStringLiteral("Produtos"), QStringLiteral("CdProduto"), {QStringLiteral("DsProduto")});
        for (int kind : {1, 8, 19}) {
            TSelPedidos s;
            s.Relatorio = kind;
            s.show();
            QVERIFY(QTest::qWaitForWindowExposed(&s));
            s.DateEdt1->SetDate(QDate(2026, 3, 1));
            s.DateEdt2->SetDate(QDate(2026, 3, 31));
            m_mensagens.clear();
            const auto paginas = PaginasDaImpressao([&] { s.btnImprimir->click(); },
                                                    m_pasta.filePath(QStringLiteral("cheios-%1.pdf").arg(kind)));
            QVERIFY2(paginas, qPrintable(QString::number(kind) + u' ' + m_mensagens.join(u'|')));
            const QStringList falhas = VerificaPaginas(*paginas);
            QVERIFY2(falhas.isEmpty(), qPrintable(QString::number(kind) + u'\n' + falhas.join(u'\n')));
            bool longo = false;
            for (const TPaginaRelatorio &pg : paginas->Paginas)
                for (const TItemPagina &i : pg.Itens)
                    longo = longo || i.Texto.contains(QStringLiteral("MAGAZINE WALMOR"));
            QVERIFY2(longo, qPrintable(QString::number(kind)));
        }
    }
};

int main(int argc, char **argv)
{
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestRelVendas t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_RelVendas.moc"
