/*
 * Lays out and prints a client's record sheet, either filled or blank for handwriting. The
 * constructor builds a grid of captioned boxes whose texts are fetched by caption through
 * TextoCampo from the current row of qFicha. Imprimir first has MontaDados fill a temporary table
 * and open qFicha on it, then sets the signature's visibility and the font, and previews. The
 * blank sheet takes the same path with a row of nulls, so the layout needs no second version.
 */
#include "URelFichaCliente.h"

#include "UMensagens.h"
#include "URotClientes.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"

namespace {
// Used for the INSERT and for reading back. The SELECT lists in MontaDados match it by position,
// so a column added here must be added at the same place there and in the CREATE TABLE.
const QString Colunas = QStringLiteral(
    "CdCliente, DsFantasia, DsCliente, CdCidade, DsEmail, DsSite, DsEndereco, DsComplemento, DsTelefone, DsFax,"
    " DsCelular, DsDdg, CdCnpj, CdCpf, CdIe, CdIm, CdCep, InStatus, InTipoPessoa, DsDDD, DsCidade, CdEstado,"
    " DsPessoaContato");

// Captions of the boxes, row by row, with their share of the width.
struct TCaixa {
    const char *Rotulo;
    double Fracao;
};
// The fractions of a row add up to 1, so each row spans the usable width. The captions are also
// the keys TextoCampo compares: one changed only here would print an empty box.
const std::vector<std::vector<TCaixa>> Linhas = {
    {{"Nome:", 1}},
    {{"CPF/CNPJ:", 0.5}, {"RG / IE:", 0.5}},
    {{"Endereço:", 1}},
    {{"Bairro/Compl.:", 0.5}, {"Cidade/UF:", 0.5}},
    {{"CEP:", 1.0 / 3}, {"Telefone:", 1.0 / 3}, {"Fax:", 1.0 / 3}},
    {{"Celular:", 1.0 / 3}, {"E-mail:", 2.0 / 3}},
    {{"Pessoa Contato:", 1}},
};
constexpr double AlturaCaixa = 11;
} // namespace

TRelFichaCliente::TRelFichaCliente(QObject *dono)
    : TRelPadrao(dono)
{
    setObjectName(QStringLiteral("RelFichaCliente"));
    QuickRep1.Titulo = QStringLiteral("Relatório Ficha de Cliente (Cadastro)");
    QRLabel1->Texto = QuickRep1.Titulo;
    qrPaginas->Formato = QStringLiteral("Pág. %1");
    const double largura = LarguraUtil();
    lblDataHora = QRBand1->Rotulo(largura - 62, 0, 20, 4, QStringLiteral("Data/Hora"), Qt::AlignRight);
    lblDataHora->Fonte.Tamanho = 7;

    // Seven rows of 11 plus 4 make 81: the boxes start at 2 and end at 79, which leaves 2 free
    // below as well.
    bndDetalhe = QuickRep1.Detalhe(AlturaCaixa * Linhas.size() + 4);
    double y = 2;
    for (const auto &linha : Linhas) {
        double x = 0;
        for (const TCaixa &c : linha) {
            const double w = largura * c.Fracao;
            bndDetalhe->Adiciona<TRelMoldura>(x, y, w, AlturaCaixa);
            const QString rotulo = QString::fromUtf8(c.Rotulo);
            TRelRotulo *r = bndDetalhe->Rotulo(x + 1.5, y + 0.8, w - 3, 3.5, rotulo);
            r->Fonte.Tamanho = 7;
            r->Fonte.Negrito = true;
            auto *t = bndDetalhe->Adiciona<TRelTexto>(x + 1.5, y + 5, w - 3, 5);
            t->Fonte.Tamanho = 10;
            // Evaluated when the text is asked for, not here, so it reads the row qFicha has then.
            // The caption is captured by value because it ends with this loop pass.
            t->Valor = [this, rotulo] { return TextoCampo(rotulo); };
            x += w;
        }
        y += AlturaCaixa;
    }
    // The space and the signature hang as a chain below the detail band; Imprimir hides the
    // signature on a filled sheet.
    bndEspaco = bndDetalhe->AdicionaFilha(10);
    bndAssinatura = bndEspaco->AdicionaFilha(22);
    bndAssinatura->Rotulo(0, 12, 30, 5, QStringLiteral("Assinatura:"))->Fonte.Negrito = true;
    bndAssinatura->Adiciona<TRelLinha>(30, 17, largura - 60, 0);
    DataSet = &qFicha;
}

TRelFichaCliente::~TRelFichaCliente()
{
    qFicha.Close();
}

QString TRelFichaCliente::TextoCampo(const QString &Rotulo) const
{
    // The method is const, but the dataset is read through a non-const reference; nothing is
    // changed in it here.
    auto &ds = const_cast<TQuery &>(qFicha);
    if (!ds.Active() || ds.IsEmpty())
        return QString();
    const auto campo = [&ds](const char *nome) { return ds.FieldByName(QString::fromLatin1(nome)).AsString().trimmed(); };
    const int cdCliente = ds.FieldByName(QStringLiteral("CdCliente")).AsInteger();
    const auto fone = [&](const char *nome) { return TelefoneComDdd(campo("DsDDD"), campo(nome)); };
    // Client 7 named Ana prints as "Ana [7]"; a code that is not above 0 leaves the box empty,
    // without brackets.
    if (Rotulo == QLatin1String("Nome:"))
        return cdCliente > 0 ? campo("DsCliente") + QStringLiteral(" [") + QString::number(cdCliente) + QStringLiteral("]")
                             : QString();
    if (Rotulo == QLatin1String("CPF/CNPJ:"))
        return DocumentoCliente(ds.FieldByName(QStringLiteral("InTipoPessoa")).AsInteger(), campo("CdCpf"), campo("CdCnpj"));
    if (Rotulo == QLatin1String("Telefone:"))
        return fone("DsTelefone");
    if (Rotulo == QLatin1String("Fax:"))
        return fone("DsFax");
    if (Rotulo == QLatin1String("Celular:"))
        return fone("DsCelular");
    if (Rotulo == QLatin1String("CEP:"))
        return campo("CdCep").isEmpty() ? QString() : FormataCep(campo("CdCep"));
    if (Rotulo == QLatin1String("Cidade/UF:"))
        // On the blank sheet the dash parts city and state for the hand.
        return ds.FieldByName(QStringLiteral("DsCidade")).AsString() + QStringLiteral(" - ") +
               ds.FieldByName(QStringLiteral("CdEstado")).AsString();
    if (Rotulo == QLatin1String("E-mail:"))
        return ds.FieldByName(QStringLiteral("DsEmail")).AsString();
    if (Rotulo == QStringLiteral("Endereço:"))
        return ds.FieldByName(QStringLiteral("DsEndereco")).AsString();
    if (Rotulo == QLatin1String("Bairro/Compl.:"))
        return ds.FieldByName(QStringLiteral("DsComplemento")).AsString();
    if (Rotulo == QLatin1String("RG / IE:"))
        return ds.FieldByName(QStringLiteral("CdIe")).AsString();
    if (Rotulo == QLatin1String("Pessoa Contato:"))
        return ds.FieldByName(QStringLiteral("DsPessoaContato")).AsString();
    // A caption not listed above prints nothing.
    return QString();
}

bool TRelFichaCliente::MontaDados(int CdCliente)
{
    // Closed before the table it reads is dropped and built again.
    qFicha.Close();
    qFicha.Conexao = Conexao;
    m_branco = CdCliente <= 0;
    // The session's own table: another workstation's print cannot drop it.
    const auto roda = [this](const QString &sql, const TParametros &p = {}) {
        // An error is shown and swallowed, so the following statements still run; whether there is
        // something to print is decided when qFicha opens.
        try {
            Executa(sql, p, Conexao);
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
    };
    // A temporary table lasts as long as its session, so a second print on the same connection
    // would otherwise fail at CREATE. The pg_temp prefix keeps the DROP away from a permanent
    // table of that name.
    roda(QStringLiteral("DROP TABLE IF EXISTS pg_temp.RelFichaCliente"));
    roda(QStringLiteral("CREATE TEMP TABLE RelFichaCliente (CdCliente INTEGER NULL, DsFantasia VARCHAR(50),"
                        " DsCliente VARCHAR(100), CdCidade INTEGER NULL, DsEmail VARCHAR(250), DsSite VARCHAR(50),"
                        " DsEndereco VARCHAR(100), DsComplemento VARCHAR(50), DsTelefone VARCHAR(15), DsFax VARCHAR(15),"
                        " DsCelular VARCHAR(15), DsDdg VARCHAR(15), CdCnpj VARCHAR(15), CdCpf VARCHAR(15),"
                        " CdIe VARCHAR(25), CdIm VARCHAR(15), CdCep VARCHAR(10), InStatus SMALLINT NULL,"
                        " InTipoPessoa SMALLINT NULL, DsDDD VARCHAR(5), DsCidade VARCHAR(50), CdEstado VARCHAR(2),"
                        " DsPessoaContato VARCHAR(50))"));
    if (m_branco) {
        QStringList nulos;
        // One NULL per column: the list has 22 commas, hence 23 values.
        nulos.fill(QStringLiteral("NULL"), Colunas.count(QLatin1Char(',')) + 1);
        // Clientes only supplies the single row, none of its values; while it is empty no row is
        // inserted and the check below reports no result.
        roda(QStringLiteral("INSERT INTO pg_temp.RelFichaCliente (") + Colunas + QStringLiteral(") SELECT ") +
             nulos.join(QStringLiteral(", ")) + QStringLiteral(" FROM Clientes ORDER BY CdCliente LIMIT 1"));
    } else {
        // The outer join keeps a client whose city is missing. The closing NULL stands for
        // DsPessoaContato, so that box stays empty on a filled sheet too.
        roda(QStringLiteral("INSERT INTO pg_temp.RelFichaCliente (") + Colunas +
                 QStringLiteral(") SELECT C.CdCliente, C.DsFantasia, C.DsCliente, C.CdCidade, C.DsEmail, C.DsSite,"
                                " C.DsEndereco, C.DsComplemento, C.DsTelefone, C.DsFax, C.DsCelular, C.DsDdg, C.CdCnpj,"
                                " C.CdCpf, C.CdIe, C.CdIm, C.CdCep, C.InStatus, C.InTipoPessoa, CI.DsDdd, CI.DsCidade,"
                                " CI.CdEstado, NULL FROM Clientes C LEFT OUTER JOIN Cidades CI ON C.CdCidade = CI.CdCidade"
                                " WHERE C.CdCliente = :CdCliente"),
             {{QStringLiteral("CdCliente"), CdCliente}});
    }
    qFicha.SQL = QStringLiteral("SELECT ") + Colunas + QStringLiteral(" FROM pg_temp.RelFichaCliente");
    try {
        qFicha.Open();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return false;
    }
    // Reached, for instance, with a code that no client has.
    if (qFicha.IsEmpty()) {
        qFicha.Close();
        MostraMensagem(MsgSemResultadoRelatorio, TTipoMensagem::Informacao);
        return false;
    }
    return true;
}

void TRelFichaCliente::Imprimir(int CdCliente)
{
    if (!MontaDados(CdCliente))
        return;
    // Must follow MontaDados, which sets m_branco for this run.
    bndAssinatura->Visivel = m_branco;
    FonteRelatorio(QuickRep1, DMParametros ? DMParametros->DsFontePadrao : QString());
    Visualiza(true);
}
