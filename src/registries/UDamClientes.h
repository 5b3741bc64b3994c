#pragma once
// The client data module: one client row with its rules, its detail lists
// (contact persons, activities, terms per represented firm, history), the
// browse's list, the duplicate-document query, the categories in use and the
// deletion procedure. The client windows drive it; it holds no window logic.

#include "registry/UCadastro.h"
#include "data/Moeda.h"
#include "data/ModeloGrade.h"
#include "data/StoredProc.h"

#include <QObject>
#include <QStringList>

class TDMClientes : public TDMCadastro {
    Q_OBJECT
public:
    explicit TDMClientes(QObject *dono = nullptr);
    ~TDMClientes() override;

    // Party kind of the browse and of new rows: 0 clients, 1 contacts/prospects.
    int InTipoCliente = 0;
    int &InTipoFiltro = InTipoCliente;
    int CdClienteAtual = 0;
    int CdHistoricoAtual = 0;
    int CdCategoriaFiltro = 0;
    // The browse's agent filter; the list applies the session user's own
    // agent on the server whatever this holds.
    int CdRepresentanteFiltro = 0;
    Moeda VlLimiteAnterior;
    int InLimiteBloqueadoAnterior = 0;

    TModeloGrade *const vwClientes = vw;
    TQuery *const TabClientes = Tab;
    TQuery *const TabPessoasContato;
    TQuery *const TabAtividades;
    TQuery *const TabFornecedores;
    TQuery *const vwHistoricos;
    TQuery *const TabHistoricos;
    TQuery *const qVerificaCnpjCpf;
    TQuery *const qCategorias;
    TStoredProc *const SPExcluirCliente;

    // The statement the browse's grid pages over (parameters CdCategoria,
    // CdRepresentante, InStatus, InTipo, Busca).
    static const QString SqlLista;
    // The same rows for the keys a rare text found (ParametrosLista's
    // "Chaves"), read by key with a plan the session keeps.
    static const QString SqlListaChaves;
    // The statement for these parameters of ParametrosLista.
    static const QString &SqlDaLista(const TParametros &parametros);
    // Opens the list in `ordem` (a column of the list; "DsFantasia" when
    // empty). InStatus: 0 all, 1 active, 2 inactive.
    void AbreLista(int InStatus, const QString &Busca, const QString &ordem = QString());
    // Columns of the list the grid hides for this installation's customer key.
    static QStringList ColunasOcultas(const QString &DsSigla);

    // Opens the client row for `CdCliente` (0 for a new row).
    void AbreCliente(int CdCliente);
    // Opens the detail lists of the open client row.
    void AbreDetalhes();
    // First other client with this CNPJ or CPF (an empty one is not looked
    // for): its key and name; 0 when none.
    int ClienteComDocumento(const QString &CdCnpj, const QString &CdCpf, int CdCliente, QString *DsCliente);
    // "Visita", "Fone", "Agenda", "Financeiro", "Automático" for 0..4.
    static QString DescricaoTipoHistorico(const QVariant &InTipo);
    // The first 100 characters without line breaks.
    static QString ResumoHistorico(const QVariant &DsHistorico);
    // "(DDD)", preceded by the country's DDI when there is one.
    static QString TextoDdd(const QString &Ddi, const QString &Ddd);
    TParametros ParametrosLista(int InStatus, const QString &Busca) const;
    // The keys of the clients a searched text finds, when they are few; null
    // otherwise or without a text.
    static QVariant ChavesDaBusca(const QString &Busca);

private:
    // Whether row security applies to this login's client reads (-1 not
    // asked yet): it only chooses how a searched text is planned.
    mutable int m_sobSeguranca = -1;
};
extern TDMClientes *DMClientes;
