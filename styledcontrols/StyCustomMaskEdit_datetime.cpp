// The masked edit's dates and times: the caret held on the date and time fields, digits typed
// into a field with their limits, the separators that move to the next field, and stepping the
// field at the caret.
#include <algorithm>
#include <cmath>

#include "styledcontrols/StyCustomMaskEdit.h"

// In a combined text the character at DateLength is the separator, so a caret standing on it
// already counts as the time part. StepDateTime relies on the same position when it joins the two
// halves again.
bool TStyCustomMaskEdit::InTimePart(Integer p)
{
    return FMaskType == meTime || (FMaskType == meDateTime && p >= FDateSet->DateLength(AsString()));
}

Integer TStyCustomMaskEdit::NextEditChar()
{
    // dep counts the digits typed into the current field and dep_spc marks its padding space, so
    // asking for another position ends a half-typed entry.
    dep = 0, dep_spc = false;
    const String s = AsString();
    switch (FMaskType) {
    case meMask: {
        // The scan stops at the first position that is no literal, which may be the caret's own,
        // and goes no further than the length of the empty mask.
        const Integer length = EmptyMaskText().Length();
        Integer p = FCurrentChar;
        char16_t c = 0;
        bool literal = false, required = false;
        while (p < length && MaskElement(p, c, literal, required) && literal) ++p;
        return p;
    }
    case meDate: return FDateSet->NextEditPos(FCurrentChar, s);
    case meTime: return FTimeSet->NextEditPos(FCurrentChar, s);
    case meDateTime: {
        const Integer dateLength = FDateSet->DateLength(s);
        if (FCurrentChar < dateLength) {
            const Integer p = FDateSet->NextEditPos(FCurrentChar, s);
            // An unchanged position means the date has no later field, and the search goes on in
            // the time part.
            if (p != FCurrentChar) return p;
        }
        // The time format counts positions from its offset. It is shared state, so the offset is
        // set only for the query and the former one, which SetOffset returned, is put back.
        const Integer offset = FTimeSet->SetOffset(dateLength);
        const Integer p = FTimeSet->NextEditPos(std::max(FCurrentChar, dateLength + 1), s);
        FTimeSet->SetOffset(offset);
        return p;
    }
    default: return 1;
    }
}

Integer TStyCustomMaskEdit::PrevEditChar()
{
    dep = 0, dep_spc = false;
    const String s = AsString();
    switch (FMaskType) {
    case meMask: {
        Integer p = FCurrentChar;
        char16_t c = 0;
        bool literal = false, required = false;
        while (p > 1 && MaskElement(p, c, literal, required) && literal) --p;
        return p;
    }
    case meDate: return FDateSet->PrevEditPos(FCurrentChar, s);
    case meTime: return FTimeSet->PrevEditPos(FCurrentChar, s);
    case meDateTime: {
        const Integer dateLength = FDateSet->DateLength(s);
        if (FCurrentChar > dateLength) {
            const Integer offset = FTimeSet->SetOffset(dateLength);
            const Integer p = FTimeSet->PrevEditPos(FCurrentChar, s);
            FTimeSet->SetOffset(offset);
            // An unchanged position means the caret is in the first time field. The step back then
            // goes to the start of the last date field, found from the character before the
            // separator.
            if (p != FCurrentChar) return p;
            return FDateSet->CurrentStart(dateLength - 1, s);
        }
        return FDateSet->PrevEditPos(FCurrentChar, s);
    }
    default: return 1;
    }
}

// The field at the caret moves by one step: days, months (with the day kept within the month),
// years (29 February becomes 28 February in a common year), hours, minutes, seconds, or the
// AM/PM sign.  The caret stays at the start of the field.
void TStyCustomMaskEdit::StepDateTime(Integer step)
{
    if (FReadOnly || !IsDateOrTime()) return;
    // Stepping drops any digits typed so far, so the next digit starts the field afresh.
    dep = 0, dep_spc = false, dep_help = 0;
    const String s = AsString();
    const Integer caret = FCurrentChar;
    if (!InTimePart(caret)) {
        TDateTime date = AsDate();
        const Integer type = FDateSet->CurrentType(caret, s);
        Word y = 0, m = 0, d = 0;
        DecodeDate(date, y, m, d);
        Integer year = y, month = m, day = d;
        if (type >= 1 && type <= 4) {
            date += step;   // the day, or its weekday name
        } else {
            if (type >= 11 && type <= 14) {
                month += step;
                // Only one month over the end is handled, which suits the steps of 1 and -1:
                // December goes up to January of the next year, January down to December of the
                // year before.
                if (month == 13) month = 1, ++year;
                if (month == 0) month = 12, --year;
            } else if (type >= 21 && type <= 24) {
                year += step;
            }
            // The day is cut before encoding, or 31 March stepped down would ask for 31 February
            // and fail.
            day = std::min(day, TStyDateFormat::LastMonthDay(year, month));
            // A year that cannot be encoded reports through DoError and leaves the zero date to be
            // shown.
            if (!TryEncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day), date)) {
                DoError();
                date = 0;
            }
        }
        // With a time behind it, only the date is rendered again; the copy from DateLength on
        // brings the separator and the time along unchanged.
        if (FMaskType == meDate) SetValue(date);
        else SetTextWithSuffix(FDateSet->DateToStr(date) + ::Copy(s, FDateSet->DateLength(s)));
    } else {
        const Integer offset = FTimeSet->SetOffset(FMaskType == meDateTime ? FDateSet->DateLength(s) : 0);
        const Integer type = FTimeSet->CurrentType(caret, s);
        const Integer start = FTimeSet->CurrentStart(caret, s), length = FTimeSet->CurrentLength(caret, s);
        FTimeSet->SetOffset(offset);
        TDateTime t = AsTime();
        // A time is a fraction of a day, so a step carries into the larger fields: 10:59 plus one
        // minute becomes 11:00.
        if (type == 1 || type == 2) t += step / 24.0;
        else if (type == 11 || type == 12) t += step / 1440.0;
        else if (type == 21 || type == 22) t += step / 86400.0;
        else if (type == 31 && t > 0.040972222222) t += ::Copy(s, start, length) == FTimeSet->AMSign() ? 0.5 : -0.5;
        // Wraps within one day without touching the date: 00:00 less an hour is about -0.042,
        // becomes 0.958 and shows 23:00, while 23:30 plus an hour comes round to 00:30.
        if (t < 0) t += 1;
        t -= std::floor(t);
        if (FMaskType == meTime) SetValue(t);
        else SetTextWithSuffix(::Copy(s, 1, FDateSet->DateLength(s)) + FTimeSet->TimeToStr(t));
    }
    SetCurrentChar(caret);
    // The new text can have fields of another length, such as a longer month name, so the field
    // start is looked up again in it. A start of 0 leaves the caret where it was.
    const String now = AsString();
    if (InTimePart(caret)) {
        const Integer offset = FTimeSet->SetOffset(FMaskType == meDateTime ? FDateSet->DateLength(now) : 0);
        const Integer start = FTimeSet->CurrentStart(caret, now);
        FTimeSet->SetOffset(offset);
        if (start > 0) SetCurrentChar(start);
    } else {
        const Integer start = FDateSet->CurrentStart(caret, now);
        if (start > 0) SetCurrentChar(start);
    }
}

// Reads the value while the text still fits the current format; RestoreDateTime renders it again
// once the format has changed. A text that raises on conversion is saved as 0.
void TStyCustomMaskEdit::FormatChanging(TObject*)
{
    try {
        if (FMaskType == meDate) FSavedDateTime = AsDate();
        else if (FMaskType == meTime) FSavedDateTime = AsTime();
        else if (FMaskType == meDateTime) FSavedDateTime = AsDateTime();
    } catch (const Exception&) {
        FSavedDateTime = 0;
    }
}

void TStyCustomMaskEdit::RestoreDateTime()
{
    if (IsDateOrTime()) SetValue(FSavedDateTime);
}


// ---------------------------------------------------------------- typing into the fields

TStyPatInfo TStyCustomMaskEdit::FieldAt(Integer p, bool& time)
{
    const String s = AsString();
    time = InTimePart(p);
    if (!time) {
        const Integer k = FDateSet->GetPattern(p, s);
        // Pattern numbers start at 1; without one an empty info goes back, which the callers
        // recognise by Type 0.
        return k > 0 ? FDateSet->GetPatInfo(k, s) : TStyPatInfo{};
    }
    const Integer offset = FTimeSet->SetOffset(FMaskType == meDateTime ? FDateSet->DateLength(s) : 0);
    const Integer k = FTimeSet->GetPattern(p, s);
    const TStyPatInfo info = k > 0 ? FTimeSet->GetPatInfo(k, s) : TStyPatInfo{};
    FTimeSet->SetOffset(offset);
    return info;
}

// The caret stays on the start of a field, and the field is selected (with its padding space
// while a one-digit entry waits for its second digit).
void TStyCustomMaskEdit::DoChanges(TStyEditChanges AChanges, Integer At)
{
    TStyCustomEdit::DoChanges(AChanges, At);
    // FPlacingCaret keeps a change raised while the caret is being placed from entering here
    // again.
    if (!AChanges.Contains(euCursorChanged) || !IsDateOrTime() || FPlacingCaret || FText.IsEmpty()) return;
    FPlacingCaret = true;
    // A caret move that does not come from TypeDateTimeDigit ends the entry, so the next digit
    // replaces the field instead of extending it.
    if (!FTypingDigit) dep = 0, dep_spc = false;
    const String s = AsString();
    Integer p = FCurrentChar;
    if (InTimePart(p)) {
        const Integer offset = FTimeSet->SetOffset(FMaskType == meDateTime ? FDateSet->DateLength(s) : 0);
        p = FTimeSet->NearEditPos(p, s);
        FTimeSet->SetOffset(offset);
    } else {
        p = FDateSet->NearEditPos(p, s);
    }
    bool time = false;
    const TStyPatInfo field = FieldAt(p, time);
    // Caret and selection are written directly, not through their setters, and announced by the
    // one NotifyChange below.
    FCurrentChar = p;
    FSelStart = p;
    // End lies just past the field, so the difference is its length. The padding space is outside
    // the field and is added, so that it is selected too.
    FSelLength = field.Type != 0 ? field.End - field.Start + (dep_spc ? 1 : 0) : 0;
    NotifyChange(euTextAppearance);
    FPlacingCaret = false;
}

bool TStyCustomMaskEdit::AcceptDateTimeChar(char16_t ch)
{
    if (FReadOnly) return false;
    const bool time = InTimePart(FCurrentChar);
    if (ch == (time ? FormatSettings.TimeSeparator : FormatSettings.DateSeparator)) {
        SetCurrentChar(NextEditChar());
        return false;
    }
    if (ch < u'0' || ch > u'9') return false;
    bool inTime = false;
    const TStyPatInfo field = FieldAt(FCurrentChar, inTime);
    // The AM/PM sign and weekday names take no digits, nor does a place without a field; there the
    // digit is handed on to the caller.
    const bool other = field.Type == 0 || (inTime && field.Type == 31) || (!inTime && (field.Type == 3 || field.Type == 4));
    if (other) return true;
    TypeDateTimeDigit(ch);
    return false;
}

// Each field takes the digits that can still make a valid number: a day 31 at most, a month 12,
// an hour 23, minutes and seconds 59; another digit starts the field again, padded with a space
// until its second digit comes.  A month shown by name takes its number digit by digit.
void TStyCustomMaskEdit::TypeDateTimeDigit(char16_t d)
{
    bool time = false;
    const TStyPatInfo field = FieldAt(FCurrentChar, time);
    String s = Trim(::Copy(FText, field.Start, field.End - field.Start));
    // The old padding is remembered before the flag is cleared, because the replacement below must
    // cover that space as well.
    const bool padded = dep_spc;
    dep_spc = false;
    ++dep;
    // The first digit after arriving in a field discards what it held.
    if (dep == 1) s = String();
    // A lone digit is completed if the pair is valid; a full pair shifts left if its second digit
    // and the new one are valid; otherwise the digit starts again with padding. For a day, 1 then
    // 5 gives 15, and a further 2 gives "2 " because 52 is no day; 12 followed by 3 gives 23.
    auto twoDigits = [&](auto firstOk, auto secondOk) {
        if (s.Length() == 1 && firstOk(s[1], d)) s += d;
        else if (s.Length() == 2 && secondOk(s[1], s[2], d)) s = String::FromChar(s[2]) + d;
        else s = String::FromChar(d) + u' ', dep_spc = true;
    };
    const Integer type = field.Type;
    if (!time && (type == 1 || type == 2)) {
        twoDigits([](char16_t a, char16_t c) { return (a >= u'0' && a <= u'2') || (a == u'3' && c <= u'1'); },
                  [](char16_t, char16_t b, char16_t c) { return (b >= u'0' && b <= u'2') || (b == u'3' && c <= u'1'); });
    } else if (!time && (type == 11 || type == 12)) {
        // A full month shifts only from 01 or 00: 01 followed by 2 becomes 12, whereas 11 followed
        // by 2 starts again as "2 ".
        twoDigits([](char16_t a, char16_t c) { return a == u'0' || (a == u'1' && c <= u'2'); },
                  [](char16_t a, char16_t b, char16_t c) { return a == u'0' && b < u'2' && c <= u'2'; });
    } else if (!time && (type == 13 || type == 14)) {
        const Integer digit = d - u'0';
        // Odd digits choose a month directly, and an even one after a 1 adds to ten: 1 shows
        // January, then 2 shows December. After 4, a 5 simply shows May. The clamp keeps the index
        // within the twelve names.
        dep_help = (dep - 1) % 2 == 0 ? digit : dep_help == 1 ? 10 + digit : digit;
        dep_help = std::clamp(dep_help, 1, 12);
        s = type == 13 ? FormatSettings.ShortMonthNames[dep_help] : FormatSettings.LongMonthNames[dep_help];
    } else if (!time) {
        // A year grows to four digits; a fifth starts it again, so 2024 followed by 1 becomes 1.
        if (s.Length() <= 3) s += d;
        else s = String::FromChar(d), dep = 1;
    } else if (type == 1 || type == 2) {
        twoDigits([](char16_t a, char16_t c) { return a < u'2' || (a == u'2' && c < u'4'); },
                  [](char16_t, char16_t b, char16_t c) { return b < u'2' || (b == u'2' && c <= u'3'); });
    } else {
        // A full pair shifts only behind a leading zero: 05 followed by 9 becomes 59, but 45
        // followed by 3 starts again as "3 ".
        twoDigits([](char16_t a, char16_t) { return a <= u'5'; },
                  [](char16_t a, char16_t b, char16_t) { return a == u'0' && b <= u'5'; });
    }
    // Stays set until after EndUpdate, as the caret changes made here reach DoChanges, which would
    // otherwise reset dep and dep_spc and lose the entry.
    FTypingDigit = true;
    BeginUpdate();
    SetSelStart(field.Start);
    SetSelLength(field.End - field.Start + (padded ? 1 : 0));
    // Forced overwriting is off only while the selected field is replaced; the former setting is
    // then put back.
    const bool overwrite = FForceOverwriteMode;
    FForceOverwriteMode = false;
    SetSelText(s);
    FForceOverwriteMode = overwrite;
    // The caret returns to the field's start so that the next digit goes into the same field.
    SetCurrentChar(field.Start);
    EndUpdate();
    FTypingDigit = false;
}
