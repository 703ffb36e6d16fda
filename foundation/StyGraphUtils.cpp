// Caption, layout and gradient value objects and the button vocabulary.
#include "foundation/StyGraphUtils.h"

#include "platform/classes/TypInfo.h"


// Supplies the run-time side of the settings objects that styled controls own: enum name tables,
// published property lists, copying between objects, short display strings and the gradient's
// colour ramp. A changed setting ends in Change, which passes the news on through TStyObject; the
// Assign methods write fields directly or bracket their setters so that one copy does not notify
// field by field. The gradient adds a step of its own: its ramp and optional palette are derived
// from the settings, so they are rebuilt before the notification goes out and are never copied or
// streamed. The functions at the end turn style names from form streams into styles and answer
// simple questions about them.
const TEnumTypeInfo& TypeInfoOf(TStyThreeDStyle)
{
    // The names carry no values of their own, so their position is the ordinal: they must stay in
    // the order of the enum declaration, and a new enumerator needs its name at the same place.
    // The unnamed parameter only selects the overload, which is why callers pass an empty value
    // such as TStyThreeDStyle{}.
    static const TEnumTypeInfo info("TStyThreeDStyle",
                                    {"tdNone", "tdSunken", "tdRaised", "tdSunkenShadow", "tdRaisedShadow",
                                     "tdPColorSunken", "tdPColorRaised", "tdShadow", "tdOutline", "tdExtrude",
                                     "tdExtrudeEnh"});
    return info;
}

// TStyGradient::GetSetStr cuts the first three characters off these names, so each has to keep its
// gst prefix.
const TEnumTypeInfo& TypeInfoOf(TStyGradientStyle)
{
    static const TEnumTypeInfo info("TStyGradientStyle",
                                    {"gstHorizontal", "gstVertical", "gstSquare", "gstElliptic", "gstTopLeft",
                                     "gstTopRight", "gstBottomLeft", "gstBottomRight", "gstTopLeftDiagonal",
                                     "gstTopRightDiagonal"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TStyDisabledStyle)
{
    static const TEnumTypeInfo info("TStyDisabledStyle", {"dsAuto", "dsStandard", "ds3d", "dsNone"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TStyThreeDOrientation)
{
    static const TEnumTypeInfo info("TStyThreeDOrientation", {"toBottomLeft", "toBottomRight", "toTopLeft", "toTopRight"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TStyTextArrange)
{
    static const TEnumTypeInfo info("TStyTextArrange", {"taLeft", "taLeftTop", "taRight", "taRightTop", "taTop",
                                                        "taTopLeft", "taBottom", "taBottomLeft"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TStyAlignment)
{
    static const TEnumTypeInfo info("TStyAlignment", {"agTopLeft", "agTopCenter", "agTopRight", "agCenterLeft",
                                                      "agCenter", "agCenterRight", "agBottomLeft", "agBottomCenter",
                                                      "agBottomRight"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TStyArrowPosition)
{
    static const TEnumTypeInfo info("TStyArrowPosition", {"apRightText", "apLeftText", "apRightGlyph", "apLeftGlyph"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TStyGlyphKind)
{
    static const TEnumTypeInfo info("TStyGlyphKind", {"gkCustom", "gkEllipsis", "gkFile", "gkFolder", "gkCalculator",
                                                      "gkCalender", "gkSearch", "gkColor", "gkFont"});
    return info;
}

// ---- published properties

TClass TSty3DCaption::StaticClass()
{
    // Built on the first call. Asking for the parent's StaticClass inside the initialiser makes
    // sure the parent's metadata exists before this class refers to it.
    static const TMetaClass meta("TSty3DCaption", TStyObject::StaticClass(), nullptr, [](TMetaClass& m) {
        // Each Default repeats the field's initialiser in the header. Streaming leaves out a
        // property that equals its default, so if the two differed, a saved object would come back
        // with another value.
        TPublished<TSty3DCaption>(&m)
            .Property("DisabledStyle", &TSty3DCaption::DisabledStyle, &TSty3DCaption::SetDisabledStyle).Default(dsAuto)
            .Property("LightDepth", &TSty3DCaption::LightDepth, &TSty3DCaption::SetLightDepth).Default(1)
            .Property("ShadowDepth", &TSty3DCaption::ShadowDepth, &TSty3DCaption::SetShadowDepth).Default(1)
            .Property("LightColor", &TSty3DCaption::LightColor, &TSty3DCaption::SetLightColor)
            .Type("TColor")
            .Default(clBtnHighlight)
            .Property("ShadowColor", &TSty3DCaption::ShadowColor, &TSty3DCaption::SetShadowColor)
            .Type("TColor")
            .Default(clBtnShadow)
            .Property("Style", &TSty3DCaption::Style, &TSty3DCaption::SetStyle).Default(tdNone)
            .Property("Orientation", &TSty3DCaption::Orientation, &TSty3DCaption::SetOrientation).Default(toTopLeft)
            .Property("Tracing", &TSty3DCaption::Tracing, &TSty3DCaption::SetTracing).Default(0);
    });
    return &meta;
}

TClass TStyFxCaption::StaticClass()
{
    // Adds only the rotation and origin; the 3D settings come from the parent's metadata.
    static const TMetaClass meta("TStyFxCaption", TSty3DCaption::StaticClass(), nullptr, [](TMetaClass& m) {
        TPublished<TStyFxCaption>(&m)
            .Property("Angle", &TStyFxCaption::Angle, &TStyFxCaption::SetAngle).Default(0)
            .Property("PosX", &TStyFxCaption::PosX, &TStyFxCaption::SetPosX).Default(0)
            .Property("PosY", &TStyFxCaption::PosY, &TStyFxCaption::SetPosY).Default(0);
    });
    return &meta;
}

TClass TStyGlyphTextLayout::StaticClass()
{
    static const TMetaClass meta("TStyGlyphTextLayout", TStyObject::StaticClass(), nullptr, [](TMetaClass& m) {
        TPublished<TStyGlyphTextLayout>(&m)
            .Property("AlignText2Glyph", &TStyGlyphTextLayout::AlignText2Glyph, &TStyGlyphTextLayout::SetAlignText2Glyph)
            .Default(taRight)
            .Property("OffsetX", &TStyGlyphTextLayout::OffsetX, &TStyGlyphTextLayout::SetOffsetX).Default(0)
            .Property("OffsetY", &TStyGlyphTextLayout::OffsetY, &TStyGlyphTextLayout::SetOffsetY).Default(0)
            .Property("Spacing", &TStyGlyphTextLayout::Spacing, &TStyGlyphTextLayout::SetSpacing).Default(2)
            .Property("Alignment", &TStyGlyphTextLayout::Alignment, &TStyGlyphTextLayout::SetAlignment)
            .Default(agTopLeft);
    });
    return &meta;
}

TClass TStyButtonLayout::StaticClass()
{
    static const TMetaClass meta("TStyButtonLayout", TStyGlyphTextLayout::StaticClass(), nullptr, [](TMetaClass& m) {
        // Alignment is named without accessors because only its default changes here: the parent
        // publishes it with agTopLeft, while this class's constructor starts at agCenter.
        TPublished<TStyButtonLayout>(&m)
            .Property("Alignment").Default(agCenter)
            .Property("Arrow", &TStyButtonLayout::Arrow, &TStyButtonLayout::SetArrow).Default(false)
            .Property("ArrowColor", &TStyButtonLayout::ArrowColor, &TStyButtonLayout::SetArrowColor)
            .Type("TColor")
            .Default(clBlack)
            .Property("ArrowIndent", &TStyButtonLayout::ArrowIndent, &TStyButtonLayout::SetArrowIndent).Default(3)
            .Property("ArrowPosition", &TStyButtonLayout::ArrowPosition, &TStyButtonLayout::SetArrowPosition)
            .Default(apRightText)
            .Property("ArrowSize", &TStyButtonLayout::ArrowSize, &TStyButtonLayout::SetArrowSize).Default(3);
    });
    return &meta;
}

TClass TStyGradient::StaticClass()
{
    static const TMetaClass meta("TStyGradient", TStyObject::StaticClass(), nullptr, [](TMetaClass& m) {
        // The list of stops is not among these properties; DefineProperties streams it separately.
        TPublished<TStyGradient>(&m)
            .Property("Color", &TStyGradient::Color, &TStyGradient::SetColor).Type("TColor").Default(clBlue)
            .Property("ColorCount", &TStyGradient::ColorCount, &TStyGradient::SetColorCount).Default(16)
            .Property("Style", &TStyGradient::Style, &TStyGradient::SetStyle).Default(gstVertical)
            .Property("EndColor", &TStyGradient::EndColor, &TStyGradient::SetEndColor).Type("TColor").Default(clBlack)
            .Property("PaletteRealize", &TStyGradient::PaletteRealize, &TStyGradient::SetPaletteRealize).Default(false)
            .Property("TwoColors", &TStyGradient::TwoColors, &TStyGradient::SetTwoColors).Default(true);
    });
    return &meta;
}

// ReadButtonStyleIdent looks names up here, so these strings are also the spellings it accepts.
const TEnumTypeInfo& TypeInfoOf(TStyUserButtonStyle)
{
    static const TEnumTypeInfo info("TStyUserButtonStyle",
                                    {"ubsWin31", "ubsWin40", "ubsVesper", "ubsVesperFlat", "ubsFlat",
                                     "ubsFlatUnColored", "ubsNavigator", "ubsExplorer", "ubsExplorerColored",
                                     "ubsIntegrated", "ubsCombo", "ubsOffice", "ubsOfficeTransp", "ubsWin40Ext"});
    return info;
}

// ---- 3D captions

TSty3DCaption::TSty3DCaption(TPersistent* AOwner) : TStyObject(AOwner) {}

// Writes the fields directly instead of through the setters, so nothing is notified here; both
// Assign methods call Change once when they have finished copying.
void TSty3DCaption::CopyFrom(const TSty3DCaption& s)
{
    FDisabledStyle = s.FDisabledStyle;
    FLightDepth = s.FLightDepth;
    FShadowDepth = s.FShadowDepth;
    FLightColor = s.FLightColor;
    FShadowColor = s.FShadowColor;
    FStyle = s.FStyle;
    FTracing = s.FTracing;
}

void TSty3DCaption::Assign(TPersistent* Source)
{
    if (Source == this) return;
    auto* s = dynamic_cast<TSty3DCaption*>(Source);
    // The class must match exactly: a TStyFxCaption assigned to a plain caption passes the cast
    // but is still handed to TStyObject::Assign. A null source fails the cast and goes the same
    // way.
    if (!s || s->ClassType() != ClassType()) return TStyObject::Assign(Source);
    CopyFrom(*s);
    Change();
}

String TSty3DCaption::GetSetStr() const
{
    // Copy counts from 1, so starting at 3 drops the two-letter prefix: tdRaised gives "(Raised)".
    return "(" + Copy(TypeInfoOf(TStyThreeDStyle{}).ValueName(FStyle), 3, 100) + ")";
}

TStyFxCaption::TStyFxCaption(TPersistent* AOwner) : TSty3DCaption(AOwner) {}

void TStyFxCaption::Assign(TPersistent* Source)
{
    if (Source == this) return;
    auto* s = dynamic_cast<TStyFxCaption*>(Source);
    // Only another TStyFxCaption is copied; a plain TSty3DCaption goes straight to
    // TStyObject::Assign, not to the parent's version.
    if (!s) return TStyObject::Assign(Source);
    CopyFrom(*s);
    FAngle = s->FAngle;
    FPosX = s->FPosX;
    FPosY = s->FPosY;
    Change();
}

String TStyFxCaption::GetSetStr() const
{
    String name = Copy(TypeInfoOf(TStyThreeDStyle{}).ValueName(FStyle), 3, 100);
    // An angle of 0 adds nothing, so an unrotated caption reads just as in the base class.
    if (name != String("Disabled") && FAngle != 0) name = name + ", Rot: " + IntToStr(FAngle) + String(u"\uFFFD");
    return "(" + name + ")";
}

void TStyFxCaption::SetPosXY(Word X, Word Y)
{
    // Each setter calls Change when its value differs. The update bracket holds those calls back,
    // and the false at the end drops them instead of sending one combined notification.
    BeginUpdate();
    SetPosX(X);
    SetPosY(Y);
    EndUpdate(false);
}

// ---- layouts

TStyGlyphTextLayout::TStyGlyphTextLayout(TPersistent* AOwner) : TStyObject(AOwner) {}

void TStyGlyphTextLayout::Assign(TPersistent* Source)
{
    if (Source == this) return;
    auto* s = dynamic_cast<TStyGlyphTextLayout*>(Source);
    if (!s) return TStyObject::Assign(Source);
    // The values were already bounded by the setters of the source, so they are copied without
    // passing through BoundedCoordinate again.
    FAlignText2Glyph = s->FAlignText2Glyph;
    FOffsetX = s->FOffsetX;
    FOffsetY = s->FOffsetY;
    FSpacing = s->FSpacing;
    FAlignment = s->FAlignment;
    Change();
}

// The setter is needed because FAlignment is private to the parent. The value has to agree with
// the Alignment default published in StaticClass.
TStyButtonLayout::TStyButtonLayout(TPersistent* AOwner) : TStyGlyphTextLayout(AOwner) { SetAlignment(agCenter); }

void TStyButtonLayout::Assign(TPersistent* Source)
{
    if (Source == this) return;
    auto* s = dynamic_cast<TStyButtonLayout*>(Source);
    // A plain TStyGlyphTextLayout can still be assigned: the parent copies the five shared
    // settings and the arrow settings keep their values.
    if (!s) return TStyGlyphTextLayout::Assign(Source);
    // The parent's fields are private, so they go through setters that may each call Change; the
    // bracket merges these with the direct arrow copies below into one update.
    BeginUpdate();
    SetAlignText2Glyph(s->AlignText2Glyph());
    SetOffsetX(s->OffsetX());
    SetOffsetY(s->OffsetY());
    SetSpacing(s->Spacing());
    SetAlignment(s->Alignment());
    FArrow = s->FArrow;
    FArrowColor = s->FArrowColor;
    FArrowIndent = s->FArrowIndent;
    FArrowPosition = s->FArrowPosition;
    FArrowSize = s->FArrowSize;
    EndUpdate(true);
}

// ---- gradient

TStyGradient::TStyGradient(TPersistent* AOwner) : TStyObject(AOwner) { InitPalette(); }

void TStyGradient::SetColor(TColor value)
{
    if (value == FColor) return;
    FColor = value;
    Change();
}

// The order matters: whoever reacts to the notification may repaint at once and must find the new
// ramp and palette. All setters that go through Store or SetColor arrive here, whereas SetColors
// does not, so after new stops the old ramp stays in use until Change runs.
void TStyGradient::Change()
{
    InitPalette();
    TStyObject::Change();
}

void TStyGradient::InitPalette()
{
    // The old palette is released and the list emptied first, because BuildRamp may return without
    // adding a colour. An empty ramp then also gives no palette, even with PaletteRealize set.
    FPalette.reset();
    FColorList.clear();
    BuildRamp();
    if (FPaletteRealize) FPalette.reset(CreateGradientPalette(&FColorList));
}

void TStyGradient::BuildRamp()
{
    if (FTwoColors) {
        // The true asks for the list to be cleared first, so the ramp consists of this single run.
        BuildGradientColors(FColor, FEndColor, FColorCount, true, &FColorList);
        return;
    }
    const Integer stops = static_cast<Integer>(FColors.size());
    // One stop or none makes no run, and the ramp stays empty.
    if (stops <= 1) return;
    // Only this first pair clears the list; the runs in the loop below pass false and append to
    // it. With exactly two stops the loop does not run and this is the whole ramp.
    BuildGradientColors(FColors[0], FColors[1], FColors[1] == clNone ? 2 : FColorCount / stops, true, &FColorList);
    Integer named = 0;
    for (TColor c : FColors)
        if (c != clNone) ++named;
    // Each pass handles the pair i and i + 1, so the last i is stops - 2. For the stops A, B,
    // clNone, C, D and a ColorCount of 16, i = 1 finds clNone at index 2, adds a two-colour run
    // from index 2 to 3 and moves on to i = 3, where C to D gets 16 / 4 = 4 colours, 4 being the
    // number of stops that are not clNone.
    for (Integer i = 1; i <= stops - 2; ++i) {
        if (FColors[i + 1] == clNone) {
            // Steps onto the clNone entry, and the loop's own increment then moves past it. The
            // check that follows covers a clNone in last place, which has no successor to read.
            ++i;
            if (i + 1 < stops) BuildGradientColors(FColors[i], FColors[i + 1], 2, false, &FColorList);
        } else {
            BuildGradientColors(FColors[i], FColors[i + 1], named ? FColorCount / named : 0, false, &FColorList);
        }
    }
}

void TStyGradient::Assign(TPersistent* Source)
{
    if (Source == this) return;
    auto* s = dynamic_cast<TStyGradient*>(Source);
    if (!s) return TStyObject::Assign(Source);
    BeginUpdate();
    // FColorList and FPalette are left out on purpose: the palette belongs to one object, and both
    // are made again from the copied settings when Change runs.
    FColorCount = s->FColorCount;
    FColor = s->FColor;
    FStyle = s->FStyle;
    FEndColor = s->FEndColor;
    FPaletteRealize = s->FPaletteRealize;
    FTwoColors = s->FTwoColors;
    FColors = s->FColors;
    EndUpdate(true);
}

String TStyGradient::GetSetStr() const
{
    const String colours = FTwoColors ? ColorToString(FColor) + " - " + ColorToString(FEndColor) : String("Multi color");
    // Dropping three characters removes the gst prefix; a new gradient reads "(Vertical, clBlue -
    // clBlack)".
    return "(" + Copy(TypeInfoOf(TStyGradientStyle{}).ValueName(FStyle), 4, 100) + ", " + colours + ")";
}

void TStyGradient::PaintGradient(TCanvas& aCanvas, const TRect& aRect)
{
    // The style takes effect only here, as the ramp is the same for all styles. Without
    // PaletteRealize the palette is null and dbPalette is not passed, so the colours are drawn
    // directly.
    FillGradient(aCanvas, aRect, FStyle, &FColorList, FPalette.get(), FPaletteRealize ? dbPalette : 0, 0);
}

void TStyGradient::SetRealPalette(TCanvas& aCanvas)
{
    if (!FPaletteRealize) return;
    // The false selects it as a foreground palette. Selection has to come before RealizePalette,
    // which works on whatever palette the device context holds, and the palette remains selected
    // on return.
    SelectPalette(aCanvas.Handle(), FPalette.get(), false);
    RealizePalette(aCanvas.Handle());
}

void TStyGradient::DefineProperties(TFiler* Filer)
{
    TStyObject::DefineProperties(Filer);
    Filer->DefineProperty(
        "ColorList",
        [this](TReader* reader) {
            // Reading replaces the stops; without this, those already present would be kept in
            // front of the loaded ones.
            FColors.clear();
            reader->ReadListBegin();
            while (!reader->EndOfList()) FColors.push_back(static_cast<TColor>(reader->ReadInteger()));
            reader->ReadListEnd();
            // the stops come after the published settings: the ramp is made again from them
            InitPalette();
        },
        [this](TWriter* writer) {
            writer->WriteListBegin();
            // Stops are written as plain integers, clNone entries included, and the reader casts
            // them back, so the breaks in the ramp survive the round trip.
            for (TColor c : FColors) writer->WriteInteger(static_cast<Integer>(c));
            writer->WriteListEnd();
        },
        !FColors.empty());
}

// ---- button vocabulary

void ReadButtonStyleIdent(const String& Ident, TStyUserButtonStyle& Style, bool& XP)
{
    // The three old names are not in the enum's name table, so they must be caught before the
    // lookup. XP is only ever set to true here; the caller has to initialise it.
    if (Ident == String("ubsWinXP")) {
        Style = ubsWin40;
        XP = true;
    } else if (Ident == String("ubsWinXPCombo")) {
        Style = ubsCombo;
        XP = true;
    } else if (Ident == String("ubsWinXPTool")) {
        Style = ubsExplorer;
        XP = true;
    } else {
        const int value = TypeInfoOf(TStyUserButtonStyle{}).Value(Ident);
        // An unknown name gives a negative value and leaves Style as the caller set it.
        if (value >= 0) Style = static_cast<TStyUserButtonStyle>(value);
    }
}

bool IsHotButtonStyle(TStyUserButtonStyle Style)
{
    switch (Style) {
    case ubsVesper:
    case ubsVesperFlat:
    case ubsFlat:
    case ubsNavigator:
    case ubsExplorer:
    case ubsExplorerColored:
    case ubsOffice:
    case ubsOfficeTransp: return true;
    // A style added to the enum counts as not hot until it is listed above.
    default: return false;
    }
}

Integer ButtonStyleBorderWidth(Byte Style)
{
    // The top bit is masked off, so a style passed with that bit set gets the same width: 0x81
    // becomes 1, which is ubsWin40, and gives 2. Styles not listed, and values outside the enum,
    // get 1.
    switch (Style & 0x7F) {
    case ubsWin31: return 3;
    case ubsWin40:
    case ubsVesper:
    case ubsVesperFlat:
    case ubsNavigator:
    case ubsIntegrated:
    case ubsWin40Ext: return 2;
    default: return 1;
    }
}
