#pragma once
// A client's code and payment term at each represented firm (table
// ClientesForneced): the per-firm rows of one client and the small window
// "Cadastro de Representadas x Clientes" that adds, edits or deletes one.

#include "registry/UCadastro.h"

// Makes `tab` the per-firm rows of the client `cliente` gives: a new row
// takes that client, a row without firm is refused ("Representada não
// informado(a) !"), DsFornecedor and DsCondicao are calculated. The client
// data module prepares its own dataset with it.
void ConfiguraTabFornecedores(TQuery &tab, std::function<int()> cliente);

// The per-firm rows of one client, for windows that have no client data
// module of their own at hand.
class TDMFornecedoresClientes : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMFornecedoresClientes(QObject *dono);
    TQuery *const TabFornecedores = Tab;
    int CdCliente = 0;
    // Opens the client's rows.
    void AbreCliente(int cliente);
};

class TCadFornecedoresClientes : public TCadPadrao {
    Q_OBJECT
public:
    // `dados`: the client's per-firm rows (prepared by
    // ConfiguraTabFornecedores), open; `dm` the module that holds them.
    TCadFornecedoresClientes(QWidget *dono, TDMCadastro &dm, TQuery &dados);

    // A new row for the client, the window shown.
    int Incluir() { return TCadPadrao::Incluir(); }
    // The current row in edit, the window shown.
    int Alterar(bool SomenteLeitura = false) { return TCadPadrao::Alterar(SomenteLeitura); }
    // Asks and deletes the current row; no window.
    bool Excluir() { return TCadPadrao::Excluir(); }

public slots:
    void btnCancelaClick() override;

protected:
    bool PosicionaLinha() override { return Dados->Active() && !Dados->IsEmpty(); }
    void PreparaInclusao() override {}
};
