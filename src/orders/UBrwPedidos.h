#pragma once
// The list of quotes (mode 0) or closed orders (mode 1): filters by firm,
// agent, client, works, period, priority, active/cancelled and workflow
// status, remembered per user; a two-minute refresh paused around every
// action; and the hub from which orders are entered, altered, deleted,
// cancelled, duplicated, re-prioritised, closed, printed and delivered.
// The grid reads the list page by page from the server.

#include "browse/UBrwPadrao.h"
#include "orders/UComboPreguicoso.h"

#include <QColor>
#include <QComboBox>
#include <QDate>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QRadioButton;
class QTimer;
class TDateEdt;
class TDMPedidos;

class TBrwPedidos : public TBrwPadrao {
    Q_OBJECT
public:
    TBrwPedidos(QWidget *dono, TDMPedidos &dm);
    ~TBrwPedidos() override;

    // Takes the module this window made: freed with the window unless a
    // print still reads it then.
    void AssumeModulo(std::unique_ptr<TDMPedidos> modulo);

    TDMPedidos &DM;
    int InPedidos = 0;  // 0 quotes, 1 closed orders

    // Mode and preparation, then the browse's modal run.
    int Executa(int InPedidos, bool InAlterar);
    void Atualiza() override;
    // "C" loads, "S" saves the remembered filters.
    void FiltrosRegistro(const QString &Modo);
    // Raises "Fechar o Relatório que está aberto !" while an order print is open.
    static void VerificaRelatorioAberto();
    void ImprimeProposta();
    void ImprimePedido(const QString &Via);
    // The order's spreadsheet in its represented firm's layout ("F" firm's
    // copy, "C" client's).
    void ExportarExcel(const QString &Via);

    // The filter lists.
    void CarregaFornecedores();
    void CarregaVendedores();
    void CarregaClientes();
    void CarregaObras();
    void CarregaStatusPedido();

    // The grid's model and its SQL.
    TModeloGrade *vwPedidos;
    static const QString SqlPedidos;
    // The clients with orders whose name holds :t (wildcards escaped, in
    // '%'), for firm :f and agent :r (0 any), the first ones by name.
    static const QString SqlBuscaClientes;
    // Background of a priority 1..6; invalid for any other.
    static QColor CorPrioridade(int InPrioridade);
    // Whether the refresh timer runs now (it is paused during actions).
    bool TimerAtivo() const;

    // ---- controls
    QToolButton *btnIncluirSimples, *btnProposta, *btnExcel, *btnFecharProposta, *btnEntregas;
    QGroupBox *gbFiltros;
    QLabel *lbFornecedor, *lbStatusPedido;
    QComboBox *cbFornecedor, *cbVendedor, *cbObra, *cbPrioridade, *cbStatus, *cbStatusPedido;
    TComboPreguicoso *cbCliente;
    TDateEdt *dtInicial, *dtFinal;
    QGroupBox *RadioFiltroData;
    QRadioButton *rbData, *rbEntrega;
    QAction *CancelarPedido1, *DuplicarPedido1;
    QMenu *Prioridade1;
    QList<QAction *> Prioridades;  // "Vermelha" .. "Roxa", then "Limpar"
    QTimer *Timer1;

public slots:
    void btnIncluirClick() override;
    void btnIncluirSimplesClick();
    void btnAlterarClick() override;
    void btnExcluirClick() override;
    void btnFecharClick() override;
    void btnPropostaClick();
    void btnFecharPropostaClick();
    void btnEntregasClick();
    void btnExcelClick();
    void CancelarPedido1Click();
    void DuplicarPedido1Click();
    void PrioridadeClick(int InPrioridade);
    void Timer1Timer();

protected:
    void AbreConsulta() override;
    void FormShow() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    class TPausa;
    void NovoPedido(bool simples);
    // Alterar and Excluir: the key kept, the buttons off meanwhile, the
    // print guard, the timer paused; no key raises `semChave`.
    void AcaoNaLinha(const QString &semChave, bool exclusao, const std::function<void(int)> &acao);
    // Runs an action, showing the message of any error.
    void Tenta(const std::function<void()> &acao);
    // The current row's key (0 when none) and status.
    // Sorted by the order number the list shows its last order.
    bool VaiAoFim() const;
    int ChavePedido() const;
    int StatusLinha() const;
    QString Legenda() const;  // the print button's caption: "Proposta" / "Pedido"
    void AplicaColunas();
    void Recoloca();
    // A code chosen in a filter list: 0 for the no-filter entry.
    static int CodigoItem(const QComboBox *combo, int indice);
    // Fills a list: the no-filter entry, then "name [code]" per row; selects
    // the filter's code, or resets it to 0 when no line holds it.
    static void Preenche(QComboBox *combo, const QString &vazio, const QList<std::pair<int, QString>> &linhas,
                         int &filtro);
    void AbreJanela(const QString &nome, int CdPedido);
    int m_pausas = 0;
    QDate m_dataFoco[2];
    bool m_clientesLidos = false;
    std::unique_ptr<TDMPedidos> m_modulo;
};

// Registers the order browse and the order cancellation in the menu map.
void RegistraBrwPedidos();
