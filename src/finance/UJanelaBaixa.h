#pragma once
// What the two windows that enter one settlement share: the title's
// (TCadBaixas) and the financial movement's (TCadBaixaMovtoFinanceiro) lay
// out the settled part, interest, discount and total alike, keep the total
// following them, and check and write the settlement the same way.

#include "data/Moeda.h"
#include "orders/UJanelaPedido.h"

#include <functional>

class QGridLayout;
class TCustomDBEdit;
class TDataSet;

class TJanelaBaixa : public TJanelaPedido {
    Q_OBJECT
public:
    TCustomDBEdit *EditVlBaixado = nullptr, *EditVlAcrescimo = nullptr, *EditVlDesconto = nullptr,
                  *EditVlBaixa = nullptr;
    // The settled part the settlement had when it opened (0 for a new one).
    Moeda VlBaixadoAnterior;

    // Leaving one of the three amounts: the total paid follows them.
    void ValoresExit();

public slots:
    void btnCancelaClick() override;

protected:
    TJanelaBaixa(QWidget *dono, const QString &nome, const QString &titulo);

    // The four amount rows of `baixa` on `g` from row `lin`, edits `largura`
    // wide; `rotuloBaixado` is the caption of the settled part.
    void LinhasValores(QGridLayout *g, int &lin, TDataSet *baixa, int largura, const QString &rotuloBaixado);
    // The open settlement put in edit, its settled part kept, the window
    // shown; 0 when the settlement is gone.
    int AbreAlteracao();
    // The window shown; OK only for a level that may write.
    int Mostra();
    // The amounts checked, the settled part against the title's balance
    // (`saldo`, asked after the amounts passed), and the settlement written.
    void GravaBaixa(const std::function<Moeda()> &saldo);

    bool m_novo = false;

private:
    TDataSet *m_baixa = nullptr;
    QString m_rotuloBaixado;
};

// The layout of a small edit window: the grid `g` (its second column
// stretching) above the OK and Cancel buttons.
void GradeSobreBotoes(TJanelaPedido &janela, QGridLayout *g);

// "&Cancela" of an edit window: the pending change dropped, the window closed.
void CancelaJanela(TJanelaPedido &janela, TDataSet &dados);

// "O Valor Baixado é maior que o Saldo do Título !"
extern const QString MsgValorBaixadoMaior;
// A new settlement settles at most the title's balance; a changed one may
// grow by at most that balance.
bool BaixadoAcimaDoSaldo(bool Novo, const Moeda &Baixado, const Moeda &Anterior, const Moeda &Saldo);
// Leaving an amount of a settlement: what is paid follows the settled part,
// the interest and the discount, as the server stores it.
void SegueTotalBaixa(TDataSet &Baixa);
// No amount of a settlement, nor its total, below zero; `rotuloBaixado` is
// the window's caption of the settled part.
void ConsisteValoresBaixa(TDataSet &Baixa, const QString &rotuloBaixado);
