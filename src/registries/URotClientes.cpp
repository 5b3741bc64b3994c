/*
 * Gives the client windows their common pieces: document and phone texts, the system font, the
 * client picker and the row of code, button and name. CriaCampoCodigo only builds that row; the
 * caller places it, connects the button and later passes it to AplicaCodigo to check the typed
 * code. DMParametros may be null and is tested before each use.
 */
#include "URotClientes.h"

#include "UMensagens.h"
#include "URotinas.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

QString DocumentoCliente(int InTipoPessoa, const QString &CdCpf, const QString &CdCnpj)
{
    // The person kind alone decides: kind 0 without a CPF gives an empty text even if a CNPJ is
    // filled in.
    if (InTipoPessoa == 0 && !CdCpf.trimmed().isEmpty())
        return FormataCpf(CdCpf.trimmed());
    if (InTipoPessoa == 1 && !CdCnpj.trimmed().isEmpty())
        return FormataCnpj(CdCnpj.trimmed());
    return QString();
}

QString TelefoneComDdd(const QString &DsDdd, const QString &Numero)
{
    const QString n = Numero.trimmed();
    // "11" and "5550100" give "(11)5550100".
    return n.isEmpty() ? QString() : QStringLiteral("(") + DsDdd.trimmed() + QStringLiteral(")") + n;
}

void AplicaLetraSistema(QWidget *Janela)
{
    if (!DMParametros || DMParametros->DsLetraSistema.isEmpty())
        return;
    // Works on a copy of the window's font, so size and weight stay.
    QFont f = Janela->font();
    f.setFamily(DMParametros->DsLetraSistema);
    Janela->setFont(f);
}

QVariant EscolheClienteRegistrado(QWidget *dono)
{
    // Clients (kind 0), single pick.
    const QVariant cd = Escolhas::Escolhe(QStringLiteral("TBrwClientes"), dono, {0});
    // A cancelled pick becomes an invalid QVariant, so callers need only isValid().
    return cd.isValid() && cd.toInt() > 0 ? cd : QVariant();
}

QString NomeClienteRegistrado(int CdCliente)
{
    return DMParametros && DMParametros->ExisteCliente(CdCliente) ? DMParametros->NomeCliente(CdCliente) : QString();
}

TCampoCodigo CriaCampoCodigo(QWidget *dono, const QString &rotulo, const QString &nomeCodigo, const QString &nomeBotao,
                             const QString &dicaBotao, const QString &nomeNome, const QString &textoNome)
{
    TCampoCodigo c;
    c.Rotulo = new QLabel(rotulo, dono);
    c.Codigo = new QLineEdit(dono);
    c.Codigo->setObjectName(nomeCodigo);
    c.Codigo->setFixedWidth(80);
    c.Rotulo->setBuddy(c.Codigo);
    c.Botao = new QToolButton(dono);
    c.Botao->setObjectName(nomeBotao);
    c.Botao->setText(QStringLiteral("..."));
    c.Botao->setToolTip(dicaBotao);
    c.Botao->setFocusPolicy(Qt::NoFocus);
    c.Nome = new QLineEdit(textoNome, dono);
    c.Nome->setObjectName(nomeNome);
    c.Nome->setReadOnly(true);
    c.Nome->setFocusPolicy(Qt::NoFocus);
    c.Linha = new QHBoxLayout;
    c.Linha->addWidget(c.Codigo);
    c.Linha->addWidget(c.Botao);
    c.Linha->addWidget(c.Nome, 1);
    return c;
}

bool AplicaCodigo(const TCampoCodigo &campo, const QString &vazio, const QString &rotulo,
                  const std::function<QString(int)> &descricao, int *valor)
{
    // Zeroed first, so every early return leaves 0.
    if (valor)
        *valor = 0;
    bool ok = false;
    const int cd = campo.Codigo->text().trimmed().toInt(&ok);
    // Empty, non-numeric, zero or negative text means no choice, which is accepted.
    if (!ok || cd <= 0) {
        campo.Nome->setText(vazio);
        return true;
    }
    const QString nome = descricao(cd);
    if (nome.isEmpty()) {
        campo.Nome->setText(vazio);
        campo.Codigo->setFocus();
        MostraMensagem(FormataMsg(MsgNaoCadastrado, {rotulo}), TTipoMensagem::Erro);
        return false;
    }
    campo.Nome->setText(nome);
    if (valor)
        *valor = cd;
    return true;
}
