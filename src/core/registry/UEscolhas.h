#pragma once
// Pickers by name. A window offers the picker of a registry that lives in
// another unit (or subsystem) without linking to its browse: the unit that
// builds the browse registers it when the program starts. A picker that is
// not registered picks nothing.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

class QWidget;

namespace Escolhas {
// Opens the picker owned by `dono` with `argumentos` (a filter such as the
// party kind); returns the picked key, or null when nothing was picked.
using TEscolhe = std::function<QVariant(QWidget *dono, const QVariantList &argumentos)>;
// `nome` is the browse's class name ("TBrwFornecedores"); a second
// registration replaces the first, an empty function removes it.
void Registra(const QString &nome, TEscolhe escolhe);
bool Existe(const QString &nome);
QVariant Escolhe(const QString &nome, QWidget *dono, const QVariantList &argumentos = {});
} // namespace Escolhas
