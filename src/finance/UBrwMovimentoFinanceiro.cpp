#include "UBrwMovimentoFinanceiro.h"

#include "UCadMovimentoFinanceiro.h"
#include "UDamMovimentoFinanceiro.h"
#include "UDamTitulos.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registries/UModeloDataSet.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSqlQuery>
#include <QStringListModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
struct TColuna {
    const char *Campo, *Titulo, *Formato;
};
const TColuna Colunas[] = {
    {"CdMovtoFinanceiro", "Código", ""},  {"NrDocumento", "Documento/Cheque", ""},
    {"CdBanco", "Banco", ""},             {"DsBanco", "Nome do Banco", ""},
    {"NrConta", "Conta", ""},             {"DtVencimento", "Contabiliz.", "dd/mm/yy"},
    {"DtEmissao", "Pagamento", "dd/mm/yy"}, {"VlMovimento", "Valor", "#,##0.00"},
    {"InNatureza", "C/D", ""},            {"DtConciliacao", "Conciliação", "dd/mm/yy"},
    {"CdClasse", "Classe", ""},           {"DsObservacoes", "Observações", ""},
    {"DsFavorecido", "Favorecido", ""},
};

// "C/D": white on red for money out, white on blue otherwise.
class TDelegadoNatureza : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        const QString n = indice.data().toString();
        p->fillRect(opcao.rect, n == QLatin1String("S") ? QColor(Qt::red) : QColor(Qt::blue));
        p->setPen(Qt::white);
        p->drawText(opcao.rect, Qt::AlignCenter, n);
    }
};

QRadioButton *Opcao(const QString &texto, QGroupBox *g, const char *nome, QHBoxLayout *h)
{
    auto *r = new QRadioButton(texto, g);
    r->setObjectName(QLatin1String(nome));
    r->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    h->addWidget(r);
    return r;
}
} // namespace

TBrwMovimentoFinanceiro::TBrwMovimentoFinanceiro(QWidget *dono, TDMMovimentoFinanceiro *dm)
    : TBrwPadrao(dono, QStringLiteral("BrwMovimentoFinanceiro")), DM(ModuloMovimentos(dm, m_proprio)),
      vwMovimentoFinanceiro(new TModeloGrade(this))
{
    CriouDataModule = m_proprio != nullptr;
    NomeTela = QStringLiteral("BrwMovimentoFinanceiro");
    setWindowTitle(QStringLiteral("Consulta Movimentos Financeiros"));
    DBGrid1->setModel(vwMovimentoFinanceiro);
    ColunaPadrao = QStringLiteral("DtVencimento");
    ColunaOrdem = ColunaPadrao;

    btnImprimir = AdicionaBotao(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"), QStyle::SP_FileIcon);
    PopupImprimir = new QMenu(this);
    PopupImprimir->setObjectName(QStringLiteral("PopupImprimir"));
    Cheque1 = PopupImprimir->addAction(QStringLiteral("Cheque"));
    CopiaCheque1 = PopupImprimir->addAction(QStringLiteral("Cópia de Cheque"));
    Recibo1 = PopupImprimir->addAction(QStringLiteral("Recibo"));
    connect(Cheque1, &QAction::triggered, this, &TBrwMovimentoFinanceiro::ChequeClick);
    connect(CopiaCheque1, &QAction::triggered, this, &TBrwMovimentoFinanceiro::CopiaChequeClick);
    connect(Recibo1, &QAction::triggered, this, &TBrwMovimentoFinanceiro::ReciboClick);
    connect(btnImprimir, &QToolButton::clicked, this,
            [this] { PopupImprimir->popup(btnImprimir->mapToGlobal(QPoint(0, btnImprimir->height()))); });

    PopupGrade = PopupMenu1;
    QAction *primeira = PopupGrade->actions().value(0);
    Conciliar1 = new QAction(QStringLiteral("Conciliar"), this);
    Desconciliar1 = new QAction(QStringLiteral("Desconciliar"), this);
    PopupGrade->insertAction(primeira, Conciliar1);
    PopupGrade->insertAction(primeira, Desconciliar1);
    PopupGrade->insertSeparator(primeira);
    connect(Conciliar1, &QAction::triggered, this, &TBrwMovimentoFinanceiro::ConciliarClick);
    connect(Desconciliar1, &QAction::triggered, this, &TBrwMovimentoFinanceiro::DesconciliarClick);
    connect(PopupGrade, &QMenu::aboutToShow, this, &TBrwMovimentoFinanceiro::LinhaMudou);
    connect(PopupImprimir, &QMenu::aboutToShow, this, &TBrwMovimentoFinanceiro::LinhaMudou);

    gbFiltros = new QGroupBox(QStringLiteral(" Filtros "), this);
    gbFiltros->setObjectName(QStringLiteral("gbFiltros"));
    cbContas = new QComboBox(gbFiltros);
    cbContas->setObjectName(QStringLiteral("cbContas"));
    cbContas->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbContas->setMinimumContentsLength(24);
    rgNatureza = new QGroupBox(QStringLiteral(" Natureza "), gbFiltros);
    rgNatureza->setObjectName(QStringLiteral("rgNatureza"));
    {
        auto *h = new QHBoxLayout(rgNatureza);
        rbNaturezaTodos = Opcao(QStringLiteral("Todos"), rgNatureza, "rbNaturezaTodos", h);
        rbEntradas = Opcao(QStringLiteral("Entradas"), rgNatureza, "rbEntradas", h);
        rbSaidas = Opcao(QStringLiteral("Saídas"), rgNatureza, "rbSaidas", h);
        rbNaturezaTodos->setChecked(true);
    }
    rgConciliacao = new QGroupBox(QStringLiteral(" Conciliação "), gbFiltros);
    rgConciliacao->setObjectName(QStringLiteral("rgConciliacao"));
    {
        auto *h = new QHBoxLayout(rgConciliacao);
        rbConciliacaoTodos = Opcao(QStringLiteral("Todos"), rgConciliacao, "rbConciliacaoTodos", h);
        rbConciliados = Opcao(QStringLiteral("Conciliados"), rgConciliacao, "rbConciliados", h);
        rbNaoConciliados = Opcao(QStringLiteral("Não Conciliados"), rgConciliacao, "rbNaoConciliados", h);
        rbConciliacaoTodos->setChecked(true);
    }
    auto *g = new QHBoxLayout(gbFiltros);
    g->setContentsMargins(6, 2, 6, 4);
    auto *lb = new QLabel(QStringLiteral("Banco/Conta"), gbFiltros);
    lb->setBuddy(cbContas);
    g->addWidget(lb);
    g->addWidget(cbContas);
    g->addWidget(rgNatureza);
    g->addWidget(rgConciliacao);
    g->addStretch();
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, gbFiltros);

    connect(cbContas, &QComboBox::activated, this, [this] {
        DM.NrContaFiltro = cbContas->currentIndex() <= 0 ? QString()
                                                         : cbContas->currentText().section(QStringLiteral(" ["), 0, 0).trimmed();
        Recarrega();
    });
    for (QRadioButton *r : {rbNaturezaTodos, rbEntradas, rbSaidas})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (!marcado)
                return;
            DM.NaturezaPadrao = rbEntradas->isChecked() ? QStringLiteral("E")
                                : rbSaidas->isChecked() ? QStringLiteral("S")
                                                        : QString();
            Recarrega();
        });
    for (QRadioButton *r : {rbConciliacaoTodos, rbConciliados, rbNaoConciliados})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                Recarrega();
        });
    setTabOrder(cbContas, rbNaturezaTodos);
    setTabOrder(rbNaturezaTodos, rbConciliacaoTodos);
    setTabOrder(rbConciliacaoTodos, Edit1);

    RegistroFiltros(QStringLiteral("C"));
    ConfiguraForm(this, DMParametros ? DMParametros->DsLetraSistema : QString(), 0);
}

TBrwMovimentoFinanceiro::~TBrwMovimentoFinanceiro() { RegistroFiltros(QStringLiteral("S")); }

void TBrwMovimentoFinanceiro::Recarrega()
{
    if (!isVisible())
        return;
    try {
        Atualiza();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

// ---------------------------------------------------------------------------
// The list

QString TBrwMovimentoFinanceiro::SqlLista(TParametros &p) const
{
    QString sql = QStringLiteral(
        "SELECT M.CdMovtoFinanceiro, M.NrDocumento, M.CdBanco, B.DsBanco, M.NrConta, M.DtVencimento, M.DtEmissao,"
        " M.VlMovimento, M.InNatureza, M.DtConciliacao, M.CdClasse,"
        " CAST(left(M.DsObservacoes, 255) AS VARCHAR(255)) AS DsObservacoes, M.DsFavorecido, M.CdFilial, M.InFilial2"
        " FROM MovtoFinanceiro M LEFT JOIN Bancos B ON B.CdBanco = M.CdBanco"
        " WHERE M.CdMovtoFinanceiro IS NOT NULL");
    if (rbEntradas->isChecked())
        sql += QStringLiteral(" AND M.InNatureza = 'E'");
    else if (rbSaidas->isChecked())
        sql += QStringLiteral(" AND M.InNatureza = 'S'");
    if (rbConciliados->isChecked())
        sql += QStringLiteral(" AND M.DtConciliacao IS NOT NULL");
    else if (rbNaoConciliados->isChecked())
        sql += QStringLiteral(" AND M.DtConciliacao IS NULL");
    if (!DM.NrContaFiltro.isEmpty()) {
        sql += QStringLiteral(" AND M.NrConta = :NrConta");
        p.Adiciona(QStringLiteral("NrConta"), DM.NrContaFiltro);
    }
    // A user tied to a branch sees that branch's movements only, as in the
    // other finance lists.
    if (Login && !Login->CdFilial.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND M.CdFilial = :CdFilialUsuario");
        p.Adiciona(QStringLiteral("CdFilialUsuario"), Login->CdFilial.trimmed());
    }
    return sql;
}

void TBrwMovimentoFinanceiro::AbreConsulta()
{
    TParametros p;
    const QString sql = SqlLista(p);
    AbreGrade(*vwMovimentoFinanceiro, sql, {QStringLiteral("CdMovtoFinanceiro")}, p);
}

void TBrwMovimentoFinanceiro::Atualiza()
{
    if (ColunaOrdem.isEmpty())
        ColunaOrdem = ColunaPadrao;
    TBrwPadrao::Atualiza();
    AplicaColunas();
    LinhaMudou();
}

void TBrwMovimentoFinanceiro::AplicaColunas()
{
    const bool filtroConta = !DM.NrContaFiltro.isEmpty();
    for (const TColuna &c : Colunas) {
        const QString campo = QString::fromLatin1(c.Campo);
        vwMovimentoFinanceiro->DefineTitulo(campo, QString::fromUtf8(c.Titulo));
        if (*c.Formato)
            vwMovimentoFinanceiro->DefineFormato(campo, QString::fromLatin1(c.Formato));
    }
    for (int c = 0; c < vwMovimentoFinanceiro->columnCount(); ++c) {
        const QString campo = vwMovimentoFinanceiro->NomeCampo(c).toLower();
        bool oculta = campo == QLatin1String("cdfilial") || campo == QLatin1String("infilial2");
        if (filtroConta && (campo == QLatin1String("cdbanco") || campo == QLatin1String("dsbanco")
                            || campo == QLatin1String("nrconta")))
            oculta = true;
        DBGrid1->setColumnHidden(c, oculta);
        if (campo == QLatin1String("innatureza")) {
            if (!dynamic_cast<TDelegadoNatureza *>(DBGrid1->itemDelegateForColumn(c)))
                DBGrid1->setItemDelegateForColumn(c, new TDelegadoNatureza(DBGrid1));
        } else if (DBGrid1->itemDelegateForColumn(c)) {
            DBGrid1->setItemDelegateForColumn(c, nullptr);
        }
    }
}

// ---------------------------------------------------------------------------
// The account list and the remembered filter

void TBrwMovimentoFinanceiro::CarregaContas()
{
    if (!cbContas->isVisible() && isVisible())
        return;
    QStringList itens{QStringLiteral("[Todas]")};
    int escolhido = 0;
    QSqlQuery q = ::Executa(QStringLiteral(
        "SELECT C.NrConta, C.CdBanco, COALESCE(B.DsBanco, '') FROM Contas C LEFT JOIN Bancos B ON B.CdBanco = C.CdBanco"
        " WHERE C.NrConta IS NOT NULL AND COALESCE(C.InTipoConta, 0) <> 3 ORDER BY C.NrConta"));
    while (q.next()) {
        const QString conta = q.value(0).toString();
        if (!DM.NrContaFiltro.isEmpty() && conta == DM.NrContaFiltro)
            escolhido = int(itens.size());
        itens << conta + QStringLiteral(" [") + q.value(1).toString() + QLatin1Char('-') + q.value(2).toString()
                     + QLatin1Char(']');
    }
    cbContas->setModel(new QStringListModel(itens, cbContas));
    cbContas->setCurrentIndex(escolhido);
    // A remembered account that no longer exists is dropped.
    if (escolhido == 0)
        DM.NrContaFiltro.clear();
}

void TBrwMovimentoFinanceiro::RegistroFiltros(const QString &Modo)
{
    QSettings s;
    if (s.allKeys().isEmpty())
        return;
    const QString chave = QStringLiteral("BrwMovimentoFinanceiro.NrConta");
    if (Modo == QLatin1String("C")) {
        DM.NrContaFiltro = s.value(chave).toString();
    } else if (Modo == QLatin1String("S")) {
        s.setValue(chave, DM.NrContaFiltro);
        s.sync();
    }
}

void TBrwMovimentoFinanceiro::FormShow()
{
    TBrwPadrao::FormShow();
    CarregaContas();
    btnImprimir->setVisible(true);
}

// ---------------------------------------------------------------------------
// Actions

int TBrwMovimentoFinanceiro::CdMovtoLinha() const
{
    const QVariant c = ChaveLinhaAtual();
    return c.isNull() ? 0 : c.toInt();
}

QVariant TBrwMovimentoFinanceiro::CampoLinha(const char *campo) const
{
    const int l = DBGrid1->LinhaAtual();
    return l >= 0 ? vwMovimentoFinanceiro->Valor(l, QLatin1String(campo)) : QVariant();
}

void TBrwMovimentoFinanceiro::LinhaMudou()
{
    const int cd = CdMovtoLinha();
    const QVariant conciliacao = CampoLinha("DtConciliacao");
    const bool conciliado = conciliacao.isValid() && !conciliacao.isNull();
    CopiaCheque1->setVisible(CampoLinha("InNatureza").toString() == QLatin1String("S"));
    const bool grava = !TDMTitulos::NivelSomenteConsulta();
    Conciliar1->setEnabled(grava && cd > 0 && !conciliado);
    Desconciliar1->setEnabled(grava && cd > 0 && conciliado);
}

void TBrwMovimentoFinanceiro::Incluir()
{
    DM.CdMovtoAtual = 0;
    TCadMovimentoFinanceiro cad(this, &DM);
    cad.NovoMovimento();
    ChaveAtual = DM.CdMovtoAtual;
}

void TBrwMovimentoFinanceiro::Alterar(const QVariant &Chave)
{
    DM.CdMovtoAtual = Chave.toInt();
    TCadMovimentoFinanceiro cad(this, &DM);
    cad.AlteraMovimento(false);
}

void TBrwMovimentoFinanceiro::Excluir(const QVariant &Chave)
{
    DM.CdMovtoAtual = Chave.toInt();
    TCadMovimentoFinanceiro cad(this, &DM);
    cad.ExcluiMovimento();
}

void TBrwMovimentoFinanceiro::ConciliarClick()
{
    const int cd = CdMovtoLinha();
    const QVariant conciliacao = CampoLinha("DtConciliacao");
    if (cd <= 0 || (conciliacao.isValid() && !conciliacao.isNull()))
        return;
    if (!Pergunta(QStringLiteral("Confirma Conciliação deste Lançamento ?")))
        return;
    ChaveAtual = cd;
    DM.CdMovtoAtual = cd;
    try {
        TSelData data(this);
        data.Data = QDate::currentDate();
        data.AtualizaPagamento = true;
        // Only "&Fechar" reconciles; a dialog closed any other way changes nothing.
        if (data.Executa() == QDialog::Accepted) {
            TCadMovimentoFinanceiro cad(this, &DM);
            cad.ConciliaMovimento(data.AtualizaPagamento, data.Data);
        }
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    Recarrega();
}

void TBrwMovimentoFinanceiro::DesconciliarClick()
{
    const int cd = CdMovtoLinha();
    const QVariant conciliacao = CampoLinha("DtConciliacao");
    if (cd <= 0 || !conciliacao.isValid() || conciliacao.isNull())
        return;
    ChaveAtual = cd;
    DM.CdMovtoAtual = cd;
    try {
        TCadMovimentoFinanceiro cad(this, &DM);
        cad.DesconciliaMovimento();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    Recarrega();
}

void TBrwMovimentoFinanceiro::Imprime(const std::function<void()> &impressao)
{
    const int cd = CdMovtoLinha();
    if (cd <= 0)
        return;
    btnImprimir->setEnabled(false);
    DM.CdMovtoAtual = cd;
    try {
        impressao();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    btnImprimir->setEnabled(true);
}

void TBrwMovimentoFinanceiro::ChequeClick()
{
    Imprime([this] { DM.ImprimeCheque(); });
}

void TBrwMovimentoFinanceiro::CopiaChequeClick()
{
    Imprime([this] { DM.ImprimeCopiaCheque(); });
}

void TBrwMovimentoFinanceiro::ReciboClick()
{
    Imprime([this] { DM.ImprimeRecibo(); });
}

void TBrwMovimentoFinanceiro::tbImprimirClick()
{
    PopupImprimir->popup(tbImprimir->mapToGlobal(QPoint(0, tbImprimir->height())));
}

// ===========================================================================
// The reconciliation date

TSelData::TSelData(QWidget *dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("SelData"));
    setWindowTitle(QStringLiteral("Filtro de Data"));
    DateEdt1 = new TDateEdt(this);
    DateEdt1->setObjectName(QStringLiteral("DateEdt1"));
    DateEdt1->setFixedWidth(120);
    cbxAtualizaPagamento = new QCheckBox(QStringLiteral("Atualizar Data do Pagamento"), this);
    cbxAtualizaPagamento->setObjectName(QStringLiteral("cbxAtualizaPagamento"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        Data = DateEdt1->GetDate();
        AtualizaPagamento = cbxAtualizaPagamento->isChecked();
        if (!Data.isValid()) {
            DateEdt1->setFocus();
            MostraMensagem(FormataMsg(MsgNaoInformado, {QStringLiteral("Data")}), TTipoMensagem::Erro);
            return;
        }
        accept();
    });
    auto *g = new QGridLayout(this);
    auto *l = new QLabel(QStringLiteral("Data"), this);
    l->setBuddy(DateEdt1);
    g->addWidget(l, 0, 0);
    g->addWidget(DateEdt1, 0, 1, Qt::AlignLeft);
    g->addWidget(cbxAtualizaPagamento, 1, 0, 1, 2);
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(btnFechar);
    g->addLayout(h, 2, 0, 1, 2);
    resize(320, 130);
    ConfiguraForm(this, DMParametros ? DMParametros->DsLetraSistema : QString(), height());
}

int TSelData::Executa()
{
    DateEdt1->SetDate(Data.isValid() ? Data : QDate::currentDate());
    cbxAtualizaPagamento->setChecked(AtualizaPagamento);
    return AbreModal(*this);
}

void TSelData::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (focusWidget() == btnFechar)
            btnFechar->click();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ===========================================================================
// The bank-account picker

TConContasBancarias::TConContasBancarias(QWidget *dono)
    : TJanelaPedido(dono, QStringLiteral("ConContasBancarias"), QStringLiteral("Consulta Contas Bancárias"))
{
    EscCancela = true;
    PodeFechar = true;
    btnOK->setVisible(false);
    btnCancela->setText(QStringLiteral("&Fechar"));
    qContasBancarias = new TQuery(this);
    qContasBancarias->setObjectName(QStringLiteral("qContasBancarias"));
    vwContas = new TModeloDataSet(qContasBancarias,
                                  {{QStringLiteral("CdBanco"), QStringLiteral("Banco")},
                                   {QStringLiteral("NrConta"), QStringLiteral("Conta")},
                                   {QStringLiteral("DsConta"), QStringLiteral("Descrição")}},
                                  this);
    EditBanco = new TCustomMaskEdit(this);
    EditBanco->setObjectName(QStringLiteral("EditBanco"));
    EditBanco->setFixedWidth(80);
    EditBanco->setMaxLength(5);
    EditDsBanco = new QLineEdit(this);
    EditDsBanco->setObjectName(QStringLiteral("EditDsBanco"));
    EditDsBanco->setReadOnly(true);
    EditDsBanco->setFocusPolicy(Qt::NoFocus);
    auto *sb = new QToolButton(this);
    sb->setObjectName(QStringLiteral("sbBanco"));
    sb->setText(QStringLiteral("..."));
    sb->setFocusPolicy(Qt::NoFocus);
    auto *rotulo = new QLabel(QStringLiteral("Banco"), this);
    const auto escolheBanco = [this] {
        const QVariant b = Escolhas::Escolhe(QStringLiteral("TBrwBancosContas"), this);
        if (!b.isValid() || b.isNull() || b.toString().isEmpty())
            return;
        EditBanco->setText(b.toString());
        if (Tenta([this] { EditBancoExit(); }))
            DBGrid1->setFocus();
    };
    connect(sb, &QToolButton::clicked, this, escolheBanco);
    Escolha(EditBanco, escolheBanco, rotulo);
    Saida(EditBanco, [this] { EditBancoExit(); });
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(vwContas);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { Escolhe(); });
    auto *h = new QHBoxLayout;
    h->addWidget(rotulo);
    h->addWidget(EditBanco);
    h->addWidget(sb);
    h->addWidget(EditDsBanco, 1);
    auto *hb = new QHBoxLayout;
    hb->addStretch();
    hb->addWidget(btnCancela);
    auto *v = new QVBoxLayout(this);
    v->addLayout(h);
    v->addWidget(DBGrid1, 1);
    v->addLayout(hb);
    resize(560, 420);
    ConfiguraForm(this, DMParametros ? DMParametros->DsLetraSistema : QString(), height());
}

TConContasBancarias::~TConContasBancarias() { qContasBancarias->Close(); }

int TConContasBancarias::Executa(const QString &Banco)
{
    CdBanco = Banco.trimmed();
    NrConta.clear();
    EditBanco->setText(CdBanco);
    if (!CdBanco.isEmpty() && !Tenta([this] { EditBancoExit(); })) {
        CdBanco.clear();
        EditBanco->clear();
    }
    if (CdBanco.isEmpty()) {
        EditDsBanco->setText(QStringLiteral("[Todos]"));
        Carrega();
    }
    return AbreModal(*this) == QDialog::Accepted ? 1 : 0;
}

void TConContasBancarias::showEvent(QShowEvent *e)
{
    TJanelaPedido::showEvent(e);
    EditBanco->setFocus();
}

void TConContasBancarias::Carrega()
{
    qContasBancarias->Close();
    qContasBancarias->SQL = QStringLiteral(
        "SELECT CdBanco, NrConta, DsConta FROM Contas WHERE CdBanco IS NOT NULL AND InStatus = 1"
        " AND COALESCE(InTipoConta, 0) <> 3 AND (:todos OR CdBanco = :CdBanco) ORDER BY CdBanco, NrConta");
    qContasBancarias->SetParam(QStringLiteral("todos"), CdBanco.isEmpty());
    qContasBancarias->SetParam(QStringLiteral("CdBanco"), CdBanco);
    qContasBancarias->Open();
    vwContas->Atualiza();
    if (vwContas->rowCount() > 0)
        DBGrid1->setCurrentIndex(vwContas->index(0, 0));
}

void TConContasBancarias::EditBancoExit()
{
    const QString codigo = EditBanco->text().trimmed();
    EditDsBanco->setText(QStringLiteral("[Todos]"));
    CdBanco.clear();
    if (!codigo.isEmpty()) {
        if (!DMParametros->ExisteBanco(codigo)) {
            Carrega();
            throw EErro(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Banco")}));
        }
        CdBanco = codigo;
        EditDsBanco->setText(DMParametros->DescricaoBanco(codigo));
    }
    Carrega();
}

void TConContasBancarias::Escolhe()
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid() || qContasBancarias->IsEmpty())
        return;
    qContasBancarias->SetRecNo(i.row() + 1);
    CdBanco = qContasBancarias->FieldByName(QStringLiteral("CdBanco")).AsString();
    NrConta = qContasBancarias->FieldByName(QStringLiteral("NrConta")).AsString();
    PodeFechar = true;
    accept();
}

void TConContasBancarias::btnCancelaClick()
{
    NrConta.clear();
    PodeFechar = true;
    reject();
}

void TConContasBancarias::wheelEvent(QWheelEvent *e)
{
    const int linhas = vwContas->rowCount();
    if (linhas == 0 || e->angleDelta().y() == 0)
        return;
    const int atual = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    const int nova = std::clamp(atual + (e->angleDelta().y() > 0 ? -1 : 1), 0, linhas - 1);
    DBGrid1->setCurrentIndex(vwContas->index(nova, 0));
    e->accept();
}

bool TConContasBancarias::eventFilter(QObject *objeto, QEvent *evento)
{
    // In the grid Enter takes the row, as a double-click does.
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Escolhe();
            return true;
        }
    }
    return TJanelaPedido::eventFilter(objeto, evento);
}

// ===========================================================================
// Registration

void RegistraMovimentoFinanceiro()
{
    JanelasMenu::Registra(QStringLiteral("TBrwMovimentoFinanceiro"), [](QWidget *dono, const QVariantList &args) {
        TBrwMovimentoFinanceiro janela(dono);
        janela.Executa(args.value(0, true).toBool(), false);
        return 0;
    });
    // One movement changed from another window (the cash flow's documents).
    JanelasMenu::Registra(QStringLiteral("TCadMovimentoFinanceiro.Alterar"), [](QWidget *dono, const QVariantList &args) {
        TCadMovimentoFinanceiro janela(dono);
        janela.DM.CdMovtoAtual = args.value(0).toInt();
        return janela.AlteraMovimento(false);
    });
    // A settlement's movement, shown read-only from the title windows.
    JanelasMenu::Registra(QStringLiteral("TCadMovimentoFinanceiro.Consultar"), [](QWidget *dono, const QVariantList &args) {
        TCadMovimentoFinanceiro janela(dono);
        janela.DM.CdMovtoAtual = args.value(0).toInt();
        return janela.AlteraMovimento(true);
    });
    Escolhas::Registra(QStringLiteral("TConContasBancarias"), [](QWidget *dono, const QVariantList &args) -> QVariant {
        TConContasBancarias c(dono);
        if (c.Executa(args.value(0).toString()) != 1)
            return QVariant();
        return QStringList{c.CdBanco, c.NrConta};
    });
}
