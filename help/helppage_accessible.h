// SPDX-License-Identifier: MIT
#pragma once

namespace help {

// Makes the help's page a read-only text to a screen reader, line by line.
// Qt gives a read-only text edit the role of a label, whose whole text a
// reader speaks at once when it takes the focus: 2,600 characters as one
// utterance. As a text, the page is read a line at a time at its caret.
void presentPageAsText();

} // namespace help
