// SPDX-License-Identifier: MIT
#include "lifetime.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#if defined(Q_OS_WASM)
#include <emscripten/val.h>
#endif

namespace platform {

namespace {

void closeWindows()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (!w->parentWidget())
            delete w;
}

#if defined(Q_OS_WASM)
// The quit button and the last window closed both end in this event.
class EndsThePage : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter on the application sees events bound for its other objects too, so the receiver
        // is checked along with the type.
        if (watched == qApp && event->type() == QEvent::Quit) {
            closeWindows();
            // On a page that defines no quenloEnded this is undefined, whose type is not
            // "function", and the call is skipped.
            const emscripten::val ended = emscripten::val::global("quenloEnded");
            if (ended.typeOf().as<std::string>() == "function")
                ended();
        }
        // Passes every event on, so the application still handles its own Quit.
        return false;
    }
};
#endif

} // namespace

int runUntilQuit()
{
#if defined(Q_OS_WASM)
    // Installed ahead of exec(); the application, as parent, owns the filter.
    qApp->installEventFilter(new EndsThePage(qApp));
#endif
    const int rc = QApplication::exec();
    closeWindows();
    return rc;
}

} // namespace platform
