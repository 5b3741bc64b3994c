/*
 * Brings clients from a spreadsheet into Clientes, creating the cities and contacts they name.
 * Prepara must run first: it loads the known clients, cities and contacts into maps and builds the
 * single-row commands. ImportaLinha then cleans, checks and saves one row at a time, finding an
 * existing client by its document. Client and contact rows are either written at once or gathered
 * and sent together by DescarregaLote, while cities are written at once. The maps must match what
 * the database will hold, so each change to them registers its reversal with AoDesfazer.
 */
#include "UImportaClientes.h"

#include "URotinas.h"
#include "params/UDamParametros.h"
#include "session/ULoginSQL.h"
#include "widgets/UDBCnpjCpf.h"
#include "data/Erros.h"
#include "data/Sql.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>

namespace {
// The separator keeps the parts apart: "AB" with "C" and "A" with "BC" would otherwise give the
// same key.
QString ChaveCidade(const QString &cidade, const QString &estado)
{
    return cidade + QChar(0x1f) + estado;
}
// As above, the separator keeps client 12 with "3A" from meeting client 1 with "23A".
QString ChavePessoa(int cdCliente, const QString &nome)
{
    return QString::number(cdCliente) + QChar(0x1f) + nome;
}
// The columns of a gathered client row, as the statements read them.
const QString ColunasCliente = QStringLiteral(
    "CdCliente int, DsCliente text, DsFantasia text, CdCpf text, CdCnpj text, InTipoPessoa int, CdCidade int,"
    " DsTelefone text, DsFax text, DsCelular text, DsEmail text, DsEndereco text, DsComplemento text, CdCep text,"
    " CdIE text, DsObservacoes text, DtInclusao timestamp, DtClienteDesde date");
} // namespace

// Empties the gathered rows without sending them. The four sets go together, as a gathered contact
// may belong to a client that exists only in the batch.
void TImportaClientes::DescartaLote()
{
    m_insereClientes.Limpa();
    m_alteraClientes.Limpa();
    m_inserePessoas.Limpa();
    m_alteraPessoas.Limpa();
}

// Sends one statement for each set that has rows. New clients go before the contacts, which refer
// to them by code.
void TImportaClientes::DescarregaLote()
{
    // The whole set travels as one JSON parameter, and ColunasCliente gives its columns names and
    // types; a name missing from the JSON arrives as null. The column list and the fixed values
    // must agree with qInsereCliente, which does the same for a single row.
    if (!m_insereClientes.Linhas.isEmpty())
        Executa(QStringLiteral(
                    "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdCpf, CdCnpj, InTipoPessoa, CdCidade, InStatus,"
                    " DsTelefone, DsFax, DsCelular, DsEmail, DsEndereco, DsComplemento, CdCep, CdIE, DsObservacoes,"
                    " DtInclusao, InTipo, DtClienteDesde)"
                    " SELECT r.CdCliente, r.DsCliente, r.DsFantasia, r.CdCpf, r.CdCnpj, r.InTipoPessoa, r.CdCidade, 1,"
                    " r.DsTelefone, r.DsFax, r.DsCelular, r.DsEmail, r.DsEndereco, r.DsComplemento, r.CdCep, r.CdIE,"
                    " r.DsObservacoes, r.DtInclusao, 0, r.DtClienteDesde"
                    " FROM json_to_recordset(CAST(:linhas AS json)) AS r(")
                    + ColunasCliente + u')',
                {{QStringLiteral("linhas"), m_insereClientes.Texto()}});
    // A null document or city leaves the stored one alone, while the other listed columns take the
    // sheet's value even when it is null. DtInclusao and DtClienteDesde are not touched. Keep this
    // in line with qAlteraCliente.
    if (!m_alteraClientes.Linhas.isEmpty())
        Executa(QStringLiteral(
                    "UPDATE Clientes c SET DsCliente = r.DsCliente, DsFantasia = r.DsFantasia,"
                    " CdCpf = COALESCE(r.CdCpf, c.CdCpf), CdCnpj = COALESCE(r.CdCnpj, c.CdCnpj), InTipoPessoa = r.InTipoPessoa,"
                    " CdCidade = COALESCE(r.CdCidade, c.CdCidade), DsTelefone = r.DsTelefone, DsFax = r.DsFax,"
                    " DsCelular = r.DsCelular, DsEmail = r.DsEmail, DsEndereco = r.DsEndereco, DsComplemento = r.DsComplemento,"
                    " CdCep = r.CdCep, CdIE = r.CdIE, DsObservacoes = r.DsObservacoes"
                    " FROM json_to_recordset(CAST(:linhas AS json)) AS r(")
                    + ColunasCliente + QStringLiteral(") WHERE c.CdCliente = r.CdCliente"),
                {{QStringLiteral("linhas"), m_alteraClientes.Texto()}});
    if (!m_inserePessoas.Linhas.isEmpty())
        Executa(QStringLiteral("INSERT INTO Pessoas (CdPessoa, CdCliente, DsPessoa)"
                               " SELECT r.CdPessoa, r.CdCliente, r.DsPessoa"
                               " FROM json_to_recordset(CAST(:linhas AS json)) AS r(CdPessoa int, CdCliente int, DsPessoa text)"),
                {{QStringLiteral("linhas"), m_inserePessoas.Texto()}});
    if (!m_alteraPessoas.Linhas.isEmpty())
        Executa(QStringLiteral("UPDATE Pessoas p SET CdCliente = r.CdCliente, DsPessoa = r.DsPessoa"
                               " FROM json_to_recordset(CAST(:linhas AS json)) AS r(CdPessoa int, CdCliente int, DsPessoa text)"
                               " WHERE p.CdPessoa = r.CdPessoa"),
                {{QStringLiteral("linhas"), m_alteraPessoas.Texto()}});
}

// The position of each title is the column number LeLinha reads: Código is 0 (column A), Cnpj/Cpf
// is 3 and Observ. is 15. Moving a title means changing the numbers there. Bairro is stored in
// DsComplemento.
const QStringList TImportaClientes::Titulos = {
    QStringLiteral("Código"),   QStringLiteral("Razão"),    QStringLiteral("Fantasia"),   QStringLiteral("Cnpj/Cpf"),
    QStringLiteral("Cidade"),   QStringLiteral("Estado"),   QStringLiteral("Telefone"),   QStringLiteral("Fax"),
    QStringLiteral("Celular"),  QStringLiteral("E-mail"),   QStringLiteral("Endereço"),   QStringLiteral("Bairro"),
    QStringLiteral("CEP"),      QStringLiteral("Inscr.Est."), QStringLiteral("Contato"),  QStringLiteral("Observ."),
};

TImportaClientes::TImportaClientes() = default;

// A new client has no code yet; any cell that is no positive number gives it
// the next free one, but the cell must not be empty.
QString TImportaClientes::DicaColunaA() const
{
    return QStringLiteral("Para um cliente novo, sem código, escreva 0 na coluna A: ele recebe o próximo código livre.");
}

QString TImportaClientes::DicaPermissao() const
{
    // A user without a positive CdRepresentante is tied to no seller, so there is nothing to tell.
    if (!Login || Login->CdRepresentante <= 0)
        return {};
    return QStringLiteral("Um usuário ligado a um vendedor só grava clientes desse vendedor.");
}
TImportaClientes::~TImportaClientes() = default;

// "12.345.678/0001-95" becomes "12345678000195". The length of this result later decides between
// CPF and CNPJ, so punctuation must not remain.
QString TImportaClientes::LimpaDocumento(const QString &texto)
{
    return RemoveCaracteres(texto.trimmed(), QStringLiteral(" *-./")).trimmed();
}

QString TImportaClientes::LimpaTelefone(const QString &texto)
{
    return RemoveCaracteres(texto.trimmed(), QStringLiteral(" ()-."));
}

// Expects the output of LimpaTelefone. "011987654321" gives "011", loses its zero and returns
// "11"; "11987654321" gives "119" and is cut to "11". Three characters are taken first so that two
// remain after the zero goes.
QString TImportaClientes::DddTelefone(const QString &limpo)
{
    QString ddd = limpo.left(3);
    if (ddd.startsWith(u'0'))
        ddd.remove(0, 1);
    return ddd.left(2);
}

QString TImportaClientes::NumeroTelefone(const QString &limpo)
{
    if (limpo.isEmpty())
        return QString();
    // Mobiles have nine digits, the first a 9; keeping eight would lose one.
    QString semZero = limpo;
    if (semZero.startsWith(u'0'))
        semZero.remove(0, 1);
    const qsizetype n = semZero.size();
    // The length is tested first, which keeps the index at 0 or 2. "011987654321" has 11 digits
    // without its zero and a 9 at index 2, so nine digits stay: "987654321". "1134567890" has 10,
    // so eight stay: "34567890".
    const bool celularNove = (n == 9 || n == 11) && semZero.at(n - 9) == u'9';
    return FormataTelefone(limpo.right(celularNove ? 9 : 8));
}

// Prepara and LeLinha both read the document through here. If they cleaned or cut it differently,
// a registered client would not be found and would be inserted again.
QString TImportaClientes::Documento(const TLeitorPlanilha &planilha, int linha)
{
    return Corta(LimpaDocumento(planilha.Celula(linha, 3).trimmed()), 15);
}

// Gives each cell the form and the maximum length in which it is stored, without touching the
// database. Later steps rely on these cleaned values and do not trim again.
TLinhaCliente TImportaClientes::LeLinha(const TLeitorPlanilha &planilha, int linha)
{
    const auto cel = [&](int coluna) { return planilha.Celula(linha, coluna).trimmed(); };
    TLinhaCliente l;
    bool ok = false;
    // Text, zero and negative numbers all become 0, which GravarCliente takes as a request for the
    // next free code: "12A" gives 0, "12" gives 12.
    const int codigo = cel(0).toInt(&ok);
    l.CdCliente = ok && codigo > 0 ? codigo : 0;
    l.DsCliente = Corta(cel(1), 100);
    // A trade name of up to three characters gives way to the Razão: "ME" is replaced, "ACME" is
    // kept. An empty cell falls under the same rule.
    const QString fantasia = cel(2);
    l.DsFantasia = Corta(fantasia.size() <= 3 ? cel(1) : fantasia, 50);
    l.Documento = Documento(planilha, linha);
    // "São Paulo." is read as "Sao Paulo", so variants in accents or punctuation lead to one city.
    // A city created from the sheet is stored in this form.
    l.DsCidade = Corta(RemoveAcentos(RemoveCaracteres(cel(4), QStringLiteral(",."))), 50);
    l.CdEstado = Corta(cel(5), 5);
    const QString fone = LimpaTelefone(cel(6));
    // Taken from the Telefone column alone; it serves only to fill DsDdd when Cidade creates a
    // city.
    l.Ddd = DddTelefone(fone);
    l.DsTelefone = Corta(NumeroTelefone(fone), 15);
    l.DsFax = Corta(NumeroTelefone(LimpaTelefone(cel(7))), 15);
    l.DsCelular = Corta(NumeroTelefone(LimpaTelefone(cel(8))), 15);
    l.DsEmail = Corta(cel(9).toLower(), 100);
    l.DsEndereco = Corta(cel(10), 100);
    l.DsComplemento = Corta(cel(11), 50);
    l.CdCep = Corta(RemoveCaracteres(cel(12), QStringLiteral(" -.")), 8);
    l.CdIE = Corta(cel(13), 15);
    l.DsPessoa = Corta(cel(14), 50);
    l.DsObservacoes = Corta(cel(15), 4000);
    return l;
}

// Works on the rows from `primeira` up to but not including `fim`. The maps are emptied and loaded
// anew, so nothing from an earlier run decides whether a client, city or contact exists.
void TImportaClientes::Prepara(const TLeitorPlanilha &planilha, int primeira, int fim)
{
    m_clientes.clear();
    m_cidades.clear();
    ConfirmaLote();
    // Without the parameters module the check digits are not tested.
    ValidaDocumento = DMParametros && DMParametros->InValidaCpfCnpj;
    QSet<QString> chaves;
    // The documents are collected first, so the query brings the clients this sheet may touch and
    // not the whole table. Rows without a document are left out here and skipped by ImportaLinha.
    for (int linha = primeira; linha < fim; ++linha)
        if (const QString d = Documento(planilha, linha); !d.isEmpty())
            chaves.insert(Chave(d));
    if (!chaves.isEmpty()) {
        // The first client holding each of the sheet's documents, as a
        // look-up by it finds: the lowest key, kept here rather than sorted
        // by the server. The server compares the keys in plain ASCII; a
        // registered document with any other character comes whole, and
        // the comparison here decides.
        QJsonArray lista;
        for (const QString &c : std::as_const(chaves))
            lista.append(c);
        // All documents go as one JSON parameter, so a long sheet does not run into the limit on
        // bound parameters.
        QSqlQuery q = Executa(
            QStringLiteral("SELECT CdCliente, RTRIM(CdCnpj), RTRIM(CdCpf) FROM Clientes"
                           " WHERE upper(rtrim(CdCnpj) COLLATE \"C\") IN (SELECT json_array_elements_text(CAST(:d AS json)))"
                           " OR upper(rtrim(CdCpf) COLLATE \"C\") IN (SELECT json_array_elements_text(CAST(:d AS json)))"
                           " OR CdCnpj ~ '[^ -~]' OR CdCpf ~ '[^ -~]'"),
            {{QStringLiteral("d"), QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact))}});
        // QSqlQuery gives -1 when the driver does not know the row count, hence the floor of 0.
        m_clientes.reserve(std::max(0, q.size()) + int(chaves.size()));
        while (q.next()) {
            const int cd = q.value(0).toInt();
            // Column 1 is the CNPJ and column 2 the CPF; a client with both can be found by
            // either.
            for (int i = 1; i <= 2; ++i) {
                const QString documento = q.value(i).toString();
                if (documento.isEmpty())
                    continue;
                const QString chave = Chave(documento);
                // The last two conditions of the query also bring clients whose documents are not
                // in the sheet; they are dropped here.
                if (!chaves.contains(chave))
                    continue;
                // If clients 40 and 12 share a document, 40 is stored first and then replaced by
                // 12; in the other order 12 simply stays.
                const auto it = m_clientes.find(chave);
                if (it == m_clientes.end())
                    m_clientes.insert(chave, cd);
                else if (cd < it.value())
                    it.value() = cd;
            }
        }
    }
    {
        // Insert replaces an equal key, so with descending codes the lowest one remains: of cities
        // 9 and 4 with the same name and state, 4 is kept. A null state is read as empty text, to
        // be found by a row that names no state.
        QSqlQuery q = Executa(QStringLiteral(
            "SELECT CdCidade, DsCidade, COALESCE(CdEstado, '') FROM Cidades ORDER BY CdCidade DESC"));
        while (q.next())
            m_cidades.insert(ChaveCidade(Chave(q.value(1).toString()), Chave(q.value(2).toString())), q.value(0).toInt());
    }
    {
        // The contacts of the clients, looked up by client and name.
        m_pessoas.clear();
        // Descending for the same reason as the cities. The name is also kept as written, because
        // Contato compares the exact spelling.
        QSqlQuery q = Executa(QStringLiteral("SELECT CdPessoa, CdCliente, DsPessoa FROM Pessoas"
                                             " WHERE CdCliente IS NOT NULL ORDER BY CdPessoa DESC"));
        while (q.next())
            m_pessoas.insert(ChavePessoa(q.value(1).toInt(), Chave(q.value(2).toString())),
                             {q.value(0).toInt(), q.value(2).toString()});
    }
    // Prepared once and run again for each row saved outside a batch. Libera drops these commands,
    // so no row may be imported after it without another Prepara.
    qInsereCliente = std::make_unique<TComandoImportacao>(QStringLiteral(
        "INSERT INTO Clientes (CdCliente, DsCliente, DsFantasia, CdCpf, CdCnpj, InTipoPessoa, CdCidade, InStatus,"
        " DsTelefone, DsFax, DsCelular, DsEmail, DsEndereco, DsComplemento, CdCep, CdIE, DsObservacoes,"
        " DtInclusao, InTipo, DtClienteDesde)"
        " VALUES (:CdCliente, :DsCliente, :DsFantasia, :CdCpf, :CdCnpj, :InTipoPessoa, :CdCidade, 1,"
        " :DsTelefone, :DsFax, :DsCelular, :DsEmail, :DsEndereco, :DsComplemento, :CdCep, :CdIE, :DsObservacoes,"
        " :DtInclusao, 0, :DtClienteDesde)"));
    // The other document column and an unnamed city stay as they are.
    qAlteraCliente = std::make_unique<TComandoImportacao>(QStringLiteral(
        "UPDATE Clientes SET DsCliente = :DsCliente, DsFantasia = :DsFantasia,"
        " CdCpf = COALESCE(:CdCpf, CdCpf), CdCnpj = COALESCE(:CdCnpj, CdCnpj), InTipoPessoa = :InTipoPessoa,"
        " CdCidade = COALESCE(:CdCidade, CdCidade), DsTelefone = :DsTelefone, DsFax = :DsFax,"
        " DsCelular = :DsCelular, DsEmail = :DsEmail, DsEndereco = :DsEndereco, DsComplemento = :DsComplemento,"
        " CdCep = :CdCep, CdIE = :CdIE, DsObservacoes = :DsObservacoes WHERE CdCliente = :CdCliente"));
    // There is no batch form for cities: they are written immediately, so their codes exist before
    // DescarregaLote inserts the clients that use them.
    qInsereCidade = std::make_unique<TComandoImportacao>(QStringLiteral(
        "INSERT INTO Cidades (CdCidade, DsCidade, CdEstado, DsDdd) VALUES (:CdCidade, :DsCidade, :CdEstado, :DsDdd)"));
    qInserePessoa = std::make_unique<TComandoImportacao>(QStringLiteral(
        "INSERT INTO Pessoas (CdPessoa, CdCliente, DsPessoa) VALUES (:CdPessoa, :CdCliente, :DsPessoa)"));
    qAlteraPessoa = std::make_unique<TComandoImportacao>(QStringLiteral(
        "UPDATE Pessoas SET CdCliente = :CdCliente, DsPessoa = :DsPessoa WHERE CdPessoa = :CdPessoa"));
}

void TImportaClientes::Libera()
{
    qInsereCliente.reset();
    qAlteraCliente.reset();
    qInsereCidade.reset();
    qInserePessoa.reset();
    qAlteraPessoa.reset();
}

// Returns 1 for a saved row, 0 for one refused or not written, and -1 for one without a document,
// which is skipped. The row is logged before these checks, so skipped rows appear in the log too.
int TImportaClientes::ImportaLinha(const TLeitorPlanilha &planilha, int linha)
{
    const TLinhaCliente l = LeLinha(planilha, linha);
    AdicionaLog(QStringLiteral("Cliente: ") + l.Documento + QStringLiteral(": ") + planilha.Celula(linha, 1).trimmed());
    if (l.Documento.isEmpty())
        return -1;
    if (const QString recusa = Recusa(l, linha); !recusa.isEmpty()) {
        AdicionaLog(recusa);
        return 0;
    }
    return GravarCliente(l) ? 1 : 0;
}

// An empty text means the row is accepted. `linha` counts from 0 and the message from 1, so index
// 4 is reported as "Linha 5".
QString TImportaClientes::Recusa(const TLinhaCliente &l, int linha) const
{
    if (l.DsCliente.isEmpty())
        return QStringLiteral("Linha %1 não importada: Razão (coluna B) não informada.").arg(linha + 1);
    if (ValidaDocumento) {
        // Up to 11 characters count as a CPF, more as a CNPJ. GravarCliente splits at the same
        // length to choose the column, and the two must stay equal.
        const bool cpf = l.Documento.size() <= 11;
        if (cpf ? !TDBCnpjCpf::CpfCorreto(l.Documento) : !TDBCnpjCpf::CnpjCorreto(l.Documento))
            return QStringLiteral("Linha %1 não importada: %2 %3 inválido (dígitos verificadores).")
                .arg(linha + 1)
                .arg(cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ"), l.Documento);
    }
    return QString();
}

// Finds the city by name and state together, or creates it. Returns 0 when it could not be
// written; GravarCliente then sends a null city, so a new client has none and an existing one
// keeps its own.
int TImportaClientes::Cidade(const TLinhaCliente &l)
{
    const QString chave = ChaveCidade(Chave(l.DsCidade), Chave(l.CdEstado));
    if (const auto it = m_cidades.constFind(chave); it != m_cidades.cend())
        return it.value();
    const int cd = InsereComChave(QStringLiteral("Cidades"), QStringLiteral("CdCidade"), m_proximaCidade, [&](int cd) {
        qInsereCidade->Executa({{QStringLiteral("CdCidade"), cd},
                                {QStringLiteral("DsCidade"), l.DsCidade},
                                {QStringLiteral("CdEstado"), Texto(l.CdEstado)},
                                {QStringLiteral("DsDdd"), Texto(l.Ddd)}});
    });
    if (cd == 0)
        return 0;
    // If the row is undone, the new city goes with it, and later rows must not find its code in
    // the map.
    AoDesfazer([this, chave] { m_cidades.remove(chave); });
    m_cidades.insert(chave, cd);
    return cd;
}

// Adds the contact or renews the spelling of its name. The result is not reported: the client
// counts as saved even when its contact could not be written.
void TImportaClientes::Contato(int cdCliente, const QString &nome)
{
    const QString chave = ChavePessoa(cdCliente, Chave(nome));
    if (const auto it = m_pessoas.constFind(chave); it != m_pessoas.cend()) {
        // Found: only a name typed otherwise is written again.
        const auto [cdPessoa, atual] = it.value();
        if (atual == nome)
            return;
        if (Grava([&] {
                const TParametros p{{QStringLiteral("CdCliente"), cdCliente},
                                    {QStringLiteral("DsPessoa"), nome},
                                    {QStringLiteral("CdPessoa"), cdPessoa}};
                // A contact still waiting in the batch as an insert is changed there, as it has no
                // row in the table yet; any other one joins the updates.
                if (!EmLote())
                    qAlteraPessoa->Executa(p);
                else
                    (m_inserePessoas.Tem(cdPessoa) ? m_inserePessoas : m_alteraPessoas).Poe(cdPessoa, p, {});
            })) {
            // The old entry is copied into the reversal before the insert below overwrites it.
            AoDesfazer([this, chave, antes = it.value()] { m_pessoas.insert(chave, antes); });
            m_pessoas.insert(chave, {cdPessoa, nome});
        }
        return;
    }
    const int cd =
        InsereComChave(QStringLiteral("Pessoas"), QStringLiteral("CdPessoa"), m_proximaPessoa, [&](int cd) {
            const TParametros p{{QStringLiteral("CdPessoa"), cd},
                                {QStringLiteral("CdCliente"), cdCliente},
                                {QStringLiteral("DsPessoa"), nome}};
            if (EmLote())
                m_inserePessoas.Poe(cd, p, {});
            else
                qInserePessoa->Executa(p);
        });
    // Only a contact that was written enters the map; otherwise a later row would take it as
    // present and not try again.
    if (cd > 0) {
        AoDesfazer([this, chave] { m_pessoas.remove(chave); });
        m_pessoas.insert(chave, {cd, nome});
    }
}

// Finds the client by document, settles its city and code, writes it, and only then handles the
// contact. Returns false when the client itself was not written, and in that case no contact is
// attempted.
bool TImportaClientes::GravarCliente(const TLinhaCliente &l)
{
    const int existente = m_clientes.value(Chave(l.Documento), 0);
    const bool pessoaFisica = l.Documento.size() <= 11;
    // The city comes first because the client row carries its code. A blank city does not create
    // one.
    const int cdCidade = l.DsCidade.isEmpty() ? 0 : Cidade(l);

    // Column A keys a new client only: a client found by its document keeps
    // its key (its orders, titles and history hang on it).
    if (existente == 0 && l.CdCliente == 0 && m_proximoCliente == 0) {
        m_proximoCliente = ReservaChaves(QStringLiteral("Clientes"), QStringLiteral("CdCliente"));
        // A row undone lets the lock go with it: the key is drawn again.
        AoDesfazer([this] { m_proximoCliente = 0; });
    }
    // The document wins over column A, and column A over the drawn code. If the document belongs
    // to client 57 and the cell says 900, 57 is updated; with an unknown document 900 is used, and
    // with 0 in the cell, m_proximoCliente.
    const int cdCliente = existente > 0 ? existente : (l.CdCliente > 0 ? l.CdCliente : m_proximoCliente);
    // An 11-digit document fills CdCpf with InTipoPessoa 0, a 14-digit one CdCnpj with
    // InTipoPessoa 1. A missing city is a null of integer type, which the updates read as no
    // change.
    TParametros p{{QStringLiteral("CdCliente"), cdCliente},
                  {QStringLiteral("DsCliente"), Texto(l.DsCliente)},
                  {QStringLiteral("DsFantasia"), Texto(l.DsFantasia)},
                  {QStringLiteral("CdCpf"), pessoaFisica ? QVariant(l.Documento) : Texto(QString())},
                  {QStringLiteral("CdCnpj"), pessoaFisica ? Texto(QString()) : QVariant(l.Documento)},
                  {QStringLiteral("InTipoPessoa"), pessoaFisica ? 0 : 1},
                  {QStringLiteral("CdCidade"), cdCidade > 0 ? QVariant(cdCidade) : QVariant(QMetaType(QMetaType::Int))},
                  {QStringLiteral("DsTelefone"), Texto(l.DsTelefone)},
                  {QStringLiteral("DsFax"), Texto(l.DsFax)},
                  {QStringLiteral("DsCelular"), Texto(l.DsCelular)},
                  {QStringLiteral("DsEmail"), Texto(l.DsEmail)},
                  {QStringLiteral("DsEndereco"), Texto(l.DsEndereco)},
                  {QStringLiteral("DsComplemento"), Texto(l.DsComplemento)},
                  {QStringLiteral("CdCep"), Texto(l.CdCep)},
                  {QStringLiteral("CdIE"), Texto(l.CdIE)},
                  {QStringLiteral("DsObservacoes"), Texto(l.DsObservacoes)}};
    // Only an insert carries the two dates; qAlteraCliente has no places for them.
    if (existente == 0) {
        p.Adiciona(QStringLiteral("DtInclusao"), AgoraSemSegundos());
        p.Adiciona(QStringLiteral("DtClienteDesde"), QDate::currentDate());
    }
    // A document repeated in the sheet is found in m_clientes while its client may still be
    // waiting as an insert. Such a row must be merged into that insert, since the table has
    // nothing to update yet. The three columns named to Poe are the ones the update statements
    // protect with COALESCE.
    const bool ok = Grava([&] {
        if (!EmLote())
            (existente > 0 ? qAlteraCliente : qInsereCliente)->Executa(p);
        else if (existente == 0 || m_insereClientes.Tem(cdCliente))
            m_insereClientes.Poe(cdCliente, p, {QStringLiteral("CdCpf"), QStringLiteral("CdCnpj"), QStringLiteral("CdCidade")});
        else
            m_alteraClientes.Poe(cdCliente, p, {QStringLiteral("CdCpf"), QStringLiteral("CdCnpj"), QStringLiteral("CdCidade")});
    });
    if (!ok) {
        // A drawn key another writer took meanwhile: the next row draws anew.
        if (existente == 0 && l.CdCliente == 0)
            m_proximoCliente = 0;
        return false;
    }
    // With 101 as the next code, a client saved under 101 moves it to 102, one typed as 500 moves
    // it to 501, and one typed as 20 leaves it at 101.
    if (existente == 0) {
        // Captures the next code before it moves on, so undoing the row gives that code back and
        // forgets the document.
        AoDesfazer([this, antes = m_proximoCliente, chave = Chave(l.Documento)] {
            m_proximoCliente = antes;
            m_clientes.remove(chave);
        });
        // A key typed in column A moves the batch's next key past it, once
        // the batch has drawn one.
        if (m_proximoCliente > 0)
            m_proximoCliente = std::max(m_proximoCliente, cdCliente + 1);
        // A later row with the same document now updates this client instead of inserting a second
        // one.
        m_clientes.insert(Chave(l.Documento), cdCliente);
    }
    if (!l.DsPessoa.isEmpty())
        Contato(cdCliente, l.DsPessoa);
    return true;
}

// ---------------------------------------------------------------------------

TSelImportacaoClientes::TSelImportacaoClientes(QWidget *dono)
    : TSelImportacaoPlanilha(dono, QStringLiteral("Importação de Clientes"), TImportaClientes::Titulos)
{
    setObjectName(QStringLiteral("SelImportacaoClientes"));
}

// Each call makes a new importer owned by the caller, so the maps, drawn codes and commands of one
// run do not reach the next.
std::unique_ptr<TImportacaoPlanilha> TSelImportacaoClientes::CriaImportacao()
{
    return std::make_unique<TImportaClientes>();
}
