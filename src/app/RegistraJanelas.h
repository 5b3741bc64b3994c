#pragma once
// Every window the main menu opens, registered under its class name: the
// program and the window-size test register the same list.

#include "schema/UAjustaTabelas.h"
#include "UAbreJanela.h"
#include "orders/UTabelaStatus.h"
#include "order-output/UImpressaoPedidos.h"
#include "order-output/URelPedidoExcel.h"
#include "registries/UCadastrosFornecedores.h"
#include "products/UCadastrosPrecos.h"
#include "registries/UCadastrosClientesRelatorios.h"
#include "products/UBrwProdutos.h"
#include "registries/UCadastrosClientes.h"
#include "products/UCadastrosInsumos.h"
#include "registries/UCadastrosGeografia.h"
#include "registries/UCadastrosPartes.h"
#include "registries/UCadastrosGerais.h"
#include "analysis/USelPedidos.h"
#include "analysis/UConVendasComum.h"
#include "analysis/USelClientes.h"
#include "analysis/UConsultasGerenciais.h"
#include "admin/UConfiguracoes.h"
#include "admin/URegistraAdministracao.h"
#include "finance/UCadastrosFinanceiros.h"
#include "finance/UCadTitulos.h"
#include "finance/UBrwMovimentoFinanceiro.h"
#include "finance/USelTitulos.h"
#include "finance/UBrwComissoes.h"
#include "finance/UConFluxoCaixa.h"
#include "finance/URelClassesMensal.h"
#include "admin/UImportaPlanilha.h"
#include "shell/UJanelasMenu.h"
#ifdef KORVANE_COM_MAPA
#include "mapa/UConMapas.h"
#endif

// An item whose window is not registered stays disabled.
inline void RegistraJanelas()
{
    JanelasMenu::Registra(QStringLiteral("TAjustaTabelas"), [](QWidget *dono, const QVariantList &) {
        TAjustaTabelas janela(dono);
        return AbreModal(janela);
    });
    RegistraCadastrosGeografia();
    RegistraCadastrosPedidos();
    RegistraCadastrosFornecedores();
    RegistraPrecos();
    RegistraCadastrosClientesRelatorios();
    RegistraCadastrosProdutos();
    RegistraCadastrosClientes();
    RegistraCadastrosInsumos();
    RegistraCadastrosPartes();
    RegistraCadastrosGerais();
    RegistraRelatoriosVendas();
    RegistraConsultasVendas();
    RegistraRelatoriosClientes();
    RegistraConsultasGerenciais();
    RegistraConfiguracoes();
    RegistraImportacoes();
    RegistraAdministracao();
    RegistraImpressaoPedidos();
    RegistraPedidoExcel();
    RegistraCadastrosFinanceiros();
    RegistraTitulos();
    RegistraMovimentoFinanceiro();
    RegistraRelatoriosFinanceiros();
    RegistraComissoes();
    RegistraFluxoCaixa();
    RegistraGerencialClasses();
#ifdef KORVANE_COM_MAPA
    // The map links Qt WebEngine: only what links its library lists it (the
    // program and the window-size test do).
    RegistraMapa();
#endif
}
