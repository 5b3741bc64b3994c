/*
 * Keeps registries made of a header row and its numbered items, and supplies helpers for list
 * buttons, row colours and the status box. The module holds the items twice: TabItens is the query
 * the item window edits, vwItens the list the header window shows. AbreItens reopens both for the
 * key ChaveCabecalho gives, so they follow the same header. In the header window, Item saves a new
 * header first, runs the window made by CriaItem through OperacaoLinha, then reopens the items.
 */
#include "UCadastroItens.h"

#include "UMensagens.h"
#include "URotinasBanco.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Transacao.h"
#include "registries/URegistroJanelas.h"
#include "widgets/CustomDBEdit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

void MostraChavePrevista(TDMCadastro &dm)
{
    // The handler already set is kept and run first, so earlier starting values survive and the
    // predicted key is written last.
    auto iniciais = dm.ValoresIniciais;
    dm.ValoresIniciais = [&dm, iniciais](TDataSet &ds) {
        if (iniciais)
            iniciais(ds);
        ds.FieldByName(dm.CampoChave).SetValue(ProximoCodigoPrevisto(dm.Tabela, dm.CampoChave));
    };
}

TDMCabecalhoItens::TDMCabecalhoItens(QObject *dono, const QString &tabela, const QString &campoChave,
                                     const QString &campoDescricao, const QString &rotuloDescricao,
                                     TDefinicaoItens itens)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, tabela, campoChave, campoDescricao,
                  QStringLiteral("SELECT %1, %2 FROM %3").arg(campoChave, campoDescricao, tabela), true),
      Itens(std::move(itens)), TabItens(new TQuery(this)), vwItens(new TModeloGrade(this))
{
    DefineColunas({{campoChave, QStringLiteral("Código")}, {campoDescricao, QStringLiteral("Descrição")}});
    Obrigatorios = {{campoDescricao, rotuloDescricao}};
    // Item needs this key right after posting a new header, to load the saved row again.
    Tab->AfterPost = [this](TDataSet &ds) { CdAtual = ds.FieldByName(CampoChave).AsInteger(); };

    // The key field's name also serves as the parameter's name; AbreItens relies on that when it
    // calls SetParam with CampoChave.
    TabItens->SQL = QStringLiteral("SELECT * FROM %1 WHERE %2 = :%2 ORDER BY %3").arg(Itens.Tabela, campoChave, Itens.CampoItem);
    TabItens->UpdateTable = Itens.Tabela;
    // Both fields are needed, since item numbers start again under each header.
    TabItens->KeyFields = {campoChave, Itens.CampoItem};
    TabItens->OnNewRecord = [this](TDataSet &ds) {
        ds.FieldByName(CampoChave).SetValue(ChaveCabecalho());
        ds.FieldByName(Itens.CampoItem).SetValue(ProximoItem());
    };
    // The number given to a new record is provisional. If two windows both start item 4 and the
    // other one saves first, this one is stored as 5. An edited item keeps its number, and null
    // fields are skipped by the upper-casing so that they stay null.
    TabItens->BeforePost = [this](TDataSet &ds) {
        for (const TCampoItem &c : Itens.Campos)
            if (c.Maiusculas && !ds.FieldByName(c.Campo).IsNull())
                ds.FieldByName(c.Campo).SetValue(ds.FieldByName(c.Campo).AsString().toUpper());
        // Others may have added an item since the window opened.
        if (ds.State() == TEstadoDataSet::dsInsert)
            ds.FieldByName(Itens.CampoItem).SetValue(ProximoItem());
    };
    vwItens->DefineTitulo(Itens.CampoItem, QStringLiteral("Item"));
    for (const TCampoItem &c : Itens.Campos)
        vwItens->DefineTitulo(c.Campo, c.Titulo.isEmpty() ? c.Rotulo : c.Titulo);
    // The header key is the same in every row of the list.
    vwItens->OcultaCampos({campoChave});
    Tab->Open();
}

TDMCabecalhoItens::~TDMCabecalhoItens() = default;

// A header being inserted gives 0 even when its key field already shows a predicted number, so
// that number is not used to look up items.
int TDMCabecalhoItens::ChaveCabecalho() const
{
    if (!Tab->Active() || Tab->IsEmpty() || Tab->State() == TEstadoDataSet::dsInsert)
        return 0;
    return Tab->FieldByName(CampoChave).AsInteger();
}

int TDMCabecalhoItens::ProximoItem()
{
    // Inside the post's transaction the lock lasts until the item is written.
    TTransacao t;
    // The leading :: picks the free function; without it the name would mean this method, which
    // takes no arguments.
    const int n = ::ProximoItem(Itens.Tabela, Itens.CampoItem, CampoChave, ChaveCabecalho());
    t.Confirma();
    return n;
}

void TDMCabecalhoItens::AbreItens()
{
    const int chave = ChaveCabecalho();
    TabItens->Close();
    TabItens->SetParam(CampoChave, chave);
    TabItens->Open();
    QStringList colunas = {CampoChave, Itens.CampoItem};
    for (const TCampoItem &c : Itens.Campos)
        colunas << c.Campo;
    TParametros p;
    p.Adiciona(QStringLiteral("c"), chave);
    // A ColunasGrade of its own must still select both key fields: the list is opened with them as
    // its key, and ItemAtual reads the item number from it.
    const QString lista = Itens.ColunasGrade.isEmpty() ? colunas.join(QStringLiteral(", ")) : Itens.ColunasGrade;
    vwItens->Abre(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c").arg(lista, Itens.Tabela, CampoChave),
                  {CampoChave, Itens.CampoItem}, {{Itens.CampoItem}}, p);
}

// ---------------------------------------------------------------------------

TCadItensCabecalho::TCadItensCabecalho(QWidget *dono, TDMCabecalhoItens &dm)
    : TCadPadrao(dono, dm.Itens.NomeJanela, dm.Itens.TituloJanela, dm, dm.TabItens)
{
    // Read-only because the module assigns the number, on the new record and again when it is
    // posted.
    Campo(dm.Itens.CampoItem, dm.Itens.RotuloItem, {.SoLeitura = true, .Largura = 70});
    for (const TCampoItem &c : dm.Itens.Campos)
        Campo(c.Campo, c.Rotulo, {.Maiusculas = c.Maiusculas});
    Fecha();
}

// The item number alone is enough to find the row, as TabItens holds the items of one header. With
// TabItens closed the result is false.
bool TCadItensCabecalho::PosicionaLinha()
{
    return Dados->Active() && Dados->Locate(static_cast<TDMCabecalhoItens &>(DM).Itens.CampoItem, {CdItem});
}

// ---------------------------------------------------------------------------

TCadCabecalhoItens::TCadCabecalhoItens(QWidget *dono, const QString &nome, const QString &titulo,
                                       TDMCabecalhoItens &dm, const QString &rotuloDescricao, bool fecha)
    : TCadPadrao(dono, nome, titulo, dm), DMItens(dm)
{
    Campo(dm.CampoChave, QStringLiteral("Código"), {.SoLeitura = true, .Largura = 70});
    Campo(dm.CampoOrdem, rotuloDescricao);
    Grupo(dm.Itens.TituloGrupo);
    grdItens = new TDBGrid(this);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setModel(dm.vwItens);
    grdItens->setMinimumHeight(140);
    Linha(QString(), grdItens,
          BotoesLista(this, QStringLiteral("Item"), btnIncluirItem, btnAlterarItem, btnExcluirItem,
                      [this](int operacao) { Item(operacao); }));
    FimGrupo();
    if (fecha)
        Fecha();
    // Double-click follows the state of the Alterar button, so disabling the button also blocks
    // this way in.
    connect(grdItens, &TDBGrid::DblClick, this, [this] {
        if (btnAlterarItem->isEnabled())
            Item(1);
    });
}

void TCadCabecalhoItens::AoMostrar()
{
    // The module can outlast a window; starting from 0 keeps a key posted earlier from passing for
    // this header's.
    DMItens.CdAtual = 0;
    DMItens.AbreItens();
    grdItens->resizeColumnsToContents();
}

// Reads the list's row, not TabItens, whose own position may be on another item.
int TCadCabecalhoItens::ItemAtual() const
{
    const int linha = grdItens->LinhaAtual();
    return linha < 0 ? 0 : DMItens.vwItens->Valor(linha, DMItens.Itens.CampoItem).toInt();
}

// An override has to pass CdItem on to its window in the same way, or altering and deleting would
// not know their row.
std::unique_ptr<TCadPadrao> TCadCabecalhoItens::CriaItem(int CdItem)
{
    auto cad = std::make_unique<TCadItensCabecalho>(this, DMItens);
    cad->CdItem = CdItem;
    return cad;
}

int TCadCabecalhoItens::Item(int operacao)
{
    int resultado = 0;
    try {
        if (operacao == 0) {
            TFieldDataLink::AtualizaRegistro(*Dados);
            // Items hang on a saved header: a new one is saved first and the
            // window goes on editing it.
            if (Dados->State() == TEstadoDataSet::dsInsert) {
                // Posting sets CdAtual through AfterPost, and AbreLinha loads that row. If it
                // cannot be loaded, adding is disabled and no item window opens. Otherwise the
                // header returns to edit, and AbreItens now finds a real key where ChaveCabecalho
                // gave 0 during the insert.
                Dados->Post();
                if (!DM.AbreLinha(DMItens.CdAtual)) {
                    btnIncluirItem->setEnabled(false);
                    return 0;
                }
                Dados->Edit();
                DMItens.AbreItens();
            }
        }
        if (operacao != 0 && grdItens->LinhaAtual() < 0)
            return 0;
        const int cdItem = ItemAtual();
        // Each pass uses a fresh window. Only adding repeats, and only with IncluiEmSequencia; a
        // cancel, or an error that OperacaoLinha turned into 0, ends the loop.
        do {
            const auto cad = CriaItem(cdItem);
            resultado = OperacaoLinha(operacao, [&] { return cad->Incluir(); }, [&] { return cad->Alterar(false); },
                                      [&] { return cad->Excluir(); });
            // Reopened within the loop so the list behind already shows the item just saved when
            // the next window opens.
            if (operacao == 0 && resultado == TBrwPadrao::mrOk)
                DMItens.AbreItens();
        } while (operacao == 0 && IncluiEmSequencia && resultado == TBrwPadrao::mrOk);
    } catch (const std::exception &e) {
        MostraErro(e);
    }
    // Also reached after an error, so the list matches what is stored. The row index is taken
    // before reopening and limited to the new count: deleting the last of five rows (index 4)
    // leaves four, and the cursor goes to index 3.
    const int linha = grdItens->LinhaAtual();
    DMItens.AbreItens();
    if (linha >= 0)
        grdItens->VaiParaLinha(std::min(linha, DMItens.vwItens->rowCount() - 1));
    return resultado;
}

void TCadCabecalhoItens::done(int r)
{
    // The query belongs to the module and would stay open after the window; it is closed whatever
    // the result r.
    DMItens.TabItens->Close();
    TCadPadrao::done(r);
}

// ---------------------------------------------------------------------------

QWidget *BotoesLista(QWidget *dono, const QString &sufixo, QPushButton *&incluir, QPushButton *&alterar,
                     QPushButton *&excluir, const std::function<void(int)> &acao)
{
    auto *w = new QWidget(dono);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    incluir = new QPushButton(QStringLiteral("Incluir"), w);
    alterar = new QPushButton(QStringLiteral("Alterar"), w);
    excluir = new QPushButton(QStringLiteral("Excluir"), w);
    // Captured by value, so each button keeps its own number; the order of the loop's list is what
    // makes Incluir 0, Alterar 1 and Excluir 2.
    int operacao = 0;
    for (QPushButton *b : {incluir, alterar, excluir}) {
        // The caption is part of the object name ("btn" + "Incluir" + "Item"), so changing a
        // caption renames the button as well.
        b->setObjectName(QStringLiteral("btn") + b->text() + sufixo);
        b->setAutoDefault(false);
        v->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, w, [acao, operacao] { acao(operacao); });
        ++operacao;
    }
    v->addStretch();
    return w;
}

int OperacaoLinha(int operacao, const std::function<int()> &incluir, const std::function<int()> &alterar,
                  const std::function<bool()> &excluir)
{
    // Only EErro is shown and turned into 0; other exceptions go on to the caller, and Item
    // catches them. Any number besides 0 and 1 runs the deletion.
    try {
        if (operacao == 0)
            return incluir();
        if (operacao == 1)
            return alterar();
        return excluir() ? 1 : 0;
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return 0;
    }
}

// ---------------------------------------------------------------------------

void TCoresLinha::initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const
{
    // The base fills in the palette first, so the colour must be set after it. Indexes from a
    // model other than TModeloGrade keep their normal look.
    QStyledItemDelegate::initStyleOption(opcao, indice);
    auto *m = qobject_cast<TModeloGrade *>(const_cast<QAbstractItemModel *>(indice.model()));
    if (!m)
        return;
    const QColor cor = m_cor(*m, indice.row(), indice.column());
    if (cor.isValid())
        opcao->palette.setColor(QPalette::Text, cor);
}

QCheckBox *CaixaStatus(TCadPadrao &cad, const QString &texto)
{
    auto *c = new QCheckBox(texto, &cad);
    c->setObjectName(QStringLiteral("chkStatus"));
    // Uses clicked, not toggled: setChecked in ExibeStatus does not emit it, so showing a row does
    // not put it in edit. In a read-only window the row stays in browse and nothing is written.
    QObject::connect(c, &QCheckBox::clicked, &cad, [&cad](bool marcado) {
        TDataSet &ds = *cad.Dados;
        if (ds.State() == TEstadoDataSet::dsBrowse && !cad.SomenteLeitura())
            ds.Edit();
        if (ds.State() != TEstadoDataSet::dsBrowse)
            ds.FieldByName(QStringLiteral("InStatus")).SetValue(marcado ? 1 : 0);
    });
    return c;
}

void ExibeStatus(TCadPadrao &cad, QCheckBox *caixa)
{
    // Only 1 ticks the box.
    caixa->setChecked(cad.Dados->FieldByName(QStringLiteral("InStatus")).AsInteger() == 1);
    caixa->setEnabled(!cad.SomenteLeitura());
}

void GravaStatus(TCadPadrao &cad, QCheckBox *caixa)
{
    TDataSet &ds = *cad.Dados;
    // Gives a new row a definite 0 or 1 even if the box was never clicked. A row still in browse
    // is left alone.
    if (ds.State() == TEstadoDataSet::dsEdit || ds.State() == TEstadoDataSet::dsInsert)
        ds.FieldByName(QStringLiteral("InStatus")).SetValue(caixa->isChecked() ? 1 : 0);
}

void MostraStatus(TBrwCadastro &b)
{
    b.DBGrid1->setItemDelegate(InativosEmVermelho(&b));
    // The column is looked up and hidden again after each model reset, because its position
    // depends on the columns then loaded; a list without InStatus is left as it is.
    QObject::connect(b.DM.vw, &QAbstractItemModel::modelReset, &b, [&b] {
        const int c = b.DM.vw->IndiceCampo(QStringLiteral("InStatus"));
        if (c >= 0)
            b.DBGrid1->setColumnHidden(c, true);
    });
}

TCoresLinha *InativosEmVermelho(QObject *dono, const QString &campoStatus)
{
    // Status 1, or a list without the column, gives an invalid colour and so the grid's own; 0
    // gives red, as does null, which toInt reads as 0. The delegate belongs to dono, since a Qt
    // view does not take ownership of it.
    return new TCoresLinha(dono, [campoStatus](TModeloGrade &m, int linha, int) {
        const int coluna = m.IndiceCampo(campoStatus);
        return coluna < 0 || m.Valor(linha, coluna).toInt() == 1 ? QColor() : QColor(Qt::red);
    });
}
