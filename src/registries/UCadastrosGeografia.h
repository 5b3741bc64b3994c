#pragma once
// Registers the geography registries' windows with the main menu.
void RegistraCadastrosGeografia();
