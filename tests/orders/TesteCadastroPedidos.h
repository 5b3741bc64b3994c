#pragma once
// What the tests of the order registries share: a session of their own with
// the order windows registered, the messages scripted (answered "Sim" and
// kept) and screenshots for looking at, when KORVANE_CAPTURAS names a folder.

#include "UMensagens.h"
#include "orders/UTabelaStatus.h"
#include "support/SessaoTeste.h"

#include <QDir>
#include <QWidget>
#include <memory>

inline void Captura(QWidget &w, const QString &nome = QString())
{
    if (!qEnvironmentVariableIsEmpty("KORVANE_CAPTURAS"))
        w.grab().save(QDir(qEnvironmentVariable("KORVANE_CAPTURAS"))
                          .filePath((nome.isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : nome) +
                                    QStringLiteral(".png")));
}

class TTesteCadastroPedidos : public QObject {
protected:
    std::unique_ptr<TSessaoTeste> m_sessao;
    QList<std::pair<TTipoMensagem, QString>> m_mensagens;

    void Inicia(const QString &nome)
    {
        m_sessao = std::make_unique<TSessaoTeste>(nome);
        DefineRoteiroMensagens([this](TTipoMensagem tipo, const QString &texto) {
            m_mensagens.append({tipo, texto});
            return true;
        });
        RegistraCadastrosPedidos();
    }
    void Termina()
    {
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }
    // The texts shown, in order.
    QStringList Mensagens() const
    {
        QStringList l;
        for (const auto &m : m_mensagens)
            l << m.second;
        return l;
    }
};
