// SPDX-License-Identifier: MIT
#include "windowrole.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace platform {

namespace {

// Gives a widget marked by presentAsWindow() an accessible interface with the Window role and,
// once setReadingOrder() has run, a child list of its own. Both setters only store dynamic
// properties: the factory reads the mark when Qt asks for an interface, and the interface reads
// the order afresh on each call. So the order may be set or replaced later, while the mark must be
// there before Qt first asks.
const char *const kWindowProperty = "platform_presentAsWindow";
const char *const kOrderProperty = "platform_readingOrder";

using Order = QList<QPointer<QWidget>>;

class AccessibleWindow : public QAccessibleWidget
{
public:
    explicit AccessibleWindow(QWidget *w)
        : QAccessibleWidget(w, QAccessible::Window)
    {
    }

    // Count, child and index must agree, so all three use the same filtered list: with three
    // widgets set and the second destroyed, the count is 2 and index 1 is the third widget.
    int childCount() const override
    {
        const auto order = readingOrder();
        return order ? int(order->size()) : QAccessibleWidget::childCount();
    }

    QAccessibleInterface *child(int index) const override
    {
        const auto order = readingOrder();
        if (!order)
            return QAccessibleWidget::child(index);
        if (index < 0 || index >= order->size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(order->at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto order = readingOrder();
        if (!order)
            return QAccessibleWidget::indexOfChild(child);
        // A failed cast gives null, which the list of living widgets does not hold, so the answer
        // is -1 as for a widget left out.
        return child ? int(order->indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }

private:
    // The living widgets of the order set, if one was.
    std::optional<QList<QWidget *>> readingOrder() const
    {
        const QVariant v = widget()->property(kOrderProperty);
        // An order set to an empty list is still valid and means no children; only an unset
        // property falls back to Qt's own.
        if (!v.isValid())
            return std::nullopt;
        QList<QWidget *> living;
        for (const QPointer<QWidget> &w : v.value<Order>())
            if (w)
                living.append(w);
        return living;
    }
};

QAccessibleInterface *windowFactory(const QString &className, QObject *object)
{
    // Asked with each class of the object's chain in turn, most derived first.
    // Answering only at QWidget leaves dialogs, message boxes and every other
    // widget with an interface of its own to Qt.
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType()
        || !object->property(kWindowProperty).toBool())
        return nullptr;
    return new AccessibleWindow(static_cast<QWidget *>(object));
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

void setReadingOrder(QWidget *window, const QList<QWidget *> &children)
{
    Order order;
    for (QWidget *w : children)
        order.append(w);
    window->setProperty(kOrderProperty, QVariant::fromValue(order));
}

} // namespace platform
