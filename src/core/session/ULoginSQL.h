#pragma once
// The login window. It lives for the whole run, owns the one database
// connection and carries the current user's profile.

#include "data/Conexao.h"

#include <QDialog>
#include <QLockFile>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QGridLayout;

class TLogin : public QDialog {
    Q_OBJECT
public:
    explicit TLogin(QWidget *dono = nullptr);
    ~TLogin() override;

    static constexpr const char *Versao = "05.09.2016";
    // Prefix of each database's group whose members administer that
    // installation (the built-in administrator logins, "sa" and the
    // maintainer login, alone); without the suffix, the old server-wide
    // group of installations not yet moved to a group of their own.
    static constexpr const char *GrupoAdministradores = "korvane_administradores";
    // The connection's database's administrators' group, as an SQL
    // expression: its own, else the old server-wide one; NULL outside an
    // installation.
    static constexpr const char *GrupoAdministradoresSql =
        "COALESCE((SELECT r.rolname::text FROM pg_roles r WHERE NOT r.rolcanlogin "
        "AND r.rolname = 'korvane_administradores_' || lower(current_database())), "
        "(SELECT r.rolname::text FROM pg_roles r WHERE r.rolname = 'korvane_administradores'))";
    // Levels 0 and 1: the daily work.
    static constexpr const char *GrupoUsuarios = "korvane_usuarios";
    // Level 1 beside the users' group: what level 1 writes beyond level 0.
    static constexpr const char *GrupoMaster = "korvane_master";
    // Owner of the functions that create, drop and re-password logins (it
    // may create roles); only administrators run them.
    static constexpr const char *GrupoGestorLogins = "korvane_gestor_logins";
    // Levels 2 and 3: read only.
    static constexpr const char *GrupoConsulta = "korvane_consulta";
    // Prefix of each database's group of logins tied to no sales agent (kept
    // by the server from Usuarios): row security spares them the tie's rule.
    static constexpr const char *GrupoLivres = "korvane_livres";

    TConexao ADOConexao;

    // The current user (cleared at creation, filled by a successful OK).
    QString DsUsuario;
    int CdUsuario = 0;
    int InContraSenha = 0;
    bool InAdministrador = false;
    // The built-in administrator login ("sa" or the installation's
    // maintainer login): a member of the administrators' group on the server.
    // Narrower than InAdministrador, which level 1 has too.
    bool InLoginAdministrador = false;
    int CdRepresentante = 0;
    int CdRevenda = 0;
    QString CdFilial;
    int CdFornecedor = 0;
    int CdSetor = 0;
    bool InExibirAlertas1 = false, InExibirAlertas2 = false, InExibirAlertas3 = false;
    QString DsUsuarioEmail;
    QString DsSenhaEmail;  // stored (protected) form; decrypted only to send
    QString DsServidor;
    QString DsDatabase;
    QString DsSGBD;
    QString DsAplicacao;
    bool InCriaBanco = false;
    bool InConexaoAutomatica = false;

    // Controls.
    QLabel *StaticText1, *StaticText2, *LabelServidorDatabase;
    QLineEdit *EditUsuario, *EditSenha, *EditDatabase;
    QPushButton *btnOK, *btnCancela, *sbDetalhes, *sbCriarDatabase;
    QComboBox *cbBancoDados, *cbBiblioteca, *cbServidor;

    // Fills the window, shows it modally and returns 1 after a successful login.
    int Entrar(const QString &servidor = QString(), const QString &database = QString(), bool automatica = false);
    // Opens the connection; false with the server's text on failure.
    bool Conecta(QString &mensagem);
    bool DetalhesVisiveis() const { return m_detalhes; }
    // Whether `usuario` is "sa" or the maintainer login of the setting
    // "LoginManutencao" (none when empty), compared in upper case.
    static bool LoginAdministrador(const QString &usuario);
    // Whether the connected user belongs to a group role (directly or not).
    static bool MembroDoGrupo(const char *grupo, TConexao *conexao);
    // The level the session acts with, from its groups on the server: 1 for
    // administrators and master users, 0 for users, 2 or 3 (the profile tells
    // which) for read-only logins. A database without the groups keeps the
    // profile's.
    static int NivelDaSessao(int nivelPerfil, TConexao *conexao);
    // Whether the session's login is a built-in administrator login: the
    // server's group decides; a database without the groups falls back on
    // the name (LoginAdministrador).
    static bool AdministradorDaSessao(const QString &usuario, TConexao *conexao);
    // The session's memberships in the four groups, read in one question;
    // both answers above come from it.
    struct TGruposSessao {
        bool Existem = false;  // any of the four groups exists
        bool ExisteAdministradores = false;
        bool Administrador = false, Usuario = false, Master = false;
    };
    static TGruposSessao GruposDaSessao(TConexao *conexao);
    static int NivelDaSessao(int nivelPerfil, const TGruposSessao &grupos);
    static bool AdministradorDaSessao(const QString &usuario, const TGruposSessao &grupos);
    // The stored (encrypted) passwords the session sends mail with: its own
    // account's and the installation's SMTP account's. No group reads those
    // columns; the server hands them to logins that may work (levels 0 and 1)
    // and to nobody else: both empty then.
    struct TSenhasEnvio {
        QString Email, Smtp;
    };
    static TSenhasEnvio SenhasEnvio(TConexao *conexao);

    // The connection parameters the boxes give now (the connect hook).
    TParametrosConexao ParametrosConexao() const;

public slots:
    void btnOKClick();
    void sbDetalhesClick();
    void sbCriarDatabaseClick();

protected:
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void LimpaPerfil();
    void LeRegistro();
    void GravaRegistro();
    void LePerfil();
    void MostraDetalhes(bool detalhes);
    void VerificaInstanciaUnica();
    void AtualizaRotuloConexao();

    QString m_conexaoRegistro;  // "Conexao": read and written back unchanged
    bool m_detalhes = true;
    bool m_emEntrada = false;
    std::unique_ptr<QLockFile> m_trava;
    QList<QWidget *> m_linhasDetalhe;
};

extern TLogin *Login;

// Installs the data layer's write rule for a session level: report-only and
// consultation-only users (2, 3) may browse but never write.
void DefineRegraGravacao(int nivel);

// The settings cache (params/TDMParametros) sits above the login and the
// configuration row it reads. It puts its steps in this table when the core
// library loads, so the session opens, drops and reloads it without knowing
// it; an empty step does nothing.
struct TCacheSessao {
    // A sign-in worked: the cache is made when there is none (a failure
    // shown), and takes the user's own e-mail address.
    std::function<void(TLogin &)> AposEntrada;
    // The login ends: the cache goes before the connection closes.
    std::function<void()> AoSair;
    // The Config row was saved: the cache reads it again.
    std::function<void()> AposGravarConfiguracao;
};
TCacheSessao &CacheSessao();
