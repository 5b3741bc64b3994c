#pragma once
// User management data: the profiles (Usuarios), the screens blocked for one
// user (RestricoesTela with Telas) and the server login behind each profile.
// A login is created, dropped, re-passworded and moved between levels by the
// server's checked functions, in the same transaction as its profile row;
// passwords travel as SCRAM verifiers and no copy is kept in the profile.

#include "data/DataSet.h"
#include "data/ModeloGrade.h"

#include <QObject>

class TConexao;
class EErro;

// What a refused save shows in the administration windows: the server's own
// sentence without its "ERROR:" prefix, SQLSTATE and the function context it
// came from, or the refusal in words for the kinds a clerk meets (a name or
// key already in use, a row still in use, no right to write).
QString TextoRecusa(const EErro &e);

class TDMAuxiliar : public QObject {
    Q_OBJECT
public:
    explicit TDMAuxiliar(QObject *dono = nullptr);
    ~TDMAuxiliar() override;

    // Every profile, in user-name order (the edit dataset).
    TTabela *const TabUsuarios;
    // The browse's grid over the same table.
    TModeloGrade *const vwUsuarios;
    // The restrictions of CdUsuarioAtual: DsTela, DsAcessos, CdTela.
    TModeloGrade *const vwRestricoes;
    // The user whose restrictions are on show.
    int CdUsuarioAtual = 0;
    // A new e-mail password typed in the form: protected into DsSenhaEmail
    // when the profile is saved (empty keeps the stored one).
    QString SenhaEmailNova;

    // The login name of a user name: always the name itself. For "Windows
    // NT" users the domain (setting) lives in the server's authentication
    // map, not in the role's name.
    static QString NomeLogin(const QString &Usuario, int InTipo);

    // Saves the profile being inserted and creates its login of the
    // profile's level in one transaction: either both or neither. InTipo 1
    // makes a login without a password. Throws with the server's or the
    // check's text; the profile stays in insert mode then.
    bool CriarLogin(const QString &Usuario, const QString &Senha, int InTipo);
    // Deletes the profile of key CdUsuario, its dependants and its login in
    // one transaction. A login the server no longer has does not stop it.
    bool ExcluirLogin(const QString &Usuario, int InTipo, int CdUsuario);
    // Changes a login's password: the current login's own after proving
    // SenhaAtual with a fresh connection, or, for an administrator, another
    // user's. Throws with the reason; shows "Senha alterada com sucesso !".
    void AlterarSenhaLogin(const QString &Usuario, const QString &SenhaAtual, const QString &NovaSenha);
    // Moves an existing profile's login to the groups of its level.
    void DefineNivel(const QString &Usuario, int Nivel);
    void ExcluirRestricao(int CdUsuario, int CdTela);
    // Adds a restriction (all seven flags 0) of a screen for a user.
    void IncluirRestricao(int CdUsuario, int CdTela);
    void BloquearTodosAcessos(int CdUsuario);
    void LiberarTodosAcessos(int CdUsuario);
    void ClonarAcessos(int CdUsuario, int CdUsuarioOrigem, int InParametros);

    void AbreUsuarios();
    void AbreRestricoes();
    // Screens not yet blocked for a user: (key, name), in name order.
    QList<std::pair<int, QString>> TelasLivres(int CdUsuario);
    // Other users (not "sa", not `exceto`): (key, name), in name order.
    QList<std::pair<int, QString>> OutrosUsuarios(const QString &exceto);

    // Whether the connected login may manage users (administrators' group).
    static bool PodeGerenciarUsuarios();

private:
    void TabUsuariosNewRecord(TDataSet &ds);
    void TabUsuariosBeforePost(TDataSet &ds);
    void TabUsuariosCalcFields(TDataSet &ds);
};
extern TDMAuxiliar *DMAuxiliar;
