/*
 * Keeps a map from picker names to functions; picking an unknown name gives a null QVariant.
 */
#include "UEscolhas.h"

#include <QHash>

namespace {
// Being a function-local static, the map is ready even for registrations made during static
// initialisation.
QHash<QString, Escolhas::TEscolhe> &Tabela()
{
    static QHash<QString, Escolhas::TEscolhe> t;
    return t;
}
} // namespace

namespace Escolhas {
void Registra(const QString &nome, TEscolhe escolhe)
{
    if (escolhe)
        Tabela().insert(nome, std::move(escolhe));
    else
        Tabela().remove(nome);
}

bool Existe(const QString &nome) { return Tabela().contains(nome); }

QVariant Escolhe(const QString &nome, QWidget *dono, const QVariantList &argumentos)
{
    const auto f = Tabela().value(nome);
    return f ? f(dono, argumentos) : QVariant();
}
} // namespace Escolhas
