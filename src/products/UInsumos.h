#pragma once
// Inputs and services: TDMInsumos, the edit window TCadInsumos, the
// composition row dialog TCadInsumosItens, the browse and picker TBrwInsumos
// and its report of the products that consume an input, TRelSaldoInsumos.

#include "registry/UCadastro.h"
#include "report/URelPadrao.h"

class QCheckBox;
class QComboBox;
class QTabWidget;

// The reference proposed after `base`: its trailing number plus one, with the
// carry and the width kept ("AB12" -> "AB13", "AB9" -> "AB10", "AB09" ->
// "AB10"); a base that does not end in a digit has its last character
// replaced by "1" ("AB1X" -> "AB11").
QString ProximaReferencia(const QString &base);
// The first proposal after `base` that no input uses yet (references are
// unique).
QString ProximaReferenciaLivre(const QString &base);

class TDMInsumos : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMInsumos(QObject *dono);
    ~TDMInsumos() override;
    TModeloGrade *const vwInsumos = vw;
    TQuery *const TabInsumos = Tab;
    TQuery *const TabComposicao;       // one composition row
    TModeloGrade *const vwComposicao;  // the input's composition
    TQuery *const qInsumo;             // group and category by reference
    TQuery *const qCategorias;         // categories some input uses
    int CdInsumoAtual = 0;
    int CdInsumoFilhoAtual = 0;
    QString ReferenciaSelecionada;

    void AbreComposicao();
    // The new input's key, or 0 when the procedure gave none; its failure
    // propagates.
    int CopiaInsumo(int CdInsumo);
    // Propagates the input's cost; its failure propagates.
    void PropagaCusto(int CdInsumo);
    // The browse's statement for a kind letter ("I", "S", "" for all), a
    // category (0 for all) and a search in `coluna` (empty for none).
    static QString SqlLista(const QString &tipo, int categoria, const QString &coluna, bool busca);
};
extern TDMInsumos *DMInsumos;

class TCadInsumos : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadInsumos(QWidget *dono);
    int Incluir(const QString &ReferenciaBase);
    int Alterar();
    bool Excluir();
    void AjustaTipo();
    void AtualizaComposicao();

    QTabWidget *pgTabs;
    QWidget *tsEstoque, *tsComposicao;
    QCheckBox *cbEstoque;
    QComboBox *cbClassificacao;
    QPushButton *btnPropagar, *btnIncluirItem, *btnAlterarItem, *btnExcluirItem;
    TDBGrid *grdComposicao;

    void PropagaCusto();
    void IncluirItem();
    void AlterarItem();
    void ExcluirItem();

protected:
    void AoMostrar() override;
    bool PosicionaLinha() override;
    void PreparaInclusao() override {}
    void AntesOK() override;
    void AposGravar() override;

private:
    void AposGrupo();
    void EscolheCategoria();
    TDMInsumos *DM_() const { return static_cast<TDMInsumos *>(&DM); }
    bool m_gravadoNaComposicao = false;
    bool m_incluindo = false;
};

class TCadInsumosItens : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadInsumosItens(QWidget *dono);
    int Incluir();
    int Alterar();
    bool Excluir();
    QLineEdit *edReferencia;
    QPushButton *btnConsultaInsumos;

protected:
    bool PosicionaLinha() override;
    void AntesOK() override;

private:
    void ConfereReferencia();
    TDMInsumos *DM_() const { return static_cast<TDMInsumos *>(&DM); }
};

class TBrwInsumos : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwInsumos(QWidget *dono = nullptr);
    int Executa(bool InAlterar, bool, const QString &Tipo);
    QComboBox *cbTipo, *cbCategoria;
    QPushButton *btnBuscaParcial, *btnProdutos;
    // Reloads the list; with BuscaParcial, only rows whose sort column
    // contains the search text.
    void AtualizaLista(bool BuscaParcial);
    void CarregaCategorias();

public slots:
    void DBGrid1DblClick() override;

protected:
    void AbreConsulta() override;
    void Incluir() override;
    void Alterar(const QVariant &Chave) override;
    void Excluir(const QVariant &Chave) override;
    void FormShow() override;

private:
    QString LetraTipo() const;
    int m_categoria = 0;
    bool m_busca = false;
    bool m_alterar = false;
    bool m_tipoFixo = false;  // the caller chose the kind
};

// The products (and designs) that consume one input.
class TRelSaldoInsumos : public TRelPadrao {
    Q_OBJECT
public:
    explicit TRelSaldoInsumos(QObject *dono = nullptr);
    // False when the input does not exist (the empty-report message is shown).
    bool Prepara(const QStringList &Linhas, int CdInsumo);
    TQuery *const qInsumo;
    TQuery *const qConsumo;
    bool Visualizar = true;  // off: prepared, not previewed

private:
    double m_totalSaldo = 0, m_totalProducao = 0;
};
