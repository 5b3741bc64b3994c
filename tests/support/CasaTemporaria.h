#pragma once
// A home, temporary folder and settings folder of the test program's own,
// set before the application object exists and removed at the end.

#include <QTemporaryDir>

class TCasaTemporaria {
public:
    TCasaTemporaria();

private:
    QTemporaryDir m_pasta;
};
