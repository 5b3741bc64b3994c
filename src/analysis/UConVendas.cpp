#include "UConVendas.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UExportacao.h"
#include "UMensagens.h"
#include "UPeriodoFiltro.h"
#include "data/Conexao.h"
#include "data/ConsultaLote.h"
#include "data/Erros.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"
#include "registry/UCadastro.h"
#include "session/ULoginSQL.h"
#include "widgets/UDateEdt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHash>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <libpq-fe.h>

namespace {
// An axis: its key over the item line (P orders, I items, PR products, C
// clients, CI the client's city), the description over the summed row B
// (raw key B.K<eixo>) and the joins the description needs.
struct TEixo {
    const char *Caption;
    const char *Chave;
    const char *Descricao;
    const char *Juncao;
    bool Cidade;  // the key needs the client's city
};

const TEixo EixosX[] = {
    {"<Total>", "0", "'-'", "", false},
    {"Cliente", "P.CdCliente", "XT.DsCliente || ' (' || XT.DsFantasia || ')'",
     "LEFT JOIN Clientes XT ON XT.CdCliente = B.KX", false},
    {"Produto", "I.CdProduto", "XT.DsProduto || ' (' || XT.NrProdutoFornecedor || ')'",
     "LEFT JOIN Produtos XT ON XT.CdProduto = B.KX", false},
    {"Vendedor", "P.CdRepresentante", "XT.DsRepresentante", "LEFT JOIN Represen XT ON XT.CdRepresentante = B.KX", false},
    {"Representada", "P.CdFornecedor", "XT.DsFornecedor || ' (' || XT.DsFantasia || ')'",
     "LEFT JOIN Fornecedores XT ON XT.CdFornecedor = B.KX", false},
    {"Grupo de Produto", "PR.CdGrupoProduto", "XT.DsGrupoProduto",
     "LEFT JOIN GruposProduto XT ON XT.CdGrupoProduto = B.KX", false},
    {"Cidade", "C.CdCidade", "XT.DsCidade", "LEFT JOIN Cidades XT ON XT.CdCidade = B.KX", false},
    {"Região", "CI.CdRegiao", "XT.DsRegiao", "LEFT JOIN Regioes XT ON XT.CdRegiao = B.KX", true},
    {"Tipo Cliente", "C.CdGrupo", "XT.DsGrupo", "LEFT JOIN GrupClie XT ON XT.CdGrupo = B.KX", false},
    // One line per reference, named after one of its products.
    {"Produto (Agrupado)", "PR.CdReferencia", "XT.DsProduto || ' (' || B.KX || ')'",
     "LEFT JOIN LATERAL (SELECT MIN(X.DsProduto) AS DsProduto FROM Produtos X WHERE X.CdReferencia = B.KX) XT ON TRUE",
     false},
    {"Grupo de Empresa", "C.CdGrupoEmpresa", "XT.DsGrupoEmpresa",
     "LEFT JOIN GrupoEmpresa XT ON XT.CdGrupoEmpresa = B.KX", false},
    {"Status", "P.CdStatus", "XT.DsStatus", "LEFT JOIN TabelaStatus XT ON XT.CdStatus = B.KX", false},
};

enum { YMes = 7, YTrimestre = 8, YAno = 9 };
const TEixo EixosY[] = {
    {"<Total>", "0", "'-'", "", false},
    {"Vendedor", "P.CdRepresentante", "YT.DsRepresentante", "LEFT JOIN Represen YT ON YT.CdRepresentante = B.KY", false},
    {"Representada", "P.CdFornecedor", "YT.DsFornecedor || ' (' || YT.DsFantasia || ')'",
     "LEFT JOIN Fornecedores YT ON YT.CdFornecedor = B.KY", false},
    {"Grupo de Produto", "PR.CdGrupoProduto", "YT.DsGrupoProduto",
     "LEFT JOIN GruposProduto YT ON YT.CdGrupoProduto = B.KY", false},
    {"Cidade", "C.CdCidade", "YT.DsCidade", "LEFT JOIN Cidades YT ON YT.CdCidade = B.KY", false},
    {"Região", "CI.CdRegiao", "YT.DsRegiao", "LEFT JOIN Regioes YT ON YT.CdRegiao = B.KY", true},
    {"Tipo Cliente", "C.CdGrupo", "YT.DsGrupo", "LEFT JOIN GrupClie YT ON YT.CdGrupo = B.KY", false},
    // Month, quarter and year: the key of a dated item and its year beside it.
    {"Mês", "EXTRACT(MONTH FROM %1)::int", "YT.DsMes || '_' || B.AY",
     "LEFT JOIN LATERAL (SELECT MIN(X.DsMes) AS DsMes FROM Meses X WHERE X.NrMes = B.KY) YT ON TRUE", false},
    {"Trimestre", "EXTRACT(QUARTER FROM %1)::int", "YT.DsTrimestre || '_' || B.AY",
     "LEFT JOIN LATERAL (SELECT MIN(X.DsTrimestre) AS DsTrimestre FROM Trimestres X WHERE X.NrTrimestre = B.KY) YT"
     " ON TRUE",
     false},
    {"Ano", "CASE WHEN %1 IS NOT NULL THEN 0 END", "B.AY::text", "", false},
    {"Produto", "I.CdProduto", "YT.DsProduto", "LEFT JOIN Produtos YT ON YT.CdProduto = B.KY", false},
    {"Grupo de Empresa", "C.CdGrupoEmpresa", "YT.DsGrupoEmpresa",
     "LEFT JOIN GrupoEmpresa YT ON YT.CdGrupoEmpresa = B.KY", false},
    {"Status", "P.CdStatus", "YT.DsStatus", "LEFT JOIN TabelaStatus YT ON YT.CdStatus = B.KY", false},
};

bool EixoData(int y) { return y == YMes || y == YTrimestre || y == YAno; }


// The period's date on each basis: order, delivery, installment, status entry, status exit.
QString DataBase(int inData)
{
    switch (inData) {
    case 1: return QStringLiteral("COALESCE(P.DtEntrega, P.DtFechamento)");
    case 2: return QStringLiteral("I.DtFaturamento");
    case 3: return QStringLiteral("COALESCE(P.DtEntradaStatus, P.DtFechamento)");
    case 4: return QStringLiteral("COALESCE(P.DtSaidaStatus, P.DtFechamento)");
    default: return QStringLiteral("P.DtFechamento");
    }
}


// The pivot's rows read in place from the driver's result (some 300.000
// for agent x product), or, with another driver, each value through it.
class TResultadoPivo {
public:
    explicit TResultadoPivo(QSqlQuery &q) : m_r(ResultadoPq(q))
    {
        if (m_r)
            return;
        while (q.next()) {
            QVector<std::optional<QByteArray>> l;
            for (int i = 0; i < q.record().count(); ++i)
                l.push_back(q.isNull(i) ? std::nullopt : std::optional(q.value(i).toString().toUtf8()));
            m_linhas.push_back(std::move(l));
        }
    }
    int Linhas() const { return m_r ? PQntuples(m_r) : int(m_linhas.size()); }
    bool Nulo(int l, int c) const { return m_r ? PQgetisnull(m_r, l, c) : !m_linhas[l][c].has_value(); }
    QByteArrayView Bytes(int l, int c) const
    {
        if (m_r)
            return QByteArrayView(PQgetvalue(m_r, l, c), PQgetlength(m_r, l, c));
        return m_linhas[l][c] ? QByteArrayView(*m_linhas[l][c]) : QByteArrayView();
    }
    QString Texto(int l, int c) const { return Nulo(l, c) ? QString() : QString::fromUtf8(Bytes(l, c)); }
    int Inteiro(int l, int c) const { return Bytes(l, c).toInt(); }
    // An amount, or Vazia when there is none.
    int64_t Valor(int l, int c) const
    {
        if (Nulo(l, c))
            return TPivoVendas::Vazia;
        const QByteArrayView b = Bytes(l, c);
        Moeda m;
        if (!Moeda::DeTextoDoBanco(b.data(), b.size(), m))
            m = Moeda::DeVariant(QString::fromLatin1(b));
        return m.Bruto();
    }
    // A key (and the year beside it) as one text, an empty key apart from
    // an empty text; written into `k`, whose room is kept from row to row.
    const QByteArray &Chave(int l, int c, int ano, QByteArray &k) const
    {
        k.truncate(0);
        for (int i : {c, ano}) {
            if (i < 0)
                continue;
            if (Nulo(l, i)) {
                k += '\0';
            } else {
                k += '\1';
                k += Bytes(l, i);
            }
        }
        return k;
    }

private:
    PGresult *m_r;
    QVector<QVector<std::optional<QByteArray>>> m_linhas;
};

// The value columns' widths, each the larger of `minimo` and what the
// header asks for its title. Asking the header lays every title out, most
// of a second for 50.000 product columns; for a title of Latin letters
// the bold header font's advances of its characters, read once each, are
// summed instead, plus the header's margins (measured on one real
// title). Kerning only narrows such text, so the sum never falls short;
// any other title is measured by the header itself.
void LargurasPelosTitulos(QHeaderView *h, int primeira, int minimo)
{
    QAbstractItemModel *m = h->model();
    QFont negrito = h->font();
    negrito.setBold(true);  // as the header measures a title
    const QFontMetricsF medida(negrito);
    QHash<char16_t, qreal> avancos;
    std::optional<int> margem;
    for (int c = primeira; c < m->columnCount(); ++c) {
        const QString titulo = m->headerData(c, h->orientation(), Qt::DisplayRole).toString();
        qreal soma = 0;
        bool latino = !titulo.isEmpty();
        for (QChar ch : titulo) {
            const char16_t u = ch.unicode();
            if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u > 0x24f) {
                latino = false;
                break;
            }
            auto a = avancos.constFind(u);
            if (a == avancos.cend())
                a = avancos.insert(u, medida.horizontalAdvance(ch));
            soma += *a;
        }
        int largura;
        if (latino && margem) {
            largura = int(std::ceil(soma)) + *margem;
        } else {
            largura = h->sectionSizeHint(c);
            if (latino)
                margem = largura - QFontMetrics(negrito).size(0, titulo).width();
        }
        largura = std::max(largura, minimo);
        if (h->sectionSize(c) != largura)
            h->resizeSection(c, largura);
    }
}

const QColor VerdeDinheiro(192, 220, 192);
const QColor AzulClaro(193, 209, 255);
} // namespace

QStringList TPivoVendas::CaptionsLinhas()
{
    QStringList l;
    for (const TEixo &e : EixosX)
        l << QString::fromUtf8(e.Caption);
    return l;
}

QStringList TPivoVendas::CaptionsColunas()
{
    QStringList l;
    for (const TEixo &e : EixosY)
        l << QString::fromUtf8(e.Caption);
    return l;
}

QString TPivoVendas::CaptionMedida(int medida)
{
    return QStringList{QStringLiteral("Valor"), QStringLiteral("Quantidade"), QStringLiteral("Comissão")}.value(medida);
}

QString TPivoVendas::Sql(const TPedido &p, TParametros &parametros)
{
    const int x = std::clamp(p.InLinhas, 0, int(std::size(EixosX)) - 1);
    const int y = std::clamp(p.InColunas, 0, int(std::size(EixosY)) - 1);
    const TEixo &ex = EixosX[x], &ey = EixosY[y];
    // Month, quarter and year read the delivery date under the delivery basis.
    const QString campoData = p.Filtro.InData == 1 ? QStringLiteral("P.DtEntrega") : QStringLiteral("P.DtFechamento");
    QString chaveY = QString::fromUtf8(ey.Chave);
    if (EixoData(y))
        chaveY = chaveY.arg(campoData);
    const QString anoY = EixoData(y) ? QStringLiteral("EXTRACT(YEAR FROM %1)::int").arg(campoData)
                                     : QStringLiteral("NULL::int");
    const TFonteVendas fonte = FonteVendas(p.Filtro, DataBase(p.Filtro.InData), {QString::fromUtf8(ex.Chave), chaveY});
    const TCondicoes c = CondicoesFiltroPedido(p.Filtro, fonte.Mensal ? fonte.Data : DataBase(p.Filtro.InData), false);
    parametros = c.Parametros();
    const QString cidade = ex.Cidade || ey.Cidade ? QStringLiteral(" LEFT JOIN Cidades CI ON CI.CdCidade = C.CdCidade")
                                                  : QString();
    // A measure not ticked is not summed (a year of cells is some 250.000 sums each).
    const QString nenhuma = QStringLiteral("NULL::numeric");
    // The cells only, with their keys, grouped by column first: the names
    // and places of their lines and columns come after, from the keys read
    // (SqlNomes). Working those out here, over the grouped rows, had cost
    // the server a quarter of the statement, on one process.
    return (QStringLiteral("SELECT %1 AS KX, %2 AS KY, %3 AS AY, %4 AS VL, ")
            + (p.Medidas[Quantidade] ? fonte.Quantidade : nenhuma) + QStringLiteral(" AS QT, %5 AS CM FROM ") + fonte.De
            + QStringLiteral(" JOIN Clientes C ON C.CdCliente = P.CdCliente"
                             " JOIN Represen R ON R.CdRepresentante = P.CdRepresentante"
                             " JOIN Fornecedores F ON F.CdFornecedor = P.CdFornecedor%6"
                             " WHERE ")
            + fonte.Venda + QStringLiteral("%7 GROUP BY 2, 3, 1"))
        .arg(fonte.Chave(QString::fromUtf8(ex.Chave)), fonte.Chave(chaveY), fonte.Chave(anoY),
             p.Medidas[Valor] ? fonte.Valor : nenhuma, p.Medidas[Comissao] ? fonte.Comissao : nenhuma, cidade,
             fonte.Chave(c.E()));
}

QString TPivoVendas::SqlNomes(const TPedido &p, const TChaves &chaves, TParametros &parametros)
{
    const int x = std::clamp(p.InLinhas, 0, int(std::size(EixosX)) - 1);
    const int y = std::clamp(p.InColunas, 0, int(std::size(EixosY)) - 1);
    const TEixo &ex = EixosX[x], &ey = EixosY[y];
    parametros = TParametros();
    parametros.Adiciona(QStringLiteral("ChavesX"), chaves.X);
    parametros.Adiciona(QStringLiteral("ChavesY"), chaves.Y);
    parametros.Adiciona(QStringLiteral("AnosY"), chaves.Anos);
    const auto tipo = [](bool texto) { return texto ? QStringLiteral("text[]") : QStringLiteral("bigint[]"); };
    const QString ordemY = EixoData(y) ? QStringLiteral("AY NULLS FIRST, CdColuna NULLS FIRST")
                                       : QStringLiteral("DsColuna NULLS FIRST, CdColuna NULLS FIRST");
    // Each line's and column's code, name and place, once (kind 1 a line,
    // 2 a column), for the keys of the cells; the key as text, as the cells
    // carry it.
    return QStringLiteral(
               "SELECT 1 AS Tipo, X.KX::text AS K, NULL::bigint AS AY, X.CdLinha AS Cd, X.DsLinha AS Ds,"
               " DENSE_RANK() OVER (ORDER BY X.DsLinha NULLS FIRST, X.CdLinha NULLS FIRST) AS Ordem"
               " FROM (SELECT B.KX, LEFT(B.KX::text, 25) AS CdLinha, LEFT(%1, 100) AS DsLinha"
               " FROM unnest(CAST(:ChavesX AS %2)) AS B(KX) %3) X"
               " UNION ALL SELECT 2, Y.KY::text, Y.AY, Y.CdColuna, Y.DsColuna, DENSE_RANK() OVER (ORDER BY %4)"
               " FROM (SELECT B.KY, B.AY, CASE WHEN B.KY IS NOT NULL THEN LEFT(%5, 25) END AS CdColuna, %6 AS DsColuna"
               " FROM unnest(CAST(:ChavesY AS %7), CAST(:AnosY AS bigint[])) AS B(KY, AY) %8) Y")
        .arg(QString::fromUtf8(ex.Descricao), tipo(chaves.XTexto), QString::fromUtf8(ex.Juncao), ordemY,
             // Month and quarter keys in two and one digits ("03", "1"); the year's key is "00".
             y == YMes ? QStringLiteral("LPAD(B.KY::text, 2, '0')")
                       : (y == YAno ? QStringLiteral("'00'") : QStringLiteral("B.KY::text")),
             QString::fromUtf8(ey.Descricao), tipo(chaves.YTexto), QString::fromUtf8(ey.Juncao));
}

void TPivoVendas::Monta(const TPedido &p)
{
    Colunas.clear();
    Linhas.clear();
    InLinhas = p.InLinhas;
    QVector<int> medidas;
    for (int m = 0; m < 3; ++m)
        if (p.Medidas[m])
            medidas << m;
    if (medidas.isEmpty())
        throw EErro(QStringLiteral("Selecione: [Quantidade] ou [Valor] ou [Comissão] !"));
    // Both statements in one transaction and one snapshot, under the
    // settings of the sums: a product renamed between them cannot show a
    // name the amounts were not read with.
    TTransacao transacao;
    if (transacao.Externa())
        Executa(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
    TParametros par;
    QSqlQuery q = ExecutaSomasConsulta(Sql(p, par), par);
    const TResultadoPivo r(q);

    // Each cell's line and column keys get a number in the part of the
    // cells that reads them (250.000 cells for agent x product, read on up
    // to four threads, which only read the result). The cells come grouped
    // by column, so a column key is looked up once a run.
    struct TLido {
        int ox, oy;
        int64_t v[3];
    };
    struct TParte {
        QHash<QByteArray, int> x, y;  // key -> number in the part
        QVector<int> x0, y0;          // the first cell of each number
    };
    const int n = r.Linhas();
    const int partes = n >= 20000 ? 4 : 1;
    QVector<TLido> lidos(n);
    TLido *const destino = lidos.data();
    std::vector<TParte> lidas(partes);
    EmParalelo(partes, [&](int parte) {
        TParte &t = lidas[parte];
        QByteArray k, anterior;
        int oy = -1;
        for (int i = n * qint64(parte) / partes, ate = n * qint64(parte + 1) / partes; i < ate; ++i) {
            TLido &l = destino[i];
            auto x = t.x.constFind(r.Chave(i, 0, -1, k));
            if (x == t.x.cend()) {
                x = t.x.insert(k, t.x0.size());
                t.x0.push_back(i);
            }
            l.ox = *x;
            if (oy < 0 || r.Chave(i, 1, 2, k) != anterior) {
                r.Chave(i, 1, 2, anterior);
                auto y = t.y.constFind(anterior);
                if (y == t.y.cend()) {
                    y = t.y.insert(anterior, t.y0.size());
                    t.y0.push_back(i);
                }
                oy = *y;
            }
            l.oy = oy;
        }
    });
    if (n == 0)
        return;  // no order in the filter: no line and no column

    // The parts' numbers made one over all cells; the keys as array texts.
    QHash<QByteArray, int> globalX, globalY;
    QVector<int> celulaX, celulaY;  // a cell of each key, by its number
    std::vector<QVector<int>> deX(partes), deY(partes);
    const auto une = [](const QHash<QByteArray, int> &parte, const QVector<int> &primeiras, QHash<QByteArray, int> &global,
                        QVector<int> &celula, QVector<int> &de) {
        de.resize(primeiras.size());
        for (auto i = parte.cbegin(); i != parte.cend(); ++i) {
            auto g = global.constFind(i.key());
            if (g == global.cend()) {
                g = global.insert(i.key(), celula.size());
                celula.push_back(primeiras[*i]);
            }
            de[*i] = *g;
        }
    };
    for (int parte = 0; parte < partes; ++parte) {
        une(lidas[parte].x, lidas[parte].x0, globalX, celulaX, deX[parte]);
        une(lidas[parte].y, lidas[parte].y0, globalY, celulaY, deY[parte]);
    }
    const QSqlRecord campos = q.record();
    const auto texto = [&campos](int c) {
        switch (campos.field(c).metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return false;
        default:
            return true;
        }
    };
    TChaves chaves;
    chaves.XTexto = texto(0);
    chaves.YTexto = texto(1);
    // A text key goes quoted, its quotes and backslashes escaped; a number as it came.
    const auto lista = [&r](const QVector<int> &celulas, int c, bool comoTexto) {
        QByteArray a("{");
        for (int i : celulas) {
            if (a.size() > 1)
                a += ',';
            if (r.Nulo(i, c)) {
                a += "NULL";
            } else if (!comoTexto) {
                a += r.Bytes(i, c);
            } else {
                a += '"';
                for (char ch : r.Bytes(i, c)) {
                    if (ch == '"' || ch == '\\')
                        a += '\\';
                    a += ch;
                }
                a += '"';
            }
        }
        a += '}';
        return QString::fromUtf8(a);
    };
    chaves.X = lista(celulaX, 0, chaves.XTexto);
    chaves.Y = lista(celulaY, 1, chaves.YTexto);
    chaves.Anos = lista(celulaY, 2, false);
    // The names' statement runs here while the other threads read the
    // cells' amounts.
    TParametros parNomes;
    const QString sqlNomes = SqlNomes(p, chaves, parNomes);
    QSqlQuery qNomes;
    EmParalelo(partes + 1, [&](int tarefa) {
        if (tarefa == 0) {
            qNomes = Executa(sqlNomes, parNomes);
            return;
        }
        const int parte = tarefa - 1;
        for (int i = n * qint64(parte) / partes, ate = n * qint64(parte + 1) / partes; i < ate; ++i)
            for (int m = 0; m < 3; ++m)  // an unticked measure is never shown
                destino[i].v[m] = p.Medidas[m] ? r.Valor(i, 3 + m) : Vazia;
    });
    transacao.Confirma();
    const TResultadoPivo nomes(qNomes);

    // The lines' and the columns' places by their keys' numbers.
    const int captionY = std::clamp(p.InColunas, 0, int(std::size(EixosY)) - 1);
    const QString tituloNI = QString::fromUtf8(EixosY[captionY].Caption) + QStringLiteral(" N/I");
    const bool data = EixoData(p.InColunas);
    QVector<int> lugarX(celulaX.size(), -1), lugarY(celulaY.size(), -1);
    QVector<std::pair<QString, QString>> linhas(celulaX.size());  // by place: key and description
    QVector<TColuna> colunas(celulaY.size());
    // Each name row read on up to four threads (50.000 columns for the
    // products), then put in its place here: tied names share a place.
    struct TNome {
        bool Linha;
        int Numero, Ordem;
        QString Codigo, Nome;  // a line's code and name; a column's title and field name
    };
    const int nn = nomes.Linhas();
    QVector<TNome> lidosNomes(nn);
    const int partesNomes = nn >= 20000 ? 4 : 1;
    EmParalelo(partesNomes, [&](int parte) {
        QByteArray chave;
        for (int i = nn * qint64(parte) / partesNomes, ate = nn * qint64(parte + 1) / partesNomes; i < ate; ++i) {
            TNome &t = lidosNomes[i];
            t.Linha = nomes.Inteiro(i, 0) == 1;
            t.Numero = (t.Linha ? globalX : globalY).value(nomes.Chave(i, 1, t.Linha ? -1 : 2, chave), -1);
            t.Ordem = nomes.Inteiro(i, 5) - 1;
            if (t.Linha) {
                t.Codigo = nomes.Texto(i, 3);
                t.Nome = nomes.Texto(i, 4);
            } else if (nomes.Nulo(i, 3)) {
                t.Codigo = tituloNI;
                t.Nome = QStringLiteral("Coluna_NI");
            } else {
                const QString codigo = nomes.Texto(i, 3);
                t.Codigo = nomes.Texto(i, 4) + QStringLiteral(" [") + codigo + QLatin1Char(']');
                t.Nome = QStringLiteral("Coluna_") + (data ? nomes.Texto(i, 2) + QLatin1Char('_') : QString()) + codigo;
            }
        }
    });
    for (TNome &t : lidosNomes) {
        if (t.Numero < 0 || t.Ordem < 0 || t.Ordem >= (t.Linha ? linhas.size() : colunas.size()))
            throw EErro(QStringLiteral("Consulta gerencial: chave sem nome na resposta do servidor."));
        if (t.Linha) {
            lugarX[t.Numero] = t.Ordem;
            linhas[t.Ordem] = {std::move(t.Codigo), std::move(t.Nome)};
        } else {
            lugarY[t.Numero] = t.Ordem;
            colunas[t.Ordem] = {std::move(t.Codigo), std::move(t.Nome)};
        }
    }
    if (lugarX.contains(-1) || lugarY.contains(-1))
        throw EErro(QStringLiteral("Consulta gerencial: chave sem nome na resposta do servidor."));
    // Ties in name and code share a place; the places are then fewer than the keys.
    int lugaresX = 0, lugaresY = 0;
    for (int l : lugarX)
        lugaresX = std::max(lugaresX, l + 1);
    for (int l : lugarY)
        lugaresY = std::max(lugaresY, l + 1);
    linhas.resize(lugaresX);
    colunas.resize(lugaresY);
    EmParalelo(partes, [&](int parte) {
        const QVector<int> &dx = deX[parte], &dy = deY[parte];
        for (int i = n * qint64(parte) / partes, ate = n * qint64(parte + 1) / partes; i < ate; ++i) {
            destino[i].ox = lugarX[dx[destino[i].ox]];
            destino[i].oy = lugarY[dy[destino[i].oy]];
        }
    });
    Colunas = colunas;
    Colunas.push_back({QStringLiteral("*** TOTAL ***"), QStringLiteral("Coluna_Total")});

    const int nx = linhas.size(), ny = colunas.size();
    // For each ticked measure: one row per line, then its total row.
    QVector<QVector<int64_t>> celulas(medidas.size() * nx, QVector<int64_t>(ny, Vazia));
    for (const TLido &l : lidos)
        for (int k = 0; k < medidas.size(); ++k)
            celulas[k * nx + l.ox][l.oy] = l.v[medidas[k]];
    auto soma = [](int64_t a, int64_t b) {
        return (Moeda::DeBruto(a == Vazia ? 0 : a) + Moeda::DeBruto(b == Vazia ? 0 : b)).Bruto();
    };
    QVector<TLinha> totais;
    for (int k = 0; k < medidas.size(); ++k) {
        TLinha t{99, medidas[k], QStringLiteral("99"),
                 k == 0 ? QStringLiteral("*** TOTAL ***") : CaptionMedida(medidas[k]), QVector<int64_t>(ny, 0), 0};
        for (int i = 0; i < nx; ++i) {
            const QVector<int64_t> &c = celulas[k * nx + i];
            int64_t total = 0;
            for (int j = 0; j < ny; ++j) {
                if (c[j] == Vazia)
                    continue;  // adds nothing; most cells of a product axis are empty
                total = soma(total, c[j]);
                t.Celulas[j] = soma(t.Celulas[j], c[j]);
            }
            t.Total = soma(t.Total, total);
            TLinha l{p.InLinhas, medidas[k], linhas[i].first,
                     k == 0 ? linhas[i].second : CaptionMedida(medidas[k]), c, total};
            celulas[k * nx + i].clear();
            Linhas.push_back(std::move(l));
        }
        totais.push_back(std::move(t));
    }
    // Lines in description order with their measures together, the totals last.
    QVector<TLinha> ordem;
    ordem.reserve(Linhas.size() + totais.size());
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < medidas.size(); ++k)
            ordem.push_back(std::move(Linhas[k * nx + i]));
    for (TLinha &t : totais)
        ordem.push_back(std::move(t));
    Linhas = std::move(ordem);
}

// ---------------------------------------------------------------------------

void TModeloPivo::Define(TPivoVendas pivo)
{
    beginResetModel();
    m_pivo = std::move(pivo);
    endResetModel();
}

int TModeloPivo::rowCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : m_pivo.Linhas.size(); }

int TModeloPivo::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() || m_pivo.Colunas.isEmpty() ? 0 : 2 + m_pivo.Colunas.size();
}

std::optional<Moeda> TModeloPivo::Valor(int linha, int coluna) const
{
    if (linha < 0 || linha >= m_pivo.Linhas.size() || coluna < 2 || coluna >= columnCount())
        return std::nullopt;
    const TPivoVendas::TLinha &l = m_pivo.Linhas[linha];
    const int64_t b = coluna - 2 < l.Celulas.size() ? l.Celulas[coluna - 2] : l.Total;
    return b == TPivoVendas::Vazia ? std::nullopt : std::optional<Moeda>(Moeda::DeBruto(b));
}

QVariant TModeloPivo::data(const QModelIndex &i, int papel) const
{
    if (!i.isValid() || i.row() >= m_pivo.Linhas.size())
        return {};
    const TPivoVendas::TLinha &l = m_pivo.Linhas[i.row()];
    switch (papel) {
    case Qt::DisplayRole:
    case RoleMoeda:
        if (i.column() == 0)
            return l.CdLinha;
        if (i.column() == 1)
            return l.DsLinha;
        if (const auto v = Valor(i.row(), i.column()))
            return papel == RoleMoeda ? QVariant::fromValue(*v) : QVariant(FormataNumero(QStringLiteral("#,##0.00"), *v));
        return {};
    case Qt::TextAlignmentRole:
        return i.column() >= 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case RoleTipo:
        return l.InTipo;
    case RoleTotal:
        return l.InLinha == 99 || i.column() == columnCount() - 1;
    default:
        return {};
    }
}

QVariant TModeloPivo::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (o != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, o, papel);
    if (secao == 0)
        return QStringLiteral("Código");
    if (secao == 1)
        return TPivoVendas::CaptionsLinhas().value(m_pivo.InLinhas);
    return secao - 2 < m_pivo.Colunas.size() ? m_pivo.Colunas[secao - 2].Titulo : QVariant();
}

void TCoresPivo::paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const
{
    QStyleOptionViewItem op = o;
    initStyleOption(&op, i);
    const bool selecionada = o.state & QStyle::State_Selected;
    QColor fundo = Qt::white, texto = Qt::black;
    bool negrito = false;
    if (m_marcadas() == 1) {
        if (selecionada) {
            fundo = Qt::blue;
            texto = Qt::white;
            negrito = true;
        } else {
            fundo = (i.row() + 1) % 2 ? Qt::white : AzulClaro;
        }
    } else if (selecionada) {
        fundo = Qt::blue;
        texto = Qt::white;
    } else {
        const int tipo = i.data(TModeloPivo::RoleTipo).toInt();
        texto = tipo == 0 ? Qt::blue : (tipo == 1 ? Qt::red : Qt::darkGreen);
    }
    if (i.data(TModeloPivo::RoleTotal).toBool())
        fundo = VerdeDinheiro;
    p->fillRect(o.rect, fundo);
    QFont f = o.font;
    f.setBold(negrito);
    p->setFont(f);
    p->setPen(texto);
    p->drawText(o.rect.adjusted(3, 0, -3, 0), int(op.displayAlignment),
                o.fontMetrics.elidedText(op.text, Qt::ElideRight, o.rect.width() - 6));
}

// ---------------------------------------------------------------------------

namespace {
class TFontePivo : public TFonteExportacao {
public:
    TFontePivo(const TModeloPivo &m, QString caption) : m_m(m), m_caption(std::move(caption)) {}
    QVector<TCampoExportacao> Campos() override
    {
        QVector<TCampoExportacao> c{{QStringLiteral("CdLinha"), QStringLiteral("Código"), TTipoCampo::Texto},
                                    {QStringLiteral("DsLinha"), m_caption, TTipoCampo::Texto}};
        for (const TPivoVendas::TColuna &k : m_m.Pivo().Colunas)
            c.push_back({k.Nome, k.Titulo, TTipoCampo::Numerico});
        return c;
    }
    void Percorre(const std::function<void(const QVector<QVariant> &)> &linha) override
    {
        for (int r = 0; r < m_m.rowCount(); ++r) {
            QVector<QVariant> v;
            for (int c = 0; c < m_m.columnCount(); ++c)
                v << m_m.index(r, c).data(TModeloPivo::RoleMoeda);
            linha(v);
        }
    }

private:
    const TModeloPivo &m_m;
    QString m_caption;
};
} // namespace

std::unique_ptr<TFonteExportacao> FontePivo(const TModeloPivo &modelo, const QString &captionLinhas)
{
    return std::make_unique<TFontePivo>(modelo, captionLinhas);
}

const QString TConVendas::NomeArquivoExportacao = QStringLiteral("vendas.xlsx");

TConVendas::TConVendas(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("ConVendas"));
    setWindowTitle(QStringLiteral("Consulta Gerencial de Vendas"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    Filtros = new TFiltroConsultaVendas(this, {QStringLiteral("Pedido"), QStringLiteral("Entrega"),
                                               QStringLiteral("Parcela"), QStringLiteral("Entrada Status"),
                                               QStringLiteral("Saída Status")});
    cbLinhas = new QComboBox(this);
    cbLinhas->setObjectName(QStringLiteral("cbLinhas"));
    cbLinhas->addItems(TPivoVendas::CaptionsLinhas());
    cbColunas = new QComboBox(this);
    cbColunas->setObjectName(QStringLiteral("cbColunas"));
    cbColunas->addItems(TPivoVendas::CaptionsColunas());
    cbxValor = new QCheckBox(QStringLiteral("Valor"), this);
    cbxValor->setObjectName(QStringLiteral("cbxValor"));
    cbxValor->setChecked(true);
    cbxQuantidade = new QCheckBox(QStringLiteral("Quantidade"), this);
    cbxQuantidade->setObjectName(QStringLiteral("cbxQuantidade"));
    cbxComissao = new QCheckBox(QStringLiteral("Comissão"), this);
    cbxComissao->setObjectName(QStringLiteral("cbxComissao"));
    sbAtualizar = BotaoConsulta(this, QStringLiteral("sbAtualizar"), QStringLiteral("Atualizar"));
    btnExcel = BotaoConsulta(this, QStringLiteral("btnExcel"), QStringLiteral("Excel"));
    btnFechar = BotaoConsulta(this, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"));
    Filtros->SemConferir = btnFechar;

    auto *eixos = new QGridLayout;
    auto *rx = new QLabel(QStringLiteral("Eixo X (Linhas)"), this);
    rx->setBuddy(cbLinhas);
    auto *ry = new QLabel(QStringLiteral("Eixo Y (Colunas)"), this);
    ry->setBuddy(cbColunas);
    eixos->addWidget(rx, 0, 0);
    eixos->addWidget(cbLinhas, 0, 1);
    eixos->addWidget(ry, 1, 0);
    eixos->addWidget(cbColunas, 1, 1);
    auto *medidas = new QHBoxLayout;
    for (QCheckBox *c : {cbxValor, cbxQuantidade, cbxComissao})
        medidas->addWidget(c);
    eixos->addLayout(medidas, 2, 0, 1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(sbAtualizar);
    botoes->addWidget(btnExcel);
    botoes->addWidget(btnFechar);
    eixos->addLayout(botoes, 3, 0, 1, 2);
    eixos->setRowStretch(4, 1);

    auto *topo = new QHBoxLayout;
    topo->addWidget(Filtros, 1);
    topo->addLayout(eixos);

    qVendas = new TModeloPivo(this);
    DBGrid1 = GradeConsulta(this, qVendas);
    DBGrid1->setItemDelegate(new TCoresPivo(DBGrid1, [this] { return MedidasMarcadas(); }));
    for (QCheckBox *c : {cbxValor, cbxQuantidade, cbxComissao})
        connect(c, &QCheckBox::toggled, DBGrid1->viewport(), qOverload<>(&QWidget::update));

    auto *v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(DBGrid1, 1);

    connect(sbAtualizar, &QPushButton::clicked, this, [this] { sbAtualizarClick(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcelClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    resize(1280, 700);
}

TConVendas::~TConVendas() = default;

int TConVendas::MedidasMarcadas() const
{
    return int(cbxValor->isChecked()) + int(cbxQuantidade->isChecked()) + int(cbxComissao->isChecked());
}

void TConVendas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    AplicaLetraSistema(this);
    Filtros->Inicia();
    cbLinhas->setCurrentIndex(4);
    cbColunas->setCurrentIndex(1);
    btnExcel->setVisible(!(DMParametros && DMParametros->InWTS));
    if (Login && Login->CdRepresentante > 0) {
        cbxComissao->setChecked(false);
        cbxComissao->setEnabled(false);
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    Filtros->DateEdt1->setFocus();
}

void TConVendas::sbAtualizarClick()
{
    if (MedidasMarcadas() == 0) {
        MostraMensagem(QStringLiteral("Selecione: [Quantidade] ou [Valor] ou [Comissão] !"), TTipoMensagem::Erro);
        return;
    }
    if (!ConferePeriodo(Filtros->DateEdt1, Filtros->DateEdt2))
        return;
    TPivoVendas::TPedido p;
    p.Filtro = Filtros->Filtro();
    p.InLinhas = cbLinhas->currentIndex();
    p.InColunas = cbColunas->currentIndex();
    p.Medidas[TPivoVendas::Valor] = cbxValor->isChecked();
    p.Medidas[TPivoVendas::Quantidade] = cbxQuantidade->isChecked();
    p.Medidas[TPivoVendas::Comissao] = cbxComissao->isChecked() && cbxComissao->isEnabled();
    if (!p.Medidas[0] && !p.Medidas[1] && !p.Medidas[2]) {
        MostraMensagem(QStringLiteral("Selecione: [Quantidade] ou [Valor] ou [Comissão] !"), TTipoMensagem::Erro);
        return;
    }
    sbAtualizar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TPivoVendas pivo;
        pivo.Monta(p);
        qVendas->Define(std::move(pivo));
    } catch (const std::exception &e) {
        // A failed statement stops the build: the grid is emptied, never half filled.
        qVendas->Define(TPivoVendas());
        QApplication::restoreOverrideCursor();
        sbAtualizar->setEnabled(true);
        MostraMensagem(QString::fromUtf8(e.what()), TTipoMensagem::Erro);
        return;
    }
    QApplication::restoreOverrideCursor();
    QHeaderView *h = DBGrid1->horizontalHeader();
    const int w = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // One default width for the value columns: thousands of them size at once.
    h->setDefaultSectionSize(w * 15);
    h->resizeSection(0, w * 8);
    h->resizeSection(1, w * 50);
    // A title wider than the default (a month and its year, a long name)
    // widens its column. The header repaints once after: repainting after
    // each column worked out the place of every column before it, tens of
    // thousands of times for the products.
    h->setUpdatesEnabled(false);
    LargurasPelosTitulos(h, 2, w * 15);
    h->setUpdatesEnabled(true);
    sbAtualizar->setEnabled(true);
    DBGrid1->setFocus();
    if (qVendas->rowCount() > 0)
        DBGrid1->setCurrentIndex(qVendas->index(0, 0));
}

QString TConVendas::ArquivoExportacao() const
{
    const QString pasta = DMParametros ? DMParametros->DsPastaDocumentos : QString();
    return QDir(pasta.isEmpty() ? PastaExportacao() : pasta).filePath(NomeArquivoExportacao);
}

void TConVendas::btnExcelClick()
{
    btnExcel->setEnabled(false);
    try {
        const auto fonte = FontePivo(*qVendas, cbLinhas->itemText(qVendas->Pivo().InLinhas));
        const QString arquivo = ArquivoExportacao();
        GravaExcel({QStringLiteral("Consulta Gerencial de Vendas"),
                    QStringLiteral("Período: ") + Filtros->DateEdt1->GetDate().toString(QStringLiteral("dd/MM/yy")) +
                        QStringLiteral(" até ") + Filtros->DateEdt2->GetDate().toString(QStringLiteral("dd/MM/yy"))},
                   *fonte, arquivo, QString(), QStringLiteral("#,##0.00"));
        btnExcel->setEnabled(true);
        MostraMensagem(QStringLiteral("Arquivo salvo em ") + QDir::toNativeSeparators(arquivo));
    } catch (const std::exception &e) {
        btnExcel->setEnabled(true);
        MostraMensagem(QString::fromUtf8(e.what()), TTipoMensagem::Erro);
    }
}

void TConVendas::done(int r)
{
    // The period is remembered for the order-report filter, where that filter keeps its values.
    QSettings s;
    s.setValue(QStringLiteral("SelPedidos.DtInicial"), Filtros->DateEdt1->GetDate());
    s.setValue(QStringLiteral("SelPedidos.DtFinal"), Filtros->DateEdt2->GetDate());
    QDialog::done(r);
}

bool TConVendas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (TeclaConsulta(this, DBGrid1, objeto, evento))
        return true;
    return QDialog::eventFilter(objeto, evento);
}
