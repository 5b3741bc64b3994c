#pragma once
// The dataset protocol the system's algorithms are written in: open a
// statement, walk its rows, insert, edit, post, cancel and delete with the
// usual events. Rows are held in memory, so datasets are for the rows a window
// works on; grids over large tables use TModeloGrade instead.

#include "data/Moeda.h"
#include "data/Sql.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class TConexao;
class TDataSet;

// Frees `coisa` on a thread of its own, one thing after another, where
// nobody waits for it; here when no thread can be had. The program waits
// for what is left as it ends.
void LiberaAoFundo(std::shared_ptr<const void> coisa);
template <class T>
void LiberaAoFundo(T &&coisa)
{
    LiberaAoFundo(std::shared_ptr<const void>(std::make_shared<std::decay_t<T>>(std::forward<T>(coisa))));
}

enum class TEstadoDataSet { dsInactive, dsBrowse, dsEdit, dsInsert };

// InteiroCurto is a SMALLINT column: an integer everywhere except in the
// spreadsheet export, which writes it as a text cell.
enum class TTipoCampo { Desconhecido, Inteiro, Numerico, Real, Texto, Logico, Data, DataHora, Hora, Binario, InteiroCurto };

inline bool CampoInteiro(TTipoCampo t) { return t == TTipoCampo::Inteiro || t == TTipoCampo::InteiroCurto; }

class TField {
public:
    const QString &FieldName() const { return m_nome; }
    TTipoCampo Tipo() const { return m_tipo; }
    bool Calculado() const { return m_calculado; }
    int Indice() const { return m_indice; }
    TDataSet &DataSet() const { return *m_dataSet; }

    QString DisplayLabel;   // caption of the field; its name when empty
    QString DisplayFormat;  // display mask ("#,##0.00") for grids and reports
    bool Required = false;
    bool ReadOnly = false;
    // An emptied text is stored as NULL, as typed controls expect; a text
    // column that is part of a key and holds "" for "none" turns this off.
    bool VazioComoNulo = true;
    // Runs after a new value is stored (not for values loaded from the server).
    std::function<void(TField &)> OnChange;

    QVariant Value() const;
    QVariant OldValue() const;  // the value before the current edit
    void SetValue(const QVariant &valor);
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }
    bool Modificado() const;

    QString AsString() const;
    // AsString's text added to the end of `destino`; a whole number is
    // written there from its digits, with no text of its own made.
    void AnexaTexto(QString &destino) const;
    int AsInteger() const;
    qlonglong AsLargeInt() const;
    double AsFloat() const;
    Moeda AsMoeda() const;
    bool AsBoolean() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    QString Rotulo() const { return DisplayLabel.isEmpty() ? m_nome : DisplayLabel; }
    // Declared width of a text column (VARCHAR(n) gives n); 0 when unknown
    // or not a text column.
    int Size() const { return m_tamanho; }

    TField &operator=(const QVariant &v) { SetValue(v); return *this; }

private:
    friend class TDataSet;
    // The value in the current row, read in place; null without a row.
    const QVariant *Atual() const;
    TField(TDataSet *ds, QString nome, TTipoCampo tipo, int indice, bool calculado)
        : m_dataSet(ds), m_nome(std::move(nome)), m_tipo(tipo), m_indice(indice), m_calculado(calculado) {}
    TDataSet *m_dataSet;
    QString m_nome;
    TTipoCampo m_tipo;
    int m_indice;
    bool m_calculado;
    int m_tamanho = 0;
};

class TDataSet : public QObject {
    Q_OBJECT
public:
    using Evento = std::function<void(TDataSet &)>;

    explicit TDataSet(QObject *dono = nullptr);
    ~TDataSet() override;

    // Events, named as the system names them.
    Evento BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Evento BeforeInsert, OnNewRecord, AfterInsert;
    Evento BeforeEdit, AfterEdit;
    Evento BeforePost, AfterPost;
    Evento BeforeCancel, AfterCancel;
    Evento BeforeDelete, AfterDelete;
    Evento AfterScroll, OnCalcFields;

    // Checked before every write (post, delete): the login installs the rule
    // that refuses report-only and consultation-only users.
    static std::function<void()> VerificaGravacao;
    // Controls bound to a dataset write what the user typed but has not left
    // yet; Post calls this first (a control's refusal aborts the post). The
    // data-aware controls install it.
    static std::function<void(TDataSet &)> AtualizaControles;

    TConexao *Conexao = nullptr;  // the current connection when null
    // Captions of the fields as a window shows them (field in lower case).
    // A write the server refuses for a unique key, a foreign key or a
    // missing value of such a field is reported with its caption
    // ("... já cadastrado(a) !", "... não cadastrado(a) !", "... não
    // informado(a) !"), a deletion that rows of other tables still name
    // with the dependants message; a dataset without captions keeps the
    // server's text.
    QHash<QString, QString> Rotulos;
    static const QString MsgDependentes;
    // The rows, when the dataset closes or goes, are freed on a thread of
    // their own (LiberaAoFundo): a report's hundred thousand rows take a
    // good part of a second to free, which the clerk would wait for.
    bool LinhasLiberadasAoFundo = false;

    void Open();
    void Close();
    bool Active() const { return m_estado != TEstadoDataSet::dsInactive; }
    void SetActive(bool a) { a ? Open() : Close(); }
    // Re-runs the statement and returns to the same row (by key) when it is still there.
    void Refresh();
    TEstadoDataSet State() const { return m_estado; }

    // A calculated field, filled by OnCalcFields; declare before Open.
    void AddCampoCalculado(const QString &nome, TTipoCampo tipo);

    TField &FieldByName(const QString &nome);  // any letter case; throws when absent
    TField *FindField(const QString &nome);
    const std::vector<std::unique_ptr<TField>> &Fields() const { return m_campos; }
    int FieldCount() const { return int(m_campos.size()); }

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const { return m_linhas.isEmpty(); }
    int RecordCount() const { return int(m_linhas.size()); }
    int RecNo() const { return m_atual + 1; }  // 1-based, 0 when empty
    // Where the row being inserted will stand among the rows (0-based); -1
    // when no row is being inserted.
    int PosicaoInsercao() const;
    void SetRecNo(int n);
    // Fields separated by ';'; true and positioned on the first match.
    bool Locate(const QString &campos, const QVariantList &valores, bool ignoraCaixa = false,
                bool parcial = false);

    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Posts pending changes, as navigation and closing do.
    void CheckBrowseMode();

    // How a column of the server's result is typed and held (NUMERIC exactly, as Moeda).
    // A NUMERIC declared with more than four decimals (coordinates, rates)
    // is not an amount: it is read as a real number instead of a Moeda.
    static TTipoCampo TipoCampoDoBanco(int oidPostgres, QMetaType tipoQt, int casasDecimais = -1);
    static QVariant ValorCampoDoBanco(const QVariant &bruto, TTipoCampo tipo);

    // Value of a field on another row, without moving.
    QVariant ValorNaLinha(int linha, int campo) const;

signals:
    void EstadoMudou();
    void RegistroMudou();       // moved to another row, or the row was reloaded
    void CampoMudou(TField *campo);
    void DadosMudaram();        // opened, closed, refreshed, rows added or removed

protected:
    using Registro = QVector<QVariant>;

    // Runs the statement; fills nomes/tipos and the rows.
    virtual void Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) = 0;
    // Widths of the text columns the last Busca read, by lower-case name.
    QHash<QString, int> m_tamanhos;
    // Writes; the default refuses (read-only dataset). `registro` may be
    // updated with values the server produced.
    virtual void GravaInsercao(Registro &registro);
    virtual void GravaAlteracao(const Registro &antigo, Registro &novo);
    virtual void GravaExclusao(const Registro &registro);
    // Key fields used by Refresh to return to the row.
    virtual QStringList CamposChaveAtuais() { return {}; }
    // Where the rows go when the dataset closes: freed here, or on the
    // freeing thread (LinhasLiberadasAoFundo), unless a dataset of a
    // hundred thousand rows frees them elsewhere.
    virtual void LiberaLinhas(QVector<Registro> &&linhas);

    int QuantidadeCamposDados() const { return m_qtCamposDados; }

private:
    friend class TField;
    friend class TVistaLinhas;
    Registro &RegistroAtual();
    const Registro &RegistroAtual() const;
    bool TemRegistroAtual() const;
    // The row being edited or the current one; none when there is neither.
    const Registro *RegistroSeHouver() const;
    void MudaEstado(TEstadoDataSet e);
    void Insere(bool noFim);
    void CalculaCampos();
    void Rola();
    void Dispara(const Evento &e) { if (e) e(*this); }
    void ValidaObrigatorios();
    // Throws the caption's message for a refusal the server named.
    void TraduzRecusa(const class EErroBanco &e, bool exclusao);

    std::vector<std::unique_ptr<TField>> m_campos;
    std::vector<std::pair<QString, TTipoCampo>> m_calculadosDeclarados;
    int m_qtCamposDados = 0;
    QVector<Registro> m_linhas;
    Registro m_edicao;
    Registro m_original;
    int m_atual = -1;
    int m_posInsercao = -1;
    bool m_eof = true, m_bof = true;
    bool m_calculando = false;
    TEstadoDataSet m_estado = TEstadoDataSet::dsInactive;
};

// A cursor of its own over the rows another dataset has read, for reading
// only: a report renders part of a year's rows on another thread while the
// dataset's own cursor walks the rest. The rows are shared, not copied; the
// other dataset must stay open and unchanged while the view is read.
class TVistaLinhas : public TDataSet {
    Q_OBJECT
public:
    explicit TVistaLinhas(const TDataSet &origem, QObject *dono = nullptr);  // opened at once

protected:
    void Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) override;

private:
    const TDataSet &m_origem;
};

// The current row is being edited or inserted.
inline bool Editando(const TDataSet &ds)
{
    return ds.State() == TEstadoDataSet::dsEdit || ds.State() == TEstadoDataSet::dsInsert;
}

// A statement with ":Nome" parameters. Editable when UpdateTable names the
// table its rows come from (fields that are not columns of that table, such
// as joined descriptions, are not written).
class TQuery : public TDataSet {
    Q_OBJECT
public:
    explicit TQuery(QObject *dono = nullptr) : TDataSet(dono) {}

    QString SQL;
    QString UpdateTable;
    QStringList KeyFields;  // read from the table's primary key when empty

    void SetParam(const QString &nome, const QVariant &valor);
    QVariant Param(const QString &nome) const;
    void ClearParams() { m_parametros = TParametros(); }
    // Runs a statement that returns no rows; the number of rows affected.
    int ExecSQL();

protected:
    void Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) override;
    void GravaInsercao(Registro &registro) override;
    void GravaAlteracao(const Registro &antigo, Registro &novo) override;
    void GravaExclusao(const Registro &registro) override;
    QStringList CamposChaveAtuais() override;

    virtual QString TextoSQL() const { return SQL; }

private:
    QStringList ChaveTabela();
    QSet<QString> ColunasTabela();
    // "k1 = :k0 AND ..." for the row's key values (bound into p).
    QString CondicaoChave(const QStringList &chave, const Registro &registro, TParametros &p);
    // Locks the row of `antigo` for the running transaction and checks that
    // exactly one row has that key and holds, in the columns `campos`, the
    // values read; otherwise throws EErroRegistroAlterado.
    void ConfereRegistro(const QStringList &chave, const Registro &antigo, const QList<int> &campos);
    TParametros m_parametros;
};

// An editable table: "SELECT * FROM TableName [WHERE Filter] [ORDER BY IndexFieldNames]".
class TTabela : public TQuery {
    Q_OBJECT
public:
    explicit TTabela(QObject *dono = nullptr) : TQuery(dono) {}

    QString TableName;
    // SQL condition written by the program (values as :parameters via SetParam).
    QString Filter;
    // Columns separated by ';' or ',', each optionally followed by DESC.
    QString IndexFieldNames;

protected:
    QString TextoSQL() const override;
    void Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) override;
};

// A dataset's fields by name, each found once per opening: a report of a
// year reads a dozen fields on each of its many thousand lines. The name's
// text is the key: each caller passes the same literal for a field.
class TCamposLidos {
public:
    explicit TCamposLidos(TDataSet &dados) : m_dados(dados) {}
    TField &operator()(const char *nome);
    void Esquece() { m_campos.clear(); }

private:
    TDataSet &m_dados;
    struct TCampoGuardado {
        const char *Nome;
        int Indice;
        TField *Campo;
    };
    std::vector<TCampoGuardado> m_campos;
};

// The names of a table's writable columns (lower case; generated ones left
// out) and primary key, read from the catalogue once per connection.
QSet<QString> ColunasDaTabela(const QString &tabela, TConexao *conexao = nullptr);
QStringList ChavePrimaria(const QString &tabela, TConexao *conexao = nullptr);
// The columns of a table the session's login may read, in table order; empty
// when it may read them all.
QStringList ColunasLegiveis(const QString &tabela, TConexao *conexao = nullptr);
void EsqueceCatalogo();  // after the schema changed
