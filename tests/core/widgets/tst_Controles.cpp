// The bound data entry controls (masked edit, CPF/CNPJ, date, time) driven
// offscreen over real tables of a test database.

#include "UMensagens.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "support/BancoTeste.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBCnpjCpf.h"
#include "widgets/UDBDate.h"
#include "widgets/UDBTime.h"
#include "widgets/TREdit.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// Drops mask literals and blanks, so a masked text can be compared with the digits that were
// typed: "000.000.001-91" gives "00000000191".
QString SoDigitos(const QString &t)
{
    QString r;
    for (QChar c : t)
        if (c.isDigit())
            r += c;
    return r;
}

// The check digits by the published rules (weights 10..2 / 11..2 for a CPF,
// 5..2,9..2 / 6..2,9..2 for a CNPJ; remainder below 2 gives 0).
QString DigitosCpfPublicados(const QString &nove)
{
    // Example with 000000001: the final 1 has weight 2, the sum is 2, the remainder 2 and the
    // digit 11 - 2 = 9. With that 9 appended and weights from 11, the sum is 1*3 + 9*2 = 21, the
    // remainder 10 and the digit 1, hence 00000000191.
    auto digito = [](const QString &base, int pesoInicial) {
        int s = 0;
        for (int i = 0; i < base.size(); ++i)
            s += base[i].digitValue() * (pesoInicial - i);
        const int r = s % 11;
        return r < 2 ? 0 : 11 - r;
    };
    const int d1 = digito(nove, 10);
    // The second digit covers the first one too. Starting one weight higher keeps the last
    // position at weight 2.
    const int d2 = digito(nove + QString::number(d1), 11);
    return QString::number(d1) + QString::number(d2);
}

// Each character counts as its code minus 48, so '0'..'9' are 0..9 and
// 'A'..'Z' 17..42 (IN RFB 2.229/2024).
QString DigitosCnpjPublicados(const QString &doze)
{
    auto digito = [](const QString &base) {
        int s = 0, peso = 2;
        // Walking from the right makes the last character weigh 2 whatever the length, so one loop
        // serves both the twelve-character base and the thirteen-character one. After 9 the weight
        // starts again at 2.
        for (int i = int(base.size()) - 1; i >= 0; --i) {
            // For 12ABC34501DE the letters A to E count 17 to 21. The sum is 459, the remainder by
            // 11 is 8 and the first digit 3; with the 3 appended the sum is 424, the remainder 6
            // and the second digit 5, hence 12ABC34501DE35.
            s += (base[i].unicode() - 48) * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        const int r = s % 11;
        return r < 2 ? 0 : 11 - r;
    };
    const int d1 = digito(doze);
    const int d2 = digito(doze + QString::number(d1));
    return QString::number(d1) + QString::number(d2);
}

// The numbers differ from run to run, so a check that uses them must print the value that failed.
QString Aleatorios(int n)
{
    QString r;
    for (int i = 0; i < n; ++i)
        r += QChar(u'0' + QRandomGenerator::global()->bounded(10));
    return r;
}

QString AleatoriosAlfanumericos(int n)
{
    // Upper case alone, since the code-minus-48 rule gives 17 to 42 for those letters; 'a' would
    // count 49.
    static const QString caracteres = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString r;
    for (int i = 0; i < n; ++i)
        r += caracteres[QRandomGenerator::global()->bounded(int(caracteres.size()))];
    return r;
}

// A window with one control under test and a plain edit to move the focus to.
struct Janela {
    // The window becomes the parent of the control it receives and deletes it with itself, so that
    // control has to be created with new, not on the stack. The tests declare the Janela after the
    // dataset, which makes the control go first and the dataset last.
    QWidget janela;
    QLineEdit *outro;
    QPushButton *cancelar;

    explicit Janela(QWidget *controle)
    {
        auto *layout = new QVBoxLayout(&janela);
        // The control enters the window before the other widgets, which makes it the first to take
        // the focus when the window is shown; numeroComFormato counts on that.
        layout->addWidget(controle);
        outro = new QLineEdit(&janela);
        outro->setObjectName(QStringLiteral("outro"));
        layout->addWidget(outro);
        cancelar = new QPushButton(QStringLiteral("Cancelar"), &janela);
        cancelar->setObjectName(QStringLiteral("bbCancelar"));
        layout->addWidget(cancelar);
        janela.show();
        QApplication::setActiveWindow(&janela);
    }
    // Focus events reach a widget only in an active window, so tests check this before they type
    // or move the focus.
    bool Ativa() { return QTest::qWaitForWindowActive(&janela); }
    // Leaving a control is what makes it check and write its text. The focus change is handled
    // before setFocus returns, so the result can be checked on the next line.
    void Sai() { outro->setFocus(Qt::TabFocusReason); }
};

// As the platform delivers it: press and release, then the second press as a double click.
void DuploClique(QWidget *w, QPoint p)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
    QTest::mouseDClick(w, Qt::LeftButton, {}, p);
}

// Types over the whole text of a focused control.
void Digita(QLineEdit *e, const QString &texto)
{
    // Backspace over the selection empties the text and also puts the dataset in edit, so an empty
    // texto simulates a user erasing the value. With a mask the literals stay and typing goes by
    // position, so the cursor must return to 0 or the first characters would land in the wrong
    // places.
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    e->setCursorPosition(0);
    QTest::keyClicks(e, texto);
}

} // namespace

// The tests share one upgraded database, and init puts the same few rows back before each test and
// each data row. The usual path is to open a table, bind a control, place it in a Janela, type,
// leave, and then compare the message, the field and finally the stored column. Messages are
// captured in a list, so no dialog waits for an answer.
class TestControles : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    // Texts shown since init or since the last ExigeMensagem that matched.
    QStringList m_mensagens;

    // Compares the whole list, so a second message fails as surely as a wrong one, and an empty
    // argument demands silence. The list is emptied afterwards so that one test can check several
    // steps. A failed QCOMPARE leaves this helper alone: the test is marked as failed, but the
    // caller goes on.
    void ExigeMensagem(const QString &esperada)
    {
        QCOMPARE(m_mensagens, esperada.isEmpty() ? QStringList() : QStringList{esperada});
        m_mensagens.clear();
    }

    // Opens a table ordered by its key, which makes the first record predictable; a composite key
    // separates its fields with a semicolon. The caller owns the dataset, and controls get just a
    // plain pointer to it.
    std::unique_ptr<TTabela> Tabela(const QString &nome, const QString &chave)
    {
        auto t = std::make_unique<TTabela>();
        t->TableName = nome;
        t->IndexFieldNames = chave;
        t->Open();
        return t;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<TBancoTeste>(QStringLiteral("controles"));
        // The tests need the application's real columns, since widths and types such as
        // VARCHAR(50) decide how the controls behave.
        m_banco->AplicaUpgrade();
        // Returning true answers the message at once. The lambda uses this object, so
        // cleanupTestCase removes it before the database goes.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return true;
        });
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        m_banco.reset();
    }
    void init()
    {
        m_mensagens.clear();
        // History rows name a customer, so they leave before the customers.
        Executa(QStringLiteral("DELETE FROM HistoricoClientes"));
        Executa(QStringLiteral("DELETE FROM Clientes"));
        Executa(QStringLiteral("DELETE FROM Cartorios"));
        // A CPF with correct digits: the sums 210 and 255 leave the remainders 1 and 2, hence 0
        // and 9.
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, CdCpf) VALUES (1, 'Ana', '12345678909')"));
        Executa(QStringLiteral("INSERT INTO Cartorios (CdCartorio, DsCartorio, CdCnpj, CdCidade) "
                               "VALUES (1, 'Primeiro Ofício', '11222333000181', 7)"));
        // The odd times are deliberate. The 250 milliseconds in DtHistorico reveal whether
        // changing the date loses part of the time, and the 45 seconds in DtRetorno reveal what
        // changing the time does to them.
        Executa(QStringLiteral("INSERT INTO HistoricoClientes (CdCliente, CdHistorico, DtHistorico, DtRetorno) "
                               "VALUES (1, 1, '2024-03-10 14:35:20.250', '2024-01-02 17:00:45')"));
    }

    // ------------------------------------------------------------ CPF / CNPJ

    void cpfAoSair_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("validar");
        QTest::addColumn<bool>("literais");
        QTest::addColumn<QString>("mensagemCpf");
        QTest::addColumn<QString>("mensagem");
        // Three cases share this column: an invalid QVariant means the typing is refused, a valid
        // but null one means that null is written, and anything else is the stored text.
        QTest::addColumn<QVariant>("gravado");  // invalid: the field keeps its value

        const QVariant mantem;
        QTest::newRow("correto") << "00000000191" << true << false << "" << "" << QVariant("00000000191");
        QTest::newRow("com literais") << "00000000191" << true << true << "" << "" << QVariant("000.000.001-91");
        QTest::newRow("dígito errado") << "00000000192" << true << false << "" << "Valor digitado com erro." << mantem;
        // InvalidCPFMsg takes the place of the default text for wrong check digits.
        QTest::newRow("mensagem própria") << "00000000192" << true << false << "CPF Inválido !" << "CPF Inválido !" << mantem;
        QTest::newRow("dez dígitos") << "0000000019" << true << false << "" << "Digite o CPF completo." << mantem;
        // An incomplete number is refused even with Validar off; that flag turns off just the
        // check digits, as the next row shows.
        QTest::newRow("dez dígitos sem validar") << "0000000019" << false << false << "" << "Digite o CPF completo." << mantem;
        QTest::newRow("errado sem validar") << "00000000192" << false << false << "" << "" << QVariant("00000000192");
        // Eleven equal digits satisfy the arithmetic: the sums 54 and 65 both leave remainder 10,
        // which gives 1 and 1. The control accepts such a number.
        QTest::newRow("um dígito repetido") << "11111111111" << true << false << "" << "" << QVariant("11111111111");
        // A QVariant built from a type alone is valid and null, which sets this row apart from the
        // refused ones.
        QTest::newRow("apagado") << "" << true << false << "" << "" << QVariant(QMetaType::fromType<QString>());
    }
    void cpfAoSair()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, validar);
        QFETCH(bool, literais);
        QFETCH(QString, mensagemCpf);
        QFETCH(QString, mensagem);
        QFETCH(QVariant, gravado);

        auto tab = Tabela(QStringLiteral("Clientes"), QStringLiteral("CdCliente"));
        auto *cpf = new TDBCnpjCpf;
        cpf->Validar = validar;
        cpf->SetSaveLiterals(literais);
        cpf->InvalidCPFMsg = mensagemCpf;
        cpf->SetDataSource(tab.get());
        cpf->SetDataField(QStringLiteral("CdCpf"));
        Janela j(cpf);
        QVERIFY(j.Ativa());
        QCOMPARE(cpf->displayText(), QStringLiteral("123.456.789-09"));
        // While the dataset is browsing the control is read-only, yet the first accepted key opens
        // the edit, as the state after Digita shows.
        QVERIFY(cpf->isReadOnly());

        Digita(cpf, digitado);
        QCOMPARE(tab->State(), TEstadoDataSet::dsEdit);
        j.Sai();
        ExigeMensagem(mensagem);
        TField &campo = tab->FieldByName(QStringLiteral("CdCpf"));
        if (!gravado.isValid()) {
            // Refused: the focus stays, the typing stays, the field is untouched.
            QVERIFY(cpf->hasFocus());
            QCOMPARE(SoDigitos(cpf->text()), digitado);
            QCOMPARE(campo.AsString(), QStringLiteral("12345678909"));
            // Posting is abandoned with the same message.
            try {
                // The value was refused on leaving, but the control still holds it, so Post asks
                // for it again and must meet the same refusal instead of saving the old value.
                tab->Post();
                QFAIL("a gravação deveria ter sido recusada");
            } catch (const EErro &e) {
                QCOMPARE(e.Mensagem(), mensagem);
            }
            return;
        }
        QVERIFY(!cpf->hasFocus());
        QCOMPARE(campo.IsNull(), gravado.isNull());
        if (gravado.isNull()) {
            // Null is written even for a required field; the dataset's own check refuses the post.
            campo.Required = true;
            // The field is made required just for this attempt and released again, so that the
            // same null can be posted below.
            QVERIFY_THROWS_EXCEPTION(EErroValidacao, tab->Post());
            campo.Required = false;
        }
        if (!gravado.isNull())
            QCOMPARE(campo.AsString(), gravado.toString());
        tab->Post();
        const QVariant banco = ValorUnico(QStringLiteral("SELECT CdCpf FROM Clientes WHERE CdCliente = 1"));
        // A null and an empty text give the same toString, so nullness is compared separately.
        QCOMPARE(banco.isNull(), gravado.isNull());
        QCOMPARE(banco.toString(), gravado.toString());
        // Shown unfocused with the mask, whatever the stored form.
        if (!gravado.isNull())
            QCOMPARE(cpf->displayText(), FormataTextoMascara(QStringLiteral("999.999.999-99;0; "), SoDigitos(gravado.toString())));
    }

    void cnpjAoSair_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagemCnpj");
        QTest::addColumn<QString>("mensagem");

        QTest::addColumn<bool>("literais");
        // No row here erases the number, which leaves the empty text free to stand for a refusal.
        QTest::addColumn<QString>("gravado");  // empty: the field keeps its value

        QTest::newRow("correto") << "45997418000153" << "" << "" << false << "45997418000153";
        // A sum of 0 leaves remainder 0, so both check digits are 0 and the number is accepted.
        QTest::newRow("zeros") << "00000000000000" << "" << "" << false << "00000000000000";
        QTest::newRow("dígito errado") << "11222333000182" << "" << "Valor digitado com erro." << false << "";
        QTest::newRow("primeiro dígito errado") << "11222333000191" << "CNPJ Inválido !" << "CNPJ Inválido !" << false
                                                << "";
        QTest::newRow("treze dígitos") << "1122233300018" << "" << "Digite o CNPJ completo." << false << "";
        // The alphanumeric CNPJ: letters in the first twelve positions, upper case.
        QTest::newRow("alfanumérico") << "12ABC34501DE35" << "" << "" << false << "12ABC34501DE35";
        QTest::newRow("alfanumérico minúsculo") << "12abc34501de35" << "" << "" << false << "12ABC34501DE35";
        QTest::newRow("alfanumérico com literais") << "12ABC34501DE35" << "" << "" << true << "12.ABC.345/01DE-35";
        // Separators typed by the user fall on the mask's own literals and do not take up
        // positions.
        QTest::newRow("alfanumérico digitado com a máscara") << "12.abc.345/01de-35" << "" << "" << false
                                                             << "12ABC34501DE35";
        // The sum 1290 leaves remainder 3 and gives 8; the second sum, 1408, divides exactly by 11
        // and gives 0, which covers the branch for remainders below 2.
        QTest::newRow("alfanumérico só letras") << "ABCDEFGHIJKL80" << "" << "" << false << "ABCDEFGHIJKL80";
        QTest::newRow("alfanumérico dígito errado") << "12ABC34501DE36" << "" << "Valor digitado com erro." << false
                                                    << "";
        // D in place of C adds 1 at weight 9: the sum goes from 459 to 468, the remainder from 8
        // to 6 and the expected digit from 3 to 5.
        QTest::newRow("alfanumérico letra trocada") << "12ABD34501DE35" << "CNPJ Inválido !" << "CNPJ Inválido !"
                                                    << false << "";
        // The two check positions take digits alone, so the letter leaves the number incomplete,
        // not wrong, and the message says so.
        QTest::newRow("letra no dígito verificador") << "12ABC34501DEA5" << "" << "Digite o CNPJ completo." << false
                                                     << "";
    }
    void cnpjAoSair()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, mensagemCnpj);
        QFETCH(QString, mensagem);
        QFETCH(bool, literais);
        QFETCH(QString, gravado);

        auto tab = Tabela(QStringLiteral("Cartorios"), QStringLiteral("CdCartorio"));
        auto *cnpj = new TDBCnpjCpf;
        cnpj->SetMaskType(mtCNPJ);
        cnpj->SetSaveLiterals(literais);
        cnpj->InvalidCNPJMsg = mensagemCnpj;
        // A text that must not appear: it would show up in the messages if the control picked the
        // CPF message for a CNPJ.
        cnpj->InvalidCPFMsg = QStringLiteral("não é esta");
        cnpj->SetDataSource(tab.get());
        cnpj->SetDataField(QStringLiteral("CdCnpj"));
        Janela j(cnpj);
        QVERIFY(j.Ativa());
        QCOMPARE(cnpj->displayText(), QStringLiteral("11.222.333/0001-81"));

        Digita(cnpj, digitado);
        j.Sai();
        ExigeMensagem(mensagem);
        const QString campo = tab->FieldByName(QStringLiteral("CdCnpj")).AsString();
        QCOMPARE(campo, gravado.isEmpty() ? QStringLiteral("11222333000181") : gravado);
        // The focus stays in the control exactly in the rows that expect a message.
        QCOMPARE(cnpj->hasFocus(), !mensagem.isEmpty());
    }

    // CNPJs numeric and alphanumeric, right and wrong (the federal revenue's
    // own example "12.ABC.345/01DE-35" among them).
    void cnpjCorreto_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<bool>("correto");
        QTest::newRow("numérico") << "11222333000181" << true;
        QTest::newRow("numérico errado") << "11222333000180" << false;
        QTest::newRow("exemplo da receita") << "12ABC34501DE35" << true;
        // The routine accepts lower case by itself, without relying on the control having
        // converted the letters.
        QTest::newRow("exemplo em minúsculas") << "12abc34501de35" << true;
        QTest::newRow("primeiro dígito errado") << "12ABC34501DE45" << false;
        QTest::newRow("segundo dígito errado") << "12ABC34501DE34" << false;
        QTest::newRow("letra trocada") << "12ABC34501DF35" << false;
        // Letters and digits alternate. The sums 709 and 707 leave the remainders 5 and 3, hence 6
        // and 8.
        QTest::newRow("intercalado") << "A1B2C3D4E5F668" << true;
        QTest::newRow("só letras") << "ABCDEFGHIJKL80" << true;
        QTest::newRow("letra no dígito") << "12ABC34501DE3A" << false;
        QTest::newRow("símbolo") << "12ABC34501D#35" << false;
        QTest::newRow("com a máscara") << "12.ABC.345/01DE-35" << false;  // the routine takes the 14 characters
        QTest::newRow("curto") << "12ABC34501DE3" << false;
    }
    void cnpjCorreto()
    {
        QFETCH(QString, cnpj);
        QFETCH(bool, correto);
        QCOMPARE(TDBCnpjCpf::CnpjCorreto(cnpj), correto);
    }

    // The check-digit routines agree with the published rules.
    void digitosVerificadores()
    {
        QVERIFY(TDBCnpjCpf::CpfCorreto(QStringLiteral("00000000191")));
        QVERIFY(!TDBCnpjCpf::CpfCorreto(QStringLiteral("00000000192")));
        QVERIFY(TDBCnpjCpf::CnpjCorreto(QStringLiteral("11222333000181")));
        // Each round builds a number from the independent calculation above, which the control's
        // routine must accept, and then spoils one check digit at a time, which it must refuse.
        for (int i = 0; i < 3000; ++i) {
            const QString nove = Aleatorios(9);
            const QString cpf = nove + DigitosCpfPublicados(nove);
            QVERIFY2(TDBCnpjCpf::CpfCorreto(cpf), qPrintable(cpf));
            for (int e = 0; e < 2; ++e) {
                QString errado = cpf;
                // The digit moves forward by 1 to 9 places modulo 10, so it can't come back to
                // itself: 7 with a draw of 4 becomes (7 + 1 + 4) % 10 = 2.
                errado[9 + e] = QChar(u'0' + (errado[9 + e].digitValue() + 1 + QRandomGenerator::global()->bounded(9)) % 10);
                QVERIFY2(!TDBCnpjCpf::CpfCorreto(errado), qPrintable(errado));
            }
            // Odd rounds use plain digits and even rounds letters and digits, 1500 of each.
            const QString doze = i % 2 ? Aleatorios(12) : AleatoriosAlfanumericos(12);
            const QString cnpj = doze + DigitosCnpjPublicados(doze);
            QVERIFY2(TDBCnpjCpf::CnpjCorreto(cnpj), qPrintable(cnpj));
            for (int e = 0; e < 2; ++e) {
                QString errado = cnpj;
                // Even in an alphanumeric CNPJ positions 12 and 13 hold digits, so digitValue is
                // valid there.
                errado[12 + e] = QChar(u'0' + (errado[12 + e].digitValue() + 1 + QRandomGenerator::global()->bounded(9)) % 10);
                QVERIFY2(!TDBCnpjCpf::CnpjCorreto(errado), qPrintable(errado));
            }
        }
    }

    void trocaDeTipo()
    {
        Executa(QStringLiteral("UPDATE Clientes SET CdCpf = '00000000191'"));
        auto tab = Tabela(QStringLiteral("Clientes"), QStringLiteral("CdCliente"));
        // This control sits on the stack because no window adopts it. Being declared after the
        // dataset, it is destroyed first.
        TDBCnpjCpf cpf;
        QCOMPARE(cpf.MaskType(), mtCPF);
        QVERIFY(!cpf.SaveLiterals());
        QVERIFY(cpf.Validar);
        cpf.SetDataSource(tab.get());
        // The field name is found whatever its letter case.
        cpf.SetDataField(QStringLiteral("cdcpf"));
        QCOMPARE(cpf.displayText(), QStringLiteral("000.000.001-91"));
        const int larguraCpf = cpf.width();
        QVERIFY(larguraCpf >= 89);

        cpf.SetMaskType(mtCNPJ);
        // Changing the kind also resizes the control, as the CNPJ mask has more positions to show.
        QVERIFY(cpf.width() >= 113);
        QVERIFY(cpf.width() > larguraCpf);
        // Eleven stored digits run through a fourteen-position mask: the last three positions stay
        // blank, and Text returns the digits followed by those three blanks, without the literals.
        QCOMPARE(cpf.displayText(), QStringLiteral("00.000.000/191 -  "));
        QCOMPARE(cpf.Text(), QStringLiteral("00000000191   "));

        // A null field shows nothing in either mask.
        cpf.SetMaskType(mtCPF);
        tab->Edit();
        tab->FieldByName(QStringLiteral("CdCpf")).Clear();
        // Null must give an empty text, not the blank positions of the mask, or it could not be
        // told from a value of blanks.
        QCOMPARE(cpf.Text(), QString());
        cpf.SetMaskType(mtCNPJ);
        QCOMPARE(cpf.Text(), QString());
    }

    // ------------------------------------------------------------ following the dataset

    void segueODataSet()
    {
        auto tab = Tabela(QStringLiteral("Clientes"), QStringLiteral("CdCliente"));
        Executa(QStringLiteral("INSERT INTO Clientes (CdCliente, DsCliente, CdCpf) VALUES (2, 'Bia', '00000000191')"));
        // The second customer was inserted directly on the server after the table was opened, so
        // the dataset has to read again to see it.
        tab->Refresh();
        TDBCnpjCpf cpf;
        // The field name may come before the dataset: it is kept, nothing is shown, and the
        // binding completes when the source arrives.
        cpf.SetDataField(QStringLiteral("CdCpf"));
        QCOMPARE(cpf.Text(), QString());
        cpf.SetDataSource(tab.get());
        QCOMPARE(cpf.displayText(), QStringLiteral("123.456.789-09"));
        tab->Next();
        QCOMPARE(cpf.displayText(), QStringLiteral("000.000.001-91"));
        QVERIFY(cpf.isReadOnly());
        tab->Edit();
        QVERIFY(!cpf.isReadOnly());
        // A value set by code, not by typing, must appear in the control at once.
        tab->FieldByName(QStringLiteral("CdCpf")).SetValue(QStringLiteral("11111111111"));
        QCOMPARE(cpf.displayText(), QStringLiteral("111.111.111-11"));
        tab->Cancel();
        QVERIFY(cpf.isReadOnly());
        QCOMPARE(cpf.displayText(), QStringLiteral("000.000.001-91"));
        // The link's own read-only flag keeps it read-only while editing.
        cpf.SetReadOnly(true);
        tab->Edit();
        QVERIFY(cpf.isReadOnly());
        tab->Cancel();
        cpf.SetReadOnly(false);
        tab->Close();
        QCOMPARE(cpf.Text(), QString());
        tab->Open();
        // Reopening starts at the first record again, so the customer shown is 1 and no longer 2.
        QCOMPARE(cpf.displayText(), QStringLiteral("123.456.789-09"));
        // A dataset that goes away is forgotten.
        tab.reset();
        QCOMPARE(cpf.DataSource(), nullptr);
        QCOMPARE(cpf.Text(), QString());
    }

    void teclas()
    {
        auto tab = Tabela(QStringLiteral("Clientes"), QStringLiteral("CdCliente"));
        auto *cpf = new TDBCnpjCpf;
        cpf->SetDataSource(tab.get());
        cpf->SetDataField(QStringLiteral("CdCpf"));
        Janela j(cpf);
        QVERIFY(j.Ativa());
        cpf->setFocus(Qt::TabFocusReason);

        // A letter starts nothing; a digit puts the dataset in edit and is typed.
        cpf->setCursorPosition(0);
        // The CPF mask refuses the letter, and a refused key must not open an edit on a record the
        // user didn't change.
        QTest::keyClick(cpf, Qt::Key_A);
        QCOMPARE(tab->State(), TEstadoDataSet::dsBrowse);
        QTest::keyClick(cpf, Qt::Key_9);
        QCOMPARE(tab->State(), TEstadoDataSet::dsEdit);
        // With a mask, typing replaces the character under the cursor: the 9 takes the place of
        // the 1 and the rest does not move.
        QCOMPARE(cpf->displayText(), QStringLiteral("923.456.789-09"));

        // Escape shows the field's value again; leaving then writes nothing.
        QTest::keyClick(cpf, Qt::Key_Escape);
        QCOMPARE(cpf->displayText(), QStringLiteral("123.456.789-09"));
        QCOMPARE(cpf->selectedText(), cpf->text());
        // Escape also clears the link's modified mark. Without that, leaving the control would
        // write the value again.
        QVERIFY(!cpf->DataLink()->IsModified());
        j.Sai();
        QVERIFY(m_mensagens.isEmpty());
        QCOMPARE(tab->FieldByName(QStringLiteral("CdCpf")).AsString(), QStringLiteral("12345678909"));

        // Ctrl+Delete needs the dataset editing (its own error), then clears the field.
        tab->Cancel();
        cpf->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cpf, Qt::Key_Delete, Qt::ControlModifier);
        ExigeMensagem(QStringLiteral("O registro não está em modo de inclusão ou alteração."));
        QVERIFY(!tab->FieldByName(QStringLiteral("CdCpf")).IsNull());
        // Unlike Ctrl+Delete, a plain Delete edits the text and so opens the edit by itself. After
        // that the same Ctrl+Delete is accepted and sets the field to null.
        QTest::keyClick(cpf, Qt::Key_Delete);
        QCOMPARE(tab->State(), TEstadoDataSet::dsEdit);
        QTest::keyClick(cpf, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(tab->FieldByName(QStringLiteral("CdCpf")).IsNull());
        QCOMPARE(cpf->Text(), QString());
        tab->Post();
        QVERIFY(ValorUnico(QStringLiteral("SELECT CdCpf FROM Clientes")).isNull());
    }

    // A typed value not yet written reaches the table through the link update before posting.
    void gravaAntesDoPost()
    {
        auto tab = Tabela(QStringLiteral("Clientes"), QStringLiteral("CdCliente"));
        auto *cpf = new TDBCnpjCpf;
        cpf->SetSaveLiterals(true);
        cpf->SetDataSource(tab.get());
        cpf->SetDataField(QStringLiteral("CdCpf"));
        Janela j(cpf);
        QVERIFY(j.Ativa());
        Digita(cpf, QStringLiteral("11111111111"));
        // Posted from a toolbar button: the control never lost the focus.
        tab->Post();
        // The literals show that the value went through the control's normal conversion on its way
        // to the table, not through a shortcut.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT CdCpf FROM Clientes")).toString(), QStringLiteral("111.111.111-11"));
    }

    // The plain bound edit: characters the field refuses, alignment, the hook before writing.
    void editBase()
    {
        auto tab = Tabela(QStringLiteral("Cartorios"), QStringLiteral("CdCartorio"));
        auto *cidade = new TCustomDBEdit;
        cidade->SetDataSource(tab.get());
        cidade->SetDataField(QStringLiteral("CdCidade"));
        auto *nome = new TCustomDBEdit;
        nome->SetDataSource(tab.get());
        nome->SetDataField(QStringLiteral("DsCartorio"));
        // The hook receives the text by reference just before it is written, so what it leaves
        // there is what the field gets and what the control then shows.
        nome->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *link, QString &texto) {
            QVERIFY(link->Field());
            texto = texto.toUpper();
        };
        Janela j(cidade);
        j.janela.layout()->addWidget(nome);
        QVERIFY(j.Ativa());
        QCOMPARE(cidade->text(), QStringLiteral("7"));
        // The alignment follows the field: numbers to the right, text to the left.
        QVERIFY(cidade->alignment() & Qt::AlignRight);
        QVERIFY(nome->alignment() & Qt::AlignLeft);

        // The integer field refuses the x, so "4x2" becomes 42 and not an error on leaving.
        Digita(cidade, QStringLiteral("4x2"));
        QCOMPARE(cidade->text(), QStringLiteral("42"));
        Digita(nome, QStringLiteral("Segundo of"));
        // keyClicks turns characters into key codes and does not cover the accented letter, so
        // that one is sent as a key event carrying its text.
        QTest::sendKeyEvent(QTest::Click, nome, Qt::Key_unknown, QStringLiteral("í"), Qt::NoModifier);
        QTest::keyClicks(nome, QStringLiteral("cio"));
        // Moving on to the name control already wrote the city; the name itself waits for Sai.
        QCOMPARE(tab->FieldByName(QStringLiteral("CdCidade")).AsInteger(), 42);
        j.Sai();
        QCOMPARE(nome->text(), QStringLiteral("SEGUNDO OFÍCIO"));
        tab->Post();
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsCartorio FROM Cartorios")).toString(), QStringLiteral("SEGUNDO OFÍCIO"));
        QVERIFY(m_mensagens.isEmpty());
    }

    // Typing stops at the column's width: 80 characters into DsFantasia
    // (VARCHAR(50)) keep the first 50 and the save goes through.
    void digitacaoLimitadaAColuna()
    {
        auto tab = Tabela(QStringLiteral("Clientes"), QStringLiteral("CdCliente"));
        QCOMPARE(tab->FieldByName(QStringLiteral("DsFantasia")).Size(), 50);
        QCOMPARE(tab->FieldByName(QStringLiteral("DsCliente")).Size(), 100);
        // A field without a text width reports 0, which must not be taken as a limit of zero
        // characters.
        QCOMPARE(tab->FieldByName(QStringLiteral("CdCliente")).Size(), 0);
        auto *fantasia = new TCustomDBEdit;
        fantasia->SetDataSource(tab.get());
        fantasia->SetDataField(QStringLiteral("DsFantasia"));
        Janela j(fantasia);
        QVERIFY(j.Ativa());
        QCOMPARE(fantasia->maxLength(), 50);
        // The phrase has 27 characters; three times makes 81, cut to 80, which is 30 more than the
        // column holds.
        const QString longo = QStringLiteral("Loja de Confeccoes Exemplo ").repeated(3).left(80);
        Digita(fantasia, longo);
        QCOMPARE(fantasia->text(), longo.left(50));
        // Return moves the focus on, and leaving is what writes the text.
        QTest::keyClick(fantasia, Qt::Key_Return);
        QVERIFY(!fantasia->hasFocus());
        tab->Post();
        QVERIFY(m_mensagens.isEmpty());
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DsFantasia FROM Clientes")).toString(), longo.left(50));
    }

    // A window's mask on a bound edit: the value read from the table is shown
    // through it (stored with or without the literals), typing fills it and
    // the field gets the value as the mask's save flag says.
    void mascaraDaJanela_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("lido");
        QTest::addColumn<QString>("mostradoLido");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<bool>("clicado");  // focus by a click, typing where the cursor is

        // An edit mask has three parts separated by semicolons: the positions, a flag that is 1 to
        // store the literals and 0 to leave them out, and the character shown in empty positions,
        // a space here.
        const QString placa0 = QStringLiteral(">lll\\-9999;0; ");
        const QString placa1 = QStringLiteral(">lll\\-9999;1; ");
        const QString fone0 = QStringLiteral("!\\(99\\)9999-9999;0; ");
        const QString fone1 = QStringLiteral("!\\(99\\)9999-9999;1; ");
        const QString cep = QStringLiteral("99999\\-999;0; ");
        // A run of 49 free positions after the upper-case mark: one fewer than DsFantasia holds,
        // but many more than DsPlaca.
        const QString maiusculas = QStringLiteral(">%1;0; ").arg(QString(49, u'c'));
        QTest::newRow("placa sem literais") << "Veiculos" << "DsPlaca" << placa0 << "xyz9876" << "XYZ-9876"
                                            << "abc1234" << "ABC-1234" << "ABC1234" << false;
        QTest::newRow("placa com literais") << "Veiculos" << "DsPlaca" << placa1 << "XYZ-9876" << "XYZ-9876"
                                            << "abc1234" << "ABC-1234" << "ABC-1234" << false;
        // The stored value already has its hyphen although the mask stores none. It must be
        // recognised and not shown twice, and the next save drops it.
        QTest::newRow("placa lida com literais, gravada sem") << "Veiculos" << "DsPlaca" << placa0 << "XYZ-9876"
                                                              << "XYZ-9876" << "abc1234" << "ABC-1234" << "ABC1234" << false;
        QTest::newRow("telefone sem literais") << "Clientes" << "DsTelefone" << fone0 << "1144445555"
                                               << "(11)4444-5555" << "2133334444" << "(21)3333-4444" << "2133334444" << false;
        QTest::newRow("telefone com literais") << "Clientes" << "DsTelefone" << fone1 << "1144445555"
                                               << "(11)4444-5555" << "2133334444" << "(21)3333-4444"
                                               << "(21)3333-4444" << false;
        QTest::newRow("telefone com os literais digitados") << "Clientes" << "DsTelefone" << fone0 << "(11)4444-5555"
                                                            << "(11)4444-5555" << "(21)3333-4444" << "(21)3333-4444"
                                                            << "2133334444" << false;
        QTest::newRow("cep") << "Clientes" << "CdCep" << cep << "01310100" << "01310-100" << "70040010" << "70040-010"
                             << "70040010" << false;
        // An empty value shows just the hyphen once the blanks are trimmed. Typing follows a mouse
        // focus without placing the cursor, so the control itself has to start at the first
        // position.
        QTest::newRow("cep vazio") << "Clientes" << "CdCep" << cep << "" << "-" << "70040010" << "70040-010"
                                   << "70040010" << true;
        // Free text in upper case: the empty positions after it are not stored.
        QTest::newRow("maiúsculas") << "Clientes" << "DsFantasia" << maiusculas << "Loja Velha" << "LOJA VELHA"
                                    << "azul claro" << "AZUL CLARO" << "AZUL CLARO" << false;
        // A mask wider than the column (DsPlaca is VARCHAR(10)): typing stops at its width.
        QTest::newRow("maiúsculas além da coluna") << "Veiculos" << "DsPlaca" << maiusculas << "abc" << "ABC"
                                                   << "abcdefghijklmnop" << "ABCDEFGHIJ" << "ABCDEFGHIJ" << false;
    }
    void mascaraDaJanela()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, campo);
        QFETCH(QString, mascara);
        QFETCH(QString, lido);
        QFETCH(QString, mostradoLido);
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QFETCH(QString, gravado);
        QFETCH(bool, clicado);

        Executa(QStringLiteral("DELETE FROM Veiculos"));
        Executa(QStringLiteral("INSERT INTO Veiculos (CdVeiculo, CdCliente) VALUES (1, 1)"));
        // The mask rows work on two tables; the key column decides the order and the record that
        // is read back.
        const QString chave = tabela == u"Veiculos" ? QStringLiteral("CdVeiculo") : QStringLiteral("CdCliente");
        const QString consulta = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1").arg(campo, tabela, chave);
        Executa(QStringLiteral("UPDATE %1 SET %2 = :v").arg(tabela, campo), {{QStringLiteral("v"), lido}});

        auto tab = Tabela(tabela, chave);
        auto *e = new TCustomDBEdit;
        e->SetDataSource(tab.get());
        e->SetDataField(campo);
        e->SetEditMask(mascara);
        Janela j(e);
        QVERIFY(j.Ativa());
        // Empty positions appear as blanks at the ends, so the comparison trims them.
        QCOMPARE(e->displayText().trimmed(), mostradoLido);
        // Focused, the same value through the mask.
        e->setFocus(Qt::TabFocusReason);
        QCOMPARE(e->displayText().trimmed(), mostradoLido);

        if (clicado) {
            // Leaves and comes back as a click would, leaving the cursor where the control puts
            // it. Digita would hide a wrong position by moving it to 0.
            j.Sai();
            e->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(e, digitado);
        } else {
            Digita(e, digitado);
        }
        // With a mask too, typing must open the edit by itself.
        QCOMPARE(tab->State(), TEstadoDataSet::dsEdit);
        QCOMPARE(e->displayText().trimmed(), mostrado);
        j.Sai();
        ExigeMensagem(QString());
        QCOMPARE(tab->FieldByName(campo).AsString(), gravado);
        // After leaving, the control shows the field's value again; it must look the same even
        // when the literals were not stored.
        QCOMPARE(e->displayText().trimmed(), mostrado);
        tab->Post();
        QCOMPARE(ValorUnico(consulta).toString(), gravado);

        // Read again from the table: shown through the mask.
        tab->Close();
        tab->Open();
        QCOMPARE(e->displayText().trimmed(), mostrado);
        // Closing and reopening the dataset must not replace the mask the window has set.
        QCOMPARE(e->EditMask(), mascara);
    }

    // A number with a display format: formatted while the control is not
    // being edited, plain while it is; the typed value is stored.
    void numeroComFormato_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("lido");
        QTest::addColumn<QString>("mostradoLido");
        QTest::addColumn<QString>("editadoLido");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("gravado");

        // Editing uses a decimal comma and no thousands separator: 1234,5 is shown as 1.234,50 and
        // stored as 1234.5000, with the four decimals of the column.
        QTest::newRow("valor") << "#,##0.00" << "90" << "90,00" << "90" << "1234,5" << "1.234,50" << "1234.5000";
        QTest::newRow("milhares") << "#,##0.00" << "1234.5" << "1.234,50" << "1234,5" << "2500,75" << "2.500,75"
                                  << "2500.7500";
        // The format rounds just what is shown: 1.234.567,89 appears on leaving, while the third
        // decimal reaches the table as .8910.
        QTest::newRow("negativo") << "#,##0.00" << "-7.25" << "-7,25" << "-7,25" << "-1234567,891"
                                  << "-1.234.567,89" << "-1234567.8910";
        QTest::newRow("quatro casas") << "#,##0.0000" << "0.5" << "0,5000" << "0,5" << "3,1416" << "3,1416"
                                      << "3.1416";
        QTest::newRow("sem formato") << "" << "90" << "90" << "90" << "12,5" << "12,5" << "12.5000";
    }
    void numeroComFormato()
    {
        QFETCH(QString, formato);
        QFETCH(QString, lido);
        QFETCH(QString, mostradoLido);
        QFETCH(QString, editadoLido);
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QFETCH(QString, gravado);

        Executa(QStringLiteral("UPDATE Clientes SET VlLimite = :v"), {{QStringLiteral("v"), lido}});
        auto tab = Tabela(QStringLiteral("Clientes"), QStringLiteral("CdCliente"));
        // Set before the control is bound, so the first display already follows it.
        tab->FieldByName(QStringLiteral("VlLimite")).DisplayFormat = formato;
        auto *e = new TCustomDBEdit;
        e->SetDataSource(tab.get());
        e->SetDataField(QStringLiteral("VlLimite"));
        Janela j(e);
        QVERIFY(j.Ativa());
        // The window gave the control the focus on showing.
        QCOMPARE(e->text(), editadoLido);
        j.Sai();
        QCOMPARE(e->text(), mostradoLido);
        e->setFocus(Qt::TabFocusReason);
        QCOMPARE(e->text(), editadoLido);
        j.Sai();
        QCOMPARE(e->text(), mostradoLido);
        // Entering and leaving twice changed the text between its two forms, but that is not
        // typing: the dataset must still be browsing.
        QCOMPARE(tab->State(), TEstadoDataSet::dsBrowse);

        Digita(e, digitado);
        QCOMPARE(e->text(), digitado);
        j.Sai();
        ExigeMensagem(QString());
        QCOMPARE(e->text(), mostrado);
        tab->Post();
        // The server converts the number to text, so the comparison sees the exact decimals
        // without passing through a floating-point value.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT VlLimite::text FROM Clientes")).toString(), gravado);
        // Back in the control: the stored value to edit, without the format.
        e->setFocus(Qt::TabFocusReason);
        // What comes back is the value as typed, for example 1234,5, not the four stored decimals.
        QCOMPARE(e->text(), digitado);
    }

    // Enter moves to the next control and Esc stays in the control: neither
    // reaches the window's default or cancel button (a bound edit and a
    // number edit).
    void teclasNaoChegamAosBotoes_data()
    {
        QTest::addColumn<bool>("ligado");
        QTest::newRow("edit ligado") << true;
        QTest::newRow("edit de número") << false;
    }
    void teclasNaoChegamAosBotoes()
    {
        QFETCH(bool, ligado);
        auto tab = Tabela(QStringLiteral("Clientes"), QStringLiteral("CdCliente"));
        // A QDialog is needed here because it reacts to these keys by itself: Return presses the
        // default button and Escape closes it.
        QDialog janela;
        auto *layout = new QVBoxLayout(&janela);
        QLineEdit *controle;
        if (ligado) {
            auto *e = new TCustomDBEdit;
            e->SetDataSource(tab.get());
            e->SetDataField(QStringLiteral("DsCliente"));
            controle = e;
        } else {
            controle = new TRealEdit;
        }
        layout->addWidget(controle);
        auto *seguinte = new QLineEdit;
        layout->addWidget(seguinte);
        auto *ok = new QPushButton(QStringLiteral("&OK"));
        ok->setDefault(true);
        layout->addWidget(ok);
        auto *cancela = new QPushButton(QStringLiteral("&Cancela"));
        // Gives Escape a second way to act, through the button's shortcut, besides the dialog's
        // own handling.
        cancela->setShortcut(Qt::Key_Escape);
        layout->addWidget(cancela);
        int aceitos = 0, cancelados = 0;
        QObject::connect(ok, &QPushButton::clicked, [&] { ++aceitos; });
        QObject::connect(cancela, &QPushButton::clicked, [&] { ++cancelados; });
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));

        controle->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(controle, QStringLiteral("12"));
        QTest::keyClick(controle, Qt::Key_Escape);
        QVERIFY(controle->hasFocus());
        QTest::keyClick(controle, Qt::Key_Return);
        QVERIFY(seguinte->hasFocus());
        controle->setFocus(Qt::TabFocusReason);
        // The keypad Enter is a different key code from Return and has to be handled as well.
        QTest::keyClick(controle, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(seguinte->hasFocus());
        QCOMPARE(aceitos, 0);
        QCOMPARE(cancelados, 0);
        // Visibility is the check that matters: result() is 0 both before the dialog ends and
        // after it is rejected.
        QVERIFY(janela.isVisible());
        QCOMPARE(janela.result(), 0);
        // Typing may have left the bound dataset in edit; the change is dropped and not saved.
        tab->Cancel();
    }

    // ------------------------------------------------------------ dates

    void dataAoSair_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QDateTime>("gravado");  // invalid: null, or unchanged when a message is given

        // The time of the seeded value. The date control replaces the date and has to keep this
        // time, down to the milliseconds.
        const QTime hora(14, 35, 20, 250);
        QTest::newRow("quatro dígitos") << "11032024" << "" << QDateTime(QDate(2024, 3, 11), hora);
        // Two-digit years are completed with a century. The rows for 50 and 51 mark the limit: 50
        // becomes 2050 and 51 becomes 1951.
        QTest::newRow("75 é 1975") << "110375" << "" << QDateTime(QDate(1975, 3, 11), hora);
        QTest::newRow("25 é 2025") << "110325" << "" << QDateTime(QDate(2025, 3, 11), hora);
        QTest::newRow("50 é 2050") << "110350" << "" << QDateTime(QDate(2050, 3, 11), hora);
        QTest::newRow("51 é 1951") << "110351" << "" << QDateTime(QDate(1951, 3, 11), hora);
        // A year typed with four digits is kept as it is, however old.
        QTest::newRow("1875 fica") << "11031875" << "" << QDateTime(QDate(1875, 3, 11), hora);
        // A complete text that is no real date gets a message quoting it, while an incomplete one,
        // such as a year with a single digit, gets the general message about Esc.
        QTest::newRow("dia inexistente") << "31022024" << "'31/02/2024' não é uma data válida" << QDateTime();
        QTest::newRow("ano incompleto") << "11032" << "Valor de entrada inválido. Use a tecla Esc para abandonar as alterações."
                                        << QDateTime();
        QTest::newRow("apagada") << "" << "" << QDateTime();
    }
    void dataAoSair()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        QFETCH(QDateTime, gravado);

        auto tab = Tabela(QStringLiteral("HistoricoClientes"), QStringLiteral("CdCliente;CdHistorico"));
        auto *data = new TDBDate;
        data->SetDataSource(tab.get());
        data->SetDataField(QStringLiteral("DtHistorico"));
        Janela j(data);
        QVERIFY(j.Ativa());
        QCOMPARE(data->displayText(), QStringLiteral("10/03/2024"));

        Digita(data, digitado);
        j.Sai();
        ExigeMensagem(mensagem);
        TField &campo = tab->FieldByName(QStringLiteral("DtHistorico"));
        if (!mensagem.isEmpty()) {
            QVERIFY(data->hasFocus());
            // The refused text stays in the control, but the field still has its original date and
            // time.
            QCOMPARE(campo.AsDateTime(), QDateTime(QDate(2024, 3, 10), QTime(14, 35, 20, 250)));
            return;
        }
        QCOMPARE(campo.AsDateTime(), gravado);
        tab->Post();
        QCOMPARE(ValorUnico(QStringLiteral("SELECT DtHistorico FROM HistoricoClientes")).toDateTime(), gravado);
        // A null date leaves the blank mask with its two slashes, not an empty text.
        QCOMPARE(data->displayText(), gravado.isValid() ? gravado.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("  /  /    "));
    }

    void dataParaOCancelar()
    {
        auto tab = Tabela(QStringLiteral("HistoricoClientes"), QStringLiteral("CdCliente;CdHistorico"));
        auto *data = new TDBDate;
        data->SetDataSource(tab.get());
        data->SetDataField(QStringLiteral("DtHistorico"));
        Janela j(data);
        // Moving to this button skips the check on leaving, so a user with an impossible date in
        // the control can still cancel.
        data->CancelButton = j.cancelar;
        int saidas = 0;
        data->OnExit = [&] { ++saidas; };
        QVERIFY(j.Ativa());
        Digita(data, QStringLiteral("31022024"));
        j.cancelar->setFocus(Qt::TabFocusReason);
        QVERIFY(m_mensagens.isEmpty());
        // OnExit must stay silent too, as the exit was not a completed entry.
        QCOMPARE(saidas, 0);
        QVERIFY(j.cancelar->hasFocus());
        tab->Cancel();
        // Cancelling the dataset makes the control drop the rejected text and show the stored date
        // again.
        QCOMPARE(data->displayText(), QStringLiteral("10/03/2024"));
    }

    void dataMostrada()
    {
        auto tab = Tabela(QStringLiteral("HistoricoClientes"), QStringLiteral("CdCliente;CdHistorico"));
        TDBDate data;
        data.SetDataSource(tab.get());
        // Only a date or date-time field is taken.
        data.SetDataField(QStringLiteral("DsHistorico"));
        // A field of another type is refused without an error, and the name stays empty.
        QCOMPARE(data.DataField(), QString());
        data.SetDataField(QStringLiteral("DtHistorico"));
        QCOMPARE(data.DataField(), QStringLiteral("DtHistorico"));
        QCOMPARE(data.displayText(), QStringLiteral("10/03/2024"));
        // Even with a field format that includes the time, the control keeps to the date.
        tab->FieldByName(QStringLiteral("DtHistorico")).DisplayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
        tab->Refresh();
        QCOMPARE(data.displayText(), QStringLiteral("10/03/2024"));

        // The date is picked out of the text whether the time comes before or after it, and a
        // blank mask counts as no date.
        QCOMPARE(TDBDate::DatePart(QStringLiteral("10/03/2024 14:35")), QStringLiteral("10/03/2024"));
        QCOMPARE(TDBDate::DatePart(QStringLiteral("14:35 10/03/2024")), QStringLiteral("10/03/2024"));
        QCOMPARE(TDBDate::DatePart(QStringLiteral("10/03/2024")), QStringLiteral("10/03/2024"));
        QCOMPARE(TDBDate::DatePart(QStringLiteral("  /  /    ")), QString());
    }

    void dataF2()
    {
        auto tab = Tabela(QStringLiteral("HistoricoClientes"), QStringLiteral("CdCliente;CdHistorico"));
        auto *data = new TDBDate;
        data->SetDataSource(tab.get());
        data->SetDataField(QStringLiteral("DtHistorico"));
        Janela j(data);
        QVERIFY(j.Ativa());
        data->setFocus(Qt::TabFocusReason);
        QTest::keyClick(data, Qt::Key_F2);
        // F2 does not open the edit as typing does: while browsing it just reports the dataset's
        // message.
        ExigeMensagem(QStringLiteral("O registro não está em modo de inclusão ou alteração."));
        tab->Edit();
        QTest::keyClick(data, Qt::Key_F2);
        // Today's date goes straight to the field, without leaving the control, and the time of
        // the old value is kept.
        QCOMPARE(tab->FieldByName(QStringLiteral("DtHistorico")).AsDateTime(),
                 QDateTime(QDate::currentDate(), QTime(14, 35, 20, 250)));
        QCOMPARE(data->displayText(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    }

    void calendarioNaDataDoCampo()
    {
        auto tab = Tabela(QStringLiteral("HistoricoClientes"), QStringLiteral("CdCliente;CdHistorico"));
        auto *data = new TDBDate;
        data->SetDataSource(tab.get());
        data->SetDataField(QStringLiteral("DtHistorico"));
        Janela j(data);
        QVERIFY(j.Ativa());

        // Escape closes it and leaves field and dataset as they were.
        QTest::keyClick(data, Qt::Key_F10);
        // The test keeps this pointer and uses it again after the second opening, so both openings
        // must show the same form.
        TFormCalendar *cal = FormCalendar();
        QVERIFY(cal->isVisible());
        QCOMPARE(cal->MonthCalendar1->selectedDate(), QDate(2024, 3, 10));
        // The days are drawn by a table inside the calendar, and keys and clicks must be sent to
        // that table to act as a user's would.
        auto *vista = cal->MonthCalendar1->findChild<QTableView *>();
        // Moves the selection to another day first, so that Escape has a change to discard.
        QTest::keyClick(vista, Qt::Key_Right);
        QTest::keyClick(vista, Qt::Key_Escape);
        QVERIFY(!cal->isVisible());
        QCOMPARE(data->displayText(), QStringLiteral("10/03/2024"));
        QCOMPARE(tab->State(), TEstadoDataSet::dsBrowse);

        // A double click on a day picks it; leaving writes it with the time kept.
        QTest::mouseClick(data->BotaoCalendario(), Qt::LeftButton);
        QVERIFY(cal->isVisible());
        // Looks for the cell showing 21 in the middle weeks of the grid, rows 2 to 4. An invalid
        // index means that it was not found, and the check below stops before the click.
        const QModelIndex dia = [&] {
            for (int l = 2; l < 5; ++l)
                for (int c = 0; c < 7; ++c)
                    if (vista->model()->index(l, c).data().toInt() == 21)
                        return vista->model()->index(l, c);
            return QModelIndex();
        }();
        QVERIFY(dia.isValid());
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // table itself.
        DuploClique(vista->viewport(), vista->visualRect(dia).center());
        QVERIFY(!cal->isVisible());
        QVERIFY(cal->Picked);
        QVERIFY(data->hasFocus());
        QCOMPARE(data->displayText(), QStringLiteral("21/03/2024"));
        QCOMPARE(data->selectedText(), data->text());
        // Picking a day opens the edit, but the field changes only when the control is left.
        QCOMPARE(tab->State(), TEstadoDataSet::dsEdit);
        j.Sai();
        QCOMPARE(tab->FieldByName(QStringLiteral("DtHistorico")).AsDateTime(),
                 QDateTime(QDate(2024, 3, 21), QTime(14, 35, 20, 250)));
        QVERIFY(m_mensagens.isEmpty());
    }

    // ------------------------------------------------------------ times

    void horaAoSair_data()
    {
        QTest::addColumn<QString>("dateOfHour");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QDateTime>("gravado");

        // The seeded DtRetorno, seconds included: a refused entry must leave it exactly so.
        const QDateTime antes(QDate(2024, 1, 2), QTime(17, 0, 45));
        // A time field also stores a date. With DateOfHour set, the date comes from that field,
        // June 5th; without it, the value keeps its own, January 2nd. In both cases the 45 seconds
        // give way to 0.
        QTest::newRow("data de outro campo") << "DtHistorico" << "0830" << "" << QDateTime(QDate(2024, 6, 5), QTime(8, 30));
        QTest::newRow("data que o valor tinha") << "" << "0830" << "" << QDateTime(QDate(2024, 1, 2), QTime(8, 30));
        QTest::newRow("hora inexistente") << "" << "2575" << "'25:75' não é um horário válido" << antes;
        QTest::newRow("incompleta") << "" << "08" << "Valor de entrada inválido. Use a tecla Esc para abandonar as alterações."
                                    << antes;
    }
    void horaAoSair()
    {
        QFETCH(QString, dateOfHour);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        QFETCH(QDateTime, gravado);

        // Gives DtHistorico a date different from that of DtRetorno, so the result shows which of
        // the two was used.
        Executa(QStringLiteral("UPDATE HistoricoClientes SET DtHistorico = '2024-06-05 00:00'"));
        auto tab = Tabela(QStringLiteral("HistoricoClientes"), QStringLiteral("CdCliente;CdHistorico"));
        auto *hora = new TDBTime;
        hora->SetDataSource(tab.get());
        hora->SetDataField(QStringLiteral("DtRetorno"));
        hora->SetDateOfHour(dateOfHour);
        Janela j(hora);
        QVERIFY(j.Ativa());
        QCOMPARE(hora->displayText(), QStringLiteral("17:00"));

        Digita(hora, digitado);
        j.Sai();
        ExigeMensagem(mensagem);
        // The focus stays exactly when a message was shown, as with the other controls.
        QCOMPARE(hora->hasFocus(), !mensagem.isEmpty());
        QCOMPARE(tab->FieldByName(QStringLiteral("DtRetorno")).AsDateTime(), gravado);
    }

    void horaSoComCampoDeHora()
    {
        auto tab = Tabela(QStringLiteral("HistoricoClientes"), QStringLiteral("CdCliente;CdHistorico"));
        TDBTime hora;
        hora.SetDataSource(tab.get());
        hora.SetDataField(QStringLiteral("InTipo"));
        // The control refuses a field that holds no time, and DateOfHour below refuses one that
        // holds no date; both leave the name empty without raising.
        QCOMPARE(hora.DataField(), QString());
        hora.SetDataField(QStringLiteral("DtRetorno"));
        hora.SetDateOfHour(QStringLiteral("DsHistorico"));
        QCOMPARE(hora.DateOfHour(), QString());
        hora.SetDateOfHour(QStringLiteral("DtHistorico"));
        QCOMPARE(hora.DateOfHour(), QStringLiteral("DtHistorico"));
        // The dataset must be in edit before the field can be cleared by code.
        tab->Edit();
        tab->FieldByName(QStringLiteral("DtRetorno")).Clear();
        QCOMPARE(hora.Text(), QString());
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestControles)
#include "tst_Controles.moc"
