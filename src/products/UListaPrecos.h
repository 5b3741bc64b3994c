#pragma once
// Price lists: TDMListaPrecos (the lists, their items and the bulk work on
// them), TCadListaPrecos (a list with its items) and TBrwListaPrecos.

#include "data/Moeda.h"
#include "registry/UCadastro.h"

#include <QSet>

class QCheckBox;
class QPushButton;
class TStoredProc;

// The items grid: "Valor Lista" is typed in place; the rest is read-only.
class TModeloItensLista : public TModeloGrade {
    Q_OBJECT
public:
    using TModeloGrade::TModeloGrade;
    // Writes a typed price of the item on that row; throws on failure.
    std::function<void(int linha, const Moeda &valor)> GravaPreco;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int papel = Qt::EditRole) override;
};

class TDMListaPrecos : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMListaPrecos(QObject *dono);
    ~TDMListaPrecos() override;

    TQuery *const TabListaPrecos = Tab;
    TModeloItensLista *const vwItensLista;  // the items of CdListaPrecoAtual
    TQuery *const TabItemLista;             // one item, for its writes
    TQuery *const qVerificaPedidos;
    TQuery *const qVerificaRepresentantes;
    TStoredProc *const SPInsereIListaPrecos;
    TStoredProc *const SPAplicarReajusteListaPrecos;
    TStoredProc *const SPCopiaListaPrecos;

    int CdListaPrecoAtual = 0;

    // Reopens the items grid for CdListaPrecoAtual (none for 0).
    void AbreItens();
    // Adds one product to the list (a product already there is refused by
    // the key and nothing is stored).
    void IncluiItem(int CdProduto, const QString &NrProdutoFornecedor);
    void GravaPrecoItem(int CdProduto, const Moeda &VlUnitarioLista);
    void ExcluiItem(int CdProduto);
    void ExcluiTodosItens();
    // Bulk procedures on CdListaPrecoAtual; the count they report.
    int InsereTodosProdutos();
    int AplicaReajuste();
    // Copies the list; the new key, 0 when nothing was copied.
    int CopiaLista(int CdListaPreco);
    // Refused with the count of orders, then of agents (first list) that use
    // it; otherwise the list and its items go in one transaction.
    void ExcluiLista();

private:
    int ExecutaProcedimento(TStoredProc &sp);
    void AbreItem(int CdProduto);  // TabItemLista on that item of the current list
    void GravaItem();              // posts TabItemLista, or cancels and rethrows
};
extern TDMListaPrecos *DMListaPrecos;

class TCadListaPrecos : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadListaPrecos(QWidget *dono);
    ~TCadListaPrecos() override;

    // Asks, checks the orders and agents that use the list and deletes it
    // with its items; true when deleted.
    bool Excluir();

    QCheckBox *chkAtiva;
    TDBGrid *grdItens;
    QPushButton *btnIncluirItem, *btnExcluirItem, *btnExcluirTodos, *btnIncluirTodos, *btnAplicarReajuste;

    void IncluirItemClick();
    void ExcluirItemClick();
    void ExcluirTodosClick();
    void IncluirTodosClick();
    void AplicarReajusteClick();

public slots:
    void btnCancelaClick() override;

protected:
    void AoMostrar() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // Saves a header being edited or inserted and puts it back into edit.
    void SalvaCabecalho();
    // The work of a bulk button after its question; the items reopen after.
    void ExecutaEmLote(const QString &pergunta, const std::function<void()> &trabalho);
    int CdProdutoLinha() const;
    // The current cell becomes the price of that item (the last when beyond).
    void VaiParaPreco(int linha);
    void ReabreItens(int linha = -1);
};

class TBrwListaPrecos : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwListaPrecos(QWidget *dono = nullptr);
    QCheckBox *chkSomenteAtivos;
    QToolButton *btnCopiar;
    void btnCopiarClick();

protected:
    void AbreConsulta() override;
    void Incluir() override;
    void Alterar(const QVariant &Chave) override;
    void Excluir(const QVariant &Chave) override;

private:
    QSet<int> m_inativas;  // keys of the inactive lists
};
