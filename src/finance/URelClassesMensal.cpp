/*
 * Prints a year of amounts by class, client or supplier, in twelve month columns and a total,
 * split into incomings and outgoings, and provides the dialog that asks for the filters. The
 * dialog checks the typed codes and hands them to Imprimir, which calls Monta before showing the
 * pages. SqlLinhas supplies single dated amounts, and Monta's outer query sums them per month.
 * Band callbacks read the open query and gather group totals in members, which must be cleared
 * between groups. One number, 0 class, 1 client or 2 supplier, selects joins, captions and
 * look-ups throughout.
 */
#include "URelClassesMensal.h"

#include "Formatos.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "finance/UCadastrosFinanceiros.h"
#include "finance/UConFluxoCaixa.h"
#include "params/UDamParametros.h"
#include "registries/UFiliais.h"
#include "registries/URotClientes.h"
#include "registry/UCadastro.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString Formato = QStringLiteral("#,##0.00");
// Indexed by the report number, which Executar limits to 0..2.
const char *const Rotulos[] = {"Classe", "Cliente", "Fornecedor"};

// Columns of the page, in mm (Letter landscape, 259.4 mm between the margins).
constexpr double XId = 0, LId = 12, XDesc = 13, LDesc = 50, XMes = 64, LTotal = 21.4, LMes = (259.4 - XMes - LTotal) / 12,
                 XTotal = XMes + 12 * LMes;

// The rows that feed the months: titles by due date or settlement, the
// movements that settled no title, and (by class) the synthetic classes
// booked on their own code as headings.
QString SqlLinhas(int Relatorio, int DataBase, int Natureza, const QString &Filial, const QString &Codigo,
                  bool InPrevisoes, TParametros &p)
{
    // DataBase is the index of the date box in the dialog: 1 counts by settlement, anything else
    // by due date.
    const bool baixa = DataBase == 1;
    const bool filial = !Filial.trimmed().isEmpty();
    const bool codigo = !Codigo.trimmed().isEmpty();
    // A parameter is added just when the text below uses it. The branches of the union share the
    // name, so one value serves them all.
    if (filial)
        p.Adiciona(QStringLiteral("Filial"), Filial.trimmed());
    // Class codes are compared as text, client and supplier codes as integers.
    if (codigo)
        p.Adiciona(QStringLiteral("Codigo"), Relatorio == 0 ? QVariant(Codigo.trimmed()) : QVariant(Codigo.trimmed().toInt()));

    // Titles.
    const QString dataTitulo = baixa ? QStringLiteral("B.DtBaixa") : QStringLiteral("COALESCE(T.DtProrrogacao, T.DtVencimento)");
    // The first SELECT names the columns of the whole union; the later ones match it by position,
    // so order and types must stay the same in each. 'A' marks a row that carries an amount.
    QString t = QStringLiteral("SELECT CAST('A' AS VARCHAR(1)) AS InTipo, T.InNatureza AS InNatureza, ");
    if (Relatorio == 0)
        t += QStringLiteral("CAST(T.CdClasse AS VARCHAR(10)) AS Codigo,"
                            " CAST(COALESCE(CL.DsClasse, '<Classe nao informada nos Lancamentos>') AS VARCHAR(255)) AS Descricao");
    else if (Relatorio == 1)
        t += QStringLiteral("CAST(T.CdCliente AS VARCHAR(10)) AS Codigo,"
                            " CAST(COALESCE(P.DsCliente, '<Cliente nao informado nos Lancamentos>') AS VARCHAR(255)) AS Descricao");
    else
        t += QStringLiteral("CAST(T.CdFornecedor AS VARCHAR(10)) AS Codigo,"
                            " CAST(COALESCE(P.DsFornecedor, '<Fornecedor nao informado nos Lancamentos>') AS VARCHAR(255)) AS Descricao");
    // By settlement each Baixas row counts in its own month: a title of 300 settled with 100 in
    // January and 200 in March shows in both. By due date the full title amount falls in one
    // month.
    t += QStringLiteral(", ") + dataTitulo + QStringLiteral(" AS Dt, ") +
         (baixa ? QStringLiteral("B.VlBaixa") : QStringLiteral("T.VlTitulo")) + QStringLiteral(" AS Vl FROM Titulos T");
    if (baixa)
        t += QStringLiteral(" JOIN Baixas B ON B.CdTitulo = T.CdTitulo");
    // A title without a class stays in, under the fallback description. The client and supplier
    // joins are inner, so a title without that party drops out.
    if (Relatorio == 0)
        t += QStringLiteral(" LEFT JOIN Classes CL ON CL.CdClasse = T.CdClasse");
    else if (Relatorio == 1)
        t += QStringLiteral(" JOIN Clientes P ON P.CdCliente = T.CdCliente");
    else
        t += QStringLiteral(" JOIN Fornecedores P ON P.CdFornecedor = T.CdFornecedor");
    // The end is exclusive: for 2024 the range runs from 1 January 2024 up to, but not including,
    // 1 January 2025, so any time of day on 31 December still counts.
    t += QStringLiteral(" WHERE ") + dataTitulo + QStringLiteral(" >= CAST(:DtInicial AS timestamp) AND ") + dataTitulo +
         QStringLiteral(" < CAST(:DtFinal AS timestamp)");
    if (filial)
        t += QStringLiteral(" AND T.CdFilial = :Filial");
    if (codigo)
        t += Relatorio == 0 ? QStringLiteral(" AND T.CdClasse = :Codigo")
             : Relatorio == 1 ? QStringLiteral(" AND T.CdCliente = :Codigo")
                              : QStringLiteral(" AND T.CdFornecedor = :Codigo");
    // For titles the nature matters just in the class report; by client or supplier the join above
    // already picks the side.
    if (Relatorio == 0 && Natureza == 1)
        t += QStringLiteral(" AND T.InNatureza = 'C'");
    else if (Relatorio == 0 && Natureza == 2)
        t += QStringLiteral(" AND T.InNatureza = 'D'");
    // A null forecast flag counts as 0, an ordinary title.
    if (!InPrevisoes)
        t += QStringLiteral(" AND COALESCE(T.InPrevisao, 0) = 0");
    // A user tied to a branch gets this condition on top of the chosen one. If the two branches
    // differ, no title matches both.
    if (Login && !Login->CdFilial.trimmed().isEmpty()) {
        t += QStringLiteral(" AND T.CdFilial = :FilialUsuario");
        p.Adiciona(QStringLiteral("FilialUsuario"), Login->CdFilial.trimmed());
    }
    // Titles without a CdRevenda count as belonging to number 1.
    if (Login && Login->CdRevenda > 0) {
        t += QStringLiteral(" AND COALESCE(T.CdRevenda, 1) = :Revenda");
        p.Adiciona(QStringLiteral("Revenda"), Login->CdRevenda);
    }
    QStringList partes{t};

    // Movements that settled no title; a client or supplier code leaves
    // them out, since a movement has no party.
    if (Relatorio == 0 || !codigo) {
        // Movements have no settlement row here, so their issue date takes that place when the
        // report runs by settlement.
        const QString dataMov = baixa ? QStringLiteral("M.DtEmissao") : QStringLiteral("M.DtVencimento");
        QString m = QStringLiteral("SELECT CAST('A' AS VARCHAR(1)), M.InNatureza, ");
        // By client or supplier each movement stands under its own code, with its notes as
        // description. The cut at 245 leaves room for the 9 characters of the prefix: 254 fits in
        // VARCHAR(255).
        m += Relatorio == 0
                 ? QStringLiteral("CAST(M.CdClasse AS VARCHAR(10)), CAST(COALESCE(CL.DsClasse, '<Classe nao informada nos Lancamentos>') AS VARCHAR(255))")
                 : QStringLiteral("CAST(M.CdMovtoFinanceiro AS VARCHAR(10)), CAST('Mov.Fin: ' || COALESCE(LEFT(M.DsObservacoes, 245),"
                                  " 'Descricao nao informada nos Lancamentos') AS VARCHAR(255))");
        m += QStringLiteral(", ") + dataMov + QStringLiteral(", M.VlMovimento FROM MovtoFinanceiro M"
                                                              " LEFT JOIN Classes CL ON CL.CdClasse = M.CdClasse"
                                                              " WHERE NOT EXISTS (SELECT 1 FROM Baixas BM WHERE BM.CdMovtoFinanceiro = M.CdMovtoFinanceiro)"
                                                              " AND ") +
             dataMov + QStringLiteral(" >= CAST(:DtInicial AS timestamp) AND ") + dataMov +
             QStringLiteral(" < CAST(:DtFinal AS timestamp)");
        if (filial)
            m += QStringLiteral(" AND M.CdFilial = :Filial");
        // A code can be present here just in the class report, given the condition around this
        // block, so comparing it with CdClasse is enough.
        if (codigo)
            m += QStringLiteral(" AND M.CdClasse = :Codigo");
        // Movements use E and S where titles use C and D. With no nature chosen, the client report
        // takes the incoming ones and the supplier report the outgoing ones; the class report
        // takes both.
        if (Natureza == 1 || (Natureza == 0 && Relatorio == 1))
            m += QStringLiteral(" AND M.InNatureza = 'E'");
        else if (Natureza == 2 || (Natureza == 0 && Relatorio == 2))
            m += QStringLiteral(" AND M.InNatureza = 'S'");
        partes << m;
    }
    // Heading rows have no date and a zero amount, so they come out of the monthly sums with
    // zeros. A synthetic class qualifies when a title or movement is booked on its code with a due
    // date on or after the start of the year.
    if (Relatorio == 0)
        partes << QStringLiteral(
            "SELECT CAST(CL.InTipo AS VARCHAR(1)), CL.InNatureza, CAST(CL.CdClasse AS VARCHAR(10)), CAST(UPPER(CL.DsClasse) AS VARCHAR(255)),"
            " CAST(NULL AS timestamp), CAST(0 AS NUMERIC(19, 4)) FROM Classes CL WHERE CL.InTipo = 'S'"
            " AND (EXISTS (SELECT 1 FROM Titulos TS WHERE TS.CdClasse = CL.CdClasse"
            " AND COALESCE(TS.DtProrrogacao, TS.DtVencimento) >= CAST(:DtInicial AS timestamp))"
            " OR EXISTS (SELECT 1 FROM MovtoFinanceiro MS WHERE MS.CdClasse = CL.CdClasse"
            " AND MS.DtVencimento >= CAST(:DtInicial AS timestamp)))");
    // UNION ALL keeps equal rows. Two titles with the same class, date and amount must both count,
    // and a plain UNION would merge them into one.
    return partes.join(QStringLiteral(" UNION ALL "));
}
} // namespace

QString TRelClassesMensal::Titulo(int Relatorio)
{
    // Any number other than 1 or 2 gives the class title, the same fallback as the joins in
    // SqlLinhas.
    return QStringLiteral("Relatório Gerencial Mensal - por ") +
           (Relatorio == 1 ? QStringLiteral("Cliente") : Relatorio == 2 ? QStringLiteral("Fornecedor") : QStringLiteral("Classe"));
}

TRelClassesMensal::TRelClassesMensal(QObject *dono)
    : TRelPadrao(dono)
{
    QuickRep1.Papel = TTamanhoPapel::Carta;
    QuickRep1.Orientacao = TOrientacaoPapel::Paisagem;
    QuickRep1.Margens = QMarginsF(10, 10, 10, 10);
    // The header spans the landscape width.
    const double largura = QuickRep1.LarguraUtil();
    QRLabel1->Ret.setWidth(largura - 38 - 42);
    QRMemo1->Ret.setWidth(largura - 38 - 42);
    qrDateTime->Ret.moveLeft(largura - 40);
    qrPaginas->Ret.moveLeft(largura - 40);
    gtQRShape1->Ret.setWidth(largura);
    DataSet = &qRelatorio;

    const int dir = Qt::AlignRight;
    auto campo = [this](const QString &n) -> TField & { return qRelatorio.FieldByName(n); };
    TRelBanda *colunas = QuickRep1.CabecalhoColunas(6);
    const auto cabecalho = [colunas](double x, double l, const QString &t, int a) {
        TRelRotulo *r = colunas->Rotulo(x, 1, l, 4, t, a);
        r->Fonte.Negrito = true;
        r->Fonte.Nome = QStringLiteral("Tahoma");
        return r;
    };
    cabecalho(XId, LId, QStringLiteral("ID"), Qt::AlignLeft);
    cabecalho(XDesc, LDesc, QStringLiteral("Descrição"), Qt::AlignLeft);
    // The month labels stay empty until Monta knows the year. Each column is (259.4 - 64 - 21.4) /
    // 12 = 14.5 wide, so December starts at 223.5 and ends at 238, where the total column begins.
    for (int m = 0; m < 12; ++m)
        QRMeses[m] = cabecalho(XMes + m * LMes, LMes, QString(), dir);
    cabecalho(XTotal, LTotal, QStringLiteral("Total"), dir);
    colunas->Adiciona<TRelLinha>(0, 5.5, largura, 0);

    // Incomings, outgoings.
    TRelGrupo *g = QuickRep1.AdicionaGrupo([campo] { return campo(QStringLiteral("InNatureza")).Value(); }, 6, 7);
    QRGrupo = g->Cabecalho->Rotulo(0, 1.5, 80, 4, QString());
    QRGrupo->Fonte.Negrito = true;
    g->Cabecalho->AntesImprimir = [this, campo](TRelBanda &) {
        const QString n = campo(QStringLiteral("InNatureza")).AsString();
        // The query has already turned E into C and S into D, so titles and movements share these
        // two headings; any other value, null included, gets the third.
        QRGrupo->Texto = n == QLatin1String("C")   ? QStringLiteral("ENTRADAS")
                         : n == QLatin1String("D") ? QStringLiteral("SAÍDAS")
                                                   : QStringLiteral("<NAO INFORMADO>");
        // A header repeated on a new page belongs to the same group. Clearing the totals there
        // would lose the rows printed on the pages before.
        if (!QuickRep1.RepetindoCabecalho()) {
            m_total = Moeda();
            for (Moeda &t : m_totais)
                t = Moeda();
        }
        return true;
    };

    TRelBanda *det = QuickRep1.Detalhe(4);
    auto *id = det->Adiciona<TRelTexto>(XId, 0.2, LId, 3.6);
    id->Campo(qRelatorio, QStringLiteral("Codigo"));
    auto *desc = det->Adiciona<TRelTexto>(XDesc, 0.2, LDesc, 3.6);
    desc->Campo(qRelatorio, QStringLiteral("Descricao"));
    desc->Fonte.Tamanho = 7;
    TRelTexto *meses[12];
    for (int m = 0; m < 12; ++m) {
        meses[m] = det->Adiciona<TRelTexto>(XMes + m * LMes, 0.2, LMes, 3.6);
        meses[m]->Alinhamento = dir;
        meses[m]->Fonte.Tamanho = 6.5;
        // The name is built per column and copied into the callback, which runs long after this
        // loop has ended.
        const QString nome = QStringLiteral("VlMes%1").arg(m + 1);
        meses[m]->Valor = [campo, nome] { return FormataNumero(Formato, campo(nome).AsMoeda()); };
    }
    auto *total = det->Adiciona<TRelTexto>(XTotal, 0.2, LTotal, 3.6);
    total->Alinhamento = dir;
    total->Fonte.Tamanho = 7;
    // Adds up the twelve fields of the current row, independently of the group totals kept in the
    // members.
    total->Valor = [campo] {
        Moeda s;
        for (int m = 1; m <= 12; ++m)
            s += campo(QStringLiteral("VlMes%1").arg(m)).AsMoeda();
        return FormataNumero(Formato, s);
    };
    // The array of cell pointers is copied into the callback, since the local one is gone once the
    // constructor returns.
    det->AntesImprimir = [this, campo, id, desc, meses, total](TRelBanda &) mutable {
        // Headings (synthetic classes) in bold, without values.
        const bool valores = campo(QStringLiteral("InTipo")).AsString() == QLatin1String("A");
        // Set on every row in both directions: the same cells print all rows, so a heading's bold
        // face would otherwise carry over to the next line.
        id->Fonte.Negrito = desc->Fonte.Negrito = !valores;
        for (TRelTexto *t : meses)
            t->Visivel = valores;
        total->Visivel = valores;
        // The group totals are gathered here, before the footer needs them.
        if (valores) {
            for (int m = 0; m < 12; ++m) {
                const Moeda v = campo(QStringLiteral("VlMes%1").arg(m + 1)).AsMoeda();
                m_totais[m] += v;
                m_total += v;
            }
        }
        return true;
    };

    // The group keeps ownership of its footer; this is just a borrowed pointer.
    TRelBanda *rodape = g->Rodape.get();
    rodape->Adiciona<TRelLinha>(XMes, 0.5, XTotal + LTotal - XMes, 0);
    for (int m = 0; m < 12; ++m) {
        QRTotalMes[m] = rodape->Rotulo(XMes + m * LMes, 1.5, LMes, 4, QString(), dir);
        QRTotalMes[m]->Fonte.Negrito = true;
        QRTotalMes[m]->Fonte.Tamanho = 6.5;
    }
    QRTotalGeral = rodape->Rotulo(XTotal, 1.5, LTotal, 4, QString(), dir);
    QRTotalGeral->Fonte.Negrito = true;
    QRTotalGeral->Fonte.Tamanho = 7;
    rodape->AntesImprimir = [this](TRelBanda &) {
        for (int m = 0; m < 12; ++m)
            QRTotalMes[m]->Texto = FormataNumero(Formato, m_totais[m]);
        QRTotalGeral->Texto = FormataNumero(Formato, m_total);
        return true;
    };
    // Clears the totals once the footer is out, so the next group starts from zero.
    rodape->DepoisImprimir = [this](TRelBanda &) {
        m_total = Moeda();
        for (Moeda &t : m_totais)
            t = Moeda();
    };
    QuickRep1.Resumo(3)->Adiciona<TRelLinha>(0, 1.5, largura, 0);
}

TRelClassesMensal::~TRelClassesMensal() = default;

// Returns false after it has shown a message, for a bad year or a failed query. A year without any
// rows still returns true.
bool TRelClassesMensal::Monta(int Relatorio, int Ano, int DataBase, int Natureza, const QString &Filial,
                              const QString &Codigo, bool InPrevisoes)
{
    const QDate inicio(Ano, 1, 1);
    // The range test is needed besides isValid, because QDate also accepts negative years. An
    // empty year field arrives as 0 and is reported as '01/01/0000'.
    if (Ano < 1 || Ano > 9999 || !inicio.isValid()) {
        MostraMensagem(QStringLiteral("'%1' não é uma data válida").arg(QStringLiteral("01/01/%1").arg(Ano, 4, 10, QLatin1Char('0'))),
                       TTipoMensagem::Erro);
        return false;
    }
    // Month and two-digit year, both padded with zeros: March 2024 gives "03/24".
    for (int m = 0; m < 12; ++m)
        QRMeses[m]->Texto = QStringLiteral("%1/%2").arg(m + 1, 2, 10, QLatin1Char('0')).arg(Ano % 100, 2, 10, QLatin1Char('0'));
    TParametros p;
    p.Adiciona(QStringLiteral("DtInicial"), QDateTime(inicio, QTime(0, 0)));
    p.Adiciona(QStringLiteral("DtFinal"), QDateTime(inicio.addYears(1), QTime(0, 0)));
    QString meses;
    // One sum per month, VlMes1 to VlMes12. The month number alone is enough because the rows span
    // a single year; COALESCE turns the null sum of an empty month into 0.
    for (int m = 1; m <= 12; ++m)
        meses += QStringLiteral(", COALESCE(SUM(Vl) FILTER (WHERE EXTRACT(MONTH FROM Dt) = %1), 0) AS VlMes%1").arg(m);
    qRelatorio.Close();
    // The inner select brings the nature letters together before grouping, so a class with a title
    // of 100 (C) and a movement of 50 (E) in March gets one line with 150. InNatureza must sort
    // first, since the page groups on it. By class, InTipo DESC then puts a heading (S) above
    // value rows (A) of the same code.
    qRelatorio.SQL =
        QStringLiteral("SELECT InTipo, InNatureza, Codigo, Descricao") + meses +
        QStringLiteral(" FROM (SELECT InTipo, CAST(CASE InNatureza WHEN 'S' THEN 'D' WHEN 'E' THEN 'C' ELSE InNatureza END AS VARCHAR(1))"
                       " AS InNatureza, COALESCE(Codigo, '9.99') AS Codigo, Descricao, Dt, Vl FROM (") +
        SqlLinhas(Relatorio, DataBase, Natureza, Filial, Codigo, InPrevisoes, p) +
        QStringLiteral(") u) x GROUP BY InTipo, InNatureza, Codigo, Descricao ORDER BY InNatureza, ") +
        (Relatorio == 0 ? QStringLiteral("Codigo, InTipo DESC, Descricao") : QStringLiteral("Descricao, Codigo, InTipo DESC"));
    // SqlLinhas adds its own parameters while the text is being built, so the list is complete
    // just from here on.
    qRelatorio.ClearParams();
    for (const auto &[nome, valor] : p.Itens())
        qRelatorio.SetParam(nome, valor);
    try {
        qRelatorio.Open();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return false;
    }
    return true;
}

void TRelClassesMensal::Imprimir(const QStringList &Linhas, int Relatorio, int Ano, int DataBase, int Natureza,
                                 const QString &Filial, const QString &Codigo, bool InPrevisoes)
{
    QuickRep1.Titulo = Titulo(Relatorio);
    QRLabel1->Texto = QuickRep1.Titulo;
    QRMemo1->Linhas = Linhas;
    // Monta has already told the user what went wrong, so nothing more is shown.
    if (!Monta(Relatorio, Ano, DataBase, Natureza, Filial, Codigo, InPrevisoes))
        return;
    FonteRelatorio(QuickRep1, DMParametros ? DMParametros->DsFontePadrao : QString());
    Visualiza(true);
}

// ---------------------------------------------------------------------------

TSelGerencialClasses::TSelGerencialClasses(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("SelGerencialClasses"));
    setWindowTitle(QStringLiteral("Filtro de Relatório Gerencial de Classes"));
    edtAno = new QLineEdit(this);
    edtAno->setObjectName(QStringLiteral("edtAno"));
    edtAno->setFixedWidth(60);
    edtAno->setMaxLength(4);
    cbData = new QComboBox(this);
    cbData->setObjectName(QStringLiteral("cbData"));
    // The order of the items is part of the logic: the index goes to the report as DataBase, where
    // 1 is settlement.
    cbData->addItems({QStringLiteral("Vencimento"), QStringLiteral("Baixa")});
    cbxPrevisoes = new QCheckBox(QStringLiteral("Considerar Previsões"), this);
    cbxPrevisoes->setObjectName(QStringLiteral("cbxPrevisoes"));
    cbNatureza = new QComboBox(this);
    cbNatureza->setObjectName(QStringLiteral("cbNatureza"));
    // The index is passed on as Natureza: 0 all, 1 credits, 2 debits.
    cbNatureza->addItems({QStringLiteral("<Todas>"), QStringLiteral("Créditos"), QStringLiteral("Débitos")});
    // The captions given here are for classes; showEvent replaces them to suit the report asked
    // for.
    const TCampoCodigo codigo = CriaCampoCodigo(this, QStringLiteral("Classe"), QStringLiteral("edtCodigo"),
                                                QStringLiteral("sbCodigo"), QStringLiteral("Consulta Classes"),
                                                QStringLiteral("edtNomeCodigo"), QStringLiteral("[Todas]"));
    const TCampoCodigo filial = CriaCampoCodigo(this, QStringLiteral("Filial/Empresa"), QStringLiteral("edtFilial"),
                                                QStringLiteral("sbFilial"), QStringLiteral("Consulta Filiais"),
                                                QStringLiteral("edtNomeFilial"), QStringLiteral("[Todas]"));
    lbCodigo = codigo.Rotulo, edtCodigo = codigo.Codigo, sbCodigo = codigo.Botao, edtNomeCodigo = codigo.Nome;
    lbFilial = filial.Rotulo, edtFilial = filial.Codigo, sbFilial = filial.Botao, edtNomeFilial = filial.Nome;
    lbCodigo->setObjectName(QStringLiteral("lbCodigo"));
    lbFilial->setObjectName(QStringLiteral("lbFilial"));
    for (QLabel *l : {lbCodigo, lbFilial})
        l->setCursor(Qt::PointingHandCursor);
    edtFilial->setMaxLength(5);
    edtCodigo->setMaxLength(10);

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Ano"), this), 0, 0);
    g->addWidget(edtAno, 0, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Data"), this), 1, 0);
    auto *data = new QHBoxLayout;
    data->addWidget(cbData);
    data->addWidget(cbxPrevisoes);
    data->addStretch();
    g->addLayout(data, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Natureza"), this), 2, 0);
    g->addWidget(cbNatureza, 2, 1, Qt::AlignLeft);
    g->addWidget(lbCodigo, 3, 0);
    g->addLayout(codigo.Linha, 3, 1);
    g->addWidget(lbFilial, 4, 0);
    g->addLayout(filial.Linha, 4, 1);
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *b : {btnImprimir, btnFechar}) {
        // Push buttons in a QDialog are auto-default, so without this Enter in a field could press
        // one of them.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addStretch();
    v->addLayout(botoes);
    resize(560, 240);

    // Forecasts can be chosen just for due dates, index 0.
    connect(cbData, &QComboBox::currentIndexChanged, this, [this](int i) { cbxPrevisoes->setEnabled(i == 0); });
    connect(sbCodigo, &QToolButton::clicked, this, &TSelGerencialClasses::EscolheCodigo);
    connect(sbFilial, &QToolButton::clicked, this, &TSelGerencialClasses::EscolheFilial);
    connect(btnImprimir, &QPushButton::clicked, this, &TSelGerencialClasses::Imprimir);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Must come after all the widgets are created, because findChildren returns just those that
    // exist at this point.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

int TSelGerencialClasses::Executar(int relatorio)
{
    // Stored before the dialog opens, since showEvent picks the captions from it. Out-of-range
    // numbers move to the nearest valid one, for example 5 to 2.
    Relatorio = std::clamp(relatorio, 0, 2);
    return AbreModal(*this);
}

void TSelGerencialClasses::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, such as restoring a minimized window;
    // resetting the fields then would wipe what the user typed.
    if (e->spontaneous())
        return;
    AplicaLetraSistema(this);
    edtAno->setText(QString::number(QDate::currentDate().year()));
    cbData->setCurrentIndex(1);
    // Set directly, because the signal of cbData fires just when its index really changes.
    cbxPrevisoes->setEnabled(false);
    cbNatureza->setCurrentIndex(0);
    setWindowTitle(TRelClassesMensal::Titulo(Relatorio));
    lbCodigo->setText(QString::fromLatin1(Rotulos[Relatorio]));
    sbCodigo->setToolTip(Relatorio == 0   ? QStringLiteral("Consulta Classes")
                         : Relatorio == 1 ? QStringLiteral("Consulta Clientes")
                                          : QStringLiteral("Consulta Fornecedores"));
    edtNomeCodigo->setText(Relatorio == 0 ? QStringLiteral("[Todas]") : QStringLiteral("[Todos]"));
    const QString filial = Login ? Login->CdFilial.trimmed() : QString();
    // A user tied to a branch gets it filled in and locked. AplicaFilial runs first so that the
    // name field is updated too.
    if (!filial.isEmpty()) {
        edtFilial->setText(filial);
        AplicaFilial();
        edtFilial->setEnabled(false);
        sbFilial->setEnabled(false);
    }
    edtAno->setFocus();
}

// Checks the typed code and updates the name beside it through AplicaCodigoTexto, with one
// callback that tests existence and one that fetches the description. Callers go on just when it
// returns true.
bool TSelGerencialClasses::AplicaCodigo()
{
    const QString vazio = Relatorio == 0 ? QStringLiteral("[Todas]") : QStringLiteral("[Todos]");
    const QString rotulo = QString::fromLatin1(Rotulos[Relatorio]);
    if (Relatorio == 0)
        return AplicaCodigoTexto(
            edtCodigo, edtNomeCodigo, vazio, rotulo,
            [](const QString &cd) { return DMParametros && DMParametros->ExisteClasse(cd); },
            [](const QString &cd) { return DMParametros ? DMParametros->DescricaoClasse(cd) : QString(); });
    const bool cliente = Relatorio == 1;
    return AplicaCodigoTexto(
        edtCodigo, edtNomeCodigo, vazio, rotulo,
        [cliente](const QString &cd) {
            // Text that is not a number becomes 0 and is looked up as such. Without DMParametros
            // no code is found.
            const int n = cd.toInt();
            return DMParametros && (cliente ? DMParametros->ExisteCliente(n) : DMParametros->ExisteFornecedor(n));
        },
        [cliente](const QString &cd) {
            const int n = cd.toInt();
            return !DMParametros ? QString() : cliente ? DMParametros->NomeCliente(n) : DMParametros->NomeFornecedor(n);
        });
}

bool TSelGerencialClasses::AplicaFilial()
{
    return AplicaCodigoTexto(
        edtFilial, edtNomeFilial, QStringLiteral("[Todas]"), QStringLiteral("Filial"),
        [](const QString &cd) { return DMParametros && DMParametros->ExisteFilial(cd); },
        [](const QString &cd) { return DMParametros ? DMParametros->DescricaoFilial(cd) : QString(); });
}

void TSelGerencialClasses::EscolheCodigo()
{
    QVariant cd;
    if (Relatorio == 0)
        cd = EscolheCadastro<TBrwClasses>(this);
    else
        cd = Escolhas::Escolhe(Relatorio == 1 ? QStringLiteral("TBrwClientes") : QStringLiteral("TBrwFornecedores"), this, {0});
    // An empty choice leaves the field as it was.
    if (cd.isNull() || cd.toString().trimmed().isEmpty())
        return;
    edtCodigo->setText(cd.toString().trimmed());
    // The focus moves on just when the code is accepted, so a refused one can be corrected at
    // once.
    if (AplicaCodigo())
        focusNextChild();
}

void TSelGerencialClasses::EscolheFilial()
{
    const QVariant cd = EscolheCadastro<TBrwFiliais>(this);
    if (cd.isNull() || cd.toString().trimmed().isEmpty())
        return;
    edtFilial->setText(cd.toString().trimmed());
    // The branch is the last filter, so the next stop is the print button.
    if (AplicaFilial())
        btnImprimir->setFocus();
}

// Builds the filter lines printed under the report title. It reads the name fields, so the codes
// must have been applied before.
QStringList TSelGerencialClasses::Linhas() const
{
    QStringList l{lbCodigo->text() + QStringLiteral(": ") + edtNomeCodigo->text()};
    // A disabled check box keeps its mark, so both states are tested; Imprimir uses the same test
    // for the filter itself.
    if (cbxPrevisoes->isEnabled() && cbxPrevisoes->isChecked())
        l << QStringLiteral("Considerando Previsões");
    l << QStringLiteral("Data Base: ") + cbData->currentText();
    if (cbNatureza->currentIndex() != 0)
        l << QStringLiteral("Natureza: ") + cbNatureza->currentText();
    // A locked branch is left out of the lines.
    if (edtFilial->isEnabled() && !edtFilial->text().trimmed().isEmpty())
        l << QStringLiteral("Filial: ") + edtNomeFilial->text();
    return l;
}

void TSelGerencialClasses::Imprimir()
{
    // The codes are checked again here, as the text may have changed since they were last applied.
    // A refused class, client or supplier code stops the test before the branch is looked at.
    if (!AplicaCodigo() || !AplicaFilial())
        return;
    btnImprimir->setEnabled(false);
    try {
        // The report lives on the stack and is destroyed at the end of this block, before the
        // dialog that is its parent.
        TRelClassesMensal rel(this);
        rel.Imprimir(Linhas(), Relatorio, edtAno->text().trimmed().toInt(), cbData->currentIndex(),
                     cbNatureza->currentIndex(), edtFilial->text().trimmed(), edtCodigo->text().trimmed(),
                     cbxPrevisoes->isEnabled() && cbxPrevisoes->isChecked());
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    // Reached after an EErro as well, so the button comes back and the user can try again.
    btnImprimir->setEnabled(true);
}

bool TSelGerencialClasses::eventFilter(QObject *objeto, QEvent *evento)
{
    // Each entry ties a label and its field to the action that checks the code and the one that
    // opens the search. The branch entry also carries a condition, which is false while the field
    // is locked.
    if (EventoFiltro(*this, objeto, evento, btnFechar,
                     {{lbCodigo, edtCodigo, [this] { return AplicaCodigo(); }, [this] { EscolheCodigo(); }},
                      {lbFilial, edtFilial, [this] { return AplicaFilial(); }, [this] { EscolheFilial(); },
                       [this] { return edtFilial->isEnabled(); }}}))
        return true;
    return QDialog::eventFilter(objeto, evento);
}

void RegistraGerencialClasses()
{
    // A new dialog is created for each opening. The first argument is the report number; when it
    // is missing, toInt gives 0 and the class report opens.
    JanelasMenu::Registra(QStringLiteral("TSelGerencialClasses"), [](QWidget *dono, const QVariantList &args) {
        TSelGerencialClasses janela(dono);
        janela.Executar(args.value(0).toInt());
        return 0;
    });
}
