#pragma once
// Table model for QTableView over a SELECT of any size.
//
// Rows are read by key ("keyset"): the statement is ordered by the sort
// columns plus the row key, and the next rows are those after the last row
// read, so each row shows once however the sort column repeats and whatever
// other workstations insert or delete while the user scrolls. Only a window
// of rows around what the view shows is kept; the row count comes from a
// separate COUNT(*) run after the first rows are on screen. A row far from
// those in memory is found by its number (from the nearer end, or OFFSET);
// rows others deleted or inserted since the count show up as a correction of
// the count when the reading reaches an end.
//
// Indexes the server can use: one on the sort column and the key, e.g.
// (DsCidade, CdCidade), for the order and the position counts; one on
// lower(column) text_pattern_ops for the prefix search.
//
// Use:
//   modelo.Abre("SELECT CdCidade, DsCidade, CdEstado FROM Cidades WHERE ...",
//               {"CdCidade"}, {{"DsCidade"}}, parametros);
//   modelo.Ordena("CdEstado", true);            // title click, descending
//   int linha = modelo.LocalizaPrefixo("sao");  // incremental search
//   linha = modelo.Atualiza(linhaAtual);         // after an edit
//
// Column names given to the model (key, order) are matched, in any letter
// case, against the columns of the statement's own result; anything else is
// refused with EErro, so a remembered or clicked column never becomes
// statement text unchecked.

#include "data/DataSet.h"
#include "data/Sql.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <functional>

class TConexao;

// Runs `acao` from the event loop after the paints already requested, so a
// window shows its first rows before work that can follow them; nothing
// runs when `alvo` is gone by then.
void DepoisDaPintura(QObject *alvo, std::function<void()> acao);

// One column of a grid's order.
struct TOrdemCampo {
    QString Campo;
    bool Descendente = false;
    bool operator==(const TOrdemCampo &o) const
    {
        return Campo.compare(o.Campo, Qt::CaseInsensitive) == 0 && Descendente == o.Descendente;
    }
};
using TOrdemGrade = QList<TOrdemCampo>;

class TModeloGrade : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TModeloGrade(QObject *pai = nullptr);

    int TamanhoPagina = 200;  // rows read per statement
    int MaximoPaginas = 40;   // the window of rows kept is this many pages
    // A row found by search or key with more rows than this before it is
    // placed at the server's estimate of its index, and its exact index
    // follows from the event loop (or when reading reaches the top).
    int LimiteContagem = 5000;
    // The next Abre reads the last page (by key, in reverse order) instead
    // of the first, for a list that opens on its last row; the count then
    // places it. Taken back by that Abre.
    bool AbreNoFim = false;
    // A statement answering the row count with the same parameters, for lists
    // whose own count is slower than the server can answer it; empty: COUNT(*).
    QString SqlContagem;
    // Runs each of the grid's reads (a page, a count, an estimate, the
    // columns); a grid over a statement it does not trust wraps them here in
    // its own transaction. Empty: they run as they come.
    std::function<void(const std::function<void()> &)> Leitura;

    // Opens the grid.
    // `sql`: a SELECT without ORDER BY and LIMIT, with ":Nome" parameters.
    // `chave`: columns of its result that identify a row (never null), e.g.
    //   the primary key; every order ends with them.
    // `ordem`: the initial sort columns; empty orders by the key alone.
    // Throws EErro for a key or sort column the result does not have, and
    // EErroBanco for the server's errors; the model is then closed.
    void Abre(const QString &sql, const QStringList &chave, const TOrdemGrade &ordem = {},
              const TParametros &parametros = {}, TConexao *conexao = nullptr);
    void Fecha();
    bool Aberto() const { return m_aberto; }

    // Changes the order at run time and re-reads from the first row. Throws
    // EErro when a column is not one of the result's (the order is then kept).
    void Ordena(const TOrdemGrade &ordem);
    void Ordena(const QString &campo, bool descendente = false) { Ordena(TOrdemGrade{{campo, descendente}}); }
    const TOrdemGrade &Ordem() const { return m_ordem; }
    // The first sort column as the result spells it; the key's first column
    // when the order is empty.
    QString CampoOrdem() const;
    // The first page's statement as the grid sends it, its parameters added
    // to `parametros`: what a window's time is compared with.
    QString SqlPrimeiraPagina(TParametros &parametros) const;
    TConexao *Conexao() const { return m_conexao; }  // null: the current one

    // Index of the first row, in the grid's order, whose first sort column
    // begins with `prefixo` ignoring case; -1 when none (or `prefixo` empty).
    // Found on the server: the rows before it are not read. The rows around
    // the answer are loaded, ready for the view to show. Deep in a long
    // result the index is an estimate until the correction moves the row
    // (with rowsInserted/rowsRemoved at the top) to its exact index.
    int LocalizaPrefixo(const QString &prefixo);
    // Index of the row whose key holds these values (in the key's column
    // order); -1 when there is none.
    int LocalizaChave(const QVariantList &valores);
    // Index of the last row, with the rows around it loaded. While the count
    // is pending the last page is read by key in reverse order and stands at
    // the top; when the count arrives the rows before it are inserted above.
    // -1 when the result is empty.
    int UltimaLinha();
    // The key values of a row; empty when the row is out of range.
    QVariantList ChaveDaLinha(int linha);

    // Re-reads the rows (after a change) keeping the statement and order.
    // With `linhaAtual` the window returns to that row by its key, or, when
    // another user deleted it, to the row that now follows it; the new index
    // is returned (-1 when the result is empty or no row was given).
    int Atualiza(int linhaAtual = -1);

    // Runs the pending count now (otherwise it runs from the event loop).
    void ContaAgora();
    // The whole row the last count answered: a SqlContagem may bring
    // totals with the count in the same pass (`Contado` tells when).
    const QVariantList &ValoresContagem() const { return m_valoresContagem; }
    bool ContagemPendente() const { return m_contagemPendente; }
    // Applies now the row-count corrections found while reading (rows that
    // others deleted or inserted at either end, or a found row's estimated
    // index made exact); otherwise they are applied from the event loop,
    // since a view may be painting when they are found.
    void AplicaCorrecoes();

    // Columns left out of the grid (and of Valor/IndiceCampo) though they
    // serve as key or order; replaces the earlier list; takes effect at Abre.
    void OcultaCampos(const QStringList &campos);

    int IndiceCampo(const QString &nome) const;  // any letter case; -1 when absent
    QString NomeCampo(int coluna) const;
    TTipoCampo TipoCampo(int coluna) const;
    // Reads from the server when the row is not in memory (EErroBanco on
    // failure; a view gets an empty cell and a log line instead).
    QVariant Valor(int linha, int coluna);
    QVariant Valor(int linha, const QString &campo) { return Valor(linha, IndiceCampo(campo)); }

    void DefineTitulo(const QString &campo, const QString &titulo);
    // Formats the display text of a column ("#,##0.00", "dd/mm/yyyy").
    void DefineFormato(const QString &campo, const QString &mascara);
    // The format a column shows with: its own, else "CNPJ"/"CPF" for text
    // columns named CdCnpj.../CdCpf..., else empty.
    QString FormatoColuna(int coluna) const;
    // Turns a value into its display text; set once by the program so every
    // grid formats alike.
    static std::function<QString(const QVariant &, TTipoCampo, const QString &)> Formatador;
    // Text colour of a row (an inactive record in red); invalid keeps the grid's.
    std::function<QColor(int linha)> CorTexto;

    // Columns of a statement's result, as the server describes them.
    struct TDescricao {
        QStringList Nomes;
        QVector<TTipoCampo> Tipos;
    };

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

signals:
    // The number of rows changed: the deferred count arrived, a reading found
    // rows others deleted or inserted at an end, or the grid was reopened.
    // For the window's record counter.
    void LinhasMudaram(int linhas);
    // The count ran (ValoresContagem holds its row).
    void Contado();

public:
    // Rows held in memory, in pages of TamanhoPagina.
    int LinhasEmMemoria() const { return int(m_janela.size()); }
    int PaginasEmMemoria() const { return (LinhasEmMemoria() + TamanhoPagina - 1) / std::max(1, TamanhoPagina); }

private:
    struct Linha {
        QVector<QVariant> Valores;  // every column of the result
        QVariantList Posicao;       // sort and key columns as the server's text (null when NULL)
    };

public:
    // One part of a keyset condition; the parts are read one after the other
    // in the grid's order.
    struct Trecho {
        QString Condicao;
        TParametros Parametros;
    };

private:
    const TDescricao &Descricao() const;
    QString ChaveDescricao() const;
    void EsqueceDescricao() const;
    int IndiceResultado(const QString &nome) const;  // throws when absent
    QList<int> ColunasPosicao() const;  // result indexes of the sort columns, then the key's
    QString Ident(int coluna) const;
    QString OrdemSql(bool inversa) const;
    QString SelecaoLinhas(bool soPosicao) const;
    QList<Trecho> TrechosDepois(const QVariantList &posicao, bool inversa, bool inclusive) const;
    QVector<Linha> Le(const QString &condicao, const TParametros &extra, bool inversa, int limite,
                      int deslocamento = 0, bool soPosicao = false) const;
    QVector<Linha> LeDepois(const QVariantList &posicao, bool inversa, bool inclusive, int limite) const;
    qlonglong ContaTrechos(const QList<Trecho> &trechos, qlonglong limite = -1) const;
    qlonglong EstimaTrechos(const QList<Trecho> &trechos) const;

    const Linha *LinhaEm(int linha) const;
    void LimpaJanela() const;
    void Ancora(int linha) const;
    void EstendeFrente(int ate) const;
    void EstendeTras(int ate) const;
    void Recorta(bool manterFim) const;
    void AgendaCorrecao() const;
    void CarregaInicio();
    void CarregaFim();
    bool LeInicio(int quer) const;
    int Posiciona(const QVariantList &posicao, bool sinais, int previsto = -1);
    int ContaTotal() const;
    void AgendaContagem();
    void Conta();
    void ExecutaLeitura(const std::function<void()> &acao) const { Leitura ? Leitura(acao) : acao(); }

    QString m_sql;
    TParametros m_parametros;
    TConexao *m_conexao = nullptr;
    bool m_aberto = false;
    bool m_contagemPendente = false;
    int m_linhas = 0;
    QStringList m_nomes;          // every column of the result
    QVector<TTipoCampo> m_tipos;
    QVector<int> m_visiveis;      // result index of each grid column
    QList<int> m_chave;           // result indexes of the key
    TOrdemGrade m_ordem;          // as the result spells the names
    QList<int> m_colunasOrdem;    // result indexes of the order
    QSet<QString> m_ocultos;
    QHash<QString, QString> m_titulos, m_formatos;
    int m_geracao = 0;

    // The window: rows [m_inicio, m_inicio + m_janela.size()) of the grid.
    mutable QVector<Linha> m_janela;
    mutable int m_inicio = 0;
    // What reading found out about the window's edges, applied later.
    mutable bool m_primeiraReal = false;   // the window starts at the result's first row
    mutable bool m_ultimaReal = false;     // the window ends at the result's last row
    mutable bool m_haAntes = false;        // rows exist before a window that starts at 0
    mutable bool m_haDepois = false;       // rows exist after a window that ends at the count
    mutable bool m_inicioEstimado = false; // m_inicio is the server's estimate, not a count
    mutable bool m_correcaoAgendada = false;
    mutable bool m_fimAncorado = false;    // the window holds the last rows, placed before the count
    mutable QVariantList m_valoresContagem;
};
