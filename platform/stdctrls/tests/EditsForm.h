#pragma once
// A shown form with a native edit and memo, for the tests of what they take and give back.
#include <gtest/gtest.h>

#include "platform/forms/Forms.h"
#include "platform/stdctrls/Edits.h"
#include "platform/testing/Driver.h"

// A 200 x 24 edit at (10, 10) and a 200 x 100 memo at (10, 50); a click at (190, 10) falls after
// a short text in either.
struct EditsForm : ::testing::Test {
    TForm* Form = nullptr;
    TEdit* Edit = nullptr;
    TMemo* Memo = nullptr;
    void SetUp() override
    {
        TestInitialize();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 320, 200);
        Edit = new TEdit(Form);
        Edit->SetBounds(10, 10, 200, 24);
        Edit->SetParent(Form);
        Memo = new TMemo(Form);
        Memo->SetBounds(10, 50, 200, 100);
        Memo->SetParent(Form);
        Form->Show();
        TestProcess();
    }
    void TearDown() override
    {
        delete Form;
        TestProcess();
    }
};
