/*
 * Keeps occupations under a code the user types, with a flag for crediting the company. The module
 * supplies the list and the row, the window edits them, and the browse creates the window when
 * needed. The flag's check box is not bound to the dataset, so it is loaded on showing and stored
 * on confirming. The window refers to the module, which must exist first.
 */
#include "UOcupacoes.h"

#include <QCheckBox>

TDMOcupacoes *DMOcupacoes = nullptr;

TDMOcupacoes::TDMOcupacoes(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("Ocupacoes"), QStringLiteral("CdOcupacao"),
                  QStringLiteral("DsOcupacao"),
                  QStringLiteral("SELECT CdOcupacao, DsOcupacao,"
                                 " CASE WHEN InCreditaEmpresa = 1 THEN 'Sim' END AS DsCreditaEmpresa,"
                                 " InCreditaEmpresa FROM Ocupacoes"),
                  false)
{
    DefineColunas({{"CdOcupacao", "Código"}, {"DsOcupacao", "Ocupação"}, {"DsCreditaEmpresa", "Credita Empresa ?"}});
    // The raw flag stays in the query but out of the grid, which shows DsCreditaEmpresa instead:
    // 'Sim' for 1 and blank for the rest.
    vw->OcultaCampos({QStringLiteral("InCreditaEmpresa")});
    // The typed code is the key; a missing or repeated one is refused by
    // the database, and an empty name is accepted.
    ValoresIniciais = [](TDataSet &ds) { ds.FieldByName(QStringLiteral("InCreditaEmpresa")).SetValue(0); };
}

TDMOcupacoes::~TDMOcupacoes() { DMOcupacoes = nullptr; }

TCadOcupacoes::TCadOcupacoes(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadOcupacoes"), QStringLiteral("Cadastro de Ocupação/CBO"), *DMOcupacoes)
{
    EscCancela = true;
    NivelConsultaSemOK = false;
    Campo("CdOcupacao", "Código", {.Maiusculas = true, .Largura = 120});
    Campo("DsOcupacao", "Ocupação");
    cbxCreditaEmpresa = new QCheckBox(QStringLiteral("Credita Empresa ?"), this);
    cbxCreditaEmpresa->setObjectName(QStringLiteral("cbxCreditaEmpresa"));
    // The row label is empty because the check box carries its own caption.
    Linha(QString(), cbxCreditaEmpresa);
    Fecha();
    resize(520, height());
}

void TCadOcupacoes::AoMostrar()
{
    // Only 1 checks the box, the same test the list query makes.
    cbxCreditaEmpresa->setChecked(Dados->FieldByName(QStringLiteral("InCreditaEmpresa")).AsInteger() == 1);
    cbxCreditaEmpresa->setEnabled(!SomenteLeitura());
}

void TCadOcupacoes::AntesOK()
{
    // Stores 1 or 0, never null, and only while the row is open for editing or insertion.
    if (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert)
        Dados->FieldByName(QStringLiteral("InCreditaEmpresa")).SetValue(cbxCreditaEmpresa->isChecked() ? 1 : 0);
}

TBrwOcupacoes::TBrwOcupacoes(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwOcupacoes"), QStringLiteral("Consulta de Ocupações/CBO"),
                   ModuloBrowse(DMOcupacoes), [](QWidget *d) { return std::make_unique<TCadOcupacoes>(d); })
{
}
