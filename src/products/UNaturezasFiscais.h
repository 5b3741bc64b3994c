#pragma once
// Fiscal natures (CFOP): TDMNaturezas, TCadNaturezas, TBrwNaturezas. The
// browse is reached only as a picker, which may narrow the list to entry or
// exit natures and to in-state or out-of-state ones.

#include "registry/UCadastro.h"

class QCheckBox;
class QComboBox;

class TDMNaturezas : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMNaturezas(QObject *dono);
    ~TDMNaturezas() override;
    TModeloGrade *const vwNaturezas = vw;
    TQuery *const TabNaturezas = Tab;
    TQuery *const qExisteEntradas;
    TQuery *const qExisteSaidas;
    QString CdNaturezaAtual;

    // Entries plus exits recorded under the nature.
    int DocumentosDaNatureza(const QString &CdNaturezaFiscal);
    // The list's condition for an operation ("E", "S", else all) and a state
    // (the installation's own drops interstate natures, any other drops
    // in-state ones; natures of abroad stay).
    static QString CondicaoLista(const QString &TipoOperacao, const QString &UF);
};
extern TDMNaturezas *DMNaturezas;

class TCadNaturezas : public TCadPadrao {
    Q_OBJECT
public:
    explicit TCadNaturezas(QWidget *dono);
    QComboBox *cbTipo, *cbIcms, *cbIpi, *cbOperacao;
    QCheckBox *chkEstoque, *chkImpostos, *chkFinanceiro, *chkCreditoImpostos, *chkSuframa, *chkPartilhaIcms,
        *chkArquivoContabil;

    // Opens the nature DMNaturezas->CdNaturezaAtual; the three behaviour
    // boxes are locked when documents use it. 0 when it is not there.
    int Alterar();

public slots:
    void btnCancelaClick() override;

protected:
    void AoMostrar() override;
    void AntesOK() override;
    bool PosicionaLinha() override;
};

class TBrwNaturezas : public TBrwCadastro {
    Q_OBJECT
public:
    explicit TBrwNaturezas(QWidget *dono = nullptr);
    // InAlterar False: a double-click picks the row; True: it alters it. The
    // second flag is kept and not used.
    int Executa(bool InAlterar, bool InFlag, const QString &TipoOperacao, const QString &UF);
    using TBrwPadrao::Executa;

public slots:
    void DBGrid1DblClick() override;

protected:
    void AbreConsulta() override;
    void Incluir() override;
    void Alterar(const QVariant &Chave) override;
    void Excluir(const QVariant &Chave) override;

private:
    bool m_alterar = false;
    bool m_flag = false;
    QString m_tipoOperacao, m_uf;
};
