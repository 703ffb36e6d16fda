#pragma once
// Starts the application once for a window test program, before its first test.
#include <gtest/gtest.h>

#include "app/tests/window/AppTestSupport.h"

struct TAppTestEnvironment : ::testing::Environment {
    void SetUp() override { AppTestInitialize(); }
};
inline const auto* const AppTestEnvironment = ::testing::AddGlobalTestEnvironment(new TAppTestEnvironment);
