/*
 * Forwards a text code field's check to its edit window, and loads a master row's detail into an
 * edit dataset and a grid, both bound to the same value.
 */
#include "URegistroJanelas.h"

#include "UMensagens.h"
#include "URotinas.h"
#include "URotinasBanco.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

void ConfereCodigoTexto(TCadPadrao &cad, TCustomDBEdit *edit, const QString &rotulo,
                        std::function<bool(const QString &)> existe)
{
    cad.CodigoTexto(edit->objectName(), rotulo, std::move(existe));
}

void AbreDetalhe(TDataSet &mestre, const QString &campoMestre, TQuery &tab, const QString &parametro,
                 TModeloGrade &grade, const QString &sqlGrade, const QStringList &chave)
{
    // A row still being inserted gives an empty value instead of its field's.
    const QString valor = mestre.State() == TEstadoDataSet::dsInsert ? QString()
                                                                     : mestre.FieldByName(campoMestre).AsString();
    // Closed first, so that reopening runs the query with the new value.
    tab.Close();
    tab.SetParam(parametro, valor);
    tab.Open();
    TParametros p;
    p.Adiciona(parametro, valor);
    grade.Abre(sqlGrade, chave, {}, p);
}
