// Published properties of the chart, its axis settings, crosshairs, text labels, layer joins and
// background, of the axis control and of the numeric label, with their declared defaults, so that
// they are placed and set from a form description.
#include "chart/VEZ_NumLab.h"
#include "chart/VEZ_dizure.h"
#include "platform/classes/TypInfo.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"

// Makes the chart, its axes, crosshairs, text labels and the numeric label known to the form
// loader, so that their properties can be read and set by name. The TypeInfoOf overloads hold the
// value names of the enumerated types, and the Publish functions bind each property name to a
// getter and mostly a setter, with a default where one applies. RegisterChartClasses is the entry:
// on its first call it registers the standard controls, runs the Publish functions and then
// registers the classes themselves. The shared state is the class objects returned by StaticClass,
// which the Publish functions fill and RegisterClasses receives, so publishing comes before
// registering.
const TEnumTypeInfo& TypeInfoOf(TFrameStyle)
{
    // Only names are passed, no numbers, so a name is tied to its enumerator purely by its place
    // in the list: fsLowered, the third, stands for ordinal 2. A new enumerator needs its name
    // inserted at the same place, or the names after it shift onto the wrong values. The table is
    // a function-local static, built on the first call, and later calls return the same object.
    static const TEnumTypeInfo info("TFrameStyle",
                                    {"fsNone", "fsSimple", "fsLowered", "fsRaised", "fsEmbossed", "fsEngraved"});
    return info;
}

// The parameter has no name because its value is never looked at; its type alone picks the
// overload. This holds for each TypeInfoOf here, so any value of the enumeration gets the same
// table.
const TEnumTypeInfo& TypeInfoOf(TColorScheme)
{
    static const TEnumTypeInfo info("TColorScheme", {"csBWG", "csSystem"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TBkgFill)
{
    static const TEnumTypeInfo info("TBkgFill", {"bfSimple", "bfStretch", "bfTile"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TFigType)
{
    static const TEnumTypeInfo info("TFigType", {"ftNoFigs", "ftNum", "ftTime", "ftDateTime", "ftUserText"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TScaleType)
{
    static const TEnumTypeInfo info("TScaleType", {"sctXB", "sctXT", "sctYL", "sctYR"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TScaleUnitAnchor)
{
    // The first name, uaSclTopLft, is the default that TScale declares for CaptionAnchor.
    // TScaleProps publishes a CaptionAnchor too, but without a default.
    static const TEnumTypeInfo info("TScaleUnitAnchor", {"uaSclTopLft", "uaSclCenter", "uaSclBotRgt"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TYearLength)
{
    static const TEnumTypeInfo info("TYearLength", {"ylNone", "ylYY", "ylYYYY"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TDateOrder)
{
    static const TEnumTypeInfo info("TDateOrder", {"doMMDDYY", "doDDMMYY", "doYYMMDD"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TDateForTime)
{
    // These names share the dt prefix with those of TDisplay. The enumerators of both types are
    // used unqualified in this code, as in Default(dtOnePerDay) and Default(dtFixP), so a name
    // added to one list must not already exist in the other.
    static const TEnumTypeInfo info("TDateForTime", {"dtNone", "dtOnePedIzure", "dtOnePerDay", "dtAllTicks"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TTimeFormat)
{
    static const TEnumTypeInfo info("TTimeFormat", {"tfHHMMSS", "tfHHhMM", "tfAMPM"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TScaleLocationHoriz)
{
    // The horizontal and the vertical axis settings both publish a property called ScaleLocation,
    // but with different types: this one for TScalePropsHoriz, TScaleLocationVert for
    // TScalePropsVert. A value name from one list is therefore not valid for the other.
    static const TEnumTypeInfo info("TScaleLocationHoriz", {"slTop", "slBottom"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TScaleLocationVert)
{
    static const TEnumTypeInfo info("TScaleLocationVert", {"slLeft", "slRight"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TBGAreaMode)
{
    static const TEnumTypeInfo info("TBGAreaMode", {"bamNone", "bamLeft", "bamRight", "bamTop", "bamBottom", "bamVStripe",
                                                    "bamHStripe", "bamRect", "bamRectInv", "bamVStripeInv",
                                                    "bamHStripeInv"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TDisplay)
{
    // dtFixP, the second name and so ordinal 1, is the declared default of the numeric label's
    // DisplayType. Moving it in this list without moving the enumerator would make descriptions
    // name a different display.
    static const TEnumTypeInfo info("TDisplay", {"dtFloat", "dtFixP", "dtExp", "dtHex", "dtZeroInt", "dtInt",
                                                 "dtDateTime", "dtState", "dtBin", "dtOct", "dtDeg", "dtDegMin",
                                                 "dtDegMinSec", "dtEEng", "dtEEngNoDP"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TMouseActMode)
{
    // One table serves three MouseAction properties: those of the chart and of TScale, which
    // default to maNone, and that of TScaleProps, which has no default. A change to the list
    // affects the descriptions of all three.
    static const TEnumTypeInfo info(
        "TMouseActMode", {"maNone", "maPan", "maPanHoriz", "maPanVert", "maPanGrid", "maRubberBand", "maZoom",
                          "maZoomWind", "maZoomWindPos", "maZoomDrag", "maDragCrossH", "maDragLabel", "maRotate",
                          "maRotAndZoom", "maRotXOnly", "maRotZOnly", "maSelectRect", "maDrawMTrace",
                          "maZoomPanColors"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TShadowStyle)
{
    static const TEnumTypeInfo info("TShadowStyle", {"ssFlying", "ssBox"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(GridStyleType)
{
    static const TEnumTypeInfo info("GridStyleType", {"gsNone", "gsPoints", "gsVertLines", "gsHorizLines", "gsLines",
                                                      "gsHorizDotLines", "gsVertDotLines", "gsDotLines"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TrcLayout)
{
    static const TEnumTypeInfo info("TrcLayout",
                                    {"rcl_X1Bottom_Y1Left", "rcl_X1Bottom_Y2Left", "rcl_X1Bottom_Y3Left",
                                     "rcl_X1Bottom_Y4Left", "rcl_X1Bottom_Y2Both", "rcl_X2Bottom_Y2Left",
                                     "rcl_X2Both_Y2Both"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TCaptionAnchorHoriz)
{
    static const TEnumTypeInfo info("TCaptionAnchorHoriz",
                                    {"cahControlLeft", "cahChartLeft", "cahChartCenter", "cahChartRight",
                                     "cahControlRight"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TCaptionAnchorVert)
{
    static const TEnumTypeInfo info("TCaptionAnchorVert", {"cavControlTop", "cavChartTop", "cavChartCenter",
                                                           "cavChartBottom", "cavControlBottom"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TTextBkg)
{
    static const TEnumTypeInfo info("TTextBkg", {"tbClear", "tbSolid"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TCrossHMode)
{
    static const TEnumTypeInfo info("TCrossHMode", {"chOff", "chHoriz", "chVert", "chBoth", "chCrossBox", "chBox"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TVerticalAlignment)
{
    static const TEnumTypeInfo info("TVerticalAlignment", {"vaTop", "vaCenter", "vaBottom"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TTxtLblAttachMode)
{
    static const TEnumTypeInfo info("TTxtLblAttachMode", {"tlamNone", "tlamXOnly", "tlamYOnly", "tlamBoth"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TTxtLblMode)
{
    static const TEnumTypeInfo info("TTxtLblMode", {"tlOff", "tlsimple", "tlBox", "tlUnderline", "tlShadow"});
    return info;
}

namespace {

using C = TCustomDIzure;

// Publishes the helper objects that a chart or an axis exposes as properties, together with the
// text label. Type, Default, NoDefault and Stored act on the property added just before them in
// the chain, so a new Property call must not be slipped between a property and its modifiers.
void PublishSettings()
{
    // A value equal to its declared default is left out of a description, and loading then sets
    // nothing for it. Each Default must therefore match what a new object already holds. With
    // DateOrder at doDDMMYY nothing is written; with doYYMMDD the name is written and set again on
    // loading. If the initial value in the class changes, the Default here has to change with it.
    TPublished<TDTLabel>(TDTLabel::StaticClass())
        .Property("TimeFormat", &TDTLabel::TimeFormat, &TDTLabel::SetTimeFormat).Default(tfHHMMSS)
        .Property("DateSeparator", &TDTLabel::DateSeparator, &TDTLabel::SetDateSeparator).Default(u'-')
        .Property("TimeSeparator", &TDTLabel::TimeSeparator, &TDTLabel::SetTimeSeparator).Default(u':')
        .Property("YearLength", &TDTLabel::YearLength, &TDTLabel::SetYearLength).Default(ylYYYY)
        .Property("MonthName", &TDTLabel::MonthName, &TDTLabel::SetMonthName).Default(true)
        .Property("DateOrder", &TDTLabel::DateOrder, &TDTLabel::SetDateOrder).Default(doDDMMYY)
        .Property("DateForTime", &TDTLabel::DateForTime, &TDTLabel::SetDateForTime).Default(dtOnePerDay);

    // The settings of an axis declare no default: the chart gives each axis its own values at
    // creation, so a description writes every one of them.
    using P = TScaleProps;
    // DateFormat and Font are objects held by the axis settings, so their getters return the
    // address of the live object and a loader can set its properties in place. The setters they
    // wrap take a reference, which is why the lambdas test the pointer first: a null assignment is
    // ignored and the present object stays as it is. NoDefault on RangeHigh means that no value of
    // it, not even 0, counts as a default to be left out.
    TPublished<P>(P::StaticClass())
        .Property("Caption", &P::Caption, &P::SetCaption)
        .Property("CaptionPosX", &P::CaptionPosX, &P::SetCaptionPosX)
        .Property("CaptionPosY", &P::CaptionPosY, &P::SetCaptionPosY)
        .Property("CaptionAlignment", &P::CaptionAlignment, &P::SetCaptionAlignment)
        .Property("CaptionAnchor", &P::CaptionAnchor, &P::SetCaptionAnchor)
        .Property("ColorScale", &P::ColorScale, &P::SetColorScale).Type("TColor")
        .Property("DateFormat", [](P* p) { return &p->DateFormat(); }, [](P* p, TDTLabel* v) { if (v) p->SetDateFormat(*v); })
        .Property("DecPlaces", &P::DecPlaces, &P::SetDecPlaces)
        .Property("Logarithmic", &P::Logarithmic, &P::SetLogarithmic)
        .Property("LabelType", &P::LabelType, &P::SetLabelType)
        .Property("Font", [](P* p) { return &p->Font(); }, [](P* p, TFont* v) { if (v) p->SetFont(*v); })
        .Property("MinTicks", &P::MinTicks, &P::SetMinTicks)
        .Property("RangeLow", &P::RangeLow, &P::SetRangeLow)
        .Property("RangeHigh", &P::RangeHigh, &P::SetRangeHigh).NoDefault()
        .Property("ShortTicks", &P::ShortTicks, &P::SetShortTicks)
        .Property("ScaleInscript", &P::ScaleInscript, &P::SetScaleInscript)
        .Property("ScalePos", &P::ScalePos, &P::SetScalePos)
        .Property("MinRange", &P::MinRange, &P::SetMinRange)
        .Property("MouseAction", &P::MouseAction, &P::SetMouseAction)
        .Property("UserTickText", &P::UserTickText, &P::SetUserTickText)
        .Property("Visible", &P::Visible, &P::SetVisible);
    // ScaleLocation is published here and not with TScaleProps because its type and its default
    // depend on the direction: slBottom for a horizontal axis, slLeft for a vertical one.
    TPublished<TScalePropsHoriz>(TScalePropsHoriz::StaticClass())
        .Property("ScaleLocation", &TScalePropsHoriz::ScaleLocation, &TScalePropsHoriz::SetScaleLocation).Default(slBottom);
    TPublished<TScalePropsVert>(TScalePropsVert::StaticClass())
        .Property("ScaleLocation", &TScalePropsVert::ScaleLocation, &TScalePropsVert::SetScaleLocation).Default(slLeft);

    // The layer a crosshair starts on is asked of the object through InitialLayer, so a single
    // constant in Default could not express it. The Stored predicate compares the two instead: a
    // crosshair with InitialLayer 3 writes nothing while Layer is 3, and writes Layer once it is
    // moved to 1. The predicate belongs to Layer alone, the property just before it.
    TPublished<TCrossHair>(TCrossHair::StaticClass())
        .Property("PosX", &TCrossHair::PosX, &TCrossHair::SetPosX)
        .Property("PosY", &TCrossHair::PosY, &TCrossHair::SetPosY)
        .Property("Color", &TCrossHair::Color, &TCrossHair::SetColor).Type("TColor").Default(clRed)
        .Property("Mode", &TCrossHair::Mode, &TCrossHair::SetMode).Default(chOff)
        .Property("LineType", &TCrossHair::LineType, &TCrossHair::SetLineType).Default(TPenStyle::psDashDotDot)
        .Property("LineWid", &TCrossHair::LineWid, &TCrossHair::SetLineWid).Default(1)
        .Property("Layer", &TCrossHair::Layer, &TCrossHair::SetLayer)
        .Stored([](const TCrossHair* c) { return c->Layer() != c->InitialLayer(); });

    // The anchor is left out at 0; the rest is always written.
    using T = TTextLabel;
    // No property here declares a default, so changing the initial values of the class does not
    // alter the meaning of descriptions that already carry them. Font follows the same pattern as
    // in the axis settings: the getter hands out the label's own font, and the setter ignores
    // null.
    TPublished<T>(T::StaticClass())
        .Property("PosX", &T::PosX, &T::SetPosX)
        .Property("PosY", &T::PosY, &T::SetPosY)
        .Property("Layer", &T::Layer, &T::SetLayer)
        .Property("ShadowDx", &T::ShadowDx, &T::SetShadowDx)
        .Property("ShadowDy", &T::ShadowDy, &T::SetShadowDy)
        .Property("ColorShadow", &T::ColorShadow, &T::SetColorShadow).Type("TColor")
        .Property("Alignment", &T::Alignment, &T::SetAlignment)
        .Property("VerticalAlignment", &T::VerticalAlignment, &T::SetVerticalAlignment)
        .Property("AttachToData", &T::AttachToData, &T::SetAttachToData)
        .Property("ColorBkg", &T::ColorBkg, &T::SetColorBkg).Type("TColor")
        .Property("ColorBorder", &T::ColorBorder, &T::SetColorBorder).Type("TColor")
        .Property("Transparent", &T::Transparent, &T::SetTransparent)
        .Property("Font", [](T* t) { return &t->Font(); }, [](T* t, TFont* v) { if (v) t->SetFont(*v); })
        .Property("Caption", &T::Caption, &T::SetCaption)
        .Property("Mode", &T::Mode, &T::SetMode)
        .Property("Visible", &T::Visible, &T::SetVisible);

    // L01xControlledBy .. L16yControlledBy: each layer governs itself unless joined.
    TPublished<TJointLayers> joints(TJointLayers::StaticClass());
    // Adds 32 properties, the sixteen x joins first and then the sixteen y joins. The publisher is
    // a named variable here, unlike the one-statement chains above, because each pass has to add
    // to the same one. Default(n) differs for each property: L07xControlledBy is left out while it
    // is 7 and written once layer 7 follows another layer.
    for (bool xAxis : {true, false})
        for (Integer n = 1; n <= 16; ++n) {
            // Layer numbers below 10 get a leading zero, so that the digits always take two
            // places: n = 9 on the x pass gives L09xControlledBy, and n = 10 on the y pass gives
            // L10yControlledBy. Descriptions refer to these exact spellings, so the scheme cannot
            // change without losing the joins stored under the old names.
            const std::string name = (n < 10 ? "L0" : "L") + std::to_string(n) + (xAxis ? "x" : "y") + "ControlledBy";
            joints
                .Property(name.c_str(),
                          [n, xAxis](TJointLayers* j) { return xAxis ? j->XControlledBy(n) : j->YControlledBy(n); },
                          [n, xAxis](TJointLayers* j, Integer m) {
                              // The property name fixes n and the axis, and m is the value being
                              // assigned: setting L05yControlledBy to 2 calls SetYControlledBy(5,
                              // 2). Both lambdas capture n and xAxis by value because they run
                              // long after the loop has ended, when references to its variables
                              // would dangle.
                              if (xAxis) j->SetXControlledBy(n, m);
                              else j->SetYControlledBy(n, m);
                          })
                .Default(n);
        }

    // The path switch is read before the name, which keeps its folder only with it.
    TPublished<TBakGndImg>(TBakGndImg::StaticClass())
        .Property("IncludePath", &TBakGndImg::IncludePath, &TBakGndImg::SetIncludePath).Default(false)
        .Property("Name", &TBakGndImg::Name, &TBakGndImg::SetName)
        .Property("FillMode", &TBakGndImg::FillMode, &TBakGndImg::SetFillMode).Default(bfStretch)
        .Property("AreaMode", &TBakGndImg::AreaMode, &TBakGndImg::SetAreaMode).Default(bamNone)
        .Property("AreaColor", &TBakGndImg::AreaColor, &TBakGndImg::SetAreaColor).Type("TColor").Default(TColor(14540253))
        .Property("AreaLeft", &TBakGndImg::AreaLeft, &TBakGndImg::SetAreaLeft).NoDefault()
        .Property("AreaRight", &TBakGndImg::AreaRight, &TBakGndImg::SetAreaRight).NoDefault()
        .Property("AreaTop", &TBakGndImg::AreaTop, &TBakGndImg::SetAreaTop).NoDefault()
        .Property("AreaBottom", &TBakGndImg::AreaBottom, &TBakGndImg::SetAreaBottom).NoDefault();
}

// Publishes the axis as a control of its own. In contrast to TScaleProps, most of its plain
// settings declare a default, so an untouched axis adds little to a description.
void PublishScale()
{
    using S = TScale;
    // NumTicks has nullptr for a setter: it can be read by name but not assigned. The events are
    // given with a single member pointer in place of a getter and setter pair. SuppressPaint can
    // still be reached by name, but Stored(false) keeps it out of descriptions. RangeHigh is
    // NoDefault and so is always written, while a setting such as MinTicks is left out at 3 and
    // written at 5.
    TPublished<S>(S::StaticClass())
        .Property("FrameStyle", &S::FrameStyle, &S::SetFrameStyle).Default(fsLowered)
        .Property("ColorScale", &S::ColorScale, &S::SetColorScale).Type("TColor").Default(clBlack)
        .Property("ColorBackGnd", &S::ColorBackGnd, &S::SetColorBackGnd).Type("TColor").Default(clBtnFace)
        .Property("ColorScheme", &S::ColorScheme, &S::SetColorScheme).Default(csBWG)
        .Property("OnScaleTickDrawn", &S::OnScaleTickDrawn)
        .Property("OnBeforeTickLabel", &S::OnBeforeTickLabel)
        .Property("OnZoomPan", &S::OnZoomPan)
        .Property("Logarithmic", &S::Logarithmic, &S::SetLogarithmic).Default(false)
        .Property("RangeHigh", &S::RangeHigh, &S::SetRangeHigh).NoDefault()
        .Property("RangeLow", &S::RangeLow, &S::SetRangeLow)
        .Property("ShortTicks", &S::ShortTicks, &S::SetShortTicks).Default(true)
        .Property("NumTicks", &S::NumTicks, nullptr)
        .Property("MinTicks", &S::MinTicks, &S::SetMinTicks).Default(3)
        .Property("DecPlaces", &S::DecPlaces, &S::SetDecPlaces).Default(-2)
        .Property("ShowBaseLine", &S::ShowBaseLine, &S::SetShowBaseLine).Default(true)
        .Property("Transparent", &S::Transparent, &S::SetTransparent).Default(false)
        .Property("LabelType", &S::LabelType, &S::SetLabelType).Default(ftNum)
        .Property("DateFormat", [](S* s) { return &s->DateFormat(); }, [](S* s, TDTLabel* v) { if (v) s->SetDateFormat(*v); })
        .Property("MarginTop", &S::MarginTop, &S::SetMarginTop).Default(20)
        .Property("MarginBottom", &S::MarginBottom, &S::SetMarginBottom).Default(20)
        .Property("MarginRight", &S::MarginRight, &S::SetMarginRight).Default(20)
        .Property("MarginLeft", &S::MarginLeft, &S::SetMarginLeft).Default(20)
        .Property("IsHelperComponent", &S::IsHelperComponent, &S::SetIsHelperComponent).Default(false)
        .Property("CaptionPosX", &S::CaptionPosX, &S::SetCaptionPosX).Default(4)
        .Property("CaptionPosY", &S::CaptionPosY, &S::SetCaptionPosY).Default(4)
        .Property("CaptionAlignment", &S::CaptionAlignment, &S::SetCaptionAlignment).Default(taCenter)
        .Property("CaptionAnchor", &S::CaptionAnchor, &S::SetCaptionAnchor).Default(uaSclTopLft)
        .Property("MouseAction", &S::MouseAction, &S::SetMouseAction).Default(maNone)
        .Property("UserTickText", &S::UserTickText, &S::SetUserTickText)
        .Property("ScaleInscript", &S::ScaleInscript, &S::SetScaleInscript)
        .Property("Caption", &S::Caption, &S::SetCaption)
        .Property("ForeignCanvasPosX", &S::ForeignCanvasPosX, &S::SetForeignCanvasPosX).Default(0)
        .Property("ForeignCanvasPosY", &S::ForeignCanvasPosY, &S::SetForeignCanvasPosY).Default(0)
        .Property("ScaleType", &S::ScaleType, &S::SetScaleType).Default(sctXB)
        .Property("OnBeforeScaleRendered", &S::OnBeforeScaleRendered)
        .Property("OnAfterScaleRendered", &S::OnAfterScaleRendered)
        // Painting held back until the window exists: no setting of the axis.
        .Property("SuppressPaint", &S::SuppressPaint, &S::SetSuppressPaint).Stored(false)
        .Property("OnContextPopup", &S::OnContextPopup);
}

// Publishes the numeric label, whose settings mostly carry the same kind of fixed default as those
// of the axis control.
void PublishNumLab()
{
    using N = TNumLab;
    // Enabled is read through Enabled but set through SetLabEnabled, so an assignment by name goes
    // through the label's own setter. StateText, OverflowIndicator and DTFormat are NoDefault:
    // whatever they hold is written, so a value that was deliberately cleared is not mistaken for
    // an untouched one. The other defaults must match a newly created label, for example Precision
    // 2 with DisplayType dtFixP.
    TPublished<N>(N::StaticClass())
        .Property("LeftSpace", &N::LeftSpace, &N::SetLeftSpace).Default(35)
        .Property("Empty", &N::Empty, &N::SetEmpty).Default(false)
        .Property("LabelWidth", &N::LabelWidth, &N::SetLabelWidth).Default(80)
        .Property("Precision", &N::Precision, &N::SetPrecision).Default(2)
        .Property("Comma", &N::Comma, &N::SetComma).Default(false)
        .Property("ForcePlusSign", &N::ForcePlusSign, &N::SetForcePlusSign).Default(false)
        .Property("Transparent", &N::Transparent, &N::SetTransparent).Default(false)
        .Property("LeftText", &N::LeftText, &N::SetLeftText)
        .Property("RightText", &N::RightText, &N::SetRightText)
        .Property("FrameStyle", &N::FrameStyle, &N::SetFrameStyle).Default(fsLowered)
        .Property("StateText", &N::StateText, &N::SetStateText).NoDefault()
        .Property("Alignment", &N::Alignment, &N::SetAlignment).Default(taCenter)
        .Property("LeftTextAlignment", &N::LeftTextAlignment, &N::SetLeftTextAlignment).Default(taRightJustify)
        .Property("RightTextAlignment", &N::RightTextAlignment, &N::SetRightTextAlignment).Default(taLeftJustify)
        .Property("OverflowIndicator", &N::OverflowIndicator, &N::SetOverflowIndicator).NoDefault()
        .Property("Value", &N::Value, &N::SetValue)
        .Property("Enabled", &N::Enabled, &N::SetLabEnabled).Default(true)
        .Property("ColorLabBakG", &N::ColorLabBakG, &N::SetColorLabBakG).Type("TColor").Default(clBtnFace)
        .Property("ColorLabText", &N::ColorLabText, &N::SetColorLabText).Type("TColor").Default(clBlack)
        .Property("ColorOutBakG", &N::ColorOutBakG, &N::SetColorOutBakG).Type("TColor").Default(clBtnFace)
        .Property("ColorOutText", &N::ColorOutText, &N::SetColorOutText).Type("TColor").Default(clBlack)
        .Property("ColorScheme", &N::ColorScheme, &N::SetColorScheme).Default(csBWG)
        .Property("DisplayType", &N::DisplayType, &N::SetDisplayType).Default(dtFixP)
        .Property("DTFormat", &N::DTFormat, &N::SetDTFormat).NoDefault()
        .Property("OnBeforeDisplay", &N::OnBeforeDisplay);
}

// The axis settings of layer L, x or y, as a published property that copies what it is given.
template <Integer L>
void PublishScales(TPublished<C>& p)
{
    // For L = 3 the names are Scale3X and Scale3Y. The layer is a template parameter, so each
    // instantiation has its own pair of static strings. As an ordinary function argument it would
    // share one pair between the calls, and the names from the first call would be used for every
    // layer.
    static const std::string x = "Scale" + std::to_string(L) + "X", y = "Scale" + std::to_string(L) + "Y";
    // L is a compile-time constant, so the lambdas use it without capturing anything. The getter
    // returns the address of the settings object the chart already has, which lets its nested
    // properties be set in place. The setter passes the pointer on as it comes, since
    // SetScalePropsX takes a pointer and not a reference.
    p.Property(x.c_str(), [](C* c) { return &c->GetScalePropsX(L); },
               [](C* c, TScalePropsHoriz* v) { c->SetScalePropsX(L, v); });
    p.Property(y.c_str(), [](C* c) { return &c->GetScalePropsY(L); },
               [](C* c, TScalePropsVert* v) { c->SetScalePropsY(L, v); });
}

// Publishes crosshair N as a property of the chart, in the same way as the axis settings: one
// instantiation and one static name for each number, so N = 2 gives CrossHair2.
template <Integer N>
void PublishCrossHair(TPublished<C>& p)
{
    static const std::string name = "CrossHair" + std::to_string(N);
    // Reading yields the chart's own crosshair object, and assigning passes the given pointer to
    // SetCrossHair under the same number.
    p.Property(name.c_str(), [](C* c) { return &c->CrossHair(N); }, [](C* c, TCrossHair* v) { c->SetCrossHair(N, v); });
}

// Publishes the chart's properties on TCustomDIzure; TDIzure gets no publisher of its own here and
// is only registered at the end. One publisher p is used throughout, because the template helpers
// take it by reference and add to it between the chains.
void PublishChart()
{
    // LRim, RRim, TRim and BRim are second names for the four margins, with the same getters and
    // setters: a description that sets LRim to 60 sets MarginLeft to 60. TextBkColor stands in the
    // same relation to FillColor. Stored(false) on these aliases keeps one value from being
    // written twice under two names. The casts in Byte(1) and Byte(0) give the defaults a byte
    // type, where a bare literal would be an int.
    TPublished<C> p(C::StaticClass());
    // The margins the standard layout gives a chart at creation.
    p.Property("MarginLeft", &C::MarginLeft, &C::SetMarginLeft).Default(50)
        .Property("MarginRight", &C::MarginRight, &C::SetMarginRight).Default(20)
        .Property("MarginTop", &C::MarginTop, &C::SetMarginTop).Default(20)
        .Property("MarginBottom", &C::MarginBottom, &C::SetMarginBottom).Default(40)
        .Property("LRim", &C::MarginLeft, &C::SetMarginLeft).Stored(false)
        .Property("RRim", &C::MarginRight, &C::SetMarginRight).Stored(false)
        .Property("TRim", &C::MarginTop, &C::SetMarginTop).Stored(false)
        .Property("BRim", &C::MarginBottom, &C::SetMarginBottom).Stored(false)
        .Property("ShadowWidth", &C::ShadowWidth, &C::SetShadowWidth).Default(0)
        .Property("ShadowStyle", &C::ShadowStyle, &C::SetShadowStyle).Default(ssFlying)
        .Property("ShadowColor", &C::ShadowColor, &C::SetShadowColor).Type("TColor").Default(clGrayText)
        .Property("ShadowBakColor", &C::ShadowBakColor, &C::SetShadowBakColor).Type("TColor").Default(clBtnFace)
        .Property("StandardLayout", &C::StandardLayout, &C::SetStandardLayout).Stored(false)
        .Property("Isometric", &C::Isometric, &C::SetIsometric).Default(false)
        .Property("GridStyle", &C::GridStyle, &C::SetGridStyle).Default(gsNone)
        .Property("GridDx", &C::GridDx, &C::SetGridDx)
        .Property("GridDy", &C::GridDy, &C::SetGridDy)
        .Property("GridColor", &C::GridColor, &C::SetGridColor).Type("TColor").Default(clBlack)
        .Property("Caption", &C::Caption, &C::SetCaption)
        .Property("CaptionPosX", &C::CaptionPosX, &C::SetCaptionPosX).Default(0)
        .Property("CaptionPosY", &C::CaptionPosY, &C::SetCaptionPosY).Default(-16)
        .Property("CaptionAlignment", &C::CaptionAlignment, &C::SetCaptionAlignment).Default(taRightJustify)
        .Property("CaptionAnchorHoriz", &C::CaptionAnchorHoriz, &C::SetCaptionAnchorHoriz).Default(cahChartRight)
        .Property("CaptionAnchorVert", &C::CaptionAnchorVert, &C::SetCaptionAnchorVert).Default(cavChartTop)
        .Property("CaptionTrim", &C::CaptionTrim, &C::SetCaptionTrim).Default(100)
        .Property("ChartColor", &C::ChartColor, &C::SetChartColor).Type("TColor").Default(clWhite)
        .Property("WindColor", &C::WindColor, &C::SetWindColor).Type("TColor").Default(clBtnFace)
        .Property("ChartFrameColor", &C::ChartFrameColor, &C::SetChartFrameColor).Type("TColor").Default(clBlack)
        .Property("DataColor", &C::DataColor, &C::SetDataColor).Type("TColor").Default(clBlack)
        .Property("FillColor", &C::FillColor, &C::SetFillColor).Type("TColor").Default(TColor(12632256))
        .Property("TextBkColor", &C::FillColor, &C::SetFillColor).Type("TColor").Stored(false)
        .Property("PenStyle", &C::PenStyle, &C::SetPenStyle).Default(TPenStyle::psSolid)
        .Property("LineWidth", &C::LineWidth, &C::SetLineWidth).Default(Byte(1))
        .Property("ClassDefault", &C::ClassDefault, &C::SetClassDefault).Default(Byte(0))
        .Property("TextFont", [](C* c) { return &c->TextFont(); }, [](C* c, TFont* v) { if (v) c->SetTextFont(*v); })
        .Property("TextFontStyle", &C::TextFontStyle, &C::SetTextFontStyle).Default(TFontStyles{})
        .Property("TextBkStyle", &C::TextBkStyle, &C::SetTextBkStyle).Default(tbClear)
        .Property("TextAlignment", &C::TextAlignment, &C::SetTextAlignment).Default(taCenter)
        .Property("AvoidDuplicateMarks", &C::AvoidDuplicateMarks, &C::SetAvoidDuplicateMarks).Default(false)
        .Property("MinDupMarkDist", &C::MinDupMarkDist, &C::SetMinDupMarkDist).Default(1)
        .Property("AllocSize", &C::AllocSize, &C::SetAllocSize).Default(1000)
        .Property("AutoRedraw", &C::AutoRedraw, &C::SetAutoRedraw).Default(true)
        .Property("UseDataOf", &C::UseDataOf, &C::SetUseDataOf)
        .Property("MouseAction", &C::MouseAction, &C::SetMouseAction).Default(maNone)
        .Property("MouseCursorFixed", &C::MouseCursorFixed, &C::SetMouseCursorFixed).Default(true)
        .Property("PanGridDx", &C::PanGridDx, &C::SetPanGridDx).NoDefault()
        .Property("PanGridDy", &C::PanGridDy, &C::SetPanGridDy).NoDefault()
        .Property("PanGridOffsX", &C::PanGridOffsX, &C::SetPanGridOffsX)
        .Property("PanGridOffsY", &C::PanGridOffsY, &C::SetPanGridOffsY)
        .Property("MouseTraceColor", &C::MouseTraceColor, &C::SetMouseTraceColor).Type("TColor").Default(clWhite)
        .Property("MouseTraceInvert", &C::MouseTraceInvert, &C::SetMouseTraceInvert).Default(true);
    // The calls are written out because a template argument must be a constant, which a loop
    // variable is not. Layers 1 to 4 get axis properties this way, eight in all, whereas
    // JointLayers publishes joins for layers 1 to 16.
    PublishScales<1>(p);
    PublishScales<2>(p);
    PublishScales<3>(p);
    PublishScales<4>(p);
    // Both setters take a reference, so the lambdas test for null before dereferencing; assigning
    // null leaves the current joins or background unchanged.
    p.Property("JointLayers", [](C* c) { return &c->JointLayers(); },
               [](C* c, TJointLayers* v) { if (v) c->SetJointLayers(*v); })
        .Property("BackGroundImg", [](C* c) { return &c->BackGroundImg(); },
                  [](C* c, TBakGndImg* v) { if (v) c->SetBackGroundImg(*v); });
    // Four crosshairs are published, CrossHair1 to CrossHair4. A further one needs another call
    // here as well as support for its number in the chart.
    PublishCrossHair<1>(p);
    PublishCrossHair<2>(p);
    PublishCrossHair<3>(p);
    PublishCrossHair<4>(p);
    // These events go in with a member pointer alone, as on the axis control, and declare no
    // default.
    p.Property("OnMouseMoveInChart", &C::OnMouseMoveInChart)
        .Property("OnZoomPan", &C::OnZoomPan)
        .Property("OnSelectRect", &C::OnSelectRect)
        .Property("OnRubberBand", &C::OnRubberBand)
        .Property("OnCrossHairMove", &C::OnCrossHairMove)
        .Property("OnBeforeCrossHairMove", &C::OnBeforeCrossHairMove)
        .Property("OnTextLabelMove", &C::OnTextLabelMove)
        .Property("OnScaleTickDrawn", &C::OnScaleTickDrawn)
        .Property("OnBeforeTickLabel", &C::OnBeforeTickLabel)
        .Property("OnBeforeRenderData", &C::OnBeforeRenderData)
        .Property("OnDataRendered", &C::OnDataRendered)
        .Property("OnScalesRendered", &C::OnScalesRendered)
        .Property("OnBeforeRendedIzureItem", &C::OnBeforeRendedIzureItem)
        .Property("OnBeforeRenderText", &C::OnBeforeRenderText)
        .Property("OnMouseEnter", &C::OnMouseEnter)
        .Property("OnMouseLeave", &C::OnMouseLeave)
        .Property("OnMouseWheel", &C::OnMouseWheel)
        .Property("OnMouseWheelDown", &C::OnMouseWheelDown)
        .Property("OnMouseWheelUp", &C::OnMouseWheelUp)
        .Property("OnCanResize", &C::OnCanResize);
}

}  // namespace

// Must have run before a form description that uses these classes is loaded. Calling it again is
// harmless, so code that depends on the chart can call it without knowing whether someone else
// already has.
void RegisterChartClasses()
{
    // The flag is set before the work starts, so a nested call made during registration returns at
    // once instead of publishing everything twice. It is a plain bool without a lock, so the first
    // call has to be finished before other threads call in. If a step throws, the flag stays set
    // and later calls do nothing.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterControlClasses();
    PublishSettings();
    PublishScale();
    PublishNumLab();
    PublishChart();
    // Registering comes last, so a class that can be looked up already has its properties. The
    // list also names the helper classes, such as TCrossHair and TDTLabel, and not just the
    // controls. A new class needs both an entry here and a Publish step above.
    RegisterClasses({TScaleProps::StaticClass(), TScalePropsHoriz::StaticClass(), TScalePropsVert::StaticClass(),
                     TCrossHair::StaticClass(), TDTLabel::StaticClass(), TTextLabel::StaticClass(), TJointLayers::StaticClass(),
                     TBakGndImg::StaticClass(), TScale::StaticClass(), TNumLab::StaticClass(),
                     TCustomDIzure::StaticClass(), TDIzure::StaticClass()});
}
