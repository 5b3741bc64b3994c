#pragma once
// The address, city and CNPJ of a small registry form (branch, notary): the
// same controls with the same checks, and the same calculated city columns.

class QString;
class QWidget;
class TCadPadrao;
class TCustomDBEdit;
class TDataSet;
class TDBCnpjCpf;

// Address, complement (under `rotuloComplemento`), the city by code with its
// picker, the CEP and the city's DDD, each on a line of its own.
void CamposEndereco(TCadPadrao &cad, const QString &rotuloComplemento);
// A phone number, written in its usual form when the box is left.
TCustomDBEdit *CampoTelefone(TCadPadrao &cad, const QString &campo, const QString &rotulo);
// The CNPJ box bound to CdCnpj, on a line of its own with `extra` beside it.
TDBCnpjCpf *CampoCnpj(TCadPadrao &cad, QWidget *extra = nullptr);
// The calculated columns DsCidade, DsDDD and CdEstado of CdCidade, and
// CdCpfCnpj, the CNPJ punctuated.
void CalculaCidadeCnpj(TDataSet &ds);
