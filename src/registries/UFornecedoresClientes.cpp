/*
 * Sets up a dataset holding the ClientesForneced rows of one client and the small window that
 * edits one of them. ConfiguraTabFornecedores puts the query, key and row rules on a dataset it is
 * given, so the module here and other owners share the same behaviour. The client reaches it by
 * two ways: the :CdCliente parameter picks the rows to read, and the `cliente` callback fills new
 * rows, so both must give the same client. AbreCliente keeps them in step for the module.
 */
#include "UFornecedoresClientes.h"

#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"

#include <QLabel>
#include <QPushButton>

void ConfiguraTabFornecedores(TQuery &tab, std::function<int()> cliente)
{
    tab.SQL = QStringLiteral("SELECT * FROM ClientesForneced WHERE CdCliente = :CdCliente ORDER BY CdFornecedor");
    tab.UpdateTable = QStringLiteral("ClientesForneced");
    // Both columns are needed to name a row: the same firm occurs under many clients, and
    // CdFornecedor alone would match the rows of other clients too.
    tab.KeyFields = {QStringLiteral("CdFornecedor"), QStringLiteral("CdCliente")};
    tab.AddCampoCalculado(QStringLiteral("DsFornecedor"), TTipoCampo::Texto);
    tab.AddCampoCalculado(QStringLiteral("DsCondicao"), TTipoCampo::Texto);
    // The callback is asked when a row is created, not when the dataset is prepared, so a later
    // change of client is picked up.
    tab.OnNewRecord = [cliente](TDataSet &ds) { ds.FieldByName(QStringLiteral("CdCliente")).SetValue(cliente()); };
    tab.BeforePost = [](TDataSet &ds) {
        if (ds.FieldByName(QStringLiteral("CdFornecedor")).IsNull())
            throw EErroValidacao(QStringLiteral("CdFornecedor"),
                                 FormataMsg(MsgNaoInformado, {QStringLiteral("Representada")}));
    };
    // A null code, or parameters not loaded yet, gives an empty text instead of a lookup.
    tab.OnCalcFields = [](TDataSet &ds) {
        const TField &f = ds.FieldByName(QStringLiteral("CdFornecedor"));
        const TField &c = ds.FieldByName(QStringLiteral("CdCondicao"));
        ds.FieldByName(QStringLiteral("DsFornecedor"))
            .SetValue(f.IsNull() || !DMParametros ? QString() : DMParametros->NomeFornecedor(f.AsInteger()));
        ds.FieldByName(QStringLiteral("DsCondicao"))
            .SetValue(c.IsNull() || !DMParametros ? QString() : DMParametros->DescricaoCondicao(c.AsInteger(), {}));
    };
}

TDMFornecedoresClientes::TDMFornecedoresClientes(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("ClientesForneced"), QStringLiteral("CdFornecedor"),
                  QStringLiteral("CdFornecedor"),
                  QStringLiteral("SELECT CdFornecedor, CdCliente, NrCodigoFabrica, NrCodigoCliente, CdCondicao"
                                 " FROM ClientesForneced"),
                  false)
{
    ConfiguraTabFornecedores(*Tab, [this] { return CdCliente; });
}

void TDMFornecedoresClientes::AbreCliente(int cliente)
{
    // CdCliente is set along with the parameter because new rows read it through the callback. The
    // dataset is closed first so that Open runs the query again for the new client.
    CdCliente = cliente;
    Tab->Close();
    Tab->SetParam(QStringLiteral("CdCliente"), cliente);
    Tab->Open();
}

TCadFornecedoresClientes::TCadFornecedoresClientes(QWidget *dono, TDMCadastro &dm, TQuery &dados)
    : TCadPadrao(dono, QStringLiteral("CadFornecedoresClientes"), QStringLiteral("Cadastro de Representadas x Clientes"),
                 dm, &dados)
{
    NivelConsultaSemOK = false;
    CampoCodigo("CdFornecedor", "Representada", [](int cd) { return DMParametros && DMParametros->ExisteFornecedor(cd); },
                [this] { return Escolhas::Escolhe(QStringLiteral("TBrwFornecedores"), this, {0, false, false}); },
                QStringLiteral("sbFornecedores"), QStringLiteral("Consulta Representadas"), QStringLiteral("DsFornecedor"));
    Campo("NrCodigoFabrica", "Código na Fábrica",
          {.Maiusculas = true, .Largura = 100, .Dica = QStringLiteral("(Código deste Cliente no Cadastro da Fábrica)")});
    Campo("NrCodigoCliente", "Código no Cliente",
          {.Maiusculas = true, .Largura = 100, .Dica = QStringLiteral("(Código desta Fábrica no Sistema do Cliente)")});
    // Every term, not only those the firm allows.
    CampoCodigo("CdCondicao", "Condição de Pagto.",
                [](int cd) { return DMParametros && DMParametros->ExisteCondicao(cd, {}); },
                [this] { return Escolhas::Escolhe(QStringLiteral("TBrwCondicoesPagto"), this, {0, false, false}); },
                QStringLiteral("sbCondicoes"), QStringLiteral("Consulta Condições de Pagto."), QStringLiteral("DsCondicao"));
    Rotulo(QStringLiteral("CdCondicao"))->setText(QStringLiteral("Condição Pagto."));
    Fecha();
}

// The question depends on the caption with its & mark removed: when the button reads anything but
// "Cancela" the window closes without asking. Answering no leaves the window and the typed values
// as they are.
void TCadFornecedoresClientes::btnCancelaClick()
{
    // Asked even when nothing was typed.
    if (btnCancela->text().remove(QLatin1Char('&')) == QLatin1String("Cancela") && !Pergunta(MsgConfirmaCancelamento))
        return;
    // The pending edit is dropped before the dialog ends, so the shared dataset is not left in
    // edit or insert for its owner.
    Dados->Cancel();
    PodeFechar = true;
    done(TBrwPadrao::mrCancel);
}
