/*
 * Stores a matrix of integers in one of two forms and gives it element access, rearranging,
 * wrapping arithmetic, statistics and several file formats. FIsSparse picks the form: Mat holds
 * one array per column, while SpMat holds (column, row, value) entries sorted by column and then
 * row, with FSparseNumElem of them in use and their bounds kept alongside. Callers use 1-based
 * positions. GetVal and SetVal hide the form, so code built on them, such as the file routines,
 * serves both, while methods that index Mat directly first turn a sparse matrix away or branch to
 * SpMat. Modified contents are announced through Changed.
 */
#include "numerics/VEZ_intmatrix.h"

#include <cmath>
#include <new>

#include "numerics/VEZ_ascfile.h"
#include "numerics/VEZ_blockfile.h"
#include "numerics/VEZ_dstruct.h"
#include "numerics/VEZ_filecore.h"
#include "numerics/VEZ_math1.h"
#include "numerics/VEZ_statcore.h"
#include "numerics/VEZ_streams.h"
#include "numerics/VEZ_stringl.h"
#include "numerics/VEZ_xmlframe.h"
#include "platform/rtl/RtlMath.h"

IMPLEMENT_CLASS(TIntMatrix, TComponent, NewComponent<TIntMatrix>)

namespace {
// Bounds of an empty sparse store, picked so that Min and Max need no special case for the first
// entry: after SetVal(4, 7, v) the column bounds become Min(2147483647, 4) = 4 and Max(1, 4) = 4.
// A high bound of 1 is low enough because stored positions start at 1.
constexpr Integer EmptyLow = 2147483647;
constexpr Integer EmptyHigh = 1;

// Position order of the sparse store: column, then row.
bool Before(const TSpMatElemInt& e, Integer Nc, Integer Nr)
{
    return e.colidx < Nc || (e.colidx == Nc && e.rowidx < Nr);
}
}  // namespace

// Starts in the dense form with a single cell. Mat is still empty when ResizedStore runs, so there
// is nothing to carry over.
TIntMatrix::TIntMatrix(TComponent* AOwner) : TComponent(AOwner)
{
    Mat = ResizedStore(1, 1);
}

// Builds a dense matrix first and then switches it over: the one-cell array is released, the size
// becomes 0 by 0 and the sparse store is set up.
TIntMatrix* TIntMatrix::CreateSparse(TComponent* AOwner, Integer AllocBy)
{
    auto* m = new TIntMatrix(AOwner);
    m->FIsSparse = true;
    m->Mat.SetLength(0);
    m->FNCol = 0;
    m->FNRow = 0;
    // The store grows in steps of FAllocBy, and SetVal grows it once before writing. A step of 0
    // would leave no room for the new entry, so the step is at least 1.
    m->FAllocBy = Max<Integer>(AllocBy, 1);
    // Has to follow the line above, because the first allocation is FAllocBy entries long.
    m->ResetSparseStore();
    return m;
}

TIntMatrix::~TIntMatrix() = default;

// Does not return: it throws EVEZMatrixError with a message made from the component's name and the
// given tail. Callers therefore need no code of their own after it.
void TIntMatrix::Fail(const String& tail) const
{
    throw EVEZMatrixError(ComponentMessage(Name(), tail));
}

// Builds a separate array of the wanted size and copies the part that overlaps Mat. Going from 3
// columns of 4 rows to 2 columns of 6 rows keeps rows 1 to 4 of the first two columns. Mat itself
// is not touched, so when memory runs out the matrix still holds its old contents; the caller
// assigns the result.
TInt2DArray TIntMatrix::ResizedStore(Integer columns, Integer rows) const
{
    TInt2DArray store;
    try {
        // The byte count is worked out in double, since columns * rows could overflow as an
        // Integer. A size that is refused takes the same path as a failed allocation.
        if (!AllocationFits(double(columns) * rows * sizeof(Integer))) throw std::bad_alloc();
        store.SetLength(columns);
        for (Integer c = 0; c < columns; ++c) {
            store[c].SetLength(rows);
            if (c < Mat.Length())
                for (Integer r = 0; r < rows && r < Mat[c].Length(); ++r) store[c][r] = Mat[c][r];
        }
    } catch (const std::bad_alloc&) {
        Fail(": not enough memory on heap");
    }
    return store;
}

// Empties the sparse store and brings its capacity back to one step. FNCol and FNRow are left
// alone, so callers that want another size set it themselves.
void TIntMatrix::ResetSparseStore()
{
    FNumAllocated = FAllocBy;
    SpMat.assign(static_cast<size_t>(FNumAllocated), TSpMatElemInt());
    FSparseNumElem = 0;
    FSparseLowCol = EmptyLow;
    FSparseHighCol = EmptyHigh;
    FSparseLowRow = EmptyLow;
    FSparseHighRow = EmptyHigh;
}

// Tells the listener, if one is set, that the contents changed. SetVal calls this per element, so
// loops built on SetVal fire the event many times, often with one more call at the end.
void TIntMatrix::Changed()
{
    if (FOnChange) FOnChange(this);
}

// ---- store -------------------------------------------------------------------------

Integer TIntMatrix::SparseSearch(Integer Nc, Integer Nr) const
{
    // Binary search for the first entry that is not before (Nc, Nr). The range stops at the last
    // entry, so that one is returned even when it lies before the position, and an empty store
    // gives 0. With entries (1,1), (2,3), (4,1), a search for (2,5) returns index 2, and so does
    // one for (5,1). Callers must compare the entry found with the position they asked for.
    Integer lo = 0, hi = FSparseNumElem - 1;
    while (lo < hi) {
        const Integer mid = (lo + hi) / 2;
        if (Before(SpMat[static_cast<size_t>(mid)], Nc, Nr))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Reads one element in either form; a position outside the matrix, or one without a sparse entry,
// reads as 0.
Integer TIntMatrix::GetVal(Integer Nc, Integer Nr) const
{
    if (!FIsSparse) return Inside(Nc, Nr) && Mat.Length() > 0 ? Mat[Nc - 1][Nr - 1] : 0;
    // The empty test must come first, as SparseSearch would return index 0 although no entry is in
    // use there. The bounds only save a search: they may be wider than the entries really are, for
    // example after Resize, without changing the result.
    if (FSparseNumElem == 0 || Nc < FSparseLowCol || Nc > FSparseHighCol || Nr < FSparseLowRow ||
        Nr > FSparseHighRow)
        return 0;
    const TSpMatElemInt& e = SpMat[static_cast<size_t>(SparseSearch(Nc, Nr))];
    return e.colidx == Nc && e.rowidx == Nr ? e.value : 0;
}

// Writes one element. The dense form ignores positions outside the matrix, whereas the sparse form
// accepts any positive position and grows to hold it. A value of 0 is stored as an entry like any
// other and does not remove an existing one.
void TIntMatrix::SetVal(Integer Nc, Integer Nr, Integer Value)
{
    if (!FIsSparse) {
        if (!Inside(Nc, Nr) || Mat.Length() == 0) return;
        Mat[Nc - 1][Nr - 1] = Value;
        Changed();
        return;
    }
    if (Nc <= 0 || Nr <= 0) return;
    Integer lo = SparseSearch(Nc, Nr);
    if (FSparseNumElem > 0 && SpMat[static_cast<size_t>(lo)].colidx == Nc &&
        SpMat[static_cast<size_t>(lo)].rowidx == Nr) {
        SpMat[static_cast<size_t>(lo)].value = Value;
    } else {
        try {
            // Grow before shifting: the loop below moves the last entry to index FSparseNumElem,
            // which must already exist.
            if (FSparseNumElem == FNumAllocated) {
                FNumAllocated += FAllocBy;
                SpMat.resize(static_cast<size_t>(FNumAllocated));
            }
        } catch (const std::bad_alloc&) {
            Fail(": not enough memory on heap");
        }
        // SparseSearch returns the last entry when the new position lies behind the whole store,
        // and then the insertion point is one further. With (1,1), (2,3), (4,1) stored, (5,1) gets
        // index 2 from the search and goes to 3, while (2,5) goes to 2 and pushes (4,1) up.
        if (FSparseNumElem > 0 && Before(SpMat[static_cast<size_t>(lo)], Nc, Nr)) ++lo;
        // Runs from the top down so that no entry is overwritten before it has been moved.
        // Inserting in ascending position order moves nothing, which makes column-by-column
        // loading cheap.
        for (Integer i = FSparseNumElem; i > lo; --i) SpMat[static_cast<size_t>(i)] = SpMat[static_cast<size_t>(i - 1)];
        SpMat[static_cast<size_t>(lo)] = TSpMatElemInt{Nc, Nr, Value};
        ++FSparseNumElem;
        FSparseLowCol = Min(FSparseLowCol, Nc);
        FSparseHighCol = Max(FSparseHighCol, Nc);
        FSparseLowRow = Min(FSparseLowRow, Nr);
        FSparseHighRow = Max(FSparseHighRow, Nr);
        // For a sparse matrix a new entry sets the size from the bounds, replacing a size given
        // earlier through Resize. Overwriting an existing entry leaves the size as it is.
        FNCol = FSparseHighCol;
        FNRow = FSparseHighRow;
    }
    Changed();
}

// Changes the size and keeps the elements that still fit. The result tells whether the dense array
// was rebuilt, so it is false for an unchanged size and also for a sparse matrix, even though its
// size and entries may have changed; that branch does not call Changed either.
bool TIntMatrix::Resize(Integer Nc, Integer Nr)
{
    if (Nc == FNCol && Nr == FNRow) return false;
    Nc = Max<Integer>(Nc, 0);
    Nr = Max<Integer>(Nr, 0);
    if (FIsSparse) {
        FNCol = Nc;
        FNRow = Nr;
        FSparseHighCol = Min(FSparseHighCol, Nc);
        FSparseHighRow = Min(FSparseHighRow, Nr);
        // Keeps the low bounds from ending up above the reduced high ones. The results are limits
        // that enclose the remaining entries, not necessarily their exact extent.
        FSparseLowCol = Min(FSparseLowCol, FSparseHighCol);
        FSparseLowRow = Min(FSparseLowRow, FSparseHighRow);
        // Compacts the store in place: kept never runs ahead of i, so no unread entry is
        // overwritten, and the survivors stay in sorted order, which SparseSearch relies on. The
        // capacity is not reduced.
        Integer kept = 0;
        for (Integer i = 0; i < FSparseNumElem; ++i) {
            const TSpMatElemInt e = SpMat[static_cast<size_t>(i)];
            if (e.colidx <= Nc && e.rowidx <= Nr) SpMat[static_cast<size_t>(kept++)] = e;
        }
        FSparseNumElem = kept;
        return false;
    }
    // At least one cell is allocated even for a size of 0, so FNCol and FNRow, not the length of
    // Mat, tell whether the matrix is empty. The array is replaced before the size fields, so an
    // exception leaves both at their old state.
    Mat = ResizedStore(Max<Integer>(Nc, 1), Max<Integer>(Nr, 1));
    FNCol = Nc;
    FNRow = Nr;
    Changed();
    return true;
}

// Sets the elements to 0 only when Resize rebuilt the dense array. A call with the present size
// returns false and keeps the values, as does a call on a sparse matrix.
bool TIntMatrix::ResizeAndClear(Integer Nc, Integer Nr)
{
    const bool resized = Resize(Nc, Nr);
    if (resized) Fill(0);
    return resized;
}

// Turns a requested column range into an ordered one inside the matrix. The pair 0, 0 stands for
// the whole width. Otherwise each end is clamped on its own and the two are swapped if needed:
// with 5 columns, (4, 9) becomes (4, 5), (7, 2) becomes (2, 5) and (0, 3) becomes (1, 3).
void TIntMatrix::MakeValidColRange(Integer& LowCol, Integer& HighCol) const
{
    if (LowCol == 0 && HighCol == 0) {
        LowCol = 1;
        HighCol = FNCol;
        return;
    }
    LowCol = LowCol < 1 ? 1 : Min(LowCol, FNCol);
    HighCol = HighCol < 1 ? 1 : Min(HighCol, FNCol);
    if (HighCol < LowCol) SwapIntegers(LowCol, HighCol);
}

// The same rules for rows: 0, 0 selects the whole height, and other pairs are clamped to the
// matrix and put in ascending order.
void TIntMatrix::MakeValidRowRange(Integer& LowRow, Integer& HighRow) const
{
    if (LowRow == 0 && HighRow == 0) {
        LowRow = 1;
        HighRow = FNRow;
        return;
    }
    LowRow = LowRow < 1 ? 1 : Min(LowRow, FNRow);
    HighRow = HighRow < 1 ? 1 : Min(HighRow, FNRow);
    if (HighRow < LowRow) SwapIntegers(LowRow, HighRow);
}

// Removes a column from a dense matrix with at least two columns; otherwise it returns false and
// changes nothing.
bool TIntMatrix::RemoveColumn(Integer col)
{
    if (FIsSparse || col < 1 || col > FNCol || FNCol <= 1) return false;
    // Swapping whole column arrays moves the unwanted column step by step to the end without
    // copying elements. Removing column 2 of 4 gives the order 1, 3, 4, 2, and Resize then drops
    // the last one and calls Changed.
    for (Integer c = col; c < FNCol; ++c) std::swap(Mat[c - 1], Mat[c]);
    Resize(FNCol - 1, FNRow);
    return true;
}

// Row counterpart of RemoveColumn. A row is spread over the column arrays, so the elements below
// it are moved up one by one before Resize cuts off the last row.
bool TIntMatrix::RemoveRow(Integer row)
{
    if (FIsSparse || row < 1 || row > FNRow || FNRow <= 1) return false;
    for (Integer c = 0; c < Mat.Length(); ++c)
        for (Integer r = row; r < FNRow; ++r) Mat[c][r - 1] = Mat[c][r];
    Resize(FNCol, FNRow - 1);
    return true;
}

// Sets the whole dense matrix to one value. In the sparse form a nonzero value goes to the stored
// entries only and the other positions still read as 0, while 0 discards the entries but keeps the
// size.
void TIntMatrix::Fill(Integer value)
{
    if (FIsSparse) {
        if (value != 0) {
            for (Integer i = 0; i < FSparseNumElem; ++i) SpMat[static_cast<size_t>(i)].value = value;
        } else {
            ResetSparseStore();
        }
        Changed();
        return;
    }
    if (Mat.Length() == 0) return;
    for (auto& column : Mat)
        for (Integer& v : column) v = value;
    Changed();
}

// Fills a block of a dense matrix; a sparse one is left as it is. The arguments come as both
// columns and then both rows, unlike MinMax or Sum, which take the low corner first.
void TIntMatrix::Fill(Integer LowCol, Integer HighCol, Integer LowRow, Integer HighRow, Integer value)
{
    if (FIsSparse || Mat.Length() == 0) return;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    for (Integer c = LowCol; c <= HighCol; ++c)
        for (Integer r = LowRow; r <= HighRow; ++r) Mat[c - 1][r - 1] = value;
    Changed();
}

// Writes the main diagonal from (1, 1) down to the shorter side, so the matrix need not be square.
// Other elements keep their values.
void TIntMatrix::FillDiag(Integer value)
{
    if (FIsSparse || Mat.Length() == 0) return;
    for (Integer i = 1; i <= Min(FNCol, FNRow); ++i) Mat[i - 1][i - 1] = value;
    Changed();
}

// Exchanges columns and rows in either form. The size changes with the contents, so 3 columns of 2
// rows become 2 columns of 3 rows.
bool TIntMatrix::Transpose()
{
    if (FIsSparse) {
        // Swapping the indices transposes the entries, but it breaks the order by column and row.
        // The sort below restores it; without it SparseSearch would miss entries.
        for (Integer i = 0; i < FSparseNumElem; ++i) std::swap(SpMat[static_cast<size_t>(i)].colidx, SpMat[static_cast<size_t>(i)].rowidx);
        std::swap(FSparseLowCol, FSparseLowRow);
        std::swap(FSparseHighCol, FSparseHighRow);
        std::swap(FNCol, FNRow);
        if (FSparseNumElem > 1)
            CombSort(
                0, FSparseNumElem - 1, FSparseNumElem,
                [&](int i, int j) {
                    const TSpMatElemInt& b = SpMat[static_cast<size_t>(j)];
                    // True when entry j belongs before entry i, meaning that the two are in the
                    // wrong order.
                    return Before(b, SpMat[static_cast<size_t>(i)].colidx, SpMat[static_cast<size_t>(i)].rowidx);
                },
                [&](int i, int j) { std::swap(SpMat[static_cast<size_t>(i)], SpMat[static_cast<size_t>(j)]); }, [] {});
        Changed();
        return true;
    }
    TInt2DArray t;
    try {
        t = TransposedColumns(Mat, FNCol, FNRow);
    } catch (const std::bad_alloc&) {
        Fail(": not enough memory on heap");
    }
    // The transposed copy is complete before Mat and the size are replaced, so a failed allocation
    // leaves the matrix unchanged.
    Mat = t;
    std::swap(FNCol, FNRow);
    Changed();
    return true;
}

// Copies size and elements from a matrix of the same form. A null source, or one in the other
// form, is ignored without any notice; SparseToArray or ArrayToSparse can be used first to make
// the forms agree. FDataID is not copied.
void TIntMatrix::Clone(TIntMatrix* MatSource)
{
    if (!MatSource || MatSource->FIsSparse != FIsSparse) return;
    if (!FIsSparse) {
        Resize(MatSource->FNCol, MatSource->FNRow);
        for (Integer c = 1; c <= FNCol; ++c)
            for (Integer r = 1; r <= FNRow; ++r) SetVal(c, r, MatSource->GetVal(c, r));
        Changed();
        return;
    }
    try {
        // The entries are copied first because only this step can run out of memory. The counters
        // and bounds describe SpMat and must change together with it, so they follow once the copy
        // has succeeded.
        SpMat = MatSource->SpMat;
    } catch (const std::bad_alloc&) {
        Fail(": not enough memory on heap");
    }
    FNumAllocated = MatSource->FNumAllocated;
    FAllocBy = MatSource->FAllocBy;
    FSparseNumElem = MatSource->FSparseNumElem;
    FSparseLowCol = MatSource->FSparseLowCol;
    FSparseHighCol = MatSource->FSparseHighCol;
    FSparseLowRow = MatSource->FSparseLowRow;
    FSparseHighRow = MatSource->FSparseHighRow;
    FNCol = MatSource->FNCol;
    FNRow = MatSource->FNRow;
    Changed();
}

// Switches to the dense form, sized by the upper bounds of the entries rather than by FNCol and
// FNRow. Without entries the size becomes 0 by 0, with one cell allocated. Positions that have no
// entry become ordinary cells, and Changed is not called.
void TIntMatrix::SparseToArray()
{
    if (!FIsSparse) return;
    const Integer cols = FSparseNumElem > 0 ? FSparseHighCol : 0;
    const Integer rows = FSparseNumElem > 0 ? FSparseHighRow : 0;
    // An empty Mat gives ResizedStore nothing to carry over, so the entries are written into fresh
    // cells.
    Mat.SetLength(0);
    Mat = ResizedStore(Max<Integer>(cols, 1), Max<Integer>(rows, 1));
    for (Integer i = 0; i < FSparseNumElem; ++i) {
        const TSpMatElemInt& e = SpMat[static_cast<size_t>(i)];
        Mat[e.colidx - 1][e.rowidx - 1] = e.value;
    }
    FNCol = cols;
    FNRow = rows;
    FIsSparse = false;
    SpMat.clear();
    FNumAllocated = 0;
    FSparseNumElem = 0;
}

// Switches to the sparse form and keeps only the nonzero elements. The size fields stay as they
// were, and Changed is not called.
void TIntMatrix::ArrayToSparse(Integer AllocBy)
{
    if (FIsSparse) return;
    FAllocBy = Max<Integer>(AllocBy, 1);
    ResetSparseStore();
    // Columns outside, rows inside is the sort order of the sparse store, so entries can be
    // appended without a search or a later sort. Turning these loops round would break
    // SparseSearch.
    for (Integer c = 1; c <= FNCol; ++c)
        for (Integer r = 1; r <= FNRow; ++r) {
            const Integer v = Mat[c - 1][r - 1];
            if (FSparseNumElem == FNumAllocated) {
                FNumAllocated += FAllocBy;
                SpMat.resize(static_cast<size_t>(FNumAllocated));
            }
            if (v == 0) continue;
            SpMat[static_cast<size_t>(FSparseNumElem++)] = TSpMatElemInt{c, r, v};
            FSparseLowCol = Min(FSparseLowCol, c);
            FSparseHighCol = Max(FSparseHighCol, c);
            FSparseLowRow = Min(FSparseLowRow, r);
            FSparseHighRow = Max(FSparseHighRow, r);
        }
    // The dense array is released only after its values have been taken over, and the form flag is
    // switched last.
    Mat.SetLength(0);
    FIsSparse = true;
}

// ---- copying -----------------------------------------------------------------------

void TIntMatrix::CopyFrom(TIntMatrix* MatSource, Integer SourceColLo, Integer SourceRowLo, Integer SourceColHi,
                                    Integer SourceRowHi, Integer DestCol, Integer DestRow)
{
    // Copies a block of the source so that its low corner lands on (DestCol, DestRow). Cells that
    // fall outside a dense destination are dropped by SetVal, while a sparse destination grows,
    // and zeros from the source become stored entries there.
    if (!MatSource) return;
    // Each limit is clamped on its own, so 0, 0 does not mean the whole range here, as it does in
    // MakeValidColRange: both zeros become 1 and select just the first column or row.
    auto clamp = [](Integer v, Integer n) { return v < 1 ? 1 : (v > n ? n : v); };
    SourceColLo = clamp(SourceColLo, MatSource->FNCol);
    SourceRowLo = clamp(SourceRowLo, MatSource->FNRow);
    SourceColHi = clamp(SourceColHi, MatSource->FNCol);
    SourceRowHi = clamp(SourceRowHi, MatSource->FNRow);
    if (SourceRowHi < SourceRowLo) SwapIntegers(SourceRowLo, SourceRowHi);
    if (SourceColHi < SourceColLo) SwapIntegers(SourceColLo, SourceColHi);
    for (Integer c = SourceColLo; c <= SourceColHi; ++c)
        for (Integer r = SourceRowLo; r <= SourceRowHi; ++r)
            SetVal(c - SourceColLo + DestCol, r - SourceRowLo + DestRow, MatSource->GetVal(c, r));
    Changed();
}

// Writes an array indexed as [column][row] with its first element at (Col, Row). The length of the
// first column limits the rows taken; shorter columns end earlier, and the surplus of longer ones
// is ignored. Notification comes from SetVal, once per stored element.
void TIntMatrix::CopyFromArray(const TInt2DArray& SrcArray, Integer Col, Integer Row)
{
    if (SrcArray.Length() == 0) return;
    const Integer rows = SrcArray[0].Length();
    for (Integer i = 0; i < SrcArray.Length(); ++i)
        for (Integer j = 0; j < rows && j < SrcArray[i].Length(); ++j) SetVal(Col + i, Row + j, SrcArray[i][j]);
}

// Copies part of a row into a vector that keeps its own length. Elements of the vector beyond the
// copied range are set to 0, and a row number outside the matrix is moved to the nearest row.
void TIntMatrix::CopyRowToVec(TIntVector* DestVec, Integer Row, Integer FirstCol, Integer LastCol) const
{
    if (!DestVec) return;
    MakeValidColRange(FirstCol, LastCol);
    Row = Row < 1 ? 1 : Min(Row, FNRow);
    // Stops at the end of the vector. For columns 3 to 9 and a vector of 4 elements, the last
    // column becomes Min(9, 3 + 4 - 1) = 6, so columns 3 to 6 go to elements 1 to 4.
    LastCol = Min(LastCol, FirstCol + DestVec->NrOfElem() - 1);
    DestVec->Fill(0);
    for (Integer c = FirstCol; c <= LastCol; ++c) DestVec->SetVal(c - FirstCol + 1, GetVal(c, Row));
}

// Column counterpart of CopyRowToVec, with the same clamping, the same limit by the vector's
// length and the same zeros in the unused elements.
void TIntMatrix::CopyColToVec(TIntVector* DestVec, Integer Col, Integer FirstRow, Integer LastRow) const
{
    if (!DestVec) return;
    MakeValidRowRange(FirstRow, LastRow);
    Col = Col < 1 ? 1 : Min(Col, FNCol);
    LastRow = Min(LastRow, FirstRow + DestVec->NrOfElem() - 1);
    DestVec->Fill(0);
    for (Integer r = FirstRow; r <= LastRow; ++r) DestVec->SetVal(r - FirstRow + 1, GetVal(Col, r));
}

// Copies a block of a dense matrix into an array that is resized to fit and indexed from 0, so the
// low corner of the block lands at [0][0]. For a sparse matrix DestArray is left untouched.
void TIntMatrix::CopyToArray(TInt2DArray& DestArray, Integer LowCol, Integer HighCol, Integer LowRow,
                             Integer HighRow) const
{
    if (FIsSparse) return;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    DestArray.SetLength(HighCol - LowCol + 1);
    for (Integer c = LowCol; c <= HighCol; ++c) {
        DestArray[c - LowCol].SetLength(HighRow - LowRow + 1);
        for (Integer r = LowRow; r <= HighRow; ++r) DestArray[c - LowCol][r - LowRow] = GetVal(c, r);
    }
}

// ---- rearranging -------------------------------------------------------------------

void TIntMatrix::ExchangeColumns(Integer c1, Integer c2)
{
    if (FIsSparse || c1 < 1 || c2 < 1 || c1 > FNCol || c2 > FNCol) return;
    // Columns are separate arrays, so the arrays themselves change places. ExchangeRows has to
    // swap one element in each column instead.
    std::swap(Mat[c1 - 1], Mat[c2 - 1]);
    Changed();
}

void TIntMatrix::ExchangeRows(Integer r1, Integer r2)
{
    if (FIsSparse || r1 < 1 || r2 < 1 || r1 > FNRow || r2 > FNRow) return;
    for (auto& column : Mat) std::swap(column[r1 - 1], column[r2 - 1]);
    Changed();
}

void TIntMatrix::MirrorColumns()
{
    if (FIsSparse) return;
    // Works from both ends towards the middle; the middle column of an odd count stays where it
    // is.
    for (Integer i = 1, j = FNCol; i < j; ++i, --j) std::swap(Mat[i - 1], Mat[j - 1]);
    Changed();
}

void TIntMatrix::MirrorRows()
{
    if (FIsSparse) return;
    for (auto& column : Mat)
        for (Integer i = 1, j = FNRow; i < j; ++i, --j) std::swap(column[i - 1], column[j - 1]);
    Changed();
}

// Sorts the rows of a block by the values in column SortColIx, which may lie outside the block.
// Elements outside the block stay in place, except those of the key column. A sparse matrix, a key
// column outside the matrix or a block of one row returns without calling Changed.
void TIntMatrix::SortRows(Integer SortColIx, bool Ascending, Integer LowCol, Integer LowRow, Integer HighCol,
                          Integer HighRow)
{
    if (FIsSparse || SortColIx < 1 || SortColIx > FNCol) return;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    if (HighRow - LowRow <= 0) return;
    // A key column outside the block has to move with the rows. If it stayed, later comparisons
    // would read keys that belong to other rows.
    const bool keyOutside = SortColIx < LowCol || SortColIx > HighCol;
    CombSort(
        LowRow, HighRow, HighRow - LowRow,
        [&](int i, int j) { return SortsBefore(Mat[SortColIx - 1][j - 1], Mat[SortColIx - 1][i - 1], Ascending); },
        [&](int i, int j) {
            for (Integer c = LowCol; c <= HighCol; ++c) std::swap(Mat[c - 1][i - 1], Mat[c - 1][j - 1]);
            if (keyOutside) std::swap(Mat[SortColIx - 1][i - 1], Mat[SortColIx - 1][j - 1]);
            // Reports each swap, so that a listener can apply the same exchange to data kept
            // beside the matrix. The second argument is 2 for rows here and 1 for columns in
            // SortCols.
            if (FOnSortExchange) FOnSortExchange(this, 2, i, j, LowCol, HighCol);
        },
        [] {});
    Changed();
}

// The same procedure as SortRows with columns and rows exchanged: columns of the block are ordered
// by row SortRowIx, and a key row outside the block moves along with them. Elements are swapped
// one at a time rather than as whole arrays, since the block may cover only some of the rows.
void TIntMatrix::SortCols(Integer SortRowIx, bool Ascending, Integer LowCol, Integer LowRow, Integer HighCol,
                          Integer HighRow)
{
    if (FIsSparse || SortRowIx < 1 || SortRowIx > FNRow) return;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    if (HighCol - LowCol <= 0) return;
    const bool keyOutside = SortRowIx < LowRow || SortRowIx > HighRow;
    CombSort(
        LowCol, HighCol, HighCol - LowCol,
        [&](int i, int j) { return SortsBefore(Mat[j - 1][SortRowIx - 1], Mat[i - 1][SortRowIx - 1], Ascending); },
        [&](int i, int j) {
            for (Integer r = LowRow; r <= HighRow; ++r) std::swap(Mat[i - 1][r - 1], Mat[j - 1][r - 1]);
            if (keyOutside) std::swap(Mat[i - 1][SortRowIx - 1], Mat[j - 1][SortRowIx - 1]);
            if (FOnSortExchange) FOnSortExchange(this, 1, i, j, LowRow, HighRow);
        },
        [] {});
    Changed();
}

// ---- arithmetic --------------------------------------------------------------------

namespace {
// Adds and multiplies through the unsigned type, because overflow of signed integers is undefined
// in C++ while unsigned arithmetic wraps around. WrapAdd(2147483647, 1) gives -2147483648, and
// WrapMul(65536, 65536) gives 0. The matrix arithmetic below depends on this wrapping.
Integer WrapAdd(Integer a, Integer b) { return static_cast<Integer>(static_cast<Cardinal>(a) + static_cast<Cardinal>(b)); }
Integer WrapMul(Integer a, Integer b) { return static_cast<Integer>(static_cast<Cardinal>(a) * static_cast<Cardinal>(b)); }
}  // namespace

// Adds MatB to this dense matrix in place. A dense MatB must have exactly the same size, whereas a
// sparse one may be of any size whose upper bounds fit into this matrix. When it returns false
// nothing has been changed.
bool TIntMatrix::Add(TIntMatrix* MatB)
{
    if (!MatB || FIsSparse) return false;
    if (MatB->FIsSparse) {
        if (MatB->FSparseNumElem > 0 && (FNCol < MatB->FSparseHighCol || FNRow < MatB->FSparseHighRow)) return false;
        for (Integer i = 0; i < MatB->FSparseNumElem; ++i) {
            const TSpMatElemInt& e = MatB->SpMat[static_cast<size_t>(i)];
            Mat[e.colidx - 1][e.rowidx - 1] = WrapAdd(Mat[e.colidx - 1][e.rowidx - 1], e.value);
        }
        Changed();
        return true;
    }
    if (MatB->FNCol != FNCol || MatB->FNRow != FNRow) return false;
    for (Integer c = 1; c <= FNCol; ++c)
        for (Integer r = 1; r <= FNRow; ++r) Mat[c - 1][r - 1] = WrapAdd(Mat[c - 1][r - 1], MatB->Mat[c - 1][r - 1]);
    Changed();
    return true;
}

// Subtracts in place by adding -1 times the other element, which keeps the wrapping behaviour.
// Unlike Add, it takes no sparse operand.
bool TIntMatrix::Subtract(TIntMatrix* MatB)
{
    if (!MatB || FIsSparse || MatB->FIsSparse || MatB->FNCol != FNCol || MatB->FNRow != FNRow) return false;
    for (Integer c = 1; c <= FNCol; ++c)
        for (Integer r = 1; r <= FNRow; ++r)
            Mat[c - 1][r - 1] = WrapAdd(Mat[c - 1][r - 1], WrapMul(-1, MatB->Mat[c - 1][r - 1]));
    Changed();
    return true;
}

void TIntMatrix::SMult(Integer Scalar)
{
    if (FIsSparse) return;
    for (auto& column : Mat)
        for (Integer& v : column) v = WrapMul(v, Scalar);
    Changed();
}

void TIntMatrix::SAdd(Integer Scalar)
{
    if (FIsSparse) return;
    for (auto& column : Mat)
        for (Integer& v : column) v = WrapAdd(v, Scalar);
    Changed();
}

// Common part of the matrix products, in which either operand can be read as transposed without
// being copied. Multiplying 3 columns of 2 rows by 4 columns of 3 rows gives 4 columns of 2 rows.
// The matrices involved must be dense and the inner sizes must match, otherwise the result is
// false and MatRes stays as it was.
bool TIntMatrix::WrappedProduct(TIntMatrix* MatB, TIntMatrix* MatRes, bool transposeA, bool transposeB)
{
    if (!MatB || !MatRes || FIsSparse || MatB->FIsSparse || MatRes->FIsSparse) return false;
    const Integer rowsA = transposeA ? FNCol : FNRow, inner = transposeA ? FNRow : FNCol;
    const Integer innerB = transposeB ? MatB->FNCol : MatB->FNRow, colsB = transposeB ? MatB->FNRow : MatB->FNCol;
    if (inner != innerB) return false;
    // MatRes is resized and written while both operands are still being read, so it must be
    // neither this matrix nor MatB.
    MatRes->Resize(colsB, rowsA);
    for (Integer c = 1; c <= colsB; ++c)
        for (Integer r = 1; r <= rowsA; ++r) {
            Integer sum = 0;
            for (Integer k = 1; k <= inner; ++k) {
                // GetVal takes the column first. For a plain operand the inner index k therefore
                // runs over the columns of the left matrix and over the rows of the right one; a
                // transposed operand has the two arguments exchanged.
                const Integer a = transposeA ? GetVal(r, k) : GetVal(k, r);
                const Integer b = transposeB ? MatB->GetVal(k, c) : MatB->GetVal(c, k);
                sum = WrapAdd(sum, WrapMul(a, b));
            }
            MatRes->SetVal(c, r, sum);
        }
    Changed();
    return true;
}

bool TIntMatrix::Multiply(TIntMatrix* MatB, TIntMatrix* MatRes) { return WrappedProduct(MatB, MatRes, false, false); }

bool TIntMatrix::MultiplyTransposed(TIntMatrix* MatB, TIntMatrix* MatRes)
{
    return WrappedProduct(MatB, MatRes, false, true);
}

bool TIntMatrix::TransposeAndMultiply(TIntMatrix* MatB, TIntMatrix* MatRes)
{
    return WrappedProduct(MatB, MatRes, true, false);
}

// Matrix times column vector: VecB needs one element per column, and VecRes is resized to one
// element per row. VecRes has to be another vector than VecB, since it is written before VecB has
// been read for the last time.
bool TIntMatrix::Multiply(TIntVector* VecB, TIntVector* VecRes)
{
    if (!VecB || !VecRes || FIsSparse || FNCol != VecB->NrOfElem()) return false;
    VecRes->Resize(FNRow);
    for (Integer r = 1; r <= FNRow; ++r) {
        Integer sum = 0;
        for (Integer c = 1; c <= FNCol; ++c) sum = WrapAdd(sum, WrapMul(VecB->GetVal(c), GetVal(c, r)));
        VecRes->SetVal(r, sum);
    }
    Changed();
    return true;
}

// Transposed matrix times vector, without building the transpose: VecB needs one element per row
// and VecRes gets one per column. Here too the two vectors must be different objects.
bool TIntMatrix::TransposeAndMultiply(TIntVector* VecB, TIntVector* VecRes)
{
    if (!VecB || !VecRes || FIsSparse || FNRow != VecB->NrOfElem()) return false;
    VecRes->Resize(FNCol);
    for (Integer c = 1; c <= FNCol; ++c) {
        Integer sum = 0;
        for (Integer k = 1; k <= FNRow; ++k) sum = WrapAdd(sum, WrapMul(VecB->GetVal(k), GetVal(c, k)));
        VecRes->SetVal(c, sum);
    }
    Changed();
    return true;
}

// Multiplies element by element. MatRes may be this matrix or MatB: the sizes are equal, so Resize
// does nothing, and each cell is read before it is written.
bool TIntMatrix::EMult(TIntMatrix* MatB, TIntMatrix* MatRes)
{
    if (!MatB || !MatRes || FIsSparse || MatB->FIsSparse || MatRes->FIsSparse || MatB->FNCol != FNCol ||
        MatB->FNRow != FNRow)
        return false;
    MatRes->Resize(FNCol, FNRow);
    for (Integer c = 1; c <= FNCol; ++c)
        for (Integer r = 1; r <= FNRow; ++r) MatRes->SetVal(c, r, WrapMul(GetVal(c, r), MatB->GetVal(c, r)));
    Changed();
    return true;
}

// Adds up the main diagonal, wrapping on overflow. A dense matrix that is empty or not square
// gives 0; in the sparse form the highest column and row bounds are compared instead of the size
// fields.
Integer TIntMatrix::Trace() const
{
    Integer sum = 0;
    if (FIsSparse) {
        if (FSparseNumElem == 0 || FSparseHighCol != FSparseHighRow) return 0;
        for (Integer i = 0; i < FSparseNumElem; ++i)
            if (SpMat[static_cast<size_t>(i)].colidx == SpMat[static_cast<size_t>(i)].rowidx)
                sum = WrapAdd(sum, SpMat[static_cast<size_t>(i)].value);
        return sum;
    }
    if (FNCol != FNRow || FNCol == 0) return 0;
    for (Integer i = 1; i <= FNCol; ++i) sum = WrapAdd(sum, Mat[i - 1][i - 1]);
    return sum;
}

// ---- statistics and searches -------------------------------------------------------

TIntArray TIntMatrix::BlockValues(Integer LowCol, Integer LowRow, Integer HighCol, Integer HighRow) const
{
    TIntArray values;
    if (FNCol == 0 || FNRow == 0) return values;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    try {
        values.SetLength((HighCol - LowCol + 1) * (HighRow - LowRow + 1));
    } catch (const std::bad_alloc&) {
        Fail(": not enough memory on heap");
    }
    Integer k = 0;
    for (Integer c = LowCol; c <= HighCol; ++c)
        for (Integer r = LowRow; r <= HighRow; ++r) values[k++] = GetVal(c, r);
    return values;
}

// Finds the extremes of a block. For a sparse matrix only stored entries are looked at: with 5 and
// 7 stored the minimum is 5, although the other positions read as 0. When no element is visited,
// the two starting values are returned.
void TIntMatrix::MinMax(Integer LowCol, Integer LowRow, Integer HighCol, Integer HighRow, Integer& Minimum,
                        Integer& Maximum) const
{
    Minimum = 2147483647;
    Maximum = -2147483647;
    if (FNCol == 0 || FNRow == 0) return;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    auto visit = [&](Integer v) {
        if (Minimum > v) Minimum = v;
        if (Maximum < v) Maximum = v;
    };
    if (FIsSparse) {
        for (Integer i = 0; i < FSparseNumElem; ++i) {
            const TSpMatElemInt& e = SpMat[static_cast<size_t>(i)];
            if (e.colidx >= LowCol && e.colidx <= HighCol && e.rowidx >= LowRow && e.rowidx <= HighRow) visit(e.value);
        }
        return;
    }
    for (Integer c = LowCol; c <= HighCol; ++c)
        for (Integer r = LowRow; r <= HighRow; ++r) visit(Mat[c - 1][r - 1]);
}

// Adds up a block, wrapping on overflow. Walking only the stored entries is enough for a sparse
// matrix, as the other positions are 0 and add nothing.
Integer TIntMatrix::Sum(Integer LoC, Integer LoR, Integer HiC, Integer HiR) const
{
    Integer sum = 0;
    if (FNCol == 0 || FNRow == 0) return 0;
    MakeValidColRange(LoC, HiC);
    MakeValidRowRange(LoR, HiR);
    if (FIsSparse) {
        for (Integer i = 0; i < FSparseNumElem; ++i) {
            const TSpMatElemInt& e = SpMat[static_cast<size_t>(i)];
            if (e.colidx >= LoC && e.colidx <= HiC && e.rowidx >= LoR && e.rowidx <= HiR) sum = WrapAdd(sum, e.value);
        }
        return sum;
    }
    for (Integer c = LoC; c <= HiC; ++c)
        for (Integer r = LoR; r <= HiR; ++r) sum = WrapAdd(sum, Mat[c - 1][r - 1]);
    return sum;
}

void TIntMatrix::MeanVar(Integer LowCol, Integer LowRow, Integer HighCol, Integer HighRow, double& Mean,
                         double& Variance) const
{
    StatMeanVar(BlockValues(LowCol, LowRow, HighCol, HighRow), Mean, Variance);
}

// Averages logarithms instead of multiplying the values, which keeps long products from
// overflowing: 2 and 8 give exp(ln 16 / 2) = 4. A sparse or empty matrix gives 0.
double TIntMatrix::GeometricMean(Integer LowCol, Integer LowRow, Integer HighCol, Integer HighRow) const
{
    if (FIsSparse) return 0;
    const TIntArray values = BlockValues(LowCol, LowRow, HighCol, HighRow);
    double sumLn = 0;
    bool zero = false;
    for (Integer v : values) {
        if (v < 0) Fail(": negative argument passed to GeometricMean");
        // The logarithm of 0 does not exist, but one zero factor makes the result 0. It is only
        // remembered here, so that the loop goes on and a negative value further along still
        // raises the error.
        if (v == 0)
            zero = true;
        else
            sumLn += std::log(static_cast<double>(v));
    }
    return zero || values.Length() == 0 ? 0 : std::exp(sumLn / values.Length());
}

// Divides the number of values by the sum of their reciprocals: 2 and 6 give 2 / (1/2 + 1/6) = 3.
// Zero or negative values raise an error, and a sparse or empty matrix gives 0.
double TIntMatrix::HarmonicMean(Integer LowCol, Integer LowRow, Integer HighCol, Integer HighRow) const
{
    if (FIsSparse) return 0;
    const TIntArray values = BlockValues(LowCol, LowRow, HighCol, HighRow);
    double sum = 0;
    for (Integer v : values) {
        if (v <= 0) Fail(": negative or zero argument passed to HarmonicMean");
        sum += 1.0 / v;
    }
    return values.Length() == 0 ? 0 : values.Length() / sum;
}

void TIntMatrix::SkewKurt(Integer LowCol, Integer LowRow, Integer HighCol, Integer HighRow, double& Skewness,
                          double& Kurtosis) const
{
    StatSkewKurt(BlockValues(LowCol, LowRow, HighCol, HighRow), 2, Skewness, Kurtosis);
}

// Calculates both figures as SkewKurt does and then passes them through a correction that depends
// on the number of values.
void TIntMatrix::SkewKurtSample(Integer LowCol, Integer LowRow, Integer HighCol, Integer HighRow, double& Skewness,
                                double& Kurtosis) const
{
    const TIntArray values = BlockValues(LowCol, LowRow, HighCol, HighRow);
    StatSkewKurt(values, 2, Skewness, Kurtosis);
    StatSampleCorrection(values.Length(), Skewness, Kurtosis);
}

bool TIntMatrix::Quartiles(Integer LowCol, Integer LowRow, Integer HighCol, Integer HighRow, double& Q1, double& Q2,
                           double& Q3) const
{
    Q1 = Q2 = Q3 = 0;
    if (FIsSparse || FNCol == 0 || FNRow == 0) return false;
    TIntArray values = BlockValues(LowCol, LowRow, HighCol, HighRow);
    // The quartiles are taken from ordered values. The sort works on the copy from BlockValues, so
    // the matrix keeps its order.
    SortIntegerArray(values, true);
    StatQuartiles(values, Q1, Q2, Q3);
    return true;
}

// Percentile over a whole block, with prob given in percent. The values are copied to a double
// array because the selection routine takes that type.
double TIntMatrix::Percentile(double prob, Integer LowCol, Integer LowRow, Integer HighCol, Integer HighRow) const
{
    if (FIsSparse || FNCol == 0 || FNRow == 0) return 0;
    // Limits prob to 0 to 100. Written this way round, a NaN fails the comparison and becomes 0 as
    // well.
    prob = prob > 0 ? Min(prob, 100.0) : 0;
    const TIntArray values = BlockValues(LowCol, LowRow, HighCol, HighRow);
    TDoubleArray work;
    work.SetLength(values.Length());
    for (Integer i = 0; i < values.Length(); ++i) work[i] = values[i];
    const Integer n = work.Length();
    // The rank handed to the selection is the rounded share of the count: 25 percent of 8 values
    // gives 2.
    return SelectKthSmallest(work, static_cast<Integer>(Round(Extended(n) * prob / 100)), 0, n - 1);
}

// Estimates the percentile from a random sample, which avoids copying a large block. A sample size
// of 0 or less, or one that reaches the size of the block, leads to the exact version instead.
double TIntMatrix::Percentile(double prob, Integer LowCol, Integer LowRow, Integer HighCol, Integer HighRow,
                              Integer SampleSize) const
{
    if (FIsSparse || FNCol == 0 || FNRow == 0) return 0;
    prob = prob > 0 ? Min(prob, 100.0) : 0;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    // The widening to Int64 comes before the multiplication, because the number of cells in a
    // large block can exceed the range of Integer.
    const Int64 size = Int64(HighCol - LowCol + 1) * (HighRow - LowRow + 1);
    if (SampleSize <= 0 || SampleSize >= size) return Percentile(prob, LowCol, LowRow, HighCol, HighRow);
    // Reseeds the random generator of the runtime library, so repeated calls can give different
    // results and other users of that generator are affected as well.
    Randomize();
    TDoubleArray work;
    work.SetLength(SampleSize);
    for (Integer i = 0; i < SampleSize; ++i) {
        // Random(n) yields 0 to n - 1, which keeps the position inside the block. Cells are drawn
        // independently, so the same one can be drawn more than once.
        const Integer c = LowCol + Random(HighCol - LowCol + 1);
        const Integer r = LowRow + Random(HighRow - LowRow + 1);
        work[i] = Mat[c - 1][r - 1];
    }
    return SelectKthSmallest(work, static_cast<Integer>(Round(Extended(SampleSize) * prob / 100)), 0, SampleSize - 1);
}

// Counts the values of a block from RangeLow to RangeHigh, both ends included; a reversed value
// range counts nothing. The arguments come as both columns and then both rows and are reordered
// for BlockValues.
Integer TIntMatrix::CountValues(Integer LowCol, Integer HighCol, Integer LowRow, Integer HighRow, Integer RangeLow,
                                Integer RangeHigh) const
{
    Integer count = 0;
    for (Integer v : BlockValues(LowCol, LowRow, HighCol, HighRow))
        if (RangeLow <= v && v <= RangeHigh) ++count;
    return count;
}

// ResultArray[c - 1][r - 1] tells whether element (c, r) lies above the threshold.
Integer TIntMatrix::Dichotomize(Integer Threshold, TBool2DArray& ResultArray) const
{
    Integer count = 0;
    ResultArray.SetLength(NrOfColumns());
    for (Integer c = 1; c <= NrOfColumns(); ++c) {
        ResultArray[c - 1].SetLength(NrOfRows());
        for (Integer r = 1; r <= NrOfRows(); ++r) {
            // Strictly above, so a value equal to Threshold gives false. Sparse positions without
            // an entry read as 0 and therefore count when the threshold is negative.
            const bool above = GetVal(c, r) > Threshold;
            ResultArray[c - 1][r - 1] = above;
            if (above) ++count;
        }
    }
    return count;
}

// Counts the values in which none of the bits of Bitmask is set. A mask of 1 counts the even
// numbers, and a mask of 0 counts the whole block.
Integer TIntMatrix::CountMaskedZeros(Integer LowCol, Integer HighCol, Integer LowRow, Integer HighRow,
                                     Cardinal Bitmask) const
{
    Integer count = 0;
    for (Integer v : BlockValues(LowCol, LowRow, HighCol, HighRow))
        if ((static_cast<Cardinal>(v) & Bitmask) == 0) ++count;
    return count;
}

// Reduces the matrix to one figure per row (orVert) or per column (any other orientation) and
// resizes DestVec to match. Sums are kept in double, so they do not wrap as Sum does.
void TIntMatrix::EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, TVector* DestVec) const
{
    if (!DestVec) return;
    const bool perRow = Orient == orVert;
    const Integer outer = perRow ? FNRow : FNCol;
    const Integer inner = perRow ? FNCol : FNRow;
    DestVec->Resize(outer);
    for (Integer i = 1; i <= outer; ++i) {
        // Minimum and maximum start at the far ends of the double range so that the first element
        // replaces them; sum and mean start at 0. With no elements to visit, the starting value is
        // what gets stored.
        double stat = EdgeOp == eopMin ? 1.7e308 : (EdgeOp == eopMax ? -1.7e308 : 0.0);
        for (Integer j = 1; j <= inner; ++j) {
            const double v = perRow ? GetVal(j, i) : GetVal(i, j);
            if (EdgeOp == eopMin && stat > v) stat = v;
            if (EdgeOp == eopMax && stat < v) stat = v;
            if (EdgeOp == eopSum || EdgeOp == eopMean) stat += v;
        }
        if (EdgeOp == eopMean && inner > 0) stat /= inner;
        DestVec->SetVal(i, stat);
    }
}

// dimX gives one mean per column and dimY one per row. Another dimension or a null vector leaves
// everything untouched.
void TIntMatrix::MeanVec(TDims Dim, TVector* Means) const
{
    if (!Means || (Dim != dimX && Dim != dimY)) return;
    EdgeVector(Dim == dimX ? orHoriz : orVert, eopMean, Means);
}

// Looks for the element nearest to Value, not just an exact match. ColIx and RowIx stay 0 for a
// sparse or empty matrix.
void TIntMatrix::Find(Integer LowCol, Integer HighCol, Integer LowRow, Integer HighRow, Integer Value,
                      Integer& ColIx, Integer& RowIx) const
{
    ColIx = 0;
    RowIx = 0;
    if (FIsSparse || FNCol == 0 || FNRow == 0) return;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    double best = 1.7e308;
    for (Integer c = LowCol; c <= HighCol; ++c)
        for (Integer r = LowRow; r <= HighRow; ++r) {
            // The difference is taken in double, since subtracting two integers of opposite sign
            // could overflow.
            const double d = std::fabs(static_cast<double>(Mat[c - 1][r - 1]) - Value);
            // The strict comparison keeps the first of several equally near elements, going down
            // the columns from left to right. Searching 10 among 8 and 12, both 2 away, returns
            // whichever comes first in that order.
            if (d < best) {
                best = d;
                ColIx = c;
                RowIx = r;
            }
        }
}

Integer TIntMatrix::FindInSortedColumn(Integer Col, bool ColIsAscending, Integer Value) const
{
    if (FIsSparse || Col < 1 || Col > FNCol || FNRow < 1) return 0;
    return StatFindInSorted(1, FNRow, ColIsAscending, Value, [&](Integer r) { return double(Mat[Col - 1][r - 1]); });
}

// Feeds the elements to the checksum column by column through GetVal, so a dense and a sparse
// matrix of equal size and contents give the same text. The size itself is not fed in.
String TIntMatrix::CRCofData() const
{
    TElementCRC crc(sizeof(Integer));
    for (Integer c = 1; c <= FNCol; ++c)
        for (Integer r = 1; r <= FNRow; ++r) {
            const Integer v = GetVal(c, r);
            crc.Add(&v);
        }
    return crc.Text();
}

// ---- files -------------------------------------------------------------------------

void TIntMatrix::SaveBinary(const String& FName)
{
    TBlockFileHeader header;
    header.NrColumns = FNCol;
    header.NrRows = FNRow;
    header.DataID = FDataID;
    header.Format = BlockFormatInteger;
    TBlockFileWriter writer(FName, header, sizeof(Integer));
    TPercentCounter progress(Int64(FNCol) * FNRow, [this](Integer p) { FOnPercentDone(this, p); });
    for (Integer c = 1; c <= FNCol; ++c)
        for (Integer r = 1; r <= FNRow; ++r) {
            progress.Step();
            const Integer v = GetVal(c, r);
            writer.Add(&v);
        }
    writer.Finish();
}

// Replaces size, FDataID and contents by those of a block file. A nonzero code from the reader is
// returned before the matrix has been touched; 0 means success.
Integer TIntMatrix::LoadBinary(const String& FName)
{
    TBlockFileHeader header;
    std::vector<char> data;
    if (const Integer code = ReadMatrixBlockFile(FName, BlockFormatInteger, sizeof(Integer), header, data)) return code;
    const Integer cols = header.NrColumns, rows = header.NrRows;
    Resize(cols, rows);
    FDataID = header.DataID;
    TPercentCounter progress(Int64(cols) * rows, [this](Integer p) { FOnPercentDone(this, p); });
    size_t k = 0;
    for (Integer c = 1; c <= cols; ++c)
        for (Integer r = 1; r <= rows; ++r) {
            progress.Step();
            // k runs through the data in the order of SaveBinary, columns outside and rows inside.
            // A sparse matrix gets an entry for each element in the file, zeros included.
            SetVal(c, r, BlockElement<Integer>(data, k++));
        }
    return 0;
}

bool TIntMatrix::ReadBinaryHeader(const String& FName, Integer& NrColumns, Integer& NrRows, String& DataID,
                                  Integer& Format) const
{
    return ReadMatrixBlockHeader(FName, BlockFormatInteger, NrColumns, NrRows, DataID, Format);
}

void TIntMatrix::WriteStream(TStream& OutStream, Integer LoC, Integer LoR, Integer HiC, Integer HiR) const
{
    MakeValidColRange(LoC, HiC);
    MakeValidRowRange(LoR, HiR);
    WriteMatrixStream<Integer>(OutStream, LoC, LoR, HiC, HiR, [this](Integer c, Integer r) { return GetVal(c, r); });
}

// Creates a memory stream when the caller passes a null pointer and hands it back through the
// reference; it is not released here, so that is left to the caller. An existing stream is written
// to as it is.
void TIntMatrix::SaveToStream(TMemoryStream*& OutStream, Integer LoC, Integer LoR, Integer HiC, Integer HiR) const
{
    if (!OutStream) OutStream = new TMemoryStream();
    WriteStream(*OutStream, LoC, LoR, HiC, HiR);
}

void TIntMatrix::SaveToStream(TFileStream* OutStream, Integer LoC, Integer LoR, Integer HiC, Integer HiR) const
{
    if (OutStream) WriteStream(*OutStream, LoC, LoR, HiC, HiR);
}

// Fills the matrix from a stream through two callbacks: fits settles whether the block has room,
// and store takes one element at a time.
bool TIntMatrix::LoadFromStream(TStream* InStream, bool AdjustMatrixSize)
{
    if (!InStream) return false;
    bool filled = false;
    // With AdjustMatrixSize the matrix takes the size of the incoming block before the check;
    // without it the matrix must already be large enough, and surplus columns and rows are
    // allowed.
    const auto fits = [&](Integer hiC, Integer hiR) {
        if (AdjustMatrixSize) Resize(hiC, hiR);
        return FNRow >= hiR && FNCol >= hiC;
    };
    const auto store = [this](Integer c, Integer r, Integer v) { SetVal(c, r, v); };
    if (!ReadMatrixStream<Integer>(*InStream, fits, store, filled)) return false;
    Changed();
    return filled;
}

// Writes a block as text: first the row range, then the column range, then one line per row with a
// space after each number. Rows 1 to 2 of columns 3 to 5 start with the lines "1 2" and "3 5".
bool TIntMatrix::StoreOnFile(Integer LoC, Integer LoR, Integer HiC, Integer HiR, const String& FileName) const
{
    MakeValidColRange(LoC, HiC);
    MakeValidRowRange(LoR, HiR);
    const std::vector<std::string> head = {std::to_string(LoR) + " " + std::to_string(HiR),
                                           std::to_string(LoC) + " " + std::to_string(HiC)};
    return WriteTextLinesFile(FileName, head, LoR, HiR, [&](Integer r) {
        std::string line;
        for (Integer c = LoC; c <= HiC; ++c) line += std::to_string(GetVal(c, r)) + " ";
        return line;
    });
}

bool TIntMatrix::LoadFromFile(const String& FileName, bool AdjustMatrixSize)
{
    bool filled = false;
    const auto fits = [&](Integer hiC, Integer hiR) {
        if (AdjustMatrixSize) Resize(hiC, hiR);
        return FNRow >= hiR && FNCol >= hiC;
    };
    // The text reader delivers doubles, so values are rounded to integers on the way in.
    const auto store = [this](Integer c, Integer r, double v) { SetVal(c, r, RoundToInteger(v)); };
    if (!ReadMatrixTextFile(FileName, fits, store, filled)) return false;
    Changed();
    return filled;
}

// Builds the XML text shared by the stream and file writers. Cells holding 0 are left out, which
// keeps the output short for thinly filled matrices. An empty DataID is replaced by the matrix's
// own FDataID.
std::vector<String> TIntMatrix::XMLLines(bool CreateHeader, const String& DataID) const
{
    std::vector<String> lines =
        XMLMatrixHead(CreateHeader, "TIntMatrix", 2, DataID.IsEmpty() ? FDataID : DataID, {FNCol, FNRow});
    for (Integer r = 1; r <= FNRow; ++r)
        for (Integer c = 1; c <= FNCol; ++c)
            if (GetVal(c, r) != 0) lines.push_back(XMLCellLine({c, r}, IntToStr(GetVal(c, r))));
    lines.push_back("</matrix>");
    return lines;
}

void TIntMatrix::WriteToXMLStream(TStream* OutStream, bool CreateHeader, const String& DataID) const
{
    if (OutStream) WriteXMLLines(*OutStream, XMLLines(CreateHeader, DataID));
}

void TIntMatrix::WriteToOpenXMLFile(TextFile& OutFile, bool CreateHeader, const String& DataID) const
{
    WriteXMLLines(OutFile, XMLLines(CreateHeader, DataID));
}

// fmCreate starts a new file, replacing one of the same name; the stream closes it when it goes
// out of scope.
void TIntMatrix::SaveAsXMLFile(const String& FName, const String& DataID) const
{
    TFileStream out(FName, fmCreate);
    WriteToXMLStream(&out, true, DataID);
}

bool TIntMatrix::ReadFromXMLStream(TStream* InStream, const String& DataID)
{
    return InStream && ReadXML(XMLInputOf(*InStream), DataID);
}

bool TIntMatrix::ReadFromOpenXMLFile(TextFile& InFile, const String& DataID)
{
    return ReadXML(XMLInputOf(InFile), DataID);
}

// Common reader for stream and file input, supplying callbacks for the size and for single cells.
// The target starts out with the present size of the matrix.
bool TIntMatrix::ReadXML(const TXMLInput& input, const String& DataID)
{
    TXMLMatrixTarget target;
    target.Cols = FNCol;
    target.Rows = FNRow;
    target.Size = [this](Integer cols, Integer rows, Integer) {
        // An unacceptable size is refused before Resize, so it never leads to an allocation.
        if (!ShapeFits(cols, rows)) return false;
        Resize(cols, rows);
        return true;
    };
    target.Cell = [this](const String& attributes, const String& contents) {
        Integer pos = 1;
        // Column and row come from the attributes ix and iy, and SetVal drops positions that do
        // not fit. The text is parsed from position 1, as these strings count from 1.
        SetVal(XMLAttributeInt(attributes, "ix"), XMLAttributeInt(attributes, "iy"), ParseIntegerAt(contents, pos));
    };
    return ReadXMLContainer(input, 2, DataID, target, FDataID, FirstCell, [this] { Changed(); });
}

// A file that cannot be opened raises an exception in the stream's constructor, which becomes a
// plain false here.
bool TIntMatrix::LoadFromXMLFile(const String& FName, const String& DataID)
{
    try {
        TFileStream in(FName, fmOpenRead);
        return ReadFromXMLStream(&in, DataID);
    } catch (const Exception&) {
        return false;
    }
}

// Common part of both ASC exports; a null CustData means that there are no custom data to write.
// Each number has a tab in front of it, so a row holding 5 and 7 starts with a tab as well.
Integer TIntMatrix::WriteASC(const String& FName, const String& Comment, const TStr2DArray* CustData) const
{
    const auto rowText = [this](Integer r) {
        std::string line;
        for (Integer c = 1; c <= FNCol; ++c) line += "\t" + std::to_string(GetVal(c, r));
        return line;
    };
    return WriteASCFile(FName, ASCComment(Comment, "TMatrix", FName), FNCol, FNRow, rowText, CustData);
}

Integer TIntMatrix::ExportAsASC(const String& FName, const String& Comment) const
{
    return WriteASC(FName, Comment, nullptr);
}

Integer TIntMatrix::ExportAsASC(const String& FName, const String& Comment, const TStr2DArray& CustData) const
{
    return WriteASC(FName, Comment, &CustData);
}

// Reads an ASC file through callbacks: Resize prepares the matrix, Store rounds each value to an
// integer, and Finish sets the final size from the number of rows actually begun, which can differ
// from the size prepared at the start.
Integer TIntMatrix::ReadASC(const String& FName, String& Comment, TStr2DArray* CustData)
{
    TASCTarget target;
    target.Resize = [this](Integer cols, Integer rows) { Resize(cols, rows); };
    target.Store = [this](Integer c, Integer r, double v) { SetVal(c, r, RoundToInteger(v)); };
    target.Finish = [this](Integer cols, Integer rowsBegun) {
        SetNrOfRows(rowsBegun);
        SetNrOfColumns(cols);
    };
    return ImportASCFile(FName, Comment, target, CustData);
}

Integer TIntMatrix::ImportASC(const String& FName, String& Comment)
{
    return ReadASC(FName, Comment, nullptr);
}

Integer TIntMatrix::ImportASC(const String& FName, String& Comment, TStr2DArray& CustData)
{
    return ReadASC(FName, Comment, &CustData);
}

// Pads a number with blanks on the left to six characters, so 42 gets four blanks. Longer numbers
// are written in full and not cut.
static std::string Padded6(Integer v)
{
    std::string s = std::to_string(v);
    return s.size() < 6 ? std::string(6 - s.size(), ' ') + s : s;
}

// Writes the sparse entries as text, one per line in the form [column,row]=value, after four
// header lines. LoadSparseMat depends on this layout. For a dense matrix the file is still
// created, but it holds only a notice and the result is false.
bool TIntMatrix::StoreSparseMat(const String& FileName) const
{
    bool result = false;
    try {
        TTextFileWriter f(FileName);
        if (!FIsSparse) {
            f.WriteLine("this matrix is not a sparse matrix");
            f.Close();
            return false;
        }
        result = true;
        f.WriteLine("VEZ_sparse_matrix");
        f.WriteLine(Padded6(FSparseNumElem) + "     // number of elements in sparse matrix");
        f.WriteLine(Padded6(FSparseLowCol) + " " + Padded6(FSparseHighCol) + "   // lowest and highest column");
        f.WriteLine(Padded6(FSparseLowRow) + " " + Padded6(FSparseHighRow) + "   // lowest and highest row");
        for (Integer i = 0; i < FSparseNumElem; ++i) {
            const TSpMatElemInt& e = SpMat[static_cast<size_t>(i)];
            f.WriteLine("[" + std::to_string(e.colidx) + "," + std::to_string(e.rowidx) + "]=" + std::to_string(e.value));
        }
        f.Close();
    } catch (const Exception&) {
    }
    return result;
}

// Adds the entries of a file written by StoreSparseMat through SetVal. Entries already present are
// not cleared first, and lines read before a malformed one stay in the matrix even though the
// result is then false.
bool TIntMatrix::LoadSparseMat(const String& FileName)
{
    std::string bytes;
    if (!ReadFileBytes(FileName, bytes)) return false;
    TTextScanner in(std::move(bytes));
    std::string line;
    if (!in.NextLine(line) || LowerCase(FromAnsi(line)).u16().find(u"vez_sparse_matrix") == std::u16string::npos)
        return false;
    if (!in.NextLine(line)) return false;
    Integer pos = 1;
    Integer n = ParseIntegerAt(FromAnsi(line), pos);
    // A count of 0 is a valid empty file and returns true with the matrix unchanged; a negative
    // count returns false.
    if (n <= 0) return n == 0;
    // Skips the two lines with the bounds, which SetVal works out again as entries come in.
    in.NextLine(line);
    in.NextLine(line);
    bool malformed = false;
    while (in.NextLine(line)) {
        // Counts each line read, malformed ones included. At the end n must be exactly 0, so both
        // missing and surplus lines make the result false.
        --n;
        const String text = FromAnsi(line);
        const Integer eq = Pos("=", text);
        if (eq == 0) {
            malformed = true;
            continue;
        }
        // Example for "[3,5]=7": the equals sign is at 6, so the value 7 is read from 7. The
        // column 3 is read from 2, just behind the bracket; that leaves the position on the comma,
        // which is stepped over before the row 5 is read.
        Integer at = eq + 1;
        const Integer value = ParseIntegerAt(text, at);
        at = 2;
        const Integer col = ParseIntegerAt(text, at);
        ++at;
        const Integer row = ParseIntegerAt(text, at);
        // Positions beyond the library's limit cannot come from a sound file.
        if (col > MaxFileElements || row > MaxFileElements) {
            malformed = true;
            continue;
        }
        SetVal(col, row, value);
    }
    return n == 0 && !malformed;
}

// ---- TMatrix from an integer matrix -------------------------------------------------

void TMatrix::CopyFromIntMatrix(TIntMatrix* MatSource, Integer SourceColLo, Integer SourceRowLo, Integer SourceColHi,
                       Integer SourceRowHi, Integer DestCol, Integer DestRow)
{
    // Counterpart of TIntMatrix::CopyFrom with a TMatrix as destination. The source limits are
    // clamped and ordered in the same way, so zeros select the first column or row and not the
    // whole range. Elements are read through GetVal, so dense and sparse sources both work.
    if (!MatSource) return;
    auto clamp = [](Integer v, Integer n) { return v < 1 ? 1 : (v > n ? n : v); };
    SourceColLo = clamp(SourceColLo, MatSource->NrOfColumns());
    SourceRowLo = clamp(SourceRowLo, MatSource->NrOfRows());
    SourceColHi = clamp(SourceColHi, MatSource->NrOfColumns());
    SourceRowHi = clamp(SourceRowHi, MatSource->NrOfRows());
    if (SourceRowHi < SourceRowLo) SwapIntegers(SourceRowLo, SourceRowHi);
    if (SourceColHi < SourceColLo) SwapIntegers(SourceColLo, SourceColHi);
    for (Integer c = SourceColLo; c <= SourceColHi; ++c)
        for (Integer r = SourceRowLo; r <= SourceRowHi; ++r)
            SetVal(c - SourceColLo + DestCol, r - SourceRowLo + DestRow, MatSource->GetVal(c, r));
    Changed();
}
