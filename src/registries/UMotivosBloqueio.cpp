/*
 * Keeps the table of reasons through a data module, an edit window and a browse that creates that
 * window on demand. The two combo boxes are not bound to the dataset: they are filled from the row
 * when the window shows and written back just before it is confirmed. The module must exist before
 * the window is built, since the window takes a reference to it.
 */
#include "UMotivosBloqueio.h"

#include <QComboBox>

TDMMotivosBloqueio *DMMotivosBloqueio = nullptr;

// The list query turns InTipo into text: null counts as 0, and a value other than 0 or 1 gives no
// text. These texts repeat the items of cbTipo, so change both together.
TDMMotivosBloqueio::TDMMotivosBloqueio(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("MotivosBloqueio"),
                  QStringLiteral("CdMotivoBloqueio"), QStringLiteral("DsMotivoBloqueio"),
                  QStringLiteral("SELECT CdMotivoBloqueio, DsMotivoBloqueio,"
                                 " CASE COALESCE(InTipo, 0) WHEN 0 THEN 'Cliente/Fornecedor'"
                                 " WHEN 1 THEN 'Proposta/Pedido' END AS DsTipo FROM MotivosBloqueio"),
                  true)
{
    DefineColunas({{"CdMotivoBloqueio", "Código"}, {"DsMotivoBloqueio", "Motivo de Bloqueio"},
                   {"DsTipo", "Tipo Motivo"}});
    Obrigatorios = {{"DsMotivoBloqueio", "Motivo de Bloqueio"}};
    // Both codes start at 0, the first item of each combo box.
    ValoresIniciais = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("InAlertaPedido")).SetValue(0);
        ds.FieldByName(QStringLiteral("InTipo")).SetValue(0);
    };
}

TDMMotivosBloqueio::~TDMMotivosBloqueio() { DMMotivosBloqueio = nullptr; }

TCadMotivosBloqueio::TCadMotivosBloqueio(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadMotivosBloqueio"), QStringLiteral("Cadastro de Motivos de Bloqueio/Cancelamento"),
                 *DMMotivosBloqueio)
{
    NivelConsultaSemOK = false;
    Campo("DsMotivoBloqueio", "Motivo Bloqueio");
    cbAlertaPedido = new QComboBox(this);
    cbAlertaPedido->setObjectName(QStringLiteral("cbAlertaPedido"));
    // The position of an item is the code stored, so reordering or inserting items would change
    // the meaning of saved rows. New ones belong at the end, with the limits in AoMostrar raised
    // to match.
    cbAlertaPedido->addItems({QStringLiteral("Sem Alerta"), QStringLiteral("Alerta no Cadastro"),
                              QStringLiteral("Alerta no Grid/Consulta")});
    Linha(QStringLiteral("Alerta Pedido"), cbAlertaPedido);
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems({QStringLiteral("Cliente/Fornecedor"), QStringLiteral("Proposta/Pedido")});
    Linha(QStringLiteral("Tipo Motivo"), cbTipo);
    Fecha();
}

void TCadMotivosBloqueio::AoMostrar()
{
    // A stored code outside the items is brought to the nearest one: 5 selects item 2 and -1
    // selects item 0.
    cbAlertaPedido->setCurrentIndex(std::clamp(Dados->FieldByName(QStringLiteral("InAlertaPedido")).AsInteger(), 0, 2));
    cbTipo->setCurrentIndex(std::clamp(Dados->FieldByName(QStringLiteral("InTipo")).AsInteger(), 0, 1));
    cbAlertaPedido->setEnabled(!SomenteLeitura());
    cbTipo->setEnabled(!SomenteLeitura());
}

void TCadMotivosBloqueio::AntesOK()
{
    // The fields are written only while the row is being edited or inserted; in other states the
    // combo boxes are ignored.
    if (Dados->State() != TEstadoDataSet::dsEdit && Dados->State() != TEstadoDataSet::dsInsert)
        return;
    Dados->FieldByName(QStringLiteral("InAlertaPedido")).SetValue(cbAlertaPedido->currentIndex());
    Dados->FieldByName(QStringLiteral("InTipo")).SetValue(cbTipo->currentIndex());
}

TBrwMotivosBloqueio::TBrwMotivosBloqueio(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwMotivosBloqueio"), QStringLiteral("Consulta de Motivos de Bloqueio/Cancelamento"),
                   ModuloBrowse(DMMotivosBloqueio), [](QWidget *d) { return std::make_unique<TCadMotivosBloqueio>(d); })
{
}
