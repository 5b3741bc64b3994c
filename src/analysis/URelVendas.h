#pragma once
// The analytic sales report: order or quote items one per line, grouped by
// agent, client and order, with their discounts, net value and commission,
// totals per order, client and agent, and the summary per agent.

#include "Formatos.h"
#include "UFiltroVendas.h"
#include "URelVendasPadrao.h"
#include "URelVendasSintetico.h"
#include "data/ConsultaLote.h"
#include "data/DataSet.h"
#include "data/Moeda.h"

#include <array>

class TRelVendas : public TRelVendasPadrao {
    Q_OBJECT
public:
    explicit TRelVendas(QObject *dono = nullptr);
    ~TRelVendas() override;

    // Builds the query, previews the report and returns when the preview has
    // closed; with no row, the message and no preview.
    void Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    // Up to the pages, without the preview: false when there is no row.
    bool Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro);

    // The statement and its parameters for a filter. Its lines come
    // unordered: Monta puts them in the report's order as they are read.
    // `parte`, when given, is a further condition of the lines (" AND ...").
    static QString Sql(const TFiltroVendas &Filtro, bool FantasiaRazao, TParametros &Parametros, const QString &parte = {});
    // The columns the lines are put in order by: agent, client, date, order, item.
    static const QStringList Ordem;
    // The report's query for a filter, ready to be read: the statement, its
    // parts and the order of its lines.
    static void PreparaConsulta(TConsultaPartes &q, const TFiltroVendas &Filtro, TConexao *Conexao);
    // What the statement's transaction runs first: a year's lines scanned
    // and joined by up to five processes instead of three.
    static const char *const AjusteConsulta;
    // A part's, when the lines are read in parts.
    static const char *const AjusteParte;

    TConsultaPartes qVendas;
    int InComissao = 0;
    int InConsiderar = 1;

    // The figures of the current line.
    struct TLinha {
        Moeda VlTotal, VlLiquido, VlDesconto, VlComissao;
        std::optional<Moeda> PcComissaoCalc;
        QString Descontos;
    };
    TLinha Calcula() const;

    TRelMemo *QRMemo1, *QRMemo2, *QRMemo3, *QRMemoVlComissao, *QRMemoPcComissao;

    // The pages; with several agents, their rows are parted among threads,
    // each agent whole, and each part laid out into pages of its own (an
    // agent starts on a page of his own, so they join as one pass's).
    std::shared_ptr<const TPaginasRelatorio> Prepara(TDataSet &dados) override;
    // The least rows a part is given: fewer rows are laid out in one pass
    // (a thread is paid for by a few thousand lines; a busy month has tens
    // of thousands).
    int LinhasPorParte = 8000;
    // The most parts (threads) the rows are parted into: one a core, up to
    // eight. The pages are laid out after the last row, when the read's
    // threads and the server's processes have finished with it.
    int MaximoPartes = PartesPadrao();
    static int PartesPadrao();

private:
    // The columns the bands read, found once per opening: a month holds tens
    // of thousands of lines, each reading some twenty of them.
    enum TCampo {
        fCdRepresentante, fCdCliente, fDsCliente, fDsCidade, fCdEstadoCidade, fCdPedido, fDtFechamento, fCdProduto,
        fDsProduto, fQtProduto, fVlProduto, fVlDescontoItem, fPcDesconto, fPcDesconto2, fPcDesconto3, fPcDesconto4,
        fPcDesconto5, fPcDesconto6, fPcDesconto7, fPcComissao, fPcComissao2, fInComissao2, fQuantidadeCampos
    };
    TField *m_campos[fQuantidadeCampos] = {};
    TField &F(TCampo c) const { return *m_campos[c]; }
    void AchaCampos(TDataSet &dados);
    // A part's own cursor over the main report's rows.
    std::unique_ptr<TVistaLinhas> m_vista;
    TRelGrupo *m_grupoVendedor = nullptr;
    // Agent names by code, read once per report (every page repeats the header).
    QString NomeVendedor(int cd);
    QHash<int, QString> m_nomesVendedores;

    struct TSoma {
        Moeda Qt, Liquido, Comissao, Desconto;
        void Zera() { *this = TSoma(); }
    };
    void MontaBandas();
    void Soma(const TLinha &l, const Moeda &qt);
    // The commission's share of the net value, in percent to the cent.
    static Moeda TaxaMedia(const TSoma &s);
    QString Media(const TSoma &s) const;

    // What a line takes from its order: the discount rates over zero, in
    // their order, their text, and the agent's commission; kept for the
    // order's next lines.
    struct TDoPedido {
        qlonglong Pedido = 0;
        bool Feito = false;
        int QtTaxas = 0;
        std::array<Moeda, 7> Taxas{};
        QString Texto;
        Moeda PcComissao2;
        bool SobreEscritorio = true;
    };
    const TDoPedido &DoPedido() const;
    mutable TDoPedido m_doPedido;

    TSoma m_pedido, m_cliente, m_vendedor, m_total;
    TLinha m_linha;
    bool m_exibirComissoes = false;
    // The masks, read once per report: a year holds hundreds of thousands
    // of lines, each formatting half a dozen amounts.
    void LeFormatos();
    TFormatoNumero m_valor, m_quantidade, m_centavos, m_percentual;
    TTextoValor m_textoQuantidade{m_quantidade}, m_textoUnitario{m_valor}, m_textoTaxa{m_centavos},
        m_textoLinha{m_centavos};
    QString Percentual(const Moeda &p) const;
    TTextoDia m_textoDia;
};
