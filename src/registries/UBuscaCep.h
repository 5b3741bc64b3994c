#pragma once
// Resolves one postal code (CEP) through the Ceps table, without a window.

#include <QString>

// The code may be typed with its separators ("89010-000") or without them.
// No row: false, and the three outputs stay as they were. A row: CdCidade
// takes its city's national (IBGE) code; street and district are taken only
// from a row that names a street (a non-empty DsTipo), since a locality-wide
// code has no address of its own; true.
bool BuscaCep(const QString &CdCep, QString &DsLogradouro, QString &DsBairro, QString &CdCidade);

// The digits of a postal or city code as they are stored.
QString SoDigitosCep(const QString &Texto);
