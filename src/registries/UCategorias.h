#pragma once
// Categories of parties and items, by kind letter: TDMCategorias (whole
// table), TCadCategorias, TBrwCategorias (the picker lists the kind its
// caller asks for).

#include "registry/UCadastro.h"

class QComboBox;
class QLabel;

class TDMCategorias : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMCategorias(QObject *dono);
    ~TDMCategorias() override;
    TQuery *const TabCategorias = Tab;
    // The kind the browse lists and new rows take; empty: every kind.
    QString InCategoriaFiltro;

    // Names of a kind letter, of a classification letter and of a BDI class
    // (empty for a value outside the lists; a null BDI class is 0).
    static QString DescricaoTipo(const QString &letra);
    static QString DescricaoClassificacao(const QString &letra);
    static QString DescricaoTipoBdi(const QVariant &tipo);
};
extern TDMCategorias *DMCategorias;

class TCadCategorias : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadCategorias(QWidget *dono);
    QComboBox *cbTipo, *cbClassificacao, *cbTipoBdi;
    QLabel *lblTipoBdi;

public slots:
    void btnCancelaClick() override;

protected:
    void AoMostrar() override;
    void AntesOK() override;

private:
    bool m_listaMudou = false;
};

class TBrwCategorias : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwCategorias(QWidget *dono = nullptr);

protected:
    void AbreConsulta() override;
    void FormShow() override;
};

// Opens the category picker for a kind ("C", "F", "P"...; empty for all);
// the picked CdCategoria, or null.
QVariant EscolheCategoria(QWidget *dono, const QString &InCategoria);
