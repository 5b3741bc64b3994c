#pragma once
// Every question and message of the system goes through here, so tests can
// answer in place of the user and read what would have been shown.

#include <QString>
#include <QStringList>
#include <functional>

enum class TTipoMensagem { Informacao, Aviso, Erro, Pergunta };

void MostraMensagem(const QString &texto, TTipoMensagem tipo = TTipoMensagem::Informacao);
// "Sim"/"Não" question; true for "Sim". `icone` Aviso shows the warning
// icon instead of the question mark; a script still gets a Pergunta.
bool Pergunta(const QString &texto, TTipoMensagem icone = TTipoMensagem::Pergunta);

// While set, no box opens: the script gets each message and, for a
// question, answers true for "Sim".
using TRoteiroMensagens = std::function<bool(TTipoMensagem, const QString &)>;
void DefineRoteiroMensagens(TRoteiroMensagens roteiro);
