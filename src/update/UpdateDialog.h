// The dialog that announces a newer version of the product: a task dialog
// with the update service's title and message, command links to the version
// history and (when there is one) the download, and a box that silences the
// notice for a week. It ends only through one of its command links.
#pragma once

#include <QDialog>
#include <QList>
#include <QMessageBox>  // for QMessageBox::Icon

class QAbstractButton;
class QCheckBox;
class QCommandLinkButton;
class QLabel;
class QWidget;

// Shows the update dialog modally and opens the chosen link. Returns whether
// the verification box was ticked (always false when forced).
bool ShowUpdateDialog(const QString& productName, const QString& title, const QString& message,
                      QMessageBox::Icon icon, bool forced, const QString& downloadLink,
                      const QString& historyLink, QWidget* owner = nullptr);

class TUpdateDialog : public QDialog {
    Q_OBJECT
public:
    // The command links' numbers, in the order they are shown.
    static constexpr int HistoryButtonId = 100;
    static constexpr int DownloadButtonId = 101;  // only with a download on offer
    // Result() before a command link has been pressed.
    static constexpr int NoButtonId = -1;

    // `forced`: the installed version is no longer supported, so the content
    // says so and the box that silences the notice is left out.
    // `offerDownload`: a download link exists, so its command link is shown.
    TUpdateDialog(const QString& productName, const QString& title, const QString& message, QMessageBox::Icon icon,
                  bool forced, bool offerDownload, QWidget* owner = nullptr);

    // The command links in the order shown; the first has HistoryButtonId
    // and each next one the next number.
    const QList<QCommandLinkButton*>& Buttons() const { return buttons_; }
    // The number of one of Buttons(), or NoButtonId for any other button.
    int ButtonId(const QAbstractButton* button) const;
    // The number of the command link that ended the dialog, or NoButtonId.
    int Result() const { return result_; }

    QLabel* IconLabel() const { return iconLabel_; }
    QLabel* InstructionLabel() const { return instructionLabel_; }
    QLabel* ContentLabel() const { return contentLabel_; }
    // Null when the update is forced.
    QCheckBox* VerificationCheckBox() const { return verificationCheckBox_; }
    // True when the verification box exists and is ticked.
    bool VerificationChecked() const;

public slots:
    // Escape and the window manager's close request end a dialog through
    // reject(): this dialog ignores them, it ends only through its buttons.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildMainArea(const QString& title, const QString& message, QMessageBox::Icon icon, bool offerDownload);
    QWidget* BuildFooter();
    void BuildIcon(QMessageBox::Icon icon);
    void BuildButtons(const QStringList& captions);
    void FitTextColumn(QWidget* column);
    void PressButton(int id);

    QList<QCommandLinkButton*> buttons_;
    QLabel* iconLabel_ = nullptr;
    QLabel* instructionLabel_ = nullptr;
    QLabel* contentLabel_ = nullptr;
    QCheckBox* verificationCheckBox_ = nullptr;
    int result_ = NoButtonId;
};
