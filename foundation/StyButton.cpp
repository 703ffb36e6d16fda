// The published properties of the library's push button.
#include "foundation/StyButton.h"

#include "platform/classes/TypInfo.h"

// Builds the run-time description of the push button class: its name, its ancestor, the function
// that makes an instance and the table of published properties. All button behaviour comes from
// the ancestor; this code only ties property names to its accessors. Registration describes the
// properties and touches no button, since none exists at that point.
TClass TStyButton::StaticClass()
{
    // The local static is built on the first call and its address stays the same afterwards. The
    // ancestor's StaticClass() is an argument, so the ancestor's description is ready before this
    // one is built.
    static const TMetaClass meta("TStyButton", TStyCustomButton::StaticClass(), NewComponent<TStyButton>,
                                 [](TMetaClass& m) {
        // ButtonLayout and FontFX hand out the button's own object and copy into it on writing, so
        // the button never takes over the caller's object. A null Glyph is ignored and leaves the
        // present one.
        TPublished<TStyButton>(&m)
            .Property("About", &TStyButton::About, &TStyButton::SetAbout).Stored(false)
            .Property("ButtonStyle", &TStyButton::ButtonStyle, &TStyButton::SetButtonStyle).Default(ubsWin40)
            .Property("MultiLine", &TStyButton::MultiLine, &TStyButton::SetMultiLine).Default(false)
            .Property("UseCaption", &TStyButton::UseCaption, &TStyButton::SetUseCaption).Default(true)
            .Property("RepeatedClick", &TStyButton::RepeatedClick, &TStyButton::SetRepeatedClick).Default(false)
            .Property("RepeatingDelay", &TStyButton::RepeatingDelay, &TStyButton::SetRepeatingDelay).Default(500)
            .Property("RepeatingInterval", &TStyButton::RepeatingInterval, &TStyButton::SetRepeatingInterval)
            .Default(100)
            .Property("UseGlobalTimer", &TStyButton::UseGlobalTimer, &TStyButton::SetUseGlobalTimer).Default(false)
            .Property("HideHint", &TStyButton::HideHint, &TStyButton::SetHideHint).Default(true)
            .Property("NumGlyphs", &TStyButton::NumGlyphs, &TStyButton::SetNumGlyphs).Default(1)
            .Property("ImageList", &TStyButton::ImageList, &TStyButton::SetImageList)
            .Stored(&TStyButton::IsImageListStored)
            .Property("ImageIndex", &TStyButton::ImageIndex, &TStyButton::SetImageIndex).Default(0)
            .Stored(&TStyButton::IsImageIndexStored)
            .Property("ListIndex", &TStyButton::ListIndex, &TStyButton::SetListIndex).Default(0)
            .Property("ButtonLayout", [](TStyButton* b) { return &b->ButtonLayout(); },
                      [](TStyButton* b, TStyButtonLayout* v) { b->ButtonLayout().Assign(v); })
            .Property("FontFX", [](TStyButton* b) { return &b->FontFX(); },
                      [](TStyButton* b, TStyFxCaption* v) { b->FontFX().Assign(v); })
            .Property("Glyph", [](TStyButton* b) { return &b->Glyph(); },
                      [](TStyButton* b, TBitmap* v) { if (v) b->SetGlyph(*v); })
            .Property("OnMouseEnter", &TStyButton::OnMouseEnter)
            .Property("OnMouseExit", &TStyButton::OnMouseExit);
    });
    return &meta;
}
