/*
 * Keeps the log of contacts with clients: a module with the row rules, a window for one entry and
 * a list filtered by client and type. List and window talk through two values of the module:
 * CdHistoricoAtual names the entry to open and returns the key of a saved one, and CdClienteNovo
 * presets the client of a new one. Automatic entries are protected in both the window and the
 * module, which let just their return date change and refuse deletion. The list reruns its query
 * when a filter changes and then looks for the row last worked on.
 */
#include "UHistoricoClientes.h"

#include "Formatos.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "URotClientes.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBDate.h"
#include "widgets/UDBTime.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TDMHistoricoClientes *DMHistoricoClientes = nullptr;

// The position of a name is the InTipo value it stands for, as in the CASE of the list query.
// Reordering the names would relabel stored entries.
const QStringList TiposHistorico = {QStringLiteral("Visita"), QStringLiteral("Fone"), QStringLiteral("Agenda"),
                                    QStringLiteral("Financeiro"), QStringLiteral("Automático")};

// ---------------------------------------------------------------------------

TDMHistoricoClientes::TDMHistoricoClientes(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("HistoricoClientes"),
                  QStringLiteral("CdHistorico"), QStringLiteral("DtHistorico"),
                  QStringLiteral("SELECT H.CdHistorico, H.DtHistorico,"
                                 " CASE COALESCE(H.InTipo, 0) WHEN 0 THEN 'Visita' WHEN 1 THEN 'Fone'"
                                 " WHEN 2 THEN 'Agenda' WHEN 3 THEN 'Financeiro' WHEN 4 THEN 'Automático' END AS DsTipo,"
                                 " H.DtRetorno, H.VlLimite,"
                                 " LEFT(REPLACE(REPLACE(COALESCE(H.DsHistorico, ''), chr(13), ''), chr(10), ' '), 100)"
                                 " AS DsResumo, H.CdCliente, C.DsCliente, H.InTipo"
                                 " FROM HistoricoClientes H, Clientes C WHERE H.CdCliente = C.CdCliente"),
                  true)
{
    DefineColunas({{"CdHistorico", "Código"}, {"DtHistorico", "Data Histórico", "dd/mm/yy hh:mm"},
                   {"DsTipo", "Tipo"}, {"DtRetorno", "Retornar", "dd/mm/yy hh:mm"},
                   {"VlLimite", "Limite", "#,##0.00"}, {"DsResumo", "Descrição / Histórico"}});
    // These columns stay in the query result but are not shown.
    vw->OcultaCampos({QStringLiteral("CdCliente"), QStringLiteral("DsCliente"), QStringLiteral("InTipo")});
    Obrigatorios = {{"CdCliente", "Cliente"}};
    Tab->AddCampoCalculado(QStringLiteral("DsCliente"), TTipoCampo::Texto);
    Tab->OnCalcFields = [](TDataSet &ds) {
        const TField &cd = ds.FieldByName(QStringLiteral("CdCliente"));
        ds.FieldByName(QStringLiteral("DsCliente"))
            .SetValue(cd.IsNull() || !DMParametros ? QString() : DMParametros->NomeCliente(cd.AsInteger()));
    };
    // Values for a new entry; it starts as type 0, Visita, dated now. CdClienteNovo is 0 when no
    // client was given, and the user then picks one.
    ValoresIniciais = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("DtHistorico")).SetValue(AgoraSemSegundos());
        ds.FieldByName(QStringLiteral("InTipo")).SetValue(0);
        if (CdClienteNovo > 0)
            ds.FieldByName(QStringLiteral("CdCliente")).SetValue(CdClienteNovo);
        // Forgets the previous key. If the new entry is cancelled the value remains 0, which is
        // how the list's Incluir tells a saved entry from an abandoned one.
        CdHistoricoAtual = 0;
    };
    // The stored type decides, through OldValue, so changing InTipo within the same edit does not
    // lift the rule. New rows pass untouched.
    RegrasAntesGravar = [](TDataSet &ds) {
        // An automatic entry keeps everything but its return date, whatever
        // the window let through.
        if (ds.State() != TEstadoDataSet::dsEdit ||
            ds.FieldByName(QStringLiteral("InTipo")).OldValue().toInt() != HistoricoAutomatico)
            return;
        // Each modified column goes back to its stored value. Calculated columns are skipped
        // because they are not stored, and DtRetorno because it is the one change allowed.
        for (const auto &f : ds.Fields())
            if (!f->Calculado() && f->FieldName().compare(QLatin1String("DtRetorno"), Qt::CaseInsensitive) != 0 &&
                f->Modificado())
                f->SetValue(f->OldValue());
    };
    Tab->AfterPost = [this](TDataSet &ds) { CdHistoricoAtual = ds.FieldByName(QStringLiteral("CdHistorico")).AsInteger(); };
    // Repeats the window's own refusal at dataset level, so it also holds for a delete that does
    // not ask PodeExcluir.
    Tab->BeforeDelete = [](TDataSet &ds) {
        if (ds.FieldByName(QStringLiteral("InTipo")).AsInteger() == HistoricoAutomatico)
            throw EErro(QStringLiteral("Não é possível excluir este tipo de Histórico !"));
    };
}

TDMHistoricoClientes::~TDMHistoricoClientes() { DMHistoricoClientes = nullptr; }

// ---------------------------------------------------------------------------

TCadHistoricoClientes::TCadHistoricoClientes(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadHistoricoClientes"), QStringLiteral("Cadastro de Histórico do Cliente"),
                 *ModuloCadastro(DMHistoricoClientes, nullptr, &m_criou)),
      DMH(*DMHistoricoClientes)
{
    CampoCodigo("CdCliente", "Cliente", [](int cd) { return DMParametros && DMParametros->ExisteCliente(cd); },
                [this] { return EscolheClienteRegistrado(this); }, QStringLiteral("sbClientes"), QStringLiteral("Consulta Clientes"),
                QStringLiteral("DsCliente"));
    Campo("CdHistorico", "Código", {.SoLeitura = true, .Largura = 80});

    // Builds one line with a date box and a time box that edit the same column. SetDateOfHour
    // names that column as the source of the date that goes with the hour. The new boxes are
    // returned through the reference arguments, which are members of the window.
    const auto dataHora = [this](const QString &campo, const QString &rotulo, TDBDate *&data, TDBTime *&hora) {
        auto *linha = new QWidget(this);
        auto *h = new QHBoxLayout(linha);
        h->setContentsMargins(0, 0, 0, 0);
        data = new TDBDate(linha);
        data->setObjectName(QStringLiteral("edt") + campo);
        data->SetDataSource(Dados);
        data->SetDataField(campo);
        data->setFixedWidth(110);
        data->CancelButton = btnCancela;
        hora = new TDBTime(linha);
        hora->setObjectName(QStringLiteral("edtHora") + campo);
        hora->SetDataSource(Dados);
        hora->SetDataField(campo);
        hora->SetDateOfHour(campo);
        hora->setFixedWidth(60);
        h->addWidget(data);
        h->addWidget(hora);
        h->addStretch();
        Linha(rotulo, linha);
    };
    dataHora(QStringLiteral("DtHistorico"), QStringLiteral("Data/Hora"), edtData, edtHora);
    // A plain Qt text box without a data link: AoMostrar loads it, and the textChanged handler at
    // the end of this constructor writes it.
    mmHistorico = new QPlainTextEdit(this);
    mmHistorico->setObjectName(QStringLiteral("mmHistorico"));
    mmHistorico->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the box instead of being typed into the text.
    mmHistorico->setTabChangesFocus(true);
    mmHistorico->setMinimumHeight(140);
    Linha(QStringLiteral("Histórico"), mmHistorico);
    dataHora(QStringLiteral("DtRetorno"), QStringLiteral("Retornar"), edtRetorno, edtHoraRetorno);
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    // The combo index doubles as the InTipo value, both when loading and in AntesOK.
    cbTipo->addItems(TiposHistorico);
    Linha(QStringLiteral("Tipo"), cbTipo);
    edtLimite = new QLineEdit(this);
    edtLimite->setObjectName(QStringLiteral("edtLimite"));
    // The limit is shown and not edited here; nothing in this window writes VlLimite.
    edtLimite->setReadOnly(true);
    edtLimite->setEnabled(false);
    edtLimite->setAlignment(Qt::AlignRight);
    edtLimite->setFixedWidth(120);
    auto *limite = new QWidget(this);
    auto *hl = new QHBoxLayout(limite);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(edtLimite);
    hl->addStretch();
    Linha(QStringLiteral("Limite"), limite);
    Fecha();
    resize(560, 440);
    // The text is written as it is typed, so Cancela knows of the change.
    connect(mmHistorico, &QPlainTextEdit::textChanged, this, [this] {
        // Outside edit and insert the field cannot be written, so a change of the text is ignored.
        if (Dados->State() != TEstadoDataSet::dsEdit && Dados->State() != TEstadoDataSet::dsInsert)
            return;
        TField &f = Dados->FieldByName(QStringLiteral("DsHistorico"));
        // At most the first 4000 characters go to the field.
        const QString t = mmHistorico->toPlainText().left(4000);
        // Writing an equal text is avoided because it could mark an unchanged row as modified.
        if (f.AsString() != t)
            f.SetValue(t);
    });
}

TCadHistoricoClientes::~TCadHistoricoClientes()
{
    Dados->Close();
    // The module is deleted when m_criou is set; otherwise it belongs to someone else and just its
    // row has been closed above.
    if (m_criou)
        delete &DMH;
}

int TCadHistoricoClientes::Incluir(int CdCliente)
{
    // Read by ValoresIniciais while the new row is being created. Zero and negative codes both
    // mean that no client is preset.
    DMH.CdClienteNovo = CdCliente > 0 ? CdCliente : 0;
    const int r = TCadPadrao::Incluir();
    // Reset so that a later new entry does not inherit this client.
    DMH.CdClienteNovo = 0;
    return r;
}

int TCadHistoricoClientes::Alterar()
{
    return TCadPadrao::Alterar(false);
}

bool TCadHistoricoClientes::Excluir()
{
    return TCadPadrao::Excluir();
}

// Opens the entry named by CdHistoricoAtual, so callers must set it before Alterar or Excluir.
bool TCadHistoricoClientes::PosicionaLinha()
{
    return DM.AbreLinha(DMH.CdHistoricoAtual);
}

// Tells the user before the delete is tried, instead of letting the module's BeforeDelete raise
// the error.
bool TCadHistoricoClientes::PodeExcluir()
{
    if (Dados->FieldByName(QStringLiteral("InTipo")).AsInteger() != HistoricoAutomatico)
        return true;
    MostraMensagem(QStringLiteral("Não é possível excluir este tipo de Histórico !"), TTipoMensagem::Erro);
    return false;
}

// Loads the controls that are not bound to the dataset and decides what may be changed, from three
// things: whether the row has a client, whether it is an automatic entry and whether the window is
// read-only.
void TCadHistoricoClientes::AoMostrar()
{
    const int tipo = Dados->FieldByName(QStringLiteral("InTipo")).AsInteger();
    const TField &limite = Dados->FieldByName(QStringLiteral("VlLimite"));
    // A null limit is shown as blank, which keeps it apart from a real limit of 0,00.
    edtLimite->setText(limite.IsNull() ? QString() : FormataNumero(QStringLiteral("#,##0.00"), limite.AsMoeda()));
    // A type outside the list is shown as Visita: a stored 7 selects index 0, and since the combo
    // is enabled, AntesOK would then save 0.
    cbTipo->setCurrentIndex(tipo >= 0 && tipo < TiposHistorico.size() ? tipo : 0);
    {
        // Signals are held back while loading. The box returns line breaks as a bare line feed, so
        // a stored text with carriage returns would differ from it, be written back and make an
        // untouched entry look modified.
        QSignalBlocker b(mmHistorico);
        mmHistorico->setPlainText(Dados->FieldByName(QStringLiteral("DsHistorico")).AsString());
    }
    const bool temCliente = Dados->FieldByName(QStringLiteral("CdCliente")).AsInteger() > 0;
    const bool automatico = Dados->State() == TEstadoDataSet::dsEdit && tipo == HistoricoAutomatico;
    QWidget *cliente = Edit(QStringLiteral("CdCliente"));
    // The client can be chosen just while the row has none; once set, by the caller or by an
    // earlier save, it is fixed here.
    for (QWidget *w : {cliente, static_cast<QWidget *>(Rotulo(QStringLiteral("CdCliente"))),
                       static_cast<QWidget *>(Botao(QStringLiteral("sbClientes")))})
        w->setEnabled(!temCliente && !automatico);
    // An automatic entry leaves the return date and time as the boxes still open to change.
    for (QWidget *w : {static_cast<QWidget *>(edtData), static_cast<QWidget *>(edtHora),
                       static_cast<QWidget *>(cbTipo), static_cast<QWidget *>(mmHistorico)})
        w->setEnabled(!automatico);
    // The text box has a read-only state, which still allows scrolling and copying; a combo box
    // has none and is disabled instead.
    if (SomenteLeitura()) {
        mmHistorico->setReadOnly(true);
        cbTipo->setEnabled(false);
    }
    // Focus goes to the first thing the user can usefully change: the return date of an automatic
    // entry, or the date when the client is already known.
    if (automatico)
        edtRetorno->setFocus();
    else if (temCliente)
        edtData->setFocus();
}

void TCadHistoricoClientes::AntesOK()
{
    if (Dados->State() != TEstadoDataSet::dsEdit && Dados->State() != TEstadoDataSet::dsInsert)
        return;
    // A disabled combo means an automatic or read-only entry, whose stored type must not be
    // replaced by the index shown.
    if (cbTipo->isEnabled())
        Dados->FieldByName(QStringLiteral("InTipo")).SetValue(cbTipo->currentIndex());
}

// Returning false hands the key to the text box without asking the base filter. Other keys and
// other widgets go through the base as usual.
bool TCadHistoricoClientes::eventFilter(QObject *objeto, QEvent *evento)
{
    // Enter breaks the line in the text.
    if (objeto == mmHistorico && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter)
            return false;
    }
    return TCadPadrao::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------

TBrwHistoricoClientes::TBrwHistoricoClientes(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwHistoricoClientes"),
                   QStringLiteral("Consulta Histórico de Visitas/Contatos de Clientes"), ModuloBrowse(DMHistoricoClientes),
                   [](QWidget *d) { return std::make_unique<TCadHistoricoClientes>(d); })
{
    // The base search box is not used here; the client and type filters below take its place.
    Label1->hide();
    Edit1->hide();
    Edit1->setEnabled(false);
    // The list keeps its own order: newest first.
    disconnect(DBGrid1, &TDBGrid::TitleClick, this, nullptr);

    m_cliente = CriaCampoCodigo(this, QStringLiteral("Cliente"), QStringLiteral("edtCliente"), QStringLiteral("sbClientes"),
                                QStringLiteral("Consulta Clientes"), QStringLiteral("edtNomeCliente"),
                                QStringLiteral("[Todos]"));
    edtCliente = m_cliente.Codigo;
    sbClientes = m_cliente.Botao;
    edtNomeCliente = m_cliente.Nome;
    QHBoxLayout *filtros = m_cliente.Linha;
    filtros->insertWidget(0, m_cliente.Rotulo);
    auto *lTipo = new QLabel(QStringLiteral("Tipo"), this);
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems({QStringLiteral("[Todos]"), QStringLiteral("Visita"), QStringLiteral("Fone"), QStringLiteral("Agenda")});
    lTipo->setBuddy(cbTipo);
    filtros->addWidget(lTipo);
    filtros->addWidget(cbTipo);
    // The filters go above what the base already placed in Bevel1. The cast is unchecked and
    // relies on that layout being a QVBoxLayout.
    static_cast<QVBoxLayout *>(Bevel1->layout())->insertLayout(0, filtros);
    setTabOrder(edtCliente, cbTipo);
    setTabOrder(cbTipo, DBGrid1);

    connect(sbClientes, &QToolButton::clicked, this, [this] { EscolheCliente(); });
    // A change made before the window is visible does not run the query.
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible())
            Atualiza();
    });
    for (QWidget *w : {static_cast<QWidget *>(edtCliente), static_cast<QWidget *>(cbTipo)})
        w->installEventFilter(this);
    resize(900, 520);
    // The history is read best on the whole screen.
    ConfiguraForm(this, DMParametros ? DMParametros->DsLetraSistema : QString(), 0);
}

// The client is applied before the window is shown, so AplicaCliente just stores the filter and
// the query is not run twice. With 0 the list opens for all clients.
int TBrwHistoricoClientes::Executa(int CdCliente)
{
    if (CdCliente > 0) {
        edtCliente->setText(QString::number(CdCliente));
        AplicaCliente();
    }
    return TBrwPadrao::Executa(true, false);
}

bool TBrwHistoricoClientes::AplicaCliente()
{
    int novo = 0;
    if (!AplicaCodigo(m_cliente, QStringLiteral("[Todos]"), QStringLiteral("Cliente"), NomeClienteRegistrado, &novo))
        return false;
    if (novo != CdClienteFiltro) {
        CdClienteFiltro = novo;
        if (isVisible())
            Atualiza();
    }
    return true;
}

void TBrwHistoricoClientes::EscolheCliente()
{
    const QVariant cd = EscolheClienteRegistrado(this);
    // A null result means nothing was picked, and the current filter stays.
    if (cd.isNull())
        return;
    edtCliente->setText(cd.toString());
    AplicaCliente();
}

// Builds the query from the module's list SQL and the two filters. That SQL already ends in a
// WHERE condition, so each filter is added with AND.
void TBrwHistoricoClientes::AbreConsulta()
{
    QString sql = DM.SqlLista;
    TParametros p;
    if (CdClienteFiltro > 0) {
        sql += QStringLiteral("  AND H.CdCliente = :CdCliente");
        p.Adiciona(QStringLiteral("CdCliente"), CdClienteFiltro);
    }
    // The index is that of the filter combo, which is one ahead of InTipo: choice 1 is type 0 and
    // choice 2 is type 1. COALESCE counts a null type as a visit, as the list column does. Choice
    // 3, Agenda, does not look at the type but takes entries with a return date, so a phone call
    // to be followed up is listed there too.
    switch (cbTipo->currentIndex()) {
    case 1: sql += QStringLiteral("  AND COALESCE(H.InTipo, 0) = 0"); break;
    case 2: sql += QStringLiteral("  AND COALESCE(H.InTipo, 0) = 1"); break;
    case 3: sql += QStringLiteral("  AND NOT H.DtRetorno IS NULL"); break;
    default: break;
    }
    DM.vw->Abre(sql, {DM.CampoChave}, {{QStringLiteral("DtHistorico"), true}}, p);
}

// Reloads the list with DtHistorico as the order, whatever ColunaOrdem held, and puts the cursor
// back on a known entry.
void TBrwHistoricoClientes::Atualiza()
{
    ColunaOrdem = QStringLiteral("DtHistorico");
    AbreConsulta();
    OrdenaGrade(DBGrid1, ColunaOrdem, true);
    AtualizaContador();
    int linha = -1;
    // ChaveAtual is tried first, and ChaveExclusao if that gives no row. For example, an entry
    // just saved under a client that the filter leaves out is not found, so the second key gets
    // its turn. If neither is found, the cursor is not moved.
    for (const QVariant &k : {ChaveAtual, ChaveExclusao})
        if (linha < 0 && k.isValid() && k.toInt() > 0)
            linha = DM.vw->LocalizaChave({k});
    if (linha >= 0)
        DBGrid1->VaiParaLinha(linha);
}

void TBrwHistoricoClientes::Incluir()
{
    TCadHistoricoClientes cad(this);
    // The filtered client is offered for the new entry; with no filter the code is 0 and the user
    // chooses.
    cad.Incluir(CdClienteFiltro);
    // The key is above 0 after a post and 0 after a cancelled insert, so cancelling keeps the
    // cursor on the entry it was on.
    if (DMHistoricoClientes->CdHistoricoAtual > 0)
        ChaveAtual = DMHistoricoClientes->CdHistoricoAtual;
}

void TBrwHistoricoClientes::Alterar(const QVariant &Chave)
{
    // Must come before cad.Alterar, because PosicionaLinha reads the key from the module.
    DMHistoricoClientes->CdHistoricoAtual = Chave.toInt();
    TCadHistoricoClientes cad(this);
    cad.Alterar();
}

void TBrwHistoricoClientes::Excluir(const QVariant &Chave)
{
    // The same hand-over of the key as in Alterar; the window is built to ask and delete but is
    // not shown.
    DMHistoricoClientes->CdHistoricoAtual = Chave.toInt();
    TCadHistoricoClientes cad(this);
    cad.Excluir();
}

bool TBrwHistoricoClientes::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edtCliente) {
        // The typed code is applied on leaving the box, except when focus goes to the close
        // button, so an invalid code does not get in the way of closing. Focus lost to a popup,
        // such as the box's own context menu, does not count as leaving.
        if (evento->type() == QEvent::FocusOut && QApplication::focusWidget() != btnFechar &&
            static_cast<QFocusEvent *>(evento)->reason() != Qt::PopupFocusReason && isVisible()) {
            AplicaCliente();
        } else if (evento->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(evento);
            if (k->key() == Qt::Key_F2) {
                EscolheCliente();
                return true;
            }
            // Enter just moves on; the loss of focus this causes is what applies the code.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        }
    }
    return TBrwPadrao::eventFilter(objeto, evento);
}
