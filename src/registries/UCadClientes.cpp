/*
 * Builds and runs the customer window over the shared module DMC. The constructor lays out the
 * tabbed pages with a layout cursor (m_colunas, m_grade) that the building helpers move, and binds
 * the edits to Dados. Check boxes, combos and memos are not bound: AoMostrar loads them from the
 * row through CarregaControles, and btnOKClick writes them back before it posts. AoMostrar also
 * records the credit limit and its block flag, which btnOKClick compares with the new values to
 * write a history entry. Excluir and Transforma act on DMC.CdClienteAtual, so the caller must set
 * that key first.
 */
#include "UCadClientes.h"

#include "UCidades.h"
#include "UDamClientes.h"
#include "UDamConfigComissao.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "URotinasBanco.h"
#include "browse/UDBGrid.h"
#include "checks/UInscricaoEstadual.h"
#include "dialogs/UBrwExclusao.h"
#include "Formatos.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "widgets/UDBCnpjCpf.h"
#include "widgets/UDBDate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Switches the link look on or off. It starts from the label's present font, so size and family
// are kept.
void Aplica(QLabel *l, bool link)
{
    QFont f = l->font();
    f.setBold(link);
    f.setUnderline(link);
    l->setFont(f);
}
} // namespace

TCadClientes::TCadClientes(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadClientes"), QStringLiteral("Cadastro de Cliente"), *DMClientes),
      DMC(*DMClientes), TabComissoes(new TQuery(this))
{
    // Building the window forgets the current client, so a caller must set CdClienteAtual after
    // construction, not before. DMClientes must already exist, since the initializers dereference
    // it.
    DMC.CdClienteAtual = 0;
    // The ordering is appended as text, so ComandoListaRegras must name its main table C and end
    // where an ORDER BY can follow.
    TabComissoes->SQL = TDMConfigComissao::ComandoListaRegras(QStringLiteral("CdCliente")) +
                        QStringLiteral(" ORDER BY C.CdConfigComissao");
    NivelConsultaSemOK = true;
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    m_principal->addWidget(PageControl1, 0, 0, 1, 4);

    // ---- Dados Gerais
    tsDadosGerais = Pagina(QStringLiteral("Dados Gerais"), 2);
    const auto apara = [](TCustomDBEdit *, TFieldDataLink *, QString &t) { t = t.trimmed(); };
    for (const auto &[campo, rotulo] : {std::pair{"DsFantasia", "Fantasia"}, {"DsCliente", "Razão Social"}}) {
        TCustomDBEdit *e = Campo(campo, rotulo);
        e->setToolTip(QStringLiteral("Informações obrigatórias"));
        e->OnBeforeUpdateData = apara;
    }
    for (const auto &[campo, rotulo, tipo] : {std::tuple{"CdCnpj", "CNPJ (P.Jurídica)", mtCNPJ},
                                              std::tuple{"CdCpf", "CPF (P.Física)", mtCPF}}) {
        auto *e = new TDBCnpjCpf(this);
        // The object name equals the field name. ConfereDocumento and the error branch of
        // btnOKClick find the control by that name to put the focus back, so renaming it would
        // lose that.
        e->setObjectName(QString::fromLatin1(campo));
        e->SetMaskType(tipo);
        e->SetDataSource(Dados);
        e->SetDataField(QString::fromLatin1(campo));
        e->setFixedWidth(160);
        // A copy for each turn of the loop; the exit handler runs long after the loop variables
        // are gone, so it must capture by value.
        const bool cnpj = tipo == mtCNPJ;
        e->OnExit = [this, cnpj] { ConfereDocumento(cnpj); };
        Linha(QString::fromUtf8(rotulo), e);
    }
    Campo("CdExterior", "Código Exterior", {.Maiusculas = true, .Largura = 200});
    Campo("CdIe", "I.Estadual", {.Maiusculas = true, .Largura = 200})->OnExit = [this] { ConfereInscricao(); };
    Campo("CdIm", "I.Municipal", {.Maiusculas = true, .Largura = 160});
    Campo("CdRg", "RG", {.Largura = 200})->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) {
        t = t.trimmed().toUpper();
    };
    CampoCodigo(QStringLiteral("CdCidade"), QStringLiteral("Cidade"),
                [](int cd) { return DMParametros && DMParametros->ExisteCidade(cd); },
                [this] { return EscolheCadastro<TBrwCidades>(this); }, QStringLiteral("sbCidade"),
                QStringLiteral("Consulta Cidades"));
    // Shows text put together by MostraCidade from several fields, so it is bound to none and
    // takes no focus.
    edCidade = new TCustomDBEdit(this);
    edCidade->setObjectName(QStringLiteral("edCidade"));
    edCidade->setReadOnly(true);
    edCidade->setFocusPolicy(Qt::NoFocus);
    Linha(QString(), edCidade);
    Campo("DsEndereco", "Endereço");
    Campo("DsComplemento", "Bairro/Complem.");
    Campo("CdCep", "CEP", {.Largura = 100});
    Edit(QStringLiteral("CdCep"))->SetEditMask(QStringLiteral("99999\\-999;0; "));
    Campo("DsDDD", "DDD", {.SoLeitura = true, .Largura = 80});
    Coluna(1);
    for (const auto &[campo, rotulo] : {std::pair{"DsTelefone", "Telefone #1"}, {"DsTelefone2", "Telefone #2"},
                                        {"DsTelefone3", "Telefone #3"}, {"DsFax", "Fax"}, {"DsCelular", "Celular #1"},
                                        {"DsCelular2", "Celular #2"}}) {
        TCustomDBEdit *e = Campo(campo, rotulo, {.Maiusculas = true, .Largura = 160});
        e->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) { t = FormataTelefone(t.toUpper()); };
    }
    Campo("NrNextel", "Nextel ID", {.Maiusculas = true, .Largura = 160});
    Campo("DsDdg", "0800", {.Maiusculas = true, .Largura = 160});
    for (const auto &[campo, rotulo] : {std::pair{"DsEmail", "E-mail (;)"}, {"DsEmailNfe", "E-mail NF-e (;)"}}) {
        TCustomDBEdit *e = Campo(campo, rotulo);
        // Addresses are stored in lower case and parted by semicolons: "A/B" typed here is stored
        // as "a;b", the form the captions ask for.
        e->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) {
            t = t.toLower();
            if (!t.isEmpty())
                t.replace(QLatin1Char('/'), QLatin1Char(';'));
        };
    }
    // The captions exist only once Campo has made the rows. AoMostrar gives these two the link
    // look, and eventFilter leaves them out when it sets captions back to plain.
    lbEmail = Rotulo(QStringLiteral("DsEmail"));
    lbEmailNfe = Rotulo(QStringLiteral("DsEmailNfe"));
    for (QLabel *l : {lbEmail, lbEmailNfe}) {
        l->setToolTip(QStringLiteral("Clique aqui para enviar um e-mail"));
        l->setCursor(Qt::PointingHandCursor);
    }
    AcaoRotulo(QStringLiteral("DsEmail"), [this] { EnviaEmail(); });
    AcaoRotulo(QStringLiteral("DsEmailNfe"), [this] { EnviaEmail(); });
    Campo("DsSite", "Site WWW")->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) { t = t.toLower(); };
    // The existence checks passed to Codigo use DMParametros without a test because Codigo tests
    // the pointer first. They also see no empty code, which Codigo accepts by itself.
    Codigo("CdGrupo", "Tipo Cliente", "Tipo de Cliente",
           [](const QString &c) { return DMParametros->ExisteGrupoCliente(c.toInt()); }, "TBrwGrupoClientes", {},
           "sbGrupo", "Consulta Tipos de Clientes", "DsGrupo");
    Codigo("CdCategoria", "Categoria/Status", "Categoria",
           [](const QString &c) { return DMParametros->ExisteCategoria(c.toInt()); }, "TBrwCategorias",
           {QStringLiteral("C")}, "sbCategoria", "Consulta Categorias", "DsCategoria");
    // The closing false puts this field into m_semF2, and eventFilter then swallows F2 on it.
    Codigo("CdGrupoEmpresa", "Grupo Empresas", "Grupo de Empresa",
           [](const QString &c) { return DMParametros->ExisteGrupoEmpresa(c.toInt()); }, "TBrwGrupoEmpresa", {},
           "sbGrupoEmpresa", "Consulta Grupos de Empresas", "DsGrupoEmpresa", false);
    Codigo("CdRepresentanteAbertura", "Cliente Aberto por", "Vendedor",
           [](const QString &c) { return DMParametros->ExisteRepresentante(c.toInt()); }, "TBrwRepresentantes", {},
           "sbRepresentanteAbertura", "Consulta Vendedores", "DsRepresentanteAbertura");
    // The field stores the position in this list, not the number in the caption: "9=Não
    // Contribuinte" is stored as 2. Changing the order of the items would change the meaning of
    // stored rows.
    cbContribuinteIcms = new QComboBox(this);
    cbContribuinteIcms->setObjectName(QStringLiteral("cbContribuinteIcms"));
    cbContribuinteIcms->addItems({QStringLiteral("1=Contribuinte"), QStringLiteral("2=Isento"),
                                  QStringLiteral("9=Não Contribuinte")});
    Linha(QStringLiteral("Contribuinte ICMS"), cbContribuinteIcms);
    chkStatus = new QCheckBox(QStringLiteral("Ativo/Inativo"), this);
    chkStatus->setObjectName(QStringLiteral("chkStatus"));
    Linha(QString(), chkStatus);
    // From here rows go into the group box, until the next Coluna call takes the cursor out again.
    GrupoPagina(QStringLiteral(" Bloqueio/Inativação "));
    Codigo("CdMotivoBloqueio", "Motivo", "Motivo Bloqueio",
           [](const QString &c) { return DMParametros->ExisteMotivoBloqueio(c.toInt()); }, "TBrwMotivosBloqueio", {},
           "sbMotivoBloqueio", "Consulta Motivos Bloqueio", "DsMotivoBloqueio");
    Data("DtMotivoBloqueio", "Data");
    Coluna(1);
    GrupoPagina(QStringLiteral(" Datas Especiais "));
    Data("DtClienteDesde", "Cliente Desde");
    Data("DtNascimento", "Nascimento/Aniversário");
    Data("DtFundacao", "Fundação Empresa");
    Coluna(1);

    // ---- Observações
    tsObservacoes = Pagina(QStringLiteral("Observações"));
    Memo(QStringLiteral("DsObservacoes"),
         QStringLiteral("Observações Financeiras (lança automaticamente para pedidos novos)"));
    Memo(QStringLiteral("DsObservacoesExpedicao"),
         QStringLiteral("Observações Expedição (lança automaticamente para pedidos novos)"));
    Memo(QStringLiteral("DsObservacoesInternas"), QStringLiteral("Observações Administrativas/Confidenciais (uso interno)"));
    chkConferencia = new QCheckBox(QStringLiteral("Processo de Conferência"), this);
    chkConferencia->setObjectName(QStringLiteral("chkConferencia"));
    Linha(QString(), chkConferencia);
    chkPrioridade = new QCheckBox(QStringLiteral("Prioridade nos Pedidos"), this);
    chkPrioridade->setObjectName(QStringLiteral("chkPrioridade"));
    Linha(QString(), chkPrioridade);
    // Hidden and in no layout, yet still loaded by CarregaControles and written by btnOKClick, so
    // that saving keeps a stored InTipoColeta of 0 to 2.
    cbTipoColeta = new QComboBox(this);
    cbTipoColeta->addItems({QStringLiteral("Semanal"), QStringLiteral("Quinzenal"), QStringLiteral("Mensal")});
    cbTipoColeta->hide();

    // ---- Configurações
    tsConfiguracoes = Pagina(QStringLiteral("Configurações"), 2);
    Codigo("CdRepresentante", "1o. Vendedor", "Vendedor",
           [](const QString &c) { return DMParametros->ExisteRepresentante(c.toInt()); }, "TBrwRepresentantes", {},
           "sbRepresentante", "Consulta Vendedores", "DsRepresentante");
    Codigo("CdRepresentante2", "2o. Vendedor", "Vendedor",
           [](const QString &c) { return DMParametros->ExisteRepresentante(c.toInt()); }, "TBrwRepresentantes", {},
           "sbRepresentante2", "Consulta Vendedores", "DsRepresentante2");
    Codigo("CdCondicao", "Condição Pagto.", "Condição de pagamento",
           [](const QString &c) { return DMParametros->ExisteCondicao(c.toInt(), QString()); }, "TBrwCondicoesPagto",
           {0, false, false}, "sbCondicao", "Consulta Condições de Pagamento", "DsCondicao");
    Codigo("CdTransportadora", "Transportadora", "Transportadora",
           [](const QString &c) { return DMParametros->ExisteTransportadora(c.toInt()); }, "TBrwTransportadoras", {},
           "sbTransportadora", "Consulta Transportadoras", "DsTransportadora");
    Codigo("CdListaPreco", "Lista de Preços", "Lista de Preços",
           [](const QString &c) { return DMParametros->ExisteListaPreco(c.toInt()); }, "TBrwListaPrecos", {},
           "sbListaPreco", "Consulta Lista de Preços", "DsListaPreco");
    Codigo("CdModeloPadrao", "Modelo Proposta", "Modelo Padrão",
           [](const QString &c) { return DMParametros->ExisteModeloProposta(c.toInt()); }, "TBrwPropostas", {},
           "sbModeloPadrao", "Consulta Modelos", "DsModeloPadrao");
    Codigo("CdBanco", "Banco 1", "Banco", [](const QString &c) { return DMParametros->ExisteBanco(c); },
           "TBrwBancosContas", {}, "sbBanco", "Consulta Bancos", "DsBanco");
    Codigo("CdBanco2", "Banco 2", "Banco", [](const QString &c) { return DMParametros->ExisteBanco(c); },
           "TBrwBancosContas", {}, "sbBanco2", "Consulta Bancos", "DsBanco2");
    for (const char *c : {"CdBanco", "CdBanco2"})
        Edit(QString::fromLatin1(c))->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) {
            t = t.toUpper();
        };
    Campo("NrAgencia", "Agência", {.Maiusculas = true, .Largura = 120});
    Campo("NrConta", "Conta Corrente", {.Maiusculas = true, .Largura = 160});
    Coluna(1);
    GrupoPagina(QStringLiteral(" Impostos "));
    Campo("PcIcms", "ICMS Padrão", {.Decimal = true, .Largura = 100});
    Codigo("CdNaturezaFiscal", "CFOP Padrão", "CFOP", [](const QString &c) { return DMParametros->ExisteNatureza(c); },
           "TBrwNaturezas", {true, QStringLiteral("S"), QString()}, "sbNaturezaFiscal", "Consulta Naturezas",
           "DsNaturezaFiscal");
    Edit(QStringLiteral("CdNaturezaFiscal"))->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) {
        t = t.toUpper();
    };
    AvancaAposEscolha = {QStringLiteral("cdbanco"), QStringLiteral("cdbanco2"), QStringLiteral("cdnaturezafiscal"),
                         QStringLiteral("cdmodelopadrao")};
    // The position is the stored value here too: 0 Lucro Presumido, 1 Lucro Real, 2 Simples
    // Nacional.
    cbCategoriaImpostos = new QComboBox(this);
    cbCategoriaImpostos->setObjectName(QStringLiteral("cbCategoriaImpostos"));
    cbCategoriaImpostos->addItems({QStringLiteral("Lucro Presumido"), QStringLiteral("Lucro Real"),
                                   QStringLiteral("Simples Nacional")});
    Linha(QStringLiteral("Categoria"), cbCategoriaImpostos);
    Coluna(1);
    GrupoPagina(QStringLiteral(" Suframa / Zona Franca "));
    Campo("NrSuframa", "Inscrição", {.Largura = 160})->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) {
        t = t.trimmed().toUpper();
    };
    Data("DtValidadeSuframa", "Vencimento");
    chkCreditoIcms = new QCheckBox(QStringLiteral("Crédito ICMS"), this);
    chkCreditoIcms->setObjectName(QStringLiteral("chkCreditoIcms"));
    Linha(QString(), chkCreditoIcms);
    Coluna(1);

    // ---- Limite de Crédito
    tsLimite = Pagina(QStringLiteral("Limite de Crédito"));
    GrupoPagina(QStringLiteral(" Limite de Crédito "));
    Campo("VlLimite", "Valor Limite", {.Decimal = true, .Largura = 140});
    Data("DtLimite", "Data");
    Campo("DsAnalistaLimite", "Analista");
    chkLimiteBloqueado = new QCheckBox(QStringLiteral("Limite Bloqueado ?"), this);
    chkLimiteBloqueado->setObjectName(QStringLiteral("chkLimiteBloqueado"));
    Linha(QString(), chkLimiteBloqueado);
    Memo(QStringLiteral("DsObservacoesLimite"), QStringLiteral("Observações"));
    Coluna(0);

    // ---- Endereços
    tsEnderecos = Pagina(QStringLiteral("Endereços"));
    // One loop builds both address groups by adding the suffix to each name: "CdCidade" and
    // "Entrega" give the field CdCidadeEntrega and the button sbCidadeEntrega. The dataset needs
    // the whole set of fields for both suffixes.
    for (const auto &[sufixo, titulo] :
         {std::pair{"Entrega", " Endereço de Entrega - Informar somente se for diferente do Endereço Padrão "},
          {"Cobranca", " Endereço de Cobrança - Somente se for diferente do End. Padrão e de Entrega "}}) {
        const QString s = QString::fromLatin1(sufixo);
        GrupoPagina(QString::fromUtf8(titulo));
        CampoCodigo(QStringLiteral("CdCidade") + s, QStringLiteral("Cidade"),
                    [](int cd) { return DMParametros && DMParametros->ExisteCidade(cd); },
                    [this] { return EscolheCadastro<TBrwCidades>(this); }, QStringLiteral("sbCidade") + s,
                    QStringLiteral("Consulta Cidades"), QStringLiteral("DsCidade") + s);
        Campo(QStringLiteral("DsEndereco") + s, QStringLiteral("Endereço"));
        Campo(QStringLiteral("DsComplemento") + s, QStringLiteral("Bairro/Complem."));
        Campo(QStringLiteral("CdCep") + s, QStringLiteral("CEP"), {.Largura = 100});
        Edit(QStringLiteral("CdCep") + s)->SetEditMask(QStringLiteral("99999\\-999;0; "));
        // Leaves the group box just filled; without it the second group would be built inside the
        // first.
        Coluna(0);
    }

    MontaListas();
    m_colunas.clear();  // the lists fill their pages
    // Puts the cursor back on the window's own grid, so that later rows do not land in the last
    // page.
    m_grade = m_principal;
    Fecha();

    // The signal comes when the new page is already in front, so a refusal has to be undone.
    // m_pagina holds the last accepted page: going from 0 to 2 with MudaPagina answering false
    // brings page 0 back.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int nova) {
        if (m_mudandoPagina)
            return;
        if (!MudaPagina()) {
            // setCurrentIndex emits this same signal; the flag makes the nested calls return at
            // once instead of running MudaPagina again.
            m_mudandoPagina = true;
            PageControl1->setCurrentIndex(m_pagina);
            // A wrong code on another page: that page comes to the front.
            MostraPaginaDe(QApplication::focusWidget());
            // Read back from the control, because the call above may have brought up a page other
            // than the one restored.
            m_pagina = PageControl1->currentIndex();
            m_mudandoPagina = false;
            return;
        }
        m_pagina = nova;
    });
    connect(Dados, &TDataSet::CampoMudou, this, [this](TField *f) {
        // The city's name and state are worked out after its code is stored.
        const QString nome = f->FieldName();
        if (nome.compare(QLatin1String("CdCidade"), Qt::CaseInsensitive) == 0 ||
            nome.compare(QLatin1String("DsCidade"), Qt::CaseInsensitive) == 0)
            MostraCidade();
        // The state registration is checked against the state, so a new state calls for a new
        // check even when the number did not change.
        if (nome.compare(QLatin1String("CdEstado"), Qt::CaseInsensitive) == 0)
            ConfereInscricao();
    });
    // These two boxes write to the row at once, while the other boxes wait for OK. That is why
    // CarregaControles blocks the signals of just these two.
    connect(chkStatus, &QCheckBox::toggled, this, [this](bool v) { GravaMarca(QStringLiteral("InStatus"), v); });
    connect(chkConferencia, &QCheckBox::toggled, this, [this](bool v) { GravaMarca(QStringLiteral("InConferencia"), v); });
}

// DMC is only referenced here and outlives the window, so its datasets have to be closed by hand
// or they would stay open. The casts give the list one element type.
TCadClientes::~TCadClientes()
{
    for (TDataSet *ds : {static_cast<TDataSet *>(DMC.TabPessoasContato), static_cast<TDataSet *>(DMC.TabAtividades),
                         static_cast<TDataSet *>(DMC.TabFornecedores), static_cast<TDataSet *>(DMC.vwHistoricos),
                         static_cast<TDataSet *>(DMC.TabClientes), static_cast<TDataSet *>(TabComissoes)})
        ds->Close();
}

// ---------------------------------------------------------------------------
// Building

void TCadClientes::FimPagina()
{
    // The fields keep their height; the space left goes below them.
    for (QWidget *c : std::as_const(m_colunas)) {
        // The cast holds because Pagina gives each column widget a QGridLayout.
        auto *g = static_cast<QGridLayout *>(c->layout());
        // Rows count from 0, so rowCount is the first free row: with rows 0 to 7 the stretch goes
        // to row 8, below the fields.
        g->setRowStretch(g->rowCount(), 1);
    }
    // Pagina appends to this list and Coluna counts from its start, so columns of a finished page
    // must not stay in it.
    m_colunas.clear();
}

// Finishes the page before, then adds a tab with its columns side by side and sets the cursor on
// the first. No later call finishes the last page, so the constructor clears m_colunas itself.
QWidget *TCadClientes::Pagina(const QString &titulo, int colunas)
{
    FimPagina();
    auto *p = new QWidget(PageControl1);
    PageControl1->addTab(p, titulo);
    auto *h = new QHBoxLayout(p);
    for (int i = 0; i < colunas; ++i) {
        auto *c = new QWidget(p);
        auto *g = new QGridLayout(c);
        g->setColumnStretch(1, 1);
        g->setContentsMargins(0, 0, 0, 0);
        h->addWidget(c, 1);
        m_colunas << c;
    }
    Coluna(0);
    return p;
}

// Moves the cursor to the outer grid of column n, which also leaves an open group box. n must be
// below the count given to Pagina; beyond it value gives a null widget, which is dereferenced.
void TCadClientes::Coluna(int n)
{
    m_grade = static_cast<QGridLayout *>(m_colunas.value(n)->layout());
    m_grade->setRowStretch(m_grade->rowCount(), 0);
}

// Adds the box below the rows present and moves the cursor inside it. A second call without Coluna
// in between would nest the new box in this one.
QGroupBox *TCadClientes::GrupoPagina(const QString &titulo)
{
    auto *g = new QGroupBox(titulo, m_grade->parentWidget());
    m_grade->addWidget(g, m_grade->rowCount(), 0, 1, 4);
    m_grade = new QGridLayout(g);
    m_grade->setColumnStretch(1, 1);
    return g;
}

// Makes an unbound text box. The entry in m_memos is what gets it loaded and saved, by
// CarregaControles and GravaControles; a memo made in another way would be left out of both.
QPlainTextEdit *TCadClientes::Memo(const QString &campo, const QString &rotulo)
{
    auto *m = new QPlainTextEdit(this);
    m->setObjectName(campo);
    // Without this the Tab key would type a tab into the text and keep the keyboard user in the
    // box.
    m->setTabChangesFocus(true);
    auto *l = new QLabel(rotulo, m_grade->parentWidget());
    l->setBuddy(m);
    m_grade->addWidget(l, m_grade->rowCount(), 0, 1, 4);
    // rowCount is asked again after the caption was added, so the box lands one row below it.
    m_grade->addWidget(m, m_grade->rowCount(), 0, 1, 4);
    m_memos << std::pair{m, campo};
    return m;
}

TDBDate *TCadClientes::Data(const QString &campo, const QString &rotulo)
{
    auto *d = new TDBDate(this);
    d->setObjectName(campo);
    d->SetDataSource(Dados);
    d->SetDataField(campo);
    d->CancelButton = btnCancela;
    d->setFixedWidth(110);
    auto *resto = new QWidget(this);
    Linha(rotulo, d, resto);
    return d;
}

// Adds a code field with its picker button and description. The picker is given by its registered
// name and looked up when it is used, so this window needs no header for it.
TCustomDBEdit *TCadClientes::Codigo(const char *campo, const char *rotulo, const char *mensagem,
                                    std::function<bool(const QString &)> existe, const char *picker,
                                    const QVariantList &args, const char *botao, const char *dica,
                                    const char *descricao, bool f2)
{
    const QString c = QString::fromLatin1(campo), p = QString::fromLatin1(picker);
    // The number handed to the check is ignored and the text is read from the row, because bank
    // and CFOP codes are text: "001" would become 1 as a number. An empty code passes, so these
    // fields are optional here. A filled one is refused while DMParametros is null.
    TCustomDBEdit *e = CampoCodigo(
        c, QString::fromUtf8(mensagem),
        [this, c, existe](int) {
            const QString valor = Dados->FieldByName(c).AsString().trimmed();
            return valor.isEmpty() || (DMParametros && existe(valor));
        },
        [this, p, args] { return Escolhas::Escolhe(p, this, args); }, QString::fromLatin1(botao),
        QString::fromUtf8(dica), QString::fromLatin1(descricao));
    // CampoCodigo gets the wording for messages, and the caption is replaced afterwards: the
    // second salesman's field is captioned "2o. Vendedor", while "Vendedor" was passed as its
    // message name.
    Rotulo(c)->setText(QString::fromUtf8(rotulo));
    // AoMostrar uses this map to disable buttons whose picker is not registered. It derives the
    // button from the field, CdGrupo giving sbGrupo, so the name passed as botao has to follow
    // that form.
    m_pickers.insert(c, p);
    if (!f2)
        m_semF2 << c.toLower();
    return e;
}

QPushButton *TCadClientes::BotaoLista(const QString &acao, const QString &lista) const
{
    // List buttons are named from action and list, and the lookup gives null when there is no such
    // button. Callers that do not test the result rely on the name being right.
    return findChild<QPushButton *>(QStringLiteral("btn") + acao + lista);
}

// ---------------------------------------------------------------------------
// Entries

int TCadClientes::Incluir()
{
    return TCadPadrao::Incluir();
}

int TCadClientes::Alterar(bool SomenteLeitura)
{
    return TCadPadrao::Alterar(SomenteLeitura);
}

// Reopens the client by key and answers whether the row is still there, so a client deleted in the
// meantime gives false.
bool TCadClientes::PosicionaLinha()
{
    DMC.AbreCliente(DMC.CdClienteAtual);
    return !DMC.TabClientes->IsEmpty();
}

bool TCadClientes::Excluir()
{
    if (!Pergunta(MsgConfirmaExclusao))
        return false;
    // The key is copied so that the check, the deletion and the audit all speak of the same
    // client.
    const int cd = DMC.CdClienteAtual;
    TBrwExclusao exclusao(this);
    if (!exclusao.VerificaCliente(cd))
        return false;
    try {
        // Read before the procedure runs, because the audit entry needs the name after the client
        // is gone.
        const QString nome = DMParametros ? DMParametros->NomeCliente(cd) : QString();
        DMC.SPExcluirCliente->ClearParams();
        DMC.SPExcluirCliente->SetParam(QStringLiteral("@CdCliente"), cd);
        DMC.SPExcluirCliente->ExecProc();
        if (DMParametros)
            DMParametros->GravarAuditoria(QStringLiteral("Clientes"), QString::number(cd), QStringLiteral("E"), nome);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return false;
    }
    return true;
}

// InTipo 0 turns a prospect into a client and 1 turns a client into a prospect. False means the
// user declined, the row was not found or the save failed; only the last shows a message.
bool TCadClientes::Transforma(int InTipo)
{
    if (!Pergunta(InTipo == 0 ? QStringLiteral("Deseja realmente transformar este Contato/Prospect em Cliente ?")
                              : QStringLiteral("Deseja realmente transformar este Cliente em Contato/Prospect ?")))
        return false;
    try {
        DMC.AbreCliente(DMC.CdClienteAtual);
        if (DMC.TabClientes->IsEmpty())
            return false;
        DMC.TabClientes->Edit();
        DMC.TabClientes->FieldByName(QStringLiteral("InTipo")).SetValue(InTipo);
        DMC.TabClientes->Post();
    } catch (const EErro &e) {
        // A failed Post leaves the row in edit state; it is cancelled so that the shared dataset
        // is not left with a pending change.
        if (Editando(*DMC.TabClientes))
            DMC.TabClientes->Cancel();
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return false;
    }
    return true;
}

// Saves a minimal client first, with the one name in both name fields, and then opens the window
// on it. The row is already posted, so Cancela in that window does not remove it and its key is
// returned either way.
int TCadClientes::IncluiClienteProspect(const QString &Nome, const QString &Telefone, const QString &Fax)
{
    try {
        DMC.AbreCliente(0);
        DMC.TabClientes->Append();
        for (const auto &[campo, valor] : {std::pair{"DsFantasia", Nome}, {"DsCliente", Nome}, {"DsTelefone", Telefone},
                                           {"DsFax", Fax}})
            DMC.TabClientes->FieldByName(QString::fromLatin1(campo)).SetValue(valor);
        DMC.TabClientes->Post();
    } catch (const EErro &e) {
        if (Editando(*DMC.TabClientes))
            DMC.TabClientes->Cancel();
        // Passed on after the clean-up, unlike in Excluir and Transforma: the caller has to handle
        // the message, and no key is returned.
        throw;
    }
    // Read after Post, when CdClienteAtual must hold the key of the new row; Alterar then works on
    // that same key.
    const int cd = DMC.CdClienteAtual;
    Alterar(false);
    return cd;
}

// ---------------------------------------------------------------------------
// Showing

void TCadClientes::AoMostrar()
{
    // Going back to the first page emits currentChanged; the flag keeps that from being taken for
    // a page change by the user, with its checks.
    m_mudandoPagina = true;
    PageControl1->setCurrentIndex(0);
    m_mudandoPagina = false;
    m_pagina = 0;
    m_comissoesAbertas = false;
    const bool soLeitura = SomenteLeitura();
    for (TDBCnpjCpf *e : findChildren<TDBCnpjCpf *>())
        e->Validar = DMParametros && DMParametros->InValidaCpfCnpj;
    QPalette azul = lbEmail->palette();
    azul.setColor(QPalette::WindowText, Qt::blue);
    for (QLabel *l : {lbEmail, lbEmailNfe}) {
        l->setPalette(azul);
        Aplica(l, true);
    }
    CarregaControles();
    const TField &limite = Dados->FieldByName(QStringLiteral("VlLimite"));
    // The starting values for the comparison in btnOKClick, so they must be taken before the user
    // can edit. A null limit counts as zero.
    DMC.VlLimiteAnterior = limite.IsNull() ? Moeda() : limite.AsMoeda();
    DMC.InLimiteBloqueadoAnterior = Dados->FieldByName(QStringLiteral("InLimiteBloqueado")).AsInteger();
    for (QWidget *w : {static_cast<QWidget *>(chkStatus), static_cast<QWidget *>(chkPrioridade),
                       static_cast<QWidget *>(chkLimiteBloqueado), static_cast<QWidget *>(chkCreditoIcms),
                       static_cast<QWidget *>(cbContribuinteIcms), static_cast<QWidget *>(cbCategoriaImpostos)})
        w->setEnabled(!soLeitura);
    chkConferencia->setEnabled(!soLeitura && Login && Login->InAdministrador);
    // A user who is a salesman may not change the salesmen of a client, so both fields and their
    // buttons are locked.
    if (Login && Login->CdRepresentante > 0)
        for (const char *c : {"CdRepresentante", "CdRepresentante2"}) {
            Edit(QString::fromLatin1(c))->setEnabled(false);
            Botao(c == QLatin1String("CdRepresentante") ? QStringLiteral("sbRepresentante")
                                                         : QStringLiteral("sbRepresentante2"))
                ->setEnabled(false);
        }
    // A picker no unit registered cannot be offered.
    for (auto it = m_pickers.cbegin(); it != m_pickers.cend(); ++it)
        if (!Escolhas::Existe(it.value()))
            if (QToolButton *b = Botao(QStringLiteral("sb") + it.key().mid(2)))
                b->setEnabled(false);
    const bool prospect = DMC.InTipoCliente == 1;
    setWindowTitle((prospect ? QStringLiteral("Cadastro de Contato/Prospect") : QStringLiteral("Cadastro de Cliente")) +
                   QStringLiteral(" - #") + Dados->FieldByName(QStringLiteral("CdCliente")).AsString());
    // Hiding a tab keeps the indexes of the others, so m_pagina stays valid whether a client or a
    // prospect is shown.
    for (QWidget *p : {tsConfiguracoes, tsAtividades, tsRepresentadas, tsComissoes})
        PageControl1->setTabVisible(PageControl1->indexOf(p), !prospect);
    const bool consulta = Login && (Login->InContraSenha == 2 || Login->InContraSenha == 3);
    // Lists worked through a menu window map to the start of its name, and the action completes
    // it, as in "TCadPessoasContato." with "Incluir". Atividades is absent because it works
    // through a picker.
    const QHash<QString, QString> janelas = {{Pessoas, QStringLiteral("TCadPessoasContato.")},
                                             {Historico, QStringLiteral("TCadHistoricoClientes.")},
                                             {Representadas, QStringLiteral("TCadFornecedoresClientes.")},
                                             {Comissoes, QStringLiteral("TCadConfigComissao.")}};
    for (const QString &lista : {Historico, Pessoas, Atividades, Representadas, Comissoes})
        for (const QString &acao : {QStringLiteral("Incluir"), QStringLiteral("Alterar"), QStringLiteral("Excluir")}) {
            // Users with InContraSenha 2 or 3 may still work on the history, but not on the other
            // lists. A read-only window locks all five.
            bool habilita = !soLeitura && (lista == Historico || !consulta);
            // On top of the rights, the window or picker behind the button must be registered.
            // Deleting an activity needs neither, so that button depends on the rights alone.
            if (janelas.contains(lista))
                habilita = habilita && JanelasMenu::Existe(janelas.value(lista) + acao);
            else if (acao != QLatin1String("Excluir"))
                habilita = habilita && Escolhas::Existe(QStringLiteral("TBrwAtividades"));
            // The result is used without a test, so all 15 buttons, three for each of the five
            // lists, must have been built.
            BotaoLista(acao, lista)->setEnabled(habilita);
        }
    MostraCidade();
    setWindowState(windowState() | Qt::WindowMaximized);
    Edit(QStringLiteral("DsFantasia"))->setFocus();
}

void TCadClientes::CarregaControles()
{
    const auto valor = [this](const char *c) { return Dados->FieldByName(QString::fromLatin1(c)).AsInteger(); };
    // A stored value outside the list shows no selection: with three items, 3 or -1 gives index
    // -1.
    const auto posicao = [](QComboBox *cb, int v) { cb->setCurrentIndex(v >= 0 && v < cb->count() ? v : -1); };
    // Their toggled signals write to the row, so loading the boxes unblocked could mark a row as
    // changed that the user has not touched.
    QSignalBlocker b1(chkStatus), b2(chkConferencia);
    posicao(cbCategoriaImpostos, valor("InCategoriaImpostos"));  // a missing regime counts as 0
    chkStatus->setChecked(valor("InStatus") == 1);
    chkConferencia->setChecked(valor("InConferencia") == 1);
    chkPrioridade->setChecked(valor("InPrioridade") == 1);
    chkLimiteBloqueado->setChecked(valor("InLimiteBloqueado") == 1);
    chkCreditoIcms->setChecked(valor("InCreditoIcmsSuframa") == 1);
    posicao(cbTipoColeta, valor("InTipoColeta"));
    posicao(cbContribuinteIcms, valor("InContribuinteIcms"));
    for (const auto &[memo, campo] : std::as_const(m_memos)) {
        memo->setPlainText(Dados->FieldByName(campo).AsString());
        memo->setReadOnly(SomenteLeitura());
    }
}

void TCadClientes::GravaControles()
{
    if (!Editando(*Dados))
        return;
    // Writes a memo only when its text differs, so untouched ones do not alter the row. Texts are
    // cut at 4000 characters: one of 4100 loses its last 100.
    for (const auto &[memo, campo] : std::as_const(m_memos)) {
        const QString texto = memo->toPlainText();
        TField &f = Dados->FieldByName(campo);
        if (texto != f.AsString())
            f.SetValue(texto.left(4000));
    }
}

void TCadClientes::GravaMarca(const QString &campo, bool marcado)
{
    // Does nothing unless the row is being inserted or edited, since a field cannot take a value
    // outside those states.
    if (Editando(*Dados))
        Dados->FieldByName(campo).SetValue(marcado ? 1 : 0);
}

void TCadClientes::MostraCidade()
{
    // City and state are joined, then region and country only where filled: "Itajaí", "SC", no
    // region and "Brasil" give "Itajaí/SC/Brasil". Without a city code the box is emptied.
    QString texto;
    if (Dados->Active() && !Dados->FieldByName(QStringLiteral("CdCidade")).IsNull()) {
        const auto f = [this](const char *c) { return Dados->FieldByName(QString::fromLatin1(c)).AsString(); };
        texto = f("DsCidade") + QLatin1Char('/') + f("CdEstado");
        if (!f("DsRegiao").isEmpty())
            texto += QLatin1Char('/') + f("DsRegiao");
        if (!f("DsPais").isEmpty())
            texto += QLatin1Char('/') + f("DsPais");
    }
    edCidade->setText(texto);
}

// ---------------------------------------------------------------------------
// Field checks

void TCadClientes::ConfereDocumento(bool cnpj)
{
    // On exit the focus is already on the next control. Someone on the way to Cancela should not
    // be stopped by a question about a number about to be dropped.
    if (QApplication::focusWidget() == btnCancela || !Dados->Active())
        return;
    const QString numero = Dados->FieldByName(cnpj ? QStringLiteral("CdCnpj") : QStringLiteral("CdCpf")).AsString().trimmed();
    // No number, no duplicate.
    if (numero.isEmpty())
        return;
    QString nome;
    int outro = 0;
    try {
        // One of the two numbers is passed and the other left empty. The client's own key goes
        // along so that its own row does not count as a duplicate.
        outro = DMC.ClienteComDocumento(cnpj ? numero : QString(), cnpj ? QString() : numero,
                                        Dados->FieldByName(QStringLiteral("CdCliente")).AsInteger(), &nome);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    if (outro == 0)
        return;
    // The calls to arg bind tighter than the plus signs, so each half fills its own %1 and the
    // number cannot mix with name and code.
    const QString texto =
        (cnpj ? QStringLiteral("ATENÇÃO: Já existe um Cliente cadastrado com este CNPJ: \"%1\".").arg(FormataCnpj(numero))
              : QStringLiteral("ATENÇÃO: Já existe um Cliente cadastrado com este CPF: \"%1\".").arg(FormataCpf(numero))) +
        QStringLiteral("\nCliente: %1 (código: %2)\nContinuar ?").arg(nome).arg(outro);
    // No puts the user back into the number; the warning never blocks.
    if (!Pergunta(texto))
        if (QWidget *w = findChild<QWidget *>(cnpj ? QStringLiteral("CdCnpj") : QStringLiteral("CdCpf")))
            w->setFocus();
}

void TCadClientes::ConfereInscricao()
{
    if (QApplication::focusWidget() == btnCancela)
        return;
    ConfereInscricaoEstadual(*Dados, QStringLiteral("CdIe"), QStringLiteral("CdEstado"), false);
}

void TCadClientes::EnviaEmail()
{
    // Only a value that looks like addresses, as an encoded URL through the
    // desktop's opener, never a shell.
    const QString email = Dados->Active() ? Dados->FieldByName(QStringLiteral("DsEmail")).AsString().trimmed() : QString();
    if (!EmailValido(email))
        return;
    QDesktopServices::openUrl(UrlEmail(email));
}

bool TCadClientes::EmailValido(const QString &email)
{
    // Each address needs one @ and a dot after it, with no space, separator, quote, & or ?. The
    // last two would start extra fields in a mailto link.
    static const QRegularExpression endereco(QStringLiteral("^[^@\\s;<>\"'&?]+@[^@\\s;<>\"'&?]+\\.[^@\\s;<>\"'&?]+$"));
    // A text without @ is refused here, since one that yields an empty list would otherwise pass
    // the loop below untested. In a list, one bad address refuses the whole.
    if (!email.contains(QLatin1Char('@')))
        return false;
    for (const QString &e : ListaEmails(email))
        if (!endereco.match(e).hasMatch())
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Pages and lists

// ---------------------------------------------------------------------------
// OK and Cancela

void TCadClientes::btnOKClick()
{
    // With nothing pending, as in a read-only view, OK just closes: no check, no save and no audit
    // entry.
    if (!Editando(*Dados)) {
        PodeFechar = true;
        done(TBrwPadrao::mrOk);
        return;
    }
    // Decided before Post, which ends the insert state. m_inclusao is tested as well, because a
    // row that a page change has already saved is no longer in that state.
    const QString operacao =
        m_inclusao || Dados->State() == TEstadoDataSet::dsInsert ? QStringLiteral("I") : QStringLiteral("A");
    QString textoLimite, textoBloqueio;
    try {
        // Brings text still sitting in an edit into the row first; the checks below read the row
        // and would otherwise see the old value.
        TFieldDataLink::AtualizaRegistro(*Dados);
        if (!ConfereCodigos())
            return;
        ConfereInscricaoEstadual(*Dados, QStringLiteral("CdIe"), QStringLiteral("CdEstado"), true);
        GravaControles();
        const QString nome = Dados->FieldByName(QStringLiteral("DsCliente")).AsString();
        const auto tamanho = [this](const char *c) {
            return Dados->FieldByName(QString::fromLatin1(c)).AsString().trimmed().size();
        };
        // The first document with 9 or more characters sets the kind of person, in the order CPF,
        // CNPJ, foreign code. An 11-digit CPF gives 0 even when a CNPJ is filled too. With none
        // long enough, InTipoPessoa stays as it was.
        if (tamanho("CdCpf") >= 9)
            Dados->FieldByName(QStringLiteral("InTipoPessoa")).SetValue(0);
        else if (tamanho("CdCnpj") >= 9)
            Dados->FieldByName(QStringLiteral("InTipoPessoa")).SetValue(1);
        else if (tamanho("CdExterior") >= 9)
            Dados->FieldByName(QStringLiteral("InTipoPessoa")).SetValue(2);
        // No selection is stored as null here, while the regime and the collection period fall
        // back to 0.
        const auto pos = [](QComboBox *cb) { return cb->currentIndex() < 0 ? QVariant() : QVariant(cb->currentIndex()); };
        // A regime never chosen is the list's first position.
        Dados->FieldByName(QStringLiteral("InCategoriaImpostos")).SetValue(std::max(0, cbCategoriaImpostos->currentIndex()));
        Dados->FieldByName(QStringLiteral("InStatus")).SetValue(chkStatus->isChecked() ? 1 : 0);
        Dados->FieldByName(QStringLiteral("InConferencia")).SetValue(chkConferencia->isChecked() ? 1 : 0);
        Dados->FieldByName(QStringLiteral("InPrioridade")).SetValue(chkPrioridade->isChecked() ? 1 : 0);
        Dados->FieldByName(QStringLiteral("InLimiteBloqueado")).SetValue(chkLimiteBloqueado->isChecked() ? 1 : 0);
        Dados->FieldByName(QStringLiteral("InCreditoIcmsSuframa")).SetValue(chkCreditoIcms->isChecked() ? 1 : 0);
        Dados->FieldByName(QStringLiteral("InTipoColeta")).SetValue(std::max(0, cbTipoColeta->currentIndex()));
        Dados->FieldByName(QStringLiteral("InContribuinteIcms")).SetValue(pos(cbContribuinteIcms));
        if (Dados->FieldByName(QStringLiteral("InStatus")).AsInteger() == 0 &&
            Dados->FieldByName(QStringLiteral("CdMotivoBloqueio")).IsNull()) {
            // The reason field is on the first page, which must be in front before the catch below
            // can usefully put the focus there.
            PageControl1->setCurrentIndex(0);
            throw EErroValidacao(QStringLiteral("CdMotivoBloqueio"), QStringLiteral("Informe o Motivo de Bloqueio !"));
        }
        const QString agora = FormataDataHora(QStringLiteral("dd/mm/yy hh:mm"), QDateTime::currentDateTime());
        const QString usuario = Login ? Login->DsUsuario : QString();
        const TField &limite = Dados->FieldByName(QStringLiteral("VlLimite"));
        const Moeda novo = limite.IsNull() ? Moeda() : limite.AsMoeda();
        // Compared with the value taken in AoMostrar. Both sides count null as zero, so going from
        // no limit to 0 writes no text, while going from 1000 to 2500 does.
        if (!(novo == DMC.VlLimiteAnterior))
            textoLimite = QStringLiteral("Alteração de Limite em %1, de R$%2 para R$%3 pelo usuário %4.")
                              .arg(agora, FormataNumero(QStringLiteral("#,##0.00"), DMC.VlLimiteAnterior),
                                   FormataNumero(QStringLiteral("#,##0.00"), novo), usuario);
        const int bloqueado = Dados->FieldByName(QStringLiteral("InLimiteBloqueado")).AsInteger();
        if (bloqueado != DMC.InLimiteBloqueadoAnterior)
            textoBloqueio = (bloqueado == 1 ? QStringLiteral("Limite Bloqueado") : QStringLiteral("Limite Desloqueado")) +
                            QStringLiteral(" em %1 pelo usuário %2.").arg(agora, usuario);
        // Posted before the audit and the history, so a save that fails leaves no entry in either,
        // and CdClienteAtual is then the key of the saved row.
        Dados->Post();
        if (DMParametros)
            DMParametros->GravarAuditoria(QStringLiteral("Clientes"), QString::number(DMC.CdClienteAtual), operacao, nome);
        if (!textoLimite.isEmpty() || !textoBloqueio.isEmpty()) {
            TQuery &h = *DMC.TabHistoricos;
            h.Close();
            // The query is shared, so it is closed and opened again with key 0 rather than used
            // with whatever an earlier caller left in it.
            h.SetParam(QStringLiteral("CdHistorico"), 0);
            h.Open();
            h.Append();
            h.FieldByName(QStringLiteral("CdCliente")).SetValue(DMC.CdClienteAtual);
            // Both texts go into one entry; either may be empty, but not both.
            h.FieldByName(QStringLiteral("DsHistorico")).SetValue(textoLimite + textoBloqueio);
            // A limit cleared is no limit, not a limit of 0.
            h.FieldByName(QStringLiteral("VlLimite")).SetValue(limite.IsNull() ? QVariant() : novo.ParaVariant());
            h.FieldByName(QStringLiteral("InTipo")).SetValue(4);
            h.Post();
            h.Close();
        }
    } catch (const std::exception &e) {
        // A validation error names its field, which is also the control's object name, so the
        // focus can go there before the message shows. The window stays open for another try.
        if (const auto *v = dynamic_cast<const EErroValidacao *>(&e))
            if (QWidget *w = findChild<QWidget *>(v->Campo()))
                w->setFocus();
        // EErro carries its own text; other standard exceptions give theirs through what(), which
        // is read as UTF-8.
        const auto *erro = dynamic_cast<const EErro *>(&e);
        MostraMensagem(erro ? erro->Mensagem() : QString::fromUtf8(e.what()), TTipoMensagem::Erro);
        return;
    }
    PodeFechar = true;
    done(TBrwPadrao::mrOk);
}

void TCadClientes::btnCancelaClick()
{
    // A pending change is dropped without a question; a client saved by a
    // change of page stays.
    if (Editando(*Dados))
        Dados->Cancel();
    PodeFechar = true;
    done(TBrwPadrao::mrCancel);
}

bool TCadClientes::eventFilter(QObject *objeto, QEvent *evento)
{
    // A key that a control does not take is passed on to its parents. Acting only at the focused
    // widget keeps one key press from being handled twice.
    if (evento->type() == QEvent::KeyPress && objeto == QApplication::focusWidget()) {
        auto *k = static_cast<QKeyEvent *>(evento);
        // A multi-line text takes Enter as a line break.
        if (qobject_cast<QPlainTextEdit *>(objeto) && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))
            return false;
        // Names are compared in lower case, as Codigo stored them. Returning true stops F2 before
        // the base class sees it.
        if (k->key() == Qt::Key_F2 && m_semF2.contains(objeto->objectName().toLower()))
            return true;
        // Enter on a list opens its row, as a double-click does.
        if (auto *g = qobject_cast<TDBGrid *>(objeto); g && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            // Drops the three-letter prefix of the grid's name to get the list name, from which
            // BotaoLista finds the button. The button must be enabled, so Enter gives no more
            // rights than a click.
            const QString lista = g->objectName().mid(3);
            if (lista != Historico && lista != Representadas)
                if (QPushButton *b = BotaoLista(QStringLiteral("Alterar"), lista); b && b->isEnabled())
                    b->click();
            // Also reached for the two lists left out above, so Enter on them is swallowed here
            // and not passed to the base class.
            return true;
        }
    }
    // Moving over a page sets its link captions back to plain.
    if (evento->type() == QEvent::Enter && qobject_cast<QWidget *>(objeto) &&
        PageControl1->indexOf(static_cast<QWidget *>(objeto)) >= 0)
        for (QLabel *l : static_cast<QWidget *>(objeto)->findChildren<QLabel *>())
            if (l != lbEmail && l != lbEmailNfe)
                Aplica(l, false);
    return TCadPadrao::eventFilter(objeto, evento);
}
