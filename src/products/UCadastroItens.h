#pragma once
// Registries whose rows hold numbered items (size grids with their sizes,
// colour cards with their colours): the header module with the items of its
// current row, the header window with the items list and the item window.
// Also the text colour of browse rows (inactive rows in red).

#include "registry/UCadastro.h"

#include <QStyledItemDelegate>

class QPushButton;

// One item field of the item window.
struct TCampoItem {
    QString Campo, Rotulo, Titulo;  // Titulo: the list column's title
    bool Maiusculas = false;
};

struct TDefinicaoItens {
    QString Tabela;          // "ItensGrade"
    QString CampoItem;       // "CdItemGrade"
    QString RotuloItem;      // "Item da Grade"
    QList<TCampoItem> Campos;
    QString NomeJanela, TituloJanela;  // the item window
    QString TituloGrupo;     // " Variações de Tamanho "
    // The list's columns when they are not the fields above (an excerpt of
    // a long text): a select list over the item table.
    QString ColunasGrade = {};
};

// A new row of `dm` shows, beside the values it starts with, the key it
// will probably get; saving draws the key again under the table's lock.
void MostraChavePrevista(TDMCadastro &dm);

class TDMCabecalhoItens : public TDMCadastro {
    Q_OBJECT
public:
    TDMCabecalhoItens(QObject *dono, const QString &tabela, const QString &campoChave, const QString &campoDescricao,
                      const QString &rotuloDescricao, TDefinicaoItens itens);
    ~TDMCabecalhoItens() override;

    const TDefinicaoItens Itens;
    TQuery *const TabItens;       // items of the current header
    TModeloGrade *const vwItens;  // the items list
    int CdAtual = 0;              // the key of the header last posted

    // Reopens the items of the current header (none for a header not saved).
    void AbreItens();
    // The header's largest item number plus one.
    int ProximoItem();
    int ChaveCabecalho() const;
};

class TCadItensCabecalho : public TCadPadrao {
    Q_OBJECT
public:
    TCadItensCabecalho(QWidget *dono, TDMCabecalhoItens &dm);
    int CdItem = 0;  // the item to alter or delete

protected:
    bool PosicionaLinha() override;
    void PreparaInclusao() override {}
};

class TCadCabecalhoItens : public TCadPadrao {
    Q_OBJECT
public:
    // `fecha` false: the descendant adds controls of its own and calls Fecha().
    TCadCabecalhoItens(QWidget *dono, const QString &nome, const QString &titulo, TDMCabecalhoItens &dm,
                       const QString &rotuloDescricao, bool fecha = true);
    TDMCabecalhoItens &DMItens;
    class TDBGrid *grdItens;
    QPushButton *btnIncluirItem, *btnAlterarItem, *btnExcluirItem;
    // After an item is added the window of the next one opens, until one is
    // cancelled.
    bool IncluiEmSequencia = false;
    // 0 Incluir, 1 Alterar, 2 Excluir; the item window's result.
    int Item(int operacao);
    // The item number of the list's current row; 0 when there is none.
    int ItemAtual() const;

protected:
    // The window of one item; `CdItem` is the item to alter or delete.
    virtual std::unique_ptr<TCadPadrao> CriaItem(int CdItem);
    void AoMostrar() override;
    void done(int r) override;
};

// The column of Incluir/Alterar/Excluir buttons beside a list; `acao` gets
// 0, 1 or 2. The buttons are named "btn" + caption + `sufixo`.
QWidget *BotoesLista(QWidget *dono, const QString &sufixo, QPushButton *&incluir, QPushButton *&alterar,
                     QPushButton *&excluir, const std::function<void(int)> &acao);
// Runs one operation of a row's window (0 Incluir, 1 Alterar, 2 Excluir);
// an error is shown. The window's result (1 when a row was saved or
// deleted).
int OperacaoLinha(int operacao, const std::function<int()> &incluir, const std::function<int()> &alterar,
                  const std::function<bool()> &excluir);

// Paints a row's text in the colour `cor` gives for (model, row, column);
// an invalid colour leaves the grid's own.
class TCoresLinha : public QStyledItemDelegate {
public:
    using TCor = std::function<QColor(TModeloGrade &, int linha, int coluna)>;
    TCoresLinha(QObject *dono, TCor cor) : QStyledItemDelegate(dono), m_cor(std::move(cor)) {}

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override;

private:
    TCor m_cor;
};
// Inactive rows (InStatus 0 or null) in red.
TCoresLinha *InativosEmVermelho(QObject *dono, const QString &campoStatus = QStringLiteral("InStatus"));
// The browse of a registry with a status: inactive rows in red, the status
// column itself not shown.
void MostraStatus(TBrwCadastro &b);

// The box of a window's InStatus: a click puts the row in edit and writes 1
// or 0. ExibeStatus shows the row's status when the window is shown;
// GravaStatus writes the box at OK.
class QCheckBox;
QCheckBox *CaixaStatus(TCadPadrao &cad, const QString &texto);
void ExibeStatus(TCadPadrao &cad, QCheckBox *caixa);
void GravaStatus(TCadPadrao &cad, QCheckBox *caixa);
