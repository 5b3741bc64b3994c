/*
 * Builds the amount rows of a settlement window, keeps the total in step with them, and checks the
 * amounts before posting. LinhasValores must run first, because it stores the dataset that
 * ValoresExit, AbreAlteracao, GravaBaixa and btnCancelaClick work on. AbreAlteracao remembers the
 * settled part as it stood on opening, and GravaBaixa measures a change against it. Refused
 * amounts raise EErroValidacao with the name of the field, before the post.
 */
#include "UJanelaBaixa.h"

#include "UDamTitulos.h"

#include "UAbreJanela.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "widgets/CustomDBEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void CancelaJanela(TJanelaPedido &janela, TDataSet &dados)
{
    // Only a pending edit is cancelled; a dataset that is not being edited is left alone.
    if (Editando(dados))
        dados.Cancel();
    // Set before reject, so whatever runs while closing already sees it true. As reject is
    // virtual, the cast still reaches an override.
    janela.PodeFechar = true;
    static_cast<QDialog &>(janela).reject();
}

const QString MsgValorBaixadoMaior = QStringLiteral("O Valor Baixado é maior que o Saldo do Título !");

bool BaixadoAcimaDoSaldo(bool Novo, const Moeda &Baixado, const Moeda &Anterior, const Moeda &Saldo)
{
    // With a balance of 100 a new 120 is refused, but raising 80 to 150 passes, as it grows by 70.
    // Exactly the balance passes.
    return Novo ? Baixado > Saldo : Baixado - Anterior > Saldo;
}

void SegueTotalBaixa(TDataSet &b)
{
    if (!Editando(b))
        return;
    b.FieldByName(QStringLiteral("VlBaixa")) =
        (b.FieldByName(QStringLiteral("VlBaixado")).AsMoeda() + b.FieldByName(QStringLiteral("VlAcrescimo")).AsMoeda() -
         b.FieldByName(QStringLiteral("VlDesconto")).AsMoeda())
            .ParaVariant();
}

void ConsisteValoresBaixa(TDataSet &b, const QString &rotuloBaixado)
{
    const std::pair<const char *, QString> valores[] = {{"VlBaixado", rotuloBaixado},
                                                        {"VlAcrescimo", QStringLiteral("Juros/Multa")},
                                                        {"VlDesconto", QStringLiteral("Desconto/Devolução")}};
    for (const auto &[campo, rotulo] : valores)
        if (b.FieldByName(QLatin1String(campo)).AsMoeda() < Moeda(0))
            throw EErroValidacao(QLatin1String(campo), QStringLiteral("O valor de %1 não pode ser negativo !").arg(rotulo));
    // Recomputed so that the check does not depend on ValoresExit having run: 10 + 0 - 15 gives -5
    // and is refused, naming the discount, the only amount subtracted.
    SegueTotalBaixa(b);
    if (b.FieldByName(QStringLiteral("VlBaixa")).AsMoeda() < Moeda(0))
        throw EErroValidacao(QStringLiteral("VlDesconto"), QStringLiteral("O Valor Total da Baixa não pode ser negativo !"));
}

// ---------------------------------------------------------------------------

TJanelaBaixa::TJanelaBaixa(QWidget *dono, const QString &nome, const QString &titulo)
    : TJanelaPedido(dono, nome, titulo)
{
}

void TJanelaBaixa::LinhasValores(QGridLayout *g, int &lin, TDataSet *baixa, int largura, const QString &rotuloBaixado)
{
    m_baixa = baixa;
    m_rotuloBaixado = rotuloBaixado;
    EditVlBaixado = Edit(baixa, QStringLiteral("VlBaixado"), true, false, largura);
    EditVlAcrescimo = Edit(baixa, QStringLiteral("VlAcrescimo"), true, false, largura);
    EditVlDesconto = Edit(baixa, QStringLiteral("VlDesconto"), true, false, largura);
    EditVlBaixa = Edit(baixa, QStringLiteral("VlBaixa"), false, false, largura);
    EditVlBaixa->SetReadOnly(true);
    EditVlBaixa->setFocusPolicy(Qt::NoFocus);
    const std::pair<QString, TCustomDBEdit *> valores[] = {{rotuloBaixado, EditVlBaixado},
                                                          {QStringLiteral("Juros/Multa"), EditVlAcrescimo},
                                                          {QStringLiteral("Desconto/Devolução"), EditVlDesconto},
                                                          {QStringLiteral("Vl.Total"), EditVlBaixa}};
    for (const auto &[r, e] : valores) {
        g->addWidget(new QLabel(r, this), lin, 0);
        // `lin` is the caller's counter: from 3, the rows take 3 to 6 and it comes back as 7.
        g->addWidget(e, lin++, 1, Qt::AlignLeft);
    }
    for (TCustomDBEdit *e : {EditVlBaixado, EditVlAcrescimo, EditVlDesconto})
        Saida(e, [this] { ValoresExit(); });
}

void GradeSobreBotoes(TJanelaPedido &janela, QGridLayout *g)
{
    g->setColumnStretch(1, 1);
    auto *hb = new QHBoxLayout;
    hb->addStretch();
    hb->addWidget(janela.btnOK);
    hb->addWidget(janela.btnCancela);
    // Built on the window itself, this becomes its layout, so the window must not have one yet.
    auto *v = new QVBoxLayout(&janela);
    v->addLayout(g);
    v->addStretch();
    v->addLayout(hb);
}

void TJanelaBaixa::ValoresExit() { SegueTotalBaixa(*m_baixa); }

int TJanelaBaixa::Mostra()
{
    btnOK->setEnabled(!TDMTitulos::NivelSomenteConsulta());
    return AbreModal(*this);
}

int TJanelaBaixa::AbreAlteracao()
{
    if (m_baixa->IsEmpty())
        return 0;
    m_baixa->Edit();
    // Read before the window is shown, so that it holds the value from before any typing.
    VlBaixadoAnterior = m_baixa->FieldByName(QStringLiteral("VlBaixado")).AsMoeda();
    return Mostra();
}

void TJanelaBaixa::GravaBaixa(const std::function<Moeda()> &saldo)
{
    TDataSet &b = *m_baixa;
    ConsisteValoresBaixa(b, m_rotuloBaixado);
    const Moeda baixado = b.FieldByName(QStringLiteral("VlBaixado")).AsMoeda();
    // The balance is asked for only once the amounts have passed. A refusal here skips the post
    // and leaves the dataset in edit.
    if (BaixadoAcimaDoSaldo(m_novo, baixado, VlBaixadoAnterior, saldo()))
        throw EErroValidacao(QStringLiteral("VlBaixado"), MsgValorBaixadoMaior);
    if (Editando(b))
        b.Post();
}

void TJanelaBaixa::btnCancelaClick() { CancelaJanela(*this, *m_baixa); }
