// Every window the program opens, offscreen on a real server with a small
// fixture, on a 1366 x 768 screen whose bottom 28 px a taskbar takes: the
// main window's menu items with their own arguments, then every registered
// entry, and in each window shown every button that may open another one
// (the edit windows behind the browses, pickers, prints). Each window fits
// the free area less its title bar and opens at least at its natural size
// (what its layout asks for). The windows measured are listed in the log.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "app/RegistraJanelas.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "mapa/UConMapas.h"
#include "orders/UCadCancelamentoPedido.h"
#include "params/UDamParametros.h"
#include "registry/UCadastro.h"
#include "report/UPreview.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "shell/UMnuVendas.h"
#include "support/CasaTemporaria.h"
#include "support/SessaoTeste.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
const int LarguraTela = 1366, AlturaTela = 768, BarraTarefas = 28;
// How deep the walk goes through buttons: a browse, the edit window its
// Alterar opens, a picker of that window.
const int Profundidade = 3;

// Buttons that close, confirm, delete or send rather than open a window.
bool BotaoQueNaoAbre(const QString &texto)
{
    static const QStringList fora = {
        QStringLiteral("OK"),       QStringLiteral("Cancela"),  QStringLiteral("Cancelar"),
        QStringLiteral("Fechar"),   QStringLiteral("Sair"),     QStringLiteral("Excluir"),
        QStringLiteral("Selecionar e Fechar"), QStringLiteral("Gravar"), QStringLiteral("Confirma"),
        QStringLiteral("Confirmar"), QStringLiteral("Enviar"),  QStringLiteral("Backup"),
        QStringLiteral("Apagar"),   QStringLiteral("Estornar"), QStringLiteral("Limpa Imagem Atual"),
        QStringLiteral("Executar"), QStringLiteral("Importar"), QStringLiteral("Processar"),
        QStringLiteral("Atualizar Comissões"), QStringLiteral("Baixar"), QStringLiteral("Sim"),
        QStringLiteral("Não")};
    QString t = texto;
    t.remove(QLatin1Char('&'));
    t = t.trimmed();
    return fora.contains(t, Qt::CaseInsensitive);
}

// Pop-up items that write a file rather than open a window.
bool ItemQueNaoAbre(const QString &texto)
{
    QString t = texto;
    t.remove(QLatin1Char('&'));
    for (const char *inicio : {"Exportar", "Excel", "Salvar"})
        if (t.startsWith(QLatin1String(inicio), Qt::CaseInsensitive))
            return true;
    return BotaoQueNaoAbre(t);
}
} // namespace

class TestTamanhoJanelas : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QStringList m_caminho;       // how the window being measured was reached
    QStringList m_medidas;       // one line per window measured
    QStringList m_erros;         // windows that do not fit or open squeezed
    QSet<QString> m_classes;     // classes measured
    QSet<QString> m_percorridas; // classes (and how they opened) whose buttons were walked
    int m_nivel = 0;

    void Mede(QWidget &w)
    {
        QCoreApplication::processEvents();
        const QString classe = QString::fromLatin1(w.metaObject()->className());
        const QSize livre = AreaLivreJanela(w);
        const QSize minimo = w.minimumSizeHint().expandedTo(w.minimumSize());
        const QSize natural = w.sizeHint().expandedTo(minimo).boundedTo(livre);
        const bool maximizada = w.windowState() & Qt::WindowMaximized;
        const QSize mostrado = maximizada ? livre : w.size();
        QStringList falhas;
        if (minimo.width() > livre.width() || minimo.height() > livre.height())
            falhas << QStringLiteral("não cabe: mínimo %1x%2").arg(minimo.width()).arg(minimo.height());
        if (mostrado.width() > livre.width() || mostrado.height() > livre.height())
            falhas << QStringLiteral("maior que a tela");
        if (!maximizada && (mostrado.width() < natural.width() || mostrado.height() < natural.height()))
            falhas << QStringLiteral("espremida: natural %1x%2").arg(natural.width()).arg(natural.height());
        // On the free area (the offscreen screen draws no frames).
        if (!maximizada && !w.screen()->availableGeometry().contains(w.geometry()))
            falhas << QStringLiteral("fora da tela: %1,%2").arg(w.geometry().left()).arg(w.geometry().top());
        const QString linha = QStringLiteral("%1 [%2] %3x%4%5%6")
                                  .arg(classe, m_caminho.join(QStringLiteral(" > ")))
                                  .arg(mostrado.width())
                                  .arg(mostrado.height())
                                  .arg(maximizada ? QStringLiteral(" maximizada") : QString(),
                                       falhas.isEmpty() ? QString() : QStringLiteral(" -- ") + falhas.join(QStringLiteral("; ")));
        m_medidas << linha;
        m_classes.insert(classe);
        if (!falhas.isEmpty())
            m_erros << linha;
    }

    // Clicks every button of `w` that may open a window, once per class.
    void PercorreBotoes(QWidget &w)
    {
        // Once per class and the button that opened it: an edit window
        // opened to include shows other buttons than one opened to alter.
        const QString classe = QString::fromLatin1(w.metaObject()->className()) + QLatin1Char('|') + m_caminho.last();
        if (m_nivel >= Profundidade || m_percorridas.contains(classe))
            return;
        m_percorridas.insert(classe);
        ++m_nivel;
        QList<QPointer<QAbstractButton>> botoes;
        for (QAbstractButton *b : w.findChildren<QAbstractButton *>())
            if (!qobject_cast<QCheckBox *>(b) && !qobject_cast<QRadioButton *>(b))
                botoes << b;
        // A button on a page not in front is reached by bringing its page
        // to the front, as the clerk would.
        const auto traz = [&w](QWidget *b) {
            for (QWidget *p = b->parentWidget(); p && p != &w; p = p->parentWidget())
                if (auto *abas = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                    if (abas->indexOf(p) >= 0 && abas->currentWidget() != p && abas->isTabEnabled(abas->indexOf(p)))
                        abas->setCurrentWidget(p);
        };
        for (const QPointer<QAbstractButton> &b : botoes) {
            if (b && !b->isVisibleTo(&w) && w.isVisible())
                traz(b);
            if (!b || !b->isVisibleTo(&w) || !b->isEnabled() || !w.isVisible())
                continue;
            const QString texto = b->text().isEmpty() ? b->toolTip() : b->text();
            if (BotaoQueNaoAbre(texto) || BotaoQueNaoAbre(b->toolTip()))
                continue;
            m_caminho << (texto.isEmpty() ? b->objectName() : QString(texto).remove(QLatin1Char('&')));
            try {
                b->click();
            } catch (const std::exception &) {
                // What the fixture lacks is shown by the window as a message.
            }
            m_caminho.removeLast();
        }
        // The items of the window's pop-up menus (a row's right click, a
        // button's drop-down), as the clerk picks them on the current row;
        // a submenu changes the row in place.
        QList<QPointer<QAction>> itens;
        for (QMenu *menu : w.findChildren<QMenu *>())
            for (QAction *a : menu->actions())
                itens << a;
        for (const QPointer<QAction> &a : itens) {
            if (!a || !w.isVisible() || a->isSeparator() || a->menu() || !a->isVisible() || !a->isEnabled() ||
                ItemQueNaoAbre(a->text()))
                continue;
            m_caminho << QStringLiteral("menu: ") + QString(a->text()).remove(QLatin1Char('&'));
            try {
                a->trigger();
            } catch (const std::exception &) {
                // As for a button.
            }
            m_caminho.removeLast();
        }
        --m_nivel;
    }

    void FechaSoltas()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<TMnuVendas *>(w))
                w->close();
    }

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("tamanhojanelas"));
        // Questions are answered "Não", so nothing is run or deleted; only
        // the question the cancel item of an order's pop-up asks before its
        // window opens is answered "Sim" (the window saves nothing unless
        // confirmed).
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            return texto == TCadCancelamentoPedido::MsgConfirma && !m_caminho.isEmpty() &&
                   m_caminho.last().startsWith(QLatin1String("menu: Cancelar"));
        });
        RegistraJanelas();
        // One row of each registry the windows open on, an order and a
        // quote with an item, and a title.
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InTipo, InStatus)"
            " VALUES (1, 'FABRICA UM', 'UM', 0, 1);"
            "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, InStatus) VALUES (1, 'VENDEDOR UM', 'VEND', 1);"
            "INSERT INTO Transpor (CdTransportadora, DsTransportadora, InStatus) VALUES (1, 'TRANSPORTES UM', 1);"
            "INSERT INTO Cartorios (CdCartorio, DsCartorio, InStatus) VALUES (1, 'PRIMEIRO OFICIO', 1);"
            "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, InTipo) VALUES (1, 'CLIENTE UM', 'CLI', 1, 0),"
            " (2, 'PROSPECT DOIS', 'PROS', 1, 1);"
            "INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto, InTipoGrupo) VALUES (1, 'GRUPO UM', 0),"
            " (2, 'GRUPO INSUMO', 1);"
            "INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor, CdFornecedor, CdGrupoProduto, InStatus)"
            " VALUES (1, 'PRODUTO UM', 'P-1', 1, 1, 1);"
            "INSERT INTO Pedidos (CdPedido, CdFornecedor, CdRepresentante, CdCliente, InStatus, DtProposta, DtFechamento)"
            " VALUES (1, 1, 1, 1, 1, CURRENT_DATE, CURRENT_DATE), (2, 1, 1, 1, 0, CURRENT_DATE, NULL);"
            "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto) VALUES (1, 1, 1, 2, 10),"
            " (2, 1, 1, 1, 10);"
            "INSERT INTO Titulos (CdTitulo, CdCliente, DtProrrogacao, VlTitulo, VlSaldo) VALUES"
            " (1, 1, CURRENT_DATE, 100, 100);"
            // The product browse shows its production and cost sheets; the
            // product's sheet has an input, so its cost sheet prints.
            "UPDATE Config SET InUtilizaProducao = 1;"
            "INSERT INTO Insumos (CdInsumo, DsInsumo, VlCusto) VALUES (1, 'INSUMO UM', 2);"
            "INSERT INTO ProdutosInsumos (CdProduto, NrOrdem, CdInsumo, QtConsumo, VlCusto) VALUES (1, 1, 1, 3, 2);"));
        DMParametros->InUtilizaProducao = true;
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }

    void CabemNaTela()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(),
                 QSize(LarguraTela, AlturaTela - BarraTarefas));
        // What opens without the opener: a box, a file dialog or a pop-up
        // menu is closed; a print preview is measured, then closed.
        QTimer fecha;
        connect(&fecha, &QTimer::timeout, this, [this] {
            if (QWidget *p = QApplication::activePopupWidget())
                p->close();
            if (QWidget *m = QApplication::activeModalWidget())
                if (!m->property("medidaPeloRoteiro").toBool())
                    m->close();
            // A preview frees itself when closed.
            for (TPreview *p : TPreview::Abertos()) {
                Mede(*p);
                p->close();
            }
        });
        fecha.start(100);
        DefineRoteiroJanelas([this](QDialog &d) {
            d.setProperty("medidaPeloRoteiro", true);
            QApplication::setActiveWindow(&d);
            Mede(d);
            PercorreBotoes(d);
            // As Cancela would: the row the window began is dropped.
            if (auto *cad = qobject_cast<TCadPadrao *>(&d))
                if (cad->Dados->Active() && cad->Dados->State() != TEstadoDataSet::dsBrowse)
                    cad->Dados->Cancel();
            return int(QDialog::Rejected);
        });

        // The menu as the clerk has it, with each item's own arguments.
        TMnuVendas menu(nullptr);
        menu.FormShow();
        for (const QString &c : menu.Caminhos()) {
            QAction *a = menu.Item(c);
            if (!a || !a->isEnabled() || c.endsWith(QLatin1String("/Sair")))
                continue;
            m_caminho = {c};
            a->trigger();
            FechaSoltas();
        }
        // Every entry of the registry, the prints of the fixture's order
        // included; the windows already walked are measured again.
        QStringList semJanela;
        for (const QString &nome : JanelasMenu::Nomes()) {
            m_caminho = {nome};
            const qsizetype antes = m_medidas.size();
            try {
                JanelasMenu::Abre(nome, nullptr, {});
            } catch (const std::exception &) {
                // An entry that needs arguments opens from its window's button.
            }
            FechaSoltas();
            if (m_medidas.size() == antes)
                semJanela << nome;
        }
        DefineRoteiroJanelas({});
        fecha.stop();

        qInfo().noquote() << QStringLiteral("Janelas medidas (%1 classes, %2 aberturas):")
                                 .arg(m_classes.size())
                                 .arg(m_medidas.size());
        for (const QString &l : std::as_const(m_medidas))
            qInfo().noquote() << "  " << l;
        // Entries that need their caller's arguments (a key, a row) open
        // nothing alone; their windows are measured from the buttons above.
        qInfo().noquote() << QStringLiteral("Entradas sem janela quando abertas sem argumentos (%1): %2")
                                 .arg(semJanela.size())
                                 .arg(semJanela.join(QStringLiteral(", ")));
        // Windows the old walk could not reach: edit windows behind browses,
        // prints and the order windows.
        for (const char *classe :
             {"TCadClientes", "TCadFornecedores", "TCadRepresentantes", "TCadTransportadoras", "TCadCartorios", "TCadProdutos",
              "TCadPedidos", "TBrwPedidos", "TCadGrupoProdutos", "TConVendasMix", "TCadBackup", "TBrwConsultas",
              "TBrwTitulos", "TBrwComissoes", "TBrwMetas", "TSelClientes", "TSelPedidos", "TConAuditoria", "TPreview",
              "TConMapas", "TCadCancelamentoPedido", "TCadProdutosProducao"})
            QVERIFY2(m_classes.contains(QLatin1String(classe)), classe);
        // The cost sheet is a preview opened by the product browse's button.
        QVERIFY(std::any_of(m_medidas.cbegin(), m_medidas.cend(), [](const QString &l) {
            return l.startsWith(QLatin1String("TPreview [")) && l.contains(QLatin1String("TBrwProdutos > Custo]"));
        }));
        QVERIFY2(m_erros.isEmpty(), qPrintable(m_erros.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char **argv)
{
    TCasaTemporaria casa;
    // The offscreen screen is the free area a 28-px taskbar leaves on a
    // 1366 x 768 desktop: a window sizes itself by that area.
    QTemporaryDir pasta;
    const QString config = pasta.filePath(QStringLiteral("tela.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(QStringLiteral(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": %1, "height": %2,
                                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(LarguraTela)
                .arg(AlturaTela - BarraTarefas)
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=") + QFile::encodeName(config));
    PreparaMotorMapa();
    QApplication app(argc, argv);
    TestTamanhoJanelas t;
    // The list of windows is longer than the log's default limit.
    QStringList argumentos = app.arguments();
    argumentos << QStringLiteral("-maxwarnings") << QStringLiteral("0");
    return QTest::qExec(&t, argumentos);
}
#include "tst_TamanhoJanelas.moc"
