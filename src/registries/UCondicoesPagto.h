#pragma once
// Payment terms: TDMCondicoesPagto (list + row by key), TCadCondicoesPagto,
// TBrwCondicoesPagto (also the picker, optionally limited to the terms a
// represented firm allows).

#include "registry/UCadastro.h"

class QCheckBox;
class QComboBox;

class TDMCondicoesPagto : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMCondicoesPagto(QObject *dono);
    ~TDMCondicoesPagto() override;
    TModeloGrade *const vwCondicoes = vw;
    TQuery *const TabCondicoes = Tab;
    int CdCondicaoAtual = 0;
    int CdFornecedorFiltro = 0;  // 0: every term
};
extern TDMCondicoesPagto *DMCondicoesPagto;

class TCadCondicoesPagto : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadCondicoesPagto(QWidget *dono);
    QCheckBox *cbxEntrada;
    QComboBox *cbImpressaoNF, *cbColunaPreco;

protected:
    void AoMostrar() override;
    void AntesOK() override;
};

class TBrwCondicoesPagto : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwCondicoesPagto(QWidget *dono = nullptr);
    // CdFornecedor >= 0 becomes the firm filter (0: none); a negative value
    // keeps the current one.
    int Executa(int CdFornecedor, bool InAlterar, bool InMultiSelecao);
    using TBrwPadrao::Executa;

protected:
    void AbreConsulta() override;
    void Incluir() override;
    void Alterar(const QVariant &Chave) override;
    void Excluir(const QVariant &Chave) override;
};
