#pragma once
// The toolkit's own painter drawing text, unsmoothed and in the fonts the canvas draws with, on a
// picture of its own: the yardstick the benchmarks hold the canvas's text to (this header is
// Qt-free).
#include <memory>

#include "platform/graphics/Backend.h"

class TToolkitTextPicture {
public:
    TToolkitTextPicture(Integer width, Integer height);
    ~TToolkitTextPicture();
    // The text on one line, its top-left corner at (x, y).
    void TextOut(const TFontSpec& font, Integer x, Integer y, const String& text);
    // The text in the box from its top-left corner, its tabs expanded: on one line, or broken into
    // lines at its blanks to fit the box's width.
    void BoxedText(const TFontSpec& font, const TRect& box, const String& text, bool wrapped);
    // Whether the pixel holds ink (is not the picture's white).
    bool Inked(Integer x, Integer y) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
