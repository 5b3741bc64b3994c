#pragma once
// The client browse (clients, or contacts/prospects) and the client picker of
// every other window; the contact-data pop-up of one client.

#include "registry/UCadastro.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDMClientes;

class TBrwClientes : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwClientes(QWidget *dono = nullptr);

    TDMClientes &DMC;
    // Browse (true) or picker (false); a double-click alters or picks.
    bool InAlterar = true;

    // InTipo 0 clients, 1 contacts/prospects; 1 when a client was picked
    // (its key in ChaveSelecionada).
    int Executa(int InTipo, bool InAlterar, bool InMultiSelecao);
    void CarregaCategorias();

    QLabel *lbCategoria;
    QComboBox *cbCategoria, *cbStatus;
    QPushButton *btnBuscaParcial, *btnFichaCliente, *btnAnaliseCredito, *btnUltimasVendas, *btnDadosCliente;
    QAction *TransformaCliente, *TransformaProspect;

public slots:
    void DBGrid1DblClick() override;

protected:
    void AbreConsulta() override;
    void FormShow() override;
    void Incluir() override;
    void Alterar(const QVariant &Chave) override;
    void Excluir(const QVariant &Chave) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Transforma(bool emCliente);
    void AplicaColunas();
    void AbreJanela(const QString &nome, const QVariantList &args);
    bool m_categoriasOcultas = false;
};

class TSelDadosCliente : public QDialog {
    Q_OBJECT
public:
    explicit TSelDadosCliente(QWidget *dono = nullptr);
    int Executa(int CdCliente);
    // The lines shown for a client; empty when it does not exist.
    static QStringList Linhas(int CdCliente);
    QPlainTextEdit *Memo1;
    QPushButton *btnFechar;
};
