/*
 * Fills a combo box with "description [code]" entries and reads the code back from the chosen
 * text, so the entry text itself carries the key and both functions must keep the same format. It
 * also prepares a composition table: calculated fields take their values from DMParametros, and a
 * check runs before each post.
 */
#include "UListasCodigo.h"

#include "URotinas.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "data/Moeda.h"
#include "params/UDamParametros.h"

#include <QComboBox>

void PreencheListaCodigos(QComboBox *lista, TQuery &consulta, const QString &campoCodigo,
                          const QString &campoDescricao, const QString &atual)
{
    lista->clear();
    lista->addItem(QStringLiteral("[Nenhuma]"));
    int escolhido = 0;
    consulta.Close();
    consulta.Open();
    for (consulta.First(); !consulta.Eof(); consulta.Next()) {
        const QString cd = consulta.FieldByName(campoCodigo).AsString().trimmed();
        // The entry about to be added gets index count(), since "[Nenhuma]" already holds 0: the
        // third row read gets 3. A blank `atual` leaves 0 chosen.
        if (!atual.trimmed().isEmpty() && cd == atual.trimmed())
            escolhido = lista->count();
        lista->addItem(consulta.FieldByName(campoDescricao).AsString() + QStringLiteral(" [") + cd +
                       QStringLiteral("]"));
    }
    consulta.Close();
    lista->setCurrentIndex(escolhido);
}

QString CodigoDaLista(const QComboBox *lista)
{
    if (lista->currentIndex() <= 0)
        return {};
    const QString t = lista->currentText();
    // The last brackets are searched because a description may hold its own: "Aço [M8] [12]" gives
    // a = 9 and f = 12, hence "12".
    const int a = t.lastIndexOf(QLatin1Char('[')), f = t.lastIndexOf(QLatin1Char(']'));
    return a >= 0 && f > a ? t.mid(a + 1, f - a - 1).trimmed() : QString();
}

void PreparaLinhaComposicao(TQuery &tabela, const QString &campoInsumo)
{
    for (const char *c : {"CdReferencia", "DsInsumo"})
        tabela.AddCampoCalculado(QString::fromLatin1(c), TTipoCampo::Texto);
    for (const char *c : {"VlCusto", "VlCustoTotal"})
        tabela.AddCampoCalculado(QString::fromLatin1(c), TTipoCampo::Numerico);
    tabela.OnCalcFields = [campoInsumo](TDataSet &ds) {
        const TField &f = ds.FieldByName(campoInsumo);
        // A null component, or no DMParametros, counts as 0, which gives empty texts and a zero
        // cost and total.
        const int cd = f.IsNull() || !DMParametros ? 0 : f.AsInteger();
        ds.FieldByName(QStringLiteral("CdReferencia")).SetValue(cd > 0 ? DMParametros->ReferenciaInsumo(cd) : QString());
        ds.FieldByName(QStringLiteral("DsInsumo")).SetValue(cd > 0 ? DMParametros->DescricaoInsumo(cd) : QString());
        const Moeda custo = cd > 0 ? DMParametros->CustoInsumo(cd) : Moeda();
        ds.FieldByName(QStringLiteral("VlCusto")).SetValue(QVariant::fromValue(custo));
        // Cost 2.50 with quantity 0.125 gives 0.3125.
        ds.FieldByName(QStringLiteral("VlCustoTotal"))
            .SetValue(QVariant::fromValue(Arredonda(custo * ds.FieldByName(QStringLiteral("QtComposicao")).AsMoeda(), 4)));
    };
    // The component is checked first, so a row lacking both values reports the component.
    tabela.BeforePost = [campoInsumo](TDataSet &ds) {
        const TField &f = ds.FieldByName(campoInsumo);
        if (f.IsNull() || f.AsInteger() <= 0)
            throw EErroValidacao(campoInsumo, FormataMsg(MsgNaoInformado, {QStringLiteral("Insumo")}));
        if (ds.FieldByName(QStringLiteral("QtComposicao")).AsMoeda() <= Moeda())
            throw EErroValidacao(QStringLiteral("QtComposicao"), FormataMsg(MsgNaoInformado, {QStringLiteral("Quantidade")}));
    };
}
