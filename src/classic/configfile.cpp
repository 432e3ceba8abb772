#include "classic/configfile.h"

#include "classic/report.h"
#include "myfunction/config.h"

#include <QDateTime>

namespace tarvex::classic {

std::optional<platform::json::Json> getconfigjson()
{
    return myfunction::readconfigjson(configpath);
}

void createconfigjson()
{
    myfunction::startcheck(myfunction::DefaultSet::Classic, configpath, addlog);
}

void createlog()
{
    // The text area's own end-of-text line feed follows the last entry's.
    myfunction::writehistoryexport(historytext() + QLatin1Char('\n'), QDateTime::currentDateTime());
}

} // namespace tarvex::classic
