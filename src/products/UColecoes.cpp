/*
 * Maintains two small registries, collections and warehouses, each with a code, a description and
 * a status. Each has a data module over its table, a form and a browser, and both forms derive
 * from TCadComStatus, which adds the status box. They differ around saving and deleting: a saved
 * collection passes its status on to its products, and the warehouse form refuses to delete
 * warehouse 1. The forms dereference the global module pointers, so the module must exist first.
 */
#include "UColecoes.h"

#include "UCadastroItens.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "widgets/CustomDBEdit.h"

#include <QCheckBox>

TDMColecoes *DMColecoes = nullptr;
TDMAlmoxarifados *DMAlmoxarifados = nullptr;

// Builds the whole form from the module's own key and order fields, so a derived form supplies
// only names, a title and a label. The code box is read-only.
TCadComStatus::TCadComStatus(QWidget *dono, const QString &nome, const QString &titulo, TDMCadastro &dm,
                             const QString &rotuloDescricao)
    : TCadPadrao(dono, nome, titulo, dm)
{
    EscCancela = true;
    Campo(dm.CampoChave, QStringLiteral("Código"), {.SoLeitura = true, .Largura = 70});
    Campo(dm.CampoOrdem, rotuloDescricao);
    chkAtivo = CaixaStatus(*this, QStringLiteral("Ativo ?"));
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    Linha(QString(), chkAtivo);
    Fecha();
}

void TCadComStatus::AoMostrar()
{
    ExibeStatus(*this, chkAtivo);
}

// Counterpart of AoMostrar: the box was filled from the record there and is written back here,
// before the OK is carried out.
void TCadComStatus::AntesOK()
{
    GravaStatus(*this, chkAtivo);
}

// ---------------------------------------------------------------------------

namespace {
void ColunasComStatus(TDMCadastro &dm, const QString &titulo)
{
    dm.DefineColunas({{dm.CampoChave, QStringLiteral("Código")}, {dm.CampoOrdem, titulo}});
}
} // namespace

TDMColecoes::TDMColecoes(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Colecoes"), QStringLiteral("CdColecao"),
                  QStringLiteral("DsColecao"), QStringLiteral("SELECT CdColecao, DsColecao, InStatus FROM Colecoes"), true)
{
    ColunasComStatus(*this, QStringLiteral("Coleção"));
    Obrigatorios = {{"DsColecao", "Coleção"}};
    Tab->Open();
}

TDMColecoes::~TDMColecoes() { DMColecoes = nullptr; }

// Overwrites the status of the collection's products in one UPDATE, so a status given to a single
// product is not kept.
void TDMColecoes::PropagaStatus(int CdColecao, const QVariant &InStatus)
{
    Executa(QStringLiteral("UPDATE Produtos SET InStatus = :InStatus WHERE CdColecao = :CdColecao"),
            {{QStringLiteral("InStatus"), InStatus}, {QStringLiteral("CdColecao"), CdColecao}});
}

TCadColecoes::TCadColecoes(QWidget *dono)
    : TCadComStatus(dono, QStringLiteral("CadColecoes"), QStringLiteral("Cadastro de Coleções"), *DMColecoes,
                    QStringLiteral("Coleção"))
{
}

// Saves through the inherited click, then passes the status on. Whether this is a save must be
// noted first, because a successful post leaves the edit or insert state.
void TCadColecoes::btnOKClick()
{
    const bool gravando = Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert;
    TCadPadrao::btnOKClick();
    // Nothing is passed on when the form was not editing or when the inherited click did not end
    // in mrOk.
    if (!gravando || result() != TBrwPadrao::mrOk)
        return;
    // The key is the one the post gave, so a new collection reaches its own
    // products (a key read before the post would still be empty).
    try {
        TDMColecoes::PropagaStatus(Dados->FieldByName(QStringLiteral("CdColecao")).AsInteger(),
                                   Dados->FieldByName(QStringLiteral("InStatus")).Value());
    } catch (const EErro &e) {
        // The collection is already saved at this point, so a failed update of the products is
        // reported and does not undo it.
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

TBrwColecoes::TBrwColecoes(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwColecoes"), QStringLiteral("Consulta de Coleções"), ModuloBrowse(DMColecoes),
                   [](QWidget *d) { return std::make_unique<TCadColecoes>(d); })
{
    MostraStatus(*this);
}

// ---------------------------------------------------------------------------

TDMAlmoxarifados::TDMAlmoxarifados(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Almoxarifados"), QStringLiteral("CdAlmoxarifado"),
                  QStringLiteral("DsAlmoxarifado"),
                  QStringLiteral("SELECT CdAlmoxarifado, DsAlmoxarifado, InStatus FROM Almoxarifados"), true)
{
    ColunasComStatus(*this, QStringLiteral("Almoxarifado"));
    Obrigatorios = {{"DsAlmoxarifado", "Almoxarifado"}};
    // A new warehouse starts with status 1; the collections module sets no such initial value.
    ValoresIniciais = [](TDataSet &ds) { ds.FieldByName(QStringLiteral("InStatus")).SetValue(1); };
    MostraChavePrevista(*this);
    Tab->Open();
}

TDMAlmoxarifados::~TDMAlmoxarifados() { DMAlmoxarifados = nullptr; }

TCadAlmoxarifados::TCadAlmoxarifados(QWidget *dono)
    : TCadComStatus(dono, QStringLiteral("CadAlmoxarifados"), QStringLiteral("Cadastro de Almoxarifado"),
                    *DMAlmoxarifados, QStringLiteral("Descrição"))
{
}

// The record meant is the one in the module's ChaveAtual, so that must be set before the call.
bool TCadAlmoxarifados::Excluir()
{
    if (DM.ChaveAtual.toInt() == 1) {
        MostraMensagem(QStringLiteral("Não é possível excluir o Almoxarifado 1 !"), TTipoMensagem::Informacao);
        return false;
    }
    return TCadPadrao::Excluir();
}

TBrwAlmoxarifados::TBrwAlmoxarifados(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwAlmoxarifados"), QStringLiteral("Consulta de Almoxarifados"),
                   ModuloBrowse(DMAlmoxarifados), [](QWidget *d) { return std::make_unique<TCadAlmoxarifados>(d); })
{
    MostraStatus(*this);
}

// Deletes through the warehouse form, so that its refusal of warehouse 1 also holds from the list.
// The key goes into ChaveAtual first because the form tests it there.
void TBrwAlmoxarifados::Excluir(const QVariant &Chave)
{
    DM.ChaveAtual = Chave;
    TCadAlmoxarifados(this).Excluir();
}
