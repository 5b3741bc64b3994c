#pragma once
// Lookups of the master tables, from a code to a description or another column, and the existence checks.
// Part of the global parameters data module (TDMParametros derives from it).

class TConsultasParametros {
public:
    virtual ~TConsultasParametros() = default;
};
