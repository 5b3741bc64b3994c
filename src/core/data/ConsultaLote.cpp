#include "data/ConsultaLote.h"

#include "data/Erros.h"
#include "data/Sql.h"

#include <QByteArray>
#include <QHash>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <algorithm>
#include <charconv>
#include <libpq-fe.h>

namespace {

PGresult *ResultadoPq(const QSqlQuery &q)
{
    if (!q.result())
        return nullptr;
    const QVariant v = q.result()->handle();
    // The driver registers the handle under libpq's struct name.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGresult*") != 0 && qstrcmp(v.typeName(), "pg_result*") != 0))
        return nullptr;
    return *static_cast<PGresult *const *>(v.constData());
}

// "-123.45": up to fourteen integer digits and four decimals, the form the
// server writes a NUMERIC(19,4) in; anything else goes the general way.
bool MoedaDoTexto(const char *s, int n, Moeda &m)
{
    int i = 0;
    const bool negativo = n > 0 && s[0] == '-';
    if (negativo)
        ++i;
    int64_t inteiro = 0, fracao = 0;
    int digitos = 0, casas = 0;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (++digitos > 14)
            return false;
        inteiro = inteiro * 10 + (s[i] - '0');
    }
    if (i < n && s[i] == '.') {
        for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
            if (++casas > Moeda::Casas)
                return false;
            fracao = fracao * 10 + (s[i] - '0');
        }
    }
    if (i != n || digitos + casas == 0)
        return false;
    for (int k = casas; k < Moeda::Casas; ++k)
        fracao *= 10;
    const int64_t bruto = inteiro * Moeda::Escala + fracao;
    m = Moeda::DeBruto(negativo ? -bruto : bruto);
    return true;
}

enum class TLeitura { Inteiro, Valor, Texto, Driver };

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

void TConsultaLote::Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas)
{
    QSqlQuery q = Executa(SQL, Parametros, Conexao);
    const QSqlRecord rec = q.record();
    const int colunas = rec.count();
    for (int i = 0; i < colunas; ++i) {
        nomes << rec.fieldName(i);
        tipos << TipoCampoDoBanco(rec.field(i).typeID(), rec.field(i).metaType(), rec.field(i).precision());
        if (rec.field(i).metaType().id() == QMetaType::QString && rec.field(i).length() > 0)
            m_tamanhos.insert(rec.fieldName(i).toLower(), rec.field(i).length());
    }
    PGresult *r = ResultadoPq(q);
    const int total = r ? PQntuples(r) : 0;
    if (!r || PQnfields(r) != colunas || q.size() != total) {
        // Not the driver this reads: row by row through it.
        while (q.next()) {
            Registro reg(colunas);
            for (int i = 0; i < colunas; ++i)
                reg[i] = ValorCampoDoBanco(q.value(i), tipos[i]);
            linhas.push_back(std::move(reg));
        }
        if (!Ordem.isEmpty())
            Ordena(nomes, tipos, linhas);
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
            else if (oid == 1700 && tipos[i] == TTipoCampo::Numerico)
                leitura[i] = TLeitura::Valor;
            else if ((oid == 25 || oid == 1042 || oid == 1043) && (v.isNull() || v.metaType().id() == QMetaType::QString))
                leitura[i] = TLeitura::Texto;
        }
    }
    // Values seen before, by their text: repeated names and dates are held
    // once and converted once.
    std::vector<QHash<QByteArray, QVariant>> vistos(colunas);
    constexpr int LimiteVistos = 100000;
    const auto doDriver = [&](int linha, int i) {
        q.seek(linha);
        return ValorCampoDoBanco(q.value(i), tipos[i]);
    };
    linhas.reserve(total);
    for (int linha = 0; linha < total; ++linha) {
        Registro reg(colunas);
        for (int i = 0; i < colunas; ++i) {
            if (PQgetisnull(r, linha, i))
                continue;
            const char *s = PQgetvalue(r, linha, i);
            const int n = PQgetlength(r, linha, i);
            switch (leitura[i]) {
            case TLeitura::Inteiro: {
                int v = 0;
                const auto [fim, erro] = std::from_chars(s, s + n, v);
                reg[i] = erro == std::errc() && fim == s + n ? QVariant(v) : doDriver(linha, i);
                break;
            }
            case TLeitura::Valor: {
                Moeda m;
                reg[i] = MoedaDoTexto(s, n, m) ? QVariant::fromValue(m) : doDriver(linha, i);
                break;
            }
            case TLeitura::Texto:
            case TLeitura::Driver: {
                QHash<QByteArray, QVariant> &h = vistos[i];
                const auto achado = h.constFind(QByteArray::fromRawData(s, n));
                if (achado != h.cend()) {
                    reg[i] = *achado;
                    break;
                }
                reg[i] = leitura[i] == TLeitura::Texto ? QVariant(QString::fromUtf8(s, n)) : doDriver(linha, i);
                if (h.size() < LimiteVistos)
                    h.insert(QByteArray(s, n), reg[i]);
                break;
            }
            }
        }
        linhas.push_back(std::move(reg));
    }
    if (!Ordem.isEmpty())
        Ordena(nomes, tipos, linhas);
}

void TConsultaLote::Ordena(const QStringList &nomes, const QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) const
{
    std::vector<int> colunas;
    for (const QString &nome : Ordem) {
        int i = 0;
        while (i < nomes.size() && nomes[i].compare(nome, Qt::CaseInsensitive) != 0)
            ++i;
        if (i == nomes.size())
            throw EErro(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
        if (tipos[i] != TTipoCampo::Inteiro && tipos[i] != TTipoCampo::Numerico && tipos[i] != TTipoCampo::Data
            && tipos[i] != TTipoCampo::DataHora)
            throw EErro(QStringLiteral("O campo '%1' não é número nem data.").arg(nome));
        colunas.push_back(i);
    }
    // Two numbers a column: null or not (nulls last), then the value.
    const size_t k = 2 * colunas.size(), n = size_t(linhas.size());
    std::vector<int64_t> chaves(n * k);
    for (size_t l = 0; l < n; ++l)
        for (size_t c = 0; c < colunas.size(); ++c) {
            const QVariant &v = linhas[qsizetype(l)][colunas[c]];
            const bool nulo = v.isNull() || !v.isValid();
            chaves[l * k + 2 * c] = nulo ? 1 : 0;
            chaves[l * k + 2 * c + 1] = nulo ? 0 : ChaveOrdem(v, tipos[colunas[c]]);
        }
    std::vector<int> ordem(n);
    for (size_t l = 0; l < n; ++l)
        ordem[l] = int(l);
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        return std::lexicographical_compare(&chaves[size_t(a) * k], &chaves[size_t(a) * k] + k, &chaves[size_t(b) * k],
                                            &chaves[size_t(b) * k] + k);
    });
    QVector<Registro> ordenadas;
    ordenadas.reserve(qsizetype(n));
    for (int l : ordem)
        ordenadas.push_back(std::move(linhas[l]));
    linhas = std::move(ordenadas);
}
