#pragma once
// SCRAM-SHA-256 verifier of a password, in the form PostgreSQL stores
// ("SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>"). A role's
// password is sent to the server as this verifier, never in clear.

#include <QString>

QString VerificadorScram(const QString &senha, int iteracoes = 4096);
