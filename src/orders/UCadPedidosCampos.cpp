// The order window's header fields: what leaving each code or date checks and fills.

#include "orders/UCadPedidos.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "URotinasBanco.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "orders/UCadItensPedido.h"
#include "orders/UCadPedidosInterno.h"
#include "orders/UDamPedidos.h"
#include "orders/USelProdutosPedido.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBDate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CadPedidosInterno;

// ---------------------------------------------------------------- header fields

void TCadPedidos::DBEditCdFilialExit()
{
    // Confere lets an empty code pass; a filled one with no row in the table throws EErroValidacao
    // carrying the field's name. Nothing here catches it, so whoever calls the exit handler must.
    Confere(DM.TabPedidos->FieldByName(QStringLiteral("CdFilial")), "Filiais", "CdFilial", QStringLiteral("Filial"));
}

void TCadPedidos::DBEditCdListaPrecoExit()
{
    Confere(DM.TabPedidos->FieldByName(QStringLiteral("CdListaPreco")), "ListaPrecos", "CdListaPreco",
            QStringLiteral("Lista de Preços"));
}

void TCadPedidos::DBEditCdMoedaExit()
{
    // The lambda runs just for a filled code, so an empty currency never touches DMParametros; a
    // filled one needs that module to exist already. The works, status and model checks below
    // follow the same rule.
    ConfereCodigo(DM.TabPedidos->FieldByName(QStringLiteral("CdMoeda")), [](int c) { return DMParametros->ExisteMoeda(c); },
                  QStringLiteral("Moeda"));
}

void TCadPedidos::DBEditCdObraExit()
{
    ConfereCodigo(DM.TabPedidos->FieldByName(QStringLiteral("CdObra")), [](int c) { return DMParametros->ExisteObra(c); },
                  QStringLiteral("Obra"));
}

void TCadPedidos::DBEditCdStatusExit()
{
    ConfereCodigo(DM.TabPedidos->FieldByName(QStringLiteral("CdStatus")), [](int c) { return DMParametros->ExisteStatus(c); },
                  QStringLiteral("Status"));
}

void TCadPedidos::DBEditCdModeloExit()
{
    ConfereCodigo(DM.TabPedidos->FieldByName(QStringLiteral("CdModelo")),
                  [](int c) { return DMParametros->ExisteModeloProposta(c); }, QStringLiteral("Modelo de proposta"));
}

// The caller names the order field, so one check serves any field that holds a carrier code; the
// code is looked up in Transpor in each case.
void TCadPedidos::DBEditCdTransportadoraExit(const QString &campo)
{
    Confere(DM.TabPedidos->FieldByName(campo), "Transpor", "CdTransportadora", QStringLiteral("Transportadora"));
}

// Chooses which commission panels show, from the parameters and the current row. The firm, agent
// and client handlers call it again after changing the row, so it has to give the right picture
// from any earlier state.
void TCadPedidos::ConfiguraComissao()
{
    // Panels are found by object name and used without a null test, so a window that has
    // gbFinanceiro must also have all the panels named here.
    auto *gf = findChild<QGroupBox *>(QStringLiteral("gbFinanceiro"));
    if (!gf)
        return;
    auto painel = [this](const char *nome) { return findChild<QWidget *>(QLatin1String(nome)); };
    // Hiding these four first means that an order without a row, or without a firm, ends with none
    // of them showing.
    for (const char *n : {"pnComissao", "pnBaseCalculo", "pnComissao2", "pnComissaoFixa"})
        painel(n)->hide();
    const bool vuz = DMParametros && DMParametros->DsSigla == QLatin1String("vuz");
    painel("pnMargemBruta")->setVisible(vuz);
    painel("pnContainers")->setVisible(vuz);
    TDataSet &p = *DM.TabPedidos;
    if (!TemLinha(p))
        return;
    const TField &firma = p.FieldByName(QStringLiteral("CdFornecedor"));
    // isHidden tells whether the box itself was hidden, so the test also works before the window
    // is first shown, when isVisible would still be false.
    if (!firma.IsNull() && !gf->isHidden()) {
        // A firm whose setting is 1 gets pnComissaoFixa alone; any other value gets the three
        // percentage panels instead. The two groups never show together.
        const bool fixa = DMParametros->ComissaoFixaFornecedor(firma.AsInteger()) == 1;
        for (const char *n : {"pnComissao", "pnBaseCalculo", "pnComissao2"})
            painel(n)->setVisible(!fixa);
        painel("pnComissaoFixa")->setVisible(fixa);
    }
    lbComissao2->setText(p.FieldByName(QStringLiteral("InComissao2")).AsInteger() == 1 ? QStringLiteral("% Comissão Fixo")
                                                                                      : QStringLiteral("% Fração Comissão"));
}

void TCadPedidos::cbBaseCalculoComissaoExit()
{
    TDataSet &p = *DM.TabPedidos;
    if (!TemLinha(p))
        return;
    if (!Editando(p))
        p.Edit();
    // The combo's position is the stored value, so reordering its entries would change what saved
    // orders mean.
    p.FieldByName(QStringLiteral("InBaseCalculoComissao")) = cbBaseCalculoComissao->currentIndex();
}

// Acts just on an order being inserted: changing the date of a stored one leaves its validity and
// its number alone.
void TCadPedidos::DBDate1Exit()
{
    TDataSet &p = *DM.TabPedidos;
    const TField &data = p.FieldByName(QStringLiteral("DtProposta"));
    if (p.State() != TEstadoDataSet::dsInsert || data.IsNull())
        return;
    // With NrDiasProposta at 15, a proposal dated 10 March is valid until 25 March.
    p.FieldByName(QStringLiteral("DtValidade")) = data.AsDateTime().addDays(DMParametros->NrDiasProposta);
    // InStatus 0 takes its number from the proposal sequence, anything else from the order
    // sequence. DBEditCdFornecedorExit makes the same choice, so keep the two in step.
    if (p.FieldByName(QStringLiteral("InStatus")).AsInteger() == 0)
        DM.ProximoNrProposta();
    else
        DM.ProximoNrPedido();
}

void TCadPedidos::DBEditPropostaSeqExit()
{
    if (!DMParametros || DMParametros->InNumeracaoPropPed != 1 || !Editando(*DM.TabPedidos))
        return;
    DM.AtualizaNrDigitado();
}

// The result tells the caller whether to go on: false comes back just when the number already
// exists and the user declines. No row, a blank number or an unknown number gives true without a
// question.
bool TCadPedidos::DBEditPedidoFabricaExit()
{
    TDataSet &p = *DM.TabPedidos;
    if (!TemLinha(p))
        return true;
    const QString nr = p.FieldByName(QStringLiteral("NrPedidoFabrica")).AsString();
    if (nr.trimmed().isEmpty() || !DM.ExistePedidoFabrica(nr))
        return true;
    return Pergunta(QStringLiteral("ATENÇÃO: Já existe um Pedido cadastrado com este número.\rDeseja Continuar ?"));
}

// Moves the installments' base date to the delivery date, but just while the base still equals the
// closing date, which is how DBDateDtPedidoExit leaves it. A base date that differs is taken as
// chosen and kept.
void TCadPedidos::DBDatePrevEntregaExit()
{
    auto *caixa = findChild<QGroupBox *>(QStringLiteral("gbParcelas"));
    TDataSet &p = *DM.TabPedidos;
    if (!caixa || caixa->isHidden() || !Editando(p))
        return;
    const TField &entrega = p.FieldByName(QStringLiteral("DtEntrega"));
    TField &base = p.FieldByName(QStringLiteral("DtParcelamento"));
    // An emptied delivery date leaves the base date alone.
    if (entrega.IsNull() || base.IsNull() || base.AsDateTime() != p.FieldByName(QStringLiteral("DtFechamento")).AsDateTime())
        return;
    // Closing and base on 1 March with delivery on the 20th put the base on the 20th. Changing
    // delivery to the 25th afterwards leaves it there, since base and closing now differ.
    base = entrega.Value();
}

// Validates the firm, then loads its defaults into the order. Both checks come before the first
// write, so a refused firm leaves the other fields as they were.
void TCadPedidos::DBEditCdFornecedorExit()
{
    TDataSet &p = *DM.TabPedidos;
    TField &f = p.FieldByName(QStringLiteral("CdFornecedor"));
    if (f.IsNull())
        return;
    const QString rotulo = RotuloFornecedor.isEmpty() ? QStringLiteral("Representada") : RotuloFornecedor;
    Confere(f, "Fornecedores", "CdFornecedor", rotulo);
    const int cd = f.AsInteger();
    if (DMParametros->StatusFornecedor(cd) == 0)
        throw EErroValidacao(f.FieldName(), FormataMsg(MsgCadastroInativo, {rotulo}));
    // On a stored order an unchanged firm stops here; otherwise merely passing through the field
    // would overwrite commission, freight and notes the clerk had adjusted. During insertion the
    // defaults are loaded on each exit.
    if (p.State() != TEstadoDataSet::dsInsert && f.Value() == m_fornecedor)
        return;
    if (!Editando(p))
        p.Edit();
    ConfiguraComissao();
    p.FieldByName(QStringLiteral("PcComissao")) = V(DMParametros->ComissaoFornecedor(cd));
    const int cond = DMParametros->CondicaoFornecedor(cd);
    // The payment term is replaced just when the firm has one of its own, whereas commission and
    // freight are overwritten in any case.
    if (cond > 0)
        p.FieldByName(QStringLiteral("CdCondicao")) = cond;
    p.FieldByName(QStringLiteral("InFrete")) = DMParametros->FreteFornecedor(cd);
    // The clamp keeps the combo's index at 0 or 1 whatever number the firm holds; the field above
    // takes the number as it is.
    cbFrete->setCurrentIndex(std::clamp(DMParametros->FreteFornecedor(cd), 0, 1));
    const QString texto = ValorUnico(QStringLiteral("SELECT DsTextoProposta FROM Fornecedores WHERE CdFornecedor = :f"),
                                     {{QStringLiteral("f"), cd}})
                              .toString();
    // A firm with a proposal text replaces the order's notes with it; one without leaves them
    // untouched.
    if (!texto.isEmpty())
        p.FieldByName(QStringLiteral("DsObservacoes")) = texto;
    // The search comes after the firm's own percentage has been written, so reversing the two
    // would let the firm's default overwrite what the search had set. The panels are then arranged
    // again from the updated row.
    if (!p.FieldByName(QStringLiteral("CdRepresentante")).IsNull()) {
        DM.BuscaComissao();
        ConfiguraComissao();
    }
    if (p.FieldByName(QStringLiteral("InStatus")).AsInteger() == 0)
        DM.ProximoNrProposta();
    else
        DM.ProximoNrPedido();
    // Remembered last, so an exception on the way leaves the old firm here and the next exit loads
    // the defaults again.
    m_fornecedor = f.Value();
}

// Checks the agent and searches the commission again when the code differs from the remembered
// one. With inserindo true the search runs even for the same code, because a new order's other
// fields may have changed since.
void TCadPedidos::AgenteExit(bool inserindo)
{
    TDataSet &p = *DM.TabPedidos;
    TField &f = p.FieldByName(QStringLiteral("CdRepresentante"));
    if (f.IsNull())
        return;
    Confere(f, "Represen", "CdRepresentante", QStringLiteral("Vendedor"));
    if (DMParametros->StatusRepresentante(f.AsInteger()) == 0)
        throw EErroValidacao(f.FieldName(), FormataMsg(MsgCadastroInativo, {QStringLiteral("Vendedor")}));
    if (inserindo || f.Value() != m_representante) {
        if (!Editando(p))
            p.Edit();
        DM.BuscaComissao();
        ConfiguraComissao();
    }
    // Set after the search, so a search that throws is repeated on the next exit.
    m_representante = f.Value();
}

void TCadPedidos::DBEditCdVendedorExit()
{
    AgenteExit(DM.TabPedidos->State() == TEstadoDataSet::dsInsert);
}

void TCadPedidos::DBEditCdCondicaoExit()
{
    TDataSet &p = *DM.TabPedidos;
    TField &c = p.FieldByName(QStringLiteral("CdCondicao"));
    Confere(c, "Condpag", "CdCondicao", QStringLiteral("Condição de Pagto."));
    if (c.IsNull())
        return;
    const int firma = p.FieldByName(QStringLiteral("CdFornecedor")).AsInteger();
    // The count for term 0 tells whether the firm restricts its terms at all. At zero any
    // registered term is accepted; above zero the chosen term must have a count of its own.
    if (DMParametros->ContaCondicoesFornecedor(firma, 0) > 0 &&
        DMParametros->ContaCondicoesFornecedor(firma, c.AsInteger()) == 0)
        throw EErroValidacao(c.FieldName(), MsgCondicaoNaoPermitida);
}

// Resolves the typed client, refuses it or writes it to the order, then fills in what the client's
// record suggests. The throws come before the first write, so a refused client leaves the order
// and m_cliente unchanged.
void TCadPedidos::EditCdClienteExit()
{
    const QString texto = EditCdCliente->text().trimmed();
    if (texto.isEmpty() || texto == m_cliente)
        return;
    TDataSet &p = *DM.TabPedidos;
    const int firma = p.FieldByName(QStringLiteral("CdFornecedor")).AsInteger();
    // The firm's own code for a client wins over our number: if the firm knows client 340 as "12",
    // typing 12 gives 340, not client 12. Text that is neither becomes 0 through toInt.
    int cd = DMParametros->ClientePorCodigoFabrica(firma, texto);
    if (cd <= 0)
        cd = texto.toInt();
    TQuery c;
    c.SQL = QStringLiteral(
        "SELECT C.InStatus, C.CdRepresentante, C.CdCondicao, C.CdTransportadora, C.CdListaPreco, C.CdCidade,"
        "       C.DsTelefone, C.DsFax, C.PcIcms FROM Clientes C WHERE C.CdCliente = :c");
    c.SetParam(QStringLiteral("c"), cd);
    c.Open();
    if (c.IsEmpty())
        throw EErroValidacao(QStringLiteral("CdCliente"), FormataMsg(MsgNaoCadastrado, {QStringLiteral("Cliente")}));
    auto cf = [&](const char *n) -> TField & { return c.FieldByName(QLatin1String(n)); };
    auto pf = [&](const char *n) -> TField & { return p.FieldByName(QLatin1String(n)); };
    const bool inserindo = p.State() == TEstadoDataSet::dsInsert;
    // A null status counts as active. An inactive client stops a new order here, while an order
    // already stored goes on and gets just the warning further down.
    if (cf("InStatus").AsInteger() == 0 && !cf("InStatus").IsNull() && inserindo)
        throw EErroValidacao(QStringLiteral("CdCliente"), MsgClienteInativo);
    m_cliente = texto;
    if (!Editando(p))
        p.Edit();
    pf("CdCliente") = cd;
    EditCdCliente->setText(QString::number(cd));
    // The box now shows the resolved number, so that is what must be remembered. If "A7" became
    // 340 and "A7" stayed here, the next exit would see a change and run everything again.
    m_cliente = EditCdCliente->text();
    const QString calc = pf("DsClienteCalc").AsString();
    EditDsCliente->setText(calc.isEmpty() ? pf("DsCliente").AsString() : calc);
    if (cf("InStatus").AsInteger() == 0 && !cf("InStatus").IsNull())
        MostraMensagem(FormataMsg(MsgCadastroInativo, {QStringLiteral("Cliente")}), TTipoMensagem::Aviso);
    // From here to the price list, the client's defaults go just into empty fields, so what the
    // order already holds survives. A code of zero or less in the client's record means there is
    // none.
    if (cf("CdRepresentante").AsInteger() > 0 && pf("CdRepresentante").IsNull()) {
        pf("CdRepresentante") = cf("CdRepresentante").AsInteger();
        DM.BuscaComissao();
        ConfiguraComissao();
    }
    if (pf("CdCondicao").IsNull()) {
        // The term agreed between this client and this firm comes first; below 1, the client's
        // most recent order supplies it. NULLS LAST keeps orders without a closing date from
        // counting as the latest, and CdPedido settles equal dates.
        const int t = DMParametros->CondicaoClienteFornecedor(firma, cd);
        if (t >= 1) {
            pf("CdCondicao") = t;
        } else {
            const QVariant u = ValorUnico(QStringLiteral("SELECT CdCondicao FROM Pedidos WHERE CdCliente = :c"
                                                         " ORDER BY DtFechamento DESC NULLS LAST, CdPedido DESC LIMIT 1"),
                                          {{QStringLiteral("c"), cd}});
            if (u.isValid() && !u.isNull() && u.toInt() > 0)
                pf("CdCondicao") = u.toInt();
        }
    }
    if (cf("CdTransportadora").AsInteger() > 0 && pf("CdTransportadora").IsNull())
        pf("CdTransportadora") = cf("CdTransportadora").AsInteger();
    if (cf("CdListaPreco").AsInteger() > 0 && pf("CdListaPreco").IsNull())
        pf("CdListaPreco") = cf("CdListaPreco").AsInteger();
    const int cidade = cf("CdCidade").AsInteger();
    // Without a city there is no area code to add, so the numbers are copied as registered. In
    // both branches they replace the order's own, unlike the defaults above.
    if (cidade <= 0) {
        if (!cf("DsTelefone").IsNull())
            pf("DsTelefone") = cf("DsTelefone").AsString();
        if (!cf("DsFax").IsNull())
            pf("DsFax") = cf("DsFax").AsString();
    } else {
        // Country code 55, area code 11 and "5555-0100" give "+55(11)5555-0100"; the simple entry,
        // or a city without a country code, gives "(11)5555-0100".
        const QString ddi = m_simples ? QString() : DMParametros->DdiCidade(cidade).trimmed();
        const QString prefixo = (ddi.isEmpty() ? QString() : QStringLiteral("+") + ddi) + QStringLiteral("(") +
                                DMParametros->DddCidade(cidade) + QStringLiteral(")");
        // The prefix can make the number longer than the order's field, so it is cut to the
        // field's size, or to 50 characters when the field declares none.
        if (!cf("DsTelefone").AsString().trimmed().isEmpty())
            pf("DsTelefone") = (prefixo + cf("DsTelefone").AsString()).left(pf("DsTelefone").Size() > 0 ? pf("DsTelefone").Size() : 50);
        if (!cf("DsFax").AsString().trimmed().isEmpty())
            pf("DsFax") = (prefixo + cf("DsFax").AsString()).left(pf("DsFax").Size() > 0 ? pf("DsFax").Size() : 50);
    }
    if (DMParametros->RegraIcmsFilial(pf("CdFilial").AsString()) == 0) {
        // The rate for the two states is the starting point, and a positive rate in the client's
        // record beats it: 12 by state and 7 for the client give 7, while 0 for the client keeps
        // 12.
        Moeda icms = DMParametros->AliquotaIcms(DMParametros->CdEstado, DMParametros->EstadoCliente(cd));
        if (cf("PcIcms").AsMoeda() > Moeda())
            icms = cf("PcIcms").AsMoeda();
        pf("PcIcms") = V(icms);
    }
    // Restrictions warn without stopping: the client has already been written to the order.
    const QString motivo = DM.MotivoBloqueio(cd);
    if (!motivo.isEmpty())
        MostraMensagem(QStringLiteral("Cliente possui Restrições Cadastrais: ") + motivo + QStringLiteral(" !"),
                       TTipoMensagem::Aviso);
    // The simple entry ends here, without panels or contacts; the name box is open for typing just
    // while the order has no client code.
    if (m_simples) {
        EditDsCliente->setEnabled(pf("CdCliente").IsNull());
        return;
    }
    ConfiguraComissao();
    DM.qPessoas->Close();
    DM.qPessoas->SetParam(QStringLiteral("CdCliente"), cd);
    DM.qPessoas->Open();
    // Clearing the combo also clears its typed text, so the contact is saved first and put back
    // once the new client's list is loaded.
    const QString contato = ComboBox1->currentText();
    ComboBox1->clear();
    for (DM.qPessoas->First(); !DM.qPessoas->Eof(); DM.qPessoas->Next())
        ComboBox1->addItem(DM.qPessoas->FieldByName(QStringLiteral("DsPessoa")).AsString());
    ComboBox1->setEditText(contato);
    // The cursor jumps to the contact unless the first page is showing or OK has the focus, so
    // pressing OK straight from the client box doesn't lose the button its focus.
    if (PageControl1->currentIndex() != 0 && QApplication::focusWidget() != btnOK)
        ComboBox1->setFocus();
}

void TCadPedidos::ComboBox1Exit()
{
    TDataSet &p = *DM.TabPedidos;
    if (!TemLinha(p))
        return;
    const QString nome = ComboBox1->currentText().trimmed();
    // An unchanged name returns before Edit, so passing through the box doesn't put the order in
    // edit mode.
    if (nome == p.FieldByName(QStringLiteral("DsPessoaContato")).AsString())
        return;
    if (!Editando(p))
        p.Edit();
    // An emptied contact is stored as null rather than as an empty string.
    p.FieldByName(QStringLiteral("DsPessoaContato")) = nome.isEmpty() ? QVariant() : QVariant(nome.left(50));
    // An e-mail already on the order is kept, even when the contact changes.
    if (!p.FieldByName(QStringLiteral("DsEmail")).AsString().isEmpty() || nome.isEmpty())
        return;
    // Only the order's client's contacts: a namesake at another client must
    // never receive this order.
    const QVariant email = ValorUnico(
        QStringLiteral("SELECT DsEmail FROM Pessoas WHERE CdCliente = :c AND DsPessoa = :n"
                       " AND COALESCE(DsEmail, '') <> '' ORDER BY CdPessoa LIMIT 1"),
        {{QStringLiteral("c"), p.FieldByName(QStringLiteral("CdCliente")).Value()}, {QStringLiteral("n"), nome}});
    if (email.isValid() && !email.toString().isEmpty())
        p.FieldByName(QStringLiteral("DsEmail")) = email.toString();
}

void TCadPedidos::DBDateDtPedidoExit()
{
    TDataSet &p = *DM.TabPedidos;
    if (!Editando(p))
        return;
    // Both dates take the closing date as it is, null included. This also undoes a base date moved
    // by DBDatePrevEntregaExit, and makes base and closing equal again, which is what that handler
    // tests.
    p.FieldByName(QStringLiteral("DtParcelamento")) = p.FieldByName(QStringLiteral("DtFechamento")).Value();
    p.FieldByName(QStringLiteral("DtProposta")) = p.FieldByName(QStringLiteral("DtFechamento")).Value();
}

// Works in one of two ways. With CdCliente above zero, that client's own delivery and billing
// addresses fill both sides; otherwise the main address of another client fills one side. Callers
// pass 0 for what doesn't apply.
void TCadPedidos::PreencheEnderecos(int CdCliente, int CdClienteEntrega, int CdClienteCobranca)
{
    TDataSet &a = *DM.TabAuxPedidos;
    if (!TemLinha(a))
        return;
    if (!Editando(a))
        a.Edit();
    // A missing value leaves the field as it was instead of clearing it; with soTexto, blank text
    // counts as missing too.
    auto poe = [&](const QString &campo, const QVariant &v, bool soTexto = false) {
        if (v.isNull() || !v.isValid() || (soTexto && v.toString().trimmed().isEmpty()))
            return;
        a.FieldByName(campo) = v;
    };
    TQuery c;
    c.SQL = QStringLiteral("SELECT * FROM Clientes WHERE CdCliente = :c");
    // Reads whichever row c holds when it is called, so it must come after Open. The invalid
    // QVariant returned for a blank phone makes poe skip the field.
    auto fone = [&]() -> QVariant {
        const QString t = c.FieldByName(QStringLiteral("DsTelefone")).AsString();
        if (t.trimmed().isEmpty())
            return {};
        return QStringLiteral("(") + DMParametros->DddCidade(c.FieldByName(QStringLiteral("CdCidade")).AsInteger()) +
               QStringLiteral(")") + t;
    };
    if (CdCliente > 0) {
        c.SetParam(QStringLiteral("c"), CdCliente);
        c.Open();
        if (c.IsEmpty())
            return;
        // Source and target share a name here, such as DsEnderecoEntrega in both, except the
        // phone: the client's single number goes to both sides.
        for (const QString &s : {QStringLiteral("Entrega"), QStringLiteral("Cobranca")}) {
            for (const char *n : {"DsEndereco", "DsComplemento", "CdCep", "CdCidade"})
                poe(QLatin1String(n) + s, c.FieldByName(QLatin1String(n) + s).Value());
            poe(QStringLiteral("DsTelefone") + s, fone());
        }
        return;
    }
    // Delivery wins if both codes are given, and the billing one is then ignored, so each call
    // fills one side.
    const int outro = CdClienteEntrega > 0 ? CdClienteEntrega : CdClienteCobranca;
    if (outro <= 0)
        return;
    const QString s = CdClienteEntrega > 0 ? QStringLiteral("Entrega") : QStringLiteral("Cobranca");
    c.SetParam(QStringLiteral("c"), outro);
    c.Open();
    if (c.IsEmpty())
        return;
    // The other client's main columns have no suffix, just the targets do: CdCidade goes to
    // CdCidadeCobranca for a billing client.
    for (const char *n : {"DsEndereco", "DsComplemento", "CdCep", "CdCidade"})
        poe(QLatin1String(n) + s, c.FieldByName(QLatin1String(n)).Value());
    poe(QStringLiteral("CdCnpj") + s, c.FieldByName(QStringLiteral("CdCnpj")).Value(), true);
    poe(QStringLiteral("CdIe") + s, c.FieldByName(QStringLiteral("CdIe")).Value(), true);
    poe(QStringLiteral("DsTelefone") + s, fone());
}

void TCadPedidos::AuxClienteExit(bool entrega)
{
    TDataSet &a = *DM.TabAuxPedidos;
    TField &f = a.FieldByName(entrega ? QStringLiteral("CdClienteEntrega") : QStringLiteral("CdClienteCobranca"));
    Confere(f, "Clientes", "CdCliente", QStringLiteral("Cliente"));
    // A reference, so the assignment below updates the member of the side being left.
    QVariant &lembrado = entrega ? m_clienteEntrega : m_clienteCobranca;
    // An emptied code keeps the addresses already filled, and an unchanged one doesn't overwrite
    // addresses edited by hand since.
    if (f.IsNull() || f.Value() == lembrado)
        return;
    lembrado = f.Value();
    PreencheEnderecos(0, entrega ? f.AsInteger() : 0, entrega ? 0 : f.AsInteger());
}
