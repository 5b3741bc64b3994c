#pragma once
// The synthetic sales report: one line per order and pair of commission
// rates, with quantity, gross value, discounts, net value and commission,
// grouped by represented firm and agent on request, and a fixed-width
// summary of net value and commission per agent and in total.

#include "Formatos.h"
#include "UFiltroVendas.h"
#include "UConsultaPartes.h"
#include "URelVendasPadrao.h"
#include "data/ConsultaLote.h"
#include "data/DataSet.h"
#include "data/Moeda.h"

#include <QHash>
#include <functional>
#include <optional>

// A line's date as "dd/mm/yy", empty for none: a year has a few hundred
// days, so each day's text is made once and kept for every line of that
// day, whether or not its lines follow one another (the analytic report's
// lines go by client, then date).
class TTextoDia {
public:
    const QString &operator()(const QDateTime &d);
    void Esquece()
    {
        m_textos.clear();
        m_dia = QDate();
    }

private:
    QHash<qint64, QString> m_textos;
    // The last line's day, which the next line most often shares.
    QDate m_dia;
    QString m_texto;
};

// An amount's text in a mask, kept for the next line: a column that
// repeats its value (a rate, a quantity of one) shares one text instead of
// writing it again.
class TTextoValor {
public:
    explicit TTextoValor(const TFormatoNumero &formato) : m_formato(formato) {}
    const QString &operator()(const Moeda &v);

private:
    const TFormatoNumero &m_formato;
    QString m_mascara;
    Moeda m_valor;
    QString m_texto;
    bool m_feito = false;
};

class TRelVendasSintetico : public TRelVendasPadrao {
    Q_OBJECT
public:
    explicit TRelVendasSintetico(QObject *dono = nullptr);
    ~TRelVendasSintetico() override;

    void Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    bool Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro);

    // The order lines of a filter; Produtos adds the order's observations and
    // a product name of the line (the report by product).
    // Its lines come unordered: Abre puts them in order as they are read.
    // `parte`, when given, is a further condition of the lines (" AND ...").
    static QString Sql(const TFiltroVendas &Filtro, bool Produtos, TParametros &Parametros, const QString &parte = {});
    // What the statement's transaction runs first: its sorts and hashes of a
    // year of lines (about 35 MB in each of the server's processes) kept in
    // memory instead of spilled to disk, and the year's lines scanned and
    // joined by up to five processes instead of three.
    static const char *const AjusteConsulta;
    // A part's, when the lines are read in parts: four parts of two
    // workers each take the server's eight.
    static const char *const AjusteParte;
    // Reads the lines of the filter with the agent's and the firm's names,
    // in the report's order; a large set in parts (TConsultaPartes).
    static void Abre(TConsultaPartes &q, const TFiltroVendas &Filtro, bool Produtos, TConexao *Conexao);
    // All of Abre but the reading: the statement, its parts, joins and order.
    static void PreparaConsulta(TConsultaPartes &q, const TFiltroVendas &Filtro, bool Produtos, TConexao *Conexao);
    // The client as the lines show it, from the line's fields.
    using TCampos = std::function<TField &(const char *)>;
    static QString NomeCliente(const TCampos &campo);
    static QString NomeCliente(const TField &razao, const TField &fantasia, const TField &codigo);
    // The order number the filter asked for.
    static QString NumeroPedido(const TCampos &campo, int InNumeracao);
    // The field of the order number the filter asked for.
    static const char *CampoNumeroPedido(int InNumeracao);

    struct TLinha {
        Moeda Bruto, Liquido, Desconto, VlComissao;
        std::optional<Moeda> PcComissao;  // none: a rate over a net value of zero
        QString Descontos;
    };
    TLinha Calcula();

    TConsultaPartes qVendas;
    TRelMemo *QRMemo1;
    TRelRotulo *QRLabel3, *QRLabelPcComissao2, *QRLabelVlComissao2;  // the summary's captions

private:
    struct TSoma {
        Moeda Qt, Liquido, Comissao, Desconto;
    };
    struct TResumo {
        Moeda Qt, Liquido, Comissao;
    };
public:
    // A group that the filter may switch off.
    struct TQuebra {
        TRelGrupo *Grupo = nullptr;
        std::function<QVariant()> Chave;
    };
    static void Quebra(const TQuebra &q, bool ativa);

private:
    void MontaBandas();
    void Zera();
    // The masks of amounts and quantities, read once per report.
    void LeFormatos();
    QString Valor(const Moeda &v) const;
    TFormatoNumero m_valor, m_quantidade;
    TTextoValor m_textoQuantidade{m_quantidade}, m_textoTaxa{m_valor};
    TTextoDia m_textoDia;
    // A field of qVendas by name.
    TField &Campo(const char *nome) { return m_campos(nome); }
    TCamposLidos m_campos{qVendas};
    // The fields each line reads, found once per rendering.
    enum TCampoLinha {
        fVlProduto, fVlDescontoItem, fPcDesconto, fPcDesconto2, fPcDesconto3, fPcDesconto4, fPcDesconto5,
        fPcDesconto6, fPcDesconto7, fPcComissao, fPcComissao2, fInComissao2, fQtProduto, fDtFechamento,
        fCdRepresentante, fDsRepresentante, fDsCliente, fDsFantasia, fCdCliente, fNumero, fQuantidadeCampos
    };
    TField *m_linhaCampos[fQuantidadeCampos] = {};
    TField &F(TCampoLinha c)
    {
        if (!m_linhaCampos[c])
            AchaCampos();
        return *m_linhaCampos[c];
    }
    void AchaCampos();
    TQuebra m_gRepresentada, m_gVendedor;

    int InComissao = 0, InNumeracao = 0;
    bool InExibirComissoes = false, InResumoVendedor = false;
    TSoma m_representada, m_vendedor;
    TLinha m_linha;
    // Per agent (name, code), in name order.
    QMap<QPair<QString, int>, TResumo> m_resumo;
    TResumo *m_resumoAtual = nullptr;  // the entry of the last line's agent
    int m_vendedorAtual = 0;
};

// Registers the synthetic reports with the order-report filter.
void RegistraRelatoriosSinteticos();
