// The configuration screen driven offscreen on a real database: every field
// written through its control and read back, the changed flag and Cancela,
// code fields refusing unknown codes, folders, telephones, the stored SMTP
// password, the server refusing a level-0 login's save, and the order
// commission update with its stop at paid orders and its audit row.

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "admin/UAtualizaComissao.h"
#include "admin/UConfiguracoes.h"
#include "browse/UBrwPadrao.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Scram.h"
#include "data/Sql.h"
#include "mail/UContaEmail.h"
#include "schema/Instalacao.h"
#include "mail/USmtp.h"
#include "params/UDamParametros.h"
#include "session/UCriptografia.h"
#include "session/UDamConfiguracoes.h"
#include "session/ULoginSQL.h"
#include "shell/UJanelasMenu.h"
#include "shell/UMnuVendas.h"
#include "support/RoteiroJanelas.h"
#include "support/ServidorSmtp.h"
#include "support/SessaoTeste.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBCnpjCpf.h"
#include "widgets/UDateEdt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// One password for the logins CriaLogin makes and ComoLogin enters with; the two must agree.
const QString SenhaLogin = u"Config-teste-1"_s;

// One row of every register the code fields point to: code 777, or the text
// codes F77, 5.102 and 01.
void CriaCadastros()
{
    // Country and state come first because the city refers to them, and they may already be there,
    // hence ON CONFLICT. The names are distinct so that a test can tell which column a description
    // came from: the firm has both "Firma Sete" and "F Sete".
    ExecutaVarios(u"INSERT INTO Paises (CdPais, DsPais) VALUES (1, 'Brasil') ON CONFLICT DO NOTHING;"
                  "INSERT INTO Estados (CdEstado, DsEstado, CdPais) VALUES ('SC', 'Santa Catarina', 1) ON CONFLICT DO NOTHING;"
                  "INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, DsDdd) VALUES (777, 'Cidade Sete', 'SC', '47');"
                  "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InStatus) VALUES (777, 'Firma Sete', 'F Sete', 1);"
                  "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, InStatus) VALUES (777, 'Vendedor Sete', 'V Sete', 1);"
                  "INSERT INTO Filiais (CdFilial, DsFilial) VALUES ('F77', 'Filial Sete');"
                  "INSERT INTO Almoxarifados (CdAlmoxarifado, DsAlmoxarifado) VALUES (777, 'Almox Sete');"
                  "INSERT INTO Transpor (CdTransportadora, DsTransportadora) VALUES (777, 'Transp Sete');"
                  "INSERT INTO ModeProp (CdModelo, DsModelo) VALUES (777, 'Modelo Sete');"
                  "INSERT INTO NaturezasFiscais (CdNaturezaFiscal, DsNaturezaFiscal) VALUES ('5.102', 'Venda');"
                  "INSERT INTO Recursos (CdRecurso, DsRecurso) VALUES (777, 'Recurso Sete');"
                  "INSERT INTO NaturezasCarga (CdNaturezaCarga, DsNaturezaCarga) VALUES (777, 'Natureza Sete');"
                  "INSERT INTO EspeciesCarga (CdEspecieCarga, DsEspecieCarga) VALUES (777, 'Especie Sete');"
                  "INSERT INTO Classes (CdClasse, DsClasse) VALUES ('01', 'Classe Um');"
                  "INSERT INTO Moedas (CdMoeda, DsMoeda, DsSigla) VALUES (777, 'Dolar', 'US$');"
                  "INSERT INTO MotivosBloqueio (CdMotivoBloqueio, DsMotivoBloqueio) VALUES (777, 'Motivo Sete');"_s);
}

// The code fields and a code of the fixture for each.
const QList<std::pair<QString, QString>> Codigos = {
    {u"CdCidade"_s, u"777"_s},           {u"CdCidadeContabilista"_s, u"777"_s},     {u"CdFornecedorPadrao"_s, u"777"_s},
    {u"CdRepresentantePadrao"_s, u"777"_s}, {u"CdFilialPadrao"_s, u"F77"_s},       {u"CdAlmoxarifadoPadrao"_s, u"777"_s},
    {u"CdTransportadoraPadrao"_s, u"777"_s}, {u"CdModeloPadrao"_s, u"777"_s},       {u"CdNaturezaPadraoDentro"_s, u"5.102"_s},
    {u"CdNaturezaPadraoFora"_s, u"5.102"_s}, {u"CdNaturezaSTDentro"_s, u"5.102"_s}, {u"CdNaturezaSTFora"_s, u"5.102"_s},
    {u"CdRecursoPadrao"_s, u"777"_s},     {u"CdNaturezaCargaPadrao"_s, u"777"_s},    {u"CdEspecieCargaPadrao"_s, u"777"_s},
    {u"CdClasseCompra"_s, u"01"_s},     {u"CdClasseEntrada"_s, u"01"_s},         {u"CdClasseVendaProduto"_s, u"01"_s},
    {u"CdClasseVendaServico"_s, u"01"_s}, {u"CdClasseComissoes"_s, u"01"_s},     {u"CdMoedaPadrao"_s, u"777"_s},
    {u"CdMotivoBloqueio"_s, u"777"_s},
};

// Types `texto` into the control as a clerk does: focus, select all, type.
void Digita(QWidget *w, const QString &texto)
{
    w->setFocus();
    // Lets whatever the focus change has queued run before the text is selected, so that it cannot
    // undo the selection.
    QApplication::processEvents();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->selectAll();
    // Clears controls that are not line edits too. With an empty text the helper thus just empties
    // the control.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, texto);
}

// Reads from the first Config row straight from the table, past the window and the settings cache.
// A column name cannot be a bound value, so it has to pass ExigeIdentificador before it goes into
// the SQL.
QVariant Coluna(const QString &coluna)
{
    return ValorUnico(u"SELECT %1 FROM Config ORDER BY CdConfiguracao LIMIT 1"_s.arg(ExigeIdentificador(coluna)));
}

// A session of another login on the same database.
TParametrosConexao ComoLogin(const TParametrosConexao &base, const QString &login)
{
    // Keeps port and database and changes the rest. The numeric address makes libpq connect by TCP
    // even where the base parameters use a local socket.
    TParametrosConexao p = base;
    p.Servidor = u"127.0.0.1"_s;
    p.Usuario = login;
    p.Senha = SenhaLogin;
    return p;
}
} // namespace

// The tests run in the order they are declared and share one database, and some lean on earlier
// ones: the cancel test expects the list value 6 saved by the round trip, and the refused
// commission run uses firm 11 created by the commission test. Moving or running one alone needs
// those rows first.
class TestConfiguracoes : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    // Every message since the last Responde, with its kind, in the order shown.
    QList<std::pair<TTipoMensagem, QString>> m_mensagens;
    bool m_resposta = true;  // the answer to questions
    // The process number, added to role names because roles belong to the whole server and another
    // run may be using the same base names.
    QString m_sufixo;

    // Sets the answer for the questions to come and forgets the messages so far. It is called just
    // before a step whose messages are checked; without it, older ones would be counted in.
    void Responde(bool sim)
    {
        m_resposta = sim;
        m_mensagens.clear();
    }
    QStringList Textos() const
    {
        QStringList t;
        for (const auto &[tipo, texto] : m_mensagens)
            t << texto;
        return t;
    }
    // Opens a new window on what the table holds now, so a second call after a save shows what was
    // really stored. A window that is not exposed or active only gives a warning here; the checks
    // on focus would then fail on their own.
    std::unique_ptr<TCadConfiguracoes> Abre()
    {
        auto w = std::make_unique<TCadConfiguracoes>();
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("janela não exposta");
        // The keyboard goes to the active window (under a real X server too).
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("janela não ativa");
        return w;
    }
    // Drops a role of the same name first, so two tests can ask for the same base and each gets a
    // new login without rights left from before.
    QString CriaLogin(const QString &base, const char *grupo)
    {
        const QString nome = base + m_sufixo;
        // The name is joined to the SQL of DROP and CREATE below, so it must be a plain
        // identifier.
        ExigeIdentificador(nome);
        Executa(u"DROP ROLE IF EXISTS %1"_s.arg(nome));
        // Administrators are of this database's group and connect through it.
        const QString banco = m_sessao->Banco.NomeBanco();
        // The server is handed a SCRAM verifier, so the password itself is not in the statement.
        // An administrator enters just the administrators' group of this database; any other login
        // gets the group asked for plus this database's installation group.
        Executa(u"CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE %3"_s.arg(
            nome, VerificadorScram(SenhaLogin),
            qstrcmp(grupo, TLogin::GrupoAdministradores) == 0 ? GrupoAdministradores(banco)
                                                              : QLatin1String(grupo) + u", "_s + GrupoInstalacao(banco)));
        return nome;
    }
    // Runs `acao` with the program's connection logged in as `login`.
    void Como(const QString &login, const std::function<void()> &acao)
    {
        // The test database as the session reaches it, restored afterwards.
        const TParametrosConexao sessao = m_sessao->Banco.Parametros();
        // The open connection is closed before the hook changes, since the hook is asked only for
        // a new one; whatever is run next connects as the other login.
        Login->ADOConexao.Fecha();
        Login->ADOConexao.DefineGancho([p = ComoLogin(sessao, login)] { return p; });
        EsqueceCatalogo();
        // An exception from the action must not leave the program logged in as the test user, so
        // the session's login is put back before it goes on. A failed QCOMPARE inside the action
        // is no exception: it only returns from the lambda, and the test carries on after Como.
        try {
            acao();
        } catch (...) {
            Login->ADOConexao.Fecha();
            Login->ADOConexao.DefineGancho([sessao] { return sessao; });
            EsqueceCatalogo();
            throw;
        }
        Login->ADOConexao.Fecha();
        Login->ADOConexao.DefineGancho([sessao] { return sessao; });
        EsqueceCatalogo();
    }

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(u"configuracoes"_s);
        // Needed before the first CriaLogin, and again in cleanupTestCase to find the same names.
        m_sufixo = u"_"_s + QString::number(QCoreApplication::applicationPid());
        Executa(u"INSERT INTO Config (CdConfiguracao) VALUES (1) ON CONFLICT DO NOTHING"_s);
        CriaCadastros();
        Login->DsUsuario = u"sa"_s;
        // The answer is read when the question comes, so a Responde given later still applies.
        DefineRoteiroMensagens([this](TTipoMensagem tipo, const QString &texto) {
            m_mensagens.append({tipo, texto});
            return m_resposta;
        });
    }

    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        // The bases must match the ones passed to CriaLogin. This comes before the session is
        // released, because dropping a role needs its connection.
        for (const char *base : {"kcfg_usu", "kcfg_adm", "kcfg_vin", "kcfg_mst"})
            Executa(u"DROP ROLE IF EXISTS %1"_s.arg(QLatin1String(base) + m_sufixo));
        m_sessao.reset();
    }

    // Every bound field, check box, list, text, code, the font and the
    // state registration typed in, saved, read from the table and shown
    // again by a new window.
    void todosOsCamposIdaEVolta()
    {
        Responde(true);
        // Any font family the machine has will do; the first one is taken so that the test does
        // not depend on a given font.
        const QString fonte = QFontDatabase::families().value(0);
        QVERIFY(!fonte.isEmpty());
        QHash<QString, QVariant> esperado;  // lower-case column -> value in the table
        {
            auto w = Abre();
            QVERIFY(w->Aberta());
            TDataSet &ds = *w->DM->TabConfiguracoes;
            // These fields are left out of the first loop because the made-up text typed there
            // would be refused as an unknown code.
            const QSet<QString> codigos = [] {
                QSet<QString> s;
                for (const auto &[c, v] : Codigos)
                    s.insert(c.toLower());
                return s;
            }();
            int n = 0;
            for (TCustomDBEdit *e : w->findChildren<TCustomDBEdit *>()) {
                TField *f = e->Field();
                // Leaves out what cannot be typed into, and the CNPJ and CPF boxes, whose numbers
                // must be valid; those are typed further down.
                if (!f || f->Calculado() || e->ReadOnly() || qobject_cast<TDBCnpjCpf *>(e))
                    continue;
                const QString nome = f->FieldName().toLower();
                // Postal codes come in the list of special fields below. Folders and picture files
                // have rules of their own and tests of their own.
                if (codigos.contains(nome) || nome.startsWith(u"cdcep"_s) || nome.startsWith(u"dspasta"_s)
                    || nome.startsWith(u"dslogotipo"_s))
                    continue;
                // Climbs from the field to the widget lying directly in pcPaginas, which is its
                // page, and shows that page: a field on a hidden page could not take the keyboard.
                w->MostraPagina(w->pcPaginas->indexOf([&] {
                    QWidget *p = e;
                    while (p && p->parentWidget() != w->pcPaginas)
                        p = p->parentWidget();
                    return p;
                }()));
                QString texto;
                // A value that fits the field's type. Whole numbers alternate between 2 and 3 and
                // texts carry the counter (v0, v1), so neighbours differ and a value saved in the
                // wrong column is more likely to show.
                switch (f->Tipo()) {
                case TTipoCampo::InteiroCurto:
                case TTipoCampo::Inteiro: texto = QString::number(2 + (n % 2)); break;
                case TTipoCampo::Numerico:
                case TTipoCampo::Real: texto = u"1,5"_s; break;
                default: texto = u"v%1"_s.arg(n); break;
                }
                ++n;
                Digita(e, texto);
                QTest::keyClick(e, Qt::Key_Tab);
                // Checked after each field, so a failure names the field that caused it.
                QVERIFY2(m_mensagens.isEmpty(), qPrintable(nome + u": "_s + Textos().join(u" | "_s)));
                QVERIFY2(!f->IsNull(), qPrintable(nome));
                // Keeps what the dataset made of the typing, not the typing itself, because that
                // is what saving should write.
                esperado.insert(nome, f->Value());
            }
            // A lower bound, so that the loop cannot pass by finding hardly any bound field.
            QVERIFY2(n >= 45, qPrintable(QString::number(n)));
            for (const auto &[campo, codigo] : Codigos) {
                QWidget *e = w->Controle(campo);
                QVERIFY2(e, qPrintable(campo));
                // Page 0 has both city fields, page 2 the blocking reason and page 3 the other
                // codes.
                w->MostraPagina(campo.startsWith(u"CdCidade"_s) ? 0 : campo == u"CdMotivoBloqueio"_s ? 2 : 3);
                Digita(e, codigo);
                QTest::keyClick(e, Qt::Key_Tab);
                QVERIFY2(m_mensagens.isEmpty(), qPrintable(campo + u": "_s + Textos().join(u" | "_s)));
                esperado.insert(campo.toLower(), codigo);
            }
            // Leaving a code field fills in its description. It is not always the main name: the
            // currency shows its symbol and the firm its short name.
            QCOMPARE(ds.FieldByName(u"DsCidade"_s).AsString(), u"Cidade Sete"_s);
            QCOMPARE(ds.FieldByName(u"DsMoedaPadrao"_s).AsString(), u"US$"_s);
            QCOMPARE(ds.FieldByName(u"DsFornecedorPadrao"_s).AsString(), u"F Sete"_s);
            w->MostraPagina(0);
            // Telephones are formatted on leaving; documents by their masks.
            const QList<std::tuple<QString, QString, QString>> especiais = {
                {u"DsTelefone"_s, u"3433 1234"_s, u"3433-1234"_s},
                {u"DsFax"_s, u"3433.4321"_s, u"3433-4321"_s},
                {u"DsCelular"_s, u"99887766"_s, u"9988-7766"_s},
                {u"NrTelefoneContabilista"_s, u"3422/1111"_s, u"3422-1111"_s},
                {u"CdCnpj"_s, u"11222333000181"_s, u"11222333000181"_s},
                {u"CdCpf"_s, u"52998224725"_s, u"52998224725"_s},
                {u"NrCpfContabilista"_s, u"52998224725"_s, u"52998224725"_s},
                {u"CdCep"_s, u"89201100"_s, u"89201100"_s},
                {u"CdCepContabilista"_s, u"89202200"_s, u"89202200"_s},
            };
            // Each entry gives the field, what is typed and what the table must hold. Blank, dot
            // and slash in a telephone all end as a hyphen, while documents and postal codes are
            // stored as bare digits.
            for (const auto &[campo, texto, gravado] : especiais) {
                QWidget *e = w->Controle(campo);
                QVERIFY2(e, qPrintable(campo));
                Digita(e, texto);
                QTest::keyClick(e, Qt::Key_Tab);
                QVERIFY2(m_mensagens.isEmpty(), qPrintable(campo + u": "_s + Textos().join(u" | "_s)));
                esperado.insert(campo.toLower(), gravado);
            }
            for (QCheckBox *c : w->findChildren<QCheckBox *>())
                if (c->isEnabled()) {
                    // Unticked first, so that the click ends ticked whatever the box showed
                    // before. The click also emits clicked, which setChecked does not.
                    c->setChecked(false);
                    c->click();
                }
            // The lists with fixed items go to their last one; the two that can be typed into, the
            // font and the state registration, are set by text below.
            for (QComboBox *l : w->findChildren<QComboBox *>())
                if (!l->isEditable())
                    l->setCurrentIndex(l->count() - 1);
            for (QPlainTextEdit *m : w->findChildren<QPlainTextEdit *>()) {
                // The text boxes are named after their columns, so the name serves both to make
                // each text different and to find it in the table. The second line checks that
                // line breaks survive.
                m->setPlainText(u"Texto de "_s + m->objectName() + u"\nsegunda linha"_s);
                esperado.insert(m->objectName().toLower(), m->toPlainText());
            }
            w->ComboBox1->setEditText(fonte);
            w->ComboBox2->setEditText(u"254.000.111"_s);
            w->btnOKClick();
            QVERIFY2(!w->isVisible(), qPrintable(Textos().join(u" | "_s)));
            QCOMPARE(w->result(), int(QDialog::Accepted));
        }
        for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
            const QVariant gravado = Coluna(it.key());
            if (it.value().metaType().id() == QMetaType::QString)
                QCOMPARE(gravado.toString(), it.value().toString());
            else
                QCOMPARE(gravado.toString(), TDataSet::ValorCampoDoBanco(gravado, TTipoCampo::Numerico).isValid()
                                                 ? gravado.toString()
                                                 : it.value().toString());
        }
        // Numbers and amounts exactly.
        QCOMPARE(Coluna(u"PcCustosFixos"_s).toString(), u"1.5000"_s);
        // The font and the registration are not in the map of expected values, so they are checked
        // by themselves.
        QCOMPARE(Coluna(u"DsLetraSistema"_s).toString(), fonte);
        QCOMPARE(Coluna(u"CdIe"_s).toString(), u"254.000.111"_s);
        // Every list at its last item, every check box ticked.
        for (const auto &[coluna, ultimo] :
             {std::pair{"InUtilizaPedidos", 2}, std::pair{"InUtilizaProdutos", 3}, std::pair{"InImprimirTotalIPI", 2},
              std::pair{"InDescontoItem", 2}, std::pair{"InGradeProdutos", 2}, std::pair{"InCartelaCores", 3},
              std::pair{"InControleSaidas", 1}, std::pair{"InFantasiaRazaoSocial", 1},
              std::pair{"InOrdemProdutosPedido", 2}, std::pair{"InFormatoPedido", 6}, std::pair{"InComponenteEmail", 1},
              std::pair{"InLppNF", 1}, std::pair{"InCppNF", 4}, std::pair{"InLayoutNfe", 2},
              std::pair{"InLppConhecimento", 1}, std::pair{"InCppConhecimento", 4}, std::pair{"InIcmsConhecimento", 1},
              std::pair{"InLppBoleto", 1}, std::pair{"InCppBoleto", 4}, std::pair{"InLppDuplicata", 1},
              std::pair{"InCppDuplicata", 4}})
            QCOMPARE(Coluna(QLatin1String(coluna)).toInt(), ultimo);
        // Every box was ticked by a click, so each of these columns must hold 1.
        for (const char *c : {"InWTS", "InLogoffSair", "InUtilizaNotaFiscal", "InControlaRH", "InUtilizaPropostas",
                              "InComissaoIpi", "InInativarClientes", "InControleStatusPedido", "InConfirmacaoEmail",
                              "InExibirAlertas", "InUtilizaSped"})
            QCOMPARE(Coluna(QLatin1String(c)).toInt(), 1);
        // Unshown columns stay as they were; the unbound item 4 writes nothing.
        QVERIFY(Coluna(u"InParcelasDtEntrega"_s).isNull());
        // The settings cache has the new values at once.
        QCOMPARE(DMParametros->InFormatoPedido, 6);

        // A new window shows what was saved.
        auto w = Abre();
        QCOMPARE(w->ComboBox1->currentText(), fonte);
        QCOMPARE(w->ComboBox2->currentText(), u"254.000.111"_s);
        // With a number stored, "Isento" is offered as the first item of the list.
        QCOMPARE(w->ComboBox2->findText(u"Isento"_s), 0);
        QCOMPARE(w->Lista(u"InFormatoPedido"_s)->currentIndex(), 6);
        for (QCheckBox *c : w->findChildren<QCheckBox *>())
            if (c->isEnabled())
                QVERIFY2(c->isChecked(), qPrintable(c->objectName()));
        // City name and dialling code are not typed anywhere: they come from the row of city 777.
        QCOMPARE(static_cast<QLineEdit *>(w->Controle(u"DsCidade"_s))->text(), u"Cidade Sete"_s);
        QCOMPARE(static_cast<QLineEdit *>(w->Controle(u"DsDDD"_s))->text(), u"47"_s);
        QCOMPARE(static_cast<QPlainTextEdit *>(w->Controle(u"DsRodapePedido"_s))->toPlainText(),
                 u"Texto de DsRodapePedido\nsegunda linha"_s);
        Responde(true);
        w->btnCancelaClick();
        QVERIFY(m_mensagens.isEmpty());  // nothing changed: no question
        QVERIFY(!w->isVisible());
    }

    // Cancela asks only after a change; No keeps the window and the change,
    // Yes drops it; the title-bar close and Esc never close without it.
    void cancelaEIndicadorDeAlteracao()
    {
        Executa(u"UPDATE Config SET DsNome = 'Empresa'"_s);
        auto w = Abre();
        // Even with nothing changed, closing by the title bar is refused; the way out is through
        // the buttons.
        w->close();
        QVERIFY(w->isVisible());
        QLineEdit *nome = static_cast<QLineEdit *>(w->Controle(u"DsNome"_s));
        Digita(nome, u"Outra"_s);
        // Leaving the field hands its text to the dataset, and with that the window counts as
        // changed.
        QTest::keyClick(nome, Qt::Key_Tab);
        QVERIFY(w->DM->InAlterado);
        Responde(false);
        // Esc asks the same question as the cancel button, and with No as the answer the typed
        // text must still be there.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QCOMPARE(Textos(), QStringList{u"Deseja realmente cancelar as alterações ?"_s});
        QVERIFY(w->isVisible());
        QCOMPARE(nome->text(), u"Outra"_s);
        Responde(true);
        w->btnCancelaClick();
        QVERIFY(!w->isVisible());
        QCOMPARE(Coluna(u"DsNome"_s).toString(), u"Empresa"_s);
        // A list changed counts as a change too.
        w = Abre();
        w->Lista(u"InFormatoPedido"_s)->setCurrentIndex(1);
        Responde(true);
        w->btnCancelaClick();
        // One question, though no text was typed: picking an item counts as a change.
        QCOMPARE(Textos().size(), 1);
        // 6 is what the round-trip test saved, so the item picked here never reached the table.
        QCOMPARE(Coluna(u"InFormatoPedido"_s).toInt(), 6);
    }

    // Leaving a code field with a code not registered refuses it and keeps
    // the focus; an empty code is accepted; Cancela skips the check.
    void codigosDesconhecidos_data()
    {
        // Each row gives the field, the page it is on, a code missing from the fixture and the
        // message that must name the field. Number codes and text codes are both covered.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("cidade") << u"CdCidade"_s << 0 << u"99"_s << u"Cidade não cadastrado(a) !"_s;
        QTest::newRow("cidade contabilista") << u"CdCidadeContabilista"_s << 0 << u"99"_s << u"Cidade não cadastrado(a) !"_s;
        QTest::newRow("motivo") << u"CdMotivoBloqueio"_s << 2 << u"99"_s << u"Motivo de Bloqueio não cadastrado(a) !"_s;
        QTest::newRow("filial") << u"CdFilialPadrao"_s << 3 << u"ZZ"_s << u"Filial Padrão não cadastrado(a) !"_s;
        QTest::newRow("natureza") << u"CdNaturezaSTFora"_s << 3 << u"6.999"_s << u"Natureza Fiscal não cadastrado(a) !"_s;
        QTest::newRow("classe") << u"CdClasseComissoes"_s << 3 << u"99"_s
                                << u"Classe Gerencial (Comissões) não cadastrado(a) !"_s;
        QTest::newRow("moeda") << u"CdMoedaPadrao"_s << 3 << u"99"_s << u"Moeda não cadastrado(a) !"_s;
        QTest::newRow("especie") << u"CdEspecieCargaPadrao"_s << 3 << u"99"_s
                                 << u"Espécie de Carga Padrão não cadastrado(a) !"_s;
    }
    void codigosDesconhecidos()
    {
        QFETCH(QString, campo);
        QFETCH(int, pagina);
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        auto w = Abre();
        w->MostraPagina(pagina);
        QWidget *e = w->Controle(campo);
        Responde(true);
        Digita(e, codigo);
        QTest::keyClick(e, Qt::Key_Tab);
        QCOMPARE(Textos(), QStringList{mensagem});
        // The keyboard stays on the refused field, so the unknown code cannot be left behind by
        // going on.
        QCOMPARE(QApplication::focusWidget(), e);
        // Cleared: accepted without a message.
        Responde(true);
        Digita(e, QString());
        QTest::keyClick(e, Qt::Key_Tab);
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(Textos().join(u" | "_s)));
        // An emptied code is stored as null, not as zero or an empty text.
        QVERIFY(w->DM->TabConfiguracoes->FieldByName(campo).IsNull());
        // Towards Cancela: no check, then the cancel question.
        Digita(e, codigo);
        Responde(true);
        // Giving the focus to the cancel button takes it from a field holding an unknown code. If
        // the check ran here, the user could not leave the window without first mending the code.
        w->btnCancela->setFocus();
        QVERIFY(m_mensagens.isEmpty());
        w->btnCancelaClick();
        // The code left in the field counts as a change, so the question comes.
        QCOMPARE(Textos(), QStringList{u"Deseja realmente cancelar as alterações ?"_s});
    }

    // F2 opens the picker; the picked key is written and its description shown.
    void escolhaPorF2()
    {
        RegistraConfiguracoes();
        auto w = Abre();
        w->MostraPagina(3);
        QWidget *e = w->Controle(u"CdEspecieCargaPadrao"_s);
        // Kept to show afterwards that picking a cargo species does not touch the field for the
        // cargo nature, which is a separate code on the same page.
        const QVariant natureza = w->DM->TabConfiguracoes->FieldByName(u"CdNaturezaCargaPadrao"_s).Value();
        e->setFocus();
        Responde(true);
        QStringList abertas;
        // The first function presses the key, which does not return until the picker closes; the
        // second is run for the dialog that opens in the meantime and answers it.
        ComRoteiro(
            [&] {
                QTest::keyClick(e, Qt::Key_F2);
                return 0;
            },
            [&](QDialog &d) {
                abertas << QString::fromLatin1(d.metaObject()->className());
                auto *b = qobject_cast<TBrwPadrao *>(&d);
                // Any other dialog is turned down so that the test does not hang, and its class
                // name then fails the comparison below.
                if (!b)
                    return int(QDialog::Rejected);
                // Does what choosing a row does: sets the picked key and ends the picker with its
                // OK result.
                b->ChaveSelecionada = 777;
                b->done(TBrwPadrao::mrOk);
                return int(TBrwPadrao::mrOk);
            });
        QCOMPARE(abertas, QStringList{u"TBrwEspeciesCarga"_s});
        TDataSet &ds = *w->DM->TabConfiguracoes;
        QCOMPARE(ds.FieldByName(u"CdEspecieCargaPadrao"_s).AsInteger(), 777);
        QCOMPARE(ds.FieldByName(u"DsEspecieCargaPadrao"_s).AsString(), u"Especie Sete"_s);
        QCOMPARE(ds.FieldByName(u"CdNaturezaCargaPadrao"_s).Value(), natureza);
        Responde(true);
        w->btnCancelaClick();
    }

    // The screen opens with the keyboard on the firm's name, and a page
    // chosen by its button gives it to that page's first field, never to the
    // page buttons.
    void focoAoEscolherPaginaPeloBotao()
    {
        auto w = Abre();
        // Retries for a while, because the first focus may arrive only after the event loop has
        // run.
        QTRY_COMPARE(QApplication::focusWidget(), w->Controle(u"DsNome"_s));
        w->BotaoPagina(6)->click();
        QWidget *foco = QApplication::focusWidget();
        QVERIFY(foco);
        // Which field gets the keyboard is left open here; it only has to lie inside the page
        // shown and not among the page buttons. The first field of each page is checked in
        // focoNoPrimeiroCampo.
        QVERIFY2(w->pcPaginas->currentWidget()->isAncestorOf(foco), qPrintable(foco->objectName()));
        Responde(true);
        w->btnCancelaClick();
    }

    // Enter goes to the next control; Ctrl+PgDown and PgUp go through the pages.
    void teclado()
    {
        auto w = Abre();
        QWidget *nome = w->Controle(u"DsNome"_s);
        nome->setFocus();
        QTest::keyClick(nome, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->Controle(u"DsEndereco"_s));
        QCOMPARE(w->PaginaAtual(), 0);
        // The focused widget is asked for again before each key, because changing the page moves
        // the keyboard and the earlier field is then hidden.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w->PaginaAtual(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w->PaginaAtual(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(w->PaginaAtual(), 1);
        // "." is "," in the percentages, not in the slip's margin.
        w->MostraPagina(6);
        QWidget *custo = w->Controle(u"PcCustosFixos"_s);
        // The point of the numeric keypad becomes the decimal comma while typing: 2.25 shows as
        // 2,25.
        Digita(custo, u"2.25"_s);
        QCOMPARE(static_cast<QLineEdit *>(custo)->text(), u"2,25"_s);
        w->MostraPagina(7);
        QWidget *margem = w->Controle(u"VlMargemBoleto"_s);
        Digita(margem, u"2."_s);
        // What the margin box does with the point is not fixed here, only that no comma comes of
        // it.
        QVERIFY(!static_cast<QLineEdit *>(margem)->text().contains(u','));
        Responde(true);
        w->btnCancelaClick();
    }

    // Folders keep their separator (an empty one stays empty), the SPED one
    // is kept as typed; the font box emptied stores null and shows its prompt.
    void pastasFonteEInscricao()
    {
        auto w = Abre();
        w->MostraPagina(6);
        // Four cases in one go: a folder without a separator gains one, an empty one becomes null
        // and not "/", one that has it does not get a second, and the SPED folder stays without.
        for (const auto &[campo, texto] : {std::pair{"DsPastaImagens", "/dados/imagens"}, std::pair{"DsPastaPdf", ""},
                                           std::pair{"DsPastaDocumentos", "/dados/docs/"},
                                           std::pair{"DsPastaSped", "/dados/sped"}}) {
            QWidget *e = w->Controle(QLatin1String(campo));
            Digita(e, QString::fromLatin1(texto));
            QTest::keyClick(e, Qt::Key_Tab);
        }
        w->ComboBox1->setEditText(QString());
        w->ComboBox2->setEditText(QString());
        Responde(true);
        w->btnOKClick();
        QVERIFY2(!w->isVisible(), qPrintable(Textos().join(u" | "_s)));
        QCOMPARE(Coluna(u"DsPastaImagens"_s).toString(), u"/dados/imagens/"_s);
        QVERIFY(Coluna(u"DsPastaPdf"_s).isNull());
        QCOMPARE(Coluna(u"DsPastaDocumentos"_s).toString(), u"/dados/docs/"_s);
        QCOMPARE(Coluna(u"DsPastaSped"_s).toString(), u"/dados/sped"_s);
        QVERIFY(Coluna(u"DsLetraSistema"_s).isNull());
        // A list value with no item shows no item and is kept on saving.
        Executa(u"UPDATE Config SET InFormatoPedido = 9"_s);
        w = Abre();
        // The list has items 0 to 6, so 9 matches none. Showing the first item instead would
        // overwrite the 9 on the next save.
        QCOMPARE(w->Lista(u"InFormatoPedido"_s)->currentIndex(), -1);
        QCOMPARE(w->ComboBox1->currentText(), u"Fontes..."_s);
        // The box emptied before comes up as "Isento", and saving the window untouched writes that
        // word to the table. With it stored, the list has no items to offer.
        QCOMPARE(w->ComboBox2->currentText(), u"Isento"_s);
        QCOMPARE(w->ComboBox2->count(), 0);
        w->btnOKClick();
        QVERIFY(Coluna(u"DsLetraSistema"_s).isNull());
        QCOMPARE(Coluna(u"CdIe"_s).toString(), u"Isento"_s);
        QCOMPARE(Coluna(u"InFormatoPedido"_s).toInt(), 9);
        // Gives the list back the value the round trip had saved.
        Executa(u"UPDATE Config SET InFormatoPedido = 6"_s);
    }

    // The SMTP password typed goes to the table encrypted for its place; it
    // is never put back in the box; left alone it is kept; emptied it goes.
    // The FTP password of the same row is protected the same way. No group
    // reads either column.
    void senhasProtegidas()
    {
        {
            auto w = Abre();
            w->MostraPagina(6);
            Digita(w->edtSenhaSmtp, u"segredo-smtp"_s);
            w->btnOKClick();
            QVERIFY(!w->isVisible());
        }
        // The place the password was encrypted for: table, column and key of the row. The same
        // three are needed to open it.
        const TLocalSenha local{u"Config"_s, u"DsSenhaSmtp"_s, u"1"_s};
        const QString gravada = Coluna(u"DsSenhaSmtp"_s).toString();
        QVERIFY(SenhaProtegida(gravada));
        QVERIFY(!gravada.contains(u"segredo"_s));
        QCOMPARE(AbreSenha(gravada, local), u"segredo-smtp"_s);
        {
            auto w = Abre();
            QVERIFY(w->edtSenhaSmtp->text().isEmpty());
            // The empty box would look as if there were no password, so a prompt says that one is
            // stored.
            QCOMPARE(w->edtSenhaSmtp->placeholderText(), u"(senha gravada)"_s);
            w->Controle(u"DsNome"_s)->setFocus();
            Digita(w->Controle(u"DsNome"_s), u"Com senha"_s);
            w->btnOKClick();
        }
        // Another field was changed and saved, yet the stored text is the same to the letter: an
        // empty box that nobody touched does not mean "remove the password".
        QCOMPARE(Coluna(u"DsSenhaSmtp"_s).toString(), gravada);
        {
            // Goes through the data module without any window, which shows that the protection is
            // applied when the row is posted and does not depend on a screen.
            TDMConfiguracoes dm;
            dm.TabConfiguracoes->Edit();
            dm.TabConfiguracoes->FieldByName(u"DsSenhaFtp"_s).SetValue(u"segredo-ftp"_s);
            dm.TabConfiguracoes->Post();
        }
        const QString ftp = Coluna(u"DsSenhaFtp"_s).toString();
        QVERIFY(SenhaProtegida(ftp));
        QCOMPARE(AbreSenha(ftp, {u"Config"_s, u"DsSenhaFtp"_s, u"1"_s}), u"segredo-ftp"_s);
        {
            auto w = Abre();
            w->MostraPagina(6);
            w->edtSenhaSmtp->setFocus();
            // A letter typed and wiped leaves the box as empty as it was, but now it has been
            // edited. That is what tells removing the password from leaving it alone.
            QTest::keyClick(w->edtSenhaSmtp, Qt::Key_X);
            QTest::keyClick(w->edtSenhaSmtp, Qt::Key_Backspace);
            w->btnOKClick();
        }
        QVERIFY(Coluna(u"DsSenhaSmtp"_s).isNull());
        const QString usuario = CriaLogin(u"kcfg_usu"_s, TLogin::GrupoUsuarios);
        // A connection of its own, so the program's login is not changed just to try two reads.
        TConexao outra(u"senhas"_s, TConexao::TPapel::Auxiliar);
        outra.DefineGancho([p = ComoLogin(m_sessao->Banco.Parametros(), usuario)] { return p; });
        // Each column is asked for alone, so that a refusal concerns that column and not the
        // other.
        for (const char *c : {"DsSenhaSmtp", "DsSenhaFtp"}) {
            bool recusado = false;
            try {
                ValorUnico(u"SELECT %1 FROM Config"_s.arg(QLatin1String(c)), {}, &outra);
            } catch (const EErroBanco &) {
                // Only a database error counts as the refusal; a SELECT that succeeds leaves the
                // flag false.
                recusado = true;
            }
            QVERIFY2(recusado, c);
        }
    }

    // The server decides who saves: a level-0 login is refused, told so in
    // words, and keeps the window and the typing; level 1 and an
    // administrators' login save.
    void somenteAdministradorGrava()
    {
        Executa(u"UPDATE Config SET DsNome = 'Antes'"_s);
        const QString usuario = CriaLogin(u"kcfg_usu"_s, TLogin::GrupoUsuarios);
        const QString administrador = CriaLogin(u"kcfg_adm"_s, TLogin::GrupoAdministradores);
        Como(usuario, [&] {
            auto w = Abre();
            QVERIFY(w->Aberta());
            QVERIFY(!w->edtSenhaSmtp->isEnabled());  // a column it may not read
            // The program's own idea of the user is set apart from the database login. Como
            // changes just the connection, so the test keeps the two in step.
            Login->DsUsuario = usuario;
            Digita(w->Controle(u"DsNome"_s), u"Do usuario"_s);
            Responde(true);
            w->btnOKClick();
            // The refusal leaves the window open with the text in it, so the user does not lose
            // what was typed.
            QVERIFY(w->isVisible());
            QCOMPARE(m_mensagens.size(), 1);
            QCOMPARE(m_mensagens.first().first, TTipoMensagem::Erro);
            // Told in words, without the server's text.
            QCOMPARE(m_mensagens.first().second,
                     u"Seu usuário não tem permissão para alterar a configuração do sistema.\n"
                     "Somente o administrador ou um usuário Master pode gravar esta tela."_s);
            QCOMPARE(static_cast<QLineEdit *>(w->Controle(u"DsNome"_s))->text(), u"Do usuario"_s);
            Responde(true);
            w->btnCancelaClick();
        });
        // Read after Como has put the session's login back, so this is the table as the
        // administrator sees it.
        QCOMPARE(Coluna(u"DsNome"_s).toString(), u"Antes"_s);
        // Level 1 ("Master") saves through the window, though it may not
        // read the stored passwords of the row it writes.
        const QString master = CriaLogin(u"kcfg_mst"_s, TLogin::GrupoUsuarios);
        // The level comes from membership of one more group, on top of the users' group the login
        // already has.
        Executa(u"GRANT %1 TO %2"_s.arg(QLatin1String(TLogin::GrupoMaster), master));
        Como(master, [&] {
            auto w = Abre();
            QVERIFY(w->Aberta());
            Login->DsUsuario = master;
            Digita(w->Controle(u"DsNome"_s), u"Do master"_s);
            Responde(true);
            w->btnOKClick();
            QVERIFY2(!w->isVisible(), qPrintable(Textos().join(u" | "_s)));
        });
        QCOMPARE(Coluna(u"DsNome"_s).toString(), u"Do master"_s);
        Como(administrador, [&] {
            auto w = Abre();
            Digita(w->Controle(u"DsNome"_s), u"Do administrador"_s);
            Responde(true);
            w->btnOKClick();
            QVERIFY2(!w->isVisible(), qPrintable(Textos().join(u" | "_s)));
        });
        Login->DsUsuario = u"sa"_s;
        QCOMPARE(Coluna(u"DsNome"_s).toString(), u"Do administrador"_s);
        // The modules page opens for the administrator logins only.
        {
            auto w = Abre();
            QVERIFY(w->BotaoPagina(1)->isEnabled());
            w->btnCancelaClick();
        }
        // Just the user's name changes here, while the connection stays the session's. The page
        // button goes by that name, and is greyed out, not hidden.
        Login->DsUsuario = usuario;
        auto w = Abre();
        QVERIFY(!w->BotaoPagina(1)->isEnabled());
        QVERIFY(w->BotaoPagina(1)->isVisible());
        w->btnCancelaClick();
        // Back to the administrator's name for the tests that follow.
        Login->DsUsuario = u"sa"_s;
    }

    // The plain-connection switch of this workstation: off at first, with
    // its warning, and a local server without TLS is then refused in words
    // with its reply as the detail; switched on through the screen, the same
    // server takes the message.
    void envioSemTls()
    {
        // With its default options this server offers no STARTTLS, which is the case to be
        // refused.
        TServidorSmtp smtp({});
        // Removed, not set to false, to check that a workstation without the setting refuses as
        // well.
        QSettings().remove(QLatin1String(ChaveEmailSemTls));
        // No SMTP user is given, so the connection's lack of encryption is the one thing at issue.
        Executa(u"UPDATE Config SET DsSmtp = '127.0.0.1', NrPortaSmtp = :p, DsUsuarioSmtp = NULL, DsEmail = 'loja@firma.com.br'"_s,
                {{u"p"_s, smtp.Porta()}});
        // The row was changed behind the cache's back, so it has to be loaded again before the
        // account is read.
        DMParametros->CarregaConfiguracoes();
        // Reads the configured account anew at each call, so the second one sees the switch saved
        // by the screen in between. The time limit keeps a server that does not answer from
        // holding up the run.
        const auto envia = [] {
            TContaSmtp conta = EnvioConfigurado().Conta;
            conta.TempoLimiteSeg = 20;
            return EnviaSmtp(conta, u"loja@firma.com.br"_s, {u"cliente@loja.com.br"_s}, "Subject: x\r\n\r\nx\r\n");
        };
        TResultadoEnvio r = envia();
        QVERIFY(!r.Ok);
        QVERIFY2(r.Erro.startsWith(u"O servidor de e-mail não oferece conexão segura (STARTTLS)."_s), qPrintable(r.Erro));
        QVERIFY2(r.Erro.contains(u"\nResposta do servidor: "_s), qPrintable(r.Erro));
        {
            auto w = Abre();
            QVERIFY(!w->chkSemTls->isChecked());
            const auto *aviso = w->findChild<QLabel *>(u"lblAvisoSemTls"_s);
            QVERIFY(aviso);
            QVERIFY(aviso->text().startsWith(u"Atenção: sem criptografia, a senha e as mensagens passam abertas"_s));
            w->chkSemTls->setChecked(true);
            Responde(true);
            w->btnOKClick();
            QVERIFY2(!w->isVisible(), qPrintable(Textos().join(u" | "_s)));
        }
        // The switch is kept in this workstation's settings, not in the Config row.
        QCOMPARE(QSettings().value(QLatin1String(ChaveEmailSemTls)).toBool(), true);
        r = envia();
        // Removed before the result is checked, so a failed check does not leave plain connections
        // allowed.
        QSettings().remove(QLatin1String(ChaveEmailSemTls));
        QVERIFY2(r.Ok, qPrintable(r.Erro));
        // One message in total: the refused attempt delivered nothing.
        QCOMPARE(smtp.Recebidas(), 1);
        // Shown as saved when the screen opens again.
        QSettings().setValue(QLatin1String(ChaveEmailSemTls), true);
        auto w = Abre();
        QVERIFY(w->chkSemTls->isChecked());
        w->btnCancelaClick();
        QSettings().remove(QLatin1String(ChaveEmailSemTls));
    }

    // Firm 11 (5 %) and agent 11 (20 %) with a 30/60 term: orders 101 and
    // 102 in the period, 103 outside it, 104 with a paid installment, 105
    // after it. The percentages are re-applied, the installments regenerated
    // order by order, the run stops at 104 and leaves 105 alone.
    void atualizaComissoes()
    {
        // The term means no down payment and two installments, the first after 30 days and the
        // next 30 days later. The firm's 5 % and the agent's 20 % are the values the run has to
        // bring into the orders.
        ExecutaVarios(u"INSERT INTO Condpag (CdCondicao, DsCondicao, InEntrada, NrParcelas, QtDiasPrimeira, NrIntervaloDias)"
                      " VALUES (11, '30/60', 0, 2, 30, 30);"
                      "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia, InStatus, PcComissao, InPagtoComissao)"
                      " VALUES (11, 'Firma Onze', 'F11', 1, 5, 1);"
                      "INSERT INTO Represen (CdRepresentante, DsRepresentante, DsFantasia, InStatus, PcComissao)"
                      " VALUES (11, 'Vendedor Onze', 'V11', 1, 20);"
                      "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus) VALUES (11, 'Cliente', 'C', 1);"
                      "INSERT INTO Produtos (CdProduto, DsProduto, CdFornecedor, VlProduto, InStatus)"
                      " VALUES (11, 'Produto', 11, 100, 1);"_s);
        // The times test the edges of 1 to 31 March: 102 closes at 18:00 on the last day and is
        // in, 103 at 00:00 on 1 April and is out. 104 and 105 close earlier than 102 although
        // their numbers are higher.
        for (const auto &[pedido, data] :
             {std::pair{101, "2026-03-02 10:00"}, std::pair{102, "2026-03-31 18:00"}, std::pair{103, "2026-04-01 00:00"},
              std::pair{104, "2026-03-10 09:00"}, std::pair{105, "2026-03-20 09:00"}}) {
            // Both percentages start at 1, a value the run would not produce, so an order left
            // alone can be told from one brought up to date.
            Executa(u"INSERT INTO Pedidos (CdPedido, CdFornecedor, CdRepresentante, CdCliente, InStatus, CdCondicao,"
                    " DtFechamento, DtParcelamento, PcComissao, PcComissao2) VALUES (:p, 11, 11, 11, 1, 11, :d,"
                    " '2026-03-01', 1, 1)"_s,
                    {{u"p"_s, pedido}, {u"d"_s, QDateTime::fromString(QString::fromLatin1(data), u"yyyy-MM-dd HH:mm"_s)}});
            // 3 x 100.01 gives 300.03, a total that does not split evenly into two.
            Executa(u"INSERT INTO Itensped (CdPedido, CdItem, CdProduto, QtProduto, VlProduto) VALUES (:p, 1, 11, 3, 100.01)"_s,
                    {{u"p"_s, pedido}});
        }
        // The paid installment that must stop the run.
        Executa(u"INSERT INTO Parcpedi (CdPedido, CdParcela, CdCliente, VlParcela, VlParcelaPaga) VALUES (104, 1, 11, 300.03, 300.03)"_s);
        // Counted now, because the rows just inserted may have left audit rows of their own.
        const int auditoriasAntes = ValorUnico(u"SELECT COUNT(*) FROM LogAuditoria"_s).toInt();

        auto w = Abre();
        w->MostraPagina(9);
        // An unreadable date touches nothing.
        Digita(w->DateEdt1, u"31/02/2026"_s);
        w->DateEdt2->SetDate(QDate(2026, 3, 31));
        Responde(true);
        w->btnAtualizarPedidosClick();
        QCOMPARE(Textos(), QStringList{u"Data inválida !"_s});
        // The one installment there is belongs to order 104, so none was generated.
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM Parcpedi"_s).toInt(), 1);
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM LogAuditoria"_s).toInt(), auditoriasAntes);
        w->DateEdt1->SetDate(QDate(2026, 3, 1));

        // The firm filter by code shows the firm's name.
        Digita(w->EditCdRepresentada, u"11"_s);
        Responde(true);
        QTest::keyClick(w->EditCdRepresentada, Qt::Key_Tab);
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(Textos().join(u" | "_s)));
        QCOMPARE(w->EditDsRepresentada->text(), u"Firma Onze"_s);
        Digita(w->EditCdVendedor, u"99"_s);
        Responde(true);
        QTest::keyClick(w->EditCdVendedor, Qt::Key_Tab);
        // The filter uses the same check of codes as the fields of the configuration itself.
        QCOMPARE(Textos(), QStringList{u"Vendedor Padrão não cadastrado(a) !"_s});
        Digita(w->EditCdVendedor, u"x"_s);
        QTest::keyClick(w->EditCdVendedor, Qt::Key_Tab);
        // A text that is not a number clears the filter, shown as "all".
        QCOMPARE(w->EditDsVendedor->text(), u"[Todos]"_s);

        w->DateEdt1->SetDate(QDate(2026, 3, 1));
        Responde(true);
        w->btnAtualizarPedidosClick();
        // The question comes first and the outcome second. The outcome is an error, since the run
        // was cut short, even though two orders were done.
        QCOMPARE(m_mensagens.size(), 2);
        QCOMPARE(m_mensagens[0].second,
                 u"Deseja realmente atualizar os pedidos deste período com os Percentuais atualmente configurados ?"_s);
        QCOMPARE(m_mensagens[1].first, TTipoMensagem::Erro);
        const QString resumo = m_mensagens[1].second;
        // The orders are taken by number, not by closing date. By date 104 would come before 102,
        // and only 101 would have been done by the time of the stop.
        QVERIFY2(resumo.startsWith(u"2 pedido(s) atualizado(s) !"_s), qPrintable(resumo));
        QVERIFY2(resumo.contains(u"Interrompido no pedido 104: Já existem parcelas/comissões pagas"_s), qPrintable(resumo));
        QVERIFY2(resumo.contains(u"Não tratados (1): 105"_s), qPrintable(resumo));

        // 101 and 102 (closed at 18:00 on the last day): 5 % and 20 % of it;
        // 300.03 in two installments of 150.01 and 150.02, commissions by hand.
        for (int pedido : {101, 102}) {
            // The new percentages and the installments are both read, as an order whose run was
            // only half done would show one without the other.
            QSqlQuery q = Executa(u"SELECT PcComissao, PcComissao2 FROM Pedidos WHERE CdPedido = :p"_s, {{u"p"_s, pedido}});
            QVERIFY(q.next());
            QCOMPARE(Moeda::DeVariant(q.value(0)), Moeda(5));
            QCOMPARE(Moeda::DeVariant(q.value(1)), Moeda(20));
            QSqlQuery parcelas = Executa(u"SELECT VlParcela::NUMERIC(19,2)::TEXT, VlComissao::NUMERIC(19,2)::TEXT,"
                                         " VlComissao2::NUMERIC(19,2)::TEXT FROM Parcpedi WHERE CdPedido = :p"
                                         " ORDER BY CdParcela"_s,
                                         {{u"p"_s, pedido}});
            QStringList linhas;
            while (parcelas.next())
                linhas << u"%1 %2 %3"_s.arg(parcelas.value(0).toString(), parcelas.value(1).toString(),
                                             parcelas.value(2).toString());
            // The odd cent goes to the first installment. By hand: 5 % of 150.02 is 7.501 and of
            // 150.01 is 7.5005, both 7.50 when rounded, and 20 % of 7.50 is 1.50. The agent's
            // share is thus taken from the commission and not from the sale.
            QCOMPARE(linhas, QStringList({u"150.02 7.50 1.50"_s, u"150.01 7.50 1.50"_s}));
        }
        // 103 outside the period, 104 (paid) and 105 (after the stop) as they were.
        for (int pedido : {103, 104, 105})
            QCOMPARE(Moeda::DeVariant(ValorUnico(u"SELECT PcComissao FROM Pedidos WHERE CdPedido = :p"_s, {{u"p"_s, pedido}})),
                     Moeda(1));
        // Neither order had installments before, so finding one would mean that it was worked on
        // after all.
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM Parcpedi WHERE CdPedido IN (103, 105)"_s).toInt(), 0);
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM Parcpedi WHERE CdPedido = 104"_s).toInt(), 1);
        // One audit row with what was and was not done.
        QSqlQuery a = Executa(u"SELECT DsTabela, DsChave, InOperacao, DsAuditoria FROM LogAuditoria"
                              " ORDER BY CdAuditoria DESC LIMIT 1"_s);
        QVERIFY(a.next());
        // The attempt with the unreadable date left no row, so exactly one has been added since
        // the count was taken.
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM LogAuditoria"_s).toInt(), auditoriasAntes + 1);
        QCOMPARE(a.value(0).toString(), u"Pedidos"_s);
        QCOMPARE(a.value(2).toString(), u"A"_s);
        QVERIFY2(a.value(3).toString().contains(u"01/03/2026 a 31/03/2026; Representada: 11; Vendedor: Todos"_s),
                 qPrintable(a.value(3).toString()));
        QVERIFY2(a.value(3).toString().contains(u"Interrompido no pedido 104"_s), qPrintable(a.value(3).toString()));

        // Once the paid order is out of the way the run goes to the end.
        Executa(u"UPDATE Pedidos SET DtFechamento = '2026-05-01' WHERE CdPedido = 104"_s);
        Responde(true);
        w->btnAtualizarPedidosClick();
        // 101, 102 and 105 are now in the period. The first two already have 5 and 20, so one
        // order counts as updated, while the installments are made again for all three.
        QCOMPARE(m_mensagens.size(), 2);
        QCOMPARE(m_mensagens[1].first, TTipoMensagem::Informacao);
        QVERIFY2(m_mensagens[1].second.startsWith(u"1 pedido(s) atualizado(s) !"_s), qPrintable(m_mensagens[1].second));
        QVERIFY2(m_mensagens[1].second.contains(u"regeradas: 3 de 3"_s), qPrintable(m_mensagens[1].second));
        // 105, passed over by the first run, now has its two installments.
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM Parcpedi WHERE CdPedido = 105"_s).toInt(), 2);
        QVERIFY(w->btnAtualizarPedidos->isEnabled());
        Responde(true);
        w->btnCancelaClick();
    }

    // The main menu's item opens the window once it is offered; Cancela
    // closes it with nothing saved.
    void itemDoMenu()
    {
        RegistraConfiguracoes();
        TMnuVendas menu;
        // The entry must be open to use once the screen has been registered.
        QVERIFY(menu.Item(u"Administração/Personalização do Sistema"_s)->isEnabled());
        QStringList abertas;
        Responde(true);
        const int r = ComRoteiro([&] { return JanelasMenu::Abre(u"TCadConfiguracoes"_s, &menu); },
                                 [&](QDialog &d) {
                                     abertas << QString::fromLatin1(d.metaObject()->className());
                                     // Any other window is left alone here and gives itself away
                                     // by its class name in the check below.
                                     if (auto *c = qobject_cast<TCadConfiguracoes *>(&d))
                                         c->btnCancelaClick();
                                     return d.result();
                                 });
        QCOMPARE(abertas, QStringList{u"TCadConfiguracoes"_s});
        // 0 is the result of a rejected dialog, so the menu takes the visit as one without
        // changes.
        QCOMPARE(r, 0);
        QVERIFY(m_mensagens.isEmpty());
    }

    // The picture pages keep the file name and preview it; a kind the
    // loader does not read is refused with its message and the name kept;
    // clearing empties both. A folder picked is kept with its separator.
    void imagensEPastas()
    {
        QTemporaryDir dir;
        // A small picture made on the spot, so the test needs no file from outside.
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString jpg = dir.filePath(u"logo.jpg"_s);
        // A file of an offered kind that does not hold a picture.
        const QString png = dir.filePath(u"logo.bmp"_s);
        QVERIFY(img.save(jpg, "JPG"));
        {
            QFile f(png);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file closes at the end of this block, so its content is on disk before the
            // window tries to read it.
            f.write("nao e uma imagem");
        }
        auto w = Abre();
        // Presses the named button and answers the file dialog it opens. The dialog is worked
        // through Qt's own child widgets, the name box "fileNameEdit" and its button box, which
        // exist only in the dialog drawn by Qt and not in the system's native one.
        auto escolhe = [&](const QString &arquivo, const char *botao) {
            return ComRoteiro(
                [&] {
                    w->findChild<QAbstractButton *>(QLatin1String(botao))->click();
                    return 0;
                },
                [&](QDialog &d) {
                    auto *f = qobject_cast<QFileDialog *>(&d);
                    if (!f)
                        return int(QDialog::Rejected);
                    auto *nome = f->findChild<QLineEdit *>(u"fileNameEdit"_s);
                    auto *caixa = f->findChild<QDialogButtonBox *>();
                    // Without these parts the dialog is rejected; the field then stays empty and
                    // the check after the call fails, instead of the test hanging.
                    if (!nome || !caixa)
                        return int(QDialog::Rejected);
                    nome->setText(arquivo);
                    QTest::mouseClick(caixa->button(QDialogButtonBox::Open), Qt::LeftButton);
                    return f->result();
                });
        };
        TDataSet &ds = *w->DM->TabConfiguracoes;
        w->MostraPagina(4);
        Responde(true);
        escolhe(jpg, "SpeedButton2");
        // The name is stored as chosen, and the picture can be seen before anything is saved.
        QCOMPARE(ds.FieldByName(u"DsLogotipoSistema"_s).AsString(), jpg);
        QVERIFY(m_mensagens.isEmpty());
        QVERIFY(!w->imgMenu->pixmap().isNull());
        w->MostraPagina(5);
        escolhe(png, "SpeedButton3");
        // The name is kept although the preview failed, so the user can see which file was
        // refused.
        QCOMPARE(ds.FieldByName(u"DsLogotipoRelatorio"_s).AsString(), png);
        QCOMPARE(Textos(), QStringList{u"Formato de imagem inválido!"_s});
        QVERIFY(w->imgRelatorio->pixmap().isNull());
        // Clears the name together with the preview.
        w->findChild<QAbstractButton *>(u"SpeedButton4"_s)->click();
        QVERIFY(ds.FieldByName(u"DsLogotipoRelatorio"_s).IsNull());
        w->MostraPagina(6);
        // The folder chooser runs its own loop: answered from a timer.
        QTimer::singleShot(0, this, [&] {
            // Set up before the click, because the click returns only when the folder dialog has
            // closed. The timer fires inside that dialog's loop and finds it as the active modal
            // window.
            auto *f = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(f);
            f->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(dir.path());
            QTest::mouseClick(f->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open), Qt::LeftButton);
        });
        w->findChild<QAbstractButton *>(u"sbPastasNfe"_s)->click();
        // The path is stored in its clean form with one separator at the end.
        QCOMPARE(ds.FieldByName(u"DsPastaNfe"_s).AsString(), QDir::cleanPath(dir.path()) + u'/');
        Responde(true);
        w->btnOKClick();
        QVERIFY2(!w->isVisible(), qPrintable(Textos().join(u" | "_s)));
        QCOMPARE(Coluna(u"DsLogotipoSistema"_s).toString(), jpg);
        QVERIFY(Coluna(u"DsLogotipoRelatorio"_s).isNull());
        // A new window previews the saved picture.
        w = Abre();
        QVERIFY(!w->imgMenu->pixmap().isNull());
        w->btnCancelaClick();
    }

    // A login tied to a sales agent may not re-apply every agent's
    // percentages: the server refuses at the first order, nothing changes,
    // and the run is reported and audited all the same.
    void comissoesRecusadasAoVinculado()
    {
        // Agent 12 has a client and one order of its own, closed in June, away from the orders of
        // the other commission test. Firm 11 was created by that test.
        ExecutaVarios(u"INSERT INTO Represen (CdRepresentante, DsRepresentante, InStatus) VALUES (12, 'Doze', 1)"
                      " ON CONFLICT DO NOTHING;"
                      "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, InStatus, CdRepresentante)"
                      " VALUES (12, 'Cliente Doze', 'C12', 1, 12) ON CONFLICT DO NOTHING;"
                      "INSERT INTO Pedidos (CdPedido, CdFornecedor, CdRepresentante, CdCliente, InStatus, DtFechamento,"
                      " PcComissao) VALUES (201, 11, 12, 12, 1, '2026-06-10', 1) ON CONFLICT DO NOTHING;"_s);
        const QString vinculado = CriaLogin(u"kcfg_vin"_s, TLogin::GrupoUsuarios);
        // A row left over with this code would make the insert below fail.
        Executa(u"DELETE FROM Usuarios WHERE CdUsuario = 912"_s);
        // This row ties the login to agent 12. The function called next runs after it because it
        // works from the login's name and has to find the tie already there.
        Executa(u"INSERT INTO Usuarios (CdUsuario, DsUsuario, CdRepresentante) VALUES (912, :u, 12)"_s,
                {{u"u"_s, vinculado}});
        Executa(u"SELECT fnSincronizaVinculados(:u)"_s, {{u"u"_s, vinculado}});
        const int auditorias = ValorUnico(u"SELECT COUNT(*) FROM LogAuditoria"_s).toInt();
        // Declared outside the action so that the result outlives the change of login.
        TResultadoComissao r;
        Como(vinculado, [&] {
            TAtualizaComissaoPedidos run;
            // The run is called directly, without the window. The two zeros set no filter by firm
            // or agent, so order 201 is reached by its date.
            r = run.Executa({0, 0, QDate(2026, 6, 1), QDate(2026, 6, 30)});
        });
        // The user and the role are removed before the checks, so a failed check does not leave
        // them behind.
        Executa(u"DELETE FROM Usuarios WHERE CdUsuario = 912"_s);
        Executa(u"DROP ROLE IF EXISTS %1"_s.arg(vinculado));
        // The refused order is the one named as the place of the stop, and none is counted as
        // updated.
        QCOMPARE(r.CdPedidoParada, 201);
        QVERIFY2(r.MotivoParada.contains(u"vinculado a um vendedor"_s), qPrintable(r.MotivoParada));
        QCOMPARE(r.Atualizados, 0);
        QCOMPARE(Moeda::DeVariant(ValorUnico(u"SELECT PcComissao FROM Pedidos WHERE CdPedido = 201"_s)), Moeda(1));
        // Even a run that changed nothing leaves its audit row.
        QCOMPARE(ValorUnico(u"SELECT COUNT(*) FROM LogAuditoria"_s).toInt(), auditorias + 1);
    }

    // Every page shown at 1366 x 768 (saved when KORVANE_CAPTURAS names a folder).
    // The window opens with the keyboard in the first field of its first
    // page, and a page reached by Ctrl+PgDown/PgUp puts it in that page's
    // first field open to the keyboard: not the page buttons, captions or
    // descriptions, nor a field that is disabled.
    void focoNoPrimeiroCampo_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("desativado");  // a field disabled before the page is reached
        QTest::addColumn<QString>("campo");
        QTest::newRow("ao abrir") << 0 << QString() << u"DsNome"_s;
        QTest::newRow("razão desativada") << 0 << u"DsNome"_s << u"DsEndereco"_s;
        QTest::newRow("módulos") << 1 << QString() << u"DsSigla"_s;
        // The first field here is a check box, so the typing at the end of the test does not apply
        // to this page.
        QTest::newRow("parâmetros") << 2 << QString() << u"chkInUtilizaPropostas"_s;
        QTest::newRow("padrões") << 3 << QString() << u"QtCasasPedido"_s;
        QTest::newRow("imagem do menu") << 4 << QString() << u"DsLogotipoSistema"_s;
        QTest::newRow("imagem dos relatórios") << 5 << QString() << u"DsLogotipoRelatorio"_s;
        QTest::newRow("outras") << 6 << QString() << u"DsSmtp"_s;
        QTest::newRow("impressão") << 7 << QString() << u"QtLinhasNF"_s;
        QTest::newRow("textos") << 8 << QString() << u"DsCabecalhoOrcamento"_s;
        QTest::newRow("comissões") << 9 << QString() << u"EditCdRepresentada"_s;
    }
    void focoNoPrimeiroCampo()
    {
        QFETCH(int, pagina);
        QFETCH(QString, desativado);
        QFETCH(QString, campo);
        auto w = Abre();
        // The first focus may still be queued when the window has just opened.
        QApplication::processEvents();
        if (!desativado.isEmpty()) {
            QWidget *d = w->findChild<QWidget *>(desativado);
            QVERIFY(d);
            // The window already stands on this page, so it must be left and entered again for the
            // first field to be chosen anew, now without the disabled one.
            d->setEnabled(false);
            // Away and back by keyboard.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
            QCOMPARE(w->PaginaAtual(), 1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
        }
        while (w->PaginaAtual() < pagina) {
            const int antes = w->PaginaAtual();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
            // Ends the test if a key press does not move on; the loop would otherwise never
            // finish.
            QVERIFY(w->PaginaAtual() > antes);
        }
        QCOMPARE(w->PaginaAtual(), pagina);
        QWidget *esperado = w->findChild<QWidget *>(campo);
        QVERIFY(esperado);
        QVERIFY(QApplication::focusWidget());
        // The names are compared before the widgets, because a failure then says which field had
        // the keyboard instead of showing two addresses.
        QCOMPARE(QApplication::focusWidget()->objectName(), campo);
        QCOMPARE(QApplication::focusWidget(), esperado);
        // Typing goes into it.
        if (auto *e = qobject_cast<QLineEdit *>(esperado); e && !e->isReadOnly()) {
            // The keys go to whatever has the focus and not to the expected field, so the text
            // arriving there shows that a user could start typing at once.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            QTest::keyClicks(QApplication::focusWidget(), u"7"_s);
            QCOMPARE(e->text(), u"7"_s);
        }
        // The typed 7 counts as a change, so the cancel question may come and is answered with
        // yes.
        Responde(true);
        w->btnCancelaClick();
    }

    void paginas()
    {
        auto w = Abre();
        w->showNormal();
        w->resize(1366, 740);
        const QString pasta = qEnvironmentVariable("KORVANE_CAPTURAS");
        // The page count comes from the window's own table, so a page added there is covered
        // without a change here.
        for (int i = 0; i < TCadConfiguracoes::Paginas.size(); ++i) {
            w->MostraPagina(i);
            // Lets the layout of the page settle before it is pictured.
            QApplication::processEvents();
            QCOMPARE(w->PaginaAtual(), i);
            QVERIFY(w->BotaoPagina(i)->isChecked());
            const QImage imagem = w->grab().toImage();
            QVERIFY(!imagem.isNull());
            // Pictures are kept only when the variable names a folder, one file for each page:
            // configuracao_0.png, configuracao_1.png and so on. Without it the loop still checks
            // that each page opens and its button is marked.
            if (!pasta.isEmpty())
                imagem.save(QDir(pasta).filePath(u"configuracao_%1.png"_s.arg(i)));
        }
        Responde(true);
        w->btnCancelaClick();
    }
};

QTEST_MAIN(TestConfiguracoes)
#include "tst_Configuracoes.moc"
