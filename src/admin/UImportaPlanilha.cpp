/*
 * Imports the rows of a spreadsheet into the database, and builds the dialog that starts, shows
 * and cancels the run. The import reads down to the first row with an empty column A and hands the
 * rows to the subclass's ImportaLinha in batches, one transaction each. A batch is first tried
 * whole, with its log lines and undo steps held back; if the server refuses it, it is rolled back,
 * the undo steps run in reverse and its rows are written again one at a time. Prepara comes before
 * the first row and Libera after the last. The dialog receives log lines and progress through
 * callbacks, and the progress callback's return value carries the cancel request.
 */
#include "UImportaPlanilha.h"
#include "UDamAuxiliar.h"

#include "UAbreJanela.h"
#include "dialogs/USelDiretorio.h"
#include "UMensagens.h"
#include "URotinasBanco.h"
#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "dialogs/UCaixaTexto.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlError>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>


// ---------------------------------------------------------------------------

TComandoImportacao::TComandoImportacao(const QString &sql)
    : m_sql(sql), m_q(ConexaoAtual().Banco())
{
    // Set before the statement runs, so that numeric results are fetched as text and are not
    // rounded through a double.
    m_q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // A statement that cannot be prepared leaves no object behind: the constructor throws with the
    // server's text, or with Qt's own when the server's is blank.
    if (!m_q.prepare(sql)) {
        const QSqlError e = m_q.lastError();
        throw EErroBanco(e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText().trimmed(), sql,
                         e.nativeErrorCode());
    }
}

// Binds the values by name and runs the prepared statement. The query returned is the member
// itself, so its rows last only until the next Executa on the same object.
QSqlQuery &TComandoImportacao::Executa(const TParametros &parametros)
{
    for (const auto &[nome, valor] : parametros.Itens())
        m_q.bindValue(u':' + nome, ValorParaBanco(valor));
    if (!m_q.exec()) {
        const QSqlError e = m_q.lastError();
        QString texto = e.databaseText().trimmed();
        if (texto.isEmpty())
            texto = e.text().trimmed();
        // The connection gets the error code before the throw, so a handler that asks LigacaoCaiu
        // runs after this check.
        ConexaoAtual().VerificaQueda(e.nativeErrorCode());
        throw EErroBanco(texto, m_sql, e.nativeErrorCode());
    }
    return m_q;
}

namespace {
// A value as JSON text: amounts as their exact text, dates as the server
// reads them, texts quoted.
QString Json(const QVariant &valor)
{
    // The same conversion as the binding in Executa, so a value sent in a batch and one sent alone
    // start from the same form. The result is never an empty text: a null gives the word null and
    // an empty string gives two quotes. TAcumulado relies on this, since an empty entry there
    // means that the column was not given.
    const QVariant v = ValorParaBanco(valor);
    if (!v.isValid() || v.isNull())
        return QStringLiteral("null");
    QString t;
    switch (v.metaType().id()) {
    // Whole numbers of these two types go bare; a type without a case here, a double or a bool
    // included, is quoted from its toString().
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::QDateTime:
        t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        break;
    case QMetaType::QDate:
        t = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        break;
    default:
        t = v.toString();
        break;
    }
    QString r;
    r.reserve(t.size() + 2);
    r += u'"';
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        // A quote or backslash inside the text would end or distort the JSON string, so each gets
        // a backslash before it: a"b becomes a\"b.
        if (u == u'"' || u == u'\\') {
            r += u'\\';
            r += c;
        } else if (u < 0x20) {
            r += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        } else {
            r += c;
        }
    }
    r += u'"';
    return r;
}

} // namespace

// Adds one row to the batch, or merges it into the row already there under the same key, so Texto
// gives one object per key. If key 7 comes first with a name and a city and later with only a
// name, the later name wins and the city stays.
void TImportacaoPlanilha::TAcumulado::Poe(int chave, const TParametros &p, const QStringList &mantidos)
{
    const auto existente = Posicao.constFind(chave);
    // Works on a copy of the earlier row, put back at the end; a new key starts from an empty
    // list.
    QStringList linha = existente != Posicao.cend() ? Linhas.at(existente.value()) : QStringList();
    int posicao = 0;
    for (const auto &[nome, valor] : p.Itens()) {
        // The rows of a batch name their columns in the same order: found
        // at their place, else by name.
        qsizetype k = posicao < Colunas.size() && Colunas[posicao] == nome ? posicao : Colunas.indexOf(nome);
        ++posicao;
        // A column not seen before goes at the end of both lists, which must grow together because
        // index k serves both. Rows stored earlier stay shorter, and Texto stops at each row's own
        // length.
        if (k < 0) {
            k = Colunas.size();
            Colunas << nome;
            // PostgreSQL folds unquoted column names to lower case while JSON keys are
            // case-sensitive, so the key is kept already folded.
            Chaves << nome.toLower();
        }
        // The gap is filled with empty texts, the mark for "not given": a row that names only
        // columns 0 and 3 gets empty entries at 1 and 2.
        if (linha.size() <= k)
            linha.resize(k + 1);
        // Kept when the later row leaves them empty (the other document,
        // an unnamed city), as the update of a single row does.
        if ((!valor.isValid() || valor.isNull()) && !linha[k].isEmpty() && mantidos.contains(nome))
            continue;
        linha[k] = Json(valor);
    }
    if (existente != Posicao.cend()) {
        Linhas[existente.value()] = linha;
    } else {
        // Read before the append, when the size is still the index the new row is about to take.
        Posicao.insert(chave, int(Linhas.size()));
        Linhas.append(linha);
    }
}

// Builds the batch as a JSON array with one object per row, such as [{"a":1,"b":"X"},{"a":2}]; an
// empty batch gives []. The keys are written without escaping, so column names must hold no quotes
// or backslashes.
QString TImportacaoPlanilha::TAcumulado::Texto() const
{
    QString r;
    r += u'[';
    for (qsizetype l = 0; l < Linhas.size(); ++l) {
        if (l > 0)
            r += u',';
        r += u'{';
        // A flag rather than a test on k, because the first columns of a row may be skipped and
        // the comma must not depend on them.
        bool primeiro = true;
        const QStringList &linha = Linhas[l];
        for (qsizetype k = 0; k < linha.size(); ++k) {
            // A column not given is left out of the object altogether, which differs from a column
            // given as null.
            if (linha[k].isEmpty())
                continue;
            if (!primeiro)
                r += u',';
            primeiro = false;
            r += u'"';
            r += Chaves[k];
            r += QStringLiteral("\":");
            r += linha[k];
        }
        r += u'}';
    }
    r += u']';
    return r;
}

// ---------------------------------------------------------------------------

TImportacaoPlanilha::~TImportacaoPlanilha() = default;

// Trims first, so blanks at the ends do not use up the width: "  ABCDE " cut to 3 gives "ABC". A
// width of zero or less means no limit.
QString TImportacaoPlanilha::Corta(const QString &texto, int largura)
{
    const QString t = texto.trimmed();
    return largura > 0 && t.size() > largura ? t.left(largura) : t;
}

// Makes texts comparable by dropping trailing blanks and upper-casing the rest. Leading blanks
// count: " Ana  " becomes " ANA", which differs from "ANA".
QString TImportacaoPlanilha::Chave(const QString &texto)
{
    QString t = texto;
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t.toUpper();
}

// An empty text becomes a null that still has the string type. A text of blanks is not empty and
// passes unchanged, so callers trim beforehand if blanks should count as nothing.
QVariant TImportacaoPlanilha::Texto(const QString &texto)
{
    return texto.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(texto);
}

// Inserts a row under the next key and returns that key, or 0 when the insert was refused. The
// caller's proximo holds the next key, 0 meaning none drawn: if 120 is drawn, the row gets 120,
// proximo becomes 121, and the next call uses 121 without asking the server. The undo steps keep a
// reference to proximo, so it must outlive the batch, as a member does and a local would not.
int TImportacaoPlanilha::InsereComChave(const QString &tabela, const QString &coluna, int &proximo,
                                        const std::function<void(int)> &insere)
{
    // A row tried again undoes the key lock taken inside it, so the first
    // key is read again then.
    const int antes = proximo;
    if (proximo == 0) {
        proximo = ReservaChaves(tabela, coluna);
        // Registered before the insert, because while m_linhaInteira is on a refused insert leaves
        // by exception and the lines below are not reached.
        AoDesfazer([&proximo] { proximo = 0; });
    }
    const int cd = proximo;
    // False comes back only in the step-by-step pass; while m_linhaInteira is on, Grava lets the
    // exception through.
    if (!Grava([&] { insere(cd); })) {
        // A key another writer took meanwhile is not tried again: the next
        // row draws anew.
        proximo = 0;
        return 0;
    }
    // If the batch or row is undone after this insert, the counter must go back with it: a proximo
    // raised from 121 to 122 returns to 121.
    AoDesfazer([&proximo, antes] { proximo = antes; });
    proximo = cd + 1;
    return cd;
}

// Keeps a step that restores in-memory state if the writes around it are rolled back. Outside the
// whole-batch or whole-row pass nothing is kept, since no replay follows there, so callers may
// register steps without checking the mode.
void TImportacaoPlanilha::AoDesfazer(std::function<void()> desfaz)
{
    if (m_linhaInteira)
        m_desfazer.push_back(std::move(desfaz));
}

// While m_linhaInteira is on, lines wait in m_logPendente, because a refused batch or row is run
// again and would log them twice. They are passed on when the attempt stands and dropped when it
// is undone.
void TImportacaoPlanilha::AdicionaLog(const QString &linha)
{
    if (m_linhaInteira) {
        m_logPendente << linha;
        return;
    }
    Log << linha;
    if (OnLog)
        OnLog(linha);
}

namespace {
// Tells a lost connection from a refused write. SQLSTATE class 08 covers connection errors and 57P
// server shutdowns, such as 57P01. Writing the rows again cannot help in these cases, so the
// callers throw the error on and the import stops.
bool LigacaoCaiu(const EErroBanco &e)
{
    const QString estado = e.CodigoEstado();
    return !ConexaoAtual().Conectado() || ConexaoAtual().TransacaoPerdida() || estado.startsWith(QLatin1String("08"))
           || estado.startsWith(QLatin1String("57P"));
}
} // namespace

// Runs one write in one of two ways. With m_linhaInteira on, a database error passes straight
// through to ImportarPlanilha, which undoes and replays. With it off, the write has a TTransacao
// of its own, and a refusal is logged and returned as false so that the rest of the row can go on.
// A lost connection is thrown on either way.
bool TImportacaoPlanilha::Grava(const std::function<void()> &escrita)
{
    if (m_linhaInteira) {
        escrita();
        return true;
    }
    try {
        TTransacao ponto;
        escrita();
        ponto.Confirma();
        return true;
    } catch (const EErroBanco &e) {
        if (LigacaoCaiu(e))
            throw;
        // One line per refusal, the server's detail kept; a refusal of the
        // login's rights in words instead of the server's English.
        if (e.CodigoEstado() == QLatin1String("42501")) {
            AdicionaLog(TextoRecusa(e));
            // On a line of its own: the log does not wrap.
            if (const QString dica = DicaPermissao(); !dica.isEmpty())
                AdicionaLog(dica);
        } else {
            AdicionaLog(e.Mensagem().simplified());
        }
        return false;
    }
}

int TImportacaoPlanilha::ReservaChaves(const QString &tabela, const QString &coluna)
{
    // The key routine's lock lasts until the batch that wrote the key commits.
    return ProximoCodigo(tabela, coluna);
}

// Returns the message for a row holding formulas without a stored value, or an empty text when the
// row can be imported. Only the first Colunas() columns are checked. Row indexes start at 0, so
// index 4 is reported as "Linha 5".
QString TImportacaoPlanilha::FormulaSemValor(const TLeitorPlanilha &planilha, int linha) const
{
    QStringList celulas;
    for (int c = 0; c < Colunas(); ++c)
        if (planilha.SemValor(linha, c))
            celulas << TLeitorPlanilha::NomeCelula(linha, c);
    if (celulas.isEmpty())
        return QString();
    return QStringLiteral("Linha %1 não importada: a célula %2 tem fórmula sem valor calculado"
                          " (abra a planilha no Excel e salve-a de novo).")
        .arg(linha + 1)
        .arg(celulas.join(QStringLiteral(", ")));
}

// Runs the whole import. The callbacks and PularPrimeiraLinha must be set before the call. A
// missing or unreadable file throws EErro, refused rows are logged and counted in QtErros, and a
// lost connection is thrown on after Libera.
void TImportacaoPlanilha::ImportarPlanilha(const QString &arquivo)
{
    Log.clear();
    QtImportados = QtErros = m_gravadosConfirmados = 0;
    Cancelada = false;
    // Sent before the file is checked, so that a failure to open it does not leave the range of an
    // earlier run on the progress bar.
    if (OnMaximo)
        OnMaximo(0);
    if (arquivo.trimmed().isEmpty() || !QFileInfo(arquivo).isFile())
        throw EErro(QStringLiteral("Arquivo inexistente !"));

    AdicionaLog(QStringLiteral("Arquivo utilizado: ") + arquivo + QStringLiteral("..."));
    TLeitorPlanilha planilha;
    planilha.Colunas = Colunas();
    // Column A ends the sheet; a formula there without its value is a row
    // to report, not the end.
    const auto fim = [&planilha](int linha) {
        // The loops further down test this alone, without Linhas(), so they rely on a row past the
        // end giving an empty cell and no formula.
        return planilha.Celula(linha, 0).trimmed().isEmpty() && !planilha.SemValor(linha, 0);
    };
    int total = 0;
    try {
        planilha.Abre(arquivo);
        while (total < planilha.Linhas() && !fim(total))
            ++total;
    } catch (const EErro &e) {
        throw EErro(QStringLiteral("Não foi possível abrir o arquivo ! (") + e.Mensagem() + u')');
    } catch (const std::bad_alloc &) {
        throw EErro(QStringLiteral("Não foi possível abrir o arquivo ! (falta memória para ler a planilha)"));
    }
    // With ten filled rows and a heading, primeira is 1 and the maximum 9; an empty sheet would
    // give -1, hence the lower limit of 0.
    const int primeira = PularPrimeiraLinha ? 1 : 0;
    if (OnMaximo)
        OnMaximo(std::max(total - primeira, 0));

    AdicionaLog(QStringLiteral("Importando Arquivo..."));
    if (fim(primeira)) {
        // Say why nothing is read rather than report an empty success.
        if (planilha.Linhas() > primeira) {
            const QString texto = QStringLiteral("A coluna A (%1) da linha %2 está vazia: a importação termina na primeira"
                                           " linha com a coluna A vazia, e nenhuma linha foi lida.")
                                .arg(TituloColunaA())
                                .arg(primeira + 1);
            AdicionaLog(texto);
            // On a line of its own: the log does not wrap.
            if (const QString dica = DicaColunaA(); !dica.isEmpty())
                AdicionaLog(dica);
        } else {
            AdicionaLog(QStringLiteral("A planilha não tem linhas a importar."));
        }
    }
    // Ends one past the last row to import, so Prepara gets the range from primeira up to but not
    // including fimLinhas. With nothing to import the range is empty, and Prepara and Libera still
    // run.
    int fimLinhas = primeira;
    while (!fim(fimLinhas))
        ++fimLinhas;
    Prepara(planilha, primeira, fimLinhas);
    // A row as the import tries it alone: all its writes under one savepoint;
    // a row the server refuses in part is undone and written again step by
    // step, so that each refused write is logged and the rest kept.
    const auto linhaSozinha = [&](int linha) {
        const QString semValor = FormulaSemValor(planilha, linha);
        if (!semValor.isEmpty()) {
            AdicionaLog(semValor);
            return 0;
        }
        ExecutaVarios(QStringLiteral("SAVEPOINT importa_linha"));
        m_desfazer.clear();
        m_logPendente.clear();
        // Only m_linhaInteira is on here, not m_emLote: no DescarregaLote follows this pass, so
        // the row's writes cannot wait for one.
        m_linhaInteira = true;
        int r = 0;
        try {
            r = ImportaLinha(planilha, linha);
            // Cleared before the waiting lines are passed on, otherwise AdicionaLog would put them
            // back in the waiting list.
            m_linhaInteira = false;
            for (const QString &l : std::exchange(m_logPendente, {}))
                AdicionaLog(l);
        } catch (const EErroBanco &e) {
            m_linhaInteira = false;
            if (LigacaoCaiu(e))
                throw;
            // After an error PostgreSQL rejects further commands in the transaction until it is
            // rolled back to a savepoint. The savepoint itself survives this, so the RELEASE below
            // is valid on both paths.
            ExecutaVarios(QStringLiteral("ROLLBACK TO SAVEPOINT importa_linha"));
            // Newest first, so a counter changed twice ends at its oldest value.
            for (auto it = m_desfazer.rbegin(); it != m_desfazer.rend(); ++it)
                (*it)();
            m_logPendente.clear();
            // The second pass, with m_linhaInteira off: Grava now keeps each accepted write, and
            // each refusal goes straight to the log.
            r = ImportaLinha(planilha, linha);
        } catch (...) {
            m_linhaInteira = false;
            throw;
        }
        ExecutaVarios(QStringLiteral("RELEASE SAVEPOINT importa_linha"));
        return r;
    };
    // Rows are written in batches, each batch one transaction: the keys drawn
    // for it stay locked only until it commits, so the other workstations'
    // saves wait a batch at most, never the whole import. A batch is first
    // written whole, with no savepoint per row; only a batch the server
    // refuses is undone and written again row by row up to the refused row.
    QElapsedTimer relogioLote;
    // Counts each row once, on its first pass; rows written again by linhaSozinha do not move the
    // progress.
    int posicao = 0;
    try {
        for (int linha = primeira; !fim(linha) && !Cancelada;) {
            TTransacao lote;
            // Undoing a batch goes back to this point: rolling the whole
            // transaction back would also drop the prepared statements.
            ExecutaVarios(QStringLiteral("SAVEPOINT importa_lote"));
            const int inicio = linha;
            // recusada is the last row to write again, -1 while the batch stands.
            int importados = 0, erros = 0, recusada = -1;
            // A positive result counts as imported and 0 as an error; a negative one counts as
            // neither.
            const auto conta = [&](int r) {
                if (r > 0)
                    ++importados;
                else if (r == 0)
                    ++erros;
            };
            m_desfazer.clear();
            m_logPendente.clear();
            m_linhaInteira = true;
            m_emLote = true;
            relogioLote.start();
            try {
                // A batch ends with the sheet, at LinhasPorLote rows or after MsPorLote
                // milliseconds, whichever comes first. The clock is read only between rows, so one
                // slow row can overrun it.
                for (; !fim(linha) && linha - inicio < LinhasPorLote && relogioLote.elapsed() < MsPorLote;) {
                    const QString semValor = FormulaSemValor(planilha, linha);
                    if (semValor.isEmpty()) {
                        conta(ImportaLinha(planilha, linha));
                    } else {
                        AdicionaLog(semValor);
                        conta(0);
                    }
                    // Moved on only after the row went through. When ImportaLinha throws, linha is
                    // therefore still the refused row, while after the loop it is one past the
                    // last row tried; the two assignments to recusada depend on this.
                    ++linha;
                    if (OnProgresso && !OnProgresso(++posicao)) {
                        Cancelada = true;
                        break;
                    }
                }
                if (!Cancelada) {
                    try {
                        // Sends the writes gathered for the batch, still inside its savepoint, so
                        // a refusal here can be undone like one from a row. A cancelled batch
                        // skips it, since it will be undone anyway.
                        DescarregaLote();
                    } catch (const EErroBanco &e) {
                        if (LigacaoCaiu(e))
                            throw;
                        // Which row the server refused is not known: the
                        // whole batch is written again row by row.
                        recusada = linha - 1;
                    }
                }
            } catch (const EErroBanco &e) {
                m_linhaInteira = m_emLote = false;
                DescartaLote();
                if (LigacaoCaiu(e))
                    throw;
                recusada = linha;
                // The refused row left the loop before its progress call, so it is counted here,
                // and a cancel may be picked up here too.
                if (OnProgresso && !OnProgresso(++posicao))
                    Cancelada = true;
            } catch (...) {
                m_linhaInteira = m_emLote = false;
                DescartaLote();
                throw;
            }
            // Finished, cancelled and refused batches all pass here. After a refused row
            // DescartaLote has already run in the catch, so it must accept being called with
            // nothing gathered.
            m_linhaInteira = m_emLote = false;
            DescartaLote();
            if (Cancelada) {
                // The rows read are logged; their batch is undone with its
                // transaction.
                for (const QString &l : std::exchange(m_logPendente, {}))
                    AdicionaLog(l);
                break;
            }
            if (recusada < 0) {
                for (const QString &l : std::exchange(m_logPendente, {}))
                    AdicionaLog(l);
                lote.Confirma();
            } else {
                ExecutaVarios(QStringLiteral("ROLLBACK TO SAVEPOINT importa_lote"));
                for (auto it = m_desfazer.rbegin(); it != m_desfazer.rend(); ++it)
                    (*it)();
                m_desfazer.clear();
                m_logPendente.clear();
                ConfirmaLote();  // the keys drawn went with the batch
                importados = erros = 0;
                // Rows after recusada were not tried yet. If a batch starting at 100 is refused at
                // row 130, rows 100 to 130 are written singly and the next batch starts at 131.
                // OnProgresso is not called meanwhile, so a cancel waits for the next batch.
                for (int l = inicio; l <= recusada; ++l)
                    conta(linhaSozinha(l));
                lote.Confirma();
                linha = recusada + 1;
            }
            // Added only after Confirma, so the totals cover committed batches and leave out one
            // that was cancelled or threw.
            QtImportados += importados;
            QtErros += erros;
            AoConfirmarLote();
        }
        Libera();
    } catch (...) {
        m_linhaInteira = false;
        Libera();
        throw;
    }
    if (Cancelada) {
        // The batches committed before stay.
        AdicionaLog(QStringLiteral("Importação cancelada: %1 linha(s) gravada(s) até o último lote confirmado.")
                        .arg(m_gravadosConfirmados));
        return;
    }
    AdicionaLog(QStringLiteral("Concluído: %1 importado(s), %2 erro(s).").arg(QtImportados).arg(QtErros));
}

// Must follow the update of QtImportados, since the count stored here is the one the cancel
// message quotes. ConfirmaLote then lets the subclass forget its drawn keys, whose lock ended with
// the commit.
void TImportacaoPlanilha::AoConfirmarLote()
{
    m_gravadosConfirmados = QtImportados;
    ConfirmaLote();
}

// ---------------------------------------------------------------------------

TSelImportacaoPlanilha::TSelImportacaoPlanilha(QWidget *dono, const QString &titulo, const QStringList &titulosColunas)
    : QDialog(dono)
{
    setWindowTitle(titulo);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPointSize(font().pointSize());
    setFont(fonte);
    auto *raiz = new QVBoxLayout(this);

    // A hidden group takes no room in the layout, so the dialog shows no gap unless a subclass
    // fills and shows it.
    gbParametros = new QGroupBox(QStringLiteral(" Parâmetros "), this);
    gbParametros->setObjectName(QStringLiteral("gbParametros"));
    gbParametros->hide();
    raiz->addWidget(gbParametros);

    auto *gArquivo = new QGridLayout;
    auto *lbArquivo = new QLabel(QStringLiteral("&Arquivo"), this);
    EditArquivo = new QLineEdit(this);
    EditArquivo->setObjectName(QStringLiteral("EditArquivo"));
    lbArquivo->setBuddy(EditArquivo);
    sbArquivo = new QToolButton(this);
    sbArquivo->setObjectName(QStringLiteral("sbArquivo"));
    sbArquivo->setText(QStringLiteral("..."));
    sbArquivo->setToolTip(QStringLiteral("Procurar a planilha"));
    sbArquivo->setFocusPolicy(Qt::NoFocus);
    EditPlanilha = new QLineEdit(QStringLiteral("Planilha Excel"), this);
    EditPlanilha->setObjectName(QStringLiteral("EditPlanilha"));
    EditPlanilha->setReadOnly(true);
    EditPlanilha->setFocusPolicy(Qt::NoFocus);
    EditPlanilha->setFixedWidth(110);
    EditPlanilha->setStyleSheet(QStringLiteral("color: red;"));
    gArquivo->addWidget(lbArquivo, 0, 0);
    gArquivo->addWidget(EditArquivo, 0, 1);
    gArquivo->addWidget(sbArquivo, 0, 2);
    gArquivo->addWidget(EditPlanilha, 0, 3);
    cbPularLinha = new QCheckBox(QStringLiteral("Pular primeira linha"), this);
    cbPularLinha->setObjectName(QStringLiteral("cbPularLinha"));
    cbPularLinha->setChecked(true);
    gArquivo->addWidget(cbPularLinha, 1, 1);
    raiz->addLayout(gArquivo);

    auto *lbAtencao = new QLabel(QStringLiteral("Atenção à Ordem das Colunas"), this);
    lbAtencao->setObjectName(QStringLiteral("lbAtencao"));
    lbAtencao->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    raiz->addWidget(lbAtencao);
    gdFormato = new QTableWidget(2, int(titulosColunas.size()), this);
    gdFormato->setObjectName(QStringLiteral("gdFormato"));
    gdFormato->horizontalHeader()->hide();
    gdFormato->verticalHeader()->hide();
    gdFormato->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gdFormato->setFocusPolicy(Qt::NoFocus);
    QFont pequena = gdFormato->font();
    pequena.setPointSize(7);
    gdFormato->setFont(pequena);
    // The first row of the grid shows the column letters, 0 giving A and 15 giving P. A single
    // letter is enough for up to 26 columns.
    for (int c = 0; c < titulosColunas.size(); ++c) {
        auto *letra = new QTableWidgetItem(QString(QChar(u'A' + c)));
        letra->setTextAlignment(Qt::AlignCenter);
        gdFormato->setItem(0, c, letra);
        gdFormato->setItem(1, c, new QTableWidgetItem(titulosColunas.at(c)));
    }
    gdFormato->resizeColumnsToContents();
    gdFormato->resizeRowsToContents();
    // Exactly two rows plus the frame, with room for the horizontal scroll bar so that it does not
    // cover the titles when the columns are wider than the dialog.
    gdFormato->setFixedHeight(gdFormato->rowHeight(0) + gdFormato->rowHeight(1) + 2 * gdFormato->frameWidth()
                              + gdFormato->horizontalScrollBar()->sizeHint().height());
    raiz->addWidget(gdFormato);

    btnProcessar = new QPushButton(QStringLiteral("PROCESSAR / IMPORTAR"), this);
    btnProcessar->setObjectName(QStringLiteral("btnProcessar"));
    btnProcessar->setAutoDefault(true);
    raiz->addWidget(btnProcessar);

    auto *gbStatus = new QGroupBox(QStringLiteral("Status"), this);
    auto *vStatus = new QVBoxLayout(gbStatus);
    auto *hProgresso = new QHBoxLayout;
    pbStatus = new QProgressBar(gbStatus);
    pbStatus->setObjectName(QStringLiteral("pbStatus"));
    ZeraProgresso();
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), gbStatus);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(true);
    btnCancelar->setEnabled(false);
    hProgresso->addWidget(pbStatus, 1);
    hProgresso->addWidget(btnCancelar);
    vStatus->addLayout(hProgresso);
    lbEstimativa = new QLabel(gbStatus);
    lbEstimativa->setObjectName(QStringLiteral("lbEstimativa"));
    vStatus->addWidget(lbEstimativa);
    mmLog = new QPlainTextEdit(gbStatus);
    mmLog->setObjectName(QStringLiteral("mmLog"));
    mmLog->setReadOnly(true);
    mmLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    vStatus->addWidget(mmLog);
    raiz->addWidget(gbStatus, 1);

    auto *hBotoes = new QHBoxLayout;
    btnSalvarLog = new QPushButton(QStringLiteral("&Salvar Log em Arquivo"), this);
    btnSalvarLog->setObjectName(QStringLiteral("btnSalvarLog"));
    btnSalvarLog->setAutoDefault(true);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(true);
    hBotoes->addWidget(btnSalvarLog);
    hBotoes->addStretch(1);
    hBotoes->addWidget(btnFechar);
    raiz->addLayout(hBotoes);

    connect(btnProcessar, &QPushButton::clicked, this, &TSelImportacaoPlanilha::btnProcessarClick);
    connect(btnSalvarLog, &QPushButton::clicked, this, &TSelImportacaoPlanilha::btnSalvarLogClick);
    connect(btnFechar, &QPushButton::clicked, this, &TSelImportacaoPlanilha::btnFecharClick);
    // Only sets a flag. The import sees it when OnProgresso next returns, so the row in hand is
    // always finished first.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { m_cancelar = true; });
    connect(sbArquivo, &QToolButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Planilha"), PastaInicialArquivos(EditArquivo->text()),
                                                       QStringLiteral("Planilhas (*.xlsx *.xls *.csv)"));
        // An empty name means that the file dialog was cancelled; the path already typed then
        // stays.
        if (!f.isEmpty())
            EditArquivo->setText(QDir::toNativeSeparators(f));
    });
    resize(860, 600);
}

TSelImportacaoPlanilha::~TSelImportacaoPlanilha() = default;

// Splitting an empty text would give one empty line, so an empty log is returned as an empty list.
QStringList TSelImportacaoPlanilha::LinhasLog() const
{
    const QString t = mmLog->toPlainText();
    return t.isEmpty() ? QStringList() : t.split(u'\n');
}

void TSelImportacaoPlanilha::ZeraProgresso()
{
    // An empty range would show the busy animation.
    pbStatus->setRange(0, 1);
    pbStatus->setValue(0);
}

// Cancel is enabled exactly when the others are not. The import handles events while it runs, so
// leaving btnProcessar enabled would let a second import start inside the first.
void TSelImportacaoPlanilha::HabilitaBotoes(bool sim)
{
    btnSalvarLog->setEnabled(sim);
    btnProcessar->setEnabled(sim);
    btnFechar->setEnabled(sim);
    btnCancelar->setEnabled(!sim);
}

// Confere throws EErro when the entries are not acceptable, and this happens before the old log is
// cleared or a button changes. The import then runs in this same call, kept responsive by the
// progress callback.
void TSelImportacaoPlanilha::btnProcessarClick()
{
    try {
        Confere();
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        return;
    }
    HabilitaBotoes(false);
    mmLog->clear();
    m_cancelar = false;
    bool concluida = false, cancelada = false;
    try {
        std::unique_ptr<TImportacaoPlanilha> imp = CriaImportacao();
        imp->PularPrimeiraLinha = cbPularLinha->isChecked();
        imp->OnLog = [this](const QString &linha) { mmLog->appendPlainText(linha); };
        imp->OnMaximo = [this](int maximo) {
            if (maximo <= 0) {
                ZeraProgresso();
                return;
            }
            pbStatus->setRange(0, maximo);
            pbStatus->setValue(0);
        };
        QElapsedTimer relogio;
        relogio.start();
        imp->OnProgresso = [this, &relogio](int posicao) {
            // Limited to the maximum because QProgressBar ignores values outside its range.
            pbStatus->setValue(std::min(posicao, pbStatus->maximum()));
            // The estimate follows the pace so far, once there is a pace.
            const qint64 ms = relogio.elapsed();
            const int faltam = pbStatus->maximum() - posicao;
            if (posicao > 0 && ms >= 500 && faltam > 0) {
                // Time so far times rows left over rows done, rounded up to whole seconds: 30 of
                // 100 rows in 2000 ms give 2000 * 70 / 30 = 4666 ms, shown as 5 s. The test on
                // posicao above keeps the divisor from being zero.
                const qint64 restam = (ms * faltam / posicao + 999) / 1000;
                lbEstimativa->setText(QStringLiteral("%1 de %2 linhas, cerca de %3 restante(s)")
                                          .arg(posicao)
                                          .arg(pbStatus->maximum())
                                          .arg(restam >= 60 ? QStringLiteral("%1 min %2 s").arg(restam / 60).arg(restam % 60)
                                                            : QStringLiteral("%1 s").arg(restam)));
            } else {
                lbEstimativa->setText(QStringLiteral("%1 de %2 linhas").arg(posicao).arg(pbStatus->maximum()));
            }
            // The import blocks the event loop, so repaints and the click on Cancel are handled
            // only here. It must come before m_cancelar is read, or a click would count one row
            // late.
            QApplication::processEvents();
            return !m_cancelar;
        };
        imp->ImportarPlanilha(EditArquivo->text().trimmed());
        // Copied out because imp ends with the try block.
        cancelada = imp->Cancelada;
        // Also set after a cancel, which returns normally; it stays false only when an exception
        // has already shown its own message.
        concluida = true;
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    } catch (const std::bad_alloc &) {
        // Caught before std::exception, its base class, which would otherwise take it and show
        // only what().
        MostraMensagem(QStringLiteral("Não há memória para esta importação: nada mais foi gravado."), TTipoMensagem::Erro);
    } catch (const std::exception &e) {
        MostraMensagem(QStringLiteral("A importação parou: %1").arg(QString::fromLocal8Bit(e.what())),
                       TTipoMensagem::Erro);
    } catch (...) {
        MostraMensagem(QStringLiteral("A importação parou por uma falha inesperada."), TTipoMensagem::Erro);
    }
    lbEstimativa->clear();
    if (concluida) {
        ZeraProgresso();
        MostraMensagem(cancelada ? QStringLiteral("Importação cancelada ! O lote em andamento foi desfeito.")
                                 : QStringLiteral("Importação concluída !"));
    }
    // Reached after failures too, since the handlers above catch every exception; otherwise the
    // dialog could no longer be closed.
    HabilitaBotoes(true);
}

void TSelImportacaoPlanilha::btnSalvarLogClick()
{
    // Beside the program when its folder can be written, else in the documents.
    QString pasta = QCoreApplication::applicationDirPath();
    if (!QFileInfo(pasta).isWritable())
        pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString arquivo = QDir(pasta).filePath(QStringLiteral("LogImportacao.txt"));
    // Cancelling the question writes nothing.
    if (!CaixaTexto(QStringLiteral("Salvar em Arquivo"), QStringLiteral("Informe o Arquivo:"), arquivo, arquivo))
        return;
    arquivo = arquivo.trimmed();
    // A name of blanks counts as no name, and nothing is written.
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    // An existing file of that name is replaced. Text mode turns each '\n' into the platform's
    // line ending.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        MostraMensagem(QStringLiteral("Não foi possível gravar o arquivo %1 (%2)").arg(arquivo, f.errorString()),
                       TTipoMensagem::Erro);
        return;
    }
    QTextStream s(&f);
    for (const QString &l : LinhasLog())
        s << l << '\n';
}

void TSelImportacaoPlanilha::btnFecharClick()
{
    // Set before accept(), because closeEvent and reject refuse to close while it is false.
    m_fechando = true;
    accept();
}

// Ignores the window's own close button, so the dialog closes only through btnFechar, which is
// disabled during an import.
void TSelImportacaoPlanilha::closeEvent(QCloseEvent *e)
{
    if (m_fechando)
        QDialog::closeEvent(e);
    else
        e->ignore();
}

// Esc arrives here rather than in closeEvent, and QDialog::closeEvent itself calls reject(), so
// both must test the same flag.
void TSelImportacaoPlanilha::reject()
{
    if (m_fechando)
        QDialog::reject();
}
