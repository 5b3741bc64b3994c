#pragma once
// The administration windows offered to the main menu and the sector picker.
void RegistraAdministracao();
