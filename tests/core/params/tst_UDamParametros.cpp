// The settings cache of the parameters data module, on a real server.

#include "session/UDamConfiguracoes.h"
#include "params/UDamParametros.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/DataSet.h"
#include "data/Sql.h"
#include "support/BancoTeste.h"
#include "support/CadastrosMinimos.h"

#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Changes the Config row in a test database, builds a TDMParametros, whose constructor loads that
// row, and compares its members with what was written. The lists below pair column names with
// pointers to members, so whole groups of columns are written and checked in loops. init() puts
// the original row back before each test, and message boxes are caught in m_mensagens. Updates
// have to come before the object is built, or be followed by CarregaConfiguracoes(), because the
// members are a cache. When a load fails, this text is the second of the two messages expected.
const QString MsgBaseDesatualizada =
    u"Base de dados desatualizada para esta versão do sistema.\n"
    u"Execute a operação \"Administração -> Upgrade da Base de Dados\"."_s;

// One word gives both the column name and the pointer to the member, so the two cannot drift
// apart. It fits only members spelled exactly like their column.
#define M(m) std::pair{QStringLiteral(#m), &TDMParametros::m}

const std::vector<std::pair<QString, bool TDMParametros::*>> Flags = {
    M(InValidaCpfCnpj), M(InTotalPedido), M(InUtilizaPropostas), M(InUtilizaParcelas), M(InComissaoItem),
    M(InBonificacaoItem), M(InSenhaRelatorios), M(InConfirmacaoEmail), M(InCondicaoPagto),
    M(InUtilizaNotaFiscal), M(InUtilizaFinanceiro), M(InUtilizaCodigoAuxiliar), M(InUtilizaColecao),
    M(InUtilizaInsumos), M(InUtilizaConferencia), M(InModuloObras), M(InAutorizacaoPagto),
    M(InUtilizaComposicaoInsumos), M(InRemessaBancaria), M(InUtilizaProducao), M(InControleEntrega),
    M(InInativarClientes), M(InProdutoTelaPedidos), M(InLogoffSair), M(InWTS), M(InControleStatusPedido),
};

// CdConfiguracao has to stay first: nulosDaoPadroes drops it from the update with mid(1), while
// the other loops skip it by name.
const std::vector<std::pair<QString, int TDMParametros::*>> Inteiros = {
    M(CdConfiguracao), M(CdCidade), M(NrPortaSmtp), M(InFantasiaRazaoSocial), M(CdMoedaPadrao),
    M(CdRepresentantePadrao), M(CdModeloPadrao), M(CdFornecedorPadrao), M(NrDiasProposta), M(InDescontoItem),
    M(InFormatoPedido), M(InGradeProdutos), M(InImprimirTotalIPI), M(InUtilizaPedidos), M(InNumeracaoPropPed),
    M(InOrdemProdutosPedido), M(InCartelaCores), M(InExibirAlertas), M(InComponenteEmail),
    M(QtDiasClienteFabrica), M(QtDiasBackup), M(QtLinhasBoleto), M(QtColunasBoleto), M(InCppBoleto),
    M(InLppBoleto), M(QtLinhasDuplicata), M(QtColunasDuplicata), M(InCppDuplicata), M(InLppDuplicata),
};

// DsSigla (lower-cased) and DsLetraSistema (special rules) are tested apart.
const std::vector<std::pair<QString, QString TDMParametros::*>> Textos = {
    M(DsNome), M(DsEndereco), M(DsComplemento), M(CdCep), M(DsTelefone), M(DsFax), M(DsCelular), M(DsEmail),
    M(DsSite), M(CdCnpj), M(CdIe), M(DsLogotipoSistema), M(DsLogotipoRelatorio), M(DsSmtp), M(DsUsuarioSmtp),
    M(DsSenhaSmtp), M(CdFilialPadrao), M(DsVersaoBase), M(DsPastaImagens), M(DsPastaBackup), M(DsPastaPdf),
    M(DsPastaDocumentos), M(DsEmailBackup), M(DsServidorFtp), M(DsPastaFtp), M(DsUsuarioFtp), M(DsSenhaFtp),
    M(DsSenhaRelatorios), M(NrCore), M(InModeloNF),
};

const std::vector<std::pair<QString, Moeda TDMParametros::*>> Valores = {
    M(PcCustosFixos), M(PcTransporte), M(PcImpostos), M(PcComissoes), M(PcMargem), M(VlCustoMaoObraHora),
    M(PcJurosMes), M(VlMargemBoleto), M(VlMargemDuplicata),
};

#undef M

// A column name cannot be a bound parameter, so it enters the text through ExigeIdentificador,
// while the value is bound. There is no WHERE, so each row of Config changes. An empty QVariant
// writes NULL.
void AtualizaConfig(const QString &coluna, const QVariant &valor)
{
    Executa(u"UPDATE Config SET %1 = :v"_s.arg(ExigeIdentificador(coluna)), {{u"v"_s, valor}});
}

// Sets many columns to one value in a single statement. The same placeholder serves them all: for
// A and B the text is UPDATE Config SET A = :v, B = :v. The value must therefore suit the type of
// each column, which NULL does, and 0 does for the flags.
void AtualizaTodas(const QStringList &colunas, const QVariant &valor)
{
    QStringList sets;
    for (const QString &c : colunas)
        sets << u"%1 = :v"_s.arg(ExigeIdentificador(c));
    Executa(u"UPDATE Config SET "_s + sets.join(u", "_s), {{u"v"_s, valor}});
}

// Keeps the order of the list, on which the mid(1) in nulosDaoPadroes relies.
template <typename T>
QStringList Nomes(const std::vector<std::pair<QString, T>> &lista)
{
    QStringList r;
    for (const auto &p : lista)
        r << p.first;
    return r;
}

// Renames a table or column for the length of a test and always puts it back.
struct TRenomeia {
    // The statement that undoes the rename, kept for the destructor. A failed QVERIFY or QCOMPARE
    // returns from the test at once, and the destructor still runs then.
    QString desfaz;
    TRenomeia(const QString &faz, const QString &desfazer) : desfaz(desfazer)
    {
        // If this statement throws, the object does not come into being and its destructor does
        // not run, so nothing is undone that was not done. EsqueceCatalogo follows the rename in
        // both directions, since catalogue details from before it would name what no longer
        // exists.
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

class TestUDamParametros : public QObject {
    Q_OBJECT
    std::unique_ptr<TBancoTeste> m_banco;
    // Kind and text of each message box, in the order shown. init() empties it, so its size counts
    // the messages of the current test.
    QList<std::pair<TTipoMensagem, QString>> m_mensagens;

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(u"KorvaneTeste"_s);
        QCoreApplication::setApplicationName(u"KorvaneTeste"_s);
        m_banco = std::make_unique<TBancoTeste>(u"damparametros"_s);
        m_banco->AplicaUpgrade();
        // Taken right after the upgrade, before a test can alter the row. The copy keeps the
        // columns in the same order, which the INSERT with SELECT * in init() needs.
        Executa(u"CREATE TABLE ConfigOriginal AS SELECT * FROM Config"_s);
        // The registers that the row's default codes name (the descriptions
        // of the row are read through them).
        CriaCadastrosMinimos();
        // The tests write codes with no matching register, such as 101 into CdCidade, which the
        // foreign keys would refuse.
        RetiraChavesEstrangeiras(u"Config"_s);
        Executa(u"INSERT INTO Cidades (CdCidade, DsCidade, DsDDD, CdEstado, CdCidadeNacional) "
                u"VALUES (910, 'Campinas', '19', 'SP', '3509502')"_s);
        // Replaces the boxes with a record and answers true, so no dialog waits for a user. The
        // function holds this, and cleanupTestCase takes it out again.
        DefineRoteiroMensagens([this](TTipoMensagem t, const QString &s) {
            m_mensagens.append({t, s});
            return true;
        });
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        m_banco.reset();
    }
    void init()
    {
        Executa(u"DELETE FROM Config"_s);
        Executa(u"INSERT INTO Config SELECT * FROM ConfigOriginal"_s);
        m_mensagens.clear();
    }

    void linhaSemeada()
    {
        TDMParametros p;
        QVERIFY(m_mensagens.isEmpty());
        QCOMPARE(DMParametros, &p);
        QVERIFY(!DMConfiguracoes);  // the module used for the load is gone
        QCOMPARE(p.CdConfiguracao, 1);
        QCOMPARE(p.DsLetraSistema, u"Tahoma"_s);
        QCOMPARE(p.DsFontePadrao, u"Tahoma"_s);
        QCOMPARE(p.DsVersaoBase, u"05.09.2016"_s);
        QVERIFY(p.InValidaCpfCnpj);
        QVERIFY(p.InTotalPedido);
        QVERIFY(p.InCondicaoPagto);
        QVERIFY(!p.InUtilizaPropostas);
        QCOMPARE(p.InDescontoItem, 2);
        QCOMPARE(p.QtDiasClienteFabrica, 180);
        QCOMPARE(p.QtDiasBackup, 3);
        QCOMPARE(p.FormatoValor, u"#,##0.00"_s);
        QCOMPARE(p.FormatoQuantidade, u"#,##0.00"_s);
        QCOMPARE(p.FormatoCusto, u"#,##0.0000"_s);
        // The seeded row holds the time of its creation. An hour either way leaves room for a slow
        // setup and still catches a zero or misread date.
        QVERIFY(qAbs(p.DtUltimoBackup.secsTo(QDateTime::currentDateTime())) < 3600);
    }

    void globalLimpaNaDestruicao()
    {
        {
            // The inner block ends the object's life before the check that the global pointer was
            // cleared.
            TDMParametros p;
            QCOMPARE(DMParametros, &p);
        }
        QVERIFY(!DMParametros);
    }

    // Distinct values per column, so a member read from the wrong column shows.
    void cadaColunaNoSeuMembro()
    {
        // The number follows the position in the list, so CdCidade gets 101 and NrPortaSmtp 102.
        // CdConfiguracao is left alone and must still read 1.
        for (int i = 0; i < int(Inteiros.size()); ++i)
            if (Inteiros[i].first != u"CdConfiguracao"_s)
                AtualizaConfig(Inteiros[i].first, 100 + i);
        for (int i = 0; i < int(Textos.size()); ++i)
            AtualizaConfig(Textos[i].first, u"t%1"_s.arg(i));
        // Both the whole and the decimal digits differ between columns: the first gets 1.1000, the
        // second 2.1001 and the ninth 9.1008. Losing the last decimals would show as well as a
        // swap.
        for (int i = 0; i < int(Valores.size()); ++i)
            AtualizaConfig(Valores[i].first, u"%1.%2"_s.arg(i + 1).arg(1000 + i));
        AtualizaConfig(u"DtUltimoBackup"_s, QDateTime(QDate(2016, 9, 5), QTime(10, 20, 30)));

        TDMParametros p;
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.value(0).second));
        for (int i = 0; i < int(Inteiros.size()); ++i)
            if (Inteiros[i].first != u"CdConfiguracao"_s)
                QVERIFY2(p.*(Inteiros[i].second) == 100 + i, qPrintable(Inteiros[i].first));
        QCOMPARE(p.CdConfiguracao, 1);
        for (int i = 0; i < int(Textos.size()); ++i)
            QVERIFY2(p.*(Textos[i].second) == u"t%1"_s.arg(i), qPrintable(Textos[i].first));
        // The expected value is parsed from the same text that was written, so no floating-point
        // rounding enters the comparison. The result is dereferenced without a test, as these
        // texts are known to be valid numbers.
        for (int i = 0; i < int(Valores.size()); ++i)
            QVERIFY2(p.*(Valores[i].second) == *Moeda::DeTexto(u"%1.%2"_s.arg(i + 1).arg(1000 + i)),
                     qPrintable(Valores[i].first));
        QCOMPARE(p.DtUltimoBackup, QDateTime(QDate(2016, 9, 5), QTime(10, 20, 30)));
    }

    void nulosDaoPadroes()
    {
        // Writes NULL to all the listed columns except CdConfiguracao, together with the three
        // that are not in any list.
        AtualizaTodas(Nomes(Inteiros).mid(1) + Nomes(Textos) + Nomes(Valores) + Nomes(Flags) +
                          QStringList{u"DtUltimoBackup"_s, u"DsLetraSistema"_s, u"DsSigla"_s},
                      QVariant());
        TDMParametros p;
        for (const auto &[nome, membro] : Inteiros)
            if (nome != u"CdConfiguracao"_s)
                QVERIFY2(p.*membro == 0, qPrintable(nome));
        for (const auto &[nome, membro] : Textos)
            QVERIFY2((p.*membro).isEmpty(), qPrintable(nome));
        for (const auto &[nome, membro] : Valores)
            QVERIFY2((p.*membro).EhZero(), qPrintable(nome));
        for (const auto &[nome, membro] : Flags)
            QVERIFY2(!(p.*membro), qPrintable(nome));
        // A null date becomes a fixed, valid date, 30 December 1899, and not a null QDateTime, so
        // code that asks for the last backup sees a very old one.
        QCOMPARE(p.DtUltimoBackup, DataHoraZero());
        QCOMPARE(p.DtUltimoBackup.date(), QDate(1899, 12, 30));
        QVERIFY(p.DsSigla.isEmpty());
        // An empty font leaves readers on their own default.
        QVERIFY(p.DsLetraSistema.isEmpty());
        QVERIFY(p.DsFontePadrao.isEmpty());
    }

    void flagUmaPorVez_data()
    {
        QTest::addColumn<int>("indice");
        for (int i = 0; i < int(Flags.size()); ++i)
            QTest::newRow(qPrintable(Flags[i].first)) << i;
    }
    void flagUmaPorVez()
    {
        QFETCH(int, indice);
        AtualizaTodas(Nomes(Flags), 0);
        AtualizaConfig(Flags[indice].first, 1);
        TDMParametros p;
        // All the flags are checked, not just the one set. If two members read each other's
        // columns, the one that was set comes out false and the other true.
        for (int i = 0; i < int(Flags.size()); ++i)
            QVERIFY2(p.*(Flags[i].second) == (i == indice), qPrintable(Flags[i].first));
    }

    // A flag is true for exactly 1. The rows with 2 and -1 would fail if the number were merely
    // converted to bool.
    void flagSoComUm_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("1") << QVariant(1) << true;
        QTest::newRow("2") << QVariant(2) << false;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("-1") << QVariant(-1) << false;
        QTest::newRow("nulo") << QVariant() << false;
    }
    void flagSoComUm()
    {
        QFETCH(QVariant, valor);
        QFETCH(bool, esperado);
        AtualizaTodas(Nomes(Flags), valor);
        TDMParametros p;
        for (const auto &[nome, membro] : Flags)
            QVERIFY2(p.*membro == esperado, qPrintable(nome));
    }

    // From 0 to 4 decimal places give that many zeros, and 0 also drops the decimal point. A null
    // or a number outside that range, such as 5 or -1, falls back to two. Pairs like 3 and 0, then
    // 0 and 3, reveal an exchange of the two columns.
    void formatos_data()
    {
        QTest::addColumn<QVariant>("casasValor");
        QTest::addColumn<QVariant>("casasQtde");
        QTest::addColumn<QString>("formatoValor");
        QTest::addColumn<QString>("formatoQtde");
        QTest::newRow("3 e 0") << QVariant(3) << QVariant(0) << u"#,##0.000"_s << u"#,##0"_s;
        QTest::newRow("0 e 3") << QVariant(0) << QVariant(3) << u"#,##0"_s << u"#,##0.000"_s;
        QTest::newRow("1 e 4") << QVariant(1) << QVariant(4) << u"#,##0.0"_s << u"#,##0.0000"_s;
        QTest::newRow("4 e 1") << QVariant(4) << QVariant(1) << u"#,##0.0000"_s << u"#,##0.0"_s;
        QTest::newRow("2 e 2") << QVariant(2) << QVariant(2) << u"#,##0.00"_s << u"#,##0.00"_s;
        QTest::newRow("5 e nulo") << QVariant(5) << QVariant() << u"#,##0.00"_s << u"#,##0.00"_s;
        QTest::newRow("nulo e -1") << QVariant() << QVariant(-1) << u"#,##0.00"_s << u"#,##0.00"_s;
    }
    void formatos()
    {
        QFETCH(QVariant, casasValor);
        QFETCH(QVariant, casasQtde);
        AtualizaConfig(u"QtCasasPedido"_s, casasValor);
        AtualizaConfig(u"QtCasasPedidoQtde"_s, casasQtde);
        TDMParametros p;
        QTEST(p.FormatoValor, "formatoValor");
        QTEST(p.FormatoQuantidade, "formatoQtde");
        // The cost format keeps four places whatever the two columns hold.
        QCOMPARE(p.FormatoCusto, u"#,##0.0000"_s);
    }

    void siglaMinuscula_data()
    {
        QTest::addColumn<QString>("gravada");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("maiusculas") << u"URSALENO"_s << u"ursaleno"_s;
        QTest::newRow("mistas") << u"DorVane"_s << u"dorvane"_s;
        // Needs lower-casing that knows accented letters; one limited to A to Z would leave them
        // in capitals.
        QTest::newRow("acentos") << u"ÇÃO-Ü"_s << u"ção-ü"_s;
        QTest::newRow("ja minuscula") << u"korvane"_s << u"korvane"_s;
    }
    void siglaMinuscula()
    {
        QFETCH(QString, gravada);
        AtualizaConfig(u"DsSigla"_s, gravada);
        TDMParametros p;
        QTEST(p.DsSigla, "esperada");
    }

    void fonteCopiada()
    {
        AtualizaConfig(u"DsLetraSistema"_s, u"Verdana"_s);
        TDMParametros p;
        QCOMPARE(p.DsLetraSistema, u"Verdana"_s);
        QCOMPARE(p.DsFontePadrao, u"Verdana"_s);
    }

    void cidadeDaLinha()
    {
        // City 910 was inserted in initTestCase. Only the code is stored in Config; the name,
        // state and area code must come from the Cidades row it points to.
        AtualizaConfig(u"CdCidade"_s, 910);
        TDMParametros p;
        QCOMPARE(p.CdCidade, 910);
        QCOMPARE(p.DsCidade, u"Campinas"_s);
        QCOMPARE(p.CdEstado, u"SP"_s);
        QCOMPARE(p.DsDDD, u"19"_s);
    }

    void nomeSGBDDaLinha()
    {
        // NomeSGBD is a global that outlives the object, so it is saved here and given back at the
        // end. It is set to another name before each load, to tell a value that was written from
        // one that was already there.
        const QString antes = NomeSGBD;
        NomeSGBD = u"POSTGRES"_s;
        AtualizaConfig(u"DsBancoDados"_s, u"MSSQL"_s);
        TDMParametros p;
        QCOMPARE(NomeSGBD, u"MSSQL"_s);
        // An empty column leaves the name as it was.
        AtualizaConfig(u"DsBancoDados"_s, QVariant());
        NomeSGBD = u"POSTGRES"_s;
        p.CarregaConfiguracoes();
        QCOMPARE(NomeSGBD, u"POSTGRES"_s);
        NomeSGBD = antes;
    }

    void rotulos()
    {
        // The labels are globals too. They start with other words so that the change made by the
        // constructor can be seen.
        RotuloFornecedor = u"Fornecedor"_s;
        RotuloFornecedores = u"Fornecedores"_s;
        TDMParametros p;
        QCOMPARE(RotuloFornecedor, u"Representada"_s);
        QCOMPARE(RotuloFornecedores, u"Representadas"_s);
    }

    void semLinha()
    {
        // The first load has to give a true flag, so that the reload without a row is seen to
        // reset the members and not keep them. An empty table is no error: no message appears, and
        // the formats take their two-place default.
        TDMParametros p;
        QVERIFY(p.InValidaCpfCnpj);
        Executa(u"DELETE FROM Config"_s);
        p.CarregaConfiguracoes();
        QVERIFY(m_mensagens.isEmpty());
        QCOMPARE(p.CdConfiguracao, 0);
        QVERIFY(!p.InValidaCpfCnpj);
        QVERIFY(!p.InTotalPedido);
        QCOMPARE(p.QtDiasClienteFabrica, 0);
        QVERIFY(p.DsVersaoBase.isEmpty());
        QVERIFY(p.DsLetraSistema.isEmpty());
        QCOMPARE(p.FormatoValor, u"#,##0.00"_s);
        QCOMPARE(p.FormatoQuantidade, u"#,##0.00"_s);
        QCOMPARE(p.DtUltimoBackup, DataHoraZero());

        TDMParametros novo;
        QVERIFY(m_mensagens.isEmpty());
        QCOMPARE(novo.CdConfiguracao, 0);
        QVERIFY(!novo.InTotalPedido);
    }

    void semTabela()
    {
        // Declared before p, so p is destroyed first and the table gets its name back last.
        TRenomeia r(u"ALTER TABLE Config RENAME TO ConfigGuardada"_s, u"ALTER TABLE ConfigGuardada RENAME TO Config"_s);
        std::unique_ptr<TDMParametros> p;
        // A missing table must not make the constructor throw, since the program has to start in
        // order to offer the upgrade the message names.
        try {
            p = std::make_unique<TDMParametros>();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        QCOMPARE(m_mensagens.size(), 2);
        QCOMPARE(m_mensagens[0].first, TTipoMensagem::Erro);  // the server's own text
        QVERIFY(m_mensagens[0].second.contains(u"config"_s, Qt::CaseInsensitive));
        QCOMPARE(m_mensagens[1].first, TTipoMensagem::Informacao);
        QCOMPARE(m_mensagens[1].second, MsgBaseDesatualizada);
        QCOMPARE(DMParametros, p.get());
        QCOMPARE(p->DsLetraSistema, u"Tahoma"_s);
        // The fallback font goes only to DsLetraSistema. DsFontePadrao is copied in a load that
        // succeeds, so here it stays empty.
        QVERIFY(p->DsFontePadrao.isEmpty());
        QCOMPARE(p->CdConfiguracao, 0);
        QVERIFY(!p->InValidaCpfCnpj);
        QCOMPARE(p->FormatoValor, u"#,##0.00"_s);
        QCOMPARE(RotuloFornecedor, u"Representada"_s);
    }

    void colunaAusenteMantemCache()
    {
        AtualizaConfig(u"DsNome"_s, u"Korvane Representações"_s);
        AtualizaConfig(u"InWTS"_s, 1);
        AtualizaConfig(u"QtCasasPedido"_s, 3);
        AtualizaConfig(u"DsLetraSistema"_s, u"Arial"_s);
        TDMParametros p;
        QCOMPARE(p.DsLetraSistema, u"Arial"_s);
        {
            // Only the reload runs without the column. The block ends before the checks, so the
            // column is back even if one of them fails.
            TRenomeia r(u"ALTER TABLE Config RENAME COLUMN InWTS TO InWTSAntigo"_s,
                        u"ALTER TABLE Config RENAME COLUMN InWTSAntigo TO InWTS"_s);
            p.CarregaConfiguracoes();
        }
        QCOMPARE(m_mensagens.size(), 2);
        QVERIFY(m_mensagens[0].second.contains(u"InWTS"_s, Qt::CaseInsensitive));
        QCOMPARE(m_mensagens[1].second, MsgBaseDesatualizada);
        QCOMPARE(p.DsNome, u"Korvane Representações"_s);
        // The flag's own column was absent in the reload, so the value comes from the load before
        // it. A failed reload changes DsLetraSistema, which returns to Tahoma, and leaves the
        // other members checked here as they were.
        QVERIFY(p.InWTS);
        QCOMPARE(p.FormatoValor, u"#,##0.000"_s);
        QCOMPARE(p.DsLetraSistema, u"Tahoma"_s);
        QCOMPARE(p.DsFontePadrao, u"Arial"_s);
    }

    void usaModuloExistente()
    {
        AtualizaConfig(u"DsNome"_s, u"Lida pelo módulo"_s);
        // The module takes the row between the two updates. It therefore still holds the first
        // name when p loads, which shows that p read it and not the table.
        TDMConfiguracoes dm;
        AtualizaConfig(u"DsNome"_s, u"Gravada depois"_s);
        TDMParametros p;
        // The row held by the open module is read, and the module stays alive.
        QCOMPARE(p.DsNome, u"Lida pelo módulo"_s);
        QCOMPARE(DMConfiguracoes, &dm);
        QVERIFY(dm.TabConfiguracoes->Active());
    }
};

QTEST_MAIN(TestUDamParametros)
#include "tst_UDamParametros.moc"
