#pragma once
// The hierarchy of input groups and inputs as a tree: the maintenance window
// TBrwGrupoProdutosHierarquico (also an input picker) and the plain tree
// picker TConInsumos. Both read SPConsultaGruposProdutoHierarquico.

#include "browse/UBrwPadrao.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The tree, its filters and search box, shared by both windows.
class TArvoreInsumos : public QObject {
    Q_OBJECT
public:
    // How a node finds its parent: by the last node of the level above
    // (picker), or by the table of the previous row's level (hierarchy).
    enum class TRegraPai { NivelAcima, NivelAnterior };
    TArvoreInsumos(QWidget *dono, TRegraPai regra, const QString &rotuloSelecao);

    QTreeWidget *Arvore;
    QLabel *lblSelecionado;
    QComboBox *cbTipo, *cbCategoria;
    QLineEdit *edLocalizar;
    QString ReferenciaSelecionada;
    bool TemFilhos = false;

    // Kind letter "I", "S" or empty; fills the category list; disables the
    // kind list when given.
    void Inicia(const QString &tipo);
    void CarregaCategorias();
    // Rebuilds the tree from the procedure; on failure shows the message and
    // keeps only "Grupos".
    void GeraArvore();
    // Selects the first node (levels 0 to 3 under the root) whose text
    // contains `texto`, in any case; false when none does.
    bool Localiza(const QString &texto);
    // Depth below "Grupos" of the selected node (0 for the root, -1 for none).
    int ProfundidadeSelecionada() const;
    // The reference of a node text: before its first "-", trimmed.
    static QString ReferenciaDoTexto(const QString &texto);

signals:
    void SelecaoMudou();

private:
    void Seleciona();
    QString LetraTipo() const;
    TRegraPai m_regra;
    int m_categoria = 0;
    bool m_tipoLivre = true;  // the caller left the kind to the user
    QString m_ultimaBusca;
};

class TBrwGrupoProdutosHierarquico : public TBrwPadrao {
    Q_OBJECT
public:
    explicit TBrwGrupoProdutosHierarquico(QWidget *dono = nullptr);
    ~TBrwGrupoProdutosHierarquico() override;
    int Executa(bool InAlterar, bool, const QString &Tipo, const QString &CodigoAtual);
    TArvoreInsumos *Arvore;
    QPushButton *btnGerarHierarquia, *btnCopiar, *btnIncluirGrupo;

    void GerarHierarquia();
    void Copiar();
    void IncluirGrupo();

public slots:
    void btnIncluirClick() override;
    void btnAlterarClick() override;
    void btnExcluirClick() override;

protected:
    void AbreConsulta() override {}
    void FormShow() override;

private:
    void AjustaBotoes();
    void Finaliza();
    void DuploClique();
    QString m_codigoAtual;
    bool m_criou = false;
};

class TConInsumos : public QDialog {
    Q_OBJECT
public:
    explicit TConInsumos(QWidget *dono = nullptr);
    ~TConInsumos() override;
    int Executa(const QString &Tipo, const QString &CodigoAtual);
    TArvoreInsumos *Arvore;
    QPushButton *btnFechar;
    QString ReferenciaSelecionada;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool m_criou = false;
};
