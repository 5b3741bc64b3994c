/*
 * Maintains two small tables, order status names and movement codes, each through a data module,
 * an edit window and a browse. One-letter codes are stored in the row and shown as words: parallel
 * lists of letters and texts drive the SQL of the browse, the calculated fields and the combo
 * boxes alike. An edit window loads its controls from the row in AoMostrar and writes them back in
 * AntesOK, while a combo choice goes to the row at once. The edit windows work on the global
 * modules, which must exist before a window is built. The registration function at the end also
 * calls those of the other order windows.
 */
#include "UTabelaStatus.h"
#include "registries/URegistraCadastros.h"

#include "orders/UBrwPedidos.h"
#include "orders/UCadPedidos.h"
#include "orders/UEntregasPedido.h"
#include "orders/UPropostas.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"

#include <QCheckBox>
#include <QComboBox>

TDMTabelaStatus *DMTabelaStatus = nullptr;
TDMCodigosMovimentacao *DMCodigosMovimentacao = nullptr;

namespace {
// Finds the letter's position in one list and returns the text at the same position in the other,
// ignoring case and outer blanks: " c " with the status lists gives index 1, "Pedidos de Compra".
// An empty or unknown letter gives an empty string. Both lists must have the same length and
// order.
QString Descricao(const QStringList &letras, const QStringList &textos, const QString &letra)
{
    const int i = letra.isEmpty() ? -1 : int(letras.indexOf(letra.trimmed().toUpper()));
    return i < 0 ? QString() : textos[i];
}

// "CASE col WHEN 'V' THEN 'Pedidos de Venda' ... END", for the browse's list.
QString CasoSql(const char *coluna, const QStringList &letras, const QStringList &textos)
{
    QString s = QStringLiteral("CASE %1").arg(QLatin1String(coluna));
    // Letters and texts are placed between the SQL quotes as they are, so the lists must not
    // contain an apostrophe.
    for (int i = 0; i < letras.size(); ++i)
        s += QStringLiteral(" WHEN '%1' THEN '%2'").arg(letras[i], textos[i]);
    return s + QStringLiteral(" ELSE '' END");
}

QString SimSql(const char *coluna)
{
    return QStringLiteral("CASE WHEN %1 = 1 THEN 'Sim' ELSE '' END").arg(QLatin1String(coluna));
}
} // namespace

// The position ties the two lists together, here and in the combo box. A new kind needs its text
// and its letter at the same index; changing a letter would orphan the rows already stored with
// it.
const QStringList TDMTabelaStatus::Categorias{QStringLiteral("Pedidos de Venda"), QStringLiteral("Pedidos de Compra"),
                                              QStringLiteral("Títulos"), QStringLiteral("Ordens de Produção")};
const QStringList TDMTabelaStatus::Letras{QStringLiteral("V"), QStringLiteral("C"), QStringLiteral("T"),
                                          QStringLiteral("O")};

QString TDMTabelaStatus::DescricaoCategoria(const QString &InCategoria)
{
    return Descricao(Letras, Categorias, InCategoria);
}

TDMTabelaStatus::TDMTabelaStatus(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("TabelaStatus"), QStringLiteral("CdStatus"),
                  QStringLiteral("DsStatus"),
                  QStringLiteral("SELECT CdStatus, DsStatus, %1 AS DsCategoria FROM TabelaStatus")
                      .arg(CasoSql("InCategoria", Letras, Categorias)),
                  true)
{
    DefineColunas({{"CdStatus", "Código"}, {"DsStatus", "Status"}, {"DsCategoria", "Tipo Status"}});
    Obrigatorios = {{"DsStatus", "Status"}};
    Tab->AddCampoCalculado(QStringLiteral("DsCategoria"), TTipoCampo::Texto);
    // Gives the open row the same wording that the SELECT above produces for the list. Both draw
    // on the same two lists, so the browse and the edit window agree.
    Tab->OnCalcFields = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("DsCategoria")) =
            DescricaoCategoria(ds.FieldByName(QStringLiteral("InCategoria")).AsString());
    };
}

// Clears the global pointer so that no code finds a destroyed module through it.
TDMTabelaStatus::~TDMTabelaStatus() { DMTabelaStatus = nullptr; }

// The base receives a reference taken from DMTabelaStatus, so the module must already exist when
// this window is created.
TCadTabelaStatus::TCadTabelaStatus(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadTabelaStatus"), QStringLiteral("Cadastro de Status"), *DMTabelaStatus)
{
    Campo(QStringLiteral("DsStatus"), QStringLiteral("Status"), {.Maiusculas = false, .Largura = 300});
    cbCategoria = new QComboBox(this);
    cbCategoria->setObjectName(QStringLiteral("cbCategoria"));
    Linha(QStringLiteral("Tipo"), cbCategoria);
    // A change of kind is a change of the row (Cancela asks).
    connect(cbCategoria, &QComboBox::activated, this, [this](int i) {
        // Fields are written only while the row is being edited or inserted. The signal is
        // activated, which fires on a user's choice and not on setCurrentIndex, so AoMostrar can
        // position the combo without changing the row.
        if (i >= 0 && (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert))
            Dados->FieldByName(QStringLiteral("InCategoria")) = TDMTabelaStatus::Letras[i];
    });
    Fecha();
}

// Refills the combo and selects the row's kind. An empty or unknown letter selects index 0,
// "Pedidos de Venda", without writing it to the row; AntesOK does that.
void TCadTabelaStatus::AoMostrar()
{
    cbCategoria->clear();
    cbCategoria->addItems(TDMTabelaStatus::Categorias);
    const int i = int(TDMTabelaStatus::Letras.indexOf(Dados->FieldByName(QStringLiteral("InCategoria")).AsString()));
    cbCategoria->setCurrentIndex(i < 0 ? 0 : i);
}

void TCadTabelaStatus::AntesOK()
{
    // Stores the kind on display even if the user never touched the combo, so a new row left at
    // the first entry is saved as "V". With no current entry, index -1, value() also falls back to
    // "V".
    if (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert)
        Dados->FieldByName(QStringLiteral("InCategoria")) =
            TDMTabelaStatus::Letras.value(cbCategoria->currentIndex(), QStringLiteral("V"));
}

// The lambda builds a fresh edit window whenever the browse asks for one.
TBrwTabelaStatus::TBrwTabelaStatus(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwTabelaStatus"), QStringLiteral("Consulta de Tabela de Status"),
                   ModuloBrowse(DMTabelaStatus), [](QWidget *d) { return std::make_unique<TCadTabelaStatus>(d); })
{
}

// ---------------------------------------------------------------- movement codes

const QStringList TDMCodigosMovimentacao::Tipos{QStringLiteral("Entrada"), QStringLiteral("Saída"),
                                                QStringLiteral("Venda")};
// Same pairing by position as for the status lists: index 1 is "S" here and "Saída" in Tipos.
const QStringList TDMCodigosMovimentacao::Letras{QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("V")};

QString TDMCodigosMovimentacao::DescricaoTipo(const QString &InTipo) { return Descricao(Letras, Tipos, InTipo); }

// The five texts go into the SELECT in one arg() call, so a percent sign inside one of them would
// not be taken for another placeholder. The aliases must match the column names defined below.
TDMCodigosMovimentacao::TDMCodigosMovimentacao(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("CodigoMovimentacao"),
                  QStringLiteral("CdMovimentacao"), QStringLiteral("DsMovimentacao"),
                  QStringLiteral("SELECT CdMovimentacao, DsMovimentacao, %1 AS DsTipo, %2 AS DsIcms, %3 AS DsIpi,"
                                 " %4 AS DsSt, %5 AS DsTrocaNcm FROM CodigoMovimentacao")
                      .arg(CasoSql("InTipo", Letras, Tipos), SimSql("InIcms"), SimSql("InIpi"), SimSql("InSt"),
                           SimSql("InTrocaNcm")),
                  true)
{
    DefineColunas({{"CdMovimentacao", "Código"}, {"DsMovimentacao", "Descrição"}, {"DsTipo", "Tipo"},
                   {"DsIcms", "ICMS"}, {"DsIpi", "IPI"}, {"DsSt", "ST"}, {"DsTrocaNcm", "Troca NCM"}});
    Obrigatorios = {{"DsMovimentacao", "Descrição"}};
    for (const char *c : {"DsTipo", "DsIcms", "DsIpi", "DsSt", "DsTrocaNcm"})
        Tab->AddCampoCalculado(QLatin1String(c), TTipoCampo::Texto);
    Tab->OnCalcFields = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("DsTipo")) = DescricaoTipo(ds.FieldByName(QStringLiteral("InTipo")).AsString());
        // Builds both field names from one stem: "Icms" reads InIcms and fills DsIcms with "Sim"
        // for 1 and with nothing for any other value. A new flag therefore needs an In column and
        // a Ds calculated field with the same stem.
        for (const char *c : {"Icms", "Ipi", "St", "TrocaNcm"})
            ds.FieldByName(QStringLiteral("Ds") + QLatin1String(c)) =
                ds.FieldByName(QStringLiteral("In") + QLatin1String(c)).AsInteger() == 1 ? QStringLiteral("Sim")
                                                                                          : QString();
    };
}

TDMCodigosMovimentacao::~TDMCodigosMovimentacao() { DMCodigosMovimentacao = nullptr; }

TCadCodigosMovimentacao::TCadCodigosMovimentacao(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadCodigosMovimentacao"), QStringLiteral("Cadastro de Código de Movimentação"),
                 *DMCodigosMovimentacao)
{
    Campo(QStringLiteral("DsMovimentacao"), QStringLiteral("Descrição"), {.Largura = 300});
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems(TDMCodigosMovimentacao::Tipos);
    Linha(QStringLiteral("Tipo Código"), cbTipo);
    connect(cbTipo, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert))
            Dados->FieldByName(QStringLiteral("InTipo")) = TDMCodigosMovimentacao::Letras[i];
    });
    // Makes a check box on a line without a label, as the question is the box's own text. The
    // boxes are not connected to the row; their state reaches it in AntesOK.
    auto caixa = [this](const char *nome, const char *texto) {
        auto *c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QLatin1String(nome));
        Linha(QString(), c);
        return c;
    };
    cbIcms = caixa("cbIcms", "Possui ICMS ?");
    cbIpi = caixa("cbIpi", "Possui IPI ?");
    cbSt = caixa("cbSt", "Possui ST ?");
    cbTrocaNcm = caixa("cbTrocaNcm", "Troca NCM ?");
    Fecha();
}

void TCadCodigosMovimentacao::AoMostrar()
{
    cbIcms->setChecked(Dados->FieldByName(QStringLiteral("InIcms")).AsInteger() == 1);
    cbIpi->setChecked(Dados->FieldByName(QStringLiteral("InIpi")).AsInteger() == 1);
    cbSt->setChecked(Dados->FieldByName(QStringLiteral("InSt")).AsInteger() == 1);
    cbTrocaNcm->setChecked(Dados->FieldByName(QStringLiteral("InTrocaNcm")).AsInteger() == 1);
    // An empty or unknown type gives -1, which leaves the combo blank instead of suggesting a
    // type, unlike the status window.
    cbTipo->setCurrentIndex(int(TDMCodigosMovimentacao::Letras.indexOf(
        Dados->FieldByName(QStringLiteral("InTipo")).AsString().trimmed().toUpper())));
}

// Copies the four check boxes to the row as 1 or 0. InTipo is not written here, because the
// combo's handler stored it when the user chose, so a blank combo leaves the field as it was.
void TCadCodigosMovimentacao::AntesOK()
{
    if (Dados->State() != TEstadoDataSet::dsEdit && Dados->State() != TEstadoDataSet::dsInsert)
        return;
    Dados->FieldByName(QStringLiteral("InIcms")) = cbIcms->isChecked() ? 1 : 0;
    Dados->FieldByName(QStringLiteral("InIpi")) = cbIpi->isChecked() ? 1 : 0;
    Dados->FieldByName(QStringLiteral("InSt")) = cbSt->isChecked() ? 1 : 0;
    Dados->FieldByName(QStringLiteral("InTrocaNcm")) = cbTrocaNcm->isChecked() ? 1 : 0;
}

TBrwCodigosMovimentacao::TBrwCodigosMovimentacao(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwCodigosMovimentacao"), QStringLiteral("Consulta de Códigos de Movimentação"),
                   ModuloBrowse(DMCodigosMovimentacao),
                   [](QWidget *d) { return std::make_unique<TCadCodigosMovimentacao>(d); })
{
}

// ---------------------------------------------------------------- menu

void RegistraCadastrosPedidos()
{
    // The class name in text is the key under which other code asks for the browse or the picker,
    // so it must stay the same as the one used there.
    RegistraBrowseEEscolha<TBrwTabelaStatus>(QStringLiteral("TBrwTabelaStatus"));
    RegistraBrowseEEscolha<TBrwCodigosMovimentacao>(QStringLiteral("TBrwCodigosMovimentacao"));
    RegistraEntradaPedidos();
    RegistraEntregasPedido();
    RegistraBrwPedidos();
    RegistraPropostasObras();
}
