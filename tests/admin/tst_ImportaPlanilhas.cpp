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
#include "shell/UJanelasMenu.h"
#include "support/CasaTemporaria.h"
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
#include <QTemporaryDir>
#include <QTest>

namespace {
QVariant T(const char *s)
{
    return QString::fromUtf8(s);
}
const QVariant V;  // empty cell

// The values of one row of a query, joined by "|" (NULL as "~").
QString Linha(const QString &sql, const TParametros &p = {})
{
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
} // namespace

class TestImportaPlanilhas : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QTemporaryDir m_dir;
    QStringList m_mensagens;

    QString Arquivo(const QString &nome) const { return m_dir.filePath(nome); }

    // Runs the window's import of `arquivo` as the clerk does: types the
    // path, presses the button; gives the window's log.
    QStringList Importa(TSelImportacaoPlanilha &janela, const QString &arquivo, bool pular = true)
    {
        janela.EditArquivo->setText(arquivo);
        janela.cbPularLinha->setChecked(pular);
        QTest::mouseClick(janela.btnProcessar, Qt::LeftButton);
        return janela.LinhasLog();
    }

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
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return true;
        });
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdCnpj, InTipoPessoa, InStatus)"
            " VALUES (7, 'Antigo', 'Antigo', '99999999000191', 1, 1);"
            "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (1, 'Firma Um', 'Um'),"
            " (2, 'Firma Dois', 'Dois');"
            "INSERT INTO Unidmed (CdUnidadeMedida, DsUnidadeMedida, DsSigla) VALUES (1, 'Peça', 'PC');"));
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        DefineRoteiroJanelas({});
        m_sessao.reset();
    }
    void init() { m_mensagens.clear(); }

    void Conversoes_data()
    {
        QTest::addColumn<QString>("rotina");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("cpf") << "doc" << " 123.456.789-09 " << "12345678909";
        QTest::newRow("cnpj") << "doc" << "12.345.678/0001-95" << "12345678000195";
        QTest::newRow("cnpj asterisco") << "doc" << "*12 345 678*" << "12345678";
        QTest::newRow("ddd parenteses zero") << "ddd" << "(047) 3333-4444" << "47";
        QTest::newRow("ddd sem zero") << "ddd" << "(47) 3333-4444" << "47";
        QTest::newRow("fixo com ddd") << "fone" << "(047) 3333-4444" << "3333-4444";
        QTest::newRow("fixo sem ddd") << "fone" << "3333-4444" << "3333-4444";
        QTest::newRow("celular onze") << "fone" << "(47) 99876-5432" << "99876-5432";
        QTest::newRow("celular com zero") << "fone" << "047 99876 5432" << "99876-5432";
        QTest::newRow("celular sem ddd") << "fone" << "998765432" << "99876-5432";
        QTest::newRow("fixo dez digitos") << "fone" << "1932345678" << "3234-5678";
        QTest::newRow("vazio") << "fone" << "" << "";
        QTest::newRow("decimal virgula") << "dec" << "12,5" << "12.5";
        QTest::newRow("decimal ponto") << "dec" << "12.50" << "0";
        QTest::newRow("decimal texto") << "dec" << "abc" << "0";
        QTest::newRow("decimal vazio") << "dec" << "  " << "nada";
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
            r = TImportaClientes::NumeroTelefone(TImportaClientes::LimpaTelefone(entrada));
        } else {
            const auto v = TImportaProdutos::Decimal(entrada);
            r = v ? v->ParaTexto() : QStringLiteral("nada");
        }
        QCOMPARE(r, esperado);
    }

    // The reader gives each cell as the imports expect it, from shared and
    // inline texts, numbers and date-formatted numbers, on the first sheet.
    void LeitorXlsx_data()
    {
        QTest::addColumn<bool>("inline_");
        QTest::newRow("textos compartilhados") << false;
        QTest::newRow("textos na planilha") << true;
    }
    void LeitorXlsx()
    {
        QFETCH(bool, inline_);
        const QString arq = Arquivo(QStringLiteral("leitor%1.xlsx").arg(inline_));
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
        QCOMPARE(p.Celula(0, 1), QStringLiteral("12345678000195"));
        QCOMPARE(p.Celula(0, 2), QStringLiteral("12,5"));
        QCOMPARE(p.Celula(0, 3), QStringLiteral("05/03/2024"));
        QCOMPARE(p.Celula(1, 0), QString());
        QCOMPARE(p.Celula(1, 1), QStringLiteral("  com espaços "));
        QCOMPARE(p.Celula(1, 2), QStringLiteral("-0,25"));
        QCOMPARE(p.Celula(1, 3), QStringLiteral("7"));
        QCOMPARE(p.Celula(2, 0), QString());
        QCOMPARE(p.Celula(3, 0), QStringLiteral("linha 4"));
        QCOMPARE(p.Celula(9, 9), QString());
    }

    void LeitorErros()
    {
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
        QCOMPARE(TLeitorPlanilha::TextoData(45356.0), QStringLiteral("05/03/2024"));
        QCOMPARE(TLeitorPlanilha::TextoData(45356.5), QStringLiteral("05/03/2024 12:00:00"));
        QCOMPARE(TLeitorPlanilha::TextoData(0.75), QStringLiteral("18:00:00"));
        QCOMPARE(TLeitorPlanilha::TextoData(0, true), QStringLiteral("01/01/1904"));
        QCOMPARE(TLeitorPlanilha::TextoNumero(0.1 + 0.2), QStringLiteral("0,3"));
    }

    // The window's first import: conversions, matching, creations, contacts,
    // the log and the counts, a refused row reported while the rest goes on.
    void ImportaClientes()
    {
        const QString arq = Arquivo(QStringLiteral("clientes.xlsx"));
        EscreveXlsx(arq, SheetClientes());
        const int cidadesAntes = Conta(QStringLiteral("SELECT COUNT(*) FROM Cidades"));
        TSelImportacaoClientes janela;
        janela.show();
        const QStringList log = Importa(janela, arq);
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Importação concluída !")});

        const QStringList esperado = {
            QStringLiteral("Arquivo utilizado: ") + arq + QStringLiteral("..."),
            QStringLiteral("Importando Arquivo..."),
            QStringLiteral("Cliente: 12345678000195: Alfa Comércio Ltda"),
            QStringLiteral("Cliente: 12345678909: Beto Silva"),
            QStringLiteral("Cliente: : Sem Documento"),
            QStringLiteral("Cliente: 11222333000181: Chave Tomada"),
        };
        QCOMPARE(log.mid(0, esperado.size()), esperado);
        // The refused client: the server's duplicate-key message, then the next row.
        QVERIFY2(log.value(6).contains(QLatin1String("duplicate key")) || log.value(6).contains(QLatin1String("duplicada")),
                 qPrintable(log.value(6)));
        QCOMPARE(log.value(7), QStringLiteral("Cliente: 44555666000177: Gama Ltda"));
        QVERIFY2(log.value(8).contains(QLatin1String("fk_cidades_estados"), Qt::CaseInsensitive), qPrintable(log.value(8)));
        QCOMPARE(log.value(9), QStringLiteral("Cliente: 123456789012: Delta"));
        QCOMPARE(log.value(10), QStringLiteral("Concluído: 4 importado(s), 1 erro(s)."));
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
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Cidades WHERE DsCidade = 'Sao Jose dos Campos'")), 1);
        // The refused city leaves the client without one.
        QCOMPARE(Linha(QStringLiteral("SELECT CdCliente, CdCidade FROM Clientes WHERE CdCnpj = '44555666000177'")),
                 QStringLiteral("502|~"));
        // A registered city, found by name and state in other letters.
        QCOMPARE(Linha(QStringLiteral("SELECT CdCliente, CdCidade, InTipoPessoa, DsTelefone FROM Clientes"
                                      " WHERE CdCnpj = '123456789012'")),
                 QStringLiteral("503|1|1|3322-1100"));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Cidades")), cidadesAntes + 2);
        QCOMPARE(Linha(QStringLiteral("SELECT CdEstado FROM Cidades WHERE DsCidade = 'Cidade da Chave'")),
                 QStringLiteral("RS"));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Pessoas WHERE DsPessoa = 'Ninguém'")), 0);
        // Rows after the empty column A and the refused row are not there.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE CdCnpj IN ('99888777000166',"
                                      " '88777666000155', '11222333000181')")),
                 0);
        QCOMPARE(Linha(QStringLiteral("SELECT DsCliente, CdCnpj FROM Clientes WHERE CdCliente = 7")),
                 QStringLiteral("Antigo|99999999000191"));
        QCOMPARE(Linha(QStringLiteral("SELECT string_agg(c.CdCliente || ':' || DsPessoa, ',' ORDER BY DsPessoa)"
                                      " FROM Pessoas p JOIN Clientes c ON c.CdCliente = p.CdCliente")),
                 QStringLiteral("503:Ana,501:Beto,500:Maria"));
    }

    // A second import updates the same clients: no new client, city or
    // contact, and column A no longer re-keys a client found by its document.
    void ReimportaClientes()
    {
        auto linhas = SheetClientes();
        linhas[1][0] = T("600");               // another key for Alfa: ignored
        linhas[1][1] = T("Alfa Comércio S.A.");
        linhas[1][14] = T("maria ");           // the same contact in other letters
        linhas[2][8] = V;                      // an empty cell clears the column
        const QString arq = Arquivo(QStringLiteral("clientes2.xlsx"));
        EscreveXlsx(arq, linhas);
        const int clientes = Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes"));
        const int cidades = Conta(QStringLiteral("SELECT COUNT(*) FROM Cidades"));
        const int pessoas = Conta(QStringLiteral("SELECT COUNT(*) FROM Pessoas"));
        TSelImportacaoClientes janela;
        const QStringList log = Importa(janela, arq);
        QCOMPARE(log.last(), QStringLiteral("Concluído: 4 importado(s), 1 erro(s)."));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes")), clientes);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Cidades")), cidades);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Pessoas")), pessoas);
        QCOMPARE(Linha(QStringLiteral("SELECT CdCliente, DsCliente FROM Clientes WHERE CdCnpj = '12345678000195'")),
                 QStringLiteral("500|Alfa Comércio S.A."));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE CdCliente = 600")), 0);
        QCOMPARE(Linha(QStringLiteral("SELECT DsPessoa FROM Pessoas WHERE CdCliente = 500")), QStringLiteral("maria"));
        QCOMPARE(Linha(QStringLiteral("SELECT DsCelular FROM Clientes WHERE CdCliente = 501")), QStringLiteral("~"));
    }

    // "Cancelar" during the rows undoes everything the import wrote.
    void CancelaImportacao()
    {
        TLinhasPlanilha linhas{{T("Código")}};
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
            QVERIFY(janela.btnCancelar->isEnabled());
            QVERIFY(!janela.btnFechar->isEnabled());
            janela.btnCancelar->click();
        }, Qt::QueuedConnection);
        const QStringList log = Importa(janela, arq);
        QCOMPARE(log.last(), QStringLiteral("Importação cancelada: nenhum registro foi gravado."));
        QVERIFY(log.contains(QStringLiteral("Cliente: 77700001000: Cancelado 0")));
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Importação cancelada ! Nada foi gravado.")});
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Clientes")), clientes);
        QVERIFY(janela.btnFechar->isEnabled());
        QVERIFY(!janela.btnCancelar->isEnabled());
    }

    void FalhasArquivo()
    {
        TSelImportacaoClientes janela;
        Importa(janela, Arquivo(QStringLiteral("nao-existe.xlsx")));
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Arquivo inexistente !")});
        m_mensagens.clear();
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
        TLeitorPlanilha p;
        p.Abre(arq);
        QCOMPARE(p.Celula(1, 3), QStringLiteral("33444555000122"));
        QCOMPARE(p.Celula(2, 0), QStringLiteral("710"));
        TSelImportacaoClientes janela;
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
            auto &caixa = dynamic_cast<TCaixaTexto &>(d);
            pergunta = d.windowTitle() + u'|' + caixa.Label1->text() + u'|' + QFileInfo(caixa.Edit1->text()).fileName();
            caixa.Edit1->setText(destino);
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
        DefineRoteiroJanelas({});
        QFile f(destino);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), janela.LinhasLog().join(u'\n') + u'\n');
        QCOMPARE(janela.LinhasLog().size(), 3);
    }

    void ImportaProdutos()
    {
        DMParametros->PcCustosFixos = Moeda(5);
        DMParametros->PcTransporte = Moeda(2);
        DMParametros->PcImpostos = Moeda(9);
        DMParametros->PcComissoes = Moeda(3);
        DMParametros->PcMargem = Moeda(30);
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
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // No firm: refused before anything is read.
        QCOMPARE(Importa(janela, arq), QStringList());
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Representada não informada !")});
        m_mensagens.clear();
        // An unknown firm is told on leaving the field.
        janela.EditCdFornecedor->setFocus();
        QTest::keyClicks(janela.EditCdFornecedor, QStringLiteral("99"));
        janela.EditArquivo->setFocus();
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Representada não cadastrado(a) !")});
        m_mensagens.clear();
        janela.EditCdFornecedor->setText(QStringLiteral("1"));
        janela.EditArquivo->setFocus();
        QCOMPARE(janela.EditDsFornecedor->text(), QStringLiteral("Firma Um"));

        const QStringList log = Importa(janela, arq);
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Importação concluída !")});
        QCOMPARE(log.value(2), QStringLiteral("Produto: ab-1: Cadeira"));
        QCOMPARE(log.value(3), QStringLiteral("Produto: cao-2: Mesa"));
        QCOMPARE(log.value(4), QStringLiteral("Produto: : Sem referência"));
        QCOMPARE(log.value(5), QStringLiteral("Produto: REFERENCIA-LONGA-DEMAIS-21: Longa"));
        QVERIFY2(log.value(6).contains(QLatin1String("varying(20)")), qPrintable(log.value(6)));
        QCOMPARE(log.value(7), QStringLiteral("Produto: c-3: Banco"));
        QCOMPARE(log.value(8), QStringLiteral("Produto: d-4: Sofá"));
        QVERIFY2(log.value(9).contains(QLatin1String("varying(200)")), qPrintable(log.value(9)));
        QCOMPARE(log.last(), QStringLiteral("Concluído: 4 importado(s), 1 erro(s)."));
        QCOMPARE(log.size(), 11);
        QCOMPARE(Linha(QStringLiteral("SELECT CdGrupoProduto, CdUnidadeMedida FROM Produtos"
                                      " WHERE NrProdutoFornecedor = 'D-4'")),
                 QStringLiteral("~|1"));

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
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM GruposProduto")), 2);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Unidmed")), 2);
        QCOMPARE(Linha(QStringLiteral("SELECT p.CdUnidadeMedida = q.CdUnidadeMedida FROM Produtos p, Produtos q"
                                      " WHERE p.NrProdutoFornecedor = 'CAO-2' AND q.NrProdutoFornecedor = 'C-3'")),
                 QStringLiteral("true"));

        // Again for the same firm: prices updated, empty cells keep theirs,
        // nothing created; for another firm a second set.
        linhas[1][2] = V;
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
        janela.EditCdFornecedor->setText(QStringLiteral("2"));
        QCOMPARE(Importa(janela, arq).last(), QStringLiteral("Concluído: 4 importado(s), 1 erro(s)."));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Produtos")), produtos + 4);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM GruposProduto")), 3);
    }

    // Both windows open from their main-menu entries.
    void Menu()
    {
        RegistraImportacoes();
        QStringList abertas;
        DefineRoteiroJanelas([&](QDialog &d) {
            abertas << QString::fromLatin1(d.metaObject()->className()) + u':' + d.windowTitle();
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
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        janela.EditArquivo->setFocus();
        QTest::keyClicks(janela.EditArquivo, arq);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), janela.cbPularLinha);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), janela.btnProcessar);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(janela.LinhasLog().value(3), QStringLiteral("Concluído: 1 importado(s), 0 erro(s)."));
        QCOMPARE(Linha(QStringLiteral("SELECT DsCliente FROM Clientes WHERE CdCnpj = '55666777000188'")),
                 QStringLiteral("Teclado Ltda"));
    }

    // Only "Fechar" closes the window.
    void Fechamento()
    {
        TSelImportacaoClientes janela;
        janela.show();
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
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TestImportaPlanilhas t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_ImportaPlanilhas.moc"
