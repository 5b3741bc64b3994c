/*
 * Imports one firm's product sheet into Produtos and provides the window that asks for the firm.
 * Prepara loads look-ups from typed names to keys, then each row goes through LeLinha and
 * GravarProduto, which updates the product with that reference or inserts a new one, creating its
 * group and unit if needed. Product writes run at once, or in batch mode are gathered and sent
 * together by DescarregaLote. The look-ups and next-key counters mirror what the transaction
 * holds, so each change to them registers its own undo. The window checks the firm's code before
 * it creates the import, and the end of the file registers both import windows.
 */
#include "UImportaProdutos.h"

#include "UAbreJanela.h"
#include "UImportaClientes.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "params/UDamParametrosConsultas.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {
// An absent value becomes a typed null: the insert then stores NULL, while the COALESCE in the
// update keeps the column's current value.
QVariant Valor(const std::optional<Moeda> &v)
{
    return v ? v->ParaVariant() : QVariant(QMetaType(QMetaType::QString));
}
} // namespace

// The order is the sheet's layout: LeLinha reads the cells by these positions, from 0 for
// "Referência" to 10 for "Observações". Moving a title means moving its index there too.
const QStringList TImportaProdutos::Titulos = {
    QStringLiteral("Referência"), QStringLiteral("Descrição"),   QStringLiteral("Preço Vista"),
    QStringLiteral("Preço Prazo"), QStringLiteral("IPI"),        QStringLiteral("Grupo"),
    QStringLiteral("Unid.Medida"), QStringLiteral("Peso"),       QStringLiteral("Cod. Barras"),
    QStringLiteral("Embalagem"),   QStringLiteral("Observações"),
};

TImportaProdutos::TImportaProdutos(int CdFornecedor) : m_cdFornecedor(CdFornecedor) {}
TImportaProdutos::~TImportaProdutos() = default;

// Tells an empty cell from an unreadable one. Empty gives nullopt, which leaves an existing
// product's column alone; text of another form gives a default Moeda, which is a value and is
// written. So "12,5" converts, while "1.234,56", with its thousands point, does not.
std::optional<Moeda> TImportaProdutos::Decimal(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only the Brazilian form converts: "12.50" is not a number here.
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+(,[0-9]+)?$"));
    // The pattern needs digits on both sides of the comma, so ",5" and "5," fail as well.
    if (!re.match(t).hasMatch())
        return Moeda();
    const std::optional<Moeda> v = Moeda::DeTexto(t);
    return v ? *v : Moeda();
}

// Turns a row's cells into typed fields without touching the database. Texts bound for limited
// columns are cut here; group and unit names stay whole because they are first compared with the
// look-ups.
TLinhaProduto TImportaProdutos::LeLinha(const TLeitorPlanilha &planilha, int linha)
{
    const auto cel = [&](int coluna) { return planilha.Celula(linha, coluna).trimmed(); };
    TLinhaProduto l;
    // Asterisks go wherever they stand, and the second trim removes blanks they were hiding: "*
    // AB1" becomes " AB1" and then "AB1". Accents go too, so the look-up and the stored reference
    // use the same form.
    l.Referencia = RemoveAcentos(cel(0).remove(u'*').trimmed());
    l.DsProduto = Corta(cel(1), 200);
    l.VlProduto = Decimal(cel(2));
    l.VlProdutoPrazo = Decimal(cel(3));
    l.PcIpi = Decimal(cel(4));
    l.Grupo = cel(5);
    l.Unidade = cel(6);
    l.Peso = Decimal(cel(7));
    l.NrCodigoBarras = Corta(cel(8), 50);
    l.QtEmbalagem = Decimal(cel(9));
    l.DsDescricaoComplementar = Corta(cel(10), 4000);
    return l;
}

// Rebuilds the look-ups from the database and prepares the statements that write row by row. The
// three queries run from the highest key down, and a later insert into a QHash replaces an earlier
// one, so among equal names the lowest key wins: with keys 9 and 4 for one reference, 4 stays.
void TImportaProdutos::Prepara(const TLeitorPlanilha &, int, int)
{
    m_produtos.clear();
    m_grupos.clear();
    m_unidades.clear();
    // Starts with no key drawn, as after a committed batch, so the first new record of each table
    // reserves its own.
    ConfirmaLote();
    // An unknown firm would refuse every row after its groups and units were
    // written: it stops the import before the first row.
    if (m_cdFornecedor <= 0
        || ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Fornecedores WHERE CdFornecedor = :CdFornecedor"),
                      {{QStringLiteral("CdFornecedor"), m_cdFornecedor}})
                   .toLongLong() == 0)
        throw EErro(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Representada")}));
    {
        QSqlQuery q = Executa(QStringLiteral("SELECT CdProduto, NrProdutoFornecedor FROM Produtos"
                                             " WHERE CdFornecedor = :CdFornecedor ORDER BY CdProduto DESC"),
                              {{QStringLiteral("CdFornecedor"), m_cdFornecedor}});
        while (q.next())
            m_produtos.insert(Chave(q.value(1).toString()), q.value(0).toInt());
    }
    {
        QSqlQuery q = Executa(QStringLiteral("SELECT CdGrupoProduto, DsGrupoProduto FROM GruposProduto"
                                             " ORDER BY CdGrupoProduto DESC"));
        while (q.next())
            m_grupos.insert(Chave(q.value(1).toString()), q.value(0).toInt());
    }
    {
        // A unit is found by its description first, then by its short name.
        QSqlQuery q = Executa(QStringLiteral("SELECT CdUnidadeMedida, DsUnidadeMedida, DsSigla FROM Unidmed"
                                             " ORDER BY CdUnidadeMedida DESC"));
        // Short names wait in their own table until every description is in; otherwise the short
        // name of one unit could take the place of another unit's description.
        QHash<QString, int> siglas;
        while (q.next()) {
            m_unidades.insert(Chave(q.value(1).toString()), q.value(0).toInt());
            if (!q.value(2).toString().trimmed().isEmpty())
                siglas.insert(Chave(q.value(2).toString()), q.value(0).toInt());
        }
        for (auto it = siglas.cbegin(); it != siglas.cend(); ++it)
            if (!m_unidades.contains(it.key()))
                m_unidades.insert(it.key(), it.value());
    }
    // The literal 1 fills InStatus, so an imported product's status never comes from the sheet.
    // DescarregaLote repeats this column list in its own insert; a column added here must be added
    // there and to its record definition.
    qInsereProduto = std::make_unique<TComandoImportacao>(QStringLiteral(
        "INSERT INTO Produtos (CdProduto, NrProdutoFornecedor, DsProduto, InStatus, CdFornecedor, VlProduto,"
        " VlProdutoPrazo, PcIpi, CdGrupoProduto, CdUnidadeMedida, DtInclusao, PcCustosFixos, PcTransporte,"
        " PcImpostos, PcComissoes, PcMargem, QtPesoBruto, QtPesoLiquido, NrCodigoBarras, QtEmbalagem,"
        " DsDescricaoComplementar, DtAtualizacaoPreco)"
        " VALUES (:CdProduto, :NrProdutoFornecedor, :DsProduto, 1, :CdFornecedor, :VlProduto,"
        " :VlProdutoPrazo, :PcIpi, :CdGrupoProduto, :CdUnidadeMedida, :DtInclusao, :PcCustosFixos, :PcTransporte,"
        " :PcImpostos, :PcComissoes, :PcMargem, :QtPesoBruto, :QtPesoLiquido, :NrCodigoBarras, :QtEmbalagem,"
        " :DsDescricaoComplementar, :DtAtualizacaoPreco)"));
    // Empty cells leave the column as it is; group, unit, reference and firm
    // of an existing product are not touched.
    qAlteraProduto = std::make_unique<TComandoImportacao>(QStringLiteral(
        "UPDATE Produtos SET DsProduto = COALESCE(:DsProduto, DsProduto), VlProduto = COALESCE(:VlProduto, VlProduto),"
        " VlProdutoPrazo = COALESCE(:VlProdutoPrazo, VlProdutoPrazo), PcIpi = COALESCE(:PcIpi, PcIpi),"
        " QtPesoBruto = COALESCE(:QtPesoBruto, QtPesoBruto), QtPesoLiquido = COALESCE(:QtPesoLiquido, QtPesoLiquido),"
        " NrCodigoBarras = COALESCE(:NrCodigoBarras, NrCodigoBarras), QtEmbalagem = COALESCE(:QtEmbalagem, QtEmbalagem),"
        " DsDescricaoComplementar = COALESCE(:DsDescricaoComplementar, DsDescricaoComplementar),"
        " DtAtualizacaoPreco = :DtAtualizacaoPreco WHERE CdProduto = :CdProduto"));
    qInsereGrupo = std::make_unique<TComandoImportacao>(QStringLiteral(
        "INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto, CdReferencia, InTipoGrupo)"
        " VALUES (:CdGrupoProduto, :DsGrupoProduto, :CdReferencia, 0)"));
    qInsereUnidade = std::make_unique<TComandoImportacao>(QStringLiteral(
        "INSERT INTO Unidmed (CdUnidadeMedida, DsUnidadeMedida, DsSigla) VALUES (:CdUnidadeMedida, :DsUnidadeMedida, :DsSigla)"));
}

void TImportaProdutos::Libera()
{
    qInsereProduto.reset();
    qAlteraProduto.reset();
    qInsereGrupo.reset();
    qInsereUnidade.reset();
}

// Logs the row before judging it, so a skipped row also leaves its line. The log shows the
// description as typed, not the text cut to 200 characters. A reference that is empty once
// cleaned, such as a lone "*", counts as skipped and not as an error.
int TImportaProdutos::ImportaLinha(const TLeitorPlanilha &planilha, int linha)
{
    const TLinhaProduto l = LeLinha(planilha, linha);
    AdicionaLog(QStringLiteral("Produto: ") + l.Referencia + QStringLiteral(": ") + planilha.Celula(linha, 1).trimmed());
    if (l.Referencia.isEmpty())
        return -1;
    return GravarProduto(l) ? 1 : 0;
}

// Sends the batch's gathered products in at most two statements, one for inserts and one for
// updates. Groups and units are not gathered: Grupo and Unidade write them at once, so the keys
// these rows name are already in their tables.
void TImportaProdutos::DescarregaLote()
{
    // Gives json_to_recordset the type of each field, shared by both statements. PostgreSQL folds
    // these unquoted names to lower case, which is why TAcumulado writes its JSON keys in lower
    // case. A field missing from the JSON reads as NULL.
    const QString colunas = QStringLiteral(
        "CdProduto int, NrProdutoFornecedor text, DsProduto text, CdFornecedor int, VlProduto numeric,"
        " VlProdutoPrazo numeric, PcIpi numeric, CdGrupoProduto int, CdUnidadeMedida int, DtInclusao timestamp,"
        " PcCustosFixos numeric, PcTransporte numeric, PcImpostos numeric, PcComissoes numeric, PcMargem numeric,"
        " QtPesoBruto numeric, QtPesoLiquido numeric, NrCodigoBarras text, QtEmbalagem numeric,"
        " DsDescricaoComplementar text, DtAtualizacaoPreco timestamp");
    if (!m_insereProdutos.Linhas.isEmpty())
        Executa(QStringLiteral(
                    "INSERT INTO Produtos (CdProduto, NrProdutoFornecedor, DsProduto, InStatus, CdFornecedor, VlProduto,"
                    " VlProdutoPrazo, PcIpi, CdGrupoProduto, CdUnidadeMedida, DtInclusao, PcCustosFixos, PcTransporte,"
                    " PcImpostos, PcComissoes, PcMargem, QtPesoBruto, QtPesoLiquido, NrCodigoBarras, QtEmbalagem,"
                    " DsDescricaoComplementar, DtAtualizacaoPreco)"
                    " SELECT r.CdProduto, r.NrProdutoFornecedor, r.DsProduto, 1, r.CdFornecedor, r.VlProduto,"
                    " r.VlProdutoPrazo, r.PcIpi, r.CdGrupoProduto, r.CdUnidadeMedida, r.DtInclusao, r.PcCustosFixos,"
                    " r.PcTransporte, r.PcImpostos, r.PcComissoes, r.PcMargem, r.QtPesoBruto, r.QtPesoLiquido,"
                    " r.NrCodigoBarras, r.QtEmbalagem, r.DsDescricaoComplementar, r.DtAtualizacaoPreco"
                    " FROM json_to_recordset(CAST(:linhas AS json)) AS r(")
                    + colunas + u')',
                {{QStringLiteral("linhas"), m_insereProdutos.Texto()}});
    // Joins on the key, which needs at most one gathered row per product; TAcumulado ensures that
    // by keeping one position per key. Empty fields arrive as NULL and keep the stored value, as
    // in the single-row update.
    if (!m_alteraProdutos.Linhas.isEmpty())
        Executa(QStringLiteral(
                    "UPDATE Produtos p SET DsProduto = COALESCE(r.DsProduto, p.DsProduto),"
                    " VlProduto = COALESCE(r.VlProduto, p.VlProduto), VlProdutoPrazo = COALESCE(r.VlProdutoPrazo, p.VlProdutoPrazo),"
                    " PcIpi = COALESCE(r.PcIpi, p.PcIpi), QtPesoBruto = COALESCE(r.QtPesoBruto, p.QtPesoBruto),"
                    " QtPesoLiquido = COALESCE(r.QtPesoLiquido, p.QtPesoLiquido),"
                    " NrCodigoBarras = COALESCE(r.NrCodigoBarras, p.NrCodigoBarras),"
                    " QtEmbalagem = COALESCE(r.QtEmbalagem, p.QtEmbalagem),"
                    " DsDescricaoComplementar = COALESCE(r.DsDescricaoComplementar, p.DsDescricaoComplementar),"
                    " DtAtualizacaoPreco = r.DtAtualizacaoPreco"
                    " FROM json_to_recordset(CAST(:linhas AS json)) AS r(")
                    + colunas + QStringLiteral(") WHERE p.CdProduto = r.CdProduto"),
                {{QStringLiteral("linhas"), m_alteraProdutos.Texto()}});
}

// Finds a group by name, ignoring case and trailing blanks, or creates it. Returns 0 when the
// server refuses it, and the product is then written without a group.
int TImportaProdutos::Grupo(const QString &nome)
{
    if (const auto it = m_grupos.constFind(Chave(nome)); it != m_grupos.cend())
        return it.value();
    const int cd = InsereComChave(QStringLiteral("GruposProduto"), QStringLiteral("CdGrupoProduto"), m_proximoGrupo,
                                  [&](int cd) {
                                      // The new group's CdReferencia is its own key as text: group
                                      // 37 gets "37".
                                      qInsereGrupo->Executa({{QStringLiteral("CdGrupoProduto"), cd},
                                                             {QStringLiteral("DsGrupoProduto"), nome},
                                                             {QStringLiteral("CdReferencia"), QString::number(cd)}});
                                  });
    if (cd == 0)
        return 0;
    // If the row is undone, its group goes from the database too; a name left in the look-up would
    // give later products a key that does not exist.
    AoDesfazer([this, chave = Chave(nome)] { m_grupos.remove(chave); });
    m_grupos.insert(Chave(nome), cd);
    return cd;
}

// Works like Grupo, but a new unit can be found by two names: its description and the short name
// made from its first 10 characters.
int TImportaProdutos::Unidade(const QString &nome)
{
    if (const auto it = m_unidades.constFind(Chave(nome)); it != m_unidades.cend())
        return it.value();
    const QString sigla = nome.left(10);
    const int cd = InsereComChave(QStringLiteral("Unidmed"), QStringLiteral("CdUnidadeMedida"), m_proximaUnidade,
                                  [&](int cd) {
                                      qInsereUnidade->Executa({{QStringLiteral("CdUnidadeMedida"), cd},
                                                               {QStringLiteral("DsUnidadeMedida"), nome},
                                                               {QStringLiteral("DsSigla"), sigla}});
                                  });
    if (cd == 0)
        return 0;
    // Keeps the whole earlier look-up, because one or two names may be added below and removing
    // the short name blindly could drop another unit's entry. The copy must be taken before the
    // first insert.
    AoDesfazer([this, antes = m_unidades] { m_unidades = antes; });
    m_unidades.insert(Chave(nome), cd);
    // A short name that already leads to a unit keeps it. For a name of up to 10 characters, such
    // as "CAIXA", both names are the same and nothing is added.
    if (!m_unidades.contains(Chave(sigla)))
        m_unidades.insert(Chave(sigla), cd);
    return cd;
}

// Updates the product that has this reference or inserts a new one; false means the server refused
// the write. In batch mode true only means the row was gathered, since the server sees it in
// DescarregaLote.
bool TImportaProdutos::GravarProduto(const TLinhaProduto &l)
{
    // 0 stands for a new product. References inserted earlier in this import are in the look-up
    // too, so a repeated reference updates instead of creating a second product.
    const int existente = m_produtos.value(Chave(l.Referencia), 0);
    const QDateTime agora = QDateTime::currentDateTime();
    TParametros p{{QStringLiteral("DsProduto"), Texto(l.DsProduto)},
                  {QStringLiteral("VlProduto"), Valor(l.VlProduto)},
                  {QStringLiteral("VlProdutoPrazo"), Valor(l.VlProdutoPrazo)},
                  {QStringLiteral("PcIpi"), Valor(l.PcIpi)},
                  {QStringLiteral("QtPesoBruto"), Valor(l.Peso)},
                  {QStringLiteral("QtPesoLiquido"), Valor(l.Peso)},
                  {QStringLiteral("NrCodigoBarras"), Texto(l.NrCodigoBarras)},
                  {QStringLiteral("QtEmbalagem"), Valor(l.QtEmbalagem)},
                  {QStringLiteral("DsDescricaoComplementar"), Texto(l.DsDescricaoComplementar)},
                  {QStringLiteral("DtAtualizacaoPreco"), agora}};
    // Only the first new product since the counter was cleared reserves a key; the following ones
    // count on from it. This happens before Grupo and Unidade, which run only for new products, so
    // the lock on Produtos is requested ahead of theirs.
    if (existente == 0 && m_proximoProduto == 0) {
        m_proximoProduto = ReservaChaves(QStringLiteral("Produtos"), QStringLiteral("CdProduto"));
        // A row undone lets the lock go with it: the key is drawn again.
        AoDesfazer([this] { m_proximoProduto = 0; });
    }
    const int cdProduto = existente > 0 ? existente : m_proximoProduto;
    p.Adiciona(QStringLiteral("CdProduto"), cdProduto);
    // Group, unit, firm and the default percentages are set only at creation. For an existing
    // product the sheet's group and unit are ignored, and unknown names are not created.
    if (existente == 0) {
        const int cdGrupo = l.Grupo.isEmpty() ? 0 : Grupo(l.Grupo);
        const int cdUnidade = l.Unidade.isEmpty() ? 0 : Unidade(l.Unidade);
        const QVariant nulo(QMetaType(QMetaType::Int));
        p.Adiciona(QStringLiteral("NrProdutoFornecedor"), l.Referencia.toUpper());
        p.Adiciona(QStringLiteral("CdFornecedor"), m_cdFornecedor);
        p.Adiciona(QStringLiteral("CdGrupoProduto"), cdGrupo > 0 ? QVariant(cdGrupo) : nulo);
        p.Adiciona(QStringLiteral("CdUnidadeMedida"), cdUnidade > 0 ? QVariant(cdUnidade) : nulo);
        p.Adiciona(QStringLiteral("DtInclusao"), AgoraSemSegundos());
        // Reads a percentage from the system parameters through a pointer to member; without a
        // parameters object the default Moeda is used.
        const auto padrao = [](Moeda TDMParametros::*campo) {
            return DMParametros ? (DMParametros->*campo).ParaVariant() : Moeda().ParaVariant();
        };
        p.Adiciona(QStringLiteral("PcCustosFixos"), padrao(&TDMParametros::PcCustosFixos));
        p.Adiciona(QStringLiteral("PcTransporte"), padrao(&TDMParametros::PcTransporte));
        p.Adiciona(QStringLiteral("PcImpostos"), padrao(&TDMParametros::PcImpostos));
        p.Adiciona(QStringLiteral("PcComissoes"), padrao(&TDMParametros::PcComissoes));
        p.Adiciona(QStringLiteral("PcMargem"), padrao(&TDMParametros::PcMargem));
    }
    // What an update leaves as it was when the cell is empty.
    static const QStringList mantidos{QStringLiteral("DsProduto"),      QStringLiteral("VlProduto"),
                                      QStringLiteral("VlProdutoPrazo"), QStringLiteral("PcIpi"),
                                      QStringLiteral("QtPesoBruto"),    QStringLiteral("QtPesoLiquido"),
                                      QStringLiteral("NrCodigoBarras"), QStringLiteral("QtEmbalagem"),
                                      QStringLiteral("DsDescricaoComplementar")};
    // A product first met in this batch is not in the table yet, so an update would find no row; a
    // repeat is merged into its waiting insert instead. If rows 2 and 7 both bring new reference
    // AB1 and row 2 got key 120, row 7 finds 120 and joins that insert, and its empty price keeps
    // the price of row 2.
    if (!Grava([&] {
            if (!EmLote())
                (existente > 0 ? qAlteraProduto : qInsereProduto)->Executa(p);
            else if (existente == 0 || m_insereProdutos.Tem(cdProduto))
                m_insereProdutos.Poe(cdProduto, p, mantidos);
            else
                m_alteraProdutos.Poe(cdProduto, p, mantidos);
        })) {
        // Clears the counter after a refusal, so the next new product reads its key from the table
        // again.
        if (existente == 0)
            m_proximoProduto = 0;
        return false;
    }
    // Counter and look-up move only once the write was accepted, so a refused row uses up no key.
    // With key 120 the counter goes to 121; the undo brings back 120 and forgets the reference.
    if (existente == 0) {
        AoDesfazer([this, antes = m_proximoProduto, chave = Chave(l.Referencia)] {
            m_proximoProduto = antes;
            m_produtos.remove(chave);
        });
        m_proximoProduto = cdProduto + 1;
        m_produtos.insert(Chave(l.Referencia), cdProduto);
    }
    return true;
}

// ---------------------------------------------------------------------------

TSelImportacaoProdutos::TSelImportacaoProdutos(QWidget *dono)
    : TSelImportacaoPlanilha(dono, QStringLiteral("Importação de Produtos"), TImportaProdutos::Titulos)
{
    setObjectName(QStringLiteral("SelImportacaoProdutos"));
    // Fills the parameters box that the base window keeps hidden, hence the show() below.
    auto *g = new QGridLayout(gbParametros);
    auto *rotulo = new QLabel(QStringLiteral("&Representada"), gbParametros);
    EditCdFornecedor = new QLineEdit(gbParametros);
    EditCdFornecedor->setObjectName(QStringLiteral("EditCdFornecedor"));
    EditCdFornecedor->setToolTip(QStringLiteral("Pressione F2 para consultar !"));
    EditCdFornecedor->setFixedWidth(80);
    rotulo->setBuddy(EditCdFornecedor);
    EditDsFornecedor = new QLineEdit(QStringLiteral("[Todos]"), gbParametros);
    EditDsFornecedor->setObjectName(QStringLiteral("EditDsFornecedor"));
    EditDsFornecedor->setReadOnly(true);
    EditDsFornecedor->setFocusPolicy(Qt::NoFocus);
    sbFornecedores = new QToolButton(gbParametros);
    sbFornecedores->setObjectName(QStringLiteral("sbFornecedores"));
    sbFornecedores->setText(QStringLiteral("..."));
    sbFornecedores->setToolTip(QStringLiteral("Consulta Representadas"));
    // Without focus of its own, a click on the button does not take the focus from the code field
    // and so does not set off its check before the search opens.
    sbFornecedores->setFocusPolicy(Qt::NoFocus);
    g->addWidget(rotulo, 0, 0);
    g->addWidget(EditCdFornecedor, 0, 1);
    g->addWidget(EditDsFornecedor, 0, 2);
    g->addWidget(sbFornecedores, 0, 3);
    gbParametros->show();
    // The filter is how F2 and leaving the field reach this window; see eventFilter.
    EditCdFornecedor->installEventFilter(this);
    connect(sbFornecedores, &QToolButton::clicked, this, &TSelImportacaoProdutos::sbFornecedoresClick);
    setTabOrder(EditCdFornecedor, EditArquivo);
}

// Gives 0 for empty text or text that is not a whole number, the same value that Confere takes as
// no firm given.
int TSelImportacaoProdutos::CdFornecedor() const
{
    bool ok = false;
    const int cd = EditCdFornecedor->text().trimmed().toInt(&ok);
    return ok ? cd : 0;
}

void TSelImportacaoProdutos::EditCdFornecedorExit()
{
    const int cd = CdFornecedor();
    if (cd <= 0) {
        EditDsFornecedor->setText(QStringLiteral("[Todos]"));
        return;
    }
    if (DMParametros && !DMParametros->ExisteFornecedor(cd)) {
        // The message box takes the focus from the field, which would call this check again
        // through eventFilter; the flag holds that off until the message is closed.
        m_conferindo = true;
        EditCdFornecedor->setFocus();
        MostraMensagem(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Representada")}), TTipoMensagem::Erro);
        m_conferindo = false;
        return;
    }
    EditDsFornecedor->setText(DMParametros ? DMParametros->NomeFornecedor(cd) : QString());
}

void TSelImportacaoProdutos::sbFornecedoresClick()
{
    // F2 gets here without passing through the button, so its disabled state must be tested here.
    if (!sbFornecedores->isEnabled())
        return;
    const QVariant chave = Escolhas::Escolhe(QStringLiteral("TBrwFornecedores"), this, {0, false, false});
    if (chave.isNull())
        return;
    EditCdFornecedor->setFocus();
    EditCdFornecedor->setText(chave.toString());
    // Setting the text does not move the focus, so the name is refreshed by a direct call.
    EditCdFornecedorExit();
}

bool TSelImportacaoProdutos::eventFilter(QObject *objeto, QEvent *evento)
{
    // F2 is consumed here, while a focus-out still goes on to the base class and the field after
    // the check.
    if (objeto == EditCdFornecedor) {
        if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2) {
            sbFornecedoresClick();
            return true;
        }
        // Leaving towards "Fechar" checks nothing.
        if (evento->type() == QEvent::FocusOut && !m_conferindo && QApplication::focusWidget() != btnFechar)
            EditCdFornecedorExit();
    }
    return TSelImportacaoPlanilha::eventFilter(objeto, evento);
}

// Repeats the check on leaving the field, which can be bypassed, for instance by going to
// "Fechar". The focus moves before the throw, so the user lands on the field to correct.
void TSelImportacaoProdutos::Confere()
{
    if (CdFornecedor() == 0) {
        EditCdFornecedor->setFocus();
        throw EErro(QStringLiteral("Representada não informada !"));
    }
    if (DMParametros && !DMParametros->ExisteFornecedor(CdFornecedor())) {
        EditCdFornecedor->setFocus();
        throw EErro(FormataMsg(MsgNaoCadastrado, {QStringLiteral("Representada")}));
    }
}

// The firm is read once, here; later changes to the field do not affect an import already created.
std::unique_ptr<TImportacaoPlanilha> TSelImportacaoProdutos::CriaImportacao()
{
    return std::make_unique<TImportaProdutos>(CdFornecedor());
}

// ---------------------------------------------------------------------------

void RegistraImportacoes()
{
    // The window lives on the stack, so it is destroyed as soon as AbreModal returns and each
    // opening starts with a fresh one.
    JanelasMenu::Registra(QStringLiteral("TSelImportacaoClientes"), [](QWidget *dono, const QVariantList &) {
        TSelImportacaoClientes janela(dono);
        return AbreModal(janela);
    });
    JanelasMenu::Registra(QStringLiteral("TSelImportacaoProdutos"), [](QWidget *dono, const QVariantList &) {
        TSelImportacaoProdutos janela(dono);
        return AbreModal(janela);
    });
}
