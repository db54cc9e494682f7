// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform {

enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { Information, Critical };
enum class MsgAnswer { Ok, Yes, No };

struct MsgRequest
{
    QWidget *parent;
    QString text;
    MsgButtons buttons;
    MsgIcon icon;
    QString heardFirst;
};

// A modal box titled "Quenlo"; returns the button chosen. Escape or the
// box's close button count as No (Yes/No) or OK.
//
// A screen reader hears the box's text from its description, the first thing
// it reads in a box: a reader that looks for sentences among the box's labels
// instead finds none in Japanese, which has no spaces between words. The
// description starts with heardFirst when given: news the box would otherwise
// talk over, spoken before the box's own text and not shown.
MsgAnswer messageBox(QWidget *parent, const QString &text, MsgButtons buttons, MsgIcon icon,
                     const QString &heardFirst = {});

// Tests answer boxes here instead of a real modal loop nobody would close.
// An empty responder brings the real box back.
using MsgResponder = std::function<MsgAnswer(const MsgRequest &)>;
void setMessageResponder(MsgResponder responder);

} // namespace platform
