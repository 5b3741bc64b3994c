#pragma once
// The main menu's entries of the management consultations (sales pivot and
// sales chart) and of the sales goals.
void RegistraConsultasGerenciais();
