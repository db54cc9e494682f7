// SPDX-License-Identifier: MIT
#include "windowrole.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace platform {

namespace {

const char *const kWindowProperty = "platform_presentAsWindow";

QAccessibleInterface *windowFactory(const QString &className, QObject *object)
{
    // Asked with each class of the object's chain in turn, most derived first.
    // Answering only at QWidget leaves dialogs, message boxes and every other
    // widget with an interface of its own to Qt.
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType()
        || !object->property(kWindowProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
}

} // namespace

void presentAsWindow(QWidget *window)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(windowFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    window->setProperty(kWindowProperty, true);
}

} // namespace platform
