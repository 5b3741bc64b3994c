#pragma once
// The report gate of the main window: the sales and client reports and the
// sales consultations open only when it answers true.

class QWidget;

// True at once when the installation does not ask the report countersign or
// the logged-in user is bound to a sales agent; otherwise true only when the
// countersign dialog (owner `dono`) was confirmed by a privileged user with
// valid server credentials.
bool LiberaRelatorio(QWidget *dono);
