#pragma once
// "Importação de Clientes": clients from a sheet of sixteen columns (A to P),
// matched with the register by CNPJ or CPF, with their city created when the
// register lacks it and one contact person.

#include "UImportaPlanilha.h"

#include <QHash>
#include <QJsonArray>
#include <QString>

// One row of the sheet after its conversions.
struct TLinhaCliente {
    int CdCliente = 0;  // column A when a positive whole number
    QString DsCliente, DsFantasia, Documento, DsCidade, CdEstado, Ddd;
    QString DsTelefone, DsFax, DsCelular, DsEmail, DsEndereco, DsComplemento, CdCep, CdIE, DsPessoa, DsObservacoes;
};

class TImportaClientes : public TImportacaoPlanilha {
public:
    TImportaClientes();
    ~TImportaClientes() override;

    static const QStringList Titulos;  // "Código" .. "Observ."

    // The conversions of the columns.
    static TLinhaCliente LeLinha(const TLeitorPlanilha &planilha, int linha);
    static QString LimpaDocumento(const QString &texto);
    // The row's document as the import looks it up (column D).
    static QString Documento(const TLeitorPlanilha &planilha, int linha);
    // Without blanks, brackets, dashes and dots.
    static QString LimpaTelefone(const QString &texto);
    // Area code at the front of a cleaned telephone: of its first three
    // characters a leading "0" dropped, the first two kept.
    static QString DddTelefone(const QString &limpo);
    // The number itself, formatted: the last nine characters for a nine-digit
    // mobile (with or without its area code), else the last eight.
    static QString NumeroTelefone(const QString &limpo);

    // Writes one row's client, city and contact; true when the client was
    // written. Runs inside the import (after Prepara).
    bool GravarCliente(const TLinhaCliente &l);
    // Why the row is not written before it reaches the server (no name, a
    // document failing its check digits while the check is on); empty when
    // it may be written.
    QString Recusa(const TLinhaCliente &l, int linha) const;
    bool ValidaDocumento = false;  // "3. Valida CPF/CNPJ"

protected:
    void Prepara(const TLeitorPlanilha &planilha, int primeira, int fim) override;
    int ImportaLinha(const TLeitorPlanilha &planilha, int linha) override;
    void Libera() override;
    int Colunas() const override { return int(Titulos.size()); }
    QString TituloColunaA() const override { return Titulos.first(); }
    QString DicaColunaA() const override;
    QString DicaPermissao() const override;
    void ConfirmaLote() override { m_proximoCliente = m_proximaCidade = m_proximaPessoa = 0; }
    // A batch's clients and contacts in four statements at most.
    void DescarregaLote() override;
    void DescartaLote() override;

private:
    int Cidade(const TLinhaCliente &l);
    void Contato(int cdCliente, const QString &nome);

    TAcumulado m_insereClientes, m_alteraClientes, m_inserePessoas, m_alteraPessoas;
    QHash<QString, int> m_clientes;  // document -> client
    QHash<QString, int> m_cidades;   // name + state -> city
    QHash<QString, std::pair<int, QString>> m_pessoas;  // client + name -> contact and its name
    int m_proximoCliente = 0, m_proximaCidade = 0, m_proximaPessoa = 0;
    std::unique_ptr<TComandoImportacao> qInsereCliente, qAlteraCliente, qInsereCidade, qInserePessoa, qAlteraPessoa;
};

class TSelImportacaoClientes : public TSelImportacaoPlanilha {
    Q_OBJECT
public:
    explicit TSelImportacaoClientes(QWidget *dono = nullptr);

protected:
    std::unique_ptr<TImportacaoPlanilha> CriaImportacao() override;
};
