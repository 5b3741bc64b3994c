#include "data/ModeloGrade.h"
#include "data/ModeloGradeInterno.h"

#include "data/Erros.h"
#include "Formatos.h"
#include "URotinas.h"

#include "data/Conexao.h"
#include "data/ConsultaLote.h"

#include <libpq-fe.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>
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
} // namespace

using namespace ModeloGradeInterno;

QString ModeloGradeInterno::Junta(const QStringList &partes, const char *separador)
{
    return partes.join(QLatin1String(separador));
}

std::function<QString(const QVariant &, TTipoCampo, const QString &)> TModeloGrade::Formatador = FormataPadrao;

TModeloGrade::TModeloGrade(QObject *pai) : QAbstractTableModel(pai)
{
    auto avisa = [this] { emit LinhasMudaram(m_linhas); };
    connect(this, &QAbstractItemModel::rowsInserted, this, avisa);
    connect(this, &QAbstractItemModel::rowsRemoved, this, avisa);
    connect(this, &QAbstractItemModel::modelReset, this, avisa);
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
// A window shown and not yet drawn: the window system's word that it may
// draw comes after the posted events of the same pass, so what follows the
// paint would otherwise run before a new window's first picture.
bool JanelaPorPintar()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    const QWidgetList janelas = QApplication::topLevelWidgets();
    return std::any_of(janelas.begin(), janelas.end(), [](const QWidget *w) {
        const QWindow *j = w->windowHandle();
        return w->isVisible() && !w->isMinimized() && !w->testAttribute(Qt::WA_DontShowOnScreen) && j && !j->isExposed();
    });
}

class TPosPintura : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() != EventoDepoisDaPintura)
            return QObject::event(e);
        // The window is drawn first; a window the system does not show soon
        // (a few milliseconds) does not hold the action back.
        QElapsedTimer espera;
        espera.start();
        const QPointer<TPosPintura> vivo(this);
        while (vivo && JanelaPorPintar() && espera.elapsed() < 20) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (JanelaPorPintar())
                QThread::msleep(1);
        }
        if (vivo)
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
                             m_parametros, m_conexao, true);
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
