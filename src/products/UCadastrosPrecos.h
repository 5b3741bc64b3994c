#pragma once
// Registers the price windows (price lists, price calculator and editor) on
// the menu and the price-list and fiscal-nature pickers.
void RegistraPrecos();
