#pragma once
// The process's own memory figures (Linux), for tests and benches that bound
// what a step may take.

#include <QByteArray>
#include <QFile>
#include <cstring>

// A figure of /proc/self/status in kB ("VmRSS:", "VmHWM:"); -1 when unknown.
inline qint64 KbStatus(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(campo))
            return l.mid(qsizetype(std::strlen(campo))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts the peak of the resident memory ("VmHWM:") again from now.
inline void ZeraPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
