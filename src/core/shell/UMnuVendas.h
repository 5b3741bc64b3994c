#pragma once
// The main window: menu and toolbar from which every window opens, the
// installation's logo, the alert grid and the status bar. It decides once,
// when first shown, which items the user may see.

#include "params/UDamParametros.h"

#include <QHash>
#include <QSet>
#include <QMainWindow>
#include <QStyledItemDelegate>
#include <memory>

class QLabel;
class TBarraMenus;
class TModeloGrade;
class QMenu;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;

// Paints the days-overdue cells of the alert grid white on red.
class TDelegadoAlertas : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Whether the cell is one of an overdue alert (column QtDias above 0).
    static bool Atrasado(const QModelIndex &indice);

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override;
};

// True when the menu has at least one direct item that is visible, enabled
// and not a separator.
bool ItensMenuAtivos(const QMenu *Item);

class TMnuVendas : public QMainWindow {
    Q_OBJECT
public:
    // `relogio` drives the alert refresh (tests); empty: a monotonic clock.
    explicit TMnuVendas(QWidget *dono = nullptr, TAtualizacaoAlertas::Relogio relogio = {});
    ~TMnuVendas() override;

    static const QString Titulo;

    // The main menu; it takes as many rows as the window's width needs.
    TBarraMenus *MainMenu1;
    QMenu *mnuAdministracao, *mnuTabelasBasicas, *mnuOperacional, *mnuConsultas, *mnuRelatoriosClientes,
        *mnuRelatoriosVendas, *mnuOutrosRelatorios, *mnuInfo;
    QLabel *Panel1;
    QToolBar *ToolBar1;
    QToolButton *btnClientes, *btnProdutos, *btnRepresentadas, *btnVendedores, *btnPropostas, *btnPedidos,
        *btnRelatorios;
    QLabel *Image1;
    QLabel *LabelAlertas;
    QTableView *DBGridAlertas;
    QLabel *StatusPainel[3];
    QTimer *Timer1;

    // A menu item by its captions from the menu bar, without "&", joined by
    // "/" ("Tabelas Básicas/Clientes/Grupos de Empresa"); null when absent.
    QAction *Item(const QString &caminho) const;
    // Every item of the menu map in order (separators left out).
    QStringList Caminhos() const;
    // The toolbar's action that holds a button (its visibility).
    QAction *AcaoBotao(QToolButton *botao) const { return m_acoesBotoes.value(botao); }

    // What runs when the window is first shown: rights of the administrator
    // items, version warning, logo, font and menu, backup reminder, alerts
    // and client inactivation. Runs once.
    void FormShow();
    void ConfiguraMenu();
    // Raises when a quote or order print is open.
    void VerificaRelatorioAberto();
    void ImprimeProposta();
    // The order layout that Config.InFormatoPedido chooses; its class name
    // ("TRelPedido" ...), empty for a value without a layout.
    static QString LayoutPedido(int formato);
    void ImprimePedido(const QString &Via);
    bool LiberaRelatorio();

    // Whether the configured log-off command runs when this window closes.
    bool ExecutaLogoff() const;

public slots:
    void Timer1Timer();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    enum class TTipoItem { Janela, NovoRegistro, NovoDocumento, Sair, Personalizacao, Desabilitado };
    struct TItemMapa {
        TTipoItem Tipo = TTipoItem::Janela;
        QString Janela;     // entry in the table of openers
        QVariantList Argumentos;
        bool Portao = false;  // asks the report gate first
        QString Modulo;       // data module of a new record
    };

    void CriaMenu();
    void CriaBarraFerramentas();
    QAction *NovoItem(QMenu *menu, const QString &titulo, const TItemMapa &mapa);
    QMenu *NovoSubmenu(QMenu *menu, const QString &titulo);
    QToolButton *NovoBotao(const QString &nome, const QString &titulo, QMenu *popup, bool separador);
    void AtivaItem(QAction *acao);
    void HabilitaItens();
    bool Direito(const QString &tela);
    void Regra(QAction *acao, const QString &tela);
    void AtualizaAparencia();
    void AvisoVersao();
    void LembreteBackup();
    void MostraAlertas(bool mostrar);
    void AtualizaAlertas();
    void InativaClientes();
    void NovoRegistro(const TItemMapa &mapa);
    void NovoDocumento(bool proposta);
    void Executa(const std::function<void()> &acao);

    QHash<QAction *, TItemMapa> m_mapa;
    QHash<QString, QAction *> m_caminhos;
    QStringList m_ordem;
    QHash<QToolButton *, QAction *> m_acoesBotoes;
    QList<QAction *> m_separadores;  // after the first six buttons
    std::unique_ptr<TAtualizacaoAlertas> m_alertas;
    std::unique_ptr<TModeloGrade> m_gradeAlertas;  // declared before the grid's delegate
    std::unique_ptr<TDelegadoAlertas> m_delegado;
    bool m_mostrada = false;
    QSet<QString> m_telasRestritas;
    bool m_direitosLidos = false;
};

extern TMnuVendas *MnuVendas;
