// A fresh screen on a headless machine for each test, and a look at the
// back buffer's pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "display/font.h"
#include "display/screen.h"
#include "pc/headless/headless_backend.h"

class ScreenFixture : public ::testing::Test {
protected:
    pc::HeadlessBackend machine;
    const std::unique_ptr<display::Screen> ownScreen = std::make_unique<display::Screen>();
    display::Screen& screen = *ownScreen;
    void SetUp() override { pc::useBackend(&machine); }
    void TearDown() override { pc::useBackend(nullptr); }
    uint8_t px(int x, int y) const { return screen.pixels()[static_cast<size_t>(y) * display::kScreenWidth + x]; }
};
