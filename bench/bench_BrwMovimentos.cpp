// The movement list on the bench volumes (50,000 movements over five years):
// the window opened on all accounts until its first page is painted (target
// < 150 ms), a change of nature, of reconciliation state and of account
// answered with the new first page, each beside the same first page read in
// plain SQL in the same run (the window open and the rows on its screen
// checked against that page). Median and worst of five runs. Needs the
// KORVANE_PG* variables.

#include "AmbienteBench.h"
#include "GeradorDados.h"
#include "MedidaBench.h"
#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "finance/UBrwMovimentoFinanceiro.h"
#include "finance/UDamMovimentoFinanceiro.h"
#include "params/UDamParametros.h"
#include "schema/Upgrade.h"
#include "session/ULoginSQL.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    // Settings of its own: the bench never touches the user's.
    QTemporaryDir casa;
    qputenv("XDG_CONFIG_HOME", casa.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString banco = QStringLiteral("korvane_bench_dados");
    try {
        auto conexao = GeradorDados::AbreBancoGerado(banco, TVolumesBench{});
        TConexao *c = conexao.get();
        // The upgrade's script step brings the movement procedure and its
        // indexes to a database generated before they existed.
        if (!ValorUnico(QStringLiteral("SELECT to_regproc('spexcluirmovtofinanceiro') IS NOT NULL"), {}, c).toBool()) {
            TUpgrade u(TCatalogoUpgrade::Padrao(), c);
            u.LeContextoDoBanco();
            if (!u.Executa().Ok())
                throw std::runtime_error("upgrade falhou");
        }
        TLogin login;
        login.ADOConexao.DefineGancho([banco] { return ParametrosBench(banco); });
        login.DsUsuario = QStringLiteral("sa");
        new TDMParametros(&login);
        DefineRoteiroMensagens([](TTipoMensagem, const QString &t) {
            std::fprintf(stderr, "mensagem: %s\n", qPrintable(t));
            return true;
        });
        std::printf("movimentos %d\n", ValorUnico(QStringLiteral("SELECT COUNT(*) FROM MovtoFinanceiro")).toInt());

        TMedida abre, sqlAbre, natureza, conciliacao, conta, sqlFiltro;
        QList<int> chavesCruas;
        const auto primeiraPagina = [&chavesCruas](TBrwMovimentoFinanceiro &b) {
            TParametros p;
            const QString s = b.SqlLista(p) + QStringLiteral(" ORDER BY M.DtVencimento, M.CdMovtoFinanceiro LIMIT 200");
            QSqlQuery q = Executa(s, p);
            chavesCruas.clear();
            const int chave = q.record().indexOf(QStringLiteral("cdmovtofinanceiro"));
            while (q.next())
                chavesCruas << q.value(chave).toInt();
        };
        // The window is open and its screen shows the first rows of that page.
        const auto confereTela = [&chavesCruas](TBrwMovimentoFinanceiro &b, const char *passo) {
            TDBGrid *g = b.DBGrid1;
            const int fundo = g->rowAt(g->viewport()->height() - 1);
            const bool vazia = chavesCruas.isEmpty() && b.vwMovimentoFinanceiro->rowCount() == 0;
            bool ok = b.isVisible() && (vazia || (g->rowAt(0) == 0 && !chavesCruas.isEmpty()));
            for (int r = 0; ok && r <= (fundo < 0 ? b.vwMovimentoFinanceiro->rowCount() - 1 : fundo) && r < chavesCruas.size(); ++r)
                ok = b.vwMovimentoFinanceiro->Valor(r, QStringLiteral("CdMovtoFinanceiro")).toInt() == chavesCruas[r];
            if (!ok) {
                std::fprintf(stderr, "%s: linhas %d..%d de %d, 1a %d, consulta %lld chaves, 1a %d\n", passo, g->rowAt(0), fundo,
                             b.vwMovimentoFinanceiro->rowCount(),
                             b.vwMovimentoFinanceiro->Valor(std::max(0, g->rowAt(0)), QStringLiteral("CdMovtoFinanceiro")).toInt(),
                             qlonglong(chavesCruas.size()), chavesCruas.value(0));
                throw std::runtime_error(std::string(passo) + ": a tela não mostra a 1a página da consulta");
            }
        };
        const auto pinta = [](TBrwMovimentoFinanceiro &b) {
            b.vwMovimentoFinanceiro->Valor(0, 0);
            b.DBGrid1->viewport()->repaint();
        };
        int linhas = 0;
        for (int i = 0; i < 5; ++i) {
            TDMMovimentoFinanceiro dm;
            QElapsedTimer t;
            DefineRoteiroJanelas([&](QDialog &d) {
                auto &b = static_cast<TBrwMovimentoFinanceiro &>(d);
                pinta(b);
                abre.Soma(double(t.nsecsElapsed()) / 1e6);
                b.vwMovimentoFinanceiro->ContaAgora();
                linhas = b.vwMovimentoFinanceiro->rowCount();
                sqlAbre.Mede([&] { primeiraPagina(b); });
                confereTela(b, "abertura");
                natureza.Mede([&] {
                    (i % 2 ? b.rbEntradas : b.rbSaidas)->click();
                    pinta(b);
                });
                conciliacao.Mede([&] {
                    (i % 2 ? b.rbConciliados : b.rbNaoConciliados)->click();
                    pinta(b);
                });
                conta.Mede([&] {
                    b.cbContas->setCurrentIndex(1 + i % std::max(1, b.cbContas->count() - 1));
                    emit b.cbContas->activated(b.cbContas->currentIndex());
                    pinta(b);
                });
                sqlFiltro.Mede([&] { primeiraPagina(b); });
                confereTela(b, "troca de conta");
                b.done(0);
                return 0;
            });
            t.start();
            TBrwMovimentoFinanceiro brw(nullptr, &dm);
            brw.Executa(true, false);
            DefineRoteiroJanelas({});
            std::printf("execucao %d: %d movimentos listados\n", i + 1, linhas);
        }
        abre.Mostra("janela aberta (1a pagina pintada)", 150);
        sqlAbre.Mostra("  a mesma 1a pagina em SQL puro", 150);
        std::printf("  razao abrir / SQL puro: %.2f\n", abre.Mediana() / std::max(0.001, sqlAbre.Mediana()));
        natureza.Mostra("troca de natureza (1a pagina)", 150);
        conciliacao.Mostra("troca de conciliacao (1a pagina)", 150);
        conta.Mostra("troca de conta (1a pagina)", 150);
        sqlFiltro.Mostra("  a 1a pagina filtrada em SQL puro", 150);
        std::printf("  razao troca de conta / SQL puro: %.2f\n", conta.Mediana() / std::max(0.001, sqlFiltro.Mediana()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
