// SPDX-License-Identifier: MIT
#include "messagebox.h"
#include "boxfocus.h"
#include "fonts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>

namespace platform {

namespace {
MsgResponder &responder()
{
    static MsgResponder r;
    return r;
}

// What a screen reader hears of a box: heardFirst, then the text, a line each.
QString spokenText(const QString &text, const QString &heardFirst)
{
    QString spoken = text;
    spoken.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return heardFirst.isEmpty() ? spoken : heardFirst + QLatin1Char('\n') + spoken;
}
} // namespace

void setMessageResponder(MsgResponder r)
{
    responder() = std::move(r);
}

MsgAnswer messageBox(QWidget *parent, const QString &text, MsgButtons buttons, MsgIcon icon,
                     const QString &heardFirst)
{
    if (responder())
        return responder()(MsgRequest{parent, text, buttons, icon, heardFirst});

    const auto qicon = icon == MsgIcon::Critical ? QMessageBox::Critical : QMessageBox::Information;
    const auto qbuttons = buttons == MsgButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                       : QMessageBox::StandardButtons(QMessageBox::Ok);
    // On the heap and watched: if the parent goes away inside the modal loop,
    // it takes the box with it and a stack object would be deleted twice.
    QPointer<QMessageBox> box = new QMessageBox(qicon, QStringLiteral("Quenlo"), text, qbuttons, parent);
    // A window takes the application's font, not its parent's; the box is
    // drawn in the windows' face.
    box->setFont(windowDefaultFont());
    // Qt's captions are English unless a translation is loaded; the game, and
    // a screen reader reading its buttons, speak the game's language.
    if (QAbstractButton *yes = box->button(QMessageBox::Yes))
        yes->setText(QCoreApplication::translate("MessageBox", "はい(&Y)"));
    if (QAbstractButton *no = box->button(QMessageBox::No))
        no->setText(QCoreApplication::translate("MessageBox", "いいえ(&N)"));
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->setText(QCoreApplication::translate("MessageBox", "OK"));
    box->setAccessibleDescription(spokenText(text, heardFirst));
    int chosen = 0;
    {
        const BoxKeyboard keyboard(parent);
        chosen = box->exec();
    }
    delete box.data();
    if (buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    return chosen == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

} // namespace platform
