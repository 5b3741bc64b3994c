/*
 * Builds the A4 page that the sales reports share and takes an opened dataset through it to the
 * preview. The constructor lays out the header and the caption band; IniciaImpressao then fills in
 * the time and the filter lines, one of the Abre methods runs the statement, and Visualiza renders
 * through Prepara and waits on the preview. Prepara is virtual, so a report can render its rows
 * another way and still use Visualiza. The title is read from QRLabel1, which a derived report
 * sets before rendering.
 */
#include "URelVendasPadrao.h"

#include "UMensagens.h"
#include "URotinas.h"
#include "data/ConsultaLote.h"
#include "data/DataSet.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "params/UDamParametros.h"
#include "report/UPreview.h"

const char *const SqlSemJit = "SET LOCAL jit = off";

TRelVendasPadrao::TRelVendasPadrao(const QString &nome, TOrientacaoPapel orientacao, QObject *dono)
    : QObject(dono), m_aberto(nome)
{
    setObjectName(nome);
    QuickRep1.Papel = TTamanhoPapel::A4;
    QuickRep1.Orientacao = orientacao;
    QuickRep1.Margens = QMarginsF(8, 8, 8, 10);
    QuickRep1.NomeFonte = QStringLiteral("Tahoma");
    QuickRep1.TamanhoFonte = 7;

    const double largura = QuickRep1.LarguraUtil();
    bndCabecalho = QuickRep1.CabecalhoPagina(20);
    gtQRImage1 = bndCabecalho->Adiciona<TRelImagem>(0, 0, 32, 16);
    QRLabel1 = bndCabecalho->Rotulo(35, 0, largura - 35 - 45, 6, QStringLiteral("Relatório de Vendas"));
    QRLabel1->Fonte.Tamanho = 11;
    QRLabel1->Fonte.Negrito = true;
    QRMemoHeader = bndCabecalho->Adiciona<TRelMemo>(35, 7, largura - 35 - 45, 4);
    QRMemoHeader->Fonte.Tamanho = 7;
    // The filter's lines stack up: "Período: … (…)" over "Comissão: ESCRITÓRIO".
    QRMemoHeader->PassoPelaTinta = true;
    QRSysData2 = bndCabecalho->Adiciona<TRelNumeroPagina>(largura - 40, 0, 40, 4);
    QRSysData2->Formato = QStringLiteral("Pág. %1");
    QRSysData2->Alinhamento = Qt::AlignRight;
    qrDateTime = bndCabecalho->Adiciona<TRelDataHora>(largura - 40, 4, 40, 4);
    qrDateTime->Alinhamento = Qt::AlignRight;
    bndColunas = bndCabecalho->AdicionaFilha(6);
    bndColunas->Adiciona<TRelLinha>(0, 0.5, largura, 0);
    bndColunas->Adiciona<TRelLinha>(0, 5.5, largura, 0);
}

TRelVendasPadrao::~TRelVendasPadrao()
{
    // A year's pages are freed where the clerk does not wait for them.
    if (auto paginas = QuickRep1.EntregaPaginas())
        LiberaAoFundo(std::move(paginas));
}

void TRelVendasPadrao::IniciaImpressao(const QStringList &Cabecalho)
{
    qrDateTime->Momento = AgoraSemSegundos();
    qrDateTime->Mascara = QStringLiteral("dd/mm/yyyy hh:mm");
    QRMemoHeader->Linhas = Cabecalho;
}

std::shared_ptr<const TPaginasRelatorio> TRelVendasPadrao::Prepara(TDataSet &dados)
{
    if (DMParametros)
        CarregaImagem(gtQRImage1->Imagem, DMParametros->DsLogotipoRelatorio);
    QuickRep1.Titulo = QRLabel1->Texto;
    QuickRep1.Linhas = LinhasDe(dados);
    return QuickRep1.Prepara();
}

bool TRelVendasPadrao::Visualiza(TDataSet &dados)
{
    // Closes the dataset on each way out of the method: no rows, preview closed, or an exception
    // from rendering.
    struct TFecha {
        TDataSet &ds;
        ~TFecha() { ds.Close(); }
    } fecha{dados};
    if (dados.IsEmpty()) {
        MostraMensagem(MsgSemResultadoRelatorio, TTipoMensagem::Informacao);
        return false;
    }
    TPreview::MostraEAguarda(Prepara(dados));
    return true;
}

void TRelVendasPadrao::Abre(TQuery &q, const QString &sql, const TParametros &parametros)
{
    q.Conexao = Conexao;
    q.SQL = sql;
    // Parameters of an earlier opening would stay beside the new ones when the filter leaves some
    // out.
    q.ClearParams();
    for (const auto &[nome, valor] : parametros.Itens())
        q.SetParam(nome, valor);
    q.Open();
}

void TRelVendasPadrao::AbreAgregado(TQuery &q, const QString &sql, const TParametros &parametros, const char *ajuste)
{
    // SET LOCAL lasts until the transaction ends, so the setting and the opening share one
    // transaction; if the opening throws, Confirma is not reached.
    TTransacao t(Conexao);
    Executa(QLatin1String(ajuste), {}, Conexao);
    Abre(q, sql, parametros);
    t.Confirma();
}

void TRelVendasPadrao::AbreAgregado(TConsultaLote &q, const QString &sql, const TParametros &parametros,
                                    const char *ajuste)
{
    // Closed first, so the connection, statement and parameters are not changed under an open
    // query.
    q.Close();
    q.Conexao = Conexao;
    q.SQL = sql;
    q.Parametros = parametros;
    q.AbreInstantaneo({QLatin1String(ajuste)});
}
