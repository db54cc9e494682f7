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
};

// A modal box titled "Quenlo"; returns the button chosen. Escape or the
// box's close button count as No (Yes/No) or OK.
MsgAnswer messageBox(QWidget *parent, const QString &text, MsgButtons buttons, MsgIcon icon);

// Tests answer boxes here instead of a real modal loop nobody would close.
// An empty responder brings the real box back.
using MsgResponder = std::function<MsgAnswer(const MsgRequest &)>;
void setMessageResponder(MsgResponder responder);

} // namespace platform
