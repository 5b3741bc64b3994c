#pragma once
// The working list of payable and receivable titles and of post-dated
// cheques: views (open, settled, commissions, cheques, all), a period on a
// chosen date, branch, party, agent, account and works filters remembered
// per user, the total line of the view, and the title, settlement and print
// actions. Also the title picker. The grid reads its pages from the server
// with the filters as parameters; nothing is copied into working tables.

#include "browse/UBrwPadrao.h"
#include "data/Moeda.h"

#include <QDate>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class TDateEdt;
class TDMTitulos;

class TBrwTitulos : public TBrwPadrao {
    Q_OBJECT
    // Declared first: the module the window made lives longer than DM.
    std::unique_ptr<TDMTitulos> m_proprio;

public:
    explicit TBrwTitulos(QWidget *dono = nullptr, TDMTitulos *dm = nullptr);
    ~TBrwTitulos() override;

    TDMTitulos &DM;
    // The period's column: the due date the grid shows as "Vencimento".
    QString ColunaData = QStringLiteral("DtProrrogacao");
    QString NrDocumentoSelecionado;

    // The views of the list.
    enum TVisao { TitulosAbertos, TitulosBaixados, ComissoesAbertas, ComissoesBaixadas, ChequesAbertos, ChequesBaixados,
                  Todos };
    TVisao Visao() const;

    void Atualiza() override;
    void RegistroFiltros(const QString &Modo);
    void CarregaFiliais();
    void CarregaClientesFornecedores();
    // The party list: only the chosen party, or all of them.
    void CarregaPartes(bool soEscolhida);
    void CarregaVendedores();
    void CarregaContas();
    void CarregaObras();

    // The list's statement and parameters for the current filters.
    QString SqlLista(TParametros &parametros) const;
    // The sums of the listed titles: VlTitulo, VlSaldo, VlComissao, VlComissaoPaga.
    struct TTotais {
        Moeda Titulo, Saldo, Comissao, ComissaoPaga;
    };
    TTotais Totais() const;
    // The count of the listed titles and their four sums, in one pass over
    // the titles (the grid's count and the total line).
    QString SqlTotais(TParametros &parametros) const;

    // ---- handlers
    void btnBaixarClick();
    void btnBaixasClick();
    void BoletoClick();
    void DuplicataClick();
    void ReciboClick();
    void cbFiltroChange();
    void cbFiltroDataChange();

    TModeloGrade *vwTitulos;
    QGroupBox *gbFiltros;
    QComboBox *cbFiltro, *cbFiltroData, *cbFiliais, *cbClientesFornecedores, *cbVendedores, *cbContas, *cbObras;
    QLabel *lbClientesFornecedores, *lbVendedores, *lbObras, *LabelTotal;
    TDateEdt *DateEdt1, *DateEdt2;
    QToolButton *btnBaixar, *btnBaixas, *btnImprimir;
    QMenu *PopupImprimir;
    QAction *Boleto1, *Duplicata1, *Recibo1;

public slots:
    void DBGrid1DblClick() override;

protected:
    void AbreConsulta() override;
    void FormShow() override;
    void Incluir() override;
    void Alterar(const QVariant &Chave) override;
    void Excluir(const QVariant &Chave) override;
    void tbImprimirClick() override;

private:
    // The list's conditions after the fixed ones, on the titles alone.
    QString CondicoesLista(TParametros &parametros) const;
    void AplicaColunas();
    void MostraTotal(const TTotais &t);
    void MostraImprimir();
    void Legenda();
    int CdTituloLinha() const;
    QString CampoLinha(const char *campo) const;
    // Runs an action on the current row's title, or says there is none.
    void AcaoTitulo(const std::function<void(int)> &acao);
    void Imprime(const std::function<void()> &impressao);

    QDate m_dataEntrada1, m_dataEntrada2;
    int m_geracaoTotal = 0;
    bool m_partesLidas = false;
};
