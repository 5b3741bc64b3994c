/*
 * Prints an order as a size grid, landscape or portrait, grouping consecutive items with the same
 * supplier reference into one run. The constructor lays out the bands once and ties handlers to
 * them; PreencheCabecalho then loads runs and grid quantities into memory, which must happen
 * before a band prints. While printing, each reference header advances m_corrida and adds that run
 * to the totals, and the size row under it reads the same run. The report's group breaks and the
 * runs built by LeCorridas therefore have to agree one for one.
 */
#include "order-output/URelPedidoGrade.h"

#include "Formatos.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Sql.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"

TRelPedidoGrade *RelPedidoGrade = nullptr;
TRelPedidoGradeRetrato *RelPedidoGradeRetrato = nullptr;

namespace {
constexpr int LogoPadrao = 289;  // designed width of the logo, in screen points
constexpr int LogoLargo = 857;

Moeda M(TDataSet &ds, const char *campo) { return ds.FieldByName(QLatin1String(campo)).AsMoeda(); }
QString Q(Moeda v) { return FormataNumero(QStringLiteral("#,##0"), v); }
} // namespace

// The position in this list is the column's index everywhere else. The first text of an entry is
// printed in the lower line of the size header and the second, where there is one, above it. "GG"
// and "40" thus share column 3. Layout and printing loop over 16 columns, so a changed entry count
// has to be matched there.
const QList<QStringList> &TRelPedidoGrade::ColunasTamanho()
{
    static const QList<QStringList> colunas{
        {"P", "34"}, {"M", "36"}, {"G", "38"}, {"GG", "40"}, {"XGG", "42"}, {"1", "44"}, {"2", "46"}, {"3", "48"},
        {"4", "50"}, {"6", "52"}, {"8", "54"}, {"10", "56"}, {"12"},      {"14"},      {"16"},       {"18"}};
    return colunas;
}

// Gives the index of the first column holding exactly this text, so "38" gives 2. With -1 the size
// is not lost: Tamanhos lists it among the other sizes.
int TRelPedidoGrade::ColunaTamanho(const QString &Tamanho)
{
    // Case and blanks count: "p" or " P" is no column's size.
    const QList<QStringList> &c = ColunasTamanho();
    for (int i = 0; i < c.size(); ++i)
        if (c[i].contains(Tamanho))
            return i;
    return -1;
}

TRelPedidoGrade::TRelPedidoGrade(QObject *Dono) : TRelPedidoGrade(Dono, false) {}

// The usable widths 190 and 277 are what margins of 10 on both sides leave of A4's 210 and 297.
// MontaPagina reads both members, so it runs only after they are set.
TRelPedidoGrade::TRelPedidoGrade(QObject *Dono, bool Retrato)
    : TRelPedidoBlocos(Dono, QStringLiteral("Pedido - Grade"), Retrato ? TOrientacaoPapel::Retrato : TOrientacaoPapel::Paisagem)
    , m_retrato(Retrato)
    , m_largura(Retrato ? 190 : 277)
{
    setObjectName(Retrato ? QStringLiteral("RelPedidoGradeRetrato") : QStringLiteral("RelPedidoGrade"));
    QuickRep1.Margens = QMarginsF(10, 10, 10, 10);
    MontaPagina();
}

TRelPedidoGrade::~TRelPedidoGrade() = default;

TRelPedidoGradeRetrato::TRelPedidoGradeRetrato(QObject *Dono) : TRelPedidoGrade(Dono, true) {}

void TRelPedidoGrade::ImprimirPedido()
{
    // The guard is created before Abre, so Fecha runs on every way out: after the preview, on the
    // early return and when something throws.
    struct TFecha {
        TRelPedidoBase *r;
        ~TFecha() { r->Fecha(); }
    } fecha{this};
    Abre(QString());
    // The join counts only items whose product exists. An order made up solely of lines without a
    // product gets the message and no preview.
    const bool temProduto = ValorUnico(QStringLiteral("SELECT EXISTS (SELECT 1 FROM ItensPed I JOIN Produtos P"
                                                      " ON P.CdProduto = I.CdProduto WHERE I.CdPedido = :p)"),
                                       {{QStringLiteral("p"), DM.CdPedidoAtual}})
                                .toBool();
    if (!temProduto) {
        MostraMensagem(QStringLiteral("Não houve resultado para o relatório !"), TTipoMensagem::Informacao);
        return;
    }
    Visualiza(qobject_cast<QWidget *>(parent()));
}

void TRelPedidoGrade::MontaPagina()
{
    const double L = m_largura;
    // ---- page header: the logo, and the order's number and date on every
    // page, so that a loose page still tells whose it is
    QRBand1 = QuickRep1.CabecalhoPagina(24);
    QRImage1 = QRBand1->Adiciona<TRelImagem>(0, 0, 75, 22);
    QRImage1->Ampliar = false;
    QRImage1->Centralizada = true;
    QRNumeroPagina = Rotulo(QRBand1, L - 100, 0, 100, 4.5, QString(), true, 10, Qt::AlignRight);
    QRBand1->AntesImprimir = [this](TRelBanda &) {
        CabecalhoPagina();
        return true;
    };

    // ---- the strip of the full-width logo, first page only
    ChildBandHeader = QRBand1->AdicionaFilha(7);
    if (m_retrato)
        ChildBandHeader->Adiciona<TRelLinha>(0, 0.3, L, 0);
    StripTitulo = Rotulo(ChildBandHeader, 0, 1.5, 45, 4, QString(), true);
    StripEmissao = Rotulo(ChildBandHeader, 46, 1.5, 30, 4, QString(), true);
    StripRotuloEmail = Rotulo(ChildBandHeader, 77, 1.5, 11, 4, QString(), true);
    StripEmail = Rotulo(ChildBandHeader, 88.5, 1.5, 50, 4, QString(), true);
    StripEmail->Fonte.Sublinhado = true;
    StripEmail->Cor = Qt::blue;
    StripTelefone = Rotulo(ChildBandHeader, 140, 1.5, L - 140, 4, QString(), true);
    // CabecalhoPagina blanks the e-mail label on every page, so its text is written back here.
    // Returning false from page 2 on keeps the strip off those pages.
    ChildBandHeader->AntesImprimir = [this](TRelBanda &) {
        StripRotuloEmail->Texto = QStringLiteral("E-mail:");
        return QuickRep1.PaginaAtual() == 1;
    };

    // ---- client, represented firm and the size header, once per order
    const double wc = m_retrato ? 112 : 160;
    TRelGrupo *grupo = QuickRep1.AdicionaGrupo([this] { return Pedido().FieldByName(QStringLiteral("CdPedido")).Value(); },
                                               68, 8);
    // Printing this header again on a new page would run its handler in mid-order, sending
    // m_corrida back to -1 and clearing the sums.
    grupo->RepeteNovaPagina = false;
    QRGroup1 = grupo->Cabecalho.get();
    MontaCaixasPedido(QRGroup1, wc, L);

    // items title and the size header
    {
        auto *f = QRGroup1->Adiciona<TRelForma>(0, 52, L, 4.5);
        f->Preenchimento = f->Cor = QColor(0xD8, 0xD8, 0xD8);
        Rotulo(QRGroup1, 1.5, 52.6, 100, 3.6,
               m_retrato ? QStringLiteral("Itens do Pedido (Referência/Tamanhos)") : QStringLiteral("Itens do Pedido"), true);
    }
    // Portrait starts the cells at the left edge; landscape keeps 42 free for the reference and
    // colour texts.
    const double x0 = m_retrato ? 0 : 42, wCel = m_retrato ? 8.5 : 9;
    if (!m_retrato)
        Rotulo(QRGroup1, 0, 60.5, 40, 3.6, QStringLiteral("Referência/Tamanhos"), true, 7);
    const QList<QStringList> &colunas = ColunasTamanho();
    for (int i = 0; i < 16; ++i) {
        const double x = x0 + i * wCel;
        QRGroup1->Adiciona<TRelMoldura>(x, 58, wCel, 9);
        if (colunas[i].size() > 1)
            Rotulo(QRGroup1, x, 58.5, wCel, 3.8, colunas[i][1], true, 7, Qt::AlignHCenter);
        Rotulo(QRGroup1, x, 62.8, wCel, 3.8, colunas[i][0], true, 7, Qt::AlignHCenter);
    }
    const double xTotal = x0 + 16 * wCel, wTotal = 12;
    QRGroup1->Adiciona<TRelMoldura>(xTotal, 58, wTotal, 9);
    Rotulo(QRGroup1, xTotal, 60.5, wTotal, 3.8, QStringLiteral("Total"), true, 7, Qt::AlignHCenter);
    // The two amount columns share what is left, with a gap of 1 between them. Landscape: the
    // total cell ends at 198, xUnit is 199 and wUnit (277 - 199) / 2 - 0.5 = 38.5. Portrait: xUnit
    // is 149 and wUnit 20.
    const double xUnit = xTotal + wTotal + 1, wUnit = (L - xUnit) / 2 - 0.5;
    Rotulo(QRGroup1, xUnit, 62.8, wUnit, 3.8, QStringLiteral("Unit. Líq."), true, 7, Qt::AlignRight);
    Rotulo(QRGroup1, L - wUnit, 62.8, wUnit, 3.8, QStringLiteral("Vl. Total"), true, 7, Qt::AlignRight);
    QRGroup1->AntesImprimir = [this](TRelBanda &) {
        TotalValor = TotalIpi = Moeda();
        // One before the first run, because LinhaReferencia advances the index before it reads.
        m_corrida = -1;
        DestacaNumeros();
        return true;
    };

    // ---- reference line, once per run of items with one reference
    TRelGrupo *referencia = QuickRep1.AdicionaGrupo(
        [this] { return Itens().FieldByName(QStringLiteral("NrProdutoFornecedor")).AsString(); }, 5, 0);
    // A header repeated after a page break would advance m_corrida once too often and add a run to
    // the totals that has not been reached yet.
    referencia->RepeteNovaPagina = false;
    QRGroup2 = referencia->Cabecalho.get();
    QRGroup2->Adiciona<TRelLinha>(0, 0.3, L, 0);
    QRReferencia = Rotulo(QRGroup2, 0, 1, 25, 3.8, QString(), true, 8);
    QRDescricao = Rotulo(QRGroup2, 26, 1, xUnit - 27, 3.8, QString(), true, 8);
    QRUnitario = Rotulo(QRGroup2, xUnit, 1.2, wUnit, 3.6, QString(), true, 7, Qt::AlignRight);
    QRTotalItem = Rotulo(QRGroup2, L - wUnit, 1.2, wUnit, 3.6, QString(), true, 7, Qt::AlignRight);
    QRGroup2->AntesImprimir = [this](TRelBanda &) {
        LinhaReferencia();
        return true;
    };

    // ---- the size row of the run
    const double yCel = m_retrato ? 4.5 : 0.5;
    ChildBandCores = QRGroup2->AdicionaFilha(yCel + 5);
    Rotulo(ChildBandCores, 0, m_retrato ? 0.5 : 1, 8, 3.8, QStringLiteral("Cor:"), m_retrato, 8);
    QRCor = Rotulo(ChildBandCores, 8.5, m_retrato ? 0.5 : 1, m_retrato ? 100 : 32, 3.8, QString(), m_retrato, 8);
    // One frame and the lines between the cells: a long order has hundreds
    // of these rows, and every line drawn costs in the PDF.
    ChildBandCores->Adiciona<TRelMoldura>(x0, yCel, xTotal + wTotal - x0, 4.5);
    for (int i = 0; i < 16; ++i) {
        const double x = x0 + i * wCel;
        if (i > 0)
            ChildBandCores->Adiciona<TRelLinha>(x, yCel, 0, 4.5)->Orientacao = Qt::Vertical;
        // Labels are appended in column order, so the index from ColunaTamanho picks the right
        // one.
        QRCelulas << Rotulo(ChildBandCores, x, yCel + 0.4, wCel, 3.8, QString(), true, 8, Qt::AlignHCenter);
    }
    ChildBandCores->Adiciona<TRelLinha>(xTotal, yCel, 0, 4.5)->Orientacao = Qt::Vertical;
    QRTotalCelulas = Rotulo(ChildBandCores, xTotal, yCel + 0.4, wTotal, 3.8, QString(), true, 8, Qt::AlignHCenter);
    // sizes that no column holds, on a line of their own
    QROutros = ChildBandCores->Adiciona<TRelMemo>(x0, yCel + 5.2, L - x0, 0);
    QROutros->Fonte.Tamanho = 7;
    QROutros->Fonte.Negrito = true;
    ChildBandCores->AntesImprimir = [this](TRelBanda &) {
        LinhaTamanhos();
        return true;
    };

    // ---- totals
    QRBandTotal = grupo->Rodape.get();
    MontaTotais(QRBandTotal, L);

    // ---- conditions, transport, addresses and remarks
    ChildBandFooter = QRBandTotal->AdicionaFilha(44);
    MontaRodapePedido(ChildBandFooter, wc, L);
    ChildBandFooter->Adiciona<TRelLinha>(0, 36.5, L, 0);
    QRRotObservacoes = Rotulo(ChildBandFooter, 0, 37.5, 28, 4.5, QStringLiteral("Observações:"), true, 10);
    QRObservacoes = ChildBandFooter->Adiciona<TRelMemo>(29, 37.5, L - 29, 4.5);
    QRObservacoes->Fonte.Negrito = true;
    QRObservacoes->Fonte.Tamanho = 10;
    ChildBandFooter->AntesImprimir = [this](TRelBanda &) {
        Rodape();
        return true;
    };
}

// Fills what stays the same for the whole order and reads runs and grids into memory, so that the
// band handlers need no queries for them. m_emissao is kept because the page header repeats it on
// each page.
void TRelPedidoGrade::PreencheCabecalho()
{
    // The grid layouts print their amounts in reais whatever the currency.
    SimboloMoeda = QStringLiteral("R$");
    m_emissao = QStringLiteral("Emissão: ") + DataPedido("DtFechamento", QStringLiteral("dd/mm/yy"));
    StripTitulo->Texto = QStringLiteral("PEDIDO Nrº ") + Numero;
    StripEmissao->Texto = m_emissao;

    PreencheCaixasPedido();
    CarregaLogo(QRImage1);

    const bool ykt = Sigla("ykt");
    ChildBandHeader->Visivel = ykt;
    // The width is set in both cases, so an object that printed a wide logo before goes back to 75
    // for the next order.
    QRImage1->Ret.setWidth(ykt ? m_largura : 75);

    LeCorridas();
    LeGrades();
    TotalQuantidade = TotalValor = TotalIpi = Moeda();
}

void TRelPedidoGrade::FechaConsultas()
{
    m_corridas.clear();
    m_grades.clear();
}

// Only neighbouring items are joined: references A, A, B, A give three runs, the last A being a
// new one. The report's group breaks in the same way as it walks the items.
void TRelPedidoGrade::LeCorridas()
{
    m_corridas.clear();
    TDataSet &it = Itens();
    QString anterior;
    bool primeira = true;
    for (it.First(); !it.Eof(); it.Next()) {
        const QString ref = it.FieldByName(QStringLiteral("NrProdutoFornecedor")).AsString();
        // The flag matters when the first reference is empty: it equals the empty starting text,
        // and without the flag no run would exist for last() to return.
        if (primeira || ref != anterior) {
            TCorrida c;
            c.Referencia = ref;
            c.Descricao = it.FieldByName(QStringLiteral("DsProduto")).AsString();
            c.Marca = it.FieldByName(QStringLiteral("InBonificacao")).AsInteger();
            m_corridas << c;
        }
        primeira = false;
        anterior = ref;
        TCorrida &c = m_corridas.last();
        // Marked items join the list before they are skipped below, so their pieces appear in the
        // size row although the run's quantity, value and tax leave them out.
        c.Itens << it.FieldByName(QStringLiteral("CdItem")).AsInteger();
        const int marca = it.FieldByName(QStringLiteral("InBonificacao")).AsInteger();
        if (marca == 1 || marca == 2)
            continue;
        // Every priced item of the run counts, not only the first.
        if (!c.Precificada) {
            c.Precificada = true;
            c.Marca = 0;
            c.Unitario = M(it, "VlProdutoLiquido");
        }
        const Moeda qt = M(it, "QtProduto");
        c.Quantidade += qt;
        c.Valor += M(it, "VlTotal");
        // The tax is worked out from the net unit price, not from VlTotal: 5 pieces at 20.00 with
        // 10 percent give 10 * (100 / 100) = 10.00.
        c.Ipi += M(it, "PcIpi") * (qt * M(it, "VlProdutoLiquido") / Moeda(100));
    }
    // Puts the dataset back on its first item, as the loop above has left it at the end.
    it.First();
}

// One query serves the whole order and its rows are sorted into lists by item. The order by grid
// position decides how sizes without a column are listed later. Grouping ignores colour, so MAX
// picks one colour text per size, and a size found in two grids of an item stays as two entries
// for Tamanhos to add.
void TRelPedidoGrade::LeGrades()
{
    m_grades.clear();
    QSqlQuery q = Executa(QStringLiteral(
                              "SELECT G.CdItem, I.DsVariacao, MAX(G.DsCor), SUM(COALESCE(G.QtProduto, 0))"
                              " FROM GradePedido G JOIN ItensGrade I ON G.CdGrade = I.CdGrade AND G.CdItemGrade = I.CdItemGrade"
                              " WHERE G.CdPedido = :CdPedido"
                              " GROUP BY G.CdItem, G.CdGrade, I.DsVariacao"
                              " ORDER BY G.CdItem, G.CdGrade, MIN(G.CdItemGrade)"),
                          {{QStringLiteral("CdPedido"), DM.CdPedidoAtual}});
    while (q.next())
        m_grades[q.value(0).toInt()].append(TGrade{q.value(1).toString(), q.value(2).toString(), Moeda::DeVariant(q.value(3))});
}

// Adds up the grid rows of all items in a run. With "P" 10, "34" 5 and "UN" 3, column 0 holds 15,
// the other sizes read "UN=3" and the total is 18. An item without grid rows adds nothing.
TRelPedidoGrade::TLinhaTamanhos TRelPedidoGrade::Tamanhos(const TCorrida &c) const
{
    TLinhaTamanhos r;
    bool primeira = true;
    QList<QPair<QString, Moeda>> outros;
    for (int item : c.Itens)
        for (const TGrade &g : m_grades.value(item)) {
            // The colour comes from the run's very first grid row, even when that row's quantity
            // is zero and is skipped just below. Landscape leaves it empty.
            if (primeira && m_retrato)
                r.Cor = g.Cor;
            primeira = false;
            if (g.Quantidade == Moeda())
                continue;
            r.Total += g.Quantidade;
            // Two rows of one column add up, as the total does.
            const int col = ColunaTamanho(g.Tamanho);
            if (col >= 0) {
                r.Celulas[col] += g.Quantidade;
                // Kept beside the amount so that an unused column can be told from one whose
                // quantities add up to 0.
                r.Preenchidas[col] = true;
                continue;
            }
            // A list searched in order, not a hash, keeps these sizes in the order they were first
            // met.
            auto o = std::find_if(outros.begin(), outros.end(), [&](const auto &p) { return p.first == g.Tamanho; });
            if (o == outros.end())
                outros.append({g.Tamanho, g.Quantidade});
            else
                o->second += g.Quantidade;
        }
    for (const auto &o : outros)
        r.Outros << o.first + QLatin1Char('=') + Q(o.second);
    return r;
}

void TRelPedidoGrade::CabecalhoPagina()
{
    QRNumeroPagina->Texto = QStringLiteral("PEDIDO Nrº ") + Numero + QStringLiteral("   ") + m_emissao;
    // The strip tells them on the full-width logo's first page.
    QRNumeroPagina->Visivel = !(ChildBandHeader->Visivel && QuickRep1.PaginaAtual() == 1);
    // Cleared on each page first, because the branch below may not fill them: with a branch code
    // set but company data that is not the branch's, the contacts stay blank.
    for (TRelRotulo *r : {StripRotuloEmail, StripEmail, StripTelefone})
        r->Texto.clear();
    if (CdFilial.trimmed().isEmpty() || m_empresa.DaFilial) {
        const TEmpresaPedido &e = m_empresa;
        QString fone = QStringLiteral("Fone/Fax: (") + e.Ddd + QStringLiteral(") ") + e.Telefone;
        const QString tel = e.Telefone.trimmed(), fax = e.Fax.trimmed(), cel = e.Celular.trimmed();
        // Numbers are compared trimmed so that one typed twice prints once. For a branch with
        // phone 1111, fax 2222 and mobile 3333 the text ends "1111 / 2222 / 3333"; if the fax
        // repeats the phone it ends "1111 / 3333". Without branch data the fax is left out.
        if (e.DaFilial && !fax.isEmpty() && fax != tel) {
            fone += QStringLiteral(" / ") + e.Fax;
            if (!cel.isEmpty() && cel != fax)
                fone += QStringLiteral(" / ") + e.Celular;
        } else if (!cel.isEmpty() && cel != tel) {
            fone += QStringLiteral(" / ") + e.Celular;
        }
        StripTelefone->Texto = fone;
        StripEmail->Texto = e.DaFilial ? e.Email : m_emailRemetente;
    }
}

// Moves on to the next run, so it has to be called once per reference header and no more. The
// order's totals grow here as headers print and are complete by the time the group's footer is
// reached. An index past the last run yields an empty run, since value() returns a default.
void TRelPedidoGrade::LinhaReferencia()
{
    ++m_corrida;
    const TCorrida &c = m_corridas.value(m_corrida);
    QRReferencia->Texto = c.Referencia;
    QRDescricao->Texto = c.Descricao;
    QRTotalItem->Texto.clear();
    // A mark is left only on runs with no priced item. It takes the place of both amounts, and the
    // run adds nothing to the totals.
    if (c.Marca == 1 || c.Marca == 2) {
        QRUnitario->Texto = QRTotalItem->Texto = MarcaBonificacao(c.Marca);
        return;
    }
    TotalQuantidade += c.Quantidade;
    TotalValor += c.Valor;
    TotalIpi += c.Ipi;
    QRUnitario->Texto = FormataValor(c.Unitario);
    QRTotalItem->Texto = FormataValor(c.Valor);
}

// Reads the run its reference header has just selected, without moving the index. The same labels
// serve each run, so every cell is rewritten or hidden and the other sizes are cleared first;
// otherwise figures of the previous run would remain.
void TRelPedidoGrade::LinhaTamanhos()
{
    const TLinhaTamanhos t = Tamanhos(m_corridas.value(m_corrida));
    QRCor->Texto = t.Cor;
    for (int i = 0; i < 16; ++i) {
        QRCelulas[i]->Texto = t.Preenchidas[i] ? Q(t.Celulas[i]) : QString();
        QRCelulas[i]->Visivel = t.Preenchidas[i];
    }
    QRTotalCelulas->Texto = Q(t.Total);
    QROutros->Linhas.clear();
    if (!t.Outros.isEmpty())
        QROutros->Linhas << QStringLiteral("Outros tamanhos: ") + t.Outros.join(QStringLiteral(", "));
}

void TRelPedidoGrade::Rodape()
{
    PreencheRodapePedido();
    const TField &obs = Pedido().FieldByName(QStringLiteral("DsObservacoes"));
    // Only a null field hides the label; empty remarks still print it, with one blank line after
    // it.
    QRRotObservacoes->Visivel = !obs.IsNull();
    QRObservacoes->Linhas = obs.IsNull() ? QStringList() : obs.AsString().split(QLatin1Char('\n'));
}
