/*
 * Encodes text into a square matrix of modules with libqrencode and paints it stretched to the
 * item's size. The matrix is made when the text changes and kept, so a repaint or a new colour
 * needs no encoding. A matrix of size 0 draws no modules.
 */
#include "ui/common/qr_code.h"

#include <QPainter>

#include <qrencode.h>

#include <cmath>

namespace qr {

Matrix encode(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        return {};
    // Version 0 asks for the smallest version that fits; the library picks the modes of the segments.
    QRcode *code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    // Null means the encoding failed, for instance because the text exceeds the largest version.
    if (!code)
        return {};
    Matrix matrix;
    matrix.size = code->width;
    matrix.dark.resize(code->width * code->width);
    // The library gives one byte per module, row by row; the lowest bit marks a dark one.
    for (int i = 0; i < code->width * code->width; ++i)
        matrix.dark[i] = code->data[i] & 1;
    QRcode_free(code);
    return matrix;
}

} // namespace qr

QrCode::QrCode(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
    // Light modules are not drawn: this fill shows through for them.
    setFillColor(Qt::white);
}

void QrCode::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_matrix = qr::encode(text);
    emit textChanged();
    update();
}

void QrCode::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void QrCode::paint(QPainter *painter)
{
    const int n = m_matrix.size;
    if (n == 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    // Module edges are rounded to whole pixels so that neighbouring modules meet without seams.
    const double w = width();
    const double h = height();
    // With 100 pixels and 21 modules, edges 0 to 3 fall at 0, 5, 10 and 14, making modules 5, 5
    // and 4 wide.
    auto edge = [n](double length, int i) { return static_cast<int>(std::lround(length * i / n)); };
    for (int y = 0; y < n; ++y) {
        const int top = edge(h, y);
        const int bottom = edge(h, y + 1);
        for (int x = 0; x < n; ++x) {
            if (!m_matrix.at(x, y))
                continue;
            const int left = edge(w, x);
            painter->drawRect(left, top, edge(w, x + 1) - left, bottom - top);
        }
    }
}
