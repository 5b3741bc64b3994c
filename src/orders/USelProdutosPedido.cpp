/*
 * Builds two dialogs for order entry: one collects the filter for adding many products to an order
 * at once, the other shows a product's complementary description read-only. In the first, the
 * group typed or picked is looked up in GruposProduto when the field is left, and Executar copies
 * the widgets into its output arguments once the window has closed. The grid choice counts only
 * where DMParametros has InGradeProdutos equal to 1. Both dialogs only read from the database;
 * acting on the filter is left to the caller.
 */
#include "orders/USelProdutosPedido.h"

#include "UAbreJanela.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/TREdit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TSelProdutosPedido::TSelProdutosPedido(QWidget *dono)
    : TJanelaPedido(dono, QStringLiteral("SelProdutosPedido"), QStringLiteral("Filtro de Produtos"))
{
    EscCancela = true;
    QFont f = font();
    f.setFamily(QStringLiteral("Tahoma"));
    setFont(f);
    btnOK->setText(QStringLiteral("OK"));
    btnCancela->setText(QStringLiteral("Cancela"));
    auto *v = new QVBoxLayout(this);
    for (const char *t : {"Atenção: tela utilizada para incluir vários Produtos de uma única vez no Pedido.",
                          "Utilize o(s) filtro(s) abaixo para trazer somente os Produtos desejados."}) {
        auto *l = new QLabel(QString::fromUtf8(t), this);
        l->setStyleSheet(QStringLiteral("color: red"));
        v->addWidget(l);
    }
    auto *g = new QGridLayout;
    auto *lg = new QLabel(QStringLiteral("Grupo/Linha"), this);
    EditGrupo = new TCustomMaskEdit(this);
    EditGrupo->setToolTip(QStringLiteral("Pressione F2 para consultar !"));
    EditGrupo->setFixedWidth(80);
    Nomeia(EditGrupo, QStringLiteral("CdGrupoProduto"));
    auto *sb = new QToolButton(this);
    sb->setText(QStringLiteral("..."));
    sb->setToolTip(QStringLiteral("Consulta Grupos/Linhas"));
    // Clicking the button does not take the focus, so the click itself does not set off the exit
    // check on a half-typed group.
    sb->setFocusPolicy(Qt::NoFocus);
    lbGrupo = new QLabel(QStringLiteral("[Todos]"), this);
    auto escolhe = [this] {
        // A key of 0 or less means nothing was picked, and the field keeps its text. After a pick
        // the exit check is called by hand, because setting the text does not refresh lbGrupo.
        const int k = EscolheChave(QStringLiteral("TBrwGruposProduto"), this);
        if (k > 0) {
            EditGrupo->setText(QString::number(k));
            EditGrupo->setFocus();
            Tenta([this] { EditGrupoExit(); });
        }
    };
    Escolha(EditGrupo, escolhe);
    connect(sb, &QToolButton::clicked, this, escolhe);
    Saida(EditGrupo, [this] { EditGrupoExit(); });
    g->addWidget(lg, 0, 0);
    auto *h = new QHBoxLayout;
    h->addWidget(EditGrupo);
    h->addWidget(sb);
    h->addWidget(lbGrupo, 1);
    g->addLayout(h, 0, 1);
    EditQuantidade = new TRealEdit(this);
    EditQuantidade->SetFormatSize(QStringLiteral("10.2"));
    EditQuantidade->SetValue(1.0);
    Decimal(EditQuantidade);
    g->addWidget(new QLabel(QStringLiteral("Quantidade"), this), 1, 0);
    g->addWidget(EditQuantidade, 1, 1);
    v->addLayout(g);
    gbGrade = new QGroupBox(QStringLiteral(" Grade "), this);
    auto *gl = new QVBoxLayout(gbGrade);
    rgGrade = new QButtonGroup(this);
    auto *r0 = new QRadioButton(QStringLiteral("Quantidade Única"), gbGrade);
    auto *r1 = new QRadioButton(QStringLiteral("Quantidade por Tamanho"), gbGrade);
    // The ids 0 and 1 are what checkedId() hands to the caller as InQuantidade, so they are part
    // of Executar's result and not just positions.
    rgGrade->addButton(r0, 0);
    rgGrade->addButton(r1, 1);
    r0->setChecked(true);
    gl->addWidget(r0);
    gl->addWidget(r1);
    gbGrade->setVisible(DMParametros && DMParametros->InGradeProdutos == 1);
    v->addWidget(gbGrade);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btnOK);
    b->addWidget(btnCancela);
    v->addLayout(b);
}

void TSelProdutosPedido::EditGrupoExit()
{
    bool ok = false;
    const int g = EditGrupo->text().trimmed().toInt(&ok);
    if (!ok || g <= 0) {
        lbGrupo->setText(QStringLiteral("[Todos]"));
        return;
    }
    if (!ValorUnico(QStringLiteral("SELECT 1 FROM GruposProduto WHERE CdGrupoProduto = :g"), {{QStringLiteral("g"), g}}).isValid())
        throw EErroValidacao(QStringLiteral("CdGrupoProduto"), FormataMsg(MsgNaoCadastrado, {QStringLiteral("Grupo de Produtos")}));
    lbGrupo->setText(DMParametros ? DMParametros->DescricaoGrupoProduto(g) : QString());
}

// The outputs are filled whatever button closed the window, so the caller must test for a result
// of 1 before using them.
int TSelProdutosPedido::Executar(int &CdGrupoProduto, Moeda &QtProduto, int &InQuantidade)
{
    const int r = AbreModal(*this);
    bool ok = false;
    CdGrupoProduto = EditGrupo->text().trimmed().toInt(&ok);
    if (!ok)
        CdGrupoProduto = 0;
    QtProduto = EditQuantidade->GetMoeda();
    // Once the window is hidden, isVisible() is false for the group box too, so the parameter is
    // tested as well. Without sized products the mode is 0, the same value as "Quantidade Única".
    InQuantidade = gbGrade->isVisible() || (DMParametros && DMParametros->InGradeProdutos == 1) ? rgGrade->checkedId() : 0;
    return r;
}

void TSelProdutosPedido::btnOKClick()
{
    PodeFechar = true;
    done(1);
}

void TSelProdutosPedido::btnCancelaClick()
{
    PodeFechar = true;
    // 2 keeps a cancel apart from the 1 that btnOKClick returns.
    done(2);
}

TSelObservacoesProduto::TSelObservacoesProduto(QWidget *dono) : QDialog(dono), Texto(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Observações do Produto"));
    QFont f = font();
    f.setFamily(QStringLiteral("Tahoma"));
    setFont(f);
    Texto->setReadOnly(true);
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Descrição Complementar do Produto / Observações"), this));
    v->addWidget(Texto);
    auto *b = new QPushButton(QStringLiteral("Fechar"), this);
    connect(b, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(b, 0, Qt::AlignRight);
    resize(520, 320);
}

int TSelObservacoesProduto::Executar(int CdProduto)
{
    // No row or a null description gives an empty string, so the window opens blank instead of
    // keeping the text of the product shown before.
    Texto->setPlainText(ValorUnico(QStringLiteral("SELECT DsDescricaoComplementar FROM Produtos WHERE CdProduto = :p"),
                                   {{QStringLiteral("p"), CdProduto}})
                            .toString());
    return AbreModal(*this);
}
