/*
 * Asks for a period and previews the people whose birthdays the stored procedure returns for it.
 * The dialog proposes the current year, checks that both dates are valid and builds a new report
 * for each printing. The report's constructor lays out the bands once and binds them to the fields
 * of SPAniversariantes, which are read only while rows print. Imprimir then fills in the heading,
 * opens the procedure and hands its rows to the preview, so the procedure has to stay open until
 * the preview returns.
 */
#include "URelAniversariantes.h"

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registries/URotClientes.h"
#include "registry/UCadastro.h"
#include "report/UPreview.h"
#include "report/URelPadrao.h"
#include "widgets/UDateEdt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TRelAniversariantes::TRelAniversariantes(QObject *dono)
    : QObject(dono), m_aberto(QStringLiteral("TRelAniversariantes"))
{
    setObjectName(QStringLiteral("RelAniversariantes"));
    QuickRep1.Titulo = QStringLiteral("Relatório de Aniversariantes");
    QuickRep1.Papel = TTamanhoPapel::A4;
    QuickRep1.Orientacao = TOrientacaoPapel::Retrato;
    QuickRep1.TamanhoFonte = 8;
    const double largura = QuickRep1.LarguraUtil();
    TRelBanda *cab = QuickRep1.CabecalhoPagina(22);
    QRImage1 = cab->Adiciona<TRelImagem>(0, 0, 35, 18);
    // The title takes what is left between the image, 35 wide plus a gap of 5, and the 45 kept at
    // the right for page number and time; the memo below it uses the same span.
    auto *titulo = cab->Rotulo(40, 1, largura - 40 - 45, 5, QuickRep1.Titulo);
    titulo->Fonte.Negrito = true;
    titulo->Fonte.Tamanho = 10;
    QRMemo1 = cab->Adiciona<TRelMemo>(40, 7, largura - 40 - 45, 4);
    QRMemo1->Fonte.Negrito = true;
    QRMemo1->Fonte.Tamanho = 7;
    qrPagina = cab->Adiciona<TRelNumeroPagina>(largura - 45, 1, 45, 4);
    qrPagina->Formato = QStringLiteral("Pág.: %1/%2");
    qrPagina->Alinhamento = Qt::AlignRight;
    qrPagina->Fonte.Tamanho = 7;
    qrDateTime = cab->Adiciona<TRelDataHora>(largura - 45, 5, 45, 4);
    qrDateTime->Alinhamento = Qt::AlignRight;
    qrDateTime->Fonte.Tamanho = 7;
    cab->Adiciona<TRelLinha>(0, 20, largura, 0);

    // Name, birthday (centred), telephone, e-mail.
    const double xNome = 0, wNome = 80, xData = 81, wData = 16, xFone = 100, wFone = 35, xEmail = 137;
    // Headings and detail share these positions, so a column moves in both at once: the name runs
    // from 0 to 80, the date from 81 to 97, the telephone from 100 to 135 and the e-mail from 137
    // to the right edge.
    TRelBanda *colunas = QuickRep1.CabecalhoColunas(6);
    for (auto [x, w, t, a] : {std::tuple{xNome, wNome, "Nome", int(Qt::AlignLeft)},
                              std::tuple{xData, wData, "Data", int(Qt::AlignHCenter)},
                              std::tuple{xFone, wFone, "Telefone", int(Qt::AlignLeft)},
                              std::tuple{xEmail, largura - xEmail, "E-mail", int(Qt::AlignLeft)}})
        colunas->Rotulo(x, 1, w, 4, QString::fromUtf8(t), a)->Fonte.Negrito = true;

    TRelBanda *det = QuickRep1.Detalhe(4.2);
    auto *nome = det->Adiciona<TRelTexto>(xNome, 0.2, wNome, 4);
    nome->Campo(SPAniversariantes, QStringLiteral("DsPessoa"));
    auto *data = det->Adiciona<TRelTexto>(xData, 0.2, wData, 4);
    data->Alinhamento = Qt::AlignHCenter;
    // Evaluated for each row. Only day and month are shown, so 05/03/1980 prints as 05/03, and a
    // null date leaves the cell empty.
    data->Valor = [this] {
        TField &f = SPAniversariantes.FieldByName(QStringLiteral("DtAniversario"));
        return f.IsNull() ? QVariant() : QVariant(f.AsDate().toString(QStringLiteral("dd/MM")));
    };
    det->Adiciona<TRelTexto>(xFone, 0.2, wFone, 4)->Campo(SPAniversariantes, QStringLiteral("DsTelefone"));
    auto *email = det->Adiciona<TRelTexto>(xEmail, 0.2, largura - xEmail, 4);
    email->Campo(SPAniversariantes, QStringLiteral("DsEmail"));
    email->Fonte.Sublinhado = true;
    QuickRep1.Resumo(3)->Adiciona<TRelLinha>(0, 1, largura, 0);
    SPAniversariantes.ProcedureName = QStringLiteral("SPAniversariantes");
}

TRelAniversariantes::~TRelAniversariantes() { SPAniversariantes.Close(); }

void TRelAniversariantes::Imprimir(const QDate &DtInicial, const QDate &DtFinal)
{
    QRMemo1->Linhas = {QStringLiteral("Período: ") + DtInicial.toString(QStringLiteral("dd/MM/yy")) +
                       QStringLiteral(" até ") + DtFinal.toString(QStringLiteral("dd/MM/yy"))};
    qrDateTime->Momento = AgoraSemSegundos();
    qrDateTime->Mascara = QStringLiteral("dd/mm/yyyy hh:mm");
    // Closes the procedure on every way out of Imprimir: the return without rows, an exception, or
    // the end of the preview.
    struct TFecha {
        TStoredProc &sp;
        ~TFecha() { sp.Close(); }
    } fecha{SPAniversariantes};
    // Closed and cleared first, so that a second call on the same object doesn't start from the
    // rows or parameters of the one before.
    SPAniversariantes.Close();
    SPAniversariantes.ClearParams();
    SPAniversariantes.SetParam(QStringLiteral("@DtInicial"), QDateTime(DtInicial, QTime(0, 0)));
    SPAniversariantes.SetParam(QStringLiteral("@DtFinal"), QDateTime(DtFinal, QTime(0, 0)));
    SPAniversariantes.Open();
    // Tested before the image and font are loaded and the pages prepared, so an empty period costs
    // only the query and its message.
    if (SPAniversariantes.IsEmpty()) {
        MostraMensagem(MsgSemResultadoRelatorio, TTipoMensagem::Informacao);
        return;
    }
    // The parameters module may be absent; the report then prints without the logo and keeps the
    // font it already has.
    if (DMParametros) {
        CarregaImagem(QRImage1->Imagem, DMParametros->DsLogotipoRelatorio);
        FonteRelatorio(QuickRep1, DMParametros->DsFontePadrao);
    }
    // The row source has to be set before Prepara, which lays out the pages from it.
    QuickRep1.Linhas = LinhasDe(SPAniversariantes);
    TPreview::MostraEAguarda(QuickRep1.Prepara());
}

// ---------------------------------------------------------------------------

TSelPeriodoAniversario::TSelPeriodoAniversario(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("SelPeriodoAniversario"));
    setWindowTitle(QStringLiteral("Filtro de Aniversariantes"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    DateEdt1 = new TDateEdt(this);
    DateEdt1->setObjectName(QStringLiteral("DateEdt1"));
    DateEdt2 = new TDateEdt(this);
    DateEdt2->setObjectName(QStringLiteral("DateEdt2"));
    for (TDateEdt *d : {DateEdt1, DateEdt2})
        d->setToolTip(QStringLiteral("Tecle F10 para acessar calendário"));
    btnOK = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *b : {btnOK, btnFechar}) {
        // With auto-default off, neither button takes Enter on its own, which leaves that key to
        // keyPressEvent below.
        b->setAutoDefault(false);
        // The glyph is looked up by the caption without its shortcut mark, so "&Imprimir" asks for
        // "Imprimir".
        b->setIcon(GlifoBotao(b->text().remove(QLatin1Char('&')), this));
    }
    DateEdt1->CancelButton = btnFechar;
    DateEdt2->CancelButton = btnFechar;
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período"), this));
    periodo->addWidget(DateEdt1);
    periodo->addWidget(new QLabel(QStringLiteral("até"), this));
    periodo->addWidget(DateEdt2);
    periodo->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnFechar);
    auto *v = new QVBoxLayout(this);
    v->addLayout(periodo);
    v->addLayout(botoes);
    setMinimumWidth(380);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelPeriodoAniversario::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; going on would overwrite the dates already typed.
    if (e->spontaneous())
        return;
    AplicaLetraSistema(this);
    const QDate hoje = QDate::currentDate();
    // Each opening by the program proposes the whole current year, from its first day to its last,
    // whatever was typed before.
    DateEdt1->SetDate(PrimeiroDiaAno(hoje));
    DateEdt2->SetDate(UltimoDiaAno(hoje));
    DateEdt1->setFocus();
}

void TSelPeriodoAniversario::keyPressEvent(QKeyEvent *e)
{
    // Enter presses the focused button, or else moves on to the next field as Tab would. The early
    // return keeps the key from QDialog, which has its own handling of Enter.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (focusWidget() == btnOK || focusWidget() == btnFechar)
            static_cast<QPushButton *>(focusWidget())->click();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TSelPeriodoAniversario::btnOKClick()
{
    const QDate ini = DateEdt1->GetDate(), fim = DateEdt2->GetDate();
    // With both dates invalid the focus goes to the first, so they are corrected in order.
    if (!ini.isValid() || !fim.isValid()) {
        (ini.isValid() ? DateEdt2 : DateEdt1)->setFocus();
        MostraMensagem(QStringLiteral("Data inválida !"), TTipoMensagem::Erro);
        return;
    }
    // Imprimir returns only when the preview closes, so the button stays disabled meanwhile and a
    // second report can't be started over the first. An EErro is caught before the button is
    // enabled again, so a failed query leaves the dialog usable.
    btnOK->setEnabled(false);
    try {
        TRelAniversariantes rel;
        rel.Imprimir(ini, fim);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    btnOK->setEnabled(true);
}
