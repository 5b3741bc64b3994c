// A browse window over a 1,000,000-row table: how fast it opens with its
// first rows painted (remembered sort column included; five times, beside
// the same page read in plain SQL, the rows on screen checked), how fast a typed
// prefix positions it, a title click, and how much memory the process gains.
// Needs the KORVANE_PG* variables (scripts/bench starts a private server and
// sets them). KORVANE_CAPTURAS names a folder for a picture of the window.

#include "AmbienteBench.h"
#include "MedidaBench.h"
#include "browse/UBrwPadrao.h"
#include "browse/UDBGrid.h"
#include "data/Conexao.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "URotinas.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSqlQuery>
#include <cstdio>
#include <memory>

namespace {

// Times a browse window over a big generated table, from opening to closing. TBrwBench supplies
// only a model, a default column and a query; the behaviour measured is that of TBrwPadrao. main
// fills the table, stores DsNome as the remembered column, then opens the window five times and
// checks each one against the same page in plain SQL. The fifth window stays open for the count,
// the searches, the title click and the closing, in that order. Results are printed at the end,
// and a failed check throws and returns 1.
class TBrwBench : public TBrwPadrao {
public:
    // The window is the model's Qt parent and frees it, so m_modelo is never deleted by hand.
    // CdRegistro is only the default order: main stores DsNome as the remembered column and
    // requires the window to open on that instead.
    TBrwBench() : TBrwPadrao(nullptr, QStringLiteral("BrwBench")), m_modelo(new TModeloGrade(this))
    {
        DBGrid1->setModel(m_modelo);
        ColunaPadrao = QStringLiteral("CdRegistro");
    }

protected:
    void AbreConsulta() override
    {
        // The statement carries no ORDER BY of its own, as the order changes with the window's
        // sort column. CdRegistro, the primary key, is passed as the key that identifies a row.
        AbreGrade(*m_modelo, QStringLiteral("SELECT CdRegistro, DsNome, DsCidade, VlLimite, DtCadastro FROM BrwBench"),
                  {QStringLiteral("CdRegistro")});
    }

private:
    TModeloGrade *m_modelo;
};
} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which picks its platform plugin while being built. A value
    // already set by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int linhas = VolumeBench(1000000);
    try {
        CriaBancoBench(QStringLiteral("korvane_bench_brw"));
        TConexao conexao;
        conexao.DefineGancho([] { return ParametrosBench(QStringLiteral("korvane_bench_brw")); });
        Executa(QStringLiteral("CREATE TABLE IF NOT EXISTS BrwBench (CdRegistro INTEGER PRIMARY KEY, "
                               "DsNome VARCHAR(60), DsCidade VARCHAR(40), VlLimite NUMERIC(19,4), DtCadastro TIMESTAMP)"));
        // A table that already holds exactly this many rows is reused, which saves the load on
        // later runs. A change to the generating expressions below therefore needs a different
        // volume, or an emptied table, to take effect.
        if (ValorUnico(QStringLiteral("SELECT COUNT(*) FROM BrwBench")).toInt() != linhas) {
            QElapsedTimer t;
            t.start();
            Executa(QStringLiteral("TRUNCATE BrwBench"));
            // Row 1 becomes 'Cliente 1 Ltda', 'Cidade 1', 0.1429 and one minute past midnight.
            // Names repeat every 50,000 rows, so a million rows hold each name 20 times, and an
            // order by name needs the key to break ties.
            Executa(QStringLiteral("INSERT INTO BrwBench SELECT g, 'Cliente ' || (g % 50000) || ' Ltda', "
                                   "'Cidade ' || (g % 5000), (g % 100000) / 7.0, "
                                   "TIMESTAMP '2016-01-01' + g * INTERVAL '1 minute' FROM generate_series(1, :n) g"),
                    {{QStringLiteral("n"), linhas}});
            std::printf("gerou %d linhas em %lld ms\n", linhas, t.elapsed());
        }
        // The sort column's index (name, key) and the search's index.
        Executa(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_BrwBench_DsNome ON BrwBench (DsNome, CdRegistro)"));
        // Gives the title click on DsCidade an index in its order, as the one above does for
        // DsNome.
        Executa(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_BrwBench_DsCidade ON BrwBench (DsCidade, CdRegistro)"));
        // text_pattern_ops lets a LIKE with a fixed prefix use the index whatever the database's
        // collation, and lower() makes it serve prefixes typed in either case.
        Executa(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_BrwBench_DsNomeBusca ON BrwBench "
                               "(lower(DsNome) text_pattern_ops)"));
        // Fresh statistics keep the planner from choosing plans on guesses after the load.
        // PostgreSQL refuses VACUUM inside a transaction block, so this must run outside one.
        Executa(QStringLiteral("VACUUM ANALYZE BrwBench"));
        // The screen and the user's remembered column.
        Executa(QStringLiteral("CREATE TABLE IF NOT EXISTS Telas (CdTela INTEGER PRIMARY KEY, DsTelaInterno VARCHAR(50))"));
        Executa(QStringLiteral("CREATE TABLE IF NOT EXISTS UsuariosTelas (CdUsuario INTEGER, CdTela INTEGER, "
                               "DsIndicePK VARCHAR(32), DsIndiceAtual VARCHAR(32), PRIMARY KEY (CdUsuario, CdTela))"));
        Executa(QStringLiteral("INSERT INTO Telas VALUES (1, 'BrwBench') ON CONFLICT DO NOTHING"));
        // Clears what an earlier run saved, so that each run starts from the DsNome row inserted
        // next, for user 0 and screen 1. Without it that insert would also hit the primary key.
        Executa(QStringLiteral("DELETE FROM UsuariosTelas"));
        Executa(QStringLiteral("INSERT INTO UsuariosTelas VALUES (0, 1, 'CdRegistro', 'DsNome')"));
        ValorUnico(QStringLiteral("SELECT 1"));  // connection warm, as in the program

        // Taken before the first window exists, so the growth printed at the end covers all five
        // openings and the steps after them.
        const long rssAntes = RssKb();
        // The same first page read alone in plain SQL, in the grid's order.
        QStringList paginaCrua;
        // Refills paginaCrua with the names alone, in screen order. Reading to the last row puts
        // the fetching inside the measured time.
        const auto pagina = [&] {
            paginaCrua.clear();
            QSqlQuery q = Executa(QStringLiteral("SELECT CdRegistro, DsNome, DsCidade, VlLimite, DtCadastro FROM BrwBench "
                                                 "ORDER BY DsNome, CdRegistro LIMIT 201"));
            while (q.next())
                paginaCrua << q.value(1).toString();
        };
        // Five openings, each beside its page in plain SQL; the last window
        // stays open for the rest.
        TMedida abertura, cru, criacao;
        // Declared after conexao, so on leaving the try block the window is destroyed while its
        // connection still exists.
        std::unique_ptr<TBrwBench> aberta;
        qint64 cria = 0, mostra = 0, abre = 0;
        for (int i = 0; i < 5; ++i) {
            // Destroys the previous window before the clock starts; otherwise its destruction
            // would count in the next opening.
            aberta.reset();
            QElapsedTimer t;
            t.start();
            aberta = std::make_unique<TBrwBench>();
            cria = t.elapsed();
            criacao.Soma(double(t.nsecsElapsed()) / 1e6);
            aberta->show();
            mostra = t.elapsed();
            QPixmap tela = aberta->grab();  // paints every visible cell
            abre = t.elapsed();
            abertura.Soma(double(t.nsecsElapsed()) / 1e6);
            cru.Mede(pagina);
            if (tela.isNull() || !aberta->isVisible() || aberta->Modelo()->rowCount() == 0 ||
                aberta->ColunaOrdem.compare(QStringLiteral("DsNome"), Qt::CaseInsensitive) != 0)
                throw std::runtime_error("a janela não abriu na coluna lembrada");
            // The rows on screen are the page's first ones.
            const int ultimaVista = aberta->DBGrid1->rowAt(aberta->DBGrid1->viewport()->height() - 1);
            // rowAt gives -1 where there is no row, so this also rejects a grid whose rows end
            // above the bottom edge. At least six rows must be in view.
            if (aberta->DBGrid1->rowAt(0) != 0 || ultimaVista < 5)
                throw std::runtime_error("a janela não mostra as primeiras linhas");
            // value() gives an empty string past the end of the list, so a screen longer than the
            // plain page fails the comparison instead of reading out of bounds.
            for (int linha = 0; linha <= ultimaVista; ++linha)
                if (aberta->Modelo()->Valor(linha, QStringLiteral("DsNome")).toString() != paginaCrua.value(linha))
                    throw std::runtime_error("a tela não mostra a página da consulta");
            // The last window is left open because janela refers to it from here on.
            if (i < 4)
                aberta->done(QDialog::Rejected);
        }
        TBrwBench &janela = *aberta;
        QElapsedTimer t;
        t.start();
        const QString primeiro = janela.Modelo()->Valor(0, QStringLiteral("DsNome")).toString();

        t.restart();
        // Asks for the count at once rather than waiting for it, then lets pending events run
        // before the label is read.
        janela.Modelo()->ContaAgora();
        QCoreApplication::processEvents();
        const qint64 contagem = t.elapsed();
        const QString contador = janela.labelInfo->text();

        struct Busca {
            const char *prefixo;
            qint64 ms = 0;
            QString achado;
        };
        // The prefixes vary in case and in how much they match: "cliente 4999" fits 4999 and 49990
        // to 49999, eleven names, while "nenhum" fits none, since generated names all begin with
        // "Cliente".
        Busca buscas[] = {{"c", 0, {}}, {"cliente 1", 0, {}}, {"CLIENTE 25000", 0, {}}, {"cliente 4999", 0, {}},
                          {"Cliente 49999 L", 0, {}}, {"nenhum", 0, {}}};
        for (Busca &b : buscas) {
            t.restart();
            janela.Edit1->setText(QString::fromLatin1(b.prefixo));
            // Grabbing the window forces it to paint, so the time includes drawing the result and
            // not just finding it.
            janela.grab();
            b.ms = t.elapsed();
            b.achado = janela.Modelo()->Valor(janela.DBGrid1->LinhaAtual(), QStringLiteral("DsNome")).toString();
        }

        t.restart();
        janela.DBGrid1TitleClick(janela.Modelo()->IndiceCampo(QStringLiteral("DsCidade")));
        janela.grab();
        const qint64 titulo = t.elapsed();

        const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS");
        // The picture is optional and uses a city prefix, to suit the column clicked just above.
        if (!pasta.isEmpty()) {
            janela.Edit1->setText(QStringLiteral("Cidade 42"));
            janela.grab().save(QDir(pasta).filePath(QStringLiteral("BrwBench.png")));
        }
        // Read before closing, while the window still holds its rows.
        const long rssDepois = RssKb();
        t.restart();
        janela.done(QDialog::Rejected);
        const qint64 fecha = t.elapsed();
        // Has to follow done(), since closing is what stores the column.
        const QString lembrada = LeIndiceTela(0, QStringLiteral("BrwBench"));

        std::printf("linhas: %d; %s\n", janela.Modelo()->rowCount(), qPrintable(contador));
        abertura.Mostra("abre na coluna lembrada, 1a tela pintada", 100);
        cru.Mostra("  a mesma página só em SQL", 100);
        criacao.Mostra("  (dela, só criar a janela)", 100);
        std::printf("  razão abrir / página em SQL: %.1f; primeira linha \"%s\"\n",
                    abertura.Mediana() / std::max(0.001, cru.Mediana()), qPrintable(primeiro));
        // The three readings come from one running clock, so the steps are their differences:
        // readings of 20, 60 and 75 ms print as 20, 40 and 15.
        std::printf("  (a última: criar a janela %lld ms, mostrar e abrir a grade %lld ms, pintar %lld ms)\n", cria,
                    mostra - cria, abre - mostra);
        std::printf("contagem (depois da primeira tela): %lld ms\n", contagem);
        for (const Busca &b : buscas)
            std::printf("busca \"%s\": %lld ms (meta < 100 ms) -> \"%s\"\n", b.prefixo, b.ms, qPrintable(b.achado));
        std::printf("clique no título DsCidade: %lld ms\n", titulo);
        std::printf("fechar (grava a coluna \"%s\"): %lld ms\n", qPrintable(lembrada), fecha);
        std::printf("memória do processo: +%ld KB (meta < 50 MB)\n", rssDepois - rssAntes);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    return 0;
}
