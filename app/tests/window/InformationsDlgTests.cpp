// The general-information dialog opened from the document window on the sample model.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/InformationsDlg.h"
#include "app/tests/window/DialogTestSupport.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/rtl/DateUtils.h"
#include "platform/testing/InputMethod.h"
#include "app/tests/window/AppTestEnvironment.h"

TEST(InformationsDlg, OkStoresTheEditedTextsAndMarksTheModelChanged)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    const TParametres before = d->Param;
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(form->Caption(), String("General Informations"));
        EXPECT_EQ(form->HelpContext(), 500);
        auto* title = DialogControl<TEdit>(form, "EditTitle");
        EXPECT_EQ(title->Text(), before.Infos.Titre.ToString());
        DialogScreenshot(form, "informations");
        EnterText(title, "Spillway review");
        EnterText(DialogControl<TEdit>(form, "EditEngineer"), "A. Tremblay");
        DialogControl<TDateTimePicker>(form, "DateTimePicker")->SetDate(EncodeDate(2026, 12, 10));
        ClickButton(form, "OKButton");
    });
    d->GeneralInformation1->Click();
    EXPECT_EQ(d->Param.Infos.Titre.ToString(), String("Spillway review"));
    EXPECT_EQ(d->Param.Infos.Ingenieur.ToString(), String("A. Tremblay"));
    EXPECT_EQ(d->Param.Infos.Barrage, before.Infos.Barrage);
    EXPECT_EQ(d->Param.Infos.date, EncodeDate(2026, 12, 10));
    EXPECT_TRUE(d->Param.Donnees.Contains(daChanged));
    // The dialog itself changes no flag: the results stay valid.
    EXPECT_EQ(d->Param.Donnees.Contains(daAnalysed), before.Donnees.Contains(daAnalysed));
    EXPECT_EQ(CurrentModel.Infos.Titre.ToString(), String("Spillway review"));
}

TEST(InformationsDlg, CancelLeavesTheModelUntouched)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    const TParametres before = d->Param;
    TestAnswerNextModal([&](TCustomForm* form) {
        EnterText(DialogControl<TEdit>(form, "EditTitle"), "Not kept");
        TestPressKey(DialogControl<TEdit>(form, "EditDam"), VK_ESCAPE);   // the cancel button
    });
    d->GeneralInformation1->Click();
    EXPECT_EQ(d->Param.Infos.Titre, before.Infos.Titre);
    EXPECT_FALSE(d->Param.Donnees.Contains(daChanged));
}

TEST(InformationsDlg, EightyCharactersAtMostAndEnterWalksTheFieldsToOk)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    const String eighty(std::u16string(80, u'T'));
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* title = DialogControl<TEdit>(form, "EditTitle");
        EnterText(title, eighty + "X");   // the 81st character is not taken
        EXPECT_EQ(title->Text(), eighty);
        const char* order[] = {"EditTitle", "EditDam", "EditCompany", "EditLocation", "EditEngineer", "EditCreator",
                               "MemoComments", "OKButton"};
        DialogControl<TEdit>(form, order[0])->SetFocus();
        for (int i = 0; i + 1 < 8; ++i) {
            TestPressKey(DialogControl<TWinControl>(form, order[i]), VK_RETURN);
            TestProcess();
            EXPECT_EQ(form->FocusedControl(), DialogControl<TWinControl>(form, order[i + 1])) << order[i];
        }
        // The comments take no line break; Enter on OK closes.
        EXPECT_EQ(Pos("\r", DialogControl<TMemo>(form, "MemoComments")->Text()), 0);
        TestPressKey(DialogControl<TWinControl>(form, "OKButton"), VK_RETURN);
    });
    d->GeneralInformation1->Click();
    EXPECT_EQ(d->Param.Infos.Titre.ToString(), eighty);
}

// Each field refuses a text the model's file cannot keep as it shows it: the box names the field
// by its caption and each character Windows-1252 lacks, the dialog stays open with the focus on
// the field, and Cancel then leaves the model as it was.
TEST(InformationsDlg, EachFieldRefusesATextTheModelCannotKeepNamingTheField)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    const TInformations before = d->Param.Infos;
    const struct {
        const char* field;
        const char* caption;
    } fields[] = {{"EditTitle", "Project"},       {"EditDam", "Dam"},
                  {"EditCompany", "Owner or company"}, {"EditLocation", "Location"},
                  {"EditEngineer", "Engineer"},   {"EditCreator", "Analysis performed by"},
                  {"MemoComments", "Comments"}};
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        for (const auto& f : fields) {
            auto* edit = DialogControl<TCustomEdit>(form, f.field);
            const String shown = edit->Text();
            EnterText(edit, u"Łódź γ≥1");
            TestAnswerNextMessageBox(mrOk);
            ClickButton(form, "OKButton");
            EXPECT_TRUE(form->Modal()) << f.field;
            EXPECT_EQ(form->FocusedControl(), edit) << f.field;
            EXPECT_EQ(TestMessageBoxes().back().Text,
                      "The model cannot keep the text of " + String(f.caption) +
                          u": a model spells its texts in Windows-1252 only, which has no Ł, ź, γ or ≥. Change the text.");
            EXPECT_EQ(TestMessageBoxes().back().Icon, TMessageBoxIcon::Warning);
            edit->SetText(shown);
        }
        ClickButton(form, "CancelButton");
    });
    d->GeneralInformation1->Click();
    EXPECT_EQ(TestMessageBoxes().size(), 7u);
    for (const auto& [now, was] : {std::pair{&d->Param.Infos.Titre, &before.Titre}, {&d->Param.Infos.Barrage, &before.Barrage},
                                   {&d->Param.Infos.Compagnie, &before.Compagnie}, {&d->Param.Infos.Adresse, &before.Adresse},
                                   {&d->Param.Infos.Ingenieur, &before.Ingenieur}, {&d->Param.Infos.Createur, &before.Createur}})
        EXPECT_EQ(now->Bytes(), was->Bytes());
    EXPECT_EQ(d->Param.Infos.Commentaires, before.Commentaires);
    EXPECT_FALSE(d->Param.Donnees.Contains(daChanged));
}

// What Windows-1252 spells is kept as the field shows it: its signs and accented letters, a letter
// typed as a letter and a combining mark (as the letter), a line break pasted into a line (as the
// blank the line shows), and no more of 300 pasted characters than the comments hold.
TEST(InformationsDlg, OkKeepsEachTextAsItsFieldShowsIt)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    const String pasted(std::u16string(300, u'c'));
    String comments;
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* title = DialogControl<TEdit>(form, "EditTitle");
        title->SetFocus();
        title->SelectAll();
        Clipboard().SetAsText("Zapora A\nZapora B");
        TestPressKey(title, 'V', {ssCtrl});
        EXPECT_EQ(title->Text(), String("Zapora A Zapora B"));
        EnterText(DialogControl<TEdit>(form, "EditDam"), u"Cafe\u0301 € — ³ \\x0A C:\\Dams");
        auto* memo = DialogControl<TMemo>(form, "MemoComments");
        memo->SetFocus();
        memo->SelectAll();
        Clipboard().SetAsText(pasted);
        TestPressKey(memo, 'V', {ssCtrl});
        comments = memo->Text();
        ClickButton(form, "OKButton");
    });
    d->GeneralInformation1->Click();
    EXPECT_TRUE(TestMessageBoxes().empty());
    EXPECT_EQ(d->Param.Infos.Titre.ToString(), String("Zapora A Zapora B"));
    EXPECT_EQ(d->Param.Infos.Barrage.Bytes(), std::string("Caf\xE9 \x80 \x97 \xB3 \x0A C:\\Dams"));
    EXPECT_EQ(comments, String(std::u16string(255, u'c')));
    EXPECT_EQ(d->Param.Infos.Commentaires.ToString(), comments);
    EXPECT_TRUE(d->Param.Donnees.Contains(daChanged));
}

// Lines pasted into the comments from a desktop whose programs end them with LF alone (or CR, or
// CR LF), or committed by an input method, are the comments' lines: shown as lines, stored with
// the model's CR LF, and shown as the same lines when the dialog opens again.  A tab pasted into
// a line (a spreadsheet cell's copy) is the blank the line shows, and stays one.
TEST(InformationsDlg, PastedLinesAreStoredAsTheCommentsLinesAndATabInALineAsABlank)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    Integer shownLines = 0;
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* memo = DialogControl<TMemo>(form, "MemoComments");
        memo->SetFocus();
        memo->SelectAll();
        Clipboard().SetAsText("Uwagi:\nlinia druga\rtrzecia\r\n");
        TestPressKey(memo, 'V', {ssCtrl});
        TestCommitInputMethodText(memo, "czwarta\nremarque \xC3\xA9");
        shownLines = memo->Lines().Count();
        auto* title = DialogControl<TEdit>(form, "EditTitle");
        title->SetFocus();
        title->SelectAll();
        Clipboard().SetAsText("Dam\t1");
        TestPressKey(title, 'V', {ssCtrl});
        ClickButton(form, "OKButton");
    });
    d->GeneralInformation1->Click();
    EXPECT_TRUE(TestMessageBoxes().empty());
    EXPECT_EQ(shownLines, 5);
    EXPECT_EQ(d->Param.Infos.Commentaires.Bytes(), std::string("Uwagi:\r\nlinia druga\r\ntrzecia\r\nczwarta\r\nremarque \xE9"));
    EXPECT_EQ(d->Param.Infos.Titre.Bytes(), std::string("Dam 1"));
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* memo = DialogControl<TMemo>(form, "MemoComments");
        EXPECT_EQ(memo->Text(), String("Uwagi:\r\nlinia druga\r\ntrzecia\r\nczwarta\r\nremarque \xC3\xA9"));
        EXPECT_EQ(memo->Lines().Count(), 5);
        EXPECT_EQ(DialogControl<TEdit>(form, "EditTitle")->Text(), String("Dam 1"));
        ClickButton(form, "CancelButton");
    });
    d->GeneralInformation1->Click();
}

// A refusal names each character so that the user finds it: ř pasted as r and a combining caron
// (as a PDF gives it) as the letter, not the caron drawn alone; a narrow no-break space (French
// typing, the thousands of pl, fr and ru) and a thin space by their escapes and names.
TEST(InformationsDlg, ARefusalNamesAMarkWithItsLetterAndAnInvisibleSpaceByItsEscapeAndName)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    const struct {
        const char* Field;
        const char* Caption;
        String Pasted;
        String Named;
    } cases[] = {
        {"EditDam", "Dam", u"Zapora Hr\u030Cebec", u"r\u030C"},
        {"EditLocation", "Location", u"Barrage\u202F: 12\u202F500 m", u"\\u202F, a narrow no-break space"},
        {"EditTitle", "Project", u"1\u2009000 t", u"\\u2009, a thin space"},
    };
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        for (const auto& c : cases) {
            auto* edit = DialogControl<TEdit>(form, c.Field);
            const String shown = edit->Text();
            edit->SetFocus();
            edit->SelectAll();
            Clipboard().SetAsText(c.Pasted);
            TestPressKey(edit, 'V', {ssCtrl});
            TestAnswerNextMessageBox(mrOk);
            ClickButton(form, "OKButton");
            EXPECT_EQ(form->FocusedControl(), edit) << c.Field;
            edit->SetText(shown);
        }
        ClickButton(form, "CancelButton");
    });
    d->GeneralInformation1->Click();
    ASSERT_EQ(TestMessageBoxes().size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(TestMessageBoxes()[k].Text, "The model cannot keep the text of " + String(cases[k].Caption) +
                                                  ": a model spells its texts in Windows-1252 only, which has no " + cases[k].Named +
                                                  ". Change the text.")
            << cases[k].Field;
}
