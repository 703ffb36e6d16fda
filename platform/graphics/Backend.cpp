/*
 * Keeps one process-wide record of toolkit services, which the accessors read afresh on each call,
 * and supplies the font engine's default answers.
 */
#include "platform/graphics/Backend.h"

#include "platform/rtl/Exceptions.h"

namespace {
TGraphicsBackend& Registered()
{
    // Built on first use, so registering from another file's static initialiser works too.
    static TGraphicsBackend backend;
    return backend;
}

template <class T> T& Require(T* service, const char* what)
{
    if (!service) throw EInvalidOperation(String("No ") + what + " is installed");
    return *service;
}
}  // namespace

std::vector<Integer> TFontEngine::PartialWidths(const TFontSpec& font, const String& text)
{
    std::vector<Integer> widths;
    // Copy counts from 1: "abc" measures "a", "ab", "abc"; empty text gives no widths.
    for (int i = 1; i <= text.Length(); ++i) widths.push_back(TextWidth(font, Copy(text, 1, i)));
    return widths;
}

std::optional<std::pair<Integer, Integer>> TFontEngine::RowsReached(const TFontSpec& font, const String& text)
{
    (void)font;
    (void)text;
    return std::nullopt;
}

// Replaces all four pointers, so one left null uninstalls that service; the services themselves
// stay owned elsewhere.
void RegisterGraphicsBackend(const TGraphicsBackend& backend) { Registered() = backend; }
TFontEngine& FontEngine() { return Require(Registered().Fonts, "font engine"); }
TPrinterBackend& PrinterBackend() { return Require(Registered().Printers, "printer service"); }
TClipboardBackend& ClipboardBackend() { return Require(Registered().Clipboard, "clipboard service"); }
TImageCodecBackend& ImageCodecBackend() { return Require(Registered().ImageCodecs, "image reader"); }
