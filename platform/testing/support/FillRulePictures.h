#pragma once
// Pictures of the fill rules and the clip records, 64 x 48 pixels, for the tests and the reader
// campaign's seeds: each as the canvas draws it and as an enhanced and a Windows metafile of the
// metafile library's records, which must all give the same pixels.
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/testing/support/EnhancedMetafiles.h"
#include "platform/testing/support/WindowsMetafiles.h"

struct TFillRulePicture {
    const char* Name;
    std::function<void(TCanvas&)> Draw;   // on a canvas with no pen and a blue brush
    std::string Enhanced, Windows;        // no Windows metafile where its records cannot say it
    TPoint Probe;                         // a pixel the rule fills, or leaves
    bool Filled;
    // The drawing on the canvas, with no pen and a blue brush.
    void Paint(TCanvas& canvas) const
    {
        canvas.Pen().SetStyle(TPenStyle::psClear);
        canvas.Brush().SetColor(clBlue);
        Draw(canvas);
    }
};

// A pentagram, whose centre is inside it by the winding rule only; two nested squares going the
// same way, the inner one a hole by the alternate rule only; a fill clipped to (10,10)-(60,45),
// and one with that rectangle taken out of the clip.
inline std::vector<TFillRulePicture> FillRulePictures()
{
    static const std::vector<TPoint> star{{30, 0}, {48, 44}, {2, 16}, {58, 16}, {12, 44}};
    static const std::vector<TPoint> squares{{4, 4}, {60, 4}, {60, 44}, {4, 44}, {20, 14}, {44, 14}, {44, 34}, {20, 34}};
    auto converted = [](const std::vector<TPoint>& points, auto point) {
        std::vector<decltype(point)> out;
        for (const TPoint& p : points) out.push_back({decltype(point.x)(p.X), decltype(point.y)(p.Y)});
        return out;
    };
    const std::vector<U_POINTL> star32 = converted(star, U_POINTL{}), squares32 = converted(squares, U_POINTL{});
    const std::vector<U_POINT16> star16 = converted(star, U_POINT16{}), squares16 = converted(squares, U_POINT16{});
    const uint32_t counts[] = {4, 4};
    const uint16_t counts16[] = {4, 4};
    const U_RECTL box{0, 0, 63, 47}, clip{10, 10, 60, 45}, all{0, 0, 64, 48};
    const U_RECT16 clip16{10, 10, 60, 45}, all16{0, 0, 64, 48};
    // the shape's records after a blue brush and no pen are chosen
    auto enhanced = [](std::vector<char*> shape) {
        std::vector<char*> records{U_EMRCREATEBRUSHINDIRECT_set(1, U_LOGBRUSH{U_BS_SOLID, colorref3_set(0, 0, 255), 0}),
                                   U_EMRSELECTOBJECT_set(1), U_EMRSELECTOBJECT_set(U_NULL_PEN)};
        records.insert(records.end(), shape.begin(), shape.end());
        return EnhancedMetafile(records, 64, 48);
    };
    auto windows = [](std::vector<char*> shape) {
        std::vector<char*> records{U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{64, 48}),
                                   U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, colorref_set(0, 0, 255), 0)),
                                   U_WMRSELECTOBJECT_set(0),
                                   U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_NULL, 0, colorref_set(0, 0, 0))),
                                   U_WMRSELECTOBJECT_set(1)};
        records.insert(records.end(), shape.begin(), shape.end());
        return WindowsMetafile(records, 2);
    };
    return {
        {"pentagram-alternate", [](TCanvas& c) { c.Polygon(star); },
         enhanced({U_EMRSETPOLYFILLMODE_set(U_ALTERNATE), U_EMRPOLYGON_set(box, 5, star32.data())}),
         windows({U_WMRSETPOLYFILLMODE_set(U_ALTERNATE), U_WMRPOLYGON_set(5, star16.data())}), {30, 25}, false},
        {"pentagram-winding", [](TCanvas& c) { c.SetPolyFillMode(WINDING); c.Polygon(star); },
         enhanced({U_EMRSETPOLYFILLMODE_set(U_WINDING), U_EMRPOLYGON16_set(box, 5, star16.data())}),
         windows({U_WMRSETPOLYFILLMODE_set(U_WINDING), U_WMRPOLYGON_set(5, star16.data())}), {30, 25}, true},
        {"squares-alternate", [](TCanvas& c) { c.PolyPolygon(squares, {4, 4}); },
         enhanced({U_EMRPOLYPOLYGON_set(box, 2, counts, 8, squares32.data())}),
         windows({U_WMRPOLYPOLYGON_set(2, counts16, squares16.data())}), {32, 24}, false},
        {"squares-winding", [](TCanvas& c) { c.SetPolyFillMode(WINDING); c.PolyPolygon(squares, {4, 4}); },
         enhanced({U_EMRSETPOLYFILLMODE_set(U_WINDING), U_EMRPOLYPOLYGON16_set(box, 2, counts, 8, squares16.data())}),
         windows({U_WMRSETPOLYFILLMODE_set(U_WINDING), U_WMRPOLYPOLYGON_set(2, counts16, squares16.data())}), {32, 24}, true},
        {"squares16-alternate-after-winding",
         [](TCanvas& c) { c.SetPolyFillMode(WINDING); c.SetPolyFillMode(ALTERNATE); c.PolyPolygon(squares, {4, 4}); },
         enhanced({U_EMRSETPOLYFILLMODE_set(U_WINDING), U_EMRSETPOLYFILLMODE_set(U_ALTERNATE),
                   U_EMRPOLYPOLYGON16_set(box, 2, counts, 8, squares16.data())}),
         "", {32, 24}, false},
        {"clip-intersect", [](TCanvas& c) { c.IntersectClipRect(10, 10, 60, 45); c.Rectangle(0, 0, 64, 48); },
         enhanced({U_EMRINTERSECTCLIPRECT_set(clip), U_EMRRECTANGLE_set(all)}),
         windows({U_WMRINTERSECTCLIPRECT_set(clip16), U_WMRRECTANGLE_set(all16)}), {5, 5}, false},
        {"clip-exclude", [](TCanvas& c) { c.ExcludeClipRect(10, 10, 60, 45); c.Rectangle(0, 0, 64, 48); },
         enhanced({U_EMREXCLUDECLIPRECT_set(clip), U_EMRRECTANGLE_set(all)}),
         windows({U_WMREXCLUDECLIPRECT_set(clip16), U_WMRRECTANGLE_set(all16)}), {30, 30}, false},
    };
}
