/*
 * Runs the contact list dialog over one query on Pessoas, which Atualiza rebuilds from Origem and
 * Codigo. Executa must store those two before the first load; it then shows the dialog modally and
 * turns its result into 1 or 0. Incluir, Alterar and Excluir hand the work to the contact window
 * and reload the list afterwards, even when an EErro was reported, while Escolhe copies the
 * current row into the public fields and closes. A double-click and Enter share one signal, and
 * InAlterar decides whether it alters or picks.
 */
#include "UBrwPessoasContato.h"

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotClientes.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "params/UDamParametros.h"
#include "registry/UCadastro.h"
#include "session/ULoginSQL.h"
#include "UMensagens.h"
#include "UPessoasContato.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TBrwPessoasContato::TBrwPessoasContato(QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("BrwPessoasContato"));
    setWindowTitle(QStringLiteral("Pessoas de Contato"));
    vwPessoas = new TModeloGrade(this);
    const std::pair<const char *, const char *> titulos[] = {
        {"CdPessoa", "Código"}, {"DsPessoa", "Nome da Pessoa"}, {"DsCargo", "Cargo"}, {"DsDdd", "DDD"},
        {"DsTelefone", "Telefone"}, {"DsFax", "Fax"}, {"DsCelular", "Celular"}, {"DsEmail", "E-mail"},
        {"CdTransportadora", "Transportadora"}, {"CdRepresentante", "Vendedor"}, {"CdFornecedor", "Representada"},
        {"CdCliente", "Cliente"}, {"DtNascimento", "Nascimento"}};
    for (const auto &[campo, titulo] : titulos)
        vwPessoas->DefineTitulo(QString::fromLatin1(campo), QString::fromUtf8(titulo));
    vwPessoas->DefineFormato(QStringLiteral("DtNascimento"), QStringLiteral("dd/mm/yyyy"));
    // Atualiza selects these three columns too; they stay in the model but are kept out of the
    // grid.
    vwPessoas->OcultaCampos({QStringLiteral("NrRamal"), QStringLiteral("DsGrauParentesco"), QStringLiteral("InEstadoCivil")});
    auto *v = new QVBoxLayout(this);
    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(vwPessoas);
    v->addWidget(DBGrid1, 1);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // Push buttons in a QDialog are auto-default, so without this Enter could press a button
    // instead of acting on the row.
    btnFechar->setAutoDefault(false);
    btnFechar->setIcon(GlifoBotao(btnFechar->text(), this));
    auto *h = new QHBoxLayout;
    // Adds each button to h as it is made, so the order of the calls is the order on screen.
    const auto botao = [this, h](const char *nome, const QString &legenda, QStyle::StandardPixmap glifo) {
        auto *b = new QPushButton(legenda, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        b->setIcon(style()->standardIcon(glifo));
        h->addWidget(b);
        return b;
    };
    btnIncluir = botao("btnIncluir", QStringLiteral("&Incluir"), QStyle::SP_FileIcon);
    btnAlterar = botao("btnAlterar", QStringLiteral("&Alterar"), QStyle::SP_FileDialogDetailedView);
    btnExcluir = botao("btnExcluir", QStringLiteral("&Excluir"), QStyle::SP_TrashIcon);
    connect(btnIncluir, &QPushButton::clicked, this, [this] { Incluir(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { Alterar(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { Excluir(); });
    h->addStretch();
    h->addWidget(btnFechar);
    v->addLayout(h);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // A browse alters the row, a picker picks it.
    connect(DBGrid1, &TDBGrid::DblClick, this, [this] {
        if (!InAlterar)
            Escolhe();
        else if (btnAlterar->isEnabled())
            Alterar();
    });
    DBGrid1->installEventFilter(this);
    resize(900, 420);
    ConfiguraForm(this, DMParametros ? DMParametros->DsFontePadrao : QString(), 420);
    // Many columns: the list opens on the whole screen.
    setWindowState(windowState() | Qt::WindowMaximized);
}

int TBrwPessoasContato::Executa(bool alterar, QChar origem, int codigo)
{
    InAlterar = alterar;
    Origem = origem;
    Codigo = codigo;
    DBGrid1->setToolTip(QStringLiteral("Duplo-clique para Selecionar"));
    // Drops the rows of an earlier run, so the early return leaves none behind and Atualiza finds
    // no old key to go back to.
    vwPessoas->Fecha();
    if (Origem == QLatin1Char(' ') || Codigo < 1)
        return 1;
    // Report and consultation users look only.
    const bool consulta = Login && (Login->InContraSenha == 2 || Login->InContraSenha == 3);
    // Disabling btnAlterar also stops the double-click, which tests isEnabled before it alters.
    // Picking a row stays possible.
    for (QPushButton *b : {btnIncluir, btnAlterar, btnExcluir})
        b->setEnabled(!consulta);
    Atualiza();
    AplicaLetraSistema(this);
    if (vwPessoas->rowCount() > 0)
        DBGrid1->VaiParaLinha(0);
    DBGrid1->setFocus();
    // Escolhe ends with done(1) and Fechar with reject, which gives 0, so closing without a pick
    // answers 0.
    return AbreModal(*this) == 1 ? 1 : 0;
}

void TBrwPessoasContato::Atualiza()
{
    // Remembers the key and not the row number, because the reload may move the row. With keys 4,
    // 7 and 9 and the cursor on 7, a new row sorted before it still leaves the cursor on 7.
    const int linha = DBGrid1->LinhaAtual();
    const int atual = vwPessoas->Aberto() && linha >= 0 && linha < vwPessoas->rowCount()
                          ? vwPessoas->Valor(linha, QStringLiteral("CdPessoa")).toInt()
                          : 0;
    QString sql = QStringLiteral("SELECT CdPessoa, DsPessoa, DsCargo, DsDdd, DsTelefone, DsFax, DsCelular, DsEmail,"
                                 " CdTransportadora, CdRepresentante, CdFornecedor, CdCliente, DtNascimento,"
                                 " NrRamal, DsGrauParentesco, InEstadoCivil FROM Pessoas");
    TParametros p;
    // A column name cannot be bound as a parameter, so it is joined into the text and only Codigo
    // is bound. An empty name adds no WHERE, and the list is then not limited to one party.
    const QString coluna = TDMPessoasContato::ColunaOrigem(Origem);
    if (!coluna.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + coluna + QStringLiteral(" = :Codigo");
        p.Adiciona(QStringLiteral("Codigo"), Codigo);
    }
    vwPessoas->Abre(sql, {QStringLiteral("CdPessoa")}, {}, p);
    // Back on the row that was current, when it is still there; else on
    // the first.
    int linhaNova = vwPessoas->rowCount() > 0 ? 0 : -1;
    for (int i = 0; atual > 0 && i < vwPessoas->rowCount(); ++i)
        if (vwPessoas->Valor(i, QStringLiteral("CdPessoa")).toInt() == atual)
            linhaNova = i;
    if (linhaNova >= 0)
        DBGrid1->VaiParaLinha(linhaNova);
}

// Tests the row bounds first, since the grid may have no current row. On 0 the user has already
// seen the refusal, so callers just return.
int TBrwPessoasContato::PessoaAtual(const QString &recusa)
{
    const int linha = DBGrid1->LinhaAtual();
    const int cd = vwPessoas->Aberto() && linha >= 0 && linha < vwPessoas->rowCount()
                       ? vwPessoas->Valor(linha, QStringLiteral("CdPessoa")).toInt()
                       : 0;
    if (cd <= 0) {
        DBGrid1->setFocus();
        MostraMensagem(recusa, TTipoMensagem::Erro);
    }
    return cd;
}

void TBrwPessoasContato::Incluir()
{
    try {
        // Key 0 stands for no existing contact; Origem and Codigo go along so that the new one is
        // tied to the listed party.
        ComPessoaContato(this, 0, [this](TCadPessoasContato &cad) { cad.Incluir(Origem, QString(), Codigo); });
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    Atualiza();
}

void TBrwPessoasContato::Alterar()
{
    NaLinha(QStringLiteral("Não existem registros p/ Alteração !"), [](TCadPessoasContato &cad) { cad.Alterar(false); });
}

void TBrwPessoasContato::Excluir()
{
    NaLinha(QStringLiteral("Não existem registros p/ Exclusão !"), [](TCadPessoasContato &cad) { cad.Excluir(); });
}

// Shared path of Alterar and Excluir. An EErro is shown here and does not leave the method, so the
// reload below also runs after a failed action.
void TBrwPessoasContato::NaLinha(const QString &recusa, const std::function<void(TCadPessoasContato &)> &acao)
{
    const int cd = PessoaAtual(recusa);
    if (cd <= 0)
        return;
    try {
        ComPessoaContato(this, cd, acao);
    } catch (const EErro &e) {
        MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
    }
    Atualiza();
}

void TBrwPessoasContato::Escolhe()
{
    const int linha = DBGrid1->LinhaAtual();
    // Cleared first, so a pick with no current row leaves no values of an earlier one. The dialog
    // still ends with 1 then, and callers must test CdPessoa for 0.
    CdPessoa = 0;
    DsPessoa.clear();
    DsEmail.clear();
    if (vwPessoas->Aberto() && linha >= 0 && linha < vwPessoas->rowCount()) {
        CdPessoa = vwPessoas->Valor(linha, QStringLiteral("CdPessoa")).toInt();
        DsPessoa = vwPessoas->Valor(linha, QStringLiteral("DsPessoa")).toString();
        DsEmail = vwPessoas->Valor(linha, QStringLiteral("DsEmail")).toString();
    }
    done(1);
}

// Turns Enter on the grid, from the main keys or the keypad, into its double-click signal.
// Returning true keeps the key from the grid, which would otherwise handle it as well.
bool TBrwPessoasContato::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            emit DBGrid1->DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
