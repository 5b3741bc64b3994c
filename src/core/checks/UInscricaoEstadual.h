#pragma once
// State registration number (inscrição estadual) check. Each state's rule is
// a row of the table in the .cpp (lengths, prefixes, weights, modulus), taken
// from the states' published check routines; nothing is loaded at run time.

#include <QString>
#include <QStringList>

enum class TResultadoIE {
    Valida,        // the number fits the state's rule (or is "ISENTO")
    Invalida,      // it does not
    NaoVerificada  // the state is not one the check knows: nothing was checked
};

// What ConsisteInscricaoEstadualDll returns; the registration windows show
// "Inscrição inválida para o Estado de ..." for 1 and "Parâmetros inválidos !"
// for any other value but 0. A state the check does not know is reported as
// IENaoVerificada, so it can never pass as accepted.
inline constexpr int IEAceita = 0;
inline constexpr int IEInvalida = 1;
inline constexpr int IENaoVerificada = 2;

// Verdict on a number already without "-", "." and "/". "ISENTO" (any case)
// is accepted for every known state; the state code is taken in any case.
TResultadoIE VerificaInscricaoEstadual(const QString &IE, const QString &UF);

// The same verdict as a code: IEAceita, IEInvalida or IENaoVerificada.
int ConsisteInscricaoEstadual(const QString &IE, const QString &UF);

// Removes every "-", "." and "/" from IE and checks it for UF.
int ConsisteInscricaoEstadualDll(const QString &IE, const QString &UF);

// The state codes the check knows.
QStringList UFsInscricaoEstadual();
