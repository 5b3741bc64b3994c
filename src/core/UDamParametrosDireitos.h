#pragma once
// Screen rights, the audit writer and the alert query.
// Part of the global parameters data module (TDMParametros derives from it).

class TDireitosParametros {
public:
    virtual ~TDireitosParametros() = default;
};
