#pragma once
// Differentiated commission rules (ConfigComissao): a percentage tied to at
// least two of a represented firm, a sales agent, a product and a client.
// TDMConfigComissao lists the rules of one party; TCadConfigComissao edits one.

#include "registry/UCadastro.h"

class TDMConfigComissao : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMConfigComissao(QObject *dono);
    ~TDMConfigComissao() override;
    TQuery *const TabConfigComissao = Tab;
    // Opens the rules whose `campo` (CdFornecedor, CdRepresentante, CdProduto
    // or CdCliente) is `chave`.
    void AbreRegras(const QString &campo, const QVariant &chave);
    // Opens a party's rules in a list grid with the columns "Item", "Regra da
    // Comissão" (the parties' names joined by " x "), "% Fração" and "% Fixo".
    // `campo` is one of the four party columns; any other name is refused.
    // ComandoListaRegras is that list's statement, its parameter named as `campo`.
    static QString ComandoListaRegras(const QString &campo);
    static void AbreListaRegras(TModeloGrade &grade, const QString &campo, const QVariant &chave);
};
extern TDMConfigComissao *DMConfigComissao;

class TCadConfigComissao : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadConfigComissao(QWidget *dono);
    // Origem: "F" firm, "R" agent, "P" product, "C" client: that party is
    // fixed. Keys above 0 are filled in.
    int Incluir(const QString &Origem, int CdFornecedor, int CdRepresentante, int CdProduto, int CdCliente);
    int Alterar(const QString &Origem, bool SomenteLeitura);
    bool Excluir(const QString &Origem);

protected:
    bool PosicionaLinha() override;
    void PreparaInclusao() override {}

private:
    void FixaOrigem(const QString &Origem);
};
