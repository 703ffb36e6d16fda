/*
 * Shows the joint report in an editable memo and serves its file and edit commands. FormShow packs
 * the values handed to the window into a TJointPlotValues and has JointReportLines write the text.
 * From creation to closing, the window holds the application's idle event, whose handler notes the
 * focused memo in ceCurrent for the edit commands to act on.
 */
#include "analysis/Memo.h"

#include "platform/classes/TypInfo.h"
#include "platform/graphics/Clipbrd.h"

TClass TGraphicValue::StaticClass()
{
    static const TMetaClass meta("TGraphicValue", TForm::StaticClass(), NewComponent<TGraphicValue>, [](TMetaClass& m) {
        using C = TGraphicValue;
        // The strings must match the names used in the form description. UpdateEditCommands is not
        // listed because FormCreate attaches it in code.
        TPublished<C>(&m)
            .Method("FormCreate", &C::FormCreate)
            .Method("FormShow", &C::FormShow)
            .Method("FormClose", &C::FormClose)
            .Method("Open1Click", &C::Open1Click)
            .Method("Save1Click", &C::Save1Click)
            .Method("Close1Click", &C::Close1Click)
            .Method("sbtnundoClick", &C::sbtnundoClick)
            .Method("sbtncutClick", &C::sbtncutClick)
            .Method("sbtncopyClick", &C::sbtncopyClick)
            .Method("sbtnpasteClick", &C::sbtnpasteClick)
            .Field("Memo1", &C::Memo1)
            .Field("StatusBar1", &C::StatusBar1)
            .Field("OpenDialog1", &C::OpenDialog1)
            .Field("SaveDialog1", &C::SaveDialog1)
            .Field("MainMenu1", &C::MainMenu1)
            .Field("Open1", &C::Open1)
            .Field("Save1", &C::Save1)
            .Field("Close1", &C::Close1)
            .Field("Undo1", &C::Undo1)
            .Field("Cut1", &C::Cut1)
            .Field("Copy1", &C::Copy1)
            .Field("Paste1", &C::Paste1);
    });
    return &meta;
}

void TGraphicValue::FormCreate(TObject*)
{
    ceCurrent = nullptr;
    // Replaces whatever idle handler the application had; FormClose clears it again.
    Application->OnIdle = TIdleEvent(this, &TGraphicValue::UpdateEditCommands);
}

void TGraphicValue::FormShow(TObject*)
{
    // Uplift and RangeHigh keep their defaults, since the report does not read them.
    TJointPlotValues values;
    values.Values = GValues;
    values.GlobalValues = GlobalValues;
    values.NUplifts = NUplifts;
    values.ShearCurve = ShearCurve;
    values.Checks = Checks;
    for (const String& line : JointReportLines(values, FormatSettings)) Memo1->Lines().Add(line);
}

// Without this the application would go on calling a handler of a closed window.
void TGraphicValue::FormClose(TObject*, TCloseAction&) { Application->OnIdle = TIdleEvent(); }

void TGraphicValue::UpdateEditCommands(TObject*, bool&)
{
    auto* memo = dynamic_cast<TCustomMemo*>(ActiveControl());
    // When the focus moves to another kind of control, ceCurrent keeps the last memo while all
    // four commands are disabled.
    if (memo) ceCurrent = memo;
    const bool selection = memo && memo->SelLength() > 0;
    Cut1->SetEnabled(selection);
    Copy1->SetEnabled(selection);
    Paste1->SetEnabled(memo && Clipboard().HasFormat(CF_TEXT));
    Undo1->SetEnabled(memo && memo->CanUndo());
}

// The report's text files are UTF-8, so that every character of the memo is kept; a file of an
// older editor, whose bytes are no UTF-8, is read as Windows-1252.
void TGraphicValue::Open1Click(TObject*)
{
    // Cancelling the dialog leaves the memo untouched.
    if (OpenDialog1->Execute()) Memo1->Lines().LoadFromFile(OpenDialog1->FileName(), TEncoding::UTF8OrDefault);
}

void TGraphicValue::Save1Click(TObject*)
{
    if (SaveDialog1->Execute()) Memo1->Lines().SaveToFile(SaveDialog1->FileName(), TEncoding::UTF8OrDefault);
}

void TGraphicValue::Close1Click(TObject*) { Close(); }

void TGraphicValue::sbtnundoClick(TObject*)
{
    // ceCurrent is null until an idle pass has found a memo focused, hence the test here and in
    // the next three handlers.
    if (ceCurrent) ceCurrent->Undo();
}

void TGraphicValue::sbtncutClick(TObject*)
{
    if (ceCurrent) ceCurrent->CutToClipboard();
}

void TGraphicValue::sbtncopyClick(TObject*)
{
    if (ceCurrent) ceCurrent->CopyToClipboard();
}

void TGraphicValue::sbtnpasteClick(TObject*)
{
    if (ceCurrent) ceCurrent->PasteFromClipboard();
}
