#include "assessment/MarqueeProgressBar.h"

MarqueeProgressBar::MarqueeProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

void MarqueeProgressBar::SetPosition(int position)
{
    position_ = std::clamp(position, 0, 100);
    if (!marquee_)
        setValue(position_);
}

void MarqueeProgressBar::SetMarquee(bool running)
{
    marquee_ = running;
    if (running) {
        setRange(0, 0);  // Qt draws a busy, moving bar for an empty range
    } else {
        setRange(0, 100);
        setValue(position_);
    }
}
