// The order item window driven offscreen on a real database: the quick
// search while a code is typed (firm filter, typed wildcards taken as
// letters, picking by keyboard), the product browse from an empty code box,
// the controls of each installation key and the typed total that sets the
// unit price.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "orders/UCadItensPedido.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"
#include "products/UBrwProdutos.h"
#include "session/ULoginSQL.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/TREdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {
Moeda M(const char *t) { return *Moeda::DeTexto(QString::fromLatin1(t)); }

// Firm 1: AB-100, AB-200 ("50%" in its description), BU-50 ("50 mm"),
// XY_1 and XYZ1; firm 2: AB-300.
void CriaCadastros()
{
    ExecutaVarios(QStringLiteral(
        "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InStatus) VALUES"
        " (1, 'Firma Um', 'Um', 1), (2, 'Firma Dois', 'Dois', 1);"
        "INSERT INTO Produtos (CdProduto, DsProduto, NrProdutoFornecedor, CdFornecedor, VlProduto, InStatus) VALUES"
        " (1, 'Parafuso sextavado', 'AB-100', 1, 90, 1),"
        " (2, 'Porca 50% inox', 'AB-200', 1, 10, 1),"
        " (3, 'Bucha 50 mm', 'BU-50', 1, 5, 1),"
        " (4, 'Arruela', 'XY_1', 1, 1, 1),"
        " (5, 'Arruela lisa', 'XYZ1', 1, 1, 1),"
        " (6, 'Parafuso fenda', 'AB-300', 2, 7, 1);"));
}

void Roteiro(std::function<void(TCadItensPedido &)> roteiro)
{
    DefineRoteiroJanelas([roteiro](QDialog &d) {
        QApplication::setActiveWindow(&d);
        QCoreApplication::processEvents();
        if (auto *i = qobject_cast<TCadItensPedido *>(&d))
            roteiro(*i);
        return d.result();
    });
}

// The codes the quick-search list shows, in its order; empty when hidden.
QStringList Listados(TCadItensPedido &i)
{
    QStringList r;
    if (!i.grdBuscaProdutos->isVisible())
        return r;
    for (int l = 0; l < i.qBuscaProdutos->rowCount(); ++l)
        r << i.qBuscaProdutos->Valor(l, QStringLiteral("NrProdutoFornecedor")).toString();
    return r;
}
} // namespace

class TestItensPedido : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QStringList m_mensagens;
    TDMPedidos *m_dm = nullptr;

    // An order of firm `firma` (none when 0), open in edit as the order
    // windows hold it.
    void Pedido(int firma)
    {
        Executa("INSERT INTO Pedidos (CdPedido, CdFornecedor, CdRepresentante, InStatus, DtFechamento)"
                " VALUES (1, :f, NULL, 1, CURRENT_DATE)",
                {{"f", firma > 0 ? QVariant(firma) : QVariant(QMetaType(QMetaType::Int))}});
        m_dm->CdPedidoAtual = 1;
        m_dm->AbrePedido();
        m_dm->TabPedidos->Edit();
    }

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("itenspedido"));
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return true;
        });
        CriaCadastros();
        Login->InAdministrador = true;
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        DefineRoteiroJanelas({});
        m_sessao.reset();
    }
    void init()
    {
        m_mensagens.clear();
        DMParametros->DsSigla.clear();
        DMParametros->InGradeProdutos = 0;
        m_dm = new TDMPedidos();
    }
    void cleanup()
    {
        DefineRoteiroJanelas({});
        delete m_dm;
        m_dm = nullptr;
        ExecutaVarios(QStringLiteral("DELETE FROM Itensped; DELETE FROM Pedidos;"));
    }

    // Typed into the code box: under 3 characters no list; the order's firm
    // only, every firm without one; code or description, any letter case;
    // "%" and "_" typed are letters, not wildcards.
    void BuscaRapida_data()
    {
        QTest::addColumn<int>("firma");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("listados");
        QTest::newRow("dois caracteres") << 1 << "AB" << QStringList{};
        QTest::newRow("código, firma do pedido") << 1 << "AB-" << QStringList{"AB-100", "AB-200"};
        QTest::newRow("pedido sem firma") << 0 << "AB-" << QStringList{"AB-100", "AB-200", "AB-300"};
        QTest::newRow("descrição") << 1 << "PARAFUSO" << QStringList{"AB-100"};
        QTest::newRow("% como letra") << 1 << "50%" << QStringList{"AB-200"};
        QTest::newRow("_ como letra") << 1 << "XY_" << QStringList{"XY_1"};
    }
    void BuscaRapida()
    {
        QFETCH(int, firma);
        QFETCH(QString, texto);
        QFETCH(QStringList, listados);
        Pedido(firma);
        QStringList vistos;
        Roteiro([&](TCadItensPedido &i) {
            i.Edit1->setFocus();
            QTest::keyClicks(i.Edit1, texto);
            vistos = Listados(i);
            i.btnCancelaClick();
        });
        TCadItensPedido i(nullptr, *m_dm);
        i.NovoItem();
        QCOMPARE(vistos, listados);
        QVERIFY(m_mensagens.isEmpty());
    }

    // By keyboard: down into the list, Enter takes the row's code and puts
    // the focus back; Enter in the code box hides a list shown again and
    // moves on, taking the product; deleting below 3 characters hides it.
    void EscolhaPeloTeclado()
    {
        Pedido(1);
        QString escolhido;
        bool focoNoCodigo = false, escondeuComMenos = false, escondeuComEnter = false;
        Roteiro([&](TCadItensPedido &i) {
            i.Edit1->setFocus();
            QTest::keyClicks(i.Edit1, "ab-");
            QTest::keyClick(i.Edit1, Qt::Key_Backspace);
            escondeuComMenos = !i.grdBuscaProdutos->isVisible();
            QTest::keyClicks(i.Edit1, "-");
            QTest::keyClick(i.Edit1, Qt::Key_Down);
            QTest::keyClick(i.grdBuscaProdutos, Qt::Key_Down);
            QTest::keyClick(i.grdBuscaProdutos, Qt::Key_Return);
            escolhido = i.Edit1->text();
            focoNoCodigo = QApplication::focusWidget() == i.Edit1 && !i.grdBuscaProdutos->isVisible();
            QTest::keyClick(i.Edit1, Qt::Key_0);  // one key more and back: the list shows again
            QTest::keyClick(i.Edit1, Qt::Key_Backspace);
            QTest::keyClick(i.Edit1, Qt::Key_Return);
            escondeuComEnter = !i.grdBuscaProdutos->isVisible() && QApplication::focusWidget() != i.Edit1;
            m_dm->TabItens->FieldByName("QtProduto") = QVariant::fromValue(M("2"));
            i.btnOKClick();
        });
        TCadItensPedido i(nullptr, *m_dm);
        QCOMPARE(i.NovoItem(), 1);
        QVERIFY(escondeuComMenos);
        QCOMPARE(escolhido, QString("AB-200"));
        QVERIFY(focoNoCodigo);
        QVERIFY(escondeuComEnter);
        QCOMPARE(ValorUnico("SELECT CdProduto FROM Itensped WHERE CdPedido = 1").toInt(), 2);
    }

    // A code picked from the quick-search list, by keyboard or by a double
    // click, fills the line as a typed one does once the box is left:
    // description, list and unit prices on screen and in the saved line.
    void EscolhaPreencheItem_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::addColumn<bool>("saiComTab");
        QTest::newRow("teclado, Enter") << false << false;
        QTest::newRow("teclado, Tab") << false << true;
        QTest::newRow("duplo clique, Enter") << true << false;
        QTest::newRow("duplo clique, Tab") << true << true;
    }
    void EscolhaPreencheItem()
    {
        QFETCH(bool, mouse);
        QFETCH(bool, saiComTab);
        Pedido(1);
        QString codigo, descricao, lista, unitario;
        Roteiro([&](TCadItensPedido &i) {
            i.Edit1->setFocus();
            QTest::keyClicks(i.Edit1, "ab-1");
            if (mouse) {
                QWidget *vp = i.grdBuscaProdutos->viewport();
                const QPoint p = i.grdBuscaProdutos->visualRect(i.qBuscaProdutos->index(0, 1)).center();
                QTest::mouseClick(vp, Qt::LeftButton, {}, p);
                QTest::mouseDClick(vp, Qt::LeftButton, {}, p);
            } else {
                QTest::keyClick(i.Edit1, Qt::Key_Down);
                QTest::keyClick(i.grdBuscaProdutos, Qt::Key_Return);
            }
            QWidget *foco = QApplication::focusWidget();
            QTest::keyClick(foco ? foco : i.Edit1, saiComTab ? Qt::Key_Tab : Qt::Key_Return);
            QCoreApplication::processEvents();
            codigo = i.Edit1->text();
            descricao = qobject_cast<QLineEdit *>(i.Controle("DsProduto"))->text();
            lista = qobject_cast<QLineEdit *>(i.Controle("VlUnitarioLista"))->text();
            unitario = qobject_cast<QLineEdit *>(i.Controle("VlProduto"))->text();
            m_dm->TabItens->FieldByName("QtProduto") = QVariant::fromValue(M("2"));
            i.btnOKClick();
        });
        TCadItensPedido i(nullptr, *m_dm);
        QCOMPARE(i.NovoItem(), 1);
        QCOMPARE(codigo, QString("AB-100"));
        QCOMPARE(descricao, QString("Parafuso sextavado"));
        QCOMPARE(lista, QString("90,00"));
        QCOMPARE(unitario, QString("90,00"));
        QSqlQuery q = Executa("SELECT CdProduto, DsProduto2, VlUnitarioLista, VlProduto FROM Itensped WHERE CdPedido = 1");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QString("Parafuso sextavado"));
        QCOMPARE(Moeda::DeVariant(q.value(2)), M("90"));
        QCOMPARE(Moeda::DeVariant(q.value(3)), M("90"));
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(" | ")));
    }

    // The focus can move on while the window is inactive (keys reaching it
    // before its activation), with no exit from the code box: the code typed
    // is looked up all the same once the window is active; OK pressed
    // without leaving the box looks it up first.
    void CodigoSemSaida_data()
    {
        QTest::addColumn<bool>("okDireto");
        QTest::newRow("foco movido com a janela inativa") << false;
        QTest::newRow("OK sem sair do código") << true;
    }
    void CodigoSemSaida()
    {
        QFETCH(bool, okDireto);
        Pedido(1);
        QString descricao, lista;
        Roteiro([&](TCadItensPedido &i) {
            i.Edit1->setFocus();
            QTest::keyClicks(i.Edit1, "ab-100");
            m_dm->TabItens->FieldByName("QtProduto") = QVariant::fromValue(M("2"));
            if (!okDireto) {
                QApplication::setActiveWindow(nullptr);
                QCoreApplication::processEvents();
                i.Controle("QtProduto")->setFocus();
                QApplication::setActiveWindow(&i);
                QCoreApplication::processEvents();
                descricao = qobject_cast<QLineEdit *>(i.Controle("DsProduto"))->text();
                lista = qobject_cast<QLineEdit *>(i.Controle("VlUnitarioLista"))->text();
            }
            i.btnOKClick();
        });
        TCadItensPedido i(nullptr, *m_dm);
        QCOMPARE(i.NovoItem(), 1);
        if (!okDireto) {
            QCOMPARE(descricao, QString("Parafuso sextavado"));
            QCOMPARE(lista, QString("90,00"));
        }
        QSqlQuery q = Executa("SELECT CdProduto, VlProduto FROM Itensped WHERE CdPedido = 1");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(Moeda::DeVariant(q.value(1)), M("90"));
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(" | ")));
    }

    // The box takes the firm's code of the product: the internal code, or a
    // code of another firm, is refused saying what to type, and the focus
    // stays in the box with the text as typed.
    void CodigoNaoCadastrado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("código interno") << "1";
        QTest::newRow("código de outra firma") << "AB-300";
    }
    void CodigoNaoCadastrado()
    {
        QFETCH(QString, texto);
        Pedido(1);
        bool focoNoCodigo = false;
        QString mantido;
        Roteiro([&](TCadItensPedido &i) {
            i.Edit1->setFocus();
            QTest::keyClicks(i.Edit1, texto);
            QTest::keyClick(i.Edit1, Qt::Key_Tab);
            QCoreApplication::processEvents();
            focoNoCodigo = QApplication::focusWidget() == i.Edit1;
            mantido = i.Edit1->text();
            i.btnCancelaClick();
        });
        TCadItensPedido i(nullptr, *m_dm);
        i.NovoItem();
        QCOMPARE(m_mensagens, QStringList{"Produto não cadastrado(a) !\nInforme o código do produto na representada"
                                          " (\"Código Produto\"), não o código interno. F2 abre a consulta de produtos."});
        QVERIFY(focoNoCodigo);
        QCOMPARE(mantido, texto);
    }

    // Enter in the empty code box opens the product browse on the order's
    // firm; the picked row's code comes back into the box.
    void BrowsePeloEnter()
    {
        RegistraCadastrosProdutos();
        Pedido(1);
        QStringList codigos;
        QString escolhido;
        DefineRoteiroJanelas([&](QDialog &d) {
            QApplication::setActiveWindow(&d);
            QCoreApplication::processEvents();
            if (auto *b = qobject_cast<TBrwProdutos *>(&d)) {
                TModeloGrade &m = *b->Modelo();
                m.ContaAgora();
                for (int l = 0; l < m.rowCount(); ++l)
                    codigos << m.Valor(l, "NrProdutoFornecedor").toString();
                b->DBGrid1->VaiParaLinha(codigos.indexOf("AB-200"));
                b->DBGrid1DblClick();
            } else if (auto *i = qobject_cast<TCadItensPedido *>(&d)) {
                i->Edit1->setFocus();
                QTest::keyClick(i->Edit1, Qt::Key_Return);
                if (i->focusWidget() == i->Edit1)  // the window's focus, for when it is active again
                    escolhido = i->Edit1->text();
                i->btnCancelaClick();
            }
            return d.result();
        });
        TCadItensPedido i(nullptr, *m_dm);
        i.NovoItem();
        codigos.sort();
        QCOMPARE(codigos, (QStringList{"AB-100", "AB-200", "BU-50", "XYZ1", "XY_1"}));
        QCOMPARE(escolhido, QString("AB-200"));
    }

    // Each installation key shows its own controls only; "Bola Cheia ?"
    // opens as the line has it and is written back at OK. A line without
    // bonus opens with the bonus boxes disabled.
    void Variantes_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QStringList>("visiveis");
        QTest::newRow("krevala") << "krevala" << QStringList{"EditTotal"};
        QTest::newRow("tormi") << "tormi" << QStringList{"cbBolaCheia"};
        QTest::newRow("zuf") << "zuf" << QStringList{"NrOrdemCompra", "Ordem de Compra"};
        QTest::newRow("vuz") << "vuz" << QStringList{"QtMetragem", "VlPrecoCFR", "Peças", "Preço CFR"};
        QTest::newRow("outra") << "ursaleno" << QStringList{};
    }
    void Variantes()
    {
        QFETCH(QString, sigla);
        QFETCH(QStringList, visiveis);
        DMParametros->DsSigla = sigla;
        Pedido(1);
        Executa("INSERT INTO Itensped (CdPedido, CdItem, CdProduto, NrProdutoFornecedor, QtProduto, VlProduto,"
                " InBonificacao, InBolaCheia) VALUES (1, 1, 1, 'AB-100', 2, 90, 0, 1)");
        QStringList vistos;
        bool totalCalculado = false, marcado = false, bonificacaoHabilitada = true;
        Roteiro([&](TCadItensPedido &i) {
            for (const char *nome : {"EditTotal", "cbBolaCheia", "NrOrdemCompra", "QtMetragem", "VlPrecoCFR"})
                if (i.findChild<QWidget *>(nome)->isVisible())
                    vistos << nome;
            for (const char *rotulo : {"Ordem de Compra", "Peças", "Preço CFR"})
                for (QLabel *l : i.findChildren<QLabel *>())
                    if (l->text() == QString::fromUtf8(rotulo) && l->isVisible())
                        vistos << l->text();
            totalCalculado = i.Controle("VlTotal")->isVisible();
            marcado = i.cbBolaCheia->isChecked();
            bonificacaoHabilitada = i.Controle("QtBonificacao")->isEnabled() || i.Controle("VlBonificacao")->isEnabled();
            i.cbBolaCheia->setChecked(false);
            i.btnOKClick();
        });
        m_dm->CdItemAtual = 1;
        TCadItensPedido i(nullptr, *m_dm);
        QCOMPARE(i.AlteraItem(), 1);
        QCOMPARE(vistos, visiveis);
        QCOMPARE(totalCalculado, sigla != "krevala");
        QVERIFY(!bonificacaoHabilitada);
        if (sigla == "tormi") {
            QVERIFY(marcado);
            QCOMPARE(ValorUnico("SELECT InBolaCheia FROM Itensped WHERE CdPedido = 1").toInt(), 0);
        }
    }

    // krevala: leaving the quantity shows price x quantity; a typed total
    // of 100 for 3 gives 33.3333; leaving it again unchanged keeps a price
    // set since.
    void TotalDigitado()
    {
        DMParametros->DsSigla = "krevala";
        Pedido(1);
        Moeda aposQuantidade, unitario, mantido;
        Roteiro([&](TCadItensPedido &i) {
            TDataSet &it = *m_dm->TabItens;
            i.Edit1->setText("AB-100");
            i.Edit1Exit();
            it.FieldByName("QtProduto") = QVariant::fromValue(M("3"));
            i.QtProdutoExit();
            aposQuantidade = i.EditTotal->GetMoeda();
            i.EditTotal->setText("100");
            i.EditTotalExit();
            unitario = it.FieldByName("VlProduto").AsMoeda();
            it.FieldByName("VlProduto") = QVariant::fromValue(M("40"));
            i.EditTotalExit();
            mantido = it.FieldByName("VlProduto").AsMoeda();
            it.FieldByName("VlProduto") = QVariant::fromValue(unitario);
            i.btnOKClick();
        });
        TCadItensPedido i(nullptr, *m_dm);
        QCOMPARE(i.NovoItem(), 1);
        QCOMPARE(aposQuantidade, M("270"));
        QCOMPARE(unitario, M("33.3333"));
        QCOMPARE(mantido, M("40"));
        QCOMPARE(Moeda::DeVariant(ValorUnico("SELECT VlProduto FROM Itensped WHERE CdPedido = 1")), M("33.3333"));
    }
};

QTEST_MAIN(TestItensPedido)
#include "tst_ItensPedido.moc"
