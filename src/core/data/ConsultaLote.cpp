#include "data/ConsultaLote.h"

#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/Transacao.h"

#include <QByteArray>
#include <QHash>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <algorithm>
#include <charconv>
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

enum class TLeitura { Inteiro, Inteiro64, Valor, Texto, Driver };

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
// by the caller: every number is a possible value).
int64_t ChaveOrdem(const QVariant &v, TTipoCampo tipo)
{
    switch (tipo) {
    case TTipoCampo::Numerico:
        return Moeda::DeVariant(v).Bruto();
    case TTipoCampo::Data:
        return v.toDate().toJulianDay();
    case TTipoCampo::DataHora: {
        // Wall-clock order, as the columns hold no time zone.
        const QDateTime d = v.toDateTime();
        return d.date().toJulianDay() * 86400000 + d.time().msecsSinceStartOfDay();
    }
    default:
        return v.toLongLong();
    }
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

void TConsultaLote::Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas)
{
    QSqlQuery q = Executa(SQL, Parametros, Conexao);
    const int colunas = Colunas(q.record(), nomes, tipos);
    // The joined statements run after the rows are read, so every agent or
    // firm a row names already exists.
    const std::vector<TTabelaJuncao> tabelas = LeJuncoes(nomes, tipos);
    const int largura = int(nomes.size());
    const auto termina = [&] {
        Junta(tabelas, colunas, linhas);
        if (!Ordem.isEmpty())
            Ordena(nomes, tipos, linhas);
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
    // Values seen before, by their text: repeated names and dates are held
    // once and converted once.
    constexpr int LimiteVistos = 100000;
    using TVistos = QHash<QByteArray, QVariant>;
    const auto visto = [](TVistos &h, const char *s, int n) -> QVariant * {
        const auto achado = h.find(QByteArray::fromRawData(s, n));
        return achado != h.end() ? &*achado : nullptr;
    };
    const auto guarda = [](TVistos &h, const char *s, int n, const QVariant &v) {
        if (h.size() < LimiteVistos)
            h.insert(QByteArray(s, n), v);
    };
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
        std::vector<TVistos> vistos(colunas);
        // Texts looked up and found, per column: a column whose texts hardly
        // repeat (client names) is read without looking them up, which took
        // longer than the reading.
        std::vector<std::pair<int, int>> procurados(static_cast<size_t>(colunas));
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
                bool lido = true;
                switch (leitura[i]) {
                case TLeitura::Inteiro:
                    lido = InteiroDoTexto<int>(s, n, campo[i]);
                    break;
                case TLeitura::Inteiro64:
                    lido = InteiroDoTexto<qlonglong>(s, n, campo[i]);
                    break;
                case TLeitura::Valor: {
                    Moeda m;
                    if ((lido = Moeda::DeTextoDoBanco(s, n, m)))
                        campo[i] = QVariant::fromValue(m);
                    break;
                }
                case TLeitura::Texto: {
                    auto &[vezes, achados] = procurados[size_t(i)];
                    if (vezes == 2048 && achados < 512) {
                        campo[i] = QVariant(QString::fromUtf8(s, n));
                    } else if (const QVariant *v = visto(vistos[i], s, n)) {
                        campo[i] = *v;
                        ++vezes, ++achados;
                    } else {
                        campo[i] = QVariant(QString::fromUtf8(s, n));
                        guarda(vistos[i], s, n, campo[i]);
                        ++vezes;
                    }
                    break;
                }
                case TLeitura::Driver:
                    break;
                }
                if (!lido)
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

void TConsultaLote::Junta(const std::vector<TTabelaJuncao> &tabelas, int colunas, QVector<Registro> &linhas) const
{
    if (tabelas.empty())
        return;
    Registro *base = linhas.data();
    EmPartes(int(linhas.size()), [&](int inicio, int fim) {
        // Each thread its own copy of the texts: a text shared by all would
        // have its count changed by every thread at once.
        std::vector<QHash<qint64, Registro>> minhas;
        for (const TTabelaJuncao &t : tabelas) {
            QHash<qint64, Registro> copia;
            for (auto i = t.Linhas.cbegin(); i != t.Linhas.cend(); ++i) {
                Registro r = i.value();
                for (QVariant &v : r)
                    if (v.metaType().id() == QMetaType::QString)
                        v = QVariant(QString(v.toString().constData(), v.toString().size()));
                copia.insert(i.key(), r);
            }
            minhas.push_back(std::move(copia));
        }
        for (int linha = inicio; linha < fim; ++linha) {
            QVariant *campo = base[linha].data();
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
    });
}

void TConsultaLote::Ordena(const QStringList &nomes, const QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) const
{
    std::vector<int> colunas;
    for (const QString &nome : Ordem) {
        const int i = Indice(nomes, nome);
        if (!CampoInteiro(tipos[i]) && tipos[i] != TTipoCampo::Numerico && tipos[i] != TTipoCampo::Data
            && tipos[i] != TTipoCampo::DataHora)
            throw EErro(QStringLiteral("O campo '%1' não é número nem data.").arg(nome));
        colunas.push_back(i);
    }
    // Two numbers a column: null or not (nulls last), then the value.
    const size_t k = 2 * colunas.size(), n = size_t(linhas.size());
    std::vector<int64_t> chaves(n * k);
    const Registro *base = linhas.constData();
    EmPartes(int(n), [&](int inicio, int fim) {
        for (size_t l = size_t(inicio); l < size_t(fim); ++l)
            for (size_t c = 0; c < colunas.size(); ++c) {
                const QVariant &v = base[l][colunas[c]];
                const bool nulo = v.isNull() || !v.isValid();
                chaves[l * k + 2 * c] = nulo ? 1 : 0;
                chaves[l * k + 2 * c + 1] = nulo ? 0 : ChaveOrdem(v, tipos[colunas[c]]);
            }
    });
    // Ties keep the statement's order: with the row's place as the last key
    // no two rows compare equal, so slices sorted apart and then merged give
    // the one order a stable sort gives.
    const auto antes = [&](int a, int b) {
        const int64_t *x = &chaves[size_t(a) * k], *y = &chaves[size_t(b) * k];
        for (size_t c = 0; c < k; ++c)
            if (x[c] != y[c])
                return x[c] < y[c];
        return a < b;
    };
    std::vector<int> ordem(n), juntas(n);
    for (size_t l = 0; l < n; ++l)
        ordem[l] = int(l);
    std::vector<std::pair<int, int>> trechos;
    std::mutex guardaTrechos;
    EmPartes(int(n), [&](int inicio, int fim) {
        std::sort(ordem.begin() + inicio, ordem.begin() + fim, antes);
        const std::lock_guard<std::mutex> l(guardaTrechos);
        trechos.emplace_back(inicio, fim);
    });
    std::sort(trechos.begin(), trechos.end());
    // Neighbouring slices merged two by two, each pair on a thread.
    while (trechos.size() > 1) {
        std::vector<std::pair<int, int>> maiores((trechos.size() + 1) / 2);
        EmParalelo(int(maiores.size()), [&](int t) {
            const auto [inicio, meio] = trechos[size_t(2 * t)];
            const int fim = size_t(2 * t + 1) < trechos.size() ? trechos[size_t(2 * t + 1)].second : meio;
            std::merge(ordem.begin() + inicio, ordem.begin() + meio, ordem.begin() + meio, ordem.begin() + fim,
                       juntas.begin() + inicio, antes);
            maiores[size_t(t)] = {inicio, fim};
        });
        ordem.swap(juntas);
        trechos = std::move(maiores);
    }
    // Each row's values moved to new memory in the new order: a report then
    // walks its rows through memory in one direction, instead of jumping
    // to wherever a row was read, and they are freed in that order too.
    QVector<Registro> ordenadas(static_cast<qsizetype>(n));
    Registro *novas = ordenadas.data(), *velhas = linhas.data();
    EmPartes(int(n), [&](int inicio, int fim) {
        for (int p = inicio; p < fim; ++p) {
            Registro &velha = velhas[ordem[size_t(p)]];
            Registro &nova = novas[p];
            nova.reserve(velha.size());
            for (QVariant &v : velha)
                nova.append(std::move(v));
        }
    });
    linhas = std::move(ordenadas);
}
