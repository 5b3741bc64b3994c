#pragma once
// Registers the windows and pickers of the represented firms and the other
// parties of their table, the business units and the commission rules.
void RegistraCadastrosFornecedores();
