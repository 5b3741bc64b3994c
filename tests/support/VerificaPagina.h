#pragma once
// Reads the rendered pages of a report (the engine's page model) and lists
// what a customer would reject: two texts over each other, a text wider than
// its box or off the paper, a group header that names another group than the
// one its rows belong to. Empty when the pages are sound.

#include "report/URelatorio.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The gap a customer can still read between a figure and its neighbour.
constexpr double VaoMinimoFiguras = 1.5;  // mm

struct TRegrasPagina {
    // The name a group's header must show for the group's key, by level;
    // empty (or an empty name): that level's names are not checked.
    std::function<QString(int nivel, const QVariant &chave)> NomeGrupo;
    double Tolerancia = 0.15;  // mm
    // A figure (an amount, a count, a date) keeps at least this much clear
    // space (mm) to any text beside it on its line, so it cannot read as
    // part of its caption or of the next column; 0: not checked.
    double Vao = VaoMinimoFiguras;
};

QStringList VerificaPaginas(const TPaginasRelatorio &paginas, const TRegrasPagina &regras = {});
// Rules whose outermost groups are keyed by the codes primeiroCodigo,
// primeiroCodigo + 1, ... and named prefixo + nomes[0], nomes[1], ...
TRegrasPagina NomesNoPrimeiroNivel(const QStringList &nomes, int primeiroCodigo, const QString &prefixo = QString());

// Runs a print that opens the preview, keeps the pages it shows and closes it
// (null when no preview opened). With `arquivoPdf`, the pages are written there too.
std::shared_ptr<const TPaginasRelatorio> PaginasDaImpressao(const std::function<void()> &imprime,
                                                            const QString &arquivoPdf = QString());

// Runs a print as PaginasDaImpressao does, writing `arquivoPdf`; the page
// check's findings go to `falhas`, each led by `nome`. The text of the
// pages as pdftotext lays it out; empty when no preview opened.
QString TextoVerificado(const std::function<void()> &imprime, const QString &arquivoPdf, const QString &nome,
                        QStringList &falhas);

// Every page written as a PNG at `dpi` into `pasta` (pdftoppm), for looking at.
bool PaginasEmImagens(const QString &arquivoPdf, const QString &pasta, const QString &prefixo, int dpi = 100);

// The text of each page of a PDF as pdftotext lays it out.
QStringList TextoDasPaginas(const QString &arquivoPdf);
// The pages (of TextoDasPaginas) that hold more than one of `marcas`: where
// each mark should have pages of its own.
QStringList PaginasComMaisDeUm(const QStringList &paginas, const QStringList &marcas);

// Three agents "AGENTE UM/DOIS/TRES" and three firms "FIRMA UM/DOIS/TRES" with
// the codes base+1 .. base+3, for reports over page breaks, each agent with
// `pedidos` orders closed on 10/05/2026 for his own firm, one item of product
// 100: 1 x 10,00 (the first agent), 20,00 or 30,00. The orders go to client
// `cliente`, or to a client of their own ("CLIENTE <order>") when it is 0.
// Gives the agents' names.
QStringList TresVendedoresComPedidos(int base, int pedidos, int cliente);

// A name as wide as the column `tabela`.`coluna` holds: words up to its
// declared length, for pages printed with names of the full column width.
QString NomeCheio(const QString &tabela, const QString &coluna);

// Every row of `tabela` gets, in each of `colunas`, a text as wide as the
// column holds: NomeCheio's words ending in the row's `chave`, so that rows
// stay apart (and unique indexes hold). Rows where `onde` (SQL) is false
// keep theirs; an empty `onde` takes every row.
void EncheColunas(const QString &tabela, const QString &chave, const QStringList &colunas, const QString &onde = QString());
