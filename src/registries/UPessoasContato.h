#pragma once
// Contact persons of clients, represented firms, sales agents and carriers
// (table Pessoas, with their personalised rows in PDetails):
// TDMPessoasContato, the edit window TCadPessoasContato and the record sheet
// of the contact's client TRelFichaPessoaContato.

#include "registry/UCadastro.h"

#include <memory>

class QComboBox;
struct TPaginasRelatorio;

class TDMPessoasContato : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMPessoasContato(QObject *dono);
    ~TDMPessoasContato() override;
    TQuery *const TabPessoas = Tab;
    TQuery *const TabDetalhes;
    TModeloGrade *const vwPessoas = vw;
    int CdPessoaAtual = 0;

    // The owner column of an origin ('C', 'F', 'R', 'T'); empty for any other.
    static QString ColunaOrigem(QChar Origem);
    // Lists the contacts of one party in name order.
    void AbreLista(QChar Origem, int Codigo);
    // Deletes the person and its personalised rows in one transaction; the
    // server's error propagates and nothing is deleted then.
    void ExcluiPessoa(int CdPessoa);
};
extern TDMPessoasContato *DMPessoasContato;

class TCadPessoasContato : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadPessoasContato(QWidget *dono);
    QComboBox *cbEstadoCivil;
    QPushButton *btnFicha;

    // A new contact of the party; nothing is shown or written without an
    // origin or with a code below 1. The window's result, 0 when not shown.
    int Incluir(QChar Origem, const QString &DDD, int Codigo);
    int Alterar(bool SomenteLeitura);
    // Asks, then deletes the contact with its personalised rows at once; a
    // refusal of the server is shown and nothing is deleted.
    bool Excluir();

protected:
    void AoMostrar() override;
    void AntesOK() override;
    bool PosicionaLinha() override;

private:
    void Ficha();
};

// A party window's contact operation: the contacts' module (created when
// none exists, and then freed afterwards) with its current person, and the
// edit window around `acao`.
void ComPessoaContato(QWidget *dono, int CdPessoa, const std::function<void(TCadPessoasContato &)> &acao);

// "Dados cadastrais da Empresa/Contato": the record sheet of a contact's
// client.
class TRelFichaPessoaContato : public QObject {
    Q_OBJECT
public:
    explicit TRelFichaPessoaContato(QObject *dono = nullptr) : QObject(dono) {}
    // The pages of the client's sheet; null (after "Não houve resultado para
    // o relatório !") when there is no client to print: a contact of
    // another kind of party (CdCliente 0) prints nothing.
    std::shared_ptr<const TPaginasRelatorio> Prepara(int CdCliente, const QString &Filtro);
    // Prepares and previews.
    void Imprimir(int CdCliente, const QString &Filtro);
};
