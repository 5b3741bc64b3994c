/*
 * Keeps the fiscal natures: a data module, an edit window and a browse that serves as a picker.
 * They share DMNaturezas->CdNaturezaAtual, which the browse sets before it opens the window and
 * from which the window finds its row. Posting a record updates that key. The browse adds the
 * condition built by CondicaoLista to its query, from the operation and state given to Executa.
 */
#include "UNaturezasFiscais.h"

#include "UPrecosProduto.h"
#include "browse/UDBGrid.h"
#include "params/UDamParametros.h"
#include "widgets/CustomDBEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>

TDMNaturezas *DMNaturezas = nullptr;

namespace {
// Field names of the flags that a new record starts with at 0.
const char *const Flags[] = {"InEstoque", "InImpostos", "InFinanceiro", "InCreditoImpostos",
                             "InSuframa", "InPartilhaIcms", "InArquivoContabil"};
// The order must match the combos[] arrays in AoMostrar and AntesOK, which pair field and combo
// box by index.
const char *const Listas[] = {"InTipo", "InIcms", "InIpi", "InOperacao"};

// "SUBSTRING(CdNaturezaFiscal,1,1) IN ('1','2','3')" for the first digits given.
QString PrimeiroDigito(const char *digitos)
{
    // The digits go into the SQL text as they are, and at least one is needed, because an empty IN
    // list is not valid. "26" gives IN ('2','6').
    QStringList l;
    for (const char *d = digitos; *d; ++d)
        l << QStringLiteral("'%1'").arg(QLatin1Char(*d));
    return QStringLiteral("SUBSTRING(CdNaturezaFiscal,1,1) IN (") + l.join(QLatin1Char(',')) + QLatin1Char(')');
}
} // namespace

TDMNaturezas::TDMNaturezas(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("NaturezasFiscais"),
                  QStringLiteral("CdNaturezaFiscal"), QStringLiteral("CdNaturezaFiscal"),
                  QStringLiteral("SELECT CdNaturezaFiscal, DsNaturezaFiscal FROM NaturezasFiscais"), false),
      qExisteEntradas(new TQuery(this)), qExisteSaidas(new TQuery(this))
{
    DefineColunas({{"CdNaturezaFiscal", "CFOP"}, {"DsNaturezaFiscal", "Natureza Fiscal"}});
    Obrigatorios = {{"CdNaturezaFiscal", "Código"}, {"DsNaturezaFiscal", "Natureza"}};
    // A new nature starts with each flag off and each list on its first entry, so none of these
    // fields is left null.
    ValoresIniciais = [](TDataSet &ds) {
        for (const char *c : Flags)
            ds.FieldByName(QString::fromLatin1(c)).SetValue(0);
        for (const char *c : Listas)
            ds.FieldByName(QString::fromLatin1(c)).SetValue(0);
    };
    // The key is typed by the user and may change on posting, so the stored value is taken over
    // for PosicionaLinha to find the row again.
    Tab->AfterPost = [this](TDataSet &ds) { CdNaturezaAtual = ds.FieldByName(CampoChave).AsString(); };
    qExisteEntradas->SQL =
        QStringLiteral("SELECT COUNT(*) AS QtEntradas FROM Entradas WHERE CdNaturezaFiscal = :CdNaturezaFiscal");
    qExisteSaidas->SQL = QStringLiteral("SELECT COUNT(*) AS QtSaidas FROM Saidas WHERE CdNaturezaFiscal = :CdNaturezaFiscal");
}

TDMNaturezas::~TDMNaturezas()
{
    // TCadNaturezas dereferences this pointer in its constructor, so no window may be created once
    // it is null.
    DMNaturezas = nullptr;
}

// Runs both counts with the same key and adds them: 3 entries and 2 exits give 5. A nature with no
// documents gives 0, since COUNT(*) still returns a row.
int TDMNaturezas::DocumentosDaNatureza(const QString &CdNaturezaFiscal)
{
    int total = 0;
    for (TQuery *q : {qExisteEntradas, qExisteSaidas}) {
        q->Close();
        q->SetParam(QStringLiteral("CdNaturezaFiscal"), CdNaturezaFiscal);
        q->Open();
        total += q->Fields().front()->AsInteger();
        q->Close();
    }
    return total;
}

// Returns conditions that each begin with AND, so the caller's SQL must already have a WHERE. The
// two filters combine: "E" with the installation's own state keeps 1, 2, 3 and then drops 2 and 6,
// leaving 1 and 3; "S" with another state keeps 5, 6, 7 and then drops 1 and 5, leaving 6 and 7.
// With both arguments empty the result is empty.
QString TDMNaturezas::CondicaoLista(const QString &TipoOperacao, const QString &UF)
{
    QString c;
    if (TipoOperacao == QLatin1String("E"))
        c += QStringLiteral("\n  AND ") + PrimeiroDigito("123");
    else if (TipoOperacao == QLatin1String("S"))
        c += QStringLiteral("\n  AND ") + PrimeiroDigito("567");
    const QString uf = UF.trimmed();
    if (!uf.isEmpty()) {
        // Case and outer spaces do not matter in the comparison. Without DMParametros any given
        // state counts as another one.
        const bool propria = DMParametros && uf.compare(DMParametros->CdEstado.trimmed(), Qt::CaseInsensitive) == 0;
        c += QStringLiteral("\n  AND NOT ") + PrimeiroDigito(propria ? "26" : "15");
    }
    return c;
}

// ---------------------------------------------------------------------------

TCadNaturezas::TCadNaturezas(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadNaturezas"), QStringLiteral("Cadastro de Natureza/Operação"), *DMNaturezas)
{
    EscCancela = true;
    Campo("CdNaturezaFiscal", "Código", {.Maiusculas = true, .Largura = 120});
    Campo("DsNaturezaFiscal", "Natureza");
    Campo("DsSituacaoTributaria", "Sit. Tribut.", {.Maiusculas = true, .Largura = 70});
    // The position of an entry is the value stored in the field, so "Saída" is 1 in InTipo.
    // Reordering or inserting entries would change the meaning of rows already saved; new ones
    // belong at the end.
    const auto lista = [this](const char *nome, const QString &rotulo, const QStringList &itens) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        Linha(rotulo, c);
        return c;
    };
    cbTipo = lista("cbTipo", QStringLiteral("Tipo"),
                   {QStringLiteral("Entrada"), QStringLiteral("Saída"), QStringLiteral("Compra (NF)"),
                    QStringLiteral("Venda (NF)")});
    cbOperacao = lista("cbOperacao", QStringLiteral("Operação"),
                       {QStringLiteral("Compra/Venda Normal"), QStringLiteral("Remessa/Retorno Simples"),
                        QStringLiteral("Demonstração/Consignação")});
    const QStringList tratamentos = {QStringLiteral("Normal"), QStringLiteral("Isento/Suspenso"),
                                     QStringLiteral("Substituição")};
    cbIcms = lista("cbIcms", QStringLiteral("ICMS"), tratamentos);
    cbIpi = lista("cbIpi", QStringLiteral("IPI"), tratamentos);
    Campo("DsMensagemIcms", "Texto ICMS 1");
    Campo("DsMensagemIcms2", "Texto ICMS 2");
    Campo("DsMensagemIpi", "Texto IPI");

    Grupo(QStringLiteral(" Comportamento "));
    const auto caixa = [this](const char *nome, const QString &texto) {
        auto *c = new QCheckBox(texto, this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    chkEstoque = caixa("chkEstoque", QStringLiteral("Movimenta Estoque"));
    chkImpostos = caixa("chkImpostos", QStringLiteral("Gera Impostos"));
    chkFinanceiro = caixa("chkFinanceiro", QStringLiteral("Gera Financeiro (CPA/CRE)"));
    chkCreditoImpostos = caixa("chkCreditoImpostos", QStringLiteral("Permite Crédito dos Impostos"));
    chkSuframa = caixa("chkSuframa", QStringLiteral("SUFRAMA"));
    chkArquivoContabil = caixa("chkArquivoContabil", QStringLiteral("Exporta Registro para Arquivo Contábil"));
    for (QCheckBox *c : {chkEstoque, chkImpostos, chkFinanceiro, chkCreditoImpostos, chkSuframa, chkArquivoContabil})
        Linha(QString(), c);
    // Five boxes follow their fields through LigaCaixaCampo. chkCreditoImpostos and
    // chkPartilhaIcms are not linked: AoMostrar loads them and AntesOK writes them back.
    LigaCaixaCampo(chkEstoque, *Dados, QStringLiteral("InEstoque"));
    LigaCaixaCampo(chkImpostos, *Dados, QStringLiteral("InImpostos"));
    LigaCaixaCampo(chkFinanceiro, *Dados, QStringLiteral("InFinanceiro"));
    LigaCaixaCampo(chkSuframa, *Dados, QStringLiteral("InSuframa"));
    LigaCaixaCampo(chkArquivoContabil, *Dados, QStringLiteral("InArquivoContabil"));
    FimGrupo();

    Grupo(QStringLiteral(" Partilha ICMS "));
    chkPartilhaIcms = caixa("chkPartilhaIcms", QStringLiteral("Partilha ICMS"));
    Linha(QString(), chkPartilhaIcms);
    Campo("PcIcmsPartilhaOrigem", "% UF Origem", {.Decimal = true, .Largura = 90});
    Campo("PcIcmsPartilhaDestino", "% UF Destino", {.Decimal = true, .Largura = 90});
    FimGrupo();
    Fecha();
    resize(560, height());
}

// Loads by hand the controls that have no link to a field: the four combo boxes and two of the
// check boxes. AntesOK is its counterpart, so a control added to one must be added to the other.
void TCadNaturezas::AoMostrar()
{
    if (DMParametros && !DMParametros->DsFontePadrao.isEmpty()) {
        QFont f = font();
        f.setFamily(DMParametros->DsFontePadrao);
        setFont(f);
    }
    QComboBox *const combos[] = {cbTipo, cbIcms, cbIpi, cbOperacao};
    for (int i = 0; i < 4; ++i) {
        const TField &f = Dados->FieldByName(QString::fromLatin1(Listas[i]));
        const int n = f.IsNull() ? 0 : f.AsInteger();
        // A null or a value outside the entries shows the first entry: with three entries, 2 is
        // kept but 3 becomes 0. This avoids a combo box with nothing selected.
        combos[i]->setCurrentIndex(n >= 0 && n < combos[i]->count() ? n : 0);
        combos[i]->setEnabled(!SomenteLeitura());
    }
    chkCreditoImpostos->setChecked(Dados->FieldByName(QStringLiteral("InCreditoImpostos")).AsInteger() == 1);
    chkPartilhaIcms->setChecked(Dados->FieldByName(QStringLiteral("InPartilhaIcms")).AsInteger() == 1);
}

void TCadNaturezas::AntesOK()
{
    // Values are written just while the record is being edited or inserted; in any other state the
    // controls are left unsaved.
    if (Dados->State() != TEstadoDataSet::dsEdit && Dados->State() != TEstadoDataSet::dsInsert)
        return;
    QComboBox *const combos[] = {cbTipo, cbIcms, cbIpi, cbOperacao};
    // A combo box with no selection has index -1, which is stored as 0.
    for (int i = 0; i < 4; ++i)
        Dados->FieldByName(QString::fromLatin1(Listas[i])).SetValue(std::max(0, combos[i]->currentIndex()));
    Dados->FieldByName(QStringLiteral("InCreditoImpostos")).SetValue(chkCreditoImpostos->isChecked() ? 1 : 0);
    Dados->FieldByName(QStringLiteral("InPartilhaIcms")).SetValue(chkPartilhaIcms->isChecked() ? 1 : 0);
}

// Copies the shared key into the module's own ChaveAtual before opening the row, so the two agree.
// False means that the row could not be opened.
bool TCadNaturezas::PosicionaLinha()
{
    DM.ChaveAtual = DMNaturezas->CdNaturezaAtual;
    return DM.AbreLinha(DM.ChaveAtual);
}

// Counts the documents before opening, so CdNaturezaAtual must already be set. The boxes are
// enabled or locked anew on each call: one entry or exit is enough to lock stock, taxes and
// finance, while this method leaves the other controls as they are.
int TCadNaturezas::Alterar()
{
    // Once documents use a nature its stock, tax and financial behaviour stay.
    const bool emUso = DMNaturezas->DocumentosDaNatureza(DMNaturezas->CdNaturezaAtual) > 0;
    for (QCheckBox *c : {chkEstoque, chkImpostos, chkFinanceiro})
        c->setEnabled(!emUso);
    return TCadPadrao::Alterar(false);
}

void TCadNaturezas::btnCancelaClick()
{
    // Pending changes go without a question.
    Dados->Cancel();
    PodeFechar = true;
    done(TBrwPadrao::mrCancel);
}

// ---------------------------------------------------------------------------

TBrwNaturezas::TBrwNaturezas(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwNaturezas"), QStringLiteral("Consulta Naturezas/Operações"),
                   ModuloBrowse(DMNaturezas), [](QWidget *d) { return std::make_unique<TCadNaturezas>(d); })
{
    // The key of this browse is text, so both start as empty strings.
    ChaveAtual = QString();
    ChaveExclusao = QString();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
}

// The filters are stored before the base call because AbreConsulta reads them when the list opens.
// The base is run for alteration whatever InAlterar says; DBGrid1DblClick makes the difference
// between picking and altering.
int TBrwNaturezas::Executa(bool InAlterar, bool InFlag, const QString &TipoOperacao, const QString &UF)
{
    m_alterar = InAlterar;
    m_flag = InFlag;
    m_tipoOperacao = TipoOperacao;
    m_uf = UF;
    return TBrwPadrao::Executa(true, false);
}

void TBrwNaturezas::AbreConsulta()
{
    // The WHERE on a non-null key is there for the conditions of CondicaoLista, which start with
    // AND, to follow it.
    AbreGrade(*DM.vw,
              DM.SqlLista + QStringLiteral("\nWHERE NOT CdNaturezaFiscal IS NULL") +
                  TDMNaturezas::CondicaoLista(m_tipoOperacao, m_uf),
              {DM.CampoChave});
}

void TBrwNaturezas::DBGrid1DblClick()
{
    if (m_alterar) {
        TBrwPadrao::DBGrid1DblClick();
        return;
    }
    // Run for alteration, picked as a picker.
    InAlterar = false;
    TBrwPadrao::DBGrid1DblClick();
    InAlterar = true;
}

// The row under the cursor becomes the shared key before the window opens. If a new nature is
// posted, AfterPost replaces it with the new key.
void TBrwNaturezas::Incluir()
{
    DMNaturezas->CdNaturezaAtual = ChaveLinhaAtual().toString();
    TBrwCadastro::Incluir();
}

void TBrwNaturezas::Alterar(const QVariant &Chave)
{
    // The key must be set before the window's Alterar, which uses it to count documents and to
    // find the row.
    DMNaturezas->CdNaturezaAtual = Chave.toString();
    TCadNaturezas cad(this);
    cad.Alterar();
}

void TBrwNaturezas::Excluir(const QVariant &Chave)
{
    // The window takes the nature to delete from the shared key, so this comes before the window
    // is created.
    DMNaturezas->CdNaturezaAtual = Chave.toString();
    TCadNaturezas cad(this);
    cad.Excluir();
}
