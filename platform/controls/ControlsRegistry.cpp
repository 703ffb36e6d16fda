// Published properties and class registration of the controls, and of the graphics objects
// their properties hold (fonts, colours, cursors).
#include "platform/controls/ActnList.h"
#include "platform/stdctrls/Menus.h"

// Tells the property system about controls: which names stand for enum values, integer constants
// and colours, and which properties and events each class publishes. The TypeInfoOf overloads each
// hand out one table, built on the first call and kept in a function-local static, so the returned
// reference stays valid. RegisterControlClasses does the rest: it records the identifiers of
// integer types, then the properties, and registers the control classes last. The Type strings
// given to properties must match the names those identifiers were registered under.
const TEnumTypeInfo& TypeInfoOf(TAlign)
{
    // The list holds names without values, so a name's place is all that ties it to an enumerator:
    // alBottom answers for the third one because it stands third. Keep the order equal to that of
    // the enum.
    static const TEnumTypeInfo info("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TAnchorKind)
{
    // The extra argument names the set type made of these values; the Anchors property holds such
    // a set, with akLeft and akTop as its default.
    static const TEnumTypeInfo info("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"}, "TAnchors");
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TFormBorderStyle)
{
    static const TEnumTypeInfo info("TFormBorderStyle",
                                    {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TFontStyle)
{
    static const TEnumTypeInfo info("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, "TFontStyles");
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TFontPitch)
{
    static const TEnumTypeInfo info("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TPenStyle)
{
    static const TEnumTypeInfo info("TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear",
                                                  "psInsideFrame", "psUserStyle", "psAlternate"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TBrushStyle)
{
    static const TEnumTypeInfo info("TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                                                    "bsBDiagonal", "bsCross", "bsDiagCross"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TDragMode)
{
    // dmAutomatic lets TControl::DragMouseInput begin a drag on a left press; with dmManual a drag
    // starts through BeginDrag.
    static const TEnumTypeInfo info("TDragMode", {"dmManual", "dmAutomatic"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TDragKind)
{
    // dkDock sends a drag through DoStartDock and DoEndDock and asks no control under the mouse
    // whether it takes the drop.
    static const TEnumTypeInfo info("TDragKind", {"dkDrag", "dkDock"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TStyleElement)
{
    static const TEnumTypeInfo info("TStyleElement", {"seFont", "seClient", "seBorder"}, "TStyleElements");
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TBiDiMode)
{
    // On a Middle East locale, reading turns for every mode but the first, alignment for
    // bdRightToLeft alone, and the scroll bar for bdRightToLeft and bdRightToLeftNoAlign.
    static const TEnumTypeInfo info("TBiDiMode",
                                    {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TImeMode)
{
    static const TEnumTypeInfo info("TImeMode", {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha",
                                                 "imHira", "imSKata", "imKata", "imChinese", "imSHanguel", "imHanguel"});
    return info;
}

namespace {

// Rows pairing a cursor number with its identifier, searched in both directions by RegisterNames.
// A cursor without a row has no identifier to be written by.
const struct {
    TCursor Value;
    const char* Name;
} CursorNames[] = {
    {crDefault, "crDefault"}, {crNone, "crNone"}, {crArrow, "crArrow"}, {crCross, "crCross"}, {crIBeam, "crIBeam"},
    {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"}, {crSizeNWSE, "crSizeNWSE"}, {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"}, {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"}, {crNoDrop, "crNoDrop"},
    {crHSplit, "crHSplit"}, {crVSplit, "crVSplit"}, {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},
    {crNo, "crNo"}, {crAppStart, "crAppStart"}, {crHelp, "crHelp"}, {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
};

// A Charset of 204 finds no row here, so the lookup returns false and leaves ident as it was.
const struct {
    Integer Value;
    const char* Name;
} CharsetNames[] = {{ANSI_CHARSET, "ANSI_CHARSET"}, {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
                    {SYMBOL_CHARSET, "SYMBOL_CHARSET"}, {OEM_CHARSET, "OEM_CHARSET"}};

// Registers a two-way lookup over rows of Value and Name. Both lambdas hold the table by reference
// and may run long after this call, so the table must have static lifetime, as CursorNames and
// CharsetNames do; a local array would leave them dangling.
template <class Table>
void RegisterNames(const char* typeName, const Table& table)
{
    RegisterIntegerConsts(
        typeName,
        [&table](const String& ident, Int64& value) {
            // SameText ignores case, so crarrow finds crArrow. Without a match, value is left
            // untouched.
            for (const auto& c : table)
                if (SameText(ident, c.Name)) {
                    value = c.Value;
                    return true;
                }
            return false;
        },
        [&table](Int64 value, String& ident) {
            // The first row with the value gives the name, so if two rows shared a value, the
            // preferred name would have to come first.
            for (const auto& c : table)
                if (c.Value == value) {
                    ident = c.Name;
                    return true;
                }
            return false;
        });
}

// Colours need no table here, as IdentToColor and ColorToString do the search. The three type
// names registered are the ones the properties below pass to Type, and must stay spelled alike.
void RegisterIdents()
{
    RegisterIntegerConsts(
        "TColor",
        [](const String& ident, Int64& value) {
            TColor c;
            if (!IdentToColor(ident, c)) return false;
            value = c;
            return true;
        },
        [](Int64 value, String& ident) {
            // ColorToString gives a hexadecimal text such as $00123456 for a colour without a
            // name. The leading $ shows that it is no identifier, so the answer is false. The
            // empty test comes first because s[1], the first character, must exist to be read.
            String s = ColorToString(static_cast<TColor>(value));
            if (s.IsEmpty() || s[1] == u'$') return false;
            ident = s;
            return true;
        });
    RegisterNames("TCursor", CursorNames);
    RegisterNames("TFontCharset", CharsetNames);
}

void PublishGraphics()
{
    TPublished<TFont>(TFont::StaticClass())
        .Property("Charset", &TFont::Charset, &TFont::SetCharset).Type("TFontCharset").Default(DEFAULT_CHARSET)
        // Always written: the controls holding a font make it in colours of their own.
        .Property("Color", &TFont::Color, &TFont::SetColor).Type("TColor")
        .Property("Height", &TFont::Height, &TFont::SetHeight)
        .Property("Name", &TFont::Name, &TFont::SetName)
        .Property("Pitch", &TFont::Pitch, &TFont::SetPitch).Default(TFontPitch::fpDefault)
        .Property("Style", &TFont::Style, &TFont::SetStyle).Default(TFontStyles{});
}

void PublishControls()
{
    // Each bound defaults to 0, so a control without limits has none of the four to write.
    TPublished<TSizeConstraints>(TSizeConstraints::StaticClass())
        .Property("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight).Default(0)
        .Property("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth).Default(0)
        .Property("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight).Default(0)
        .Property("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth).Default(0);

    // Stored holds back what the control takes from its parent: BiDiMode, Color, Font and ShowHint
    // are written just when the matching Parent flag is false. Writing an inherited mode would cut
    // the tie on reading, as SetBiDiMode clears FParentBiDiMode. Constraints, Font and Touch give
    // out the address of the control's own object; their setters assign into it and skip null, so
    // the control does not take over the caller's object. Events are given as a field without a
    // setter, so they are read and assigned in place.
    TPublished<TControl>(TControl::StaticClass())
        .Property("Action", &TControl::Action, &TControl::SetAction)
        .Property("Left", &TControl::Left, &TControl::SetLeft)
        .Property("Top", &TControl::Top, &TControl::SetTop)
        .Property("Width", &TControl::Width, &TControl::SetWidth)
        .Property("Height", &TControl::Height, &TControl::SetHeight)
        .Property("Align", &TControl::Align, &TControl::SetAlign).Default(alNone)
        .Property("Anchors", &TControl::Anchors, &TControl::SetAnchors).Default(TAnchors{akLeft, akTop})
        .Property("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).Default(false)
        .Property("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode).Default(bdLeftToRight)
            .Stored([](TControl* c) { return !c->ParentBiDiMode(); })
        .Property("Caption", &TControl::Caption, &TControl::SetCaption)
        .Property("Color", &TControl::Color, &TControl::SetColor).Type("TColor")
            .Stored([](TControl* c) { return !c->ParentColor(); })
        .Property("Constraints", [](TControl* c) { return &c->Constraints(); },
                  [](TControl* c, TSizeConstraints* v) { if (v) c->Constraints().Assign(v); })
        .Property("Cursor", &TControl::Cursor, &TControl::SetCursor).Type("TCursor").Default(crDefault)
        .Property("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor).Type("TCursor").Default(crDrag)
        .Property("DragKind", &TControl::DragKind, &TControl::SetDragKind).Default(dkDrag)
        .Property("DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual)
        .Property("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true)
        .Property("Font", [](TControl* c) { return &c->Font(); }, [](TControl* c, TFont* v) { if (v) c->SetFont(*v); })
            .Stored([](TControl* c) { return !c->ParentFont(); })
        .Property("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).Default(0)
        .Property("Hint", [](TControl* c) { return c->Hint(); }, &TControl::SetHint)
        .Property("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode).Default(true)
        .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true)
        .Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true)
        .Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true)
        .Property("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
        .Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
            .Stored([](TControl* c) { return !c->ParentShowHint(); })
        .Property("StyleElements", &TControl::StyleElements, &TControl::SetStyleElements)
            .Default(TStyleElements{seFont, seClient, seBorder})
        .Property("Touch", [](TControl* c) { return &c->Touch(); },
                  [](TControl* c, TTouchManager* v) { if (v) c->Touch().Assign(v); })
        .Property("Visible", &TControl::Visible, &TControl::SetVisible).Default(true)
        .Property("OnClick", &TControl::OnClick)
        .Property("OnDblClick", &TControl::OnDblClick)
        .Property("OnDragDrop", &TControl::OnDragDrop)
        .Property("OnDragOver", &TControl::OnDragOver)
        .Property("OnEndDock", &TControl::OnEndDock)
        .Property("OnEndDrag", &TControl::OnEndDrag)
        .Property("OnGesture", &TControl::OnGesture)
        .Property("OnMouseActivate", &TControl::OnMouseActivate)
        .Property("OnMouseDown", &TControl::OnMouseDown)
        .Property("OnMouseMove", &TControl::OnMouseMove)
        .Property("OnMouseUp", &TControl::OnMouseUp)
        .Property("OnResize", &TControl::OnResize)
        .Property("OnStartDock", &TControl::OnStartDock)
        .Property("OnStartDrag", &TControl::OnStartDrag);

    // Ctl3D follows the pattern of Color and is written when ParentCtl3D is off. TabOrder is
    // written only for a control with a parent, since it is a place among that parent's children.
    TPublished<TWinControl>(TWinControl::StaticClass())
        .Property("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D)
            .Stored([](TWinControl* w) { return !w->ParentCtl3D(); })
        .Property("ImeMode", &TWinControl::ImeMode, &TWinControl::SetImeMode).Default(imDontCare)
        .Property("ImeName", &TWinControl::ImeName, &TWinControl::SetImeName)
        .Property("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D).Default(true)
        .Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
            .Stored([](TWinControl* w) { return w->Parent() != nullptr; })
        .Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false)
        .Property("OnEnter", &TWinControl::OnEnter)
        .Property("OnExit", &TWinControl::OnExit)
        .Property("OnKeyDown", &TWinControl::OnKeyDown)
        .Property("OnKeyPress", &TWinControl::OnKeyPress)
        .Property("OnKeyUp", &TWinControl::OnKeyUp);
}

}  // namespace

void RegisterControlClasses()
{
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call that comes back here during the registration below
    // returns instead of starting over.
    done = true;
    RegisterIdents();
    RegisterActionClasses();
    PublishGraphics();
    PublishControls();
    // TFont and TSizeConstraints have properties but are not in this list; a control hands out its
    // own instances of them through Font and Constraints.
    RegisterClasses({TControl::StaticClass(), TWinControl::StaticClass(), TCustomControl::StaticClass(),
                     TGraphicControl::StaticClass()});
}
