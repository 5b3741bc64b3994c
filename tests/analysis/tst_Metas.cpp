// Sales goals: the item rules (the 0.01 limit, a product code that two
// represented firms share, item numbers), the goal window and its item
// window driven by keyboard from the menu entry, deleting a goal with its
// items, and the goal report's targets, sales and shares checked against a
// table worked out by hand.

#include "analysis/UConsultasGerenciais.h"
#include "analysis/UMetas.h"
#include "analysis/URelMetas.h"
#include "browse/UBrwPadrao.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registries/RoteiroCadastros.h"
#include "session/ULoginSQL.h"
#include "shell/UMnuVendas.h"
#include "support/CasaTemporaria.h"
#include "support/PreviewPdf.h"
#include "support/SessaoTeste.h"
#include "widgets/UDBDate.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

namespace {
// Sales of March and April 2016 as the goal report counts them (active,
// no bonus; a prospect's order and one without agent count too; only the
// item's first rate and the order's first five apply):
//   1001/1 ANA   CINCO LOJA A  product 100 (group 1)  qty 10  net 101.25
//   1001/2 ANA   CINCO LOJA A  product 200            qty  4  net  90.00
//   1002/1 BRUNO SEIS  LOJA B  product 101 (group 1)  qty  2  net 100.00  (30/04 18:00)
//   1005/1 ANA   CINCO PROSP.  product 100            qty  1  net  10.00
//   1009/1 -     CINCO LOJA A  product 100            qty  1  net  10.00
//   1013/1 ANA   CINCO LOJA A  product 100            qty  2  net  20.00  (its 6th and item 2nd rates ignored)
// Left out: 1004 cancelled, 1007 bonus, 1012 on 01/05.
const char *const Fixture[] = {
    "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia) VALUES (1, 'ANA LIMA', 'ANA'),"
    " (2, 'BRUNO COSTA', 'BRUNO')",
    "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (5, 'FIRMA CINCO', 'CINCO'),"
    " (6, 'FIRMA SEIS', 'SEIS')",
    "INSERT INTO GruposProduto (CdGrupoProduto, DsGrupoProduto) VALUES (1, 'CANETAS')",
    "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, InTipo) VALUES"
    " (10, 'LOJA A LTDA', 'A', 1, 0), (20, 'LOJA B LTDA', 'B', 1, 0), (30, 'PROSPECTO SA', 'P', 1, 2)",
    "INSERT INTO Produtos (CdProduto, DsProduto, CdGrupoProduto, NrProdutoFornecedor, CdFornecedor) VALUES"
    " (100, 'CANETA AZUL', 1, 'AB-1', 5), (101, 'CANETA GRANDE', 1, 'AB-2', 5), (200, 'LAPIS', NULL, 'XY-9', 6),"
    " (102, 'CANETA SEIS', 1, 'AB-1', 6)",
    "INSERT INTO Pedidos (CdPedido, CdCliente, CdRepresentante, CdFornecedor, InStatus, DtFechamento, PcDesconto,"
    " PcDesconto6, PcFaturamento, InBonificacao) VALUES"
    " (1001, 10, 1, 5, 1, '2016-03-10 09:30', 10, NULL, 100, 0), (1002, 20, 2, 6, 1, '2016-04-30 18:00', NULL, NULL, 100, 0),"
    " (1004, 10, 1, 5, 2, '2016-03-15', NULL, NULL, 100, 0), (1005, 30, 1, 5, 1, '2016-03-15', NULL, NULL, 100, 0),"
    " (1007, 10, 1, 5, 1, '2016-03-15', NULL, NULL, 100, 1), (1009, 10, NULL, 5, 1, '2016-03-20', NULL, NULL, 100, 0),"
    " (1012, 10, 1, 5, 1, '2016-05-01', NULL, NULL, 100, 0), (1013, 10, 1, 5, 1, '2016-04-10', NULL, 50, 100, 0)",
    "INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto, PcDesconto, PcDesconto2, InBonificacao)"
    " VALUES (1001, 1, 100, 10, 12.50, 10, NULL, 0), (1001, 2, 200, 4, 25, NULL, NULL, 0),"
    " (1002, 1, 101, 2, 50, NULL, NULL, 0), (1004, 1, 100, 1, 10, NULL, NULL, 0), (1005, 1, 100, 1, 10, NULL, NULL, 0),"
    " (1007, 1, 100, 1, 10, NULL, NULL, 0), (1009, 1, 100, 1, 10, NULL, NULL, 0), (1012, 1, 100, 1, 10, NULL, NULL, 0),"
    " (1013, 1, 100, 2, 10, NULL, 50, 0)",
};

QStringList Linhas(const QString &texto)
{
    QStringList r;
    for (const QString &l : texto.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            r << l.simplified().remove(QRegularExpression(QStringLiteral(" Pág\\. \\d+$")));
    return r;
}
} // namespace

class TestMetas : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    std::unique_ptr<TRoteiroCadastros> m_r;
    QTemporaryDir m_pasta;

    static QVariant Valor(const QString &sql) { return ValorUnico(sql); }

    // The report's goal items: a quantity goal, a value goal, one without
    // any code, a product of one firm, a goal with both figures (quantity).
    static void InsereItens(int meta)
    {
        Executa(QStringLiteral("DELETE FROM Metas"));
        Executa(QStringLiteral("INSERT INTO Metas (CdMeta, CdItem, CdFornecedor, CdRepresentante, CdGrupoProduto, CdCliente,"
                               " CdProduto, QtProduto, VlProduto) VALUES"
                               " (%1, 1, 5, NULL, NULL, NULL, NULL, 20, NULL), (%1, 2, NULL, 2, NULL, NULL, NULL, 0, 200),"
                               " (%1, 3, NULL, NULL, NULL, NULL, NULL, NULL, 1000), (%1, 4, 5, NULL, NULL, NULL, 100, 0, 100),"
                               " (%1, 5, NULL, NULL, 1, 20, NULL, 5, 999)")
                    .arg(meta));
    }
    // Each expected line printed, in order.
    static void ConfereLinhas(const QStringList &l, const QStringList &esperadas)
    {
        qsizetype de = 0;
        for (const QString &e : esperadas) {
            const qsizetype i = l.indexOf(e, de);
            QVERIFY2(i >= 0, qPrintable(QStringLiteral("missing: \"%1\"\nprinted:\n%2").arg(e, l.join(QLatin1Char('\n')))));
            de = i + 1;
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("metas"));
        m_r = std::make_unique<TRoteiroCadastros>();
        RegistraConsultasGerenciais();
        for (const char *sql : Fixture)
            Executa(QString::fromUtf8(sql));
        DMParametros->CarregaConfiguracoes();
    }

    // Item rules on the data module: the 0.01 limit on both figures, the
    // item numbers drawn per goal, a goal deleted with its items.
    void regrasDosItens()
    {
        TDMMetas dm(nullptr);
        dm.AbreParaInclusao();
        dm.Tab->Append();
        dm.Tab->FieldByName(QStringLiteral("DsMeta")).SetValue(QStringLiteral("REGRAS"));
        dm.Tab->FieldByName(QStringLiteral("DtInicio")).SetValue(QDate(2016, 1, 1));
        dm.Tab->FieldByName(QStringLiteral("DtFim")).SetValue(QDate(2016, 1, 31));
        dm.Tab->Post();
        const int meta = dm.Tab->FieldByName(QStringLiteral("CdMeta")).AsInteger();
        QVERIFY(meta > 0);
        dm.AbreItens();
        struct TCaso {
            const char *Qt, *Vl;
            bool Aceito;
        };
        const TCaso casos[] = {{"0.01", "0.01", false}, {"0", "0", false}, {"0.01", "0", false},
                               {"0", "100", true},      {"0.02", "0", true}, {"5", "999", true}};
        int aceitos = 0;
        for (const TCaso &c : casos) {
            TQuery &t = *dm.TabMetas;
            t.Append();
            t.FieldByName(QStringLiteral("QtProduto")).SetValue(QString::fromLatin1(c.Qt));
            t.FieldByName(QStringLiteral("VlProduto")).SetValue(QString::fromLatin1(c.Vl));
            QString erro;
            try {
                t.Post();
                ++aceitos;
            } catch (const EErroValidacao &e) {
                erro = e.Mensagem();
                QCOMPARE(e.Campo(), QStringLiteral("QtProduto"));
                t.Cancel();
            }
            QVERIFY2(c.Aceito == erro.isEmpty(), c.Qt);
            if (!c.Aceito)
                QCOMPARE(erro, QStringLiteral("Informe a Quantidade / Valor da Meta !"));
        }
        QCOMPARE(Valor(QStringLiteral("SELECT string_agg(CdItem::text, ',' ORDER BY CdItem) FROM Metas WHERE CdMeta = %1")
                           .arg(meta))
                     .toString(),
                 QStringLiteral("1,2,3"));
        QCOMPARE(aceitos, 3);
        // Another workstation's item in between: the next one takes the largest + 1.
        Executa(QStringLiteral("INSERT INTO Metas (CdMeta, CdItem, VlProduto) VALUES (%1, 7, 50)").arg(meta));
        dm.TabMetas->Append();
        dm.TabMetas->FieldByName(QStringLiteral("VlProduto")).SetValue(10);
        dm.TabMetas->Post();
        QCOMPARE(dm.TabMetas->FieldByName(QStringLiteral("CdItem")).AsInteger(), 8);
        // A product code two firms share finds one product only with the firm.
        QCOMPARE(TDMMetas::ProdutosPorCodigo(QStringLiteral("ab-1 "), 0).size(), 2);
        QCOMPARE(TDMMetas::ProdutosPorCodigo(QStringLiteral("AB-1"), 6), QList<int>({102}));
        // The goal goes with its items.
        dm.AbreLinha(meta);
        dm.Tab->Delete();
        QCOMPARE(Valor(QStringLiteral("SELECT COUNT(*) FROM Metas WHERE CdMeta = %1").arg(meta)).toInt(), 0);
        QCOMPARE(Valor(QStringLiteral("SELECT COUNT(*) FROM MetasHeader WHERE CdMeta = %1").arg(meta)).toInt(), 0);
    }

    // From "Operacional/Metas de Vendas": a new goal typed, its first item
    // entered by keyboard (the shared product code refused until the firm
    // is given, the 0.01 limit refused), the next item window cancelled,
    // then the goal window cancelled after the question: goal and item stay.
    void metaPeloMenu()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        Login->InContraSenha = 0;
        Login->InAdministrador = true;
        TMnuVendas principal;
        principal.FormShow();
        QAction *a = principal.Item(QStringLiteral("Operacional/Metas de Vendas"));
        QVERIFY(a && a->isEnabled());
        m_r->Limpa();
        int janelasItem = 0;
        QStringList mensagensItem;
        QString guarda = qEnvironmentVariable("KORVANE_GUARDA_TELAS");
        m_r->Janelas[QStringLiteral("TCadItensMetas")] = [&](QDialog &d) {
            auto &c = static_cast<TCadItensMetas &>(d);
            if (++janelasItem > 1) {
                QTest::keyClick(c.EditNrProdutoFornecedor, Qt::Key_Escape);
                return;
            }
            m_r->Mensagens.clear();
            TRoteiroCadastros::Digita(c, QStringLiteral("EditNrProdutoFornecedor"), QStringLiteral("AB-1"));
            TRoteiroCadastros::Sai(c.EditNrProdutoFornecedor);
            mensagensItem << m_r->Mensagens;
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(c.EditNrProdutoFornecedor));
            TRoteiroCadastros::Digita(c, QStringLiteral("CdFornecedor"), QStringLiteral("5"));
            TRoteiroCadastros::Sai(c.Edit(QStringLiteral("CdFornecedor")));
            c.EditNrProdutoFornecedor->setFocus();
            TRoteiroCadastros::Sai(c.EditNrProdutoFornecedor);
            QCOMPARE(c.EditDsProduto->text(), QStringLiteral("CANETA AZUL"));
            TRoteiroCadastros::Digita(c, QStringLiteral("QtProduto"), QStringLiteral("0.01"));
            TRoteiroCadastros::Digita(c, QStringLiteral("VlProduto"), QStringLiteral("0.01"));
            m_r->Mensagens.clear();
            c.btnOK->click();
            mensagensItem << m_r->Mensagens;
            QVERIFY(c.isVisible());
            TRoteiroCadastros::Digita(c, QStringLiteral("QtProduto"), QStringLiteral("20"));
            if (!guarda.isEmpty())
                c.grab().save(guarda + QStringLiteral("/caditensmetas.png"));
            c.btnOK->click();
        };
        QStringList perguntas;
        m_r->Janelas[QStringLiteral("TCadMetas")] = [&](QDialog &d) {
            auto &c = static_cast<TCadMetas &>(d);
            TRoteiroCadastros::Digita(c, QStringLiteral("DsMeta"), QStringLiteral("META DO MENU"));
            TRoteiroCadastros::Digita(c, QStringLiteral("DtInicio"), QStringLiteral("01032016"));
            TRoteiroCadastros::Digita(c, QStringLiteral("DtFim"), QStringLiteral("30042016"));
            TRoteiroCadastros::Sai(c.findChild<QWidget *>(QStringLiteral("DtFim")));
            c.btnIncluirItem->click();
            if (!guarda.isEmpty()) {
                c.resize(1000, 600);
                c.grab().save(guarda + QStringLiteral("/cadmetas.png"));
            }
            m_r->Mensagens.clear();
            c.btnCancela->click();
            perguntas = m_r->Mensagens;
        };
        m_r->Janelas[QStringLiteral("TBrwMetas")] = [&](QDialog &d) {
            auto &b = static_cast<TBrwMetas &>(d);
            b.btnIncluir->click();
            if (!guarda.isEmpty())
                b.grab().save(guarda + QStringLiteral("/brwmetas.png"));
            b.btnFechar->click();
        };
        m_r->Roda([&] {
            a->trigger();
            return 0;
        });
        QCOMPARE(janelasItem, 2);
        QCOMPARE(mensagensItem,
                 QStringList({QStringLiteral("Este código de Produto existe em outra Representada, informe a "
                                             "Representada desejada no campo acima !"),
                              QStringLiteral("Informe a Quantidade / Valor da Meta !")}));
        QCOMPARE(perguntas, QStringList({QStringLiteral("Deseja realmente cancelar as alterações ?")}));
        QCOMPARE(Valor(QStringLiteral("SELECT DsMeta || ' ' || to_char(DtInicio, 'DD/MM/YYYY') || ' ' ||"
                                      " to_char(DtFim, 'DD/MM/YYYY') FROM MetasHeader"))
                     .toString(),
                 QStringLiteral("META DO MENU 01/03/2016 30/04/2016"));
        QCOMPARE(Valor(QStringLiteral("SELECT CdItem || '/' || CdFornecedor || '/' || CdProduto || '/' || QtProduto::numeric(9,2)"
                                      " || '/' || COALESCE(VlProduto, 0)::numeric(9,2) FROM Metas"))
                     .toString(),
                 QStringLiteral("1/5/100/20.00/0.01"));
    }

    // The report of a goal: a quantity goal, a value goal, one without any
    // code, a product of one firm, a goal with both figures (quantity), and
    // the footer of mixed sums. The last day counts until its end.
    void relatorio()
    {
        const int meta = Valor(QStringLiteral("SELECT CdMeta FROM MetasHeader")).toInt();
        InsereItens(meta);
        const QString pdf = m_pasta.filePath(QStringLiteral("metas.pdf"));
        const QString texto = TextoDaImpressao(
            [&] {
                TRelMetas r;
                r.Imprimir(meta);
            },
            pdf);
        const QStringList l = Linhas(texto);
        const QStringList esperadas = {
            QStringLiteral("Relatório de Metas"),
            QStringLiteral("Meta: %1").arg(meta),
            QStringLiteral("Meta: META DO MENU [%1] Período: 01/03/2016 até 30/04/2016").arg(meta),
            QStringLiteral("Item Representada Vendedor Cliente Grupo Produtos Produto Meta Vendas %"),
            QStringLiteral("1 FIRMA CINCO - - - - 20,00 18,00 90,00 %"),
            QStringLiteral("2 - BRUNO COSTA - - - 200,00 100,00 50,00 %"),
            QStringLiteral("3 - - - - - 1.000,00 331,25 33,13 %"),
            QStringLiteral("4 FIRMA CINCO - - - CANETA AZUL 100,00 141,25 141,25 %"),
            QStringLiteral("5 - - LOJA B LTDA CANETAS - 5,00 2,00 40,00 %"),
            QStringLiteral("Total: 1.325,00 592,50 44,72 %"),
        };
        ConfereLinhas(l, esperadas);
        const QString guarda = qEnvironmentVariable("KORVANE_GUARDA_PDF");
        if (!guarda.isEmpty())
            QFile::copy(pdf, guarda + QStringLiteral("/metas.pdf"));
        // A goal without items: the message and no preview.
        Executa(QStringLiteral("INSERT INTO MetasHeader (CdMeta, DsMeta, DtInicio, DtFim) VALUES (%1, 'VAZIA', '2016-01-01', '2016-01-31')")
                    .arg(meta + 1));
        m_r->Mensagens.clear();
        const QString vazio = TextoDaImpressao(
            [&] {
                TRelMetas r;
                r.Imprimir(meta + 1);
            },
            m_pasta.filePath(QStringLiteral("vazia.pdf")));
        QVERIFY(vazio.isEmpty());
        QCOMPARE(m_r->Mensagens, QStringList({QStringLiteral("Não houve resultado para o relatório !")}));
    }

    // The report through the goals' browse, by an untied login and by one
    // tied to ANA (agent 1): the tied login's report has no item of another
    // agent (2) nor of a client it may not see (5), and counts only ANA's
    // orders (1001, 1005, 1013; not BRUNO's 1002 nor 1009 without agent):
    //   1  firm CINCO, qty 20:   14 + 1 + 2               =  17,00   85,00 %
    //   3  value 1.000,00:       191,25 + 10,00 + 20,00   = 221,25   22,13 %
    //   4  CINCO/100, 100,00:    101,25 + 10,00 + 20,00   = 131,25  131,25 %
    //   total 1.120,00           17 + 221,25 + 131,25     = 369,50   32,99 %
    void relatorioPelaConsulta_data()
    {
        QTest::addColumn<int>("representante");
        QTest::addColumn<QStringList>("esperadas");
        QTest::addColumn<QStringList>("ausentes");
        QTest::newRow("sem vinculo") << 0
                                     << QStringList({QStringLiteral("1 FIRMA CINCO - - - - 20,00 18,00 90,00 %"),
                                                     QStringLiteral("2 - BRUNO COSTA - - - 200,00 100,00 50,00 %"),
                                                     QStringLiteral("3 - - - - - 1.000,00 331,25 33,13 %"),
                                                     QStringLiteral("4 FIRMA CINCO - - - CANETA AZUL 100,00 141,25 141,25 %"),
                                                     QStringLiteral("5 - - LOJA B LTDA CANETAS - 5,00 2,00 40,00 %"),
                                                     QStringLiteral("Total: 1.325,00 592,50 44,72 %")})
                                     << QStringList();
        QTest::newRow("vinculado a ANA") << 1
                                         << QStringList({QStringLiteral("1 FIRMA CINCO - - - - 20,00 17,00 85,00 %"),
                                                         QStringLiteral("3 - - - - - 1.000,00 221,25 22,13 %"),
                                                         QStringLiteral("4 FIRMA CINCO - - - CANETA AZUL 100,00 131,25 131,25 %"),
                                                         QStringLiteral("Total: 1.120,00 369,50 32,99 %")})
                                         << QStringList({QStringLiteral("BRUNO"), QStringLiteral("LOJA B")});
    }
    void relatorioPelaConsulta()
    {
        QFETCH(int, representante);
        QFETCH(QStringList, esperadas);
        QFETCH(QStringList, ausentes);
        const int meta = Valor(QStringLiteral("SELECT MIN(CdMeta) FROM MetasHeader")).toInt();
        Executa(QStringLiteral("DELETE FROM MetasHeader WHERE CdMeta <> %1").arg(meta));
        InsereItens(meta);
        const TUsuarioVinculado login(*Login, representante);
        m_r->Limpa();
        bool impresso = false;
        m_r->Janelas[QStringLiteral("TBrwMetas")] = [&](QDialog &d) {
            auto &b = static_cast<TBrwMetas &>(d);
            auto *imprimir = b.findChild<QToolButton *>(QStringLiteral("btnImprimir"));
            QVERIFY(imprimir);
            imprimir->click();
            impresso = true;
            b.btnFechar->click();
        };
        const QString texto = TextoDaImpressao(
            [&] {
                m_r->Roda([] {
                    TBrwMetas b;
                    return b.Executa(true, false);
                });
            },
            m_pasta.filePath(QStringLiteral("metas-consulta.pdf")));
        QVERIFY(impresso);
        const QStringList l = Linhas(texto);
        ConfereLinhas(l, esperadas);
        for (const QString &a : ausentes)
            QVERIFY2(l.filter(a).isEmpty(), qPrintable(l.join(QLatin1Char('\n'))));
    }

    // Cancela asks only after a change, and moving through the items counts
    // as one; a user of level 2 finds the item buttons disabled.
    void cancelaAposPercorrerItens()
    {
        const int meta = Valor(QStringLiteral("SELECT MIN(CdMeta) FROM MetasHeader")).toInt();
        TDMMetas dm(nullptr);
        for (const bool percorre : {false, true}) {
            m_r->Limpa();
            dm.ChaveAtual = meta;
            TCadMetas cad(nullptr);
            bool aberta = true;
            m_r->Janelas[QStringLiteral("TCadMetas")] = [&](QDialog &d) {
                auto &c = static_cast<TCadMetas &>(d);
                QCOMPARE(dm.vwMetas->rowCount(), 5);
                c.grdItens->setFocus();
                c.grdItens->VaiParaLinha(0);
                if (percorre) {
                    QTest::keyClick(c.grdItens, Qt::Key_Down);
                    QTest::keyClick(c.grdItens, Qt::Key_Down);
                }
                m_r->Resposta = false;
                c.btnCancela->click();
                aberta = c.isVisible();
                m_r->Resposta = true;
                if (c.isVisible())
                    c.btnCancela->click();
            };
            m_r->Roda([&] { return cad.Alterar(false); });
            const QStringList perguntas = m_r->Mensagens.filter(QStringLiteral("cancelar"));
            QCOMPARE(perguntas.size(), percorre ? 2 : 0);
            QCOMPARE(aberta, percorre);
        }
        {
            TUsuarioConsulta consulta(*Login, 2);
            m_r->Limpa();
            dm.ChaveAtual = meta;
            TCadMetas cad(nullptr);
            bool habilitado = true;
            m_r->Janelas[QStringLiteral("TCadMetas")] = [&](QDialog &d) {
                auto &c = static_cast<TCadMetas &>(d);
                habilitado = c.btnIncluirItem->isEnabled() || c.btnExcluirItem->isEnabled() || c.btnOK->isEnabled();
                c.btnCancela->click();
            };
            m_r->Roda([&] { return cad.Alterar(false); });
            QVERIFY(!habilitado);
        }
    }

    // "Excluir" in an empty browse refuses with its message.
    void excluirSemRegistros()
    {
        Executa(QStringLiteral("DELETE FROM Metas"));
        Executa(QStringLiteral("DELETE FROM MetasHeader"));
        m_r->Limpa();
        m_r->Janelas[QStringLiteral("TBrwMetas")] = [&](QDialog &d) {
            auto &b = static_cast<TBrwMetas &>(d);
            b.btnExcluir->click();
            b.btnFechar->click();
        };
        m_r->Roda([] {
            TBrwMetas b;
            return b.Executa(true, false);
        });
        QCOMPARE(m_r->Mensagens, QStringList({QStringLiteral("Não existem registros p/ Exclusão !")}));
    }
};

QTEST_MAIN(TestMetas)
#include "tst_Metas.moc"
