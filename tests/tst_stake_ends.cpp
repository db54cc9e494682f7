// SPDX-License-Identifier: MIT
// The stake buttons at the ends of the wide type. The box never reads past
// the number limit, but the rule takes any wide value and must not overflow.

#include "leadingnumber.h"
#include "rules.h"

#include <QtTest>

#include <cstdint>
#include <limits>

class tst_stake_ends : public QObject
{
    Q_OBJECT

private slots:
    void step_data()
    {
        using L = std::numeric_limits<std::int64_t>;
        QTest::addColumn<qint64>("stake");
        QTest::addColumn<int>("stock");
        QTest::addColumn<qint64>("down");
        QTest::addColumn<qint64>("up");
        QTest::newRow("widest") << qint64{L::max()} << 50 << qint64{L::max() - 1} << qint64{50};
        QTest::newRow("most negative") << qint64{L::min()} << 50 << qint64{1} << qint64{L::min() + 1};
        QTest::newRow("limit") << qint64{platform::kNumberLimit} << 32767 << qint64{platform::kNumberLimit - 1}
                               << qint64{32767};
        QTest::newRow("minus limit") << qint64{-platform::kNumberLimit} << 32767 << qint64{1}
                                     << qint64{-platform::kNumberLimit + 1};
    }

    void step()
    {
        QFETCH(qint64, stake);
        QFETCH(int, stock);
        QFETCH(qint64, down);
        QFETCH(qint64, up);
        const auto s = static_cast<rules::Count>(stock);
        QCOMPARE(rules::stakeStep(stake, rules::StakeStep::Down, s), down);
        QCOMPARE(rules::stakeStep(stake, rules::StakeStep::Up, s), up);
    }
};

QTEST_MAIN(tst_stake_ends)
#include "tst_stake_ends.moc"
