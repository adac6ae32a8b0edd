// Adapts a form's fonts to the desktop font: the form font is capped at 9
// points, and every component with a font of its own takes the form font's
// name and at least its size. "JvLabel1" always ends at 8 points Arial.
#pragma once

class QFont;
class QObject;
class QWidget;

void ApplySystemFont(QWidget* form);

namespace systemfont {

// True when the component follows its parent's font: its "ParentFont"
// property when it has one, else (for widgets) whether no font was set on it.
bool FollowsParentFont(const QObject* component);

// A font's size in whole points, also for fonts given in pixels.
int PointSizeOf(const QFont& font);

}  // namespace systemfont
