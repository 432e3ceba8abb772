#pragma once

#include "FakeTools.h"
#include "myfunction/keptsettings.h"

#include <QDir>
#include <QStringList>

// A folder chosen in an earlier run, kept in tarvex.ini of the working folder: holding the fake `tools`, which then
// leave PATH, or gone (the fakes stay on PATH). False when it could not be made so.
inline bool keepfolder(const QString &folder, bool gone, FakeTools &fakes, const QStringList &tools)
{
    if (!QDir().mkpath(folder) || !tarvex::myfunction::keepadbfolder(folder))
        return false;
    if (gone)
        return QDir(folder).removeRecursively();
    for (const QString &tool : tools) {
        if (!FakeTools::copyInto(folder, tool))
            return false;
        fakes.remove(tool);
    }
    return true;
}
