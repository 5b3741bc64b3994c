// The configuration screen's pages: the firm's data, modules, parameters, defaults, other settings, printing and texts.

#include "admin/UConfiguracoes.h"

#include "admin/UAtualizaComissao.h"
#include "admin/UConfiguracoesInterno.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "dialogs/USelDiretorio.h"
#include "orders/UPropostas.h"
#include "params/UDamParametros.h"
#include "products/UColecoes.h"
#include "products/UNaturezasFiscais.h"
#include "registries/UBrwFornecedores.h"
#include "registries/UCidades.h"
#include "registries/UFiliais.h"
#include "registries/UMotivosBloqueio.h"
#include "registries/URepresentantes.h"
#include "registries/UTabelasGerais.h"
#include "registries/UTransportadoras.h"
#include "registry/UEscolhas.h"
#include "session/UDamConfiguracoes.h"
#include "mail/UContaEmail.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBCnpjCpf.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QSettings>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ConfiguracoesInterno;

// ---------------------------------------------------------------------------
// Pages

void TCadConfiguracoes::CriaDadosEmpresa()
{
    QWidget *p = NovaPagina(QStringLiteral("tsDadosEmpresa"));
    // Every page builder relies on NovaPagina having given the page a QVBoxLayout; the static_cast
    // would not notice another kind of layout.
    auto *v = static_cast<QVBoxLayout *>(p->layout());
    auto *g = new QGridLayout;
    v->addLayout(g);
    // The lambda below and the direct call of Codigo share this row counter. Each row must advance
    // it exactly once, or two rows would land in the same grid cells.
    int l = 0;
    // Adds a caption and its control on the next row. An extra control is put to the left of the
    // main one, as the area code is before the telephone, but the caption stays tied to the main
    // control.
    auto linha = [&](const QString &rotulo, QWidget *w, QWidget *extra = nullptr) {
        auto *r = Rotulo(p, rotulo);
        r->setBuddy(w);
        g->addWidget(r, l, 0);
        if (extra) {
            auto *h = new QHBoxLayout;
            h->addWidget(extra);
            h->addWidget(w);
            h->addStretch();
            g->addLayout(h, l, 1);
        } else
            g->addWidget(w, l, 1);
        ++l;
    };
    linha(QStringLiteral("Razão/Nome"), Texto(QStringLiteral("DsNome")));
    linha(QStringLiteral("Endereço"), Texto(QStringLiteral("DsEndereco")));
    linha(QStringLiteral("Bairro/Complem."), Texto(QStringLiteral("DsComplemento")));
    TCustomDBEdit *cep = Texto(QStringLiteral("CdCep"), 100);
    // The compiler turns the double backslash into one, so the mask reads as five digits, a
    // literal hyphen and three digits. In this three-part mask format the 0 after the first
    // semicolon keeps the hyphen out of the value.
    cep->SetEditMask(QStringLiteral("99999\\-999;0; "));
    linha(QStringLiteral("CEP"), cep);
    // Codigo takes the row by value, so the counter is advanced here and not inside the call. One
    // code fills two description boxes, the city and its state.
    QLabel *cidade = Codigo(g, l++, QStringLiteral("Cidade"), QStringLiteral("CdCidade"),
                            {QStringLiteral("DsCidade"), QStringLiteral("CdEstado")}, QStringLiteral("Cidade"), false,
                            QStringLiteral("sbCidades"), QStringLiteral("Consulta Cidades"),
                            [this] { return EscolheBrowse<TBrwCidades>(this); });
    cidade->setObjectName(QStringLiteral("Label5"));
    // Built by hand and not through Texto because it needs the mask type and its own message.
    // Whatever ties it to the row, the data set, the column and the name, must therefore be set
    // here as well.
    auto *cnpj = new TDBCnpjCpf(p);
    cnpj->setObjectName(QStringLiteral("CdCnpj"));
    cnpj->SetMaskType(mtCNPJ);
    cnpj->InvalidCNPJMsg = QStringLiteral("CNPJ Inválido !");
    // The pointer is handed over while the page is being built, so m_ds must already be set before
    // any page builder runs.
    cnpj->SetDataSource(m_ds);
    cnpj->SetDataField(QStringLiteral("CdCnpj"));
    cnpj->setFixedWidth(180);
    Nomeia(cnpj, QStringLiteral("CdCnpj"));
    linha(QStringLiteral("CNPJ"), cnpj);
    auto *cpf = new TDBCnpjCpf(p);
    cpf->setObjectName(QStringLiteral("CdCpf"));
    cpf->SetMaskType(mtCPF);
    cpf->InvalidCPFMsg = QStringLiteral("CPF Inválido !");
    cpf->SetDataSource(m_ds);
    cpf->SetDataField(QStringLiteral("CdCpf"));
    cpf->setFixedWidth(180);
    Nomeia(cpf, QStringLiteral("CdCpf"));
    linha(QStringLiteral("CPF"), cpf);
    linha(QStringLiteral("CORE"), Texto(QStringLiteral("NrCore"), 150, 1));
    // The area code is only displayed: read-only and out of the Tab order. It is the extra control
    // of the telephone row; fax and mobile do not show it.
    TCustomDBEdit *ddd = Edit(m_ds, QStringLiteral("DsDDD"), false, false, 50);
    ddd->SetReadOnly(true);
    ddd->setFocusPolicy(Qt::NoFocus);
    TCustomDBEdit *fone = Texto(QStringLiteral("DsTelefone"), 160);
    fone->setObjectName(QStringLiteral("DBEdit9"));
    Telefone(fone);
    linha(QStringLiteral("Telefone"), fone, ddd);
    TCustomDBEdit *fax = Texto(QStringLiteral("DsFax"), 160);
    fax->setObjectName(QStringLiteral("DBEdit19"));
    Telefone(fax);
    linha(QStringLiteral("Fax"), fax);
    TCustomDBEdit *celular = Texto(QStringLiteral("DsCelular"), 160);
    celular->setObjectName(QStringLiteral("DBEdit11"));
    Telefone(celular);
    linha(QStringLiteral("Celular"), celular);
    ComboBox2 = new QComboBox(p);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(true);
    // lineEdit() is null until the box has been made editable, so setEditable(true) has to come
    // first.
    ComboBox2->lineEdit()->setMaxLength(15);
    ComboBox2->setFixedWidth(180);
    Nomeia(ComboBox2, QStringLiteral("CdIe"));
    // The box is not bound to the column, so each change of its text, typed or chosen from the
    // list, is copied here. Nothing is written while m_carregando is set or when the row is not
    // being edited, and an unchanged text is skipped so that the row is not touched for nothing.
    // An emptied box is written as an empty text, not as null, unlike the font below.
    connect(ComboBox2, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (!m_carregando && Editando(*m_ds) && t != m_ds->FieldByName(QStringLiteral("CdIe")).AsString())
            m_ds->FieldByName(QStringLiteral("CdIe")).SetValue(t);
    });
    linha(QStringLiteral("Inscr.Est."), ComboBox2);
    linha(QStringLiteral("Inscr.Municipal"), Texto(QStringLiteral("CdIm"), 180));
    linha(QStringLiteral("E-mail"), Texto(QStringLiteral("DsEmail"), 0, -1));
    linha(QStringLiteral("Site na Web"), Texto(QStringLiteral("DsSite"), 0, -1));
    ComboBox1 = new QComboBox(p);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->lineEdit()->setMaxLength(50);
    // Without this, Enter on a typed name would add that name to the list of fonts.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Nomeia(ComboBox1, QStringLiteral("DsLetraSistema"));
    // Works like the handler of the state registration, with the same two guards, but turns some
    // texts into null before comparing.
    connect(ComboBox1, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (m_carregando || !Editando(*m_ds))
            return;
        TField &f = m_ds->FieldByName(QStringLiteral("DsLetraSistema"));
        // A blank text and the prompt both mean that no font was chosen and become null: "   " and
        // "Fontes..." give null, "Arial" is kept. Trimming serves the test only; a name with
        // blanks around it is stored as typed.
        const QVariant novo = t.trimmed().isEmpty() || t == Prompt ? QVariant() : QVariant(t);
        // Compared as texts, where a null counts as empty, so clearing a box whose column is
        // already empty writes nothing.
        if (novo.toString() != f.AsString())
            f.SetValue(novo);
    });
    linha(QStringLiteral("Letra Sistema"), ComboBox1);

    auto *grupo = new QGroupBox(QStringLiteral(" Contabilista "), p);
    v->addWidget(grupo);
    auto *gc = new QGridLayout(grupo);
    // The accountant's box has its own grid and therefore its own row counter.
    int lc = 0;
    // The caption uses the row before the control's line advances it; swapping the two lines would
    // put each caption one row below its control.
    auto linhaC = [&](const QString &rotulo, QWidget *w) {
        auto *r = Rotulo(grupo, rotulo);
        r->setBuddy(w);
        gc->addWidget(r, lc, 0);
        gc->addWidget(w, lc++, 1);
    };
    linhaC(QStringLiteral("Razão/Nome"), Texto(QStringLiteral("DsNomeContabilista")));
    linhaC(QStringLiteral("Endereço"), Texto(QStringLiteral("DsEnderecoContabilista")));
    linhaC(QStringLiteral("Bairro/Complem."), Texto(QStringLiteral("DsComplementoContabilista")));
    // Same picker and subject as the firm's city, but with its own columns, so the two cities are
    // independent of each other.
    Codigo(gc, lc++, QStringLiteral("Cidade"), QStringLiteral("CdCidadeContabilista"),
           {QStringLiteral("DsCidadeContabilista"), QStringLiteral("CdEstadoContabilista")}, QStringLiteral("Cidade"),
           false, QStringLiteral("sbCidadesContabilista"), QStringLiteral("Consulta Cidades"),
           [this] { return EscolheBrowse<TBrwCidades>(this); });
    TCustomDBEdit *foneC = Texto(QStringLiteral("NrTelefoneContabilista"), 160);
    foneC->setObjectName(QStringLiteral("DBEdit90"));
    Telefone(foneC);
    linhaC(QStringLiteral("Telefone"), foneC);
    // This control reports a CPF only, so of the two messages used on this page it needs just the
    // CPF one.
    auto *cpfC = new TDBCnpjCpf(grupo);
    cpfC->setObjectName(QStringLiteral("NrCpfContabilista"));
    cpfC->SetMaskType(mtCPF);
    cpfC->InvalidCPFMsg = QStringLiteral("CPF Inválido !");
    cpfC->SetDataSource(m_ds);
    cpfC->SetDataField(QStringLiteral("NrCpfContabilista"));
    cpfC->setFixedWidth(180);
    Nomeia(cpfC, QStringLiteral("NrCpfContabilista"));
    linhaC(QStringLiteral("CPF"), cpfC);
    linhaC(QStringLiteral("CRC"), Texto(QStringLiteral("NrCrcContabilista"), 180, 1));
    TCustomDBEdit *cepC = Texto(QStringLiteral("CdCepContabilista"), 100);
    cepC->SetEditMask(QStringLiteral("99999\\-999;0; "));
    linhaC(QStringLiteral("CEP"), cepC);
    // The stretch takes the spare height, so the rows stay together at the top of a tall window.
    v->addStretch();
}

// Column names are plain ASCII and go through Latin-1, but captions carry accents and must be read
// as UTF-8; "Emissão" would come out garbled otherwise. The box spans both columns, since its
// caption is part of it, and the caller's counter moves on by one.
void TCadConfiguracoes::LinhaCaixa(QGridLayout *g, int &l, const char *campo, const char *texto)
{
    g->addWidget(Caixa(QLatin1String(campo), QString::fromUtf8(texto)), l++, 0, 1, 2);
}

// Puts the caption in column 0 and the list in column 1, and advances the caller's row only with
// the second widget. The label starts as a child of the window; adding it to a grid that belongs
// to a page moves it to that page, so no page has to be passed.
void TCadConfiguracoes::LinhaLista(QGridLayout *g, int &l, const char *campo, const char *texto,
                                   const QStringList &itens)
{
    auto *rl = Rotulo(this, QString::fromUtf8(texto));
    QComboBox *cb = NovaLista(QLatin1String(campo), itens);
    rl->setBuddy(cb);
    g->addWidget(rl, l, 0);
    g->addWidget(cb, l++, 1);
}

// Builds the switches of the system's modules. The numbers in the captions are plain text running
// from 1 to 16 across check boxes and lists alike, so a module inserted in the middle means
// renumbering those after it by hand.
void TCadConfiguracoes::CriaModulos()
{
    QWidget *p = NovaPagina(QStringLiteral("tsModulos"), QStringLiteral("MÓDULOS"));
    auto *v = static_cast<QVBoxLayout *>(p->layout());
    auto *g = new QGridLayout;
    v->addLayout(g);
    auto *r = Rotulo(p, QStringLiteral("Sigla"));
    TCustomDBEdit *sigla = Texto(QStringLiteral("DsSigla"), 200, -1);
    r->setBuddy(sigla);
    g->addWidget(r, 0, 0);
    g->addWidget(sigla, 0, 1);
    // Placed in column 1 with Caixa alone, to stand under the edit box; LinhaCaixa would start it
    // at the left edge and span both columns.
    g->addWidget(Caixa(QStringLiteral("InWTS"), QStringLiteral("WTS (nuvem)")), 1, 1);
    g->addWidget(Caixa(QStringLiteral("InLogoffSair"), QStringLiteral("Logoff ao Sair")), 2, 1);
    // Rows 0 to 2 were filled by hand above, so the counted rows begin at 3.
    int l = 3;
    auto caixa = [&](const char *campo, const char *texto) { LinhaCaixa(g, l, campo, texto); };
    auto lista = [&](const char *campo, const char *texto, const QStringList &itens) {
        LinhaLista(g, l, campo, texto, itens);
    };
    caixa("InUtilizaNotaFiscal", "1. Notas Fiscais (Emissão e Impressão)");
    caixa("InUtilizaFinanceiro", "2. Financeiro (Contas a Pagar/Receber)");
    caixa("InUtilizaOrcamentos", "3. Orçamentos");
    lista("InUtilizaPedidos", "4. Pedidos",
          {QStringLiteral("Não Utiliza"), QStringLiteral("Simples (Vendas)"), QStringLiteral("Completo (Faturas)")});
    caixa("InUtilizaCompras", "5. Compras");
    lista("InUtilizaProdutos", "6. Cadastro de Produtos",
          {QStringLiteral("Não Utiliza"), QStringLiteral("Simples (Vendas)"), QStringLiteral("Produção (Padrão)"),
           QStringLiteral("Produção (Têxtil)")});
    caixa("InUtilizaInsumos", "7. Cadastro de Insumos");
    caixa("InUtilizaServicos", "8. Cadastro de Serviços");
    caixa("InUtilizaComposicaoInsumos", "9. Composição de Insumos");
    caixa("InUtilizaVeiculos", "10. Veículos");
    caixa("InModuloBordados", "11. Bordados (desenhos/programas)");
    caixa("InModuloObras", "12. Obras/Projetos");
    caixa("InAutorizacaoPagto", "13. Autorização de Pagamentos (Contas a Pagar)");
    caixa("InRemessaBancaria", "14. Remessa Bancária (CNAB)");
    caixa("InUtilizaProducao", "15. Produção (OPs)");
    caixa("InControlaRH", "16. Controla RH/Funcionários");
    // Column 2 holds no widget: it takes the spare width, so that the captions and the lists stay
    // next to each other on a wide window.
    g->setColumnStretch(2, 1);
    v->addStretch();
}

// Builds thirty numbered settings in two grids side by side, 1 to 16 on the left and 17 to 30 on
// the right. The numbers are part of the caption texts and are not computed.
void TCadConfiguracoes::CriaParametros()
{
    QWidget *p = NovaPagina(QStringLiteral("tsParametros"), QStringLiteral("HABILITAÇÕES"));
    auto *v = static_cast<QVBoxLayout *>(p->layout());
    auto *colunas = new QHBoxLayout;
    v->addLayout(colunas);
    auto *esquerda = new QGridLayout;
    auto *direita = new QGridLayout;
    colunas->addLayout(esquerda, 1);
    colunas->addLayout(direita, 1);
    // The two lambdas below hold g and l by reference. Pointing g at the other grid and setting l
    // back to 0 is enough to send the later rows to the right-hand side.
    QGridLayout *g = esquerda;
    int l = 0;
    auto caixa = [&](const char *campo, const char *texto) { LinhaCaixa(g, l, campo, texto); };
    auto lista = [&](const char *campo, const char *texto, const QStringList &itens) {
        LinhaLista(g, l, campo, texto, itens);
    };
    caixa("InUtilizaPropostas", "1. Propostas (Vendas)");
    caixa("InComissaoIpi", "2. Comissiona sobre o % IPI");
    caixa("InValidaCpfCnpj", "3. Valida CPF/CNPJ");
    // Bound to no column: no part of the system reads it.
    auto *dataEntrega = new QCheckBox(QStringLiteral("4. Considera data de entrega p/ parcelas"), p);
    // Has a name but no column, and is disabled, so the user can see it but not change it. It
    // keeps number 4 in the sequence of captions.
    dataEntrega->setObjectName(QStringLiteral("chkDataEntregaParcelas"));
    dataEntrega->setEnabled(false);
    // Does not go through LinhaCaixa, so the row counter must be advanced here.
    g->addWidget(dataEntrega, l++, 0, 1, 2);
    caixa("InTotalProposta", "5. Imprime Total da Proposta");
    caixa("InTotalPedido", "6. Imprime Total do Pedido");
    caixa("InSplitPropostas", "7. Efetua Split de Propostas no Fechamento");
    lista("InImprimirTotalIPI", "8. Impressão do Total e IPI",
          {QStringLiteral("Total COM IPI"), QStringLiteral("Total SEM IPI"), QStringLiteral("Ambos")});
    caixa("InUtilizaParcelas", "9. Utiliza Parcelamento/Comissões");
    lista("InDescontoItem", "10. Desconto por Item (Pedido)",
          {QStringLiteral("Não Utiliza"), QStringLiteral("Simples"), QStringLiteral("Múltiplos")});
    caixa("InComissaoItem", "11. Utiliza Comissão por Item (Pedido)");
    caixa("InBonificacaoItem", "12. Utiliza Bonificação/Troca (Pedido)");
    caixa("InIpiItem", "13. Permite Alteração de IPI no Item (Pedido)");
    lista("InGradeProdutos", "14. Grade de Produtos",
          {QStringLiteral("Não Utiliza"), QStringLiteral("Cor/Tamanhos (cadastro)"), QStringLiteral("Cor/Variação (simples)")});
    lista("InCartelaCores", "15. Cartela de Cores",
          {QStringLiteral("Não Utiliza"), QStringLiteral("Cores (cadastro - automático)"),
           QStringLiteral("Cores (cadastro - digitação)"), QStringLiteral("Variação (simples)")});
    caixa("InCondicaoPagto", "16. Utiliza Cadastro de Condições de Pagamento");
    // After sixteen rows l is 16, the first unused row. Giving it the spare height keeps the rows
    // at the top, so the two grids start level although the right one has fewer rows.
    g->setRowStretch(l, 1);
    // From here on the same lambdas fill the right-hand grid. The stretch of the left one had to
    // be set before this, while g and l still referred to it.
    g = direita;
    l = 0;
    lista("InControleSaidas", "17. Saídas do Estoque",
          {QStringLiteral("Cliente - Normal"), QStringLiteral("Fornecedor - Consignação")});
    caixa("InControleEntrega", "18. Utiliza Controle de Entrega nas Propostas");
    caixa("InUtilizaCodigoAuxiliar", "19. Utiliza Código Auxiliar (Produtos)");
    caixa("InUtilizaColecao", "20. Utiliza Coleções (Produtos)");
    caixa("InAtualizaPrecoEntrada", "21. Atualiza Preço do Produto na Entrada");
    caixa("InUtilizaConferencia", "22. Utiliza Processo de Conferência");
    caixa("InNumeracaoPropPed", "23. Utiliza Numeração de Propostas/Pedidos -> Fornec/Ano");
    lista("InFantasiaRazaoSocial", "24. Razão/Fantasia", {QStringLiteral("Razão Social"), QStringLiteral("Fantasia")});
    lista("InOrdemProdutosPedido", "25. Ordem dos Produtos",
          {QStringLiteral("Digitação"), QStringLiteral("Código/Referência"), QStringLiteral("Descrição")});
    caixa("InExibirAlertas", "26. Exibir Alertas no Menu Principal");
    {
        // Setting 27 needs a check box and a number of days on one row, which LinhaCaixa cannot
        // do, so the row is put together by hand. The last argument limits the days to four
        // characters, 9999 at most.
        auto *h = new QHBoxLayout;
        h->addWidget(Caixa(QStringLiteral("InInativarClientes"), QStringLiteral("27. Inativa Clientes Automaticamente Após")));
        h->addWidget(Texto(QStringLiteral("QtDiasClienteFabrica"), 60, 0, 4));
        h->addWidget(Rotulo(p, QStringLiteral("(dias)")));
        h->addStretch();
        g->addLayout(h, l++, 0, 1, 2);
    }
    // This row has no number in its caption, so from here on captions and rows drift apart by one:
    // setting 28 stands in row 12, not 11.
    Codigo(g, l++, QStringLiteral("Motivo"), QStringLiteral("CdMotivoBloqueio"), {QStringLiteral("DsMotivoBloqueio")},
           QStringLiteral("Motivo de Bloqueio"), false, QStringLiteral("sbMotivosBloqueio"),
           QStringLiteral("Consulta Motivos de Bloqueio"), [this] { return EscolheBrowse<TBrwMotivosBloqueio>(this); });
    caixa("InProdutoTelaPedidos", "28. Exibir Produto na Consulta de Pedidos");
    caixa("InUtilizaSped", "29. Utiliza SPED Fiscal");
    caixa("InControleStatusPedido", "30. Controla Status do Pedido");
    g->setRowStretch(l, 1);
}

// Builds the default values for new records, mostly as a table of calls to Codigo. Each call names
// the code column, its description columns, the subject used in the message for an unknown code,
// whether the key is a text, the button with its hint, and the function that picks a code.
void TCadConfiguracoes::CriaPadroes()
{
    QWidget *p = NovaPagina(QStringLiteral("tsPadroes"), QStringLiteral("PADRÕES"));
    auto *v = static_cast<QVBoxLayout *>(p->layout());
    auto *g = new QGridLayout;
    v->addLayout(g);
    {
        auto *r = Rotulo(p, QStringLiteral("Nr. Casas Decimais"));
        auto *h = new QHBoxLayout;
        // Two numbers of decimal places share one row, for values and for quantities. The caption
        // is tied to the first of them.
        TCustomDBEdit *valores = Texto(QStringLiteral("QtCasasPedido"), 50, 0, 3);
        TCustomDBEdit *qtde = Texto(QStringLiteral("QtCasasPedidoQtde"), 50, 0, 3);
        r->setBuddy(valores);
        h->addWidget(valores);
        h->addWidget(Rotulo(p, QStringLiteral("(Valores)")));
        h->addWidget(qtde);
        h->addWidget(Rotulo(p, QStringLiteral("(Qtde.)")));
        h->addStretch();
        g->addWidget(r, 0, 0);
        g->addLayout(h, 0, 1);
        auto *rd = Rotulo(p, QStringLiteral("Nr. Dias Proposta"));
        TCustomDBEdit *dias = Texto(QStringLiteral("NrDiasProposta"), 50, 0, 3);
        rd->setBuddy(dias);
        g->addWidget(rd, 1, 0);
        // Aligned left in its cell, to line up with the row above, where the closing stretch has
        // the same effect.
        g->addWidget(dias, 1, 1, Qt::AlignLeft);
    }
    // Rows 0 and 1 are laid out by hand above; the code fields follow from row 2.
    int l = 2;
    // Without the parameters module the state is empty. The value is read once, while the page is
    // being built, and copied into the pickers, so a change of state made later is not seen by
    // this window.
    const QString uf = DMParametros ? DMParametros->CdEstado : QString();
    // Returns a picker and does not run one: the call with a state happens now, the browse opens
    // only when the user asks for it. The inner lambda copies the state because the argument no
    // longer exists by then.
    auto natureza = [this](const QString &estado) {
        return [this, estado]() -> QVariant {
            TBrwNaturezas b(this);
            return b.Executa(false, true, QStringLiteral("S"), estado) == TBrwPadrao::mrOk ? b.ChaveSelecionada
                                                                                            : QVariant();
        };
    };
    // The browse is asked for by its class name as a text, so a misspelled name would not be
    // caught by the compiler. The five class fields below all share this picker.
    auto classe = [this]() -> QVariant { return Escolhas::Escolhe(QStringLiteral("TBrwClasses"), this); };
    Codigo(g, l++, QStringLiteral("Representada Padrão"), QStringLiteral("CdFornecedorPadrao"),
           {QStringLiteral("DsFornecedorPadrao")}, QStringLiteral("Representada Padrão"), false,
           QStringLiteral("sbFornecedores"), QStringLiteral("Consulta Representadas"), [this]() -> QVariant {
               // The supplier browse takes three arguments, so it is run here directly, with the
               // same ones as the supplier filter on the commissions page.
               TBrwFornecedores b(this);
               return b.Executa(0, false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
           });
    Codigo(g, l++, QStringLiteral("Vendedor Padrão"), QStringLiteral("CdRepresentantePadrao"),
           {QStringLiteral("DsRepresentantePadrao")}, QStringLiteral("Vendedor Padrão"), false,
           QStringLiteral("sbVendedores"), QStringLiteral("Consulta Vendedores"),
           [this] { return EscolheBrowse<TBrwRepresentantes>(this); });
    // The branch key is a text, not a number, hence the true; a key such as "01" would lose its
    // zero if it were handled as an integer.
    Codigo(g, l++, QStringLiteral("Filial Padrão"), QStringLiteral("CdFilialPadrao"), {QStringLiteral("DsFilialPadrao")},
           QStringLiteral("Filial Padrão"), true, QStringLiteral("sbFiliais"), QStringLiteral("Consulta Filiais"),
           [this] { return EscolheBrowse<TBrwFiliais>(this); });
    Codigo(g, l++, QStringLiteral("Almoxarifado Padrão"), QStringLiteral("CdAlmoxarifadoPadrao"),
           {QStringLiteral("DsAlmoxarifadoPadrao")}, QStringLiteral("Almoxarifado Padrão"), false,
           QStringLiteral("sbAlmoxarifados"), QStringLiteral("Consulta Almoxarifados"),
           [this] { return EscolheBrowse<TBrwAlmoxarifados>(this); });
    Codigo(g, l++, QStringLiteral("Transportadora Padrão"), QStringLiteral("CdTransportadoraPadrao"),
           {QStringLiteral("DsTransportadoraPadrao")}, QStringLiteral("Transportadora Padrão"), false,
           QStringLiteral("sbTransportadoras"), QStringLiteral("Consulta Transportadoras"),
           [this] { return EscolheBrowse<TBrwTransportadoras>(this); });
    // The default model is picked from the browse of proposals; there is no separate browse for
    // models here.
    Codigo(g, l++, QStringLiteral("Modelo Padrão"), QStringLiteral("CdModeloPadrao"), {QStringLiteral("DsModeloPadrao")},
           QStringLiteral("Modelo Padrão"), false, QStringLiteral("sbModelos"), QStringLiteral("Consulta Modelos"),
           [this] { return EscolheBrowse<TBrwPropostas>(this); });
    // The four rows of this kind use one subject, so the message for an unknown code reads the
    // same for each of them. The picker made from uf is limited to the firm's own state.
    Codigo(g, l++, QStringLiteral("Natureza Fiscal (Dentro UF)"), QStringLiteral("CdNaturezaPadraoDentro"),
           {QStringLiteral("DsNaturezaPadraoDentro")}, QStringLiteral("Natureza Fiscal"), true,
           QStringLiteral("sbNaturezasDentro"), QStringLiteral("Consulta Naturezas Fiscais"), natureza(uf));
    // Rows for operations outside the state pass "XX" where the others pass a state. No Brazilian
    // state has that abbreviation, so it cannot be mistaken for the firm's own.
    Codigo(g, l++, QStringLiteral("Natureza Fiscal (Fora UF)"), QStringLiteral("CdNaturezaPadraoFora"),
           {QStringLiteral("DsNaturezaPadraoFora")}, QStringLiteral("Natureza Fiscal"), true,
           QStringLiteral("sbNaturezasFora"), QStringLiteral("Consulta Naturezas Fiscais"), natureza(QStringLiteral("XX")));
    Codigo(g, l++, QStringLiteral("Natureza Fiscal ST (Dentro)"), QStringLiteral("CdNaturezaSTDentro"),
           {QStringLiteral("DsNaturezaSTDentro")}, QStringLiteral("Natureza Fiscal"), true,
           QStringLiteral("sbNaturezasSTDentro"), QStringLiteral("Consulta Naturezas Fiscais"), natureza(uf));
    Codigo(g, l++, QStringLiteral("Natureza Fiscal ST (Fora)"), QStringLiteral("CdNaturezaSTFora"),
           {QStringLiteral("DsNaturezaSTFora")}, QStringLiteral("Natureza Fiscal"), true,
           QStringLiteral("sbNaturezasSTFora"), QStringLiteral("Consulta Naturezas Fiscais"), natureza(QStringLiteral("XX")));
    Codigo(g, l++, QStringLiteral("Recurso Padrão"), QStringLiteral("CdRecursoPadrao"), {QStringLiteral("DsRecursoPadrao")},
           QStringLiteral("Recurso Padrão"), false, QStringLiteral("sbRecursos"), QStringLiteral("Consulta Recursos"),
           [this] { return EscolheBrowse<TBrwRecursos>(this); });
    Codigo(g, l++, QStringLiteral("Natureza de Carga Padrão"), QStringLiteral("CdNaturezaCargaPadrao"),
           {QStringLiteral("DsNaturezaCargaPadrao")}, QStringLiteral("Natureza de Carga Padrão"), false,
           QStringLiteral("sbNaturezasCarga"), QStringLiteral("Consulta Naturezas de Carga"),
           [this] { return EscolheBrowse<TBrwNaturezasCarga>(this); });
    Codigo(g, l++, QStringLiteral("Espécie de Carga Padrão"), QStringLiteral("CdEspecieCargaPadrao"),
           {QStringLiteral("DsEspecieCargaPadrao")}, QStringLiteral("Espécie de Carga Padrão"), false,
           QStringLiteral("sbEspeciesCarga"), QStringLiteral("Consulta Espécies de Carga"),
           [this] { return EscolheBrowse<TBrwEspeciesCarga>(this); });
    Codigo(g, l++, QStringLiteral("Classe Gerencial (Compra)"), QStringLiteral("CdClasseCompra"),
           {QStringLiteral("DsClasseCompra")}, QStringLiteral("Classe Gerencial (Compra)"), true,
           QStringLiteral("sbClassesGerenciaisCompra"), QStringLiteral("Consulta Classes Gerenciais"), classe);
    Codigo(g, l++, QStringLiteral("Classe Gerencial (Entrada)"), QStringLiteral("CdClasseEntrada"),
           {QStringLiteral("DsClasseEntrada")}, QStringLiteral("Classe Gerencial (Entrada)"), true,
           QStringLiteral("sbClassesGerenciaisEntrada"), QStringLiteral("Consulta Classes Gerenciais"), classe);
    // The caption is shortened to fit its column, while the subject keeps the full words because
    // it is read in the message.
    Codigo(g, l++, QStringLiteral("Classe Ger. (Venda Produto)"), QStringLiteral("CdClasseVendaProduto"),
           {QStringLiteral("DsClasseVendaProduto")}, QStringLiteral("Classe Gerencial (Venda Produto)"), true,
           QStringLiteral("sbClassesGerenciaisVendaProduto"), QStringLiteral("Consulta Classes Gerenciais"), classe);
    Codigo(g, l++, QStringLiteral("Classe Ger. (Venda Serviço)"), QStringLiteral("CdClasseVendaServico"),
           {QStringLiteral("DsClasseVendaServico")}, QStringLiteral("Classe Gerencial (Venda Serviço)"), true,
           QStringLiteral("sbClassesGerenciaisVendaServico"), QStringLiteral("Consulta Classes Gerenciais"), classe);
    Codigo(g, l++, QStringLiteral("Classe Gerencial (Comissões)"), QStringLiteral("CdClasseComissoes"),
           {QStringLiteral("DsClasseComissoes")}, QStringLiteral("Classe Gerencial (Comissões)"), true,
           QStringLiteral("sbClassesGerenciaisComissoes"), QStringLiteral("Consulta Classes Gerenciais"), classe);
    Codigo(g, l++, QStringLiteral("Moeda Padrão"), QStringLiteral("CdMoedaPadrao"), {QStringLiteral("DsMoedaPadrao")},
           QStringLiteral("Moeda"), false, QStringLiteral("sbMoedas"), QStringLiteral("Consulta Moedas"),
           [this] { return EscolheBrowse<TBrwMoedas>(this); });
    v->addStretch();
}

// Builds three groups one below the other: outgoing mail, default folders and default percentages.
// Most controls are bound to the row, but the password is written by a handler of its own and the
// permission for plain mail belongs to the workstation.
void TCadConfiguracoes::CriaOutras()
{
    QWidget *p = NovaPagina(QStringLiteral("tsOutrasConfiguracoes"));
    auto *v = static_cast<QVBoxLayout *>(p->layout());
    // Returns the grid already installed in its box, so the caller just fills it. Each group
    // starts its rows at 0 again.
    auto grupo = [&](const QString &titulo) {
        auto *gb = new QGroupBox(titulo, p);
        v->addWidget(gb);
        return new QGridLayout(gb);
    };
    // The row is passed by value, so the caller counts. Without a hint the control may fill the
    // column; with one, both sit in a row closed by a stretch, so that the hint stays beside the
    // control.
    auto linha = [this](QGridLayout *g, int l, const QString &rotulo, QWidget *w, const QString &dica = QString()) {
        auto *r = Rotulo(this, rotulo);
        r->setBuddy(w);
        g->addWidget(r, l, 0);
        if (dica.isEmpty())
            g->addWidget(w, l, 1);
        else {
            auto *h = new QHBoxLayout;
            h->addWidget(w);
            h->addWidget(Rotulo(this, dica));
            h->addStretch();
            g->addLayout(h, l, 1);
        }
    };
    QGridLayout *g = grupo(QStringLiteral(" E-mail - Envio (SMTP) "));
    linha(g, 0, QStringLiteral("Servidor"), Texto(QStringLiteral("DsSmtp"), 0, -1));
    linha(g, 1, QStringLiteral("Porta"), Texto(QStringLiteral("NrPortaSmtp"), 80));
    linha(g, 2, QStringLiteral("Usuário"), Texto(QStringLiteral("DsUsuarioSmtp"), 0, -1));
    // The stored password is never put into the box: typing replaces it,
    // emptying the box removes it, leaving it alone keeps it.
    edtSenhaSmtp = new QLineEdit(p);
    edtSenhaSmtp->setObjectName(QStringLiteral("edtSenhaSmtp"));
    edtSenhaSmtp->setEchoMode(QLineEdit::Password);
    // Character 42 is the asterisk, shown in place of the bullet of the current style.
    edtSenhaSmtp->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    edtSenhaSmtp->setMaxLength(50);
    edtSenhaSmtp->setFixedWidth(200);
    Nomeia(edtSenhaSmtp, QStringLiteral("DsSenhaSmtp"));
    // textEdited is sent for the user's typing only, not for setText. With textChanged, emptying
    // the box from code would reach this handler and clear the stored password.
    connect(edtSenhaSmtp, &QLineEdit::textEdited, this, [this](const QString &t) {
        // FindField gives null for a column that the row does not have, and the typing is then
        // ignored; FieldByName is kept for columns that must exist.
        TField *f = m_ds->FindField(QStringLiteral("DsSenhaSmtp"));
        if (!f || !Editando(*m_ds))
            return;
        // Runs at each keystroke with the whole text, so the column always holds what the box
        // shows. Typing one letter and deleting it again leaves the column cleared; the earlier
        // password does not come back.
        if (t.isEmpty())
            f->Clear();
        else
            f->SetValue(t);
    });
    linha(g, 3, QStringLiteral("Senha"), edtSenhaSmtp);
    linha(g, 4, QStringLiteral("Formato Pedido"),
          NovaLista(QStringLiteral("InFormatoPedido"),
                    {QStringLiteral("Paisagem (Padrão)"), QStringLiteral("Retrato (Bordas)"),
                     QStringLiteral("Retrato (Simples)"), QStringLiteral("Grade (Tamanhos)"),
                     QStringLiteral("Grade (Retrato)"), QStringLiteral("Retrato (Padrão)"),
                     QStringLiteral("Retrato (Meia-Página)")}));
    g->addWidget(Caixa(QStringLiteral("InConfirmacaoEmail"), QStringLiteral("Confirmação de Leitura")), 5, 1);
    linha(g, 6, QStringLiteral("Componente"),
          NovaLista(QStringLiteral("InComponenteEmail"), {QStringLiteral("INDY"), QStringLiteral("ICS")}));
    chkSemTls = new QCheckBox(QStringLiteral("Permitir envio sem criptografia (TLS) nesta estação"), p);
    chkSemTls->setObjectName(QStringLiteral("chkSemTls"));
    // Read from the settings of this workstation and not from the row, so the permission does not
    // spread to other stations. A station that has no such setting starts with the box unchecked.
    chkSemTls->setChecked(QSettings().value(QLatin1String(ChaveEmailSemTls), false).toBool());
    g->addWidget(chkSemTls, 7, 1);
    auto *aviso = Rotulo(this, QStringLiteral("Atenção: sem criptografia, a senha e as mensagens passam abertas pela "
                                              "rede. Use somente com um servidor de e-mail da rede local, de confiança."));
    aviso->setObjectName(QStringLiteral("lblAvisoSemTls"));
    aviso->setWordWrap(true);
    aviso->setStyleSheet(QStringLiteral("color: #a00000;"));
    // Placed right under the check box, in the same column, so that the warning is read together
    // with the choice.
    g->addWidget(aviso, 8, 1);

    // The variable now points to the next group's grid; the rows of the mail group are complete at
    // this point.
    g = grupo(QStringLiteral(" Pastas Padrão "));
    Pasta(g, 0, QStringLiteral("Imagens"), QStringLiteral("DsPastaImagens"), QStringLiteral("sbPastasImagens"));
    Pasta(g, 1, QStringLiteral("PDFs"), QStringLiteral("DsPastaPdf"), QStringLiteral("sbPastasPdfs"));
    Pasta(g, 2, QStringLiteral("Documentos"), QStringLiteral("DsPastaDocumentos"), QStringLiteral("sbPastasDocumentos"));
    Pasta(g, 3, QStringLiteral("NF-e"), QStringLiteral("DsPastaNfe"), QStringLiteral("sbPastasNfe"));
    Pasta(g, 4, QStringLiteral("Sped Fiscal"), QStringLiteral("DsPastaSped"), QStringLiteral("sbPastasSped"));

    g = grupo(QStringLiteral(" % Padrão "));
    int l = 0;
    // std::pair deduces plain character pointers from the literals, so all five pairs have one
    // type in spite of their different lengths, as the list requires. Another percentage takes one
    // more pair; the row follows by itself.
    for (const auto &[campo, rotulo] :
         {std::pair{"PcCustosFixos", "% Custo Fixo"}, std::pair{"PcTransporte", "% Transporte"},
          std::pair{"PcImpostos", "% Impostos"}, std::pair{"PcComissoes", "% Comissão"},
          std::pair{"PcMargem", "% Margem"}})
        linha(g, l++, QString::fromUtf8(rotulo), Edit(m_ds, QLatin1String(campo), true, false, 120));
    // The loop leaves l at 5, so the labour cost comes right below the five percentages. It is an
    // amount per hour, which the hint makes clear inside a group of percentages.
    linha(g, l++, QStringLiteral("Custo M.O."), Edit(m_ds, QStringLiteral("VlCustoMaoObraHora"), true, false, 120),
          QStringLiteral("(hora)"));
    v->addStretch();
}

// Builds the measures of the printed forms as four boxes, two by two. Each box has lines, columns,
// left margin, line spacing and character size; the invoice and the freight document add settings
// of their own.
void TCadConfiguracoes::CriaImpressao()
{
    QWidget *p = NovaPagina(QStringLiteral("tsImpressao"));
    auto *v = static_cast<QVBoxLayout *>(p->layout());
    auto *grade = new QGridLayout;
    v->addLayout(grade);
    auto grupo = [&](const QString &titulo, int linha, int coluna) {
        auto *gb = new QGroupBox(titulo, p);
        grade->addWidget(gb, linha, coluna);
        return new QGridLayout(gb);
    };
    // Here the row is taken by reference and advanced inside, unlike the lambda of the same name
    // in CriaOutras. l must therefore be set back to 0 for each new box. The row's widgets move to
    // the box when the horizontal layout is added to its grid.
    auto linha = [this](QGridLayout *g, int &l, const QString &rotulo, QWidget *w, const QString &dica = QString()) {
        auto *r = Rotulo(this, rotulo);
        r->setBuddy(w);
        g->addWidget(r, l, 0);
        auto *h = new QHBoxLayout;
        h->addWidget(w);
        if (!dica.isEmpty())
            h->addWidget(Rotulo(this, dica));
        h->addStretch();
        g->addLayout(h, l++, 1);
    };
    // Limited to five characters, so 99999 is the largest number of lines, columns or products
    // that can be typed.
    auto numero = [this](const char *campo) { return Texto(QLatin1String(campo), 70, 0, 5); };
    auto decimal = [this](const char *campo, bool ponto) { return Edit(m_ds, QLatin1String(campo), ponto, false, 90); };

    QGridLayout *g = grupo(QStringLiteral(" Nota Fiscal "), 0, 0);
    int l = 0;
    linha(g, l, QStringLiteral("Qtde. Linhas"), numero("QtLinhasNF"));
    linha(g, l, QStringLiteral("Qtde. Colunas"), numero("QtColunasNF"));
    linha(g, l, QStringLiteral("Margem Topo"), numero("QtLinhasTopoNF"), QStringLiteral("(linhas)"));
    linha(g, l, QStringLiteral("Margem Esquerda"), decimal("VlMargemNF", true), QStringLiteral("(cm)"));
    // The spacing and character lists come from the shared constants, so the four boxes offer the
    // same choices; a change there reaches all of them.
    linha(g, l, QStringLiteral("LPP (avanço)"), NovaLista(QStringLiteral("InLppNF"), Lpp));
    linha(g, l, QStringLiteral("CPP (fonte)"), NovaLista(QStringLiteral("InCppNF"), Cpp));
    linha(g, l, QStringLiteral("Máx. Produtos"), numero("QtProdutosNF"));
    linha(g, l, QStringLiteral("Modelo Formulário"), Texto(QStringLiteral("InModeloNF"), 70, 1));
    linha(g, l, QStringLiteral("Padrão NF-e"),
          NovaLista(QStringLiteral("InLayoutNfe"), {QStringLiteral("Nenhum"), QStringLiteral("KQ"), QStringLiteral("M7TB")}));
    linha(g, l, QStringLiteral("Versão Layout"), Texto(QStringLiteral("DsVersaoNfe"), 120, 1));

    g = grupo(QStringLiteral(" Conhecimento "), 0, 1);
    l = 0;
    linha(g, l, QStringLiteral("Qtde.Linhas"), numero("QtLinhasConhecimento"));
    linha(g, l, QStringLiteral("Qtde.Colunas"), numero("QtColunasConhecimento"));
    linha(g, l, QStringLiteral("Margem Esquerda"), decimal("VlMargemConhecimento", false), QStringLiteral("(cm)"));
    linha(g, l, QStringLiteral("LPP (avanço)"), NovaLista(QStringLiteral("InLppConhecimento"), Lpp));
    linha(g, l, QStringLiteral("CPP (fonte)"), NovaLista(QStringLiteral("InCppConhecimento"), Cpp));
    linha(g, l, QStringLiteral("% ICMS"), decimal("PcAliquotaIcmsPadrao", true));
    linha(g, l, QStringLiteral("Cálculo/Destaque ICMS"),
          NovaLista(QStringLiteral("InIcmsConhecimento"),
                    {QStringLiteral("Não Destaca/Isento"), QStringLiteral("Calcula/Destaca")}));
    // This box has seven rows beside the ten of the invoice box and is stretched to the same
    // height. The unused row 7 takes the difference, so the rows are not spread apart.
    g->setRowStretch(l, 1);

    g = grupo(QStringLiteral(" Boleto "), 1, 0);
    l = 0;
    linha(g, l, QStringLiteral("Qtde.Linhas"), numero("QtLinhasBoleto"));
    linha(g, l, QStringLiteral("Qtde.Colunas"), numero("QtColunasBoleto"));
    linha(g, l, QStringLiteral("Margem Esquerda"), decimal("VlMargemBoleto", false), QStringLiteral("(cm)"));
    linha(g, l, QStringLiteral("LPP (avanço)"), NovaLista(QStringLiteral("InLppBoleto"), Lpp));
    linha(g, l, QStringLiteral("CPP (fonte)"), NovaLista(QStringLiteral("InCppBoleto"), Cpp));

    // One set of measures serves three printed papers. It has five rows, like the box for payment
    // slips beside it, so neither needs a stretch row.
    g = grupo(QStringLiteral(" Duplicata / Recibo / Cópia de Cheque "), 1, 1);
    l = 0;
    linha(g, l, QStringLiteral("Qtde.Linhas"), numero("QtLinhasDuplicata"));
    linha(g, l, QStringLiteral("Qtde.Colunas"), numero("QtColunasDuplicata"));
    linha(g, l, QStringLiteral("Margem Esquerda"), decimal("VlMargemDuplicata", false), QStringLiteral("(cm)"));
    linha(g, l, QStringLiteral("LPP (avanço)"), NovaLista(QStringLiteral("InLppDuplicata"), Lpp));
    linha(g, l, QStringLiteral("CPP (fonte)"), NovaLista(QStringLiteral("InCppDuplicata"), Cpp));
    v->addStretch();
}

// Builds the texts printed on quotes, orders and payment slips, in three boxes stacked on the
// page.
void TCadConfiguracoes::CriaTextos()
{
    QWidget *p = NovaPagina(QStringLiteral("tsTextos"));
    auto *v = static_cast<QVBoxLayout *>(p->layout());
    auto grupo = [&](const QString &titulo) {
        auto *gb = new QGroupBox(titulo, p);
        // The equal stretch factors share the spare height among the boxes, so the memos grow with
        // the window. That is why this page does not end with a stretch, as the others do.
        v->addWidget(gb, 1);
        return new QGridLayout(gb);
    };
    // Stands the caption in row 0 and its memo in row 1 of the given column, so that header and
    // footer lie side by side.
    auto memo = [this](QGridLayout *g, int coluna, const QString &rotulo, const char *campo) {
        auto *r = Rotulo(this, rotulo);
        QPlainTextEdit *m = Memo(QLatin1String(campo));
        r->setBuddy(m);
        g->addWidget(r, 0, coluna);
        g->addWidget(m, 1, coluna);
    };
    QGridLayout *g = grupo(QStringLiteral(" Textos do Orçamento/Proposta "));
    memo(g, 0, QStringLiteral("Cabeçalho"), "DsCabecalhoOrcamento");
    memo(g, 1, QStringLiteral("Rodapé"), "DsRodapeOrcamento");
    g = grupo(QStringLiteral(" Textos da Ordem de Serviço/Pedido "));
    memo(g, 0, QStringLiteral("Cabeçalho"), "DsCabecalhoPedido");
    memo(g, 1, QStringLiteral("Rodapé"), "DsRodapePedido");
    g = grupo(QStringLiteral(" Boletos "));
    auto *r = Rotulo(this, QStringLiteral("% Juros"));
    TCustomDBEdit *juros = Edit(m_ds, QStringLiteral("PcJurosMes"), true, false, 90);
    r->setBuddy(juros);
    auto *h = new QHBoxLayout;
    h->addWidget(r);
    h->addWidget(juros);
    h->addWidget(Rotulo(this, QStringLiteral("(ao mês)")));
    h->addStretch();
    // The interest row goes into row 0 across both columns, the place where the lambda above would
    // put its captions.
    g->addLayout(h, 0, 0, 1, 2);
    auto *ri = Rotulo(this, QStringLiteral("Instruções"));
    QPlainTextEdit *instrucoes = Memo(QStringLiteral("DsInstrucoesBoleto"));
    ri->setBuddy(instrucoes);
    // Laid out by hand, since the lambda uses rows 0 and 1 and row 0 is taken: the caption goes to
    // row 1 and the memo to row 2, both across the full width.
    g->addWidget(ri, 1, 0, 1, 2);
    g->addWidget(instrucoes, 2, 0, 1, 2);
}
