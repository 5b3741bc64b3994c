#pragma once
// The registers that Config's default codes point at, in the shape their
// readers use, for databases whose schema does not create them yet. Tables
// that exist are left as they are.

void CriaCadastrosMinimos();
