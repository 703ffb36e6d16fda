// Parent backgrounds: where a transparent control finds the bitmap it paints its background from.
#include <gtest/gtest.h>

#include "foundation/StyGraph.h"
#include "platform/forms/Forms.h"
#include "platform/testing/Driver.h"

namespace {

// A background of 4 x 4 pixels in a 4-bit bitmap, so that it has a palette, offered to the
// controls that use it.
struct TBackground : IStyBackground {
    TBackground() : Back(4, 4, TPixelFormat::pf4bit) {}
    TBitmap* BackBitmap() override { return &Back; }
    bool BackBitmapCheck() override { return true; }
    bool BackDrawArea(TCanvas&, const TRect&, TPoint, Word) override { return false; }
    bool isTransparentSet() override { return Transparent; }
    TPoint BackMapPoint(TPoint p) override { return {p.X + 100, p.Y + 200}; }
    HPALETTE BackBitmapPalette() override { return nullptr; }
    void BackUpdate() override {}
    TControl* BackControl(Integer) override { return nullptr; }
    Integer BackControlCount() override { return 0; }
    TBitmap Back;
    bool Transparent = true;
};

template <class Base>
class TWithBackground : public Base, public TBackground {
public:
    explicit TWithBackground(TComponent* owner) : Base(owner) {}
    bool GetInterface(const TGUID& iid, void** obj) override
    {
        if (iid == IStyBackground::IID) return ProvideInterface<IStyBackground>(this, obj);
        return Base::GetInterface(iid, obj);
    }
};

}  // namespace

// A parent that is a form lends the background of the form's provider (a component that is not a
// control) and maps by the control's position; any other parent, with a parent of its own or
// not, lends its own and maps through its BackMapPoint.
TEST(StyParentBackground, AFormLendsItsProvidersBackgroundOtherParentsTheirOwn)
{
    TestInitialize();
    TForm form(nullptr);
    auto* provider = new TWithBackground<TComponent>(&form);
    TWithBackground<TWinControl> panel(nullptr), onForm(nullptr), onPanel(nullptr);
    onForm.SetParent(&form);
    onForm.SetBounds(5, 6, 10, 10);
    onPanel.SetParent(&panel);
    onPanel.SetBounds(5, 6, 10, 10);

    EXPECT_EQ(GetParentBackBitmap(&onForm), &provider->Back);
    EXPECT_EQ(GetParentBackBitmap(&onPanel), &panel.Back);   // a parent without a parent is no form
    TPoint p;
    MapPointToParentBack(&onForm, {1, 2}, p);
    EXPECT_EQ(p, (TPoint{6, 8}));
    MapPointToParentBack(&onPanel, {1, 2}, p);
    EXPECT_EQ(p, (TPoint{106, 208}));

    // the palette of the background, while the control may use it
    EXPECT_TRUE(ParentBackBitmapCheck(&onPanel));
    ASSERT_NE(panel.Back.PaletteHandle(), nullptr);
    EXPECT_EQ(GetParentBackPalette(&onPanel), panel.Back.PaletteHandle());
    EXPECT_EQ(GetParentBackPalette(&onForm), provider->Back.PaletteHandle());
    onPanel.Transparent = false;
    EXPECT_FALSE(ParentBackBitmapCheck(&onPanel));
    EXPECT_EQ(GetParentBackPalette(&onPanel), nullptr);
    onPanel.SetParent(nullptr);
    onForm.SetParent(nullptr);
}
