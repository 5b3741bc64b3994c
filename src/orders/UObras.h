#pragma once
// Works (construction sites or projects of a client): the data module over
// the whole table, the edit window with the default taxes, the bands of the
// materials' ABC classification, the limits of price increases and the four
// responsible users, and the browse that is also the picker of a works.

#include "registry/UCadastro.h"

class QCheckBox;
class QComboBox;
class QLabel;

class TDMObras : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMObras(QObject *dono);
    ~TDMObras() override;
    TQuery *const TabObras = Tab;
};
extern TDMObras *DMObras;

class TCadObras : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadObras(QWidget *dono);

    QCheckBox *chkStatus;
    QComboBox *cbCalculoIss;
    // Supervisor, engineer, storekeeper, buyer.
    QComboBox *cbResponsavel[4];
    static const char *const CamposResponsavel[4];

    // Fills the four user lists and selects each one's user.
    void CarregaResponsaveis();
    // A level whose lock column is 1 cannot be edited.
    void HabilitaCurvas();
    // "SUPERVISOR, ..." for the responsible users not chosen.
    QString ResponsaveisFaltando() const;

protected:
    void AoMostrar() override;
    void AntesOK() override;

private:
    // Per level A..D: its caption, two bound boxes, "e" and "%".
    QList<QWidget *> m_curvas[4];
};

class TBrwObras : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwObras(QWidget *dono = nullptr);

protected:
    void Excluir(const QVariant &Chave) override;
};
