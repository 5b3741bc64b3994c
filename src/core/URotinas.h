#pragma once
// Free routines and shared constants used by nearly every window, data module
// and report: texts, dialect words, formatting of documents and amounts,
// dates, files and pictures. The database routines are in URotinasBanco.h,
// included at the end so that one include reaches the whole unit.

#include "data/Erros.h"
#include "data/Moeda.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <stdexcept>
#include <type_traits>

class QImage;
class QLabel;

// ---------------------------------------------------------------------------
// Shared constants and texts

extern const QString FontePadrao;
inline constexpr QChar Aspas{u'\''};
inline constexpr QChar AspasDuplas{u'"'};
extern const QString MoedaSingular;
extern const QString MoedaPlural;

extern const QString MsgSemRegistrosAlteracao;
extern const QString MsgSemRegistrosExclusao;
extern const QString MsgSemRegistrosConsulta;
extern const QString MsgNaoCadastrado;
extern const QString MsgCadastroInativo;
extern const QString MsgNaoInformado;
extern const QString MsgSemResultadoRelatorio;
extern const QString MsgConfirmaExclusao;
extern const QString MsgConfirmaCancelamento;

// Fills the "%s" of a shared message, in order, with the values given
// (FormataMsg(MsgNaoInformado, {"Cliente"}) -> "Cliente não informado(a) !").
QString FormataMsg(const QString &Mensagem, const QStringList &Valores);

// Overwritten once by the settings module ("Representada"/"Representadas").
extern QString RotuloFornecedor;
extern QString RotuloFornecedores;

// ---------------------------------------------------------------------------
// SQL dialect state, written by ConfiguraBanco. Every word carries one blank
// on each side so statements are built by plain concatenation.

extern QString NomeSGBD;
extern QString NomeBase;
extern QString TipoInteiro;
extern QString TipoInteiroCurto;
extern QString TipoTexto;
extern QString TipoTextoLongo;
extern QString TipoDataHora;
extern QString TipoMoeda;
extern QString FuncaoDataAtual;

// The login window's database kind; set by the login window. Unset means
// "POSTGRES", the one kind this build runs on.
extern std::function<QString()> SGBDDoLogin;

void ConfiguraBanco(const QString &SGBD, const QString &Base);

// ---------------------------------------------------------------------------
// Workstation and states

QString NomeComputador();
// Waits while the event loop keeps running; user actions may run inside.
void Aguarda(int Milissegundos);
QString NomeEstado(const QString &UF);

// ---------------------------------------------------------------------------
// Word tables (index 0 unused, so the indexes are the natural numbers)

extern const std::array<QString, 13> NomesMeses;
extern const std::array<QString, 20> ExtensoUnidades;
extern const std::array<QString, 10> ExtensoDezenas;
extern const std::array<QString, 10> ExtensoCentenas;

// ---------------------------------------------------------------------------
// Formatting of document numbers (inputs cut to 255 characters)

QString FormataMascara(const QString &Mascara, const QString &Texto);
QString FormataCep(const QString &Texto);
QString FormataCnpj(const QString &Texto);
QString FormataCpf(const QString &Texto);
QString FormataTelefone(const QString &Texto);

// ---------------------------------------------------------------------------
// Cleaning and filling (inputs and results at most 255 characters)

QString RemoveCaracteres(const QString &Texto, const QString &Conjunto);
QString RemoveEspacos(const QString &Texto);
QString RemoveAcentos(const QString &Texto);
QString ZerosEsquerda(const QString &Texto, int Tamanho);
QString Replica(int Quantidade, QChar Caractere);
QString CompletaDireitaCom(const QString &Texto, QChar Caractere, int Tamanho);
QString CompletaDireita(const QString &Texto, int Tamanho);
QString CompletaEsquerdaCom(const QString &Texto, QChar Caractere, int Tamanho);
QString CompletaEsquerda(const QString &Texto, int Tamanho);
QString NomeProprio(const QString &Texto);

// ---------------------------------------------------------------------------
// Pieces of texts

QString CopiaDireita(const QString &Texto, int Inicio, int Quantidade);
void QuebraTexto(const QString &Texto, int Posicao, QString &Parte1, QString &Parte2);
int ContaCaractere(const QString &Texto, const QString &Caractere);

template <typename TSim, typename TNao>
auto IIf(bool Condicao, TSim &&ValorSim, TNao &&ValorNao)
    -> std::common_type_t<std::decay_t<TSim>, std::decay_t<TNao>>
{
    if (Condicao)
        return std::forward<TSim>(ValorSim);
    return std::forward<TNao>(ValorNao);
}

QString LetraColunaExcel(int Coluna);
QString IncluiBarraFinal(const QString &Caminho);
// A folder as stored in the database, as a path of this machine: "\" read
// as "/", a relative folder under the user's documents; a folder with a
// drive letter ("C:\PDF\") names another machine's disk and gives empty.
QString PastaLocal(const QString &Pasta);
// Where PDFs go when no folder is set: "Korvane/PDF" in the user's documents.
QString PastaPdfPadrao();
QString ItemLista(const QString &Lista, int N);
// The addresses of an e-mail field, separated by ";" or ",", trimmed.
QStringList ListaEmails(const QString &Emails);
// The mailto: URL every window opens for an e-mail field: each address
// percent-encoded whole (all but "@" and plain letters), so a value read
// from the database cannot add a header, a body or a line to the message.
class QUrl;
QUrl UrlEmail(const QString &Emails);

// ---------------------------------------------------------------------------
// Amount in words, as printed on cheques and receipts

QString ValorPorExtenso(Moeda Valor, int Tamanho = 0, QChar Preenchimento = QChar(u' '));
QString ValorPorExtenso(double Valor, int Tamanho = 0, QChar Preenchimento = QChar(u' '));

// ---------------------------------------------------------------------------
// Dates

int Dia(const QDate &Data);
int Mes(const QDate &Data);
int Ano(const QDate &Data);
QDateTime FimDoDia(const QDate &Data);
QDateTime AgoraSemSegundos();
int DiasNoMes(int Mes, int Ano);
// These two raise EErro for an invalid date (and for February of 1900/2100,
// outside the years the month rule serves).
QDate PrimeiroDiaMes(const QDate &Data);
QDate UltimoDiaMes(const QDate &Data);
QDate PrimeiroDiaAno(const QDate &Data);
QDate UltimoDiaAno(const QDate &Data);
// Estilo 0 Portuguese, 1 English, 2 Spanish; any other gives an empty text.
QString NomeDiaSemana(int Estilo, const QDate &Data);

// ---------------------------------------------------------------------------
// Files and pictures

QString SeparaNomeArquivo(const QString &Caminho);
qint64 TamanhoArquivo(const QString &Arquivo);
// Clear the picture, then load the file or its fall-backs ("D:" as "C:",
// then the bare name in the program folder). False when no file is found;
// EErro for an unreadable kind or a null control.
bool CarregaImagem(QLabel *Controle, const QString &Arquivo);
bool CarregaImagem(QImage &Imagem, const QString &Arquivo);
// Writes a zip holding the file under its bare name. An empty
// ArquivoCompactado becomes Arquivo + ".zip". False on any failure.
bool CompactaArquivo(const QString &Arquivo, QString &ArquivoCompactado);
// Centres the window on its screen, sets its font name (when given) and its
// height, or maximises it when Altura is below 1.
class QWidget;
void ConfiguraForm(QWidget *Janela, const QString &NomeFonte, int Altura);

#include "URotinasBanco.h"
