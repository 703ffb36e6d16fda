#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/FormReader.h"
#include "platform/stdctrls/Grids.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"
#include "platform/testing/Driver.h"

namespace {

struct GridEvents : TObject {
    std::vector<std::pair<TGridCoord, TGridDrawState>> Drawn;
    TGridCoord Refused{-1, -1};
    std::vector<std::pair<Integer, Integer>> Moved;
    void Draw(TObject*, Integer col, Integer row, TRect, TGridDrawState state) { Drawn.push_back({{col, row}, state}); }
    void Select(TObject*, Integer col, Integer row, bool& can) { can = !(TGridCoord{col, row} == Refused); }
    void ColumnMoved(TObject*, Integer from, Integer to) { Moved.push_back({from, to}); }
};

struct GridTest : ::testing::Test {
    GridTest()
    {
        TestInitialize();
        Host.SetBounds(0, 0, 400, 300);
        Grid = new TStringGrid(&Host);
        Grid->SetParent(&Host);
        Grid->SetBounds(0, 0, 204, 114);   // client 200 x 110
        Grid->SetColCount(4);
        Grid->SetRowCount(5);
        Grid->SetDefaultColWidth(40);
        Grid->SetDefaultRowHeight(18);
        Grid->OnDrawCell = TDrawCellEvent(&Events, &GridEvents::Draw);
        Grid->OnSelectCell = TSelectCellEvent(&Events, &GridEvents::Select);
        Grid->OnColumnMoved = TMovedEvent(&Events, &GridEvents::ColumnMoved);
        Host.Show();
        TestProcess();
    }
    // The middle of a cell, 41 pixels per column and 19 per row with the grid lines.
    static TPoint At(Integer col, Integer row) { return {col * 41 + 20, row * 19 + 9}; }
    void Press(TPoint p, Cardinal keys = 0)
    {
        Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON | keys, MakeLParam(p.X, p.Y));
        Grid->Perform(WM_LBUTTONUP, keys, MakeLParam(p.X, p.Y));
    }
    GridEvents Events;
    TForm Host{nullptr};
    TStringGrid* Grid = nullptr;
};

}  // namespace

TEST_F(GridTest, CellTextsAndTheirPlaces)
{
    Grid->SetCells(0, 0, "Joint");
    Grid->SetCells(2, 3, "12.5");
    EXPECT_EQ(Grid->Cells(2, 3), String("12.5"));
    EXPECT_EQ(Grid->Cells(3, 4), String());
    EXPECT_THROW(Grid->SetCells(4, 0, "x"), EListError);
    EXPECT_EQ(Grid->CellRect(2, 3), (TRect{82, 57, 122, 75}));
    Integer col = 0, row = 0;
    Grid->MouseToCell(83, 74, col, row);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(Grid->MouseCoord(199, 5), (TGridCoord{-1, -1}));   // right of the last column

    Events.Drawn.clear();
    Grid->Repaint();
    // Every visible cell is drawn once, the fixed ones marked so.
    EXPECT_EQ(Events.Drawn.size(), 20u);
    for (const auto& [cell, state] : Events.Drawn)
        EXPECT_EQ(state.Contains(gdFixed), cell.X == 0 || cell.Y == 0) << cell.X << "," << cell.Y;
    // The text is written inside its cell, as the window shows it.
    TBitmap shot;
    TestGrab(Grid, shot);
    auto inked = [&](const TRect& r) {
        Integer n = 0;
        for (Integer y = r.Top; y < r.Bottom; ++y)
            for (Integer x = r.Left; x < r.Right; ++x)
                if (ColorToRGB(shot.Canvas().Pixel(x + 2, y + 2)) == clBlack) ++n;   // black text, 2-pixel edge
        return n;
    };
    EXPECT_GT(inked(Grid->CellRect(2, 3)), 5);
    EXPECT_EQ(inked(Grid->CellRect(3, 3)), 0);
}

// A grid made smaller forgets the cells it no longer has: made larger again, they are empty.
// A touchpad scrolls the grid as a wheel does once its turns make a whole notch (one row); a
// sideways swipe leaves it.
TEST_F(GridTest, ATouchpadScrollsARowPerWholeNotch)
{
    Grid->SetRowCount(20);
    struct Case {
        TPoint Delta;
        int Times;
        Integer Top;
    };
    const Case cases[] = {
        {{0, -15}, 7, 1}, {{0, -15}, 1, 2}, {{0, -3}, 40, 3}, {{-15, 0}, 16, 3}, {{0, 40}, 3, 2},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.Times; ++i) TestWheelDelta(Grid, 20, 20, c.Delta);
        EXPECT_EQ(Grid->TopRow(), c.Top) << c.Times << " x " << c.Delta.X << "," << c.Delta.Y;
    }
}

TEST_F(GridTest, ShrinkingDropsTheCellsOutside)
{
    TObject marker;
    Grid->SetCells(1, 1, "kept");
    Grid->SetCells(3, 1, "column 3");
    Grid->SetCells(1, 4, "row 4");
    Grid->SetObjects(3, 4, &marker);
    Grid->SetColCount(3);
    Grid->SetRowCount(4);
    Grid->SetColCount(4);
    Grid->SetRowCount(5);
    EXPECT_EQ(Grid->Cells(1, 1), String("kept"));
    EXPECT_EQ(Grid->Cells(3, 1), String());
    EXPECT_EQ(Grid->Cells(1, 4), String());
    EXPECT_EQ(Grid->Objects(3, 4), nullptr);
}

TEST_F(GridTest, SelectionFollowsClicksShiftAndKeys)
{
    EXPECT_EQ(Grid->Col(), 1);
    EXPECT_EQ(Grid->Row(), 1);
    Press(At(2, 3));
    EXPECT_EQ(Grid->Selection(), (TGridRect{2, 3, 2, 3}));
    Press(At(3, 4), MK_SHIFT);
    EXPECT_EQ(Grid->Selection(), (TGridRect{2, 3, 3, 4}));
    EXPECT_EQ(Grid->Col(), 3);
    Word key = VK_LEFT;
    Grid->Perform(WM_KEYDOWN, key);
    EXPECT_EQ(Grid->Selection(), (TGridRect{2, 4, 2, 4}));
    Press(At(0, 2));   // a fixed cell selects nothing
    EXPECT_EQ(Grid->Selection(), (TGridRect{2, 4, 2, 4}));
    Events.Refused = {1, 1};
    Press(At(1, 1));
    EXPECT_EQ(Grid->Selection(), (TGridRect{2, 4, 2, 4}));

    Events.Drawn.clear();
    Grid->SetFocus();
    Grid->Repaint();
    for (const auto& [cell, state] : Events.Drawn) {
        EXPECT_EQ(state.Contains(gdSelected), cell == (TGridCoord{2, 4}));
        EXPECT_EQ(state.Contains(gdFocused), cell == (TGridCoord{2, 4}));
    }
}

TEST_F(GridTest, ColumnsMoveAndSizeInTheFixedRowWhenAllowed)
{
    Grid->SetCells(1, 2, "first");
    Grid->SetCells(3, 2, "third");
    Press(At(1, 0));
    Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(At(1, 0).X, At(1, 0).Y));
    Grid->Perform(WM_LBUTTONUP, 0, MakeLParam(At(3, 0).X, At(3, 0).Y));
    EXPECT_TRUE(Events.Moved.empty());   // not without goColMoving

    Grid->SetOptions(Grid->Options() + TGridOptions{goColMoving, goColSizing});
    Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(At(1, 0).X, At(1, 0).Y));
    Grid->Perform(WM_LBUTTONUP, 0, MakeLParam(At(3, 0).X, At(3, 0).Y));
    ASSERT_EQ(Events.Moved.size(), 1u);
    EXPECT_EQ(Events.Moved[0], std::make_pair(1, 3));
    EXPECT_EQ(Grid->Cells(3, 2), String("first"));
    EXPECT_EQ(Grid->Cells(2, 2), String("third"));

    Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(40, 5));   // on the line right of column 0
    Grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(70, 5));
    Grid->Perform(WM_LBUTTONUP, 0, MakeLParam(70, 5));
    EXPECT_EQ(Grid->ColWidths(0), 70);
}

// A part of the grid asked to repaint draws its own cells only: the cell (2, 3) alone, its lines
// inside it, not the 19 others the window shows.
TEST_F(GridTest, APartRepaintedDrawsTheCellsInItOnly)
{
    Events.Drawn.clear();
    Grid->InvalidateRect(Grid->CellRect(2, 3), true);
    Grid->Update();
    ASSERT_EQ(Events.Drawn.size(), 1u);
    EXPECT_EQ(Events.Drawn[0].first, (TGridCoord{2, 3}));
}

namespace {

// A form with a 204 x 114 string grid (client 200 x 110) of a damaged form description, read and
// shown as a window made of it is; nullptr when the description is refused.
std::unique_ptr<TComponent> ShownGridForm(const String& gridProperties, String& refusal)
{
    RegisterStdControlClasses();
    const String description = "object Form: TForm\n  Width = 320\n  Height = 240\n"
                               "  object Grid: TStringGrid\n    Width = 204\n    Height = 114\n" +
                               gridProperties + "  end\nend\n";
    std::unique_ptr<TComponent> form;
    try {
        form.reset(ReadComponentText(description));
    } catch (const Exception& e) {
        refusal = e.Message();
        return nullptr;
    }
    static_cast<TForm*>(form.get())->Show();
    TestProcess();
    return form;
}

}  // namespace

// A grid holds no more than 2^19 cells: the widest table of results for the most joints a model
// has (ten thousand and five rows, fifty-two columns) reads; a million cells, or a count the
// integers barely hold, are refused, naming the line; a count below one is one.
TEST(GridDescription, AGridOfTooManyCellsIsRefused)
{
    TestInitialize();
    struct Case {
        const char* Counts;
        Integer Cols, Rows;   // 0: refused
    } cases[] = {
        {"    ColCount = 52\n    RowCount = 10005\n", 52, 10005},
        {"    ColCount = 1000\n    RowCount = 1000\n", 0, 0},
        {"    ColCount = 2147483647\n", 0, 0},
        {"    RowCount = 999999240\n", 0, 0},
        {"    ColCount = -2147483648\n    RowCount = -1\n", 1, 1},
    };
    for (const Case& c : cases) {
        String refusal;
        const std::unique_ptr<TComponent> form = ShownGridForm(c.Counts, refusal);
        if (c.Cols == 0) {
            EXPECT_EQ(form, nullptr) << c.Counts;
            EXPECT_EQ(Pos("Error reading Grid.", refusal), 9) << c.Counts << refusal.ToUtf8();
            continue;
        }
        ASSERT_NE(form, nullptr) << c.Counts << refusal.ToUtf8();
        const auto* grid = static_cast<TStringGrid*>(form->FindComponent("Grid"));
        EXPECT_EQ(grid->ColCount(), c.Cols) << c.Counts;
        EXPECT_EQ(grid->RowCount(), c.Rows) << c.Counts;
    }
}

// Column widths, row heights and lines beyond any screen are cut to the longest a control may be
// (2^24 pixels): the fixed top-left cell covers the grid's whole client area and no other cell
// shows; the picture is the fixed cell's face inside its raised edge.
TEST(GridDescription, CellsBeyondAnyScreenAreCutToTheLongestAControlMayBe)
{
    TestInitialize();
    String refusal;
    const std::unique_ptr<TComponent> form = ShownGridForm("    DefaultColWidth = 2147483647\n"
                                                          "    DefaultRowHeight = 2147483647\n"
                                                          "    GridLineWidth = 2147483647\n",
                                                          refusal);
    ASSERT_NE(form, nullptr) << refusal.ToUtf8();
    auto* grid = static_cast<TStringGrid*>(form->FindComponent("Grid"));
    EXPECT_EQ(grid->ColWidths(4), 1 << 24);
    EXPECT_EQ(grid->GridLineWidth(), 1 << 24);
    EXPECT_EQ(grid->CellRect(0, 0), (TRect{0, 0, 1 << 24, 1 << 24}));
    for (const TGridCoord cell : {TGridCoord{1, 0}, TGridCoord{0, 1}, TGridCoord{1, 1}, TGridCoord{4, 4}})
        EXPECT_TRUE(grid->CellRect(cell.X, cell.Y).IsEmpty()) << cell.X << "," << cell.Y;
    EXPECT_EQ(grid->VisibleColCount(), 0);
    TBitmap shot;
    TestGrab(grid, shot);
    // inside the cell's 1-pixel raised edge, the client area after the 2-pixel client edge
    for (Integer y = 1; y < grid->ClientHeight(); y += 7)
        for (Integer x = 1; x < grid->ClientWidth(); x += 7)
            EXPECT_EQ(ColorToRGB(shot.Canvas().Pixel(x + 2, y + 2)), ColorToRGB(clBtnFace)) << x << "," << y;
}
