// The embedded buttons of the editors: the items forward their settings to the buttons they own
// and pass the buttons' clicks on to the editor.
#include "styledcontrols/StySBtn.h"

#include "platform/classes/FormReader.h"
#include "platform/classes/TypInfo.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"
#include "styledcontrols/StyCustomEdit.h"

// ---------------------------------------------------------------- TStySpecialButton

TClass TStySpecialButton::StaticClass()
{
    static const TMetaClass meta("TStySpecialButton", TCollectionItem::StaticClass(),
                                 NewCollectionItem<TStySpecialButton>, [](TMetaClass& m) {
        using B = TStySpecialButton;
        // For settings kept in fields, the defaults repeat the field initialisers of the class,
        // and the two have to change together: by the usual streaming rule a value equal to its
        // default is not written, so on loading the initialiser supplies it.
        TPublished<B>(&m)
            .Property("Hint", [](B* b) { return b->Hint(); }, &B::SetHint)
            .Property("Caption", [](B* b) { return b->Caption(); }, &B::SetCaption)
            .Property("Cursor", &B::Cursor, &B::SetCursor).Type("TCursor").Default(crArrow)
            .Property("GroupIndex", &B::GroupIndex, &B::SetGroupIndex).Default(0)
            .Property("ParentFont", &B::ParentFont, &B::SetParentFont).Default(true)
            .Property("Enabled", &B::Enabled, &B::SetEnabled).Default(true)
            .Property("OnClick", &B::OnClick)
            .Property("Layout", [](B* b) { return &b->Layout(); }, [](B* b, TStyButtonLayout* v) { b->SetLayout(v); })
            .Property("Font", [](B* b) { return &b->Font(); }, [](B* b, TFont* v) { b->SetFont(v); })
            .Property("FontFX", [](B* b) { return &b->FontFX(); }, [](B* b, TStyFxCaption* v) { b->SetFontFX(v); })
            .Property("ThemeMode", &B::ThemeMode, &B::SetThemeMode).Default(ttmNone)
            .Property("PngGlyph", [](B* b) { return &b->PngGlyph(); }, [](B* b, TPngImage* v) { b->SetPngGlyph(v); })
            .Property("UsePngGlyph", &B::UsePngGlyph, &B::SetUsePngGlyph).Default(false)
            .Property("Color", &B::Color, &B::SetColor).Type("TColor").Default(clWindow)
            .Property("Alignment", &B::Alignment, &B::SetAlignment).Default(taRightJustify)
            .Property("AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp).Default(false)
            .Property("Glyph", [](B* b) { return &b->Glyph(); }, [](B* b, TBitmap* v) { b->SetGlyph(v); })
            .Stored([](B* b) { return b->Btn()->IsGlyphStored(); })
            .Property("ImageList", &B::ImageList, &B::SetImageList)
            .Property("ImageIndex", &B::ImageIndex, &B::SetImageIndex).Default(0)
            .Property("ListIndex", &B::ListIndex, &B::SetListIndex).Default(0);
    });
    return &meta;
}

TStySpecialButton::TStySpecialButton(TCollection* Collection)
    : TCollectionItem(Collection),
      FLayout(std::make_unique<TStyButtonLayout>(nullptr)),
      FFont(std::make_unique<TFont>()),
      FFontFX(std::make_unique<TStyFxCaption>(nullptr)),
      FPngGlyph(std::make_unique<TPngImage>())
{
    // These handlers lead to Synchronize, which uses FBtn, and that is still null here. Nothing
    // may change the four objects until CreateButton has run.
    FLayout->OnChange = TNotifyEvent(this, &TStySpecialButton::SynchronizeFrom);
    FFontFX->OnChange = TNotifyEvent(this, &TStySpecialButton::SynchronizeFrom);
    FFont->OnChange = [this] { Synchronize(); };
    FPngGlyph->OnChange = [this] { Synchronize(); };
    CreateButton();
}

TStySpecialButton::~TStySpecialButton()
{
    // Synchronize must not run once the button is gone, so the effect, font and layout are
    // disconnected before FBtn is reset.
    FFontFX->OnChange = TNotifyEvent();
    FFont->OnChange = nullptr;
    FLayout->OnChange = TNotifyEvent();
    FBtn->OnClick = TNotifyEvent();
    FBtn.reset();
    FPngGlyph->OnChange = nullptr;
}

void TStySpecialButton::CreateButton()
{
    // The cast is unchecked: an item has to live in a TStySpecialButtons or in no collection at
    // all. Without a collection or an owner control the button simply gets no parent.
    auto* buttons = static_cast<TStySpecialButtons*>(Collection());
    // Created without an owner component, so the unique_ptr alone deletes it; the editor becomes
    // only its parent.
    FBtn = std::make_unique<TStySpeedButton>(nullptr);
    FBtn->SetThemeMode(FThemeMode);
    FBtn->OnClick = TNotifyEvent(this, &TStySpecialButton::ButtonClick);
    FBtn->SetEnabled(true);
    FBtn->SetColor(clBtnFace);
    FBtn->SetCursor(crArrow);
    FBtn->SetTag(Index());
    FBtn->SetHideHint(false);
    if (buttons && buttons->OwnerControl()) FBtn->SetParent(buttons->OwnerControl());
}

void TStySpecialButton::Synchronize()
{
    // Reached through the OnChange of the layout, effect, font and PNG picture. SetLayout, for
    // example, only assigns to FLayout; its OnChange calls SynchronizeFrom, which comes here and
    // pushes all of them to the button.
    FBtn->SetButtonLayout(FLayout.get());
    FBtn->SetFontFX(FFontFX.get());
    FBtn->Font().Assign(*FFont);
    FBtn->SetPngGlyph(FPngGlyph.get());
    FBtn->SetUsePngGlyph(FUsePngGlyph);
    // Reports a change of this one item, which brings the collection to Update and so to a new
    // layout in the editor.
    Changed(false);
}

void TStySpecialButton::DoClick()
{
    // Asked for at click time and not taken from the button's Tag, which CreateButton set once:
    // after item 0 is removed, the button tagged 1 reports index 0.
    const Integer index = Index();
    if (OnClick) OnClick(this, index);
    auto* buttons = static_cast<TStySpecialButtons*>(Collection());
    // The item's own OnClick comes first, then the editor. With no collection, or an owner that is
    // not a TStyCustomEdit, the cast gives null and the click ends with OnClick.
    if (auto* edit = buttons ? dynamic_cast<TStyCustomEdit*>(buttons->OwnerControl()) : nullptr)
        edit->DoBtnClick(FBtn.get(), index);
}

void TStySpecialButton::Assign(TPersistent* Source)
{
    // A null source or one of another class fails the cast and is left to the inherited Assign.
    auto* source = dynamic_cast<TStySpecialButton*>(Source);
    if (!source) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Goes through the setters instead of copying fields, so that the real button follows each
    // setting.
    SetCaption(source->FCaption);
    SetHint(source->FHint);
    SetGlyph(&source->Glyph());
    SetEnabled(source->FEnabled);
    SetCursor(source->FCursor);
    SetGroupIndex(source->FGroupIndex);
    SetLayout(source->FLayout.get());
    SetFont(source->FFont.get());
    SetFontFX(source->FFontFX.get());
    SetParentFont(source->ParentFont());
    OnClick = source->OnClick;
    SetUsePngGlyph(source->FUsePngGlyph);
    SetPngGlyph(source->FPngGlyph.get());
    SetImageList(source->ImageList());
    SetImageIndex(source->ImageIndex());
    SetListIndex(source->ListIndex());
}

void TStySpecialButton::SetHint(const String& Value)
{
    // The item keeps its own copy for reading and streaming; the button needs the value as well,
    // because it does the displaying. The setters below keep such pairs in step.
    FHint = Value;
    FBtn->SetHint(Value);
}

void TStySpecialButton::SetCaption(const String& Value)
{
    FCaption = Value;
    FBtn->SetCaption(Value);
}

void TStySpecialButton::SetCursor(TCursor Value)
{
    FCursor = Value;
    FBtn->SetCursor(Value);
}

void TStySpecialButton::SetGroupIndex(Integer Value)
{
    FGroupIndex = Value;
    FBtn->SetGroupIndex(Value);
}

void TStySpecialButton::SetParentFont(bool Value) { FBtn->SetParentFont(Value); }

void TStySpecialButton::SetEnabled(bool Value)
{
    FEnabled = Value;
    FBtn->SetEnabled(Value);
}

void TStySpecialButton::SetThemeMode(TStyThemeMode Value)
{
    FThemeMode = Value;
    FBtn->SetThemeMode(Value);
}

void TStySpecialButton::SetUsePngGlyph(bool Value)
{
    FUsePngGlyph = Value;
    FBtn->SetUsePngGlyph(Value);
}

void TStySpecialButton::SetColor(TColor Value)
{
    FColor = Value;
    FBtn->SetColor(Value);
}

void TStySpecialButton::SetAlignment(TLeftRight Value)
{
    // The side matters only to the editor's layout, so the button is not told. An unchanged value
    // returns early and spares the editor a new layout.
    if (Value == FAlignment) return;
    FAlignment = Value;
    Changed(false);
}

void TStySpecialButton::SetCtlXP(bool Value)
{
    // CtlXP is true only for ttmPlatform. A button with some third theme already reads as false,
    // so setting false leaves that theme alone, while setting true replaces it.
    if (Value != CtlXP()) FBtn->SetThemeMode(Value ? ttmPlatform : ttmNone);
}

void TStySpecialButton::DefineProperties(TFiler* Filer)
{
    TCollectionItem::DefineProperties(Filer);
    // Without a writer, and with false for having data, the property is accepted from a form
    // description but not written to one.
    Filer->DefineProperty("CtlXP", [this](TReader* r) { SetCtlXP(r->ReadBoolean()); }, nullptr, false);
}

// ---------------------------------------------------------------- TStySpecialButtons

IMPLEMENT_CLASS(TStySpecialButtons, TCollection, nullptr)

TStySpecialButtons::TStySpecialButtons(TWinControl* Owner, bool inform)
    : TCollection(TStySpecialButton::StaticClass()), FOwner(Owner), FInform(inform)
{
}

TStySpecialButtons::~TStySpecialButtons()
{
    // Emptied here and not left to the TCollection destructor, so the items go while FOwner and
    // this class's Update are still in place.
    Clear();
    FOwner = nullptr;
}

Integer TStySpecialButtons::CountOf(TLeftRight Alignment) const
{
    Integer n = 0;
    // An item aligned taCenter, which the type allows, counts neither as left nor as right.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Alignment() == Alignment) ++n;
    return n;
}

// The editor lays its buttons out again once its pending messages are handled.
void TStySpecialButtons::Update(TCollectionItem*)
{
    OnChange(this);
    // Testing HandleAllocated first keeps a mere change of settings from asking for the handle of
    // an editor that has none yet.
    if (FInform && dynamic_cast<TStyCustomEdit*>(FOwner) && FOwner->HandleAllocated())
        PostMessage(FOwner->Handle(), WM_SIZE, 0, 0);
}
