#pragma once
// SMTP sending on libcurl: authentication, STARTTLS (or TLS from the start on
// port 465) with the server's certificate checked, and success only when the
// server accepted the message. Every reply of the server is handed out as it
// comes; what the client sends is not, so no credential reaches a log.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

struct TContaSmtp {
    QString Servidor;
    int Porta = 25;  // 0 or below: 25; 465: TLS from the start
    QString Usuario;
    QString Senha;   // in clear, only for the length of the sending
    // A trusted network may allow plain SMTP: TLS is then used only when the
    // server offers it.
    bool PermiteSemTls = false;
    // A certificate that fails the checks only because it is self-signed is
    // accepted; the host name must still match.
    bool AceitaAutoAssinado = false;
    int TempoLimiteSeg = 120;
};

struct TResultadoEnvio {
    bool Ok = false;
    QString Erro;  // the server's reply when it refused, else the client's text
};

// libcurl's global set-up, once per program (the FTP upload shares it).
void IniciaCurl();
// On a libcurl handle: a certificate that fails the checks only because it
// is self-signed is accepted; the host name must still match.
void AceitaAutoAssinado(void *curl);

// Runs one SMTP exchange and returns when it has ended. `resposta` gets every
// reply line of the server; `cancelado`, when set, aborts the transfer.
TResultadoEnvio EnviaSmtp(const TContaSmtp &conta, const QString &remetente, const QStringList &destinatarios,
                          const QByteArray &mensagem, const std::function<void(const QString &)> &resposta = {},
                          const std::atomic_bool *cancelado = nullptr);

// What each reply of one SMTP exchange means, in the user's words: fed the
// server's reply lines in order, it gives a line for each whole reply (none
// for the first lines of a multi-line one). The reply itself stays for the
// log file, as detail.
class TPassosSmtp {
public:
    QString Descreve(const QString &linha);

private:
    enum class TFase { Inicio, Saudado, Identificado, Remetente, Dados };
    TFase m_fase = TFase::Inicio;
};

// One sending off the user-interface thread. The signals arrive on the
// thread the object lives in.
class TEnvioEmail : public QObject {
    Q_OBJECT
public:
    explicit TEnvioEmail(QObject *dono = nullptr);
    // Aborts a running transfer and waits for its thread.
    ~TEnvioEmail() override;

    void Inicia(const TContaSmtp &conta, const QString &remetente, const QStringList &destinatarios,
                const QByteArray &mensagem);
    bool EmAndamento() const { return m_andamento; }
    void Cancela() { m_cancelado = true; }

signals:
    void Resposta(const QString &linha);
    void Terminado(bool ok, const QString &erro);

private:
    void Junta();
    std::thread m_fio;
    std::atomic_bool m_cancelado{false};
    bool m_andamento = false;
};
