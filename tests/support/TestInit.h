#pragma once

#include <QRegularExpression>
#include <QTest>

// Called from every suite's init(): these warnings mean a thread fault, never an accepted outcome.
inline void failOnThreadWarnings()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Dead lock detected")));
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("Cannot create children for a parent that is in a different thread")));
}
