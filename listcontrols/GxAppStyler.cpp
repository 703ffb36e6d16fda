// The form and application stylers: styles pushed to forms, frames and their components through
// the style interfaces, Metro tones, the style chooser combo box and theme-change notification.
#include "listcontrols/GxAppStyler.h"

#include <algorithm>

#include "platform/forms/Forms.h"
#include "platform/forms/Frames.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"

namespace {
bool InDesign(const TComponent* c) { return c->ComponentState().Contains(csDesigning); }
bool InLoading(const TComponent* c) { return c->ComponentState().Contains(csLoading); }
bool IsFrame(const TComponent* c) { return dynamic_cast<const TCustomFrame*>(c) != nullptr; }

// The form's colour for a style.
TColor FormColor(TGxStyle AStyle)
{
    // Styles without a case of their own, tsCustom included, get the standard button-face colour.
    switch (AStyle) {
    case tsOffice2013White: case tsOffice2016White: case tsOffice2019White: return TColor(0xFFFFFF);
    case tsOffice2013LightGray: return TColor(0xC0C0C0);
    case tsOffice2013Gray: case tsOffice2016Gray: return TColor(0x808080);
    case tsOffice2019Gray: return TColor(0x666666);
    case tsOffice2016Black: case tsOffice2019Black: return TColor(0x000000);
    default: return clBtnFace;
    }
}
}  // namespace

// ---------------------------------------------------------------- TThemeNotifierWindow
IMPLEMENT_CLASS(TThemeNotifierWindow, TWinControl, nullptr)

TThemeNotifierWindow::TThemeNotifierWindow(TComponent* AOwner) : TWinControl(AOwner)
{
    // The control exists to receive window messages, so it stays hidden and out of the tab order.
    FVisible = false;
    FTabStop = false;
}

void TThemeNotifierWindow::WndProc(TMessage& message)
{
    if (message.Msg == WM_THEMECHANGED) OnThemeChange(this);
    TWinControl::WndProc(message);
}

// ---------------------------------------------------------------- TGxFormStyler
IMPLEMENT_CLASS(TGxFormStyler, TComponent, NewComponent<TGxFormStyler>)

TGxFormStyler::TGxFormStyler(TComponent* AOwner) : TComponent(AOwner), FTones(DefaultColorTones())
{
    FMetroColor = FTones.Selected.BrushColor;
    // A styler newly placed on a form in the designer starts with this colour. One created while
    // its owner is being read must not: a saved AppColor equal to the published default is left
    // out of the stream, and would come back as this colour instead.
    if (InDesign(this) && AOwner && !InLoading(AOwner) && !AOwner->ComponentState().Contains(csReading))
        FAppColor = TColor(0xE29E00);
    if (!InDesign(this)) {
        FNotifier = new TThemeNotifierWindow(this);
        // Climbs the owner chain to the nearest windowed control and makes it the notifier's
        // parent. If there is none, the notifier stays without a parent. The styler owns the
        // notifier, so it is freed with the styler.
        for (TComponent* c = AOwner; c; c = c->Owner())
            if (auto* windowed = dynamic_cast<TWinControl*>(c)) {
                FNotifier->SetParent(windowed);
                break;
            }
        FNotifier->OnThemeChange = TNotifyEvent(this, &TGxFormStyler::ThemeChanged);
    }
}

TGxFormStyler::~TGxFormStyler()
{
    // Takes this styler off the application styler's list, which holds plain pointers. If the
    // application styler went first, FAppStyle is already null.
    if (FAppStyle && !InDesign(this)) FAppStyle->UnRegisterFormStyler(this);
}

void TGxFormStyler::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TGxFormStyler*>(Source);
    if (!other) return;
    // AutoThemeAdapt comes first because setting it may switch to the detected style; the source's
    // style, set after it, then has the last word.
    SetAutoThemeAdapt(other->AutoThemeAdapt());
    SetStyle(other->Style());
}

void TGxFormStyler::Loaded()
{
    // The inherited call ends the loading state. Before it, SetStyle would store a value without
    // applying it.
    TComponent::Loaded();
    if (InDesign(this)) return;
    if (FAppStyle) {
        // With an application styler the values are pulled from it, replacing those stored with
        // the form. The Metro setters recompute FTones where a value differs from this styler's
        // own.
        SetStyle(FAppStyle->Style());
        FTones = FAppStyle->Tones();
        SetMetro(FAppStyle->Metro());
        SetMetroStyle(FAppStyle->MetroStyle());
        SetMetroTextColor(FAppStyle->MetroTextColor());
        SetMetroColor(FAppStyle->MetroColor());
    } else {
        const TGxStyle stored = FStyle;
        // The stored style was recorded during loading but not applied, and SetStyle ignores an
        // unchanged value. Passing through tsCustom, which applies nothing, makes the second call
        // count as a change.
        SetStyle(tsCustom);
        SetStyle(stored);
    }
    // Metro wins over the style just applied, since SetColorTones switches the style to tsCustom.
    // ThemeChanged comes last, so with AutoThemeAdapt on the detected style overrides both.
    if (FMetro) SetColorTones(FTones);
    ThemeChanged();
}

void TGxFormStyler::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Both references may point to components with another owner. The setters ask for free
    // notification so that this runs when either is destroyed, and no dangling pointer remains.
    if (AComponent == FAppStyle) FAppStyle = nullptr;
    if (AComponent == FComboBox) FComboBox = nullptr;
}

void TGxFormStyler::ApplyStyle()
{
    // A disabled styler still remembers its style; SetEnabled applies it when the styler is
    // switched on again.
    if (!FEnabled) return;
    if (auto* form = dynamic_cast<TCustomForm*>(Owner())) ApplyStyleToForm(form, FStyle);
    if (auto* frame = dynamic_cast<TCustomFrame*>(Owner())) ApplyStyleToFrame(frame, FStyle);
    DoChange();
}

void TGxFormStyler::StyleComponent(TComponent* C, TGxStyle AStyle)
{
    auto* withColor = dynamic_cast<IGxStyleAppColor*>(C);
    // A component offering both interfaces is styled once, through the one that also takes the
    // application colour.
    auto* styled = withColor ? nullptr : dynamic_cast<IGxStyle*>(C);
    if (!withColor && !styled) return;
    bool allow = true;
    // The handler receives allow by reference and can veto this component by clearing it;
    // OnAppliedStyle is then not raised.
    OnApplyStyle(this, C, allow);
    if (!allow) return;
    if (withColor) withColor->ApplyComponentStyleAndColor(AStyle, FAppColor);
    else styled->ApplyComponentStyle(AStyle);
    OnAppliedStyle(this, C);
}

void TGxFormStyler::ApplyStyleToForm(TWinControl* Form, TGxStyle AStyle)
{
    // The plain colour goes on first, so a form that implements a style interface can replace it
    // in the next call.
    Form->SetColor(FormColor(AStyle));
    StyleComponent(Form, AStyle);
    // Walks the components the form owns, wherever they are parented. What sits on a frame is
    // owned by the frame, hence the separate descent.
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        TComponent* c = Form->Components(i);
        if (IsFrame(c)) ApplyStyleToFrame(static_cast<TWinControl*>(c), AStyle);
        StyleComponent(c, AStyle);
    }
}

void TGxFormStyler::ApplyStyleToFrame(TWinControl* Frame, TGxStyle AStyle)
{
    // Styles what the frame owns, not the frame itself. A nested frame is styled as a component of
    // the outer one and then entered; a styler owned directly by a frame therefore reaches just
    // its contents.
    for (int i = 0; i < Frame->ComponentCount(); ++i) {
        TComponent* c = Frame->Components(i);
        StyleComponent(c, AStyle);
        if (IsFrame(c)) ApplyStyleToFrame(static_cast<TWinControl*>(c), AStyle);
    }
}

void TGxFormStyler::ToneComponent(TComponent* C, const TColorTones& Tones)
{
    // Tones travel through an interface of their own, so a component may take styles, tones, both
    // or neither; those without it are passed over and raise no event.
    auto* toned = dynamic_cast<IGxColorTones*>(C);
    if (!toned) return;
    bool allow = true;
    OnApplyColorTones(this, C, allow);
    if (allow) toned->ApplyColorTones(Tones);
    OnAppliedColorTones(this, C);
}

void TGxFormStyler::ApplyColorTonesToForm(TWinControl* Form, const TColorTones& Tones)
{
    ToneComponent(Form, Tones);
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        TComponent* c = Form->Components(i);
        if (IsFrame(c)) ApplyColorTonesToFrame(static_cast<TWinControl*>(c), Tones);
        ToneComponent(c, Tones);
    }
}

void TGxFormStyler::ApplyColorTonesToFrame(TWinControl* Frame, const TColorTones& Tones)
{
    for (int i = 0; i < Frame->ComponentCount(); ++i) {
        TComponent* c = Frame->Components(i);
        ToneComponent(c, Tones);
        if (IsFrame(c)) ApplyColorTonesToFrame(static_cast<TWinControl*>(c), Tones);
    }
}

void TGxFormStyler::SetColorTones(const TColorTones& Tones)
{
    // The fields are written directly because SetMetro would recompute the tones and come back
    // here. Leaving FStyle at tsCustom also means that choosing the previous style again counts as
    // a change and is applied.
    FMetro = true;
    FStyle = tsCustom;
    if (auto* form = dynamic_cast<TCustomForm*>(Owner())) ApplyColorTonesToForm(form, Tones);
    if (auto* frame = dynamic_cast<TCustomFrame*>(Owner())) ApplyColorTonesToFrame(frame, Tones);
}

TStringList* TGxFormStyler::GetStyles()
{
    // This is the order in which the chooser shows the styles; it does not depend on the
    // enumeration's values.
    static const TGxStyle order[] = {
        tsOffice2003Blue, tsOffice2003Silver, tsOffice2003Olive, tsOffice2003Classic, tsOffice2007Luna,
        tsOffice2007Silver, tsOffice2007Obsidian, tsWindowsXP, tsWindowsVista, tsWindows7, tsWindows8, tsWindows10,
        tsTerminal, tsOffice2010Blue, tsOffice2010Silver, tsOffice2010Black, tsOffice2013White,
        tsOffice2013LightGray, tsOffice2013Gray, tsOffice2016White, tsOffice2016Gray, tsOffice2016Black,
        tsOffice2019White, tsOffice2019Gray, tsOffice2019Black, tsCustom};
    // The caller owns the list. The object slots carry the style's number cast to a pointer, not
    // real objects, so they must not be dereferenced or freed; the combo box code casts them back.
    auto* list = new TStringList();
    for (TGxStyle style : order)
        list->AddObject(GxStyleDisplayName(style), reinterpret_cast<TObject*>(static_cast<std::intptr_t>(style)));
    return list;
}

void TGxFormStyler::HandleStyleSelect(TObject* Sender)
{
    auto* box = dynamic_cast<TCustomComboBox*>(Sender);
    // A negative index means that nothing is selected, so there is no slot to read.
    if (!box || box->ItemIndex() < 0) return;
    SetStyle(static_cast<TGxStyle>(reinterpret_cast<std::intptr_t>(box->Items().Objects(box->ItemIndex()))));
}

void TGxFormStyler::SetComboBox(TCustomComboBox* Value)
{
    if (FComboBox) FComboBox->RemoveFreeNotification(this);
    FComboBox = Value;
    if (!FComboBox) return;
    FComboBox->FreeNotification(this);
    std::unique_ptr<TStringList> styles(GetStyles());
    // The items receive copies of the texts and object slots, so the temporary list can go at the
    // end of this method.
    FComboBox->Items().Assign(*styles);
    FComboBox->OnSelect = TNotifyEvent(this, &TGxFormStyler::HandleStyleSelect);
    FComboBox->SetStyle(csDropDownList);
    // Shows the current style in the list, found by the number in the object slot and not by its
    // text.
    for (Integer i = 0; i < FComboBox->Items().Count(); ++i)
        if (reinterpret_cast<std::intptr_t>(FComboBox->Items().Objects(i)) == FStyle) {
            FComboBox->SetItemIndex(i);
            break;
        }
}

void TGxFormStyler::SetStyle(TGxStyle Value)
{
    if (FStyle == Value) return;
    FStyle = Value;
    // tsCustom is stored without touching the components, which keep the look they have. While
    // loading, the value is also just stored, and Loaded applies it.
    if (Value != tsCustom && !InLoading(this)) ApplyStyle();
}

void TGxFormStyler::SetAppColor(TColor Value)
{
    if (FAppColor == Value) return;
    FAppColor = Value;
    // Components receive the colour together with the style, so a new colour means applying the
    // whole style again.
    if (FStyle != tsCustom && !InLoading(this)) ApplyStyle();
}

void TGxFormStyler::SetAppStyle(TGxAppStyler* Value)
{
    if (FAppStyle) FAppStyle->RemoveFreeNotification(this);
    FAppStyle = Value;
    if (!Value) return;
    Value->FreeNotification(this);
    // The style is taken over at once, unless this styler is loading, when Loaded fetches it with
    // the Metro settings. Registration, which makes later changes arrive here, is limited to run
    // time.
    if (!InLoading(this)) SetStyle(Value->Style());
    if (!InDesign(this)) Value->RegisterFormStyler(this);
}

void TGxFormStyler::SetAutoThemeAdapt(bool Value)
{
    // No test for an unchanged value: setting true again checks the current theme once more.
    FAutoThemeAdapt = Value;
    ThemeChanged();
}

void TGxFormStyler::SetEnabled(bool Value)
{
    if (FEnabled == Value) return;
    FEnabled = Value;
    if (Value) ApplyStyle();
}

void TGxFormStyler::SetMetro(bool Value)
{
    if (FMetro == Value) return;
    FMetro = Value;
    // Switching Metro off pushes nothing, so tones already applied stay until another style or set
    // of tones replaces them.
    if (Value) UpdateMetroTones();
}

void TGxFormStyler::SetMetroColor(TColor Value)
{
    if (FMetroColor == Value) return;
    FMetroColor = Value;
    UpdateMetroTones();
}

void TGxFormStyler::SetMetroStyle(TMetroStyle Value)
{
    if (FMetroStyle == Value) return;
    FMetroStyle = Value;
    UpdateMetroTones();
}

void TGxFormStyler::SetMetroTextColor(TColor Value)
{
    if (FMetroTextColor == Value) return;
    FMetroTextColor = Value;
    UpdateMetroTones();
}

void TGxFormStyler::UpdateMetroTones()
{
    if (!FEnabled) return;
    FTones = CreateMetroTones(FMetroStyle == msLight, FMetroColor, FMetroTextColor);
    // The tones are kept up to date in any case, but reach the components only in Metro mode under
    // tsCustom; a built-in style is not disturbed by a change of Metro colour.
    if (FStyle == tsCustom && FMetro) SetColorTones(FTones);
}

void TGxFormStyler::ThemeChanged(TObject*)
{
    if (FAutoThemeAdapt) SetStyle(DetectDefaultStyle(false));
}

// ---------------------------------------------------------------- TGxAppStyler
IMPLEMENT_CLASS(TGxAppStyler, TComponent, NewComponent<TGxAppStyler>)

TGxAppStyler::TGxAppStyler(TComponent* AOwner) : TComponent(AOwner)
{
    FMetroColor = DefaultColorTones().Selected.BrushColor;
    if (!InDesign(this)) {
        FNotifier = new TThemeNotifierWindow(this);
        // There may be no application object or main form yet at this point; the notifier then has
        // no parent.
        if (Application && Application->MainForm()) FNotifier->SetParent(Application->MainForm());
        FNotifier->OnThemeChange = TNotifyEvent(this, &TGxAppStyler::ThemeChanged);
    }
}

TGxAppStyler::~TGxAppStyler()
{
    // Works on a copy so that the loop does not depend on FForms staying unchanged. Once their
    // link is cleared, the form stylers no longer call back into this object from their
    // destructors.
    const std::vector<TGxFormStyler*> forms = FForms;
    for (TGxFormStyler* styler : forms) styler->SetAppStyle(nullptr);
    FForms.clear();
}

// While quiet, setters store their values without pushing them to the form stylers.
bool TGxAppStyler::Quiet() const { return InLoading(this) || InDesign(this); }

void TGxAppStyler::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TGxAppStyler*>(Source);
    if (!other) return;
    // The reverse of the form styler's order: with AutoThemeAdapt on, the detected style replaces
    // the one just copied.
    SetStyle(other->Style());
    SetAutoThemeAdapt(other->AutoThemeAdapt());
}

void TGxAppStyler::Loaded()
{
    TComponent::Loaded();
    // A stored style is not pushed from here; form stylers fetch it themselves, when linked or in
    // their own Loaded.
    if (FAutoThemeAdapt) ThemeChanged();
}

void TGxAppStyler::ApplyStyle()
{
    if (!FEnabled) return;
    for (TGxFormStyler* styler : FForms) {
        // The Metro values go first: under tsCustom they may push tones, and a built-in style set
        // afterwards then replaces them.
        styler->SetMetro(FMetro);
        styler->SetMetroStyle(FMetroStyle);
        styler->SetMetroColor(FMetroColor);
        styler->SetMetroTextColor(FMetroTextColor);
        // Set before the style so that the new style is applied with the right colour straight
        // away. The repeat after SetStyle returns at once if the colour is still the same.
        styler->SetAppColor(FAppColor);
        styler->SetStyle(FStyle);
        styler->SetAppColor(FAppColor);
    }
    DoChange();
}

void TGxAppStyler::RegisterFormStyler(TGxFormStyler* AStyler)
{
    // Linking the same form styler twice must not list it twice, or each change would be pushed to
    // it twice.
    if (std::find(FForms.begin(), FForms.end(), AStyler) == FForms.end()) FForms.push_back(AStyler);
}

void TGxAppStyler::UnRegisterFormStyler(TGxFormStyler* AStyler)
{
    FForms.erase(std::remove(FForms.begin(), FForms.end(), AStyler), FForms.end());
}

void TGxAppStyler::SetColorTones(const TColorTones& Tones)
{
    FTones = Tones;
    FMetro = true;
    FStyle = tsCustom;
    // Works the Metro settings back out of the given tones. A white background means light and a
    // black one dark; with another background the previous Metro style stays.
    FMetroColor = Tones.Selected.BrushColor;
    FMetroTextColor = Tones.Background.TextColor;
    if (Tones.Background.BrushColor == TColor(0xFFFFFF)) FMetroStyle = msLight;
    else if (Tones.Background.BrushColor == TColor(0x000000)) FMetroStyle = msDark;
    if (!Quiet())
        for (TGxFormStyler* styler : FForms) styler->SetColorTones(Tones);
    DoChange();
}

void TGxAppStyler::SetStyle(TGxStyle Value)
{
    if (FStyle == Value) return;
    FStyle = Value;
    if (!Quiet()) ApplyStyle();
}

void TGxAppStyler::SetAppColor(TColor Value)
{
    FAppColor = Value;
    if (!Quiet())
        for (TGxFormStyler* styler : FForms) {
            // Does nothing for a form styler already on this style; the colour call after it then
            // re-applies the style with the new colour. Under tsCustom the colour is merely
            // stored.
            styler->SetStyle(FStyle);
            styler->SetAppColor(FAppColor);
        }
    DoChange();
}

void TGxAppStyler::SetAutoThemeAdapt(bool Value)
{
    FAutoThemeAdapt = Value;
    ThemeChanged();
}

void TGxAppStyler::SetEnabled(bool Value)
{
    if (FEnabled == Value) return;
    FEnabled = Value;
    if (Value) ApplyStyle();
}

void TGxAppStyler::SetMetro(bool Value)
{
    if (FMetro == Value) return;
    FMetro = Value;
    UpdateMetroTones();
}

void TGxAppStyler::SetMetroColor(TColor Value)
{
    if (FMetroColor == Value) return;
    FMetroColor = Value;
    UpdateMetroTones();
}

void TGxAppStyler::SetMetroStyle(TMetroStyle Value)
{
    if (FMetroStyle == Value) return;
    FMetroStyle = Value;
    UpdateMetroTones();
}

void TGxAppStyler::SetMetroTextColor(TColor Value)
{
    if (FMetroTextColor == Value) return;
    FMetroTextColor = Value;
    UpdateMetroTones();
}

void TGxAppStyler::UpdateMetroTones()
{
    const TColorTones tones = CreateMetroTones(FMetroStyle == msLight, FMetroColor, FMetroTextColor);
    // Under a built-in style, or with Metro off, nothing is pushed now; the stored Metro values
    // reach the form stylers with the next ApplyStyle.
    if (FStyle == tsCustom && FMetro) {
        if (!Quiet())
            for (TGxFormStyler* styler : FForms) styler->SetColorTones(tones);
        DoChange();
    }
}

void TGxAppStyler::ThemeChanged(TObject*)
{
    if (FAutoThemeAdapt) SetStyle(DetectDefaultStyle(false));
}

// ---------------------------------------------------------------- the form's style
TGxStyle GetOwnerFormStyle(TComponent* AComponent, TGxStyle Default)
{
    TWinControl* form = nullptr;
    // A form is used directly and a control leads to its parent form; a component that is neither
    // gets the default.
    if (auto* asForm = dynamic_cast<TCustomForm*>(AComponent)) form = asForm;
    else if (auto* control = dynamic_cast<TControl*>(AComponent)) form = GetParentForm(control);
    if (!form) return Default;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        auto* styler = dynamic_cast<TGxFormStyler*>(form->Components(i));
        // The first enabled styler with a built-in style decides. One set to tsCustom names no
        // style to follow, so the search goes on. Stylers owned by a frame on the form are not
        // looked at.
        if (styler && styler->Enabled() && styler->Style() != tsCustom) return styler->Style();
    }
    return Default;
}

// ---------------------------------------------------------------- published properties
void RegisterGxStylerClasses()
{
    // Repeated calls are harmless: the tables are filled once per process.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterStdControlClasses();
    using F = TGxFormStyler;
    // Form files refer to these properties by name, so renaming one breaks forms already saved.
    // Version has no setter and is not stored.
    TPublished<F>(F::StaticClass())
        .Property("Style", &F::Style, &F::SetStyle).Default(tsCustom)
        .Property("AppStyle", &F::AppStyle, &F::SetAppStyle)
        .Property("AutoThemeAdapt", &F::AutoThemeAdapt, &F::SetAutoThemeAdapt).Default(false)
        .Property("MetroStyle", &F::MetroStyle, &F::SetMetroStyle).Default(msLight)
        .Property("Metro", &F::Metro, &F::SetMetro).Default(false)
        .Property("MetroTextColor", &F::MetroTextColor, &F::SetMetroTextColor).Type("TColor").Default(clBlack)
        .Property("MetroColor", &F::MetroColor, &F::SetMetroColor).Type("TColor").Default(clHighlight)
        .Property("Enabled", &F::Enabled, &F::SetEnabled).Default(true)
        .Property("ComboBox", &F::ComboBox, &F::SetComboBox)
        .Property("AppColor", &F::AppColor, &F::SetAppColor).Type("TColor").Default(clBlack)
        .Property("Version", [](F* f) { return f->Version(); }, nullptr).Stored(false)
        .Property("OnChange", &F::OnChange)
        .Property("OnApplyStyle", &F::OnApplyStyle)
        .Property("OnApplyColorTones", &F::OnApplyColorTones)
        .Property("OnAppliedStyle", &F::OnAppliedStyle)
        .Property("OnAppliedColorTones", &F::OnAppliedColorTones);
    using A = TGxAppStyler;
    // Matches the form styler's table for the shared settings, except that AppColor defaults to
    // clNone here and to clBlack there.
    TPublished<A>(A::StaticClass())
        .Property("Style", &A::Style, &A::SetStyle).Default(tsCustom)
        .Property("AutoThemeAdapt", &A::AutoThemeAdapt, &A::SetAutoThemeAdapt).Default(false)
        .Property("MetroStyle", &A::MetroStyle, &A::SetMetroStyle).Default(msLight)
        .Property("Metro", &A::Metro, &A::SetMetro).Default(false)
        .Property("MetroTextColor", &A::MetroTextColor, &A::SetMetroTextColor).Type("TColor").Default(clBlack)
        .Property("MetroColor", &A::MetroColor, &A::SetMetroColor).Type("TColor").Default(clHighlight)
        .Property("Enabled", &A::Enabled, &A::SetEnabled).Default(true)
        .Property("AppColor", &A::AppColor, &A::SetAppColor).Type("TColor").Default(clNone)
        .Property("Version", [](A* a) { return a->Version(); }, nullptr).Stored(false)
        .Property("OnChange", &A::OnChange);
    // Registration lets the form reader create both stylers from the class names in a stream.
    RegisterClasses({TGxFormStyler::StaticClass(), TGxAppStyler::StaticClass()});
}
