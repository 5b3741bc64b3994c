#pragma once
// Timings of one measured step: median and worst against the target.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

struct TMedida {
    std::vector<double> ms;
    void Soma(double v) { ms.push_back(v); }
    void Mede(const std::function<void()> &f)
    {
        QElapsedTimer t;
        t.start();
        f();
        Soma(double(t.nsecsElapsed()) / 1e6);
    }
    double Mediana() const
    {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    void Mostra(const char *nome, double alvo) const
    {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        const double mediana = v[v.size() / 2], pior = v.back();
        std::printf("%-50s mediana %8.2f ms  pior %8.2f ms  (%zu vezes; alvo < %.0f ms) %s\n", nome, mediana, pior,
                    v.size(), alvo, mediana < alvo ? "OK" : "ACIMA");
    }
};

// CPU time, ms: on a shared machine it tells two builds apart where wall time
// drowns in the load. The process's counts the threads a report starts too.
inline double CpuMsDe(clockid_t relogio)
{
    timespec t{};
    clock_gettime(relogio, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
inline double CpuThreadMs() { return CpuMsDe(CLOCK_THREAD_CPUTIME_ID); }
inline double CpuProcessoMs() { return CpuMsDe(CLOCK_PROCESS_CPUTIME_ID); }

// A measured step against the statement it runs, timed the same way in the
// same run: the ratio and both times.
inline void MostraRazao(const char *nome, double ms, double sqlMs)
{
    std::printf("razao %s / SQL: %.2f (%.2f ms; SQL %.2f ms)\n", nome, ms / std::max(0.001, sqlMs), ms, sqlMs);
}

// Times within the event loop, on the clock `T`: the end of a grid's first
// paint (the filter hands that paint on itself to see it end) and the first
// event posted to follow the paints (a non-widget's own event type, the
// grid's count among them). Installed on the application.
struct TMarcasPintura : QObject {
    TMarcasPintura(QObject *vista, const QElapsedTimer &t) : Vista(vista), T(t) {}
    QObject *Vista;
    const QElapsedTimer &T;
    bool Pintando = false;
    qint64 FimPintura = -1, InicioPosPintura = -1;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == Vista && e->type() == QEvent::Paint && !Pintando && FimPintura < 0) {
            Pintando = true;
            QCoreApplication::sendEvent(o, e);
            Pintando = false;
            FimPintura = T.nsecsElapsed();
            return true;
        }
        if (InicioPosPintura < 0 && e->type() >= QEvent::User && !o->isWidgetType())
            InicioPosPintura = T.nsecsElapsed();
        return false;
    }
    // Runs the event loop until the first paint has ended (`pronto`, when
    // given, must hold too); false when it did not come.
    bool Espera(const std::function<bool()> &pronto = {})
    {
        QCoreApplication::instance()->installEventFilter(this);
        for (int n = 0; n < 2000 && (FimPintura < 0 || (pronto && !pronto())); ++n) {
            QCoreApplication::processEvents();
            if (FimPintura < 0 || (pronto && !pronto()))
                QThread::msleep(1);
        }
        QCoreApplication::instance()->removeEventFilter(this);
        return FimPintura >= 0;
    }
};
