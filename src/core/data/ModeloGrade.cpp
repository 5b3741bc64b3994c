#include "data/ModeloGrade.h"

#include "data/Erros.h"
#include "Formatos.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QTimer>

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
        return mascara.isEmpty() ? v.toString() : FormataNumero(mascara, v.toDouble());
    case TTipoCampo::Data:
        return FormataDataHora(mascara.isEmpty() ? QStringLiteral("dd/mm/yyyy") : mascara, v.toDate());
    case TTipoCampo::DataHora:
        return FormataDataHora(mascara.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:mm") : mascara, v.toDateTime());
    default:
        return v.toString();
    }
}
} // namespace

std::function<QString(const QVariant &, TTipoCampo, const QString &)> TModeloGrade::Formatador = FormataPadrao;

TModeloGrade::TModeloGrade(QObject *pai) : QAbstractTableModel(pai) {}

void TModeloGrade::Abre(const QString &sql, const TParametros &parametros, TConexao *conexao)
{
    beginResetModel();
    m_sql = sql.trimmed();
    while (m_sql.endsWith(';'))
        m_sql.chop(1);
    m_parametros = parametros;
    m_conexao = conexao;
    m_paginas.clear();
    m_usoPaginas.clear();
    m_nomes.clear();
    m_tipos.clear();
    m_linhas = 0;
    m_aberto = false;
    ++m_geracao;
    try {
        CarregaPagina(0);
    } catch (...) {
        endResetModel();
        throw;
    }
    m_aberto = true;
    const int primeira = int(m_paginas.value(0).size());
    m_linhas = primeira;
    // A short first page is the whole result; otherwise count later so the
    // first rows show without waiting for a scan of the table.
    m_contagemPendente = primeira == TamanhoPagina;
    endResetModel();
    if (m_contagemPendente) {
        const int geracao = m_geracao;
        QTimer::singleShot(0, this, [this, geracao] {
            if (geracao == m_geracao && m_contagemPendente) {
                try {
                    Conta();
                } catch (const EErro &e) {
                    qWarning("Contagem da grade falhou: %s", e.what());
                }
            }
        });
    }
}

void TModeloGrade::Fecha()
{
    beginResetModel();
    ++m_geracao;
    m_aberto = false;
    m_contagemPendente = false;
    m_linhas = 0;
    m_paginas.clear();
    m_usoPaginas.clear();
    m_nomes.clear();
    m_tipos.clear();
    endResetModel();
}

void TModeloGrade::Atualiza()
{
    if (m_aberto)
        Abre(m_sql, m_parametros, m_conexao);
}

void TModeloGrade::ContaAgora()
{
    if (m_contagemPendente)
        Conta();
}

void TModeloGrade::Conta()
{
    m_contagemPendente = false;
    const QVariant total = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM (%1) AS k_contagem").arg(m_sql),
                                      m_parametros, m_conexao);
    const int n = int(std::min<qlonglong>(total.toLongLong(), INT_MAX));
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

void TModeloGrade::CarregaPagina(int numero) const
{
    TParametros p = m_parametros;
    p.Adiciona(QStringLiteral("k_limite"), TamanhoPagina);
    p.Adiciona(QStringLiteral("k_inicio"), qlonglong(numero) * TamanhoPagina);
    QSqlQuery q = Executa(m_sql + QStringLiteral(" LIMIT :k_limite OFFSET :k_inicio"), p, m_conexao);
    auto *self = const_cast<TModeloGrade *>(this);
    if (self->m_nomes.isEmpty()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) {
            self->m_nomes << rec.fieldName(i);
            self->m_tipos << TDataSet::TipoCampoDoBanco(rec.field(i).typeID(), rec.field(i).metaType(), rec.field(i).precision());
        }
    }
    QVector<Linha> linhas;
    linhas.reserve(TamanhoPagina);
    const int colunas = int(m_nomes.size());
    while (q.next()) {
        Linha l(colunas);
        for (int c = 0; c < colunas; ++c)
            l[c] = TDataSet::ValorCampoDoBanco(q.value(c), m_tipos[c]);
        linhas.push_back(std::move(l));
    }
    m_paginas.insert(numero, std::move(linhas));
    m_usoPaginas.removeAll(numero);
    m_usoPaginas.append(numero);
    while (m_usoPaginas.size() > std::max(1, MaximoPaginas)) {
        const int velha = m_usoPaginas.takeFirst();
        m_paginas.remove(velha);
    }
}

const QVector<TModeloGrade::Linha> &TModeloGrade::Pagina(int numero) const
{
    auto it = m_paginas.constFind(numero);
    if (it == m_paginas.constEnd()) {
        CarregaPagina(numero);
        it = m_paginas.constFind(numero);
    } else if (m_usoPaginas.last() != numero) {
        m_usoPaginas.removeAll(numero);
        m_usoPaginas.append(numero);
    }
    return *it;
}

QVariant TModeloGrade::Valor(int linha, int coluna)
{
    if (!m_aberto || linha < 0 || linha >= m_linhas || coluna < 0 || coluna >= m_nomes.size())
        return QVariant();
    const QVector<Linha> &pagina = Pagina(linha / TamanhoPagina);
    const int k = linha % TamanhoPagina;
    return k < pagina.size() ? pagina[k][coluna] : QVariant();
}

int TModeloGrade::IndiceCampo(const QString &nome) const
{
    for (int i = 0; i < m_nomes.size(); ++i)
        if (m_nomes[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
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
    return pai.isValid() ? 0 : int(m_nomes.size());
}

QVariant TModeloGrade::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || (papel != Qt::DisplayRole && papel != Qt::EditRole && papel != Qt::TextAlignmentRole))
        return QVariant();
    const TTipoCampo tipo = m_tipos.value(indice.column());
    if (papel == Qt::TextAlignmentRole) {
        const bool numero = tipo == TTipoCampo::Inteiro || tipo == TTipoCampo::Numerico || tipo == TTipoCampo::Real;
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
    const QString mascara = m_formatos.value(m_nomes[indice.column()].toLower());
    return Formatador ? Formatador(v, tipo, mascara) : v.toString();
}

QVariant TModeloGrade::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel != Qt::DisplayRole)
        return QVariant();
    if (orientacao == Qt::Vertical)
        return secao + 1;
    const QString nome = m_nomes.value(secao);
    return m_titulos.value(nome.toLower(), nome);
}
