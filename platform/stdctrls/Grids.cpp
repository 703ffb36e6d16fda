/*
 * Implements a scrolling cell grid with fixed leading rows and columns, and a string grid that
 * stores a text and an object per cell. The column widths and row heights are the base for layout,
 * hit testing and painting, which all start from the fixed cells and go on at the top-left
 * scrolling cell. Mouse and keyboard input ends in FocusCell, which asks permission, moves the
 * current cell and scrolls it into view. Changes finish with Invalidate, which also brings the
 * scroll bars up to date. Size changes and column moves pass through overridable steps so that the
 * stored cells follow.
 */
#include "platform/stdctrls/Grids.h"

#include <algorithm>

#include "platform/graphics/GdiApi.h"
#include "platform/stdctrls/ScrollBars.h"

namespace {

// The most cells a grid holds: a table of ten thousand rows of fifty columns, while a paint of
// every cell stays short.
constexpr Int64 MaxGridCells = 1 << 19;

// The fixed columns (or rows), then the scrolling ones from the first shown.
std::vector<Integer> DrawOrder(Integer fixed, Integer first, Integer count)
{
    std::vector<Integer> order;
    for (Integer i = 0; i < fixed && i < count; ++i) order.push_back(i);
    // Starting no earlier than the fixed count keeps a fixed column from appearing twice. With 1
    // fixed, first 3 and count 6 the order is 0, 3, 4, 5.
    for (Integer i = std::max(first, fixed); i < count; ++i) order.push_back(i);
    return order;
}

// The length of the columns (or rows) from..to-1, each with its line after it.
Integer Extent(const std::vector<Integer>& sizes, Integer from, Integer to, Integer line)
{
    Int64 sum = 0;
    // Adds in 64 bits and stops once the limit is reached, so a long grid neither overflows nor is
    // summed to its end. Three columns of 64 with a line of 1 give 195.
    for (Integer i = from; i < to && sum < MaxControlCoordinate; ++i) sum += sizes[i] + line;
    return BoundedLength(sum);
}

}  // namespace

// ---------------------------------------------------------------- TCustomGrid
TClass TCustomGrid::StaticClass()
{
    static const TMetaClass meta("TCustomGrid", TCustomControl::StaticClass(), nullptr,
                                 [](TMetaClass& m) {
                                     // Messages reach their handlers through this table, so a new
                                     // handler must be registered here as well as declared.
                                     m.OnMessage(WM_GETDLGCODE, &TCustomGrid::WMGetDlgCode);
                                     m.OnMessage(WM_VSCROLL, &TCustomGrid::WMVScroll);
                                     m.OnMessage(WM_HSCROLL, &TCustomGrid::WMHScroll);
                                     m.OnMessage(WM_SIZE, &TCustomGrid::WMSize);
                                 });
    return &meta;
}
IMPLEMENT_CLASS(TDrawGrid, TCustomGrid, NewComponent<TDrawGrid>)
IMPLEMENT_CLASS(TStringGrid, TDrawGrid, NewComponent<TStringGrid>)

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Capturing the mouse keeps moves and the button's release coming here during a drag outside
    // the window, which the drag states in FState depend on.
    FControlStyle = {csCaptureMouse, csOpaque, csDoubleClicks, csClickEvents};
    FTabStop = true;
    FParentColor = false;
    FColor = clWindow;
    FWidth = 320;
    FHeight = 120;
    // The lengths of these two vectors are the column and row counts, so a grid starts with 5 by 5
    // cells.
    FColWidths.assign(5, FDefaultColWidth);
    FRowHeights.assign(5, FDefaultRowHeight);
}

void TCustomGrid::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.ExStyle |= WS_EX_CLIENTEDGE;
    Params.Style |= WS_VSCROLL | WS_HSCROLL;
}

void TCustomGrid::CheckCellCount(Integer cols, Integer rows)
{
    // The product is taken in 64 bits, since 50000 by 50000 would overflow an Integer. The limit
    // is 524288 cells: 10000 rows of 50 columns pass, 10000 of 53 throw.
    if (Int64(cols) * rows > MaxGridCells) throw EInvalidOperation("Too many cells for a grid");
}

void TCustomGrid::SetColCount(Integer value)
{
    value = std::max(1, value);
    if (value == ColCount()) return;
    // Checked before anything changes, so a refused count leaves the grid as it was.
    CheckCellCount(value, RowCount());
    // Leaves at least one scrolling column: going down to 1 column with 1 fixed makes the fixed
    // count 0.
    if (value <= FFixedCols) FFixedCols = value - 1;
    const Integer old = ColCount();
    FColWidths.resize(value, FDefaultColWidth);
    // Called once the widths have their new length, because the override compares its storage with
    // the new count. The current cell may still lie outside the grid at this point; ClampCurrent
    // follows.
    SizeChanged(old, RowCount());
    ClampCurrent();
    Invalidate();
}

void TCustomGrid::SetRowCount(Integer value)
{
    value = std::max(1, value);
    if (value == RowCount()) return;
    CheckCellCount(ColCount(), value);
    // Same rule as for columns: one scrolling row is left, which the clamping below relies on.
    if (value <= FFixedRows) FFixedRows = value - 1;
    const Integer old = RowCount();
    FRowHeights.resize(value, FDefaultRowHeight);
    SizeChanged(ColCount(), old);
    ClampCurrent();
    Invalidate();
}

void TCustomGrid::SetFixedCols(Integer value)
{
    // One column must stay scrollable, so 5 columns accept 0 to 4. The count setters lower the
    // fixed count silently, while this one throws.
    if (value < 0 || value >= ColCount()) throw EInvalidOperation("Fixed column count must be less than column count");
    FFixedCols = value;
    ClampCurrent();
    Invalidate();
}

void TCustomGrid::SetFixedRows(Integer value)
{
    if (value < 0 || value >= RowCount()) throw EInvalidOperation("Fixed row count must be less than row count");
    FFixedRows = value;
    ClampCurrent();
    Invalidate();
}

void TCustomGrid::SetDefaultColWidth(Integer value)
{
    // Replaces widths set for single columns as well. There is no test for an equal value, since
    // the columns can differ from the default even when the default itself does not change.
    value = BoundedLength(value);
    FDefaultColWidth = value;
    std::fill(FColWidths.begin(), FColWidths.end(), value);
    Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(Integer value)
{
    value = BoundedLength(value);
    FDefaultRowHeight = value;
    std::fill(FRowHeights.begin(), FRowHeights.end(), value);
    Invalidate();
}

void TCustomGrid::SetColWidths(Integer index, Integer value)
{
    value = BoundedLength(value);
    // at() throws for an index outside the grid, negative ones included, which makes the plain
    // indexing after it valid.
    if (FColWidths.at(index) == value) return;
    FColWidths[index] = value;
    Invalidate();
}

void TCustomGrid::SetRowHeights(Integer index, Integer value)
{
    value = BoundedLength(value);
    if (FRowHeights.at(index) == value) return;
    FRowHeights[index] = value;
    Invalidate();
}

void TCustomGrid::SetGridLineWidth(Integer value)
{
    value = BoundedLength(value);
    if (FGridLineWidth == value) return;
    FGridLineWidth = value;
    Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions value)
{
    if (FOptions == value) return;
    FOptions = value;
    Invalidate();
}

void TCustomGrid::SetFixedColor(TColor value)
{
    if (FFixedColor == value) return;
    FFixedColor = value;
    Invalidate();
}

// Keeps the current cell, the anchor and the top-left cell among the scrolling cells.
void TCustomGrid::ClampCurrent()
{
    auto clamp = [](TGridCoord& c, Integer fixedX, Integer countX, Integer fixedY, Integer countY) {
        // The lower limit is capped at the last index because std::clamp requires it not to exceed
        // the upper one.
        c.X = std::clamp(c.X, std::min(fixedX, countX - 1), countX - 1);
        c.Y = std::clamp(c.Y, std::min(fixedY, countY - 1), countY - 1);
    };
    clamp(FCurrent, FFixedCols, ColCount(), FFixedRows, RowCount());
    clamp(FAnchor, FFixedCols, ColCount(), FFixedRows, RowCount());
    clamp(FTopLeft, FFixedCols, ColCount(), FFixedRows, RowCount());
}

TGridRect TCustomGrid::Selection() const
{
    // The anchor may lie on either side of the current cell: anchor (4,3) and current (2,5) give
    // columns 2 to 4 and rows 3 to 5.
    TGridRect r{std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y), std::max(FAnchor.X, FCurrent.X),
                std::max(FAnchor.Y, FCurrent.Y)};
    if (FOptions.Contains(goRowSelect)) {
        r.Left = FFixedCols;
        r.Right = ColCount() - 1;
    }
    return r;
}

void TCustomGrid::SetSelection(const TGridRect& value)
{
    // The bottom-right corner becomes the current cell. Unlike FocusCell, this neither asks
    // OnSelectCell nor scrolls to the cell.
    FAnchor = {value.Left, value.Top};
    FCurrent = {value.Right, value.Bottom};
    ClampCurrent();
    Invalidate();
}

Integer TCustomGrid::FixedWidth() const { return Extent(FColWidths, 0, FFixedCols, FGridLineWidth); }

Integer TCustomGrid::FixedHeight() const { return Extent(FRowHeights, 0, FFixedRows, FGridLineWidth); }

Integer TCustomGrid::ColumnLeft(Integer col) const
{
    // Gives -1 for a column that is not shown. With one fixed column of 64, a line of 1 and column
    // 3 leftmost, column 3 starts at 65, column 4 at 130, and column 2 gives -1.
    if (col < 0 || col >= ColCount()) return -1;
    if (col < FFixedCols) return Extent(FColWidths, 0, col, FGridLineWidth);
    if (col < FTopLeft.X) return -1;
    const Integer x = FixedWidth() + Extent(FColWidths, FTopLeft.X, col, FGridLineWidth);
    // Only the left edge counts, so a column cut off by the right side of the area still has a
    // position.
    return x < GridArea().Right ? x : -1;
}

Integer TCustomGrid::RowTop(Integer row) const
{
    if (row < 0 || row >= RowCount()) return -1;
    if (row < FFixedRows) return Extent(FRowHeights, 0, row, FGridLineWidth);
    if (row < FTopLeft.Y) return -1;
    const Integer y = FixedHeight() + Extent(FRowHeights, FTopLeft.Y, row, FGridLineWidth);
    return y < GridArea().Bottom ? y : -1;
}

TRect TCustomGrid::CellRect(Integer ACol, Integer ARow) const
{
    Integer x = ColumnLeft(ACol), y = RowTop(ARow);
    // A cell with no shown column or row has an empty rectangle, which SetCells uses to skip
    // repainting. The grid lines are not part of the rectangle.
    if (x < 0 || y < 0) return TRect{};
    return TRect{x, y, x + FColWidths[ACol], y + FRowHeights[ARow]};
}

TGridCoord TCustomGrid::MouseCoord(Integer X, Integer Y) const
{
    TGridCoord cell{-1, -1};
    TRect area = GridArea();
    if (!area.Contains(TPoint{X, Y})) return cell;
    auto find = [this](Integer at, Integer fixed, Integer first, const std::vector<Integer>& sizes) {
        Integer pos = 0;
        for (Integer i : DrawOrder(fixed, first, static_cast<Integer>(sizes.size()))) {
            // The line after a cell belongs to it: with a width of 64 and a line of 1, x 64 still
            // hits the first column and 65 the next one shown.
            pos += sizes[i] + FGridLineWidth;
            if (at < pos) return i;
        }
        return -1;
    };
    cell.X = find(X, FFixedCols, FTopLeft.X, FColWidths);
    cell.Y = find(Y, FFixedRows, FTopLeft.Y, FRowHeights);
    // A point past the last column or row hits no cell, so both parts become -1 together and
    // callers may test either.
    if (cell.X < 0 || cell.Y < 0) cell = {-1, -1};
    return cell;
}

void TCustomGrid::MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) const
{
    TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

Integer TCustomGrid::VisibleColCount() const
{
    Integer n = 0;
    Integer x = FixedWidth();
    // Counts only scrolling columns that fit whole; the line after the last one need not fit. The
    // result can be 0, so the scroll handlers raise their page to at least 1.
    for (Integer c = FTopLeft.X; c < ColCount() && x + FColWidths[c] <= GridArea().Right; ++c, ++n)
        x += FColWidths[c] + FGridLineWidth;
    return n;
}

Integer TCustomGrid::VisibleRowCount() const
{
    Integer n = 0;
    Integer y = FixedHeight();
    for (Integer r = FTopLeft.Y; r < RowCount() && y + FRowHeights[r] <= GridArea().Bottom; ++r, ++n)
        y += FRowHeights[r] + FGridLineWidth;
    return n;
}

Integer TCustomGrid::LastTopRow() const
{
    // Walks back from the last row while whole rows still fit, giving the top row of the last
    // page. With 10 rows of 24, a line of 1 and room for 100 pixels, rows 6 to 9 fit and the
    // result is 6.
    Integer room = GridArea().Height() - FixedHeight();
    Integer r = RowCount();
    while (r > FFixedRows && room - (FRowHeights[r - 1] + FGridLineWidth) >= 0) room -= FRowHeights[--r] + FGridLineWidth;
    // When not even the last row fits, the walk ends at the row count, and the clamp turns that
    // into the last row.
    return std::clamp(r, FFixedRows, RowCount() - 1);
}

Integer TCustomGrid::LastLeftCol() const
{
    Integer room = GridArea().Width() - FixedWidth();
    Integer c = ColCount();
    while (c > FFixedCols && room - (FColWidths[c - 1] + FGridLineWidth) >= 0) room -= FColWidths[--c] + FGridLineWidth;
    return std::clamp(c, FFixedCols, ColCount() - 1);
}

void TCustomGrid::SetTopLeft(Integer col, Integer row)
{
    // Scrolling ends at the last full page, so a larger request is cut back rather than refused.
    // OnTopLeftChanged fires only when the position really changes.
    col = std::clamp(col, FFixedCols, std::max(FFixedCols, LastLeftCol()));
    row = std::clamp(row, FFixedRows, std::max(FFixedRows, LastTopRow()));
    if (col == FTopLeft.X && row == FTopLeft.Y) return;
    FTopLeft = {col, row};
    Invalidate();
    OnTopLeftChanged(this);
}

void TCustomGrid::SetTopRow(Integer value) { SetTopLeft(FTopLeft.X, value); }
void TCustomGrid::SetLeftCol(Integer value) { SetTopLeft(value, FTopLeft.Y); }

void TCustomGrid::MakeVisible(Integer col, Integer row)
{
    Integer left = FTopLeft.X, top = FTopLeft.Y;
    // A cell to the left or above becomes the first one shown. One to the right or below is
    // approached a step at a time, so the view moves no further than needed.
    if (col < left) left = col;
    if (row < top) top = row;
    TRect area = GridArea();
    auto lastVisible = [](Integer first, Integer room, Integer line, const std::vector<Integer>& sizes) {
        Integer i = first;
        // With room for 200, widths of 64 and a line of 1, three columns fit. Starting at column
        // 1, column 5 is reached when the left one becomes 3. A cell larger than the room stops
        // the search once it is itself the first.
        for (Integer pos = 0; i < static_cast<Integer>(sizes.size()) && pos + sizes[i] <= room; ++i) pos += sizes[i] + line;
        return i - 1;
    };
    while (col > lastVisible(left, area.Width() - FixedWidth(), FGridLineWidth, FColWidths) && left < col) ++left;
    while (row > lastVisible(top, area.Height() - FixedHeight(), FGridLineWidth, FRowHeights) && top < row) ++top;
    SetTopLeft(left, top);
}

bool TCustomGrid::SelectCell(Integer ACol, Integer ARow)
{
    // Starts as true, so the move goes ahead unless the handler clears it.
    bool can = true;
    OnSelectCell(this, ACol, ARow, can);
    return can;
}

void TCustomGrid::FocusCell(Integer col, Integer row, bool moveAnchor)
{
    // Limits the target to scrolling cells, so callers such as KeyDown can pass positions beyond
    // the edges.
    col = std::clamp(col, std::min(FFixedCols, ColCount() - 1), ColCount() - 1);
    row = std::clamp(row, std::min(FFixedRows, RowCount() - 1), RowCount() - 1);
    // Asked only when the cell really changes. A refusal leaves the current cell, the anchor and
    // the scroll position untouched.
    if ((col != FCurrent.X || row != FCurrent.Y) && !SelectCell(col, row)) return;
    FCurrent = {col, row};
    // Without range selection the anchor follows in any case, which keeps the selection to a
    // single cell, or a single row with goRowSelect.
    if (moveAnchor || !FOptions.Contains(goRangeSelect)) FAnchor = FCurrent;
    MakeVisible(col, row);
    Invalidate();
}

void TCustomGrid::ColumnMoved(Integer FromIndex, Integer ToIndex)
{
    Integer width = FColWidths[FromIndex];
    FColWidths.erase(FColWidths.begin() + FromIndex);
    // ToIndex is the position after the removal: moving A from 0 to 2 in A B C D gives B C A D.
    // Neither index is checked here, so callers must pass valid ones.
    FColWidths.insert(FColWidths.begin() + ToIndex, width);
    Invalidate();
    OnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomGrid::DrawCell(Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState)
{
    OnDrawCell(this, ACol, ARow, ARect, AState);
}

void TCustomGrid::Paint()
{
    TCanvas& canvas = Canvas();
    TRect area = GridArea();
    TGridRect sel = Selection();
    bool focused = Focused();
    // Each cell is placed after the one before it; only those in the painted part of the area
    // are drawn.  right and bottom: where the cells with their lines end, or beyond the painted part.
    const TRect clip = canvas.ClipRect();
    const Integer rightEnd = std::min(area.Right, clip.Right), bottomEnd = std::min(area.Bottom, clip.Bottom);
    Integer bottom = 0, right = 0;
    Integer y = 0;
    for (Integer row : DrawOrder(FFixedRows, FTopLeft.Y, RowCount())) {
        if (y >= bottomEnd) break;
        const Integer rowEnd = y + FRowHeights[row] + FGridLineWidth;
        if (rowEnd <= clip.Top) {
            // A row above the painted part is not drawn but still has to move y on, or the rows
            // after it would be placed too high.
            y = rowEnd;
            continue;
        }
        Integer x = 0;
        for (Integer col : DrawOrder(FFixedCols, FTopLeft.X, ColCount())) {
            if (x >= rightEnd) break;
            const Integer colEnd = x + FColWidths[col] + FGridLineWidth;
            if (colEnd <= clip.Left) {
                x = colEnd;
                continue;
            }
            TRect rect{x, y, x + FColWidths[col], y + FRowHeights[row]};
            bool fixed = col < FFixedCols || row < FFixedRows;
            TGridDrawState state;
            if (fixed) {
                state.Include(gdFixed);
            } else {
                if (focused && col == FCurrent.X && row == FCurrent.Y) state.Include(gdFocused);
                if (col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom) state.Include(gdSelected);
            }
            // Set again for each cell, because the highlight below and an OnDrawCell handler can
            // change the canvas font and brush.
            canvas.Font().Assign(Font());
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
            canvas.Brush().SetColor(fixed ? FFixedColor : Color());
            // The focused cell keeps its normal colours inside a selection, marked by the focus
            // rectangle alone, unless goDrawFocusSelected or goRowSelect asks for the highlight.
            bool highlight = state.Contains(gdSelected) &&
                             (!state.Contains(gdFocused) || FOptions.Contains(goDrawFocusSelected) ||
                              FOptions.Contains(goRowSelect));
            if (highlight) {
                canvas.Brush().SetColor(clHighlight);
                canvas.Font().SetColor(clHighlightText);
            }
            // With default drawing off the cell is left unfilled for the handler, but font and
            // brush are already set for it.
            if (FDefaultDrawing) canvas.FillRect(rect);
            DrawCell(col, row, rect, state);
            // Drawn after DrawCell so that the raised edge and the focus rectangle lie on top of
            // the cell's content.
            if (FDefaultDrawing && fixed) {
                TRect edge = rect;
                DrawEdge(canvas.Handle(), &edge, BDR_RAISEDINNER, BF_RECT);
            }
            if (FDefaultDrawing && state.Contains(gdFocused) && !FOptions.Contains(goRowSelect)) canvas.DrawFocusRect(rect);
            // Grid lines right of and below the cell.
            bool vert = FOptions.Contains(fixed ? goFixedVertLine : goVertLine);
            bool horz = FOptions.Contains(fixed ? goFixedHorzLine : goHorzLine);
            TColor line = fixed ? clBlack : clSilver;
            // A line that is switched off keeps its room and is filled with the grid's colour,
            // since no one else paints that strip. Both strips cover the corner, where the
            // horizontal one, drawn second, wins.
            canvas.FillRectColor(TRect{rect.Right, rect.Top, rect.Right + FGridLineWidth, rect.Bottom + FGridLineWidth},
                                 vert ? line : Color());
            canvas.FillRectColor(TRect{rect.Left, rect.Bottom, rect.Right + FGridLineWidth, rect.Bottom + FGridLineWidth},
                                 horz ? line : Color());
            right = std::max(right, colEnd);
            bottom = std::max(bottom, rowEnd);
            x = colEnd;
        }
        y = rowEnd;
    }
    // Fills what the cells left free: first the full-height strip to the right, then the part
    // below them. If no cell was in the painted part both ends are 0 and the whole area is filled.
    if (right < area.Right) canvas.FillRectColor(TRect{right, area.Top, area.Right, area.Bottom}, Color());
    if (bottom < area.Bottom) canvas.FillRectColor(TRect{area.Left, bottom, std::min(right, area.Right), area.Bottom}, Color());
}

void TCustomGrid::Invalidate()
{
    // Setters only need to call Invalidate for the bars to follow. This can also move FTopLeft
    // when the last page has changed.
    UpdateScrollRanges();
    TCustomControl::Invalidate();
}

// The bars count the scrolling rows and columns: positions are the top row and the left column
// the grid can take, the page the rows or columns its last page shows.  A bar shown or hidden
// changes the other's room, hence the second round.
void TCustomGrid::UpdateScrollRanges()
{
    // Changing a bar can resize the client area, and WMSize calls this method again; the flag ends
    // that recursion.
    if (FUpdatingScrollRanges) return;
    FUpdatingScrollRanges = true;
    for (int round = 0; round < 2; ++round) {
        // Repeated in each round, as the room may have changed. The position is set directly, so
        // OnTopLeftChanged does not fire for it.
        FTopLeft = {std::clamp(FTopLeft.X, FFixedCols, std::max(FFixedCols, LastLeftCol())),
                    std::clamp(FTopLeft.Y, FFixedRows, std::max(FFixedRows, LastTopRow()))};
        SCROLLINFO v;
        v.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        v.nMin = FFixedRows;
        v.nMax = RowCount() - 1;
        // Makes the furthest thumb position equal the last top row: 10 rows with a last top row of
        // 6 give a page of 4, and 9 - 4 + 1 is 6.
        v.nPage = static_cast<Cardinal>(RowCount() - LastTopRow());
        v.nPos = FTopLeft.Y;
        SetScrollInfo(this, SB_VERT, &v, true);
        SCROLLINFO h;
        h.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        h.nMin = FFixedCols;
        h.nMax = ColCount() - 1;
        h.nPage = static_cast<Cardinal>(ColCount() - LastLeftCol());
        h.nPos = FTopLeft.X;
        SetScrollInfo(this, SB_HORZ, &h, true);
    }
    FUpdatingScrollRanges = false;
}

void TCustomGrid::WMVScroll(TMessage& message)
{
    const Word code = LoWord(static_cast<Cardinal>(message.WParam));
    // The end of scrolling carries no new position and is skipped. A line step is one row, a page
    // step the rows shown whole.
    if (code != SB_ENDSCROLL) SetTopRow(ScrollTarget(this, SB_VERT, code, 1, std::max(1, VisibleRowCount())));
}

void TCustomGrid::WMHScroll(TMessage& message)
{
    const Word code = LoWord(static_cast<Cardinal>(message.WParam));
    if (code != SB_ENDSCROLL) SetLeftCol(ScrollTarget(this, SB_HORZ, code, 1, std::max(1, VisibleColCount())));
}

void TCustomGrid::WMSize(TMessage& message)
{
    UpdateScrollRanges();
    TCustomControl::WMSize(message);
}

Integer TCustomGrid::SizingColumn(Integer X, Integer Y) const
{
    // Columns are sized only from the fixed rows, so a grid without fixed rows offers no sizing.
    if (Y >= FixedHeight()) return -1;
    for (Integer c = 0; c < ColCount(); ++c) {
        Integer x = ColumnLeft(c);
        if (x < 0) continue;
        Integer line = x + FColWidths[c];
        // The grip reaches two pixels to either side of the line: a column from 0 with width 64
        // and a line of 1 is caught from 62 to 66.
        if (X >= line - 2 && X <= line + FGridLineWidth + 1) return c;
    }
    return -1;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft && !Shift.Contains(ssDouble)) {
        if (CanFocus() && !Focused()) SetFocus();
        TGridCoord cell = MouseCoord(X, Y);
        // Tested before moving and selecting, because the grip overlaps the header cells that can
        // be dragged.
        Integer sizing = FOptions.Contains(goColSizing) ? SizingColumn(X, Y) : -1;
        if (sizing >= 0) {
            FState = gsColSizing;
            FSizingCol = sizing;
            // Remembers the mouse position less the width, so the later width is a single
            // subtraction: 64 wide and caught at 200 stores 136, and moving to 220 makes it 84.
            FSizingStart = X - FColWidths[sizing];
        } else if (cell.Y >= 0 && cell.Y < FFixedRows && cell.X >= FFixedCols && FOptions.Contains(goColMoving)) {
            FState = gsColMoving;
            FMoveFrom = cell.X;
        } else if (cell.X >= FFixedCols && cell.Y >= FFixedRows) {
            // Shift keeps the anchor where it was, so the click stretches the selection from
            // there.
            bool extend = Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
            FocusCell(cell.X, cell.Y, !extend);
            if (FOptions.Contains(goRangeSelect)) FState = gsSelecting;
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    if (FState == gsSelecting) {
        TGridCoord cell = MouseCoord(X, Y);
        // Outside the cells both parts are -1 and fail this test, so the selection stays at the
        // last cell reached.
        if (cell.X >= FFixedCols && cell.Y >= FFixedRows) FocusCell(cell.X, cell.Y, false);
    } else if (FState == gsColSizing) {
        SetColWidths(FSizingCol, std::max(0, X - FSizingStart));
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (FState == gsColMoving) {
        TGridCoord cell = MouseCoord(X, Y);
        // Dropping on a fixed column, outside the cells or on the column itself moves nothing.
        if (cell.X >= FFixedCols && cell.X != FMoveFrom) ColumnMoved(FMoveFrom, cell.X);
    }
    // Reset on any release, so a drag that moved nothing ends here too.
    FState = gsNormal;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::KeyDown(Word& Key, TShiftState Shift)
{
    // The inherited handler gets Key by reference first, so a key it changes or clears is what the
    // switch sees.
    TCustomControl::KeyDown(Key, Shift);
    Integer col = FCurrent.X, row = FCurrent.Y;
    Integer page = std::max(1, VisibleRowCount());
    switch (Key) {
    case VK_LEFT: --col; break;
    case VK_RIGHT: ++col; break;
    case VK_UP: --row; break;
    case VK_DOWN: ++row; break;
    case VK_PRIOR: row -= page; break;
    case VK_NEXT: row += page; break;
    // Only the row depends on Ctrl; the column is set in both cases. Home goes to the first
    // scrolling column, Ctrl+Home to the first scrolling cell.
    case VK_HOME: if (Shift.Contains(ssCtrl)) row = FFixedRows; col = FFixedCols; break;
    case VK_END: if (Shift.Contains(ssCtrl)) row = RowCount() - 1; col = ColCount() - 1; break;
    default: return;
    }
    // Positions past the edges are left to FocusCell to clamp: page down near the end lands on the
    // last row.
    FocusCell(col, row, !(Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect)));
}

bool TCustomGrid::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos)
{
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // One wheel notch is 120, so each notch scrolls one row, and a positive delta scrolls up. The
    // current cell stays where it is.
    SetTopRow(FTopLeft.Y - WheelDelta / 120);
    return true;
}

void TCustomGrid::WMGetDlgCode(TMessage& message)
{
    // Without this a dialog would use the arrow keys to move the focus between controls. Tab is
    // claimed only with goTabs.
    message.Result = DLGC_WANTARROWS | (FOptions.Contains(goTabs) ? DLGC_WANTTAB : 0u);
}

// ---------------------------------------------------------------- TStringGrid
const TStringGrid::TCell* TStringGrid::Find(Integer ACol, Integer ARow) const
{
    // Storage reaches only as far as cells were written, so a valid cell may have none. Null
    // covers that case and indexes outside the grid alike.
    if (ACol < 0 || ACol >= static_cast<Integer>(FColumns.size())) return nullptr;
    const auto& column = FColumns[ACol];
    return ARow >= 0 && ARow < static_cast<Integer>(column.size()) ? &column[ARow] : nullptr;
}

TStringGrid::TCell* TStringGrid::Find(Integer ACol, Integer ARow)
{
    return const_cast<TCell*>(static_cast<const TStringGrid*>(this)->Find(ACol, ARow));
}

TStringGrid::TCell& TStringGrid::Ensure(Integer ACol, Integer ARow)
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount())
        throw EListError("Grid index out of range");
    // Writing cell (3,7) first makes four columns and gives only column 3 its eight cells. Later
    // growth can move the cells, so the returned reference must not be kept.
    if (ACol >= static_cast<Integer>(FColumns.size())) FColumns.resize(ACol + 1);
    auto& column = FColumns[ACol];
    if (ARow >= static_cast<Integer>(column.size())) column.resize(ARow + 1);
    return column[ARow];
}

String TStringGrid::Cells(Integer ACol, Integer ARow) const
{
    const TCell* cell = Find(ACol, ARow);
    // Reading a cell never written, or one outside the grid, gives an empty text, while writing
    // outside the grid throws.
    return cell ? cell->Text : String();
}

void TStringGrid::SetCells(Integer ACol, Integer ARow, const String& value)
{
    Ensure(ACol, ARow).Text = value;
    TRect r = CellRect(ACol, ARow);
    // Only the one cell is repainted, and only when it is shown; a text changes no sizes, so the
    // scroll bars need no update.
    if (r.Width() > 0) InvalidateRect(r, false);
}

TObject* TStringGrid::Objects(Integer ACol, Integer ARow) const
{
    const TCell* cell = Find(ACol, ARow);
    return cell ? cell->Object : nullptr;
}

// Nothing is repainted, unlike SetCells, so a handler that draws from the object needs its own
// Invalidate.
void TStringGrid::SetObjects(Integer ACol, Integer ARow, TObject* value) { Ensure(ACol, ARow).Object = value; }

// A text wider than its cell shows its start with a mark at the cut (CutText), so that a number in
// a column made narrow never reads as another.
void TStringGrid::DrawCell(Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState)
{
    // an empty cell is the brush's, as the grid filled it
    const String text = Cells(ACol, ARow);
    if (DefaultDrawing() && !text.IsEmpty())
        Canvas().TextRect(ARect, ARect.Left + 2, ARect.Top + 2, CutText(Canvas().Handle(), text, ARect.Width() - 2));
    // Comes last, so that what an OnDrawCell handler draws lies over the text.
    TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

// Cells outside the grid's new size go: growing it again shows them empty.
void TStringGrid::SizeChanged(Integer OldColCount, Integer OldRowCount)
{
    // Only shrinks: storage shorter than the grid is valid, and Ensure extends it when needed.
    if (static_cast<Integer>(FColumns.size()) > ColCount()) FColumns.resize(ColCount());
    for (auto& column : FColumns)
        if (static_cast<Integer>(column.size()) > RowCount()) column.resize(RowCount());
    TDrawGrid::SizeChanged(OldColCount, OldRowCount);
}

void TStringGrid::ColumnMoved(Integer FromIndex, Integer ToIndex)
{
    // Storage may end before either index, so it is first extended to the full column count;
    // otherwise the erase and insert could reach past its end.
    if (static_cast<Integer>(FColumns.size()) < ColCount()) FColumns.resize(ColCount());
    std::vector<TCell> column = std::move(FColumns[FromIndex]);
    FColumns.erase(FColumns.begin() + FromIndex);
    FColumns.insert(FColumns.begin() + ToIndex, std::move(column));
    // The inherited step moves the width and fires OnColumnMoved, so the handler already finds the
    // texts in their new columns.
    TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}
