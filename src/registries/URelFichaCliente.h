#pragma once
// The client record sheet: one page with the client's registration data,
// filled from a client row or blank, to be filled in by hand and signed.
// Its rows go through a working table of the session's own, so two
// workstations printing at once never see each other's rows.

#include "report/URelPadrao.h"
#include "data/DataSet.h"
#include "shell/UJanelasMenu.h"

class TConexao;

class TRelFichaCliente : public TRelPadrao {
    Q_OBJECT
public:
    explicit TRelFichaCliente(QObject *dono = nullptr);
    ~TRelFichaCliente() override;

    // 0 or less: the blank sheet; otherwise the sheet of that client.
    void Imprimir(int CdCliente);
    // Builds the working table and opens qFicha on it; false (after the
    // message) when there is nothing to print.
    bool MontaDados(int CdCliente);

    TConexao *Conexao = nullptr;  // the current connection when null
    TQuery qFicha;
    TRelBanda *bndDetalhe, *bndEspaco, *bndAssinatura;
    TRelRotulo *lblDataHora;

    // The texts the detail prints for the current row, by caption.
    QString TextoCampo(const QString &Rotulo) const;

private:
    TRelatorioAberto m_aberto{QStringLiteral("TRelFichaCliente")};
    bool m_branco = false;
};
