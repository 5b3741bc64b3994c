#pragma once
// "Upgrade da Base de Dados": runs the schema upgrade (Passo #1), the SQL
// script runner (Passo #2) and index maintenance (Passo #3).

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TConexao;
struct TResultadoUpgrade;

class TAjustaTabelas : public QDialog {
    Q_OBJECT
public:
    explicit TAjustaTabelas(QWidget *dono = nullptr, TConexao *conexao = nullptr);

    QLabel *Label1;
    QComboBox *cbBancoDados;
    QPlainTextEdit *Memo1;
    QProgressBar *ProgressBar1;
    QPushButton *btnExecutar;
    QPushButton *btnScript;
    QPushButton *btnReindexar;
    QPushButton *BitBtn2;

    // Statement suffixes of the dialect words of the chosen database kind.
    QString SufixoTabela, SufixoNotNull, SufixoNull;

    // Index of the database kind the login chose (0 "SQL Server", 1 "PostgreSQL").
    static int IndiceBancoLogin;

public slots:
    void btnExecutarClick();
    void btnScriptClick();
    void btnReindexarClick();
    void BitBtn2Click() { accept(); }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormCreate();
    void FormShow();
    // The failures, one a line; empty when everything worked.
    QString Reindexa();
    void HabilitaBotoes(bool habilitados);
    // "&Sair" stays as it is: Passo #2 and #3 leave it enabled.
    void HabilitaPassos(bool habilitados);
    TConexao *m_conexao;
};
