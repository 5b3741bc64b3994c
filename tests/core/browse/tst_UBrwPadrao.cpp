// The base browse through a small descendant over a table of its own,
// offscreen: remembered and clicked sort column, search, the three modes,
// rights, the missing-key messages, keyboard and exports.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "UExportacao.h"
#include "browse/UBrwPadrao.h"
#include "browse/UDBGrid.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "dialogs/UCaixaTexto.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "support/BancoTeste.h"
#include "support/CasaTemporaria.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <memory>

namespace {
// ---- the sample descendant: a data module with the browse's grid model,
// and the browse over it.
class TDMAmostra : public QObject {
public:
    // The model is a child of the module, so deleting the module deletes the model with it.
    explicit TDMAmostra(QObject *dono) : QObject(dono), qBrowse(new TModeloGrade(this)) {}
    TModeloGrade *qBrowse;
};
// Shared by the sample windows: the first one that finds it null creates the module and must
// delete it, while one opened on top of it would reuse the same model.
TDMAmostra *DMAmostra = nullptr;

class TBrwAmostra : public TBrwPadrao {
public:
    // The name given to the base must match the DsTelaInterno inserted into Telas in initTestCase,
    // since the remembered sort column is looked up through it.
    explicit TBrwAmostra(QWidget *dono = nullptr) : TBrwPadrao(dono, QStringLiteral("BrwAmostra"))
    {
        if (!DMAmostra) {
            DMAmostra = new TDMAmostra(this);
            // Marks this window as the one that must delete the shared module; a window that found
            // it already there leaves it alone.
            CriouDataModule = true;
        }
        DBGrid1->setModel(DMAmostra->qBrowse);
        ColunaPadrao = QStringLiteral("DsNome");
        // The font name falls back to an empty string when DMParametros does not exist, so the
        // window can be built without the parameters module.
        ConfiguraForm(this, DMParametros ? DMParametros->DsFontePadrao : QString(), height());
    }
    // The module is also a QObject child of this window, but deleting it here takes it off the
    // child list, so it is not freed twice. Setting the pointer to null makes the next window
    // build a new module instead of using a dead one.
    ~TBrwAmostra() override
    {
        if (CriouDataModule) {
            delete DMAmostra;
            DMAmostra = nullptr;
        }
    }

    // Goes unquoted after WHERE, so it must be a complete SQL condition: TRUE shows the whole
    // table and FALSE gives an empty grid. Abre sets it before Executa.
    QString Filtro = QStringLiteral("TRUE");
    QStringList Chamadas;  // what the edit window was asked to do

protected:
    // The text carries no ORDER BY; the sort column is kept apart in ColunaOrdem. The list names
    // the key column, which is what Alterar and Excluir receive and what is stored beside the sort
    // column.
    void AbreConsulta() override
    {
        AbreGrade(*DMAmostra->qBrowse,
                  QStringLiteral("SELECT CdAmostra, DsNome, DsCidade, VlLimite FROM Amostra WHERE ") + Filtro,
                  {QStringLiteral("CdAmostra")});
    }
    // Plays the part of an edit window that saved a new row. The key 99 is fixed, so a second call
    // without an Excluir between them would break the primary key.
    void Incluir() override
    {
        // The leading :: on the next call is needed because the base class has its own
        // Executa(alterar, multipla), which hides the SQL function of the same name inside this
        // class.
        Chamadas << QStringLiteral("Incluir");
        ::Executa(QStringLiteral("INSERT INTO Amostra VALUES (99, 'Novo', 'Nova', 1)"));
    }
    // Only records the call, leaving the table as it was; key 3 gives "Alterar 3".
    void Alterar(const QVariant &chave) override { Chamadas << QStringLiteral("Alterar %1").arg(chave.toInt()); }
    // Records the call and really deletes the row, so that the refreshed counter can be checked.
    // The key goes as a bound parameter.
    void Excluir(const QVariant &chave) override
    {
        Chamadas << QStringLiteral("Excluir %1").arg(chave.toInt());
        ::Executa(QStringLiteral("DELETE FROM Amostra WHERE CdAmostra = :k"), {{QStringLiteral("k"), chave}});
    }
};

// The limit is kept as text so that a value such as 300.50 goes to the NUMERIC column without
// passing through a double.
struct TLinhaAmostra {
    int Cd;
    const char *Nome, *Cidade, *Limite;
};
// Mixed case and accents are deliberate, because the tests rely on row positions in byte order:
// capitals first, then small letters, then Ô. By name the keys come out as 1, 8, 3, 5, 2, 7, 4, 6.
// Adding or renaming a row moves those positions and changes the count of 8 that the tests
// compare.
const TLinhaAmostra Amostras[] = {
    {1, "Beta Comércio", "Campinas", "1500.00"},  {2, "alfa Ltda", "Santos", "300.50"},
    {3, "São Jorge", "Bauru", "9000.00"},          {4, "sol nascente", "Atibaia", "10.00"},
    {5, "Zeta Peças", "Jundiaí", "250.00"},        {6, "Ômega", "Campinas", "777.70"},
    {7, "gama & Filhos", "Americana", "42.00"},    {8, "Sabiá Transportes", "Sorocaba", "0.99"},
};

// The point is in viewport coordinates, so clicks must be sent to the grid's viewport and not to
// the grid. A row scrolled out of sight would give a point outside it.
QPoint CentroLinha(TDBGrid *g, int linha, int coluna = 0)
{
    return g->visualRect(g->model()->index(linha, coluna)).center();
}

// The section position already takes horizontal scrolling into account. A title starting at 100
// and 80 wide gives x = 100 + 80 / 2 = 140, measured in the header's viewport.
QPoint CentroTitulo(TDBGrid *g, int coluna)
{
    QHeaderView *h = g->horizontalHeader();
    return QPoint(h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2, h->height() / 2);
}

// Types text as the keyboard would, accented letters included.
void Digita(QWidget *w, const QString &texto)
{
    // Goes one QChar at a time, so a character that needs a surrogate pair would arrive as two
    // separate halves.
    for (QChar c : texto) {
        // The key code says nothing and the letter travels in the event's text, which is what a
        // line edit inserts; this is how "ã" gets in without a key of its own.
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Gives the caption without its mnemonic mark, so "&Fechar" compares as "Fechar". The text is a
// copy and the button keeps its own. The widget must be a QAbstractButton, since the result of the
// cast is used at once.
QString Texto(const QWidget *botao)
{
    return qobject_cast<const QAbstractButton *>(botao)->text().remove(QLatin1Char('&'));
}
} // namespace

// The tests share one database, login and message list, built once in initTestCase. Most of the
// work goes through Abre, which opens a fresh window and hands it to a script. init puts back the
// user, the level and the remembered columns, but not the sample table, so a test that adds rows
// must take them out again.
class TestUBrwPadrao : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    // Declared after m_banco, so that it is destroyed first even if cleanupTestCase does not run.
    std::unique_ptr<TLogin> m_login;
    // Serves as the configured documents folder, which keeps the spreadsheet away from the default
    // one.
    QTemporaryDir m_pasta;
    // Filled by the message hook in the order the messages were raised and emptied by init; tests
    // compare both its size and its contents.
    QList<std::pair<TTipoMensagem, QString>> m_mensagens;

    // Opens the sample browse in a mode; `roteiro` drives the window while
    // it is up and must close it.
    int Abre(bool alterar, bool multipla, const std::function<void(TBrwAmostra &)> &roteiro,
             const std::function<void(TBrwAmostra &)> &depois = {}, const QString &filtro = QStringLiteral("TRUE"))
    {
        // Lives on the stack until Abre returns, so anything a test wants later must be copied out
        // by the script or read in `depois`.
        TBrwAmostra janela;
        janela.Filtro = filtro;
        // The hook receives the dialogs opened while it is set. It captures local variables by
        // reference, so it must not outlive this call.
        DefineRoteiroJanelas([&](QDialog &d) {
            // A dialog other than the browse is turned down at once, so an unexpected box cannot
            // hold up the test.
            if (&d != &janela)
                return int(QDialog::Rejected);
            // QApplication::focusWidget() answers for the active window, and several scripts
            // compare it, so the window is activated and the events are processed before the
            // script starts.
            QApplication::setActiveWindow(&janela);
            QCoreApplication::processEvents();
            // The count is asked for here and events run once more, because scripts compare
            // labelInfo ("Registros: 8") straight away.
            if (Modelo(janela))
                Modelo(janela)->ContaAgora();
            QCoreApplication::processEvents();
            // A QCOMPARE that fails inside the script returns from the script alone: the close at
            // its end is skipped, and Abre still goes on to return the window's result.
            roteiro(janela);
            return janela.result();
        });
        const int r = janela.Executa(alterar, multipla);
        // Removes the hook before its captured variables go away. It also drops a hook that the
        // script put in its place, as the export tests do.
        DefineRoteiroJanelas({});
        // Runs with the window closed but still alive, which is when ChaveSelecionada and
        // ListaSelecionados can be read.
        if (depois)
            depois(janela);
        return r;
    }

    static TModeloGrade *Modelo(TBrwPadrao &j) { return j.Modelo(); }

    static QString Nome(TBrwPadrao &j, int linha) { return j.Modelo()->Valor(linha, "DsNome").toString(); }
    static QString NomeAtual(TBrwPadrao &j) { return Nome(j, j.DBGrid1->LinhaAtual()); }

    // Reads the model from top to bottom, so the first items of the list show which order is in
    // force.
    static QStringList Coluna(TBrwPadrao &j, const QString &campo)
    {
        QStringList r;
        for (int l = 0; l < j.Modelo()->rowCount(); ++l)
            r << j.Modelo()->Valor(l, campo).toString();
        return r;
    }

    // Gives sort column and key column joined by a slash, such as "DsCidade/CdAmostra", or an
    // empty string when that user has nothing stored for the screen. Callers lower the case before
    // comparing.
    QString Lembrada(int usuario)
    {
        return ValorUnico(QStringLiteral("SELECT U.DsIndiceAtual || '/' || U.DsIndicePK FROM UsuariosTelas U "
                                         "JOIN Telas T ON T.CdTela = U.CdTela "
                                         "WHERE U.CdUsuario = :u AND T.DsTelaInterno = 'BrwAmostra'"),
                          {{QStringLiteral("u"), usuario}})
            .toString();
    }

    // Keeps the texts in order and drops the message type; tests that care about the type read
    // m_mensagens itself.
    QStringList Textos() const
    {
        QStringList r;
        for (const auto &m : m_mensagens)
            r << m.second;
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        m_banco = std::make_unique<TBancoTeste>(QStringLiteral("brwpadrao"));
        // Must come before the insert into Telas and the deletes from UsuariosTelas, which need
        // the program's own tables.
        m_banco->AplicaUpgrade();
        m_login = std::make_unique<TLogin>();
        const TParametrosConexao p = m_banco->Parametros();
        // The parameters are captured by value, since the hook stays in the login after this
        // function has returned.
        m_login->ADOConexao.DefineGancho([p] { return p; });
        // The returned pointer is not kept: the tests reach the object through DMParametros, which
        // the next line checks.
        new TDMParametros(m_login.get());
        QVERIFY(DMParametros);
        DMParametros->DsPastaDocumentos = m_pasta.path();
        Executa(QStringLiteral("CREATE TABLE Amostra (CdAmostra INTEGER PRIMARY KEY, DsNome VARCHAR(60), "
                               "DsCidade VARCHAR(60), VlLimite NUMERIC(19,4))"));
        // Names and cities are read as UTF-8 because of their accents; the limits are plain
        // digits, for which Latin-1 is enough.
        for (const TLinhaAmostra &a : Amostras)
            Executa(QStringLiteral("INSERT INTO Amostra VALUES (:c, :n, :d, :l)"),
                    {{"c", a.Cd}, {"n", QString::fromUtf8(a.Nome)}, {"d", QString::fromUtf8(a.Cidade)},
                     {"l", QString::fromLatin1(a.Limite)}});
        // The code 9001 is used again by OrdemLembradaInexistente, and the internal name has to
        // equal the one TBrwAmostra gives its base.
        Executa(QStringLiteral("INSERT INTO Telas (CdTela, DsTelaInterno, DsTela) VALUES (9001, 'BrwAmostra', 'Amostra')"));
        // Takes the place of the message boxes: each message is recorded and answered with true,
        // so no test waits for a click.
        DefineRoteiroMensagens([this](TTipoMensagem t, const QString &texto) {
            m_mensagens << std::make_pair(t, texto);
            return true;
        });
    }

    // The message hook captures this object, so it goes first. The login follows, because its
    // connection points at the database released last.
    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        m_login.reset();
        m_banco.reset();
    }

    // Qt Test calls this before each test function and again before each data row, so a test may
    // change the user, the level or InWTS without restoring them.
    void init()
    {
        m_mensagens.clear();
        m_login->CdUsuario = 7;
        m_login->InContraSenha = 0;
        DMParametros->InWTS = false;
        // Closing a browse stores its sort column, so without this a test would open in the order
        // left by the one before.
        Executa(QStringLiteral("DELETE FROM UsuariosTelas"));
    }

    // No stored column: the screen's default; a title click sorts and is
    // stored at close for that user and screen; the next opening by that
    // user shows it, another user still gets the default.
    void OrdemLembrada()
    {
        Abre(true, false, [&](TBrwAmostra &j) {
            QCOMPARE(j.ColunaOrdem, QStringLiteral("DsNome"));
            QCOMPARE(Coluna(j, "DsNome").first(), QStringLiteral("Beta Comércio"));
            QCOMPARE(j.labelInfo->text(), QStringLiteral("Registros: 8"));
            const int cidade = j.Modelo()->IndiceCampo("DsCidade");
            // The header, like the grid, takes its mouse events on the viewport, which is also
            // where CentroTitulo measures from.
            QTest::mouseClick(j.DBGrid1->horizontalHeader()->viewport(), Qt::LeftButton, {},
                              CentroTitulo(j.DBGrid1, cidade));
            QCOMPARE(j.ColunaOrdem.toLower(), QStringLiteral("dscidade"));
            // Three cities are enough to tell the new order from the old one: by name the list
            // would start with Campinas, Sorocaba, Bauru.
            QCOMPARE(Coluna(j, "DsCidade").mid(0, 3), QStringList({"Americana", "Atibaia", "Bauru"}));
            // A new sort puts the current row at the top, and the focus goes to the search box,
            // ready for typing in the new column.
            QCOMPARE(j.DBGrid1->LinhaAtual(), 0);
            QCOMPARE(QApplication::focusWidget(), j.Edit1);
            QTest::mouseClick(j.btnFechar, Qt::LeftButton);
        });
        QCOMPARE(Lembrada(7).toLower(), QStringLiteral("dscidade/cdamostra"));
        QCOMPARE(Lembrada(8), QString());

        // This is a new window object, so the order it shows can only have come from the database.
        Abre(true, false, [&](TBrwAmostra &j) {
            QCOMPARE(j.ColunaOrdem.toLower(), QStringLiteral("dscidade"));
            QCOMPARE(Coluna(j, "DsCidade").first(), QStringLiteral("Americana"));
            // The sort column's title is bold, underlined and blue; the others plain.
            for (int c = 0; c < j.Modelo()->columnCount(); ++c) {
                // Comparing each property with this flag checks both sides at once: the sort
                // column must have the mark and the other columns must not.
                const bool marcada = j.Modelo()->NomeCampo(c).compare("DsCidade", Qt::CaseInsensitive) == 0;
                QCOMPARE(j.DBGrid1->FonteTitulo(c).bold(), marcada);
                QCOMPARE(j.DBGrid1->FonteTitulo(c).underline(), marcada);
                QCOMPARE(j.DBGrid1->CorTitulo(c) == QColor(Qt::blue), marcada);
            }
            QTest::mouseClick(j.btnFechar, Qt::LeftButton);
        });

        m_login->CdUsuario = 8;
        Abre(true, false, [&](TBrwAmostra &j) {
            QCOMPARE(j.ColunaOrdem, QStringLiteral("DsNome"));
            QTest::mouseClick(j.btnFechar, Qt::LeftButton);
        });
        // User 8 clicked no title, yet closing stored the default, and the row of user 7 stayed as
        // it was.
        QCOMPARE(Lembrada(8).toLower(), QStringLiteral("dsnome/cdamostra"));
        QCOMPARE(Lembrada(7).toLower(), QStringLiteral("dscidade/cdamostra"));
        QVERIFY(m_mensagens.isEmpty());
    }

    // A stored column the grid does not have is told, never reaches the
    // server, and the default serves and replaces it at close.
    void OrdemLembradaInexistente()
    {
        // The stored text begins with a real column name, so it must be matched as a whole and not
        // by its start. The count of 8 further down shows that its second half was never run.
        Executa(QStringLiteral("INSERT INTO UsuariosTelas VALUES (7, 9001, 'CdAmostra', 'DsNome; DROP TABLE Amostra')"));
        Abre(true, false, [&](TBrwAmostra &j) {
            QCOMPARE(j.ColunaOrdem, QStringLiteral("DsNome"));
            QCOMPARE(Coluna(j, "DsNome").first(), QStringLiteral("Beta Comércio"));
            QTest::mouseClick(j.btnFechar, Qt::LeftButton);
        });
        QCOMPARE(m_mensagens.size(), 1);
        QCOMPARE(m_mensagens.first().first, TTipoMensagem::Erro);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Amostra")).toInt(), 8);
        QCOMPARE(Lembrada(7).toLower(), QStringLiteral("dsnome/cdamostra"));
    }

    // Typing with the grid focused starts a search in the box; the first
    // row whose sort column begins with the text, in any case, is current.
    void BuscaIncremental()
    {
        Abre(true, false, [&](TBrwAmostra &j) {
            j.DBGrid1->setFocus();
            // Key_S without Shift types a small "s". The first match in byte order is "Sabiá
            // Transportes", ahead of both "São Jorge" and "sol nascente".
            QTest::keyClick(j.DBGrid1, Qt::Key_S);
            QCOMPARE(QApplication::focusWidget(), j.Edit1);
            QCOMPARE(j.Edit1->text(), QStringLiteral("s"));
            // The cursor must stand after the first letter, or the next ones typed would land in
            // front of it.
            QCOMPARE(j.Edit1->cursorPosition(), 1);
            QCOMPARE(NomeAtual(j), QStringLiteral("Sabiá Transportes"));
            // The box now holds "são", which passes over "Sabiá" and stops at "São Jorge": case is
            // ignored, but the accent is part of the match.
            Digita(j.Edit1, QStringLiteral("ão"));
            QCOMPARE(NomeAtual(j), QStringLiteral("São Jorge"));
            // No match leaves the row.
            QTest::keyClick(j.Edit1, Qt::Key_X);
            QCOMPARE(NomeAtual(j), QStringLiteral("São Jorge"));
            // Setting the text from code searches just as typing does, and other tests use this as
            // a short way to reach a row.
            j.Edit1->setText(QStringLiteral("ZETA"));
            QCOMPARE(NomeAtual(j), QStringLiteral("Zeta Peças"));
            // A new letter on the grid replaces the text; Backspace empties it.
            j.DBGrid1->setFocus();
            QTest::keyClick(j.DBGrid1, Qt::Key_G);
            QCOMPARE(j.Edit1->text(), QStringLiteral("g"));
            QCOMPARE(NomeAtual(j), QStringLiteral("gama & Filhos"));
            j.DBGrid1->setFocus();
            QTest::keyClick(j.DBGrid1, Qt::Key_Backspace);
            QCOMPARE(j.Edit1->text(), QString());
            QCOMPARE(QApplication::focusWidget(), j.Edit1);
            QTest::mouseClick(j.btnFechar, Qt::LeftButton);
        });
    }

    // Enter and double-click: Alterar in browse mode, a pick in pick mode.
    void EnterEDuploClique_data()
    {
        // One row for each pairing of mode and gesture, so that Enter and double-click are held to
        // the same outcome.
        QTest::addColumn<bool>("alterar");
        QTest::addColumn<bool>("duploClique");
        QTest::newRow("consulta, Enter") << true << false;
        QTest::newRow("consulta, duplo-clique") << true << true;
        QTest::newRow("seleção, Enter") << false << false;
        QTest::newRow("seleção, duplo-clique") << false << true;
    }

    void EnterEDuploClique()
    {
        QFETCH(bool, alterar);
        QFETCH(bool, duploClique);
        QStringList chamadas;
        const int r = Abre(
            alterar, false,
            [&](TBrwAmostra &j) {
                QCOMPARE(j.DBGrid1->toolTip(), alterar ? QStringLiteral("Duplo-clique para Alterar")
                                                       : QStringLiteral("Duplo-clique para Selecionar"));
                QCOMPARE(Texto(j.btnFechar), QStringLiteral("Fechar"));
                // Third row in name order (C collation): "São Jorge" (key 3).
                if (duploClique) {
                    QTest::mouseDClick(j.DBGrid1->viewport(), Qt::LeftButton, {}, CentroLinha(j.DBGrid1, 2, 1));
                } else {
                    // Row 2 counting from zero is the third row, the same one that the
                    // double-click branch aims at.
                    j.DBGrid1->VaiParaLinha(2);
                    j.DBGrid1->setFocus();
                    QTest::keyClick(j.DBGrid1, Qt::Key_Return);
                }
                // Copied out here because the window and its list are gone by the time Abre
                // returns.
                chamadas = j.Chamadas;
                // A pick has already closed the window by now, while browse mode leaves it open
                // and needs the button.
                if (j.isVisible())
                    QTest::mouseClick(j.btnFechar, Qt::LeftButton);
            },
            [&](TBrwAmostra &j) {
                if (!alterar) {
                    QCOMPARE(j.ChaveSelecionada.toInt(), 3);
                    QCOMPARE(j.ListaSelecionados, QStringList{"3"});
                }
            });
        if (alterar) {
            QCOMPARE(chamadas, QStringList{"Alterar 3"});
            // Leaving by Fechar in browse mode counts as a cancel even after an Alterar, so mrOk
            // is kept for a pick.
            QCOMPARE(r, TBrwPadrao::mrCancel);
        } else {
            QVERIFY(chamadas.isEmpty());
            QCOMPARE(r, TBrwPadrao::mrOk);
        }
    }

    // Multi pick: CTRL-clicked rows come back in the order they were chosen;
    // a row clicked again leaves the list.
    void SelecaoMultipla()
    {
        // The plain click on row 5 starts the list with 7; CTRL then adds 1, 5 and 6, and the last
        // CTRL click takes 1 out again, leaving 7, 5, 6.
        const int r = Abre(
            false, true,
            [&](TBrwAmostra &j) {
                QCOMPARE(Texto(j.btnFechar), QStringLiteral("Selecionar e Fechar"));
                QVERIFY(j.btnFechar->width() >= 137);
                auto *v = j.DBGrid1->viewport();
                // Name order: Beta(1) Sabiá(8) São(3) Zeta(5) alfa(2) gama(7) sol(4) Ômega(6)
                QTest::mouseClick(v, Qt::LeftButton, {}, CentroLinha(j.DBGrid1, 5));
                QTest::mouseClick(v, Qt::LeftButton, Qt::ControlModifier, CentroLinha(j.DBGrid1, 0));
                QTest::mouseClick(v, Qt::LeftButton, Qt::ControlModifier, CentroLinha(j.DBGrid1, 3));
                QTest::mouseClick(v, Qt::LeftButton, Qt::ControlModifier, CentroLinha(j.DBGrid1, 7));
                QTest::mouseClick(v, Qt::LeftButton, Qt::ControlModifier, CentroLinha(j.DBGrid1, 0));
                QTest::mouseClick(j.btnFechar, Qt::LeftButton);
            },
            [&](TBrwAmostra &j) {
                QCOMPARE(j.ListaSelecionados, QStringList({"7", "5", "6"}));
                // Beta was the last row clicked, so it is still the current one and gives this key
                // although it has left the list. The two results need not agree.
                QCOMPARE(j.ChaveSelecionada.toInt(), 1);
            });
        QCOMPARE(r, TBrwPadrao::mrOk);

        // A double-click picks the chosen rows and the one double-clicked.
        Abre(
            false, true,
            [&](TBrwAmostra &j) {
                auto *v = j.DBGrid1->viewport();
                QTest::mouseClick(v, Qt::LeftButton, {}, CentroLinha(j.DBGrid1, 1));
                // No click on Fechar follows: the double-click itself ends the pick. Key 3 must
                // appear once, after the 8 chosen before it.
                QTest::mouseDClick(v, Qt::LeftButton, Qt::ControlModifier, CentroLinha(j.DBGrid1, 2));
            },
            [&](TBrwAmostra &j) {
                QCOMPARE(j.ListaSelecionados, QStringList({"8", "3"}));
                QCOMPARE(j.ChaveSelecionada.toInt(), 3);
            });
    }

    // Levels 2 and 3 see Incluir, Alterar and Excluir locked, even after
    // another button re-enables the rest; Fechar works.
    void NivelRestrito_data()
    {
        // Levels 1 and 2 are both listed because the lock starts between them.
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("travado");
        QTest::newRow("nível 0") << 0 << false;
        QTest::newRow("nível 1") << 1 << false;
        QTest::newRow("nível 2") << 2 << true;
        QTest::newRow("nível 3") << 3 << true;
    }

    void NivelRestrito()
    {
        QFETCH(int, nivel);
        QFETCH(bool, travado);
        // Set before the window exists, so that it opens with the rights of this level already in
        // place.
        m_login->InContraSenha = nivel;
        QStringList chamadas;
        const int r = Abre(true, false, [&](TBrwAmostra &j) {
            // Each action has two buttons, btn and tb, and both must follow the lock; checking one
            // of the pair would miss a difference.
            const QList<QWidget *> seis = {j.btnIncluir, j.tbIncluir, j.btnAlterar, j.tbAlterar, j.btnExcluir,
                                           j.tbExcluir};
            for (QWidget *w : seis) {
                QCOMPARE(w->isEnabled(), !travado);
                // A Tag of 1 goes with a button locked by level. It sets such a button apart from
                // one that HabilitaBotoes has turned off for a while.
                QCOMPARE(TBrwPadrao::Tag(w), travado ? 1 : 0);
            }
            // Off and on again is the sequence that could undo the lock: the second call must
            // bring back the free buttons and leave the locked ones off.
            j.HabilitaBotoes(false);
            j.HabilitaBotoes(true);
            for (QWidget *w : seis)
                QCOMPARE(w->isEnabled(), !travado);
            QVERIFY(j.btnFechar->isEnabled());
            // Two ways into Alterar are tried, the button and Enter on the grid. A disabled button
            // ignores the click, but Enter does not pass through it and has to respect the level
            // by itself.
            QTest::mouseClick(j.tbAlterar, Qt::LeftButton);
            j.DBGrid1->setFocus();
            QTest::keyClick(j.DBGrid1, Qt::Key_Return);
            chamadas = j.Chamadas;
            QTest::mouseClick(j.btnFechar, Qt::LeftButton);
        });
        QCOMPARE(r, TBrwPadrao::mrCancel);
        // Beta (key 1) is the first row by name and the current one after opening, so the free
        // levels record it twice, once for each way in.
        QCOMPARE(chamadas, travado ? QStringList() : QStringList({"Alterar 1", "Alterar 1"}));
    }

    // Alterar and Excluir on an empty grid: the message, the focus on the
    // grid, the buttons usable again; a pick on it closes with no key.
    void SemChave()
    {
        const QString vazio = QStringLiteral("FALSE");
        Abre(
            true, false,
            [&](TBrwAmostra &j) {
                QCOMPARE(j.labelInfo->text(), QStringLiteral("Registros: 0"));
                // One button of each kind is used, btnAlterar here and tbExcluir below, so both
                // sets are seen to reach the missing-key message.
                QTest::mouseClick(j.btnAlterar, Qt::LeftButton);
                QCOMPARE(QApplication::focusWidget(), j.DBGrid1);
                QTest::mouseClick(j.tbExcluir, Qt::LeftButton);
                // Checked after the messages, since an action that stops early must still turn the
                // buttons back on.
                QVERIFY(j.btnIncluir->isEnabled());
                QVERIFY(j.btnAlterar->isEnabled());
                QVERIFY(j.Chamadas.isEmpty());
                QTest::mouseClick(j.btnFechar, Qt::LeftButton);
            },
            {}, vazio);
        QCOMPARE(m_mensagens.size(), 2);
        QCOMPARE(m_mensagens[0], std::make_pair(TTipoMensagem::Erro, QStringLiteral("Não existem registros p/ Alteração !")));
        QCOMPARE(m_mensagens[1], std::make_pair(TTipoMensagem::Erro, QStringLiteral("Não existem registros p/ Exclusão !")));

        // With no rows there is no cell to aim at, so the double-click goes to a fixed point of
        // the viewport.
        const int r = Abre(
            false, false,
            [&](TBrwAmostra &j) { QTest::mouseDClick(j.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(20, 20)); },
            [&](TBrwAmostra &j) {
                // An unset key converts to 0, so "below 1" means that nothing was picked.
                QVERIFY(j.ChaveSelecionada.toInt() < 1);
                QVERIFY(j.ListaSelecionados.isEmpty());
            },
            vazio);
        // The result is mrOk even though nothing was chosen, so a caller has to look at the key as
        // well as the result.
        QCOMPARE(r, TBrwPadrao::mrOk);
    }

    // Incluir and Excluir run the edit window's work, refresh, keep the
    // counter, and return to the recorded row.
    void IncluirExcluir()
    {
        Abre(true, false, [&](TBrwAmostra &j) {
            j.DBGrid1->VaiParaLinha(3);  // Zeta Peças (5)
            // The new "Novo" sorts between Beta and Sabiá, which pushes Zeta from row 3 to row 4.
            // Coming back to Zeta therefore depends on the recorded key and not on the row number.
            QTest::mouseClick(j.btnIncluir, Qt::LeftButton);
            QCOMPARE(j.ChaveAtual.toInt(), 5);
            QCOMPARE(NomeAtual(j), QStringLiteral("Zeta Peças"));
            QCOMPARE(j.labelInfo->text(), QStringLiteral("Registros: 9"));
            // Searching for "novo" makes the new row current, so Excluir receives key 99.
            j.Edit1->setText(QStringLiteral("novo"));
            QTest::mouseClick(j.btnExcluir, Qt::LeftButton);
            QCOMPARE(j.ChaveExclusao.toInt(), 99);
            // Back to 8 rows, which also leaves the sample table as the other tests expect it.
            QCOMPARE(j.labelInfo->text(), QStringLiteral("Registros: 8"));
            QCOMPARE(j.Chamadas, QStringList({"Incluir", "Excluir 99"}));
            QVERIFY(j.btnIncluir->isEnabled() && j.btnExcluir->isEnabled() && j.btnFechar->isEnabled());
            QTest::mouseClick(j.btnFechar, Qt::LeftButton);
        });
    }

    // Keys of the form: Esc does nothing on the grid and closes from the
    // search box; Down and Up leave the box for the grid's next or previous
    // row; Enter in the box goes to the next control; the wheel moves a row.
    void Teclado()
    {
        const int r = Abre(true, false, [&](TBrwAmostra &j) {
            j.DBGrid1->setFocus();
            QTest::keyClick(j.DBGrid1, Qt::Key_Escape);
            QVERIFY(j.isVisible());
            j.Edit1->setFocus();
            j.Edit1->setText(QStringLiteral("gama"));
            // "gama" stands on row 5, so Down lands on row 6, "sol nascente", and Up then returns
            // to row 5. The row moves in the same keystroke that moves the focus.
            QTest::keyClick(j.Edit1, Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), j.DBGrid1);
            QCOMPARE(NomeAtual(j), QStringLiteral("sol nascente"));
            j.Edit1->setFocus();
            QTest::keyClick(j.Edit1, Qt::Key_Up);
            QCOMPARE(NomeAtual(j), QStringLiteral("gama & Filhos"));
            j.Edit1->setFocus();
            QTest::keyClick(j.Edit1, Qt::Key_Return);
            // The grid is the next control after the box. The window staying open shows that Enter
            // in the box does not press a default button.
            QCOMPARE(QApplication::focusWidget(), j.DBGrid1);
            QVERIFY(j.isVisible());
            // One notch towards the user: one row down.
            QWheelEvent roda(QPointF(10, 10), j.DBGrid1->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                             QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // A wheel step is 120 units and a negative value scrolls down. sendEvent delivers at
            // once, so the row can be compared on the next line.
            QApplication::sendEvent(j.DBGrid1->viewport(), &roda);
            QCOMPARE(NomeAtual(j), QStringLiteral("sol nascente"));
            // Plain letters never press a button.
            j.btnIncluir->setFocus();
            // The letter could act as a shortcut for Incluir, whose button has the focus; it must
            // start a search instead, as it does on the grid.
            QTest::keyClick(j.btnIncluir, Qt::Key_I);
            QVERIFY(j.Chamadas.isEmpty());
            QCOMPARE(j.Edit1->text(), QStringLiteral("i"));
            j.Edit1->setFocus();
            // Esc in the search box is what closes this window, so the script needs no click on
            // Fechar and the result is mrCancel.
            QTest::keyClick(j.Edit1, Qt::Key_Escape);
        });
        QCOMPARE(r, TBrwPadrao::mrCancel);
    }

    // The grid's exports: the name box proposes the screen's name in the
    // user's "Korvane" documents folder; Cancela writes nothing; the spreadsheet goes to the
    // documents folder; under terminal services no export is offered.
    void Exportacoes()
    {
        const QString pastaPadrao =
            QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Korvane"));
        QStringList propostos;
        const QString html = QDir(m_pasta.path()).filePath("amostra.htm");
        Abre(true, false, [&](TBrwAmostra &j) {
            QVERIFY(j.ExportarHTML1->isVisible());
            // Read by reference in the hook, so changing it further down switches the name box
            // from Cancela to OK.
            bool aceita = false;
            // Replaces the hook set by Abre, which would turn down the name boxes. The browse is
            // already open and no longer needs the old one.
            DefineRoteiroJanelas([&](QDialog &d) {
                auto &caixa = dynamic_cast<TCaixaTexto &>(d);
                // Title and proposed name are joined with a bar so that one comparison covers
                // both. The proposal is read before the box is changed.
                propostos << caixa.windowTitle() + '|' + caixa.Edit1->text();
                if (aceita) {
                    caixa.Edit1->setText(html);
                    QTest::mouseClick(caixa.btnOK, Qt::LeftButton);
                } else {
                    QTest::mouseClick(caixa.btnCancela, Qt::LeftButton);
                }
                return caixa.result();
            });
            j.ExportarHTML1->trigger();
            j.ExportarTXT1->trigger();
            j.ExportarXML1->trigger();
            aceita = true;
            j.ExportarHTML1->trigger();
            // The spreadsheet export opens no name box, which is why five exports leave four
            // proposals. It writes consulta.xlsx by itself.
            j.ExportarMSExcel1->trigger();
            // Closes directly instead of through btnFechar, because the hook now in place expects
            // a text box.
            j.done(QDialog::Rejected);
        });
        QCOMPARE(propostos, QStringList({"Salvar arquivo HTML|" + QDir(pastaPadrao).filePath("BrwAmostra.htm"),
                                         "Salvar arquivo TXT|" + QDir(pastaPadrao).filePath("BrwAmostra.txt"),
                                         "Salvar arquivo XML|" + QDir(pastaPadrao).filePath("BrwAmostra.xml"),
                                         "Salvar arquivo HTML|" + QDir(pastaPadrao).filePath("BrwAmostra.htm")}));
        // The HTML name was proposed here twice, but the accepted export was sent to another path,
        // so the default folder must hold none of the three.
        for (const char *ext : {".htm", ".txt", ".xml"})
            QVERIFY(!QFile::exists(QDir(pastaPadrao).filePath(QStringLiteral("BrwAmostra") + ext)));
        QVERIFY(QFile::exists(html));
        const QString planilha = QDir(m_pasta.path()).filePath("consulta.xlsx");
        QVERIFY(QFile::exists(planilha));
        // Two messages for five exports: the three cancelled ones say nothing.
        QCOMPARE(Textos(), QStringList({QStringLiteral("Exportação efetuada para \"%1\".").arg(html),
                                        QStringLiteral("Arquivo salvo em ") + planilha}));
        QFile f(html);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        // The "&" of a name has to come out as an entity, or the page would not be valid HTML.
        QVERIFY(texto.contains(QStringLiteral("gama &amp; Filhos")));
        QVERIFY(texto.contains(QStringLiteral("Linhas: 8.")));

        // init sets this back to false before the next test.
        DMParametros->InWTS = true;
        Abre(true, false, [&](TBrwAmostra &j) {
            for (QAction *a : {j.ExportarHTML1, j.ExportarMSExcel1, j.ExportarTXT1, j.ExportarXML1})
                QVERIFY(!a->isVisible());
            QTest::mouseClick(j.btnFechar, Qt::LeftButton);
        });
    }

    // Without a configured documents folder the exports propose and write
    // into "Korvane" in the user's documents folder, whether the program's
    // own folder can be written or not.
    void ExportacoesSemPastaConfigurada_data()
    {
        QTest::addColumn<bool>("gravavel");
        QTest::newRow("pasta do programa somente leitura") << false;
        QTest::newRow("pasta do programa gravável") << true;
    }
    void ExportacoesSemPastaConfigurada()
    {
        QFETCH(bool, gravavel);
        QTemporaryDir raiz;
        // A plain file is used as if it were a folder: "arquivo/programa" can never be created,
        // whatever rights the user running the test has.
        QFile arquivo(raiz.filePath(QStringLiteral("arquivo")));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        // Below a plain file no folder can be made or written, even as root.
        const QString programa = gravavel ? raiz.path() : raiz.filePath(QStringLiteral("arquivo/programa"));
        const QString esperada =
            QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Korvane"));
        // Kept because init does not restore the documents folder, and a later test would
        // otherwise run without it.
        const QString configurada = DMParametros->DsPastaDocumentos;
        DefinePastaPrograma(programa);
        DMParametros->DsPastaDocumentos.clear();
        // A failed QVERIFY or QCOMPARE leaves the function early, so the folders are put back by a
        // guard and not by lines at the end.
        auto restaura = qScopeGuard([&] {
            DefinePastaPrograma(QString());
            DMParametros->DsPastaDocumentos = configurada;
        });
        m_mensagens.clear();
        QStringList propostos;
        Abre(true, false, [&](TBrwAmostra &j) {
            DefineRoteiroJanelas([&](QDialog &d) {
                auto &caixa = dynamic_cast<TCaixaTexto &>(d);
                propostos << caixa.Edit1->text();
                // The proposed name is accepted untouched, so what is written below is exactly
                // what was proposed.
                QTest::mouseClick(caixa.btnOK, Qt::LeftButton);
                return caixa.result();
            });
            j.ExportarHTML1->trigger();
            j.ExportarTXT1->trigger();
            j.ExportarXML1->trigger();
            j.ExportarMSExcel1->trigger();
            j.done(QDialog::Rejected);
        });
        QStringList gravados;
        for (const char *nome : {"BrwAmostra.htm", "BrwAmostra.txt", "BrwAmostra.xml"})
            gravados << QDir(esperada).filePath(QString::fromLatin1(nome));
        // The comparison comes before consulta.xlsx is added, because the spreadsheet shows no
        // proposal. The names must follow the order of the triggers above.
        QCOMPARE(propostos, gravados);
        gravados << QDir(esperada).filePath(QStringLiteral("consulta.xlsx"));
        for (const QString &f : gravados) {
            // A missing file has size 0 for QFileInfo, so this one check covers both "was written"
            // and "is not empty".
            QVERIFY2(QFileInfo(f).size() > 0, qPrintable(f));
            // Removed so that the second data row cannot pass on files left by the first.
            QFile::remove(f);
        }
        // One message for each export, the spreadsheet's last because it is triggered last.
        QCOMPARE(Textos().size(), 4);
        QCOMPARE(Textos().last(), QStringLiteral("Arquivo salvo em ") + gravados.last());
        for (const auto &m : std::as_const(m_mensagens))
            QVERIFY2(m.first != TTipoMensagem::Erro, qPrintable(m.second));
    }

    // For looking, not asserting: KORVANE_CAPTURAS names a folder.
    void Captura()
    {
        // Without the variable the test is skipped, so an ordinary run writes no pictures.
        const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS");
        if (pasta.isEmpty())
            QSKIP("KORVANE_CAPTURAS não definida");
        Abre(false, true, [&](TBrwAmostra &j) {
            j.DBGrid1->VaiParaLinha(2);
            // CTRL adds this row to the choice, so the picture shows a multiple selection with a
            // search text in the box.
            QTest::mouseClick(j.DBGrid1->viewport(), Qt::LeftButton, Qt::ControlModifier, CentroLinha(j.DBGrid1, 5));
            j.Edit1->setText(QStringLiteral("s"));
            QCoreApplication::processEvents();
            QVERIFY(j.grab().save(QDir(pasta).filePath("BrwAmostra.png")));
            j.done(QDialog::Rejected);
        });
        // The second picture shows the window at a level where the three actions are locked.
        m_login->InContraSenha = 2;
        Abre(true, false, [&](TBrwAmostra &j) {
            QVERIFY(j.grab().save(QDir(pasta).filePath("BrwAmostraNivel2.png")));
            j.done(QDialog::Rejected);
        });
    }
};

int main(int argc, char **argv)
{
    // Declared before the application so that it is in place when QApplication starts, and is
    // taken down after it.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestUBrwPadrao t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_UBrwPadrao.moc"
