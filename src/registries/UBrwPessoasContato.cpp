#include "UBrwPessoasContato.h"

#include "UAbreJanela.h"
#include "UMensagens.h"
#include "URotClientes.h"
#include "URotinas.h"
#include "browse/UDBGrid.h"
#include "data/Erros.h"
#include "data/ModeloGrade.h"
#include "params/UDamParametros.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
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
    vwPessoas->OcultaCampos({QStringLiteral("NrRamal"), QStringLiteral("DsGrauParentesco"), QStringLiteral("InEstadoCivil")});
    auto *v = new QVBoxLayout(this);
    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(vwPessoas);
    v->addWidget(DBGrid1, 1);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    btnFechar->setIcon(QIcon(QStringLiteral(":/glifos/Fechar")));
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(btnFechar);
    v->addLayout(h);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &TDBGrid::DblClick, this, [this] { Escolhe(); });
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
    vwPessoas->Fecha();
    if (Origem == QLatin1Char(' ') || Codigo < 1)
        return 1;
    QString sql = QStringLiteral("SELECT CdPessoa, DsPessoa, DsCargo, DsDdd, DsTelefone, DsFax, DsCelular, DsEmail,"
                                 " CdTransportadora, CdRepresentante, CdFornecedor, CdCliente, DtNascimento,"
                                 " NrRamal, DsGrauParentesco, InEstadoCivil FROM Pessoas");
    TParametros p;
    const QString coluna = Origem == QLatin1Char('C')   ? QStringLiteral("CdCliente")
                           : Origem == QLatin1Char('F') ? QStringLiteral("CdFornecedor")
                           : Origem == QLatin1Char('R') ? QStringLiteral("CdRepresentante")
                           : Origem == QLatin1Char('T') ? QStringLiteral("CdTransportadora")
                                                        : QString();
    if (!coluna.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + coluna + QStringLiteral(" = :Codigo");
        p.Adiciona(QStringLiteral("Codigo"), Codigo);
    }
    vwPessoas->Abre(sql, {QStringLiteral("CdPessoa")}, {}, p);
    AplicaLetraSistema(this);
    if (vwPessoas->rowCount() > 0)
        DBGrid1->VaiParaLinha(0);
    DBGrid1->setFocus();
    return AbreModal(*this) == 1 ? 1 : 0;
}

void TBrwPessoasContato::Escolhe()
{
    const int linha = DBGrid1->LinhaAtual();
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

bool TBrwPessoasContato::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Escolhe();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
