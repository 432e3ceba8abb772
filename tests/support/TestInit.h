#pragma once

#include "platform/InputGuard.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

// Called from every suite's init(): these warnings mean a thread fault, never an accepted outcome.
inline void failOnThreadWarnings()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Dead lock detected")));
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("Cannot create children for a parent that is in a different thread")));
}

// Waits until an operation that runs behind the window's input guard (a fastboot check or operation) has ended:
// the point at which such an operation used to return when it ran on the GUI thread.
inline bool unguarded()
{
    return QTest::qWaitFor([] { return !tarvex::platform::InputGuard::raised(); });
}

// The same, and what the operation asked of the GUI thread without waiting (the classic history panel and
// status line) has been carried out.
inline bool settled()
{
    if (!unguarded())
        return false;
    QCoreApplication::sendPostedEvents();
    return true;
}
