// Loads a page into an embedded browser from text: the browser is first sent
// to a blank page and, once that has loaded, handed the document.
#pragma once

#include <QPointer>
#include <QString>

class QWebEngineView;

class TWebBrowserWrapper {
public:
    explicit TWebBrowserWrapper(QWebEngineView* browser);

    // Converts the page to the ANSI code page, shows "about:blank" and waits
    // for it (handling messages, polling every 5 ms, at most BlankPageTimeout
    // milliseconds), then loads the page as the browser's document. Returns
    // once the page has been handed over. Safe when the browser or this
    // wrapper goes away during the wait.
    void LoadFromString(const QString& html) const;

    static constexpr int BlankPageTimeout = 5000;

private:
    QPointer<QWebEngineView> browser_;
};
