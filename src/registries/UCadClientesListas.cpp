// The client form's lists (history, contact persons, activities, firms,
// commission rules): their pages, buttons and the save at a change of page.

#include "UCadClientes.h"

#include "UDamClientes.h"
#include "UDamConfigComissao.h"
#include "UMensagens.h"
#include "URotinas.h"
#include "URotinasBanco.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "registry/UEscolhas.h"
#include "shell/UJanelasMenu.h"
#include "widgets/CustomDBEdit.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// A read-only grid model over the rows of a small dataset (its calculated
// fields included), rebuilt whenever the dataset is reopened.
class TModeloDetalhe : public QAbstractTableModel {
public:
    // The model keeps its own copy of the rows and does not own the dataset. Nothing is loaded
    // here, so it stays empty until the dataset next emits DadosMudaram.
    TModeloDetalhe(TDataSet *ds, QList<TColunaCadastro> colunas, QObject *pai)
        : QAbstractTableModel(pai), m_ds(ds), m_colunas(std::move(colunas))
    {
        QObject::connect(ds, &TDataSet::DadosMudaram, this, [this] { Recarrega(); });
    }
    // The table is flat: a valid parent index is a cell, and cells have no children, so the answer
    // there is 0.
    int rowCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() ? 0 : m_linhas.size(); }
    int columnCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() ? 0 : m_colunas.size(); }
    QVariant data(const QModelIndex &i, int papel) const override
    {
        // Roles other than DisplayRole get an empty variant, which leaves alignment and colours to
        // the view's defaults.
        if (papel != Qt::DisplayRole || !i.isValid() || i.row() >= m_linhas.size())
            return QVariant();
        // The field type was stored with the value so that the grid's shared formatter can apply
        // the column's Formato. Without a formatter installed, the plain text of the value is
        // shown.
        const auto &[valor, tipo] = m_linhas[i.row()][i.column()];
        return TModeloGrade::Formatador ? TModeloGrade::Formatador(valor, tipo, m_colunas[i.column()].Formato)
                                        : valor.toString();
    }
    QVariant headerData(int s, Qt::Orientation o, int papel) const override
    {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && s < m_colunas.size())
            return m_colunas[s].Titulo;
        return QAbstractTableModel::headerData(s, o, papel);
    }
    // Copies the rows by walking the dataset's own cursor, because calculated fields are filled
    // for the current row. The cursor is put back afterwards, so code that relies on the current
    // row is not disturbed.
    void Recarrega()
    {
        beginResetModel();
        m_linhas.clear();
        // Outside browse state the cursor is left alone, so a closed dataset, or one in edit or
        // insert, gives an empty list.
        if (m_ds->Active() && m_ds->State() == TEstadoDataSet::dsBrowse) {
            const int atual = m_ds->RecNo();
            for (int n = 1; n <= m_ds->RecordCount(); ++n) {
                m_ds->SetRecNo(n);  // fills the row's calculated fields
                QVector<std::pair<QVariant, TTipoCampo>> linha;
                for (const TColunaCadastro &c : m_colunas) {
                    const TField &f = m_ds->FieldByName(c.Campo);
                    linha.append({f.Value(), f.Tipo()});
                }
                m_linhas.append(linha);
            }
            // A record number of 0 or less means there was no current row to go back to.
            if (atual > 0)
                m_ds->SetRecNo(atual);
        }
        endResetModel();
    }

private:
    TDataSet *m_ds;
    QList<TColunaCadastro> m_colunas;
    // One entry per row, holding value and type pairs in the order of m_colunas; data() indexes it
    // by row, then column.
    QVector<QVector<std::pair<QVariant, TTipoCampo>>> m_linhas;
};

} // namespace

// Builds the five list pages first and connects their buttons afterwards, since BotaoLista needs
// the buttons to exist. The order of the lista calls is also the order of the tabs, and the page
// pointers taken below depend on it.
void TCadClientes::MontaListas()
{
    const auto lista = [this](const QString &titulo, const QString &explicacao, const QString &nome, TDataSet *ds,
                              const QList<TColunaCadastro> &colunas) {
        QWidget *p = Pagina(titulo);
        auto *l = new QLabel(explicacao, p);
        auto *grade = new TDBGrid(p);
        grade->setObjectName(QStringLiteral("grd") + nome);
        // The grid is the model's parent, so the model is deleted together with it.
        grade->setModel(new TModeloDetalhe(ds, colunas, grade));
        grade->horizontalHeader()->setStretchLastSection(true);
        auto *botoes = new QVBoxLayout;
        for (const QString &acao : {QStringLiteral("Incluir"), QStringLiteral("Alterar"), QStringLiteral("Excluir")}) {
            auto *b = new QPushButton(QLatin1Char('&') + acao, p);
            // The name is how the button is found again: "Incluir" on the Pessoas page gives
            // btnIncluirPessoas. Changing either part breaks the connections below.
            b->setObjectName(QStringLiteral("btn") + acao + nome);
            // In a dialog an auto-default button can take the Enter key, which would open a list
            // window while the user is typing.
            b->setAutoDefault(false);
            botoes->addWidget(b);
        }
        botoes->addStretch();
        auto *h = new QHBoxLayout;
        h->addWidget(grade, 1);
        h->addLayout(botoes);
        // rowCount is read again for each item, as it grows with every addition. From a count of
        // 1, the text goes to row 1 and the list to row 2; the count is then 3, and row 2 gets the
        // stretch.
        m_grade->addWidget(l, m_grade->rowCount(), 0, 1, 4);
        m_grade->addLayout(h, m_grade->rowCount(), 0, 1, 4);
        m_grade->setRowStretch(m_grade->rowCount() - 1, 1);
        m_colunas.clear();  // the list takes the page's height
        // A double click goes through the Alterar button, so a disabled button blocks this way in
        // as well.
        connect(grade, &TDBGrid::DblClick, this, [this, nome] {
            if (QPushButton *b = BotaoLista(QStringLiteral("Alterar"), nome); b && b->isEnabled())
                b->click();
        });
        return grade;
    };
    grdHistorico = lista(QStringLiteral("Histórico"),
                         QStringLiteral("Informe aqui o Histórico de Visitas/Contatos ou alterações de Limite da Empresa."),
                         Historico, DMC.vwHistoricos,
                         {{"DtHistorico", "Data Histórico", "dd/mm/yy hh:mm"}, {"DsTipo", "Tipo"},
                          {"DtRetorno", "Retornar", "dd/mm/yy hh:mm"}, {"VlLimite", "Limite", "#,##0.00"},
                          {"DsHistoricoCalc", "Descrição / Histórico"}});
    grdPessoas = lista(QStringLiteral("Pessoas de Contato"),
                       QStringLiteral("Informe aqui as Pessoas de Contato nos diversos setores da Empresa."), Pessoas,
                       DMC.TabPessoasContato,
                       {{"CdPessoa", "Código"}, {"DsPessoa", "Nome da Pessoa"}, {"DsCargo", "Cargo"}, {"DsDdd", "DDD"},
                        {"DsTelefone", "Telefone"}, {"DsFax", "Fax"}, {"DsCelular", "Celular"}, {"DsEmail", "E-mail"},
                        {"DtNascimento", "Nascimento", "dd/mm/yy"}});
    grdAtividades = lista(QStringLiteral("Ramos de Atividade"), QStringLiteral("Informe aqui os Ramos de Atuação da Empresa."),
                          Atividades, DMC.TabAtividades, {{"CdAtividade", "Código"}, {"DsAtividade", "Atividade"}});
    // The page just added is the last tab, so this has to run before the next lista call.
    tsAtividades = PageControl1->widget(PageControl1->count() - 1);
    grdRepresentadas = lista(QStringLiteral("Representadas"), QStringLiteral("Informe aqui o Código do Cliente no sistema da Fábrica."),
                             Representadas, DMC.TabFornecedores,
                             {{"CdFornecedor", "Código"}, {"DsFornecedor", "Representada"},
                              {"NrCodigoFabrica", "Cód.Fábrica"}, {"NrCodigoCliente", "Cód.Cliente"},
                              {"DsCondicao", "Cond.Pagto."}});
    tsRepresentadas = PageControl1->widget(PageControl1->count() - 1);
    // Must stay between the two lista calls, so that the field lands on the Representadas page,
    // under its list.
    Campo("NrCodigoFabrica", "Única Fábrica", {.Maiusculas = true, .Largura = 120});
    grdComissoes = lista(QStringLiteral("Comissões"), QStringLiteral("Configuração de Comissão Diferenciada"), Comissoes,
                         TabComissoes,
                         {{"CdConfigComissao", "Item"}, {"DsRegra", "Regra da Comissão"},
                          {"PcComissao", "% Fração", "#,##0.00"}, {"PcComissaoFixo", "% Fixo", "#,##0.00"}});
    tsComissoes = PageControl1->widget(PageControl1->count() - 1);
    // Tab positions count from 0: this relies on five pages having been added before the lists. A
    // page inserted ahead of them shifts both indexes.
    tsHistorico = PageControl1->widget(5);
    tsPessoas = PageControl1->widget(6);


    // ---- list buttons
    const auto abre = [this](const QString &janela, const QVariantList &args) {
        // Opens a window by its registered "Class.Method" name and returns its modal result, so
        // this unit needs no header of those windows.
        return JanelasMenu::Abre(janela, this, args);
    };
    connect(BotaoLista(QStringLiteral("Incluir"), Historico), &QPushButton::clicked, this, [this, abre] {
        // The history is queried again only when the window closed with mrOk; a cancelled entry
        // leaves the list and its position as they were.
        if (abre(QStringLiteral("TCadHistoricoClientes.Incluir"), {ChaveCliente()}) == TBrwPadrao::mrOk)
            Reabre(DMC.vwHistoricos);
    });
    connect(BotaoLista(QStringLiteral("Alterar"), Historico), &QPushButton::clicked, this, [this, abre] {
        // ValorLinha also moves the dataset to the grid's row. The key is kept in the data module
        // as well as passed to the window, and is 0 when the list is empty.
        DMC.CdHistoricoAtual = ValorLinha(grdHistorico, DMC.vwHistoricos, QStringLiteral("CdHistorico")).toInt();
        if (abre(QStringLiteral("TCadHistoricoClientes.Alterar"), {DMC.CdHistoricoAtual}) == TBrwPadrao::mrOk)
            Reabre(DMC.vwHistoricos);
    });
    connect(BotaoLista(QStringLiteral("Excluir"), Historico), &QPushButton::clicked, this, [this, abre] {
        DMC.CdHistoricoAtual = ValorLinha(grdHistorico, DMC.vwHistoricos, QStringLiteral("CdHistorico")).toInt();
        abre(QStringLiteral("TCadHistoricoClientes.Excluir"), {DMC.CdHistoricoAtual});
        Reabre(DMC.vwHistoricos);
    });
    connect(BotaoLista(QStringLiteral("Incluir"), Pessoas), &QPushButton::clicked, this, [this, abre] {
        // The client's area code goes along as an argument, next to the key of the client the
        // person belongs to.
        abre(QStringLiteral("TCadPessoasContato.Incluir"),
             {QStringLiteral("C"), Dados->FieldByName(QStringLiteral("DsDDD")).AsString(), ChaveCliente()});
        Reabre(DMC.TabPessoasContato);
    });
    for (const QString &acao : {QStringLiteral("Alterar"), QStringLiteral("Excluir")})
        connect(BotaoLista(acao, Pessoas), &QPushButton::clicked, this, [this, abre, acao] {
            if (DMC.TabPessoasContato->IsEmpty())
                return;
            const QVariant pessoa = ValorLinha(grdPessoas, DMC.TabPessoasContato, QStringLiteral("CdPessoa"));
            // The two methods take different arguments: Alterar expects a second, boolean one
            // after the key, Excluir just the key.
            abre(QStringLiteral("TCadPessoasContato.") + acao,
                 acao == QLatin1String("Alterar") ? QVariantList{pessoa, false} : QVariantList{pessoa});
            Reabre(DMC.TabPessoasContato);
        });
    connect(BotaoLista(QStringLiteral("Incluir"), Atividades), &QPushButton::clicked, this, [this] { Atividade(false); });
    connect(BotaoLista(QStringLiteral("Alterar"), Atividades), &QPushButton::clicked, this, [this] { Atividade(true); });
    connect(BotaoLista(QStringLiteral("Excluir"), Atividades), &QPushButton::clicked, this, [this] {
        TQuery &t = *DMC.TabAtividades;
        if (t.IsEmpty() || !Pergunta(MsgConfirmaExclusao))
            return;
        try {
            // Delete acts on the dataset's current row, so the dataset is first moved to the row
            // marked in the grid. After a refused delete the message is shown and the list is
            // still reopened.
            t.SetRecNo(std::max(0, grdAtividades->LinhaAtual()) + 1);
            t.Delete();
        } catch (const EErro &e) {
            MostraMensagem(e.Mensagem(), TTipoMensagem::Erro);
        }
        Reabre(DMC.TabAtividades);
    });
    for (const QString &acao : {QStringLiteral("Incluir"), QStringLiteral("Alterar"), QStringLiteral("Excluir")})
        connect(BotaoLista(acao, Representadas), &QPushButton::clicked, this, [this, abre, acao] {
            // No key is passed to this window, so the row is chosen by moving the dataset itself
            // to the grid's row beforehand.
            if (!DMC.TabFornecedores->IsEmpty())
                DMC.TabFornecedores->SetRecNo(std::max(0, grdRepresentadas->LinhaAtual()) + 1);
            abre(QStringLiteral("TCadFornecedoresClientes.") + acao,
                 acao == QLatin1String("Alterar") ? QVariantList{false} : QVariantList{});
            // This list is not queried again: the signal makes the model reread the rows the
            // dataset already holds. It is sent in browse state only, as in any other state the
            // model would empty the grid.
            if (DMC.TabFornecedores->State() == TEstadoDataSet::dsBrowse)
                emit DMC.TabFornecedores->DadosMudaram();
        });
    connect(BotaoLista(QStringLiteral("Incluir"), Comissoes), &QPushButton::clicked, this, [this, abre] {
        abre(QStringLiteral("TCadConfigComissao.Incluir"), {QStringLiteral("C"), 0, 0, 0, ChaveCliente()});
        Reabre(TabComissoes);
    });
    for (const QString &acao : {QStringLiteral("Alterar"), QStringLiteral("Excluir")})
        connect(BotaoLista(acao, Comissoes), &QPushButton::clicked, this, [this, abre, acao] {
            const int regra = ValorLinha(grdComissoes, TabComissoes, QStringLiteral("CdConfigComissao")).toInt();
            // ValorLinha gives 0 for a closed or empty list, so there is no rule to open.
            if (regra <= 0)
                return;
            abre(QStringLiteral("TCadConfigComissao.") + acao,
                 acao == QLatin1String("Alterar") ? QVariantList{QStringLiteral("C"), regra, false}
                                                  : QVariantList{QStringLiteral("C"), regra});
            Reabre(TabComissoes);
        });

}

// Key of the client on the form, or 0 while its dataset is closed.
int TCadClientes::ChaveCliente() const
{
    return Dados->Active() ? Dados->FieldByName(QStringLiteral("CdCliente")).AsInteger() : 0;
}

// Reads a field from the row marked in the grid and leaves the dataset on that row. Returns 0 when
// the dataset is closed or empty, which callers take as "no row".
QVariant TCadClientes::ValorLinha(TDBGrid *grade, TDataSet *ds, const QString &campo)
{
    if (!ds->Active() || ds->IsEmpty())
        return 0;
    // Grid rows count from 0 and record numbers from 1: row 2 becomes record 3. With no row
    // marked, a negative index is raised to 0 and the first record is used.
    ds->SetRecNo(std::max(0, grade->LinhaAtual()) + 1);
    return ds->FieldByName(campo).Value();
}

// Closes the dataset before setting the parameter, so that the query runs again for the client now
// on the form. Datasets that are not a TQuery are simply closed and opened.
void TCadClientes::Reabre(TDataSet *ds)
{
    ds->Close();
    if (auto *q = qobject_cast<TQuery *>(ds))
        q->SetParam(QStringLiteral("CdCliente"), ChaveCliente());
    AbreQuery(*ds);
}

bool TCadClientes::MudaPagina()
{
    // A code that is not registered stays on screen, never in the table.
    if (!NivelConsulta() && !ConfereCodigos())
        return false;
    // The lists' rows refer to the client's key, so a new client has to be posted before they can
    // be filled.
    if (Dados->State() == TEstadoDataSet::dsInsert && !NivelConsulta()) {
        try {
            // Pending input must reach the fields before Post: first the controls handled by
            // GravaControles, then those linked to the dataset.
            GravaControles();
            TFieldDataLink::AtualizaRegistro(*Dados);
            Dados->Post();
            // Reloads the client by the key it was saved under and returns to edit state, so the
            // user can go on typing. Later page changes then find dsEdit and skip this block.
            DMC.AbreCliente(DMC.CdClienteAtual);
            Dados->Edit();
            // Cuts off a key already in the title before adding the current one: "Clientes - #12"
            // becomes "Clientes", then "Clientes - #15".
            setWindowTitle(windowTitle().section(QStringLiteral(" - #"), 0, 0) + QStringLiteral(" - #") +
                           QString::number(DMC.CdClienteAtual));
        } catch (const std::exception &e) {
            // EErro carries its own message text; for other exceptions what() is read as UTF-8.
            // Returning false keeps the user on the page.
            const auto *erro = dynamic_cast<const EErro *>(&e);
            MostraMensagem(erro ? erro->Mensagem() : QString::fromUtf8(e.what()), TTipoMensagem::Erro);
            return false;
        }
    }
    // Still inserting here means consultation level, where nothing was saved, so there is no
    // client to open lists for.
    if (Dados->State() == TEstadoDataSet::dsInsert)
        return false;
    DMC.AbreDetalhes();
    // The commission query is opened once, at the first change of page that gets this far; after
    // that its own buttons reopen it.
    if (!m_comissoesAbertas) {
        m_comissoesAbertas = true;
        Reabre(TabComissoes);
    }
    return true;
}

// Picks an activity and either replaces the code in the marked row (alterar) or appends a new row.
void TCadClientes::Atividade(bool alterar)
{
    TQuery &t = *DMC.TabAtividades;
    if (alterar && t.IsEmpty())
        return;
    const QVariant chave = Escolhas::Escolhe(QStringLiteral("TBrwAtividades"), this, {false, false});
    // A null or non-positive key means nothing was picked, and the table is left as it is.
    if (!chave.isNull() && chave.toInt() > 0) {
        try {
            if (alterar) {
                t.SetRecNo(std::max(0, grdAtividades->LinhaAtual()) + 1);
                t.Edit();
            } else {
                t.Append();
            }
            t.FieldByName(QStringLiteral("CdAtividade")).SetValue(chave.toInt());
            t.Post();
        } catch (const EErro &) {
            // The same activity twice: dropped without a word.
            t.Cancel();
        }
    }
    Reabre(DMC.TabAtividades);
}

