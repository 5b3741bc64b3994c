/*
 * Registry of works in the Obras table: a data module, an edit form for one work and a browse
 * window that lists them. TDMObras describes the table, its starting values and the calculated
 * client name; TCadObras is built on the global DMObras, so the module has to exist before a form
 * is opened. The text edits are bound to the dataset, but the status box and the combos are not:
 * AoMostrar fills them from the row, and their handlers or AntesOK write them back.
 */
#include "UObras.h"

#include "UMensagens.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "params/UDamParametros.h"
#include "products/UCadastroItens.h"
#include "registries/URegistroJanelas.h"
#include "registry/UEscolhas.h"
#include "widgets/CustomDBEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

TDMObras *DMObras = nullptr;

namespace {
const QString Niveis = QStringLiteral("ABCD");
// Index i means the same role in these two arrays, in CamposResponsavel and in cbResponsavel, so a
// new order has to be applied to all of them; index 3 is COMPRADOR, Comprador and CdComprador.
const char *const NomesResponsavel[4] = {"SUPERVISOR", "ENGENHEIRO", "ALMOXARIFE", "COMPRADOR"};
const char *const RotulosResponsavel[4] = {"Supervisor", "Engenheiro", "Almoxarife", "Comprador"};

// Builds a per-level field name: Nivel("PcCurva", 0, "1") gives PcCurvaA1 and
// Nivel("InTravaCurva", 3) gives InTravaCurvaD. The index must stay within 0 to 3.
QString Nivel(const char *prefixo, int i, const char *sufixo = "")
{
    return QLatin1String(prefixo) + Niveis[i] + QLatin1String(sufixo);
}

} // namespace

const char *const TCadObras::CamposResponsavel[4] = {"CdResponsavel1", "CdResponsavel2", "CdResponsavel3",
                                                     "CdComprador"};

TDMObras::TDMObras(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::TabelaInteira, QStringLiteral("Obras"), QStringLiteral("CdObra"),
                  QStringLiteral("DsObra"),
                  QStringLiteral("SELECT O.CdObra, O.DsObra, O.NrCei, C.DsCliente, O.InStatus"
                                 " FROM Obras O LEFT JOIN Clientes C ON C.CdCliente = O.CdCliente"),
                  true)
{
    DefineColunas({{"CdObra", "Código"}, {"DsObra", "Descrição da Obra"}, {"NrCei", "CEI"}, {"DsCliente", "Cliente"}});
    Obrigatorios = {{"DsObra", "Obra"}};
    ValoresIniciais = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CdObra")).SetValue(ProximoCodigoPrevisto(QStringLiteral("Obras"), QStringLiteral("CdObra")));
        ds.FieldByName(QStringLiteral("InStatus")).SetValue(1);
        ds.FieldByName(QStringLiteral("InCalculoIss")).SetValue(0);
        // A new work starts with level A ending at 100 and level D starting at 0, the outer ends
        // of the ranges; the bounds between them get no starting value here.
        ds.FieldByName(QStringLiteral("PcCurvaA2")).SetValue(100);
        ds.FieldByName(QStringLiteral("PcCurvaD1")).SetValue(0);
    };
    // DsCliente is looked up from CdCliente on recalculation, and is empty when the client is null
    // or DMParametros is missing.
    Tab->AddCampoCalculado(QStringLiteral("DsCliente"), TTipoCampo::Texto);
    Tab->OnCalcFields = [](TDataSet &ds) {
        const TField &cliente = ds.FieldByName(QStringLiteral("CdCliente"));
        ds.FieldByName(QStringLiteral("DsCliente")) =
            cliente.IsNull() || !DMParametros ? QString() : DMParametros->NomeCliente(cliente.AsInteger());
    };
}

TDMObras::~TDMObras() { DMObras = nullptr; }

// ---------------------------------------------------------------------------

TCadObras::TCadObras(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadObras"), QStringLiteral("Cadastro de Obra"), *DMObras)
{
    Campo(QStringLiteral("CdObra"), QStringLiteral("Código"), {.SoLeitura = true, .Largura = 70});
    Campo(QStringLiteral("DsObra"), QStringLiteral("Descrição"));
    chkStatus = CaixaStatus(*this, QStringLiteral("Ativo ?"));
    Linha(QString(), chkStatus);
    Campo(QStringLiteral("NrCei"), QStringLiteral("CEI"), {.Maiusculas = true, .Largura = 200});
    // The first lambda checks a code and answers false when DMParametros is missing. The picker
    // turns a zero or negative key into an invalid QVariant, so it is not mistaken for a client
    // code.
    CampoCodigo(
        QStringLiteral("CdCliente"), QStringLiteral("Cliente"),
        [](int c) { return DMParametros && DMParametros->ExisteCliente(c); },
        [this] {
            const QVariant v = Escolhas::Escolhe(QStringLiteral("TBrwClientes"), this, {0, false, false});
            return v.toInt() > 0 ? v : QVariant();
        },
        QStringLiteral("sbCliente"), QStringLiteral("Consulta Clientes"), QStringLiteral("DsCliente"));

    const auto percentual = [this](const QString &campo) {
        auto *e = new TCustomDBEdit(this);
        e->setObjectName(campo);
        e->SetDataSource(Dados);
        e->SetDataField(campo);
        e->setFixedWidth(80);
        e->setAlignment(Qt::AlignRight);
        MarcaDecimal(e);
        return e;
    };

    Grupo(QStringLiteral(" Impostos Padrão "));
    for (const auto &[campo, rotulo] : {std::pair{"PcIss", "ISS (Serviços)"}, {"PcIrrf", "IRRF"}, {"PcInss", "INSS"}})
        Linha(QString::fromUtf8(rotulo), percentual(QLatin1String(campo)), new QWidget(this));
    cbCalculoIss = new QComboBox(this);
    cbCalculoIss->setObjectName(QStringLiteral("cbCalculoIss"));
    // The entry order is the stored value of InCalculoIss: 0 is the service value, 1 the total.
    cbCalculoIss->addItems({QStringLiteral("Sobre o Valor do Serviço"), QStringLiteral("Sobre o Valor Total")});
    Linha(QStringLiteral("Cálculo do ISS"), cbCalculoIss);
    // activated fires only for a choice made by the user, so setting the index in AoMostrar
    // doesn't start an edit. On a read-only form in browse state nothing is written.
    connect(cbCalculoIss, &QComboBox::activated, this, [this](int i) {
        if (Dados->State() == TEstadoDataSet::dsBrowse && !SomenteLeitura())
            Dados->Edit();
        if (Editando(*Dados))
            Dados->FieldByName(QStringLiteral("InCalculoIss")).SetValue(i);
    });

    QGroupBox *curvas = Grupo(QStringLiteral(" Classificação de Materiais - Representatividade "));
    for (int i = 0; i < 4; ++i) {
        auto *linha = new QWidget(this);
        auto *h = new QHBoxLayout(linha);
        h->setContentsMargins(0, 0, 0, 0);
        auto *rotulo = new QLabel(QStringLiteral("Nível %1: entre").arg(Niveis[i]), linha);
        auto *de = percentual(Nivel("PcCurva", i, "1"));
        auto *e = new QLabel(QStringLiteral("e"), linha);
        auto *ate = percentual(Nivel("PcCurva", i, "2"));
        auto *pc = new QLabel(QStringLiteral("%"), linha);
        rotulo->setBuddy(de);
        for (QWidget *w : std::initializer_list<QWidget *>{rotulo, de, e, ate, pc})
            h->addWidget(w);
        h->addStretch();
        m_curvas[i] = {rotulo, de, e, ate, pc};
        m_grade->addWidget(linha, m_grade->rowCount(), 0, 1, 4);
    }

    QGroupBox *acrescimos = Grupo(QStringLiteral(" Limite de Acréscimo no Preço das Cotações "));
    for (int i = 0; i < 4; ++i)
        Linha(QStringLiteral("Nível %1").arg(Niveis[i]), percentual(Nivel("PcAcrescimo", i)), new QWidget(this));
    FimGrupo();
    // The two groups of levels side by side.
    int linha = 0, coluna = 0, linhas = 0, colunas = 0;
    // The position has to be read before removeWidget takes the group out of the layout. Both
    // groups then share that row, curvas in columns 0 and 1, acrescimos in columns 2 and 3.
    m_principal->getItemPosition(m_principal->indexOf(curvas), &linha, &coluna, &linhas, &colunas);
    m_principal->removeWidget(curvas);
    m_principal->removeWidget(acrescimos);
    m_principal->addWidget(curvas, linha, 0, 1, 2);
    m_principal->addWidget(acrescimos, linha, 2, 1, 2);

    for (int i = 0; i < 4; ++i) {
        auto *cb = new QComboBox(this);
        cb->setObjectName(QStringLiteral("cb") + QLatin1String(RotulosResponsavel[i]));
        cb->setMinimumWidth(260);
        cbResponsavel[i] = cb;
        Linha(QLatin1String(RotulosResponsavel[i]), cb, new QWidget(this));
        const QString campo = QLatin1String(CamposResponsavel[i]);
        connect(cb, &QComboBox::activated, this, [this, cb, campo](int indice) {
            if (Dados->State() == TEstadoDataSet::dsBrowse && !SomenteLeitura())
                Dados->Edit();
            if (!Editando(*Dados))
                return;
            TField &f = Dados->FieldByName(campo);
            // Clearing first makes [Nenhum] store null. Choosing entry 2 with user 17 clears the
            // field and then writes 17; entry 0 has no data, so it stops after the clear.
            f.Clear();
            const int usuario = cb->itemData(indice).toInt();
            if (indice > 0 && usuario > 0)
                f.SetValue(usuario);
        });
    }
    Fecha();
}

void TCadObras::CarregaResponsaveis()
{
    QList<std::pair<QString, int>> usuarios;
    if (DMParametros) {
        TQuery &q = *DMParametros->qUsuarios;
        q.Close();
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const int cd = q.FieldByName(QStringLiteral("CdUsuario")).AsInteger();
            usuarios.append({q.FieldByName(QStringLiteral("DsUsuario")).AsString() + QStringLiteral(" [") +
                                 QString::number(cd) + QStringLiteral("]"),
                             cd});
        }
        q.Close();
    }
    for (int i = 0; i < 4; ++i) {
        QComboBox *cb = cbResponsavel[i];
        cb->clear();
        // Entry 0 carries no user code. Filling a combo doesn't emit activated, so reloading
        // leaves the dataset untouched.
        cb->addItem(QStringLiteral("[Nenhum]"));
        for (const auto &[texto, cd] : std::as_const(usuarios))
            cb->addItem(texto, cd);
        const TField &f = Dados->FieldByName(QLatin1String(CamposResponsavel[i]));
        // A null field, or a user who is not in the list, gives -1 and shows [Nenhum]; the field
        // itself isn't changed by this.
        const int linha = f.IsNull() ? -1 : cb->findData(f.AsInteger());
        cb->setCurrentIndex(linha < 0 ? 0 : linha);
        cb->setEnabled(!SomenteLeitura());
    }
}

void TCadObras::HabilitaCurvas()
{
    for (int i = 0; i < 4; ++i) {
        // Only the value 1 locks a level: with InTravaCurvaB at 1 the whole row of level B is
        // disabled, captions included, and the others follow their own flags.
        const bool travado = Dados->FieldByName(Nivel("InTravaCurva", i)).AsInteger() == 1;
        for (QWidget *w : std::as_const(m_curvas[i]))
            w->setEnabled(!travado);
    }
}

// Reads the fields, not the combos. With only the first and third filled the result is
// "ENGENHEIRO, COMPRADOR"; an empty string means none is missing.
QString TCadObras::ResponsaveisFaltando() const
{
    QStringList faltam;
    for (int i = 0; i < 4; ++i)
        if (Dados->FieldByName(QLatin1String(CamposResponsavel[i])).AsInteger() <= 0)
            faltam << QLatin1String(NomesResponsavel[i]);
    return faltam.join(QStringLiteral(", "));
}

void TCadObras::AoMostrar()
{
    ExibeStatus(*this, chkStatus);
    // The clamp keeps a stored value outside 0 and 1 from selecting no entry: 5 shows entry 1, and
    // AntesOK then writes the shown index back if the row is being edited.
    cbCalculoIss->setCurrentIndex(std::clamp(Dados->FieldByName(QStringLiteral("InCalculoIss")).AsInteger(), 0, 1));
    cbCalculoIss->setEnabled(!SomenteLeitura());
    CarregaResponsaveis();
    HabilitaCurvas();
}

void TCadObras::AntesOK()
{
    if (!Editando(*Dados))
        return;
    const QString faltam = ResponsaveisFaltando();
    // This only warns; the method goes on with responsibles missing.
    if (!faltam.isEmpty())
        MostraMensagem(QStringLiteral("É extremamente importante definir os seguintes Responsáveis\n"
                                      "da Obra, para que o sistema de Alertas funcione corretamente:\n") +
                           faltam + QStringLiteral("."),
                       TTipoMensagem::Aviso);
    GravaStatus(*this, chkStatus);
    Dados->FieldByName(QStringLiteral("InCalculoIss")).SetValue(cbCalculoIss->currentIndex());
}

// ---------------------------------------------------------------------------

TBrwObras::TBrwObras(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwObras"), QStringLiteral("Consulta de Obras"), ModuloBrowse(DMObras),
                   [](QWidget *d) { return std::make_unique<TCadObras>(d); })
{
    MostraStatus(*this);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TBrwObras::Excluir(const QVariant &Chave)
{
    // Work 1 is protected: the message replaces the deletion. Any other key goes to the base
    // class.
    if (Chave.toInt() == 1) {
        MostraMensagem(QStringLiteral("Não é possível excluir o Obra 1 !"));
        return;
    }
    TBrwCadastro::Excluir(Chave);
}
