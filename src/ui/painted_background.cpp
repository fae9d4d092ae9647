#include "painted_background.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace morrowby {

int colourComponent(double value)
{
    const double r = std::nearbyint(value); // default rounding: halves to even
    return int(std::clamp(r, 0.0, 255.0));
}

QPixmap renderGradient(const Gradient& gradient, QSize size)
{
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    pm.fill(Qt::black);
    QPainter p(&pm);
    const bool horizontal = gradient.lines == Qt::Horizontal;
    const double unit = horizontal ? size.height() / 600.0 : size.width() / 800.0;
    const int band = std::max(1, int(std::ceil(unit)));
    // Later lines cover earlier ones where they overlap, as drawing does.
    for (const auto& line : gradient.steps) {
        const int at = int(std::floor(line.at * unit));
        if (horizontal)
            p.fillRect(0, at, size.width(), band, line.colour);
        else
            p.fillRect(at, 0, band, size.height(), line.colour);
    }
    return pm;
}

PaintedBackground::PaintedBackground(Gradient gradient, QWidget* parent)
    : QWidget(parent), gradient_(std::move(gradient))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintedBackground::paintEvent(QPaintEvent*)
{
    if (picture_.size() != size())
        picture_ = renderGradient(gradient_, size());
    QPainter(this).drawPixmap(0, 0, picture_);
}

void PaintedBackground::resizeEvent(QResizeEvent*)
{
    picture_ = renderGradient(gradient_, size());
}

PaintedBackground* paintedSurface(QWidget* dialog, Gradient gradient)
{
    auto* surface = new PaintedBackground(std::move(gradient), dialog);
    surface->setObjectName(QStringLiteral("background"));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface);
    return surface;
}

Gradient linesFromBottom(const std::function<QColor(int c)>& colourOf)
{
    // A counter c from 0 for y = 600 up to 1: the bottom line is drawn first.
    Gradient g;
    for (int y = 600, c = 0; y >= 1; --y, ++c)
        g.steps.push_back({double(y), colourOf(c)});
    return g;
}

} // namespace morrowby
