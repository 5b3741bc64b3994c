/*
 * Loads, numbers, saves and deletes one financial movement with the settlements tied to it, and
 * lays out its cheque, cheque copy and receipt as character pages. The constructor builds the
 * queries and hangs the rules on their events, so a post or delete made through the movement
 * dataset passes through the handlers here. CdMovtoAtual is the shared state: saving a movement
 * sets it, and opening a single settlement and printing both read it, so it must hold the right
 * number before either. GuardaBaixas has to run before RestauraBaixas, which puts the settlements
 * back as they were. The print methods all go through Pagina, which reads the movement again from
 * the database and leaves its dataset closed.
 */
#include "UDamMovimentoFinanceiro.h"

#include "UDamTitulos.h"
#include "UPaginaCaracteres.h"

#include "Formatos.h"
#include "URotinas.h"
#include "URotinasBanco.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/StoredProc.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"
#include "registries/URegistroJanelas.h"
#include "session/ULoginSQL.h"

// Set by ModuloMovimentos when it creates an instance, not by the constructor; the destructor
// clears it when it points to the object being destroyed.
TDMMovimentoFinanceiro *DMMovimentoFinanceiro = nullptr;

namespace {
// Without a table name UpdateTable stays unset; the joined list, the sum and the highest-number
// query are made that way because they are just read. The parent owns the query, so there is no
// delete here.
TQuery *Consulta(QObject *dono, const char *nome, const QString &sql, const char *tabela = nullptr)
{
    auto *q = new TQuery(dono);
    q->setObjectName(QLatin1String(nome));
    q->SQL = sql;
    if (tabela)
        q->UpdateTable = QLatin1String(tabela);
    return q;
}

// A field holding only spaces counts as empty, the same as NULL.
bool Vazio(const TField &f) { return f.IsNull() || f.AsString().trimmed().isEmpty(); }
} // namespace

// Picks the module in a fixed order: the one passed in, then the global one, then a new one. In
// the last case the caller's proprio owns it, so the returned reference and the global pointer are
// good only while proprio lives.
TDMMovimentoFinanceiro &ModuloMovimentos(TDMMovimentoFinanceiro *dado, std::unique_ptr<TDMMovimentoFinanceiro> &proprio)
{
    if (dado)
        return *dado;
    if (DMMovimentoFinanceiro)
        return *DMMovimentoFinanceiro;
    proprio = std::make_unique<TDMMovimentoFinanceiro>();
    DMMovimentoFinanceiro = proprio.get();
    return *proprio;
}

// In the settlement list a title with a customer shows the customer's name even if it also has a
// supplier; the supplier is looked at when CdCliente is NULL. The left joins keep settlements
// whose title has neither, with an empty name.
TDMMovimentoFinanceiro::TDMMovimentoFinanceiro(QObject *dono)
    : QObject(dono),
      TabMovimentoFinanceiro(Consulta(this, "TabMovimentoFinanceiro",
                                      QStringLiteral("SELECT * FROM MovtoFinanceiro WHERE CdMovtoFinanceiro = :CdMovtoFinanceiro"),
                                      "MovtoFinanceiro")),
      vwBaixasTitulos(Consulta(this, "vwBaixasTitulos", QStringLiteral(
          "SELECT B.CdTitulo, T.NrDocumento,"
          " CAST(CASE WHEN T.CdCliente IS NOT NULL THEN COALESCE(C.DsCliente, '')"
          " WHEN T.CdFornecedor IS NOT NULL THEN COALESCE(F.DsFornecedor, '') ELSE '' END AS VARCHAR(100))"
          " AS DsClienteFornecedor,"
          " B.VlBaixa, T.CdCliente, T.CdFornecedor, T.DsObservacoes AS DsObservacoesTitulo, B.CdBaixa, B.DtBaixa,"
          " B.VlBaixado, B.VlAcrescimo, B.VlDesconto, B.NrCheque, B.DsObservacoes, B.CdMovtoFinanceiro, B.CdBanco,"
          " B.NrConta, B.DtAutorizacaoPagto"
          " FROM Baixas B JOIN Titulos T ON T.CdTitulo = B.CdTitulo"
          " LEFT JOIN Clientes C ON C.CdCliente = T.CdCliente"
          " LEFT JOIN Fornecedores F ON F.CdFornecedor = T.CdFornecedor"
          " WHERE B.CdMovtoFinanceiro = :CdMovtoFinanceiro ORDER BY B.DtBaixa, B.CdTitulo, B.CdBaixa"))),
      TabBaixasTitulos(Consulta(this, "TabBaixasTitulos", QStringLiteral(
          "SELECT * FROM Baixas WHERE CdTitulo = :CdTitulo AND CdBaixa = :CdBaixa"
          " AND CdMovtoFinanceiro = :CdMovtoFinanceiro"), "Baixas")),
      qSumBaixasMovto(Consulta(this, "qSumBaixasMovto", QStringLiteral(
          "SELECT SUM(COALESCE(VlBaixa, 0)) AS VlBaixa, SUM(COALESCE(VlBaixado, 0)) AS VlBaixado"
          " FROM Baixas WHERE CdMovtoFinanceiro = :CdMovtoFinanceiro"))),
      qCdBaixa(Consulta(this, "qCdBaixa", QStringLiteral(
          "SELECT COALESCE(MAX(CdBaixa), 0) AS CdBaixa FROM Baixas WHERE CdTitulo = :CdTitulo"))),
      SPExcluirMovtoFinanceiro(new TStoredProc(this))
{
    SPExcluirMovtoFinanceiro->setObjectName(QStringLiteral("SPExcluirMovtoFinanceiro"));
    SPExcluirMovtoFinanceiro->ProcedureName = QStringLiteral("SPExcluirMovtoFinanceiro");
    // These four are not columns of the SELECT; CalculaMovimento fills them from the codes in the
    // row.
    for (const char *c : {"DsFilial", "DsBanco", "DsConta", "DsClasse"})
        TabMovimentoFinanceiro->AddCampoCalculado(QLatin1String(c), TTipoCampo::Texto);
    TabMovimentoFinanceiro->OnNewRecord = [this](TDataSet &ds) { NovoMovimento(ds); };
    TabMovimentoFinanceiro->BeforePost = [this](TDataSet &ds) { AntesGravarMovimento(ds); };
    TabMovimentoFinanceiro->BeforeDelete = [](TDataSet &) { ExigeGravacao(); };
    TabMovimentoFinanceiro->OnCalcFields = [this](TDataSet &ds) { CalculaMovimento(ds); };
    TabBaixasTitulos->BeforePost = [this](TDataSet &ds) { AntesGravarBaixa(ds); };
    TabBaixasTitulos->BeforeDelete = [](TDataSet &) { ExigeGravacao(); };
}

TDMMovimentoFinanceiro::~TDMMovimentoFinanceiro()
{
    FechaDataSets(this);
    // The test matters because a module created separately can be destroyed while the global one
    // is still in use.
    if (DMMovimentoFinanceiro == this)
        DMMovimentoFinanceiro = nullptr;
}

// Movements have no permission rule of their own: whatever TDMTitulos demands for saving applies
// here too.
void TDMMovimentoFinanceiro::ExigeGravacao() { TDMTitulos::ExigeGravacao(); }

// ---------------------------------------------------------------------------
// The movement

void TDMMovimentoFinanceiro::AbreMovimento(int CdMovtoFinanceiro)
{
    // The query is closed before the parameter changes so that Open runs it again for the new
    // number.
    TabMovimentoFinanceiro->Close();
    TabMovimentoFinanceiro->SetParam(QStringLiteral("CdMovtoFinanceiro"), CdMovtoFinanceiro);
    TabMovimentoFinanceiro->Open();
}

// Fills the defaults of a new movement.
void TDMMovimentoFinanceiro::NovoMovimento(TDataSet &ds)
{
    auto f = [&ds](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
    // Shown before saving; drawn again under the table's lock at the save.
    f("CdMovtoFinanceiro") = ProximoCodigoPrevisto(QStringLiteral("MovtoFinanceiro"), QStringLiteral("CdMovtoFinanceiro"));
    // The branch comes from the login, or from the parameters if the login has none. If both are
    // blank, CdFilial is left untouched rather than set to an empty text.
    const QString filial = Login && !Login->CdFilial.trimmed().isEmpty() ? Login->CdFilial.trimmed()
                           : DMParametros                               ? DMParametros->CdFilialPadrao.trimmed()
                                                                        : QString();
    if (!filial.isEmpty())
        f("CdFilial") = filial;
    f("InNatureza") = NaturezaPadrao.isEmpty() ? QStringLiteral("E") : NaturezaPadrao;
    // Both dates start at midnight today, with no time of day in them.
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    f("DtEmissao") = hoje;
    f("DtVencimento") = hoje;
}

void TDMMovimentoFinanceiro::AntesGravarMovimento(TDataSet &ds)
{
    // Checked before anything in the row is touched, so a refusal leaves the typed values alone.
    ExigeGravacao();
    auto f = [&ds](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
    // Blank text becomes NULL, so an optional code has one stored form for "not given".
    for (const char *c : {"CdFilial", "CdBanco", "NrConta", "DsObservacoes", "CdClasse"})
        if (!f(c).IsNull() && Vazio(f(c)))
            f(c).Clear();
    // The number is drawn just for an insert; an edited row keeps its key, which its settlements
    // refer to. The final number can differ from the one NovoMovimento showed if another user
    // saved in between.
    if (ds.State() == TEstadoDataSet::dsInsert)
        f("CdMovtoFinanceiro") = ProximoCodigo(QStringLiteral("MovtoFinanceiro"), QStringLiteral("CdMovtoFinanceiro"));
    // Stored amounts have two decimals: 10.004 goes in as 10.00.
    f("VlMovimento") = Arredonda(f("VlMovimento").AsMoeda(), 2).ParaVariant();
    // Must come after the number is drawn, or a new movement would leave the provisional number
    // here.
    CdMovtoAtual = f("CdMovtoFinanceiro").AsInteger();
}

void TDMMovimentoFinanceiro::CalculaMovimento(TDataSet &ds)
{
    auto f = [&ds](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
    TDMParametros *p = DMParametros;
    // Gives an empty description when the code is blank or the parameters module does not exist;
    // otherwise the trimmed code goes to the lookup passed in.
    auto texto = [&](const char *codigo, const char *descricao, auto busca) {
        f(descricao) = !p || Vazio(f(codigo)) ? QString() : busca(f(codigo).AsString().trimmed());
    };
    texto("CdFilial", "DsFilial", [p](const QString &c) { return p->DescricaoFilial(c); });
    texto("CdBanco", "DsBanco", [p](const QString &c) { return p->DescricaoBanco(c); });
    texto("NrConta", "DsConta", [p](const QString &c) { return p->DescricaoConta(c); });
    texto("CdClasse", "DsClasse", [p](const QString &c) { return p->DescricaoClasse(c); });
}

// Returns false when the movement no longer exists, and true after the deletion is confirmed.
// Failures arrive as exceptions.
bool TDMMovimentoFinanceiro::ExcluirMovimento(int CdMovtoFinanceiro)
{
    ExigeGravacao();
    // The audit row belongs to the deletion: both or neither.
    TTransacao t;
    // FOR UPDATE holds the row until the transaction ends. If two users delete the same movement,
    // the second waits here, then finds no row and gets false, so no second audit row is written.
    const QVariant existe = ValorUnico(QStringLiteral("SELECT CdMovtoFinanceiro FROM MovtoFinanceiro"
                                                      " WHERE CdMovtoFinanceiro = :c FOR UPDATE"),
                                       {{QStringLiteral("c"), CdMovtoFinanceiro}});
    if (!existe.isValid() || existe.isNull())
        return false;
    // The procedure object is reused between calls, so parameters of the previous call are cleared
    // first.
    SPExcluirMovtoFinanceiro->ClearParams();
    SPExcluirMovtoFinanceiro->SetParam(QStringLiteral("@CdMovtoFinanceiro"), CdMovtoFinanceiro);
    SPExcluirMovtoFinanceiro->ExecProc();
    if (DMParametros)
        DMParametros->GravarAuditoria(QStringLiteral("MovtoFinanceiro"), QString::number(CdMovtoFinanceiro),
                                      QStringLiteral("E"), QString());
    t.Confirma();
    return true;
}

// Takes a snapshot of the movement's settlements so that later edits, already written to Baixas,
// can be undone. It lives in a temporary table, which PostgreSQL ties to the connection: the
// restore has to run on the same one.
void TDMMovimentoFinanceiro::GuardaBaixas(int CdMovtoFinanceiro)
{
    const TParametros p{{QStringLiteral("m"), CdMovtoFinanceiro}};
    TTransacao t;
    // SET LOCAL lasts until this transaction ends, so the session's own message level comes back
    // by itself.
    Executa(QStringLiteral("SET LOCAL client_min_messages = warning"));  // "already exists" is no news
    // WITH NO DATA copies just the column layout, in the same order as Baixas; the SELECT *
    // inserts in both directions depend on that order.
    Executa(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS BaixasGuardadas AS SELECT * FROM Baixas WITH NO DATA"));
    // Drops an earlier snapshot of this movement, so calling twice keeps the latest state instead
    // of doubling the rows.
    Executa(QStringLiteral("DELETE FROM BaixasGuardadas WHERE CdMovtoFinanceiro = :m"), p);
    Executa(QStringLiteral("INSERT INTO BaixasGuardadas SELECT * FROM Baixas WHERE CdMovtoFinanceiro = :m"), p);
    // The count is kept outside the database so that RestauraBaixas can tell a complete snapshot
    // from a lost one. Zero is a valid count: the movement had no settlements yet.
    m_baixasGuardadas = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM BaixasGuardadas WHERE CdMovtoFinanceiro = :m"), p).toInt();
    m_movtoGuardado = CdMovtoFinanceiro;
    t.Confirma();
}

void TDMMovimentoFinanceiro::RestauraBaixas(int CdMovtoFinanceiro)
{
    // A negative count means no snapshot is pending. That, or a snapshot of another movement,
    // makes the call do nothing.
    if (m_baixasGuardadas < 0 || m_movtoGuardado != CdMovtoFinanceiro)
        return;
    const TParametros p{{QStringLiteral("m"), CdMovtoFinanceiro}};
    TTransacao t;
    // The pg_temp prefix makes the query read this session's temporary table and no permanent one
    // of the same name.
    const QVariant guardadas =
        ValorUnico(QStringLiteral("SELECT COUNT(*) FROM pg_temp.BaixasGuardadas WHERE CdMovtoFinanceiro = :m"), p);
    // Compared before the delete below. With 3 rows saved and 0 found, going on would erase the
    // current settlements and put nothing back.
    if (guardadas.toInt() != m_baixasGuardadas)
        throw EErro(QStringLiteral("Não foi possível desfazer as alterações das baixas deste movimento !"));
    // Removing all current rows first undoes additions, changes and deletions alike, and keeps the
    // saved rows from colliding with ones still there. With a saved count of 0, this step alone is
    // the undo.
    Executa(QStringLiteral("DELETE FROM Baixas WHERE CdMovtoFinanceiro = :m"), p);
    Executa(QStringLiteral("INSERT INTO Baixas SELECT * FROM BaixasGuardadas WHERE CdMovtoFinanceiro = :m"), p);
    Executa(QStringLiteral("DELETE FROM BaixasGuardadas WHERE CdMovtoFinanceiro = :m"), p);
    t.Confirma();
    // Reset after the commit, so a failed restore keeps its snapshot and can be tried again; after
    // success a second call does nothing.
    m_baixasGuardadas = -1;
    m_movtoGuardado = 0;
}

// ---------------------------------------------------------------------------
// Settlements

void TDMMovimentoFinanceiro::AbreBaixas(int CdMovtoFinanceiro)
{
    vwBaixasTitulos->Close();
    vwBaixasTitulos->SetParam(QStringLiteral("CdMovtoFinanceiro"), CdMovtoFinanceiro);
    vwBaixasTitulos->Open();
}

void TDMMovimentoFinanceiro::AbreBaixa(int CdTitulo, int CdBaixa)
{
    TabBaixasTitulos->Close();
    TabBaixasTitulos->SetParam(QStringLiteral("CdTitulo"), CdTitulo);
    TabBaixasTitulos->SetParam(QStringLiteral("CdBaixa"), CdBaixa);
    // The movement is taken from CdMovtoAtual, not from an argument. A settlement that belongs to
    // another movement opens as an empty dataset.
    TabBaixasTitulos->SetParam(QStringLiteral("CdMovtoFinanceiro"), CdMovtoAtual);
    TabBaixasTitulos->Open();
}

// Sums in the database, so it covers settlements already written and not one still being edited.
// The total returned is VlBaixa; the query's VlBaixado sum is not used here.
Moeda TDMMovimentoFinanceiro::TotalBaixas(int CdMovtoFinanceiro)
{
    qSumBaixasMovto->Close();
    qSumBaixasMovto->SetParam(QStringLiteral("CdMovtoFinanceiro"), CdMovtoFinanceiro);
    qSumBaixasMovto->Open();
    // Copied out before Close, since the field belongs to the open row.
    const Moeda v = qSumBaixasMovto->FieldByName(QStringLiteral("VlBaixa")).AsMoeda();
    qSumBaixasMovto->Close();
    return v;
}

void TDMMovimentoFinanceiro::AntesGravarBaixa(TDataSet &ds) { PreparaGravacaoBaixa(ds); }

// ---------------------------------------------------------------------------
// Prints

std::unique_ptr<TPaginaCaracteres> TDMMovimentoFinanceiro::NovaPagina(bool &Negrito) const
{
    // Builds an empty page from the duplicata print settings; Negrito tells the caller whether to
    // print the main amount in bold.
    const TDMParametros *p = DMParametros;
    int linhas = p && p->QtLinhasDuplicata > 0 ? p->QtLinhasDuplicata : 66;
    // This column setting survives only for an unknown pitch code, because each listed case below
    // replaces it.
    int colunas = p && p->QtColunasDuplicata > 0 ? p->QtColunasDuplicata : 120;
    const int lpp = p && p->InLppDuplicata == 1 ? 8 : 6;
    int cpp = 10;
    Negrito = false;
    // Each listed code fixes pitch and width together, for a line of about 8 inches: 10 per inch
    // gives 80 columns, 12 gives 96, 20 gives 160. Without a parameters module, code 1 is used.
    switch (p ? p->InCppDuplicata : 1) {
    case 0: cpp = 5; colunas = 42; break;
    case 1: cpp = 10; colunas = 80; break;
    case -1:
    case 2: cpp = 12; colunas = 96; break;
    case 3: cpp = 17; colunas = 137; break;
    case 4: cpp = 20; colunas = 160; break;
    default: Negrito = true; break;  // an unknown pitch: the default one, amounts in bold
    }
    return std::make_unique<TPaginaCaracteres>(linhas, colunas, cpp, lpp, 0);
}

std::unique_ptr<TPaginaCaracteres>
TDMMovimentoFinanceiro::Pagina(const std::function<void(TPaginaCaracteres &, TQuery &, bool)> &linhas)
{
    // Shared frame of the three prints: makes the page, loads the movement and hands both to the
    // layout function. The page comes first, so bad settings are reported before the dataset is
    // reopened.
    bool negrito = false;
    std::unique_ptr<TPaginaCaracteres> pagina;
    try {
        pagina = NovaPagina(negrito);
    } catch (const EErro &) {
        // A page size the settings cannot give.
        throw EErro(QStringLiteral("Erro na inicialização da Impressora !"));
    }
    // Reads the saved row again, so what is printed is what the database holds. If CdMovtoAtual
    // matches no movement, the layout is skipped and a blank page is returned.
    AbreMovimento(CdMovtoAtual);
    if (!TabMovimentoFinanceiro->IsEmpty())
        linhas(*pagina, *TabMovimentoFinanceiro, negrito);
    // The dataset stays closed after a print; whoever needs the movement afterwards has to call
    // AbreMovimento again.
    TabMovimentoFinanceiro->Close();
    return pagina;
}

namespace {
QString Valor(const Moeda &v) { return QStringLiteral("R$") + FormataNumero(QStringLiteral("#,##0.00"), v); }

// Writes the amount in words and splits it over two printed lines. largura is the length asked for
// the whole text and corte the break point, such as 140 and 70 for the cheque copy.
void Extenso(const Moeda &v, int largura, int corte, QString &parte1, QString &parte2)
{
    QuebraTexto(ValorPorExtenso(v, largura, QLatin1Char('*')), corte, parte1, parte2);
}

// Needed because each text is placed at a fixed row and column; a line break inside it would upset
// the layout.
QString SemQuebras(const QString &texto) { return RemoveCaracteres(texto, QStringLiteral("\r\n")); }

// Shared by the month's position and by the room left for the city, so moving the month also
// adjusts the cut.
constexpr int ColunaMesCheque = 61;
} // namespace

std::unique_ptr<TPaginaCaracteres> TDMMovimentoFinanceiro::PaginaCopiaCheque()
{
    // Positions are given as row, then column.
    return Pagina([](TPaginaCaracteres &g, TQuery &m, bool negrito) {
        auto f = [&m](const char *c) -> TField & { return m.FieldByName(QLatin1String(c)); };
        const Moeda valor = f("VlMovimento").AsMoeda();
        const QDate emissao = f("DtEmissao").AsDate();
        const QString cidade = DMParametros ? DMParametros->DsCidade : QString();
        QString extenso1, extenso2;
        Extenso(valor, 140, 70, extenso1, extenso2);
        // The cut to 120 comes before the line breaks are taken out, so they count towards it. The
        // rest fits the two rows of 60 printed below.
        const QString finalidade = SemQuebras(f("DsObservacoes").AsString().left(120));
        g.ImprimeInteiroDireita(5, 91, Valor(valor), QStringLiteral("Valor"), negrito);
        g.Imprime(7, 21, extenso1);
        g.Imprime(8, 21, extenso2);
        g.Imprime(10, 21, f("DsFavorecido").AsString());
        g.ImprimeInteiro(12, 61, LinhaDatada(cidade, emissao), QStringLiteral("Data"));
        g.Imprime(15, 21, Replica(75, QLatin1Char('-')));
        g.Imprime(17, 21, QStringLiteral("COPIA DE CHEQUE Nr.: ") + f("NrDocumento").AsString(), true);
        g.Imprime(19, 21, QStringLiteral("Banco:"));
        g.Imprime(19, 36, f("DsBanco").AsString());
        g.Imprime(21, 21, QStringLiteral("Data:"));
        g.ImprimeInteiro(21, 36, FormataDataHora(QStringLiteral("dd/mm/yy"), emissao), QStringLiteral("Data"));
        g.Imprime(23, 21, QStringLiteral("Finalidade:"));
        g.Imprime(23, 36, finalidade.left(60));
        g.Imprime(24, 36, finalidade.mid(60, 60));
        g.Imprime(26, 21, QStringLiteral("Favorecido:"));
        g.Imprime(26, 36, f("DsFavorecido").AsString());
        g.Imprime(28, 21, QStringLiteral("Valor:"));
        g.ImprimeInteiro(28, 36, Valor(valor), QStringLiteral("Valor"));
    });
}

std::unique_ptr<TPaginaCaracteres> TDMMovimentoFinanceiro::PaginaCheque()
{
    return Pagina([](TPaginaCaracteres &g, TQuery &m, bool negrito) {
        auto f = [&m](const char *c) -> TField & { return m.FieldByName(QLatin1String(c)); };
        const Moeda valor = f("VlMovimento").AsMoeda();
        // The cheque carries the due date, while the cheque copy and the receipt carry the issue
        // date.
        const QDate vencimento = f("DtVencimento").AsDate();
        QString extenso1, extenso2;
        Extenso(valor, 140, 65, extenso1, extenso2);
        g.ImprimeInteiroDireita(1, 76, Valor(valor), QStringLiteral("Valor"), negrito);
        g.Imprime(3, 16, extenso1);
        g.Imprime(5, 6, extenso2);
        g.Imprime(7, 8, f("DsFavorecido").AsString());
        // The day is part of the date: a long city is cut so that the day
        // keeps its place before the month instead of being overwritten.
        const QString dia = QStringLiteral(", ") + FormataDataHora(QStringLiteral("dd"), vencimento);
        const QString cidade = (DMParametros ? DMParametros->DsCidade : QString()).trimmed();
        // With a two-digit day, dia is 4 characters (", 05"), so the city gets 61 - 41 - 1 - 4 =
        // 15. City and day then end at column 59 at the latest, leaving column 60 blank before the
        // month.
        g.ImprimeInteiro(10, 41, cidade.left(ColunaMesCheque - 41 - 1 - int(dia.size())) + dia, QStringLiteral("Data"));
        g.ImprimeInteiro(10, ColunaMesCheque, MesPorExtenso(vencimento), QStringLiteral("Data"));
        g.ImprimeInteiro(10, 76, FormataDataHora(QStringLiteral("yyyy"), vencimento) + QLatin1Char('.'), QStringLiteral("Data"));
    });
}

std::unique_ptr<TPaginaCaracteres> TDMMovimentoFinanceiro::PaginaRecibo()
{
    return Pagina([](TPaginaCaracteres &g, TQuery &m, bool negrito) {
        auto f = [&m](const char *c) -> TField & { return m.FieldByName(QLatin1String(c)); };
        TDMParametros *p = DMParametros;
        const Moeda valor = f("VlMovimento").AsMoeda();
        const QString filial = f("DsFilial").AsString();
        g.Imprime(5, 21, filial);
        g.Imprime(7, 21, QStringLiteral("RECIBO Nr.: ") + f("NrDocumento").AsString(), true);
        g.ImprimeInteiroDireita(7, 81, Valor(valor), QStringLiteral("Valor"), negrito);
        g.Imprime(9, 21, QStringLiteral("Recebi(emos) a quantia de:"));
        QString extenso1, extenso2;
        Extenso(valor, 130, 65, extenso1, extenso2);
        g.Imprime(10, 21, extenso1);
        g.Imprime(11, 21, extenso2.left(130));
        // At most 100 characters of the remarks are used: 45 beside the label and up to 55 on the
        // next row.
        QString referencia = SemQuebras(f("DsObservacoes").AsString().left(100));
        // The class description stands in only when the remarks are completely empty; remarks made
        // of spaces are still printed as they are. It is not cut to 100, so the 70-character limit
        // of the second row can apply to it.
        if (f("DsObservacoes").AsString().isEmpty())
            referencia = f("DsClasse").AsString();
        g.Imprime(13, 21, QStringLiteral("Correspondente a: ") + referencia.left(45));
        g.Imprime(14, 21, referencia.mid(45, 70));
        g.ImprimeInteiro(16, 21, LinhaDatada(p ? p->DsCidade : QString(), f("DtEmissao").AsDate()), QStringLiteral("Data"));
        const QString traco = Replica(50, QLatin1Char('-'));
        // A missing name, number or city becomes a line of 50 dashes in the signature block.
        const auto ouTraco = [&traco](const QString &s) { return s.trimmed().isEmpty() ? traco : s; };
        // Any nature other than "S", an empty one included, is treated as money received.
        if (f("InNatureza").AsString() != QLatin1String("S")) {
            // Money received: the branch signs.
            const QString cdFilial = f("CdFilial").AsString().trimmed();
            // The branch's number and city are looked up by code, so a movement without a branch
            // gets dashes for both.
            const QString cnpj = p && !cdFilial.isEmpty() ? p->CnpjFilial(cdFilial) : QString();
            AssinaturaRecibo(g, ouTraco(filial), cnpj.trimmed().isEmpty() ? traco : FormataCnpj(cnpj),
                             ouTraco(p && !cdFilial.isEmpty() ? p->CidadeFilial(cdFilial) : QString()));
        } else {
            // Money paid out: the payee signs.
            AssinaturaRecibo(g, f("DsFavorecido").AsString(), traco, traco);
        }
    });
}

void TDMMovimentoFinanceiro::ImprimeCheque()
{
    // The page is complete before the preview opens, so an error while building it shows no
    // window. The same holds for the two prints below.
    const auto pagina = PaginaCheque();
    MostraPaginaCaracteres(*pagina, QStringLiteral("Cheque #") + QString::number(CdMovtoAtual));
}

void TDMMovimentoFinanceiro::ImprimeCopiaCheque()
{
    const auto pagina = PaginaCopiaCheque();
    MostraPaginaCaracteres(*pagina, QStringLiteral("Copia Cheque #") + QString::number(CdMovtoAtual));
}

void TDMMovimentoFinanceiro::ImprimeRecibo()
{
    const auto pagina = PaginaRecibo();
    MostraPaginaCaracteres(*pagina, QStringLiteral("Recibo #") + QString::number(CdMovtoAtual));
}
