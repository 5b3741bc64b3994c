#pragma once
// What the client and product imports share: the walk over the sheet's rows
// with its log, counts and progress, and the window around it (file, "Pular
// primeira linha", the expected columns, "PROCESSAR / IMPORTAR", progress with
// "Cancelar", the log and its saving, "Fechar").
//
// Rows are written in batches, each one transaction committed after a few
// hundred rows or a tenth of a second, so the import holds no key lock
// longer than a batch and the office goes on saving meanwhile. "Cancelar"
// undoes the batch under way; the batches committed before it stay. Each
// write (a row's client or product, a city, group, unit or contact) runs under
// its own savepoint, so a write the server refuses is logged and undone alone
// and the import goes on with the next step or row.

#include "LeitorPlanilha.h"

#include <QDialog>
#include <QHash>
#include <QJsonArray>
#include <QSqlQuery>

#include "data/Sql.h"
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TParametros;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

// One statement prepared once and run for every row.
class TComandoImportacao {
public:
    explicit TComandoImportacao(const QString &sql);
    // Binds the values (by name, without ':') and runs; EErroBanco on failure.
    QSqlQuery &Executa(const TParametros &parametros);

private:
    QString m_sql;
    QSqlQuery m_q;
};

class TImportacaoPlanilha {
public:
    virtual ~TImportacaoPlanilha();

    bool PularPrimeiraLinha = true;
    // Called with each new log line.
    std::function<void(const QString &)> OnLog;
    // The progress bar's maximum, then the position after each row; the
    // second returns false when the user asked to cancel.
    std::function<void(int)> OnMaximo;
    std::function<bool(int)> OnProgresso;

    QStringList Log;
    int QtImportados = 0;
    int QtErros = 0;
    bool Cancelada = false;

    // Reads the sheet and writes its rows. EErro "Arquivo inexistente !" or
    // "Não foi possível abrir o arquivo ! (...)" before anything is written;
    // any other failure undoes the whole import and propagates.
    void ImportarPlanilha(const QString &arquivo);

    // Text of a cell as the imports take it: trimmed, cut to `largura`
    // characters when above 0.
    static QString Corta(const QString &texto, int largura);

    // A batch commits after this many rows or this many milliseconds.
    int LinhasPorLote = 500;
    int MsPorLote = 100;

protected:
    void AdicionaLog(const QString &linha);
    // Called before the first row, before anything is written; an EErro
    // here stops the import with nothing written. The rows to import are
    // [primeira, fim) of `planilha`, for look-ups of only what they name.
    virtual void Prepara(const TLeitorPlanilha &planilha, int primeira, int fim) = 0;
    // Converts, logs and writes one row: 1 imported, 0 refused, -1 skipped.
    virtual int ImportaLinha(const TLeitorPlanilha &planilha, int linha) = 0;
    // Frees the prepared statements when the import ends.
    virtual void Libera() = 0;
    // Columns of the layout (A to ...); the reader keeps no others.
    virtual int Colunas() const = 0;
    // Title of column A, whose first empty cell ends the rows, and what to
    // put there when a row has no value of its own (empty: nothing to say).
    virtual QString TituloColunaA() const = 0;
    virtual QString DicaColunaA() const { return {}; }
    // Why the login may not write a row, said after a refusal of its rights.
    virtual QString DicaPermissao() const { return {}; }
    // After a batch committed: the keys drawn under its lock are let go, so
    // the next batch draws again.
    virtual void ConfirmaLote() = 0;
    // While a batch is written whole (EmLote), an import may gather its rows'
    // writes and send them here in few statements; a refusal throws
    // EErroBanco and the batch is written again row by row. DescartaLote
    // forgets what was gathered.
    virtual void DescarregaLote() {}
    virtual void DescartaLote() {}
    bool EmLote() const { return m_emLote; }
    // What a batch gathers: rows as the statements take them, by key, a
    // later row of the same key taking the place of the earlier.
    // Each value is kept as its JSON text, written out once per batch.
    struct TAcumulado {
        QList<QStringList> Linhas;  // per row, each column's JSON text (empty: absent)
        QHash<int, int> Posicao;    // key -> index in Linhas
        QStringList Colunas;        // the parameters' names, in the order first met
        QStringList Chaves;         // the same in lower case: the record's column names
        // `mantidos`: columns a later row leaves as they were when empty.
        void Poe(int chave, const TParametros &p, const QStringList &mantidos);
        // The rows as one JSON text, for json_to_recordset.
        QString Texto() const;
        bool Tem(int chave) const { return Posicao.contains(chave); }
        void Limpa()
        {
            Linhas.clear();
            Posicao.clear();
        }
    };

    // Runs one write under its own savepoint. A refusal of the server is
    // undone, its message logged, and false returned; a lost link propagates.
    // While a row is tried whole (see ImportarPlanilha) the write runs bare
    // and a refusal propagates to the row.
    bool Grava(const std::function<void()> &escrita);
    // What undoes a change of the import's own memory (a key handed out, a
    // name added to a look-up) when the row it belongs to is tried again.
    void AoDesfazer(std::function<void()> desfaz);
    // Holds the key lock of the table until the batch commits and returns
    // the largest key plus one; the caller hands out the following keys of
    // the batch.
    static int ReservaChaves(const QString &tabela, const QString &coluna);
    // Upper case without trailing blanks: how typed names are compared.
    static QString Chave(const QString &texto);

private:
    // The row's cells holding a formula without value, as a log line.
    QString FormulaSemValor(const TLeitorPlanilha &planilha, int linha) const;
    void AoConfirmarLote();
    int m_gravadosConfirmados = 0;
    bool m_emLote = false;
    // True while a row is tried under one savepoint for all its writes.
    bool m_linhaInteira = false;
    std::vector<std::function<void()>> m_desfazer;
    QStringList m_logPendente;

protected:
    // A text for a column: NULL when empty.
    static QVariant Texto(const QString &texto);
    // Inserts a row under the next key of its table (the lock taken at the
    // first use, `proximo` 0 until then) through `insere`; the key when the
    // server took the row, else 0 (the refusal logged).
    int InsereComChave(const QString &tabela, const QString &coluna, int &proximo,
                       const std::function<void(int)> &insere);
};

class TSelImportacaoPlanilha : public QDialog {
    Q_OBJECT
public:
    TSelImportacaoPlanilha(QWidget *dono, const QString &titulo, const QStringList &titulosColunas);
    ~TSelImportacaoPlanilha() override;

    QLineEdit *EditArquivo, *EditPlanilha;
    QToolButton *sbArquivo;
    QCheckBox *cbPularLinha;
    QTableWidget *gdFormato;
    QPushButton *btnProcessar, *btnCancelar, *btnSalvarLog, *btnFechar;
    QProgressBar *pbStatus;
    QLabel *lbEstimativa;  // rows done and the time left
    QPlainTextEdit *mmLog;
    QGroupBox *gbParametros;  // hidden unless the import has parameters

    void btnProcessarClick();
    void btnSalvarLogClick();
    void btnFecharClick();
    // The log as the window holds it.
    QStringList LinhasLog() const;

protected:
    // Checks the window's parameters (focus and raise EErro when wrong).
    virtual void Confere() {}
    virtual std::unique_ptr<TImportacaoPlanilha> CriaImportacao() = 0;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void HabilitaBotoes(bool sim);
    void ZeraProgresso();
    bool m_fechando = false;
    bool m_cancelar = false;
};

// Registers both import windows with the main menu.
void RegistraImportacoes();
