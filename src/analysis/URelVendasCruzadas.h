#pragma once
// The sales reports that total the item lines of the closed orders by agent
// and a second dimension (represented firm, product group, client), and the
// summary of each represented firm by agent with the shares of its sales.
// Each is one query over the lines; the totals are kept in memory.

#include "UFiltroVendas.h"
#include "URelVendasPadrao.h"
#include "data/ConsultaLote.h"
#include "data/DataSet.h"
#include "data/Moeda.h"

#include <QMap>
#include <memory>
#include <vector>

// The item lines of the closed orders a filter selects, summed on `chaves`
// (expressions over P orders, I items, PR products, C clients, each with its
// name): quantity, gross and net value (every item and order discount
// applied one after the other, each line to four places) and, when asked,
// the commission of the chosen view; a statement to use as a subquery.
QString SqlSomasVendasFechadas(const TFiltroVendas &Filtro, const QStringList &chaves, bool comissao,
                               TParametros &Parametros);

// What a line of a cross report prints, and its sums (quantity, gross,
// net, commission).
struct TLinhaImpressa {
    QString Nome, Qt, Bruto, Desconto, Liquido, Comissao;
    Moeda Soma[4];
    // "name [code]", the quantity and gross in their masks, the rest to the cent.
    static TLinhaImpressa De(const QString &nome, int codigo, const Moeda (&somas)[4], const QString &formatoValor,
                             const QString &formatoQuantidade);
};

// The rows of a cross report ("Representadas e Grupos", "Representadas e
// Clientes", "Grupos e Clientes"): the statement gives the lines summed on
// the agent and both keys (Rep, K0/K1, a client section's names N1, the
// agent's name DsRep unless NomesAgentes gives it, and the four sums, in
// the agent's order); each agent's two sections are summed from them here
// and put in the order they print (CdRepresentante, DsRepresentante,
// InQuebra, CdQuebra, DsQuebra and the sums). Without Ativa the
// statement's rows are kept as they come.
class TConsultaCruzada : public TConsultaLote {
public:
    using TConsultaLote::TConsultaLote;
    ~TConsultaCruzada() override;
    struct TSecao {
        // By the rank of the code's name (none last), then the code;
        // otherwise in the order the rows come.
        bool PorOrdem = true;
        // Lines without a code have no line in this section.
        bool SoComValor = false;
        // A statement of the section's codes, names and ranks (SqlNomes):
        // read once in the rows' snapshot and looked up for each line, so
        // the rows carry only the code. Empty: the rows carry the name
        // (N0/N1) and, in order, the rank (O0/O1).
        QString Nomes;
    };
    bool Ativa = false;
    TSecao Secoes[2];
    // A statement of the agents' codes and names, read once in the rows'
    // snapshot: the rows then carry no DsRep. Empty: they carry it.
    QString NomesAgentes;
    // With Formata (and Ativa) each row has its printed line. A year has
    // about a hundred thousand: they are worked out on other threads, in
    // the rows' order, while the pages are drawn.
    bool Formata = false;
    QString FormatoValor, FormatoQuantidade;
    // Row i's printed line (RecNo() - 1), waiting for it when it is not
    // ready yet.
    const TLinhaImpressa &Impressa(qsizetype i);
    // Every row's, once all are worked out; empty when closed.
    const std::vector<TLinhaImpressa> &Impressas();

protected:
    void Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) override;
    // The rows and their printed lines are freed on another thread.
    void LiberaLinhas(QVector<Registro> &&linhas) override;

private:
    class TFormatacao;
    // The lines before their threads, so the threads end first.
    std::vector<TLinhaImpressa> m_impressas;
    std::unique_ptr<TFormatacao> m_formatacao;
    // The lines' threads ended: left unfinished when `parar`.
    void TerminaFormatacao(bool parar);
};

// "Representadas e Grupos" (3), "Representadas e Clientes" (4),
// "Representadas e Vendedores" (5), "Grupos e Clientes" (10).
class TRelVendasCruzado : public TRelVendasPadrao {
    Q_OBJECT
public:
    explicit TRelVendasCruzado(int Tipo, QObject *dono = nullptr);
    ~TRelVendasCruzado() override;

    void Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    // Up to the query, without the preview: false when there is no row.
    bool Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    static QString Sql(int Tipo, const TFiltroVendas &Filtro, bool FantasiaRazao, TParametros &Parametros);
    // The firm or group names and ranks of a section whose rows carry only
    // the code; empty where the rows carry the names (the client section).
    static QString NomesSecao(int Tipo, int Secao);
    // The settings the kind's statement runs with, for its transaction only.
    static const char *Ajuste(int Tipo);
    static QString Titulo(int Tipo);

    const int Tipo;
    TConsultaCruzada qVendas;
    TRelMemo *QRMemoNomes, *QRMemoLiquido, *QRMemoComissao;

private:
    // The open query's fields, looked up once per opening (null where a
    // kind has none).
    struct TCampos {
        TField *Rep = nullptr, *DsRep = nullptr, *Firma = nullptr, *DsFirma = nullptr, *Secao = nullptr,
               *Codigo = nullptr, *Nome = nullptr, *Qt = nullptr, *Bruto = nullptr, *Liquido = nullptr,
               *Comissao = nullptr;
        void Le(TDataSet &q);
    };
    struct TSoma {
        Moeda Qt, Bruto, Liquido, Comissao;
        void Soma(const TSoma &linha);
    };
    void MontaBandas();
    TCampos m_c;
    QString m_formatoValor, m_formatoQuantidade;
    TSoma m_grupo, m_total;
    QString m_nomeGrupo;
    bool m_exibirComissoes = false;
};

// "Resumo Representadas x Vendedores" (18): per firm the agents' net sales
// with their share of the firm, the firm's share of all sales, and the net
// per agent over all firms.
class TRelResumoVendasRepresentadaVendedor : public TRelVendasPadrao {
    Q_OBJECT
public:
    explicit TRelResumoVendasRepresentadaVendedor(QObject *dono = nullptr);
    ~TRelResumoVendasRepresentadaVendedor() override;

    void Imprimir(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    bool Monta(const QStringList &Cabecalho, const TFiltroVendas &Filtro);
    static QString Sql(const TFiltroVendas &Filtro, TParametros &Parametros);

    TQuery qVendas;
    TRelMemo *QRMemoResumo;
    bool InResumoVendedor = false;

private:
    void MontaBandas();
    Moeda m_liquidoFirma, m_liquidoTotal, m_somaParticipacoes;
    QMap<QPair<QString, int>, Moeda> m_porVendedor;  // name and code: net
};

// "-" where the base is not above zero, else parte / base × 100 as "#,##0.00".
QString PercentualOuTraco(const Moeda &parte, const Moeda &base);

// The kinds of the order-report filter these reports serve.
void RegistraRelatoriosCruzados();
