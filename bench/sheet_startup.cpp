// sheet_startup: how long the main window takes from its creation to the
// first completed score sheet, against a bare browser page in the same run.
//
//   sheet_startup [runs]     (run from the build; uses bin/OmbrelWEI.dll)
//
// Prints the median of each in milliseconds.
#include "app/TWEI_Form.h"
#include "util/AppPaths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>

namespace {

// Waits until the view has finished loading a page that is not about:blank.
void WaitForDocument(QWebEngineView* view)
{
    bool done = false;
    QObject::connect(view, &QWebEngineView::loadFinished, view, [&](bool) {
        if (view->url().scheme() != QLatin1String("about"))
            done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double TimeMainWindow()
{
    QElapsedTimer clock;
    clock.start();
    TWEI_Form window;
    const double created = double(clock.nsecsElapsed()) / 1e6;
    window.show();
    WaitForDocument(window.WEI_stats);
    const double total = double(clock.nsecsElapsed()) / 1e6;
    std::fprintf(stderr, "  created in %.1f ms, sheet after %.1f ms\n", created, total);
    return total;
}

double TimeBarePage()
{
    QElapsedTimer clock;
    clock.start();
    QWebEngineView view;
    view.resize(617, 210);
    view.show();
    view.setHtml(QStringLiteral("<html><body><table><tr><td>Processor</td><td>7.1</td></tr></table></body></html>"));
    WaitForDocument(&view);
    return double(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    QTemporaryDir folder;
    apppaths::SetProgramFolderForTesting(folder.path());
    qputenv("OMBREL_WINDOWS_DIR", folder.path().toUtf8());
    if (!QFile::copy(QStringLiteral(OMBREL_RUN_DIR "/OmbrelWEI.dll"), folder.filePath(QStringLiteral("OmbrelWEI.dll")))) {
        std::fprintf(stderr, "sheet_startup: build the program first (bin/OmbrelWEI.dll is missing)\n");
        return 1;
    }

    TimeBarePage();  // the browser engine's own start-up is not counted
    std::vector<double> window;
    std::vector<double> bare;
    for (int i = 0; i < runs; ++i) {
        window.push_back(TimeMainWindow());
        bare.push_back(TimeBarePage());
    }
    std::printf("main window to first score sheet: %8.1f ms (median of %d)\n", Median(window), runs);
    std::printf("bare browser page:                %8.1f ms (median of %d)\n", Median(bare), runs);
    return 0;
}
