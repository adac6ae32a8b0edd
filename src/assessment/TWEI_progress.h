// The assessment progress dialog: runs the assessment tool, turns its console
// lines into a stage text and a bar position, collects the raw output in a
// memo that can be unfolded, and shows the end of the run. It never closes by
// itself; closing it while the tool runs stops the tool.
#pragma once

#include <QDialog>
#include <functional>

class MarqueeProgressBar;
class ProcessRunner;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TWEI_progress : public QDialog {
    Q_OBJECT
public:
    using Translator = std::function<QString(const QString&)>;

    // `translate` looks up the dialog's messages; `ratingButton` is the main
    // window's button that the start of the tool disables.
    TWEI_progress(QWidget* owner, Translator translate, QWidget* ratingButton);
    ~TWEI_progress() override;

    // Outer heights of the folded and the unfolded dialog.
    static constexpr int FoldedHeight = 199;
    static constexpr int UnfoldedHeight = 503;

    // Starts the tool: "<native system folder>winsat[.exe]" formal. Throws
    // ProcessRunnerError with the system's reason when it cannot start.
    void RunWINSAT();

    // The handlers of the runner's events.
    void JvCreateProcess1Read(const QString& text, bool startsNewLine);
    void JvCreateProcess1Terminate(int exitCode);

    // True while the dialog is unfolded.
    bool DetailsShown() const { return detailsShown_; }

    // Components.
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label2 = nullptr;
    MarqueeProgressBar* ProgressBar1 = nullptr;
    QPlainTextEdit* memo1 = nullptr;
    QPushButton* Button2 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    ProcessRunner* JvCreateProcess1 = nullptr;

    // The memo keeps the newest lines of output; older ones scroll away.
    static constexpr int MemoLineLimit = 20000;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildDesign();
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void FormClose();
    void TestMarkers(const QString& text);
    void ShowFullStillBar();
    // The dialog's outer height, title bar and frame included.
    void SetOuterHeight(int height);
    int FrameHeight() const;
    void ApplyOuterHeight();

    Translator translate_;
    QWidget* ratingButton_;
    bool detailsShown_ = false;
    bool closing_ = false;
    int outerHeight_ = 0;  // 0 until SetOuterHeight
};

// The progress dialog while an assessment runs, else null.
extern TWEI_progress* WEI_progress;
