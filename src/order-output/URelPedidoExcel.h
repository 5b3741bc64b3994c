#pragma once
// The order exported to a spreadsheet file in the layout its represented
// firm asks for (Fornecedores.InFormatoPedido): 0 the standard sheet that
// mirrors the printed order, 1 the Kolbrant flat list, 2 the Ostravel size
// matrix. Each export runs in a small window with a progress bar, builds
// its sheet in a TPlanilha and writes "Pedido" + key + ".xlsx" in the
// installation's PDF folder. Nothing of the user's spreadsheet program is
// touched: the file is written beside its place and moved in when whole.

#include "data/DataSet.h"
#include "data/Moeda.h"
#include "data/Sql.h"
#include "report/UPlanilha.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QWidget;
class TDataSet;
class TDMPedidos;
class TDMParametros;

// What every order sheet shares: the window, the order's data, the logo,
// the own-firm phone line, the page step and the file.
class TRelPedidoExcelBase : public QDialog {
    Q_OBJECT
public:
    TRelPedidoExcelBase(QWidget *dono, const QString &caption);
    // Closes the order's datasets and the client query (they are reopened
    // by whoever shows the order next).
    ~TRelPedidoExcelBase() override;

    QLabel *Label1;
    QProgressBar *ProgressBar1;
    TQuery qEnderecoFornecedor;  // the represented firm's delivery party

    QString Arquivo;     // the file written by the last export
    TPlanilha Planilha;  // the sheet as built

    // The file an order's sheet goes to: the PDF folder (the exports
    // folder when none is set) joined with "Pedido" + key + ".xlsx".
    static QString ArquivoPedido(int CdPedido);

protected:
    TDMPedidos &DM;
    TDMParametros &Par;
    double TamanhoTitulo = 10, TamanhoTexto = 8;
    int PassoMensagens = 100;  // rows between two repaints of the window

    // The frame: shows the window, opens the order with the items in the
    // given colour mode, runs the layout's cells, writes the file and tells
    // the user. `logoX`/`logoY`: the logo's offset from A1 in points.
    void Exporta(int InExibirCores, double logoX, double logoY);
    // The layout's sheet, after the data are open and the logo is placed.
    virtual void Celulas() = 0;
    // Steps after the data are open (factors, counts).
    virtual void PreparaDados() {}

    // After an item row: the bar moves, and every PassoMensagens rows the
    // window repaints.
    void Avanca(int linhaNova);
    // Runs one item row; a failure inside shows its message and the rows go on.
    void LinhaProtegida(const std::function<void()> &linha);
    // Page step: a break before column `colunaQuebra` and above row `r`,
    // the columns 1..`ultimaAjuste` of rows 1..r fitted, one page.
    void Pagina(int r, int colunaQuebra, int ultimaAjuste);

    // Cell helpers; texts in the text size unless told.
    void Rotulo(int l, int c, const QString &texto,
                TAlinhamentoCelula alinhamento = TAlinhamentoCelula::Geral);
    // A value written into the first cell of a range which is then merged.
    void Mesclado(int l, int c1, int c2, const QString &texto, bool negrito = false, double tamanho = 0,
                  TAlinhamentoCelula alinhamento = TAlinhamentoCelula::Geral);
    // Merged, grey filled, with a bold label in the text size.
    void FaixaCinza(int l, int c1, int c2, const QString &texto);
    // Number with "#,##0.00" in the text size.
    void Valor(int l, int c, double valor, bool negrito = false,
               TAlinhamentoCelula alinhamento = TAlinhamentoCelula::Geral);
    TEstiloCelula &Estilo(int l, int c) { return Planilha.Estilo(l, c); }

    TDataSet &Pedido();
    TDataSet &Itens();
    TDataSet &Auxiliar();
    TDataSet &Cliente();
    QString Campo(TDataSet &ds, const char *campo);
    int Inteiro(TDataSet &ds, const char *campo);
    Moeda Valor(TDataSet &ds, const char *campo);
    // The order number: NrPedido when the installation numbers its orders
    // and the order has one, else the key.
    QString NumeroPedido();
    // "Fone/Fax: (DDD)" + phone, fax and mobile when they differ; `espacos`
    // puts a blank after ")" and around "/".
    QString LinhaTelefoneEmpresa(bool espacos);
    // The area code of carrier `c`'s city.
    QString DddTransportadora(int c);
    // The short sheets' own-firm header (rows 1 to 3) and their order and
    // client block (rows 7 to 12), bands ending at column `ultima`;
    // `esquerda` left-aligns the phone and e-mail values.
    void CabecalhoCurto(int ultima, bool espacosTelefone);
    void BlocoPedidoCliente(int ultima, bool esquerda);
    QString Sigla() const;

    static const QString FormatoNumero;  // "#,##0.00"
    static const QString FormatoTexto;   // "@"
    static const QString FormatoData;    // "dd/mm/yyyy"

private:
    bool m_aberto = false;
};

// Layout 0.
class TRelPedidoExcel : public TRelPedidoExcelBase {
    Q_OBJECT
public:
    explicit TRelPedidoExcel(QWidget *dono);
    // "F" the represented firm's copy, "C" the client's (ombriz only).
    void ExportarPedido(const QString &Via);

    QString Via;
    double Redutor = 1;  // the firm's price reducer factor (ombriz, "F")

protected:
    void PreparaDados() override;
    void Celulas() override;

private:
    bool Ombriz() const;
    void Cabecalho();
    void Quadros();
    int ItensETotais();  // returns T
    void Fechamento(int T);
};

extern TRelPedidoExcel *RelPedidoExcel;

// The texts the layout choice and the windows show.
extern const QString MsgPlanilhaGerada;  // "Planilha gerada no seu computador !"
// The message after an export: the text above and the file written.
QString MensagemPlanilhaGerada(const QString &arquivo);
// A represented firm whose format has no sheet.
QString MsgFormatoPlanilhaSemLayout(int formato);

// The layout choice of the order browse's "Excel": exports order
// `CdPedido` in the layout of its represented firm (Via only for layout 0).
// A format with no layout in the table below is told and nothing is written.
void ExportarExcel(QWidget *dono, int CdPedido, const QString &Via);

// The layouts beyond 0 live in units of their own above this one, which put
// them in this table at start-up (RegistraPedidoExcel): the export of the
// orders module's current order in that format.
using TExportaPlanilhaPedido = std::function<void(QWidget *dono)>;
void RegistraLayoutPlanilha(int formato, TExportaPlanilhaPedido exporta);

// One export in window class T: the window lives for the call, and the
// layout's global variable names it meanwhile (cleared however the export
// ends).
template <class T, class F>
void ExportaPlanilha(T *&variavel, QWidget *dono, F exporta)
{
    struct TInstancia {
        T *&variavel;
        ~TInstancia() { variavel = nullptr; }
    };
    T janela(dono);
    variavel = &janela;
    TInstancia instancia{variavel};
    exporta(janela);
}

// Puts layouts 1 and 2 in the table and registers
// "TRelPedidoExcel.ExportarExcel" (arguments: key, Via) for the order
// browse. Defined in URegistraPedidoExcel.cpp, above the layouts.
void RegistraPedidoExcel();
