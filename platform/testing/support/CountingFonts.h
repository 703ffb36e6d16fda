#pragma once
// The registered font engine, counting the characters it measures and renders while the object
// lives: tests tell by it how often a text is measured and drawn.
#include "platform/graphics/Backend.h"

class TCountingFonts : public TFontEngine {
public:
    TCountingFonts() : FInner(FontEngine()), FServices{this, &PrinterBackend(), &ClipboardBackend(), &ImageCodecBackend()}
    {
        RegisterGraphicsBackend(FServices);
    }
    ~TCountingFonts() override { RegisterGraphicsBackend({&FInner, FServices.Printers, FServices.Clipboard, FServices.ImageCodecs}); }
    TFontMetrics Metrics(const TFontSpec& font) override { return FInner.Metrics(font); }
    Integer TextWidth(const TFontSpec& font, const String& text) override
    {
        Measured += text.Length();
        return FInner.TextWidth(font, text);
    }
    TGlyphMask Render(const TFontSpec& font, const String& text, const TRect& visible) override
    {
        Rendered += text.Length();
        return FInner.Render(font, text, visible);
    }
    std::optional<std::pair<Integer, Integer>> RowsReached(const TFontSpec& font, const String& text) override
    {
        return FInner.RowsReached(font, text);
    }
    std::vector<String> Families() override { return FInner.Families(); }
    Integer Measured = 0, Rendered = 0;

private:
    TFontEngine& FInner;
    TGraphicsBackend FServices;
};
