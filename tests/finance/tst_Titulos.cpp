// The titles data module on a real database: a new title's defaults, the
// rules before a title is saved (field to focus, message, warnings), the
// balance the server keeps through every change of settlements, settlements
// above the balance refused also when two workstations settle one title at
// once, and the deletion of a title.

#include "UMensagens.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "finance/UDamTitulos.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "support/BancoTeste.h"
#include "support/SessaoTeste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

namespace {
Moeda M(const char *t) { return *Moeda::DeTexto(QLatin1String(t)); }
Moeda Saldo(int titulo)
{
    return Moeda::DeVariant(ValorUnico(QStringLiteral("SELECT VlSaldo FROM Titulos WHERE CdTitulo = :t"),
                                       {{QStringLiteral("t"), titulo}}));
}

// Exit codes of the other workstation.
constexpr int Gravou = 0, Recusou = 2, Falhou = 1;
const QString MsgAcimaSaldo = QStringLiteral("O Valor Baixado é maior que o Saldo do Título !");

// Another workstation: settles title argv[2] by argv[3] through the data
// module. Gravou when saved, Recusou when the server refused it as above
// the balance.
int Trabalhador(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    TLogin login;
    const TParametrosConexao p = TBancoTeste::ParametrosDe(a.value(1));
    login.ADOConexao.DefineGancho([p] { return p; });
    try {
        new TDMParametros(&login);
        TDMTitulos dm;
        dm.CdTituloAtual = a.value(2).toInt();
        dm.AbreTitulo(dm.CdTituloAtual);
        dm.AbreBaixa(0);
        dm.TabBaixas->FieldByName(QStringLiteral("VlBaixado")) = a.value(3);
        dm.TabBaixas->Post();
    } catch (const EErro &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Mensagem()));
        return e.Mensagem().contains(MsgAcimaSaldo) ? Recusou : Falhou;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return Falhou;
    }
    return Gravou;
}
} // namespace

class TestTitulos : public QObject {
    Q_OBJECT
    std::unique_ptr<TSessaoTeste> m_sessao;
    std::unique_ptr<TDMTitulos> m_dm;
    QList<std::pair<TTipoMensagem, QString>> m_mensagens;

    // A saved receivable of client 1 for `valor`, due on `vencimento`.
    int NovoTitulo(const char *valor, QDate vencimento = QDate(2026, 3, 10))
    {
        m_dm->InNatureza = QStringLiteral("C");
        m_dm->InFormaPagamento = 0;
        m_dm->NovoTitulo();
        TQuery &t = *m_dm->TabTitulos;
        t.FieldByName(QStringLiteral("CdCliente")) = 1;
        t.FieldByName(QStringLiteral("VlTitulo")) = QString::fromLatin1(valor);
        t.FieldByName(QStringLiteral("DtEmissao")) = QDateTime(vencimento.addDays(-30), QTime(0, 0));
        t.FieldByName(QStringLiteral("DtVencimento")) = QDateTime(vencimento, QTime(0, 0));
        t.FieldByName(QStringLiteral("DtProrrogacao")) = QDateTime(vencimento, QTime(0, 0));
        t.Post();
        return m_dm->CdTituloAtual;
    }
    // A settlement of `titulo` through the module; its number.
    int Baixa(int titulo, const char *baixado, const char *acrescimo = "0", const char *desconto = "0")
    {
        m_dm->CdTituloAtual = titulo;
        m_dm->AbreTitulo(titulo);
        m_dm->AbreBaixa(0);
        TQuery &b = *m_dm->TabBaixas;
        b.FieldByName(QStringLiteral("VlBaixado")) = QString::fromLatin1(baixado);
        b.FieldByName(QStringLiteral("VlAcrescimo")) = QString::fromLatin1(acrescimo);
        b.FieldByName(QStringLiteral("VlDesconto")) = QString::fromLatin1(desconto);
        b.Post();
        return m_dm->CdBaixaAtual;
    }

private slots:
    void initTestCase()
    {
        m_sessao = std::make_unique<TSessaoTeste>(QStringLiteral("titulos"));
        ExecutaVarios(QStringLiteral(
            "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia) VALUES (1, 'Cliente Um Ltda', 'Um');"
            "INSERT INTO Fornecedores (CdFornecedor, DsFornecedor, DsFantasia) VALUES (1, 'Firma Um SA', 'Firma');"
            "INSERT INTO Filiais (CdFilial, DsFilial, InTipo) VALUES ('01', 'Matriz', 0), ('02', 'Loja', 0);"
            "INSERT INTO Classes (CdClasse, DsClasse, InNatureza, InTipo) VALUES ('1.01', 'Vendas', 'C', 'A');"));
        DefineRoteiroMensagens([this](TTipoMensagem tipo, const QString &texto) {
            m_mensagens.append({tipo, texto});
            return true;
        });
    }
    void cleanupTestCase()
    {
        DefineRoteiroMensagens({});
        m_dm.reset();
        m_sessao.reset();
    }
    void init()
    {
        m_mensagens.clear();
        m_dm = std::make_unique<TDMTitulos>();
        Login->CdFilial.clear();
        Login->CdRevenda = 0;
        DMParametros->CdFilialPadrao = QStringLiteral("01");
        DMParametros->PcJurosMes = M("2.5");
    }
    void cleanup() { m_dm.reset(); }

    // A new title takes the context and the user's or installation's values.
    void Padroes_data()
    {
        QTest::addColumn<QString>("natureza");
        QTest::addColumn<int>("forma");
        QTest::addColumn<QString>("filialUsuario");
        QTest::addColumn<int>("revenda");
        QTest::addColumn<QString>("filial");
        QTest::addColumn<QVariant>("juros");
        QTest::newRow("receber, filial padrão") << "C" << 0 << "" << 0 << "01" << QVariant(QStringLiteral("2.5"));
        QTest::newRow("pagar, sem juros") << "D" << 0 << "" << 0 << "01" << QVariant();
        QTest::newRow("cheque, filial do usuário, revenda") << "C" << 1 << "02" << 7 << "02" << QVariant(QStringLiteral("2.5"));
    }
    void Padroes()
    {
        QFETCH(QString, natureza);
        QFETCH(int, forma);
        QFETCH(QString, filialUsuario);
        QFETCH(int, revenda);
        QFETCH(QString, filial);
        QFETCH(QVariant, juros);
        QCOMPARE(m_dm->InNatureza, QString());
        QCOMPARE(m_dm->InFormaPagamento, -1);
        Login->CdFilial = filialUsuario;
        Login->CdRevenda = revenda;
        m_dm->InNatureza = natureza;
        m_dm->InFormaPagamento = forma;
        m_dm->NovoTitulo();
        auto f = [this](const char *c) -> TField & { return m_dm->TabTitulos->FieldByName(QLatin1String(c)); };
        QCOMPARE(f("CdTitulo").AsInteger(), ValorUnico(QStringLiteral("SELECT COALESCE(MAX(CdTitulo), 0) + 1 FROM Titulos")).toInt());
        QCOMPARE(f("CdFilial").AsString(), filial);
        QCOMPARE(f("InNatureza").AsString(), natureza);
        QCOMPARE(f("InFormaPagamento").AsInteger(), forma);
        QCOMPARE(f("DtEmissao").AsDate(), QDate::currentDate());
        QCOMPARE(f("DtVencimento").AsDate(), QDate::currentDate());
        QVERIFY(f("DtProrrogacao").IsNull());
        for (const char *c : {"InStatus", "InFaturamento", "InPrevisao"})
            QCOMPARE(f(c).Value(), QVariant(0));
        QCOMPARE(f("DsAgrupador").AsString(), QStringLiteral("1"));
        QCOMPARE(f("PcJurosMora").IsNull(), juros.isNull());
        if (!juros.isNull())
            QCOMPARE(f("PcJurosMora").AsMoeda(), M("2.5"));
        QCOMPARE(f("CdRevenda").IsNull(), revenda == 0);
        if (revenda)
            QCOMPARE(f("CdRevenda").AsInteger(), revenda);
        m_dm->TabTitulos->Cancel();
    }

    // The rules before a title is saved, in order: the party of the nature,
    // then the amount; each focuses its field, and nothing is written.
    void Regras_data()
    {
        QTest::addColumn<QString>("natureza");
        QTest::addColumn<QVariant>("cliente");
        QTest::addColumn<QVariant>("fornecedor");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("campo");  // empty: saved
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("gravado");
        const QVariant nulo, um(1);
        QTest::newRow("pagar sem fornecedor") << "D" << um << nulo << "50" << "CdFornecedor" << "Fornecedor não informado(a) !" << "";
        QTest::newRow("receber sem cliente") << "C" << nulo << um << "50" << "CdCliente" << "Cliente não informado(a) !" << "";
        QTest::newRow("parte antes do valor") << "C" << nulo << nulo << "0" << "CdCliente" << "Cliente não informado(a) !" << "";
        QTest::newRow("sem natureza, sem parte") << "" << nulo << nulo << "50" << "" << "" << "50.00";
        QTest::newRow("0,01 recusado") << "C" << um << nulo << "0.01" << "VlTitulo" << "Valor do Título não informado(a) !" << "";
        QTest::newRow("0,014 arredonda para 0,01") << "D" << nulo << um << "0.014" << "VlTitulo" << "Valor do Título não informado(a) !" << "";
        QTest::newRow("0,02 gravado") << "C" << um << nulo << "0.02" << "" << "" << "0.02";
        QTest::newRow("meio centavo sobe") << "D" << nulo << um << "10.005" << "" << "" << "10.01";
    }
    void Regras()
    {
        QFETCH(QString, natureza);
        QFETCH(QVariant, cliente);
        QFETCH(QVariant, fornecedor);
        QFETCH(QString, valor);
        QFETCH(QString, campo);
        QFETCH(QString, mensagem);
        QFETCH(QString, gravado);
        const int antes = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos")).toInt();
        m_dm->InNatureza = natureza;
        m_dm->InFormaPagamento = 0;
        m_dm->NovoTitulo();
        TQuery &t = *m_dm->TabTitulos;
        t.FieldByName(QStringLiteral("CdCliente")) = cliente;
        t.FieldByName(QStringLiteral("CdFornecedor")) = fornecedor;
        t.FieldByName(QStringLiteral("VlTitulo")) = valor;
        t.FieldByName(QStringLiteral("DtProrrogacao")) = QDateTime(QDate::currentDate(), QTime(0, 0));
        if (campo.isEmpty()) {
            t.Post();
            QCOMPARE(m_mensagens.size(), 0);
            QCOMPARE(m_dm->CdTituloAtual, t.FieldByName(QStringLiteral("CdTitulo")).AsInteger());
            QCOMPARE(Moeda::DeVariant(ValorUnico(QStringLiteral("SELECT VlTitulo FROM Titulos WHERE CdTitulo = :t"),
                                                 {{QStringLiteral("t"), m_dm->CdTituloAtual}})),
                     *Moeda::DeTexto(gravado));
            QCOMPARE(Saldo(m_dm->CdTituloAtual), *Moeda::DeTexto(gravado));
            return;
        }
        try {
            t.Post();
            QFAIL("gravou");
        } catch (const EErroValidacao &e) {
            QCOMPARE(e.Campo(), campo);
            QCOMPARE(e.Mensagem(), mensagem);
        }
        QVERIFY(Editando(t));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos")).toInt(), antes);
        t.Cancel();
    }

    // The date warnings are shown and the title is saved all the same; blank
    // codes are stored as null and notes trimmed.
    void AvisosEBrancos()
    {
        m_dm->InNatureza = QStringLiteral("C");
        m_dm->InFormaPagamento = 0;
        m_dm->NovoTitulo();
        TQuery &t = *m_dm->TabTitulos;
        t.FieldByName(QStringLiteral("CdCliente")) = 1;
        t.FieldByName(QStringLiteral("VlTitulo")) = QStringLiteral("100");
        t.FieldByName(QStringLiteral("DtEmissao")) = QDateTime(QDate(2026, 5, 10), QTime(0, 0));
        t.FieldByName(QStringLiteral("DtVencimento")) = QDateTime(QDate(2026, 5, 9), QTime(0, 0));
        t.FieldByName(QStringLiteral("CdClasse")) = QStringLiteral("   ");
        t.FieldByName(QStringLiteral("NrContaDeposito")) = QStringLiteral("  ");
        t.FieldByName(QStringLiteral("DsObservacoes")) = QStringLiteral("  pagar na loja  ");
        t.Post();
        const QList<std::pair<TTipoMensagem, QString>> esperado{
            {TTipoMensagem::Aviso, QStringLiteral("Data de Vencimento é menor que a data de Emissão !")},
            {TTipoMensagem::Aviso, QStringLiteral("Data de Prorrogação é menor que a data de Vencimento !")}};
        QCOMPARE(m_mensagens, esperado);
        const QSqlQuery q = Executa(QStringLiteral("SELECT CdClasse, NrContaDeposito, DsObservacoes FROM Titulos"
                                                   " WHERE CdTitulo = :t"),
                                    {{QStringLiteral("t"), m_dm->CdTituloAtual}});
        QSqlQuery r = q;
        QVERIFY(r.next());
        QVERIFY(r.value(0).isNull());
        QVERIFY(r.value(1).isNull());
        QCOMPARE(r.value(2).toString(), QStringLiteral("pagar na loja"));
    }

    // Calculated fields: the client wins over the supplier; lookups of codes.
    void CamposCalculados()
    {
        m_dm->InNatureza = QString();
        m_dm->NovoTitulo();
        TQuery &t = *m_dm->TabTitulos;
        t.FieldByName(QStringLiteral("CdFornecedor")) = 1;
        t.FieldByName(QStringLiteral("VlTitulo")) = QStringLiteral("300");
        t.FieldByName(QStringLiteral("PcJurosMora")) = QStringLiteral("3");
        t.FieldByName(QStringLiteral("CdClasse")) = QStringLiteral("1.01");
        t.FieldByName(QStringLiteral("DtProrrogacao")) = QDateTime(QDate::currentDate(), QTime(0, 0));
        t.Post();
        m_dm->AbreTitulo(m_dm->CdTituloAtual);
        QCOMPARE(t.FieldByName(QStringLiteral("DsClienteFornecedor")).AsString(), QStringLiteral("Firma Um SA (Firma)"));
        QCOMPARE(t.FieldByName(QStringLiteral("DsClasse")).AsString(), QStringLiteral("Vendas"));
        QCOMPARE(t.FieldByName(QStringLiteral("DsFilial")).AsString(), QStringLiteral("Matriz"));
        QCOMPARE(t.FieldByName(QStringLiteral("DsCartorio")).AsString(), QString());
        // 3 % a month of 300.00 is 0.30 a day; without interest nothing.
        QCOMPARE(m_dm->CalculaMoraDiaria(), M("0.3"));
        t.Edit();
        t.FieldByName(QStringLiteral("CdCliente")) = 1;
        QCOMPARE(t.FieldByName(QStringLiteral("DsClienteFornecedor")).AsString(), QStringLiteral("Cliente Um Ltda (Um)"));
        t.FieldByName(QStringLiteral("PcJurosMora")) = QVariant();
        QCOMPARE(m_dm->CalculaMoraDiaria(), Moeda(0));
        t.Cancel();
        // Without split rows the whole amount and 100 % are left to split.
        Moeda pc;
        QCOMPARE(m_dm->SaldoRateioObras(pc), M("300"));
        QCOMPARE(pc, Moeda(100));
    }

    // A new settlement proposes the extended due date moved back from a
    // weekend to the Friday before, and the whole balance.
    void NovaBaixa_data()
    {
        QTest::addColumn<QDate>("prorrogacao");
        QTest::addColumn<QDate>("data");
        QTest::newRow("domingo") << QDate(2026, 3, 15) << QDate(2026, 3, 13);
        QTest::newRow("sábado") << QDate(2026, 3, 14) << QDate(2026, 3, 13);
        QTest::newRow("segunda") << QDate(2026, 3, 16) << QDate(2026, 3, 16);
    }
    void NovaBaixa()
    {
        QFETCH(QDate, prorrogacao);
        QFETCH(QDate, data);
        const int t = NovoTitulo("250.40", prorrogacao);
        Baixa(t, "100");
        // As the settlement window does: the title read anew, then a new row.
        m_dm->AbreTitulo(t);
        m_dm->AbreBaixa(0);
        TQuery &b = *m_dm->TabBaixas;
        QCOMPARE(b.FieldByName(QStringLiteral("CdTitulo")).AsInteger(), t);
        QCOMPARE(b.FieldByName(QStringLiteral("CdBaixa")).AsInteger(), 2);
        QCOMPARE(b.FieldByName(QStringLiteral("DtBaixa")).AsDate(), data);
        QCOMPARE(b.FieldByName(QStringLiteral("VlBaixado")).AsMoeda(), M("150.4"));
        QCOMPARE(b.FieldByName(QStringLiteral("VlBaixa")).AsMoeda(), M("150.4"));
        b.Cancel();
    }

    // The balance after every insert, change and delete of settlements,
    // through the module and through plain statements alike; what was paid is
    // always recomputed.
    void SaldoAcompanhaBaixas()
    {
        const int t = NovoTitulo("1000.00");
        QCOMPARE(Saldo(t), M("1000"));
        QCOMPARE(Baixa(t, "250.555", "10", "2.5"), 1);  // rounded to 250.56
        QCOMPARE(Saldo(t), M("749.44"));
        QCOMPARE(Moeda::DeVariant(ValorUnico(QStringLiteral("SELECT VlBaixa FROM Baixas WHERE CdTitulo = :t AND CdBaixa = 1"),
                                             {{QStringLiteral("t"), t}})),
                 M("258.06"));
        QCOMPARE(Baixa(t, "300"), 2);
        QCOMPARE(Saldo(t), M("449.44"));
        // A statement that states a wrong amount paid gets it recomputed.
        Executa(QStringLiteral("INSERT INTO Baixas (CdTitulo, CdBaixa, VlBaixado, VlAcrescimo, VlDesconto, VlBaixa)"
                               " VALUES (:t, 3, 49.44, 1, 0, 999)"),
                {{QStringLiteral("t"), t}});
        QCOMPARE(Saldo(t), M("400"));
        QCOMPARE(Moeda::DeVariant(ValorUnico(QStringLiteral("SELECT VlBaixa FROM Baixas WHERE CdTitulo = :t AND CdBaixa = 3"),
                                             {{QStringLiteral("t"), t}})),
                 M("50.44"));
        // Change through the module.
        m_dm->AbreBaixa(2);
        m_dm->TabBaixas->Edit();
        m_dm->TabBaixas->FieldByName(QStringLiteral("VlBaixado")) = QStringLiteral("100");
        m_dm->TabBaixas->Post();
        QCOMPARE(Saldo(t), M("600"));
        // Delete through the module and through a statement.
        m_dm->AbreBaixa(1);
        m_dm->TabBaixas->Delete();
        QCOMPARE(Saldo(t), M("850.56"));
        Executa(QStringLiteral("DELETE FROM Baixas WHERE CdTitulo = :t"), {{QStringLiteral("t"), t}});
        QCOMPARE(Saldo(t), M("1000"));
        // Amounts below zero are refused when written, by any statement; an
        // older row holding one may still have its other columns changed.
        QCOMPARE(Baixa(t, "100"), 1);
        for (const char *mudanca : {"VlBaixado = -1", "VlAcrescimo = -1", "VlDesconto = -0.01", "VlDesconto = 100.01"}) {
            bool recusou = false;
            try {
                Executa(QStringLiteral("UPDATE Baixas SET %1 WHERE CdTitulo = :t").arg(QLatin1String(mudanca)),
                        {{QStringLiteral("t"), t}});
            } catch (const EErro &e) {
                recusou = e.Mensagem().contains(QStringLiteral("negativ"));
            }
            QVERIFY2(recusou, mudanca);
        }
        QCOMPARE(Saldo(t), M("900"));
        ExecutaVarios(QStringLiteral("ALTER TABLE Baixas DISABLE TRIGGER tBaixasAntes;"
                                     " UPDATE Baixas SET VlDesconto = 150, VlBaixa = -50;"
                                     " ALTER TABLE Baixas ENABLE TRIGGER tBaixasAntes;"));
        Executa(QStringLiteral("UPDATE Baixas SET NrCheque = 'ANTIGA' WHERE CdTitulo = :t"), {{QStringLiteral("t"), t}});
        QCOMPARE(ValorUnico(QStringLiteral("SELECT NrCheque FROM Baixas WHERE CdTitulo = :t"), {{QStringLiteral("t"), t}}).toString(),
                 QStringLiteral("ANTIGA"));
        Executa(QStringLiteral("DELETE FROM Baixas WHERE CdTitulo = :t"), {{QStringLiteral("t"), t}});
        QCOMPARE(Saldo(t), M("1000"));
        // Moving a settlement to another title settles both anew.
        const int u = NovoTitulo("80");
        Baixa(t, "70");
        Executa(QStringLiteral("UPDATE Baixas SET CdTitulo = :u WHERE CdTitulo = :t"),
                {{QStringLiteral("u"), u}, {QStringLiteral("t"), t}});
        QCOMPARE(Saldo(t), M("1000"));
        QCOMPARE(Saldo(u), M("10"));
    }

    // Settling more than the balance is refused by the server whichever path
    // writes it; so is lowering the amount below what was settled.
    void AcimaDoSaldo()
    {
        const int t = NovoTitulo("100");
        Baixa(t, "60");
        try {
            Baixa(t, "40.01");
            QFAIL("gravou acima do saldo");
        } catch (const EErroBanco &e) {
            QVERIFY2(e.Mensagem().contains(MsgAcimaSaldo), qPrintable(e.Mensagem()));
        }
        QVERIFY(Editando(*m_dm->TabBaixas));
        m_dm->TabBaixas->Cancel();
        QVERIFY_THROWS_EXCEPTION(EErroBanco, Executa(QStringLiteral("UPDATE Baixas SET VlBaixado = 100.01 WHERE CdTitulo = :t"),
                                                     {{QStringLiteral("t"), t}}));
        QCOMPARE(Saldo(t), M("40"));
        Baixa(t, "40");
        QCOMPARE(Saldo(t), Moeda(0));

        // The amount of a settled title: below the settled part is refused
        // with the field to focus; the balance stays.
        m_dm->AbreTitulo(t);
        m_dm->TabTitulos->Edit();
        m_dm->TabTitulos->FieldByName(QStringLiteral("VlTitulo")) = QStringLiteral("99.99");
        try {
            m_dm->TabTitulos->Post();
            QFAIL("gravou saldo negativo");
        } catch (const EErroValidacao &e) {
            QCOMPARE(e.Campo(), QStringLiteral("VlTitulo"));
            QCOMPARE(e.Mensagem(), QStringLiteral("Valor do Título não pode ser Menor que o Valor já Baixado !"));
        }
        m_dm->TabTitulos->FieldByName(QStringLiteral("VlTitulo")) = QStringLiteral("150");
        m_dm->TabTitulos->Post();
        QCOMPARE(Saldo(t), M("50"));
        QVERIFY_THROWS_EXCEPTION(EErroBanco, Executa(QStringLiteral("UPDATE Titulos SET VlTitulo = 10 WHERE CdTitulo = :t"),
                                                     {{QStringLiteral("t"), t}}));
        // A balance written by hand is put right.
        Executa(QStringLiteral("UPDATE Titulos SET VlSaldo = 7 WHERE CdTitulo = :t"), {{QStringLiteral("t"), t}});
        QCOMPARE(Saldo(t), M("50"));
    }

    // Two workstations settle one title at the same time: the one that comes
    // second waits for the first and is refused when both together would
    // pass the amount; when they fit, both are kept.
    void DuasEstacoes_data()
    {
        QTest::addColumn<QString>("primeira");
        QTest::addColumn<QString>("segunda");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("saldo");
        QTest::newRow("passam juntas") << "60" << "60" << Recusou << "40";
        QTest::newRow("cabem juntas") << "40" << "50" << Gravou << "10";
        QTest::newRow("exatamente o saldo") << "40" << "60" << Gravou << "0";
    }
    void DuasEstacoes()
    {
        QFETCH(QString, primeira);
        QFETCH(QString, segunda);
        QFETCH(int, resultado);
        QFETCH(QString, saldo);
        const int t = NovoTitulo("100");
        std::unique_ptr<QProcess> outra;
        {
            TTransacao tr;
            Baixa(t, primeira.toLatin1().constData());
            // The other workstation starts while this settlement is not yet
            // committed, and must wait for it on the title's row.
            outra = TBancoTeste::IniciaTrabalhador({m_sessao->Banco.NomeBanco(), QString::number(t), segunda});
            QElapsedTimer relogio;
            relogio.start();
            bool esperando = false;
            while (!esperando && relogio.elapsed() < 30000) {
                // The activity view is read once per transaction unless cleared.
                ValorUnico(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
                esperando = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()"
                                                      " AND wait_event_type = 'Lock'")).toInt() > 0;
                if (!esperando)
                    QThread::msleep(50);
                QVERIFY(outra->state() != QProcess::NotRunning || esperando);
            }
            QVERIFY2(esperando, "a outra estação não esperou pelo título");
            tr.Confirma();
        }
        QVERIFY(outra->waitForFinished(60000));
        QCOMPARE(outra->exitCode(), resultado);
        QCOMPARE(Saldo(t), *Moeda::DeTexto(saldo));
        QCOMPARE(Moeda::DeVariant(ValorUnico(QStringLiteral("SELECT SUM(VlBaixado) FROM Baixas WHERE CdTitulo = :t"),
                                             {{QStringLiteral("t"), t}})),
                 M("100") - *Moeda::DeTexto(saldo));
    }

    // Both at once, no one holding: exactly one is kept.
    void DuasEstacoesAoMesmoTempo()
    {
        const int t = NovoTitulo("100");
        const auto a = TBancoTeste::IniciaTrabalhador({m_sessao->Banco.NomeBanco(), QString::number(t), QStringLiteral("70")});
        const auto b = TBancoTeste::IniciaTrabalhador({m_sessao->Banco.NomeBanco(), QString::number(t), QStringLiteral("70")});
        QVERIFY(a->waitForFinished(60000));
        QVERIFY(b->waitForFinished(60000));
        QCOMPARE(QList<int>({a->exitCode(), b->exitCode()}).count(Gravou), 1);
        QCOMPARE(QList<int>({a->exitCode(), b->exitCode()}).count(Recusou), 1);
        QCOMPARE(Saldo(t), M("30"));
    }

    // Deleting: a settled title is refused and keeps everything; otherwise the
    // title goes with its split and invoice links, its installments stay as
    // titles of their own, and the audit row is written.
    void Exclusao()
    {
        ExecutaVarios(QStringLiteral("INSERT INTO Obras (CdObra, DsObra, CdCliente) VALUES (1, 'Obra', 1)"
                                     " ON CONFLICT DO NOTHING;"));
        const int t = NovoTitulo("100");
        const int parcela = NovoTitulo("100");
        const TParametros p{{QStringLiteral("t"), t}, {QStringLiteral("p"), parcela}};
        ExecutaVarios(QStringLiteral("INSERT INTO TitulosObras (CdTitulo, CdObra, PcRateio, VlRateio) VALUES (%1, 1, 100, 100);"
                                     "INSERT INTO NotasTitulos (CdTitulo, CdNotaFiscal) VALUES (%1, 55);"
                                     "UPDATE Titulos SET CdTituloPai = %1 WHERE CdTitulo = %2;")
                          .arg(t)
                          .arg(parcela));
        Baixa(t, "10");
        auto conta = [&p](const char *tabela) {
            return ValorUnico(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CdTitulo = :t").arg(QLatin1String(tabela)), p).toInt();
        };
        try {
            m_dm->ExcluirTitulo(t);
            QFAIL("excluiu título baixado");
        } catch (const EErroBanco &e) {
            QVERIFY2(e.Mensagem().contains(QStringLiteral("Este título possui Baixas, primeira exclua-as !")),
                     qPrintable(e.Mensagem()));
        }
        for (const char *tabela : {"Titulos", "TitulosObras", "NotasTitulos", "Baixas"})
            QCOMPARE(conta(tabela), 1);
        Executa(QStringLiteral("DELETE FROM Baixas WHERE CdTitulo = :t"), p);
        m_dm->ExcluirTitulo(t);
        for (const char *tabela : {"Titulos", "TitulosObras", "NotasTitulos"})
            QCOMPARE(conta(tabela), 0);
        QVERIFY(ValorUnico(QStringLiteral("SELECT CdTituloPai FROM Titulos WHERE CdTitulo = :p"), p).isNull());
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM LogAuditoria WHERE DsTabela = 'Titulos'"
                                           " AND DsChave = :c AND InOperacao = 'E'"),
                            {{QStringLiteral("c"), QString::number(t)}})
                     .toInt(),
                 1);
        // A title that is not there is an error, not a silent success.
        QVERIFY_THROWS_EXCEPTION(EErroBanco, m_dm->ExcluirTitulo(t));
    }

    // All or nothing: when a dependant cannot go, the title stays whole.
    void ExclusaoTudoOuNada()
    {
        const int t = NovoTitulo("100");
        ExecutaVarios(QStringLiteral("INSERT INTO NotasTitulos (CdTitulo, CdNotaFiscal) VALUES (%1, 56);"
                                     "CREATE FUNCTION pg_temp.fnRecusa() RETURNS TRIGGER LANGUAGE plpgsql AS"
                                     " $$ BEGIN RAISE EXCEPTION 'recusado'; END $$;"
                                     "CREATE TRIGGER tRecusa BEFORE DELETE ON Titulos FOR EACH ROW"
                                     " EXECUTE FUNCTION pg_temp.fnRecusa();")
                          .arg(t));
        QVERIFY_THROWS_EXCEPTION(EErroBanco, m_dm->ExcluirTitulo(t));
        Executa(QStringLiteral("DROP TRIGGER tRecusa ON Titulos"));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM NotasTitulos WHERE CdTitulo = :t"),
                            {{QStringLiteral("t"), t}}).toInt(), 1);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM Titulos WHERE CdTitulo = :t"),
                            {{QStringLiteral("t"), t}}).toInt(), 1);
    }
};

int main(int argc, char **argv)
{
    if (TBancoTeste::EhTrabalhador())
        return Trabalhador(argc, argv);
    QApplication app(argc, argv);
    TestTitulos t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_Titulos.moc"
