#pragma once
// Carriers (table Transpor) with the cities they serve (CidaTran) and their
// contact persons: TDMTransportadoras, TCadTransportadoras and
// TBrwTransportadoras, browse and picker of the carriers.

#include "UCadParte.h"

class TDMTransportadoras : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMTransportadoras(QObject *dono);
    ~TDMTransportadoras() override;
    TQuery *const TabTransportadoras = Tab;
    TQuery *const TabCidades;               // CidaTran of the carrier
    TModeloGrade *const vwCidades;          // served cities of a carrier
    TModeloGrade *const vwPessoasContato;   // contact persons of a carrier
    int CdTransportadoraAtual = 0;
    bool SomenteAtivos = true;

    // The browse's columns, by which the list may be sorted.
    static const QStringList ColunasLista;
    // The list's statement: active carriers only when asked, and with a
    // partial search the rows whose sort column holds `busca` anywhere.
    QString SqlListaAtual(const QString &colunaOrdem, const QString &busca, TParametros &p) const;
    void AbreCidades(int CdTransportadora);
    void AbrePessoas(int CdTransportadora);
    // Adds each city once; a city already served is skipped silently. The
    // number added.
    int IncluiCidades(const QList<int> &cidades);
    // Deletes the served cities and then the carrier, at once.
    void ExcluiTransportadora(int CdTransportadora);
};
extern TDMTransportadoras *DMTransportadoras;

class TCadTransportadoras : public TCadParte {
    Q_OBJECT
public:
    explicit TCadTransportadoras(QWidget *dono);
    ~TCadTransportadoras() override;
    TSubLista *Pessoas, *Cidades;

    int Alterar(bool SomenteLeitura = false);
    // Asks, checks the orders that use the carrier and deletes it with its
    // served cities; its contact persons are left.
    bool Excluir();

protected:
    bool PosicionaLinha() override;
    void AbreSubListas() override;
    void ReabreLinha() override;
    void AoMostrar() override;

private:
    int CdAtual() const;
};

class TBrwTransportadoras : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwTransportadoras(QWidget *dono = nullptr);
    QCheckBox *cbSomenteAtivos;
    QPushButton *btnBuscaParcial;
    TDBGrid *grdCidades;
    // Rebuilds and reopens the list.
    void Atualiza(bool BuscaParcial);
    void Atualiza() override { Atualiza(false); }

protected:
    void AbreConsulta() override;
    void Alterar(const QVariant &Chave) override;
    void Excluir(const QVariant &Chave) override;

private:
    bool m_buscaParcial = false;
};
