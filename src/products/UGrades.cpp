/*
 * Configures two parallel registries of a header with items: size grids with their variations, and
 * colour cards with their colours. Each data module hands its table names, keys, captions and item
 * fields to TDMCabecalhoItens, and the windows take their behaviour from shared base classes. An
 * edit window binds to its module through the global pointer, so DMGrades or DMCartelas must be
 * assigned before that window is built.
 */
#include "UGrades.h"

TDMGrades *DMGrades = nullptr;
TDMCartelas *DMCartelas = nullptr;

// The inner braces describe the item side: its table and key, the one field typed per size, and
// the name and titles of the item window.
TDMGrades::TDMGrades(QObject *dono)
    : TDMCabecalhoItens(dono, QStringLiteral("Grades"), QStringLiteral("CdGrade"), QStringLiteral("DsGrade"),
                        QStringLiteral("Descrição"),
                        {QStringLiteral("ItensGrade"), QStringLiteral("CdItemGrade"), QStringLiteral("Item da Grade"),
                         {{QStringLiteral("DsVariacao"), QStringLiteral("Código do Tamanho"), QStringLiteral("Variação"), true}},
                         QStringLiteral("CadItensGrade"), QStringLiteral("Cadastro de Item da Grade de Tamanho"),
                         QStringLiteral(" Variações de Tamanho ")})
{
    MostraChavePrevista(*this);
}

// Resets the global whichever instance it points to, which presumes a single live module.
TDMGrades::~TDMGrades() { DMGrades = nullptr; }

TCadGrades::TCadGrades(QWidget *dono)
    : TCadCabecalhoItens(dono, QStringLiteral("CadGrades"), QStringLiteral("Cadastro de Grade de Tamanho"), *DMGrades,
                         QStringLiteral("Descrição"))
{
}

// The factory builds a fresh edit window per call, owned through unique_ptr, so no window state
// carries over between edits.
TBrwGrades::TBrwGrades(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwGrades"), QStringLiteral("Consulta de Grades de Tamanho"),
                   ModuloBrowse(DMGrades), [](QWidget *d) { return std::make_unique<TCadGrades>(d); })
{
}

// Same layout as the size grids, but an item has two fields: DsCor and, with an empty second
// caption and the opposite flag, DsNomeCor.
TDMCartelas::TDMCartelas(QObject *dono)
    : TDMCabecalhoItens(dono, QStringLiteral("Cartelas"), QStringLiteral("CdCartela"), QStringLiteral("DsCartela"),
                        QStringLiteral("Descrição"),
                        {QStringLiteral("ItensCartela"), QStringLiteral("CdItemCartela"), QStringLiteral("Item da Cartela"),
                         {{QStringLiteral("DsCor"), QStringLiteral("Código da Cor"), QStringLiteral("Cor"), true},
                          {QStringLiteral("DsNomeCor"), QStringLiteral("Nome da Cor"), QString(), false}},
                         QStringLiteral("CadItensCartela"), QStringLiteral("Cadastro de Item da Cartela de Cor"),
                         QStringLiteral(" Variações de Cor ")})
{
    MostraChavePrevista(*this);
}

TDMCartelas::~TDMCartelas() { DMCartelas = nullptr; }

// Dereferences DMCartelas at construction, so the module must already exist.
TCadCartelas::TCadCartelas(QWidget *dono)
    : TCadCabecalhoItens(dono, QStringLiteral("CadCartelas"), QStringLiteral("Cadastro de Cartela de Cor"), *DMCartelas,
                         QStringLiteral("Descrição"))
{
}

TBrwCartelas::TBrwCartelas(QWidget *dono)
    : TBrwCadastro(dono, QStringLiteral("BrwCartelas"), QStringLiteral("Consulta de Cartelas de Cor"),
                   ModuloBrowse(DMCartelas), [](QWidget *d) { return std::make_unique<TCadCartelas>(d); })
{
}
