/*
 * Describes the standard controls to the property system, so that forms can be stored and read
 * back by property name. The TypeInfoOf overloads give the names of enum values, and the Publish
 * functions attach names, accessors, defaults and storing rules to the control classes.
 * RegisterStdControlClasses is the entry point: on its first call it registers the basic control
 * classes, runs the Publish functions and then registers the concrete classes by name. The tool
 * bar step also hands tool bars and menu items the routine that draws their pictures from an image
 * list. The state kept here is the run-once flag and the enum tables, which are built on first use
 * and then stay constant.
 */
#include "platform/stdctrls/StdCtrlsRegistry.h"

#include "platform/stdctrls/UpDown.h"

// The unnamed parameter only selects the overload by its type; its value is never read. The table
// is a function-local static, so it is built on the first call, and the returned reference stays
// valid for the rest of the run. The other overloads work the same way.
const TEnumTypeInfo& TypeInfoOf(TAlignment)
{
    // The names come without numbers, so their order is all that ties them to the enumerators.
    // Centre comes third here, after right, so a list sorted as left, centre, right would swap two
    // names.
    static const TEnumTypeInfo info("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TScrollStyle)
{
    static const TEnumTypeInfo info("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TDTDateFormat)
{
    static const TEnumTypeInfo info("TDTDateFormat", {"dfShort", "dfLong"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TToolButtonStyle)
{
    static const TEnumTypeInfo info("TToolButtonStyle", {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TTextLayout)
{
    // Centre stands in the middle here, unlike in TAlignment, where it comes last. The two lists
    // can't be copied from one another.
    static const TEnumTypeInfo info("TTextLayout", {"tlTop", "tlCenter", "tlBottom"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TEllipsisPosition)
{
    static const TEnumTypeInfo info("TEllipsisPosition",
                                    {"epNone", "epPathEllipsis", "epEndEllipsis", "epWordEllipsis"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TCheckBoxState)
{
    static const TEnumTypeInfo info("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TListBoxStyle)
{
    static const TEnumTypeInfo info("TListBoxStyle", {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TComboBoxStyle)
{
    // csDropDown comes first and csSimple second, whereas the Windows styles number CBS_SIMPLE as
    // 1 and CBS_DROPDOWN as 2. A position in this list is therefore not a Windows style value.
    static const TEnumTypeInfo info("TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                                                       "csOwnerDrawVariable"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TGridOption)
{
    // The extra last argument names the set type built from this enum. The grid's Options property
    // holds such a set, a TGridOptions, rather than a single TGridOption.
    static const TEnumTypeInfo info("TGridOption",
                                    {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
                                     "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving",
                                     "goEditing", "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking"},
                                    "TGridOptions");
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TStatusPanelBevel)
{
    static const TEnumTypeInfo info("TStatusPanelBevel", {"pbNone", "pbLowered", "pbRaised"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TStatusPanelStyle)
{
    static const TEnumTypeInfo info("TStatusPanelStyle", {"psText", "psOwnerDraw"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TProgressBarOrientation)
{
    static const TEnumTypeInfo info("TProgressBarOrientation", {"pbHorizontal", "pbVertical"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TPanelBevel)
{
    static const TEnumTypeInfo info("TPanelBevel", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TBevelStyle)
{
    // The bs prefix is shared by several enums: bsLowered belongs here, bsBox to TBevelShape, and
    // bsNone and bsSingle serve as border styles. The prefix alone doesn't tell which type a value
    // has.
    static const TEnumTypeInfo info("TBevelStyle", {"bsLowered", "bsRaised"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TBevelShape)
{
    static const TEnumTypeInfo info("TBevelShape", {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine",
                                                    "bsRightLine", "bsSpacer"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TShapeType)
{
    static const TEnumTypeInfo info("TShapeType", {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare",
                                                   "stEllipse", "stCircle"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TBitBtnKind)
{
    static const TEnumTypeInfo info("TBitBtnKind", {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose",
                                                    "bkAbort", "bkRetry", "bkIgnore", "bkAll"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TButtonLayout)
{
    static const TEnumTypeInfo info("TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TScrollBarKind)
{
    static const TEnumTypeInfo info("TScrollBarKind", {"sbHorizontal", "sbVertical"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TTrackBarOrientation)
{
    static const TEnumTypeInfo info("TTrackBarOrientation", {"trHorizontal", "trVertical"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TUDOrientation)
{
    // Horizontal is listed first, yet the up-down control publishes udVertical as its default. The
    // first name of an enum is not automatically the default of a property that uses it.
    static const TEnumTypeInfo info("TUDOrientation", {"udHorizontal", "udVertical"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TPopupAlignment)
{
    // The order is left, right, centre, as in TAlignment, but the two are separate types with
    // their own names.
    static const TEnumTypeInfo info("TPopupAlignment", {"paLeft", "paRight", "paCenter"});
    return info;
}

namespace {

// A memo's lines give its text back when each ends with a line break.
bool LinesGiveTheTextBack(TCustomMemo* memo)
{
    // Joining lines puts a line break after each one, the last included, so text without a final
    // break would come back longer. "a\r\nb" gives false, because its lines would return
    // "a\r\nb\r\n"; "a\r\n" gives true. Empty text has no lines and passes too, and a lone "\n" at
    // the end doesn't count. The memo uses this test for Lines and its negation for Text, so
    // exactly one of the two is marked for storing at a time.
    const String text = memo->Text();
    return text.IsEmpty() || text.u16().ends_with(u"\r\n");
}

// An edit's and a combo box's caption is their text, written once, as Text.
void PublishNativeControls()
{
    // Entries with only a name bring no accessors; they adjust the default or storing rule of an
    // inherited property for this class. By the Delphi streaming convention a value equal to its
    // default is left out, and reading doesn't set it. A default here must therefore match what a
    // new object starts with: changing one without the other alters forms that relied on it.
    TPublished<TCustomEdit>(TCustomEdit::StaticClass())
        .Property("Caption").Stored(false)
        .Property("Color").Default(clWindow)
        .Property("ParentColor").Default(false)
        .Property("TabStop").Default(true)
        .Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true)
        .Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0)
        .Property("PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar).Default(0)
        .Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false)
        .Property("Text", [](TCustomEdit* e) { return e->Text(); }, &TCustomEdit::SetText)
        .Property("OnChange", &TCustomEdit::OnChange);

    // Default is used in two senses here: the quoted name is the button's own property, while the
    // chained call states the value that counts as unchanged. ModalResult 0 is the VCL's mrNone,
    // so a plain button doesn't close a modal form.
    TPublished<TButton>(TButton::StaticClass())
        .Property("TabStop").Default(true)
        .Property("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false)
        .Property("Default", &TButton::Default, &TButton::SetDefault).Default(false)
        .Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(0);

    // ImageIndex starts at -1 because 0 is a valid index, that of the first image;
    // ImageListPicture turns down negative indexes, so -1 means no picture. ShortCut has its type
    // name given explicitly, so the property is described as a TShortCut rather than by the C++
    // type of its getter alone.
    TPublished<TMenuItem>(TMenuItem::StaticClass())
        .Property("AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck).Default(false)
        .Property("Caption", [](TMenuItem* i) { return i->Caption(); }, &TMenuItem::SetCaption)
        .Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false)
        .Property("Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false)
        .Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true)
        .Property("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(0)
        .Property("HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext).Default(0)
        .Property("Hint", [](TMenuItem* i) { return i->Hint(); }, &TMenuItem::SetHint)
        .Property("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).Default(-1)
        .Property("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false)
        .Property("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).Type("TShortCut").Default(0)
        .Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true)
        .Property("OnClick", &TMenuItem::OnClick);

    TPublished<TMainMenu>(TMainMenu::StaticClass())
        .Property("AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge).Default(false);

    // AutoPopup defaults to true, so a stored form mentions it only for a menu that has it
    // switched off.
    TPublished<TPopupMenu>(TPopupMenu::StaticClass())
        .Property("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment).Default(paLeft)
        .Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true)
        .Property("OnPopup", &TPopupMenu::OnPopup);

    // OnTimer is published with a getter and a setter, unlike the other events here, which give a
    // single member. Assigning the handler therefore runs SetOnTimer, and the pair must stay if
    // that method is to see the change. Enabled defaults to true, so a timer meant to start
    // stopped has to have False stored.
    TPublished<TTimer>(TTimer::StaticClass())
        .Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true)
        .Property("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000)
        .Property("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

void PublishButtons()
{
    // bkCustom and one glyph are the values of a plain button, so a stored form names Kind only
    // when one of the predefined kinds was picked.
    TPublished<TBitBtn>(TBitBtn::StaticClass())
        .Property("Kind", &TBitBtn::Kind, &TBitBtn::SetKind).Default(bkCustom)
        .Property("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1);
    // ParentColor is restated as false for this class, so a speed button that does follow its
    // parent's colour is the one that gets the property written.
    TPublished<TSpeedButton>(TSpeedButton::StaticClass())
        .Property("ParentColor").Default(false)
        .Property("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false)
        .Property("Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false)
        .Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false)
        .Property("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0)
        .Property("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout).Default(blGlyphLeft);
}

void PublishStdCtrls()
{
    // The entries sit on the custom ancestor, while the class registered by name further down is
    // TLabel, which inherits them. FocusControl refers to another component and has no default
    // stated. AutoSize has no accessors here, since only its default is set for labels.
    TPublished<TCustomLabel>(TCustomLabel::StaticClass())
        .Property("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment).Default(taLeftJustify)
        .Property("AutoSize").Default(true)
        .Property("EllipsisPosition", &TCustomLabel::EllipsisPosition, &TCustomLabel::SetEllipsisPosition)
        .Default(epNone)
        .Property("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl)
        .Property("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout).Default(tlTop)
        .Property("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar).Default(true)
        .Property("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent).Default(false)
        .Property("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap).Default(false);

    // What check boxes and radio buttons have in common is published once on their shared
    // ancestor. Alignment defaults to taRightJustify, meaning the caption stands to the right of
    // the box, whereas a label defaults to taLeftJustify.
    TPublished<TButtonControl>(TButtonControl::StaticClass())
        .Property("Alignment", &TButtonControl::Alignment, &TButtonControl::SetAlignment).Default(taRightJustify)
        .Property("Checked", &TButtonControl::Checked, &TButtonControl::SetChecked).Default(false)
        .Property("TabStop").Default(true);
    // State can tell three values apart where Checked has only two, so a grayed box is recorded
    // through State.
    TPublished<TCustomCheckBox>(TCustomCheckBox::StaticClass())
        .Property("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed).Default(false)
        .Property("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState).Default(cbUnchecked);

    // In the lbStandard style the ItemHeight getter reports 16 whatever the real height is, so the
    // property equals its default and isn't written. A standard box with rows 13 high reports 16;
    // an lbOwnerDrawFixed box with rows 20 high reports 20 and has it stored. Items has a null
    // setter: the getter hands out the address of the list box's own list, which is filled in
    // place and never replaced.
    TPublished<TCustomListBox>(TCustomListBox::StaticClass())
        .Property("BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle).Default(bsSingle)
        .Property("Color").Default(clWindow)
        .Property("ExtendedSelect", &TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect).Default(true)
        .Property("ItemHeight", [](TCustomListBox* l) { return l->Style() == lbStandard ? 16 : l->ItemHeight(); },
                  &TCustomListBox::SetItemHeight).Default(16)
        .Property("Items", [](TCustomListBox* l) { return &l->Items(); }, nullptr)
        .Property("MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect).Default(false)
        .Property("ParentColor").Default(false)
        .Property("ScrollWidth", &TCustomListBox::ScrollWidth, &TCustomListBox::SetScrollWidth).Default(0)
        .Property("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted).Default(false)
        .Property("Style", &TCustomListBox::Style, &TCustomListBox::SetStyle).Default(lbStandard)
        .Property("TabStop").Default(true)
        .Property("OnDrawItem", &TCustomListBox::OnDrawItem)
        .Property("OnMeasureItem", &TCustomListBox::OnMeasureItem);

    // The range comes before Position in this list, so values applied in this order meet their
    // limits first. With the defaults the bar runs from 0 to 100 and stands at 0.
    TPublished<TScrollBar>(TScrollBar::StaticClass())
        .Property("ParentColor").Default(false)
        .Property("Kind", &TScrollBar::Kind, &TScrollBar::SetKind).Default(sbHorizontal)
        .Property("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1)
        .Property("Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100)
        .Property("Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0)
        .Property("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize).Default(0)
        .Property("Position", &TScrollBar::Position, &TScrollBar::SetPosition).Default(0)
        .Property("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1)
        .Property("TabStop").Default(true)
        .Property("OnChange", &TScrollBar::OnChange)
        .Property("OnScroll", &TScrollBar::OnScroll);

    // Only the mask is added here; text, colours and the other edit properties come from the
    // TCustomEdit entries. No default is stated for EditMask.
    TPublished<TCustomMaskEdit>(TCustomMaskEdit::StaticClass())
        .Property("EditMask", [](TCustomMaskEdit* e) { return e->EditMask(); }, &TCustomMaskEdit::SetEditMask);

    // A memo writes its text once: as its lines where they give it back, else as Text.
    TPublished<TCustomMemo>(TCustomMemo::StaticClass())
        .Property("Text").Stored([](TCustomMemo* m) { return !LinesGiveTheTextBack(m); })
        .Property("Lines", [](TCustomMemo* m) { return &m->Lines(); }, nullptr).Stored(LinesGiveTheTextBack)
        .Property("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone)
        .Property("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true)
        .Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true);

    // ItemIndex is -1 when nothing is selected, as 0 is the first item. ItemHeight is read
    // straight from the control, without the fixed answer that the list box gives in its standard
    // style. Items again hands out the control's own list, to be filled in place.
    TPublished<TCustomComboBox>(TCustomComboBox::StaticClass())
        .Property("Caption").Stored(false)
        .Property("Color").Default(clWindow)
        .Property("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount).Default(8)
        .Property("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight).Default(16)
        .Property("Items", [](TCustomComboBox* c) { return &c->Items(); }, nullptr)
        .Property("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex).Default(-1)
        .Property("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength).Default(0)
        .Property("ParentColor").Default(false)
        .Property("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted).Default(false)
        .Property("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle).Default(csDropDown)
        .Property("TabStop").Default(true)
        .Property("Text", [](TCustomComboBox* c) { return c->Text(); }, &TCustomComboBox::SetText)
        .Property("OnChange", &TCustomComboBox::OnChange)
        .Property("OnCloseUp", &TCustomComboBox::OnCloseUp)
        .Property("OnDrawItem", &TCustomComboBox::OnDrawItem)
        .Property("OnDropDown", &TCustomComboBox::OnDropDown)
        .Property("OnMeasureItem", &TCustomComboBox::OnMeasureItem)
        .Property("OnSelect", &TCustomComboBox::OnSelect);
}

void PublishGrids()
{
    // The default of Options is a whole set, so the comparison covers all flags together. A grid
    // that only adds goEditing has six flags instead of the five listed, differs from the default
    // and has its full set stored. This set must stay equal to the one a new grid starts with, or
    // flags would change on reading. An untouched grid has 5 by 5 cells, with one fixed column and
    // one fixed row.
    TPublished<TCustomGrid>(TCustomGrid::StaticClass())
        .Property("Color").Default(clWindow)
        .Property("ColCount", &TCustomGrid::ColCount, &TCustomGrid::SetColCount).Default(5)
        .Property("DefaultColWidth", &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth).Default(64)
        .Property("DefaultDrawing", &TCustomGrid::DefaultDrawing, &TCustomGrid::SetDefaultDrawing).Default(true)
        .Property("DefaultRowHeight", &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight).Default(24)
        .Property("FixedColor", &TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor).Type("TColor").Default(clBtnFace)
        .Property("FixedCols", &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols).Default(1)
        .Property("FixedRows", &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows).Default(1)
        .Property("GridLineWidth", &TCustomGrid::GridLineWidth, &TCustomGrid::SetGridLineWidth).Default(1)
        .Property("Options", &TCustomGrid::Options, &TCustomGrid::SetOptions)
            .Default(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect})
        .Property("ParentColor").Default(false)
        .Property("RowCount", &TCustomGrid::RowCount, &TCustomGrid::SetRowCount).Default(5)
        .Property("TabStop").Default(true)
        .Property("OnColumnMoved", &TCustomGrid::OnColumnMoved)
        .Property("OnDrawCell", &TCustomGrid::OnDrawCell)
        .Property("OnSelectCell", &TCustomGrid::OnSelectCell)
        .Property("OnTopLeftChanged", &TCustomGrid::OnTopLeftChanged);
}

// A tool bar's or a menu item's picture from its image list: the image on the face colour, or
// its disabled look; at scale 2 the image's version at twice the size, false without one.
bool ImageListPicture(TComponent* images, Integer index, Integer scale, bool enabled, TBitmap& picture)
{
    // The cast gives null both for a null pointer and for a component that isn't an image list, so
    // either ends in false. The index is checked before HasDoubleSize sees it, and that question
    // is asked only at scale 2. On false the picture is left untouched, so the caller can't take
    // its content as a result.
    const auto* list = dynamic_cast<const TCustomImageList*>(images);
    if (!list || index < 0 || index >= list->Count() || (scale == 2 && !list->HasDoubleSize(index))) return false;
    // A list of 16 by 16 images gives a 32 by 32 picture at scale 2. The image's larger version
    // then fills it without stretching.
    const Integer w = list->Width() * scale, h = list->Height() * scale;
    picture.SetPixelFormat(TPixelFormat::pf32bit);
    picture.SetSize(w, h);
    // The whole bitmap is painted first, because the transparent parts of an image leave what lies
    // beneath them. Without this step a reused picture could show its earlier pixels there.
    picture.Canvas().FillRectColor(TRect{0, 0, w, h}, clBtnFace);
    // Scale 2 is the only special case. Any other value takes the plain Draw, which fills the
    // bitmap only at scale 1.
    if (scale == 2) list->DrawDoubleSize(picture.Canvas(), 0, 0, index, enabled);
    else list->Draw(picture.Canvas(), 0, 0, index, enabled);
    return true;
}

void PublishToolBar()
{
    // The image lists are narrowed with dynamic_cast, so the property shows a TCustomImageList, or
    // null if the bar holds none or some other component. The setters accept only image lists,
    // which keeps other components from being assigned through the property.
    TPublished<TToolBar>(TToolBar::StaticClass())
        .Property("Align").Default(alTop)
        .Property("Images", [](TToolBar* b) { return dynamic_cast<TCustomImageList*>(b->Images()); },
                  [](TToolBar* b, TCustomImageList* images) { b->SetImages(images); })
        .Property("DisabledImages", [](TToolBar* b) { return dynamic_cast<TCustomImageList*>(b->DisabledImages()); },
                  [](TToolBar* b, TCustomImageList* images) { b->SetDisabledImages(images); });
    // ImageIndex is -1 for a button without a picture, the same convention as for menu items.
    // DropdownMenu and MenuItem refer to other components and have no default stated.
    TPublished<TToolButton>(TToolButton::StaticClass())
        .Property("Caption", &TToolButton::Caption, &TToolButton::SetCaption)
        .Property("DropdownMenu", &TToolButton::DropdownMenu, &TToolButton::SetDropdownMenu)
        .Property("Down", &TToolButton::Down, &TToolButton::SetDown).Default(false)
        .Property("Enabled", &TToolButton::Enabled, &TToolButton::SetEnabled).Default(true)
        .Property("Grouped", &TToolButton::Grouped, &TToolButton::SetGrouped).Default(false)
        .Property("Hint", &TToolButton::Hint, &TToolButton::SetHint)
        .Property("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex).Default(-1)
        .Property("MenuItem", &TToolButton::MenuItem, &TToolButton::SetMenuItem)
        .Property("Style", &TToolButton::Style, &TToolButton::SetStyle).Default(tbsButton)
        .Property("OnClick", &TToolButton::OnClick);
    // The picture source is set on the class, so it serves all tool bars, and the next call does
    // the same for menu items. Both share one routine, which takes a plain TComponent and finds
    // out for itself whether it is an image list. Until this has run, neither class has been given
    // this source.
    TToolBar::SetPictureSource(ImageListPicture);
    TMenuItem::SetPictureSource(ImageListPicture);
}

void PublishComCtrls()
{
    PublishToolBar();
    // Panels are published as objects of their own, apart from the bar that holds them. Bevel
    // defaults to pbLowered, the second name of its enum, so a panel with no bevel has pbNone
    // written out.
    TPublished<TStatusPanel>(TStatusPanel::StaticClass())
        .Property("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment).Default(taLeftJustify)
        .Property("Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel).Default(pbLowered)
        .Property("Style", &TStatusPanel::Style, &TStatusPanel::SetStyle).Default(psText)
        .Property("Text", [](TStatusPanel* p) { return p->Text(); }, &TStatusPanel::SetText)
        .Property("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth).Default(50);
    // Panels has no setter: reading adds to or changes the collection the bar already owns. The
    // bar keeps the button face colour as its own, with ParentColor false, so an unchanged bar
    // doesn't take on the form's colour.
    TPublished<TStatusBar>(TStatusBar::StaticClass())
        .Property("Align").Default(alBottom)
        .Property("Color").Default(clBtnFace)
        .Property("ParentColor").Default(false)
        .Property("Panels", [](TStatusBar* s) { return &s->Panels(); }, nullptr)
        .Property("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(false)
        .Property("SimpleText", [](TStatusBar* s) { return s->SimpleText(); }, &TStatusBar::SetSimpleText)
        .Property("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip).Default(true)
        .Property("OnDrawPanel", &TStatusBar::OnDrawPanel);

    // A page shows while it is the active one.
    TPublished<TTabSheet>(TTabSheet::StaticClass())
        .Property("Align").Default(alClient)
        .Property("ParentColor").Default(false)
        .Property("Visible").Default(false)
        .Property("PageControl", &TTabSheet::PageControl, &TTabSheet::SetPageControl).Stored(false)
        .Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
    // ActivePage refers to a page and has no default stated. The link the other way, from a page
    // to its PageControl, is marked as not stored, because a page is already written as a child of
    // its control.
    TPublished<TPageControl>(TPageControl::StaticClass())
        .Property("ParentColor").Default(false)
        .Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage)
        .Property("TabStop").Default(true)
        .Property("OnChange", &TPageControl::OnChange)
        .Property("OnChanging", &TPageControl::OnChanging);

    // These entries belong to the very class that is registered below, not to a descendant with a
    // shorter name.
    TPublished<TCustomUpDown>(TCustomUpDown::StaticClass())
        .Property("ParentColor").Default(false)
        .Property("Associate", &TCustomUpDown::Associate, &TCustomUpDown::SetAssociate)
        .Property("Increment", &TCustomUpDown::Increment, &TCustomUpDown::SetIncrement).Default(1)
        .Property("Max", &TCustomUpDown::Max, &TCustomUpDown::SetMax).Default(100)
        .Property("Min", &TCustomUpDown::Min, &TCustomUpDown::SetMin).Default(0)
        .Property("Orientation", &TCustomUpDown::Orientation, &TCustomUpDown::SetOrientation).Default(udVertical)
        .Property("Position", &TCustomUpDown::Position, &TCustomUpDown::SetPosition).Default(0)
        .Property("Wrap", &TCustomUpDown::Wrap, &TCustomUpDown::SetWrap).Default(false)
        .Property("OnChanging", &TCustomUpDown::OnChanging)
        .Property("OnClick", &TCustomUpDown::OnClick);

    // Date has no default because a new picker starts at the current day, a value that differs
    // from day to day. If a date equal to today were left out, a form saved on one day and opened
    // on the next would show the wrong date.
    TPublished<TDateTimePicker>(TDateTimePicker::StaticClass())
        .Property("Color").Default(clWindow)
        .Property("ParentColor").Default(false)
        .Property("TabStop").Default(true)
        .Property("Date", &TDateTimePicker::Date, &TDateTimePicker::SetDate).Type("TDate").NoDefault()   // made today
        .Property("DateFormat", &TDateTimePicker::DateFormat, &TDateTimePicker::SetDateFormat).Default(dfShort)
        .Property("OnChange", &TDateTimePicker::OnChange);

    // The default range is 0 to 10, not the 0 to 100 of the scroll bar and progress bar. A track
    // bar with Max 100 therefore has it stored, while a progress bar with the same Max doesn't.
    TPublished<TTrackBar>(TTrackBar::StaticClass())
        .Property("ParentColor").Default(false)
        .Property("Frequency", &TTrackBar::Frequency, &TTrackBar::SetFrequency).Default(1)
        .Property("LineSize", &TTrackBar::LineSize, &TTrackBar::SetLineSize).Default(1)
        .Property("Max", &TTrackBar::Max, &TTrackBar::SetMax).Default(10)
        .Property("Min", &TTrackBar::Min, &TTrackBar::SetMin).Default(0)
        .Property("Orientation", &TTrackBar::Orientation, &TTrackBar::SetOrientation).Default(trHorizontal)
        .Property("PageSize", &TTrackBar::PageSize, &TTrackBar::SetPageSize).Default(2)
        .Property("Position", &TTrackBar::Position, &TTrackBar::SetPosition).Default(0)
        .Property("TabStop").Default(true)
        .Property("OnChange", &TTrackBar::OnChange);

    // With the defaults, ten steps of 10 take the bar from 0 to 100.
    TPublished<TProgressBar>(TProgressBar::StaticClass())
        .Property("ParentColor").Default(false)
        .Property("Max", &TProgressBar::Max, &TProgressBar::SetMax).Default(100)
        .Property("Min", &TProgressBar::Min, &TProgressBar::SetMin).Default(0)
        .Property("Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation).Default(pbHorizontal)
        .Property("Position", &TProgressBar::Position, &TProgressBar::SetPosition).Default(0)
        .Property("Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth).Default(false)
        .Property("Step", &TProgressBar::Step, &TProgressBar::SetStep).Default(10);
}

void PublishExtCtrls()
{
    // The defaults give a panel a raised outer edge, no inner one and no border. Its caption is
    // centred, where a label with the same property defaults to the left, so the defaults can't be
    // moved to a common table.
    TPublished<TCustomPanel>(TCustomPanel::StaticClass())
        .Property("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment).Default(taCenter)
        .Property("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner).Default(TPanelBevel::bvNone)
        .Property("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter).Default(TPanelBevel::bvRaised)
        .Property("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1)
        .Property("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle).Default(bsNone)
        .Property("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth).Default(0)
        .Property("Color").Default(clBtnFace)
        .Property("ParentColor").Default(false);
    // Shape takes its values from TBevelShape and Style from TBevelStyle. TShape below also has a
    // property called Shape, but with values of TShapeType.
    TPublished<TBevel>(TBevel::StaticClass())
        .Property("Shape", &TBevel::Shape, &TBevel::SetShape).Default(bsBox)
        .Property("Style", &TBevel::Style, &TBevel::SetStyle).Default(bsLowered);
    TPublished<TShape>(TShape::StaticClass())
        .Property("Shape", &TShape::Shape, &TShape::SetShape).Default(stRectangle);
    TPublished<TPaintBox>(TPaintBox::StaticClass())
        .Property("OnPaint", &TPaintBox::OnPaint);
    TPublished<TImage>(TImage::StaticClass())
        .Property("Center", &TImage::Center, &TImage::SetCenter).Default(false)
        .Property("Proportional", &TImage::Proportional, &TImage::SetProportional).Default(false)
        .Property("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false)
        .Property("Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
    // With ItemIndex at -1 no button of the group is selected. Items is filled in place through
    // the pointer, as its setter is null.
    TPublished<TCustomRadioGroup>(TCustomRadioGroup::StaticClass())
        .Property("Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns).Default(1)
        .Property("ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex).Default(-1)
        .Property("Items", [](TCustomRadioGroup* g) { return &g->Items(); }, nullptr);
    TPublished<TScrollBox>(TScrollBox::StaticClass())
        .Property("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle).Default(bsSingle)
        .Property("Color").Default(clBtnFace)
        .Property("ParentColor").Default(false);
    // Align and Cursor belong together: a splitter on the left side moves horizontally, and
    // crHSplit is the cursor for that. A splitter aligned to the top differs from both defaults
    // once its cursor is changed to match.
    TPublished<TSplitter>(TSplitter::StaticClass())
        .Property("Align").Default(alLeft)
        .Property("Cursor").Default(crHSplit)
        .Property("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize).Default(30)
        .Property("OnMoved", &TSplitter::OnMoved);
}

}  // namespace

void RegisterStdControlClasses()
{
    // The flag is set before the work starts, so a call made during registration returns at once
    // instead of starting over. It also means that if a step throws, later calls won't try again.
    // It is a plain bool with no lock, so the first call belongs on a single thread.
    static bool done = false;
    if (done) return;
    done = true;
    // This has to come first. Many entries that follow give only a name, such as Color, TabStop or
    // Align, and rely on the property having been published for an ancestor already.
    RegisterControlClasses();
    PublishNativeControls();
    PublishStdCtrls();
    PublishButtons();
    PublishGrids();
    PublishComCtrls();
    PublishExtCtrls();
    // These four controls publish through functions of their own rather than through the helpers
    // above. Their classes still have to stand in the list below.
    PublishCheckListBox();
    PublishGauge();
    PublishSpinEdit();
    PublishControlBar();
    // Publishing describes properties, while this call makes a class available by name, so a new
    // control needs both. Properties often sit on an ancestor such as TCustomEdit or TCustomGrid,
    // but it is the concrete class, TEdit or TStringGrid, that a form names and that must be
    // listed. The call comes last, so the classes already have their properties when they can be
    // looked up by name.
    RegisterClasses({TControlBar::StaticClass(), TCheckListBox::StaticClass(), TGauge::StaticClass(), TSpinEdit::StaticClass(), TEdit::StaticClass(), TButton::StaticClass(), TToolBar::StaticClass(), TMenuItem::StaticClass(),
                     TMainMenu::StaticClass(), TPopupMenu::StaticClass(), TTimer::StaticClass(), TLabel::StaticClass(), TGroupBox::StaticClass(), TCheckBox::StaticClass(),
                     TRadioButton::StaticClass(), TListBox::StaticClass(), TComboBox::StaticClass(),
                     TMaskEdit::StaticClass(), TMemo::StaticClass(), TDateTimePicker::StaticClass(), TBitBtn::StaticClass(), TSpeedButton::StaticClass(),
                     TDrawGrid::StaticClass(), TStringGrid::StaticClass(), TStatusBar::StaticClass(),
                     TStatusPanel::StaticClass(), TPageControl::StaticClass(), TTabSheet::StaticClass(),
                     TProgressBar::StaticClass(), TCustomUpDown::StaticClass(), TPanel::StaticClass(),
                     TBevel::StaticClass(), TShape::StaticClass(), TPaintBox::StaticClass(), TImage::StaticClass(),
                     TRadioGroup::StaticClass(), TSplitter::StaticClass(), TScrollBox::StaticClass(),
                     TScrollBar::StaticClass(), TTrackBar::StaticClass(), TToolButton::StaticClass(), TImageList::StaticClass()});
}
