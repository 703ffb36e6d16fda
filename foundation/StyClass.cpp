// The application object of the styled-control library: the pool timers it hands out.
#include "foundation/StyClass.h"

#include <unistd.h>

#include <cstring>

#include "foundation/StyIniCtrl.h"
#include "foundation/StyStrings.h"
#include "foundation/StySysIn.h"
#include "foundation/StyUnicode.h"
#include "platform/controls/WindowSystem.h"
#include "platform/controls/Messages.h"
#include "platform/forms/Forms.h"
#include "platform/services/UxTheme.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/GdiApi.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/InstanceLink.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysFormat.h"
#include "platform/services/SysInfo.h"

namespace {

// Keeps the state that the styled controls share across the process, and reports to them when it
// changes. At start-up a small named memory block, found by the instance name, decides whether
// this copy is the first; the first one fills the block and listens for data, while later ones can
// only send. Log entries pass from LogWrite through the size check and the mask to WriteLogLines,
// which opens the file anew for each entry. Timers are slots mapped to identifiers on one pool,
// and theme changes are passed down from the forms to their controls.
constexpr Word FirstTimerIdent = 0xFD00;   // slot i has the identifier $FD00 + i, i = 1 .. 250
// Four cells of four bytes, at offsets 0, 4, 8 and 12; CheckPreviousInstance fills them in the
// first copy.
constexpr Cardinal MappingSize = 16;
constexpr Cardinal MonitorPollInterval = 100;   // ms between looks for data sent by later copies

// Stores the lowest byte first whatever the machine's own order: 0x1234 becomes the bytes 34 12 00
// 00. GetCell must mirror this order.
void PutCell(Byte* block, int offset, Cardinal value)
{
    for (int i = 0; i < 4; ++i) block[offset + i] = static_cast<Byte>(value >> (8 * i));
}

Cardinal GetCell(const Byte* block, int offset)
{
    // Starts at the highest byte and shifts, so the bytes 34 12 00 00 give 0x1234 again.
    Cardinal value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | block[offset + i];
    return value;
}

}  // namespace

EStyOneInstError::EStyOneInstError(const String& cName, Byte aValue) : Exception(String())
{
    if (aValue == 0) SetMessage(cName + ":\rInvalid owner (<>TForm) or second instance on a form");
    else if (aValue == 1) SetMessage(cName + ":\rAlready one " + cName + " control in this project!");
}

IMPLEMENT_CLASS(TStyApplication, TComponent, nullptr)

TStyApplication::TStyApplication(TComponent*, const String& InstanceName) : TComponent(nullptr)
{
    // The owner argument is ignored and the base gets null, so no component frees this object. The
    // empty name makes SetLogName derive the log file from the program's name.
    SetLogName(String());
    CheckPreviousInstance(InstanceName);
    // The pool ticks every 50 ms, so AddTimer and AddTimerExt need intervals that are multiples of
    // 50.
    FTimerPool = new TStyTimerPool(nullptr, 50);
    FIniCtrl = new TStyIniCtrl(nullptr);
    // The system strip holds four cells across and three down: a strip of 52 x 39 gives cells of
    // 13 x 13. Without a strip both sizes stay 0.
    if (std::unique_ptr<TBitmap> checkBoxes = LoadBitmap(0, OBM_CHECKBOXES)) {
        FCheckWidth = checkBoxes->Width() / 4;
        FCheckHeight = checkBoxes->Height() / 3;
    }
}

TStyApplication::~TStyApplication()
{
    delete FIniCtrl;
    delete FTimerPool;
    // The timer's callback uses this object and its monitor, so it must not outlive them. An empty
    // list means that unregistering has already stopped it.
    if (!FDataReceivers.empty()) StopLayerTimer(&FDataReceivers);
}

// ---------------------------------------------------------------- previous running copy

void TStyApplication::CheckPreviousInstance(const String& InstanceName)
{
    // The name identifies both the memory block and the message server, so copies find each other
    // only when they arrive at the same name. The derived name is upper-cased; a name passed in is
    // used as it is.
    FInstanceName = InstanceName.IsEmpty() ? ExtractFileName(UnicodeUpperCase(ProgramFileName())) : InstanceName;
    FMapping = std::make_unique<TNamedMapping>(FInstanceName, MappingSize);
    // Without the block this copy counts as the first, but it has no monitor and hears no data.
    if (!FMapping->Valid()) {
        FMapping.reset();
        return;
    }
    Byte* block = FMapping->Memory();
    // A later copy just reads the first one's cell and leaves the block unchanged. It returns
    // before a monitor is made, so its MonitorHandle is -1.
    if (FMapping->AlreadyExisted()) {
        FIsPrevRunning = true;
        FPreviouseAppWin = GetCell(block, 4);
        return;
    }
    // The process stands for its module, its application window and its monitor window.
    FMonitor = std::make_unique<TLocalMessageServer>(FInstanceName,
                                                     [this](const std::vector<Byte>& data) { ReceiveData(data); });
    const Cardinal process = static_cast<Cardinal>(::getpid());
    PutCell(block, 0, process);
    PutCell(block, 4, process);
    PutCell(block, 8, 0);   // no main form exists yet
    // Zero tells readers of the block that nobody is listening.
    PutCell(block, 12, FMonitor->Listening() ? process : 0);
}

int TStyApplication::MonitorHandle() const
{
    return FMonitor ? FMonitor->Handle() : -1;
}

void TStyApplication::SendDataToPrevApp(const void* AData, Integer ASize)
{
    if (!FIsPrevRunning) throw EInvalidOperation("No previous app instance running.");
    SendLocalMessage(FInstanceName, AData, static_cast<Cardinal>(ASize));
}

void TStyApplication::ReceiveData(const std::vector<Byte>& Data)
{
    // Delivery walks the copy from the newest receiver to the oldest, so a receiver removed on the
    // way still gets this data.
    const std::vector<TStyOnReceiveData> receivers = FDataReceivers;   // a receiver may unregister
    for (auto it = receivers.rbegin(); it != receivers.rend(); ++it)
        if (*it) (*it)(this, Data.data(), static_cast<Integer>(Data.size()));
}

// The monitor looks for data while someone listens for it.
void TStyApplication::RegisterDataReceiver(const TStyOnReceiveData& AReceiver)
{
    // A receiver registered twice is kept once, so one UnregisterDataReceiver is enough to remove
    // it.
    for (const TStyOnReceiveData& receiver : FDataReceivers)
        if (receiver == AReceiver) return;
    FDataReceivers.push_back(AReceiver);
    // The list's address serves as the timer's key, and the same key stops it. Testing for size 1
    // starts the timer with the first receiver and not again for later ones.
    if (FDataReceivers.size() == 1 && FMonitor)
        StartLayerTimer(&FDataReceivers, MonitorPollInterval, [this] { FMonitor->HandlePending(); });
}

void TStyApplication::UnregisterDataReceiver(const TStyOnReceiveData& AReceiver)
{
    for (auto it = FDataReceivers.begin(); it != FDataReceivers.end(); ++it)
        if (*it == AReceiver) {
            FDataReceivers.erase(it);
            if (FDataReceivers.empty()) StopLayerTimer(&FDataReceivers);
            return;
        }
}

// ---------------------------------------------------------------- log

void TStyApplication::SetLogName(const String& Value)
{
    String name = IsBlank(Value) ? ChangeFileExt(ProgramFileName(), ".LOG") : Value;
    if (IsBlank(ExtractFileExt(name))) name += ".LOG";
    // With any prefix but ppFixed the folder part of the name is dropped and replaced by the
    // prefix folder.
    FLogName = FLogPrefix == ppFixed ? name : PathForPrefix(FLogPrefix, true) + ExtractFileName(name);
}

void TStyApplication::SetLogPrefix(TStyPathPrefix Value)
{
    FLogPrefix = Value;
    // Running the present name through SetLogName moves it to the new prefix folder. A change to
    // ppFixed keeps the path as it stands.
    SetLogName(FLogName);
}

std::vector<String> TStyApplication::HeaderLines()
{
    const TDateTime now = Now();
    std::vector<String> lines{String(), "LogFile started: " + DateToStr(now) + " " + TimeToStr(now),
                              "Application    : " + (Application ? Application->Title() : String()),
                              "Path/ExeName   : " + ProgramFileName()};
    if (!IsBlank(FVersion)) lines.push_back("Version        : " + FVersion);
    // The handler's lines land between the program's details and the row of stars.
    if (OnHeaderWrite) {
        TStringList extra;
        OnHeaderWrite(this, extra);
        for (Integer i = 0; i < extra.Count(); ++i) lines.push_back(extra[i]);
    }
    lines.push_back(CharString(u'*', 80));
    lines.push_back(String());
    lines.push_back("Entries:");
    return lines;
}

void TStyApplication::WriteLogLines(const std::vector<String>& Lines, bool Restart)
{
    try {
        // A missing file has to be created, since the other mode opens an existing one.
        const bool rewrite = Restart || !FileExists(FLogName);
        TFileStream file(FLogName, rewrite ? fmCreate : fmOpenReadWrite);
        file.Seek(0, soFromEnd);
        for (const String& line : Lines) {
            const std::string bytes = line.ToUtf8() + "\n";
            file.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
        }
        // Set after all lines are written, so when the first write fails, the next entry still
        // counts as the first and gets the header and the clearing again.
        FUpdate = 1;
    } catch (const EStreamError&) {
        // a log that cannot be written drops the entry
    }
}

void TStyApplication::LogWrite(const String& aValue)
{
    bool restart = false;   // by the size limit
    // Limits below 101, the default -1 among them, switch the check off. The size is taken before
    // the new entry is added, so the file may pass the limit by what one call writes.
    if (FLogMaxSize >= 101 && FileSizeOf(FLogName) > FLogMaxSize) {
        bool cancel = false;
        if (OnMaxLogSize) OnMaxLogSize(this, FLogName, cancel);
        // Cancelling drops the entry itself, not just the clearing or backup.
        if (cancel) return;
        if (FlogAction == laClearLog) restart = true;
        if (FlogAction == laBackupLog) {
            // Takes the first free number: with app.l0 and app.l1 present, app.LOG becomes app.l2.
            for (int i = 0;; ++i) {
                const String backup = ChangeFileExt(FLogName, ".l" + IntToStr(i));
                if (FileExists(backup)) continue;
                RenameFile(FLogName, backup);
                break;
            }
            // let the program's windows catch up after the rename; a program without windows has none
            if (Application && WindowSystemRegistered()) Application->ProcessMessages();
            restart = true;
        }
    }
    const bool firstWrite = FUpdate == 0;
    std::vector<String> lines;
    // This must come before the next line sets restart. A restart caused by the size limit always
    // brings a header, while clearing on the first write brings one only with aoLogHeader.
    if (restart || (FOptions.Contains(aoLogHeader) && firstWrite)) lines = HeaderLines();
    if (firstWrite && FOptions.Contains(aoLogAlwaysClear)) restart = true;
    if (aValue == "#CR") {
        lines.push_back(String());
    } else if (aValue == "#Line") {
        lines.push_back(CharString(u'*', 80));
    } else if (aValue == "#Header") {
        for (const String& line : HeaderLines()) lines.push_back(line);
    } else {
        // Only text entries are counted; the three # commands leave the numbering alone.
        ++FCounter;
        String entry;
        // Each mask character adds its part in mask order, and characters without a meaning or
        // with their option off add nothing. With the mask "#tdl" and only aoLogNr of the three
        // set, the seventh entry "Ready" reads "00007: Ready".
        for (char16_t ch : FMask.u16()) {
            if (ch == u'#' && FOptions.Contains(aoLogNr)) entry += Format("%.5d: ", {FCounter});
            else if (ch == u't' && FOptions.Contains(aoLogTime)) entry += " [" + TimeToStr(Now()) + "]";
            else if (ch == u'd' && FOptions.Contains(aoLogDate)) entry += " [" + DateToStr(Now()) + "]";
            else if (ch == u'l') entry += aValue;
        }
        lines.push_back(entry);
    }
    WriteLogLines(lines, restart);
}

void TStyApplication::LogException(TComponent* Sender)
{
    // Works only while an exception is being handled, so call it from a catch block; elsewhere
    // there is nothing to log and it returns.
    std::exception_ptr current = std::current_exception();
    if (!current) return;
    // The address is the exception object's: where it was raised is not known here.
    String message;
    const void* address = nullptr;
    try {
        // Throwing the exception again is the way to learn its type. The library's Exception is
        // tried first because its text comes from Message().
        std::rethrow_exception(current);
    } catch (const Exception& e) {
        message = e.Message();
        address = &e;
    } catch (const std::exception& e) {
        message = e.what();
        address = &e;
    }
    String text = Format("%s, Address: %p", {message, address});
    if (Sender && !Sender->Name().IsEmpty()) text = Sender->ClassName() + " (Name: " + Sender->Name() + "): " + text;
    else if (Sender) text = Sender->ClassName() + ": " + text;
    LogWrite(text);
}

void TStyApplication::HandleException(TObject* Sender, Exception& E)
{
    bool cancel = false;
    // The handler sees the exception before it is logged or shown, and cancelling prevents both.
    if (OnException) OnException(Sender, E, cancel);
    if (cancel) return;
    // A Sender that is no component becomes null here, and the entry then carries no class or
    // name.
    if (FOptions.Contains(aoLogException)) LogException(dynamic_cast<TComponent*>(Sender));
    if (Application) Application->ShowException(E);
}

// ---------------------------------------------------------------- editors, themes, stopwatch

void TStyApplication::SetEditMode(TStyEditModes Value)
{
    // Setting the same mode again raises no event.
    if (Value == FEditMode) return;
    FEditMode = Value;
    if (OnEditModeChange) OnEditModeChange(this);
}

bool TStyApplication::XPThemesSupported() const
{
    return ThemeServicesAvailable() && IsThemeActive();
}

bool TStyApplication::UseXPThemes() const
{
    return FUseXPThemes && ThemeServicesAvailable() && IsAppThemed();
}

void TStyApplication::SetUseXPThemes(bool Value)
{
    // Turning the flag on needs an active theme, while turning it off always works. The flag
    // starts as true, so UseXPThemes asks the system again on each call.
    if (Value == FUseXPThemes || (Value && !XPThemesSupported())) return;
    FUseXPThemes = Value;
}

bool TStyApplication::GetThemeModeSupported(TStyThemeMode Value) const
{
    if (Value == ttmNone) return true;
    if (Value == ttmPlatform) return ThemeServicesAvailable();
    return false;
}

void TStyApplication::STWStart()
{
    FStartTime = std::chrono::steady_clock::now();
}

Extended TStyApplication::STWStopExt()
{
    // The steady clock is not moved by changes of the system time. The start is not reset, so
    // repeated calls give growing times from the same STWStart.
    return std::chrono::duration<Extended>(std::chrono::steady_clock::now() - FStartTime).count();
}

Integer TStyApplication::STWStop()
{
    // The fraction is cut off, not rounded: 1.2345 seconds give 1234.
    return static_cast<Integer>(STWStopExt() * 1000);
}

bool TStyApplication::QuitWindows(Byte Mode)
{
    const TSessionEnd how = Mode == 0 ? TSessionEnd::ShutDown : Mode == 1 ? TSessionEnd::Restart : TSessionEnd::LogOff;
    // A refused request leaves the program running.
    if (!EndDesktopSession(how)) return false;
    Application->Terminate();
    return true;
}

namespace {

// WM_THEMECHANGED to the windowed controls at any depth whose window exists.
void TellWindowedControls(TWinControl* parent)
{
    for (Integer i = 0; i < parent->ControlCount(); ++i)
        if (auto* child = dynamic_cast<TWinControl*>(parent->Controls(i))) {
            if (child->HandleAllocated()) child->Perform(WM_THEMECHANGED);
            // The descent goes on below a control without a window too; only the message to that
            // control is left out.
            TellWindowedControls(child);
        }
}

}  // namespace

void TStyApplication::SetThemeGlobalMode(TStyThemeMode Value)
{
    if (Value == FGlobalThemeMode) return;
    FGlobalThemeMode = Value;
    DoThemeChange();
}

void TStyApplication::SetUseXPThemesStyOnly(bool Value)
{
    if (Value == FStyOnly) return;
    // Stored before DoThemeChange, which reads the flag to decide whether the forms themselves get
    // WM_THEMECHANGED.
    FStyOnly = Value;
    if (!Value || FGlobalThemeMode == ttmPlatform) return;
    SetThemeAppProperties(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS);
    DoThemeChange();
}

void TStyApplication::DoThemeChange()
{
    if (!Screen) return;
    for (Integer i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* form = Screen->Forms(i);
        form->Perform(UM_THEMECHANGED);
        // Hidden forms get the first message and nothing for their controls.
        if (!form->Visible()) continue;
        TMessage message{UM_THEMECHANGED, 0, 0, 0};
        form->Broadcast(message);
        TellWindowedControls(form);
        if (!FStyOnly) form->Perform(WM_THEMECHANGED);
    }
}

String TStyApplication::UnicodeTitle() const
{
    return Application ? Application->Title() : String();
}

void TStyApplication::SetUnicodeTitle(const String& Value)
{
    if (Application) Application->SetTitle(Value);
}

TBitmap* TStyApplication::GetBrushBitmap(TColor aColor)
{
    // White is painted once. Later colours touch only the cells where x + y is odd, so (0, 0)
    // stays white and (1, 0) takes the colour.
    if (!FPatternBitmap) {
        FPatternBitmap = std::make_unique<TBitmap>(8, 8);
        for (Integer y = 0; y < 8; ++y)
            for (Integer x = 0; x < 8; ++x) FPatternBitmap->Canvas().SetPixel(x, y, clWhite);
    }
    if (aColor != FLastColor) {
        for (Integer y = 0; y < 8; ++y)
            for (Integer x = 0; x < 8; ++x)
                if ((x + y) % 2 == 1) FPatternBitmap->Canvas().SetPixel(x, y, aColor);
        FLastColor = aColor;
    }
    // The caller gets the shared bitmap, which the next call with another colour repaints; copy it
    // to keep a pattern.
    return FPatternBitmap.get();
}

TBitmap* TStyApplication::PatternBitmap()
{
    if (!FMonoPattern) {
        FMonoPattern = std::make_unique<TBitmap>(8, 8);
        // The copy keeps this pattern black when the shared bitmap changes colour. Making it
        // leaves the shared one black.
        FMonoPattern->Assign(*GetBrushBitmap(clBlack));
    }
    return FMonoPattern.get();
}

void TStyApplication::SetCheckBitmap(TBitmap* Value)
{
    if (!FCheckBitmap) FCheckBitmap = std::make_unique<TBitmap>();
    FCheckBitmap->Assign(Value);
}

Integer TStyApplication::CheckCustomWidth() const
{
    // Division drops the remainder: a strip 80 wide gives cells of 13.
    return FCheckBitmap ? FCheckBitmap->Width() / 6 : 0;
}

Integer TStyApplication::CheckCustomHeight() const
{
    return FCheckBitmap ? FCheckBitmap->Height() : 0;
}

bool InvalidSingleInstance(TComponent* Component, TClass Class, bool AllowDataModule)
{
    const bool isForm = Component && Component->InheritsFrom(TCustomForm::StaticClass());
    const bool isDataModule = Component && Component->ClassNameIs("TDataModule");
    if (!Component || (!isForm && (!AllowDataModule || !isDataModule))) return true;
    if (!Class) return false;
    int count = 0;
    // Descendants of the class count too. One instance is accepted, so a component already owned
    // by the form can pass the check for itself.
    for (Integer i = 0; i < Component->ComponentCount(); ++i)
        if (Component->Components(i)->InheritsFrom(Class)) ++count;
    return count >= 2;
}

String TStyApplication::GetDefaultRegPath() const
{
    String path = "Software\\";
    if (!IsBlank(FCompany)) path += AddBackslash(FCompany);
    const String title = Application ? Application->Title() : String();
    path += AddBackslash(IsBlank(title) ? ProgramFileName() : title);
    if (!IsBlank(FVersion)) path += AddBackslash(FVersion);
    return path;
}

Integer TStyApplication::FreeTimerSlot() const
{
    for (size_t i = 0; i < FTimerSlots.size(); ++i)
        if (!FTimerSlots[i]) return static_cast<Integer>(i);
    return -1;
}

Word TStyApplication::AddTimer(Word wInterval, const TNotifyEvent& CallProc)
{
    Integer slot = FreeTimerSlot();
    // Zero can signal failure because the identifiers in use start at 0xFD01.
    if (slot < 0) return 0;
    // Slot 0 gives 0xFD01 and slot 249 gives 0xFDFA; RemoveTimer reverses this sum.
    Word ident = static_cast<Word>(FirstTimerIdent + slot + 1);
    FTimerPool->AddTimer(ident, wInterval, CallProc);
    // Marked after the pool has accepted the timer, so an exception over the interval leaves the
    // slot free.
    FTimerSlots[static_cast<size_t>(slot)] = true;
    return ident;
}

Word TStyApplication::AddTimerExt(Word wInterval, Integer iCallCount, const TNotifyEvent& CallProc, bool bEnabled)
{
    Integer slot = FreeTimerSlot();
    if (slot < 0) return 0;
    Word ident = static_cast<Word>(FirstTimerIdent + slot + 1);
    FTimerPool->AddTimerExt(ident, wInterval, CallProc, bEnabled, iCallCount);
    FTimerSlots[static_cast<size_t>(slot)] = true;
    return ident;
}

void TStyApplication::RemoveTimer(Word Ident)
{
    // Foreign identifiers stop here, which keeps the slot index below within 0 .. 249.
    if (Ident <= FirstTimerIdent || Ident > FirstTimerIdent + FTimerSlots.size()) return;
    FTimerPool->RemoveTimer(Ident);
    FTimerSlots[static_cast<size_t>(Ident - FirstTimerIdent - 1)] = false;
}

TStyTimerItem* TStyApplication::GetTimer(Word Ident) const
{
    return FTimerPool->GetTimer(Ident);
}

TCustomStyleServices& CurrentStyleServices()
{
    return StyleServices();   // the system style is the only one there is
}

bool CustomStyleActive()
{
    return TStyleManager::IsCustomStyleActive();
}

// Made before any window and freed at the end of the program, after the objects of the library
// made after it (the global container starts it first).
TStyApplication* StyApplication()
{
    // Nothing the constructor calls may call StyApplication() itself, because entering a local
    // static's initialisation again is undefined.
    static const std::unique_ptr<TStyApplication> application = std::make_unique<TStyApplication>(nullptr);
    return application.get();
}
