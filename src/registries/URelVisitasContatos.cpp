/*
 * Prints clients by scheduled return date or with their visit history, and holds the dialog that
 * asks for the filters. The dialog checks city, region and state, then creates a report object and
 * passes it the values together with a readable list of the filters. MontaDados copies the
 * matching clients into a temporary table, opens qClientes on it and switches the layout to the
 * mode. Mode 0 is the schedule; other values print each client's histories in a sub-detail,
 * reopened from the current row of qClientes.
 */
#include "URelVisitasContatos.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UCidades.h"
#include "UMensagens.h"
#include "URegioes.h"
#include "URotClientes.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The qualified name used to drop and read the table. CREATE TEMP TABLE takes the bare name, and
// PostgreSQL places it in this schema.
const QString Tabela = QStringLiteral("pg_temp.RelVisitasContatos");

struct TColunaRel {
    const char *Titulo;
    double Largura;
};
// Titles and widths serve both the heading and the detail, which keeps them aligned; the widths
// add up to 277. The titles are also the keys of TextoColuna, so both must change together.
const TColunaRel ColunasRel[] = {{"Cliente", 70},  {"Cidade/UF", 40}, {"Pessoa Contato", 35},
                                 {"Agenda", 22},   {"CNPJ/CPF", 30},  {"Insc.Est.", 25},
                                 {"Telefone", 18}, {"Fax", 18},       {"Celular", 19}};
} // namespace

TRelVisitasContatos::TRelVisitasContatos(QObject *dono)
    : TRelPadrao(dono)
{
    setObjectName(QStringLiteral("RelVisitasContatos"));
    QuickRep1.Orientacao = TOrientacaoPapel::Paisagem;
    // Read after the orientation is set, since the positions below are meant for the landscape
    // page.
    const double largura = QuickRep1.LarguraUtil();
    // The header's elements follow the landscape width.
    QRLabel1->Ret.setWidth(largura - 38 - 42);
    QRMemo1->Ret.setWidth(largura - 38 - 42);
    qrDateTime->Ret.moveLeft(largura - 40);
    qrPaginas->Ret.moveLeft(largura - 40);
    qrPaginas->Formato = QStringLiteral("Pág. %1");
    gtQRShape1->Ret.setWidth(largura);
    QRBand1->Rotulo(largura - 62, 0, 20, 4, QStringLiteral("Data/Hora"), Qt::AlignRight)->Fonte.Tamanho = 7;

    TRelBanda *cab = QuickRep1.CabecalhoColunas(6);
    // The left edge runs along with the widths: 0, 70, 110 and so on. Each text is 1 narrower than
    // its column, which leaves a gap to the next.
    double x = 0;
    for (const TColunaRel &c : ColunasRel) {
        TRelRotulo *r = cab->Rotulo(x, 1, c.Largura - 1, 4, QString::fromUtf8(c.Titulo));
        r->Fonte.Negrito = true;
        x += c.Largura;
    }
    cab->Adiciona<TRelLinha>(0, 5.5, largura, 0);

    bndDetalhe = QuickRep1.Detalhe(6);
    // The grey box of the client's line; MontaDados shows it only when histories are printed.
    shpCliente = bndDetalhe->Adiciona<TRelForma>(0, 0.3, largura, 5.4);
    shpCliente->Preenchimento = QColor(230, 230, 230);
    shpCliente->Cor = QColor(200, 200, 200);
    x = 0;
    for (const TColunaRel &c : ColunasRel) {
        const QString titulo = QString::fromUtf8(c.Titulo);
        auto *t = bndDetalhe->Adiciona<TRelTexto>(x, 1, c.Largura - 1, 4);
        // The title is captured by value because it ends with the loop pass, while the text is
        // fetched at printing time.
        t->Valor = [this, titulo] { return TextoColuna(titulo); };
        // Kept so that MontaDados can switch these texts between bold and normal.
        m_textosCliente << t;
        x += c.Largura;
    }

    sdHistoricos = QuickRep1.AdicionaSubDetalhe(
        [this]() -> TFonteLinhas {
            // The parameter comes from the current row of qClientes, so the query is closed and
            // reopened to get that client's histories instead of the previous one's.
            qHistoricos.Close();
            qHistoricos.SetParam(QStringLiteral("CdCliente"), qClientes.FieldByName(QStringLiteral("CdCliente")).Value());
            qHistoricos.Open();
            return LinhasDe(qHistoricos);
        },
        5);
    sdHistoricos->Cabecalho = std::make_unique<TRelBanda>(TTipoBanda::CabecalhoSubDetalhe, 5);
    for (const auto &[texto, px] : {std::pair<const char *, double>{"Data", 10}, {"Histórico", 30}}) {
        TRelRotulo *r = sdHistoricos->Cabecalho->Rotulo(px, 0.5, 60, 4, QString::fromUtf8(texto));
        r->Fonte.Italico = true;
        r->Fonte.Negrito = true;
    }
    auto *data = sdHistoricos->Banda->Adiciona<TRelTexto>(10, 0.5, 18, 4);
    data->Valor = [this] { return qHistoricos.FieldByName(QStringLiteral("DtHistorico")).Value(); };
    data->Mascara = QStringLiteral("dd/mm/yy");
    auto *texto = sdHistoricos->Banda->Adiciona<TRelMemo>(30, 0.5, largura - 30, 4);
    sdHistoricos->Banda->AntesImprimir = [this, texto](TRelBanda &) {
        // Splits the note at line feeds and drops the carriage returns: "a\r\nb" becomes the two
        // lines "a" and "b". It is done before the band prints, as the lines belong to the current
        // history row.
        texto->Linhas = qHistoricos.FieldByName(QStringLiteral("DsHistorico")).AsString().split(QLatin1Char('\n'));
        for (QString &l : texto->Linhas)
            l.remove(QLatin1Char('\r'));
        return true;
    };
    // Newest first, with the higher CdHistorico first on equal dates. The report's period is no
    // condition here: it chooses the clients, and a chosen client prints with its histories from
    // other dates too.
    qHistoricos.SQL = QStringLiteral("SELECT CdHistorico, DtHistorico, DsHistorico, DtRetorno, InTipo"
                                     " FROM HistoricoClientes WHERE CdCliente = :CdCliente"
                                     " AND NOT DsHistorico IS NULL ORDER BY DtHistorico DESC, CdHistorico DESC");
    DataSet = &qClientes;
}

TRelVisitasContatos::~TRelVisitasContatos()
{
    // The histories are closed before the clients they depend on.
    qHistoricos.Close();
    qClientes.Close();
}

QString TRelVisitasContatos::TextoColuna(const QString &Coluna) const
{
    // As the method is const, the dataset is reached through a non-const reference, for reading
    // only.
    auto &ds = const_cast<TQuery &>(qClientes);
    if (!ds.Active() || ds.IsEmpty())
        return QString();
    const auto campo = [&ds](const char *nome) { return ds.FieldByName(QString::fromLatin1(nome)).AsString().trimmed(); };
    const auto fone = [&](const char *nome) { return TelefoneComDdd(campo("DsDdd"), campo(nome)); };
    const int tipo = ds.FieldByName(QStringLiteral("InTipoPessoa")).AsInteger();
    if (Coluna == QLatin1String("Cliente"))
        return campo("DsCliente") + QStringLiteral(" [") + campo("CdCliente") + QStringLiteral("]");
    if (Coluna == QLatin1String("Cidade/UF"))
        return campo("DsCidade") + QStringLiteral("/") + campo("CdEstado");
    if (Coluna == QLatin1String("Pessoa Contato"))
        return campo("DsPessoaContato");
    if (Coluna == QLatin1String("Agenda")) {
        // The schedule date is null for a client without any return date, which can occur in the
        // history mode; the column is then blank.
        const TField &f = ds.FieldByName(QStringLiteral("DtAgenda"));
        if (f.IsNull())
            return QString();
        const QDateTime d = f.AsDateTime();
        // Midnight counts as a date without a time: a return at 00:00 prints the day alone, one at
        // 14:30 prints day and time.
        return FormataDataHora(d.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yy") : QStringLiteral("dd/mm/yy hh:mm"), d);
    }
    if (Coluna == QLatin1String("CNPJ/CPF"))
        return DocumentoCliente(tipo, campo("CdCpf"), campo("CdCnpj"));
    // The registration is printed for person type 1 only; other types leave the column blank even
    // if CdIe is filled.
    if (Coluna == QLatin1String("Insc.Est."))
        return tipo == 1 ? campo("CdIe") : QString();
    if (Coluna == QLatin1String("Telefone"))
        return fone("DsTelefone");
    if (Coluna == QLatin1String("Fax"))
        return fone("DsFax");
    if (Coluna == QLatin1String("Celular"))
        return fone("DsCelular");
    return QString();
}

bool TRelVisitasContatos::MontaDados(int Relatorio, const QDate &DtInicial, const QDate &DtFinal, int CdCidade,
                                     int CdRegiao, const QString &UF)
{
    // The query is closed before its table is dropped. Both queries get the report's connection,
    // because a temporary table is visible only to the session that created it.
    qClientes.Close();
    qClientes.Conexao = Conexao;
    qHistoricos.Conexao = Conexao;
    const auto roda = [this](const QString &sql, const TParametros &p = {}) {
        // Shows the error and lets the sequence go on; the opening of qClientes below decides the
        // result.
        try {
            Executa(sql, p, Conexao);
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
    };
    // Removes the table of an earlier print in the same session, which would make the CREATE fail.
    roda(QStringLiteral("DROP TABLE IF EXISTS ") + Tabela);
    roda(QStringLiteral("CREATE TEMP TABLE RelVisitasContatos (CdCliente INTEGER, DsCliente VARCHAR(100),"
                        " CdCidade INTEGER, InTipoPessoa SMALLINT, CdCnpj VARCHAR(15), CdCpf VARCHAR(15),"
                        " DsTelefone VARCHAR(15), DsFax VARCHAR(15), DsCelular VARCHAR(15), CdIe VARCHAR(25),"
                        " CdIm VARCHAR(15), DsCidade VARCHAR(50), CdEstado VARCHAR(2), DsDdd VARCHAR(5),"
                        " DsPessoaContato VARCHAR(50), DtAgenda TIMESTAMP)"));
    // The INSERT names no columns, so this SELECT must keep the order of the CREATE TABLE above.
    // The join on the city leaves out clients without a matching city, and only status 1 is taken.
    // The contact is the person with the lowest CdPessoa; the schedule date is the latest
    // DtRetorno of the client's histories.
    QString sql = QStringLiteral(
        "INSERT INTO pg_temp.RelVisitasContatos SELECT C.CdCliente, C.DsCliente, C.CdCidade, C.InTipoPessoa,"
        " C.CdCnpj, C.CdCpf, C.DsTelefone, C.DsFax, C.DsCelular, C.CdIe, C.CdIm, CI.DsCidade, CI.CdEstado, CI.DsDdd,"
        " (SELECT P.DsPessoa FROM Pessoas P WHERE P.CdCliente = C.CdCliente ORDER BY P.CdPessoa LIMIT 1),"
        " (SELECT MAX(H.DtRetorno) FROM HistoricoClientes H WHERE H.CdCliente = C.CdCliente)"
        " FROM Clientes C, Cidades CI WHERE C.CdCidade = CI.CdCidade AND C.InStatus = 1");
    TParametros p;
    // City and region codes of 0 or less, and a blank state, add no condition. The conditions
    // given are combined with AND.
    if (CdCidade > 0) {
        sql += QStringLiteral(" AND C.CdCidade = :CdCidade");
        p.Adiciona(QStringLiteral("CdCidade"), CdCidade);
    }
    if (!UF.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ") + IgualTexto("CI.CdEstado", "CdEstado");
        p.Adiciona(QStringLiteral("CdEstado"), UF.trimmed());
    }
    if (CdRegiao > 0) {
        sql += QStringLiteral(" AND CI.CdRegiao = :CdRegiao");
        p.Adiciona(QStringLiteral("CdRegiao"), CdRegiao);
    }
    // Mode 0 tests the latest return date alone: a client with returns in March and April is not
    // listed for March. The other mode needs one history in the period that has a text and an
    // InTipo other than 2; a null InTipo does not pass that comparison either.
    if (Relatorio == 0)
        sql += QStringLiteral(" AND (SELECT MAX(H.DtRetorno) FROM HistoricoClientes H WHERE H.CdCliente = C.CdCliente)"
                              " BETWEEN :DtInicial AND :DtFinal");
    else
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM HistoricoClientes H WHERE H.CdCliente = C.CdCliente"
                              " AND H.DtHistorico BETWEEN :DtInicial AND :DtFinal AND NOT H.DsHistorico IS NULL"
                              " AND H.InTipo <> 2)");
    p.Adiciona(QStringLiteral("DtInicial"), QDateTime(DtInicial, QTime(0, 0)));
    p.Adiciona(QStringLiteral("DtFinal"), QDateTime(DtFinal, QTime(0, 0)));
    roda(sql, p);
    // The schedule runs by date, then by client name; the history report runs by client code.
    qClientes.SQL = QStringLiteral("SELECT * FROM ") + Tabela +
                    (Relatorio == 0 ? QStringLiteral(" ORDER BY DtAgenda, DsCliente, CdCliente")
                                    : QStringLiteral(" ORDER BY CdCliente, DsCliente"));
    try {
        qClientes.Open();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return false;
    }
    // Closed again before the message, so no open empty query is left behind.
    if (qClientes.IsEmpty()) {
        qClientes.Close();
        MostraMensagem(MsgSemResultadoRelatorio, TTipoMensagem::Informacao);
        return false;
    }
    // Mode 0: one line per client, without history.
    const bool historico = Relatorio != 0;
    // Set in both directions on each run, so a report object used again in the other mode does not
    // keep the earlier look.
    sdHistoricos->Cabecalho->Visivel = historico;
    sdHistoricos->Banda->Visivel = historico;
    shpCliente->Visivel = historico;
    for (TRelTextoBase *t : std::as_const(m_textosCliente))
        t->Fonte.Negrito = historico;
    return true;
}

void TRelVisitasContatos::Imprimir(const QStringList &Filtros, int Relatorio, const QDate &DtInicial,
                                   const QDate &DtFinal, int CdCidade, int CdRegiao, const QString &UF)
{
    QuickRep1.Titulo = Relatorio == 0 ? QStringLiteral("Relatório de Clientes Agendados + Visitas")
                                      : QStringLiteral("Relatório Histórico de Clientes");
    QRLabel1->Texto = QuickRep1.Titulo;
    QRMemo1->Linhas = Filtros;
    // MontaDados has already shown its message when it returns false, so nothing is added here and
    // no preview opens.
    if (!MontaDados(Relatorio, DtInicial, DtFinal, CdCidade, CdRegiao, UF))
        return;
    FonteRelatorio(QuickRep1, DMParametros ? DMParametros->DsFontePadrao : QString());
    Visualiza(true);
}

// ---------------------------------------------------------------------------

TSelFiltroContatos::TSelFiltroContatos(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("SelFiltroContatos"));
    setWindowTitle(QStringLiteral("Filtro - Contatos"));
    auto *g = new QGridLayout;
    m_cidade = CriaCampoCodigo(this, QStringLiteral("Cidade/UF"), QStringLiteral("edtCidade"), QStringLiteral("sbCidades"),
                               QStringLiteral("Consulta Cidades"), QStringLiteral("edtNomeCidade"),
                               QStringLiteral("<Todas>"));
    m_regiao = CriaCampoCodigo(this, QStringLiteral("Região"), QStringLiteral("edtRegiao"), QStringLiteral("sbRegioes"),
                               QStringLiteral("Consulta Regiões"), QStringLiteral("edtNomeRegiao"),
                               QStringLiteral("<Todas>"));
    // Shortcuts to the widgets inside m_cidade and m_regiao; both names refer to the same objects.
    edtCidade = m_cidade.Codigo;
    sbCidades = m_cidade.Botao;
    edtNomeCidade = m_cidade.Nome;
    edtRegiao = m_regiao.Codigo;
    sbRegioes = m_regiao.Botao;
    edtNomeRegiao = m_regiao.Nome;
    edtEstado = new QLineEdit(this);
    edtEstado->setObjectName(QStringLiteral("edtEstado"));
    edtEstado->setFixedWidth(40);
    edtEstado->setMaxLength(2);
    // textEdited comes from typing, not from setText, so the handler does not call itself. setText
    // moves the cursor to the end, hence the restore: typing "s" in front of "P" gives "SP" with
    // the cursor still after the S.
    connect(edtEstado, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = edtEstado->cursorPosition();
        edtEstado->setText(t.toUpper());
        edtEstado->setCursorPosition(pos);
    });
    edtDtInicial = new TDateEdt(this);
    edtDtInicial->setObjectName(QStringLiteral("edtDtInicial"));
    edtDtFinal = new TDateEdt(this);
    edtDtFinal->setObjectName(QStringLiteral("edtDtFinal"));
    for (TDateEdt *d : {edtDtInicial, edtDtFinal})
        d->setFixedWidth(110);
    lblNota = new QLabel(this);
    lblNota->setStyleSheet(QStringLiteral("color: blue"));

    QLabel *lCidade = m_cidade.Rotulo, *lRegiao = m_regiao.Rotulo;
    auto *lPeriodo = new QLabel(QStringLiteral("Período"), this);
    for (QLabel *l : {lCidade, lRegiao})
        l->setCursor(Qt::PointingHandCursor);
    // eventFilter recognises the two clickable labels by these names.
    lCidade->setObjectName(QStringLiteral("lblCidade"));
    lRegiao->setObjectName(QStringLiteral("lblRegiao"));
    lPeriodo->setBuddy(edtDtInicial);
    // The state field shares the city's line, matching the caption "Cidade/UF".
    m_cidade.Linha->addWidget(edtEstado);
    g->addWidget(lCidade, 0, 0);
    g->addLayout(m_cidade.Linha, 0, 1);
    g->addWidget(lRegiao, 1, 0);
    g->addLayout(m_regiao.Linha, 1, 1);
    auto *ate = new QLabel(QStringLiteral("até"), this);
    auto *periodo = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(edtDtInicial), static_cast<QWidget *>(ate),
                       static_cast<QWidget *>(edtDtFinal), static_cast<QWidget *>(lblNota)})
        periodo->addWidget(w);
    periodo->addStretch();
    g->addWidget(lPeriodo, 2, 0);
    g->addLayout(periodo, 2, 1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addStretch();
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *b : {btnImprimir, btnFechar}) {
        // Without this, Enter in a field could press a button of the dialog; eventFilter uses the
        // key to move to the next field.
        b->setAutoDefault(false);
        // The icon's path comes from the caption: "&Imprimir" leads to ":/glifos/Imprimir".
        // Renaming a button therefore needs a matching resource.
        b->setIcon(QIcon(QStringLiteral(":/glifos/") + b->text().remove(QLatin1Char('&'))));
    }
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    v->addLayout(botoes);
    resize(620, 200);

    connect(sbCidades, &QToolButton::clicked, this, [this] { EscolheCidade(); });
    connect(sbRegioes, &QToolButton::clicked, this, [this] { EscolheRegiao(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Has to stay at the end: findChildren returns only widgets that exist by now, and one created
    // later would miss the F2, Enter and leave handling.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

int TSelFiltroContatos::Executar(int relatorio)
{
    // Stored before the window opens, because showEvent picks the title and the note by it.
    Relatorio = relatorio;
    return AbreModal(*this);
}

void TSelFiltroContatos::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window; going on would overwrite the dates already typed.
    if (e->spontaneous())
        return;
    AplicaLetraSistema(this);
    setWindowTitle(QStringLiteral("Filtro do Relatório") + (Relatorio == 0 ? QStringLiteral(" - Clientes Agendados + Visitas")
                                                                            : QStringLiteral(" - Histórico de Clientes")));
    lblNota->setText(Relatorio == 0 ? QStringLiteral("(Data Agendada)") : QStringLiteral("(Data da Visita/Contato)"));
    const QDate hoje = QDate::currentDate();
    // Proposes the whole current month, from its first to its last day.
    edtDtInicial->SetDate(PrimeiroDiaMes(hoje));
    edtDtFinal->SetDate(UltimoDiaMes(hoje));
    edtCidade->setFocus();
}

bool TSelFiltroContatos::AplicaCidade()
{
    // The lambda turns a code into its description, which is empty while DMParametros does not
    // exist. Imprimir goes on only if the result is true.
    return AplicaCodigo(m_cidade, QStringLiteral("[Todas]"), QStringLiteral("Cidade"),
                        [](int cd) { return DMParametros ? DMParametros->DescricaoCidade(cd) : QString(); });
}

bool TSelFiltroContatos::AplicaRegiao()
{
    return AplicaCodigo(m_regiao, QStringLiteral("[Todas]"), QStringLiteral("Região"),
                        [](int cd) { return DMParametros ? DMParametros->DescricaoRegiao(cd) : QString(); });
}

bool TSelFiltroContatos::AplicaEstado()
{
    const QString uf = edtEstado->text().trimmed();
    // Blank means no state filter and passes. Without DMParametros a filled state cannot be looked
    // up and is refused.
    if (uf.isEmpty() || (DMParametros && DMParametros->ExisteEstado(uf)))
        return true;
    edtEstado->setFocus();
    MostraMensagem(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Estado")}), TTipoMensagem::Erro);
    return false;
}

void TSelFiltroContatos::EscolheCidade()
{
    const QVariant cd = EscolheCadastro<TBrwCidades>(this);
    // A picker closed without a choice, or a code below 1, leaves the field as it was.
    if (cd.isNull() || cd.toInt() <= 0)
        return;
    edtCidade->setText(cd.toString());
    // setText does not make the field lose focus, so the check that updates the name is called
    // directly.
    AplicaCidade();
}

void TSelFiltroContatos::EscolheRegiao()
{
    const QVariant cd = EscolheCadastro<TBrwRegioes>(this);
    if (cd.isNull() || cd.toInt() <= 0)
        return;
    edtRegiao->setText(cd.toString());
    AplicaRegiao();
}

QStringList TSelFiltroContatos::Filtros() const
{
    // The period is always listed. The other lines appear under the same conditions as in
    // MontaDados, so the printed filters agree with the query; text that is not a number reads as
    // 0 and counts as no filter.
    QStringList l{QStringLiteral("Período: ") + FormataDataHora(QStringLiteral("dd/mm/yyyy"), edtDtInicial->GetDate()) +
                  QStringLiteral(" até ") + FormataDataHora(QStringLiteral("dd/mm/yyyy"), edtDtFinal->GetDate())};
    if (edtCidade->text().trimmed().toInt() > 0)
        l << QStringLiteral("Cidade: ") + edtNomeCidade->text();
    if (!edtEstado->text().trimmed().isEmpty())
        l << QStringLiteral("Estado: ") + edtEstado->text().trimmed();
    if (edtRegiao->text().trimmed().toInt() > 0)
        l << QStringLiteral("Região: ") + edtNomeRegiao->text();
    return l;
}

void TSelFiltroContatos::Imprimir()
{
    // Checked again because printing can be started without a leave check having succeeded. The
    // first failure ends the chain, so the later checks do not run.
    if (!AplicaCidade() || !AplicaRegiao() || !AplicaEstado())
        return;
    // Blocks a second print while this one is running; an EErro is caught below, so the button is
    // enabled again after it too.
    btnImprimir->setEnabled(false);
    try {
        // Lives for this one print; its destructor closes both queries.
        TRelVisitasContatos rel(this);
        // Negative codes become 0, which MontaDados takes as no filter.
        rel.Imprimir(Filtros(), Relatorio, edtDtInicial->GetDate(), edtDtFinal->GetDate(),
                     qMax(0, edtCidade->text().trimmed().toInt()), qMax(0, edtRegiao->text().trimmed().toInt()),
                     edtEstado->text().trimmed());
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    btnImprimir->setEnabled(true);
}

bool TSelFiltroContatos::eventFilter(QObject *objeto, QEvent *evento)
{
    // During FocusOut Qt already reports the new focus widget, so moving to btnFechar skips the
    // checks and a wrong code does not hinder closing. The visibility test skips them while the
    // dialog is hidden.
    const bool sai = evento->type() == QEvent::FocusOut && isVisible() && QApplication::focusWidget() != btnFechar;
    if (sai && objeto == edtCidade)
        AplicaCidade();
    else if (sai && objeto == edtRegiao)
        AplicaRegiao();
    else if (sai && objeto == edtEstado)
        AplicaEstado();
    // A click on the caption opens the picker, as its button does; returning true ends the event
    // here.
    if (evento->type() == QEvent::MouseButtonPress && objeto->objectName() == QLatin1String("lblCidade")) {
        EscolheCidade();
        return true;
    }
    if (evento->type() == QEvent::MouseButtonPress && objeto->objectName() == QLatin1String("lblRegiao")) {
        EscolheRegiao();
        return true;
    }
    // Qt passes an unhandled key on to the parent widget; comparing with the focus widget keeps
    // the same key press from being treated twice.
    if (evento->type() == QEvent::KeyPress && objeto == QApplication::focusWidget()) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_F2 && objeto == edtCidade) {
            EscolheCidade();
            return true;
        }
        if (k->key() == Qt::Key_F2 && objeto == edtRegiao) {
            EscolheRegiao();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter clicks a focused push button and otherwise moves on like Tab. The picker
            // buttons are QToolButtons, not QPushButtons, so Enter on them also just moves on.
            if (auto *b = qobject_cast<QPushButton *>(objeto)) {
                b->click();
                return true;
            }
            focusNextChild();
            return true;
        }
    }
    // Reached after the leave checks as well: they do not consume the FocusOut, which the field
    // still needs.
    return QDialog::eventFilter(objeto, evento);
}
