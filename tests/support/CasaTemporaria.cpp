#include "support/CasaTemporaria.h"

#include <QDir>
#include <QStandardPaths>

TCasaTemporaria::TCasaTemporaria()
{
    qputenv("HOME", m_pasta.path().toUtf8());
    qputenv("TMPDIR", m_pasta.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(m_pasta.path()).filePath(QStringLiteral(".config")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
}
