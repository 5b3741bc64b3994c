/*
 * Answers whether a user is barred from a screen, writes audit rows and lists the alerts of the
 * logged-in user. The datasets are created once in the TDireitosParametros constructor; a lookup
 * on one of them closes it, gives it the login connection and fresh parameters, opens it and
 * copies the answer out before closing again. TextoAlertas builds one union of messages, payables
 * and receivables, which feeds either qAlertasMenu, shown through TModeloAlertas, or a paging grid
 * that supplies its own order. Lookups let database errors through, while the audit writer and the
 * order confirmation absorb them and tell the user.
 */
#include "params/UDamParametrosDireitos.h"

#include "session/ULoginSQL.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "data/Sql.h"
#include "data/Transacao.h"

#include <QStringList>

namespace {

// Every dataset of the module runs on the login window's connection; before
// a login exists (tests, tools) on the current one.
TConexao *ConexaoLogin()
{
    // Read again at each use instead of being kept, so a login made after the datasets were built
    // is picked up. This is why the methods below set Conexao just before they open or execute.
    return Login ? &Login->ADOConexao : nullptr;
}

QString Linhas(const QStringList &linhas) { return linhas.join(QLatin1Char('\n')); }

// The payable and the receivable parts differ in the type text, the party
// columns and the join.
QStringList ParteTitulos(const QString &tipo, const QString &colunasParte, const QString &juncao,
                         const QString &condicaoJuncao, bool exibir)
{
    // UNION ALL matches columns by position, so this list must keep the order, count and types of
    // the Alertas part in TextoAlertas; the casts hold the types together. An extended due date
    // replaces the original one: a title due ten days ago but extended to three days ago gives
    // QtDias 3. Titles not yet due are filtered out, so QtDias does not go negative, and a balance
    // of exactly 0.01 counts as settled.
    QStringList l{
        QStringLiteral("SELECT T.CdTitulo AS CdAlerta, CAST('%1' AS VARCHAR(50)) AS DsTipoAlerta,").arg(tipo),
        QStringLiteral(" CAST(T.NrDocumento AS VARCHAR(50)) AS NrDocumento, "
                       "COALESCE(T.DtProrrogacao,T.DtVencimento) AS DtProrrogacao,"),
        QStringLiteral(" CAST(CURRENT_DATE - CAST(COALESCE(T.DtProrrogacao,T.DtVencimento) AS DATE) AS INTEGER) "
                       "AS QtDias,"),
        colunasParte,
        QStringLiteral("FROM Titulos T"),
        juncao,
        condicaoJuncao,
        QStringLiteral("WHERE T.VlSaldo > 0.01"),
        QStringLiteral("  AND COALESCE(T.DtProrrogacao,T.DtVencimento) <= LOCALTIMESTAMP"),
    };
    // A hidden part stays in the union and is narrowed to code 0, which relies on no title having
    // that code. The shape of the result is then the same for any mix of switches.
    if (!exibir)
        l << QStringLiteral("  AND T.CdTitulo = 0");
    return l;
}

// The three flags switch messages, payables and receivables in that order. Pass ordena as false
// when the text becomes a subquery whose reader sorts it.
QString TextoAlertas(bool exibir1, bool exibir2, bool exibir3, bool ordena = true)
{
    QStringList l{
        QStringLiteral("SELECT A.CdAlerta, CAST('Alerta/Mensagem' AS VARCHAR(50)) AS DsTipoAlerta,"),
        QStringLiteral(" CAST(A.DsProcesso AS VARCHAR(50)) AS NrDocumento, A.DtAlerta AS DtProrrogacao,"),
        QStringLiteral(" CAST(NULL AS INTEGER) AS QtDias, CAST(NULL AS NUMERIC(19,4)) AS VlSaldo, "
                       "A.CdUsuarioOrigem AS CdClienteFornecedor,"),
        QStringLiteral(" U.DsUsuario AS DsClienteFornecedor"),
        QStringLiteral("FROM Alertas A"),
        QStringLiteral(" INNER JOIN Usuarios U"),
        QStringLiteral("  ON A.CdUsuarioOrigem = U.CdUsuario"),
        QStringLiteral("WHERE A.DtBaixa IS NULL"),
        QStringLiteral("  AND A.CdUsuarioDestino = :CdUsuario"),
    };
    // The :CdUsuario placeholder remains in the text even when messages are hidden, so callers
    // bind it whatever the switches say.
    if (!exibir1)
        l << QStringLiteral("  AND A.CdAlerta = 0");
    l << QStringLiteral("UNION ALL");
    l << ParteTitulos(QStringLiteral("Contas a Pagar em Aberto"),
                      QStringLiteral(" T.VlSaldo, T.CdFornecedor AS CdClienteFornecedor, "
                                     "F.DsFornecedor AS DsClienteFornecedor"),
                      QStringLiteral(" INNER JOIN Fornecedores F"), QStringLiteral("  ON T.CdFornecedor = F.CdFornecedor"),
                      exibir2);
    l << QStringLiteral("UNION ALL");
    l << ParteTitulos(QStringLiteral("Contas a Receber em Aberto"),
                      QStringLiteral(" T.VlSaldo, T.CdCliente AS CdClienteFornecedor, C.DsCliente AS DsClienteFornecedor"),
                      QStringLiteral(" INNER JOIN Clientes C"), QStringLiteral("  ON T.CdCliente = C.CdCliente"), exibir3);
    // Placed after the last SELECT, the clause sorts the whole union and not just the receivables.
    // It can use these names because the first SELECT defines them as aliases.
    if (ordena)
        l << QStringLiteral("ORDER BY DtProrrogacao, CdClienteFornecedor");
    return Linhas(l);
}

// The codes are compared in upper case only: "I" with "Pedido 10" gives "Inclusao: Pedido 10",
// while "i" or an unknown code returns the description as it came.
QString DescricaoComPrefixo(const QString &operacao, const QString &descricao)
{
    if (operacao == QLatin1String("I"))
        return QStringLiteral("Inclusao: ") + descricao;
    if (operacao == QLatin1String("A"))
        return QStringLiteral("Alteracao: ") + descricao;
    if (operacao == QLatin1String("E"))
        return QStringLiteral("Exclusao: ") + descricao;
    return descricao;
}

} // namespace

// ---------------------------------------------------------------------------
// Alert grid model

const QVector<TModeloAlertas::TColuna> &TModeloAlertas::Colunas()
{
    // The position in this list is the column number used by the model, and Campo must equal an
    // alias in TextoAlertas. A new shown column therefore needs an entry here and an expression in
    // the message and title parts of the query.
    static const QVector<TColuna> colunas{
        {"CdAlerta", QStringLiteral("Código"), QString(), 6},
        {"DsTipoAlerta", QStringLiteral("Tipo Alerta"), QString(), 25},
        {"NrDocumento", QStringLiteral("Documento"), QString(), 15},
        {"DtProrrogacao", QStringLiteral("Vencto."), QStringLiteral("dd/mm/yy"), 8},
        {"QtDias", QStringLiteral("Dias"), QString(), 5},
        {"VlSaldo", QStringLiteral("Saldo Aberto"), QStringLiteral("#,##0.00"), 12},
        {"DsClienteFornecedor", QStringLiteral("Cliente / Fornecedor / Usuário de Origem"), QString(), 45},
    };
    return colunas;
}

TModeloAlertas::TModeloAlertas(TDataSet *dataSet, QObject *pai) : QAbstractTableModel(pai), m_dataSet(dataSet)
{
    // The dataset holds its rows in memory; a reopen is a reset of the grid.
    connect(m_dataSet, &TDataSet::DadosMudaram, this, [this] {
        // Both calls come together because the rows have already changed when the signal arrives.
        // A reset makes attached views drop their old indexes and read the row count again.
        beginResetModel();
        endResetModel();
    });
}

QString TModeloAlertas::Campo(int coluna) const
{
    // An out-of-range column gives an empty name here and width 0 in Largura, so callers need no
    // check of their own.
    return coluna >= 0 && coluna < Colunas().size() ? QString::fromLatin1(Colunas()[coluna].Campo) : QString();
}

int TModeloAlertas::Largura(int coluna) const
{
    return coluna >= 0 && coluna < Colunas().size() ? Colunas()[coluna].Largura : 0;
}

int TModeloAlertas::rowCount(const QModelIndex &pai) const
{
    // A table has no child rows, hence 0 for a valid parent. A closed dataset also counts as
    // empty, which covers the time between Close and Open in AtualizaAlertas.
    return pai.isValid() || !m_dataSet->Active() ? 0 : m_dataSet->RecordCount();
}

int TModeloAlertas::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : int(Colunas().size());
}

QVariant TModeloAlertas::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || !m_dataSet->Active() || indice.column() >= Colunas().size())
        return QVariant();
    // Other roles get an invalid variant, which leaves fonts, colours and the like to the view's
    // defaults.
    if (papel != Qt::DisplayRole && papel != Qt::EditRole && papel != Qt::TextAlignmentRole)
        return QVariant();
    const TColuna &c = Colunas()[indice.column()];
    // The field is found by name, so the order of the SELECT may differ from the order of the
    // grid. A column without a matching field shows as blank.
    TField *campo = m_dataSet->FindField(QString::fromLatin1(c.Campo));
    if (!campo)
        return QVariant();
    const TTipoCampo tipo = campo->Tipo();
    // Alignment follows the field type and not the value, so a null QtDias in a message row is
    // aligned like the numbers around it.
    if (papel == Qt::TextAlignmentRole) {
        const bool numero = CampoInteiro(tipo) || tipo == TTipoCampo::Numerico || tipo == TTipoCampo::Real;
        return int((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    const QVariant v = m_dataSet->ValorNaLinha(indice.row(), campo->Indice());
    // Moeda is a type of this program that generic Qt code cannot compare or edit, so the edit
    // role hands it out as a double. The display role below keeps the original value for the
    // formatter.
    if (papel == Qt::EditRole)
        return v.metaType() == QMetaType::fromType<Moeda>() ? QVariant(v.value<Moeda>().ParaDouble()) : v;
    if (v.isNull())
        return QString();
    // The formatter is shared with TModeloGrade, so both grids show values alike. While none is
    // installed, plain text is used and the column's Formato has no effect.
    return TModeloGrade::Formatador ? TModeloGrade::Formatador(v, tipo, c.Formato) : v.toString();
}

QVariant TModeloAlertas::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel != Qt::DisplayRole)
        return QVariant();
    // Row headers count from 1 while model rows count from 0.
    if (orientacao == Qt::Vertical)
        return secao + 1;
    return secao >= 0 && secao < Colunas().size() ? QVariant(Colunas()[secao].Titulo) : QVariant();
}

// ---------------------------------------------------------------------------
// Rights, audit and alerts

TDireitosParametros::TDireitosParametros()
    : qAlertasMenu(std::make_unique<TQuery>()),
      DSAlertasMenu(std::make_unique<TModeloAlertas>(qAlertasMenu.get())),
      qRestricoesTela(std::make_unique<TQuery>()),
      qContraSenha(std::make_unique<TQuery>()),
      qAtualizaPedido(std::make_unique<TQuery>()),
      spInsereLogAuditoria(std::make_unique<TStoredProc>())
{
    qAlertasMenu->setObjectName(QStringLiteral("qAlertasMenu"));
    // Labels and formats are applied from the column list after an open, when the fields can be
    // looked up. A listed column that the result lacks is skipped.
    qAlertasMenu->AfterOpen = [](TDataSet &ds) {
        for (const TModeloAlertas::TColuna &c : TModeloAlertas::Colunas()) {
            if (TField *f = ds.FindField(QString::fromLatin1(c.Campo))) {
                f->DisplayLabel = c.Titulo;
                f->DisplayFormat = c.Formato;
            }
        }
        // In the title parts these two are computed by the query and are not stored columns, so
        // there is nothing to write an edit back to.
        for (const char *nome : {"DtProrrogacao", "QtDias"})
            if (TField *f = ds.FindField(QString::fromLatin1(nome)))
                f->ReadOnly = true;
    };

    qRestricoesTela->setObjectName(QStringLiteral("qRestricoesTela"));
    // Only the column side is lowered in this text. The names bound to :DsUsuario and :DsTela must
    // already be in lower case, or a restriction would fail to match and the screen would look
    // free.
    qRestricoesTela->SQL = Linhas({
        QStringLiteral("SELECT R.CdUsuario, R.CdTela, R.InAcessar, R.InIncluir, R.InAlterar, R.InExcluir,"),
        QStringLiteral(" R.InConsultar, R.InImprimir, R.InOutras, T.DsTela"),
        QStringLiteral("FROM RestricoesTela R, Usuarios U, Telas T"),
        QStringLiteral("WHERE R.CdUsuario = U.CdUsuario"),
        QStringLiteral("  AND R.CdTela = T.CdTela"),
        QStringLiteral("  AND LOWER(U.DsUsuario) = :DsUsuario"),
        QStringLiteral("  AND LOWER(T.DsTelaInterno) = :DsTela"),
    });

    // Login and screen names compare without regard to case.
    qContraSenha->setObjectName(QStringLiteral("qContraSenha"));
    // Here the SQL lowers both sides, so the name is bound as typed. Should two logins differ only
    // in letter case, the order makes the lowest CdUsuario the first row, which is the one
    // TipoContraSenha reads.
    qContraSenha->SQL = Linhas({
        QStringLiteral("SELECT CdUsuario, DsUsuario, DsNomeCompleto, InContraSenha"),
        QStringLiteral("FROM Usuarios"),
        QStringLiteral("WHERE LOWER(DsUsuario) = LOWER(:DsUsuario)"),
        QStringLiteral("ORDER BY CdUsuario"),
    });

    qAtualizaPedido->setObjectName(QStringLiteral("qAtualizaPedido"));
    qAtualizaPedido->SQL = Linhas({
        QStringLiteral("UPDATE Pedidos"),
        QStringLiteral("SET InConfirmacao = 1"),
        QStringLiteral("WHERE CdPedido = :CdPedido"),
    });

    spInsereLogAuditoria->setObjectName(QStringLiteral("SPInsereLogAuditoria"));
    spInsereLogAuditoria->ProcedureName = QStringLiteral("SPInsereLogAuditoria");
}

TDireitosParametros::~TDireitosParametros() = default;

void TDireitosParametros::InformaStatus(const QString &texto)
{
    // An empty text is not logged but still reaches the hook, so a caller can blank the status
    // line with it.
    if (!texto.isEmpty())
        qWarning("%s", qPrintable(texto));
    if (OnMensagemStatus)
        OnMensagemStatus(texto);
}

bool TDireitosParametros::SemRestricaoTela(const QString &DsUsuario, const QString &DsTela)
{
    TQuery &q = *qRestricoesTela;
    q.Close();
    q.Conexao = ConexaoLogin();
    q.ClearParams();
    q.SetParam(QStringLiteral("DsUsuario"), DsUsuario.toLower());
    q.SetParam(QStringLiteral("DsTela"), DsTela.toLower());
    q.Open();
    // The mere presence of a row restricts the screen; the InAcessar to InOutras switches are not
    // consulted. The result is taken before Close, since the rows are gone afterwards.
    const bool livre = q.IsEmpty();
    q.Close();
    return livre;
}

QSet<QString> TDireitosParametros::TelasRestritas(const QString &DsUsuario)
{
    // Runs on its own query object, so the state of qRestricoesTela is untouched. The returned
    // names are in lower case, and a caller must lower a screen name before looking it up: "TelaX"
    // is found as "telax".
    QSqlQuery q = Executa(Linhas({
                              QStringLiteral("SELECT DISTINCT LOWER(T.DsTelaInterno)"),
                              QStringLiteral("FROM RestricoesTela R, Usuarios U, Telas T"),
                              QStringLiteral("WHERE R.CdUsuario = U.CdUsuario"),
                              QStringLiteral("  AND R.CdTela = T.CdTela"),
                              QStringLiteral("  AND LOWER(U.DsUsuario) = :DsUsuario"),
                          }),
                          {{QStringLiteral("DsUsuario"), DsUsuario.toLower()}}, ConexaoLogin());
    QSet<QString> telas;
    while (q.next())
        telas.insert(q.value(0).toString());
    return telas;
}

int TDireitosParametros::TipoContraSenha(const QString &DsUsuario)
{
    TQuery &q = *qContraSenha;
    q.Close();
    q.Conexao = ConexaoLogin();
    q.ClearParams();
    q.SetParam(QStringLiteral("DsUsuario"), DsUsuario);
    q.Open();
    // Level 0 also stands for an unknown user, so callers cannot tell that case from a user whose
    // level is 0.
    const int nivel = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("InContraSenha")).AsInteger();
    q.Close();
    return nivel;
}

void TDireitosParametros::GravarAuditoria(const QString &DsTabela, const QString &DsChave, const QString &InOperacao,
                                          const QString &DsAuditoria)
{
    TStoredProc &sp = *spInsereLogAuditoria;
    sp.Conexao = ConexaoLogin();
    sp.ClearParams();
    // This parameter works in both directions: it goes in as 0 and comes back as the key of the
    // new row, which is how success is recognised below.
    sp.SetParam(QStringLiteral("@CdAuditoria"), 0);
    sp.SetParam(QStringLiteral("@DtAuditoria"), QDateTime::currentDateTime());
    sp.SetParam(QStringLiteral("@DsTabela"), DsTabela);
    // Whole: the column holds 50 characters, so six-digit keys fit.
    sp.SetParam(QStringLiteral("@DsChave"), DsChave);
    sp.SetParam(QStringLiteral("@DsUsuario"), Login ? Login->DsUsuario : QString());
    sp.SetParam(QStringLiteral("@InOperacao"), InOperacao);
    sp.SetParam(QStringLiteral("@DsAuditoria"), DescricaoComPrefixo(InOperacao, DsAuditoria));

    QString motivo;
    // Ends at the first try that returns a key. Otherwise motivo is overwritten by each failure,
    // so the message after the loop carries the reason of the last one.
    for (int tentativa = 1; tentativa <= 3; ++tentativa) {
        try {
            // A savepoint when the caller is inside a transaction: a failed
            // try must not abort the caller's save.
            TTransacao transacao(sp.Conexao);
            // Set again on each try, so that a value left by an earlier execution cannot pass for
            // a new key.
            sp.SetParam(QStringLiteral("@CdAuditoria"), 0);
            sp.ExecProc();
            transacao.Confirma();
            if (sp.Param(QStringLiteral("@CdAuditoria")).toLongLong() > 0)
                return;
            motivo = QStringLiteral("o procedimento não devolveu a chave do registro.");
            // The pause applies when the procedure ran but returned no key; after an exception the
            // next try starts at once.
            Aguarda(100);
        } catch (const EErro &e) {
            // By the time a handler runs, transacao has been destroyed without Confirma, so the
            // next try begins with a transaction object of its own.
            motivo = e.Mensagem();
        } catch (const std::exception &e) {
            motivo = QString::fromLocal8Bit(e.what());
        }
    }
    // The caller's save stands; the lost audit row is not hidden.
    InformaStatus(QStringLiteral("Auditoria não gravada (%1, chave %2, operação %3): %4")
                      .arg(DsTabela, DsChave, InOperacao, motivo));
}

void TDireitosParametros::AtualizaAlertas()
{
    TQuery &q = *qAlertasMenu;
    q.Close();
    q.Conexao = ConexaoLogin();
    // The switches are part of the SQL text and not parameters, so the text is rebuilt on each
    // refresh to follow the current login. Without a login the three parts are hidden and user 0
    // is bound.
    q.SQL = TextoAlertas(Login && Login->InExibirAlertas1, Login && Login->InExibirAlertas2,
                         Login && Login->InExibirAlertas3);
    q.ClearParams();
    q.SetParam(QStringLiteral("CdUsuario"), Login ? Login->CdUsuario : 0);
    q.Open();
}

void TDireitosParametros::AbreAlertas(TModeloGrade &Grade)
{
    QStringList colunas;
    for (const TModeloAlertas::TColuna &c : TModeloAlertas::Colunas())
        colunas << QString::fromLatin1(c.Campo);
    // Sorts the grid without being shown.
    colunas << QStringLiteral("CdClienteFornecedor");
    // The field must be in the SELECT because the sort passed to Abre names it, so it is fetched
    // and then hidden.
    Grade.OcultaCampos({QStringLiteral("CdClienteFornecedor")});
    // Read by key: the type and code identify an alert, so pages neither
    // overlap nor skip rows.
    const QString sql = QStringLiteral("SELECT %1 FROM (\n%2\n) A")
                            .arg(colunas.join(QStringLiteral(", ")),
                                 TextoAlertas(Login && Login->InExibirAlertas1, Login && Login->InExibirAlertas2,
                                              Login && Login->InExibirAlertas3, false));
    // Titles come from the same list as the model, which keeps both grids alike. Just
    // DtProrrogacao and VlSaldo carry a format; the others are left as the grid has them.
    for (const TModeloAlertas::TColuna &c : TModeloAlertas::Colunas()) {
        Grade.DefineTitulo(QString::fromLatin1(c.Campo), c.Titulo);
        if (!c.Formato.isEmpty())
            Grade.DefineFormato(QString::fromLatin1(c.Campo), c.Formato);
    }
    // CdAlerta alone would not do as a key: code 12 may be a message and also a title. A title
    // with both a supplier and a client appears in two parts as well, and there the type text
    // tells the rows apart.
    Grade.Abre(sql, {QStringLiteral("DsTipoAlerta"), QStringLiteral("CdAlerta")},
               {{QStringLiteral("DtProrrogacao"), false}, {QStringLiteral("CdClienteFornecedor"), false}},
               {{QStringLiteral("CdUsuario"), Login ? Login->CdUsuario : 0}}, ConexaoLogin());
}

void TDireitosParametros::AtualizaConfirmacaoPedido(int CdPedido)
{
    TQuery &q = *qAtualizaPedido;
    q.Close();
    q.Conexao = ConexaoLogin();
    q.ClearParams();
    q.SetParam(QStringLiteral("CdPedido"), CdPedido);
    // An EErro ends here after the message, so the caller gets no sign of the failure and carries
    // on. Other exception types pass through.
    try {
        q.ExecSQL();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Informacao);
    }
}
