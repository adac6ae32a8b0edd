// Helpers that read a sequence of line deliveries the way the progress dialog
// does: a delivery that starts a new line adds one, any other replaces the
// text of the line before it.
#pragma once

#include "assessment/LineAssembler.h"

#include <QStringList>

using Deliveries = QList<LineAssembler::Delivery>;

// "+text" for a delivery that starts a new line, "~text" for one that
// continues the line before it.
inline QStringList Describe(const Deliveries& deliveries)
{
    QStringList described;
    for (const LineAssembler::Delivery& delivery : deliveries)
        described.append((delivery.startsNewLine ? u'+' : u'~') + delivery.text);
    return described;
}

// The final text of every line. A delivery that claims to continue a line
// when none has started yet shows up as "<no line to continue>".
inline QStringList FinalLines(const Deliveries& deliveries)
{
    QStringList lines;
    for (const LineAssembler::Delivery& delivery : deliveries) {
        if (delivery.startsNewLine)
            lines.append(delivery.text);
        else if (lines.isEmpty())
            lines.append(QStringLiteral("<no line to continue>"));
        else
            lines.last() = delivery.text;
    }
    return lines;
}
