// A model whose texts hold every byte its file can hold: the whole of Windows-1252, the five bytes
// it leaves undefined, controls and NUL, and backslashes before what reads as an escape.  Opened,
// its texts shown in the dialogs (controls by their escapes), the dialogs closed with OK without
// a change and the model saved, the file holds the same bytes in its texts.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/tests/window/AppTestEnvironment.h"
#include "app/tests/window/DialogTestSupport.h"
#include "engine/Fichier.h"
#include "platform/stdctrls/ListBox.h"

using namespace std::string_literals;

namespace {

// The model's texts, as bytes.
std::vector<std::string> TextBytes(const TParametres& m)
{
    const TInformations& i = m.Infos;
    std::vector<std::string> texts{i.Titre.Bytes(),     i.Barrage.Bytes(),  i.Compagnie.Bytes(), i.Adresse.Bytes(),
                                   i.Ingenieur.Bytes(), i.Createur.Bytes(), i.Commentaires.Bytes()};
    for (Integer k = 1; k <= m.NJointMaterials; ++k) texts.push_back(m.JointMaterials[k].nom.Bytes());
    return texts;
}

}  // namespace

TEST(ModelTextBytes, EveryByteOfAModelsTextsOpensShowsAndSavesBackThroughTheDialogs)
{
    TRunningProgram program;
    TDamFileHostHeadless reader;
    LectureFichier1_0(reader, program.Sample());
    TParametres model = reader.Model;
    // the bytes 0x20 to 0xFF in three lines and in the comments, between controls and line breaks
    std::string bytes[3], all;
    for (int b = 0x20; b <= 0xFF; ++b) {
        bytes[(b - 0x20) / 80] += static_cast<char>(b);
        all += static_cast<char>(b);
    }
    TInformations& i = model.Infos;
    i.Titre.AssignBytes(bytes[0]);
    i.Barrage.AssignBytes(bytes[1]);
    i.Compagnie.AssignBytes(bytes[2]);
    i.Adresse.AssignBytes("\x00\x01\x09\x0A\x0D\x1B\x7F \x81\x8D\x8F\x90\x9D"s);
    i.Ingenieur.AssignBytes("C:\\Dams \\x0A \\\n \\\\\x00 end\\"s);
    i.Createur.AssignBytes("Zapora A\nZapora B\r\n"s);
    i.Commentaires.AssignBytes("\x00\x09\r\n"s + all + "\r\n\r \n\\x0D"s);
    model.JointMaterials[1].nom.AssignBytes("\x81\x00\x0A\\\x0A\x9D\xFF"s);
    const std::vector<std::string> written = TextBytes(model);
    const String file = program.InFolder("bytes.dam");
    ASSERT_TRUE(SaveModelFile(file, model));
    TestAnswerNextFileDialog({file});
    program.Main()->FileOpenItem->Click();
    TMDIChild* d = program.Active();
    ASSERT_EQ(TextBytes(d->Param), written);

    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(DialogControl<TEdit>(form, "EditLocation")->Text(),
                  String("\\x00\\x01\\x09\\x0A\\x0D\\x1B\\x7F \\u0081\\u008D\\u008F\\u0090\\u009D"));
        EXPECT_EQ(DialogControl<TEdit>(form, "EditEngineer")->Text(), String("C:\\Dams \\\\x0A \\\\\\x0A \\\\\\\\\\x00 end\\"));
        EXPECT_EQ(DialogControl<TMemo>(form, "MemoComments")->Text(),
                  String("\\x00\t\r\n") + FieldText(String(Cp1252ToUtf16(all)), true) + "\r\n\\x0D \\x0A\\\\x0D");
        DialogScreenshot(form, "informations-controls");
        ClickButton(form, "OKButton");
    });
    d->GeneralInformation1->Click();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* list = DialogControl<TListBox>(form, "ListBox");
        EXPECT_EQ(list->Items()[0], String("\\u0081\\x00\\x0A\\\\\\x0A\\u009D\u00FF"));
        TestClick(list, 5, 5);
        TestAnswerNextModal([&](TCustomForm* editor) {
            EXPECT_EQ(DialogControl<TEdit>(editor, "EditName")->Text(), list->Items()[0]);
            ClickButton(editor, "OKButton");
        });
        ClickButton(form, "ButtonChange");
        ClickButton(form, "OKButton");
    });
    d->LiftJointsMaterials1->Click();
    EXPECT_TRUE(TestMessageBoxes().empty());
    EXPECT_TRUE(d->Param.Donnees.Contains(daChanged));
    program.Main()->FileSaveItem->Click();
    TestProcess();

    TDamFileHostHeadless saved;
    LectureFichier1_0(saved, file);
    ASSERT_TRUE(saved.ProceedFlag());
    EXPECT_EQ(TextBytes(saved.Model), written);
}
