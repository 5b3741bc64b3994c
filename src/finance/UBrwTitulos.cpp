/*
 * Lists a company's receivable or payable titles under a set of filters, sums them, and starts the
 * payments, edits and prints of the chosen row. The nature and payment form held in DM decide the
 * party table, the captions and the conditions, so a caller sets the nature before the window is
 * shown. The filter combos write their keys into DM, and a refresh then builds the list statement
 * and the totals statement from the same condition builder, which keeps both on the same rows.
 * Filters are restored at the end of construction and stored on destruction. Row actions hand the
 * title over through DM.CdTituloAtual.
 */
#include "UBrwTitulos.h"

#include "UCadBaixas.h"
#include "UCadTitulos.h"
#include "UDamTitulos.h"
#include "orders/UBrwPedidos.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "widgets/UDateEdt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSqlQuery>
#include <QStringListModel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The position of a text is its meaning: Visao() casts the combo's index straight to TVisao, so
// this order must follow that enumeration. Inserting or moving a text without the same change
// there would put other conditions behind the captions.
const char *const Visoes[] = {"Títulos em Aberto", "Títulos Baixados", "Comissões em Aberto", "Comissões Baixadas",
                              "Cheques em Aberto", "Cheques Baixados", "Todos"};

// The grid's columns in order, with their captions and masks; the party's
// caption depends on the nature.
struct TColuna {
    // An empty Titulo marks a caption that AplicaColunas fills in by nature; an empty Formato
    // means that no mask is defined for the field.
    const char *Campo, *Titulo, *Formato;
};
// This table also decides visibility: AplicaColunas hides a grid column whose field is not listed
// here. Fields such as DtVencimento or VlComissao are therefore selected but not shown, and
// CampoLinha can still ask the row for them by name.
const TColuna Colunas[] = {
    {"CdTitulo", "Interno", ""},           {"CdFilial", "Filial", ""},
    {"NrDocumento", "Documento", ""},      {"CdClienteFornecedor", "", ""},
    {"DsFantasia", "Nome Fantasia", ""},   {"DsClienteFornecedor", "", ""},
    {"DsObra", "Obra", ""},                {"VlSaldo", "Vl.Saldo", "#,##0.00"},
    {"VlTitulo", "Vl.Original", "#,##0.00"}, {"DtProrrogacao", "Vencimento", "dd/mm/yy"},
    {"DtEmissao", "Emissão", "dd/mm/yy"},  {"DtBaixa", "Pagamento", "dd/mm/yy"},
    {"DsCidade", "Cidade/UF", ""},         {"DsClasseGerencial", "Classe Gerencial", ""},
    {"DtAutorizacaoPagto", "Pagto.Aut.em", "dd/mm/yy"}, {"CdBanco", "Banco", ""},
    {"DsBanco", "Banco", ""},              {"NrConta", "Agência/Conta", ""},
    {"NrNossoNumero", "Nosso Número", ""}, {"NrRemessa", "Remessa", ""},
    {"DtRemessa", "Data Rem.", "dd/mm/yy"},
};

// The list's columns; {P} is the party's table alias C, whose key and name
// columns differ by nature.
const char *const SqlColunas =
    "SELECT T.CdTitulo, T.CdFilial, T.NrDocumento, C.{CD} AS CdClienteFornecedor, C.DsFantasia,"
    " C.{DS} AS DsClienteFornecedor, OB.DsObra, T.VlSaldo, T.VlTitulo, T.DtProrrogacao, T.DtEmissao,"
    " (SELECT MIN(BX.DtBaixa) FROM Baixas BX WHERE BX.CdTitulo = T.CdTitulo) AS DtBaixa,"
    " COALESCE(CD.DsCidade, '') || '/' || COALESCE(CD.CdEstado, '') AS DsCidade,"
    " CAST(COALESCE(T.CdClasse, '') || ' - ' || COALESCE(CL.DsClasse, '') AS VARCHAR(100)) AS DsClasseGerencial,"
    " T.DtAutorizacaoPagto, {BANCO}, T.NrNossoNumero, T.NrRemessa, T.DtRemessa,"
    " COALESCE(T.CdPedidoCompra, T.CdPedido) AS CdPedido, T.CdOrdemServico, T.DtVencimento, T.InStatus,"
    " CAST('' AS VARCHAR(10)) AS DsPlaca, CB.NrAgencia, T.DtSaida, T.DsDestino, T.DtBaixaComissao,"
    " T.VlComissao, T.VlComissaoPaga, T.CdBancoDeposito, T.NrAgenciaDeposito, T.NrContaDeposito, T.CdPedidoCompra";
// Receivables show the business's own account; payables the supplier's
// deposit data, and nothing when the deposit bank is not registered.
const char *const BancoReceber =
    "T.CdBanco, B.DsBanco,"
    " CAST(CASE WHEN CB.NrAgencia IS NOT NULL AND T.NrConta IS NOT NULL THEN CB.NrAgencia || '/' || T.NrConta"
    " ELSE T.NrConta END AS VARCHAR(30)) AS NrConta";
// The CASE has no ELSE, so an unregistered deposit bank gives null for both key and account. The
// account text is also null when the agency or the number is null, because joining text with null
// gives null in SQL; the receivable version above guards against that case and shows the bare
// number.
const char *const BancoPagar =
    "CAST(CASE WHEN BD.CdBanco IS NOT NULL THEN T.CdBancoDeposito END AS VARCHAR(5)) AS CdBanco, BD.DsBanco,"
    " CAST(CASE WHEN BD.CdBanco IS NOT NULL THEN T.NrAgenciaDeposito || '/' || T.NrContaDeposito END AS VARCHAR(30))"
    " AS NrConta";
// The city is reached through alias C, so the party's join has to stand before this text in the
// FROM clause. LEFT JOIN keeps titles that have no city, bank, account, site or class. Contas is
// matched by bank and number together, since the number alone need not be unique.
const char *const SqlJuncoes =
    " LEFT JOIN Filiais F ON F.CdFilial = T.CdFilial"
    " LEFT JOIN Cidades CD ON CD.CdCidade = C.CdCidade"
    " LEFT JOIN Bancos B ON B.CdBanco = T.CdBanco"
    " LEFT JOIN Bancos BD ON BD.CdBanco = T.CdBancoDeposito"
    " LEFT JOIN Contas CB ON CB.CdBanco = T.CdBanco AND CB.NrConta = T.NrConta"
    " LEFT JOIN Obras OB ON OB.CdObra = T.CdObra"
    " LEFT JOIN Classes CL ON CL.CdClasse = T.CdClasse";
// The joins that drop titles (a hidden branch, an account of kind 3), and
// the conditions every view keeps.
const char *const SqlJuncoesFiltro =
    " LEFT JOIN Filiais F ON F.CdFilial = T.CdFilial"
    " LEFT JOIN Contas CB ON CB.CdBanco = T.CdBanco AND CB.NrConta = T.NrConta";
// The IS NULL tests keep titles without a branch or an account: after a LEFT JOIN those columns
// are null, and a null compared with 0 or 3 is not true, so the row would be lost. The text brings
// the WHERE, which is why the conditions added later can all begin with AND.
const char *const SqlFixas =
    " WHERE T.CdTitulo IS NOT NULL AND (F.InTipo = 0 OR F.InTipo IS NULL)"
    " AND (CB.InTipoConta <> 3 OR CB.InTipoConta IS NULL)";
// Plain comparisons (no function around the column) so the server
// estimates them from its statistics.
const char *const SqlTitulos = " AND (T.InFormaPagamento = 0 OR T.InFormaPagamento IS NULL)";
// A null payment form counts as a title and not as a cheque, so no row can meet both this
// condition and the one above.
const char *const SqlCheques = " AND T.InFormaPagamento = 1";

// Writes the form that ChaveItem reads back: description "Matriz" with key "01" becomes "Matriz
// [01]". The two functions must change together.
QString Item(const QString &descricao, const QString &chave)
{
    return descricao + QStringLiteral(" [") + chave + QLatin1Char(']');
}

// The key between the brackets of an item; empty for item 0.
QString ChaveItem(const QComboBox *c)
{
    // Index 0 is the "all" item and -1 means that nothing is selected; both give an empty key,
    // which the callers take as no filter.
    if (c->currentIndex() <= 0)
        return QString();
    const QString t = c->currentText();
    // The last pair of brackets is used, so a description may contain brackets itself. In "Loja
    // [Sul] [12]" the last '[' is at 11 and the last ']' at 14, and the two characters from 12 on
    // give the key "12".
    const int a = int(t.lastIndexOf(QLatin1Char('['))), f = int(t.lastIndexOf(QLatin1Char(']')));
    return a >= 0 && f > a ? t.mid(a + 1, f - a - 1) : QString();
}

// Fills a filter list; the remembered key that is no longer there is dropped.
template <class T>
void Preenche(QComboBox *c, const QString &vazio, const QList<std::pair<QString, QString>> &itens, T &filtro,
              bool chaveAntes = false)
{
    // Item 0 is the "all" text, so the first row read gets index 1.
    QStringList l{vazio};
    int escolhido = 0;
    // The remembered key as text, so that numeric and text filters go through the same comparison.
    // A number of 0 or less becomes empty and matches no item.
    const QString atual = [&] {
        if constexpr (std::is_same_v<T, int>)
            return filtro > 0 ? QString::number(filtro) : QString();
        else
            return filtro;
    }();
    for (const auto &[chave, descricao] : itens) {
        // The size before the item is appended is the index the item is about to get. With equal
        // keys the last one wins.
        if (!atual.isEmpty() && chave == atual)
            escolhido = int(l.size());
        // With chaveAntes the description is already the finished item text, its key in front, and
        // must not get a second pair of brackets.
        l << (chaveAntes ? descricao : Item(descricao, chave));
    }
    // The combo is the parent of the model, so Qt deletes the previous one when a reload replaces
    // it. Setting a model also resets the selection, so the index has to be set afterwards.
    // Neither step emits activated, the signal the filter handlers listen to, so a reload does not
    // start a refresh by itself.
    c->setModel(new QStringListModel(l, c));
    c->setCurrentIndex(escolhido);
    // `filtro` is a reference to the field in DM. Clearing it keeps the statement in step with the
    // combo: otherwise the list would stay bound by a key while the combo shows "all".
    if (escolhido == 0)
        filtro = T();
}

// Reads key and description from the first two columns, in that order. Both are taken as text,
// which lets Preenche compare a numeric key with the remembered one.
QList<std::pair<QString, QString>> Linhas(const QString &sql, const TParametros &p = {})
{
    QList<std::pair<QString, QString>> r;
    QSqlQuery q = ::Executa(sql, p);
    while (q.next())
        r.append({q.value(0).toString(), q.value(1).toString()});
    return r;
}

// An invalid date becomes a null that still carries the date-time type, so the parameter is bound
// as a date and the BETWEEN that uses it is true for no row.
QVariant DataOuNulo(const QDate &d, const QTime &t)
{
    return d.isValid() ? QVariant(QDateTime(d, t)) : QVariant(QMetaType(QMetaType::QDateTime));
}
} // namespace

namespace {
// The four sums from `valores`, beginning at `de`.
TBrwTitulos::TTotais TotaisDe(const QVariantList &valores, int de)
{
    // `valores` may be shorter than needed, for instance empty when no row was read: value() then
    // returns an invalid variant instead of going out of range.
    TBrwTitulos::TTotais t;
    t.Titulo = Moeda::DeVariant(valores.value(de));
    t.Saldo = Moeda::DeVariant(valores.value(de + 1));
    t.Comissao = Moeda::DeVariant(valores.value(de + 2));
    t.ComissaoPaga = Moeda::DeVariant(valores.value(de + 3));
    return t;
}
} // namespace

TBrwTitulos::TBrwTitulos(QWidget *dono, TDMTitulos *dm)
    : TBrwPadrao(dono, QStringLiteral("BrwTitulos")), DM(ModuloTitulos(dm, m_proprio)), vwTitulos(new TModeloGrade(this))
{
    CriouDataModule = m_proprio != nullptr;
    setWindowTitle(QStringLiteral("Consulta de Títulos"));
    DBGrid1->setModel(vwTitulos);
    // The count statement is the one from SqlTotais: position 0 holds the number of rows, so the
    // four sums begin at 1.
    connect(vwTitulos, &TModeloGrade::Contado, this, [this] { MostraTotal(TotaisDe(vwTitulos->ValoresContagem(), 1)); });
    ColunaPadrao = QStringLiteral("DtProrrogacao");
    ColunaOrdem = ColunaPadrao;

    btnBaixar = AdicionaBotao(QStringLiteral("btnBaixar"), QStringLiteral("Baixar"), QStyle::SP_DialogApplyButton);
    btnBaixas = AdicionaBotao(QStringLiteral("btnBaixas"), QStringLiteral("Baixas"), QStyle::SP_FileDialogContentsView);
    btnImprimir = AdicionaBotao(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"), QStyle::SP_FileIcon);
    PopupImprimir = new QMenu(this);
    PopupImprimir->setObjectName(QStringLiteral("PopupImprimir"));
    Boleto1 = PopupImprimir->addAction(QStringLiteral("Boleto"));
    Duplicata1 = PopupImprimir->addAction(QStringLiteral("Duplicata"));
    Recibo1 = PopupImprimir->addAction(QStringLiteral("Recibo"));
    connect(Boleto1, &QAction::triggered, this, &TBrwTitulos::BoletoClick);
    connect(Duplicata1, &QAction::triggered, this, &TBrwTitulos::DuplicataClick);
    connect(Recibo1, &QAction::triggered, this, &TBrwTitulos::ReciboClick);
    connect(btnBaixar, &QToolButton::clicked, this, &TBrwTitulos::btnBaixarClick);
    connect(btnBaixas, &QToolButton::clicked, this, &TBrwTitulos::btnBaixasClick);
    connect(btnImprimir, &QToolButton::clicked, this,
            [this] { PopupImprimir->popup(btnImprimir->mapToGlobal(QPoint(0, btnImprimir->height()))); });

    gbFiltros = new QGroupBox(QStringLiteral(" Filtros "), this);
    gbFiltros->setObjectName(QStringLiteral("gbFiltros"));
    const auto combo = [this](const char *nome, int largura) {
        auto *c = new QComboBox(gbFiltros);
        c->setObjectName(QLatin1String(nome));
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(largura);
        return c;
    };
    cbFiltro = combo("cbFiltro", 18);
    for (const char *v : Visoes)
        cbFiltro->addItem(QString::fromUtf8(v));
    cbFiltroData = combo("cbFiltroData", 10);
    cbFiltroData->addItems({QStringLiteral("Emissão"), QStringLiteral("Vencimento"), QStringLiteral("Baixa")});
    // A change of index by code does not emit activated, so cbFiltroDataChange does not run here
    // and ColunaData keeps its starting value until the clerk picks a date kind.
    cbFiltroData->setCurrentIndex(1);
    cbFiliais = combo("cbFiliais", 16);
    auto *partes = new TComboPreguicoso(gbFiltros);
    partes->setObjectName(QStringLiteral("cbClientesFornecedores"));
    partes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    partes->setMinimumContentsLength(28);
    // Loads the whole party list on demand. Later calls return at once, until
    // CarregaClientesFornecedores clears m_partesLidas again.
    partes->AoPrecisar = [this] { CarregaPartes(false); };
    cbClientesFornecedores = partes;
    cbVendedores = combo("cbVendedores", 16);
    cbContas = combo("cbContas", 16);
    cbObras = combo("cbObras", 16);
    DateEdt1 = new TDateEdt(gbFiltros);
    DateEdt1->setObjectName(QStringLiteral("DateEdt1"));
    DateEdt2 = new TDateEdt(gbFiltros);
    DateEdt2->setObjectName(QStringLiteral("DateEdt2"));
    lbClientesFornecedores = new QLabel(QStringLiteral("Cliente"), gbFiltros);
    lbVendedores = new QLabel(QStringLiteral("Vendedor"), gbFiltros);
    lbObras = new QLabel(QStringLiteral("Obra"), gbFiltros);
    auto *g = new QGridLayout(gbFiltros);
    g->setContentsMargins(6, 2, 6, 4);
    g->setVerticalSpacing(3);
    g->addWidget(new QLabel(QStringLiteral("Filtrar"), gbFiltros), 0, 0);
    g->addWidget(cbFiltro, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Data"), gbFiltros), 0, 2);
    auto *hp = new QHBoxLayout;
    hp->addWidget(cbFiltroData);
    hp->addWidget(DateEdt1);
    hp->addWidget(new QLabel(QStringLiteral("a"), gbFiltros));
    hp->addWidget(DateEdt2);
    hp->addStretch();
    g->addLayout(hp, 0, 3, 1, 3);
    g->addWidget(lbClientesFornecedores, 1, 0);
    g->addWidget(cbClientesFornecedores, 1, 1, 1, 3);
    g->addWidget(lbVendedores, 1, 4);
    g->addWidget(cbVendedores, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Filial"), gbFiltros), 2, 0);
    g->addWidget(cbFiliais, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Conta"), gbFiltros), 2, 2);
    g->addWidget(cbContas, 2, 3);
    g->addWidget(lbObras, 2, 4);
    g->addWidget(cbObras, 2, 5);
    g->setColumnStretch(6, 1);
    // The cast relies on the base window having a vertical layout. Position 0 puts the filters
    // above what the base has placed, and the total line is added at the end.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, gbFiltros);
    LabelTotal = new QLabel(this);
    LabelTotal->setObjectName(QStringLiteral("LabelTotal"));
    QFont f = LabelTotal->font();
    f.setBold(true);
    LabelTotal->setFont(f);
    static_cast<QVBoxLayout *>(layout())->addWidget(LabelTotal);

    setTabOrder(cbFiltro, cbFiltroData);
    setTabOrder(cbFiltroData, DateEdt1);
    setTabOrder(DateEdt1, DateEdt2);
    setTabOrder(DateEdt2, cbClientesFornecedores);
    setTabOrder(cbClientesFornecedores, cbVendedores);
    setTabOrder(cbVendedores, cbFiliais);
    setTabOrder(cbFiliais, cbContas);
    setTabOrder(cbContas, cbObras);
    setTabOrder(cbObras, Edit1);

    const int ano = QDate::currentDate().year();
    // The current year is the starting period; RegistroFiltros below replaces it when dates have
    // been stored.
    DateEdt1->SetDate(QDate(ano, 1, 1));
    DateEdt2->SetDate(QDate(ano, 12, 31));

    // Errors are shown here because an exception must not leave a slot and pass through Qt's event
    // loop. The handlers below hold copies of this lambda, so it may go out of scope with the
    // constructor.
    const auto refresca = [this] {
        try {
            Atualiza();
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
    };
    connect(cbFiltro, &QComboBox::activated, this, [this] { cbFiltroChange(); });
    connect(cbFiltroData, &QComboBox::activated, this, [this] { cbFiltroDataChange(); });
    connect(cbFiliais, &QComboBox::activated, this, [this, refresca] {
        DM.CdFilialFiltro = ChaveItem(cbFiliais);
        refresca();
    });
    connect(cbContas, &QComboBox::activated, this, [this, refresca] {
        // The account's key is the text before its bank.
        DM.NrContaFiltro = cbContas->currentIndex() <= 0 ? QString() : cbContas->currentText().section(QStringLiteral(" ["), 0, 0);
        refresca();
    });
    connect(cbClientesFornecedores, &QComboBox::activated, this, [this, refresca] {
        // An empty key converts to 0, the value for no filter. Clients and suppliers have separate
        // fields in DM, so the choice made for one nature does not leak into the other.
        const int c = ChaveItem(cbClientesFornecedores).toInt();
        (DM.InNatureza == QLatin1String("D") ? DM.CdFornecedorFiltro : DM.CdClienteFiltro) = c;
        refresca();
    });
    connect(cbVendedores, &QComboBox::activated, this, [this, refresca] {
        DM.CdRepresentanteFiltro = ChaveItem(cbVendedores).toInt();
        refresca();
        CarregaClientesFornecedores();
    });
    connect(cbObras, &QComboBox::activated, this, [this, refresca] {
        DM.CdObraFiltro = ChaveItem(cbObras).toInt();
        refresca();
        CarregaClientesFornecedores();
    });
    // A period edit refreshes only when its date really changed.
    DateEdt1->OnEnter = [this] { m_dataEntrada1 = DateEdt1->GetDate(); };
    DateEdt2->OnEnter = [this] { m_dataEntrada2 = DateEdt2->GetDate(); };
    // Taking the new date as the entry date before refreshing means that a second exit without
    // another change does not read the list again.
    DateEdt1->OnExit = [this, refresca] {
        if (DateEdt1->GetDate() != m_dataEntrada1) {
            m_dataEntrada1 = DateEdt1->GetDate();
            refresca();
        }
    };
    DateEdt2->OnExit = [this, refresca] {
        if (DateEdt2->GetDate() != m_dataEntrada2) {
            m_dataEntrada2 = DateEdt2->GetDate();
            refresca();
        }
    };

    // Comes after the date edits exist and have their defaults, because it writes into them. It
    // also writes the filters in DM, so a caller who wants its own filters has to set them after
    // construction.
    RegistroFiltros(QStringLiteral("C"));
    ConfiguraForm(this, DMParametros ? DMParametros->DsLetraSistema : QString(), 0);
}

// The destructor's body runs before members and child widgets are destroyed, so DM and the date
// edits can still be read. A module passed in by the caller must therefore outlive the window.
TBrwTitulos::~TBrwTitulos() { RegistroFiltros(QStringLiteral("S")); }

// A combo without a selection has index -1, which is taken as the first view.
TBrwTitulos::TVisao TBrwTitulos::Visao() const { return TVisao(std::max(0, cbFiltro->currentIndex())); }

// ---------------------------------------------------------------------------
// The list

QString TBrwTitulos::SqlLista(TParametros &p) const
{
    const bool pagar = DM.InNatureza == QLatin1String("D");
    // The markers are replaced by fixed texts chosen by nature and not by anything typed in;
    // values go in as parameters.
    QString sql = QString::fromLatin1(SqlColunas)
                      .replace(QStringLiteral("{CD}"), pagar ? QStringLiteral("CdFornecedor") : QStringLiteral("CdCliente"))
                      .replace(QStringLiteral("{DS}"), pagar ? QStringLiteral("DsFornecedor") : QStringLiteral("DsCliente"))
                      .replace(QStringLiteral("{BANCO}"), QLatin1String(pagar ? BancoPagar : BancoReceber));
    // This inner join is what separates the natures: no other condition tests it. A title without
    // a supplier key drops out of the payables, and one without a client key out of the
    // receivables, so turning it into a LEFT JOIN would mix them.
    sql += pagar ? QStringLiteral(" FROM Titulos T JOIN Fornecedores C ON C.CdFornecedor = T.CdFornecedor")
                 : QStringLiteral(" FROM Titulos T JOIN Clientes C ON C.CdCliente = T.CdCliente");
    sql += QLatin1String(SqlJuncoes);
    sql += QLatin1String(SqlFixas);
    return sql + CondicoesLista(p);
}

QString TBrwTitulos::SqlTotais(TParametros &p) const
{
    // The list's rows without the columns only the grid shows: the joins
    // left out find one row or none and drop no title. A receivable's client
    // is there by its key; only a session tied to an agent may not see it,
    // and only then is it looked up (the list drops those titles too).
    const bool pagar = DM.InNatureza == QLatin1String("D");
    // The order of the columns is fixed by TotaisDe and its callers: count, title value, balance,
    // commission, commission paid. COALESCE turns null amounts into 0, but with no rows at all the
    // sums are still null.
    QString sql = QStringLiteral("SELECT COUNT(*), SUM(COALESCE(T.VlTitulo, 0)), SUM(COALESCE(T.VlSaldo, 0)),"
                                 " SUM(COALESCE(T.VlComissao, 0)), SUM(COALESCE(T.VlComissaoPaga, 0)) FROM Titulos T");
    // For payables the join stays, since it is what leaves out titles without a supplier, just as
    // in the list.
    if (pagar)
        sql += QStringLiteral(" JOIN Fornecedores C ON C.CdFornecedor = T.CdFornecedor");
    sql += QLatin1String(SqlJuncoesFiltro);
    sql += QLatin1String(SqlFixas);
    if (!pagar)
        sql += QStringLiteral(" AND CASE WHEN (SELECT fnRepresentanteSessao()) IS NULL THEN T.CdCliente IS NOT NULL"
                              " ELSE EXISTS (SELECT 1 FROM Clientes C WHERE C.CdCliente = T.CdCliente) END");
    return sql + CondicoesLista(p);
}

QString TBrwTitulos::CondicoesLista(TParametros &p) const
{
    const bool pagar = DM.InNatureza == QLatin1String("D");
    QString sql = QLatin1String(DM.InFormaPagamento == 1 ? SqlCheques : SqlTitulos);

    // The period: an empty date edit gives no date, and a comparison with
    // no date selects nothing.
    const TVisao v = Visao();
    // Both parameters are added even when no condition ends up naming them. The final date gets
    // 23:59:59 so that its whole day counts: a period ending on 31/12 includes a title issued on
    // 31/12 at 15:00.
    p.Adiciona(QStringLiteral("DtInicial"), DataOuNulo(DateEdt1->GetDate(), QTime(0, 0)));
    p.Adiciona(QStringLiteral("DtFinal"), DataOuNulo(DateEdt2->GetDate(), QTime(23, 59, 59)));
    // EXISTS keeps a title on a single row even with several payments in the period. A join to
    // Baixas would repeat it and count its value twice in the sums.
    const QString baixaNoPeriodo = QStringLiteral(
        " AND EXISTS (SELECT 1 FROM Baixas BP WHERE BP.CdTitulo = T.CdTitulo"
        " AND BP.DtBaixa BETWEEN :DtInicial AND :DtFinal)");
    // The commission views go by the payment date whatever date kind is chosen, and the condition
    // is added even when the edits are empty, in which case nothing is listed. In the other views
    // an empty first date removes the period altogether, while a first date without a last one
    // selects nothing.
    if (v == ComissoesAbertas || v == ComissoesBaixadas) {
        sql += baixaNoPeriodo;
    } else if (DateEdt1->GetDate().isValid()) {
        if (ColunaData == QLatin1String("DtBaixa"))
            sql += baixaNoPeriodo;
        else if (ColunaData == QLatin1String("DtEmissao"))
            sql += QStringLiteral(" AND T.DtEmissao BETWEEN :DtInicial AND :DtFinal");
        else if (ColunaData == QLatin1String("DtProrrogacao"))
            sql += QStringLiteral(" AND T.DtProrrogacao BETWEEN :DtInicial AND :DtFinal");
        else
            sql += QStringLiteral(" AND T.DtVencimento BETWEEN :DtInicial AND :DtFinal");
    }
    // For cheques the views depend on DtSaida and not on the balance.
    if (DM.InFormaPagamento == 1) {
        if (v == ChequesAbertos)
            sql += QStringLiteral(" AND T.DtSaida IS NULL");
        else if (v == ChequesBaixados)
            sql += QStringLiteral(" AND T.DtSaida IS NOT NULL");
    } else {
        switch (v) {
        // A balance of up to one cent counts as settled: 0.01 is not open, 0.02 is.
        case TitulosAbertos: sql += QStringLiteral(" AND T.VlSaldo > 0.01"); break;
        // Compares with the original value and not with zero, so a partly paid title belongs to
        // both views: with a value of 100 and a balance of 40 it is still open and already has 60
        // paid.
        case TitulosBaixados: sql += QStringLiteral(" AND T.VlSaldo < T.VlTitulo"); break;
        case ComissoesAbertas:
            // A commission counts as open only when more than 1 of it is unpaid and the title
            // itself is settled. With a commission of 50, 48.50 paid is below 49 and is listed; 49
            // paid is not below 49 and is left out.
            sql += QStringLiteral(" AND T.VlComissao > 0.01 AND COALESCE(T.VlComissaoPaga, 0) < COALESCE(T.VlComissao, 0) - 1"
                                  " AND T.VlSaldo < 0.01");
            break;
        // A paid amount of 1 or more is enough, so a commission paid in part can also appear among
        // the open ones: with 10 paid out of 50, both commission tests hold.
        case ComissoesBaixadas: sql += QStringLiteral(" AND T.VlComissao > 0.01 AND COALESCE(T.VlComissaoPaga, 0) >= 1"); break;
        default: break;
        }
    }
    // The filter of the other nature may still hold a remembered key; testing the nature first
    // keeps it out of this statement.
    if (pagar && DM.CdFornecedorFiltro > 0) {
        sql += QStringLiteral(" AND T.CdFornecedor = :CdFornecedor");
        p.Adiciona(QStringLiteral("CdFornecedor"), DM.CdFornecedorFiltro);
    }
    if (!pagar && DM.CdClienteFiltro > 0) {
        sql += QStringLiteral(" AND T.CdCliente = :CdCliente");
        p.Adiciona(QStringLiteral("CdCliente"), DM.CdClienteFiltro);
    }
    // Payables have no agent combo on screen, so a remembered agent must not bound them unseen.
    if (!pagar && DM.CdRepresentanteFiltro > 0) {
        sql += QStringLiteral(" AND T.CdRepresentante = :CdRepresentante");
        p.Adiciona(QStringLiteral("CdRepresentante"), DM.CdRepresentanteFiltro);
    }
    if (DM.CdObraFiltro > 0) {
        sql += QStringLiteral(" AND T.CdObra = :CdObra");
        p.Adiciona(QStringLiteral("CdObra"), DM.CdObraFiltro);
    }
    if (!DM.NrContaFiltro.isEmpty()) {
        sql += QStringLiteral(" AND T.NrConta = :NrConta");
        p.Adiciona(QStringLiteral("NrConta"), DM.NrContaFiltro);
    }
    if (!DM.CdFilialFiltro.isEmpty()) {
        sql += QStringLiteral(" AND T.CdFilial = :CdFilial");
        p.Adiciona(QStringLiteral("CdFilial"), DM.CdFilialFiltro);
    }
    // The user's branch and reseller bound the list whatever the filters say.
    if (Login && !Login->CdFilial.trimmed().isEmpty()) {
        // The parameter has its own name because the branch filter above may be present as well.
        // Both conditions must then hold, so choosing a branch other than the user's lists
        // nothing.
        sql += QStringLiteral(" AND T.CdFilial = :CdFilialUsuario");
        p.Adiciona(QStringLiteral("CdFilialUsuario"), Login->CdFilial.trimmed());
    }
    // Without a login, or with a reseller below 1, only titles that belong to no reseller are
    // listed.
    if (!Login || Login->CdRevenda < 1) {
        sql += QStringLiteral(" AND T.CdRevenda IS NULL");
    } else {
        // Titles without a reseller count as belonging to reseller 1: a login of reseller 1 sees
        // those and its own, a login of reseller 2 only those marked 2.
        sql += QStringLiteral(" AND COALESCE(T.CdRevenda, 1) = :CdRevenda");
        p.Adiciona(QStringLiteral("CdRevenda"), Login->CdRevenda);
    }
    // A login tied to an agent: its titles found by index through the
    // agents the server keeps on each title (its own, its client's, its
    // order's), the same rows the tie lets it see, which still holds.
    if (Login && Login->CdRepresentante > 0) {
        sql += QStringLiteral(" AND (T.CdRepresentante = :CdVinculo1 OR T.CdRepresentanteCliente = :CdVinculo2"
                              " OR T.CdRepresentantePedido = :CdVinculo3)");
        for (const char *n : {"CdVinculo1", "CdVinculo2", "CdVinculo3"})
            p.Adiciona(QLatin1String(n), Login->CdRepresentante);
    }
    return sql;
}


TBrwTitulos::TTotais TBrwTitulos::Totais() const
{
    TParametros p;
    QSqlQuery q = ::Executa(SqlTotais(p), p);
    // Gathers the count and the four sums in the same layout as the grid's own count, so TotaisDe
    // starts at 1 here too.
    QVariantList valores;
    if (q.next())
        for (int i = 0; i < 5; ++i)
            valores << q.value(i);
    return TotaisDe(valores, 1);
}

void TBrwTitulos::AbreConsulta()
{
    TParametros p;
    const QString sql = SqlLista(p);
    // The grid's count brings the sums of the total line in the same pass.
    TParametros semUso;
    // SqlTotais adds no parameters of its own: its names and values come from CondicoesLista, as
    // those in `p` do, so this second set can be dropped. A parameter added to SqlTotais alone
    // would not be in `p`.
    vwTitulos->SqlContagem = SqlTotais(semUso);
    AbreGrade(*vwTitulos, sql, {QStringLiteral("CdTitulo")}, p);
}

void TBrwTitulos::Atualiza()
{
    TBrwPadrao::Atualiza();
    // Runs after the base refresh because it walks through the columns the model has by then.
    AplicaColunas();
    // The number tells a delayed sum whether it is still wanted. After two quick refreshes the
    // first callback holds 1 while the member is 2, and it returns without querying. It is raised
    // before the early return below, so an old sum cannot overwrite the line of a longer list
    // either.
    const int geracao = ++m_geracaoTotal;
    // A list longer than its first page has its count pending: the sums
    // come with it (Contado). A shorter one is summed after it is drawn.
    if (vwTitulos->ContagemPendente())
        return;
    DepoisDaPintura(this, [this, geracao] {
        if (geracao != m_geracaoTotal)
            return;
        // This runs after Atualiza has returned, outside its callers' try blocks, so errors have
        // to be caught here.
        try {
            MostraTotal(Totais());
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
    });
}

void TBrwTitulos::AplicaColunas()
{
    const bool pagar = DM.InNatureza == QLatin1String("D");
    const TDMParametros *p = DMParametros;
    // With one party chosen, its code and names would be the same on all rows, so those columns
    // are hidden.
    const bool filtroParte = pagar ? DM.CdFornecedorFiltro > 0 : DM.CdClienteFiltro > 0;
    QSet<QString> visiveis;
    for (const TColuna &c : Colunas) {
        const QString campo = QString::fromLatin1(c.Campo);
        QString titulo = QString::fromUtf8(c.Titulo);
        if (campo == QLatin1String("CdClienteFornecedor"))
            titulo = pagar ? QStringLiteral("Fornec.") : QStringLiteral("Cliente");
        else if (campo == QLatin1String("DsClienteFornecedor"))
            titulo = pagar ? QStringLiteral("Nome do Fornecedor") : QStringLiteral("Nome do Cliente");
        vwTitulos->DefineTitulo(campo, titulo);
        if (*c.Formato)
            vwTitulos->DefineFormato(campo, QString::fromLatin1(c.Formato));
        bool mostra = true;
        if (campo == QLatin1String("CdClienteFornecedor") || campo == QLatin1String("DsFantasia") ||
            campo == QLatin1String("DsClienteFornecedor"))
            mostra = !filtroParte;
        else if (campo == QLatin1String("DsObra"))
            mostra = p && p->InModuloObras && DM.CdObraFiltro == 0;
        else if (campo == QLatin1String("DtAutorizacaoPagto"))
            mostra = pagar && p && p->InAutorizacaoPagto;
        else if (campo == QLatin1String("NrRemessa") || campo == QLatin1String("DtRemessa"))
            mostra = !pagar && p && p->InRemessaBancaria;
        // Names are put in lower case here and in the loop below, so the match does not depend on
        // the letter case in which the server returns the column names.
        if (mostra)
            visiveis.insert(campo.toLower());
    }
    for (int c = 0; c < vwTitulos->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, !visiveis.contains(vwTitulos->NomeCampo(c).toLower()));
}

void TBrwTitulos::MostraTotal(const TTotais &t)
{
    const QString mascara = DMParametros ? DMParametros->FormatoValor : QStringLiteral("#,##0.00");
    const auto f = [&mascara](const Moeda &m) { return FormataNumero(mascara, m); };
    // Every view states its own figure; none keeps the previous view's.
    switch (Visao()) {
    case TitulosAbertos: LabelTotal->setText(QStringLiteral("Total em Aberto: ") + f(t.Saldo)); break;
    // The paid part is the difference of two sums, which also holds for titles paid in part: value
    // 100 and balance 40 add 60.
    case TitulosBaixados: LabelTotal->setText(QStringLiteral("Total Baixado: ") + f(t.Titulo - t.Saldo)); break;
    case ComissoesAbertas: LabelTotal->setText(QStringLiteral("Comissão em Aberto: ") + f(t.Comissao)); break;
    case ComissoesBaixadas: LabelTotal->setText(QStringLiteral("Comissão Baixada: ") + f(t.ComissaoPaga)); break;
    default: LabelTotal->setText(QStringLiteral("Total Geral: ") + f(t.Titulo)); break;
    }
}

// ---------------------------------------------------------------------------
// Filter lists

void TBrwTitulos::CarregaFiliais()
{
    // A user tied to a branch is offered that branch alone, and Preenche then drops a remembered
    // filter for another one. For other users :todas is true and the comparison with the empty :f
    // does not matter.
    const QString filial = Login ? Login->CdFilial.trimmed() : QString();
    Preenche(cbFiliais, QStringLiteral("[Todas]"),
             Linhas(QStringLiteral("SELECT CdFilial, DsFilial FROM Filiais WHERE CdFilial IS NOT NULL"
                                   " AND COALESCE(InTipo, 0) = 0 AND (:todas OR CdFilial = :f) ORDER BY DsFilial"),
                    {{QStringLiteral("todas"), filial.isEmpty()}, {QStringLiteral("f"), filial}}),
             DM.CdFilialFiltro);
}

void TBrwTitulos::CarregaClientesFornecedores()
{
    // Only the chosen party is read now; the whole list when the clerk
    // reaches it (a large client base would hold up every opening).
    m_partesLidas = false;
    CarregaPartes(true);
    // A combo that already has the focus gets its whole list now instead of waiting for the clerk
    // to reach it again.
    if (cbClientesFornecedores->hasFocus())
        CarregaPartes(false);
}

void TBrwTitulos::CarregaPartes(bool soEscolhida)
{
    const bool pagar = DM.InNatureza == QLatin1String("D");
    // A reference and not a copy, because Preenche clears the filter when the party is not among
    // the rows read.
    int &filtro = pagar ? DM.CdFornecedorFiltro : DM.CdClienteFiltro;
    if (!soEscolhida) {
        if (m_partesLidas)
            return;
        m_partesLidas = true;
    }
    QString condicao;
    // Offers parties that have a title matching the view: in the open view a client whose titles
    // are all settled is missing, and its remembered filter is dropped. In the views not named
    // here one title of any state is enough.
    if (Visao() == TitulosAbertos)
        condicao = QStringLiteral(" AND T.VlSaldo > 0.01");
    else if (Visao() == TitulosBaixados)
        condicao = QStringLiteral(" AND T.VlSaldo < T.VlTitulo");
    const QString sql =
        (pagar ? QStringLiteral("SELECT C.CdFornecedor, C.DsFornecedor FROM Fornecedores C WHERE EXISTS"
                                " (SELECT 1 FROM Titulos T WHERE T.CdFornecedor = C.CdFornecedor")
               : QStringLiteral("SELECT C.CdCliente, C.DsCliente FROM Clientes C WHERE EXISTS"
                                " (SELECT 1 FROM Titulos T WHERE T.CdCliente = C.CdCliente"))
        + condicao + QStringLiteral(")")
        + (pagar ? QString() : QStringLiteral(" AND (:r = 0 OR C.CdRepresentante = :r)"))
        + (soEscolhida ? (pagar ? QStringLiteral(" AND C.CdFornecedor = :c") : QStringLiteral(" AND C.CdCliente = :c"))
                       : QString())
        + (pagar ? QStringLiteral(" ORDER BY C.DsFornecedor") : QStringLiteral(" ORDER BY C.DsCliente"));
    TParametros p;
    // An agent filter of 0 makes the first half of the condition true and lets all clients
    // through. The parameters are added under the same tests as the text that names them.
    if (!pagar)
        p.Adiciona(QStringLiteral("r"), DM.CdRepresentanteFiltro);
    if (soEscolhida)
        p.Adiciona(QStringLiteral("c"), filtro);
    const auto linhas = soEscolhida && filtro <= 0 ? QList<std::pair<QString, QString>>{} : Linhas(sql, p);
    Preenche(cbClientesFornecedores, QStringLiteral("[Todos]"), linhas, filtro);
}

void TBrwTitulos::CarregaVendedores()
{
    Preenche(cbVendedores, QStringLiteral("[Todos]"),
             Linhas(QStringLiteral("SELECT CdRepresentante, DsFantasia FROM Represen ORDER BY DsFantasia")),
             DM.CdRepresentanteFiltro);
}

void TBrwTitulos::CarregaContas()
{
    QList<std::pair<QString, QString>> itens;
    QSqlQuery q = ::Executa(QStringLiteral(
        "SELECT C.NrConta, C.CdBanco, COALESCE(B.DsBanco, '') FROM Contas C LEFT JOIN Bancos B ON B.CdBanco = C.CdBanco"
        " WHERE C.NrConta IS NOT NULL AND COALESCE(C.InTipoConta, 0) <> 3 ORDER BY C.NrConta"));
    // Here the key stands in front and the brackets hold the bank, as in "1234-5 [001-Central]".
    // ChaveItem would return "001-Central" from that, so the combo's handler cuts the text at the
    // first " [" instead and gets "1234-5".
    while (q.next())
        itens.append({q.value(0).toString(), q.value(0).toString() + QStringLiteral(" [") + q.value(1).toString()
                                                 + QLatin1Char('-') + q.value(2).toString() + QLatin1Char(']')});
    Preenche(cbContas, QStringLiteral("[Todas]"), itens, DM.NrContaFiltro, true);
}

void TBrwTitulos::CarregaObras()
{
    Preenche(cbObras, QStringLiteral("[Todas]"),
             Linhas(QStringLiteral("SELECT CdObra, DsObra FROM Obras WHERE EXISTS (SELECT 1 FROM Pedidos P WHERE P.CdObra = Obras.CdObra)"
                                   " OR EXISTS (SELECT 1 FROM Titulos T WHERE T.CdObra = Obras.CdObra) ORDER BY DsObra")),
             DM.CdObraFiltro);
}

// ---------------------------------------------------------------------------
// Remembered filters

void TBrwTitulos::RegistroFiltros(const QString &Modo)
{
    QSettings s;
    // With no key at all in the settings both modes do nothing: reading leaves the constructor's
    // defaults, and saving does not create the first entry.
    if (s.allKeys().isEmpty())
        return;
    const QString base = QStringLiteral("BrwTitulos.");
    // Both modes go through these tables, so a filter added here is read and stored without
    // further code. The names are the stored keys: renaming one loses the value kept under the old
    // name.
    const std::pair<const char *, int TDMTitulos::*> inteiros[] = {
        {"CdRepresentante", &TDMTitulos::CdRepresentanteFiltro},
        {"CdCliente", &TDMTitulos::CdClienteFiltro},
        {"CdFornecedor", &TDMTitulos::CdFornecedorFiltro},
        {"CdObra", &TDMTitulos::CdObraFiltro},
    };
    const std::pair<const char *, QString TDMTitulos::*> textos[] = {
        {"NrConta", &TDMTitulos::NrContaFiltro},
        {"CdFilial", &TDMTitulos::CdFilialFiltro},
    };
    if (Modo == QLatin1String("C")) {
        // A missing key gives 0 or an empty text, which means no filter.
        for (const auto &[nome, campo] : inteiros)
            DM.*campo = s.value(base + QLatin1String(nome), 0).toInt();
        for (const auto &[nome, campo] : textos)
            DM.*campo = s.value(base + QLatin1String(nome)).toString();
        const int ano = QDate::currentDate().year();
        // Dates are kept in ISO form, so reading them back does not depend on the computer's
        // regional settings. A missing or unreadable one gives an invalid date and falls back to
        // the limits of the current year.
        const QDate i = QDate::fromString(s.value(base + QStringLiteral("DtInicial")).toString(), Qt::ISODate);
        const QDate f = QDate::fromString(s.value(base + QStringLiteral("DtFinal")).toString(), Qt::ISODate);
        DateEdt1->SetDate(i.isValid() ? i : QDate(ano, 1, 1));
        DateEdt2->SetDate(f.isValid() ? f : QDate(ano, 12, 31));
    } else if (Modo == QLatin1String("S")) {
        for (const auto &[nome, campo] : inteiros)
            s.setValue(base + QLatin1String(nome), DM.*campo);
        for (const auto &[nome, campo] : textos)
            s.setValue(base + QLatin1String(nome), DM.*campo);
        // An empty date is not stored, so the one saved before it stays and returns the next time
        // the window opens.
        if (DateEdt1->GetDate().isValid())
            s.setValue(base + QStringLiteral("DtInicial"), DateEdt1->GetDate().toString(Qt::ISODate));
        if (DateEdt2->GetDate().isValid())
            s.setValue(base + QStringLiteral("DtFinal"), DateEdt2->GetDate().toString(Qt::ISODate));
        s.sync();
    }
}

// ---------------------------------------------------------------------------
// Showing

void TBrwTitulos::Legenda()
{
    const bool pagar = DM.InNatureza == QLatin1String("D");
    setWindowTitle(pagar ? QStringLiteral("Contas a Pagar - Consulta de Títulos")
                   : DM.InFormaPagamento == 1 ? QStringLiteral("Consulta de Cheques Pré-datados")
                                              : QStringLiteral("Contas a Receber - Consulta de Títulos"));
}

void TBrwTitulos::MostraImprimir()
{
    const TDMParametros *p = DMParametros;
    const bool receber = DM.InNatureza != QLatin1String("D");
    // A print is offered when the parameters give its form a size in lines and columns. The
    // receipt follows the duplicate's setting, which is why the button's test below does not need
    // to name it.
    Boleto1->setVisible(receber && p && p->QtLinhasBoleto > 0 && p->QtColunasBoleto > 0);
    const bool duplicata = receber && p && p->QtLinhasDuplicata > 0 && p->QtColunasDuplicata > 0;
    Duplicata1->setVisible(duplicata);
    Recibo1->setVisible(duplicata);
    btnImprimir->setVisible(DM.InFormaPagamento == 0 && (Boleto1->isVisible() || Duplicata1->isVisible()));
}

void TBrwTitulos::FormShow()
{
    const bool pagar = DM.InNatureza == QLatin1String("D");
    // Set before the base's FormShow so that the base already finds the name for this nature;
    // payables and receivables have separate ones.
    NomeTela = pagar ? QStringLiteral("BrwTitulosPagar") : QStringLiteral("BrwTitulosReceber");
    // A negative payment form means that none was chosen; it becomes 0, titles, before any
    // condition or caption looks at it.
    if (DM.InFormaPagamento < 0)
        DM.InFormaPagamento = 0;
    TBrwPadrao::FormShow();
    LabelTotal->clear();
    CarregaFiliais();
    CarregaClientesFornecedores();
    CarregaContas();
    CarregaObras();
    lbVendedores->setVisible(!pagar);
    cbVendedores->setVisible(!pagar);
    if (!pagar)
        CarregaVendedores();
    MostraImprimir();
    lbClientesFornecedores->setText(pagar ? QStringLiteral("Fornecedor") : QStringLiteral("Cliente"));
    Legenda();
    const bool obras = DMParametros && DMParametros->InModuloObras;
    lbObras->setVisible(obras);
    cbObras->setVisible(obras);
    btnBaixar->setVisible(true);
}

void TBrwTitulos::cbFiltroChange()
{
    const TVisao v = Visao();
    // Must come before the refresh, since CondicoesLista reads the payment form from DM and not
    // from the combo. The party list and the print button are brought up to date afterwards
    // because they depend on the view or the form as well.
    DM.InFormaPagamento = v == ChequesAbertos || v == ChequesBaixados ? 1 : 0;
    try {
        Atualiza();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    CarregaClientesFornecedores();
    MostraImprimir();
    // The payables caption does not depend on the payment form, so it is left as it is.
    if (DM.InNatureza != QLatin1String("D"))
        Legenda();
}

void TBrwTitulos::cbFiltroDataChange()
{
    // In the order of the items of cbFiltroData: "Vencimento" goes by the extended due date, and
    // "Baixa" names a value that is no column of Titulos, which CondicoesLista turns into a search
    // in Baixas. The clamp takes an index of -1 as the first item.
    static const char *const colunas[] = {"DtEmissao", "DtProrrogacao", "DtBaixa"};
    ColunaData = QLatin1String(colunas[std::clamp(cbFiltroData->currentIndex(), 0, 2)]);
    try {
        Atualiza();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

// ---------------------------------------------------------------------------
// Actions

int TBrwTitulos::CdTituloLinha() const
{
    const QVariant c = ChaveLinhaAtual();
    // No current row gives 0, which AcaoTitulo and Imprime treat as nothing to work on.
    return c.isNull() ? 0 : c.toInt();
}

QString TBrwTitulos::CampoLinha(const char *campo) const
{
    const int l = DBGrid1->LinhaAtual();
    return l >= 0 ? vwTitulos->Valor(l, QLatin1String(campo)).toString() : QString();
}

void TBrwTitulos::Incluir()
{
    // Cleared first so that ChaveAtual does not receive the key of an earlier title if the dialog
    // ends without storing one in DM.
    DM.CdTituloAtual = 0;
    TCadTitulos cad(this, &DM);
    cad.Incluir(0);
    ChaveAtual = DM.CdTituloAtual;
}

void TBrwTitulos::Alterar(const QVariant &Chave)
{
    // The dialog's call takes no key; the title reaches it through the shared module, so this must
    // be set before.
    DM.CdTituloAtual = Chave.toInt();
    TCadTitulos cad(this, &DM);
    cad.Alterar();
}

void TBrwTitulos::Excluir(const QVariant &Chave)
{
    DM.CdTituloAtual = Chave.toInt();
    TCadTitulos cad(this, &DM);
    cad.Excluir();
}

void TBrwTitulos::AcaoTitulo(const std::function<void(int)> &acao)
{
    const int cd = CdTituloLinha();
    ChaveAtual = cd;
    if (cd <= 0) {
        DBGrid1->setFocus();
        MostraMensagem(MsgSemRegistrosAlteracao, TTipoMensagem::Erro);
        return;
    }
    DM.CdTituloAtual = cd;
    // The action and the refresh have separate try blocks: the list is read again even when the
    // action fails, because it may have changed something before the error.
    try {
        acao(cd);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    try {
        Atualiza();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

void TBrwTitulos::btnBaixarClick()
{
    AcaoTitulo([this](int) {
        if (DM.InFormaPagamento == 1) {
            TCadBaixaCheque cheque(this, &DM);
            cheque.Baixar();
        } else {
            // Zero says that no existing payment is meant, so one handled earlier is not taken up
            // by the new entry.
            DM.CdBaixaAtual = 0;
            TCadBaixas baixa(this, &DM);
            baixa.Incluir();
        }
    });
}

void TBrwTitulos::btnBaixasClick()
{
    AcaoTitulo([this](int) {
        TBrwBaixas baixas(this, &DM);
        baixas.Executa(true, false);
    });
}

void TBrwTitulos::Imprime(const std::function<void()> &impressao)
{
    const int cd = CdTituloLinha();
    if (cd <= 0)
        return;
    // Keeps a second click on this button from starting another print while one is running. Errors
    // of type EErro are caught below, so the button is enabled again after them too.
    btnImprimir->setEnabled(false);
    DM.CdTituloAtual = cd;
    try {
        impressao();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    btnImprimir->setEnabled(true);
}

void TBrwTitulos::BoletoClick()
{
    Imprime([this] {
        // Remembers that a bank was written to the title, so that the list is read again only in
        // that case and only after the print.
        bool gravou = false;
        if (CampoLinha("CdBanco").trimmed().isEmpty()) {
            MostraMensagem(QStringLiteral("Escolha um Banco para emissão do Boleto !"), TTipoMensagem::Informacao);
            const QVariant banco = Escolhas::Escolhe(QStringLiteral("TBrwBancosContas"), this);
            // A picker closed without a choice writes nothing, and the print is still started.
            if (banco.isValid() && !banco.toString().isEmpty()) {
                TCadTitulos cad(this, &DM);
                cad.GravaBanco(banco.toString());
                gravou = true;
            }
        }
        // Set again because the picker and the title dialog have run since Imprime set it, and the
        // dialog shares this module. The list has not been refreshed yet, so the current row is
        // still the title being printed.
        DM.CdTituloAtual = CdTituloLinha();
        try {
            DM.ImprimeBoleto();
        } catch (...) {
            // The bank stays written even though the print failed, so the list must show it.
            // Rethrowing leaves the message to Imprime.
            if (gravou)
                Atualiza();
            throw;
        }
        if (gravou)
            Atualiza();
    });
}

void TBrwTitulos::DuplicataClick()
{
    Imprime([this] { DM.ImprimeDuplicata(); });
}

void TBrwTitulos::ReciboClick()
{
    Imprime([this] { DM.ImprimeRecibo(); });
}

void TBrwTitulos::tbImprimirClick()
{
    PopupImprimir->popup(tbImprimir->mapToGlobal(QPoint(0, tbImprimir->height())));
}

void TBrwTitulos::DBGrid1DblClick()
{
    // Read before the base handles the double-click, while the row is still the one that was
    // clicked.
    NrDocumentoSelecionado = CampoLinha("NrDocumento");
    TBrwPadrao::DBGrid1DblClick();
}

// ---------------------------------------------------------------------------
// Registration

void RegistraTitulos()
{
    // Opens the window for the menu and the picker alike. The nature is set between construction
    // and Executa, because showing the window depends on it; an argument other than "D", or none,
    // means receivables. The selected key is copied into the result, as the window is destroyed
    // when the lambda returns.
    const auto abre = [](QWidget *dono, const QVariantList &args, bool alterar) {
        TBrwTitulos janela(dono);
        janela.DM.InFormaPagamento = 0;
        janela.DM.InNatureza = args.value(0, QStringLiteral("C")).toString() == QLatin1String("D") ? QStringLiteral("D")
                                                                                                   : QStringLiteral("C");
        const int r = janela.Executa(alterar, false);
        return std::pair<int, QVariant>{r, janela.ChaveSelecionada};
    };
    // `abre` is captured by value, since the registered functions are called after RegistraTitulos
    // has returned.
    JanelasMenu::Registra(QStringLiteral("TBrwTitulos"),
                          [abre](QWidget *dono, const QVariantList &args) { return abre(dono, args, true).first; });
    Escolhas::Registra(QStringLiteral("TBrwTitulos"), [abre](QWidget *dono, const QVariantList &args) {
        // Opened for picking, the window gives its key only when it ended with mrOk; otherwise the
        // caller gets an invalid variant and can tell that nothing was chosen.
        const auto [r, chave] = abre(dono, args, false);
        return r == TBrwPadrao::mrOk ? chave : QVariant();
    });
}
