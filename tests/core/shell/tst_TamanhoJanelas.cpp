// Every window the main menu can open, offscreen on a real server, against a
// 1366 x 768 screen: none asks for more room than that screen gives (the
// title bar taken off), so OK and Cancela never hide below its edge.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "app/RegistraJanelas.h"
#include "data/Erros.h"
#include "shell/UJanelasMenu.h"
#include "support/CasaTemporaria.h"
#include "support/SessaoTeste.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

namespace {
const QSize Tela(1366, 768);
const int BarraTitulo = 30;
} // namespace

class TestTamanhoJanelas : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("tamanhojanelas"));
        // Questions are answered "Não", so nothing is run or deleted.
        DefineRoteiroMensagens([](TTipoMensagem, const QString &) { return false; });
        RegistraJanelas();
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }

    // Each registered entry is opened as the menu opens it; every window it
    // shows (the first and those it opens) is measured and closed.
    void CabemNaTela()
    {
        const QStringList nomes = JanelasMenu::Nomes();
        QVERIFY(nomes.size() > 20);
        QStringList grandes, medidas;
        // A window shown without the opener (a box of its own) is closed.
        QTimer fecha;
        connect(&fecha, &QTimer::timeout, this, [] {
            if (QWidget *m = QApplication::activeModalWidget())
                m->close();
        });
        fecha.start(200);
        for (const QString &nome : nomes) {
            DefineRoteiroJanelas([&](QDialog &d) {
                QCoreApplication::processEvents();
                const QString classe = QString::fromLatin1(d.metaObject()->className());
                const QSize minimo = d.minimumSizeHint().expandedTo(d.minimumSize());
                const QSize mostrado = (d.windowState() & Qt::WindowMaximized) ? minimo : d.size();
                const QSize pedido = minimo.expandedTo(mostrado);
                medidas << classe;
                if (pedido.width() > Tela.width() || pedido.height() > Tela.height() - BarraTitulo)
                    grandes << QStringLiteral("%1 (%2): %3x%4").arg(classe, nome).arg(pedido.width()).arg(pedido.height());
                return int(QDialog::Rejected);
            });
            // The order prints are entries for the order windows, not windows.
            if (nome.startsWith(QLatin1String("TRelPedido")) || nome.startsWith(QLatin1String("TRelProposta")))
                continue;
            try {
                JanelasMenu::Abre(nome, nullptr, {});
            } catch (const std::exception &) {
                // A window that needs what this empty database lacks is
                // measured by its own tests.
            }
            DefineRoteiroJanelas({});
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    w->close();
        }
        QVERIFY(medidas.contains(QStringLiteral("TCadClientes")));
        QVERIFY(medidas.contains(QStringLiteral("TCadFornecedores")));
        for (const char *classe : {"TConVendasMix", "TCadBackup", "TBrwConsultas", "TBrwTitulos", "TBrwComissoes",
                                   "TBrwMetas", "TSelClientes", "TSelPedidos", "TConAuditoria"})
            QVERIFY2(medidas.contains(QLatin1String(classe)), classe);
        QVERIFY2(grandes.isEmpty(), qPrintable(grandes.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char **argv)
{
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestTamanhoJanelas t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_TamanhoJanelas.moc"
