#pragma once
// The edit window of one user (profile, login, ties, alerts, e-mail account,
// blocked screens) and its two small dialogs: the screen to block and the
// user whose restrictions are cloned.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TDBGrid;
class TDMAuxiliar;

class TSelTelasFuncoes : public QDialog {
    Q_OBJECT
public:
    explicit TSelTelasFuncoes(QWidget *dono = nullptr);
    int CdUsuario = 0;
    int CdTela = 0;
    bool InAcessar = false, InIncluir = false, InAlterar = false, InExcluir = false, InConsultar = false,
         InImprimir = false, InOutras = false;
    QComboBox *cbTela;
    QGroupBox *gbFuncoes;
    QPushButton *btnOK, *btnCancela;
    int Executa(int CdUsuario);
    // The key in an item "<name> [<key>]" (at most five digits); 0 when none.
    static int ChaveDoItem(const QString &item);

protected:
    void reject() override {}
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

class TSelClonarRestricoes : public QDialog {
    Q_OBJECT
public:
    explicit TSelClonarRestricoes(QWidget *dono = nullptr);
    int CdUsuario = 0;
    int CdUsuarioOrigem = 0;
    int InParametros = 0;
    QString DsUsuarioDestino;
    QComboBox *cbUsuario;
    QRadioButton *rbCompleta, *rbParcial;
    QPushButton *btnOK, *btnCancela;
    int Executa(int CdUsuario);

protected:
    void reject() override {}
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

class TCadUsuarios : public QDialog {
    Q_OBJECT
public:
    explicit TCadUsuarios(QWidget *dono = nullptr);

    QLineEdit *EditUsuario, *EditSenha, *EditConfirmacao, *EditNome, *EditRamal;
    QLabel *LabelUsuario, *LabelSenha, *LabelConfirmacao, *LabelAutenticacao;
    QTabWidget *PageControl1;
    QComboBox *cbPerfil, *cbAutenticacao;
    QLineEdit *EditDominio;
    QLineEdit *EditFilial, *EditRepresentante, *EditRevenda, *EditFornecedor, *EditSetor;
    QLineEdit *EditDsFilial, *EditDsRepresentante, *EditDsRevenda, *EditDsFornecedor, *EditDsSetor;
    QToolButton *sbFilial, *sbRepresentante, *sbRevenda, *sbFornecedor, *sbSetor;
    QCheckBox *cbAlertas1, *cbAlertas2, *cbAlertas3, *cbRestringeClientes;
    TDBGrid *gradeRestricoes;
    QPushButton *btnBloquearTudo, *btnLiberarTudo, *btnClonar, *btnIncluirRestricao, *btnExcluirRestricao;
    QLineEdit *EditUsuarioEmail, *EditSenhaEmail;
    QPlainTextEdit *MemoAssinatura;
    QPushButton *btnOK, *btnCancela;

    int Incluir();
    int AbrirCadastroUsuario();
    void Excluir();

public slots:
    void btnOKClick();
    void btnCancelaClick();
    void btnIncluirRestricaoClick();
    void btnExcluirRestricaoClick();
    void btnBloquearTudoClick();
    void btnLiberarTudoClick();
    void btnClonarClick();
    // Lowers the typed user name and refuses, with a message, what a login
    // cannot hold.
    void EditUsuarioEdited(const QString &texto);

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void CarregaCampos();
    void GravaCampos();
    void AtualizaAutenticacao();
    bool ConfereCodigos(QWidget *so = nullptr);
    void AtualizaDescricoes();
    // Saves a profile still being inserted, with its login (the password
    // checks of OK first), so that restrictions have its key.
    bool GaranteGravado();
    int CdUsuario() const;
    void LeRestricoes();
    // Blocks or frees every screen of the user, after asking.
    void AcaoTodasTelas(const QString &pergunta, void (TDMAuxiliar::*acao)(int));
    bool m_podeFechar = false;
    bool m_novo = false;
    bool m_loginCriado = false;
};
