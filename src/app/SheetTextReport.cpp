#include "app/SheetTextReport.h"

#include "util/AtomicFile.h"
#include "util/Termination.h"

#include <QWebEngineView>

#include <memory>

namespace sheettextreport {
namespace {

void WriteAndEnd(const QString& fileName, const QString& text)
{
    try {
        WriteFileAtomically(fileName, text.toUtf8());
    } catch (const std::exception& failure) {
        qWarning("Cannot write the sheet's text to %s: %s", qPrintable(fileName), failure.what());
    }
    termination::RequestTerminate();
}

}  // namespace

QString RequestedFile()
{
    return qEnvironmentVariable("OMBREL_SHEET_TEXT_FILE");
}

void WatchSheet(QWebEngineView* sheet, const QString& fileName)
{
    auto reported = std::make_shared<bool>(false);
    QObject::connect(sheet, &QWebEngineView::loadFinished, sheet, [sheet, fileName, reported](bool) {
        // The blank page that comes first is no sheet yet.
        if (*reported || sheet->url().scheme() == QLatin1String("about"))
            return;
        *reported = true;
        sheet->page()->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                                     [fileName](const QVariant& text) { WriteAndEnd(fileName, text.toString()); });
    });
}

}  // namespace sheettextreport
