// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace help {

// The help as one HTML document in the language in effect. Its lists of keys
// carry ids (keys-settings, keys-board, keys-box, keys-help) and name each
// key in a <kbd>, so that tests can hold them against the windows.
QString document();

} // namespace help
