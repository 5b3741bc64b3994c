/*
 * Lays out the dialog with empty labels and memos in the constructor and fills them in showEvent,
 * at the first show. The texts come from the installation's parameters, the program file's date
 * and the database size, so the parameters have to be loaded before that first show for the name,
 * CNPJ and font to appear. NovoMemo makes the two read-only text boxes and Rotulo pads their
 * labels into a column. TextoTamanho is static and uses no widget.
 */
#include "shell/USobre.h"

#include "shell/TituloSistema.h"
#include "params/UDamParametros.h"
#include "Formatos.h"
#include "UIcones.h"
#include "URotinas.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Labels padded so that the values line up in the fixed-pitch font.
QString Rotulo(const QString &texto) { return texto.leftJustified(24, QLatin1Char(' ')); }

// The height is fixed for the given number of lines and both scroll bars are off, so linhas has to
// match the text put in later: three for Memo1, whose text starts with two line breaks, and two
// for Memo2.
QPlainTextEdit *NovoMemo(QWidget *pai, int linhas)
{
    auto *m = new QPlainTextEdit(pai);
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setFixedHeight(m->fontMetrics().lineSpacing() * linhas + 12);
    return m;
}
} // namespace

TSobre::TSobre(QWidget *dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Sobre"));
    setWindowTitle(QStringLiteral("Info do sistema..."));
    // CustomizeWindowHint drops the default title bar buttons, leaving a title alone; the OK
    // button does the closing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *layout = new QVBoxLayout(this);
    LabelTitulo = new QLabel(this);
    LabelTitulo->setObjectName(QStringLiteral("LabelTitulo"));
    QFont titulo(QStringLiteral("Tahoma"));
    titulo.setBold(true);
    LabelTitulo->setFont(titulo);
    LabelTitulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(LabelTitulo);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Image1);

    Memo1 = NovoMemo(this, 3);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    layout->addWidget(Memo1);
    Memo2 = NovoMemo(this, 2);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    layout->addWidget(Memo2);

    auto *rodape = new QHBoxLayout;
    LabelTamanho = new QLabel(this);
    LabelTamanho->setObjectName(QStringLiteral("LabelTamanho"));
    rodape->addWidget(LabelTamanho, 1);
    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    rodape->addWidget(BitBtn1);
    layout->addLayout(rodape);
    setMinimumWidth(460);
}

// Negative sizes count as zero. Adding 512 before the integer division does the rounding: 1535 KB
// gives 2047 / 1024 = 1 MB, and 1536 KB gives 2048 / 1024 = 2 MB.
QString TSobre::TextoTamanho(qint64 kilobytes)
{
    // Whole megabytes, halves up.
    const qint64 mb = (std::max<qint64>(kilobytes, 0) + 512) / 1024;
    return QStringLiteral("Base Dados SQL: ") + FormataNumero(QStringLiteral("#,##0"), double(mb))
        + QStringLiteral(" MB");
}

// Qt calls this at every show, but the flag lets the filling run once; a dialog shown again keeps
// the size and names read the first time.
void TSobre::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_preenchida)
        return;
    m_preenchida = true;
    LabelTamanho->setText(TextoTamanho(TamanhoBase()));
    // The dialog's font passes down to its children for whatever they have not set themselves, so
    // this comes before the fonts of the title and memos are set.
    if (DMParametros && !DMParametros->DsLetraSistema.isEmpty()) {
        QFont f = font();
        f.setFamily(DMParametros->DsLetraSistema);
        setFont(f);
    }
    Image1->setPixmap(IconePrograma().pixmap(48, 48));
    LabelTitulo->setText(TituloSistema());
    LabelTitulo->setFont([this] {
        QFont t = LabelTitulo->font();
        t.setBold(true);
        return t;
    }());

    QFont fixa(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::TypeWriter);
    // Any fixed-pitch font will do as a substitute, since Rotulo pads with blanks to 24 characters
    // and a proportional font would break the column.
    if (!QFontDatabase::hasFamily(fixa.family()))
        fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Memo1->setFont(fixa);
    Memo2->setFont(fixa);
    // The date is the modification time of the executable on disk, not a value compiled into it.
    const QDateTime programa = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    Memo1->setPlainText(QStringLiteral("\n\nData do Rebuild: ") + programa.toString(QStringLiteral("dd/MM/yyyy")));
    // Without a parameters module the two labels still appear, with nothing after them.
    const QString nome = DMParametros ? DMParametros->DsNome : QString();
    const QString cnpj = DMParametros ? FormataCnpj(DMParametros->CdCnpj) : QString();
    Memo2->setPlainText(Rotulo(QStringLiteral("Usuário/Cliente:")) + nome + QLatin1Char('\n')
                        + Rotulo(QStringLiteral("CNPJ:")) + cnpj);
}
