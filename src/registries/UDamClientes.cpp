/*
 * Gives the client registry its data: the paged list, the single client row with descriptions
 * looked up from codes, its detail lists and its history. The constructor builds the queries and
 * hangs on them the handlers that later fill defaults, calculated fields and keys. For the list,
 * ParametrosLista prepares the values and SqlDaLista chooses the statement from them. For one
 * client, AbreCliente must come before AbreDetalhes, which takes the key from the open row.
 * Descriptions come through DMParametros and stay blank without it.
 */
#include "UDamClientes.h"
#include <QSqlQuery>
#include "UFornecedoresClientes.h"

#include "URotinas.h"
#include "URotinasBanco.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"

TDMClientes *DMClientes = nullptr;

// The casts give the server a type for parameters that may arrive null.
const QString TDMClientes::SqlLista = QStringLiteral(
    "SELECT * FROM fnConsultaClientes(:CdCategoria, :CdRepresentante, :InStatus, :InTipo, :Busca, "
    "CAST(:Chaves AS INTEGER[]), CAST(:Comum AS BOOLEAN), CAST(:Vinculo AS INTEGER))");

// The variant for a search already resolved to keys. It takes neither Comum nor Vinculo, although
// ParametrosLista supplies them in both cases.
const QString TDMClientes::SqlListaChaves = QStringLiteral(
    "SELECT * FROM fnConsultaClientesChaves(:CdCategoria, :CdRepresentante, :InStatus, :InTipo, :Busca, "
    "CAST(:Chaves AS INTEGER[]))");

// Decides by the value of Chaves, so it must get the same parameters the list is opened with. An
// empty key list is not null: a text that matches no client still takes the key statement and
// gives an empty list.
const QString &TDMClientes::SqlDaLista(const TParametros &parametros)
{
    for (const auto &[nome, valor] : parametros.Itens())
        if (nome == QLatin1String("Chaves") && !valor.isNull())
            return SqlListaChaves;
    return SqlLista;
}

namespace {
// Calculated descriptions: (field, code field, lookup). The text codes count
// as missing when empty, the others when null.
struct TDescricao {
    const char *Campo, *Codigo;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they reach
    // the parameters module through Com.
    QString (*Busca)(const QVariant &);
};

// Runs a lookup on the parameters module, or gives an empty text when the module does not exist,
// so the callers need no check of their own.
template <class F>
QString Com(F f)
{
    return DMParametros ? f(*DMParametros) : QString();
}

// Read twice: the constructor creates one calculated field per entry, and OnCalcFields fills them.
// Adding an entry is enough for a new description. Bank and fiscal nature codes are looked up as
// text, the others as integers.
const TDescricao Descricoes[] = {
    {"DsCondicao", "CdCondicao",
     [](const QVariant &c) { return Com([&](TDMParametros &p) { return p.DescricaoCondicao(c.toInt(), QString()); }); }},
    {"DsGrupo", "CdGrupo",
     [](const QVariant &c) { return Com([&](TDMParametros &p) { return p.DescricaoGrupoCliente(c.toInt()); }); }},
    {"DsRepresentante", "CdRepresentante",
     [](const QVariant &c) { return Com([&](TDMParametros &p) { return p.NomeRepresentante(c.toInt()); }); }},
    {"DsRepresentante2", "CdRepresentante2",
     [](const QVariant &c) { return Com([&](TDMParametros &p) { return p.NomeRepresentante(c.toInt()); }); }},
    {"DsRepresentanteAbertura", "CdRepresentanteAbertura",
     [](const QVariant &c) { return Com([&](TDMParametros &p) { return p.NomeRepresentante(c.toInt()); }); }},
    {"DsMotivoBloqueio", "CdMotivoBloqueio",
     [](const QVariant &c) { return Com([&](TDMParametros &p) { return p.DescricaoMotivoBloqueio(c.toInt()); }); }},
    {"DsTransportadora", "CdTransportadora",
     [](const QVariant &c) { return Com([&](TDMParametros &p) { return p.NomeTransportadora(c.toInt()); }); }},
    {"DsCategoria", "CdCategoria",
     [](const QVariant &c) { return Com([&](TDMParametros &p) { return p.DescricaoCategoria(c.toInt()); }); }},
    {"DsBanco", "CdBanco",
     [](const QVariant &c) { return Com([&](TDMParametros &p) { return p.DescricaoBanco(c.toString()); }); }},
    {"DsBanco2", "CdBanco2",
     [](const QVariant &c) { return Com([&](TDMParametros &p) { return p.DescricaoBanco(c.toString()); }); }},
    {"DsModeloPadrao", "CdModeloPadrao",
     [](const QVariant &c) { return Com([&](TDMParametros &p) { return p.DescricaoModeloProposta(c.toInt()); }); }},
    {"DsListaPreco", "CdListaPreco",
     [](const QVariant &c) { return Com([&](TDMParametros &p) { return p.DescricaoListaPreco(c.toInt()); }); }},
    {"DsNaturezaFiscal", "CdNaturezaFiscal",
     [](const QVariant &c) { return Com([&](TDMParametros &p) { return p.DescricaoNatureza(c.toString()); }); }},
    {"DsGrupoEmpresa", "CdGrupoEmpresa",
     [](const QVariant &c) { return Com([&](TDMParametros &p) { return p.DescricaoGrupoEmpresa(c.toInt()); }); }},
};

// A text code of blanks counts as missing, but a numeric 0 does not and is looked up.
bool CodigoAusente(const TField &f)
{
    return f.IsNull() || (f.Tipo() == TTipoCampo::Texto && f.AsString().trimmed().isEmpty());
}

// The description is cleared first, so that removing a code also removes the text the former code
// had.
void Calcula(TDataSet &ds, const QString &campo, const QString &codigo, const std::function<QString(const QVariant &)> &busca)
{
    TField &d = ds.FieldByName(campo);
    d.Clear();
    const TField &c = ds.FieldByName(codigo);
    if (!CodigoAusente(c))
        d.SetValue(busca(c.Value()));
}

// Only prepares the query; parameters are set and the query opened later. Table and key names stay
// empty where the constructor names none.
TQuery *Consulta(QObject *dono, const QString &sql, const QString &tabela = QString(), const QStringList &chave = {})
{
    auto *q = new TQuery(dono);
    q->SQL = sql;
    q->UpdateTable = tabela;
    q->KeyFields = chave;
    return q;
}
} // namespace

// None of these queries is opened here. The detail lists share the parameter CdCliente, which
// AbreDetalhes sets, while TabHistoricos is keyed by the history entry itself.
TDMClientes::TDMClientes(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("Clientes"), QStringLiteral("CdCliente"),
                  QStringLiteral("DsFantasia"), SqlLista, true),
      TabPessoasContato(Consulta(this, QStringLiteral(
          "SELECT CdPessoa, DsPessoa, DsCargo, CdCliente, CdFornecedor, CdRepresentante, CdTransportadora, DsDdd, "
          "DsTelefone, DsFax, DsCelular, NrRamal, DsEmail, DtNascimento FROM Pessoas WHERE CdCliente = :CdCliente "
          "ORDER BY DsPessoa, CdPessoa"))),
      TabAtividades(Consulta(this, QStringLiteral("SELECT * FROM ClieAtiv WHERE CdCliente = :CdCliente ORDER BY CdAtividade"),
                             QStringLiteral("ClieAtiv"), {QStringLiteral("CdCliente"), QStringLiteral("CdAtividade")})),
      TabFornecedores(Consulta(this, QStringLiteral("SELECT * FROM ClientesForneced WHERE CdCliente = :CdCliente "
                                                    "ORDER BY CdFornecedor"),
                               QStringLiteral("ClientesForneced"))),
      vwHistoricos(Consulta(this, QStringLiteral(
          "SELECT H.CdHistorico, H.DtHistorico, H.InTipo, H.DtRetorno, H.VlLimite, H.CdCliente, C.DsCliente, "
          "H.DsHistorico FROM HistoricoClientes H, Clientes C WHERE H.CdCliente = C.CdCliente "
          "AND H.CdCliente = :CdCliente ORDER BY H.DtHistorico DESC, H.CdHistorico DESC"))),
      TabHistoricos(Consulta(this, QStringLiteral("SELECT * FROM HistoricoClientes WHERE CdHistorico = :CdHistorico"),
                             QStringLiteral("HistoricoClientes"))),
      qVerificaCnpjCpf(Consulta(this, QStringLiteral(
          "SELECT CdCliente, DsCliente, CdCnpj, CdCpf FROM Clientes WHERE (CdCnpj = :CdCnpj OR CdCpf = :CdCpf) "
          "AND CdCliente <> :CdCliente ORDER BY CdCliente"))),
      qCategorias(Consulta(this, QStringLiteral(
          "SELECT C.CdCategoria, C.DsCategoria FROM Categori C WHERE EXISTS (SELECT 1 FROM Clientes "
          "WHERE CdCategoria = C.CdCategoria) ORDER BY C.DsCategoria, C.CdCategoria"))),
      SPExcluirCliente(new TStoredProc(this))
{
    // A login tied to a representative starts with the list limited to that representative; 0 is
    // used for the others.
    CdRepresentanteFiltro = Login ? Login->CdRepresentante : 0;
    SPExcluirCliente->ProcedureName = QStringLiteral("SPExcluirCliente");

    // With pages of 100 rows the total cannot be told from the rows read, hence the separate count
    // statement below. It takes the same filters as the list, so a new filter has to be added to
    // both.
    vwClientes->TamanhoPagina = 100;
    // The count is the server's: a common text under row security would scan
    // every client otherwise.
    vwClientes->SqlContagem = QStringLiteral(
        "SELECT fnContaClientes(:CdCategoria, :CdRepresentante, :InStatus, :InTipo, :Busca, CAST(:Chaves AS INTEGER[]))");
    const std::pair<const char *, const char *> titulos[] = {
        {"CdCliente", "Código"}, {"NrCodigoFabrica", "Cód.Fábrica"}, {"DsFantasia", "Fantasia"},
        {"DsCliente", "Razão/Nome do Cliente"}, {"CdCnpj", "CNPJ"}, {"CdIe", "Inscr.Estadual / RG"},
        {"CdCpf", "CPF"}, {"NrSuframa", "SUFRAMA"}, {"VlLimite", "Limite"}, {"DsLimiteBloqueado", "Lim. Bloq."},
        {"DsCidade", "Cidade"}, {"CdEstado", "UF"}, {"DsComplemento", "Bairro"}, {"DsDdd", "DDD"},
        {"DsTelefone", "Telefone #1"}, {"DsTelefone2", "Telefone #2"}, {"DsTelefone3", "Telefone #3"},
        {"DsFax", "Fax"}, {"DsCelular", "Celular #1"}, {"DsCelular2", "Celular #2"}, {"NrNextel", "Nextel ID"},
        {"DsEmail", "E-mail"}, {"DsCategoria", "Categoria"}, {"DsTransportadora", "Transportadora"},
        {"DsCategoriaImpostos", "Categoria Impostos"}};
    for (const auto &[campo, titulo] : titulos)
        vwClientes->DefineTitulo(QString::fromLatin1(campo), QString::fromUtf8(titulo));
    vwClientes->DefineFormato(QStringLiteral("VlLimite"), QStringLiteral("#,##0.00"));

    // ---- the client row
    for (const TDescricao &d : Descricoes)
        TabClientes->AddCampoCalculado(QString::fromLatin1(d.Campo), TTipoCampo::Texto);
    // These depend on the three city codes and have no entry in Descricoes, so OnCalcFields fills
    // them with its own code. A field set there must be created here first.
    for (const char *c : {"DsCidade", "DsCidadeEntrega", "DsCidadeCobranca", "DsRegiao", "DsPais", "DsDDD",
                          "CdEstado", "CdEstadoEntrega", "CdEstadoCobranca"})
        TabClientes->AddCampoCalculado(QString::fromLatin1(c), TTipoCampo::Texto);
    TabClientes->AddCampoCalculado(QStringLiteral("CdRegiao"), TTipoCampo::Inteiro);
    // The form shows the limit as an amount, as the list does.
    TabClientes->AfterOpen = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("VlLimite")).DisplayFormat = QStringLiteral("#,##0.00");
    };

    // Runs for a new client, before the user types anything.
    ValoresIniciais = [this](TDataSet &ds) {
        // Only a forecast for the form, as another session may take the number first. The key
        // really used is known after the post, when CdClienteAtual receives it.
        ds.FieldByName(QStringLiteral("CdCliente")).SetValue(ProximoCodigoPrevisto(QStringLiteral("Clientes"), QStringLiteral("CdCliente")));
        ds.FieldByName(QStringLiteral("InTipoPessoa")).SetValue(1);
        ds.FieldByName(QStringLiteral("InStatus")).SetValue(1);
        ds.FieldByName(QStringLiteral("InTipo")).SetValue(InTipoCliente);
        ds.FieldByName(QStringLiteral("InConferencia")).SetValue(DMParametros && DMParametros->InUtilizaConferencia ? 1 : 0);
        ds.FieldByName(QStringLiteral("InPrioridade")).SetValue(0);
        ds.FieldByName(QStringLiteral("DtClienteDesde")).SetValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
        // A client created under a tied login belongs to that representative from the start. For
        // other logins the field stays open.
        if (Login && Login->CdRepresentante > 0)
            ds.FieldByName(QStringLiteral("CdRepresentante")).SetValue(Login->CdRepresentante);
        ds.FieldByName(QStringLiteral("DtInclusao")).SetValue(AgoraSemSegundos());
        ds.FieldByName(QStringLiteral("InCreditoIcmsSuframa")).SetValue(0);
        ds.FieldByName(QStringLiteral("InContribuinteIcms")).SetValue(2);
    };
    // Before these the required name, after them the key drawn again inside
    // the post's transaction.
    Obrigatorios = {{QStringLiteral("DsCliente"), QStringLiteral("Razão Social")}};
    // An empty trade name takes the company name, so the list, sorted by DsFantasia by default,
    // has something to show. A bank code of blanks becomes null, so that missing has one form in
    // the table.
    RegrasAntesGravar = [](TDataSet &ds) {
        if (ds.FieldByName(QStringLiteral("DsFantasia")).AsString().trimmed().isEmpty())
            ds.FieldByName(QStringLiteral("DsFantasia")).SetValue(ds.FieldByName(QStringLiteral("DsCliente")).Value());
        if (ds.FieldByName(QStringLiteral("CdBanco")).AsString().trimmed().isEmpty())
            ds.FieldByName(QStringLiteral("CdBanco")).Clear();
    };
    // The key is copied after the post and not before, because it can change while the row is
    // being saved.
    TabClientes->AfterPost = [this](TDataSet &ds) {
        CdClienteAtual = ds.FieldByName(QStringLiteral("CdCliente")).AsInteger();
    };
    TabClientes->OnCalcFields = [](TDataSet &ds) {
        for (const TDescricao &d : Descricoes)
            Calcula(ds, QString::fromLatin1(d.Campo), QString::fromLatin1(d.Codigo), d.Busca);
        // Cleared before the lookup, so a client whose city was removed does not keep the former
        // city, state and region.
        for (const char *c : {"DsCidade", "DsDDD", "CdEstado", "DsRegiao", "DsPais", "CdRegiao"})
            ds.FieldByName(QString::fromLatin1(c)).Clear();
        const TField &cidade = ds.FieldByName(QStringLiteral("CdCidade"));
        if (!cidade.IsNull() && DMParametros) {
            QString ddd, uf, nacional, pais, nome;
            int regiao = 0;
            // Fills the variables passed to it. regiao starts at 0, and only a value above 0 is
            // taken as a region below.
            DMParametros->DadosCidade(cidade.AsInteger(), ddd, uf, nacional, pais, regiao, nome);
            ds.FieldByName(QStringLiteral("DsCidade")).SetValue(nome);
            ds.FieldByName(QStringLiteral("CdEstado")).SetValue(uf);
            ds.FieldByName(QStringLiteral("DsPais")).SetValue(pais);
            ds.FieldByName(QStringLiteral("DsDDD")).SetValue(TextoDdd(DMParametros->DdiCidade(cidade.AsInteger()), ddd));
            if (regiao > 0) {
                ds.FieldByName(QStringLiteral("CdRegiao")).SetValue(regiao);
                ds.FieldByName(QStringLiteral("DsRegiao")).SetValue(DMParametros->DescricaoRegiao(regiao));
            }
        }
        // The delivery and billing cities follow one naming pattern: with Entrega, the code
        // CdCidadeEntrega fills DsCidadeEntrega and CdEstadoEntrega. Fields renamed outside this
        // pattern would no longer be found.
        for (const char *sufixo : {"Entrega", "Cobranca"}) {
            const QString s = QString::fromLatin1(sufixo);
            TField &nome = ds.FieldByName(QStringLiteral("DsCidade") + s);
            TField &uf = ds.FieldByName(QStringLiteral("CdEstado") + s);
            nome.Clear();
            uf.Clear();
            const TField &c = ds.FieldByName(QStringLiteral("CdCidade") + s);
            if (!c.IsNull() && DMParametros) {
                nome.SetValue(DMParametros->DescricaoCidade(c.AsInteger()));
                uf.SetValue(DMParametros->EstadoCidade(c.AsInteger()));
            }
        }
    };

    // ---- detail lists
    TabAtividades->AddCampoCalculado(QStringLiteral("DsAtividade"), TTipoCampo::Texto);
    // The new row takes its client from the open client row, so TabClientes has to be open before
    // an activity is added.
    TabAtividades->OnNewRecord = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdCliente")).SetValue(TabClientes->FieldByName(QStringLiteral("CdCliente")).Value());
    };
    TabAtividades->OnCalcFields = [](TDataSet &ds) {
        Calcula(ds, QStringLiteral("DsAtividade"), QStringLiteral("CdAtividade"), [](const QVariant &c) {
            return Com([&](TDMParametros &p) { return p.DescricaoAtividade(c.toInt()); });
        });
    };

    // The key is passed as a function, not a value, because no client is open yet in the
    // constructor. Each call reads the row that is current then.
    ConfiguraTabFornecedores(*TabFornecedores,
                             [this] { return TabClientes->FieldByName(QStringLiteral("CdCliente")).AsInteger(); });

    // ---- history
    TabHistoricos->AddCampoCalculado(QStringLiteral("DsCliente"), TTipoCampo::Texto);
    // CdHistoricoAtual goes to 0 until the entry is posted, and the number set here is a forecast,
    // drawn again in BeforePost. Type 0 is the first one in DescricaoTipoHistorico. The client is
    // not filled here; BeforePost refuses an entry without one.
    TabHistoricos->OnNewRecord = [this](TDataSet &ds) {
        CdHistoricoAtual = 0;
        ds.FieldByName(QStringLiteral("CdHistorico")).SetValue(ProximoCodigoPrevisto(QStringLiteral("HistoricoClientes"),
                                                                                    QStringLiteral("CdHistorico")));
        ds.FieldByName(QStringLiteral("DtHistorico")).SetValue(AgoraSemSegundos());
        ds.FieldByName(QStringLiteral("InTipo")).SetValue(0);
    };
    // The client is checked first, so a refused entry does not draw a number. The definitive
    // number is drawn for an insert only; an edited entry keeps its own.
    TabHistoricos->BeforePost = [this](TDataSet &ds) {
        if (ds.FieldByName(QStringLiteral("CdCliente")).IsNull())
            throw EErroValidacao(QStringLiteral("CdCliente"), FormataMsg(MsgNaoInformado, {QStringLiteral("Cliente")}));
        if (ds.State() == TEstadoDataSet::dsInsert)
            ds.FieldByName(QStringLiteral("CdHistorico"))
                .SetValue(ProximoCodigo(QStringLiteral("HistoricoClientes"), QStringLiteral("CdHistorico")));
        CdHistoricoAtual = ds.FieldByName(QStringLiteral("CdHistorico")).AsInteger();
    };
    TabHistoricos->OnCalcFields = [](TDataSet &ds) {
        Calcula(ds, QStringLiteral("DsCliente"), QStringLiteral("CdCliente"), [](const QVariant &c) {
            return Com([&](TDMParametros &p) { return p.NomeCliente(c.toInt()); });
        });
    };
    // The history list shows the type as a word and the text as one short line. Both are
    // calculated beside InTipo and DsHistorico, which keep their stored values.
    vwHistoricos->AddCampoCalculado(QStringLiteral("DsTipo"), TTipoCampo::Texto);
    vwHistoricos->AddCampoCalculado(QStringLiteral("DsHistoricoCalc"), TTipoCampo::Texto);
    vwHistoricos->OnCalcFields = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("DsTipo")).SetValue(DescricaoTipoHistorico(ds.FieldByName(QStringLiteral("InTipo")).Value()));
        ds.FieldByName(QStringLiteral("DsHistoricoCalc"))
            .SetValue(ResumoHistorico(ds.FieldByName(QStringLiteral("DsHistorico")).Value()));
    };
}

TDMClientes::~TDMClientes()
{
    // Another instance may have become the global one; its pointer must survive the end of this
    // object.
    if (DMClientes == this)
        DMClientes = nullptr;
}

void TDMClientes::AbreLista(int InStatus, const QString &Busca, const QString &ordem)
{
    // The values come first because the statement depends on them: Chaves decides which of the two
    // is used. Without a requested order the list goes by DsFantasia.
    const TParametros parametros = ParametrosLista(InStatus, Busca);
    vwClientes->Abre(SqlDaLista(parametros), {QStringLiteral("CdCliente")},
                     {{ordem.isEmpty() ? QStringLiteral("DsFantasia") : ordem, false}}, parametros);
}

// Returns the complete set of values for the list and, for a text search under row security, first
// asks the server for the matching keys. It is therefore not a mere getter: calling it can cost up
// to two round trips.
TParametros TDMClientes::ParametrosLista(int InStatus, const QString &Busca) const
{
    // Under row security the planner may not read the statistics and cannot
    // judge a text by itself: a rare one comes by key, a common one walks the
    // list's order. Without it the planner's own choice serves.
    if (!Busca.isEmpty() && m_sobSeguranca < 0)
        m_sobSeguranca = ValorUnico(QStringLiteral("SELECT row_security_active('clientes')")).toBool() ? 1 : 0;
    // m_sobSeguranca is negative until the server has been asked, then 0 or 1, so the question is
    // put once per module and only when a text is searched.
    const bool seguranca = !Busca.isEmpty() && m_sobSeguranca == 1;
    // Gives three cases. Without text or without row security, Chaves is null and Comum false. A
    // rare text gives a key list and Comum false. A common one gives null keys and Comum true. The
    // text is cut to 100 characters here and in Busca, so both look for the same thing.
    const QVariant chaves = seguranca ? ChavesDaBusca(Busca.left(100)) : QVariant();
    const bool comum = seguranca && chaves.isNull();
    return {{QStringLiteral("CdCategoria"), CdCategoriaFiltro},
            {QStringLiteral("CdRepresentante"), CdRepresentanteFiltro},
            {QStringLiteral("InStatus"), InStatus},
            {QStringLiteral("InTipo"), InTipoCliente},
            {QStringLiteral("Busca"), Busca.left(100)},
            {QStringLiteral("Chaves"), chaves},
            {QStringLiteral("Comum"), comum},
            // A tied login's agent as a value: its clients come through the
            // index instead of a walk over every agent's list (the server
            // applies the tie all the same).
            {QStringLiteral("Vinculo"), Login && Login->CdRepresentante > 0 ? QVariant(Login->CdRepresentante) : QVariant()}};
}

// Null means that no key list is available, and ParametrosLista then treats the text as common. An
// empty list is a different answer: the search ran and matched nobody.
QVariant TDMClientes::ChavesDaBusca(const QString &Busca)
{
    // A rare text is fetched by key; a common one is found walking the list's
    // order, which stops at the first page.
    constexpr int Poucas = 500;
    if (Busca.isEmpty())
        return QVariant();
    // Kept prepared: one round trip per search, not three.
    QSqlQuery q = ExecutaPreparado(QStringLiteral("SELECT fnChavesClientesTexto(:Busca, :Limite)"),
                                   {{QStringLiteral("Busca"), Busca}, {QStringLiteral("Limite"), Poucas}});
    // No row and a null array are handled alike: the search goes on without keys.
    if (!q.next() || q.isNull(0))
        return QVariant();
    // The server's array text, "{1,2,3}".
    QVariantList chaves;
    const QString texto = q.value(0).toString();
    // Drops the braces and splits: "{1,2,3}" has 7 characters, so 5 are taken from position 1,
    // giving 1, 2 and 3. For "{}" none are taken and the list stays empty, yet not null. The parts
    // are views into texto, which must live as long as the loop.
    for (const QStringView parte : QStringView(texto).mid(1, texto.size() - 2).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        chaves << parte.toInt(&ok);
        if (!ok)
            return QVariant();  // not a list of keys: searched as a common text
    }
    return QVariant(chaves);
}

// Blanks and letter case of the sigla do not matter. The first seven columns are hidden for
// everybody. The second sigla tested hides no more than these, the first one also hides the two
// limit columns, which makes nine, and any other text, an empty one included, hides ten.
QStringList TDMClientes::ColunasOcultas(const QString &DsSigla)
{
    const QString sigla = DsSigla.trimmed().toLower();
    QStringList ocultas = {QStringLiteral("InTipoPessoa"), QStringLiteral("NrSuframa"),
                           QStringLiteral("InLimiteBloqueado"), QStringLiteral("CdCidade"),
                           QStringLiteral("InStatus"), QStringLiteral("InCategoriaImpostos"),
                           QStringLiteral("DsCategoriaImpostos")};
    if (sigla != QLatin1String("bravenda") && sigla != QLatin1String("miltrosa"))
        ocultas << QStringLiteral("NrCodigoFabrica");
    if (sigla != QLatin1String("miltrosa"))
        ocultas << QStringLiteral("VlLimite") << QStringLiteral("DsLimiteBloqueado");
    return ocultas;
}

// The query is closed first, because a new key takes effect when it is opened again.
void TDMClientes::AbreCliente(int CdCliente)
{
    TabClientes->Close();
    TabClientes->SetParam(QStringLiteral("CdCliente"), CdCliente);
    TabClientes->Open();
}

// Reads the key from the client row, so AbreCliente has to run first. After moving to another
// client this must be called again, or the lists still show the former one. TabHistoricos is left
// out, since it holds a single entry found by its own key.
void TDMClientes::AbreDetalhes()
{
    const QVariant cd = TabClientes->FieldByName(QStringLiteral("CdCliente")).Value();
    for (TQuery *q : {TabPessoasContato, TabAtividades, TabFornecedores, vwHistoricos}) {
        q->Close();
        q->SetParam(QStringLiteral("CdCliente"), cd);
        AbreQuery(*q);
    }
}

// Looks for another client with the same CNPJ or CPF and returns its code, the lowest if there are
// several, or 0 if there is none. CdCliente is the client being checked, left out so that it does
// not find itself.
int TDMClientes::ClienteComDocumento(const QString &CdCnpj, const QString &CdCpf, int CdCliente, QString *DsCliente)
{
    TQuery &q = *qVerificaCnpjCpf;
    q.Close();
    // The document not looked for is null, so it matches no row.
    q.SetParam(QStringLiteral("CdCnpj"), CdCnpj.isEmpty() ? QVariant() : QVariant(CdCnpj));
    // With both documents empty both parameters are null, no row matches and the answer is 0.
    q.SetParam(QStringLiteral("CdCpf"), CdCpf.isEmpty() ? QVariant() : QVariant(CdCpf));
    q.SetParam(QStringLiteral("CdCliente"), CdCliente);
    q.Open();
    int achado = 0;
    if (!q.IsEmpty()) {
        achado = q.FieldByName(QStringLiteral("CdCliente")).AsInteger();
        // The name is optional for the caller. When nobody is found the text is not touched, so
        // the returned code is what tells the outcome.
        if (DsCliente)
            *DsCliente = q.FieldByName(QStringLiteral("DsCliente")).AsString();
    }
    // Closed only after code and name have been copied out of the row.
    q.Close();
    return achado;
}

QString TDMClientes::DescricaoTipoHistorico(const QVariant &InTipo)
{
    // The position in this list is the stored code: 0 is Visita and 4 is Automático. New types go
    // at the end, or the existing entries would change their meaning.
    static const QStringList tipos = {QStringLiteral("Visita"), QStringLiteral("Fone"), QStringLiteral("Agenda"),
                                      QStringLiteral("Financeiro"), QStringLiteral("Automático")};
    if (InTipo.isNull())
        return QString();
    const int t = InTipo.toInt();
    // A code outside the list, such as 5 or -1, gives an empty text instead of an error.
    return t >= 0 && t < tipos.size() ? tipos.at(t) : QString();
}

QString TDMClientes::ResumoHistorico(const QVariant &DsHistorico)
{
    if (DsHistorico.isNull())
        return QString();
    // The cut comes before the removal, so the result can be shorter than 100: a long text with
    // two CR LF pairs in its first 100 characters gives 96. Line breaks are removed without a
    // blank in their place, so the words around them join.
    return DsHistorico.toString().left(100).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
}

// Country code 55 and area code 11 give "55(11)". Both parts are trimmed, and the brackets are
// written even when the area code is empty.
QString TDMClientes::TextoDdd(const QString &Ddi, const QString &Ddd)
{
    return Ddi.trimmed() + QLatin1Char('(') + Ddd.trimmed() + QLatin1Char(')');
}
