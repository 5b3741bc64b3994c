#pragma once
// Current-document fields that a print fills and the preview reads, and the shared datasets.
// Part of the global parameters data module (TDMParametros derives from it).

#include <QString>
#include <QStringList>
#include <memory>

class QObject;
class TQuery;
class TStoredProc;

class TDocumentoParametros {
    std::unique_ptr<QObject> m_dono;  // owns the datasets below

public:
    TDocumentoParametros();
    virtual ~TDocumentoParametros();
    TDocumentoParametros(const TDocumentoParametros &) = delete;
    TDocumentoParametros &operator=(const TDocumentoParametros &) = delete;

    // ---- The current document: what the preview needs to mail it and the
    // contact pickers need to offer the right contacts. A print sets them
    // through a TDocumentoAtual, which clears them when the print ends.
    int CdClienteDoc = 0;
    int CdFornecedorDoc = 0;
    int CdPedidoDoc = 0;  // 0: the document is no order
    QString DsEmailFornecedorDoc;
    QString DsEmailClienteDoc;
    QString DsEmailTransportadoraDoc;
    QString DsEmailRepresentanteDoc;
    QString DsAssuntoEmailDoc;
    QString DsAnexoEmailDoc;  // "relatorio.pdf" is used when empty
    QStringList ListaEmailDoc;  // mail body, one paragraph a line
    QStringList ListaTxtDoc;    // plain-text image of the printed order

    // Empties all eleven fields.
    void LimpaDocumento();

    // ---- Shared datasets: callers set the parameters, open, read and close
    // them. None of the lookups touches them.
    TQuery *const qCliente;              // :CdCliente, the client with city and state
    TQuery *const qFornecedor;           // :CdFornecedor, the firm with its city
    TQuery *const qUltimoPedido;         // :CdCliente, the client's latest order
    TQuery *const pQryPessoas;           // :CdCliente, contact names
    TQuery *const qPessoaContatoEmail;   // :DsPessoa
    TQuery *const qProdutoDescCompl;     // :CdProduto
    TQuery *const qItensGrade;           // :CdGrade
    TQuery *const qEstados;
    TQuery *const qRepresentantes;
    TQuery *const qFornecedoresPedido;   // firms that have orders
    TQuery *const qFornecedoresProduto;  // firms that have products
    TQuery *const qFornecedoresTitulo;   // firms that have titles
    TQuery *const qClientes;             // clients that have orders
    TQuery *const qObras;                // works that have orders or titles
    TQuery *const qGruposProduto;        // product groups that have products
    TQuery *const qInsumos;
    TQuery *const qClassificacoesFiscais;
    TQuery *const qUnidades;
    TQuery *const qFiliais;              // every branch, hidden ones too
    TQuery *const qContas;               // accounts, those of InTipoConta 3 left out
    TQuery *const qStatusPedido;
    TQuery *const qUsuarios;             // every user but the administrator login
    TQuery *const qPedidosComissao;      // :DtInicial, :DtFinal; its user replaces the statement
    TQuery *const pQryTitulos;           // :CdTitulo, with the calculated DsClienteFornecedor
    TQuery *const pQryTitulosDoc;        // :NrDocumento, the same columns
    TQuery *const pQryClientes;          // :CdCliente, full column list
    TQuery *const pQryFornecedores;      // :CdFornecedor, full column list
    TQuery *const pQryKitsInsumos;       // :CdKitInsumo

    TStoredProc *const SPInativaAtivaClientes;
    TStoredProc *const SPAtualizaComissaoPedidos;           // @CdFornecedor, @CdRepresentante, @DtInicial, @DtFinal, @LinhasAfetadas
    TStoredProc *const SPGruposProdutoHierarquico;
    TStoredProc *const SPConsultaGruposProdutoHierarquico;  // @InTipoCategoria, @CdCategoria, @DsLocalizar
};

// The current document for the length of one print: sets the fields from
// what the print gives and clears all eleven when the print ends, normally
// or by an exception, so a later report never mails the previous document.
// The lists start empty; the print fills them through Documento().
class TDocumentoAtual {
public:
    struct TDados {
        int CdCliente = 0;
        int CdFornecedor = 0;
        int CdPedido = 0;
        QString DsEmailFornecedor;
        QString DsEmailCliente;
        QString DsEmailTransportadora;
        QString DsEmailRepresentante;
        QString DsAssuntoEmail;
        QString DsAnexoEmail;
    };

    TDocumentoAtual(TDocumentoParametros &documento, const TDados &dados);
    ~TDocumentoAtual();
    TDocumentoAtual(const TDocumentoAtual &) = delete;
    TDocumentoAtual &operator=(const TDocumentoAtual &) = delete;

    TDocumentoParametros &Documento() { return m_documento; }

private:
    TDocumentoParametros &m_documento;
};
