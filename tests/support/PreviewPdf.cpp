#include "support/PreviewPdf.h"

#include "report/UPreview.h"

#include <QFile>
#include <QProcess>
#include <QTimer>

QString TextoDaImpressao(const std::function<void()> &imprime, const QString &arquivoPdf)
{
    QFile::remove(arquivoPdf);
    bool salvou = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        const QList<TPreview *> abertos = TPreview::Abertos();
        if (abertos.isEmpty())
            return;
        salvou = abertos.last()->ExportaPdf(arquivoPdf);
        for (TPreview *p : abertos)
            p->close();
    });
    vigia.start(20);
    imprime();
    vigia.stop();
    if (!salvou)
        return QString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivoPdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
