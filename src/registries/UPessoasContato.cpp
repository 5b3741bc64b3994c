/*
 * Keeps contact people who belong to a client, supplier, representative or carrier, and prints a
 * registration sheet for a contact's client. Callers set CdPessoaAtual on the module before the
 * window edits or deletes, while a new contact gets its owner from a letter and a code. Each
 * person may also have rows in Pdetails, which are opened alongside the person and deleted with
 * it. The sheet is built from its own query and then handed to the preview.
 */
#include "UPessoasContato.h"

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "UCadParte.h"
#include "params/UDamParametros.h"
#include "report/UPreview.h"
#include "report/URelatorio.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBDate.h"

#include <QComboBox>
#include <QPushButton>

TDMPessoasContato *DMPessoasContato = nullptr;

namespace {
const QString Chave = QStringLiteral("CdPessoa");
}

// The details query is a child of the module and is freed with it. It is only prepared here; the
// window opens it once the person is known.
TDMPessoasContato::TDMPessoasContato(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("Pessoas"), Chave, QStringLiteral("DsPessoa"),
                  QStringLiteral("SELECT CdPessoa, DsPessoa, DsCargo, DsDdd, DsTelefone, DsFax, DsCelular, DsEmail,"
                                 " CdTransportadora, CdRepresentante, CdFornecedor, CdCliente, DtNascimento,"
                                 " NrRamal, DsGrauParentesco, InEstadoCivil FROM Pessoas"),
                  true),
      TabDetalhes(new TQuery(this))
{
    DefineColunas({{"CdPessoa", "Código"}, {"DsPessoa", "Nome da Pessoa"}, {"DsCargo", "Cargo"}, {"DsDdd", "DDD"},
                   {"DsTelefone", "Telefone"}, {"DsFax", "Fax"}, {"DsCelular", "Celular"}, {"DsEmail", "E-mail"},
                   {"CdTransportadora", "Transportadora"}, {"CdRepresentante", "Vendedor"},
                   {"CdFornecedor", "Representada"}, {"CdCliente", "Cliente"},
                   {"DtNascimento", "Nascimento", "dd/mm/yy"}});
    // These fields are fetched with the list but kept out of the grid.
    vw->OcultaCampos({QStringLiteral("NrRamal"), QStringLiteral("DsGrauParentesco"), QStringLiteral("InEstadoCivil")});
    Obrigatorios = {{"DsPessoa", "Pessoa"}};
    TabDetalhes->SQL = QStringLiteral("SELECT * FROM Pdetails WHERE CdPessoa = :CdPessoa");
    TabDetalhes->UpdateTable = QStringLiteral("Pdetails");
}

TDMPessoasContato::~TDMPessoasContato()
{
    // Clears the shared pointer only when it points to this module, so destroying another instance
    // leaves it intact.
    if (DMPessoasContato == this)
        DMPessoasContato = nullptr;
}

// Maps the owner's letter to the column that links a person to it; 'R' gives CdRepresentante.
// Another letter gives an empty text, which callers must test before using it.
QString TDMPessoasContato::ColunaOrigem(QChar Origem)
{
    switch (Origem.unicode()) {
    case u'C': return QStringLiteral("CdCliente");
    case u'F': return QStringLiteral("CdFornecedor");
    case u'R': return QStringLiteral("CdRepresentante");
    case u'T': return QStringLiteral("CdTransportadora");
    default: return QString();
    }
}

// Lists the people of one owner. For 'R' and 12 the query ends in WHERE CdRepresentante = :Codigo,
// with 12 as the parameter. The column name is joined into the SQL, but it can only be one of the
// four literals above; an unknown letter throws EErro before the list is touched.
void TDMPessoasContato::AbreLista(QChar Origem, int Codigo)
{
    const QString coluna = ColunaOrigem(Origem);
    if (coluna.isEmpty())
        throw EErro(QStringLiteral("Origem inválida."));
    vw->Abre(SqlLista + QStringLiteral(" WHERE ") + coluna + QStringLiteral(" = :Codigo"), {Chave},
             {{QStringLiteral("DsPessoa")}}, {{QStringLiteral("Codigo"), Codigo}});
}

// The Pdetails rows hang on the person's key, so their delete statement goes along with the
// request. The parameter has to be called Chave here, not CdPessoa.
void TDMPessoasContato::ExcluiPessoa(int CdPessoa)
{
    ExcluiComDependentes(*this, QStringLiteral("DELETE FROM Pdetails WHERE CdPessoa = :Chave"), CdPessoa);
}

// ---------------------------------------------------------------------------

TCadPessoasContato::TCadPessoasContato(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadPessoasContato"), QStringLiteral("Cadastro de Pessoa de Contato"),
                 *DMPessoasContato)
{
    CancelaPergunta = false;  // Cancela drops the changes without a question
    // The name is kept without surrounding blanks, however the window is left.
    Campo("DsPessoa", "Pessoa")->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) { t = t.trimmed(); };
    Campo("DsDdd", "DDD", {.Largura = 80});
    // Phone and fax are normalised when the user leaves the field; the mobile number below is
    // added without that step.
    for (const auto &[campo, rotulo] : {std::pair{"DsTelefone", "Telefone"}, std::pair{"DsFax", "Fax"}})
        NormalizaTelefoneAoSair(Campo(campo, rotulo, {.Largura = 130}), Dados, QString::fromLatin1(campo));
    Campo("DsCelular", "Celular", {.Largura = 130});
    Campo("NrRamal", "Ramal", {.Largura = 60});
    // The hook changes the text on its way from the edit to the field, so addresses are stored in
    // lower case.
    Campo("DsEmail", "E-mail (;)")->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) {
        t = t.toLower();
    };
    Campo("DsCargo", "Cargo");
    Campo("DsGrauParentesco", "Grau Parentesco");
    cbEstadoCivil = new QComboBox(this);
    cbEstadoCivil->setObjectName(QStringLiteral("cbEstadoCivil"));
    // InEstadoCivil stores the position in this list, so the order of the items must not change.
    cbEstadoCivil->addItems({QStringLiteral("Solteiro(a)"), QStringLiteral("Casado(a)"),
                             QStringLiteral("Comcumbinado(a)"), QStringLiteral("Viúvo(a)"),
                             QStringLiteral("Divorciado(a)")});
    Linha(QStringLiteral("Est. Civil"), cbEstadoCivil);
    auto *data = new TDBDate(this);
    data->setObjectName(QStringLiteral("DtNascimento"));
    data->SetDataSource(Dados);
    data->SetDataField(QStringLiteral("DtNascimento"));
    Linha(QStringLiteral("Dt. Nascimento"), data);
    btnFicha = new QPushButton(QStringLiteral("Ficha Cadastral"), this);
    btnFicha->setObjectName(QStringLiteral("btnFicha"));
    // In a dialog, Enter could otherwise press this button instead of the default one.
    btnFicha->setAutoDefault(false);
    btnFicha->setFixedWidth(btnFicha->sizeHint().width() + 24);
    Linha(QString(), btnFicha);
    connect(btnFicha, &QPushButton::clicked, this, [this] { Ficha(); });
    Fecha();
}

// Adds a contact already linked to its owner. An unknown letter or a code of 0 or less returns 0
// before anything is opened. The row must be appended before the owner and the area code are set,
// since both go into the new row.
int TCadPessoasContato::Incluir(QChar Origem, const QString &DDD, int Codigo)
{
    const QString coluna = TDMPessoasContato::ColunaOrigem(Origem);
    if (coluna.isEmpty() || Codigo <= 0)
        return 0;
    DM.AbreParaInclusao();
    Dados->Append();
    Dados->FieldByName(coluna).SetValue(Codigo);
    if (!DDD.isEmpty())
        Dados->FieldByName(QStringLiteral("DsDdd")).SetValue(DDD);
    DMPessoasContato->TabDetalhes->Close();
    // The new person has no key yet; 0 keeps the details of the person opened before from staying
    // loaded.
    DMPessoasContato->TabDetalhes->SetParam(Chave, 0);
    DMPessoasContato->TabDetalhes->Open();
    PodeFechar = false;
    return AbreModal(*this);
}

// Takes the person from CdPessoaAtual, which must be set beforehand, and passes it to the base as
// the current key. The details are closed and reopened so that the new parameter takes effect
// before the base shows the window.
int TCadPessoasContato::Alterar(bool SomenteLeitura)
{
    DM.ChaveAtual = DMPessoasContato->CdPessoaAtual;
    DMPessoasContato->TabDetalhes->Close();
    DMPessoasContato->TabDetalhes->SetParam(Chave, DMPessoasContato->CdPessoaAtual);
    DMPessoasContato->TabDetalhes->Open();
    return TCadPadrao::Alterar(SomenteLeitura);
}

// Opens the row by CdPessoaAtual, so the window follows that value and not the grid's position.
bool TCadPessoasContato::PosicionaLinha()
{
    return DM.AbreLinha(DMPessoasContato->CdPessoaAtual);
}

// Returns true only after the deletion went through. A refusal returns false with nothing changed;
// an EErro drops pending changes, is shown to the user and also returns false. Other exceptions
// pass to the caller.
bool TCadPessoasContato::Excluir()
{
    if (!Pergunta(MsgConfirmaExclusao))
        return false;
    try {
        DMPessoasContato->ExcluiPessoa(DMPessoasContato->CdPessoaAtual);
    } catch (const EErro &e) {
        Dados->Cancel();
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return false;
    }
    return true;
}

void TCadPessoasContato::AoMostrar()
{
    const TField &civil = Dados->FieldByName(QStringLiteral("InEstadoCivil"));
    // Null or a value without an item falls back to the first one: with five items, 4 is kept and
    // 7 becomes 0.
    const int i = civil.IsNull() ? 0 : civil.AsInteger();
    cbEstadoCivil->setCurrentIndex(i >= 0 && i < cbEstadoCivil->count() ? i : 0);
    cbEstadoCivil->setEnabled(!SomenteLeitura());
}

void TCadPessoasContato::AntesOK()
{
    // The combo box is not bound to the dataset, so its position is stored here, and only while
    // the row can be written.
    if (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert)
        Dados->FieldByName(QStringLiteral("InEstadoCivil")).SetValue(cbEstadoCivil->currentIndex());
}

void TCadPessoasContato::Ficha()
{
    // Disabled until the preview is closed, so a second click can't start another sheet meanwhile.
    // An EErro is caught below, so the button is enabled again after a failed report too.
    btnFicha->setEnabled(false);
    try {
        TRelFichaPessoaContato ficha(this);
        // Uses the values now in the row, saved or not. The contact's name is only printed as the
        // filter text; the client code alone selects the data.
        ficha.Imprimir(Dados->FieldByName(QStringLiteral("CdCliente")).AsInteger(),
                       Dados->FieldByName(QStringLiteral("DsPessoa")).AsString());
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    btnFicha->setEnabled(true);
}

// Runs an action on the edit window for one person, with or without a module already open. An
// existing module is reused and left alive, though its CdPessoaAtual is changed; one created here
// is freed at the end, even if the action throws.
void ComPessoaContato(QWidget *dono, int CdPessoa, const std::function<void(TCadPessoasContato &)> &acao)
{
    bool criou = false;
    TDMPessoasContato *dm = ModuloCadastro(DMPessoasContato, dono, &criou);
    const std::unique_ptr<TDMPessoasContato> libera(criou ? dm : nullptr);
    dm->CdPessoaAtual = CdPessoa;
    // Declared after the owner of the module, so it is destroyed first and never outlives the
    // module it refers to.
    TCadPessoasContato cad(dono);
    acao(cad);
}

// ---------------------------------------------------------------------------

std::shared_ptr<const TPaginasRelatorio> TRelFichaPessoaContato::Prepara(int CdCliente, const QString &Filtro)
{
    // Only the contact's own client: a contact of another party has none.
    TQuery q;
    q.SQL = QStringLiteral("SELECT C.CdCliente, C.DsCliente, C.CdCidade, C.DsDdg, C.DsTelefone, C.DsFax,"
                           " C.DsCelular, C.DsEmail, C.InTipoPessoa, C.CdCnpj, C.CdCpf, CI.DsCidade,"
                           " CI.CdEstado, CI.DsDDD FROM Clientes C LEFT OUTER JOIN Cidades CI"
                           " ON (C.CdCidade = CI.CdCidade) WHERE C.CdCliente > 0 AND C.CdCliente = :CdCliente"
                           " ORDER BY C.DsCliente");
    // Codes of 0 or less all become 0, which the condition CdCliente > 0 in the query rejects, so
    // they give an empty result.
    q.SetParam(QStringLiteral("CdCliente"), CdCliente > 0 ? CdCliente : 0);
    q.Open();
    // With no client the user is told and a null pointer is returned, which Imprimir takes as
    // nothing to preview.
    if (q.IsEmpty()) {
        MostraMensagem(MsgSemResultadoRelatorio);
        return nullptr;
    }
    TRelatorio rel;
    rel.Titulo = QStringLiteral("Dados cadastrais da Empresa/Contato");
    rel.NomeFonte = QStringLiteral("Tahoma");
    // The right-hand positions derive from the usable width. If it were 190, the title would span
    // 45 to 145, the page number 150 to 190 and the date 130 to 190.
    const double largura = rel.LarguraUtil();
    TRelBanda *cab = rel.CabecalhoPagina(30);
    auto *logo = cab->Adiciona<TRelImagem>(0, 0, 40, 15);
    // The logo is optional: without the parameters module or a configured file the image stays
    // empty.
    if (DMParametros && !DMParametros->DsLogotipoRelatorio.isEmpty())
        CarregaImagem(logo->Imagem, DMParametros->DsLogotipoRelatorio);
    cab->Rotulo(45, 0, largura - 90, 7, rel.Titulo, Qt::AlignHCenter)->Fonte = {QString(), 12, true};
    auto *pag = cab->Adiciona<TRelNumeroPagina>(largura - 40, 0, 40, 5);
    pag->Formato = QStringLiteral("Pág. %1");
    pag->Alinhamento = Qt::AlignRight;
    cab->Rotulo(largura - 60, 6, 60, 5,
                QStringLiteral("Data/Hora: ") + AgoraSemSegundos().toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                Qt::AlignRight);
    cab->Rotulo(45, 12, largura - 45, 5, QStringLiteral("Filtros: ") + Filtro);
    cab->Rotulo(0, 22, 100, 5, QStringLiteral("Código/Nome"))->Fonte.Negrito = true;
    cab->Rotulo(100, 22, 45, 5, QStringLiteral("CNPJ/CPF"))->Fonte.Negrito = true;
    cab->Rotulo(145, 22, largura - 145, 5, QStringLiteral("Cidade/UF"))->Fonte.Negrito = true;
    cab->Adiciona<TRelLinha>(0, 28, largura, 0.5);

    // Reads the row the query is on at the time of the call, so the same functions serve every
    // line of the report. It holds the query by reference and must not be used after this method
    // returns.
    const auto texto = [&q](const char *campo) { return q.FieldByName(QString::fromLatin1(campo)).AsString(); };
    // Puts the city's area code before the number: 11 and 5555 give (11)5555. An empty number
    // stays empty instead of printing the brackets alone.
    const auto fone = [&](const char *campo) {
        const QString v = texto(campo);
        return v.isEmpty() ? QString() : QStringLiteral("(") + texto("DsDDD") + QStringLiteral(")") + v;
    };
    TRelBanda *det = rel.Detalhe(14);
    auto *nome = det->Adiciona<TRelTexto>(0, 1, 100, 5);
    nome->Valor = [&] { return texto("CdCliente") + QStringLiteral(" - ") + texto("DsCliente"); };
    auto *doc = det->Adiciona<TRelTexto>(100, 1, 45, 5);
    doc->Valor = [&]() -> QVariant {
        // Type 0 prints the CPF and type 1 the CNPJ, each with its mask. A null type or one above
        // 1 leaves the column blank.
        const int tipo = q.FieldByName(QStringLiteral("InTipoPessoa")).AsInteger();
        if (q.FieldByName(QStringLiteral("InTipoPessoa")).IsNull() || tipo > 1)
            return QString();
        return tipo == 0 ? FormataMascara(QStringLiteral("###.###.###-##"), texto("CdCpf"))
                         : FormataMascara(QStringLiteral("##.###.###/####-##"), texto("CdCnpj"));
    };
    auto *cidade = det->Adiciona<TRelTexto>(145, 1, largura - 145, 5);
    cidade->Valor = [&] { return texto("DsCidade") + QStringLiteral(" - ") + texto("CdEstado"); };
    const std::pair<const char *, const char *> linha2[] = {
        {"Fone:", "DsTelefone"}, {"Fax:", "DsFax"}, {"Celular:", "DsCelular"}};
    // Each pair takes 44: 12 for the label, 30 for the value and 2 of space. The three start at 0,
    // 44 and 88, which leaves x at 132 for the e-mail, whose value runs from 144 to the right
    // edge.
    double x = 0;
    for (const auto &[rotulo, campo] : linha2) {
        det->Rotulo(x, 7, 12, 5, QString::fromLatin1(rotulo));
        auto *v = det->Adiciona<TRelTexto>(x + 12, 7, 30, 5);
        // Each value keeps its own copy of the field name, since the loop variable is gone by the
        // time the report is prepared.
        const char *c = campo;
        v->Valor = [fone, c] { return fone(c); };
        x += 44;
    }
    det->Rotulo(x, 7, 12, 5, QStringLiteral("E-mail:"));
    auto *email = det->Adiciona<TRelTexto>(x + 12, 7, largura - x - 12, 5);
    email->Valor = [&] { return texto("DsEmail"); };
    det->Adiciona<TRelLinha>(0, 13, largura, 0.5);
    rel.Resumo(2)->Adiciona<TRelLinha>(0, 1, largura, 0.5);
    // The query supplies the detail rows. The report has to be prepared before returning, while
    // the query and the functions that read it still exist.
    rel.Linhas = LinhasDe(q);
    return rel.Prepara();
}

void TRelFichaPessoaContato::Imprimir(int CdCliente, const QString &Filtro)
{
    // A null result means the user has already been told there is no data, so no preview opens.
    if (const auto paginas = Prepara(CdCliente, Filtro))
        TPreview::MostraEAguarda(paginas);
}
