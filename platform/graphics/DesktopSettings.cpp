/*
 * Passes desktop settings and lock keys between callers and one registered source, and converts
 * keyboard repeat values between steps and real units. Without a source, reads give the defaults
 * and the other calls return false.
 */
#include "platform/graphics/DesktopSettings.h"

#include <algorithm>
#include <cmath>

namespace {
// Not owned here, so it must live until another source or null is registered.
TDesktopSettingsSource* gSource = nullptr;
}

void RegisterDesktopSettings(TDesktopSettingsSource* source) { gSource = source; }

TDesktopSettings DesktopSettings() { return gSource ? gSource->Read() : TDesktopSettings(); }

bool WriteDesktopSettings(const TDesktopSettings& settings) { return gSource && gSource->Write(settings); }

bool DesktopLockKey(TLockKey key, bool& on) { return gSource && gSource->ReadLockKey(key, on); }

bool WriteDesktopLockKey(TLockKey key, bool on) { return gSource && gSource->WriteLockKey(key, on); }

Integer KeyboardDelayStep(Integer milliseconds)
{
    // step n waits (n + 1) quarter seconds
    return std::clamp(static_cast<Integer>(std::nearbyint((milliseconds - 250) / 250.0)), 0, 3);
}

Integer KeyboardDelayMilliseconds(Integer step) { return (std::clamp(step, 0, 3) + 1) * 250; }

Integer KeyboardSpeedStep(double charactersPerSecond)
{
    // steps 0..31 run evenly from 2.5 to 30 characters a second
    return std::clamp(static_cast<Integer>(std::nearbyint((charactersPerSecond - 2.5) * 31 / 27.5)), 0, 31);
}

// Step 26 is about 25.56 characters a second, which gives 39 ms.
Integer KeyboardRepeatInterval(Integer step)
{
    const double charactersPerSecond = 2.5 + std::clamp(step, 0, 31) * 27.5 / 31;
    return static_cast<Integer>(std::nearbyint(1000 / charactersPerSecond));
}
