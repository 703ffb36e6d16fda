// Every published property of the edits' buttons, the auto-completion, the formats, the spin edit,
// the hook component, the combo box and the message hint travels through a form description and
// back; properties at their defaults are left out.
#include <gtest/gtest.h>

#include "StyPublishedRoundTrip.h"
#include "platform/classes/TypInfo.h"
#include "platform/testing/Driver.h"
#include "styledcontrols/StyComboBox.h"
#include "styledcontrols/StyCurrencySettings.h"
#include "styledcontrols/StyledControlsRegistry.h"
#include "styledcontrols/StyHookComponent.h"
#include "styledcontrols/StyMessageHint.h"
#include "styledcontrols/StySpinEdit.h"
#include "styledcontrols/StyTimeFormat.h"

namespace {

// The formats are value objects of the masked edit; this component carries them into a form.
class TFormatHost : public TComponent {
    DECLARE_CLASS(TFormatHost, TComponent)
public:
    explicit TFormatHost(TComponent* AOwner) : TComponent(AOwner) {}
    // The three objects are members of the host and live exactly as long as it does. That is why
    // the property table below hands out their addresses and copies into them, never replacing
    // them.
    TStyDateFormat Date{nullptr};
    TStyTimeFormat Time{nullptr};
    TStyCurrencySettings Currency{nullptr};
};

}  // namespace

TClass TFormatHost::StaticClass()
{
    // Built once, on the first call, and handed out by address from then on.
    // NewComponent<TFormatHost> is the factory that goes with the class name, and the lambda fills
    // in the published properties.
    static const TMetaClass meta("TFormatHost", TComponent::StaticClass(), NewComponent<TFormatHost>, [](TMetaClass& m) {
        using H = TFormatHost;
        // Each setter copies with Assign, so the caller keeps its own object and the host's member
        // stays at the same address. Each getter returns that member, through which Collect
        // reaches paths such as Date.Format.
        TPublished<H>(&m)
            .Property("Date", [](H* h) { return &h->Date; }, [](H* h, TStyDateFormat* v) { h->Date.Assign(v); })
            .Property("Time", [](H* h) { return &h->Time; }, [](H* h, TStyTimeFormat* v) { h->Time.Assign(v); })
            .Property("Currency", [](H* h) { return &h->Currency; },
                      [](H* h, TStyCurrencySettings* v) { h->Currency.Assign(v); });
    });
    return &meta;
}

namespace {

// Registers the classes before each test, because the descriptions name them as text and the
// reader has to turn those names into objects.
struct StyPublished : ::testing::Test {
    void SetUp() override
    {
        TestInitialize();
        RegisterStyledControlClasses();
        // TFormatHost exists only in these tests, so no registration outside them can know it.
        RegisterClasses({TStySpinEdit::StaticClass(), TStyComboBox::StaticClass(), TStyMessageHint::StaticClass(),
                         TStyHookComponent::StaticClass(), TFormatHost::StaticClass()});
    }
};

// The component of that name on the form.
std::function<TPersistent*(TComponent*)> Named(const char* name)
{
    // The lambda keeps the pointer, not a copy of the characters, so the name must outlive it; the
    // callers pass string literals.
    return [name](TComponent* form) -> TPersistent* { return form->FindComponent(name); };
}

TEST_F(StyPublished, EmbeddedButtonItems)
{
    // The target is a collection item, not a component. The opening text therefore stops inside
    // the item and the closing text begins with its end, which puts the property lines, indented
    // by eight, into that item. With a null base nothing is left out as inherited.
    ExpectPublishedRoundTrip({
        "special button", TStySpecialButton::StaticClass(), nullptr,
        {"Hint", "Caption", "Cursor", "GroupIndex", "ParentFont", "Enabled", "OnClick", "Layout", "Font", "FontFX",
         "ThemeMode", "PngGlyph", "UsePngGlyph", "Color", "Alignment", "AllowAllUp", "Glyph", "ImageList",
         "ImageIndex", "ListIndex"},
        "object Form1: TForm\n  object Spin: TStySpinEdit\n    CustomButtons = <\n      item\n", "      end>\n  end\nend\n",
        "        ",
        [](TComponent* form) -> TPersistent* {
            // The cast is unchecked and relies on the description declaring Spin as a
            // TStySpinEdit. Item 0 exists because the same text opens one item.
            return static_cast<TStySpinEdit*>(form->FindComponent("Spin"))->CustomButtons().Items(0);
        },
        {}, {}, {"Font.Color", "Font.Height", "Font.Name"}});
}

TEST_F(StyPublished, CustomEditAndAutoCompletion)
{
    // The Listed names are looked up in the whole class, while the trip itself covers just what
    // TStyBaseEdit does not publish. A name in the list may thus be checked for presence alone.
    ExpectPublishedRoundTrip({
        "custom edit", TStyCustomEdit::StaticClass(), TStyBaseEdit::StaticClass(),
        {"AutoSize", "CueBanner", "DraggingAllowed", "Font", "CharCase", "Font3D", "MaxLength", "HideSelection",
         "AutoSelect", "OEMConvert", "ParentFont", "Options"},
        "object Form1: TForm\n  object Edit: TStyCustomEdit\n", "  end\nend\n", "    ", Named("Edit"), {}, {}});
    // StringListIndex must be published, being listed, but as a skipped path it takes no part in
    // the trip.
    ExpectPublishedRoundTrip({
        "auto-completion", TStyEditAutoComplete::StaticClass(), TStyCustomComponent::StaticClass(),
        {"CaseSensitive", "Enabled", "StringList", "StringListIndex", "Mode", "AddUnknownOn", "OnAdd", "OnSelect",
         "IsExact"},
        "object Form1: TForm\n  object Completion: TStyEditAutoComplete\n", "  end\nend\n", "    ", Named("Completion"),
        {{"StringListIndex", "0"}}, {"StringListIndex"}});
}

TEST_F(StyPublished, DateTimeAndCurrencyFormats)
{
    // TComponent as the base leaves the host's own three properties, and Collect goes on into each
    // of them. The lines therefore carry paths such as Currency.SystemDefaults, which gets cmUser
    // in place of the next enumeration value.
    ExpectPublishedRoundTrip({
        "formats", TFormatHost::StaticClass(), TComponent::StaticClass(),
        {"Date", "Time", "Currency"},
        "object Form1: TForm\n  object Formats: TFormatHost\n", "  end\nend\n", "    ", Named("Formats"),
        {{"Currency.SystemDefaults", "cmUser"}}, {}});
    // The list above names only the host's properties, so the names inside the date and time
    // formats are looked up here in their own classes. A name lost there would otherwise just drop
    // out of the collected paths unnoticed.
    for (auto [cls, names] : {std::pair{TStyDateFormat::StaticClass(), std::vector<const char*>{"FormatStr", "Format", "YearDelta"}},
                              std::pair{TStyTimeFormat::StaticClass(),
                                        std::vector<const char*>{"FormatStr", "Format", "AMSign", "PMSign", "MSign"}}})
        for (const char* name : names) EXPECT_NE(GetPropInfo(cls, name), nullptr) << name;
}

TEST_F(StyPublished, SpinEdit)
{
    // The last three arguments act differently: a sample replaces the derived value, a skipped
    // path leaves the trip altogether, and a path in the final list is excused only from being
    // absent at its default. Value is thus still changed, written and read back.
    ExpectPublishedRoundTrip({
        "spin edit", TStySpinEdit::StaticClass(), TStyCustomMaskEdit::StaticClass(),
        {"AutoSize", "AutoDisableButtons", "Alignment", "CheckOnExitOnly", "CustomButtons", "CustomButtonsStyle",
         "CustomButtonWidth", "CustomButtonParentCtlXP", "ForceOverwriteMode", "Interval", "SpinBtnWidth",
         "SpinBtnColor", "SpinBtnHotColor", "SpinBtnDiag", "Step", "EditorEnabled", "TabOnEnter", "ReadOnly", "OnSpinBtnUpClick",
         "OnSpinBtnDownClick", "OnValueChanged", "OnValueChanging", "Options", "LineSize", "PageSize", "MinValue",
         "MaxValue", "Value", "Suffix", "AutoSelect", "Color", "Font", "Hint", "ShowHint", "TabOrder", "OnChange"},
        "object Form1: TForm\n  object Spin: TStySpinEdit\n", "  end\nend\n", "    ", Named("Spin"),
        {{"Suffix", "' px'"}, {"Alignment", "taRightJustify"}},   // the number of simulations' alignment
        {"CustomButtonParentCtlXP",    // starts as the edit's theme; its own test
         "LineSize"},                  // the step, written as Step
        {"Value"}});                   // goes with the masked edit's own entry too
}

TEST_F(StyPublished, HookComponent)
{
    // Listing About is what checks it, since Collect passes over that name.
    ExpectPublishedRoundTrip({
        "hook component", TStyHookComponent::StaticClass(), TStyCustomComponent::StaticClass(),
        {"About", "Control", "OnMessage"},
        "object Form1: TForm\n  object Hook: TStyHookComponent\n", "  end\nend\n", "    ", Named("Hook"), {}, {}});
}

TEST_F(StyPublished, ComboBox)
{
    // No samples, skipped paths or exceptions are given, so each property collected here must
    // accept its derived value and stay out of the text at its default. A new property that cannot
    // do both needs an entry in one of those arguments.
    ExpectPublishedRoundTrip({
        "combo box", TStyComboBox::StaticClass(), TCustomComboBox::StaticClass(),
        {"About", "Anchors", "Color", "Constraints", "Cursor", "DropDownCount", "DropDownWidth", "Enabled", "Flat",
         "FocusControl", "Font", "Height", "HelpContext", "Hint", "Interval", "ItemHeight", "Items", "Left",
         "MaxLength", "MRUList", "MRUMax", "Name", "ParentColor", "ParentFont", "ParentShowHint", "ParentThemeMode",
         "PopupMenu", "Search", "ShowHint", "Sorted", "Style", "TabOrder", "TabStop", "Tag", "Text",
         "ThemeGlobalMode", "ThemeMode", "Top", "UseGlobalTimer", "Visible", "Width", "OnChange", "OnClick",
         "OnCloseUp", "OnContextPopup", "OnDblClick", "OnDrawItem", "OnDropDown", "OnEditClick", "OnEnter", "OnExit",
         "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMeasureItem", "OnMouseDown", "OnMouseMove", "OnMouseUp",
         "OnSelect", "Validator", "ValidationMsgString", "ValidatedValue", "OnValidationError", "CtlXP"},
        "object Form1: TForm\n  object Combo: TStyComboBox\n", "  end\nend\n", "    ", Named("Combo"), {}, {}});
}

TEST_F(StyPublished, MessageHint)
{
    // Three TitleFont paths may appear at their defaults, but the same paths under Font are not
    // excused and must be absent from that text. EnableHtml is given hhYes explicitly, not the
    // value after its default.
    ExpectPublishedRoundTrip({
        "message hint", TStyMessageHint::StaticClass(), TComponent::StaticClass(),
        {"About", "AllowMultipleHints", "CloseBtnType", "CloseBtnStyle", "DefaultTitle", "Distance", "Enabled",
         "Font3D", "Gradient", "HideAccelChar", "NoseLength", "NoseWidth", "NoseAngleWidth", "Options", "Position",
         "RoundRectWidth", "SetCapture", "Shadow", "Style", "ThemeMode", "ThemeGlobalMode", "TitleFont",
         "TitleFont3D", "UseGradient", "UseSystemShadow", "MaxWidth", "Font", "UseScreenHintFont", "EnableHtml",
         "LinkColor", "LinkStyle", "BorderColor", "Color", "OnShow", "OnHide", "OnImageNeeded", "OnImageNeededEx",
         "OnVariableNeeded", "OnTagFound", "OnLinkClick", "OnCloseHintWindow"},
        "object Form1: TForm\n  object Balloons: TStyMessageHint\n", "  end\nend\n", "    ", Named("Balloons"),
        {{"EnableHtml", "hhYes"}}, {},
        {"AllowMultipleHints", "TitleFont.Color", "TitleFont.Height", "TitleFont.Name"}});
}

}  // namespace
