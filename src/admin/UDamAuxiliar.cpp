/*
 * Keeps user profiles, their blocked screens and the server logins behind them in step.
 * TabUsuarios is the edit dataset: its events draw the key, check the name and protect the e-mail
 * password whenever a profile is posted, while vwUsuarios and vwRestricoes are separate reads for
 * the grids. Creating or deleting a login shares one transaction with the profile row.
 * CdUsuarioAtual and SenhaEmailNova are state shared between the form, the post event and
 * CriarLogin, so the order in which they are set and cleared matters. Role names are looked up in
 * lower case, without outer blanks.
 */
#include "UDamAuxiliar.h"

#include <QRegularExpression>

#include "UMensagens.h"
#include "URotinasBanco.h"
#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Scram.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"
#include "session/UCriptografia.h"
#include "session/ULoginSQL.h"

#include <QDateTime>
#include <QLineEdit>
#include <libpq-fe.h>
#include <memory>

TDMAuxiliar *DMAuxiliar = nullptr;

namespace {
// DsAcessos is a fixed text: a row in RestricoesTela is shown as blocked whatever its flags hold.
// The inner joins leave out rows whose user or screen is no longer registered.
const QString SqlRestricoes = QStringLiteral(
    "SELECT T.DsTela, 'Acesso Bloqueado'::varchar(50) AS DsAcessos, R.CdTela, R.CdUsuario, R.InAcessar, R.InIncluir, "
    "R.InAlterar, R.InExcluir, R.InConsultar, R.InImprimir, R.InOutras "
    "FROM RestricoesTela R JOIN Usuarios U ON U.CdUsuario = R.CdUsuario JOIN Telas T ON T.CdTela = R.CdTela "
    "WHERE R.CdUsuario = :CdUsuario");

// Proves a login's password by logging in with it on a connection of its
// own to the same server and database. A server that lets the login in
// without asking for the password proves nothing and is refused.
void ComprovaSenha(const QString &usuario, const QString &senha)
{
    // Server, port and database come from the hook the current connection uses, so the proof runs
    // against the same place. Without a hook they stay empty, are left out below, and libpq
    // applies its own defaults.
    TConexao &atual = ConexaoAtual();
    TParametrosConexao p = atual.GanchoConexao() ? atual.GanchoConexao()() : TParametrosConexao{};
    // These byte arrays must live until the connection call returns: the vectors below hold bare
    // pointers into them. A port of 0 or less becomes an empty text and is not sent.
    const QByteArray host = p.Servidor.toUtf8(), porta = p.Porta > 0 ? QByteArray::number(p.Porta) : QByteArray(),
                     banco = p.Banco.toUtf8(), login = usuario.toUtf8(), chave = senha.toUtf8();
    std::vector<const char *> nomes, valores;
    auto par = [&](const char *n, const QByteArray &v) {
        if (!v.isEmpty()) {
            nomes.push_back(n);
            valores.push_back(v.constData());
        }
    };
    par("host", host);
    par("port", porta);
    par("dbname", banco);
    par("user", login);
    nomes.push_back("password");
    valores.push_back(chave.constData());
    // The wait for the server is limited to 5 seconds, because the caller stands still until the
    // attempt ends.
    nomes.push_back("connect_timeout");
    valores.push_back("5");
    // libpq reads the two arrays in parallel up to a null keyword, so both need this closing
    // entry.
    nomes.push_back(nullptr);
    valores.push_back(nullptr);
    // The 0 makes libpq take dbname as a plain name and not as a connection string. PQfinish must
    // also run for a connection that failed, which the smart pointer does on the throws below too.
    std::unique_ptr<PGconn, void (*)(PGconn *)> c(PQconnectdbParams(nomes.data(), valores.data(), 0), PQfinish);
    if (!c || PQstatus(c.get()) != CONNECTION_OK)
        throw EErro(QStringLiteral("Senha atual incorreta !"));
    if (!PQconnectionUsedPassword(c.get()))
        throw EErro(QStringLiteral("O servidor aceitou o login sem pedir a senha: a senha atual não pôde ser conferida. "
                                   "Configure a autenticação por senha no servidor (pg_hba.conf)."));
}
} // namespace

// Picks the sentence by SQLSTATE where the kind of refusal is known and otherwise trims the
// server's text. An EErro that did not come from the database already carries words meant for the
// user and goes out unchanged.
QString TextoRecusa(const EErro &e)
{
    const auto *banco = dynamic_cast<const EErroBanco *>(&e);
    if (!banco)
        return e.Mensagem();
    const QString estado = banco->CodigoEstado();
    if (estado == QLatin1String("23505"))
        return QStringLiteral("Gravação recusada: já existe um registro com este código ou nome.");
    if (estado == QLatin1String("23503"))
        return QStringLiteral("Gravação recusada: o registro está em uso ou aponta um cadastro que não existe.");
    if (estado == QLatin1String("42501"))
        return QStringLiteral("Gravação recusada: o seu usuário não tem permissão para esta operação.");
    if (estado == QLatin1String("22001"))
        return QStringLiteral("Gravação recusada: um texto é maior do que o campo aceita.");
    // The server's sentence: its first line, without the level word.
    QString t = e.Mensagem();
    // Each mark is searched in what the earlier cuts left, and a mark at position 0 is ignored so
    // that the text is not emptied. For example, "ERROR:  nome em uso\nCONTEXT:  função x" is cut
    // before the line break, loses "ERROR:  " to the pattern below and ends as "nome em uso".
    for (const QLatin1String corte : {QLatin1String("\nCONTEXT:"), QLatin1String("CONTEXT:"), QLatin1String("\nDETAIL:"),
                                      QLatin1String("\nHINT:"), QLatin1String("(SQLSTATE")})
        if (const qsizetype p = t.indexOf(corte); p > 0)
            t.truncate(p);
    // Anchored at the start, so the same word later in the sentence stays.
    static const QRegularExpression nivel(QStringLiteral("^\\s*(ERRO|ERROR|FATAL|FATAL\\S*)\\s*:\\s*"));
    t.remove(nivel);
    t = t.simplified();
    // When the cuts leave nothing, the whole message is shown rather than an empty box.
    return t.isEmpty() ? e.Mensagem().simplified() : t;
}

TDMAuxiliar::TDMAuxiliar(QObject *dono)
    : QObject(dono), TabUsuarios(new TTabela(this)), vwUsuarios(new TModeloGrade(this)),
      vwRestricoes(new TModeloGrade(this))
{
    DMAuxiliar = this;
    TabUsuarios->TableName = QStringLiteral("Usuarios");
    TabUsuarios->IndexFieldNames = QStringLiteral("DsUsuario");
    // The calculated fields and the three handlers are in place before AbreUsuarios opens the
    // table, so no row is read without them.
    for (const char *c : {"DsRepresentante", "DsRevenda", "DsFilial", "DsFornecedor", "DsObra", "DsSetor"})
        TabUsuarios->AddCampoCalculado(QString::fromLatin1(c), TTipoCampo::Texto);
    TabUsuarios->OnNewRecord = [this](TDataSet &ds) { TabUsuariosNewRecord(ds); };
    TabUsuarios->BeforePost = [this](TDataSet &ds) { TabUsuariosBeforePost(ds); };
    TabUsuarios->OnCalcFields = [this](TDataSet &ds) { TabUsuariosCalcFields(ds); };
    // A table that cannot be opened is reported here and does not stop the construction;
    // AbreUsuarios may be called again later.
    try {
        AbreUsuarios();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

TDMAuxiliar::~TDMAuxiliar()
{
    // A newer instance may have taken the global pointer in its constructor; destroying the older
    // one must not clear it.
    if (DMAuxiliar == this)
        DMAuxiliar = nullptr;
}

// Reads the profiles twice, once for editing and once for the grid, so one call after a change
// renews both. Errors go to the caller; only the constructor turns them into a message.
void TDMAuxiliar::AbreUsuarios()
{
    TabUsuarios->Close();
    TabUsuarios->Open();
    vwUsuarios->Abre(QStringLiteral("SELECT CdUsuario, DsUsuario, DsNomeCompleto, NrRamal, InContraSenha FROM Usuarios"),
                     {QStringLiteral("CdUsuario")}, {{QStringLiteral("DsUsuario")}});
    vwUsuarios->DefineTitulo(QStringLiteral("CdUsuario"), QStringLiteral("Código"));
    vwUsuarios->DefineTitulo(QStringLiteral("DsUsuario"), QStringLiteral("Usuário"));
    vwUsuarios->DefineTitulo(QStringLiteral("DsNomeCompleto"), QStringLiteral("Nome Completo"));
    vwUsuarios->DefineTitulo(QStringLiteral("NrRamal"), QStringLiteral("Ramal"));
    vwUsuarios->DefineTitulo(QStringLiteral("InContraSenha"), QStringLiteral("Nivel"));
}

// Reads the restrictions of the user in CdUsuarioAtual at the moment of the call. After that field
// changes, or after a restriction is added or removed, it has to be called again for the grid to
// follow. The user key and the seven flags stay in the query but are hidden, since DsAcessos
// speaks for them.
void TDMAuxiliar::AbreRestricoes()
{
    vwRestricoes->OcultaCampos({QStringLiteral("CdUsuario"), QStringLiteral("InAcessar"), QStringLiteral("InIncluir"),
                                QStringLiteral("InAlterar"), QStringLiteral("InExcluir"), QStringLiteral("InConsultar"),
                                QStringLiteral("InImprimir"), QStringLiteral("InOutras")});
    vwRestricoes->Abre(SqlRestricoes, {QStringLiteral("CdTela")}, {{QStringLiteral("DsTela")}},
                       {{QStringLiteral("CdUsuario"), CdUsuarioAtual}});
    vwRestricoes->DefineTitulo(QStringLiteral("DsTela"), QStringLiteral("Tela"));
    vwRestricoes->DefineTitulo(QStringLiteral("DsAcessos"), QStringLiteral("Acessos"));
    vwRestricoes->DefineTitulo(QStringLiteral("CdTela"), QStringLiteral("Código"));
}

// " Maria " becomes "maria". The lookups in pg_roles compare names exactly, so a role created
// under any other form would not be found by them. AlterarSenhaLogin and DefineNivel apply the
// same rule on their own and must change together with this one.
QString TDMAuxiliar::NomeLogin(const QString &Usuario, int InTipo)
{
    Q_UNUSED(InTipo);
    return Usuario.trimmed().toLower();
}

bool TDMAuxiliar::PodeGerenciarUsuarios()
{
    return TLogin::AdministradorDaSessao(QString(), &ConexaoAtual());
}

void TDMAuxiliar::TabUsuariosNewRecord(TDataSet &ds)
{
    // CriarLogin hands InContraSenha to the server as the login's level, so a profile starts at
    // level 0 unless the form raises it.
    ds.FieldByName(QStringLiteral("InContraSenha")).SetValue(0);
    ds.FieldByName(QStringLiteral("InRestringeClientes")).SetValue(0);
}

// Runs on each post, for new and edited profiles alike. The checks come first, then the key, and
// the e-mail password last, because its protection needs the final key.
void TDMAuxiliar::TabUsuariosBeforePost(TDataSet &ds)
{
    TField &usuario = ds.FieldByName(QStringLiteral("DsUsuario"));
    if (usuario.AsString().trimmed().isEmpty())
        throw EErroValidacao(QStringLiteral("DsUsuario"), QStringLiteral("Usuário não informado !"));
    // A blank code is stored as null, so that the profile points at no Filial instead of at one
    // with an empty code.
    TField &filial = ds.FieldByName(QStringLiteral("CdFilial"));
    if (filial.AsString().trimmed().isEmpty())
        filial.Clear();
    // Only a new profile draws a key; an edited one keeps the key its restrictions refer to.
    if (ds.State() == TEstadoDataSet::dsInsert)
        ds.FieldByName(QStringLiteral("CdUsuario")).SetValue(ProximoCodigo(QStringLiteral("Usuarios"), QStringLiteral("CdUsuario")));
    // No copy of the login password is kept.
    ds.FieldByName(QStringLiteral("DsSenha")).Clear();
    // From here on the saved profile is the one whose restrictions AbreRestricoes shows.
    CdUsuarioAtual = ds.FieldByName(QStringLiteral("CdUsuario")).AsInteger();
    if (!SenhaEmailNova.isEmpty()) {
        // Table, column and user key go into the protection, so profile 12 passes "12" and the key
        // must be settled by now.
        ds.FieldByName(QStringLiteral("DsSenhaEmail"))
            .SetValue(ProtegeSenha(SenhaEmailNova, {QStringLiteral("Usuarios"), QStringLiteral("DsSenhaEmail"),
                                                    QString::number(CdUsuarioAtual)}));
        // Cleared at once, or the next profile posted would receive this password as well.
        // CriarLogin keeps a copy of its own for a refused login.
        SenhaEmailNova.clear();
    }
}

void TDMAuxiliar::TabUsuariosCalcFields(TDataSet &ds)
{
    // Blanked first, so a profile without a code, or one read while DMParametros does not exist,
    // does not keep the name of an earlier row.
    for (const char *c : {"DsRepresentante", "DsRevenda", "DsFilial", "DsFornecedor", "DsObra", "DsSetor"})
        ds.FieldByName(QString::fromLatin1(c)).SetValue(QString());
    if (!DMParametros)
        return;
    // Numeric codes of 0 or less count as not filled in; CdFilial is text and is tested for being
    // blank instead.
    auto codigo = [&](const char *c) { return ds.FieldByName(QString::fromLatin1(c)).AsInteger(); };
    const QString filial = ds.FieldByName(QStringLiteral("CdFilial")).AsString().trimmed();
    if (!filial.isEmpty())
        ds.FieldByName(QStringLiteral("DsFilial")).SetValue(DMParametros->DescricaoFilial(filial));
    if (codigo("CdFornecedor") > 0)
        ds.FieldByName(QStringLiteral("DsFornecedor")).SetValue(DMParametros->NomeFornecedor(codigo("CdFornecedor")));
    if (codigo("CdRepresentante") > 0)
        ds.FieldByName(QStringLiteral("DsRepresentante")).SetValue(DMParametros->NomeRepresentante(codigo("CdRepresentante")));
    if (codigo("CdObra") > 0)
        ds.FieldByName(QStringLiteral("DsObra")).SetValue(DMParametros->DescricaoObra(codigo("CdObra")));
    if (codigo("CdSetor") > 0)
        ds.FieldByName(QStringLiteral("DsSetor")).SetValue(DMParametros->DescricaoSetor(codigo("CdSetor")));
}

// Expects TabUsuarios to be in insert mode. The post runs TabUsuariosBeforePost, which draws the
// key, and the login is created afterwards within the same transaction. PostgreSQL undoes the
// creation of a role on rollback like any other change, so a failure in a later step leaves
// neither row nor login.
bool TDMAuxiliar::CriarLogin(const QString &Usuario, const QString &Senha, int InTipo)
{
    const QString login = NomeLogin(Usuario, InTipo);
    // The verifier is made before anything is written; the password itself
    // never leaves this process.
    const QVariant verificador = InTipo == 1 ? QVariant(QMetaType::fromType<QString>()) : QVariant(VerificadorScram(Senha));
    // The profile stores the same lower-case name the role gets, which keeps the two matched in
    // later lookups.
    TabUsuarios->FieldByName(QStringLiteral("DsUsuario")).SetValue(login);
    // What was typed, to give the form back its new profile when the login
    // is refused and the transaction undoes the row.
    QList<std::pair<QString, QVariant>> digitado;
    // Calculated fields are worked out again by their event, and the key is left out because the
    // next attempt draws a new one.
    for (const auto &f : TabUsuarios->Fields())
        if (!f->Calculado() && f->FieldName().compare(QStringLiteral("CdUsuario"), Qt::CaseInsensitive) != 0)
            digitado.append({f->FieldName(), f->Value()});
    // Taken before the post, which empties SenhaEmailNova.
    const QString senhaEmail = SenhaEmailNova;
    TTransacao t;
    TabUsuarios->Post();
    try {
        const int nivel = TabUsuarios->FieldByName(QStringLiteral("InContraSenha")).AsInteger();
        Executa(QStringLiteral("SELECT korvane_gestao.fnCriaLogin(:login, :verificador, :nivel)"),
                {{QStringLiteral("login"), login}, {QStringLiteral("verificador"), verificador}, {QStringLiteral("nivel"), nivel}});
        Executa(QStringLiteral("SELECT fnSincronizaVinculados(:login)"), {{QStringLiteral("login"), login}});
        t.Confirma();
    } catch (...) {
        // The rollback comes first: PostgreSQL refuses further statements in a failed transaction,
        // and Refresh needs to read. Refresh then drops the undone row, Insert starts a new one
        // with its defaults, and the typed values replace those.
        t.Desfaz();
        // The key set by the post belonged to the undone row.
        CdUsuarioAtual = 0;
        SenhaEmailNova = senhaEmail;
        TabUsuarios->Refresh();
        TabUsuarios->Insert();
        for (const auto &[campo, valor] : digitado)
            TabUsuarios->FieldByName(campo).SetValue(valor);
        throw;
    }
    return true;
}

// Drops the login when the role exists, then the profile, and confirms both together. The result
// is what the server function answered about the login; false still means the profile was deleted.
bool TDMAuxiliar::ExcluirLogin(const QString &Usuario, int InTipo, int CdUsuario)
{
    const QString login = NomeLogin(Usuario, InTipo);
    TTransacao t;
    // A profile whose name is no valid login has no login to drop.
    bool existia = false;
    if (ValorUnico(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = :login"), {{QStringLiteral("login"), login}}).isValid())
        existia = ValorUnico(QStringLiteral("SELECT korvane_gestao.fnExcluiLogin(:login)"), {{QStringLiteral("login"), login}}).toBool();
    Executa(QStringLiteral("SELECT SPExcluirUsuarios(:CdUsuario)"), {{QStringLiteral("CdUsuario"), CdUsuario}});
    t.Confirma();
    return existia;
}

// The name decides the path. The connected user must prove SenhaAtual; for anyone else SenhaAtual
// is not used and administrator rights are required instead. The success message comes only after
// the server has taken the new verifier, since each refusal throws before it.
void TDMAuxiliar::AlterarSenhaLogin(const QString &Usuario, const QString &SenhaAtual, const QString &NovaSenha)
{
    const QString login = Usuario.trimmed().toLower();
    // Without a login window, the server is asked who opened the session.
    const QString atual = Login ? Login->DsUsuario.toLower()
                                : ValorUnico(QStringLiteral("SELECT session_user::text")).toString();
    const QString verificador = VerificadorScram(NovaSenha);
    if (login == atual) {
        // Proved before the change: once the server holds the new password, the old one could no
        // longer be tested.
        ComprovaSenha(login, SenhaAtual);
        Executa(QStringLiteral("SELECT fnSenhaPropria(:verificador)"), {{QStringLiteral("verificador"), verificador}});
        // The session goes on with the password the server now holds.
        ConexaoAtual().AssumeSenha(NovaSenha);
        if (Login && Login->DsUsuario.toLower() == login)
            Login->EditSenha->setText(NovaSenha);
    } else {
        if (!PodeGerenciarUsuarios())
            throw EErro(QStringLiteral("Somente o administrador do sistema pode alterar a senha de outro usuário."));
        Executa(QStringLiteral("SELECT korvane_gestao.fnSenhaLogin(:login, :verificador)"),
                {{QStringLiteral("login"), login}, {QStringLiteral("verificador"), verificador}});
    }
    MostraMensagem(QStringLiteral("Senha alterada com sucesso !"));
}

// Changes the role only; InContraSenha in the profile is saved by its own post. A profile without
// a role passes through without an error.
void TDMAuxiliar::DefineNivel(const QString &Usuario, int Nivel)
{
    const QString login = Usuario.trimmed().toLower();
    if (ValorUnico(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = :login"), {{QStringLiteral("login"), login}}).isValid())
        Executa(QStringLiteral("SELECT korvane_gestao.fnNivelLogin(:login, :nivel)"),
                {{QStringLiteral("login"), login}, {QStringLiteral("nivel"), Nivel}});
}

// Writes straight to the table without reopening vwRestricoes. A pair that is not there deletes
// nothing and raises no error.
void TDMAuxiliar::ExcluirRestricao(int CdUsuario, int CdTela)
{
    Executa(QStringLiteral("DELETE FROM RestricoesTela WHERE CdUsuario = :CdUsuario AND CdTela = :CdTela"),
            {{QStringLiteral("CdUsuario"), CdUsuario}, {QStringLiteral("CdTela"), CdTela}});
}

// TelasLivres gives the screens that have no such row for the user yet.
void TDMAuxiliar::IncluirRestricao(int CdUsuario, int CdTela)
{
    Executa(QStringLiteral("INSERT INTO RestricoesTela (CdUsuario, CdTela, InAcessar, InIncluir, InAlterar, InExcluir, "
                           "InConsultar, InImprimir, InOutras) VALUES (:CdUsuario, :CdTela, 0, 0, 0, 0, 0, 0, 0)"),
            {{QStringLiteral("CdUsuario"), CdUsuario}, {QStringLiteral("CdTela"), CdTela}});
}

void TDMAuxiliar::BloquearTodosAcessos(int CdUsuario)
{
    Executa(QStringLiteral("SELECT SPBloquearTodosAcessos(:CdUsuario)"), {{QStringLiteral("CdUsuario"), CdUsuario}});
}

void TDMAuxiliar::LiberarTodosAcessos(int CdUsuario)
{
    Executa(QStringLiteral("SELECT SPLiberarTodosAcessos(:CdUsuario)"), {{QStringLiteral("CdUsuario"), CdUsuario}});
}

void TDMAuxiliar::ClonarAcessos(int CdUsuario, int CdUsuarioOrigem, int InParametros)
{
    Executa(QStringLiteral("SELECT SPClonarAcessos(:CdUsuario, :CdUsuarioOrigem, :InParametros)"),
            {{QStringLiteral("CdUsuario"), CdUsuario},
             {QStringLiteral("CdUsuarioOrigem"), CdUsuarioOrigem},
             {QStringLiteral("InParametros"), InParametros}});
}

// The screen key settles the order of equal names, so the list comes out the same on each call. A
// user without restrictions gets the whole of Telas.
QList<std::pair<int, QString>> TDMAuxiliar::TelasLivres(int CdUsuario)
{
    QSqlQuery q = Executa(QStringLiteral("SELECT T.CdTela, T.DsTela FROM Telas T WHERE NOT EXISTS (SELECT 1 FROM RestricoesTela R "
                                         "WHERE R.CdUsuario = :CdUsuario AND R.CdTela = T.CdTela) ORDER BY T.DsTela, T.CdTela"),
                          {{QStringLiteral("CdUsuario"), CdUsuario}});
    QList<std::pair<int, QString>> r;
    while (q.next())
        r.append({q.value(0).toInt(), q.value(1).toString()});
    return r;
}

// Names are compared without outer blanks or case, so " Ana" is left out when `exceto` is "ana". A
// profile with a null name is left out too, as both comparisons give null.
QList<std::pair<int, QString>> TDMAuxiliar::OutrosUsuarios(const QString &exceto)
{
    QSqlQuery q = Executa(QStringLiteral("SELECT CdUsuario, DsUsuario FROM Usuarios WHERE upper(btrim(DsUsuario)) <> 'SA' "
                                         "AND lower(btrim(DsUsuario)) <> lower(btrim(:exceto)) ORDER BY DsUsuario, CdUsuario"),
                          {{QStringLiteral("exceto"), exceto}});
    QList<std::pair<int, QString>> r;
    while (q.next())
        r.append({q.value(0).toInt(), q.value(1).toString()});
    return r;
}
