/*
 * Maintains categories, each with a kind, a classification and a BDI type, whose texts come from
 * fixed tables in the code. Those tables feed the CASE expressions of the list query, the
 * description lookups and the form's combo boxes. The combos are not bound to the dataset:
 * AoMostrar loads them from the row and AntesOK writes them back. InCategoriaFiltro in the shared
 * module narrows the browse to one kind, changes its title and presets the kind of new rows.
 */
#include "UCategorias.h"

#include "UMensagens.h"
#include "URotinas.h"
#include "params/UDamParametros.h"
#include "widgets/CustomDBEdit.h"

#include <QComboBox>
#include <QLabel>

TDMCategorias *DMCategorias = nullptr;

namespace {
// Kind letter, browse name, edit list entry and the caption's suffix.
struct TTipoCategoria {
    const char *Letra, *Nome, *Lista, *Sufixo;
};
// The form fills cbTipo in this order and reads the letter back by position, so both loops must
// walk the same table. The row stores the letter, not the position.
const TTipoCategoria Tipos[] = {
    {"F", "Representada", "Fornecedor/Representada", " - Representadas"},
    {"C", "Cliente", "Cliente", " - Clientes"},
    {"T", "Transportadora", "Transportadora", " - Transportadoras"},
    {"R", "Representante", "Representante/Vendedor", " - Representantes"},
    {"P", "Produto", "Produto", " - Produtos"},
    {"I", "Insumo", "Insumo", " - Insumos"},
    {"G", "Grupo Produto/Insumo", "Grupo Produto/Insumo", " - Grupos Produto/Insumo"},
};
const char *const Classificacoes[][2] = {{"N", "Nenhum"}, {"I", "Insumo"}, {"S", "Serviço"}};
// Here the position itself is the stored number, so reordering or inserting in the middle would
// change the meaning of existing rows; new types go at the end.
const char *const TiposBdi[] = {"Não se Aplica", "Materiais", "Mão-de-Obra", "Serviços Terceirizados",
                                "Equipamentos"};

// Builds, for example, CASE InCategoria WHEN 'F' THEN 'Representada' ... END. Keys go in as given,
// so text keys must bring their own quotes, while descriptions are quoted here with apostrophes
// doubled. There is no ELSE, so an unlisted value gives NULL.
QString CaseSql(const QString &coluna, const QList<std::pair<QString, QString>> &pares)
{
    QString s = QStringLiteral("CASE ") + coluna;
    for (const auto &[de, para] : pares)
        s += QStringLiteral(" WHEN ") + de + QStringLiteral(" THEN '") + QString(para).replace('\'', "''") +
             QLatin1Char('\'');
    return s + QStringLiteral(" END");
}

QString SqlCategorias()
{
    QList<std::pair<QString, QString>> tipos, classes, bdi;
    for (const auto &t : Tipos)
        tipos.append({QStringLiteral("'%1'").arg(QLatin1String(t.Letra)), QString::fromUtf8(t.Nome)});
    for (const auto &c : Classificacoes)
        classes.append({QStringLiteral("'%1'").arg(QLatin1String(c[0])), QString::fromUtf8(c[1])});
    for (int i = 0; i < int(std::size(TiposBdi)); ++i)
        bdi.append({QString::number(i), QString::fromUtf8(TiposBdi[i])});
    // COALESCE makes a missing BDI type read as 0, as DescricaoTipoBdi does. The raw InCategoria
    // is selected besides its description; AbreConsulta hides that column.
    return QStringLiteral("SELECT CdCategoria, DsCategoria, ") + CaseSql(QStringLiteral("InCategoria"), tipos) +
           QStringLiteral(" AS DsInCategoria, ") + CaseSql(QStringLiteral("InClassificacao"), classes) +
           QStringLiteral(" AS DsClassificacao, ") + CaseSql(QStringLiteral("COALESCE(InTipoBdi, 0)"), bdi) +
           QStringLiteral(" AS DsTipoBdi, InCategoria FROM Categori");
}
} // namespace

TDMCategorias::TDMCategorias(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Categori"), QStringLiteral("CdCategoria"),
                  QStringLiteral("DsCategoria"), SqlCategorias(), true)
{
    DefineColunas({{"CdCategoria", "Código"}, {"DsCategoria", "Categoria"}, {"DsInCategoria", "Tipo Categoria"},
                   {"DsClassificacao", "Classificação"}, {"DsTipoBdi", "Classif. BDI"}});
    Obrigatorios = {{"DsCategoria", "Categoria"}};
    // A new row takes the kind the browse is filtered by. Without a filter the kind stays unset
    // here and the form preselects the first entry. "N" and 0 are the first entries of their
    // tables.
    ValoresIniciais = [this](TDataSet &ds) {
        if (!InCategoriaFiltro.isEmpty())
            ds.FieldByName(QStringLiteral("InCategoria")).SetValue(InCategoriaFiltro);
        ds.FieldByName(QStringLiteral("InClassificacao")).SetValue(QStringLiteral("N"));
        ds.FieldByName(QStringLiteral("InTipoBdi")).SetValue(0);
    };
}

// Leaves no pointer to the destroyed module behind in the global.
TDMCategorias::~TDMCategorias() { DMCategorias = nullptr; }

// The letter must match exactly, including case; an unknown one gives an empty text.
QString TDMCategorias::DescricaoTipo(const QString &letra)
{
    for (const auto &t : Tipos)
        if (letra == QLatin1String(t.Letra))
            return QString::fromUtf8(t.Nome);
    return QString();
}

QString TDMCategorias::DescricaoClassificacao(const QString &letra)
{
    for (const auto &c : Classificacoes)
        if (letra == QLatin1String(c[0]))
            return QString::fromUtf8(c[1]);
    return QString();
}

// Null counts as 0, "Não se Aplica"; 2 gives "Mão-de-Obra"; numbers outside the table, such as -1
// or 5, give an empty text.
QString TDMCategorias::DescricaoTipoBdi(const QVariant &tipo)
{
    const int i = tipo.isNull() ? 0 : tipo.toInt();
    return i >= 0 && i < int(std::size(TiposBdi)) ? QString::fromUtf8(TiposBdi[i]) : QString();
}

// ---------------------------------------------------------------------------

TCadCategorias::TCadCategorias(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadCategorias"), QStringLiteral("Cadastro de Categoria"), *DMCategorias)
{
    NivelConsultaSemOK = false;
    Campo("CdCategoria", "Código", {.SoLeitura = true, .Largura = 70});
    Campo("DsCategoria", "Categoria");
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    Linha(QStringLiteral("Tipo"), cbTipo);
    cbClassificacao = new QComboBox(this);
    cbClassificacao->setObjectName(QStringLiteral("cbClassificacao"));
    for (const auto &c : Classificacoes)
        cbClassificacao->addItem(QString::fromUtf8(c[1]));
    Linha(QStringLiteral("Classificação"), cbClassificacao);
    cbTipoBdi = new QComboBox(this);
    cbTipoBdi->setObjectName(QStringLiteral("cbTipoBdi"));
    for (const char *t : TiposBdi)
        cbTipoBdi->addItem(QString::fromUtf8(t));
    Linha(QStringLiteral("Classif. BDI"), cbTipoBdi);
    // Kept so that AoMostrar can grey the caption along with its combo; it can be looked up once
    // Linha has created the line.
    lblTipoBdi = Rotulo(QStringLiteral("cbTipoBdi"));
    Fecha();
    // activated fires for the user's choices and not for setCurrentIndex, so loading a row does
    // not count as a change.
    for (QComboBox *c : {cbTipo, cbClassificacao})
        connect(c, &QComboBox::activated, this, [this] { m_listaMudou = true; });
}

void TCadCategorias::AoMostrar()
{
    // Emptied first, so a repeated call does not add the kinds twice.
    cbTipo->clear();
    for (const auto &t : Tipos)
        cbTipo->addItem(QString::fromUtf8(t.Lista));
    const QString tipo = Dados->FieldByName(QStringLiteral("InCategoria")).AsString().trimmed();
    // An empty or unknown letter leaves index 0, the first kind; the classification below works
    // the same way.
    int i = 0;
    for (int n = 0; n < int(std::size(Tipos)); ++n)
        if (tipo == QLatin1String(Tipos[n].Letra))
            i = n;
    cbTipo->setCurrentIndex(i);
    const QString classe = Dados->FieldByName(QStringLiteral("InClassificacao")).AsString().trimmed();
    i = 0;
    for (int n = 0; n < int(std::size(Classificacoes)); ++n)
        if (classe == QLatin1String(Classificacoes[n][0]))
            i = n;
    cbClassificacao->setCurrentIndex(i);
    // The BDI type can be changed only with the works module switched on; otherwise it is shown
    // greyed.
    const bool obras = DMParametros && DMParametros->InModuloObras;
    lblTipoBdi->setEnabled(obras);
    cbTipoBdi->setEnabled(obras && !SomenteLeitura());
    cbTipoBdi->setCurrentIndex(std::max(0, Dados->FieldByName(QStringLiteral("InTipoBdi")).AsInteger()));
    cbTipo->setEnabled(!SomenteLeitura());
    cbClassificacao->setEnabled(!SomenteLeitura());
    // Reset last, so the flag covers just what the user changes after the row is shown.
    m_listaMudou = false;
}

void TCadCategorias::AntesOK()
{
    // A row merely being viewed has nothing to write, and its fields must not be set.
    if (Dados->State() != TEstadoDataSet::dsEdit && Dados->State() != TEstadoDataSet::dsInsert)
        return;
    // A combo without a selection reports -1; max turns that into 0 so the table is not read out
    // of range. Position 1 stores "C".
    Dados->FieldByName(QStringLiteral("InCategoria"))
        .SetValue(QString::fromLatin1(Tipos[std::max(0, cbTipo->currentIndex())].Letra));
    Dados->FieldByName(QStringLiteral("InClassificacao"))
        .SetValue(QString::fromLatin1(Classificacoes[std::max(0, cbClassificacao->currentIndex())][0]));
    // The position is stored directly, the counterpart of the number order in TiposBdi.
    Dados->FieldByName(QStringLiteral("InTipoBdi")).SetValue(std::max(0, cbTipoBdi->currentIndex()));
}

void TCadCategorias::btnCancelaClick()
{
    // A list changed counts as a change of the row.
    if (m_listaMudou && !SomenteLeitura()) {
        try {
            // Passes on what is still being typed. A value that cannot be converted is ignored,
            // since it must not keep the user from cancelling.
            TFieldDataLink::AtualizaRegistro(*Dados);
        } catch (const std::exception &) {
        }
        // Declining leaves the form open with its flag still set, so the next attempt asks again.
        if (!Pergunta(MsgConfirmaCancelamento))
            return;
        // The row's changes are dropped before the form closes, and PodeFechar is set before
        // done().
        Dados->Cancel();
        PodeFechar = true;
        done(TBrwPadrao::mrCancel);
        return;
    }
    TCadPadrao::btnCancelaClick();
}

// ---------------------------------------------------------------------------

TBrwCategorias::TBrwCategorias(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwCategorias"), QStringLiteral("Consulta de Categorias"),
                   ModuloBrowse(DMCategorias), [](QWidget *d) { return std::make_unique<TCadCategorias>(d); })
{
    ConfiguraForm(this, DMParametros ? DMParametros->DsFontePadrao : QString(), -1);
}

void TBrwCategorias::FormShow()
{
    TBrwCadastro::FormShow();
    QString titulo = QStringLiteral("Consulta de Categorias");
    // With the filter "C" the title becomes "Consulta de Categorias - Clientes"; an empty filter
    // matches no letter and leaves the plain title.
    for (const auto &t : Tipos)
        if (DMCategorias->InCategoriaFiltro == QLatin1String(t.Letra))
            titulo += QString::fromUtf8(t.Sufixo);
    setWindowTitle(titulo);
}

void TBrwCategorias::AbreConsulta()
{
    QStringList ocultos{QStringLiteral("InCategoria")};
    if (!(DMParametros && DMParametros->InModuloObras))
        ocultos << QStringLiteral("DsTipoBdi");
    // The columns to hide are named before the grid is opened: the raw letter, and the BDI type
    // when the works module is off.
    DM.vw->OcultaCampos(ocultos);
    // A copy, so the added WHERE does not stay in the module's query and pile up on the next
    // opening.
    QString sql = DM.SqlLista;
    TParametros p;
    if (!DMCategorias->InCategoriaFiltro.isEmpty()) {
        sql += QStringLiteral(" WHERE InCategoria = :InCategoria");
        p.Adiciona(QStringLiteral("InCategoria"), DMCategorias->InCategoriaFiltro);
    }
    AbreGrade(*DM.vw, sql, {DM.CampoChave}, p);
}

QVariant EscolheCategoria(QWidget *dono, const QString &InCategoria)
{
    TBrwCategorias b(dono);
    // The order matters: the browse's constructor obtains the module through ModuloBrowse, and the
    // filter must be in place before Executa shows the list. An empty kind lists every category.
    DMCategorias->InCategoriaFiltro = InCategoria;
    return b.Executa(false, false) == TBrwPadrao::mrOk ? b.ChaveSelecionada : QVariant();
}
