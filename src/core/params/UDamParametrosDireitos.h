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

    // Marks order `CdPedido` confirmed; an error is shown and the order
    // stays unconfirmed.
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
