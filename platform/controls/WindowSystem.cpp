/*
 * Holds the program's registered toolkit back end, pop-up support and timer clock as bare pointers
 * it does not own, and routes layer timers to the clock when one is installed, otherwise to the
 * window system. It also works out the file name a save dialog's choice stands for. A window
 * system must be registered before WindowSystem() is called, which throws otherwise.
 */
#include "platform/controls/WindowSystem.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"

namespace {
TWindowSystem* gSystem = nullptr;
TTimerClock* gClock = nullptr;
}  // namespace

TWindowSystem& WindowSystem()
{
    if (!gSystem) throw EInvalidOperation("No window system");
    return *gSystem;
}

void RegisterWindowSystem(TWindowSystem* system) { gSystem = system; }

TWindowSystem::~TWindowSystem()
{
    // A system registered later in its place stays registered when the old one is destroyed.
    if (gSystem == this) gSystem = nullptr;
}

namespace {

// The extensions the patterns of a filter name one each ("*.txt;*.lst"), in order: not "*.*",
// "*" or "*.xl?".
std::vector<String> PatternExtensions(const String& patterns)
{
    std::vector<String> extensions;
    // String positions are 1-based: in "*.txt;*.lst" the first scan stops at 6, the separator, and
    // the next starts at 7.
    for (Integer from = 1; from <= patterns.Length();) {
        Integer to = from;
        while (to <= patterns.Length() && patterns[to] != u';') ++to;
        const String pattern = Trim(Copy(patterns, from, to - from));
        const String extension = Copy(pattern, 3);
        if (Copy(pattern, 1, 2) == "*." && !extension.IsEmpty() && Pos("*", extension) == 0 && Pos("?", extension) == 0)
            extensions.push_back(extension);
        from = to + 1;
    }
    return extensions;
}

}  // namespace

String TFileDialogRequest::SavedName(const String& chosen, int filterIndex) const
{
    std::vector<String> extensions;
    if (filterIndex >= 1 && filterIndex <= static_cast<int>(Filters.size()))
        extensions = PatternExtensions(Filters[size_t(filterIndex - 1)].second);
    const String defaultExt = !DefaultExt.IsEmpty() && DefaultExt[1] == u'.' ? Copy(DefaultExt, 2) : DefaultExt;
    const bool filterHasIt = std::any_of(extensions.begin(), extensions.end(), [&](const String& e) { return AnsiSameText(e, defaultExt); });
    // With the filter "*.txt;*.lst", a default of "lst" is kept, while "dam" gives way to "txt",
    // the first listed.
    const String format = extensions.empty() || filterHasIt ? defaultExt : extensions.front();
    if (format.IsEmpty()) return chosen;
    extensions.push_back(format);
    // The length test keeps the Copy start at 1 or more: "a.txt" with "txt" compares from position
    // 2, ".txt".
    for (const String& e : extensions)
        if (chosen.Length() > e.Length() && AnsiSameText(Copy(chosen, chosen.Length() - e.Length()), "." + e)) return chosen;
    return chosen + "." + format;
}

namespace {
TPopupWindows* gPopups = nullptr;
}  // namespace

void RegisterPopupWindows(TPopupWindows* popups) { gPopups = popups; }
TPopupWindows* PopupWindows() { return gPopups; }
bool WindowSystemRegistered() { return gSystem != nullptr; }

void SetTimerClock(TTimerClock* clock)
{
    gClock = clock;
    SetTickClock(clock);
}

bool TimerClockInstalled() { return gClock != nullptr; }

void StartLayerTimer(const void* key, Cardinal interval, std::function<void()> fire)
{
    if (gClock) gClock->Start(key, interval, std::move(fire));
    else WindowSystem().StartTimer(key, interval, std::move(fire));
}

void StopLayerTimer(const void* key)
{
    // Unlike starting, stopping without a clock or window system does nothing instead of throwing,
    // so late destructors can call it.
    if (gClock) gClock->Stop(key);
    else if (gSystem) gSystem->StopTimer(key);
}
