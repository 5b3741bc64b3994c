/*
 * Each refresh runs one INSERT from SELECT per indicator into a temporary table of the session,
 * reads the table back through qIndicadores and copies the rows into the grid model as formatted
 * text. Atualizar drives this: Calcula rebuilds the table and opens the query, then PreencheGrade
 * walks the open query and asks CorCelula for the colour of each cell. The export reads the same
 * query, not the grid, so it needs qIndicadores as the last refresh left it. DescartaTabela closes
 * the query and drops the table before a recalculation, when the dialog closes and when it is
 * destroyed.
 */
#include "UConAnaliseCredito.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UExportacao.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "URotClientes.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

const QString TConAnaliseCredito::NomeArquivoExportacao = QStringLiteral("analise.xlsx");

namespace {
// The pg_temp prefix makes the inserts, the read and the drop reach the session's own temporary
// table and not a permanent table that happens to have the same name. The CREATE TEMP in Calcula
// needs no prefix, since PostgreSQL puts the table in that schema itself.
const QString Tabela = QStringLiteral("pg_temp.TmpAnaliseCredito");

// One indicator as a piece of SQL. Calcula joins these texts into the statement as they are, so
// they must stay constants of the source; values that vary go in as parameters.
struct TIndicador {
    // Also the row's sort key, the case that picks the date parameters in Calcula and the row that
    // CorCelula tests. Renumbering an indicator means changing all of these together.
    int Numero;
    // Placed between single quotes in the statement, so an apostrophe here would end the literal
    // early. The table column takes at most 50 characters.
    const char *Descricao;
    // The items must come in the order quantity, value, date and then, when ComChave is set, the
    // key. NULL holds the place of an item the indicator does not have.
    const char *Selecao;  // the items after number and name, then source and condition
    // True when Selecao gives a fourth item, which adds NrChave to the column list. If the flag
    // and the items disagree, the server refuses the INSERT because the two counts differ.
    bool ComChave;
};

// {d} days between a title's (extended) due date and its settlement.
const TIndicador Indicadores[] = {
    {1, "Cliente Desde (cadastro)", "NULL, NULL, C.DtClienteDesde, C.CdCliente FROM Clientes C WHERE C.CdCliente = :CdCliente", true},
    {2, "Primeira Compra (pedido)",
     "NULL, COALESCE(P.VlLiquido, 0), P.DtFechamento, P.CdPedido FROM Pedidos P WHERE P.CdCliente = :CdCliente"
     " ORDER BY P.DtFechamento NULLS FIRST, P.CdPedido LIMIT 1", true},
    {3, "Compras Efetuadas (pedidos)",
     "COUNT(*), SUM(COALESCE(P.VlLiquido, 0)), NULL FROM Pedidos P WHERE P.CdCliente = :CdCliente", false},
    {4, "Descontos Concedidos (pedidos)",
     "NULL, SUM(COALESCE(P.VlDesconto, 0)), NULL FROM Pedidos P WHERE P.CdCliente = :CdCliente", false},
    {5, "Ultima Compra (pedido)",
     "NULL, COALESCE(P.VlLiquido, 0), P.DtFechamento, P.CdPedido FROM Pedidos P WHERE P.CdCliente = :CdCliente"
     " ORDER BY P.DtFechamento DESC NULLS LAST, P.CdPedido DESC LIMIT 1", true},
    {6, "Titulos Emitidos", "COUNT(*), SUM(COALESCE(T.VlTitulo, 0)), NULL FROM Titulos T WHERE T.CdCliente = :CdCliente",
     false},
    {7, "Titulos em Aberto",
     "COUNT(*), SUM(COALESCE(T.VlSaldo, 0)), NULL FROM Titulos T WHERE T.CdCliente = :CdCliente AND T.VlSaldo > 0.01",
     false},
    {8, "Titulos Vencidos",
     "COUNT(*), SUM(COALESCE(T.VlSaldo, 0)), MIN(T.DtProrrogacao) FROM Titulos T WHERE T.CdCliente = :CdCliente"
     " AND T.VlSaldo > 0.01 AND T.DtProrrogacao < :DtAnalise", false},
    {9, "Titulos a Vencer (< 30 dias)",
     "COUNT(*), SUM(COALESCE(T.VlSaldo, 0)), NULL FROM Titulos T WHERE T.CdCliente = :CdCliente"
     " AND T.VlSaldo > 0.01 AND T.DtProrrogacao BETWEEN :DtAnalise1 AND :DtAnalise2", false},
    {10, "Titulos a Vencer (30-60 dias)",
     "COUNT(*), SUM(COALESCE(T.VlSaldo, 0)), NULL FROM Titulos T WHERE T.CdCliente = :CdCliente"
     " AND T.VlSaldo > 0.01 AND T.DtProrrogacao BETWEEN :DtAnalise1 AND :DtAnalise2", false},
    {11, "Titulos a Vencer (60-90 dias)",
     "COUNT(*), SUM(COALESCE(T.VlSaldo, 0)), NULL FROM Titulos T WHERE T.CdCliente = :CdCliente"
     " AND T.VlSaldo > 0.01 AND T.DtProrrogacao BETWEEN :DtAnalise1 AND :DtAnalise2", false},
    {12, "Titulos a Vencer (> 90 dias)",
     "COUNT(*), SUM(COALESCE(T.VlSaldo, 0)), NULL FROM Titulos T WHERE T.CdCliente = :CdCliente"
     " AND T.VlSaldo > 0.01 AND T.DtProrrogacao > :DtAnalise", false},
    {13, "Media Atraso (dias)",
     "NULL, CAST(SUM(CAST(B.DtBaixa AS DATE) - CAST(T.DtProrrogacao AS DATE)) AS NUMERIC(19,4)) / COUNT(*), NULL"
     " FROM Titulos T, Baixas B WHERE T.CdTitulo = B.CdTitulo AND T.CdCliente = :CdCliente", false},
    {14, "Maior Atraso (dias)",
     "MAX(CAST(B.DtBaixa AS DATE) - CAST(T.DtProrrogacao AS DATE)), NULL, NULL"
     " FROM Titulos T, Baixas B WHERE T.CdTitulo = B.CdTitulo AND T.CdCliente = :CdCliente", false},
};

// Date limits are sent as the first instant of the day. For indicator 8 a title due today at
// midnight is therefore not below the limit and does not count as overdue, while one due yesterday
// does.
QDateTime Meianoite(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}
} // namespace

TConAnaliseCredito::TConAnaliseCredito(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("ConAnaliseCredito"));
    setWindowTitle(QStringLiteral("Consulta Análise de Crédito"));
    auto *v = new QVBoxLayout(this);
    m_cliente = CriaCampoCodigo(this, QStringLiteral("Cliente"), QStringLiteral("edtCliente"), QStringLiteral("sbClientes"),
                                QStringLiteral("Consulta Clientes"), QStringLiteral("edtNomeCliente"),
                                QStringLiteral("[Todos]"));
    edtCliente = m_cliente.Codigo;
    sbClientes = m_cliente.Botao;
    edtNomeCliente = m_cliente.Nome;
    m_cliente.Linha->insertWidget(0, m_cliente.Rotulo);
    v->addLayout(m_cliente.Linha);
    auto *lGrade = new QLabel(QStringLiteral("Indicadores"), this);
    v->addWidget(lGrade);
    // The six columns follow TColuna. PreencheGrade builds its items in this order and CorCelula
    // tests the same numbers, so a new column has to be added in all of these places.
    mdIndicadores = new QStandardItemModel(0, 6, this);
    mdIndicadores->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Data"),
                                              QStringLiteral("Qtde."), QStringLiteral("Valor"), QStringLiteral("Chave")});
    grdIndicadores = new QTableView(this);
    grdIndicadores->setObjectName(QStringLiteral("grdIndicadores"));
    grdIndicadores->setModel(mdIndicadores);
    grdIndicadores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Single cells are selected, not rows, because Enter walks the grid cell by cell in
    // eventFilter.
    grdIndicadores->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdIndicadores->setSelectionMode(QAbstractItemView::SingleSelection);
    grdIndicadores->verticalHeader()->hide();
    grdIndicadores->horizontalHeader()->setSectionResizeMode(colDescricao, QHeaderView::Stretch);
    lGrade->setBuddy(grdIndicadores);
    v->addWidget(grdIndicadores, 1);
    auto *botoes = new QHBoxLayout;
    btnAtualizar = new QPushButton(QStringLiteral("Atualizar"), this);
    btnExcel = new QPushButton(QStringLiteral("Excel"), this);
    btnDocumento = new QPushButton(QStringLiteral("Documento"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    const std::pair<QPushButton *, const char *> glifos[] = {
        {btnAtualizar, "Run"}, {btnExcel, "Excel"}, {btnDocumento, "Consultar"}, {btnFechar, "Fechar"}};
    for (const auto &[b, glifo] : glifos) {
        // Push buttons in a QDialog are auto-default, so Enter could press one of them. Here Enter
        // is used to move between fields and cells.
        b->setAutoDefault(false);
        b->setIcon(QIcon(QStringLiteral(":/glifos/") + QString::fromLatin1(glifo)));
        // The name is made from the caption without its ampersand: "&Fechar" gives btnFechar. The
        // text is a copy, so the button keeps its shortcut.
        b->setObjectName(QStringLiteral("btn") + b->text().remove(QLatin1Char('&')));
        botoes->addWidget(b);
    }
    // Index 3 lies after the first three buttons, so the free space falls between them and the
    // close button, which ends up at the right edge.
    botoes->insertStretch(3);
    v->addLayout(botoes);
    resize(760, 480);

    connect(btnAtualizar, &QPushButton::clicked, this, [this] { Atualizar(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { Excel(); });
    connect(btnDocumento, &QPushButton::clicked, this, [this] { Excel(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbClientes, &QToolButton::clicked, this, [this] { EscolheCliente(); });
    for (QWidget *w : {static_cast<QWidget *>(edtCliente), static_cast<QWidget *>(grdIndicadores)})
        w->installEventFilter(this);
}

// Covers a dialog destroyed without passing through done. After a normal close the table is
// already gone and the drop finds nothing to do.
TConAnaliseCredito::~TConAnaliseCredito()
{
    DescartaTabela();
}

int TConAnaliseCredito::Executa(int CdCliente)
{
    // The code must be in the field before the modal loop starts, because showEvent reads it there
    // to decide whether to compute at once.
    if (CdCliente > 0)
        edtCliente->setText(QString::number(CdCliente));
    return AbreModal(*this);
}

void TConAnaliseCredito::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They must not run the whole analysis again.
    if (e->spontaneous())
        return;
    AplicaLetraSistema(this);
    // The code is checked only if there is one, so opening the window with an empty field gives no
    // error message and just puts the cursor there.
    if (!edtCliente->text().trimmed().isEmpty() && AplicaCliente())
        Atualizar();
    else
        edtCliente->setFocus();
}

bool TConAnaliseCredito::AplicaCliente()
{
    return AplicaCodigo(m_cliente, QString(), QStringLiteral("Cliente"), NomeClienteRegistrado);
}

// Nothing picked leaves the field as it was. A picked code goes through the same check as a typed
// one, and the focus moves on only when it is accepted.
void TConAnaliseCredito::EscolheCliente()
{
    const QVariant cd = EscolheClienteRegistrado(this);
    if (cd.isNull())
        return;
    edtCliente->setText(cd.toString());
    if (AplicaCliente())
        focusNextChild();
}

void TConAnaliseCredito::Atualizar()
{
    bool ok = false;
    const int cd = edtCliente->text().trimmed().toInt(&ok);
    // toInt clears ok for empty text, for letters and for a number too large for an int. Zero is
    // turned down as well, as it stands for no client.
    if (!ok || cd == 0) {
        edtCliente->setFocus();
        MostraMensagem(FormataMsg(MsgNaoInformado, {QStringLiteral("Cliente")}), TTipoMensagem::Erro);
        return;
    }
    // These buttons stay off while the event loop runs and the queries block, and come back once
    // the grid is filled.
    for (QPushButton *b : {btnAtualizar, btnExcel, btnFechar})
        b->setEnabled(false);
    qIndicadores.Close();
    mdIndicadores->removeRows(0, mdIndicadores->rowCount());
    // Lets the emptied grid be painted before the queries hold the thread, so the former client's
    // figures are not left on screen. User input stays queued meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Calcula(cd);
    PreencheGrade();
    for (QPushButton *b : {btnAtualizar, btnExcel, btnFechar})
        b->setEnabled(true);
    grdIndicadores->setFocus();
}

// Each statement catches its own error. An indicator that fails shows its message and leaves its
// row out, and the loop goes on with the next one.
void TConAnaliseCredito::Calcula(int CdCliente)
{
    const QDate hoje = Hoje.isValid() ? Hoje : QDate::currentDate();
    // The CREATE below has no IF NOT EXISTS, so the table of an earlier refresh has to go first.
    DescartaTabela();
    try {
        ::Executa(QStringLiteral("CREATE TEMP TABLE TmpAnaliseCredito (CdIndicador INT NULL, DsIndicador VARCHAR(50) NULL,"
                               " DtIndicador TIMESTAMP NULL, QtIndicador INT NULL, VlIndicador NUMERIC(19,4) NULL,"
                               " NrChave INT NULL)"),
                {}, Conexao);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    for (const TIndicador &ind : Indicadores) {
        const QString colunas = ind.ComChave
                                    ? QStringLiteral("(CdIndicador, DsIndicador, QtIndicador, VlIndicador, DtIndicador, NrChave)")
                                    : QStringLiteral("(CdIndicador, DsIndicador, QtIndicador, VlIndicador, DtIndicador)");
        // For indicator 6 this gives INSERT INTO the table with five columns, then SELECT 6 AS
        // CdIndicador, 'Titulos Emitidos' AS DsIndicador, followed by COUNT(*) and the rest of
        // Selecao. Selecao is appended after the arg calls, so a percent sign in it would not be
        // taken as a place marker.
        const QString sql = QStringLiteral("INSERT INTO ") + Tabela + QLatin1Char(' ') + colunas +
                            QStringLiteral(" SELECT %1 AS CdIndicador, '%2' AS DsIndicador, ")
                                .arg(ind.Numero)
                                .arg(QString::fromUtf8(ind.Descricao)) +
                            QString::fromUtf8(ind.Selecao);
        TParametros p{{QStringLiteral("CdCliente"), CdCliente}};
        switch (ind.Numero) {
        case 8: p.Adiciona(QStringLiteral("DtAnalise"), Meianoite(hoje)); break;
        case 9:
        case 10:
        case 11: {
            // Indicator 9 gives 0, so from today to day 30; 10 gives 30, from day 30 to day 60; 11
            // gives 60, from day 60 to day 90.
            const int de = (ind.Numero - 9) * 30;
            p.Adiciona(QStringLiteral("DtAnalise1"), Meianoite(hoje.addDays(de)));
            p.Adiciona(QStringLiteral("DtAnalise2"), Meianoite(hoje.addDays(de + 30)));
            break;
        }
        case 12: p.Adiciona(QStringLiteral("DtAnalise"), Meianoite(hoje.addDays(90))); break;
        default: break;
        }
        try {
            ::Executa(sql, p, Conexao);
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
    }
    // The read must use the same connection as the inserts, because a temporary table exists only
    // for the session that created it.
    qIndicadores.Conexao = Conexao;
    qIndicadores.SQL = QStringLiteral("SELECT CdIndicador, DsIndicador, QtIndicador, VlIndicador, DtIndicador, NrChave"
                                      " FROM ") + Tabela + QStringLiteral(" ORDER BY CdIndicador");
    try {
        qIndicadores.Open();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        // The query stays closed, and PreencheGrade then leaves the grid empty.
        return;
    }
    const std::pair<const char *, const char *> rotulos[] = {
        {"CdIndicador", "Código"}, {"DsIndicador", "Descrição"}, {"QtIndicador", "Qtde."},
        {"VlIndicador", "Valor"},  {"DtIndicador", "Data"},      {"NrChave", "Chave"}};
    // These labels and the formats below belong to the dataset's fields. The grid does not use
    // them: its headings come from the constructor and PreencheGrade formats the cells itself.
    for (const auto &[campo, rotulo] : rotulos)
        qIndicadores.FieldByName(QString::fromLatin1(campo)).DisplayLabel = QString::fromUtf8(rotulo);
    qIndicadores.FieldByName(QStringLiteral("VlIndicador")).DisplayFormat = QStringLiteral("#,##0.00");
    qIndicadores.FieldByName(QStringLiteral("DtIndicador")).DisplayFormat = QStringLiteral("dd/mm/yy");
}

QColor TConAnaliseCredito::CorCelula(TDataSet &linha, int coluna, const QDate &hoje)
{
    const int indicador = linha.FieldByName(QStringLiteral("CdIndicador")).AsInteger();
    const TField &valor = linha.FieldByName(QStringLiteral("VlIndicador"));
    // Last purchase: red when older than 365 days. One made exactly 365 days before the analysis
    // date keeps the normal colour, one of 366 days turns red.
    if (indicador == 5 && coluna == colData) {
        const TField &data = linha.FieldByName(QStringLiteral("DtIndicador"));
        if (!data.IsNull() && data.AsDate() < hoje.addDays(-365))
            return Qt::red;
    } else if (indicador == 8 && coluna == colValor) {
        // Overdue balance: up to 1.00 is tolerated, 1.01 turns red.
        if (!valor.IsNull() && valor.AsMoeda() > Moeda(1))
            return Qt::red;
    } else if (indicador == 13 && coluna == colValor && !valor.IsNull()) {
        // Average delay: 10.01 is red, 0.99 is green, and from 1 to 10 the cell keeps its colour.
        // Payment ahead of time gives a negative average, which is green too.
        if (valor.AsMoeda() > Moeda(10))
            return Qt::red;
        if (valor.AsMoeda() < Moeda(1))
            return QColor(0, 128, 0);
    } else if (indicador == 14 && coluna == colQtde) {
        // The largest delay is a whole number of days that its SELECT puts in the quantity, not in
        // the value, so this rule looks at the other column.
        const TField &qt = linha.FieldByName(QStringLiteral("QtIndicador"));
        if (!qt.IsNull() && qt.AsInteger() > 10)
            return Qt::red;
    }
    return QColor();
}

void TConAnaliseCredito::PreencheGrade()
{
    mdIndicadores->removeRows(0, mdIndicadores->rowCount());
    if (!qIndicadores.Active())
        return;
    const QDate hoje = Hoje.isValid() ? Hoje : QDate::currentDate();
    for (qIndicadores.First(); !qIndicadores.Eof(); qIndicadores.Next()) {
        const auto texto = [this](const char *campo) {
            const TField &f = qIndicadores.FieldByName(QString::fromLatin1(campo));
            return f.IsNull() ? QString() : f.AsString();
        };
        const TField &vl = qIndicadores.FieldByName(QStringLiteral("VlIndicador"));
        const TField &dt = qIndicadores.FieldByName(QStringLiteral("DtIndicador"));
        // The order is that of TColuna, where the date comes before the quantity, unlike the
        // query. Null fields become empty cells, not zeros.
        QList<QStandardItem *> itens = {
            new QStandardItem(texto("CdIndicador")),
            new QStandardItem(texto("DsIndicador")),
            new QStandardItem(dt.IsNull() ? QString() : FormataDataHora(QStringLiteral("dd/mm/yy"), dt.AsDateTime())),
            new QStandardItem(texto("QtIndicador")),
            new QStandardItem(vl.IsNull() ? QString() : FormataNumero(QStringLiteral("#,##0.00"), vl.AsMoeda())),
            new QStandardItem(texto("NrChave"))};
        for (int c : {colCodigo, colQtde, colValor, colChave})
            itens[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (int c = 0; c < itens.size(); ++c) {
            // CorCelula reads the row the query stands on, so the colour has to be taken before
            // the loop moves to the next one.
            const QColor cor = CorCelula(qIndicadores, c, hoje);
            if (cor.isValid()) {
                itens[c]->setBackground(cor);
                itens[c]->setForeground(Qt::white);
            }
        }
        mdIndicadores->appendRow(itens);
    }
    // The loop leaves the query past its last row; this brings it back to the start for whoever
    // reads it next.
    qIndicadores.First();
    grdIndicadores->resizeColumnsToContents();
    grdIndicadores->horizontalHeader()->setSectionResizeMode(colDescricao, QHeaderView::Stretch);
}

// Errors are left to the caller; Excel turns them into a message. Without the parameters module,
// or with no folder set there, the export gets an empty folder and the returned path is built on
// PastaExportacao, so the two must mean the same place.
QString TConAnaliseCredito::Exportar()
{
    const QString pasta = DMParametros ? DMParametros->DsPastaDocumentos : QString();
    TFonteDataSet fonte(qIndicadores);
    ExportaExcel({QStringLiteral("Analise de Credito")}, fonte, pasta, NomeArquivoExportacao);
    return QDir(pasta.isEmpty() ? PastaExportacao() : pasta).filePath(NomeArquivoExportacao);
}

void TConAnaliseCredito::Excel()
{
    btnExcel->setEnabled(false);
    try {
        const QString arquivo = Exportar();
        // Enabled before the message, here and in the handler below, so the button is already live
        // while the message is up.
        btnExcel->setEnabled(true);
        MostraMensagem(QStringLiteral("Arquivo salvo em ") + QDir::toNativeSeparators(arquivo));
    } catch (const EErro &e) {
        btnExcel->setEnabled(true);
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
}

void TConAnaliseCredito::DescartaTabela()
{
    // The query reads from the table, so it is closed before the drop. IF EXISTS allows calling
    // this when no table was created or when it was dropped before.
    qIndicadores.Close();
    try {
        ::Executa(QStringLiteral("DROP TABLE IF EXISTS ") + Tabela, {}, Conexao);
    } catch (const EErro &) {
        // The connection may be gone; the table goes with its session.
    }
}

// QDialog passes accept, reject and the window's close button through here, so the table goes when
// the window closes, even if the object lives on.
void TConAnaliseCredito::done(int r)
{
    DescartaTabela();
    QDialog::done(r);
}

bool TConAnaliseCredito::eventFilter(QObject *objeto, QEvent *evento)
{
    // Leaving the field checks the code. The check is skipped when the focus went to the close
    // button, so a wrong code does not stop the user from leaving, and when the window is no
    // longer visible.
    if (objeto == edtCliente && evento->type() == QEvent::FocusOut && isVisible() &&
        QApplication::focusWidget() != btnFechar) {
        AplicaCliente();
    } else if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (objeto == edtCliente && k->key() == Qt::Key_F2) {
            EscolheCliente();
            return true;
        }
        // Enter acts as Tab. The code is not checked here, since moving the focus raises the
        // FocusOut handled above.
        if (objeto == edtCliente && enter) {
            focusNextChild();
            return true;
        }
        if (objeto == grdIndicadores && enter) {
            // To the next column, from the last back to the first.
            const QModelIndex i = grdIndicadores->currentIndex();
            if (i.isValid())
                grdIndicadores->setCurrentIndex(mdIndicadores->index(i.row(), (i.column() + 1) % mdIndicadores->columnCount()));
            // The key is consumed even with no current cell, so it does not reach the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
