#pragma once
// Scheduled clients (mode 0: active clients whose latest return date falls
// in the period) and client history (mode 1: active clients with a visit or
// contact in the period, each followed by its history texts), with the
// filter dialog that prints them. The rows go through a working table of
// the session's own.

#include "URotClientes.h"
#include "report/URelPadrao.h"
#include "data/DataSet.h"
#include "shell/UJanelasMenu.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TConexao;
class TDateEdt;

class TRelVisitasContatos : public TRelPadrao {
    Q_OBJECT
public:
    explicit TRelVisitasContatos(QObject *dono = nullptr);
    ~TRelVisitasContatos() override;

    // Relatorio 0 or 1; CdCidade and CdRegiao 0 and UF empty for all.
    void Imprimir(const QStringList &Filtros, int Relatorio, const QDate &DtInicial, const QDate &DtFinal,
                  int CdCidade, int CdRegiao, const QString &UF);
    // Builds the working table and opens qClientes; false (after the
    // message) when no client qualifies.
    bool MontaDados(int Relatorio, const QDate &DtInicial, const QDate &DtFinal, int CdCidade, int CdRegiao,
                    const QString &UF);

    TConexao *Conexao = nullptr;
    TQuery qClientes, qHistoricos;
    TRelBanda *bndDetalhe;
    TRelSubDetalhe *sdHistoricos;
    TRelForma *shpCliente;

    // The texts of the detail's columns for the current client.
    QString TextoColuna(const QString &Coluna) const;

private:
    TRelatorioAberto m_aberto{QStringLiteral("TRelVisitasContatos")};
    QList<TRelTextoBase *> m_textosCliente;
};

class TSelFiltroContatos : public QDialog {
    Q_OBJECT
public:
    explicit TSelFiltroContatos(QWidget *dono = nullptr);
    int Executar(int Relatorio);

    int Relatorio = 0;
    QLineEdit *edtCidade, *edtNomeCidade, *edtEstado, *edtRegiao, *edtNomeRegiao;
    QToolButton *sbCidades, *sbRegioes;
    TDateEdt *edtDtInicial, *edtDtFinal;
    QLabel *lblNota;
    QPushButton *btnImprimir, *btnFechar;

    // Apply the typed codes; false (after the message) when not registered.
    bool AplicaCidade();
    bool AplicaRegiao();
    bool AplicaEstado();
    // The description lines of the print.
    QStringList Filtros() const;
    void Imprimir();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void EscolheCidade();
    void EscolheRegiao();
    TCampoCodigo m_cidade, m_regiao;
};
