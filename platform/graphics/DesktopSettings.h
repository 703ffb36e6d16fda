#pragma once
// The desktop's settings for mouse, caret, keyboard, wheel, screen fonts, screen saver and bell, as
// the system metrics and parameters report them.  The back end registers the desktop's; without a
// source (and under the test driver) they are those of a classic desktop.  This header is
// toolkit-free.
#include "platform/rtl/Types.h"

struct TDesktopSettings {
    Cardinal DoubleClickTime = 500;   // milliseconds between the clicks of a double click
    Cardinal CaretBlinkTime = 530;    // milliseconds the caret stays lit, and dark; 0: it does not blink
    Integer KeyboardDelay = 2;        // repeat delay, 0..3: 250 ms to 1 s in quarter seconds
    Integer KeyboardSpeed = 26;       // repeat rate, 0..31: 2.5 to 30 characters a second
    Integer WheelScrollLines = 3;     // lines a notch of the wheel scrolls
    Integer DoubleClickWidth = 4;     // pixels the second click of a double click may stray
    Integer DragWidth = 4;            // pixels the mouse moves with a button down before a drag starts
    bool FontSmoothing = false;       // screen fonts are drawn antialiased
    bool ScreenSaveActive = false;    // a screen saver starts when the desktop is left idle
    Integer ScreenSaveTimeout = 0;    // seconds of idleness before it starts
    bool WarningBeep = true;          // the bell sounds
};

// The keyboard's lock keys, whose lights the desktop keeps.
enum class TLockKey { CapsLock, NumLock, ScrollLock };

class TDesktopSettingsSource {
public:
    virtual ~TDesktopSettingsSource() = default;
    // Read afresh: the user may change them while the program runs.
    virtual TDesktopSettings Read() = 0;
    // Asks the desktop to take changed settings; false, changing nothing, when it does not take
    // every one of them (the desktop lets a program change some settings, or none).
    virtual bool Write(const TDesktopSettings&) { return false; }
    // Whether a lock key is on; false when the desktop does not tell (on is left alone).
    virtual bool ReadLockKey(TLockKey, bool&) { return false; }
    // Turns a lock key on or off; false when the desktop does not let a program.
    virtual bool WriteLockKey(TLockKey, bool) { return false; }
};
// Null: the classic desktop's settings.
void RegisterDesktopSettings(TDesktopSettingsSource* source);
TDesktopSettings DesktopSettings();
// Hands the settings to the source; false without one.
bool WriteDesktopSettings(const TDesktopSettings& settings);
// The lock key as the source tells it and sets it; false without one.
bool DesktopLockKey(TLockKey key, bool& on);
bool WriteDesktopLockKey(TLockKey key, bool on);

// The keyboard's repeat as the scales of the settings give it: the delay in milliseconds to the
// nearest quarter second (0..3) and the rate in characters a second to the nearest step (0..31).
Integer KeyboardDelayStep(Integer milliseconds);
Integer KeyboardSpeedStep(double charactersPerSecond);
// And back: the delay of a step in milliseconds, and the time between two repeats of a speed
// step in milliseconds (to the nearest); steps outside the scales are taken at their ends.
Integer KeyboardDelayMilliseconds(Integer step);
Integer KeyboardRepeatInterval(Integer step);
