/*
 * Prints one order: text helpers and label builders come first, then the base that a concrete
 * layout derives from. Imprime drives the sequence. Abre opens the order in the shared orders
 * module, fills the current-document fields of the shared parameters module, reads products and
 * own firm, and lets the layout fill its header. Visualiza shows the preview, and Fecha closes the
 * datasets and clears the document. Both modules are global state, so one order is current at a
 * time, and the methods that read the order need Abre to have run first.
 */
#include "order-output/URelPedidoComum.h"

#include "Formatos.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "report/UPreview.h"
#include "report/URelPadrao.h"

#include <QFileInfo>
#include <QImageReader>
#include <QScopeGuard>

namespace {
// Turns a missing parameters module into a readable error instead of a null dereference. The
// reference is fetched anew on each call, so the helpers do not keep one of their own.
TDMParametros &Par()
{
    if (!DMParametros)
        throw EErro(QStringLiteral("Parâmetros do sistema não carregados."));
    return *DMParametros;
}

// The constructor binds DM through this, so creating a print window without the orders module
// raises EErro before any layout code runs.
TDMPedidos &ModuloPedidos()
{
    if (!DMPedidos)
        throw EErro(QStringLiteral("Módulo de pedidos não criado."));
    return *DMPedidos;
}
} // namespace

// ---------------------------------------------------------------------------
// Own firm

QString MascaraCep(const QString &Cep) { return FormataMascara(QStringLiteral("#####-###"), Cep); }

// The first discount is printed even when it is 0 or the list is empty, because value(0) then
// yields a zero amount; later ones join only when positive. So 10, 0 and 5.25 give "10,0+5,25".
QString CadeiaDescontos(const QList<Moeda> &Descontos)
{
    auto f = [](Moeda v) {
        QString t = FormataNumero(QStringLiteral("#,##0.00"), v);
        // Drops at most one zero: "10,00" becomes "10,0", while "5,25" keeps both decimals.
        if (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        return t;
    };
    QString r = f(Descontos.value(0));
    for (int i = 1; i < Descontos.size(); ++i)
        if (Descontos[i] > Moeda())
            r += QLatin1Char('+') + f(Descontos[i]);
    return r;
}

// A person type other than 0 or 1 gives an empty text, so neither mask is applied to a number of
// unknown kind.
QString DocumentoCliente(int InTipoPessoa, const QString &Cpf, const QString &Cnpj)
{
    if (InTipoPessoa == 0)
        return FormataMascara(QStringLiteral("###.###.###-##"), Cpf);
    if (InTipoPessoa == 1)
        return FormataMascara(QStringLiteral("##.###.###/####-##"), Cnpj);
    return QString();
}

// The SMTP user may be a plain login name; the "@" is what tells an address from a login.
QString EnderecoRemetente()
{
    const TDMParametros &p = Par();
    return p.DsUsuarioSmtp.contains(QLatin1Char('@')) ? p.DsUsuarioSmtp : p.DsEmail;
}

void CarregaLogotipo(QImage &Imagem, const QString &Arquivo)
{
    // Cleared before the checks, so that a logo loaded earlier does not stay on the page when the
    // new path is empty or names no plain file.
    Imagem = QImage();
    if (Arquivo.isEmpty() || !QFileInfo(Arquivo).isFile())
        return;
    // A file that is not a picture leaves the page without logo, as a
    // missing one does.
    QImageReader leitor(Arquivo);
    Imagem = leitor.read();
}

// Blankness is judged on the trimmed text, but the part is joined as it came, with its own outer
// spaces. With " - ", the parts "Rua A" and "  " give just "Rua A".
QString JuntaPreenchidos(const QStringList &Partes, const QString &Separador)
{
    QStringList r;
    for (const QString &t : Partes)
        if (!t.trimmed().isEmpty())
            r << t;
    return r.join(Separador);
}

// The value is tested trimmed but appended unchanged, so the label has to bring its own trailing
// space.
QString Rotulado(const QString &Rotulo, const QString &Valor)
{
    return Valor.trimmed().isEmpty() ? QString() : Rotulo + Valor;
}

QString MascaraCnpj(const QString &Cnpj)
{
    return Cnpj.trimmed().isEmpty() ? QString() : FormataMascara(QStringLiteral("##.###.###/####-##"), Cnpj);
}

// The inner join yields an empty text when city and state are both blank, and the outer join then
// drops it with its dash. CEP 12345678 with city X and state SP gives "12345-678 - X/SP"; without
// the CEP it is "X/SP".
QString LinhaCepCidade(const QString &Cep, const QString &Cidade, const QString &Estado)
{
    return JuntaPreenchidos({Cep.trimmed().isEmpty() ? QString() : MascaraCep(Cep),
                             JuntaPreenchidos({Cidade, Estado}, QStringLiteral("/"))},
                            QStringLiteral(" - "));
}

QString TEmpresaPedido::LinhaEndereco() const
{
    return JuntaPreenchidos({Endereco, Complemento}, QStringLiteral(" - "));
}

// The "CEP: " label is added only to a filled code; otherwise the label alone would count as a
// non-blank part and be printed.
QString TEmpresaPedido::LinhaCidade() const
{
    return JuntaPreenchidos({JuntaPreenchidos({Cidade, Estado}, QStringLiteral("/")),
                             Cep.trimmed().isEmpty() ? QString() : QStringLiteral("CEP: ") + MascaraCep(Cep)},
                            QStringLiteral(" - "));
}

QString TEmpresaPedido::LinhaTelefone() const
{
    // A firm without any number prints no phone line, not a lone "(DDD)".
    if (JuntaPreenchidos({Telefone, Fax, Celular}, QString()).isEmpty())
        return QString();
    QString r = QStringLiteral("Fone/Fax: (") + Ddd + QStringLiteral(") ") + Telefone;
    // Holds the last number printed, trimmed. The mobile is compared with it, so phone 100, fax
    // 200 and mobile 200 print "100 / 200", and a mobile equal to the phone is left out when no
    // separate fax was printed.
    QString ultimo = Telefone.trimmed();
    const QString fax = Fax.trimmed(), celular = Celular.trimmed();
    if (!fax.isEmpty() && fax != Telefone.trimmed()) {
        r += QStringLiteral(" / ") + Fax;
        ultimo = fax;
    }
    if (!celular.isEmpty() && celular != ultimo)
        r += QStringLiteral(" / ") + Celular;
    return r;
}

// A blank branch takes the settings and leaves DaFilial false. A branch code without a row returns
// with Encontrada false and empty texts, which PreencheBlocoEmpresa turns into an empty block
// rather than falling back to the settings.
TEmpresaPedido EmpresaPedido(const QString &CdFilial)
{
    TEmpresaPedido e;
    const QString filial = CdFilial.trimmed();
    if (filial.isEmpty()) {
        const TDMParametros &p = Par();
        e.Encontrada = true;
        e.Nome = p.DsNome;
        e.Endereco = p.DsEndereco;
        e.Complemento = p.DsComplemento;
        e.Cidade = p.DsCidade;
        e.Estado = p.CdEstado;
        e.Cep = p.CdCep;
        e.Ddd = p.DsDDD;
        e.Telefone = p.DsTelefone;
        e.Fax = p.DsFax;
        e.Celular = p.DsCelular;
        e.Email = p.DsEmail;
        e.Cnpj = p.CdCnpj;
        e.Ie = p.CdIe;
        e.Core = p.NrCore;
        return e;
    }
    TQuery qFilial;
    // The outer join keeps a branch whose city is missing or unknown: it is still found, with
    // city, state and area code empty.
    qFilial.SQL = QStringLiteral(
        "SELECT F.CdFilial, F.DsFilial, F.DsEndereco, F.DsComplemento, F.CdCep, F.CdCidade, F.DsEmail, F.CdCnpj,"
        " F.CdIe, F.NrCore, F.DsTelefone, F.DsFax, F.DsCelular, C.DsCidade, C.DsDdd, C.CdEstado"
        " FROM Filiais F LEFT OUTER JOIN Cidades C ON C.CdCidade = F.CdCidade WHERE F.CdFilial = :CdFilial");
    qFilial.SetParam(QStringLiteral("CdFilial"), filial);
    qFilial.Open();
    if (!qFilial.IsEmpty()) {
        auto c = [&](const char *n) { return qFilial.FieldByName(QLatin1String(n)).AsString(); };
        e.Encontrada = true;
        e.DaFilial = true;
        e.Nome = c("DsFilial");
        e.Endereco = c("DsEndereco");
        e.Complemento = c("DsComplemento");
        e.Cidade = c("DsCidade");
        e.Estado = c("CdEstado");
        e.Cep = c("CdCep");
        e.Ddd = c("DsDdd");
        e.Telefone = c("DsTelefone");
        e.Fax = c("DsFax");
        e.Celular = c("DsCelular");
        e.Email = c("DsEmail");
        e.Cnpj = c("CdCnpj");
        e.Ie = c("CdIe");
        e.Core = c("NrCore");
    }
    qFilial.Close();
    return e;
}

// Bold and size are set after the band has created the label, so they replace whatever font values
// the band gave it.
TRelRotulo *Rotulo(TRelBanda *b, double x, double y, double w, double h, const QString &texto, bool negrito,
                   double tamanho, int alinhamento)
{
    TRelRotulo *r = b->Rotulo(x, y, w, h, texto, alinhamento);
    r->Fonte.Negrito = negrito;
    r->Fonte.Tamanho = tamanho;
    return r;
}

// Cnpj, Ie and Core stay null here; a layout that prints the registration line must set the three
// together, because PreencheBlocoEmpresa tests Cnpj alone before writing to them.
TBlocoEmpresa MontaBlocoEmpresa(TRelBanda *b, double x, double largura, double larguraNome)
{
    TBlocoEmpresa e;
    e.Nome = Rotulo(b, x, 0, larguraNome, 4.5, QString(), true, 10);
    e.RotuloEmail = Rotulo(b, x, 4.8, 11, 3.5, QStringLiteral("E-mail:"));
    // Starts after the 11 mm "E-mail:" label and ends 0.5 mm before the block's right edge: with
    // largura 80 it runs from x + 11.5 to x + 79.5.
    e.Email = Rotulo(b, x + 11.5, 4.8, largura - 12, 3.5);
    e.Email->Fonte.Sublinhado = true;
    e.Email->Cor = Qt::blue;
    e.Endereco = Rotulo(b, x, 8.4, largura, 3.5);
    e.Cidade = Rotulo(b, x, 12, largura, 3.5);
    e.Telefone = Rotulo(b, x, 15.6, largura, 3.5);
    return e;
}

void LigaFaixaLogo(TRelBanda *b, const TFaixaLogo &f, TRelRotulo *titulo, TRelRotulo *emissao, TRelRotulo *email,
                   TRelRotulo *telefone)
{
    // The strip and the label pointers are captured by value, so the strip structure may go out of
    // scope, but the labels themselves must live as long as the band's handler. The texts are
    // copied when the band prints, not when it is linked, so the header may be filled later.
    b->AntesImprimir = [=](TRelBanda &banda) {
        // Cleared before the visibility test, so a hidden band keeps no text from an earlier
        // printing.
        for (TRelRotulo *r : {f.Titulo, f.Emissao, f.RotuloEmail, f.Email, f.Telefone})
            r->Texto.clear();
        if (!banda.Visivel)
            return false;
        f.Titulo->Texto = titulo->Texto;
        f.Emissao->Texto = emissao->Texto;
        f.RotuloEmail->Texto = QStringLiteral("E-mail:");
        f.Email->Texto = email->Texto;
        f.Telefone->Texto = telefone->Texto;
        return true;
    };
}

// The returned vector follows the column order, and callers index it by position. A column with
// Texto set becomes a TRelMemo and ignores Negrito and Alinhamento; any other becomes a
// TRelRotulo. The caller has to cast each element to the matching type.
std::vector<TRelElemento *> MontaColunasItens(TRelBanda *titulos, TRelBanda *detalhe, double largura,
                                              const std::vector<TColunaItem> &colunas, double tamanhoTitulos,
                                              std::vector<TRelRotulo *> *rotulosTitulos)
{
    for (const TColunaItem &c : colunas) {
        TRelRotulo *t = Rotulo(titulos, c.X, 6, c.L, 3.6, QString::fromUtf8(c.Titulo), true, tamanhoTitulos, c.Alinhamento);
        if (rotulosTitulos)
            rotulosTitulos->push_back(t);
    }
    titulos->Adiciona<TRelLinha>(0, 10.2, largura, 0);
    std::vector<TRelElemento *> valores;
    for (const TColunaItem &c : colunas) {
        if (c.Texto) {
            auto *m = detalhe->Adiciona<TRelMemo>(c.X, 0.2, c.L, 3.4);
            m->Fonte.Tamanho = 7;
            valores.push_back(m);
        } else {
            valores.push_back(Rotulo(detalhe, c.X, 0.2, c.L, 3.4, QString(), c.Negrito, 7, c.Alinhamento));
        }
    }
    return valores;
}

// Names, alignments and the caller's X and L arrays are parallel, so moving a column means
// changing each of them together with the indices used below.
TTabelaItens MontaTabelaItens(TRelBanda *titulos, TRelBanda *detalhe, double largura, const TColunasItens &c,
                              double tamanhoTitulos)
{
    auto *f = titulos->Adiciona<TRelForma>(0, 1, largura, 4.5);
    // Fill and outline get the same grey, so the bar shows no border.
    f->Preenchimento = f->Cor = QColor(0xD8, 0xD8, 0xD8);
    Rotulo(titulos, 1.5, 1.6, 80, 3.6, QStringLiteral("Itens do Pedido"), true);
    static const char *const nomes[10] = {"#", "Qtde.", "UM", "Referência", "Descrição do Produto", "Vl. Unitário",
                                          "% Desconto(s)", "% IPI", "Unit. Líq.", "Vl. Total"};
    static const int alinhamentos[10] = {Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft,   Qt::AlignLeft,  Qt::AlignLeft,
                                         Qt::AlignRight, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight};
    std::vector<TColunaItem> colunas;
    // Index 3 makes the reference bold and index 4 makes the description a memo. The casts further
    // down rely on that second choice.
    for (int i = 0; i < 10; ++i)
        colunas.push_back({nomes[i], c.X[i], c.L[i], alinhamentos[i], i == 3, i == 4});
    std::vector<TRelRotulo *> tit;
    const std::vector<TRelElemento *> v = MontaColunasItens(titulos, detalhe, largura, colunas, tamanhoTitulos, &tit);
    // Valid for the label columns only; index 4 is a memo and is cast separately.
    auto r = [&](int i) { return static_cast<TRelRotulo *>(v[i]); };
    TTabelaItens t{};
    t.TitReferencia = tit[3];
    t.TitDescricao = tit[4];
    t.Item = r(0);
    t.Quantidade = r(1);
    t.Unidade = r(2);
    t.Referencia = r(3);
    t.Descricao = static_cast<TRelMemo *>(v[4]);
    t.Unitario = r(5);
    t.Descontos = r(6);
    t.Ipi = r(7);
    t.Liquido = r(8);
    t.Total = r(9);
    return t;
}

// ---------------------------------------------------------------------------
// The print window

TRelPedidoBase::TRelPedidoBase(QObject *Dono, const QString &caption, TOrientacaoPapel orientacao)
    : QObject(Dono)
    , Caption(caption)
    , DM(ModuloPedidos())
{
    // DM was bound in the initialiser list and stays bound for the object's life, so the orders
    // module has to outlive this window.
    QuickRep1.Titulo = QStringLiteral("Pedido");
    QuickRep1.Papel = TTamanhoPapel::A4;
    QuickRep1.Orientacao = orientacao;
    QuickRep1.Margens = QMarginsF(10, 8, 10, 8);
}

TRelPedidoBase::~TRelPedidoBase()
{
    // The pointer is tested because the parameters module may already be gone when the window is
    // destroyed.
    if (DMParametros)
        DMParametros->DsAssuntoEmailDoc.clear();
}

TDataSet &TRelPedidoBase::Pedido() { return *DM.TabPedidos; }
TDataSet &TRelPedidoBase::Itens() { return *DM.vwItens; }
TDataSet &TRelPedidoBase::Auxiliar() { return *DM.TabAuxPedidos; }

QString TRelPedidoBase::TextoPedido(const char *campo) { return Pedido().FieldByName(QLatin1String(campo)).AsString(); }

int TRelPedidoBase::InteiroPedido(const char *campo) { return Pedido().FieldByName(QLatin1String(campo)).AsInteger(); }

// The symbol is set by Abre from the order's currency, so amounts formatted before that carry no
// symbol of this order.
QString TRelPedidoBase::ValorMoeda(Moeda valor) const
{
    return SimboloMoeda + QStringLiteral(" ") + FormataNumero(QStringLiteral("#,##0.00"), valor);
}

QString TRelPedidoBase::FormataValor(Moeda v) { return FormataNumero(Par().FormatoValor, v); }

QString TRelPedidoBase::FormataQuantidade(Moeda v) { return FormataNumero(Par().FormatoQuantidade, v); }

// Needs Numero, which Abre sets just before calling this.
QString TRelPedidoBase::Assunto() { return PrefixoNumero() + Numero + QStringLiteral(" - ") + Par().DsNome; }

// Number, two blank lines, then the firm's signature. A missing city or phone still adds an empty
// line, so the number of lines is constant in this version.
void TRelPedidoBase::CorpoEmail(QStringList &linhas)
{
    const TDMParametros &p = Par();
    linhas << PrefixoNumero() + Numero << QString() << QString() << p.DsNome << EnderecoRemetente()
           << JuntaPreenchidos({p.DsCidade, p.CdEstado}, QStringLiteral("/"))
           << (p.DsTelefone.trimmed().isEmpty() ? QString()
                                                : QStringLiteral("(") + p.DsDDD + QStringLiteral(") ") + p.DsTelefone);
}

// The order of steps matters: the order row is read before its fields are used, Numero is set
// before subject and body, the items are open before LeProdutos, and m_empresa is ready before the
// layout fills its header.
void TRelPedidoBase::Abre(const QString &via)
{
    TDMParametros &p = Par();
    // Set before anything opens, so that Fecha still cleans up when a later step throws.
    m_aberto = true;
    Via = via;
    DM.AbrePedido();
    CdFilial = TextoPedido("CdFilial");
    SimboloMoeda = QStringLiteral("R$");
    // A null currency keeps "R$"; it must be tested first, since the code is used to look up a
    // symbol.
    if (!Pedido().FieldByName(QStringLiteral("CdMoeda")).IsNull())
        SimboloMoeda = p.SiglaMoeda(InteiroPedido("CdMoeda"));

    const int cdPedido = DM.CdPedidoAtual;
    const int cdCliente = InteiroPedido("CdCliente"), cdFornecedor = InteiroPedido("CdFornecedor");
    p.CdPedidoDoc = cdPedido;
    p.DsEmailFornecedorDoc = p.EmailFornecedor(cdFornecedor);
    p.DsEmailClienteDoc = p.EmailCliente(cdCliente);
    p.DsEmailTransportadoraDoc = p.EmailTransportadora(InteiroPedido("CdTransportadora"));
    p.DsEmailRepresentanteDoc = p.EmailRepresentante(InteiroPedido("CdRepresentante"));
    p.CdClienteDoc = cdCliente;
    p.CdFornecedorDoc = cdFornecedor;
    p.ListaEmailDoc.clear();

    const QString nrPedido = TextoPedido("NrPedido");
    // The firm's own number is used only when the setting is on and the field is filled. With
    // NrPedido "A17" and code 205 this gives "A17", or "205" with the setting off; the attachment
    // is named Pedido205.pdf either way.
    Numero = p.InNumeracaoPropPed != 0 && !nrPedido.isEmpty() ? nrPedido : QString::number(cdPedido);
    p.DsAssuntoEmailDoc = Assunto();
    QStringList corpo;
    CorpoEmail(corpo);
    p.ListaEmailDoc = corpo;
    p.DsAnexoEmailDoc = QStringLiteral("Pedido%1.pdf").arg(cdPedido);

    DM.AbreItens();
    DM.AbreAuxiliar();
    InDescricaoComplementar = p.DescricaoComplementarFornecedor(cdFornecedor);
    LeProdutos();

    // Read once here, so the header block can be filled repeatedly without querying the branch
    // again.
    m_empresa = EmpresaPedido(CdFilial);
    m_emailRemetente = EnderecoRemetente();
    PreencheCabecalho();
    FonteRelatorio(QuickRep1, p.DsLetraSistema);
}

bool TRelPedidoBase::Sigla(const char *s) const { return DMParametros && DMParametros->DsSigla == QLatin1String(s); }

// Nome, Email, Endereco, Cidade and Telefone must exist in the block, as they are written without
// a test; only the clearing loop tolerates null labels.
void TRelPedidoBase::PreencheBlocoEmpresa(const TBlocoEmpresa &b, TEmailEmpresa origem)
{
    // Old texts go first, because the early returns below leave some labels unwritten.
    for (TRelRotulo *r : {b.Nome, b.Email, b.Endereco, b.Cidade, b.Telefone, b.Cnpj, b.Ie, b.Core})
        if (r)
            r->Texto.clear();
    if (!m_empresa.Encontrada)
        return;
    b.Nome->Texto = m_empresa.Nome;
    if (origem == TEmailEmpresa::Vendedor) {
        const QString vendedor = DMParametros->EmailRepresentante(InteiroPedido("CdRepresentante"));
        b.Email->Texto = vendedor.isEmpty() ? m_empresa.Email : vendedor;
    } else if (m_empresa.DaFilial) {
        b.Email->Texto = m_empresa.Email;
        // Only the head office's branch row prints its address.
        if (CdFilial.trimmed() != QLatin1String("1"))
            return;
    } else {
        b.Email->Texto = m_emailRemetente;
    }
    b.Endereco->Texto = m_empresa.LinhaEndereco();
    b.Cidade->Texto = m_empresa.LinhaCidade();
    b.Telefone->Texto = m_empresa.LinhaTelefone();
    // Cnpj stands for the whole registration line: when it is set, Ie and Core must be set too.
    if (b.Cnpj && !m_empresa.DaFilial && !Sigla("halvemo")) {
        b.Cnpj->Texto = QStringLiteral("CNPJ: ") + FormataMascara(QStringLiteral("##.###.###/####-##"), m_empresa.Cnpj);
        b.Ie->Texto = QStringLiteral("Insc.Est.: ") + m_empresa.Ie;
        b.Core->Texto = QStringLiteral("CORE: ") + m_empresa.Core;
    }
}

// The first step's fields have no number, the others end in 2 to 7: VlDesconto, VlDesconto2 and so
// on. The steps keep their order but not their position, so a skipped step leaves no gap in the
// list.
QList<TRelPedidoBase::TDescontoPedido> TRelPedidoBase::DescontosPedido()
{
    // Every positive step counts, also when the first is 0.
    QList<TDescontoPedido> r;
    TDataSet &p = Pedido();
    for (int i = 1; i <= 7; ++i) {
        const QString s = i == 1 ? QString() : QString::number(i);
        const Moeda valor = p.FieldByName(QStringLiteral("VlDesconto") + s).AsMoeda();
        if (valor > Moeda())
            r.append({p.FieldByName(QStringLiteral("PcDesconto") + s).AsMoeda(), valor});
    }
    return r;
}

Moeda TRelPedidoBase::Soma(const QList<TDescontoPedido> &descontos)
{
    Moeda d;
    for (const TDescontoPedido &x : descontos)
        d += x.Valor;
    return d;
}

QString TRelPedidoBase::TextoFrete()
{
    // Tested before the integer is read, because 0 is a real choice here (CIF) and must not stand
    // for an unset freight.
    if (Pedido().FieldByName(QStringLiteral("InFrete")).IsNull())
        return QString();
    const int frete = InteiroPedido("InFrete");
    return frete == 0 ? QStringLiteral("CIF (pago)") : frete == 1 ? QStringLiteral("FOB (a pagar)") : QString();
}

// Anything but 1 yields the exchange mark, so callers must first make sure the item is a bonus or
// an exchange.
QString TRelPedidoBase::MarcaBonificacao(int InBonificacao)
{
    return InBonificacao == 1 ? QStringLiteral("***Bonif.") : QStringLiteral("***Troca");
}

// Collects the product codes in one pass over the items and fetches them in a single query. Items
// without a product are skipped, and a product repeated on several lines ends up as one entry, as
// the hash is keyed by code.
void TRelPedidoBase::LeProdutos()
{
    m_produtos.clear();
    TDataSet &it = Itens();
    QVariantList codigos;
    for (it.First(); !it.Eof(); it.Next()) {
        const TField &f = it.FieldByName(QStringLiteral("CdProduto"));
        if (!f.IsNull())
            codigos << f.AsInteger();
    }
    // Puts the shared cursor back on the first item, since the pass above left it at the end.
    it.First();
    if (codigos.isEmpty())
        return;
    // The subquery with LIMIT 1 keeps one row per product even if the firm has several codes for
    // it. The columns are read by position below, so their order must match TProdutoImpresso.
    QSqlQuery q = Executa(QStringLiteral("SELECT P.CdProduto, P.DsIpi, P.NrProdutoFornecedor, P.DsDescricaoComplementar,"
                                         " (SELECT PF.NrProdutoFornecedor FROM ProdutosFornecedores PF"
                                         "   WHERE PF.CdProduto = P.CdProduto AND PF.CdFornecedor = :CdFornecedor LIMIT 1)"
                                         " FROM Produtos P WHERE P.CdProduto = ANY(:Produtos)"),
                          {{QStringLiteral("CdFornecedor"), InteiroPedido("CdFornecedor")},
                           {QStringLiteral("Produtos"), codigos}});
    while (q.next())
        m_produtos.insert(q.value(0).toInt(), TProdutoImpresso{q.value(1).toString(), q.value(2).toString(),
                                                               q.value(3).toString(), q.value(4).toString()});
}

// The reference points into the hash and is good until the next Abre refills it; the static empty
// entry spares callers a null check.
const TProdutoImpresso &TRelPedidoBase::ProdutoImpresso(int CdProduto) const
{
    static const TProdutoImpresso vazio;
    const auto i = m_produtos.constFind(CdProduto);
    return i == m_produtos.constEnd() ? vazio : *i;
}

void TRelPedidoBase::Visualiza(QWidget *dono)
{
    Itens().First();
    QuickRep1.Linhas = LinhasDe(Itens());
    // An order without items still prints its header, client, conditions
    // and remarks: one pass through the order's group, with no item line.
    TRelBanda *detalhe = QuickRep1.Detalhe();
    const bool vazio = Itens().IsEmpty() && !QuickRep1.Grupos().empty() && detalhe->Visivel;
    if (vazio) {
        auto passou = std::make_shared<bool>(false);
        // The three functions go to the first line, step on, and report the end. They share one
        // flag: it starts false, the first step sets it, and the report sees exactly one line.
        QuickRep1.Linhas = {[passou] { *passou = false; }, [passou] { *passou = true; }, [passou] { return *passou; }};
        detalhe->Visivel = false;
    }
    // Restores the detail band even when the preview throws; otherwise the next order shown in
    // this window would print no items.
    const auto volta = qScopeGuard([&] {
        if (vazio)
            detalhe->Visivel = true;
    });
    TPreview::MostraEAguarda(QuickRep1.Prepara(), dono);
}

void TRelPedidoBase::Fecha()
{
    if (!m_aberto)
        return;
    // Reset first, so a second call returns at once instead of closing the datasets again.
    m_aberto = false;
    DM.vwItens->Close();
    DM.TabAuxPedidos->Close();
    DM.TabPedidos->Close();
    FechaConsultas();
    // The whole document, its file name and subject too: a report printed
    // next would otherwise offer to save or mail itself as this order.
    if (TDMParametros *p = DMParametros)
        p->LimpaDocumento();
}

void TRelPedidoBase::Imprime(QWidget *dono, const QString &via)
{
    // Calls Fecha when the scope is left, normally or by an exception from Abre or Visualiza. It
    // runs inside a destructor, so an exception escaping from Fecha, including one from a layout's
    // FechaConsultas, would end the program.
    struct TFecha {
        TRelPedidoBase *r;
        ~TFecha() { r->Fecha(); }
    } fecha{this};
    Abre(via);
    Visualiza(dono);
}

// Depends on CdFilial from Abre. The code in brackets is the order's agent in both worded cases,
// even when the name is the firm's; an order of another branch gets "-".
QString TRelPedidoBase::Vendedor()
{
    // The firm's "Imprime Vendedor no Pedido" decides, whatever the branch;
    // an order of the head office (no branch, or branch 1) that does not
    // print the agent names this business.
    TDMParametros &p = *DMParametros;
    const QString codigo = TextoPedido("CdRepresentante");
    const QString filial = CdFilial.trimmed();
    if (p.ExibeVendedorFornecedor(InteiroPedido("CdFornecedor")) == 1)
        return p.NomeRepresentante(InteiroPedido("CdRepresentante")) + QStringLiteral(" (") + codigo + QLatin1Char(')');
    if (filial.isEmpty() || filial == QLatin1String("1"))
        return p.DsNome + QStringLiteral(" (") + codigo + QLatin1Char(')');
    return QStringLiteral("-");
}
