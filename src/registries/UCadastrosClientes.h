#pragma once
// Registers the client windows with the main menu and the client picker.
void RegistraCadastrosClientes();
