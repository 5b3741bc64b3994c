#pragma once
// One-way form of a password that only gates something (the report
// countersign of the configuration): whoever reads the row cannot get the
// password back, only check a typed one against it.
//
// Stored form: "h1$" + iterations + "$" + base64(salt) + "$" + base64(PBKDF2-HMAC-SHA256).

#include <QString>

QString ResumoSenha(const QString &senha);
bool ConfereResumoSenha(const QString &senha, const QString &resumo);
bool EhResumoSenha(const QString &valor);
