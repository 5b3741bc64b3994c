#pragma once
// The steps of a database backup, apart from the window that runs them:
// the dump (pg_dump in its custom format, started with an argument list, the
// password handed over in a private password file), the zip, and the upload
// by FTP — over TLS unless a setting of the workstation allows plain FTP —
// to a temporary name that is renamed once the file is complete.

#include "data/Conexao.h"

#include <QString>
#include <functional>

// The customer key as it may enter a file name: lower case, only
// [a-z0-9_-] kept (blanks and anything else dropped).
QString ChaveArquivoBackup(const QString &sigla);
// Pasta + "/Bkp" + program name + key + extensao (".bak", ".zip").
QString ArquivoBackup(const QString &pasta, const QString &sigla, const QString &extensao);

// The pg_dump to run: the setting "ProgramaPgDump", else the server
// version's own one when installed, else the one on the PATH.
QString ProgramaPgDump(int versaoServidor);

// Dumps the database of `p` into `arquivo` (custom format). Throws EErro
// with pg_dump's own message on failure; a partial file is removed.
// `espera` runs while the dump works (the window keeps painting).
void GeraBackup(const TParametrosConexao &p, int versaoServidor, const QString &arquivo,
                const std::function<void()> &espera = {});

struct TDestinoFtp {
    QString Servidor;  // host, optionally ":port"
    QString Usuario;
    QString Senha;     // in clear only for the length of the upload
    QString Pasta;     // the remote folder; empty: the login's own
    bool PermiteSemTls = false;       // workstation setting "FtpPermiteSemTls"
    bool AceitaAutoAssinado = false;  // workstation setting "FtpAceitaAutoAssinado"
    int TempoLimiteSeg = 30;          // connect, and the longest stall of the transfer
};
inline constexpr const char *ChaveFtpSemTls = "FtpPermiteSemTls";
inline constexpr const char *ChaveFtpAutoAssinado = "FtpAceitaAutoAssinado";

// Why an upload failed: no connection (server, login or folder refused) or
// the transfer itself.
struct EErroFtp {
    bool Conexao;
    QString Mensagem;
};

// Uploads `arquivo` into the remote folder under its own name: first as
// name + ".parcial", renamed over the old copy only when the transfer ended,
// so the remote folder never holds half a backup under the final name.
// `log` gets the steps. Throws EErroFtp.
void EnviaFtp(const TDestinoFtp &destino, const QString &arquivo, const std::function<void(const QString &)> &log,
              const std::function<void()> &espera = {});
