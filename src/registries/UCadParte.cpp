/*
 * Supplies the common parts of tabbed edit windows built on TCadPadrao, plus free helpers for
 * browses, phone fields, city fields and deletions. A window first creates a page, which sets the
 * layout that the later field, group and sub-list calls fill. When it is shown, the controls not
 * bound to a field are loaded from Dados, and AntesOK writes them back before a post. Changing the
 * page posts a new record first, so that the sub-lists open on a saved row; if that fails, the
 * window returns to the last accepted page, kept in m_pagina. Sub-list buttons, keys and
 * double-clicks all end in the same click handler.
 */
#include "UCadParte.h"

#include "UCidades.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "checks/UInscricaoEstadual.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBCnpjCpf.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString Cnpj = QStringLiteral("CdCnpj"), Cpf = QStringLiteral("CdCpf");

// Keys of a sub-list's grid.
class TTeclasSubLista : public QObject {
public:
    TTeclasSubLista(TSubLista *lista, QObject *pai) : QObject(pai), m_lista(lista) {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // Returning false lets the grid handle the event as usual.
        if (evento->type() != QEvent::KeyPress || m_lista->SoDuploClique)
            return false;
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        QPushButton *b = tecla == Qt::Key_Insert ? m_lista->btnIncluir
                         : tecla == Qt::Key_Delete ? m_lista->btnExcluir
                         : (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) ? m_lista->btnAlterar
                                                                                : nullptr;
        if (!b)
            return QObject::eventFilter(objeto, evento);
        // Clicking the button reuses its handler and its enabled state, so the keys can do no more
        // than the mouse.
        if (b->isEnabled())
            b->click();
        // The key is consumed even when the button is disabled, so the grid does not act on it
        // either.
        return true;
    }

private:
    TSubLista *m_lista;
};
} // namespace

// Reads from the model by the grid's current row. A closed model or no current row gives a null
// value, which callers have to test before using it as a key.
QVariant TSubLista::Valor(const QString &campo) const
{
    const int linha = Grade->LinhaAtual();
    if (!Modelo->Aberto() || linha < 0 || linha >= Modelo->rowCount())
        return QVariant();
    return Modelo->Valor(linha, campo);
}

TCadParte::TCadParte(QWidget *dono, const QString &nome, const QString &titulo, TDMCadastro &dm)
    : TCadPadrao(dono, nome, titulo, dm)
{
    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("PageControl1"));
    m_principal->addWidget(Paginas, 0, 0, 1, 4);
    connect(Paginas, &QTabWidget::currentChanged, this, &TCadParte::MudaPagina);
}

QWidget *TCadParte::NovaPagina(const QString &nome, const QString &titulo)
{
    auto *pagina = new QWidget;
    pagina->setObjectName(nome);
    // Both layout pointers move to the new page, so everything added from here on lands there
    // until the next call.
    m_grade = new QGridLayout(pagina);
    m_grade->setColumnStretch(1, 1);
    m_gradePagina = m_grade;
    Paginas->addTab(pagina, titulo);
    return pagina;
}

// Redirects m_grade into the box, so fields added next go inside it until FimGrupoPagina. The box
// itself is placed through m_gradePagina, so a page must already exist, and a second group lands
// below the first, not within it.
QGroupBox *TCadParte::GrupoPagina(const QString &titulo)
{
    auto *g = new QGroupBox(titulo, this);
    m_gradePagina->addWidget(g, m_gradePagina->rowCount(), 0, 1, 4);
    m_grade = new QGridLayout(g);
    m_grade->setColumnStretch(1, 1);
    return g;
}

void TCadParte::FimGrupoPagina()
{
    m_grade = m_gradePagina;
}

void TCadParte::CamposPessoa()
{
    auto *tipo = new QWidget(this);
    auto *h = new QHBoxLayout(tipo);
    h->setContentsMargins(0, 0, 0, 0);
    rbFisica = new QRadioButton(QStringLiteral("Física"), tipo);
    rbFisica->setObjectName(QStringLiteral("rbFisica"));
    rbJuridica = new QRadioButton(QStringLiteral("Jurídica"), tipo);
    rbJuridica->setObjectName(QStringLiteral("rbJuridica"));
    // Checked before the signal is connected, so nothing reacts yet; the call at the end sets up
    // the editor for this first choice.
    rbJuridica->setChecked(true);
    h->addWidget(rbFisica);
    h->addWidget(rbJuridica);
    h->addStretch();
    Linha(QStringLiteral("Tipo Pessoa"), tipo);
    edCnpjCpf = new TDBCnpjCpf(this);
    edCnpjCpf->setObjectName(QStringLiteral("edCnpjCpf"));
    edCnpjCpf->SetDataSource(Dados);
    auto *resto = new QLabel(this);
    Linha(QStringLiteral("C.N.P.J."), edCnpjCpf, resto);
    // One connection is enough: the two buttons exclude each other, so either choice toggles
    // rbFisica.
    connect(rbFisica, &QRadioButton::toggled, this, [this] { AplicaTipoPessoa(); });
    AplicaTipoPessoa();
}

QString TCadParte::RotuloDocumento() const
{
    const QLabel *l = Rotulo(QStringLiteral("edCnpjCpf"));
    return l ? l->text() : QString();
}

// One editor serves two columns. Mask, field and label must change together, or a number of one
// kind would be typed into the column of the other.
void TCadParte::AplicaTipoPessoa()
{
    if (!edCnpjCpf)
        return;
    const bool fisica = rbFisica->isChecked();
    edCnpjCpf->SetMaskType(fisica ? mtCPF : mtCNPJ);
    edCnpjCpf->SetDataField(fisica ? Cpf : Cnpj);
    if (QLabel *l = Rotulo(QStringLiteral("edCnpjCpf")))
        l->setText(fisica ? QStringLiteral("C.P.F.") : QStringLiteral("C.N.P.J."));
}

void TCadParte::CampoCidade()
{
    // Without DMParametros no code counts as registered.
    CampoCodigo("CdCidade", "Cidade", [](int cd) { return DMParametros && DMParametros->ExisteCidade(cd); },
                EscolheCom<TBrwCidades>(this), QStringLiteral("sbCidades"), QStringLiteral("Consulta Cidades"),
                QStringLiteral("DsCidade"));
    auto *extra = new QWidget(this);
    auto *h = new QHBoxLayout(extra);
    h->setContentsMargins(0, 0, 0, 0);
    // These two show what the chosen city implies and are not typed: read-only, and without focus
    // so that Tab passes them by. The dataset must have both fields, for instance through
    // AdicionaCamposCidade.
    for (const char *campo : {"CdEstado", "DsDDD"}) {
        auto *e = new TCustomDBEdit(extra);
        e->setObjectName(QString::fromLatin1(campo));
        e->SetDataSource(Dados);
        e->SetDataField(QString::fromLatin1(campo));
        e->SetReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setFixedWidth(50);
        h->addWidget(new QLabel(QString::fromLatin1(campo) == QLatin1String("CdEstado") ? QStringLiteral("UF")
                                                                                        : QStringLiteral("DDD"),
                                extra));
        h->addWidget(e);
    }
    h->addStretch();
    Linha(QString(), extra);
}

void TCadParte::CampoInscricao(const QString &rotulo, bool isento)
{
    TCustomDBEdit *e = Campo("CdIe", rotulo, {.Largura = 150});
    e->OnExit = [this, isento] { ConfereInscricao(isento); };
}

// Checks the state registration on leaving the field. It only informs: an invalid number stays in
// the record and the focus is not pulled back.
void TCadParte::ConfereInscricao(bool isento)
{
    // Someone on the way to the cancel button is not stopped by a message, and outside edit or
    // insert there is nothing being changed.
    if (QApplication::focusWidget() == btnCancela || !Dados->Active() ||
        Dados->State() == TEstadoDataSet::dsBrowse)
        return;
    TField &ie = Dados->FieldByName(QStringLiteral("CdIe"));
    if (ie.AsString().trimmed().isEmpty())
        return;
    QString valor = ie.AsString();
    if (isento) {
        // With `isento`, "ISENTA" or " ISENTO " is stored as "ISENTO", while "isento" goes to the
        // check as typed. The field is written only if the text differs, so merely passing through
        // does not change the record.
        valor = valor.trimmed();
        // Case-sensitive on purpose: only the capitals of the exemption count.
        if (valor.contains(QLatin1String("ISENT")))
            valor = QStringLiteral("ISENTO");
        if (valor != ie.AsString())
            ie.SetValue(valor);
    }
    const QString uf = Dados->FieldByName(QStringLiteral("CdEstado")).AsString();
    // 0 means accepted, 1 means invalid for the state; anything else is reported as bad
    // parameters.
    const int r = ConsisteInscricaoEstadualDll(valor, uf);
    if (r == 1)
        MostraMensagem(QStringLiteral("Inscrição inválida para o Estado de ") + uf + QStringLiteral(" !"),
                       TTipoMensagem::Aviso);
    else if (r != 0)
        MostraMensagem(QStringLiteral("Parâmetros inválidos !"), TTipoMensagem::Erro);
}

void TCadParte::CampoTelefone(const QString &campo, const QString &rotulo)
{
    NormalizaTelefoneAoSair(Campo(campo, rotulo, {.Largura = 130}), Dados, campo);
}

void NormalizaTelefoneAoSair(TCustomDBEdit *edit, TDataSet *dados, const QString &campo)
{
    // The lambda keeps the dataset's pointer, so the dataset must outlive the editor. As the text
    // is compared before it is written, leaving an already formatted number does not touch the
    // record.
    edit->OnExit = [dados, campo] {
        if (!dados->Active() || dados->State() == TEstadoDataSet::dsBrowse)
            return;
        TField &f = dados->FieldByName(campo);
        const QString formatado = FormataTelefone(f.AsString());
        if (formatado != f.AsString())
            f.SetValue(formatado);
    };
}

// Declares the three fields that CalculaCidade fills by name; a query using one needs the other.
void AdicionaCamposCidade(TQuery &tab)
{
    for (const char *c : {"DsCidade", "DsDDD", "CdEstado"})
        tab.AddCampoCalculado(QString::fromLatin1(c), TTipoCampo::Texto);
}

void CalculaCidade(TDataSet &ds)
{
    // The texts start empty, so a row without a city, or a missing DMParametros, gets blank fields
    // and not values from another row. `nacional`, `pais` and `regiao` are there only because
    // DadosCidade asks for them.
    QString ddd, uf, nacional, pais, cidade;
    int regiao = 0;
    const TField &cd = ds.FieldByName(QStringLiteral("CdCidade"));
    if (!cd.IsNull() && DMParametros)
        DMParametros->DadosCidade(cd.AsInteger(), ddd, uf, nacional, pais, regiao, cidade);
    ds.FieldByName(QStringLiteral("DsCidade")).SetValue(cidade);
    ds.FieldByName(QStringLiteral("DsDDD")).SetValue(ddd);
    ds.FieldByName(QStringLiteral("CdEstado")).SetValue(uf);
}

// `sqlDependentes` must take the key as the parameter Chave. The dependent rows go first, as they
// belong to the main row, and both deletions share one transaction that is confirmed only when
// neither has thrown. If the main row is not found, the deletion of the dependents is still
// confirmed.
void ExcluiComDependentes(TDMCadastro &dm, const QString &sqlDependentes, int chave)
{
    TTransacao transacao;
    Executa(sqlDependentes, {{QStringLiteral("Chave"), chave}});
    if (dm.AbreLinha(chave))
        dm.Tab->Delete();
    transacao.Confirma();
}

void TCadParte::CampoEmail(const QString &rotulo)
{
    TCustomDBEdit *e = Campo("DsEmail", rotulo);
    // Lowers the text on its way from the editor to the record.
    e->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) { t = t.toLower(); };
    QLabel *l = Rotulo(QStringLiteral("DsEmail"));
    l->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    AcaoRotulo(QStringLiteral("DsEmail"), [this] {
        const QString email = Dados->FieldByName(QStringLiteral("DsEmail")).AsString();
        // Without an "@" the click does nothing, so an empty field opens no mail program.
        if (email.contains(QLatin1Char('@')))
            QDesktopServices::openUrl(UrlEmail(email));
    });
}

// The box is not bound to a field: AoMostrar reads InStatus into it and AntesOK writes it back.
void TCadParte::CampoAtivo()
{
    cbAtivo = new QCheckBox(QStringLiteral("Ativo/Inativo"), this);
    cbAtivo->setObjectName(QStringLiteral("cbAtivo"));
    Linha(QString(), cbAtivo);
}

// Returns the list with its actions still unset; the caller assigns Incluir, Alterar and Excluir
// afterwards. `legendas` may replace the captions, separated by "|" in that same order; a missing
// one leaves its button without text.
TSubLista *TCadParte::SubLista(const QString &nome, const QString &texto, TModeloGrade *modelo,
                               const QString &legendas)
{
    auto *lista = new TSubLista;
    m_subListas << lista;
    // The list has no Qt parent, so its life is tied to the window here. Callers must not delete
    // it.
    connect(this, &QObject::destroyed, this, [lista] { delete lista; });
    if (!texto.isEmpty()) {
        auto *l = new QLabel(texto, this);
        l->setWordWrap(true);
        m_grade->addWidget(l, m_grade->rowCount(), 0, 1, 4);
    }
    lista->Modelo = modelo;
    lista->Grade = new TDBGrid(this);
    lista->Grade->setObjectName(nome);
    lista->Grade->setModel(modelo);
    lista->Grade->setMinimumHeight(160);
    lista->Grade->installEventFilter(new TTeclasSubLista(lista, lista->Grade));
    auto *botoes = new QWidget(this);
    auto *v = new QVBoxLayout(botoes);
    v->setContentsMargins(0, 0, 0, 0);
    const QStringList nomes = legendas.isEmpty() ? QStringList{QStringLiteral("&Incluir"), QStringLiteral("&Alterar"),
                                                               QStringLiteral("&Excluir")}
                                                 : legendas.split(QLatin1Char('|'));
    // Same order as the captions, so index i picks the caption, the button member and the action
    // alike.
    QPushButton **alvos[] = {&lista->btnIncluir, &lista->btnAlterar, &lista->btnExcluir};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(nomes.value(i), botoes);
        b->setObjectName(nome + QStringLiteral("_") + QString(nomes.value(i)).remove(QLatin1Char('&')));
        b->setAutoDefault(false);
        v->addWidget(b);
        *alvos[i] = b;
        connect(b, &QPushButton::clicked, this, [this, lista, i] {
            // The action is looked up at the click, not when connecting, which is what lets
            // callers assign it later. An unset action ends the click without a refresh.
            const std::function<void()> &acao = i == 0 ? lista->Incluir : i == 1 ? lista->Alterar : lista->Excluir;
            if (!acao)
                return;
            try {
                acao();
            } catch (const EErro &e) {
                MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
            }
            // A separate try, so that the grid is refreshed even after the action failed. The
            // current row is handed to the model for the refresh.
            try {
                lista->Modelo->Atualiza(lista->Grade->LinhaAtual());
            } catch (const EErro &e) {
                MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
            }
        });
    }
    v->addStretch();
    connect(lista->Grade, &TDBGrid::DblClick, this, [lista] {
        if (lista->btnAlterar->isEnabled())
            lista->btnAlterar->click();
    });
    const int linha = m_grade->rowCount();
    m_grade->addWidget(lista->Grade, linha, 0, 1, 3);
    m_grade->addWidget(botoes, linha, 3);
    return lista;
}

void TCadParte::AoMostrar()
{
    // With signals on, going back to the first page would run MudaPagina, which can post the
    // record. As it is skipped, m_pagina has to be set by hand.
    Paginas->blockSignals(true);
    Paginas->setCurrentIndex(0);
    Paginas->blockSignals(false);
    m_pagina = 0;
    if (edCnpjCpf) {
        // Only a stored 0 means a natural person. The null test keeps a new record, whose type may
        // read as 0, on the legal side.
        const bool fisica = Dados->FieldByName(QStringLiteral("InTipoPessoa")).AsInteger() == 0 &&
                            !Dados->FieldByName(QStringLiteral("InTipoPessoa")).IsNull();
        rbFisica->setChecked(fisica);
        rbJuridica->setChecked(!fisica);
        // Needed even after setChecked, which sends no signal when the choice stays the same.
        AplicaTipoPessoa();
        edCnpjCpf->Validar = DMParametros && DMParametros->InValidaCpfCnpj;
    }
    if (cbAtivo)
        cbAtivo->setChecked(Dados->FieldByName(QStringLiteral("InStatus")).AsInteger() == 1);
    // Disabling the buttons also closes the keyboard and double-click ways in, since both ask
    // isEnabled first.
    const bool consulta = Login && (Login->InContraSenha == 2 || Login->InContraSenha == 3);
    for (TSubLista *l : std::as_const(m_subListas))
        for (QPushButton *b : {l->btnIncluir, l->btnAlterar, l->btnExcluir})
            b->setEnabled(!consulta && !SomenteLeitura());
}

// The counterpart of AoMostrar: writes 0 for a natural and 1 for a legal person, and 1 or 0 for
// active. Outside edit or insert no record takes values, and the null tests serve windows that did
// not create these controls.
void TCadParte::AntesOK()
{
    if (Dados->State() != TEstadoDataSet::dsEdit && Dados->State() != TEstadoDataSet::dsInsert)
        return;
    if (rbFisica)
        Dados->FieldByName(QStringLiteral("InTipoPessoa")).SetValue(rbFisica->isChecked() ? 0 : 1);
    if (cbAtivo)
        Dados->FieldByName(QStringLiteral("InStatus")).SetValue(cbAtivo->isChecked() ? 1 : 0);
}

void TCadParte::btnCancelaClick()
{
    if (PerguntaAoCancelar)
        TCadPadrao::btnCancelaClick();
    else
        CancelaSemPerguntar(*this);
}

bool TCadParte::eventFilter(QObject *objeto, QEvent *evento)
{
    // Enter on a radio button or check box moves on as Tab would, and is consumed so that it does
    // not press the dialog's default button.
    if (evento->type() == QEvent::KeyPress && (qobject_cast<QRadioButton *>(objeto) || qobject_cast<QCheckBox *>(objeto))) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Past the other choice of the same question.
            QWidget *w = static_cast<QWidget *>(objeto);
            if (w == rbFisica)
                w = rbJuridica;
            // The focus chain is a ring, so the walk also stops on coming back to `w`; otherwise
            // it would never end when no other widget can take the focus. Widgets hidden within
            // this window, such as those on other pages, are passed over.
            QWidget *proximo = w;
            do
                proximo = proximo->nextInFocusChain();
            while (proximo != w && (proximo->focusPolicy() == Qt::NoFocus || !proximo->isEnabled() ||
                                    !proximo->isVisibleTo(this)));
            proximo->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return TCadPadrao::eventFilter(objeto, evento);
}

// The tab has already changed when this runs, so refusing means switching back to m_pagina.
// m_voltando marks that switch, so that the nested signal does not start the checks again.
void TCadParte::MudaPagina(int pagina)
{
    // The pages a window adds while it is built are no change of the
    // clerk's: nothing is saved before the window shows.
    if (m_voltando || !isVisible()) {
        if (!m_voltando)
            m_pagina = Paginas->currentIndex();
        return;
    }
    // A code that is not registered stays on screen, never in the table.
    if (!NivelConsulta() && !ConfereCodigos()) {
        m_voltando = true;
        Paginas->setCurrentIndex(m_pagina);
        // This may move to another page to show the focused field, so m_pagina is read again
        // before the signals count once more.
        MostraPaginaDe(QApplication::focusWidget());
        m_pagina = Paginas->currentIndex();
        m_voltando = false;
        return;
    }
    try {
        if (Dados->State() == TEstadoDataSet::dsInsert) {
            // The order matters: pending editor text goes into the record, then the unbound
            // controls, and only then is it posted. The row is reopened and put in edit, so the
            // window stays editable and the next page change finds dsEdit and does not insert
            // again.
            TFieldDataLink::AtualizaRegistro(*Dados);
            AntesOK();
            Dados->Post();
            ReabreLinha();
            Dados->Edit();
        }
        AbreSubListas();
        // Accepted only after the sub-lists have opened; a failure before this point returns to
        // the old page.
        m_pagina = pagina;
    } catch (const std::exception &e) {
        // The page does not change.
        m_voltando = true;
        Paginas->setCurrentIndex(m_pagina);
        m_voltando = false;
        // A validation error names its field. The page is restored first, so the editor can
        // receive the focus there.
        if (const auto *v = dynamic_cast<const EErroValidacao *>(&e))
            if (QWidget *w = Edit(v->Campo()))
                w->setFocus();
        const auto *erro = dynamic_cast<const EErro *>(&e);
        MostraMensagem(erro ? erro->Mensagem() : QString::fromUtf8(e.what()), TTipoMensagem::Erro);
    }
}

// Has an effect only on an open model, so call it once the browse has its data. A field that is
// not among the columns is ignored.
void OcultaColuna(TBrwPadrao &browse, const QString &campo)
{
    TModeloGrade *m = browse.Modelo();
    if (!m || !m->Aberto())
        return;
    const int coluna = m->IndiceCampo(campo);
    if (coluna >= 0)
        browse.DBGrid1->setColumnHidden(coluna, true);
}

// Installs a colour function that reads the row each time it is asked, so it stays right after the
// browse is reloaded. Only a stored 0 turns the text red; null or another number returns an
// invalid QColor, meaning no colour of its own.
void PintaInativos(TBrwPadrao &browse, const QString &campo)
{
    TBrwPadrao *b = &browse;
    browse.DBGrid1->CorTexto = [b, campo](int linha) {
        TModeloGrade *m = b->Modelo();
        if (!m || !m->Aberto())
            return QColor();
        const QVariant v = m->Valor(linha, campo);
        return !v.isNull() && v.toInt() == 0 ? QColor(Qt::red) : QColor();
    };
}

QCheckBox *CaixaSomenteAtivos(TBrwPadrao &browse, std::function<void(bool)> muda)
{
    auto *cb = new QCheckBox(QStringLiteral("SOMENTE ATIVOS"), browse.Bevel1);
    cb->setObjectName(QStringLiteral("cbSomenteAtivos"));
    // Set before the connection, so `muda` is not called for this first state; the caller's filter
    // has to start out on active rows.
    cb->setChecked(true);
    // The cast is unchecked: Bevel1 must have a QVBoxLayout.
    static_cast<QVBoxLayout *>(browse.Bevel1->layout())->insertWidget(0, cb);
    TBrwPadrao *b = &browse;
    QObject::connect(cb, &QCheckBox::toggled, b, [b, muda](bool marcado) {
        // The filter must change before the reload below, or the browse would fetch rows under the
        // old one.
        muda(marcado);
        try {
            b->Atualiza();
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
    });
    return cb;
}

void CancelaSemPerguntar(TCadPadrao &janela)
{
    janela.Dados->Cancel();
    // Set before done(), so that the flag already holds while the dialog closes.
    janela.PodeFechar = true;
    janela.done(TBrwPadrao::mrCancel);
}

// Returns how many rows were posted. Repeated keys are left to the table to refuse: with a unique
// key on `campo`, {5, 5, 0, 8} posts 5 and 8 and returns 2. Only database errors are passed over;
// others reach the caller.
int IncluiUmaVez(TQuery &tab, const QString &campo, const QList<int> &chaves)
{
    int incluidas = 0;
    for (int chave : chaves) {
        if (chave <= 0)
            continue;
        tab.Append();
        tab.FieldByName(campo).SetValue(chave);
        try {
            tab.Post();
            ++incluidas;
        } catch (const EErroBanco &) {
            tab.Cancel();
        }
    }
    return incluidas;
}
