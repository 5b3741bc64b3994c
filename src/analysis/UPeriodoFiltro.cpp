/*
 * Checks the two dates of a period, the start first, and stops at the first fault, so a call shows
 * at most one message.
 */
#include "UPeriodoFiltro.h"

#include "UMensagens.h"
#include "widgets/UDateEdt.h"

#include <utility>

bool ConferePeriodo(TDateEdt *Inicial, TDateEdt *Final)
{
    const std::pair<TDateEdt *, const char *> datas[] = {{Inicial, "Data Inicial"}, {Final, "Data Final"}};
    for (const auto &[edit, nome] : datas)
        if (!edit->GetDate().isValid()) {
            edit->setFocus(Qt::OtherFocusReason);
            MostraMensagem(QString::fromUtf8(nome) +
                               (edit->IsBlank() ? QStringLiteral(" não informada !") : QStringLiteral(" inválida !")),
                           TTipoMensagem::Erro);
            return false;
        }
    // Both dates are valid by now, so they can be compared; equal dates pass and give a one-day
    // period.
    if (Inicial->GetDate() > Final->GetDate()) {
        Final->setFocus(Qt::OtherFocusReason);
        MostraMensagem(QStringLiteral("Data Inicial não pode ser maior que a data Final !"), TTipoMensagem::Erro);
        return false;
    }
    return true;
}
