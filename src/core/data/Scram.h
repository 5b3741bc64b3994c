#pragma once
// SCRAM-SHA-256 verifier of a password, in the form PostgreSQL stores
// ("SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>"). A role's
// password is sent to the server as this verifier, never in clear. libpq
// builds it, so the password is normalised (SASLprep) exactly as libpq
// does when it logs in with it: "º", "ª", "²" or a non-breaking space log
// in as typed.

#include <QString>

class TConexao;

// `conexao` (the current one when null) lends libpq its connection; nothing
// is sent to the server. Throws EErro when libpq cannot build the verifier.
QString VerificadorScram(const QString &senha, TConexao *conexao = nullptr);
