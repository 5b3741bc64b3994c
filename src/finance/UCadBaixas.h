#pragma once
// The settlements of a title: one settlement entered, changed or deleted
// (TCadBaixas), the list of a title's settlements (TBrwBaixas), and the exit
// of a post-dated cheque (TCadBaixaCheque). Settlements made by a financial
// movement are only shown here; they belong to their movement.

#include "browse/UBrwPadrao.h"
#include "data/Moeda.h"
#include "UJanelaBaixa.h"

#include <memory>

class QPlainTextEdit;
class QToolButton;
class TCustomDBEdit;
class TDMTitulos;

class TCadBaixas : public TJanelaBaixa {
    Q_OBJECT
    // Declared first: the module the window made lives longer than DM.
    std::unique_ptr<TDMTitulos> m_proprio;

public:
    explicit TCadBaixas(QWidget *dono, TDMTitulos *dm = nullptr);
    ~TCadBaixas() override;

    TDMTitulos &DM;

    int Incluir();
    int Alterar();
    void Excluir();

public slots:
    void btnOKClick() override;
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

// The module a window uses: the one given, the unit's, or one of its own.
TDMTitulos &ModuloTitulos(TDMTitulos *dado, std::unique_ptr<TDMTitulos> &proprio);

// A caption of the finance edit windows, bold when asked.
class QLabel;
QLabel *RotuloFinanceiro(const QString &texto, QWidget *pai, bool negrito = false);
// Raises "<palavra> não cadastrado(a) !".
[[noreturn]] void NaoCadastrado(const QString &palavra);
