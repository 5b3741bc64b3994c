// Mailing a report from its preview: the recipient items, the PDF sent to
// the chosen recipient through a real SMTP server on 127.0.0.1, the order
// confirmed only after the server accepted it, and the send log.

#include "mail/UCadEmail.h"
#include "mail/UContaEmail.h"
#include "mail/UPreviewEmail.h"
#include "report/UPreview.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "support/AmbienteEmail.h"
#include "support/ServidorSmtp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Server and settings take the account from the same place, so the login matches unless a test
// passes another password.
const QString &Conta = TAmbienteEmail::Conta;
const QString &SenhaConta = TAmbienteEmail::SenhaConta;

// Two A4 pages made by hand, one text item on each, so that the PDF export has content without
// running a report. They are filled through a non-const pointer and handed out as const.
std::shared_ptr<const TPaginasRelatorio> Paginas()
{
    auto p = std::make_shared<TPaginasRelatorio>();
    p->Titulo = u"Pedido"_s;
    p->Layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    p->TamanhoMm = QSizeF(210, 297);
    for (int n = 1; n <= 2; ++n) {
        TPaginaRelatorio pagina;
        TItemPagina t;
        t.Ret = QRectF(20, 20, 150, 10);
        t.Texto = u"Pedido Nr. 33 - página %1"_s.arg(n);
        t.Fonte = QFont(u"DejaVu Sans"_s, 12);
        pagina.Itens.push_back(t);
        p->Paginas.push_back(pagina);
    }
    return p;
}

QByteArray LeArquivo(const QString &caminho) { return TAmbienteEmail::LeArquivo(caminho); }

// COALESCE turns NULL into -1; otherwise toInt would give 0 and a NULL would pass for "not
// confirmed".
int Confirmacao()
{
    return ValorUnico(u"SELECT COALESCE(InConfirmacao, -1) FROM Pedidos WHERE CdPedido = 33"_s).toInt();
}

// Picks a menu item with the keyboard once the menu is up (it runs its own
// loop, so the pick is made from a timer that waits for it).
void EscolheNoMenu(int descidas)
{
    // The timer has no parent and frees itself after the pick. It is also the context of its own
    // connection, so the lambda goes with it.
    auto *vigia = new QTimer;
    QObject::connect(vigia, &QTimer::timeout, vigia, [vigia, descidas] {
        auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!m || !m->isVisible())
            return;
        // Stopped before the keys are sent, or a later tick could repeat them. deleteLater is
        // needed because this code runs inside the timer's own signal.
        vigia->stop();
        vigia->deleteLater();
        // The first Down selects the first item, so the count starts at 1: with 2, the second
        // visible item is picked.
        for (int i = 0; i < descidas; ++i)
            QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Return);
    });
    vigia->start(20);
}

} // namespace

// The tests share one environment with its database, created in initTestCase; init puts messages,
// window script and order 33 back before each test. Each test then sets the server and the
// document before it builds the preview, and finds the e-mail part with TEmailPreview::De. Results
// are read from the messages, the database, the server and the log.
class TestUPreviewEmail : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteEmail> m_amb;

    // Dereferences a global pointer, which initTestCase checks first; if that check fails, Qt Test
    // skips the tests.
    TDMParametros &Dm() { return *DMParametros; }
    QList<std::pair<TTipoMensagem, QString>> &Mensagens() { return m_amb->Mensagens; }
    // The default password is the right one. Tests pass an empty one to hide the recipient items,
    // or a wrong one to have the login refused.
    void ConfiguraServidor(int porta, const QString &senha = SenhaConta) { m_amb->ConfiguraServidor(porta, senha); }

    // Fills in the shared document data for order 33. With anexo false there is no attachment
    // name, which hides the recipient items and leads to the composer.
    void Documento(bool anexo = true)
    {
        // Clears first, so that nothing set by an earlier test remains; the assignments must come
        // after it.
        Dm().LimpaDocumento();
        Dm().CdPedidoDoc = 33;
        Dm().CdClienteDoc = 101;
        Dm().DsEmailFornecedorDoc = u"firma@fabrica.com.br"_s;
        Dm().DsEmailClienteDoc = u"cliente@loja.com.br"_s;
        Dm().DsEmailTransportadoraDoc = u"transp@sul.com.br"_s;
        // Left empty so that the VENDEDOR item reports a missing address and stays out of the
        // visible items.
        Dm().DsEmailRepresentanteDoc = QString();
        Dm().DsAssuntoEmailDoc = u"Pedido Nr. 33 - Confecções"_s;
        Dm().DsAnexoEmailDoc = anexo ? u"Pedido33.pdf"_s : QString();
        // The empty middle entry becomes the blank line that enviaAoCliente expects in the text
        // part.
        Dm().ListaEmailDoc = QStringList{u"Pedido Nr. 33"_s, QString(), u"Korvane Representações"_s};
    }

private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<TAmbienteEmail>(u"previewemail"_s);
        TConexao *c = &m_amb->Banco().Conexao();
        // Client 101 and order 33 are the numbers that Documento uses; the order starts
        // unconfirmed.
        Executa(u"INSERT INTO Clientes (CdCliente, DsCliente) VALUES (101, 'Loja Azul')"_s, {}, c);
        Executa(u"INSERT INTO Pedidos (CdPedido, CdCliente, InConfirmacao) VALUES (33, 101, 0)"_s, {}, c);
        QVERIFY(DMParametros);
        // Must run before the first TPreview is built, so that TEmailPreview::De finds something
        // to return.
        TEmailPreview::Instala();
    }

    void cleanupTestCase()
    {
        // The hook and the window script are global and would outlive the tests, so both are
        // cleared before the environment goes.
        TPreview::InstalaEmail = nullptr;
        DefineRoteiroJanelas(nullptr);
        m_amb.reset();
    }

    void init()
    {
        Mensagens().clear();
        DefineRoteiroJanelas(nullptr);
        // Back to 0 each time, so a 1 found later can only come from the sending in that test.
        Executa(u"UPDATE Pedidos SET InConfirmacao = 0 WHERE CdPedido = 33"_s);
    }

    void itens_data()
    {
        QTest::addColumn<bool>("senha");
        QTest::addColumn<bool>("anexo");
        QTest::addColumn<QStringList>("visiveis");
        QTest::newRow("tudo configurado") << true << true
                                          << QStringList{u"Enviar para a REPRESENTADA (firma@fabrica.com.br)"_s,
                                                         u"Enviar para o CLIENTE (cliente@loja.com.br)"_s,
                                                         u"Enviar para a TRANSPORTADORA (transp@sul.com.br)"_s,
                                                         u"Abrir Tela para Envio de E-mail"_s};
        // A missing password or a missing attachment is enough by itself to leave only the
        // composer item.
        QTest::newRow("sem senha SMTP") << false << true << QStringList{u"Abrir Tela para Envio de E-mail"_s};
        QTest::newRow("sem anexo") << true << false << QStringList{u"Abrir Tela para Envio de E-mail"_s};
    }
    void itens()
    {
        QFETCH(bool, senha);
        QFETCH(bool, anexo);
        QFETCH(QStringList, visiveis);
        // No message is sent in this test, so nothing has to listen on port 25.
        ConfiguraServidor(25, senha ? SenhaConta : QString());
        Documento(anexo);
        TPreview p(Paginas(), &Dm());
        TEmailPreview *e = TEmailPreview::De(p);
        QVERIFY(e);
        QStringList v;
        // Visible texts are collected in menu order, so the comparison checks the order as well as
        // the presence of the items.
        for (QAction *a : e->MenuEmail->actions())
            if (a->isVisible() && !a->isSeparator())
                v << a->text();
        QCOMPARE(v, visiveis);
        QCOMPARE(e->EnviarEmailVENDEDOR1->text(), u"VENDEDOR sem e-mail cadastrado"_s);
        QVERIFY(e->BotaoEnviarEmail->isEnabled());
        // The program's own icon, sized as its neighbours.
        QVERIFY(!e->BotaoEnviarEmail->icon().pixmap(p.ToolBar1->iconSize()).isNull());
        QCOMPARE(e->BotaoEnviarEmail->iconSize(), p.ToolBar1->iconSize());
    }

    // The client item, picked by keyboard: the exported PDF arrives byte for
    // byte, the order is confirmed, the log is written without the password.
    void enviaAoCliente()
    {
        // The empty third value is the list of refused recipients, which recusas fills.
        TServidorSmtp s({Conta, SenhaConta, {}, true, false});
        ConfiguraServidor(s.Porta());
        Documento();
        TPreview p(Paginas(), &Dm());
        p.show();
        TEmailPreview *e = TEmailPreview::De(p);
        // The spy must exist before the key press: the menu runs an event loop, and the sending
        // could end inside it.
        QSignalSpy fim(e, &TEmailPreview::EnvioTerminado);
        // Started before the button is pressed, because the press does not return until the menu
        // closes. Two steps down reach the CLIENTE item.
        EscolheNoMenu(2);
        e->BotaoEnviarEmail->setFocus();
        QTest::keyClick(e->BotaoEnviarEmail, Qt::Key_Space);
        // wait returns false if the signal came before it was called; the second condition accepts
        // that case.
        QVERIFY(fim.wait(30000) || !fim.isEmpty());
        QCOMPARE(fim.first().at(0).toBool(), true);
        QVERIFY(e->BotaoEnviarEmail->isEnabled());
        QCOMPARE(Mensagens().size(), 1);
        QCOMPARE(Mensagens().first().second, u"E-mail Enviado com Sucesso !"_s);
        QCOMPARE(Confirmacao(), 1);

        const QString pdf = QDir(Dm().DsPastaDocumentos).filePath(u"Pedido33.pdf"_s);
        QCOMPARE(p.NomeArquivo, pdf);
        const QByteArray bytes = LeArquivo(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        QCOMPARE(s.Recebidas(), 1);
        // The sender comes first, then the recipients: the client from To and the user from Cc.
        QCOMPARE(s.Envelope(1), (QStringList{Conta, u"cliente@loja.com.br"_s, u"ana@firma.com.br"_s}));
        const QJsonObject d = s.Decodificada(1);
        const QJsonObject cab = d[u"cabecalhos"_s].toObject();
        QCOMPARE(cab[u"Subject"_s].toString(), u"Pedido Nr. 33 - Confecções"_s);
        QCOMPARE(cab[u"To"_s].toString(), u"cliente@loja.com.br"_s);
        QCOMPARE(cab[u"Cc"_s].toString(), u"ana@firma.com.br"_s);
        QCOMPARE(cab[u"From"_s].toString(), Conta);
        QCOMPARE(cab[u"Reply-To"_s].toString(), u"ana@firma.com.br"_s);
        // Without this flag the test would pass when no part carries the PDF, since the comparison
        // inside the loop would never run.
        bool achou = false;
        for (const auto &v : d[u"partes"_s].toArray()) {
            const QJsonObject parte = v.toObject();
            // The three document lines are joined by line breaks, the empty one giving the blank
            // line; trimmed removes the ending that the transport adds.
            if (parte[u"tipo"_s].toString() == u"text/plain"_s)
                QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(parte[u"dados"_s].toString().toLatin1())).trimmed(),
                         u"Pedido Nr. 33\n\nKorvane Representações"_s);
            if (parte[u"arquivo"_s].toString() == u"Pedido33.pdf"_s) {
                QVERIFY(QByteArray::fromBase64(parte[u"dados"_s].toString().toLatin1()) == bytes);
                achou = true;
            }
        }
        QVERIFY(achou);

        const QString log = QString::fromUtf8(LeArquivo(e->ArquivoLog));
        QVERIFY(QFileInfo(e->ArquivoLog).fileName().startsWith(u"email_kv1_"_s));
        const QStringList linhas = log.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(linhas.first(), u"Aguarde...preparando envio."_s);
        QVERIFY(linhas.contains(u"To: cliente@loja.com.br"_s));
        QVERIFY(linhas.contains(u"User: "_s + Conta));
        QVERIFY(linhas.contains(u"Status: 250 2.0.0 Message accepted for delivery"_s));
        QCOMPARE(linhas.last(), u"E-mail Enviado com Sucesso !"_s);
        QVERIFY(!log.contains(SenhaConta));
        // AUTH PLAIN sends NUL, account, NUL, password in Base64. A search for the bare password
        // would not find it in that form, so the encoded text is looked for too.
        QVERIFY(!log.contains(QString::fromLatin1(("\0"_ba + Conta.toUtf8() + "\0"_ba + SenhaConta.toUtf8()).toBase64())));
    }

    void recusas_data()
    {
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("recusa");
        QTest::addColumn<QString>("texto");
        // Here the login works and the server refuses the address; in the next row the password is
        // wrong and no address is on the refusal list.
        QTest::newRow("destinatario") << SenhaConta << u"cliente@loja.com.br"_s
                                      << u"550 5.1.1 <cliente@loja.com.br>: Recipient address rejected"_s;
        QTest::newRow("login") << u"errada"_s << QString() << u"535 5.7.8 Authentication credentials invalid"_s;
    }
    // A refusal: the server's text is shown, the order stays unconfirmed and
    // the button is free for another try.
    void recusas()
    {
        QFETCH(QString, senha);
        QFETCH(QString, recusa);
        QFETCH(QString, texto);
        TServidorSmtp s({Conta, SenhaConta, recusa.isEmpty() ? QStringList{} : QStringList{recusa}, true, false});
        ConfiguraServidor(s.Porta(), senha);
        Documento();
        TPreview p(Paginas(), &Dm());
        TEmailPreview *e = TEmailPreview::De(p);
        QSignalSpy fim(e, &TEmailPreview::EnvioTerminado);
        // Triggering the action directly avoids the menu's loop, so the next line can see the
        // button disabled while the sending is still under way.
        e->EnviarEmailCLIENTE1->trigger();
        QVERIFY(!e->BotaoEnviarEmail->isEnabled());
        QVERIFY(fim.wait(30000));
        QCOMPARE(fim.first().at(0).toBool(), false);
        QCOMPARE(Confirmacao(), 0);
        // The server must not have taken a message in either case, which is why the order stays at
        // 0.
        QCOMPARE(s.Recebidas(), 0);
        QVERIFY(e->BotaoEnviarEmail->isEnabled());
        QCOMPARE(Mensagens().size(), 1);
        QVERIFY(Mensagens().first().second.startsWith(u"Falha ao enviar e-mail. Verifique !\n"_s));
        QVERIFY2(Mensagens().first().second.contains(texto), qPrintable(Mensagens().first().second));
        const QString log = QString::fromUtf8(LeArquivo(e->ArquivoLog));
        QVERIFY(log.contains(texto));
        QVERIFY(!log.contains(SenhaConta));
        // In the login row the password tried differs from SenhaConta, so both are looked for in
        // the log.
        QVERIFY(!log.contains(senha));
    }

    // Closing the preview does not abandon a sending under way: the order is
    // confirmed when the server has taken the message.
    void fechaDuranteEnvio()
    {
        TServidorSmtp s({Conta, SenhaConta, {}, true, false});
        ConfiguraServidor(s.Porta());
        Documento();
        {
            // The inner block destroys the preview right after the sending starts. No spy can be
            // used on it, so the result is read from the database and the messages.
            TPreview p(Paginas(), &Dm());
            TEmailPreview::De(p)->EnviarEmailCLIENTE1->trigger();
        }
        // Clears the order number that the preview was built with; the confirmation can only work
        // if the sending kept its own.
        Dm().LimpaDocumento();
        QTRY_COMPARE_WITH_TIMEOUT(Confirmacao(), 1, 30000);
        QCOMPARE(s.Recebidas(), 1);
        // The message may come a little after the confirmation, so it is waited for separately.
        QTRY_COMPARE(Mensagens().size(), 1);
        QCOMPARE(Mensagens().first().second, u"E-mail Enviado com Sucesso !"_s);
    }

    // Without recipient items the button opens the composer with the PDF of
    // the documents folder, the sender in Cópia and the document's subject.
    void abreComposer()
    {
        ConfiguraServidor(25);
        Documento(false);
        QStringList visto;
        // The script gets the dialog and returns its result. The cast to a reference throws if
        // another window opens. The lambda holds visto by reference, so it must not be called
        // after this test; init removes it before the next one.
        DefineRoteiroJanelas([&](QDialog &d) {
            auto &c = dynamic_cast<TCadEmail &>(d);
            visto << c.edtPara->text() << c.edtCopia->text() << c.edtSubject->text();
            for (int i = 0; i < c.ListBox1->count(); ++i)
                visto << c.ListBox1->item(i)->text();
            // Rejected closes the composer without sending, so the order must still be unconfirmed
            // at the end.
            return int(QDialog::Rejected);
        });
        TPreview p(Paginas(), &Dm());
        TEmailPreview *e = TEmailPreview::De(p);
        e->BotaoEnviarEmail->setFocus();
        QTest::keyClick(e->BotaoEnviarEmail, Qt::Key_Space);
        // With no attachment name in the document, the PDF is saved as relatorio.pdf.
        const QString pdf = QDir(Dm().DsPastaDocumentos).filePath(u"relatorio.pdf"_s);
        QCOMPARE(visto, (QStringList{QString(), u"ana@firma.com.br"_s, u"Pedido Nr. 33 - Confecções"_s, pdf}));
        QVERIFY(LeArquivo(pdf).startsWith("%PDF"));
        QVERIFY(p.PdfGerado);
        QCOMPARE(Confirmacao(), 0);
    }

    // For looking at, not asserting: KORVANE_CAPTURAS=<folder> saves the preview and its menu.
    void capturas()
    {
        const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS");
        if (pasta.isEmpty())
            QSKIP("KORVANE_CAPTURAS não definida");
        ConfiguraServidor(25);
        Documento();
        TPreview p(Paginas(), &Dm());
        p.resize(1000, 700);
        p.show();
        // The menu position and the captures need a window that is already on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        TEmailPreview *e = TEmailPreview::De(p);
        // popup returns at once, unlike the menu opened by the button, so the captures can be made
        // while it is open. The point is the lower left corner of the button.
        e->MenuEmail->popup(e->BotaoEnviarEmail->mapToGlobal(QPoint(0, e->BotaoEnviarEmail->height())));
        QTest::qWait(200);
        p.grab().save(QDir(pasta).filePath(u"Preview.png"_s));
        e->MenuEmail->grab().save(QDir(pasta).filePath(u"MenuEmail.png"_s));
        e->MenuEmail->hide();
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestUPreviewEmail)
#include "tst_UPreviewEmail.moc"
