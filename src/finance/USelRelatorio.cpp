/*
 * Creates the date edits and buttons the report filters share, but places none of them: a derived
 * constructor does that with LinhaPeriodo and LinhaBotoes, and connects btnOK itself. FormShow
 * waits for the first show, when the derived object is complete. The derived print handler passes
 * its work to Imprime.
 */
#include "USelRelatorio.h"

#include "UMensagens.h"
#include "data/Erros.h"
#include "registry/UCadastro.h"
#include "widgets/UDateEdt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TSelRelatorio::TSelRelatorio(QWidget *dono, const QString &nome)
    : QDialog(dono)
{
    setObjectName(nome);
    setWindowTitle(QStringLiteral("Filtro do Relatório"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    DateEdt1 = new TDateEdt(this);
    DateEdt1->setObjectName(QStringLiteral("DateEdt1"));
    DateEdt2 = new TDateEdt(this);
    DateEdt2->setObjectName(QStringLiteral("DateEdt2"));
    btnOK = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *b : {btnOK, btnFechar}) {
        // With autoDefault on, Enter in a field would press one of these buttons.
        b->setAutoDefault(false);
        // The icon is looked up by the caption without its shortcut mark: "&Fechar" becomes
        // "Fechar".
        b->setIcon(GlifoBotao(b->text().remove(QLatin1Char('&')), this));
    }
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelRelatorio::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, such as a restore after minimizing; the flag
    // covers a later hide and show.
    if (!e->spontaneous() && !m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

QHBoxLayout *TSelRelatorio::LinhaPeriodo(const QString &dica)
{
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(DateEdt1);
    periodo->addWidget(new QLabel(QStringLiteral("até"), this));
    periodo->addWidget(DateEdt2);
    if (!dica.isEmpty())
        periodo->addWidget(new QLabel(dica, this));
    periodo->addStretch();
    return periodo;
}

QHBoxLayout *TSelRelatorio::LinhaBotoes()
{
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnFechar);
    return botoes;
}

bool TSelRelatorio::Imprime(const std::function<void()> &imprime)
{
    // Equal dates pass and give a one-day period.
    if (DateEdt1->GetDate() > DateEdt2->GetDate()) {
        MostraMensagem(QStringLiteral("Data Inicial não pode ser maior que a data Final !"), TTipoMensagem::Erro);
        return false;
    }
    btnOK->setEnabled(false);
    try {
        imprime();
    } catch (const EErro &e) {
        // Enabled before the message, so the button is ready when the message closes.
        btnOK->setEnabled(true);
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return false;
    }
    btnOK->setEnabled(true);
    return true;
}
