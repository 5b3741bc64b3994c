/*
 * Refills a combo box from one query that returns a firm once however many orders it has, thanks
 * to EXISTS instead of a join.
 */
#include "URepresentadasComPedidos.h"

#include "data/Sql.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QVariant>

void CarregaRepresentadasComPedidos(QComboBox *lista)
{
    lista->clear();
    // This entry carries no data, so its currentData().toInt() reads 0.
    lista->addItem(QStringLiteral("[Todas]"));
    QSqlQuery q = ExecutaPreparado(QStringLiteral(
        "SELECT F.CdFornecedor, F.DsFantasia FROM Fornecedores F"
        " WHERE EXISTS (SELECT 1 FROM Pedidos P WHERE P.CdFornecedor = F.CdFornecedor)"
        " ORDER BY F.DsFantasia, F.CdFornecedor"));
    while (q.next())
        lista->addItem(QStringLiteral("%1 [%2]").arg(q.value(1).toString().trimmed(), q.value(0).toString()),
                       q.value(0).toInt());
}
