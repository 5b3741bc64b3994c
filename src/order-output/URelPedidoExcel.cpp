/*
 * Exports one order to a spreadsheet. ExportarExcel looks up the represented firm's order format,
 * runs the standard layout for format 0 or a registered one otherwise, and reports a format
 * without layout. Exporta, in the base dialog, does the common work: it opens the datasets, lets
 * the layout prepare and write its cells, saves the workbook and tells the user where it is. The
 * standard layout writes from the top down, and the row of totals returned by ItensETotais places
 * what follows. Datasets come from shared global modules and stay open until the dialog is
 * destroyed.
 */
#include "order-output/URelPedidoExcel.h"

#include "Formatos.h"
#include "UExportacao.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "order-output/URelPedidoComum.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TRelPedidoExcel *RelPedidoExcel = nullptr;

const QString MsgPlanilhaGerada = QStringLiteral("Planilha gerada no seu computador !");

QString MensagemPlanilhaGerada(const QString &arquivo)
{
    return MsgPlanilhaGerada + QStringLiteral("\nArquivo: ") + QDir::toNativeSeparators(arquivo);
}
// Doubles as cell format and as the pattern FormataNumero uses for the discount texts, so a change
// here affects both.
const QString TRelPedidoExcelBase::FormatoNumero = QStringLiteral("#,##0.00");
// "@" is the spreadsheet's code for text; it keeps a product reference such as "00123" from being
// treated as a number when the cell is edited.
const QString TRelPedidoExcelBase::FormatoTexto = QStringLiteral("@");
const QString TRelPedidoExcelBase::FormatoData = QStringLiteral("dd/mm/yyyy");

namespace {
using A = TAlinhamentoCelula;

// Runs in the constructor's initialiser list, so the dialog cannot exist without the orders
// module.
TDMPedidos &ModuloPedidos()
{
    if (!DMPedidos)
        throw EErro(QStringLiteral("Módulo de pedidos não criado."));
    return *DMPedidos;
}

TDMParametros &Parametros()
{
    if (!DMParametros)
        throw EErro(QStringLiteral("Parâmetros do sistema não carregados."));
    return *DMParametros;
}

// The position in the list is the format number, so a new name must go in at its own number.
const QStringList NomesFormatos{QStringLiteral("Padrão Geral"), QStringLiteral("Kolbrant"),
                                QStringLiteral("Ostravel"), QStringLiteral("Solvarda"), QStringLiteral("Kelmoro")};
} // namespace

// A format outside the list, negative ones included, finds no name and is shown by its number: 9
// appears as (9), a known one as its quoted name.
QString MsgFormatoPlanilhaSemLayout(int formato)
{
    const QString nome = NomesFormatos.value(formato);
    return QStringLiteral("O formato de pedido da representada (%1) não tem exportação para planilha nesta versão.")
        .arg(nome.isEmpty() ? QString::number(formato) : QStringLiteral("\"%1\"").arg(nome));
}

// ---------------------------------------------------------------------------
// The frame

TRelPedidoExcelBase::TRelPedidoExcelBase(QWidget *dono, const QString &caption)
    : QDialog(dono), Planilha(QStringLiteral("Pedido")), DM(ModuloPedidos()), Par(Parametros())
{
    // The dialog is a progress window and not modal; Exporta shows and hides it itself.
    setWindowTitle(caption);
    setModal(false);
    Label1 = new QLabel(QStringLiteral("Aguarde... exportando dados para Excel"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(ProgressBar1);
    setMinimumWidth(360);
    if (!Par.DsFontePadrao.isEmpty()) {
        QFont f = font();
        f.setFamily(Par.DsFontePadrao);
        setFont(f);
    }
    // Only the text is set here; Exporta binds the firm and opens the query for each order.
    qEnderecoFornecedor.SQL = QStringLiteral(
        "SELECT CdFornecedor, CdClienteEntrega, CdCidadeEntrega, DsEnderecoEntrega, DsComplementoEntrega,"
        " CdCepEntrega, CdCnpjEntrega, CdCpfEntrega, CdIeEntrega, DsTelefoneEntrega, DsPessoaEntrega,"
        " DsEmailEntrega FROM Fornecedores WHERE CdFornecedor = :CdFornecedor");
}

TRelPedidoExcelBase::~TRelPedidoExcelBase()
{
    // The datasets belong to shared modules, so they are closed only if this dialog started an
    // export.
    if (!m_aberto)
        return;
    DM.vwItens->Close();
    DM.TabAuxPedidos->Close();
    DM.TabPedidos->Close();
    qEnderecoFornecedor.Close();
    // Tested through the global pointer, as the parameters module may already be gone when the
    // dialog is destroyed.
    if (DMParametros)
        DMParametros->qCliente->Close();
}

// The PDF folder from the settings wins, else the general export folder. The name depends on the
// order code alone, so the client's and the firm's copy of order 205 share the path
// Pedido205.xlsx.
QString TRelPedidoExcelBase::ArquivoPedido(int CdPedido)
{
    const TDMParametros &p = Parametros();
    const QString pasta = p.DsPastaPdf.trimmed().isEmpty() ? PastaExportacao() : p.DsPastaPdf.trimmed();
    return QDir(pasta).filePath(QStringLiteral("Pedido%1.xlsx").arg(CdPedido));
}

TDataSet &TRelPedidoExcelBase::Pedido() { return *DM.TabPedidos; }
TDataSet &TRelPedidoExcelBase::Itens() { return *DM.vwItens; }
TDataSet &TRelPedidoExcelBase::Auxiliar() { return *DM.TabAuxPedidos; }
TDataSet &TRelPedidoExcelBase::Cliente() { return *Par.qCliente; }

// An empty dataset reads as an empty text, which lets the layouts print a client, delivery or
// auxiliary record that does not exist as blank cells. Inteiro and Valor follow the same rule with
// 0.
QString TRelPedidoExcelBase::Campo(TDataSet &ds, const char *campo)
{
    return ds.IsEmpty() ? QString() : ds.FieldByName(QLatin1String(campo)).AsString();
}

int TRelPedidoExcelBase::Inteiro(TDataSet &ds, const char *campo)
{
    return ds.IsEmpty() ? 0 : ds.FieldByName(QLatin1String(campo)).AsInteger();
}

Moeda TRelPedidoExcelBase::Valor(TDataSet &ds, const char *campo)
{
    return ds.IsEmpty() ? Moeda() : ds.FieldByName(QLatin1String(campo)).AsMoeda();
}

// Lower case, so comparisons with an installation key must use lower-case literals.
QString TRelPedidoExcelBase::Sigla() const { return Par.DsSigla.toLower(); }

// The firm's own number is used when the setting is on and the field is filled, else the order
// code; an order with an empty NrPedido therefore still shows a number.
QString TRelPedidoExcelBase::NumeroPedido()
{
    const QString nr = Campo(Pedido(), "NrPedido");
    return Par.InNumeracaoPropPed != 0 && !nr.isEmpty() ? nr : QString::number(DM.CdPedidoAtual);
}

// With espacos the line reads "Fone/Fax: (11) 100 / 200", without it "Fone/Fax: (11)100/200". A
// fax or mobile equal to the number just printed is left out.
QString TRelPedidoExcelBase::LinhaTelefoneEmpresa(bool espacos)
{
    // No number at all: no line, not a lone "(DDD)".
    if (JuntaPreenchidos({Par.DsTelefone, Par.DsFax, Par.DsCelular}, QString()).isEmpty())
        return QString();
    const QString barra = espacos ? QStringLiteral(" / ") : QStringLiteral("/");
    QString r = QStringLiteral("Fone/Fax: (") + Par.DsDDD + (espacos ? QStringLiteral(") ") : QStringLiteral(")")) +
                Par.DsTelefone;
    QString ultimo = Par.DsTelefone.trimmed();
    const QString fax = Par.DsFax.trimmed(), celular = Par.DsCelular.trimmed();
    if (!fax.isEmpty() && fax != ultimo) {
        r += barra + Par.DsFax;
        ultimo = fax;
    }
    if (!celular.isEmpty() && celular != ultimo)
        r += barra + Par.DsCelular;
    return r;
}

// The area code is not read from the carrier but from its city; DadosCidade fills several outputs
// and the rest are dropped.
QString TRelPedidoExcelBase::DddTransportadora(int c)
{
    QString ddd, estado, nacional, pais, cidade;
    int regiao = 0;
    Par.DadosCidade(Par.CidadeTransportadora(c), ddd, estado, nacional, pais, regiao, cidade);
    return ddd;
}

// Writes the firm's name, phone and site from column 7 to ultima in rows 1 to 3, and merges the
// cells to their left so a layout can put its own title or logo there.
void TRelPedidoExcelBase::CabecalhoCurto(int ultima, bool espacosTelefone)
{
    Planilha.Mescla(TFaixa::De(1, 5, 1, 6));
    Estilo(1, 5).Alinhamento = A::Centro;
    Mesclado(1, 7, ultima, Par.DsNome, true, TamanhoTitulo);
    Planilha.Mescla(TFaixa::De(2, 1, 2, 4));
    Mesclado(2, 7, ultima, LinhaTelefoneEmpresa(espacosTelefone));
    Planilha.Mescla(TFaixa::De(3, 1, 3, 4));
    Mesclado(3, 7, ultima, Par.DsSite);
}

// Fills rows 7 to 12 as label and value pairs: labels in columns 1 and 6, values merged over 2 to
// 5 and 7 to ultima. With esquerda set, phone and e-mail are aligned to the left instead of by the
// cell's content.
void TRelPedidoExcelBase::BlocoPedidoCliente(int ultima, bool esquerda)
{
    TDataSet &cli = Cliente();
    const A ajuste = esquerda ? A::Esquerda : A::Geral;
    Rotulo(7, 1, QStringLiteral("Pedido:"));
    Mesclado(7, 2, 5, NumeroPedido(), true, 0, A::Esquerda);
    Rotulo(7, 6, QStringLiteral("Data Pedido:"));
    // The date goes in first. The Mesclado call after it passes an empty text, which leaves the
    // value alone and only styles and merges; the date format is set last.
    Planilha.Data(7, 7, Pedido().FieldByName(QStringLiteral("DtFechamento")).AsDate());
    Mesclado(7, 7, ultima, QString(), true, 0, A::Esquerda);
    Estilo(7, 7).Formato = FormatoData;
    Rotulo(8, 1, QStringLiteral("Cliente:"));
    Mesclado(8, 2, ultima, Campo(Pedido(), "DsClienteCalc"), true);
    Rotulo(9, 1, QStringLiteral("Endereço:"));
    Mesclado(9, 2, 5, Campo(cli, "DsEndereco"));
    Rotulo(9, 6, QStringLiteral("Complemento:"));
    Mesclado(9, 7, ultima, Campo(cli, "DsComplemento"));
    Rotulo(10, 1, QStringLiteral("Cidade/UF:"));
    Mesclado(10, 2, 5, Campo(cli, "DsCidade") + QLatin1Char('/') + Campo(cli, "CdEstado"));
    Rotulo(10, 6, QStringLiteral("CEP:"));
    Mesclado(10, 7, ultima, FormataMascara(QStringLiteral("#####-###"), Campo(cli, "CdCep")), false, 0, A::Esquerda);
    // A client without a row or without a person type gets -1, so that a null is not taken for 0,
    // a natural person. With -1 neither document number nor state registration is written.
    const int tipo =
        cli.IsEmpty() || cli.FieldByName(QStringLiteral("InTipoPessoa")).IsNull() ? -1 : Inteiro(cli, "InTipoPessoa");
    Rotulo(11, 1, QStringLiteral("CNPJ/CPF:"));
    Mesclado(11, 2, 5,
             tipo == 0   ? FormataMascara(QStringLiteral("###.###.###-##"), Campo(cli, "CdCpf"))
             : tipo == 1 ? FormataMascara(QStringLiteral("##.###.###/####-##"), Campo(cli, "CdCnpj"))
                         : QString());
    Rotulo(11, 6, QStringLiteral("Inscr.Estadual:"));
    Mesclado(11, 7, ultima, tipo == 1 ? Campo(cli, "CdIe") : QString(), false, 0, A::Esquerda);
    const QString fax = Campo(Pedido(), "DsFax");
    Rotulo(12, 1, QStringLiteral("Fone/Fax:"));
    Mesclado(12, 2, 5,
             fax.trimmed().isEmpty() ? Campo(Pedido(), "DsTelefone")
                                     : Campo(Pedido(), "DsTelefone") + QStringLiteral(" / ") + fax,
             false, 0, ajuste);
    Rotulo(12, 6, QStringLiteral("E-mail:"));
    Mesclado(12, 7, ultima, Campo(cli, "DsEmail"), false, 0, ajuste);
}

// A general alignment leaves the cell's existing one untouched instead of resetting it.
void TRelPedidoExcelBase::Rotulo(int l, int c, const QString &texto, TAlinhamentoCelula alinhamento)
{
    Planilha.Texto(l, c, texto);
    TEstiloCelula &e = Estilo(l, c);
    e.Negrito = true;
    e.Tamanho = TamanhoTexto;
    if (alinhamento != A::Geral)
        e.Alinhamento = alinhamento;
}

// Text and style go to the first cell of the span, which is the one a merged range displays. Size
// 0 means TamanhoTexto. Bold is always overwritten, so a later call on the same cell without
// negrito removes it.
void TRelPedidoExcelBase::Mesclado(int l, int c1, int c2, const QString &texto, bool negrito, double tamanho,
                                   TAlinhamentoCelula alinhamento)
{
    // An empty text writes nothing, so callers can style and merge a cell that already holds a
    // date or is to receive a number.
    if (!texto.isEmpty())
        Planilha.Texto(l, c1, texto);
    TEstiloCelula &e = Estilo(l, c1);
    e.Negrito = negrito;
    e.Tamanho = tamanho > 0 ? tamanho : TamanhoTexto;
    if (alinhamento != A::Geral)
        e.Alinhamento = alinhamento;
    Planilha.Mescla(TFaixa::De(l, c1, l, c2));
}

// The grey covers the whole span, not just the first cell that carries the text.
void TRelPedidoExcelBase::FaixaCinza(int l, int c1, int c2, const QString &texto)
{
    Mesclado(l, c1, c2, texto, true);
    Planilha.Cinza(TFaixa::De(l, c1, l, c2));
}

// Writes a number, unlike the overload of the same name that reads a field; the value stays
// numeric in the sheet and the format only decides how it shows.
void TRelPedidoExcelBase::Valor(int l, int c, double valor, bool negrito, TAlinhamentoCelula alinhamento)
{
    Planilha.Numero(l, c, valor);
    TEstiloCelula &e = Estilo(l, c);
    e.Formato = FormatoNumero;
    e.Tamanho = TamanhoTexto;
    e.Negrito = negrito;
    if (alinhamento != A::Geral)
        e.Alinhamento = alinhamento;
}

// Moves the bar one item on each call but lets the window repaint only on rows divisible by
// PassoMensagens: with 10, rows 30 and 40 do and 31 does not. A step of 0 turns the repainting off
// and must not reach the modulo.
void TRelPedidoExcelBase::Avanca(int linhaNova)
{
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    if (PassoMensagens > 0 && linhaNova % PassoMensagens == 0)
        QApplication::processEvents();
}

// An error in one row is shown to the user and the export goes on with the next. Cells written
// before the error stay in the sheet. Exceptions of other types are not caught here and end the
// export.
void TRelPedidoExcelBase::LinhaProtegida(const std::function<void()> &linha)
{
    try {
        linha();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    } catch (const std::exception &e) {
        MostraMensagem(QString::fromUtf8(e.what()), TTipoMensagem::Erro);
    }
}

// r is the first row after the content and colunaQuebra the first column after it. Called once the
// cells are filled, because the column widths are fitted to their contents.
void TRelPedidoExcelBase::Pagina(int r, int colunaQuebra, int ultimaAjuste)
{
    Planilha.QuebraAntesDaColuna(colunaQuebra);
    Planilha.QuebraAntesDaLinha(r);
    Planilha.AjustaColunas(TFaixa::De(1, 1, r, ultimaAjuste));
    Planilha.UmaPagina();
}

void TRelPedidoExcelBase::Exporta(int InExibirCores, double logoX, double logoY)
{
    show();
    ProgressBar1->setValue(0);
    // Lets the window appear before the database work, which runs on the same thread and would
    // otherwise leave it unpainted.
    QApplication::processEvents();

    // Set before the first dataset opens, so the destructor closes them even if this export fails
    // halfway.
    m_aberto = true;
    DM.AbrePedido();
    if (Pedido().IsEmpty())
        throw EErro(QStringLiteral("Pedido %1 não encontrado.").arg(DM.CdPedidoAtual));
    DM.AbreItens(InExibirCores);
    DM.AbreAuxiliar();
    TQuery &cliente = *Par.qCliente;
    // The client query is shared through the parameters module and may still hold another client;
    // it is closed before the new code is bound.
    cliente.Close();
    cliente.SetParam(QStringLiteral("CdCliente"), Inteiro(Pedido(), "CdCliente"));
    cliente.Open();
    qEnderecoFornecedor.Close();
    qEnderecoFornecedor.SetParam(QStringLiteral("CdFornecedor"), Inteiro(Pedido(), "CdFornecedor"));
    qEnderecoFornecedor.Open();
    // The layout's own values come after the order and firm are open and before any cell is
    // written.
    PreparaDados();
    // At least 1: with minimum and maximum both 0 a QProgressBar shows a busy animation instead of
    // progress.
    ProgressBar1->setMaximum(std::max(Itens().RecordCount(), 1));

    // Starts from an empty sheet, so cells of an order exported earlier with this dialog do not
    // remain.
    Planilha = TPlanilha(QStringLiteral("Pedido"));
    // The represented firm's logo comes first; the general report logo is the fallback for a firm
    // that has none.
    QString logo = Par.LogotipoFornecedor(Inteiro(Pedido(), "CdFornecedor"));
    if (logo.isEmpty())
        logo = Par.DsLogotipoRelatorio;
    // A missing or unreadable picture leaves the sheet without logo.
    if (!logo.isEmpty() && QFileInfo(logo).isFile()) {
        QImageReader leitor(logo);
        Planilha.Imagem(leitor.read(), logoX, logoY);
    }

    Celulas();

    Arquivo = ArquivoPedido(DM.CdPedidoAtual);
    Planilha.Grava(Arquivo);
    // Hidden before the message, so the finished progress window does not stand beside it.
    hide();
    MostraMensagem(MensagemPlanilhaGerada(Arquivo));
}

// ---------------------------------------------------------------------------
// Layout 0: the standard sheet

TRelPedidoExcel::TRelPedidoExcel(QWidget *dono) : TRelPedidoExcelBase(dono, QStringLiteral("Pedido Excel")) {}

bool TRelPedidoExcel::Ombriz() const { return Sigla() == QLatin1String("ombriz"); }

void TRelPedidoExcel::ExportarPedido(const QString &via)
{
    // Any value but "C" counts as the firm's copy, so the rest of the layout needs to handle just
    // two cases. The font sizes below follow from it: 12 and 11 for the client, 10 and 8 for the
    // firm.
    Via = via == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("F");
    TamanhoTitulo = Via == QLatin1String("C") ? 12 : 10;
    TamanhoTexto = Via == QLatin1String("C") ? 11 : 8;
    // Has to come last, since Exporta ends up in Celulas, which uses Via and both sizes.
    Exporta(0, 1, 1);
}

// Turns the firm's percentage into a divisor: 10 gives 1.10, and a price of 110 becomes 100. Reset
// to 1 first, so the previous order's divisor is not kept; ItensETotais alone decides whether it
// is applied.
void TRelPedidoExcel::PreparaDados()
{
    Redutor = 1;
    const Moeda pc = Par.RedutorPrecoFornecedor(Inteiro(Pedido(), "CdFornecedor"));
    if (pc > Moeda())
        Redutor = 1 + pc.ParaDouble() / 100;
}

void TRelPedidoExcel::Celulas()
{
    Cabecalho();
    Quadros();
    // T is the row of totals. It moves with the number of items, and the closing blocks and the
    // page end are placed relative to it.
    const int T = ItensETotais();
    Fechamento(T);
    // The remarks in row T + 15 are the last content, so the page breaks before row T + 16 and
    // before column 11.
    Pagina(T + 16, 11, 10);
}

// The loop lays out the merged and styled cells of rows 1 to 6 first; the firm's texts are then
// written into column 7 without touching the style. When Ombriz() holds, that frame stays empty
// and only number and issue date are written.
void TRelPedidoExcel::Cabecalho()
{
    const bool textos = !Ombriz();
    for (int l = 1; l <= 6; ++l) {
        Planilha.Mescla(TFaixa::De(l, 1, l, 4));
        Mesclado(l, 7, 10, QString(), l == 1, l == 1 ? TamanhoTitulo : TamanhoTexto);
    }
    Mesclado(1, 5, 6, QStringLiteral("Pedido - Nr. ") + NumeroPedido(), true, TamanhoTitulo, A::Centro);
    Mesclado(2, 5, 6,
             QStringLiteral("Emissão: ") + FormataDataHora(QStringLiteral("dd/mm/yyyy"),
                                                            Pedido().FieldByName(QStringLiteral("DtFechamento")).AsDate()),
             false, TamanhoTexto, A::Centro);
    if (!textos)
        return;
    Planilha.Texto(1, 7, Par.DsNome);
    Planilha.Texto(2, 7, JuntaPreenchidos({Par.DsEndereco, Par.DsComplemento}, QStringLiteral(" - ")));
    Planilha.Texto(3, 7, JuntaPreenchidos({JuntaPreenchidos({Par.DsCidade, Par.CdEstado}, QStringLiteral("/")),
                                           Par.CdCep.trimmed().isEmpty() ? QString() : QStringLiteral("CEP: ") + MascaraCep(Par.CdCep)},
                                          QStringLiteral(" - ")));
    Planilha.Texto(4, 7, LinhaTelefoneEmpresa(true));
    Planilha.Texto(5, 7, QStringLiteral("e-mail: ") + Par.DsEmail);
    Planilha.Texto(6, 7, JuntaPreenchidos({Rotulado(QStringLiteral("CNPJ: "), MascaraCnpj(Par.CdCnpj)),
                                           Rotulado(QStringLiteral("Insc.Est.: "), Par.CdIe),
                                           Rotulado(QStringLiteral("CORE: "), Par.NrCore)},
                                          QStringLiteral(" - ")));
}

// Draws two boxes side by side in rows 8 to 17: the client party in columns 1 to 5 and the
// represented firm's data in 6 to 10. Both lists must keep eight entries, as they fill rows 10 to
// 17 and the outlines end at row 17.
void TRelPedidoExcel::Quadros()
{
    const bool viaC = Via == QLatin1String("C");
    const bool ombriz = Ombriz();
    TDataSet &ent = qEnderecoFornecedor;
    TDataSet &cli = Cliente();
    const int cdFornecedor = Inteiro(Pedido(), "CdFornecedor");

    FaixaCinza(8, 1, 5, QStringLiteral("Cliente"));
    FaixaCinza(8, 6, 10, QStringLiteral("Representada"));

    // The client party: the firm's delivery party ("F") or the order's client ("C").
    // A firm that keeps no delivery party gets the order's client: a sheet
    // without any client would not tell the firm whom the order is for.
    const bool semEntrega = Inteiro(ent, "CdClienteEntrega") <= 0 && Campo(ent, "DsEnderecoEntrega").isEmpty() &&
                            Campo(ent, "CdCnpjEntrega").isEmpty() && Campo(ent, "CdCpfEntrega").isEmpty();
    const bool doCliente = viaC || semEntrega;
    QString nome, endereco, complemento, postal, documento, email;
    int codigo = 0;
    if (doCliente) {
        nome = Campo(Pedido(), "DsClienteCalc");
        codigo = Inteiro(Pedido(), "CdCliente");
        endereco = Campo(cli, "DsEndereco");
        complemento = Campo(cli, "DsComplemento");
        const QString cep = Campo(cli, "CdCep");
        postal = JuntaPreenchidos({cep.trimmed().isEmpty() ? QString() : MascaraCep(cep),
                                   JuntaPreenchidos({Campo(cli, "DsCidade"), Campo(cli, "CdEstado")}, QStringLiteral(" - "))},
                                  QStringLiteral(" - "));
        // As in BlocoPedidoCliente, -1 marks an unknown person type and leaves the document line
        // empty.
        const int tipo = cli.IsEmpty() || cli.FieldByName(QStringLiteral("InTipoPessoa")).IsNull()
                             ? -1
                             : Inteiro(cli, "InTipoPessoa");
        if (tipo == 0)
            documento = FormataMascara(QStringLiteral("###.###.###-##"), Campo(cli, "CdCpf"));
        else if (tipo == 1)
            documento = JuntaPreenchidos({MascaraCnpj(Campo(cli, "CdCnpj")),
                                          Rotulado(QStringLiteral("Insc.Est.: "), Campo(cli, "CdIe"))},
                                         QStringLiteral(" - "));
        email = Campo(cli, "DsEmail");
    } else {
        codigo = Inteiro(ent, "CdClienteEntrega");
        // A delivery party may be described by address or document alone, without a client code;
        // the name is then left blank.
        nome = codigo > 0 ? Par.NomeCliente(codigo) : QString();
        endereco = Campo(ent, "DsEnderecoEntrega");
        complemento = Campo(ent, "DsComplementoEntrega");
        const int cidade = Inteiro(ent, "CdCidadeEntrega");
        postal = JuntaPreenchidos({Campo(ent, "CdCepEntrega").trimmed().isEmpty() ? QString() : MascaraCep(Campo(ent, "CdCepEntrega")),
                                   cidade > 0 ? Par.DescricaoCidade(cidade) : QString(),
                                   cidade > 0 ? Par.EstadoCidade(cidade) : QString()},
                                  QStringLiteral(" - "));
        // The CPF decides first: a party with both numbers on record is shown as a person, without
        // the state registration.
        if (!Campo(ent, "CdCpfEntrega").isEmpty())
            documento = FormataMascara(QStringLiteral("###.###.###-##"), Campo(ent, "CdCpfEntrega"));
        else if (!Campo(ent, "CdCnpjEntrega").isEmpty())
            documento = JuntaPreenchidos({MascaraCnpj(Campo(ent, "CdCnpjEntrega")),
                                          Rotulado(QStringLiteral("Insc.Est.: "), Campo(ent, "CdIeEntrega"))},
                                         QStringLiteral(" - "));
        email = Campo(ent, "DsEmailEntrega");
    }

    Mesclado(9, 1, 5, nome, true, TamanhoTitulo);
    // For Ombriz() on the client's copy, the name from FantasiaCliente for the delivery client
    // stands where the represented firm's name otherwise goes.
    Mesclado(9, 6, 10,
             ombriz && viaC ? Par.FantasiaCliente(Inteiro(ent, "CdClienteEntrega")) : Campo(Pedido(), "DsFornecedor"),
             true, TamanhoTitulo);

    // Left box: label in A, value in B:E.
    const QString fax = Campo(Pedido(), "DsFax");
    // Phone and fax come from the order in both cases, even when name and address belong to the
    // firm's delivery party.
    const QString telefone = fax.trimmed().isEmpty() ? Campo(Pedido(), "DsTelefone")
                                                     : Campo(Pedido(), "DsTelefone") + QStringLiteral(" / ") + fax;
    const QList<std::pair<QString, QString>> esquerda{
        {doCliente ? QStringLiteral("Código Cliente:") : QStringLiteral("Nosso Código:"), QString()},
        {QStringLiteral("Endereço:"), endereco},
        {QStringLiteral("Complemento:"), complemento},
        {QStringLiteral("Cep/Cidade/UF:"), postal},
        {QStringLiteral("CNPJ/CPF:"), documento},
        {QStringLiteral("Fone/Fax:"), telefone},
        {QStringLiteral("E-mail:"), email},
        {QStringLiteral("Pessoa Contato:"), Campo(Pedido(), "DsPessoaContato")},
    };
    for (int i = 0; i < esquerda.size(); ++i) {
        const int l = 10 + i;
        Rotulo(l, 1, esquerda[i].first);
        // Row 10 gets an empty text, so only its style and merge are set here; the code is written
        // below as a number.
        Mesclado(l, 2, 5, esquerda[i].second, l == 10, 0, l == 10 ? A::Esquerda : A::Geral);
    }
    // Without a code the cell stays empty instead of showing 0.
    if (codigo > 0) {
        Planilha.Numero(10, 2, codigo);
    }

    // Right box: label in F, value in G:J.
    QString codigoVendedor;
    if (!ombriz && Par.ImprimeCodigoVendedorFornecedor(cdFornecedor) == 1)
        codigoVendedor = Par.CodigoFabricaFornecedor(cdFornecedor);
    const int cdRepresentante = Inteiro(Pedido(), "CdRepresentante");
    // The number in brackets is the agent's code even when the firm's setting puts the own firm's
    // name in place of the agent's.
    const QString vendedor =
        (Par.ExibeVendedorFornecedor(cdFornecedor) == 1 ? Par.NomeRepresentante(cdRepresentante) : Par.DsNome) +
        QStringLiteral(" (") + QString::number(cdRepresentante) + QLatin1Char(')');
    struct TLinha {
        QString rotulo, valor;
        bool esquerda;
    };
    // Entries with an empty label write no label but still merge and style their cells, which
    // keeps the right box as tall as the left one.
    const QList<TLinha> direita{
        {ombriz ? QString() : QStringLiteral("Código Cliente:"), QString(), true},
        {ombriz ? QString() : QStringLiteral("Código Vendedor:"), codigoVendedor, true},
        {QStringLiteral("Vendedor:"), vendedor, false},
        {ombriz ? QString() : QStringLiteral("Pedido Fábrica:"), ombriz ? QString() : Campo(Pedido(), "NrPedidoFabrica"),
         true},
        {ombriz ? QString() : QStringLiteral("Pedido Cliente:"), ombriz ? QString() : Campo(Pedido(), "NrOrdemCompra"),
         true},
        {QString(), QString(), false},
        {QString(), QString(), false},
        {QString(), QString(), false},
    };
    for (int i = 0; i < direita.size(); ++i) {
        const int l = 10 + i;
        if (!direita[i].rotulo.isEmpty())
            Rotulo(l, 6, direita[i].rotulo);
        Mesclado(l, 7, 10, direita[i].valor, false, 0, direita[i].esquerda ? A::Esquerda : A::Geral);
    }
    Planilha.Contorno(TFaixa::De(9, 1, 17, 5));
    Planilha.Contorno(TFaixa::De(9, 6, 17, 10));
    Planilha.LimpaQuebras();
}

// Writes the item table and the totals and returns the row of totals. Prices are added up in
// doubles while the rows are written and rounded once at the end; the quantity total is taken from
// the sheet's own cells.
int TRelPedidoExcel::ItensETotais()
{
    // The divisor applies to the firm's copy of an Ombriz() installation only. Comparing with
    // exactly 1 works because PreparaDados assigns that value when there is no reduction.
    const bool reduz = Ombriz() && Via == QLatin1String("F") && Redutor != 1;
    const auto reduzido = [&](Moeda v) { return reduz ? v.ParaDouble() / Redutor : v.ParaDouble(); };

    FaixaCinza(19, 1, 10, QStringLiteral("Itens do Pedido"));
    const struct {
        const char *texto;
        bool direita;
    } cabecalhos[] = {{"Item", true},          {"Qtde.", true},          {"U.M.", false},
                      {"Referência", false},   {"Descrição do Produto", false}, {"Vl. Unitário", true},
                      {"% Desconto(s)", false}, {"% IPI", true},         {"Unit. Líquido", true},
                      {"Vl. Total", true}};
    for (int c = 1; c <= 10; ++c)
        Rotulo(20, c, QString::fromUtf8(cabecalhos[c - 1].texto), cabecalhos[c - 1].direita ? A::Direita : A::Geral);
    Planilha.BordaInferior(TFaixa::De(20, 1, 20, 10));

    double totalItens = 0, totalIpi = 0;
    int contador = 0;
    // Row 20 holds the titles, so items start at 21; the quantity total below relies on this same
    // number.
    int linha = 21;
    TDataSet &it = Itens();
    for (it.First(); !it.Eof(); it.Next()) {
        // Styled outside the protected block, so a row whose data fails still looks like the
        // others.
        for (int c = 1; c <= 10; ++c)
            Estilo(linha, c).Tamanho = TamanhoTexto;
        for (int c : {2, 6, 9, 10})
            Estilo(linha, c).Formato = FormatoNumero;
        Estilo(linha, 4).Negrito = true;
        Estilo(linha, 4).Formato = FormatoTexto;
        // A positive rate is shown as a number in column 8; otherwise that column takes the
        // product's IPI text, and so gets no number format.
        const Moeda pcIpi = it.FieldByName(QStringLiteral("PcIpi")).AsMoeda();
        if (pcIpi > Moeda())
            Estilo(linha, 8).Formato = FormatoNumero;
        ++contador;
        // The totals are increased in the last two statements of the block, so a row that fails
        // earlier adds nothing to them.
        LinhaProtegida([&] {
            Planilha.Texto(linha, 1, QString::number(contador));
            const Moeda qt = it.FieldByName(QStringLiteral("QtProduto")).AsMoeda();
            Planilha.Numero(linha, 2, qt);
            Planilha.Texto(linha, 3, it.FieldByName(QStringLiteral("DsUnidadeMedida")).AsString());
            Planilha.Texto(linha, 4, it.FieldByName(QStringLiteral("NrProdutoFornecedor")).AsString());
            QString descricao = it.FieldByName(QStringLiteral("DsProduto")).AsString();
            const QString cor = it.FieldByName(QStringLiteral("DsCorVariacao")).AsString();
            // The colour is added only to an item that refers to a product; a free-text item keeps
            // its description as it is.
            if (!it.FieldByName(QStringLiteral("CdProduto")).IsNull() && !cor.isEmpty())
                descricao += QStringLiteral(" (Cor/Variação: ") + cor + QLatin1Char(')');
            Planilha.Texto(linha, 5, descricao);
            const int bonificacao = it.FieldByName(QStringLiteral("InBonificacao")).AsInteger();
            if (bonificacao == 1 || bonificacao == 2) {
                const QString marca = bonificacao == 1 ? QStringLiteral("***Bonif.") : QStringLiteral("***Troca");
                for (int c : {6, 9, 10})
                    Planilha.Texto(linha, c, marca);
                // Leaves the lambda, not the loop: the row still counts and the progress bar still
                // moves. A bonus or exchange adds nothing to the amounts, but its quantity is
                // already in column 2 and enters the quantity total.
                return;
            }
            const double u = reduzido(it.FieldByName(QStringLiteral("VlProduto")).AsMoeda());
            const Moeda liquido = it.FieldByName(QStringLiteral("VlProdutoLiquido")).AsMoeda();
            const double n = reduzido(liquido);
            const double t = reduzido(it.FieldByName(QStringLiteral("VlTotal")).AsMoeda());
            Planilha.Numero(linha, 6, u);
            QStringList descontos;
            // Only positive rates are listed, each after the first with a plus sign: 10 and 5 give
            // "10,00+5,00".
            for (int k = 1; k <= 5; ++k) {
                const Moeda d =
                    it.FieldByName(QStringLiteral("PcDesconto") + (k == 1 ? QString() : QString::number(k))).AsMoeda();
                if (d > Moeda())
                    descontos << (k == 1 ? QString() : QStringLiteral("+")) + FormataNumero(FormatoNumero, d);
            }
            if (!descontos.isEmpty())
                Planilha.Texto(linha, 7, descontos.join(QString()));
            if (pcIpi > Moeda()) {
                Planilha.Numero(linha, 8, pcIpi);
            } else {
                const TField &produto = it.FieldByName(QStringLiteral("CdProduto"));
                const QString texto = produto.IsNull() ? QString() : Par.DescricaoIpiProduto(produto.AsInteger());
                if (!texto.isEmpty())
                    Planilha.Texto(linha, 8, texto);
            }
            Planilha.Numero(linha, 9, n);
            Planilha.Numero(linha, 10, t);
            totalItens += t;
            // The tax is worked out on the net unit price, after any reduction: 10 percent on 3
            // units at 20 adds 6.
            totalIpi += pcIpi.ParaDouble() * (qt.ParaDouble() * n / 100);
        });
        ++linha;
        Avanca(linha);
    }
    it.First();

    // linha has moved past the last item. Three items fill rows 21 to 23, so n is 23 and T is 24;
    // with none, n is 20 and the closing border falls on the title row.
    const int n = linha - 1;
    const int T = n + 1;
    Planilha.BordaInferior(TFaixa::De(n, 1, n, 10));
    Rotulo(T, 1, QStringLiteral("Total:"), A::Direita);
    // Without items the sum would take in its own cell: the total is 0.
    double quantidade = 0;
    // Adds up just the numeric cells, as SUM does, so the value stored with the formula matches
    // what the spreadsheet will calculate.
    for (int l = 21; l <= n; ++l)
        if (const TCelulaPlanilha *c = Planilha.Le(l, 2); c && c->Tipo == TCelulaPlanilha::TTipo::Numero)
            quantidade += c->Numero;
    if (n >= 21)
        Planilha.Formula(T, 2, QStringLiteral("=SUM(B21:B%1)").arg(n), quantidade);
    else
        Planilha.Numero(T, 2, 0);
    Estilo(T, 2).Formato = FormatoNumero;
    Estilo(T, 2).Negrito = true;
    Estilo(T, 2).Tamanho = TamanhoTexto;

    totalItens = Arredonda(totalItens, 2);
    totalIpi = Arredonda(totalIpi, 2);
    QString rotuloSub = QStringLiteral("Sub-Total:");
    double subtotal = totalItens;
    // With items of 100 and IPI of 5, an order marked as IPI included shows 105 "c/ IPI", any
    // other 100 "s/ IPI". Without IPI the label names no tax and the flag has no effect.
    if (totalIpi > 0 && Inteiro(Pedido(), "InIpiIncluso") == 1) {
        rotuloSub = QStringLiteral("Sub-Total (c/ IPI):");
        subtotal = totalItens + totalIpi;
    } else if (totalIpi > 0) {
        rotuloSub = QStringLiteral("Sub-Total (s/ IPI):");
    }
    if (subtotal == 0)
        subtotal = totalItens;
    Rotulo(T, 9, rotuloSub, A::Direita);
    Valor(T, 10, subtotal, true);

    // The order's discount steps whose amount is above 0, also when the
    // first is not.
    double desconto = 0;
    // On the client's copy of an Ombriz() installation the discount is not mentioned and stays 0,
    // so the grand total below is not lowered by it either.
    if (!(Ombriz() && Via == QLatin1String("C"))) {
        QStringList taxas;
        Moeda soma;
        for (int k = 1; k <= 7; ++k) {
            const QString s = k == 1 ? QString() : QString::number(k);
            const Moeda valor = Pedido().FieldByName(QStringLiteral("VlDesconto") + s).AsMoeda();
            if (valor > Moeda()) {
                soma += valor;
                taxas << FormataNumero(QStringLiteral("#,##0.00%"),
                                       Pedido().FieldByName(QStringLiteral("PcDesconto") + s).AsMoeda());
            }
        }
        if (soma > Moeda()) {
            // The discount is divided like the prices, so that both sides of the subtraction in
            // the total are on the same base.
            desconto = reduz ? soma.ParaDouble() / Redutor : soma.ParaDouble();
            desconto = Arredonda(desconto, 2);
            Rotulo(T + 1, 9, QStringLiteral("Desconto de ") + taxas.join(QLatin1Char('+')), A::Direita);
            Valor(T + 1, 10, desconto, true);
        }
    }
    // Mode 0 totals with IPI, mode 1 without, and any other value writes no total row. Items of
    // 200, IPI of 20 and a discount of 10 give 210 or 190.
    const int modo = Par.InImprimirTotalIPI;
    if (modo == 0 || modo == 1) {
        Rotulo(T + 2, 9, modo == 0 ? QStringLiteral("TOTAL (c/ IPI):") : QStringLiteral("TOTAL (s/ IPI):"), A::Direita);
        Valor(T + 2, 10, modo == 0 ? totalItens + totalIpi - desconto : totalItens - desconto, true);
    }
    return T;
}

// Places the conditions, addresses and remarks at fixed distances from T. Rows T + 1 and T + 2 are
// kept for discount and total even when these are not written, so the blocks below do not move.
void TRelPedidoExcel::Fechamento(int T)
{
    const bool viaC = Via == QLatin1String("C");
    const bool ombriz = Ombriz();
    FaixaCinza(T + 4, 1, 5, QStringLiteral("Condições do Pedido"));
    FaixaCinza(T + 4, 6, 10, QStringLiteral("Transporte"));

    QString impostos;
    if (Inteiro(Pedido(), "InImpostosInclusos") == 1)
        impostos = QStringLiteral("ICMS-Alíquota vigente inclusa no preço");
    // The IPI text always follows, so the separator is needed exactly when the ICMS text is there.
    if (!impostos.isEmpty())
        impostos += QStringLiteral("  /  ");
    impostos += Inteiro(Pedido(), "InIpiIncluso") == 1 ? QStringLiteral("IPI-Incluso no preço")
                                                      : QStringLiteral("IPI-Não incluso no preço");
    // The client's copy of an Ombriz() installation names the client's own carrier, and below it
    // always shows FOB; the order's carrier and freight are not used there.
    const int transportadora = ombriz && viaC ? Par.TransportadoraCliente(Inteiro(Pedido(), "CdCliente"))
                                              : Inteiro(Pedido(), "CdTransportadora");
    // An order without a carrier leaves the cell empty, not "0 -  - () ".
    QString textoTransportadora;
    if (transportadora > 0) {
        QString telefone = Par.TelefoneTransportadora(transportadora).trimmed();
        const QString ddd = DddTransportadora(transportadora).trimmed();
        // The area code is put in brackets only when there is a number to go with it; an empty
        // phone is then dropped by the join.
        if (!telefone.isEmpty() && !ddd.isEmpty())
            telefone = QStringLiteral("(") + ddd + QStringLiteral(") ") + telefone;
        textoTransportadora = JuntaPreenchidos(
            {QString::number(transportadora), Par.NomeTransportadora(transportadora), telefone}, QStringLiteral(" - "));
    }
    QString frete;
    if (ombriz && viaC) {
        // Null is tested apart because 0 means CIF; a value other than 0 or 1 leaves the freight
        // blank.
        frete = QStringLiteral("FOB (a pagar)");
    } else if (!Pedido().FieldByName(QStringLiteral("InFrete")).IsNull()) {
        const int f = Inteiro(Pedido(), "InFrete");
        frete = f == 0 ? QStringLiteral("CIF (pago)") : f == 1 ? QStringLiteral("FOB (a pagar)") : QString();
    }
    // With an empty second label the right half of the row is left untouched, neither styled nor
    // merged.
    const auto linha = [&](int l, const QString &r1, const QString &v1, const QString &r2, const QString &v2) {
        Rotulo(l, 1, r1);
        Mesclado(l, 2, 5, v1);
        if (!r2.isEmpty()) {
            Rotulo(l, 6, r2);
            Mesclado(l, 7, 10, v2);
        }
    };
    linha(T + 5, QStringLiteral("Impostos:"), impostos, QStringLiteral("Transportadora:"), textoTransportadora);
    linha(T + 6, QStringLiteral("Condições de Pagto.:"), Campo(Pedido(), "DsCondicaoCalc"), QStringLiteral("Frete:"),
          frete);
    linha(T + 7, QStringLiteral("Observ. Condição:"), Campo(Pedido(), "DsCondicao"), QString(), QString());

    FaixaCinza(T + 9, 1, 5, QStringLiteral("Endereço de Entrega"));
    FaixaCinza(T + 9, 6, 10, QStringLiteral("Endereço de Cobrança"));
    // An order without an auxiliary record gives empty texts, so both address blocks keep their
    // labels with blank values.
    TDataSet &aux = Auxiliar();
    linha(T + 10, QStringLiteral("Endereço:"), Campo(aux, "DsEnderecoEntrega"), QStringLiteral("Endereço:"),
          Campo(aux, "DsEnderecoCobranca"));
    linha(T + 11, QStringLiteral("Complemento:"), Campo(aux, "DsComplementoEntrega"), QStringLiteral("Complemento:"),
          Campo(aux, "DsComplementoCobranca"));
    const auto postal = [&](const char *cep, const char *cidade, const char *estado) {
        return JuntaPreenchidos({Campo(aux, cep).trimmed().isEmpty() ? QString() : MascaraCep(Campo(aux, cep)),
                                 Campo(aux, cidade), Campo(aux, estado)},
                                QStringLiteral(" - "));
    };
    linha(T + 12, QStringLiteral("Cep/Cidade/UF:"), postal("CdCepEntrega", "DsCidadeEntrega", "CdEstadoEntrega"),
          QStringLiteral("Cep/Cidade/UF:"), postal("CdCepCobranca", "DsCidadeCobranca", "CdEstadoCobranca"));

    FaixaCinza(T + 14, 1, 10, QStringLiteral("Observações"));
    Mesclado(T + 15, 1, 10, Campo(Pedido(), "DsObservacoes"), true, TamanhoTitulo);
    Estilo(T + 15, 1).Quebra = true;
    // The height is fixed because spreadsheets do not fit a row to the wrapped text of merged
    // cells; longer remarks are cut on paper but complete in the cell.
    Planilha.AlturaLinha(T + 15, 50);
}

// ---------------------------------------------------------------------------
// The choice

namespace {
// The table is built on the first call, so layouts can register themselves during static
// initialisation, whatever order the units are initialised in.
QHash<int, TExportaPlanilhaPedido> &Layouts()
{
    static QHash<int, TExportaPlanilhaPedido> tabela;
    return tabela;
}
} // namespace

// Registering a format again replaces the earlier entry. Format 0 is handled before this table is
// consulted, so an entry for it would not be reached.
void RegistraLayoutPlanilha(int formato, TExportaPlanilhaPedido exporta)
{
    Layouts().insert(formato, std::move(exporta));
}

// A code of 0 or less means no order and returns silently. Via is passed to the standard layout
// only; a registered layout receives just the parent window and finds the order through
// CdPedidoAtual.
void ExportarExcel(QWidget *dono, int CdPedido, const QString &Via)
{
    if (CdPedido <= 0)
        return;
    TDMParametros &p = Parametros();
    TDMPedidos &dm = ModuloPedidos();
    const int fornecedor = ValorUnico(QStringLiteral("SELECT CdFornecedor FROM Pedidos WHERE CdPedido = :CdPedido"),
                                      {{QStringLiteral("CdPedido"), CdPedido}})
                               .toInt();
    const int formato = p.FormatoPedidoFornecedor(fornecedor);
    if (formato == 0) {
        // CdPedidoAtual tells the shared module which order AbrePedido opens, so it must be set
        // before the export starts.
        dm.CdPedidoAtual = CdPedido;
        ExportaPlanilha(RelPedidoExcel, dono, [&](TRelPedidoExcel &j) { j.ExportarPedido(Via); });
        return;
    }
    const auto layout = Layouts().constFind(formato);
    if (layout == Layouts().constEnd()) {
        MostraMensagem(MsgFormatoPlanilhaSemLayout(formato), TTipoMensagem::Aviso);
        return;
    }
    // Set only once a layout is known, so an unsupported format leaves the module's current order
    // as it was.
    dm.CdPedidoAtual = CdPedido;
    (*layout)(dono);
}
