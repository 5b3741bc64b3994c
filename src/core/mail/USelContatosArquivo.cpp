/*
 * Reads the names and e-mail addresses out of a vCard file and offers them in a sorted list for
 * picking. LeVCard turns the bytes into text, has Desdobra rebuild the logical lines and Separa
 * cut each into name, parameters and raw value, and decodes through Valor only the properties it
 * needs. The window calls it from CarregaArquivo, whether the path was typed, chosen in the file
 * dialog or remembered from last time. Unfolding has to come before splitting, since a property
 * may span several physical lines.
 */
#include "mail/USelContatosArquivo.h"

#include "UMensagens.h"
#include "dialogs/USelDiretorio.h"
#include "data/Erros.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStringDecoder>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char *const ChaveArquivo = "SelContatosArquivo_Arquivo";

// One logical line as Separa cuts it. The value stays raw because the way to decode it depends on
// the parameters; Valor makes that choice.
struct TPropriedade {
    QString nome;             // upper case, group removed
    QStringList parametros;   // upper case, as written ("TYPE=WORK", "QUOTED-PRINTABLE")
    QString valor;            // raw
};

// Gives the value of the first parameter with that name, without quotes, or an empty string when
// there is none. The name must be passed in upper case, since the stored parameters are.
QString Parametro(const TPropriedade &p, const QString &nome)
{
    for (const QString &par : p.parametros)
        if (par.startsWith(nome + QLatin1Char('=')))
            return par.mid(nome.size() + 1).remove(QLatin1Char('"'));
    return QString();
}

// Accepts both spellings: "ENCODING=QUOTED-PRINTABLE" and the bare "QUOTED-PRINTABLE" that vCard
// 2.1 allows.
bool QuotedPrintable(const TPropriedade &p)
{
    return Parametro(p, QStringLiteral("ENCODING")) == QLatin1String("QUOTED-PRINTABLE") ||
           p.parametros.contains(QStringLiteral("QUOTED-PRINTABLE"));
}

// Tries the named charset, or UTF-8 when the name is empty or unknown to Qt. If the bytes do not
// fit, they are read as Latin-1, which accepts any byte, so a file in an old single-byte encoding
// still gives text instead of an error.
QString DecodificaBytes(const QByteArray &b, const QString &charset)
{
    QStringDecoder d(charset.isEmpty() ? "UTF-8" : charset.toLatin1().constData());
    if (!d.isValid())
        d = QStringDecoder(QStringDecoder::Utf8);
    QString s = d(b);
    return d.hasError() ? QString::fromLatin1(b) : s;
}

// Works on bytes and decodes the charset only at the end, because one character may take several
// escapes: "Jos=C3=A9" becomes the bytes of "Jos" plus C3 A9, which UTF-8 reads as "José".
QString DecodificaQp(const QString &valor, const QString &charset)
{
    const QByteArray in = valor.toLatin1();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        // An "=" without two hexadecimal digits after it is copied as it stands.
        if (in[i] == '=' && i + 2 < in.size()) {
            bool ok = false;
            const int v = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += char(v);
                i += 2;
                continue;
            }
        }
        out += in[i];
    }
    return DecodificaBytes(out, charset);
}

// A backslash followed by n or N becomes a line break; before any other character only the
// backslash goes, so "a\,b" gives "a,b". A backslash at the very end is kept.
QString TiraEscapes(const QString &v)
{
    QString r;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == QLatin1Char('\\') && i + 1 < v.size()) {
            const QChar c = v[++i];
            r += (c == QLatin1Char('n') || c == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : c;
        } else {
            r += v[i];
        }
    }
    return r;
}

// Quoted-printable values do not go through TiraEscapes, so a backslash in them stays.
QString Valor(const TPropriedade &p)
{
    if (QuotedPrintable(p))
        return DecodificaQp(p.valor, Parametro(p, QStringLiteral("CHARSET")));
    return TiraEscapes(p.valor);
}

// "group.NAME;PARAM=x;PARAM2:value": the first ":" outside quotes ends the name.
bool Separa(const QString &linha, TPropriedade &p)
{
    // A quoted parameter may itself contain a colon, so colons between quotes do not end the name
    // part.
    bool aspas = false;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        if (linha[i] == QLatin1Char('"'))
            aspas = !aspas;
        else if (linha[i] == QLatin1Char(':') && !aspas) {
            QStringList partes = linha.left(i).split(QLatin1Char(';'));
            // For "item1.EMAIL;type=work:x" the name becomes "EMAIL", the only parameter
            // "TYPE=WORK" and the value "x". Upper case makes the later comparisons independent of
            // how the file writes them; the value keeps its case.
            QString nome = partes.takeFirst().toUpper();
            const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
            if (ponto >= 0)
                nome = nome.mid(ponto + 1);
            p.nome = nome.trimmed();
            p.parametros.clear();
            for (const QString &par : partes)
                p.parametros << par.trimmed().toUpper();
            p.valor = linha.mid(i + 1);
            return true;
        }
    }
    // A line without a separating colon is no property, and LeVCard passes over it.
    return false;
}

// Physical lines joined into logical ones: folding (a leading space or tab)
// and quoted-printable soft breaks (a trailing "=").
QStringList Desdobra(const QString &texto)
{
    QStringList fisicas = texto.split(QLatin1Char('\n'));
    QStringList logicas;
    for (QString l : fisicas) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        // Only the one folding character is dropped: "FN:Ana Ma" followed by " ria" gives "FN:Ana
        // Maria". Further blanks belong to the value.
        if (!logicas.isEmpty() && (l.startsWith(QLatin1Char(' ')) || l.startsWith(QLatin1Char('\t')))) {
            logicas.last() += l.mid(1);
            continue;
        }
        if (!logicas.isEmpty()) {
            const QString &ant = logicas.last();
            // The property must also mention quoted-printable, because "=" can end ordinary data,
            // such as base64 padding, and the next line would then be swallowed.
            if (ant.endsWith(QLatin1Char('=')) && ant.toUpper().contains(QLatin1String("QUOTED-PRINTABLE"))) {
                logicas.last().chop(1);
                logicas.last() += l;
                continue;
            }
        }
        logicas << l;
    }
    return logicas;
}

} // namespace

QList<TContatoVCard> LeVCard(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw EErro(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(caminho, f.errorString()));
    const QString texto = DecodificaBytes(f.readAll(), QString());

    QList<TContatoVCard> r;
    // dentro is true between BEGIN and END; algum records that at least one card began. A file
    // with cards but no addresses therefore returns an empty list, while one without any card
    // throws.
    bool dentro = false, algum = false;
    QString nome, nomeN;
    QStringList emails;
    for (const QString &linha : Desdobra(texto)) {
        TPropriedade p;
        if (!Separa(linha, p))
            continue;
        if (p.nome == QLatin1String("BEGIN") && p.valor.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            dentro = algum = true;
            nome.clear();
            nomeN.clear();
            emails.clear();
        } else if (!dentro) {
            continue;
        } else if (p.nome == QLatin1String("END")) {
            dentro = false;
            // Pairs are made only at END because the name may come after the addresses. FN wins
            // over N, and a contact with neither shows its address as the name. A card that never
            // reaches END adds nothing.
            const QString n = !nome.isEmpty() ? nome : nomeN;
            for (const QString &e : emails)
                r.append({n.isEmpty() ? e : n, e});
        } else if (p.nome == QLatin1String("FN")) {
            nome = Valor(p).trimmed();
        } else if (p.nome == QLatin1String("N")) {
            // Family;Given;Additional;Prefix;Suffix, shown as "Given Family".
            const QStringList c = Valor(p).split(QLatin1Char(';'));
            // "Silva;Ana;;;" gives "Ana Silva". Missing parts read as empty, and the outer trim
            // removes the space left when one of the two is absent.
            nomeN = (c.value(1).trimmed() + QLatin1Char(' ') + c.value(0).trimmed()).trimmed();
        } else if (p.nome == QLatin1String("EMAIL")) {
            QString e = Valor(p).trimmed();
            // The address may be written as a mailto URI; 7 is the length of that prefix.
            if (e.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
                e = e.mid(7);
            if (!e.isEmpty())
                emails << e;
        }
    }
    if (!algum)
        throw EErro(QStringLiteral("O arquivo %1 não contém contatos vCard.").arg(caminho));
    return r;
}

// ---------------------------------------------------------------------------

TSelContatosArquivo::TSelContatosArquivo(QWidget *dono) : TSelContatosBase(dono)
{
    setObjectName(QStringLiteral("SelContatosArquivo"));
    setWindowTitle(QStringLiteral("Contatos de Arquivo (vCard)"));
    auto *lblArquivo = new QLabel(QStringLiteral("&Arquivo"), this);
    edtArquivo = new QLineEdit(this);
    lblArquivo->setBuddy(edtArquivo);
    btnArquivo = new QPushButton(QStringLiteral("..."), this);
    // Keeps Enter in the path field for loading the typed file rather than pressing this button.
    btnArquivo->setAutoDefault(false);
    btnArquivo->setToolTip(QStringLiteral("Escolher arquivo vCard (.vcf)"));
    ListView1 = new QTreeWidget(this);
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("E-mail")});
    ListView1->setRootIsDecorated(false);
    ListView1->setSortingEnabled(true);
    ListView1->sortByColumn(0, Qt::AscendingOrder);
    ListView1->header()->resizeSection(0, 220);

    auto *linhaArquivo = new QHBoxLayout;
    linhaArquivo->addWidget(lblArquivo);
    linhaArquivo->addWidget(edtArquivo, 1);
    linhaArquivo->addWidget(btnArquivo);
    auto *baixo = new QHBoxLayout;
    baixo->addStretch();
    baixo->addWidget(btnFechar);
    auto *l = new QVBoxLayout(this);
    l->addWidget(Label1);
    l->addLayout(linhaArquivo);
    l->addWidget(ListView1, 1);
    l->addLayout(baixo);

    connect(btnArquivo, &QPushButton::clicked, this, &TSelContatosArquivo::btnArquivoClick);
    connect(edtArquivo, &QLineEdit::returnPressed, this, [this] { CarregaArquivo(edtArquivo->text().trimmed()); });
    connect(ListView1, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *i) { AdicionaEndereco(i->text(1)); });
}

// The remembered file is loaded only while the list is empty and if it still exists, so a file
// that was moved or deleted brings no error message on opening. A list already filled is kept.
void TSelContatosArquivo::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    const QString ultimo = QSettings().value(QLatin1String(ChaveArquivo)).toString();
    if (ListView1->topLevelItemCount() == 0 && !ultimo.isEmpty() && QFileInfo(ultimo).isFile())
        CarregaArquivo(ultimo);
    if (ListView1->topLevelItemCount() > 0) {
        ListView1->setCurrentItem(ListView1->topLevelItem(0));
        ListView1->setFocus();
    } else {
        edtArquivo->setFocus();
    }
}

void TSelContatosArquivo::btnArquivoClick()
{
    const QString escolhido = QFileDialog::getOpenFileName(this, QStringLiteral("Contatos"), PastaInicialArquivos(edtArquivo->text()),
                                                           QStringLiteral("vCard (*.vcf *.vcard);;Todos (*)"));
    // Cancelling the dialog gives an empty path and leaves the current list alone.
    if (!escolhido.isEmpty())
        CarregaArquivo(escolhido);
}

// An empty path just clears the list, without a message.
void TSelContatosArquivo::CarregaArquivo(const QString &caminho)
{
    ListView1->clear();
    edtArquivo->setText(caminho);
    if (caminho.isEmpty())
        return;
    try {
        const QList<TContatoVCard> contatos = LeVCard(caminho);
        // Sorting is off during the inserts so the tree does not reorder at each one; switching it
        // on again sorts once. LeVCard has returned by then, so its errors cannot leave sorting
        // off.
        ListView1->setSortingEnabled(false);
        for (const TContatoVCard &c : contatos)
            new QTreeWidgetItem(ListView1, {c.Nome, c.Email});
        ListView1->setSortingEnabled(true);
        // Reached only after a successful read, so a bad path never replaces the remembered one.
        QSettings().setValue(QLatin1String(ChaveArquivo), caminho);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    if (ListView1->topLevelItemCount() > 0)
        ListView1->setCurrentItem(ListView1->topLevelItem(0));
}
