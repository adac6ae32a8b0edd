// A progress bar that can run as an indeterminate, moving bar while it keeps
// its position: callers set and read the position as on any bar, and it
// shows once the bar stops running.
#pragma once

#include <QProgressBar>

class MarqueeProgressBar : public QProgressBar {
    Q_OBJECT
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
public:
    explicit MarqueeProgressBar(QWidget* parent = nullptr);

    int Position() const { return position_; }
    void SetPosition(int position);

    // Starts or stops the moving bar.
    void SetMarquee(bool running);
    bool IsMarquee() const { return marquee_; }

private:
    int position_ = 0;
    bool marquee_ = false;
};
