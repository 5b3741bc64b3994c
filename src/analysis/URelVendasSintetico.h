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
#include <QScopeGuard>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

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

// Blocks of work done ahead, in order, on threads of their own, while the
// caller takes them in the same order: the caller waits only for a block
// not yet done. Each thread gets a number (0..threads-1) for state of its
// own; with no thread to be had, the caller does each block as it asks,
// under the number `threads`.
class TBlocosAdiante {
public:
    using TFaz = std::function<void(int thread, int bloco)>;
    TBlocosAdiante(int blocos, int threads, TFaz faz);
    ~TBlocosAdiante();  // the threads stopped and joined
    TBlocosAdiante(const TBlocosAdiante &) = delete;
    TBlocosAdiante &operator=(const TBlocosAdiante &) = delete;
    // Block `bloco` done; a thread's error is thrown here.
    void Espera(int bloco);

private:
    void Trabalha(int thread);
    const int m_blocos, m_quantasThreads;
    TFaz m_faz;
    std::unique_ptr<std::atomic<bool>[]> m_prontos;
    std::atomic<int> m_proximo{0};
    std::atomic<bool> m_parar{false};
    std::mutex m_mutex;
    std::condition_variable m_feito;
    std::exception_ptr m_erro;
    std::vector<std::thread> m_threads;
};

// How a report's lines are made ahead: from how many rows, by how many
// threads, how many lines at a time.
struct TAjusteAdiante {
    // Fewer rows: each line is made as it prints (on a tied login's year,
    // some 13.000 lines, the threads showed no clear gain).
    int LinhasMinimas = 20000;
    int Threads = 3;
    int LinhasPorBloco = 1024;
};

// A report's printed lines worked out ahead from its rows (TBlocosAdiante):
// each thread reads the rows through a cursor of its own (TVistaLinhas)
// with a line maker of its own, so a line depends on its row alone and the
// pages come out as when each line is made as it prints.
template <class TLinhaPronta>
class TLinhasAdiante {
public:
    // Given a thread's cursor, that thread's maker of the current row's line.
    using TFazLinha = std::function<void(TLinhaPronta &)>;
    using TCriaFazLinha = std::function<TFazLinha(TDataSet &)>;
    TLinhasAdiante(const TDataSet &dados, int threads, int linhasPorBloco, const TCriaFazLinha &cria)
        : m_linhas(size_t(dados.RecordCount())), m_porBloco(std::max(1, linhasPorBloco))
    {
        const int n = dados.RecordCount();
        for (int t = 0; t <= threads; ++t) {
            m_vistas.push_back(std::make_unique<TVistaLinhas>(dados));
            m_faz.push_back(cria(*m_vistas.back()));
        }
        m_blocos = std::make_unique<TBlocosAdiante>((n + m_porBloco - 1) / m_porBloco, threads, [this, n](int t, int b) {
            TDataSet &v = *m_vistas[size_t(t)];
            const int fim = std::min(n, (b + 1) * m_porBloco);
            v.SetRecNo(b * m_porBloco + 1);
            for (int i = b * m_porBloco; i < fim; ++i, v.Next())
                m_faz[size_t(t)](m_linhas[size_t(i)]);
        });
    }
    // The line of row `linha` (from 0), once its block is done.
    const TLinhaPronta &operator[](int linha)
    {
        if (linha / m_porBloco != m_blocoPronto) {
            m_blocos->Espera(linha / m_porBloco);
            m_blocoPronto = linha / m_porBloco;
        }
        return m_linhas[size_t(linha)];
    }
    // Ends the work (its threads and cursors here) and hands the lines over.
    std::vector<TLinhaPronta> Solta()
    {
        m_blocos.reset();
        m_faz.clear();
        m_vistas.clear();
        return std::move(m_linhas);
    }
    // A sales report's pages from `dados`; when they are the rows of
    // `linhas`, open and many, with their lines made ahead into `adiante`,
    // which is emptied once the pages are done (the lines freed off the
    // clerk's path).
    static std::shared_ptr<const TPaginasRelatorio> Prepara(TRelVendasPadrao &rel, TDataSet &dados, const TDataSet &linhas,
                                                            const TAjusteAdiante &a, std::unique_ptr<TLinhasAdiante> &adiante,
                                                            const TCriaFazLinha &cria)
    {
        if (&dados == &linhas && linhas.Active() && linhas.RecordCount() >= std::max(1, a.LinhasMinimas))
            adiante = std::make_unique<TLinhasAdiante>(linhas, a.Threads, a.LinhasPorBloco, cria);
        struct TSolta {
            std::unique_ptr<TLinhasAdiante> &a;
            ~TSolta()
            {
                if (a) {
                    LiberaAoFundo(a->Solta());
                    a.reset();
                }
            }
        } solta{adiante};
        return rel.TRelVendasPadrao::Prepara(dados);
    }

private:
    std::vector<TLinhaPronta> m_linhas;
    const int m_porBloco;
    int m_blocoPronto = -1;
    std::vector<std::unique_ptr<TVistaLinhas>> m_vistas;
    std::vector<TFazLinha> m_faz;
    std::unique_ptr<TBlocosAdiante> m_blocos;  // last: stopped before the rest goes
};

// The line of a report's row printing: taken from those made ahead for a
// large set, or made here as the row prints, by a TFaz (built from the
// report and a cursor) that fills a TLinha from the cursor's current row.
template <class TLinha, class TFaz>
class TLinhaDaVez {
public:
    // The line of the current row of `linhas`.
    template <class TRel>
    const TLinha &De(const TRel &rel, TDataSet &linhas)
    {
        if (m_adiante)
            return *(m_atual = &(*m_adiante)[linhas.RecNo() - 1]);
        if (!m_aqui)
            m_aqui = std::make_unique<TFaz>(rel, linhas);
        (*m_aqui)(m_linha);
        return *(m_atual = &m_linha);
    }
    // The line De gave last.
    const TLinha &operator*() const { return *m_atual; }
    const TLinha *operator->() const { return m_atual; }
    // For a new rendering or opening: the fields found again.
    void Esquece() { m_aqui.reset(); }
    // The report's pages, its lines made ahead when its rows are many.
    template <class TRel>
    std::shared_ptr<const TPaginasRelatorio> Prepara(TRel &rel, TDataSet &dados, const TDataSet &linhas, const TAjusteAdiante &a)
    {
        const auto solta = qScopeGuard([this] { m_atual = nullptr; });
        const TRel &r = rel;
        return TLinhasAdiante<TLinha>::Prepara(rel, dados, linhas, a, m_adiante, [&r](TDataSet &vista) {
            auto faz = std::make_shared<TFaz>(r, vista);
            return [faz](TLinha &l) { (*faz)(l); };
        });
    }

private:
    const TLinha *m_atual = nullptr;
    std::unique_ptr<TLinhasAdiante<TLinha>> m_adiante;
    std::unique_ptr<TFaz> m_aqui;
    TLinha m_linha;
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
    static QString NomeCliente(const TField &razao, const TField &fantasia, const TField &codigo);
    // The field of the order number the filter asked for.
    static const char *CampoNumeroPedido(int InNumeracao);

    struct TLinha {
        Moeda Bruto, Liquido, Desconto, VlComissao;
        std::optional<Moeda> PcComissao;  // none: a rate over a net value of zero
        QString Descontos;
    };
    TLinha Calcula();

    // The pages; a large set's lines are made ahead on other threads
    // (TLinhasAdiante) while this one lays them out.
    std::shared_ptr<const TPaginasRelatorio> Prepara(TDataSet &dados) override;
    TAjusteAdiante Adiante;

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
    void AchaCampos(TDataSet &dados, TField **campos) const;
    TLinha CalculaDe(TField *const *campos) const;
    // A detail line as it prints: its figures and its texts.
    struct TLinhaImpressa {
        TLinha Linha;
        Moeda Qt;
        int Vendedor = 0;
        QString Numero, Data, Cliente, Quantidade, Bruto, Liquido, Taxa, Comissao;
    };
    // Makes the lines of one cursor's current row: the fields found once,
    // and the texts it keeps for the next line.
    class TFazLinha {
    public:
        TFazLinha(const TRelVendasSintetico &r, TDataSet &dados);
        void operator()(TLinhaImpressa &l);

    private:
        const TRelVendasSintetico &r;
        TField *m_c[fQuantidadeCampos];
        TTextoDia m_dia;
        TTextoValor m_quantidade, m_taxa;
    };
    TLinhaDaVez<TLinhaImpressa, TFazLinha> m_impressa;
    TQuebra m_gRepresentada, m_gVendedor;

    int InComissao = 0, InNumeracao = 0;
    bool InExibirComissoes = false, InResumoVendedor = false;
    // The lines' running sums; each group's footer and each agent's
    // summary entry take what they grew by since the last time (a mark).
    TSoma m_corrido, m_representada, m_vendedor, m_marcaResumo;
    void FechaResumo();
    // Per agent (name, code), in name order.
    QMap<QPair<QString, int>, TResumo> m_resumo;
    TResumo *m_resumoAtual = nullptr;  // the entry of the last line's agent
    int m_vendedorAtual = 0;
};

// Registers the synthetic reports with the order-report filter.
void RegistraRelatoriosSinteticos();
