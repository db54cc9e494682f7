// SPDX-License-Identifier: MIT
#include "helpwindow.h"

#include "announce.h"
#include "fonts.h"
#include "helpbrowser.h"
#include "helptext.h"
#include "windowrole.h"

#include <QKeySequence>
#include <QShortcut>
#include <QStringList>
#include <QVBoxLayout>

namespace help {

namespace {
constexpr QSize kSize{440, 520};
// A page to read rather than a caption to fit: the windows' face, a little larger.
constexpr qreal kTextPoints = 10.5;
constexpr int kMargin = 12;
} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    // A window to a screen reader, like the game's own two, not a box it looks through.
    platform::presentAsWindow(this);
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(tr("遊び方"));
    // Closing it is never the end of the program, and neither the settings
    // window's close nor the quit button waits for it.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(platform::windowDefaultFont());
    resize(kSize);

    m_browser = new HelpBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpText"));
    QFont text = platform::windowDefaultFont();
    text.setPointSizeF(kTextPoints);
    m_browser->setFont(text);
    // A screen reader speaks the line under a caret; a sighted player reads
    // the page and scrolls it.
    m_browser->setFollowsCaret(platform::readerListening());
    m_browser->setOpenLinks(false);
    m_browser->setFrameShape(QFrame::NoFrame);
    m_browser->document()->setDocumentMargin(kMargin);
    m_browser->setTabChangesFocus(true);
    // Key names in the game's face, set off in bold rather than a typewriter
    // face: every face of the text, in its order, so that a system without
    // the first still draws them in the next gothic and not in Qt's default.
    QStringList faces;
    for (const QString &face : text.families())
        faces << u'"' + face + u'"';
    m_browser->document()->setDefaultStyleSheet(
        QStringLiteral("kbd { font-family: %1; font-weight: bold; }").arg(faces.join(QStringLiteral(", "))));
    m_browser->setHtml(document());
    m_browser->setAccessibleName(windowTitle());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);

    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    // F1 here as in the game's windows: the one help, raised.
    new QShortcut(QKeySequence::HelpContents, this, this, [this] {
        raise();
        activateWindow();
    });
    m_browser->setFocus();
}

} // namespace help
