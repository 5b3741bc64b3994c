/*
 * Edits one title, payable or receivable, or a cheque, in a window of three pages, and also
 * deletes a title or sets its bank without showing the window. Incluir and Alterar bring
 * DM.TabTitulos into insert or edit state, then Mostra adapts the controls to the record and runs
 * the window modally. Turning a page saves the title and opens it again for editing, so that the
 * split among works, kept in DM.TabObras, refers to a stored title. The settlement and installment
 * buttons also save first, then hand the same DM to their own windows. Exit handlers check the
 * codes and fill in dependent fields, and DM.CdTituloAtual ties the steps together.
 */
#include "UCadTitulos.h"

#include "UCadBaixas.h"
#include "UCadParcelasTitulo.h"
#include "UDamTitulos.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registries/UModeloDataSet.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBDate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSqlQuery>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString MsgRateio = QStringLiteral("Corrija o Rateio das Obras !");

bool Vazio(const QString &s) { return s.trimmed().isEmpty(); }

} // namespace

// Gives the chosen bank and account as a list of two strings. A cancelled choice holds no list and
// becomes an empty one, so callers must test the size before using the parts.
QStringList EscolheContaBancaria(QWidget *dono, const QString &CdBanco)
{
    return Escolhas::Escolhe(QStringLiteral("TConContasBancarias"), dono, {CdBanco}).toStringList();
}

// The initializer of DM also receives m_proprio, so m_proprio has to be declared before DM in the
// class to be constructed by then. Monta reads DM.InNatureza, which therefore must be set before
// the window is made.
TCadTitulos::TCadTitulos(QWidget *dono, TDMTitulos *dm)
    : TJanelaPedido(dono, QStringLiteral("CadTitulos"), QStringLiteral("Cadastro do Título")),
      DM(ModuloTitulos(dm, m_proprio))
{
    EscCancela = true;
    Monta();
}

// DM may belong to the caller and live on after the window, so the datasets opened here are closed
// explicitly.
TCadTitulos::~TCadTitulos()
{
    DM.TabObras->Close();
    DM.TabNotasTitulos->Close();
    DM.TabTitulos->Close();
}

// ---------------------------------------------------------------------------
// Layout

TCustomDBEdit *TCadTitulos::Codigo(QGridLayout *g, int lin, const QString &rotulo, const QString &campo,
                                   const QString &descricao, const QString &dica, std::function<void()> escolhe,
                                   std::function<void()> saida, bool maiusculas)
{
    // Builds a whole row for a coded field: label, edit, "..." button and, if asked for, a
    // read-only description. The grid must already be set on a widget, because that widget becomes
    // the parent of the parts. The row, label and button are filed under the field name so they
    // can be hidden or disabled later.
    QWidget *pai = g->parentWidget();
    auto *l = RotuloFinanceiro(rotulo, pai);
    TCustomDBEdit *e = Edit(DM.TabTitulos, campo, false, maiusculas, 90);
    auto *b = new QToolButton(pai);
    b->setObjectName(QStringLiteral("sb") + campo);
    b->setText(QStringLiteral("..."));
    b->setToolTip(dica);
    // The button never takes the focus, so clicking it does not make the cursor leave the edit and
    // does not run the exit check on a half-typed code.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, e] {
        if (e->isEnabled())
            RodaEscolha(e);
    });
    Escolha(e, escolhe, l);
    if (saida)
        Saida(e, saida);
    auto *linha = new QWidget(pai);
    auto *h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(e);
    h->addWidget(b);
    if (!descricao.isEmpty()) {
        TCustomDBEdit *d = Edit(DM.TabTitulos, descricao);
        d->SetReadOnly(true);
        d->setFocusPolicy(Qt::NoFocus);
        h->addWidget(d, 1);
    } else {
        h->addStretch();
    }
    g->addWidget(l, lin, 0);
    // The row spans the three columns after the label; other lines of the same grid use them for a
    // second label and edit.
    g->addWidget(linha, lin, 1, 1, 3);
    l->setBuddy(e);
    // Keys are stored in lower case and looked up the same way, so "CdObra" and "cdobra" find the
    // same row.
    m_linhasCampo.insert(campo.toLower(), linha);
    m_rotulosCampo.insert(campo.toLower(), l);
    m_botoes.insert(campo.toLower(), b);
    return e;
}

// Hides the container, and with it the edit, button and description in one go. A field that was
// never filed gives null and is passed over without an error.
void TCadTitulos::MostraCampo(const QString &campo, bool visivel)
{
    if (QWidget *w = m_linhasCampo.value(campo.toLower()))
        w->setVisible(visivel);
    if (QLabel *l = m_rotulosCampo.value(campo.toLower()))
        l->setVisible(visivel);
}

void TCadTitulos::Texto(QGridLayout *g, int lin, int col, const QString &rotulo, TCustomDBEdit *e)
{
    g->addWidget(RotuloFinanceiro(rotulo, g->parentWidget()), lin, col);
    g->addWidget(e, lin, col + 1);
}

// Common end of the pickers: an empty answer means the choice was cancelled and changes nothing.
// Otherwise the key is written, the field's exit handler runs as if the user had typed the code,
// and the focus moves on.
void TCadTitulos::Escolhido(const QString &campo, const QVariant &chave)
{
    if (!chave.isValid() || chave.isNull() || chave.toString().isEmpty())
        return;
    TQuery &t = *DM.TabTitulos;
    if (!Editando())
        t.Edit();
    t.FieldByName(campo) = chave;
    // Controls that are not mask edits give null here; their value is written, but no exit handler
    // runs and the focus stays.
    auto *e = qobject_cast<TCustomMaskEdit *>(Controle(campo));
    if (e && e->OnExit)
        e->OnExit();
    if (e)
        focusNextChild();
}

void TCadTitulos::Monta()
{
    resize(820, 600);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(tsGerais = PaginaGerais(), QStringLiteral("Dados Gerais"));
    PageControl1->addTab(tsOutras = PaginaOutras(), QStringLiteral("Outras Informações"));
    PageControl1->addTab(tsObras = PaginaObras(), QStringLiteral("Obras (rateio)"));
    // Connected after the pages are added, because QTabWidget already emits currentChanged for the
    // first tab, when there is no record to save. The signal comes after the page has turned, so a
    // refusal can only be carried out by going back to m_paginaAtual. That step back emits the
    // signal again, and m_mudandoPagina keeps it from starting another save.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int nova) {
        if (m_mudandoPagina)
            return;
        if (!PageControl1Changing()) {
            m_mudandoPagina = true;
            PageControl1->setCurrentIndex(m_paginaAtual);
            m_mudandoPagina = false;
            return;
        }
        m_paginaAtual = nova;
        // The split is read only when its page is entered, by which time the title has been saved
        // by the check above.
        if (PageControl1->widget(nova) == tsObras)
            Tenta([this] { AbreObras(); });
    });

    btnBaixar = new QPushButton(QStringLiteral("Baixar"), this);
    btnBaixar->setObjectName(QStringLiteral("btnBaixar"));
    btnParcelamento = new QPushButton(QStringLiteral("Parcelamento"), this);
    btnParcelamento->setObjectName(QStringLiteral("btnParcelamento"));
    // Keeps Enter in a field from starting a settlement or a split into installments.
    for (QPushButton *b : {btnBaixar, btnParcelamento})
        b->setAutoDefault(false);
    connect(btnBaixar, &QPushButton::clicked, this, [this] { btnBaixarClick(); });
    connect(btnParcelamento, &QPushButton::clicked, this, [this] { btnParcelamentoClick(); });

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *b : {btnOK, btnCancela, btnBaixar, btnParcelamento})
        botoes->addWidget(b);
    auto *v = new QVBoxLayout(this);
    v->addWidget(PageControl1, 1);
    v->addLayout(botoes);
}

// Builds the page for one kind of title: with InNatureza "D" the party is a supplier in
// CdFornecedor, with any other value a customer in CdCliente. That choice is fixed once the window
// exists; ConfiguraJanela can show or hide groups but not exchange the party field. The counter
// lin must advance exactly once per grid line, or controls land on top of each other.
QWidget *TCadTitulos::PaginaGerais()
{
    auto *p = new QWidget(this);
    p->setObjectName(QStringLiteral("tsGerais"));
    auto *g = new QGridLayout(p);
    g->setVerticalSpacing(3);
    const bool pagar = DM.InNatureza == QLatin1String("D");
    int lin = 0;
    auto *codigo = Edit(DM.TabTitulos, QStringLiteral("CdTitulo"), false, false, 90);
    codigo->SetReadOnly(true);
    codigo->setFocusPolicy(Qt::NoFocus);
    Texto(g, lin++, 0, QStringLiteral("Código"), codigo);

    const QString parte = pagar ? QStringLiteral("CdFornecedor") : QStringLiteral("CdCliente");
    EditParte = Codigo(
        g, lin++, pagar ? QStringLiteral("Fornecedor") : QStringLiteral("Cliente"), parte,
        QStringLiteral("DsClienteFornecedor"), pagar ? QStringLiteral("Consulta Fornecedores") : QStringLiteral("Consulta Clientes"),
        [this, pagar, parte] {
            Escolhido(parte, pagar ? Escolhas::Escolhe(QStringLiteral("TBrwFornecedores"), this, {-1, false})
                                   : Escolhas::Escolhe(QStringLiteral("TBrwClientes"), this, {0}));
        },
        [this] { EditParteExit(); });
    // Codigo returns only the edit, so the label is fetched back from the grid. The counter has
    // already moved on, hence lin - 1.
    lbParte = qobject_cast<QLabel *>(g->itemAtPosition(lin - 1, 0)->widget());

    auto *doc = Edit(DM.TabTitulos, QStringLiteral("NrDocumento"), false, true, 180);
    lbDocumento = RotuloFinanceiro(QStringLiteral("Documento/NF"), p, true);
    g->addWidget(lbDocumento, lin, 0);
    g->addWidget(doc, lin++, 1);
    Saida(doc, [this] { EditDocumentoExit(); });

    auto data = [this](const char *campo) {
        auto *d = new TDBDate(this);
        d->SetDataSource(DM.TabTitulos);
        d->SetDataField(QLatin1String(campo));
        d->setFixedWidth(120);
        Nomeia(d, QLatin1String(campo));
        return d;
    };
    g->addWidget(RotuloFinanceiro(QStringLiteral("Data de Emissão"), p), lin, 0);
    g->addWidget(data("DtEmissao"), lin++, 1);
    lbVencimento = RotuloFinanceiro(QStringLiteral("Vencimento"), p);
    auto *venc = data("DtVencimento");
    g->addWidget(lbVencimento, lin, 0);
    g->addWidget(venc, lin, 1);
    // Leaving the due date copies it over the extended date, so an extension has to be typed after
    // the due date. An empty due date leaves the extension alone.
    Saida(venc, [this] {
        TQuery &t = *DM.TabTitulos;
        if (!t.FieldByName(QStringLiteral("DtVencimento")).IsNull())
            t.FieldByName(QStringLiteral("DtProrrogacao")) = t.FieldByName(QStringLiteral("DtVencimento")).Value();
    });
    lbProrrogacao = RotuloFinanceiro(QStringLiteral("Prorrogação"), p);
    g->addWidget(lbProrrogacao, lin, 2);
    g->addWidget(data("DtProrrogacao"), lin++, 3);

    EditValor = Edit(DM.TabTitulos, QStringLiteral("VlTitulo"), true, false, 120);
    lbValor = RotuloFinanceiro(QStringLiteral("Valor do Título"), p, true);
    g->addWidget(lbValor, lin, 0);
    g->addWidget(EditValor, lin, 1);
    // The daily late charge and the balance both depend on the amount and are derived again here.
    // Code that writes VlTitulo directly does not pass this way and must call AtualizaSaldo
    // itself, as btnParcelamentoClick does.
    Saida(EditValor, [this] {
        if (!Editando())
            return;
        DM.TabTitulos->FieldByName(QStringLiteral("VlMoraDiaria")) = DM.CalculaMoraDiaria().ParaVariant();
        DM.AtualizaSaldo();
        // A new title is not stored yet and so has no split rows to recalculate.
        if (ObrasVisiveis() && !m_novo)
            DM.RecalculaRateioObras();
    });
    auto *saldo = Edit(DM.TabTitulos, QStringLiteral("VlSaldo"), false, false, 120);
    saldo->SetReadOnly(true);
    saldo->setFocusPolicy(Qt::NoFocus);
    lbSaldo = RotuloFinanceiro(QStringLiteral("Saldo (em aberto)"), p, true);
    g->addWidget(lbSaldo, lin, 2);
    g->addWidget(saldo, lin++, 3);

    Codigo(g, lin++, QStringLiteral("Tipo de Cobrança"), QStringLiteral("CdTipoCobranca"), QStringLiteral("DsTipoCobranca"),
           QStringLiteral("Consulta Tipos de Cobrança"),
           [this] { Escolhido(QStringLiteral("CdTipoCobranca"), Escolhas::Escolhe(QStringLiteral("TBrwTiposCobranca"), this)); },
           [this] {
               const TField &f = DM.TabTitulos->FieldByName(QStringLiteral("CdTipoCobranca"));
               if (!f.IsNull() && !DMParametros->ExisteTipoCobranca(f.AsInteger()))
                   NaoCadastrado(QStringLiteral("Tipo de Cobrança"));
           });
    Codigo(g, lin++, QStringLiteral("Classe Gerencial"), QStringLiteral("CdClasse"), QStringLiteral("DsClasse"),
           QStringLiteral("Consulta Classes Gerenciais"),
           [this] { Escolhido(QStringLiteral("CdClasse"), Escolhas::Escolhe(QStringLiteral("TBrwClasses"), this)); },
           [this] {
               TField &f = DM.TabTitulos->FieldByName(QStringLiteral("CdClasse"));
               // Class codes are dotted ("1.01"); a typed "," is a ".".
               if (f.AsString().contains(QLatin1Char(',')))
                   f = f.AsString().replace(QLatin1Char(','), QLatin1Char('.'));
               // The lookup sees the corrected text: "1,01" has become "1.01" in the field before
               // it is checked. An empty class is accepted.
               if (!Vazio(f.AsString()) && !DMParametros->ExisteClasse(f.AsString().trimmed()))
                   NaoCadastrado(QStringLiteral("Classe Gerencial"));
           });
    // This box is not bound to a field. ConfiguraJanela loads it, and SalvaEReabre and Grava copy
    // it to InPrevisao just before Post; another way of saving would have to do the same.
    cbxPrevisao = new QCheckBox(QStringLiteral("Previsão"), p);
    cbxPrevisao->setObjectName(QStringLiteral("cbxPrevisao"));
    g->addWidget(cbxPrevisao, lin++, 1);
    Codigo(g, lin++, QStringLiteral("Filial/Empresa"), QStringLiteral("CdFilial"), QStringLiteral("DsFilial"),
           QStringLiteral("Consulta Filiais"),
           [this] { Escolhido(QStringLiteral("CdFilial"), Escolhas::Escolhe(QStringLiteral("TBrwFiliais"), this)); },
           [this] {
               const QString c = DM.TabTitulos->FieldByName(QStringLiteral("CdFilial")).AsString();
               if (!Vazio(c) && !DMParametros->ExisteFilial(c.trimmed()))
                   NaoCadastrado(QStringLiteral("Filial"));
           },
           true);
    g->addWidget(RotuloFinanceiro(QStringLiteral("Observações"), p), lin, 0);
    auto *obs = Memo(p, DM.TabTitulos, QStringLiteral("DsObservacoes"));
    obs->setFixedHeight(50);
    Nomeia(obs, QStringLiteral("DsObservacoes"));
    g->addWidget(obs, lin++, 1, 1, 3);
    Codigo(g, lin++, QStringLiteral("Obra (financeira)"), QStringLiteral("CdObra"), QStringLiteral("DsObra"),
           QStringLiteral("Consulta Obras"),
           [this] { Escolhido(QStringLiteral("CdObra"), Escolhas::Escolhe(QStringLiteral("TBrwObras"), this)); },
           [this] {
               const TField &f = DM.TabTitulos->FieldByName(QStringLiteral("CdObra"));
               if (!f.IsNull() && !DMParametros->ExisteObra(f.AsInteger()))
                   NaoCadastrado(QStringLiteral("Obra"));
           });
    Texto(g, lin++, 0, QStringLiteral("Agrupador"), Edit(DM.TabTitulos, QStringLiteral("DsAgrupador"), false, true, 80));

    // Makes the exit check for either bank field of this page. The name is captured by value
    // because the handler runs long after this function has returned.
    auto banco = [this](const QString &campo) {
        return [this, campo] {
            const QString c = DM.TabTitulos->FieldByName(campo).AsString();
            if (!Vazio(c) && !DMParametros->ExisteBanco(c.trimmed()))
                NaoCadastrado(QStringLiteral("Banco"));
        };
    };
    gbConta = new QGroupBox(QStringLiteral(" Sua Conta de Recebimento (Entrada) "), p);
    gbConta->setObjectName(QStringLiteral("gbConta"));
    {
        auto *gc = new QGridLayout(gbConta);
        gc->setVerticalSpacing(2);
        Codigo(gc, 0, QStringLiteral("Banco"), QStringLiteral("CdBanco"), QStringLiteral("DsBanco"), QStringLiteral("Consulta Bancos"),
               [this] { Escolhido(QStringLiteral("CdBanco"), Escolhas::Escolhe(QStringLiteral("TBrwBancosContas"), this)); },
               banco(QStringLiteral("CdBanco")), true);
        // Uses its own picker handler, since choosing an account also determines the bank.
        Codigo(gc, 1, QStringLiteral("Conta Bancária"), QStringLiteral("NrConta"), QStringLiteral("DsConta"),
               QStringLiteral("Consulta Contas"), [this] { EscolheConta(); },
               [this] {
                   const QString c = DM.TabTitulos->FieldByName(QStringLiteral("NrConta")).AsString();
                   if (!Vazio(c) && !DMParametros->ExisteConta(c.trimmed()))
                       NaoCadastrado(QStringLiteral("Conta"));
               },
               true);
        cbxDebitoConta = new QCheckBox(QStringLiteral("Débito em Conta"), gbConta);
        cbxDebitoConta->setObjectName(QStringLiteral("cbxDebitoConta"));
        // Connected to clicked and not to toggled, so the setChecked in ConfiguraJanela does not
        // write to the record while a title is being shown.
        connect(cbxDebitoConta, &QCheckBox::clicked, this, [this](bool marcado) {
            if (!Editando())
                DM.TabTitulos->Edit();
            DM.TabTitulos->FieldByName(QStringLiteral("InDebitoConta")) = marcado ? 1 : 0;
        });
        gc->addWidget(cbxDebitoConta, 2, 1);
        gc->addWidget(RotuloFinanceiro(QStringLiteral("Nosso Número"), gbConta), 3, 0);
        auto *nn = Edit(DM.TabTitulos, QStringLiteral("NrNossoNumero"), false, true, 180);
        // This edit is not made by Codigo, so it is filed by hand under the lower-case key, and
        // ConfiguraJanela can then find it by field name.
        m_linhasCampo.insert(QStringLiteral("nrnossonumero"), nn);
        gc->addWidget(nn, 3, 1);
    }
    gbDeposito = new QGroupBox(QStringLiteral(" Dados Bancários do Título "), p);
    gbDeposito->setObjectName(QStringLiteral("gbDeposito"));
    {
        auto *gd = new QGridLayout(gbDeposito);
        gd->setVerticalSpacing(2);
        Codigo(gd, 0, QStringLiteral("Banco"), QStringLiteral("CdBancoDeposito"), QStringLiteral("DsBancoDeposito"),
               QStringLiteral("Consulta Bancos"),
               [this] {
                   Escolhido(QStringLiteral("CdBancoDeposito"), Escolhas::Escolhe(QStringLiteral("TBrwBancosContas"), this));
               },
               banco(QStringLiteral("CdBancoDeposito")), true);
        Texto(gd, 1, 0, QStringLiteral("Agência"), Edit(DM.TabTitulos, QStringLiteral("NrAgenciaDeposito"), false, true, 120));
        Texto(gd, 2, 0, QStringLiteral("Conta"), Edit(DM.TabTitulos, QStringLiteral("NrContaDeposito"), false, true, 150));
        // A second edit on the same field as the one in gbConta. It has an object name of its own
        // to keep the two apart, and ConfiguraJanela shows only one of the two groups at a time.
        auto *nn = new TCustomDBEdit(gbDeposito);
        nn->setObjectName(QStringLiteral("NrNossoNumeroDeposito"));
        nn->SetDataSource(DM.TabTitulos);
        nn->SetDataField(QStringLiteral("NrNossoNumero"));
        nn->setFixedWidth(180);
        Texto(gd, 3, 0, QStringLiteral("Nosso Número"), nn);
    }
    g->addWidget(gbConta, lin, 0, 1, 4);
    g->addWidget(gbDeposito, lin + 1, 0, 1, 4);
    lin += 2;
    gbDocumento = new QGroupBox(QStringLiteral(" Documento "), p);
    {
        auto *gd = new QGridLayout(gbDocumento);
        gd->setVerticalSpacing(2);
        Texto(gd, 0, 0, QStringLiteral("Total Parcelamento"), Edit(DM.TabTitulos, QStringLiteral("VlTotal"), true, false, 120));
        Texto(gd, 0, 2, QStringLiteral("Outros (frete)"), Edit(DM.TabTitulos, QStringLiteral("VlOutros"), true, false, 120));
    }
    g->addWidget(gbDocumento, lin++, 0, 1, 4);
    g->setColumnStretch(3, 1);
    // The empty line after the last group takes up the spare height, so the lines above keep their
    // size when the window grows.
    g->setRowStretch(lin, 1);
    return p;
}

// These edits work on the same record as the first page, so one Post saves both pages together.
QWidget *TCadTitulos::PaginaOutras()
{
    auto *p = new QWidget(this);
    p->setObjectName(QStringLiteral("tsOutras"));
    auto *v = new QVBoxLayout(p);
    auto data = [this](const char *campo) {
        auto *d = new TDBDate(this);
        d->SetDataSource(DM.TabTitulos);
        d->SetDataField(QLatin1String(campo));
        d->setFixedWidth(120);
        Nomeia(d, QLatin1String(campo));
        return d;
    };
    gbAtraso = new QGroupBox(QStringLiteral(" Pagamento em Atraso "), p);
    {
        auto *g = new QGridLayout(gbAtraso);
        Texto(g, 0, 0, QStringLiteral("Mora Diária"), Edit(DM.TabTitulos, QStringLiteral("VlMoraDiaria"), true, false, 110));
        Texto(g, 0, 2, QStringLiteral("% Multa"), Edit(DM.TabTitulos, QStringLiteral("PcMulta"), true, false, 80));
        g->addWidget(RotuloFinanceiro(QStringLiteral("Pagto. Após"), gbAtraso), 1, 0);
        g->addWidget(data("DtPagamentoApos"), 1, 1);
        auto *juros = Edit(DM.TabTitulos, QStringLiteral("PcJurosMora"), true, false, 80);
        Texto(g, 1, 2, QStringLiteral("% Juros de Mora"), juros);
        // The daily charge follows the interest rate as well as the amount. The test keeps a
        // record that is only being looked at from being written.
        Saida(juros, [this] {
            if (Editando())
                DM.TabTitulos->FieldByName(QStringLiteral("VlMoraDiaria")) = DM.CalculaMoraDiaria().ParaVariant();
        });
        g->setColumnStretch(4, 1);
    }
    gbAntecipado = new QGroupBox(QStringLiteral(" Pagamento Antecipado "), p);
    {
        auto *g = new QGridLayout(gbAntecipado);
        Texto(g, 0, 0, QStringLiteral("Desconto"), Edit(DM.TabTitulos, QStringLiteral("VlDesconto"), true, false, 110));
        g->addWidget(RotuloFinanceiro(QStringLiteral("Pagamento Até"), gbAntecipado), 0, 2);
        g->addWidget(data("DtPagamentoAte"), 0, 3);
        g->setColumnStretch(4, 1);
    }
    gbCartorio = new QGroupBox(QStringLiteral(" Cartório "), p);
    {
        auto *g = new QGridLayout(gbCartorio);
        Codigo(g, 0, QStringLiteral("Cartório"), QStringLiteral("CdCartorio"), QStringLiteral("DsCartorio"),
               QStringLiteral("Consulta Cartórios"),
               [this] { Escolhido(QStringLiteral("CdCartorio"), Escolhas::Escolhe(QStringLiteral("TBrwCartorios"), this)); },
               [this] {
                   const TField &f = DM.TabTitulos->FieldByName(QStringLiteral("CdCartorio"));
                   if (!f.IsNull() && !DMParametros->ExisteCartorio(f.AsInteger()))
                       NaoCadastrado(QStringLiteral("Cartório"));
               });
        g->addWidget(RotuloFinanceiro(QStringLiteral("Data de Envio"), gbCartorio), 1, 0);
        g->addWidget(data("DtEnvioCartorio"), 1, 1);
    }
    gbVendedor = new QGroupBox(QStringLiteral(" Vendedor/Comissão "), p);
    {
        auto *g = new QGridLayout(gbVendedor);
        Codigo(g, 0, QStringLiteral("Vendedor"), QStringLiteral("CdRepresentante"), QStringLiteral("DsRepresentante"),
               QStringLiteral("Consulta Vendedores"),
               [this] {
                   Escolhido(QStringLiteral("CdRepresentante"), Escolhas::Escolhe(QStringLiteral("TBrwRepresentantes"), this));
               },
               [this] {
                   const TField &f = DM.TabTitulos->FieldByName(QStringLiteral("CdRepresentante"));
                   if (!f.IsNull() && !DMParametros->ExisteRepresentante(f.AsInteger()))
                       NaoCadastrado(QStringLiteral("Vendedor"));
               });
    }
    for (QGroupBox *gb : {gbAtraso, gbAntecipado, gbCartorio, gbVendedor})
        v->addWidget(gb);
    v->addStretch();
    return p;
}

// The grid only displays DM.TabObras; rows are changed through TCadObraTitulo. The dataset is not
// opened here but by AbreObras, when the page is entered or the title is confirmed.
QWidget *TCadTitulos::PaginaObras()
{
    auto *p = new QWidget(this);
    p->setObjectName(QStringLiteral("tsObras"));
    auto *v = new QVBoxLayout(p);
    auto *texto = new QLabel(QStringLiteral("Lance aqui as Obras em que o(s) material(is)/serviço(s) deste título "
                                            "será(ão) utilizado(s)."),
                             p);
    texto->setWordWrap(true);
    v->addWidget(texto);
    vwObras = new TModeloDataSet(DM.TabObras, {{QStringLiteral("CdObra"), QStringLiteral("Código")},
                                               {QStringLiteral("DsObra"), QStringLiteral("Obra")},
                                               {QStringLiteral("PcRateio"), QStringLiteral("% Rateio")},
                                               {QStringLiteral("VlRateio"), QStringLiteral("Vl.Rateio")}},
                                 this);
    grdObras = new QTableView(p);
    grdObras->setObjectName(QStringLiteral("grdObras"));
    grdObras->setModel(vwObras);
    grdObras->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, because ObraDaLinha acts on the grid's current row.
    grdObras->setSelectionMode(QAbstractItemView::SingleSelection);
    grdObras->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdObras->horizontalHeader()->setStretchLastSection(true);
    // A double click goes round the button, so it has to respect the button's disabled state
    // itself; otherwise users who may only look could open a row for editing.
    connect(grdObras, &QTableView::doubleClicked, this, [this] {
        if (btnAlterarObra->isEnabled())
            btnAlterarObraClick();
    });
    auto *h = new QHBoxLayout;
    btnIncluirObra = new QPushButton(QStringLiteral("&Incluir"), p);
    btnIncluirObra->setObjectName(QStringLiteral("btnIncluirObra"));
    btnAlterarObra = new QPushButton(QStringLiteral("&Alterar"), p);
    btnAlterarObra->setObjectName(QStringLiteral("btnAlterarObra"));
    btnExcluirObra = new QPushButton(QStringLiteral("&Excluir"), p);
    btnExcluirObra->setObjectName(QStringLiteral("btnExcluirObra"));
    for (QPushButton *b : {btnIncluirObra, btnAlterarObra, btnExcluirObra}) {
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    h->addStretch();
    connect(btnIncluirObra, &QPushButton::clicked, this, [this] { btnIncluirObraClick(); });
    connect(btnAlterarObra, &QPushButton::clicked, this, [this] { btnAlterarObraClick(); });
    connect(btnExcluirObra, &QPushButton::clicked, this, [this] { btnExcluirObraClick(); });
    v->addWidget(grdObras, 1);
    v->addLayout(h);
    return p;
}

// ---------------------------------------------------------------------------
// Entries

bool TCadTitulos::Editando() const { return ::Editando(*DM.TabTitulos); }

bool TCadTitulos::ObrasVisiveis() const { return DMParametros && DMParametros->InModuloObras; }

// The record must be open and positioned by now, since ConfiguraJanela decides what to show from
// its fields.
int TCadTitulos::Mostra()
{
    ConfiguraJanela();
    return AbreModal(*this);
}

// NovoTitulo comes first because the invoice code is written into the record it prepares. An
// invoice above 0 also counts as the title's origin, so ConfiguraJanela then locks the party; 0 or
// less leaves the title free.
int TCadTitulos::Incluir(int CdNotaFiscal)
{
    DM.NovoTitulo();
    if (CdNotaFiscal > 0)
        DM.TabTitulos->FieldByName(QStringLiteral("CdNotaFiscal")) = CdNotaFiscal;
    m_novo = true;
    btnBaixar->setVisible(true);
    // No previous party, so the first one entered counts as a change.
    CdClienteFornecedorAnterior = 0;
    return Mostra();
}

// Gives 0 without showing anything when the title no longer exists. Otherwise the record is
// already in edit state when the window appears.
int TCadTitulos::Alterar()
{
    DM.AbreTitulo(DM.CdTituloAtual);
    if (DM.TabTitulos->IsEmpty())
        return 0;
    DM.TabTitulos->Edit();
    m_novo = false;
    const TField &pedido = DM.TabTitulos->FieldByName(QStringLiteral("CdPedido"));
    const bool doPedido = !pedido.IsNull() && pedido.AsInteger() > 0;
    // The amount of a title that comes from an order is locked unless PodeAlterarValorPedido
    // allows the change. An order code that is null or 0 means there is no order.
    EditValor->setEnabled(!doPedido || TDMTitulos::PodeAlterarValorPedido());
    lbValor->setEnabled(EditValor->isEnabled());
    const TField &cliente = DM.TabTitulos->FieldByName(QStringLiteral("CdCliente"));
    // Remembers the stored party, customer first and supplier if there is none, so that
    // EditParteExit can tell a changed party from one merely passed through.
    CdClienteFornecedorAnterior = !cliente.IsNull() ? cliente.AsInteger()
                                                    : DM.TabTitulos->FieldByName(QStringLiteral("CdFornecedor")).AsInteger();
    return Mostra();
}

// Works without showing the window. Errors thrown inside, including those made here with a
// friendlier text, all end in the outer catch, so the caller learns nothing of a failure from the
// return.
void TCadTitulos::Excluir()
{
    if (!Pergunta(MsgConfirmaExclusao))
        return;
    try {
        DM.AbreTitulo(DM.CdTituloAtual);
        if (DM.TabTitulos->IsEmpty()) {
            DM.TabTitulos->Close();
            return;
        }
        // The amount and the number of settlements are both tested: two settlements of +50,00 and
        // -50,00 add up to zero, yet their rows would still refer to the deleted title.
        if (DM.ValorBaixado(DM.CdTituloAtual) > Moeda::DeBruto(100) ||
            ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Baixas WHERE CdTitulo = :t"),
                       {{QStringLiteral("t"), DM.CdTituloAtual}}).toInt() > 0) {
            DM.TabTitulos->Close();
            throw EErro(QStringLiteral("Este título possui Baixas, primeira exclua-as !"));
        }
        try {
            DM.ExcluirTitulo(DM.CdTituloAtual);
        } catch (const EErroBanco &e) {
            // The dataset is closed before the error is thrown again, because the throw skips the
            // Close below. The database's own message is kept after the general one.
            DM.TabTitulos->Close();
            throw EErro(QStringLiteral("Não foi possível excluir o título !\n") + e.Mensagem());
        }
        DM.TabTitulos->Close();
    } catch (const std::exception &e) {
        MostraErro(e);
    }
}

// Changes just the bank of the current title, without the window. A title that no longer exists is
// passed over silently, and an empty CdBanco leaves the stored bank as it is.
void TCadTitulos::GravaBanco(const QString &CdBanco)
{
    try {
        DM.AbreTitulo(DM.CdTituloAtual);
        if (DM.TabTitulos->IsEmpty())
            return;
        DM.TabTitulos->Edit();
        if (!CdBanco.isEmpty())
            DM.TabTitulos->FieldByName(QStringLiteral("CdBanco")) = CdBanco;
        DM.TabTitulos->Post();
    } catch (const std::exception &e) {
        // A failed write leaves the record in edit state, and it is cancelled so the next user of
        // the dataset does not inherit it. If opening already failed, the dataset is not active
        // and there is nothing to cancel.
        if (DM.TabTitulos->State() != TEstadoDataSet::dsBrowse && DM.TabTitulos->Active())
            DM.TabTitulos->Cancel();
        const auto *erro = dynamic_cast<const EErro *>(&e);
        MostraMensagem(erro ? erro->Mensagem() : QString::fromUtf8(e.what()), TTipoMensagem::Erro);
    }
}

// ---------------------------------------------------------------------------
// Showing

void TCadTitulos::ConfiguraJanela()
{
    // Runs before each showing and sets up the one window for three uses: cheque, title to pay and
    // title to receive. A cheque may itself be to pay or to receive, so the two flags are tested
    // separately; the window's title looks at the cheque first.
    const bool pagar = DM.InNatureza == QLatin1String("D");
    const bool cheque = DM.InFormaPagamento == 1;
    TQuery &t = *DM.TabTitulos;
    PageControl1->setCurrentWidget(tsGerais);
    m_paginaAtual = 0;
    gbConta->setVisible(!pagar);
    gbDeposito->setVisible(pagar);
    gbCartorio->setVisible(!pagar);
    setWindowTitle(cheque ? QStringLiteral("Cadastro do Cheque")
                          : pagar ? QStringLiteral("Cadastro do Título - a Pagar") : QStringLiteral("Cadastro do Título - a Receber"));
    cbxPrevisao->setChecked(t.FieldByName(QStringLiteral("InPrevisao")).AsInteger() == 1);
    cbxDebitoConta->setChecked(t.FieldByName(QStringLiteral("InDebitoConta")).AsInteger() == 1);

    lbDocumento->setText(cheque ? QStringLiteral("Nr. Cheque") : QStringLiteral("Documento/NF"));
    lbValor->setText(cheque ? QStringLiteral("Valor Cheque") : QStringLiteral("Valor do Título"));
    lbVencimento->setText(cheque ? QStringLiteral("Bom Para") : QStringLiteral("Vencimento"));
    // The list type is written out because labels, plain widgets and check boxes have no common
    // type the compiler could deduce.
    for (QWidget *w : std::initializer_list<QWidget *>{lbProrrogacao, Controle(QStringLiteral("DtProrrogacao")), lbSaldo, Controle(QStringLiteral("VlSaldo")),
                       static_cast<QWidget *>(cbxPrevisao), static_cast<QWidget *>(cbxDebitoConta)})
        w->setVisible(!cheque);
    for (const char *c : {"CdTipoCobranca", "NrConta"})
        MostraCampo(QLatin1String(c), !cheque);
    if (QWidget *nn = LinhaDe(QStringLiteral("NrNossoNumero")))
        nn->setVisible(!cheque);
    PageControl1->setTabVisible(PageControl1->indexOf(tsOutras), !cheque);
    if (cheque) {
        btnBaixar->setVisible(false);
        btnParcelamento->setVisible(false);
    } else {
        // A title to receive always offers the settlement button. A title to pay offers it only
        // while InAutorizacaoPagto is off; with it on, the button is hidden.
        btnBaixar->setVisible(!pagar || !(DMParametros && DMParametros->InAutorizacaoPagto));
        btnParcelamento->setVisible(true);
    }
    // A title made by an order, an invoice or a service order keeps its party.
    bool origem = false;
    // FindField gives null when the query has no such column, so an absent column does not count
    // as an origin. Any value other than null does, even 0.
    for (const char *c : {"CdPedido", "CdNotaFiscal", "CdFaturamento", "CdOrdemServico"})
        if (TField *f = t.FindField(QLatin1String(c)); f && !f->IsNull())
            origem = true;
    // Edit and button are disabled together, or the party could still be changed through the
    // picker.
    EditParte->setEnabled(!origem);
    BotaoEscolha(EditParte->DataField())->setEnabled(!origem);
    const bool obras = ObrasVisiveis();
    MostraCampo(QStringLiteral("CdObra"), obras);
    PageControl1->setTabVisible(PageControl1->indexOf(tsObras), obras);
    // A user tied to a branch keeps the title's branch.
    const bool filialFixa = Login && !Login->CdFilial.trimmed().isEmpty() && !Vazio(t.FieldByName(QStringLiteral("CdFilial")).AsString());
    // The branch is locked only if the title already has one, so a user tied to a branch can still
    // fill in a title that was stored without it.
    Controle(QStringLiteral("CdFilial"))->setEnabled(!filialFixa);
    BotaoEscolha(QStringLiteral("CdFilial"))->setEnabled(!filialFixa);
    // Levels 2 and 3 look only: nothing saves the title.
    const bool consulta = TDMTitulos::NivelSomenteConsulta();
    btnOK->setEnabled(!consulta);
    btnBaixar->setEnabled(!consulta);
    btnParcelamento->setEnabled(!consulta);
    // Disabling btnAlterarObra also turns off the double click on the grid, which tests this
    // button.
    for (QPushButton *b : {btnIncluirObra, btnAlterarObra, btnExcluirObra})
        b->setEnabled(!consulta);
}

// The focus is set after the base class has handled the event. A locked party is skipped, since a
// disabled edit cannot take the focus.
void TCadTitulos::showEvent(QShowEvent *e)
{
    TJanelaPedido::showEvent(e);
    if (EditParte->isEnabled())
        EditParte->setFocus();
}

// ---------------------------------------------------------------------------
// Exits

void TCadTitulos::EditParteExit()
{
    // Checks the party and brings over what depends on it: the representative for a customer, the
    // deposit account for a supplier. An empty code is let through without a check, so other
    // fields keep their values.
    TQuery &t = *DM.TabTitulos;
    const bool pagar = DM.InNatureza == QLatin1String("D");
    const TField &f = t.FieldByName(pagar ? QStringLiteral("CdFornecedor") : QStringLiteral("CdCliente"));
    if (f.IsNull())
        return;
    const int codigo = f.AsInteger();
    if (pagar ? !DMParametros->ExisteFornecedor(codigo) : !DMParametros->ExisteCliente(codigo))
        NaoCadastrado(pagar ? QStringLiteral("Fornecedor") : QStringLiteral("Cliente"));
    if (!pagar) {
        // Only for this value of DsSigla does the customer bring a representative, and only on a
        // new title or after a change of customer. A customer without one (0) leaves the current
        // representative in place.
        if (DMParametros->DsSigla == QLatin1String("ombriz") && (m_novo || codigo != CdClienteFornecedorAnterior)) {
            const int agente = DMParametros->RepresentanteCliente(codigo);
            if (agente > 0)
                t.FieldByName(QStringLiteral("CdRepresentante")) = agente;
        }
        CdClienteFornecedorAnterior = codigo;
        return;
    }
    // On a stored title with the same supplier, bank details typed by hand must survive, so
    // nothing is copied. On a new title each exit copies them again.
    if (!m_novo && codigo == CdClienteFornecedorAnterior)
        return;
    // Blank text is stored as null. The three fields are written even when the supplier has no
    // account, so details of the supplier chosen before do not remain on the title.
    auto ouNulo = [](const QString &s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s); };
    t.FieldByName(QStringLiteral("CdBancoDeposito")) = ouNulo(DMParametros->BancoFornecedor(codigo));
    t.FieldByName(QStringLiteral("NrAgenciaDeposito")) = ouNulo(DMParametros->AgenciaFornecedor(codigo));
    t.FieldByName(QStringLiteral("NrContaDeposito")) = ouNulo(DMParametros->ContaFornecedor(codigo));
    const QString notas =
        ValorUnico(QStringLiteral("SELECT DsObservacoes FROM Fornecedores WHERE CdFornecedor = :c"), {{QStringLiteral("c"), codigo}})
            .toString();
    if (!notas.trimmed().isEmpty())
        MostraMensagem(QStringLiteral("Atenção para as Observações do Fornecedor: \n\n") + notas, TTipoMensagem::Aviso);
    // Noted last, so passing through the field again on a stored title neither refills the account
    // nor repeats the warning.
    CdClienteFornecedorAnterior = codigo;
}

void TCadTitulos::EditDocumentoExit()
{
    // Warns about a document number already used for the same party, but does not prevent saving.
    // The same number under a different party gives no warning.
    TQuery &t = *DM.TabTitulos;
    const QString doc = t.FieldByName(QStringLiteral("NrDocumento")).AsString();
    if (doc.trimmed().isEmpty())
        return;
    const bool pagar = DM.InNatureza == QLatin1String("D");
    const TField &parte = t.FieldByName(pagar ? QStringLiteral("CdFornecedor") : QStringLiteral("CdCliente"));
    const QString sql = pagar ? QStringLiteral("SELECT COUNT(*) FROM Titulos WHERE NrDocumento = :d AND CdFornecedor = :p"
                                               " AND CdTitulo <> :t")
                              : QStringLiteral("SELECT COUNT(*) FROM Titulos WHERE NrDocumento = :d AND CdCliente = :p"
                                               " AND CdTitulo <> :t");
    // An empty party is sent as a typed null; in SQL a comparison with null is never true, so the
    // count is 0 and no warning appears. The title's own code is excluded so that a stored title
    // does not find itself; a new one sends 0 instead.
    const int outros = ValorUnico(sql, {{QStringLiteral("d"), doc},
                                        {QStringLiteral("p"), parte.IsNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(parte.AsInteger())},
                                        {QStringLiteral("t"), m_novo ? 0 : t.FieldByName(QStringLiteral("CdTitulo")).AsInteger()}})
                           .toInt();
    if (outros > 0)
        MostraMensagem(QStringLiteral("Título já existente no cadastro !\nO código do Documento deveria ser único para cada "
                                      "Cliente/Fornecedor."),
                       TTipoMensagem::Aviso);
}

// ---------------------------------------------------------------------------
// Saving, pages and buttons

void TCadTitulos::Reabre()
{
    // Reads the stored title back and returns to edit state, except for users who may only look.
    // After this the title counts as existing, which changes how the exit handlers treat party,
    // document and amount.
    DM.AbreTitulo(DM.CdTituloAtual);
    if (!DM.TabTitulos->IsEmpty() && !TDMTitulos::NivelSomenteConsulta())
        DM.TabTitulos->Edit();
    m_novo = false;
}

void TCadTitulos::SalvaEReabre()
{
    // The focused edit passes on its text first, since that may not have reached the record yet.
    // Outside edit state there is nothing to save. An error from Post goes to the caller, and the
    // title is then not reopened, so what was typed stays in the record.
    TFieldDataLink::AtualizaRegistro(*DM.TabTitulos);
    if (!Editando())
        return;
    DM.TabTitulos->FieldByName(QStringLiteral("InPrevisao")) = cbxPrevisao->isChecked() ? 1 : 0;
    DM.TabTitulos->Post();
    Reabre();
}

// Answers whether the page may turn. On false the tab handler goes back to the page it came from,
// where the user can correct the error just shown.
bool TCadTitulos::PageControl1Changing()
{
    // Levels 2 and 3 turn pages without saving anything.
    if (TDMTitulos::NivelSomenteConsulta())
        return true;
    try {
        SalvaEReabre();
        return true;
    } catch (const std::exception &e) {
        MostraErro(e);
        return false;
    }
}

// Reads the split rows of DM.CdTituloAtual, so the title must be stored before this is called.
void TCadTitulos::AbreObras()
{
    DM.TabObras->Close();
    DM.TabObras->SetParam(QStringLiteral("CdTitulo"), DM.CdTituloAtual);
    DM.TabObras->Open();
    vwObras->Atualiza();
}

// Saves without reopening, for the buttons that go on to something else, and shows its own errors.
// The optional step runs when the record holds all that was typed but before Post; by throwing, it
// stops the save with the record still in edit state. True also comes back when there was nothing
// to save.
bool TCadTitulos::Grava(const std::function<void()> &antes)
{
    try {
        TFieldDataLink::AtualizaRegistro(*DM.TabTitulos);
        if (Editando()) {
            if (antes)
                antes();
            DM.TabTitulos->FieldByName(QStringLiteral("InPrevisao")) = cbxPrevisao->isChecked() ? 1 : 0;
            DM.TabTitulos->Post();
            m_novo = false;
        }
        return true;
    } catch (const std::exception &e) {
        MostraErro(e);
        return false;
    }
}

// Saves the title first and looks at the split among works afterwards, because the rows need a
// stored title. A wrong split thus does not undo the save; it only keeps the window open.
void TCadTitulos::btnOKClick()
{
    if (!Grava())
        return;
    if (ObrasVisiveis()) {
        const TField &obra = DM.TabTitulos->FieldByName(QStringLiteral("CdObra"));
        try {
            AbreObras();
            // A title with a work but no split gets one row for the whole: work 7 on a title of
            // 1500,00 becomes 7, 100 %, 1500,00. Existing rows are left as the user entered them.
            if (!obra.IsNull() && obra.AsInteger() > 0 && DM.TabObras->IsEmpty()) {
                DM.TabObras->Append();
                DM.TabObras->FieldByName(QStringLiteral("CdTitulo")) = DM.CdTituloAtual;
                DM.TabObras->FieldByName(QStringLiteral("CdObra")) = obra.AsInteger();
                DM.TabObras->FieldByName(QStringLiteral("PcRateio")) = 100;
                DM.TabObras->FieldByName(QStringLiteral("VlRateio")) = DM.TabTitulos->FieldByName(QStringLiteral("VlTitulo")).Value();
                DM.TabObras->Post();
                vwObras->Atualiza();
            }
        } catch (const std::exception &e) {
            // Drops the unfinished row so the dataset does not stay in insert state. The title
            // itself is already saved, and the check of the balance below still takes place.
            if (DM.TabObras->State() == TEstadoDataSet::dsInsert)
                DM.TabObras->Cancel();
            const auto *erro = dynamic_cast<const EErro *>(&e);
            MostraMensagem(erro ? erro->Mensagem() : QString::fromUtf8(e.what()), TTipoMensagem::Erro);
        }
        Moeda pc;
        const Moeda vl = DM.SaldoRateioObras(pc);
        const Moeda meio = Moeda::DeBruto(5000);
        // Both the percentage and the amount left over must pass the tolerance before the split is
        // refused, so a rounding remainder in just one of them does not hold the window.
        if (pc > meio && vl > meio) {
            MostraMensagem(MsgRateio, TTipoMensagem::Erro);
            // Grava has left insert and edit state, so the title is opened again to let the user
            // go on in the same window.
            Reabre();
            return;
        }
    }
    PodeFechar = true;
    accept();
}

void TCadTitulos::btnCancelaClick() { CancelaJanela(*this, *DM.TabTitulos); }

// The settlement needs a stored title, so a failed save ends here. The inner block destroys the
// settlement window before this one closes. Its result is not looked at: this window closes even
// if the settlement was cancelled.
void TCadTitulos::btnBaixarClick()
{
    if (!Grava())
        return;
    DM.CdBaixaAtual = 0;
    {
        TCadBaixas baixa(this, &DM);
        baixa.Incluir();
    }
    PodeFechar = true;
    accept();
}

// Saves the title, lets the installments window work on it through the same DM, then brings the
// title back with the new amounts.
void TCadTitulos::btnParcelamentoClick()
{
    // An amount under 1,00 is the clerk's to correct, not ours to invent.
    if (!Grava([this] {
            // Tested inside Grava after the typed amount has reached the record and before Post,
            // so a refused amount is not stored. An amount of exactly 1,00 passes.
            if (DM.TabTitulos->FieldByName(QStringLiteral("VlTitulo")).AsMoeda() < Moeda(1))
                throw EErroValidacao(QStringLiteral("VlTitulo"), TDMTitulos::MsgValorParcelamento);
        }))
        return;
    DM.TabTitulos->Close();
    Moeda parcela, total;
    {
        // The two amounts are copied inside the block because they belong to the window, which is
        // gone at its end.
        TCadParcelasTitulo parcelas(this, DM);
        AbreModal(parcelas);
        parcela = parcelas.VlParcela;
        total = parcelas.VlTotalParcelamento;
    }
    Reabre();
    // With 300,00 per installment from a plan of 900,00, the title now shows an amount of 300,00
    // and a total of 900,00. These values are only in the record being edited; they are stored
    // with the next save, by OK or by turning a page. Without generated installments the title
    // stays as it was.
    if (parcela > Moeda(0) && Editando()) {
        DM.TabTitulos->FieldByName(QStringLiteral("VlTitulo")) = parcela.ParaVariant();
        DM.TabTitulos->FieldByName(QStringLiteral("VlTotal")) = total.ParaVariant();
        DM.AtualizaSaldo();
    }
}

// The row carries the title's code, so the title is saved first, and a failure there keeps the row
// window from opening. The list is read again however that window was closed.
void TCadTitulos::btnIncluirObraClick()
{
    if (!Tenta([this] { SalvaEReabre(); }))
        return;
    TCadObraTitulo obra(this, DM);
    obra.Incluir();
    Tenta([this] { AbreObras(); });
}

// Puts DM.TabObras on the grid's current row and runs the given action on a window made for it.
// Grid rows count from 0 and records from 1, so row 2 is record 3; with no current row the first
// record is used. An empty list does nothing.
void TCadTitulos::ObraDaLinha(const std::function<void(TCadObraTitulo &)> &acao)
{
    if (DM.TabObras->IsEmpty())
        return;
    const QModelIndex i = grdObras->currentIndex();
    DM.TabObras->SetRecNo(i.isValid() ? i.row() + 1 : 1);
    TCadObraTitulo obra(this, DM);
    acao(obra);
    Tenta([this] { AbreObras(); });
}

void TCadTitulos::btnAlterarObraClick()
{
    ObraDaLinha([](TCadObraTitulo &o) { o.Alterar(); });
}

void TCadTitulos::btnExcluirObraClick()
{
    ObraDaLinha([](TCadObraTitulo &o) { o.Excluir(); });
}

// The bank is written directly and the account through Escolhido, so the check and the move of the
// focus happen once, on the account. By then the bank already matches it.
void TCadTitulos::EscolheConta()
{
    // The bank-account picker gives a bank and an account, both written.
    const QStringList partes =
        EscolheContaBancaria(this, DM.TabTitulos->FieldByName(QStringLiteral("CdBanco")).AsString());
    // A cancelled choice gives an empty list, and both fields keep their values.
    if (partes.size() != 2)
        return;
    if (!Editando())
        DM.TabTitulos->Edit();
    DM.TabTitulos->FieldByName(QStringLiteral("CdBanco")) = partes.at(0);
    Escolhido(QStringLiteral("NrConta"), partes.at(1));
}
