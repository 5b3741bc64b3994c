#pragma once
// Screen rights, the audit writer and the alert query.
// Part of the global parameters data module (TDMParametros derives from it).

#include "data/DataSet.h"
#include "data/StoredProc.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class TConexao;
class TModeloGrade;

// The main window's alert grid over qAlertasMenu: the shown columns in grid
// order (CdClienteFornecedor stays in the dataset only), headers and formats.
class TModeloAlertas : public QAbstractTableModel {
    Q_OBJECT
public:
    struct TColuna {
        const char *Campo;
        QString Titulo;
        QString Formato;
        int Largura;  // in characters
    };
    static const QVector<TColuna> &Colunas();

    explicit TModeloAlertas(TDataSet *dataSet, QObject *pai = nullptr);

    // Field name of a column, for the window that opens the alert of a row.
    QString Campo(int coluna) const;
    int Largura(int coluna) const;

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    TDataSet *m_dataSet;
};

class TDireitosParametros {
public:
    TDireitosParametros();
    virtual ~TDireitosParametros();

    // True when the user has no RestricoesTela row on the screen (named by
    // Telas.DsTelaInterno); names match in any letter case. Database errors
    // propagate.
    bool SemRestricaoTela(const QString &DsUsuario, const QString &DsTela);
    // Every screen (Telas.DsTelaInterno, lower case) on which the user has a
    // RestricoesTela row, in one statement: SemRestricaoTela for many screens
    // at once. Database errors propagate.
    QSet<QString> TelasRestritas(const QString &DsUsuario);

    // Usuarios.InContraSenha of the user, 0 when null or when there is no
    // such user. Database errors propagate.
    int TipoContraSenha(const QString &DsUsuario);

    // One LogAuditoria row through SPInsereLogAuditoria, up to three tries.
    // Never raises: a failure leaves the caller's save alone, is logged and
    // goes to the status line (OnMensagemStatus). Inside the caller's
    // transaction each try runs under a savepoint, so a failed try does not
    // abort that transaction.
    void GravarAuditoria(const QString &DsTabela, const QString &DsChave, const QString &InOperacao,
                         const QString &DsAuditoria);

    // Reopens qAlertasMenu for the logged-in user and his three alert
    // switches. Database errors propagate.
    void AtualizaAlertas();
    // The same alerts in the grid's order for a grid that fetches a page at
    // a time (the main window: thousands of overdue titles must not be read
    // to show the first rows); the shown columns of TModeloAlertas, with
    // their headers and formats. Database errors propagate.
    void AbreAlertas(TModeloGrade &Grade);

    // Marks the order of the current document (CdPedidoDoc) confirmed; an
    // error is shown and the order stays unconfirmed.
    void AtualizaConfirmacaoPedido();
    void AtualizaConfirmacaoPedido(int CdPedido);

    // Status line of the main window: what the user must see without being
    // stopped (a lost audit row). Set by the main window; every text is also
    // logged.
    std::function<void(const QString &)> OnMensagemStatus;
    void InformaStatus(const QString &texto);

    // The alert query and the grid's model over it (declared after the
    // query, so it goes first).
    std::unique_ptr<TQuery> qAlertasMenu;
    std::unique_ptr<TModeloAlertas> DSAlertasMenu;

private:
    std::unique_ptr<TQuery> qRestricoesTela;
    std::unique_ptr<TQuery> qContraSenha;
    std::unique_ptr<TQuery> qAtualizaPedido;
    std::unique_ptr<TStoredProc> spInsereLogAuditoria;
};

// The alert grid's refresh, called by the main window's one-second timer:
// runs every IntervaloSeg seconds. A failure does not raise at every tick: it
// is told once on the status line, the next try waits PausaErroSeg, and the
// line is cleared when a refresh works again.
class TAtualizacaoAlertas {
public:
    using Relogio = std::function<qint64()>;  // milliseconds, never going back
    // Empty arguments: DMParametros->AtualizaAlertas, its status line and a
    // monotonic clock.
    explicit TAtualizacaoAlertas(std::function<void()> atualiza = {},
                                 std::function<void(const QString &)> status = {}, Relogio relogio = {});

    int IntervaloSeg = 30;
    int PausaErroSeg = 300;

    // Refreshes now (the window's show); true when it worked.
    bool Atualiza();
    // A tick: refreshes when due. True only when a refresh ran and worked
    // (the window then shows the grid when it has rows).
    bool Tick();
    bool EmPausa() const { return m_falhou; }

private:
    void Status(const QString &texto);

    std::function<void()> m_atualiza;
    std::function<void(const QString &)> m_status;
    Relogio m_relogio;
    qint64 m_proxima = -1;  // clock value of the next refresh; -1 = at once
    bool m_falhou = false;
};
