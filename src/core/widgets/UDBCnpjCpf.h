#pragma once
// The bound edit of a Brazilian taxpayer number: a CPF (individual, 11
// digits) or a CNPJ (company, 14 characters: twelve letters or digits and two
// numeric check digits), with its mask and the check-digit test made before
// the number is written.

#include "widgets/CustomDBEdit.h"

enum TMaskType { mtCNPJ, mtCPF };

class TDBCnpjCpf : public TCustomDBEdit {
    Q_OBJECT
public:
    explicit TDBCnpjCpf(QWidget *parent = nullptr);

    TMaskType MaskType() const { return m_maskType; }
    void SetMaskType(TMaskType Tipo);
    // False: the field receives the digits only; True: with dots, slash and dash.
    bool SaveLiterals() const { return m_saveLiterals; }
    void SetSaveLiterals(bool v);
    // Test the check digits before writing.
    bool Validar = true;
    QString InvalidCPFMsg;
    QString InvalidCNPJMsg;

    // The check digits of 11 (CPF) or 14 (CNPJ, numeric or alphanumeric) characters.
    static bool CpfCorreto(const QString &Digitos);
    static bool CnpjCorreto(const QString &Digitos);

protected:
    QString DisplayText() override;
    void ApplyMask() override;
    void ValidateBeforeWrite() override;

private:
    QString Mascara() const;
    void AplicaTipo();

    TMaskType m_maskType = mtCNPJ;
    bool m_saveLiterals = false;
};
