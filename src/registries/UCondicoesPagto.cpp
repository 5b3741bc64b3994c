/*
 * Fits payment terms into the shared registry classes for data, form and list. The data module
 * supplies the statement, captions, defaults and the current key; the form adds a check box and
 * two combo boxes that it moves to and from the row by its own code; the list can narrow itself to
 * the terms of one firm. All three meet in the global DMCondicoesPagto, which must exist before a
 * form is built, because the constructor dereferences it.
 */
#include "UCondicoesPagto.h"

#include "params/UDamParametros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

TDMCondicoesPagto *DMCondicoesPagto = nullptr;

// The WHERE on the key excludes nothing useful but has to stay: AbreConsulta appends its firm
// filter with AND, and that filter refers to the alias C. DsEntrada is null when InEntrada is
// neither 0 nor 1.
TDMCondicoesPagto::TDMCondicoesPagto(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("Condpag"), QStringLiteral("CdCondicao"),
                  QStringLiteral("DsCondicao"),
                  QStringLiteral("SELECT C.CdCondicao, C.DsCondicao,"
                                 " CASE C.InEntrada WHEN 1 THEN 'Sim' WHEN 0 THEN 'Não' END AS DsEntrada,"
                                 " C.NrParcelas, C.InEntrada, C.QtDiasPrimeira, C.DsSigla, C.NrIntervaloDias,"
                                 " C.InImpressaoNF, C.InColunaPreco"
                                 " FROM Condpag C WHERE NOT C.CdCondicao IS NULL"),
                  true)
{
    DefineColunas({{"CdCondicao", "Código"}, {"DsCondicao", "Condição de Pagamento"}, {"DsEntrada", "Entrada"},
                   {"NrParcelas", "Parc."}});
    vw->OcultaCampos({QStringLiteral("InEntrada"), QStringLiteral("QtDiasPrimeira"), QStringLiteral("DsSigla"),
                      QStringLiteral("NrIntervaloDias"), QStringLiteral("InImpressaoNF"),
                      QStringLiteral("InColunaPreco")});
    Obrigatorios = {{"DsCondicao", "Condição de Pagamento"}};
    ValoresIniciais = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("InEntrada")).SetValue(0);
        ds.FieldByName(QStringLiteral("InImpressaoNF")).SetValue(0);
    };
    // Records the key of the row just written, so the code that opened the form can find it
    // afterwards.
    Tab->AfterPost = [this](TDataSet &ds) { CdCondicaoAtual = ds.FieldByName(QStringLiteral("CdCondicao")).AsInteger(); };
}

// Clears the global so that nobody reaches the destroyed module through it.
TDMCondicoesPagto::~TDMCondicoesPagto() { DMCondicoesPagto = nullptr; }

// ---------------------------------------------------------------------------

TCadCondicoesPagto::TCadCondicoesPagto(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadCondicoesPagto"), QStringLiteral("Cadastro de Condição de Pagamento"),
                 *DMCondicoesPagto)
{
    Campo("DsCondicao", "Condição");
    Campo("NrParcelas", "Qtde. Parcelas", {.Largura = 60});
    cbxEntrada = new QCheckBox(QStringLiteral("Entrada ?"), this);
    cbxEntrada->setObjectName(QStringLiteral("cbxEntrada"));
    Linha(QString(), cbxEntrada);
    Campo("DsSigla", "Sigla", {.Maiusculas = true, .Largura = 100});
    Grupo(QStringLiteral(" Parâmetros para Cálculo dos Vencimentos "));
    Campo("QtDiasPrimeira", "Qtde. Dias Vencimento da 1a. Parcela", {.Largura = 60});
    Campo("NrIntervaloDias", "Qt. Dias Intervalo entre as Parcelas", {.Largura = 60});
    FimGrupo();
    cbImpressaoNF = new QComboBox(this);
    cbImpressaoNF->setObjectName(QStringLiteral("cbImpressaoNF"));
    // The position of an item is the stored value: 0 for the first, 1 for the second. Reordering
    // the items would change the meaning of existing rows.
    cbImpressaoNF->addItems({QStringLiteral("Parcelas/Vencimentos"), QStringLiteral("Nome da Condição")});
    Linha(QStringLiteral("Impressão NF"), cbImpressaoNF);
    cbColunaPreco = new QComboBox(this);
    cbColunaPreco->setObjectName(QStringLiteral("cbColunaPreco"));
    // Position is the stored value here too, 0 and 1.
    cbColunaPreco->addItems({QStringLiteral("À Vista"), QStringLiteral("Prazo")});
    Linha(QStringLiteral("Coluna Preço"), cbColunaPreco);
    Fecha();
    // The box is the field: 1 ticked, 0 not.
    connect(cbxEntrada, &QCheckBox::clicked, this, [this](bool marcado) {
        // A row that is only being viewed has to enter edit state before a field is set. The
        // signal is clicked, which setChecked does not raise, so loading the box in AoMostrar does
        // not start an edit.
        if (Dados->State() == TEstadoDataSet::dsBrowse)
            Dados->Edit();
        Dados->FieldByName(QStringLiteral("InEntrada")).SetValue(marcado ? 1 : 0);
    });
}

void TCadCondicoesPagto::AoMostrar()
{
    cbxEntrada->setChecked(Dados->FieldByName(QStringLiteral("InEntrada")).AsInteger() == 1);
    // Keeps the index on an existing item: a stored 5 shows item 1 and a stored -1 shows item 0.
    cbImpressaoNF->setCurrentIndex(std::clamp(Dados->FieldByName(QStringLiteral("InImpressaoNF")).AsInteger(), 0, 1));
    cbColunaPreco->setCurrentIndex(std::clamp(Dados->FieldByName(QStringLiteral("InColunaPreco")).AsInteger(), 0, 1));
    for (QWidget *w : std::initializer_list<QWidget *>{cbxEntrada, cbImpressaoNF, cbColunaPreco})
        w->setEnabled(!SomenteLeitura());
}

// The combo boxes reach the row here, just before it is saved, while the check box has already
// written its field at the click. A row not open for change is left alone.
void TCadCondicoesPagto::AntesOK()
{
    if (Dados->State() != TEstadoDataSet::dsEdit && Dados->State() != TEstadoDataSet::dsInsert)
        return;
    Dados->FieldByName(QStringLiteral("InImpressaoNF")).SetValue(cbImpressaoNF->currentIndex());
    Dados->FieldByName(QStringLiteral("InColunaPreco")).SetValue(cbColunaPreco->currentIndex());
}

// ---------------------------------------------------------------------------

TBrwCondicoesPagto::TBrwCondicoesPagto(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwCondicoesPagto"), QStringLiteral("Consulta de Condições de Pagamento"),
                   ModuloBrowse(DMCondicoesPagto), [](QWidget *d) { return std::make_unique<TCadCondicoesPagto>(d); })
{
}

// The filter is set before the base call because AbreConsulta reads it. It lives in the shared
// module, so it outlasts this window until another call replaces it.
int TBrwCondicoesPagto::Executa(int CdFornecedor, bool InAlterar, bool InMultiSelecao)
{
    if (CdFornecedor >= 0)
        DMCondicoesPagto->CdFornecedorFiltro = CdFornecedor;
    return TBrwPadrao::Executa(InAlterar, InMultiSelecao);
}

void TBrwCondicoesPagto::AbreConsulta()
{
    // The sort column reaches the statement only through the grid, which
    // takes nothing but a column of this result (the code breaks ties).
    QString sql = DM.SqlLista;
    TParametros p;
    const int firma = DMCondicoesPagto->CdFornecedorFiltro;
    // A firm without any allowed term sees every term.
    if (firma > 0 && DMParametros && DMParametros->ContaCondicoesFornecedor(firma, 0) > 0) {
        // Text and parameter are added together, so the statement has no placeholder without a
        // value. With firm 7 the list keeps the terms that have a FornecedoresCondpag row for 7.
        sql += QStringLiteral(" AND EXISTS (SELECT * FROM FornecedoresCondpag"
                              " WHERE CdCondicao = C.CdCondicao AND CdFornecedor = :CdFornecedor)");
        p.Adiciona(QStringLiteral("CdFornecedor"), firma);
    }
    AbreGrade(*DM.vw, sql, {DM.CampoChave}, p);
}

void TBrwCondicoesPagto::Incluir()
{
    // Zero marks that nothing was saved; AfterPost puts the new key here if the row is written.
    DMCondicoesPagto->CdCondicaoAtual = 0;
    TBrwCadastro::Incluir();
}

// The key is noted before the form opens, so the row stays known even if the user changes nothing.
void TBrwCondicoesPagto::Alterar(const QVariant &Chave)
{
    DMCondicoesPagto->CdCondicaoAtual = Chave.toInt();
    TBrwCadastro::Alterar(Chave);
}

void TBrwCondicoesPagto::Excluir(const QVariant &Chave)
{
    DMCondicoesPagto->CdCondicaoAtual = Chave.toInt();
    TBrwCadastro::Excluir(Chave);
}
