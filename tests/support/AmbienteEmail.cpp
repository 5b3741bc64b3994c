#include "support/AmbienteEmail.h"

#include "mail/UContaEmail.h"
#include "params/UDamParametros.h"
#include "session/UCriptografia.h"
#include "session/ULoginSQL.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <stdexcept>

const QString TAmbienteEmail::Conta = QStringLiteral("conta@firma.com.br");
const QString TAmbienteEmail::SenhaConta = QStringLiteral("Conta#Secreta-77");
const QString TAmbienteEmail::Remetente = QStringLiteral("ana@firma.com.br");

TAmbienteEmail::TAmbienteEmail(const QString &banco)
{
    if (!Pasta.isValid())
        throw std::runtime_error("pasta temporária");
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("KorvaneTeste"));
    QCoreApplication::setApplicationName(QStringLiteral("KorvaneTeste"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Pasta.filePath(QStringLiteral("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Pasta.filePath(QStringLiteral("dados"))));
    QSettings().setValue(QStringLiteral("ArquivoChave"), Pasta.filePath(QStringLiteral("korvane.chave")));
    QSettings().setValue(QLatin1String(ChaveEmailAutoAssinado), true);

    m_banco = std::make_unique<TBancoTeste>(banco);
    m_banco->AplicaUpgrade();
    m_login = std::make_unique<TLogin>();
    const TParametrosConexao p = m_banco->Parametros();
    m_login->ADOConexao.DefineGancho([p] { return p; });
    new TDMParametros(m_login.get());  // freed by the login, as in the program
    DefineRoteiroMensagens([this](TTipoMensagem t, const QString &texto) {
        Mensagens.append({t, texto});
        return true;
    });
}

TAmbienteEmail::~TAmbienteEmail()
{
    DefineRoteiroMensagens(nullptr);
    m_login.reset();
    m_banco.reset();
}

void TAmbienteEmail::ConfiguraServidor(int porta, const QString &senha)
{
    TDMParametros &dm = *DMParametros;
    dm.DsSmtp = QStringLiteral("127.0.0.1");
    dm.NrPortaSmtp = porta;
    dm.DsUsuarioSmtp = Conta;
    dm.DsSenhaSmtp = senha.isEmpty() ? QString() : ProtegeSenha(senha, {QStringLiteral("Config"), QStringLiteral("DsSenhaSmtp"), QString::number(dm.CdConfiguracao)});
    dm.DsEmail = Remetente;
    dm.DsSigla = QStringLiteral("kv1");
    dm.DsPastaDocumentos = Pasta.filePath(QStringLiteral("documentos"));
}

QByteArray TAmbienteEmail::LeArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TAmbienteEmail::Grava(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size())
        throw std::runtime_error(("não gravou " + caminho).toStdString());
}
