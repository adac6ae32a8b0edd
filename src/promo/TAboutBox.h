// The About box: the product's name, version and release date and the maker's
// contact links, on one page. It has no close box; its Close button closes it.
#pragma once

#include <QDialog>

class HotLink;
class Label3D;
class ClickableLabel;
class QFrame;
class QLabel;
class QTabWidget;
class QToolButton;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Components, in the box's order.
    QFrame* Panel1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    ClickableLabel* Image3 = nullptr;
    Label3D* Label3D2 = nullptr;
    Label3D* Label3D3 = nullptr;
    Label3D* Label3D1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label13 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label2 = nullptr;
    HotLink* JvHotLink3 = nullptr;
    QLabel* Label4 = nullptr;
    HotLink* JvLabel1 = nullptr;
    QLabel* Label3 = nullptr;
    HotLink* JvHotLink1 = nullptr;

private:
    void BuildFrame();
    void BuildPage();
    void BuildBanner();
    void BuildProductLines();
    void BuildContactLinks();
    void BuildContactRow(int row, QLabel*& label, const char* labelName, const QString& caption, HotLink*& link,
                         const char* linkName, const QString& shown, const QString& address);

    void SpeedButton2Click();
    void Label3D2Click();
};

// The About box while it is shown; null otherwise.
extern TAboutBox* AboutBox;
