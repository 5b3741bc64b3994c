#pragma once
// Order workflow status names (TabelaStatus) and the movement codes of
// orders (CodigoMovimentacao): each a whole-table data module, an edit
// window and a browse that is also the picker.

#include "registry/UCadastro.h"

class QCheckBox;
class QComboBox;

class TDMTabelaStatus : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMTabelaStatus(QObject *dono);
    ~TDMTabelaStatus() override;
    TQuery *const TabTabelaStatus = Tab;
    // "V" -> "Pedidos de Venda" ...; empty for an empty or unknown letter.
    static QString DescricaoCategoria(const QString &InCategoria);
    static const QStringList Categorias;   // combo texts, in combo order
    static const QStringList Letras;       // "V", "C", "T", "O"
};
extern TDMTabelaStatus *DMTabelaStatus;

class TCadTabelaStatus : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadTabelaStatus(QWidget *dono);
    QComboBox *cbCategoria;

protected:
    void AoMostrar() override;
    void AntesOK() override;
};

class TBrwTabelaStatus : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwTabelaStatus(QWidget *dono = nullptr);
};

class TDMCodigosMovimentacao : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMCodigosMovimentacao(QObject *dono);
    ~TDMCodigosMovimentacao() override;
    TQuery *const TabCodigos = Tab;
    static QString DescricaoTipo(const QString &InTipo);  // "E" -> "Entrada" ...
    static const QStringList Tipos;   // combo texts
    static const QStringList Letras;  // "E", "S", "V"
};
extern TDMCodigosMovimentacao *DMCodigosMovimentacao;

class TCadCodigosMovimentacao : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadCodigosMovimentacao(QWidget *dono);
    QComboBox *cbTipo;
    QCheckBox *cbIcms, *cbIpi, *cbSt, *cbTrocaNcm;

protected:
    void AoMostrar() override;
    void AntesOK() override;
};

class TBrwCodigosMovimentacao : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwCodigosMovimentacao(QWidget *dono = nullptr);
};

// Registers the order registries' windows and pickers with the main menu.
void RegistraCadastrosPedidos();
