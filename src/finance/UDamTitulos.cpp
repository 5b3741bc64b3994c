/*
 * Wires the data sets of titles, settlements, installments and works splits so that an append
 * fills in defaults and a post runs the checks, rounding and key drawing before the row reaches
 * the server. Callers set the context first (nature, form of payment, current title), since the
 * event handlers read it from the module and the saves write the new keys back to it. Keys shown
 * on a new row are provisional and are drawn again at the save. Many methods read whatever title
 * TabTitulos is on, so a title has to be open before balances, interest, splits or payer data are
 * asked for.
 */
#include "UDamTitulos.h"

#include "Formatos.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "URotinasBanco.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/StoredProc.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"
#include "registries/URegistroJanelas.h"
#include "session/ULoginSQL.h"

// Null until it is assigned elsewhere. The destructor clears it when it points to the module being
// destroyed, so it is not left dangling.
TDMTitulos *DMTitulos = nullptr;

const QString TDMTitulos::MsgValorPedido =
    QStringLiteral("Somente o administrador pode alterar o valor de um título de pedido !");
const QString TDMTitulos::MsgValorParcelamento =
    QStringLiteral("O Valor do Título deve ser de pelo menos 1,00 para o parcelamento !");

// A null Login gives false here and in PodeAlterarValorPedido too: without a session no level
// restricts, but no administrator right is granted either.
bool TDMTitulos::NivelSomenteConsulta() { return Login && (Login->InContraSenha == 2 || Login->InContraSenha == 3); }

void TDMTitulos::ExigeGravacao()
{
    // The hook may be unset, so it is tested before the call. It and the level test below are
    // independent: either one can stop the write by throwing, and inside a BeforePost handler that
    // throw comes before the row is written.
    if (TDataSet::VerificaGravacao)
        TDataSet::VerificaGravacao();
    // The level the session acts with now, whatever rule the login left.
    if (NivelSomenteConsulta())
        throw EErro(QStringLiteral("Usuário sem permissão para incluir, alterar ou excluir."));
}

bool TDMTitulos::PodeAlterarValorPedido() { return Login && Login->InAdministrador; }

namespace {
TQuery *Consulta(QObject *dono, const char *nome, const QString &sql)
{
    // The module is passed as the owner of each query, so the raw const pointers are never deleted
    // by hand in this class.
    auto *q = new TQuery(dono);
    q->setObjectName(QLatin1String(nome));
    q->SQL = sql;
    return q;
}

// Midnight of the local day. Issue and due dates of a new title are thus equal to the millisecond,
// and the date comparison in AntesGravarTitulo does not warn about a title due on its day of
// issue.
QDateTime Hoje() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// A code of only spaces counts as empty, the same as null.
bool Vazio(const TField &f) { return f.IsNull() || f.AsString().trimmed().isEmpty(); }

// A code that is empty, null or not above 0 names nothing.
int Codigo(const TField &f) { return f.IsNull() ? 0 : f.AsInteger(); }
} // namespace

TDMTitulos::TDMTitulos(QObject *dono)
    : QObject(dono),
      TabTitulos(Consulta(this, "TabTitulos", QStringLiteral("SELECT * FROM Titulos WHERE CdTitulo = :CdTitulo"))),
      TabBaixas(Consulta(this, "TabBaixas",
                         QStringLiteral("SELECT * FROM Baixas WHERE CdTitulo = :CdTitulo AND CdBaixa = :CdBaixa"))),
      vwBaixas(Consulta(this, "vwBaixas",
                        QStringLiteral("SELECT * FROM Baixas WHERE CdTitulo = :CdTitulo ORDER BY CdBaixa"))),
      TabParcelas(Consulta(this, "TabParcelas", QStringLiteral(
          "SELECT CdTitulo, CdFilial, CdCliente, CdFornecedor, NrDocumento, CdBanco, NrConta, DtEmissao,"
          " DtVencimento, DtProrrogacao, VlTitulo, VlSaldo, InPrevisao, CdTipoCobranca, CdClasse, InStatus,"
          " InNatureza, VlMoraDiaria, PcMulta, DtPagamentoApos, VlDesconto, DtPagamentoAte, CdComunicador,"
          " InFaturamento, DsObservacoes, InDebitoConta, CdTituloPai, InFormaPagamento, CdObra, CdRepresentante,"
          " PcComissao, VlComissao, CdRevenda, VlTotal FROM Titulos WHERE CdTituloPai = :CdTituloPai"
          " ORDER BY DtVencimento, CdTitulo"))),
      TabObras(Consulta(this, "TabObras",
                        QStringLiteral("SELECT * FROM TitulosObras WHERE CdTitulo = :CdTitulo ORDER BY CdObra"))),
      qTotalObras(Consulta(this, "qTotalObras",
                           QStringLiteral("SELECT SUM(PcRateio) AS PcRateio, SUM(VlRateio) AS VlRateio"
                                          " FROM TitulosObras WHERE CdTitulo = :CdTitulo"))),
      qSumBaixas(Consulta(this, "qSumBaixas",
                          QStringLiteral("SELECT SUM(COALESCE(VlBaixa, 0)) AS VlBaixa,"
                                         " SUM(COALESCE(VlBaixado, 0)) AS VlBaixado"
                                         " FROM Baixas WHERE CdTitulo = :CdTitulo"))),
      qCdBaixa(Consulta(this, "qCdBaixa", QStringLiteral("SELECT COALESCE(MAX(CdBaixa), 0) AS CdBaixa"
                                                         " FROM Baixas WHERE CdTitulo = :CdTitulo"))),
      TabNotasTitulos(Consulta(this, "TabNotasTitulos", QStringLiteral(
          "SELECT T.CdTitulo, T.CdNotaFiscal, N.NrNotaFiscal, N.VlNotaFiscal FROM NotasTitulos T"
          " LEFT JOIN NotasFiscais N ON N.CdNotaFiscal = T.CdNotaFiscal WHERE T.CdTitulo = :CdTitulo"
          " ORDER BY T.CdNotaFiscal"))),
      qExcluirParcelas(Consulta(this, "qExcluirParcelas",
                                QStringLiteral("DELETE FROM Titulos WHERE CdTituloPai = :CdTituloPai"))),
      SPExcluirTitulo(new TStoredProc(this))
{
    SPExcluirTitulo->setObjectName(QStringLiteral("SPExcluirTitulo"));
    SPExcluirTitulo->ProcedureName = QStringLiteral("SPExcluirTitulo");
    // Titles and installments are both rows of Titulos; what makes a row an installment is its
    // CdTituloPai, which TabParcelas filters on.
    TabBaixas->UpdateTable = QStringLiteral("Baixas");
    TabTitulos->UpdateTable = QStringLiteral("Titulos");
    TabParcelas->UpdateTable = QStringLiteral("Titulos");
    TabObras->UpdateTable = QStringLiteral("TitulosObras");

    for (const char *c : {"DsClienteFornecedor", "DsTipoCobranca", "DsClasse", "DsFilial", "DsCartorio", "DsBanco",
                          "DsBancoDeposito", "DsConta", "DsRepresentante", "DsObra"})
        TabTitulos->AddCampoCalculado(QLatin1String(c), TTipoCampo::Texto);
    // The handlers capture this and use the module's context, so the data sets must not be used
    // after the module is gone.
    TabTitulos->OnNewRecord = [this](TDataSet &ds) { NovoRegistroTitulo(ds); };
    TabTitulos->BeforePost = [this](TDataSet &ds) { AntesGravarTitulo(ds); };
    TabTitulos->OnCalcFields = [this](TDataSet &ds) { CalculaTitulo(ds); };

    // Amounts and rates show as money ("300,00") in the title and
    // settlement windows, as the lists show them; they are typed plain.
    const auto valores = [](QStringList campos) {
        // The returned handler owns its list of names because it runs at each opening, long after
        // the constructor has ended. FindField lets a name the query does not return be passed
        // over.
        return [campos = std::move(campos)](TDataSet &ds) {
            for (const QString &c : campos)
                if (TField *f = ds.FindField(c))
                    f->DisplayFormat = QStringLiteral("#,##0.00");
        };
    };
    TabTitulos->AfterOpen = valores({QStringLiteral("VlTitulo"), QStringLiteral("VlSaldo"), QStringLiteral("VlTotal"),
                                     QStringLiteral("VlOutros"), QStringLiteral("VlMoraDiaria"),
                                     QStringLiteral("VlDesconto")});
    TabBaixas->AfterOpen = valores({QStringLiteral("VlBaixado"), QStringLiteral("VlAcrescimo"),
                                    QStringLiteral("VlDesconto"), QStringLiteral("VlBaixa")});
    TabBaixas->OnNewRecord = [this](TDataSet &ds) { NovaBaixa(ds); };
    TabBaixas->BeforePost = [this](TDataSet &ds) { AntesGravarBaixa(ds); };

    // The dates are kept with a time of day the installments never use.
    TabParcelas->AfterOpen = [](TDataSet &ds) {
        for (const char *c : {"DtEmissao", "DtVencimento"})
            ds.FieldByName(QLatin1String(c)).DisplayFormat = QStringLiteral("dd/mm/yyyy");
    };
    TabParcelas->OnNewRecord = [this](TDataSet &ds) { NovaParcela(ds); };
    TabParcelas->BeforePost = [this](TDataSet &ds) { AntesGravarParcela(ds); };

    TabObras->AddCampoCalculado(QStringLiteral("DsObra"), TTipoCampo::Texto);
    // A new split row takes its key from the open title, not from CdTituloAtual, so TabTitulos
    // must be active before a row is appended.
    TabObras->OnNewRecord = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdTitulo")).SetValue(TabTitulos->FieldByName(QStringLiteral("CdTitulo")).Value());
    };
    // Split rows are written straight from the data set, so both the post and the delete need
    // their own level check.
    TabObras->BeforePost = [](TDataSet &) { ExigeGravacao(); };
    TabObras->BeforeDelete = [](TDataSet &) { ExigeGravacao(); };
    TabObras->OnCalcFields = [](TDataSet &ds) {
        const TField &obra = ds.FieldByName(QStringLiteral("CdObra"));
        ds.FieldByName(QStringLiteral("DsObra"))
            .SetValue(Codigo(obra) > 0 ? DMParametros->DescricaoObra(obra.AsInteger()) : QString());
    };
}

TDMTitulos::~TDMTitulos()
{
    // The data sets are closed while the module is still whole, before QObject destroys its
    // children.
    FechaDataSets(this);
    if (DMTitulos == this)
        DMTitulos = nullptr;
}

// ---------------------------------------------------------------------------
// Titles

void TDMTitulos::AbreTitulo(int CdTitulo)
{
    // The new parameter takes effect only on a fresh opening, so the query is closed first. Any
    // unsaved edit of the title that was open is not carried over.
    TabTitulos->Close();
    TabTitulos->SetParam(QStringLiteral("CdTitulo"), CdTitulo);
    TabTitulos->Open();
}

// Key 0 names no title, so the opening yields an empty result that still has the fields. Append
// then runs NovoRegistroTitulo for the defaults.
void TDMTitulos::NovoTitulo()
{
    AbreTitulo(0);
    TabTitulos->Append();
}

// Runs inside Append. InNatureza and InFormaPagamento are copied as they are, so a caller that
// forgot to set them would get an empty nature and a form of payment of -1. Login and DMParametros
// must both exist by now.
void TDMTitulos::NovoRegistroTitulo(TDataSet &ds)
{
    auto f = [&ds](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
    // The key shown before saving; drawn again under the table's lock at the save.
    f("CdTitulo") = ProximoCodigoPrevisto(QStringLiteral("Titulos"), QStringLiteral("CdTitulo"));
    // The branch of the login comes first, then the default of the parameters. When both are blank
    // the field stays null instead of holding spaces.
    const QString filial = !Login->CdFilial.trimmed().isEmpty() ? Login->CdFilial : DMParametros->CdFilialPadrao;
    if (!filial.trimmed().isEmpty())
        f("CdFilial") = filial;
    f("InStatus") = 0;
    f("InNatureza") = InNatureza;
    f("DtEmissao") = Hoje();
    f("DtVencimento") = Hoje();
    f("InFormaPagamento") = InFormaPagamento;
    f("InFaturamento") = 0;
    f("InPrevisao") = 0;
    // Only receivables start with the interest rate of the parameters; for a payable the rate
    // stays unset and CalculaMoraDiaria then depends on what is typed.
    if (InNatureza == QLatin1String("C"))
        f("PcJurosMora") = DMParametros->PcJurosMes.ParaVariant();
    if (Login->CdRevenda > 0)
        f("CdRevenda") = Login->CdRevenda;
    f("DsAgrupador") = QStringLiteral("1");
}

// Runs before each post of TabTitulos. A refusal throws and names the field at fault, so the row
// is not written. The rounded amount is computed first because the later tests and the balance all
// use it, and CdTituloAtual is set last so that a refused save leaves the context as it was.
void TDMTitulos::AntesGravarTitulo(TDataSet &ds)
{
    ExigeGravacao();
    auto f = [&ds](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
    // 1. The amount to the cent.
    const Moeda valor = Arredonda(f("VlTitulo").AsMoeda(), 2);
    // The amount of an order's title is the administrator's (the server
    // refuses it too); a disabled control alone would not hold it.
    if (ds.State() == TEstadoDataSet::dsEdit && !f("CdPedido").IsNull() && !PodeAlterarValorPedido()
        && valor != Arredonda(Moeda::DeVariant(f("VlTitulo").OldValue()), 2))
        throw EErroValidacao(QStringLiteral("VlTitulo"), MsgValorPedido);
    f("VlTitulo") = valor.ParaVariant();
    // 2. The party of the nature.
    if (InNatureza == QLatin1String("D") && f("CdFornecedor").IsNull())
        throw EErroValidacao(QStringLiteral("CdFornecedor"), FormataMsg(MsgNaoInformado, {QStringLiteral("Fornecedor")}));
    // The nature tested is the module's context, not the field InNatureza of the row, so the
    // context must match the title being edited.
    if (InNatureza == QLatin1String("C") && f("CdCliente").IsNull())
        throw EErroValidacao(QStringLiteral("CdCliente"), FormataMsg(MsgNaoInformado, {QStringLiteral("Cliente")}));
    // 3. An amount.
    if (valor <= Moeda::DeBruto(100))
        throw EErroValidacao(QStringLiteral("VlTitulo"), FormataMsg(MsgNaoInformado, {QStringLiteral("Valor do Título")}));
    // 4 and 5. Warnings; the save goes on. An empty date is the earliest.
    const QDateTime emissao = f("DtEmissao").AsDateTime(), vencimento = f("DtVencimento").AsDateTime(),
                    prorrogacao = f("DtProrrogacao").AsDateTime();
    // Without a due date the first warning shows whenever there is an issue date, and without an
    // extension date the second shows whenever there is a due date. Equal dates give no warning.
    if (emissao.isValid() && (!vencimento.isValid() || emissao > vencimento))
        MostraMensagem(QStringLiteral("Data de Vencimento é menor que a data de Emissão !"), TTipoMensagem::Aviso);
    if (vencimento.isValid() && (!prorrogacao.isValid() || vencimento > prorrogacao))
        MostraMensagem(QStringLiteral("Data de Prorrogação é menor que a data de Vencimento !"), TTipoMensagem::Aviso);
    // 6. Blank codes are stored as null; notes trimmed.
    for (const char *c : {"CdClasse", "CdComunicador", "CdFilial", "CdBanco", "NrConta", "CdBancoDeposito",
                          "NrAgenciaDeposito", "NrContaDeposito"})
        if (!f(c).IsNull() && Vazio(f(c)))
            f(c).Clear();
    if (!f("DsObservacoes").IsNull() && !f("DsObservacoes").AsString().isEmpty())
        f("DsObservacoes") = f("DsObservacoes").AsString().trimmed();
    // 7. Key and balance. A balance below zero is refused (the server refuses
    // it too): an amount under what was already settled would show the title
    // as settled beyond its value.
    if (ds.State() == TEstadoDataSet::dsInsert) {
        // Replaces the number NovoRegistroTitulo showed, since another user may have taken it
        // meanwhile. Code that needs the key must read it after the post.
        f("CdTitulo") = ProximoCodigo(QStringLiteral("Titulos"), QStringLiteral("CdTitulo"));
        // A new title has no settlements yet, so its whole amount is open.
        f("VlSaldo") = valor.ParaVariant();
    } else {
        // With 200.00 already settled, changing the amount from 500.00 to 450.00 stores a balance
        // of 250.00, while changing it to 150.00 gives -50.00 and is refused. An amount equal to
        // what was settled passes, with balance 0.
        const Moeda saldo = Arredonda(valor - ValorBaixado(f("CdTitulo").AsInteger()), 2);
        if (saldo < Moeda(0))
            throw EErroValidacao(QStringLiteral("VlTitulo"),
                                 QStringLiteral("Valor do Título não pode ser Menor que o Valor já Baixado !"));
        f("VlSaldo") = saldo.ParaVariant();
    }
    // 8. The context follows the saved title.
    CdTituloAtual = f("CdTitulo").AsInteger();
}

// Fills the display-only fields from the lookups of DMParametros. ExcluirTitulo and ExcluirBaixa
// take the party's name for the audit text from here, so DsClienteFornecedor has to keep working
// outside the windows as well.
void TDMTitulos::CalculaTitulo(TDataSet &ds)
{
    auto f = [&ds](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
    TDMParametros &p = *DMParametros;
    QString parte;
    if (Codigo(f("CdFornecedor")) > 0) {
        const int c = f("CdFornecedor").AsInteger();
        parte = p.NomeFornecedor(c) + QStringLiteral(" (") + p.FantasiaFornecedor(c) + QStringLiteral(")");
    }
    // Tested after the supplier, so when a title carries both codes the client's text replaces the
    // supplier's.
    if (Codigo(f("CdCliente")) > 0) {
        const int c = f("CdCliente").AsInteger();
        parte = p.NomeCliente(c) + QStringLiteral(" (") + p.FantasiaCliente(c) + QStringLiteral(")");
    }
    f("DsClienteFornecedor") = parte;
    // A blank code gives an empty text without a lookup. The lookup receives the field itself, so
    // each one chooses whether the code is read as a number or as text.
    auto texto = [&](const char *codigo, const char *descricao, auto busca) {
        f(descricao) = Vazio(f(codigo)) ? QString() : busca(f(codigo));
    };
    texto("CdTipoCobranca", "DsTipoCobranca", [&p](TField &c) { return p.DescricaoTipoCobranca(c.AsInteger()); });
    texto("CdClasse", "DsClasse", [&p](TField &c) { return p.DescricaoClasse(c.AsString()); });
    texto("CdFilial", "DsFilial", [&p](TField &c) { return p.DescricaoFilial(c.AsString()); });
    texto("CdCartorio", "DsCartorio", [&p](TField &c) { return p.DescricaoCartorio(c.AsInteger()); });
    texto("CdBanco", "DsBanco", [&p](TField &c) { return p.DescricaoBanco(c.AsString()); });
    texto("CdBancoDeposito", "DsBancoDeposito", [&p](TField &c) { return p.DescricaoBanco(c.AsString()); });
    texto("NrConta", "DsConta", [&p](TField &c) { return p.DescricaoConta(c.AsString()); });
    texto("CdRepresentante", "DsRepresentante", [&p](TField &c) { return p.NomeRepresentante(c.AsInteger()); });
    texto("CdObra", "DsObra", [&p](TField &c) { return p.DescricaoObra(c.AsInteger()); });
}

// Sums VlBaixado, the part that reduces the balance, not VlBaixa, the money paid. A settlement of
// 100.00 with 5.00 of interest is paid with 105.00 but counts as 100.00 here. The aggregate
// returns one row even when the title has no settlements, so there is a row to read.
Moeda TDMTitulos::ValorBaixado(int CdTitulo)
{
    qSumBaixas->Close();
    qSumBaixas->SetParam(QStringLiteral("CdTitulo"), CdTitulo);
    qSumBaixas->Open();
    const Moeda v = qSumBaixas->FieldByName(QStringLiteral("VlBaixado")).AsMoeda();
    qSumBaixas->Close();
    return v;
}

void TDMTitulos::AtualizaSaldo()
{
    TField &valor = TabTitulos->FieldByName(QStringLiteral("VlTitulo"));
    // While inserting, CdTitulo holds only the provisional number, which another title may own by
    // now. Summing its settlements could subtract someone else's payments, so a new title counts
    // as unsettled.
    const bool novo = TabTitulos->State() == TEstadoDataSet::dsInsert;
    const Moeda baixado = novo ? Moeda(0) : ValorBaixado(TabTitulos->FieldByName(QStringLiteral("CdTitulo")).AsInteger());
    // May show a balance below zero while the amount is being typed; the refusal comes only at the
    // save, in AntesGravarTitulo.
    TabTitulos->FieldByName(QStringLiteral("VlSaldo")) = Arredonda(valor.AsMoeda() - baixado, 2).ParaVariant();
}

Moeda TDMTitulos::CalculaMoraDiaria()
{
    const Moeda juros = TabTitulos->FieldByName(QStringLiteral("PcJurosMora")).AsMoeda();
    const Moeda valor = TabTitulos->FieldByName(QStringLiteral("VlTitulo")).AsMoeda();
    if (juros <= Moeda(0) || valor <= Moeda(0))
        return Moeda(0);
    // rate / 30 x amount / 100 kept exact until the one rounding to the
    // cent (half up; both are positive here).
    const __int128 produto = __int128(juros.Bruto()) * valor.Bruto();  // scaled by 10^8
    // Raw values carry four decimals. At a rate of 1.00 and an amount of 105.00, the product is
    // 10000 x 1050000 = 1.05 x 10^10 and the divisor 3 x 10^9, which is 3.5 cents.
    const __int128 divisor = __int128(30) * Moeda::Escala * Moeda::Escala;  // cents: / 10^8 / 3000 * 100
    // Doubling both sides and adding the divisor once rounds half up with integers only: (2.1 +
    // 0.3) x 10^10 over 6 x 10^9 is 4 cents. The last factor turns cents back into the raw scale,
    // 400, or 0.04. The intermediate values need 128 bits, as large amounts would overflow 64.
    return Moeda::DeBruto(int64_t((produto * 2 + divisor) / (divisor * 2)) * (Moeda::Escala / 100));
}

// The sums come from the database, so split rows not yet posted do not count, while the amount is
// the one in the open title, saved or not. With 1000.00 split as 60% (600.00) and 25% (250.00),
// PcSaldo becomes 15 and 150.00 is returned. Both go below zero when the split exceeds the title.
Moeda TDMTitulos::SaldoRateioObras(Moeda &PcSaldo)
{
    qTotalObras->Close();
    qTotalObras->SetParam(QStringLiteral("CdTitulo"), TabTitulos->FieldByName(QStringLiteral("CdTitulo")).Value());
    qTotalObras->Open();
    PcSaldo = Moeda(100) - qTotalObras->FieldByName(QStringLiteral("PcRateio")).AsMoeda();
    const Moeda saldo = TabTitulos->FieldByName(QStringLiteral("VlTitulo")).AsMoeda()
                        - qTotalObras->FieldByName(QStringLiteral("VlRateio")).AsMoeda();
    qTotalObras->Close();
    return saldo;
}

// The rows are chosen by CdTituloAtual but the amount is read from TabTitulos, so both must refer
// to the same title when this is called.
void TDMTitulos::RecalculaRateioObras()
{
    TabObras->Close();
    TabObras->SetParam(QStringLiteral("CdTitulo"), CdTituloAtual);
    TabObras->Open();
    const Moeda valor = TabTitulos->FieldByName(QStringLiteral("VlTitulo")).AsMoeda();
    // One transaction spans all the rows and is confirmed after the last, so the split is not
    // committed half recomputed. Each Post also passes the level check of TabObras.
    TTransacao t;
    for (TabObras->First(); !TabObras->Eof(); TabObras->Next()) {
        const Moeda pc = TabObras->FieldByName(QStringLiteral("PcRateio")).AsMoeda();
        // A row without a percentage keeps the value it has, since there is nothing to derive it
        // from.
        if (pc <= Moeda(0))
            continue;
        TabObras->Edit();
        // Kept to four decimals, not to the cent, which leaves less rounding difference between
        // the works. For 12.5% of 333.33 the row gets 41.6663, from 41.66625.
        TabObras->FieldByName(QStringLiteral("VlRateio")) = Arredonda(pc * valor / Moeda(100), 4).ParaVariant();
        TabObras->Post();
    }
    t.Confirma();
    TabObras->First();
}

// The payer fields are cleared before anything can return, so a title without a client, or with
// one that is not found, does not print the previous payer.
void TDMTitulos::CarregaSacado()
{
    for (QString *s : {&SacadoNome, &SacadoDocumento, &SacadoEndereco, &SacadoComplemento, &SacadoCep, &SacadoCidade,
                       &SacadoTelefone, &SacadoEstado, &SacadoInscricao, &SacadoCei})
        s->clear();
    const TField &cliente = TabTitulos->FieldByName(QStringLiteral("CdCliente"));
    if (Codigo(cliente) <= 0)
        return;
    // This query belongs to DMParametros and is shared, so its position and parameter are changed
    // for other users of it, and it is closed again when done.
    TQuery &q = *DMParametros->qCliente;
    q.Close();
    q.SetParam(QStringLiteral("CdCliente"), cliente.AsInteger());
    q.Open();
    if (!q.IsEmpty()) {
        auto c = [&q](const char *n) { return q.FieldByName(QLatin1String(n)).AsString(); };
        SacadoNome = c("DsCliente");
        // A nonzero person type takes the company number CNPJ, and 0 takes the individual's CPF,
        // each with its own mask.
        SacadoDocumento = q.FieldByName(QStringLiteral("InTipoPessoa")).AsInteger() != 0 ? FormataCnpj(c("CdCnpj"))
                                                                                         : FormataCpf(c("CdCpf"));
        SacadoEndereco = c("DsEndereco");
        SacadoComplemento = c("DsComplemento");
        SacadoCep = FormataCep(c("CdCep"));
        SacadoCidade = c("DsCidade");
        SacadoTelefone = c("DsTelefone");
        SacadoEstado = c("CdEstado").toUpper();
        SacadoInscricao = c("CdIe");
        // This number comes from the work of the title, not from the client's record, and stays
        // empty when the title names no work.
        const TField &obra = TabTitulos->FieldByName(QStringLiteral("CdObra"));
        SacadoCei = Codigo(obra) > 0 ? DMParametros->CeiObra(obra.AsInteger()) : QString();
    }
    q.Close();
}

void TDMTitulos::ExcluirTitulo(int CdTitulo)
{
    if (TDataSet::VerificaGravacao)
        TDataSet::VerificaGravacao();
    AbreTitulo(CdTitulo);
    // The audit text is composed before the deletion, because the document, party, date and amount
    // cannot be read once the row is gone.
    QString descricao;
    if (!TabTitulos->IsEmpty()) {
        auto f = [this](const char *c) -> TField & { return TabTitulos->FieldByName(QLatin1String(c)); };
        descricao = f("NrDocumento").AsString() + QStringLiteral(" - ") + f("DsClienteFornecedor").AsString()
                    + QStringLiteral(" - ") + FormataDataHora(QStringLiteral("dd/mm/yy"), f("DtProrrogacao").AsDateTime())
                    + QStringLiteral(" - R$ ") + FormataNumero(QStringLiteral("#,##0.00"), f("VlTitulo").AsMoeda());
    }
    TabTitulos->Close();
    SPExcluirTitulo->ClearParams();
    SPExcluirTitulo->SetParam(QStringLiteral("@CdTitulo"), CdTitulo);
    SPExcluirTitulo->ExecProc();
    DMParametros->GravarAuditoria(QStringLiteral("Titulos"), QString::number(CdTitulo), QStringLiteral("E"), descricao);
}

// Removes only rows whose CdTituloPai is this title; the title itself stays. The statement
// bypasses the data set events, so the level is checked here explicitly.
int TDMTitulos::ExcluirParcelas(int CdTituloPai)
{
    ExigeGravacao();
    qExcluirParcelas->SetParam(QStringLiteral("CdTituloPai"), CdTituloPai);
    return qExcluirParcelas->ExecSQL();
}

// ---------------------------------------------------------------------------
// Settlements

void TDMTitulos::ExcluirBaixa(int CdBaixa)
{
    // TabBaixas has no BeforeDelete handler, so this call is what stops a read-only level from
    // deleting a settlement.
    ExigeGravacao();
    AbreTitulo(CdTituloAtual);
    // A title or settlement that is not found ends quietly, with nothing deleted and no audit row.
    // Each way out below closes the data sets opened here, so a caller must open TabTitulos again
    // if it still needs it.
    if (TabTitulos->IsEmpty()) {
        TabTitulos->Close();
        return;
    }
    auto t = [this](const char *c) -> TField & { return TabTitulos->FieldByName(QLatin1String(c)); };
    const QString documento = t("NrDocumento").AsString(), parte = t("DsClienteFornecedor").AsString();
    TabBaixas->Close();
    TabBaixas->SetParam(QStringLiteral("CdTitulo"), CdTituloAtual);
    TabBaixas->SetParam(QStringLiteral("CdBaixa"), CdBaixa);
    TabBaixas->Open();
    if (TabBaixas->IsEmpty()) {
        TabBaixas->Close();
        TabTitulos->Close();
        return;
    }
    // A settlement made by a movement is its movement's to change.
    if (!TabBaixas->FieldByName(QStringLiteral("CdMovtoFinanceiro")).IsNull()) {
        // The number is copied before the closing because the message needs it after the row is
        // gone.
        const QString movto = TabBaixas->FieldByName(QStringLiteral("CdMovtoFinanceiro")).AsString();
        TabBaixas->Close();
        TabTitulos->Close();
        throw EErro(QStringLiteral("Baixa feita pelo Movimento Financeiro ") + movto + QStringLiteral(" !"));
    }
    const QString descricao =
        documento + QStringLiteral(" - ") + parte + QStringLiteral(" - ")
        + FormataDataHora(QStringLiteral("dd/mm/yy"), TabBaixas->FieldByName(QStringLiteral("DtBaixa")).AsDateTime())
        + QStringLiteral(" - R$ ")
        + FormataNumero(QStringLiteral("#,##0.00"), TabBaixas->FieldByName(QStringLiteral("VlBaixa")).AsMoeda());
    {
        // The deletion and its audit row share a transaction, so one is not committed without the
        // other. The description was built above, while the row could still be read.
        TTransacao tr;
        TabBaixas->Delete();
        DMParametros->GravarAuditoria(QStringLiteral("Baixas"), QString::number(CdTituloAtual), QStringLiteral("E"),
                                      descricao);
        tr.Confirma();
    }
    TabBaixas->Close();
    TabTitulos->Close();
}

// Saturday goes back one day and Sunday two, so Sunday the 10th becomes Friday the 8th. Holidays
// are not considered, and other days come back unchanged.
QDate TDMTitulos::DiaUtilAnterior(const QDate &dia)
{
    switch (dia.dayOfWeek()) {
    case Qt::Sunday: return dia.addDays(-2);
    case Qt::Saturday: return dia.addDays(-1);
    default: return dia;
    }
}

void TDMTitulos::AbreBaixa(int CdBaixa)
{
    // An open title wins over CdTituloAtual. The row appended for CdBaixa 0, however, is filled by
    // NovaBaixa from CdTituloAtual, so the two should agree before a new settlement is opened.
    const int titulo = TabTitulos->Active() ? TabTitulos->FieldByName(QStringLiteral("CdTitulo")).AsInteger() : CdTituloAtual;
    TabBaixas->Close();
    TabBaixas->SetParam(QStringLiteral("CdTitulo"), titulo);
    TabBaixas->SetParam(QStringLiteral("CdBaixa"), CdBaixa);
    TabBaixas->Open();
    if (CdBaixa == 0)
        TabBaixas->Append();
}

void TDMTitulos::NovaBaixa(TDataSet &ds)
{
    // The defaults come from the title's row, so the title is reopened when TabTitulos is closed
    // or on another one. This replaces whatever title was open there.
    if (!TabTitulos->Active() || TabTitulos->FieldByName(QStringLiteral("CdTitulo")).AsInteger() != CdTituloAtual)
        AbreTitulo(CdTituloAtual);
    auto f = [&ds](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
    auto t = [this](const char *c) -> TField & { return TabTitulos->FieldByName(QLatin1String(c)); };
    f("CdTitulo") = CdTituloAtual;
    const QDateTime prorrogacao = t("DtProrrogacao").AsDateTime();
    // Without an extension date no settlement date is proposed and the field is left for the user.
    if (prorrogacao.isValid())
        f("DtBaixa") = QDateTime(DiaUtilAnterior(prorrogacao.date()), QTime(0, 0));
    // Proposes settling the whole open balance with no interest or discount, so the settled part
    // and the amount paid start equal.
    f("VlBaixado") = t("VlSaldo").Value();
    f("VlBaixa") = t("VlSaldo").Value();
    qCdBaixa->Close();
    qCdBaixa->SetParam(QStringLiteral("CdTitulo"), CdTituloAtual);
    qCdBaixa->Open();
    // A number for display only: with 3 as the largest it shows 4. PreparaGravacaoBaixa draws the
    // final one at the save, as another settlement may be saved first.
    f("CdBaixa") = qCdBaixa->FieldByName(QStringLiteral("CdBaixa")).AsInteger() + 1;
    qCdBaixa->Close();
}

// Holds only what settlements from both origins share; computing VlBaixa is left to the caller, as
// AntesGravarBaixa does. An edited settlement keeps its number, and CdTitulo must be filled before
// an insert because the number is counted within that title.
void PreparaGravacaoBaixa(TDataSet &ds)
{
    TDMTitulos::ExigeGravacao();
    auto f = [&ds](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
    f("VlBaixado") = Arredonda(f("VlBaixado").AsMoeda(), 2).ParaVariant();
    // Settlement numbers count per title, across every movement; drawn
    // under the table's lock in the saving transaction.
    if (ds.State() == TEstadoDataSet::dsInsert)
        f("CdBaixa") = ProximoItem(QStringLiteral("Baixas"), QStringLiteral("CdBaixa"), QStringLiteral("CdTitulo"),
                                   f("CdTitulo").AsInteger());
}

void TDMTitulos::AntesGravarBaixa(TDataSet &ds)
{
    PreparaGravacaoBaixa(ds);
    auto f = [&ds](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
    // What is paid is always the settled part with interest, less the
    // discount (the server recomputes it too).
    f("VlBaixa") = Arredonda(f("VlBaixado").AsMoeda() + f("VlAcrescimo").AsMoeda() - f("VlDesconto").AsMoeda(), 2)
                       .ParaVariant();
    CdBaixaAtual = f("CdBaixa").AsInteger();
}

// ---------------------------------------------------------------------------
// Installments

void TDMTitulos::NovaParcela(TDataSet &ds)
{
    // Unlike a new title, an installment takes its branch from the parameters alone and has form
    // of payment 0 whatever the context says. CdTituloPai is not set here, so the code that
    // appends the row has to fill it for the row to be found again by TabParcelas.
    auto f = [&ds](const char *c) -> TField & { return ds.FieldByName(QLatin1String(c)); };
    f("CdTitulo") = ProximoCodigoPrevisto(QStringLiteral("Titulos"), QStringLiteral("CdTitulo"));
    if (!DMParametros->CdFilialPadrao.trimmed().isEmpty())
        f("CdFilial") = DMParametros->CdFilialPadrao;
    f("InStatus") = 0;
    f("InNatureza") = InNatureza;
    f("DtEmissao") = Hoje();
    f("InFaturamento") = 0;
    f("InFormaPagamento") = 0;
}

// An edit passes only the level check. An insert gets its final key here, so rows appended one
// after another do not depend on the provisional numbers they showed, and its balance starts at
// the full amount because nothing has been settled.
void TDMTitulos::AntesGravarParcela(TDataSet &ds)
{
    ExigeGravacao();
    if (ds.State() != TEstadoDataSet::dsInsert)
        return;
    ds.FieldByName(QStringLiteral("CdTitulo")) = ProximoCodigo(QStringLiteral("Titulos"), QStringLiteral("CdTitulo"));
    ds.FieldByName(QStringLiteral("VlSaldo")) = ds.FieldByName(QStringLiteral("VlTitulo")).Value();
}
