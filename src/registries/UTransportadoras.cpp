/*
 * Keeps the registry of carriers, with the cities they serve and their contact people. The module
 * holds the list query, a writable query over the served cities and two grid models for display;
 * the edit window works on these through its three pages, and the browse shows the cities of the
 * carrier under the cursor using the same city model. CdTransportadoraAtual ties them together:
 * the browse sets it before a change or a deletion, a post updates it, and the edit window opens
 * its row from it. Changes to a sublist are followed by reopening it, because the displayed rows
 * come from a separate query.
 */
#include "UTransportadoras.h"

#include "UCidades.h"
#include "UMensagens.h"
#include "UPessoasContato.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "dialogs/UBrwExclusao.h"
#include "params/UDamParametros.h"
#include "widgets/CustomDBEdit.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The edit window uses this pointer in its constructor, its button functions and its destructor,
// so the module must outlive the window.
TDMTransportadoras *DMTransportadoras = nullptr;

namespace {
// Names the key column and also the parameter of the sublist queries. The browse methods at the
// end have a parameter of the same name, which hides this constant inside them.
const QString Chave = QStringLiteral("CdTransportadora");
// Columns that come from the city table.
const QStringList ColunasCidade = {QStringLiteral("DsCidade"), QStringLiteral("CdEstado"), QStringLiteral("DsDdd")};
} // namespace

// Doubles as the list of columns that may be searched or remembered as the sort column:
// SqlListaAtual and the browse's Atualiza both test against it.
const QStringList TDMTransportadoras::ColunasLista = {
    QStringLiteral("CdTransportadora"), QStringLiteral("DsFantasia"), QStringLiteral("DsTransportadora"),
    QStringLiteral("CdCnpj"),           QStringLiteral("CdCpf"),      QStringLiteral("DsCidade"),
    QStringLiteral("CdEstado"),         QStringLiteral("DsDdd"),      QStringLiteral("DsTelefone"),
    QStringLiteral("DsFax"),            QStringLiteral("DsCelular"),  QStringLiteral("DsEmail")};

TDMTransportadoras::TDMTransportadoras(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("Transpor"), Chave, QStringLiteral("DsFantasia"),
                  QStringLiteral("SELECT T.CdTransportadora, T.DsFantasia, T.DsTransportadora, T.CdCnpj, T.CdCpf,"
                                 " CI.DsCidade, CI.CdEstado, CI.DsDdd, T.DsTelefone, T.DsFax, T.DsCelular, T.DsEmail,"
                                 " T.InTipoPessoa, T.CdCidade, T.InStatus FROM Transpor T"
                                 " LEFT OUTER JOIN Cidades CI ON T.CdCidade = CI.CdCidade"
                                 " WHERE NOT T.CdTransportadora IS NULL AND COALESCE(T.InTipo,0) = 0"),
                  true),
      TabCidades(new TQuery(this)), vwCidades(new TModeloGrade(this)), vwPessoasContato(new TModeloGrade(this))
{
    DefineColunas({{"CdTransportadora", "Código"}, {"DsFantasia", "Fantasia"},
                   {"DsTransportadora", "Razão/Nome da Transportadora"}, {"CdCnpj", "CNPJ"}, {"CdCpf", "CPF"},
                   {"DsCidade", "Cidade"}, {"CdEstado", "UF"}, {"DsDdd", "DDD"}, {"DsTelefone", "Telefone"},
                   {"DsFax", "Fax"}, {"DsCelular", "Celular"}, {"DsEmail", "E-mail"}});
    // These two columns serve the program, not the reader of the list. InStatus is hidden
    // separately, by the browse after its refresh.
    vw->OcultaCampos({QStringLiteral("InTipoPessoa"), QStringLiteral("CdCidade")});
    Obrigatorios = {{"DsFantasia", "Fantasia"}, {"DsTransportadora", "Razão Social"}};
    // A new carrier starts as a company (1) and active. InTipo 0 matches the condition of the list
    // query, which would leave out a row of another type.
    ValoresIniciais = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("InTipoPessoa")).SetValue(1);
        ds.FieldByName(QStringLiteral("InStatus")).SetValue(1);
        ds.FieldByName(QStringLiteral("InTipo")).SetValue(0);
    };
    // A state registration that is empty or only spaces is stored as "ISENTA", so the column is
    // not left blank.
    RegrasAntesGravar = [](TDataSet &ds) {
        TField &ie = ds.FieldByName(QStringLiteral("CdIe"));
        if (ie.AsString().trimmed().isEmpty())
            ie.SetValue(QStringLiteral("ISENTA"));
    };
    // After a post the current code follows the saved row. A carrier just included thus becomes
    // the one that ReabreLinha opens and that new city rows belong to.
    Tab->AfterPost = [this](TDataSet &ds) { CdTransportadoraAtual = ds.FieldByName(Chave).AsInteger(); };
    AdicionaCamposCidade(*Tab);
    Tab->OnCalcFields = CalculaCidade;

    // This query carries the writes to the served cities, while vwCidades only displays them with
    // their names.
    TabCidades->SQL = QStringLiteral("SELECT * FROM Cidatran WHERE CdTransportadora = :CdTransportadora");
    TabCidades->UpdateTable = QStringLiteral("Cidatran");
    // One carrier has many cities and one city many carriers, so it takes both columns to identify
    // a row.
    TabCidades->KeyFields = {Chave, QStringLiteral("CdCidade")};
    // New rows take their carrier from CdTransportadoraAtual and not from the query's parameter,
    // so both must refer to the same carrier when cities are added.
    TabCidades->OnNewRecord = [this](TDataSet &ds) { ds.FieldByName(Chave).SetValue(CdTransportadoraAtual); };
    vwCidades->DefineTitulo(QStringLiteral("CdCidade"), QStringLiteral("Código"));
    vwCidades->DefineTitulo(QStringLiteral("DsCidade"), QStringLiteral("Cidade"));
    vwPessoasContato->DefineTitulo(QStringLiteral("CdPessoa"), QStringLiteral("Código"));
    vwPessoasContato->DefineTitulo(QStringLiteral("DsPessoa"), QStringLiteral("Nome da Pessoa"));
    vwPessoasContato->DefineTitulo(QStringLiteral("DsDdd"), QStringLiteral("DDD"));
    vwPessoasContato->DefineTitulo(QStringLiteral("DsTelefone"), QStringLiteral("Telefone"));
    vwPessoasContato->DefineTitulo(QStringLiteral("DsFax"), QStringLiteral("Fax"));
    vwPessoasContato->DefineTitulo(QStringLiteral("DsCelular"), QStringLiteral("Celular"));
    vwPessoasContato->DefineTitulo(QStringLiteral("DsEmail"), QStringLiteral("E-mail"));
}

TDMTransportadoras::~TDMTransportadoras()
{
    // Another instance may have taken the pointer, in which case it is left alone.
    if (DMTransportadoras == this)
        DMTransportadoras = nullptr;
}

// Builds the list query for a partial search and the active filter. The value searched for goes
// into `p`, which the caller must pass on when it opens the query.
QString TDMTransportadoras::SqlListaAtual(const QString &colunaOrdem, const QString &busca, TParametros &p) const
{
    QString sql = SqlLista;
    // An empty search or a column outside the list adds no condition, so the result is the
    // unsearched list and not an error.
    if (!busca.isEmpty() && ColunasLista.contains(colunaOrdem, Qt::CaseInsensitive)) {
        const QString tabela = ColunasCidade.contains(colunaOrdem, Qt::CaseInsensitive) ? QStringLiteral("CI.")
                                                                                         : QStringLiteral("T.");
        // SqlLista already ends in a WHERE clause, so conditions join with AND. Searching "paulo"
        // in DsCidade adds "AND CAST(CI.DsCidade AS TEXT) ILIKE :Busca" with the value "%paulo%",
        // which matches anywhere in the text and in either case. The cast lets numeric columns
        // such as the code be searched too, and the prefix picks the right table, as CdCidade
        // exists in both.
        sql += QStringLiteral(" AND CAST(") + tabela + ExigeIdentificador(colunaOrdem) +
               QStringLiteral(" AS TEXT) ILIKE :Busca");
        p.Adiciona(QStringLiteral("Busca"), QStringLiteral("%") + busca + QStringLiteral("%"));
    }
    if (SomenteAtivos)
        sql += QStringLiteral(" AND T.InStatus = 1");
    return sql;
}

// Opens the writable query and the displayed one for the same carrier, so that a row chosen in the
// grid can be located for writing. Callers pass 0 when there is no carrier.
void TDMTransportadoras::AbreCidades(int CdTransportadora)
{
    // The query is closed and opened again so that the rows are fetched with the new parameter.
    TabCidades->Close();
    TabCidades->SetParam(Chave, CdTransportadora);
    TabCidades->Open();
    // The LEFT JOIN keeps a served city in the list even when its code has no row in Cidades.
    vwCidades->Abre(QStringLiteral("SELECT CT.CdCidade, C.DsCidade FROM Cidatran CT"
                                   " LEFT JOIN Cidades C ON C.CdCidade = CT.CdCidade"
                                   " WHERE CT.CdTransportadora = :CdTransportadora"),
                    {QStringLiteral("CdCidade")}, {{QStringLiteral("DsCidade")}}, {{Chave, CdTransportadora}});
}

void TDMTransportadoras::AbrePessoas(int CdTransportadora)
{
    // Contacts have only this display model and no writable query: they are changed in their own
    // window, after which this is called again.
    vwPessoasContato->Abre(QStringLiteral("SELECT CdPessoa, DsPessoa, DsDdd, DsTelefone, DsFax, DsCelular, DsEmail"
                                          " FROM Pessoas WHERE CdTransportadora = :CdTransportadora"),
                           {QStringLiteral("CdPessoa")}, {{QStringLiteral("DsPessoa")}}, {{Chave, CdTransportadora}});
}

// Needs TabCidades open on the current carrier, as AbreCidades leaves it; OnNewRecord then
// supplies the carrier code for the rows added.
int TDMTransportadoras::IncluiCidades(const QList<int> &cidades)
{
    return IncluiUmaVez(*TabCidades, QStringLiteral("CdCidade"), cidades);
}

void TDMTransportadoras::ExcluiTransportadora(int CdTransportadora)
{
    // The served cities refer to the carrier, so their deletion is handed over together with that
    // of the carrier itself.
    ExcluiComDependentes(*this, QStringLiteral("DELETE FROM Cidatran WHERE CdTransportadora = :Chave"), CdTransportadora);
}

// ---------------------------------------------------------------------------

TCadTransportadoras::TCadTransportadoras(QWidget *dono)
    : TCadParte(dono, QStringLiteral("CadTransportadoras"), QStringLiteral("Cadastro de Transportadora"),
                *DMTransportadoras)
{
    NovaPagina(QStringLiteral("TabSheet1"), QStringLiteral("Dados Gerais"));
    Campo("DsFantasia", "Fantasia");
    Campo("DsTransportadora", "Razão Social");
    CamposPessoa();
    CampoInscricao(QStringLiteral("Insc. Estadual"), true);
    Campo("CdIm", "Insc. Municipal", {.Maiusculas = true, .Largura = 150});
    CampoCidade();
    Campo("DsEndereco", "Endereço");
    Campo("DsComplemento", "Bairro/Complem.");
    // Five digits, a hyphen and three digits, as in 01310-100.
    Campo("CdCep", "CEP", {.Largura = 90})->SetEditMask(QStringLiteral("99999\\-999;0; "));
    CampoTelefone(QStringLiteral("DsTelefone"), QStringLiteral("Telefone"));
    CampoTelefone(QStringLiteral("DsFax"), QStringLiteral("Fax"));
    CampoTelefone(QStringLiteral("DsCelular"), QStringLiteral("Celular"));
    Campo("DsDdg", "DDG/0800", {.Largura = 130});
    Campo("NrNextel", "Nextel ID", {.Maiusculas = true, .Largura = 130});
    CampoEmail(QStringLiteral("E-mail (;)"));
    // The text is put in lower case on its way to the field, so the stored address does not depend
    // on how it was typed.
    Campo("DsSite", "Site WWW")->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) {
        t = t.toLower();
    };
    CampoAtivo();
    // Qt emits clicked only for the user's action and not for setChecked, so filling the box from
    // the row does not write back to it. Outside edit and insert a click leaves the row unchanged.
    connect(cbAtivo, &QCheckBox::clicked, this, [this](bool marcado) {
        if (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert)
            Dados->FieldByName(QStringLiteral("InStatus")).SetValue(marcado ? 1 : 0);
    });

    NovaPagina(QStringLiteral("TabSheet2"), QStringLiteral("Pessoas de Contato"));
    Pessoas = SubLista(QStringLiteral("grdPessoas"), QString(), DMTransportadoras->vwPessoasContato);
    // The contact window receives 0 because no contact exists yet. The carrier's area code and its
    // own code go along, so the new contact starts out linked to this carrier.
    Pessoas->Incluir = [this] {
        ComPessoaContato(this, 0, [this](TCadPessoasContato &cad) {
            cad.Incluir(QLatin1Char('T'), Dados->FieldByName(QStringLiteral("DsDDD")).AsString(), CdAtual());
        });
        DMTransportadoras->AbrePessoas(CdAtual());
    };
    // Changing and deleting differ only in the final call, so both buttons share this function.
    // They keep copies of it, which stay valid after the constructor ends.
    const auto pessoa = [this](bool excluir) {
        // With no row selected the value converts to 0 and nothing happens.
        const int cd = Pessoas->Valor(QStringLiteral("CdPessoa")).toInt();
        if (cd <= 0)
            return;
        ComPessoaContato(this, cd, [excluir](TCadPessoasContato &cad) {
            if (excluir)
                cad.Excluir();
            else
                cad.Alterar(false);
        });
        DMTransportadoras->AbrePessoas(CdAtual());
    };
    Pessoas->Alterar = [pessoa] { pessoa(false); };
    Pessoas->Excluir = [pessoa] { pessoa(true); };

    NovaPagina(QStringLiteral("TabSheet3"), QStringLiteral("Cidades Atendidas"));
    Cidades = SubLista(QStringLiteral("grdCidades"),
                       QStringLiteral("Informe neste local quais as cidades atendidas pela Transportadora."),
                       DMTransportadoras->vwCidades);
    // Several cities can be picked at once; an empty choice adds nothing.
    Cidades->Incluir = [this] {
        const QList<int> cidades = EscolheVarios<TBrwCidades>(this);
        if (!cidades.isEmpty())
            DMTransportadoras->IncluiCidades(cidades);
        DMTransportadoras->AbreCidades(CdAtual());
    };
    // Replaces the city of the selected row: with 10 selected and 25 picked, the row for 10
    // becomes the row for 25 and keeps its carrier.
    Cidades->Alterar = [this] {
        const int atual = Cidades->Valor(QStringLiteral("CdCidade")).toInt();
        if (atual <= 0)
            return;
        // Giving up in the picker yields 0, which the test below turns into no change.
        const int nova = EscolheCadastro<TBrwCidades>(this).toInt();
        TQuery *t = DMTransportadoras->TabCidades;
        // The grid and the writable query have separate positions, so the query must first be
        // moved to the row selected in the grid.
        if (nova > 0 && t->Locate(QStringLiteral("CdCidade"), {atual})) {
            t->Edit();
            t->FieldByName(QStringLiteral("CdCidade")).SetValue(nova);
            try {
                t->Post();
            } catch (...) {
                // A failed post, for instance when the database refuses a repeated city, would
                // leave the query in edit mode. The edit is dropped and the lists are read again
                // before the error goes on to the caller.
                t->Cancel();
                DMTransportadoras->AbreCidades(CdAtual());
                throw;
            }
        }
        DMTransportadoras->AbreCidades(CdAtual());
    };
    Cidades->Excluir = [this] {
        const int atual = Cidades->Valor(QStringLiteral("CdCidade")).toInt();
        // Without a selected city the condition ends at its first half, so the question is not
        // asked.
        if (atual <= 0 || !Pergunta(MsgConfirmaExclusao))
            return;
        TQuery *t = DMTransportadoras->TabCidades;
        if (t->Locate(QStringLiteral("CdCidade"), {atual}))
            t->Delete();
        DMTransportadoras->AbreCidades(CdAtual());
    };
    m_grade = m_principal;
    Fecha();
}

TCadTransportadoras::~TCadTransportadoras()
{
    // These belong to the module, which lives on after the window, so they must be closed here.
    // The browse displays the same vwCidades and opens it again in its Atualiza.
    DMTransportadoras->TabCidades->Close();
    DMTransportadoras->vwCidades->Fecha();
    DMTransportadoras->vwPessoasContato->Fecha();
}

// Gives 0 when the data is closed, empty or in the middle of an insert, since a carrier not yet
// saved has no code that contacts or cities could refer to.
int TCadTransportadoras::CdAtual() const
{
    return Dados->Active() && !Dados->IsEmpty() && Dados->State() != TEstadoDataSet::dsInsert
               ? Dados->FieldByName(Chave).AsInteger()
               : 0;
}

int TCadTransportadoras::Alterar(bool SomenteLeitura)
{
    // Names TCadPadrao explicitly, so a version of Alterar in TCadParte would be passed over.
    return TCadPadrao::Alterar(SomenteLeitura);
}

// Opens the row of CdTransportadoraAtual, which must be set beforehand; the result tells Excluir
// whether it can go on.
bool TCadTransportadoras::PosicionaLinha()
{
    return DM.AbreLinha(DMTransportadoras->CdTransportadoraAtual);
}

void TCadTransportadoras::ReabreLinha()
{
    DM.AbreLinha(DMTransportadoras->CdTransportadoraAtual);
}

void TCadTransportadoras::AbreSubListas()
{
    DMTransportadoras->AbrePessoas(CdAtual());
    DMTransportadoras->AbreCidades(CdAtual());
}

void TCadTransportadoras::AoMostrar()
{
    TCadParte::AoMostrar();
    // During an insert the sublists are not opened, because there is no saved carrier to fetch
    // them for.
    if (Dados->State() != TEstadoDataSet::dsInsert)
        AbreSubListas();
}

// Goes on only if the row can be opened, the user agrees and the usage check passes, in that
// order. False means that nothing was deleted.
bool TCadTransportadoras::Excluir()
{
    // The code is taken once, so the check and the deletion act on the same carrier.
    const int cd = DMTransportadoras->CdTransportadoraAtual;
    if (!PosicionaLinha())
        return false;
    if (!Pergunta(QStringLiteral("As Cidades associadas a esta Transportadora serão excluídas. \nDeseja realmente excluir ?")))
        return false;
    TBrwExclusao exclusao(this);
    if (!exclusao.VerificaTransportadora(cd))
        return false;
    DMTransportadoras->ExcluiTransportadora(cd);
    return true;
}

// ---------------------------------------------------------------------------

TBrwTransportadoras::TBrwTransportadoras(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwTransportadoras"), QStringLiteral("Consulta de Transportadoras"),
                   ModuloBrowse(DMTransportadoras), [](QWidget *d) { return std::make_unique<TCadTransportadoras>(d); })
{
    cbSomenteAtivos = CaixaSomenteAtivos(*this, [this](bool marcado) {
        static_cast<TDMTransportadoras &>(DM).SomenteAtivos = marcado;
    });
    PintaInativos(*this);
    btnBuscaParcial = new QPushButton(QStringLiteral("Busca Parcial"), Bevel1);
    btnBuscaParcial->setObjectName(QStringLiteral("btnBuscaParcial"));
    btnBuscaParcial->setAutoDefault(false);
    // Relies on the panel built by the base: a vertical layout whose second item is the search
    // line. If that item is not a horizontal layout, the button is not added to it.
    auto *quadro = static_cast<QVBoxLayout *>(Bevel1->layout());
    if (auto *busca = qobject_cast<QHBoxLayout *>(quadro->itemAt(1)->layout()))
        busca->addWidget(btnBuscaParcial);
    connect(btnBuscaParcial, &QPushButton::clicked, this, [this] {
        // The error is shown here because an exception must not escape from a slot into Qt's event
        // loop.
        try {
            Atualiza(true);
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
    });
    quadro->addWidget(new QLabel(QStringLiteral("Cidades Atendidas"), Bevel1));
    grdCidades = new TDBGrid(Bevel1);
    grdCidades->setObjectName(QStringLiteral("grdCidadesAtendidas"));
    grdCidades->setModel(static_cast<TDMTransportadoras &>(DM).vwCidades);
    // The city grid is for display only, so the keyboard stays with the carrier list.
    grdCidades->setFocusPolicy(Qt::NoFocus);
    grdCidades->setMaximumHeight(140);
    quadro->addWidget(grdCidades);
    // Each move in the list shows the cities of the carrier under the cursor.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // An empty list has no current key; 0 is then used in its place, so the cities of the
        // previous carrier do not stay on screen.
        const QVariant cd = ChaveLinhaAtual();
        try {
            static_cast<TDMTransportadoras &>(DM).AbreCidades(cd.isNull() ? 0 : cd.toInt());
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
    });
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TBrwTransportadoras::Atualiza(bool BuscaParcial)
{
    // A remembered column serves only when the list has it.
    if (ColunaOrdem.isEmpty() || !TDMTransportadoras::ColunasLista.contains(ColunaOrdem, Qt::CaseInsensitive))
        ColunaOrdem = QStringLiteral("DsFantasia");
    // AbreConsulta takes no arguments, so this member carries the choice to it through the base
    // refresh.
    m_buscaParcial = BuscaParcial;
    TBrwCadastro::Atualiza();
    m_buscaParcial = false;
    OcultaColuna(*this, QStringLiteral("InStatus"));
    // The refresh may leave the cursor on another carrier, so the cities are opened again for the
    // row now current.
    const QVariant cd = ChaveLinhaAtual();
    static_cast<TDMTransportadoras &>(DM).AbreCidades(cd.isNull() ? 0 : cd.toInt());
}

void TBrwTransportadoras::AbreConsulta()
{
    TParametros p;
    // The typed text counts only in a partial search; otherwise an empty string is passed and no
    // condition is added. This call also fills `p`, so it must come before AbreGrade.
    const QString sql = static_cast<TDMTransportadoras &>(DM).SqlListaAtual(
        ColunaOrdem, m_buscaParcial ? Edit1->text() : QString(), p);
    AbreGrade(*DM.vw, sql, {DM.CampoChave}, p);
}

void TBrwTransportadoras::Alterar(const QVariant &Chave)
{
    // The edit window finds its row through this member, so it is set before the base opens the
    // window.
    static_cast<TDMTransportadoras &>(DM).CdTransportadoraAtual = Chave.toInt();
    TBrwCadastro::Alterar(Chave);
}

void TBrwTransportadoras::Excluir(const QVariant &Chave)
{
    // TCadTransportadoras::Excluir reads the carrier from this member, not from an argument. The
    // temporary window exists only for the deletion.
    static_cast<TDMTransportadoras &>(DM).CdTransportadoraAtual = Chave.toInt();
    DM.ChaveAtual = Chave;
    TCadTransportadoras(this).Excluir();
}
