#pragma once
// Drives registry windows offscreen: every modal window is handed to the
// script registered for its class, every message is captured and answered.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "registry/UCadastro.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

class TRoteiroCadastros {
public:
    QStringList Mensagens;
    bool Resposta = true;  // the answer to every question
    // Each modal window, by class name.
    QHash<QString, std::function<void(QDialog &)>> Janelas;

    TRoteiroCadastros()
    {
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            Mensagens << texto;
            return Resposta;
        });
    }
    ~TRoteiroCadastros() { DefineRoteiroMensagens({}); }

    void Limpa()
    {
        Mensagens.clear();
        Resposta = true;
        Janelas.clear();
    }

    // Runs `abre`, handing each window it opens to its script; the result.
    int Roda(const std::function<int()> &abre)
    {
        DefineRoteiroJanelas([this](QDialog &d) {
            QApplication::setActiveWindow(&d);
            QCoreApplication::processEvents();
            const auto r = Janelas.value(QString::fromLatin1(d.metaObject()->className()));
            if (r)
                r(d);
            return d.result();
        });
        const int res = abre();
        DefineRoteiroJanelas({});
        return res;
    }

    // Types into a field's control as a clerk would: focus, clear, keys.
    static void Digita(TCadPadrao &c, const QString &campo, const QString &texto)
    {
        QWidget *e = c.Edit(campo);
        if (!e)
            e = c.findChild<QWidget *>(campo);
        e->setFocus(Qt::TabFocusReason);
        auto *l = qobject_cast<QLineEdit *>(e);
        if (l)
            l->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        if (l)
            l->setCursorPosition(0);  // a masked edit fills from its first position
        QTest::keyClicks(e, texto);
    }
    // Leaves the focused control with Enter (the next control takes it).
    static void Sai(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
};

// A test program's session (its own database at the current schema, the
// login and the parameters) with the scripts, for the registries' tests.
class TTesteCadastros : public QObject {
protected:
    std::unique_ptr<TSessaoTeste> m_sessao;
    std::unique_ptr<TRoteiroCadastros> m_r;

    // `registra` offers the windows and pickers the tests open by name.
    void Inicia(const QString &nome, const std::function<void()> &registra)
    {
        m_sessao = std::make_unique<TSessaoTeste>(nome);
        m_r = std::make_unique<TRoteiroCadastros>();
        registra();
    }
    void Termina()
    {
        m_r.reset();
        m_sessao.reset();
    }
};
