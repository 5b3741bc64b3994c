// The impact-printer prints of a title on pre-printed forms: the bank slip,
// the trade bill and the receipt, each one page at fixed lines and columns,
// in the page size and pitch the installation set.

#include "UDamTitulos.h"
#include "UPaginaCaracteres.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"

#include <QApplication>

// Static, so one value serves every instance. It starts as an invalid date, and PaginaDuplicata
// then prints today's date instead.
QDate TDMTitulos::DiaImpressao;

namespace {
QString NomeMes(const QDate &d) { return MesPorExtenso(d); }

// Columns of a page by the pitch code; other codes keep the configured width.
int ColunasDoCodigo(int InCpp, int Configuradas)
{
    // The code is the index into this table, so the range test must come before the lookup. Code 3
    // gives 137 columns whatever the configured width is.
    static const int colunas[] = {40, 80, 96, 137, 160};
    return InCpp >= 0 && InCpp <= 4 ? colunas[InCpp] : Configuradas;
}

std::unique_ptr<TPaginaCaracteres> NovaPagina(int Linhas, int Colunas, int InCpp, int InLpp, const Moeda &Margem)
{
    // The pitch is worked out first because it serves twice: for the page itself and to turn the
    // margin into a number of columns.
    const int cpp = TPaginaCaracteres::CppDoCodigo(InCpp);
    return std::make_unique<TPaginaCaracteres>(Linhas, ColunasDoCodigo(InCpp, Colunas), cpp,
                                               TPaginaCaracteres::LppDoCodigo(InLpp),
                                               TPaginaCaracteres::ColunasDaMargem(Margem.ParaDouble(), cpp));
}

QString Data(const TField &f, const char *mascara)
{
    // A null date gives an empty text, leaving its place on the form blank.
    return f.IsNull() ? QString() : FormataDataHora(QLatin1String(mascara), f.AsDateTime());
}

QString Valor(const Moeda &v) { return QStringLiteral("R$") + FormataNumero(QStringLiteral("#,##0.00"), v); }

void Mostra(const TPaginaCaracteres &pagina, const QString &titulo) { MostraPaginaCaracteres(pagina, titulo); }
} // namespace

// Composes the slip for CdTituloAtual. A title that does not exist returns null, which
// ImprimeBoleto turns into a message, while missing settings or a bank without a layout raise
// EErro. Each of these exits after AbreTitulo closes TabTitulos first.
std::unique_ptr<TPaginaCaracteres> TDMTitulos::PaginaBoleto()
{
    const TDMParametros &p = *DMParametros;
    if (p.QtLinhasBoleto <= 0 || p.QtColunasBoleto <= 0)
        throw EErro(QStringLiteral("Configure as linhas e colunas do Boleto !"));
    auto pagina = NovaPagina(p.QtLinhasBoleto, p.QtColunasBoleto, p.InCppBoleto, p.InLppBoleto, p.VlMargemBoleto);
    AbreTitulo(CdTituloAtual);
    if (TabTitulos->IsEmpty()) {
        TabTitulos->Close();
        return nullptr;
    }
    // Gives a field of the open TabTitulos by reference, so values have to be read before the
    // Close at the end.
    auto t = [this](const char *c) -> TField & { return TabTitulos->FieldByName(QLatin1String(c)); };
    const QString banco = t("CdBanco").AsString().trimmed();
    // The positions below belong to the form of this one bank code. Blanks around the stored code
    // are ignored, and an empty code gets its own message.
    if (banco != QLatin1String("001")) {
        TabTitulos->Close();
        throw EErro(banco.isEmpty() ? QStringLiteral("O título não tem banco: não há modelo de Boleto para imprimir !")
                                    : QStringLiteral("Não há modelo de Boleto para o banco %1 !").arg(banco));
    }
    CarregaSacado();
    TPaginaCaracteres &g = *pagina;
    g.ImprimeInteiro(3, 106, Data(t("DtVencimento"), "dd/mm/yy"), QStringLiteral("Vencimento"));
    g.ImprimeInteiro(7, 8, Data(t("DtEmissao"), "dd/mm/yy"), QStringLiteral("Emissão"));
    g.Imprime(7, 23, t("NrDocumento").AsString());
    g.Imprime(9, 41, QStringLiteral("NF"));
    g.ImprimeInteiro(9, 106, FormataNumero(QStringLiteral("#,##0.00"), t("VlTitulo").AsMoeda()), QStringLiteral("Valor"));
    g.Imprime(21, 16, SacadoNome);
    g.Imprime(22, 16, SacadoEndereco);
    g.Imprime(23, 16, SacadoCidade);
    g.Imprime(23, 58, SacadoEstado);
    if (!SacadoCep.isEmpty())
        g.Imprime(23, 66, SacadoCep);
    if (!SacadoDocumento.isEmpty())
        g.Imprime(24, 16, SacadoDocumento);
    if (!SacadoInscricao.isEmpty())
        g.Imprime(24, 58, SacadoInscricao);
    TabTitulos->Close();
    return pagina;
}

// Works like PaginaBoleto, with null for a title not found, but depends on the configured form
// model instead of the bank. Both settings are checked before the title is opened, so those errors
// leave nothing to close.
std::unique_ptr<TPaginaCaracteres> TDMTitulos::PaginaDuplicata()
{
    const TDMParametros &p = *DMParametros;
    if (p.QtLinhasDuplicata <= 0 || p.QtColunasDuplicata <= 0)
        throw EErro(QStringLiteral("Configure as linhas e colunas da Duplicata !"));
    // Case and outer blanks do not matter, so " kq" is accepted. Both models share the one set of
    // positions below.
    const QString modelo = p.InModeloNF.trimmed().toUpper();
    if (modelo != QLatin1String("KQ") && modelo != QLatin1String("YQ"))
        throw EErro(QStringLiteral("Não há modelo de Duplicata para o modelo de formulário \"%1\" !").arg(p.InModeloNF.trimmed()));
    auto pagina = NovaPagina(p.QtLinhasDuplicata, p.QtColunasDuplicata, p.InCppDuplicata, p.InLppDuplicata,
                             p.VlMargemDuplicata);
    AbreTitulo(CdTituloAtual);
    if (TabTitulos->IsEmpty()) {
        TabTitulos->Close();
        return nullptr;
    }
    auto t = [this](const char *c) -> TField & { return TabTitulos->FieldByName(QLatin1String(c)); };
    CarregaSacado();
    // Taken once, so the day, month and year printed separately and the acceptance date cannot
    // differ if midnight passes during composition.
    const QDate hoje = DiaImpressao.isValid() ? DiaImpressao : QDate::currentDate();
    const Moeda valor = t("VlTitulo").AsMoeda();
    const QString documento = t("NrDocumento").AsString();
    QString extenso1, extenso2;
    // The amount in words is requested for 110 characters, twice the 55 at which it is split over
    // two lines, with '*' as the filler argument.
    QuebraTexto(ValorPorExtenso(valor, 110, QLatin1Char('*')), 55, extenso1, extenso2);
    TPaginaCaracteres &g = *pagina;
    g.ImprimeInteiro(8, 63, FormataDataHora(QStringLiteral("dd"), hoje), QStringLiteral("Data de Emissão"));
    g.ImprimeInteiro(8, 68, NomeMes(hoje), QStringLiteral("Data de Emissão"));
    g.ImprimeInteiro(8, 83, FormataDataHora(QStringLiteral("yyyy"), hoje), QStringLiteral("Data de Emissão"));
    g.ImprimeInteiroDireita(12, 29, Valor(valor), QStringLiteral("Valor da Fatura"));
    g.Imprime(12, 32, documento);
    g.ImprimeInteiroDireita(12, 54, Valor(valor), QStringLiteral("Valor da Duplicata"));
    g.Imprime(12, 57, documento);
    g.ImprimeInteiro(12, 67, Data(t("DtProrrogacao"), "dd/mm/yy"), QStringLiteral("Vencimento"));
    g.Imprime(18, 28, SacadoNome);
    g.Imprime(19, 28, SacadoEndereco.left(50));
    g.Imprime(20, 30, SacadoCidade.left(50));
    g.Imprime(20, 67, SacadoEstado);
    g.ImprimeInteiro(20, 76, SacadoCep, QStringLiteral("CEP"));
    g.Imprime(21, 28, SacadoCidade.left(50));
    g.Imprime(23, 28, SacadoDocumento);
    g.Imprime(23, 68, SacadoInscricao);
    g.Imprime(25, 28, extenso1);
    // The second part is cut at 60 characters, whatever length the split leaves it.
    g.Imprime(26, 28, extenso2.left(60));
    g.ImprimeInteiro(30, 6, FormataDataHora(QStringLiteral("dd/mm/yyyy"), hoje), QStringLiteral("Data do Aceite"));
    TabTitulos->Close();
    return pagina;
}

// Uses the size, pitch and margin set for the trade bill, as the receipt has none of its own, and
// so a change to those settings moves both prints. The form model is not checked here.
std::unique_ptr<TPaginaCaracteres> TDMTitulos::PaginaRecibo()
{
    TDMParametros &p = *DMParametros;
    if (p.QtLinhasDuplicata <= 0 || p.QtColunasDuplicata <= 0)
        throw EErro(QStringLiteral("Configure as linhas e colunas da Duplicata / Recibo !"));
    auto pagina = NovaPagina(p.QtLinhasDuplicata, p.QtColunasDuplicata, p.InCppDuplicata, p.InLppDuplicata,
                             p.VlMargemDuplicata);
    AbreTitulo(CdTituloAtual);
    if (TabTitulos->IsEmpty()) {
        TabTitulos->Close();
        return nullptr;
    }
    auto t = [this](const char *c) -> TField & { return TabTitulos->FieldByName(QLatin1String(c)); };
    const Moeda valor = t("VlTitulo").AsMoeda();
    const QString parte = t("DsClienteFornecedor").AsString();
    const QString filial = t("DsFilial").AsString();
    TPaginaCaracteres &g = *pagina;
    g.Imprime(5, 21, filial);
    g.Imprime(7, 21, QStringLiteral("RECIBO Nr.: ") + t("NrDocumento").AsString(), true);
    g.ImprimeInteiroDireita(7, 81, Valor(valor), QStringLiteral("Valor"));
    g.Imprime(9, 21, QStringLiteral("Recebi(emos) a quantia de:"));
    QString extenso1, extenso2;
    // Same scheme as the trade bill with wider lines: 130 characters split at 65.
    QuebraTexto(ValorPorExtenso(valor, 130, QLatin1Char('*')), 65, extenso1, extenso2);
    g.Imprime(10, 21, extenso1);
    g.Imprime(11, 21, extenso2.left(130));

    // The notes are cut to 100 characters before line breaks are removed, so the result may be
    // shorter. If nothing remains, the class description takes their place.
    QString referencia = RemoveCaracteres(t("DsObservacoes").AsString().left(100), QStringLiteral("\r\n"));
    if (referencia.isEmpty())
        referencia = t("DsClasse").AsString();
    // For a credit the other party's name is added, after a comma when there is text before it and
    // as "De: " when there is none.
    if (t("InNatureza").AsString() == QLatin1String("C"))
        referencia = referencia.isEmpty() ? QStringLiteral("De: ") + parte : referencia + QStringLiteral(", de: ") + parte;
    // The text takes 45 characters here and up to 70 on the next line, so anything past 115 is not
    // printed. Notes of 100 characters, the 6 of ", de: " and a name of 20 make 126, and the last
    // 11 are left out.
    g.Imprime(13, 21, QStringLiteral("Correspondente a: ") + referencia.left(45));
    g.Imprime(14, 21, referencia.mid(45, 70));

    const QDate emissao = t("DtEmissao").AsDate();
    g.ImprimeInteiro(16, 21, LinhaDatada(p.DsCidade, emissao), QStringLiteral("Data"));
    const QString traco = Replica(50, QLatin1Char('-'));
    // A blank value becomes a rule of 50 dashes, so the line can be completed by hand.
    const auto ouTraco = [&traco](const QString &s) { return s.trimmed().isEmpty() ? traco : s; };
    // The signer is whoever receives the money: the branch for anything other than a debit, an
    // empty nature included, and the supplier for a debit.
    if (t("InNatureza").AsString() != QLatin1String("D")) {
        const QString cdFilial = t("CdFilial").AsString();
        const QString cnpj = p.CnpjFilial(cdFilial);
        AssinaturaRecibo(g, filial, cnpj.trimmed().isEmpty() ? traco : FormataCnpj(cnpj), ouTraco(p.CidadeFilial(cdFilial)));
    } else {
        // A title without a supplier looks up code 0.
        const int fornecedor = t("CdFornecedor").IsNull() ? 0 : t("CdFornecedor").AsInteger();
        const QString cnpj = p.CnpjFornecedor(fornecedor), cpf = p.CpfFornecedor(fornecedor);
        // The company number comes first, then the personal one, then the dashes when both are
        // blank.
        AssinaturaRecibo(g, parte,
                         !cnpj.trimmed().isEmpty() ? FormataCnpj(cnpj) : !cpf.trimmed().isEmpty() ? FormataCpf(cpf) : traco,
                         ouTraco(p.CidadeFornecedor(fornecedor)));
    }
    TabTitulos->Close();
    return pagina;
}

// The page belongs to this method and lives until it returns. A null page means the title was not
// found, so it must be tested before the dereference below.
void TDMTitulos::ImprimeBoleto()
{
    const auto pagina = PaginaBoleto();
    if (!pagina)
        throw EErro(QStringLiteral("Título não cadastrado(a) !"));
    Mostra(*pagina, QStringLiteral("Boleto #") + QString::number(CdTituloAtual));
}

// Errors raised while composing the page pass through unchanged; only a missing title is turned
// into a message here.
void TDMTitulos::ImprimeDuplicata()
{
    const auto pagina = PaginaDuplicata();
    if (!pagina)
        throw EErro(QStringLiteral("Título não cadastrado(a) !"));
    Mostra(*pagina, QStringLiteral("Duplicata #") + QString::number(CdTituloAtual));
}

void TDMTitulos::ImprimeRecibo()
{
    // PaginaRecibo closes TabTitulos before returning the page, so nothing shown from here on
    // reads the title's row.
    const auto pagina = PaginaRecibo();
    if (!pagina)
        throw EErro(QStringLiteral("Título não cadastrado(a) !"));
    Mostra(*pagina, QStringLiteral("Recibo #") + QString::number(CdTituloAtual));
}
