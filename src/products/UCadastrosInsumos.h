#pragma once
// Registers the windows and pickers of groups, inputs, their tree and the
// product cost sheet.
void RegistraCadastrosInsumos();
