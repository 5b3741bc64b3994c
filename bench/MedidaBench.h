#pragma once
// Timings of one measured step: median and worst against the target.

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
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

// A measured step against the statement it runs, timed the same way in the
// same run: the ratio and both times.
inline void MostraRazao(const char *nome, double ms, double sqlMs)
{
    std::printf("razao %s / SQL: %.2f (%.2f ms; SQL %.2f ms)\n", nome, ms / std::max(0.001, sqlMs), ms, sqlMs);
}
