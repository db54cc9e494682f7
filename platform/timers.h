// SPDX-License-Identifier: MIT
#pragma once

class QObject;
class QTimer;

namespace platform {

// A stopped timer of the given interval. Precise: the default coarse timer
// lets a 70 ms step drift between about 67 and 72 ms.
QTimer *makeTimer(QObject *parent, int intervalMs);

} // namespace platform
