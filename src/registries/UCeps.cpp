/*
 * Searches, picks and edits postal code rows, each identified by city, CEP and street together.
 * TBrwCeps builds a query from the chosen city, filter and text and shows the result through
 * DM.vwCeps. LinhaAtual copies the selected row's three key values into DM.ChaveCep, and
 * TCadCeps::PosicionaLinha reads them back to load that row, so the key must be stored before the
 * form opens to alter or delete. Cities are referred to by national code, held as digits and
 * formatted just for the city list. As a picker, the window leaves its values in public fields and
 * closes with mrOk.
 */
#include "UCeps.h"

#include "UAbreJanela.h"
#include "UBuscaCep.h"
#include "UCidades.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "widgets/CustomDBEdit.h"

#include <QAction>
#include <QApplication>
#include <QSqlQuery>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TDMCeps *DMCeps = nullptr;

namespace {
// MIN makes the subquery return a single name even when several Cidades rows share a national
// code, so a CEP row is neither repeated nor rejected. The text ends at the FROM clause because
// the searches append their own WHERE, using the alias C.
const QString SqlCeps = QStringLiteral(
    "SELECT C.CdCep, C.DsLogradouro, C.DsTipo, C.DsBairro, C.CdCidade,"
    " (SELECT MIN(CI.DsCidade) FROM Cidades CI WHERE CI.CdCidadeNacional = C.CdCidade) AS DsCidade"
    " FROM Ceps C");
// The order matters: PosicionaLinha pairs these names with the key values by index, and Escolhe
// takes the city from position 0.
const QStringList ChaveCeps = {QStringLiteral("CdCidade"), QStringLiteral("CdCep"), QStringLiteral("DsLogradouro")};

// Returns the internal code that BuscaCidadeNacional writes to its second argument. The result is
// 0 for a blank code or when the parameters module does not exist, and ConfereCidade treats 0 or
// less as an unknown city.
int CidadeNacional(const QString &codigo)
{
    int cd = 0;
    if (DMParametros && !codigo.trimmed().isEmpty())
        DMParametros->BuscaCidadeNacional(SoDigitosCep(codigo), cd);
    return cd;
}
} // namespace

// A code of seven digits is split 2-4-1: "4202404" gives "42", "0240" and "4", hence "42.0240-4".
// With another number of digits the text comes back as given, just trimmed, so an unusual code is
// still shown.
QString FormataCidadeNacional(const QString &Codigo)
{
    const QString d = SoDigitosCep(Codigo);
    if (d.size() != 7)
        return Codigo.trimmed();
    return d.left(2) + QLatin1Char('.') + d.mid(2, 4) + QLatin1Char('-') + d.right(1);
}

// ---------------------------------------------------------------------------

TDMCeps::TDMCeps(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("Ceps"), QStringLiteral("CdCep"),
                  QStringLiteral("CdCep"), SqlCeps, false)
{
    // The base constructor receives CdCep alone, but one CEP may cover several streets, so the key
    // is widened to the three columns that single out a row.
    Tab->KeyFields = ChaveCeps;
    // Loads just the row in hand. The three parameters carry the key column names, which lets
    // PosicionaLinha fill them in a loop over ChaveCeps.
    Tab->SQL = QStringLiteral("SELECT * FROM Ceps WHERE CdCidade = :CdCidade AND CdCep = :CdCep"
                              " AND DsLogradouro = :DsLogradouro");
    DefineColunas({{"CdCep", "CEP"}, {"DsLogradouro", "Logradouro"}, {"DsTipo", "Tipo"}, {"DsBairro", "Bairro"},
                   {"DsCidade", "Cidade"}});
    Obrigatorios = {{"CdCidade", "Cidade"}, {"CdCep", "CEP"}};
    // Runs on the row before it is written. Searches and lookups compare bare digits, so a CEP
    // typed as "88010-400" has to be stored as "88010400" to be found again.
    RegrasAntesGravar = [](TDataSet &ds) {
        // Codes are kept as digits; the street is part of the key.
        for (const char *c : {"CdCidade", "CdCep"}) {
            TField &f = ds.FieldByName(QString::fromLatin1(c));
            f.SetValue(SoDigitosCep(f.AsString()));
        }
        TField &rua = ds.FieldByName(QStringLiteral("DsLogradouro"));
        // The street is not among the required fields, yet it belongs to the key. In SQL an
        // equality test does not match NULL, so a row stored with a null street could not be
        // reloaded through the query above.
        if (rua.IsNull())
            rua.SetValue(QString());
    };
}

// Resets the global pointer so that it does not keep pointing at a destroyed module.
TDMCeps::~TDMCeps() { DMCeps = nullptr; }

// ---------------------------------------------------------------------------

TCadCeps::TCadCeps(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadCeps"), QStringLiteral("Cadastro de Logradouro - CEP"), *DMCeps)
{
    EscCancela = true;
    TCustomDBEdit *cidade = Campo("CdCidade", "Cidade");
    cidade->setFixedWidth(90);
    auto *sb = new QToolButton(this);
    sb->setObjectName(QStringLiteral("sbCidades"));
    sb->setToolTip(QStringLiteral("Consulta Cidades"));
    sb->setText(QStringLiteral("..."));
    // Without focus of its own, the button can be clicked while the cursor stays in the code
    // field, so opening the picker does not first trigger the check made on leaving that field.
    sb->setFocusPolicy(Qt::NoFocus);
    m_dsCidade = new QLineEdit(this);
    m_dsCidade->setObjectName(QStringLiteral("DsCidade"));
    m_dsCidade->setReadOnly(true);
    m_dsCidade->setFocusPolicy(Qt::NoFocus);
    // Button and name beside the code.
    auto *extra = new QWidget(this);
    auto *h = new QHBoxLayout(extra);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(sb);
    h->addWidget(m_dsCidade, 1);
    // Targets the last grid row, the one Campo has just added for the city code. This has to stay
    // ahead of the next Campo call, or the button and name would land beside another field.
    m_grade->addWidget(extra, m_grade->rowCount() - 1, 2, 1, 2);
    Campo("DsLogradouro", "Logradouro");
    Campo("CdCep", "CEP", {.Largura = 90});
    Campo("DsBairro", "Bairro");
    Fecha();
    // Shared by the button, the field's label and F2, so the read-only test sits here and covers
    // all three.
    const auto escolhe = [this] {
        if (SomenteLeitura())
            return;
        TBrwCidades b(this);
        // A city without a national code is treated like a cancelled pick, since a Ceps row refers
        // to its city by that code and there would be nothing to store.
        if (b.Executa(false, false) != TBrwPadrao::mrOk || b.CdCidadeNacional.trimmed().isEmpty())
            return;
        try {
            // A row that is merely being browsed is put in edit mode before the field is set; an
            // insert or edit already under way continues as it is.
            if (Dados->State() == TEstadoDataSet::dsBrowse)
                Dados->Edit();
            Dados->FieldByName(QStringLiteral("CdCidade")).SetValue(SoDigitosCep(b.CdCidadeNacional));
        } catch (const std::exception &e) {
            MostraMensagem(QString::fromUtf8(e.what()), TTipoMensagem::Erro);
            return;
        }
        // The focus returns to the code field first because focusNextChild moves on from whichever
        // widget has it. The user ends up in the field after the city, with the name already
        // refreshed.
        Edit(QStringLiteral("CdCidade"))->setFocus();
        MostraCidade();
        focusNextChild();
    };
    connect(sb, &QToolButton::clicked, this, escolhe);
    AcaoRotulo(QStringLiteral("CdCidade"), escolhe);
    cidade->OnExit = [this] { ConfereCidade(); };
    // F2 in the code opens the city picker.
    auto *f2 = new QAction(cidade);
    f2->setShortcut(Qt::Key_F2);
    // Limits F2 to the moments when the code field itself has the focus; elsewhere in the form the
    // key does not open the picker.
    f2->setShortcutContext(Qt::WidgetShortcut);
    cidade->addAction(f2);
    connect(f2, &QAction::triggered, this, escolhe);
}

// Loads the row whose key the browse left in DMCeps->ChaveCep. Returns false when the key does not
// have its three parts, or when the query finds no such row, for instance because it was deleted
// in the meantime.
bool TCadCeps::PosicionaLinha()
{
    const QVariantList &k = DMCeps->ChaveCep;
    if (k.size() != 3)
        return false;
    // The query is closed and reopened around the new parameter values so that it runs again for
    // this key instead of showing the row loaded before.
    Dados->Close();
    for (int i = 0; i < 3; ++i)
        Dados->SetParam(ChaveCeps.at(i), k.at(i));
    Dados->Open();
    return !Dados->IsEmpty();
}

void TCadCeps::AoMostrar()
{
    MostraCidade();
}

// Shows the name BuscaCidadeNacional returns for the code in the row; the internal code it also
// yields is not used here. The box is emptied when the dataset is closed, the code is blank or
// there is no parameters module.
void TCadCeps::MostraCidade()
{
    const QString cd = Dados->Active() ? Dados->FieldByName(QStringLiteral("CdCidade")).AsString() : QString();
    int interno = 0;
    m_dsCidade->setText(DMParametros && !cd.trimmed().isEmpty()
                            ? DMParametros->BuscaCidadeNacional(SoDigitosCep(cd), interno)
                            : QString());
}

// Runs on leaving the city code. A blank code passes here, because the list of required fields
// deals with it on saving; a code that matches no city clears the name and brings the cursor back.
void TCadCeps::ConfereCidade()
{
    // Moving to the cancel button skips the check, otherwise a wrong code would hold the user in
    // the field and get in the way of giving up.
    if (QApplication::focusWidget() == btnCancela || !Dados->Active())
        return;
    const QString cd = Dados->FieldByName(QStringLiteral("CdCidade")).AsString();
    if (!cd.trimmed().isEmpty() && CidadeNacional(cd) <= 0) {
        m_dsCidade->clear();
        Edit(QStringLiteral("CdCidade"))->setFocus();
        MostraMensagem(QStringLiteral("Cidade não cadastrada !"), TTipoMensagem::Erro);
        return;
    }
    MostraCidade();
}

// ---------------------------------------------------------------------------

TBrwCeps::TBrwCeps(QWidget *dono)
    : QDialog(dono), DM(*ModuloCadastro(DMCeps, nullptr, &m_criou))
{
    setObjectName(QStringLiteral("BrwCeps"));
    setWindowTitle(QStringLiteral("Consulta de Ceps"));
    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    cbCidades = new QComboBox(this);
    cbCidades->setObjectName(QStringLiteral("cbCidades"));
    cbCidades->setMinimumWidth(260);
    cbFiltro = new QComboBox(this);
    cbFiltro->setObjectName(QStringLiteral("cbFiltro"));
    cbFiltro->addItems({QStringLiteral("Rua"), QStringLiteral("Cep"), QStringLiteral("Bairro"), QStringLiteral("Cidade")});
    edtLocalizar = new QLineEdit(this);
    edtLocalizar->setObjectName(QStringLiteral("edtLocalizar"));
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    auto *lCidade = new QLabel(QStringLiteral("Cidade"), this);
    lCidade->setBuddy(cbCidades);
    auto *lFiltro = new QLabel(QStringLiteral("Filtro"), this);
    lFiltro->setBuddy(cbFiltro);
    auto *lLocalizar = new QLabel(QStringLiteral("&Localizar"), this);
    lLocalizar->setBuddy(edtLocalizar);
    topo->addWidget(lCidade);
    topo->addWidget(cbCidades, 2);
    topo->addWidget(lFiltro);
    topo->addWidget(cbFiltro);
    topo->addWidget(lLocalizar);
    topo->addWidget(edtLocalizar, 2);
    topo->addWidget(btnPesquisar);
    v->addLayout(topo);
    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(DM.vwCeps);
    v->addWidget(DBGrid1, 1);
    auto *botoes = new QHBoxLayout;
    btnIncluir = new QPushButton(QStringLiteral("&Incluir"), this);
    btnAlterar = new QPushButton(QStringLiteral("&Alterar"), this);
    btnExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *b : {btnPesquisar, btnIncluir, btnAlterar, btnExcluir, btnFechar}) {
        // In a QDialog, push buttons are auto-default and would react to Enter pressed in another
        // widget. That is turned off because eventFilter decides what Enter does for each widget.
        b->setAutoDefault(false);
        // The icon is found by the caption without its mnemonic mark: "&Incluir" loads
        // ":/glifos/Incluir".
        b->setIcon(QIcon(QStringLiteral(":/glifos/") + b->text().remove(QLatin1Char('&'))));
    }
    btnIncluir->setObjectName(QStringLiteral("btnIncluir"));
    btnAlterar->setObjectName(QStringLiteral("btnAlterar"));
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(btnIncluir);
    botoes->addWidget(btnAlterar);
    botoes->addWidget(btnExcluir);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    v->addLayout(botoes);

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { Pesquisa(); });
    connect(btnIncluir, &QPushButton::clicked, this, [this] { Incluir(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { Alterar(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { Excluir(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &TDBGrid::DblClick, this, [this] { Escolhe(); });
    // The rows on display belong to the city chosen before, so a new choice clears them until the
    // next search.
    connect(cbCidades, &QComboBox::currentIndexChanged, this, [this] {
        if (QApplication::focusWidget() != btnFechar)
            EsvaziaGrade();
    });
    EsvaziaGrade();
    // findChildren returns just the widgets that exist by now, so this loop must stay after the
    // last one is created; a widget added later would miss the keyboard handling in eventFilter.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

TBrwCeps::~TBrwCeps()
{
    if (m_criou)
        delete &DM;
}

// The argument decides what a double-click or Enter on a row does: true opens the row for editing,
// false picks it and closes. Whatever result is not mrOk is returned as 0.
int TBrwCeps::Executa(bool alterar)
{
    InAlterar = alterar;
    DBGrid1->setToolTip(alterar ? QStringLiteral("Duplo-clique para Alterar")
                                : QStringLiteral("Duplo-clique para Selecionar"));
    return AbreModal(*this) == mrOk ? mrOk : 0;
}

void TBrwCeps::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, such as restoring a minimised window.
    // Together with m_carregou this keeps the city list and the user's search from being reset
    // after the first showing.
    if (e->spontaneous() || m_carregou)
        return;
    m_carregou = true;
    ConfiguraForm(this, DMParametros ? DMParametros->DsLetraSistema : QString(), 0);
    CarregaCidades();
    edtLocalizar->setFocus();
}

// Offers the cities that have at least one CEP row and a Cidades entry with the same national
// code. Each entry reads like "42.0240-4|name", a format CidadeEscolhida depends on.
void TBrwCeps::CarregaCidades()
{
    QString ddd, uf, nacional, pais, nome;
    int regiao = 0;
    if (DMParametros)
        DMParametros->DadosCidade(DMParametros->CdCidade, ddd, uf, nacional, pais, regiao, nome);
    nacional = SoDigitosCep(nacional);
    // Clearing and filling the box would fire currentIndexChanged and reopen the empty grid along
    // the way. With signals blocked, the single EsvaziaGrade at the end does that work.
    QSignalBlocker bloqueio(cbCidades);
    cbCidades->clear();
    // The leading :: is needed because the member Executa(bool) hides the global function of the
    // same name inside this class.
    QSqlQuery q = ::Executa(QStringLiteral("SELECT C.CdCidade FROM Ceps C, Cidades CI"
                                         " WHERE C.CdCidade = CI.CdCidadeNacional GROUP BY C.CdCidade"
                                         " ORDER BY C.CdCidade"));
    // Stays 0, the first city, when the installation's city has no entry in the list; an empty
    // list gets -1, no selection.
    int escolhida = 0;
    while (q.next()) {
        const QString cd = q.value(0).toString().trimmed();
        int interno = 0;
        const QString nomeCidade = DMParametros ? DMParametros->BuscaCidadeNacional(cd, interno) : QString();
        if (!nacional.isEmpty() && cd == nacional)
            escolhida = cbCidades->count();
        cbCidades->addItem(FormataCidadeNacional(cd) + QStringLiteral("|") + nomeCidade);
    }
    cbCidades->setCurrentIndex(cbCidades->count() ? escolhida : -1);
    EsvaziaGrade();
}

// Reverses the list format: from "42.0240-4|name" it takes the part before the bar and strips it
// to "4202404", the form stored in Ceps. With no city selected the result is empty.
QString TBrwCeps::CidadeEscolhida() const
{
    return SoDigitosCep(cbCidades->currentText().section(QLatin1Char('|'), 0, 0));
}

// The condition 1 = 0 returns no rows but still opens the query, so the grid shows its columns
// while it waits for a search.
void TBrwCeps::EsvaziaGrade()
{
    DM.vwCeps->OcultaCampos({QStringLiteral("CdCidade"), QStringLiteral("DsCidade")});
    DM.vwCeps->Abre(SqlCeps + QStringLiteral(" WHERE 1 = 0"), ChaveCeps,
                    {{QStringLiteral("CdCep")}, {QStringLiteral("DsLogradouro")}});
}

// Works in two modes. With the filter "Cidade" it ignores the chosen city and looks for the text
// in DsLogradouro, among rows of all cities whose DsTipo is blank. Otherwise it stays within the
// chosen city and narrows by one column, or lists the whole city when the text is empty.
void TBrwCeps::Pesquisa()
{
    const QString filtro = cbFiltro->currentText();
    const QString texto = edtLocalizar->text();
    const bool modoCidade = filtro == QLatin1String("Cidade");
    QString sql = SqlCeps;
    TParametros p;
    if (modoCidade) {
        sql += QStringLiteral(" WHERE C.DsLogradouro ILIKE :Texto AND COALESCE(C.DsTipo, '') = ''");
        p.Adiciona(QStringLiteral("Texto"), QStringLiteral("%") + texto + QStringLiteral("%"));
    } else {
        sql += QStringLiteral(" WHERE C.CdCidade = :CdCidade");
        p.Adiciona(QStringLiteral("CdCidade"), CidadeEscolhida());
        if (!texto.isEmpty()) {
            // The column name comes from this fixed choice, with the street as the fallback for
            // "Rua", while the typed text travels as a parameter.
            const QString coluna = filtro == QLatin1String("Cep")      ? QStringLiteral("C.CdCep")
                                   : filtro == QLatin1String("Bairro") ? QStringLiteral("C.DsBairro")
                                                                       : QStringLiteral("C.DsLogradouro");
            sql += QStringLiteral(" AND ") + coluna + QStringLiteral(" ILIKE :Texto");
            // A CEP is stored without its hyphen.
            p.Adiciona(QStringLiteral("Texto"), QStringLiteral("%") +
                                                    (filtro == QLatin1String("Cep") ? SoDigitosCep(texto) : texto) +
                                                    QStringLiteral("%"));
        }
    }
    // The city name column appears just in the all-cities mode, where rows of different cities are
    // mixed; within one city it would repeat the same name.
    DM.vwCeps->OcultaCampos(modoCidade ? QStringList{QStringLiteral("CdCidade")}
                                       : QStringList{QStringLiteral("CdCidade"), QStringLiteral("DsCidade")});
    try {
        DM.vwCeps->Abre(sql, ChaveCeps, {{QStringLiteral("CdCep")}, {QStringLiteral("DsLogradouro")}}, p);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    if (DM.vwCeps->rowCount() > 0)
        DBGrid1->VaiParaLinha(0);
}

// Besides testing for a usable row, this stores its key in DM.ChaveCep, from where TCadCeps loads
// it. Alterar, Excluir and Escolhe therefore call it first and stop on false, which covers a
// closed query and an index outside the rows.
bool TBrwCeps::LinhaAtual()
{
    const int linha = DBGrid1->LinhaAtual();
    if (!DM.vwCeps->Aberto() || linha < 0 || linha >= DM.vwCeps->rowCount())
        return false;
    DM.ChaveCep = DM.vwCeps->ChaveDaLinha(linha);
    return DM.ChaveCep.size() == 3;
}

// Handles a double-click or Enter on the grid. When picking, the public fields are filled before
// done closes the window, so the caller can read them once Executa returns mrOk.
void TBrwCeps::Escolhe()
{
    if (InAlterar) {
        Alterar();
        return;
    }
    const int linha = DBGrid1->LinhaAtual();
    if (!LinhaAtual())
        return;
    CdCep = DM.vwCeps->Valor(linha, QStringLiteral("CdCep")).toString().trimmed();
    DsLogradouro = DM.vwCeps->Valor(linha, QStringLiteral("DsLogradouro")).toString();
    DsBairro = DM.vwCeps->Valor(linha, QStringLiteral("DsBairro")).toString();
    // The row's own city: in the all-cities search it may differ from the
    // one chosen in the list.
    CdCidadeNacional = SoDigitosCep(DM.ChaveCep.value(0).toString());
    done(mrOk);
}

// Needs no selected row, unlike Alterar and Excluir. The grid is reread just when the form ends
// with mrOk, so a cancelled insert leaves the list untouched.
void TBrwCeps::Incluir()
{
    TCadCeps cad(this);
    if (cad.Incluir() == TBrwPadrao::mrOk)
        DM.vwCeps->Atualiza(DBGrid1->LinhaAtual());
}

void TBrwCeps::Alterar()
{
    if (!LinhaAtual()) {
        DBGrid1->setFocus();
        MostraMensagem(MsgSemRegistrosAlteracao, TTipoMensagem::Erro);
        return;
    }
    TCadCeps cad(this);
    if (cad.Alterar(false) == TBrwPadrao::mrOk)
        DM.vwCeps->Atualiza(DBGrid1->LinhaAtual());
}

void TBrwCeps::Excluir()
{
    if (!LinhaAtual()) {
        DBGrid1->setFocus();
        MostraMensagem(MsgSemRegistrosExclusao, TTipoMensagem::Erro);
        return;
    }
    // The form is created here for its deletion logic; the grid is refreshed if it reports
    // success, and an EErro raised on the way becomes a message while the window stays open.
    TCadCeps cad(this);
    try {
        if (cad.Excluir())
            DM.vwCeps->Atualiza(DBGrid1->LinhaAtual());
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

bool TBrwCeps::eventFilter(QObject *objeto, QEvent *evento)
{
    // Qt passes an unhandled key press on to the parent widget, and the filter sits on nested
    // widgets too. Accepting it just for the focused widget keeps one key from being acted on
    // twice.
    if (evento->type() != QEvent::KeyPress || objeto != QApplication::focusWidget())
        return QDialog::eventFilter(objeto, evento);
    auto *k = static_cast<QKeyEvent *>(evento);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (objeto == DBGrid1 && enter) {
        Escolhe();
        return true;
    }
    if (objeto == cbFiltro && enter) {
        Pesquisa();
        return true;
    }
    // The search box handles its own keys: Enter moves to the next widget, Escape closes the
    // window and the rest is typed as usual. Returning here keeps typed characters from reaching
    // the code below, which would replace the whole text with each one.
    if (objeto == edtLocalizar) {
        if (enter) {
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    }
    if (auto *b = qobject_cast<QPushButton *>(objeto); b && enter) {
        b->click();
        return true;
    }
    // A character typed elsewhere starts a new search text.
    const QString t = k->text();
    // Combinations with Alt or Ctrl are left out so that shortcuts such as the button mnemonics do
    // not end up as search text.
    if (!t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        edtLocalizar->setFocus();
        edtLocalizar->setText(t);
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
