#pragma once
// A digest of rendered pages: every item's kind, place (to 17 digits), font,
// alignment, drawing and text, and every band's print. Two builds that give
// the same digest on the same data printed the same pages, item for item;
// the moment of printing (a date with its time) is left out.

#include "report/URelatorio.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>

inline QByteArray DigestoPaginas(const TPaginasRelatorio &paginas)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    static const QRegularExpression momento(QStringLiteral("\\d\\d/\\d\\d/\\d{2,4} \\d\\d:\\d\\d(:\\d\\d)?"));
    QHash<const QFont *, QByteArray> fontes;
    const auto numero = [&h](double v) { h.addData(QByteArray::number(v, 'g', 17) + ' '); };
    for (const TPaginaRelatorio &p : paginas.Paginas) {
        h.addData(QByteArrayView("\npagina\n"));
        for (const TItemPagina &i : p.Itens) {
            h.addData(QByteArray::number(int(i.Tipo)) + ' ' + QByteArray::number(int(i.NumeroPagina)) + ' '
                      + QByteArray::number(i.Alinhamento) + ' ');
            for (double v : {i.Ret.x(), i.Ret.y(), i.Ret.width(), i.Ret.height()})
                numero(v);
            // Equal fonts are one object: each described once.
            const QFont *fonte = &i.Fonte.Fonte();
            auto f = fontes.constFind(fonte);
            if (f == fontes.cend())
                f = fontes.insert(fonte, fonte->toString().toUtf8() + ' ');
            h.addData(*f);
            const TDesenhoItem &d = i.Desenho();
            h.addData(d.Cor.name(QColor::HexArgb).toUtf8() + ' ' + d.Preenchimento.name(QColor::HexArgb).toUtf8() + ' '
                      + QByteArray::number(int(d.Estilo)) + ' ' + QByteArray::number(d.Imagem != nullptr) + ' ');
            numero(d.Espessura);
            const QString texto = i.Texto.contains(u':') ? QString(i.Texto).replace(momento, QStringLiteral("<momento>"))
                                                         : i.Texto;
            h.addData(texto.toUtf8() + '\n');
        }
        for (const TBandaImpressa &b : p.Bandas) {
            h.addData(QByteArray::number(int(b.Tipo)) + ' ' + QByteArray::number(b.Nivel) + ' '
                      + QByteArray::number(b.PrimeiroItem) + ' ' + QByteArray::number(b.FimItem));
            for (int g : b.Grupos)
                h.addData(' ' + QByteArray::number(g));
            h.addData(QByteArrayView("\n"));
        }
    }
    for (const QString &a : paginas.Avisos)
        h.addData(a.toUtf8() + '\n');
    return h.result().toHex();
}
