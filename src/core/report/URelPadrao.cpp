/*
 * Builds the standard report header once, fits it to the page's width, and renders and previews
 * the rows of a dataset the caller has set and opened. The elements belong to QuickRep1's bands,
 * so the member pointers are only handles for changing them before Visualiza. DefineOrientacao
 * works through those pointers and so must run after they are filled. Visualiza takes the logo and
 * the rows, prepares the pages and waits for the preview.
 */
#include "report/URelPadrao.h"

#include "UMensagens.h"
#include "URotinas.h"
#include "data/DataSet.h"
#include "params/UDamParametros.h"
#include "report/UPreview.h"

void FonteRelatorio(TRelatorio &Relatorio, const QString &NomeFonte)
{
    if (NomeFonte.isEmpty())
        return;
    for (TRelBanda *b : Relatorio.Bandas())
        for (const auto &e : b->Elementos)
            if (auto *t = dynamic_cast<TRelTextoBase *>(e.get()))
                t->Fonte.Nome = NomeFonte;
}

TRelPadrao::TRelPadrao(QObject *dono)
    : QObject(dono)
{
    setObjectName(QStringLiteral("RelPadrao"));
    QuickRep1.Titulo = QStringLiteral("Relatório Padrão");
    QuickRep1.Papel = TTamanhoPapel::A4;
    QuickRep1.Orientacao = TOrientacaoPapel::Retrato;
    QuickRep1.Margens = QMarginsF(10, 10, 10, 15);
    QuickRep1.NomeFonte = QStringLiteral("Tahoma");

    QRBand1 = QuickRep1.CabecalhoPagina(22);
    QRBand1->Cor = Qt::white;
    gtQRImage1 = QRBand1->Adiciona<TRelImagem>(0, 0, 35, 18);
    QRLabel1 = QRBand1->Rotulo(38, 0, 0, 6, QStringLiteral("Relatório Padrão"));
    QRLabel1->Fonte.Tamanho = 10;
    QRLabel1->Fonte.Negrito = true;
    QRMemo1 = QRBand1->Adiciona<TRelMemo>(38, 7, 0, 4);
    QRMemo1->Fonte.Tamanho = 8;
    qrDateTime = QRBand1->Adiciona<TRelDataHora>(0, 0, 40, 4);
    qrDateTime->Alinhamento = Qt::AlignRight;
    qrDateTime->Fonte.Tamanho = 7;
    qrPaginas = QRBand1->Adiciona<TRelNumeroPagina>(0, 4, 40, 4);
    qrPaginas->Alinhamento = Qt::AlignRight;
    qrPaginas->Fonte.Tamanho = 7;
    qrPaginas->Formato = QStringLiteral("Pág.: %1/%2");
    ChildBand1 = QRBand1->AdicionaFilha(3);
    gtQRShape1 = ChildBand1->Adiciona<TRelLinha>(0, 1.5, 0, 0);
    gtQRShape1->Espessura = 0.3;
    DefineOrientacao(TOrientacaoPapel::Retrato);
}

void TRelPadrao::DefineOrientacao(TOrientacaoPapel Orientacao)
{
    QuickRep1.Orientacao = Orientacao;
    const double largura = QuickRep1.LarguraUtil();
    // Keeps 38 mm for the logo on the left and 42 mm on the right for the 40 mm stamp and a gap: a
    // usable width of 190 mm leaves the title 110 mm.
    QRLabel1->Ret.setWidth(largura - 38 - 42);
    QRMemo1->Ret.setWidth(largura - 38 - 42);
    qrDateTime->Ret.moveLeft(largura - 40);
    qrPaginas->Ret.moveLeft(largura - 40);
    gtQRShape1->Ret.setWidth(largura);
}

TRelPadrao::~TRelPadrao() = default;

void TRelPadrao::Visualiza(bool AvisaVazio)
{
    qrDateTime->Momento = AgoraSemSegundos();
    if (!DataSet) {
        MostraMensagem(QStringLiteral("DataSet não definido !"));
        return;
    }
    // Closes the dataset on each way out from here: no rows, preview closed or an exception. A
    // caller must open it again before the next Visualiza.
    struct TFecha {
        TDataSet *ds;
        ~TFecha() { ds->Close(); }
    } fecha{DataSet};

    if (DataSet->IsEmpty()) {
        if (AvisaVazio)
            MostraMensagem(MsgSemResultadoRelatorio, TTipoMensagem::Informacao);
        return;
    }
    if (DMParametros)
        CarregaImagem(gtQRImage1->Imagem, DMParametros->DsLogotipoRelatorio);
    QuickRep1.Linhas = LinhasDe(*DataSet);
    TPreview::MostraEAguarda(QuickRep1.Prepara());
}
