// SPDX-License-Identifier: MIT
#include "style.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

#include <algorithm>

namespace platform {

namespace {

// The layouts were drawn for the classic Windows controls: a radio button is
// 12 pixels high, and its circle fills that height. Fusion's are 14 and are
// cut at top and bottom in the 12-pixel difficulty buttons; Breeze's are
// larger still, and the Windows styles' 13 at 96 dpi.
constexpr int kIndicator = 12;

class WindowStyle : public QProxyStyle
{
public:
    WindowStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
        setObjectName(QStringLiteral("quenlo"));
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const int own = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return std::min(own, kIndicator);
        default:
            return own;
        }
    }
};

} // namespace

void useWindowStyle()
{
    if (QApplication::style()->objectName() != QLatin1String("quenlo"))
        QApplication::setStyle(new WindowStyle);
}

} // namespace platform
