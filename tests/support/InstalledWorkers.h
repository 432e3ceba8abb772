#pragma once

#include "platform/Workers.h"

// A worker registry installed for its lifetime, as the entry installs its own; its destruction drains.
class InstalledWorkers : public tarvex::platform::Workers
{
public:
    explicit InstalledWorkers(std::chrono::milliseconds grace = defaultGrace) : Workers(grace)
    {
        tarvex::platform::setWorkers(this);
    }
};
