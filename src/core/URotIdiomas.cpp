#include "URotIdiomas.h"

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
