/*
 * Keeps employees as rows of Fornecedores with InTipo 4 and edits them in a window of three tabs:
 * general data, working hours and address. The module supplies initial values, corrections before
 * saving and the looked-up names; the window binds its boxes to the module's dataset and copies by
 * hand what is not bound, such as the active check box. The hours tab, the weekly total and the
 * copying of Monday all find their columns through ColunasDia, so day and column order is shared
 * between them. DMFuncionarios must exist before the window is built.
 */
#include "UFuncionarios.h"

#include "Formatos.h"
#include "UCargosSalarios.h"
#include "UCidades.h"
#include "UFiliais.h"
#include "UMensagens.h"
#include "URegistroJanelas.h"
#include "URotinas.h"
#include "session/ULoginSQL.h"
#include "params/UDamParametros.h"
#include "widgets/CustomDBEdit.h"
#include "widgets/UDBCnpjCpf.h"
#include "widgets/UDBDate.h"
#include "widgets/UDBTime.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <cmath>

TDMFuncionarios *DMFuncionarios = nullptr;

namespace {
// Runs in the same order as Sufixos: index 0 is Monday in both, and the grid of hours relies on
// it.
const char *const Dias[] = {"Segunda-Feira", "Terça-Feira", "Quarta-Feira", "Quinta-Feira",
                            "Sexta-Feira", "Sábado", "Domingo"};
// Monday's columns have no suffix and the numbers start at 3 for Tuesday. Index 1 therefore gives
// DtHorarioInicial3, and index 5 gives DtHorarioInicialSab.
const char *const Sufixos[] = {"", "3", "4", "5", "6", "Sab", "Dom"};
}

const QStringList &TDMFuncionarios::ColunasDia(int dia)
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // `dia` must be 0 to 6; it is used as an index without a check.
    static const QList<QStringList> colunas = [] {
        QList<QStringList> l;
        for (const char *s : Sufixos) {
            const QString x = QString::fromLatin1(s);
            l.append({QStringLiteral("DtHorarioInicial") + x, QStringLiteral("DtHorarioInicialIntervalo") + x,
                      QStringLiteral("DtHorarioFinalIntervalo") + x, QStringLiteral("DtHorarioFinal") + x});
        }
        return l;
    }();
    return colunas[dia];
}

double TDMFuncionarios::HorasSemanais(TDataSet &ds)
{
    // Milliseconds between two times, turned into hours; a missing side gives 0. The absolute
    // value makes the order of the two irrelevant. The date part counts as well, so both times of
    // a pair should carry the same date.
    const auto diferenca = [&ds](const QString &a, const QString &b) {
        const TField &x = ds.FieldByName(a), &y = ds.FieldByName(b);
        if (x.IsNull() || y.IsNull())
            return 0.0;
        return std::abs(double(x.AsDateTime().msecsTo(y.AsDateTime()))) / 3600000.0;
    };
    double total = 0;
    for (int dia = 0; dia < 7; ++dia) {
        const QStringList &c = ColunasDia(dia);
        // The break itself is not counted. With 07:30, 11:30, 13:00 and 17:00 a day gives 4 + 4 =
        // 8 hours, and five such days give 40. A day with a start and an end but no break times
        // adds 0, since each pair then lacks one side.
        total += diferenca(c[0], c[1]) + diferenca(c[2], c[3]);
    }
    return total;
}

// The table also holds parties of other kinds, so the list is narrowed to InTipo = 4.
TDMFuncionarios::TDMFuncionarios(QObject *dono)
    : TDMCadastro(dono, TFormaCadastro::ParConsulta, QStringLiteral("Fornecedores"), QStringLiteral("CdFornecedor"),
                  QStringLiteral("DsFornecedor"),
                  QStringLiteral("SELECT CdFornecedor, DsFornecedor, CdCpf, InStatus FROM Fornecedores WHERE InTipo = 4"),
                  true)
{
    Obrigatorios = {{"DsFantasia", "Fantasia"}, {"DsFornecedor", "Razão Social"}};
    ValoresIniciais = [](TDataSet &ds) {
        const auto poe = [&ds](const char *c, const QVariant &v) { ds.FieldByName(QString::fromLatin1(c)).SetValue(v); };
        // Must match the InTipo = 4 condition of the list query, or a new employee would be saved
        // and not appear in the list.
        poe("InTipo", 4);
        // The window replaces this with 0 in AntesOK; the 1 stays just for rows saved without
        // passing through it.
        poe("InTipoPessoa", 1);
        poe("InStatus", 1);
        poe("DtInclusao", AgoraSemSegundos());
        poe("InFrete", 2);
        poe("InFormatoPedido", 0);
        poe("InCodigoCliente", 0);
        poe("InCodigoVendedor", 0);
        poe("InExibeVendedor", 1);
        poe("InExibeComissao", 0);
        poe("InDuplicidadePedido", 0);
        poe("InAgrupaItensNota", 0);
        poe("InDescricaoComplementar", 0);
        poe("DiaPagamentoComissao", 15);
        poe("MesPagamentoComissao", 1);
        poe("InPagtoComissao", 0);
        poe("InControlaSaldo", 0);
        // Without a login, or with a login that has no CdRevenda, the column is left unset.
        if (Login && Login->CdRevenda > 0)
            poe("CdRevenda", Login->CdRevenda);
    };
    // Corrects values silently just before the row is written; nothing here refuses the row.
    RegrasAntesGravar = [](TDataSet &ds) {
        TField &ie = ds.FieldByName(QStringLiteral("CdIe"));
        if (ie.AsString().trimmed().isEmpty())
            ie.SetValue(QStringLiteral("ISENTA"));
        // A bank code made of blanks is stored as null, so "no bank" has one form in the table.
        TField &banco = ds.FieldByName(QStringLiteral("CdBanco"));
        if (!banco.IsNull() && banco.AsString().trimmed().isEmpty())
            banco.Clear();
        // Limits the upper end only: 45 becomes 31, while null and values up to 31 are left alone.
        TField &dia = ds.FieldByName(QStringLiteral("DiaPagamentoComissao"));
        if (!dia.IsNull() && dia.AsInteger() > 31)
            dia.SetValue(31);
        // Weekend times at hour 0 are taken as not set.
        for (int d : {5, 6})
            for (const QString &c : ColunasDia(d)) {
                // Indexes 5 and 6 are Saturday and Sunday. Only the hour is looked at, so 00:30 is
                // cleared just like 00:00. This also removes the midnights that RepetirTodosDias
                // writes to the weekend for empty Monday times; on Tuesday to Friday those
                // midnights stay.
                TField &f = ds.FieldByName(c);
                if (!f.IsNull() && f.AsDateTime().time().hour() == 0)
                    f.Clear();
            }
    };
    // Leaves the key of the saved row where callers can read it once the window is gone.
    Tab->AfterPost = [this](TDataSet &ds) { CdFornecedorAtual = ds.FieldByName(QStringLiteral("CdFornecedor")).AsInteger(); };
    // OnCalcFields clears these same six names, so a calculated column added here must be added
    // there too.
    for (const char *c : {"DsFilial", "DsCargoSalario", "DsOcupacao", "DsCidade", "CdEstado", "DsDdd"})
        Tab->AddCampoCalculado(QString::fromLatin1(c), TTipoCampo::Texto);
    Tab->OnCalcFields = [](TDataSet &ds) {
        const auto poe = [&ds](const char *c, const QString &v) { ds.FieldByName(QString::fromLatin1(c)).SetValue(v); };
        // Everything is blanked first, so a row whose branch, position or city was removed does
        // not go on showing the earlier description.
        for (const char *c : {"DsFilial", "DsCargoSalario", "DsOcupacao", "DsCidade", "CdEstado", "DsDdd"})
            poe(c, QString());
        if (!DMParametros)
            return;
        // The branch code is text, so an empty or blank value counts as missing in addition to
        // null.
        const QString filial = ds.FieldByName(QStringLiteral("CdFilial")).AsString().trimmed();
        if (!filial.isEmpty())
            poe("DsFilial", DMParametros->DescricaoFilial(filial));
        const TField &cargo = ds.FieldByName(QStringLiteral("CdCargoSalario"));
        if (!cargo.IsNull()) {
            poe("DsCargoSalario", DMParametros->DescricaoCargoSalario(cargo.AsInteger()));
            // The occupation is reached through the position and is not a column of the employee.
            // A position without an occupation leaves DsOcupacao empty; otherwise code and
            // description are joined by " - ".
            const QString ocupacao = DMParametros->OcupacaoCargoSalario(cargo.AsInteger());
            if (!ocupacao.isEmpty())
                poe("DsOcupacao", ocupacao + QStringLiteral(" - ") + DMParametros->DescricaoOcupacao(ocupacao));
        }
        const TField &cidade = ds.FieldByName(QStringLiteral("CdCidade"));
        if (!cidade.IsNull()) {
            QString ddd, uf, nacional, pais, nome;
            int regiao = 0;
            // The results come back through the reference arguments. The name, state and area code
            // are used here; the others are there because the call needs them. With a country code
            // of 55 and an area code of 11, DsDdd becomes 55(11).
            DMParametros->DadosCidade(cidade.AsInteger(), ddd, uf, nacional, pais, regiao, nome);
            poe("DsCidade", nome);
            poe("CdEstado", uf);
            // As the firm's: the country's dialling code before the area's.
            poe("DsDdd", DMParametros->DdiCidade(cidade.AsInteger()) + QLatin1Char('(') + ddd + QLatin1Char(')'));
        }
    };
}

// Clears the global pointer so that code testing it does not reach a destroyed module.
TDMFuncionarios::~TDMFuncionarios() { DMFuncionarios = nullptr; }

// ---------------------------------------------------------------------------

namespace {
// Adds a tab with an empty grid and hands the grid back through `grade`. Passing m_grade makes the
// Campo and CampoCodigo calls that follow build on the new tab; passing another variable leaves
// them where they were. Column 1 takes the spare width.
QWidget *Pagina(QTabWidget *abas, const QString &titulo, QGridLayout *&grade)
{
    auto *p = new QWidget(abas);
    grade = new QGridLayout(p);
    grade->setColumnStretch(1, 1);
    abas->addTab(p, titulo);
    return p;
}
QFont Negrito(QFont f)
{
    f.setBold(true);
    return f;
}
} // namespace

TCadFuncionarios::TCadFuncionarios(QWidget *dono)
    : TCadPadrao(dono, QStringLiteral("CadFuncionarios"), QStringLiteral("Cadastro de Funcionário"), *DMFuncionarios)
{
    NivelConsultaSemOK = false;
    CancelaPergunta = false;
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    m_principal->addWidget(PageControl1, 0, 0, 1, 4);

    // ---- Dados Gerais
    Pagina(PageControl1, QStringLiteral("Dados Gerais"), m_grade);
    Campo("CdFornecedor", "Código", {.SoLeitura = true, .Largura = 80});
    Campo("DsFornecedor", "Nome");
    // Made by hand because it needs the CPF mask. Whether the number is checked is decided each
    // time the window is shown, in AoMostrar.
    edtCpf = new TDBCnpjCpf(this);
    edtCpf->setObjectName(QStringLiteral("CdCpf"));
    edtCpf->SetMaskType(mtCPF);
    edtCpf->SetDataSource(Dados);
    edtCpf->SetDataField(QStringLiteral("CdCpf"));
    edtCpf->setFixedWidth(140);
    // Not bound to the dataset: AoMostrar loads it from InStatus, and both its click handler and
    // AntesOK write it back.
    cbxAtivo = new QCheckBox(QStringLiteral("Ativo/Inativo"), this);
    cbxAtivo->setObjectName(QStringLiteral("cbxAtivo"));
    Linha(QStringLiteral("CPF"), edtCpf, cbxAtivo);
    // The check passed to CampoCodigo takes an integer, and branch codes are text, so that
    // argument stays empty and ConfereCodigoTexto does the checking below. Typed codes are turned
    // to upper case before they reach the field.
    TCustomDBEdit *filial = CampoCodigo(
        "CdFilial", "Filial/Empresa", {}, [this] { return EscolheCadastro<TBrwFiliais>(this); },
        QStringLiteral("sbFiliais"), QStringLiteral("Consulta Filiais"), QStringLiteral("DsFilial"));
    filial->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) { t = t.toUpper(); };
    ConfereCodigoTexto(*this, filial, QStringLiteral("Filial"),
                       [](const QString &cd) { return DMParametros && DMParametros->ExisteFilial(cd); });
    Campo("NrMatricula", "Matrícula", {.Maiusculas = true, .Largura = 140});
    Campo("NrCarteira", "Carteira", {.Maiusculas = true, .Largura = 140});
    for (const auto &[campo, rotulo] : {std::pair{"DtAdmissao", "Dt. Admissão"}, std::pair{"DtDemissao", "Desligamento"}}) {
        auto *d = new TDBDate(this);
        d->setObjectName(QString::fromLatin1(campo));
        d->SetDataSource(Dados);
        d->SetDataField(QString::fromLatin1(campo));
        d->CancelButton = btnCancela;
        d->setFixedWidth(110);
        Linha(QString::fromUtf8(rotulo), d, new QLabel(this));
    }
    CampoCodigo("CdCargoSalario", "Cargo/Salário",
                [](int cd) { return DMParametros && DMParametros->ExisteCargoSalario(cd); },
                [this] { return EscolheCadastro<TBrwCargosSalarios>(this); }, QStringLiteral("sbCargosSalarios"),
                QStringLiteral("Consulta Cargos/Salários"), QStringLiteral("DsCargoSalario"));
    Campo("DsOcupacao", "Ocupação/CBO", {.SoLeitura = true});
    // An empty row that takes the spare height keeps the fields together at the top of the tab.
    m_grade->setRowStretch(m_grade->rowCount(), 1);

    // ---- Expediente
    QGridLayout *g = nullptr;
    Pagina(PageControl1, QStringLiteral("Expediente"), g);
    const char *const titulos[] = {"Início", "Intervalo", "até", "Término"};
    // Column 0 belongs to the day names, so heading i stands over grid column i + 1. The headings
    // follow the column order of ColunasDia.
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(QString::fromUtf8(titulos[i]), this);
        if (i != 2)
            l->setFont(Negrito(l->font()));
        g->addWidget(l, 0, i + 1);
    }
    // Row 0 holds the headings, so day 0 sits in row 1 and Sunday in row 7; the total goes to row
    // 8 below them.
    for (int dia = 0; dia < 7; ++dia) {
        g->addWidget(new QLabel(QString::fromUtf8(Dias[dia]), this), dia + 1, 0);
        for (int i = 0; i < 4; ++i) {
            const QString campo = TDMFuncionarios::ColunasDia(dia)[i];
            auto *t = new TDBTime(this);
            t->setObjectName(campo);
            t->SetDataSource(Dados);
            t->SetDataField(campo);
            t->setFixedWidth(70);
            // Leaving a time box refreshes the total, which is worked out from the dataset and not
            // from the texts in the boxes.
            t->OnExit = [this] { CalculaHorasSemanais(); };
            g->addWidget(t, dia + 1, i + 1);
        }
    }
    auto *total = new QLabel(QStringLiteral("TOTAL"), this);
    total->setFont(Negrito(total->font()));
    EditTotalHoras = new QLineEdit(this);
    EditTotalHoras->setObjectName(QStringLiteral("EditTotalHoras"));
    EditTotalHoras->setReadOnly(true);
    EditTotalHoras->setFocusPolicy(Qt::NoFocus);
    EditTotalHoras->setAlignment(Qt::AlignRight);
    EditTotalHoras->setFixedWidth(70);
    g->addWidget(total, 8, 3);
    g->addWidget(EditTotalHoras, 8, 4);
    g->addWidget(new QLabel(QStringLiteral("(horas semanais)"), this), 8, 5);
    btnRepetir = new QPushButton(QStringLiteral("Repetir para todos dias"), this);
    btnRepetir->setObjectName(QStringLiteral("btnRepetir"));
    // In a dialog an auto-default button can be pressed by Enter; this one overwrites six days, so
    // it is kept out of that.
    btnRepetir->setAutoDefault(false);
    g->addWidget(btnRepetir, 9, 1, 1, 3);
    g->setRowStretch(10, 1);
    g->setColumnStretch(5, 1);
    connect(btnRepetir, &QPushButton::clicked, this, [this] { RepetirTodosDias(); });

    // ---- Endereço
    Pagina(PageControl1, QStringLiteral("Endereço"), m_grade);
    CampoCodigo("CdCidade", "Cidade", [](int cd) { return DMParametros && DMParametros->ExisteCidade(cd); },
                [this] { return EscolheCadastro<TBrwCidades>(this); }, QStringLiteral("sbCidades"),
                QStringLiteral("Consulta Cidades"), QStringLiteral("DsCidade"));
    Campo("CdEstado", "UF", {.SoLeitura = true, .Largura = 50});
    Campo("DsDdd", "DDD", {.SoLeitura = true, .Largura = 50});
    for (const auto &[campo, rotulo] : {std::pair{"DsTelefone", "Telefone"}, std::pair{"DsCelular", "Celular"}}) {
        const QString nome = QString::fromLatin1(campo);
        // The number is tidied when the box is left. It is written back just when formatting
        // changed it and the row is in edit or insert, so moving through the boxes while browsing
        // does not touch the row. `nome` is captured by value because it ends with the loop pass.
        Campo(nome, QString::fromUtf8(rotulo), {.Largura = 140})->OnExit = [this, nome] {
            TField &f = Dados->FieldByName(nome);
            const QString formatado = FormataTelefone(f.AsString());
            if (formatado != f.AsString() &&
                (Dados->State() == TEstadoDataSet::dsEdit || Dados->State() == TEstadoDataSet::dsInsert))
                f.SetValue(formatado);
        };
    }
    Campo("DsEndereco", "Endereço");
    Campo("DsComplemento", "Bairro");
    Campo("CdCep", "CEP", {.Largura = 90})->SetEditMask(QStringLiteral("99999\\-999;0; "));
    Campo("DsEmail", "E-mail (;)")->OnBeforeUpdateData = [](TCustomDBEdit *, TFieldDataLink *, QString &t) {
        t = t.toLower();
    };
    lblEmail = Rotulo(QStringLiteral("DsEmail"));
    Campo("NrNextel", "Nextel ID", {.Maiusculas = true, .Largura = 140});
    m_grade->setRowStretch(m_grade->rowCount(), 1);
    // m_grade returns to the outer grid before Fecha, so that what is added from here on does not
    // land on the address tab.
    m_grade = m_principal;
    Fecha();
    // Clicking the label opens the mail program, provided the address contains an @; otherwise
    // nothing happens.
    AcaoRotulo(QStringLiteral("DsEmail"), [this] {
        const QString email = Dados->FieldByName(QStringLiteral("DsEmail")).AsString();
        if (email.contains(QLatin1Char('@')))
            QDesktopServices::openUrl(UrlEmail(email));
    });
    // The clicked signal comes from the user and not from setChecked, so loading the box in
    // AoMostrar does not put the row into edit.
    connect(cbxAtivo, &QCheckBox::clicked, this, [this](bool marcado) {
        if (Dados->State() == TEstadoDataSet::dsBrowse)
            Dados->Edit();
        Dados->FieldByName(QStringLiteral("InStatus")).SetValue(marcado ? 1 : 0);
    });
    resize(620, 480);
}

// Runs on showing and brings the unbound controls in line with the current row: the active box,
// the weekly total and what read-only mode disables.
void TCadFuncionarios::AoMostrar()
{
    PageControl1->setCurrentIndex(0);
    edtCpf->Validar = DMParametros && DMParametros->InValidaCpfCnpj;
    // Blue and underlined, to show that the e-mail label can be clicked.
    QFont f = lblEmail->font();
    f.setUnderline(true);
    lblEmail->setFont(f);
    QPalette p = lblEmail->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    lblEmail->setPalette(p);
    cbxAtivo->setChecked(Dados->FieldByName(QStringLiteral("InStatus")).AsInteger() == 1);
    cbxAtivo->setEnabled(!SomenteLeitura());
    btnRepetir->setEnabled(!SomenteLeitura());
    CalculaHorasSemanais();
    Edit(QStringLiteral("DsFornecedor"))->setFocus();
}

void TCadFuncionarios::CalculaHorasSemanais()
{
    EditTotalHoras->setText(FormataNumero(QStringLiteral("#,##0.00"), TDMFuncionarios::HorasSemanais(*Dados)));
}

// Copies Monday's four times over the other six days, replacing what they held, after the user
// confirms.
void TCadFuncionarios::RepetirTodosDias()
{
    if (!Pergunta(QStringLiteral("Deseja realmente copiar para todos os dias ?")))
        return;
    // An error stops the copying and is shown here; days already copied keep their new times, and
    // the total is recomputed in either case.
    try {
        TFieldDataLink::AtualizaRegistro(*Dados);
        if (Dados->State() == TEstadoDataSet::dsBrowse)
            Dados->Edit();
        const QStringList &segunda = TDMFuncionarios::ColunasDia(0);
        for (int dia = 1; dia < 7; ++dia)
            for (int i = 0; i < 4; ++i) {
                const TField &origem = Dados->FieldByName(segunda[i]);
                // An empty Monday time goes over as midnight.
                const QDateTime valor = origem.IsNull() ? QDateTime(DataZero(), QTime(0, 0)) : origem.AsDateTime();
                Dados->FieldByName(TDMFuncionarios::ColunasDia(dia)[i]).SetValue(valor);
            }
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    CalculaHorasSemanais();
}

// Fills the columns the user cannot type into, before the row is saved. Nothing is written unless
// the row is in edit or insert, so a row opened for viewing stays unchanged.
void TCadFuncionarios::AntesOK()
{
    if (Dados->State() != TEstadoDataSet::dsEdit && Dados->State() != TEstadoDataSet::dsInsert)
        return;
    Dados->FieldByName(QStringLiteral("InStatus")).SetValue(cbxAtivo->isChecked() ? 1 : 0);
    Dados->FieldByName(QStringLiteral("InTipoPessoa")).SetValue(0);
    // DsFantasia has no box on this window but is required by Obrigatorios, so it takes the
    // employee's name.
    Dados->FieldByName(QStringLiteral("DsFantasia")).SetValue(Dados->FieldByName(QStringLiteral("DsFornecedor")).Value());
    // The trade name is the name here, so a missing one is the name's.
    if (Dados->FieldByName(QStringLiteral("DsFornecedor")).AsString().trimmed().isEmpty())
        throw EErroValidacao(QStringLiteral("DsFornecedor"), FormataMsg(MsgNaoInformado, {QStringLiteral("Fantasia")}));
}

