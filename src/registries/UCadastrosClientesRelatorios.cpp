#include "UCadastrosClientesRelatorios.h"

#include "UBrwPessoasContato.h"
#include "UCeps.h"
#include "UConAnaliseCredito.h"
#include "UHistoricoClientes.h"
#include "URelFichaCliente.h"
#include "URelVisitasContatos.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"

#include <QVariantMap>

void RegistraCadastrosClientesRelatorios()
{
    // Postal codes: the search window, and the picker giving back the CEP,
    // street, district and national city code.
    JanelasMenu::Registra(QStringLiteral("TBrwCeps"), [](QWidget *dono, const QVariantList &args) {
        TBrwCeps janela(dono);
        janela.Executa(args.value(0, true).toBool());
        return 0;
    });
    Escolhas::Registra(QStringLiteral("TBrwCeps"), [](QWidget *dono, const QVariantList &) -> QVariant {
        TBrwCeps janela(dono);
        if (janela.Executa(false) != TBrwCeps::mrOk)
            return {};
        return QVariantMap{{QStringLiteral("CdCep"), janela.CdCep},
                           {QStringLiteral("DsLogradouro"), janela.DsLogradouro},
                           {QStringLiteral("DsBairro"), janela.DsBairro},
                           {QStringLiteral("CdCidadeNacional"), janela.CdCidadeNacional}};
    });

    // Contact persons of a party: (origin "C"/"F"/"R"/"T", party key).
    Escolhas::Registra(QStringLiteral("TBrwPessoasContato"), [](QWidget *dono, const QVariantList &args) -> QVariant {
        TBrwPessoasContato janela(dono);
        const QString origem = args.value(0).toString();
        if (janela.Executa(false, origem.isEmpty() ? QLatin1Char(' ') : origem.at(0), args.value(1).toInt()) != 1)
            return {};
        return QVariantMap{{QStringLiteral("CdPessoa"), janela.CdPessoa},
                           {QStringLiteral("DsPessoa"), janela.DsPessoa},
                           {QStringLiteral("DsEmail"), janela.DsEmail}};
    });

    // History entries: the browse (client key or 0) and the entry window's
    // three operations; Incluir takes the client, Alterar and Excluir the
    // entry's key. Each answers 1 when it saved or deleted.
    JanelasMenu::Registra(QStringLiteral("TBrwHistoricoClientes"), [](QWidget *dono, const QVariantList &args) {
        TBrwHistoricoClientes janela(dono);
        janela.Executa(args.value(0).toInt());
        return 0;
    });
    JanelasMenu::Registra(QStringLiteral("TCadHistoricoClientes.Incluir"), [](QWidget *dono, const QVariantList &args) {
        TCadHistoricoClientes janela(dono);
        return janela.Incluir(args.value(0).toInt()) == TBrwPadrao::mrOk ? 1 : 0;
    });
    JanelasMenu::Registra(QStringLiteral("TCadHistoricoClientes.Alterar"), [](QWidget *dono, const QVariantList &args) {
        TCadHistoricoClientes janela(dono);
        janela.DMH.CdHistoricoAtual = args.value(0).toInt();
        return janela.Alterar() == TBrwPadrao::mrOk ? 1 : 0;
    });
    JanelasMenu::Registra(QStringLiteral("TCadHistoricoClientes.Excluir"), [](QWidget *dono, const QVariantList &args) {
        TCadHistoricoClientes janela(dono);
        janela.DMH.CdHistoricoAtual = args.value(0).toInt();
        return janela.Excluir() ? 1 : 0;
    });

    // The record sheet of a client (key above 0) or the blank sheet.
    JanelasMenu::Registra(QStringLiteral("TRelFichaCliente.Imprimir"), [](QWidget *dono, const QVariantList &args) {
        TRelFichaCliente rel(dono);
        rel.Imprimir(args.value(0).toInt());
        return 0;
    });
    // The credit analysis, computed at once for a client key above 0.
    const auto analise = [](QWidget *dono, const QVariantList &args) {
        TConAnaliseCredito janela(dono);
        janela.Executa(args.value(0).toInt());
        return 0;
    };
    JanelasMenu::Registra(QStringLiteral("TConAnaliseCredito"), analise);
    JanelasMenu::Registra(QStringLiteral("TConAnaliseCredito.Executa"), analise);
    // The scheduled-clients (0) and client-history (1) report.
    JanelasMenu::Registra(QStringLiteral("TSelFiltroContatos"), [](QWidget *dono, const QVariantList &args) {
        TSelFiltroContatos janela(dono);
        janela.Executar(args.value(0).toInt());
        return 0;
    });
}
