#include "data/ModeloGrade.h"

#include "data/Erros.h"
#include "Formatos.h"
#include "URotinas.h"

#include "data/Conexao.h"

#include <libpq-fe.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {
// Display text of a cell: the column's mask, or the system's usual one for
// its kind of value.
QString FormataPadrao(const QVariant &v, TTipoCampo tipo, const QString &mascara)
{
    switch (tipo) {
    case TTipoCampo::Numerico:
        return FormataNumero(mascara.isEmpty() ? QStringLiteral("#,##0.00") : mascara, Moeda::DeVariant(v));
    case TTipoCampo::Real:
        return FormataNumero(mascara.isEmpty() ? QStringLiteral("#,##0.00") : mascara, v.toDouble());
    case TTipoCampo::Inteiro:
    case TTipoCampo::InteiroCurto:
        return mascara.isEmpty() ? v.toString() : FormataNumero(mascara, v.toDouble());
    case TTipoCampo::Data:
        return FormataDataHora(mascara.isEmpty() ? QStringLiteral("dd/mm/yyyy") : mascara, v.toDate());
    case TTipoCampo::DataHora:
        return FormataDataHora(mascara.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:mm") : mascara, v.toDateTime());
    case TTipoCampo::Texto: {
        // A CNPJ or CPF kept as its digits shows with its punctuation; any
        // other text in the column shows as it is.
        const QString t = v.toString().trimmed();
        static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
        if (mascara == QLatin1String("CNPJ") && t.size() == 14 && digitos.match(t).hasMatch())
            return FormataCnpj(t);
        if (mascara == QLatin1String("CPF") && t.size() == 11 && digitos.match(t).hasMatch())
            return FormataCpf(t);
        return v.toString();
    }
    default:
        return v.toString();
    }
}

QString Junta(const QStringList &partes, const char *separador)
{
    return partes.join(QLatin1String(separador));
}

// Rows are read one beyond what is wanted, to know whether more follow;
// true when they do, and the extra row is dropped.
template <typename T>
bool Corta(QVector<T> &lidas, int quer)
{
    if (lidas.size() <= quer)
        return false;
    lidas.resize(quer);
    return true;
}
} // namespace

std::function<QString(const QVariant &, TTipoCampo, const QString &)> TModeloGrade::Formatador = FormataPadrao;

TModeloGrade::TModeloGrade(QObject *pai) : QAbstractTableModel(pai)
{
    auto avisa = [this] { emit LinhasMudaram(m_linhas); };
    connect(this, &QAbstractItemModel::rowsInserted, this, avisa);
    connect(this, &QAbstractItemModel::rowsRemoved, this, avisa);
    connect(this, &QAbstractItemModel::modelReset, this, avisa);
}

// ---------------------------------------------------------------- statements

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
        auto compara = [&](int de, TParametros &p) {
            QStringList esq, dir;
            for (int i = de; i < colunas.size(); ++i) {
                esq << Ident(colunas[i]);
                dir << marca(p, posicao[i]);
            }
            return QStringLiteral("(%1) %2 (%3)").arg(Junta(esq, ", "), op, Junta(dir, ", "));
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

namespace {
// How many columns a result has. The driver's record() asks the server for
// the name of every table the columns come from, a round trip per table on
// every page: the count comes from libpq's result when the driver gives it.
int ColunasDoResultado(const QSqlQuery &q)
{
    if (const PGresult *resultado = ResultadoPq(q))
        return PQnfields(resultado);
    return q.record().count();
}
} // namespace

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
    ExecutaLeitura([&] { q = ExecutaPreparado(sql, p, m_conexao); });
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
        ExecutaLeitura([&] { q = ExecutaPreparado(sql, p, m_conexao); });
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

// ---------------------------------------------------------------- the window

void TModeloGrade::LimpaJanela() const
{
    m_janela.clear();
    m_inicio = 0;
    m_fimAncorado = false;
    m_primeiraReal = m_ultimaReal = m_haAntes = m_haDepois = m_inicioEstimado = false;
}

const TModeloGrade::Linha *TModeloGrade::LinhaEm(int linha) const
{
    if (!m_aberto || linha < 0 || linha >= m_linhas)
        return nullptr;
    int fim = m_inicio + int(m_janela.size());
    if (linha >= m_inicio && linha < fim)
        return &m_janela[linha - m_inicio];
    // Rows past a known end wait for the count's correction.
    if ((m_ultimaReal && linha >= fim) || (m_primeiraReal && linha < m_inicio))
        return nullptr;
    const int perto = 2 * std::max(1, TamanhoPagina);
    if (!m_janela.isEmpty() && linha >= fim && linha < fim + perto)
        EstendeFrente(linha);
    else if (!m_janela.isEmpty() && linha < m_inicio && linha >= m_inicio - perto)
        EstendeTras(linha);
    else
        Ancora(linha);
    fim = m_inicio + int(m_janela.size());
    if (linha >= m_inicio && linha < fim)
        return &m_janela[linha - m_inicio];
    return nullptr;
}

// Reads after the window's last row, by key: rows that others inserted or
// deleted elsewhere do not shift what comes next.
void TModeloGrade::EstendeFrente(int ate) const
{
    const int fim = m_inicio + int(m_janela.size());
    const int quer = std::max({ate + 1 - fim, std::min(TamanhoPagina, m_linhas - fim), 1});
    QVector<Linha> novas = LeDepois(m_janela.last().Posicao, false, false, quer + 1);
    const bool mais = Corta(novas, quer);
    m_janela += novas;
    const int novoFim = m_inicio + int(m_janela.size());
    if (!mais) {
        m_ultimaReal = true;
        if (novoFim != m_linhas)
            AgendaCorrecao();
    } else if (novoFim >= m_linhas) {
        m_haDepois = true;
        AgendaCorrecao();
    }
    Recorta(true);
}

void TModeloGrade::EstendeTras(int ate) const
{
    const int quer = std::max({m_inicio - ate, std::min(TamanhoPagina, m_inicio), 1});
    QVector<Linha> novas = LeDepois(m_janela.first().Posicao, true, false, quer + 1);
    const bool mais = Corta(novas, quer);
    const int lidas = int(novas.size());
    std::reverse(novas.begin(), novas.end());
    novas += m_janela;
    m_janela = std::move(novas);
    m_inicio -= lidas;
    if (!mais) {
        m_primeiraReal = true;
        if (m_inicio != 0)
            AgendaCorrecao();
    } else if (m_inicio <= 0) {
        m_haAntes = true;
        AgendaCorrecao();
    }
    Recorta(false);
}

// A row far from the window: the window starts over around it. Only here is
// a row found by its number (from either end, or by OFFSET in the middle);
// scrolling on from it goes by key again.
void TModeloGrade::Ancora(int linha) const
{
    LimpaJanela();
    const int n = std::max(1, TamanhoPagina);
    if (linha < n) {
        if (!LeInicio(std::max(n, linha + 1))) {
            if (int(m_janela.size()) != m_linhas)
                AgendaCorrecao();
        } else if (int(m_janela.size()) >= m_linhas) {
            m_haDepois = true;
            AgendaCorrecao();
        }
    } else if (linha >= m_linhas - n) {
        const int quer = m_linhas - std::min(linha, m_linhas - n);
        QVector<Linha> lidas = Le(QString(), {}, true, quer + 1);
        const bool mais = Corta(lidas, quer);
        std::reverse(lidas.begin(), lidas.end());
        m_janela = std::move(lidas);
        m_inicio = m_linhas - int(m_janela.size());
        m_ultimaReal = true;
        if (!mais) {
            // The whole result is shorter than counted.
            m_primeiraReal = true;
            if (m_inicio != 0)
                AgendaCorrecao();
        }
    } else {
        const int inicio = std::max(0, linha - n / 2);
        const QVector<Linha> ancora = Le(QString(), {}, false, 1, inicio, true);
        QVector<Linha> lidas;
        if (!ancora.isEmpty())
            lidas = LeDepois(ancora.first().Posicao, false, true, n);
        if (lidas.isEmpty()) {
            // Others deleted so many rows that this one is past the end.
            LimpaJanela();
            auto *self = const_cast<TModeloGrade *>(this);
            self->m_contagemPendente = true;
            self->AgendaContagem();
            return;
        }
        m_inicio = inicio;
        m_janela = std::move(lidas);
        if (m_janela.size() < n) {
            // Others deleted rows since the count: the end is nearer.
            m_ultimaReal = true;
            AgendaCorrecao();
        }
    }
    Recorta(linha - m_inicio >= int(m_janela.size()) / 2);
}

void TModeloGrade::Recorta(bool manterFim) const
{
    const int maximo = std::max(3, MaximoPaginas) * std::max(1, TamanhoPagina);
    const int sobra = int(m_janela.size()) - maximo;
    if (sobra <= 0)
        return;
    if (manterFim) {
        m_janela.remove(0, sobra);
        m_inicio += sobra;
        m_primeiraReal = m_haAntes = false;
    } else {
        m_janela.resize(maximo);
        m_ultimaReal = m_haDepois = false;
    }
}

void TModeloGrade::AgendaCorrecao() const
{
    if (m_correcaoAgendada)
        return;
    m_correcaoAgendada = true;
    auto *self = const_cast<TModeloGrade *>(this);
    const int geracao = m_geracao;
    QTimer::singleShot(0, self, [self, geracao] {
        if (geracao != self->m_geracao || !self->m_correcaoAgendada)
            return;
        try {
            self->AplicaCorrecoes();
        } catch (const EErro &e) {
            qWarning("Correção da grade falhou: %s", e.what());
        }
    });
}

void TModeloGrade::AplicaCorrecoes()
{
    m_correcaoAgendada = false;
    if (!m_aberto || m_janela.isEmpty())
        return;
    // A window placed at an estimate: the rows before it counted, the rows
    // before and after it shifted by the estimate's error.
    if (m_inicioEstimado) {
        m_inicioEstimado = false;
        m_haAntes = false;
        const qlonglong antes = m_primeiraReal ? 0 : ContaTrechos(TrechosDepois(m_janela.first().Posicao, true, false));
        const int erro = int(std::min<qlonglong>(antes, INT_MAX - m_linhas)) - m_inicio;
        const int fimAntes = m_inicio + int(m_janela.size());
        const bool movida = erro != 0 && !m_ultimaReal && !m_contagemPendente && fimAntes + erro <= m_linhas;
        if (movida) {
            // The count stands: the window's rows move, and a view's current
            // row with them, without inserting and removing rows in a view of
            // this many.
            emit layoutAboutToBeChanged();
            const QModelIndexList velhos = persistentIndexList();
            QModelIndexList novos;
            novos.reserve(velhos.size());
            for (const QModelIndex &i : velhos)
                novos << index(std::clamp(i.row() + erro, 0, m_linhas - 1), i.column());
            m_inicio += erro;
            changePersistentIndexList(velhos, novos);
            emit layoutChanged();
        } else if (erro > 0) {
            beginInsertRows(QModelIndex(), 0, erro - 1);
            m_inicio += erro;
            m_linhas += erro;
            endInsertRows();
        } else if (erro < 0) {
            beginRemoveRows(QModelIndex(), 0, -erro - 1);
            m_inicio += erro;
            m_linhas += erro;
            endRemoveRows();
        }
        const int fimJanela = m_inicio + int(m_janela.size());
        if (!movida && !m_ultimaReal && !m_contagemPendente) {
            const int sobra = std::min(erro, m_linhas - fimJanela);
            if (sobra > 0) {
                beginRemoveRows(QModelIndex(), m_linhas - sobra, m_linhas - 1);
                m_linhas -= sobra;
                endRemoveRows();
            } else if (erro < 0) {
                beginInsertRows(QModelIndex(), m_linhas, m_linhas - erro - 1);
                m_linhas -= erro;
                endInsertRows();
            }
        }
    }
    // Rows deleted before the window: the numbering shifts up.
    if (m_primeiraReal && m_inicio > 0) {
        beginRemoveRows(QModelIndex(), 0, m_inicio - 1);
        m_linhas -= m_inicio;
        m_inicio = 0;
        endRemoveRows();
    }
    // Rows inserted before a window that starts at the top.
    if (m_haAntes) {
        m_haAntes = false;
        const qlonglong antes = ContaTrechos(TrechosDepois(m_janela.first().Posicao, true, false));
        if (antes > m_inicio) {
            const int novas = int(std::min<qlonglong>(antes - m_inicio, INT_MAX - m_linhas));
            beginInsertRows(QModelIndex(), 0, novas - 1);
            m_inicio += novas;
            m_linhas += novas;
            endInsertRows();
        }
    }
    const int fim = m_inicio + int(m_janela.size());
    if (m_ultimaReal && fim < m_linhas) {
        beginRemoveRows(QModelIndex(), fim, m_linhas - 1);
        m_linhas = fim;
        endRemoveRows();
    } else if (m_ultimaReal && fim > m_linhas) {
        beginInsertRows(QModelIndex(), m_linhas, fim - 1);
        m_linhas = fim;
        endInsertRows();
    }
    if (m_haDepois) {
        m_haDepois = false;
        const qlonglong depois = ContaTrechos(TrechosDepois(m_janela.last().Posicao, false, false));
        const qlonglong total = std::min<qlonglong>(fim + depois, INT_MAX);
        if (total > m_linhas) {
            beginInsertRows(QModelIndex(), m_linhas, int(total) - 1);
            m_linhas = int(total);
            endInsertRows();
        }
    }
}

// ---------------------------------------------------------------- opening

int TModeloGrade::IndiceResultado(const QString &nome) const
{
    for (int i = 0; i < m_nomes.size(); ++i)
        if (m_nomes[i].compare(nome.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    throw EErro(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
}

void TModeloGrade::Abre(const QString &sql, const QStringList &chave, const TOrdemGrade &ordem,
                        const TParametros &parametros, TConexao *conexao)
{
    beginResetModel();
    ++m_geracao;
    m_aberto = false;
    m_contagemPendente = false;
    m_linhas = 0;
    m_nomes.clear();
    m_tipos.clear();
    m_visiveis.clear();
    m_chave.clear();
    m_ordem.clear();
    m_colunasOrdem.clear();
    LimpaJanela();
    try {
        m_sql = sql.trimmed();
        while (m_sql.endsWith(';'))
            m_sql.chop(1);
        m_parametros = parametros;
        m_conexao = conexao;
        if (chave.isEmpty())
            throw EErro(QStringLiteral("A grade precisa das colunas que identificam cada linha."));
        // The result's own columns: the only names the order may use.
        const TDescricao &d = Descricao();
        for (int i = 0; i < d.Nomes.size(); ++i) {
            m_nomes << d.Nomes[i];
            m_tipos << d.Tipos[i];
            if (!m_ocultos.contains(d.Nomes[i].toLower()))
                m_visiveis << i;
        }
        for (const QString &c : chave)
            m_chave << IndiceResultado(c);
        for (const TOrdemCampo &o : ordem) {
            const int i = IndiceResultado(o.Campo);
            m_colunasOrdem << i;
            m_ordem << TOrdemCampo{m_nomes[i], o.Descendente};
        }
        m_aberto = true;
        const bool noFim = AbreNoFim;
        AbreNoFim = false;
        if (noFim)
            CarregaFim();
        else
            CarregaInicio();
    } catch (...) {
        // The statement's objects may have changed since its columns were
        // learnt: the next open learns them again.
        EsqueceDescricao();
        m_aberto = false;
        m_nomes.clear();
        m_tipos.clear();
        m_visiveis.clear();
        LimpaJanela();
        endResetModel();
        throw;
    }
    endResetModel();
    AgendaContagem();
}

namespace {
// Columns of the statements grids have opened, per session: a refresh or a
// filter change runs the page query alone.
QHash<QString, TModeloGrade::TDescricao> &Descricoes()
{
    static QHash<QString, TModeloGrade::TDescricao> d;
    return d;
}
} // namespace

QString TModeloGrade::ChaveDescricao() const
{
    TConexao &c = m_conexao ? *m_conexao : ConexaoAtual();
    return c.Nome() + QLatin1Char('\x1f') + QString::number(c.Sessao()) + QLatin1Char('\x1f') + m_sql;
}

namespace {
// The statement with its ":Nome" markers turned into the server's "$n", as
// the driver turns them when it prepares a statement: one number per marker,
// none inside quotes or in a "::" cast.
QByteArray ComMarcadoresDoServidor(const QString &sql)
{
    const auto letra = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
    };
    QString r;
    r.reserve(sql.size() + 16);
    QChar aspa;
    int n = 0;
    for (qsizetype i = 0; i < sql.size();) {
        const QChar ch = sql.at(i);
        if (!aspa.isNull()) {
            if (ch == aspa)
                aspa = QChar();
            r += ch;
            ++i;
        } else if (ch == u':' && (i == 0 || sql.at(i - 1) != u':') && i + 1 < sql.size() && letra(sql.at(i + 1))) {
            qsizetype fim = i + 2;
            while (fim < sql.size() && letra(sql.at(fim)))
                ++fim;
            r += u'$' + QString::number(++n);
            i = fim;
        } else {
            if (ch == u'\'' || ch == u'"' || ch == u'`')
                aspa = ch;
            else if (ch == u'?')
                return {};  // a marker of another kind: the driver's reading is not this one's
            r += ch;
            ++i;
        }
    }
    return r.toUtf8();
}

struct TResultadoPq {
    PGresult *r;
    explicit TResultadoPq(PGresult *resultado) : r(resultado) {}
    ~TResultadoPq() { PQclear(r); }
    TResultadoPq(const TResultadoPq &) = delete;
    TResultadoPq &operator=(const TResultadoPq &) = delete;
};

// The columns of `sql` as the server describes the prepared statement: it
// is parsed, never planned nor run. False when the session cannot be asked
// so (inside a transaction, where a failure would abort it) or the server
// declined; the caller then asks the usual way, and gets its errors.
bool DescreveSemExecutar(TConexao &c, const QString &sql, bool comParametros, TModeloGrade::TDescricao &d)
{
    PGconn *pq = c.Pq();
    if (!pq || c.ProfundidadeTransacao > 0 || PQtransactionStatus(pq) != PQTRANS_IDLE)
        return false;
    const QByteArray texto = comParametros ? ComMarcadoresDoServidor(sql) : sql.toUtf8();
    if (texto.isEmpty())
        return false;
    // The unnamed statement: the driver's next statement replaces it.
    TResultadoPq preparado(PQprepare(pq, "", texto.constData(), 0, nullptr));
    if (PQresultStatus(preparado.r) != PGRES_COMMAND_OK)
        return false;
    TResultadoPq descricao(PQdescribePrepared(pq, ""));
    if (PQresultStatus(descricao.r) != PGRES_COMMAND_OK)
        return false;
    const int colunas = PQnfields(descricao.r);
    for (int i = 0; i < colunas; ++i) {
        const Oid tipo = PQftype(descricao.r, i);
        const int modificador = PQfmod(descricao.r, i);
        // The driver's reading of the type: the scale of a NUMERIC(p, s);
        // types it has no word for are text.
        const int casas = tipo == 1700 && modificador >= 4 ? ((modificador - 4) & 0xffff) : -1;
        const QMetaType qt = tipo == 24 || tipo == 28 || tipo == 29 ? QMetaType(QMetaType::Int) : QMetaType(QMetaType::QString);
        d.Nomes << QString::fromUtf8(PQfname(descricao.r, i));
        d.Tipos << TDataSet::TipoCampoDoBanco(int(tipo), qt, casas);
    }
    return true;
}
} // namespace

const TModeloGrade::TDescricao &TModeloGrade::Descricao() const
{
    TConexao &c = m_conexao ? *m_conexao : ConexaoAtual();
    c.Banco();  // the session the key names
    const QString chave = ChaveDescricao();
    auto &cache = Descricoes();
    auto it = cache.constFind(chave);
    if (it != cache.constEnd())
        return *it;
    const QString sql = QStringLiteral("SELECT * FROM (%1) AS k_grade").arg(m_sql);
    TDescricao d;
    ExecutaLeitura([&] {
        if (DescreveSemExecutar(c, sql, !m_parametros.Vazio(), d))
            return;
        d = TDescricao();
        QSqlQuery q = Executa(sql + QStringLiteral(" LIMIT 0"), m_parametros, m_conexao);
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) {
            d.Nomes << rec.fieldName(i);
            d.Tipos << TDataSet::TipoCampoDoBanco(rec.field(i).typeID(), rec.field(i).metaType(), rec.field(i).precision());
        }
    });
    if (cache.size() >= 256)
        cache.clear();
    return *cache.insert(chave, d);
}

void TModeloGrade::EsqueceDescricao() const
{
    try {
        Descricoes().remove(ChaveDescricao());
    } catch (const EErro &) {
    }
}

// The first rows; the count of a longer result waits for the event loop so
// they show without waiting for a scan of the table.
void TModeloGrade::CarregaInicio()
{
    const bool mais = LeInicio(std::max(1, TamanhoPagina));
    m_linhas = int(m_janela.size());
    m_contagemPendente = mais;
}

// The last rows, read backwards by key; while the count is pending they
// stand at the top and the count inserts the rows before them.
void TModeloGrade::CarregaFim()
{
    const int n = std::max(1, TamanhoPagina);
    LimpaJanela();
    QVector<Linha> lidas = Le(QString(), {}, true, n + 1);
    const bool mais = Corta(lidas, n);
    std::reverse(lidas.begin(), lidas.end());
    m_janela = std::move(lidas);
    m_linhas = int(m_janela.size());
    m_ultimaReal = true;
    m_primeiraReal = !mais;
    m_fimAncorado = mais;
    m_contagemPendente = mais;
}

bool TModeloGrade::LeInicio(int quer) const
{
    LimpaJanela();
    m_janela = Le(QString(), {}, false, quer + 1);
    const bool mais = Corta(m_janela, quer);
    m_primeiraReal = true;
    m_ultimaReal = !mais;
    return mais;
}

namespace {
// Posted below the priority of the views' paint requests, so what they
// carry runs after the rows already on their way are on screen.
const QEvent::Type EventoDepoisDaPintura = QEvent::Type(QEvent::registerEventType());
struct TEventoDepoisDaPintura : QEvent {
    explicit TEventoDepoisDaPintura(std::function<void()> acao) : QEvent(EventoDepoisDaPintura), Acao(std::move(acao)) {}
    std::function<void()> Acao;
};
class TPosPintura : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() != EventoDepoisDaPintura)
            return QObject::event(e);
        static_cast<TEventoDepoisDaPintura *>(e)->Acao();
        return true;
    }
};
} // namespace

void DepoisDaPintura(QObject *alvo, std::function<void()> acao)
{
    // A helper living with the target: the event dies with it.
    auto *ajudante = new TPosPintura;
    ajudante->moveToThread(alvo->thread());
    QObject::connect(alvo, &QObject::destroyed, ajudante, [ajudante] { ajudante->deleteLater(); });
    QPointer<QObject> vivo(alvo);
    QCoreApplication::postEvent(ajudante,
                                new TEventoDepoisDaPintura([vivo, ajudante, acao = std::move(acao)] {
                                    ajudante->deleteLater();
                                    if (vivo)
                                        acao();
                                }),
                                Qt::LowEventPriority - 1);
}

void TModeloGrade::AgendaContagem()
{
    if (!m_contagemPendente)
        return;
    const int geracao = m_geracao;
    DepoisDaPintura(this, [this, geracao] {
        if (geracao != m_geracao || !m_contagemPendente)
            return;
        try {
            Conta();
        } catch (const EErro &ex) {
            qWarning("Contagem da grade falhou: %s", ex.what());
        }
    });
}


void TModeloGrade::Fecha()
{
    beginResetModel();
    ++m_geracao;
    m_aberto = false;
    m_contagemPendente = false;
    m_correcaoAgendada = false;
    m_linhas = 0;
    LimpaJanela();
    m_nomes.clear();
    m_tipos.clear();
    m_visiveis.clear();
    m_chave.clear();
    m_ordem.clear();
    m_colunasOrdem.clear();
    endResetModel();
}

void TModeloGrade::ContaAgora()
{
    if (m_contagemPendente)
        Conta();
}

int TModeloGrade::ContaTotal() const
{
    QSqlQuery q;
    ExecutaLeitura([&] {
        q = ExecutaPreparado(SqlContagem.isEmpty() ? QStringLiteral("SELECT COUNT(*) FROM (%1) AS k_contagem").arg(m_sql)
                                                   : SqlContagem,
                             m_parametros, m_conexao);
    });
    m_valoresContagem.clear();
    if (q.next())
        for (int i = 0, n = ColunasDoResultado(q); i < n; ++i)
            m_valoresContagem << q.value(i);
    const qlonglong total = m_valoresContagem.value(0).toLongLong();
    return int(std::min<qlonglong>(total, INT_MAX));
}

void TModeloGrade::Conta()
{
    m_contagemPendente = false;
    int n = ContaTotal();
    emit Contado();
    if (m_fimAncorado && !m_janela.isEmpty()) {
        // The window holds the last rows: the count tells how many come
        // before them, and they go in above (a view's current row moves
        // with its row).
        m_fimAncorado = false;
        const int antes = std::max(0, n - int(m_janela.size()));
        m_primeiraReal = antes == 0;
        if (antes > 0) {
            beginInsertRows(QModelIndex(), 0, antes - 1);
            m_inicio += antes;
            m_linhas += antes;
            endInsertRows();
        }
        return;
    }
    if (!m_janela.isEmpty()) {
        // Rows read already are there, whatever the count saw.
        const int fim = m_inicio + int(m_janela.size());
        n = std::max(n, fim);
        if (n > fim)
            m_ultimaReal = false;
    }
    if (n > m_linhas) {
        beginInsertRows(QModelIndex(), m_linhas, n - 1);
        m_linhas = n;
        endInsertRows();
    } else if (n < m_linhas) {
        beginRemoveRows(QModelIndex(), n, m_linhas - 1);
        m_linhas = n;
        endRemoveRows();
    }
}

// ---------------------------------------------------------------- order, search, refresh

QString TModeloGrade::CampoOrdem() const
{
    if (!m_ordem.isEmpty())
        return m_ordem.first().Campo;
    return m_chave.isEmpty() ? QString() : m_nomes.value(m_chave.first());
}

void TModeloGrade::Ordena(const TOrdemGrade &ordem)
{
    if (!m_aberto)
        throw EErro(QStringLiteral("O conjunto de dados não está aberto."));
    QList<int> colunas;
    TOrdemGrade nova;
    for (const TOrdemCampo &o : ordem) {
        const int i = IndiceResultado(o.Campo);
        colunas << i;
        nova << TOrdemCampo{m_nomes[i], o.Descendente};
    }
    const TOrdemGrade velha = m_ordem;
    const QList<int> velhas = m_colunasOrdem;
    const int linhas = m_linhas;
    const bool pendente = m_contagemPendente;
    beginResetModel();
    ++m_geracao;
    m_ordem = nova;
    m_colunasOrdem = colunas;
    try {
        CarregaInicio();
    } catch (...) {
        m_ordem = velha;
        m_colunasOrdem = velhas;
        LimpaJanela();
        m_linhas = linhas;
        m_contagemPendente = pendente;
        endResetModel();
        AgendaContagem();
        throw;
    }
    // The order does not change how many rows there are.
    if (m_contagemPendente && !pendente) {
        m_linhas = std::max(linhas, int(m_janela.size()));
        m_contagemPendente = false;
    }
    endResetModel();
    AgendaContagem();
}

// Puts the window at the row of `posicao` (or the first after it, when it
// is gone) and answers that row's index; -1 when no row follows. Counting
// many rows before it would keep the user waiting: past LimiteContagem the
// index is the planner's estimate, and the correction settles it later.
int TModeloGrade::Posiciona(const QVariantList &posicao, bool sinais)
{
    const int n = std::max(1, TamanhoPagina);
    QVector<Linha> lidas = LeDepois(posicao, false, true, n + 1);
    const bool mais = Corta(lidas, n);
    if (lidas.isEmpty())
        return -1;
    const QList<Trecho> trechosAntes = TrechosDepois(posicao, true, false);
    const qlonglong limite = std::max(1, LimiteContagem);
    qlonglong antes = ContaTrechos(trechosAntes, limite);
    bool estimado = false;
    if (antes >= limite) {
        qlonglong estimativa = EstimaTrechos(trechosAntes);
        if (estimativa < 0) {
            antes = ContaTrechos(trechosAntes);
        } else {
            // Within what is known: at least the rows counted, and the
            // window inside the count.
            if (!m_contagemPendente)
                estimativa = std::min<qlonglong>(estimativa, qlonglong(m_linhas) - lidas.size());
            antes = std::max(estimativa, limite);
            estimado = true;
        }
    }
    const int indice = int(std::min<qlonglong>(antes, INT_MAX - n - 1));
    LimpaJanela();
    m_janela = std::move(lidas);
    m_inicio = indice;
    m_primeiraReal = indice == 0;
    m_ultimaReal = !mais;
    m_inicioEstimado = estimado;
    const int fim = m_inicio + int(m_janela.size());
    if (fim > m_linhas) {
        // Others inserted rows since the count.
        if (sinais)
            beginInsertRows(QModelIndex(), m_linhas, fim - 1);
        m_linhas = fim;
        if (sinais)
            endInsertRows();
        // A pending count tells the rows after it anyway.
        m_haDepois = mais && !m_contagemPendente;
    }
    if (m_inicioEstimado || m_haDepois || (m_ultimaReal && fim < m_linhas))
        AgendaCorrecao();
    // The same indexes may now hold other rows (others wrote meanwhile).
    if (sinais && m_linhas > 0 && !m_visiveis.isEmpty())
        emit dataChanged(index(0, 0), index(m_linhas - 1, columnCount() - 1));
    return indice;
}

int TModeloGrade::LocalizaPrefixo(const QString &prefixo)
{
    if (!m_aberto || prefixo.isEmpty())
        return -1;
    const int coluna = m_colunasOrdem.isEmpty() ? m_chave.first() : m_colunasOrdem.first();
    // LIKE on lower(), with the typed text's wildcards escaped, so that an
    // index on lower(column) (text_pattern_ops) can serve the search.
    const QString padrao = EscapaCuringas(prefixo);
    TParametros p;
    p.Adiciona(QStringLiteral("k_padrao"), padrao + '%');
    const QVector<Linha> achada =
        Le(QStringLiteral("lower(CAST(k_grade.%1 AS TEXT)) LIKE lower(:k_padrao)").arg(Ident(coluna)), p, false, 1, 0,
           true);
    if (achada.isEmpty())
        return -1;
    return Posiciona(achada.first().Posicao, true);
}

int TModeloGrade::LocalizaChave(const QVariantList &valores)
{
    if (!m_aberto || valores.size() != m_chave.size())
        return -1;
    QStringList condicao;
    TParametros p;
    for (int i = 0; i < m_chave.size(); ++i) {
        if (valores[i].isNull() || !valores[i].isValid())
            return -1;
        condicao << QStringLiteral("%1 = :k_c%2").arg(Ident(m_chave[i])).arg(i);
        p.Adiciona(QStringLiteral("k_c%1").arg(i), valores[i]);
    }
    const QVector<Linha> achada = Le(Junta(condicao, " AND "), p, false, 1, 0, true);
    if (achada.isEmpty())
        return -1;
    return Posiciona(achada.first().Posicao, true);
}

int TModeloGrade::UltimaLinha()
{
    if (!m_aberto || m_linhas == 0)
        return -1;
    if (!m_contagemPendente || m_fimAncorado) {
        LinhaEm(m_linhas - 1);
        return m_linhas - 1;
    }
    // The last page by key in reverse order: no count is waited for.
    beginResetModel();
    try {
        CarregaFim();
    } catch (...) {
        LimpaJanela();
        m_linhas = 0;
        m_contagemPendente = false;
        endResetModel();
        throw;
    }
    endResetModel();
    AgendaContagem();
    return m_linhas - 1;
}

QVariantList TModeloGrade::ChaveDaLinha(int linha)
{
    const Linha *l = LinhaEm(linha);
    QVariantList r;
    if (l)
        for (int c : m_chave)
            r << l->Valores.value(c);
    return r;
}

int TModeloGrade::Atualiza(int linhaAtual)
{
    if (!m_aberto)
        return -1;
    QVariantList posicao;
    if (linhaAtual >= 0)
        if (const Linha *l = LinhaEm(linhaAtual))
            posicao = l->Posicao;
    beginResetModel();
    ++m_geracao;
    m_contagemPendente = false;
    m_correcaoAgendada = false;
    int indice = -1;
    try {
        if (posicao.isEmpty()) {
            CarregaInicio();
        } else {
            // The row is found by its key and the rows before it (counted
            // up to LimiteContagem); the total follows from the event loop,
            // the former one standing for it meanwhile.
            LimpaJanela();
            m_contagemPendente = true;
            indice = Posiciona(posicao, false);
            if (indice < 0) {
                // The row and every one after it are gone: the last row.
                m_contagemPendente = false;
                m_linhas = ContaTotal();
                emit Contado();
                if (m_linhas > 0) {
                    indice = m_linhas - 1;
                    Ancora(indice);
                }
            }
        }
    } catch (...) {
        LimpaJanela();
        m_linhas = 0;
        endResetModel();
        throw;
    }
    endResetModel();
    AgendaContagem();
    return indice;
}

// ---------------------------------------------------------------- columns and cells

void TModeloGrade::OcultaCampos(const QStringList &campos)
{
    m_ocultos.clear();
    for (const QString &c : campos)
        m_ocultos.insert(c.trimmed().toLower());
}

QVariant TModeloGrade::Valor(int linha, int coluna)
{
    if (coluna < 0 || coluna >= m_visiveis.size())
        return QVariant();
    const Linha *l = LinhaEm(linha);
    return l ? l->Valores.value(m_visiveis[coluna]) : QVariant();
}

int TModeloGrade::IndiceCampo(const QString &nome) const
{
    for (int i = 0; i < m_visiveis.size(); ++i)
        if (m_nomes[m_visiveis[i]].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TModeloGrade::NomeCampo(int coluna) const
{
    return coluna >= 0 && coluna < m_visiveis.size() ? m_nomes[m_visiveis[coluna]] : QString();
}

TTipoCampo TModeloGrade::TipoCampo(int coluna) const
{
    return coluna >= 0 && coluna < m_visiveis.size() ? m_tipos[m_visiveis[coluna]] : TTipoCampo::Desconhecido;
}

void TModeloGrade::DefineTitulo(const QString &campo, const QString &titulo)
{
    m_titulos.insert(campo.toLower(), titulo);
    const int c = IndiceCampo(campo);
    if (c >= 0)
        emit headerDataChanged(Qt::Horizontal, c, c);
}

void TModeloGrade::DefineFormato(const QString &campo, const QString &mascara)
{
    m_formatos.insert(campo.toLower(), mascara);
    const int c = IndiceCampo(campo);
    if (c >= 0 && m_linhas > 0)
        emit dataChanged(index(0, c), index(m_linhas - 1, c));
}

int TModeloGrade::rowCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : m_linhas;
}

int TModeloGrade::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : int(m_visiveis.size());
}

QVariant TModeloGrade::data(const QModelIndex &indice, int papel) const
{
    if (indice.isValid() && papel == Qt::ForegroundRole) {
        const QColor cor = CorTexto ? CorTexto(indice.row()) : QColor();
        return cor.isValid() ? QVariant(cor) : QVariant();
    }
    if (!indice.isValid() || (papel != Qt::DisplayRole && papel != Qt::EditRole && papel != Qt::TextAlignmentRole))
        return QVariant();
    const TTipoCampo tipo = TipoCampo(indice.column());
    if (papel == Qt::TextAlignmentRole) {
        const bool numero = CampoInteiro(tipo) || tipo == TTipoCampo::Numerico || tipo == TTipoCampo::Real;
        return int((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    QVariant v;
    try {
        v = const_cast<TModeloGrade *>(this)->Valor(indice.row(), indice.column());
    } catch (const EErro &e) {
        // A view cannot take an exception; the row shows empty and the
        // reason goes to the log.
        qWarning("Leitura da grade falhou: %s", e.what());
        return QVariant();
    }
    if (papel == Qt::EditRole)
        return v.metaType() == QMetaType::fromType<Moeda>() ? QVariant(v.value<Moeda>().ParaDouble()) : v;
    if (v.isNull())
        return QString();
    return Formatador ? Formatador(v, tipo, FormatoColuna(indice.column())) : v.toString();
}

QString TModeloGrade::FormatoColuna(int coluna) const
{
    const QString nome = NomeCampo(coluna).toLower();
    const QString mascara = m_formatos.value(nome);
    // CNPJ and CPF columns (CdCnpj, CdCpfEntrega...) show their punctuation
    // in every grid unless the column has a format of its own.
    if (mascara.isEmpty() && TipoCampo(coluna) == TTipoCampo::Texto) {
        if (nome.startsWith(QLatin1String("cdcnpj")))
            return QStringLiteral("CNPJ");
        if (nome.startsWith(QLatin1String("cdcpf")))
            return QStringLiteral("CPF");
    }
    return mascara;
}

QVariant TModeloGrade::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel != Qt::DisplayRole)
        return QVariant();
    if (orientacao == Qt::Vertical)
        return secao + 1;
    const QString nome = NomeCampo(secao);
    return m_titulos.value(nome.toLower(), nome);
}
