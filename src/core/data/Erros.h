#pragma once
// Exception types of the system. A message is shown to the user as it stands.

#include <QString>
#include <stdexcept>

class EErro : public std::runtime_error {
public:
    explicit EErro(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString &Mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// A failure reported by the database server; Mensagem() is the server's text.
class EErroBanco : public EErro {
public:
    EErroBanco(const QString &textoServidor, const QString &comando = QString(),
               const QString &codigoEstado = QString())
        : EErro(textoServidor), m_comando(comando), m_codigoEstado(codigoEstado) {}
    const QString &Comando() const { return m_comando; }
    // SQLSTATE, when the server gave one ("23505" unique violation, ...).
    const QString &CodigoEstado() const { return m_codigoEstado; }

private:
    QString m_comando;
    QString m_codigoEstado;
};

// A rule of the system refused the input; the window focuses Campo and shows
// the message.
class EErroValidacao : public EErro {
public:
    EErroValidacao(const QString &campo, const QString &mensagem)
        : EErro(mensagem), m_campo(campo) {}
    const QString &Campo() const { return m_campo; }

private:
    QString m_campo;
};

// The row an edit or deletion is about is no longer as it was read: another
// user changed or deleted it. Nothing was written; the edit buffer is kept.
class EErroRegistroAlterado : public EErro {
public:
    using EErro::EErro;
};
