// The general registries offscreen: required fields, the browse, the menu
// and the pickers by name, and the rules of branches, categories, payment
// terms and block reasons.

#include "RoteiroCadastros.h"
#include "URotinasBanco.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "params/UDamParametros.h"
#include "registries/UAtividades.h"
#include "registries/UBancosContas.h"
#include "registries/UCadastrosGerais.h"
#include "registries/UCargosSalarios.h"
#include "registries/UCategorias.h"
#include "registries/UCondicoesPagto.h"
#include "registries/UFiliais.h"
#include "registries/UFuncionarios.h"
#include "registries/UGrupoClientes.h"
#include "registries/UMotivosBloqueio.h"
#include "registries/UOcupacoes.h"
#include "registry/UEscolhas.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "support/CasaTemporaria.h"
#include "support/SessaoTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMap>
#include <QPushButton>
#include <QToolButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QTest>

namespace {
// One registry for the tests that run over all of them. The last three members are functions
// because the table is built before the application and the session exist, when no window or
// module can be made.
struct TRegistro {
    const char *Nome;
    const char *Tabela, *Chave, *Campo;  // Campo: the description typed
    // Both are null for a registry with no required field to test; Linhas(true) leaves such a row
    // out.
    const char *Obrigatorio, *Rotulo;    // the first required field and its label
    // Null where the user types no key and the test has to leave it alone.
    const char *ChaveNova;               // a typed key, when the user types it
    // Makes the data module that the windows work on; cleanup() deletes it.
    std::function<TDMCadastro *()> Modulo;
    // Each call makes a new window without a parent, owned by the caller.
    std::function<std::unique_ptr<TCadPadrao>()> Cad;
    std::function<std::unique_ptr<TBrwCadastro>()> Brw;
};

// Branches and banks require the typed key itself, so their required field differs from the
// description; Obrigatorio handles the two kinds apart. Occupations have a typed key but no
// required field listed.
const TRegistro Registros[] = {
    {"filiais", "Filiais", "CdFilial", "DsFilial", "CdFilial", "Código da Filial", "ZB",
     [] { return ModuloCadastro(DMFiliais, nullptr); }, [] { return std::make_unique<TCadFiliais>(nullptr); },
     [] { return std::make_unique<TBrwFiliais>(nullptr); }},
    {"atividades", "Atividad", "CdAtividade", "DsAtividade", "DsAtividade", "Ramo de Atividade", nullptr,
     [] { return ModuloCadastro(DMAtividades, nullptr); }, [] { return std::make_unique<TCadAtividades>(nullptr); },
     [] { return std::make_unique<TBrwAtividades>(nullptr); }},
    {"tipos de cliente", "Grupclie", "CdGrupo", "DsGrupo", "DsGrupo", "Tipo de Cliente", nullptr,
     [] { return ModuloCadastro(DMGrupoClientes, nullptr); },
     [] { return std::make_unique<TCadGrupoClientes>(nullptr); },
     [] { return std::make_unique<TBrwGrupoClientes>(nullptr); }},
    {"categorias", "Categori", "CdCategoria", "DsCategoria", "DsCategoria", "Categoria", nullptr,
     [] { return ModuloCadastro(DMCategorias, nullptr); }, [] { return std::make_unique<TCadCategorias>(nullptr); },
     [] { return std::make_unique<TBrwCategorias>(nullptr); }},
    {"condicoes", "Condpag", "CdCondicao", "DsCondicao", "DsCondicao", "Condição de Pagamento", nullptr,
     [] { return ModuloCadastro(DMCondicoesPagto, nullptr); },
     [] { return std::make_unique<TCadCondicoesPagto>(nullptr); },
     [] { return std::make_unique<TBrwCondicoesPagto>(nullptr); }},
    {"bancos", "Bancos", "CdBanco", "DsBanco", "CdBanco", "Código", "ZB",
     [] { return ModuloCadastro(DMBancosContas, nullptr); }, [] { return std::make_unique<TCadBancos>(nullptr); },
     [] { return std::make_unique<TBrwBancosContas>(nullptr); }},
    {"motivos", "MotivosBloqueio", "CdMotivoBloqueio", "DsMotivoBloqueio", "DsMotivoBloqueio", "Motivo de Bloqueio",
     nullptr, [] { return ModuloCadastro(DMMotivosBloqueio, nullptr); },
     [] { return std::make_unique<TCadMotivosBloqueio>(nullptr); },
     [] { return std::make_unique<TBrwMotivosBloqueio>(nullptr); }},
    {"cargos", "CargosSalarios", "CdCargoSalario", "DsCargoSalario", "DsCargoSalario", "Descrição", nullptr,
     [] { return ModuloCadastro(DMCargosSalarios, nullptr); },
     [] { return std::make_unique<TCadCargosSalarios>(nullptr); },
     [] { return std::make_unique<TBrwCargosSalarios>(nullptr); }},
    {"ocupacoes", "Ocupacoes", "CdOcupacao", "DsOcupacao", nullptr, nullptr, "ZB.1",
     [] { return ModuloCadastro(DMOcupacoes, nullptr); }, [] { return std::make_unique<TCadOcupacoes>(nullptr); },
     [] { return std::make_unique<TBrwOcupacoes>(nullptr); }},
};

// The text of one field, key or not, for every row in the grid's order. Two calls on an unchanged
// list can therefore be paired by position.
QStringList Chaves(TModeloGrade &m, const QString &campo)
{
    // The count must be up to date before rowCount is used, or the loop could end early.
    m.ContaAgora();
    QStringList l;
    for (int i = 0; i < m.rowCount(); ++i)
        l << m.Valor(i, campo).toString();
    return l;
}
} // namespace

// Drives the registry windows through TRoteiroCadastros: a test puts a script in Janelas under a
// window's class name, Roda opens the window, and the script types, clicks and notes what it sees
// in local variables that are checked afterwards. Obrigatorio and Browse run over the table
// Registros, and the rest deal with one registry each. The database, the parameters and the login
// are shared by all tests, so tests delete the rows they are about to insert and restore settings
// that would change others. Data modules are global and last for one test row.
class TestCadastrosGerais : public TTesteCadastros {
    Q_OBJECT

    const TRegistro &Registro() const
    {
        // QFETCH reads the current data row, so this works only inside a test whose data came from
        // Linhas().
        QFETCH(int, registro);
        return Registros[registro];
    }
    // Adds one data row for each registry, holding its position in Registros; `soObrigatorio`
    // leaves out those with no required field.
    static void Linhas(bool soObrigatorio = false)
    {
        QTest::addColumn<int>("registro");
        for (int i = 0; i < int(std::size(Registros)); ++i)
            if (!soObrigatorio || Registros[i].Obrigatorio)
                QTest::newRow(Registros[i].Nome) << i;
    }

private slots:
    void initTestCase() { Inicia(QStringLiteral("cadgerais"), RegistraCadastrosGerais); }
    void cleanupTestCase() { Termina(); }
    // Takes away the last test's scripts and messages and sets the answer back to yes.
    void init() { m_r->Limpa(); }
    // The modules are global, so they are deleted after every row and the next one starts with
    // nothing loaded. Deleting a null pointer does nothing, so the modules a test never made need
    // no check.
    void cleanup()
    {
        delete DMFiliais;
        delete DMAtividades;
        delete DMGrupoClientes;
        delete DMCategorias;
        delete DMCondicoesPagto;
        delete DMBancosContas;
        delete DMMotivosBloqueio;
        delete DMCargosSalarios;
        delete DMOcupacoes;
        delete DMFuncionarios;
    }

    void Obrigatorio_data() { Linhas(true); }
    // OK with the required field blank: its message, the focus on it, the
    // window still open and nothing saved.
    void Obrigatorio()
    {
        const TRegistro &r = Registro();
        // The window opens here without its browse, so the data module has to be made by hand
        // first.
        r.Modulo();
        auto cad = r.Cad();
        const QString obrigatorio = QString::fromLatin1(r.Obrigatorio);
        bool aberta = false;
        QWidget *foco = nullptr;
        m_r->Janelas[QString::fromLatin1(cad->metaObject()->className())] = [&](QDialog &d) {
            auto &c = static_cast<TCadPadrao &>(d);
            // Where the key is the required field, the description is filled in so that only the
            // blank key can stop OK. Its text is also what the last check looks for in the table.
            if (obrigatorio != QLatin1String(r.Campo))
                TRoteiroCadastros::Digita(c, QString::fromLatin1(r.Campo), QStringLiteral("Sem chave"));
            // Three spaces rather than nothing: blanks must count as not informed.
            TRoteiroCadastros::Digita(c, obrigatorio, QStringLiteral("   "));
            c.btnOK->click();
            // Focus and visibility are read before Cancela, which closes the window and changes
            // both.
            foco = QApplication::focusWidget();
            aberta = c.isVisible();
            c.btnCancela->click();
        };
        m_r->Roda([&] { return cad->Incluir(); });
        QVERIFY(aberta);
        // Only the first message matters, as Cancela may add its own question after it.
        QCOMPARE(m_r->Mensagens.value(0), QString::fromUtf8(r.Rotulo) + QStringLiteral(" não informado(a) !"));
        QCOMPARE(foco, static_cast<QWidget *>(cad->Edit(obrigatorio)));
        // Table and column names cannot be bound as parameters, so they are put into the text;
        // they come from the fixed table above.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'Sem chave'")
                                .arg(QLatin1String(r.Tabela), QLatin1String(r.Campo)))
                     .toInt(),
                 0);
    }

    void Browse_data() { Linhas(); }
    // Incluir saves the row and makes it current; Excluir answered No keeps
    // it, Yes deletes it.
    void Browse()
    {
        const TRegistro &r = Registro();
        auto brw = r.Brw();
        // This window is made only to learn its class name, under which the script is registered.
        const QString cad = QString::fromLatin1(r.Cad()->metaObject()->className());
        QString atual;
        int antes = 0, depoisNao = 0, depoisSim = 0;
        m_r->Janelas[cad] = [&](QDialog &d) {
            auto &c = static_cast<TCadPadrao &>(d);
            // An empty description means a new record, which needs its key, if typed, and its
            // name. A record that already has one is just confirmed.
            if (c.Edit(QString::fromLatin1(r.Campo))->text().isEmpty()) {
                if (r.ChaveNova)
                    TRoteiroCadastros::Digita(c, QString::fromLatin1(r.Chave), QString::fromLatin1(r.ChaveNova));
                TRoteiroCadastros::Digita(c, QString::fromLatin1(r.Campo), QStringLiteral("Zz Browse"));
            }
            c.btnOK->click();
        };
        m_r->Janelas[QString::fromLatin1(brw->metaObject()->className())] = [&](QDialog &) {
            TBrwPadrao &b = *brw;
            b.Modelo()->ContaAgora();
            antes = b.Modelo()->rowCount();
            b.btnIncluir->click();
            // Read through the grid's current row, so it shows that the browse moved to the new
            // record and not merely that it was saved.
            atual = b.Modelo()->Valor(b.DBGrid1->LinhaAtual(), QString::fromLatin1(r.Campo)).toString();
            // No comes before Yes on the same row: the first click must leave the new record both
            // present and current for the second one to delete it.
            m_r->Resposta = false;
            b.btnExcluir->click();
            // Counted again after each click, since the number of rows is what tells a kept record
            // from a deleted one.
            b.Modelo()->ContaAgora();
            depoisNao = b.Modelo()->rowCount();
            m_r->Resposta = true;
            b.btnExcluir->click();
            b.Modelo()->ContaAgora();
            depoisSim = b.Modelo()->rowCount();
            b.done(QDialog::Rejected);
        };
        m_r->Roda([&] { return brw->Executa(true, false); });
        QCOMPARE(atual, QStringLiteral("Zz Browse"));
        // The refused deletion leaves the new record in, so the count is one above the start; the
        // accepted one brings it back.
        QCOMPARE(depoisNao, antes + 1);
        QCOMPARE(depoisSim, antes);
        QVERIFY(!m_r->Mensagens.filter(QStringLiteral("Deseja realmente excluir ?")).isEmpty());
    }

    // Every menu entry opens its browse (payment terms with the firm filter
    // cleared), every picker name is registered.
    void MenuEscolhas_data()
    {
        QTest::addColumn<QString>("nome");
        for (const char *n : {"TBrwFiliais", "TBrwAtividades", "TBrwGrupoClientes", "TBrwCategorias",
                              "TBrwCondicoesPagto", "TBrwBancosContas", "TBrwMotivosBloqueio"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void MenuEscolhas()
    {
        QFETCH(QString, nome);
        QString aberta;
        bool alterar = false;
        m_r->Janelas[nome] = [&](QDialog &d) {
            aberta = QString::fromLatin1(d.metaObject()->className());
            // Opened from the menu, a browse must allow altering.
            alterar = static_cast<TBrwPadrao &>(d).InAlterar;
        };
        // Only the payment terms take arguments here; their first is the firm, and 0 stands for no
        // firm.
        m_r->Roda([&] { return JanelasMenu::Abre(nome, nullptr, nome == QLatin1String("TBrwCondicoesPagto")
                                                                    ? QVariantList{0, true, false}
                                                                    : QVariantList{}); });
        QCOMPARE(aberta, nome);
        QVERIFY(alterar);
        QVERIFY(Escolhas::Existe(nome));
        // These two are checked as pickers only, and the employee form below by its two entries
        // for including and altering.
        for (const char *e : {"TBrwCargosSalarios", "TBrwOcupacoes"})
            QVERIFY(Escolhas::Existe(QString::fromLatin1(e)));
        for (const char *e : {"TCadFuncionarios.Incluir", "TCadFuncionarios.Alterar"})
            QVERIFY(JanelasMenu::Existe(QString::fromLatin1(e)));
    }

    // ---- branches

    // "SOMENTE ATIVOS" hides the inactive ones and never shows another type;
    // unchecked, the inactive ones show in red.
    void FiliaisAtivas()
    {
        Executa(QStringLiteral("DELETE FROM Filiais WHERE CdFilial IN ('A1', 'I1', 'X1')"));
        // One row for each case: active, inactive, and active but of another type, which must stay
        // hidden whatever the box says.
        Executa(QStringLiteral("INSERT INTO Filiais (CdFilial, DsFilial, InStatus, InTipo) VALUES"
                               " ('A1', 'Ativa', 1, 0), ('I1', 'Inativa', 0, 0), ('X1', 'Outro tipo', 1, 1)"));
        TBrwFiliais brw;
        QStringList marcado, desmarcado;
        QColor corInativa, corAtiva;
        m_r->Janelas[QStringLiteral("TBrwFiliais")] = [&](QDialog &) {
            TModeloGrade &m = *brw.Modelo();
            // The browse opens with the box checked, so the first list is the filtered one and the
            // click removes the filter.
            marcado = Chaves(m, QStringLiteral("CdFilial"));
            brw.CheckBox1->click();
            desmarcado = Chaves(m, QStringLiteral("CdFilial"));
            // Places are looked up in the unfiltered list because "I1" exists only there. A code
            // not found gives -1, an invalid index and no colour, which fails below.
            const int i = desmarcado.indexOf(QStringLiteral("I1")), a = desmarcado.indexOf(QStringLiteral("A1"));
            corInativa = m.index(i, 0).data(Qt::ForegroundRole).value<QColor>();
            corAtiva = m.index(a, 0).data(Qt::ForegroundRole).value<QColor>();
            brw.done(QDialog::Rejected);
        };
        m_r->Roda([&] { return brw.Executa(true, false); });
        QVERIFY(marcado.contains(QStringLiteral("A1")));
        QVERIFY(!marcado.contains(QStringLiteral("I1")));
        QVERIFY(desmarcado.contains(QStringLiteral("I1")));
        QVERIFY(!marcado.contains(QStringLiteral("X1")) && !desmarcado.contains(QStringLiteral("X1")));
        QCOMPARE(corInativa, QColor(Qt::red));
        // An active branch gets no colour from the model at all, and the grid's normal text colour
        // serves.
        QVERIFY(!corAtiva.isValid());
    }

    // A code "0" cannot be altered; a code that is not a number opens like
    // any other (no conversion error).
    void FiliaisCodigo_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("abre");
        QTest::newRow("zero") << QStringLiteral("0") << false;
        QTest::newRow("letras") << QStringLiteral("MTZ") << true;
    }
    void FiliaisCodigo()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, abre);
        // Removes what an earlier run of this row may have left, so that the insert cannot meet
        // the same key.
        Executa(QStringLiteral("DELETE FROM Filiais WHERE CdFilial = :c"), {{QStringLiteral("c"), codigo}});
        Executa(QStringLiteral("INSERT INTO Filiais (CdFilial, DsFilial, InStatus, InTipo) VALUES (:c, 'Teste', 1, 0)"),
                {{QStringLiteral("c"), codigo}});
        TBrwFiliais brw;
        bool aberta = false;
        QString nome;
        m_r->Janelas[QStringLiteral("TCadFiliais")] = [&](QDialog &d) {
            aberta = true;
            nome = static_cast<TCadPadrao &>(d).Edit(QStringLiteral("DsFilial"))->text();
            static_cast<TCadPadrao &>(d).btnCancela->click();
        };
        m_r->Janelas[QStringLiteral("TBrwFiliais")] = [&](QDialog &) {
            // The row is found by its key, as other tests leave branches of their own in the
            // table.
            const int linha = brw.Modelo()->LocalizaChave({codigo});
            brw.DBGrid1->VaiParaLinha(linha);
            brw.btnAlterar->click();
            brw.done(QDialog::Rejected);
        };
        m_r->Roda([&] { return brw.Executa(true, false); });
        QCOMPARE(aberta, abre);
        if (abre) {
            QCOMPARE(nome, QStringLiteral("Teste"));
            QVERIFY(m_r->Mensagens.isEmpty());
        } else {
            // The refusal uses the words for an empty list, although the row is there, and the
            // window never opens.
            QCOMPARE(m_r->Mensagens, QStringList{QStringLiteral("Não existem registros p/ Alteração !")});
        }
    }

    // "Preencher Config." fills a new branch from the installation's data and
    // leaves the code empty; "isento" typed as registration becomes
    // "ISENTO"; the lists and boxes are saved by position.
    void FiliaisPreencher()
    {
        Executa(QStringLiteral("DELETE FROM Filiais WHERE CdFilial = 'PC'"));
        // The parameters live in memory for the whole program; the test sets them directly and
        // later compares the saved branch with these same values.
        TDMParametros &p = *DMParametros;
        p.DsNome = QStringLiteral("Korvane Representações");
        p.DsEndereco = QStringLiteral("Rua A, 1");
        p.DsComplemento = QStringLiteral("Centro");
        p.CdCnpj = QStringLiteral("11222333000181");
        p.CdCep = QStringLiteral("88000000");
        p.DsTelefone = QStringLiteral("(48)3333-4444");
        p.DsEmail = QStringLiteral("office@korvane.test");
        ModuloCadastro(DMFiliais, nullptr);
        TCadFiliais cad(nullptr);
        QString codigo, fantasia, nome, ie;
        m_r->Janelas[QStringLiteral("TCadFiliais")] = [&](QDialog &) {
            cad.sbPreencher->click();
            // The fields are read from the data module's table, to see what was filled in there
            // and not just what the boxes show.
            TQuery &t = *DMFiliais->TabFiliais;
            // Read before the code is typed below, as the check is that filling in leaves it
            // empty.
            codigo = t.FieldByName(QStringLiteral("CdFilial")).AsString();
            fantasia = t.FieldByName(QStringLiteral("DsFantasia")).AsString();
            nome = cad.Edit(QStringLiteral("DsFilial"))->text();
            // Typed in small letters and looked up below as "PC": the code is stored in capitals.
            TRoteiroCadastros::Digita(cad, QStringLiteral("CdFilial"), QStringLiteral("pc"));
            TRoteiroCadastros::Digita(cad, QStringLiteral("CdIe"), QStringLiteral("isento"));
            // Leaving the box comes before the field is read, so that the typed text has been
            // taken over and turned into "ISENTO".
            TRoteiroCadastros::Sai(cad.Edit(QStringLiteral("CdIe")));
            ie = t.FieldByName(QStringLiteral("CdIe")).AsString();
            cad.cbxAtivo->setChecked(false);
            // Position 2 of the list is stored as the number 2.
            cad.cbRegimeTributario->setCurrentIndex(2);
            cad.btnOK->click();
        };
        QCOMPARE(m_r->Roda([&] { return cad.Incluir(); }), TBrwPadrao::mrOk);
        QCOMPARE(codigo, QString());
        // The installation's one name fills both the branch's name and its trade name.
        QCOMPARE(fantasia, p.DsNome);
        QCOMPARE(nome, p.DsNome);
        QCOMPARE(ie, QStringLiteral("ISENTO"));
        QSqlQuery q = Executa(QStringLiteral("SELECT DsEndereco, CdCnpj, DsEmail, InStatus, InRegimeTributario, InTipo,"
                                             " CdIe FROM Filiais WHERE CdFilial = 'PC'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), p.DsEndereco);
        QCOMPARE(q.value(1).toString(), p.CdCnpj);
        QCOMPARE(q.value(2).toString(), p.DsEmail);
        QCOMPARE(q.value(3).toInt(), 0);
        QCOMPARE(q.value(4).toInt(), 2);
        // Type 0 is the type that the branch browse lists, so the new branch will show up there.
        QCOMPARE(q.value(5).toInt(), 0);
        QCOMPARE(q.value(6).toString(), QStringLiteral("ISENTO"));
    }

    // ---- categories

    // A picker's kind filters the list, names the caption and is the kind
    // of a category created from it; from the menu a new category starts as
    // "Fornecedor/Representada" and is saved "F".
    void CategoriasTipo_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("cliente") << QStringLiteral("C") << QStringLiteral("Consulta de Categorias - Clientes")
                                 << QStringLiteral("C");
        QTest::newRow("produto") << QStringLiteral("P") << QStringLiteral("Consulta de Categorias - Produtos")
                                 << QStringLiteral("P");
        // No kind at all stands for the menu: the list is not filtered and the new category gets
        // the default "F".
        QTest::newRow("menu") << QString() << QStringLiteral("Consulta de Categorias") << QStringLiteral("F");
    }
    void CategoriasTipo()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, titulo);
        QFETCH(QString, gravado);
        // The pattern also catches the "Cat Nova" of the previous data row, so the query at the
        // end finds only the one saved now.
        Executa(QStringLiteral("DELETE FROM Categori WHERE DsCategoria LIKE 'Cat %'"));
        Executa(QStringLiteral("INSERT INTO Categori (CdCategoria, DsCategoria, InCategoria) VALUES"
                               " (901, 'Cat C', 'C'), (902, 'Cat P', 'P'), (903, 'Cat F', 'F')"));
        QString legenda, listaInicial;
        QStringList tipos;
        m_r->Janelas[QStringLiteral("TCadCategorias")] = [&](QDialog &d) {
            auto &c = static_cast<TCadCategorias &>(d);
            // The kind is read before anything is typed, so it is the one the window starts with.
            listaInicial = c.cbTipo->currentText();
            TRoteiroCadastros::Digita(c, QStringLiteral("DsCategoria"), QStringLiteral("Cat Nova"));
            c.btnOK->click();
        };
        m_r->Janelas[QStringLiteral("TBrwCategorias")] = [&](QDialog &d) {
            auto &b = static_cast<TBrwCategorias &>(d);
            legenda = b.windowTitle();
            tipos = Chaves(*b.Modelo(), QStringLiteral("DsInCategoria"));
            b.btnIncluir->click();
            b.done(QDialog::Rejected);
        };
        // The kind is passed only to the picker. The menu opens the same class without arguments,
        // which is what makes the two behave differently.
        if (tipo.isEmpty())
            m_r->Roda([&] { return JanelasMenu::Abre(QStringLiteral("TBrwCategorias"), nullptr); });
        else
            m_r->Roda([&] { return Escolhas::Escolhe(QStringLiteral("TBrwCategorias"), nullptr, {tipo}).toInt(); });
        QCOMPARE(legenda, titulo);
        if (!tipo.isEmpty()) {
            // With the filter on, every row names the same kind, so the list without its
            // duplicates must hold exactly that name.
            tipos.removeDuplicates();
            QCOMPARE(tipos, QStringList{TDMCategorias::DescricaoTipo(tipo)});
        } else {
            QCOMPARE(listaInicial, QStringLiteral("Fornecedor/Representada"));
        }
        QCOMPARE(ValorUnico(QStringLiteral("SELECT InCategoria FROM Categori WHERE DsCategoria = 'Cat Nova'")).toString(),
                 gravado);
    }

    // The BDI class belongs to the works module: without it the browse
    // hides the column and the window's list is disabled, and a new
    // category is saved with class 0.
    void CategoriasBdi_data()
    {
        QTest::addColumn<bool>("obras");
        QTest::newRow("sem obras") << false;
        QTest::newRow("com obras") << true;
    }
    void CategoriasBdi()
    {
        QFETCH(bool, obras);
        // Set before the browse is built, so that it is in force from the start.
        DMParametros->InModuloObras = obras;
        Executa(QStringLiteral("DELETE FROM Categori WHERE DsCategoria = 'Cat Bdi'"));
        TBrwCategorias b;
        // Both begin with the wrong answer, so a script that never ran cannot pass.
        bool coluna = !obras, lista = !obras;
        m_r->Janelas[QStringLiteral("TCadCategorias")] = [&](QDialog &d) {
            auto &c = static_cast<TCadCategorias &>(d);
            lista = c.cbTipoBdi->isEnabled();
            TRoteiroCadastros::Digita(c, QStringLiteral("DsCategoria"), QStringLiteral("Cat Bdi"));
            c.btnOK->click();
        };
        m_r->Janelas[QStringLiteral("TBrwCategorias")] = [&](QDialog &) {
            // A column missing from the list gives a negative index.
            coluna = b.Modelo()->IndiceCampo(QStringLiteral("DsTipoBdi")) >= 0;
            b.btnIncluir->click();
            b.done(QDialog::Rejected);
        };
        m_r->Roda([&] { return b.Executa(true, false); });
        // Put back before the checks, because a failed one returns at once and later tests would
        // run with the module on.
        DMParametros->InModuloObras = false;
        QCOMPARE(coluna, obras);
        QCOMPARE(lista, obras);
        // The test never touches the class list, so 0 is expected with the module too.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT InTipoBdi FROM Categori WHERE DsCategoria = 'Cat Bdi'")).toInt(), 0);
    }

    // A new activity shows the code it will probably get before saving.
    void AtividadeCodigoPrevisto()
    {
        // An empty table has no maximum, and COALESCE makes the first code 1; with 7 as the
        // highest code, 8 is expected.
        const int proximo = ValorUnico(QStringLiteral("SELECT COALESCE(MAX(CdAtividade), 0) + 1 FROM Atividad")).toInt();
        ModuloCadastro(DMAtividades, nullptr);
        TCadAtividades cad(nullptr);
        QString mostrado;
        m_r->Janelas[QStringLiteral("TCadAtividades")] = [&](QDialog &) {
            mostrado = cad.Edit(QStringLiteral("CdAtividade"))->text();
            // Cancelled, as the code only has to be shown; no record is saved.
            cad.btnCancela->click();
        };
        m_r->Roda([&] { return cad.Incluir(); });
        QCOMPARE(mostrado, QString::number(proximo));
    }

    // The names shown for the kind, classification and BDI class letters.
    void CategoriasNomes()
    {
        QCOMPARE(TDMCategorias::DescricaoTipo(QStringLiteral("G")), QStringLiteral("Grupo Produto/Insumo"));
        // A letter outside the known kinds has no name and gives no error.
        QCOMPARE(TDMCategorias::DescricaoTipo(QStringLiteral("X")), QString());
        QCOMPARE(TDMCategorias::DescricaoClassificacao(QStringLiteral("S")), QStringLiteral("Serviço"));
        // A null class reads as not applicable, while a number outside the list, such as 9 below,
        // has no name.
        QCOMPARE(TDMCategorias::DescricaoTipoBdi(QVariant()), QStringLiteral("Não se Aplica"));
        QCOMPARE(TDMCategorias::DescricaoTipoBdi(3), QStringLiteral("Serviços Terceirizados"));
        QCOMPARE(TDMCategorias::DescricaoTipoBdi(9), QString());
    }

    // Changing a list counts as a change: Cancela asks first.
    void CategoriasCancela()
    {
        ModuloCadastro(DMCategorias, nullptr);
        TCadCategorias cad(nullptr);
        bool aberta = false;
        m_r->Janelas[QStringLiteral("TCadCategorias")] = [&](QDialog &) {
            // The list is changed with a key, as a clerk would do it, and not by setting its
            // position from code.
            cad.cbClassificacao->setFocus();
            QTest::keyClick(cad.cbClassificacao, Qt::Key_Down);
            // Answered No, Cancela must leave the window open; answered Yes, it closes, which also
            // lets the script end.
            m_r->Resposta = false;
            cad.btnCancela->click();
            aberta = cad.isVisible();
            m_r->Resposta = true;
            cad.btnCancela->click();
        };
        m_r->Roda([&] { return cad.Incluir(); });
        QVERIFY(aberta);
        QCOMPARE(m_r->Mensagens.value(0), QStringLiteral("Deseja realmente cancelar as alterações ?"));
    }

    // ---- payment terms

    // A firm without allowed terms sees every term; with one, only its own.
    void CondicoesFornecedor()
    {
        // With the table empty, no firm has allowed terms, which the first listing needs.
        Executa(QStringLiteral("DELETE FROM FornecedoresCondpag"));
        Executa(QStringLiteral("DELETE FROM Condpag WHERE CdCondicao >= 900"));
        // The down payment flag is 0, 1 and then 2, a value outside the pair, to see how each one
        // is worded.
        Executa(QStringLiteral("INSERT INTO Condpag (CdCondicao, DsCondicao, InEntrada) VALUES"
                               " (901, 'A vista', 0), (902, '30/60', 1), (903, 'Estranha', 2)"));
        Executa(QStringLiteral("INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InTipo)"
                               " VALUES (901, 'Firma', 'Firma', 0) ON CONFLICT DO NOTHING"));
        // The terms listed for the firm, by key, with their "Entrada" text.
        const auto lista = [&](int firma) {
            // Every call opens a new browse, so no filter is carried over from the firm asked
            // before.
            TBrwCondicoesPagto b;
            QMap<QString, QString> termos;
            m_r->Janelas[QStringLiteral("TBrwCondicoesPagto")] = [&](QDialog &) {
                const QStringList chaves = Chaves(*b.Modelo(), QStringLiteral("CdCondicao"));
                // Both lists come from the same open browse in the same row order, so position i
                // is one term in each.
                const QStringList entradas = Chaves(*b.Modelo(), QStringLiteral("DsEntrada"));
                // Keeps the terms inserted here, 901 to 903, and passes over those the database
                // already has. The map sorts by key, so the browse's own order plays no part.
                for (int i = 0; i < chaves.size(); ++i)
                    if (chaves[i].startsWith(QLatin1String("90")))
                        termos.insert(chaves[i], entradas.value(i));
                b.done(QDialog::Rejected);
            };
            m_r->Roda([&] { return b.Executa(firma, false, false); });
            return termos;
        };
        const QMap<QString, QString> todas = lista(901);
        QCOMPARE(todas.keys(), (QStringList{QStringLiteral("901"), QStringLiteral("902"), QStringLiteral("903")}));
        // 0 reads "Não", 1 reads "Sim", and the 2 has no wording.
        QCOMPARE(todas.values(), (QStringList{QStringLiteral("Não"), QStringLiteral("Sim"), QString()}));
        // One allowed term is enough to turn the filter on for the firm: from three terms to this
        // one.
        Executa(QStringLiteral("INSERT INTO FornecedoresCondpag (CdFornecedor, CdCondicao) VALUES (901, 902)"));
        QCOMPARE(lista(901).keys(), QStringList{QStringLiteral("902")});
        // Firm 0 means no firm, so the link just inserted does not narrow its list.
        QCOMPARE(lista(0).size(), 3);
    }

    // A remembered sort column that is not a column of the list never
    // reaches the statement: the default order serves and the table stays.
    void CondicoesOrdemLembrada()
    {
        // Sort orders are kept per profile: the seeded administrator's.
        const int antes = std::exchange(Login->CdUsuario, 1);
        // Puts the user back however the test ends, since a failed check returns early.
        auto volta = qScopeGuard([&] { Login->CdUsuario = antes; });
        // Stores under the browse's own name a sort order that begins like a real column but is
        // not one as a whole.
        GravaIndiceTela(Login->CdUsuario, QStringLiteral("BrwCondicoesPagto"), QStringLiteral("CdCondicao"),
                        QStringLiteral("DsCondicao; DROP TABLE Condpag"));
        TBrwCondicoesPagto b;
        QString ordem;
        bool aberto = false;
        m_r->Janelas[QStringLiteral("TBrwCondicoesPagto")] = [&](QDialog &) {
            // A statement built with the stored text would not open, so an open list is the first
            // sign that it was not used.
            aberto = b.Modelo()->Aberto();
            ordem = b.Modelo()->CampoOrdem();
            b.done(QDialog::Rejected);
        };
        m_r->Roda([&] { return b.Executa(0, true, false); });
        QVERIFY(aberto);
        QCOMPARE(ordem.toLower(), QStringLiteral("dscondicao"));
        // The rejected order is reported once and the browse then goes on.
        QCOMPARE(m_r->Mensagens.size(), 1);
        QVERIFY(ExisteTabela(QStringLiteral("Condpag")));
        // The remembered order has been replaced by the valid one, so the next opening does not
        // meet the bad text again.
        QCOMPARE(LeIndiceTela(Login->CdUsuario, QStringLiteral("BrwCondicoesPagto")).toLower(),
                 QStringLiteral("dscondicao"));
    }

    // A new term saved without touching the lists stores 0 in both; the
    // lists write their positions; the posted key becomes the current one.
    void CondicoesListas()
    {
        ModuloCadastro(DMCondicoesPagto, nullptr);
        // -1 leaves both lists untouched; 1 chooses their second entry.
        for (int lista : {-1, 1}) {
            TCadCondicoesPagto cad(nullptr);
            m_r->Janelas[QStringLiteral("TCadCondicoesPagto")] = [&](QDialog &) {
                // The number in the name, "Lista -1" or "Lista 1", is how the saved row is found
                // again.
                TRoteiroCadastros::Digita(cad, QStringLiteral("DsCondicao"), QStringLiteral("Lista %1").arg(lista));
                // Clicked in both rounds, so the down payment flag is 1 in each.
                cad.cbxEntrada->click();
                if (lista >= 0) {
                    cad.cbImpressaoNF->setCurrentIndex(lista);
                    cad.cbColunaPreco->setCurrentIndex(lista);
                }
                cad.btnOK->click();
            };
            QCOMPARE(m_r->Roda([&] { return cad.Incluir(); }), TBrwPadrao::mrOk);
            QSqlQuery q = Executa(QStringLiteral("SELECT InImpressaoNF, InColunaPreco, InEntrada, CdCondicao FROM Condpag"
                                                 " WHERE DsCondicao = :d"),
                                  {{QStringLiteral("d"), QStringLiteral("Lista %1").arg(lista)}});
            QVERIFY(q.next());
            // An untouched list has to be stored as 0 and not as -1: max(-1, 0) is 0, and max(1,
            // 0) is 1.
            QCOMPARE(q.value(0).toInt(), std::max(lista, 0));
            QCOMPARE(q.value(1).toInt(), std::max(lista, 0));
            QCOMPARE(q.value(2).toInt(), 1);
            // The key is known only after posting, so the module must have taken it over from the
            // saved row.
            QCOMPARE(DMCondicoesPagto->CdCondicaoAtual, q.value(3).toInt());
        }
    }

    // ---- block reasons

    // The two lists are saved by position and the browse names the kind.
    void MotivosListas()
    {
        ModuloCadastro(DMMotivosBloqueio, nullptr);
        TCadMotivosBloqueio cad(nullptr);
        m_r->Janelas[QStringLiteral("TCadMotivosBloqueio")] = [&](QDialog &) {
            TRoteiroCadastros::Digita(cad, QStringLiteral("DsMotivoBloqueio"), QStringLiteral("Cancelado pelo cliente"));
            // The two lists get different positions, 2 and 1, so that a mix-up between their
            // fields would show.
            cad.cbAlertaPedido->setCurrentIndex(2);
            cad.cbTipo->setCurrentIndex(1);
            cad.btnOK->click();
        };
        QCOMPARE(m_r->Roda([&] { return cad.Incluir(); }), TBrwPadrao::mrOk);
        QSqlQuery q = Executa(QStringLiteral("SELECT InAlertaPedido, InTipo, CdMotivoBloqueio FROM MotivosBloqueio"
                                             " WHERE DsMotivoBloqueio = 'Cancelado pelo cliente'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(1).toInt(), 1);
        // No key is typed for a reason, so it is read back to find the row in the browse.
        const int chave = q.value(2).toInt();
        TBrwMotivosBloqueio b;
        QString tipo;
        m_r->Janelas[QStringLiteral("TBrwMotivosBloqueio")] = [&](QDialog &) {
            // Looked up by key, because the browse can also hold reasons that this test did not
            // make.
            tipo = b.Modelo()->Valor(b.Modelo()->LocalizaChave({chave}), QStringLiteral("DsTipo")).toString();
            b.done(QDialog::Rejected);
        };
        m_r->Roda([&] { return b.Executa(true, false); });
        // The wording that belongs to the 1 stored for the kind.
        QCOMPARE(tipo, QStringLiteral("Proposta/Pedido"));
    }
};

int main(int argc, char **argv)
{
    // Declared before the application and therefore destroyed after it, so it covers the whole
    // run.
    TCasaTemporaria casa;
    QApplication app(argc, argv);
    TestCadastrosGerais t;
    // The exit code is what qExec returns: 0 when every test passed.
    return QTest::qExec(&t, argc, argv);
}
#include "tst_CadastrosGerais.moc"
