#pragma once
// Registers the windows of the sales agents, carriers, company groups,
// currencies, resources, cargo tables and holidays with the main menu, and
// their browses as pickers.
void RegistraCadastrosPartes();
