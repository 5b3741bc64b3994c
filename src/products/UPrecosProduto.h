#pragma once
// Pieces the price windows share: a check box bound to a 0/1 column, and the
// search of a product by a supplier code (its own code or the code a firm
// uses for it).

#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class TDataSet;

// The box shows the column (checked when it holds 1) whenever the dataset
// moves or changes state, and a click writes 1 or 0 at once, putting the row
// into edit when it is not.
void LigaCaixaCampo(QCheckBox *caixa, TDataSet &dados, const QString &campo);

// Keys of the active products whose own supplier code, or a firm's code for
// them, matches `codigo` as a LIKE pattern ("%" and "_" typed act as
// wildcards; nothing is added), one per matching row, in description order.
// With a firm, only the products of that represented firm (their own firm,
// also when the match is on another firm's code).
QList<int> ProdutosPorCodigo(const QString &codigo, std::optional<int> cdFornecedor = std::nullopt);

// The product a code names: the one row found, or, when several rows match,
// the one picked in the product chooser ("TSelProduto", which lists every
// firm's products containing the code). 0 when none is found or picked.
int ProdutoDoCodigo(QWidget *dono, const QString &codigo, std::optional<int> cdFornecedor = std::nullopt);

// A product picked in the product browse ("TBrwProdutos") with the code of
// the picked row (a firm's own code when the row came from the codes per
// firm). The picker may give the key alone, or the key and the code as a
// list; with the key alone the product's own code serves. A firm above 0
// restricts the browse to that firm's products.
struct TProdutoEscolhido {
    int CdProduto = 0;  // 0: nothing picked
    QString NrProdutoFornecedor;
};
TProdutoEscolhido EscolheProduto(QWidget *dono, int CdFornecedorFiltro = 0);

// The consultation windows of prices: code boxes with a description and a
// speed button, Enter to the next control, Esc as "&Fechar", a rule run when
// a code box is left (unless towards "&Fechar").
class TJanelaPreco : public QDialog {
    Q_OBJECT
public:
    explicit TJanelaPreco(QWidget *dono, const QString &nome, const QString &titulo);
    QPushButton *btnFechar;

protected:
    struct TLinhaCodigo {
        QLabel *Rotulo;
        QLineEdit *Codigo, *Descricao;
        QToolButton *Botao;
    };
    TLinhaCodigo LinhaCodigo(QGridLayout *grade, int linha, const QString &rotulo, const QString &nome,
                             const QString &descricao, const QString &dicaBotao);
    // `regra` runs when the box is left; `escolhe` on the button, and while
    // the button is enabled on F2 (when `comF2`) and a click on `rotulo`.
    void DefineRegra(QLineEdit *codigo, std::function<void()> regra);
    void DefineEscolha(QLineEdit *codigo, QToolButton *botao, std::function<void()> escolhe, bool comF2,
                       QLabel *rotulo = nullptr);
    // The product a code box names (ProdutoDoCodigo). An empty box shows
    // `nenhum` as description; an unknown code is cleared, shows `nenhum`
    // and "Produto não cadastrado(a) !" with the focus back. 0 then.
    int ProdutoDaCaixa(const TLinhaCodigo &l, const QString &nenhum, std::optional<int> cdFornecedor = std::nullopt);
    // Focus back on the box and "<rotulo> não cadastrado(a) !".
    void NaoCadastrado(QLineEdit *codigo, const QString &rotulo);
    // Adds btnFechar under everything and installs the key handling; call last.
    void Fecha(QGridLayout *grade);

    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QHash<QObject *, std::function<void()>> m_regras, m_escolhas, m_rotulos;
    bool m_conferindo = false;
};
