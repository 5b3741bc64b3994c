// Draws the program's own icons into PNG files when building, so that no
// window depends on a desktop theme or on artwork from elsewhere.
// Usage: korvane-icones <folder>

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>
#include <functional>

namespace {

bool Grava(const QString &pasta, const QString &nome, int lado, const std::function<void(QPainter &)> &desenho)
{
    QImage imagem(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::transparent);
    {
        QPainter p(&imagem);
        p.setRenderHint(QPainter::Antialiasing);
        // Every drawing is made in a 24 x 24 square and scaled.
        p.scale(lado / 24.0, lado / 24.0);
        desenho(p);
    }
    const QString arquivo = QDir(pasta).filePath(nome);
    if (!imagem.save(arquivo, "PNG")) {
        std::fprintf(stderr, "korvane-icones: não gravou %s\n", qPrintable(arquivo));
        return false;
    }
    return true;
}

// The program: a white K on a blue tile, an orange rising stroke below it.
void Programa(QPainter &p)
{
    QLinearGradient fundo(0, 1, 0, 23);
    fundo.setColorAt(0, QColor(0x2a, 0x6c, 0xc4));
    fundo.setColorAt(1, QColor(0x0d, 0x35, 0x70));
    p.setPen(Qt::NoPen);
    p.setBrush(fundo);
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 4.5, 3, 12));
    p.drawPolygon(QPolygonF({QPointF(9.5, 11), QPointF(14.5, 4.5), QPointF(18, 4.5), QPointF(11.5, 12.5)}));
    p.drawPolygon(QPolygonF({QPointF(11, 10.5), QPointF(18, 16.5), QPointF(14.3, 16.5), QPointF(9.5, 12.5)}));
    p.setPen(QPen(QColor(0xf5, 0x9b, 0x23), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(5, 20), QPointF(10, 18.5), QPointF(14, 19.2), QPointF(19, 17.5)}));
}

// An envelope in the stroke of the preview's other buttons.
void Email(QPainter &p)
{
    p.setPen(QPen(QColor(40, 40, 40), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 6, 18, 13));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(3, 6), QPointF(12, 13.5), QPointF(21, 6)}));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: korvane-icones <pasta>\n");
        return 2;
    }
    const QString pasta = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(pasta);
    const bool ok = Grava(pasta, QStringLiteral("korvane.png"), 256, Programa)
        && Grava(pasta, QStringLiteral("korvane-32.png"), 32, Programa)
        && Grava(pasta, QStringLiteral("email.png"), 24, Email)
        && Grava(pasta, QStringLiteral("email@2x.png"), 48, Email);
    return ok ? 0 : 1;
}
