// Character pages for impact printers: a 66 x 137 page at 17 cpi written as
// plain text and as ESC/P bytes, compared byte for byte with files checked by
// hand; pitches, spacing, bold, accents, margins, cut text; the raw print
// queue through lp; the amount in words and the text split that the prints
// lay on these pages; the preview.

#include "URotinas.h"
#include "data/Erros.h"
#include "finance/UPaginaCaracteres.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray Le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QString Esperado(const char *nome) { return QStringLiteral(KORVANE_DIR_TESTES "/finance/esperado/") + QLatin1String(nome); }

// The page a receipt lays out: heading in bold, a payer with accents, right
// aligned amounts, the amount in words filled with "*", a text cut at the
// edge and a second page.
TPaginaCaracteres Recibo()
{
    TPaginaCaracteres p(66, 137, 17, 6, 2);
    p.Imprime(1, 1, QStringLiteral("RECIBO"), true);
    p.ImprimeDireita(1, 137, QStringLiteral("Nº 000123"));
    p.Imprime(3, 1, QStringLiteral("Recebemos de João da Conceição Ltda., São Paulo/SP"));
    p.Imprime(4, 1, QStringLiteral("a importância de"));
    p.Imprime(4, 18, ValorPorExtenso(*Moeda::DeTexto(QStringLiteral("1234.56")), 120, u'*'));
    p.Imprime(6, 1, QStringLiteral("Documento"), true);
    p.ImprimeDireita(6, 137, QStringLiteral("Valor"), true);
    p.Imprime(7, 1, QStringLiteral("NF 4711/1"));
    p.ImprimeValor(7, 137, *Moeda::DeTexto(QStringLiteral("1234.56")));
    p.Imprime(8, 1, QStringLiteral("NF 4711/2"));
    p.ImprimeValor(8, 137, *Moeda::DeTexto(QStringLiteral("-0.5")));
    p.Imprime(10, 130, QStringLiteral("cortado aqui"));
    p.Imprime(66, 1, QStringLiteral("Assinatura: ______________________"));
    p.NovaPagina();
    p.Imprime(1, 1, QStringLiteral("Segunda via"), true);
    p.ImprimeValor(2, 20, *Moeda::DeTexto(QStringLiteral("1234567.8")), true);
    return p;
}
} // namespace

class TestPaginaCaracteres : public QObject {
    Q_OBJECT

private slots:
    // The page as plain text and as ESC/P, against the files.
    void Golden()
    {
        const TPaginaCaracteres p = Recibo();
        QTemporaryDir dir;
        const QString txt = dir.filePath(QStringLiteral("recibo.txt")), escp = dir.filePath(QStringLiteral("recibo.prn"));
        p.GravaArquivo(txt, false);
        p.GravaArquivo(escp, true);
        // KORVANE_GRAVA_ESPERADO writes the files anew, to be checked by hand.
        if (qEnvironmentVariableIsSet("KORVANE_GRAVA_ESPERADO")) {
            p.GravaArquivo(Esperado("recibo_66x137_17cpi.txt"), false);
            p.GravaArquivo(Esperado("recibo_66x137_17cpi.prn"), true);
        }
        QCOMPARE(Le(txt), Le(Esperado("recibo_66x137_17cpi.txt")));
        QCOMPARE(Le(escp), Le(Esperado("recibo_66x137_17cpi.prn")));

        const QList<QByteArray> linhas = Le(txt).split('\f').first().split('\n');
        QCOMPARE(linhas.size(), 67);  // 66 lines, each ended
        // "º" is written "o"; the number ends at the last column.
        QCOMPARE(linhas.at(0), QByteArray("  RECIBO") + QByteArray(122, ' ') + "No 000123");
        QCOMPARE(linhas.at(2), QByteArray("  Recebemos de Joao da Conceicao Ltda., Sao Paulo/SP"));
        QCOMPARE(linhas.at(6).size(), 139);
        QVERIFY(linhas.at(6).endsWith(" 1.234,56"));
        QVERIFY(linhas.at(7).endsWith(" -0,50"));
        QCOMPARE(linhas.at(9), QByteArray(131, ' ') + "cortado");
        QVERIFY(linhas.at(3).startsWith("  a importancia de Hum Mil") || linhas.at(3).startsWith("  a importancia de Um Mil"));
        QVERIFY(linhas.at(3).endsWith("****"));
        QCOMPARE(linhas.at(3).size(), 2 + 17 + 120);

        // ESC/P: reset, 1/6", 66 lines a page, condensed pica; bold on and off
        // around the bold text, CR LF lines, FF after each page.
        const QByteArray b = Le(escp);
        QVERIFY(b.startsWith(QByteArray("\x1b@\x1b" "2\x1b" "C\x42\x1bP\x0f\x1bW\x00", 12)));
        QVERIFY(b.contains(QByteArray("  \x1b" "ERECIBO\x1b" "F")));
        QVERIFY(b.contains(QByteArray("  \x1b" "EDocumento\x1b" "F")));
        QCOMPARE(b.count('\f'), 2);
        QCOMPARE(b.count("\r\n"), 132);
        QVERIFY(b.endsWith("\r\n\f"));
        for (const char c : b)
            QVERIFY(uchar(c) < 0x80);
    }

    // The pitch and spacing codes of the settings, and their ESC/P words.
    void Passo_data()
    {
        QTest::addColumn<int>("codigoCpp");
        QTest::addColumn<int>("codigoLpp");
        QTest::addColumn<QByteArray>("inicio");
        QTest::newRow("5 cpi, 6 lpi") << 0 << 0 << QByteArray("\x1b@\x1b" "2\x1b" "C\x0c\x1bP\x12\x1bW\x01", 12);
        QTest::newRow("10 cpi, 8 lpi") << 1 << 1 << QByteArray("\x1b@\x1b" "0\x1b" "C\x0c\x1bP\x12\x1bW\x00", 12);
        QTest::newRow("12 cpi") << 2 << 0 << QByteArray("\x1b@\x1b" "2\x1b" "C\x0c\x1bM\x12\x1bW\x00", 12);
        QTest::newRow("17 cpi") << 3 << 0 << QByteArray("\x1b@\x1b" "2\x1b" "C\x0c\x1bP\x0f\x1bW\x00", 12);
        QTest::newRow("20 cpi, 8 lpi") << 4 << 1 << QByteArray("\x1b@\x1b" "0\x1b" "C\x0c\x1bM\x0f\x1bW\x00", 12);
    }
    void Passo()
    {
        QFETCH(int, codigoCpp);
        QFETCH(int, codigoLpp);
        QFETCH(QByteArray, inicio);
        TPaginaCaracteres p(12, 40, TPaginaCaracteres::CppDoCodigo(codigoCpp), TPaginaCaracteres::LppDoCodigo(codigoLpp));
        QVERIFY(p.EscP().startsWith(inicio));
        QVERIFY_THROWS_EXCEPTION(EErro, TPaginaCaracteres(12, 40, 15, 6));
        QVERIFY_THROWS_EXCEPTION(EErro, TPaginaCaracteres(12, 40, 10, 7));
    }

    // Margins: centimetres to columns at the pitch.
    void Margem()
    {
        QCOMPARE(TPaginaCaracteres::ColunasDaMargem(2.54, 10), 10);
        QCOMPARE(TPaginaCaracteres::ColunasDaMargem(1.0, 17), 7);
        QCOMPARE(TPaginaCaracteres::ColunasDaMargem(0, 17), 0);
        TPaginaCaracteres p(2, 5, 10, 6, 3);
        p.Imprime(1, 1, QStringLiteral("abcdefgh"));
        QCOMPARE(p.LinhasPagina(0).first(), QStringLiteral("   abcde"));
        p.ImprimeDireita(2, 5, QStringLiteral("xy"));
        QCOMPARE(p.LinhasPagina(0).at(1), QStringLiteral("      xy"));
    }

    // Database text cannot send printer commands: control characters and
    // anything outside ASCII become blanks; accents are transliterated.
    void SoImprimiveis()
    {
        QCOMPARE(TPaginaCaracteres::TextoImprimivel(QStringLiteral("Ação\x1b" "E€ñ\tº")), QStringLiteral("Acao E n o"));
        TPaginaCaracteres p(1, 20);
        p.Imprime(1, 1, QStringLiteral("x\x1b@\x0c" "y"));
        QVERIFY(!p.EscP().mid(12).contains('\x1b' + QByteArray("@")));
        QCOMPARE(p.Texto(), QByteArray("x @ y\n"));
    }

    // The raw queue: lp gets an argument list (no shell) and the bytes on
    // its input; a failing lp is an error with its message.
    void FilaDeImpressao()
    {
        QTemporaryDir dir;
        const QString saida = dir.filePath(QStringLiteral("recebido"));
        const QString lp = dir.filePath(QStringLiteral("lp"));
        {
            QFile f(lp);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.args'\ncat > '%1'\n"
                                   "[ \"$2\" = falha ] && { echo 'fila inexistente' >&2; exit 1; }\nexit 0\n")
                        .arg(saida)
                        .toUtf8());
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        const QString antes = TPaginaCaracteres::ComandoLp;
        TPaginaCaracteres::ComandoLp = lp;
        const TPaginaCaracteres p = Recibo();
        p.EnviaFila(QStringLiteral("matricial; rm -rf x"), true);
        QCOMPARE(Le(saida), p.EscP());
        QCOMPARE(Le(saida + QStringLiteral(".args")), QByteArray("-d\nmatricial; rm -rf x\n-o\nraw\n"));
        try {
            p.EnviaFila(QStringLiteral("falha"), false);
            QFAIL("aceitou");
        } catch (const EErro &e) {
            QVERIFY2(e.Mensagem().contains(QStringLiteral("fila inexistente")), qPrintable(e.Mensagem()));
        }
        TPaginaCaracteres::ComandoLp = dir.filePath(QStringLiteral("nao-existe"));
        QVERIFY_THROWS_EXCEPTION(EErro, p.EnviaFila(QStringLiteral("x"), false));
        TPaginaCaracteres::ComandoLp = antes;
    }

    // The amount in words with width and fill, and the split of a long text,
    // as the prints use them.
    void ExtensoEQuebra_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("largura");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("um real") << "1" << 20 << "Um Real*************";
        QTest::newRow("centavos") << "0.01" << 0 << "Um Centavo";
        QTest::newRow("reais e centavos") << "2.5" << 40 << "Dois Reais e Cinquenta Centavos*********";
        QTest::newRow("mil") << "1000" << 0 << "Um Mil Reais";
        QTest::newRow("milhão") << "1000000" << 0 << "Um Milhão de Reais";
    }
    void ExtensoEQuebra()
    {
        QFETCH(QString, valor);
        QFETCH(int, largura);
        QFETCH(QString, esperado);
        QCOMPARE(ValorPorExtenso(*Moeda::DeTexto(valor), largura, u'*'), esperado);
    }
    void Quebra_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("posicao");
        QTest::addColumn<QString>("parte1");
        QTest::addColumn<QString>("parte2");
        QTest::newRow("corta no branco") << "Mil e duzentos reais e cinquenta" << 20 << "Mil e duzentos " << "reais e cinquenta";
        QTest::newRow("sem branco perto") << "abcdefghijklmnopqrstuvwxyz" << 10 << "abcdefghij" << "klmnopqrstuvwxyz";
        QTest::newRow("branco longe demais") << "ab cdefghijklmnopqrst" << 14 << "ab cdefghijklm" << "nopqrst";
    }
    void Quebra()
    {
        QFETCH(QString, texto);
        QFETCH(int, posicao);
        QFETCH(QString, parte1);
        QFETCH(QString, parte2);
        QString a, b;
        QuebraTexto(texto, posicao, a, b);
        QCOMPARE(a, parte1);
        QCOMPARE(b, parte2);
    }

    // The preview shows one page at a time, bold where it prints bold, and
    // moves by keyboard.
    void Preview()
    {
        const TPaginaCaracteres p = Recibo();
        int impressoes = 0;
        TPreviewCaracteres v(nullptr, p, QStringLiteral("Recibo"), [&impressoes] { ++impressoes; });
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.lblPagina->text(), QStringLiteral("Página 1/2"));
        QCOMPARE(v.Texto->toPlainText().split(QLatin1Char('\n')).first(),
                 QStringLiteral("  RECIBO") + QString(122, u' ') + QStringLiteral("No 000123"));
        QTextCursor c(v.Texto->document());
        c.setPosition(3);
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
        if (!qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
            v.grab().save(QDir(qEnvironmentVariable("KORVANE_CAPTURAS")).filePath(QStringLiteral("PreviewCaracteres.png")));
        QTest::keyClick(&v, Qt::Key_PageDown);
        QCOMPARE(v.lblPagina->text(), QStringLiteral("Página 2/2"));
        QVERIFY(!v.btnProxima->isEnabled());
        QVERIFY(v.Texto->toPlainText().startsWith(QStringLiteral("  Segunda via")));
        QTest::keyClick(&v, Qt::Key_PageUp);
        QCOMPARE(v.PaginaAtual(), 0);
        QTest::keyClick(v.btnImprimir, Qt::Key_Space);
        QCOMPARE(impressoes, 1);
    }
};

QTEST_MAIN(TestPaginaCaracteres)
#include "tst_PaginaCaracteres.moc"
