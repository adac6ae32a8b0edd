// A stand-in for the desktop's opener: a script named xdg-open, first on
// $PATH while the object lives, that appends each address it is given to a
// log. Tests read the log to see which pages the program opened, and no real
// browser or mail program starts.
#pragma once

#include "platform/platform.h"
#include "support/EnvironmentOverride.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class FakeOpener {
public:
    FakeOpener()
    {
        QFile opener(folder_.filePath(QStringLiteral("xdg-open")));
        ready_ = folder_.isValid() && opener.open(QIODevice::WriteOnly)
                 && opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened.log\"\n") > 0;
        opener.close();
        ready_ = ready_ && opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment_.set("PATH", QFile::encodeName(folder_.path()) + ":/usr/bin:/bin");
    }

    bool IsReady() const { return ready_; }

    // The addresses opened so far, in the order the openers wrote them.
    QStringList Opened() const
    {
        QFile log(folder_.filePath(QStringLiteral("opened.log")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
        lines.removeLast();  // after the final line break
        return lines;
    }

    // The same, sorted: openers run side by side and may write in any order.
    QStringList OpenedSorted() const
    {
        QStringList opened = Opened();
        std::sort(opened.begin(), opened.end());
        return opened;
    }

    // Marks the end of the openings under test: once this address is in the
    // log, openings started before it have had their turn.
    bool OpenMarker() const { return platform::shellOpen(Marker.toStdU16String()); }

    static inline const QString Marker = QStringLiteral("https://marker.ombrel.example/");

private:
    QTemporaryDir folder_;
    EnvironmentOverride environment_;
    bool ready_ = false;
};

// Verifies that exactly `expected` (in any order) has been opened: waits for
// those addresses, then for a marker opened after them, and compares again.
#define OMBREL_VERIFY_OPENED_ONLY(opener, expected)                                      \
    do {                                                                                 \
        QStringList expectedSorted_ = (expected);                                        \
        std::sort(expectedSorted_.begin(), expectedSorted_.end());                       \
        if (!expectedSorted_.isEmpty())                                                  \
            QTRY_COMPARE_WITH_TIMEOUT((opener).OpenedSorted(), expectedSorted_, 10000);  \
        QVERIFY((opener).OpenMarker());                                                  \
        QTRY_VERIFY_WITH_TIMEOUT((opener).Opened().contains(FakeOpener::Marker), 10000); \
        QStringList openedWithoutMarker_ = (opener).OpenedSorted();                      \
        openedWithoutMarker_.removeAll(FakeOpener::Marker);                              \
        QCOMPARE(openedWithoutMarker_, expectedSorted_);                                 \
    } while (false)
