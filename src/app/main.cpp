// The program entry: the application object and its title, the main window,
// and the message loop.
#include "app/TWEI_Form.h"
#include "util/ProductInfo.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The browser engine shares its graphics context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Ombrel"));
    QCoreApplication::setApplicationName(QStringLiteral("OmbrelWEI"));
    QCoreApplication::setApplicationVersion(product::ProductVersion);
    QGuiApplication::setDesktopFileName(QStringLiteral("ombrel-wei"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/app_icon.svg")));

    TWEI_Form mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
