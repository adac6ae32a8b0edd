// "/run" counts only as the program's first argument as it was started, not
// after QApplication has taken its own options out: started as
// "OmbrelWEI -reverse /run", the main window must not start an assessment.
#include "AppTestSupport.h"

#include "app/TWEI_Form.h"
#include "util/ProgramArguments.h"

#include <QTest>
#include <QTimer>

class TestRunArgument : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The premise: Qt has taken "-reverse" out of its own list.
        QCOMPARE(QCoreApplication::arguments().value(1), QStringLiteral("/run"));
        QVERIFY(QGuiApplication::isRightToLeft());
    }

    void aQtOptionBeforeRunStartsNoAssessment()
    {
        QTemporaryDir folder;
        QVERIFY(UseFreshProgramFolder(folder));
        QCOMPARE(ProgramArguments().value(1), QStringLiteral("-reverse"));
        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.Timer1->isActive());
    }
};

int main(int argc, char* argv[])
{
    // The command line of the program under test, not the test's own.
    char name[] = "OmbrelWEI";
    char reverse[] = "-reverse";
    char run[] = "/run";
    char* programArguments[] = {name, reverse, run, nullptr};
    int programArgumentCount = 3;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    RememberProgramArguments(programArgumentCount, programArguments);
    QApplication application(programArgumentCount, programArguments);
    TestRunArgument test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_run_argument.moc"
