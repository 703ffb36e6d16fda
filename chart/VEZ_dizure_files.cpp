// Chart data and annotation files: a header record marking the kind, the 104-byte item
// records as they lie in memory, then the long texts as lines; and the readable listing
// of the data list.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "chart/VEZ_dizure.h"
#include "numerics/VEZ_math1.h"
#include "numerics/VEZ_streams.h"
#include "numerics/VEZ_stringl.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysFormat.h"

namespace {

// The markers travel in the text field of the header record, so they must stay short enough for
// it; these have 12 characters, and items keep up to 15 there.
const char* const DataMarker = "[DATAFORMAT]";
const char* const AnnoMarker = "[ANNOFORMAT]";

// The header is shaped like an item record, so a file begins with a record of the usual size. The
// negative LWid sets it apart, and LoadList insists on it; Param1 and Param2 carry the numbers of
// items and long texts.
TrcChartItem FileHeader(bool annotations, Integer items, Integer texts)
{
    TrcChartItem h;
    h.FillColor = 16777215;
    h.ShadowColor = 8421504;
    h.HiLightColor = 16777215;
    h.LWid = -2;
    h.Layer = 1;
    h.Text = annotations ? AnnoMarker : DataMarker;
    h.Param1 = items;
    h.Param2 = texts;
    return h;
}

// For these two kinds LWid is no line width but the slot of the long text, with 0 for none.
bool IsTextKind(TrcItem kind) { return kind == tkText || kind == tkTextOfs; }

// A record read from a file holds what a record in memory can hold: a text length within its
// field and a transparency flag that is 0 or 1.
bool SoundRecord(const TrcChartItem& item)
{
    // The byte is copied out and not read as a bool, because a bool holding anything but 0 or 1
    // has no defined meaning in C++.
    Byte transparent;
    std::memcpy(&transparent, &item.Transp, 1);
    return item.Text.Len <= item.Text.MaxLength() && transparent <= 1;
}

// An item record besides names one of the item kinds and one of the 16 layers: the kind
// counters and the layer tables are indexed with them.
bool SoundItem(const TrcChartItem& item)
{
    // Layers 0 and 17 are both refused, since layers count from 1.
    return SoundRecord(item) && item.ItemKind < NumItemKinds && item.Layer >= 1 && item.Layer <= 16;
}

}  // namespace

// Writes the items in use, not the spare entries allocated behind them. The records go out as raw
// memory, so a change to the layout of TrcChartItem changes the file format too. An error while
// writing reaches the caller as an exception, unlike in LoadList.
void TCustomDIzure::SaveList(const String& FName, bool annotations)
{
    const TRcItemContainer& list = annotations ? FAnnoContainer : FDataContainer;
    const Integer n = annotations ? FNumAnnoItems : FNumChartItems;
    const Integer m = annotations ? FNumLongTextsAnno : FNumLongTextsData;
    const auto& texts = annotations ? FLongTextsAnno : FLongTextsData;
    TFileStream stream(FName, fmCreate);
    const TrcChartItem header = FileHeader(annotations, n, m);
    stream.WriteBuffer(&header, sizeof header);
    for (Integer i = 0; i < n; ++i) stream.WriteBuffer(&list[i], sizeof(TrcChartItem));
    // Items count from 0 but text slots from 1; slot 0 stands for no long text.
    for (Integer i = 1; i <= m; ++i) WriteLineToStream(stream, texts[i]);
}

void TCustomDIzure::SaveData(const String& FName) { SaveList(FName, false); }
void TCustomDIzure::SaveAnno(const String& FName) { SaveList(FName, true); }

// Returns the number of items read, -1 for a file that cannot be read or is damaged, and -2 for
// one whose header is not of the wanted kind. The file is read and checked in full before the
// chart is touched, so a damaged one leaves the present items alone, even when they were to be
// replaced.
Integer TCustomDIzure::LoadList(const String& FName, bool AppendIt, bool annotations)
{
    TRcItemContainer& list = annotations ? FAnnoContainer : FDataContainer;
    Integer& count = annotations ? FNumAnnoItems : FNumChartItems;
    Integer& alloc = annotations ? FNumAllocAnno : FNumAllocData;
    Integer& numTexts = annotations ? FNumLongTextsAnno : FNumLongTextsData;
    auto& texts = annotations ? FLongTextsAnno : FLongTextsData;
    try {
        TFileStream stream(FName, fmOpenRead);
        TrcChartItem header;
        // Read reports a short file by its count, while ReadBuffer further down throws, which the
        // handler at the end turns into -1.
        if (stream.Read(&header, sizeof header) != sizeof header) return -1;
        if (!SoundRecord(header)) return -2;
        if (header.Text.ToString() != String(annotations ? AnnoMarker : DataMarker) || header.LWid >= 0) return -2;
        // Both counts come from the file and are checked before use. The product is taken in 64
        // bits: 50,000,000 records of 104 bytes make 5,200,000,000, more than an Integer holds.
        const Integer n = header.Param1, m = header.Param2;
        // A count that the file cannot hold is a damaged file, not a request for memory.
        if (n < 0 || m < 0 || Int64(n) * Int64(sizeof(TrcChartItem)) > stream.Size() - stream.Position()) return -1;
        std::vector<TrcChartItem> items(n);
        for (TrcChartItem& item : items) {
            stream.ReadBuffer(&item, sizeof item);
            if (!SoundItem(item)) return -1;
        }
        // The long texts follow in the writing chart's slot order; a text item names its own
        // slot, which need not follow the item order once texts were set, shortened or removed.
        // Slot numbers run to 50, so later lines are of no use.
        std::vector<String> lines;
        for (Integer i = 1; i <= std::min<Integer>(m, 50); ++i) {
            bool ended = false;
            String line;
            ReadLineFromStream(stream, ended, 4, line);
            // Fewer lines than the header promises are accepted; the items concerned fall back on
            // their short text.
            if (ended) break;
            lines.push_back(line);
        }
        // Clearing brings count and numTexts to 0 through the references above, so replacing and
        // appending share the code below. EmptyDataList leaves the long texts alone, hence the two
        // extra lines for data; ClearAnnotations resets its own.
        if (!AppendIt) {
            if (annotations) {
                ClearAnnotations();
            } else {
                EmptyDataList();
                FNumLongTextsData = 0;
                FLongTextsData.fill(String());
            }
        }
        list.SetLength(count + n);
        // The list is now exactly full, so the next NewItem makes it grow.
        alloc = count + n;
        for (Integer i = 0; i < n; ++i) {
            TrcChartItem item = items[i];
            if (IsTextKind(item.ItemKind)) {
                const Integer slot = item.LWid;
                // The slot number belongs to the writing chart and would name a wrong text here,
                // so it is dropped before a new one is given.
                item.LWid = 0;
                // An item whose slot has no line, or once all 50 slots here are taken, keeps its short text.
                if (slot >= 1 && slot <= Integer(lines.size()) && numTexts < 50) {
                    // With 48 slots taken, three text items from the file get slots 49 and 50 and
                    // none. Two items naming the same line each get a slot of their own.
                    item.LWid = ++numTexts;
                    texts[numTexts] = lines[slot - 1];
                }
            }
            list[count + i] = item;
            if (!annotations) ++FItemCount[item.ItemKind];
        }
        count += n;
        // Done after the count is final, so that what is passed on includes the new items.
        if (!annotations) PropagateSharedData();
        RepaintRule();
        return n;
    } catch (const Exception&) {
        return -1;
    }
}

Integer TCustomDIzure::LoadData(const String& FName, bool AppendIt) { return LoadList(FName, AppendIt, false); }
Integer TCustomDIzure::LoadAnno(const String& FName, bool AppendIt) { return LoadList(FName, AppendIt, true); }

namespace {

String Num(double v) { return FormatSignificant(10, 5, true, v); }
// The last `digits` of the eight hexadecimal digits. The mask keeps a negative value to 32 bits:
// -1 with 8 digits gives FFFFFFFF, and 2 with 2 digits gives 02.
String Hex(Int64 v, Integer digits) { return Copy(IntToHex(v & 0xFFFFFFFF, 8), 9 - digits, digits); }

// Builds the lines common to the kinds first, then adds in the switch what the fields mean for the
// kind at hand. The same field serves several purposes, so a kind added to the chart needs its own
// case to be listed in full.
String DescribeItem(const TrcChartItem& it)
{
    // Indexed by the number of the kind, so the order must follow TrcItem; the empty names keep
    // the places of numbers that have no name here.
    static const char* const kindNames[NumItemKinds] = {
        "", "tkMarkAt", "tkLine", "tkLineTo", "tkRect", "tkRectFrame", "tk3DBar", "tkText", "tkMoveTo",
        "tkEllipse", "", "", "tkMoveRelPix", "tkLineRelPix", "tkArrow", "tkDoubleArrow", "tkTextOfs",
        "tkRectRelPix", "tkMarkEBar", "tkLineOffs", "tkArc", "tkLineRelPixOrig", "tkCursorVert", "tkCursorHoriz"};
    const String nl = "\r\n";
    const String pt = "[" + Num(it.x) + "/" + Num(it.y) + "]";
    const String end2 = "[" + Num(it.x2) + "/" + Num(it.y2) + "]";
    const String lw = nl + "linewidth: " + IntToStr(it.LWid);
    const String fill = nl + "fillcolor: " + Hex(it.FillColor, 8);
    const String transp = nl + "  transp.: " + FormatBoolean(it.Transp, 0);
    const String halfaxes = nl + " halfaxes: " + Num(it.x2) + " " + Num(it.y2);
    String s = "elemtype: " + String(it.ItemKind < NumItemKinds ? kindNames[it.ItemKind] : "");
    // The remark is put behind the first point only, even where the second has coordinates of its
    // own.
    const String screen = (it.CoordMode == 1 || it.CoordMode == 3) ? " (screen coords)" : "";
    if (it.ItemKind == tkCursorVert)
        s += nl + " position: [" + Num(it.x) + "]" + screen;
    else if (it.ItemKind == tkCursorHoriz)
        s += nl + " position: [" + Num(it.y) + "]" + screen;
    else if (it.ItemKind == tkEllipse)
        s += nl + "   center: " + pt + screen;
    else
        s += nl + " startpnt: " + pt + screen;
    s += nl + " endpoint: " + end2;
    s += nl + "      tag: " + Hex(it.Tag, 8);
    s += nl + "    color: " + Hex(it.Color, 8) + nl + " penstyle: " + Hex(it.PenStyle, 2);
    s += nl + " classnum: " + IntToStr(it.ItemClass);
    // A text with a slot number is marked as abbreviated, since the record itself holds just its
    // first 15 characters; the listing does not show the long text.
    const String text = nl + "     text: \"" + ReplaceNonAlnum(it.Text.ToString()) + "\"" +
                        (it.LWid != 0 ? " (abbrev.)" : "") + nl + "     size: " + IntToStr(it.Param1) + nl +
                        "    align: " + IntToStr(it.Param3);
    static const char* const frameNames[] = {"rbLowered", "rbRaised", "rbEmbossed", "rbEngraved"};
    switch (it.ItemKind) {
    case tkMarkAt: s += nl + " marktype: " + IntToStr(it.Param3); break;
    case tkLine: s += lw + nl + " endpoint: " + end2; break;
    case tkRect: s += lw + nl + "   corner: " + end2 + fill + transp; break;
    case tkRectFrame:
        s += lw + nl + "   corner: " + end2 + fill;
        // Styles 2 to 5 map to names 0 to 3, so style 3 prints rbRaised. Other values get no line
        // instead of reading outside the table.
        if (it.FrameStyle >= 2 && it.FrameStyle <= 5) s += nl + "frametype: " + String(frameNames[it.FrameStyle - 2]);
        s += nl + "shadowcol: " + Hex(it.ShadowColor, 8) + nl + "hilitecol: " + Hex(it.HiLightColor, 8);
        break;
    case tk3DBar:
        s += lw + nl + " endpoint: " + end2 + fill + nl + "    depth: " + IntToStr(it.Param2) + nl +
             "    angle: " + IntToStr(it.Param1);
        break;
    case tkText: s += text; break;
    case tkEllipse: s += lw + halfaxes + fill + transp; break;
    case tkArrow:
    case tkDoubleArrow:
        s += lw + nl + "    arrow: " + end2 + fill + transp + nl + " headsize: " + IntToStr(it.Param1);
        break;
    case tkTextOfs:
        // The pixel offsets of a text are stored in x2 and y2, which are doubles, so they are
        // printed without decimals.
        s += text + nl + " offset x: '" + FormatSignificant(10, 0, true, it.x2) + "'" + nl + " offset y: '" +
             FormatSignificant(10, 0, true, it.y2) + "'";
        break;
    case tkRectRelPix:
        // This kind keeps its pixel distances in Param1 and Param2, whereas tkLineRelPixOrig has
        // them in x2 and y2.
        s += lw + nl + "    dx/dy: " + IntToStr(it.Param1) + "/" + IntToStr(it.Param2) + fill + transp;
        break;
    case tkMarkEBar:
        s += lw + nl + "   errors: " + end2 + nl + " marktype: " + IntToStr(it.Param3) + nl +
             "direction: " + IntToStr(it.Param1);
        break;
    case tkLineOffs:
        s += lw + nl + " endpoint: " + end2 + nl + "   offset: [" + IntToStr(it.Param1) + "/" + IntToStr(it.Param2) +
             "]";
        break;
    case tkArc:
        // Arc stores its angles as whole numbers, radians times 1e8; 157079633 is listed as
        // 1.57079633.
        s += lw + halfaxes + nl + "   angles: " + FormatSignificant(10, 8, true, it.Param1 / 1e8) + " " +
             FormatSignificant(10, 8, true, it.Param2 / 1e8);
        break;
    case tkLineRelPixOrig:
        s += lw + nl + "    dx/dy: " + FormatSignificant(10, 0, true, it.x2) + "/" +
             FormatSignificant(10, 0, true, it.y2);
        break;
    // Kinds without a case, such as tkLineTo or the cursors, have just the common lines.
    default: break;
    }
    return s;
}

}  // namespace

// Lists the data items only, numbered from 0, and leaves out the annotations. LoadData cannot read
// the listing, as it has no header record. No failure reaches the caller, not even one to create
// the file.
void TCustomDIzure::SaveDataASC(const String& FName)
{
    try {
        TFileStream stream(FName, fmCreate);
        for (Integer i = 0; i < FNumChartItems; ++i) {
            WriteLineToStream(stream, "");
            WriteLineToStream(stream, "------ item " + IntToStr(i) + " ------");
            WriteLineToStream(stream, "  " + DescribeItem(FDataContainer[i]));
        }
    } catch (const Exception&) {
        // The listing is a convenience: what has been written stays.
    }
}
