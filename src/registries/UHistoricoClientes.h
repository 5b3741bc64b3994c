#pragma once
// Client history entries: TDMHistoricoClientes (HistoricoClientes rows),
// the entry window TCadHistoricoClientes and the browse
// TBrwHistoricoClientes. Automatic entries (kind 4), written when a client's
// credit limit or block changes, keep everything but their return date and
// are never deleted.

#include "URotClientes.h"
#include "registry/UCadastro.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TDBDate;
class TDBTime;

// Kind names, 0 to 4.
extern const QStringList TiposHistorico;
constexpr int HistoricoAutomatico = 4;

class TDMHistoricoClientes : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMHistoricoClientes(QObject *dono);
    ~TDMHistoricoClientes() override;
    TQuery *const TabHistoricos = Tab;
    TModeloGrade *const vwHistoricos = vw;
    // The entry to open or delete; a save leaves the saved key here.
    int CdHistoricoAtual = 0;
    // The client a new entry starts with (0: none).
    int CdClienteNovo = 0;
};
extern TDMHistoricoClientes *DMHistoricoClientes;

class TCadHistoricoClientes : public TCadPadrao {
    Q_OBJECT
public:
    // Works on DMHistoricoClientes, created when missing and then freed
    // with the window.
    explicit TCadHistoricoClientes(QWidget *dono);
    ~TCadHistoricoClientes() override;

    // A new entry, for that client when above 0.
    int Incluir(int CdCliente);
    // The entry DM.CdHistoricoAtual; 0 when it no longer exists.
    int Alterar();
    // Asks, then deletes DM.CdHistoricoAtual unless it is automatic.
    bool Excluir();

    TDMHistoricoClientes &DMH;
    QPlainTextEdit *mmHistorico;
    QComboBox *cbTipo;
    QLineEdit *edtLimite;
    TDBDate *edtData, *edtRetorno;
    TDBTime *edtHora, *edtHoraRetorno;

protected:
    void AoMostrar() override;
    void AntesOK() override;
    bool PodeExcluir() override;
    bool PosicionaLinha() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool m_criou = false;
};

class TBrwHistoricoClientes : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwHistoricoClientes(QWidget *dono = nullptr);
    int Executa(int CdCliente);
    void Atualiza() override;

    QLineEdit *edtCliente, *edtNomeCliente;
    QToolButton *sbClientes;
    QComboBox *cbTipo;
    // The client filter applied last (0: all).
    int CdClienteFiltro = 0;
    // Applies the client code typed; false when it is not registered.
    bool AplicaCliente();

protected:
    void AbreConsulta() override;
    void Incluir() override;
    void Alterar(const QVariant &Chave) override;
    void Excluir(const QVariant &Chave) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void EscolheCliente();
    TCampoCodigo m_cliente;
};
