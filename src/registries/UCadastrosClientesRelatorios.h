#pragma once
// Registers, with the main menu and the pickers by name, the windows around
// the client: postal codes, history entries, the contact picker of a party,
// the record sheet, the credit analysis and the scheduled-clients report.
void RegistraCadastrosClientesRelatorios();
