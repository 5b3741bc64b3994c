#include "URotIdiomas.h"

#include <QCoreApplication>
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

bool InstalaTraducoesQt()
{
    auto *traducao = new QTranslator(QCoreApplication::instance());
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    return QCoreApplication::installTranslator(traducao);
}
