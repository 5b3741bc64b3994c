/*
 * Supplies the data behind the product register: the product record, its prices per term, its
 * codes at other firms, its images and its production inputs. The constructor wires the queries
 * and their rules, and the Abre methods then load them. Most of the detail queries take their key
 * from CdProdutoAtual, which must be set before they are opened, while the prices per term read
 * key and firm from the open record in Tab. Descriptions and commissions come from DMParametros
 * and are left empty or zero without it. The last part builds the browse list and the spreadsheet
 * export, which share one set of filters.
 */
#include "UDamProdutos.h"

#include "registries/URegistroJanelas.h"

#include "URotinas.h"
#include "URotinasBanco.h"
#include "UMensagens.h"
#include "UExportacao.h"
#include <QDir>
#include "data/Erros.h"
#include "data/StoredProc.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"

// Points to the first instance created. Later instances leave it alone, and the destructor clears
// it only when it points to the object being destroyed.
TDMProdutos *DMProdutos = nullptr;

const QString TDMProdutos::MsgCodigoRepetido =
    QStringLiteral("Produto já existente no cadastro !\nO código do produto deve ser único para cada Produto/Representada.");

namespace {
// Gives an empty text for a null code or when DMParametros does not exist. The lookup runs only
// after that test, which is why the small functions passed in can use DMParametros without a check
// of their own.
QString Descricao(const TField &codigo, const std::function<QString(int)> &busca)
{
    return codigo.IsNull() || !DMParametros ? QString() : busca(codigo.AsInteger());
}
} // namespace

TDMProdutos::TDMProdutos(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("Produtos"), QStringLiteral("CdProduto"),
                  QStringLiteral("NrProdutoFornecedor"), QStringLiteral("SELECT CdProduto, NrProdutoFornecedor, DsProduto FROM Produtos"),
                  true),
      TabPrecosCondicao(new TQuery(this)),
      vwProdutosFornecedores(new TModeloGrade(this)), TabProdutosFornecedores(new TQuery(this)),
      TabImagens(new TQuery(this)), vwImagens(new TModeloGrade(this)), TabInsumos(new TQuery(this)),
      qTotalInsumos(new TQuery(this)), vwProdutos(new TModeloGrade(this))
{
    if (!DMProdutos)
        DMProdutos = this;
    Obrigatorios = {{"NrProdutoFornecedor", "Código Produto"}, {"DsProduto", "Descrição do Produto"}};
    // Starting values of a new product. The percentages are copied from the parameters into the
    // record, so a later change of the parameters does not alter products already saved.
    ValoresIniciais = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("InStatus")).SetValue(1);
        if (DMParametros) {
            ds.FieldByName(QStringLiteral("PcCustosFixos")).SetValue(QVariant::fromValue(DMParametros->PcCustosFixos));
            ds.FieldByName(QStringLiteral("PcTransporte")).SetValue(QVariant::fromValue(DMParametros->PcTransporte));
            ds.FieldByName(QStringLiteral("PcImpostos")).SetValue(QVariant::fromValue(DMParametros->PcImpostos));
            ds.FieldByName(QStringLiteral("PcComissoes")).SetValue(QVariant::fromValue(DMParametros->PcComissoes));
            ds.FieldByName(QStringLiteral("PcMargem")).SetValue(QVariant::fromValue(DMParametros->PcMargem));
        }
        ds.FieldByName(QStringLiteral("DtInclusao")).SetValue(AgoraSemSegundos());
        // Zero or less means that no firm was chosen beforehand, and the field is left for the
        // user.
        if (CdFornecedorInclusao > 0)
            ds.FieldByName(QStringLiteral("CdFornecedor")).SetValue(CdFornecedorInclusao);
    };
    RegrasAntesGravar = [](TDataSet &ds) {
        TField &codigo = ds.FieldByName(QStringLiteral("NrProdutoFornecedor"));
        // Trimmed before the check and written back to the field, so " A10 " is compared and
        // stored as "A10".
        codigo.SetValue(codigo.AsString().trimmed());
        // The code is unique within the firm, also when the firm was changed
        // after the code was left: told in words, never by the server's index.
        const int produto = ds.State() == TEstadoDataSet::dsEdit ? ds.FieldByName(QStringLiteral("CdProduto")).AsInteger() : 0;
        // While editing, the product's own key is left out of the search, otherwise every
        // unchanged code would be reported as repeated. For a new record the key passed is 0 and
        // nothing is left out.
        if (CodigoExistente(codigo.AsString(), ds.FieldByName(QStringLiteral("CdFornecedor")).AsInteger(), produto))
            throw EErroValidacao(QStringLiteral("NrProdutoFornecedor"), MsgCodigoRepetido);
    };
    // A new product has its key by now. Storing it here makes the detail queries opened next
    // follow the record just saved.
    Tab->AfterPost = [this](TDataSet &ds) { CdProdutoAtual = ds.FieldByName(CampoChave).AsInteger(); };
    for (const char *c : {"DsFornecedor", "DsGrupoProduto", "DsUnidadeMedida", "DsGrade", "DsColecao", "DsCategoria"})
        Tab->AddCampoCalculado(QString::fromLatin1(c), TTipoCampo::Texto);
    Tab->AddCampoCalculado(QStringLiteral("PcComissaoForn1"), TTipoCampo::Numerico);
    Tab->AddCampoCalculado(QStringLiteral("PcComissaoForn2"), TTipoCampo::Numerico);
    // Fills the fields added above from the record's codes. They belong to no column of Produtos,
    // so nothing typed is lost when they are computed again.
    Tab->OnCalcFields = [](TDataSet &ds) {
        const auto campo = [&](const char *n) -> TField & { return ds.FieldByName(QString::fromLatin1(n)); };
        const TField &forn = campo("CdFornecedor");
        campo("DsFornecedor").SetValue(Descricao(forn, [](int c) { return DMParametros->NomeFornecedor(c); }));
        campo("DsGrupoProduto").SetValue(Descricao(campo("CdGrupoProduto"), [](int c) { return DMParametros->DescricaoGrupoProduto(c); }));
        campo("DsUnidadeMedida").SetValue(Descricao(campo("CdUnidadeMedida"), [](int c) { return DMParametros->SiglaUnidadeMedida(c); }));
        campo("DsGrade").SetValue(Descricao(campo("CdGrade"), [](int c) { return DMParametros->DescricaoGrade(c); }));
        campo("DsColecao").SetValue(Descricao(campo("CdColecao"), [](int c) { return DMParametros->DescricaoColecao(c); }));
        campo("DsCategoria").SetValue(Descricao(campo("CdCategoria"), [](int c) { return DMParametros->DescricaoCategoria(c); }));
        // Commissions are numbers, so without a firm they become zero and not an empty text.
        const bool comFirma = !forn.IsNull() && DMParametros;
        campo("PcComissaoForn1").SetValue(QVariant::fromValue(comFirma ? DMParametros->ComissaoFornecedor(forn.AsInteger()) : Moeda()));
        campo("PcComissaoForn2").SetValue(QVariant::fromValue(comFirma ? DMParametros->Comissao2Fornecedor(forn.AsInteger()) : Moeda()));
    };
    // Width and yield give the grammage.
    const auto gramatura = [](TField &f) {
        // Grammage is 1000 ÷ width ÷ yield: a width of 1.60 and a yield of 2.50 give 1000 ÷ 1.6 ÷
        // 2.5 = 250. If either value is zero, negative or not yet filled, the grammage keeps what
        // it had, which also avoids a division by zero.
        TDataSet &ds = f.DataSet();
        const double largura = ds.FieldByName(QStringLiteral("QtLargura")).AsFloat();
        const double rendimento = ds.FieldByName(QStringLiteral("QtRendimento")).AsFloat();
        if (largura > 0 && rendimento > 0)
            ds.FieldByName(QStringLiteral("QtGramatura"))
                .SetValue(QVariant::fromValue(Moeda::DeDouble(1000.0 / largura / rendimento)));
    };
    // The handlers are attached on each opening, and a change to either field recomputes the
    // grammage from both.
    Tab->AfterOpen = [gramatura](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("QtLargura")).OnChange = gramatura;
        ds.FieldByName(QStringLiteral("QtRendimento")).OnChange = gramatura;
        ds.FieldByName(QStringLiteral("NrCodigoBarras")).DisplayLabel = QStringLiteral("Código Barras");
    };

    // Prices per term, under the product's current firm.
    TabPrecosCondicao->SQL = QStringLiteral("SELECT * FROM PrecosCondicao WHERE CdFornecedor = :CdFornecedor"
                                            " AND CdProduto = :CdProduto ORDER BY CdCondicao");
    TabPrecosCondicao->UpdateTable = QStringLiteral("PrecosCondicao");
    // All three columns are needed to find one row again, since the same product has one price for
    // each term and firm.
    TabPrecosCondicao->KeyFields = {QStringLiteral("CdFornecedor"), QStringLiteral("CdCondicao"), QStringLiteral("CdProduto")};
    TabPrecosCondicao->AddCampoCalculado(QStringLiteral("DsCondicao"), TTipoCampo::Texto);
    TabPrecosCondicao->AfterOpen = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("VlProduto")).DisplayFormat = QStringLiteral("#,##0.0000");
    };
    TabPrecosCondicao->OnCalcFields = [](TDataSet &ds) {
        const TField &c = ds.FieldByName(QStringLiteral("CdCondicao"));
        ds.FieldByName(QStringLiteral("DsCondicao"))
            .SetValue(c.IsNull() || !DMParametros ? QString() : DMParametros->DescricaoCondicao(c.AsInteger(), QString()));
    };
    // A new price row takes firm, product and starting price from the record in Tab, so Tab must
    // be open on the product first.
    TabPrecosCondicao->OnNewRecord = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdFornecedor")).SetValue(Tab->FieldByName(QStringLiteral("CdFornecedor")).Value());
        ds.FieldByName(QStringLiteral("CdProduto")).SetValue(Tab->FieldByName(CampoChave).Value());
        ds.FieldByName(QStringLiteral("VlProduto")).SetValue(Tab->FieldByName(QStringLiteral("VlProduto")).Value());
    };

    // Codes per firm: the item numbers the product's rows.
    TabProdutosFornecedores->SQL = QStringLiteral("SELECT * FROM ProdutosFornecedores WHERE CdProduto = :CdProduto AND Item = :Item");
    TabProdutosFornecedores->UpdateTable = QStringLiteral("ProdutosFornecedores");
    TabProdutosFornecedores->AddCampoCalculado(QStringLiteral("DsFornecedor"), TTipoCampo::Texto);
    TabProdutosFornecedores->OnCalcFields = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("DsFornecedor"))
            .SetValue(Descricao(ds.FieldByName(QStringLiteral("CdFornecedor")), [](int c) { return DMParametros->NomeFornecedor(c); }));
    };
    // The item shown here is provisional. BeforePost draws it again, because another session may
    // have taken the number while the user was typing.
    TabProdutosFornecedores->OnNewRecord = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdProduto")).SetValue(CdProdutoAtual);
        ds.FieldByName(QStringLiteral("Item")).SetValue(ProximoItemFornecedor(CdProdutoAtual));
    };
    TabProdutosFornecedores->BeforePost = [this](TDataSet &ds) {
        // One code per firm and product, as the table's key says; a row
        // without a firm has no key.
        const TField &firma = ds.FieldByName(QStringLiteral("CdFornecedor"));
        if (firma.IsNull())
            throw EErroValidacao(QStringLiteral("CdFornecedor"), FormataMsg(MsgNaoInformado, {QStringLiteral("Fornecedor")}));
        // The search runs only for a new row or a changed firm. On an edit that keeps its firm it
        // would find the row itself and refuse a valid change.
        if ((ds.State() == TEstadoDataSet::dsInsert || firma.Modificado()) &&
            ValorUnico(QStringLiteral("SELECT 1 FROM ProdutosFornecedores WHERE CdProduto = :p AND CdFornecedor = :f"),
                       {{QStringLiteral("p"), CdProdutoAtual}, {QStringLiteral("f"), firma.AsInteger()}})
                .isValid())
            throw EErroValidacao(QStringLiteral("CdFornecedor"), FormataMsg(QStringLiteral("%s já cadastrado(a) !"),
                                                                            {QStringLiteral("Fornecedor")}));
        // Drawn only after both checks have passed, so a refused row asks for no number. An edited
        // row keeps its item.
        if (ds.State() == TEstadoDataSet::dsInsert)
            ds.FieldByName(QStringLiteral("Item")).SetValue(ProximoItemFornecedor(CdProdutoAtual));
    };
    vwProdutosFornecedores->DefineTitulo(QStringLiteral("Item"), QStringLiteral("Item"));
    vwProdutosFornecedores->DefineTitulo(QStringLiteral("DsFornecedor"), QStringLiteral("Fabricante/Fornecedor/Distribuidor"));
    vwProdutosFornecedores->DefineTitulo(QStringLiteral("NrProdutoFornecedor"), QStringLiteral("Código Produto"));
    // The firm's key is read with the list but not shown, as its name already has a column.
    vwProdutosFornecedores->OcultaCampos({QStringLiteral("CdFornecedor")});

    // Images: the key runs over the whole table.
    TabImagens->SQL = QStringLiteral("SELECT * FROM ProdutosImagens WHERE CdProduto = :CdProduto ORDER BY CdImagem");
    TabImagens->UpdateTable = QStringLiteral("ProdutosImagens");
    TabImagens->KeyFields = {QStringLiteral("CdImagem")};
    TabImagens->OnNewRecord = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdProduto")).SetValue(CdProdutoAtual);
        // The key it will probably get shows at once; saving draws it again.
        ds.FieldByName(QStringLiteral("CdImagem"))
            .SetValue(ProximoCodigoPrevisto(QStringLiteral("ProdutosImagens"), QStringLiteral("CdImagem")));
    };
    // The file name is checked before the key is drawn, so a row refused for a blank name does not
    // ask for one. On an edit the image keeps its key.
    TabImagens->BeforePost = [](TDataSet &ds) {
        if (ds.FieldByName(QStringLiteral("DsArquivo")).AsString().trimmed().isEmpty())
            throw EErroValidacao(QStringLiteral("DsArquivo"), FormataMsg(MsgNaoInformado, {QStringLiteral("Arquivo da Imagem")}));
        if (ds.State() == TEstadoDataSet::dsInsert)
            ds.FieldByName(QStringLiteral("CdImagem")).SetValue(ProximoCodigo(QStringLiteral("ProdutosImagens"), QStringLiteral("CdImagem")));
    };
    vwImagens->DefineTitulo(QStringLiteral("CdImagem"), QStringLiteral("Imagem"));
    vwImagens->DefineTitulo(QStringLiteral("DsFigura"), QStringLiteral("Descrição"));
    vwImagens->DefineTitulo(QStringLiteral("DsArquivo"), QStringLiteral("Arquivo"));

    // Production-sheet inputs.
    TabInsumos->SQL = QStringLiteral("SELECT * FROM ProdutosInsumos WHERE CdProduto = :CdProduto ORDER BY NrOrdem, CdInsumo");
    TabInsumos->UpdateTable = QStringLiteral("ProdutosInsumos");
    TabInsumos->KeyFields = {QStringLiteral("CdProduto"), QStringLiteral("CdInsumo")};
    TabInsumos->AddCampoCalculado(QStringLiteral("DsSiglaUnidadeMedida"), TTipoCampo::Texto);
    TabInsumos->AddCampoCalculado(QStringLiteral("VlTotal"), TTipoCampo::Numerico);
    TabInsumos->OnCalcFields = [](TDataSet &ds) {
        const TField &insumo = ds.FieldByName(QStringLiteral("CdInsumo"));
        ds.FieldByName(QStringLiteral("DsSiglaUnidadeMedida"))
            .SetValue(insumo.IsNull() || !DMParametros
                          ? QString()
                          : DMParametros->SiglaUnidadeMedida(DMParametros->UnidadeMedidaInsumo(insumo.AsInteger())));
        // The line total is consumption times cost: 2.5 units at 4.00 give 10.00. It is computed
        // for display and has no column in the table.
        ds.FieldByName(QStringLiteral("VlTotal"))
            .SetValue(QVariant::fromValue(ds.FieldByName(QStringLiteral("QtConsumo")).AsMoeda() *
                                          ds.FieldByName(QStringLiteral("VlCusto")).AsMoeda()));
    };
    // The next order number follows the highest one in qTotalInsumos: after 7 comes 8. That query
    // must have been opened for the current product and after the last change, or the number may
    // repeat. While it is closed the first number is 1.
    TabInsumos->OnNewRecord = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdProduto")).SetValue(CdProdutoAtual);
        const int ultimo = qTotalInsumos->Active() && !qTotalInsumos->IsEmpty()
                               ? qTotalInsumos->FieldByName(QStringLiteral("NrOrdem")).AsInteger() : 0;
        ds.FieldByName(QStringLiteral("NrOrdem")).SetValue(ultimo + 1);
    };
    // COALESCE counts an input without quantity or cost as zero. For a product with no inputs the
    // query still returns one row, with both values null.
    qTotalInsumos->SQL = QStringLiteral("SELECT MAX(NrOrdem) AS NrOrdem, SUM(COALESCE(QtConsumo, 0) * COALESCE(VlCusto, 0)) AS VlInsumos"
                                        " FROM ProdutosInsumos WHERE CdProduto = :CdProduto");
}

TDMProdutos::~TDMProdutos()
{
    if (DMProdutos == this)
        DMProdutos = nullptr;
}

void TDMProdutos::AbreProduto()
{
    // ChaveAtual is kept equal to CdProdutoAtual so that the base class and the detail queries
    // refer to the same product.
    ChaveAtual = CdProdutoAtual;
    Tab->Close();
    Tab->SetParam(CampoChave, CdProdutoAtual);
    Tab->Open();
}

void TDMProdutos::AbrePrecosCondicao()
{
    // With no product open both parameters are 0. Otherwise the firm is taken from the record's
    // field, so this list has to be opened again after the product moves to another firm.
    const QVariant produto = Tab->Active() && !Tab->IsEmpty() ? Tab->FieldByName(CampoChave).Value() : QVariant(0);
    const QVariant firma = Tab->Active() && !Tab->IsEmpty() ? Tab->FieldByName(QStringLiteral("CdFornecedor")).Value() : QVariant(0);
    TabPrecosCondicao->Close();
    TabPrecosCondicao->SetParam(QStringLiteral("CdFornecedor"), firma);
    TabPrecosCondicao->SetParam(QStringLiteral("CdProduto"), produto);
    TabPrecosCondicao->Open();
}

void TDMProdutos::AbreProdutosFornecedores()
{
    TParametros p;
    p.Adiciona(QStringLiteral("p"), CdProdutoAtual);
    // The LEFT JOIN keeps a code in the list even when its firm is no longer found; only the name
    // is then blank.
    vwProdutosFornecedores->Abre(QStringLiteral("SELECT PF.Item, F.DsFornecedor, PF.NrProdutoFornecedor, PF.CdFornecedor"
                                                " FROM ProdutosFornecedores PF"
                                                " LEFT JOIN Fornecedores F ON F.CdFornecedor = PF.CdFornecedor"
                                                " WHERE PF.CdProduto = :p"),
                                 {QStringLiteral("Item")}, {}, p);
}

// Loads the single row that is edited, while the list beside it is read by
// AbreProdutosFornecedores. After a save that list must be opened again to show the change.
void TDMProdutos::AbreProdutoFornecedor(int item)
{
    TabProdutosFornecedores->Close();
    TabProdutosFornecedores->SetParam(QStringLiteral("CdProduto"), CdProdutoAtual);
    TabProdutosFornecedores->SetParam(QStringLiteral("Item"), item);
    TabProdutosFornecedores->Open();
}

// Reads the images twice: TabImagens for editing and vwImagens for the grid. Both are refreshed
// here so that they show the same rows.
void TDMProdutos::AbreImagens()
{
    TabImagens->Close();
    TabImagens->SetParam(QStringLiteral("CdProduto"), CdProdutoAtual);
    TabImagens->Open();
    TParametros p;
    p.Adiciona(QStringLiteral("p"), CdProdutoAtual);
    vwImagens->Abre(QStringLiteral("SELECT CdImagem, DsFigura, DsArquivo FROM ProdutosImagens WHERE CdProduto = :p"),
                    {QStringLiteral("CdImagem")}, {}, p);
}

void TDMProdutos::AbreInsumos()
{
    TabInsumos->Close();
    TabInsumos->SetParam(QStringLiteral("CdProduto"), CdProdutoAtual);
    TabInsumos->Open();
}

// Call this again whenever an input is added, changed or removed, since both the total cost and
// the next order number come from this one reading.
void TDMProdutos::AbreTotalInsumos()
{
    qTotalInsumos->Close();
    qTotalInsumos->SetParam(QStringLiteral("CdProduto"), CdProdutoAtual);
    qTotalInsumos->Open();
}

// Returns the first line that contains the text, or an empty text when none does.
QString TDMProdutos::LinhaInsumo(const QString &texto) const
{
    for (const QString &l : ListaInsumos)
        if (l.contains(texto))
            return l;
    return QString();
}

// The code is searched for with its brackets: "[12]" is not found inside "[112]", whereas a plain
// 12 would be. A null, blank or zero code gives an empty text.
QString TDMProdutos::TextoInsumo(const QVariant &CdInsumo) const
{
    if (CdInsumo.isNull() || CdInsumo.toString().trimmed().isEmpty() || CdInsumo.toInt() == 0)
        return QString();
    return LinhaInsumo(QStringLiteral("[%1]").arg(CdInsumo.toInt()));
}

// Takes the code from between the first brackets: in "Linha [35]" they stand at positions 6 and 9,
// and the two characters between them give 35. Without a complete pair, or when the content is not
// a number above zero, the current value is returned, so free typing does not erase the input
// already chosen.
QVariant TDMProdutos::InsumoDigitado(const QString &texto, const QVariant &atual)
{
    const int a = texto.indexOf(QLatin1Char('['));
    const int f = a >= 0 ? texto.indexOf(QLatin1Char(']'), a) : -1;
    if (f < 0)
        return atual;
    bool ok = false;
    const int codigo = texto.mid(a + 1, f - a - 1).trimmed().toInt(&ok);
    return ok && codigo > 0 ? QVariant(codigo) : atual;
}

void TDMProdutos::GravaInsumo()
{
    try {
        TabInsumos->Post();
    } catch (const EErroBanco &e) {
        // 23505 is PostgreSQL's state for a unique violation, here a repeated input within the
        // product. It is told in words, and every other database error goes on unchanged to the
        // caller.
        if (e.CodigoEstado() == QLatin1String("23505"))
            throw EErro(QStringLiteral("Não pode haver 2 registros com mesmo código de insumo !"));
        throw;
    }
}

// The server's function chooses the code for the firm. Nothing is reserved by this call's own
// code, so RegrasAntesGravar still checks the code on saving.
QString TDMProdutos::ProximoCodigoProduto(int CdFornecedor)
{
    return ValorUnico(QStringLiteral("SELECT fnProximoCodigoProduto(:f)"), {{QStringLiteral("f"), CdFornecedor}}).toString();
}

// Any row found makes the value valid, so the constant 1 serves as the answer. An excluded key of
// 0 searches all products of the firm. The comparison is exact, so callers must trim the code
// first, as RegrasAntesGravar does.
bool TDMProdutos::CodigoExistente(const QString &NrProdutoFornecedor, int CdFornecedor, int CdProdutoExcluido)
{
    QString sql = QStringLiteral("SELECT 1 FROM Produtos WHERE NrProdutoFornecedor = :NrProdutoFornecedor"
                                 " AND CdFornecedor = :CdFornecedor");
    TParametros p{{QStringLiteral("NrProdutoFornecedor"), NrProdutoFornecedor}, {QStringLiteral("CdFornecedor"), CdFornecedor}};
    if (CdProdutoExcluido > 0) {
        sql += QStringLiteral(" AND CdProduto <> :CdProduto");
        p.Adiciona(QStringLiteral("CdProduto"), CdProdutoExcluido);
    }
    return ValorUnico(sql + QStringLiteral(" LIMIT 1"), p).isValid();
}

void TDMProdutos::ExcluirProduto(int CdProduto)
{
    TStoredProc sp;
    sp.ProcedureName = QStringLiteral("SPExcluirProduto");
    sp.SetParam(QStringLiteral("@CdProduto"), CdProduto);
    sp.ExecProc();
}

// The copy is made by the server's procedure, and the new product's key comes back in an output
// parameter that can be read only after ExecProc.
int TDMProdutos::CopiaProduto(int CdProduto)
{
    TStoredProc sp;
    sp.ProcedureName = QStringLiteral("SPCopiaProduto");
    sp.SetParam(QStringLiteral("@CdProduto"), CdProduto);
    sp.ExecProc();
    return sp.Param(QStringLiteral("@CdProdutoNovo")).toInt();
}

// Items are counted separately for each product. If the numbering fails, the exception leaves
// before Confirma is reached.
int TDMProdutos::ProximoItemFornecedor(int CdProduto)
{
    // Inside the post's transaction the lock lasts until the row is written.
    TTransacao t;
    const int n = ProximoItem(QStringLiteral("ProdutosFornecedores"), QStringLiteral("Item"), QStringLiteral("CdProduto"), CdProduto);
    t.Confirma();
    return n;
}

namespace {
// The firm, group and status conditions of the list and the export.
QString Filtros(const QString &firma, int CdFornecedor, int CdGrupoProduto, int InStatus, TParametros &p)
{
    // Each condition begins with AND, so the query it is added to must already have a WHERE, and
    // must call the product table P. Text and parameters are added together, which keeps p free of
    // names the query does not use.
    QString s;
    if (CdFornecedor > 0) {
        // The column name is inserted as text because it differs between the callers, while the
        // firm's number goes as a parameter.
        s += QStringLiteral("  AND %1 = :CdFornecedorFiltro").arg(firma);
        p.Adiciona(QStringLiteral("CdFornecedorFiltro"), CdFornecedor);
    }
    if (CdGrupoProduto > 0) {
        s += QStringLiteral("  AND P.CdGrupoProduto = :CdGrupoFiltro");
        p.Adiciona(QStringLiteral("CdGrupoFiltro"), CdGrupoProduto);
    }
    // 1 keeps the rows with status 1, and 2 keeps those with status 0 or none. Any other value
    // adds no condition.
    if (InStatus == 1)
        s += QStringLiteral("  AND P.InStatus = 1");
    else if (InStatus == 2)
        s += QStringLiteral("  AND COALESCE(P.InStatus, 0) = 0");
    return s;
}
} // namespace

QString TDMProdutos::SqlLista(int CdFornecedor, int CdGrupoProduto, int InStatus, bool auxiliares, TParametros &p)
{
    // The codes come first, each table read in the code's order through its
    // index, and the product joins them: a page in code order reads only
    // its own rows however many products there are.
    QString codigos = QStringLiteral("SELECT CdProduto, 0 AS CdChaveSel, NrProdutoFornecedor, CdFornecedor, 0 AS InTipoSel,"
                                     " NULL::VARCHAR(200) AS DsProduto, NULL::VARCHAR(4000) AS DsComplementar"
                                     " FROM Produtos");
    // Adds the codes that other firms use for the same products. These rows carry type 1 and their
    // firm as the selection key, while the product's own code has 0 in both. The columns must stay
    // in the same order as in the first SELECT, because UNION ALL matches them by position.
    if (auxiliares)
        codigos += QStringLiteral(" UNION ALL"
                                  " SELECT CdProduto, CdFornecedor, NrProdutoFornecedor, CdFornecedor, 1, DsProduto,"
                                  " DsDescricaoComplementar FROM ProdutosFornecedores");
    // A firm's code shows its own description when it has one and the product's otherwise. Prices,
    // group and status always come from the product. The outer WHERE excludes nothing further
    // after the inner join, but gives the filters a clause to continue.
    const QString sql =
        QStringLiteral("SELECT C.CdProduto, C.NrProdutoFornecedor,"
                       " CASE WHEN COALESCE(C.DsProduto, '') <> '' THEN C.DsProduto ELSE P.DsProduto END AS DsProduto,"
                       " F.DsFantasia AS DsFornecedor, U.DsSigla AS DsUnidadeMedida, P.VlProduto, P.VlProdutoPrazo, P.PcIpi,"
                       " P.PcSubstituicaoTributaria, G.DsGrupoProduto, CO.DsColecao, GD.DsGrade, P.QtDiasEntrega,"
                       " C.CdFornecedor, P.CdUnidadeMedida, P.CdGrupoProduto, P.InStatus, C.InTipoSel, C.CdChaveSel,"
                       " P.QtSaldo, P.DsTamanho,"
                       " LEFT(CASE WHEN C.InTipoSel = 1 THEN C.DsComplementar ELSE P.DsDescricaoComplementar END, 50)"
                       " AS DsComplementar"
                       " FROM (%1) C"
                       " INNER JOIN Produtos P ON P.CdProduto = C.CdProduto"
                       " LEFT OUTER JOIN Fornecedores F ON F.CdFornecedor = C.CdFornecedor"
                       " LEFT OUTER JOIN GruposProduto G ON G.CdGrupoProduto = P.CdGrupoProduto"
                       " LEFT OUTER JOIN UnidMed U ON U.CdUnidadeMedida = P.CdUnidadeMedida"
                       " LEFT OUTER JOIN Colecoes CO ON CO.CdColecao = P.CdColecao"
                       " LEFT OUTER JOIN Grades GD ON GD.CdGrade = P.CdGrade"
                       " WHERE C.CdProduto IS NOT NULL")
            .arg(codigos);
    // The firm filter applies to the row's firm: the product's own for its
    // own code, the code's firm for a firm's code.
    return sql + Filtros(QStringLiteral("C.CdFornecedor"), CdFornecedor, CdGrupoProduto, InStatus, p);
}

// Builds a temporary table in steps, reads it in the chosen order and writes the spreadsheet,
// whose full path is returned. The steps depend on each other: the table, then the purchase
// columns, then their values.
QString TDMProdutos::ExportaCompleto(int CdFornecedor, int CdGrupoProduto, int InStatus, const QString &coluna,
                                     const QString &pasta, bool comColecao)
{
    // A working table of this session; the next export drops it first.
    ExecutaSQL(QStringLiteral("DROP TABLE IF EXISTS pg_temp.BrwProdutos"));
    TParametros p;
    const QString filtros = Filtros(QStringLiteral("P.CdFornecedor"), CdFornecedor, CdGrupoProduto, InStatus, p);
    // A failed step shows its message and the following ones still run. The final reading is
    // outside this function, so its errors go to the caller.
    const auto passo = [](const QString &sql, const TParametros &parametros = {}) {
        try {
            Executa(sql, parametros);
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
    };
    // CdEntrada is the highest entry number of the product among entries marked to update the
    // price. It stays null when there is none, and the purchase columns then remain empty.
    passo(QStringLiteral("CREATE TEMP TABLE BrwProdutos AS"
                         " SELECT P.CdProduto, P.NrProdutoFornecedor, P.DsProduto, P.CdUnidadeMedida, P.CdFornecedor,"
                         " P.CdGrupoProduto, P.VlProduto, P.VlProdutoPrazo, F.DsFantasia AS DsFornecedor,"
                         " G.DsGrupoProduto, U.DsSigla AS DsUnidadeMedida, P.PcIpi, 0 AS InTipoSel, P.InStatus,"
                         " CO.DsColecao, P.DsTamanho, LEFT(P.DsDescricaoComplementar, 50) AS DsComplementar, P.QtSaldo,"
                         " P.VlBase, P.PcMargem, P.VlProduto AS VlPrecoVenda, P.PcDesconto, P.VlPrecoMinimo,"
                         " P.PcMargemVendaExterna, P.VlProdutoVendaExterna,"
                         " (SELECT MAX(I.CdEntrada) FROM IEntrada I WHERE I.CdProduto = P.CdProduto"
                         "   AND I.InAtualizaPreco = 1) AS CdEntrada"
                         " FROM Produtos P"
                         " LEFT OUTER JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor"
                         " LEFT OUTER JOIN GruposProduto G ON G.CdGrupoProduto = P.CdGrupoProduto"
                         " LEFT OUTER JOIN UnidMed U ON U.CdUnidadeMedida = P.CdUnidadeMedida"
                         " LEFT OUTER JOIN Colecoes CO ON CO.CdColecao = P.CdColecao"
                         " WHERE P.CdProduto IS NOT NULL") + filtros,
          p);
    // These columns are created empty here because their values come from the purchase entry,
    // which is joined in the next step.
    for (const char *c : {"VlUnitarioCompra", "PcIpiCompra", "VlTaxaAjusteCompra", "VlPrecoTaxaCompra", "VlPrecoTaxaIpiCompra"})
        passo(QStringLiteral("ALTER TABLE BrwProdutos ADD %1 NUMERIC(19,4) NULL").arg(QLatin1String(c)));
    // Entry and product together choose the purchase line. A unit price of 10.00 with a rate of
    // 1.20 gives 12.00.
    passo(QStringLiteral("UPDATE BrwProdutos B SET VlUnitarioCompra = I.VlUnitario, PcIpiCompra = I.PcIpi,"
                         " VlTaxaAjusteCompra = I.VlTaxaPreco, VlPrecoTaxaCompra = I.VlUnitario * I.VlTaxaPreco"
                         " FROM IEntrada I WHERE I.CdEntrada = B.CdEntrada AND I.CdProduto = B.CdProduto"
                         " AND B.CdEntrada > 0"));
    // This needs its own UPDATE, because expressions in SET read the row as it was before the
    // statement and would not see the price just computed. With 12.00 and an IPI of 5 the result
    // is 12.00 + 0.60 = 12.60.
    passo(QStringLiteral("UPDATE BrwProdutos SET VlPrecoTaxaIpiCompra = VlPrecoTaxaCompra + (VlPrecoTaxaCompra * PcIpiCompra / 100)"
                         " WHERE CdEntrada > 0 AND VlPrecoTaxaCompra > 0"));

    struct TColuna {
        const char *Campo, *Titulo;
    };
    // This list drives both the SELECT and the titles, so a new entry must name a column that
    // exists in the working table.
    QList<TColuna> colunas = {{"CdProduto", "Interno"}, {"NrProdutoFornecedor", "Código Produto"}, {"QtSaldo", "Estoque"},
                              {"DsProduto", "Descrição do Produto"}, {"DsFornecedor", "Representada"},
                              {"DsUnidadeMedida", "UN"}, {"VlProduto", "Valor"}, {"PcIpi", "IPI"},
                              {"DsGrupoProduto", "Grupo/Linha de Produto"}};
    if (comColecao)
        colunas << TColuna{"DsColecao", "Coleção"};
    colunas << TColuna{"VlUnitarioCompra", "Unitário Compra"} << TColuna{"PcIpiCompra", "IPI Compra"}
            << TColuna{"VlTaxaAjusteCompra", "Taxa Ajuste Compra"} << TColuna{"VlPrecoTaxaCompra", "Preço Taxa Compra"}
            << TColuna{"VlPrecoTaxaIpiCompra", "Preço Taxa IPI Compra"} << TColuna{"VlBase", "Base"}
            << TColuna{"PcMargem", "Índice"} << TColuna{"VlPrecoVenda", "Preço Venda"} << TColuna{"PcDesconto", "Desconto"}
            << TColuna{"VlPrecoMinimo", "Preço Mínimo"} << TColuna{"VlProdutoVendaExterna", "Preço Venda Externa"}
            << TColuna{"PcMargemVendaExterna", "Índice Venda Externa"};
    QStringList nomes;
    for (const TColuna &c : colunas)
        nomes << QString::fromLatin1(c.Campo);
    // The sort column is a column of the browse's list; the working table
    // holds no joined alias twice, so its name alone is unambiguous here.
    TQuery leitura;
    // A column name cannot be sent as a parameter, so it goes into the text after passing through
    // ExigeIdentificador. An empty name sorts by product code, and CdProduto at the end fixes the
    // order of equal values.
    leitura.SQL = QStringLiteral("SELECT %1 FROM BrwProdutos ORDER BY %2, CdProduto")
                      .arg(nomes.join(QStringLiteral(", ")), ExigeIdentificador(coluna.isEmpty() ? QStringLiteral("NrProdutoFornecedor") : coluna));
    leitura.Open();
    // The titles contain accented letters and are read as UTF-8; the field names are plain ASCII.
    for (const TColuna &c : colunas)
        leitura.FieldByName(QString::fromLatin1(c.Campo)).DisplayLabel = QString::fromUtf8(c.Titulo);
    TFonteDataSet fonte(leitura);
    const QString arquivo = QStringLiteral("produtos.xlsx");
    // An empty folder means the default export folder. The file name is fixed, so exports to the
    // same folder share one path.
    const QString destino = pasta.isEmpty() ? PastaExportacao() : pasta;
    ExportaExcel({}, fonte, destino, arquivo);
    return QDir(destino).filePath(arquivo);
}
