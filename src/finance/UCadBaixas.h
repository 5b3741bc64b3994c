#pragma once
// The settlements of a title: one settlement entered, changed or deleted
// (TCadBaixas), the list of a title's settlements (TBrwBaixas), and the exit
// of a post-dated cheque (TCadBaixaCheque). Settlements made by a financial
// movement are only shown here; they belong to their movement.

#include "browse/UBrwPadrao.h"
#include "data/Moeda.h"
#include "orders/UJanelaPedido.h"

#include <memory>

class QPlainTextEdit;
class QToolButton;
class TCustomDBEdit;
class TDMTitulos;

class TCadBaixas : public TJanelaPedido {
    Q_OBJECT
    // Declared first: the module the window made lives longer than DM.
    std::unique_ptr<TDMTitulos> m_proprio;

public:
    explicit TCadBaixas(QWidget *dono, TDMTitulos *dm = nullptr);
    ~TCadBaixas() override;

    TDMTitulos &DM;
    Moeda VlBaixadoOriginal;

    int Incluir();
    int Alterar();
    void Excluir();
    // Leaving one of the three amounts: the total paid follows them.
    void ValoresExit();

    TCustomDBEdit *EditVlBaixado, *EditVlAcrescimo, *EditVlDesconto, *EditVlBaixa;

public slots:
    void btnOKClick() override;
    void btnCancelaClick() override;

private:
    bool m_novo = false;
};

class TBrwBaixas : public TBrwPadrao {
    Q_OBJECT
    // Declared first: the module the window made lives longer than DM.
    std::unique_ptr<TDMTitulos> m_proprio;

public:
    explicit TBrwBaixas(QWidget *dono = nullptr, TDMTitulos *dm = nullptr);
    ~TBrwBaixas() override;

    TDMTitulos &DM;
    TModeloGrade *vwBaixas;
    QPlainTextEdit *DBMemo1;
    QToolButton *btnMovimento;

    void btnMovimentoClick();

protected:
    void AbreConsulta() override;
    void FormShow() override;
    void Incluir() override;
    void Alterar(const QVariant &Chave) override;
    void Excluir(const QVariant &Chave) override;

private:
    int MovimentoDaLinha() const;
};

class TCadBaixaCheque : public TJanelaPedido {
    Q_OBJECT
    // Declared first: the module the window made lives longer than DM.
    std::unique_ptr<TDMTitulos> m_proprio;

public:
    explicit TCadBaixaCheque(QWidget *dono, TDMTitulos *dm = nullptr);
    ~TCadBaixaCheque() override;
    TDMTitulos &DM;

    int Baixar();

public slots:
    void btnOKClick() override;
    void btnCancelaClick() override;

private:
};

// "&Cancela" of an edit window: the pending change dropped, the window closed.
void CancelaJanela(TJanelaPedido &janela, class TDataSet &dados);

// The module a window uses: the one given, the unit's, or one of its own.
TDMTitulos &ModuloTitulos(TDMTitulos *dado, std::unique_ptr<TDMTitulos> &proprio);

// A caption of the finance edit windows, bold when asked.
class QLabel;
QLabel *RotuloFinanceiro(const QString &texto, QWidget *pai, bool negrito = false);
// Raises "<palavra> não cadastrado(a) !".
[[noreturn]] void NaoCadastrado(const QString &palavra);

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
