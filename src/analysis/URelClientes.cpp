/*
 * Prints the client list grouped by city, in a detailed portrait layout and a one-line landscape
 * one. Both Imprimir methods store their options first and then call Monta, which generates the
 * client table, opens qClientes on it and lets the layout's Carrega read its side data into maps;
 * Visualiza comes last. The detail callbacks then combine the current row of qClientes with those
 * maps. The selected clients sit in a PostgreSQL temporary table, visible to one session alone, so
 * the queries here run on the shared Conexao. QtClientes is raised by the detail callbacks and
 * printed by the summary.
 */
#include "URelClientes.h"

#include "Formatos.h"
#include "URotinas.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registries/URotClientes.h"

#include <memory>

namespace {
// Height of one text line in millimetres. The detail bands of both layouts are measured in it.
const double LinhaMm = 3.6;

// Number format for order values: the installation's own, or two decimals when the parameters are
// not loaded.
QString FormatoValor() { return DMParametros ? DMParametros->FormatoValor : QStringLiteral("#,##0.00"); }

// The columns every client report reads, in the table's order of printing.
const QString SelectTabela = QStringLiteral(
    "SELECT CdCliente, DsCliente, DsFantasia, CdCnpj, CdCpf, CdCidade, DsCidade, DsDdd, CdEstado, DsTelefone,"
    " DsFax, DsCelular, DsEmail, InTipoPessoa, CdCep, CdGrupo, CdRepresentante, CdCondicao, DsEndereco,"
    " DsComplemento, CdIe, CdIm, DsPessoaContato, QtPopulacao, NrCodigoFabrica, DtUltimaVisita, DtUltimaCompra,"
    " DtUltimoFaturamento FROM pg_temp.RelClientes ORDER BY CdEstado, DsCidade, CdCidade, DsCliente, CdCliente");

// Gives exactly n characters, cutting a longer text and padding a shorter one on the right: with n
// = 5, "ABCDEFG" becomes "ABCDE" and "ABC" gets two spaces. The columns of the last-orders lines
// depend on it.
QString Corta(const QString &t, int n) { return CompletaDireita(t.left(n), n); }
} // namespace

// ---------------------------------------------------------------------------

TRelClientesBase::TRelClientesBase(const QString &nome, TOrientacaoPapel orientacao, QObject *dono)
    : TRelVendasPadrao(nome, orientacao, dono)
{
    // Sets up what both layouts share: the city heading and the closing total. Derived
    // constructors run after this one and extend the city heading by wrapping the callback
    // assigned here.
    const double largura = QuickRep1.LarguraUtil();
    // Breaks on the city's code. SelectTabela sorts by state, city name and then city code, so two
    // cities of the same name in one state do not mix and each city comes out as one block.
    grpCidade = QuickRep1.AdicionaGrupo([this] { return qClientes.FieldByName(QStringLiteral("CdCidade")).Value(); },
                                        6, 0);
    TRelBanda *cab = grpCidade->Cabecalho.get();
    cab->Adiciona<TRelMoldura>(0, 0.8, largura, 4.6);
    lblCidade = cab->Rotulo(1.5, 1.2, largura * 0.6, 4, QString());
    lblCidade->Fonte.Negrito = true;
    lblCidade->Fonte.Tamanho = 8;
    lblPopulacao = cab->Rotulo(largura * 0.6, 1.2, largura * 0.4 - 1.5, 4, QString(), Qt::AlignRight);
    lblPopulacao->Fonte.Negrito = true;
    cab->AntesImprimir = [this](TRelBanda &) {
        const QString cidade = Campo("DsCidade");
        // The slash between city and state would look odd alone, so the label is blank when both
        // are empty.
        lblCidade->Texto = cidade.isEmpty() && Campo("CdEstado").isEmpty()
                               ? QString()
                               : cidade + QStringLiteral(" / ") + Campo("CdEstado");
        const double populacao = qClientes.FieldByName(QStringLiteral("QtPopulacao")).AsFloat();
        // A city with no population on record, or zero, shows nothing instead of "População: 0".
        lblPopulacao->Texto =
            populacao > 0 ? QStringLiteral("População: ") + FormataNumero(QStringLiteral("#,##0"), populacao) : QString();
        return true;
    };

    TRelBanda *resumo = QuickRep1.Resumo(7);
    resumo->Adiciona<TRelLinha>(0, 1, largura, 0);
    auto *total = resumo->Rotulo(0, 2, largura, 4, QString());
    total->Fonte.Negrito = true;
    // The text is composed when the summary prints, after the details have done their counting;
    // set any earlier it would show an unfinished count.
    resumo->AntesImprimir = [this, total](TRelBanda &) {
        total->Texto = QStringLiteral("Total de Clientes: ") + QString::number(QtClientes);
        return true;
    };
}

// Trimmed text of a column in the current row of qClientes. The result changes as the report moves
// on, so it is meant for the band callbacks.
QString TRelClientesBase::Campo(const char *nome)
{
    return qClientes.FieldByName(QLatin1String(nome)).AsString().trimmed();
}

// Prepares everything short of the preview and returns whether there is anything to print. The
// order matters: the client table is generated before qClientes reads it, and Carrega runs after
// that because its queries select from the same table. qClientes is left open for the callbacks
// and for Visualiza.
bool TRelClientesBase::Monta(const QStringList &Cabecalho, const TFiltroClientes &Filtro, TDMRelClientes *dm)
{
    IniciaImpressao(Cabecalho);
    // Holds a data module made here when the caller gives none. It lives until Monta returns, past
    // the opening of qClientes and the reads in Carrega, and is then freed; a module passed in
    // stays the caller's.
    std::unique_ptr<TDMRelClientes> proprio;
    if (!dm) {
        proprio = std::make_unique<TDMRelClientes>(nullptr, Conexao);
        dm = proprio.get();
    }
    dm->GerarTabelaClientes(Filtro);
    qClientes.Conexao = Conexao;
    qClientes.SQL = SelectTabela;
    qClientes.Open();
    // With no clients there is nothing to look up, so the side queries are skipped.
    if (!qClientes.IsEmpty())
        Carrega();
    // A reprint from the preview counts again from the first row.
    QuickRep1.CabecalhoPagina()->AntesImprimir = [this](TRelBanda &) {
        // The header of page 1 goes out ahead of the first detail, so the count restarts at 0
        // before any row is added. Without this a second pass over 50 rows would end at 100.
        if (QuickRep1.PaginaAtual() == 1)
            QtClientes = 0;
        return true;
    };
    return !qClientes.IsEmpty();
}

// ---------------------------------------------------------------------------

TRelClientes::TRelClientes(QObject *dono)
    : TRelClientesBase(QStringLiteral("TRelClientes"), TOrientacaoPapel::Retrato, dono)
{
    QRLabel1->Texto = QStringLiteral("Relatório de Clientes - Analítico");
    // Each value in this layout carries its own caption, so the band of column titles has no use
    // here.
    bndColunas->Visivel = false;
    const double largura = QuickRep1.LarguraUtil();

    // The city's holidays, under the city.
    grpCidade->Cabecalho->Altura = 10;
    // Starts below the frame of the base heading, which ends at 0.8 + 4.6 = 5.4, and ends at 9.8,
    // inside the height of 10 set above.
    auto *feriados = grpCidade->Cabecalho->Rotulo(1.5, 5.8, largura - 3, 4, QString());
    // Keeps the base class's callback, which fills the city and the population. The new one
    // replaces it on the band and must call it, or those two labels would stay blank.
    auto antes = grpCidade->Cabecalho->AntesImprimir;
    grpCidade->Cabecalho->AntesImprimir = [this, feriados, antes](TRelBanda &b) {
        feriados->Texto = QStringLiteral("Feriados: ") +
                          m_feriados.value(qClientes.FieldByName(QStringLiteral("CdCidade")).AsInteger());
        return antes(b);
    };

    // Six text lines and 2 mm for the rule and the spacing: 6 * 3.6 + 2 = 23.6.
    TRelBanda *det = QuickRep1.Detalhe(6 * LinhaMm + 2);
    const double meio = largura / 2;
    auto rot = [det](double x, int linha, double w, int alinha = Qt::AlignLeft) {
        return det->Rotulo(x, 0.5 + linha * LinhaMm, w, LinhaMm, QString(), alinha);
    };
    TRelRotulo *codigo = rot(0, 0, 25), *nome = rot(25, 0, largura - 25 - 60), *documento = rot(largura - 60, 0, 60, Qt::AlignRight);
    nome->Fonte.Negrito = true;
    TRelRotulo *fone = rot(0, 1, 40), *fax = rot(40, 1, 40), *celular = rot(80, 1, 40), *email = rot(120, 1, largura - 120);
    TRelRotulo *endereco = rot(0, 2, meio + 30), *complemento = rot(meio + 30, 2, meio - 30);
    TRelRotulo *cep = rot(0, 3, 30), *ie = rot(30, 3, 50), *im = rot(80, 3, 45), *vendedor = rot(125, 3, largura - 125);
    TRelRotulo *tipo = rot(0, 4, 65), *condicao = rot(65, 4, 60), *contato = rot(125, 4, largura - 125);
    TRelRotulo *representadas = rot(0, 5, largura);
    auto *vendas = det->Adiciona<TRelMemo>(0, 6 * LinhaMm + 1, largura, LinhaMm);
    // LinhaUltimaVenda aligns its columns by counting characters, which holds only in a
    // fixed-pitch font and with no wrapping. Another font, or wrapping turned on, would break the
    // columns.
    vendas->Fonte.Nome = QStringLiteral("Courier New");
    vendas->Fonte.Tamanho = 7;
    vendas->QuebraLinha = false;
    det->Adiciona<TRelLinha>(0, 6 * LinhaMm + 0.8, largura, 0)->Estilo = Qt::DotLine;

    // Fills one client's block from the current row. The labels are reused from client to client,
    // so each is assigned on every pass, with an empty value where there is no data.
    det->AntesImprimir = [=, this](TRelBanda &) {
        ++QtClientes;
        const int cd = qClientes.FieldByName(QStringLiteral("CdCliente")).AsInteger();
        // A row can stand for a city with no client. Its code is then left blank, and the maps
        // keyed by client are not consulted.
        const bool semCliente = qClientes.FieldByName(QStringLiteral("CdCliente")).IsNull();
        codigo->Texto = QStringLiteral("Código: ") + (semCliente ? QString() : QString::number(cd));
        nome->Texto = QStringLiteral("Nome: ") + Campo("DsCliente");
        const int tipoPessoa = qClientes.FieldByName(QStringLiteral("InTipoPessoa")).AsInteger();
        const QString cpf = Campo("CdCpf"), cnpj = Campo("CdCnpj");
        // Type 0 prints the CPF and type 1 the CNPJ. Another type, or a missing number, leaves the
        // space blank, so no caption appears without its document.
        documento->Texto = tipoPessoa == 0 && !cpf.isEmpty()    ? QStringLiteral("CPF: ") + FormataCpf(cpf)
                           : tipoPessoa == 1 && !cnpj.isEmpty() ? QStringLiteral("CNPJ: ") + FormataCnpj(cnpj)
                                                                : QString();
        const QString ddd = Campo("DsDdd");
        // Caption, area code and number, as in "Fone: (11)5550000". Without a number it stops at
        // "Fone:", so an area code is never printed alone.
        auto telefone = [&](const QString &rotulo, const char *campo) {
            const QString n = Campo(campo);
            return n.isEmpty() ? rotulo + QLatin1Char(':') : rotulo + QStringLiteral(": (") + ddd + QLatin1Char(')') + n;
        };
        fone->Texto = telefone(QStringLiteral("Fone"), "DsTelefone");
        fax->Texto = telefone(QStringLiteral("Fax"), "DsFax");
        celular->Texto = telefone(QStringLiteral("Celular"), "DsCelular");
        email->Texto = QStringLiteral("E-mail: ") + Campo("DsEmail");
        endereco->Texto = QStringLiteral("Endereço: ") + Campo("DsEndereco");
        complemento->Texto = QStringLiteral("Complemento: ") + Campo("DsComplemento");
        cep->Texto = QStringLiteral("CEP: ") + (Campo("CdCep").isEmpty() ? QString() : FormataCep(Campo("CdCep")));
        ie->Texto = QStringLiteral("Inscrição Est.: ") + Campo("CdIe");
        im->Texto = QStringLiteral("Inscrição Mun.: ") + Campo("CdIm");
        // Same idea for the looked-up names: the caption with its text, or the caption and a colon
        // when the text is blank.
        auto descricao = [](const QString &rotulo, const QString &texto) {
            return texto.trimmed().isEmpty() ? rotulo + QLatin1Char(':') : rotulo + QStringLiteral(": ") + texto.trimmed();
        };
        const int cdVendedor = qClientes.FieldByName(QStringLiteral("CdRepresentante")).AsInteger();
        const int cdGrupo = qClientes.FieldByName(QStringLiteral("CdGrupo")).AsInteger();
        const int cdCondicao = qClientes.FieldByName(QStringLiteral("CdCondicao")).AsInteger();
        // Zero or less in these three codes means that nothing is linked, so the parameters are
        // asked only for a positive code.
        vendedor->Texto = descricao(QStringLiteral("Vendedor"),
                                    cdVendedor > 0 && DMParametros ? DMParametros->NomeRepresentante(cdVendedor) : QString());
        tipo->Texto = descricao(QStringLiteral("Tipo Cliente"),
                                cdGrupo > 0 && DMParametros ? DMParametros->DescricaoGrupoCliente(cdGrupo) : QString());
        condicao->Texto = descricao(QStringLiteral("Condição"), cdCondicao > 0 && DMParametros
                                                                   ? DMParametros->DescricaoCondicao(cdCondicao, QString())
                                                                   : QString());
        contato->Texto = QStringLiteral("Pessoa Contato: ") + Campo("DsPessoaContato");
        const QString firmas = semCliente ? QString() : m_representadas.value(cd);
        representadas->Texto = QStringLiteral("Representada(s): ") + (firmas.isEmpty() ? QStringLiteral("-") : firmas);
        const QStringList linhas = semCliente ? QStringList() : m_ultimasVendas.value(cd);
        // Shown when the user asked for the last orders and this client has some. The rest of the
        // block does not change.
        vendas->Visivel = ExibirUltimasVendas && !linhas.isEmpty();
        // The memo serves all clients in turn, so the lines of the one before are removed first.
        vendas->Linhas.clear();
        if (vendas->Visivel) {
            // The titles pass through the same function as the data, so both get the same column
            // widths. An invalid date yields 8 blanks, which are then replaced by "Últ.Ped.", also
            // 8 long. An empty discount list adds no last column, so its title is appended by
            // hand.
            vendas->Linhas << LinhaUltimaVenda(QDateTime(), QStringLiteral("Código"), QStringLiteral("Representada"),
                                               QStringLiteral("Valor"), QStringLiteral("Condição"), QString(),
                                               QStringLiteral("Transportadora"), {})
                                  .replace(0, 8, CompletaDireita(QStringLiteral("Últ.Ped."), 8)) +
                                  QStringLiteral(" Descontos");
            vendas->Linhas << linhas;
        }
        return true;
    };
}

// Builds one order line of fixed columns: date 8, number 12, firm 24, value 10 aligned right,
// condition 15 and carrier 13. With the 5 spaces between them that is 87 characters, and 98 when
// the discounts are added, as long as the number and the value fit their columns.
QString TRelClientes::LinhaUltimaVenda(const QDateTime &DtFechamento, const QString &Numero, const QString &Fantasia,
                                       const QString &Valor, const QString &DsCondicaoCalc, const QString &DsCondicao,
                                       const QString &Transportadora, const QList<double> &Descontos)
{
    QString condicao = DsCondicaoCalc.left(15);
    // The order's own condition text is added only when it says something else, ignoring case and
    // outer spaces: "30 dias" beside "30 DIAS" is not repeated. Both then share the 15 characters
    // of the column.
    if (!DsCondicao.trimmed().isEmpty() && DsCondicao.trimmed().toUpper() != DsCondicaoCalc.trimmed().toUpper())
        condicao += QLatin1Char(' ') + DsCondicao.left(15);
    QStringList partes{CompletaDireita(DtFechamento.isValid() ? DtFechamento.toString(QStringLiteral("dd/MM/yy")) : QString(), 8),
                       CompletaDireita(Numero, 12), Corta(Fantasia, 24), CompletaEsquerda(Valor, 10),
                       Corta(condicao, 15), Corta(Transportadora, 13)};
    // The discounts are read as a chain that ends at the first one not above zero. The list 10, 5,
    // 0, 3 gives "10% + 5%", and a first value of 0 leaves the column out.
    if (!Descontos.isEmpty() && Descontos.first() > 0) {
        QStringList d;
        for (double v : Descontos) {
            if (v <= 0)
                break;
            d << FormataNumero(QStringLiteral("#,##0"), v) + QLatin1Char('%');
        }
        partes << Corta(d.join(QStringLiteral(" + ")), 10);
    }
    return partes.join(QLatin1Char(' '));
}

// Reads the side data of the selected clients into three maps, from which the callbacks later take
// their text. It needs the temporary table already generated, so Monta calls it after
// GerarTabelaClientes.
void TRelClientes::Carrega()
{
    // Emptied first, so that printing again with another filter does not keep entries of the
    // earlier selection.
    m_representadas.clear();
    m_ultimasVendas.clear();
    m_feriados.clear();
    // One read per kind for every selected client, not one per printed row.
    QSqlQuery q = Executa(QStringLiteral(
                              "SELECT CF.CdCliente, string_agg(btrim(F.DsFantasia), ' / ' ORDER BY F.DsFantasia, F.CdFornecedor)"
                              " FROM ClientesForneced CF JOIN Fornecedores F ON F.CdFornecedor = CF.CdFornecedor"
                              " WHERE CF.CdCliente IN (SELECT CdCliente FROM pg_temp.RelClientes)"
                              " GROUP BY CF.CdCliente"),
                          {}, Conexao);
    // One row per client, with the firm names already joined by " / " in name order. Clients
    // without a firm have no row and get "-" at print time.
    while (q.next())
        m_representadas.insert(q.value(0).toInt(), q.value(1).toString());
    // One row per city, its holidays in date order, each written as day/month, a colon and the
    // description, such as "25/01: Aniversário". Cities are taken from the same temporary table.
    q = Executa(QStringLiteral("SELECT H.CdCidade, string_agg(to_char(H.DtFeriado, 'DD/MM') || ': ' || btrim(H.DsFeriado),"
                               " ', ' ORDER BY H.DtFeriado, H.CdFeriado) FROM Feriados H"
                               " WHERE H.CdCidade IN (SELECT CdCidade FROM pg_temp.RelClientes) GROUP BY H.CdCidade"),
                {}, Conexao);
    while (q.next())
        m_feriados.insert(q.value(0).toInt(), q.value(1).toString());
    // The order query below serves the last-orders lines alone, so it is not run when they were
    // not asked for.
    if (!ExibirUltimasVendas)
        return;
    // The latest confirmed order of each firm the client has ordered from.
    q = Executa(QStringLiteral(
                    "SELECT DISTINCT ON (P.CdCliente, F.DsFantasia, P.CdFornecedor) P.CdCliente, P.CdPedido, P.NrPedido,"
                    " P.NrPedidoFabrica, P.DtFechamento, F.DsFantasia, CP.DsCondicao AS DsCondicaoCalc, P.DsCondicao,"
                    " P.VlLiquido, P.PcDesconto, P.PcDesconto2, P.PcDesconto3, P.PcDesconto4, P.PcDesconto5,"
                    " P.PcDesconto6, P.PcDesconto7, P.CdTransportadora"
                    " FROM Pedidos P JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor"
                    " LEFT JOIN Condpag CP ON CP.CdCondicao = P.CdCondicao"
                    " WHERE P.InStatus = 1 AND P.CdCliente IN (SELECT CdCliente FROM pg_temp.RelClientes)"
                    " ORDER BY P.CdCliente, F.DsFantasia, P.CdFornecedor, P.DtFechamento DESC NULLS LAST, P.CdPedido DESC"),
                {}, Conexao);
    // DISTINCT ON keeps the first row for each client and firm, and the ORDER BY decides which one
    // that is: the latest closing date, orders without a date last, and the higher CdPedido on a
    // tie. PostgreSQL requires the sort to begin with the DISTINCT ON columns, so a change to one
    // has to be made in the other.
    while (q.next()) {
        // Takes the first number that is filled in: the factory's, then the order's own, then the
        // key CdPedido, so the column is not left blank.
        QString numero = q.value(3).toString().trimmed();
        if (numero.isEmpty())
            numero = q.value(2).toString().trimmed();
        if (numero.isEmpty())
            numero = q.value(1).toString();
        QList<double> descontos;
        // Columns 9 to 15 of the SELECT are the seven discounts in sequence. The values here are
        // read by position, so a column added in the middle of that list shifts these indexes.
        for (int i = 9; i <= 15; ++i)
            descontos << q.value(i).toDouble();
        const int transp = q.value(16).toInt();
        // Adds the line to the client's list, creating the list at the first order. The query
        // sorts by firm name within a client, so the lines print in that order. A null value is
        // shown as blank, not as zero.
        m_ultimasVendas[q.value(0).toInt()] << LinhaUltimaVenda(
            q.value(4).toDateTime(), numero, q.value(5).toString().trimmed(),
            q.value(8).isNull() ? QString() : FormataNumero(FormatoValor(), Moeda::DeVariant(q.value(8))),
            q.value(6).toString().trimmed(), q.value(7).toString(),
            transp > 0 && DMParametros ? DMParametros->NomeTransportadora(transp) : QString(), descontos);
    }
}

// The option is stored before Monta runs, because Carrega reads it to decide whether to query the
// orders, and the detail callback reads it again to show the memo.
void TRelClientes::Imprimir(const QStringList &Cabecalho, const TFiltroClientes &Filtro, bool ExibirUltimasVendas_)
{
    ExibirUltimasVendas = ExibirUltimasVendas_;
    Monta(Cabecalho, Filtro, DMRelClientes);
    Visualiza(qClientes);
}

// ---------------------------------------------------------------------------

TRelClientesSintetico::TRelClientesSintetico(QObject *dono)
    : TRelClientesBase(QStringLiteral("TRelClientesSintetico"), TOrientacaoPapel::Paisagem, dono)
{
    QRLabel1->Texto = QStringLiteral("Relatório de Clientes - Sintético");
    const double largura = QuickRep1.LarguraUtil();
    // x and width of each column.
    struct TColuna {
        // In millimetres. The columns below leave a gap of at least 1 between neighbours: the name
        // ends at 13 + 62 = 75 and the next starts at 76. The last one takes what is left of the
        // page, 21 for a usable width of 277.
        double x, w;
    };
    // The code ends 1.6 mm before the name, so it never reads as part of it.
    const TColuna cCodigo{0, 11.4}, cNome{13, 62}, cFabrica{76, 18}, cDoc{95, 28}, cIe{124, 22}, cFone{147, 40},
        cContato{188, 28}, cVisita{217, 12}, cCompra{230, 12}, cFatura{243, 12}, cEmail{256, largura - 256};
    // Returns the label so that the titles which depend on the option can be kept and rewritten by
    // Imprimir.
    auto titulo = [this](const TColuna &c, const char *t, int alinha = Qt::AlignLeft) {
        auto *r = bndColunas->Rotulo(c.x, 1, c.w, 4, QString::fromUtf8(t), alinha);
        r->Fonte.Negrito = true;
        return r;
    };
    titulo(cCodigo, "Código", Qt::AlignRight);
    titulo(cNome, "Nome Cliente");
    m_titulos[0] = titulo(cFabrica, "Fábrica");
    m_titulos[1] = titulo(cDoc, "CNPJ/CPF");
    m_titulos[2] = titulo(cIe, "Insc.Est.");
    titulo(cFone, "Telefone / Fax / Celular");
    titulo(cContato, "Pessoa Contato");
    titulo(cVisita, "Visita");
    titulo(cCompra, "Compra");
    titulo(cFatura, "Faturam.");
    titulo(cEmail, "E-mail");

    // The firms serving the city, for the installation that asks for them.
    grpCidade->Cabecalho->Altura = 6;
    auto *firmas = grpCidade->Cabecalho->Rotulo(largura * 0.3, 1.2, largura * 0.45, 4, QString());
    // As in the detailed layout, the base callback is kept and called, since it fills the city and
    // the population.
    auto antes = grpCidade->Cabecalho->AntesImprimir;
    grpCidade->Cabecalho->AntesImprimir = [this, firmas, antes](TRelBanda &b) {
        // A city that is not in the map gives an empty text, so the label disappears where Carrega
        // loaded nothing.
        firmas->Texto = m_representadasCidade.value(qClientes.FieldByName(QStringLiteral("CdCidade")).AsInteger());
        return antes(b);
    };

    TRelBanda *det = QuickRep1.Detalhe(LinhaMm + 0.4);
    auto col = [det](const TColuna &c, int alinha = Qt::AlignLeft) {
        return det->Rotulo(c.x, 0.2, c.w, LinhaMm, QString(), alinha);
    };
    TRelRotulo *codigo = col(cCodigo, Qt::AlignRight), *nome = col(cNome);
    // These three are members, unlike the other columns, because their content depends on Exibir
    // and Imprimir also resizes the first of them.
    m_fabrica = col(cFabrica);
    m_documento = col(cDoc);
    m_ie = col(cIe);
    TRelRotulo *fone = col(cFone), *contato = col(cContato), *visita = col(cVisita), *compra = col(cCompra),
               *fatura = col(cFatura), *email = col(cEmail);
    email->Quebrar = true;  // a long address goes on below, inside its column
    // Fills one line per row. The value of Exibir decides whether the three middle columns hold
    // the identification data or the address.
    det->AntesImprimir = [=, this](TRelBanda &) {
        ++QtClientes;
        const bool semCliente = qClientes.FieldByName(QStringLiteral("CdCliente")).IsNull();
        codigo->Texto = semCliente ? QString() : Campo("CdCliente");
        const QString razao = Campo("DsCliente"), fantasia = Campo("DsFantasia");
        // A row without a client is printed as a city that has none. Otherwise the trade name
        // follows in brackets when it is filled in and differs from the legal name, as in "ACME
        // LTDA (ACME)"; equal names are printed once.
        nome->Texto = semCliente ? QStringLiteral("Cidade sem Cliente")
                                 : razao + (!fantasia.isEmpty() && fantasia != razao
                                                ? QStringLiteral(" (") + fantasia + QLatin1Char(')')
                                                : QString());
        const int tipoPessoa = qClientes.FieldByName(QStringLiteral("InTipoPessoa")).AsInteger();
        if (Exibir == 0) {
            m_fabrica->Texto = Campo("NrCodigoFabrica");
            m_documento->Texto = DocumentoCliente(tipoPessoa, Campo("CdCpf"), Campo("CdCnpj"));
            // The state registration is shown for type 1 alone, the type whose document is the
            // CNPJ in the detailed layout.
            m_ie->Texto = tipoPessoa == 1 ? Campo("CdIe") : QString();
        } else {
            const QString endereco = Campo("DsEndereco"), complemento = Campo("DsComplemento");
            // The complement comes before the address: "Centro" and "Rua A, 10" give "Centro, Rua
            // A, 10". Without an address the complement is not shown by itself.
            m_fabrica->Texto = endereco.isEmpty()      ? QString()
                               : complemento.isEmpty() ? endereco
                                                       : complemento + QStringLiteral(", ") + endereco;
            // The address is widened over these two columns, so text left in them would print on
            // top of it.
            m_documento->Texto.clear();
            m_ie->Texto.clear();
        }
        const QString telefone = Campo("DsTelefone"), faxN = Campo("DsFax"), cel = Campo("DsCelular");
        QString fones;
        if (!telefone.isEmpty()) {
            // The area code is written once and the other numbers follow after slashes, as in
            // "(11)5550000/5550001", which saves width in the single column.
            fones = QLatin1Char('(') + Campo("DsDdd") + QLatin1Char(')') + telefone;
            if (!faxN.isEmpty())
                fones += QLatin1Char('/') + faxN;
            if (!cel.isEmpty())
                fones += QLatin1Char('/') + cel;
        }
        fone->Texto = fones;
        contato->Texto = Campo("DsPessoaContato");
        // Short date of a column in the current row, blank when it is null, so that a client never
        // visited or billed shows no date.
        auto data = [this](const char *campo) {
            TField &f = qClientes.FieldByName(QLatin1String(campo));
            return f.IsNull() ? QString() : f.AsDateTime().toString(QStringLiteral("dd/MM/yy"));
        };
        visita->Texto = data("DtUltimaVisita");
        compra->Texto = data("DtUltimaCompra");
        fatura->Texto = data("DtUltimoFaturamento");
        email->Texto = Campo("DsEmail");
        return true;
    };
}

// Loads the firms that serve each selected city, for the city heading. The map is cleared before
// the test, so it is empty whenever the query is not run.
void TRelClientesSintetico::Carrega()
{
    m_representadasCidade.clear();
    // One installation, recognised by its DsSigla, has this line. Elsewhere, or without
    // parameters, the method ends here and the heading shows no firms.
    if (!DMParametros || DMParametros->DsSigla.trimmed().toLower() != QLatin1String("gambrio"))
        return;
    QSqlQuery q = Executa(QStringLiteral(
                              "SELECT FC.CdCidade, string_agg(btrim(F.DsFantasia), ', ' ORDER BY F.DsFantasia, F.CdFornecedor)"
                              " FROM FornecedoresCidades FC JOIN Fornecedores F ON F.CdFornecedor = FC.CdFornecedor"
                              " WHERE FC.CdCidade IN (SELECT CdCidade FROM pg_temp.RelClientes) GROUP BY FC.CdCidade"),
                          {}, Conexao);
    // One row per city, the firm names joined by commas in name order.
    while (q.next())
        m_representadasCidade.insert(q.value(0).toInt(), q.value(1).toString());
}

// Exibir 0 prints factory code, document and registration; another value prints the address in
// their place. The option, the titles and the widths are set before Monta and Visualiza, so the
// pages are laid out with them.
void TRelClientesSintetico::Imprimir(const QStringList &Cabecalho, const TFiltroClientes &Filtro, int Exibir_)
{
    Exibir = Exibir_;
    if (Exibir == 0) {
        m_titulos[0]->Texto = QStringLiteral("Fábrica");
        m_titulos[1]->Texto = QStringLiteral("CNPJ/CPF");
        m_titulos[2]->Texto = QStringLiteral("Insc.Est.");
        m_fabrica->Ret.setWidth(18);
    } else {
        m_titulos[0]->Texto = QStringLiteral("Bairro/Endereço");
        m_titulos[1]->Texto.clear();
        m_titulos[2]->Texto.clear();
        m_titulos[0]->Ret.setWidth(70);
        // The address starts at 76, so with 70 it ends at 146, just before the phone column at
        // 147. It thus takes the space of the three identification columns and no more.
        m_fabrica->Ret.setWidth(70);
    }
    Monta(Cabecalho, Filtro, DMRelClientes);
    Visualiza(qClientes);
}
