/*
 * Sends window messages to the extended controls through Perform and checks the reply, the
 * control's state or a shared text log. Small derived classes give the tests a way to the hint
 * fields and override the protected hooks for dialog codes, background and enabled state. The log
 * is one string for all of them, so a test clears it just before the messages it wants to record.
 * The same expectations are run on several kinds of control, windowed and windowless, because they
 * must behave alike. The last test looks at the passing state of painting on glass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editcontrols/EcExControls.h"
#include "editcontrols/EcExExtCtrls.h"
#include "editcontrols/EcExMask.h"
#include "editcontrols/EcThemes.h"
#include "platform/graphics/Bitmaps.h"

namespace {

// Entries are appended as the calls come in, so comparing one string checks both what happened and
// in what order.
std::string Log;

// A parent that notes the notifications its children pass up.
class TLoggingParent : public TWinControl {
public:
    using TWinControl::TWinControl;
    void WndProc(TMessage& m) override
    {
        // Noted before the inherited handling, so the entry marks the moment the message arrives.
        if (m.Msg == CM_MOUSEENTER) Log += "parent hears enter;";
        if (m.Msg == CM_MOUSELEAVE) Log += "parent hears leave;";
        TWinControl::WndProc(m);
    }
};

class TProbe : public TEcExCustomControl {
public:
    using TEcExCustomControl::TEcExCustomControl;
    // Codes that GetDlgCode puts into the set and takes out of it; a test may change them between
    // two messages.
    TDialogCodes Add, Remove;
    bool Erases = false;
    void SetHintLook(TColor color, THintWindowClass windowClass)
    {
        FHintColor = color;
        FHintWindowClass = windowClass;
    }
    // MouseOver is read inside the event, which shows whether the flag has already changed when
    // the event fires.
    void Entered(TObject*) { Log += MouseOver() ? "enter over;" : "enter not over;"; }
    void Left(TObject*) { Log += MouseOver() ? "leave over;" : "leave not over;"; }

protected:
    void GetDlgCode(TDialogCodes& codes) override
    {
        // The set is changed in place, one code at a time. A code in both Add and Remove ends up
        // removed, since the exclusion comes second.
        for (TDialogCode c : {dcWantAllKeys, dcWantArrows, dcWantChars, dcButton, dcHasSetSel, dcWantTab, dcNative}) {
            if (Add.Contains(c)) codes.Include(c);
            if (Remove.Contains(c)) codes.Exclude(c);
        }
    }
};

class TGraphicProbe : public TEcExGraphicControl {
public:
    using TEcExGraphicControl::TEcExGraphicControl;
    void SetHintLook(TColor color, THintWindowClass windowClass)
    {
        FHintColor = color;
        FHintWindowClass = windowClass;
    }
};

class TMaskEditProbe : public TEcExCustomMaskEdit {
public:
    using TEcExCustomMaskEdit::TEcExCustomMaskEdit;
    void SetHintLook(TColor color, THintWindowClass windowClass)
    {
        FHintColor = color;
        FHintWindowClass = windowClass;
    }
};

// A class other than THintWindow, so that a replaced hint window class can be told from the
// proposed one.
class TOtherHintWindow : public THintWindow {
    DECLARE_CLASS(TOtherHintWindow, THintWindow)
public:
    using THintWindow::THintWindow;
};
IMPLEMENT_CLASS(TOtherHintWindow, THintWindow, NewComponent<TOtherHintWindow>)

// Paints its own background in red and says it erased.
class TRedBackground : public TEcExCustomControl {
public:
    using TEcExCustomControl::TEcExCustomControl;

protected:
    bool PaintBackground(TCanvas& canvas, std::intptr_t) override
    {
        // The brush is still red when this returns, which lets the erase test see that the canvas
        // is restored around the hook.
        canvas.Brush().SetColor(clRed);
        canvas.FillRect(Rect(0, 0, 4, 4));
        return true;
    }
};

TEST(EcExControls, MouseEnterAndLeaveAroundTheBaseClass)
{
    TLoggingParent parent(nullptr);
    TProbe probe(nullptr);
    probe.SetParent(&parent);
    probe.OnMouseEnter = TNotifyEvent(&probe, &TProbe::Entered);
    probe.OnMouseLeave = TNotifyEvent(&probe, &TProbe::Left);
    Log.clear();
    probe.Perform(CM_MOUSEENTER);
    EXPECT_TRUE(probe.MouseOver());
    probe.Perform(CM_MOUSELEAVE);
    EXPECT_FALSE(probe.MouseOver());
    // On entering, the control's own event comes before the parent is told; on leaving, the parent
    // hears first. The flag is already on in the first event and already off in the last.
    EXPECT_EQ(Log, "enter over;parent hears enter;parent hears leave;leave not over;");
    probe.SetParent(nullptr);
}

// What a control's events see of MouseOver.
struct TOverLog : TObject {
    // Asks the control under test for its MouseOver, so one log class serves controls with
    // different bases.
    std::function<bool()> Over;
    void Entered(TObject*) { Log += Over() ? "enter over;" : "enter not over;"; }
    void Left(TObject*) { Log += Over() ? "leave over;" : "leave not over;"; }
};

// Runs one enter and one leave on a fresh control of class C inside a logging parent and returns
// what was logged. C needs a constructor that takes an owner, a public MouseOver and both mouse
// events.
template <class C>
std::string MouseEnterAndLeaveOf()
{
    TLoggingParent parent(nullptr);
    C probe(nullptr);
    probe.SetParent(&parent);
    TOverLog log;
    log.Over = [&probe] { return probe.MouseOver(); };
    probe.OnMouseEnter = TNotifyEvent(&log, &TOverLog::Entered);
    probe.OnMouseLeave = TNotifyEvent(&log, &TOverLog::Left);
    Log.clear();
    probe.Perform(CM_MOUSEENTER);
    probe.Perform(CM_MOUSELEAVE);
    probe.SetParent(nullptr);
    return Log;
}

TEST(EcExControls, ThePanelAndTheWindowlessControlTellMouseEnterAndLeaveAlike)
{
    const std::string expected = "enter over;parent hears enter;parent hears leave;leave not over;";
    EXPECT_EQ(MouseEnterAndLeaveOf<TEcExPanel>(), expected);
    EXPECT_EQ(MouseEnterAndLeaveOf<TEcExGraphicControl>(), expected);
}

TEST(EcExControls, DialogCodesAsASet)
{
    EXPECT_EQ(ShiftToKeyData({ssAlt, ssShift}), 0x28000000);
    EXPECT_EQ(DlgcToDialogCodes(DLGC_WANTARROWS | DLGC_WANTTAB), (TDialogCodes{dcWantArrows, dcWantTab}));
    // dcNative adds no bit to the result; in the set it only says that the window's own answer
    // stands.
    EXPECT_EQ(DialogCodesToDlgc({dcWantAllKeys, dcButton, dcNative}), DLGC_WANTALLKEYS | DLGC_BUTTON);

    TProbe probe(nullptr);
    // The untouched answer is the reference for the checks below, so they don't depend on which
    // bits the window reports.
    const std::intptr_t native = probe.Perform(WM_GETDLGCODE);
    probe.Add = {dcWantArrows};   // the native bit stays: the window's answer is kept
    EXPECT_EQ(probe.Perform(WM_GETDLGCODE), native);
    // Add still holds dcWantArrows. With dcNative gone the set counts at last, and the arrows bit
    // joins those the window gave.
    probe.Remove = {dcNative};
    EXPECT_EQ(probe.Perform(WM_GETDLGCODE), static_cast<std::intptr_t>(native | DLGC_WANTARROWS));
}

// A windowed control of the layer that asks for Tab on top of its window's answer and notes when
// its enabled state and its parent's colour change.
template <class Base>
class TWantsTab : public Base {
public:
    using Base::Base;
    void ParentColorSeen(TObject*) { Log += "parent colour;"; }

protected:
    void GetDlgCode(TDialogCodes& codes) override
    {
        // While dcNative is in the set the window's answer is kept as it is, and the Tab code
        // added below would have no effect.
        codes.Exclude(dcNative);
        codes.Include(dcWantTab);
    }
    void EnabledChanged() override
    {
        Log += "enabled;";
        Base::EnabledChanged();
    }
};

template <class Base>
std::string WholeWindowedLayerOf()
{
    TWantsTab<Base> probe(nullptr);
    probe.OnParentColorChanged = TNotifyEvent(&probe, &TWantsTab<Base>::ParentColorSeen);
    // Cleared after construction, so nothing noted while the control was being built can get into
    // the result.
    Log.clear();
    // Only the Tab bit is tested, because the other bits may differ from one base class to
    // another.
    if ((probe.Perform(WM_GETDLGCODE) & DLGC_WANTTAB) != 0) Log += "tab;";
    probe.SetEnabled(false);
    probe.Perform(CM_PARENTCOLORCHANGED);
    return Log;
}

TEST(EcExControls, TheMaskedEditAndThePanelHaveTheWholeWindowedLayer)
{
    EXPECT_EQ(WholeWindowedLayerOf<TEcExCustomMaskEdit>(), "tab;enabled;parent colour;");
    EXPECT_EQ(WholeWindowedLayerOf<TEcExPanel>(), "tab;enabled;parent colour;");
}

TEST(EcExControls, EraseThroughPaintBackgroundOnlyWhenOverridden)
{
    TBitmap bmp(4, 4);
    TRedBackground red(nullptr);
    // The canvas travels as an address in the first message parameter, and the reply 1 says that
    // the background has been erased.
    EXPECT_EQ(red.Perform(WM_ERASEBKGND, reinterpret_cast<std::intptr_t>(&bmp.Canvas())), 1);
    EXPECT_EQ(bmp.Canvas().Pixel(2, 2), clRed);
    EXPECT_EQ(bmp.Canvas().Brush().Color(), clWhite);   // the erase left the canvas as it found it

    TProbe plain(nullptr);   // erases as its base does
    TBitmap other(4, 4);
    TEcExCustomControl base(nullptr);
    TBitmap reference(4, 4);
    // Reply and pixel are compared with those of the plain base class, each on its own bitmap, so
    // the test holds whatever the inherited erase does.
    EXPECT_EQ(plain.Perform(WM_ERASEBKGND, reinterpret_cast<std::intptr_t>(&other.Canvas())),
              base.Perform(WM_ERASEBKGND, reinterpret_cast<std::intptr_t>(&reference.Canvas())));
    EXPECT_EQ(other.Canvas().Pixel(2, 2), reference.Canvas().Pixel(2, 2));
}

// A control inside a panel inside a window: each asks its parent for the hint colour while its
// own is clDefault; the window, a plain control, leaves the colour the hint system proposed.
TEST(EcExControls, TheHintTakesTheControlsColourAndWindowClass)
{
    const TColor appColour = Application->HintColor();
    // No case gives this colour to a control or panel, so finding it afterwards means that the
    // proposal was left alone.
    const TColor proposed = clLime;
    struct Case {
        const char* Name;
        TColor Own, Panel;
        bool Parented;
        TColor Shown;
    };
    // A real colour ends the search, clNone ends it with the application's colour, and clDefault
    // passes the question to the parent, where the same rules apply. In the fourth case the
    // control is clDefault and asks the panel, whose clNone then gives the application's colour.
    const Case cases[] = {
        {"own colour", clRed, clYellow, true, clRed},
        {"application's colour", clNone, clYellow, true, appColour},
        {"the panel's colour", clDefault, clYellow, true, clYellow},
        {"the panel's application colour", clDefault, clNone, true, appColour},
        {"up to the window, which keeps it", clDefault, clDefault, true, proposed},
        {"no parent keeps it", clDefault, clYellow, false, proposed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TWinControl window(nullptr);
        TProbe panel(nullptr);
        panel.SetParent(&window);
        panel.SetHintLook(c.Panel, nullptr);
        TProbe windowed(nullptr);
        TGraphicProbe windowless(nullptr);
        TMaskEditProbe edit(nullptr);
        windowed.SetHintLook(c.Own, nullptr);
        windowless.SetHintLook(c.Own, nullptr);
        edit.SetHintLook(c.Own, nullptr);
        for (TControl* control : {static_cast<TControl*>(&windowed), static_cast<TControl*>(&windowless),
                                  static_cast<TControl*>(&edit)}) {
            // Without a parent there is nobody to ask, so the panel's yellow must not show up in
            // the last case.
            if (c.Parented) control->SetParent(&panel);
            // Filled anew for each control, because the message writes its answer into this
            // structure.
            THintInfo info;
            info.HintColor = proposed;
            info.HintWindowClass = THintWindow::StaticClass();
            EXPECT_EQ(control->Perform(CM_HINTSHOW, 0, reinterpret_cast<std::intptr_t>(&info)), 0);
            EXPECT_EQ(info.HintColor, c.Shown);
            EXPECT_EQ(info.HintWindowClass, THintWindow::StaticClass());   // none of its own: unchanged
            // Each control leaves the panel before the next one is tried and before the panel
            // itself goes out of scope.
            control->SetParent(nullptr);
        }
        panel.SetParent(nullptr);
    }

    TProbe windowed(nullptr);
    TGraphicProbe windowless(nullptr);
    TMaskEditProbe edit(nullptr);
    // These controls have no parent, so the window class can only come from the control itself.
    windowed.SetHintLook(clRed, TOtherHintWindow::StaticClass());
    windowless.SetHintLook(clRed, TOtherHintWindow::StaticClass());
    edit.SetHintLook(clRed, TOtherHintWindow::StaticClass());
    for (TControl* control : {static_cast<TControl*>(&windowed), static_cast<TControl*>(&windowless),
                              static_cast<TControl*>(&edit)}) {
        THintInfo info;
        info.HintWindowClass = THintWindow::StaticClass();
        control->Perform(CM_HINTSHOW, 0, reinterpret_cast<std::intptr_t>(&info));
        EXPECT_EQ(info.HintWindowClass, TOtherHintWindow::StaticClass());
    }
}

}  // namespace

// Painting on glass is a passing state of the control, not a style it keeps.
TEST(EcThemes, AControlPaintsOnGlassWhileItsStateSaysSo)
{
    TControl control(nullptr);
    EXPECT_FALSE(InGlassPaint(&control));
    // A null control is answered with false.
    EXPECT_FALSE(InGlassPaint(nullptr));
    control.SetControlState(TControlState{csGlassPaint});
    EXPECT_TRUE(InGlassPaint(&control));
    EXPECT_TRUE(NeedsGlassPaint(&control));   // nothing double-buffered beneath it
    // The whole set is assigned and not merged, so an empty one ends the painting on glass.
    control.SetControlState(TControlState{});
    EXPECT_FALSE(NeedsGlassPaint(&control));
}
