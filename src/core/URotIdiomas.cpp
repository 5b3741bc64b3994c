/*
 * Holds the caption words that windows read and puts Portuguese into Qt's own dialogs. The words
 * are plain globals, empty until CarregaIdiomas assigns them, so it has to run before a caption is
 * taken from them. InstalaTraducoesQt stacks two translators on the application: a small built-in
 * table for file-chooser terms, then the qtbase catalogue, which Qt asks first.
 */
#include "URotIdiomas.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Idiomas {

QString Localizar;
QString Incluir;
QString Alterar;
QString Excluir;
QString Fechar;
QString SelecionarFechar;

} // namespace Idiomas

void CarregaIdiomas()
{
    Idiomas::Localizar = QStringLiteral("Localizar");
    Idiomas::Incluir = QStringLiteral("Incluir");
    Idiomas::Alterar = QStringLiteral("Alterar");
    Idiomas::Excluir = QStringLiteral("Excluir");
    Idiomas::Fechar = QStringLiteral("Fechar");
    Idiomas::SelecionarFechar = QStringLiteral("Selecionar e Fechar");
}

namespace {
// What Debian's Qt translations leave in English in the file chooser: the
// kind of each entry, from contexts newer than those translations.
class TTraducaoComplementar : public QTranslator {
public:
    using QTranslator::QTranslator;
    // This translator loads no catalogue, so the base class would report it as empty, and
    // installTranslator returns false and sends no LanguageChange event for an empty translator.
    bool isEmpty() const override { return false; }
    QString translate(const char *contexto, const char *texto, const char *, int) const override
    {
        const QLatin1StringView c(contexto);
        // A null string means "no translation here": Qt then goes on to the next translator or the
        // source text.
        if (c != QLatin1StringView("QAbstractFileIconProvider") && c != QLatin1StringView("QFileIconProvider"))
            return QString();
        static const QHash<QLatin1StringView, QString> termos = {
            {QLatin1StringView("Folder"), QStringLiteral("Pasta")},
            {QLatin1StringView("File Folder"), QStringLiteral("Pasta")},
            {QLatin1StringView("Drive"), QStringLiteral("Unidade")},
            {QLatin1StringView("File"), QStringLiteral("Arquivo")},
            {QLatin1StringView("%1 File"), QStringLiteral("Arquivo %1")},
            {QLatin1StringView("Shortcut"), QStringLiteral("Atalho")},
            {QLatin1StringView("Alias"), QStringLiteral("Atalho")},
        };
        return termos.value(QLatin1StringView(texto));
    }
};
} // namespace

bool InstalaTraducoesQt()
{
    // Installed first, so it is asked last: the system's translations win.
    QCoreApplication::installTranslator(new TTraducaoComplementar(QCoreApplication::instance()));
    auto *traducao = new QTranslator(QCoreApplication::instance());
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Not installed yet, so it can be deleted directly; the complementary translator stays
        // installed.
        delete traducao;
        return false;
    }
    return QCoreApplication::installTranslator(traducao);
}
