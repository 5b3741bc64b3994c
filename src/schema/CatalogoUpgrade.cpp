/*
 * Turns the text of the upgrade catalogue into an ordered list of checked entries and answers
 * questions about names and types for whoever runs them. Text enters through Carrega or DeTexto,
 * and Acrescenta joins continuation lines, splits off the verb and fills one entry per line,
 * calling itself for included files. A malformed line throws with its file and line. After each
 * text the names shared by several tables are worked out again, so NomeIndice and NomeChave give
 * final answers only once the last file is in.
 */
#include "CatalogoUpgrade.h"

#include "data/Erros.h"
#include "data/Sql.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// The order here is the order of the run: entries are appended file by file and never sorted.
const QStringList ArquivosPadrao = {
    QStringLiteral(":/catalogo/passo1.cat"), QStringLiteral(":/catalogo/passo2.cat"),
    QStringLiteral(":/catalogo/passo3.cat"), QStringLiteral(":/catalogo/passo4.cat"),
    QStringLiteral(":/catalogo/passo5.cat"), QStringLiteral(":/catalogo/fim.cat"),
};

[[noreturn]] void Falha(const QString &origem, const QString &motivo)
{
    throw EErro(QStringLiteral("Catálogo do upgrade, %1: %2").arg(origem, motivo));
}

// Expects the type already in upper case and without blanks, as TipoValido prepares it; both
// anchors are needed so that no extra text after a valid type passes.
const QRegularExpression &ReTipo()
{
    static const QRegularExpression re(
        QStringLiteral("^(INTEGER|INT|SMALLINT|MONEY|DATETIME|VARCHAR\\(\\d+\\)|NUMERIC\\(\\d+,\\d+\\))$"));
    return re;
}

// A dot is refused here whatever IdentificadorValido makes of it, so a Tabela.Coluna pair has to
// be split first and its parts checked one by one, as the requer condition does.
QString Identificador(const QString &nome, const QString &origem)
{
    if (!IdentificadorValido(nome) || nome.contains('.'))
        Falha(origem, QStringLiteral("nome inválido \"%1\"").arg(nome));
    return nome;
}

// Normalises before matching: "numeric(10, 2)" becomes "NUMERIC(10,2)" and is returned in that
// form. The message quotes the text as it was written, to make it easy to find.
QString TipoValido(const QString &tipo, const QString &origem)
{
    const QString t = tipo.trimmed().toUpper().remove(' ');
    if (!ReTipo().match(t).hasMatch())
        Falha(origem, QStringLiteral("tipo desconhecido \"%1\"").arg(tipo));
    return t;
}

// Empty items are dropped, so "A,,B" gives A and B, but a list with nothing left is an error and
// not an empty result.
QStringList ListaColunas(const QString &texto, const QString &origem)
{
    QStringList r;
    for (const QString &c : texto.split(',', Qt::SkipEmptyParts))
        r << Identificador(c.trimmed(), origem);
    if (r.isEmpty())
        Falha(origem, QStringLiteral("lista de colunas vazia"));
    return r;
}

// Columns of an index; "texto(Col)" indexes the key as the lookups compare
// it, without regard to case and trailing blanks.
QStringList ColunasIndice(const QString &texto, const QString &origem)
{
    // Only lower case "texto" is recognised. "texto(CdCliente)" yields UPPER(RTRIM(CdCliente));
    // the inner name is checked on its own because the finished expression would not pass as an
    // identifier.
    static const QRegularExpression semCaixa(QStringLiteral("^texto\\((.*)\\)$"));
    QStringList r;
    for (const QString &c : texto.split(',', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = semCaixa.match(c.trimmed());
        if (m.hasMatch())
            r << QStringLiteral("UPPER(RTRIM(%1))").arg(Identificador(m.captured(1), origem));
        else
            r << Identificador(c.trimmed(), origem);
    }
    if (r.isEmpty())
        Falha(origem, QStringLiteral("lista de colunas vazia"));
    return r;
}

// Splits "{cond} {cond} rest" into the conditions and the statement.
void Condicoes(QString &resto, TEntradaCatalogo &e, const QString &origem)
{
    // Works on the caller's string: on return `resto` holds only the statement, and the conditions
    // are in `e`.
    resto = resto.trimmed();
    while (resto.startsWith('{')) {
        const int fim = resto.indexOf('}');
        if (fim < 0)
            Falha(origem, QStringLiteral("condição sem '}'"));
        // Takes what lies between the braces: "{requer Pedidos.CdPedido Itens}" gives the word
        // requer and two arguments. Repeated conditions of one kind add to the same list.
        const QStringList partes = resto.mid(1, fim - 1).simplified().split(' ', Qt::SkipEmptyParts);
        resto = resto.mid(fim + 1).trimmed();
        if (partes.isEmpty())
            Falha(origem, QStringLiteral("condição vazia"));
        const QString tipo = partes[0];
        const QStringList args = partes.mid(1);
        if (tipo == QLatin1String("requer") && !args.isEmpty()) {
            for (const QString &a : args)
                for (const QString &parte : a.split('.'))
                    Identificador(parte, origem);
            e.Requer << args;
        } else if (tipo == QLatin1String("falta") && !args.isEmpty()) {
            for (const QString &a : args)
                if (a.split('.').size() != 2)
                    Falha(origem, QStringLiteral("{falta} pede Tabela.Coluna"));
            e.Falta << args;
        } else if (tipo == QLatin1String("sigla") && args.size() == 1) {
            // The keys must be written without blanks: "{sigla a,b}" is one argument, while
            // "{sigla a, b}" makes two and ends as an unknown condition. They are stored in lower
            // case, the form in which the customer key is given.
            for (const QString &s : args[0].split(',', Qt::SkipEmptyParts))
                e.Siglas << s.trimmed().toLower();
        } else if (tipo == QLatin1String("filial-padrao") && args.isEmpty()) {
            e.ExigeFilialPadrao = true;
        } else {
            Falha(origem, QStringLiteral("condição desconhecida {%1}").arg(partes.join(' ')));
        }
    }
}

} // namespace

TCatalogoUpgrade TCatalogoUpgrade::DeTexto(const QString &texto, const QString &origem)
{
    TCatalogoUpgrade c;
    c.Acrescenta(texto, origem);
    return c;
}

// One object gathers all the files, so names shared between files are noticed too. Only the part
// after the last slash goes into the messages, as in "passo1.cat:12".
TCatalogoUpgrade TCatalogoUpgrade::Carrega(const QStringList &arquivos)
{
    TCatalogoUpgrade c;
    for (const QString &nome : arquivos) {
        QFile f(nome);
        if (!f.open(QIODevice::ReadOnly))
            throw EErro(QStringLiteral("Catálogo do upgrade não encontrado: %1").arg(nome));
        c.Acrescenta(QString::fromUtf8(f.readAll()), nome.section('/', -1));
    }
    return c;
}

// Read at the first call and kept until the program ends, so the reference stays valid. If reading
// throws, nothing is kept and the next call tries again.
const TCatalogoUpgrade &TCatalogoUpgrade::Padrao()
{
    static const TCatalogoUpgrade catalogo = Carrega(ArquivosPadrao);
    return catalogo;
}

// Adds to the entries already there. A failure midway leaves the earlier ones in place, which does
// no harm because Carrega and DeTexto fill a local object that the exception discards.
void TCatalogoUpgrade::Acrescenta(const QString &texto, const QString &arquivo)
{
    // Join continuation lines first, remembering where each entry starts.
    QVector<QPair<int, QString>> linhas;
    const QStringList brutas = texto.split('\n');
    for (int i = 0; i < brutas.size(); ++i) {
        QString l = brutas[i];
        if (l.endsWith('\r'))
            l.chop(1);
        // Tested before the continuation rule, so blank and '#' lines may stand inside a long
        // statement without ending it. It also means that a continuation line beginning with '#'
        // is dropped from the statement.
        if (l.trimmed().isEmpty() || l.trimmed().startsWith('#'))
            continue;
        // The line break is kept, so a statement reaches the server laid out as written. An
        // indented line before any entry starts one of its own; its verb then comes out empty and
        // it is refused as unknown.
        if ((l[0] == ' ' || l[0] == '\t') && !linhas.isEmpty())
            linhas.last().second += '\n' + l;
        else
            linhas.append({i + 1, l});
    }

    for (const auto &[numero, linha] : linhas) {
        const QString origem = QStringLiteral("%1:%2").arg(arquivo).arg(numero);
        // Any white space ends the verb, not just a blank, because after the joining a statement
        // may start on the line below its verb.
        const int espaco = linha.indexOf(QRegularExpression(QStringLiteral("\\s")));
        const QString verbo = espaco < 0 ? linha : linha.left(espaco);
        QString resto = espaco < 0 ? QString() : linha.mid(espaco + 1).trimmed();
        const QStringList palavras = resto.simplified().split(' ', Qt::SkipEmptyParts);
        TEntradaCatalogo e;
        e.Origem = origem;
        auto exigePalavras = [&](int n) {
            if (palavras.size() != n)
                Falha(origem, QStringLiteral("\"%1\" pede %2 argumento(s)").arg(verbo).arg(n));
        };

        // The included entries land exactly at this point of the order. The nested call has its
        // own list of lines, so this loop goes on undisturbed, and `continue` keeps the inclui
        // line itself out of the entries.
        if (verbo == QLatin1String("inclui")) {
            exigePalavras(1);
            const QString nome = Identificador(palavras[0], origem);
            QFile f(QStringLiteral(":/catalogo/tabelas/%1.cat").arg(nome));
            if (!f.open(QIODevice::ReadOnly))
                Falha(origem, QStringLiteral("arquivo incluído tabelas/%1.cat não encontrado").arg(nome));
            Acrescenta(QString::fromUtf8(f.readAll()), QStringLiteral("tabelas/%1.cat").arg(nome));
            continue;
        }
        if (verbo == QLatin1String("passo")) {
            exigePalavras(1);
            e.Tipo = TTipoEntrada::Passo;
            // The step name is held to the rules of an identifier although it names no table.
            e.Tabela = Identificador(palavras[0], origem);
        } else if (verbo == QLatin1String("scripts")) {
            exigePalavras(0);
            e.Tipo = TTipoEntrada::Scripts;
        } else if (verbo == QLatin1String("tique")) {
            exigePalavras(0);
            e.Tipo = TTipoEntrada::Tique;
        } else if (verbo == QLatin1String("tabela")) {
            e.Tipo = TTipoEntrada::Tabela;
            QString r = resto;
            // Recognised only as the last word, and cut off first; otherwise it would be read as
            // part of the last key column.
            if (r.endsWith(QLatin1String(" pk-separada"))) {
                e.PkSeparada = true;
                r.chop(int(qstrlen(" pk-separada")));
            }
            const int p = r.indexOf(' ');
            if (p < 0)
                Falha(origem, QStringLiteral("tabela sem chave"));
            e.Tabela = Identificador(r.left(p), origem);
            // "Itens CdPedido INTEGER, NrItem SMALLINT" leaves two pairs here, each of which must
            // be exactly a name and a type.
            for (const QString &def : r.mid(p + 1).split(',', Qt::SkipEmptyParts)) {
                const QStringList partes = def.simplified().split(' ');
                if (partes.size() != 2)
                    Falha(origem, QStringLiteral("coluna de chave \"%1\"").arg(def.trimmed()));
                e.Chave.append({Identificador(partes[0], origem), TipoValido(partes[1], origem)});
            }
            if (e.Chave.isEmpty())
                Falha(origem, QStringLiteral("tabela sem chave"));
        } else if (verbo == QLatin1String("coluna") || verbo == QLatin1String("alarga")) {
            if (palavras.size() < 3)
                Falha(origem, QStringLiteral("\"%1\" pede tabela, coluna e tipo").arg(verbo));
            e.Tipo = verbo == QLatin1String("coluna") ? TTipoEntrada::Coluna : TTipoEntrada::Alarga;
            e.Tabela = Identificador(palavras[0], origem);
            e.Nome = Identificador(palavras[1], origem);
            // The remaining words are glued together, so a type written with a blank, "NUMERIC(10,
            // 2)", arrives whole.
            e.TipoColuna = TipoValido(palavras.mid(2).join(QString()), origem);
        } else if (verbo == QLatin1String("renomeia-tabela")) {
            exigePalavras(2);
            e.Tipo = TTipoEntrada::RenomeiaTabela;
            e.Nome = Identificador(palavras[0], origem);
            // The entry is filed under the new name; the old one is in Nome.
            e.Tabela = e.NovoNome = Identificador(palavras[1], origem);
        } else if (verbo == QLatin1String("renomeia-coluna")) {
            exigePalavras(3);
            e.Tipo = TTipoEntrada::RenomeiaColuna;
            e.Tabela = Identificador(palavras[0], origem);
            e.Nome = Identificador(palavras[1], origem);
            e.NovoNome = Identificador(palavras[2], origem);
        } else if (verbo == QLatin1String("retira-coluna")) {
            exigePalavras(2);
            e.Tipo = TTipoEntrada::RetiraColuna;
            e.Tabela = Identificador(palavras[0], origem);
            e.Nome = Identificador(palavras[1], origem);
        } else if (verbo == QLatin1String("retira-tabela")) {
            exigePalavras(1);
            e.Tipo = TTipoEntrada::RetiraTabela;
            e.Tabela = Identificador(palavras[0], origem);
        } else if (verbo == QLatin1String("indice")) {
            e.Tipo = TTipoEntrada::Indice;
            QString r = resto;
            // Must come last, like pk-separada; the 6 characters cut are the blank and the word.
            if (r.endsWith(QLatin1String(" unico"))) {
                e.Unico = true;
                r.chop(6);
            }
            const QStringList p = r.simplified().split(' ');
            if (p.size() < 3)
                Falha(origem, QStringLiteral("índice pede nome, tabela e colunas"));
            e.Nome = Identificador(p[0], origem);
            e.Tabela = Identificador(p[1], origem);
            // Everything after the table is rejoined without blanks, so the columns may be spaced
            // freely around their commas.
            e.Colunas = ColunasIndice(p.mid(2).join(QString()), origem);
        } else if (verbo == QLatin1String("chave-primaria")) {
            e.Tipo = TTipoEntrada::ChavePrimaria;
            const QStringList p = resto.simplified().split(' ');
            if (p.size() < 2)
                Falha(origem, QStringLiteral("chave-primaria pede tabela e colunas"));
            e.Tabela = Identificador(p[0], origem);
            e.Colunas = ListaColunas(p.mid(1).join(QString()), origem);
        } else if (verbo == QLatin1String("chave-estrangeira")) {
            e.Tipo = TTipoEntrada::ChaveEstrangeira;
            const int seta = resto.indexOf(QLatin1String("->"));
            if (seta < 0)
                Falha(origem, QStringLiteral("chave-estrangeira pede \"->\""));
            const QStringList antes = resto.left(seta).simplified().split(' ');
            const QStringList depois = resto.mid(seta + 2).simplified().split(' ');
            // Splitting an empty text gives one empty item, not an empty list, so the test of
            // depois[0] is what catches a missing reference.
            if (antes.size() < 3 || depois.isEmpty() || depois[0].isEmpty())
                Falha(origem, QStringLiteral("chave-estrangeira pede nome, tabela, colunas e referência"));
            e.Nome = Identificador(antes[0], origem);
            e.Tabela = Identificador(antes[1], origem);
            e.Colunas = ListaColunas(antes.mid(2).join(QString()), origem);
            e.Referencia = Identificador(depois[0], origem);
            if (depois.size() > 1)
                e.ColunasReferencia = ListaColunas(depois.mid(1).join(QString()), origem);
            // Counts are compared only when the referenced columns are given; an empty list stands
            // for the referenced table's own key.
            if (!e.ColunasReferencia.isEmpty() && e.ColunasReferencia.size() != e.Colunas.size())
                Falha(origem, QStringLiteral("colunas da chave e da referência em número diferente"));
        } else if (verbo == QLatin1String("retira-chave") || verbo == QLatin1String("retira-indice")) {
            exigePalavras(2);
            e.Tipo = verbo == QLatin1String("retira-chave") ? TTipoEntrada::RetiraChave : TTipoEntrada::RetiraIndice;
            e.Tabela = Identificador(palavras[0], origem);
            e.Nome = Identificador(palavras[1], origem);
        } else if (verbo == QLatin1String("semente")) {
            e.Tipo = TTipoEntrada::Semente;
            // The first parenthesis separates the table from the rest and stays with the rest:
            // "Estados (Uf) VALUES ('SP')" becomes INSERT INTO Estados (Uf) VALUES ('SP') ON
            // CONFLICT DO NOTHING. That ending lets a repeated run pass over a row whose key is
            // already there.
            const int p = resto.indexOf('(');
            if (p < 0 || !resto.contains(QLatin1String("VALUES"), Qt::CaseInsensitive))
                Falha(origem, QStringLiteral("semente pede (colunas) VALUES (valores)"));
            e.Tabela = Identificador(resto.left(p).trimmed(), origem);
            // Both texts go in through a single arg() call, so a "%1" inside the seed values is
            // not taken for a placeholder.
            e.Comando = QStringLiteral("INSERT INTO %1 %2 ON CONFLICT DO NOTHING").arg(e.Tabela, resto.mid(p).trimmed());
        } else if (verbo == QLatin1String("sql")) {
            e.Tipo = TTipoEntrada::Sql;
            Condicoes(resto, e, origem);
            if (resto.isEmpty())
                Falha(origem, QStringLiteral("sql sem comando"));
            e.Comando = resto;
        } else {
            Falha(origem, QStringLiteral("linha desconhecida \"%1\"").arg(verbo));
        }
        m_entradas.append(e);
    }

    // Index and key names that two tables share.
    QHash<QString, QSet<QString>> tabelasPorIndice, tabelasPorChave;
    // Counts distinct tables per name, in lower case because PostgreSQL folds unquoted names. The
    // same index listed twice on one table is therefore not a shared name.
    for (const TEntradaCatalogo &e : m_entradas) {
        if (e.Tipo == TTipoEntrada::Indice)
            tabelasPorIndice[e.Nome.toLower()].insert(e.Tabela.toLower());
        if (e.Tipo == TTipoEntrada::ChaveEstrangeira)
            tabelasPorChave[e.Nome.toLower()].insert(e.Tabela.toLower());
    }
    // Rebuilt from all entries after each text, included ones as well, so the old result has to go
    // first or names would pile up twice.
    m_indicesRepetidos.clear();
    m_chavesRepetidas.clear();
    for (auto it = tabelasPorIndice.cbegin(); it != tabelasPorIndice.cend(); ++it)
        if (it.value().size() > 1)
            m_indicesRepetidos << it.key();
    for (auto it = tabelasPorChave.cbegin(); it != tabelasPorChave.cend(); ++it)
        if (it.value().size() > 1)
            m_chavesRepetidas << it.key();
}

int TCatalogoUpgrade::Tiques() const
{
    int n = 0;
    for (const TEntradaCatalogo &e : m_entradas)
        n += e.Tipo == TTipoEntrada::Tique;
    return n;
}

// Follows the entries in order: a table created and later retired drops out, and one created again
// after that returns at the end of the list. Case is ignored, and the first spelling is kept.
QStringList TCatalogoUpgrade::Tabelas() const
{
    QStringList r;
    for (const TEntradaCatalogo &e : m_entradas) {
        if (e.Tipo == TTipoEntrada::Tabela && !r.contains(e.Tabela, Qt::CaseInsensitive))
            r << e.Tabela;
        if (e.Tipo == TTipoEntrada::RetiraTabela)
            r.removeIf([&](const QString &t) { return t.compare(e.Tabela, Qt::CaseInsensitive) == 0; });
    }
    return r;
}

// Each table sharing the name gets the suffix, the first one too: IX_Data on Pedidos and Notas
// gives IX_Data_Pedidos and IX_Data_Notas. Adding a second use to the catalogue thus also changes
// the name of the first.
QString TCatalogoUpgrade::NomeIndice(const TEntradaCatalogo &indice) const
{
    if (m_indicesRepetidos.contains(indice.Nome.toLower()))
        return indice.Nome + '_' + indice.Tabela;
    return indice.Nome;
}

// Keys are counted apart from indexes, so a key and an index of the same name do not cause a
// suffix.
QString TCatalogoUpgrade::NomeChave(const TEntradaCatalogo &chave) const
{
    if (m_chavesRepetidas.contains(chave.Nome.toLower()))
        return chave.Nome + '_' + chave.Tabela;
    return chave.Nome;
}

QString TCatalogoUpgrade::TipoPostgres(const QString &tipo)
{
    const QString t = tipo.toUpper();
    if (t == QLatin1String("MONEY"))
        return QStringLiteral("NUMERIC(19,4)");
    if (t == QLatin1String("DATETIME"))
        return QStringLiteral("TIMESTAMP(3)");
    if (t == QLatin1String("INT"))
        return QStringLiteral("INTEGER");
    // SMALLINT, VARCHAR(n) and NUMERIC(p,s) mean the same in PostgreSQL and only pass to upper
    // case.
    return t;
}

// Maps to PostgreSQL's type first, so MONEY comes out as "numeric(19,4)". The spelling must match
// format_type() to the letter, or an unchanged column would look different in a comparison.
QString TCatalogoUpgrade::TipoFormatado(const QString &tipo)
{
    const QString t = TipoPostgres(tipo);
    if (t == QLatin1String("INTEGER"))
        return QStringLiteral("integer");
    if (t == QLatin1String("SMALLINT"))
        return QStringLiteral("smallint");
    if (t == QLatin1String("TIMESTAMP(3)"))
        return QStringLiteral("timestamp(3) without time zone");
    // Skips the 7 letters of VARCHAR and keeps the length: VARCHAR(40) gives "character
    // varying(40)".
    if (t.startsWith(QLatin1String("VARCHAR")))
        return QStringLiteral("character varying") + t.mid(7);
    return t.toLower();
}
