#pragma once
// The one table Fornecedores of five party kinds (InTipo): 0 represented
// firms and suppliers, 1 carriers, 2 sellers, 3 professionals, 4 employees.
// TDMFornecedores holds the browse list, the record being edited, its detail
// lists and the commands the windows run on it.

#include "registry/UCadastro.h"

class TDMFornecedores : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMFornecedores(QObject *dono);
    ~TDMFornecedores() override;

    // Party-kind filter of the browse (-1 all) and kind of new rows.
    int InTipo = 0;
    int CdFornecedorAtual = 0;
    int CdCategoriaFiltro = 0;

    TModeloGrade *const vwFornecedores = vw;
    TQuery *const TabFornecedores = Tab;
    TQuery *const TabPessoasContato;
    TQuery *const vwCidades;
    TQuery *const TabCidades;
    TQuery *const TabUnidades;
    TQuery *const TabCondicoes;
    TQuery *const qVerificaCnpjCpf;
    TQuery *const qCategorias;
    TQuery *const qInativarProdutos;

    // Columns of the browse list, in the list function's order.
    static const QStringList ColunasLista;
    // The seven arguments of SPConsulta_Fornecedores (SqlLista) for the
    // browse's filters. A sort column that is not one of the list's own goes
    // as "DsFantasia".
    TParametros ParametrosLista(int InStatus, int InProdutos, const QString &Busca, const QString &OrderBy,
                                int CdRevenda) const;
    // Opens the record of CdFornecedorAtual (0: empty, ready for a new row).
    void AbreRegistro();
    // Reopens the detail lists for the record's key.
    void AbreDetalhes();
    // Deletes the party's own row of `CdFornecedor`, no other: while rows of
    // other tables (its served cities, terms, contacts and rules included)
    // name it, the server refuses with its text.
    void ExcluiFornecedor(int CdFornecedor);
    // Sets InStatus = 0 on every product of the firm; the rows changed.
    int InativaProdutos(int CdFornecedor);
};
extern TDMFornecedores *DMFornecedores;

// The captions of a party kind.
QString CaptionCadastroFornecedor(int InTipo);
QString CaptionConsultaFornecedores(int InTipo);
