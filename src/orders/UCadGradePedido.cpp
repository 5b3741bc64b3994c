/*
 * Adds, changes or deletes one row of DM.TabGradePedido, using the item, grid, size and colour
 * keys held in the module. Adding and changing open the dataset, put the row in insert or edit,
 * fill the size list and show the window; the list is filled after the opening because it reads
 * the current row. OK takes the size code back out of the chosen label and posts; Cancela drops
 * the edit, and the destructor closes the dataset.
 */
#include "orders/UCadGradePedido.h"

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "widgets/CustomDBEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

TCadGradePedido::TCadGradePedido(QWidget *dono, TDMPedidos &dm)
    : TJanelaPedido(dono, QStringLiteral("CadGradePedido"), QStringLiteral("Grade do Item do Pedido")), DM(dm)
{
    EscCancela = true;
    cbGrade = new QComboBox(this);
    Nomeia(cbGrade, QStringLiteral("cbGrade"));
    auto *f = new QFormLayout(this);
    f->addRow(QStringLiteral("Grade"), cbGrade);
    f->addRow(QStringLiteral("Cor"), Edit(DM.TabGradePedido, QStringLiteral("DsCor")));  // as typed
    f->addRow(QStringLiteral("Qtde."), Edit(DM.TabGradePedido, QStringLiteral("QtProduto"), true));
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btnOK);
    b->addWidget(btnCancela);
    f->addRow(b);
}

TCadGradePedido::~TCadGradePedido()
{
    DM.TabGradePedido->Close();
}

void TCadGradePedido::PreencheTamanhos()
{
    cbGrade->clear();
    TQuery q;
    q.SQL = QStringLiteral("SELECT CdItemGrade, DsVariacao FROM ItensGrade WHERE CdGrade = :g ORDER BY CdItemGrade");
    q.SetParam(QStringLiteral("g"), DM.CdGradeAtual);
    q.Open();
    // The label carries the size code, as in "M [2]", and btnOKClick reads it back from that text,
    // so the two places have to change together.
    for (q.First(); !q.Eof(); q.Next())
        cbGrade->addItem(q.FieldByName(QStringLiteral("DsVariacao")).AsString() + QStringLiteral(" [") +
                         q.FieldByName(QStringLiteral("CdItemGrade")).AsString() + QStringLiteral("]"));
    const TDataSet &g = *DM.TabGradePedido;
    auto &gg = const_cast<TDataSet &>(g);
    const QString rotulo = DMParametros ? DMParametros->VariacaoGrade(gg.FieldByName(QStringLiteral("CdGrade")).AsInteger(),
                                                                      gg.FieldByName(QStringLiteral("CdItemGrade")).AsInteger())
                                        : QString();
    // Starts from the first size, or -1 when the grid has none; a label matching the row's
    // variation replaces that choice. The comparison uses the text before " [", so "M [2]" is
    // compared as "M".
    int escolhido = cbGrade->count() > 0 ? 0 : -1;
    for (int i = 0; i < cbGrade->count(); ++i)
        if (!rotulo.isEmpty() && cbGrade->itemText(i).section(QStringLiteral(" ["), 0, 0) == rotulo)
            escolhido = i;  // the last of repeated labels
    cbGrade->setCurrentIndex(escolhido);
}

int TCadGradePedido::NovoItemGrade()
{
    DM.AbreGrade(DM.CdItemAtual, 0, 0, QString());
    DM.TabGradePedido->Append();
    PreencheTamanhos();
    return AbreModal(*this);
}

int TCadGradePedido::AlteraItemGrade(bool)
{
    DM.AbreGrade(DM.CdItemAtual, DM.CdGradeAtual, DM.CdItemGradeAtual, DM.DsCorAtual);
    // The row may not exist; 0 then tells the caller that no window was shown, as opposed to 1 for
    // OK and 2 for Cancela.
    if (DM.TabGradePedido->IsEmpty())
        return 0;
    DM.TabGradePedido->Edit();
    PreencheTamanhos();
    return AbreModal(*this);
}

void TCadGradePedido::ExcluiItemGrade()
{
    if (!Pergunta(MsgConfirmaExclusao))
        return;
    DM.AbreGrade(DM.CdItemAtual, DM.CdGradeAtual, DM.CdItemGradeAtual, DM.DsCorAtual);
    if (!DM.TabGradePedido->IsEmpty())
        DM.TabGradePedido->Delete();
}

void TCadGradePedido::btnOKClick()
{
    TDataSet &g = *DM.TabGradePedido;
    try {
        // What is still in the boxes has to reach the row before the quantity is tested.
        TFieldDataLink::AtualizaRegistro(g);
        if (g.State() == TEstadoDataSet::dsEdit || g.State() == TEstadoDataSet::dsInsert) {
            if (g.FieldByName(QStringLiteral("QtProduto")).AsMoeda() < Moeda::DeBruto(100))
                throw EErroValidacao(QStringLiteral("QtProduto"), FormataMsg(MsgNaoInformado, {QStringLiteral("Quantidade")}));
            // A grid without sizes leaves nothing to save the row under.
            if (cbGrade->currentIndex() < 0)
                throw EErroValidacao(QStringLiteral("cbGrade"), FormataMsg(MsgNaoInformado, {QStringLiteral("Grade")}));
            const QString t = cbGrade->currentText();
            // From "M [2]" this takes "2]", cuts it at the closing bracket and gets 2. Text that
            // is no number gives 0, and the row then keeps the keys it has.
            const int tam = t.mid(t.indexOf(QLatin1Char('[')) + 1, 50).section(QLatin1Char(']'), 0, 0).trimmed().toInt();
            if (tam > 0) {
                g.FieldByName(QStringLiteral("CdGrade")) = DM.CdGradeAtual;
                g.FieldByName(QStringLiteral("CdItemGrade")) = tam;
            }
            // Left in the module so that the colour outlasts this window and its dataset.
            DM.DsUltimaCor = g.FieldByName(QStringLiteral("DsCor")).AsString();
            g.Post();
        }
    } catch (const std::exception &e) {
        // A failed check or Post leaves the window open, so the user can correct the row and press
        // OK again.
        MostraErro(e);
        return;
    }
    PodeFechar = true;
    done(1);
}

void TCadGradePedido::btnCancelaClick()
{
    TDataSet &g = *DM.TabGradePedido;
    if (g.State() == TEstadoDataSet::dsEdit || g.State() == TEstadoDataSet::dsInsert)
        g.Cancel();
    PodeFechar = true;
    done(2);
}
