/*
 * Two modal windows that hang off the title identified by DM.CdTituloAtual. The first turns the
 * typed plan into a TPlanoParcelas, hands it to DM.GeraParcelas and leaves the resulting amounts
 * in VlParcela and VlTotalParcelamento, where the caller picks them up after closing. Its list is
 * read again after each generation or deletion, whether that worked or not. The second edits one
 * row of DM.TabObras in place: Incluir and Alterar put the dataset into insert or edit state
 * before showing the window, and OK posts it. While that row is edited, DM.TabTitulos must stay
 * open, because percentage and amount are worked out from its VlTitulo.
 */
#include "UCadParcelasTitulo.h"

#include "UCadBaixas.h"
#include "UDamTitulos.h"

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registries/UModeloDataSet.h"
#include "registry/UEscolhas.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/TREdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Gives 0 for an empty box, for text that is not a whole number and for a number too big for int,
// so a badly typed field reaches DM.GeraParcelas as 0 and is judged there. " 12 " gives 12, "3x"
// gives 0.
int Numero(const QLineEdit *e)
{
    bool ok = false;
    const int n = e->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

// DM.CdTituloAtual has to be set before the window is constructed, since the constructor itself
// opens the title and its installments. Only a reference to dm is kept, so dm must outlive the
// window.
TCadParcelasTitulo::TCadParcelasTitulo(QWidget *dono, TDMTitulos &dm) : QDialog(dono), DM(dm)
{
    setObjectName(QStringLiteral("CadParcelasTitulo"));
    setWindowTitle(QStringLiteral("Parcelas do Título"));
    if (DMParametros && !DMParametros->DsLetraSistema.isEmpty()) {
        QFont f = font();
        f.setFamily(DMParametros->DsLetraSistema);
        setFont(f);
    }
    // The event filter installed on each edit is what brings its keys to eventFilter; an input
    // added without it would miss the Enter handling.
    auto linha = [this](const char *nome, int largura) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setFixedWidth(largura);
        e->installEventFilter(this);
        return e;
    };
    EditQuantidade = linha("EditQuantidade", 60);
    EditDia = linha("EditDia", 60);
    EditSequencia = linha("EditSequencia", 60);
    EditIntervalo = linha("EditIntervalo", 60);
    EditIntervalo->setText(QStringLiteral("30"));
    EditTotal = new TRealEdit(this);
    EditTotal->setObjectName(QStringLiteral("EditTotal"));
    EditTotal->setFixedWidth(130);
    EditTotal->installEventFilter(this);
    cbxFimDeSemana = new QCheckBox(QStringLiteral("Sábado/Domingo joga para Segunda-Feira ?"), this);
    cbxFimDeSemana->setObjectName(QStringLiteral("cbxFimDeSemana"));
    cbxNumeroTotal = new QCheckBox(QStringLiteral("Incluir Número Total de Parcelas no Documento ?"), this);
    cbxNumeroTotal->setObjectName(QStringLiteral("cbxNumeroTotal"));
    for (QWidget *w : {static_cast<QWidget *>(cbxFimDeSemana), static_cast<QWidget *>(cbxNumeroTotal)})
        w->installEventFilter(this);

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Qtde. de Parcelas"), this), 0, 0);
    auto *hq = new QHBoxLayout;
    hq->addWidget(EditQuantidade);
    hq->addWidget(new QLabel(QStringLiteral("(total)"), this));
    hq->addStretch();
    g->addLayout(hq, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Dia do Vencimento"), this), 1, 0);
    g->addWidget(EditDia, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Próxima Sequência"), this), 2, 0);
    g->addWidget(EditSequencia, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Intervalo de Dias"), this), 3, 0);
    g->addWidget(EditIntervalo, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor Total"), this), 4, 0);
    g->addWidget(EditTotal, 4, 1);
    g->addWidget(cbxFimDeSemana, 5, 0, 1, 2);
    g->addWidget(cbxNumeroTotal, 6, 0, 1, 2);
    g->setColumnStretch(1, 1);

    auto *gb = new QGroupBox(QStringLiteral(" Parcelas Geradas "), this);
    // The model reads DM.TabParcelas directly and does not notice when the dataset is reopened,
    // which is why AbreParcelas ends with Atualiza.
    vwParcelas = new TModeloDataSet(DM.TabParcelas, {{QStringLiteral("CdTitulo"), QStringLiteral("Código")},
                                                     {QStringLiteral("NrDocumento"), QStringLiteral("Documento")},
                                                     {QStringLiteral("DtEmissao"), QStringLiteral("Emissão")},
                                                     {QStringLiteral("DtVencimento"), QStringLiteral("Vencimento")},
                                                     {QStringLiteral("VlTitulo"), QStringLiteral("Valor")}},
                                    this);
    grdParcelas = new QTableView(gb);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
    grdParcelas->setModel(vwParcelas);
    grdParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdParcelas->horizontalHeader()->setStretchLastSection(true);
    auto *vg = new QVBoxLayout(gb);
    vg->addWidget(grdParcelas);

    btnGerarParcelas = new QPushButton(QStringLiteral("Gerar Parcelas"), this);
    btnGerarParcelas->setObjectName(QStringLiteral("btnGerarParcelas"));
    btnExcluirTodas = new QPushButton(QStringLiteral("Excluir Todas"), this);
    btnExcluirTodas->setObjectName(QStringLiteral("btnExcluirTodas"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit could then
    // press one of them. Here Enter is meant to move between the fields, not to generate or delete
    // installments.
    for (QPushButton *b : {btnGerarParcelas, btnExcluirTodas, btnFechar})
        b->setAutoDefault(false);
    connect(btnGerarParcelas, &QPushButton::clicked, this, &TCadParcelasTitulo::btnGerarParcelasClick);
    connect(btnExcluirTodas, &QPushButton::clicked, this, &TCadParcelasTitulo::btnExcluirTodasClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    auto *hb = new QHBoxLayout;
    hb->addStretch();
    hb->addWidget(btnGerarParcelas);
    hb->addWidget(btnExcluirTodas);
    hb->addWidget(btnFechar);

    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(gb, 1);
    v->addLayout(hb);
    resize(560, 520);

    // The title and its installments; the plan starts from the title.
    DM.AbreTitulo(DM.CdTituloAtual);
    // The sequence is offered from 2 on. The current title is not left out of the plan: the title
    // window gives it the amount of one installment when this window closes.
    EditSequencia->setText(QStringLiteral("2"));
    const QDate prorrogacao = DM.TabTitulos->FieldByName(QStringLiteral("DtProrrogacao")).AsDate();
    // An extended due date of the 15th offers day "15". Without a valid date the box stays empty,
    // and Numero later reads that as 0.
    EditDia->setText(prorrogacao.isValid() ? QString::number(prorrogacao.day()) : QString());
    EditTotal->SetValue(DM.TabTitulos->FieldByName(QStringLiteral("VlTotal")).AsMoeda());
    AbreParcelas();
}

// The parameter is set between Close and Open so that the query runs again for the current title.
// The model must already exist, so the constructor makes this call last.
void TCadParcelasTitulo::AbreParcelas()
{
    DM.TabParcelas->Close();
    DM.TabParcelas->SetParam(QStringLiteral("CdTituloPai"), DM.CdTituloAtual);
    DM.TabParcelas->Open();
    vwParcelas->Atualiza();
}

// Collects the plan from the boxes and lets DM.GeraParcelas do both the checking and the
// generating; nothing is validated here. A failure ends in a message with the window still open,
// so the plan can be corrected and tried again.
void TCadParcelasTitulo::btnGerarParcelasClick()
{
    TPlanoParcelas plano;
    plano.Quantidade = Numero(EditQuantidade);
    plano.Dia = Numero(EditDia);
    plano.Sequencia = Numero(EditSequencia);
    plano.Intervalo = Numero(EditIntervalo);
    plano.Total = EditTotal->GetMoeda();
    plano.FimDeSemana = cbxFimDeSemana->isChecked();
    plano.NumeroTotal = cbxNumeroTotal->isChecked();
    try {
        Moeda parcela;
        DM.GeraParcelas(plano, parcela);
        // The public amounts change only when an installment above zero came back. The title
        // window tests VlParcela for being above zero to know whether to update the title, so a
        // failed attempt must not touch it.
        if (parcela > Moeda(0)) {
            VlParcela = parcela;
            VlTotalParcelamento = Arredonda(plano.Total, 2);
        }
    } catch (const std::exception &e) {
        // A validation error carries the name of the plan member that was refused, and that name
        // selects the box to focus. The names compared are those used by DM.GeraParcelas, so
        // renaming one there without changing it here loses the focus silently. For other
        // exceptions the cast gives null and the focus stays where it is.
        if (const auto *v = dynamic_cast<const EErroValidacao *>(&e)) {
            if (v->Campo() == QLatin1String("Quantidade"))
                EditQuantidade->setFocus();
            else if (v->Campo() == QLatin1String("Dia"))
                EditDia->setFocus();
            else if (v->Campo() == QLatin1String("Sequencia"))
                EditSequencia->setFocus();
            else if (v->Campo() == QLatin1String("Intervalo"))
                EditIntervalo->setFocus();
            else if (v->Campo() == QLatin1String("Total"))
                EditTotal->setFocus();
        }
        // Errors of the program carry their message as a QString; for other exceptions there is
        // only what(), whose bytes are read as UTF-8.
        const auto *erro = dynamic_cast<const EErro *>(&e);
        MostraMensagem(erro ? erro->Mensagem() : QString::fromUtf8(e.what()), TTipoMensagem::Erro);
    }
    // Runs after an error as well, so the grid shows what is really stored and not what the plan
    // intended.
    AbreParcelas();
}

void TCadParcelasTitulo::btnExcluirTodasClick()
{
    if (!Pergunta(MsgConfirmaExclusao))
        return;
    try {
        DM.ExcluirParcelas(DM.CdTituloAtual);
    } catch (const std::exception &e) {
        const auto *erro = dynamic_cast<const EErro *>(&e);
        MostraMensagem(erro ? erro->Mensagem() : QString::fromUtf8(e.what()), TTipoMensagem::Erro);
    }
    AbreParcelas();
}

// Handles two keys before the edits see them. A "." typed in the total is replaced by a ",", so
// typing 1234.5 enters 1234,5. The replacement event passes through this same filter, but its text
// is "," and so it is not replaced again.
bool TCadParcelasTitulo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (objeto == EditTotal && k->text() == QLatin1String(".")) {
            QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, k->modifiers(), QStringLiteral(","));
            QApplication::sendEvent(EditTotal, &virgula);
            return true;
        }
        // When AvancaComEnter reports that it used the key, the event stops here; otherwise the
        // widget would handle the same Enter a second time.
        if (auto *w = qobject_cast<QWidget *>(objeto); w && AvancaComEnter(w, k))
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------
// One row of the split among works

TCadObraTitulo::TCadObraTitulo(QWidget *dono, TDMTitulos &dm)
    : TJanelaPedido(dono, QStringLiteral("CadObraTitulo"), QStringLiteral("Rateio do Título - Obra")), DM(dm)
{
    EscCancela = true;
    auto *g = new QGridLayout;
    auto *obra = Edit(DM.TabObras, QStringLiteral("CdObra"), false, false, 90);
    auto *ds = Edit(DM.TabObras, QStringLiteral("DsObra"));
    ds->SetReadOnly(true);
    ds->setFocusPolicy(Qt::NoFocus);
    auto *rotulo = new QLabel(QStringLiteral("Obra"), this);
    auto *botao = new QToolButton(this);
    botao->setText(QStringLiteral("..."));
    botao->setToolTip(QStringLiteral("Consulta Obras"));
    botao->setFocusPolicy(Qt::NoFocus);
    // An empty code passes; only a code that is filled in and unknown is refused, by throwing.
    auto confere = [this] {
        const TField &f = DM.TabObras->FieldByName(QStringLiteral("CdObra"));
        if (!f.IsNull() && !DMParametros->ExisteObra(f.AsInteger()))
            throw EErro(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Obra")}));
    };
    Saida(obra, confere);
    Escolha(obra, [this, obra] {
        const QVariant c = Escolhas::Escolhe(QStringLiteral("TBrwObras"), this);
        if (!c.isValid() || c.toInt() <= 0)
            return;
        // A field can be written only while the dataset is in edit or insert state. The exit
        // handler is then called by hand, because a value set by code does not make the cursor
        // leave the edit, and the check would otherwise be skipped.
        if (!Editando(*DM.TabObras))
            DM.TabObras->Edit();
        DM.TabObras->FieldByName(QStringLiteral("CdObra")) = c.toInt();
        if (obra->OnExit)
            obra->OnExit();
    }, rotulo);
    connect(botao, &QToolButton::clicked, this, [this, obra] { RodaEscolha(obra); });
    auto *h = new QHBoxLayout;
    h->addWidget(obra);
    h->addWidget(botao);
    h->addWidget(ds, 1);
    g->addWidget(rotulo, 0, 0);
    g->addLayout(h, 0, 1);
    auto *pc = Edit(DM.TabObras, QStringLiteral("PcRateio"), true, false, 100);
    auto *vl = Edit(DM.TabObras, QStringLiteral("VlRateio"), true, false, 120);
    g->addWidget(new QLabel(QStringLiteral("% Rateio"), this), 1, 0);
    g->addWidget(pc, 1, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Vl. Rateio"), this), 2, 0);
    g->addWidget(vl, 2, 1, Qt::AlignLeft);
    const auto valorTitulo = [this] { return DM.TabTitulos->FieldByName(QStringLiteral("VlTitulo")).AsMoeda(); };
    // Leaving the percentage recalculates the amount: 25 % of a title of 2000,00 gives 25 * 2000 /
    // 100 = 500,00. Zero or less leaves the amount as typed, so a row can be entered by amount
    // alone.
    Saida(pc, [this, valorTitulo] {
        const Moeda p = DM.TabObras->FieldByName(QStringLiteral("PcRateio")).AsMoeda();
        if (p > Moeda(0) && Editando(*DM.TabObras))
            DM.TabObras->FieldByName(QStringLiteral("VlRateio")) = Arredonda(p * valorTitulo() / Moeda(100), 4).ParaVariant();
    });
    Saida(vl, [this, valorTitulo] {
        const Moeda v = DM.TabObras->FieldByName(QStringLiteral("VlRateio")).AsMoeda();
        // The reverse path: 500,00 of 2000,00 gives 500 / 2000 * 100 = 25 %. The test on the
        // title's amount also prevents a division by zero.
        if (v > Moeda(0) && valorTitulo() > Moeda(0) && Editando(*DM.TabObras))
            DM.TabObras->FieldByName(QStringLiteral("PcRateio")) = Arredonda(v / valorTitulo() * Moeda(100), 4).ParaVariant();
    });
    auto *hb = new QHBoxLayout;
    hb->addStretch();
    hb->addWidget(btnOK);
    hb->addWidget(btnCancela);
    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addStretch();
    v->addLayout(hb);
    resize(480, 170);
}

// Offers the result of DM.SaldoRateioObras as the starting amount and the percentage it puts in
// pc. The balance is taken before Append, while the dataset does not yet hold the new blank row.
int TCadObraTitulo::Incluir()
{
    Moeda pc;
    const Moeda vl = DM.SaldoRateioObras(pc);
    DM.TabObras->Append();
    DM.TabObras->FieldByName(QStringLiteral("CdTitulo")) = DM.CdTituloAtual;
    DM.TabObras->FieldByName(QStringLiteral("PcRateio")) = pc.ParaVariant();
    DM.TabObras->FieldByName(QStringLiteral("VlRateio")) = vl.ParaVariant();
    return AbreModal(*this);
}

// Edits the record the dataset stands on, so the caller must position DM.TabObras first, as
// TCadTitulos::ObraDaLinha does.
int TCadObraTitulo::Alterar()
{
    DM.TabObras->Edit();
    return AbreModal(*this);
}

void TCadObraTitulo::Excluir()
{
    if (!Pergunta(MsgConfirmaExclusao))
        return;
    Tenta([this] { DM.TabObras->Delete(); });
}

// The text still being typed in the focused edit is passed to the record before Post, or the last
// change would be lost. If anything in the block throws, Tenta gives false and the window stays
// open with the row still there to correct.
void TCadObraTitulo::btnOKClick()
{
    if (!Tenta([this] {
            TFieldDataLink::AtualizaRegistro(*DM.TabObras);
            if (Editando(*DM.TabObras))
                DM.TabObras->Post();
        }))
        return;
    PodeFechar = true;
    accept();
}

void TCadObraTitulo::btnCancelaClick() { CancelaJanela(*this, *DM.TabObras); }
