#include "support/CadastrosMinimos.h"

#include "data/Sql.h"

#include <QSqlQuery>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

void CriaCadastrosMinimos()
{
    const QStringList tabelas = {
            u"Cidades (CdCidade INTEGER PRIMARY KEY, DsCidade VARCHAR(50), DsDDD VARCHAR(5), CdEstado VARCHAR(2), "
            u"CdCidadeNacional VARCHAR(10))"_s,
            u"Moedas (CdMoeda INTEGER PRIMARY KEY, DsSigla VARCHAR(10))"_s,
            u"Represen (CdRepresentante INTEGER PRIMARY KEY, DsRepresentante VARCHAR(50), DsFantasia VARCHAR(50))"_s,
            u"Filiais (CdFilial VARCHAR(5) PRIMARY KEY, DsFilial VARCHAR(50), InTipo SMALLINT)"_s,
            u"ModeProp (CdModelo INTEGER PRIMARY KEY, DsModelo VARCHAR(50))"_s,
            u"Fornecedores (CdFornecedor INTEGER PRIMARY KEY, DsFornecedor VARCHAR(50), DsFantasia VARCHAR(50))"_s,
            u"NaturezasFiscais (CdNaturezaFiscal VARCHAR(15) PRIMARY KEY, DsNaturezaFiscal VARCHAR(50))"_s,
            u"Recursos (CdRecurso INTEGER PRIMARY KEY, DsRecurso VARCHAR(50))"_s,
            u"NaturezasCarga (CdNaturezaCarga INTEGER PRIMARY KEY, DsNaturezaCarga VARCHAR(50))"_s,
            u"EspeciesCarga (CdEspecieCarga INTEGER PRIMARY KEY, DsEspecieCarga VARCHAR(50))"_s,
            u"Transpor (CdTransportadora INTEGER PRIMARY KEY, DsTransportadora VARCHAR(50))"_s,
            u"Almoxarifados (CdAlmoxarifado INTEGER PRIMARY KEY, DsAlmoxarifado VARCHAR(50))"_s,
            u"Classes (CdClasse VARCHAR(10) PRIMARY KEY, DsClasse VARCHAR(50))"_s,
            u"MotivosBloqueio (CdMotivoBloqueio INTEGER PRIMARY KEY, DsMotivoBloqueio VARCHAR(50))"_s,
        };
    for (const QString &t : tabelas)
        Executa(u"CREATE TABLE IF NOT EXISTS "_s + t);
}

void RetiraChavesEstrangeiras(const QString &tabela)
{
    QSqlQuery q = Executa(u"SELECT conname FROM pg_constraint WHERE conrelid = to_regclass(lower(:t)) AND contype = 'f'"_s,
                          {{u"t"_s, tabela}});
    QStringList nomes;
    while (q.next())
        nomes << q.value(0).toString();
    for (const QString &n : nomes)
        Executa(u"ALTER TABLE %1 DROP CONSTRAINT %2"_s.arg(ExigeIdentificador(tabela), ExigeIdentificador(n)));
}
