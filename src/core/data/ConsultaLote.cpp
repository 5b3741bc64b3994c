#include "data/ConsultaLote.h"

#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/Transacao.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QHash>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <libpq-fe.h>
#include <mutex>
#include <thread>

namespace {

// A whole number as the driver gives it (int for INTEGER, qlonglong for BIGINT).
template <typename T>
bool InteiroDoTexto(const char *s, int n, QVariant &valor)
{
    T v = 0;
    const auto [ate, erro] = std::from_chars(s, s + n, v);
    if (erro != std::errc() || ate != s + n)
        return false;
    valor = QVariant(v);
    return true;
}

enum class TLeitura { Inteiro, Inteiro64, Valor, Texto, Data, Driver };

bool ChaveDoTexto(const char *s, int n, TTipoCampo tipo, int64_t &chave);

// Values seen before in a column, by their text: repeated names and dates
// are held once and converted once (up to a limit, past which each is its own).
using TVistos = QHash<QByteArray, QVariant>;
// The texts of a column one thread reads, and how many it looked up and
// found: a column whose texts hardly repeat (client names) is read without
// looking them up, which took longer than the reading.
struct TTextosVistos {
    TVistos Textos;
    int Procurados = 0;
    int Achados = 0;
};

// One value read here as `leitura` says; false when its text is not of the
// expected form (or is the driver's to read).
bool LeValor(TLeitura leitura, const char *s, int n, QVariant &campo, TTextosVistos &vistos)
{
    switch (leitura) {
    case TLeitura::Inteiro:
        return InteiroDoTexto<int>(s, n, campo);
    case TLeitura::Inteiro64:
        return InteiroDoTexto<qlonglong>(s, n, campo);
    case TLeitura::Valor: {
        Moeda m;
        if (!Moeda::DeTextoDoBanco(s, n, m))
            return false;
        campo = QVariant::fromValue(m);
        return true;
    }
    case TLeitura::Texto: {
        if (vistos.Procurados == 2048 && vistos.Achados < 512) {
            campo = QVariant(QString::fromUtf8(s, n));
        } else if (const auto achado = vistos.Textos.constFind(QByteArray::fromRawData(s, n));
                   achado != vistos.Textos.cend()) {
            campo = *achado;
            ++vistos.Procurados, ++vistos.Achados;
        } else {
            campo = QVariant(QString::fromUtf8(s, n));
            if (vistos.Textos.size() < 100000)
                vistos.Textos.insert(QByteArray(s, n), campo);
            ++vistos.Procurados;
        }
        return true;
    }
    case TLeitura::Data: {
        // A day as the session writes it, read as the driver reads it;
        // any other form (BC, infinity, another style) is the driver's.
        int64_t dia = 0;
        if (!ChaveDoTexto(s, n, TTipoCampo::Data, dia))
            return false;
        campo = QVariant(QDate::fromJulianDay(dia));
        return true;
    }
    case TLeitura::Driver:
        break;
    }
    return false;
}

// Rows one thread reads at least: below it the threads cost more than they save.
constexpr int LinhasPorParte = 16384;

} // namespace

void EmParalelo(int n, const std::function<void(int)> &tarefa)
{
    std::vector<std::exception_ptr> erros(size_t(std::max(n, 1)));
    const auto roda = [&](int t) {
        try {
            tarefa(t);
        } catch (...) {
            erros[size_t(t)] = std::current_exception();
        }
    };
    std::vector<std::thread> outras;
    try {
        for (int t = 1; t < n; ++t)
            outras.emplace_back(roda, t);
    } catch (...) {
        // No thread to be had: the rest here.
        for (int t = int(outras.size()) + 1; t < n; ++t)
            roda(t);
    }
    if (n > 0)
        roda(0);
    for (std::thread &o : outras)
        o.join();
    for (const std::exception_ptr &e : erros)
        if (e)
            std::rethrow_exception(e);
}

namespace {

// Runs parte(inicio, fim) over [0, total) in slices on up to four threads
// (this one included); an exception in any slice is thrown here.
void EmPartes(int total, const std::function<void(int, int)> &parte)
{
    const int threads = std::clamp(std::min(total / LinhasPorParte, QThread::idealThreadCount() / 2), 1, 4);
    EmParalelo(threads, [&](int t) {
        parte(int(qint64(total) * t / threads), int(qint64(total) * (t + 1) / threads));
    });
}

// A value as a number that orders as the value does (nulls are told apart
// by the caller: every number is a possible value). The type the column's
// values are held in is read in place; any other is converted.
int64_t ChaveOrdem(const QVariant &v, TTipoCampo tipo)
{
    const int id = v.metaType().id();
    const void *dado = v.constData();
    switch (tipo) {
    case TTipoCampo::Numerico:
        if (v.metaType() == QMetaType::fromType<Moeda>())
            return static_cast<const Moeda *>(dado)->Bruto();
        return Moeda::DeVariant(v).Bruto();
    case TTipoCampo::Data:
        return id == QMetaType::QDate ? static_cast<const QDate *>(dado)->toJulianDay() : v.toDate().toJulianDay();
    case TTipoCampo::DataHora: {
        // Wall-clock order, as the columns hold no time zone.
        const QDateTime d = v.toDateTime();
        return d.date().toJulianDay() * 86400000 + d.time().msecsSinceStartOfDay();
    }
    default:
        if (id == QMetaType::Int)
            return *static_cast<const int *>(dado);
        if (id == QMetaType::LongLong)
            return *static_cast<const qlonglong *>(dado);
        return v.toLongLong();
    }
}

// The number a whole number, a date, or a date and time orders by, read from
// its text as the session writes it (dates in ISO: the day, then the
// microseconds). False for any other form (BC, infinity, a time zone), which
// waits for the driver's value.
bool ChaveDoTexto(const char *s, int n, TTipoCampo tipo, int64_t &chave)
{
    if (CampoInteiro(tipo)) {
        // A BIGINT, which the driver reads.
        const auto [ate, erro] = std::from_chars(s, s + n, chave);
        return erro == std::errc() && ate == s + n;
    }
    const auto numero = [s](int desde, int digitos, int &valor) {
        valor = 0;
        for (int i = desde; i < desde + digitos; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return false;
            valor = valor * 10 + (s[i] - '0');
        }
        return true;
    };
    int ano, mes, dia;
    if (n < 10 || s[4] != '-' || s[7] != '-' || !numero(0, 4, ano) || !numero(5, 2, mes) || !numero(8, 2, dia))
        return false;
    const QDate data(ano, mes, dia);
    if (ano < 1 || !data.isValid())
        return false;
    if (tipo == TTipoCampo::Data) {
        chave = data.toJulianDay();
        return n == 10;
    }
    int hora, minuto, segundo;
    if (tipo != TTipoCampo::DataHora || n < 19 || s[10] != ' ' || s[13] != ':' || s[16] != ':' || !numero(11, 2, hora)
        || !numero(14, 2, minuto) || !numero(17, 2, segundo) || hora > 23 || minuto > 59 || segundo > 59)
        return false;
    int64_t micro = 0;
    if (n > 19) {
        int fracao;
        const int digitos = n - 20;
        if (s[19] != '.' || digitos < 1 || digitos > 6 || !numero(20, digitos, fracao))
            return false;
        micro = fracao;
        for (int i = digitos; i < 6; ++i)
            micro *= 10;
    }
    chave = data.toJulianDay() * 86400000000LL + ((hora * 60 + minuto) * 60 + segundo) * 1000000LL + micro;
    return true;
}

// The columns rows are put in order by, and how many numbers a row's keys
// take: two a column, null or not (nulls last), then the value.
struct TColunasOrdem {
    std::vector<int> Colunas;
    std::vector<TTipoCampo> Tipos;
    size_t Numeros() const { return 2 * Colunas.size(); }
};

// A row's keys into `destino`. `doTexto`: a whole number or a date still
// held as its text (while the rows arrive, before the driver's values) is
// keyed by that text; an amount held as text cannot be keyed yet (false).
bool ChavesDaLinha(const QVariant *campo, const TColunasOrdem &o, int64_t *destino, bool doTexto)
{
    for (size_t c = 0; c < o.Colunas.size(); ++c) {
        const QVariant &v = campo[o.Colunas[c]];
        // An invalid value is a null too.
        const bool nulo = v.isNull();
        destino[2 * c] = nulo ? 1 : 0;
        destino[2 * c + 1] = 0;
        if (nulo)
            continue;
        if (doTexto && v.metaType().id() == QMetaType::QByteArray) {
            const QByteArray &t = *static_cast<const QByteArray *>(v.constData());
            if (o.Tipos[c] == TTipoCampo::Numerico || !ChaveDoTexto(t.constData(), int(t.size()), o.Tipos[c], destino[2 * c + 1]))
                return false;
            continue;
        }
        destino[2 * c + 1] = ChaveOrdem(v, o.Tipos[c]);
    }
    return true;
}

// A row's place with its keys; places are unique, so no two compare equal
// and slices put in order apart and then merged give one order whatever
// the slices were: the one a stable sort by the keys gives.
struct TLugarOrdem {
    const int64_t *Chaves;
    int Lugar;
};
struct TAntesNaOrdem {
    size_t K;
    bool operator()(const TLugarOrdem &a, const TLugarOrdem &b) const
    {
        for (size_t c = 0; c < K; ++c)
            if (a.Chaves[c] != b.Chaves[c])
                return a.Chaves[c] < b.Chaves[c];
        return a.Lugar < b.Lugar;
    }
};

// Slices each in order merged into one, two by two, each pair on a thread.
std::vector<TLugarOrdem> JuntaTrechos(std::vector<std::vector<TLugarOrdem>> trechos, size_t k)
{
    if (trechos.empty())
        return {};
    const TAntesNaOrdem antes{k};
    while (trechos.size() > 1) {
        std::vector<std::vector<TLugarOrdem>> maiores((trechos.size() + 1) / 2);
        EmParalelo(int(maiores.size()), [&](int t) {
            std::vector<TLugarOrdem> &a = trechos[size_t(2 * t)];
            if (size_t(2 * t + 1) == trechos.size()) {
                maiores[size_t(t)] = std::move(a);
                return;
            }
            std::vector<TLugarOrdem> &b = trechos[size_t(2 * t + 1)];
            std::vector<TLugarOrdem> junto(a.size() + b.size());
            std::merge(a.begin(), a.end(), b.begin(), b.end(), junto.begin(), antes);
            maiores[size_t(t)] = std::move(junto);
            a = {};
            b = {};
        });
        trechos = std::move(maiores);
    }
    return std::move(trechos.front());
}

// Rows handed over whole to their new places: copying every row's values
// to new memory, and freeing the old, took longer than the sort.
// `chaves`, when given, gets each row's k keys in the new order.
template <class Registro>
void Permuta(QVector<Registro> &linhas, const std::vector<TLugarOrdem> &ordem, std::vector<int64_t> *chaves = nullptr,
             size_t k = 0)
{
    QVector<Registro> ordenadas(linhas.size());
    Registro *novas = ordenadas.data(), *velhas = linhas.data();
    if (chaves)
        chaves->resize(ordem.size() * k);
    int64_t *destino = chaves ? chaves->data() : nullptr;
    EmPartes(int(linhas.size()), [&](int inicio, int fim) {
        for (int p = inicio; p < fim; ++p) {
            novas[p] = std::move(velhas[ordem[size_t(p)].Lugar]);
            if (destino)
                std::copy_n(ordem[size_t(p)].Chaves, k, destino + size_t(p) * k);
        }
    });
    linhas = std::move(ordenadas);
}

} // namespace

QString TConsultaLote::SqlNomes(const QString &tabela, const QString &chave, const QString &expressao,
                                const QString &nome, const QString &ordem)
{
    return QStringLiteral("SELECT %2, %3 AS %4, CASE WHEN %3 IS NOT NULL"
                          " THEN row_number() OVER (ORDER BY %3, %2) END AS %5 FROM %1")
        .arg(tabela, chave, expressao, nome, ordem);
}

void TConsultaLote::AbreInstantaneo(const QStringList &ajustes)
{
    Close();
    TTransacao t(Conexao);
    // Inside a caller's transaction its level stands.
    if (t.Externa())
        Executa(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"), {}, Conexao);
    for (const QString &ajuste : ajustes)
        Executa(ajuste, {}, Conexao);
    Open();
    t.Confirma();
}

int TConsultaLote::Indice(const QStringList &nomes, const QString &nome)
{
    for (int i = 0; i < nomes.size(); ++i)
        if (nomes[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    throw EErro(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
}

namespace {

bool LetraDeNome(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// What a walk through a statement found outside its quotes (and, when
// asked, its comments).
struct TPercurso {
    struct TMarcador {
        qsizetype Inicio, Fim;  // ":Nome" in the text
    };
    std::vector<TMarcador> Marcadores;
    bool OutroMarcador = false;  // a '?': a marker of another kind
    // A quoting the walk does not read ('\'' inside E'...', $$...$$) or a
    // '$' (a "$1" of its own): where a quote ends is not known here.
    bool AspasIncertas = false;
    qsizetype Primeiro = -1;  // its first character outside comments and blanks
    qsizetype Fim = 0;  // just past its last one
    std::vector<qsizetype> PontosEVirgula;
};

// The ":Nome" markers as the driver finds them: not inside quotes, not the
// second ':' of a "::" cast; with `comentarios`, none inside a comment.
TPercurso Percorre(const QString &sql, bool comentarios)
{
    TPercurso p;
    const qsizetype n = sql.size();
    QChar aspa;
    for (qsizetype i = 0; i < n;) {
        const QChar ch = sql.at(i);
        const QChar seguinte = i + 1 < n ? sql.at(i + 1) : QChar();
        if (!aspa.isNull()) {
            if (ch == aspa) {
                aspa = QChar();
                p.Fim = i + 1;
            }
            ++i;
            continue;
        }
        if (comentarios && ch == u'-' && seguinte == u'-') {
            while (i < n && sql.at(i) != u'\n')
                ++i;
            continue;
        }
        if (comentarios && ch == u'/' && seguinte == u'*') {
            // The server's block comments nest.
            int nivel = 0;
            do {
                if (sql.at(i) == u'/' && i + 1 < n && sql.at(i + 1) == u'*')
                    ++nivel, i += 2;
                else if (sql.at(i) == u'*' && i + 1 < n && sql.at(i + 1) == u'/')
                    --nivel, i += 2;
                else
                    ++i;
            } while (nivel > 0 && i < n);
            continue;
        }
        if (ch.isSpace()) {
            ++i;
            continue;
        }
        if (p.Primeiro < 0)
            p.Primeiro = i;
        p.Fim = i + 1;
        if (ch == u':' && (i == 0 || sql.at(i - 1) != u':') && LetraDeNome(seguinte)) {
            qsizetype fim = i + 2;
            while (fim < n && LetraDeNome(sql.at(fim)))
                ++fim;
            p.Marcadores.push_back({i, fim});
            p.Fim = i = fim;
            continue;
        }
        if (ch == u'\'' || ch == u'"' || ch == u'`') {
            if (ch == u'\'' && i > 0 && (sql.at(i - 1) == u'e' || sql.at(i - 1) == u'E')
                && (i < 2 || !LetraDeNome(sql.at(i - 2))))
                p.AspasIncertas = true;
            aspa = ch;
        } else if (ch == u'$') {
            p.AspasIncertas = true;
        } else if (ch == u'?') {
            p.OutroMarcador = true;
        } else if (ch == u';') {
            p.PontosEVirgula.push_back(i);
        }
        ++i;
    }
    return p;
}

} // namespace

// The statement with its ":Nome" markers turned into the server's "$n", as
// the driver turns them when it prepares a statement: one number per marker,
// none inside quotes or in a "::" cast.
QByteArray ComMarcadoresDoServidor(const QString &sql, QStringList *nomes)
{
    const TPercurso p = Percorre(sql, false);
    if (p.OutroMarcador)
        return {};  // a marker of another kind: the driver's reading is not this one's
    QString r;
    r.reserve(sql.size() + 16);
    qsizetype desde = 0;
    int n = 0;
    for (const TPercurso::TMarcador &m : p.Marcadores) {
        r += QStringView(sql).mid(desde, m.Inicio - desde);
        r += u'$' + QString::number(++n);
        if (nomes)
            *nomes << sql.mid(m.Inicio + 1, m.Fim - m.Inicio - 1);
        desde = m.Fim;
    }
    r += QStringView(sql).mid(desde);
    return r.toUtf8();
}

void TConsultaLote::Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas)
{
    m_ordenouAoChegar = false;
    ChavesOrdem.clear();
    if (AoChegar && BuscaAoChegar(nomes, tipos, linhas))
        return;
    QSqlQuery q = Executa(SQL, Parametros, Conexao);
    const int colunas = Colunas(q.record(), nomes, tipos);
    // The joined statements run after the rows are read, so every agent or
    // firm a row names already exists.
    const std::vector<TTabelaJuncao> tabelas = LeJuncoes(nomes, tipos);
    const int largura = int(nomes.size());
    const auto termina = [&] {
        Junta(tabelas, colunas, linhas);
        if (!Ordem.isEmpty())
            Ordena(nomes, tipos, linhas, {}, {}, GuardaChaves ? &ChavesOrdem : nullptr);
    };
    PGresult *r = ResultadoPq(q);
    const int total = r ? PQntuples(r) : 0;
    if (!r || PQnfields(r) != colunas || q.size() != total) {
        // Not the driver this reads: row by row through it.
        while (q.next()) {
            Registro reg(largura);
            for (int i = 0; i < colunas; ++i)
                reg[i] = ValorCampoDoBanco(q.value(i), tipos[i]);
            linhas.push_back(std::move(reg));
        }
        termina();
        return;
    }
    // How each column is read; the driver's own conversion of the first row
    // confirms the type a column gets, so the fields are what TQuery gives.
    std::vector<TLeitura> leitura(colunas, TLeitura::Driver);
    if (total > 0 && q.seek(0)) {
        for (int i = 0; i < colunas; ++i) {
            const int oid = int(PQftype(r, i));
            const QVariant v = q.value(i);
            if ((oid == 21 || oid == 23) && (v.isNull() || v.metaType().id() == QMetaType::Int))
                leitura[i] = TLeitura::Inteiro;
            else if (oid == 20 && (v.isNull() || v.metaType().id() == QMetaType::LongLong))
                leitura[i] = TLeitura::Inteiro64;
            else if (oid == 1700 && tipos[i] == TTipoCampo::Numerico)
                leitura[i] = TLeitura::Valor;
            else if ((oid == 25 || oid == 1042 || oid == 1043) && (v.isNull() || v.metaType().id() == QMetaType::QString))
                leitura[i] = TLeitura::Texto;
        }
    }
    // Integers, amounts and texts are parsed on several threads, each slice
    // of rows by one. What only the driver converts (dates, and a value in
    // an unexpected form) is converted here, once per distinct text, as the
    // driver is not shared between threads; the threads then hand out the
    // converted values.
    linhas.resize(total);
    Registro *base = linhas.data();
    std::vector<std::vector<std::pair<int, int>>> pendentes;
    std::vector<int> doDriver;
    for (int i = 0; i < colunas; ++i)
        if (leitura[i] == TLeitura::Driver)
            doDriver.push_back(i);
    std::mutex guardaPendentes;
    // Per column, each distinct text the driver is to convert and a row it is on.
    using TParaDriver = std::vector<QHash<QByteArray, int>>;
    std::vector<TParaDriver> paraDriver;
    EmPartes(total, [&](int inicio, int fim) {
        std::vector<TTextosVistos> vistos(colunas);
        std::vector<std::pair<int, int>> meus;
        TParaDriver meusParaDriver(static_cast<size_t>(colunas));
        for (int linha = inicio; linha < fim; ++linha) {
            Registro reg(largura);
            QVariant *campo = reg.data();
            for (int i = 0; i < colunas; ++i) {
                if (PQgetisnull(r, linha, i))
                    continue;
                const char *s = PQgetvalue(r, linha, i);
                const int n = PQgetlength(r, linha, i);
                if (leitura[i] == TLeitura::Driver) {
                    // The text stays in the driver's result while this runs.
                    QHash<QByteArray, int> &textos = meusParaDriver[size_t(i)];
                    const QByteArray texto = QByteArray::fromRawData(s, n);
                    if (!textos.contains(texto))
                        textos.insert(texto, linha);
                    continue;
                }
                if (!LeValor(leitura[i], s, n, campo[i], vistos[i]))
                    meus.emplace_back(linha, i);
            }
            base[linha] = std::move(reg);
        }
        const std::lock_guard<std::mutex> l(guardaPendentes);
        pendentes.push_back(std::move(meus));
        paraDriver.push_back(std::move(meusParaDriver));
    });
    const auto peloDriver = [&](int linha, int i) {
        q.seek(linha);
        return ValorCampoDoBanco(q.value(i), tipos[i]);
    };
    for (const auto &lista : pendentes)
        for (const auto &[linha, i] : lista)
            base[linha][i] = peloDriver(linha, i);
    if (!doDriver.empty()) {
        std::vector<TVistos> convertidos(static_cast<size_t>(colunas));
        for (const TParaDriver &daParte : paraDriver)
            for (int i : doDriver)
                for (auto t = daParte[size_t(i)].cbegin(); t != daParte[size_t(i)].cend(); ++t)
                    if (!convertidos[size_t(i)].contains(t.key()))
                        convertidos[size_t(i)].insert(t.key(), peloDriver(t.value(), i));
        const std::vector<TVistos> &valores = convertidos;
        EmPartes(total, [&](int inicio, int fim) {
            for (int linha = inicio; linha < fim; ++linha)
                for (int i : doDriver)
                    if (!PQgetisnull(r, linha, i))
                        base[linha][i] = valores[size_t(i)].value(
                            QByteArray::fromRawData(PQgetvalue(r, linha, i), PQgetlength(r, linha, i)));
        });
    }
    termina();
}

void TConsultaLote::JuntaEOrdena(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas)
{
    const int colunas = int(nomes.size());
    const std::vector<TTabelaJuncao> tabelas = LeJuncoes(nomes, tipos);
    // Within the room each row kept.
    const int largura = int(nomes.size());
    Registro *base = linhas.data();
    if (largura > colunas)
        EmPartes(int(linhas.size()), [&](int inicio, int fim) {
            for (int l = inicio; l < fim; ++l)
                base[l].resize(largura);
        });
    Junta(tabelas, colunas, linhas);
    if (!Ordem.isEmpty())
        Ordena(nomes, tipos, linhas, {}, {}, GuardaChaves ? &ChavesOrdem : nullptr);
}

int TConsultaLote::Colunas(const QSqlRecord &rec, QStringList &nomes, QVector<TTipoCampo> &tipos)
{
    for (int i = 0; i < rec.count(); ++i) {
        nomes << rec.fieldName(i);
        tipos << TipoCampoDoBanco(rec.field(i).typeID(), rec.field(i).metaType(), rec.field(i).precision());
        if (rec.field(i).metaType().id() == QMetaType::QString && rec.field(i).length() > 0)
            m_tamanhos.insert(rec.fieldName(i).toLower(), rec.field(i).length());
    }
    return rec.count();
}

std::vector<TConsultaLote::TTabelaJuncao> TConsultaLote::LeJuncoes(QStringList &nomes, QVector<TTipoCampo> &tipos)
{
    std::vector<TTabelaJuncao> tabelas;
    for (const TJuncao &j : Juncoes) {
        const int chave = Indice(nomes, j.Coluna);
        if (!CampoInteiro(tipos[chave]))
            throw EErro(QStringLiteral("O campo '%1' não é número inteiro.").arg(j.Coluna));
        QSqlQuery q = Executa(j.SQL, {}, Conexao);
        QStringList seus;
        QVector<TTipoCampo> seusTipos;
        const int n = Colunas(q.record(), seus, seusTipos);
        TTabelaJuncao t{chave, n - 1, {}};
        while (q.next()) {
            Registro valores(n - 1);
            for (int i = 1; i < n; ++i)
                valores[i - 1] = ValorCampoDoBanco(q.value(i), seusTipos[i]);
            const qint64 k = q.value(0).toLongLong();
            if (q.value(0).isNull() || t.Linhas.contains(k))
                throw EErro(QStringLiteral("Chave repetida ou nula em '%1'.").arg(seus.value(0)));
            t.Linhas.insert(k, std::move(valores));
        }
        nomes << seus.mid(1);
        tipos << seusTipos.mid(1);
        tabelas.push_back(std::move(t));
    }
    return tabelas;
}

namespace {
// The joined tables with texts of this thread's own: a text shared by all
// threads would have its count changed by every thread at once.
template <class Tabelas>
auto CopiaDaThread(const Tabelas &tabelas)
{
    std::vector<QHash<qint64, QVector<QVariant>>> minhas;
    for (const auto &t : tabelas) {
        QHash<qint64, QVector<QVariant>> copia;
        for (auto i = t.Linhas.cbegin(); i != t.Linhas.cend(); ++i) {
            QVector<QVariant> r = i.value();
            for (QVariant &v : r)
                if (v.metaType().id() == QMetaType::QString)
                    v = QVariant(QString(v.toString().constData(), v.toString().size()));
            copia.insert(i.key(), r);
        }
        minhas.push_back(std::move(copia));
    }
    return minhas;
}

// The joined columns of one row, put after its `colunas` own.
template <class Tabelas>
void JuntaLinha(const Tabelas &tabelas, const std::vector<QHash<qint64, QVector<QVariant>>> &minhas, int colunas,
                QVariant *campo)
{
    int destino = colunas;
    for (size_t k = 0; k < tabelas.size(); ++k) {
        const QVariant &chave = campo[tabelas[k].Coluna];
        if (!chave.isNull()) {
            const auto achado = minhas[k].constFind(chave.toLongLong());
            if (achado != minhas[k].cend())
                std::copy(achado->cbegin(), achado->cend(), campo + destino);
        }
        destino += tabelas[k].Largura;
    }
}
} // namespace

void TConsultaLote::Junta(const std::vector<TTabelaJuncao> &tabelas, int colunas, QVector<Registro> &linhas) const
{
    if (tabelas.empty())
        return;
    Registro *base = linhas.data();
    EmPartes(int(linhas.size()), [&](int inicio, int fim) {
        const auto minhas = CopiaDaThread(tabelas);
        for (int linha = inicio; linha < fim; ++linha)
            JuntaLinha(tabelas, minhas, colunas, base[linha].data());
    });
}

void TConsultaLote::Intercala(const QStringList &nomes, const QVector<TTipoCampo> &tipos, QVector<Registro> &linhas,
                              const std::vector<int> &inicios, const std::vector<const std::vector<int64_t> *> &chaves) const
{
    std::vector<std::pair<int, int>> trechos;
    std::vector<const std::vector<int64_t> *> seus;
    for (size_t k = 0; k < inicios.size(); ++k) {
        const int fim = k + 1 < inicios.size() ? inicios[k + 1] : int(linhas.size());
        if (fim > inicios[k]) {
            trechos.emplace_back(inicios[k], fim);
            if (!chaves.empty())
                seus.push_back(chaves[k]);
        }
    }
    if (!Ordem.isEmpty() && trechos.size() > 1)
        Ordena(nomes, tipos, linhas, std::move(trechos), seus);
}

void TConsultaLote::ColunasDaOrdem(const QStringList &nomes, const QVector<TTipoCampo> &tipos, std::vector<int> &colunas,
                                   std::vector<TTipoCampo> &tiposOrdem) const
{
    for (const QString &nome : Ordem) {
        const int i = Indice(nomes, nome);
        if (!CampoInteiro(tipos[i]) && tipos[i] != TTipoCampo::Numerico && tipos[i] != TTipoCampo::Data
            && tipos[i] != TTipoCampo::DataHora)
            throw EErro(QStringLiteral("O campo '%1' não é número nem data.").arg(nome));
        colunas.push_back(i);
        tiposOrdem.push_back(tipos[i]);
    }
}

void TConsultaLote::Ordena(const QStringList &nomes, const QVector<TTipoCampo> &tipos, QVector<Registro> &linhas,
                           std::vector<std::pair<int, int>> ordenados, std::vector<const std::vector<int64_t> *> chavesDados,
                           std::vector<int64_t> *guarda) const
{
    TColunasOrdem colunas;
    ColunasDaOrdem(nomes, tipos, colunas.Colunas, colunas.Tipos);
    const size_t k = colunas.Numeros(), n = size_t(linhas.size());
    for (size_t t = 0; t < chavesDados.size(); ++t)
        if (chavesDados.size() != ordenados.size() || !chavesDados[t]
            || chavesDados[t]->size() != size_t(ordenados[t].second - ordenados[t].first) * k) {
            chavesDados.clear();
            break;
        }
    std::vector<int64_t> chaves(chavesDados.empty() ? n * k : 0);
    const Registro *base = linhas.constData();
    // Slices put in order on several threads (or given in order), then
    // merged: ties keep the statement's order, the row's place being the
    // last key.
    std::vector<std::vector<TLugarOrdem>> trechos;
    std::mutex guardaTrechos;
    const auto trecho = [&](int inicio, int fim, bool ordena, const int64_t *dados) {
        std::vector<TLugarOrdem> meu;
        meu.reserve(size_t(fim - inicio));
        for (int l = inicio; l < fim; ++l) {
            if (dados) {
                meu.push_back({dados + size_t(l - inicio) * k, l});
                continue;
            }
            ChavesDaLinha(base[l].constData(), colunas, &chaves[size_t(l) * k], false);
            meu.push_back({&chaves[size_t(l) * k], l});
        }
        if (ordena)
            std::sort(meu.begin(), meu.end(), TAntesNaOrdem{k});
        const std::lock_guard<std::mutex> g(guardaTrechos);
        trechos.push_back(std::move(meu));
    };
    if (ordenados.empty())
        EmPartes(int(n), [&](int inicio, int fim) { trecho(inicio, fim, true, nullptr); });
    else
        EmParalelo(int(ordenados.size()), [&](int t) {
            trecho(ordenados[size_t(t)].first, ordenados[size_t(t)].second, false,
                   chavesDados.empty() ? nullptr : chavesDados[size_t(t)]->data());
        });
    Permuta(linhas, JuntaTrechos(std::move(trechos), k), guarda, k);
}

namespace {

// A value of COPY's text form with its backslash escapes undone, in place
// (it only shrinks); its new length.
int DesfazEscapes(char *s, int n)
{
    char *w = static_cast<char *>(std::memchr(s, '\\', size_t(n)));
    if (!w)
        return n;
    const char *r = w, *fim = s + n;
    const auto hexa = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    while (r < fim) {
        const char c = *r++;
        if (c != '\\' || r == fim) {
            *w++ = c;
            continue;
        }
        const char e = *r++;
        switch (e) {
        case 'b': *w++ = '\b'; break;
        case 'f': *w++ = '\f'; break;
        case 'n': *w++ = '\n'; break;
        case 'r': *w++ = '\r'; break;
        case 't': *w++ = '\t'; break;
        case 'v': *w++ = '\v'; break;
        case 'x':
            if (r < fim && hexa(*r) >= 0) {
                int v = hexa(*r++);
                if (r < fim && hexa(*r) >= 0)
                    v = v * 16 + hexa(*r++);
                *w++ = char(v);
            } else {
                *w++ = e;
            }
            break;
        default:
            if (e >= '0' && e <= '7') {
                int v = e - '0';
                for (int k = 0; k < 2 && r < fim && *r >= '0' && *r <= '7'; ++k)
                    v = v * 8 + (*r++ - '0');
                *w++ = char(v);
            } else {
                *w++ = e;  // "\\" and any other character stand for themselves
            }
        }
    }
    return int(w - s);
}

// The first word of a statement, upper case.
QString PrimeiraPalavra(const QString &sql, qsizetype desde)
{
    qsizetype fim = desde;
    while (fim < sql.size() && LetraDeNome(sql.at(fim)))
        ++fim;
    return fim == desde ? sql.mid(desde, 1) : sql.mid(desde, fim - desde).toUpper();
}

} // namespace

bool TConsultaLote::BuscaAoChegar(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas)
{
    TConexao &c = Conexao ? *Conexao : ConexaoAtual();
    c.Banco();
    PGconn *pq = c.Pq();
    if (!pq || PQstatus(pq) != CONNECTION_OK || PQisBusy(pq))
        return false;
    const PGTransactionStatusType estado = PQtransactionStatus(pq);
    if (estado != PQTRANS_IDLE && estado != PQTRANS_INTRANS)
        return false;
    // A marker's value as the text the server reads (null for NULL); false
    // for anything but whole numbers, texts and what the binding turns into
    // text, which goes the driver's way.
    const auto valorDe = [&](const QString &m, QByteArray &valor, bool &nulo) {
        const auto &itens = Parametros.Itens();
        const auto achado = std::find_if(itens.begin(), itens.end(), [&m](const auto &i) {
            return i.first.compare(m, Qt::CaseInsensitive) == 0;
        });
        if (achado == itens.end())
            return false;
        const QVariant v = ValorParaBanco(achado->second);
        nulo = !v.isValid() || v.isNull();
        if (nulo)
            return true;
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::QString:
            valor = v.toString().toUtf8();
            return true;
        default:
            return false;
        }
    };
    // The rows as COPY's text: one buffer a row, no result of its own per
    // row. COPY takes no bound values, so each marker's value goes in as a
    // quoted literal, which the server reads as it reads an untyped
    // parameter; a statement COPY cannot wrap, or that this walk cannot read
    // for sure, goes one row per result.
    QByteArray comando;
    {
        const TPercurso p = Percorre(SQL, true);
        bool serve = !p.OutroMarcador && !p.AspasIncertas && p.Primeiro >= 0
                     && (p.PontosEVirgula.empty() || (p.PontosEVirgula.size() == 1 && p.PontosEVirgula[0] == p.Fim - 1));
        if (serve) {
            const QString primeira = PrimeiraPalavra(SQL, p.Primeiro);
            serve = primeira == QLatin1String("SELECT") || primeira == QLatin1String("WITH")
                    || primeira == QLatin1String("VALUES") || primeira == QLatin1String("TABLE") || primeira == QLatin1String("(");
        }
        // Up to the ';' that ends it, if any; what follows it is blanks and comments.
        const qsizetype ate = p.PontosEVirgula.empty() ? SQL.size() : p.PontosEVirgula[0];
        qsizetype desde = 0;
        for (size_t k = 0; serve && k < p.Marcadores.size(); ++k) {
            const TPercurso::TMarcador &m = p.Marcadores[k];
            QByteArray valor;
            bool nulo = false;
            if (!valorDe(SQL.mid(m.Inicio + 1, m.Fim - m.Inicio - 1), valor, nulo)) {
                serve = false;
                break;
            }
            comando += QStringView(SQL).mid(desde, m.Inicio - desde).toUtf8();
            if (nulo) {
                comando += " NULL ";
            } else {
                char *literal = PQescapeLiteral(pq, valor.constData(), size_t(valor.size()));
                if (!literal) {
                    serve = false;
                    break;
                }
                // Apart from its neighbours: it neither joins a quote nor
                // becomes another kind of string.
                comando += ' ';
                comando += literal;
                comando += ' ';
                PQfreemem(literal);
            }
            desde = m.Fim;
        }
        if (serve)
            comando += QStringView(SQL).mid(desde, ate - desde).toUtf8();
        else
            comando.clear();
    }
    QString erro, codigoErro;
    const auto anotaErro = [&](const PGresult *r) {
        if (!erro.isEmpty())
            return;
        // The driver's wording of the server's error.
        codigoErro = QString::fromLatin1(r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr);
        erro = (QString::fromUtf8(PQerrorMessage(pq)) + QStringLiteral("(%1)").arg(codigoErro)).trimmed();
    };
    const auto falha = [&] {
        c.VerificaQueda(codigoErro);
        throw EErroBanco(erro, SQL, codigoErro);
    };
    // How each column is read: whole numbers, amounts and texts here;
    // anything else, and a value these cannot read, by the driver after
    // the last row (below).
    int colunas = -1;
    std::vector<TLeitura> leitura;
    std::vector<Oid> oids;
    std::vector<int> modificadores;
    const auto descreve = [&](const PGresult *r) {
        colunas = PQnfields(r);
        for (int i = 0; i < colunas; ++i) {
            const Oid oid = PQftype(r, i);
            const int mod = PQfmod(r, i);
            const int casas = oid == 1700 && mod >= 4 ? ((mod - 4) & 0xffff) : -1;
            oids.push_back(oid);
            modificadores.push_back(mod);
            nomes << QString::fromUtf8(PQfname(r, i));
            tipos << TipoCampoDoBanco(int(oid), QMetaType(), casas);
            // BIGINT as the driver gives it under the precision asked for.
            TLeitura l = TLeitura::Driver;
            if (oid == 21 || oid == 23)
                l = TLeitura::Inteiro;
            else if (oid == 1700 && tipos.last() == TTipoCampo::Numerico)
                l = TLeitura::Valor;
            else if (oid == 25 || oid == 1042 || oid == 1043)
                l = TLeitura::Texto;
            else if (oid == 1082)
                l = TLeitura::Data;
            leitura.push_back(l);
            // The driver's length of a text column: its declared size.
            if (l == TLeitura::Texto) {
                const int tamanho = PQfsize(r, i) == -1 && mod >= 4 ? mod - 4 : PQfsize(r, i);
                if (tamanho > 0)
                    m_tamanhos.insert(nomes.last().toLower(), tamanho);
            }
        }
    };

    bool copia = !comando.isEmpty();
    int proprias = -1;  // the statement's own columns, when described before the rows
    std::vector<TTabelaJuncao> tabelasCedo;
    bool juntaCedo = false;
    TColunasOrdem ordemCedo;
    bool ordenaCedo = false;
    if (copia) {
        // The columns as the server describes the statement itself.
        PGresult *r = PQprepare(pq, "", comando.constData(), 0, nullptr);
        if (PQresultStatus(r) == PGRES_COMMAND_OK) {
            PQclear(r);
            r = PQdescribePrepared(pq, "");
        }
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            anotaErro(r);
            PQclear(r);
            falha();
        }
        if (PQnfields(r) == 0) {
            // No rows to copy (a SELECT INTO makes a table, which COPY refuses).
            PQclear(r);
            copia = false;
        } else {
            descreve(r);
            PQclear(r);
            proprias = colunas;
            // Rows the server keeps in one snapshot get the small tables
            // joined, and their keys worked out, as they arrive, on the
            // threads that parse them: read first, the small tables hold
            // what they would hold read after the rows.
            if (!Juncoes.isEmpty() && estado == PQTRANS_INTRANS) {
                const QString nivel =
                    ValorUnico(QStringLiteral("SELECT current_setting('transaction_isolation')"), {}, &c).toString();
                if (nivel == QLatin1String("repeatable read") || nivel == QLatin1String("serializable")) {
                    tabelasCedo = LeJuncoes(nomes, tipos);
                    juntaCedo = true;
                }
            }
            if (!Ordem.isEmpty() && (Juncoes.isEmpty() || juntaCedo)) {
                try {
                    ColunasDaOrdem(nomes, tipos, ordemCedo.Colunas, ordemCedo.Tipos);
                    ordenaCedo = true;
                } catch (const EErro &) {
                    // Refused after the rows, as always.
                }
            }
            comando = "COPY (" + comando + "\n) TO STDOUT";
            if (!PQsendQuery(pq, comando.constData())) {
                anotaErro(nullptr);
                falha();
            }
        }
    }
    if (!copia) {
        QStringList marcadores;
        const QByteArray texto = Parametros.Vazio() ? SQL.toUtf8() : ComMarcadoresDoServidor(SQL, &marcadores);
        if (texto.isEmpty())
            return false;
        std::vector<QByteArray> valores(size_t(marcadores.size()));
        std::vector<const char *> ponteiros;
        for (qsizetype i = 0; i < marcadores.size(); ++i) {
            bool nulo = false;
            if (!valorDe(marcadores[i], valores[size_t(i)], nulo))
                return false;
            ponteiros.push_back(nulo ? nullptr : valores[size_t(i)].constData());
        }
        if (!PQsendQueryParams(pq, texto.constData(), int(ponteiros.size()), nullptr, ponteiros.data(), nullptr, nullptr, 0))
            return false;
        PQsetSingleRowMode(pq);
    }

    // Rows arrive one each (a result, or a line of COPY); they go in
    // batches to threads that parse them while this one takes the next.
    // Each row keeps room for the columns the joined statements add (two a
    // statement as a rule).
    constexpr size_t PorLote = 512;
    const int reserva = 4 * int(Juncoes.size());
    struct TLinhaCopia {
        char *Texto;
        int Tamanho;
    };
    struct TLote {
        std::vector<PGresult *> Resultados;
        std::vector<TLinhaCopia> Copias;
        std::vector<Registro> Linhas;
        int Primeira = 0;  // the place of its first row among all
    };
    std::deque<TLote> lotes;  // its elements stay put as more are added
    std::deque<TLote *> fila;
    std::mutex guarda;
    std::condition_variable avisa;
    bool fim = false;
    std::exception_ptr erroThread;
    // Per column, the texts left to the driver.
    std::vector<QSet<QByteArray>> pendentes;
    // The rows' order worked out as they arrive: slices each in order, and
    // whether a key could not be had before the driver's values.
    std::vector<std::vector<TLugarOrdem>> trechosCedo;
    // The keys, in large blocks of their own: small ones between the rows
    // spread a year's rows over more memory, which the pages then walk.
    std::vector<std::vector<int64_t>> blocosCedo;
    std::atomic<bool> semOrdemCedo{false};
    const size_t numerosOrdem = ordemCedo.Numeros();
    const int largura = int(nomes.size());
    const auto trabalha = [&] {
        std::vector<TTextosVistos> vistos(static_cast<size_t>(colunas));
        std::vector<QSet<QByteArray>> meusPendentes(static_cast<size_t>(colunas));
        const auto minhas = CopiaDaThread(tabelasCedo);
        // Slices in order, of growing sizes: two of like size are merged
        // as soon as there are two, so the merging goes on while rows arrive.
        std::vector<std::vector<TLugarOrdem>> pilha;
        std::vector<std::vector<int64_t>> blocos(1);
        const TAntesNaOrdem antes{numerosOrdem};
        const auto ordenaLote = [&](TLote &lote) {
            const size_t n = lote.Linhas.size();
            if (juntaCedo)
                for (Registro &reg : lote.Linhas) {
                    reg.resize(largura);
                    JuntaLinha(tabelasCedo, minhas, proprias, reg.data());
                }
            if (!ordenaCedo || semOrdemCedo.load(std::memory_order_relaxed))
                return;
            if (blocos.back().capacity() - blocos.back().size() < n * numerosOrdem) {
                // A full block keeps its place in memory when moved.
                if (!blocos.back().empty())
                    blocos.emplace_back();
                blocos.back().reserve(std::max<size_t>(size_t(1) << 18, n * numerosOrdem));
            }
            std::vector<int64_t> &bloco = blocos.back();
            const size_t inicio = bloco.size();
            bloco.resize(inicio + n * numerosOrdem);
            std::vector<TLugarOrdem> trecho;
            trecho.reserve(n);
            for (size_t j = 0; j < n; ++j) {
                int64_t *chaves = bloco.data() + inicio + j * numerosOrdem;
                if (!ChavesDaLinha(lote.Linhas[j].constData(), ordemCedo, chaves, true)) {
                    semOrdemCedo = true;
                    return;
                }
                trecho.push_back({chaves, lote.Primeira + int(j)});
            }
            std::sort(trecho.begin(), trecho.end(), antes);
            while (!pilha.empty() && pilha.back().size() <= trecho.size()) {
                std::vector<TLugarOrdem> junto(pilha.back().size() + trecho.size());
                std::merge(pilha.back().begin(), pilha.back().end(), trecho.begin(), trecho.end(), junto.begin(), antes);
                pilha.pop_back();
                trecho = std::move(junto);
            }
            pilha.push_back(std::move(trecho));
        };
        const auto le = [&](int i, const char *s, int t, QVariant &campo) {
            if (!LeValor(leitura[size_t(i)], s, t, campo, vistos[size_t(i)])) {
                // The text itself for now, shared with the rows alike (a
                // copy made only for a text not seen before).
                QSet<QByteArray> &meus = meusPendentes[size_t(i)];
                const auto achado = meus.constFind(QByteArray::fromRawData(s, t));
                campo = QVariant(achado != meus.cend() ? *achado : *meus.insert(QByteArray(s, t)));
            }
        };
        for (;;) {
            TLote *lote;
            {
                std::unique_lock<std::mutex> l(guarda);
                avisa.wait(l, [&] { return fim || !fila.empty(); });
                if (fila.empty())
                    break;
                lote = fila.front();
                fila.pop_front();
            }
            lote->Linhas.resize(lote->Resultados.size() + lote->Copias.size());
            for (size_t k = 0; k < lote->Resultados.size(); ++k) {
                PGresult *r = lote->Resultados[k];
                Registro reg;
                reg.reserve(colunas + reserva);
                reg.resize(colunas);
                QVariant *campo = reg.data();
                for (int i = 0; i < colunas; ++i)
                    if (!PQgetisnull(r, 0, i))
                        le(i, PQgetvalue(r, 0, i), PQgetlength(r, 0, i), campo[i]);
                lote->Linhas[k] = std::move(reg);
                PQclear(r);
                lote->Resultados[k] = nullptr;
            }
            for (size_t k = 0; k < lote->Copias.size(); ++k) {
                // Values apart by tabs, "\N" for a null, the line's end last.
                char *s = lote->Copias[k].Texto;
                int tamanho = lote->Copias[k].Tamanho;
                if (tamanho > 0 && s[tamanho - 1] == '\n')
                    --tamanho;
                char *const fimLinha = s + tamanho;
                Registro reg;
                reg.reserve(colunas + reserva);
                reg.resize(colunas);
                QVariant *campo = reg.data();
                // No columns: an empty line. More values than columns: one too many counted.
                int i = 0;
                for (char *p = s; colunas > 0 || p != fimLinha;) {
                    char *tab = static_cast<char *>(std::memchr(p, '\t', size_t(fimLinha - p)));
                    char *const ate = tab ? tab : fimLinha;
                    if (i == colunas) {
                        ++i;
                        break;
                    }
                    if (!(ate - p == 2 && p[0] == '\\' && p[1] == 'N'))
                        le(i, p, DesfazEscapes(p, int(ate - p)), campo[i]);
                    ++i;
                    if (!tab)
                        break;
                    p = tab + 1;
                }
                if (i != colunas)
                    throw EErroBanco(QStringLiteral("Linha do servidor com %1 valores em vez de %2.").arg(i).arg(colunas), SQL);
                lote->Linhas[lote->Resultados.size() + k] = std::move(reg);
                PQfreemem(s);
                lote->Copias[k].Texto = nullptr;
            }
            ordenaLote(*lote);
            if (AoLerLote && Ordem.isEmpty() && Juncoes.isEmpty())
                AoLerLote(nomes, lote->Linhas.data(), int(lote->Linhas.size()), lote->Primeira);
        }
        std::lock_guard<std::mutex> l(guarda);
        for (int i = 0; i < colunas; ++i)
            pendentes[size_t(i)].unite(meusPendentes[size_t(i)]);
        for (std::vector<TLugarOrdem> &t : pilha)
            trechosCedo.push_back(std::move(t));
        for (std::vector<int64_t> &b : blocos)
            blocosCedo.push_back(std::move(b));
    };
    std::vector<std::thread> threads;
    const auto inicia = [&] {
        pendentes.resize(size_t(colunas));
        const int n = std::clamp(QThread::idealThreadCount() / 2 - 1, 1, 3);
        try {
            for (int t = 0; t < n; ++t)
                threads.emplace_back([&] {
                    try {
                        trabalha();
                    } catch (...) {
                        std::lock_guard<std::mutex> l(guarda);
                        erroThread = std::current_exception();
                    }
                });
        } catch (...) {
            // No thread to be had: the batches wait for this one, after the last row.
        }
    };
    TLote *atual = nullptr;
    int entregues = 0;  // rows in the batches handed out
    const auto loteAtual = [&]() -> TLote & {
        if (!atual) {
            std::lock_guard<std::mutex> l(guarda);
            atual = &lotes.emplace_back();
            atual->Primeira = entregues;
        }
        return *atual;
    };
    const auto entrega = [&] {
        if (!atual)
            return;
        entregues += int(atual->Resultados.size() + atual->Copias.size());
        {
            std::lock_guard<std::mutex> l(guarda);
            fila.push_back(atual);
        }
        atual = nullptr;
        avisa.notify_one();
    };
    if (copia) {
        pendentes.resize(size_t(colunas));
        PGresult *r = PQgetResult(pq);
        const bool copiando = PQresultStatus(r) == PGRES_COPY_OUT;
        if (!copiando)
            anotaErro(r);
        PQclear(r);
        // The link's failure as libpq words it, until the server's own error comes.
        bool erroDoLink = false;
        if (copiando) {
            inicia();
            for (;;) {
                char *texto = nullptr;
                const int n = PQgetCopyData(pq, &texto, 0);
                if (n < 0) {
                    // -2: the link failed; the server's own error comes as a result.
                    if (n == -2) {
                        anotaErro(nullptr);
                        erroDoLink = true;
                    }
                    break;
                }
                TLote &lote = loteAtual();
                lote.Copias.push_back({texto, n});
                if (lote.Copias.size() >= PorLote)
                    entrega();
            }
        }
        bool parado = false;
        while ((r = PQgetResult(pq))) {
            const ExecStatusType status = PQresultStatus(r);
            // Still copying after a failed read: the session cannot go on.
            parado = status == PGRES_COPY_OUT;
            if (status != PGRES_COMMAND_OK && !parado) {
                if (erroDoLink)
                    erro.clear();
                erroDoLink = false;
                anotaErro(r);
            }
            PQclear(r);
            if (parado)
                break;
        }
        if (parado) {
            anotaErro(nullptr);
            // So that the session is dropped and the next statement reconnects.
            if (codigoErro.isEmpty())
                codigoErro = QStringLiteral("08P01");
        }
    } else {
        for (;;) {
            PGresult *r = PQgetResult(pq);
            if (!r)
                break;
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_SINGLE_TUPLE && erro.isEmpty()) {
                if (colunas < 0) {
                    descreve(r);
                    inicia();
                }
                TLote &lote = loteAtual();
                lote.Resultados.push_back(r);
                if (lote.Resultados.size() >= PorLote)
                    entrega();
                continue;
            }
            if (status == PGRES_TUPLES_OK && colunas < 0) {
                descreve(r);
                pendentes.resize(size_t(colunas));
            } else if (status != PGRES_TUPLES_OK && status != PGRES_SINGLE_TUPLE) {
                anotaErro(r);
            }
            PQclear(r);
        }
    }
    if (erro.isEmpty())
        entrega();
    {
        std::lock_guard<std::mutex> l(guarda);
        fim = true;
    }
    avisa.notify_all();
    // This thread takes the batches left too: after the last row the
    // others may still be parsing, joining and merging.
    if (colunas >= 0 && erro.isEmpty()) {
        try {
            trabalha();
        } catch (...) {
            std::lock_guard<std::mutex> l(guarda);
            erroThread = std::current_exception();
        }
    }
    for (std::thread &t : threads)
        t.join();
    const auto libera = [&] {
        for (TLote &l : lotes) {
            for (PGresult *r : l.Resultados)
                if (r)
                    PQclear(r);
            for (const TLinhaCopia &t : l.Copias)
                if (t.Texto)
                    PQfreemem(t.Texto);
        }
    };
    if (!erro.isEmpty()) {
        libera();
        falha();
    }
    if (erroThread) {
        libera();
        std::rethrow_exception(erroThread);
    }
    if (colunas < 0)
        throw EErroBanco(QStringLiteral("O servidor não descreveu o resultado."), SQL);
    qsizetype total = 0;
    for (const TLote &l : lotes)
        total += qsizetype(l.Linhas.size());
    linhas.reserve(total);
    for (TLote &l : lotes)
        for (Registro &r : l.Linhas)
            linhas.push_back(std::move(r));
    lotes.clear();

    // What the driver converts: each distinct text once, in one statement
    // per column that casts them to the column's own type, so each value
    // is what the driver makes of that column; then put in the rows in one
    // walk over them (a year's rows are far apart in memory).
    std::vector<std::pair<int, QHash<QByteArray, QVariant>>> convertidas;
    for (int i = 0; i < colunas; ++i) {
        if (leitura[size_t(i)] != TLeitura::Driver && pendentes[size_t(i)].isEmpty())
            continue;
        const QString tipo = ValorUnico(QStringLiteral("SELECT format_type(:o, :m)"),
                                        {{QStringLiteral("o"), int(oids[size_t(i)])},
                                         {QStringLiteral("m"), modificadores[size_t(i)] >= 0 ? QVariant(modificadores[size_t(i)])
                                                                                             : QVariant(QMetaType(QMetaType::Int))}},
                                        &c)
                                 .toString();
        QJsonArray textos;
        const QList<QByteArray> lista(pendentes[size_t(i)].cbegin(), pendentes[size_t(i)].cend());
        for (const QByteArray &t : lista)
            textos.append(QString::fromUtf8(t));
        QSqlQuery q = Executa(QStringLiteral("SELECT CAST(u.t AS %1) FROM json_array_elements_text(CAST(:t AS json))"
                                             " WITH ORDINALITY AS u(t, n) ORDER BY u.n")
                                  .arg(tipo),
                              {{QStringLiteral("t"), QString::fromUtf8(QJsonDocument(textos).toJson(QJsonDocument::Compact))}},
                              &c);
        const QSqlField f = q.record().field(0);
        if (leitura[size_t(i)] == TLeitura::Driver) {
            tipos[i] = TipoCampoDoBanco(int(oids[size_t(i)]), f.metaType(), f.precision());
            if (f.metaType().id() == QMetaType::QString && f.length() > 0)
                m_tamanhos.insert(nomes[i].toLower(), f.length());
        }
        QHash<QByteArray, QVariant> &valores = convertidas.emplace_back(i, QHash<QByteArray, QVariant>()).second;
        for (const QByteArray &t : lista) {
            if (!q.next())
                throw EErroBanco(QStringLiteral("Conversão incompleta da coluna '%1'.").arg(nomes[i]), SQL);
            valores.insert(t, ValorCampoDoBanco(q.value(0), tipos[i]));
        }
        // A number or date keyed by its text must order as the driver's
        // value does, ties included; else the rows are put in order by those
        // values.
        for (size_t c = 0; ordenaCedo && c < ordemCedo.Colunas.size(); ++c) {
            if (ordemCedo.Colunas[c] != i)
                continue;
            std::vector<std::pair<int64_t, int64_t>> pares;
            for (const QByteArray &t : lista) {
                int64_t doTexto;
                if (!ChaveDoTexto(t.constData(), int(t.size()), ordemCedo.Tipos[c], doTexto)) {
                    semOrdemCedo = true;
                    break;
                }
                pares.emplace_back(doTexto, ChaveOrdem(valores.value(t), tipos[i]));
            }
            std::sort(pares.begin(), pares.end());
            for (size_t k = 1; k < pares.size(); ++k)
                if ((pares[k - 1].first < pares[k].first) != (pares[k - 1].second < pares[k].second)
                    || pares[k - 1].second > pares[k].second)
                    semOrdemCedo = true;
        }
    }
    if (!convertidas.empty()) {
        Registro *base = linhas.data();
        EmPartes(int(linhas.size()), [&](int inicio, int fim) {
            for (int l = inicio; l < fim; ++l) {
                QVariant *campo = base[l].data();
                for (const auto &[i, valores] : convertidas) {
                    QVariant &v = campo[i];
                    if (v.metaType().id() == QMetaType::QByteArray)
                        v = valores.value(*static_cast<const QByteArray *>(v.constData()));
                }
            }
        });
    }
    if (!Juncoes.isEmpty() && !juntaCedo) {
        JuntaEOrdena(nomes, tipos, linhas);
        return true;
    }
    if (Ordem.isEmpty())
        return true;
    if (ordenaCedo && !semOrdemCedo) {
        // The types the driver's values gave are those the keys were made for.
        TColunasOrdem agora;
        ColunasDaOrdem(nomes, tipos, agora.Colunas, agora.Tipos);
        if (agora.Tipos == ordemCedo.Tipos && agora.Colunas == ordemCedo.Colunas) {
            Permuta(linhas, JuntaTrechos(std::move(trechosCedo), numerosOrdem), GuardaChaves ? &ChavesOrdem : nullptr,
                    numerosOrdem);
            m_ordenouAoChegar = true;
            return true;
        }
    }
    Ordena(nomes, tipos, linhas, {}, {}, GuardaChaves ? &ChavesOrdem : nullptr);
    return true;
}
