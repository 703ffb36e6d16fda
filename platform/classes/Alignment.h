#pragma once
// Horizontal alignment of a text inside its place, and the reading direction of a text, shared by
// the controls and the components.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Left to right; right to left (reading, alignment and scroll bar); right to left without the
// alignment; right-to-left reading only.
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
