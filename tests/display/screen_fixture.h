// A fresh screen on a headless machine for each test, and a look at the
// back buffer's pixels.
#pragma once

#include <gtest/gtest.h>

#include "display/font.h"
#include "display/screen.h"
#include "pc/headless/headless_backend.h"

class ScreenFixture : public ::testing::Test {
protected:
    pc::HeadlessBackend machine;
    void SetUp() override {
        pc::useBackend(&machine);
        display::resetScreen();
    }
    void TearDown() override {
        display::resetScreen();
        pc::useBackend(nullptr);
    }
    static uint8_t px(int x, int y) {
        return display::backBuffer()[static_cast<size_t>(y) * display::kScreenWidth + x];
    }
};
