#include "dialogs/UBrwExclusao.h"

#include "UAbreJanela.h"

#include "params/UDamParametros.h"
#include "URotinas.h"
#include "data/ModeloGrade.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString TextoPadrao = QStringLiteral(
    "Para que a exclusão do registro em questão seja feita com sucesso, os itens acima listados devem ser eliminados .");

QString TextoExclusao(const QString &registro)
{
    return QStringLiteral("Para que a exclusão %1 seja feita com sucesso, os itens acima listados devem ser eliminados.")
        .arg(registro);
}

const QStringList ColunasPedidos = {QStringLiteral("Pedido"), QStringLiteral("Data_Proposta"),
                                    QStringLiteral("Data_Pedido")};

// The parties that may live in a city: alias, table, key column, kind shown.
struct TParteCidade {
    const char *Alias, *Tabela, *Chave, *Tipo;
};
constexpr TParteCidade PartesCidade[] = {
    {"C", "Clientes", "CdCliente", "Cliente"},
    {"F", "Fornecedores", "CdFornecedor", "Representada"},
    {"R", "Represen", "CdRepresentante", "Vendedor"},
    {"T", "Transpor", "CdTransportadora", "Transportadora"},
};

void AplicaFonteSistema(QWidget *janela)
{
    if (DMParametros && !DMParametros->DsFontePadrao.isEmpty()) {
        QFont fonte = janela->font();
        fonte.setFamily(DMParametros->DsFontePadrao);
        janela->setFont(fonte);
    }
}
} // namespace

TBrwExclusao::TBrwExclusao(QWidget *dono)
    : QDialog(dono, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                        Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("BrwExclusao"));
    setWindowTitle(QStringLiteral("BrwExclusao"));

    ADOQuery1 = new TModeloGrade(this);

    DBGrid1 = new QTableView(this);
    DBGrid1->setModel(ADOQuery1);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->setShowGrid(true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    // The selected row stays marked while the focus is on the button.
    QPalette paleta = DBGrid1->palette();
    paleta.setColor(QPalette::Inactive, QPalette::Highlight, paleta.color(QPalette::Active, QPalette::Highlight));
    paleta.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    paleta.color(QPalette::Active, QPalette::HighlightedText));
    DBGrid1->setPalette(paleta);

    Label1 = new QLabel(TextoPadrao, this);
    Label1->setWordWrap(true);
    QFont fonteRotulo = Label1->font();
    fonteRotulo.setFamily(FontePadrao);
    Label1->setFont(fonteRotulo);

    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btnFechar->setAutoDefault(false);
    connect(btnFechar, &QPushButton::clicked, this, &TBrwExclusao::btnFecharClick);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Label1);
    layout->addLayout(botoes);

    resize(600, 360);
    AplicaFonteSistema(this);
}

TBrwExclusao::~TBrwExclusao() = default;

void TBrwExclusao::showEvent(QShowEvent *e)
{
    AplicaFonteSistema(this);
    QDialog::showEvent(e);
    if (ADOQuery1->rowCount() > 0)
        DBGrid1->selectRow(0);
    DBGrid1->setFocus();
}

void TBrwExclusao::btnFecharClick()
{
    ADOQuery1->Fecha();
    reject();
}

TBrwExclusao::TConsulta TBrwExclusao::ConsultaPedidos(const QString &prefixo, const QString &tabela,
                                                     const QString &juncao, const QString &colunaChave) const
{
    // `tabela` is joined to the orders on `juncao`, written with the alias
    // being the table's first letter.
    const QString alias = tabela.left(1);
    TConsulta c;
    c.Prefixo = prefixo;
    c.Sql = QStringLiteral("SELECT P.CdPedido AS Pedido, P.DtProposta AS Data_Proposta, P.DtFechamento AS Data_Pedido"
                           " FROM Pedidos P, %1 %2"
                           " WHERE P.%3 = %2.%3")
                .arg(ExigeIdentificador(tabela), ExigeIdentificador(alias), ExigeIdentificador(juncao));
    c.ColunaChave = colunaChave;
    c.Identidade = {QStringLiteral("Pedido")};
    c.Colunas = ColunasPedidos;
    return c;
}

TBrwExclusao::TConsulta TBrwExclusao::ConsultaPartesCidade(int chave) const
{
    TConsulta c;
    c.Prefixo = QStringLiteral("Clientes / Representadas / Vendedores / Transportadoras relacionados a Cidade ");
    QStringList partes;
    int n = 0;
    for (const TParteCidade &parte : PartesCidade) {
        const QString alias = ExigeIdentificador(QString::fromLatin1(parte.Alias));
        const QString tipo = QStringLiteral("Tipo%1").arg(++n);
        // The kind is a bound text: a double-quoted word would be read as a
        // column name by PostgreSQL.
        QString sql = QStringLiteral("SELECT %1.%2 AS Codigo, CAST(:%3 AS CHAR(15)) AS Tipo, %1.DsFantasia AS Nome"
                                     " FROM %4 %1, Cidades Y"
                                     " WHERE %1.CdCidade = Y.CdCidade")
                          .arg(alias, ExigeIdentificador(QString::fromLatin1(parte.Chave)), tipo,
                               ExigeIdentificador(QString::fromLatin1(parte.Tabela)));
        if (chave > 0)
            sql += QStringLiteral(" AND %1.CdCidade = :Chave").arg(alias);
        partes << sql;
        c.Parametros.Adiciona(tipo, QString::fromLatin1(parte.Tipo));
    }
    c.Sql = partes.join(QStringLiteral(" UNION "));
    if (chave > 0)
        c.Parametros.Adiciona(QStringLiteral("Chave"), chave);
    // By name as shown; kind and code tell apart parties of the same name.
    c.Identidade = {QStringLiteral("Tipo"), QStringLiteral("Codigo")};
    c.Ordem = {{QStringLiteral("Nome")}};
    c.Colunas = {QStringLiteral("Codigo"), QStringLiteral("Tipo"), QStringLiteral("Nome")};
    return c;
}

bool TBrwExclusao::Mostra(const TConsulta &consulta, int chave)
{
    setWindowTitle(consulta.Prefixo + AspasDuplas + QString::number(chave) + AspasDuplas + QStringLiteral("..."));
    QString sql = consulta.Sql;
    TParametros parametros = consulta.Parametros;
    if (chave > 0 && !consulta.ColunaChave.isEmpty()) {
        sql += QStringLiteral(" AND %1 = :Chave").arg(ExigeIdentificador(consulta.ColunaChave));
        parametros.Adiciona(QStringLiteral("Chave"), chave);
    }

    ADOQuery1->Fecha();
    ADOQuery1->OcultaCampos(consulta.Ocultas);
    // Unquoted names come back folded to lower case; the titles keep the
    // spelling of the statement.
    for (const QString &coluna : consulta.Colunas)
        ADOQuery1->DefineTitulo(coluna, coluna);
    ADOQuery1->Abre(sql, consulta.Identidade, consulta.Ordem, parametros);
    if (ADOQuery1->rowCount() == 0)
        return true;
    DBGrid1->resizeColumnsToContents();
    AbreModal(*this);
    return false;
}

bool TBrwExclusao::VerificaMoeda(int CdMoeda)
{
    Label1->setText(TextoExclusao(QStringLiteral("desta MOEDA")));
    return Mostra(ConsultaPedidos(QStringLiteral("Pedidos relacionados a Moeda "), QStringLiteral("Clientes"),
                                  QStringLiteral("CdCliente"), QStringLiteral("P.CdMoeda")),
                  CdMoeda);
}

bool TBrwExclusao::VerificaCliente(int CdCliente)
{
    Label1->setText(TextoExclusao(QStringLiteral("deste CLIENTE")));
    return Mostra(ConsultaPedidos(QStringLiteral("Pedidos relacionados ao Cliente "), QStringLiteral("Clientes"),
                                  QStringLiteral("CdCliente"), QStringLiteral("P.CdCliente")),
                  CdCliente);
}

bool TBrwExclusao::VerificaProduto()
{
    Label1->setText(TextoExclusao(QStringLiteral("deste PRODUTO")));
    TConsulta c;
    c.Prefixo = QStringLiteral("Pedidos relacionados ao Produto ");
    c.Sql = QStringLiteral(
        "SELECT P.CdPedido AS Pedido, P.DtProposta AS Data_Proposta, P.DtFechamento AS Data_Pedido,"
        " I.CdProduto AS Cod_Produto, PR.NrProdutoFornecedor AS Nr_Produto, I.QtProduto AS Qtde_Produto,"
        " I.CdItem"
        " FROM Pedidos P, ItensPed I, Produtos PR"
        " WHERE P.CdPedido = I.CdPedido"
        " AND I.CdProduto = PR.CdProduto");
    c.ColunaChave = QStringLiteral("I.CdProduto");
    // An order may hold the product in several items.
    c.Identidade = {QStringLiteral("Pedido"), QStringLiteral("CdItem")};
    c.Ocultas = {QStringLiteral("CdItem")};
    c.Colunas = ColunasPedidos;
    c.Colunas << QStringLiteral("Cod_Produto") << QStringLiteral("Nr_Produto") << QStringLiteral("Qtde_Produto");
    return Mostra(c, CdProduto);
}

bool TBrwExclusao::VerificaCidade(int CdCidade)
{
    Label1->setText(TextoExclusao(QStringLiteral("desta CIDADE")));
    const bool semPartes = Mostra(ConsultaPartesCidade(CdCidade), CdCidade);

    TConsulta c;
    c.Prefixo = QStringLiteral("Transportadoras atendidas pela Cidade ");
    c.Sql = QStringLiteral("SELECT T.CdTransportadora AS Codigo, T.DsFantasia AS Transportadora, C.DsCidade AS Cidade,"
                           " CT.CdCidade"
                           " FROM CidaTran CT, Transpor T, Cidades C"
                           " WHERE CT.CdTransportadora = T.CdTransportadora"
                           " AND CT.CdCidade = C.CdCidade");
    c.ColunaChave = QStringLiteral("CT.CdCidade");
    c.Identidade = {QStringLiteral("Codigo"), QStringLiteral("CdCidade")};
    c.Ordem = {{QStringLiteral("Transportadora")}};
    c.Ocultas = {QStringLiteral("CdCidade")};
    c.Colunas = {QStringLiteral("Codigo"), QStringLiteral("Transportadora"), QStringLiteral("Cidade")};
    const bool semTransportadoras = Mostra(c, CdCidade);
    return semPartes && semTransportadoras;
}

bool TBrwExclusao::VerificaTransportadora(int CdTransportadora)
{
    Label1->setText(TextoExclusao(QStringLiteral("desta TRANSPORTADORA")));
    return Mostra(ConsultaPedidos(QStringLiteral("Pedidos relacionados a Transportadora "), QStringLiteral("Transpor"),
                                  QStringLiteral("CdTransportadora"), QStringLiteral("P.CdTransportadora")),
                  CdTransportadora);
}

bool TBrwExclusao::VerificaVendedor(int CdRepresentante)
{
    Label1->setText(TextoExclusao(QStringLiteral("deste VENDEDOR")));
    const bool semPedidos =
        Mostra(ConsultaPedidos(QStringLiteral("Pedidos relacionados ao Vendedor "), QStringLiteral("Represen"),
                               QStringLiteral("CdRepresentante"), QStringLiteral("P.CdRepresentante")),
               CdRepresentante);

    TConsulta c;
    c.Prefixo = QStringLiteral("Clientes relacionados ao Vendedor ");
    c.Sql = QStringLiteral("SELECT C.CdCliente AS Codigo, C.DsFantasia AS Cliente"
                           " FROM Clientes C, Represen R"
                           " WHERE C.CdRepresentante = R.CdRepresentante");
    c.ColunaChave = QStringLiteral("C.CdRepresentante");
    c.Identidade = {QStringLiteral("Codigo")};
    c.Ordem = {{QStringLiteral("Cliente")}};
    c.Colunas = {QStringLiteral("Codigo"), QStringLiteral("Cliente")};
    const bool semClientes = Mostra(c, CdRepresentante);
    return semPedidos && semClientes;
}
