#pragma once
// While it lives, takes the URLs of a scheme the desktop would open, so a
// test sees what a window opens without a browser or a mail program.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

class TReceptorUrl : public QObject {
    Q_OBJECT
public:
    explicit TReceptorUrl(const QString &esquema) : m_esquema(esquema)
    {
        QDesktopServices::setUrlHandler(m_esquema, this, "Abre");
    }
    ~TReceptorUrl() override { QDesktopServices::unsetUrlHandler(m_esquema); }

    QList<QUrl> Urls;

public slots:
    void Abre(const QUrl &u) { Urls << u; }

private:
    QString m_esquema;
};
