#pragma once
// "Importação de Produtos": the products of one represented firm from a sheet
// of eleven columns (A to K), matched by the firm's own reference, with their
// product group and unit of measure created when the register lacks them.

#include "UImportaPlanilha.h"

#include "data/Moeda.h"

#include <QHash>
#include <optional>

class QLineEdit;
class QToolButton;

struct TLinhaProduto {
    QString Referencia, DsProduto, Grupo, Unidade, NrCodigoBarras, DsDescricaoComplementar;
    std::optional<Moeda> VlProduto, VlProdutoPrazo, PcIpi, Peso, QtEmbalagem;
};

class TImportaProdutos : public TImportacaoPlanilha {
public:
    explicit TImportaProdutos(int CdFornecedor);
    ~TImportaProdutos() override;

    static const QStringList Titulos;  // "Referência" .. "Observações"

    static TLinhaProduto LeLinha(const TLeitorPlanilha &planilha, int linha);
    // A decimal in the Brazilian format ("1234,5"); empty gives nothing (the
    // column is left as it is), any other text 0.
    static std::optional<Moeda> Decimal(const QString &texto);

    bool GravarProduto(const TLinhaProduto &l);

protected:
    void Prepara(const TLeitorPlanilha &planilha, int primeira, int fim) override;
    int ImportaLinha(const TLeitorPlanilha &planilha, int linha) override;
    void Libera() override;
    int Colunas() const override { return int(Titulos.size()); }
    QString TituloColunaA() const override { return Titulos.first(); }
    void ConfirmaLote() override { m_proximoProduto = m_proximoGrupo = m_proximaUnidade = 0; }
    // A batch's products in two statements at most.
    void DescarregaLote() override;
    void DescartaLote() override
    {
        m_insereProdutos.Limpa();
        m_alteraProdutos.Limpa();
    }

private:
    int Grupo(const QString &nome);
    int Unidade(const QString &nome);

    TAcumulado m_insereProdutos, m_alteraProdutos;
    int m_cdFornecedor;
    QHash<QString, int> m_produtos, m_grupos, m_unidades;  // upper-case name -> key
    int m_proximoProduto = 0, m_proximoGrupo = 0, m_proximaUnidade = 0;
    std::unique_ptr<TComandoImportacao> qInsereProduto, qAlteraProduto, qInsereGrupo, qInsereUnidade;
};

class TSelImportacaoProdutos : public TSelImportacaoPlanilha {
    Q_OBJECT
public:
    explicit TSelImportacaoProdutos(QWidget *dono = nullptr);

    QLineEdit *EditCdFornecedor, *EditDsFornecedor;
    QToolButton *sbFornecedores;

    void EditCdFornecedorExit();
    void sbFornecedoresClick();
    int CdFornecedor() const;

protected:
    void Confere() override;
    std::unique_ptr<TImportacaoPlanilha> CriaImportacao() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool m_conferindo = false;
};
