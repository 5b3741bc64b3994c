/*
 * Puts a small window around the list price of one product. Leaving the product box resolves the
 * typed code, narrowed by the firm when one is given, and stores the key in CdProduto together
 * with the current price and its date. The save button writes the new price to the Produtos row
 * with that key, then empties the product part for the next entry. CdProduto links these steps: it
 * is cleared before each lookup and after each save, and while it is 0 the button writes nothing.
 */
#include "UConReajustePrecos.h"

#include "Formatos.h"
#include "UMensagens.h"
#include "data/DataSet.h"
#include "data/Erros.h"
#include "params/UDamParametros.h"
#include "registry/UEscolhas.h"
#include "widgets/TREdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString Nenhum = QStringLiteral("[Nenhum]");
}

TConReajustePrecos::TConReajustePrecos(QWidget *dono)
    : TJanelaPreco(dono, QStringLiteral("ConReajustePrecos"), QStringLiteral("Reajuste de Preços")),
      qGravaPreco(new TQuery(this))
{
    qGravaPreco->SQL = QStringLiteral("SELECT CdProduto, DsProduto, VlProduto FROM Produtos WHERE CdProduto = :CdProduto");
    qGravaPreco->UpdateTable = QStringLiteral("Produtos");
    qGravaPreco->KeyFields = {QStringLiteral("CdProduto")};

    auto *g = new QGridLayout;
    Fornecedor = LinhaCodigo(g, 0, QStringLiteral("Representada"), QStringLiteral("Fornecedor"), Nenhum,
                             QStringLiteral("Consulta Representadas"));
    Produto = LinhaCodigo(g, 1, QStringLiteral("Produto"), QStringLiteral("Produto"), Nenhum,
                          QStringLiteral("Consulta Produtos"));
    // Builds a numeric box that starts at zero, so both price boxes share format and width. The
    // old price is then disabled because it is for display only.
    const auto numero = [this](const char *nome) {
        auto *e = new TRealEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->SetFormatSize(QStringLiteral("10.2"));
        e->SetValue(0.0);
        e->setFixedWidth(110);
        return e;
    };
    edPrecoVelho = numero("edPrecoVelho");
    edPrecoVelho->setEnabled(false);
    edDtAtualizacao = new QLineEdit(this);
    edDtAtualizacao->setObjectName(QStringLiteral("edDtAtualizacao"));
    edDtAtualizacao->setEnabled(false);
    edDtAtualizacao->setFixedWidth(110);
    edPrecoNovo = numero("edPrecoNovo");
    g->addWidget(new QLabel(QStringLiteral("Preço Velho"), this), 2, 0);
    g->addWidget(edPrecoVelho, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Última Atualização Preço"), this), 2, 2);
    g->addWidget(edDtAtualizacao, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Preço Novo"), this), 3, 0);
    g->addWidget(edPrecoNovo, 3, 1);
    btnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnGravar->setAutoDefault(false);
    g->addWidget(btnGravar, 4, 3, Qt::AlignRight);

    DefineRegra(Fornecedor.Codigo, [this] { FornecedorExit(); });
    DefineRegra(Produto.Codigo, [this] { ProdutoExit(); });
    DefineEscolha(Fornecedor.Codigo, Fornecedor.Botao, [this] {
        // A null key means that nothing was picked, so the box keeps its text. After a pick the
        // firm's rule is called directly, so the name appears without waiting for the user to
        // leave the box.
        const QVariant chave = Escolhas::Escolhe(QStringLiteral("TBrwFornecedores"), this, {0, false, false});
        if (chave.isNull())
            return;
        Fornecedor.Codigo->setFocus();
        Fornecedor.Codigo->setText(chave.toString());
        FornecedorExit();
    }, false);
    DefineEscolha(Produto.Codigo, Produto.Botao, [this] {
        const TProdutoEscolhido p = EscolheProduto(this);
        if (p.CdProduto <= 0)
            return;
        Produto.Codigo->setFocus();
        Produto.Codigo->setText(p.NrProdutoFornecedor);
        ProdutoExit();
    }, false);
    connect(btnGravar, &QPushButton::clicked, this, &TConReajustePrecos::btnGravarClick);
    Fecha(g);
    resize(640, 220);
}

TConReajustePrecos::~TConReajustePrecos() = default;

int TConReajustePrecos::CdFornecedor() const
{
    // Text that is not a number converts to 0 and a negative number is raised to 0, so callers
    // need a single test: 0 means all firms.
    return std::max(0, Fornecedor.Codigo->text().trimmed().toInt());
}

void TConReajustePrecos::FornecedorExit()
{
    // Set before the checks, so an empty box reads as all firms and no earlier name stays behind.
    Fornecedor.Descricao->setText(QStringLiteral("[Todas]"));
    const int cd = CdFornecedor();
    if (cd <= 0 || !DMParametros)
        return;
    if (!DMParametros->ExisteFornecedor(cd)) {
        NaoCadastrado(Fornecedor.Codigo, QStringLiteral("Representada"));
        return;
    }
    Fornecedor.Descricao->setText(DMParametros->NomeFornecedor(cd));
}

void TConReajustePrecos::ProdutoExit()
{
    // The old key goes first: if the lookup finds nothing, a later save must not reach the product
    // shown before.
    CdProduto = 0;
    edDtAtualizacao->clear();
    const int cd = ProdutoDaCaixa(Produto, Nenhum, CdFornecedor());
    if (cd <= 0 || !DMParametros)
        return;
    CdProduto = cd;
    const QDateTime data = DMParametros->DataAtualizacaoPreco(cd);
    // A date at or before midnight of 1 January 2000 is treated as no date and leaves the box
    // empty.
    if (data.isValid() && data > QDateTime(QDate(2000, 1, 1), QTime(0, 0)))
        edDtAtualizacao->setText(FormataDataHora(QStringLiteral("dd/mm/yyyy"), data));
    Produto.Descricao->setText(DMParametros->DescricaoProduto(cd));
    // The new price starts equal to the old one, so saving without typing stores the same price
    // again, subject to rounding.
    const Moeda preco = DMParametros->PrecoLista(0, cd);
    edPrecoVelho->SetValue(preco);
    edPrecoNovo->SetValue(preco);
}

void TConReajustePrecos::btnGravarClick()
{
    // Stays disabled until the form has been reset, so a second click cannot start another save.
    btnGravar->setEnabled(false);
    if (CdProduto > 0) {
        qGravaPreco->Close();
        qGravaPreco->SetParam(QStringLiteral("CdProduto"), CdProduto);
        try {
            qGravaPreco->Open();
            if (!qGravaPreco->IsEmpty()) {
                qGravaPreco->Edit();
                // The price is rounded to four decimals before it is stored: 12.34567 becomes
                // 12.3457.
                qGravaPreco->FieldByName(QStringLiteral("VlProduto")).SetValue(Arredonda(edPrecoNovo->GetMoeda(), 4).ParaVariant());
                qGravaPreco->Post();
            }
        } catch (const EErro &erro) {
            // The error may come from Open itself, when there is no edit to cancel.
            if (qGravaPreco->Active())
                qGravaPreco->Cancel();
            MostraMensagem(erro.Mensagem(), TTipoMensagem::Erro);
        }
        qGravaPreco->Close();
    }
    Reinicia();
    btnGravar->setEnabled(true);
}

void TConReajustePrecos::Reinicia()
{
    // The firm is left as it is, so several products of one firm can be repriced in a row.
    CdProduto = 0;
    Produto.Codigo->clear();
    Produto.Descricao->setText(Nenhum);
    edPrecoVelho->SetValue(0.0);
    edPrecoNovo->SetValue(0.0);
    edDtAtualizacao->clear();
    Produto.Codigo->setFocus();
}
