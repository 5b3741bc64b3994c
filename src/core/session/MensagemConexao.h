#pragma once
// What the login says when the server refuses a connection: the system's
// message for the common cases, the server's own text for the rest (and
// always in the log).

#include <QString>

QString MensagemFalhaConexao(const QString &TextoServidor, const QString &Banco);
