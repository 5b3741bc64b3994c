/*
 * Builds the tabbed window that edits one supplier record and carries it through insert, change,
 * save, cancel and delete. Text fields are tied straight to the shared dataset, while check boxes,
 * combo boxes and memos are registered in lists beside their field names and copied by hand:
 * loading goes from record to widget, and the widgets' signals write back while the record is
 * being edited. A loading flag keeps those signals quiet whenever the code itself sets a widget.
 * Leaving a tab on a new record posts it first, because the sub-lists on the other tabs are opened
 * by the record's key. Saving flushes the pending edit, checks the codes, copies the widget states
 * once more, posts and writes an audit entry.
 */
#include "UCadFornecedores.h"

#include "UAbreJanela.h"
#include "UCidades.h"
#include "UDamConfigComissao.h"
#include "UDamFornecedores.h"
#include "UModeloDataSet.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "UUnidades.h"
#include "browse/UDBGrid.h"
#include "checks/UInscricaoEstadual.h"
#include "data/Erros.h"
#include "dialogs/USelDiretorio.h"
#include "params/UDamParametros.h"
#include "params/UDamParametrosDocumento.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "widgets/UDBCnpjCpf.h"
#include "widgets/UDBDate.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString Minusculas = QStringLiteral("minusculas");

void EmMinusculas(TCustomDBEdit *e)
{
    e->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) { t = t.toLower(); };
}

// The payment term check calls this each time it runs, so it uses the value current at that
// moment. Without the parameters module the result is an empty string.
QString Sigla()
{
    return DMParametros ? DMParametros->DsSigla : QString();
}

} // namespace

// The pages are built in tab order. NovaAba redirects the layout grid, so what is added after it
// lands on the page opened last, and moving a block across a NovaAba call moves its fields to
// another tab.
TCadFornecedores::TCadFornecedores(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadFornecedores"), QStringLiteral("Cadastro de Representada"), *DMFornecedores),
      DMF(*DMFornecedores)
{
    // The commission rules grid further down is built on a table of this module, so the module
    // must exist before any page is laid out. CriouConfigComissao makes the destructor delete only
    // a module created here; one that was already there is left alone.
    if (!DMConfigComissao) {
        DMConfigComissao = new TDMConfigComissao(this);
        CriouConfigComissao = true;
    }
    QGridLayout *principal = m_principal;
    // The window's own grid is remembered because m_grade soon points at the page grids; FechaAba
    // compares against it, and the end of the constructor goes back to it.
    m_principalJanela = principal;
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    principal->addWidget(PageControl1, 0, 0, 1, 4);

    // ---- Dados Gerais
    NovaAba(QStringLiteral("TabSheet1"), QStringLiteral("Dados Gerais"));
    for (const auto &[campo, rotulo] : {std::pair{"DsFantasia", "Fantasia"}, std::pair{"DsFornecedor", "Razão Social"}}) {
        TCustomDBEdit *e = Campo(QString::fromLatin1(campo), QString::fromUtf8(rotulo));
        e->setToolTip(QStringLiteral("Informações obrigatórias"));
        // Names are kept without surrounding blanks.
        e->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) { t = t.trimmed(); };
    }
    // No field name is passed, so this box stays out of m_caixas. Its state is handled separately
    // under InStatus in the toggle handler, in CarregaControles and in btnOKClick.
    chkStatus = Caixa(QStringLiteral("chkStatus"), QStringLiteral("Ativo/Inativo"));
    {
        auto *caixa = new QWidget(this);
        auto *h = new QHBoxLayout(caixa);
        h->setContentsMargins(0, 0, 0, 0);
        rgTipoPessoa = new QButtonGroup(this);
        // The button ids double as the stored values of InTipoPessoa: Física is 0 and Jurídica is
        // 1. Changing the order of the two texts would change the meaning of existing records.
        int i = 0;
        for (const QString &t : {QStringLiteral("Física"), QStringLiteral("Jurídica")}) {
            auto *r = new QRadioButton(t, caixa);
            r->setObjectName(i == 0 ? QStringLiteral("rbFisica") : QStringLiteral("rbJuridica"));
            rgTipoPessoa->addButton(r, i++);
            h->addWidget(r);
        }
        h->addWidget(chkStatus);
        h->addStretch();
        Linha(QStringLiteral("Tipo Pessoa"), caixa);
        // idClicked comes only from a click, not from setChecked, which is why CarregaControles
        // has to call TipoPessoa itself after selecting a button.
        connect(rgTipoPessoa, &QButtonGroup::idClicked, this, [this](int id) {
            TipoPessoa(id);
            if (!m_carregando && Editavel())
                Dados->FieldByName(QStringLiteral("InTipoPessoa")).SetValue(id);
        });
    }
    edtCnpjCpf = new TDBCnpjCpf(this);
    edtCnpjCpf->setObjectName(QStringLiteral("edtCnpjCpf"));
    edtCnpjCpf->SetDataSource(Dados);
    // This is only the starting field. TipoPessoa later ties the same edit to CdCpf or CdCnpj,
    // together with the matching mask and caption.
    edtCnpjCpf->SetDataField(QStringLiteral("CdCnpj"));
    edtCnpjCpf->setFixedWidth(160);
    edtCnpjCpf->OnExit = [this] {
        // When the focus is going to the Cancel button the check is skipped, otherwise a user
        // giving up the record would first have to answer a question about it. The other exit
        // handlers here follow the same rule.
        if (QApplication::focusWidget() != btnCancela)
            VerificaCnpjCpf();
    };
    Linha(QStringLiteral("C.N.P.J."), edtCnpjCpf, new QLabel(this));
    lblCnpjCpf = Rotulo(QStringLiteral("edtCnpjCpf"));
    Campo("CdIe", "Insc. Estadual", {.Maiusculas = true, .Largura = 160})->OnExit = [this] {
        if (QApplication::focusWidget() != btnCancela)
            VerificaInscricao();
    };
    Campo("CdIm", "Insc. Mun.", {.Maiusculas = true, .Largura = 160});
    // The check and the search window are handed over as functions. Without the parameters module
    // the check answers false, so no city code counts as registered.
    CampoCodigo("CdCidade", "Cidade", [](int cd) { return DMParametros && DMParametros->ExisteCidade(cd); },
                [this] { return EscolheCadastro<TBrwCidades>(this); }, QStringLiteral("sbCidades"),
                QStringLiteral("Consulta Cidades"), QStringLiteral("DsCidade"));
    // The registration typed before the city is checked once the city gives its state.
    connect(Dados, &TDataSet::CampoMudou, this, [this](TField *f) {
        // The signal reports changes of whatever field, so the handler filters for the state, in
        // any letter case. VerificaInscricao then decides whether the record calls for a check at
        // all.
        if (f->FieldName().compare(QLatin1String("CdEstado"), Qt::CaseInsensitive) == 0 &&
            QApplication::focusWidget() != btnCancela)
            VerificaInscricao();
    });
    Campo("DsEndereco", "Endereço");
    Campo("DsComplemento", "Bairro/Complem.");
    Campo("CdCep", "CEP", {.Largura = 90})->SetEditMask(QStringLiteral("99999\\-999;0; "));
    Campo("DsDDD", "DDD", {.SoLeitura = true, .Largura = 70});
    for (const auto &[campo, rotulo] : {std::pair{"DsTelefone", "Telefone"}, std::pair{"DsFax", "Tel. Fax"},
                                        std::pair{"DsCelular", "Celular"}}) {
        TCustomDBEdit *e = Campo(QString::fromLatin1(campo), QString::fromUtf8(rotulo), {.Maiusculas = true, .Largura = 140});
        const QString nome = QString::fromLatin1(campo);
        e->OnExit = [this, nome] {
            if (QApplication::focusWidget() == btnCancela || !Editavel())
                return;
            TField &f = Dados->FieldByName(nome);
            const QString formatado = FormataTelefone(f.AsString());
            // A number that already has the standard form is not written again, so merely passing
            // through the field leaves the record untouched.
            if (formatado != f.AsString())
                f.SetValue(formatado);
        };
    }
    Campo("DsDdg", "DDG/0800", {.Maiusculas = true, .Largura = 140});
    Campo("NrNextel", "Nextel ID", {.Maiusculas = true, .Largura = 140});
    EmMinusculas(Campo("DsEmail", "E-mail (;)"));
    lblEmail = Rotulo(QStringLiteral("DsEmail"));
    {
        QFont f = lblEmail->font();
        f.setUnderline(true);
        lblEmail->setFont(f);
        lblEmail->setStyleSheet(QStringLiteral("color: blue"));
        AcaoRotulo(QStringLiteral("DsEmail"), [this] { AbreEmail(); });
    }
    EmMinusculas(Campo("DsEmail2", "E-mail (Cópia)"));
    EmMinusculas(Campo("DsSite", "Site WWW"));
    Campo("QtDiasEntrega", "Qt.Dias Entrega", {.Largura = 70});
    // The message names the field "Categoria"; the caption reads "Categoria/Status".
    CampoCodigo("CdCategoria", "Categoria", [](int cd) { return DMParametros && DMParametros->ExisteCategoria(cd); },
                [this] { return Escolhas::Escolhe(QStringLiteral("TBrwCategorias"), this, {QStringLiteral("F")}); },
                QStringLiteral("sbCategorias"), QStringLiteral("Consulta Categorias"), QStringLiteral("DsCategoria"));
    Rotulo(QStringLiteral("CdCategoria"))->setText(QStringLiteral("Categoria/Status"));
    Campo("NrCodigoFabrica", "Código Fábrica", {.Maiusculas = true, .Largura = 100});
    // The position in the list is the value stored in InTipo: Fornecedor is 0, Transportadora 1,
    // up to Funcionário as 4. New kinds belong at the end, since inserting one in the middle would
    // relabel saved records. The same holds for the other lists built with Lista.
    cbTipo = Lista(QStringLiteral("cbTipo"), QStringLiteral("Tipo"),
                   {QStringLiteral("Fornecedor"), QStringLiteral("Transportadora"), QStringLiteral("Vendedor"),
                    QStringLiteral("Profissional"), QStringLiteral("Funcionário")},
                   QStringLiteral("InTipo"));
    {
        auto *data = new TDBDate(this);
        data->setObjectName(QStringLiteral("DtInclusao"));
        data->SetDataSource(Dados);
        data->SetDataField(QStringLiteral("DtInclusao"));
        // The inclusion date is shown for information only; the user cannot change it here.
        data->setEnabled(false);
        data->setFixedWidth(110);
        Linha(QStringLiteral("Inclusão"), data, new QLabel(this));
    }
    chkControlaSaldo = Caixa(QStringLiteral("chkControlaSaldo"), QStringLiteral("Controla Saldos"), QStringLiteral("InControlaSaldo"));
    Linha(QString(), chkControlaSaldo);

    // ---- Inf. Adicionais
    NovaAba(QStringLiteral("TabSheetInfAdicionais"), QStringLiteral("Inf. Adicionais"));
    Grupo(QStringLiteral(" IBGE "));
    Campo("QtPopulacaoPonto", "1 P.V p/ cada", {.Decimal = true, .Largura = 100, .Dica = QStringLiteral("habitantes")});
    FimGrupo();
    Grupo(QStringLiteral(" Informações Bancárias "));
    CampoCodigo("CdBanco", "Banco",
                [this](int) {
                    // The bank code is text, so the integer handed to the check is ignored and the
                    // field is read as a string. As an integer, a code such as "001" would arrive
                    // as 1.
                    return DMParametros && DMParametros->ExisteBanco(Dados->FieldByName(QStringLiteral("CdBanco")).AsString());
                },
                [this] {
                    const QVariant v = Escolhas::Escolhe(QStringLiteral("TBrwBancosContas"), this);
                    // A null result is passed on as null, so that "nothing chosen" does not turn
                    // into an empty string; a real choice is converted to text to suit the field.
                    return v.isNull() ? v : QVariant(v.toString());
                },
                QStringLiteral("sbBancos"), QStringLiteral("Consulta Bancos"), QStringLiteral("DsBanco"));
    Campo("NrAgencia", "Agência", {.Maiusculas = true, .Largura = 100});
    Campo("NrConta", "Conta Corrente", {.Maiusculas = true, .Largura = 140});
    FimGrupo();
    Grupo(QStringLiteral(" Impostos "));
    chkTributacao = Caixa(QStringLiteral("chkTributacao"), QStringLiteral("Tributação Creditável"), QStringLiteral("InTributacao"));
    Linha(QString(), chkTributacao);
    Campo("DsDeducoes", "Deduções");
    FimGrupo();
    Grupo(QStringLiteral(" Pedido "));
    // Each pair gives the field and the caption, and the widget name is derived from the field:
    // InExibeVendedor becomes chkInExibeVendedor. A new yes/no option of the order needs only
    // another pair here, as loading and saving go through m_caixas.
    for (const auto &[campo, texto] :
         {std::pair{"InCodigoCliente", "Imprime Código de Cliente no Pedido"},
          std::pair{"InCodigoVendedor", "Imprime Código de Vendedor no Pedido"},
          std::pair{"InExibeVendedor", "Imprime Vendedor no Pedido"},
          std::pair{"InExibeComissao", "Imprime Comissão no Pedido"},
          std::pair{"InDuplicidadePedido", "Permite Duplicidade de Itens"},
          std::pair{"InAgrupaItensNota", "Agrupa Itens na Nota Fiscal"},
          std::pair{"InDescricaoComplementar", "Imprime Descrição Complementar"}})
        Linha(QString(), Caixa(QStringLiteral("chk") + QString::fromLatin1(campo), QString::fromUtf8(texto),
                               QString::fromLatin1(campo)));
    cbFrete = Lista(QStringLiteral("cbFrete"), QStringLiteral("Frete"),
                    {QStringLiteral("CIF (pago)"), QStringLiteral("FOB (a pagar)"), QStringLiteral("Pedido")},
                    QStringLiteral("InFrete"));
    CampoCodigo("CdCondicao", "Condição de Pagamento",
                [](int cd) { return DMParametros && DMParametros->ExisteCondicao(cd, Sigla()); },
                [this] { return Escolhas::Escolhe(QStringLiteral("TBrwCondicoesPagto"), this, {0, false, false}); },
                QStringLiteral("sbCondicoes"), QStringLiteral("Consulta Condições de Pagamento"),
                QStringLiteral("DsCondicao"));
    Rotulo(QStringLiteral("CdCondicao"))->setText(QStringLiteral("Cond. Pagto."));
    Campo("VlVendaMinima", "Pedido Mínimo", {.Decimal = true, .Largura = 100, .Dica = QStringLiteral("(valor)")});
    // Every export layout is offered, so saving keeps the firm's own.
    cbFormato = Lista(QStringLiteral("cbFormato"), QStringLiteral("Layout/Formato"),
                      {QStringLiteral("Padrão Geral"), QStringLiteral("Específico 1"), QStringLiteral("Específico 2")},
                      QStringLiteral("InFormatoPedido"));
    Campo("PcRedutorPreco", "% Redutor Reajuste", {.Decimal = true, .Largura = 100});
    {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("sbPastaPdf"));
        b->setToolTip(QStringLiteral("Seleciona Pasta"));
        b->setText(QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
        Campo("DsPastaPdf", "PDFs");
        // rowCount() - 1 is the row Campo has just added, so this line must follow that call
        // directly; with another field in between, the button would end up beside the wrong edit.
        m_grade->addWidget(b, m_grade->rowCount() - 1, 2);
        connect(b, &QToolButton::clicked, this, [this] {
            TSelDiretorio d(this);
            // The dialog opens even when the record is read-only, but the chosen folder is written
            // only while the record is in edit or insert state.
            if (d.Executa() == QDialog::Accepted && Editavel())
                Dados->FieldByName(QStringLiteral("DsPastaPdf")).SetValue(d.Pasta);
        });
    }
    FimGrupo();

    // ---- Observações
    NovaAba(QStringLiteral("TabSheetObs"), QStringLiteral("Observações"));
    memObservacoes = Memo(QStringLiteral("DsObservacoes"), QStringLiteral("Observações"));
    memTextoProposta = Memo(QStringLiteral("DsTextoProposta"), QStringLiteral("Texto Padrão no Rodapé da Proposta/Orçamento"));
    Grupo(QStringLiteral(" Impressão do Pedido - Campo Cliente "));
    CampoCodigo("CdClienteEntrega", "Cliente", [](int cd) { return DMParametros && DMParametros->ExisteCliente(cd); },
                [this] { return Escolhas::Escolhe(QStringLiteral("TBrwClientes"), this, {0, false, false}); },
                QStringLiteral("sbClientes"), QStringLiteral("Consulta Clientes"), QStringLiteral("DsClienteEntrega"));
    // Leaving the client code triggers the copy of that client's address into the delivery fields
    // below. PreencheClienteEntrega itself finds out whether the code really changed.
    Edit(QStringLiteral("CdClienteEntrega"))->OnExit = [this] {
        if (QApplication::focusWidget() != btnCancela)
            PreencheClienteEntrega();
    };
    Campo("DsEnderecoEntrega", "Endereço");
    Campo("DsComplementoEntrega", "Bairro");
    Campo("CdCepEntrega", "CEP", {.Largura = 90})->SetEditMask(QStringLiteral("99999\\-999;0; "));
    CampoCodigo("CdCidadeEntrega", "Cidade", [](int cd) { return DMParametros && DMParametros->ExisteCidade(cd); },
                [this] { return EscolheCadastro<TBrwCidades>(this); }, QStringLiteral("sbCidadesEntrega"),
                QStringLiteral("Consulta Cidades"), QStringLiteral("DsCidadeEntrega"));
    // Unlike the main document edit, which switches between two fields, the delivery data has one
    // edit for each document, so both a CNPJ and a CPF can be held and the masks never change.
    for (const auto &[campo, rotulo, tipo] : {std::tuple{"CdCnpjEntrega", "CNPJ", mtCNPJ}, std::tuple{"CdCpfEntrega", "CPF", mtCPF}}) {
        auto *d = new TDBCnpjCpf(this);
        d->setObjectName(QString::fromLatin1(campo));
        d->SetMaskType(tipo);
        d->SetDataSource(Dados);
        d->SetDataField(QString::fromLatin1(campo));
        d->setFixedWidth(160);
        Linha(QString::fromLatin1(rotulo), d, new QLabel(this));
    }
    Campo("CdIeEntrega", "I.E.", {.Maiusculas = true, .Largura = 160});
    Campo("DsTelefoneEntrega", "Fone", {.Largura = 140});
    Campo("DsPessoaEntrega", "Pessoa");
    EmMinusculas(Campo("DsEmailEntrega", "E-mail"));
    FimGrupo();

    // ---- Comissões
    NovaAba(QStringLiteral("TabSheetComissoes"), QStringLiteral("Comissões"));
    Grupo(QStringLiteral(" Comissões "));
    chkComissaoFixa = Caixa(QStringLiteral("chkComissaoFixa"), QStringLiteral("Valor de Comissão Fixo"), QStringLiteral("InComissaoFixa"));
    Linha(QString(), chkComissaoFixa);
    // toggled is also emitted when code changes the box, so the percentages follow it while
    // loading as well as on a click.
    connect(chkComissaoFixa, &QCheckBox::toggled, this, [this](bool fixa) { ComissaoFixa(fixa); });
    Campo("PcComissao", "% Comissão Geral",
          {.Decimal = true, .Largura = 90, .Dica = QStringLiteral("(Leva para Campo do Escritório no Pedido)")});
    Campo("PcComissao2", "% Comissão 2", {.Decimal = true, .Largura = 90, .Dica = QStringLiteral("(Tabela B)")});
    // The model is attached to a table that need not be open yet; MudaAba opens the rules with the
    // supplier's key and then refreshes the model.
    m_regras = new TModeloDataSet(DMConfigComissao->TabConfigComissao,
                                  {{QStringLiteral("CdConfigComissao"), QStringLiteral("Item")},
                                   {QStringLiteral("DsRegra"), QStringLiteral("Regra da Comissão")},
                                   {QStringLiteral("PcComissao"), QStringLiteral("% Fração")},
                                   {QStringLiteral("PcComissaoFixo"), QStringLiteral("% Fixo")}},
                                  this);
    grdRegras = SubLista(QStringLiteral("grdRegras"), QStringLiteral("Configuração de Comissão Diferenciada"), m_regras,
                         btnRegras, [this](int op) { Regra(op); });
    FimGrupo();
    Grupo(QStringLiteral(" Saldo Anterior de Comissões "));
    {
        auto *data = new TDBDate(this);
        data->setObjectName(QStringLiteral("DtSaldoAnterior"));
        data->SetDataSource(Dados);
        data->SetDataField(QStringLiteral("DtSaldoAnterior"));
        data->setFixedWidth(110);
        Linha(QStringLiteral("Data"), data, new QLabel(this));
    }
    Campo("VlSaldoAnterior", "Valor", {.Decimal = true, .Largura = 100});
    FimGrupo();
    Grupo(QStringLiteral(" Pagamento das Comissões "));
    Campo("DiaPagamentoComissao", "Dia", {.Largura = 50});
    cbMes = Lista(QStringLiteral("cbMes"), QStringLiteral("Mês"), {QStringLiteral("Atual"), QStringLiteral("Subsequente")},
                  QStringLiteral("MesPagamentoComissao"));
    cbForma = Lista(QStringLiteral("cbForma"), QStringLiteral("Forma"),
                    {QStringLiteral("Único - no Faturamento"), QStringLiteral("Individual - por Parcela")},
                    QStringLiteral("InPagtoComissao"));
    FimGrupo();

    // ---- Logotipo
    NovaAba(QStringLiteral("TabSheetLogo"), QStringLiteral("Logotipo"));
    Campo("DsLogotipoRelatorio", "Imagem - Pedido", {.SoLeitura = true});
    {
        auto *botoes = new QWidget(this);
        auto *h = new QHBoxLayout(botoes);
        h->setContentsMargins(0, 0, 0, 0);
        auto *consulta = new QPushButton(QStringLiteral("Consulta Imagens"), botoes);
        consulta->setObjectName(QStringLiteral("btnConsultaImagens"));
        auto *limpa = new QPushButton(QStringLiteral("Limpa Imagem Atual"), botoes);
        limpa->setObjectName(QStringLiteral("btnLimpaImagem"));
        for (QPushButton *b : {consulta, limpa}) {
            // In a dialog, push buttons are auto-default unless told otherwise, and Enter in a
            // field could then press one of these.
            b->setAutoDefault(false);
            h->addWidget(b);
        }
        h->addStretch();
        Linha(QString(), botoes);
        connect(consulta, &QPushButton::clicked, this, [this] {
            if (!Editavel())
                return;
            QFileDialog d(this, QString(), PastaInicialArquivos(DMParametros ? DMParametros->DsPastaImagens : QString()),
                          QStringLiteral("All (*.jpeg *.jpg *.bmp *.ico *.emf *.wmf);;JPEG Image File (*.jpeg *.jpg);;"
                                         "Bitmaps (*.bmp);;Icons (*.ico);;Enhanced Metafiles (*.emf);;Metafiles (*.wmf)"));
            d.setFileMode(QFileDialog::ExistingFile);
            if (AbreModal(d) != QDialog::Accepted || d.selectedFiles().isEmpty())
                return;
            // The record keeps the path of the chosen file, not the picture itself. Moving or
            // deleting the file later leaves the record pointing at nothing.
            Dados->FieldByName(QStringLiteral("DsLogotipoRelatorio")).SetValue(d.selectedFiles().constFirst());
            CarregaImagem(imgLogotipo, d.selectedFiles().constFirst());
        });
        connect(limpa, &QPushButton::clicked, this, [this] {
            if (!Editavel())
                return;
            // Only the reference in the record and the preview are removed; the image file stays
            // on disk.
            Dados->FieldByName(QStringLiteral("DsLogotipoRelatorio")).Clear();
            imgLogotipo->clear();
        });
    }
    Grupo(QStringLiteral(" Visualização "));
    imgLogotipo = new QLabel(this);
    imgLogotipo->setObjectName(QStringLiteral("imgLogotipo"));
    imgLogotipo->setAlignment(Qt::AlignCenter);
    // The picture is stretched to fill the label, so its proportions in the preview may differ
    // from those of the file.
    imgLogotipo->setScaledContents(true);
    imgLogotipo->setMinimumSize(240, 160);
    m_grade->addWidget(imgLogotipo, 0, 0, 1, 4);
    FimGrupo();

    // ---- Sub-lists
    NovaAba(QStringLiteral("TabSheetPessoas"), QStringLiteral("Pessoas de Contato"));
    // The four models from here on read datasets of the shared supplier module. They are created
    // once, and MudaAba reopens or opens the datasets behind them and calls Atualiza so that the
    // grids show the current supplier.
    m_pessoas = new TModeloDataSet(DMF.TabPessoasContato,
                                   {{QStringLiteral("CdPessoa"), QStringLiteral("Código")},
                                    {QStringLiteral("DsPessoa"), QStringLiteral("Nome da Pessoa")},
                                    {QStringLiteral("DsCargo"), QStringLiteral("Cargo")},
                                    {QStringLiteral("DsDdd"), QStringLiteral("DDD")},
                                    {QStringLiteral("DsTelefone"), QStringLiteral("Telefone")},
                                    {QStringLiteral("DsFax"), QStringLiteral("Fax")},
                                    {QStringLiteral("DsCelular"), QStringLiteral("Celular")},
                                    {QStringLiteral("DsEmail"), QStringLiteral("E-mail")}},
                                   this);
    grdPessoas = SubLista(QStringLiteral("grdPessoas"), QString(), m_pessoas, btnPessoas, [this](int op) { Pessoa(op); });
    NovaAba(QStringLiteral("TabSheetCidades"), QStringLiteral("Cidades Atendidas"));
    m_cidades = new TModeloDataSet(DMF.vwCidades,
                                   {{QStringLiteral("CdCidade"), QStringLiteral("Código")},
                                    {QStringLiteral("DsCidade"), QStringLiteral("Cidade")},
                                    {QStringLiteral("CdEstado"), QStringLiteral("UF")}},
                                   this);
    grdCidades = SubLista(QStringLiteral("grdCidades"), QStringLiteral("Informe neste local quais as Cidades atendidas."),
                          m_cidades, btnCidades, [this](int op) { Cidade(op); });
    NovaAba(QStringLiteral("TabSheetUnidades"), QStringLiteral("Unidades"));
    m_unidades = new TModeloDataSet(DMF.TabUnidades,
                                    {{QStringLiteral("CdUnidade"), QStringLiteral("Código")},
                                     {QStringLiteral("DsUnidade"), QStringLiteral("Unidade")}},
                                    this);
    grdUnidades = SubLista(QStringLiteral("grdUnidades"), QStringLiteral("Informe neste local as Unidades desta empresa."),
                           m_unidades, btnUnidades, [this](int op) { Unidade(op); });
    NovaAba(QStringLiteral("TabSheetCondicoes"), QStringLiteral("Condições Pagto."));
    m_condicoes = new TModeloDataSet(DMF.TabCondicoes,
                                     {{QStringLiteral("CdCondicao"), QStringLiteral("Código")},
                                      {QStringLiteral("DsCondicao"), QStringLiteral("Condição")}},
                                     this);
    grdCondicoes = SubLista(QStringLiteral("grdCondicoes"),
                            QStringLiteral("As Condições aqui cadastradas serão utilizadas no Pedido."), m_condicoes,
                            btnCondicoes, [this](int op) { Condicao(op); });

    // NovaAba closes the page before it, so the last page has no successor to do so and is closed
    // explicitly.
    FechaAba();
    // Both grid pointers return to the window's own grid before Fecha runs; otherwise anything
    // laid out from here on would go into the last tab.
    m_principal = m_grade = principal;
    Fecha();
    // Connected only after all pages exist, because adding the first tab already emits
    // currentChanged and would run MudaAba on a half-built window. While loading, the handler does
    // nothing.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int nova) {
        if (nova == m_abaAtual || m_carregando)
            return;
        // By the time the signal arrives the new tab is already showing, so a refusal has to
        // switch back, with signals blocked to avoid coming in here again. The page holding the
        // focused widget is then shown. For example, if a move from tab 2 to tab 4 is refused and
        // the focus went to a field on tab 0, tab 0 is shown and m_abaAtual becomes 0, not 2.
        if (!MudaAba()) {
            const QSignalBlocker b(PageControl1);
            PageControl1->setCurrentIndex(m_abaAtual);
            MostraPaginaDe(QApplication::focusWidget());
            m_abaAtual = PageControl1->currentIndex();
            return;
        }
        m_abaAtual = nova;
    });
    // The contact windows belong to the contact registry.
    for (QPushButton *b : btnPessoas)
        b->setProperty("requer", QStringLiteral("TCadPessoasContato.") + b->text().remove(QLatin1Char('&')));
}

// The supplier tables belong to the shared module, which outlives this window, so they are closed
// here and not deleted. The casts give the list a single element type, which the loop over a
// braced list needs.
TCadFornecedores::~TCadFornecedores()
{
    for (TDataSet *ds : {static_cast<TDataSet *>(DMF.vwCidades), static_cast<TDataSet *>(DMF.TabPessoasContato),
                         static_cast<TDataSet *>(DMF.TabUnidades), static_cast<TDataSet *>(DMF.TabFornecedores)})
        ds->Close();
    if (DMConfigComissao)
        DMConfigComissao->TabConfigComissao->Close();
    if (CriouConfigComissao)
        delete DMConfigComissao;
}

// FechaAba must run first, while m_grade still points at the page being left. Column 1 takes the
// spare width, so the edits grow and the captions do not. The return value is the tab control, not
// the new page.
QTabWidget *TCadFornecedores::NovaAba(const QString &nome, const QString &titulo)
{
    FechaAba();
    auto *pagina = new QWidget(PageControl1);
    pagina->setObjectName(nome);
    auto *grade = new QGridLayout(pagina);
    grade->setColumnStretch(1, 1);
    PageControl1->addTab(pagina, titulo);
    m_principal = m_grade = grade;
    return PageControl1;
}

// A stretch is set on the row after the last used one: with rows 0 to 11 filled, the empty row 12
// takes the spare height. Pages flagged with m_abaComLista are left out, since their list takes
// that height itself. The flag is cleared here for the next page, and the window's own grid is
// never stretched.
void TCadFornecedores::FechaAba()
{
    // The fields keep to the top of a page without a list that grows.
    if (m_grade && m_grade != m_principalJanela && !m_abaComLista)
        m_grade->setRowStretch(m_grade->rowCount(), 1);
    m_abaComLista = false;
}

// With a field name the box joins m_caixas, which makes CarregaControles load it and btnOKClick
// save it as 1 or 0. Without one, the caller has to handle it. Ticking writes to the record at
// once, not only on saving.
QCheckBox *TCadFornecedores::Caixa(const QString &nome, const QString &texto, const QString &campo)
{
    auto *c = new QCheckBox(texto, this);
    c->setObjectName(nome);
    if (!campo.isEmpty())
        m_caixas.append({c, campo});
    connect(c, &QCheckBox::toggled, this, [this, c](bool marcado) {
        // setChecked emits toggled too, so without the loading flag, showing a record would write
        // its own values back into it.
        if (m_carregando || !Editavel())
            return;
        if (c == chkStatus) {
            Dados->FieldByName(QStringLiteral("InStatus")).SetValue(marcado ? 1 : 0);
            return;
        }
        for (const auto &[caixa, campo] : std::as_const(m_caixas))
            if (caixa == c)
                Dados->FieldByName(campo).SetValue(marcado ? 1 : 0);
    });
    return c;
}

// Stores the item index, not its text, so the order of itens is part of the data format. An index
// of -1, meaning no selection, is never written, which leaves the stored value as it was.
QComboBox *TCadFornecedores::Lista(const QString &nome, const QString &rotulo, const QStringList &itens,
                                   const QString &campo)
{
    auto *l = new QComboBox(this);
    l->setObjectName(nome);
    l->addItems(itens);
    m_listas.append({l, campo});
    Linha(rotulo, l, new QLabel(this));
    connect(l, &QComboBox::currentIndexChanged, this, [this, campo](int i) {
        if (!m_carregando && Editavel() && i >= 0)
            Dados->FieldByName(campo).SetValue(i);
    });
    return l;
}

// The caption and the memo take two full-width rows. The row number is read once before adding
// anything, because rowCount() grows with the first widget. Each change of text goes straight to
// the field, which is why btnOKClick has no step for the memos.
QPlainTextEdit *TCadFornecedores::Memo(const QString &campo, const QString &rotulo)
{
    auto *m = new QPlainTextEdit(this);
    m->setObjectName(campo);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setMaximumHeight(80);
    m_memos.append({m, campo});
    const int linha = m_grade->rowCount();
    auto *l = new QLabel(rotulo, this);
    l->setBuddy(m);
    m_grade->addWidget(l, linha, 0, 1, 4);
    m_grade->addWidget(m, linha + 1, 0, 1, 4);
    connect(m, &QPlainTextEdit::textChanged, this, [this, m, campo] {
        if (!m_carregando && Editavel())
            Dados->FieldByName(campo).SetValue(m->toPlainText().left(4000));
    });
    return m;
}

// The guard for writes made by hand: setting a field makes sense only while the dataset is in edit
// or insert state, so a record opened for viewing ignores clicks and typing in these widgets.
bool TCadFornecedores::Editavel() const
{
    return Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert;
}

// ---------------------------------------------------------------------------
// Showing

int TCadFornecedores::Incluir()
{
    DMF.CdFornecedorAtual = 0;
    m_inclusao = true;
    DMF.AbreRegistro();
    Dados->Append();
    PodeFechar = false;
    return AbreModal(*this);
}

int TCadFornecedores::Alterar(bool SomenteLeitura)
{
    // The key must be handed over before the base class runs, as that call opens and shows the
    // record.
    DMF.ChaveAtual = DMF.CdFornecedorAtual;
    return TCadPadrao::Alterar(SomenteLeitura);
}

// Index 0 means a natural person; any other value is treated as a legal one. The same edit is tied
// to CdCpf or CdCnpj, and CdIe is captioned as RG or state registration, while the municipal
// registration shows only for legal persons. Nothing is cleared: a number held in the field not
// shown stays in the record.
void TCadFornecedores::TipoPessoa(int indice)
{
    const bool fisica = indice == 0;
    lblCnpjCpf->setText(fisica ? QStringLiteral("C.P.F.") : QStringLiteral("C.N.P.J."));
    edtCnpjCpf->SetMaskType(fisica ? mtCPF : mtCNPJ);
    edtCnpjCpf->SetDataField(fisica ? QStringLiteral("CdCpf") : QStringLiteral("CdCnpj"));
    Rotulo(QStringLiteral("CdIe"))->setText(fisica ? QStringLiteral("RG") : QStringLiteral("Insc. Estadual"));
    Rotulo(QStringLiteral("CdIm"))->setVisible(!fisica);
    Edit(QStringLiteral("CdIm"))->setVisible(!fisica);
}

// The two percentages are only disabled when the commission is a fixed amount; their stored values
// remain.
void TCadFornecedores::ComissaoFixa(bool fixa)
{
    for (const char *c : {"PcComissao", "PcComissao2"}) {
        Edit(QString::fromLatin1(c))->setEnabled(!fixa);
        Rotulo(QString::fromLatin1(c))->setEnabled(!fixa);
    }
}

// Copies the record into the widgets that have no data link of their own. The loading flag is up
// throughout, so the signals fired by these assignments do not write back. MudaAba calls it again
// after reopening a newly posted record.
void TCadFornecedores::CarregaControles()
{
    m_carregando = true;
    const auto valor = [this](const QString &c) { return Dados->FieldByName(c).AsInteger(); };
    const int pessoa = valor(QStringLiteral("InTipoPessoa"));
    // A stored value other than 0 or 1 has no button, in which case the selection stays as it is.
    if (QAbstractButton *b = rgTipoPessoa->button(pessoa))
        b->setChecked(true);
    TipoPessoa(pessoa);
    chkStatus->setChecked(valor(QStringLiteral("InStatus")) == 1);
    for (const auto &[c, campo] : std::as_const(m_caixas))
        c->setChecked(valor(campo) == 1);
    // Called directly because toggled is not emitted when the box already had the loaded state,
    // and the percentages would then keep their earlier enabled state.
    ComissaoFixa(chkComissaoFixa->isChecked());
    for (const auto &[l, campo] : std::as_const(m_listas)) {
        const int i = valor(campo);
        // A value outside the list shows as no selection. With the three items of cbFrete, a
        // stored 7 gives -1; btnOKClick skips lists at -1, so the 7 survives a save.
        l->setCurrentIndex(i >= 0 && i < l->count() ? i : -1);
    }
    for (const auto &[m, campo] : std::as_const(m_memos))
        m->setPlainText(Dados->FieldByName(campo).AsString());
    m_carregando = false;
}

void TCadFornecedores::AoMostrar()
{
    // Returning to the first tab emits currentChanged when another tab was showing. The flag stops
    // that from running MudaAba, which could post a new record before the user has typed anything.
    m_carregando = true;
    PageControl1->setCurrentIndex(0);
    m_abaAtual = 0;
    m_carregando = false;
    edtCnpjCpf->Validar = DMParametros && DMParametros->InValidaCpfCnpj;
    CarregaControles();
    // Starting points for later comparisons: PreencheClienteEntrega acts only when the client
    // differs from this one, and btnOKClick offers to inactivate products only if the supplier was
    // active when shown.
    CdClienteEntregaAnterior = Dados->FieldByName(QStringLiteral("CdClienteEntrega")).AsInteger();
    InStatusAnterior = Dados->FieldByName(QStringLiteral("InStatus")).AsInteger();
    const QString logo = Dados->FieldByName(QStringLiteral("DsLogotipoRelatorio")).AsString();
    if (!logo.isEmpty())
        CarregaImagem(imgLogotipo, logo);
    QString titulo = CaptionCadastroFornecedor(DMF.InTipo) + QStringLiteral(" - #");
    // A new record has no code yet, so its title ends in "#"; MudaAba adds the number once the
    // record is posted.
    if (Dados->State() != TEstadoDataSet::dsInsert)
        titulo += Dados->FieldByName(QStringLiteral("CdFornecedor")).AsString();
    setWindowTitle(titulo);
    // The page is found by its object name rather than by a fixed index, so adding or moving tabs
    // does not hide the wrong one. Served cities appear only for InTipo 0 to 2.
    PageControl1->setTabVisible(PageControl1->indexOf(findChild<QWidget *>(QStringLiteral("TabSheetCidades"))),
                                DMF.InTipo >= 0 && DMF.InTipo <= 2);
    // Report and consultation users look and change nothing.
    const bool consulta = Login && (Login->InContraSenha == 2 || Login->InContraSenha == 3);
    for (const QList<QPushButton *> *lista : {&btnRegras, &btnPessoas, &btnCidades, &btnUnidades, &btnCondicoes})
        for (QPushButton *b : *lista) {
            const QString requer = b->property("requer").toString();
            // A sub-list button works only if the user may change data, the window was not opened
            // read-only and any menu entry named in its "requer" property exists. Buttons without
            // that property skip the last condition.
            b->setEnabled(!consulta && !SomenteLeitura() && (requer.isEmpty() || JanelasMenu::Existe(requer)));
        }
    if (consulta)
        btnOK->setEnabled(false);
    for (TModeloDataSet *m : {m_regras, m_pessoas, m_cidades, m_unidades, m_condicoes})
        m->Atualiza();
    Edit(QStringLiteral("DsFantasia"))->setFocus();
}

// ---------------------------------------------------------------------------
// Tabs and sub-lists

bool TCadFornecedores::MudaAba()
{
    // A code that is not registered stays on screen, never in the table.
    if (!NivelConsulta() && !ConfereCodigos())
        return false;
    try {
        if (Dados->State() == TEstadoDataSet::dsInsert) {
            // The edit that still has the focus may hold text not yet in the record, so it is
            // flushed before Post. Afterwards the row is read again and put back in edit state,
            // because Post ended the insertion and the widgets ignore input outside edit or
            // insert.
            TFieldDataLink::AtualizaRegistro(*Dados);
            Dados->Post();
            DMF.AbreRegistro();
            Dados->Edit();
            CarregaControles();
            setWindowTitle(CaptionCadastroFornecedor(DMF.InTipo) + QStringLiteral(" - #") +
                           QString::number(DMF.CdFornecedorAtual));
        }
    } catch (const std::exception &e) {
        // EErro carries its own message text; any other exception is shown through what(). Either
        // way the tab change is refused.
        const auto *erro = dynamic_cast<const EErro *>(&e);
        MostraMensagem(erro ? erro->Mensagem() : QString::fromUtf8(e.what()), TTipoMensagem::Erro);
        return false;
    }
    // Read after the possible Post, so that a new supplier's code is already assigned.
    const int chave = Dados->FieldByName(QStringLiteral("CdFornecedor")).AsInteger();
    if (!DMConfigComissao->TabConfigComissao->Active())
        DMConfigComissao->AbreRegras(QStringLiteral("CdFornecedor"), chave);
    const bool pessoasAbertas = DMF.TabPessoasContato->Active();
    // The parameter is set between Close and Open, so each query runs with this supplier's key.
    // These three are reopened at every tab change, whereas the rules and the contacts are opened
    // only when still closed.
    for (TQuery *q : {DMF.vwCidades, DMF.TabCondicoes, DMF.TabUnidades}) {
        q->Close();
        q->SetParam(QStringLiteral("CdFornecedor"), chave);
        q->Open();
    }
    if (!pessoasAbertas) {
        DMF.TabPessoasContato->SetParam(QStringLiteral("CdFornecedor"), chave);
        DMF.TabPessoasContato->Open();
    }
    for (TModeloDataSet *m : {m_regras, m_pessoas, m_cidades, m_unidades, m_condicoes})
        m->Atualiza();
    return true;
}

// ---------------------------------------------------------------------------
// Field checks

bool TCadFornecedores::VerificaCnpjCpf()
{
    if (!Dados->Active())
        return true;
    const bool juridica = rgTipoPessoa->checkedId() == 1;
    const QString documento = Dados->FieldByName(juridica ? QStringLiteral("CdCnpj") : QStringLiteral("CdCpf")).AsString();
    const QString formatado = juridica ? FormataCnpj(documento) : FormataCpf(documento);
    TQuery *q = DMF.qVerificaCnpjCpf;
    q->Close();
    // The same number, cut to 15 characters, goes into both document parameters, and the code of
    // the record being edited goes along with it.
    q->SetParam(QStringLiteral("CdCnpj"), documento.left(15));
    q->SetParam(QStringLiteral("CdCpf"), documento.left(15));
    q->SetParam(QStringLiteral("CdFornecedor"), Dados->FieldByName(QStringLiteral("CdFornecedor")).AsInteger());
    q->Open();
    bool continua = true;
    if (!q->IsEmpty()) {
        const QString texto = QStringLiteral("ATENÇÃO: Já existe um Fornecedor cadastrado com este CNPJ/CPF: \"") + formatado +
                              QStringLiteral("\".\nCliente: ") + q->FieldByName(QStringLiteral("DsFornecedor")).AsString() +
                              QStringLiteral(" (código: ") + q->FieldByName(QStringLiteral("CdFornecedor")).AsString() +
                              QStringLiteral(")\nContinuar ?");
        continua = Pergunta(texto);
        if (!continua)
            edtCnpjCpf->setFocus();
    }
    q->Close();
    return continua;
}

// Only legal persons are checked, as for a natural person CdIe holds the RG. The type is read from
// the record and not from the radio buttons, so it must have been written there first. gravando
// tells the check that it runs as part of a save.
void TCadFornecedores::VerificaInscricao(bool gravando)
{
    if (!Editavel() || Dados->FieldByName(QStringLiteral("InTipoPessoa")).AsInteger() != 1)
        return;
    ConfereInscricaoEstadual(*Dados, QStringLiteral("CdIe"), QStringLiteral("CdEstado"), gravando);
}

// Fills the delivery fields from the client's registry, replacing what they held. It runs on
// leaving the client code and does nothing for an empty or unchanged code, so delivery data
// corrected by hand survives another pass through the field.
void TCadFornecedores::PreencheClienteEntrega()
{
    if (!Editavel())
        return;
    const TField &cliente = Dados->FieldByName(QStringLiteral("CdClienteEntrega"));
    if (cliente.IsNull() || cliente.AsInteger() == CdClienteEntregaAnterior)
        return;
    // Remembered before the check, so an unregistered code is reported here only once. If the code
    // was 12 and the user types 99, which does not exist, the error appears and 99 becomes the
    // remembered value; leaving the field again with 99 returns early.
    CdClienteEntregaAnterior = cliente.AsInteger();
    if (!DMParametros || !DMParametros->ExisteCliente(cliente.AsInteger())) {
        Edit(QStringLiteral("CdClienteEntrega"))->setFocus();
        MostraMensagem(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Cliente")}), TTipoMensagem::Erro);
        return;
    }
    // A code of zero or less that got past the check stands for no client, so there is nothing to
    // copy.
    if (cliente.AsInteger() <= 0)
        return;
    TQuery *q = DMParametros->qCliente;
    q->Close();
    q->SetParam(QStringLiteral("CdCliente"), cliente.AsInteger());
    q->Open();
    if (!q->IsEmpty()) {
        const auto copia = [&](const char *destino, const char *origem) {
            const TField &o = q->FieldByName(QString::fromLatin1(origem));
            // A null in the client's record is copied as null, which also clears a delivery value
            // left by the previous client.
            Dados->FieldByName(QString::fromLatin1(destino)).SetValue(o.IsNull() ? QVariant() : o.Value());
        };
        copia("DsEnderecoEntrega", "DsEndereco");
        copia("DsComplementoEntrega", "DsComplemento");
        copia("CdCepEntrega", "CdCep");
        copia("CdCidadeEntrega", "CdCidade");
        const QString fone = q->FieldByName(QStringLiteral("DsTelefone")).AsString();
        Dados->FieldByName(QStringLiteral("DsTelefoneEntrega"))
            .SetValue(fone.isEmpty() ? QVariant()
                                     : QVariant(QStringLiteral("(") + q->FieldByName(QStringLiteral("DsDdd")).AsString() +
                                                QStringLiteral(")") + fone));
        for (const auto &[destino, origem] : {std::pair{"CdCnpjEntrega", "CdCnpj"}, std::pair{"CdCpfEntrega", "CdCpf"},
                                              std::pair{"CdIeEntrega", "CdIe"}}) {
            const QString v = q->FieldByName(QString::fromLatin1(origem)).AsString();
            // Missing documents are stored as null rather than as empty text.
            Dados->FieldByName(QString::fromLatin1(destino)).SetValue(v.isEmpty() ? QVariant() : QVariant(v));
        }
    }
    q->Close();
}

// Runs from a click on the e-mail caption. Without an open record, or when the text has no "@",
// the click does nothing.
void TCadFornecedores::AbreEmail()
{
    const QString email = Dados->Active() ? Dados->FieldByName(QStringLiteral("DsEmail")).AsString() : QString();
    if (email.isEmpty() || !email.contains(QLatin1Char('@')))
        return;
    QDesktopServices::openUrl(UrlEmail(email));
}

// ---------------------------------------------------------------------------
// OK, Cancela, Excluir

void TCadFornecedores::btnOKClick()
{
    const TEstadoDataSet estado = Dados->State();
    if (estado == TEstadoDataSet::dsEdit || estado == TEstadoDataSet::dsInsert) {
        // "A" stands for a change and "I" for an inclusion. A new record that MudaAba has already
        // posted is in edit state by now, so m_inclusao is what keeps it recorded as an inclusion.
        const QString operacao = estado == TEstadoDataSet::dsEdit && !m_inclusao ? QStringLiteral("A") : QStringLiteral("I");
        try {
            TFieldDataLink::AtualizaRegistro(*Dados);
            if (!ConfereCodigos())
                return;
            const QString descricao = Dados->FieldByName(QStringLiteral("DsFornecedor")).AsString();
            const auto guarda = [this](const QString &campo, int valor) { Dados->FieldByName(campo).SetValue(valor); };
            // The signal handlers write only when a widget changes, so one the user never touched
            // could leave its field null in a new record. Writing all the states again closes that
            // gap. With no radio button selected checkedId() is -1, which is stored as 0.
            guarda(QStringLiteral("InTipoPessoa"), std::max(0, rgTipoPessoa->checkedId()));
            guarda(QStringLiteral("InStatus"), chkStatus->isChecked() ? 1 : 0);
            for (const auto &[c, campo] : std::as_const(m_caixas))
                guarda(campo, c->isChecked() ? 1 : 0);
            for (const auto &[l, campo] : std::as_const(m_listas))
                if (l->currentIndex() >= 0)
                    guarda(campo, l->currentIndex());
            // Must come after the values above are written, because it reads the person type from
            // the record, and before Post, so that an exception from it prevents the save.
            VerificaInscricao(true);
            Dados->Post();
            if (DMParametros)
                DMParametros->GravarAuditoria(QStringLiteral("Fornecedores"), QString::number(DMF.CdFornecedorAtual),
                                              operacao, descricao);
        } catch (const std::exception &e) {
            // A validation error names its field, so the focus moves to the matching edit, if
            // there is one, before the message appears.
            if (const auto *v = dynamic_cast<const EErroValidacao *>(&e))
                if (QWidget *w = Edit(v->Campo()))
                    w->setFocus();
            const auto *erro = dynamic_cast<const EErro *>(&e);
            MostraMensagem(erro ? erro->Mensagem() : QString::fromUtf8(e.what()), TTipoMensagem::Erro);
            return;
        }
    }
    // The question comes last in the condition, so it is asked only when a saved supplier went
    // from active (1) to inactive (0) in this window. The supplier is already posted by then: a
    // failure while inactivating the products is reported, but the window still closes as saved.
    if (InStatusAnterior == 1 && Dados->Active() && !Dados->IsEmpty() &&
        Dados->FieldByName(QStringLiteral("InStatus")).AsInteger() == 0 && DMF.CdFornecedorAtual > 0 &&
        Pergunta(QStringLiteral("O Fornecedor foi inativado, deseja inativar todos os Produtos vinculados também ?"))) {
        try {
            DMF.InativaProdutos(DMF.CdFornecedorAtual);
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem());
        }
    }
    // Has to be set before done(), as the window was opened with closing held back.
    PodeFechar = true;
    done(TBrwPadrao::mrOk);
}

void TCadFornecedores::btnCancelaClick()
{
    // What a tab change or a sub-list already wrote stays.
    Dados->Cancel();
    PodeFechar = true;
    done(TBrwPadrao::mrCancel);
}

// Deletes without showing the window. The record is opened only to make sure it still exists;
// false means it was gone or the user declined. An exception from the deletion passes to the
// caller, and no audit entry is written then.
bool TCadFornecedores::Excluir()
{
    DMF.AbreRegistro();
    if (Dados->IsEmpty())
        return false;
    if (!Pergunta(MsgConfirmaExclusao))
        return false;
    // Key and name are taken before the deletion, since the audit entry needs both and the name
    // can no longer be looked up once the row is gone.
    const int chave = DMF.CdFornecedorAtual;
    const QString nome = DMParametros ? DMParametros->NomeFornecedor(chave) : QString();
    Dados->Close();
    DMF.ExcluiFornecedor(chave);
    if (DMParametros)
        DMParametros->GravarAuditoria(QStringLiteral("Fornecedores"), QString::number(chave), QStringLiteral("E"), nome);
    return true;
}

// ---------------------------------------------------------------------------
// Keyboard: in the lists of cities, units and terms, Enter alters, Insert
// includes and Delete excludes.

bool TCadFornecedores::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *g = qobject_cast<TDBGrid *>(objeto);
    if (g && evento->type() == QEvent::KeyPress && g->property("teclas").toBool()) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        const QList<QPushButton *> *botoes = g == grdCidades ? &btnCidades : g == grdUnidades ? &btnUnidades : &btnCondicoes;
        // The number is the button's position in its list: 0 includes, 1 alters, 2 deletes, and -1
        // means the key is not ours. Each list therefore needs its buttons in that order.
        const int operacao = tecla == Qt::Key_Insert ? 0
                             : tecla == Qt::Key_Return || tecla == Qt::Key_Enter ? 1
                             : tecla == Qt::Key_Delete ? 2 : -1;
        if (operacao >= 0) {
            // With the button disabled nothing is clicked, yet the key is still consumed, so it
            // has no other effect in the grid.
            if (botoes->value(operacao)->isEnabled())
                botoes->value(operacao)->click();
            return true;
        }
    }
    // Enter in a memo is answered here, before the base class filter can treat it as a command;
    // other keys still go through that filter.
    if (evento->type() == QEvent::KeyPress && qobject_cast<QPlainTextEdit *>(objeto)) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            return false;  // a new line of the memo
    }
    return TCadPadrao::eventFilter(objeto, evento);
}
