// Korvane: back office of a sales-representation firm.

#include "admin/UImportaPlanilha.h"
#include "mail/UPreviewEmail.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "shell/UMnuVendas.h"
#include "schema/UAjustaTabelas.h"
#include "UAbreJanela.h"
#include "UIcones.h"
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
#include "finance/UBrwComissoes.h"

#include <QApplication>
#include <QLocale>

namespace {
// The windows of the main menu that the subsystems offer so far; an item
// whose window is not registered stays disabled.
void RegistraJanelas()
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
    RegistraComissoes();
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Korvane"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    // Every window shows the program's icon.
    QApplication::setWindowIcon(IconePrograma());
    // Brazilian formats for this process only; the machine's settings stay.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Every report preview offers the e-mail paths.
    TEmailPreview::Instala();

    // The login window lives for the whole run and is freed last.
    TLogin login;
    if (login.Entrar() != QDialog::Accepted)
        return 0;

    RegistraJanelas();
    int resultado = 0;
    {
        TMnuVendas janela;
        janela.show();
        resultado = app.exec();
    }
    return resultado;
}
