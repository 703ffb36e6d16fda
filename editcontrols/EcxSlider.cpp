/*
 * Draws a slider from four bitmaps, a thumb and a ruler for each orientation, and turns mouse, key
 * and timer input into a value within a range. AdjustElements is the centre of the layout: it
 * rebuilds the stretched ruler, places ruler, thumb and points, and sets the value again.
 * GetOffsetByValue and GetValueByOffset convert between values and thumb positions. While a form
 * description is read, values are stored unchecked, and Loaded lays the slider out afterwards.
 * Change follows single value changes, while Changed ends a drag, a held ruler or a key jump.
 */
#include "editcontrols/EcxSlider.h"
#include "platform/rtl/RtlConsts.h"

#include <algorithm>

#include "editcontrols/EcCoreUtils.h"
#include "editcontrols/EcLibUtils.h"
#include "editcontrols/EcThemes.h"
#include "editcontrols/EcTypes.h"
#include "platform/classes/TypInfo.h"
#include "platform/graphics/GdiApi.h"
#include "platform/rtl/RtlMath.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysFormat.h"

const TEnumTypeInfo& TypeInfoOf(TSliderOrientation)
{
    static const TEnumTypeInfo info("TSliderOrientation", {"soHorizontal", "soVertical"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TSliderOption)
{
    static const TEnumTypeInfo info("TSliderOption",
                                    {"soShowFocus", "soShowPoints", "soSmooth", "soRulerOpaque", "soThumbOpaque"},
                                    "TSliderOptions");
    return info;
}

TClass TEcCustomSlider::StaticClass()
{
    static const TMetaClass meta("TEcCustomSlider", TEcExCustomControl::StaticClass(), nullptr,
                                 [](TMetaClass& m) { m.OnMessage(WM_TIMER, &TEcCustomSlider::WMTimer); });
    return &meta;
}

TClass TEcxSlider::StaticClass()
{
    static const TMetaClass meta("TEcxSlider", TEcCustomSlider::StaticClass(), NewComponent<TEcxSlider>,
                                 [](TMetaClass& m) {
        using S = TEcxSlider;
        // Binds one image index into a getter and a setter, so that the four picture properties
        // share Image and SetImage.
        auto image = [](TSliderImage i) {
            return std::pair{[i](S* s) { return &s->Image(i); }, [i](S* s, TBitmap* v) { s->SetImage(i, v); }};
        };
        TPublished<S> p(&m);
        p.Property("BevelStyle", &S::BevelStyle, &S::SetBevelStyle).Default(TPanelBevel::bvNone);
        for (auto [name, index] : {std::pair{"ImageHThumb", siHThumb}, std::pair{"ImageHRuler", siHRuler},
                                   std::pair{"ImageVThumb", siVThumb}, std::pair{"ImageVRuler", siVRuler}}) {
            auto [get, set] = image(index);
            // A picture is stored only if the user assigned it; the constructor loads the built-in
            // ones itself.
            p.Property(name, get, set).Stored([index](S* s) { return s->UserImages().Contains(index); });
        }
        p.Property("Increment", &S::Increment, &S::SetIncrement).Default(10)
            .Property("MinValue", &S::MinValue, &S::SetMinValue).Default(0)
            .Property("MaxValue", &S::MaxValue, &S::SetMaxValue).Default(100)
            .Property("NumThumbStates", &S::NumThumbStates, &S::SetNumThumbStates).Default(2)
            .Property("Orientation", &S::Orientation, &S::SetOrientation).Default(soHorizontal)
            .Property("EdgeSize", &S::EdgeSize, &S::SetEdgeSize).Default(2)
            .Property("Options", &S::Options, &S::SetOptions)
            .Default(TSliderOptions{soShowFocus, soShowPoints, soSmooth})
            .Property("Value", &S::Value, &S::SetValue).Default(0)
            .Property("TabStop").Default(true)
            .Property("ParentColor").Default(true)
            .Property("OnChange", &S::OnChange)
            .Property("OnChanged", &S::OnChanged)
            .Property("OnDrawPoints", &S::OnDrawPoints);
    });
    return &meta;
}

namespace {
// Indexed by TSliderImage, so the names must keep the order of that enumeration's values.
const char* const BuiltInNames[] = {"EcW95HTB", "EcW95HRL", "EcW95VTB", "EcW95VRL"};
constexpr std::uintptr_t TrackTimer = 1;
constexpr Cardinal TrackInterval = 400;
}  // namespace

TEcCustomSlider::TEcCustomSlider(TComponent* AOwner) : TEcExCustomControl(AOwner)
{
    FControlStyle = {csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks};
    AddThemeStyle(this, {csParentBackground});
    FWidth = 150;
    FHeight = 40;
    FTabStop = true;
    FParentColor = true;
    for (TSliderImage i : {siHThumb, siHRuler, siVThumb, siVRuler}) {
        FImages[i].OnChange = [this] { ImageChanged(); };
        LoadBuiltInImage(i);
    }
    // Cleared only after the four images are loaded: ImageChanged would otherwise run
    // AdjustElements while some of them are still empty. The one call below does the layout for
    // all.
    FCreating = false;
    AdjustElements();
}

// ---------------------------------------------------------------- geometry
Integer TEcCustomSlider::ThumbW() const
{
    // The thumb's states lie side by side in its bitmap: 40 pixels with two states make a thumb 20
    // wide. The height is not divided, in either orientation.
    return FImages[FOrientation == soHorizontal ? siHThumb : siVThumb].Width() / FNumThumbStates;
}

Integer TEcCustomSlider::ThumbH() const { return FImages[FOrientation == soHorizontal ? siHThumb : siVThumb].Height(); }

void TEcCustomSlider::GetSliderRect(TRect& Rect)
{
    Rect = ClientRect();
    // The bevel takes the same width from all four sides; GetValueByOffset relies on that
    // symmetry.
    if (FBevelStyle != TPanelBevel::bvNone) InflateRect(Rect, -FBevelWidth, -FBevelWidth);
}

Integer TEcCustomSlider::RulerLength() const
{
    // The distance the thumb can travel, since its leading edge stops one thumb length before the
    // ruler's end: a ruler of 138 with a thumb of 10 leaves 128. It is negative when the thumb is
    // longer than the ruler, so callers have to guard against that.
    return FRulerLong - (FOrientation == soHorizontal ? ThumbW() : ThumbH());
}

TSize TEcCustomSlider::RulerSize() const
{
    // Uses FRulerLong and not the bitmap along the ruler, because StretchRuler may build the
    // bitmap shorter than the ruler.
    return FOrientation == soHorizontal ? TSize{FRulerLong, FRuler.Height()} : TSize{FRuler.Width(), FRulerLong};
}

Integer TEcCustomSlider::Start()
{
    TRect sr;
    GetSliderRect(sr);
    // The margin of 6 pixels is half of the 12 that StretchRuler takes off the length; the two
    // must change together.
    return (FOrientation == soHorizontal ? sr.Left : sr.Top) + 6;
}

// The ruler image stretched to the slider's length less 12 pixels: its end pieces of EdgeSize
// stay, the middle is tiled, the last tile cut so that the image's own end closes the ruler.  The
// ruler's picture holds the part of it the slider shows (a slider of a damaged form description
// may be far longer than any window).
void TEcCustomSlider::StretchRuler()
{
    const bool horizontal = FOrientation == soHorizontal;
    TBitmap& image = FImages[horizontal ? siHRuler : siVRuler];
    TRect sr;
    GetSliderRect(sr);
    // A slider smaller than its margins gets a ruler of length 0 instead of a negative one.
    const Integer length = std::max(0, (horizontal ? sr.Width() : sr.Height()) - 12);
    const Integer imageLength = horizontal ? image.Width() : image.Height();
    // The full length is kept for the geometry, even where the bitmap below holds less of it.
    FRulerLong = length;
    const Integer shown = std::clamp(ShownRulerLength(), 0, length);
    FRuler.Assign(image);
    if (horizontal) FRuler.SetSize(shown, image.Height());
    else FRuler.SetSize(image.Width(), shown);
    // The part of the image between its two ends. Without such a part there is nothing to repeat,
    // and the division below would be by zero.
    const Integer tile = imageLength - 2 * FEdgeSize;
    if (shown == 0 || tile <= 0) return;
    // Length 138, edges of 2 and an image of 20 give tiles of 16, a middle of 134, n = 8 and rest
    // = 6.
    const Integer middle = std::max(0, length - 2 * FEdgeSize), n = middle / tile, rest = middle % tile;
    // Copies a strip across the full thickness of the ruler; positions and counts run along it,
    // whichever way it lies.
    auto copy = [&](Integer to, Integer count, Integer from) {
        const TRect dest = horizontal ? Bounds(to, 0, count, image.Height()) : Bounds(0, to, image.Width(), count);
        const TRect src = horizontal ? Bounds(from, 0, count, image.Height()) : Bounds(0, from, image.Width(), count);
        FRuler.Canvas().CopyRect(dest, image.Canvas(), src);
    };
    // The first copy brings the starting edge and the first tile together, which is why the loop
    // begins at 1.
    copy(0, imageLength - FEdgeSize, 0);
    // Stops at the shown part, so an enormous length does not cost a copy for each unseen tile.
    for (Integer i = 1; i < n && FEdgeSize + i * tile < shown; ++i) copy(FEdgeSize + i * tile, tile, FEdgeSize);
    // Takes the remainder and the closing edge as one strip from the image's end. In the example,
    // 8 pixels from position 12 go to 130 and end exactly at 138.
    if (n > 0) copy(FEdgeSize + n * tile, FEdgeSize + rest, FEdgeSize + tile - rest);
}

Integer TEcCustomSlider::ShownRulerLength() const
{
    TRect sr;
    const_cast<TEcCustomSlider*>(this)->GetSliderRect(sr);
    // What is left of the shown size after the bevel and the leading margin. It can be negative or
    // exceed the ruler, hence the clamp in StretchRuler.
    const TSize shown = ShownSize();
    return FOrientation == soHorizontal ? shown.cx - sr.Left - 6 : shown.cy - sr.Top - 6;
}

void TEcCustomSlider::AdjustElements()
{
    // Comes first, because the layout below reads the new ruler's thickness and length.
    StretchRuler();
    TRect sr;
    GetSliderRect(sr);
    const Integer tw = ThumbW(), th = ThumbH();
    if (FOrientation == soHorizontal) {
        const Integer rh = FRuler.Height();
        // The thinner of thumb and ruler is centred on the other: a thumb 20 high over a ruler of
        // 8 puts the ruler 6 pixels below the thumb's top.
        if (rh < th) {
            FThumbRect = Bounds(sr.Left + 6, sr.Top + 6, tw, th);
            FRulerOrg = {sr.Left + 6, sr.Top + (th - rh) / 2 + 6};
        } else {
            FThumbRect = Bounds(sr.Left + 6, sr.Top + (rh - th) / 2 + 6, tw, th);
            FRulerOrg = {sr.Left + 6, sr.Top + 6};
        }
        FPointsRect = Rect(FRulerOrg.X, sr.Top + std::max(th, rh) + 7, FRulerOrg.X + FRulerLong,
                           sr.Bottom - sr.Top - 1);
    } else {
        // The same layout with the axes exchanged: widths decide the centring and the points stand
        // to the right.
        const Integer rw = FRuler.Width();
        if (rw < tw) {
            FThumbRect = Bounds(sr.Left + 6, sr.Top + 6, tw, th);
            FRulerOrg = {sr.Left + (tw - rw) / 2 + 6, sr.Top + 6};
        } else {
            FThumbRect = Bounds(sr.Left + (rw - tw) / 2 + 6, sr.Top + 6, tw, th);
            FRulerOrg = {sr.Left + 6, sr.Top + 6};
        }
        FPointsRect = Rect(sr.Left + std::max(tw, rw) + 7, FRulerOrg.Y, sr.Right - sr.Left - 1,
                           FRulerOrg.Y + FRulerLong);
    }
    SetValue(FValue);   // set again: the thumb goes to the value's place
    Invalidate();
}

// Values and their differences are taken as Extended: the ends of the integer range lie more
// than an Integer apart.  A range of no values (a description may give one) puts every value at
// the start.
Integer TEcCustomSlider::GetOffsetByValue(Integer Value)
{
    const Integer start = Start();
    const Extended span = static_cast<Extended>(FMaxValue) - FMinValue;
    // With a range of 0 to 100, a travel of 128 and a start of 6, the value 50 lies 64 along and
    // gives offset 70.
    const Extended along = span > 0 ? RulerLength() * (static_cast<Extended>(Value) - FMinValue) / span : 0;
    Integer offset = BoundedCoordinate(Round(along) + start);
    if (FOrientation == soVertical) {   // the minimum is at the bottom
        TRect sr;
        GetSliderRect(sr);
        // Mirrors the place within the slider and takes off the thumb's height, as the offset
        // names the thumb's top edge. With a height of 150, no bevel and a thumb of 10, the
        // minimum goes from 6 to 134.
        offset = sr.Top + sr.Bottom - offset - ThumbH();
    }
    // A negative travel or the mirroring could put the thumb before the ruler; it then stays at
    // the start.
    return std::max(offset, start);
}

Integer TEcCustomSlider::GetValueByOffset(Integer Offset)
{
    // Undoes the mirroring of GetOffsetByValue. The client height equals the slider rectangle's
    // top plus bottom, because the bevel is equally wide on both sides.
    if (FOrientation == soVertical) Offset = ClientHeight() - Offset - ThumbH();
    const Integer length = RulerLength();
    // Without travel there is no position to read, and the division below must not see zero.
    if (length <= 0) return FMinValue;
    const Extended span = static_cast<Extended>(FMaxValue) - FMinValue;
    // The inverse of GetOffsetByValue, counted from the minimum: offset 70 with start 6, travel
    // 128 and span 100 gives 50.
    Int64 v = Round((static_cast<Extended>(Offset) - Start()) * std::max<Extended>(span, 0) / length);
    // Without soSmooth the distance from the minimum snaps to whole increments: 47 with an
    // increment of 10 becomes 50.
    if (!FOptions.Contains(soSmooth)) v = Round(static_cast<Extended>(v) / FIncrement) * FIncrement;
    // Rounding up to an increment can pass the maximum, so the limit is applied last, in 64 bits
    // where adding the minimum cannot overflow.
    return static_cast<Integer>(std::min<Int64>(std::max<Int64>(v, 0) + FMinValue, FMaxValue));
}

void TEcCustomSlider::InvalidateThumb()
{
    // The background is erased only for a control that is not opaque; an opaque one fills it in
    // Paint.
    if (HandleAllocated()) InvalidateRect(FThumbRect, !FControlStyle.Contains(csOpaque));
}

void TEcCustomSlider::MoveThumb(Integer offset)
{
    // Invalidated before and after the move, so that both the place the thumb leaves and the one
    // it takes are painted.
    InvalidateThumb();
    if (FOrientation == soHorizontal) OffsetRect(FThumbRect, offset - FThumbRect.Left, 0);
    else OffsetRect(FThumbRect, 0, offset - FThumbRect.Top);
    InvalidateThumb();
}

void TEcCustomSlider::SetThumbOffset(Integer offset)
{
    const Integer start = Start(), end = start + RulerLength();
    // A thumb longer than the ruler would put the end before the start, and std::clamp requires
    // ordered bounds.
    offset = std::clamp(offset, start, std::max(start, end));
    // Converting to a value and back puts the thumb where that value belongs, so without soSmooth
    // it moves in increments during a drag.
    offset = std::min(GetOffsetByValue(GetValueByOffset(offset)), end);
    MoveThumb(offset);
    // In a drag the value follows the thumb. It is stored directly, not through SetValue, because
    // the thumb is already in place, and Change runs only when the value differs.
    if (FSliding) {
        const Integer old = FValue;
        FValue = GetValueByOffset(offset);
        if (FValue != old) Change();
    }
}

// ---------------------------------------------------------------- value, range, options
void TEcCustomSlider::SetValue(Integer value)
{
    // A description gives the value and the range in any order: the value is put in the range, and
    // the thumb at its place, once all are read (Loaded).
    if (Reading()) {
        FValue = value;
        return;
    }
    value = InRange(value);
    const bool changed = value != FValue;
    FValue = value;
    // Moved even if the value is the same, since AdjustElements and SetRange pass the old value to
    // place the thumb again. Change comes after the move, when value and thumb agree.
    MoveThumb(GetOffsetByValue(value));
    if (changed) Change();
}

void TEcCustomSlider::SetRange(Integer minValue, Integer maxValue)
{
    // An empty or reversed range is ignored at run time. While reading it is accepted, as the two
    // ends arrive one after the other; RefusedValues judges the final pair.
    if (minValue >= maxValue && !Reading()) return;
    FMinValue = minValue;
    FMaxValue = maxValue;
    const Int64 span = Int64(FMaxValue) - FMinValue;
    // Keeps the increment within the span, the rule SetIncrement enforces: a range of 0 to 5 turns
    // an increment of 10 into 5.
    if (!Reading() && span < FIncrement) FIncrement = static_cast<Integer>(span);
    if (FOptions.Contains(soShowPoints)) Invalidate();
    // Brings the value into the new range and moves the thumb, whose place depends on both ends.
    SetValue(FValue);
    RangeChanged();
}

void TEcCustomSlider::SetIncrement(Integer value)
{
    const Int64 span = Int64(FMaxValue) - FMinValue;
    // At run time an increment outside 1 to the span raises an error. While reading it is not
    // checked against the span, because the range may not have arrived yet.
    if (!Reading() && !(value > 0 && value <= span)) throw EEcLibException(Format(SOutOfRange, {1, span}));
    // A value of zero or less is dropped even while reading: GetValueByOffset and JumpTo divide by
    // the increment.
    if (value <= 0 || value == FIncrement) return;
    FIncrement = value;
    SetValue(FValue);
    Invalidate();
}

void TEcCustomSlider::SetOrientation(TSliderOrientation value)
{
    if (value == FOrientation) return;
    FOrientation = value;
    AdjustElements();
    // Turning the slider swaps its width and height. This is left out while reading or updating.
    if (!Reading() && !ComponentState().Contains(csUpdating)) SetBounds(Left(), Top(), Height(), Width());
}

void TEcCustomSlider::SetOptions(TSliderOptions value)
{
    if (value == FOptions) return;
    FOptions = value;
    Invalidate();
}

void TEcCustomSlider::SetEdgeSize(Integer value)
{
    const TBitmap& image = FImages[FOrientation == soHorizontal ? siHRuler : siVRuler];
    const Integer imageLength = FOrientation == soHorizontal ? image.Width() : image.Height();
    // The two edges must leave at least one pixel to tile: an image of 20 allows 9 but not 10. The
    // 64-bit product keeps a huge value from overflowing. Only the current orientation's ruler is
    // tested, so StretchRuler checks its tile again.
    if (value == FEdgeSize || value < 0 || 2 * Int64(value) >= imageLength) return;
    FEdgeSize = value;
    AdjustElements();
}

void TEcCustomSlider::SetNumThumbStates(Integer value)
{
    // Paint knows two pictures at most, the normal and the pressed one.
    if (value == FNumThumbStates || value < 1 || value > 2) return;
    FNumThumbStates = value;
    AdjustElements();
}

void TEcCustomSlider::SetBevelStyle(TBevelCut value)
{
    if (value == FBevelStyle) return;
    FBevelStyle = value;
    // The bevel's width is part of the slider rectangle, so showing or hiding it shifts the whole
    // layout.
    AdjustElements();
    Repaint();
}

// ---------------------------------------------------------------- images
void TEcCustomSlider::LoadBuiltInImage(TSliderImage index)
{
    FImages[index].LoadFromResourceName(HInstance, BuiltInNames[index]);
}

void TEcCustomSlider::ImageChanged()
{
    if (!FCreating) AdjustElements();
}

void TEcCustomSlider::SetImage(TSliderImage index, const TBitmap* value)
{
    // A null or empty bitmap does not clear the picture; it goes on below to bring the built-in
    // one back.
    if (value && !value->Empty()) {
        FImages[index].Assign(*value);
        FUserImages.Include(index);
        return;
    }
    LoadBuiltInImage(index);
    FUserImages.Exclude(index);
    if (!Reading()) {
        TSliderOptions options = FOptions;
        // Returning to the built-in picture also drops the opaque option of the thumb or ruler
        // concerned, so that it is drawn with its transparent colour again. While reading, the
        // options are left as they are.
        options.Exclude(index == siHThumb || index == siVThumb ? soThumbOpaque : soRulerOpaque);
        FOptions = options;
        Invalidate();
    }
}

// "UserImages": one byte, the set of images the user assigned.
void TEcCustomSlider::DefineProperties(TFiler* Filer)
{
    TEcExCustomControl::DefineProperties(Filer);
    auto* ancestor = dynamic_cast<TEcCustomSlider*>(Filer->Ancestor());
    // With an ancestor the set is written when it differs from the ancestor's, even if it is
    // empty; without one, when it holds an image.
    const bool hasData = ancestor ? ancestor->FUserImages != FUserImages : !FUserImages.IsEmpty();
    Filer->DefineBinaryProperty(
        "UserImages",
        [this](TStream* stream) {
            // Image i takes bit 1 << i, the same as when writing; other bits are ignored. The old
            // set is replaced, not added to.
            Byte bits = 0;
            stream->ReadBuffer(&bits, 1);
            FUserImages = TSliderImages();
            for (TSliderImage i : {siHThumb, siHRuler, siVThumb, siVRuler})
                if (bits & (1 << i)) FUserImages.Include(i);
        },
        [this](TStream* stream) {
            Byte bits = 0;
            for (TSliderImage i : {siHThumb, siHRuler, siVThumb, siVRuler})
                if (FUserImages.Contains(i)) bits |= static_cast<Byte>(1 << i);
            stream->WriteBuffer(&bits, 1);
        },
        hasData);
}

void TEcCustomSlider::Loaded()
{
    TEcExCustomControl::Loaded();
    AdjustElements();
}

TComponent::TRefusedValues TEcCustomSlider::RefusedValues() const
{
    // The two ends are judged together and reported together: 5 and 5 are refused, 5 and 6 pass.
    if (FMinValue < FMaxValue) return {};
    return {{"MinValue", "MaxValue"},
            "MinValue " + IntToStr(FMinValue) + " is not below MaxValue " + IntToStr(FMaxValue)};
}

void TEcCustomSlider::BoundsChanged()
{
    // While reading, the bounds do not trigger a layout; Loaded does it once afterwards.
    if (!Reading()) AdjustElements();
}

// ---------------------------------------------------------------- jumps, mouse and keys
TJumpMode TEcCustomSlider::HitJump(Integer X, Integer Y) const
{
    // The pixels at Right and Bottom still belong to the thumb, in line with the inclusive test in
    // MouseDown.
    if (FOrientation == soHorizontal) {
        if (X < FThumbRect.Left) return jmPrior;
        if (X > FThumbRect.Right) return jmNext;
    } else {
        // Above the thumb means a higher value, as a vertical slider has its minimum at the
        // bottom.
        if (Y < FThumbRect.Top) return jmNext;
        if (Y > FThumbRect.Bottom) return jmPrior;
    }
    return jmNone;
}

void TEcCustomSlider::JumpTo(TJumpMode mode)
{
    // Steps go by multiples of the increment itself, not by distance from the minimum: 43 with an
    // increment of 10 counts as 4 steps, so next is 50 and prior is 30.
    const Int64 steps = Round(static_cast<Extended>(FValue) / FIncrement);
    Int64 target = FValue;
    switch (mode) {
    case jmHome: target = FMinValue; break;
    case jmEnd: target = FMaxValue; break;
    case jmNext: target = FIncrement * (steps + 1); break;
    case jmPrior: target = FIncrement * steps - FIncrement; break;
    case jmNone: return;
    }
    // The target is computed in 64 bits, so a step past the ends of the integer range can still be
    // brought back into the range.
    const Integer value = InRange(target);
    if (value != FValue) SetValue(value);
}

// One step toward the pointer while the ruler is held; the timer repeats it.
void TEcCustomSlider::TrackStep()
{
    // Once the thumb reaches or passes the pointer, HitJump gives another answer and the stepping
    // pauses, so the thumb does not swing back and forth. It resumes if the pointer moves further
    // in the first direction.
    if (HitJump(FMousePos.X, FMousePos.Y) != FStartJump) return;
    JumpTo(FStartJump);
    // Started after the first step and then left running, so later steps do not set it again.
    if (!FTimerActive) FTimerActive = SetTimer(this, TrackTimer, TrackInterval) != 0;
}

void TEcCustomSlider::WMTimer(TMessage& message)
{
    // A tick already queued when the tracking stops can still arrive, hence the test of FTracking.
    if (static_cast<std::uintptr_t>(message.WParam) == TrackTimer && FTracking) TrackStep();
}

void TEcCustomSlider::StopTracking()
{
    // MouseUp calls this for any button and also after a drag, so without tracking it must do
    // nothing, above all not report Changed.
    if (!FTracking) return;
    if (FTimerActive) KillTimer(this, TrackTimer);
    FTimerActive = false;
    ReleaseCapture();
    FTracking = false;
    // Reported once for the whole hold, while the single steps went through Change.
    Changed();
}

void TEcCustomSlider::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TEcExCustomControl::MouseDown(Button, Shift, X, Y);
    // The second press of a double click goes to the inherited handler but starts neither a drag
    // nor tracking.
    if (Button != mbLeft || Shift.Contains(ssDouble)) return;
    if (CanFocus()) SetFocus();
    // Tested before the ruler, because the thumb lies over it and a press there must start a drag.
    if (PointInRectInclusive(FThumbRect, {X, Y})) {
        ThumbMouseDown(Button, Shift, X, Y);
        return;
    }
    TRect ruler = Bounds(FRulerOrg.X, FRulerOrg.Y, RulerSize().cx, RulerSize().cy);
    // Three extra pixels on both sides across the ruler make a thin one easier to hit.
    if (FOrientation == soHorizontal) InflateRect(ruler, 0, 3);
    else InflateRect(ruler, 3, 0);
    if (ruler.Contains({X, Y}) && CanModify() && !FReadOnly) {
        // With the mouse captured, the release reaches this control even outside its bounds and
        // ends the tracking.
        SetCaptureControl(this);
        FTracking = true;
        // Position and direction are set before TrackStep, which compares the two. The direction
        // then stays fixed until the next press.
        FMousePos = {X, Y};
        FStartJump = HitJump(X, Y);
        TrackStep();
    }
}

void TEcCustomSlider::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TEcExCustomControl::MouseMove(Shift, X, Y);
    // While tracking, just the pointer's place is noted; the next timer tick acts on it.
    if (FTracking) FMousePos = {X, Y};
    else if (FSliding && Shift.Contains(ssLeft)) ThumbMouseMove(Shift, X, Y);
}

void TEcCustomSlider::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // Tracking and drag are finished before the inherited handler runs, so Changed has been
    // reported by then.
    StopTracking();
    if (FSliding) ThumbMouseUp(Button, Shift, X, Y);
    TEcExCustomControl::MouseUp(Button, Shift, X, Y);
}

void TEcCustomSlider::ThumbMouseDown(TMouseButton Button, TShiftState, Integer X, Integer Y)
{
    if (CanFocus()) SetFocus();
    if (Button != mbLeft || !CanModify() || FReadOnly) return;
    FSliding = FThumbDown = true;
    // Where within the thumb it was grabbed. Taking this off in ThumbMouseMove keeps the thumb
    // from jumping: grabbed at 74 with its edge at 70, it goes to 86 when the pointer is at 90.
    FHit = FOrientation == soHorizontal ? X - FThumbRect.Left : Y - FThumbRect.Top;
    InvalidateThumb();
    Update();
}

void TEcCustomSlider::ThumbMouseMove(TShiftState, Integer X, Integer Y)
{
    // The pointer may be far outside the ruler; SetThumbOffset limits the result.
    if (CanModify() && !FReadOnly) SetThumbOffset((FOrientation == soHorizontal ? X : Y) - FHit);
}

void TEcCustomSlider::ThumbMouseUp(TMouseButton Button, TShiftState, Integer, Integer)
{
    // Releasing another button leaves the drag going.
    if (Button != mbLeft) return;
    FSliding = FThumbDown = false;
    InvalidateThumb();
    Update();
    // Reported even if the drag ended at the value where it began.
    if (CanModify() && !FReadOnly) Changed();
}

void TEcCustomSlider::KeyDown(Word& Key, TShiftState Shift)
{
    TJumpMode jump = jmNone;
    // With Shift, Ctrl or Alt held, the key is left to the inherited handler.
    if (!Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
        const bool horizontal = FOrientation == soHorizontal;
        if (Key == VK_HOME) jump = jmHome;
        else if (Key == VK_END) jump = jmEnd;
        else if (Key == (horizontal ? VK_LEFT : VK_DOWN)) jump = jmPrior;
        else if (Key == (horizontal ? VK_RIGHT : VK_UP)) jump = jmNext;
    }
    if (jump != jmNone && CanModify() && !FReadOnly) {
        // Zero marks the key as handled. It is consumed even when the value is already at the end
        // and does not change.
        Key = 0;
        JumpTo(jump);
        Changed();
        return;
    }
    TEcExCustomControl::KeyDown(Key, Shift);
}

// Asks for the arrow keys, which a dialog would otherwise use to move the focus.
void TEcCustomSlider::GetDlgCode(TDialogCodes& Codes) { Codes = {dcWantArrows}; }

void TEcCustomSlider::EnabledChanged()
{
    // A disabled slider shows the pressed picture, so the thumb must be painted again.
    InvalidateThumb();
    TEcExCustomControl::EnabledChanged();
}

void TEcCustomSlider::FocusChanged(TControl* Control)
{
    const bool focused = Control == this;
    if (focused != FFocused) {
        FFocused = focused;
        // The focus rectangle is the only part of the picture that depends on the focus.
        if (FOptions.Contains(soShowFocus)) Invalidate();
    }
    TEcExCustomControl::FocusChanged(Control);
}

// ---------------------------------------------------------------- painting
void TEcCustomSlider::DefaultDrawPoints(Integer PointsStep, Integer PointsHeight, Integer ExtremePointsHeight)
{
    TCanvas& canvas = Canvas();
    canvas.Pen().SetColor(clWindowText);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(1);
    const Integer length = RulerLength();
    if (PointsStep <= 0 || length <= 0) return;
    // The intervals with d: Round(span / (PointsStep x d)); their spacing grows with d, so the
    // smallest d that spaces them enough is found by halving.
    const Extended span = std::max<Extended>(static_cast<Extended>(FMaxValue) - FMinValue, 0);
    auto intervals = [&](Int64 d) { return Round(span / (static_cast<Extended>(PointsStep) * d)); };
    auto spacedEnough = [&](Int64 d) {
        // No interval counts as one of full length, which avoids dividing by zero.
        const Int64 n = intervals(d), spacing = n == 0 ? length : length / n;
        // Marks need 4 pixels between them; a ruler shorter than that is content with its two
        // ends.
        return spacing >= 4 || spacing >= length;
    };
    Int64 low = 1, high = static_cast<Int64>(span / PointsStep) + 1;   // with `high` no interval is left
    // For a span of 1000, a step of 10 and a travel of 128, d = 3 gives 33 intervals 3 pixels
    // apart, too close. d = 4 gives 25 intervals 5 pixels apart, so the marks stand at every 40.
    while (low < high) {
        const Int64 d = low + (high - low) / 2;
        if (spacedEnough(d)) high = d;
        else low = d + 1;
    }
    const Int64 d = low, n = intervals(d);
    const bool horizontal = FOrientation == soHorizontal;
    // The last mark is pinned to the maximum, even if the span is no multiple of the step: 0 to 94
    // by 10 gives 9 intervals, with mark 8 at 80 and mark 9 at 94.
    auto value = [&](Int64 i) { return static_cast<Integer>(i == n ? FMaxValue : FMinValue + i * PointsStep * d); };
    // Half a thumb is added, so that a mark lines up with the middle of the thumb at that value.
    auto place = [&](Int64 i) { return GetOffsetByValue(value(i)) + (horizontal ? ThumbW() : ThumbH()) / 2; };
    // The points of the painted area only: their places run one way along the ruler as i grows.
    const TRect clip = canvas.ClipRect();
    // Vertical places run upwards as values grow, so the painted area begins at its bottom.
    const Integer first = horizontal ? clip.Left : clip.Bottom - 1, last = horizontal ? clip.Right - 1 : clip.Top;
    auto before = [&](Integer at, Integer bound) { return horizontal ? at < bound : at > bound; };
    Int64 from = 0, to = n + 1;
    // Halving finds the first mark not before the painted area. If there is none, the search ends
    // at n + 1 and nothing is drawn.
    while (from < to) {
        const Int64 i = from + (to - from) / 2;
        if (before(place(i), first)) from = i + 1;
        else to = i;
    }
    for (Int64 i = from; i <= n && !before(last, place(i)); ++i) {
        const Integer v = value(i), at = place(i);
        const Integer h = v == FMinValue || v == FMaxValue ? ExtremePointsHeight : PointsHeight;
        if (horizontal) {
            canvas.MoveTo(at, FPointsRect.Top);
            canvas.LineTo(at, FPointsRect.Top + h);
        } else {
            canvas.MoveTo(FPointsRect.Left, at);
            canvas.LineTo(FPointsRect.Left + h, at);
        }
    }
}

void TEcCustomSlider::Paint()
{
    TCanvas& canvas = Canvas();
    TPoint thumb = FThumbRect.TopLeft();
    bool pressed = FThumbDown || !Enabled();
    // A paint copy places the thumb by GetSliderValue, without moving FThumbRect or showing a drag
    // that is under way.
    if (FControlState.Contains(csPaintCopy)) {
        const Integer at = GetOffsetByValue(GetSliderValue());
        thumb = FOrientation == soHorizontal ? TPoint{at, FThumbRect.Top} : TPoint{FThumbRect.Left, at};
        pressed = !Enabled();
    }
    TRect r = ClientRect();
    if (FBevelStyle != TPanelBevel::bvNone) {
        const bool lowered = FBevelStyle == TPanelBevel::bvLowered;
        const TColor topLeft = lowered ? clBtnShadow : clBtnHighlight, bottomRight = lowered ? clBtnHighlight : clBtnShadow;
        // One frame a pixel wide per pass, then r shrinks, so that the background below fills just
        // the inside.
        for (Integer i = 0; i < FBevelWidth; ++i) {
            canvas.Pen().SetColor(topLeft);
            canvas.MoveTo(r.Left, r.Bottom - 1);
            canvas.LineTo(r.Left, r.Top);
            canvas.LineTo(r.Right - 1, r.Top);
            // The colour changes at the top right corner, and the lines go on from there without a
            // new MoveTo.
            canvas.Pen().SetColor(bottomRight);
            canvas.LineTo(r.Right - 1, r.Bottom - 1);
            // LineTo leaves out its end pixel, so the line aims one past the corner to cover it.
            canvas.LineTo(r.Left - 1, r.Bottom - 1);
            InflateRect(r, -1, -1);
        }
    }
    if (FControlStyle.Contains(csOpaque)) DrawControlBackground(this, canvas, r, Color(), true);
    const Integer built = FOrientation == soHorizontal ? FRuler.Width() : FRuler.Height();
    // The bitmap was built for the part shown at that time, so it is built again when more of the
    // ruler has come into view.
    if (built < std::min(FRulerLong, ShownRulerLength())) StretchRuler();   // more of it shown since
    if (!FRuler.Empty())
        DrawTransparentBitmap(canvas, FRulerOrg.X, FRulerOrg.Y, FRuler,
                              FOptions.Contains(soRulerOpaque) ? clNone : FRuler.TransparentColor());
    if (FOptions.Contains(soShowFocus) && FFocused && !ComponentState().Contains(csDesigning)) {
        TRect focus;
        GetSliderRect(focus);
        InflateRect(focus, -2, -2);
        canvas.Brush().SetColor(Color());
        canvas.DrawFocusRect(focus);
    }
    if (FOptions.Contains(soShowPoints)) {
        if (OnDrawPoints) OnDrawPoints(this);
        else DefaultDrawPoints(FIncrement, 3, 5);
    }
    TBitmap& image = FImages[FOrientation == soHorizontal ? siHThumb : siVThumb];
    const Integer w = ThumbW();
    // With two states the left half is the normal thumb and the right half the pressed or disabled
    // one; with one state the whole image serves for both.
    const TRect part = FNumThumbStates == 2 ? Bounds(pressed ? w : 0, 0, w, image.Height())
                                            : Rect(0, 0, image.Width(), image.Height());
    // Drawn last, so that the thumb lies over the ruler, the focus rectangle and the points.
    DrawTransparentBitmapRect(canvas, thumb.X, thumb.Y, part, image,
                              FOptions.Contains(soThumbOpaque) ? clNone : image.TransparentColor());
}
