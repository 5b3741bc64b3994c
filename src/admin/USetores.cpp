/*
 * Keeps the Setores table: a data module loads it whole, a form edits one sector and a grid lists
 * them. The form reaches the module through the global DMSetores and dereferences it while being
 * built, so a module must exist before any form does. The InStatus flag (1 active, 0 inactive) is
 * carried by hand between the row and the form's check box.
 */
#include "USetores.h"

#include "data/DataSet.h"
#include "registries/UCadParte.h"

#include <QCheckBox>

TDMSetores *DMSetores = nullptr;

TDMSetores::TDMSetores(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Setores"), QStringLiteral("CdSetor"),
                  QStringLiteral("DsSetor"), QStringLiteral("SELECT CdSetor, DsSetor, InStatus FROM Setores"), true)
{
    DMSetores = this;
    DefineColunas({{"CdSetor", "Código"}, {"DsSetor", "Nome do Setor"}});
    Obrigatorios = {{"DsSetor", "Setor"}};
    ValoresIniciais = [](TDataSet &ds) { ds.FieldByName(QStringLiteral("InStatus")).SetValue(1); };
}

TDMSetores::~TDMSetores()
{
    // A later module may have taken the global over; it is cleared only while it still points
    // here.
    if (DMSetores == this)
        DMSetores = nullptr;
}

TCadSetores::TCadSetores(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadSetores"), QStringLiteral("Cadastro de Setor"), *DMSetores)
{
    Campo("CdSetor", "Código", {.SoLeitura = true, .Largura = 70});
    Campo("DsSetor", "Nome", {.Dica = QStringLiteral("Informações obrigatórias")});
    cbAtivo = new QCheckBox(QStringLiteral("Ativo/Inativo"), this);
    cbAtivo->setObjectName(QStringLiteral("cbAtivo"));
    Linha(QString(), cbAtivo);
    Fecha();
    resize(480, height());
}

void TCadSetores::AoMostrar()
{
    cbAtivo->setChecked(Dados->FieldByName(QStringLiteral("InStatus")).AsInteger() == 1);
}

void TCadSetores::AntesOK()
{
    // In any other state the row is left untouched.
    if (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert)
        Dados->FieldByName(QStringLiteral("InStatus")).SetValue(cbAtivo->isChecked() ? 1 : 0);
}

void TCadSetores::btnCancelaClick() { CancelaSemPerguntar(*this); }

TBrwSetores::TBrwSetores(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwSetores"), QStringLiteral("Consulta de Setores"), ModuloBrowse(DMSetores),
                   [](QWidget *d) { return std::make_unique<TCadSetores>(d); })
{
    cbSomenteAtivos = CaixaSomenteAtivos(*this, [this](bool marcado) { static_cast<TDMSetores &>(DM).SomenteAtivos = marcado; });
    PintaInativos(*this);
}

void TBrwSetores::AbreConsulta()
{
    const bool ativos = static_cast<TDMSetores &>(DM).SomenteAtivos;
    // The filter can simply be appended because the module's SELECT has no WHERE or ORDER BY of
    // its own.
    AbreGrade(*DM.vw, DM.SqlLista + (ativos ? QStringLiteral(" WHERE InStatus = 1") : QString()), {DM.CampoChave});
}

void TBrwSetores::Atualiza()
{
    TBrwCadastro::Atualiza();
    // Hidden again after each reload; the SELECT still brings the column.
    OcultaColuna(*this, QStringLiteral("InStatus"));
}
