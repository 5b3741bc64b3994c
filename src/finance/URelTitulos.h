#pragma once
// The printed lists of payable and receivable titles: open titles and
// issued titles, grouped by party, day or agent, optionally broken by
// branch, with the titles handed to a collection agency kept apart and
// summed by party; and the same list with the amount split into products
// and other values. One statement reads the rows in the order the groups
// need; nothing is copied into working tables.

#include "data/ConsultaLote.h"
#include "data/DataSet.h"
#include "data/Moeda.h"
#include "data/Sql.h"
#include "report/URelPadrao.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct TFiltroTitulos {
    QString Tipo = QStringLiteral("C");  // "D" payables, "C" receivables
    int Modo = 0;      // 0 open titles, 1 issued titles
    int Filtrar = 1;   // the period's date: 0 issue, 1 due, 2 settlement
    int Exibir = 0;    // 0 name, 1 fantasy name
    int Agrupar = 0;   // 0 none, 1 party, 2 day, 3 agent
    QDateTime DtInicial, DtFinal;
    // Texts: empty = no filter. Codes: 0 = no filter.
    QString CdFilial, CdBanco, NrConta, NrRaizCnpj, CdClasse;
    int CdClienteFornecedor = 0, CdTipoCobranca = 0, CdCartorio = 0, CdRepresentante = 0, CdColecao = 0, CdObra = 0;
    bool ConsiderarPrevisoes = false, FinalSemana = false, TitulosVencidos = false, QuebrarFilial = false,
         ColunaComissao = false, AssessoriaCobranca = false;
};

// The titles' rows, handed to the report the moment they are read, while
// they can still be read in place: a copy of each value costs more than
// the text made of it.
class TConsultaTitulos : public TConsultaLote {
public:
    using TLinha = QVector<QVariant>;
    using TLinhas = QVector<TLinha>;
    // Before a read starts (AoLerLote may then run), and once it has read every row.
    std::function<void()> AoComecar;
    std::function<void(const QStringList &nomes, const TLinhas &linhas)> AoLer;

protected:
    void Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) override;
};

class TRelTitulos : public TRelPadrao {
    Q_OBJECT
public:
    explicit TRelTitulos(QObject *dono = nullptr);
    ~TRelTitulos() override;

    // Builds the report, previews it and clears the e-mail subject after.
    void Imprimir(const QStringList &Cabecalho, const TFiltroTitulos &Filtro);
    // Lays the report out and reads its rows; false when there are none.
    bool Monta(const QStringList &Cabecalho, const TFiltroTitulos &Filtro);
    // Renders the pages the preview would show (after Monta).
    std::shared_ptr<const TPaginasRelatorio> Prepara();

    // The statement of the rows for a filter, with its parameters.
    static QString Sql(const TFiltroTitulos &Filtro, bool Outros, TParametros &Parametros);
    static QString TituloRelatorio(const TFiltroTitulos &Filtro);
    // The conditions of the codes given and of the user's branch and
    // reseller, over Titulos T and its party C, as bound parameters.
    static void Condicoes(const TFiltroTitulos &Filtro, QString &Sql, TParametros &Parametros);

    // Read whole, in the statement's order (names sort by the server's collation).
    TConsultaTitulos qTitulos;
    // The statement's transaction settings: its sort of a year's titles fits
    // in memory (about 20 MB for 70,000 titles), where 4 MB spill to disk.
    static const QStringList AjustesConsulta;
    // "Dias" counts the days past due up to this day; null: today.
    static inline QDate DiaReferencia;
    TRelMemo *QRMemoResumo = nullptr;   // the branch and agency summary

protected:
    TRelTitulos(QObject *dono, bool Outros);
    const bool m_outros;

private:
    // Counters: TRelTitulos sums VlSaldo, VlTitulo, VlComissao; the other
    // layout VlProdutos, VlOutros, VlTitulo.
    struct TSomas {
        int N = 0;
        Moeda A, B, C;
        void Soma(Moeda a, Moeda b, Moeda c)
        {
            ++N;
            A += a;
            B += b;
            C += c;
        }
    };
    void MontaBandas();
    void ColunaSomas(TRelBanda *banda, double y, bool negrito, const TSomas *somas, bool comissao);
    // The field of that name, looked up once per opening.
    TField &Coluna(const char *nome) const;
    void SecaoAssessoria();

    // The detail's texts, and each group's header, are made for every row
    // as the rows are read, a batch at a time on the threads that parse
    // them, and a printed row only takes its own. A column's text comes
    // from the row's values alone (and the thread's own memo of the texts
    // it made before).
    struct TMemoTextos;
    using TFazTexto = std::function<QString(const QVariant *linha, TMemoTextos &memo)>;
    // The place of a column among those read, known once they are read.
    const int *Lida(const char *nome);
    // Adds a detail column made by `faz`; the text the element prints.
    std::function<QString()> ColunaFeita(TFazTexto faz);
    // What the detail sums on each row, taken from the rows with their
    // texts: the pages then read one small array instead of the rows.
    struct TValoresLinha {
        Moeda A, B, C;
        bool Assessoria = false;  // goes to the collection agency
    };
    // The texts of a run of rows, as a batch of the read gave them.
    struct TParteTextos {
        int Primeira = 0, Linhas = 0;
        std::vector<QString> Textos;  // row after row, m_fazTextos.size() a row
        std::vector<TValoresLinha> Valores;
        std::vector<QString> Cabecalhos;  // by row, where a group starts
    };
    void Comeca();
    void AchaColunas(const QStringList &nomes);
    void FazLote(const QStringList &nomes, const TConsultaTitulos::TLinha *linhas, int n, int primeira);
    // Makes p's rows' texts; false, with none made, when `conferir` finds a
    // value the driver has yet to convert. `antes`: the row before the
    // first, or null where the first's group start is decided later.
    bool FazLinhas(TParteTextos &p, const TConsultaTitulos::TLinha *linhas, const TConsultaTitulos::TLinha *antes,
                   TMemoTextos &memo, bool conferir) const;
    bool NovoGrupo(const QVariant *antes, const QVariant *linha) const;
    void FazTextos(const QStringList &nomes, const TConsultaTitulos::TLinhas &linhas);
    // The group header's text on a row (party, day or agent).
    TFazTexto FazCabecalho(int agrupar);
    std::unique_ptr<TMemoTextos> PegaMemo();
    void DevolveMemo(std::unique_ptr<TMemoTextos> memo);
    const TParteTextos &ParteDaLinha(int linha) const { return *m_partes[size_t(m_parteDaLinha[size_t(linha)])]; }

    TFiltroTitulos m_filtro;
    TSomas m_relatorio, m_grupo, m_filial, m_assessoria;
    QMap<QString, Moeda> m_assessoriaPartes;  // agency VlSaldo by party, since the last section
    QString m_textoFilial;
    QDate m_hoje;
    mutable TCamposLidos m_campos{qTitulos};
    std::deque<std::pair<const char *, int>> m_lidas;  // Lida's places, by name
    // Each column read: a batch is made as it arrives only when every
    // value it reads is of its final kind, none left to the driver.
    std::vector<int> m_conferir;
    bool m_colunasAchadas = false;
    std::vector<TFazTexto> m_fazTextos;
    std::vector<std::unique_ptr<TParteTextos>> m_partes;  // in the rows' order once read
    std::vector<int> m_parteDaLinha;
    std::vector<std::unique_ptr<TMemoTextos>> m_memos;  // free for a batch
    std::mutex m_guarda;  // m_partes, m_memos and m_colunasAchadas while rows arrive
    const int *m_valorA = nullptr, *m_valorB = nullptr, *m_valorC = nullptr, *m_externa = nullptr;
    TFazTexto m_fazCabecalho;
    const int *m_chaveCabecalho = nullptr;  // the party, day or agent: its header made where it changes
    const int *m_filialCabecalho = nullptr;  // with the branch break: a group opens again in each branch
};

class TRelTitulosOutros : public TRelTitulos {
    Q_OBJECT
public:
    explicit TRelTitulosOutros(QObject *dono = nullptr) : TRelTitulos(dono, true) {}
};
