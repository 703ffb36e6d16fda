// The Monte-Carlo output options on the test driver: the joint list and its mapping to the
// stored joint, the save boxes with their file names, the intervals' limits and what OK stores.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "analysis/StatisticOptions.h"
#include "analysis/tests/StudyTestSupport.h"
#include "analysis/tests/window/AnalysisWindowTestSupport.h"

namespace {

// A model of 3 lift joints at 10, 20.5 and 31.25 above a base joint at 0.
TStatisticOptionsDlg* ThreeJointWindow(const TStatistiques& st)
{
    auto* window = CreateForm<TStatisticOptionsDlg>(Application);
    window->Statistiques = st;
    window->NJoints = 3;
    window->Joint.Elev.SetLength(4);
    const double elevations[4] = {0, 10, 20.5, 31.25};
    for (int j = 0; j < 4; ++j) window->Joint.Elev[j] = elevations[j];
    return window;
}

TStatistiques Settings()
{
    TStatistiques st;
    for (int q = 1; q <= 11; ++q) st.Resultats[q] = q >= 6;
    st.OutputJoint = 0;
    st.nPoints = 60;
    st.SauverParametres = true;
    st.SauverResultats = false;
    st.SauverInputCDF = true;
    st.SauverOutPutCDF = false;
    st.FichierInput = "Statistic.in";
    st.FichierOutput = "Statistic.out";
    st.FichierInCDF = "PDF_CDF.in";
    st.FichierOutCDF = "PDF_CDF.out";
    return st;
}

// Shows the window, runs `act` inside its showing; answers the settings the window holds after.
TStatistiques WithWindow(TStatisticOptionsDlg* window, const std::function<void(TStatisticOptionsDlg*)>& act,
                         TModalResult* result = nullptr)
{
    TestAnswerNextModal([&](TCustomForm*) {
        TestProcess();
        act(window);
        if (window->ModalResult() == mrNone) window->Close();
    });
    const TModalResult r = window->ShowModal();
    if (result) *result = r;
    TStatistiques after = window->Statistiques;
    delete window;
    TestProcess();
    return after;
}

TEST(StatisticOptions, OpensOnTheSettingsWithTheJointsListed)
{
    WithWindow(ThreeJointWindow(Settings()), [](TStatisticOptionsDlg* w) {
        EXPECT_EQ(w->Caption(), "Probabilistic Analyses - Output Options");
        for (int q = 1; q <= 11; ++q) EXPECT_EQ(w->CheckBoxes[q]->Checked(), q >= 6) << q;
        EXPECT_EQ(w->EditDivisions->Value(), 60);
        EXPECT_TRUE(w->FileOpenEditInput->Enabled());
        EXPECT_FALSE(w->FileOpenEditoutput->Enabled());
        EXPECT_TRUE(w->FichierInCDF->Enabled());
        EXPECT_FALSE(w->FichierOutCDF->Enabled());
        EXPECT_EQ(w->FichierOutCDF->FileName(), "PDF_CDF.out");
        ASSERT_EQ(w->ComboJoint->Items().Count(), 4);
        EXPECT_EQ(w->ComboJoint->Items()[0], "#1  Elev.     10.000");
        EXPECT_EQ(w->ComboJoint->Items()[1], "#2  Elev.     20.500");
        EXPECT_EQ(w->ComboJoint->Items()[2], "#3  Elev.     31.250");
        EXPECT_EQ(w->ComboJoint->Items()[3], "#4  Base joint");
        EXPECT_EQ(w->ComboJoint->ItemIndex(), 3);   // the base joint
        EXPECT_FALSE(w->Button1->Visible());
    });
}

// The last entry stores the base joint (0), the first lift joint 1; OK stores boxes, intervals and
// names, a name of 255 characters whole.
TEST(StatisticOptions, OkStoresTheChoices)
{
    const String longName = String(std::string(255, 'x').c_str());
    struct Case {
        Integer entry, joint;
    };
    for (const Case c : {Case{0, 1}, Case{2, 3}, Case{3, 0}}) {
        TModalResult result = mrNone;
        const TStatistiques after = WithWindow(ThreeJointWindow(Settings()), [&](TStatisticOptionsDlg* w) {
            w->ComboJoint->SetFocus();
            TestPressKey(w->ComboJoint, VK_HOME);
            for (Integer i = 0; i < c.entry; ++i) TestPressKey(w->ComboJoint, VK_DOWN);
            TestClick(w->CheckBoxes[1], 4, 8);
            w->EditDivisions->SetValue(75);
            w->FileOpenEditInput->SetText(longName);
            TestClick(w->ButtonOk, 4, 4);
        }, &result);
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(after.OutputJoint, c.joint) << c.entry;
        EXPECT_TRUE(after.Resultats[1]);
        EXPECT_EQ(after.nPoints, 75);
        EXPECT_EQ(after.FichierInput.ToString(), longName);
    }
}

// A save box enables its name and sets its flag at once; the spin edit keeps 25..250.
TEST(StatisticOptions, SaveBoxesAndIntervals)
{
    TStatistiques st = Settings();
    st.nPoints = 10;
    const TStatistiques after = WithWindow(ThreeJointWindow(st), [](TStatisticOptionsDlg* w) {
        EXPECT_EQ(w->EditDivisions->Value(), 25);
        TestClick(w->CheckBoxSaveOutput, 4, 8);
        EXPECT_TRUE(w->FileOpenEditoutput->Enabled());
        EXPECT_TRUE(w->Statistiques.SauverResultats);
        TestClick(w->CheckBoxSaveInput, 4, 8);
        EXPECT_FALSE(w->FileOpenEditInput->Enabled());
        EXPECT_FALSE(w->Statistiques.SauverParametres);
        w->EditDivisions->SetValue(300);
        EXPECT_EQ(w->EditDivisions->Value(), 250);
        TestClick(w->ButtonCancel, 4, 4);
    });
    // The window's copy holds the flags; Cancel leaves the rest as it was.
    EXPECT_TRUE(after.SauverResultats);
    EXPECT_EQ(after.nPoints, 10);
}

// A number of intervals typed outside 25..250 stays as typed; OK is refused with the warning that
// names the field, and the number corrected is stored.
TEST(StatisticOptions, IntervalsTypedOutOfTheRangeAreRefused)
{
    TestClearMessageBoxes();
    TModalResult result = mrNone;
    const TStatistiques after = WithWindow(ThreeJointWindow(Settings()), [](TStatisticOptionsDlg* w) {
        w->EditDivisions->SetFocus();
        w->EditDivisions->SelectAll();
        TestTypeText(w->EditDivisions, "300");
        TestAnswerNextMessageBox(mrOk);
        TestPressKey(w->EditDivisions, VK_RETURN);   // the default button, OK
        EXPECT_EQ(w->ModalResult(), mrNone);
        EXPECT_EQ(w->EditDivisions->Text(), "300");
        EXPECT_TRUE(w->EditDivisions->Focused());
        TestTypeText(w->EditDivisions, "200");
        TestClick(w->ButtonOk, 4, 4);
    }, &result);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(after.nPoints, 200);
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, "Number of intervals for PDF and CDF: Intervals = 300 is not between 25 and 250.");
}

// A file name the model cannot keep (its file keeps names in Windows-1252, in 255 bytes): a
// Latin-1 name from an old archive, a Greek one, one of 256 characters, and one typed with the
// escape of a byte no name holds, a NUL or a "/". OK is refused with an error naming it as it is
// (as it was typed), and nothing is stored; a name of Windows-1252 letters is kept as chosen, and
// one the field shows with escapes is the name of those bytes.
TEST(StatisticOptions, ANameTheModelCannotKeepIsRefused)
{
    const String tooLong = "/dams/" + String(std::string(247, 'x').c_str()) + ".in";   // 256 characters
    const struct {
        String Name;    // in the field
        bool Kept;
        const char* Why;
        String Shown;   // in the message
    } cases[] = {{String(std::string("/dams/Barrage_\xC9t\xE9.in")), false, "a model spells the names of its files in Windows-1252 only",
                  "/dams/Barrage_\\xC9t\\xE9.in"},
                 {"/dams/Barrage_\\xC9t\\xE9.in", false, "a model spells the names of its files in Windows-1252 only",
                  "/dams/Barrage_\\xC9t\\xE9.in"},
                 {"/dams/\u03A9mega.in", false, "a model spells the names of its files in Windows-1252 only", "/dams/\u03A9mega.in"},
                 {tooLong, false, "a model keeps names of at most 255 characters", tooLong},
                 {"/dams/nul\\x00.in", false, "no file name can hold \\x00", "/dams/nul\\x00.in"},
                 {"/dams/a\\x2Fb.in", false, "no file name can hold \\x2F", "/dams/a\\x2Fb.in"},
                 {"/dams/Barrage_\u00C9t\u00E9.in", true, "", ""}};
    for (const auto& c : cases) {
        TestClearMessageBoxes();
        TModalResult result = mrNone;
        const TStatistiques after = WithWindow(ThreeJointWindow(Settings()), [&](TStatisticOptionsDlg* w) {
            w->FichierOutCDF->SetText(c.Name);
            if (!c.Kept) TestAnswerNextMessageBox(mrOk);
            TestClick(w->ButtonOk, 4, 4);
            EXPECT_EQ(w->ModalResult(), c.Kept ? mrOk : mrNone) << c.Name;
        }, &result);
        EXPECT_EQ(after.FichierOutCDF.ToString(), c.Kept ? c.Name : String("PDF_CDF.out")) << c.Name;
        ASSERT_EQ(TestMessageBoxes().size(), c.Kept ? 0u : 1u) << c.Name;
        if (!c.Kept) {
            EXPECT_EQ(TestMessageBoxes()[0].Text, "The model cannot keep the file name " + c.Shown + ": " + c.Why + ". Choose another name.");
        }
    }
}

// Below each file name the window shows the file the run writes, in full: a relative name from
// the model's folder (not the current one), "\" read as "/"; each follows its name as it changes,
// and its save box. OK makes the files of the checked rows the user's choice.
TEST(StatisticOptions, EachFileNameShowsTheFileTheRunWritesInFull)
{
    ScratchFolder folder;
    const std::filesystem::path here = folder.Path();
    TStatistiques st = Settings();
    st.FichierInput = "Statistic.in";
    st.FichierOutput = "..\\escape.out";
    st.FichierInCDF = "C:\\Dams\\pdf.in";
    st.FichierOutCDF = "/srv/reviews/pdf.out";
    TStatisticOptionsDlg* window = ThreeJointWindow(st);
    window->StudyFiles.Folder = folder.Path();
    std::vector<String> chosen;
    WithWindow(window, [&](TStatisticOptionsDlg* w) {
        const struct {
            TLabel* Path;
            std::string Shown;
            bool Saved;
        } rows[] = {{w->LabelInputPath, (here / "Statistic.in").string(), true},
                    {w->LabelOutputPath, (here.parent_path() / "escape.out").string(), false},
                    {w->LabelInCDFPath, (here / "C:" / "Dams" / "pdf.in").string(), true},
                    {w->LabelOutCDFPath, "/srv/reviews/pdf.out", false}};
        for (const auto& r : rows) {
            EXPECT_EQ(r.Path->Caption().ToUtf8(), r.Shown);
            EXPECT_EQ(r.Path->Hint().ToUtf8(), r.Shown);
            EXPECT_EQ(r.Path->Enabled(), r.Saved) << r.Shown;
        }
        w->FileOpenEditoutput->SetText("results/run 2.out");
        EXPECT_EQ(w->LabelOutputPath->Caption().ToUtf8(), (here / "results" / "run 2.out").string());
        // a name typed as it shows shows so in full, whole in the status line, and its hint reads
        // back as it (a backslash, in a model's name of a file, is a folder's end)
        for (const char* name : {"R\\xE9sultats.out", "new\\x0Aline.out", "a\\u202Eb.out", "a|b.out", "trail.out\\x20"}) {
            w->FileOpenEditoutput->SetText(name);
            const String hint = w->LabelOutputPath->Hint();
            EXPECT_EQ(w->LabelOutputPath->Caption().ToUtf8(), here.string() + "/" + name);
            EXPECT_EQ(GetLongHint(hint), w->LabelOutputPath->Caption()) << name;
            EXPECT_EQ(NameOfShown(GetShortHint(hint)), NameOfShown(w->LabelOutputPath->Caption())) << name;
        }
        TestClick(w->CheckBoxSaveOutput, 4, 8);
        EXPECT_TRUE(w->LabelOutputPath->Enabled());
        TestClick(w->CheckBoxSaveInput, 4, 8);
        EXPECT_FALSE(w->LabelInputPath->Enabled());
        w->FileOpenEditoutput->SetText("../chosen.out");
        TestClick(w->ButtonOk, 4, 4);
        chosen = w->StudyFiles.Chosen;
    });
    EXPECT_EQ(chosen, (std::vector<String>{String((here / "C:" / "Dams" / "pdf.in").string()),
                                           String((here.parent_path() / "chosen.out").string())}));
}

// Enter reaching the window itself (no control previews it away) moves to the next control.
TEST(StatisticOptions, EnterAtTheWindowMovesToTheNextControl)
{
    WithWindow(ThreeJointWindow(Settings()), [](TStatisticOptionsDlg* w) {
        Word key = VK_RETURN;
        w->CheckBoxes[1]->SetFocus();
        w->FormKeyDown(w, key, {});
        TestProcess();
        EXPECT_EQ(key, 0);
        EXPECT_EQ(w->ActiveControl(), w->CheckBoxes[2]);
    });
}

}  // namespace
