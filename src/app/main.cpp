// The program entry: the application object and its title, the main window,
// and the message loop.
#include "app/TWEI_Form.h"
#include "util/ProductInfo.h"
#include "util/ProgramArguments.h"

#include <QApplication>
#include <QFont>

int main(int argc, char* argv[])
{
    // The browser engine shares its graphics context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    RememberProgramArguments(argc, argv);  // before QApplication takes its own options out
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Ombrel"));
    QCoreApplication::setApplicationName(QStringLiteral("OmbrelWEI"));
    QCoreApplication::setApplicationVersion(product::ProductVersion);
    QGuiApplication::setDesktopFileName(QStringLiteral("ombrel-wei"));

#ifndef Q_OS_WIN
    // The window designs name Windows fonts. Calibri and Arial have
    // metric-compatible stand-ins that fontconfig finds by itself; Tahoma has
    // none, and the closest in width is an Arial-compatible face.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
#endif

    TWEI_Form mainWindow;  // registers the program's pictures
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/app_icon.svg")));
    mainWindow.show();
    return QApplication::exec();
}
