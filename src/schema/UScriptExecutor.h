#pragma once
// "Executor de Scripts SQL": runs a SQL script batch by batch. A batch ends
// at a separator line ("go"); a failing batch does not stop the run but is
// listed with the server's text.

#include <QDialog>
#include <QStringList>
#include <QVector>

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
// (the window pumps its message loop there).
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
    TConexao *m_conexao;
};
