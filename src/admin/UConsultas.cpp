/*
 * Keeps a list of SQL statements in the table ConsultasSQL, lets administrators edit them, and
 * shows the result of a chosen one in a window that can export it to Excel. The browse form passes
 * the key of the current row to the result window, which loads the statement when first shown and
 * opens it in a paged grid. A statement that cannot be wrapped as a subquery is run as it stands
 * and its rows are held in memory. Both ways go through EmLeituraLimitada, so the stored text runs
 * in a read-only transaction with a time limit that ends in a rollback.
 */
#include "UConsultas.h"

#include "UAbreJanela.h"
#include "UExportacao.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <libpq-fe.h>
#include <memory>

using namespace Qt::StringLiterals;

TDMConsultas *DMConsultas = nullptr;

TDMConsultas::TDMConsultas(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, u"ConsultasSQL"_s, u"CdConsulta"_s, u"DsConsulta"_s,
                  u"SELECT CdConsulta, DsConsulta, SQLConsulta FROM ConsultasSQL"_s, true)
{
    // The last instance built becomes the global one. TCadConsultas dereferences it in its
    // constructor, so a TDMConsultas must exist before that form is created.
    DMConsultas = this;
    DefineColunas({{u"CdConsulta"_s, u"Código"_s}, {u"DsConsulta"_s, u"Descrição da Consulta"_s}});
    Obrigatorios = {{u"DsConsulta"_s, u"Descrição da Consulta"_s}};
}

TDMConsultas::~TDMConsultas()
{
    // Destroying an older instance must not clear the pointer when a newer one has already taken
    // its place.
    if (DMConsultas == this)
        DMConsultas = nullptr;
}

// ---------------------------------------------------------------------------

TCadConsultas::TCadConsultas(QWidget *dono)
    : TCadPadrao(dono, u"CadConsultas"_s, u"Cadastro de Consulta"_s, *DMConsultas)
{
    Campo(u"CdConsulta"_s, u"Código"_s, {.SoLeitura = true, .Largura = 70});
    Campo(u"DsConsulta"_s, u"Descrição"_s);
    // The statement box is not created through Campo: AoMostrar fills it from the record and
    // AntesOK writes it back.
    memSQL = new QPlainTextEdit(this);
    memSQL->setObjectName(u"memSQL"_s);
    QFont f(u"Courier New"_s, 10);
    f.setStyleHint(QFont::Monospace);
    memSQL->setFont(f);
    memSQL->setStyleSheet(u"QPlainTextEdit { color: lime; background: black; }"_s);
    memSQL->setMinimumSize(560, 260);
    memSQL->installEventFilter(this);
    Linha(u"Comando SQL"_s, memSQL);
    Fecha();
}

void TCadConsultas::AoMostrar()
{
    if (DMParametros && !DMParametros->DsFontePadrao.isEmpty()) {
        QFont f = font();
        f.setFamily(DMParametros->DsFontePadrao);
        setFont(f);
        // The box gets its own fixed-pitch font again, so the configured family applies to the
        // rest of the form only.
        QFont m(u"Courier New"_s, 10);
        m.setStyleHint(QFont::Monospace);
        memSQL->setFont(m);
    }
    memSQL->setPlainText(Dados->FieldByName(u"SQLConsulta"_s).AsString());
    memSQL->setReadOnly(SomenteLeitura());
}

void TCadConsultas::AntesOK()
{
    // Outside edit and insert the record is left untouched, so merely viewing a statement changes
    // nothing.
    if (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert) {
        const QString sql = memSQL->toPlainText();
        // Exactly 4000 passes and 4001 is refused. The length counts UTF-16 units, so a character
        // outside the basic plane counts as two. The throw comes before SetValue, so the record
        // keeps its former statement.
        if (sql.size() > 4000) {
            memSQL->setFocus();
            throw EErro(u"O comando SQL tem %1 caracteres; o limite é 4000."_s.arg(sql.size()));
        }
        Dados->FieldByName(u"SQLConsulta"_s).SetValue(sql);
    }
}

void TCadConsultas::btnCancelaClick() { TCadPadrao::btnCancelaClick(); }

bool TCadConsultas::eventFilter(QObject *objeto, QEvent *evento)
{
    // Enter starts a new line of the statement; it does not leave the box.
    if (objeto == memSQL && evento->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        // False hands the key on to the box itself, without asking the base class filter first.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            return false;
    }
    return TCadPadrao::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------

TBrwConsultas::TBrwConsultas(QWidget *dono)
    : TBrwCadastro(dono, u"BrwConsultas"_s, u"Consultas Específicas/Personalizadas"_s, ModuloBrowse(DMConsultas),
                   [](QWidget *d) { return std::make_unique<TCadConsultas>(d); })
{
    btnRelatorio = AdicionaBotao(u"btnRelatorio"_s, u"Relatório"_s, QStyle::SP_FileDialogDetailedView);
    const QIcon imprimir = GlifoBotao(u"Imprimir"_s, this);
    if (!imprimir.isNull())
        btnRelatorio->setIcon(imprimir);
    connect(btnRelatorio, &QToolButton::clicked, this, &TBrwConsultas::btnRelatorioClick);
}

void TBrwConsultas::FormShow()
{
    TBrwCadastro::FormShow();
    // The statement is no column of the list: its description names it.
    if (TModeloGrade *m = DBGrid1->Modelo()) {
        // The column is looked up by name on each call because its index can change, and it is
        // hidden again after each model signal below because a rebuilt header may forget hidden
        // sections. A negative index means the field is not there yet.
        const auto ocultaSql = [this, m] {
            const int c = m->IndiceCampo(u"SQLConsulta"_s);
            if (c >= 0)
                DBGrid1->setColumnHidden(c, true);
        };
        ocultaSql();
        connect(m, &QAbstractItemModel::modelReset, this, ocultaSql);
        connect(m, &QAbstractItemModel::layoutChanged, this, ocultaSql);
        connect(m, &QAbstractItemModel::columnsInserted, this, ocultaSql);
    }
    // The statements run with the rights of whoever opens them: only the
    // administrators write them (the server refuses anyone else too).
    if (!Login || !Login->InLoginAdministrador)
        for (QWidget *w : {static_cast<QWidget *>(btnIncluir), static_cast<QWidget *>(tbIncluir),
                           static_cast<QWidget *>(btnAlterar), static_cast<QWidget *>(tbAlterar),
                           static_cast<QWidget *>(btnExcluir), static_cast<QWidget *>(tbExcluir)}) {
            // A missing Login counts as not being an administrator, so the buttons are disabled in
            // that case too.
            DefineTag(w, 1);
            w->setEnabled(false);
        }
}

void TBrwConsultas::btnRelatorioClick()
{
    // A key that does not convert to a number becomes 0, and then no window is opened.
    const int cd = ChaveLinhaAtual().toInt();
    if (cd <= 0)
        return;
    // The button stays disabled while the result window is in use, and is enabled again after a
    // normal end or an EErro.
    btnRelatorio->setEnabled(false);
    try {
        TConConsultasSQL janela(this);
        janela.Executa(cd);
    } catch (const EErro &erro) {
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
    }
    btnRelatorio->setEnabled(true);
}

// ---------------------------------------------------------------------------

int TempoLimiteConsultas()
{
    // The limit is in seconds. A missing entry, text that is not a number, zero and negative
    // values all give 60; zero must not get through, because PostgreSQL takes a statement_timeout
    // of 0 as no limit.
    const int s = QSettings().value(u"ConsultasTempoLimiteSeg"_s, 60).toInt();
    return s > 0 ? s : 60;
}

namespace {

// Lets unique_ptr free each libpq result on every way out of a scope, including the throws that
// follow a failed command.
struct LiberaResultado {
    void operator()(PGresult *r) const { PQclear(r); }
};
using TResultadoPq = std::unique_ptr<PGresult, LiberaResultado>;

// Prefers the server's primary message, which has no severity prefix or position lines. Without a
// result or that field, as when the connection drops, it takes the connection's own message, whose
// final line break is trimmed.
QString MensagemPq(PGconn *pq, PGresult *r)
{
    const char *primaria = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return QString::fromUtf8(primaria ? primaria : PQerrorMessage(pq)).trimmed();
}

// Returns the five-character SQLSTATE, or an empty string when the error did not come from the
// server.
QString EstadoPq(PGresult *r)
{
    const char *e = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return e ? QString::fromLatin1(e) : QString();
}

// Type oids of the built-in numeric types.
bool TipoNumerico(Oid tipo)
{
    switch (tipo) {
    case 20: case 21: case 23: case 700: case 701: case 1700: case 790:
        return true;
    default:
        return false;
    }
}

QString Texto(PGresult *r, int linha, int coluna)
{
    // Asked first because PQgetvalue returns an empty string for a null, which could not be told
    // from real empty text. The null QString returned here still looks empty in the grid.
    if (PQgetisnull(r, linha, coluna))
        return QString();
    const QString v = QString::fromUtf8(PQgetvalue(r, linha, coluna), PQgetlength(r, linha, coluna));
    switch (PQftype(r, coluna)) {
    case 1082:  // date
        return QDate::fromString(v, Qt::ISODate).toString(u"dd/MM/yyyy"_s);
    case 1114: {  // timestamp
        // Only the first 19 characters are parsed, which drops fractions of a second: 2024-03-05
        // 14:07:09.123 becomes 05/03/2024 14:07:09. A value that does not parse, such as infinity,
        // is shown as the server sent it.
        const QDateTime d = QDateTime::fromString(v.left(19), u"yyyy-MM-dd HH:mm:ss"_s);
        return d.isValid() ? d.toString(u"dd/MM/yyyy hh:mm:ss"_s) : v;
    }
    default:
        return v;
    }
}

} // namespace

namespace {

// Runs `acao` in a READ ONLY transaction with a statement timeout (seconds),
// always rolled back.
void EmLeituraLimitada(TConexao &c, int tempoLimiteSeg, const std::function<void(PGconn *)> &acao)
{
    // PostgreSQL does not nest BEGIN: it would only warn, and the ROLLBACK at the end would then
    // discard the caller's pending work.
    if (c.ProfundidadeTransacao > 0)
        throw EErro(u"Uma consulta não roda dentro de outra transação."_s);
    PGconn *pq = c.Pq();
    if (!pq)
        throw EErro(u"Sem conexão com o banco de dados."_s);

    // Runs a command that returns no rows and turns failure into EErroBanco. Message and state are
    // copied out before VerificaQueda is told of the state.
    auto simples = [&](const char *comando) {
        TResultadoPq r(PQexec(pq, comando));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
            const QString m = MensagemPq(pq, r.get());
            const QString e = EstadoPq(r.get());
            c.VerificaQueda(e);
            throw EErroBanco(m, QString(), e);
        }
    };
    // Stays outside the try: if BEGIN fails, there is no transaction to roll back.
    simples("BEGIN TRANSACTION READ ONLY");
    try {
        // The server takes a bare number as milliseconds, so 60 seconds become 60000; widening to
        // qint64 first keeps the product from overflowing an int. SET LOCAL ends with the
        // transaction, so the session keeps its own settings.
        const QByteArray limite = "SET LOCAL statement_timeout = " + QByteArray::number(qint64(tempoLimiteSeg) * 1000);
        simples(limite.constData());
        // The grid runs the statement again for each page: the same data must
        // come in the same order, which a scan joining another one midway or
        // parallel workers do not keep.
        simples("SET LOCAL synchronize_seqscans = off");
        simples("SET LOCAL max_parallel_workers_per_gather = 0");
        acao(pq);
    } catch (...) {
        // Whatever was thrown, the transaction must be closed or the connection would stay in a
        // failed state and refuse later commands. The original exception is then passed on.
        TResultadoPq fim(PQexec(pq, "ROLLBACK"));
        c.VerificaQueda(EstadoPq(fim.get()));
        throw;
    }
    TResultadoPq fim(PQexec(pq, "ROLLBACK"));
}

} // namespace

// Runs the statement once and copies its whole result into memory as text, so it suits small
// results. Colunas and Numerica run in parallel, one entry per column. A null conexao means the
// current connection.
TResultadoConsulta ExecutaSomenteLeitura(const QString &sql, int tempoLimiteSeg, TConexao *conexao)
{
    TResultadoConsulta resultado;
    EmLeituraLimitada(conexao ? *conexao : *TConexao::Atual(), tempoLimiteSeg, [&](PGconn *pq) {
        // The extended protocol takes exactly one statement: a second one
        // (a COMMIT that would end the read-only transaction among them) is
        // refused by the server.
        const QByteArray texto = sql.toUtf8();
        // The last argument asks for text format, which Texto relies on to read dates and
        // timestamps.
        TResultadoPq r(PQexecParams(pq, texto.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
        const ExecStatusType st = PQresultStatus(r.get());
        // A statement that succeeds without returning rows is accepted as well and gives a result
        // with no columns and no lines.
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
            throw EErroBanco(MensagemPq(pq, r.get()), QString(), EstadoPq(r.get()));
        const int colunas = PQnfields(r.get());
        const int linhas = PQntuples(r.get());
        for (int j = 0; j < colunas; ++j) {
            resultado.Colunas << QString::fromUtf8(PQfname(r.get(), j));
            resultado.Numerica << TipoNumerico(PQftype(r.get(), j));
        }
        resultado.Linhas.reserve(linhas);
        for (int i = 0; i < linhas; ++i) {
            QStringList l;
            l.reserve(colunas);
            for (int j = 0; j < colunas; ++j)
                l << Texto(r.get(), i, j);
            resultado.Linhas << l;
        }
    });
    return resultado;
}

// Checks the statement alone, makes the model's reads go through EmLeituraLimitada, then opens it
// wrapped as a subquery. The order matters: the check must come before the text is placed in
// parentheses, and Leitura must be set before Abre can read.
void AbreSomenteLeitura(TModeloGrade &modelo, const QString &sql, int tempoLimiteSeg, TConexao *conexao)
{
    QString texto = sql.trimmed();
    // A semicolon inside the parentheses would be a syntax error. Trimming after each cut handles
    // spaced ones: "SELECT 1; ;" becomes "SELECT 1;" and then "SELECT 1".
    while (texto.endsWith(u';'))
        texto = texto.chopped(1).trimmed();
    // One statement, as the server parses it alone: only then can the grid's
    // statements hold it in parentheses without it reaching past them (some
    // of them, EXPLAIN, cannot be sent as prepared statements).
    EmLeituraLimitada(conexao ? *conexao : *TConexao::Atual(), tempoLimiteSeg, [&](PGconn *pq) {
        // Preparing parses and analyses the statement without executing it. The empty name is the
        // unnamed statement, which the next one prepared replaces.
        TResultadoPq r(PQprepare(pq, "", texto.toUtf8().constData(), 0, nullptr));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            throw EErroBanco(MensagemPq(pq, r.get()), QString(), EstadoPq(r.get()));
    });
    // The captures are by value because the model calls this long after the function has returned.
    // A null conexao is resolved at each read, not once here. Each read gets its own transaction
    // and time limit.
    modelo.Leitura = [conexao, tempoLimiteSeg](const std::function<void()> &acao) {
        EmLeituraLimitada(conexao ? *conexao : *TConexao::Atual(), tempoLimiteSeg, [&](PGconn *) { acao(); });
    };
    // An arbitrary statement has no known key, so the row number added by the wrapper serves as
    // one and is hidden from the user. This is why the order of rows must stay the same between
    // pages.
    modelo.OcultaCampos({u"k_linha"_s});
    // The line breaks keep a closing comment of the statement from taking
    // the parenthesis with it.
    modelo.Abre(u"SELECT row_number() OVER () AS k_linha, k_consulta.* FROM (\n"_s + texto + u"\n) AS k_consulta"_s,
                {u"k_linha"_s}, {}, {}, conexao);
}

// ---------------------------------------------------------------------------

namespace {

// The rows of the result window as the exports read them.
class TFonteItens : public TFonteExportacao {
public:
    // Keeps only a reference, so the model must outlive this object.
    explicit TFonteItens(QStandardItemModel &m) : m_m(m) {}
    QVector<TCampoExportacao> Campos() override
    {
        QVector<TCampoExportacao> c;
        for (int j = 0; j < m_m.columnCount(); ++j) {
            const QString t = m_m.headerData(j, Qt::Horizontal).toString();
            c.append({t, t, TTipoCampo::Texto, true});
        }
        return c;
    }
    void Percorre(const std::function<void(const QVector<QVariant> &)> &linha) override
    {
        for (int i = 0; i < m_m.rowCount(); ++i) {
            QVector<QVariant> v;
            // Reads the values MostraTexto stored under Qt::UserRole. Each cell must hold an item,
            // since item() returns null for an empty one.
            for (int j = 0; j < m_m.columnCount(); ++j)
                v << m_m.item(i, j)->data(Qt::UserRole);
            linha(v);
        }
    }

private:
    QStandardItemModel &m_m;
};

} // namespace

TConConsultasSQL::TConConsultasSQL(QWidget *dono) : QDialog(dono)
{
    setObjectName(u"ConConsultasSQL"_s);
    setWindowTitle(u"Relatório da Consulta SQL"_s);
    auto *l = new QVBoxLayout(this);
    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(u"lblTitulo"_s);
    l->addWidget(lblTitulo);
    grdConsulta = new TDBGrid(this);
    grdConsulta->setObjectName(u"grdConsulta"_s);
    mdConsulta = new TModeloGrade(this);
    mdTexto = new QStandardItemModel(this);
    // The grid starts on the paged model; MostraTexto switches it to mdTexto, and ExecutaConsulta
    // switches it back before each run.
    grdConsulta->setModel(mdConsulta);
    // Puts the row count in the title once it is known. While the count is pending the title shows
    // the description alone.
    connect(mdConsulta, &TModeloGrade::LinhasMudaram, this, [this](int linhas) {
        if (mdConsulta->Aberto() && !mdConsulta->ContagemPendente())
            lblTitulo->setText(m_descricao + u" - "_s + QString::number(linhas));
    });
    grdConsulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdConsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdConsulta->setSelectionMode(QAbstractItemView::SingleSelection);
    grdConsulta->horizontalHeader()->setStretchLastSection(true);
    grdConsulta->installEventFilter(this);
    // Key events reach the grid itself but wheel events reach its viewport, so eventFilter has to
    // watch both.
    grdConsulta->viewport()->installEventFilter(this);
    l->addWidget(grdConsulta, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnExcel = new QPushButton(u"Excel"_s, this);
    btnExcel->setObjectName(u"btnExcel"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setIcon(GlifoBotao(u"Fechar"_s, this));
    for (QPushButton *b : {btnExcel, btnFechar}) {
        // Otherwise Enter in the dialog could press one of these buttons.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    l->addLayout(botoes);
    connect(btnExcel, &QPushButton::clicked, this, &TConConsultasSQL::btnExcelClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 560);
}

int TConConsultasSQL::Executa(int cd)
{
    // Must be set before the window opens, because showEvent runs the query for this key.
    CdConsulta = cd;
    setWindowState(windowState() | Qt::WindowMaximized);
    return AbreModal(*this);
}

void TConConsultasSQL::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A window can be shown more than once, for example after being minimized; the flag keeps the
    // query from running again.
    if (m_executou)
        return;
    m_executou = true;
    QFont f = font();
    if (DMParametros && !DMParametros->DsFontePadrao.isEmpty())
        f.setFamily(DMParametros->DsFontePadrao);
    setFont(f);
    // Read after setFont, so the title inherits the configured family before bold and size are
    // added.
    QFont t = lblTitulo->font();
    t.setBold(true);
    t.setPointSize(10);
    lblTitulo->setFont(t);
    lblTitulo->setStyleSheet(u"color: red;"_s);
    btnExcel->setVisible(!(DMParametros && DMParametros->InWTS));
    ExecutaConsulta();
}

void TConConsultasSQL::ExecutaConsulta()
{
    mdConsulta->Fecha();
    mdTexto->clear();
    grdConsulta->setModel(mdConsulta);
    QSqlQuery q = ::Executa(u"SELECT DsConsulta, SQLConsulta FROM ConsultasSQL WHERE CdConsulta = :cd"_s,
                          {{u"cd"_s, CdConsulta}});
    // With no record for the key the window stays open with an empty grid.
    if (!q.next())
        return;
    m_descricao = q.value(0).toString();
    const QString sql = q.value(1).toString();
    lblTitulo->setText(m_descricao);
    try {
        // Two levels are needed: an EErro raised by the fallback inside the inner handler is not
        // caught there, but by the outer one, which shows it.
        try {
            AbreSomenteLeitura(*mdConsulta, sql, TempoLimiteConsultas());
        } catch (const EErroBanco &erro) {
            // 42601 is PostgreSQL's syntax error. EXPLAIN or UPDATE inside the FROM parentheses
            // fails with it and so gets the plain run below, where EXPLAIN shows its lines and
            // UPDATE is refused by the read-only transaction. Other errors, such as a timeout, are
            // not tried again.
            if (erro.CodigoEstado() != u"42601"_s)
                throw;
            // No query to page through (or a typing error): run as it
            // stands, so the server says why it refuses it, or its few rows
            // show.
            MostraTexto(ExecutaSomenteLeitura(sql, TempoLimiteConsultas()));
            return;
        }
    } catch (const EErro &erro) {
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    // If the count is still pending, the LinhasMudaram handler completes the title later.
    if (!mdConsulta->ContagemPendente())
        lblTitulo->setText(m_descricao + u" - "_s + QString::number(mdConsulta->rowCount()));
    grdConsulta->resizeColumnsToContents();
    // Gives Enter and the wheel a current cell to move from.
    if (mdConsulta->rowCount() > 0)
        grdConsulta->setCurrentIndex(mdConsulta->index(0, 0));
}

void TConConsultasSQL::MostraTexto(const TResultadoConsulta &r)
{
    // The model now in the grid also tells btnExcelClick which source to export.
    grdConsulta->setModel(mdTexto);
    mdTexto->setColumnCount(r.Colunas.size());
    mdTexto->setHorizontalHeaderLabels(r.Colunas);
    for (const QStringList &linha : std::as_const(r.Linhas)) {
        QList<QStandardItem *> itens;
        for (int j = 0; j < linha.size(); ++j) {
            auto *it = new QStandardItem(linha[j]);
            // The display text is stored a second time under the role that TFonteItens reads for
            // the export.
            it->setData(linha[j], Qt::UserRole);
            if (r.Numerica.value(j))
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            itens << it;
        }
        // The model takes ownership of the items, so they are not deleted here.
        mdTexto->appendRow(itens);
    }
    lblTitulo->setText(m_descricao + u" - "_s + QString::number(r.Linhas.size()));
    grdConsulta->resizeColumnsToContents();
    if (mdTexto->rowCount() > 0)
        grdConsulta->setCurrentIndex(mdTexto->index(0, 0));
}

void TConConsultasSQL::btnExcelClick()
{
    btnExcel->setEnabled(false);
    const QString pasta = DMParametros ? DMParametros->DsPastaDocumentos : QString();
    const QString nome = u"consulta.xlsx"_s;
    try {
        TFonteItens itens(*mdTexto);
        TFonteModelo grade(*mdConsulta);
        // Both sources are built, but only the one behind the visible model is exported. The cast
        // gives the two branches a common base type.
        TFonteExportacao &fonte = grdConsulta->model() == mdTexto ? static_cast<TFonteExportacao &>(itens) : grade;
        ExportaExcel({}, fonte, pasta, nome);
        MostraMensagem(u"Arquivo salvo em "_s + (pasta.isEmpty() ? PastaExportacao() : pasta) + nome);
    } catch (const EErro &erro) {
        MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
    }
    btnExcel->setEnabled(true);
}

bool TConConsultasSQL::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == grdConsulta && evento->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Next column, from the last back to the first.
            const QModelIndex i = grdConsulta->currentIndex();
            const QAbstractItemModel *m = grdConsulta->model();
            // Stays on the same row and wraps by remainder: with 3 columns, column 2 leads to (2 +
            // 1) % 3 = 0.
            if (i.isValid() && m->columnCount() > 0)
                grdConsulta->setCurrentIndex(m->index(i.row(), (i.column() + 1) % m->columnCount()));
            // Enter is consumed even without a current cell, so it goes no further than the grid.
            return true;
        }
    }
    if (objeto == grdConsulta->viewport() && evento->type() == QEvent::Wheel) {
        // The wheel moves the selection a row, like the arrow keys.
        const auto *w = static_cast<QWheelEvent *>(evento);
        const QModelIndex i = grdConsulta->currentIndex();
        if (i.isValid()) {
            const QAbstractItemModel *m = grdConsulta->model();
            // A negative delta, the wheel turned towards the user, goes down one row whatever its
            // size. The bounds stop at both ends: with 5 rows, row 4 asks for 5 and stays at 4.
            const int linha = qBound(0, i.row() + (w->angleDelta().y() < 0 ? 1 : -1), m->rowCount() - 1);
            grdConsulta->setCurrentIndex(m->index(linha, i.column()));
        }
        // Consumed so the viewport does not scroll by itself as well; the view follows the current
        // cell.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
