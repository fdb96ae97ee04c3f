#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QVector>

namespace qr {

// The modules of a QR code, row by row; true is dark. Empty when the text cannot be encoded.
struct Matrix
{
    int size = 0;
    QVector<bool> dark;
    bool at(int x, int y) const { return dark.at(y * size + x); }
};

// The text as a QR code: the smallest version that holds it, error correction level L.
Matrix encode(const QString &text);

} // namespace qr

// A QR code filling its square with no quiet zone: square dark modules on a white background.
class QrCode : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The number of modules across (0 when there is nothing to draw).
    Q_PROPERTY(int modules READ modules NOTIFY textChanged)

public:
    explicit QrCode(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    int modules() const { return m_matrix.size; }

    void paint(QPainter *painter) override;

signals:
    void textChanged();
    void colorChanged();

private:
    QString m_text;
    QColor m_color{0x1A, 0x1A, 0x2E};
    qr::Matrix m_matrix;
};
