// The configuration row data module, on a real server.

#include "session/UCriptografia.h"
#include "session/UResumoSenha.h"
#include "session/UDamConfiguracoes.h"
#include "params/UDamParametros.h"
#include "UMensagens.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "support/BancoTeste.h"
#include "support/CadastrosMinimos.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Runs TDMConfiguracoes against a test database and checks what it shows, what it stores and what
// it passes on to TDMParametros. Before each test, init refills Config from the copy in
// ConfigOriginal, so tests may change or delete the row. A test prepares the row by SQL before
// building the module, or edits through its table and posts; ValorGravado then reads the server
// rather than the module's own buffer. Messages that would go to the user are collected in
// m_mensagens, so errors raised while opening can be checked. This list names the calculated
// description fields, and tests walk it to catch values in the wrong one.
const QStringList Descricoes = {
    u"DsCidade"_s, u"DsDDD"_s, u"CdEstado"_s, u"CdCidadeNacional"_s, u"DsCidadeContabilista"_s,
    u"CdEstadoContabilista"_s, u"DsMoedaPadrao"_s, u"DsRepresentantePadrao"_s, u"DsFilialPadrao"_s,
    u"DsModeloPadrao"_s, u"DsFornecedorPadrao"_s, u"DsNaturezaPadraoDentro"_s, u"DsNaturezaPadraoFora"_s,
    u"DsNaturezaSTFora"_s, u"DsNaturezaSTDentro"_s, u"DsRecursoPadrao"_s, u"DsNaturezaCargaPadrao"_s,
    u"DsEspecieCargaPadrao"_s, u"DsTransportadoraPadrao"_s, u"DsAlmoxarifadoPadrao"_s, u"DsClasseCompra"_s,
    u"DsClasseEntrada"_s, u"DsClasseVendaProduto"_s, u"DsClasseVendaServico"_s, u"DsClasseComissoes"_s,
    u"DsMotivoBloqueio"_s,
};

// Has no WHERE clause and relies on Config holding a single row. A column name can't be a bound
// parameter, so it passes through ExigeIdentificador, while the value is bound. Call it before
// building the module, which reads the row as it is constructed.
void AtualizaConfig(const QString &coluna, const QVariant &valor)
{
    Executa(u"UPDATE Config SET %1 = :v"_s.arg(ExigeIdentificador(coluna)), {{u"v"_s, valor}});
}

// Asks the server directly, so a value that only changed in the dataset's buffer doesn't pass for
// a saved one. It expects the row with key 1.
QVariant ValorGravado(const QString &coluna)
{
    return ValorUnico(u"SELECT %1 FROM Config WHERE CdConfiguracao = 1"_s.arg(ExigeIdentificador(coluna)));
}

// Applies a schema change and undoes it in the destructor, which also runs when a failed check
// returns early from the test; otherwise later tests would lack the table or column.
// EsqueceCatalogo follows the change in both directions.
struct TRenomeia {
    QString desfaz;
    TRenomeia(const QString &faz, const QString &desfazer) : desfaz(desfazer)
    {
        Executa(faz);
        EsqueceCatalogo();
    }
    ~TRenomeia()
    {
        Executa(desfaz);
        EsqueceCatalogo();
    }
};

} // namespace

class TestUDamConfiguracoes : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    // Holds the settings and the key file, so a run leaves the user's own untouched.
    QTemporaryDir m_dir;
    // Messages caught since init last cleared the list, in order, with their type.
    QList<std::pair<TTipoMensagem, QString>> m_mensagens;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QCoreApplication::setOrganizationName(u"KorvaneTeste"_s);
        QCoreApplication::setApplicationName(u"KorvaneTeste"_s);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(u"config"_s));
        // The module and the direct calls to AbreSenha and ProtegeSenha in the tests use this same
        // key, so each can open what the other protected.
        QSettings().setValue(u"ArquivoChave"_s, m_dir.filePath(u"korvane.chave"_s));

        m_banco = std::make_unique<TBancoTeste>(u"damconfiguracoes"_s);
        m_banco->AplicaUpgrade();
        // Taken after AplicaUpgrade, because init copies the rows back with SELECT *, which
        // matches columns by position. Both tables need the same columns in the same order.
        Executa(u"CREATE TABLE ConfigOriginal AS SELECT * FROM Config"_s);
        // The registers the default codes name, with the columns looked up.
        CriaCadastrosMinimos();
        // Some rows store codes with no register behind them, such as city 999 and class 9.9,
        // which a foreign key would reject.
        RetiraChavesEstrangeiras(u"Config"_s);
        // Each entry is the part of a statement after INSERT INTO. Representative and supplier get
        // a DsFantasia different from their full name, so the tests can tell which of the two
        // columns is shown.
        const QStringList linhas = {
            u"Cidades (CdCidade, DsCidade, DsDDD, CdEstado, CdCidadeNacional) VALUES "
            u"(910, 'Campinas', '19', 'SP', '3509502'), (920, 'Curitiba', '41', 'PR', '4106902')"_s,
            u"Moedas (CdMoeda, DsSigla) VALUES (2, 'US$')"_s,
            u"Represen (CdRepresentante, DsRepresentante, DsFantasia) VALUES (3, 'José da Silva', 'Zé Vendas')"_s,
            u"Filiais (CdFilial, DsFilial, InTipo) VALUES ('F01', 'Matriz', 0)"_s,
            u"ModeProp (CdModelo, DsModelo) VALUES (2, 'Modelo Simples')"_s,
            u"Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (7, 'Tecelagem Sul Ltda', 'Tecelagem Sul')"_s,
            u"NaturezasFiscais (CdNaturezaFiscal, DsNaturezaFiscal) VALUES ('5.102', 'Venda dentro'), "
            u"('6.102', 'Venda fora'), ('5.403', 'ST dentro'), ('6.403', 'ST fora')"_s,
            u"Recursos (CdRecurso, DsRecurso) VALUES (4, 'Torno')"_s,
            u"NaturezasCarga (CdNaturezaCarga, DsNaturezaCarga) VALUES (5, 'Tecidos')"_s,
            u"EspeciesCarga (CdEspecieCarga, DsEspecieCarga) VALUES (6, 'Caixas')"_s,
            u"Transpor (CdTransportadora, DsTransportadora) VALUES (8, 'Rápido Sul')"_s,
            u"Almoxarifados (CdAlmoxarifado, DsAlmoxarifado) VALUES (9, 'Central')"_s,
            u"Classes (CdClasse, DsClasse) VALUES ('1.1', 'Compras'), ('1.2', 'Entradas'), ('2.1', 'Venda produto'), "
            u"('2.2', 'Venda serviço'), ('3.1', 'Comissões')"_s,
            u"MotivosBloqueio (CdMotivoBloqueio, DsMotivoBloqueio) VALUES (11, 'Inativo')"_s,
        };
        for (const QString &l : linhas)
            Executa(u"INSERT INTO "_s + l);
        // The handler records the message and answers true. It captures this, so it must be
        // removed before the test object goes away.
        DefineRoteiroMensagens([this](TTipoMensagem t, const QString &s) {
            m_mensagens.append({t, s});
            return true;
        });
    }
    void cleanupTestCase()
    {
        // An empty handler drops the lambda that points to this object.
        DefineRoteiroMensagens({});
        m_banco.reset();
    }
    void init()
    {
        // Restoring the row before each test, not after, also covers a previous test that stopped
        // halfway.
        Executa(u"DELETE FROM Config"_s);
        Executa(u"INSERT INTO Config SELECT * FROM ConfigOriginal"_s);
        m_mensagens.clear();
    }

    void abreLinha()
    {
        TDMConfiguracoes dm;
        QVERIFY(m_mensagens.isEmpty());
        // The constructor publishes the instance in the global pointer.
        QCOMPARE(DMConfiguracoes, &dm);
        TTabela &t = *dm.TabConfiguracoes;
        QVERIFY(t.Active());
        QCOMPARE(t.RecordCount(), 1);
        QCOMPARE(t.FieldByName(u"CdConfiguracao"_s).AsInteger(), 1);
        // Opening and calculating the descriptions must not count as a change by the user.
        QVERIFY(!dm.InAlterado);
        // Cost and margin percentages show four decimals; the monthly interest and the invoice
        // margin value show two.
        QCOMPARE(t.FieldByName(u"PcCustosFixos"_s).DisplayFormat, u"#,##0.0000"_s);
        QCOMPARE(t.FieldByName(u"PcMargem"_s).DisplayFormat, u"#,##0.0000"_s);
        QCOMPARE(t.FieldByName(u"PcJurosMes"_s).DisplayFormat, u"#,##0.00"_s);
        QCOMPARE(t.FieldByName(u"VlMargemNF"_s).DisplayFormat, u"#,##0.00"_s);
        for (const QString &d : Descricoes)
            QVERIFY2(t.FieldByName(d).Calculado(), qPrintable(d));
    }

    void globalSegueAsInstancias()
    {
        {
            TDMConfiguracoes a;
            {
                TDMConfiguracoes b;
                // The newest instance takes over the global. When b is destroyed the pointer goes
                // back to a, and after a it is null.
                QCOMPARE(DMConfiguracoes, &b);
            }
            QCOMPARE(DMConfiguracoes, &a);
        }
        QVERIFY(!DMConfiguracoes);
    }

    void descricoes_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QVariant>("codigo");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QStringList>("esperados");
        // Fixes the order of a row: code column, code, description fields, expected texts. The two
        // lists are parallel, so their lengths must match.
        auto linha = [](const char *nome, const QString &chave, const QVariant &codigo, const QStringList &campos,
                        const QStringList &esperados) {
            QTest::newRow(nome) << chave << codigo << campos << esperados;
        };
        // One city code fills four fields from a single register row.
        linha("cidade", u"CdCidade"_s, 910, {u"DsCidade"_s, u"DsDDD"_s, u"CdEstado"_s, u"CdCidadeNacional"_s},
              {u"Campinas"_s, u"19"_s, u"SP"_s, u"3509502"_s});
        linha("cidade do contabilista", u"CdCidadeContabilista"_s, 920,
              {u"DsCidadeContabilista"_s, u"CdEstadoContabilista"_s}, {u"Curitiba"_s, u"PR"_s});
        linha("moeda", u"CdMoedaPadrao"_s, 2, {u"DsMoedaPadrao"_s}, {u"US$"_s});
        // The register also holds "José da Silva", so this row fails if the full name is shown
        // instead.
        linha("representante pela fantasia", u"CdRepresentantePadrao"_s, 3, {u"DsRepresentantePadrao"_s},
              {u"Zé Vendas"_s});
        linha("filial", u"CdFilialPadrao"_s, u"F01"_s, {u"DsFilialPadrao"_s}, {u"Matriz"_s});
        linha("modelo", u"CdModeloPadrao"_s, 2, {u"DsModeloPadrao"_s}, {u"Modelo Simples"_s});
        linha("representada pela fantasia", u"CdFornecedorPadrao"_s, 7, {u"DsFornecedorPadrao"_s},
              {u"Tecelagem Sul"_s});
        linha("natureza dentro", u"CdNaturezaPadraoDentro"_s, u"5.102"_s, {u"DsNaturezaPadraoDentro"_s},
              {u"Venda dentro"_s});
        linha("natureza fora", u"CdNaturezaPadraoFora"_s, u"6.102"_s, {u"DsNaturezaPadraoFora"_s}, {u"Venda fora"_s});
        linha("natureza ST dentro", u"CdNaturezaSTDentro"_s, u"5.403"_s, {u"DsNaturezaSTDentro"_s}, {u"ST dentro"_s});
        linha("natureza ST fora", u"CdNaturezaSTFora"_s, u"6.403"_s, {u"DsNaturezaSTFora"_s}, {u"ST fora"_s});
        linha("recurso", u"CdRecursoPadrao"_s, 4, {u"DsRecursoPadrao"_s}, {u"Torno"_s});
        linha("natureza de carga", u"CdNaturezaCargaPadrao"_s, 5, {u"DsNaturezaCargaPadrao"_s}, {u"Tecidos"_s});
        linha("espécie de carga", u"CdEspecieCargaPadrao"_s, 6, {u"DsEspecieCargaPadrao"_s}, {u"Caixas"_s});
        linha("transportadora", u"CdTransportadoraPadrao"_s, 8, {u"DsTransportadoraPadrao"_s}, {u"Rápido Sul"_s});
        linha("almoxarifado", u"CdAlmoxarifadoPadrao"_s, 9, {u"DsAlmoxarifadoPadrao"_s}, {u"Central"_s});
        linha("classe compra", u"CdClasseCompra"_s, u"1.1"_s, {u"DsClasseCompra"_s}, {u"Compras"_s});
        linha("classe entrada", u"CdClasseEntrada"_s, u"1.2"_s, {u"DsClasseEntrada"_s}, {u"Entradas"_s});
        linha("classe venda produto", u"CdClasseVendaProduto"_s, u"2.1"_s, {u"DsClasseVendaProduto"_s},
              {u"Venda produto"_s});
        linha("classe venda serviço", u"CdClasseVendaServico"_s, u"2.2"_s, {u"DsClasseVendaServico"_s},
              {u"Venda serviço"_s});
        linha("classe comissões", u"CdClasseComissoes"_s, u"3.1"_s, {u"DsClasseComissoes"_s}, {u"Comissões"_s});
        linha("motivo", u"CdMotivoBloqueio"_s, 11, {u"DsMotivoBloqueio"_s}, {u"Inativo"_s});
        // A code whose row was removed gives empty descriptions, not an error.
        linha("cidade removida", u"CdCidade"_s, 999, {u"DsCidade"_s, u"CdEstado"_s}, {QString(), QString()});
        linha("classe removida", u"CdClasseCompra"_s, u"9.9"_s, {u"DsClasseCompra"_s}, {QString()});
    }
    void descricoes()
    {
        QFETCH(QString, chave);
        QFETCH(QVariant, codigo);
        QFETCH(QStringList, campos);
        QFETCH(QStringList, esperados);
        // Has to come before the module is built, as the test never reopens the table.
        AtualizaConfig(chave, codigo);
        TDMConfiguracoes dm;
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.value(0).second));
        // Walks every description, not just those of this row, so a lookup that writes to another
        // field is caught too.
        for (const QString &d : Descricoes) {
            // A field not listed for the row gives -1 and must be empty: the moeda row expects
            // "US$" in one field and nothing in the other 25.
            const int i = campos.indexOf(d);
            const QString esperado = i >= 0 ? esperados[i] : QString();
            // AsString reads null as empty text, so a missing register row and an unset code are
            // both compared with an empty string.
            QVERIFY2(dm.TabConfiguracoes->FieldByName(d).AsString() == esperado, qPrintable(d));
        }
    }

    void semCodigosNenhumaBusca()
    {
        TDMConfiguracoes dm;
        int buscas = 0;
        // Hooks each lookup query owned by the module and leaves out the main table, which isn't a
        // lookup. The hooks are set after construction, so only lookups opened by the edits below
        // are counted.
        for (TQuery *q : dm.findChildren<TQuery *>())
            if (q != dm.TabConfiguracoes)
                q->BeforeOpen = [&buscas](TDataSet &) { ++buscas; };
        TTabela &t = *dm.TabConfiguracoes;
        t.Edit();
        // Edits a field that no description depends on, while no code is set.
        t.FieldByName(u"DsNome"_s).SetValue(u"Recalcula"_s);
        QCOMPARE(buscas, 0);
        for (const QString &d : Descricoes)
            QVERIFY2(t.FieldByName(d).IsNull(), qPrintable(d));
        // Blank text codes count as not set as well.
        t.FieldByName(u"CdClasseCompra"_s).SetValue(QString());
        QCOMPARE(buscas, 0);
        t.FieldByName(u"CdCidade"_s).SetValue(910);
        // Exactly one query runs for the four city fields, and codes still unset open none.
        QCOMPARE(buscas, 1);
    }

    void descricaoSegueCodigo()
    {
        TDMConfiguracoes dm;
        TTabela &t = *dm.TabConfiguracoes;
        t.Edit();
        t.FieldByName(u"CdCidade"_s).SetValue(910);
        QCOMPARE(t.FieldByName(u"DsCidade"_s).AsString(), u"Campinas"_s);
        // Moves from one valid code to another in the same edit, so a description kept from the
        // first lookup would show up here.
        t.FieldByName(u"CdCidade"_s).SetValue(920);
        QCOMPARE(t.FieldByName(u"DsCidade"_s).AsString(), u"Curitiba"_s);
        QCOMPARE(t.FieldByName(u"DsDDD"_s).AsString(), u"41"_s);
        // Clearing the code has to empty the whole group, not leave the last city on screen.
        t.FieldByName(u"CdCidade"_s).Clear();
        QVERIFY(t.FieldByName(u"DsCidade"_s).IsNull());
        QVERIFY(t.FieldByName(u"DsDDD"_s).IsNull());
    }

    void alterado()
    {
        TDMConfiguracoes dm;
        QVERIFY(!dm.InAlterado);
        dm.TabConfiguracoes->Edit();
        dm.TabConfiguracoes->FieldByName(u"DsSite"_s).SetValue(u"korvane.com.br"_s);
        // The flag is raised by the field change itself, before any Post.
        QVERIFY(dm.InAlterado);
    }

    void codigosEmBrancoViramNulo_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("descricao");
        QTest::newRow("filial") << u"CdFilialPadrao"_s << u"DsFilialPadrao"_s;
        QTest::newRow("natureza dentro") << u"CdNaturezaPadraoDentro"_s << u"DsNaturezaPadraoDentro"_s;
        QTest::newRow("natureza fora") << u"CdNaturezaPadraoFora"_s << u"DsNaturezaPadraoFora"_s;
    }
    void codigosEmBrancoViramNulo()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, descricao);
        TDMConfiguracoes dm;
        TTabela &t = *dm.TabConfiguracoes;
        t.Edit();
        // Spaces are not an empty string, so this checks that the code is trimmed before being
        // judged blank. A stored blank would be a code naming no register row.
        t.FieldByName(coluna).SetValue(u"   "_s);
        t.Post();
        QVERIFY(ValorGravado(coluna).isNull());
        // The dataset must agree with the server after Post, without being reopened.
        QVERIFY(t.FieldByName(coluna).IsNull());
        QVERIFY(t.FieldByName(descricao).IsNull());
    }

    void cepGravadoSemHifen()
    {
        TDMConfiguracoes dm;
        TTabela &t = *dm.TabConfiguracoes;
        t.Edit();
        // Typed with the hyphen, stored as digits only: "13010-100" becomes "13010100".
        t.FieldByName(u"CdCep"_s).SetValue(u"13010-100"_s);
        t.FieldByName(u"CdCepContabilista"_s).SetValue(u"80010-000"_s);
        t.Post();
        QCOMPARE(ValorGravado(u"CdCep"_s).toString(), u"13010100"_s);
        QCOMPARE(ValorGravado(u"CdCepContabilista"_s).toString(), u"80010000"_s);
    }

    void gravarRecarregaCache()
    {
        // Stored before the cache is built and never edited through the module, so its return to
        // the cache at the end shows that the whole row was read again.
        AtualizaConfig(u"DsEmail"_s, u"contato@korvane.com.br"_s);
        TDMParametros p;
        p.DsEmail = u"usuario@korvane.com.br"_s;  // as the login does
        // The starting point for the comparison after the save: two decimals now, three once
        // QtCasasPedido is 3.
        QCOMPARE(p.FormatoValor, u"#,##0.00"_s);
        TDMConfiguracoes dm;
        TTabela &t = *dm.TabConfiguracoes;
        t.Edit();
        t.FieldByName(u"DsSigla"_s).SetValue(u"NOVA"_s);
        t.FieldByName(u"QtCasasPedido"_s).SetValue(3);
        t.FieldByName(u"InWTS"_s).SetValue(1);
        t.FieldByName(u"DsLetraSistema"_s).SetValue(u"Arial"_s);
        t.FieldByName(u"CdCidade"_s).SetValue(910);
        QCOMPARE(p.DsSigla, QString());  // nothing changes before the save
        t.Post();
        QVERIFY(m_mensagens.isEmpty());
        // The cache holds the acronym in lower case, though the row was saved with "NOVA".
        QCOMPARE(p.DsSigla, u"nova"_s);
        QCOMPARE(p.FormatoValor, u"#,##0.000"_s);
        QVERIFY(p.InWTS);
        QCOMPARE(p.DsFontePadrao, u"Arial"_s);
        // Config stores only city code 910; the name comes from the city register, so the reload
        // follows codes as well.
        QCOMPARE(p.DsCidade, u"Campinas"_s);
        QCOMPARE(p.DsEmail, u"contato@korvane.com.br"_s);
        // The save went through this module and left it in use.
        QCOMPARE(DMConfiguracoes, &dm);
    }

    void gravarSemCache()
    {
        // A precondition of the test: no cache instance may be alive, so the save has nothing to
        // refresh and must still succeed.
        QVERIFY(!DMParametros);
        TDMConfiguracoes dm;
        dm.TabConfiguracoes->Edit();
        dm.TabConfiguracoes->FieldByName(u"DsNome"_s).SetValue(u"Sem cache"_s);
        dm.TabConfiguracoes->Post();
        QCOMPARE(ValorGravado(u"DsNome"_s).toString(), u"Sem cache"_s);
    }

    void senhaGravadaProtegida_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("senha");
        QTest::newRow("smtp") << u"DsSenhaSmtp"_s << u"correio#2016"_s;
        QTest::newRow("ftp") << u"DsSenhaFtp"_s << u"cópia-remota"_s;
    }
    void senhaGravadaProtegida()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, senha);
        // Alive during the save, so that the value passed on to the cache can be checked below.
        TDMParametros p;
        TDMConfiguracoes dm;
        TTabela &t = *dm.TabConfiguracoes;
        t.Edit();
        t.FieldByName(coluna).SetValue(senha);
        t.Post();
        const QString gravada = ValorGravado(coluna).toString();
        QVERIFY(SenhaProtegida(gravada));
        QVERIFY(!gravada.contains(senha));
        // The row key is part of the binding and goes in as text, so it is read from the row
        // rather than assumed.
        const QString linha = ValorGravado(u"CdConfiguracao"_s).toString();
        QCOMPARE(AbreSenha(gravada, {u"Config"_s, coluna, linha}), senha);
        // Bound to its place: copied into another password column it does not open.
        for (const QString outra : {u"DsSenhaSmtp"_s, u"DsSenhaFtp"_s, u"DsSenhaRelatorios"_s})
            if (outra != coluna)
                QVERIFY_THROWS_EXCEPTION(EErro, AbreSenha(gravada, {u"Config"_s, outra, linha}));
        // The protected text replaces the typed one in the dataset too, so the next edit starts
        // from what is stored.
        QCOMPARE(t.FieldByName(coluna).AsString(), gravada);
        const QString emCache = coluna == u"DsSenhaSmtp"_s ? p.DsSenhaSmtp : p.DsSenhaFtp;
        // The cache receives the protected text, not the password, so code that uses it has to
        // open it with the same place.
        QCOMPARE(emCache, gravada);

        // Saved again for another change: protected once, not twice.
        t.Edit();
        t.FieldByName(u"DsNome"_s).SetValue(u"Outra alteração"_s);
        t.Post();
        // Each protection uses a new nonce, so identical text proves that the value was left alone
        // and not opened and protected again.
        QCOMPARE(ValorGravado(coluna).toString(), gravada);
    }

    // The countersign only gates: it is kept as a digest nobody can turn back
    // into the password, also when it was stored encrypted or in clear before.
    void senhaDeRelatoriosGuardadaComoResumo_data()
    {
        // An empty value marks the row where the test types the password itself; the other two
        // start with one already stored.
        QTest::addColumn<QString>("anterior");
        QTest::newRow("digitada") << QString();
        QTest::newRow("em claro de antes") << u"contra senha"_s;
        // Protected for the same table, column and row key that the module will use, since it
        // opens nowhere else.
        QTest::newRow("criptografada de antes") << ProtegeSenha(u"contra senha"_s, TLocalSenha{u"Config"_s, u"DsSenhaRelatorios"_s, u"1"_s});
    }
    void senhaDeRelatoriosGuardadaComoResumo()
    {
        QFETCH(QString, anterior);
        // Null rather than empty text stands for a column that was never filled.
        AtualizaConfig(u"DsSenhaRelatorios"_s, anterior.isEmpty() ? QVariant() : QVariant(anterior));
        TDMConfiguracoes dm;
        TTabela &t = *dm.TabConfiguracoes;
        t.Edit();
        // The stored rows don't touch the password field: saving any other change must be enough
        // to turn the old value into a digest.
        if (anterior.isEmpty())
            t.FieldByName(u"DsSenhaRelatorios"_s).SetValue(u"contra senha"_s);
        t.FieldByName(u"DsNome"_s).SetValue(u"Resumo"_s);
        t.Post();
        const QString gravada = ValorGravado(u"DsSenhaRelatorios"_s).toString();
        QVERIFY(EhResumoSenha(gravada));
        QVERIFY(!SenhaProtegida(gravada));
        QVERIFY(!gravada.contains(u"contra"_s));
        // A digest can't be opened, so it is checked by comparing candidates: the right one
        // passes, while one letter in another case or an empty text fails.
        QVERIFY(ConfereResumoSenha(u"contra senha"_s, gravada));
        QVERIFY(!ConfereResumoSenha(u"contra senhA"_s, gravada));
        QVERIFY(!ConfereResumoSenha(QString(), gravada));
        // Two digests of one password differ (salted).
        QVERIFY(ResumoSenha(u"contra senha"_s) != gravada);
        // Saved again: digested once, not twice.
        t.Edit();
        t.FieldByName(u"DsNome"_s).SetValue(u"Outra"_s);
        t.Post();
        // A digest of the digest would no longer match the password, so the stored text must stay
        // exactly the same.
        QCOMPARE(ValorGravado(u"DsSenhaRelatorios"_s).toString(), gravada);
    }

    void senhaAntigaEmClaroProtegidaAoGravar()
    {
        // Puts clear text straight into the column, past the module, as a row from before
        // protection would have it.
        AtualizaConfig(u"DsSenhaFtp"_s, u"antiga-em-claro"_s);
        TDMConfiguracoes dm;
        TTabela &t = *dm.TabConfiguracoes;
        t.Edit();
        // Only an unrelated field changes, yet the save must protect the password as well.
        t.FieldByName(u"DsNome"_s).SetValue(u"Qualquer"_s);
        t.Post();
        const QString gravada = ValorGravado(u"DsSenhaFtp"_s).toString();
        QVERIFY(SenhaProtegida(gravada));
        QCOMPARE(AbreSenha(gravada, {u"Config"_s, u"DsSenhaFtp"_s, ValorGravado(u"CdConfiguracao"_s).toString()}),
                 u"antiga-em-claro"_s);
    }

    void senhaVaziaFicaNula()
    {
        TDMConfiguracoes dm;
        TTabela &t = *dm.TabConfiguracoes;
        t.Edit();
        t.FieldByName(u"DsSenhaSmtp"_s).SetValue(QString());
        t.Post();
        // An empty password is stored as null, not as an encrypted empty text that would look like
        // a password being set.
        QVERIFY(ValorGravado(u"DsSenhaSmtp"_s).isNull());
    }

    void linhaNovaGanhaChave()
    {
        // With no row the table still opens, active and empty, and the first record is added
        // through the module.
        Executa(u"DELETE FROM Config"_s);
        TDMConfiguracoes dm;
        TTabela &t = *dm.TabConfiguracoes;
        QVERIFY(t.Active());
        QVERIFY(t.IsEmpty());
        t.Append();
        t.FieldByName(u"DsNome"_s).SetValue(u"Nova instalação"_s);
        // The test sets no CdConfiguracao. The key has to be assigned during Post and before the
        // password is protected, because it is part of what the value is bound to.
        t.FieldByName(u"DsSenhaSmtp"_s).SetValue(u"da linha nova"_s);
        t.Post();
        QCOMPARE(ValorUnico(u"SELECT CdConfiguracao FROM Config"_s).toInt(), 1);
        // The assigned key must also reach the dataset, not just the server.
        QCOMPARE(t.FieldByName(u"CdConfiguracao"_s).AsInteger(), 1);
        // The password is bound to the key the row was given.
        QCOMPARE(AbreSenha(ValorGravado(u"DsSenhaSmtp"_s).toString(), {u"Config"_s, u"DsSenhaSmtp"_s, u"1"_s}),
                 u"da linha nova"_s);
    }

    void semTabela()
    {
        // Declared before the module, so it is destroyed after it and the table gets its name back
        // once the module is gone.
        TRenomeia r(u"ALTER TABLE Config RENAME TO ConfigGuardada"_s, u"ALTER TABLE ConfigGuardada RENAME TO Config"_s);
        TDMConfiguracoes dm;
        // The constructor doesn't throw: the object exists with its table closed, and the failure
        // is reported as a message.
        QVERIFY(!dm.TabConfiguracoes->Active());
        QCOMPARE(m_mensagens.size(), 1);
        QCOMPARE(m_mensagens[0].first, TTipoMensagem::Erro);
        // The name is matched with its quotes, so that ConfigOriginal or ConfigGuardada can't
        // satisfy the check. Case is ignored because the server may fold unquoted names.
        QVERIFY(m_mensagens[0].second.contains(u"\"config\""_s, Qt::CaseInsensitive));
    }

    void colunaAusente()
    {
        // Here the table exists but lacks one expected column. Renaming keeps the column's
        // position, so the copy made by init still lines up afterwards.
        TRenomeia r(u"ALTER TABLE Config RENAME COLUMN QtCasasPedido TO QtCasasAntigo"_s,
                    u"ALTER TABLE Config RENAME COLUMN QtCasasAntigo TO QtCasasPedido"_s);
        TDMConfiguracoes dm;
        QVERIFY(!dm.TabConfiguracoes->Active());
        // A single missing column closes the whole table and gives one message, not one for each
        // field.
        QCOMPARE(m_mensagens.size(), 1);
        // The text names the component and the field, so the missing column can be found from the
        // message alone.
        QCOMPARE(m_mensagens[0].second, u"TabConfiguracoes: campo 'QtCasasPedido' não encontrado."_s);
    }
};

QTEST_MAIN(TestUDamConfiguracoes)
#include "tst_UDamConfiguracoes.moc"
