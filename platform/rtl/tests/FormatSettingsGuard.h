#pragma once
// The program's number and date settings set for a test and put back after it: texts the test pins
// spell numbers and months as these settings do, whatever locale the tests run under.
#include "platform/rtl/SysFormat.h"

class TFormatSettingsGuard {
public:
    explicit TFormatSettingsGuard(const TFormatSettings& settings = TFormatSettings::English()) : FSaved(FormatSettings)
    {
        FormatSettings = settings;
    }
    ~TFormatSettingsGuard() { FormatSettings = FSaved; }
    TFormatSettingsGuard(const TFormatSettingsGuard&) = delete;
    TFormatSettingsGuard& operator=(const TFormatSettingsGuard&) = delete;

private:
    TFormatSettings FSaved;
};
