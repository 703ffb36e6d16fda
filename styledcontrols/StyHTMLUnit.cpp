/*
 * Turns a small HTML dialect into a flat array of items, breaks it into lines, paints it and
 * answers mouse and keyboard input. PrepareToData runs the parser, which fills a TStyHTMLData, and
 * then Layout, which stores each line's size in the break item that opens the line. DrawTextEx and
 * ItemAtPos walk the same array and rely on those sizes, so they need PrepareToData first. A
 * non-empty array begins with a paragraph item, which lets them treat the first item of each line
 * as a break. Selection, hot item and Tab order are pointers into this array and end with it.
 */
#include "styledcontrols/StyHTMLUnit.h"

#include <algorithm>
#include <memory>
#include <cstdlib>

#include "foundation/StyClass.h"
#include "foundation/StyGraph.h"
#include "foundation/StyThemes.h"
#include "foundation/StyUnicode.h"
#include "platform/graphics/GdiApi.h"
#include "platform/rtl/SysFormat.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/Edits.h"
#include "platform/stdctrls/StdCtrls.h"

namespace {

// Width and height of an input whose tag gives no usable width.
constexpr Integer kInputSize = 17;

// Zero counts as positive, so multiplying by the result never wipes out a font height.
Integer Sign(Integer v) { return v < 0 ? -1 : 1; }

TRect Moved(const TRect& r, TPoint by) { return {r.Left + by.X, r.Top + by.Y, r.Right + by.X, r.Bottom + by.Y}; }

// The value of an attribute, without its surrounding quotes.
String AttrValue(const std::vector<String>& params, const String& name)
{
    // Parameters are the "key=value" strings built by Tag, with the key in lower case. The first
    // match wins, and only a closing quote equal to the opening one is removed. A missing
    // attribute and an empty one both give an empty string; HasAttr tells them apart.
    const String key = name + "=";
    for (const String& p : params)
        if (Copy(p, 1, key.Length()) == key) {
            String v = Copy(p, key.Length() + 1);
            if (v.Length() > 0 && (v[1] == u'"' || v[1] == u'\'')) {
                char16_t quote = v[1];
                v = Copy(v, 2);
                if (v.Length() > 0 && v[v.Length()] == quote) SetLength(v, v.Length() - 1);
            }
            return v;
        }
    return {};
}

bool HasAttr(const std::vector<String>& params, const String& name)
{
    const String key = name + "=";
    return std::any_of(params.begin(), params.end(), [&](const String& p) { return Copy(p, 1, key.Length()) == key; });
}

}  // namespace

// ---------------------------------------------------------------- items

bool TStyHTMLItem::IsBreak() const
{
    // These are the items that open a line. Callers cast them to TStyHTMLBreakItem without a
    // check, so a type added here must also be one that NewItem creates as that class.
    switch (FItemType) {
    case hitSoftBreak: case hitBreak: case hitPara: case hitLI: case hitUL: case hitOL: return true;
    default: return false;
    }
}

void TStyHTMLItem::SetText(const String& Value)
{
    FText = Value;
    // 0xFFFF marks the width as not yet measured; GetWidth fills it in on demand. Changing an
    // item's font does not reset it, so set the font before the text is measured.
    FTWidth = 0xFFFF;
}

void TStyHTMLItem::Assign(const TStyHTMLItem& Source)
{
    // Copies the look, link, indent and state flags, but not the text, size or type. That is what
    // lets the parser start an empty item that goes on in the style of the one before.
    FontStyle = Source.FontStyle;
    FontHeight = Source.FontHeight;
    FontBgColor = Source.FontBgColor;
    FontColor = Source.FontColor;
    FLinkRef = Source.FLinkRef;
    FFontRef = Source.FFontRef;
    FIndent = Source.FIndent;
    FFntCnt = Source.FFntCnt;
    FBoolState = Source.FBoolState;
}

TCanvas& TStyHTMLItem::MeasuringCanvas() const
{
    // One canvas serves all items, so the font is set again before each measurement. Subscript and
    // superscript are 2 units smaller in either sign: -13 becomes -11 and 16 becomes 14. The
    // owner's render must be set by then.
    TCanvas& c = FOwner->Render()->Canvas();
    c.Font().SetName(FFontRef);
    c.Font().SetStyle(FontStyle);
    c.Font().SetHeight(IsSub() || IsSuper() ? FontHeight - 2 * Sign(FontHeight) : FontHeight);
    return c;
}

Integer TStyHTMLItem::GetWidth()
{
    switch (FItemType) {
    case hitChar: case hitVar:
        // Measured once and kept until SetText. One pixel is added, so even an empty text counts
        // as 1 wide.
        if (FTWidth == 0xFFFF) FTWidth = static_cast<Word>(MeasuringCanvas().TextWidth(FText) + 1);
        return FTWidth;
    case hitBitmap: case hitHR: case hitIndent: case hitInput: case hitControl: return FWidth;
    default: return 0;
    }
}

Integer TStyHTMLItem::GetHeight(Integer& BaseLine)
{
    Integer h = 0;
    if (FItemType == hitChar) {
        TTextMetric tm = MeasuringCanvas().GetTextMetrics();
        h = std::abs(tm.tmHeight);
        BaseLine = tm.tmDescent;
    } else if (FItemType == hitBitmap || FItemType == hitInput || FItemType == hitControl) {
        h = FHeight;
    }
    // The line gap is part of each item's height, so code that needs the bare height has to take
    // it off again. BaseLine is written for text only; callers must set it to 0 first.
    return h + FOwner->FLineGap;
}

Integer TStyHTMLBreakItem::GetWidth()
{
    if (FItemType == hitLI) return MeasuringCanvas().GetTextMetrics().tmAveCharWidth;
    // This width is also the indent step of a list: ApplyTag adds it when a list opens and takes
    // it off when the list closes.
    if (FItemType == hitUL || FItemType == hitOL) return MeasuringCanvas().GetTextMetrics().tmMaxCharWidth;
    return 0;
}

Integer TStyHTMLBreakItem::GetHeight(Integer& BaseLine)
{
    Integer h = 0;
    if (FItemType == hitSoftBreak || FItemType == hitBreak || FItemType == hitLI) {
        const auto& items = FOwner->FArray;
        auto it = std::find(items.begin(), items.end(), this);
        // A break followed by another break, or by nothing, stands for an empty line and gets the
        // font's height. In "a<br><br>b" the first break is a full line high, while the second
        // leaves the height to "b". The item looks itself up in the array, so it must already
        // stand there.
        bool emptyLine = it == items.end() || it + 1 == items.end() || (*(it + 1))->IsBreak();
        if (emptyLine) {
            TTextMetric tm = MeasuringCanvas().GetTextMetrics();
            h = std::abs(tm.tmHeight);
            BaseLine = tm.tmDescent;
        }
        // The line spacing is a minimum for these breaks, not an addition.
        if (FOwner->FLineSpacing != 0) h = std::max(h, FOwner->FLineSpacing);
    }
    return h + FOwner->FLineGap;
}

void TStyHTMLBreakItem::Assign(const TStyHTMLItem& Source)
{
    TStyHTMLItem::Assign(Source);
    if (auto* b = dynamic_cast<const TStyHTMLBreakItem*>(&Source)) {
        FListLevel = b->FListLevel;
        FListItemN = b->FListItemN;
        // The low 16 bits hold the alignment and the rest the baseline depth. Only the depth is
        // copied, so 0x00030002 becomes 0x00030000; code that wants the alignment to carry on has
        // to set it itself.
        FParams = b->FParams & ~0xFFFF;
    }
}

void TStyHTMLBreakItem::AssignBreakProps(const TStyHTMLBreakItem& Source)
{
    FListLevel = Source.FListLevel;
    FListItemN = Source.FListItemN;
    // Takes the whole value, alignment included, unlike Assign.
    FParams = Source.FParams;
}

void TStyHTMLInputItem::Assign(const TStyHTMLItem& Source)
{
    TStyHTMLItem::Assign(Source);
    if (auto* i = dynamic_cast<const TStyHTMLInputItem*>(&Source)) {
        FName = i->FName;
        FChecked = i->FChecked;
        // Must follow FName, because SetInputType finds the radio group by that name.
        SetInputType(i->FInputType);
        FValue = i->FValue;
    }
}

void TStyHTMLInputItem::SetInputType(TStyHTMLInputType Value)
{
    FInputType = Value;
    FControlPainter = std::make_unique<TStyHTMLCheckBoxPainter>(this);
    if (Value != itRadioButton || FName.IsEmpty()) return;
    auto& names = FOwner->FRadioList;
    auto it = std::find(names.begin(), names.end(), FName);
    if (it == names.end()) it = names.insert(names.end(), FName);
    // Radio buttons of one name share a group number, counted from 1 because SetChecked reads 0 as
    // no group. With "a" and "b" listed in that order, a button named "b" gets 2. Names stay
    // listed until ClearArray, so the numbers hold for the document's life.
    FTag = static_cast<Integer>(it - names.begin()) + 1;
}

void TStyHTMLInputItem::SetChecked(bool Value)
{
    if (Value == FChecked) return;
    // The other buttons of the group are cleared directly in the field, so OnInputItemChecked
    // fires for the newly checked button and not for those it switches off.
    if (Value && FInputType == itRadioButton && FTag != 0)
        for (TStyHTMLItem* item : FOwner->FControlsArray)
            if (auto* other = dynamic_cast<TStyHTMLInputItem*>(item); other && other->FTag == FTag) other->FChecked = false;
    FChecked = Value;
    if (TStyHTMLRender* r = FOwner->Render()) {
        r->OnInputItemChecked(r, this);
        r->Change();
    }
}

void TStyHTMLData::SetSelectedItem(TStyHTMLItem* Value)
{
    FSelectedItem = Value;
    // An embedded control takes the keyboard focus when it is selected and can have it. For other
    // items, or null, the focus stays where it is. No Change is sent from here; callers that need
    // a refresh ask for it.
    auto* item = dynamic_cast<TStyHTMLControlItem*>(Value);
    auto* control = item ? dynamic_cast<TWinControl*>(item->Control()) : nullptr;
    if (control && control->CanFocus()) control->SetFocus();
}

void TStyHTMLInputItem::SetValue(const String& Value)
{
    if (Value == FValue) return;
    FValue = Value;
    if (TStyHTMLRender* r = FOwner->Render()) {
        r->OnInputItemTextChanged(r, this);
        r->Change();
    }
}

void TStyHTMLInputItem::Click()
{
    if (FInputType == itCheckBox || FChecked) SetChecked(!FChecked);
    else SetChecked(true);
    if (TStyHTMLRender* r = FOwner->Render()) r->Change();
}

void TStyHTMLInputItem::KeyDown(Word& Key)
{
    if (Key != VK_SPACE) return;
    // Space toggles a check box but can only switch a radio button on. On a button that is already
    // checked, SetChecked returns at once and no event fires.
    SetChecked(FInputType == itCheckBox ? !FChecked : true);
}

void TStyHTMLInputItem::PaintTo(TCanvas& Canvas, const TRect& R)
{
    if (FControlPainter) FControlPainter->PaintTo(Canvas, R);
}

void TStyHTMLCheckBoxPainter::PaintTo(TCanvas& Canvas, const TRect& ARect)
{
    const TStyHTMLInputItem& item = *FInputItem;
    const bool radio = item.FInputType == itRadioButton;
    if (StyThemeServices().ThemesEnabled(ttmPlatform)) {
        // The item under the mouse is drawn hot. The unthemed branch below has no such look.
        const bool hot = item.FOwner->ActiveItem() == &item;
        const TThemedButton element =
            radio ? (item.FChecked ? (hot ? tbRadioButtonCheckedHot : tbRadioButtonCheckedNormal)
                                   : (hot ? tbRadioButtonUncheckedHot : tbRadioButtonUncheckedNormal))
                  : (item.FChecked ? (hot ? tbCheckBoxCheckedHot : tbCheckBoxCheckedNormal)
                                   : (hot ? tbCheckBoxUncheckedHot : tbCheckBoxUncheckedNormal));
        StyThemeServices().DrawElement(ttmPlatform, &Canvas, CurrentStyleServices().GetElementDetails(element), ARect);
    } else {
        // The box is drawn into a bitmap of its own size, at the pixel ratio of the target canvas,
        // and then copied into place.
        TBitmap box(ARect.Width(), ARect.Height());
        box.SetPixelRatio(Canvas.PixelRatio());
        TRect r = Rect(0, 0, ARect.Width(), ARect.Height());
        const UINT state = (radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) | (item.FChecked ? UINT{DFCS_CHECKED} : 0);
        DrawFrameControl(box.Canvas().Handle(), &r, DFC_BUTTON, state);
        Canvas.CopyRect(ARect, box.Canvas(), r);
    }
    // Drawn last, over either look, so the focus frame isn't covered by the box.
    if (item.FOwner->FSelectedItem == &item) {
        Canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        Canvas.DrawFocusRect(ARect);
    }
}

String TStyHTMLInputItem::GetItemHTML() const
{
    auto attr = [](const String& name, const String& value) { return name + "=\"" + value + "\" "; };
    String s = "<input " + attr("type", FInputType == itCheckBox ? "checkbox" : "radio");
    if (!FName.IsEmpty()) s += attr("name", FName);
    // Written as "True"; the parser compares without regard to case, so the state survives being
    // read back.
    if (FChecked) s += attr("checked", "True");
    if (!FValue.IsEmpty()) s += attr("value", FValue);
    return s + ">";
}

// ---------------------------------------------------------------- document

void TStyHTMLData::ClearArray()
{
    // FArray owns the items, and deleting an embedded control's item also frees its control. The
    // other lists and the two item pointers refer into FArray, so they must be cleared in the same
    // step.
    for (TStyHTMLItem* item : FArray) delete item;
    FArray.clear();
    FControlsArray.clear();
    FRadioList.clear();
    FActiveItem = nullptr;
    FSelectedItem = nullptr;
}

Integer TStyHTMLData::LineCount() const
{
    // Each line is opened by one break, the leading paragraph included, so counting breaks counts
    // lines. Anything shorter than a paragraph and one more item counts as no text.
    if (FArray.size() < 2) return 0;
    return static_cast<Integer>(std::count_if(FArray.begin(), FArray.end(), [](TStyHTMLItem* i) { return i->IsBreak(); }));
}

void TStyHTMLData::SetActiveItem(TStyHTMLInputItem* Value)
{
    if (Value == FActiveItem) return;
    FActiveItem = Value;
    if (FRender) FRender->Change();
}

// ---------------------------------------------------------------- entities and tags

const std::vector<std::pair<const char*, char16_t>>& TStyHTMLRender::Entities()
{
    static const std::vector<std::pair<const char*, char16_t>> table = [] {
        // nbsp becomes the ordinary space 32, so Wrap may break a line at it. As a named entity it
        // is appended without the collapsing that typed spaces go through.
        std::vector<std::pair<const char*, char16_t>> t = {{"nbsp", 32}, {"quot", 34}, {"amp", 38}, {"lt", 60}, {"gt", 62}};
        static const char* latin1[] = {
            "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf", "laquo", "not", "shy",
            "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot", "cedil", "sup1",
            "ordm", "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde", "Auml",
            "Aring", "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml",
            "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute",
            "Ucirc", "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring",
            "aelig", "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth",
            "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave", "uacute", "ucirc",
            "uuml", "yacute", "thorn", "yuml"};
        // The names stand in code order, so position gives the code: "iexcl" is 161, "cent" 162,
        // and so on to "yuml" at 255. Adding or moving a name would shift every code after it.
        char16_t code = 161;
        for (const char* name : latin1) t.push_back({name, code++});
        t.push_back({"trade", 8482});
        t.push_back({"euro", 8364});
        t.push_back({"tab", 9});
        return t;
    }();
    return table;
}

namespace {

const std::vector<String>& TagTable()
{
    // Opening and closing forms are listed separately. A name that is absent, such as "/li", is
    // still reported to OnTagFound as unsupported and then has no effect.
    static const std::vector<String> tags = {
        "sub", "/sub", "sup", "/sup", "b", "/b", "strong", "/strong", "big", "/big", "i", "/i", "em", "/em",
        "var", "/var", "cite", "/cite", "strikeout", "/strikeout", "s", "/s", "u", "/u", "ul", "/ul", "ol", "/ol",
        "li", "p", "/p", "br", "ind", "img", "a", "/a", "html", "hr", "font", "/font", "input", "control", "~~"};
    return tags;
}

bool IsTag(const String& name)
{
    const auto& t = TagTable();
    return std::find(t.begin(), t.end(), name) != t.end();
}

TFontStyles StyleOfTag(const String& n)
{
    // "big" only makes text bold and does not change its size. An empty result means the name is
    // no style tag, which ApplyTag uses as its test.
    if (n == "b" || n == "strong" || n == "big") return {TFontStyle::fsBold};
    if (n == "i" || n == "em") return {TFontStyle::fsItalic};
    if (n == "var" || n == "cite") return {TFontStyle::fsBold, TFontStyle::fsItalic};
    if (n == "strikeout" || n == "s") return {TFontStyle::fsStrikeOut};
    if (n == "u") return {TFontStyle::fsUnderline};
    return {};
}

// What a font tag saves for its closing tag to restore. The font style is not part of it, so bold
// switched on inside a font tag outlasts the closing font tag.
struct TFontSettings {
    String FontName;
    Integer Height;
    TColor Color;
    TColor BgColor;
};

}  // namespace

// ---------------------------------------------------------------- parser

class TStyHTMLRender::TParser {
public:
    TParser(TStyHTMLRender& R, TStyHTMLData& D, Integer maxWidth, bool autoWrap)
        : R(R), D(D), FAutoWrap(autoWrap)
    {
        D.FMaxWidth = maxWidth;
    }
    // Frees the current item when it was not placed, whether it was empty at the end or an
    // exception stopped the run. It also leaves the controls list, so no pointer to it remains. C
    // is null after a normal placement, which Drop accepts.
    ~TParser() { Drop(C); }
    void Run(const String& text);

private:
    TStyHTMLItem* NewItem(TStyHTMLItemType type, const TStyHTMLItem& from)
    {
        // The class must fit the type, since callers cast the result without a check. The item
        // belongs to the caller until it is pushed into the array.
        TStyHTMLItem* item = type == hitInput     ? new TStyHTMLInputItem(&D)
                             : type == hitControl ? new TStyHTMLControlItem(&D)
                             : (type == hitSoftBreak || type == hitBreak || type == hitPara || type == hitLI ||
                                type == hitUL || type == hitOL)
                                 ? new TStyHTMLBreakItem(&D, type)
                                 : new TStyHTMLItem(&D, type);
        item->Assign(from);
        return item;
    }
    // Starts a new current item as a copy of the old one (which the caller has placed or freed).
    void Renew(TStyHTMLItem* from)
    {
        C = NewItem(hitChar, *from);
    }
    // Only text items can be dropped for being empty; an item of another type is kept whatever its
    // text.
    bool Keeps(const TStyHTMLItem* item) const { return item->FItemType != hitChar || !item->FText.IsEmpty(); }
    // Frees an item that is not kept.  When it stands in the list of controls (a link whose text
    // starts with a tag), `heir`, the item that goes on where it left off, takes its place there;
    // without an heir it leaves the list.
    void Drop(TStyHTMLItem* item, TStyHTMLItem* heir = nullptr)
    {
        auto& controls = D.FControlsArray;
        if (auto at = std::find(controls.begin(), controls.end(), item); at != controls.end()) {
            if (heir) *at = heir;
            else controls.erase(at);
        }
        delete item;
    }
    // Adds C when it has anything to show, then starts a new one like it.
    void CloseC()
    {
        TStyHTMLItem* old = C;
        // The new item is made first because it copies the old one, which may be freed two lines
        // on.
        Renew(old);
        if (Keeps(old)) D.FArray.push_back(old);
        else Drop(old, C);
    }
    void AddAsIs()
    {
        // Unlike CloseC this places the item even when its text is empty; the link tag depends on
        // that.
        TStyHTMLItem* old = C;
        Renew(old);
        D.FArray.push_back(old);
    }
    TStyHTMLBreakItem* LastBreak() const
    {
        for (auto it = D.FArray.rbegin(); it != D.FArray.rend(); ++it)
            if ((*it)->IsBreak()) return static_cast<TStyHTMLBreakItem*>(*it);
        return nullptr;
    }
    TStyHTMLBreakItem* AddBreak(TStyHTMLItemType type)
    {
        auto* b = static_cast<TStyHTMLBreakItem*>(NewItem(type, *C));
        // Looked up before the new break is pushed, or it would find itself. Level and number
        // carry over, so further lines of a list item keep its place in the list.
        if (TStyHTMLBreakItem* last = LastBreak()) {
            b->FListLevel = last->FListLevel;
            b->FListItemN = last->FListItemN;
        }
        D.FArray.push_back(b);
        return b;
    }
    Integer LineWidthSoFar()
    {
        Integer w = 0;
        for (auto it = D.FArray.rbegin(); it != D.FArray.rend(); ++it) {
            // The walk ends at the break that opened the line, whose indent counts towards the
            // width. The first line has no break yet, since Run adds the leading paragraph only at
            // the end.
            if ((*it)->IsBreak()) return w + (*it)->FIndent;
            w += (*it)->GetWidth();
        }
        return w;
    }
    void Append(char16_t ch)
    {
        // Text grows one character at a time and each one is checked against the width, so a line
        // is broken at the first character that does not fit.
        C->SetText(C->FText + ch);
        if (FAutoWrap) Wrap();
    }
    void Wrap();
    void Tag(const String& text, Integer& i);
    void ApplyTag(String name, std::vector<String>& params);
    void Font(const std::vector<String>& params);
    TColor ParseColor(const String& value, TColor fallback, TColor current) const;
    Integer ParseSize(const String& value) const;
    void ReadEntity(const String& text, Integer& i);

    TStyHTMLRender& R;
    TStyHTMLData& D;
    bool FAutoWrap;
    TStyHTMLItem* C = nullptr;
    std::vector<TFontSettings> FStack;
    Integer FCurListItem = -1;
    Integer FLevel = 0;
    String FReread;   // characters cut by the wrap, read again after the break
};

void TStyHTMLRender::TParser::Wrap()
{
    Integer lineWidth = LineWidthSoFar();
    if (C->GetWidth() + lineWidth <= D.FMaxWidth) return;
    String& t = C->FText;
    bool firstInLine = D.FArray.empty() || D.FArray.back()->IsBreak();
    // One character alone at a line's start stays: it cannot go anywhere narrower.
    if (firstInLine && t.Length() <= 1) return;
    auto lastSpace = [&t](Integer upTo) {
        for (Integer k = upTo; k >= 1; --k)
            if (t[k] == u' ') return k;
        return 0;
    };
    String moved;
    // At a line's start a text without a space before its last character can only give that
    // character to the next line: moving the whole text would leave the line as it was.
    if (firstInLine && !lastSpace(t.Length() - 1)) {
        // With "abcd" too wide and no space in it, "abc" stays and "d" opens the next line.
        moved = Copy(t, t.Length(), 1);
        SetLength(t, t.Length() - 1);
    } else {
        if (t.Length() > 1) {
            // The last character is set aside for Run to read again, and what follows the last
            // space moves down. With "aa bb" too wide at its final "b", FReread takes "b", "aa "
            // stays and the next line starts with "b"; rereading then makes it "bb". A text
            // without a space that doesn't start the line moves down whole.
            FReread = Copy(t, t.Length(), 1) + FReread;
            SetLength(t, t.Length() - 1);
        }
        Integer space = lastSpace(t.Length());
        moved = Copy(t, space + 1);
        SetLength(t, space);
    }
    C->SetText(t);
    TStyHTMLItem* old = C;
    if (Keeps(old)) D.FArray.push_back(old);
    TStyHTMLBreakItem* last = LastBreak();
    // The soft break copies the indent from the old item, so wrapped lines stay indented like the
    // first.
    auto* soft = static_cast<TStyHTMLBreakItem*>(NewItem(hitSoftBreak, *old));
    if (last) {
        soft->FListLevel = last->FListLevel;
        soft->FListItemN = last->FListItemN;
        // Alignment has to be carried over by hand, as Assign leaves it out. The depth bits stay
        // zero until Layout works them out.
        soft->FParams = last->FParams & 0xFFFF;
    }
    D.FArray.push_back(soft);
    C = NewItem(hitChar, *old);
    C->SetText(moved);
    // Freed last, because the break and the new item were both copied from it. When a link is
    // split, its first piece stays in the controls list and the later ones are not added, so Tab
    // stops at the link once.
    if (!Keeps(old)) Drop(old, C);
}

void TStyHTMLRender::TParser::Run(const String& text)
{
    D.ClearArray();
    C = new TStyHTMLItem(&D, hitChar);
    C->FontStyle = D.FDefaultStyle;
    C->FFontRef = D.FDefaultFont;
    C->FontColor = D.FDefaultColor;
    C->FontBgColor = D.FDefaultBgColor;
    C->FontHeight = D.FDefaultHeight;
    Integer i = 1;
    const Integer n = text.Length();
    // Characters cut off by Wrap come before the unread text, and the loop goes on until they are
    // used up, even when the text itself has ended. They go straight to Append, so spaces among
    // them are not collapsed again.
    while (i <= n || !FReread.IsEmpty()) {
        if (!FReread.IsEmpty()) {
            char16_t ch = FReread[1];
            FReread = Copy(FReread, 2);
            Append(ch);
            continue;
        }
        char16_t ch = text[i];
        if (ch == u'<') {
            Tag(text, i);
            if (i < 0) break;   // a tag left open ends the text
            continue;
        }
        ++i;
        if (ch == u'\r') {
            // A carriage return and the line feed after it add nothing to the text, not even a
            // space.
            if (i <= n && text[i] == u'\n') ++i;
        } else if (ch == u' ') {
            // Repeated spaces shrink to one within an item. After a tag the new item is empty, so
            // a space there is kept.
            if (C->FText.IsEmpty() || C->FText[C->FText.Length()] != u' ') Append(ch);
        } else if (ch == u'&') {
            ReadEntity(text, i);
        } else if (ch == u'\t') {
            Integer tab = D.TabWidth;
            Integer w = C->GetWidth();
            TStyHTMLItem* old = C;
            D.FArray.push_back(old);
            auto* blank = NewItem(hitChar, *old);
            blank->SetText(" ");
            // The blank fills up to the next multiple of the tab width, counted from the width of
            // the current item. With tabs of 40 and a text 65 wide, 65 % 40 is 25 and the blank
            // gets 15. The width is set after SetText, which would reset it.
            blank->FTWidth = static_cast<Word>(tab - (tab > 0 ? w % tab : 0));
            D.FArray.push_back(blank);
            Renew(old);
        } else {
            Append(ch);
        }
    }
    // An empty last item stays in C, and the destructor frees it.
    if (Keeps(C)) {
        D.FArray.push_back(C);
        C = nullptr;
    }
    if (!D.FArray.empty() && D.FArray.front()->FItemType != hitPara) {
        // Layout, DrawTextEx and ItemAtPos cast the first item of each line to a break without a
        // check, so the array must start with one. The paragraph copies the front item's look and
        // indent but not its end-of-paragraph flag.
        auto* para = static_cast<TStyHTMLBreakItem*>(NewItem(hitPara, *D.FArray.front()));
        para->FBoolState &= ~TStyHTMLItem::bsParaEnd;
        D.FArray.insert(D.FArray.begin(), para);
    }
}

void TStyHTMLRender::TParser::ReadEntity(const String& text, Integer& i)
{
    const Integer n = text.Length();
    // On entry i is just past the "&". Followed by a space it stands for itself, and the space is
    // left for Run to read.
    if (i <= n && text[i] == u' ') {
        Append(u'&');
        return;
    }
    Integer semi = Pos(";", text, i);
    if (i <= n && text[i] == u'#') {
        Integer end = semi ? semi : n + 1;
        Integer code = 0;
        // For "&#65;" at the start of the text, i is 2 and the semicolon 5, so two characters from
        // position 3 give "65" and reading resumes at 6. Without a semicolon the number runs to
        // the end of the text. What is not a number becomes a space.
        if (!TryStrToInt(Copy(text, i + 1, end - i - 1), code)) code = 32;
        i = end + 1;
        if (code == 32) {
            if (C->FText.IsEmpty() || C->FText[C->FText.Length()] != u' ') Append(u' ');
        } else {
            Append(static_cast<char16_t>(code));
        }
        return;
    }
    // With no semicolon in the rest of the text the "&" is plain text, and what follows it is read
    // normally.
    if (!semi) {
        Append(u'&');
        return;
    }
    String name = UnicodeLowerCase(Copy(text, i, semi - i));
    i = semi + 1;
    // A name that is not in the table adds nothing; its characters and the semicolon have already
    // been passed over.
    for (const auto& [entity, code] : Entities())
        if (name == entity) {
            Append(code);
            return;
        }
}

void TStyHTMLRender::TParser::Tag(const String& text, Integer& i)
{
    const Integer n = text.Length();
    Integer k = i + 1;
    String name;
    while (k <= n && text[k] != u' ' && text[k] != u'>') {
        name += text[k++];
        // Tested after each character, so a comment is recognised even when its text follows
        // without a space. One that is not closed swallows the rest of the text.
        if (name == "!--") {
            Integer end = Pos("-->", text, k);
            i = end ? end + 3 : n + 1;
            return;
        }
    }
    if (k > n) {
        // On entry i stands on the "<", and on return just past the ">". The value -1 says the tag
        // was not closed, and Run stops there.
        i = -1;
        return;
    }
    std::vector<String> params;
    if (text[k] == u' ') {
        // Attributes up to ">", split at spaces outside quotes.
        String token;
        char16_t quote = 0;
        Integer positional = 0;
        auto flush = [&] {
            if (token.IsEmpty()) return;
            Integer eq = Pos("=", token);
            // Keys go to lower case while values keep their case and quotes. A word without "=" is
            // numbered instead, so the attributes COLOR="Red" wide become color="Red" and p1=wide.
            if (eq) params.push_back(LowerCase(Trim(Copy(token, 1, eq - 1))) + "=" + Trim(Copy(token, eq + 1)));
            else params.push_back("p" + IntToStr(++positional) + "=" + token);
            token = String();
        };
        ++k;
        // A ">" inside quotes belongs to the value and does not end the tag.
        while (k <= n && (quote || text[k] != u'>')) {
            char16_t ch = text[k++];
            if (quote) {
                if (ch == quote) quote = 0;
                // Runs of spaces inside a quoted value shrink to a single one.
                if (ch == u' ' && !token.IsEmpty() && token[token.Length()] == u' ') continue;
                token += ch;
            } else if (ch == u'"' || ch == u'\'') {
                quote = ch;
                token += ch;
            } else if (ch == u' ') {
                flush();
            } else {
                token += ch;
            }
        }
        if (k > n) {
            i = -1;
            return;
        }
        flush();
    }
    i = k + 1;
    // The variable's name is written against the tilde pair: "<~~user>" becomes the tag "~~" with
    // the one parameter p1=user.
    if (Copy(name, 1, 2) == "~~") {
        params = {"p1=" + Copy(name, 3)};
        name = "~~";
    }
    ApplyTag(LowerCase(name), params);
}

TColor TStyHTMLRender::TParser::ParseColor(const String& value, TColor fallback, TColor current) const
{
    if (value.Length() > 0 && value[1] == u'#') {
        Int64 rgb = 0;
        if (!TryStrToInt64("$" + Copy(value, 2), rgb) || Copy(value, 2).IsEmpty()) return fallback;
        // Red and blue change places, because a TColor holds red in its lowest byte: #FF8000
        // becomes 0x0080FF. Digits that can't be read give the fallback colour.
        return static_cast<TColor>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    }
    // Names work with or without the "cl" prefix, so "red" is looked up as "clred". An unknown
    // name leaves the current colour as it is.
    String ident = Copy(value, 1, 2) == "cl" ? value : "cl" + value;
    TColor color;
    return IdentToColor(ident, color) ? color : current;
}

Integer TStyHTMLRender::TParser::ParseSize(const String& value) const
{
    const Integer base = std::abs(D.FDefaultHeight);
    const Integer sign = Sign(C->FontHeight);
    if (value.Length() > 0 && (value[1] == u'+' || value[1] == u'-')) {
        Integer n = StrToIntDef(Copy(value, 2), 0) * (value[1] == u'-' ? -1 : 1);
        Integer ppi = R.Canvas().GetDeviceCaps(LOGPIXELSY);
        if (ppi <= 0) ppi = 100;
        // A signed size is a change in points, turned into pixels and rounded to the nearest. At
        // 96 pixels per inch "+3" gives (576 + 72) / 144 = 4, and with a default height of -13 the
        // result is (4 + 13) * -1 = -17.
        Integer pixels = static_cast<Integer>((static_cast<Int64>(n) * ppi * 2 + (n < 0 ? -72 : 72)) / 144);
        return (pixels + base) * sign;
    }
    bool px = Pos("px", value) != 0;
    Integer n = StrToIntDef(Trim(StringReplace(value, "px", "", rfReplaceAll)), D.FDefaultHeight);
    // 1 to 9 without "px" are size steps above the default: 3 with a default of -13 gives -(13 +
    // 15) = -28. Other numbers are taken as the height itself, and text that is no number gives
    // the default height.
    if (n >= 1 && n <= 9 && !px) return sign * (base + 5 * n);
    return n;
}

void TStyHTMLRender::TParser::Font(const std::vector<String>& params)
{
    CloseC();
    // Saved after CloseC and before any change, so the text so far keeps its font and the closing
    // tag finds the settings from outside the tag.
    FStack.push_back({C->FFontRef, C->FontHeight, C->FontColor, C->FontBgColor});
    if (HasAttr(params, "face")) C->FFontRef = AttrValue(params, "face");
    if (HasAttr(params, "name")) C->FFontRef = AttrValue(params, "name");
    if (HasAttr(params, "size")) C->FontHeight = ParseSize(AttrValue(params, "size"));
    if (HasAttr(params, "color")) C->FontColor = ParseColor(AttrValue(params, "color"), D.FDefaultColor, C->FontColor);
    String bg = AttrValue(params, "bgcolor");
    if (bg.IsEmpty()) bg = AttrValue(params, "background");
    if (!bg.IsEmpty()) C->FontBgColor = ParseColor(bg, D.FDefaultBgColor, C->FontBgColor);
    // Counts the colour-setting font tags around an item. DrawTextEx lets the caller's colours
    // replace the item's own only where this is 0.
    if (HasAttr(params, "color") || HasAttr(params, "bgcolor") || HasAttr(params, "background")) ++C->FFntCnt;
}

void TStyHTMLRender::TParser::ApplyTag(String name, std::vector<String>& params)
{
    bool closing = Pos("/", name) != 0;
    // The handler gets the name, item and parameters by reference and may change them, even for a
    // tag this parser doesn't know. That is why the name is put in lower case and looked up again
    // afterwards.
    R.DoTagFound(name, C, closing, IsTag(name), params);
    name = LowerCase(name);
    if (!IsTag(name)) return;
    const String bare = closing ? Copy(name, 2) : name;

    if (bare == "sub" || bare == "sup") {
        CloseC();
        Integer bit = bare == "sub" ? TStyHTMLItem::bsSub : TStyHTMLItem::bsSuper;
        C->FBoolState = closing ? C->FBoolState & ~bit : C->FBoolState | bit;
    } else if (TFontStyles style = StyleOfTag(bare); !style.IsEmpty()) {
        CloseC();
        for (TFontStyle s : {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline, TFontStyle::fsStrikeOut})
            if (style.Contains(s)) {
                if (!closing) C->FontStyle.Include(s);
                else if (!D.FDefaultStyle.Contains(s)) C->FontStyle.Exclude(s);
            }
    } else if (name == "ul" || name == "ol") {
        if (C->FItemType != hitSoftBreak && C->FItemType != hitBreak) {
            // No empty line before a list.
            auto last = std::find_if(D.FArray.rbegin(), D.FArray.rend(), [](TStyHTMLItem* i) { return i->IsBreak(); });
            if (last != D.FArray.rend() && ((*last)->FItemType == hitSoftBreak || (*last)->FItemType == hitBreak) &&
                Trim(C->FText).IsEmpty() &&
                std::all_of(D.FArray.rbegin(), last, [](TStyHTMLItem* i) {
                    return i->FItemType == hitChar && Trim(i->FText).IsEmpty();
                })) {
                // base() of a reverse iterator points one element further on, so stepping back
                // gives the break itself. It goes together with the blank texts after it.
                auto first = last.base() - 1;
                for (auto it = first; it != D.FArray.end(); ++it) Drop(*it);
                D.FArray.erase(first, D.FArray.end());
            }
            CloseC();
        }
        ++FLevel;
        // -1 marks a bulleted list; a numbered one starts counting at 1.
        FCurListItem = name == "ul" ? -1 : 1;
        TStyHTMLBreakItem* b = AddBreak(name == "ul" ? hitUL : hitOL);
        b->FListLevel = FLevel;
        Integer w = b->GetWidth();
        // The indent goes to the list's break and to the current item. Later items copy it from
        // there, so each nested list adds one more step. The closing tag measures the step again
        // with the font in use at that point.
        b->FIndent += w;
        C->FIndent += w;
    } else if (name == "/ul" || name == "/ol") {
        if (C->FItemType != hitBreak) CloseC();
        --FLevel;
        Integer w = std::unique_ptr<TStyHTMLItem>(NewItem(hitUL, *C))->GetWidth();   // measured only
        C->FIndent -= w;
        // A break right before the end of the list would show as an empty line once the next break
        // follows, so the new one replaces it.
        if (!D.FArray.empty() && D.FArray.back()->FItemType == hitBreak) {
            delete D.FArray.back();
            D.FArray.pop_back();
        }
        TStyHTMLBreakItem* b = AddBreak(hitBreak);
        b->FListLevel = FLevel;
        b->FListItemN = 0;
        if (name == "/ol") FCurListItem = -1;
    } else if (name == "li") {
        if (C->FItemType != hitBreak) CloseC();
        // The break left by a closed inner list is replaced by this item's own, so no empty line
        // comes between them.
        if (!D.FArray.empty() && D.FArray.back()->FItemType == hitBreak) {
            delete D.FArray.back();
            D.FArray.pop_back();
        }
        TStyHTMLBreakItem* b = AddBreak(hitLI);
        b->FListItemN = FCurListItem;
        b->FListLevel = FLevel;
        // Only numbered lists count on; the -1 of a bulleted list stays as it is.
        if (FCurListItem > 0) ++FCurListItem;
    } else if (name == "p" || name == "/p") {
        TStyHTMLItem* last = D.FArray.empty() ? nullptr : D.FArray.back();
        // A "br" after "/p" copies the end flag from the current item, so it already separates the
        // paragraphs. A "p" that comes next takes over that break by clearing the flag and adds no
        // second gap.
        if (last && last->FItemType == hitBreak && (last->FBoolState & TStyHTMLItem::bsParaEnd)) {
            if (name == "p") last->FBoolState &= ~TStyHTMLItem::bsParaEnd;
            return;
        }
        CloseC();
        TStyHTMLBreakItem* b = AddBreak(hitPara);
        String align = LowerCase(AttrValue(params, "align"));
        // The low bits are the alignment as LineStart reads it: 1 centred, 2 right, 0 left. The
        // bits above are left for Layout's baseline depth.
        b->FParams = (b->FParams & ~0xFFFF) | (align == "center" ? 1 : align == "right" ? 2 : 0);
        if (HasAttr(params, "indent")) {
            Integer indent = StrToIntDef(AttrValue(params, "indent"), 0);
            // Replaces the indent in force, including that of a list, for this line and for the
            // text that follows.
            b->FIndent = indent;
            C->FIndent = indent;
        }
        if (name == "/p") {
            b->FBoolState |= TStyHTMLItem::bsParaEnd;
            C->FBoolState |= TStyHTMLItem::bsParaEnd;
        }
    } else if (name == "br") {
        CloseC();
        // Found before the new break is added, so that a line after "br" keeps the alignment of
        // its paragraph.
        TStyHTMLBreakItem* last = LastBreak();
        TStyHTMLBreakItem* b = AddBreak(hitBreak);
        if (last) b->FParams = last->FParams & 0xFFFF;
    } else if (name == "ind") {
        String width = AttrValue(params, "width");
        if (width.IsEmpty()) return;
        CloseC();
        TStyHTMLItem* ind = NewItem(hitIndent, *C);
        ind->FWidth = static_cast<Word>(StrToIntDef(width, 0));
        // With this flag the width is a position counted from the start of the line; without it, a
        // distance from the text before.
        if (LowerCase(AttrValue(params, "pos")) == "abs") ind->FBoolState |= TStyHTMLItem::bsAbsIndent;
        D.FArray.push_back(ind);
    } else if (name == "img") {
        String src = AttrValue(params, "src");
        if (src.IsEmpty()) return;
        CloseC();
        TStyHTMLItem* img = NewItem(hitBitmap, *C);
        img->FText = src;
        TPicture picture;
        // Fetched here for its size, which stands in for a missing width or height. It is not
        // kept: DrawTextEx asks for the picture by its source again on each paint.
        R.RequestPicture(src, picture);
        img->FTransparent = LowerCase(AttrValue(params, "transparent")) != "solid";
        img->FWidth = static_cast<Word>(StrToIntDef(AttrValue(params, "width"), picture.Width()));
        img->FHeight = static_cast<Word>(StrToIntDef(AttrValue(params, "height"), picture.Height()));
        D.FArray.push_back(img);
    } else if (name == "a") {
        // An "a" without any attribute starts no link.
        if (params.empty()) return;
        // Placing even an empty item leaves one that carries the style from before the link. "/a"
        // looks back for the nearest item that is not a link and restores style and colour from
        // it.
        AddAsIs();
        C->FBoolState |= TStyHTMLItem::bsLink;
        C->FLinkRef = AttrValue(params, "href");
        C->FontColor = D.FLinkColor;
        if (HasAttr(params, "color")) {
            // A colour name or number; anything else leaves the link without a colour of its own.
            const String value = AttrValue(params, "color");
            TColor color = clNone;
            Integer number = 0;
            if (!IdentToColor(value, color)) color = TryStrToInt(value, number) ? static_cast<TColor>(number) : clNone;
            C->FontColor = color;
        }
        C->FontStyle = D.FLinkStyle;
        // The link is listed while its text is still empty. If a tag or a line break ends that
        // empty item, Drop has to pass its place in the list on to the next one.
        D.FControlsArray.push_back(C);
    } else if (name == "/a") {
        CloseC();
        // a link with no text of its own (an empty one) has nothing to select
        std::erase(D.FControlsArray, C);
        C->FBoolState &= ~TStyHTMLItem::bsLink;
        C->FLinkRef = String();
        auto plain = std::find_if(D.FArray.rbegin(), D.FArray.rend(), [](TStyHTMLItem* i) { return !i->IsLink(); });
        if (plain != D.FArray.rend()) {
            C->FontStyle = (*plain)->FontStyle;
            C->FontColor = (*plain)->FontColor;
        } else {
            C->FontStyle = D.FDefaultStyle;
            C->FontColor = D.FDefaultColor;
        }
    } else if (name == "hr") {
        CloseC();
        // A break on either side puts the rule on a line of its own. A width of 0 makes DrawTextEx
        // draw it to the right edge.
        AddBreak(hitBreak);
        TStyHTMLItem* hr = NewItem(hitHR, *C);
        hr->FWidth = static_cast<Word>(StrToIntDef(AttrValue(params, "width"), 0));
        D.FArray.push_back(hr);
        AddBreak(hitBreak);
    } else if (name == "font") {
        Font(params);
    } else if (name == "/font") {
        CloseC();
        // A closing font tag without an opening one changes nothing.
        if (!FStack.empty()) {
            TFontSettings saved = FStack.back();
            FStack.pop_back();
            if (!(saved.Color == C->FontColor && saved.BgColor == C->FontBgColor)) --C->FFntCnt;
            C->FFontRef = saved.FontName;
            C->FontHeight = saved.Height;
            C->FontColor = saved.Color;
            C->FontBgColor = saved.BgColor;
        }
    } else if (name == "input") {
        String type = LowerCase(AttrValue(params, "type"));
        // Other input types are ignored before anything is placed, so the text around them stays
        // one item.
        if (type != "checkbox" && type != "radio") return;
        CloseC();
        auto* input = static_cast<TStyHTMLInputItem*>(NewItem(hitInput, *C));
        input->FWidth = input->FHeight = kInputSize;
        input->FName = LowerCase(AttrValue(params, "name"));
        // Set directly in the field, so no checked event fires while the text is being read.
        input->FChecked = SameText(AttrValue(params, "checked"), "true");
        input->FValue = AttrValue(params, "value");
        Integer w = 0, h = 0;
        if (HasAttr(params, "width") && TryStrToInt(AttrValue(params, "width"), w)) {
            input->FWidth = static_cast<Word>(w);
            if (HasAttr(params, "height") && TryStrToInt(AttrValue(params, "height"), h)) input->FHeight = static_cast<Word>(h);
        }
        // Called after the name is set, because a radio button is put in its group here. The
        // height attribute above counts only together with a valid width.
        input->SetInputType(type == "checkbox" ? itCheckBox : itRadioButton);
        D.FArray.push_back(input);
        D.FControlsArray.push_back(input);
    } else if (name == "~~") {
        CloseC();
        TStyHTMLItem* var = NewItem(hitVar, *C);
        String varName = AttrValue(params, "name");
        if (varName.IsEmpty()) varName = AttrValue(params, "p1");
        String value;
        // The value is asked for once, while parsing, and becomes fixed text; a new value needs
        // the text to be prepared again. Without an answer it stays empty.
        R.OnVariableNeeded(&R, varName, value);
        var->SetText(value);
        D.FArray.push_back(var);
        // Sets the following text off from the value. A space typed after the tag is then dropped
        // by the collapsing in Run, so there is only one.
        C->SetText(" ");
    } else if (name == "control") {
        const String cls = AttrValue(params, "vclclass");
        if (cls.IsEmpty()) return;
        CloseC();
        auto* item = static_cast<TStyHTMLControlItem*>(NewItem(hitControl, *C));
        std::vector<std::pair<String, String>> attributes;
        for (const String& p : params) {
            const Integer eq = Pos("=", p);
            // Entries without a key before the "=" are passed over.
            if (eq <= 1) continue;
            const String key = Copy(p, 1, eq - 1);
            if (!SameText(key, "vclclass")) attributes.push_back({key, AttrValue(params, key)});
        }
        item->CreateControl(LowerCase(cls), attributes);
        D.FArray.push_back(item);
        D.FControlsArray.push_back(item);
    }
    // "html" is recognised and draws nothing here.
}

// ---------------------------------------------------------------- embedded controls

namespace {

// The classes the control tag may name.
const bool gControlClassesRegistered = [] {
    // GetClass in CreateControl finds registered classes only, so a tag that names any other class
    // gets an item without a control. The flag exists so that this runs at program start.
    RegisterClasses({TEdit::StaticClass(), TButton::StaticClass(), TCheckBox::StaticClass(), TRadioButton::StaticClass()});
    return true;
}();

// Sets one published property from its text: colours by name, "#" and a decimal number, other
// numbers, enumeration names, floats, sets and strings.
void SetPropertyText(TObject* Instance, const TPropInfo* Prop, const String& Value)
{
    switch (Prop->Kind) {
    case tkInteger: case tkInt64: case tkChar: case tkWChar: {
        // Text that starts with "cl" but is no colour name ends up in StrToInt64, which raises an
        // exception. CreateControl catches it and leaves that property alone.
        TColor color = 0;
        if (SameText(Copy(Value, 1, 2), "cl") && IdentToColor(Value, color)) SetOrdProp(Instance, Prop, color);
        else if (Copy(Value, 1, 1) == "#") SetOrdProp(Instance, Prop, StrToInt64(Copy(Value, 2)));
        else SetOrdProp(Instance, Prop, StrToInt64(Value));
        break;
    }
    case tkEnumeration: SetEnumProp(Instance, Prop, Value); break;
    case tkFloat: SetFloatProp(Instance, Prop, StrToFloat(Value)); break;
    case tkSet: SetSetProp(Instance, Prop, Value); break;
    case tkString: SetStrProp(Instance, Prop, Value); break;
    default: break;
    }
}

// The text of a published property, colours by their names.
String PropertyText(TObject* Instance, const TPropInfo* Prop)
{
    switch (Prop->Kind) {
    case tkInteger: case tkInt64: case tkChar: case tkWChar: {
        const Int64 v = GetOrdProp(Instance, Prop);
        // A colour with a name is written by that name and any other as a decimal number;
        // SetPropertyText reads both forms back.
        if (Prop->TypeName == "TColor" && Pos("cl", ColorToString(static_cast<TColor>(v))) == 1)
            return ColorToString(static_cast<TColor>(v));
        return IntToStr(v);
    }
    case tkEnumeration: return GetEnumProp(Instance, Prop);
    case tkFloat: return FloatToStr(GetFloatProp(Instance, Prop));
    case tkSet: return GetSetProp(Instance, Prop);
    case tkString: return GetStrProp(Instance, Prop);
    default: return {};
    }
}

}  // namespace

TStyHTMLControlItem::~TStyHTMLControlItem() { FreeControl(); }

void TStyHTMLControlItem::FreeControl()
{
    if (FControlHook.Control() != FControl) FControl = nullptr;   // its owner freed it already
    // Unhooked before the control is deleted, so the hook is not left on a control that is going
    // away.
    FControlHook.SetControl(nullptr);
    if (FControl && (!FControl->Visible() || FControl->Parent())) delete FControl;
    FControl = nullptr;
}

void TStyHTMLControlItem::CreateControl(const String& ClassName, const std::vector<std::pair<String, String>>& Attributes)
{
    TStyHTMLRender* render = FOwner->Render();
    // A second call with the same class keeps the control and only applies the new attributes to
    // it.
    if (!SameText(ClassName, FControlClass)) {
        FreeControl();
        FControlClass = ClassName;
        TControl* host = render ? render->Control() : nullptr;
        TClass cls = GetClass(ClassName);
        if (host && cls && cls->InheritsFrom(TControl::StaticClass())) {
            // The host owns the control and may free it before this item does; FreeControl checks
            // the hook for that case.
            FControl = static_cast<TControl*>(cls->Create(host));
            // Hidden until PlaceControl gives it a position during painting.
            FControl->SetVisible(false);
            FControl->SetBounds(0, 0, FControl->Width(), FControl->Height());
            auto* windowed = dynamic_cast<TWinControl*>(host);
            // A windowless host can't hold children, so the control becomes its sibling in the
            // host's parent.
            FControl->SetParent(windowed ? windowed : host->Parent());
            FControlHook.SetControl(FControl);
        }
    }
    FControlPropList = Attributes;
    if (!FControl) return;
    FWidth = static_cast<Word>(FControl->Width());
    FHeight = static_cast<Word>(FControl->Height());
    Integer w = 0, h = 0;
    auto attr = [&](const char* name) -> const String* {
        for (const auto& [key, value] : Attributes)
            if (SameText(key, name)) return &value;
        return nullptr;
    };
    if (const String* width = attr("width"); width && TryStrToInt(*width, w)) {
        FWidth = static_cast<Word>(w);
        FControl->SetWidth(w);
        if (const String* height = attr("height"); height && TryStrToInt(*height, h)) {
            FHeight = static_cast<Word>(h);
            FControl->SetHeight(h);
        }
    }
    // Every attribute is tried as a published property of that name. Unknown and read-only ones
    // are skipped, and one bad value does not stop the rest.
    for (const auto& [key, value] : Attributes) {
        const TPropInfo* prop = GetPropInfo(FControl, key);
        if (!prop || prop->ReadOnly) continue;
        try {
            SetPropertyText(FControl, prop, value);
        } catch (const Exception&) {
            // a value the property does not take is left out
        }
    }
    // The document walks its controls with its own Tab handling, so the form's tab order must not
    // stop here as well. It comes after the properties so that an attribute can't switch it back
    // on.
    if (auto* windowed = dynamic_cast<TWinControl*>(FControl)) windowed->SetTabStop(false);
    if (render) render->OnControlCreated(render, FControl);
}

String TStyHTMLControlItem::GetItemHTML() const
{
    String s = "<control vclclass=\"" + FControlClass + "\" ";
    for (const auto& [key, value] : FControlPropList) {
        // The property's present value is written, not the text from the tag. Attributes that
        // match no property are left out.
        const TPropInfo* prop = FControl ? GetPropInfo(FControl, key) : nullptr;
        if (prop) s += key + "=\"" + PropertyText(FControl, prop) + "\" ";
    }
    return s + ">";
}

// ---------------------------------------------------------------- render

// An embedded control goes where its item lies: in its owner, moved by the document's offsets, or
// else beside the host control in the host's parent.
void TStyHTMLRender::PlaceControl(TStyHTMLControlItem& Item, const TRect& Box)
{
    TControl* control = Item.Control();
    if (!control) return;
    Integer x = 0, y = 0;
    // The handler's shift starts at zero and is added to the place worked out here.
    OnAdjustControlPosition(this, control, FData->FAuxData, x, y);
    if (auto* owner = dynamic_cast<TWinControl*>(control->Owner())) {
        control->SetParent(owner);
        control->SetBounds(x + Box.Left + FData->FHOffset, y + Box.Top + FData->FVOffset, control->Width(), control->Height());
    } else if (TControl* host = Control(); host && host->Parent()) {
        control->SetParent(host->Parent());
        control->SetBounds(host->Left() + x + Box.Left, host->Top() + y + Box.Top, control->Width(), control->Height());
    }
    // Asked anew each time the item is painted. Without a handler the answer is true, which is
    // what first shows a control that CreateControl has hidden.
    bool visible = true;
    OnSetControlVisibility(this, control, FData->FAuxData, visible);
    control->SetVisible(visible);
}

void TStyHTMLRender::RequestImage(const String& Src, TBitmap*& Image)
{
    Image = nullptr;
    try {
        OnImageNeeded(this, Src, Image);
    } catch (const Exception&) {
        // A failing handler counts as no image, so callers need to test only the pointer.
        Image = nullptr;
    }
}

void TStyHTMLRender::DoTagFound(String& Tag, TStyHTMLItem*& Item, bool Closing, bool Supported,
                                std::vector<String>& Params)
{
    OnTagFound(this, Tag, Item, Params, Closing, Supported);
}

void TStyHTMLRender::RequestPicture(const String& Src, TPicture& Picture)
{
    TBitmap* bitmap = nullptr;
    OnImageNeeded(this, Src, bitmap);
    if (bitmap) {
        // The bitmap is copied, so the handler keeps its own. OnImageNeededEx is asked only when
        // no bitmap came back.
        Picture.Bitmap().Assign(bitmap);
        return;
    }
    if (!OnImageNeededEx) return;
    try {
        OnImageNeededEx(this, Src, &Picture);
    } catch (const Exception&) {
        // Drops whatever a failing handler may have half set, so the picture counts as empty.
        Picture.SetGraphic(nullptr);
    }
}

TStyHTMLRender::TStyHTMLRender()
{
    FHook.OnBeforeProcess = TStyHookEvent(this, &TStyHTMLRender::FilterMessage);
}

TStyHTMLRender::~TStyHTMLRender() = default;

void TStyHTMLRender::SetData(TStyHTMLData* NewData)
{
    // Null selects the built-in document, so FData points to a document after every call.
    FData = NewData ? NewData : &FIntData;
    FData->FRender = this;
}

void TStyHTMLRender::DestroyData(TStyHTMLData* Data)
{
    if (!Data || Data == &FIntData) return;
    // Swapped for the built-in document before the delete, so the render does not keep a pointer
    // to freed data. The built-in one itself is not deleted here.
    if (Data == FData) SetData(nullptr);
    delete Data;
}

void TStyHTMLRender::PrepareToData(const String& Text, Integer MaxWidth, bool AutoWrap, TStyHTMLData* CurData)
{
    if (!CurData) return;
    // Set before parsing, since items are measured on this render's canvas as the text is read.
    CurData->FRender = this;
    try {
        TParser parser(*this, *CurData, MaxWidth, AutoWrap);
        parser.Run(Text);
    } catch (const Exception&) {
        // The parser is gone by now and has freed its unplaced item. Clearing the array leaves an
        // empty document, for which Layout reports a size of 0 by 0.
        CurData->ClearArray();
    }
    Layout(*CurData);
}

void TStyHTMLRender::Layout(TStyHTMLData& Data)
{
    Integer widest = 0, total = 0;
    auto& items = Data.FArray;
    for (size_t start = 0; start < items.size();) {
        size_t end = start + 1;
        while (end < items.size() && !items[end]->IsBreak()) ++end;
        Integer width = 0, height = 0, depth = 0;
        for (size_t k = start; k < end; ++k) {
            TStyHTMLItem* item = items[k];
            Integer base = 0;
            item->FWidth = static_cast<Word>(item->GetWidth());
            Integer h = item->GetHeight(base);
            if (item->FItemType == hitChar && item->IsSub()) {
                // Room for shifted text. With a height of 16 and a descent of 3, subscript gets a
                // depth of 3 + 4 = 7 and a height of 20. Superscript gets -5 and 26, and the
                // negative depth doesn't lower the line's, which starts at 0.
                base += h / 4;
                h += h / 4;
            } else if (item->FItemType == hitChar && item->IsSuper()) {
                base -= h / 2;
                h += (2 * h) / 3;
            }
            // Bitmaps, inputs and controls take their height from this field, and GetHeight has
            // just added the line gap to it. Running Layout twice on the same items would add the
            // gap twice, so it runs once for each parse.
            item->FHeight = static_cast<Word>(h);
            // An absolute indent sets the line's width so far; anything else adds to it.
            if (item->FItemType == hitIndent && (item->FBoolState & TStyHTMLItem::bsAbsIndent)) width = item->FWidth;
            else width += item->FWidth;
            height = std::max(height, h);
            depth = std::max(depth, base);
        }
        auto* line = static_cast<TStyHTMLBreakItem*>(items[start]);
        line->FHeight = static_cast<Word>(height);
        line->FWidth = static_cast<Word>(width + line->FIndent);
        // Packs the largest depth above the alignment: depth 3 with alignment 1 gives 0x00030001.
        line->FParams = (line->FParams & 0xFFFF) | (depth << 16);
        widest = std::max(widest, static_cast<Integer>(line->FWidth));
        total += height + Data.FLineGap;
        start = end;
    }
    Data.FTextSize = {widest, total};
}

Integer TStyHTMLRender::LineStart(const TStyHTMLBreakItem& Line, Integer AreaWidth)
{
    Integer w = Line.FWidth;
    switch (Line.Alignment()) {
    case 1: return (std::max(w, AreaWidth) - w - 1) / 2;
    case 2: return std::max(w, AreaWidth) - w - 1;
    default: return Line.FIndent;
    }
}

void TStyHTMLRender::DrawTextEx(TCanvas& ACanvas, TPoint ASrcPoint, const TRect& AR, bool UseOverColors,
                                TColor AColor, TColor ABkColor, TColor ASelColor, TColor ASelBkColor,
                                TColor AAdjustFromColor)
{
    TStyHTMLData* data = FData;
    if (!data) return;
    TCanvas* canvas = &ACanvas;
    TPoint origin{AR.Left, AR.Top};
    if (FDoubleBuffered) {
        FBuffer.SetPixelRatio(ACanvas.PixelRatio());   // the text at the pixels it is shown at
        FBuffer.SetSize(AR.Width() + 1, AR.Height() + 1);
        // What is already on the canvas is copied first, so text without a background colour shows
        // it through. The extra pixel is there because the right and bottom edges of AR count as
        // inside.
        FBuffer.Canvas().CopyRect({0, 0, AR.Width() + 1, AR.Height() + 1}, ACanvas,
                                  {AR.Left, AR.Top, AR.Right + 1, AR.Bottom + 1});
        FBuffer.Canvas().Brush().SetColor(ACanvas.Brush().Color());
        canvas = &FBuffer.Canvas();
        origin = {0, 0};
    }
    // The source point scrolls the text: its pixel lands on the top left corner of the area.
    origin.X -= ASrcPoint.X;
    origin.Y -= ASrcPoint.Y;
    // Text is placed by its baseline, so sizes mixed on one line stand level. The old setting is
    // put back at the end.
    int oldAlign = canvas->SetTextAlign(TA_BASELINE);
    // Kept for the mouse: FilterMessage uses this area, and ItemAtPos falls back on it when it is
    // given one of no width.
    data->FRect = AR;
    const Integer areaWidth = AR.Width() + 1;
    auto adjust = [&](TColor c) {
        if (AAdjustFromColor == clNone) return c;
        // Moves the text colour away from the given one: darker when that colour's second HLS byte
        // is above 160, lighter otherwise. clNone switches this off.
        return ((ColorToHLS(AAdjustFromColor) >> 8) & 0xFF) > 160 ? DarkenColor(c, 50) : LightenColor(c, 50);
    };
    auto setBackground = [&](TColor bg) {
        if (bg == clNone) canvas->Brush().SetStyle(TBrushStyle::bsClear);
        else {
            canvas->Brush().SetStyle(TBrushStyle::bsSolid);
            canvas->Brush().SetColor(bg);
        }
    };
    auto& items = data->FArray;
    Integer y = 0;
    for (size_t start = 0; start < items.size();) {
        auto* line = static_cast<TStyHTMLBreakItem*>(items[start]);
        // Lines below the visible part are not drawn. Those above it are still walked, because y
        // is the sum of their heights.
        if (y > AR.Height() + 1 + ASrcPoint.Y) break;
        size_t end = start + 1;
        while (end < items.size() && !items[end]->IsBreak()) ++end;
        const Integer lineHeight = line->FHeight;
        const Integer depth = line->BaseLineDepth();
        Integer x = LineStart(*line, areaWidth);
        for (size_t k = start; k < end; ++k) {
            TStyHTMLItem* item = items[k];
            const bool over = UseOverColors && item->FFntCnt == 0;
            if (item->FItemType == hitLI) {
                auto* li = static_cast<TStyHTMLBreakItem*>(item);
                TColor color = over ? AColor : item->FontColor;
                TColor bg = over ? ABkColor : item->FontBgColor;
                canvas->Font().SetName(item->FFontRef);
                canvas->Font().SetHeight(item->FontHeight);
                canvas->Font().SetStyle(item->FontStyle);
                if (li->FListItemN >= 1) {
                    Integer base = 0;
                    Integer h = item->GetHeight(base);
                    Integer baseline = y + lineHeight - depth - (item->IsSuper() ? h / 2 : 0) + (item->IsSub() ? h / 4 : 0);
                    String number = IntToStr(li->FListItemN) + ".";
                    canvas->Font().SetColor(item->FontColor);
                    setBackground(bg);
                    canvas->TextOut(origin.X + x, origin.Y + baseline, number);
                    x += canvas->TextWidth(number);
                } else {
                    Integer c = item->FWidth;
                    Integer top = y + depth + (lineHeight - depth - c) / 2;
                    canvas->Pen().SetColor(color);
                    canvas->Brush().SetStyle(TBrushStyle::bsSolid);
                    canvas->Brush().SetColor(color);
                    canvas->Ellipse(origin.X + x - c - 6, origin.Y + top, origin.X + x - 6, origin.Y + top + c);
                }
                continue;
            }
            switch (item->FItemType) {
            case hitChar: case hitVar: {
                // A selected item takes the caller's selection colours when over colours are in
                // use, otherwise the document's highlight colours. A selected link loses the link
                // style as well.
                const bool selected = item == data->FSelectedItem;
                TColor bg = selected ? (UseOverColors ? ASelBkColor : data->FHighlightBgColor)
                                     : (over ? ABkColor : item->FontBgColor);
                TColor color = selected ? (UseOverColors ? ASelColor : data->FHighlightColor)
                                        : (over ? AColor : item->FontColor);
                TFontStyles style = item->FontStyle;
                if (item->IsLink() && !selected) {
                    // a link keeps its own colour, also over the caller's colours
                    style = data->FLinkStyle;
                    color = item->FontColor == clNone ? data->FLinkColor : item->FontColor;
                }
                canvas->Font().SetName(item->FFontRef);
                canvas->Font().SetStyle(style);
                // The same reduction as in MeasuringCanvas. The two must agree, or text would no
                // longer fit the widths found by Layout.
                canvas->Font().SetHeight(item->IsSub() || item->IsSuper() ? item->FontHeight - 2 * Sign(item->FontHeight)
                                                                          : item->FontHeight);
                canvas->Font().SetColor(adjust(color));
                setBackground(bg);
                Integer base = 0;
                Integer h = item->GetHeight(base);
                // With y 40, a line height of 20 and a depth of 4 the baseline is 56. For an item
                // 16 high, superscript rises by 8 to 48 and subscript sinks by 4 to 60.
                Integer baseline = y + lineHeight - depth;
                if (item->IsSuper()) baseline -= h / 2;
                if (item->IsSub()) baseline += h / 4;
                // Spaces at the very left are not drawn, such as one carried over by a wrap. The
                // full width is still added afterwards, so later items stay where Layout counted
                // them.
                String text = x == 0 ? TrimLeft(item->FText) : item->FText;
                canvas->TextOut(origin.X + x, origin.Y + baseline, text);
                x += item->FWidth;
                break;
            }
            case hitBitmap: {
                TPicture picture;
                RequestPicture(item->FText, picture);
                auto* bitmap = dynamic_cast<TBitmap*>(picture.Graphic());
                if (bitmap && bitmap->Transparent() && !bitmap->Empty()) {
                    // Its bottom-left pixel's colour is see-through.
                    const Integer w = item->FWidth, h = item->FHeight - data->FLineGap;
                    DrawTransparentBitmap(canvas->Handle(), *bitmap, origin.X + x, origin.Y + y + data->FLineGap,
                                          {0, 0, w, h}, bitmap->Canvas().Pixel(0, bitmap->Height() - 1));
                } else if (picture.Graphic()) {
                    TRect box{x, y + lineHeight + data->FLineGap - item->FHeight, x + item->FWidth, y + lineHeight + data->FLineGap};
                    canvas->StretchDraw(Moved(box, origin), *picture.Graphic());
                }
                x += item->FWidth + 1;
                break;
            }
            case hitHR: {
                Integer right = item->FWidth ? x + item->FWidth : std::max<Integer>(line->FWidth, areaWidth);
                TRect r{origin.X + x, origin.Y + y + lineHeight / 2, origin.X + right, origin.Y + y + lineHeight / 2 + 2};
                DrawBevelFrame(*canvas, r, bvRaised, clBtnShadow, clBtnFace, 1);
                break;
            }
            case hitIndent:
                x = (item->FBoolState & TStyHTMLItem::bsAbsIndent) ? item->FWidth : x + item->FWidth;
                break;
            case hitInput: {
                TRect box{x, y + lineHeight + data->FLineGap - item->FHeight, x + item->FWidth, y + lineHeight + data->FLineGap};
                static_cast<TStyHTMLInputItem*>(item)->PaintTo(*canvas, Moved(box, origin));
                x += item->FWidth;
                break;
            }
            case hitControl: {
                // The box stands on the bottom of the line. It is passed on without the origin,
                // because PlaceControl works in window coordinates and adds its own offsets.
                TRect box{x, y + lineHeight + data->FLineGap - item->FHeight, x + item->FWidth, y + lineHeight + data->FLineGap};
                PlaceControl(*static_cast<TStyHTMLControlItem*>(item), box);
                x += item->FWidth;
                break;
            }
            default: break;
            }
        }
        y += lineHeight;
        start = end;
    }
    canvas->SetTextAlign(oldAlign);
    if (FDoubleBuffered)
        ACanvas.CopyRect({AR.Left, AR.Top, AR.Right + 1, AR.Bottom + 1}, FBuffer.Canvas(), {0, 0, AR.Width() + 1, AR.Height() + 1});
}

TStyHTMLItem* TStyHTMLRender::ItemAtPos(TPoint Point, TPoint SrcPoint, TRect R)
{
    TStyHTMLData* data = FData;
    if (!data) return nullptr;
    // R supplies just the width used for alignment. Its left and top are not subtracted, so Point
    // has to count from the corner of the text.
    if (R.Left == R.Right) R = data->FRect;
    const Integer X = Point.X + SrcPoint.X, Y = Point.Y + SrcPoint.Y;
    auto& items = data->FArray;
    Integer top = 0;
    for (size_t start = 0; start < items.size();) {
        auto* line = static_cast<TStyHTMLBreakItem*>(items[start]);
        size_t end = start + 1;
        while (end < items.size() && !items[end]->IsBreak()) ++end;
        if (top + line->FHeight > Y) {
            // Must follow the positions used by DrawTextEx, so a change to one needs the same
            // change in the other.
            Integer x = line->Alignment() == 0 ? line->FIndent : LineStart(*line, R.Width());
            const Integer bottom = top + line->FHeight;
            for (size_t k = start + 1; k < end; ++k) {
                TStyHTMLItem* item = items[k];
                Integer h = item->FHeight, lift = 0;
                // Layout stored an enlarged height for shifted text, so its own height is measured
                // again. Superscript is also tested half a height further up.
                if (item->IsSub() || item->IsSuper()) {
                    Integer base = 0;
                    h = item->GetHeight(base);
                    if (item->IsSuper()) lift = h / 2;
                }
                // Both edges count as inside, so on a shared edge the left item wins.
                if (x <= X && X <= x + item->FWidth && bottom - h - lift <= Y && Y <= bottom - lift) return item;
                x += item->FWidth;
            }
            return nullptr;
        }
        top += line->FHeight;
        start = end;
    }
    return nullptr;
}

bool TStyHTMLRender::IsCursorOverLink(TPoint Point, TPoint SrcPoint, const TRect& R, String& href)
{
    TStyHTMLItem* item = ItemAtPos(Point, SrcPoint, R);
    bool link = item && item->IsLink();
    href = link ? item->FLinkRef : String();
    return link;
}

void TStyHTMLRender::SelectLinkAt(TPoint Point, TPoint SrcPoint, const TRect& R)
{
    FData->SetSelectedItem(ItemAtPos(Point, SrcPoint, R));
}

void TStyHTMLRender::StepLink(Integer Direction)
{
    auto& items = FData->FArray;
    auto at = std::find(items.begin(), items.end(), FData->FSelectedItem);
    // With nothing selected the search starts just outside the array, so a step forward finds the
    // first link and a step back the last. It does not wrap round: at the end the selection stays.
    // A link split into several items is visited piece by piece.
    Integer k = at == items.end() ? (Direction > 0 ? -1 : static_cast<Integer>(items.size()))
                                  : static_cast<Integer>(at - items.begin());
    for (k += Direction; k >= 0 && k < static_cast<Integer>(items.size()); k += Direction)
        if (items[static_cast<size_t>(k)]->IsLink()) {
            FData->SetSelectedItem(items[static_cast<size_t>(k)]);
            return;
        }
}

void TStyHTMLRender::StepSuitable(Integer Direction)
{
    auto& list = FData->FControlsArray;
    if (list.empty()) return;
    const Integer n = static_cast<Integer>(list.size());
    auto at = std::find(list.begin(), list.end(), FData->FSelectedItem);
    // Wraps round at both ends: with three entries, one step back from 0 is (0 - 1 + 3) % 3 = 2.
    // Without a selection, forward starts at the first entry and backward at the last.
    Integer k = at == list.end() ? (Direction > 0 ? 0 : n - 1) : (static_cast<Integer>(at - list.begin()) + Direction + n) % n;
    FData->SetSelectedItem(list[static_cast<size_t>(k)]);
}

TStyHTMLInputItem* TStyHTMLRender::FindInputItemByName(const String& AName, const TStyHTMLItem* FindFrom)
{
    auto& list = FData->FControlsArray;
    auto it = FindFrom ? std::find(list.begin(), list.end(), FindFrom) : list.begin();
    // The search starts after FindFrom, so passing the last result gives the next input of that
    // name. An item that is not in the list finds nothing. The parser stores names in lower case
    // and the comparison is exact.
    if (FindFrom && it != list.end()) ++it;
    for (; it != list.end(); ++it)
        if (auto* input = dynamic_cast<TStyHTMLInputItem*>(*it); input && input->FName == AName) return input;
    return nullptr;
}

void TStyHTMLRender::MouseMoveTransfer(TShiftState, Integer X, Integer Y, const TRect& R)
{
    // Over anything but an input this is null, which ends the hot look. SetActiveItem reports only
    // a real change, so moving within one item causes no repaint requests.
    FData->SetActiveItem(dynamic_cast<TStyHTMLInputItem*>(ItemAtPos({X, Y}, {0, 0}, R)));
}

void TStyHTMLRender::ClickTransfer(Integer X, Integer Y, const TRect& R)
{
    // Cleared first, so a click beside any item removes the selection.
    FData->SetSelectedItem(nullptr);
    TStyHTMLItem* item = ItemAtPos({X, Y}, {0, 0}, R);
    if (auto* input = dynamic_cast<TStyHTMLInputItem*>(item)) {
        FData->SetSelectedItem(input);
        input->Click();
    } else if (item && item->IsLink() && FLinkSelect) {
        FData->SetSelectedItem(item);
    }
    Change();
}

void TStyHTMLRender::KeyDownTransfer(Word& Key, TShiftState Shift)
{
    if (Key == VK_TAB) {
        if (Shift.Contains(ssShift)) SelectPrevSuitableItem();
        else SelectNextSuitableItem();
        // Needed here because SetSelectedItem sends no Change itself.
        Change();
    } else if (auto* input = dynamic_cast<TStyHTMLInputItem*>(FData->FSelectedItem)) {
        input->KeyDown(Key);
    }
}

void TStyHTMLRender::FilterMessage(TObject*, TMessage& Message, bool&)
{
    // Each half is read as a signed 16-bit number, so a point left of or above the control stays
    // negative: 0xFFFB is -5, not 65531.
    auto point = [&] { return TPoint{static_cast<SmallInt>(Message.LParam & 0xFFFF), static_cast<SmallInt>((Message.LParam >> 16) & 0xFFFF)}; };
    if (Message.Msg == WM_KEYDOWN) {
        Word key = static_cast<Word>(Message.WParam);
        // Works on a copy of the key; what the handlers do to it does not go back into the
        // message.
        KeyDownTransfer(key, KeyDataToShiftState(static_cast<Integer>(Message.LParam)));
    } else if (Message.Msg == WM_MOUSEMOVE) {
        MouseMoveTransfer(KeysToShiftState(static_cast<Cardinal>(Message.WParam)), point().X, point().Y, FData->FRect);
    } else if (Message.Msg == WM_LBUTTONUP) {
        ClickTransfer(point().X, point().Y, FData->FRect);
    }
}

String TStyHTMLRender::AsText() const
{
    String s;
    bool first = true;
    for (TStyHTMLItem* item : FData->FArray) {
        switch (item->FItemType) {
        case hitChar: s += item->FText; break;
        case hitBreak: s += "\r\n"; break;
        // The paragraph the parser puts in front adds no blank lines. Soft breaks fall under
        // default, so the text does not depend on the width it was wrapped to.
        case hitPara: if (!first) s += "\r\n\r\n"; break;
        case hitLI: s += "- "; break;
        default: break;
        }
        first = false;
    }
    return s;
}

String TStyHTMLRender::GenerateHTML(const TStyHTMLData& Data)
{
    String s = "<html>";
    for (TStyHTMLItem* item : Data.FArray) {
        switch (item->FItemType) {
        case hitChar: s += item->FText; break;
        case hitBreak: s += "<br>\r\n"; break;
        case hitInput: case hitControl: s += item->GetItemHTML() + "\r\n"; break;
        case hitVar: s += "<~~" + item->FText + ">"; break;
        // Fonts, links, lists, paragraphs and images are not written, and neither are soft breaks,
        // so wrapping does not turn into fixed line breaks.
        default: break;
        }
    }
    return s + "</html>";
}
