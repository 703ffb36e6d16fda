#pragma once
// TExtendEdit: a single-line edit holding a number in one of five styles.  It filters keystrokes
// for its style, shows a bare number while focused and a formatted one otherwise, checks the
// number against a range and takes an alert colour when outside.  With Enforce the number the
// program writes is forced into the range, while a typed one stays as typed, for the form to
// refuse.  Separators come from the process's FormatSettings.
#include "platform/stdctrls/Edits.h"

enum TEditType { esGeneral, esInteger, esFloat, esCurrency, esPercentage };
const TEnumTypeInfo& TypeInfoOf(TEditType);
using TDecWidth = Integer;   // 0..9

class TExtendEdit;

// Out-of-range colouring.
class TAlertData : public TPersistent {
    DECLARE_CLASS(TAlertData, TPersistent)
public:
    explicit TAlertData(TExtendEdit* control = nullptr) : FControl(control) {}
    void Assign(TPersistent* Source) override;
    bool Active() const { return FActive; }
    void SetActive(bool value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);

private:
    TExtendEdit* FControl;
    bool FActive = false;
    TColor FColor = clWindow;
};

// The range and the colour of a number inside it.
class TRangeData : public TPersistent {
    DECLARE_CLASS(TRangeData, TPersistent)
public:
    explicit TRangeData(TExtendEdit* control = nullptr) : FControl(control) {}
    void Assign(TPersistent* Source) override;
    bool Enforce() const { return FEnforce; }
    void SetEnforce(bool value);
    double MinValue() const { return FMinValue; }
    double MaxValue() const { return FMaxValue; }
    // Index 1 is the minimum, 2 the maximum; a maximum below the minimum pulls the minimum down
    // (once the edit's description is read).
    void SetValue(Integer index, double value);
    void SetMinValue(double value) { SetValue(1, value); }
    void SetMaxValue(double value) { SetValue(2, value); }
    TColor Color() const { return FColor; }
    void SetColor(TColor value);

private:
    TExtendEdit* FControl;
    bool FEnforce = false;
    double FMaxValue = 100.0;
    double FMinValue = -100.0;
    TColor FColor = clWindow;
};

class TExtendEdit : public TEdit {
    DECLARE_CLASS(TExtendEdit, TEdit)
public:
    explicit TExtendEdit(TComponent* AOwner);

    TEditType EditStyle() const { return FEditStyle; }
    void SetEditStyle(TEditType value);
    bool ActiveFocus() const { return FActiveFocus; }
    void SetActiveFocus(bool value) { FActiveFocus = value; }
    TDecWidth DecimalPlaces() const { return FDecPlaces; }
    void SetDecimalPlaces(TDecWidth value);
    bool OORError() const { return FOORError; }
    void SetOORError(bool value) { FOORError = value; }
    TAlertData& Alert() { return FAlertData; }
    TRangeData& Range() { return FRangeData; }

    // The number of the text (ReadNumber); for esPercentage the fraction (the text shows the
    // percent figure); not a number for a text that holds none the edit can take (in esInteger
    // one with decimals), 0 in esGeneral.
    double Value();
    // Writes the number; for esPercentage the percent figure.
    void SetValue(double x);
    // The number as SetValue takes it: Value, for esPercentage the percent figure.
    double ValueFigure();

    // The number a text holds as the edit reads it, the one reading of the edit's texts: a text
    // the edit writes of a number, or a number of the locale's grammar ("1e5" is 100000) after a
    // "-" or inside "(" and ")", with the style's "%" after it or its currency sign before or
    // after it; a number beyond the doubles is too large (or too small) for the edit; anything else
    // (a lone sign, letters, nothing) holds no number.  The percent figure for esPercentage; no
    // number in esGeneral.
    TNumberReading ReadNumber(const String& text) const;
    // Forces the number into the range (Enforce) and colours the edit.
    void RangeCheck();
    // A text that holds no number the edit can take (ReadNumber), one with more decimals than
    // DecimalPlaces (esInteger: any) and, with Enforce, a number out of the range (percent figures
    // for esPercentage).
    std::optional<TRangeViolation> RangeViolation() override;

protected:
    void Loaded() override;
    void Change() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyPress(char16_t& Key) override;
    // A paste or a drop goes in when it gives a number the edit reads, with no more decimals than
    // DecimalPlaces, else the edit says why; white space around a text pasted or dropped is left
    // out.  An undo or a redo gives back a text the edit held.
    String RefusalHint(const String& text) override;
    String PastedText(const String& text) override;

private:
    // OORError and the colour from the number's place in the range.
    void ShowRangeState();
    void RefreshShownText();
    void ShowFocusedText();
    void ShowDisplayText();
    // The text the edit shows of the number v while it does not have the focus, and while it has.
    String DisplayText(double v) const;
    String FocusedText(double v) const;
    String FixedText(double v) const;

    TEditType FEditStyle = esGeneral;
    bool FActiveFocus = true;
    TDecWidth FDecPlaces = 0;
    bool FOORError = false;
    bool FEnforcing = false;   // writing the bound of an enforced range
    TAlertData FAlertData{this};
    TRangeData FRangeData{this};
};
