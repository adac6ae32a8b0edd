#include "promo/Label3D.h"

#include <QPainter>

namespace {

constexpr int ReliefShift = 1;  // pixels between the text and its relief

}  // namespace

Label3D::Label3D(Relief relief, QWidget* parent) : ClickableLabel(parent), relief_(relief)
{
    // Only a label given a click handler looks and acts like a link.
    unsetCursor();
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignCenter);
}

void Label3D::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setFont(font());
    const QRect area = contentsRect();
    const int flags = static_cast<int>(alignment());
    if (relief_ == Relief::Raised) {
        painter.setPen(QColor(255, 255, 255));
        painter.drawText(area.translated(-ReliefShift, -ReliefShift), flags, text());
        painter.setPen(QColor(128, 128, 128));
        painter.drawText(area.translated(ReliefShift, ReliefShift), flags, text());
    } else {
        painter.setPen(QColor(0, 0, 0, 170));
        painter.drawText(area.translated(ReliefShift, ReliefShift), flags, text());
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, flags, text());
}
