#pragma once
// Drives a registry's edit window offscreen: shows it through `abre`, hands
// it to `roteiro` once it is up and returns the window's result; `aberta`
// tells whether it was still open after the script.

#include <functional>

class TCadPadrao;

int Dirige(const std::function<int()> &abre, const std::function<void(TCadPadrao &)> &roteiro,
           bool *aberta = nullptr);
