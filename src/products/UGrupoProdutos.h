#pragma once
// Groups of products and of inputs: TDMGrupoProdutos, TCadGrupoProdutos (with
// the group's input composition) and TBrwGrupoProdutos, the group picker.

#include "registry/UCadastro.h"

class QComboBox;
class QLabel;
class QPushButton;
class TDBGrid;
class TDBGridEdicao;

// SPED item types, as the lists show them; the stored code is the first two
// characters.
extern const QStringList TiposProdutoSped;
// The list index of a stored type code, -1 when it is none of them.
int IndiceTipoSped(const QString &codigo);

class TDMGrupoProdutos : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMGrupoProdutos(QObject *dono);
    ~TDMGrupoProdutos() override;
    TModeloGrade *const vwGrupos = vw;
    TQuery *const TabGrupos = Tab;
    TQuery *const TabComposicao;      // the group's composition, by input
    int CdGrupoProdutoAtual = 0;
    int InTipoGrupo = 0;  // of the group being created

    // Opens the composition of the current group.
    void AbreComposicao();
    // The browse's list for a type (0 products, 1 inputs) and a SPED type
    // ("" for all), sorted by `coluna`.
    static QString SqlLista();
};
extern TDMGrupoProdutos *DMGrupoProdutos;

class TCadGrupoProdutos : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadGrupoProdutos(QWidget *dono);
    int Incluir(int InTipoGrupo);
    int Alterar(int InTipoGrupo);
    bool Excluir();

    QComboBox *cbClassificacao, *cbUnidade, *cbTipo;
    QPushButton *btnPropagar;
    QGroupBox *gbComposicao;
    TDBGridEdicao *grdComposicao;  // typed in place; Enter on "Total" stores the row

    void PropagaCusto();

protected:
    void AntesOK() override;
    void AoMostrar() override;
    bool PosicionaLinha() override;
    void PreparaInclusao() override;
    void AposGravar() override;

private:
    void PreencheListas();
    void CopiaListas();
    // Checks the composition row being stored and, for a new group, stores
    // the group first so that the row carries its key.
    void AntesGravarLinha();
    void AposFamilia();
    TDMGrupoProdutos *DM_() const;
    int m_tipo = 0;
    bool m_gravadoNaComposicao = false;
    bool m_incluindo = false;  // a new group stored for its first composition row
};

class TBrwGrupoProdutos : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwGrupoProdutos(QWidget *dono = nullptr);
    int Executa(bool InAlterar, bool, int InTipo);
    QComboBox *cbTipoSped;

protected:
    void AbreConsulta() override;
    void Incluir() override;
    void Alterar(const QVariant &Chave) override;
    void Excluir(const QVariant &Chave) override;
    void FormShow() override;

private:
    int m_tipo = 0;
    bool m_alterar = false;
};
