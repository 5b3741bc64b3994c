#pragma once
// "Executor de Scripts SQL": runs a SQL script batch by batch. A batch ends
// at a separator line ("go"); a failing batch does not stop the run but is
// listed with the server's text.

#include <QDialog>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QLabel;
class TConexao;

struct TFalhaLote {
    int Linha = 0;          // line of the script where the batch starts
    QString PrimeiraLinha;
    QString Mensagem;
};

struct TResultadoScript {
    int Executados = 0;
    QVector<TFalhaLote> Falhas;
    int NaoExecutados = 0;   // batches left after the run had to stop
    QStringList Avisos;      // about the script as a whole
    bool Ok() const { return Falhas.isEmpty() && NaoExecutados == 0 && Avisos.isEmpty(); }
    QString Resumo() const;
};

struct TLote {
    int Linha = 0;
    QStringList Linhas;
};

// A line holding only "go" in any case, optionally followed by a count or a
// "--" comment. "GOTO ..." or "governo" are ordinary lines.
bool EhSeparador(const QString &linha);
// The batches of a script, in order; empty lines are dropped and an empty
// batch is not sent.
QVector<TLote> SeparaLotes(const QStringList &linhas);
// Runs each batch on its own; the callback, when given, runs before each one
// (the window pumps its message loop there). A transaction the script opens
// is left to the server: after a failure inside it, the server refuses its
// further statements and its COMMIT undoes it, so none of it is kept; one
// still open at the end is undone. If the link falls inside a transaction,
// the run stops, as the rest would no longer be part of it.
TResultadoScript ExecutaLotes(const QVector<TLote> &lotes, TConexao *conexao = nullptr,
                              const std::function<void()> &antesDeCadaLote = {});

// The console look of the schema windows' text boxes: lime on black.
void EstiloConsole(QPlainTextEdit *memo, int pontos);

// The project's own scripts (sql/*.sql compiled into the program), in name
// order, and running them all.
QStringList ScriptsDoSistema();
QString TextoScript(const QString &nome);
TResultadoScript ExecutaScriptsDoSistema(TConexao *conexao = nullptr);

class TScriptExecutor : public QDialog {
    Q_OBJECT
public:
    explicit TScriptExecutor(QWidget *dono = nullptr, TConexao *conexao = nullptr);
    ~TScriptExecutor() override;

    QLabel *Label1;
    QLineEdit *EditArquivo;
    QToolButton *SpeedButton1;
    QTabWidget *PageControl1;
    QPlainTextEdit *MemoScript;
    QPushButton *btnExecutar;
    QPushButton *btnFechar;

    // Puts the project's own scripts into the memo.
    void CarregaScriptsDoSistema();
    void CarregaArquivo(const QString &arquivo);
    TResultadoScript ExecutaScript(const QString &nome);

public slots:
    void SpeedButton1Click();
    void btnExecutarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // A script may change its session (SET, ROLE, an open transaction):
    // it runs on a session of its own, never on the program's connection.
    TConexao &ConexaoDoScript();
    TConexao *m_conexao;
    std::unique_ptr<TConexao> m_propria;
};
