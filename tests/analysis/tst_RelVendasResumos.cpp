// The summary and cross sales reports on a small fixture of orders: per
// agent and firm, group or client; the daily summary; the proposal summary
// by state; the firm by agent summary with its shares. Every figure is
// checked against tables worked out by hand below, line by printed line.

#include "Formatos.h"
#include "UMensagens.h"
#include "analysis/URelResumoPropostas.h"
#include "analysis/URelResumoVendasDiario.h"
#include "analysis/URelVendasCruzadas.h"
#include "analysis/USelPedidos.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "report/UPreview.h"
#include "support/CasaTemporaria.h"
#include "support/PreviewPdf.h"
#include "support/VerificaPagina.h"
#include "support/SessaoTeste.h"
#include "widgets/UDateEdt.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

namespace {
TFiltroVendas Periodo(int mes)
{
    TFiltroVendas f;
    f.DtInicial = QDateTime(QDate(2026, mes, 1), QTime(0, 0));
    f.DtFinal = QDateTime(QDate(2026, mes, QDate(2026, mes, 1).daysInMonth()), QTime(23, 59, 59));
    return f;
}

QStringList Linhas(const QString &texto)
{
    QStringList r;
    for (const QString &l : texto.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            // The page number shares the title's line.
            r << l.simplified().remove(QRegularExpression(QStringLiteral(" Pág\\. \\d+$")));
    return r;
}

// Each expected line is a whole printed line, and they come in this order.
void ConfereSequencia(const QString &texto, const QStringList &esperadas)
{
    const QStringList linhas = Linhas(texto);
    qsizetype de = 0;
    for (const QString &e : esperadas) {
        const qsizetype i = linhas.indexOf(e, de);
        if (i < 0)
            QFAIL(qPrintable(QStringLiteral("line missing or out of order: \"%1\"\nprinted:\n%2")
                                 .arg(e, linhas.join(QLatin1Char('\n')))));
        de = i + 1;
    }
}

int TabelasTemporarias()
{
    return ValorUnico(QStringLiteral("SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                                     " WHERE n.nspname LIKE 'pg_temp%' AND c.relkind = 'r'"))
        .toInt();
}
} // namespace

Q_DECLARE_METATYPE(TFiltroVendas)

// The daily summary's rows as "dd/mm/yyyy|orders|quantity|net value".
QStringList LinhasDiario(const TFiltroVendas &f)
{
    TRelResumoVendasDiario r;
    QStringList l;
    if (!r.Monta({}, f))
        return l;
    for (r.qVendas.First(); !r.qVendas.Eof(); r.qVendas.Next()) {
        auto i = [&](const char *n) { return r.qVendas.FieldByName(QLatin1String(n)).AsInteger(); };
        auto v = [&](const char *n) { return FormataNumero(QStringLiteral("0.00"), r.qVendas.FieldByName(QLatin1String(n)).AsMoeda()); };
        l << QStringLiteral("%1/%2/%3|%4|%5|%6")
                 .arg(i("Dia"), 2, 10, QLatin1Char('0'))
                 .arg(i("Mes"), 2, 10, QLatin1Char('0'))
                 .arg(i("Ano"))
                 .arg(i("QtPedidos"))
                 .arg(v("QtProduto"), v("VlProduto"));
    }
    return l;
}

class TestRelVendasResumos : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QStringList m_mensagens;
    QTemporaryDir m_pasta;

    QString Imprime(const std::function<void()> &imprime, const QString &nome)
    {
        const QString pdf = m_pasta.filePath(nome + QStringLiteral(".pdf"));
        // Every page printed passes the page check; what fails is reported
        // when the test ends.
        const QString texto = TextoVerificado(imprime, pdf, nome, m_falhasPagina);
        // A copy to look at the pages, when asked for.
        const QString guarda = qEnvironmentVariable("KORVANE_GUARDA_PDF");
        if (!guarda.isEmpty())
            QFile::copy(pdf, guarda + QLatin1Char('/') + nome + QStringLiteral(".pdf"));
        // No working table is left behind by any report.
        [this] { QCOMPARE(TabelasTemporarias(), 0); }();
        return texto;
    }
    QString Cruzado(int tipo, const TFiltroVendas &f)
    {
        return Imprime(
            [&] {
                TRelVendasCruzado r(tipo);
                r.Imprimir({QStringLiteral("Filtro de teste")}, f);
            },
            QStringLiteral("cruzado%1").arg(tipo));
    }

    QStringList m_falhasPagina;

private slots:
    void init() { m_falhasPagina.clear(); }
    void cleanup() { QVERIFY2(m_falhasPagina.isEmpty(), qPrintable(m_falhasPagina.join(QLatin1Char('\n')))); }
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("relresumos"));
        RegistraRelatoriosVendas();
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &t) {
            m_mensagens << t;
            return true;
        });
        for (const char *sql : {
                 "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia) VALUES (1, 'ANA LIMA', 'ANA'),"
                 " (2, 'BRUNO COSTA', 'BRUNO')",
                 "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (5, 'FIRMA CINCO', 'CINCO'),"
                 " (6, 'FIRMA SEIS', 'SEIS'), (7, 'FIRMA SETE', 'SETE'), (8, 'FIRMA ZERO', 'ZERO')",
                 "INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto) VALUES (1, 'CANETAS')",
                 "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, InTipo) VALUES"
                 " (10, 'LOJA A LTDA', 'LOJA A', 1, 0), (20, 'LOJA B LTDA', 'LOJA B', 1, 0),"
                 " (30, 'PROSPECTO SA', 'PROSPECTO', 1, 2)",
                 "INSERT INTO Produtos (CdProduto, DsProduto, CdGrupoProduto, NrProdutoFornecedor) VALUES"
                 " (100, 'CANETA AZUL', 1, 'AB-123'), (200, 'LAPIS PRETO', NULL, 'XY-9')",
                 // 1001: 10 % on the first item, 10 % + 5 % on the order; 1002: the agent is paid
                 // 40 % of the net value; 1003: only a sixth order rate; 1005: a prospect's order;
                 // 1006: an order that bills nothing; 1009: proposed in March, closed in April.
                 "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtProposta,"
                 " DtFechamento, PcComissao, PcComissao2, InComissao2, PcDesconto, PcDesconto2, PcDesconto6,"
                 " PcFaturamento, VlLiquido, InBonificacao) VALUES"
                 " (1001, 10, 1, 5, 1, '2026-03-01', '2026-03-10 09:30', 10, 30, 0, 10, 5, NULL, 100, 181.69, 0),"
                 " (1002, 20, 2, 6, 1, '2026-03-02', '2026-03-10 17:00', 5, 40, 1, NULL, NULL, NULL, 100, 100, 0),"
                 " (1003, 10, 2, 5, 1, '2026-02-25', '2026-03-20', 5, NULL, NULL, NULL, NULL, 10, 100, 90, 0),"
                 " (1004, 20, 1, 6, 2, '2026-03-05', '2026-03-12', 5, NULL, NULL, NULL, NULL, NULL, 100, 10, 0),"
                 " (1005, 30, 1, 7, 1, '2026-03-06', '2026-03-20', 5, NULL, NULL, NULL, NULL, NULL, 100, 20, 0),"
                 " (1006, 20, 1, 6, 1, '2026-03-07', '2026-03-20', 5, NULL, NULL, NULL, NULL, NULL, 0, 7.60, 0),"
                 " (1007, 10, 1, 5, NULL, '2026-03-08', NULL, 5, NULL, NULL, NULL, NULL, NULL, 100, 50, 0),"
                 " (1008, 10, 1, 8, 0, '2026-03-09', NULL, 5, NULL, NULL, NULL, NULL, NULL, 100, 0, 0),"
                 " (1009, 10, 1, 5, 1, '2026-03-30', '2026-04-05', 5, NULL, NULL, NULL, NULL, NULL, 100, 30, 0),"
                 " (1010, 20, 2, 8, 1, '2026-04-01', '2026-04-10', 5, NULL, NULL, NULL, NULL, NULL, 100, 0, 0)",
                 "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto) VALUES"
                 " (1001, 1, 100, 10, 12.50, 10), (1001, 2, 200, 4, 25, NULL), (1002, 1, 100, 2, 50, NULL),"
                 " (1003, 1, 200, 5, 20, NULL), (1004, 1, 100, 1, 10, NULL), (1005, 1, 100, 2, 10, NULL),"
                 " (1006, 1, 200, 1, 8, NULL), (1009, 1, 100, 3, 10, NULL), (1010, 1, 200, 1, 0, NULL)",
             })
            Executa(QString::fromUtf8(sql));
        DMParametros->CarregaConfiguracoes();
    }

    // Lines (net, discount and office commission at four places):
    //   1001/1 ANA  CINCO CANETAS LOJA A  10  125,00  net  96,1875  comm 9,6188
    //   1001/2 ANA  CINCO -       LOJA A   4  100,00  net  85,50    comm 8,55
    //   1002/1 BRUNO SEIS CANETAS LOJA B   2  100,00  net 100,00    comm 5,00
    //   1003/1 BRUNO CINCO -      LOJA A   5  100,00  net  90,00    comm 4,50
    //   1005/1 ANA  SETE  CANETAS PROSP.   2   20,00  net  20,00    comm 1,00
    //   1006/1 ANA  SEIS  -       LOJA B   1    8,00  net   8,00    comm 0,40
    void representadasEGrupos()
    {
        TFiltroVendas f = Periodo(3);
        f.InQuebrarVendedor = f.InExibirComissoes = f.InResumoVendedor = true;
        const QString t = Cruzado(3, f);
        ConfereSequencia(t, {
            QStringLiteral("Relatório de Vendas - Representadas e Grupos"), QStringLiteral("Filtro de teste"),
            QStringLiteral("Vendedor: ANA LIMA [1]"),
            QStringLiteral("Representada Qtde. Vl.Total Desc. Vl.Líquido Vl.Comissão"),
            QStringLiteral("CINCO [5] 14,00 225,00 43,31 181,69 18,17"),
            QStringLiteral("SEIS [6] 1,00 8,00 0,00 8,00 0,40"),
            QStringLiteral("SETE [7] 2,00 20,00 0,00 20,00 1,00"),
            QStringLiteral("Grupo de Produtos Qtde. Vl.Total Desc. Vl.Líquido Vl.Comissão"),
            QStringLiteral("CANETAS [1] 12,00 145,00 28,81 116,19 10,62"),
            // The product without a group counts in the totals.
            QStringLiteral("Total por Vendedor: 17,00 253,00 209,69 19,57"),
            QStringLiteral("Vendedor: BRUNO COSTA [2]"),
            QStringLiteral("CINCO [5] 5,00 100,00 10,00 90,00 4,50"),
            QStringLiteral("SEIS [6] 2,00 100,00 0,00 100,00 5,00"),
            QStringLiteral("CANETAS [1] 2,00 100,00 0,00 100,00 5,00"),
            QStringLiteral("Total por Vendedor: 7,00 200,00 190,00 9,50"),
            QStringLiteral("RESUMO por VENDEDOR:"),
            QStringLiteral("ANA LIMA 209,69 19,57"),
            QStringLiteral("BRUNO COSTA 190,00 9,50"),
            QStringLiteral("399,69 29,07"),
        });
        // Without the commissions and the summary.
        f.InExibirComissoes = f.InResumoVendedor = false;
        const QString s = Cruzado(3, f);
        ConfereSequencia(s, {QStringLiteral("CINCO [5] 14,00 225,00 43,31 181,69"),
                             QStringLiteral("Total por Vendedor: 17,00 253,00 209,69")});
        QVERIFY(!s.contains(QStringLiteral("RESUMO")));
        QVERIFY(!s.contains(QStringLiteral("Comissão")));
    }

    // The agent's view: 30 % of the office's on 1001, 40 % of the net on 1002.
    void representadasEClientesComissaoDoVendedor()
    {
        TFiltroVendas f = Periodo(3);
        f.InQuebrarVendedor = f.InExibirComissoes = f.InResumoVendedor = true;
        f.InComissao = 1;
        ConfereSequencia(Cruzado(4, f), {
            QStringLiteral("Relatório de Vendas - Representadas e Clientes"),
            QStringLiteral("Vendedor: ANA LIMA [1]"),
            QStringLiteral("CINCO [5] 14,00 225,00 43,31 181,69 5,45"),
            QStringLiteral("Cliente Qtde. Vl.Total Desc. Vl.Líquido Vl.Comissão"),
            QStringLiteral("LOJA A LTDA [10] 14,00 225,00 43,31 181,69 5,45"),
            QStringLiteral("LOJA B LTDA [20] 1,00 8,00 0,00 8,00 0,00"),
            QStringLiteral("PROSPECTO SA [30] 2,00 20,00 0,00 20,00 0,00"),
            QStringLiteral("Total por Vendedor: 17,00 253,00 209,69 5,45"),
            QStringLiteral("Vendedor: BRUNO COSTA [2]"),
            QStringLiteral("LOJA A LTDA [10] 5,00 100,00 10,00 90,00 0,00"),
            QStringLiteral("LOJA B LTDA [20] 2,00 100,00 0,00 100,00 40,00"),
            QStringLiteral("Total por Vendedor: 7,00 200,00 190,00 40,00"),
            QStringLiteral("ANA LIMA 209,69 5,45"),
            QStringLiteral("BRUNO COSTA 190,00 40,00"),
            QStringLiteral("399,69 45,45"),
        });
        // Net of the agent: the office's less the agent's.
        f.InComissao = 2;
        ConfereSequencia(Cruzado(4, f), {QStringLiteral("LOJA A LTDA [10] 14,00 225,00 43,31 181,69 12,72"),
                                         QStringLiteral("LOJA B LTDA [20] 2,00 100,00 0,00 100,00 -35,00")});
    }

    // Three agents of three firms, 60 clients each, over page breaks: each
    // agent's pages name him, a page holds one agent, the summary has its own
    // page and gives each agent his own net. Worked by hand: one order of
    // 1 x 10,00 (agent 41), 20,00 (42) or 30,00 (43) per client: 600,00,
    // 1.200,00 and 1.800,00, 3.600,00 in all.
    void tresVendedoresEmVariasPaginas()
    {
        const QStringList nomes = TresVendedoresComPedidos(40, 60, 0);
        TFiltroVendas f = Periodo(5);
        f.InQuebrarVendedor = f.InResumoVendedor = true;
        const QString pdf = m_pasta.filePath(QStringLiteral("cruzado-tres.pdf"));
        const auto paginas = PaginasDaImpressao(
            [&] {
                TRelVendasCruzado r(4);
                r.Imprimir({}, f);
            },
            pdf);
        QVERIFY(paginas);
        QVERIFY(paginas->Paginas.size() >= 7);
        const QStringList falhas = VerificaPaginas(*paginas, NomesNoPrimeiroNivel(nomes, 41, QStringLiteral("Vendedor: ")));
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
        const QStringList folhas = TextoDasPaginas(pdf);
        const QString resumo = folhas.last().simplified();
        QVERIFY2(resumo.contains(QStringLiteral("RESUMO por VENDEDOR:")), qPrintable(resumo));
        QVERIFY2(!resumo.contains(QStringLiteral("CLIENTE ")), qPrintable(resumo));
        for (const char *l : {"AGENTE UM 600,00", "AGENTE DOIS 1.200,00", "AGENTE TRES 1.800,00", "3.600,00"})
            QVERIFY2(resumo.contains(QLatin1String(l)), qPrintable(QLatin1String(l) + QStringLiteral("\n") + resumo));
        QStringList marcas;
        for (const QString &n : nomes)
            marcas << QStringLiteral("Vendedor: ") + n + QStringLiteral(" [");
        const QStringList juntas = PaginasComMaisDeUm(folhas, marcas);
        QVERIFY2(juntas.isEmpty(), qPrintable(juntas.join(QLatin1Char('\f'))));
    }

    // All agents together; the totals come from the client section, so the
    // sale of the product without a group counts once.
    void gruposEClientesSemQuebra()
    {
        TFiltroVendas f = Periodo(3);
        f.InExibirComissoes = f.InResumoVendedor = true;
        ConfereSequencia(Cruzado(10, f), {
            QStringLiteral("Relatório de Vendas - Grupos e Clientes"),
            QStringLiteral("Vendedor: Todos/Agrupado [0]"),
            QStringLiteral("Grupo Qtde. Vl.Total Desc. Vl.Líquido Vl.Comissão"),
            QStringLiteral("CANETAS [1] 14,00 245,00 28,81 216,19 15,62"),
            QStringLiteral("Cliente Qtde. Vl.Total Desc. Vl.Líquido Vl.Comissão"),
            QStringLiteral("LOJA A LTDA [10] 19,00 325,00 53,31 271,69 22,67"),
            QStringLiteral("LOJA B LTDA [20] 3,00 108,00 0,00 108,00 5,40"),
            QStringLiteral("PROSPECTO SA [30] 2,00 20,00 0,00 20,00 1,00"),
            QStringLiteral("Total por Vendedor: 24,00 453,00 399,69 29,07"),
            QStringLiteral("Todos/Agrupado 399,69 29,07"),
            QStringLiteral("399,69 29,07"),
        });
        // A company-group filter narrows both sections: no client has one.
        m_mensagens.clear();
        f.CdGrupoEmpresa = 3;
        QVERIFY(Cruzado(10, f).isEmpty());
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Não houve resultado para o relatório !")});
    }

    // The client lines as printed, for the whole firm and for a login tied
    // to ANA (1), who serves LOJA A and LOJA B: her orders only, and a
    // name with "%" signs printed as it is.
    void linhasPorClienteLivreEVinculado()
    {
        ExecutaVarios(QStringLiteral("UPDATE Clientes SET DsCliente = 'LOJA %2 A 100%' WHERE CdCliente = 10"));
        const auto volta = qScopeGuard(
            [] { ExecutaVarios(QStringLiteral("UPDATE Clientes SET DsCliente = 'LOJA A LTDA' WHERE CdCliente = 10")); });
        TFiltroVendas f = Periodo(3);
        f.InQuebrarVendedor = f.InExibirComissoes = true;
        for (int tipo : {4, 10}) {
            const auto [livre, vinculado] =
                LeLivreEVinculado(*m_sessao->Login, 1, {10, 20}, [&] { return Linhas(Cruzado(tipo, f)); });
            // The group's sales of the prospect's order count only where it is seen.
            const QString secao0 = tipo == 4 ? QStringLiteral("CINCO [5] 14,00 225,00 43,31 181,69 18,17")
                                             : QStringLiteral("CANETAS [1] 12,00 145,00 28,81 116,19 10,62");
            const QString secao0Vinculado = tipo == 4 ? secao0
                                                      : QStringLiteral("CANETAS [1] 10,00 125,00 28,81 96,19 9,62");
            const QStringList ana{QStringLiteral("LOJA %2 A 100% [10] 14,00 225,00 43,31 181,69 18,17"),
                                  QStringLiteral("LOJA B LTDA [20] 1,00 8,00 0,00 8,00 0,40")};
            const QString cabecalho = QStringLiteral("Vendedor: ANA LIMA [1]");
            ConfereSequencia(livre.join(QLatin1Char('\n')),
                             QStringList{cabecalho, secao0} + ana + QStringList{QStringLiteral("PROSPECTO SA [30] 2,00 20,00 0,00 20,00 1,00"),
                                               QStringLiteral("Total por Vendedor: 17,00 253,00 209,69 19,57"),
                                               QStringLiteral("Vendedor: BRUNO COSTA [2]"),
                                               QStringLiteral("LOJA %2 A 100% [10] 5,00 100,00 10,00 90,00 4,50"),
                                               QStringLiteral("LOJA B LTDA [20] 2,00 100,00 0,00 100,00 5,00"),
                                               QStringLiteral("Total por Vendedor: 7,00 200,00 190,00 9,50")});
            // The prospect is not one of her clients: its order is out.
            ConfereSequencia(vinculado.join(QLatin1Char('\n')),
                             QStringList{cabecalho, secao0Vinculado} + ana + QStringList{QStringLiteral("Total por Vendedor: 15,00 233,00 189,69 18,57")});
            QVERIFY2(!vinculado.join(QLatin1Char(' ')).contains(QLatin1String("BRUNO")), qPrintable(vinculado.join('\n')));
            QVERIFY2(!vinculado.join(QLatin1Char(' ')).contains(QLatin1String("PROSPECTO")), qPrintable(vinculado.join('\n')));
        }
    }

    // Every cross report with the agent's, client's, firm's and group's
    // names as wide as their columns, for the whole firm and for a login
    // tied to ANA: each page passes the page check (Imprime), and the
    // client line keeps its figures whole.
    void cruzadosComNomesCheios()
    {
        const QString agente = NomeCheio(QStringLiteral("Represen"), QStringLiteral("DsRepresentante"));
        const QString cliente = NomeCheio(QStringLiteral("Clientes"), QStringLiteral("DsCliente"));
        const QString firma = NomeCheio(QStringLiteral("Fornecedores"), QStringLiteral("DsFantasia"));
        const QString grupo = NomeCheio(QStringLiteral("GruposProduto"), QStringLiteral("DsGrupoProduto"));
        for (const QString &n : {agente, cliente, firma, grupo})
            QVERIFY2(n.size() >= 20, qPrintable(n));
        Executa(QStringLiteral("UPDATE Represen SET DsRepresentante = :n WHERE CdRepresentante = 1"), {{QStringLiteral("n"), agente}});
        Executa(QStringLiteral("UPDATE Clientes SET DsCliente = :n WHERE CdCliente = 10"), {{QStringLiteral("n"), cliente}});
        Executa(QStringLiteral("UPDATE Fornecedores SET DsFantasia = :n WHERE CdFornecedor = 5"), {{QStringLiteral("n"), firma}});
        Executa(QStringLiteral("UPDATE GruposProduto SET DsGrupoProduto = :n WHERE CdGrupoProduto = 1"), {{QStringLiteral("n"), grupo}});
        const auto volta = qScopeGuard([] {
            ExecutaVarios(QStringLiteral("UPDATE Represen SET DsRepresentante = 'ANA LIMA' WHERE CdRepresentante = 1;"
                                         "UPDATE Clientes SET DsCliente = 'LOJA A LTDA' WHERE CdCliente = 10;"
                                         "UPDATE Fornecedores SET DsFantasia = 'CINCO' WHERE CdFornecedor = 5;"
                                         "UPDATE GruposProduto SET DsGrupoProduto = 'CANETAS' WHERE CdGrupoProduto = 1"));
        });
        TFiltroVendas f = Periodo(3);
        f.InQuebrarVendedor = f.InExibirComissoes = f.InResumoVendedor = true;
        for (int tipo : {3, 4, 5, 10}) {
            const auto [livre, vinculado] =
                LeLivreEVinculado(*m_sessao->Login, 1, {10, 20}, [&] { return Linhas(Cruzado(tipo, f)); });
            QVERIFY2(!livre.isEmpty() && !vinculado.isEmpty(), qPrintable(QString::number(tipo)));
            if (tipo == 4 || tipo == 10)
                for (const QStringList &l : {livre, vinculado}) {
                    const QString linhas = l.join(QLatin1Char('\n'));
                    // The name cut short at its box, never the figures.
                    QVERIFY2(linhas.contains(QStringLiteral("\u2026 14,00 225,00 43,31 181,69 18,17")), qPrintable(linhas));
                }
        }
    }

    // A closed report frees its rows, their printed lines and its pages
    // (on another thread): none is left once the report is gone, and the
    // same report opened again reads the same rows and lines. Kind 4 has
    // two agents here, kind 10 one (all together), and the tied login one.
    void cruzadoFechadoLiberaLinhasEPaginas()
    {
        TFiltroVendas f = Periodo(3);
        f.InExibirComissoes = true;
        for (int tipo : {4, 10}) {
            f.InQuebrarVendedor = tipo == 4;
            const auto [livre, vinculado] = LeLivreEVinculado(*m_sessao->Login, 1, {10, 20}, [&] {
                QStringList lidas;
                std::weak_ptr<const TPaginasRelatorio> paginas;
                {
                    TRelVendasCruzado r(tipo);
                    if (!r.Monta({}, f))
                        return lidas;
                    const auto le = [&r] {
                        QStringList l;
                        [&] { QCOMPARE(r.qVendas.Impressas().size(), size_t(r.qVendas.RecordCount())); }();
                        for (const TLinhaImpressa &t : r.qVendas.Impressas())
                            l << QStringList{t.Nome, t.Qt, t.Bruto, t.Desconto, t.Liquido, t.Comissao}.join(QLatin1Char(' '));
                        return l;
                    };
                    lidas = le();
                    paginas = r.Prepara(r.qVendas);
                    [&] { QVERIFY(!paginas.expired()); }();
                    r.qVendas.Close();
                    [&] {
                        QVERIFY(r.qVendas.IsEmpty());
                        QVERIFY(r.qVendas.Impressas().empty());
                        QVERIFY(r.Monta({}, f));
                        QCOMPARE(le(), lidas);
                    }();
                }
                [&] { QTRY_VERIFY(paginas.expired()); }();
                return lidas;
            });
            // The client lines worked out by hand (the fixture's March).
            const QString anaB = QStringLiteral("LOJA B LTDA [20] 1,00 8,00 0,00 8,00 0,40");
            if (tipo == 4) {
                QVERIFY2(livre.contains(QStringLiteral("LOJA A LTDA [10] 14,00 225,00 43,31 181,69 18,17")), qPrintable(livre.join('\n')));
                QVERIFY2(livre.contains(QStringLiteral("LOJA A LTDA [10] 5,00 100,00 10,00 90,00 4,50")), qPrintable(livre.join('\n')));
                QVERIFY2(livre.contains(anaB), qPrintable(livre.join('\n')));
            } else {
                QVERIFY2(livre.contains(QStringLiteral("LOJA A LTDA [10] 19,00 325,00 53,31 271,69 22,67")), qPrintable(livre.join('\n')));
            }
            QVERIFY2(vinculado.contains(anaB), qPrintable(vinculado.join('\n')));
            QVERIFY2(vinculado.contains(QStringLiteral("LOJA A LTDA [10] 14,00 225,00 43,31 181,69 18,17")),
                     qPrintable(vinculado.join('\n')));
            QVERIFY2(!vinculado.join(QLatin1Char('\n')).contains(QLatin1String("PROSPECTO")), qPrintable(vinculado.join('\n')));
            QVERIFY(!QTest::currentTestFailed());
        }
    }

    // A section of firms or groups prints by the name, not the code, and
    // a firm without a name goes last: firms 5 and 6 renamed out of the
    // order of their codes (6 without a name), and product 200 put in a
    // group named before CANETAS. Figures as worked out above the
    // fixture; the tied login (ANA) sees neither SETE's prospect order nor
    // BRUNO.
    void secaoPelaOrdemDosNomes()
    {
        ExecutaVarios(QStringLiteral("UPDATE Fornecedores SET DsFantasia = 'ZULU' WHERE CdFornecedor = 5;"
                                     "UPDATE Fornecedores SET DsFantasia = NULL WHERE CdFornecedor = 6;"
                                     "INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto) VALUES (2, 'ABACO');"
                                     "UPDATE Produtos SET CdGrupoProduto = 2 WHERE CdProduto = 200"));
        const auto volta = qScopeGuard([] {
            ExecutaVarios(QStringLiteral("UPDATE Fornecedores SET DsFantasia = 'CINCO' WHERE CdFornecedor = 5;"
                                         "UPDATE Fornecedores SET DsFantasia = 'SEIS' WHERE CdFornecedor = 6;"
                                         "UPDATE Produtos SET CdGrupoProduto = NULL WHERE CdProduto = 200;"
                                         "DELETE FROM GruposProduto WHERE CdGrupoProduto = 2"));
        });
        TFiltroVendas f = Periodo(3);
        f.InQuebrarVendedor = f.InExibirComissoes = true;
        const QString zuluAna = QStringLiteral("ZULU [5] 14,00 225,00 43,31 181,69 18,17");
        const QString semNomeAna = QStringLiteral("[6] 1,00 8,00 0,00 8,00 0,40");
        const QString abacoAna = QStringLiteral("ABACO [2] 5,00 108,00 14,50 93,50 8,95");
        const struct {
            int Tipo;
            QStringList Livre, Vinculado;
        } casos[] = {
            {4,
             {QStringLiteral("Vendedor: ANA LIMA [1]"), QStringLiteral("SETE [7] 2,00 20,00 0,00 20,00 1,00"), zuluAna,
              semNomeAna, QStringLiteral("Vendedor: BRUNO COSTA [2]"),
              QStringLiteral("ZULU [5] 5,00 100,00 10,00 90,00 4,50"),
              QStringLiteral("[6] 2,00 100,00 0,00 100,00 5,00")},
             {QStringLiteral("Vendedor: ANA LIMA [1]"), zuluAna, semNomeAna,
              QStringLiteral("Total por Vendedor: 15,00 233,00 189,69 18,57")}},
            {10,
             {QStringLiteral("Vendedor: ANA LIMA [1]"), abacoAna,
              QStringLiteral("CANETAS [1] 12,00 145,00 28,81 116,19 10,62"),
              QStringLiteral("Vendedor: BRUNO COSTA [2]"), QStringLiteral("ABACO [2] 5,00 100,00 10,00 90,00 4,50"),
              QStringLiteral("CANETAS [1] 2,00 100,00 0,00 100,00 5,00")},
             {QStringLiteral("Vendedor: ANA LIMA [1]"), abacoAna,
              QStringLiteral("CANETAS [1] 10,00 125,00 28,81 96,19 9,62"),
              QStringLiteral("Total por Vendedor: 15,00 233,00 189,69 18,57")}},
        };
        for (const auto &c : casos) {
            const auto [livre, vinculado] =
                LeLivreEVinculado(*m_sessao->Login, 1, {10, 20}, [&] { return Linhas(Cruzado(c.Tipo, f)); });
            ConfereSequencia(livre.join(QLatin1Char('\n')), c.Livre);
            ConfereSequencia(vinculado.join(QLatin1Char('\n')), c.Vinculado);
            QVERIFY2(!vinculado.join(QLatin1Char(' ')).contains(QLatin1String("BRUNO")), qPrintable(vinculado.join('\n')));
            QVERIFY2(!vinculado.join(QLatin1Char(' ')).contains(QLatin1String("SETE")), qPrintable(vinculado.join('\n')));
        }
    }

    // Two thousand five hundred clients of ANA in June, client n buying
    // (n mod 7) + 1 pens at 10,00 with 10 % commission: far more lines than
    // are written at once, so the pages take most of them as they are
    // being written. Every client line, printed and in the dataset, in the
    // order of the names, and the totals, for the whole firm and tied to
    // ANA (who then serves them all).
    void muitosClientesPorAgente()
    {
        constexpr int primeiro = 70001, n = 2500;
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, InTipo) SELECT c, 'FREGUES ' || c, 'F' || c, 1, 0"
            " FROM generate_series(70001, 72500) c;"
            "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtProposta, DtFechamento,"
            " PcComissao, PcFaturamento, VlLiquido, InBonificacao) SELECT c, c, 1, 5, 1, '2026-06-01', '2026-06-10', 10, 100,"
            " 10 * (c % 7 + 1), 0 FROM generate_series(70001, 72500) c;"
            "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto) SELECT c, 1, 100, c % 7 + 1, 10"
            " FROM generate_series(70001, 72500) c"));
        const auto volta = qScopeGuard([] {
            ExecutaVarios(QStringLiteral("DELETE FROM Itensped WHERE CdPedido BETWEEN 70001 AND 72500;"
                                         "DELETE FROM Pedidos WHERE CdPedido BETWEEN 70001 AND 72500;"
                                         "DELETE FROM Clientes WHERE CdCliente BETWEEN 70001 AND 72500"));
        });
        QStringList esperadas{QStringLiteral("Vendedor: ANA LIMA [1]")};
        int quantidade = 0;
        for (int c = primeiro; c < primeiro + n; ++c) {
            const int q = c % 7 + 1;
            quantidade += q;
            esperadas << QStringLiteral("FREGUES %1 [%1] %2,00 %3,00 0,00 %3,00 %2,00").arg(c).arg(q).arg(10 * q);
        }
        // 357 whole weeks of 1..7 (9.996) and one client more, 72500, of 2.
        QCOMPARE(quantidade, 9998);
        esperadas.insert(1, QStringLiteral("CINCO [5] 9.998,00 99.980,00 0,00 99.980,00 9.998,00"));
        esperadas << QStringLiteral("Total por Vendedor: 9.998,00 99.980,00 99.980,00 9.998,00");
        TFiltroVendas f = Periodo(6);
        f.InQuebrarVendedor = f.InExibirComissoes = true;
        QList<int> clientes;
        for (int c = primeiro; c < primeiro + n; ++c)
            clientes << c;
        const auto [livre, vinculado] = LeLivreEVinculado(*m_sessao->Login, 1, clientes, [&] {
            QStringList l;
            {
                // The dataset's lines, all of them once written.
                TRelVendasCruzado r(4);
                if (!r.Monta({}, f))
                    return l;
                [&] { QCOMPARE(r.qVendas.Impressas().size(), size_t(r.qVendas.RecordCount())); }();
                for (const TLinhaImpressa &t : r.qVendas.Impressas())
                    if (t.Nome.startsWith(QLatin1String("FREGUES ")))
                        l << QStringList{t.Nome, t.Qt, t.Bruto, t.Desconto, t.Liquido, t.Comissao}.join(QLatin1Char(' '));
            }
            [&] { QCOMPARE(l, esperadas.mid(2, n)); }();
            // And as printed, line after line.
            return Linhas(Cruzado(4, f));
        });
        for (const QStringList &impressas : {livre, vinculado}) {
            ConfereSequencia(impressas.join(QLatin1Char('\n')), esperadas);
            QCOMPARE(impressas.filter(QStringLiteral("FREGUES ")).size(), n);
        }
    }

    // The quick "#,##0.00" against the mask formatter and by hand.
    void formataCentavos_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("texto");
        for (auto [v, t] : {std::pair{"0", "0,00"}, {"0.0049", "0,00"}, {"-0.0049", "0,00"}, {"0.005", "0,01"},
                            {"-0.005", "-0,01"}, {"12.3449", "12,34"}, {"12.345", "12,35"}, {"999.995", "1.000,00"},
                            {"-1000", "-1.000,00"}, {"1234567.891", "1.234.567,89"}, {"100000", "100.000,00"},
                            {"-999999999999.9999", "-1.000.000.000.000,00"}, {"43.3125", "43,31"}})
            QTest::newRow(v) << QString::fromLatin1(v) << QString::fromLatin1(t);
    }
    void formataCentavos()
    {
        QFETCH(QString, valor);
        QFETCH(QString, texto);
        const Moeda m = Moeda::DeVariant(valor);
        QCOMPARE(FormataCentavos(m), texto);
        QCOMPARE(FormataCentavos(m), FormataNumero(QStringLiteral("#,##0.00"), m));
    }

    void representadasEVendedores()
    {
        TFiltroVendas f = Periodo(3);
        f.InQuebrarVendedor = f.InExibirComissoes = true;
        ConfereSequencia(Cruzado(5, f), {
            QStringLiteral("Relatório de Vendas - Representada/Vendedor"),
            QStringLiteral("Representada: CINCO [5]"),
            QStringLiteral("Vendedor Qtde. Vl.Total Desc. Vl.Líquido Vl.Comissão"),
            QStringLiteral("ANA LIMA [1] 14,00 225,00 43,31 181,69 18,17"),
            QStringLiteral("BRUNO COSTA [2] 5,00 100,00 10,00 90,00 4,50"),
            QStringLiteral("Total por Representada: 19,00 325,00 271,69 22,67"),
            QStringLiteral("Representada: SEIS [6]"),
            QStringLiteral("ANA LIMA [1] 1,00 8,00 0,00 8,00 0,40"),
            QStringLiteral("BRUNO COSTA [2] 2,00 100,00 0,00 100,00 5,00"),
            QStringLiteral("Total por Representada: 3,00 108,00 108,00 5,40"),
            QStringLiteral("Representada: SETE [7]"),
            QStringLiteral("ANA LIMA [1] 2,00 20,00 0,00 20,00 1,00"),
            QStringLiteral("Total por Representada: 2,00 20,00 20,00 1,00"),
            QStringLiteral("Total Geral: 24,00 453,00 399,69 29,07"),
        });
        // Cancelled orders only, one agent line per firm.
        f.InPedidos = 1;
        f.InQuebrarVendedor = false;
        ConfereSequencia(Cruzado(5, f), {QStringLiteral("Representada: SEIS [6]"),
                                         QStringLiteral("Todos/Agrupado [0] 1,00 10,00 0,00 10,00 0,50"),
                                         QStringLiteral("Total Geral: 1,00 10,00 10,00 0,50")});
    }

    // Shares of the agents in each firm and of each firm in all sales.
    void resumoRepresentadaVendedor()
    {
        TFiltroVendas f = Periodo(3);
        f.InResumoVendedor = true;
        auto imprime = [&](const QString &nome) {
            return Imprime(
                [&] {
                    TRelResumoVendasRepresentadaVendedor r;
                    r.Imprimir({}, f);
                },
                nome);
        };
        ConfereSequencia(imprime(QStringLiteral("resumo18")), {
            QStringLiteral("Resumo Representadas x Vendedores"),
            QStringLiteral("Representada / Vendedor Vl.Líquido Representação"),
            QStringLiteral("Representada: CINCO [5]"),
            QStringLiteral("ANA LIMA [1] 181,69 66,87%"),
            QStringLiteral("BRUNO COSTA [2] 90,00 33,13%"),
            QStringLiteral("Total por Representada: 271,69 67,97%"),
            QStringLiteral("Representada: SEIS [6]"),
            QStringLiteral("ANA LIMA [1] 8,00 7,41%"),
            QStringLiteral("BRUNO COSTA [2] 100,00 92,59%"),
            QStringLiteral("Total por Representada: 108,00 27,02%"),
            QStringLiteral("Representada: SETE [7]"),
            QStringLiteral("ANA LIMA [1] 20,00 100,00%"),
            QStringLiteral("Total por Representada: 20,00 5,00%"),
            QStringLiteral("Total Geral: 399,69 100,00%"),
            QString(80, QLatin1Char('-')),
            QStringLiteral("ANA LIMA 209,69"),
            QStringLiteral("BRUNO COSTA 190,00"),
            QStringLiteral("*** TOTAL GERAL 399,69"),
        });
        // Without the agents: the dashes and the total line only.
        f.InResumoVendedor = false;
        const QString sem = imprime(QStringLiteral("resumo18b"));
        ConfereSequencia(sem, {QString(80, QLatin1Char('-')), QStringLiteral("*** TOTAL GERAL 399,69")});
        QVERIFY(!sem.contains(QStringLiteral("ANA LIMA 209,69")));
        // April: a firm that sold nothing of value has no share and adds none.
        f = Periodo(4);
        ConfereSequencia(imprime(QStringLiteral("resumo18c")), {QStringLiteral("Representada: CINCO [5]"),
                                                               QStringLiteral("ANA LIMA [1] 30,00 100,00%"),
                                                               QStringLiteral("Total por Representada: 30,00 100,00%"),
                                                               QStringLiteral("Representada: ZERO [8]"),
                                                               QStringLiteral("BRUNO COSTA [2] 0,00"),
                                                               QStringLiteral("Total por Representada: 0,00"),
                                                               QStringLiteral("Total Geral: 30,00 100,00%")});
    }

    // One line per day; 1005 (a prospect) and 1006 (bills nothing) never
    // count; 1003's sixth order rate is not applied here.
    void resumoDiario_data()
    {
        QTest::addColumn<int>("grupo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QStringList>("esperadas");
        const QStringList tudo{QStringLiteral("Relatorio de Vendas - Resumo por Dia"),
                               QStringLiteral("Data Pedidos Qtde. Total Líquido"),
                               QStringLiteral("10/03/2026 2 16,00 281,69"), QStringLiteral("20/03/2026 1 5,00 100,00"),
                               QStringLiteral("3 21,00 381,69")};
        // Only the pens: 1001 counts once with its matching item.
        const QStringList canetas{QStringLiteral("10/03/2026 2 12,00 196,19"), QStringLiteral("2 12,00 196,19")};
        QTest::newRow("tudo") << 0 << QString() << tudo;
        QTest::newRow("grupo") << 1 << QString() << canetas;
        QTest::newRow("codigo no meio") << 0 << QStringLiteral("12") << canetas;
        QTest::newRow("codigo no fim") << 0 << QStringLiteral("123") << canetas;
        QTest::newRow("codigo no inicio") << 0 << QStringLiteral("XY")
                                          << QStringList{QStringLiteral("10/03/2026 1 4,00 85,50"),
                                                         QStringLiteral("20/03/2026 1 5,00 100,00"),
                                                         QStringLiteral("2 9,00 185,50")};
    }
    void resumoDiario()
    {
        QFETCH(int, grupo);
        QFETCH(QString, codigo);
        QFETCH(QStringList, esperadas);
        TFiltroVendas f = Periodo(3);
        f.CdGrupoProduto = grupo;
        f.NrProdutoFornecedor = codigo;
        const QString t = Imprime(
            [&] {
                TRelResumoVendasDiario r;
                r.Imprimir({}, f);
            },
            QStringLiteral("diario"));
        ConfereSequencia(t, esperadas);
        if (grupo)
            QVERIFY(!t.contains(QStringLiteral("20/03/2026")));
    }

    // Each filter the summary takes, and some it does not take, against the
    // days worked out by hand (March):
    //   1001 10/03 LOJA A  ANA   CINCO  14 pieces  96,1875 + 85,50 = 181,6875
    //   1002 10/03 LOJA B  BRUNO SEIS    2 pieces 100,00
    //   1003 20/03 LOJA A  BRUNO CINCO   5 pieces 100,00
    //   1004 12/03 LOJA B  ANA   SEIS    1 piece   10,00 (cancelled)
    //   1011 31/03 23:59:59.5 LOJA B ANA SEIS 1 piece 10,00 (only where said)
    // 1005 (a prospect) and 1006 (bills nothing) never count. Some rows
    // change the fixture first (`preparo`) and put it back after (`desfaz`).
    // A login tied to ANA (1) sees only her orders.
    void filtrosDiario_data()
    {
        QTest::addColumn<TFiltroVendas>("filtro");
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QString>("desfaz");
        QTest::addColumn<QStringList>("livre");
        QTest::addColumn<QStringList>("vinculado");
        const QString d10 = QStringLiteral("10/03/2026|2|16,00|281,69"), d20 = QStringLiteral("20/03/2026|1|5,00|100,00");
        const QString ana10 = QStringLiteral("10/03/2026|1|14,00|181,69");
        const QStringList tudo{d10, d20}, ana{ana10};
        auto com = [](auto muda) {
            TFiltroVendas f = Periodo(3);
            muda(f);
            return f;
        };
        QTest::newRow("sem filtro") << Periodo(3) << QString() << QString() << tudo << ana;
        QTest::newRow("cliente") << com([](TFiltroVendas &f) { f.CdCliente = 10; }) << QString() << QString()
                                 << QStringList{ana10, d20} << ana;
        QTest::newRow("representada") << com([](TFiltroVendas &f) { f.CdFornecedor = 6; }) << QString() << QString()
                                      << QStringList{QStringLiteral("10/03/2026|1|2,00|100,00")} << QStringList{};
        // The summary takes one firm; the filter's firm list is not its own.
        QTest::newRow("uma representada, nao a lista")
            << com([](TFiltroVendas &f) {
                   f.CdFornecedor = 5;
                   f.ListaFornecedores = QStringLiteral("6");
               })
            << QString() << QString() << QStringList{ana10, d20} << ana;
        QTest::newRow("vendedor") << com([](TFiltroVendas &f) { f.CdRepresentante = 2; }) << QString() << QString()
                                  << QStringList{QStringLiteral("10/03/2026|1|2,00|100,00"), d20} << QStringList{};
        QTest::newRow("cancelados") << com([](TFiltroVendas &f) { f.InPedidos = 1; }) << QString() << QString()
                                    << QStringList{QStringLiteral("12/03/2026|1|1,00|10,00")}
                                    << QStringList{QStringLiteral("12/03/2026|1|1,00|10,00")};
        QTest::newRow("todos os pedidos") << com([](TFiltroVendas &f) { f.InPedidos = 2; }) << QString() << QString()
                                          << QStringList{d10, QStringLiteral("12/03/2026|1|1,00|10,00"), d20}
                                          << QStringList{ana10, QStringLiteral("12/03/2026|1|1,00|10,00")};
        QTest::newRow("sem status") << com([](TFiltroVendas &f) { f.ListaStatus = QStringLiteral("-1"); }) << QString() << QString()
                                    << tudo << ana;
        QTest::newRow("um status") << com([](TFiltroVendas &f) { f.ListaStatus = QStringLiteral("4"); }) << QString() << QString()
                                   << QStringList{} << QStringList{};
        QTest::newRow("sem prioridade") << com([](TFiltroVendas &f) { f.ListaPrioridades = QStringLiteral("-1"); })
                                        << QString() << QString() << tudo << ana;
        QTest::newRow("grupo de empresa") << com([](TFiltroVendas &f) { f.CdGrupoEmpresa = 1; }) << QString() << QString()
                                          << QStringList{} << QStringList{};
        QTest::newRow("colecao") << com([](TFiltroVendas &f) { f.CdColecao = 1; }) << QString() << QString() << QStringList{}
                                 << QStringList{};
        // What the summary does not take filters nothing.
        QTest::newRow("filtros que nao toma")
            << com([](TFiltroVendas &f) {
                   f.CdFilial = QStringLiteral("9");
                   f.CdCondicao = 3;
                   f.CdProduto = 999;
                   f.CdCidade = 9999;
                   f.CdGrupo = 4;
                   f.ListaRegioes = QStringLiteral("5");
               })
            << QString() << QString() << tudo << ana;
        // The last day's last second is in the period, whole.
        QTest::newRow("ultimo segundo")
            << Periodo(3)
            << QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus,"
                              " DtProposta, DtFechamento, PcFaturamento) VALUES"
                              " (1011, 20, 1, 6, 1, '2026-03-31', '2026-03-31 23:59:59.5', 100);"
                              "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto) VALUES"
                              " (1011, 1, 200, 1, 10)")
            << QStringLiteral("DELETE FROM Itensped WHERE CdPedido = 1011; DELETE FROM Pedidos WHERE CdPedido = 1011")
            << QStringList{d10, d20, QStringLiteral("31/03/2026|1|1,00|10,00")}
            << QStringList{ana10, QStringLiteral("31/03/2026|1|1,00|10,00")};
        // A part of the firm's product code, anywhere in it; "_" and "%"
        // are letters there, not wildcards.
        const QString lapis10 = QStringLiteral("10/03/2026|1|4,00|85,50");
        QTest::newRow("codigo do produto") << com([](TFiltroVendas &f) { f.NrProdutoFornecedor = QStringLiteral("Y-"); })
                                           << QString() << QString() << QStringList{lapis10, d20}
                                           << QStringList{lapis10};
        for (const char *curinga : {"_", "%", "B_1"})
            QTest::newRow(qPrintable(QStringLiteral("codigo com %1").arg(QLatin1String(curinga))))
                << com([curinga](TFiltroVendas &f) { f.NrProdutoFornecedor = QLatin1String(curinga); }) << QString()
                << QString() << QStringList{} << QStringList{};
        // Open commission: an order without installments counts; one whose
        // commission is paid to within a cent does not.
        const QString parcela = QStringLiteral("INSERT INTO Parcpedi (CdPedido, CdParcela, CdCliente, VlParcela, DtVencimento,"
                                               " VlComissao, VlComissaoPaga) VALUES (1001, 1, 10, 181.69, '2026-04-10', 18.17, %1)");
        const QString semParcela = QStringLiteral("DELETE FROM Parcpedi WHERE CdPedido = 1001");
        auto aberto = [&](TFiltroVendas f) {
            f.InComissoesAberto = true;
            return f;
        };
        const QStringList sem1001{QStringLiteral("10/03/2026|1|2,00|100,00"), d20};
        QTest::newRow("comissao sem parcelas") << aberto(Periodo(3)) << QString() << QString() << tudo << ana;
        QTest::newRow("comissao aberta") << aberto(Periodo(3)) << parcela.arg(QStringLiteral("10")) << semParcela << tudo
                                         << ana;
        QTest::newRow("comissao paga") << aberto(Periodo(3)) << parcela.arg(QStringLiteral("18.17")) << semParcela
                                       << sem1001 << QStringList{};
        QTest::newRow("comissao paga menos um centavo") << aberto(Periodo(3)) << parcela.arg(QStringLiteral("18.165"))
                                                        << semParcela << sem1001 << QStringList{};
        // Bonus and exchanges: 1001's pencil line is a bonus, 1003 is an
        // exchange order. 1001's pens alone: 112,50 less 10 % and 5 % = 96,19.
        const QString trocas = QStringLiteral("UPDATE Itensped SET InBonificacao = 1 WHERE CdPedido = 1001 AND CdItem = 2;"
                                              "UPDATE Pedidos SET InBonificacao = 2 WHERE CdPedido = 1003");
        const QString semTrocas = QStringLiteral("UPDATE Itensped SET InBonificacao = NULL WHERE CdPedido = 1001;"
                                                 "UPDATE Pedidos SET InBonificacao = 0 WHERE CdPedido = 1003");
        auto comTrocas = [&](int t) {
            TFiltroVendas f = Periodo(3);
            f.InTrocas = t;
            return f;
        };
        QTest::newRow("sem as trocas") << comTrocas(0) << trocas << semTrocas
                                       << QStringList{QStringLiteral("10/03/2026|2|12,00|196,19")}
                                       << QStringList{QStringLiteral("10/03/2026|1|10,00|96,19")};
        QTest::newRow("so as trocas") << comTrocas(1) << trocas << semTrocas << QStringList{lapis10, d20}
                                      << QStringList{lapis10};
        QTest::newRow("trocas e vendas") << comTrocas(2) << trocas << semTrocas << tudo << ana;
    }
    void filtrosDiario()
    {
        QFETCH(TFiltroVendas, filtro);
        QFETCH(QString, preparo);
        QFETCH(QString, desfaz);
        QFETCH(QStringList, livre);
        QFETCH(QStringList, vinculado);
        if (!preparo.isEmpty())
            ExecutaVarios(preparo);
        const auto tira = qScopeGuard([&] {
            if (!desfaz.isEmpty())
                ExecutaVarios(desfaz);
        });
        // ANA serves these clients, so her tied login reads them and her orders.
        const auto [l, v] = LeLivreEVinculado(*m_sessao->Login, 1, {10, 20}, [&] { return LinhasDiario(filtro); });
        QCOMPARE(l, livre);
        QCOMPARE(v, vinculado);
    }

    // The statement reads a long period in parts: they follow one another
    // from the period's start to its end, each cut at a midnight.
    void partesDoPeriodo_data()
    {
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<QDateTime>("fim");
        QTest::addColumn<int>("partes");
        const auto em = [](int a, int m, int d, int h = 0, int mi = 0, int se = 0) {
            return QDateTime(QDate(a, m, d), QTime(h, mi, se));
        };
        QTest::newRow("um dia") << em(2027, 3, 1) << em(2027, 3, 1, 23, 59, 59) << 1;
        QTest::newRow("tres semanas") << em(2027, 3, 1) << em(2027, 3, 23, 23, 59, 59) << 1;
        QTest::newRow("um mes") << em(2027, 3, 1) << em(2027, 3, 31, 23, 59, 59) << 2;
        QTest::newRow("um ano") << em(2027, 1, 1) << em(2027, 12, 31, 23, 59, 59) << 16;
        QTest::newRow("cinco anos") << em(2022, 1, 1) << em(2026, 12, 31, 23, 59, 59) << 16;
        QTest::newRow("meio do dia") << em(2027, 1, 5, 14, 30) << em(2027, 2, 20, 9, 15) << 3;
        QTest::newRow("ao contrario") << em(2027, 2, 1) << em(2027, 1, 1) << 1;
    }
    void partesDoPeriodo()
    {
        QFETCH(QDateTime, inicio);
        QFETCH(QDateTime, fim);
        QFETCH(int, partes);
        const auto p = TRelResumoVendasDiario::Partes(inicio, fim);
        QCOMPARE(p.size(), partes);
        QCOMPARE(p.first().first, inicio);
        QCOMPARE(p.last().second, fim);
        for (qsizetype k = 1; k < p.size(); ++k) {
            QCOMPARE(p[k].first.time(), QTime(0, 0));
            QCOMPARE(p[k].first.date(), p[k - 1].second.date().addDays(1));
            QCOMPARE(p[k - 1].second.time(), QTime(23, 59, 59));
            QVERIFY(p[k].first.date() > p[k - 1].first.date());
        }
    }

    // A year read in parts: an order closed at each midnight where a part
    // starts and one half a second before it, one at the year's first
    // instant and one in its last second; each is 1 piece of 10,00 of LOJA B
    // by ANA, so every day with one lists it once, the day before a cut
    // its own. The same for a login tied to ANA.
    void diarioNosCortes()
    {
        const QDateTime inicio(QDate(2027, 1, 1), QTime(0, 0)), fim(QDate(2027, 12, 31), QTime(23, 59, 59));
        QStringList momentos{QStringLiteral("2027-01-01 00:00:00"), QStringLiteral("2027-12-31 23:59:59.5")};
        QMap<QDate, int> esperado{{QDate(2027, 1, 1), 1}, {QDate(2027, 12, 31), 1}};
        const auto partes = TRelResumoVendasDiario::Partes(inicio, fim);
        QCOMPARE(partes.size(), 16);
        for (qsizetype k = 1; k < partes.size(); ++k) {
            const QDate d = partes[k].first.date();
            momentos << d.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))
                     << d.addDays(-1).toString(QStringLiteral("yyyy-MM-dd 23:59:59.5"));
            ++esperado[d];
            ++esperado[d.addDays(-1)];
        }
        QString insere;
        for (qsizetype i = 0; i < momentos.size(); ++i)
            insere += QStringLiteral("INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus,"
                                     " DtProposta, DtFechamento, PcFaturamento) VALUES (%1, 20, 1, 6, 1, '2027-01-01', '%2', 100);"
                                     "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto)"
                                     " VALUES (%1, 1, 200, 1, 10);")
                          .arg(2000 + i)
                          .arg(momentos[i]);
        ExecutaVarios(insere);
        const auto tira = qScopeGuard([] {
            ExecutaVarios(QStringLiteral("DELETE FROM Itensped WHERE CdPedido >= 2000; DELETE FROM Pedidos WHERE CdPedido >= 2000"));
        });
        QStringList linhas;
        for (auto i = esperado.cbegin(); i != esperado.cend(); ++i)
            linhas << QStringLiteral("%1|%2|%3,00|%4,00")
                          .arg(i.key().toString(QStringLiteral("dd/MM/yyyy")))
                          .arg(i.value())
                          .arg(i.value())
                          .arg(i.value() * 10);
        QCOMPARE(linhas.size(), 32);
        TFiltroVendas f;
        f.DtInicial = inicio;
        f.DtFinal = fim;
        const auto [l, v] = LeLivreEVinculado(*m_sessao->Login, 1, {20}, [&] { return LinhasDiario(f); });
        QCOMPARE(l, linhas);
        QCOMPARE(v, linhas);
    }

    // The same rows when the server runs every statement it can in
    // parallel workers (there the session's agent and rights are checked
    // too), untied and tied: the daily summary with and without a part of
    // the product code, and the proposal summary, which reads only orders
    // and clients.
    void emParalelo()
    {
        auto le = [] {
            TFiltroVendas f = Periodo(3);
            QStringList l = LinhasDiario(f);
            f.NrProdutoFornecedor = QStringLiteral("12");
            l << LinhasDiario(f);
            TRelResumoPropostas r;
            if (r.Monta({}, Periodo(3)))
                for (r.qPropostas.First(); !r.qPropostas.Eof(); r.qPropostas.Next())
                    l << QStringLiteral("%1|%2|%3|%4")
                             .arg(r.qPropostas.FieldByName(QStringLiteral("CdFornecedor")).AsInteger())
                             .arg(r.qPropostas.FieldByName(QStringLiteral("QtAberto")).AsInteger())
                             .arg(r.qPropostas.FieldByName(QStringLiteral("QtFechado")).AsInteger())
                             .arg(FormataNumero(QStringLiteral("0.00"),
                                                r.qPropostas.FieldByName(QStringLiteral("VlFechado")).AsMoeda()));
            return l;
        };
        const auto [livre, vinculado] = LeLivreEVinculado(*m_sessao->Login, 1, {10, 20}, le);
        QVERIFY(!livre.isEmpty());
        QVERIFY(!vinculado.isEmpty());
        QVERIFY(livre != vinculado);
        Executa(QStringLiteral("SET force_parallel_mode = on"));
        const auto volta = qScopeGuard([] { Executa(QStringLiteral("RESET force_parallel_mode")); });
        const auto [livreParalelo, vinculadoParalelo] = LeLivreEVinculado(*m_sessao->Login, 1, {10, 20}, le);
        QCOMPARE(livreParalelo, livre);
        QCOMPARE(vinculadoParalelo, vinculado);
    }

    // By proposal date: 1009 closed in April counts as closed; 1007 with no
    // state counts as open; 1003 proposed in February is out; FIRMA ZERO's
    // rate has nothing to divide by.
    void resumoPropostas()
    {
        TFiltroVendas f = Periodo(3);
        const QString t = Imprime(
            [&] {
                TRelResumoPropostas r;
                r.Imprimir({}, f);
            },
            QStringLiteral("propostas"));
        ConfereSequencia(t, {
            QStringLiteral("Relatório Resumo de Propostas"),
            QStringLiteral("FIRMA CINCO [5] 1 50,00 2 211,69 0 0,00 80,89"),
            QStringLiteral("FIRMA SEIS [6] 0 0,00 2 107,60 1 10,00 91,50"),
            QStringLiteral("FIRMA SETE [7] 0 0,00 1 20,00 0 0,00 100,00"),
            QStringLiteral("FIRMA ZERO [8] 1 0,00 0 0,00 0 0,00 -"),
            QStringLiteral("2 50,00 5 339,29 1 10,00 84,97"),
        });
        // Only the one firm whose values are all zero: "-" in the total too.
        f.CdRepresentante = 1;
        f.ListaStatus = QStringLiteral("-1");
        f.DtInicial = QDateTime(QDate(2026, 3, 9), QTime(0, 0));
        f.DtFinal = QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59));
        ConfereSequencia(Imprime(
                             [&] {
                                 TRelResumoPropostas r;
                                 r.Imprimir({}, f);
                             },
                             QStringLiteral("propostas2")),
                         {QStringLiteral("FIRMA ZERO [8] 1 0,00 0 0,00 0 0,00 -"),
                          QStringLiteral("1 0,00 0 0,00 0 0,00 -")});
    }

    // "Somente com Comissões em Aberto" ticked in the remembered settings:
    // greyed out for the daily summary, it filters nothing there and is not
    // in the header; 1001, whose commission is paid, still counts on 10/03.
    // For kind 1, where the box can be changed, it filters and says so.
    void caixaDesabilitadaNaoFiltra()
    {
        Executa(QStringLiteral("INSERT INTO Parcpedi (CdPedido, CdParcela, CdCliente, VlParcela, DtVencimento,"
                               " VlComissao, VlComissaoPaga) VALUES (1001, 1, 10, 181.69, '2026-04-10', 18.17, 18.17)"));
        QSettings().setValue(QStringLiteral("SelPedidos.Comissoes"), 1);
        {
            TSelPedidos s;
            s.Relatorio = 11;
            s.show();
            QVERIFY(QTest::qWaitForWindowExposed(&s));
            QVERIFY(s.ckbComissoes->isChecked());
            QVERIFY(!s.ckbComissoes->isEnabled());
            s.DateEdt1->SetDate(QDate(2026, 3, 1));
            s.DateEdt2->SetDate(QDate(2026, 3, 31));
            m_mensagens.clear();
            const QString t = Imprime([&] { s.btnImprimir->click(); }, QStringLiteral("diario-caixa"));
            QCOMPARE(m_mensagens, QStringList());
            ConfereSequencia(t, {QStringLiteral("10/03/2026 2 16,00 281,69"), QStringLiteral("20/03/2026 1 5,00 100,00"),
                                 QStringLiteral("3 21,00 381,69")});
            QVERIFY(!t.contains(QStringLiteral("Somente com Comissões em Aberto")));
        }
        {
            TSelPedidos s;
            s.Relatorio = 1;
            s.show();
            QVERIFY(QTest::qWaitForWindowExposed(&s));
            QVERIFY(s.ckbComissoes->isEnabled());
            QVERIFY(s.Filtro().InComissoesAberto);
            QVERIFY(s.Cabecalho().contains(QStringLiteral("Somente com Comissões em Aberto")));
            // The same filter on the daily summary leaves 1001 out.
            TFiltroVendas f = s.Filtro();
            f.DtInicial = Periodo(3).DtInicial;
            f.DtFinal = Periodo(3).DtFinal;
            const QString t = Imprime(
                [&] {
                    TRelResumoVendasDiario r;
                    r.Imprimir({}, f);
                },
                QStringLiteral("diario-comissoes"));
            ConfereSequencia(t, {QStringLiteral("10/03/2026 1 2,00 100,00"), QStringLiteral("20/03/2026 1 5,00 100,00"),
                                 QStringLiteral("2 7,00 200,00")});
        }
        QSettings().remove(QStringLiteral("SelPedidos.Comissoes"));
        Executa(QStringLiteral("DELETE FROM Parcpedi WHERE CdPedido = 1001"));
    }

    // Each kind is reached from the filter window's print button.
    void pelaJanelaDoFiltro_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("3") << 3 << QStringLiteral("Relatório de Vendas - Representadas e Grupos");
        QTest::newRow("4") << 4 << QStringLiteral("Relatório de Vendas - Representadas e Clientes");
        QTest::newRow("5") << 5 << QStringLiteral("Relatório de Vendas - Representada/Vendedor");
        QTest::newRow("10") << 10 << QStringLiteral("Relatório de Vendas - Grupos e Clientes");
        QTest::newRow("11") << 11 << QStringLiteral("Relatorio de Vendas - Resumo por Dia");
        QTest::newRow("13") << 13 << QStringLiteral("Relatório Resumo de Propostas");
        QTest::newRow("18") << 18 << QStringLiteral("Resumo Representadas x Vendedores");
    }
    void pelaJanelaDoFiltro()
    {
        QFETCH(int, tipo);
        QFETCH(QString, titulo);
        m_mensagens.clear();
        TSelPedidos s;
        s.Relatorio = tipo;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.DateEdt1->SetDate(QDate(2026, 3, 1));
        s.DateEdt2->SetDate(QDate(2026, 3, 31));
        const QString t = Imprime([&] { s.btnImprimir->click(); }, QStringLiteral("janela%1").arg(tipo));
        QVERIFY2(Linhas(t).contains(titulo), qPrintable(t.left(2000) + m_mensagens.join(QLatin1Char('|'))));
        QVERIFY(t.contains(QStringLiteral("Período: 01/03/2026 até 31/03/2026")));
    }
};

int main(int argc, char **argv)
{
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestRelVendasResumos t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_RelVendasResumos.moc"
