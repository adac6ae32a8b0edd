#include "DesktopGraphicsAssessment.h"

#include "Throughput.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QString>

#include <cmath>
#include <vector>

namespace winsat {
namespace {

constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;
constexpr int WindowCount = 8;
constexpr int WindowWidth = 760;
constexpr int WindowHeight = 500;
constexpr int TitleHeight = 32;
constexpr int ShadowMargin = 16;

QImage renderWallpaper()
{
    QImage wallpaper(ScreenWidth, ScreenHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&wallpaper);
    QLinearGradient sky(0, 0, 0, ScreenHeight);
    sky.setColorAt(0, QColor(20, 60, 120));
    sky.setColorAt(1, QColor(120, 170, 220));
    painter.fillRect(wallpaper.rect(), sky);
    QRadialGradient glow(ScreenWidth * 0.7, ScreenHeight * 0.3, ScreenHeight * 0.6);
    glow.setColorAt(0, QColor(255, 240, 200, 160));
    glow.setColorAt(1, QColor(255, 240, 200, 0));
    painter.fillRect(wallpaper.rect(), glow);
    return wallpaper;
}

// A window's client area as an application left it: a document of text.
QImage renderWindowContent(int index)
{
    QImage content(WindowWidth, WindowHeight - TitleHeight, QImage::Format_ARGB32_Premultiplied);
    content.fill(QColor(250, 250, 250));
    QPainter painter(&content);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    painter.setPen(QColor(30, 30, 30));
    for (int line = 0; line < 26; ++line)
        painter.drawText(12, 20 + line * 17,
                         QStringLiteral("Window %1, line %2: the quick brown fox jumps over the lazy dog 0123456789")
                             .arg(index + 1)
                             .arg(line + 1));
    return content;
}

QImage renderShadow()
{
    QImage shadow(WindowWidth + 2 * ShadowMargin, WindowHeight + 2 * ShadowMargin, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    QPainter painter(&shadow);
    for (int step = ShadowMargin; step > 0; --step) {
        const int alpha = 6 * (ShadowMargin - step + 1) / ShadowMargin + 2;
        painter.fillRect(shadow.rect().adjusted(ShadowMargin - step, ShadowMargin - step, step - ShadowMargin,
                                                step - ShadowMargin),
                         QColor(0, 0, 0, alpha));
    }
    return shadow;
}

class DesktopScene {
public:
    DesktopScene() : screen_(ScreenWidth, ScreenHeight, QImage::Format_ARGB32_Premultiplied),
                     wallpaper_(renderWallpaper()), shadow_(renderShadow())
    {
        for (int index = 0; index < WindowCount; ++index)
            contents_.push_back(renderWindowContent(index));
        titleFont_ = QFont(QStringLiteral("DejaVu Sans"), 11, QFont::Bold);
    }

    void drawFrame(int frame)
    {
        QPainter painter(&screen_);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.drawImage(0, 0, wallpaper_);
        for (int index = 0; index < WindowCount; ++index)
            drawWindow(painter, index, frame);
        drawTaskBar(painter, frame);
    }

    const QImage& screen() const { return screen_; }

private:
    QPoint windowPosition(int index, int frame) const
    {
        const double phase = frame * 0.02 + index * 0.8;
        const int x = static_cast<int>((ScreenWidth - WindowWidth) * (0.5 + 0.45 * std::sin(phase)));
        const int y = static_cast<int>((ScreenHeight - WindowHeight - 60) * (0.5 + 0.45 * std::cos(phase * 1.3)));
        return {x, y};
    }

    void drawWindow(QPainter& painter, int index, int frame)
    {
        const QPoint at = windowPosition(index, frame);
        painter.drawImage(at - QPoint(ShadowMargin, ShadowMargin), shadow_);
        // The active window (the last one) draws a new line of text each frame.
        if (index == WindowCount - 1) {
            QPainter writer(&contents_[static_cast<std::size_t>(index)]);
            writer.fillRect(0, WindowHeight - TitleHeight - 24, WindowWidth, 24, QColor(250, 250, 250));
            writer.setPen(QColor(0, 0, 120));
            writer.drawText(12, WindowHeight - TitleHeight - 8, QStringLiteral("Typing, frame %1").arg(frame));
        }
        painter.setOpacity(0.94);
        painter.drawImage(at + QPoint(0, TitleHeight), contents_[static_cast<std::size_t>(index)]);
        painter.setOpacity(1.0);
        QLinearGradient glass(0, at.y(), 0, at.y() + TitleHeight);
        glass.setColorAt(0, QColor(200, 220, 255, 200));
        glass.setColorAt(1, QColor(90, 130, 200, 220));
        painter.fillRect(QRect(at, QSize(WindowWidth, TitleHeight)), glass);
        painter.setFont(titleFont_);
        painter.setPen(Qt::white);
        painter.drawText(QRect(at + QPoint(12, 0), QSize(WindowWidth - 24, TitleHeight)), Qt::AlignVCenter,
                         QStringLiteral("Document %1 - Editor").arg(index + 1));
    }

    void drawTaskBar(QPainter& painter, int frame)
    {
        const QRect bar(0, ScreenHeight - 48, ScreenWidth, 48);
        QLinearGradient glass(0, bar.top(), 0, bar.bottom());
        glass.setColorAt(0, QColor(30, 30, 40, 170));
        glass.setColorAt(1, QColor(10, 10, 20, 210));
        painter.fillRect(bar, glass);
        painter.setPen(Qt::white);
        painter.drawText(bar.adjusted(0, 0, -16, 0), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("12:%1").arg(frame % 60, 2, 10, QLatin1Char('0')));
    }

    QImage screen_;
    QImage wallpaper_;
    QImage shadow_;
    std::vector<QImage> contents_;
    QFont titleFont_;
};

}  // namespace

DesktopGraphicsFigures assessDesktopGraphics(const RunProfile& profile, const Console& console)
{
    DesktopScene scene;
    scene.drawFrame(0);  // warms the glyph cache
    int frames = 0;
    const SteadyClock::time_point start = SteadyClock::now();
    do {
        scene.drawFrame(++frames);
    } while (SteadyClock::now() - start < profile.graphicsTime);
    const double seconds = secondsBetween(start, SteadyClock::now());

    DesktopGraphicsFigures figures;
    figures.framesPerSecond = frames / seconds;
    figures.width = ScreenWidth;
    figures.height = ScreenHeight;
    figures.windows = WindowCount;
    console.figure("Desktop composition: " + formatNumber(figures.framesPerSecond, 2) + " F/s at "
                   + std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + ", "
                   + std::to_string(WindowCount) + " translucent windows");
    return figures;
}

}  // namespace winsat
