#pragma once
// Registers the general registries (branches, activities, client types,
// categories, payment terms, banks and accounts, block reasons, positions,
// occupations, employees) with the main menu and as pickers by name.
void RegistraCadastrosGerais();
