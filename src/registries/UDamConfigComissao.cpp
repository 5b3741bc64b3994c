/*
 * Keeps commission rules and edits them, each rule tying a percentage to a combination of firm,
 * agent, product and client. One table of the four parties drives the work: the data module uses
 * it to build each row's description, to check a row before it is saved and to turn a party name
 * into a column, while the window uses it to lock the party it was opened from. The window works
 * on the global data module, which must exist before a window is built. Rules can be read as an
 * editable row set or as a joined list for a grid, both selected by one party's key.
 */
#include "UDamConfigComissao.h"

#include "UAbreJanela.h"
#include "UModeloDataSet.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "widgets/CustomDBEdit.h"

#include <QLabel>
#include <QToolButton>

TDMConfigComissao *DMConfigComissao = nullptr;

namespace {
// One party of a rule. Origem is the letter by which a caller names it, and Mensagem is the text
// raised when this is the only party filled in, so it names the other three.
struct TParte {
    const char *Campo, *Descricao, *Rotulo, *Origem, *Mensagem;
};
// The order is a contract: DescricaoParte switches on the index, Incluir lines its key array up
// with it, and the loops that count to 4 rely on the size. Moving or adding an entry means
// changing those places too.
const TParte Partes[] = {
    {"CdFornecedor", "DsFornecedor", "Representada", "F", "Informe Vendedor ou Produto ou Cliente !"},
    {"CdRepresentante", "DsRepresentante", "Vendedor", "R", "Informe Representada ou Produto ou Cliente !"},
    {"CdProduto", "DsProduto", "Produto", "P", "Informe Representada ou Vendedor ou Cliente !"},
    {"CdCliente", "DsCliente", "Cliente", "C", "Informe Representada ou Vendedor ou Produto !"},
};

// Looks up the display name for the party at index `parte` of Partes. Any index other than 0, 1 or
// 2 is taken as the client.
QString DescricaoParte(int parte, int chave)
{
    // Without the parameters module the names come out empty instead of the calculation failing.
    if (!DMParametros)
        return QString();
    switch (parte) {
    case 0: return DMParametros->FantasiaFornecedor(chave);
    case 1: return DMParametros->FantasiaRepresentante(chave);
    case 2: return DMParametros->DescricaoProduto(chave);
    default: return DMParametros->FantasiaCliente(chave);
    }
}
// The party column named `campo` as the table spells it; any other name is
// refused, so it may be written into a statement.
QString ColunaParte(const QString &campo)
{
    for (const TParte &p : Partes)
        if (campo.compare(QLatin1String(p.Campo), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(p.Campo);
    throw EErro(QStringLiteral("Parte de regra de comissão desconhecida: %1").arg(campo));
}
} // namespace

TDMConfigComissao::TDMConfigComissao(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("ConfigComissao"),
                  QStringLiteral("CdConfigComissao"), QStringLiteral("CdConfigComissao"),
                  QStringLiteral("SELECT * FROM ConfigComissao"), true)
{
    // Starting statement, by product; AbreRegras replaces it with the column of the party asked
    // for.
    Tab->SQL = QStringLiteral("SELECT * FROM ConfigComissao WHERE CdProduto = :CdProduto ORDER BY CdConfigComissao");
    for (const TParte &p : Partes)
        Tab->AddCampoCalculado(QString::fromLatin1(p.Descricao), TTipoCampo::Texto);
    Tab->AddCampoCalculado(QStringLiteral("DsRegra"), TTipoCampo::Texto);
    // Fills the four names and joins those of the parties set, in table order: a row with only
    // firm "Alfa" and client "Beta" gets DsRegra "Alfa x Beta".
    Tab->OnCalcFields = [](TDataSet &ds) {
        QString regra;
        for (int i = 0; i < 4; ++i) {
            const TField &cd = ds.FieldByName(QString::fromLatin1(Partes[i].Campo));
            TField &ds_ = ds.FieldByName(QString::fromLatin1(Partes[i].Descricao));
            // Cleared before the null test, so a party removed from the row does not keep its
            // former name.
            ds_.Clear();
            if (cd.IsNull())
                continue;
            const QString d = DescricaoParte(i, cd.AsInteger());
            ds_.SetValue(d);
            regra = regra.isEmpty() ? d : regra + QStringLiteral(" x ") + d;
        }
        ds.FieldByName(QStringLiteral("DsRegra")).SetValue(regra);
    };
    // `primeira` holds the index of the first party set, which is the only one when `partes` is 1.
    // With just CdProduto filled it is 2, and the message asks for firm, agent or client.
    RegrasAntesGravar = [](TDataSet &ds) {
        int partes = 0, primeira = -1;
        for (int i = 0; i < 4; ++i)
            if (!ds.FieldByName(QString::fromLatin1(Partes[i].Campo)).IsNull()) {
                ++partes;
                if (primeira < 0)
                    primeira = i;
            }
        if (partes == 1)
            throw EErro(QString::fromUtf8(Partes[primeira].Mensagem));
        // One percentage above zero is enough: 0 and 2.5 pass, 0 and 0 are refused. The error
        // carries the field name PcComissao even though either field would satisfy the rule.
        if (!(ds.FieldByName(QStringLiteral("PcComissao")).AsMoeda() > Moeda()) &&
            !(ds.FieldByName(QStringLiteral("PcComissaoFixo")).AsMoeda() > Moeda()))
            throw EErroValidacao(QStringLiteral("PcComissao"), QStringLiteral("Informe um percentual de comissão !"));
    };
    vw->DefineTitulo(QStringLiteral("CdConfigComissao"), QStringLiteral("Item"));
    MostraCalculados(Tab);
}

TDMConfigComissao::~TDMConfigComissao()
{
    // Only the instance the global points to resets it, so destroying another one leaves the
    // global usable.
    if (DMConfigComissao == this)
        DMConfigComissao = nullptr;
}

void TDMConfigComissao::AbreRegras(const QString &campo, const QVariant &chave)
{
    // Resolved before the table is closed, so a refused name leaves the current rules open.
    const QString coluna = ColunaParte(campo);
    Tab->Close();
    // A column name cannot be a bound parameter, so it goes into the text; one arg fills both
    // places. "cdcliente" gives "WHERE CdCliente = :CdCliente".
    Tab->SQL = QStringLiteral("SELECT * FROM ConfigComissao WHERE %1 = :%1 ORDER BY CdConfigComissao").arg(coluna);
    // The parameter's name changes with the party, so the one from the previous statement is
    // dropped first.
    Tab->ClearParams();
    Tab->SetParam(coluna, chave);
    Tab->Open();
}

// ---------------------------------------------------------------------------

TCadConfigComissao::TCadConfigComissao(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadConfigComissao"), QStringLiteral("Cadastro de Configuração de Comissão"),
                 *DMConfigComissao)
{
    EscCancela = false;
    const auto fornecedor = [this] { return Escolhas::Escolhe(QStringLiteral("TBrwFornecedores"), this, {0}); };
    CampoCodigo("CdFornecedor", "Representada", [](int cd) { return DMParametros && DMParametros->ExisteFornecedor(cd); },
                fornecedor, QStringLiteral("sbFornecedores"), QStringLiteral("Consulta Representadas"),
                QStringLiteral("DsFornecedor"));
    CampoCodigo("CdRepresentante", "Vendedor",
                [](int cd) { return DMParametros && DMParametros->ExisteRepresentante(cd); },
                [this] { return Escolhas::Escolhe(QStringLiteral("TBrwRepresentantes"), this); },
                QStringLiteral("sbRepresentantes"), QStringLiteral("Consulta Vendedores"),
                QStringLiteral("DsRepresentante"));
    CampoCodigo("CdProduto", "Produto", [](int cd) { return DMParametros && DMParametros->ExisteProduto(cd); },
                [this] { return Escolhas::Escolhe(QStringLiteral("TBrwProdutos"), this); },
                QStringLiteral("sbProdutos"), QStringLiteral("Consulta Produtos"), QStringLiteral("DsProduto"));
    CampoCodigo("CdCliente", "Cliente", [](int cd) { return DMParametros && DMParametros->ExisteCliente(cd); },
                [this] { return Escolhas::Escolhe(QStringLiteral("TBrwClientes"), this, {0, false, false}); },
                QStringLiteral("sbClientes"), QStringLiteral("Consulta Clientes"), QStringLiteral("DsCliente"));
    TCustomDBEdit *fracao = Campo("PcComissao", "% Fração Comissão", {.Decimal = true, .Largura = 90});
    TCustomDBEdit *fixo = Campo("PcComissaoFixo", "% Comissão Fixo", {.Decimal = true, .Largura = 90});
    // At most one of the two percentages is positive: a positive one typed
    // clears the other when its field is left.
    const auto exclusivo = [this](const char *campo, const char *outro) {
        // The inner lambda outlives this call and keeps bare pointers, which stay valid because
        // the callers pass string literals.
        return [this, campo, outro] {
            // Outside editing, leaving the field changes nothing. With 3 in the fixed percentage,
            // typing 5 in the fraction clears the 3; typing 0 leaves it.
            if (Editando(*Dados) && Dados->FieldByName(QLatin1String(campo)).AsMoeda() > Moeda())
                Dados->FieldByName(QLatin1String(outro)).Clear();
        };
    };
    fracao->OnExit = exclusivo("PcComissao", "PcComissaoFixo");
    fixo->OnExit = exclusivo("PcComissaoFixo", "PcComissao");
    Fecha();
}

// Disables the edit, label and lookup button of the party whose letter matches. Nothing here
// enables them again, so the lock lasts for the window's life; an unknown letter locks nothing.
void TCadConfigComissao::FixaOrigem(const QString &Origem)
{
    for (const TParte &p : Partes) {
        if (Origem != QLatin1String(p.Origem))
            continue;
        const QString campo = QString::fromLatin1(p.Campo);
        Edit(campo)->setEnabled(false);
        Rotulo(campo)->setEnabled(false);
        // Takes the first button found under the edit's parent, which relies on that parent
        // holding only this field's button.
        if (QToolButton *b = Edit(campo)->parentWidget()->findChild<QToolButton *>())
            b->setEnabled(false);
    }
}

// Locks the origin, appends a row and then writes the keys into it. Called with "P" and only
// product 15, it sets CdProduto alone, so another party must be chosen before the row passes the
// save check.
int TCadConfigComissao::Incluir(const QString &Origem, int CdFornecedor, int CdRepresentante, int CdProduto,
                                int CdCliente)
{
    FixaOrigem(Origem);
    Dados->Append();
    const int chaves[] = {CdFornecedor, CdRepresentante, CdProduto, CdCliente};
    for (int i = 0; i < 4; ++i)
        if (chaves[i] > 0)
            Dados->FieldByName(QString::fromLatin1(Partes[i].Campo)).SetValue(chaves[i]);
    PodeFechar = false;
    return AbreModal(*this);
}

int TCadConfigComissao::Alterar(const QString &Origem, bool SomenteLeitura)
{
    FixaOrigem(Origem);
    return TCadPadrao::Alterar(SomenteLeitura);
}

// The origin is ignored, since deleting needs no locked field.
bool TCadConfigComissao::Excluir(const QString &)
{
    return TCadPadrao::Excluir();
}

// Does not search for a row: it accepts the one the open data set stands on, so the caller must
// have opened and positioned it. False when closed or empty.
bool TCadConfigComissao::PosicionaLinha()
{
    return Dados->Active() && !Dados->IsEmpty();
}

QString TDMConfigComissao::ComandoListaRegras(const QString &campo)
{
    // The checked column name fills all three %1 marks. The left joins keep a rule whose party is
    // null: agent "Ana" and client "Beta" alone still give a row, "Ana x Beta".
    const QString coluna = ColunaParte(campo);
    // The names in the order firm, agent, product, client; a party not set
    // (or not found) leaves no separator behind.
    return QStringLiteral("SELECT C.CdConfigComissao,"
                          " concat_ws(' x ', F.DsFantasia, R.DsFantasia, P.DsProduto, CL.DsFantasia) AS DsRegra,"
                          " C.PcComissao, C.PcComissaoFixo, C.%1 AS Parte"
                          " FROM ConfigComissao C"
                          " LEFT JOIN Fornecedores F ON F.CdFornecedor = C.CdFornecedor"
                          " LEFT JOIN Represen R ON R.CdRepresentante = C.CdRepresentante"
                          " LEFT JOIN Produtos P ON P.CdProduto = C.CdProduto"
                          " LEFT JOIN Clientes CL ON CL.CdCliente = C.CdCliente"
                          " WHERE C.%1 = :%1")
        .arg(coluna);
}

void TDMConfigComissao::AbreListaRegras(TModeloGrade &grade, const QString &campo, const QVariant &chave)
{
    // Built first, so an unknown party name throws before the grid's titles and formats are
    // touched.
    const QString comando = ComandoListaRegras(campo);
    grade.OcultaCampos({QStringLiteral("Parte")});
    grade.DefineTitulo(QStringLiteral("CdConfigComissao"), QStringLiteral("Item"));
    grade.DefineTitulo(QStringLiteral("DsRegra"), QStringLiteral("Regra da Comissão"));
    grade.DefineTitulo(QStringLiteral("PcComissao"), QStringLiteral("% Fração"));
    grade.DefineTitulo(QStringLiteral("PcComissaoFixo"), QStringLiteral("% Fixo"));
    grade.DefineFormato(QStringLiteral("PcComissao"), QStringLiteral("#,##0.00"));
    grade.DefineFormato(QStringLiteral("PcComissaoFixo"), QStringLiteral("#,##0.00"));
    // The name passes through ColunaParte again so that the parameter is spelled exactly as in the
    // statement, whatever case the caller used.
    grade.Abre(comando, {QStringLiteral("CdConfigComissao")}, {{QStringLiteral("CdConfigComissao")}},
               {{ColunaParte(campo), chave}});
}
