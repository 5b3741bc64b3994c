// The grid a clerk types into, over a table of its own, by keyboard: text
// cut at the column's width, numbers with "." typed as ",", dates; Esc drops
// the row being typed; a row another user changed meanwhile is not written
// over and what was typed stays; a read-only grid takes no typing.

#include "UMensagens.h"
#include "browse/UDBGridEdicao.h"
#include "data/DataSet.h"
#include "data/Sql.h"
#include "support/CasaTemporaria.h"
#include "support/SessaoTeste.h"

#include <QApplication>
#include <QTest>

namespace {
void Teclas(const QString &texto)
{
    for (QChar c : texto)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}
void Tecla(Qt::Key k)
{
    QTest::keyClick(QApplication::focusWidget(), k);
}
QString Linhas()
{
    return ValorUnico(QStringLiteral("SELECT string_agg(Cd || ':' || COALESCE(DsNome, '-') || ':' || COALESCE(VlPreco::TEXT, '-')"
                                     " || ':' || COALESCE(to_char(DtVenda, 'YYYY-MM-DD'), '-'), ',' ORDER BY Cd) FROM GradeTeste"))
        .toString();
}
} // namespace

class TestDBGridEdicao : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    QStringList m_mensagens;
    std::unique_ptr<TQuery> m_dados;
    std::unique_ptr<TDBGridEdicao> m_grade;

    void Abre(bool somenteLeitura = false)
    {
        m_dados = std::make_unique<TQuery>();
        m_dados->SQL = QStringLiteral("SELECT * FROM GradeTeste ORDER BY Cd");
        m_dados->UpdateTable = QStringLiteral("GradeTeste");
        m_dados->OnNewRecord = [](TDataSet &ds) {
            ds.FieldByName(QStringLiteral("Cd")).SetValue(ValorUnico(QStringLiteral("SELECT COALESCE(MAX(Cd), 0) + 1 FROM GradeTeste")));
        };
        m_dados->Open();
        m_grade = std::make_unique<TDBGridEdicao>();
        m_grade->Liga(m_dados.get(), {{.Campo = QStringLiteral("DsNome"), .Titulo = QStringLiteral("Nome")},
                                      {.Campo = QStringLiteral("VlPreco"), .Titulo = QStringLiteral("Preço")},
                                      {.Campo = QStringLiteral("DtVenda"), .Titulo = QStringLiteral("Venda")}});
        m_grade->ColunaGrava = 2;
        m_grade->SetSomenteLeitura(somenteLeitura);
        m_grade->resize(500, 300);
        m_grade->show();
        m_grade->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_grade.get()));
        m_grade->setFocus();
    }

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("gradeedicao"));
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return true;
        });
        Executa(QStringLiteral("CREATE TABLE GradeTeste (Cd INTEGER PRIMARY KEY, DsNome VARCHAR(5),"
                               " VlPreco NUMERIC(19,4), DtVenda TIMESTAMP(3))"));
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }
    void init()
    {
        m_mensagens.clear();
        Executa(QStringLiteral("DELETE FROM GradeTeste"));
    }
    void cleanup()
    {
        m_grade.reset();
        m_dados.reset();
    }

    // An empty list starts a row as the grid is entered; the text is cut at
    // the column's width, "." is typed as ",", the date as typed; Enter
    // on the last column stores the row and starts the next, which is
    // dropped, not stored, when nothing was typed into it.
    void DigitaLinhas()
    {
        Abre();
        Teclas(QStringLiteral("abcdefgh"));
        Tecla(Qt::Key_Return);
        Teclas(QStringLiteral("1234.5"));
        Tecla(Qt::Key_Return);
        Teclas(QStringLiteral("01/02/2024"));
        Tecla(Qt::Key_Return);
        Teclas(QStringLiteral("xy"));
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Return);
        QVERIFY(m_grade->GravaLinha());
        QVERIFY(m_mensagens.isEmpty());
        QCOMPARE(Linhas(), QStringLiteral("1:abcde:1234.5000:2024-02-01,2:xy:-:-"));
        QCOMPARE(m_dados->State(), TEstadoDataSet::dsBrowse);
        QCOMPARE(m_grade->model()->rowCount(), 2);
        QCOMPARE(m_grade->model()->index(0, 1).data().toString(), QStringLiteral("1.234,50"));
    }

    // Esc drops what was typed into an existing row; the row stays as read.
    void EscCancela()
    {
        Executa(QStringLiteral("INSERT INTO GradeTeste (Cd, DsNome, VlPreco) VALUES (1, 'um', 1)"));
        Abre();
        Teclas(QStringLiteral("novo"));
        Tecla(Qt::Key_Return);
        QCOMPARE(m_dados->State(), TEstadoDataSet::dsEdit);
        Tecla(Qt::Key_Escape);
        QCOMPARE(m_dados->State(), TEstadoDataSet::dsBrowse);
        QCOMPARE(m_grade->model()->index(0, 0).data().toString(), QStringLiteral("um"));
        QVERIFY(m_grade->GravaLinha());
        QCOMPARE(Linhas(), QStringLiteral("1:um:1.0000:-"));
    }

    // Another user changed the row after it was read: nothing is written
    // over it, the clerk is told and what was typed stays in the row.
    void OutroUsuarioMudou()
    {
        Executa(QStringLiteral("INSERT INTO GradeTeste (Cd, DsNome, VlPreco) VALUES (1, 'um', 1)"));
        Abre();
        Executa(QStringLiteral("UPDATE GradeTeste SET DsNome = 'dele' WHERE Cd = 1"));
        Teclas(QStringLiteral("meu"));
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Return);  // the row's end: stored, or refused
        QCOMPARE(m_mensagens.size(), 1);
        QVERIFY2(m_mensagens.first().contains(QStringLiteral("outro usuário"), Qt::CaseInsensitive), qPrintable(m_mensagens.first()));
        QCOMPARE(m_dados->State(), TEstadoDataSet::dsEdit);
        QCOMPARE(m_dados->FieldByName(QStringLiteral("DsNome")).AsString(), QStringLiteral("meu"));
        QCOMPARE(Linhas(), QStringLiteral("1:dele:1.0000:-"));
    }

    // Delete asks and deletes; a read-only grid takes neither typing nor
    // deletion.
    void ExcluiESomenteLeitura()
    {
        Executa(QStringLiteral("INSERT INTO GradeTeste (Cd, DsNome) VALUES (1, 'um'), (2, 'dois')"));
        Abre(true);
        Teclas(QStringLiteral("x"));
        Tecla(Qt::Key_Delete);
        QCOMPARE(m_dados->State(), TEstadoDataSet::dsBrowse);
        QVERIFY(m_mensagens.isEmpty());
        m_grade->SetSomenteLeitura(false);
        Tecla(Qt::Key_Down);
        Tecla(Qt::Key_Delete);
        QCOMPARE(m_mensagens, QStringList{QStringLiteral("Deseja realmente excluir ?")});
        QCOMPARE(Linhas(), QStringLiteral("1:um:-:-"));
    }
};

int main(int argc, char **argv)
{
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestDBGridEdicao t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_UDBGridEdicao.moc"
