#pragma once
// Forms of word-wrapped labels of long captions, for the benchmarks and the reader campaign's
// seeds: a label of a caption of 900 KB, and 999 labels of 800 units aligned one under another.
#include <string>

#include "platform/rtl/UString.h"

// A form of 400 x 300 holding `count` word-wrapped labels of the given properties, each captioned
// with the piece ("ab " unless given) over and over to `length` units.
inline String WrappedLabelsForm(Integer count, Integer length, const char* properties, const char16_t* piece = u"ab ")
{
    std::u16string caption;
    while (Integer(caption.size()) < length) caption += piece;
    caption.resize(size_t(length));
    String text = "object WrappedLabels: TForm\n  Width = 400\n  Height = 300\n";
    for (Integer i = 0; i < count; ++i)
        text += "  object Label" + IntToStr(i) + ": TLabel\n" + properties + "\n    WordWrap = True\n    Caption = '" +
                String(caption) + "'\n  end\n";
    return text + "end\n";
}

// A label 300 pixels wide of a caption of 900 KB, and of an empty caption beside it.
constexpr const char* CaptionLabel = "    Left = 8\n    Top = 8\n    Width = 300";
inline String LongCaptionForm() { return WrappedLabelsForm(1, 900 * 1024, CaptionLabel); }
inline String EmptyCaptionForm() { return WrappedLabelsForm(1, 0, CaptionLabel); }
// 999 labels of 800 units aligned to the form's top, captioned with the piece over and over.
inline String AlignedLabelsForm(const char16_t* piece = u"ab ") { return WrappedLabelsForm(999, 800, "    Align = alTop", piece); }
