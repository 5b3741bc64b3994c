// Products offscreen: the product's defaults and checks, the proposed code,
// a code's uniqueness per firm, the picker, the copy, the deletion, the full
// export read back, images; collections, warehouses and numbered items.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "dialogs/UBrwExclusao.h"
#include "params/UDamParametros.h"
#include "products/UBrwProdutos.h"
#include "products/UCadProdutos.h"
#include "products/UCadastrosInsumos.h"
#include "products/UCadProdutoFornecedor.h"
#include "products/UColecoes.h"
#include "products/UDamProdutos.h"
#include "products/UGrades.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "support/CasaTemporaria.h"
#include "support/RoteiroJanelas.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <zip.h>

namespace {
// Shorthand for fixed statements; those with bound values call Executa directly.
void Sql(const QString &s) { Executa(s); }

// The first sheet of an .xlsx: every cell as text, by row.
QList<QStringList> LePlanilha(const QString &arquivo)
{
    int erro = 0;
    // A file that cannot be opened gives an empty list, so the caller's check of the row count
    // fails instead of the reader stopping the program.
    zip_t *z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!z)
        return {};
    // Copies one entry of the archive into memory in full. An entry that is not found gives empty
    // bytes; the XML reader then ends with an error on its first read, and the loops below stop
    // without adding anything.
    const auto le = [z](const char *nome) {
        QByteArray dados;
        zip_stat_t st;
        if (zip_stat(z, nome, 0, &st) != 0)
            return dados;
        zip_file_t *f = zip_fopen(z, nome, 0);
        // The entry's size from zip_stat is its unpacked size, so one read can fill the buffer.
        dados.resize(qsizetype(st.size));
        zip_fread(f, dados.data(), st.size);
        zip_fclose(f);
        return dados;
    };
    // Text cells hold an index into this list, so the strings are kept in document order. The
    // index matches as long as each shared string has a single t element.
    QStringList compartilhadas;
    QXmlStreamReader s(le("xl/sharedStrings.xml"));
    while (!s.atEnd())
        if (s.readNext() == QXmlStreamReader::StartElement && s.name() == QLatin1String("t"))
            compartilhadas << s.readElementText();
    QXmlStreamReader x(le("xl/worksheets/sheet1.xml"));
    // Both entries are already held as bytes by the two readers, so the archive can be closed
    // before the sheet is parsed.
    zip_close(z);
    QList<QStringList> linhas;
    // The type and the column are read at the cell's start tag and used later, when its value
    // element arrives; both therefore live outside the loop.
    QString tipo;
    int coluna = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            // A row starts empty and grows as its cells come, so an empty row still counts in the
            // list's size.
            linhas << QStringList();
        } else if (x.name() == QLatin1String("c")) {
            tipo = x.attributes().value("t").toString();
            const QString ref = x.attributes().value("r").toString();
            coluna = 0;
            // Turns the letters of the reference into a column number in base 26 with A as 1, then
            // makes it count from zero. "C12" gives 3 and ends as 2; "AB3" gives 1 * 26 + 2 = 28
            // and ends as 27. The digits of the row end the loop.
            for (QChar c : ref) {
                if (!c.isLetter())
                    break;
                coluna = coluna * 26 + (c.unicode() - 'A' + 1);
            }
            // QXmlStreamReader goes through the document in order, so the column set here holds
            // for the v or t element inside this same cell.
            --coluna;
        } else if (x.name() == QLatin1String("v") || x.name() == QLatin1String("t")) {
            // A v element holds a number or an index; a t element holds text written in the cell
            // itself. Both land in the column of the cell being read.
            const QString t = x.readElementText();
            QStringList &l = linhas.last();
            // Cells left out of the sheet become empty strings, which keeps the later ones in
            // their true column. A row whose first cell is in column C gets two empty ones before
            // it.
            while (l.size() <= coluna)
                l << QString();
            // For type "s" the value is an index into the shared strings; value() gives an empty
            // string when the index is out of range.
            l[coluna] = tipo == QLatin1String("s") ? compartilhadas.value(t.toInt()) : t;
        }
    }
    return linhas;
}


// Inserts a product straight into the table, past the forms and their checks, so a test can set up
// a state of its own choosing. The caller picks the key and must keep it unique within the test. A
// firm of zero or less is stored as NULL.
void Produto(int cd, const QString &codigo, int firma, const QString &descricao = QStringLiteral("Produto"),
             int status = 1)
{
    Executa(QStringLiteral("INSERT INTO Produtos (CdProduto, NrProdutoFornecedor, CdFornecedor, DsProduto, InStatus)"
                           " VALUES (:c, :n, :f, :d, :s)"),
            {{"c", cd}, {"n", codigo}, {"f", firma > 0 ? QVariant(firma) : QVariant()}, {"d", descricao}, {"s", status}});
}
} // namespace

// QTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests share one session and the firms inserted at the start; init
// empties the product tables before each test and each data row. Dialogs are driven by ComRoteiro:
// its first function opens the window, the second acts inside it. Values are copied to locals
// there and compared afterwards, because a failing QCOMPARE does a bare return, which a lambda
// returning int cannot contain.
class TestProdutos : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Texts of the messages and questions shown since init, in order. Tests that compare the whole
    // list also prove that nothing else was said.
    QStringList m_mensagens;
    // The answer given to a question, Yes when true. It is read at the moment the question is
    // asked, so a test can change it between two clicks.
    bool m_resposta = true;

private slots:
    // The session comes first, since the inserts below need its database. Firms 7, 8 and 9 and the
    // two units are not deleted by init, so the tests can rely on them throughout; their trade
    // names sort as Nove, Oito, Sete, which the ordering tests use.
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("produtos"));
        // Messages are answered here instead of waiting for a user, and their text is kept for the
        // checks.
        DefineRoteiroMensagens([this](TTipoMensagem, const QString &texto) {
            m_mensagens << texto;
            return m_resposta;
        });
        RegistraCadastrosProdutos();
        RegistraCadastrosInsumos();
        Sql("INSERT INTO Fornecedores (CdFornecedor, DsFantasia, DsFornecedor, InStatus, PcComissao) VALUES"
            " (7, 'Sete', 'Firma Sete', 1, 5), (8, 'Oito', 'Firma Oito', 1, 3), (9, 'Nove', 'Firma Nove', 1, 0)");
        Sql("INSERT INTO Unidmed (CdUnidadeMedida, DsUnidadeMedida, DsSigla) VALUES (1, 'Unidade', 'UN'), (2, 'Caixa', 'CX')");
    }
    void cleanupTestCase()
    {
        // The script holds this object's address, so it is taken out before the object goes; the
        // session is closed last.
        DefineRoteiroMensagens({});
        m_sessao.reset();
    }
    // Rows that refer to products are deleted before the products themselves. Tables not listed
    // here, such as Insumos, Condpag or Entradas, keep their rows from one test to the next, which
    // is why several tests insert with ON CONFLICT DO NOTHING.
    void init()
    {
        m_mensagens.clear();
        m_resposta = true;
        Sql("DELETE FROM Itensped");
        Sql("DELETE FROM Pedidos");
        Sql("DELETE FROM ProdutosFornecedores");
        Sql("DELETE FROM ProdutosImagens");
        Sql("DELETE FROM ProdutosInsumos");
        Sql("DELETE FROM PrecosCondicao");
        Sql("DELETE FROM IEntrada");
        Sql("DELETE FROM Produtos");
        DMParametros->InUtilizaCodigoAuxiliar = true;
        // A new data module for each test, so that no open record or current product is carried
        // over. The tests reach it through the global DMProdutos, so the constructor has to set
        // that pointer and the destructor has to clear it: cleanup has already deleted the earlier
        // module when this line runs.
        delete DMProdutos;
        new TDMProdutos(nullptr);
    }
    // QTest calls this after a failed test too, so the registry modules that some tests create do
    // not reach the next one.
    void cleanup()
    {
        delete DMProdutos;
        delete DMColecoes;
        delete DMAlmoxarifados;
        delete DMGrades;
    }

    // A new product: active, the settings' price percentages, the time
    // without seconds; OK refuses an empty code, then an empty description,
    // each with its field focused and the product still in insert.
    void DefaultsEChecagens()
    {
        // The settings are changed before the dialog opens, since the new record takes its
        // percentages from them when it is inserted.
        DMParametros->PcMargem = Moeda::DeDouble(35);
        DMParametros->PcImpostos = Moeda::DeDouble(12.5);
        TCadProdutos cad(nullptr);
        QStringList focos;
        int status = 0;
        QString margem, impostos;
        QDateTime inclusao;
        int firma = 0;
        TEstadoDataSet estado = TEstadoDataSet::dsInactive;
        const int r = ComRoteiro([&] { return cad.Incluir(7); }, [&](QDialog &) {
            TDataSet &ds = *DMProdutos->TabProdutos;
            status = ds.FieldByName("InStatus").AsInteger();
            margem = ds.FieldByName("PcMargem").AsMoeda().ParaTexto();
            impostos = ds.FieldByName("PcImpostos").AsMoeda().ParaTexto();
            inclusao = ds.FieldByName("DtInclusao").AsDateTime();
            firma = ds.FieldByName("CdFornecedor").AsInteger();
            // Two spaces, not an empty string: a code made of blanks has to count as not informed.
            ds.FieldByName("NrProdutoFornecedor").SetValue("  ");
            cad.btnOK->click();
            // The name of the focused field is noted straight after each refusal, before the next
            // step can move the focus.
            focos << QApplication::focusWidget()->objectName();
            ds.FieldByName("NrProdutoFornecedor").SetValue("X1");
            cad.btnOK->click();
            focos << QApplication::focusWidget()->objectName();
            // Read after two refusals and before the description is filled: the record must still
            // be in insert, not posted and not dropped.
            estado = ds.State();
            ds.FieldByName("DsProduto").SetValue("Camisa");
            cad.btnOK->click();
            return cad.result();
        });
        QCOMPARE(r, int(TBrwPadrao::mrOk));
        QCOMPARE(status, 1);
        QCOMPARE(firma, 7);
        QCOMPARE(estado, TEstadoDataSet::dsInsert);
        // Compared through ParaTexto on both sides, so the test does not depend on how amounts are
        // formatted.
        QCOMPARE(margem, Moeda::DeDouble(35).ParaTexto());
        QCOMPARE(impostos, Moeda::DeDouble(12.5).ParaTexto());
        QCOMPARE(inclusao.time().second(), 0);
        QCOMPARE(m_mensagens, (QStringList{"Código Produto não informado(a) !", "Descrição do Produto não informado(a) !"}));
        QCOMPARE(focos, (QStringList{"NrProdutoFornecedor", "DsProduto"}));
        QCOMPARE(ValorUnico("SELECT DsProduto FROM Produtos WHERE NrProdutoFornecedor = 'X1' AND CdFornecedor = 7").toString(),
                 QStringLiteral("Camisa"));
        // After the save the module must point at the new product, whose key is not known
        // beforehand; the test asks just for a positive one.
        QVERIFY(DMProdutos->CdProdutoAtual > 0);
    }

    // Changing tabs posts the product: with the description empty the tab
    // stays and the field is named; once posted, Cancela keeps what the
    // change of tab saved.
    void MudancaDeAba()
    {
        TCadProdutos cad(nullptr);
        int abaRecusada = -1, abaAceita = -1;
        ComRoteiro([&] { return cad.Incluir(7); }, [&](QDialog &) {
            // The description is still empty here, so the post fails and the tab must go back to
            // index 0. The code box is not what is refused: it already holds the proposal for firm
            // 7.
            cad.pgcProdutos->setCurrentIndex(2);
            abaRecusada = cad.pgcProdutos->currentIndex();
            DMProdutos->TabProdutos->FieldByName("DsProduto").SetValue("Salvo na aba");
            cad.pgcProdutos->setCurrentIndex(2);
            abaAceita = cad.pgcProdutos->currentIndex();
            // This edit comes after the post made by the change of tab, so Cancela drops it alone.
            // The row keeps "Salvo na aba" and the code "1", the proposal for a firm without
            // products.
            DMProdutos->TabProdutos->FieldByName("DsProduto").SetValue("Nunca salvo");
            m_resposta = true;
            cad.btnCancela->click();
            return cad.result();
        });
        QCOMPARE(abaRecusada, 0);
        QCOMPARE(abaAceita, 2);
        // value(0) gives an empty string when nothing was said, so a missing message shows up as a
        // failed comparison and not as an access out of range.
        QCOMPARE(m_mensagens.value(0), QStringLiteral("Descrição do Produto não informado(a) !"));
        QCOMPARE(ValorUnico("SELECT DsProduto || '/' || NrProdutoFornecedor FROM Produtos").toString(),
                 QStringLiteral("Salvo na aba/1"));
    }

    // A user who may only look ("Relatórios") moves through every tab of a
    // product: no save is tried, nothing is written, and OK is refused.
    void ConsultaPercorreAbas()
    {
        Produto(1, "P1", 7, "Visto");
        // The whole row as one JSON text: a change in whichever column makes the comparison at the
        // end fail, without naming the columns here.
        const QString antes = ValorUnico("SELECT row_to_json(p)::text FROM Produtos p").toString();
        DMProdutos->CdProdutoAtual = 1;
        QList<int> visitadas;
        bool okHabilitado = true;
        {
            // The look-only user lasts until the end of this block. The dialog is declared after
            // it, so it is destroyed first, while that user is still in force.
            TUsuarioConsulta consulta(*m_sessao->Login);
            TCadProdutos cad(nullptr);
            ComRoteiro([&] { return cad.Alterar(); }, [&](QDialog &) {
                // Starts at 1 because the dialog opens on tab 0; the return to 0 comes after the
                // loop, so that leaving the last tab is tried as well.
                for (int i = 1; i < cad.pgcProdutos->count(); ++i) {
                    cad.pgcProdutos->setCurrentIndex(i);
                    visitadas << cad.pgcProdutos->currentIndex();
                }
                cad.pgcProdutos->setCurrentIndex(0);
                visitadas << cad.pgcProdutos->currentIndex();
                okHabilitado = cad.btnOK->isEnabled();
                // QAbstractButton::click does nothing on a disabled button, so the dialog must
                // still be open on the next line.
                cad.btnOK->click();  // as Alt+O: the focus stays in the field
                const bool aberta = cad.isVisible();
                cad.btnCancela->click();
                return aberta ? 1 : 0;
            });
        }
        QList<int> esperadas;
        // The number of tabs is taken from a dialog built for the purpose, so a tab added later is
        // covered without changing the test. The expected list is 1 up to the last index, then 0.
        for (int i = 1; i < TCadProdutos(nullptr).pgcProdutos->count(); ++i)
            esperadas << i;
        esperadas << 0;
        QCOMPARE(visitadas, esperadas);
        QVERIFY(!okHabilitado);
        // An empty list also shows that Cancela asked nothing, since there was no change to give
        // up.
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(QLatin1Char('|'))));
        QCOMPARE(ValorUnico("SELECT row_to_json(p)::text FROM Produtos p").toString(), antes);
    }

    // What the clerk typed in the code box stays: the firm's proposal fills
    // an empty box, and replaces only a code it proposed itself.
    void CodigoDigitadoFica()
    {
        // Sets the two proposals apart: firm 7 has 5 as its largest code and proposes 6, firm 8
        // has 40 and proposes 41.
        Produto(1, "5", 7);
        Produto(2, "40", 8);
        TCadProdutos cad(nullptr);
        QStringList codigos;
        ComRoteiro([&] { return cad.Incluir(0); }, [&](QDialog &) {
            TCustomDBEdit *firma = cad.Edit("CdFornecedor");
            TCustomDBEdit *codigo = cad.Edit("NrProdutoFornecedor");
            // Replaces the firm by keyboard and leaves the field with Tab, because the proposal is
            // made on leaving it. The code box is read straight after, so the list shows what each
            // change of firm did to it.
            const auto firmaE = [&](const char *f) {
                firma->setFocus();
                firma->selectAll();
                QTest::keyClicks(firma, f);
                QTest::keyClick(firma, Qt::Key_Tab);
                codigos << DMProdutos->TabProdutos->FieldByName("NrProdutoFornecedor").AsString();
            };
            firmaE("7");  // empty box: the proposal
            firmaE("8");  // still the proposal: the other firm's
            codigo->setFocus();
            codigo->selectAll();
            QTest::keyClicks(codigo, "TEC-002");
            QTest::keyClick(codigo, Qt::Key_Tab);
            firmaE("7");  // typed: it stays
            cad.btnCancela->click();
            return cad.result();
        });
        QCOMPARE(codigos, (QStringList{"6", "41", "TEC-002"}));
    }

    // Codes per firm: items numbered within the product (the largest plus
    // one); an unknown firm is refused when its field is left.
    void CodigosPorFirma()
    {
        Produto(1, "P1", 7);
        DMProdutos->CdProdutoAtual = 1;
        // Opens a new dialog for each firm, types the firm and then tries to go to the code field.
        const auto inclui = [&](const char *firma) {
            TCadProdutoFornecedor cad(nullptr);
            return ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &) {
                TCustomDBEdit *f = cad.Edit("CdFornecedor");
                f->setFocus();
                QTest::keyClicks(f, firma);
                cad.Edit("NrProdutoFornecedor")->setFocus();
                // Focus still on the firm means that leaving the field was refused; the dialog is
                // then cancelled and the result is mrCancel. Otherwise a code is typed and OK
                // saves the row.
                if (QApplication::focusWidget() == f) {
                    m_resposta = true;
                    cad.btnCancela->click();
                } else {
                    QTest::keyClicks(cad.Edit("NrProdutoFornecedor"), "c");
                    cad.btnOK->click();
                }
                return cad.result();
            });
        };
        // The shared firms stop at 9, and the fourth code row needs one more that the product does
        // not have yet.
        Executa("INSERT INTO Fornecedores (CdFornecedor, DsFantasia, DsFornecedor, InStatus) VALUES (10, 'Dez', 'Dez', 1)"
                " ON CONFLICT DO NOTHING");
        QCOMPARE(inclui("7"), int(TBrwPadrao::mrOk));
        QCOMPARE(inclui("8"), int(TBrwPadrao::mrOk));
        QCOMPARE(inclui("9"), int(TBrwPadrao::mrOk));
        // With item 3 gone the largest is 2, so the row for firm 10 gets 3 again. The number comes
        // from the rows present, not from a counter that moves on.
        Executa("DELETE FROM ProdutosFornecedores WHERE Item = 3");
        QCOMPARE(inclui("10"), int(TBrwPadrao::mrOk));
        QCOMPARE(inclui("77"), int(TBrwPadrao::mrCancel));
        QVERIFY(m_mensagens.contains("Fornecedor não cadastrado(a) !"));
        QCOMPARE(ValorUnico("SELECT string_agg(Item || ':' || CdFornecedor, ',' ORDER BY Item) FROM ProdutosFornecedores").toString(),
                 QStringLiteral("1:7,2:8,3:10"));
    }

    // The input column of the production sheet: the list line shows for a
    // code; only a code in brackets is taken, whatever its length; an input
    // twice on a sheet is told in words.
    void InsumosDaFicha()
    {
        // The list is set by hand, so the lookups below do not depend on what the Insumos table
        // holds.
        DMProdutos->ListaInsumos = QStringList{"Linha azul [12]", "Botão [7]", "Zíper [123456]"};
        QCOMPARE(DMProdutos->TextoInsumo(12), QStringLiteral("Linha azul [12]"));
        QCOMPARE(DMProdutos->TextoInsumo(0), QString());
        QCOMPARE(DMProdutos->TextoInsumo(99), QString());
        // The second argument, 5, is the value to fall back on. It comes back for text without
        // brackets, for letters or zero inside them and for empty text. So "12" gives 5 while
        // "Linha azul [12]" gives 12.
        const struct {
            const char *Texto;
            QVariant Esperado;
        } casos[] = {{"12", 5}, {"Linha azul [12]", 12}, {"Zíper [123456]", 123456}, {"[abc]", 5}, {"[0]", 5}, {"", 5}};
        for (const auto &c : casos)
            QCOMPARE(TDMProdutos::InsumoDigitado(QString::fromUtf8(c.Texto), 5), c.Esperado);
        Produto(1, "P1", 7);
        Executa("INSERT INTO Insumos (CdInsumo, DsInsumo) VALUES (12, 'Linha azul') ON CONFLICT DO NOTHING");
        DMProdutos->CdProdutoAtual = 1;
        // The sheet's rows and its totals are both opened for product 1 before the first save.
        DMProdutos->AbreInsumos();
        DMProdutos->AbreTotalInsumos();
        // The first pass saves input 12; the second appends the same input and leaves it unsaved,
        // so that the save expected to fail can be made inside the try below.
        for (int i = 0; i < 2; ++i) {
            DMProdutos->TabInsumos->Append();
            DMProdutos->TabInsumos->FieldByName("CdInsumo").SetValue(12);
            if (i == 0)
                DMProdutos->GravaInsumo();
        }
        // The current record here is the second one, still in insert: it has its order number
        // before it is saved.
        QCOMPARE(DMProdutos->TabInsumos->FieldByName("NrOrdem").AsInteger(), 1);
        try {
            DMProdutos->GravaInsumo();
            QFAIL("the same input went in twice");
        } catch (const EErro &e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Não pode haver 2 registros com mesmo código de insumo !"));
        }
        // The refused record is still pending, so it is cancelled to leave the dataset out of
        // insert.
        DMProdutos->TabInsumos->Cancel();
    }

    // The proposal counts codes made of digits (hyphens left out) as 64-bit
    // numbers; any other code takes no part and raises nothing.
    void CodigoProposto_data()
    {
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<QString>("proposto");
        QTest::newRow("nenhum") << QStringList{} << "1";
        // Without its hyphen "10-5" counts as 105, larger than 1 and 2, so the next code is 106.
        QTest::newRow("hifen") << QStringList{"1", "2", "10-5"} << "106";
        // "A10" and "12B" are passed over whole; their digits are not picked out. That leaves 1,
        // and the proposal is 2.
        QTest::newRow("letra") << QStringList{"1", "A10", "12B"} << "2";
        QTest::newRow("ponto e barra") << QStringList{"3", "4.5", "7/8"} << "4";
        // Nine thousand million does not fit in 32 bits, whose largest unsigned value is
        // 4294967295; a narrower type would overflow here.
        QTest::newRow("64 bits") << QStringList{"9000000000", "12"} << "9000000001";
        // Twenty nines go beyond the largest signed 64-bit number, 9223372036854775807. The code
        // is left out like one with letters, and 40 leads to 41.
        QTest::newRow("grande demais") << QStringList{"99999999999999999999", "40"} << "41";
        // Leading zeros carry no value and are not kept: 7 plus one is written "8", not "0008".
        QTest::newRow("zeros a esquerda") << QStringList{"0007"} << "8";
    }
    void CodigoProposto()
    {
        QFETCH(QStringList, codigos);
        QFETCH(QString, proposto);
        // Keys start at 101 and have nothing to do with the codes, so a proposal taken from the
        // key by mistake would not match.
        int cd = 100;
        for (const QString &c : codigos)
            Produto(++cd, c, 7);
        Produto(++cd, "999999", 8);  // another firm's code counts not
        QCOMPARE(TDMProdutos::ProximoCodigoProduto(7), proposto);
        // Leaving the firm field of a new product writes the proposal.
        TCadProdutos cad(nullptr);
        QString escrito;
        ComRoteiro([&] { return cad.Incluir(0); }, [&](QDialog &) {
            TCustomDBEdit *firma = cad.Edit("CdFornecedor");
            firma->setFocus();
            QTest::keyClicks(firma, "7");
            // Moving the focus takes it off the firm field, and that exit writes the proposal into
            // the code field.
            cad.Edit("DsProduto")->setFocus();
            escrito = DMProdutos->TabProdutos->FieldByName("NrProdutoFornecedor").AsString();
            cad.btnCancela->click();
            return cad.result();
        });
        QCOMPARE(escrito, proposto);
        // The question from Cancela is the sole message: codes that cannot be counted raised no
        // error while the proposal was made.
        QCOMPARE(m_mensagens, QStringList{"Deseja realmente cancelar as alterações ?"});
    }

    // One code twice under one firm is refused when the code is left; the
    // same code under another firm, and a product's own code, pass.
    void CodigoUnico_data()
    {
        QTest::addColumn<int>("firma");
        QTest::addColumn<int>("produto");  // 0 new, else the product edited
        QTest::addColumn<bool>("recusado");
        QTest::newRow("mesma firma") << 7 << 0 << true;
        QTest::newRow("outra firma") << 8 << 0 << false;
        QTest::newRow("o proprio") << 7 << 1 << false;
        // Product 2 is edited and given the code of product 1. Being an existing product does not
        // excuse it; the previous row passes because the code found is its own.
        QTest::newRow("outro produto") << 7 << 2 << true;
    }
    void CodigoUnico()
    {
        QFETCH(int, firma);
        QFETCH(int, produto);
        QFETCH(bool, recusado);
        Produto(1, "AB-1", 7);
        Produto(2, "ZZ", 7);
        // Zero for a new product; for the other rows this is the record that Alterar opens.
        DMProdutos->CdProdutoAtual = produto;
        TCadProdutos cad(nullptr);
        QString foco;
        ComRoteiro([&] { return produto ? cad.Alterar() : cad.Incluir(firma); }, [&](QDialog &) {
            TCustomDBEdit *codigo = cad.Edit("NrProdutoFornecedor");
            codigo->setFocus();
            codigo->selectAll();
            // Lower case and a trailing space on purpose: it must be recognised as the stored
            // "AB-1", so letter case and outer blanks do not make a code different.
            QTest::keyClicks(codigo, "ab-1 ");
            // The check runs when the code field is left. If it refuses, the focus goes back to
            // the code, and the next line sees that.
            cad.Edit("DsProduto")->setFocus();
            foco = QApplication::focusWidget()->objectName();
            m_resposta = true;
            cad.btnCancela->click();
            return cad.result();
        });
        const QString mensagem = QStringLiteral("Produto já existente no cadastro !\n"
                                                "O código do produto deve ser único para cada Produto/Representada.");
        // Looks for the message inside the list, since the question asked by Cancela may be there
        // too.
        QCOMPARE(m_mensagens.contains(mensagem), recusado);
        QCOMPARE(foco, recusado ? QStringLiteral("NrProdutoFornecedor") : QStringLiteral("DsProduto"));
    }

    // The picker lists the firm's own codes and its codes on other
    // products; picking a firm's code returns the product's key with it.
    void Escolha()
    {
        Produto(1, "P1", 7, "Camisa");
        Produto(2, "P2", 8, "Calça");
        // Product 2 belongs to firm 8 but has a code under firm 7, and product 1 the other way
        // round. For firm 7 the picker must show P1 and SETE-2, and neither P2 nor OITO-1.
        Sql("INSERT INTO ProdutosFornecedores (CdProduto, CdFornecedor, NrProdutoFornecedor, Item) VALUES"
            " (2, 7, 'SETE-2', 1), (1, 8, 'OITO-1', 1)");
        QStringList codigos;
        bool listaHabilitada = true;
        // The picker is created inside Escolhe, so the test has no object of its own to drive and
        // takes the window from the script's argument. The cast holds because TBrwProdutos is the
        // class asked for.
        DefineRoteiroJanelas([&](QDialog &d) {
            auto &b = static_cast<TBrwProdutos &>(d);
            // Lets the events waiting from the opening of the window run before the list is read.
            QCoreApplication::processEvents();
            TModeloGrade &m = *b.Modelo();
            // Called before rowCount so that the loop runs over the counted rows.
            m.ContaAgora();
            for (int i = 0; i < m.rowCount(); ++i)
                codigos << m.Valor(i, "NrProdutoFornecedor").toString();
            // The firm was fixed by the caller, so the box to choose another one must be disabled.
            listaHabilitada = b.cbFornecedores->isEnabled();
            // The row is found through the codes just read, so the test does not need to know
            // where the list puts it.
            b.DBGrid1->VaiParaLinha(codigos.indexOf("SETE-2"));
            b.DBGrid1DblClick();
            return b.result();
        });
        const QVariant escolha = Escolhas::Escolhe("TBrwProdutos", nullptr, {7});
        // The script refers to locals of this test and is removed as soon as the picker has
        // closed.
        DefineRoteiroJanelas({});
        QCOMPARE(codigos, (QStringList{"P1", "SETE-2"}));
        QVERIFY(!listaHabilitada);
        // The product's key comes first, then the code under the firm asked for: product 2 is
        // returned with SETE-2, not with its own P2.
        QCOMPARE(escolha.toList(), (QVariantList{2, QStringLiteral("SETE-2")}));
    }

    // A copy whose window is cancelled disappears; a confirmed copy stays
    // with the firm's next code.
    void Copia_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::newRow("cancelada") << false;
        QTest::newRow("confirmada") << true;
    }
    void Copia()
    {
        QFETCH(bool, confirma);
        Produto(1, "40", 7, "Original");
        Sql("INSERT INTO ProdutosFornecedores (CdProduto, CdFornecedor, NrProdutoFornecedor, Item) VALUES (1, 8, 'X', 1)");
        TBrwProdutos b;
        // One script serves both windows. CopiarProduto opens the product form from within the
        // browse, so the script is entered a second time before the first call has returned; the
        // address of the dialog tells which one it is.
        ComRoteiro([&] { return b.Executa(true, false); }, [&](QDialog &d) {
            if (&d == &b) {
                QCoreApplication::processEvents();
                b.DBGrid1->VaiParaLinha(0);
                b.CopiarProduto();
                return 0;
            }
            auto &cad = static_cast<TCadProdutos &>(d);
            (confirma ? cad.btnOK : cad.btnCancela)->click();
            return cad.result();
        });
        QCOMPARE(m_mensagens.value(0), QStringLiteral("Deseja realmente copiar este Produto ?"));
        QCOMPARE(ValorUnico("SELECT COUNT(*) FROM Produtos").toInt(), confirma ? 2 : 1);
        // The code under firm 8 is copied with the product, and it has to go again when the copy
        // is cancelled: two rows or one, as with the products.
        QCOMPARE(ValorUnico("SELECT COUNT(*) FROM ProdutosFornecedores").toInt(), confirma ? 2 : 1);
        if (confirma)
            QCOMPARE(ValorUnico("SELECT NrProdutoFornecedor || '/' || DsProduto FROM Produtos WHERE CdProduto = 2").toString(),
                     QStringLiteral("41/Original"));
    }

    // A product in an order item is not deleted; a free one is, with its
    // own rows.
    void Exclusao()
    {
        Produto(1, "P1", 7);
        Produto(2, "P2", 7);
        Sql("INSERT INTO Condpag (CdCondicao, DsCondicao) VALUES (1, 'A vista') ON CONFLICT DO NOTHING");
        // A price row for product 2, the one that can be deleted, to show that its own rows go
        // with it.
        Sql("INSERT INTO PrecosCondicao (CdFornecedor, CdCondicao, CdProduto, VlProduto) VALUES (7, 1, 2, 10)");
        Sql("INSERT INTO Pedidos (CdPedido) VALUES (1)");
        // Ties product 1 to an order item, which is what must block its deletion.
        Sql("INSERT INTO Itensped (CdPedido, CdItem, CdProduto) VALUES (1, 1, 1)");
        QStringList janelas;
        const auto exclui = [&](int cd) {
            DMProdutos->CdProdutoAtual = cd;
            TCadProdutos cad(nullptr);
            bool r = false;
            // Excluir returns a bool, so its result leaves through r and the opener just returns
            // 0. Each window that opens is noted by its real class and closed as rejected.
            ComRoteiro([&] { r = cad.Excluir(); return 0; }, [&](QDialog &d) {
                janelas << QString::fromLatin1(d.metaObject()->className());
                return int(QDialog::Rejected);
            });
            return r;
        };
        QVERIFY(!exclui(1));
        // The refusal opens this one window; checked before the second deletion can add to the
        // list.
        QCOMPARE(janelas, QStringList{"TBrwExclusao"});
        QVERIFY(exclui(2));
        QCOMPARE(ValorUnico("SELECT string_agg(CdProduto::TEXT, ',') FROM Produtos").toString(), QStringLiteral("1"));
        QCOMPARE(ValorUnico("SELECT COUNT(*) FROM PrecosCondicao").toInt(), 0);
    }

    // The full export: own-code rows only, with the filters, in the sort
    // column's order (a joined column), read back cell by cell.
    void Exportacao()
    {
        Produto(1, "P1", 8, "Bota");
        Produto(2, "P2", 7, "Sapato");
        Produto(3, "P3", 7, "Inativo", 0);
        Sql("UPDATE Produtos SET CdUnidadeMedida = 2, VlProduto = 12.5, PcIpi = 10, QtSaldo = 4, VlBase = 8,"
            " PcMargem = 1.5, PcDesconto = 3, VlPrecoMinimo = 11, VlProdutoVendaExterna = 20,"
            " PcMargemVendaExterna = 2 WHERE CdProduto = 2");
        // Product 1 also has a code under firm 7. The export must not make a second row of it,
        // unlike the browse, which shows such codes.
        Sql("INSERT INTO ProdutosFornecedores (CdProduto, CdFornecedor, NrProdutoFornecedor, Item) VALUES (1, 7, 'X', 1)");
        Sql("INSERT INTO Entradas (CdEntrada) VALUES (5), (6)");
        // Two purchases of product 2. The later one, at 100, has InAtualizaPreco at 0, and the
        // expected row carries the values of the earlier one, at 4, which has it at 1.
        Sql("INSERT INTO IEntrada (CdEntrada, CdItemEntrada, CdProduto, VlUnitario, PcIpi, VlTaxaPreco, InAtualizaPreco)"
            " VALUES (5, 1, 2, 4, 10, 2, 1), (6, 1, 2, 100, 0, 1, 0)");
        QTemporaryDir pasta;
        const QString arquivo = TDMProdutos::ExportaCompleto(0, 0, 1, "DsFornecedor", pasta.path(), false);
        QCOMPARE(arquivo, QDir(pasta.path()).filePath("produtos.xlsx"));
        const QList<QStringList> l = LePlanilha(arquivo);
        // The header and two products: the inactive one and the extra code of product 1 are left
        // out.
        QCOMPARE(l.size(), 3);
        QCOMPARE(l[0], (QStringList{"Interno", "Código Produto", "Estoque", "Descrição do Produto", "Representada", "UN",
                                    "Valor", "IPI", "Grupo/Linha de Produto", "Unitário Compra", "IPI Compra",
                                    "Taxa Ajuste Compra", "Preço Taxa Compra", "Preço Taxa IPI Compra", "Base", "Índice",
                                    "Preço Venda", "Desconto", "Preço Mínimo", "Preço Venda Externa",
                                    "Índice Venda Externa"}));
        // "Oito" before "Sete": the firm's trade name orders the rows.
        QCOMPARE(l[1].mid(0, 5), (QStringList{"1", "P1", "", "Bota", "Oito"}));
        // The purchase columns follow from entry 5: unit price 4 times rate 2 is 8, and 10 percent
        // IPI on top gives 8.8. "CX" is the short name of unit 2, and the empty text is the group,
        // which this product does not have.
        const QStringList sapato = {"2", "P2", "4", "Sapato", "Sete", "CX", "12.5", "10", "", "4", "10", "2", "8",
                                    "8.8", "8", "1.5", "12.5", "3", "11", "20", "2"};
        // Numbers are written as doubles: compared as numbers.
        for (int c = 0; c < sapato.size(); ++c) {
            // An expected value that reads as a number is compared with a tolerance, because a
            // double such as 8.8 may be written with other digits; the rest must match as text.
            // The column index is printed on failure.
            bool numero = false;
            const double esperado = sapato[c].toDouble(&numero);
            if (numero)
                QVERIFY2(qFuzzyCompare(l[2].value(c).toDouble(), esperado), qPrintable(QString::number(c)));
            else
                QCOMPARE(l[2].value(c), sapato[c]);
        }
        // A sort column the export does not carry writes no file.
        QFile::remove(arquivo);
        QVERIFY_THROWS_EXCEPTION(EErroBanco, TDMProdutos::ExportaCompleto(0, 0, 1, "DsGrade", pasta.path(), false));
        QVERIFY(!QFile::exists(arquivo));
    }

    // The browse sorts and searches over a joined column; a firm's code row
    // shows beside the own one; inactive products only with "Todos".
    void BrowseColunaJuntada()
    {
        Produto(1, "A1", 8, "Bota");
        Produto(2, "B1", 7, "Sapato");
        Produto(3, "C1", 9, "Tenis", 0);
        // Gives product 1 a second line in the browse, under firm 9, whose name sorts before that
        // of its own firm.
        Sql("INSERT INTO ProdutosFornecedores (CdProduto, CdFornecedor, NrProdutoFornecedor, Item) VALUES (1, 9, 'N-1', 1)");
        TBrwProdutos b;
        QStringList firmas, todos;
        int achada = -1, naoAchada = 0;
        ComRoteiro([&] { return b.Executa(true, false); }, [&](QDialog &) {
            QCoreApplication::processEvents();
            // The order is only a setting until Atualiza reads the list again.
            b.ColunaOrdem = "DsFornecedor";
            b.Atualiza();
            TModeloGrade &m = *b.Modelo();
            m.ContaAgora();
            for (int i = 0; i < m.rowCount(); ++i)
                firmas << m.Valor(i, "DsFornecedor").toString() + ":" + m.Valor(i, "NrProdutoFornecedor").toString();
            // Typed into the search box, in any letter case.
            b.Edit1->setText("sE");
            achada = b.DBGrid1->LinhaAtual();
            // The variable starts at 0, so the -1 expected later can come from this call alone.
            naoAchada = b.Localiza("xyz");
            b.cbStatus->setCurrentIndex(0);
            b.Atualiza();
            m.ContaAgora();
            for (int i = 0; i < m.rowCount(); ++i)
                todos << m.Valor(i, "NrProdutoFornecedor").toString();
            return 0;
        });
        QCOMPARE(firmas, (QStringList{"Nove:N-1", "Oito:A1", "Sete:B1"}));
        QCOMPARE(achada, 2);
        QCOMPARE(naoAchada, -1);
        QCOMPARE(todos.size(), 4);
        QVERIFY(todos.contains("C1"));
    }

    // The browse opens on a row, so the production sheet's button acts at
    // once: on the first row in the list's order, or on the product last
    // worked on.
    void BrowseAbreNaPrimeiraLinha_data()
    {
        QTest::addColumn<int>("localizar");
        QTest::addColumn<int>("esperado");
        // Codes, not keys, give the order: A1 is product 2, B1 product 1 and C1 product 3. The
        // first row is therefore product 2, and the remembered product 3 sits at index 2.
        QTest::newRow("primeira linha") << 0 << 2;
        QTest::newRow("produto lembrado") << 3 << 3;
    }
    void BrowseAbreNaPrimeiraLinha()
    {
        QFETCH(int, localizar);
        QFETCH(int, esperado);
        Produto(1, "B1", 7, "Bota");
        Produto(2, "A1", 8, "Sapato");
        Produto(3, "C1", 9, "Tenis");
        // Set before the browse is built, and restored right after it closes: init does not reset
        // it, and a failed comparison would leave the function before a later line could.
        DMParametros->InUtilizaProducao = true;
        TBrwProdutos b;
        b.CdProdutoLocalizar = localizar;
        // -2 is neither a row nor the -1 of a search without result, so a script that never ran is
        // noticed.
        int linha = -2, naFicha = 0;
        // Here the windows are told apart by class name. The button opens the production sheet
        // while the browse is still open, and Abertas keeps the order in which they came.
        TRoteiroPorClasse r;
        r.Roteiros["TBrwProdutos"] = [&](QDialog &) {
            QCoreApplication::processEvents();
            linha = b.DBGrid1->LinhaAtual();
            b.btnFichaTecnica->click();
        };
        r.Roteiros["TCadProdutosProducao"] = [&](QDialog &d) {
            // The product is read from the sheet's own record, which shows what the button acted
            // on and not just which row was marked.
            naFicha = static_cast<TCadPadrao &>(d).Dados->FieldByName("CdProduto").AsInteger();
        };
        r.Roda([&] { return b.Executa(true, false); });
        DMParametros->InUtilizaProducao = false;
        QCOMPARE(r.Abertas, (QStringList{"TBrwProdutos", "TCadProdutosProducao"}));
        QCOMPARE(linha, localizar ? 2 : 0);
        QCOMPARE(naFicha, esperado);
        QVERIFY(!m_mensagens.contains(QStringLiteral("Não existem registros p/ Alteração !")));
    }

    // Pictures are read from the path as it stands; a format that cannot be
    // read is told in words, a missing file clears the picture.
    void Imagens()
    {
        QTemporaryDir pasta;
        const QString boa = QDir(pasta.path()).filePath("boa.png");
        QImage(8, 8, QImage::Format_RGB32).save(boa);
        const QString ruim = QDir(pasta.path()).filePath("ruim.wmf");
        QFile f(ruim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Plain text under a picture's extension: the file exists but cannot be decoded, which
        // must raise an error, unlike a missing file, which returns false.
        f.write("not a picture");
        f.close();
        QLabel l;
        QVERIFY(CarregaImagemProduto(&l, boa));
        QVERIFY(!l.pixmap().isNull());
        try {
            CarregaImagemProduto(&l, ruim);
            QFAIL("an unreadable file was accepted");
        } catch (const EErro &e) {
            QVERIFY(e.Mensagem().contains("ruim.wmf"));
            QVERIFY(e.Mensagem().contains("formato não suportado"));
            // The label shows the same words as the exception, so the user sees the reason where
            // the picture would be.
            QCOMPARE(l.text(), e.Mensagem());
        }
        // Another drive letter or the bare name in the program's folder is
        // never tried in its place.
        QFile::copy(boa, QDir(QCoreApplication::applicationDirPath()).filePath("boa.png"));
        QVERIFY(!CarregaImagemProduto(&l, "D:/fotos/boa.png"));
        QVERIFY(l.pixmap().isNull());
        // Removed again, because this folder is not temporary and the copy would stay after the
        // run.
        QFile::remove(QDir(QCoreApplication::applicationDirPath()).filePath("boa.png"));
        // An image row needs its file.
        Produto(1, "P1", 7);
        DMProdutos->CdProdutoAtual = 1;
        DMProdutos->AbreImagens();
        DMProdutos->TabImagens->Append();
        DMProdutos->TabImagens->FieldByName("DsFigura").SetValue("Frente");
        // The refused Post leaves the record in place, so the missing file name can be filled in
        // and the same record posted.
        QVERIFY_THROWS_EXCEPTION(EErroValidacao, DMProdutos->TabImagens->Post());
        DMProdutos->TabImagens->FieldByName("DsArquivo").SetValue(boa);
        DMProdutos->TabImagens->Post();
        QCOMPARE(ValorUnico("SELECT DsArquivo FROM ProdutosImagens WHERE CdProduto = 1").toString(), boa);
    }

    // Saving a collection pushes its status to its products: a new one to
    // the products of the key it got, not to those of collection 0.
    void ColecaoStatus()
    {
        Sql("DELETE FROM Colecoes");
        Sql("INSERT INTO Colecoes (CdColecao, DsColecao, InStatus) VALUES (4, 'Verão', 1)");
        Produto(1, "P1", 7, "Da nova", 0);
        Produto(2, "P2", 7, "Da zero", 0);
        Produto(3, "P3", 7, "Da quatro", 1);
        // Collection 5 does not exist yet. With 4 as the largest key, the one created below gets
        // 5, so product 1 is already waiting for its status.
        Sql("UPDATE Produtos SET CdColecao = 5 WHERE CdProduto = 1");
        Sql("UPDATE Produtos SET CdColecao = 0 WHERE CdProduto = 2");
        Sql("UPDATE Produtos SET CdColecao = 4 WHERE CdProduto = 3");
        // The module has to exist before ChaveAtual is set on it further down; cleanup deletes it.
        ModuloCadastro(DMColecoes, nullptr);
        // Saves a collection, new or existing, with the wanted status. The name is typed just when
        // the field is empty, so "Verão" is kept, and the box is clicked just when it differs,
        // since a click toggles it.
        const auto salva = [&](const std::function<int(TCadColecoes &)> &abre, bool ativo) {
            TCadColecoes cad(nullptr);
            return ComRoteiro([&] { return abre(cad); }, [&](QDialog &) {
                if (cad.Edit("DsColecao")->text().isEmpty())
                    QTest::keyClicks(cad.Edit("DsColecao"), "Inverno");
                if (cad.chkAtivo->isChecked() != ativo)
                    cad.chkAtivo->click();
                cad.btnOK->click();
                return cad.result();
            });
        };
        QCOMPARE(salva([](TCadColecoes &c) { return c.Incluir(); }, true), int(TBrwPadrao::mrOk));
        // Product 1 goes from 0 to 1 with the new collection. Product 2, in collection 0, stays at
        // 0, and product 3, in collection 4, is not touched.
        QCOMPARE(ValorUnico("SELECT string_agg(CdProduto || '=' || InStatus, ',' ORDER BY CdProduto) FROM Produtos").toString(),
                 QStringLiteral("1=1,2=0,3=1"));
        DMColecoes->ChaveAtual = 4;
        QCOMPARE(salva([](TCadColecoes &c) { return c.Alterar(false); }, false), int(TBrwPadrao::mrOk));
        // Now collection 4 is made inactive, and product 3 alone follows it.
        QCOMPARE(ValorUnico("SELECT string_agg(CdProduto || '=' || InStatus, ',' ORDER BY CdProduto) FROM Produtos").toString(),
                 QStringLiteral("1=1,2=0,3=0"));
    }

    // Warehouse 1 is never deleted, active or not; another one is.
    void Almoxarifado1()
    {
        Sql("INSERT INTO Almoxarifados (CdAlmoxarifado, DsAlmoxarifado, InStatus) VALUES (2, 'Loja', 0)"
            " ON CONFLICT DO NOTHING");
        // An inactive warehouse 1 shows that the refusal rests on the number and not on the
        // status.
        Sql("UPDATE Almoxarifados SET InStatus = 0 WHERE CdAlmoxarifado = 1");
        ModuloCadastro(DMAlmoxarifados, nullptr);
        DMAlmoxarifados->ChaveAtual = 1;
        QVERIFY(!TCadAlmoxarifados(nullptr).Excluir());
        // The refusal is the sole message, so it comes without a question to confirm first.
        QCOMPARE(m_mensagens, QStringList{"Não é possível excluir o Almoxarifado 1 !"});
        DMAlmoxarifados->ChaveAtual = 2;
        QVERIFY(TCadAlmoxarifados(nullptr).Excluir());
        QCOMPARE(ValorUnico("SELECT string_agg(CdAlmoxarifado::TEXT, ',') FROM Almoxarifados").toString(), QStringLiteral("1"));
    }

    // A grid's items: the first gets 1, a new one the largest plus one;
    // sizes are stored in upper case; adding a size to a grid never saved
    // saves the grid and keeps it in edit.
    void ItensGrade()
    {
        // Products let go of their grids first, then the items go, then the grids, so that nothing
        // refers to a row being deleted.
        Sql("UPDATE Produtos SET CdGrade = NULL");
        Sql("DELETE FROM ItensGrade");
        Sql("DELETE FROM Grades");
        ModuloCadastro(DMGrades, nullptr);
        TCadGrades cad(nullptr);
        QList<int> itens;
        TEstadoDataSet estado = TEstadoDataSet::dsInactive;
        ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &d) {
            // Item opens a second dialog over the grid's, and this branch serves it: one
            // lower-case letter, then OK.
            if (&d != &cad) {
                auto &item = static_cast<TCadPadrao &>(d);
                QTest::keyClicks(item.Edit("DsVariacao"), "p");
                item.btnOK->click();
                return item.result();
            }
            QTest::keyClicks(cad.Edit("DsGrade"), "Adulto");
            // The first call meets a grid that is still in insert and has to save it, as items
            // need its key. The next two find it already saved.
            for (int i = 0; i < 3; ++i)
                cad.Item(0);
            estado = DMGrades->TabGrades->State();
            // Removes the middle item behind the form's back. The next number must be 4, one more
            // than the largest, and not the free 2.
            Sql("DELETE FROM ItensGrade WHERE CdItemGrade = 2");
            cad.Item(0);
            cad.btnOK->click();
            return cad.result();
        });
        QCOMPARE(estado, TEstadoDataSet::dsEdit);
        QCOMPARE(ValorUnico("SELECT string_agg(CdItemGrade || DsVariacao, ',' ORDER BY CdItemGrade) FROM ItensGrade").toString(),
                 QStringLiteral("1P,3P,4P"));
        QCOMPARE(ValorUnico("SELECT DsGrade FROM Grades").toString(), QStringLiteral("Adulto"));
    }

    // A new image shows the key it will get before it is saved; its
    // Cancela asks even when nothing was typed, and No keeps the dialog.
    // The code dialog's Cancela never asks.
    void ImagemNovaECancela()
    {
        Produto(1, "P1", 7);
        // The existing picture has key 5, so the dialog for a new one must show 6.
        Executa("INSERT INTO ProdutosImagens (CdImagem, CdProduto, DsFigura, DsArquivo) VALUES (5, 1, 'Frente', 'a.png')");
        DMProdutos->CdProdutoAtual = 1;
        TCadProdutos cad(nullptr);
        QString chave;
        bool ficouComNao = false;
        QStringList perguntas;
        ComRoteiro([&] { return cad.Alterar(); }, [&](QDialog &d) {
            // The image dialog opens on top of the product form, and both go through this script;
            // the cast picks out the image dialog.
            if (auto *imagem = qobject_cast<TCadImagemProduto *>(&d)) {
                chave = imagem->Edit("CdImagem")->text();
                m_resposta = false;
                imagem->btnCancela->click();
                // With No as the answer the dialog must be visible and still have no result.
                ficouComNao = imagem->isVisible() && imagem->result() == 0;
                // Copied before the second click, which asks the same question again.
                perguntas = m_mensagens;
                m_resposta = true;
                imagem->btnCancela->click();
                return imagem->result();
            }
            // Index 4 is the tab with the pictures; its buttons are used from there.
            cad.pgcProdutos->setCurrentIndex(4);
            cad.btnIncluirImagem->click();
            cad.btnCancela->click();
            return cad.result();
        });
        QCOMPARE(chave, QStringLiteral("6"));
        QVERIFY(ficouComNao);
        QCOMPARE(perguntas, QStringList{QStringLiteral("Deseja realmente cancelar as alterações ?")});
        QCOMPARE(ValorUnico("SELECT COUNT(*) FROM ProdutosImagens").toInt(), 1);

        // Cleared so that the last comparison covers the code dialog alone.
        m_mensagens.clear();
        for (const char *digitado : {"", "ABC"}) {
            TCadProdutoFornecedor codigo(nullptr);
            const int r = ComRoteiro([&] { return codigo.Incluir(); }, [&](QDialog &) {
                QTest::keyClicks(codigo.Edit("NrProdutoFornecedor"), digitado);
                // Should a question be asked, No would be the answer and the text would be on the
                // list; both checks below would show it.
                m_resposta = false;
                codigo.btnCancela->click();
                m_resposta = true;
                return codigo.result();
            });
            QCOMPARE(r, int(TBrwPadrao::mrCancel));
        }
        QCOMPARE(m_mensagens, QStringList{});
    }

    // Moving through the image list by keyboard, the picture and its
    // description follow the row.
    void ImagemSegueLinha()
    {
        QTemporaryDir pasta;
        const QString frente = QDir(pasta.path()).filePath("frente.png"), costas = QDir(pasta.path()).filePath("costas.png");
        // Two plain colours, so one pixel is enough to tell which picture is on the label.
        QImage a(8, 8, QImage::Format_RGB32), b(16, 8, QImage::Format_RGB32);
        a.fill(Qt::red);
        b.fill(Qt::blue);
        QVERIFY(a.save(frente) && b.save(costas));
        Produto(1, "P1", 7);
        Executa("INSERT INTO ProdutosImagens (CdImagem, CdProduto, DsFigura, DsArquivo) VALUES"
                " (1, 1, 'Frente', :a), (2, 1, 'Costas', :b)",
                {{"a", frente}, {"b", costas}});
        DMProdutos->CdProdutoAtual = 1;
        TCadProdutos cad(nullptr);
        QStringList descricoes;
        ComRoteiro([&] { return cad.Alterar(); }, [&](QDialog &) {
            cad.pgcProdutos->setCurrentIndex(4);
            cad.grdImagens->setFocus();
            cad.grdImagens->VaiParaLinha(0);
            descricoes << cad.lblDescricaoImagem->text();
            // A key press rather than VaiParaLinha, so the move goes the way a user's does.
            QTest::keyClick(cad.grdImagens, Qt::Key_Down);
            // Adds 1 when the first pixel is blue, so description and picture are checked in one
            // text: "Costas:1" means that both followed the row.
            descricoes << cad.lblDescricaoImagem->text() + QLatin1Char(':') +
                              QString::number(cad.lblImagem->pixmap().toImage().pixelColor(0, 0) == QColor(Qt::blue));
            cad.btnCancela->click();
            return cad.result();
        });
        QCOMPARE(descricoes, (QStringList{"Frente", "Costas:1"}));
    }

    // One code per firm, as the table's key says: a second code for the
    // same firm, or a code without a firm, is refused naming the field; the
    // dialog stays open and nothing is stored.
    void CodigoPorFirmaRecusado_data()
    {
        QTest::addColumn<QString>("firma");
        QTest::addColumn<QString>("mensagem");
        // Product 1 already has code X under firm 8, so a second row for that firm breaks the key.
        QTest::newRow("mesma firma") << "8" << "Fornecedor já cadastrado(a) !";
        QTest::newRow("sem firma") << "" << "Fornecedor não informado(a) !";
    }
    void CodigoPorFirmaRecusado()
    {
        QFETCH(QString, firma);
        QFETCH(QString, mensagem);
        Produto(1, "P1", 7);
        Executa("INSERT INTO ProdutosFornecedores (CdProduto, CdFornecedor, Item, NrProdutoFornecedor) VALUES (1, 8, 1, 'X')");
        DMProdutos->CdProdutoAtual = 1;
        TCadProdutoFornecedor cad(nullptr);
        bool aberta = false;
        ComRoteiro([&] { return cad.Incluir(); }, [&](QDialog &) {
            TCustomDBEdit *f = cad.Edit("CdFornecedor");
            f->setFocus();
            // For the row without a firm the text is empty: no key is sent and the field stays
            // blank.
            QTest::keyClicks(f, firma);
            cad.Edit("NrProdutoFornecedor")->setFocus();
            QTest::keyClicks(cad.Edit("NrProdutoFornecedor"), "Y");
            cad.btnOK->click();
            aberta = cad.isVisible();
            m_resposta = true;
            cad.btnCancela->click();
            return cad.result();
        });
        QVERIFY(aberta);
        QCOMPARE(m_mensagens.value(0), mensagem);
        // The row from the start is still the one stored; the typed "Y" went nowhere.
        QCOMPARE(ValorUnico("SELECT string_agg(CdFornecedor || NrProdutoFornecedor, ',') FROM ProdutosFornecedores").toString(),
                 QStringLiteral("8X"));
    }

    // A product code taken within the firm is told once in the form's words:
    // when the firm is changed after the code, and when OK is clicked from
    // the code field (the exit and the save do not both tell it).
    void CodigoRepetidoUmaVez_data()
    {
        QTest::addColumn<bool>("mudaFirma");
        QTest::newRow("firma mudada") << true;
        QTest::newRow("OK a partir do codigo") << false;
    }
    void CodigoRepetidoUmaVez()
    {
        QFETCH(bool, mudaFirma);
        Produto(1, "AB-1", 7);
        // Two ways to the same clash with product 1. Either product 2 has AB-1 under firm 8 and
        // its firm is changed to 7, or it has ZZ under firm 7 and its code is changed to AB-1.
        Produto(2, mudaFirma ? "AB-1" : "ZZ", mudaFirma ? 8 : 7);
        DMProdutos->CdProdutoAtual = 2;
        TCadProdutos cad(nullptr);
        bool aberta = false;
        QStringList ditas;
        ComRoteiro([&] { return cad.Alterar(); }, [&](QDialog &) {
            TCustomDBEdit *campo = cad.Edit(mudaFirma ? "CdFornecedor" : "NrProdutoFornecedor");
            campo->setFocus();
            campo->selectAll();
            QTest::keyClicks(campo, mudaFirma ? "7" : "AB-1");
            // A real mouse click and not click(): it takes the focus to the button first, so the
            // exit from the field and the save both run, as they do for a user.
            QTest::mouseClick(cad.btnOK, Qt::LeftButton);
            aberta = cad.isVisible();
            // Copied before Cancela adds its question; the comparison below then demands the
            // message exactly once.
            ditas = m_mensagens;
            m_resposta = true;
            cad.btnCancela->click();
            return cad.result();
        });
        QVERIFY(aberta);
        QCOMPARE(ditas, QStringList{TDMProdutos::MsgCodigoRepetido});
        QCOMPARE(ValorUnico("SELECT CdFornecedor || NrProdutoFornecedor FROM Produtos WHERE CdProduto = 2").toString(),
                 mudaFirma ? QStringLiteral("8AB-1") : QStringLiteral("7ZZ"));
    }

    // A code that is not registered is told with the name of its registry,
    // whatever the caption beside the field says.
    void NomesNaoCadastrado_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("grupo") << "CdGrupoProduto" << "Grupo de Produtos não cadastrado(a) !";
        QTest::newRow("unidade") << "CdUnidadeMedida" << "Embalagem não cadastrado(a) !";
        QTest::newRow("grade") << "CdGrade" << "Grade não cadastrado(a) !";
    }
    void NomesNaoCadastrado()
    {
        QFETCH(QString, campo);
        QFETCH(QString, mensagem);
        // Turned on before the form is built, for the row that tests the grid field, and turned
        // off again ahead of the checks, since a failed one leaves the function at once.
        DMParametros->InGradeProdutos = 1;
        Produto(1, "P1", 7);
        DMProdutos->CdProdutoAtual = 1;
        TCadProdutos cad(nullptr);
        QString rotulo;
        ComRoteiro([&] { return cad.Alterar(); }, [&](QDialog &) {
            TCustomDBEdit *e = cad.Edit(campo);
            e->setFocus();
            QTest::keyClicks(e, "999");
            // Return leaves the field by keyboard, which is when the code is looked up.
            QTest::keyClick(e, Qt::Key_Return);
            rotulo = cad.Rotulo(campo)->text();
            m_resposta = true;
            cad.btnCancela->click();
            return cad.result();
        });
        DMParametros->InGradeProdutos = 0;
        QCOMPARE(m_mensagens.value(0), mensagem);
        // The message must not begin with the caption, otherwise the test could not tell the
        // registry's name from the field's. The & that marks the shortcut letter is removed before
        // comparing.
        QVERIFY2(!mensagem.startsWith(rotulo.remove(QLatin1Char('&'))), qPrintable(rotulo));
    }
};

int main(int argc, char **argv)
{
    // Built before the application and so destroyed after it, because locals go in reverse order:
    // the temporary home is there for as long as the application lives.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestProdutos t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_Produtos.moc"
