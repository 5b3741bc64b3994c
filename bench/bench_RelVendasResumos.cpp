// The summary and cross sales reports over a year of the bench volumes
// (target < 2 s each, query to rendered pages), each with the ratio to its
// own statement run alone on the same connection.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "PaginasBench.h"
#include "PartesBench.h"
#include "UMensagens.h"
#include "analysis/URelBonificacoesTrocas.h"
#include "analysis/URelMetas.h"
#include "analysis/URelResumoPropostas.h"
#include "analysis/URelResumoVendasDiario.h"
#include "analysis/URelVendas.h"
#include "analysis/URelVendasCruzadas.h"
#include "analysis/URelVendasSinteticoProdutos.h"
#include "params/UDamParametros.h"
#include "data/Transacao.h"
#include "schema/UScriptExecutor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {
TDataSet &Dados(TRelVendasCruzado &r) { return r.qVendas; }

// The statement the cross reports of kinds 3, 4 and 10 ran before their
// sections were summed in the dataset: the server summed both sections
// again from the lines summed on both keys and sorted the whole result by
// name. The report's rows are checked against it, and it is timed beside
// the report in the same run.
QString SqlAnterior(int Tipo, const TFiltroVendas &f, bool FantasiaRazao, TParametros &p)
{
    // Kinds 3, 4 and 10 only; the agent's name joined to the result.
    const bool q = f.InQuebrarVendedor;
    const QString vendedor = QLatin1String(q ? "P.CdRepresentante AS Rep" : "0 AS Rep");
    const QString nomeVendedor = QLatin1String(q ? "S.Rep AS CdRepresentante, NV.DsRepresentante"
                                                 : "S.Rep AS CdRepresentante, CAST('Todos/Agrupado' AS VARCHAR) AS "
                                                   "DsRepresentante");
    const QString juncaoVendedor = QLatin1String(q ? "JOIN Represen NV ON NV.CdRepresentante = S.Rep " : "");
    const QString somas = QStringLiteral("S.QtProduto, S.VlProduto, S.VlLiquido, S.VlComissao");
    // The two sections of each agent: each line is summed on both keys,
    // then each section on its own; a product without a group has no line
    // in a group section. A client's name comes with the lines, from the
    // client row they are joined to already, so the section needs no second
    // read of every client.
    struct TSecao {
        const char *Chave, *Nome, *Juncao;
        bool SoComValor;
        const char *NomeNaLinha = nullptr;
    };
    const TSecao firma{"P.CdFornecedor", "X.DsFantasia", "LEFT JOIN Fornecedores X ON X.CdFornecedor = A.K", false};
    const TSecao grupo{"PR.CdGrupoProduto", "X.DsGrupoProduto",
                       "LEFT JOIN GruposProduto X ON X.CdGrupoProduto = A.K", true};
    const TSecao cliente{"P.CdCliente", "A.N", "", false, FantasiaRazao ? "C.DsFantasia" : "C.DsCliente"};
    const TSecao &s0 = Tipo == 10 ? grupo : firma;
    const TSecao &s1 = Tipo == 3 ? grupo : cliente;
    auto secao = [](int n, const TSecao &s) {
        const bool nome = s.NomeNaLinha != nullptr;
        return QStringLiteral("SELECT A.Rep, %1 AS InQuebra, A.K AS CdQuebra, %2 AS DsQuebra, A.QtProduto, A.VlProduto, "
                              "A.VlLiquido, A.VlComissao FROM (SELECT Rep, K%1 AS K%5, SUM(QtProduto) AS QtProduto, "
                              "SUM(VlProduto) AS VlProduto, SUM(VlLiquido) AS VlLiquido, SUM(VlComissao) AS VlComissao "
                              "FROM L%3 GROUP BY 1, 2%6) A %4")
            .arg(n)
            .arg(QLatin1String(s.Nome), s.SoComValor ? QStringLiteral(" WHERE K%1 IS NOT NULL").arg(n) : QString(),
                 QLatin1String(s.Juncao), nome ? QStringLiteral(", N%1 AS N").arg(n) : QString(),
                 nome ? QStringLiteral(", 3") : QString());
    };
    QStringList chaves{vendedor, QLatin1String(s0.Chave) + QStringLiteral(" AS K0"),
                       QLatin1String(s1.Chave) + QStringLiteral(" AS K1")};
    for (const auto &[n, s] : {std::pair<int, const TSecao *>{0, &s0}, {1, &s1}})
        if (s->NomeNaLinha)
            chaves << QStringLiteral("%1 AS N%2").arg(QLatin1String(s->NomeNaLinha)).arg(n);
    const QString linhas = SqlSomasVendasFechadas(f, chaves, true, p);
    return QStringLiteral("WITH L AS (%1) "
                          "SELECT %2, S.InQuebra, S.CdQuebra, S.DsQuebra, %3 FROM (%4 UNION ALL %5) S %6"
                          "ORDER BY 1, S.InQuebra, S.DsQuebra, S.CdQuebra")
        .arg(linhas, nomeVendedor, somas, secao(0, s0), secao(1, s1), juncaoVendedor);
}

// Rows as text, one a line with its fields tab-separated, amounts at four
// places, null as \\N.
QStringList Linhas(TDataSet &d)
{
    QStringList linhas;
    QString cabecalho;
    for (const auto &campo : d.Fields())
        cabecalho += campo->FieldName().toLower() + QLatin1Char('\t');
    linhas << cabecalho;
    for (d.First(); !d.Eof(); d.Next()) {
        QString l;
        for (const auto &campo : d.Fields()) {
            const QVariant v = campo->Value();
            l += (v.isNull() ? QStringLiteral("\\N")
                  : campo->Tipo() == TTipoCampo::Numerico ? Moeda::DeVariant(v).ParaTexto(4)
                                                           : v.toString())
                 + QLatin1Char('\t');
        }
        linhas << l;
    }
    return linhas;
}
TDataSet &Dados(TRelResumoVendasRepresentadaVendedor &r) { return r.qVendas; }
TDataSet &Dados(TRelResumoVendasDiario &r) { return r.qVendas; }
TDataSet &Dados(TRelResumoPropostas &r) { return r.qPropostas; }
TDataSet &Dados(TRelBonificacoesTrocas &r) { return r.qVendas; }
TDataSet &Dados(TRelVendasSinteticoProdutos &r) { return r.qVendas; }
TDataSet &Dados(TRelVendas &r) { return r.qVendas; }
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir casa;
    qputenv("XDG_CONFIG_HOME", casa.path().toUtf8());
    QApplication app(argc, argv);
    try {
        // The sales reports' own database: the daily summary counts billed
        // orders only, which the shared bench data may lack.
        // KORVANE_BENCH_BANCO: another database of the same orders (e.g. the
        // shared korvane_bench_dados, already generated).
        const QString banco = qEnvironmentVariableIsEmpty("KORVANE_BENCH_BANCO")
                                  ? GeradorDados::BancoVendas
                                  : qEnvironmentVariable("KORVANE_BENCH_BANCO");
        const auto conexao = GeradorDados::AbreBancoGerado(banco, GeradorDados::VolumesVendas());
        // The sales reports' indexes, as the upgrade installs them on a
        // database made before them.
        const TResultadoScript indices = ExecutaLotes(
            SeparaLotes(TextoScript(QStringLiteral(":/sql/115_vendas_indices.sql")).split('\n')), conexao.get());
        if (!indices.Ok())
            throw std::runtime_error("índices de vendas: " + indices.Resumo().toStdString());
        const auto comoLogin = ConexaoDoLoginBench(banco, conexao.get());
        TConexao *c = comoLogin ? comoLogin.get() : conexao.get();
        new TDMParametros(nullptr);
        DefineRoteiroMensagens([](TTipoMensagem, const QString &texto) {
            std::fprintf(stderr, "mensagem: %s\n", qPrintable(texto));
            return true;
        });
        const int ano = ValorUnico(QStringLiteral("SELECT EXTRACT(YEAR FROM MAX(DtFechamento))::INTEGER FROM Pedidos"),
                                   {}, c)
                            .toInt();
        TFiltroVendas f;
        f.DtInicial = QDateTime(QDate(ano, 1, 1), QTime(0, 0));
        f.DtFinal = QDateTime(QDate(ano, 12, 31), QTime(23, 59, 59));
        f.InQuebrarVendedor = f.InExibirComissoes = f.InResumoVendedor = true;

        // One report: its statement alone, then the whole report to its
        // pages, with its two steps apart (the query opened, the pages drawn).
        // KORVANE_BENCH_CONFERE: the cross reports' rows against the former
        // statement's, kind by kind, with and without the agents, by company
        // and by trade name; on the data as generated, then with names out
        // of the order of their codes, some missing and some repeated, and
        // products in groups of such names (undone after).
        if (!qEnvironmentVariableIsEmpty("KORVANE_BENCH_CONFERE")) {
            int diferencas = 0;
            auto confere = [&](const char *cenario) {
                const int fantasiaAntes = DMParametros->InFantasiaRazaoSocial;
                for (int tipo : {3, 4, 10})
                    for (bool quebra : {true, false})
                        for (int fantasia : {0, 1}) {
                            TFiltroVendas g = f;
                            g.InQuebrarVendedor = quebra;
                            DMParametros->InFantasiaRazaoSocial = fantasia;
                            TRelVendasCruzado r(tipo);
                            r.Conexao = c;
                            r.Monta({}, g);
                            const QStringList novas = Linhas(r.qVendas);
                            TConsultaLote anterior;
                            anterior.Conexao = c;
                            anterior.SQL = SqlAnterior(tipo, g, fantasia == 1, anterior.Parametros);
                            {
                                TTransacao t(c);
                                Executa(QLatin1String(TRelVendasCruzado::Ajuste(tipo)), {}, c);
                                anterior.Open();
                                t.Confirma();
                            }
                            const QStringList antigas = Linhas(anterior);
                            qsizetype i = 0;
                            while (i < novas.size() && i < antigas.size() && novas[i] == antigas[i])
                                ++i;
                            const bool iguais = novas.size() == antigas.size() && i == novas.size();
                            diferencas += iguais ? 0 : 1;
                            std::printf("confere %s: tipo %d, vendedor %d, fantasia %d: %lld linhas %s\n", cenario, tipo,
                                        int(quebra), fantasia, (long long)(novas.size() - 1),
                                        iguais ? "iguais" : "DIFERENTES");
                            if (!iguais)
                                std::printf("  linha %lld:\n  agora    %s\n  anterior %s\n", (long long)i,
                                            qPrintable(novas.value(i)), qPrintable(antigas.value(i)));
                        }
                DMParametros->InFantasiaRazaoSocial = fantasiaAntes;
            };
            confere("dados gerados");
            TTransacao t(c);
            for (const char *sql : {
                     "UPDATE Fornecedores SET DsFantasia = CASE WHEN CdFornecedor % 7 = 3 THEN NULL"
                     " ELSE 'F' || (1000 - CdFornecedor % 6) END",
                     "INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto) SELECT g, CASE WHEN g % 5 = 0"
                     " THEN NULL ELSE 'G' || (100 - g % 7) END FROM generate_series(1, 30) g"
                     " ON CONFLICT (CdGrupoProduto) DO NOTHING",
                     "UPDATE Produtos SET CdGrupoProduto = CASE WHEN CdProduto % 4 = 0 THEN NULL"
                     " ELSE 1 + CdProduto % 30 END",
                     "UPDATE Clientes SET DsCliente = CASE WHEN CdCliente % 13 = 0 THEN NULL"
                     " ELSE 'C' || (900000 - CdCliente % 70000) END,"
                     " DsFantasia = CASE WHEN CdCliente % 11 = 0 THEN NULL ELSE 'X' || (CdCliente % 997) END",
                 })
                Executa(QLatin1String(sql), {}, c);
            confere("nomes fora de ordem");
            t.Desfaz();
            std::printf("confere: %d diferença(s)\n", diferencas);
            if (diferencas)
                return 1;
        }
        std::printf("carga antes: %s", qPrintable(CargaMaquina()));
        // `partes`, for a report that reads a large set in parts
        // (TConsultaPartes): its query prepared as the report prepares it,
        // so the parts' statements are also timed side by side as plain SQL
        // with `ajusteParte`, and the report opened with one statement.
        auto mede = [&](const char *nome, const QString &sql, const TParametros &p, auto &&novo,
                        const char *ajuste = SqlSemJit, const QString &anterior = {},
                        const TParametros &pAnterior = {}, const std::function<void(TConsultaPartes &)> &partes = {},
                        const QByteArray &ajusteParte = {}) {
            MostraSql(nome, sql, p);
            // The statement alone as the report runs it, and with the
            // server's defaults, as a psql session would; the former
            // statement, where there is one, in turn with them.
            TMedida soConsulta, soConsultaJit, tudo, monta, prepara, soAnterior, cpuMonta, cpuPrepara, cpuAnterior;
            TMedida partesSql, montaUma;
            int partesLidas = 1;
            for (int i = 0; i < 5; ++i) {
                if (partes) {
                    partesSql.Mede([&] {
                        TConsultaPartes q;
                        partes(q);
                        LePartesLadoALado(q, c, ajusteParte);
                    });
                    // Before the report: its query takes the defaults when built.
                    const TPartesPadrao uma(1, 0);
                    auto r = novo();
                    r->Conexao = c;
                    montaUma.Mede([&] { r->Monta({}, f); });
                }
                if (!anterior.isEmpty()) {
                    soAnterior.Mede([&] { LeTudo(anterior, pAnterior, c, ajuste); });
                    // As the report opened it: its rows read into the dataset.
                    TConsultaLote q;
                    q.Conexao = c;
                    q.SQL = anterior;
                    q.Parametros = pAnterior;
                    const double cpu0 = CpuProcessoMs();
                    TTransacao t(c);
                    Executa(QLatin1String(ajuste), {}, c);
                    q.Open();
                    t.Confirma();
                    cpuAnterior.Soma(CpuProcessoMs() - cpu0);
                }
                soConsulta.Mede([&] { LeTudo(sql, p, c, ajuste); });
                soConsultaJit.Mede([&] { LeTudo(sql, p, c); });
                tudo.Mede([&] {
                    auto r = novo();
                    r->Conexao = c;
                    bool linhas = false;
                    const double cpu0 = CpuProcessoMs();
                    monta.Mede([&] { linhas = r->Monta({}, f); });
                    if (auto *q = dynamic_cast<TConsultaPartes *>(&Dados(*r)))
                        partesLidas = q->PartesLidas();
                    const double cpu1 = CpuProcessoMs();
                    prepara.Mede([&] {
                        if (linhas)
                            r->Prepara(Dados(*r));
                    });
                    cpuMonta.Soma(cpu1 - cpu0);
                    cpuPrepara.Soma(CpuProcessoMs() - cpu1);
                });
            }
            // The report's rows, to compare with another build's or a
            // statement's.
            const QString pasta = qEnvironmentVariable("KORVANE_BENCH_LINHAS");
            if (!pasta.isEmpty()) {
                auto r = novo();
                r->Conexao = c;
                r->Monta({}, f);
                QFile arq(QDir(pasta).filePath(QString::fromUtf8(nome).replace(QLatin1Char('/'), QLatin1Char('_')) + ".tsv"));
                if (!arq.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    throw std::runtime_error("não abre " + arq.fileName().toStdString());
                arq.write(Linhas(Dados(*r)).join(QLatin1Char('\n')).toUtf8() + '\n');
            }
            // KORVANE_BENCH_PAGINAS: the pages rendered once more, untimed,
            // and their digest, to compare with another build's.
            if (!qEnvironmentVariableIsEmpty("KORVANE_BENCH_PAGINAS")) {
                auto r = novo();
                r->Conexao = c;
                if (r->Monta({}, f))
                    std::printf("  digesto das páginas: %s\n", DigestoPaginas(*r->Prepara(Dados(*r))).constData());
            }
            tudo.Mostra(nome, 2000);
            soConsulta.Mostra("  a consulta sozinha (como no relatório)", 2000);
            soConsultaJit.Mostra("  a consulta sozinha (padrão do servidor)", 2000);
            monta.Mostra("  consulta aberta no relatório", 2000);
            if (partes) {
                std::printf("  partes lidas pelo relatório: %d\n", partesLidas);
                partesSql.Mostra("  consultas das partes lado a lado (SQL)", 2000);
                montaUma.Mostra("  consulta aberta no relatório numa consulta só", 2000);
            }
            prepara.Mostra("  páginas desenhadas", 2000);
            // The program's own processor time in each step, which the
            // server's load does not change.
            cpuMonta.Mostra("  cpu do programa: consulta aberta", 2000);
            cpuPrepara.Mostra("  cpu do programa: páginas desenhadas", 2000);
            std::sort(tudo.ms.begin(), tudo.ms.end());
            std::sort(soConsulta.ms.begin(), soConsulta.ms.end());
            std::printf("  razão relatório/consulta (medianas): %.2f\n", tudo.ms[2] / soConsulta.ms[2]);
            if (partes)
                std::printf("  razão relatório/partes em SQL (medianas): %.2f\n", tudo.ms[2] / partesSql.Mediana());
            if (!anterior.isEmpty()) {
                soAnterior.Mostra("  a consulta anterior sozinha (mesma rodada)", 2000);
                std::printf("  razão relatório/consulta anterior (medianas): %.2f\n", tudo.ms[2] / soAnterior.Mediana());
                cpuAnterior.Mostra("  cpu do programa: consulta anterior aberta", 2000);
            }
        };
        // The statement the report runs when the monthly sums cannot answer
        // it, over the order lines, timed in the same run.
        auto medeLinhas = [&](const std::function<QString(TParametros &)> &monta, const char *ajuste = SqlSemJit) {
            SomasMensaisLigadas = false;
            TParametros p;
            const QString sql = monta(p);
            SomasMensaisLigadas = true;
            TMedida m;
            for (int i = 0; i < 5; ++i)
                m.Mede([&] { LeTudo(sql, p, c, ajuste); });
            m.Mostra("  a consulta sobre as linhas dos pedidos", 2000);
        };
        std::printf("somas mensais: %s\n", SomasMensaisAtendem(f) ? "lidas" : "não atendem o filtro");
        // KORVANE_BENCH_TIPOS ("4,10"): only those kinds of the filter.
        const QList<int> soTipos = ListaInteiros(qEnvironmentVariable("KORVANE_BENCH_TIPOS"));
        auto quer = [&soTipos](int tipo) { return soTipos.isEmpty() || soTipos.contains(tipo); };
        for (int tipo : {3, 4, 5, 10}) {
            if (!quer(tipo))
                continue;
            TParametros p, pAnterior;
            const QString sql = TRelVendasCruzado::Sql(tipo, f, false, p);
            mede(qPrintable(TRelVendasCruzado::Titulo(tipo)), sql, p,
                 [tipo] { return std::make_unique<TRelVendasCruzado>(tipo); }, TRelVendasCruzado::Ajuste(tipo),
                 tipo == 5 ? QString() : SqlAnterior(tipo, f, false, pAnterior), pAnterior);
            medeLinhas([&](TParametros &q) { return TRelVendasCruzado::Sql(tipo, f, false, q); },
                       TRelVendasCruzado::Ajuste(tipo));
        }
        if (quer(18)) {
            TParametros p;
            const QString sql = TRelResumoVendasRepresentadaVendedor::Sql(f, p);
            mede("Resumo Representadas x Vendedores", sql, p,
                 [] { return std::make_unique<TRelResumoVendasRepresentadaVendedor>(); });
            medeLinhas([&](TParametros &q) { return TRelResumoVendasRepresentadaVendedor::Sql(f, q); });
        }
        if (quer(11)) {
            TParametros p;
            const QString sql = TRelResumoVendasDiario::Sql(f, p);
            mede("Resumo por Dia", sql, p, [] { return std::make_unique<TRelResumoVendasDiario>(); },
                 TRelResumoVendasDiario::Ajuste());
        }
        if (quer(13)) {
            TParametros p;
            const QString sql = TRelResumoPropostas::Sql(f, p);
            mede("Resumo de Propostas", sql, p, [] { return std::make_unique<TRelResumoPropostas>(); });
        }
        if (quer(8)) {
            // Bonus and exchange lines as an office has them: the generated
            // orders have none, so the first line of one order in forty of
            // the year becomes a bonus or an exchange for the run (through
            // the server's own rules, which keep the monthly sums), and is
            // put back after. Drawn by a hash of the order: by its code
            // alone the tied agent would get none.
            const QString marcadas = QStringLiteral(
                "FROM Pedidos P WHERE P.CdPedido = I.CdPedido AND I.CdItem = 1 AND abs(hashint4(P.CdPedido)) % 40 = 3"
                " AND P.DtFechamento >= :de AND P.DtFechamento < :ate");
            const TParametros ano{{QStringLiteral("de"), f.DtInicial}, {QStringLiteral("ate"), f.DtFinal.addSecs(1)}};
            Executa(QStringLiteral("UPDATE Itensped I SET InBonificacao = 1 + P.CdPedido % 2 ") + marcadas, ano,
                    conexao.get());
            struct TVolta {
                std::function<void()> f;
                ~TVolta() { f(); }
            } volta{[&] {
                Executa(QStringLiteral("UPDATE Itensped I SET InBonificacao = NULL ") + marcadas, ano, conexao.get());
            }};
            std::printf("linhas de bonificação ou troca no ano que o login vê: %s\n",
                        qPrintable(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Itensped I WHERE I.InBonificacao > 0"),
                                              {}, c)
                                       .toString()));
            TParametros p;
            const QString sql = TRelBonificacoesTrocas::Sql(f, p);
            mede("Bonificações/Trocas", sql, p, [] { return std::make_unique<TRelBonificacoesTrocas>(); },
                 SqlSemJit);
        }
        if (quer(19)) {
            // Its pages are the synthetic report's engine; here its statement
            // beside the whole report.
            TParametros p;
            const QString sql = TRelVendasSintetico::Sql(f, true, p);
            mede("Sintético (Produtos)", sql, p, [] { return std::make_unique<TRelVendasSinteticoProdutos>(); },
                 TRelVendasSintetico::AjusteConsulta, {}, {},
                 [&](TConsultaPartes &q) { TRelVendasSintetico::PreparaConsulta(q, f, true, c); },
                 QByteArray(TRelVendasSintetico::AjusteConsulta) + "; " + TRelVendasSintetico::AjusteParte);
        }
        if (quer(12)) {
            TParametros p;
            const QString sql = TRelVendas::Sql(f, false, p);
            mede("Relatório de Vendas (analítico)", sql, p, [] { return std::make_unique<TRelVendas>(); },
                 TRelVendas::AjusteConsulta, {}, {}, [&](TConsultaPartes &q) { TRelVendas::PreparaConsulta(q, f, c); },
                 QByteArray(TRelVendas::AjusteConsulta) + "; " + TRelVendas::AjusteParte);
        }
        // 99: the goal report, on a goal of the year with six items (the
        // whole, a firm, an agent, a client, a product, a firm and agent).
        if (quer(99)) {
            const int meta = 9000 + int(ValorUnico(QStringLiteral("SELECT COALESCE(MAX(CdMeta), 0) % 1000 + 1 FROM MetasHeader"), {},
                                                   conexao.get())
                                            .toInt());
            Executa(QStringLiteral("INSERT INTO MetasHeader (CdMeta, DsMeta, DtInicio, DtFim) VALUES (:m, 'META DO ANO', :de, :ate)"),
                    {{QStringLiteral("m"), meta}, {QStringLiteral("de"), f.DtInicial}, {QStringLiteral("ate"), f.DtFinal}},
                    conexao.get());
            Executa(QStringLiteral("INSERT INTO Metas (CdMeta, CdItem, QtProduto, VlProduto, CdFornecedor, CdRepresentante,"
                                   " CdProduto, CdCliente) VALUES (:m, 1, NULL, 50000000, NULL, NULL, NULL, NULL),"
                                   " (:m, 2, NULL, 1000000, 1, NULL, NULL, NULL), (:m, 3, NULL, 2000000, NULL, 1, NULL, NULL),"
                                   " (:m, 4, NULL, 100000, NULL, NULL, NULL, 7), (:m, 5, 500, NULL, NULL, NULL, 13, NULL),"
                                   " (:m, 6, NULL, 500000, 2, 3, NULL, NULL)"),
                    {{QStringLiteral("m"), meta}}, conexao.get());
            struct TVolta {
                std::function<void()> f;
                ~TVolta() { f(); }
            } volta{[&] {
                Executa(QStringLiteral("DELETE FROM Metas WHERE CdMeta = :m"), {{QStringLiteral("m"), meta}}, conexao.get());
                Executa(QStringLiteral("DELETE FROM MetasHeader WHERE CdMeta = :m"), {{QStringLiteral("m"), meta}},
                        conexao.get());
            }};
            const TParametros p{{QStringLiteral("CdMeta"), meta}};
            const QString sql = TRelMetas::Sql(TRelMetas::Itens(meta, c));
            MostraSql("Metas", sql, p);
            TMedida soConsulta, tudo, paginas;
            int itens = 0;
            for (int i = 0; i < 5; ++i) {
                soConsulta.Mede([&] { LeTudo(sql, p, c, SqlSemJit); });
                tudo.Mede([&] {
                    TRelMetas r;
                    r.Conexao = c;
                    if (r.Monta(meta))
                        paginas.Mede([&] { itens = int(r.Prepara(r.qMetas)->Paginas.size()); });
                });
            }
            std::printf("metas: %d página(s)\n", itens);
            tudo.Mostra("Relatório de Metas (6 itens, um ano)", 2000);
            soConsulta.Mostra("  a consulta sozinha (como no relatório)", 2000);
            paginas.Mostra("  páginas desenhadas", 2000);
            std::printf("  razão relatório/consulta (medianas): %.2f\n", tudo.Mediana() / soConsulta.Mediana());
        }
        std::printf("carga depois: %s", qPrintable(CargaMaquina()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
