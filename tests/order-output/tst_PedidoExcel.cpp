// Order spreadsheets on a real database, read back from the written .xlsx
// with our own package reader: the standard sheet (firm's and client's
// copies, price reducer, discounts, totals by the IPI setting, an order
// without items), the Kolbrant flat list and the Ostravel size matrix
// (text-ordered sizes, quantities per item, twenty sizes), the layout
// choice by the represented firm, and the order browse's "Excel" button
// driven by keyboard. Figures are worked by hand in the comments.

#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "order-output/URelPedidoExcel.h"
#include "order-output/URelPedidoExcelKolbrant.h"
#include "order-output/URelPedidoExcelOstravel.h"
#include "orders/UBrwPedidos.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "report/UPlanilha.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/AmbienteEmail.h"
#include "support/LeitorXlsx.h"
#include "support/RoteiroJanelas.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Firm 1 (standard, price reducer 25 %, delivery party client 2 with a
// CNPJ), firm 2 Kolbrant, firm 3 Ostravel, firm 4 a format without sheet,
// firm 5 standard without delivery party. Client 1 (company, usual carrier
// 2), client 2 the delivery party "CD Norte". Carriers 1 and 2 in Blumenau
// (DDD 47).
void CriaCadastros()
{
    ExecutaVarios(
        u"INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, DsDdd) VALUES (901, 'Blumenau', 'SC', '47');"
        "INSERT INTO Unidmed (CdUnidadeMedida, DsUnidadeMedida, DsSigla) VALUES (1, 'Peça', 'PC');"
        "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, InTipoPessoa, CdCnpj, CdIe, DsEndereco,"
        " DsComplemento, CdCep, CdCidade, DsEmail, CdTransportadora) VALUES"
        " (1, 'Loja Azul Comércio Ltda', 'Loja Azul', 1, 1, '12345678000195', '250.111.222', 'Rua das Flores, 10',"
        "  'Centro', '89010000', 901, 'compras@lojaazul.com.br', NULL),"
        " (2, 'Centro de Distribuição Norte', 'CD Norte', 1, 1, NULL, NULL, NULL, NULL, NULL, 901, NULL, NULL);"
        "INSERT INTO Transpor (CdTransportadora, DsTransportadora, DsTelefone, CdCidade) VALUES"
        " (1, 'Rodo Sul', '3322-0000', 901), (2, 'Expresso Oeste', '3344-5555', 901);"
        "UPDATE Clientes SET CdTransportadora = 2 WHERE CdCliente = 1;"
        "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InStatus, PcRedutorPreco, InFormatoPedido,"
        " CdClienteEntrega, CdCidadeEntrega, DsEnderecoEntrega, DsComplementoEntrega, CdCepEntrega, CdCnpjEntrega,"
        " CdIeEntrega, DsEmailEntrega, InExibeVendedor, InCodigoVendedor, NrCodigoFabrica) VALUES"
        " (1, 'Malhas Norte Ltda', 'Norte', 1, 25, 0, 2, 901, 'Rua do Porto, 5', 'Galpão 2', '89030000',"
        "  '98765432000110', '250.999.888', 'recebe@norte.com.br', 1, 1, 'V-77'),"
        " (2, 'Kolbrant Têxtil', 'Kolbrant', 1, 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL),"
        " (3, 'Ostravel Calçados', 'Ostravel', 1, 0, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL),"
        " (4, 'Solvarda Ltda', 'Solvarda', 1, 0, 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL),"
        " (5, 'Sem Entrega Ltda', 'Sem Entrega', 1, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL);"
        "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, InStatus) VALUES"
        " (1, 'Vendedor Um', 'V1', 1);"
        "INSERT INTO Condpag (CdCondicao, DsCondicao, InEntrada, NrParcelas, QtDiasPrimeira, NrIntervaloDias)"
        " VALUES (1, '30/60', 0, 2, 30, 30);"
        "INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor, CdFornecedor, InStatus, CdUnidadeMedida,"
        " DsIpi) VALUES (1, 'Camiseta Básica', 'CM-100', 1, 1, 1, NULL),"
        " (2, 'Bermuda Sarja', 'BE-200', 1, 1, 1, 'Isento');"
        // Standard order 701: 10 x 100,00 less 10+5 % = 85,50 net, 855,00,
        // IPI 10 %; 1 x 100,00 without IPI; a bonus item. Order discounts
        // 95,50 + 42,98.
        "INSERT INTO Pedidos (CdPedido, NrPedido, InStatus, CdCliente, CdFornecedor, CdRepresentante,"
        " CdTransportadora, CdCondicao, DsCondicao, DtProposta, DtFechamento, InFrete, InIpiIncluso,"
        " InImpostosInclusos, PcDesconto, VlDesconto, PcDesconto2, VlDesconto2, DsTelefone, DsFax, DsPessoaContato,"
        " NrPedidoFabrica, NrOrdemCompra, DsObservacoes) VALUES"
        " (701, NULL, 1, 1, 1, 1, 1, 1, 'Boleto', '2026-03-01', '2026-03-10', 0, 0, 1, 10, 95.50, 5, 42.98,"
        "  '(47) 3333-2222', '', 'Ana', 'F-1', 'OC-9', 'Entregar pela manhã'),"
        " (703, NULL, 1, 1, 5, 1, NULL, NULL, NULL, '2026-03-01', '2026-03-11', 2, 0, 0, 0, 0, 0, 0,"
        "  NULL, NULL, NULL, NULL, NULL, NULL),"
        " (704, NULL, 1, 1, 1, 1, 1, NULL, NULL, '2026-03-01', '2026-03-12', 1, 0, 0, 0, 0, 5, 10.00,"
        "  NULL, NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO Pedaux (CdPedido, DsEnderecoEntrega, CdCepEntrega, CdCidadeEntrega, DsEnderecoCobranca,"
        " DsComplementoCobranca, CdCepCobranca, CdCidadeCobranca) VALUES"
        " (701, 'Av. Entrega, 1', '', 901, 'Rua Cobrança, 2', 'Sala 3', '89010000', 901);"
        "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, PcDesconto2,"
        " PcDesconto3, PcIpi, InBonificacao) VALUES"
        " (701, 1, 1, 10, 100, 10, 5, 0, 10, 0), (701, 2, 2, 1, 100, 0, 0, 0, 0, 0),"
        " (701, 3, 1, 1, 100, 0, 0, 0, 10, 1),"
        " (704, 1, 2, 2, 100, 0, 0, 0, 0, 0);"_s);
}

// Kolbrant order 711: 3 x 50,00 less 10 % (45,00 net, 135,00) in two
// colours of the grid, and a bonus item of 2 x 20,00 (40,00). Order 712 has
// no items. Ostravel order 721 on grid 7 (P, M, G, GG): item 1 CM-100 3 in
// Azul (P 1, M 2) and 3 in Verde (G 3) at 10,00; item 2 the same product and
// colour Azul with P 5 and GG 1 at 10,00; item 3 BE-200 without sizes, 2 x
// 25,00. Order 722: one item with twenty sizes "01".."20", k of size k, 1,00.
void CriaPedidosGrade()
{
    ExecutaVarios(
        u"INSERT INTO Grades (CdGrade, DsGrade) VALUES (7, 'Letras'), (8, 'Vinte');"
        "INSERT INTO ItensGrade (CdGrade, CdItemGrade, DsVariacao) VALUES (7, 1, 'P'), (7, 2, 'M'), (7, 3, 'G'),"
        " (7, 4, 'GG');"
        "INSERT INTO ItensGrade (CdGrade, CdItemGrade, DsVariacao)"
        " SELECT 8, k, lpad(k::text, 2, '0') FROM generate_series(1, 20) k;"
        "INSERT INTO Pedidos (CdPedido, InStatus, CdCliente, CdFornecedor, CdRepresentante, CdTransportadora,"
        " CdCondicao, DtProposta, DtFechamento, InFrete, NrOrdemCompra, DsObservacoes, DsTelefone, DsFax) VALUES"
        " (711, 1, 1, 2, 1, 1, 1, '2026-03-01', '2026-03-15', 0, 'OC-K', 'Kolbrant obs', '3333-1111', '3333-2222'),"
        " (712, 1, 1, 2, 1, NULL, 1, '2026-03-01', '2026-03-16', 0, NULL, NULL, NULL, NULL),"
        " (721, 1, 1, 3, 1, 1, 1, '2026-03-01', '2026-03-17', 1, 'OC-O', 'Ostravel obs', NULL, NULL),"
        " (722, 1, 1, 3, 1, NULL, 1, '2026-03-01', '2026-03-18', 0, NULL, NULL, NULL, NULL);"
        "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, PcDesconto2,"
        " PcDesconto3, PcIpi, InBonificacao, NrOrdemCompra) VALUES"
        " (711, 1, 1, 3, 50, 10, 0, 0, 0, 0, 'OC-A'), (711, 2, 2, 2, 20, 0, 0, 0, 0, 1, NULL),"
        " (721, 1, 1, 6, 10, 0, 0, 0, 0, 0, 'C1'), (721, 2, 1, 6, 10, 0, 0, 0, 0, 0, 'C2'),"
        " (721, 3, 2, 2, 25, 0, 0, 0, 0, 0, NULL),"
        " (722, 1, 1, 210, 1, 0, 0, 0, 0, 0, NULL);"
        "INSERT INTO GradePedido (CdPedido, CdItem, DsCor, CdGrade, CdItemGrade, QtProduto) VALUES"
        " (711, 1, 'Azul', 7, 1, 2), (711, 1, 'Verde', 7, 2, 1),"
        " (721, 1, 'Azul', 7, 1, 1), (721, 1, 'Azul', 7, 2, 2), (721, 1, 'Verde', 7, 3, 3),"
        " (721, 2, 'Azul', 7, 1, 5), (721, 2, 'Azul', 7, 4, 1);"
        "INSERT INTO GradePedido (CdPedido, CdItem, DsCor, CdGrade, CdItemGrade, QtProduto)"
        " SELECT 722, 1, 'Preto', 8, k, k FROM generate_series(1, 20) k;"_s);
}

QString Ref(int linha, int coluna) { return TLeitorXlsx::Referencia(linha, coluna); }
} // namespace

class TestPedidoExcel : public QObject {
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
    QString Pasta() { return m_amb->Pasta.filePath(u"planilhas"_s); }
    QString Arquivo(int pedido) { return QDir(Pasta()).filePath(u"Pedido%1.xlsx"_s.arg(pedido)); }

    // Exports `pedido` through the layout choice; the file read back.
    std::unique_ptr<TLeitorXlsx> Exporta(int pedido, const QString &via = u"F"_s)
    {
        QFile::remove(Arquivo(pedido));
        m_amb->Mensagens.clear();
        ExportarExcel(nullptr, pedido, via);
        if (!QFile::exists(Arquivo(pedido)))
            return nullptr;
        if (!qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
            QFile::copy(Arquivo(pedido), QDir(qEnvironmentVariable("KORVANE_CAPTURAS"))
                                             .filePath(u"Pedido%1-%2-%3.xlsx"_s.arg(pedido).arg(via, Dm().DsSigla)));
        return std::make_unique<TLeitorXlsx>(Arquivo(pedido));
    }
    static void Compara(const TLeitorXlsx &x, const QString &ref, const QString &texto)
    {
        QVERIFY2(x.Texto(ref) == texto, qPrintable(ref + u": \""_s + x.Texto(ref) + u"\" != \""_s + texto + u'"'));
    }
    static void ComparaNumero(const TLeitorXlsx &x, const QString &ref, double valor)
    {
        QVERIFY2(x.EhNumero(ref), qPrintable(ref + u" não é número: "_s + x.Texto(ref)));
        QVERIFY2(qAbs(x.Numero(ref) - valor) < 0.005,
                 qPrintable(ref + u": "_s + QString::number(x.Numero(ref), 'f', 4) + u" != "_s +
                            QString::number(valor, 'f', 4)));
    }

private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<TAmbienteEmail>(u"pedidoexcel"_s);
        CriaCadastros();
        CriaPedidosGrade();
        Login->InAdministrador = true;
        RegistraBrwPedidos();
        RegistraPedidoExcel();
        QDir().mkpath(Pasta());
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
        p.InImprimirTotalIPI = 0;
        p.InNumeracaoPropPed = 0;
        p.DsPastaPdf = Pasta();  // no final separator: joined as a path
        p.DsLogotipoRelatorio.clear();
        p.DsNome = u"Korvane Representações"_s;
        p.DsEndereco = u"Rua XV, 500"_s;
        p.DsComplemento = u"Centro"_s;
        p.DsCidade = u"Blumenau"_s;
        p.CdEstado = u"SC"_s;
        p.CdCep = u"89010100"_s;
        p.DsDDD = u"47"_s;
        p.DsTelefone = u"3035-1000"_s;
        p.DsFax = u"3035-1000 "_s;  // equal to the phone once trimmed
        p.DsCelular = u"99999-0000"_s;
        p.DsSite = u"www.korvane.com.br"_s;
        p.CdCnpj = u"11222333000181"_s;
        p.CdIe = u"254.000.111"_s;
        p.NrCore = u"1234"_s;
        p.DsEmail = u"contato@korvane.com.br"_s;
    }
    void cleanup() { m_dm.reset(); }

    // The model's own pieces: column letters past Z, formulas keep their
    // cached result, merges replace the merges they overlap, and a failed
    // write leaves the file that was there.
    void modeloPlanilha()
    {
        QCOMPARE(TPlanilha::LetraColuna(1), u"A"_s);
        QCOMPARE(TPlanilha::LetraColuna(26), u"Z"_s);
        QCOMPARE(TPlanilha::LetraColuna(27), u"AA"_s);
        QCOMPARE(TPlanilha::LetraColuna(703), u"AAA"_s);
        QCOMPARE(TPlanilha::LetraColuna(0), QString());
        TPlanilha p(u"Teste"_s);
        p.Texto(1, 1, u"x"_s);
        p.Mescla(TFaixa::De(1, 1, 1, 3));
        p.Mescla(TFaixa::De(1, 2, 2, 4));
        QCOMPARE(p.Mesclas().size(), 1);
        p.Formula(3, 28, u"=SUM(AB1:AB2)"_s, 7.5);
        p.Contorno(TFaixa::De(5, 2, 6, 3));
        const QString arq = m_amb->Pasta.filePath(u"modelo.xlsx"_s);
        p.Grava(arq);
        TLeitorXlsx x(arq);
        QCOMPARE(x.NomeFolha, u"Teste"_s);
        QCOMPARE(x.Formula(u"AB3"_s), u"SUM(AB1:AB2)"_s);
        ComparaNumero(x, u"AB3"_s, 7.5);
        QCOMPARE(x.Mesclas, QStringList{u"B1:D2"_s});
        QCOMPARE(x.Estilo(u"B5"_s).Bordas, u"LT"_s);
        QCOMPARE(x.Estilo(u"C6"_s).Bordas, u"BR"_s);
        // a sheet name the format refuses: the file stays as it was
        const QByteArray antes = TAmbienteEmail::LeArquivo(arq);
        TPlanilha ruim(u"a[b]"_s);
        ruim.Texto(1, 1, u"y"_s);
        QVERIFY_THROWS_EXCEPTION(EErro, ruim.Grava(arq));
        QCOMPARE(TAmbienteEmail::LeArquivo(arq), antes);
    }

    // The standard sheet, firm's copy: header, both boxes, three items,
    // totals by the IPI setting and the closing sections, where the layout
    // puts them. Items 855,00 + 100,00 = 955,00; IPI 10 % of 10 x 85,50 =
    // 85,50; discounts 95,50 + 42,98 = 138,48.
    void padraoFornecedor_data()
    {
        QTest::addColumn<int>("totalIpi");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<double>("total");
        QTest::newRow("com IPI") << 0 << u"TOTAL (c/ IPI):"_s << 902.02;  // 955 + 85,50 - 138,48
        QTest::newRow("sem IPI") << 1 << u"TOTAL (s/ IPI):"_s << 816.52;  // 955 - 138,48
        QTest::newRow("nenhum") << 2 << QString() << 0.0;
    }
    void padraoFornecedor()
    {
        QFETCH(int, totalIpi);
        QFETCH(QString, rotulo);
        QFETCH(double, total);
        Dm().InImprimirTotalIPI = totalIpi;
        const auto x = Exporta(701);
        QVERIFY2(x, qPrintable(Mensagens().join(u'|')));
        QCOMPARE(Mensagens(), QStringList{MensagemPlanilhaGerada(Arquivo(701))});
        QCOMPARE(x->NomeFolha, u"Pedido"_s);
        // header
        Compara(*x, u"E1"_s, u"Pedido - Nr. 701"_s);
        QVERIFY(x->Mesclada(u"E1:F1"_s) && x->Mesclada(u"A1:D1"_s) && x->Mesclada(u"G6:J6"_s));
        QCOMPARE(x->Estilo(u"E1"_s).Alinhamento, u"center"_s);
        QVERIFY(x->Estilo(u"E1"_s).Negrito);
        QCOMPARE(x->Estilo(u"E1"_s).Tamanho, 10.0);
        Compara(*x, u"E2"_s, u"Emissão: 10/03/2026"_s);
        Compara(*x, u"G1"_s, u"Korvane Representações"_s);
        Compara(*x, u"G2"_s, u"Rua XV, 500 - Centro"_s);
        Compara(*x, u"G3"_s, u"Blumenau/SC - CEP: 89010-100"_s);
        // the fax equal to the phone is left out, the mobile is not
        Compara(*x, u"G4"_s, u"Fone/Fax: (47) 3035-1000 / 99999-0000"_s);
        Compara(*x, u"G5"_s, u"e-mail: contato@korvane.com.br"_s);
        Compara(*x, u"G6"_s, u"CNPJ: 11.222.333/0001-81 - Insc.Est.: 254.000.111 - CORE: 1234"_s);
        // the boxes: the firm's delivery party
        Compara(*x, u"A8"_s, u"Cliente"_s);
        QCOMPARE(x->Estilo(u"A8"_s).Preenchimento, u"solid"_s);
        QCOMPARE(x->Estilo(u"A8"_s).Cor, u"FFC0C0C0"_s);
        QVERIFY(x->Mesclada(u"A8:E8"_s) && x->Mesclada(u"F8:J8"_s));
        Compara(*x, u"A9"_s, u"Centro de Distribuição Norte"_s);
        Compara(*x, u"F9"_s, u"Malhas Norte Ltda"_s);
        Compara(*x, u"A10"_s, u"Nosso Código:"_s);
        ComparaNumero(*x, u"B10"_s, 2);
        Compara(*x, u"B11"_s, u"Rua do Porto, 5"_s);
        Compara(*x, u"B12"_s, u"Galpão 2"_s);
        Compara(*x, u"B13"_s, u"89030-000 - Blumenau - SC"_s);
        Compara(*x, u"B14"_s, u"98.765.432/0001-10 - Insc.Est.: 250.999.888"_s);
        Compara(*x, u"B15"_s, u"(47) 3333-2222"_s);
        Compara(*x, u"B16"_s, u"recebe@norte.com.br"_s);
        Compara(*x, u"B17"_s, u"Ana"_s);
        Compara(*x, u"F10"_s, u"Código Cliente:"_s);
        Compara(*x, u"G11"_s, u"V-77"_s);
        Compara(*x, u"G12"_s, u"Vendedor Um (1)"_s);
        Compara(*x, u"G13"_s, u"F-1"_s);
        Compara(*x, u"G14"_s, u"OC-9"_s);
        // outlines of the boxes
        QCOMPARE(x->Estilo(u"A9"_s).Bordas, u"LT"_s);
        QCOMPARE(x->Estilo(u"E17"_s).Bordas, u"BR"_s);
        QCOMPARE(x->Estilo(u"F13"_s).Bordas, u"L"_s);
        QCOMPARE(x->Estilo(u"C17"_s).Bordas, u"B"_s);
        // item table
        Compara(*x, u"A19"_s, u"Itens do Pedido"_s);
        QVERIFY(x->Mesclada(u"A19:J19"_s));
        Compara(*x, u"E20"_s, u"Descrição do Produto"_s);
        QCOMPARE(x->Estilo(u"J20"_s).Bordas, u"B"_s);
        Compara(*x, u"A21"_s, u"1"_s);
        ComparaNumero(*x, u"B21"_s, 10);
        QCOMPARE(x->Estilo(u"B21"_s).Formato, u"#,##0.00"_s);
        Compara(*x, u"C21"_s, u"PC"_s);
        Compara(*x, u"D21"_s, u"CM-100"_s);
        QCOMPARE(x->Estilo(u"D21"_s).Formato, u"@"_s);
        QVERIFY(x->Estilo(u"D21"_s).Negrito);
        QCOMPARE(x->Estilo(u"D21"_s).Tamanho, 8.0);
        Compara(*x, u"E21"_s, u"Camiseta Básica"_s);
        ComparaNumero(*x, u"F21"_s, 100);
        Compara(*x, u"G21"_s, u"10,00+5,00"_s);
        ComparaNumero(*x, u"H21"_s, 10);
        ComparaNumero(*x, u"I21"_s, 85.50);
        ComparaNumero(*x, u"J21"_s, 855.00);
        // no IPI rate: the product's IPI text, without number format
        Compara(*x, u"H22"_s, u"Isento"_s);
        QCOMPARE(x->Estilo(u"H22"_s).Formato, u"General"_s);
        QVERIFY(!x->Existe(u"G22"_s) || x->Texto(u"G22"_s).isEmpty());
        // the bonus item
        Compara(*x, u"F23"_s, u"***Bonif."_s);
        Compara(*x, u"I23"_s, u"***Bonif."_s);
        Compara(*x, u"J23"_s, u"***Bonif."_s);
        QCOMPARE(x->Estilo(u"A23"_s).Bordas, u"B"_s);
        // totals at T = 24
        Compara(*x, u"A24"_s, u"Total:"_s);
        QCOMPARE(x->Formula(u"B24"_s), u"SUM(B21:B23)"_s);
        ComparaNumero(*x, u"B24"_s, 12);
        Compara(*x, u"I24"_s, u"Sub-Total (s/ IPI):"_s);
        ComparaNumero(*x, u"J24"_s, 955.00);
        Compara(*x, u"I25"_s, u"Desconto de 10,00%+5,00%"_s);
        ComparaNumero(*x, u"J25"_s, 138.48);
        if (rotulo.isEmpty()) {
            QVERIFY(x->Texto(u"I26"_s).isEmpty());
        } else {
            Compara(*x, u"I26"_s, rotulo);
            ComparaNumero(*x, u"J26"_s, total);
            QVERIFY(x->Estilo(u"J26"_s).Negrito);
        }
        // closing sections
        Compara(*x, u"A28"_s, u"Condições do Pedido"_s);
        Compara(*x, u"F28"_s, u"Transporte"_s);
        Compara(*x, u"B29"_s, u"ICMS-Alíquota vigente inclusa no preço  /  IPI-Não incluso no preço"_s);
        Compara(*x, u"G29"_s, u"1 - Rodo Sul - (47) 3322-0000"_s);
        Compara(*x, u"B30"_s, u"30/60"_s);
        Compara(*x, u"G30"_s, u"CIF (pago)"_s);
        Compara(*x, u"B31"_s, u"Boleto"_s);
        Compara(*x, u"A33"_s, u"Endereço de Entrega"_s);
        Compara(*x, u"B34"_s, u"Av. Entrega, 1"_s);
        Compara(*x, u"G35"_s, u"Sala 3"_s);
        // an empty postal code leaves out its mask and dash
        Compara(*x, u"B36"_s, u"Blumenau - SC"_s);
        Compara(*x, u"G36"_s, u"89010-000 - Blumenau - SC"_s);
        Compara(*x, u"A38"_s, u"Observações"_s);
        QVERIFY(x->Mesclada(u"A38:J38"_s) && x->Mesclada(u"A39:J39"_s));
        Compara(*x, u"A39"_s, u"Entregar pela manhã"_s);
        QCOMPARE(x->Alturas.value(39), 50.0);
        QVERIFY(x->Estilo(u"A39"_s).Negrito);
        // page: breaks above row 40 and before K, one page, widths by content
        QCOMPARE(x->QuebrasLinha, QList<int>{40});
        QCOMPARE(x->QuebrasColuna, QList<int>{11});
        QVERIFY(x->UmaPagina);
        QVERIFY2(x->Larguras.value(1) >= u"Pessoa Contato:"_s.size() * 8 / 11.0,
                 qPrintable(QString::number(x->Larguras.value(1))));
    }

    // The client's copy and the price reducer of ombriz: the firm's copy
    // divides prices, net, totals and the discount by 1,25 (855,00 / 1,25 =
    // 684,00; 100,00 / 1,25 = 80,00; items 764,00; IPI 10 % of 10 x 68,40 =
    // 68,40; discount 138,48 / 1,25 = 110,78; total 721,62); the client's
    // copy shows the order's client, the fantasy name of the firm's delivery
    // party, full prices, no discount row (total 955 + 85,50 = 1.040,50),
    // the client's usual carrier and FOB.
    // A first day's data: the own firm with a DDD but no phone, no
    // complement, no CEP, no state registration and no CORE; a client with
    // neither city, CEP nor CNPJ; an order without carrier or delivery
    // address. Blank values leave their cells without a lone "(47)", "-",
    // "CEP:", "0 -  - () " or a bare "Insc.Est.:" / "CORE:".
    void padraoCamposVazios()
    {
        ExecutaVarios(u"INSERT INTO Clientes (CdCliente, DsCliente, InStatus, InTipoPessoa) VALUES"
                      " (790, 'Cliente Sem Endereço', 1, 1);"
                      "INSERT INTO Pedidos (CdPedido, InStatus, CdCliente, CdFornecedor, CdRepresentante,"
                      " DtProposta, DtFechamento, InFrete, InIpiIncluso) VALUES"
                      " (790, 1, 790, 5, 1, '2026-03-01', '2026-03-15', 0, 0);"
                      "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto,"
                      " PcDesconto2, PcDesconto3, PcIpi, InBonificacao) VALUES (790, 1, 1, 2, 40, 0, 0, 0, 0, 0)"_s);
        TDMParametros &p = Dm();
        p.DsTelefone.clear();
        p.DsFax.clear();
        p.DsCelular.clear();
        p.DsComplemento.clear();
        p.CdCep.clear();
        p.CdIe.clear();
        p.NrCore.clear();
        QVERIFY(!p.CdCnpj.trimmed().isEmpty());
        const auto x = Exporta(790);
        QVERIFY2(x, qPrintable(Mensagens().join(u'|')));
        Compara(*x, u"G2"_s, p.DsEndereco);
        Compara(*x, u"G3"_s, p.DsCidade + u'/' + p.CdEstado);
        Compara(*x, u"G4"_s, QString());
        Compara(*x, u"G6"_s, u"CNPJ: "_s + FormataMascara(u"##.###.###/####-##"_s, p.CdCnpj));
        Compara(*x, u"B14"_s, QString());  // a company without CNPJ or state registration
        // The value beside each label of the lower boxes.
        QHash<QString, QStringList> valores;
        for (int linha = 1; linha <= 60; ++linha)
            for (const auto &[rotulo, valor] : {std::pair{u"A"_s, u"B"_s}, std::pair{u"F"_s, u"G"_s}})
                valores[x->Texto(rotulo + QString::number(linha)).trimmed()] << x->Texto(valor + QString::number(linha)).trimmed();
        QCOMPARE(valores.value(u"Transportadora:"_s), QStringList{QString()});
        // the client's, the delivery and the billing lines: none has a value
        QCOMPARE(valores.value(u"Cep/Cidade/UF:"_s), (QStringList{QString(), QString(), QString()}));
        for (int linha = 1; linha <= 60; ++linha)
            for (const QString &coluna : {u"B"_s, u"C"_s, u"G"_s, u"H"_s}) {
                const QString t = x->Texto(coluna + QString::number(linha)).trimmed();
                QVERIFY2(t != u"-"_s && !t.endsWith(u" -"_s) && !t.startsWith(u"- "_s) && !t.contains(u"()"_s) &&
                             !t.contains(u" -  - "_s) && !t.endsWith(u':') && !t.contains(u": -"_s),
                         qPrintable(coluna + QString::number(linha) + u": "_s + t));
            }
    }

    void padraoOmbriz()
    {
        Dm().DsSigla = u"ombriz"_s;
        {
            const auto x = Exporta(701, u"F"_s);
            QVERIFY(x);
            QVERIFY(x->Texto(u"G1"_s).isEmpty() && x->Texto(u"G4"_s).isEmpty());
            ComparaNumero(*x, u"F21"_s, 80);
            ComparaNumero(*x, u"I21"_s, 68.40);
            ComparaNumero(*x, u"J21"_s, 684.00);
            ComparaNumero(*x, u"J22"_s, 80.00);
            ComparaNumero(*x, u"J24"_s, 764.00);
            ComparaNumero(*x, u"J25"_s, 110.78);
            ComparaNumero(*x, u"J26"_s, 721.62);
            QVERIFY(x->Texto(u"F10"_s).isEmpty() && x->Texto(u"F11"_s).isEmpty() && x->Texto(u"G13"_s).isEmpty());
            Compara(*x, u"F12"_s, u"Vendedor:"_s);
            QCOMPARE(x->Estilo(u"A9"_s).Tamanho, 10.0);
        }
        {
            const auto x = Exporta(701, u"C"_s);
            QVERIFY(x);
            Compara(*x, u"A9"_s, u"Loja Azul Comércio Ltda"_s);
            QCOMPARE(x->Estilo(u"A9"_s).Tamanho, 12.0);
            QCOMPARE(x->Estilo(u"B11"_s).Tamanho, 11.0);
            Compara(*x, u"F9"_s, u"CD Norte"_s);
            Compara(*x, u"A10"_s, u"Código Cliente:"_s);
            ComparaNumero(*x, u"B10"_s, 1);
            Compara(*x, u"B13"_s, u"89010-000 - Blumenau - SC"_s);
            Compara(*x, u"B14"_s, u"12.345.678/0001-95 - Insc.Est.: 250.111.222"_s);
            ComparaNumero(*x, u"J21"_s, 855.00);
            QVERIFY(x->Texto(u"I25"_s).isEmpty());
            Compara(*x, u"I26"_s, u"TOTAL (c/ IPI):"_s);
            ComparaNumero(*x, u"J26"_s, 1040.50);
            Compara(*x, u"G29"_s, u"2 - Expresso Oeste - (47) 3344-5555"_s);
            Compara(*x, u"G30"_s, u"FOB (a pagar)"_s);
        }
    }

    // An order without items: heads in row 20, totals in 21 written as 0
    // (a sum over rows 21 to 20 would take in its own cell); a firm
    // without delivery party gets the order's client in the client box; an
    // order with only its second discount still shows and
    // deducts it (200,00 - 10,00 = 190,00).
    void padraoSemItensEDescontos()
    {
        {
            const auto x = Exporta(703);
            QVERIFY(x);
            Compara(*x, u"A20"_s, u"Item"_s);
            QCOMPARE(x->Estilo(u"A20"_s).Bordas, u"B"_s);
            Compara(*x, u"A21"_s, u"Total:"_s);
            QVERIFY(x->Formula(u"B21"_s).isEmpty());
            ComparaNumero(*x, u"B21"_s, 0);
            Compara(*x, u"I21"_s, u"Sub-Total:"_s);
            ComparaNumero(*x, u"J21"_s, 0);
            ComparaNumero(*x, u"J23"_s, 0);
            // The firm keeps no delivery party: the box carries the order's client.
            const QList<std::pair<QString, QString>> cliente{
                {u"A9"_s, u"Loja Azul Comércio Ltda"_s},
                {u"A10"_s, u"Código Cliente:"_s},
                {u"B11"_s, u"Rua das Flores, 10"_s},
                {u"B12"_s, u"Centro"_s},
                {u"B13"_s, u"89010-000 - Blumenau - SC"_s},
                {u"B14"_s, u"12.345.678/0001-95 - Insc.Est.: 250.111.222"_s},
                {u"B16"_s, u"compras@lojaazul.com.br"_s},
            };
            for (const auto &[ref, texto] : cliente)
                Compara(*x, ref, texto);
            ComparaNumero(*x, u"B10"_s, 1);
            QVERIFY(x->Texto(u"B15"_s).isEmpty() && x->Texto(u"B17"_s).isEmpty());
            QVERIFY(x->Texto(u"G27"_s).isEmpty());  // freight 2: nothing
            Compara(*x, u"A35"_s, u"Observações"_s);
            QCOMPARE(x->QuebrasLinha, QList<int>{37});
        }
        {
            const auto x = Exporta(704);
            QVERIFY(x);
            Compara(*x, u"I23"_s, u"Desconto de 5,00%"_s);
            ComparaNumero(*x, u"J23"_s, 10.00);
            ComparaNumero(*x, u"J24"_s, 190.00);
            Compara(*x, u"G28"_s, u"FOB (a pagar)"_s);
        }
    }

    // Kolbrant: the flat list with its colours and the two sums; totals
    // 3 + 2 = 5 pieces and 135,00 + 40,00 = 175,00 (the bonus counts).
    void kolbrant()
    {
        Dm().InNumeracaoPropPed = 1;  // on, but the order has no number: its key
        const auto x = Exporta(711);
        QVERIFY2(x, qPrintable(Mensagens().join(u'|')));
        QCOMPARE(Mensagens(), QStringList{MensagemPlanilhaGerada(Arquivo(711))});
        QVERIFY(x->Mesclada(u"E1:F1"_s) && x->Mesclada(u"G1:J1"_s) && x->Mesclada(u"A2:D2"_s));
        QVERIFY(!x->EmMescla(u"A1"_s));
        Compara(*x, u"G1"_s, u"Korvane Representações"_s);
        Compara(*x, u"G2"_s, u"Fone/Fax: (47) 3035-1000 / 99999-0000"_s);
        Compara(*x, u"G3"_s, u"www.korvane.com.br"_s);
        QVERIFY(!x->Existe(u"A4"_s) && !x->Existe(u"G5"_s));
        Compara(*x, u"B7"_s, u"711"_s);
        QVERIFY(x->Estilo(u"B7"_s).Negrito);
        // the date as a date value
        ComparaNumero(*x, u"G7"_s, QDate(1899, 12, 30).daysTo(QDate(2026, 3, 15)));
        QCOMPARE(x->Estilo(u"G7"_s).Formato, u"dd/mm/yyyy"_s);
        Compara(*x, u"B8"_s, u"Loja Azul Comércio Ltda"_s);
        QVERIFY(x->Mesclada(u"B8:J8"_s));
        Compara(*x, u"B10"_s, u"Blumenau/SC"_s);
        Compara(*x, u"G10"_s, u"89010-000"_s);
        Compara(*x, u"B11"_s, u"12.345.678/0001-95"_s);
        Compara(*x, u"G11"_s, u"250.111.222"_s);
        Compara(*x, u"B12"_s, u"3333-1111 / 3333-2222"_s);
        Compara(*x, u"G13"_s, u"Rodo Sul - (47) 3322-0000"_s);
        Compara(*x, u"B14"_s, u"OC-K"_s);
        Compara(*x, u"G14"_s, u"Vendedor Um"_s);
        // heads
        Compara(*x, u"A16"_s, u"Qtde."_s);
        Compara(*x, u"D16"_s, u"Cor"_s);
        QVERIFY(x->Mesclada(u"D16:F16"_s));
        QCOMPARE(x->Estilo(u"J16"_s).Preenchimento, u"solid"_s);
        QVERIFY(!x->EmMescla(u"A16"_s));
        // rows 17 and 18
        ComparaNumero(*x, u"A17"_s, 3);
        Compara(*x, u"B17"_s, u"PC"_s);
        Compara(*x, u"C17"_s, u"CM-100"_s);
        QCOMPARE(x->Estilo(u"C17"_s).Formato, u"@"_s);
        Compara(*x, u"D17"_s, u"Azul, Verde"_s);
        QCOMPARE(x->Estilo(u"D17"_s).Formato, u"@"_s);
        ComparaNumero(*x, u"G17"_s, 50);
        ComparaNumero(*x, u"H17"_s, 135);
        Compara(*x, u"I17"_s, u"OC-A"_s);
        Compara(*x, u"D18"_s, u"Bermuda Sarja"_s);
        ComparaNumero(*x, u"H18"_s, 40);
        QCOMPARE(x->Estilo(u"J18"_s).Bordas, u"BR"_s);
        // totals in row 19
        QCOMPARE(x->Formula(u"A19"_s), u"SUM(A17:A18)"_s);
        ComparaNumero(*x, u"A19"_s, 5);
        Compara(*x, u"G19"_s, u"TOTAL"_s);
        QCOMPARE(x->Formula(u"H19"_s), u"SUM(H17:H18)"_s);
        ComparaNumero(*x, u"H19"_s, 175);
        Compara(*x, u"A21"_s, u"Observações"_s);
        Compara(*x, u"A22"_s, u"Kolbrant obs"_s);
        // outline A7:J22
        QCOMPARE(x->Estilo(u"A7"_s).Bordas, u"LT"_s);
        QCOMPARE(x->Estilo(u"J22"_s).Bordas, u"BR"_s);
        QCOMPARE(x->Estilo(u"E22"_s).Bordas, u"B"_s);
        QCOMPARE(x->QuebrasLinha, QList<int>{23});
        QCOMPARE(x->QuebrasColuna, QList<int>{11});
        QCOMPARE(x->ImagemColuna, -1);

        const auto v = Exporta(712);
        QVERIFY(v);
        QVERIFY(v->Formula(u"A17"_s).isEmpty() && v->Formula(u"H17"_s).isEmpty());
        ComparaNumero(*v, u"A17"_s, 0);
        ComparaNumero(*v, u"H17"_s, 0);
        QVERIFY(v->Texto(u"G13"_s).isEmpty());
        Compara(*v, u"A19"_s, u"Observações"_s);
        QCOMPARE(v->Estilo(u"J20"_s).Bordas, u"BR"_s);
    }

    // Ostravel: heads G, GG, M, P (text order) in G17:J17, "Qt. Total" in K,
    // price in L, "Sub-Total" in M; quantities under their sizes per item
    // and colour (item 2's Azul keeps its own 5 and 1); the item without
    // sizes has price and total only. Sums: 3 + 3 + 6 = 12 pieces, 30 + 30 +
    // 60 + 50 = 170,00.
    void ostravel()
    {
        const auto x = Exporta(721);
        QVERIFY2(x, qPrintable(Mensagens().join(u'|')));
        QCOMPARE(Mensagens(), QStringList{MensagemPlanilhaGerada(Arquivo(721))});
        QVERIFY(x->Mesclada(u"G1:M1"_s) && x->Mesclada(u"B8:M8"_s) && x->Mesclada(u"G15:M15"_s));
        Compara(*x, u"G2"_s, u"Fone/Fax: (47)3035-1000/99999-0000"_s);
        Compara(*x, u"G14"_s, u"FOB (a pagar)"_s);
        Compara(*x, u"B14"_s, u"Rodo Sul (47) 3322-0000"_s);
        Compara(*x, u"B15"_s, u"OC-O"_s);
        const QStringList heads{u"O.C."_s, u"Produto"_s, u"Cor"_s, {}, {}, {}, u"G"_s, u"GG"_s, u"M"_s, u"P"_s,
                                u"Qt. Total"_s, u"Preço Unit."_s, u"Sub-Total"_s};
        for (int c = 1; c <= heads.size(); ++c)
            if (!heads[c - 1].isEmpty())
                Compara(*x, Ref(17, c), heads[c - 1]);
        QCOMPARE(x->Estilo(u"M17"_s).Preenchimento, u"solid"_s);
        QVERIFY(!x->Existe(u"N17"_s));
        // item 1, Azul: P 1, M 2
        Compara(*x, u"A18"_s, u"C1"_s);
        Compara(*x, u"B18"_s, u"CM-100"_s);
        Compara(*x, u"C18"_s, u"Azul"_s);
        QVERIFY(x->Mesclada(u"C18:F18"_s));
        ComparaNumero(*x, u"J18"_s, 1);
        ComparaNumero(*x, u"I18"_s, 2);
        QVERIFY(x->Texto(u"G18"_s).isEmpty() && x->Texto(u"H18"_s).isEmpty());
        QCOMPARE(x->Estilo(u"G18"_s).Formato, u"#,##0.00"_s);
        ComparaNumero(*x, u"K18"_s, 3);
        ComparaNumero(*x, u"L18"_s, 10);
        ComparaNumero(*x, u"M18"_s, 30);
        // item 1, Verde: G 3
        Compara(*x, u"C19"_s, u"Verde"_s);
        ComparaNumero(*x, u"G19"_s, 3);
        ComparaNumero(*x, u"K19"_s, 3);
        // item 2, Azul again: its own P 5 and GG 1
        Compara(*x, u"A20"_s, u"C2"_s);
        ComparaNumero(*x, u"J20"_s, 5);
        ComparaNumero(*x, u"H20"_s, 1);
        ComparaNumero(*x, u"K20"_s, 6);
        ComparaNumero(*x, u"M20"_s, 60);
        // item 3 without sizes
        Compara(*x, u"C21"_s, u"Bermuda Sarja"_s);
        QVERIFY(x->Texto(u"K21"_s).isEmpty());
        ComparaNumero(*x, u"L21"_s, 25);
        ComparaNumero(*x, u"M21"_s, 50);
        QCOMPARE(x->Estilo(u"M21"_s).Bordas, u"BR"_s);
        // totals in row 22
        Compara(*x, u"A22"_s, u"TOTAL:"_s);
        QVERIFY(x->Mesclada(u"A22:J22"_s));
        QCOMPARE(x->Estilo(u"A22"_s).Alinhamento, u"right"_s);
        QCOMPARE(x->Formula(u"K22"_s), u"SUM(K18:K21)"_s);
        ComparaNumero(*x, u"K22"_s, 12);
        QVERIFY(!x->Existe(u"L22"_s) || x->Texto(u"L22"_s).isEmpty());
        QCOMPARE(x->Formula(u"M22"_s), u"SUM(M18:M21)"_s);
        ComparaNumero(*x, u"M22"_s, 170);
        Compara(*x, u"A24"_s, u"Observações"_s);
        QVERIFY(x->Mesclada(u"A25:M25"_s));
        QCOMPARE(x->Estilo(u"M25"_s).Bordas, u"BR"_s);
        QCOMPARE(x->QuebrasLinha, QList<int>{26});
        QCOMPARE(x->QuebrasColuna, QList<int>{14});
    }

    // Twenty sizes: columns past Z, no limit. Sizes "01".."20" in G..Z,
    // "Qt. Total" in AA, price in AB, "Sub-Total" in AC; size k holds k; the
    // row's quantity 210 = 1 + ... + 20 and its total 210,00.
    void ostravelVinteTamanhos()
    {
        const auto x = Exporta(722);
        QVERIFY2(x, qPrintable(Mensagens().join(u'|')));
        for (int k = 1; k <= 20; ++k) {
            Compara(*x, Ref(17, 6 + k), u"%1"_s.arg(k, 2, 10, QLatin1Char('0')));
            ComparaNumero(*x, Ref(18, 6 + k), k);
        }
        Compara(*x, u"AA17"_s, u"Qt. Total"_s);
        Compara(*x, u"AC17"_s, u"Sub-Total"_s);
        ComparaNumero(*x, u"AA18"_s, 210);
        ComparaNumero(*x, u"AC18"_s, 210);
        QCOMPARE(x->Formula(u"AA19"_s), u"SUM(AA18:AA18)"_s);
        QCOMPARE(x->Formula(u"AC19"_s), u"SUM(AC18:AC18)"_s);
        QVERIFY(x->Mesclada(u"A19:Z19"_s) && x->Mesclada(u"G1:AC1"_s));
        QCOMPARE(x->QuebrasColuna, QList<int>{30});
    }

    // The logo: the firm's picture, else the installation's, at A1 (the
    // standard sheet 1 point right and down); a missing file gives none and
    // no message.
    void logotipo()
    {
        const QString png = m_amb->Pasta.filePath(u"logo.png"_s);
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(png));
        Dm().DsLogotipoRelatorio = png;
        auto x = Exporta(701);
        QVERIFY(x);
        QCOMPARE(x->ImagemColuna, 0);
        QCOMPARE(x->ImagemLinha, 0);
        QVERIFY(x->ImagemDeslocX > 0 && x->ImagemDeslocY > 0);
        x = Exporta(711);
        QCOMPARE(x->ImagemColuna, 0);
        QCOMPARE(x->ImagemDeslocX, 0);
        Dm().DsLogotipoRelatorio = m_amb->Pasta.filePath(u"nao-existe.png"_s);
        x = Exporta(701);
        QCOMPARE(x->ImagemColuna, -1);
        QCOMPARE(Mensagens(), QStringList{MensagemPlanilhaGerada(Arquivo(701))});
    }

    // A firm whose format has no sheet: the user is told and no file is
    // written. A file of the same name is replaced whole.
    void formatoSemLayoutEArquivoExistente()
    {
        ExecutaVarios(u"INSERT INTO Pedidos (CdPedido, InStatus, CdCliente, CdFornecedor, CdRepresentante,"
                      " DtProposta, DtFechamento) VALUES (731, 1, 1, 4, 1, '2026-03-01', '2026-03-19')"_s);
        QVERIFY(!Exporta(731));
        QCOMPARE(Mensagens(), QStringList{MsgFormatoPlanilhaSemLayout(3)});
        QVERIFY(Mensagens().first().contains(u"Solvarda"_s));

        // a PDF folder that does not exist: the failure reaches the caller,
        // nothing is announced and the window's variable is cleared
        Dm().DsPastaPdf = m_amb->Pasta.filePath(u"nao/existe"_s);
        m_amb->Mensagens.clear();
        QVERIFY_THROWS_EXCEPTION(EErro, ExportarExcel(nullptr, 701, u"F"_s));
        QVERIFY(Mensagens().isEmpty());
        QVERIFY(!RelPedidoExcel);
        QVERIFY(!m_dm->TabPedidos->Active());

        // no PDF folder set: "Korvane" in the user's documents, and the
        // message names the file
        Dm().DsPastaPdf.clear();
        m_amb->Mensagens.clear();
        const QString documentos =
            QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(u"Korvane/Pedido701.xlsx"_s);
        QFile::remove(documentos);
        ExportarExcel(nullptr, 701, u"F"_s);
        QVERIFY(QFileInfo(documentos).size() > 0);
        QCOMPARE(Mensagens(), QStringList{u"Planilha gerada no seu computador !\nArquivo: "_s + documentos});
        QFile::remove(documentos);
        Dm().DsPastaPdf = Pasta();

        TAmbienteEmail::Grava(Arquivo(701), "not a workbook");
        m_amb->Mensagens.clear();
        ExportarExcel(nullptr, 701, u"F"_s);
        TLeitorXlsx x(Arquivo(701));
        Compara(x, u"E1"_s, u"Pedido - Nr. 701"_s);
    }

    // The order browse's "Excel" button, driven by keyboard: for every
    // installation the firm's copy; for ombriz a pop-up asks which copy.
    void navegadorPorTeclado()
    {
        Dm().DsSigla = u"ombriz"_s;
        bool visivel = false, ligado = false;
        // While the export runs: its window with its caption and progress
        // bar, held by the instance variable, and the button off.
        QString legenda, rotulo;
        bool ligadoDurante = true;
        QTimer durante;
        TBrwPedidos *navegador = nullptr;
        QObject::connect(&durante, &QTimer::timeout, &durante, [&] {
            if (!RelPedidoExcel || !RelPedidoExcel->isVisible() || !legenda.isEmpty())
                return;
            legenda = RelPedidoExcel->windowTitle();
            rotulo = RelPedidoExcel->Label1->text();
            ligadoDurante = navegador && navegador->btnExcel->isEnabled();
            if (!qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
                RelPedidoExcel->grab().save(
                    QDir(qEnvironmentVariable("KORVANE_CAPTURAS")).filePath(u"exportando.png"_s));
        });
        durante.start(0);
        TRoteiroPorClasse r;
        r.Roteiros.insert(u"TBrwPedidos"_s, [&](QDialog &d) {
            auto &b = static_cast<TBrwPedidos &>(d);
            navegador = &b;
            b.dtInicial->SetDate(QDate(2026, 3, 1));
            b.dtFinal->SetDate(QDate(2026, 3, 31));
            b.Atualiza();
            b.vwPedidos->ContaAgora();
            b.DBGrid1->VaiParaLinha(b.vwPedidos->LocalizaChave({701}));
            visivel = b.btnExcel->isVisible();
            ligado = b.btnExcel->isEnabled();
            if (!qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
                b.grab().save(QDir(qEnvironmentVariable("KORVANE_CAPTURAS")).filePath(u"navegador-excel.png"_s));
            // the pop-up: "Fornecedor", "Cliente"; the client's copy
            auto *menu = new QTimer(&b);
            QObject::connect(menu, &QTimer::timeout, menu, [menu] {
                auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!m)
                    return;
                menu->stop();
                QTest::keyClick(m, Qt::Key_Down);
                QTest::keyClick(m, Qt::Key_Down);
                QTest::keyClick(m, Qt::Key_Return);
            });
            menu->start(20);
            b.btnExcel->setFocus();
            QTest::keyClick(b.btnExcel, Qt::Key_Space);
            b.done(0);
        });
        QFile::remove(Arquivo(701));
        TBrwPedidos b(nullptr, *m_dm);
        r.Roda([&] { return b.Executa(1, true); });
        durante.stop();
        QVERIFY(visivel);
        QVERIFY(ligado);
        QCOMPARE(legenda, u"Pedido Excel"_s);
        QCOMPARE(rotulo, u"Aguarde... exportando dados para Excel"_s);
        QVERIFY(!ligadoDurante);
        QVERIFY(!RelPedidoExcel);
        QCOMPARE(Mensagens(), QStringList{MensagemPlanilhaGerada(Arquivo(701))});
        TLeitorXlsx x(Arquivo(701));
        Compara(x, u"A10"_s, u"Código Cliente:"_s);  // the client's copy
        QVERIFY(b.btnExcel->isEnabled());

        // the quotes' browse has no "Excel"
        TRoteiroPorClasse q;
        bool visivelPropostas = true;
        q.Roteiros.insert(u"TBrwPedidos"_s, [&](QDialog &d) {
            visivelPropostas = static_cast<TBrwPedidos &>(d).btnExcel->isVisible();
            d.done(0);
        });
        TBrwPedidos p(nullptr, *m_dm);
        q.Roda([&] { return p.Executa(0, true); });
        QVERIFY(!visivelPropostas);
    }

    // The workbook opens in a spreadsheet program: LibreOffice, when
    // installed, converts it headless and reads the figures back.
    void abreEmPlanilha()
    {
        const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
        if (soffice.isEmpty())
            QSKIP("LibreOffice não instalado");
        QVERIFY(Exporta(721));
        QTemporaryDir saida;
        QProcess p;
        p.setProcessEnvironment([&] {
            auto e = QProcessEnvironment::systemEnvironment();
            e.insert(u"HOME"_s, saida.path());
            return e;
        }());
        p.start(soffice, {u"--headless"_s, u"--convert-to"_s, u"csv"_s, u"--outdir"_s, saida.path(), Arquivo(721)});
        QVERIFY(p.waitForFinished(120000));
        const QString csv = QString::fromUtf8(TAmbienteEmail::LeArquivo(QDir(saida.path()).filePath(u"Pedido721.csv"_s)));
        QVERIFY2(csv.contains(u"Sub-Total"_s), qPrintable(csv));
        QVERIFY2(csv.contains(u"170"_s), qPrintable(csv));
    }
};

QTEST_MAIN(TestPedidoExcel)
#include "tst_PedidoExcel.moc"
