// The controls not bound to a field: the date edit with its pop-up calendar
// and the number edit, driven offscreen.

#include "UMensagens.h"
#include "data/Erros.h"
#include "widgets/TREdit.h"
#include "widgets/UDateEdt.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Gives the control under test a live window with somewhere for the focus to go. The edits do
// their checks when they lose the focus, so the tests move it to outro for an ordinary exit or to
// cancelar for an exit towards the cancel button.
struct Janela {
    QWidget janela;
    QLineEdit *outro;
    QPushButton *cancelar;

    // The layout is already installed on janela, so addWidget makes janela the parent and owner of
    // controle. The control must therefore come from new and dies with this object; tests that
    // keep the edit on the stack do without Janela.
    explicit Janela(QWidget *controle)
    {
        auto *layout = new QVBoxLayout(&janela);
        layout->addWidget(controle);
        outro = new QLineEdit(&janela);
        layout->addWidget(outro);
        cancelar = new QPushButton(QStringLiteral("Cancelar"), &janela);
        // The date test hands its edit this button through CancelButton. The number edit is handed
        // nothing, so its exemption in numeroVazioOuZerado has only the button itself to go by.
        cancelar->setObjectName(QStringLiteral("bbCancelar"));
        layout->addWidget(cancelar);
        janela.show();
        QApplication::setActiveWindow(&janela);
    }
    // hasFocus() is true only inside the active window, so each test waits for this before it
    // moves or checks the focus.
    bool Ativa() { return QTest::qWaitForWindowActive(&janela); }
};

// The plain click goes first because a real mouse delivers it before the double click, and the
// view may already react to it by changing the selection.
void DuploClique(QWidget *w, QPoint p)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
    QTest::mouseDClick(w, Qt::LeftButton, {}, p);
}

// QCalendarWidget draws its days in an inner QTableView. Keys go to that view and clicks to its
// viewport, since the calendar itself does not receive them there.
QTableView *Vista(TFormCalendar *cal) { return cal->MonthCalendar1->findChild<QTableView *>(); }

// The cell of a day in the middle rows of the month shown.
QModelIndex CelulaDoDia(QTableView *vista, int dia)
{
    // The first and last weeks can show days of the neighbouring months, whose numbers would match
    // the wrong date. Rows 2 to 4 avoid them. March 2024 begins on a Friday, so its 18th is in row
    // 4 whether weeks start on Sunday or on Monday.
    for (int l = 2; l < 5; ++l)
        for (int c = 0; c < 7; ++c)
            if (vista->model()->index(l, c).data().toInt() == dia)
                return vista->model()->index(l, c);
    // A day outside those rows gives an invalid index, which the caller has to check before asking
    // for its rectangle.
    return QModelIndex();
}

} // namespace

// Messages raised by the controls end in m_mensagens instead of waiting for a user, and each test
// compares that list with what it expects. Most behaviour is provoked by moving the focus inside a
// Janela; parsing, formatting and key filtering are checked on bare edits that are never shown.
// The calendar form is shared by the tests, so it is closed between them.
class TestControlesLivres : public QObject {
    Q_OBJECT
    QStringList m_mensagens;

    // Compares the whole list, so an extra message fails as surely as a missing one, and an empty
    // argument demands silence. QCOMPARE returns from this helper only: after a mismatch the
    // calling test goes on and the list is not cleared.
    void ExigeMensagem(const QString &esperada)
    {
        QCOMPARE(m_mensagens, esperada.isEmpty() ? QStringList() : QStringList{esperada});
        m_mensagens.clear();
    }

private slots:
    void initTestCase()
    {
        // The handler captures this, so cleanupTestCase has to replace it before the test object
        // is gone. It answers true to whatever is asked.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return true;
        });
    }
    void cleanupTestCase() { DefineRoteiroMensagens({}); }
    void init() { m_mensagens.clear(); }
    void cleanup()
    {
        // Some tests end with the calendar still open. Opening it while it is open does nothing,
        // so the next test would find it tied to the previous edit.
        if (FormCalendar()->isVisible())
            FormCalendar()->close();
    }

    // ------------------------------------------------------------ TDateEdt

    void dataAoSair_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("obrigatoria");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QString>("mensagem");

        // Six digits fill the day, the month and two places of the year, which is completed on
        // leaving: 75 becomes 1975 and 25 becomes 2025. A year typed with four digits, such as
        // 1875, is left alone.
        QTest::newRow("75 é 1975") << "010275" << false << "01/02/1975" << "";
        QTest::newRow("25 é 2025") << "010225" << false << "01/02/2025" << "";
        QTest::newRow("1875 fica") << "01021875" << false << "01/02/1875" << "";
        // 29 February tells the centuries apart: 2000 was a leap year and 1900 was not, so the
        // date is valid only if 00 means 2000.
        QTest::newRow("00 é 2000") << "290200" << false << "29/02/2000" << "";
        QTest::newRow("dia inexistente") << "31022024" << false << "31/02/2024" << "'31/02/2024' não é uma data válida";
        // An empty edit still shows the separators of its mask. That text passes when the date is
        // optional and is refused with the ordinary invalid date message when it is required.
        QTest::newRow("em branco") << "" << false << "  /  /    " << "";
        QTest::newRow("em branco obrigatória") << "" << true << "  /  /    " << "'  /  /    ' não é uma data válida";
    }
    void dataAoSair()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, obrigatoria);
        QFETCH(QString, resultado);
        QFETCH(QString, mensagem);

        auto *data = new TDateEdt;
        data->Required = obrigatoria;
        int saidas = 0;
        // The lambda holds saidas by reference. saidas is declared before j, so it outlives the
        // edit that j destroys.
        data->OnExit = [&] { ++saidas; };
        Janela j(data);
        QVERIFY(j.Ativa());
        data->setFocus(Qt::TabFocusReason);
        // Typing has to start at the first place of the mask, wherever the focus change left the
        // cursor.
        data->setCursorPosition(0);
        QTest::keyClicks(data, digitado);
        j.outro->setFocus(Qt::TabFocusReason);

        ExigeMensagem(mensagem);
        QCOMPARE(data->displayText(), resultado);
        // A refused date takes the focus back and does not run OnExit; an accepted one lets the
        // focus go and runs it exactly once.
        QCOMPARE(data->hasFocus(), !mensagem.isEmpty());
        QCOMPARE(saidas, mensagem.isEmpty() ? 1 : 0);
    }

    void dataParaOCancelar()
    {
        auto *data = new TDateEdt;
        data->Required = true;
        int saidas = 0;
        data->OnExit = [&] { ++saidas; };
        Janela j(data);
        // The edit is required and holds an impossible date, so going anywhere else would raise a
        // message. Going to its CancelButton skips both the check and OnExit, and the focus stays
        // on the button.
        data->CancelButton = j.cancelar;
        QVERIFY(j.Ativa());
        data->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(data, QStringLiteral("31022024"));
        j.cancelar->setFocus(Qt::TabFocusReason);
        QVERIFY(m_mensagens.isEmpty());
        QCOMPARE(saidas, 0);
        QVERIFY(j.cancelar->hasFocus());
    }

    void dataLeituraETeclas()
    {
        TDateEdt data;
        QCOMPARE(data.EditMask(), QStringLiteral("99/99/9999;1; "));
        QVERIFY(data.IsBlank());
        // Blank is not an error: it reads as a null date and as an empty formatted text.
        QCOMPARE(data.GetDate(), QDate());
        QCOMPARE(data.FormattedText(), QString());
        data.SetDate(QDate(2024, 5, 7));
        QCOMPARE(data.displayText(), QStringLiteral("07/05/2024"));
        QCOMPARE(data.GetDate(), QDate(2024, 5, 7));
        QVERIFY(!data.IsBlank());
        // FormattedText pads and completes the year without the edit being left: 7/5/24 gives
        // 07/05/2024.
        data.setText(QStringLiteral("7/5/24"));
        QCOMPARE(data.FormattedText(), QStringLiteral("07/05/2024"));
        data.setText(QStringLiteral("30/02/2024"));
        // GetDate returns the same null date for an impossible date as for a blank one. IsBlank,
        // or the exception from FormattedText, tells the two apart.
        QCOMPARE(data.GetDate(), QDate());
        QVERIFY_THROWS_EXCEPTION(EErro, data.FormattedText());

        QTest::keyClick(&data, Qt::Key_F2);
        QCOMPARE(data.GetDate(), QDate::currentDate());
        QTest::keyClick(&data, Qt::Key_Delete);
        QVERIFY(data.IsBlank());

        data.SetShowPicker(false);
        // The edit is never shown, so isVisible() would be false for its button in both cases.
        // isHidden() reports whether the button itself was hidden.
        QVERIFY(data.BotaoCalendario()->isHidden());
        data.SetShowPicker(true);
        QVERIFY(!data.BotaoCalendario()->isHidden());
    }

    // ------------------------------------------------------------ the calendar

    void calendarioEscolheEEsc()
    {
        auto *data = new TDateEdt;
        Janela j(data);
        QVERIFY(j.Ativa());
        data->SetDate(QDate(2024, 3, 10));
        data->setFocus(Qt::TabFocusReason);

        TFormCalendar *cal = FormCalendar();
        QTest::keyClick(data, Qt::Key_F10);
        QVERIFY(cal->isVisible());
        QCOMPARE(cal->TargetEdit.data(), data);
        QCOMPARE(cal->MonthCalendar1->selectedDate(), QDate(2024, 3, 10));
        // Below the edit, at its left.
        QCOMPARE(cal->pos(), data->mapToGlobal(QPoint(0, data->height())));

        // A double click on the month header picks nothing.
        auto *vista = Vista(cal);
        // Five pixels from the top falls in the heading row of the view, above the days.
        DuploClique(vista->viewport(), QPoint(vista->viewport()->width() / 2, 5));
        QVERIFY(cal->isVisible());
        // Opening again while it is open does nothing.
        auto *outra = new TDateEdt(&j.janela);
        outra->show();
        // The second request must not redirect the open calendar, or the day picked would go to
        // the wrong edit.
        AbreCalendario(outra);
        QCOMPARE(cal->TargetEdit.data(), data);

        // Escape: closed, the edit as it was.
        QTest::keyClick(vista, Qt::Key_Right);
        // The Right key has moved the selection off the 10th. Escape has to discard that move, so
        // GetDate gives the 10th again and not the 11th.
        QTest::keyClick(vista, Qt::Key_Escape);
        QVERIFY(!cal->isVisible());
        QVERIFY(!cal->Picked);
        QCOMPARE(cal->GetDate(), QDate(2024, 3, 10));
        QCOMPARE(data->displayText(), QStringLiteral("10/03/2024"));

        // Opened by the button; a double click on a day picks it.
        QTest::mouseClick(data->BotaoCalendario(), Qt::LeftButton);
        QVERIFY(cal->isVisible());
        const QModelIndex dia = CelulaDoDia(vista, 18);
        QVERIFY(dia.isValid());
        // visualRect is in viewport coordinates, so the clicks go to the viewport and not to the
        // view.
        DuploClique(vista->viewport(), vista->visualRect(dia).center());
        QVERIFY(!cal->isVisible());
        QVERIFY(cal->Picked);
        QCOMPARE(cal->GetDate(), QDate(2024, 3, 18));
        QCOMPARE(data->displayText(), QStringLiteral("18/03/2024"));
        QVERIFY(data->hasFocus());
        // After a pick the edit has the focus with its text selected, so typing replaces the date
        // just chosen.
        QCOMPARE(data->selectedText(), data->text());

        // Enter alone picks nothing either.
        QTest::keyClick(data, Qt::Key_F10);
        QTest::keyClick(vista, Qt::Key_Right);
        QTest::keyClick(vista, Qt::Key_Return);
        // Right moved the selection past the 18th, yet Return does not count as a pick and the
        // edit keeps 18/03/2024.
        QVERIFY(!cal->Picked);
        QCOMPARE(data->displayText(), QStringLiteral("18/03/2024"));
    }

    void calendarioSemDataAbreEmHoje()
    {
        auto *data = new TDateEdt;
        Janela j(data);
        QVERIFY(j.Ativa());
        // An impossible date reads as null, which leaves the calendar no date to open on, so it
        // falls back to today.
        data->setText(QStringLiteral("31/02/2024"));
        data->ShowCalendar();
        QCOMPARE(FormCalendar()->MonthCalendar1->selectedDate(), QDate::currentDate());
    }

    void calendarioPertoDaBorda()
    {
        auto *data = new TDateEdt;
        Janela j(data);
        QVERIFY(j.Ativa());
        TFormCalendar *cal = FormCalendar();
        const QRect tela = data->screen()->geometry();
        // Near the bottom right corner: above the edit and inside the screen.
        j.janela.move(tela.right() - j.janela.width() / 2, tela.bottom() - j.janela.height() / 2);
        // Moving a window may take effect later, so this waits until a calendar placed below the
        // edit would run off the bottom of the screen. Without it the position could be worked out
        // from the old place.
        QTRY_VERIFY(data->mapToGlobal(QPoint(0, 0)).y() + data->height() + cal->height() > tela.bottom());
        const QPoint canto = data->mapToGlobal(QPoint(0, 0));
        data->ShowCalendar();
        QVERIFY(cal->isVisible());
        // The calendar is pushed left until its right side meets that of the screen: on a screen
        // 800 wide starting at 0, a calendar 250 wide sits at x 550.
        QCOMPARE(cal->x(), tela.x() + tela.width() - cal->width());
        // It stands above the edit by its own height plus the frame width: with the edit's top at
        // 500, a height of 200 and a frame of 1, y is 299.
        QCOMPARE(cal->y(), canto.y() - (cal->height() + cal->style()->pixelMetric(QStyle::PM_DefaultFrameWidth)));
    }

    // ------------------------------------------------------------ TRealEdit

    void numeroCriado()
    {
        TRealEdit n;
        // The initial text has no padding, whereas a zero put in through SetValue is padded to the
        // ten places of FormatSize.
        QCOMPARE(n.text(), QStringLiteral("0,00"));
        QCOMPARE(n.width(), 121);
        QVERIFY(n.alignment() & Qt::AlignRight);
        QCOMPARE(n.FormatReal(), fNumber);
        QCOMPARE(n.FormatSize(), QStringLiteral("10.2"));
        QVERIFY(n.CanPassEmpty);
    }

    void numeroFormatado_data()
    {
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("tamanho");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("lido");

        // In 10.2 the first number is the least width and the second the decimals. 1.234,50 has
        // eight characters, so two blanks go before it.
        QTest::newRow("número") << int(fNumber) << "10.2" << 1234.5 << "  1.234,50" << 1234.5;
        QTest::newRow("fixo") << int(fFixed) << "10.2" << 1234.5 << "   1234,50" << 1234.5;
        // The width is a minimum, not a limit: with its symbol this text has eleven characters and
        // is not cut.
        QTest::newRow("moeda") << int(fMoney) << "10.2" << 1234.5 << "R$ 1.234,50" << 1234.5;
        QTest::newRow("negativo") << int(fNumber) << "10.2" << -1234567.891 << "-1.234.567,89" << -1234567.89;
        // The symbol counts towards the width and the minus goes before it: -R$ 3,00 has eight
        // characters, so 12.2 adds four blanks.
        QTest::newRow("moeda negativa") << int(fMoney) << "12.2" << -3.0 << "    -R$ 3,00" << -3.0;
        QTest::newRow("quatro casas") << int(fNumber) << "10.4" << 2.5 << "    2,5000" << 2.5;
        // The double nearest to 1.005 lies slightly below it, so rounding the raw binary value
        // would give 1,00. The edit must round the decimal value to 1,01.
        QTest::newRow("arredonda") << int(fNumber) << "10.2" << 1.005 << "      1,01" << 1.01;
        // A value that rounds to zero loses its sign, so no minus is shown before 0,00.
        QTest::newRow("zero negativo") << int(fNumber) << "10.2" << -0.001 << "      0,00" << 0.0;
    }
    void numeroFormatado()
    {
        QFETCH(int, formato);
        QFETCH(QString, tamanho);
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QFETCH(double, lido);
        TRealEdit n;
        n.SetFormatReal(TRealFormat(formato));
        n.SetFormatSize(tamanho);
        n.SetValue(valor);
        QCOMPARE(n.text(), texto);
        // The value read back is the rounded one shown, not the one passed in: -1234567.891 comes
        // back as -1234567.89.
        QCOMPARE(n.GetValue(), lido);
        QCOMPARE(n.GetMoeda(), Moeda::DeDouble(lido));
    }

    void numeroLido_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        // A lone minus and a text of blanks read as zero, so GetValue can be called while the
        // number is still being typed.
        QTest::newRow("traço") << "-" << 0.0;
        QTest::newRow("vazio") << "   " << 0.0;
        // The symbol and the thousands points are skipped and the comma is the decimal separator,
        // giving 1234.56.
        QTest::newRow("moeda") << "R$ 1.234,56" << 1234.56;
        QTest::newRow("negativo") << "-1.234,5" << -1234.5;
        QTest::newRow("ponto zero") << "0.00" << 0.0;
        QTest::newRow("sem inteiro") << ",5" << 0.5;
    }
    void numeroLido()
    {
        QFETCH(QString, texto);
        QFETCH(double, valor);
        TRealEdit n;
        n.setText(texto);
        QCOMPARE(n.GetValue(), valor);
    }

    void numeroDigitado_data()
    {
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<int>("cursor");  // -1: the whole text selected
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("resultado");

        QTest::newRow("ponto vira vírgula") << "" << 0 << "1.5" << "1,5";
        // Only the first separator is kept: the second comma is dropped and the 3 joins the
        // decimals, giving 1,23.
        QTest::newRow("segunda vírgula") << "" << 0 << "1,2,3" << "1,23";
        QTest::newRow("letras") << "" << 0 << "1a2b" << "12";
        // A minus is accepted only where it would come first. At position 1 of 12 it is dropped;
        // with the whole text selected it replaces everything, so it is taken.
        QTest::newRow("traço no meio") << "12" << 1 << "-" << "12";
        QTest::newRow("traço com tudo selecionado") << "12" << -1 << "-3" << "-3";
        QTest::newRow("traço no vazio") << "" << 0 << "-7" << "-7";
    }
    void numeroDigitado()
    {
        QFETCH(QString, inicial);
        QFETCH(int, cursor);
        QFETCH(QString, teclas);
        QFETCH(QString, resultado);
        TRealEdit n;
        n.setText(inicial);
        if (cursor < 0)
            n.selectAll();
        else
            n.setCursorPosition(cursor);
        QTest::keyClicks(&n, teclas);
        QCOMPARE(n.text(), resultado);
    }

    void numeroSobreOMostrado_data()
    {
        QTest::addColumn<QString>("entrada");  // how the clerk gets into the box
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("saida");    // the text once left
        // If typing were added to the 0,00 shown, the result would not be 900. The three digits
        // become 900,00, padded to ten places.
        QTest::newRow("Tab") << "tab" << "900" << "    900,00";
        QTest::newRow("clique") << "clique" << "900" << "    900,00";
        QTest::newRow("clique e Ctrl+A") << "ctrl+a" << "900,00" << "    900,00";
        QTest::newRow("clique, Ctrl+A e traço") << "ctrl+a" << "-12,5" << "    -12,50";
    }
    // Whichever way the box is entered, typing replaces the value shown.
    void numeroSobreOMostrado()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, teclas);
        QFETCH(QString, saida);
        auto *n = new TRealEdit;
        Janela j(n);
        QVERIFY(j.Ativa());
        // The focus is parked elsewhere first, so the value is set from outside and each row makes
        // a real entry into the box.
        j.outro->setFocus(Qt::TabFocusReason);
        n->SetValue(0.0);
        if (entrada == QLatin1String("tab")) {
            n->setFocus(Qt::TabFocusReason);
        } else {
            // A mouse press places the cursor in a line edit, which can undo a selection made on
            // gaining the focus. Entry by click therefore needs its own rows.
            QTest::mouseClick(n, Qt::LeftButton, {}, QPoint(n->width() / 3, n->height() / 2));
            QVERIFY(n->hasFocus());
            if (entrada == QLatin1String("ctrl+a")) {
                // Clears whatever the click selected, so the selection checked below can come only
                // from Ctrl+A.
                n->deselect();
                QTest::keyClick(n, Qt::Key_A, Qt::ControlModifier);
                QCOMPARE(n->selectedText(), n->text());
            }
        }
        QTest::keyClicks(n, teclas);
        j.outro->setFocus(Qt::TabFocusReason);
        QCOMPARE(n->text(), saida);
        ExigeMensagem(QString());
    }

    void numeroSemColar()
    {
        TRealEdit n;
        n.setText(QStringLiteral("12"));
        QGuiApplication::clipboard()->setText(QStringLiteral("99"));
        n.setCursorPosition(2);
        // Paste is ignored although the clipboard holds digits that would be accepted if typed,
        // and Return adds nothing to the text.
        QTest::keyClick(&n, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&n, Qt::Key_Return);
        QCOMPARE(n.text(), QStringLiteral("12"));
    }

    void numeroAoSair()
    {
        auto *n = new TRealEdit;
        QStringList eventos;
        n->OnExit = [&] { eventos << n->text(); };
        Janela j(n);
        QVERIFY(j.Ativa());
        n->setFocus(Qt::TabFocusReason);
        // Entering by Tab selects everything, so the keys that follow replace 0,00.
        QCOMPARE(n->selectedText(), QStringLiteral("0,00"));
        QTest::keyClicks(n, QStringLiteral("1.5"));
        j.outro->setFocus(Qt::TabFocusReason);
        QCOMPARE(n->text(), QStringLiteral("      1,50"));
        // The window's exit handler runs before the value is formatted.
        QCOMPARE(eventos, QStringList{QStringLiteral("1,5")});

        // A text that is not a number: the conversion message; the text stays, the focus moves on.
        n->setFocus(Qt::TabFocusReason);
        // The text holds a separator even while selected: a new one is dropped.
        QTest::keyClicks(n, QStringLiteral(","));
        QCOMPARE(n->text(), QStringLiteral("      1,50"));
        // Removes the selected text with its separator, so the next comma is the first one and is
        // accepted.
        QTest::keyClick(n, Qt::Key_Backspace);
        QTest::keyClicks(n, QStringLiteral(","));
        j.outro->setFocus(Qt::TabFocusReason);
        // A lone comma fails conversion on leaving, but unlike a refused date it does not pull the
        // focus back.
        ExigeMensagem(QStringLiteral("',' não é um valor de ponto flutuante válido"));
        QCOMPARE(n->text(), QStringLiteral(","));
        QVERIFY(j.outro->hasFocus());
    }

    void numeroVazioOuZerado_data()
    {
        QTest::addColumn<QString>("tamanho");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("paraCancelar");
        QTest::addColumn<bool>("recusado");

        QTest::newRow("vazio") << "10.2" << "" << false << true;
        QTest::newRow("zero") << "10.2" << "0" << false << true;
        QTest::newRow("vazio para o cancelar") << "10.2" << "" << true << false;
        QTest::newRow("com valor") << "10.2" << "3" << false << false;
        // The refusal of zero depends on the format: with four decimals a typed 0 passes even
        // though CanPassEmpty is false.
        QTest::newRow("zero com quatro casas") << "10.4" << "0" << false << false;
    }
    void numeroVazioOuZerado()
    {
        QFETCH(QString, tamanho);
        QFETCH(QString, digitado);
        QFETCH(bool, paraCancelar);
        QFETCH(bool, recusado);

        auto *n = new TRealEdit;
        n->CanPassEmpty = false;
        n->SetFormatSize(tamanho);
        Janela j(n);
        QVERIFY(j.Ativa());
        n->setFocus(Qt::TabFocusReason);
        // Deletes the text selected on entry, so the rows that type nothing leave the box truly
        // empty.
        QTest::keyClick(n, Qt::Key_Backspace);
        QTest::keyClicks(n, digitado);
        // The two branches have different pointer types, so one is cast to their common base for
        // the conditional to compile.
        QWidget *destino = paraCancelar ? static_cast<QWidget *>(j.cancelar) : j.outro;
        destino->setFocus(Qt::TabFocusReason);
        ExigeMensagem(recusado ? QStringLiteral("Campo vazio ou zerado não permitido !") : QString());
        QCOMPARE(n->hasFocus(), recusado);
        QCOMPARE(destino->hasFocus(), !recusado);
        // A refused box keeps the focus with its text selected, ready to be typed over.
        if (recusado)
            QCOMPARE(n->selectedText(), n->text());
    }
};

QTEST_MAIN(TestControlesLivres)
#include "tst_ControlesLivres.moc"
