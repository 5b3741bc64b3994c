#pragma once
// The client form: one client or contact/prospect on ten pages, with its
// field checks, pickers and lists (history, contact persons, activities,
// represented firms, commission rules). A new client is saved at the first
// change of page so that its lists can take rows.

#include "registry/UCadastro.h"

#include <QHash>
#include <QList>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TDBDate;
class TDBGrid;
class TDMClientes;

class TCadClientes : public TCadPadrao {
    Q_OBJECT
public:
    // The caller makes sure DMClientes exists.
    explicit TCadClientes(QWidget *dono);
    ~TCadClientes() override;

    TDMClientes &DMC;

    int Incluir();
    int Alterar(bool SomenteLeitura);  // the client DMClientes->CdClienteAtual
    bool Excluir();                    // asks; true when the client was deleted
    bool TransformaEmCliente() { return Transforma(0); }
    bool TransformaEmProspect() { return Transforma(1); }
    int IncluiClienteProspect(const QString &Nome, const QString &Telefone, const QString &Fax);

    // Runs before every change of page: saves a new client and reloads the
    // lists. False (with the message shown) when the save failed.
    bool MudaPagina();

    QTabWidget *PageControl1;
    QWidget *tsDadosGerais, *tsObservacoes, *tsConfiguracoes, *tsLimite, *tsEnderecos, *tsHistorico, *tsPessoas,
        *tsAtividades, *tsRepresentadas, *tsComissoes;
    QCheckBox *chkStatus, *chkConferencia, *chkPrioridade, *chkLimiteBloqueado, *chkCreditoIcms;
    QComboBox *cbContribuinteIcms, *cbCategoriaImpostos, *cbTipoColeta;
    // The lists: grid and its three buttons (named btnIncluir/btnAlterar/
    // btnExcluir + the page's suffix: Historico, Pessoas, Atividades,
    // Representadas, Comissoes).
    TDBGrid *grdHistorico, *grdPessoas, *grdAtividades, *grdRepresentadas, *grdComissoes;
    QPushButton *BotaoLista(const QString &acao, const QString &lista) const;
    TQuery *TabComissoes;  // the client's commission rules, for the list
    TCustomDBEdit *edCidade;  // city, UF, region and country
    QLabel *lbEmail, *lbEmailNfe;

    // The city display beside the city code.
    void MostraCidade();
    // Addresses separated by ";", each like name@host.domain.
    static bool EmailValido(const QString &email);

public slots:
    void btnOKClick() override;
    void btnCancelaClick() override;

protected:
    // A new row saved at a change of page is still audited as an insert.
    void PreparaInclusao() override
    {
        m_inclusao = true;
        TCadPadrao::PreparaInclusao();
    }
    bool m_inclusao = false;
    bool PosicionaLinha() override;
    void AoMostrar() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // The names of the lists, in their buttons' object names.
    static inline const QString Pessoas = QStringLiteral("Pessoas");
    static inline const QString Historico = QStringLiteral("Historico");
    static inline const QString Atividades = QStringLiteral("Atividades");
    static inline const QString Representadas = QStringLiteral("Representadas");
    static inline const QString Comissoes = QStringLiteral("Comissoes");
    // The list pages and their buttons.
    void MontaListas();
    bool Transforma(int InTipo);
    void ConfereDocumento(bool cnpj);
    void EnviaEmail();
    void GravaMarca(const QString &campo, bool marcado);
    void Atividade(bool alterar);
    int ChaveCliente() const;
    QVariant ValorLinha(TDBGrid *grade, TDataSet *ds, const QString &campo);
    void Reabre(TDataSet *ds);
    TDBDate *Data(const QString &campo, const QString &rotulo);
    void ConfereInscricao();
    void CarregaControles();
    void GravaControles();
    QWidget *Pagina(const QString &titulo, int colunas = 1);
    void Coluna(int n);
    void FimPagina();
    QGroupBox *GrupoPagina(const QString &titulo);
    QPlainTextEdit *Memo(const QString &campo, const QString &rotulo);
    // A code field whose picker another unit registers by name.
    TCustomDBEdit *Codigo(const char *campo, const char *rotulo, const char *mensagem,
                          std::function<bool(const QString &)> existe, const char *picker,
                          const QVariantList &args, const char *botao, const char *dica, const char *descricao,
                          bool f2 = true);

    QList<QWidget *> m_colunas;
    QList<std::pair<QPlainTextEdit *, QString>> m_memos;
    QStringList m_semF2;
    QHash<QString, QString> m_pickers;  // code field -> picker name
    int m_pagina = 0;
    bool m_mudandoPagina = false;
    bool m_comissoesAbertas = false;
};
