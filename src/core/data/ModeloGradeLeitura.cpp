#include "data/ModeloGrade.h"

#include "data/Erros.h"
#include "data/ModeloGradeInterno.h"
#include "data/Conexao.h"

#include <libpq-fe.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

using namespace ModeloGradeInterno;

// Statements of the grid model: what a page reads, and the counts and
// estimates of the rows between positions.

QString TModeloGrade::Ident(int coluna) const
{
    // The name comes from the server's own description of the result, so it
    // is quoted exactly as the server spelled it.
    QString nome = m_nomes.value(coluna);
    return '"' + nome.replace('"', QStringLiteral("\"\"")) + '"';
}

QList<int> TModeloGrade::ColunasPosicao() const
{
    QList<int> colunas = m_colunasOrdem;
    for (int k : m_chave)
        if (!colunas.contains(k))
            colunas << k;
    return colunas;
}

namespace {
// Direction of each position column: the sort columns' own, the key's
// following the last sort column's (so a one-direction order can use an
// index and a row comparison).
QList<bool> Direcoes(const TOrdemGrade &ordem, int colunas, bool inversa)
{
    QList<bool> d;
    for (int i = 0; i < colunas; ++i) {
        const bool desc = i < ordem.size() ? ordem[i].Descendente : (!ordem.isEmpty() && ordem.last().Descendente);
        d << (desc != inversa);
    }
    return d;
}
} // namespace

QString TModeloGrade::OrdemSql(bool inversa) const
{
    const QList<int> colunas = ColunasPosicao();
    const QList<bool> desc = Direcoes(m_ordem, int(colunas.size()), inversa);
    QStringList partes;
    // The server's default places NULL after every value ascending and
    // before every value descending, so the inverse order is its exact mirror.
    for (int i = 0; i < colunas.size(); ++i)
        partes << QStringLiteral("k_grade.") + Ident(colunas[i]) + (desc[i] ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return Junta(partes, ", ");
}

QString TModeloGrade::SelecaoLinhas(bool soPosicao) const
{
    // Only the position serves to find a row: an index that holds the sort
    // columns and the key then answers without visiting the table.
    QStringList colunas;
    if (!soPosicao)
        colunas << QStringLiteral("k_grade.*");
    for (int c : ColunasPosicao())
        colunas << QStringLiteral("CAST(k_grade.%1 AS TEXT) AS k_posicao%2").arg(Ident(c)).arg(colunas.size());
    QString s = QStringLiteral("SELECT ") + Junta(colunas, ", ");
    return s + QStringLiteral(" FROM (") + m_sql + QStringLiteral(") AS k_grade");
}

// The rows after `posicao` in the grid's order (before it with `inversa`),
// as conditions to be read one after the other in that order. NULL counts as
// larger than every value, as the server sorts it.
QList<TModeloGrade::Trecho> TModeloGrade::TrechosDepois(const QVariantList &posicao, bool inversa,
                                                        bool inclusive) const
{
    const QList<int> colunas = ColunasPosicao();
    const QList<bool> desc = Direcoes(m_ordem, int(colunas.size()), inversa);
    int n = 0;
    auto marca = [&n](TParametros &p, const QVariant &v) {
        const QString nome = QStringLiteral("k_p%1").arg(n++);
        p.Adiciona(nome, v);
        return ':' + nome;
    };

    if (m_colunasOrdem.size() <= 1) {
        // One sort column (or none) and the key, all in one direction: row
        // comparisons an index can serve; the key is never null.
        const int nOrdem = int(m_colunasOrdem.size());
        const bool d = desc.value(0);
        const QString op = (d ? QStringLiteral("<") : QStringLiteral(">")) + (inclusive ? QStringLiteral("=") : QString());
        auto linha = [&](int de, TParametros &p) {
            QStringList esq, dir;
            for (int i = de; i < colunas.size(); ++i) {
                esq << Ident(colunas[i]);
                dir << marca(p, posicao[i]);
            }
            return QStringLiteral("(%1) %2 (%3)").arg(Junta(esq, ", "), op, Junta(dir, ", "));
        };
        auto compara = [&](int de, TParametros &p) {
            // A date first: "d >= x AND (d > x OR (rest) >= (...))", the same
            // rows. The planner then joins "d >= x" to a period the statement
            // already holds on d, where a row comparison would be counted as
            // a second, independent cut of the rows and a page of a small
            // share (a tied login's) be taken for fewer rows than the page.
            const TTipoCampo tipo = m_tipos.value(colunas.value(de));
            if (colunas.size() - de < 2 || (tipo != TTipoCampo::Data && tipo != TTipoCampo::DataHora))
                return linha(de, p);
            const QString c = Ident(colunas[de]);
            const QString estrito = d ? QStringLiteral("<") : QStringLiteral(">");
            const QString resto = linha(de + 1, p);
            const QString primeiro = marca(p, posicao[de]);
            return QStringLiteral("(%1 %2= %3 AND (%1 %2 %4 OR %5))")
                .arg(c, estrito, primeiro, marca(p, posicao[de]), resto);
        };
        Trecho t;
        if (nOrdem == 0 || colunas.size() == 1) {
            if (nOrdem == 1 && posicao[0].isNull())
                return {};  // a sort column that is the whole key is never null
            t.Condicao = compara(0, t.Parametros);
            return {t};
        }
        const QString c = Ident(colunas[0]);
        if (!posicao[0].isNull()) {
            t.Condicao = compara(0, t.Parametros);
            if (d)
                return {t};  // NULLs come first descending: all before
            return {t, Trecho{c + QStringLiteral(" IS NULL"), {}}};
        }
        t.Condicao = c + QStringLiteral(" IS NULL AND ") + compara(1, t.Parametros);
        if (!d)
            return {t};  // NULLs are last ascending
        return {t, Trecho{c + QStringLiteral(" IS NOT NULL"), {}}};
    }

    // Several sort columns, or mixed directions: the condition spelled out,
    // column by column.
    Trecho t;
    QString depois = inclusive ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    for (int i = int(colunas.size()) - 1; i >= 0; --i) {
        const QString c = Ident(colunas[i]);
        const QVariant &v = posicao[i];
        QString maior, igual;
        if (v.isNull()) {
            maior = desc[i] ? c + QStringLiteral(" IS NOT NULL") : QString();
            igual = c + QStringLiteral(" IS NULL");
        } else {
            const QString m = marca(t.Parametros, v);
            maior = desc[i] ? QStringLiteral("%1 < %2").arg(c, m)
                            : QStringLiteral("(%1 > %2 OR %1 IS NULL)").arg(c, m);
            igual = QStringLiteral("%1 = %2").arg(c, marca(t.Parametros, v));
        }
        QString resto = depois == QLatin1String("FALSE") ? QString()
                        : depois == QLatin1String("TRUE") ? igual
                                                          : QStringLiteral("(%1 AND %2)").arg(igual, depois);
        if (maior.isEmpty())
            depois = resto.isEmpty() ? QStringLiteral("FALSE") : resto;
        else
            depois = resto.isEmpty() ? maior : QStringLiteral("(%1 OR %2)").arg(maior, resto);
    }
    if (depois == QLatin1String("FALSE"))
        return {};
    t.Condicao = depois;
    return {t};
}

// The driver's record() asks the server for the name of every table the
// columns come from, a round trip per table on every page: the count comes
// from libpq's result when the driver gives it.
int ModeloGradeInterno::ColunasDoResultado(const QSqlQuery &q)
{
    if (const PGresult *resultado = ResultadoPq(q))
        return PQnfields(resultado);
    return q.record().count();
}

QString TModeloGrade::SqlPrimeiraPagina(TParametros &parametros) const
{
    for (const auto &[nome, valor] : m_parametros.Itens())
        parametros.Adiciona(nome, valor);
    parametros.Adiciona(QStringLiteral("k_limite"), TamanhoPagina + 1);
    return SelecaoLinhas(false) + QStringLiteral(" ORDER BY ") + OrdemSql(false) + QStringLiteral(" LIMIT :k_limite");
}

QVector<TModeloGrade::Linha> TModeloGrade::Le(const QString &condicao, const TParametros &extra, bool inversa,
                                              int limite, int deslocamento, bool soPosicao) const
{
    QString sql = SelecaoLinhas(soPosicao);
    if (!condicao.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicao;
    sql += QStringLiteral(" ORDER BY ") + OrdemSql(inversa) + QStringLiteral(" LIMIT :k_limite");
    TParametros p = m_parametros;
    for (const auto &[nome, valor] : extra.Itens())
        p.Adiciona(nome, valor);
    p.Adiciona(QStringLiteral("k_limite"), std::max(0, limite));
    if (deslocamento > 0) {
        sql += QStringLiteral(" OFFSET :k_deslocamento");
        p.Adiciona(QStringLiteral("k_deslocamento"), deslocamento);
    }
    QSqlQuery q;
    ExecutaLeitura([&] { q = ExecutaPreparado(sql, p, m_conexao, true); });
    const int colunas = soPosicao ? 0 : int(m_nomes.size());
    const int posicoes = int(ColunasPosicao().size());
    if (ColunasDoResultado(q) != colunas + posicoes) {
        // The statement's objects changed since its columns were learnt:
        // no value goes into another column's place.
        EsqueceDescricao();
        throw EErro(QStringLiteral("As colunas da consulta mudaram no servidor; abra a consulta de novo."));
    }
    QVector<Linha> linhas;
    linhas.reserve(std::min(limite, 10000));
    while (q.next()) {
        Linha l;
        l.Valores.resize(colunas);
        for (int c = 0; c < colunas; ++c)
            l.Valores[c] = TDataSet::ValorCampoDoBanco(q.value(c), m_tipos[c]);
        for (int i = 0; i < posicoes; ++i) {
            const QVariant v = q.value(colunas + i);
            l.Posicao << (v.isNull() ? QVariant() : QVariant(v.toString()));
        }
        linhas.push_back(std::move(l));
    }
    return linhas;
}

QVector<TModeloGrade::Linha> TModeloGrade::LeDepois(const QVariantList &posicao, bool inversa, bool inclusive,
                                                    int limite) const
{
    QVector<Linha> linhas;
    for (const Trecho &t : TrechosDepois(posicao, inversa, inclusive)) {
        if (linhas.size() >= limite)
            break;
        linhas += Le(t.Condicao, t.Parametros, inversa, limite - int(linhas.size()));
    }
    return linhas;
}

qlonglong TModeloGrade::ContaTrechos(const QList<Trecho> &trechos, qlonglong limite) const
{
    // With a limit the count stops there: cheap however many rows follow.
    qlonglong n = 0;
    for (const Trecho &t : trechos) {
        if (limite >= 0 && n >= limite)
            break;
        TParametros p = m_parametros;
        for (const auto &[nome, valor] : t.Parametros.Itens())
            p.Adiciona(nome, valor);
        QString sql = QStringLiteral("SELECT COUNT(*) FROM (%1) AS k_grade WHERE %2").arg(m_sql, t.Condicao);
        if (limite >= 0) {
            sql = QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM (%1) AS k_grade WHERE %2 LIMIT :k_teto) AS k_conta")
                      .arg(m_sql, t.Condicao);
            p.Adiciona(QStringLiteral("k_teto"), limite - n);
        }
        QSqlQuery q;
        ExecutaLeitura([&] { q = ExecutaPreparado(sql, p, m_conexao, true); });
        n += q.next() ? q.value(0).toLongLong() : 0;
    }
    return n;
}

// The planner's estimate of the rows the conditions select; -1 when there is
// none (the statement has parameters of its own, or the server declined).
qlonglong TModeloGrade::EstimaTrechos(const QList<Trecho> &trechos) const
{
    if (!m_parametros.Vazio())
        return -1;
    TConexao &c = m_conexao ? *m_conexao : ConexaoAtual();
    const QSqlDriver *driver = c.Banco().driver();
    // EXPLAIN cannot be prepared, so the values go in as the driver's own
    // quoted literals (as it sends bound values); only placeholders outside
    // quoted names are replaced.
    static const QRegularExpression marcas(QStringLiteral("\"(?:[^\"]|\"\")*\"|:(k_p\\d+)(?![0-9])"));
    qlonglong n = 0;
    for (const Trecho &t : trechos) {
        QHash<QString, QString> literais;
        for (const auto &[nome, valor] : t.Parametros.Itens()) {
            const QVariant v = ValorParaBanco(valor);
            QSqlField campo(QString(), QMetaType(QMetaType::QString));
            campo.setValue(v.isNull() ? QVariant() : QVariant(v.toString()));
            literais.insert(nome.toLower(), driver->formatValue(campo));
        }
        QString condicao;
        qsizetype de = 0;
        for (auto it = marcas.globalMatch(t.Condicao); it.hasNext();) {
            const auto m = it.next();
            if (m.capturedStart(1) < 0)
                continue;
            const auto literal = literais.constFind(m.captured(1).toLower());
            if (literal == literais.constEnd())
                return -1;
            condicao += t.Condicao.mid(de, m.capturedStart(0) - de) + *literal;
            de = m.capturedEnd(0);
        }
        condicao += t.Condicao.mid(de);
        try {
            QString plano;
            ExecutaLeitura([&] {
                plano = ValorUnico(QStringLiteral("EXPLAIN (FORMAT JSON) SELECT 1 FROM (%1) AS k_grade WHERE %2").arg(m_sql, condicao),
                                   {}, m_conexao)
                            .toString();
            });
            const QJsonValue linhas = QJsonDocument::fromJson(plano.toUtf8()).array().at(0)[QStringLiteral("Plan")]
                                                                                       [QStringLiteral("Plan Rows")];
            if (!linhas.isDouble())
                return -1;
            n += qlonglong(linhas.toDouble());
        } catch (const EErroBanco &e) {
            qWarning("Estimativa da grade falhou: %s", e.what());
            return -1;
        }
    }
    return n;
}
