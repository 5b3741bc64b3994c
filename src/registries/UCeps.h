#pragma once
// Postal codes: TDMCeps (the Ceps rows of a search and the row in hand),
// TCadCeps (one row) and TBrwCeps, the search window that is also the
// picker handing back a CEP with its street, district and city.

#include "registry/UCadastro.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TDMCeps : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMCeps(QObject *dono);
    ~TDMCeps() override;
    TModeloGrade *const vwCeps = vw;
    TQuery *const TabCeps = Tab;
    // The row of the grid to alter or delete (its three key columns).
    QVariantList ChaveCep;
};
extern TDMCeps *DMCeps;

class TCadCeps : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadCeps(QWidget *dono);

protected:
    bool PosicionaLinha() override;
    void AoMostrar() override;

private:
    void ConfereCidade();
    void MostraCidade();
    QLineEdit *m_dsCidade;
};

class TBrwCeps : public QDialog {
    Q_OBJECT
public:
    explicit TBrwCeps(QWidget *dono = nullptr);
    ~TBrwCeps() override;

    static constexpr int mrOk = 1;

    bool InAlterar = false;
    // Picked values.
    QString CdCep, DsLogradouro, DsBairro, CdCidadeNacional;

    int Executa(bool InAlterar);

    QComboBox *cbCidades, *cbFiltro;
    QLineEdit *edtLocalizar;
    QPushButton *btnPesquisar, *btnIncluir, *btnAlterar, *btnExcluir, *btnFechar;
    TDBGrid *DBGrid1;
    TDMCeps &DM;

    // Fills the city list and selects the installation's city.
    void CarregaCidades();
    // The chosen city's national code, digits only.
    QString CidadeEscolhida() const;
    void Pesquisa();
    void EsvaziaGrade();
    void Escolhe();
    void Incluir();
    void Alterar();
    void Excluir();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool LinhaAtual();
    bool m_criou = false;
    bool m_carregou = false;
};

// National city code shown as "42.0240-4".
QString FormataCidadeNacional(const QString &Codigo);
