/*
 * Builds the address, phone and CNPJ controls that small registry forms share, and fills the
 * calculated columns those forms display. The controls bind to the form's own dataset, so a form
 * using them must supply the field names written here. The calculated columns come from
 * CalculaCidadeCnpj, meant for the dataset's calculation step.
 */
#include "UCamposEnderecoCnpj.h"

#include "UCadParte.h"
#include "UCidades.h"
#include "URotinas.h"
#include "params/UDamParametros.h"
#include "registry/UCadastro.h"
#include "widgets/UDBCnpjCpf.h"

void CamposEndereco(TCadPadrao &cad, const QString &rotuloComplemento)
{
    cad.Campo(QStringLiteral("DsEndereco"), QStringLiteral("Endereço"));
    cad.Campo(QStringLiteral("DsComplemento"), rotuloComplemento);
    cad.CampoCodigo(
        QStringLiteral("CdCidade"), QStringLiteral("Cidade"),
        [](int cd) { return DMParametros && DMParametros->ExisteCidade(cd); },
        [&cad]() -> QVariant {
            // A pick without a positive key becomes a null value, so that cancelling is not taken
            // for city 0.
            const QVariant cd = EscolheCadastro<TBrwCidades>(&cad);
            return cd.toInt() > 0 ? cd : QVariant();
        },
        QStringLiteral("sbCidades"), QStringLiteral("Consulta Cidades"), QStringLiteral("DsCidade"));
    cad.Campo(QStringLiteral("CdCep"), QStringLiteral("CEP"), {.Largura = 90})
        ->SetEditMask(QStringLiteral("99999\\-999;0; "));
    cad.Campo(QStringLiteral("DsDDD"), QStringLiteral("DDD"), {.SoLeitura = true, .Largura = 60});
}

TCustomDBEdit *CampoTelefone(TCadPadrao &cad, const QString &campo, const QString &rotulo)
{
    TCustomDBEdit *e = cad.Campo(campo, rotulo, {.Largura = 140});
    NormalizaTelefoneAoSair(e, cad.Dados, campo);
    return e;
}

TDBCnpjCpf *CampoCnpj(TCadPadrao &cad, QWidget *extra)
{
    auto *e = new TDBCnpjCpf(&cad);
    e->setObjectName(QStringLiteral("CdCnpj"));
    e->SetDataSource(cad.Dados);
    e->SetDataField(QStringLiteral("CdCnpj"));
    e->SetMaskType(mtCNPJ);
    e->setFixedWidth(160);
    cad.Linha(QStringLiteral("CNPJ"), e, extra);
    return e;
}

void CalculaCidadeCnpj(TDataSet &ds)
{
    CalculaCidade(ds);
    // The mask has 14 digit places, the length of a CNPJ: 12345678000195 reads 12.345.678/0001-95.
    // CdCnpj itself keeps its stored form.
    ds.FieldByName(QStringLiteral("CdCpfCnpj"))
        .SetValue(FormataMascara(QStringLiteral("##.###.###/####-##"), ds.FieldByName(QStringLiteral("CdCnpj")).AsString()));
}
