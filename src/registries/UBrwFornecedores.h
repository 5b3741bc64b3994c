#pragma once
// The browse and picker of Fornecedores by party kind, category, status and
// a server-side search, and its printed list of every active row.

#include "browse/UBrwPadrao.h"
#include "report/URelatorio.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TDMFornecedores;
class TQuery;

class TBrwFornecedores : public TBrwPadrao {
    Q_OBJECT
public:
    explicit TBrwFornecedores(QWidget *dono = nullptr);
    ~TBrwFornecedores() override;

    int InProdutos = 0;  // 1 from order entry and the order reports
    TDMFornecedores &DM;

    // InTipo 0 or more sets the module's kind; a negative one keeps it.
    int Executa(int InTipo, bool InAlterar, bool InMultiSelecao);
    void Atualiza() override;
    void CarregaCategorias();

    QGroupBox *gbFiltros;
    QComboBox *cbTipo, *cbCategoria;
    QLabel *lblCategoria;
    QCheckBox *chkAtivos;
    QPushButton *btnBuscaParcial;
    QToolButton *btnImprimir;

public slots:
    void tbImprimirClick() override;

protected:
    void AbreConsulta() override;
    void FormShow() override;
    void Incluir() override;
    void Alterar(const QVariant &Chave) override;
    void Excluir(const QVariant &Chave) override;

private:
    bool m_carregando = false;
};

// The printed list "Relatório Cadastral de Fornecedores".
class TRelFornecedores : public QObject {
    Q_OBJECT
public:
    explicit TRelFornecedores(QObject *dono = nullptr);
    ~TRelFornecedores() override;

    TRelatorio QuickRep1;
    TQuery *const qFornecedores;
    // Reads the rows and renders the pages; null when there is no row.
    std::shared_ptr<const TPaginasRelatorio> Prepara();
    // Prepara and preview (waiting until it closes); with no row, the
    // information "Não houve resultado para o relatório !".
    void Imprimir();

    // The document of the row as the list prints it: the CNPJ of a legal
    // person, the CPF of a natural one.
    static QString Documento(int InTipoPessoa, const QString &CdCnpj, const QString &CdCpf);
    // "(DDD)phone/fax/cell", each part only when present.
    static QString Telefones(const QString &DsDDD, const QString &DsTelefone, const QString &DsFax,
                             const QString &DsCelular);

private:
    TRelImagem *m_logo;
    TRelMemo *m_memo;
};
