// The sales reports of the main menu: the order filter on its menu item and
// each report kind in the filter's table. Kept apart from the filter so the
// filter includes none of the reports that register with it.

#include "USelPedidos.h"

#include "URelBonificacoesTrocas.h"
#include "URelComissoes.h"
#include "URelCurvaVendas.h"
#include "URelEntregas.h"
#include "URelResumoPropostas.h"
#include "URelVendas.h"
#include "URelVendasCruzadas.h"
#include "URelVendasSintetico.h"
#include "URelVendasSinteticoProdutos.h"

#include "shell/UJanelasMenu.h"

void RegistraRelatoriosVendas()
{
    RegistraRelatoriosRanking();
    RegistraRelatorioBonificacoes();
    RegistraRelatoriosSinteticos();
    // These two build on the synthetic and cross reports, so they register
    // here rather than in the units they include.
    RegistraRelatorioVendas(19, [](const QStringList &cabecalho, const TFiltroVendas &filtro) {
        TRelVendasSinteticoProdutos rel;
        rel.Imprimir(cabecalho, filtro);
    });
    for (int kind : {0, 12})
        RegistraRelatorioVendas(kind, [](const QStringList &cabecalho, const TFiltroVendas &filtro) {
            TRelVendas rel;
            rel.Imprimir(cabecalho, filtro);
        });
    RegistraRelatoriosCruzados();
    RegistraRelatorioVendas(13, [](const QStringList &cabecalho, const TFiltroVendas &filtro) {
        TRelResumoPropostas rel;
        rel.Imprimir(cabecalho, filtro);
    });
    RegistraRelatoriosComissoes();
    RegistraRelatoriosEntregas();
    JanelasMenu::Registra(QStringLiteral("TSelPedidos"), [](QWidget *dono, const QVariantList &a) {
        TSelPedidos s(dono);
        return s.Executar(a.value(0).toInt());
    });
}
