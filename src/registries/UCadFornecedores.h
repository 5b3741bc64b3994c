#pragma once
// The edit window of one party of Fornecedores of the kinds 0 to 3, with its
// sub-lists (contact persons, commission rules, served cities, business
// units, payment terms) written at once.

#include "registry/UCadastro.h"

class QButtonGroup;
class QGridLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDBCnpjCpf;
class TDBGrid;
class TDMFornecedores;
class TModeloDataSet;

class TCadFornecedores : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadFornecedores(QWidget *dono);
    ~TCadFornecedores() override;

    int InStatusAnterior = 0;
    int CdClienteEntregaAnterior = 0;
    bool CriouConfigComissao = false;

    int Incluir();
    int Alterar(bool SomenteLeitura = false);
    // Deletes DMFornecedores->CdFornecedorAtual with its own rows, after
    // confirmation; true when deleted.
    bool Excluir();

    // ---- controls
    QTabWidget *PageControl1;
    QCheckBox *chkStatus, *chkControlaSaldo, *chkTributacao, *chkComissaoFixa;
    QButtonGroup *rgTipoPessoa;
    TDBCnpjCpf *edtCnpjCpf;
    QLabel *lblCnpjCpf, *lblEmail;
    QComboBox *cbTipo, *cbFrete, *cbFormato, *cbMes, *cbForma;
    QPlainTextEdit *memObservacoes, *memTextoProposta;
    QLabel *imgLogotipo;
    TDBGrid *grdRegras, *grdPessoas, *grdCidades, *grdUnidades, *grdCondicoes;
    // Incluir, Alterar, Excluir of each sub-list.
    QList<QPushButton *> btnRegras, btnPessoas, btnCidades, btnUnidades, btnCondicoes;

    // Runs the duplicate-document question; false when the user said No.
    bool VerificaCnpjCpf();
    // The state registration of a legal person, checked for the city's state.
    // `gravando`: the save's check, which refuses an invalid number.
    void VerificaInscricao(bool gravando = false);
    // Copies the client's address and documents into the order-print client field.
    void PreencheClienteEntrega();
    // Before a tab change: a new record is posted; the sub-lists reopen.
    // False when the post failed (the tab stays).
    bool MudaAba();
    void AbreEmail();

public slots:
    void btnOKClick() override;
    void btnCancelaClick() override;

protected:
    // Opened by Incluir: a new row saved at a change of page is still
    // audited as an insert.
    bool m_inclusao = false;
    void AoMostrar() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    TDMFornecedores &DMF;
    QTabWidget *NovaAba(const QString &nome, const QString &titulo);
    void FechaAba();
    QGridLayout *m_principalJanela = nullptr;
    bool m_abaComLista = false;
    QCheckBox *Caixa(const QString &nome, const QString &texto, const QString &campo = QString());
    QComboBox *Lista(const QString &nome, const QString &rotulo, const QStringList &itens, const QString &campo);
    QPlainTextEdit *Memo(const QString &campo, const QString &rotulo);
    TDBGrid *SubLista(const QString &nome, const QString &texto, TModeloDataSet *modelo, QList<QPushButton *> &botoes,
                      const std::function<void(int)> &acao);
    void TipoPessoa(int indice);
    void ComissaoFixa(bool fixa);
    void CarregaControles();
    void Regra(int operacao);
    void Pessoa(int operacao);
    void Cidade(int operacao);
    void Unidade(int operacao);
    void Condicao(int operacao);
    bool Editavel() const;
    void SincronizaLinha(TDBGrid *grade);

    QList<std::pair<QCheckBox *, QString>> m_caixas;
    QList<std::pair<QComboBox *, QString>> m_listas;
    QList<std::pair<QPlainTextEdit *, QString>> m_memos;
    TModeloDataSet *m_regras = nullptr, *m_pessoas, *m_cidades, *m_unidades, *m_condicoes;
    bool m_carregando = false;
    int m_abaAtual = 0;
};
