#pragma once
// The registers that Config's default codes point at, in the shape their
// readers use, for databases whose schema does not create them yet. Tables
// that exist are left as they are.

void CriaCadastrosMinimos();

// Drops the foreign keys of a table, for tests of code that must cope with
// codes the keys would refuse (databases that predate them).
class QString;
void RetiraChavesEstrangeiras(const QString &tabela);
