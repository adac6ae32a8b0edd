// The main window's scores: reading the newest assessment and presenting the
// status line and the rating button.
#include "app/TWEI_Form.h"

#include "platform/platform.h"
#include "scores/DataStoreReader.h"
#include "util/DiagnosticLog.h"

#include <QLabel>
#include <QPushButton>

void TWEI_Form::GetWEIInfo()
{
    WriteLog(QStringLiteral("Inf - Checking for WEI data..."));
    const QString folder = datastore::DataStoreFolder();
    const QString name = datastore::FindNewestFile(folder, datastore::FormalAssessmentPattern);
    if (name.trimmed().isEmpty()) {
        WriteLog(QStringLiteral("Inf - WEI data not available."));
        ShowNoScores();
    } else {
        WriteLog(QStringLiteral("Inf - WEI data: ") + name);
        ShowScoreStatus(folder + name);
        const QDomDocument document = datastore::LoadAssessmentFile(folder + name);
        datastore::ReadScores(document, wei_scores);
        platform::sleepMilliseconds(50);
        datastore::FormatDisplayTexts(wei_scores);
    }
    WriteLog(QStringLiteral("Inf - GetWEIInfo Done."));
}

void TWEI_Form::ShowNoScores()
{
    // A status line saying that this Windows has no index stays.
    if (!Label1->text().contains(QStringLiteral("is not available")))
        Label1->setText(Translate(QStringLiteral("The Windows Experience Index has not been established.")));
    Button1->setText(Translate(QStringLiteral("Rate this computer")));
}

void TWEI_Form::ShowScoreStatus(const QString& fileName)
{
    Label1->setText(Translate(QStringLiteral("Your scores are current. Last update:")) + QLatin1Char(' ')
                    + datastore::GetFileDate(fileName));
    Button1->setText(Translate(QStringLiteral("Re-run the assessment")));
}

void TWEI_Form::Button2Click()
{
    RunReportingFailure([this] { GetWEIInfo(); });
}
