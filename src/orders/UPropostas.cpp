/*
 * Keeps proposal models made of numbered clauses: stores them, edits them in windows, lists them
 * in a browse and prints one with its pictures. The browse opens the model window, which opens the
 * clause window for one number; all of them work on the data module in DMPropostas, so it must
 * exist before any of them is built. Its InTipo decides which models are listed and which kind a
 * new one gets. Renumbering and deletion go straight to the server, so the window closes the
 * affected dataset first and reopens it afterwards. Window and print read pictures through the
 * same function.
 */
#include "UPropostas.h"

#include "UMensagens.h"
#include "dialogs/USelDiretorio.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/StoredProc.h"
#include "data/Transacao.h"
#include "orders/UObras.h"
#include "params/UDamParametros.h"
#include "registries/URegistraCadastros.h"
#include "report/UPreview.h"
#include "widgets/CustomDBEdit.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TDMPropostas *DMPropostas = nullptr;

namespace {
const QString Clausula = QStringLiteral("DsClausula");
const QString Figura = QStringLiteral("DsFigura");
constexpr int TamanhoResumo = 100;  // characters of a clause shown in the list
} // namespace

TDMPropostas::TDMPropostas(QObject *dono)
    : TDMCabecalhoItens(dono, QStringLiteral("Modeprop"), QStringLiteral("CdModelo"), QStringLiteral("DsModelo"),
                        QStringLiteral("Descrição"),
                        {QStringLiteral("IModeprop"), QStringLiteral("CdItem"), QStringLiteral("Número"), {},
                         QStringLiteral("CadItensPropostas"), QStringLiteral("Cadastro de Item"),
                         QStringLiteral(" Cláusulas "),
                         QStringLiteral("CdModelo, CdItem, LEFT(DsClausula, %1) AS DsClausulaCalc").arg(TamanhoResumo)})
{
    // InTipo is read through the module when a row is inserted, not when this handler is set, so a
    // later change of it applies to the next new model.
    ValoresIniciais = [this](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("InStatus")).SetValue(1);
        ds.FieldByName(QStringLiteral("InTipo")).SetValue(InTipo);
    };
    vwItens->DefineTitulo(QStringLiteral("CdItem"), QStringLiteral("Número"));
    vwItens->DefineTitulo(QStringLiteral("DsClausulaCalc"), QStringLiteral("Texto"));
    TabItens->AddCampoCalculado(QStringLiteral("DsClausulaCalc"), TTipoCampo::Texto);
    // Cuts to the same length as the LEFT in the item query, under the same column name: a clause
    // of 250 characters shows its first 100 either way.
    TabItens->OnCalcFields = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("DsClausulaCalc")) = ds.FieldByName(Clausula).AsString().left(TamanhoResumo);
    };
    // The handler already installed by the base is copied before it is replaced, then called at
    // the end of the new one. Without the copy its work would be lost. A clause that is empty or
    // only spaces throws first, so the base handler does not run for it.
    const TDataSet::Evento numera = TabItens->BeforePost;
    TabItens->BeforePost = [numera](TDataSet &ds) {
        if (ds.FieldByName(Clausula).AsString().trimmed().isEmpty())
            throw EErroValidacao(Clausula, FormataMsg(MsgNaoInformado, {QStringLiteral("Cláusula")}));
        numera(ds);
    };
}

TDMPropostas::~TDMPropostas() { DMPropostas = nullptr; }

int TDMPropostas::MoveClausula(int CdModelo, int CdItem, QChar Direcao)
{
    // Anything but 'A' or 'a' counts as down.
    const bool acima = Direcao.toUpper() == QLatin1Char('A');
    // Clause 1 cannot go up and numbers start at 1, so these cases return 0 before the database is
    // touched.
    if (CdItem <= 0 || (acima && CdItem <= 1))
        return 0;
    const int vizinho = acima ? CdItem - 1 : CdItem + 1;
    // Clause numbers start at 1, so a negative one is free whatever the
    // numbers reached.
    const int temporario = -CdItem;
    // Gives back the number of rows changed, which is how the first step below learns whether the
    // clause still exists.
    const auto renumera = [CdModelo](int de, int para) {
        return Executa(QStringLiteral("UPDATE IModeprop SET CdItem = :Para WHERE CdModelo = :CdModelo AND CdItem = :De"),
                       {{QStringLiteral("Para"), para}, {QStringLiteral("CdModelo"), CdModelo}, {QStringLiteral("De"), de}})
            .numRowsAffected();
    };
    // Moving clause 3 up: 3 becomes -3, 2 becomes 3, -3 becomes 2, and 2 is returned. The detour
    // through the negative number keeps the two clauses from ever sharing a number. The steps
    // stand only once Confirma is reached.
    TTransacao t;
    if (renumera(CdItem, temporario) == 0)
        return 0;  // another workstation deleted it meanwhile
    renumera(vizinho, CdItem);
    renumera(temporario, vizinho);
    t.Confirma();
    return vizinho;
}

void TDMPropostas::ExcluiModelo(int CdModelo)
{
    // The deletion is left entirely to the stored procedure, which gets just the model code.
    // TCadPropostas::Excluir closes the model table around this call and shows the error, if there
    // is one.
    TStoredProc sp;
    sp.ProcedureName = QStringLiteral("SPExcluirProposta");
    sp.SetParam(QStringLiteral("@CdModelo"), CdModelo);
    sp.ExecProc();
}

// ---------------------------------------------------------------------------
// Clause window

std::function<QString(QWidget *)> TCadItensPropostas::EscolheArquivo;

TCadItensPropostas::TCadItensPropostas(QWidget *dono, TDMPropostas &dm)
    : TCadPadrao(dono, QStringLiteral("CadItensPropostas"), QStringLiteral("Cadastro de Item"), dm, dm.TabItens)
{
    Grupo(QStringLiteral("Item"));
    Campo(QStringLiteral("CdItem"), QStringLiteral("Número"), {.SoLeitura = true, .Largura = 70});
    FimGrupo();

    pgItens = new QTabWidget(this);
    pgItens->setObjectName(QStringLiteral("pgItens"));
    // The memo is not created through Campo, so this class loads it in AoMostrar and copies its
    // text back in the textChanged handler below.
    DsClausula = new QPlainTextEdit(pgItens);
    DsClausula->setObjectName(Clausula);
    DsClausula->setTabChangesFocus(true);
    DsClausula->setMinimumSize(520, 220);
    pgItens->addTab(DsClausula, QStringLiteral("Texto"));

    auto *pagina = new QWidget(pgItens);
    auto *grade = new QGridLayout(pagina);
    grade->setColumnStretch(1, 1);
    // Campo places its controls in m_grade, so the member points to the tab's grid while the
    // picture field is created. It must be put back before the window goes on being laid out, or
    // later fields would land on this tab.
    QGridLayout *principal = m_grade;
    m_grade = grade;
    sbFigura = new QToolButton(pagina);
    sbFigura->setObjectName(QStringLiteral("sbFigura"));
    sbFigura->setText(QStringLiteral("..."));
    sbFigura->setToolTip(QStringLiteral("Consulta Arquivos de Imagem"));
    Campo(Figura, QStringLiteral("Figura/Imagem"));
    // The last row is the one Campo has just filled, so the button sits beside the path; the
    // picture then takes a new row below, across all three columns.
    grade->addWidget(sbFigura, grade->rowCount() - 1, 2);
    imgFigura = new QLabel(pagina);
    imgFigura->setObjectName(QStringLiteral("imgFigura"));
    imgFigura->setAlignment(Qt::AlignCenter);
    imgFigura->setMinimumSize(320, 180);
    imgFigura->setFrameShape(QFrame::StyledPanel);
    grade->addWidget(imgFigura, grade->rowCount(), 0, 1, 3);
    m_grade = principal;
    pgItens->addTab(pagina, QStringLiteral("Figura"));
    m_principal->addWidget(pgItens, m_principal->rowCount(), 0, 1, 4);
    Fecha();

    // The memo is the field: what is typed goes straight to the row.
    connect(DsClausula, &QPlainTextEdit::textChanged, this, [this] {
        // Loading the text in AoMostrar also fires this signal. Outside edit and insert the row
        // cannot take a value, so nothing is written.
        if (Dados->State() != TEstadoDataSet::dsEdit && Dados->State() != TEstadoDataSet::dsInsert)
            return;
        // Only the first 4000 characters reach the row: of 4100 typed, the last 100 are not
        // stored. A text equal to the field's is not written again.
        const QString texto = DsClausula->toPlainText().left(4000);
        if (texto != Dados->FieldByName(Clausula).AsString())
            Dados->FieldByName(Clausula).SetValue(texto);
    });
    // A path typed by hand and one chosen with the button both arrive here, so the picture follows
    // the field whatever changed it.
    connect(Dados, &TDataSet::CampoMudou, this, [this](TField *campo) {
        if (campo && campo->FieldName().compare(Figura, Qt::CaseInsensitive) == 0)
            MostraFigura();
    });
    connect(sbFigura, &QToolButton::clicked, this, [this] {
        const QString arquivo =
            EscolheArquivo ? EscolheArquivo(this)
                           : QFileDialog::getOpenFileName(
                                 this, QString(), PastaInicialArquivos(),
                                 QStringLiteral("All (*.jpeg *.jpg *.bmp *.ico *.emf *.wmf);;JPEG Image File (*.jpeg);;"
                                                "JPEG Image File (*.jpg);;Bitmaps (*.bmp);;Icons (*.ico);;"
                                                "Enhanced Metafiles (*.emf);;Metafiles (*.wmf)"));
        // A cancelled choice gives an empty name and leaves the field as it was.
        if (arquivo.isEmpty() || SomenteLeitura())
            return;
        // Edit and SetValue can throw, and an exception must not leave a Qt slot, so the error is
        // shown here. A row that is only being browsed has to enter edit before it takes the path.
        try {
            if (Dados->State() == TEstadoDataSet::dsBrowse)
                Dados->Edit();
            Dados->FieldByName(Figura).SetValue(arquivo);
        } catch (const std::exception &e) {
            MostraErro(e);
        }
    });
}

void TCadItensPropostas::showEvent(QShowEvent *e)
{
    TCadPadrao::showEvent(e);
    // The text is what the window is for.
    if (!e->spontaneous())
        DsClausula->setFocus();
}

bool TCadItensPropostas::PosicionaLinha()
{
    // CdItem is set by TCadPropostas::CriaItem after construction. The result is false when the
    // items are closed or the clause is no longer among them.
    return Dados->Active() && Dados->Locate(QStringLiteral("CdItem"), {CdItem});
}

void TCadItensPropostas::AoMostrar()
{
    DsClausula->setPlainText(Dados->FieldByName(Clausula).AsString());
    DsClausula->setReadOnly(SomenteLeitura());
    sbFigura->setEnabled(!SomenteLeitura());
    pgItens->setCurrentIndex(0);
    MostraFigura();
}

void TCadItensPropostas::MostraFigura()
{
    // A closed dataset counts as an empty path, which yields a null image and clears the picture
    // of the previous clause.
    const QImage imagem = LeFiguraClausula(Dados->Active() ? Dados->FieldByName(Figura).AsString() : QString());
    if (imagem.isNull()) {
        imgFigura->clear();
        return;
    }
    // Pictures are only ever shrunk, keeping their proportions: in a label of 320 x 180, one of
    // 640 x 480 is drawn at 240 x 180 and one of 100 x 50 stays as it is.
    imgFigura->setPixmap(QPixmap::fromImage(
        imagem.width() > imgFigura->width() || imagem.height() > imgFigura->height()
            ? imagem.scaled(imgFigura->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : imagem));
}

bool TCadItensPropostas::eventFilter(QObject *objeto, QEvent *evento)
{
    // Enter in the clause text breaks the line.
    if (objeto == DsClausula && evento->type() == QEvent::KeyPress) {
        // Covers the main Enter and the keypad one. Returning false lets the key go on to the memo
        // without asking the base filter.
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            return false;
    }
    return TCadPadrao::eventFilter(objeto, evento);
}

QImage LeFiguraClausula(const QString &arquivo)
{
    // The path as stored: no other folder is tried and only plain files are read.
    if (arquivo.trimmed().isEmpty() || !QFileInfo(arquivo).isFile())
        return QImage();
    QImageReader leitor(arquivo);
    // Applies the rotation stored in the file, so a photograph taken sideways appears upright. A
    // file that cannot be decoded gives a null image, which both callers treat as no picture.
    leitor.setAutoTransform(true);
    return leitor.read();
}

// ---------------------------------------------------------------------------
// Model window

TCadPropostas::TCadPropostas(QWidget *dono)
    : TCadCabecalhoItens(dono, QStringLiteral("CadPropostas"), QStringLiteral("Cadastro de Proposta"), *DMPropostas,
                         QStringLiteral("Descrição"), false)
{
    IncluiEmSequencia = true;
    chkStatus = CaixaStatus(*this, QStringLiteral("Ativo/Inativo"));
    // Beside the description.
    m_principal->addWidget(chkStatus, 1, 2, 1, 2);
    // Relies on the base class laying out its item buttons in a vertical box; the cast is not
    // checked at run time.
    auto *botoes = static_cast<QVBoxLayout *>(btnIncluirItem->parentWidget()->layout());
    const auto seta = [&](const char *nome, const char *dica, Qt::ArrowType tipo, char direcao) {
        auto *b = new QToolButton(btnIncluirItem->parentWidget());
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(QString::fromUtf8(dica));
        b->setArrowType(tipo);
        // Inserting before the last entry of the layout keeps that entry at the bottom and puts
        // the down arrow under the up arrow.
        botoes->insertWidget(botoes->count() - 1, b);
        // The direction is captured by value because the click comes long after this helper has
        // returned.
        connect(b, &QToolButton::clicked, this, [this, direcao] { MoveClausula(QLatin1Char(direcao)); });
        return b;
    };
    sbAcima = seta("sbAcima", "Um para cima", Qt::UpArrow, 'A');
    sbAbaixo = seta("sbAbaixo", "Um para baixo", Qt::DownArrow, 'B');
    grdItens->horizontalHeader()->setStretchLastSection(true);
    grdItens->setMinimumWidth(520);
    setTabOrder(Edit(QStringLiteral("DsModelo")), chkStatus);
    setTabOrder(chkStatus, grdItens);
    Fecha();
}

std::unique_ptr<TCadPadrao> TCadPropostas::CriaItem(int CdItem)
{
    // The number must be set before the window is used, since PosicionaLinha looks the clause up
    // by it. The caller owns the window.
    auto cad = std::make_unique<TCadItensPropostas>(this, *DMPropostas);
    cad->CdItem = CdItem;
    return cad;
}

void TCadPropostas::AoMostrar()
{
    TCadCabecalhoItens::AoMostrar();
    // The check box is filled from the row here and written back to it in AntesOK.
    ExibeStatus(*this, chkStatus);
}

void TCadPropostas::AntesOK()
{
    GravaStatus(*this, chkStatus);
}

void TCadPropostas::MoveClausula(QChar Direcao)
{
    const int atual = ItemAtual();
    // Without a current clause, or while the model itself is still being inserted, the arrows do
    // nothing.
    if (atual <= 0 || Dados->State() == TEstadoDataSet::dsInsert)
        return;
    const int modelo = DMItens.ChaveCabecalho();
    // The renumbering bypasses this dataset, so it is closed before and reopened after, also on
    // failure, and the list then shows what the server holds.
    DMItens.TabItens->Close();
    int destino = atual;
    try {
        destino = TDMPropostas::MoveClausula(modelo, atual, Direcao);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    DMItens.AbreItens();
    // After an error the target is still the old number, and a 0 for nothing moved falls back to
    // it too, so the selection stays on the same clause. If that clause is gone, no row is
    // selected here.
    const int linha = DMItens.vwItens->LocalizaChave({modelo, destino > 0 ? destino : atual});
    if (linha >= 0)
        grdItens->VaiParaLinha(linha);
}

bool TCadPropostas::Excluir()
{
    if (!Pergunta(MsgConfirmaExclusao))
        return false;
    // The constructor passed *DMPropostas to the base, so DMItens really is this type.
    auto &dm = static_cast<TDMPropostas &>(DMItens);
    dm.CdModeloAtual = dm.ChaveAtual.toInt();
    // Reopened below whether or not the deletion worked, so the caller finds the table open in
    // both cases.
    dm.TabPropostas->Close();
    bool excluiu = true;
    try {
        dm.ExcluiModelo(dm.CdModeloAtual);
    } catch (const EErro &e) {
        excluiu = false;
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    dm.TabPropostas->Open();
    return excluiu;
}

// ---------------------------------------------------------------------------
// Browse

TBrwPropostas::TBrwPropostas(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwPropostas"), QStringLiteral("Consulta Propostas"),
                   ModuloBrowse(DMPropostas), [](QWidget *d) { return std::make_unique<TCadPropostas>(d); })
{
}

void TBrwPropostas::AbreConsulta()
{
    // InTipo is read each time the list is opened, and only models of that kind appear.
    AbreGrade(*DM.vw, QStringLiteral("SELECT CdModelo, DsModelo FROM Modeprop WHERE InTipo = :InTipo"),
              {DM.CampoChave}, {{QStringLiteral("InTipo"), DMPropostas->InTipo}});
}

void TBrwPropostas::Excluir(const QVariant &Chave)
{
    // The window is created just to run its question and deletion and is never shown. It takes the
    // model from ChaveAtual, so the key has to be set first.
    DM.ChaveAtual = Chave;
    TCadPropostas(this).Excluir();
}

void TBrwPropostas::tbImprimirClick()
{
    const QVariant chave = ChaveLinhaAtual();
    // An empty list or a row without a valid code prints nothing.
    if (chave.isNull() || chave.toInt() <= 0)
        return;
    // A local object is enough because ImprimirModelo returns only when the preview is closed.
    TRelLayoutProposta rel;
    rel.ImprimirModelo(chave.toInt(), DMPropostas->InTipo);
}

// ---------------------------------------------------------------------------
// Print

TRelLayoutProposta::TRelLayoutProposta(QObject *dono) : QObject(dono)
{
    setObjectName(QStringLiteral("RelLayoutProposta"));
}

std::shared_ptr<const TPaginasRelatorio> TRelLayoutProposta::Prepara(int CdModelo, int InTipo)
{
    Q_UNUSED(InTipo);
    TRelatorio rel;
    rel.Titulo = QStringLiteral("Proposta");
    rel.Papel = TTamanhoPapel::A4;
    rel.Orientacao = TOrientacaoPapel::Retrato;
    const double largura = rel.LarguraUtil();

    // Model 12 called "Padrão" is titled "Padrão [12]"; without the parameters module the name is
    // empty and only the number shows.
    const QString descricao = DMParametros ? DMParametros->DescricaoModeloProposta(CdModelo) : QString();
    TRelRotulo *titulo = rel.BandaTitulo(12)->Rotulo(0, 2, largura, 7,
                                                     descricao + QStringLiteral(" [") + QString::number(CdModelo) +
                                                         QStringLiteral("]"),
                                                     Qt::AlignHCenter);
    titulo->Fonte.Tamanho = 14;
    titulo->Fonte.Negrito = true;

    TQuery itens;
    itens.SQL = QStringLiteral("SELECT DsClausula, DsFigura FROM IModeprop WHERE CdModelo = :CdModelo ORDER BY CdItem");
    itens.SetParam(QStringLiteral("CdModelo"), CdModelo);
    itens.Open();
    // The report steps through this query and the handlers below read its current row. They hold
    // it by reference, so rendering must finish before this method returns, as it does in the last
    // line.
    rel.Linhas = LinhasDe(itens);

    // A little space above each clause sets the paragraphs apart.
    TRelBanda *detalhe = rel.Detalhe(7.5);
    auto *texto = detalhe->Adiciona<TRelMemo>(0, 2.5, largura, 5);
    texto->Fonte.Tamanho = 10;
    detalhe->AntesImprimir = [&itens, texto](TRelBanda &) {
        // Dropping the carriage returns makes both line-ending styles split alike: "a\r\nb" gives
        // the two lines "a" and "b".
        texto->Linhas = itens.FieldByName(Clausula).AsString().remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
        return true;
    };
    // The picture below the clause, at its own size (smaller when it would
    // not fit the page).
    TRelBanda *banda = detalhe->AdicionaFilha(0);
    auto *figura = banda->Adiciona<TRelImagem>(0, 0, 0, 0);
    figura->Ampliar = false;
    // Page height between the margins, less 20 mm: with margins of 10 mm on A4, 297 - 20 - 20 =
    // 257 mm.
    const double alturaUtil = rel.TamanhoPaginaMm().height() - rel.Margens.top() - rel.Margens.bottom() - 20;
    banda->AntesImprimir = [&itens, figura, largura, alturaUtil](TRelBanda &b) {
        figura->Imagem = LeFiguraClausula(itens.FieldByName(Figura).AsString());
        // A clause without a readable picture takes no space. The height is reset because the band
        // still has that of the previous picture.
        if (figura->Imagem.isNull()) {
            b.Altura = 0;
            return false;
        }
        const QImage &i = figura->Imagem;
        // Dots per millimetre, taken as 96 per inch when the image states no resolution. At that
        // rate 960 x 480 pixels measure 254 x 127 mm; on a usable width of 190 mm they shrink to
        // 190 x 95.
        const double pontosMm = i.dotsPerMeterX() > 0 ? i.dotsPerMeterX() / 1000.0 : 96 / 25.4;
        const double pontosMmY = i.dotsPerMeterY() > 0 ? i.dotsPerMeterY() / 1000.0 : 96 / 25.4;
        QSizeF tamanho(i.width() / pontosMm, i.height() / pontosMmY);
        if (tamanho.width() > largura || tamanho.height() > alturaUtil)
            tamanho.scale(largura, alturaUtil, Qt::KeepAspectRatio);
        // Leaves 1 mm above and 1 mm below the picture, hence the 2 added to the band: a picture
        // 95 mm high makes a band of 97.
        figura->Ret = QRectF(0, 1, tamanho.width(), tamanho.height());
        b.Altura = tamanho.height() + 2;
        return true;
    };
    return rel.Prepara();
}

void TRelLayoutProposta::ImprimirModelo(int CdModelo, int InTipo)
{
    TPreview::MostraEAguarda(Prepara(CdModelo, InTipo));
}

// ---------------------------------------------------------------------------

void RegistraPropostasObras()
{
    RegistraBrowseEEscolha<TBrwPropostas>(QStringLiteral("TBrwPropostas"));
    RegistraBrowseEEscolha<TBrwObras>(QStringLiteral("TBrwObras"));
}
