// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

namespace platform {

// Debian has no "ＭＳ Ｐゴシック" or "メイリオ"; without help Qt draws their Latin
// in DejaVu Sans and their kana in a monospaced face. Map both to installed
// Japanese gothics on purpose. Call once, before the first window.
void installFontSubstitutions();

// The windows' default: a proportional Japanese gothic at 9 pt, whose line
// fits the 12-px radio buttons and 17-px buttons. IPAPGothic is drawn to the
// metrics of MS PGothic.
QFont windowDefaultFont();

// The application's font, for what Qt draws outside the windows' own fonts:
// the title bars it draws on Wayland, in the face the desktop names for them,
// which may hold no kana. Merging stays on so that the titles are drawn in
// full; every window of the game, and each box, sets its own font.
QFont applicationFont();

// A face named by the layout, at a fractional point size. Where the face is
// not installed, the font names its substitutes in its place.
QFont layoutFont(const QString &face, qreal points, bool bold = false, bool italic = false);

// The default face for text the player types, which may hold any character:
// other faces are merged in for what it lacks.
QFont typedTextFont();

} // namespace platform
