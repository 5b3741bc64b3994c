#pragma once
// "Personalização do Sistema": the installation's configuration row (Config)
// on ten pages, with its code fields and pickers, folders, pictures and
// telephones, and the order commission update on the page "Comissões".
// The row is written by an ordinary update: the server decides who may.

#include "orders/UJanelaPedido.h"

#include <QList>
#include <QPair>
#include <QVector>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QStackedWidget;
class QToolButton;
class TCustomMaskEdit;
class TDMConfiguracoes;
class TDateEdt;
class TDataSet;

class TCadConfiguracoes : public TJanelaPedido {
    Q_OBJECT
public:
    explicit TCadConfiguracoes(QWidget *dono = nullptr);
    ~TCadConfiguracoes() override;

    // False when the row could not be read (the message was shown): the
    // window is not to be opened.
    bool Aberta() const;

    // The window's own data module (DMConfiguracoes while it lives).
    TDMConfiguracoes *DM;

    // The ten pages, in the order of their buttons.
    static const QStringList Paginas;
    QStackedWidget *pcPaginas;
    QButtonGroup *gbPaginas;
    QAbstractButton *BotaoPagina(int i) const;
    void MostraPagina(int i);  // as if its button had been clicked
    int PaginaAtual() const;

    // Unbound controls that OK copies into the row.
    QComboBox *ComboBox1;  // font ("Letra Sistema")
    QComboBox *ComboBox2;  // state registration ("Inscr.Est.")
    QLineEdit *edtSenhaSmtp;
    // This workstation may send mail over a plain connection (a setting of
    // the workstation, off by default).
    QCheckBox *chkSemTls;
    // The choice lists, each with its column.
    QComboBox *Lista(const QString &campo) const;
    QLabel *imgMenu, *imgRelatorio;

    // Page "Comissões".
    TCustomMaskEdit *EditCdRepresentada, *EditCdVendedor;
    QLineEdit *EditDsRepresentada, *EditDsVendedor;
    TDateEdt *DateEdt1, *DateEdt2;
    QPushButton *btnAtualizarPedidos;
    QProgressBar *ProgressBar1;

    // The picker of the code field of `campo`, as F2 runs it.
    void EscolheCodigo(const QString &campo);

public slots:
    void btnOKClick() override;
    void btnCancelaClick() override;
    void btnAtualizarPedidosClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    struct TCodigoConfig {
        QString Campo, Assunto;
        bool Texto = false;
    };

    // Builders.
    TCustomDBEdit *Texto(const QString &campo, int largura = 0, int caixa = 0, int maximo = 0);
    QCheckBox *Caixa(const QString &campo, const QString &texto);
    QComboBox *NovaLista(const QString &campo, const QStringList &itens);
    QPlainTextEdit *Memo(const QString &campo);
    // A check box, or a caption and its list, on row `l` of `g` (then the next row).
    void LinhaCaixa(QGridLayout *g, int &l, const char *campo, const char *texto);
    void LinhaLista(QGridLayout *g, int &l, const char *campo, const char *texto, const QStringList &itens);
    // A code field with its description boxes and picker button on a row of `g`.
    QLabel *Codigo(QGridLayout *g, int linha, const QString &rotulo, const QString &campo, const QStringList &descricoes,
                   const QString &assunto, bool texto, const QString &botao, const QString &dica,
                   std::function<QVariant()> escolhe, int largura = 80);
    QToolButton *BotaoConsulta(const QString &nome, const QString &dica);
    void Pasta(QGridLayout *g, int linha, const QString &rotulo, const QString &campo, const QString &botao);
    void Telefone(TCustomDBEdit *e);
    void Imagem(QWidget *pagina, const QString &titulo, const QString &campo, const QString &rotulo,
                const QString &escolher, const QString &limpar, QLabel *&preview);

    QWidget *NovaPagina(const QString &nome, const QString &titulo = QString());
    void CriaDadosEmpresa();
    void CriaModulos();
    void CriaParametros();
    void CriaPadroes();
    void CriaOutras();
    void CriaImpressao();
    void CriaTextos();
    void CriaComissoes();

    // The exit check of a code field: an unknown code fails with
    // "<assunto> não cadastrado(a) !".
    void ConfereCodigo(const TCodigoConfig &c);
    void EscolheImagem(const QString &campo, QLabel *preview);
    void CarregaPreview(QLabel *preview, const QString &arquivo, bool avisa);
    void CopiaControles();
    void MostraControles();
    int CodigoFiltro(TCustomMaskEdit *e) const;
    void ConfereFiltro(TCustomMaskEdit *e, QLineEdit *descricao, bool fornecedor);

    TDataSet *m_ds = nullptr;
    bool m_carregando = false;
    bool m_mostrada = false;
    QVector<QPair<QComboBox *, QString>> m_listas;
    QVector<QPair<QCheckBox *, QString>> m_caixas;
    QHash<QString, TCodigoConfig> m_codigos;  // by lower-case column
    QList<QPushButton *> m_botoesPagina;
};

// Offers the window to the main menu ("TCadConfiguracoes").
void RegistraConfiguracoes();
