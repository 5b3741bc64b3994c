// The firm form's lists (commission rules, contact persons, served cities,
// business units, payment terms): the grid with its buttons and what each
// button does.

#include "UCadFornecedores.h"

#include "UCidades.h"
#include "UDamConfigComissao.h"
#include "UDamFornecedores.h"
#include "UModeloDataSet.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "UUnidades.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Keys picked in a multi pick, from whatever form the picker handed back.
QStringList Escolhidos(const QVariant &v)
{
    // A null pick gives no keys, so the loop in InsereEscolhidos inserts nothing.
    if (v.isNull())
        return {};
    // A picker that hands back a list keeps all its keys; a single value such as 7 becomes the
    // one-item list {"7"}.
    if (v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QVariantList)
        return v.toStringList();
    return {v.toString()};
}

// Text that is not a whole number gives 0, which InsereEscolhidos treats as no key: " 12 " gives
// 12, "12a" gives 0.
int ComoInteiro(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// One row of a link list per picked key; a key already linked (refused by
// the table's key) or not a number is passed over without a word.
void InsereEscolhidos(TQuery *q, const QString &campo, const QStringList &chaves, const std::function<void()> &antes,
                      const std::function<void()> &depois)
{
    // The two callbacks frame each key. Cidade uses them to open the link query before the insert
    // and to refresh the visible list after it; Condicao inserts straight into its open list and
    // passes empty ones.
    for (const QString &k : chaves) {
        antes();
        q->Insert();
        q->FieldByName(campo).SetValue(ComoInteiro(k));
        try {
            // The row is already in insert state here, so a key of 0 or less has to be cancelled
            // and not just skipped.
            if (ComoInteiro(k) > 0)
                q->Post();
            else
                q->Cancel();
        } catch (const EErro &) {
            // Cancel takes the dataset out of insert state so the next key starts from a clean
            // one. The error ends here and the remaining keys are still tried.
            q->Cancel();
        }
        depois();
    }
}
} // namespace

// Adds the list below whatever m_grade already holds: the optional text, then the grid in columns
// 0 to 2 with its buttons in column 3. `acao` receives the button's position: 0 inserts, 1 alters,
// 2 deletes. `botoes` must arrive empty, because the double-click below takes item 1 as the alter
// button.
TDBGrid *TCadFornecedores::SubLista(const QString &nome, const QString &texto, TModeloDataSet *modelo,
                                    QList<QPushButton *> &botoes, const std::function<void(int)> &acao)
{
    if (!texto.isEmpty()) {
        auto *l = new QLabel(texto, this);
        m_grade->addWidget(l, m_grade->rowCount(), 0, 1, 4);
    }
    auto *g = new TDBGrid(this);
    g->setObjectName(nome);
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setMinimumHeight(120);
    auto *coluna = new QWidget(this);
    auto *v = new QVBoxLayout(coluna);
    v->setContentsMargins(0, 0, 0, 0);
    int operacao = 0;
    for (const QString &t : {QStringLiteral("&Incluir"), QStringLiteral("&Alterar"), QStringLiteral("&Excluir")}) {
        auto *b = new QPushButton(t, coluna);
        // The name joins the caption without its "&" to the grid's name without its first three
        // letters: "&Incluir" and "grdCidades" give "btnIncluirCidades". A grid name therefore
        // needs a three-letter prefix.
        b->setObjectName(QStringLiteral("btn") + t.mid(1) + nome.mid(3));
        // Otherwise Enter in the dialog could press a list button.
        b->setAutoDefault(false);
        b->setIcon(QIcon(QStringLiteral(":/glifos/") + t.mid(1)));
        v->addWidget(b);
        botoes << b;
        // `operacao` is captured by value, so each button keeps its own number while the loop
        // counts on. The dataset is moved to the grid's row first, since the actions read the
        // current record and not the grid. Errors are shown here because an exception must not
        // pass through Qt's signal delivery.
        connect(b, &QPushButton::clicked, this, [this, g, acao, operacao] {
            SincronizaLinha(g);
            try {
                acao(operacao);
            } catch (const EErro &e) {
                MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
            }
        });
        ++operacao;
    }
    v->addStretch();
    // Read after the text was added, so grid and buttons share the next free row.
    const int linha = m_grade->rowCount();
    m_grade->addWidget(g, linha, 0, 1, 3);
    m_grade->addWidget(coluna, linha, 3);
    m_grade->setRowStretch(linha, 1);
    m_abaComLista = true;
    // Double-click alters; in the lists of cities, units and terms the keys
    // work too.
    const bool teclas = nome != QLatin1String("grdPessoas") && nome != QLatin1String("grdRegras");
    // The list is copied into the lambda, which is why this connection comes after the loop has
    // filled it. Going through the button keeps its enabled state and its error handling in force.
    connect(g, &TDBGrid::DblClick, this, [botoes] {
        if (botoes.value(1) && botoes.value(1)->isEnabled())
            botoes.value(1)->click();
    });
    g->setProperty("teclas", teclas);
    return g;
}

// Grid rows count from 0 and records from 1, so row 2 becomes record 3. With a closed dataset, no
// current row or a row beyond the last record, the dataset stays where it is.
void TCadFornecedores::SincronizaLinha(TDBGrid *grade)
{
    auto *m = qobject_cast<TModeloDataSet *>(grade->model());
    const int linha = grade->LinhaAtual();
    if (m && m->Dados()->Active() && linha >= 0 && linha < m->Dados()->RecordCount())
        m->Dados()->SetRecNo(linha + 1);
}

void TCadFornecedores::Regra(int operacao)
{
    TQuery *regras = DMConfigComissao->TabConfigComissao;
    if (!regras->Active())
        return;
    TCadConfigComissao cad(this);
    // 0 stands for "no rule": alter and delete then do nothing, while insert needs no current row.
    const int atual = regras->IsEmpty() ? 0 : regras->FieldByName(QStringLiteral("CdConfigComissao")).AsInteger();
    if (operacao == 0)
        cad.Incluir(QStringLiteral("F"), Dados->FieldByName(QStringLiteral("CdFornecedor")).AsInteger(), 0, 0, 0);
    else if (atual > 0 && operacao == 1)
        cad.Alterar(QStringLiteral("F"), false);
    else if (atual > 0)
        cad.Excluir(QStringLiteral("F"));
    // The grid is refreshed whatever the window's outcome, a cancelled one included.
    m_regras->Atualiza();
}

void TCadFornecedores::Pessoa(int operacao)
{
    const QString nomes[] = {QStringLiteral("TCadPessoasContato.Incluir"), QStringLiteral("TCadPessoasContato.Alterar"),
                             QStringLiteral("TCadPessoasContato.Excluir")};
    TQuery *pessoas = DMF.TabPessoasContato;
    // The key is read before any window opens and stays null when the list is closed or empty;
    // altering and deleting then open nothing.
    const QVariant pessoa = pessoas->Active() && !pessoas->IsEmpty()
                                ? pessoas->FieldByName(QStringLiteral("CdPessoa")).Value() : QVariant();
    if (operacao == 0)
        JanelasMenu::Abre(nomes[0], this,
                          {QStringLiteral("F"), Dados->FieldByName(QStringLiteral("DsDDD")).AsString(),
                           Dados->FieldByName(QStringLiteral("CdFornecedor")).AsInteger()});
    else if (!pessoa.isNull())
        JanelasMenu::Abre(nomes[operacao], this, {pessoa, false});
    // The query is closed and opened again so that it runs anew with the party's key and picks up
    // what the window changed.
    pessoas->Close();
    pessoas->SetParam(QStringLiteral("CdFornecedor"), Dados->FieldByName(QStringLiteral("CdFornecedor")).Value());
    pessoas->Open();
}

// Two datasets are at work: vwCidades feeds the grid, while TabCidades is opened for one party and
// one city to change a single link row. Changes made through TabCidades show only after `reabre`.
void TCadFornecedores::Cidade(int operacao)
{
    const QVariant firma = Dados->FieldByName(QStringLiteral("CdFornecedor")).Value();
    TQuery *cidades = DMF.TabCidades;
    const auto abre = [&](const QVariant &cidade) {
        cidades->Close();
        cidades->SetParam(QStringLiteral("CdFornecedor"), firma);
        cidades->SetParam(QStringLiteral("CdCidade"), cidade);
        cidades->Open();
    };
    const auto reabre = [this] {
        DMF.vwCidades->Refresh();
        m_cidades->Atualiza();
    };
    const QVariant atual = DMF.vwCidades->IsEmpty() ? QVariant() : DMF.vwCidades->FieldByName(QStringLiteral("CdCidade")).Value();
    if (operacao == 0) {
        TBrwCidades b(this);
        if (b.Executa(false, true) != TBrwPadrao::mrOk)
            return;
        // Each picked city reopens TabCidades with city 0 just to have a dataset to insert into;
        // InsereEscolhidos never posts a key of 0 itself. The grid is refreshed after each key.
        InsereEscolhidos(cidades, QStringLiteral("CdCidade"), b.ListaSelecionados, [&] { abre(0); }, reabre);
        cidades->Close();
    } else if (!atual.isNull()) {
        if (operacao == 1) {
            // The new city is picked before TabCidades is opened, so giving up leaves nothing to
            // undo.
            const QVariant nova = EscolheCadastro<TBrwCidades>(this);
            if (nova.isNull() || nova.toInt() <= 0)
                return;
            abre(atual);
            // The link may have gone since the grid was loaded. Nothing is changed then, and the
            // refresh below updates the grid.
            if (!cidades->IsEmpty()) {
                cidades->Edit();
                // The same link row is kept and only its city changes: altering city 10 to 25
                // opens the row of 10 and posts it with 25.
                cidades->FieldByName(QStringLiteral("CdCidade")).SetValue(nova.toInt());
                cidades->Post();
            }
        } else {
            if (!Pergunta(MsgConfirmaExclusao))
                return;
            abre(atual);
            if (!cidades->IsEmpty())
                cidades->Delete();
        }
        cidades->Close();
        reabre();
    }
}

void TCadFornecedores::Unidade(int operacao)
{
    TCadFornecedorUnidade cad(this);
    if (operacao == 0)
        cad.Incluir();
    else if (!DMF.TabUnidades->IsEmpty() && operacao == 1)
        cad.Alterar(false);
    else if (!DMF.TabUnidades->IsEmpty())
        cad.Excluir();
    // Reopened after each operation, even a cancelled one, so the grid shows what the table now
    // holds.
    DMF.TabUnidades->Close();
    DMF.TabUnidades->SetParam(QStringLiteral("CdFornecedor"), Dados->FieldByName(QStringLiteral("CdFornecedor")).Value());
    DMF.TabUnidades->Open();
    m_unidades->Atualiza();
}

// Unlike Cidade, this edits the very query the grid shows, so the current record set by
// SincronizaLinha is the one altered or deleted, and refreshing the model is enough.
void TCadFornecedores::Condicao(int operacao)
{
    TQuery *condicoes = DMF.TabCondicoes;
    if (operacao == 0) {
        InsereEscolhidos(condicoes, QStringLiteral("CdCondicao"),
                         Escolhidos(Escolhas::Escolhe(QStringLiteral("TBrwCondicoesPagto"), this, {0, false, true})),
                         [] {}, [] {});
    } else if (!condicoes->IsEmpty()) {
        if (operacao == 1) {
            const QVariant nova = Escolhas::Escolhe(QStringLiteral("TBrwCondicoesPagto"), this, {0, false, false});
            if (nova.isNull() || nova.toInt() <= 0)
                return;
            condicoes->Edit();
            condicoes->FieldByName(QStringLiteral("CdCondicao")).SetValue(nova.toInt());
            try {
                condicoes->Post();
            } catch (const EErro &) {
                // Cancel restores the old term and ends the edit state; the rethrown error then
                // reaches the button's handler in SubLista, which shows it.
                condicoes->Cancel();
                throw;
            }
        } else {
            if (!Pergunta(MsgConfirmaExclusao))
                return;
            condicoes->Delete();
        }
    }
    m_condicoes->Atualiza();
}

