#pragma once
// What every order print window shares: the entry that opens the current
// order of the orders module, fills the current-document fields for the
// preview (recipients, subject, body, attachment), the own-firm header from
// the order's branch or the settings and the block that prints it, the
// currency symbol, the logo and the report font, previews the page and
// cleans up afterwards.

#include "data/DataSet.h"
#include "data/Moeda.h"
#include "report/URelatorio.h"

#include <QHash>
#include <QObject>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <memory>

class TDMPedidos;

// What the item lines show of a product beyond the item query, read once
// per print for every product of the order.
struct TProdutoImpresso {
    QString DsIpi;                    // the product's IPI text
    QString NrProdutoFornecedor;      // the represented firm's code in the product
    QString DsDescricaoComplementar;  // the product's complementary description
    QString NrProdutoFabricante;      // the maker's code for the order's firm
};

// The own firm as the page header shows it: from a branch or the settings.
struct TEmpresaPedido {
    bool Encontrada = false;  // false: a branch code that names no branch
    bool DaFilial = false;
    QString Nome, Endereco, Complemento, Cidade, Estado, Cep, Ddd, Telefone, Fax, Celular, Email, Cnpj, Ie, Core;

    // address + " - " + complement; a blank part and its dash left out
    QString LinhaEndereco() const;
    // city + "/" + state + " - CEP: " + the postal code under its mask,
    // blank parts left out
    QString LinhaCidade() const;
    // "Fone/Fax: (DDD) phone" with the fax and the mobile when they differ
    QString LinhaTelefone() const;
};

// The firm of branch `CdFilial` (trimmed); the settings' when it is blank.
TEmpresaPedido EmpresaPedido(const QString &CdFilial);

// Text helpers shared by the layouts.
QString MascaraCep(const QString &Cep);
// The non-blank texts joined by `Separador`, so that an empty value prints
// neither itself nor its separator.
QString JuntaPreenchidos(const QStringList &Partes, const QString &Separador);
// `Rotulo` + `Valor`; empty when the value is blank, so no bare label prints.
QString Rotulado(const QString &Rotulo, const QString &Valor);
// A CNPJ under its mask; empty when there is none.
QString MascaraCnpj(const QString &Cnpj);
// A client's postal line: CEP under its mask + " - " + city + "/" + state,
// blank parts left out.
QString LinhaCepCidade(const QString &Cep, const QString &Cidade, const QString &Estado);
// The discount chain of an item: "10,0+5,0"; "0,0" without discount.
QString CadeiaDescontos(const QList<Moeda> &Descontos);
// CPF or CNPJ under its mask by the person type (0 person, 1 company).
QString DocumentoCliente(int InTipoPessoa, const QString &Cpf, const QString &Cnpj);
// The sender of the prints: the SMTP user when it is an address, else the
// installation's e-mail.
QString EnderecoRemetente();
// Loads the logo from exactly the stored path; no file, no logo.
void CarregaLogotipo(QImage &Imagem, const QString &Arquivo);

// The own-firm block of the page header: the firm's name, e-mail, address,
// city and phone lines, and the registration line (CNPJ, state registration,
// CORE) where the layout prints one.
struct TBlocoEmpresa {
    TRelRotulo *Nome = nullptr, *RotuloEmail = nullptr, *Email = nullptr, *Endereco = nullptr, *Cidade = nullptr,
               *Telefone = nullptr;
    TRelRotulo *Cnpj = nullptr, *Ie = nullptr, *Core = nullptr;
};
// The block as the standard portrait orders draw it, at `x` on the page
// header `b`: the name `larguraNome` wide and bold, "E-mail:" and the
// e-mail under it, then the address, city and phone lines, `largura` wide.
TBlocoEmpresa MontaBlocoEmpresa(TRelBanda *b, double x, double largura, double larguraNome);

class TRelPedidoBase : public QObject {
    Q_OBJECT
public:
    TRelPedidoBase(QObject *Dono, const QString &Caption, TOrientacaoPapel orientacao);
    // Empties the subject of the current document.
    ~TRelPedidoBase() override;

    QString Caption;   // the window's caption
    TRelatorio QuickRep1;
    TDMPedidos &DM;

    // ---- fields of one print
    QString Via;       // "C" client's copy, "F" represented firm's copy
    QString CdFilial;  // the order's branch code
    QString SimboloMoeda;  // currency symbol put before amounts
    QString Numero;    // the order's number as printed

    // Steps up to the preview: opens the order, fills the current document
    // and the page's header texts. A failure while filling the header is
    // raised: the print must not go on with a half-filled page.
    void Abre(const QString &via);
    // Runs the preview and waits until it is closed.
    void Visualiza(QWidget *dono);
    // Closes the datasets and clears the current document (the attachment
    // name and the text lines stay for the next print to overwrite).
    void Fecha();
    // The whole print: Abre, Visualiza and Fecha, also when one fails.
    void Imprime(QWidget *dono, const QString &via);

    // Shortcuts to the current order's rows.
    TDataSet &Pedido();
    TDataSet &Itens();
    TDataSet &Auxiliar();
    QString TextoPedido(const char *campo);
    int InteiroPedido(const char *campo);
    // The order's product `CdProduto` as read when the print opened (empty
    // texts for a product the order does not hold).
    const TProdutoImpresso &ProdutoImpresso(int CdProduto) const;
    // The represented firm's complementary-description flag, read once.
    int InDescricaoComplementar = 0;
    // The order's discount steps (1 to 7) whose amount is above 0, as rate
    // and amount; their amounts summed are the order's discount D.
    struct TDescontoPedido {
        Moeda Taxa, Valor;
    };
    QList<TDescontoPedido> DescontosPedido();
    static Moeda Soma(const QList<TDescontoPedido> &descontos);
    // "CIF (pago)", "FOB (a pagar)" or nothing, by the order's freight.
    QString TextoFrete();
    // The "Vendedor:" text: the agent when the represented firm prints it.
    QString Vendedor();
    // The mark that stands for the prices of a bonus (1) or exchange (2) item.
    static QString MarcaBonificacao(int InBonificacao);
    // The amount with the currency symbol, as the totals print it.
    QString ValorMoeda(Moeda valor) const;

protected:
    // The layout's own words of the number, the subject and the body.
    virtual QString PrefixoNumero() const = 0;
    virtual QString Assunto();
    virtual void CorpoEmail(QStringList &linhas);
    // Fills the header texts of the page (client, firm, logo...).
    virtual void PreencheCabecalho() = 0;
    // Closes the layout's own queries.
    virtual void FechaConsultas() {}

    // Money and quantity in the settings' display formats.
    static QString FormataValor(Moeda v);
    static QString FormataQuantidade(Moeda v);

    TEmpresaPedido m_empresa;
    // The sender's address, read when the print opens.
    QString m_emailRemetente;

    // Where the own-firm block takes its e-mail from, and what a branch shows.
    enum class TEmailEmpresa {
        // The branch's, else the sender's; a branch other than the head
        // office ("1") shows only its name and e-mail.
        Remetente,
        // The order's agent's, else the firm's; the address always shows.
        Vendedor,
    };
    // Fills the own-firm block for the page being printed; the registration
    // line only for the settings' firm and not for the halvemo installation.
    void PreencheBlocoEmpresa(const TBlocoEmpresa &b, TEmailEmpresa origem);
    // The installation's customer key is `s`.
    bool Sigla(const char *s) const;

private:
    // Reads the order's products once, so the item lines cost no query.
    void LeProdutos();
    QHash<int, TProdutoImpresso> m_produtos;
    bool m_aberto = false;
};

// Empties a label and gives it text; shortcut for the layouts.
TRelRotulo *Rotulo(TRelBanda *b, double x, double y, double w, double h, const QString &texto = QString(),
                   bool negrito = false, double tamanho = 0, int alinhamento = Qt::AlignLeft);

// The one-line strip under a full-width logo: the order's number and date,
// the e-mail and the phone the logo hides, on every page.
struct TFaixaLogo {
    TRelRotulo *Titulo, *Emissao, *RotuloEmail, *Email, *Telefone;
};
// Fills the strip on band `b` from the header's labels when `b` prints.
void LigaFaixaLogo(TRelBanda *b, const TFaixaLogo &faixa, TRelRotulo *titulo, TRelRotulo *emissao, TRelRotulo *email,
                   TRelRotulo *telefone);

// The item table of the standard orders: the grey "Itens do Pedido" bar
// with the column titles on band `titulos`, one line per item on
// `detalhe`. Columns left to right: #, quantity, unit, reference,
// description, unit price, discounts, IPI, net unit price, total. The
// quantity's box ends 1.5 mm before the unit, so the two never read as one.
struct TColunasItens {
    double X[10], L[10];
};
struct TTabelaItens {
    TRelRotulo *TitReferencia, *TitDescricao;
    TRelRotulo *Item, *Quantidade, *Unidade, *Referencia, *Unitario, *Descontos, *Ipi, *Liquido, *Total;
    TRelMemo *Descricao;
};
TTabelaItens MontaTabelaItens(TRelBanda *titulos, TRelBanda *detalhe, double largura, const TColunasItens &c,
                              double tamanhoTitulos);

// One column of an item table: its title, place and width, alignment, a
// bold value, and whether the value is a growing text (the description).
struct TColunaItem {
    const char *Titulo;
    double X, L;
    int Alinhamento = Qt::AlignLeft;
    bool Negrito = false, Texto = false;
};
// The column titles (bold, `tamanhoTitulos` points) at 6 mm on `titulos`
// with a rule under them, and one value per column on the item line
// `detalhe` (7 points); the values in column order. The layouts draw the
// grey bar above the titles their own way.
std::vector<TRelElemento *> MontaColunasItens(TRelBanda *titulos, TRelBanda *detalhe, double largura,
                                              const std::vector<TColunaItem> &colunas, double tamanhoTitulos,
                                              std::vector<TRelRotulo *> *rotulosTitulos = nullptr);
