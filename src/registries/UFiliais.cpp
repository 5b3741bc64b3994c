/*
 * Maintains the branches whose InTipo is 0. TDMFiliais supplies the list, the edited table and the
 * defaults; TCadFiliais edits one branch and TBrwFiliais lists them. The form's checkboxes and
 * drop-down lists are not bound to the dataset: AoMostrar copies their values from the record to
 * the screen, and AntesOK copies them back while the record is being edited or inserted. The
 * browse's active-only choice is kept in DMFiliais and read each time AbreConsulta builds its
 * query.
 */
#include "UFiliais.h"

#include "UCamposEnderecoCnpj.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "checks/UInscricaoEstadual.h"
#include "params/UDamParametros.h"
#include "widgets/UDBCnpjCpf.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDMFiliais *DMFiliais = nullptr;

namespace {
// The browse's columns: the city's name and area code joined, the CNPJ in
// its mask (a number of another length shows as stored).
const char *const SqlFiliais =
    "SELECT F.CdFilial, F.DsFantasia, F.DsFilial, C.DsCidade, F.CdCep, C.DsDdd AS DsDDD, F.DsTelefone,"
    " regexp_replace(COALESCE(F.CdCnpj, ''), '^([0-9]{2})([0-9]{3})([0-9]{3})([0-9]{4})([0-9]{2})$',"
    " '\\1.\\2.\\3/\\4-\\5') AS CdCpfCnpj, F.InStatus"
    " FROM Filiais F LEFT JOIN Cidades C ON C.CdCidade = F.CdCidade WHERE F.InTipo = 0";
}

// The list and the edited table are separate queries that both carry the InTipo = 0 condition.
// Change them together, or the list would offer rows the edited table does not hold.
TDMFiliais::TDMFiliais(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Filiais"), QStringLiteral("CdFilial"),
                  QStringLiteral("DsFilial"), QString::fromLatin1(SqlFiliais), false)
{
    // Branches of another type are never shown nor edited here.
    Tab->SQL = QStringLiteral("SELECT * FROM Filiais WHERE InTipo = 0 ORDER BY DsFilial, CdFilial");
    DefineColunas({{"CdFilial", "Código"}, {"DsFantasia", "Fantasia"}, {"DsFilial", "Nome da Filial"},
                   {"DsCidade", "Cidade"}, {"CdCep", "CEP"}, {"DsDDD", "DDD"}, {"DsTelefone", "Telefone"},
                   {"CdCpfCnpj", "CPF/CNPJ"}});
    // Inactive branches in red.
    vw->CorTexto = [this](int linha) {
        // An invalid QColor() means no colour of its own. A null status gets it too, so only a
        // stored 0 turns red.
        const QVariant s = vw->Valor(linha, QStringLiteral("InStatus"));
        return !s.isNull() && s.toInt() == 0 ? QColor(Qt::red) : QColor();
    };
    Obrigatorios = {{"CdFilial", "Código da Filial"}, {"DsFilial", "Nome da Filial"}};
    // InTipo has to start at 0, since both queries filter on it and a new branch would otherwise
    // vanish once stored. InStatus 1 keeps it visible under the browse's active-only filter.
    ValoresIniciais = [](TDataSet &ds) {
        for (const char *c : {"InStatus"})
            ds.FieldByName(QString::fromLatin1(c)).SetValue(1);
        for (const char *c : {"InTipo", "InRegraIcms", "InControlaNSU", "InRegraIpi", "InRegimeTributario"})
            ds.FieldByName(QString::fromLatin1(c)).SetValue(0);
    };
    for (const char *c : {"DsCidade", "CdEstado", "DsDDD", "CdCpfCnpj"})
        Tab->AddCampoCalculado(QString::fromLatin1(c), TTipoCampo::Texto);
    Tab->OnCalcFields = CalculaCidadeCnpj;
}

TDMFiliais::~TDMFiliais() { DMFiliais = nullptr; }

// ---------------------------------------------------------------------------

namespace {
QComboBox *Lista(QWidget *dono, const char *nome, const QStringList &itens)
{
    auto *c = new QComboBox(dono);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(itens);
    return c;
}
void EmMinusculas(TCustomDBEdit *e)
{
    // The text comes by reference, so the lower-case form made here is what goes on to the field.
    e->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) { t = t.toLower(); };
}
} // namespace

TCadFiliais::TCadFiliais(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadFiliais"), QStringLiteral("Cadastro de Filial"), *DMFiliais)
{
    NivelConsultaSemOK = false;
    CancelaPergunta = false;
    Campo("CdFilial", "Código", {.Maiusculas = true, .Largura = 60});
    Campo("DsFantasia", "Fantasia");
    Campo("DsFilial", "Nome / Razão");
    CamposEndereco(*this, QStringLiteral("Bairro/Complem."));
    CampoTelefone(*this, QStringLiteral("DsTelefone"), QStringLiteral("Telefone"));
    CampoTelefone(*this, QStringLiteral("DsFax"), QStringLiteral("Fax"));
    CampoTelefone(*this, QStringLiteral("DsCelular"), QStringLiteral("Celular"));
    edtCnpj = CampoCnpj(*this, new QLabel(this));
    Campo("CdIe", "Insc. Estadual", {.Maiusculas = true, .Largura = 160})->OnExit = [this] { ConfereInscricao(); };
    Campo("NrCore", "CORE", {.Maiusculas = true, .Largura = 100});
    EmMinusculas(Campo("DsEmail", "E-mail"));
    cbxAtivo = new QCheckBox(QStringLiteral("Ativo/Inativo"), this);
    cbxAtivo->setObjectName(QStringLiteral("cbxAtivo"));
    cbxControlaNSU = new QCheckBox(QStringLiteral("Controla NSU"), this);
    cbxControlaNSU->setObjectName(QStringLiteral("cbxControlaNSU"));
    Linha(QString(), cbxAtivo, cbxControlaNSU);
    cbRegraIcms = Lista(this, "cbRegraIcms", {QStringLiteral("Normal"), QStringLiteral("Isento")});
    Linha(QStringLiteral("Regra ICMS"), cbRegraIcms);
    cbRegraIpi = Lista(this, "cbRegraIpi", {QStringLiteral("Não Destaca"), QStringLiteral("Destaca")});
    Linha(QStringLiteral("Regra IPI"), cbRegraIpi);
    // The position is stored, not the digit in the caption: "1 - Simples Nacional" is 0 and "3 -
    // Regime Normal" is 2. Inserting or moving items would change the meaning of stored records,
    // here and in the two lists above.
    cbRegimeTributario = Lista(this, "cbRegimeTributario",
                               {QStringLiteral("1 - Simples Nacional"),
                                QStringLiteral("2 - Simples Nacional Excesso de Sublimite da Receita Bruta"),
                                QStringLiteral("3 - Regime Normal")});
    Linha(QStringLiteral("Regime Tributário"), cbRegimeTributario);
    sbPreencher = new QPushButton(QStringLiteral("Preencher Config."), this);
    sbPreencher->setObjectName(QStringLiteral("sbPreencher"));
    sbPreencher->setAutoDefault(false);
    sbPreencher->setIcon(QIcon(QStringLiteral(":/glifos/Run")));
    Linha(QString(), sbPreencher);
    connect(sbPreencher, &QPushButton::clicked, this, [this] { PreencherConfig(); });
    Fecha();
}

void TCadFiliais::AoMostrar()
{
    // Read on each showing, so a changed parameter takes effect without rebuilding the form.
    // Without DMParametros the check is off.
    edtCnpj->Validar = DMParametros && DMParametros->InValidaCpfCnpj;
    const auto inteiro = [this](const char *c) { return Dados->FieldByName(QString::fromLatin1(c)).AsInteger(); };
    cbxAtivo->setChecked(inteiro("InStatus") == 1);
    cbxControlaNSU->setChecked(inteiro("InControlaNSU") == 1);
    cbRegraIcms->setCurrentIndex(inteiro("InRegraIcms"));
    cbRegraIpi->setCurrentIndex(inteiro("InRegraIpi"));
    cbRegimeTributario->setCurrentIndex(inteiro("InRegimeTributario"));
    // Being unbound, these controls do not follow the dataset's read-only state and have to be
    // switched off here.
    for (QWidget *w : std::initializer_list<QWidget *>{cbxAtivo, cbxControlaNSU, cbRegraIcms, cbRegraIpi,
                                                       cbRegimeTributario, sbPreencher})
        w->setEnabled(!SomenteLeitura());
}

void TCadFiliais::AntesOK()
{
    if (Dados->State() != TEstadoDataSet::dsEdit && Dados->State() != TEstadoDataSet::dsInsert)
        return;
    Dados->FieldByName(QStringLiteral("InStatus")).SetValue(cbxAtivo->isChecked() ? 1 : 0);
    Dados->FieldByName(QStringLiteral("InControlaNSU")).SetValue(cbxControlaNSU->isChecked() ? 1 : 0);
    Dados->FieldByName(QStringLiteral("InRegraIcms")).SetValue(cbRegraIcms->currentIndex());
    Dados->FieldByName(QStringLiteral("InRegraIpi")).SetValue(cbRegraIpi->currentIndex());
    Dados->FieldByName(QStringLiteral("InRegimeTributario")).SetValue(cbRegimeTributario->currentIndex());
}


void TCadFiliais::ConfereInscricao()
{
    // Leaving the field to press Cancel brings up no message, since the typed number is about to
    // be dropped.
    if (QApplication::focusWidget() == btnCancela || !Dados->Active())
        return;
    TField &ie = Dados->FieldByName(QStringLiteral("CdIe"));
    QString texto = ie.AsString().trimmed();
    if (texto.isEmpty())
        return;
    // Text containing ISENT is brought to one word before the check: "ISENTA" becomes "ISENTO".
    // The comparison is case-sensitive, which fits the field's upper-case setting.
    if (texto.contains(QStringLiteral("ISENT")))
        texto = QStringLiteral("ISENTO");
    // The field is written only if the text changed and the record is in edit or insert, so merely
    // passing through leaves the record alone.
    if (texto != ie.AsString() && (Dados->State() == TEstadoDataSet::dsEdit ||
                                   Dados->State() == TEstadoDataSet::dsInsert))
        ie.SetValue(texto);
    const QString uf = Dados->FieldByName(QStringLiteral("CdEstado")).AsString().trimmed();
    // 0 raises no message, 1 means invalid for that state, and other results mean unusable
    // arguments. The messages do not block: the typed number stays in the record.
    const int r = ConsisteInscricaoEstadualDll(texto, uf);
    if (r == 1)
        MostraMensagem(QStringLiteral("Inscrição inválida para o Estado de ") + uf + QStringLiteral(" !"),
                       TTipoMensagem::Aviso);
    else if (r != 0)
        MostraMensagem(QStringLiteral("Parâmetros inválidos !"), TTipoMensagem::Erro);
}

// Fills the branch from the company data in DMParametros, starting an edit if the record is only
// being viewed. Nothing is posted here, so the values can still be corrected or cancelled.
void TCadFiliais::PreencherConfig()
{
    if (!DMParametros || !Dados->Active())
        return;
    if (Dados->State() == TEstadoDataSet::dsBrowse)
        Dados->Edit();
    const TDMParametros &p = *DMParametros;
    const auto poe = [this](const char *c, const QVariant &v) { Dados->FieldByName(QString::fromLatin1(c)).SetValue(v); };
    poe("DsFantasia", p.DsNome);
    poe("DsFilial", p.DsNome);
    poe("DsEndereco", p.DsEndereco);
    poe("DsComplemento", p.DsComplemento);
    // Without a city above 0 the branch keeps its own. The other values are copied even when empty
    // and replace what was there.
    if (p.CdCidade > 0)
        poe("CdCidade", p.CdCidade);
    poe("CdCnpj", p.CdCnpj);
    poe("CdIe", p.CdIe);
    poe("CdCep", p.CdCep);
    poe("DsTelefone", p.DsTelefone);
    poe("DsFax", p.DsFax);
    poe("DsCelular", p.DsCelular);
    poe("DsEmail", p.DsEmail);
}

// ---------------------------------------------------------------------------

TBrwFiliais::TBrwFiliais(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwFiliais"), QStringLiteral("Consulta de Filiais"), ModuloBrowse(DMFiliais),
                   [](QWidget *d) { return std::make_unique<TCadFiliais>(d); })
{
    CheckBox1 = new QCheckBox(QStringLiteral("SOMENTE ATIVOS"), Bevel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    // The box is ticked before its signal is connected, so no refresh runs during construction;
    // the module's flag is therefore set by hand to match.
    DMFiliais->SomenteAtivos = true;
    // The box joins the search row, the first item of Bevel1's layout. With layouts of other kinds
    // the casts give null and it is not placed there.
    if (auto *quadro = qobject_cast<QVBoxLayout *>(Bevel1->layout()))
        if (auto *busca = qobject_cast<QHBoxLayout *>(quadro->itemAt(0)->layout()))
            busca->addWidget(CheckBox1);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool marcado) {
        DMFiliais->SomenteAtivos = marcado;
        Atualiza();
    });
    ConfiguraForm(this, DMParametros ? DMParametros->DsFontePadrao : QString(), -1);
}

// The filter is added to a copy, so SqlLista stays as it was. Appending AND works because that
// query ends in its WHERE clause; an ORDER BY there would break it.
void TBrwFiliais::AbreConsulta()
{
    QString sql = DM.SqlLista;
    if (DMFiliais->SomenteAtivos)
        sql += QStringLiteral(" AND F.InStatus = 1");
    AbreGrade(*DM.vw, sql, {DM.CampoChave});
    // The status only colours the row.
    const int status = DM.vw->IndiceCampo(QStringLiteral("InStatus"));
    // The column is hidden, not removed from the query, because the red text of inactive branches
    // reads it.
    if (status >= 0)
        DBGrid1->setColumnHidden(status, true);
}
