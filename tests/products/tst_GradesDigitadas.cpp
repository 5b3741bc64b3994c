// Rows a clerk types into grids, offscreen and by keyboard: fifty prices per
// payment term in the product form, a group's composition of three inputs,
// a production sheet; each row read back from the database, a code that is
// not registered refused in its cell, Esc dropping the row, Delete asking.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGridEdicao.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "products/UBrwProdutos.h"
#include "products/UCadProdutos.h"
#include "products/UCadProdutosProducao.h"
#include "products/UDamProdutos.h"
#include "products/UGrupoProdutos.h"
#include "registry/UEscolhas.h"
#include "support/RoteiroJanelas.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
QWidget *Foco()
{
    return QApplication::focusWidget();
}

// Keys go where the keyboard is, as the clerk's do.
void Teclas(const QString &texto)
{
    for (QChar c : texto)
        QTest::keyClick(Foco(), c.toLatin1());
}

void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(Foco(), k, m);
}

// A picture of a window for looking at, when KORVANE_CAPTURAS names a folder.
void Captura(QWidget *w, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS");
    if (!pasta.isEmpty())
        w->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

QString Texto(const char *sql)
{
    return ValorUnico(QString::fromUtf8(sql)).toString();
}
} // namespace

class TestGradesDigitadas : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QStringList m_mensagens;
    bool m_resposta = true;

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("gradesdigitadas"));
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return m_resposta;
        });
        RegistraCadastrosProdutos();
        Executa(QStringLiteral("INSERT INTO Fornecedores (CdFornecedor, DsFantasia, DsFornecedor, InStatus) VALUES"
                               " (7, 'Sete', 'Firma Sete', 1), (8, 'Oito', 'Firma Oito', 1)"));
        Executa(QStringLiteral("INSERT INTO Condpag (CdCondicao, DsCondicao)"
                               " SELECT n, 'Prazo ' || n FROM generate_series(1, 60) n"));
        Executa(QStringLiteral("INSERT INTO Unidmed (CdUnidadeMedida, DsUnidadeMedida, DsSigla) VALUES (1, 'Metro', 'M')"));
        Executa(QStringLiteral("INSERT INTO Insumos (CdInsumo, CdReferencia, DsInsumo, VlCusto, CdUnidadeMedida) VALUES"
                               " (1, 'L1', 'Linha', 1.5, 1), (2, 'B1', 'Botao', 0.25, 1), (3, 'Z1', 'Ziper', 3, 1)"));
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }
    void init()
    {
        m_mensagens.clear();
        m_resposta = true;
    }
    void cleanup()
    {
        delete DMProdutos;
        delete DMGrupoProdutos;
    }

    // Fifty prices typed code, Enter, Enter, value, Enter: each row is
    // stored as its last column is left and the next row starts; a term
    // that is not registered stays in its cell with the message, and Esc
    // drops that row.
    void PrecosPorCondicao()
    {
        Executa(QStringLiteral("INSERT INTO Produtos (CdProduto, NrProdutoFornecedor, CdFornecedor, DsProduto, VlProduto, InStatus)"
                               " VALUES (1, 'P1', 7, 'Camisa', 10, 1)"));
        new TDMProdutos(nullptr);
        DMProdutos->CdProdutoAtual = 1;
        TCadProdutos cad(nullptr);
        int colunaRecusada = -1;
        bool editandoRecusada = false;
        const int r = ComRoteiro([&] { return cad.Alterar(); }, [&](QDialog &) {
            cad.pgcProdutos->setCurrentIndex(2);
            cad.grdPrecos->setFocus();
            for (int i = 1; i <= 50; ++i) {
                Teclas(QString::number(i));
                Tecla(Qt::Key_Return);
                Tecla(Qt::Key_Return);
                Teclas(QStringLiteral("%1.25").arg(i));  // "." typed as ","
                Tecla(Qt::Key_Return);
            }
            Captura(&cad, QStringLiteral("precos"));
            Teclas(QStringLiteral("999"));
            Tecla(Qt::Key_Return);
            colunaRecusada = cad.grdPrecos->currentIndex().column();
            editandoRecusada = DMProdutos->TabPrecosCondicao->State() == TEstadoDataSet::dsInsert;
            Tecla(Qt::Key_Escape);
            cad.btnOK->click();
            return cad.result();
        });
        QCOMPARE(r, int(TBrwPadrao::mrOk));
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Condição não cadastrado(a) !")});
        QCOMPARE(colunaRecusada, 0);
        QVERIFY(editandoRecusada);
        QCOMPARE(Texto("SELECT COUNT(*) || '/' || SUM(VlProduto) || '/' || MIN(CdCondicao) || '/' || MAX(CdCondicao)"
                       " FROM PrecosCondicao WHERE CdProduto = 1 AND CdFornecedor = 7"),
                 QStringLiteral("50/1287.5000/1/50"));
        QCOMPARE(Texto("SELECT VlProduto FROM PrecosCondicao WHERE CdProduto = 1 AND CdCondicao = 17"), QStringLiteral("17.2500"));
        QCOMPARE(Texto("SELECT COUNT(*) FROM PrecosCondicao WHERE CdCondicao = 999"), QStringLiteral("0"));
    }

    // Delete asks; No keeps the row, Yes deletes it. A term typed twice is
    // refused in words naming the field, and what was typed stays.
    void PrecoExcluidoERepetido()
    {
        Executa(QStringLiteral("DELETE FROM PrecosCondicao"));
        Executa(QStringLiteral("INSERT INTO Produtos (CdProduto, NrProdutoFornecedor, CdFornecedor, DsProduto, VlProduto, InStatus)"
                               " VALUES (2, 'P2', 7, 'Saia', 4, 1) ON CONFLICT DO NOTHING"));
        Executa(QStringLiteral("INSERT INTO PrecosCondicao (CdFornecedor, CdProduto, CdCondicao, VlProduto) VALUES"
                               " (7, 2, 1, 5), (7, 2, 2, 6)"));
        new TDMProdutos(nullptr);
        DMProdutos->CdProdutoAtual = 2;
        TCadProdutos cad(nullptr);
        QString valorMantido;
        ComRoteiro([&] { return cad.Alterar(); }, [&](QDialog &) {
            cad.pgcProdutos->setCurrentIndex(2);
            cad.grdPrecos->setFocus();
            m_resposta = false;
            Tecla(Qt::Key_Delete);
            m_resposta = true;
            Tecla(Qt::Key_Down);
            Tecla(Qt::Key_Delete);
            // A new row for a term the product already has.
            Tecla(Qt::Key_Insert);
            Teclas(QStringLiteral("1"));
            Tecla(Qt::Key_Return);
            Tecla(Qt::Key_Return);
            Teclas(QStringLiteral("9"));
            Tecla(Qt::Key_Return);
            valorMantido = DMProdutos->TabPrecosCondicao->FieldByName(QStringLiteral("VlProduto")).AsString();
            Tecla(Qt::Key_Escape);
            cad.btnOK->click();
            return cad.result();
        });
        QCOMPARE(m_mensagens, (QStringList{QStringLiteral("Deseja realmente excluir ?"), QStringLiteral("Deseja realmente excluir ?"),
                                           QStringLiteral("Condição já cadastrado(a) !")}));
        QCOMPARE(valorMantido, QStringLiteral("9"));
        QCOMPARE(Texto("SELECT string_agg(CdCondicao || '=' || VlProduto, ',' ORDER BY CdCondicao) FROM PrecosCondicao"
                       " WHERE CdProduto = 2"),
                 QStringLiteral("1=5.0000"));
    }

    // A new input group with three inputs typed in its composition: the
    // group is stored once, before its first row; an unknown input and a
    // quantity of 0 are refused in their cells.
    void Composicao()
    {
        DMParametros->InUtilizaComposicaoInsumos = true;
        ModuloCadastro(DMGrupoProdutos, nullptr)->CdGrupoProdutoAtual = 0;
        TCadGrupoProdutos cad(nullptr);
        int colunaZero = -1;
        const int r = ComRoteiro([&] { return cad.Incluir(1); }, [&](QDialog &) {
            cad.Edit(QStringLiteral("DsGrupoProduto"))->setFocus();
            Teclas(QStringLiteral("Aviamentos"));
            cad.grdComposicao->setFocus();
            Teclas(QStringLiteral("999"));
            Tecla(Qt::Key_Return);  // refused: stays on "Código", typed over next
            const struct {
                const char *Insumo, *Quantidade;
            } linhas[] = {{"1", "2"}, {"2", "0"}, {"3", "1.5"}};
            for (const auto &l : linhas) {
                Teclas(QString::fromLatin1(l.Insumo));
                for (int c = 0; c < 3; ++c)
                    Tecla(Qt::Key_Return);
                Teclas(QString::fromLatin1(l.Quantidade));
                for (int c = 0; c < 3; ++c)
                    Tecla(Qt::Key_Return);
                if (QString::fromLatin1(l.Quantidade) == QLatin1String("0")) {
                    colunaZero = cad.grdComposicao->currentIndex().column();
                    Teclas(QStringLiteral("4"));
                    for (int c = 0; c < 3; ++c)
                        Tecla(Qt::Key_Return);
                }
            }
            Captura(&cad, QStringLiteral("composicao"));
            cad.btnOK->click();
            return cad.result();
        });
        QCOMPARE(r, int(TBrwPadrao::mrOk));
        QCOMPARE(m_mensagens, (QStringList{QStringLiteral("Insumo não cadastrado(a) !"),
                                           QStringLiteral("Quantidade não informado(a) !")}));
        QCOMPARE(colunaZero, 3);
        QCOMPARE(Texto("SELECT COUNT(*) FROM GruposProduto WHERE DsGrupoProduto = 'Aviamentos'"), QStringLiteral("1"));
        QCOMPARE(Texto("SELECT string_agg(IG.CdInsumo || '=' || IG.QtComposicao, ',' ORDER BY IG.CdInsumo)"
                       " FROM InsumosGrupos IG JOIN GruposProduto G ON G.CdGrupoProduto = IG.CdGrupoProduto"
                       " WHERE G.DsGrupoProduto = 'Aviamentos' AND G.InTipoGrupo = 1"),
                 QStringLiteral("1=2.0000,2=4.0000,3=1.5000"));
    }

    // The production sheet: each input chosen from its list brings its cost
    // and unit; Enter on "Sub-Total" stores the row and starts the next; an
    // input twice is refused in words; OK confirms.
    void FichaTecnica()
    {
        Executa(QStringLiteral("INSERT INTO Produtos (CdProduto, NrProdutoFornecedor, CdFornecedor, DsProduto, InStatus)"
                               " VALUES (90, 'SA-90', 7, 'Saia', 1)"));
        new TDMProdutos(nullptr);
        DMProdutos->CdProdutoAtual = 90;
        TCadProdutosProducao cad(nullptr);
        QStringList unidades;
        const auto escolhe = [&](const QString &inicio) {
            Tecla(Qt::Key_Return);  // "Ordem" -> "Insumo": its list opens
            QTest::qWait(30);
            auto *lista = cad.grdInsumos->findChild<QComboBox *>();
            QVERIFY(lista);
            // Typed into the closed list, as its first letters find a line.
            lista->hidePopup();
            QTest::keyClicks(lista, inicio);
            lista->hidePopup();
            QTest::keyClick(lista, Qt::Key_Return);
        };
        const int r = ComRoteiro([&] { return cad.Alterar(); }, [&](QDialog &) {
            cad.grdInsumos->setFocus();
            const struct {
                const char *Insumo, *Consumo;
            } linhas[] = {{"L", "2"}, {"B", "10"}, {"Z", "0.5"}};
            for (const auto &l : linhas) {
                escolhe(QString::fromLatin1(l.Insumo));
                Tecla(Qt::Key_Return);  // past "Observações"
                Teclas(QString::fromLatin1(l.Consumo));
                Tecla(Qt::Key_Return);
                unidades << cad.grdInsumos->model()->index(cad.grdInsumos->currentIndex().row(), 4).data().toString();
                Tecla(Qt::Key_Return);  // past "UM"
                Tecla(Qt::Key_Return);  // past "Custo", as the input brought it
                Tecla(Qt::Key_Return);  // "Sub-Total": stored, next row
            }
            Captura(&cad, QStringLiteral("ficha"));
            escolhe(QStringLiteral("L"));
            for (int c = 0; c < 5; ++c)
                Tecla(Qt::Key_Return);
            Tecla(Qt::Key_Escape);
            cad.btnOK->click();
            return cad.result();
        });
        QCOMPARE(r, int(TBrwPadrao::mrOk));
        QCOMPARE(unidades, (QStringList{"M", "M", "M"}));
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Não pode haver 2 registros com mesmo código de insumo !")});
        QCOMPARE(Texto("SELECT string_agg(CdInsumo || ':' || NrOrdem || ':' || QtConsumo || ':' || VlCusto, ','"
                       " ORDER BY CdInsumo) FROM ProdutosInsumos WHERE CdProduto = 90"),
                 QStringLiteral("1:1:2.0000:1.5000,2:1:10.0000:0.2500,3:1:0.5000:3.0000"));
    }
};

QTEST_MAIN(TestGradesDigitadas)
#include "tst_GradesDigitadas.moc"
