#include "data/ModeloGrade.h"

#include "data/Erros.h"
#include "data/ModeloGradeInterno.h"

using namespace ModeloGradeInterno;

// Order, search and refresh of the grid model: each puts the window at a
// row found by its key.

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
// `previsto`, when given, is the row's index as last known: it stands
// without any count, and the correction settles it after the paint.
int TModeloGrade::Posiciona(const QVariantList &posicao, bool sinais, int previsto)
{
    const int n = std::max(1, TamanhoPagina);
    QVector<Linha> lidas = LeDepois(posicao, false, true, n + 1);
    const bool mais = Corta(lidas, n);
    if (lidas.isEmpty())
        return -1;
    const QList<Trecho> trechosAntes = TrechosDepois(posicao, true, false);
    const qlonglong limite = std::max(1, LimiteContagem);
    const bool previstoDado = previsto >= 0;
    qlonglong antes = previstoDado ? previsto : ContaTrechos(trechosAntes, limite);
    bool estimado = previstoDado;
    if (!previstoDado && antes >= limite) {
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
    m_primeiraReal = indice == 0 && !estimado;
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
            // The row is found by its key and stays at its index; the rows
            // before it are counted after the paint (a refresh rarely moves
            // it, and under row security even a short count costs several
            // pages' time), and the total follows, the former one standing
            // for it meanwhile.
            LimpaJanela();
            m_contagemPendente = true;
            indice = Posiciona(posicao, false, linhaAtual);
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
