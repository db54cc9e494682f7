// SPDX-License-Identifier: MIT
#include "journal.h"

#include <QLoggingCategory>

namespace platform {

void keepJournalQuiet()
{
    // Rules set by this call replace those of any earlier setFilterRules() call.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.accessibility.atspi=false"));
}

} // namespace platform
