/*
 * Keeps the state of a chart control with sixteen layers: axis settings, joined layers, background
 * picture, zoom history and shared data, and turns data values into pixels and back. A changed
 * axis setting reaches the chart through its OnChange handler; ScalePropsChanged then copies the
 * settings into the drawing axis controls, applies the ranges and asks for a repaint.
 * CalcLayerTransforms derives a factor and an offset per layer from size, margins and ranges, and
 * R2M and M2R rest on them, so a change to one of these must be followed by that call.
 * FSuppressPaint is saved, raised and put back around compound changes to keep half-changed states
 * off the screen. While a chart is being read, values are stored as given, and Loaded applies the
 * rules afterwards.
 */
#include "chart/VEZ_dizure.h"

#include <cmath>

#include "platform/forms/Dialogs.h"
#include "platform/rtl/RtlMath.h"

// The last argument makes an instance of the class. TJointLayers gets nullptr there, as its
// constructor needs the chart it belongs to.
IMPLEMENT_CLASS(TScaleProps, TPersistent, NewObject<TScaleProps>)
IMPLEMENT_CLASS(TScalePropsHoriz, TScaleProps, NewObject<TScalePropsHoriz>)
IMPLEMENT_CLASS(TScalePropsVert, TScaleProps, NewObject<TScalePropsVert>)
IMPLEMENT_CLASS(TJointLayers, TPersistent, nullptr)
IMPLEMENT_CLASS(TBakGndImg, TPersistent, NewObject<TBakGndImg>)
TClass TCustomDIzure::StaticClass()
{
    // Built on the first call and kept for the whole run, so the handler for the dialog-code
    // message is registered once.
    static const TMetaClass meta("TCustomDIzure", TCustomControl::StaticClass(), nullptr, [](TMetaClass& m) {
        m.OnMessage(WM_GETDLGCODE, &TCustomDIzure::WMGetDlgCode);
    });
    return &meta;
}
IMPLEMENT_CLASS(TDIzure, TCustomDIzure, NewComponent<TDIzure>)

namespace {

// The refusals of data sharing are told in an information box with one OK button.
void ChartMessage(const String& text)
{
    MessageDlg(text, mtInformation, TMsgDlgButtons{mbOK}, 0);
}

}  // namespace

// ---------------------------------------------------------------- TScaleProps

TScaleProps::TScaleProps()
{
    ResetComp();
}

TScaleProps::~TScaleProps() = default;

// Brings the settings to their defaults, creating the date label and the font on the first call
// and reusing them later. Fields are written directly, so Changed is not called and the axis's own
// OnChange stays as it was.
void TScaleProps::ResetComp()
{
    if (!FDTFormat) FDTFormat = std::make_unique<TDTLabel>();
    if (!FFont) {
        FFont = std::make_unique<TFont>();
        // The font reports its changes through this axis object, so the closure must stay with
        // this font; Assign and SetFont put it back after copying another font.
        FFont->OnChange = [this] { Changed(); };
    }
    FCaption = String();
    FCaptionPosX = FCaptionPosY = 0;
    FCaptAlign = taCenter;
    FCaptAnchor = uaSclTopLft;
    FColorScale = clBlack;
    TDTLabel& f = *FDTFormat;
    // Detached so that the setters below tell nobody of half-reset values. It stays detached
    // afterwards: whoever needs the notification binds it again, as the chart's ResetComp does.
    f.OnChange = nullptr;
    f.SetTimeFormat(tfHHMMSS);
    f.SetDateSeparator(u'-');
    f.SetTimeSeparator(u':');
    f.SetYearLength(ylYYYY);
    f.SetMonthName(true);
    f.SetDateForTime(dtOnePerDay);
    f.SetDateOrder(doDDMMYY);
    FDecPlaces = -2;
    FLogAx = false;
    FLabelType = ftNum;
    FMinTicks = 3;
    FNotYetLoaded = true;
    FRangeLow = 0;
    FRangeHigh = 1;
    FShortTicks = true;
    FScaleInscript = String();
    // Holds for a vertical axis too, so a caller that resets one has to set its location
    // afterwards to get a matching type.
    FScaleType = sctXT;
    FScalePosX = FScalePosY = 0;
    FMinRngDiff = 1e-10;
    FMouseAction = maNone;
    FUserTickText = String();
    FVisible = false;
}

void TScaleProps::Changed()
{
    OnChange(this);
}

// Copies the settings, the source's OnChange among them. An owner that wants to go on hearing from
// this object must save its own handler and put it back, as CopyKeepingBinding does. Changed is
// not called here, so refreshing is up to the caller.
void TScaleProps::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<TScaleProps*>(Source);
    if (!src) {
        inherited::Assign(Source);
        return;
    }
    FCaption = src->FCaption;
    FCaptionPosX = src->FCaptionPosX;
    FCaptionPosY = src->FCaptionPosY;
    FCaptAlign = src->FCaptAlign;
    FCaptAnchor = src->FCaptAnchor;
    FColorScale = src->FColorScale;
    OnChange = src->OnChange;
    FDTFormat->Assign(src->FDTFormat.get());
    FDecPlaces = src->FDecPlaces;
    FLogAx = src->FLogAx;
    FLabelType = src->FLabelType;
    // The closure of this font points to this object; it is put back so that the font cannot end
    // up reporting to the source axis.
    auto fontChange = FFont->OnChange;
    FFont->Assign(*src->FFont);
    FFont->OnChange = fontChange;
    FMinTicks = src->FMinTicks;
    FNotYetLoaded = src->FNotYetLoaded;
    FRangeLow = src->FRangeLow;
    FRangeHigh = src->FRangeHigh;
    FShortTicks = src->FShortTicks;
    FScaleInscript = src->FScaleInscript;
    FScaleType = src->FScaleType;
    FScalePosX = src->FScalePosX;
    FScalePosY = src->FScalePosY;
    FMinRngDiff = src->FMinRngDiff;
    FUserTickText = src->FUserTickText;
    FVisible = src->FVisible;
}

void TScaleProps::AssignTo(TPersistent* Dest)
{
    if (auto* dst = dynamic_cast<TScaleProps*>(Dest)) dst->Assign(this);
    else inherited::AssignTo(Dest);
}

// The label's handler is kept across the copy, since it leads to the chart that owns this axis and
// not to the owner of the given label.
void TScaleProps::SetDateFormat(TDTLabel& value)
{
    const TNotifyEvent binding = FDTFormat->OnChange;
    FDTFormat->Assign(&value);
    FDTFormat->OnChange = binding;
    Changed();
}

void TScaleProps::SetFont(const TFont& value)
{
    auto fontChange = FFont->OnChange;
    // Silenced during the copy, so that the one notification comes from Changed below, when the
    // font is complete.
    FFont->OnChange = nullptr;
    FFont->Assign(value);
    FFont->OnChange = fontChange;
    Changed();
}

void TScaleProps::SetDecPlaces(Integer value)
{
    // Held within -3 to 12: 15 becomes 12 and -7 becomes -3.
    FDecPlaces = value < -3 ? -3 : value > 12 ? 12 : value;
    Changed();
}

// Switching off is accepted at once. Switching on needs both ends at 1e-100 or more and a label
// type other than ftDateTime, because the transforms take logarithms of the ends: with the range 0
// to 1 the request is dropped and FLogAx keeps its value. Before loading has finished the flag is
// taken as given, since the range may still follow; ApplyRules and RefusedValues look at it later.
void TScaleProps::SetLogarithmic(bool value)
{
    if (!value || FNotYetLoaded || (FRangeLow >= 1e-100 && FRangeHigh >= 1e-100 && FLabelType != ftDateTime))
        FLogAx = value;
    Changed();
}

// Outside reading, a date axis loses its logarithmic flag and a time axis gets 4 decimal places.
// While HolderRead() holds, these side effects are left out so that they cannot overwrite values
// read before the type.
void TScaleProps::SetLabelType(TFigType value)
{
    FLabelType = value;
    if (!HolderRead()) {
        if (value == ftDateTime) FLogAx = false;
        if (value == ftTime) FDecPlaces = 4;
    }
    Changed();
}

// An end beyond the doubles, given or made by keeping the narrowest width, is refused as an end
// below 1e-100 of a logarithmic axis is: the range stays, and the change is told all the same.
void TScaleProps::SetRangeLow(double value)
{
    // While reading, the ends arrive one by one, and checking one against a default for the other
    // would shift values that are fine together. They are stored raw, and ApplyRules settles the
    // pair.
    if (HolderRead()) {
        FRangeLow = value;
    } else if (FMinRngDiff > std::fabs(FRangeHigh - value)) {
        if (std::isfinite(value + FMinRngDiff)) {
            // Moves the other end to keep the narrowest width: with the range 0 to 1 and a width
            // of 0.5, a low end of 0.8 is only 0.2 away, so the range becomes 0.8 to 1.3. The
            // distance is taken without sign, so a low end far enough above the high one is kept
            // as a reversed axis.
            FRangeLow = value;
            FRangeHigh = value + FMinRngDiff;
        }
    } else if (std::isfinite(value) && !(FLogAx && value < 1e-100)) {
        FRangeLow = value;
    }
    Changed();
}

// Mirrors SetRangeLow, with the low end giving way: for the range 0 to 1 and a narrowest width of
// 0.5, a high end of 0.2 gives -0.3 to 0.2.
void TScaleProps::SetRangeHigh(double value)
{
    if (HolderRead()) {
        FRangeHigh = value;
    } else if (FMinRngDiff > std::fabs(FRangeLow - value)) {
        if (std::isfinite(value - FMinRngDiff)) {
            FRangeHigh = value;
            FRangeLow = value - FMinRngDiff;
        }
    } else if (std::isfinite(value) && !(FLogAx && value < 1e-100)) {
        FRangeHigh = value;
    }
    Changed();
}

// A narrowest width beyond the doubles, or one that would widen the range beyond them, is refused
// as one not above 1e-100 is, without a word.
void TScaleProps::SetMinRange(double value)
{
    if (value <= 1e-100 || !std::isfinite(value)) return;
    // A range that is too narrow is widened about its middle: 0 to 1 with a new width of 4 has the
    // middle 0.5 and becomes -1.5 to 2.5. While reading, just the width is stored, as the ends may
    // not have arrived yet.
    if (!HolderRead() && std::fabs(FRangeHigh - FRangeLow) < value) {
        const double m = (FRangeLow + FRangeHigh) / 2;
        // Tested before a field is written, so that a refusal leaves both the range and the old
        // width untouched.
        if (!std::isfinite(m - value / 2) || !std::isfinite(m + value / 2)) return;
        FRangeLow = m - value / 2;
        FRangeHigh = m + value / 2;
    }
    FMinRngDiff = value;
    Changed();
}

// A range narrower than its narrowest width but for the rounding of its ends, as the setters leave
// one they widen to that width, is read as written: its low end taken again from its high end would
// move by that rounding, and a chart written and read back would read another range.
double TScaleProps::RangeLowAsRead() const
{
    // Negative when the range is wide enough, and the low end is then returned as stored. With the
    // range 0 to 1 and a narrowest width of 2 the shortfall is 1, far above the rounding limit,
    // and the result is 1 - 2 = -1.
    const double shortfall = FMinRngDiff - std::fabs(FRangeHigh - FRangeLow);
    return shortfall > 1e-15 * std::max(std::fabs(FRangeHigh), std::fabs(FRangeLow)) ? FRangeHigh - FMinRngDiff : FRangeLow;
}

// Makes up for the rules the setters skip during reading. It writes the fields directly and tells
// nobody; Loaded copies the result into the axis controls afterwards.
void TScaleProps::ApplyRules()
{
    FRangeLow = RangeLowAsRead();
    if (FLabelType == ftDateTime) FLogAx = false;
}

// An axis is shifted across its own direction: a horizontal one by its y position, a vertical one
// by its x position. SetScalePos picks the field by the same test, and the two must stay alike.
Integer TScaleProps::ScalePos() const
{
    return FScaleType == sctXB || FScaleType == sctXT ? FScalePosY : FScalePosX;
}

void TScaleProps::SetScalePos(Integer value)
{
    value = BoundedCoordinate(value);
    if (FScaleType == sctXB || FScaleType == sctXT) FScalePosY = value;
    else FScalePosX = value;
    Changed();
}

TScalePropsHoriz::TScalePropsHoriz()
{
    SetScaleLocation(slBottom);
    ResetComp();
}

// The type names the side opposite to the place: an axis at the top is sctXB, one at the bottom
// sctXT. SetAxisMargins relies on this pairing when it chooses which margin places the line.
void TScalePropsHoriz::SetScaleLocation(TScaleLocationHoriz value)
{
    FScaleLoc = value;
    SetScaleType(value == slTop ? sctXB : sctXT);
}

TScalePropsVert::TScalePropsVert()
{
    SetScaleLocation(slLeft);
    ResetComp();
}

// Opposite sides here as well: a left axis becomes sctYR, a right one sctYL.
void TScalePropsVert::SetScaleLocation(TScaleLocationVert value)
{
    FScaleLoc = value;
    SetScaleType(value == slLeft ? sctYR : sctYL);
}

// ---------------------------------------------------------------- TJointLayers

TJointLayers::TJointLayers(TCustomDIzure* AOwner) : FOwner(AOwner)
{
    ResetComp();
}

void TJointLayers::ResetComp()
{
    // A layer that is its own master is not joined. Layers count from 1, so slot 0 of the 17 is
    // left unused.
    for (Integer i = 1; i <= 16; ++i) FMasterLayerX[i] = FMasterLayerY[i] = i;
}

// Makes layer n take its x or y range from layer m. Joins are one step deep: m must be its own
// master and n may have no followers. With layer 2 joined to 1, joining 3 to 2 is refused because
// 2 is joined, and joining 1 to 3 is refused because 2 follows 1. The tests come before the write,
// so a refused join changes nothing. An n outside 1 to 16 is ignored, while a bad m throws.
void TJointLayers::Join(Integer n, Integer m, bool xAxis)
{
    if (n < 1 || n > 16) return;
    std::array<Integer, 17>& master = xAxis ? FMasterLayerX : FMasterLayerY;
    if (m < 1 || m > 16) throw EVEZDIzureError("Destination layer " + IntToStr(m) + " is out of range");
    // Joining a layer to itself releases it. Its range stays as it is, and OnChange is not called.
    if (m == n) {
        master[n] = n;
        return;
    }
    if (master[m] != m) throw EVEZDIzureError("Destination layer " + IntToStr(m) + " is already joined");
    String joined;
    for (Integer i = 1; i <= 16; ++i)
        if (i != n && master[i] == n) joined = joined.IsEmpty() ? IntToStr(i) : joined + ", " + IntToStr(i);
    if (!joined.IsEmpty())
        throw EVEZDIzureError("Layer " + IntToStr(n) + " is joined by other layers (" + joined + ")");
    master[n] = m;
    if (FOwner) {
        // Only the joined direction comes from the master: for an x join the x range is read from
        // m and the y range from n itself, so n keeps its own y axis.
        TScaleProps& sx = FOwner->GetScalePropsX(xAxis ? m : n);
        TScaleProps& sy = FOwner->GetScalePropsY(xAxis ? n : m);
        FOwner->ApplyLayerRange(n, false, sx.RangeLow(), sy.RangeLow(), sx.RangeHigh(), sy.RangeHigh(), false);
    }
    OnChange(this);
}

// A plain copy that also takes over the source's owner and handler and applies no ranges. To give
// a chart the joins of another, SetJointLayers is the way, since it goes through the joining
// steps.
void TJointLayers::Assign(TPersistent* Source)
{
    if (auto* src = dynamic_cast<TJointLayers*>(Source)) {
        FMasterLayerX = src->FMasterLayerX;
        FMasterLayerY = src->FMasterLayerY;
        OnChange = src->OnChange;
        FOwner = src->FOwner;
        return;
    }
    inherited::Assign(Source);
}

void TJointLayers::AssignTo(TPersistent* Dest)
{
    if (auto* dst = dynamic_cast<TJointLayers*>(Dest)) dst->Assign(this);
    else inherited::AssignTo(Dest);
}

// ---------------------------------------------------------------- TBakGndImg

namespace {

String FileNamePart(const String& path)
{
    int start = 1;
    for (int i = 1; i <= path.Length(); ++i)
        if (path[i] == u'\\' || path[i] == u'/' || path[i] == u':') start = i + 1;
    return Copy(path, start);
}

}  // namespace

void TBakGndImg::Changed()
{
    OnChange(this);
}

void TBakGndImg::SetName(const String& value)
{
    FName = FIncldPath ? value : FileNamePart(value);
    Changed();
}

// Switching the path off cuts it from the stored name, so switching it on again does not bring it
// back; the name has to be set anew.
void TBakGndImg::SetIncludePath(bool value)
{
    FIncldPath = value;
    if (!value) FName = FileNamePart(FName);
    Changed();
}

// Takes over the source's OnChange too, so the chart binds its own handler again after copying,
// either directly or through CopyKeepingBinding.
void TBakGndImg::Assign(TPersistent* Source)
{
    if (auto* src = dynamic_cast<TBakGndImg*>(Source)) {
        FName = src->FName;
        FIncldPath = src->FIncldPath;
        FFillMode = src->FFillMode;
        FBGAreaMode = src->FBGAreaMode;
        FBGAreaColor = src->FBGAreaColor;
        FBGAreaLeft = src->FBGAreaLeft;
        FBGAreaRight = src->FBGAreaRight;
        FBGAreaTop = src->FBGAreaTop;
        FBGAreaBottom = src->FBGAreaBottom;
        OnChange = src->OnChange;
        return;
    }
    inherited::Assign(Source);
}

void TBakGndImg::AssignTo(TPersistent* Dest)
{
    if (auto* dst = dynamic_cast<TBakGndImg*>(Dest)) dst->Assign(this);
    else inherited::AssignTo(Dest);
}

// ---------------------------------------------------------------- helpers

double GridMax(double a, double b) { return a >= b ? a : b; }
double GridMin(double a, double b) { return a > b ? b : a; }

// Rounds to the nearest integer and corrects upwards if that fell below x: 2.3 rounds to 2 and
// gives 3, while 2.7 rounds to 3 and stays. A half comes out right whichever way Round takes it.
Integer GridCeil(double x)
{
    const Integer r = static_cast<Integer>(Round(x));
    return x > r ? r + 1 : r;
}

// The counterpart of GridCeil: 2.7 rounds to 3, which lies above it, so the result is 2.
Integer GridFloor(double x)
{
    const Integer r = static_cast<Integer>(Round(x));
    return x < r ? r - 1 : r;
}

// Holds both coordinates within -30000 to 30000 and tells whether either was moved: 40000 and 5
// become 30000 and 5, and the result is true.
bool ClampCoord(Integer& x, Integer& y)
{
    bool changed = false;
    for (Integer* v : {&x, &y}) {
        if (*v < -30000) { *v = -30000; changed = true; }
        if (*v > 30000) { *v = 30000; changed = true; }
    }
    return changed;
}

// ---------------------------------------------------------------- creation and reset

TCustomDIzure::TCustomDIzure(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Painting stays off until the window exists; TDIzure::CreateWnd lifts this.
    FSuppressPaint = true;
    FAnnoMode = false;
    FAnnoBelowChart = false;
    FAnnoTextOnTop = true;
    FAnnosVisible = true;
    // The parts with numbers count from 1, so slot 0 of their arrays stays empty.
    for (Integer i = 1; i <= 4; ++i) FCrossHair[i] = std::make_unique<TCrossHair>(i);
    FBakGndFile = std::make_unique<TBakGndImg>();
    FJointLayers = std::make_unique<TJointLayers>(this);
    AuxBmp.SetSize(10, 10);
    for (Integer L = 1; L <= 16; ++L) {
        FScalePropsX[L] = std::make_unique<TScalePropsHoriz>();
        FScalePropsY[L] = std::make_unique<TScalePropsVert>();
        FScalePropsX[L]->SetHolder(this);
        FScalePropsY[L]->SetHolder(this);
    }
    // The base version is named on purpose: this class's SetBounds works with the margins, which
    // are first set just below.
    TCustomControl::SetBounds(FLeft, FTop, 280, 200);
    RcLRim = 50;
    RcRRim = 10;
    RcTRim = 16;
    RcBRim = 32;
    FColorMTrace = clWhite;
    FMTraceInvert = true;
    FChartBmp.SetPixelFormat(TPixelFormat::pf32bit);
    FGrafBmp.SetPixelFormat(TPixelFormat::pf32bit);
    FDataContainer.SetLength(1);
    FAnnoContainer.SetLength(1);
    // Bound before ResetComp, which saves these handlers, silences them while it works and puts
    // them back.
    for (Integer L = 1; L <= 16; ++L) {
        FScalePropsX[L]->OnChange = TNotifyEvent(this, &TCustomDIzure::ScalePropsChanged);
        FScalePropsY[L]->OnChange = TNotifyEvent(this, &TCustomDIzure::ScalePropsChanged);
    }
    ResetComp();
}

// Takes the chart out of its sharing group from either side. A chart is a user or an owner, not
// both: SetUseDataOf turns away one that has users and registers a user with the real owner. Users
// left behind must lose their pointer, or it would refer to a destroyed chart.
TCustomDIzure::~TCustomDIzure()
{
    SetUseDataOf(nullptr);
    for (Integer i = 0; i < FDataUsersNum; ++i) FDataUsers[i]->FUseDataOf = nullptr;
}

void TDIzure::CreateWnd()
{
    inherited::CreateWnd();
    // Lifting the suppression set in the constructor also causes the first painting.
    SetSuppressPaint(false);
}

void TCustomDIzure::WMGetDlgCode(TMessage& message)
{
    message.Result = 3;   // the arrow keys and Tab
}

// Returns the chart to its defaults: data, annotations, crosshairs, labels, layers and zoom
// history. Painting is held off meanwhile and the earlier setting restored, so a call from the
// constructor leaves it suppressed.
void TCustomDIzure::ResetComp()
{
    static const TColor axisColors[17] = {0,       clBlack, clMaroon, clGreen, clOlive, clNavy,  clPurple,
                                          clTeal,  clGray,  clSilver, clRed,   clLime,  clYellow, clBlue,
                                          clFuchsia, clAqua, clWhite};
    const bool saved = FSuppressPaint;
    FSuppressPaint = true;
    EmptyDataList();
    FNumAnnoItems = FNumAllocAnno = 0;
    FAnnoContainer = TRcItemContainer();
    FAnnoContainer.SetLength(1);
    FAllocSize = 1000;
    FNumLongTextsData = FNumLongTextsAnno = 0;
    FLongTextsData.fill(String());
    FLongTextsAnno.fill(String());
    FItClassVisib.fill(true);
    FAnnoClassVisib.fill(true);
    FLayerVisib.fill(true);
    FAnnoMode = false;
    RcClassDefault = 0;
    FDataTag = 0;
    FAvoidDupMarks = false;
    FMinDupMarkDist = 1;
    F3DRim = 0;
    FShadowColor = clGrayText;
    RcShadowBakCol = clBtnFace;
    RcShadowStyle = ssFlying;
    FActiveLayer = 1;
    FMouseAffLayer.fill(false);
    FMouseAffLayer[1] = true;
    RcDataCol = clBlack;
    FChartFrameColor = clBlack;
    RcFillCol = 12632256;
    FChartColor = clWhite;
    FWindColor = clBtnFace;
    FGridColor = clBlack;
    RcLineWid = 1;
    RcPenStyle = TPenStyle::psSolid;
    FTranspItems = false;
    FTextBkStyle = tbClear;
    FTextAlignment = taCenter;
    FTextFont.Assign(Font());
    RcGridStyle = gsNone;
    RcGridDx = RcGridDy = 0;
    FCaption = String();
    FCaptionTrim = 100;
    FCaptionPosX = 0;
    FCaptionPosY = -15;
    FCaptionAlignment = taRightJustify;
    FCaptionAnchorHoriz = cahChartRight;
    FCaptionAnchorVert = cavChartTop;
    for (Integer i = 1; i <= 4; ++i) {
        TCrossHair& ch = *FCrossHair[i];
        // Detached while the values are set, or each setter could ask for a repaint; the handler
        // is bound again once the crosshair is complete.
        ch.OnChange = nullptr;
        ch.SetPos(0, 0);
        ch.SetPosX(0);
        ch.SetPosY(0);
        ch.SetLayer(i);
        ch.SetColor(clRed);
        ch.SetMode(chOff);
        ch.SetLineType(TPenStyle::psDashDotDot);
        ch.SetLineWid(1);
        ch.OnChange = TNotifyEvent(this, &TCustomDIzure::ObjectChanged);
    }
    // kept at the chart font's resolution, so that a label takes it as it takes the chart's font
    FTextLabelFont.SetPixelsPerInch(Font().PixelsPerInch());
    FTextLabelFont.Assign(Font());
    // Labels are made on first use, so just the existing ones need resetting; a later one gets the
    // same defaults in TextLabel.
    for (Integer i = 1; i <= 30; ++i)
        if (FTextLabels[i]) ResetTextLabel(*FTextLabels[i]);
    FBakGndFile->OnChange = TNotifyEvent(this, &TCustomDIzure::ObjectChanged);
    FJointLayers->ResetComp();
    FJointLayers->OnChange = TNotifyEvent(this, &TCustomDIzure::ObjectChanged);
    for (Integer L = 1; L <= 16; ++L) {
        TScalePropsHoriz& px = *FScalePropsX[L];
        TScalePropsVert& py = *FScalePropsY[L];
        // Both axes are silenced so that the reset of one layer does not set off ScalePropsChanged
        // for the lot of them while the rest are still unreset.
        const TNotifyEvent bindingX = px.OnChange, bindingY = py.OnChange;
        px.OnChange = py.OnChange = nullptr;
        for (TScaleProps* p : {static_cast<TScaleProps*>(&px), static_cast<TScaleProps*>(&py)}) {
            p->ResetComp();
            p->SetColorScale(axisColors[L]);
            // ResetComp of the axis has just removed the date label's handler, so it is bound to
            // the chart again here.
            p->DateFormat().OnChange = TNotifyEvent(this, &TCustomDIzure::ScalePropsChanged);
        }
        // Odd layers: x axis below the data area (sctXT), y axis left of it (sctYR); even
        // layers above it (sctXB) and right of it (sctYL).
        const bool odd = L % 2 == 1;
        // Must come after the axis's ResetComp, which sets the type to sctXT whichever the
        // direction.
        px.SetScaleLocation(odd ? slBottom : slTop);
        py.SetScaleLocation(odd ? slLeft : slRight);
        // Layers come in pairs on opposite sides, and each further pair moves outwards: layers 1
        // and 2 sit at 0, 3 and 4 at 30 for x and 50 for y, 15 and 16 at 210 and 350.
        px.FScalePosY = (L - 1) / 2 * 30;
        py.FScalePosX = (L - 1) / 2 * 50;
        px.OnChange = bindingX;
        py.OnChange = bindingY;
        if (FScaleX[L]) SetUpAxisControls(L);
        SyncScaleWithProps(L);
    }
    // the layout's axis settings taken in once, not after each of them: no layers are joined, and
    // no zoom is kept
    FScaleChangesHeld = true;
    SetStandardLayout(rcl_X1Bottom_Y1Left);
    FScaleChangesHeld = false;
    ScalePropsChanged(this);
    // The relative width and height of a pixel, asked of the device the chart draws on.
    Fxasp = AuxBmp.Canvas().GetDeviceCaps(ASPECTX);
    Fyasp = AuxBmp.Canvas().GetDeviceCaps(ASPECTY);
    RcMouseAction = maNone;
    FNumMTrace = 0;
    FZoomRange.fill(0);
    FIsometric = false;
    CalcLayerTransforms();
    // Comes after the ranges are reset, because it stores the current ranges as the first entry of
    // the new history.
    ClearZoomHistory();
    FAutoRedraw = true;
    FSuppressPaint = saved;
}

// Returns the drawing control of an axis, making it on first use. The x and y controls of a layer
// are created together, so testing the x slot is enough here and in SyncScaleWithProps. Both must
// be in place before SetUpAxisControls, which uses the pair.
TScale& TCustomDIzure::AxisControl(Integer L, bool xAxis)
{
    if (!FScaleX[L]) {
        FScaleX[L] = std::make_unique<TScale>(nullptr);
        FScaleY[L] = std::make_unique<TScale>(nullptr);
        SetUpAxisControls(L);
        SyncScaleWithProps(L);
    }
    return xAxis ? *FScaleX[L] : *FScaleY[L];
}

void TCustomDIzure::SetUpAxisControls(Integer L)
{
    for (TScale* s : {FScaleX[L].get(), FScaleY[L].get()}) {
        s->SetSuppressPaint(true);
        s->SetIsHelperComponent(true);
        s->SetTransparent(true);
        s->SetFrameStyle(fsNone);
        s->SetColorBackGnd(clWindow);
        s->SetName(String(s == FScaleX[L].get() ? "RC_FScale_X_" : "RC_FScale_Y_") + IntToStr(L));
        // The axis draws straight into the chart's bitmap. With bounds equal to the whole chart,
        // its margins can be reckoned in chart pixels, as SetAxisMargins does.
        s->UseForeignCanvas(&FChartBmp.Canvas(), 0, 0);
        s->SetBounds(0, 0, FWidth, FHeight);
        s->OnScaleTickDrawn = TScaleTickDrawnEvent(this, &TCustomDIzure::ScaleTickDrawnRelay);
        s->OnBeforeTickLabel = TBeforeTickLabelEvent(this, &TCustomDIzure::BeforeTickLabelRelay);
    }
}

// First settles the raw values that were read, then hands them to the axis controls, and only then
// computes the transforms, which take logarithms of the ends and give up while Loading() holds.
// Clearing the not-yet-loaded mark puts SetLogarithmic under its full rules.
void TCustomDIzure::Loaded()
{
    for (Integer L = 1; L <= 16; ++L) {
        FScalePropsX[L]->ApplyRules();
        FScalePropsY[L]->ApplyRules();
    }
    inherited::Loaded();
    for (Integer L = 1; L <= 16; ++L) {
        SyncScaleWithProps(L);
        FScalePropsX[L]->SetNotYetLoaded(false);
        FScalePropsY[L]->SetNotYetLoaded(false);
    }
    CalcLayerTransforms();
    Paint();
}

// Names the properties of the first axis whose values do not fit together, with the message for
// it; an empty result means nothing is refused. It judges the low end through RangeLowAsRead, the
// value ApplyRules will store: a logarithmic axis from 1 to 2 with a narrowest width of 5 would
// start at -3 and is refused.
TComponent::TRefusedValues TCustomDIzure::RefusedValues() const
{
    for (Integer L = 1; L <= 4; ++L)   // the axes a description gives, Scale1X to Scale4Y
        for (bool x : {true, false}) {
            const TScaleProps& p = x ? static_cast<const TScaleProps&>(*FScalePropsX[L]) : *FScalePropsY[L];
            const String axis = "Scale" + IntToStr(L) + (x ? "X." : "Y.");
            // a low end its narrowest width puts below the doubles
            if (!std::isfinite(p.RangeLowAsRead()))
                return {{axis + "RangeLow", axis + "RangeHigh", axis + "MinRange"}, "Axis range is too large."};
            // A date axis passes even with the logarithmic flag, since ApplyRules switches that
            // flag off.
            if (!p.Logarithmic() || p.LabelType() == ftDateTime || (p.RangeLowAsRead() >= 1e-100 && p.RangeHigh() >= 1e-100))
                continue;
            return {{axis + "Logarithmic", axis + "RangeLow", axis + "RangeHigh", axis + "MinRange"},
                    "Logarithmic axis must not be negative."};
        }
    return {};
}

// With automatic redraw off, a running program has to ask for the painting itself; in the designer
// a change shows at once.
void TCustomDIzure::RepaintRule()
{
    if (FAutoRedraw || Designing()) Paint();
}

// Paints just when the suppression ends, to make up for what was held back. Methods here that nest
// it write FSuppressPaint directly instead, so that restoring the flag causes no painting of its
// own.
void TCustomDIzure::SetSuppressPaint(bool value)
{
    const bool was = FSuppressPaint;
    FSuppressPaint = value;
    if (was && !value) Paint();
}

void TCustomDIzure::ObjectChanged(TObject*)
{
    RepaintRule();
}

// Passes an axis control's event on with the chart as sender, so that a handler does not meet the
// internal control.
void TCustomDIzure::ScaleTickDrawnRelay(TObject*, TCanvas* Canvas, TScaleType ScaleType, double pos, Integer x,
                                        Integer y)
{
    OnScaleTickDrawn(this, Canvas, ScaleType, pos, x, y);
}

// The text goes on by reference, so a handler's change to it reaches the axis that draws the
// label.
void TCustomDIzure::BeforeTickLabelRelay(TObject*, TScaleType ScaleType, double pos, String& text)
{
    OnBeforeTickLabel(this, ScaleType, pos, text);
}

// ---------------------------------------------------------------- accessors of the owned settings

namespace {

// target takes a copy of source and keeps its own change notification.
template <class T>
void CopyKeepingBinding(T& target, T* source)
{
    // A missing source or the object itself leaves the target as it is.
    if (!source || source == &target) return;
    const TNotifyEvent binding = target.OnChange;
    target.Assign(source);
    target.OnChange = binding;
}

}  // namespace

// A layer number outside 1 to 16 is ignored. The helper preserves the axis's own handler but not
// that of the date label inside it, hence the separate binding.
void TCustomDIzure::SetScalePropsX(Integer sclix, TScaleProps* x)
{
    if (sclix < 1 || sclix > 16) return;
    CopyKeepingBinding<TScaleProps>(*FScalePropsX[sclix], x);
    FScalePropsX[sclix]->DateFormat().OnChange = TNotifyEvent(this, &TCustomDIzure::ScalePropsChanged);
    if (Designing()) Paint();
}

void TCustomDIzure::SetScalePropsY(Integer sclix, TScaleProps* x)
{
    if (sclix < 1 || sclix > 16) return;
    CopyKeepingBinding<TScaleProps>(*FScalePropsY[sclix], x);
    FScalePropsY[sclix]->DateFormat().OnChange = TNotifyEvent(this, &TCustomDIzure::ScalePropsChanged);
    if (Designing()) Paint();
}

void TCustomDIzure::SetCrossHair(Integer n, TCrossHair* value)
{
    if (n < 1 || n > 4) return;
    CopyKeepingBinding(*FCrossHair[n], value);
    RepaintRule();
}

// The checked way in: an index outside 1 to 30 throws. TextLabel makes no such test, so its
// callers must pass a valid number.
TTextLabel& TCustomDIzure::GetFTextLabel(Integer ix)
{
    if (ix < 1 || ix > 30) throw EVEZDIzureError(ComponentMessage(Name(), ": invalid index into TextLabel array"));
    return TextLabel(ix);
}

TTextLabel& TCustomDIzure::TextLabel(Integer n)
{
    if (!FTextLabels[n]) {
        FTextLabels[n] = std::make_unique<TTextLabel>();
        ResetTextLabel(*FTextLabels[n]);
    }
    return *FTextLabels[n];
}

void TCustomDIzure::ResetTextLabel(TTextLabel& tl)
{
    // Silenced until the last value is set, so that resetting a label causes no repaints.
    tl.OnChange = nullptr;
    tl.SetPosX(0);
    tl.SetPosY(0);
    tl.SetLayer(1);
    tl.SetAttachToData(tlamBoth);
    tl.SetAlignment(taCenter);
    tl.SetVerticalAlignment(vaBottom);
    tl.SetColorBkg(clWhite);
    tl.SetColorBorder(clBlack);
    tl.SetShadowDx(3);
    tl.SetShadowDy(3);
    tl.SetColorShadow(clGray);
    tl.SetTransparent(false);
    tl.SetCaption("");
    // Taken from the font kept at the last ResetComp, so a label made later matches those that
    // were reset then.
    tl.SetFont(FTextLabelFont);
    tl.SetVisible(false);
    tl.SetMode(tlOff);
    tl.OnChange = TNotifyEvent(this, &TCustomDIzure::ObjectChanged);
}

void TCustomDIzure::SetFTextLabel(Integer ix, TTextLabel* value)
{
    CopyKeepingBinding(GetFTextLabel(ix), value);
    RepaintRule();
}

void TCustomDIzure::SetJointLayers(const TJointLayers& value)
{
    // Releasing the joins below would wipe the source as well if it were the chart's own object.
    if (&value == FJointLayers.get()) return;
    for (Integer L = 1; L <= 16; ++L) {
        // Old joins are undone before new ones are made, because Join refuses a master that is
        // joined itself. With 2 joined to 1 now and 1 to be joined to 2, the new join would
        // otherwise fail.
        FJointLayers->SetXControlledBy(L, L);
        FJointLayers->SetYControlledBy(L, L);
    }
    for (Integer L = 1; L <= 16; ++L) {
        if (value.XControlledBy(L) != L) FJointLayers->SetXControlledBy(L, value.XControlledBy(L));
        if (value.YControlledBy(L) != L) FJointLayers->SetYControlledBy(L, value.YControlledBy(L));
    }
    RepaintRule();
}

void TCustomDIzure::SetBackGroundImg(TBakGndImg& value)
{
    CopyKeepingBinding(*FBakGndFile, &value);
    RepaintRule();
}

void TCustomDIzure::SetTextFont(const TFont& value)
{
    FTextFont.Assign(value);
    RepaintRule();
}

// ---------------------------------------------------------------- copying a chart

namespace {

// A copy of a display list that owns its array, sized in whole steps of allocSize.
TRcItemContainer CopyList(const TRcItemContainer& list, Integer count, Integer allocSize, Integer& allocated)
{
    // Rounds up to whole steps and leaves at least one free place: with steps of 1000, 2500 items
    // get 3000 places and 1000 items get 2000. allocSize must be above zero.
    allocated = allocSize * (count / allocSize + 1);
    TRcItemContainer copy;
    copy.SetLength(allocated);
    for (Integer i = 0; i < count; ++i) copy[i] = list[i];
    return copy;
}

}  // namespace

// Makes this chart a copy of another, handlers of the user events included, while the internal
// handlers are bound to this chart. Most fields are written directly, without the work their
// setters do; the steps at the end catch up on it by sizing the bitmap, applying the ranges and
// computing the transforms.
void TCustomDIzure::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<TCustomDIzure*>(Source);
    if (!src) {
        inherited::Assign(Source);
        return;
    }
    SetTag(src->Tag());
    FNumChartItems = src->FNumChartItems;
    FNumAnnoItems = src->FNumAnnoItems;
    FAnnoBelowChart = src->FAnnoBelowChart;
    FAnnoTextOnTop = src->FAnnoTextOnTop;
    FAnnosVisible = src->FAnnosVisible;
    FAnnoMode = src->FAnnoMode;
    FAnnoClassVisib = src->FAnnoClassVisib;
    FAllocSize = src->FAllocSize;
    LButtonWasDown = src->LButtonWasDown;
    FDragStarted = src->FDragStarted;
    MouseBoxState = src->MouseBoxState;
    MouseBoxX1 = src->MouseBoxX1;
    MouseBoxY1 = src->MouseBoxY1;
    MouseBoxX2 = src->MouseBoxX2;
    MouseBoxY2 = src->MouseBoxY2;
    FMAnchorScrX = src->FMAnchorScrX;
    FMAnchorScrY = src->FMAnchorScrY;
    FMAnchorRcLoX = src->FMAnchorRcLoX;
    FMAnchorRcHiX = src->FMAnchorRcHiX;
    FMAnchorRcLoY = src->FMAnchorRcLoY;
    FMAnchorRcHiY = src->FMAnchorRcHiY;
    WindAnchorX = src->WindAnchorX;
    WindAnchorY = src->WindAnchorY;
    WindOldCornerX = src->WindOldCornerX;
    WindOldCornerY = src->WindOldCornerY;
    LastMouseX = src->LastMouseX;
    LastMouseY = src->LastMouseY;
    FZoomState = src->FZoomState;
    FDataTag = src->FDataTag;
    RcGridStyle = src->RcGridStyle;
    FGridColor = src->FGridColor;
    RcGridDx = src->RcGridDx;
    RcGridDy = src->RcGridDy;
    RcLRim = src->RcLRim;
    RcRRim = src->RcRRim;
    RcTRim = src->RcTRim;
    RcBRim = src->RcBRim;
    F3DRim = src->F3DRim;
    RcShadowStyle = src->RcShadowStyle;
    FShadowColor = src->FShadowColor;
    RcShadowBakCol = src->RcShadowBakCol;
    RcMouseAction = src->RcMouseAction;
    ColBak = src->ColBak;
    FChartColor = src->FChartColor;
    FChartFrameColor = src->FChartFrameColor;
    FWindColor = src->FWindColor;
    RcDataCol = src->RcDataCol;
    RcFillCol = src->RcFillCol;
    RcPenStyle = src->RcPenStyle;
    FStdLayout = src->FStdLayout;
    RcLineWid = src->RcLineWid;
    FCaption = src->FCaption;
    FCaptionPosX = src->FCaptionPosX;
    FCaptionPosY = src->FCaptionPosY;
    FCaptionAlignment = src->FCaptionAlignment;
    FCaptionAnchorHoriz = src->FCaptionAnchorHoriz;
    FCaptionAnchorVert = src->FCaptionAnchorVert;
    FCaptionTrim = src->FCaptionTrim;
    RcClassDefault = src->RcClassDefault;
    FActiveLayer = src->FActiveLayer;
    FMousePosX = src->FMousePosX;
    FMousePosY = src->FMousePosY;
    FMCurFixed = src->FMCurFixed;
    FAvoidDupMarks = src->FAvoidDupMarks;
    FMinDupMarkDist = src->FMinDupMarkDist;
    CHNext = src->CHNext;
    TLNext = src->TLNext;
    FAutoRedraw = src->FAutoRedraw;
    FPanGridDx = src->FPanGridDx;
    FPanGridDy = src->FPanGridDy;
    FPanGridOffsX = src->FPanGridOffsX;
    FPanGridOffsY = src->FPanGridOffsY;
    FColorMTrace = src->FColorMTrace;
    FMTraceInvert = src->FMTraceInvert;
    FTextBkStyle = src->FTextBkStyle;
    FTextAlignment = src->FTextAlignment;
    Fxasp = src->Fxasp;
    Fyasp = src->Fyasp;
    FIsometric = src->FIsometric;
    FTranspItems = src->FTranspItems;
    // Uses the step size copied from the source above, so the two charts grow their lists alike.
    FDataContainer = CopyList(src->FDataContainer, src->FNumChartItems, FAllocSize, FNumAllocData);
    FAnnoContainer = CopyList(src->FAnnoContainer, src->FNumAnnoItems, FAllocSize, FNumAllocAnno);
    FLongTextsData = src->FLongTextsData;
    FLongTextsAnno = src->FLongTextsAnno;
    FNumLongTextsData = src->FNumLongTextsData;
    FNumLongTextsAnno = src->FNumLongTextsAnno;
    FSuppressPaint = src->FSuppressPaint;
    FLastElemOnShow = src->FLastElemOnShow;
    FItemCount = src->FItemCount;
    FItClassVisib = src->FItClassVisib;
    for (Integer L = 1; L <= 16; ++L) {
        for (bool xAxis : {true, false}) {
            // Creates the axis controls of the layer in both charts if they were not in use yet.
            TScale& s = AxisControl(L, xAxis);
            s.Assign(&src->AxisControl(L, xAxis));
            // The copied control must draw into this chart's bitmap and report to this chart, so
            // canvas and events are set again after the copy.
            s.UseForeignCanvas(&FChartBmp.Canvas(), 0, 0);
            s.OnScaleTickDrawn = TScaleTickDrawnEvent(this, &TCustomDIzure::ScaleTickDrawnRelay);
            s.OnBeforeTickLabel = TBeforeTickLabelEvent(this, &TCustomDIzure::BeforeTickLabelRelay);
            TScaleProps& p = xAxis ? static_cast<TScaleProps&>(*FScalePropsX[L]) : *FScalePropsY[L];
            const TNotifyEvent binding = p.OnChange;
            p.Assign(xAxis ? static_cast<TScaleProps*>(src->FScalePropsX[L].get()) : src->FScalePropsY[L].get());
            p.OnChange = binding;
            p.DateFormat().OnChange = TNotifyEvent(this, &TCustomDIzure::ScalePropsChanged);
        }
        FLayerVisib[L] = src->FLayerVisib[L];
        FMouseAffLayer[L] = src->FMouseAffLayer[L];
        Cpkx[L] = src->Cpkx[L];
        Cpdx[L] = src->Cpdx[L];
        Cpky[L] = src->Cpky[L];
        Cpdy[L] = src->Cpdy[L];
        FZoomStack[L] = src->FZoomStack[L];
    }
    FZStackPoi = src->FZStackPoi;
    FZoomRange = src->FZoomRange;
    // The copy owns its lists; it joins no sharing of the source.
    FBakGndFile->Assign(src->FBakGndFile.get());
    FBakGndFile->OnChange = TNotifyEvent(this, &TCustomDIzure::ObjectChanged);
    for (Integer i = 1; i <= 4; ++i) {
        FCrossHair[i]->Assign(src->FCrossHair[i].get());
        FCrossHair[i]->OnChange = TNotifyEvent(this, &TCustomDIzure::ObjectChanged);
    }
    for (Integer i = 1; i <= 30; ++i) {
        TextLabel(i).Assign(&src->TextLabel(i));
        TextLabel(i).OnChange = TNotifyEvent(this, &TCustomDIzure::ObjectChanged);
    }
    // Goes through the joining steps, so it has to follow the copying of the ranges: a joined
    // layer takes its master's range at that moment.
    SetJointLayers(*src->FJointLayers);
    FTextFont.Assign(src->FTextFont);
    OnScalesRendered = src->OnScalesRendered;
    OnBeforeRenderData = src->OnBeforeRenderData;
    OnDataRendered = src->OnDataRendered;
    OnBeforeRendedIzureItem = src->OnBeforeRendedIzureItem;
    OnScaleTickDrawn = src->OnScaleTickDrawn;
    OnBeforeTickLabel = src->OnBeforeTickLabel;
    OnMouseMoveInChart = src->OnMouseMoveInChart;
    OnZoomPan = src->OnZoomPan;
    OnRubberBand = src->OnRubberBand;
    OnSelectRect = src->OnSelectRect;
    OnBeforeCrossHairMove = src->OnBeforeCrossHairMove;
    OnCrossHairMove = src->OnCrossHairMove;
    OnTextLabelMove = src->OnTextLabelMove;
    OnMouseEnter = src->OnMouseEnter;
    OnMouseLeave = src->OnMouseLeave;
    // The margins were copied without SetMargin, so an existing data bitmap still has its old size
    // here.
    KeepGrafBmpSized();
    ScalePropsChanged(this);
    CalcLayerTransforms();
    Paint();
}

// Copies only into a chart of the same class or of one this class derives from; otherwise the base
// decides.
void TCustomDIzure::AssignTo(TPersistent* Dest)
{
    if (auto* dst = dynamic_cast<TCustomDIzure*>(Dest); dst && ClassType()->InheritsFrom(dst->ClassType()))
        dst->Assign(this);
    else
        inherited::AssignTo(Dest);
}

// ---------------------------------------------------------------- geometry

TSize TCustomDIzure::PictureSize() const
{
    return FExporting ? TWindowSurface::Bounded(FWidth, FHeight) : ShownSize();
}

// Counts the pixels of the data area with both border lines, hence the 1: a chart of 280 by 200
// with margins 50, 10, 16 and 32 and no shadow has columns 50 to 270 and so 221 by 153 pixels.
// Margins that leave no room give 0.
TSize TCustomDIzure::DataAreaSize() const
{
    return {std::max(0, FWidth - RcLRim - RcRRim - F3DRim + 1), std::max(0, FHeight - RcTRim - RcBRim - F3DRim + 1)};
}

// A negative margin starts the data area outside the chart: with a left margin of -20 its first 20
// columns are out of sight, and the bitmap begins at column 20 of the area.
TPoint TCustomDIzure::GrafOrigin() const { return {std::max(0, -RcLRim), std::max(0, -RcTRim)}; }

void TCustomDIzure::ResizeGrafBmp()
{
    const TSize picture = PictureSize();
    const TSize area = DataAreaSize();
    // The data area ends where a cut picture does; past a whole one (a negative margin) it is held
    // as far again as the picture is long, no further.
    const Integer right = picture.cx < FWidth ? picture.cx : 2 * picture.cx;
    const Integer bottom = picture.cy < FHeight ? picture.cy : 2 * picture.cy;
    const TPoint origin = GrafOrigin();
    FGrafBmp.SetSize(std::max(0, std::min(area.cx, right - RcLRim) - origin.X),
                     std::max(0, std::min(area.cy, bottom - RcTRim) - origin.Y));
}

// An empty bitmap is left alone; GrafBmp gives it its size when it is first asked for.
void TCustomDIzure::KeepGrafBmpSized()
{
    if (!FGrafBmp.Empty()) ResizeGrafBmp();
}

TBitmap& TCustomDIzure::ChartBmp()
{
    if (FChartBmp.Empty()) {
        const TSize picture = PictureSize();
        FChartBmp.SetSize(picture.cx, picture.cy);
    }
    return FChartBmp;
}

TBitmap& TCustomDIzure::GrafBmp()
{
    if (FGrafBmp.Empty()) ResizeGrafBmp();
    return FGrafBmp;
}

// Copies the settings of a layer into its two drawing controls. The settings are the master copy:
// without controls there is nothing to do, since AxisControl calls this when it makes them.
void TCustomDIzure::SyncScaleWithProps(Integer L)
{
    if (!FScaleX[L]) return;
    for (bool xAxis : {true, false}) {
        TScaleProps& p = xAxis ? static_cast<TScaleProps&>(*FScalePropsX[L]) : *FScalePropsY[L];
        TScale& s = xAxis ? *FScaleX[L] : *FScaleY[L];
        s.SetScaleType(p.ScaleType());
        s.SetRange(p.RangeLow(), p.RangeHigh());
        s.SetVisible(p.Visible());
        s.SetCaption(p.Caption());
        s.SetCaptionPosX(p.CaptionPosX());
        s.SetCaptionPosY(p.CaptionPosY());
        s.SetCaptionAlignment(p.CaptionAlignment());
        s.SetCaptionAnchor(p.CaptionAnchor());
        s.SetColorScale(p.ColorScale());
        s.SetDecPlaces(p.DecPlaces());
        s.SetLabelType(p.LabelType());
        // Given again after the label type, so that the setting's own value stands whatever the
        // type's setter does to it.
        s.SetDecPlaces(p.DecPlaces());
        s.SetLogarithmic(p.Logarithmic());
        s.SetShortTicks(p.ShortTicks());
        s.SetMinTicks(p.MinTicks());
        s.SetScaleInscript(p.ScaleInscript());
        s.SetUserTickText(p.UserTickText());
        s.Font().Assign(p.Font());
        s.SetDateFormat(p.DateFormat());
        // Runs after either axis; the first run may still see the old type of the y control, and
        // the second, after y is copied, puts that right.
        SetAxisMargins(L);
    }
}

// Places the layer's axis controls so that each spans the data area with its line
// ScalePos pixels outside it.
void TCustomDIzure::SetAxisMargins(Integer L)
{
    // Both controls of the layer must exist. For a chart of 280 by 200 with margins 50, 10, 16 and
    // 32, no shadow and position 0, a lower x axis gets the top margin 200 - 32 = 168, the last
    // row of the data area. An upper one gets the bottom margin 200 - 16 - 1 = 183, which puts its
    // line on row 16. A positive position moves the line outwards on either side.
    TScale& sx = *FScaleX[L];
    TScale& sy = *FScaleY[L];
    const Integer posX = FScalePropsX[L]->ScalePos(), posY = FScalePropsY[L]->ScalePos();
    sx.SetMarginLeft(RcLRim);
    sx.SetMarginRight(RcRRim + F3DRim - 1);
    if (sx.ScaleType() == sctXB) sx.SetMarginBottom(posX + FHeight - RcTRim - 1);
    else sx.SetMarginTop(posX + FHeight - RcBRim - F3DRim);
    sy.SetMarginTop(RcTRim);
    sy.SetMarginBottom(RcBRim + F3DRim - 1);
    if (sy.ScaleType() == sctYL) sy.SetMarginLeft(posY + FWidth - RcRRim - F3DRim);
    else sy.SetMarginRight(posY + FWidth - RcLRim - 1);
}

void TCustomDIzure::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    const bool saved = FSuppressPaint;
    FSuppressPaint = true;
    // A description gives the size before the margins, and the size it gives: a chart smaller than
    // its margins allow was given margins after its size.  Once its own description is read, a
    // chart its parent lays out keeps the size its margins allow, before Loaded as after.
    if (!ComponentState().Contains(csReading)) {
        AHeight = std::max(AHeight, SmallestHeight());
        AWidth = std::max(AWidth, SmallestWidth());
    }
    // The size has to be in place first, as isometry, axis margins and transforms are all reckoned
    // from FWidth and FHeight.
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    for (Integer L = 1; L <= 16; ++L) {
        // A new shape of the data area changes the y span that fits the x span; it is corrected
        // before the range is copied into the control.
        if (FIsometric && !Loading()) RecentreIsometric(L);
        if (FScaleX[L]) {
            FScaleX[L]->SetBounds(0, 0, FWidth, FHeight);
            FScaleY[L]->SetBounds(0, 0, FWidth, FHeight);
        }
        SyncScaleWithProps(L);
    }
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    KeepGrafBmpSized();
    CalcLayerTransforms();
    FSuppressPaint = saved;
}

// Calls SetBounds with the present size, which raises it to the smallest one the margins allow.
void TCustomDIzure::KeepSmallestSize()
{
    if (!ComponentState().Contains(csReading) && (FWidth < SmallestWidth() || FHeight < SmallestHeight()))
        SetBounds(FLeft, FTop, FWidth, FHeight);
}

// Serves the four margins, field being the one to change. The size is raised first if the new
// margin needs it; bitmap, axes and transforms then follow from the final size.
void TCustomDIzure::SetMargin(Integer& field, Integer value)
{
    field = BoundedCoordinate(value);
    KeepSmallestSize();
    KeepGrafBmpSized();
    for (Integer L = 1; L <= 16; ++L) {
        if (FIsometric && !Loading()) RecentreIsometric(L);
        SyncScaleWithProps(L);
    }
    CalcLayerTransforms();
    RepaintRule();
}

void TCustomDIzure::SetMarginLeft(Integer value) { SetMargin(RcLRim, value); }
void TCustomDIzure::SetMarginRight(Integer value) { SetMargin(RcRRim, value); }
void TCustomDIzure::SetMarginTop(Integer value) { SetMargin(RcTRim, value); }
void TCustomDIzure::SetMarginBottom(Integer value) { SetMargin(RcBRim, value); }

void TCustomDIzure::SetShadowWidth(Integer value)
{
    // Held within 0 to 32. The shadow takes its width from the right and lower side of the data
    // area, so the same chain of updates as for a margin follows.
    F3DRim = value < 0 ? 0 : value > 32 ? 32 : value;
    KeepSmallestSize();
    KeepGrafBmpSized();
    for (Integer L = 1; L <= 16; ++L) SyncScaleWithProps(L);
    CalcLayerTransforms();
    RepaintRule();
}

void TCustomDIzure::SetShadowStyle(TShadowStyle value)
{
    RcShadowStyle = value;
    RepaintRule();
}

void TCustomDIzure::SetGridDx(double value)
{
    // A value below -3 is ignored and the old spacing kept, unlike settings that are moved to the
    // nearest limit.
    if (value < -3) return;
    RcGridDx = value;
    RepaintRule();
}

void TCustomDIzure::SetGridDy(double value)
{
    if (value < -3) return;
    RcGridDy = value;
    RepaintRule();
}

void TCustomDIzure::SetCaptionTrim(Integer value)
{
    // Zero is kept as a value of its own; others are held within 5 to 100, so 3 becomes 5 and 150
    // becomes 100.
    FCaptionTrim = value == 0 ? 0 : value < 5 ? 5 : value > 100 ? 100 : value;
    RepaintRule();
}

void TCustomDIzure::SetAvoidDuplicateMarks(bool value)
{
    if (FAvoidDupMarks == value) return;
    FAvoidDupMarks = value;
    RepaintRule();
}

void TCustomDIzure::SetMinDupMarkDist(Integer value)
{
    if (FMinDupMarkDist == value) return;
    FMinDupMarkDist = value < 1 ? 1 : value > 3 ? 3 : value;
    RepaintRule();
}

// A number outside 1 to 16 is ignored, which keeps FActiveLayer usable as an index, for instance
// in TickNumX.
void TCustomDIzure::SetActiveLayer(Integer value)
{
    if (value < 1 || value > 16) return;
    FActiveLayer = value;
    RepaintRule();
}

// ---------------------------------------------------------------- transforms

void TCustomDIzure::CalcLayerTransforms()
{
    // Skipped while loading, when the ranges may not fit together yet; Loaded calls it again at
    // the end.
    if (Loading()) return;
    const double W = FWidth - RcLRim - RcRRim - F3DRim;
    const double H = FHeight - RcTRim - RcBRim - F3DRim;
    // The stored factors of a logarithmic axis refer to natural logarithms, which R2M takes and
    // M2R undoes with exp. An end at or below zero throws, leaving the remaining layers with their
    // earlier transforms.
    auto logOf = [](double v) {
        if (v <= 0) throw EVEZDIzureError("Logarithmic axis must not be negative.");
        return std::log(v);
    };
    for (Integer L = 1; L <= 16; ++L) {
        const TScaleProps& px = *FScalePropsX[L];
        const TScaleProps& py = *FScalePropsY[L];
        if (W > 0) {
            double low = px.RangeLow(), high = px.RangeHigh();
            if (px.Logarithmic()) {
                low = logOf(low);
                high = logOf(high);
            }
            // Solves k * low + d = left border and k * high + d = right border, for which the ends
            // must differ. For a width of 280, margins 50 and 10, no shadow and the range 0 to 1,
            // k is 220 and d is 50, so 0 falls on column 50 and 1 on column 270.
            Cpkx[L] = W / (high - low);
            Cpdx[L] = (RcLRim * high - (FWidth - RcRRim - F3DRim) * low) / (high - low);
        } else {
            // With no room for data, each value of the layer falls on the middle of the chart.
            Cpkx[L] = 0;
            Cpdx[L] = FWidth / 2;
        }
        if (H > 0) {
            double low = py.RangeLow(), high = py.RangeHigh();
            if (py.Logarithmic()) {
                low = logOf(low);
                high = logOf(high);
            }
            // Negative because rows count downwards. For a height of 200, margins 16 and 32 and
            // the range 0 to 1, the factor is -152 and the offset 168, so 0 falls on row 168 and 1
            // on row 16.
            Cpky[L] = -H / (high - low);
            Cpdy[L] = ((FHeight - RcBRim - F3DRim) * high - RcTRim * low) / (high - low);
        } else {
            Cpky[L] = 0;
            Cpdy[L] = FHeight / 2;
        }
    }
}

namespace {

// Limits the value before the conversion, since casting a number beyond the integer's range is
// undefined in C++.
Integer ToPixel(Extended v)
{
    if (v > 2147483647.0L) v = 2147483647.0L;
    if (v < -2147483647.0L) v = -2147483647.0L;
    return static_cast<Integer>(Round(v));
}

}  // namespace

// Turns a data point into chart pixels with the transforms of its layer; a layer number outside 1
// to 16 is moved to the nearest. With the factors 220 and -152 and the offsets 50 and 168, the
// point 0.5, 0.5 lands on column 160 and row 92.
void TCustomDIzure::R2M(Integer Layer, double xin, double yin, Integer& xout, Integer& yout) const
{
    const Integer L = std::clamp(Layer, 1, 16);
    const TScaleProps& px = *FScalePropsX[L];
    const TScaleProps& py = *FScalePropsY[L];
    if (!px.Logarithmic()) xout = ToPixel(Cpkx[L] * xin + Cpdx[L]);
    else if (xin > 1e-100) xout = ToPixel(Cpkx[L] * std::log(xin) + Cpdx[L]);
    else xout = px.RangeLow() <= px.RangeHigh() ? 0 : FWidth;
    if (!py.Logarithmic()) yout = ToPixel(Cpky[L] * yin + Cpdy[L]);
    else if (yin > 1e-100) yout = ToPixel(Cpky[L] * std::log(yin) + Cpdy[L]);
    else yout = py.RangeLow() <= py.RangeHigh() ? FHeight : 0;
}

// The inverse of R2M: with factor 220 and offset 50, column 160 gives (160 - 50) / 220 = 0.5. On a
// logarithmic axis this is the logarithm, so exp follows.
void TCustomDIzure::M2R(Integer Layer, Integer xin, Integer yin, double& xout, double& yout) const
{
    Layer = std::clamp(Layer, 1, 16);
    xout = static_cast<double>((xin - Cpdx[Layer]) / Cpkx[Layer]);
    yout = static_cast<double>((yin - Cpdy[Layer]) / Cpky[Layer]);
    if (FScalePropsX[Layer]->Logarithmic()) xout = std::exp(xout);
    if (FScalePropsY[Layer]->Logarithmic()) yout = std::exp(yout);
}

// Gives out the factors as stored; on a logarithmic axis they apply to the natural logarithm of
// the value.
void TCustomDIzure::GetTransformParams(Integer Layer, double& kx, double& dx, double& ky, double& dy) const
{
    Layer = std::clamp(Layer, 1, 16);
    kx = static_cast<double>(Cpkx[Layer]);
    dx = static_cast<double>(Cpdx[Layer]);
    ky = static_cast<double>(Cpky[Layer]);
    dy = static_cast<double>(Cpdy[Layer]);
}

namespace {

// The ticks an axis drew last, from its low end; an axis control not made yet drew none.
Integer TicksDrawn(const TScale* axis)
{
    return axis ? axis->NumTicks() : 0;
}

double TickDrawn(const TScale* axis, Integer ix)
{
    if (!axis) return 0;
    // Counts from the other end on a reversed axis: of 5 ticks, number 1 becomes 5 - 1 + 1 = 5, so
    // that callers still start at the low end.
    if (axis->RangeHigh() < axis->RangeLow()) ix = axis->NumTicks() - ix + 1;
    return axis->GetTickPos(ix);
}

}  // namespace

Integer TCustomDIzure::TickNumX() const { return TicksDrawn(FScaleX[FActiveLayer].get()); }
Integer TCustomDIzure::TickNumY() const { return TicksDrawn(FScaleY[FActiveLayer].get()); }
double TCustomDIzure::GetTickPosX(Integer ix) const { return TickDrawn(FScaleX[FActiveLayer].get(), ix); }
double TCustomDIzure::GetTickPosY(Integer ix) const { return TickDrawn(FScaleY[FActiveLayer].get(), ix); }

// ---------------------------------------------------------------- axis property changes, isometry

void TCustomDIzure::ScalePropsChanged(TObject*)
{
    // FScaleChangesHeld lets ResetComp make a series of axis settings and have them taken in by
    // one call afterwards.
    if (Loading() || FScaleChangesHeld) return;
    const bool saved = FSuppressPaint;
    FSuppressPaint = true;
    // Every axis is refreshed, whichever one sent the change, as other layers may be joined to it.
    // The controls get their settings first, and the ranges are applied in a second pass.
    for (Integer L = 1; L <= 16; ++L) SyncScaleWithProps(L);
    for (Integer L = 1; L <= 16; ++L) {
        const TScaleProps& px = *FScalePropsX[L];
        const TScaleProps& py = *FScalePropsY[L];
        ApplyRangeWithJoints(L, false, px.RangeLow(), py.RangeLow(), px.RangeHigh(), py.RangeHigh(), false);
    }
    FSuppressPaint = saved;
    RepaintRule();
}

// Half the y span that makes a unit of y as long as a unit of x on the device. With an x range of
// 0 to 1, a data area of 221 by 153 pixels and square pixels it is 153 / 221 / 2, about 0.346.
double TCustomDIzure::IsometricHalfSpan(double xLo, double xHi) const
{
    const double Wb = FWidth - RcLRim - RcRRim - F3DRim + 1;
    const double Hb = FHeight - RcTRim - RcBRim - F3DRim + 1;
    return (xHi - xLo) * Hb / Wb * Fyasp / Fxasp / 2;
}

bool TCustomDIzure::IsometricYRange(double yc, double xLo, double xHi, double& yLo, double& yHi) const
{
    const double h = IsometricHalfSpan(xLo, xHi);
    // Ends beyond the doubles are refused before the results are written, so the caller's
    // variables stay as they were.
    if (!std::isfinite(yc - h) || !std::isfinite(yc + h)) return false;
    yLo = yc - h;
    yHi = yc + h;
    return true;
}

// A chart being read takes the ranges its description gives, as written.
// A y range whose span is already twice the half span, but for the rounding of its ends, is
// kept: recentred again, its ends would move by the rounding of its centre, and a chart written
// and read back would read another range.
void TCustomDIzure::RecentreIsometric(Integer L)
{
    TScaleProps& px = *FScalePropsX[L];
    TScaleProps& py = *FScalePropsY[L];
    const double lo = py.RangeLow(), hi = py.RangeHigh();
    const double h = IsometricHalfSpan(px.RangeLow(), px.RangeHigh());
    if (std::fabs(hi - lo - 2 * h) <= 1e-15 * std::max(std::fabs(hi), std::fabs(lo))) return;
    double yLo, yHi;
    // The middle of the y range is kept and only its span changes: 0 to 1 with a half span of
    // 0.346 becomes about 0.154 to 0.846.
    if (!IsometricYRange((hi + lo) / 2, px.RangeLow(), px.RangeHigh(), yLo, yHi)) return;
    py.SetRangeHigh(yHi);
    py.SetRangeLow(yLo);
}

void TCustomDIzure::SetIsometric(bool value)
{
    FIsometric = value;
    // Switching off leaves the ranges as they are, and while loading just the flag is stored, so
    // that the ranges read are kept.
    if (!value || Loading()) return;
    const bool saved = FSuppressPaint;
    FSuppressPaint = true;
    for (Integer L = 1; L <= 16; ++L) RecentreIsometric(L);
    // The corrected ranges become the newest history entry, to which ZoomHistory(0) returns.
    PushZoomHistory();
    FSuppressPaint = saved;
    RepaintRule();
}

// ---------------------------------------------------------------- zoom history

void TCustomDIzure::PushZoomHistory()
{
    if (Loading()) return;
    for (Integer L = 1; L <= 16; ++L) {
        const TScaleProps& px = *FScalePropsX[L];
        const TScaleProps& py = *FScalePropsY[L];
        // Top holds the high y end and Bottom the low one; ZoomHistory relies on this when it
        // hands the ends back.
        FZoomStack[L][FZStackPoi] = {px.RangeLow(), py.RangeHigh(), px.RangeHigh(), py.RangeLow()};
    }
    // The history is a ring of 16 places, and FZStackPoi is the one to be written next. After
    // place 16 it returns to 1, where the oldest entry is overwritten.
    FZStackPoi = FZStackPoi == 16 ? 1 : FZStackPoi + 1;
}

bool TCustomDIzure::GetZoomStackEntry(Integer Layer, Integer StackIx, TRectDouble& entry) const
{
    if (StackIx < -15 || StackIx > 0 || Layer < 1 || Layer > 16) return false;
    // Index 0 is the newest entry and -15 the oldest. With the next place at 3, index 0 reads
    // place 2, while -15 gives -13 and, with 16 added, place 3.
    Integer slot = FZStackPoi - 1 + StackIx;
    if (slot < 1) slot += 16;
    entry = FZoomStack[Layer][slot];
    return true;
}

// Goes back to the ranges of a stored entry, counted as in GetZoomStackEntry. It neither stores a
// new entry nor moves the write position, so the same index gives the same entry again. It paints
// without regard to FAutoRedraw.
void TCustomDIzure::ZoomHistory(Integer Index)
{
    if (Index < -15 || Index > 0) return;
    Integer slot = FZStackPoi + Index - 1;
    if (slot < 1) slot += 16;
    const bool saved = FSuppressPaint;
    FSuppressPaint = true;
    for (Integer L = 1; L <= 16; ++L) {
        const TRectDouble& r = FZoomStack[L][slot];
        // Four zeros mark a place not written since ClearZoomHistory; applying it would give the
        // layer an empty range.
        if (r.Left == 0 && r.Top == 0 && r.Right == 0 && r.Bottom == 0) continue;
        ApplyRangeWithJoints(L, false, r.Left, r.Bottom, r.Right, r.Top, false);
    }
    FSuppressPaint = saved;
    Paint();
}

void TCustomDIzure::ClearZoomHistory()
{
    for (auto& layer : FZoomStack) layer.fill(TRectDouble{});
    FZStackPoi = 1;
    // Stores the present ranges at place 1, so index 0 has an entry straight away; while loading
    // nothing is stored.
    PushZoomHistory();
}

// ---------------------------------------------------------------- data sharing

void TCustomDIzure::SetUseDataOf(TCustomDIzure* value)
{
    // The refusals come before anything is changed, so a chart that is turned away keeps its
    // present sharing.
    if (value == this) {
        ChartMessage("DIzure: Cannot share data with myself");
        return;
    }
    if (value && FDataUsersNum > 0) {
        ChartMessage("DIzure: Cannot use foreign data. Other DIzures are using my own data.");
        return;
    }
    if (value == FUseDataOf) return;
    // Sharing is one level deep: if B uses the data of A and C asks for those of B, C is
    // registered with A. The refusal above for a chart with users protects the same rule.
    TCustomDIzure* owner = value && value->FUseDataOf ? value->FUseDataOf : value;
    if (owner == this) return;
    if (owner && owner->FDataUsersNum >= 4) {
        ChartMessage("DIzure: Max. number of data shares exceeded");
        return;
    }
    if (FUseDataOf) {
        TCustomDIzure* old = FUseDataOf;
        for (Integer i = 0; i < old->FDataUsersNum; ++i) {
            if (old->FDataUsers[i] != this) continue;
            // Closes the gap so that the users stay without holes from 0 on, as the loops over
            // FDataUsersNum expect: taking A out of A, B, C leaves B, C.
            for (Integer j = i; j < old->FDataUsersNum - 1; ++j) old->FDataUsers[j] = old->FDataUsers[j + 1];
            old->FDataUsers[--old->FDataUsersNum] = nullptr;
            break;
        }
    }
    FUseDataOf = owner;
    // The counts go with the container, as they describe its contents. Without a new owner the
    // chart keeps the container and counts it had while sharing.
    if (owner) {
        FDataContainer = owner->FDataContainer;
        FNumChartItems = owner->FNumChartItems;
        FNumAllocData = owner->FNumAllocData;
        FLastElemOnShow = owner->FLastElemOnShow;
        FItemCount = owner->FItemCount;
        owner->FDataUsers[owner->FDataUsersNum++] = this;
    }
    RepaintRule();
}

// Brings the whole sharing group up to this chart's list and counts, whichever member made the
// change. A user hands them to the owner and the owner's other users, an owner to its users;
// copyTo passes over the chart itself. Container and counts must travel together, or a member
// could count items its list does not hold.
void TCustomDIzure::PropagateSharedData()
{
    auto copyTo = [this](TCustomDIzure* c) {
        if (!c || c == this) return;
        c->FDataContainer = FDataContainer;
        c->FNumChartItems = FNumChartItems;
        c->FNumAllocData = FNumAllocData;
        c->FLastElemOnShow = FLastElemOnShow;
        c->FItemCount = FItemCount;
    };
    if (FUseDataOf) {
        copyTo(FUseDataOf);
        for (Integer i = 0; i < FUseDataOf->FDataUsersNum; ++i) copyTo(FUseDataOf->FDataUsers[i]);
    }
    for (Integer i = 0; i < FDataUsersNum; ++i) copyTo(FDataUsers[i]);
}
