/*
 * Keeps the tax classes and, under each, rows per state with a substitution flag and an MVA
 * percentage. The data module holds Tab for the classes, TabEstados for editing the state rows of
 * the current class and vwEstados for listing them. The class form calls AbreEstados when it is
 * shown; its Estado method opens the row form over TabEstados and then refreshes the list. Both
 * forms dereference the global DMClassificacoesFiscais while they are being built, so the module
 * must exist before them.
 */
#include "UClassificacoesFiscais.h"

#include "UCadastroItens.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "widgets/CustomDBEdit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

// Set back to null by the module's destructor, so that no pointer to a dead module stays behind.
TDMClassificacoesFiscais *DMClassificacoesFiscais = nullptr;

TDMClassificacoesFiscais::TDMClassificacoesFiscais(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("ClassificacaoFiscal"),
                  QStringLiteral("CdClassificacaoFiscal"), QStringLiteral("NrClassificacaoFiscal"),
                  QStringLiteral("SELECT CdClassificacaoFiscal, NrClassificacaoFiscal, DsClassificacaoFiscal"
                                 " FROM ClassificacaoFiscal"),
                  false),
      TabEstados(new TQuery(this)), vwEstados(new TModeloGrade(this))
{
    DefineColunas({{"CdClassificacaoFiscal", "Interno"}, {"NrClassificacaoFiscal", "Código NBM"},
                   {"DsClassificacaoFiscal", "Descrição da Classificação Fiscal"}});
    Obrigatorios = {{"DsClassificacaoFiscal", "Descrição"}};
    Tab->Open();

    TabEstados->SQL = QStringLiteral("SELECT * FROM ClassificacaoFiscalEstado WHERE CdClassificacaoFiscal = :CdClassificacaoFiscal");
    TabEstados->UpdateTable = QStringLiteral("ClassificacaoFiscalEstado");
    // A row is identified by class and state together; the class alone would match all of its
    // states.
    TabEstados->KeyFields = {QStringLiteral("CdClassificacaoFiscal"), QStringLiteral("CdEstado")};
    TabEstados->AddCampoCalculado(QStringLiteral("DsEstado"), TTipoCampo::Texto);
    TabEstados->AddCampoCalculado(QStringLiteral("DsSubstituicao"), TTipoCampo::Texto);
    // Fills the two display fields. The state's name is blank when there is no state code or no
    // DMParametros, and the flag reads "Sim" for 1 and blank for anything else.
    TabEstados->OnCalcFields = [](TDataSet &ds) {
        const QString uf = ds.FieldByName(QStringLiteral("CdEstado")).AsString();
        ds.FieldByName(QStringLiteral("DsEstado"))
            .SetValue(uf.isEmpty() || !DMParametros ? QString() : DMParametros->DescricaoEstado(uf));
        ds.FieldByName(QStringLiteral("DsSubstituicao"))
            .SetValue(ds.FieldByName(QStringLiteral("InSubstituicao")).AsInteger() == 1 ? QStringLiteral("Sim") : QString());
    };
    TabEstados->OnNewRecord = [this](TDataSet &ds) {
        // The class's code as it stands now.
        ds.FieldByName(QStringLiteral("CdClassificacaoFiscal")).SetValue(Tab->FieldByName(CampoChave).Value());
        // A new state row starts with substitution on; the form shows this in its box, where it
        // can be turned off.
        ds.FieldByName(QStringLiteral("InSubstituicao")).SetValue(1);
    };
    // Runs before a state row is written. A blank state stops the post with an exception;
    // otherwise the code is stored trimmed and in capitals, so " sp " becomes "SP" and one state
    // does not get two spellings in the key.
    TabEstados->BeforePost = [](TDataSet &ds) {
        if (ds.FieldByName(QStringLiteral("CdEstado")).AsString().trimmed().isEmpty())
            throw EErroValidacao(QStringLiteral("CdEstado"), FormataMsg(MsgNaoInformado, {QStringLiteral("Estado")}));
        ds.FieldByName(QStringLiteral("CdEstado")).SetValue(ds.FieldByName(QStringLiteral("CdEstado")).AsString().trimmed().toUpper());
    };
    vwEstados->DefineTitulo(QStringLiteral("CdEstado"), QStringLiteral("UF"));
    vwEstados->DefineTitulo(QStringLiteral("DsEstado"), QStringLiteral("Estado"));
    vwEstados->DefineTitulo(QStringLiteral("DsSubstituicao"), QStringLiteral("Subst. Trib."));
    vwEstados->DefineTitulo(QStringLiteral("PcMVA"), QStringLiteral("% MVA (ajustada)"));
    vwEstados->DefineFormato(QStringLiteral("PcMVA"), QStringLiteral("#,##0.00"));
    // The query brings the class code along, but it is the same on each row of the list, so it is
    // not shown.
    vwEstados->OcultaCampos({QStringLiteral("CdClassificacaoFiscal")});
}

TDMClassificacoesFiscais::~TDMClassificacoesFiscais() { DMClassificacoesFiscais = nullptr; }

// Loads the rows of one class twice, into TabEstados for editing and into vwEstados for the grid,
// both bound to the same code so that they agree. While the class is still being inserted, an
// empty string is bound instead of its key field.
void TDMClassificacoesFiscais::AbreEstados()
{
    const QVariant codigo = Tab->State() == TEstadoDataSet::dsInsert ? QVariant(QString())
                                                                     : Tab->FieldByName(CampoChave).Value();
    // The rows fetched so far belong to the earlier code, so the query is closed, given the new
    // one and run again.
    TabEstados->Close();
    TabEstados->SetParam(QStringLiteral("CdClassificacaoFiscal"), codigo);
    TabEstados->Open();
    TParametros p;
    p.Adiciona(QStringLiteral("c"), codigo);
    // The LEFT JOIN keeps a row whose state is not in Estados; it is listed without a name.
    vwEstados->Abre(QStringLiteral("SELECT C.CdEstado, E.DsEstado,"
                                   " CASE WHEN C.InSubstituicao = 1 THEN 'Sim' ELSE '' END AS DsSubstituicao, C.PcMVA,"
                                   " C.CdClassificacaoFiscal"
                                   " FROM ClassificacaoFiscalEstado C LEFT JOIN Estados E ON E.CdEstado = C.CdEstado"
                                   " WHERE C.CdClassificacaoFiscal = :c"),
                    {QStringLiteral("CdEstado")}, {}, p);
}

// ---------------------------------------------------------------------------

TCadClassificacoesFiscaisEstado::TCadClassificacoesFiscaisEstado(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadClassificacoesFiscaisEstado"), QStringLiteral("Configuração por Estado"),
                 *DMClassificacoesFiscais, DMClassificacoesFiscais->TabEstados)
{
    Campo("CdEstado", "UF", {.Maiusculas = true, .Largura = 50});
    Campo("PcMVA", "% MVA", {.Decimal = true, .Largura = 90, .Dica = QStringLiteral("(ajustada)")});
    chkSubstituicao = new QCheckBox(QStringLiteral("Gera Substituição Tributária"), this);
    chkSubstituicao->setObjectName(QStringLiteral("chkSubstituicao"));
    Linha(QString(), chkSubstituicao);
    Fecha();
}

// Puts TabEstados on the row named by CdEstado, which the caller must fill before altering or
// deleting. Gives false when the query is closed or has no such row.
bool TCadClassificacoesFiscaisEstado::PosicionaLinha()
{
    return Dados->Active() && Dados->Locate(QStringLiteral("CdEstado"), {CdEstado});
}

void TCadClassificacoesFiscaisEstado::AoMostrar()
{
    chkSubstituicao->setChecked(Dados->FieldByName(QStringLiteral("InSubstituicao")).AsInteger() == 1);
}

// The check box is not bound to the field, so its value is copied by hand: read in AoMostrar and
// written here. The field is touched only while the record is being edited or inserted.
void TCadClassificacoesFiscaisEstado::AntesOK()
{
    if (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert)
        Dados->FieldByName(QStringLiteral("InSubstituicao")).SetValue(chkSubstituicao->isChecked() ? 1 : 0);
}

// ---------------------------------------------------------------------------

TCadClassificacoesFiscais::TCadClassificacoesFiscais(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadClassificacoesFiscais"), QStringLiteral("Cadastro de Classificação Fiscal - NBM"),
                 *DMClassificacoesFiscais)
{
    Campo("CdClassificacaoFiscal", "Interno", {.Maiusculas = true, .Largura = 70});
    Campo("NrClassificacaoFiscal", "Código NBM", {.Maiusculas = true, .Largura = 120})
        ->SetEditMask(QStringLiteral("9999.99.99;0; "));
    Campo("DsClassificacaoFiscal", "Descrição da Classificação Fiscal");
    Grupo(QStringLiteral(" Configuração por Estado "));
    grdEstados = new TDBGrid(this);
    grdEstados->setObjectName(QStringLiteral("grdEstados"));
    grdEstados->setModel(DMClassificacoesFiscais->vwEstados);
    grdEstados->setMinimumHeight(120);
    Linha(QString(), grdEstados,
          BotoesLista(this, QString(), btnIncluir, btnAlterar, btnExcluir, [this](int operacao) { Estado(operacao); }));
    FimGrupo();
    Fecha();
    // A double click does what the Alterar button does, and only while that button is enabled.
    connect(grdEstados, &TDBGrid::DblClick, this, [this] {
        if (btnAlterar->isEnabled())
            Estado(1);
    });
}

void TCadClassificacoesFiscais::AoMostrar()
{
    DMClassificacoesFiscais->AbreEstados();
    grdEstados->resizeColumnsToContents();
}

// Runs one operation on a state row. Including needs no selected row, while altering and deleting
// do.
void TCadClassificacoesFiscais::Estado(int operacao)
{
    // A state row hangs on a saved class: a new class is saved first.
    if (operacao == 0 && Dados->State() == TEstadoDataSet::dsInsert) {
        // Pushes what is typed in the boxes into the record, posts it and goes back to editing, so
        // the class form can go on being used. The state rows are then reopened under the posted
        // key, which a new row copies. If the save fails, the error is shown and the state form
        // does not open.
        try {
            TFieldDataLink::AtualizaRegistro(*Dados);
            Dados->Post();
            Dados->Edit();
            DMClassificacoesFiscais->AbreEstados();
        } catch (const std::exception &e) {
            MostraErro(e);
            return;
        }
    }
    TCadClassificacoesFiscaisEstado cad(this);
    const int linha = grdEstados->LinhaAtual();
    // A negative index means no row is selected. Operation 0 goes on without one; 1 and 2 end
    // here, before any state code is looked up.
    if (operacao != 0 && linha < 0)
        return;
    if (linha >= 0)
        cad.CdEstado = DMClassificacoesFiscais->vwEstados->Valor(linha, QStringLiteral("CdEstado")).toString();
    OperacaoLinha(operacao, [&] { return cad.Incluir(); }, [&] { return cad.Alterar(false); }, [&] { return cad.Excluir(); });
    // The list is a query of its own, apart from TabEstados, so it has to be refreshed to show the
    // change; it is given the row index held before the operation.
    DMClassificacoesFiscais->vwEstados->Atualiza(linha);
}

// Closing the dialog passes through here whether it was accepted or cancelled, so the state rows
// are closed in both cases.
void TCadClassificacoesFiscais::done(int r)
{
    DMClassificacoesFiscais->TabEstados->Close();
    TCadPadrao::done(r);
}

// The lambda is a factory: each call builds a new class form under the given parent and hands over
// its ownership.
TBrwClassificacoesFiscais::TBrwClassificacoesFiscais(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwClassificacoesFiscais"), QStringLiteral("Consulta de Classificações Fiscais - NBM"),
                   ModuloBrowse(DMClassificacoesFiscais),
                   [](QWidget *d) { return std::make_unique<TCadClassificacoesFiscais>(d); })
{
}
