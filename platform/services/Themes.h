/*
 * Declares the vocabulary of themed drawing and a style service that has no style to offer. A
 * caller picks a value from a kind's enumeration, GetElementDetails turns it into an element, part
 * and state, and that record goes to the drawing and measuring methods. The numeric order of the
 * enumerators is part of the contract, because Themes.cpp computes parts and states from it. The
 * service keeps no fields, so its methods can be called in any order.
 */
#pragma once
// The style services of the class library: themed elements, their details, colours and sizes.
// No visual style and no custom style exist here, so the current services are the system style
// and report themselves neither enabled nor available; asked to draw or measure an element they
// do nothing and report failure, and the controls take their classic drawing paths.
#include "platform/classes/Set.h"
#include "platform/services/UxTheme.h"

// Says which kind a part and state belong to, since the same numbers recur from kind to kind.
// Kinds without a GetElementDetails overload, such as teClock and teMenu, can only be named by
// filling in TThemedElementDetails directly.
enum TThemedElement {
    teButton, teClock, teComboBox, teEdit, teExplorerBar, teHeader, teListView, teMenu, tePage, teProgress,
    teRebar, teScrollBar, teSpin, teStartPanel, teStatus, teTab, teTaskBand, teTaskBar, teToolBar, teToolTip,
    teTrackBar, teTrayNotify, teTreeview, teWindow, tePanel
};

// An element kind, its part and its state.
struct TThemedElementDetails {
    TThemedElement Element = teButton;
    // 0 when the ordinal lies before the kind's first part, as for the "don't care" value.
    int Part = 0;
    int State = 0;
    // Compares all three fields, so part 1, state 1 of a button differs from part 1, state 1 of an
    // edit.
    friend bool operator==(const TThemedElementDetails&, const TThemedElementDetails&) = default;
};

// Each kind's enumeration counts its parts' states one after another from 2 (0 "don't care",
// 1 the root); the values the program names are listed, the others are reached by their ordinal.
enum TThemedButton : int {
    // The enumerators are unscoped, so their names must stay unique across all the lists in this
    // header. Adding one in the middle shifts the ordinals after it and puts them out of step with
    // the bases in Themes.cpp.
    tbButtonDontCare, tbButtonRoot,
    tbPushButtonNormal, tbPushButtonHot, tbPushButtonPressed, tbPushButtonDisabled, tbPushButtonDefaulted,
    tbPushButtonDefaultedAnimating,
    // Ordinal 8, the base of part 2: the six push button states before it take 2 to 7.
    tbRadioButtonUncheckedNormal, tbRadioButtonUncheckedHot, tbRadioButtonUncheckedPressed,
    tbRadioButtonUncheckedDisabled, tbRadioButtonCheckedNormal, tbRadioButtonCheckedHot,
    tbRadioButtonCheckedPressed, tbRadioButtonCheckedDisabled,
    // Ordinal 16, the base of part 3; its twelve states run on through the checked and mixed rows,
    // so tbCheckBoxMixedNormal, ordinal 24, is state 9.
    tbCheckBoxUncheckedNormal, tbCheckBoxUncheckedHot, tbCheckBoxUncheckedPressed, tbCheckBoxUncheckedDisabled,
    tbCheckBoxCheckedNormal, tbCheckBoxCheckedHot, tbCheckBoxCheckedPressed, tbCheckBoxCheckedDisabled,
    tbCheckBoxMixedNormal, tbCheckBoxMixedHot, tbCheckBoxMixedPressed, tbCheckBoxMixedDisabled
};
enum TThemedComboBox : int {
    tcComboBoxDontCare, tcComboBoxRoot,
    tcDropDownButtonNormal, tcDropDownButtonHot, tcDropDownButtonPressed, tcDropDownButtonDisabled,
    tcDropDownButtonRightNormal, tcDropDownButtonRightHot, tcDropDownButtonRightPressed, tcDropDownButtonRightDisabled,
    tcDropDownButtonLeftNormal, tcDropDownButtonLeftHot, tcDropDownButtonLeftPressed, tcDropDownButtonLeftDisabled
};
enum TThemedEdit : int {
    teEditDontCare, teEditRoot,
    teEditTextNormal, teEditTextHot, teEditTextSelected, teEditTextDisabled, teEditTextFocused,
    // teEditCaret is ordinal 9 and starts part 2, after the seven text states of part 1.
    teEditTextReadOnly, teEditTextAssist, teEditCaret
};
enum TThemedToolBar : int {
    ttbToolBarDontCare, ttbToolBarRoot,
    ttbButtonNormal, ttbButtonHot, ttbButtonPressed, ttbButtonDisabled, ttbButtonChecked, ttbButtonCheckedHot,
    ttbButtonNearHot, ttbButtonOtherSideHot,
    ttbDropDownButtonNormal, ttbDropDownButtonHot, ttbDropDownButtonPressed, ttbDropDownButtonDisabled,
    ttbDropDownButtonChecked, ttbDropDownButtonCheckedHot, ttbDropDownButtonNearHot, ttbDropDownButtonOtherSideHot,
    ttbSplitButtonNormal, ttbSplitButtonHot, ttbSplitButtonPressed, ttbSplitButtonDisabled, ttbSplitButtonChecked,
    ttbSplitButtonCheckedHot, ttbSplitButtonNearHot, ttbSplitButtonOtherSideHot,
    ttbSplitButtonDropDownNormal, ttbSplitButtonDropDownHot, ttbSplitButtonDropDownPressed,
    ttbSplitButtonDropDownDisabled, ttbSplitButtonDropDownChecked, ttbSplitButtonDropDownCheckedHot,
    ttbSplitButtonDropDownNearHot, ttbSplitButtonDropDownOtherSideHot,
    // The first separator part has room for eight states, 34 to 41, of which one is named; the
    // explicit 42 keeps the vertical separator on the base of part 6.
    ttbSeparatorNormal, ttbSeparatorVertNormal = 42
};
enum TThemedToolTip : int {
    tttToolTipDontCare, tttToolTipRoot,
    // Parts 1 to 4 have two states each, so the close button begins at 10 and tttClosePressed, 12,
    // is part 5, state 3.
    tttStandardNormal, tttStandardLink, tttStandardTitleNormal, tttStandardTitleLink, tttBaloonNormal,
    tttBaloonLink, tttBaloonTitleNormal, tttBaloonTitleLink, tttCloseNormal, tttCloseHot, tttClosePressed
};
enum TThemedWindow : int {
    twWindowDontCare, twWindowRoot,
    // The explicit 56 must match the base in the TThemedWindow table; twSmallCloseButtonDisabled,
    // 59, then becomes part 19, state 4.
    twSmallCloseButtonNormal = 56, twSmallCloseButtonHot, twSmallCloseButtonPushed, twSmallCloseButtonDisabled
};
enum TThemedPanel : int { tpPanelDontCare, tpPanelRoot, tpPanelBackground, tpPanelBevel };
enum TThemedClock : int { tcClockDontCare, tcClockRoot };
enum TThemedExplorerBar : int { tebExplorerBarDontCare, tebExplorerBarRoot };
// Further values come from a cast, which the fixed int base type makes valid for every int:
// ordinal 6 cast to TThemedHeader gives part 2, state 2.
enum TThemedHeader : int { thHeaderDontCare, thHeaderRoot };
enum TThemedListview : int { tlListviewDontCare, tlListviewRoot };
enum TThemedMenu : int { tmMenuDontCare, tmMenuRoot };
enum TThemedPage : int { tpPageDontCare, tpPageRoot };
enum TThemedProgress : int { tpProgressDontCare, tpProgressRoot };
enum TThemedRebar : int { trRebarDontCare, trRebarRoot };
enum TThemedScrollBar : int { tsScrollBarDontCare, tsScrollBarRoot };
enum TThemedSpin : int { tsSpinDontCare, tsSpinRoot };
enum TThemedStartPanel : int { tspStartPanelDontCare, tspStartPanelRoot };
enum TThemedStatus : int { tsStatusDontCare, tsStatusRoot };
enum TThemedTab : int { ttTabDontCare, ttTabRoot };
enum TThemedTaskBand : int { ttbandTaskBandDontCare, ttbandTaskBandRoot };
enum TThemedTaskBar : int { ttbTaskBarDontCare, ttbTaskBarRoot };
enum TThemedTrackBar : int { ttbTrackBarDontCare, ttbTrackBarRoot };
enum TThemedTrayNotify : int { ttnTrayNotifyDontCare, ttnTrayNotifyRoot };
enum TThemedTreeview : int { ttTreeviewDontCare, ttTreeviewRoot };

// Colours and sizes asked of an element or of the style.
enum TElementColor {
    ecBorderColor, ecFillColor, ecTextColor, ecEdgeLightColor, ecEdgeHighLightColor, ecEdgeShadowColor,
    ecEdgeDkShadowColor, ecEdgeFillColor, ecTransparentColor, ecGradientColor1, ecGradientColor2,
    ecGradientColor3, ecGradientColor4, ecGradientColor5, ecShadowColor, ecGlowColor, ecTextBorderColor,
    ecTextShadowColor, ecGlyphTextColor, ecGlowIntensity, ecFillColorHint, ecBorderColorHint, ecAccentColorHint
};
enum TElementSize { esMinimum, esActual, esStretch };
enum TStyleColor { scBorder, scButtonDisabled, scButtonFocused, scButtonHot, scButtonNormal, scButtonPressed,
                   scCategoryButtons, scCategoryButtonsGradientBase, scCategoryButtonsGradientEnd,
                   scCategoryPanelGroup, scComboBox, scComboBoxDisabled, scEdit, scEditDisabled, scGrid,
                   scGenericBackground, scGenericGradientBase, scGenericGradientEnd, scHintGradientBase,
                   scHintGradientEnd, scListBox, scListBoxDisabled, scListView, scPanel, scPanelDisabled,
                   scSplitter, scToolBarGradientBase, scToolBarGradientEnd, scTreeView, scWindow };

// GetElementDetails is overloaded on the enumeration type, which is how an ordinal finds its
// table; a plain int converts to none of these types and must be cast first. The methods are not
// virtual, so a derived class cannot replace these answers through the reference StyleServices
// returns.
class TCustomStyleServices {
public:
    // No style is in use: the system style, neither enabled nor available.
    bool Enabled() const { return false; }
    bool Available() const { return false; }
    // True although nothing is enabled: it tells a caller that no custom style is in charge, not
    // that themed drawing works.
    bool IsSystemStyle() const { return true; }
    String Name() const { return "Windows"; }

    // The result depends on the ordinal alone, so it is filled in even though Available answers
    // false.
    TThemedElementDetails GetElementDetails(TThemedButton detail) const;
    TThemedElementDetails GetElementDetails(TThemedComboBox detail) const;
    TThemedElementDetails GetElementDetails(TThemedEdit detail) const;
    TThemedElementDetails GetElementDetails(TThemedToolBar detail) const;
    TThemedElementDetails GetElementDetails(TThemedToolTip detail) const;
    TThemedElementDetails GetElementDetails(TThemedWindow detail) const;
    TThemedElementDetails GetElementDetails(TThemedPanel detail) const;
    TThemedElementDetails GetElementDetails(TThemedHeader detail) const;
    TThemedElementDetails GetElementDetails(TThemedProgress detail) const;
    TThemedElementDetails GetElementDetails(TThemedScrollBar detail) const;
    TThemedElementDetails GetElementDetails(TThemedSpin detail) const;
    TThemedElementDetails GetElementDetails(TThemedStatus detail) const;
    TThemedElementDetails GetElementDetails(TThemedTab detail) const;
    TThemedElementDetails GetElementDetails(TThemedTrackBar detail) const;
    TThemedElementDetails GetElementDetails(TThemedTreeview detail) const;
    TThemedElementDetails GetElementDetails(TThemedListview detail) const;
    TThemedElementDetails GetElementDetails(TThemedExplorerBar detail) const;

    // Without a style nothing is drawn or measured: each call reports failure and leaves its
    // results alone.
    bool DrawElement(HDC dc, const TThemedElementDetails& details, const TRect& r, const TRect* clip = nullptr);
    // A null details or r is accepted, as no argument is read.
    bool DrawParentBackground(HWND window, HDC dc, const TThemedElementDetails* details, bool onlyIfTransparent,
                              const TRect* r = nullptr);
    // The text rectangle passes by reference but stays unchanged, so a caller can reuse it for its
    // own drawing.
    bool DrawText(HDC dc, const TThemedElementDetails& details, const String& text, TRect& r, Cardinal flags,
                  TColor color = clNone);
    bool GetTextExtent(HDC dc, const TThemedElementDetails& details, const String& text, Cardinal flags,
                       const TRect* bounds, TRect& extent);
    bool GetElementColor(const TThemedElementDetails& details, TElementColor which, TColor& color) const;
    bool GetElementSize(HDC dc, const TThemedElementDetails& details, TElementSize which, TSize& size) const;
    bool GetElementContentRect(HDC dc, const TThemedElementDetails& details, const TRect& bounds, TRect& content) const;
    // Here false is the answer itself, not a failure: no part counts as transparent.
    bool HasTransparentParts(const TThemedElementDetails& details) const;
    // The system colour for a colour value (a clXxx system colour gives its desktop colour).
    TColor GetSystemColor(TColor color) const;
    // No style colours: clNone.
    TColor GetStyleColor(TStyleColor color) const;
    // Nothing to refresh, since no theme data is held.
    void ApplyThemeChange() {}
};

// The current style services (one for the process).
TCustomStyleServices& StyleServices();
// No custom style is ever active.
struct TStyleManager {
    static bool IsCustomStyleActive() { return false; }
    static String ActiveStyleName() { return "Windows"; }
};
