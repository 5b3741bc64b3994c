// Client and product imports: the sheet reader on .xlsx (shared and inline
// texts, numbers, dates) and on .xls, the column conversions, and the
// imports driven through their windows: matching, creations, contacts, log,
// counts, refused rows, re-imports, cancelling and saving the log.

#include "admin/LeitorPlanilha.h"
#include "admin/UImportaClientes.h"
#include "admin/UImportaProdutos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "dialogs/UCaixaTexto.h"
#include "params/UDamParametros.h"
#include "URotinasBanco.h"
#include "data/Transacao.h"
#include "session/ULoginSQL.h"
#include "support/BancoTeste.h"
#include "shell/UJanelasMenu.h"
#include "support/CasaTemporaria.h"
#include "support/MemoriaProcesso.h"
#include "support/SessaoTeste.h"
#include "PlanilhasTeste.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLabel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <QThread>
#include <QtEndian>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {
// Makes a text cell. Numbers and dates go into a row as they are, so T("10") and 10 are written as
// different kinds of cell.
QVariant T(const char *s)
{
    return QString::fromUtf8(s);
}
// An invalid QVariant. It holds the place of an empty cell so that the cells after it stay in
// their own columns.
const QVariant V;  // empty cell

// The values of one row of a query, joined by "|" (NULL as "~").
QString Linha(const QString &sql, const TParametros &p = {})
{
    // Reads the first row and ignores others. "<nenhuma>" keeps a query without rows apart from a
    // row of NULLs: a client without a city reads "502|~". Numbers come as the server's scale
    // gives them, such as "12.5000", and booleans as "true".
    QSqlQuery q = Executa(sql, p);
    if (!q.next())
        return QStringLiteral("<nenhuma>");
    QStringList r;
    for (int i = 0; i < q.record().count(); ++i)
        r << (q.value(i).isNull() ? QStringLiteral("~") : q.value(i).toString());
    return r.join(u'|');
}
int Conta(const QString &sql)
{
    return ValorUnico(sql).toInt();
}

// Another workstation (argv: database, table): once an import has written a
// thousand "Lote" rows of the table and goes on, saves a new client and a new
// product through the key routine and prints the milliseconds each took and
// the import's rows committed by then.
int Trabalhador(int argc, char **argv)
{
    // Runs as a process of its own, started by OutraEstacaoDuranteImportacao. It exits with 3 when
    // the import's rows do not show up in time, with 1 and the message on stderr when the database
    // refuses something, and with 0 after printing its one line of three numbers.
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    TLogin login;
    const TParametrosConexao p = TBancoTeste::ParametrosDe(a.value(1));
    // The hook holds its own copy of the parameters, so it does not depend on this local variable
    // when the connection asks for them.
    login.ADOConexao.DefineGancho([p] { return p; });
    // The table name is put into the SQL text with arg(), where it cannot be bound. An argument
    // other than "Produtos" therefore becomes "Clientes" instead of reaching the statement.
    const QString tabela = a.value(2) == QLatin1String("Produtos") ? QStringLiteral("Produtos") : QStringLiteral("Clientes");
    const QString coluna = tabela == QLatin1String("Produtos") ? QStringLiteral("DsProduto") : QStringLiteral("DsCliente");
    const QString contagem = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 LIKE 'Lote %'").arg(tabela, coluna);
    try {
        QElapsedTimer espera;
        espera.start();
        // This connection sees the import's rows once they are committed, so getting to 1000 shows
        // that the import commits as it goes. It looks again every 20 ms and gives up after two
        // minutes.
        while (ValorUnico(contagem).toInt() < 1000) {
            if (espera.elapsed() > 120000)
                return 3;
            QThread::msleep(20);
        }
        QElapsedTimer t;
        t.start();
        {
            // Key and insert share one transaction, as in a normal save. If the import held the
            // key lock, ProximoCodigo would wait here and the wait would be part of the time
            // measured.
            TTransacao tr;
            const int cd = ProximoCodigo(QStringLiteral("Clientes"), QStringLiteral("CdCliente"));
            Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, InStatus) VALUES (:cd, 'Outra Estação', 1)"),
                    {{QStringLiteral("cd"), cd}});
            tr.Confirma();
        }
        // Taken after the transaction's block has closed, so the commit is included. restart()
        // also sets the clock to zero for the product.
        const qint64 msCliente = t.restart();
        {
            TTransacao tr;
            const int cd = ProximoCodigo(QStringLiteral("Produtos"), QStringLiteral("CdProduto"));
            // Firm 1 comes from initTestCase; the product import that runs meanwhile is for firm
            // 2.
            Executa(QStringLiteral("INSERT INTO Produtos (CdProduto, DsProduto, InStatus, CdFornecedor)"
                                   " VALUES (:cd, 'Outra Estação', 1, 1)"),
                    {{QStringLiteral("cd"), cd}});
            tr.Confirma();
        }
        const qint64 msProduto = t.elapsed();
        // The count is read after both saves. The test compares it with the full 20000 to prove
        // that the import had not finished by then.
        std::printf("%lld %lld %d\n", msCliente, msProduto, ValorUnico(contagem).toInt());
    } catch (const EErro &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Mensagem()));
        return 1;
    }
    return 0;
}
} // namespace

// Writes small workbooks to a temporary folder, runs them through the reader or the import
// windows, and compares the window's log with the rows in the database. One database serves the
// whole class and the slots run in the order declared, so later tests meet what earlier ones
// wrote: ReimportaClientes needs the clients of ImportaClientes, and several expected codes follow
// from the keys already taken. A new test that adds clients, cities, groups or units belongs where
// it does not shift those numbers.
class TestImportaPlanilhas : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QTemporaryDir m_dir;
    // Filled by the hook set in initTestCase and emptied by init() before each test and data row.
    // A test that expects messages from several steps clears it between them.
    QStringList m_mensagens;

    QString Arquivo(const QString &nome) const { return m_dir.filePath(nome); }

    // Runs the window's import of `arquivo` as the clerk does: types the
    // path, presses the button; gives the window's log.
    QStringList Importa(TSelImportacaoPlanilha &janela, const QString &arquivo, bool pular = true)
    {
        // The click returns when the import has ended, so the log read after it is complete. The
        // log starts afresh at each run, which lets tests check lines by position even when they
        // use the same window twice. With pular false the title row is read as data.
        janela.EditArquivo->setText(arquivo);
        janela.cbPularLinha->setChecked(pular);
        QTest::mouseClick(janela.btnProcessar, Qt::LeftButton);
        return janela.LinhasLog();
    }

    // Sixteen columns, A to P, in the order of the title row. ReimportaClientes changes cells by
    // index, [1][14] being the contact of the first data row, so a row or column inserted here has
    // to be followed there. The expected outcome is 4 imported and 1 refused.
    TLinhasPlanilha SheetClientes()
    {
        return {
            {T("Código"), T("Razão"), T("Fantasia"), T("Cnpj/Cpf"), T("Cidade"), T("Estado"), T("Telefone"), T("Fax"),
             T("Celular"), T("E-mail"), T("Endereço"), T("Bairro"), T("CEP"), T("Inscr.Est."), T("Contato"), T("Observ.")},
            // a new client keyed by column A, a CNPJ typed with its mask, a
            // new city with accents and a dot, the area code in brackets
            {T("500"), T("Alfa Comércio Ltda"), T("Alf"), T("12.345.678/0001-95"), T("São José, dos Campos."), T("SP"),
             T("(012) 3333-4444"), T("12 3333-5555"), T("(12) 99876-5432"), T("Compras@Alfa.COM.br"), T("Rua A, 10"),
             T("Centro"), T("12.345-678"), T("123.456"), T("Maria"), T("primeira")},
            // a CPF, no key, the same new city again, an eleven-digit mobile
            {T("b"), T("Beto Silva"), T("Beto's"), T("123.456.789-09"), T("SAO JOSE DOS CAMPOS"), T("sp"), V, V,
             T("11987654321"), V, V, V, V, V, T("Beto"), V},
            // no document: logged, neither written nor counted
            {T("x"), T("Sem Documento"), V, V, V, V, V, V, V, V, V, V, V, V, V, V},
            // a key that another client holds: refused, the rest goes on; its
            // new city, written before, stays
            {T("7"), T("Chave Tomada"), T("Chave"), T("11222333000181"), T("Cidade da Chave"), T("RS"), V, V, V, V, V,
             V, V, V, T("Ninguém"), V},
            // an unknown state: the city is refused, the client is written
            {T("z"), T("Gama Ltda"), T("Gama Loja"), T("44555666000177"), T("Cidade Nova"), T("ZZ"), V, V, V, V, V, V,
             V, V, V, V},
            // a twelve-character document is a CNPJ; an existing city by name
            {T("d"), T("Delta"), T("Delt"), T("123456789012"), T("blumenau"), T("SC"), T("4733221100"), V, V, V, V, V, V,
             V, T("Ana"), V},
            // empty column A ends the import
            {V, T("Depois"), T("Depois"), T("99888777000166"), V, V, V, V, V, V, V, V, V, V, V, V},
            {T("9"), T("Nunca"), T("Nunca"), T("88777666000155"), V, V, V, V, V, V, V, V, V, V, V, V},
        };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("importa"));
        // The fixtures' documents are made up: the check-digit switch is
        // tested on its own (LinhasRecusadas).
        DMParametros->InValidaCpfCnpj = false;
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return true;
        });
        // Rows that the tests count on: client 7 holds the key that "Chave Tomada" asks for, firms
        // 1 and 2 own the imported products, and unit PC is the one that the sheet's "pc" has to
        // find.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdCnpj, InTipoPessoa, InStatus)"
            " VALUES (7, 'Antigo', 'Antigo', '99999999000191', 1, 1);"
            "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (1, 'Firma Um', 'Um'),"
            " (2, 'Firma Dois', 'Dois');"
            "INSERT INTO Unidmed (CdUnidadeMedida, DsUnidadeMedida, DsSigla) VALUES (1, 'Peça', 'PC');"));
    }
    void cleanupTestCase()
    {
        // The message hook captures this object and is removed before the session ends.
        DefineRoteiroMensagens({});
        DefineRoteiroJanelas({});
        m_sessao.reset();
    }
    void init() { m_mensagens.clear(); }

    void Conversoes_data()
    {
        // The first column names the conversion to run: "doc", "ddd" or "fone" from the client
        // import, and "dec" from the product import.
        QTest::addColumn<QString>("rotina");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("cpf") << "doc" << " 123.456.789-09 " << "12345678909";
        QTest::newRow("cnpj") << "doc" << "12.345.678/0001-95" << "12345678000195";
        QTest::newRow("cnpj asterisco") << "doc" << "*12 345 678*" << "12345678";
        // The zero before the area code is dropped: "(047)" and "(47)" both give "47", so a client
        // gets the same code whichever way it was typed.
        QTest::newRow("ddd parenteses zero") << "ddd" << "(047) 3333-4444" << "47";
        QTest::newRow("ddd sem zero") << "ddd" << "(47) 3333-4444" << "47";
        QTest::newRow("fixo com ddd") << "fone" << "(047) 3333-4444" << "3333-4444";
        QTest::newRow("fixo sem ddd") << "fone" << "3333-4444" << "3333-4444";
        QTest::newRow("celular onze") << "fone" << "(47) 99876-5432" << "99876-5432";
        // Twelve digits: the zero and the area code 47 go, and the nine left, 998765432, are split
        // five and four.
        QTest::newRow("celular com zero") << "fone" << "047 99876 5432" << "99876-5432";
        // Nine digits are a mobile without area code, so nothing is cut from the front.
        QTest::newRow("celular sem ddd") << "fone" << "998765432" << "99876-5432";
        // Ten digits: 19 is the area code and 32345678 is left, split four and four.
        QTest::newRow("fixo dez digitos") << "fone" << "1932345678" << "3234-5678";
        QTest::newRow("vazio") << "fone" << "" << "";
        QTest::newRow("decimal virgula") << "dec" << "12,5" << "12.5";
        // The decimal mark is the comma. A number typed with a point is not read as 12.5 but gives
        // 0, the same as plain text does.
        QTest::newRow("decimal ponto") << "dec" << "12.50" << "0";
        QTest::newRow("decimal texto") << "dec" << "abc" << "0";
        // Blank gives no value at all, which is different from 0: an import can then leave a price
        // as it is instead of clearing it.
        QTest::newRow("decimal vazio") << "dec" << "  " << "nada";
        // Rounded to four places, not cut: -1,23456 becomes -1.2346.
        QTest::newRow("decimal casas") << "dec" << "-1,23456" << "-1.2346";
    }
    void Conversoes()
    {
        QFETCH(QString, rotina);
        QFETCH(QString, entrada);
        QFETCH(QString, esperado);
        QString r;
        if (rotina == QLatin1String("doc")) {
            r = TImportaClientes::LimpaDocumento(entrada);
        } else if (rotina == QLatin1String("ddd")) {
            r = TImportaClientes::DddTelefone(TImportaClientes::LimpaTelefone(entrada));
        } else if (rotina == QLatin1String("fone")) {
            // The telephone is cleaned first and then taken apart; the number and the area code
            // are both read from that same cleaned text.
            r = TImportaClientes::NumeroTelefone(TImportaClientes::LimpaTelefone(entrada));
        } else {
            // This branch takes whatever is not one of the three names above. An absent value is
            // shown as "nada" so that it can be told from "0".
            const auto v = TImportaProdutos::Decimal(entrada);
            r = v ? v->ParaTexto() : QStringLiteral("nada");
        }
        QCOMPARE(r, esperado);
    }

    // The reader gives each cell as the imports expect it, from shared and
    // inline texts, numbers and date-formatted numbers, on the first sheet.
    void LeitorXlsx_data()
    {
        // Decides where the writer puts the texts: in the workbook's shared table or in the cells
        // themselves. The reader has to give the same result for both.
        QTest::addColumn<bool>("inline_");
        QTest::newRow("textos compartilhados") << false;
        QTest::newRow("textos na planilha") << true;
    }
    void LeitorXlsx()
    {
        QFETCH(bool, inline_);
        const QString arq = Arquivo(QStringLiteral("leitor%1.xlsx").arg(inline_));
        // The third row is empty on purpose: it must still count as a row, or "linha 4" would move
        // up and the numbers in the log would no longer match the sheet.
        EscreveXlsx(arq,
                    {{T("Acentuação ç"), 12345678000195.0, 12.5, QDate(2024, 3, 5)},
                     {V, T("  com espaços "), -0.25, 7},
                     {},
                     {T("linha 4")}},
                    inline_);
        TLeitorPlanilha p;
        p.Abre(arq);
        QCOMPARE(p.Linhas(), 4);
        QCOMPARE(p.Celula(0, 0), QStringLiteral("Acentuação ç"));
        // A document stored as a number comes back as its digits, without exponent or decimals, so
        // that it can be matched with a registered CNPJ.
        QCOMPARE(p.Celula(0, 1), QStringLiteral("12345678000195"));
        // Decimals come with a comma, the form that TImportaProdutos::Decimal reads.
        QCOMPARE(p.Celula(0, 2), QStringLiteral("12,5"));
        QCOMPARE(p.Celula(0, 3), QStringLiteral("05/03/2024"));
        QCOMPARE(p.Celula(1, 0), QString());
        QCOMPARE(p.Celula(1, 1), QStringLiteral("  com espaços "));
        QCOMPARE(p.Celula(1, 2), QStringLiteral("-0,25"));
        QCOMPARE(p.Celula(1, 3), QStringLiteral("7"));
        QCOMPARE(p.Celula(2, 0), QString());
        QCOMPARE(p.Celula(3, 0), QStringLiteral("linha 4"));
        // A cell outside the sheet is an empty text and not an error, so short rows can be read at
        // full width.
        QCOMPARE(p.Celula(9, 9), QString());
    }

    // The sheet's XML as other programs write it: references, CDATA,
    // comments, prefixes, line ends, quotes; and what XML refuses, refused.
    void LeitorXmlEscrito_data()
    {
        QTest::addColumn<QByteArray>("celula");
        QTest::addColumn<QString>("esperado");  // null: the file is refused
        // Wraps cell XML in a sheet of one row. The cases on prefixes and on the missing end tag
        // write the whole element themselves, because the wrapping is what they test.
        const auto c = [](const char *dentro) {
            return QByteArray("<sheetData><row r=\"1\">") + dentro + "</row></sheetData>";
        };
        QTest::newRow("referencias") << c("<c r=\"A1\" t=\"inlineStr\"><is><t>a &amp; b &lt;c&gt; &#233;&#x41;&quot;&apos;</t></is></c>")
                                     << QStringLiteral("a & b <c> éA\"'");
        QTest::newRow("cdata") << c("<c r=\"A1\" t=\"inlineStr\"><is><t><![CDATA[x < y & z]]></t></is></c>")
                               << QStringLiteral("x < y & z");
        QTest::newRow("comentario e instrucao") << c("<!-- nota --><?marca x?><c r=\"A1\"><v>7</v><!-- fim --></c>")
                                                << QStringLiteral("7");
        QTest::newRow("prefixos")
            << QByteArray("<x:sheetData xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:row r=\"1\">"
                          "<x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>pre</x:t></x:is></x:c></x:row></x:sheetData>")
            << QStringLiteral("pre");
        QTest::newRow("fim de linha") << c("<c r=\"A1\" t=\"inlineStr\"><is><t>um\r\ndois\rtres</t></is></c>")
                                      << QStringLiteral("um\ndois\ntres");
        QTest::newRow("aspas simples e brancos") << c("<c r = 'A1'\n t='inlineStr' ><is><t xml:space='preserve'> a </t></is></c>")
                                                 << QStringLiteral(" a ");
        // Cells are placed by their reference and not by their order: B1 comes first here, but A1
        // has to hold the 3.
        QTest::newRow("vazia fechada") << c("<c r=\"B1\"/><c r=\"A1\"><v>3</v></c>") << QStringLiteral("3");
        // XML itself declares five named entities, and nbsp is not one of them.
        QTest::newRow("entidade nao declarada") << c("<c r=\"A1\" t=\"inlineStr\"><is><t>&nbsp;</t></is></c>") << QString();
        QTest::newRow("marcas trocadas") << c("<c r=\"A1\" t=\"inlineStr\"><is><t>x</is></t></c>") << QString();
        // XML 1.0 forbids this control character even when written as a reference.
        QTest::newRow("caractere proibido") << c("<c r=\"A1\" t=\"inlineStr\"><is><t>&#1;</t></is></c>") << QString();
        QTest::newRow("utf-8 quebrado") << c("<c r=\"A1\" t=\"inlineStr\"><is><t>\xC3\x28</t></is></c>") << QString();
        QTest::newRow("sem fechar") << QByteArray("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>") << QString();
    }
    void LeitorXmlEscrito()
    {
        QFETCH(QByteArray, celula);
        QFETCH(QString, esperado);
        const QString arq = Arquivo(QStringLiteral("escrito.xlsx"));
        EscreveXlsxBruto(arq, celula);
        TLeitorPlanilha p;
        // A null QString marks a file to be refused. It differs from an empty text, so a case
        // expecting an empty cell would need an empty but non-null value.
        if (esperado.isNull()) {
            QVERIFY_THROWS_EXCEPTION(EErro, p.Abre(arq));
            return;
        }
        p.Abre(arq);
        QCOMPARE(p.Celula(0, 0), esperado);
        QCOMPARE(p.Linhas(), 1);
    }

    void LeitorErros()
    {
        // One reader takes both refused files in turn, so a failed opening must leave it able to
        // try another.
        TLeitorPlanilha p;
        const QString texto = Arquivo(QStringLiteral("nao.xlsx"));
        QFile f(texto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Codigo;Nome\n1;x\n");
        f.close();
        QVERIFY_THROWS_EXCEPTION(EErro, p.Abre(texto));
        // A zip that is no workbook.
        const QString zip = Arquivo(QStringLiteral("zip.xlsx"));
        QFile z(zip);
        QVERIFY(z.open(QIODevice::WriteOnly));
        z.write(QByteArray::fromHex("504B0506") + QByteArray(18, '\0'));
        z.close();
        QVERIFY_THROWS_EXCEPTION(EErro, p.Abre(zip));
    }

    void SerialData()
    {
        // The whole part counts days and the fraction is the time of day: .5 is noon and 0.75 is
        // 18:00. A whole part of zero gives the time alone, unless the second argument selects the
        // calendar that begins in 1904, where 0 is a date.
        QCOMPARE(TLeitorPlanilha::TextoData(45356.0), QStringLiteral("05/03/2024"));
        QCOMPARE(TLeitorPlanilha::TextoData(45356.5), QStringLiteral("05/03/2024 12:00:00"));
        QCOMPARE(TLeitorPlanilha::TextoData(0.75), QStringLiteral("18:00:00"));
        QCOMPARE(TLeitorPlanilha::TextoData(0, true), QStringLiteral("01/01/1904"));
        // In binary floating point the sum is slightly more than 0.3. The text must not show that
        // tail, since it would end up in a code or a price.
        QCOMPARE(TLeitorPlanilha::TextoNumero(0.1 + 0.2), QStringLiteral("0,3"));
    }

    // The window's first import: conversions, matching, creations, contacts,
    // the log and the counts, a refused row reported while the rest goes on.
    void ImportaClientes()
    {
        const QString arq = Arquivo(QStringLiteral("clientes.xlsx"));
        EscreveXlsx(arq, SheetClientes());
        // The database already has cities, so the test compares the growth and not the total.
        const int cidadesAntes = Conta(QStringLiteral("SELECT COUNT(*) FROM Cidades"));
        TSelImportacaoClientes janela;
        janela.show();
        const QStringList log = Importa(janela, arq);
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Importação concluída !")});

        // Two opening lines, then one line per row with the cleaned document and the name. The row
        // without a document shows an empty place between the colons.
        const QStringList esperado = {
            QStringLiteral("Arquivo utilizado: ") + arq + QStringLiteral("..."),
            QStringLiteral("Importando Arquivo..."),
            QStringLiteral("Cliente: 12345678000195: Alfa Comércio Ltda"),
            QStringLiteral("Cliente: 12345678909: Beto Silva"),
            QStringLiteral("Cliente: : Sem Documento"),
            QStringLiteral("Cliente: 11222333000181: Chave Tomada"),
        };
        // The first six lines are compared whole. The server's messages after them are checked by
        // a part, as their wording depends on the server's language.
        QCOMPARE(log.mid(0, esperado.size()), esperado);
        // The refused client: the server's duplicate-key message, then the next row.
        QVERIFY2(log.value(6).contains(QLatin1String("duplicate key")) || log.value(6).contains(QLatin1String("duplicada")),
                 qPrintable(log.value(6)));
        QCOMPARE(log.value(7), QStringLiteral("Cliente: 44555666000177: Gama Ltda"));
        QVERIFY2(log.value(8).contains(QLatin1String("fk_cidades_estados"), Qt::CaseInsensitive), qPrintable(log.value(8)));
        QCOMPARE(log.value(9), QStringLiteral("Cliente: 123456789012: Delta"));
        // The four are Alfa, Beto, Gama and Delta, and the error is "Chave Tomada". The row
        // without a document is in neither number, nor does Gama's refused city count as an error.
        QCOMPARE(log.value(10), QStringLiteral("Concluído: 4 importado(s), 1 erro(s)."));
        // Two opening lines, six clients, two server messages and the closing line.
        QCOMPARE(log.size(), 11);

        // Column A keys the new client; the CNPJ stored as digits, person kind 1.
        QCOMPARE(Linha(QStringLiteral(
                     "SELECT c.CdCliente, DsCliente, DsFantasia, CdCnpj, CdCpf, InTipoPessoa, InStatus, InTipo,"
                     " DsTelefone, DsFax, DsCelular, DsEmail, DsEndereco, DsComplemento, CdCep, CdIE, DsObservacoes,"
                     " d.DsCidade, d.CdEstado, d.DsDdd, DtClienteDesde::date = CURRENT_DATE,"
                     " date_trunc('minute', DtInclusao) = DtInclusao"
                     " FROM Clientes c JOIN Cidades d ON d.CdCidade = c.CdCidade WHERE CdCnpj = '12345678000195'")),
                 QStringLiteral("500|Alfa Comércio Ltda|Alfa Comércio Ltda|12345678000195|~|1|1|0|3333-4444|3333-5555|"
                                "99876-5432|compras@alfa.com.br|Rua A, 10|Centro|12345678|123.456|primeira|"
                                "Sao Jose dos Campos|SP|12|true|true"));
        // No key in column A: the next after the largest (500); the city found
        // again though typed in other letters; the eleven-digit mobile whole.
        QCOMPARE(Linha(QStringLiteral("SELECT c.CdCliente, DsFantasia, CdCpf, CdCnpj, InTipoPessoa, DsCelular,"
                                      " DsTelefone, d.DsCidade FROM Clientes c JOIN Cidades d ON d.CdCidade = c.CdCidade"
                                      " WHERE CdCpf = '12345678909'")),
                 QStringLiteral("501|Beto's|12345678909|~|0|98765-4321|~|Sao Jose dos Campos"));
        // "São José, dos Campos." and "SAO JOSE DOS CAMPOS" have to meet in one city: accents,
        // comma, full stop and letter case make no difference.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Cidades WHERE DsCidade = 'Sao Jose dos Campos'")), 1);
        // The refused city leaves the client without one.
        QCOMPARE(Linha(QStringLiteral("SELECT CdCliente, CdCidade FROM Clientes WHERE CdCnpj = '44555666000177'")),
                 QStringLiteral("502|~"));
        // A registered city, found by name and state in other letters.
        QCOMPARE(Linha(QStringLiteral("SELECT CdCliente, CdCidade, InTipoPessoa, DsTelefone FROM Clientes"
                                      " WHERE CdCnpj = '123456789012'")),
                 QStringLiteral("503|1|1|3322-1100"));
        // The two new ones are Sao Jose dos Campos and Cidade da Chave. Cidade Nova was refused
        // for its state, and blumenau was found among the registered ones.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Cidades")), cidadesAntes + 2);
        QCOMPARE(Linha(QStringLiteral("SELECT CdEstado FROM Cidades WHERE DsCidade = 'Cidade da Chave'")),
                 QStringLiteral("RS"));
        // Unlike its city, the contact of a refused client is not written.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Pessoas WHERE DsPessoa = 'Ninguém'")), 0);
        // Rows after the empty column A and the refused row are not there.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE CdCnpj IN ('99888777000166',"
                                      " '88777666000155', '11222333000181')")),
                 0);
        // The holder of key 7 keeps its own name and document; the row that asked for its key did
        // not overwrite it.
        QCOMPARE(Linha(QStringLiteral("SELECT DsCliente, CdCnpj FROM Clientes WHERE CdCliente = 7")),
                 QStringLiteral("Antigo|99999999000191"));
        // Maria, Beto and Ana, each under the client that its row wrote. The list is ordered by
        // name, so the codes appear out of order.
        QCOMPARE(Linha(QStringLiteral("SELECT string_agg(c.CdCliente || ':' || DsPessoa, ',' ORDER BY DsPessoa)"
                                      " FROM Pessoas p JOIN Clientes c ON c.CdCliente = p.CdCliente")),
                 QStringLiteral("503:Ana,501:Beto,500:Maria"));
    }

    // A second import updates the same clients: no new client, city or
    // contact, and column A no longer re-keys a client found by its document.
    void ReimportaClientes()
    {
        // Starts from the first import's sheet, so whatever is not changed below must be found
        // again and not created again.
        auto linhas = SheetClientes();
        linhas[1][0] = T("600");               // another key for Alfa: ignored
        linhas[1][1] = T("Alfa Comércio S.A.");
        linhas[1][14] = T("maria ");           // the same contact in other letters
        linhas[2][8] = V;                      // an empty cell clears the column
        const QString arq = Arquivo(QStringLiteral("clientes2.xlsx"));
        EscreveXlsx(arq, linhas);
        // Taken before the second run: the three totals have to be the same after it.
        const int clientes = Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes"));
        const int cidades = Conta(QStringLiteral("SELECT COUNT(*) FROM Cidades"));
        const int pessoas = Conta(QStringLiteral("SELECT COUNT(*) FROM Pessoas"));
        TSelImportacaoClientes janela;
        const QStringList log = Importa(janela, arq);
        // The same result as the first time. Updated clients count as imported, and "Chave Tomada"
        // fails again because client 7 still holds its key.
        QCOMPARE(log.last(), QStringLiteral("Concluído: 4 importado(s), 1 erro(s)."));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes")), clientes);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Cidades")), cidades);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Pessoas")), pessoas);
        QCOMPARE(Linha(QStringLiteral("SELECT CdCliente, DsCliente FROM Clientes WHERE CdCnpj = '12345678000195'")),
                 QStringLiteral("500|Alfa Comércio S.A."));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE CdCliente = 600")), 0);
        // The contact is found without regard to case or outer blanks, and then takes the sheet's
        // spelling: "maria " turns Maria into maria, with no second contact.
        QCOMPARE(Linha(QStringLiteral("SELECT DsPessoa FROM Pessoas WHERE CdCliente = 500")), QStringLiteral("maria"));
        QCOMPARE(Linha(QStringLiteral("SELECT DsCelular FROM Clientes WHERE CdCliente = 501")), QStringLiteral("~"));
    }

    // "Cancelar" during the rows undoes everything the import wrote.
    void CancelaImportacao()
    {
        TLinhasPlanilha linhas{{T("Código")}};
        // Documents run from 77700001000 on, eleven digits and no two alike, so each row would
        // create a client of its own.
        for (int i = 0; i < 50; ++i)
            linhas.push_back({T("n"), QString(QStringLiteral("Cancelado %1")).arg(i), V,
                              QString(QStringLiteral("7770000%1")).arg(1000 + i)});
        const QString arq = Arquivo(QStringLiteral("cancela.xlsx"));
        EscreveXlsx(arq, linhas);
        const int clientes = Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes"));
        TSelImportacaoClientes janela;
        janela.show();
        // The clerk presses "Cancelar" while the rows are written.
        QMetaObject::invokeMethod(janela.btnCancelar, [&janela] {
            // This call is queued, so it runs when the import lets the event loop work between
            // rows. Until then the window has to offer "Cancelar" and hold back "Fechar".
            QVERIFY(janela.btnCancelar->isEnabled());
            QVERIFY(!janela.btnFechar->isEnabled());
            janela.btnCancelar->click();
        }, Qt::QueuedConnection);
        const QStringList log = Importa(janela, arq);
        // Zero rows kept, because the cancel came before the first batch was committed.
        QCOMPARE(log.last(), QStringLiteral("Importação cancelada: 0 linha(s) gravada(s) até o último lote confirmado."));
        // The first row is in the log, so the import had begun: it was undone and not merely
        // prevented.
        QVERIFY(log.contains(QStringLiteral("Cliente: 77700001000: Cancelado 0")));
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Importação cancelada ! O lote em andamento foi desfeito.")});
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes")), clientes);
        // The buttons change places again, leaving the window ready to be closed.
        QVERIFY(janela.btnFechar->isEnabled());
        QVERIFY(!janela.btnCancelar->isEnabled());
    }

    void FalhasArquivo()
    {
        TSelImportacaoClientes janela;
        // A missing file is told by its own message, before there is an attempt to open it as a
        // sheet.
        Importa(janela, Arquivo(QStringLiteral("nao-existe.xlsx")));
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Arquivo inexistente !")});
        m_mensagens.clear();
        // Plain text under a sheet's extension. The message has a fixed beginning and then the
        // reason in parentheses, so its beginning is what gets compared.
        const QString texto = Arquivo(QStringLiteral("texto.xls"));
        QFile f(texto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("isto não é planilha");
        f.close();
        Importa(janela, texto);
        QCOMPARE(m_mensagens.size(), 1);
        QVERIFY2(m_mensagens.first().startsWith(QStringLiteral("Não foi possível abrir o arquivo ! (")),
                 qPrintable(m_mensagens.first()));
        // A sheet with only its titles: nothing imported, nothing refused.
        m_mensagens.clear();
        const QString titulos = Arquivo(QStringLiteral("titulos.xlsx"));
        // The second row has a name but an empty column A, which ends the import there. It is
        // therefore not counted as an error.
        EscreveXlsx(titulos, {{T("Código"), T("Razão")}, {V, T("sem código")}});
        QCOMPARE(Importa(janela, titulos).last(), QStringLiteral("Concluído: 0 importado(s), 0 erro(s)."));
        // The title row read as data when "Pular primeira linha" is off.
        QCOMPARE(Importa(janela, titulos, false).value(2), QStringLiteral("Cliente: : Razão"));
    }

    // The old binary format, through the same window.
    void ImportaXls()
    {
        const QString arq = Arquivo(QStringLiteral("clientes.xls"));
        EscreveXls(arq, {{T("Código"), T("Razão"), T("Fantasia"), T("Cnpj/Cpf"), T("Cidade"), T("Estado")},
                         {T("a"), T("Épsilon Ltda"), T("Épsilon"), 33444555000122.0, T("Lages"), T("SC")},
                         {710, T("Zeta"), T("Zeta Loja"), T("987.654.321-00"), V, V}});
        // The file is read directly before it is imported, which tells a fault in the reader from
        // one in the import.
        TLeitorPlanilha p;
        p.Abre(arq);
        QCOMPARE(p.Celula(1, 3), QStringLiteral("33444555000122"));
        QCOMPARE(p.Celula(2, 0), QStringLiteral("710"));
        TSelImportacaoClientes janela;
        // "a" is no number, so Épsilon gets the next free code; 710 is one and becomes Zeta's.
        // Zeta's document has eleven digits, a CPF, hence person kind 0.
        QCOMPARE(Importa(janela, arq).last(), QStringLiteral("Concluído: 2 importado(s), 0 erro(s)."));
        QCOMPARE(Linha(QStringLiteral("SELECT DsCliente, CdCidade FROM Clientes WHERE CdCnpj = '33444555000122'")),
                 QStringLiteral("Épsilon Ltda|8"));
        QCOMPARE(Linha(QStringLiteral("SELECT DsCliente, InTipoPessoa FROM Clientes WHERE CdCliente = 710")),
                 QStringLiteral("Zeta|0"));
    }

    // "Salvar Log em Arquivo": the lines to the file given; cancelling the
    // question writes nothing.
    void SalvaLog()
    {
        TSelImportacaoClientes janela;
        const QString titulos = Arquivo(QStringLiteral("log.xlsx"));
        EscreveXlsx(titulos, {{T("Código")}});
        Importa(janela, titulos);
        const QString destino = Arquivo(QStringLiteral("meu-log.txt"));
        QString pergunta;
        DefineRoteiroJanelas([&](QDialog &d) {
            // The cast to a reference throws if another kind of window comes up, so a wrong dialog
            // does not go unnoticed.
            auto &caixa = dynamic_cast<TCaixaTexto &>(d);
            pergunta = d.windowTitle() + u'|' + caixa.Label1->text() + u'|' + QFileInfo(caixa.Edit1->text()).fileName();
            caixa.Edit1->setText(destino);
            // The path is filled in and the dialog then rejected: the answer must decide, not the
            // text left in the box.
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(janela.btnSalvarLog, Qt::LeftButton);
        QCOMPARE(pergunta, QStringLiteral("Salvar em Arquivo|Informe o Arquivo:|LogImportacao.txt"));
        QVERIFY(!QFile::exists(destino));
        DefineRoteiroJanelas([&](QDialog &d) {
            dynamic_cast<TCaixaTexto &>(d).Edit1->setText(destino);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(janela.btnSalvarLog, Qt::LeftButton);
        // The hook captures local variables by reference and has to go before they do.
        DefineRoteiroJanelas({});
        QFile f(destino);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file is UTF-8 with a line break after each log line, the last one included.
        QCOMPARE(QString::fromUtf8(f.readAll()), janela.LinhasLog().join(u'\n') + u'\n');
        QCOMPARE(janela.LinhasLog().size(), 4);
    }

    void ImportaProdutos()
    {
        // These percentages have to be set before the import, which copies them into new products:
        // the rows read back below end in 5, 2, 9, 3 and 30.
        DMParametros->PcCustosFixos = Moeda(5);
        DMParametros->PcTransporte = Moeda(2);
        DMParametros->PcImpostos = Moeda(9);
        DMParametros->PcComissoes = Moeda(3);
        DMParametros->PcMargem = Moeda(30);
        // Columns A to K in the order of the title row. The outcomes differ by row: "*" is empty
        // once its asterisk is removed and is logged without being counted, the reference of 26
        // characters does not fit the column of 20, and the group of 201 letters does not fit its
        // 200.
        TLinhasPlanilha linhas{
            {T("Referência"), T("Descrição"), T("Preço Vista"), T("Preço Prazo"), T("IPI"), T("Grupo"),
             T("Unid.Medida"), T("Peso"), T("Cod. Barras"), T("Embalagem"), T("Observações")},
            {T("*ab-1*"), T("Cadeira"), 12.5, T("13,75"), T("10"), T("Móveis"), T("pc"), T("2,5"), T("789123"), 6,
             T("obs")},
            {T("ção-2"), T("Mesa"), T("12.50"), V, V, T("MÓVEIS"), T("Caixa com doze unidades"), V, V, V, V},
            {T("*"), T("Sem referência"), V, V, V, V, V, V, V, V, V},
            {T("REFERENCIA-LONGA-DEMAIS-21"), T("Longa"), V, V, V, V, V, V, V, V, V},
            {T("c-3"), T("Banco"), V, V, V, T("Estofados"), T("caixa com doze unidades"), V, V, V, V},
            // a group the server refuses: logged, the product written without it
            {T("d-4"), T("Sofá"), V, V, V, QString(201, u'G'), T("PC"), V, V, V, V},
        };
        const QString arq = Arquivo(QStringLiteral("produtos.xlsx"));
        EscreveXlsx(arq, linhas);
        TSelImportacaoProdutos janela;
        janela.show();
        // Leaving a field is noticed through a change of focus, which needs an active window.
        // Without this wait the check on the unknown firm could run before the window has the
        // focus.
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // No firm: refused before anything is read.
        QCOMPARE(Importa(janela, arq), QStringList());
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Representada não informada !")});
        m_mensagens.clear();
        // An unknown firm is told on leaving the field.
        janela.EditCdFornecedor->setFocus();
        // The firm is typed and the focus moved away, which is what starts the look-up; the import
        // button is not pressed.
        QTest::keyClicks(janela.EditCdFornecedor, QStringLiteral("99"));
        janela.EditArquivo->setFocus();
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Representada não cadastrado(a) !")});
        m_mensagens.clear();
        janela.EditCdFornecedor->setText(QStringLiteral("1"));
        janela.EditArquivo->setFocus();
        QCOMPARE(janela.EditDsFornecedor->text(), QStringLiteral("Firma Um"));

        const QStringList log = Importa(janela, arq);
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Importação concluída !")});
        // Asterisks and accents are gone from the logged reference, and the stored one is in
        // capitals as well: "*ab-1*" is logged as ab-1 and stored as AB-1.
        QCOMPARE(log.value(2), QStringLiteral("Produto: ab-1: Cadeira"));
        QCOMPARE(log.value(3), QStringLiteral("Produto: cao-2: Mesa"));
        QCOMPARE(log.value(4), QStringLiteral("Produto: : Sem referência"));
        QCOMPARE(log.value(5), QStringLiteral("Produto: REFERENCIA-LONGA-DEMAIS-21: Longa"));
        // The server's message follows the product it belongs to and names the limit that was
        // passed.
        QVERIFY2(log.value(6).contains(QLatin1String("varying(20)")), qPrintable(log.value(6)));
        QCOMPARE(log.value(7), QStringLiteral("Produto: c-3: Banco"));
        QCOMPARE(log.value(8), QStringLiteral("Produto: d-4: Sofá"));
        QVERIFY2(log.value(9).contains(QLatin1String("varying(200)")), qPrintable(log.value(9)));
        // The four are ab-1, ção-2, c-3 and d-4. The long reference is the error; the refused
        // group is logged but not counted, because its product was written.
        QCOMPARE(log.last(), QStringLiteral("Concluído: 4 importado(s), 1 erro(s)."));
        QCOMPARE(log.size(), 11);
        // No group, yet the unit was found: "PC" is the short name of unit 1.
        QCOMPARE(Linha(QStringLiteral("SELECT CdGrupoProduto, CdUnidadeMedida FROM Produtos"
                                      " WHERE NrProdutoFornecedor = 'D-4'")),
                 QStringLiteral("~|1"));

        // Used for two products. The outer joins keep a product that has no group or unit, and the
        // comparison of CdReferencia with the group's own code checks what the import fills in
        // when it creates a group.
        const QString colunas = QStringLiteral(
            "SELECT NrProdutoFornecedor, DsProduto, InStatus, VlProduto, VlProdutoPrazo, PcIpi, g.DsGrupoProduto,"
            " g.CdReferencia = g.CdGrupoProduto::text, g.InTipoGrupo, u.DsUnidadeMedida, u.DsSigla, QtPesoBruto,"
            " QtPesoLiquido, NrCodigoBarras, QtEmbalagem, DsDescricaoComplementar, PcCustosFixos, PcTransporte,"
            " PcImpostos, PcComissoes, PcMargem, DtAtualizacaoPreco IS NOT NULL"
            " FROM Produtos p LEFT JOIN GruposProduto g ON g.CdGrupoProduto = p.CdGrupoProduto"
            " LEFT JOIN Unidmed u ON u.CdUnidadeMedida = p.CdUnidadeMedida WHERE CdFornecedor = :f"
            " AND NrProdutoFornecedor = :r");
        QCOMPARE(Linha(colunas, {{QStringLiteral("f"), 1}, {QStringLiteral("r"), QStringLiteral("AB-1")}}),
                 QStringLiteral("AB-1|Cadeira|1|12.5000|13.7500|10.0000|Móveis|true|0|Peça|PC|2.5000|2.5000|789123|"
                                "6.0000|obs|5.0000|2.0000|9.0000|3.0000|30.0000|true"));
        // A price typed with a point stores 0; the group found again in other
        // letters; a long unit name gets its first ten characters as short name.
        QCOMPARE(Linha(colunas, {{QStringLiteral("f"), 1}, {QStringLiteral("r"), QStringLiteral("CAO-2")}}),
                 QStringLiteral("CAO-2|Mesa|1|0.0000|~|~|Móveis|true|0|Caixa com doze unidades|Caixa com |~|~|~|~|~|"
                                "5.0000|2.0000|9.0000|3.0000|30.0000|true"));
        // Móveis and Estofados. "MÓVEIS" found the first again, and the group of 201 letters was
        // refused.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM GruposProduto")), 2);
        // Peça was there before; "Caixa com doze unidades" was created once and found again for
        // Banco, although typed with a small letter.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Unidmed")), 2);
        QCOMPARE(Linha(QStringLiteral("SELECT p.CdUnidadeMedida = q.CdUnidadeMedida FROM Produtos p, Produtos q"
                                      " WHERE p.NrProdutoFornecedor = 'CAO-2' AND q.NrProdutoFornecedor = 'C-3'")),
                 QStringLiteral("true"));

        // Again for the same firm: prices updated, empty cells keep theirs,
        // nothing created; for another firm a second set.
        linhas[1][2] = V;
        // The cash price is emptied and must stay 12.5000, while this one becomes 20.0000. The
        // group given next is new, but a product that already exists keeps Móveis, so no group is
        // created for it.
        linhas[1][3] = T("20");
        linhas[1][5] = T("Outro Grupo");
        EscreveXlsx(arq, linhas);
        const int produtos = Conta(QStringLiteral("SELECT COUNT(*) FROM Produtos"));
        QCOMPARE(Importa(janela, arq).last(), QStringLiteral("Concluído: 4 importado(s), 1 erro(s)."));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Produtos")), produtos);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM GruposProduto")), 2);
        QCOMPARE(Linha(QStringLiteral("SELECT VlProduto, VlProdutoPrazo, g.DsGrupoProduto FROM Produtos p"
                                      " JOIN GruposProduto g ON g.CdGrupoProduto = p.CdGrupoProduto"
                                      " WHERE NrProdutoFornecedor = 'AB-1'")),
                 QStringLiteral("12.5000|20.0000|Móveis"));
        // Products are matched within a firm, so the same references are new for firm 2: four more
        // products, the long one being refused again. As AB-1 is now created, "Outro Grupo" is
        // created with it, making three groups.
        janela.EditCdFornecedor->setText(QStringLiteral("2"));
        QCOMPARE(Importa(janela, arq).last(), QStringLiteral("Concluído: 4 importado(s), 1 erro(s)."));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Produtos")), produtos + 4);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM GruposProduto")), 3);
    }

    // Both windows open from their main-menu entries.
    void Menu()
    {
        // Must come before the two Abre calls, which find the windows by their registered names.
        RegistraImportacoes();
        QStringList abertas;
        DefineRoteiroJanelas([&](QDialog &d) {
            abertas << QString::fromLatin1(d.metaObject()->className()) + u':' + d.windowTitle();
            // The window ignores Escape and close(), as Fechamento() shows, so the handler has to
            // press the button or the dialog would stay open.
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnFechar")), Qt::LeftButton);
            return d.result();
        });
        JanelasMenu::Abre(QStringLiteral("TSelImportacaoClientes"), nullptr);
        JanelasMenu::Abre(QStringLiteral("TSelImportacaoProdutos"), nullptr);
        DefineRoteiroJanelas({});
        QCOMPARE(abertas, (QStringList{QStringLiteral("TSelImportacaoClientes:Importação de Clientes"),
                                       QStringLiteral("TSelImportacaoProdutos:Importação de Produtos")}));
    }

    // The clerk types the path, tabs to the button and presses Enter.
    void Teclado()
    {
        const QString arq = Arquivo(QStringLiteral("teclado.xlsx"));
        EscreveXlsx(arq, {{T("Código")}, {T("1"), T("Teclado Ltda"), V, T("55666777000188")}});
        TSelImportacaoClientes janela;
        janela.show();
        QApplication::setActiveWindow(&janela);
        // Key presses go to the widget with the focus, which exists once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        janela.EditArquivo->setFocus();
        QTest::keyClicks(janela.EditArquivo, arq);
        // Tab is sent to whatever has the focus, so the test follows the window's real tab order:
        // path, check box, button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), janela.cbPularLinha);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), janela.btnProcessar);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Position 3 is the end: two opening lines, one client and the closing line.
        QCOMPARE(janela.LinhasLog().value(3), QStringLiteral("Concluído: 1 importado(s), 0 erro(s)."));
        QCOMPARE(Linha(QStringLiteral("SELECT DsCliente FROM Clientes WHERE CdCnpj = '55666777000188'")),
                 QStringLiteral("Teclado Ltda"));
    }

    // Hostile files, through the window: each refused with a message before
    // it can take time or memory, whatever it declares.
    void PlanilhasHostis_data()
    {
        // The columns give the file's name, which also picks how it is built, the greatest size it
        // may have, and a word that the message must contain.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("maximoKb");   // the file's own size
        QTest::addColumn<QString>("motivo"); // part of the message

        QTest::newRow("1 KB: dimensão de um milhão de linhas") << u"dimensao.xlsx"_s << 1 << u"declara"_s;
        QTest::newRow("1 KB: dois bilhões de textos") << u"textos.xlsx"_s << 1 << u"textos"_s;
        QTest::newRow("1 KB: parte que declara 4 GB") << u"tamanho.xlsx"_s << 1 << u"declara"_s;
        QTest::newRow("11 KB: células esparsas até XFD1048576") << u"esparsas.xlsx"_s << 11 << u"declara"_s;
        // The same cells as the case above but without the declared range. There is nothing to
        // refuse up front, so the file is read and the import stops at the empty column A.
        QTest::newRow("11 KB: células esparsas sem dimensão") << u"esparsas2.xlsx"_s << 11 << u"coluna A"_s;
        QTest::newRow(".xls: 65536 x 256 declaradas") << u"dimensao.xls"_s << 6 << u"declara"_s;
        QTest::newRow(".xls: textos declarados") << u"textos.xls"_s << 6 << u"textos"_s;
    }
    void PlanilhasHostis()
    {
        QFETCH(QString, nome);
        QFETCH(int, maximoKb);
        QFETCH(QString, motivo);
        const QString arq = Arquivo(nome);
        const QByteArray um = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Código</t></is></c></row>"
                              "<row r=\"2\"><c r=\"A2\"><v>1</v></c></row></sheetData>";
        // Cells far apart, to the last column and down to the last row.
        const auto esparsas = [](bool dimensao) {
            // Rows 1233 apart, the last of the loop being 850 x 1233 = 1048050, plus one cell in
            // the very last row. Cells are in columns B and XFD and none in A, which is why the
            // case without a dimension ends for want of column A.
            QByteArray f = dimensao ? "<dimension ref=\"A1:XFD1048576\"/>" : "";
            f += "<sheetData>";
            for (int k = 1; k <= 850; ++k) {
                const QByteArray r = QByteArray::number(k * 1233);
                f += "<row r=\"" + r + "\"><c r=\"XFD" + r + "\"><v>" + QByteArray::number(k) + "</v></c><c r=\"B" + r
                     + "\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
            }
            return f + "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row></sheetData>";
        };
        if (nome == u"dimensao.xlsx"_s) {
            EscreveXlsxBruto(arq, "<dimension ref=\"A1:XFD1048576\"/>" + um);
        } else if (nome == u"textos.xlsx"_s) {
            // The shared table announces two billion texts and holds one. Memory reserved by the
            // announced number would break the limit checked below.
            EscreveXlsxBruto(arq, "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>",
                             "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"2000000000\""
                             " uniqueCount=\"2000000000\"><si><t>a</t></si></sst>");
        } else if (nome == u"tamanho.xlsx"_s) {
            EscreveXlsxBruto(arq, um);
            // Applied after the file is written: the part's declared size changes and its real
            // content does not. The value is 16 bytes short of 4 GB.
            DeclaraTamanhoParte(arq, "xl/worksheets/sheet1.xml", 0xFFFFFFF0u);
        } else if (nome.startsWith(u"esparsas"_s)) {
            EscreveXlsxBruto(arq, esparsas(nome == u"esparsas.xlsx"_s));
        } else {
            // Starts from a valid small workbook and then changes declared numbers in place, so
            // the rest of the file stays readable and that number is what gets refused.
            EscreveXls(arq, {{T("Código"), T("Razão")}, {1, T("um")}});
            QFile f(arq);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray b = f.readAll();
            if (nome == u"dimensao.xls"_s) {
                const qsizetype p = b.indexOf(QByteArray("\x00\x02\x0e\x00", 4));
                QVERIFY(p > 0);
                // Row and column counts are overwritten as little-endian numbers of four and two
                // bytes, which leaves the length of the file as it was.
                qToLittleEndian(quint32(65536), b.data() + p + 8);
                qToLittleEndian(quint16(256), b.data() + p + 14);
            } else {
                // The shared texts record: its count of distinct texts.
                const qsizetype p = b.indexOf(QByteArray("\xfc\x00", 2));
                QVERIFY(p > 0);
                // The sheet has three distinct texts: Código, Razão and um. Finding 3 here
                // confirms that the short byte pattern matched the right record before it is
                // overwritten.
                QCOMPARE(qFromLittleEndian<quint32>(b.constData() + p + 8), quint32(3));
                qToLittleEndian(quint32(0x7fffffff), b.data() + p + 8);
            }
            // readAll() left the position at the end, where write() would append a second copy.
            // Going back to the start replaces the contents with the same number of bytes.
            f.seek(0);
            f.write(b);
        }
        // Half a kilobyte of tolerance: a case of 1 KB may take up to 1536 bytes. This keeps the
        // point of the test, a small file that declares a great deal.
        QVERIFY2(QFileInfo(arq).size() <= maximoKb * 1024 + 512, qPrintable(QString::number(QFileInfo(arq).size())));

        TSelImportacaoClientes janela;
        janela.show();
        const int clientes = Conta(u"SELECT COUNT(*) FROM Clientes"_s);
        // Memory in use is noted and the peak reset once the window is open, so the difference
        // below is what the import added, in megabytes, and not what the program already held.
        const qint64 antes = KbStatus("VmRSS:");
        ZeraPico();
        QElapsedTimer relogio;
        relogio.start();
        const QStringList log = Importa(janela, arq);
        const qint64 ms = relogio.elapsed();
        const qint64 picoMb = (KbStatus("VmHWM:") - antes) / 1024;
        // One second and 50 MB are the limits for a refusal, whatever the file declares.
        QVERIFY2(ms < 1000, qPrintable(QString::number(ms)));
        QVERIFY2(picoMb < 50, qPrintable(QString::number(picoMb)));
        QCOMPARE(Conta(u"SELECT COUNT(*) FROM Clientes"_s), clientes);
        // This is the one case that is read and not refused, so its reason is in the log and no
        // failure message is expected.
        if (motivo == u"coluna A"_s) {
            // Read, and nothing to import: the log says why.
            QVERIFY2(log.join(u'\n').contains(motivo), qPrintable(log.join(u'\n')));
            QCOMPARE(log.last(), u"Concluído: 0 importado(s), 0 erro(s)."_s);
        } else {
            QCOMPARE(m_mensagens.size(), 1);
            QVERIFY2(m_mensagens.first().startsWith(u"Não foi possível abrir o arquivo ! ("_s) && m_mensagens.first().contains(motivo),
                     qPrintable(m_mensagens.first()));
        }
        // After a refusal the window must be ready for another file.
        QVERIFY(janela.btnProcessar->isEnabled());
    }

    // Formula cells give their stored value; one saved without its value is
    // reported by cell and the import goes on.
    void Formulas()
    {
        const QString arq = Arquivo(u"formulas.xlsx"_s);
        // Makes a cell with its text inside it; the formula cells are written out by hand because
        // they differ in having a stored value or not.
        const auto texto = [](const char *ref, const char *t) {
            return QByteArray("<c r=\"") + ref + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
        };
        EscreveXlsxBruto(arq, "<sheetData>"
                              "<row r=\"1\">" + texto("A1", "Código") + texto("B1", "Razão") + "</row>"
                              "<row r=\"2\"><c r=\"A2\" t=\"str\"><f>\"8\"&amp;\"01\"</f><v>801</v></c>" + texto("B2", "Fórmula Ltda")
                              + "<c r=\"D2\"><f>11222333000100+81</f><v>11222333000181</v></c></row>"
                              "<row r=\"3\"><c r=\"A3\"><f>A2+1</f></c>" + texto("B3", "Sem Valor") + texto("D3", "55666777000299") + "</row>"
                              "<row r=\"4\">" + texto("A4", "x") + "<c r=\"B4\" t=\"str\"><f>UPPER(\"quarta\")</f></c>"
                              + texto("D4", "66777888000299") + "</row>"
                              "<row r=\"5\">" + texto("A5", "y") + texto("B5", "Quinta Formula") + texto("D5", "77888999000100") + "</row>"
                              "</sheetData>");
        TSelImportacaoClientes janela;
        const QStringList log = Importa(janela, arq);
        // Both the code 801 and the document come from formulas, one stored as text and the other
        // as a number, and each is taken from the stored value.
        QCOMPARE(Linha(u"SELECT DsCliente, CdCnpj FROM Clientes WHERE CdCliente = 801"_s),
                 u"Fórmula Ltda|11222333000181"_s);
        // A3 is in column A, but a formula without value is not an empty cell: it refuses its own
        // row and does not end the import. The row number is the sheet's own, titles included.
        QVERIFY2(log.contains(u"Linha 3 não importada: a célula A3 tem fórmula sem valor calculado"
                              " (abra a planilha no Excel e salve-a de novo)."_s), qPrintable(log.join(u'\n')));
        QVERIFY(log.contains(u"Linha 4 não importada: a célula B4 tem fórmula sem valor calculado"
                             " (abra a planilha no Excel e salve-a de novo)."_s));
        QCOMPARE(Conta(u"SELECT COUNT(*) FROM Clientes WHERE CdCnpj IN ('55666777000299', '66777888000299')"_s), 0);
        QCOMPARE(Conta(u"SELECT COUNT(*) FROM Clientes WHERE DsCliente = 'Quinta Formula'"_s), 1);
        // Rows 2 and 5 are imported, rows 3 and 4 refused. That row 5 got in shows that the import
        // went on past both.
        QCOMPARE(log.last(), u"Concluído: 2 importado(s), 2 erro(s)."_s);
    }

    // A CSV in either separator and either encoding reads like a sheet.
    void Csv_data()
    {
        QTest::addColumn<QString>("separador");
        QTest::addColumn<bool>("latin1");
        // The code serves as column A and as the end of the document, so each data row creates a
        // client of its own instead of updating the one before.
        QTest::addColumn<int>("codigo");
        QTest::newRow("; UTF-8") << u";"_s << false << 911;
        QTest::newRow("; Latin-1") << u";"_s << true << 912;
        QTest::newRow(", UTF-8") << u","_s << false << 913;
        QTest::newRow(", Latin-1") << u","_s << true << 914;
    }
    void Csv()
    {
        QFETCH(QString, separador);
        QFETCH(bool, latin1);
        QFETCH(int, codigo);
        // With ";" the name is written as "Ação , ""Comércio""" in quotes and must be read as Ação
        // , "Comércio". With "," the separator inside the name is the semicolon.
        const QString s = separador;
        // The other separator inside a quoted name, quotes doubled inside.
        const QString conteudo =
            u"Código"_s + s + u"Razão"_s + s + u"Fantasia"_s + s + u"Cnpj/Cpf"_s + s + u"Cidade"_s + s + u"Estado\r\n"_s
            + QString::number(codigo) + s + u"\"Ação "_s + (s == u";"_s ? u","_s : u";"_s) + u" \"\"Comércio\"\"\""_s + s
            + u"Ação Loja"_s + s + u"12.345.678/0001-"_s + QString::number(codigo) + s + u"São Paulo"_s + s + u"SP\r\n"_s;
        const QString arq = Arquivo(u"clientes%1.csv"_s.arg(codigo));
        QFile f(arq);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // In Latin-1 the "ó" of the first title is one byte, which followed by "d" is not valid
        // UTF-8. The reader has to notice this by the contents, as the file's name says nothing of
        // its encoding.
        f.write(latin1 ? conteudo.toLatin1() : conteudo.toUtf8());
        f.close();
        TSelImportacaoClientes janela;
        const QStringList log = Importa(janela, arq);
        QCOMPARE(log.last(), u"Concluído: 1 importado(s), 0 erro(s)."_s);
        QCOMPARE(Linha(u"SELECT c.DsCliente, c.DsFantasia, c.CdCnpj, d.DsCidade FROM Clientes c"
                       " LEFT JOIN Cidades d ON d.CdCidade = c.CdCidade WHERE c.CdCliente = :c"_s,
                       {{u"c"_s, codigo}}),
                 u"Ação %1 \"Comércio\"|Ação Loja|123456780001%2|SAO PAULO"_s.arg(s == u";"_s ? u","_s : u";"_s).arg(codigo));
    }

    // Rows the import refuses before the server: no name; with "3. Valida
    // CPF/CNPJ" on, a document failing its check digits. Each logged by row.
    void LinhasRecusadas()
    {
        const QString arq = Arquivo(u"recusadas.xlsx"_s);
        EscreveXlsx(arq, {{T("Código"), T("Razão"), T("Fantasia"), T("Cnpj/Cpf")},
                          {T("n"), V, V, T("529.982.247-25")},
                          {T("n"), T("CPF Ruim"), V, T("123.456.789-00")},
                          {T("n"), T("CNPJ Ruim"), V, T("11.222.333/0001-82")},
                          {T("n"), T("CPF Bom"), V, T("529.982.247-25")}});
        // The check is turned on for this test alone and the former value is put back at the end,
        // since the other tests use made-up documents.
        const bool antes = DMParametros->InValidaCpfCnpj;
        DMParametros->InValidaCpfCnpj = true;
        TSelImportacaoClientes janela;
        QStringList log = Importa(janela, arq);
        // Numbers in the log are the sheet's own: with the title in row 1, the first data row is
        // row 2.
        QVERIFY2(log.contains(u"Linha 2 não importada: Razão (coluna B) não informada."_s), qPrintable(log.join(u'\n')));
        QVERIFY(log.contains(u"Linha 3 não importada: CPF 12345678900 inválido (dígitos verificadores)."_s));
        QVERIFY(log.contains(u"Linha 4 não importada: CNPJ 11222333000182 inválido (dígitos verificadores)."_s));
        QCOMPARE(log.last(), u"Concluído: 1 importado(s), 3 erro(s)."_s);
        QCOMPARE(Conta(u"SELECT COUNT(*) FROM Clientes WHERE CdCpf = '12345678900' OR CdCnpj = '11222333000182'"
                       " OR COALESCE(DsCliente, '') = ''"_s), 0);
        // The nameless row has this same document, so the name also shows that it was the last row
        // that created the client.
        QCOMPARE(Linha(u"SELECT DsCliente FROM Clientes WHERE CdCpf = '52998224725'"_s), u"CPF Bom"_s);
        // With the check off the documents pass; the nameless row still not.
        DMParametros->InValidaCpfCnpj = false;
        // The same sheet again: both failing documents now pass and "CPF Bom" is updated, which
        // makes three, and the nameless row is the one error.
        log = Importa(janela, arq);
        DMParametros->InValidaCpfCnpj = antes;
        QCOMPARE(log.last(), u"Concluído: 3 importado(s), 1 erro(s)."_s);
        QCOMPARE(Conta(u"SELECT COUNT(*) FROM Clientes WHERE CdCpf = '12345678900'"_s), 1);
    }

    // A sheet whose column A is empty on the first data row says so, with
    // that column's own title, and for clients what to write there; written
    // as told, the client is imported with the next free code.
    void ColunaAVazia_data()
    {
        QTest::addColumn<bool>("clientes");
        QTest::addColumn<QStringList>("esperado");
        // The place left open takes the title found over column A, so the text speaks of Código or
        // Referência as the sheet does.
        const QString base = u"A coluna A (%1) da linha 2 está vazia: a importação termina na primeira linha com a"
                             " coluna A vazia, e nenhuma linha foi lida."_s;
        QTest::newRow("clientes") << true
                                  << QStringList{base.arg(u"Código"_s), u"Para um cliente novo, sem código, escreva 0 na"
                                                                        " coluna A: ele recebe o próximo código livre."_s};
        QTest::newRow("produtos") << false << QStringList{base.arg(u"Referência"_s)};
    }

    void ColunaAVazia()
    {
        QFETCH(bool, clientes);
        QFETCH(QStringList, esperado);
        const QString arq = Arquivo(clientes ? u"semcodigo.xlsx"_s : u"semreferencia.xlsx"_s);
        std::unique_ptr<TSelImportacaoPlanilha> janela;
        if (clientes) {
            EscreveXlsx(arq, {{T("Código"), T("Razão")}, {V, T("Sem código"), V, T("52998224725")}});
            janela = std::make_unique<TSelImportacaoClientes>();
        } else {
            EscreveXlsx(arq, {{T("Referência"), T("Descrição")}, {V, T("Sem referência")}});
            // Held by its own type first, because the firm's field belongs to the product window.
            // The firm has to be set, or the import would be refused before reading the sheet.
            auto *p = new TSelImportacaoProdutos;
            p->EditCdFornecedor->setText(u"1"_s);
            janela.reset(p);
        }
        QStringList log = Importa(*janela, arq);
        // The lines after "Importando Arquivo...": the explanation, then the
        // final count.
        const qsizetype i = log.indexOf(u"Importando Arquivo..."_s);
        QVERIFY2(i >= 0, qPrintable(log.join(u'\n')));
        // Compares whatever follows the opening lines, so an extra or missing line of explanation
        // fails too.
        QCOMPARE(log.mid(i + 1), esperado + QStringList{u"Concluído: 0 importado(s), 0 erro(s)."_s});
        if (!clientes)
            return;
        // Worked out before the import, since afterwards the new client would be part of the
        // maximum. An empty table would give 1.
        const int proximo = Conta(u"SELECT COALESCE(MAX(CdCliente), 0) + 1 FROM Clientes"_s);
        // A 0 fills column A, so the import does not stop, but it is no key: the client gets the
        // next code. This is the advice that the log gave, carried out.
        EscreveXlsx(arq, {{T("Código"), T("Razão")}, {T("0"), T("Sem código"), V, T("39053344705")}});
        log = Importa(*janela, arq);
        QCOMPARE(log.last(), u"Concluído: 1 importado(s), 0 erro(s)."_s);
        QCOMPARE(Linha(u"SELECT DsCliente FROM Clientes WHERE CdCpf = '39053344705' AND CdCliente = %1"_s.arg(proximo)),
                 u"Sem código"_s);
    }

    // A login tied to agent 1 imports: its own client is updated; a new
    // client, of no agent, is refused by the server and the log says why in
    // words, not with the server's English.
    void ImportaVinculado()
    {
        // Agent 41 and a client tied to it. The sheet then brings that client's document and one
        // that nobody holds, which gives one update and one refusal.
        ExecutaVarios(u"INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia) VALUES (41, 'Agente', 'Ag');"
                      "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdCnpj, InTipoPessoa, InStatus,"
                      " CdRepresentante) VALUES (4101, 'Do Agente', 'Do Agente', '27865757000102', 1, 1, 41);"_s);
        const QString arq = Arquivo(u"vinculado.xlsx"_s);
        EscreveXlsx(arq, {{T("Código"), T("Razão")},
                          {T("0"), T("Do Agente Renomeado"), V, T("27.865.757/0001-02")},
                          {T("0"), T("Novo Sem Agente"), V, T("19.131.243/0001-97")}});
        QStringList log;
        {
            // The tied login is limited to this block, so the queries after it are not run under
            // it.
            const TUsuarioVinculado vinculado(*Login, 41);
            TSelImportacaoClientes janela;
            log = Importa(janela, arq);
        }
        // The refusal takes two lines, the general one and then the rule that was broken, and
        // their order is checked by position.
        const qsizetype i = log.indexOf(u"Gravação recusada: o seu usuário não tem permissão para esta operação."_s);
        QVERIFY2(i >= 0, qPrintable(log.join(u'\n')));
        QCOMPARE(log.value(i + 1), u"Um usuário ligado a um vendedor só grava clientes desse vendedor."_s);
        // Neither PostgreSQL's wording nor its code for insufficient privilege, 42501, may reach
        // the clerk.
        for (const QString &l : log)
            QVERIFY2(!l.contains(u"ERROR"_s) && !l.contains(u"42501"_s), qPrintable(l));
        QCOMPARE(log.last(), u"Concluído: 1 importado(s), 1 erro(s)."_s);
        QCOMPARE(Linha(u"SELECT DsCliente FROM Clientes WHERE CdCliente = 4101"_s), u"Do Agente Renomeado"_s);
        QCOMPARE(Conta(u"SELECT COUNT(*) FROM Clientes WHERE CdCnpj = '19131243000197'"_s), 0);
    }

    // A document that two registered clients hold (one as its CNPJ, one as
    // its CPF, keys listed out of order) updates the lowest key, as a
    // look-up by the document finds it; the other stays as it was. A
    // document with a letter beyond ASCII is found in other letter case. As
    // an untied login, then as one tied to the agent of them all.
    void DocumentoDeDoisClientes()
    {
        // Client 4203 goes in before 4202, so the first row inserted is not the one with the
        // lowest key. Taking whichever row comes first would update the wrong client.
        ExecutaVarios(u"INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia) VALUES (42, 'Agente', 'Ag')"
                      " ON CONFLICT DO NOTHING;"
                      "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdCnpj, CdCpf, InTipoPessoa, InStatus,"
                      " CdRepresentante) VALUES (4203, 'Terceiro', 'Terceiro', NULL, '61777888000144', 0, 1, 42),"
                      " (4202, 'Segundo', 'Segundo', '61777888000144', NULL, 1, 1, 42),"
                      " (4204, 'Quarto', 'Quarto', '61777888000144  ', NULL, 1, 1, 42),"
                      " (4205, 'Acentuado', 'Acentuado', 'éabc1', NULL, 1, 1, 42);"_s);
        const QString arq = Arquivo(u"dois.xlsx"_s);
        // Agent 0 stands for the untied login. The second pass uses another name, otherwise its
        // update could not be told from the first one's.
        for (const int agente : {0, 42}) {
            const QString nome = agente == 0 ? u"Renomeado Livre"_s : u"Renomeado Vinculado"_s;
            EscreveXlsx(arq, {{T("Código"), T("Razão")},
                              {T("0"), QVariant(nome), V, T("61.777.888/0001-44")},
                              {T("0"), QVariant(nome), V, T("ÉABC1")}});
            QStringList log;
            {
                // A pointer, because the tied login is needed in one of the two passes. It is
                // declared before the window and so outlives it.
                std::unique_ptr<TUsuarioVinculado> vinculado;
                if (agente > 0)
                    vinculado = std::make_unique<TUsuarioVinculado>(*Login, agente);
                TSelImportacaoClientes janela;
                log = Importa(janela, arq);
            }
            QCOMPARE(log.last(), u"Concluído: 2 importado(s), 0 erro(s)."_s);
            // The four clients in one text: 4202 and 4205 take the sheet's name, while 4203 and
            // 4204 stay as they were. 4205 was registered with a small é and is found by the
            // capital one.
            QCOMPARE(Linha(u"SELECT string_agg(CdCliente || ':' || DsCliente, ',' ORDER BY CdCliente) FROM Clientes"
                           " WHERE CdCliente BETWEEN 4202 AND 4205"_s),
                     u"4202:%1,4203:Terceiro,4204:Quarto,4205:%1"_s.arg(nome));
        }
    }

    // One document twice in a sheet: the second row updates what the first
    // created, its contact named again, as when each row is written alone.
    void MesmoDocumentoDuasVezes()
    {
        const QString arq = Arquivo(u"duas.xlsx"_s);
        EscreveXlsx(arq, {{T("Código")},
                          {T("n"), T("Primeiro"), V, T("33.222.111/0001-00"), T("Lages"), T("SC"), V, V, V, V, V, V, V, V,
                           T("Ana"), V},
                          {T("n"), T("Segundo"), V, T("33222111000100"), V, V, V, V, V, V, V, V, V, V, T("ANA"), V}});
        TSelImportacaoClientes janela;
        // Both rows count as imported although they end in one client.
        QCOMPARE(Importa(janela, arq).last(), u"Concluído: 2 importado(s), 0 erro(s)."_s);
        // The second row gives the name and has no city; the city of the first row is kept.
        QCOMPARE(Linha(u"SELECT COUNT(*), MIN(c.DsCliente), upper(MIN(d.DsCidade)) FROM Clientes c"
                       " LEFT JOIN Cidades d ON d.CdCidade = c.CdCidade WHERE c.CdCnpj = '33222111000100'"_s),
                 u"1|Segundo|LAGES"_s);
        // One contact, now spelled as in the second row: "ANA" found "Ana" instead of adding to
        // it.
        QCOMPARE(Linha(u"SELECT COUNT(*), MIN(p.DsPessoa) FROM Pessoas p JOIN Clientes c ON c.CdCliente = p.CdCliente"
                       " WHERE c.CdCnpj = '33222111000100'"_s),
                 u"1|ANA"_s);
    }

    // An unknown firm stops the product import before its first row: no
    // product, group or unit is left behind.
    void RepresentadaDesconhecida()
    {
        const QString arq = Arquivo(u"firma.xlsx"_s);
        EscreveXlsx(arq, {{T("Referência"), T("Descrição")},
                          {T("z-1"), T("Novo"), V, V, V, T("Grupo Órfão"), T("Unidade Órfã")}});
        // Adds up three tables, because an import can create a group or a unit before the product
        // itself. One number is then enough to show that something was left behind.
        const auto contagem = [] {
            return Conta(u"SELECT (SELECT COUNT(*) FROM Produtos) + (SELECT COUNT(*) FROM GruposProduto)"
                         " + (SELECT COUNT(*) FROM Unidmed)"_s);
        };
        const int antes = contagem();
        TSelImportacaoProdutos janela;
        janela.EditCdFornecedor->setText(u"99"_s);
        QCOMPARE(Importa(janela, arq), QStringList());
        QCOMPARE(m_mensagens, QStringList{u"Representada não cadastrado(a) !"_s});
        QCOMPARE(contagem(), antes);
        // The import itself refuses too, whatever window runs it.
        TImportaProdutos importacao(99);
        // Goes past the window and its check of the field, so the refusal must come from the
        // import itself.
        QVERIFY_THROWS_EXCEPTION(EErro, importacao.ImportarPlanilha(arq));
        QCOMPARE(contagem(), antes);
    }

    // During a 20.000-row import another workstation saves a new client and
    // a new product, each within a second: the import holds no key lock
    // longer than one of its batches.
    void OutraEstacaoDuranteImportacao_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::newRow("clientes") << u"Clientes"_s;
        QTest::newRow("produtos") << u"Produtos"_s;
    }
    void OutraEstacaoDuranteImportacao()
    {
        QFETCH(QString, tabela);
        const bool produtos = tabela == u"Produtos"_s;
        // Large enough for the other process to wait for 1000 committed rows and then save twice
        // while the import still has rows to write.
        constexpr int Linhas = 20000;
        TLinhasPlanilha linhas{{T("Código")}};
        linhas.reserve(Linhas + 1);
        // The names begin with "Lote ", which is what the other process counts. Documents are
        // 50000000000 + i, eleven digits and no two alike, while city, contact, group and unit
        // repeat and so are mostly looked up.
        for (int i = 0; i < Linhas; ++i) {
            if (produtos)
                linhas.push_back({QString(u"L%1"_s).arg(i), QString(u"Lote %1"_s).arg(i), T("1,5"), V, V, T("Lote"), T("pc")});
            else
                linhas.push_back({T("n"), QString(u"Lote %1"_s).arg(i), V, QString(u"%1"_s).arg(50000000000LL + i),
                                  T("Cidade do Lote"), T("SP"), V, V, V, V, V, V, V, V, T("Contato")});
        }
        const QString arq = Arquivo(u"lote%1.xlsx"_s.arg(tabela));
        EscreveXlsx(arq, linhas, true);
        linhas.clear();
        // Started before the import, because the click below does not return until the import has
        // ended. The process waits by itself for the rows to appear.
        auto outra = TBancoTeste::IniciaTrabalhador({m_sessao->Banco.NomeBanco(), tabela});
        std::unique_ptr<TSelImportacaoPlanilha> janela;
        if (produtos) {
            auto *j = new TSelImportacaoProdutos;
            // Firm 2, so these products stay apart from the one that the other process saves for
            // firm 1.
            j->EditCdFornecedor->setText(u"2"_s);
            janela.reset(j);
        } else {
            janela = std::make_unique<TSelImportacaoClientes>();
        }
        janela->show();
        const QStringList log = Importa(*janela, arq);
        QCOMPARE(log.last(), u"Concluído: %1 importado(s), 0 erro(s)."_s.arg(Linhas));
        // It may have finished while the import still ran.
        QVERIFY(outra->state() == QProcess::NotRunning || outra->waitForFinished(120000));
        QCOMPARE(outra->exitStatus(), QProcess::NormalExit);
        // A code of 3 would mean that the rows did not appear within two minutes, and 1 that one
        // of its statements failed.
        QCOMPARE(outra->exitCode(), 0);
        const QList<QByteArray> r = outra->readAllStandardOutput().trimmed().split(' ');
        // Milliseconds for the client, milliseconds for the product and the rows committed by
        // then, as Trabalhador() prints them.
        QCOMPARE(r.size(), 3);
        qInfo("outra estação: cliente em %s ms, produto em %s ms, com %s linhas da importação gravadas", r.at(0).constData(),
              r.at(1).constData(), r.at(2).constData());
        // A save that had to wait for the whole import, and not just for one batch, would take
        // longer than this second.
        QVERIFY2(r.at(0).toInt() < 1000, r.at(0).constData());
        QVERIFY2(r.at(1).toInt() < 1000, r.at(1).constData());
        // Saved while the import was writing.
        QVERIFY2(r.at(2).toInt() < Linhas, r.at(2).constData());
        // The other process saves a client whichever table is being imported, so the number is 1
        // after the first data row and 2 after the second. It relies on both rows running in this
        // order.
        QCOMPARE(Conta(u"SELECT COUNT(*) FROM Clientes WHERE DsCliente = 'Outra Estação'"_s), produtos ? 2 : 1);
    }

    // Only "Fechar" closes the window.
    void Fechamento()
    {
        TSelImportacaoClientes janela;
        janela.show();
        // Escape and close() are the usual ways to reject a dialog, and both have to leave it
        // open.
        QTest::keyClick(&janela, Qt::Key_Escape);
        QVERIFY(janela.isVisible());
        janela.close();
        QVERIFY(janela.isVisible());
        QTest::mouseClick(janela.btnFechar, Qt::LeftButton);
        QVERIFY(!janela.isVisible());
    }
};

int main(int argc, char *argv[])
{
    // Stands before the choice between worker and tests, so the second process gets its own as
    // well.
    TCasaTemporaria casa;
    // The same program serves as the other workstation. This has to be decided before an
    // application object exists, since Trabalhador() makes its own and Qt allows one per process.
    // It is also why QTEST_MAIN is not used.
    if (TBancoTeste::EhTrabalhador())
        return Trabalhador(argc, argv);
    QApplication app(argc, argv);
    // Sets the default locale so that the results do not depend on the settings of the machine
    // that runs the tests.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Declared after the application object and therefore destroyed before it.
    TestImportaPlanilhas t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_ImportaPlanilhas.moc"
