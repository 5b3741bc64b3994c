/*
 * Maintains the states and the ICMS rates from each one to its destination states. TDMEstados
 * holds two linked queries, the state and its rates, and the grid and the rate window both work on
 * the same rates query. When the state form is shown, AoMostrar has AbreAliquotas load the current
 * state's rates; the three buttons then go through Aliquota, which settles the grid's row before
 * it uses the rate window. Descriptions come from DMParametros.
 */
#include "UEstados.h"

#include "UMensagens.h"
#include "UPaises.h"
#include "URotinas.h"
#include "URegistroJanelas.h"
#include "browse/UDBGridEdicao.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

TDMEstados *DMEstados = nullptr;

// The browse list gets the country's name by a join, while the edited table computes it from
// CdPais. The LEFT JOIN keeps states without a country in the list.
TDMEstados::TDMEstados(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Estados"), QStringLiteral("CdEstado"),
                  QStringLiteral("CdEstado"),
                  QStringLiteral("SELECT E.CdEstado, E.DsEstado, E.PcIcmsIntra, E.PcIcms, E.CdEstadoIbge, E.CdPaisIbge,"
                                 " E.PcIpcGeral, P.DsPais FROM Estados E LEFT JOIN Paises P ON P.CdPais = E.CdPais"),
                  false),
      TabAliquotas(new TQuery(this))
{
    DefineColunas({{"CdEstado", "UF"}, {"DsEstado", "Estado"}, {"PcIcmsIntra", "% ICMS (dentro)", "#,##0.00"},
                   {"PcIcms", "% ICMS (fora)", "#,##0.00"}, {"CdEstadoIbge", "UF (IBGE)"},
                   {"CdPaisIbge", "País (IBGE)"}, {"PcIpcGeral", "% IPC Geral", "#,##0.0000"}, {"DsPais", "País"}});
    Obrigatorios = {{"CdEstado", "UF"}, {"DsEstado", "Estado"}};
    Tab->AddCampoCalculado(QStringLiteral("DsPais"), TTipoCampo::Texto);
    Tab->OnCalcFields = [](TDataSet &ds) {
        const TField &pais = ds.FieldByName(QStringLiteral("CdPais"));
        ds.FieldByName(QStringLiteral("DsPais")).SetValue(pais.IsNull() || !DMParametros
                                                              ? QString() : DMParametros->DescricaoPais(pais.AsInteger()));
    };

    TabAliquotas->SQL = QStringLiteral("SELECT * FROM EstadoAliquota WHERE CdEstadoOrigem = :CdEstadoOrigem"
                                       " ORDER BY CdEstadoDestino");
    TabAliquotas->UpdateTable = QStringLiteral("EstadoAliquota");
    TabAliquotas->KeyFields = {QStringLiteral("CdEstadoOrigem"), QStringLiteral("CdEstadoDestino")};
    // The rate window and the grid have no field for the origin: it is copied here when a rate row
    // is created. The rate belongs to whichever state Tab stands on at that moment.
    TabAliquotas->OnNewRecord = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdEstadoOrigem")).SetValue(Tab->FieldByName(QStringLiteral("CdEstado")).Value());
    };
    TabAliquotas->AddCampoCalculado(QStringLiteral("DsEstado"), TTipoCampo::Texto);
    TabAliquotas->OnCalcFields = [](TDataSet &ds) {
        const QString destino = ds.FieldByName(QStringLiteral("CdEstadoDestino")).AsString();
        ds.FieldByName(QStringLiteral("DsEstado"))
            .SetValue(destino.isEmpty() || !DMParametros ? QString() : DMParametros->DescricaoEstado(destino));
    };
    TabAliquotas->AfterOpen = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("PcIcms")).DisplayFormat = QStringLiteral("#,##0.00");
    };
}

TDMEstados::~TDMEstados() { DMEstados = nullptr; }

// The state's key is used only when Tab is open, has a row and is not inserting one. The rates do
// not follow Tab by themselves, so this has to run again after it moves to another state.
void TDMEstados::AbreAliquotas()
{
    // A new state has no rates yet.
    const QVariant origem = Tab->Active() && !Tab->IsEmpty() && Tab->State() != TEstadoDataSet::dsInsert
                                ? Tab->FieldByName(QStringLiteral("CdEstado")).Value() : QVariant(QString());
    TabAliquotas->Close();
    TabAliquotas->SetParam(QStringLiteral("CdEstadoOrigem"), origem.toString());
    TabAliquotas->Open();
}

// ---------------------------------------------------------------------------

TCadEstadoAliquota::TCadEstadoAliquota(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadEstadoAliquota"), QStringLiteral("Cadastro de Estado"), *DMEstados,
                 DMEstados->TabAliquotas)
{
    EscCancela = true;
    Campo("CdEstadoDestino", "UF Destino", {.Maiusculas = true, .Largura = 50});
    Campo("PcIcms", "% ICMS Destino", {.Decimal = true, .Largura = 80});
    Campo("PcIcmsFcp", "% FCP Destino", {.Decimal = true, .Largura = 80});
    Fecha();
}

// The destination alone is enough to find the row, because TabAliquotas already holds a single
// origin's rates.
bool TCadEstadoAliquota::PosicionaLinha()
{
    return Dados->Locate(QStringLiteral("CdEstadoDestino"), {CdEstadoDestino});
}

// ---------------------------------------------------------------------------

TCadEstados::TCadEstados(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadEstados"), QStringLiteral("Cadastro de Estado"), *DMEstados)
{
    EscCancela = true;
    Campo("CdEstado", "UF", {.Maiusculas = true, .Largura = 50});
    Campo("DsEstado", "Estado");
    // A country code passes the check only if DMParametros knows it; without that module no code
    // passes.
    CampoCodigo("CdPais", "País", [](int cd) { return DMParametros && DMParametros->ExistePais(cd); },
                [this] { return EscolheCadastro<TBrwPaises>(this); }, QStringLiteral("sbPaises"),
                QStringLiteral("Consulta Países"), QStringLiteral("DsPais"));
    Grupo(QStringLiteral(" Alíquotas ICMS "));
    Campo("PcIcmsIntra", "Intraestadual", {.Decimal = true, .Largura = 80, .Dica = QStringLiteral("(dentro)")});
    Campo("PcIcms", "Interestadual", {.Decimal = true, .Largura = 80, .Dica = QStringLiteral("(fora)")});
    grdAliquotas = new TDBGridEdicao(this);
    grdAliquotas->setObjectName(QStringLiteral("grdAliquotas"));
    grdAliquotas->setMinimumHeight(140);
    grdAliquotas->setMinimumWidth(360);
    {
        TColunaEdicao uf{.Campo = QStringLiteral("CdEstadoDestino"), .Titulo = QStringLiteral("UF"), .Largura = 50,
                         .Maiusculas = true};
        uf.RotuloCodigo = QStringLiteral("UF Destino");
        uf.Existe = [](const QVariant &v) { return DMParametros && DMParametros->ExisteEstado(v.toString()); };
        grdAliquotas->Liga(DMEstados->TabAliquotas,
                           {uf,
                            {.Campo = QStringLiteral("DsEstado"), .Titulo = QStringLiteral("Estado"), .Largura = 170,
                             .SoLeitura = true},
                            {.Campo = QStringLiteral("PcIcms"), .Titulo = QStringLiteral("% ICMS"), .Largura = 80}});
    }
    // Counted from 0, column 2 is % ICMS, after UF and the read-only state name. Reordering the
    // columns above means changing this number.
    grdAliquotas->ColunaGrava = 2;
    btnIncluir = new QPushButton(QStringLiteral("Incluir"), this);
    btnAlterar = new QPushButton(QStringLiteral("Alterar"), this);
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    auto *botoes = new QWidget(this);
    auto *h = new QVBoxLayout(botoes);
    h->setContentsMargins(0, 0, 0, 0);
    int operacao = 0;
    for (QPushButton *b : {btnIncluir, btnAlterar, btnExcluir}) {
        b->setObjectName(QStringLiteral("btn") + b->text());
        b->setAutoDefault(false);
        h->addWidget(b);
        // The number is captured by value, so the buttons keep 0, 1 and 2 for insert, alter and
        // delete. Aliquota relies on that order; moving a button in the loop changes what it does.
        connect(b, &QPushButton::clicked, this, [this, operacao] { Aliquota(operacao); });
        ++operacao;
    }
    h->addStretch();
    Linha(QString(), grdAliquotas, botoes);
    FimGrupo();
    Grupo(QStringLiteral(" Códigos IBGE - NF-e "));
    Campo("CdEstadoIbge", "Estado", {.Maiusculas = true, .Largura = 80});
    Campo("CdPaisIbge", "País", {.Maiusculas = true, .Largura = 80, .Dica = QStringLiteral("(Brasil=1058)")});
    Campo("PcIpcGeral", "% IPC (Geral)", {.Decimal = true, .Largura = 80});
    FimGrupo();
    Fecha();
    connect(grdAliquotas, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnAlterar->isEnabled() && !DMEstados->TabAliquotas->IsEmpty())
            Aliquota(1);
    });
    // Double click is left out of the edit triggers, so it opens the rate window through the
    // handler above and does not start typing in the cell.
    grdAliquotas->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
}

// The rates are loaded on each showing, since the form may stand on another state than before.
void TCadEstados::AoMostrar()
{
    DMEstados->AbreAliquotas();
    grdAliquotas->SetSomenteLeitura(SomenteLeitura());
}

void TCadEstados::Aliquota(int operacao)
{
    // A rate being typed in the grid is stored (or refused) first.
    if (!grdAliquotas->GravaLinha())
        return;
    TQuery &t = *DMEstados->TabAliquotas;
    TCadEstadoAliquota cad(this);
    // The destination is noted before the window works on the row, for PosicionaLinha to find it
    // again. With no rates it stays empty.
    if (t.Active() && !t.IsEmpty())
        cad.CdEstadoDestino = t.FieldByName(QStringLiteral("CdEstadoDestino")).AsString();
    try {
        if (operacao == 0)
            cad.Incluir();
        else if (operacao == 1)
            cad.Alterar(false);
        else
            cad.Excluir();
    } catch (const EErro &e) {
        // A refused operation ends as a message and goes no further, so the cleanup below still
        // runs.
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    // A row still being inserted or edited after the window is done is dropped; otherwise the grid
    // would be left on that unfinished row.
    if (Editando(t))
        t.Cancel();
}

// ---------------------------------------------------------------------------

TBrwEstados::TBrwEstados(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwEstados"), QStringLiteral("Consulta de Estados"), ModuloBrowse(DMEstados),
                   [](QWidget *d) { return std::make_unique<TCadEstados>(d); })
{
    // DMParametros may be null here, which gives an empty font name. DMEstados may not: the form
    // factory above builds TCadEstados on it.
    ConfiguraForm(this, DMParametros ? DMParametros->DsFontePadrao : QString(), -1);
}
