#include "app/SystemFont.h"

#include "util/DiagnosticLog.h"
#include "util/PropertyAccess.h"

#include <QFont>
#include <QWidget>

namespace systemfont {

bool FollowsParentFont(const QObject* component)
{
    const QVariant parentFont = propertyaccess::Read(component, QStringLiteral("ParentFont"));
    if (parentFont.isValid())
        return parentFont.toBool();
    if (component->isWidgetType())
        return !static_cast<const QWidget*>(component)->testAttribute(Qt::WA_SetFont);
    return false;
}

int PointSizeOf(const QFont& font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    return qRound(font.pixelSize() * 72.0 / 96.0);
}

}  // namespace systemfont

namespace {

constexpr int MaximumFormPoints = 9;

void AdaptComponentFont(QObject* component, const QFont& formFont)
{
    using namespace systemfont;
    if (FollowsParentFont(component) || !propertyaccess::HasProperty(component, QStringLiteral("Font")))
        return;
    QFont font = propertyaccess::Read(component, QStringLiteral("Font")).value<QFont>();
    font.setFamily(formFont.family());
    if (PointSizeOf(font) < PointSizeOf(formFont))
        font.setPointSize(PointSizeOf(formFont));
    if (component->objectName() == QLatin1String("JvLabel1")) {
        font.setFamily(QStringLiteral("Arial"));
        font.setPointSize(8);
    }
    propertyaccess::Write(component, QStringLiteral("Font"), font);
}

}  // namespace

void ApplySystemFont(QWidget* form)
{
    try {
        QFont formFont = form->font();
        if (systemfont::PointSizeOf(formFont) > MaximumFormPoints) {
            formFont.setPointSize(MaximumFormPoints);
            form->setFont(formFont);
        }
        WriteLog(QStringLiteral("Inf - SystemFont: %1 %2").arg(formFont.family()).arg(systemfont::PointSizeOf(formFont)));
        for (QObject* component : propertyaccess::NamedComponents(form))
            AdaptComponentFont(component, formFont);
    } catch (...) {
        // A font that cannot be adapted leaves the design font in place.
    }
}
