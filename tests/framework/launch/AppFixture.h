#pragma once
// A headless app whose scene is the active one, driven frame by frame.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/App.h"
#include "engine/platform/headless/HeadlessPlatform.h"

struct AppFixture : ::testing::Test {
    eng::HeadlessPlatform* platform = nullptr;
    std::unique_ptr<eng::App> app;

    AppFixture() {
        eng::AppConfig config;
        config.headless = true;
        config.seed = 1;
        auto p = std::make_unique<eng::HeadlessPlatform>();
        platform = p.get();
        app = std::make_unique<eng::App>(config, std::move(p));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
};
