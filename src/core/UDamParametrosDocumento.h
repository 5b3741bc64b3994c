#pragma once
// Current-document fields that a print fills and the preview reads, and the shared datasets.
// Part of the global parameters data module (TDMParametros derives from it).

class TDocumentoParametros {
public:
    virtual ~TDocumentoParametros() = default;
};
