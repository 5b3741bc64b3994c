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

TCadComStatus::TCadComStatus(QWidget *dono, const QString &nome, const QString &titulo, TDMCadastro &dm,
                             const QString &rotuloDescricao)
    : TCadPadrao(dono, nome, titulo, dm)
{
    EscCancela = true;
    Campo(dm.CampoChave, QStringLiteral("Código"), {.SoLeitura = true, .Largura = 70});
    Campo(dm.CampoOrdem, rotuloDescricao);
    chkAtivo = new QCheckBox(QStringLiteral("Ativo ?"), this);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    Linha(QString(), chkAtivo);
    Fecha();
    connect(chkAtivo, &QCheckBox::clicked, this, [this](bool marcado) {
        if (Dados->State() == TEstadoDataSet::dsBrowse && !SomenteLeitura())
            Dados->Edit();
        if (Dados->State() != TEstadoDataSet::dsBrowse)
            Dados->FieldByName(QStringLiteral("InStatus")).SetValue(marcado ? 1 : 0);
    });
}

void TCadComStatus::AoMostrar()
{
    chkAtivo->setChecked(Dados->FieldByName(QStringLiteral("InStatus")).AsInteger() == 1);
    chkAtivo->setEnabled(!SomenteLeitura());
}

void TCadComStatus::AntesOK()
{
    if (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert)
        Dados->FieldByName(QStringLiteral("InStatus")).SetValue(chkAtivo->isChecked() ? 1 : 0);
}

// ---------------------------------------------------------------------------

namespace {
void ColunasComStatus(TDMCadastro &dm, const QString &titulo)
{
    dm.DefineColunas({{dm.CampoChave, QStringLiteral("Código")}, {dm.CampoOrdem, titulo}});
}

// The browse of a registry with a status: inactive rows in red, the status
// column itself not shown.
void MostraStatus(TBrwCadastro &b)
{
    b.DBGrid1->setItemDelegate(InativosEmVermelho(&b));
    QObject::connect(b.DM.vw, &QAbstractItemModel::modelReset, &b, [&b] {
        const int c = b.DM.vw->IndiceCampo(QStringLiteral("InStatus"));
        if (c >= 0)
            b.DBGrid1->setColumnHidden(c, true);
    });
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

void TCadColecoes::btnOKClick()
{
    const bool gravando = Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert;
    TCadPadrao::btnOKClick();
    if (!gravando || result() != TBrwPadrao::mrOk)
        return;
    // The key is the one the post gave, so a new collection reaches its own
    // products (a key read before the post would still be empty).
    try {
        TDMColecoes::PropagaStatus(Dados->FieldByName(QStringLiteral("CdColecao")).AsInteger(),
                                   Dados->FieldByName(QStringLiteral("InStatus")).Value());
    } catch (const EErro &e) {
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
    ValoresIniciais = [](TDataSet &ds) { ds.FieldByName(QStringLiteral("InStatus")).SetValue(1); };
    Tab->Open();
}

TDMAlmoxarifados::~TDMAlmoxarifados() { DMAlmoxarifados = nullptr; }

TCadAlmoxarifados::TCadAlmoxarifados(QWidget *dono)
    : TCadComStatus(dono, QStringLiteral("CadAlmoxarifados"), QStringLiteral("Cadastro de Almoxarifado"),
                    *DMAlmoxarifados, QStringLiteral("Descrição"))
{
}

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

void TBrwAlmoxarifados::Excluir(const QVariant &Chave)
{
    DM.ChaveAtual = Chave;
    TCadAlmoxarifados(this).Excluir();
}
