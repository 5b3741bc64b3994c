/*
 * Shows the cash flow of a period in a grid and lets the user reach the documents behind a cell.
 * Atualizar checks the filter, runs the query and keeps the result with the filter that produced
 * it; MostraResultado then turns it into rows of a TTabelaValores, which formats values by type. A
 * click stores a selection, and Documentos passes it with the kept filter to TConDocumentosFluxo,
 * where a row opens its title or movement. The spreadsheet is built from the same grid model.
 * AplicaCodigoTexto, EventoFiltro and ProximaColuna are free functions for the code fields and the
 * keyboard.
 */
#include "UConFluxoCaixa.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UExportacao.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "finance/UCadTitulos.h"
#include "finance/UCadastrosFinanceiros.h"
#include "finance/UDamTitulos.h"
#include "params/UDamParametros.h"
#include "registries/UFiliais.h"
#include "registries/URotClientes.h"
#include "registry/UCadastro.h"
#include "report/UPlanilha.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The number format comes from the parameters; the fixed mask applies when that module does not
// exist.
QString MascaraValor() { return DMParametros ? DMParametros->FormatoValor : QStringLiteral("#,##0.00"); }

// Row bands of the detailed view, assigned by NrOrdem in EstiloCelula.
const QColor Verde(50, 205, 50), Azul(161, 209, 255), Laranja(255, 140, 85);

// Amounts signed by colour: blue or red text, or as the background (white
// text) on the selected cell.
class TSinalFluxo : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // EstiloCelula supplies the sign colour under Qt::UserRole. Normal painting would replace it
    // with the selection colours, so a selected cell that has one is drawn by hand. Other cells
    // take the default path, where the same colour arrives as the text colour.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &indice) const override
    {
        const QVariant cor = indice.data(Qt::UserRole);
        if (!(option.state & QStyle::State_Selected) || !cor.isValid()) {
            QStyledItemDelegate::paint(p, option, indice);
            return;
        }
        p->fillRect(option.rect, cor.value<QColor>());
        p->setPen(Qt::white);
        QFont f = option.font;
        // option has not been filled from the index at this point, so the model's font is fetched
        // explicitly; otherwise a bold total would turn light when selected.
        if (const QVariant fo = indice.data(Qt::FontRole); fo.isValid())
            f = fo.value<QFont>();
        p->setFont(f);
        // The margins of 2 and 3 pixels keep the digits off the cell's edges. Right alignment
        // matches what the model gives to amounts.
        p->drawText(option.rect.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, indice.data().toString());
    }
};

// A line of the filter: caption, code, picker and description.
struct TLinhaCodigo {
    // Holds plain pointers to widgets made by CriaCampoCodigo. Copying the structure does not copy
    // the widgets.
    QLabel *Rotulo;
    QLineEdit *Codigo, *Nome;
    QToolButton *Botao;
    QHBoxLayout *Linha;
};
// The object names derive from nome: "Filial" gives edtFilial, sbFilial, edtNomeFilial and
// lbFilial.
TLinhaCodigo LinhaCodigo(QWidget *dono, const QString &rotulo, const QString &nome, const QString &dica)
{
    const TCampoCodigo c = CriaCampoCodigo(dono, rotulo, QStringLiteral("edt") + nome, QStringLiteral("sb") + nome, dica,
                                           QStringLiteral("edtNome") + nome, QStringLiteral("[Todas]"));
    c.Rotulo->setObjectName(QStringLiteral("lb") + nome);
    // The hand cursor shows that the caption can be clicked; EventoFiltro opens the picker on a
    // press there.
    c.Rotulo->setCursor(Qt::PointingHandCursor);
    // The length depends on the exact name: "Filial" accepts 5 characters and any other name 10.
    c.Codigo->setMaxLength(nome == QLatin1String("Filial") ? 5 : 10);
    return {c.Rotulo, c.Codigo, c.Nome, c.Botao, c.Linha};
}

} // namespace

// Checks a typed code and shows its description. True means the filter can be used, which includes
// an empty code, shown as vazio and meaning no restriction. On false the user has already been
// told and the field has the focus, so callers just stop.
bool AplicaCodigoTexto(QLineEdit *codigo, QLineEdit *nome, const QString &vazio, const QString &rotulo,
                       const std::function<bool(const QString &)> &existe,
                       const std::function<QString(const QString &)> &descricao)
{
    // Only the local copy is trimmed; the field keeps what was typed, and Filtro trims it again.
    const QString cd = codigo->text().trimmed();
    if (cd.isEmpty()) {
        nome->setText(vazio);
        return true;
    }
    if (!existe(cd)) {
        nome->setText(vazio);
        // The focus goes back first, so the user lands in the wrong field once the message closes.
        // Losing the focus to the message window does not restart the check, because EventoFiltro
        // ignores changes of active window.
        codigo->setFocus();
        MostraMensagem(FormataMsg(MsgNaoCadastrado, {rotulo}), TTipoMensagem::Erro);
        return false;
    }
    nome->setText(descricao(cd));
    return true;
}

// ---------------------------------------------------------------------------

void TTabelaValores::Define(const QStringList &titulos, const QStringList &mascaras, QVector<QVector<QVariant>> linhas)
{
    // The titles, masks and rows change together between the reset calls, so the view does not
    // read new rows against old columns. Selections and current cell are lost with the reset.
    beginResetModel();
    Titulos = titulos;
    Mascaras = mascaras;
    Linhas = std::move(linhas);
    endResetModel();
}

// Formats by the type stored in the value, with the column's mask or a default for that type.
// value() returns an empty element outside the list, so a short row or a missing mask needs no
// test of its own.
QString TTabelaValores::Texto(int linha, int coluna) const
{
    const QVariant v = Linhas.value(linha).value(coluna);
    if (v.isNull())
        return QString();
    const QString m = Mascaras.value(coluna);
    // Moeda is not a built-in Qt type and has no fixed id, so the whole meta type is compared,
    // unlike the dates below.
    if (v.metaType() == QMetaType::fromType<Moeda>())
        return FormataNumero(m.isEmpty() ? MascaraValor() : m, v.value<Moeda>());
    if (v.metaType().id() == QMetaType::QDateTime)
        return FormataDataHora(m.isEmpty() ? QStringLiteral("dd/mm/yyyy") : m, v.toDateTime());
    if (v.metaType().id() == QMetaType::QDate)
        return FormataDataHora(m.isEmpty() ? QStringLiteral("dd/mm/yyyy") : m, v.toDate());
    return v.toString();
}

QVariant TTabelaValores::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid())
        return {};
    if (papel == Qt::DisplayRole)
        return Texto(indice.row(), indice.column());
    // Amounts go to the right and everything else to the left. The check uses the value and not
    // the column, so an empty cell counts as left aligned.
    if (papel == Qt::TextAlignmentRole) {
        const QVariant v = Linhas.value(indice.row()).value(indice.column());
        return int((v.metaType() == QMetaType::fromType<Moeda>() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // Colours and fonts are left to the window that owns the model. With no Estilo set, as in the
    // documents window, the view uses its defaults.
    return Estilo ? Estilo(indice.row(), indice.column(), papel) : QVariant();
}

QVariant TTabelaValores::headerData(int secao, Qt::Orientation o, int papel) const
{
    // Only the horizontal titles come from here; the base class numbers the rows.
    if (o == Qt::Horizontal && papel == Qt::DisplayRole)
        return Titulos.value(secao);
    return QAbstractTableModel::headerData(secao, o, papel);
}

// ---------------------------------------------------------------------------

TConFluxoCaixa::TConFluxoCaixa(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("ConFluxoCaixa"));
    setWindowTitle(QStringLiteral("Consulta Fluxo de Caixa"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    gbParametros = new QGroupBox(QStringLiteral(" Parâmetros da Consulta "), this);
    gbParametros->setObjectName(QStringLiteral("gbParametros"));
    edtDtInicial = new TDateEdt(gbParametros);
    edtDtInicial->setObjectName(QStringLiteral("edtDtInicial"));
    edtDtFinal = new TDateEdt(gbParametros);
    edtDtFinal->setObjectName(QStringLiteral("edtDtFinal"));
    for (TDateEdt *d : {edtDtInicial, edtDtFinal})
        d->setFixedWidth(110);
    const TLinhaCodigo filial = LinhaCodigo(gbParametros, QStringLiteral("Filial/Empresa"), QStringLiteral("Filial"),
                                            QStringLiteral("Consulta Filiais"));
    const TLinhaCodigo classe = LinhaCodigo(gbParametros, QStringLiteral("Classe"), QStringLiteral("Classe"),
                                            QStringLiteral("Consulta Classes"));
    lbFilial = filial.Rotulo, edtFilial = filial.Codigo, edtNomeFilial = filial.Nome, sbFilial = filial.Botao;
    lbClasse = classe.Rotulo, edtClasse = classe.Codigo, edtNomeClasse = classe.Nome, sbClasse = classe.Botao;
    cbNatureza = new QComboBox(gbParametros);
    cbNatureza->setObjectName(QStringLiteral("cbNatureza"));
    // The index goes straight into the filter: 0 for everything, 1 for credits, 2 for debits. The
    // order must not change alone.
    cbNatureza->addItems({QStringLiteral("<Todas>"), QStringLiteral("Créditos"), QStringLiteral("Débitos")});
    cbxPrevisoes = new QCheckBox(QStringLiteral("Títulos: Considerar Previsões"), gbParametros);
    cbxPrevisoes->setObjectName(QStringLiteral("cbxPrevisoes"));
    cbMovtoFin = new QComboBox(gbParametros);
    cbMovtoFin->setObjectName(QStringLiteral("cbMovtoFin"));
    // Filtro turns index 1 into payment date and anything else into due date. The index is also
    // what RegistroFiltroData saves, so reordering would alter the meaning of saved settings.
    cbMovtoFin->addItems({QStringLiteral("Contabiliz. (Vencto.)"), QStringLiteral("Pagamento (Extrato)")});

    // Builds a titled group of radio buttons. The members are passed by address so that the loop
    // can create the buttons and store them. The buttons of one group share a parent, which makes
    // them exclusive among themselves and independent of the other groups. Object names are the
    // text without spaces and dots.
    const auto grupo = [this](const QString &titulo, const QString &nome, std::initializer_list<std::pair<QRadioButton **, QString>> itens) {
        auto *g = new QGroupBox(titulo, gbParametros);
        g->setObjectName(nome);
        auto *h = new QVBoxLayout(g);
        h->setContentsMargins(6, 2, 6, 2);
        h->setSpacing(0);
        for (const auto &[botao, texto] : itens) {
            *botao = new QRadioButton(texto, g);
            (*botao)->setObjectName(QStringLiteral("rb") + QString(texto).remove(u' ').remove(u'.'));
            h->addWidget(*botao);
        }
        return g;
    };
    rgOpcaoData = grupo(QStringLiteral(" Opção de Data "), QStringLiteral("rgOpcaoData"),
                        {{&rbDiario, QStringLiteral("Diário")}, {&rbSemanal, QStringLiteral("Semanal")},
                         {&rbMensal, QStringLiteral("Mensal")}});
    rgExibicao = grupo(QStringLiteral(" Opção de Exibição "), QStringLiteral("rgExibicao"),
                       {{&rbDetalhado, QStringLiteral("Detalhado")}, {&rbResumo, QStringLiteral("Resumo")}});
    rgConciliacao = grupo(QStringLiteral(" Cálculo do Saldo Inicial (baixados) "), QStringLiteral("rgConciliacao"),
                          {{&rbTodos, QStringLiteral("Todos")}, {&rbConciliados, QStringLiteral("Conciliados")},
                           {&rbNaoConciliados, QStringLiteral("Não Conciliados")}});
    // One button per group starts checked. These three correspond to the values 0, 1 and 0 that
    // Filtro returns for date option, display and reconciliation.
    rbDiario->setChecked(true);
    rbResumo->setChecked(true);
    rbTodos->setChecked(true);

    auto *g = new QGridLayout(gbParametros);
    g->addWidget(new QLabel(QStringLiteral("Período"), gbParametros), 0, 0);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(edtDtInicial);
    periodo->addWidget(new QLabel(QStringLiteral("até"), gbParametros));
    periodo->addWidget(edtDtFinal);
    periodo->addStretch();
    g->addLayout(periodo, 0, 1);
    g->addWidget(lbFilial, 1, 0);
    g->addLayout(filial.Linha, 1, 1);
    g->addWidget(lbClasse, 2, 0);
    g->addLayout(classe.Linha, 2, 1);
    auto *nat = new QHBoxLayout;
    nat->addWidget(cbNatureza);
    nat->addWidget(cbxPrevisoes);
    nat->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Natureza"), gbParametros), 3, 0);
    g->addLayout(nat, 3, 1);
    // The side groups span the four rows of the fields, from row 0 to row 3.
    g->addWidget(rgOpcaoData, 0, 2, 4, 1);
    g->addWidget(rgExibicao, 0, 3, 4, 1);
    auto *mov = new QVBoxLayout;
    mov->addWidget(new QLabel(QStringLiteral("Movto. Fin."), gbParametros));
    mov->addWidget(cbMovtoFin);
    mov->addWidget(rgConciliacao);
    g->addLayout(mov, 0, 4, 4, 1);
    g->setColumnStretch(1, 1);
    for (QLineEdit *e : {edtNomeFilial, edtNomeClasse})
        e->setMinimumWidth(200);
    cbNatureza->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbMovtoFin->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    btnAtualizar = new QPushButton(QStringLiteral("Atualizar"), this);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    btnDocumentos = new QPushButton(QStringLiteral("Documentos"), this);
    btnDocumentos->setObjectName(QStringLiteral("btnDocumentos"));
    btnExcel = new QPushButton(QStringLiteral("Excel"), this);
    btnExcel->setObjectName(QStringLiteral("btnExcel"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto *botoes = new QVBoxLayout;
    for (QPushButton *b : {btnAtualizar, btnDocumentos, btnExcel, btnFechar}) {
        // In a dialog, Enter would otherwise press one of these buttons from any field.
        // EventoFiltro uses Enter to move on to the next control.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();

    grdFluxo = new QTableView(this);
    grdFluxo->setObjectName(QStringLiteral("grdFluxo"));
    Modelo = new TTabelaValores(grdFluxo);
    // The model asks this window for its styles, because colours depend on Resultado and not on
    // the cell's value alone.
    Modelo->Estilo = [this](int l, int c, int papel) { return EstiloCelula(l, c, papel); };
    grdFluxo->setModel(Modelo);
    grdFluxo->setItemDelegate(new TSinalFluxo(grdFluxo));
    grdFluxo->setSelectionMode(QAbstractItemView::SingleSelection);
    // Single cells are selected, not rows, because a cell's column decides which documents are
    // shown.
    grdFluxo->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdFluxo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFluxo->verticalHeader()->setDefaultSectionSize(grdFluxo->fontMetrics().height() + 4);
    grdFluxo->verticalHeader()->hide();
    grdFluxo->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupGrade = new QMenu(this);
    QAction *visualizar = PopupGrade->addAction(QStringLiteral("Visualizar Documentos"));

    auto *topo = new QHBoxLayout;
    topo->addWidget(gbParametros, 1);
    topo->addLayout(botoes);
    auto *v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(grdFluxo, 1);
    resize(1180, 640);

    connect(btnAtualizar, &QPushButton::clicked, this, &TConFluxoCaixa::Atualizar);
    connect(btnDocumentos, &QPushButton::clicked, this, &TConFluxoCaixa::Documentos);
    connect(btnExcel, &QPushButton::clicked, this, [this] { Excel(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbFilial, &QToolButton::clicked, this, &TConFluxoCaixa::EscolheFilial);
    connect(sbClasse, &QToolButton::clicked, this, &TConFluxoCaixa::EscolheClasse);
    connect(grdFluxo, &QTableView::clicked, this, [this](const QModelIndex &i) { EscolheCelula(i.row(), i.column()); });
    // The cell is chosen again before opening, so that Documentos works on the one under the
    // pointer.
    connect(grdFluxo, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        EscolheCelula(i.row(), i.column());
        Documentos();
    });
    // A right click chooses the cell before the menu appears. Outside the cells the earlier
    // selection stays, and Documentos tests it before opening anything.
    connect(grdFluxo, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex i = grdFluxo->indexAt(pos);
        if (i.isValid())
            EscolheCelula(i.row(), i.column());
        PopupGrade->popup(grdFluxo->viewport()->mapToGlobal(pos));
    });
    connect(visualizar, &QAction::triggered, this, &TConFluxoCaixa::Documentos);
    // Has to come after the controls are created: a widget added later would miss the Enter, F2
    // and caption handling in eventFilter.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// Saves the last choice of movement date. The child widgets are still alive in this body, since
// QObject deletes them afterwards, so reading the combo is possible.
TConFluxoCaixa::~TConFluxoCaixa()
{
    RegistroFiltroData(true);
}

// Saves or restores the chosen movement date. When the settings hold no key at all, it neither
// reads nor creates one.
void TConFluxoCaixa::RegistroFiltroData(bool grava)
{
    QSettings s;
    if (s.allKeys().isEmpty())
        return;
    const QString chave = QStringLiteral("SelMovimentoFinanceiro.FiltroData");
    if (grava) {
        s.setValue(chave, cbMovtoFin->currentIndex());
        s.sync();
        return;
    }
    // A missing or non-numeric value leaves ok false, and an index outside the list is refused.
    // With two entries, a stored 5 selects 0.
    bool ok = false;
    const int i = s.value(chave).toInt(&ok);
    cbMovtoFin->setCurrentIndex(ok && i >= 0 && i < cbMovtoFin->count() ? i : 0);
}

void TConFluxoCaixa::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous event comes from the window system, for instance after minimising. Stopping
    // here keeps it from clearing button states or reloading the saved option.
    if (e->spontaneous())
        return;
    AplicaLetraSistema(this);
    const QDate hoje = QDate::currentDate();
    // A date that is already valid is kept. An empty period becomes today and the 30 days after
    // it, for example 1 March to 31 March.
    if (!edtDtInicial->GetDate().isValid())
        edtDtInicial->SetDate(hoje);
    if (!edtDtFinal->GetDate().isValid())
        edtDtFinal->SetDate(hoje.addDays(30));
    RegistroFiltroData(false);
    // A user tied to a branch sees only its figures: filled and locked.
    if (Login && !Login->CdFilial.trimmed().isEmpty()) {
        edtFilial->setText(Login->CdFilial.trimmed());
        // Fills in the branch name as well, as if the code had been typed.
        AplicaFilial();
        edtFilial->setEnabled(false);
        sbFilial->setEnabled(false);
    }
    btnExcel->setVisible(!(DMParametros && DMParametros->InWTS));
    // Both stay off until a query has run and Habilita(true) switches them on. EscolheCelula,
    // Documentos and Excel test the buttons, so their state also tells whether there is a result
    // to work on.
    btnDocumentos->setEnabled(false);
    btnExcel->setEnabled(false);
    setWindowState(windowState() | Qt::WindowMaximized);
    edtDtInicial->setFocus();
}

// Turns the controls into the plain numbers the query functions take, without checking them.
// Atualizar does that beforehand for the codes and afterwards for the dates.
TFiltroFluxo TConFluxoCaixa::Filtro() const
{
    TFiltroFluxo f;
    f.DtInicial = edtDtInicial->GetDate();
    f.DtFinal = edtDtFinal->GetDate();
    // The user's own branch takes precedence over the field, whatever the field contains.
    f.CdFilial = Login && !Login->CdFilial.trimmed().isEmpty() ? Login->CdFilial.trimmed() : edtFilial->text().trimmed();
    f.CdClasse = edtClasse->text().trimmed();
    f.Natureza = cbNatureza->currentIndex();
    f.Previsoes = cbxPrevisoes->isChecked();
    // 0 daily, 1 weekly, 2 monthly; daily is also the result when neither of the other two is
    // checked.
    f.OpcaoData = rbSemanal->isChecked() ? 1 : rbMensal->isChecked() ? 2 : 0;
    f.Exibicao = rbDetalhado->isChecked() ? 0 : 1;
    f.DataMovto = cbMovtoFin->currentIndex() == 1 ? 1 : 0;
    // 0 takes both kinds, 1 only reconciled and 2 only unreconciled settlements for the opening
    // balance.
    f.Conciliacao = rbConciliados->isChecked() ? 1 : rbNaoConciliados->isChecked() ? 2 : 0;
    return f;
}

// Locks the window during a query and unlocks it afterwards. A branch field disabled in showEvent
// stays disabled, because Qt does not enable a child that was disabled explicitly when its group
// is enabled again.
void TConFluxoCaixa::Habilita(bool sim)
{
    for (QWidget *w : {static_cast<QWidget *>(btnAtualizar), static_cast<QWidget *>(gbParametros),
                       static_cast<QWidget *>(btnExcel), static_cast<QWidget *>(btnDocumentos),
                       static_cast<QWidget *>(btnFechar)})
        w->setEnabled(sim);
}

// Checks codes, then the presence of both dates, then the rules of ConsisteFiltroFluxo, and stops
// at the first problem with the focus on its field. The old result stays on screen until the
// checks have passed.
void TConFluxoCaixa::Atualizar()
{
    // The second check does not run after the first fails, so the user gets one message and the
    // focus stays on the branch.
    if (!AplicaFilial() || !AplicaClasse())
        return;
    const TFiltroFluxo f = Filtro();
    if (!f.DtInicial.isValid() || !f.DtFinal.isValid()) {
        (f.DtInicial.isValid() ? edtDtFinal : edtDtInicial)->setFocus();
        MostraMensagem(FormataMsg(MsgNaoInformado, {QStringLiteral("Período")}), TTipoMensagem::Erro);
        return;
    }
    try {
        // The exception names the offending field, and that name decides which of the two dates
        // gets the focus.
        ConsisteFiltroFluxo(f);
    } catch (const EErroValidacao &e) {
        (e.Campo() == QLatin1String("DtInicial") ? edtDtInicial : edtDtFinal)->setFocus();
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    Habilita(false);
    // The selection refers to cells of the old result and must not survive into the new one.
    SelecaoDocumentos = {};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        Resultado = ConsultaFluxo(f);
        // The filter is kept apart from the controls, so documents and spreadsheet still match the
        // figures shown after the user edits a field.
        FiltroConsulta = f;
        DtInicioConsulta = Resultado.DtInicioConsulta;
    } catch (const EErro &e) {
        // An empty result makes MostraResultado clear the grid, so figures from the previous query
        // are not mistaken for the new one.
        Resultado = {};
        // Override cursors form a stack. The wait cursor is taken off for the message and put
        // back, so that the single restore after MostraResultado balances in both paths.
        QApplication::restoreOverrideCursor();
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    MostraResultado();
    QApplication::restoreOverrideCursor();
    Habilita(true);
    grdFluxo->setFocus();
}

// Both layouts begin with two fixed columns, so an index in Valores is the grid column minus 2.
// EstiloCelula and EscolheCelula rely on that offset.
void TConFluxoCaixa::MostraResultado()
{
    QStringList titulos, mascaras;
    QVector<QVector<QVariant>> linhas;
    linhas.reserve(Resultado.Linhas.size());
    if (Resultado.Resumo) {
        titulos = QStringList{QStringLiteral("Data"), QStringLiteral("Descrição")} + Resultado.Colunas;
        // Only the date column needs a mask. Columns beyond the list get the default for their
        // type.
        mascaras = {QStringLiteral("dd/mm/yyyy")};
        for (const TLinhaFluxo &l : std::as_const(Resultado.Linhas))
            linhas << (QVector<QVariant>{l.DtFluxo, l.DsClasse} + l.Valores);
    } else {
        titulos = QStringList{QStringLiteral("Classe"), QStringLiteral("Descrição")} + Resultado.Colunas;
        for (const TLinhaFluxo &l : std::as_const(Resultado.Linhas))
            linhas << (QVector<QVariant>{l.CdClasse, l.DsClasse} + l.Valores);
    }
    Modelo->Define(titulos, mascaras, std::move(linhas));
    const int car = grdFluxo->fontMetrics().horizontalAdvance(u'0');
    for (int c = 0; c < titulos.size(); ++c) {
        // Widths are counted in digits: 10 for the first column, 50 for the description, 12 for
        // amounts. With digits 7 pixels wide an amount column gets 12 x 7 + 8 = 92 pixels, or more
        // if its title needs it.
        int largura = 12;
        if (c == 0)
            largura = 10;
        else if (c == 1)
            largura = 50;
        grdFluxo->setColumnWidth(c, std::max(largura * car + 8, grdFluxo->fontMetrics().horizontalAdvance(titulos[c]) + 12));
        // The summary has no use for the description, but the column stays in the model so that
        // the offset of 2 holds in both layouts.
        grdFluxo->setColumnHidden(c, Resultado.Resumo && c == 1);
    }
}

// Answers the model's style questions from the line behind the cell. The rows of the grid and of
// Resultado correspond one to one.
QVariant TConFluxoCaixa::EstiloCelula(int linha, int coluna, int papel) const
{
    // The grid may still hold rows when Resultado has just been replaced, so the index is checked
    // against the result and not the model.
    if (linha < 0 || linha >= Resultado.Linhas.size())
        return {};
    const TLinhaFluxo &l = Resultado.Linhas[linha];
    const int valor = coluna - 2;
    QColor sinal;
    if (valor >= 0) {
        // In the summary the sign colours start at the third amount, grid column 4. In the
        // detailed view they apply to whole lines, those with NrOrdem 7 or 8.
        const bool assinalado = Resultado.Resumo ? valor >= 2 : l.NrOrdem == 7 || l.NrOrdem == 8;
        const QVariant v = l.Valores.value(valor);
        if (assinalado && !v.isNull()) {
            const Moeda m = v.value<Moeda>();
            // The views treat zero differently: the summary paints it blue, the detailed one
            // leaves it without a sign colour.
            if (Resultado.Resumo)
                sinal = m < Moeda() ? QColor(Qt::red) : QColor(Qt::blue);
            else if (!m.EhZero())
                sinal = m < Moeda() ? QColor(Qt::red) : QColor(Qt::blue);
        }
    }
    switch (papel) {
    // Same colour under two roles: UserRole is what TSinalFluxo looks for in a selected cell,
    // ForegroundRole is what normal painting uses.
    case Qt::UserRole:
        return sinal.isValid() ? QVariant(sinal) : QVariant();
    case Qt::ForegroundRole:
        return sinal.isValid() ? QVariant(sinal) : QVariant();
    case Qt::BackgroundRole:
        // The bands tell kinds of line apart, which the summary does not have. There the
        // background stays the default.
        if (Resultado.Resumo)
            return {};
        if (l.NrOrdem == 0)
            return Verde;
        if (l.NrOrdem == 1 || l.NrOrdem == 3)
            return Azul;
        if (l.NrOrdem == 4 || l.NrOrdem == 6)
            return Laranja;
        return {};
    case Qt::FontRole:
        // Lines with NrOrdem 2 and 5 are in normal type and the others in bold. MontaPlanilha
        // repeats this condition, so the two have to change together.
        if (!Resultado.Resumo && l.NrOrdem != 2 && l.NrOrdem != 5) {
            QFont f = grdFluxo->font();
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

// Clears the old selection before anything else, so a click that is not accepted leaves nothing
// for Documentos to open.
void TConFluxoCaixa::EscolheCelula(int linha, int coluna)
{
    SelecaoDocumentos = {};
    if (!btnDocumentos->isEnabled())
        return;
    // The two fixed columns give -2 and -1 here, and the first amount gives 0.
    SelecaoDocumentos = SelecaoCelula(Resultado, linha, coluna - 2);
}

void TConFluxoCaixa::Documentos()
{
    // The menu entry and the double click arrive here even when the button is off, so its state is
    // tested along with the selection.
    if (!btnDocumentos->isEnabled() || !SelecaoDocumentos.Valida())
        return;
    TConDocumentosFluxo d(this);
    // Uses the filter of the query on screen, not the current fields, so the documents belong to
    // the amount that was chosen.
    d.Executa(FiltroConsulta, SelecaoDocumentos);
}

// The folder from the parameters comes first and PastaExportacao is the fallback for an empty one.
// The file name is fixed, so repeated exports to one folder aim at the same file.
QString TConFluxoCaixa::ArquivoExcel()
{
    const QString pasta = DMParametros && !DMParametros->DsPastaDocumentos.trimmed().isEmpty()
                              ? DMParametros->DsPastaDocumentos.trimmed()
                              : PastaExportacao();
    return QDir(pasta).filePath(QStringLiteral("fluxo.xlsx"));
}

// Rows and columns of the sheet count from 1: title in row 1, period in row 2, headings in row 4
// and data from row 5.
void TConFluxoCaixa::MontaPlanilha(TPlanilha &p) const
{
    TEstiloCelula negrito;
    negrito.Negrito = true;
    p.Texto(1, 1, QStringLiteral("Consulta Fluxo de Caixa"));
    p.Estilo(1, 1) = negrito;
    p.Texto(2, 1, QStringLiteral("Período: ") + FormataDataHora(QStringLiteral("dd/mm/yy"), FiltroConsulta.DtInicial) +
                      QStringLiteral(" até ") + FormataDataHora(QStringLiteral("dd/mm/yy"), FiltroConsulta.DtFinal));
    // Maps sheet columns to visible grid columns. In the summary, where column 1 is hidden, the
    // list is 0, 2, 3 and so on, and the sheet has no gap.
    QList<int> colunas;
    for (int c = 0; c < Modelo->columnCount(); ++c)
        if (!grdFluxo->isColumnHidden(c))
            colunas << c;
    const int cab = 4;
    for (int i = 0; i < colunas.size(); ++i) {
        p.Texto(cab, i + 1, Modelo->Titulos.value(colunas[i]));
        p.Estilo(cab, i + 1) = negrito;
    }
    TEstiloCelula data;
    data.Formato = QStringLiteral("dd/mm/yyyy");
    for (int l = 0; l < Modelo->rowCount(); ++l) {
        // Reading Resultado by the model's row works because MostraResultado adds exactly one row
        // per line of the result.
        const bool forte = !Resultado.Resumo && Resultado.Linhas[l].NrOrdem != 2 && Resultado.Linhas[l].NrOrdem != 5;
        for (int i = 0; i < colunas.size(); ++i) {
            const QVariant v = Modelo->Linhas[l].value(colunas[i]);
            const int lin = cab + 1 + l, col = i + 1;
            TEstiloCelula e;
            e.Negrito = forte;
            // An empty value leaves its cell without content and without style.
            if (v.isNull())
                continue;
            // Amounts are written as numbers with a format, not as the grid's text, so the sheet
            // can calculate with them.
            if (v.metaType() == QMetaType::fromType<Moeda>()) {
                e.Formato = QStringLiteral("#,##0.00");
                p.Numero(lin, col, v.value<Moeda>());
            } else if (v.metaType().id() == QMetaType::QDateTime) {
                e.Formato = data.Formato;
                p.Data(lin, col, v.toDateTime().date());
            } else {
                p.Texto(lin, col, v.toString());
            }
            p.Estilo(lin, col) = e;
        }
    }
    // Fits the widths from the headings down, leaving the long title and period out. Ten rows of
    // data give the range from row 4 to row 14, and at least one column is covered.
    p.AjustaColunas(TFaixa::De(cab, 1, std::max(cab, cab + int(Modelo->rowCount())), std::max(1, int(colunas.size()))));
}

// Writes the spreadsheet and returns its path, or an empty text if it was not written.
QString TConFluxoCaixa::Excel()
{
    if (!btnExcel->isEnabled())
        return QString();
    // Switched off while the file is written, which also makes a second call return at once. The
    // line after the catch switches it on again in both outcomes.
    btnExcel->setEnabled(false);
    const QString arquivo = ArquivoExcel();
    QString feito;
    try {
        TPlanilha p(QStringLiteral("Fluxo"));
        MontaPlanilha(p);
        p.Grava(arquivo);
        // Set only after Grava has returned, so an error leaves it empty and the success message
        // does not appear.
        feito = arquivo;
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    btnExcel->setEnabled(true);
    if (!feito.isEmpty())
        MostraMensagem(QStringLiteral("Arquivo salvo em ") + QDir::toNativeSeparators(feito));
    return feito;
}

// Without DMParametros a branch code cannot be confirmed and is refused, while an empty field
// still passes as all branches.
bool TConFluxoCaixa::AplicaFilial()
{
    return AplicaCodigoTexto(
        edtFilial, edtNomeFilial, QStringLiteral("[Todas]"), QStringLiteral("Filial"),
        [](const QString &cd) { return DMParametros && DMParametros->ExisteFilial(cd); },
        [](const QString &cd) { return DMParametros ? DMParametros->DescricaoFilial(cd) : QString(); });
}

bool TConFluxoCaixa::AplicaClasse()
{
    return AplicaCodigoTexto(
        edtClasse, edtNomeClasse, QStringLiteral("[Todas]"), QStringLiteral("Classe"),
        [](const QString &cd) { return DMParametros && DMParametros->ExisteClasse(cd); },
        [](const QString &cd) { return DMParametros ? DMParametros->DescricaoClasse(cd) : QString(); });
}

void TConFluxoCaixa::EscolheFilial()
{
    // The caption and F2 lead here as well as the button, so the lock on a user's own branch is
    // tested here too.
    if (!edtFilial->isEnabled())
        return;
    const QVariant cd = EscolheCadastro<TBrwFiliais>(this);
    if (cd.isNull() || cd.toString().trimmed().isEmpty())
        return;
    edtFilial->setText(cd.toString().trimmed());
    // Moves on only with a valid code; otherwise AplicaCodigoTexto has already put the focus back
    // on the branch.
    if (AplicaFilial())
        edtClasse->setFocus();
}

void TConFluxoCaixa::EscolheClasse()
{
    const QVariant cd = EscolheCadastro<TBrwClasses>(this);
    // Closing the picker without a choice leaves the typed code and its name as they were.
    if (cd.isNull() || cd.toString().trimmed().isEmpty())
        return;
    edtClasse->setText(cd.toString().trimmed());
    if (AplicaClasse())
        cbNatureza->setFocus();
}

// Shared event handling for filter windows: checks a code when its field is left, opens pickers by
// caption or F2, and makes Enter walk through the controls. True means the event is consumed and
// the caller must not pass it on.
bool EventoFiltro(QDialog &janela, QObject *objeto, QEvent *evento, QWidget *fechar, const QList<TCampoFiltro> &campos)
{
    // Leaving a field counts only if the focus stays in use within a visible window. Going to the
    // close button must not hold the user back with an error, and switching windows or opening a
    // popup is not leaving. At this moment focusWidget already names the control that receives the
    // focus.
    const bool sai = evento->type() == QEvent::FocusOut && janela.isVisible() && QApplication::focusWidget() != fechar &&
                     static_cast<QFocusEvent *>(evento)->reason() != Qt::ActiveWindowFocusReason &&
                     static_cast<QFocusEvent *>(evento)->reason() != Qt::PopupFocusReason;
    for (const TCampoFiltro &c : campos) {
        // The result is ignored and the event continues, since a focus change that has happened
        // cannot be refused. Aplica brings the focus back itself when the code is wrong.
        if (sai && objeto == c.Codigo)
            c.Aplica();
        if (objeto == c.Rotulo && (evento->type() == QEvent::Enter || evento->type() == QEvent::Leave))
            RealcaRotulo(c.Rotulo, evento);
        // A press on the caption does what the picker button does, provided the field is active.
        if (objeto == c.Rotulo && evento->type() == QEvent::MouseButtonPress && c.Ativo()) {
            c.Escolhe();
            return true;
        }
    }
    // A key that a control does not use travels on to its parents, which carry the same filter.
    // Acting only for the focused widget keeps one key press from being handled more than once.
    if (evento->type() != QEvent::KeyPress || objeto != QApplication::focusWidget())
        return false;
    auto *k = static_cast<QKeyEvent *>(evento);
    for (const TCampoFiltro &c : campos)
        if (k->key() == Qt::Key_F2 && objeto == c.Codigo) {
            c.Escolhe();
            return true;
        }
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    // Enter clicks a focused button. Elsewhere it follows the focus chain to the next control of
    // this window that Tab could reach, skipping disabled and hidden ones. The walk stops on
    // returning to the starting control, so it ends even if there is no other.
    if (auto *b = qobject_cast<QPushButton *>(objeto))
        b->click();
    else
        for (QWidget *w = static_cast<QWidget *>(objeto)->nextInFocusChain(); w && w != objeto; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(&janela) && w->window() == &janela) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
    // Enter is consumed even when the focus did not move, so the dialog does not treat it as its
    // default button.
    return true;
}

// Moves the current cell one visible column to the right, wrapping within the same row: after the
// last of five columns comes the first.
void ProximaColuna(QTableView *grade)
{
    QAbstractItemModel *m = grade->model();
    if (!m || m->columnCount() == 0)
        return;
    const QModelIndex i = grade->currentIndex();
    // With no current cell the search starts at -1, so the first step lands on column 0, and the
    // row becomes 0.
    int c = i.isValid() ? i.column() : -1;
    // At most one full round is made, so the loop ends even if every column is hidden.
    for (int n = 0; n < m->columnCount(); ++n) {
        c = (c + 1) % m->columnCount();
        if (!grade->isColumnHidden(c))
            break;
    }
    grade->setCurrentIndex(m->index(std::max(0, i.row()), c));
}

bool TConFluxoCaixa::eventFilter(QObject *objeto, QEvent *evento)
{
    // Comes before EventoFiltro, which would take Enter as a move to the next control and leave
    // the grid.
    if (objeto == grdFluxo && evento->type() == QEvent::KeyPress &&
        (static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Return || static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Enter)) {
        ProximaColuna(grdFluxo);
        return true;
    }
    // Both fields go through the same handler. The branch also says when it is active, because
    // showEvent may have locked it.
    if (EventoFiltro(*this, objeto, evento, btnFechar,
                     {{lbFilial, edtFilial, [this] { return AplicaFilial(); }, [this] { EscolheFilial(); },
                       [this] { return edtFilial->isEnabled(); }},
                      {lbClasse, edtClasse, [this] { return AplicaClasse(); }, [this] { EscolheClasse(); }}}))
        return true;
    return QDialog::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------

TConDocumentosFluxo::TConDocumentosFluxo(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("ConDocumentosFluxo"));
    setWindowTitle(QStringLiteral("Documentos do Fluxo de Caixa"));
    grdDocumentos = new QTableView(this);
    grdDocumentos->setObjectName(QStringLiteral("grdDocumentos"));
    Modelo = new TTabelaValores(grdDocumentos);
    grdDocumentos->setModel(Modelo);
    // Here a row is one document, so whole rows are selected, unlike in the flow grid.
    grdDocumentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDocumentos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDocumentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDocumentos->verticalHeader()->hide();
    grdDocumentos->verticalHeader()->setDefaultSectionSize(grdDocumentos->fontMetrics().height() + 4);
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *b : {btnVisualizar, btnFechar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    auto *v = new QVBoxLayout(this);
    v->addWidget(grdDocumentos, 1);
    v->addLayout(botoes);
    resize(980, 460);
    connect(btnVisualizar, &QPushButton::clicked, this, &TConDocumentosFluxo::Visualizar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdDocumentos, &QTableView::doubleClicked, this, &TConDocumentosFluxo::Visualizar);
    // Only the grid needs a filter here, for the Enter key.
    grdDocumentos->installEventFilter(this);
}

void TConDocumentosFluxo::Monta(const TFiltroFluxo &filtro, const TSelecaoFluxo &selecao)
{
    TParametros p;
    QSqlQuery q = ExecutaFluxo(SqlDocumentosFluxo(filtro, selecao, p), p);
    QVector<QVector<QVariant>> linhas;
    while (q.next()) {
        const auto v = [&q](const char *c) { return q.value(QLatin1String(c)); };
        // The order is relied on elsewhere: Visualizar reads the title from position 1, the
        // movement from 2 and the nature from 8. A new column has to keep these or change them
        // there too.
        linhas << QVector<QVariant>{v("CdFilial"),
                                    v("CdTitulo"),
                                    v("CdMovtoFinanceiro"),
                                    v("NrDocumento"),
                                    v("DsFantasia"),
                                    v("DsClienteFornecedor"),
                                    v("DtVencimento").toDateTime(),
                                    QVariant::fromValue(Moeda::DeVariant(v("VlTitulo"))),
                                    v("InNatureza")};
    }
    // The masks stop at the amount, column 7. The last column is text and needs none.
    Modelo->Define({QStringLiteral("Filial"), QStringLiteral("Título"), QStringLiteral("Movto.Fin."),
                    QStringLiteral("Documento"), QStringLiteral("Fantasia"), QStringLiteral("Razão Social/Nome"),
                    QStringLiteral("Vencto."), QStringLiteral("Valor"), QStringLiteral("Natureza")},
                   {QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("dd/mm/yy"),
                    QStringLiteral("#,##0.00")},
                   std::move(linhas));
    // The nature is not shown, but it must stay in the model for Visualizar to open the title with
    // the right one.
    grdDocumentos->setColumnHidden(8, true);
    const int larguras[] = {50, 70, 80, 110, 160, 260, 80, 100};
    for (int c = 0; c < 8; ++c)
        grdDocumentos->setColumnWidth(c, larguras[c]);
    // Makes the first row current, so the button and the keyboard work without a click first.
    if (Modelo->rowCount() > 0)
        grdDocumentos->setCurrentIndex(Modelo->index(0, 0));
}

// Loads the rows before showing the window. If the query fails, the message appears alone and 0 is
// returned without opening an empty list.
int TConDocumentosFluxo::Executa(const TFiltroFluxo &filtro, const TSelecaoFluxo &selecao)
{
    try {
        Monta(filtro, selecao);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return 0;
    }
    AplicaLetraSistema(this);
    return AbreModal(*this);
}

void TConDocumentosFluxo::Visualizar()
{
    // The row is -1 when nothing is current, for example in an empty list.
    const int l = grdDocumentos->currentIndex().row();
    if (l < 0 || l >= Modelo->Linhas.size())
        return;
    const QVector<QVariant> &r = Modelo->Linhas[l];
    try {
        // A title takes precedence over a movement when a row has both. If neither code is
        // positive, nothing opens.
        if (r.value(1).toInt() >= 1) {
            // The title form gets a data module of its own. It is declared before the form and so
            // destroyed after it, which the form needs because it keeps working on that module.
            TDMTitulos dm;
            // Anything other than "D" counts as credit.
            dm.InNatureza = r.value(8).toString() == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("C");
            dm.InFormaPagamento = 0;
            dm.CdTituloAtual = r.value(1).toInt();
            TCadTitulos cad(this, &dm);
            cad.Alterar();
        } else if (r.value(2).toInt() > 0) {
            // The movement form is opened through its registered name, with the movement's code as
            // the argument.
            JanelasMenu::Abre(QStringLiteral("TCadMovimentoFinanceiro.Alterar"), this, {r.value(2).toInt()});
        }
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

// Enter moves to the next column; without this it would go on to the dialog.
bool TConDocumentosFluxo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == grdDocumentos && evento->type() == QEvent::KeyPress &&
        (static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Return || static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Enter)) {
        ProximaColuna(grdDocumentos);
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void RegistraFluxoCaixa()
{
    // The window lives on the stack for as long as it is open. The result is 1 if it was accepted
    // and 0 otherwise, and the Fechar button rejects, so leaving by it gives 0.
    JanelasMenu::Registra(QStringLiteral("TConFluxoCaixa"), [](QWidget *dono, const QVariantList &) {
        TConFluxoCaixa janela(dono);
        return AbreModal(janela) == QDialog::Accepted ? 1 : 0;
    });
}
