/*
 * Keeps the current account of the represented firms: a grid of entries with a firm filter, a form
 * to type one entry, and a printed statement with a running balance. Grid, form and data module
 * share one global instance, and the firm chosen in the grid is held there, so the list and the
 * statement use the same filter. The sign of an amount decides everything: above zero is a credit,
 * anything else a debit. Entries that carry an order number are locked here, both for editing and
 * for deletion. The statement gets its balances from the query itself, and the bands add up just
 * the monthly debits and credits.
 */
#include "UContaCorrenteFornecedores.h"

#include "Formatos.h"
#include "UMensagens.h"
#include "URepresentadasComPedidos.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"

#include <QComboBox>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>

// The entry form's constructor dereferences this pointer, so it must be set before a form is
// built.
TDMContaCorrenteFornecedores *DMContaCorrenteFornecedores = nullptr;

const QString TCadContaCorrenteFornecedores::MsgAutomatico =
    QStringLiteral("Valor automático, não pode ser excluído, somente na tela de manutenção do Pedido !");

namespace {
// One mask for the grid and the statement, so an amount reads the same in both.
const QString Formato = QStringLiteral("#,##0.00");

// "Valor" in white on blue for a credit, on red for a debit.
class TValorCorrente : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Takes the sign from the raw field, since the display text is already formatted. Zero is
    // painted red, as the statement also counts it as a debit.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &indice) const override
    {
        // The const_cast is needed because the cast target is a non-const model. With another kind
        // of model the cast gives null and the cell is drawn in the standard way.
        auto *m = qobject_cast<TModeloGrade *>(const_cast<QAbstractItemModel *>(indice.model()));
        if (!m) {
            QStyledItemDelegate::paint(p, option, indice);
            return;
        }
        const Moeda v = Moeda::DeVariant(m->Valor(indice.row(), QStringLiteral("VlLancamento")));
        p->fillRect(option.rect, v > Moeda() ? QColor(Qt::blue) : QColor(Qt::red));
        p->setPen(Qt::white);
        p->drawText(option.rect.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                    indice.data(Qt::DisplayRole).toString());
    }
};

// Indexed by month number minus one.
const char *const Meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                             "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
} // namespace

// The list query ends at its join, with no WHERE or ORDER BY, because AbreConsulta appends a WHERE
// to it. That clause also relies on the alias CC. The LEFT JOIN keeps an entry in the grid even
// when its firm is not found.
TDMContaCorrenteFornecedores::TDMContaCorrenteFornecedores(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("ContaCorrenteFornecedores"),
                  QStringLiteral("CdContaCorrente"), QStringLiteral("DtVencimento"),
                  QStringLiteral("SELECT CC.CdContaCorrente, F.DsFornecedor, CC.DtEmissao, CC.DtVencimento,"
                                 " CC.VlLancamento, CC.CdPedido, CC.DsHistorico, CC.CdParcela, CC.CdFornecedor"
                                 " FROM ContaCorrenteFornecedores CC"
                                 " LEFT JOIN Fornecedores F ON F.CdFornecedor = CC.CdFornecedor"),
                  true)
{
    // The column order matters: the browse installs its colour painter by position, and "Valor" is
    // column 4 counting from 0.
    DefineColunas({{"CdContaCorrente", "Código"}, {"DsFornecedor", "Representada"}, {"DtEmissao", "Emissão", "dd/mm/yyyy"},
                   {"DtVencimento", "Vencimento", "dd/mm/yyyy"}, {"VlLancamento", "Valor", Formato},
                   {"CdPedido", "Pedido"}, {"DsHistorico", "Descrição"}, {"CdParcela", "Parcela"}});
    vw->OcultaCampos({QStringLiteral("CdFornecedor")});
    // Every entry belongs to a firm: one without would vanish from the
    // statement.
    Obrigatorios = {{"CdFornecedor", "Representada"}, {"DtVencimento", "Vencimento"}, {"VlLancamento", "Valor"}};
    // The date is read once, so both fields get the same day even around midnight.
    ValoresIniciais = [](TDataSet &ds) {
        const QDate hoje = QDate::currentDate();
        ds.FieldByName(QStringLiteral("DtEmissao")) = hoje;
        ds.FieldByName(QStringLiteral("DtVencimento")) = hoje;
    };
    // The name comes from the firms' table in the list query, so the edited record has to compute
    // it from the code. An empty code or an absent parameters module gives an empty name.
    Tab->AddCampoCalculado(QStringLiteral("DsFornecedor"), TTipoCampo::Texto);
    Tab->OnCalcFields = [](TDataSet &ds) {
        const TField &cd = ds.FieldByName(QStringLiteral("CdFornecedor"));
        ds.FieldByName(QStringLiteral("DsFornecedor"))
            .SetValue(cd.IsNull() || !DMParametros ? QString() : DMParametros->NomeFornecedor(cd.AsInteger()));
    };
}

TDMContaCorrenteFornecedores::~TDMContaCorrenteFornecedores()
{
    // Clears the global just when it points to this object, so destroying a second instance does
    // not drop the one in use.
    if (DMContaCorrenteFornecedores == this)
        DMContaCorrenteFornecedores = nullptr;
}

// ---------------------------------------------------------------------------

TCadContaCorrenteFornecedores::TCadContaCorrenteFornecedores(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadContaCorrenteFornecedores"),
                 QStringLiteral("Lançamento na Conta Corrente - Representada"), *DMContaCorrenteFornecedores)
{
    EscCancela = true;
    Campo("CdContaCorrente", "Código", {.SoLeitura = true, .Largura = 90});
    // Without the parameters module the check answers false, so no code is accepted as existing.
    CampoCodigo("CdFornecedor", "Representada",
                [](int cd) { return DMParametros && DMParametros->ExisteFornecedor(cd); },
                [this] { return Escolhas::Escolhe(QStringLiteral("TBrwFornecedores"), this, {0}); },
                QStringLiteral("sbFornecedores"), QStringLiteral("Consulta Representadas"),
                QStringLiteral("DsFornecedor"));
    Campo("DtEmissao", "Referência", {.Largura = 110});
    Campo("DtVencimento", "Vencimento", {.Largura = 110});
    // The sign typed here is the only mark of a debit: 150.00 is a credit, -150.00 a debit.
    Campo("VlLancamento", "Valor", {.Decimal = true, .Largura = 120, .Dica = QStringLiteral("(Informe valor negativo para débitos)")});
    Campo("DsHistorico", "Observações");
    Campo("CdPedido", "Pedido", {.SoLeitura = true, .Largura = 90});
    Campo("CdParcela", "Parcela", {.SoLeitura = true, .Largura = 90});
    Fecha();
}

// Looks at the order number of the current record, so the record must be loaded by the time this
// runs. It only disables controls and has no path that enables them again.
void TCadContaCorrenteFornecedores::AoMostrar()
{
    // An entry of an order is kept by the order side.
    const bool automatico = !Dados->FieldByName(QStringLiteral("CdPedido")).IsNull();
    for (const char *c : {"CdFornecedor", "DtEmissao", "DtVencimento", "VlLancamento", "DsHistorico"})
        if (automatico)
            Edit(QLatin1String(c))->setEnabled(false);
    // The button is found by the name given to it in the constructor; the two strings must stay
    // equal.
    if (automatico)
        if (QToolButton *b = Botao(QStringLiteral("sbFornecedores")))
            b->setEnabled(false);
}

// ---------------------------------------------------------------------------

TBrwContaCorrenteFornecedores::TBrwContaCorrenteFornecedores(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwContaCorrenteFornecedores"),
                   QStringLiteral("Consulta Lançamentos na Conta Corrente - Representadas"),
                   ModuloBrowse(DMContaCorrenteFornecedores),
                   [](QWidget *d) { return std::make_unique<TCadContaCorrenteFornecedores>(d); })
{
    cbFornecedor = new QComboBox(this);
    cbFornecedor->setObjectName(QStringLiteral("cbFornecedor"));
    cbFornecedor->setMinimumContentsLength(30);
    AdicionaFiltro(QStringLiteral("Representada"), cbFornecedor);
    btnRelatorio = AdicionaBotao(QStringLiteral("btnRelatorio"), QStringLiteral("Relatório"), QStyle::SP_FileIcon);
    connect(btnRelatorio, &QToolButton::clicked, this, &TBrwContaCorrenteFornecedores::btnRelatorioClick);
    // The signal activated fires for a choice made by the user, not for setCurrentIndex, so
    // filling and resetting the combo in FormShow does not reload the list.
    connect(cbFornecedor, &QComboBox::activated, this, [this] {
        // An item without a number yields 0, which AbreConsulta takes as all firms.
        static_cast<TDMContaCorrenteFornecedores &>(DM).CdFornecedorFiltro = cbFornecedor->currentData().toInt();
        Atualiza();
    });
    DBGrid1->setItemDelegateForColumn(4, new TValorCorrente(DBGrid1));
}

// The filter lives in the shared data module and may still hold a firm from an earlier window. It
// is reset together with the combo, ahead of the base FormShow, so that a list opened there is not
// narrowed by an old choice.
void TBrwContaCorrenteFornecedores::FormShow()
{
    CarregaRepresentadasComPedidos(cbFornecedor);
    cbFornecedor->setCurrentIndex(0);
    static_cast<TDMContaCorrenteFornecedores &>(DM).CdFornecedorFiltro = 0;
    TBrwCadastro::FormShow();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Just a positive code narrows the list, and it travels as a parameter, not as text in the SQL.
// Zero opens the plain list.
void TBrwContaCorrenteFornecedores::AbreConsulta()
{
    const int cd = static_cast<TDMContaCorrenteFornecedores &>(DM).CdFornecedorFiltro;
    if (cd > 0)
        AbreGrade(*DM.vw, DM.SqlLista + QStringLiteral(" WHERE CC.CdFornecedor = :CdFornecedor"), {DM.CampoChave},
                  {{QStringLiteral("CdFornecedor"), cd}});
    else
        AbreGrade(*DM.vw, DM.SqlLista, {DM.CampoChave});
}

// Asks the database for the order number instead of trusting the grid, whose rows may be older
// than the table. An entry with an order is refused with a message; one without goes on to the
// base deletion.
void TBrwContaCorrenteFornecedores::Excluir(const QVariant &Chave)
{
    const QVariant pedido = ValorUnico(QStringLiteral("SELECT CdPedido FROM ContaCorrenteFornecedores"
                                                      " WHERE CdContaCorrente = :CdContaCorrente"),
                                       {{QStringLiteral("CdContaCorrente"), Chave}});
    if (!pedido.isNull()) {
        MostraMensagem(TCadContaCorrenteFornecedores::MsgAutomatico, TTipoMensagem::Erro);
        return;
    }
    TBrwCadastro::Excluir(Chave);
}

// The buttons are off while the statement is open, so it cannot be started twice. An EErro is
// shown and swallowed, so the buttons come back after a failure too.
void TBrwContaCorrenteFornecedores::btnRelatorioClick()
{
    HabilitaBotoes(false);
    btnRelatorio->setEnabled(false);
    try {
        TRelContaCorrenteFornecedores rel;
        rel.Imprimir(static_cast<TDMContaCorrenteFornecedores &>(DM).CdFornecedorFiltro);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    btnRelatorio->setEnabled(true);
    HabilitaBotoes(true);
}

// ---------------------------------------------------------------------------

TRelContaCorrenteFornecedores::TRelContaCorrenteFornecedores(QObject *dono)
    : TRelPadrao(dono)
{
    QRLabel1->Texto = QStringLiteral("Conta Corrente - Representadas");
    QRMemo1->Fonte.Negrito = true;
    DataSet = &qExtrato;
    const int dir = Qt::AlignRight;
    struct TColuna {
        double X, L;
    };
    // Start and width of each column, shared by captions, details and totals so that they line up.
    // Each column starts one unit after the previous one ends: 38 + 80 = 118, so the debit starts
    // at 119. A width changed here means moving the columns to its right.
    const TColuna cCodigo{0, 16}, cData{17, 20}, cObs{38, 80}, cDebito{119, 22}, cCredito{142, 22}, cSaldo{165, 25};
    TRelBanda *colunas = QuickRep1.CabecalhoColunas(6);
    // The first element spells out std::tuple to fix the type of the whole list, and the casts to
    // int make its alignment match the type of dir.
    for (auto [c, t, a] : {std::tuple{cCodigo, "Código", int(Qt::AlignLeft)}, {cData, "Data", int(Qt::AlignLeft)},
                           {cObs, "Observações", int(Qt::AlignLeft)}, {cDebito, "Débito", dir},
                           {cCredito, "Crédito", dir}, {cSaldo, "Saldo", dir}})
        colunas->Rotulo(c.X, 1, c.L, 4, QString::fromUtf8(t), a)->Fonte.Negrito = true;
    // Looks the field up at each call, so the callbacks that copy this lambda read the row being
    // printed, not the one present at construction.
    auto campo = [this](const char *n) -> TField & { return qExtrato.FieldByName(QLatin1String(n)); };

    // Each firm has its own balance.
    TRelGrupo *gf = QuickRep1.AdicionaGrupo([campo] { return campo("CdFornecedor").Value(); }, 6, 7);
    QRFornecedor = gf->Cabecalho->Rotulo(0, 1, 150, 4.5, QString());
    QRFornecedor->Fonte.Negrito = true;
    gf->Cabecalho->AntesImprimir = [this, campo](TRelBanda &) {
        QRFornecedor->Texto = QStringLiteral("Representada: %1 [%2]")
                                  .arg(campo("DsFornecedor").AsString().trimmed(), campo("CdFornecedor").AsString());
        return true;
    };
    // The key joins firm and month. With the month alone, a firm ending in 2024/01 followed by
    // another starting in 2024/01 would share one group and one subtotal.
    TRelGrupo *gm = QuickRep1.AdicionaGrupo(
        [campo] { return campo("CdFornecedor").AsString() + u'|' + campo("AnoMes").AsString(); }, 5.5, 6.5);
    QRMes = gm->Cabecalho->Rotulo(2, 1, 80, 4, QString());
    QRMes->Fonte.Negrito = true;
    gm->Cabecalho->AntesImprimir = [this, campo](TRelBanda &) {
        const QDate d = campo("DtVencimento").AsDate();
        // March 2005 takes Meses[2] and 5 padded to two digits, giving "Mês: Março/05".
        QRMes->Texto = QStringLiteral("Mês: %1/%2")
                           .arg(QString::fromUtf8(Meses[d.month() - 1]))
                           .arg(d.year() % 100, 2, 10, QLatin1Char('0'));
        // The subtotals restart with each month, while the balance, which comes from the query,
        // runs on through the firm's months.
        m_debito = m_credito = Moeda();
        return true;
    };
    TRelBanda *det = QuickRep1.Detalhe(4.5);
    auto texto = [det](const TColuna &c, int a, std::function<QVariant()> valor) {
        auto *t = det->Adiciona<TRelTexto>(c.X, 0.3, c.L, 4);
        t->Alinhamento = a;
        t->Valor = std::move(valor);
    };
    texto(cCodigo, Qt::AlignLeft, [campo] { return campo("CdContaCorrente").AsString(); });
    texto(cData, Qt::AlignLeft, [campo] { return campo("DtVencimento").AsDate().toString(QStringLiteral("dd/MM/yyyy")); });
    texto(cObs, Qt::AlignLeft, [campo] { return campo("DsHistorico").AsString(); });
    // A row fills either the debit or the credit column, by the flag from the query. The debit
    // keeps its minus sign.
    texto(cDebito, dir, [campo] {
        return campo("InCreditoDebito").AsInteger() == 1 ? FormataNumero(Formato, campo("VlLancamento").AsMoeda()) : QString();
    });
    texto(cCredito, dir, [campo] {
        return campo("InCreditoDebito").AsInteger() == 0 ? FormataNumero(Formato, campo("VlLancamento").AsMoeda()) : QString();
    });
    texto(cSaldo, dir, [campo] { return FormataNumero(Formato, campo("VlSaldo").AsMoeda()); });
    // Adds the row to its monthly sum and copies its balance to both footers, so each footer ends
    // up with the balance of the last row printed before it. The labels are created further down,
    // which works because this runs at printing time.
    det->AntesImprimir = [this, campo](TRelBanda &) {
        (campo("InCreditoDebito").AsInteger() == 0 ? m_credito : m_debito) += campo("VlLancamento").AsMoeda();
        QRSubSaldo->Texto = QRTotal->Texto = FormataNumero(Formato, campo("VlSaldo").AsMoeda());
        return true;
    };
    TRelBanda *sub = gm->Rodape.get();
    sub->Rotulo(cObs.X, 1, cObs.L, 4, QStringLiteral("Sub-Total:"), dir)->Fonte.Negrito = true;
    QRSubDebito = sub->Rotulo(cDebito.X, 1, cDebito.L, 4, QString(), dir);
    QRSubCredito = sub->Rotulo(cCredito.X, 1, cCredito.L, 4, QString(), dir);
    QRSubSaldo = sub->Rotulo(cSaldo.X, 1, cSaldo.L, 4, QString(), dir);
    sub->AntesImprimir = [this](TRelBanda &) {
        QRSubDebito->Texto = FormataNumero(Formato, m_debito);
        QRSubCredito->Texto = FormataNumero(Formato, m_credito);
        return true;
    };
    TRelBanda *total = gf->Rodape.get();
    // The line runs from the debit column to the end of the balance: 165 + 25 - 119 = 71.
    total->Adiciona<TRelLinha>(cDebito.X, 0.5, cSaldo.X + cSaldo.L - cDebito.X, 0);
    total->Rotulo(cObs.X, 1.5, cObs.L, 4, QStringLiteral("Total:"), dir)->Fonte.Negrito = true;
    QRTotal = total->Rotulo(cSaldo.X, 1.5, cSaldo.L, 4, QString(), dir);
    QRTotal->Fonte.Negrito = true;
}

TRelContaCorrenteFornecedores::~TRelContaCorrenteFornecedores() = default;

// Prepares the statement for one firm, or for all when the code is not positive, and returns false
// when there are no entries. It can be called again on the same object, hence the clearing of the
// memo and of the parameters.
bool TRelContaCorrenteFornecedores::Monta(int CdFornecedor)
{
    QRMemo1->Linhas.clear();
    if (CdFornecedor > 0 && DMParametros)
        QRMemo1->Linhas << QStringLiteral("Fornecedor: ") + DMParametros->NomeFornecedor(CdFornecedor);
    // Used for both the running sum and the printed order, which must agree or the balances would
    // jump from line to line. DESC puts debits first within a day: -30 and 100 on the same date
    // print balances of -30 and 70. The entry code breaks ties, so the order is fixed.
    const QString ordem = QStringLiteral("CC.CdFornecedor, to_char(CC.DtVencimento, 'YYYY/MM'), CC.DtVencimento,"
                                         " CASE WHEN CC.VlLancamento > 0 THEN 0 ELSE 1 END DESC, CC.CdContaCorrente");
    qExtrato.Close();
    // The outer order starts with the firm's name, and the code that follows keeps two firms of
    // the same name apart. ROWS makes the sum advance entry by entry, and COALESCE gives a balance
    // of 0 instead of null when the first amount is empty. The fixed condition on the entry code
    // lets the firm filter be appended with AND.
    qExtrato.SQL = QStringLiteral(
                       "SELECT CC.CdContaCorrente, to_char(CC.DtVencimento, 'YYYY/MM') AS AnoMes, CC.CdFornecedor,"
                       " CC.DtVencimento, CC.VlLancamento, CC.DsHistorico, F.DsFornecedor,"
                       " CASE WHEN CC.VlLancamento > 0 THEN 0 ELSE 1 END AS InCreditoDebito,"
                       " SUM(COALESCE(CC.VlLancamento, 0)) OVER (PARTITION BY CC.CdFornecedor ORDER BY %1"
                       "  ROWS UNBOUNDED PRECEDING) AS VlSaldo"
                       " FROM ContaCorrenteFornecedores CC JOIN Fornecedores F ON F.CdFornecedor = CC.CdFornecedor"
                       " WHERE CC.CdContaCorrente > 0%2"
                       " ORDER BY F.DsFornecedor, %1")
                       .arg(ordem, CdFornecedor > 0 ? QStringLiteral(" AND CC.CdFornecedor = :CdFornecedor") : QString());
    // A parameter left from an earlier filtered run would have no place in the SQL for all firms.
    qExtrato.ClearParams();
    if (CdFornecedor > 0)
        qExtrato.SetParam(QStringLiteral("CdFornecedor"), CdFornecedor);
    qExtrato.Open();
    return !qExtrato.IsEmpty();
}

void TRelContaCorrenteFornecedores::Imprimir(int CdFornecedor)
{
    Monta(CdFornecedor);
    Visualiza(true);
}

void RegistraContaCorrenteFornecedores()
{
    // The name is the key under which the menu finds this window. The browse is a local object, so
    // it is destroyed as soon as Executa returns.
    JanelasMenu::Registra(QStringLiteral("TBrwContaCorrenteFornecedores"), [](QWidget *dono, const QVariantList &) {
        TBrwContaCorrenteFornecedores b(dono);
        b.Executa(true, false);
        return 0;
    });
}
