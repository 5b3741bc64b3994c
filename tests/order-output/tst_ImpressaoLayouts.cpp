// Order layouts 2 to 6 and the quote, printed offscreen on a real database
// and read back from their PDF. Every figure below was worked out by hand
// from the fixture:
// - order 701: 10 x 100,00 less 10+5 = 85,50 (855,00, IPI 10 % = 85,50),
//   1 x 100,00, a bonus item; order discounts 95,50 + 42,98 = 138,48;
//   value 955,00, TOTAL c/ IPI 955,00 + 85,50 - 138,48 = 902,02, s/ IPI 816,52.
// - order 703 (sizes): CM-100 5 x 20,00 = 100,00 and 3 x 18,00 = 54,00 in a
//   run (154,00, quantity 8), BE-200 4 x 30,00 = 120,00, a bonus CM-100;
//   total 274,00, quantity 12. The run's sizes: P 2 + 3 and 34 1 in column 1
//   (6), M 1, U 2 in no column, 9 in all; BE-200's 38 4 in column 3.
// - quote 704: 2 x 50,00 with IPI 10 % = 110,00 with IPI, 1 x 80,00 less
//   10 % = 72,00; value 172,00, IPI 10,00, with IPI 182,00.
// - order 706: a bonus item of 6 PC before 2 CX: "PC" beside a quantity of 2.

#include "UMensagens.h"
#include "data/Sql.h"
#include "order-output/UImpressaoPedidos.h"
#include "order-output/URelPedidoGrade.h"
#include "order-output/URelPedidoRetratoSimples.h"
#include "orders/UBrwPedidos.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "report/UPreview.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/AmbienteEmail.h"
#include "support/PreviewPdf.h"
#include "support/RoteiroJanelas.h"
#include "support/VerificaPagina.h"
#include "widgets/UDateEdt.h"
#include "browse/UDBGrid.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
void CriaCadastros()
{
    ExecutaVarios(u"INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, DsDdd) VALUES (901, 'Blumenau', 'SC', '47');"
                  "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InStatus, DsTelefone, CdCidade,"
                  " DsEmail) VALUES (1, 'Malhas Norte Ltda', 'Norte', 1, '3333-1000', 901, 'pedidos@norte.com.br');"
                  "INSERT INTO Pessoas (CdPessoa, DsPessoa, CdFornecedor) VALUES (2, 'Beatriz Compras', 1),"
                  " (1, 'Ana Vendas', 1);"
                  "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, InStatus, DsEmail) VALUES"
                  " (1, 'Vendedor Um', 'V1', 1, NULL);"
                  "INSERT INTO Transpor (CdTransportadora, DsTransportadora, DsTelefone, CdCidade) VALUES"
                  " (1, 'Rodo Sul', '3322-0000', 901);"
                  "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, InTipoPessoa, CdCnpj, CdIe,"
                  " DsEndereco, DsComplemento, CdCep, CdCidade, DsEmail, DsTelefone) VALUES"
                  " (1, 'Loja Azul Comércio Ltda', 'Loja Azul', 1, 1, '12345678000195', '250.111.222',"
                  "  'Rua das Flores, 10', 'Centro', '89010000', 901, 'compras@lojaazul.com.br', '3333-2222');"
                  "INSERT INTO Moedas (CdMoeda, DsMoeda, DsSigla) VALUES (2, 'Dólar', 'US$');"
                  "INSERT INTO Unidmed (CdUnidadeMedida, DsUnidadeMedida, DsSigla) VALUES (1, 'Peça', 'PC'),"
                  " (2, 'Caixa', 'CX');"
                  "INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor, CdFornecedor, InStatus,"
                  " CdUnidadeMedida, DsDescricaoComplementar) VALUES"
                  " (1, 'Camiseta Básica', 'CM-100', 1, 1, 1, 'Malha penteada 30.1'),"
                  " (2, 'Bermuda Sarja', 'BE-200', 1, 1, 2, NULL);"
                  "INSERT INTO Pedidos (CdPedido, NrPedido, NrProposta, InStatus, CdMoeda, CdCliente, CdFornecedor,"
                  " CdRepresentante, CdTransportadora, DtProposta, DtFechamento, DtEntrega, DtValidade, InFrete,"
                  " InIpiIncluso, InDestino, PcDesconto, VlDesconto, PcDesconto2, VlDesconto2, DsTelefone,"
                  " NrOrdemCompra, NrPedidoFabrica, DsObservacoes) VALUES"
                  " (701, NULL, NULL, 1, NULL, 1, 1, 1, 1, '2016-03-01', '2016-03-05', '2016-04-10', NULL, 0, 0, NULL,"
                  "  10, 95.50, 5, 42.98, '(47) 3333-2222', 'OC-9', 'F-55', 'Entregar pela manhã'),"
                  " (703, NULL, NULL, 1, 2, 1, 1, 1, NULL, '2026-03-01', '2026-03-12', NULL, NULL, 1, 0, NULL,"
                  "  0, 0, 0, 0, NULL, NULL, NULL, NULL),"
                  " (704, NULL, 'PR-9', 0, NULL, 1, 1, 1, NULL, '2026-03-02', NULL, '2026-04-20', '2026-03-31', 0, 0, 2,"
                  "  0, 0, 0, 0, '(47) 3333-2222', NULL, NULL, 'Validade sujeita a estoque'),"
                  " (706, NULL, NULL, 1, NULL, 1, 1, 1, NULL, '2026-03-01', '2026-03-14', NULL, NULL, 0, 0, NULL,"
                  "  0, 0, 0, 0, NULL, NULL, NULL, NULL);"
                  "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, PcDesconto2,"
                  " PcDesconto3, PcIpi, InBonificacao, DsCorVariacao) VALUES"
                  " (701, 1, 1, 10, 100, 10, 5, 0, 10, 0, 'Norte'), (701, 2, 2, 1, 100, 0, 0, 0, 0, 0, NULL),"
                  " (701, 3, 1, 1, 100, 0, 0, 0, 10, 1, NULL),"
                  " (703, 1, 1, 5, 20, 0, 0, 0, 0, 0, NULL), (703, 2, 1, 3, 20, 10, 0, 0, 0, 0, NULL),"
                  " (703, 3, 2, 4, 30, 0, 0, 0, 0, 0, NULL), (703, 4, 1, 1, 20, 0, 0, 0, 0, 1, NULL),"
                  " (704, 1, 1, 2, 50, 0, 0, 0, 10, 0, NULL), (704, 2, 2, 1, 80, 10, 0, 0, 0, 0, NULL),"
                  " (706, 1, 1, 6, 10, 0, 0, 0, 0, 1, NULL), (706, 2, 2, 2, 10, 0, 0, 0, 0, 0, NULL);"
                  // sizes: P, 34 and M land in columns 1, 1 and 2; U in none; 38 in column 3
                  "INSERT INTO Grades (CdGrade) VALUES (8);"
                  "INSERT INTO ItensGrade (CdGrade, CdItemGrade, DsVariacao) VALUES (8, 1, 'P'), (8, 2, '34'),"
                  " (8, 3, 'U'), (8, 4, 'M'), (8, 5, '38');"
                  "INSERT INTO GradePedido (CdPedido, CdItem, DsCor, CdGrade, CdItemGrade, QtProduto) VALUES"
                  " (703, 1, 'AZUL', 8, 1, 2), (703, 1, 'AZUL', 8, 2, 1), (703, 1, 'AZUL', 8, 3, 2),"
                  " (703, 2, 'VERDE', 8, 1, 3), (703, 2, 'VERDE', 8, 4, 1), (703, 3, 'CINZA', 8, 5, 4),"
                  " (701, 1, 'AZUL', 8, 1, 2), (701, 1, 'AZUL', 8, 4, 3), (701, 1, 'VERDE', 8, 1, 1);"
                  "UPDATE Config SET DsCabecalhoOrcamento = 'Atendendo à sua consulta, segue nossa proposta.',"
                  " DsRodapeOrcamento = 'Agradecemos a preferência.'"_s);
}

// The lines of a text, blanks squeezed, empty lines left out.
QString Junta(const QString &texto)
{
    QStringList r;
    for (const QString &l : texto.split(u'\n')) {
        const QString s = l.simplified();
        if (!s.isEmpty())
            r << s;
    }
    return r.join(u'\n');
}
} // namespace

class TestImpressaoLayouts : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteEmail> m_amb;
    std::unique_ptr<TDMPedidos> m_dm;

    TDMParametros &Dm() { return *DMParametros; }
    QStringList Mensagens()
    {
        QStringList l;
        for (const auto &m : m_amb->Mensagens)
            l << m.second;
        return l;
    }
    QString Pdf(const QString &nome)
    {
        // With KORVANE_CAPTURAS set the PDFs stay there, for looking.
        const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS");
        return pasta.isEmpty() ? m_amb->Pasta.filePath(nome + u".pdf"_s) : QDir(pasta).filePath(nome + u".pdf"_s);
    }
    // The configured layout prints `pedido`; the PDF's text, blanks squeezed.
    QString Imprime(int formato, int pedido, const QString &via, const QString &nome)
    {
        Dm().InFormatoPedido = formato;
        m_dm->CdPedidoAtual = pedido;
        return Junta(TextoDaImpressao([&] { ImprimirPedidoConfigurado(nullptr, via); }, Pdf(nome)));
    }
    QString Proposta(int pedido, const QString &nome)
    {
        m_dm->CdPedidoAtual = pedido;
        return Junta(TextoDaImpressao([&] { ImpressaoPedido::ImprimeProposta(nullptr); }, Pdf(nome)));
    }
    static void ContemTodas(const QString &texto, const QStringList &esperados)
    {
        for (const QString &e : esperados)
            QVERIFY2(texto.contains(e), qPrintable(e + u"\n--- em ---\n"_s + texto));
    }

    // Order 720: names, descriptions and remarks as wide as their columns, no
    // carrier, a delivery address without a client code, 45 items; order
    // 721: the same header without items.
    void CriaPedidoLargo()
    {
        static bool criado = false;
        if (criado)
            return;
        criado = true;
        // Words of ordinary length up to the column's width.
        const auto nome = [](const QString &inicio, int largura) {
            static const QStringList palavras{u"COMERCIO"_s, u"DISTRIBUICAO"_s, u"DE"_s, u"MATERIAIS"_s,
                                              u"ELETRICOS"_s, u"E"_s, u"HIDRAULICOS"_s, u"SANTA"_s, u"LUZIA"_s};
            QString r = inicio;
            for (int i = 0; r.size() < largura; ++i)
                r += u' ' + palavras[i % palavras.size()];
            return r.left(largura).trimmed();
        };
        const QString cliente = nome(u"CLIENTE"_s, 100), firma = nome(u"REPRESENTADA"_s, 100),
                      obs = nome(u"OBSERVACOES"_s, 600), endereco = nome(u"RUA"_s, 100);
        Executa(u"INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, InTipoPessoa, CdCnpj, CdIe,"
                " DsEndereco, DsComplemento, CdCep, CdCidade, DsEmail, DsTelefone) VALUES (720, :n, :f, 1, 1,"
                " '12345678000195', '250.111.222', :e, 'CENTRO', '89010000', 901, 'compras@cliente.com.br',"
                " '3333-2222')"_s,
                {{u"n"_s, cliente}, {u"f"_s, nome(u"FANTASIA"_s, 50)}, {u"e"_s, endereco}});
        Executa(u"INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InStatus, DsTelefone, CdCidade,"
                " DsEmail, DsEndereco) VALUES (720, :n, :f, 1, '3333-1000', 901, 'pedidos@firma.com.br', :e)"_s,
                {{u"n"_s, firma}, {u"f"_s, nome(u"FIRMA"_s, 50)}, {u"e"_s, endereco}});
        Executa(u"INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, InStatus) VALUES"
                " (720, :n, :f, 1)"_s, {{u"n"_s, nome(u"VENDEDOR"_s, 50)}, {u"f"_s, nome(u"VEND"_s, 30)}});
        for (int pd : {720, 721})
            Executa(u"INSERT INTO Pedidos (CdPedido, NrPedido, NrProposta, InStatus, CdCliente, CdFornecedor,"
                    " CdRepresentante, CdTransportadora, DtProposta, DtFechamento, DtEntrega, DtValidade, InFrete,"
                    " InIpiIncluso, InImpostosInclusos, InDestino, DsTelefone, NrOrdemCompra, NrPedidoFabrica,"
                    " DsObservacoes) VALUES"
                    " (:p, NULL, 'PR-720', 1, 720, 720, 720, NULL, '2026-03-01', '2026-03-05', '2026-04-10',"
                    " '2026-03-31', 1, 1, 1, 1, '(47) 3333-2222', 'OC-123456789', 'F-123456789', :o)"_s,
                    {{u"p"_s, pd}, {u"o"_s, obs}});
        Executa(u"INSERT INTO Pedaux (CdPedido, DsEnderecoEntrega, DsComplementoEntrega, CdCidadeEntrega,"
                " CdCepEntrega) VALUES (720, :e, 'GALPAO 3', 901, '89010200')"_s, {{u"e"_s, endereco}});
        for (int i = 1; i <= 45; ++i) {
            Executa(u"INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor, CdFornecedor, InStatus,"
                    " CdUnidadeMedida, DsDescricaoComplementar) VALUES (:c, :d, :r, 720, 1, 1, :x)"_s,
                    {{u"c"_s, 7200 + i}, {u"d"_s, nome(u"PRODUTO %1"_s.arg(i), 200)},
                     {u"r"_s, u"REF-%1-ABCDEFGHIJ"_s.arg(i)}, {u"x"_s, nome(u"COMPLEMENTO"_s, 200)}});
            Executa(u"INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto,"
                    " PcDesconto2, PcDesconto3, PcIpi, InBonificacao, DsCorVariacao) VALUES"
                    " (720, :i, :c, 12345, 98765.43, 12.5, 7.5, 0, 15, :b, :v)"_s,
                    {{u"i"_s, i}, {u"c"_s, 7200 + i}, {u"b"_s, i % 10 == 0 ? 1 : 0}, {u"v"_s, nome(u"MARCA"_s, 50)}});
        }
    }

private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<TAmbienteEmail>(u"impressaolayouts"_s);
        CriaCadastros();
        Login->InAdministrador = true;
        RegistraBrwPedidos();
        RegistraImpressaoPedidos();
    }
    void cleanupTestCase()
    {
        m_dm.reset();
        m_amb.reset();
    }
    void init()
    {
        m_dm = std::make_unique<TDMPedidos>();
        m_amb->Mensagens.clear();
        TDMParametros &p = Dm();
        p.DsSigla.clear();
        p.InTotalPedido = true;
        p.InImprimirTotalIPI = 0;
        p.InNumeracaoPropPed = 0;
        p.InGradeProdutos = 0;
        p.FormatoValor = u"#,##0.00"_s;
        p.FormatoQuantidade = u"#,##0"_s;
        p.DsNome = u"Korvane Representações"_s;
        p.DsEndereco = u"Rua XV, 500"_s;
        p.DsComplemento = u"Centro"_s;
        p.DsCidade = u"Blumenau"_s;
        p.CdEstado = u"SC"_s;
        p.CdCep = u"89010100"_s;
        p.DsDDD = u"47"_s;
        p.DsTelefone = u"3035-1000"_s;
        p.DsFax.clear();
        p.DsCelular.clear();
        p.CdCnpj = u"11222333000181"_s;
        p.CdIe = u"254.000.111"_s;
        p.NrCore = u"1234"_s;
        p.DsUsuarioSmtp = u"usuario"_s;
        p.DsEmail = u"contato@korvane.com.br"_s;
    }
    void cleanup() { m_dm.reset(); }

    // Layout 2, the letter: every item, the client's copy at the price less
    // the item's discount to three places, the firm's copy to the firm's
    // first contact; the order's total leaves the bonus item out; two
    // e-mails on two lines.
    void layout2_data()
    {
        QTest::addColumn<QString>("via");
        QTest::addColumn<QStringList>("tem");
        QTest::newRow("F") << u"F"_s
                           << QStringList{u"Para : Malhas Norte Ltda"_s, u"At. : Ana Vendas"_s,
                                          u"Cliente : Loja Azul Comércio Ltda"_s, u"Preço Forn. : R$ 100,000"_s,
                                          u"Produto : Bermuda Sarja"_s,
                                          u"Preço Forn. : R$ 100,000 (Bonificação)"_s,
                                          // 10 x 100,00 + 1 x 100,00
                                          u"Total do Pedido: R$ 1.100,00"_s};
        // 100 less 10 % is 90,000; 10 x 90,000 + 1 x 100,000 is 1.000,00
        QTest::newRow("C") << u"C"_s
                           << QStringList{u"Para : Loja Azul Comércio Ltda"_s, u"Fornecedor : Malhas Norte Ltda"_s,
                                          u"Preço Cliente : R$ 90,000"_s, u"Preço Cliente : R$ 100,000"_s,
                                          u"Total do Pedido: R$ 1.000,00"_s};
    }
    void layout2()
    {
        QFETCH(QString, via);
        QFETCH(QStringList, tem);
        Dm().DsEmail = u"contato@korvane.com.br; vendas@korvane.com.br"_s;
        const QString t = Imprime(2, 701, via, u"layout2-"_s + via);
        ContemTodas(t, tem);
        ContemTodas(t, {u"Blumenau, 05 de Março de 2016"_s, u"De : Korvane Representações"_s,
                        u"Solicitamos o seguinte pedido:"_s, u"Nr. Pedido : 701"_s,
                        u"Produto : Camiseta Básica Marca: Norte"_s, u"Qtde. : 10"_s, u"Embarque : 10/04/2016"_s,
                        u"E-mail: contato@korvane.com.br\nvendas@korvane.com.br"_s, u"Dados para Faturamento:"_s,
                        u"12.345.678/0001-95"_s, u"O mesmo do faturamento"_s, u"Transportadora:"_s,
                        u"Entregar pela manhã"_s});
        QCOMPARE(t.count(u"Produto : "_s), 3);
        QCOMPARE(t.count(u"Total do Pedido"_s), 1);
        QVERIFY(Mensagens().isEmpty());
    }

    // A letter for an order without items: empty product, zero amounts.
    void cartaSemItens()
    {
        Executa(u"INSERT INTO Pedidos (CdPedido, InStatus, CdCliente, CdFornecedor, CdRepresentante, DtProposta,"
                " DtFechamento) VALUES (710, 1, 1, 1, 1, '2026-03-01', '2026-03-15')"_s);
        const QString t = Imprime(2, 710, u"C"_s, u"carta-vazia"_s);
        ContemTodas(t, {u"Nr. Pedido : 710"_s, u"Qtde. : 0"_s, u"Preço Cliente : R$ 0,000"_s,
                        u"Total do Pedido: R$ 0,00"_s, u"Blumenau, 15 de Março de 2026"_s});
    }

    // An order with no carrier still prints its remarks; a delivery address
    // the order keeps without a client code is printed, not "the same".
    void cartaSemTransportadora()
    {
        CriaPedidoLargo();
        const QString t = Imprime(2, 720, u"F"_s, u"carta-720"_s);
        ContemTodas(t, {u"Local de Entrega:"_s, u"RUA COMERCIO"_s, u"GALPAO 3 - Blumenau/SC"_s, u"89010-200"_s,
                        u"Observações:"_s, u"OBSERVACOES COMERCIO"_s});
        QCOMPARE(t.count(u"O mesmo do faturamento"_s), 1);  // the billing box only
        QVERIFY2(!t.contains(u"Transportadora:"_s), qPrintable(t));
    }

    void precoDaCarta()
    {
        QCOMPARE(TRelPedidoRetratoSimples::PrecoVia(u"C"_s, Moeda(50), Moeda(10)), Moeda(45));
        QCOMPARE(TRelPedidoRetratoSimples::PrecoVia(u"F"_s, Moeda(50), Moeda(10)), Moeda(50));
        QCOMPARE(TRelPedidoRetratoSimples::DataPorExtenso(QDate(2016, 12, 1)), u"01 de Dezembro de 2016"_s);
    }

    // Layout 5: items with unit and reference, the colour and size lines,
    // totals by the IPI setting.
    void layout5_data()
    {
        QTest::addColumn<int>("totalIpi");
        QTest::addColumn<QStringList>("totais");
        QTest::newRow("com IPI") << 0 << QStringList{u"TOTAL (c/ IPI): R$ 902,02"_s};
        QTest::newRow("sem IPI") << 1 << QStringList{u"TOTAL (s/ IPI): R$ 816,52"_s};
        QTest::newRow("ambos") << 2 << QStringList{u"TOTAL (s/ IPI): R$ 816,52"_s, u"TOTAL (c/ IPI): R$ 902,02"_s};
    }
    void layout5()
    {
        QFETCH(int, totalIpi);
        QFETCH(QStringList, totais);
        Dm().InImprimirTotalIPI = totalIpi;
        Dm().InGradeProdutos = 1;
        const QString t = Imprime(5, 701, u"F"_s, u"layout5-%1"_s.arg(totalIpi));
        ContemTodas(t, {u"Pedido Nrº 701"_s, u"Emissão: 05/03/16"_s, u"Korvane Representações"_s,
                        u"Rua XV, 500 - Centro"_s, u"Blumenau/SC - CEP: 89010-100"_s, u"CNPJ: 11.222.333/0001-81"_s,
                        u"Loja Azul Comércio Ltda"_s, u"Malhas Norte Ltda"_s, u"Pedido Fábrica: F-55"_s,
                        u"1 10 PC CM-100 Camiseta Básica (Norte) 100,00 10,0+5,0 10,00 85,50 855,00"_s,
                        u"Cor: AZUL - Grade: P=2, M=3\nCor: VERDE - Grade: P=1"_s,
                        u"2 1 CX BE-200 Bermuda Sarja 100,00 0,0 100,00 100,00"_s,
                        u"3 1 PC CM-100 Camiseta Básica ***Bonif. ***Bonif. ***Bonif."_s, u"Total: 11"_s,
                        u"Sub-Total (s/ IPI): R$ 955,00"_s, u"Desconto de 10,00%+5,00% : R$ 138,48"_s,
                        u"Rodo Sul (1)"_s, u"CIF (pago)"_s, u"IPI-Não incluso no preço"_s,
                        u"Observações: Entregar pela manhã"_s});
        ContemTodas(t, totais);
        QCOMPARE(t.count(u"TOTAL ("_s), totais.size());
    }

    // Layouts 3 and 4: the run of one reference counts all its items; two
    // rows of one size column add up; a size outside the columns is still
    // shown; the colour only in the portrait one; reais whatever the
    // currency.
    void layoutsGrade_data()
    {
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("cor");
        QTest::newRow("paisagem") << 3 << u"Cor: 6 1"_s;
        QTest::newRow("retrato") << 4 << u"Cor: AZUL"_s;
    }
    void layoutsGrade()
    {
        QFETCH(int, formato);
        QFETCH(QString, cor);
        Dm().InImprimirTotalIPI = 1;
        const QString t = Imprime(formato, 703, QString(), u"layout%1"_s.arg(formato));
        ContemTodas(t, {u"PEDIDO Nrº 703"_s, u"Emissão: 12/03/26"_s, u"Loja Azul Comércio Ltda"_s,
                        u"34 36 38 40 42 44 46 48 50 52 54 56"_s, u"P M G GG XGG 1 2 3 4 6 8 10 12 14 16 18"_s,
                        u"CM-100 Camiseta Básica 20,00 154,00"_s, u"6 1 9"_s, u"Outros tamanhos: U=2"_s,
                        u"BE-200 Bermuda Sarja 30,00 120,00"_s, u"4 4"_s,
                        u"CM-100 Camiseta Básica ***Bonif. ***Bonif."_s, u"Total: 12"_s, u"TOTAL : R$ 274,00"_s,
                        u"FOB (a pagar)"_s, cor});
        QVERIFY2(!t.contains(u"US$"_s), qPrintable(t));
        QVERIFY2(!t.contains(u"VERDE"_s), qPrintable(t));
        // the later CM-100 run shows its own sizes, not the first run's again
        QCOMPARE(t.count(u"Outros tamanhos"_s), 1);
    }

    // ykt's grid: the strip under the full-width logo on the first page
    // holds number, date, e-mail and phones (the mobile when it differs).
    void gradeYkt()
    {
        Dm().DsSigla = u"ykt"_s;
        Dm().DsCelular = u"99876-5432"_s;
        const QString t = Imprime(3, 703, QString(), u"layout3-ykt"_s);
        QVERIFY2(t.contains(u"PEDIDO Nrº 703 Emissão: 12/03/26 E-mail: contato@korvane.com.br"
                            " Fone/Fax: (47) 3035-1000 / 99876-5432"_s),
                 qPrintable(t));
        QCOMPARE(t.count(u"PEDIDO Nrº 703"_s), 1);
    }

    // An order over several pages tells its number and date on each.
    void gradeEmVariasPaginas()
    {
        Executa(u"INSERT INTO Pedidos (CdPedido, InStatus, CdCliente, CdFornecedor, CdRepresentante, DtProposta,"
                " DtFechamento) VALUES (705, 1, 1, 1, 1, '2026-03-01', '2026-03-13');"
                "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, NrProdutoFornecedor, QtProduto, VlProduto,"
                " PcDesconto, PcDesconto2, PcDesconto3, PcIpi, InBonificacao)"
                " SELECT 705, n, 1, 'R-' || n, 1, 10, 0, 0, 0, 0, 0 FROM generate_series(1, 60) n"_s);
        Dm().InFormatoPedido = 3;
        m_dm->CdPedidoAtual = 705;
        const QString t = TextoDaImpressao([&] { ImprimirPedidoConfigurado(nullptr, QString()); }, Pdf(u"grade-paginas"_s));
        const QStringList paginas = t.split(u'\f', Qt::SkipEmptyParts);
        QVERIFY2(paginas.size() >= 3, qPrintable(t));
        for (const QString &p : paginas)
            if (!p.trimmed().isEmpty())
                QVERIFY2(Junta(p).contains(u"PEDIDO Nrº 705 Emissão: 13/03/26"_s), qPrintable(p));
        QVERIFY(Junta(t).contains(u"TOTAL (c/ IPI)"_s) == false);
        QVERIFY2(Junta(t).contains(u"Total: 60"_s), qPrintable(t));
    }

    // Layouts 3 and 4 with no product item: nothing to print, and said so.
    void gradeSemProduto()
    {
        Executa(u"INSERT INTO Pedidos (CdPedido, InStatus, CdCliente, CdFornecedor, CdRepresentante, DtProposta)"
                " VALUES (707, 1, 1, 1, 1, '2026-03-01')"_s);
        const QString t = Imprime(4, 707, QString(), u"grade-vazia"_s);
        QVERIFY(t.isEmpty());
        QCOMPARE(Mensagens(), QStringList{u"Não houve resultado para o relatório !"_s});
        QVERIFY(RelatoriosAbertos::Lista().isEmpty());
    }

    // Layout 6: the strip's three numbers, the client block, the first
    // unit beside the quantity of all items, the amounts without caption.
    void layout6()
    {
        Dm().InImprimirTotalIPI = 2;
        const QString t = Imprime(6, 701, QString(), u"layout6"_s);
        ContemTodas(t, {u"Pedido Interno: 701 Emissão: 05/03/16 Pedido Fábrica: F-55 Pedido Cliente: OC-9"_s,
                        u"Loja Azul Comércio Ltda"_s, u"CNPJ/CPF: 12.345.678/0001-95"_s,
                        u"1 CM-100 Camiseta Básica (Norte) 10 PC R$ 100,00 10,0+5,0 R$ 855,00"_s,
                        u"3 CM-100 Camiseta Básica 1 PC ***Bonif. ***Bonif."_s, u"TOTAL: 11 PC"_s,
                        u"Desconto de 10,00%+5,00% : R$ 138,48"_s, u"R$ 816,52\nR$ 902,02"_s,
                        u"Condições Pagto.:"_s, u"Rodo Sul (1)"_s, u"Entregar pela manhã"_s});
        QVERIFY2(!t.contains(u"TOTAL ("_s), qPrintable(t));
        QVERIFY2(!t.contains(u"Malhas Norte"_s), qPrintable(t));  // no firm block
        // a bonus item first: its unit is the one shown; only the boxes count
        const QString u = Imprime(6, 706, QString(), u"layout6-unidade"_s);
        QVERIFY2(u.contains(u"TOTAL: 2 PC"_s), qPrintable(u));
        // no factory or client number: the captions alone
        const QString v = Imprime(6, 703, QString(), u"layout6-sem-numeros"_s);
        QVERIFY2(v.contains(u"Pedido Fábrica: Pedido Cliente:"_s), qPrintable(v));
    }

    // Layouts 5 and 6 take the whole own-firm header from branch "1" and
    // only the name and e-mail from any other branch; another branch names
    // no agent unless the firm prints it.
    void filiais_data()
    {
        QTest::addColumn<int>("formato");
        QTest::newRow("retrato padrão") << 5;
        QTest::newRow("meia página") << 6;
    }
    void filiais()
    {
        QFETCH(int, formato);
        ExecutaVarios(u"DELETE FROM Filiais WHERE CdFilial IN ('1', '3');"
                      "INSERT INTO Filiais (CdFilial, DsFilial, DsEndereco, DsComplemento, CdCidade, CdCep, DsTelefone,"
                      " DsFax, DsCelular, DsEmail, InTipo, InStatus) VALUES"
                      " ('1', 'Matriz Representações', 'Av. Um, 1', 'Sala 2', 901, '89020000', '3030-0000', '3030-0000',"
                      "  '99999-0000', 'matriz@sede.com.br', 0, 1),"
                      " ('3', 'Filial Três', 'Av. Três, 3', 'Loja', 901, '89030000', '3333-3333', NULL, NULL,"
                      "  'tres@loja3.com.br', 0, 1);"
                      "UPDATE Pedidos SET CdFilial = '1' WHERE CdPedido = 706"_s);
        QString t = Imprime(formato, 706, QString(), u"filial1-%1"_s.arg(formato));
        ContemTodas(t, {u"Matriz Representações"_s, u"matriz@sede.com.br"_s, u"Av. Um, 1 - Sala 2"_s,
                        u"Blumenau/SC - CEP: 89020-000"_s, u"Fone/Fax: (47) 3030-0000 / 99999-0000"_s});
        QVERIFY2(!t.contains(u"CNPJ: 11.222.333/0001-81"_s), qPrintable(t));
        if (formato == 5)
            QVERIFY2(t.contains(u"Vendedor: Korvane Representações (1)"_s), qPrintable(t));
        Executa(u"UPDATE Pedidos SET CdFilial = '3' WHERE CdPedido = 706"_s);
        t = Imprime(formato, 706, QString(), u"filial3-%1"_s.arg(formato));
        Executa(u"UPDATE Pedidos SET CdFilial = NULL WHERE CdPedido = 706"_s);
        ContemTodas(t, {u"Filial Três"_s, u"tres@loja3.com.br"_s});
        QVERIFY2(!t.contains(u"Av. Três"_s) && !t.contains(u"3333-3333"_s), qPrintable(t));
        if (formato == 5)
            QVERIFY2(t.contains(u"Vendedor: -"_s), qPrintable(t));
    }

    // The firm that ticks "Imprime Vendedor no Pedido" gets the agent in
    // every layout with an agent box, on an order of the head office or of
    // a branch; without the tick the head office's name stands there.
    void vendedor_data()
    {
        QTest::addColumn<int>("formato");
        QTest::addColumn<int>("pedido");
        QTest::newRow("layout 0") << 0 << 701;
        QTest::newRow("layout 1") << 1 << 701;
        QTest::newRow("layout 3") << 3 << 703;
        QTest::newRow("layout 4") << 4 << 703;
        QTest::newRow("layout 5") << 5 << 701;
    }
    void vendedor()
    {
        QFETCH(int, formato);
        QFETCH(int, pedido);
        const auto agente = [&](const QString &nome) {
            const QString t = Imprime(formato, pedido, u"F"_s, u"vendedor-%1"_s.arg(formato));
            QVERIFY2(t.contains(nome), qPrintable(nome + u"\n--- em ---\n"_s + t));
            QVERIFY2(!QString(t).remove(u"Cód. Vendedor: -"_s).contains(u"Vendedor: -"_s), qPrintable(t));
        };
        Executa(u"UPDATE Fornecedores SET InExibeVendedor = 1 WHERE CdFornecedor = 1"_s);
        auto volta = qScopeGuard([] {
            Executa(u"UPDATE Fornecedores SET InExibeVendedor = 0 WHERE CdFornecedor = 1"_s);
            Executa(u"UPDATE Pedidos SET CdFilial = NULL WHERE CdPedido IN (701, 703)"_s);
        });
        agente(formato == 1 ? u"Representante: V1"_s : u"Vendedor: Vendedor Um (1)"_s);
        Executa(u"UPDATE Pedidos SET CdFilial = '3' WHERE CdPedido IN (701, 703)"_s);
        agente(formato == 1 ? u"Representante: V1"_s : u"Vendedor: Vendedor Um (1)"_s);
        Executa(u"UPDATE Fornecedores SET InExibeVendedor = 0 WHERE CdFornecedor = 1"_s);
        Executa(u"UPDATE Pedidos SET CdFilial = NULL WHERE CdPedido IN (701, 703)"_s);
        if (formato != 1)
            agente(u"Vendedor: Korvane Representações (1)"_s);
    }

    // ykt's full-width logo: layout 5 hides the header's texts and its
    // strip repeats number, date, e-mail and phone.
    void layout5Ykt()
    {
        Dm().DsSigla = u"ykt"_s;
        const QString t = Imprime(5, 701, QString(), u"layout5-ykt"_s);
        QVERIFY2(t.contains(u"Pedido Nrº 701 Emissão: 05/03/16 E-mail: contato@korvane.com.br Fone/Fax: (47) 3035-1000"_s),
                 qPrintable(t));
        QVERIFY2(!t.contains(u"CNPJ: 11.222.333/0001-81"_s) && !t.contains(u"Rua XV, 500"_s), qPrintable(t));
    }

    // The letter's subject names the order by its key, ursaleno's by the
    // product and shipment; its sender line is the installation's e-mail.
    void assuntoDaCarta()
    {
        Dm().DsUsuarioSmtp = u"envio@korvane.com.br"_s;
        QString assunto;
        QStringList corpo;
        QTimer espia;
        QObject::connect(&espia, &QTimer::timeout, [&] {
            if (!TPreview::Abertos().isEmpty() && assunto.isEmpty()) {
                assunto = Dm().DsAssuntoEmailDoc;
                corpo = Dm().ListaEmailDoc;
            }
        });
        espia.start(5);
        Executa(u"UPDATE Pedidos SET NrPedido = 'N-1' WHERE CdPedido = 701"_s);
        Dm().InNumeracaoPropPed = 1;
        Imprime(2, 701, u"F"_s, u"carta-assunto"_s);
        QCOMPARE(assunto, u"Pedido Nr.701 - Korvane Representações"_s);
        QCOMPARE(corpo.value(0), u"Pedido Nr.N-1"_s);
        QCOMPARE(corpo.value(4), u"contato@korvane.com.br"_s);
        assunto.clear();
        Dm().DsSigla = u"ursaleno"_s;
        Imprime(2, 701, u"F"_s, u"carta-ursaleno"_s);
        Executa(u"UPDATE Pedidos SET NrPedido = NULL WHERE CdPedido = 701"_s);
        QCOMPARE(assunto, u"Ref. Pedido n° N-1 - Loja Azul - Camiseta Básica - Qtde: 10 kgs - Emb: 10/04"_s);
    }

    // The quote: addressee, the installation's texts, IPI-inclusive item
    // totals, the complementary description, conditions and signature; its
    // own number, subject and attachment.
    void proposta()
    {
        Dm().InImprimirTotalIPI = 2;
        Dm().InNumeracaoPropPed = 1;
        QString assunto, anexo;
        int pedidoDoc = -1;
        QTimer espia;
        QObject::connect(&espia, &QTimer::timeout, [&] {
            if (!TPreview::Abertos().isEmpty() && assunto.isEmpty()) {
                assunto = Dm().DsAssuntoEmailDoc;
                anexo = Dm().DsAnexoEmailDoc;
                pedidoDoc = Dm().CdPedidoDoc;
            }
        });
        espia.start(5);
        const QString t = Proposta(704, u"proposta"_s);
        ContemTodas(t, {u"P R O P O S T A Nr.PR-9"_s, u"Blumenau, 02 de março de 2026"_s, u"A\nLoja Azul Comércio Ltda"_s,
                        u"CNPJ: 12.345.678/0001-95"_s, u"Fone: (47) 3333-2222"_s, u"Cidade: Blumenau / SC"_s,
                        u"Atendendo à sua consulta, segue nossa proposta."_s, u"Itens da Proposta:"_s,
                        u"1 CM-100 2 PC Camiseta Básica 50,00 0,0 10,00 110,00"_s, u"Malha penteada 30.1"_s,
                        u"2 BE-200 1 CX Bermuda Sarja 80,00 10,0 72,00"_s, u"TOTAL (s/ IPI): R$ 172,00"_s,
                        u"TOTAL (c/ IPI): R$ 182,00"_s, u"Validade: 31/03/2026"_s, u"Destino: Revenda"_s,
                        u"Frete: CIF (pago)"_s, u"Prazo de Entrega: 20/04/2026"_s, u"Pedido Mínimo:"_s,
                        u"Validade sujeita a estoque"_s, u"Agradecemos a preferência."_s, u"Korvane Representações\nV1"_s});
        QCOMPARE(assunto, u"Proposta Nr. PR-9 (Korvane Representações)"_s);
        QCOMPARE(anexo, u"Proposta704.pdf"_s);
        QCOMPARE(pedidoDoc, 0);  // mailing a quote confirms no order
        QVERIFY(RelatoriosAbertos::Lista().isEmpty());
    }

    // Without the order's total the quote prints no amounts and bare
    // condition captions.
    void propostaSemTotal()
    {
        Dm().InTotalPedido = false;
        const QString t = Proposta(704, u"proposta-sem-total"_s);
        ContemTodas(t, {u"\nFrete:\n"_s, u"\nPrazo Entrega:\n"_s, u"\nImpostos:\n"_s, u"\nDestino:\n"_s,
                        u"\nPedido Mínimo:\n"_s, u"110,00"_s});
        QVERIFY2(!t.contains(u"TOTAL"_s), qPrintable(t));
    }

    // varodine's columns: net unit, IPI rate, unit with IPI, total with IPI.
    void propostaVarodine()
    {
        Dm().DsSigla = u"varodine"_s;
        const QString t = Proposta(704, u"proposta-varodine"_s);
        ContemTodas(t, {u"Total\nItem Código Qtde. U.M. Descrição Unit. S/ IPI % IPI Unit. C/ IPI C/ IPI"_s, u"1 CM-100 2 PC Camiseta Básica 50,00 10,00 55,00 110,00"_s,
                        u"P R O P O S T A Nr.704"_s});
    }

    // Every layout and the quote, on an order whose names, descriptions and
    // remarks fill their columns, with no carrier and enough items to cross a
    // page break, and on an order with no items: no text over another, none
    // out of its box or off the paper.
    void paginasSemSobreposicao_data()
    {
        QTest::addColumn<int>("formato");
        QTest::addColumn<int>("pedido");
        QTest::addColumn<QString>("via");
        for (int f = 0; f <= 6; ++f)
            for (int pedido : {720, 721})
                for (const QString via : {u"F"_s, u"C"_s})
                    QTest::addRow("layout %d pedido %d via %s", f, pedido, qPrintable(via)) << f << pedido << via;
        QTest::newRow("proposta 720") << -1 << 720 << QString();
        QTest::newRow("proposta 721") << -1 << 721 << QString();
    }
    void paginasSemSobreposicao()
    {
        QFETCH(int, formato);
        QFETCH(int, pedido);
        QFETCH(QString, via);
        CriaPedidoLargo();
        Dm().InImprimirTotalIPI = 2;
        Dm().DsNome = u"KORVANE REPRESENTACOES COMERCIAIS E DISTRIBUICAO DE MATERIAIS LTDA"_s;
        m_dm->CdPedidoAtual = pedido;
        const QString pdf = Pdf(u"pagina-%1-%2-%3"_s.arg(formato).arg(pedido).arg(via));
        const auto paginas = PaginasDaImpressao([&] {
            if (formato < 0) {
                ImpressaoPedido::ImprimeProposta(nullptr);
            } else {
                Dm().InFormatoPedido = formato;
                ImprimirPedidoConfigurado(nullptr, via);
            }
        }, pdf);
        if (pedido == 721 && (formato == 3 || formato == 4)) {
            // The size-grid layouts have nothing to spread without items.
            QVERIFY(!paginas);
            QCOMPARE(Mensagens(), QStringList{u"Não houve resultado para o relatório !"_s});
            return;
        }
        QVERIFY(paginas);
        if (pedido == 720)
            QVERIFY(paginas->Paginas.size() >= 2);
        const QStringList falhas = VerificaPaginas(*paginas);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
        QVERIFY2(paginas->Avisos.isEmpty(), qPrintable(paginas->Avisos.join(u'\n')));
        // Without items the order still shows its client and its remarks.
        if (pedido == 721) {
            QString texto;
            for (const TPaginaRelatorio &pg : paginas->Paginas)
                for (const TItemPagina &i : pg.Itens)
                    texto += i.Texto + u' ';
            QVERIFY2(texto.contains(u"CLIENTE COMERCIO"_s) && texto.contains(u"OBSERVACOES"_s), qPrintable(texto));
        }
        // The order holds ICMS included: the layouts with a taxes box (4 and
        // 5) print the long text, whole or cut, inside it.
        if (formato == 4 || formato == 5) {
            bool icms = false;
            for (const TPaginaRelatorio &pg : paginas->Paginas)
                for (const TItemPagina &i : pg.Itens)
                    icms = icms || i.Texto.startsWith(u"ICMS-Al"_s);
            QVERIFY(icms);
        }
    }

    // Every configured format and the quote print their own window from the
    // order browse's print button, by keyboard.
    void doNavegador_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("formato");
        QTest::addColumn<int>("pedido");
        QTest::addColumn<QString>("marca");
        QTest::newRow("0") << 1 << 0 << 701 << u"Pedido Nr. 701"_s;
        QTest::newRow("1") << 1 << 1 << 701 << u"PEDIDO NR.: 701"_s;
        QTest::newRow("2") << 1 << 2 << 701 << u"Solicitamos o seguinte pedido:"_s;
        QTest::newRow("3") << 1 << 3 << 703 << u"P M G GG XGG"_s;
        QTest::newRow("4") << 1 << 4 << 703 << u"Itens do Pedido (Referência/Tamanhos)"_s;
        QTest::newRow("5") << 1 << 5 << 701 << u"Pedido Nrº 701"_s;
        QTest::newRow("6") << 1 << 6 << 701 << u"Pedido Interno: 701"_s;
        QTest::newRow("proposta") << 0 << 5 << 704 << u"P R O P O S T A Nr.704"_s;
    }
    void doNavegador()
    {
        QFETCH(int, modo);
        QFETCH(int, formato);
        QFETCH(int, pedido);
        QFETCH(QString, marca);
        Dm().InFormatoPedido = formato;
        QString texto;
        bool tituloJanela = false;
        TRoteiroPorClasse r;
        r.Roteiros.insert(u"TBrwPedidos"_s, [&](QDialog &d) {
            auto &b = static_cast<TBrwPedidos &>(d);
            b.dtInicial->SetDate(QDate(2016, 1, 1));
            b.dtFinal->SetDate(QDate(2026, 12, 31));
            b.Atualiza();
            b.vwPedidos->ContaAgora();
            b.DBGrid1->VaiParaLinha(b.vwPedidos->LocalizaChave({pedido}));
            QTimer titulo;
            QObject::connect(&titulo, &QTimer::timeout, [&] {
                for (TPreview *p : TPreview::Abertos())
                    if (!p->windowTitle().isEmpty())
                        tituloJanela = true;
                if (!TPreview::Abertos().isEmpty() && !qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
                    TPreview::Abertos().last()->grab().save(
                        QDir(qEnvironmentVariable("KORVANE_CAPTURAS")).filePath(u"preview-%1.png"_s.arg(QTest::currentDataTag())));
            });
            titulo.start(5);
            texto = Junta(TextoDaImpressao(
                [&] {
                    b.btnProposta->setFocus();
                    QTest::keyClick(b.btnProposta, Qt::Key_Space);
                },
                Pdf(u"navegador-"_s + QTest::currentDataTag())));
            b.done(0);
        });
        TBrwPedidos b(nullptr, *m_dm);
        r.Roda([&] { return b.Executa(modo, true); });
        QVERIFY2(texto.contains(marca), qPrintable(Mensagens().join(u'|') + u"\n"_s + texto));
        QVERIFY(tituloJanela);
        QVERIFY(RelatoriosAbertos::Lista().isEmpty());
    }
};

QTEST_MAIN(TestImpressaoLayouts)
#include "tst_ImpressaoLayouts.moc"
