#pragma once

// A phone's apps for the fake adb's package table, one of each state, the user's own and the phone's, and the rows
// both front-ends list them as; the listings one reading of the list asks: the same for both front-ends' suites.

#include "FakeTools.h"

#include <QList>
#include <QStringList>

inline const QList<FakeTools::Package> phoneapps{
    {QStringLiteral("jp.naver.line.android"), QStringLiteral("enabled"), true},
    {QStringLiteral("com.sec.android.app.sbrowser"), QStringLiteral("enabled"), false},
    {QStringLiteral("com.example.Game"), QStringLiteral("disabled"), true},
    {QStringLiteral("com.samsung.android.bixby.agent"), QStringLiteral("disabled"), false},
    {QStringLiteral("com.facebook.appmanager"), QStringLiteral("removed"), false},
};

// The user's apps first, then the phone's own, each by name; the mark of an app that is not enabled.
inline const QStringList phoneapprows{
    QStringLiteral("com.example.Game（無効）"), QStringLiteral("jp.naver.line.android"),
    QStringLiteral("com.facebook.appmanager（削除済み）"), QStringLiteral("com.samsung.android.bixby.agent（無効）"),
    QStringLiteral("com.sec.android.app.sbrowser")};

// The four listings of one reading, in order, on the device `serial`.
inline QList<FakeTools::Call> applistings(const QString &serial)
{
    QList<FakeTools::Call> calls;
    for (const char *flags : {"-u", "", "-d", "-3 -u"})
        calls << FakeTools::Call{QStringLiteral("adb"), QStringList{QStringLiteral("-s"), serial} +
                                                            QString::fromLatin1("shell pm list packages %1 --user 0")
                                                                .arg(QLatin1String(flags))
                                                                .split(QLatin1Char(' '), Qt::SkipEmptyParts)};
    return calls;
}
