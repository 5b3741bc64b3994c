#pragma once
// Texts and controls shared by the client windows and reports: the person's
// document and phone numbers as printed, the system font, the client picker
// and a code filter (code edit, picker button and the name beside it).

#include <QString>
#include <QVariant>
#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// The CPF of a natural person (0) or the CNPJ of a company (1), formatted;
// empty for any other kind or a missing number.
QString DocumentoCliente(int InTipoPessoa, const QString &CdCpf, const QString &CdCnpj);
// "(" + area code + ")" + number; empty when the number is blank.
QString TelefoneComDdd(const QString &DsDdd, const QString &Numero);
// The window takes the configured system font, when one is set.
void AplicaLetraSistema(QWidget *Janela);
// The client browse as a picker of clients; null when nothing was picked.
QVariant EscolheClienteRegistrado(QWidget *dono);

// A code filter on one line: caption, code edit, picker button and the
// read-only name.
struct TCampoCodigo {
    QLabel *Rotulo;
    QLineEdit *Codigo;
    QToolButton *Botao;
    QLineEdit *Nome;
    QHBoxLayout *Linha;  // code, button and name (the caption is apart)
};
TCampoCodigo CriaCampoCodigo(QWidget *dono, const QString &rotulo, const QString &nomeCodigo, const QString &nomeBotao,
                             const QString &dicaBotao, const QString &nomeNome, const QString &textoNome);
// Applies the typed code: not a positive number shows `vazio` (value 0);
// a code whose `descricao` is empty is not registered: `vazio`, the focus
// back and "<rotulo> não cadastrado(a) !", false; otherwise its name.
bool AplicaCodigo(const TCampoCodigo &campo, const QString &vazio, const QString &rotulo,
                  const std::function<QString(int)> &descricao, int *valor = nullptr);
// The name of a registered client; empty when there is none.
QString NomeClienteRegistrado(int CdCliente);
