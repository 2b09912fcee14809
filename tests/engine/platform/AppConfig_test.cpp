// The command line as a new user meets it: every refused argument is one sentence that names
// the option, says what it takes and points to --help; good values land in the config.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/AppConfig.h"
#include "engine/platform/WindowOptions.h"

namespace {

using eng::AppConfig;

// A config declared the way the game declares its own: a window, a value option and a flag.
AppConfig GameLikeConfig() {
    AppConfig c;
    c.appName = "Tester";
    // Options have to be declared before Parse runs, because a name it does not know is refused;
    // this call is what makes --window and --fullscreen known.
    eng::DeclareWindowOptions(c);
    AppConfig::ExtraOption lang;
    lang.name = "lang";
    lang.help = "language";
    // The user meets this name twice: as "--lang CODE" in the help and as "expected CODE" when the
    // value is missing.
    lang.valueName = "CODE";
    c.extras.push_back(lang);
    return c;
}

// Puts a program path in front because Parse takes a whole argv, whose first entry is not an
// option. The vector is a copy, so the insert leaves the caller's list alone, while the config is
// filled in place.
AppConfig::ParseResult ParseArgs(AppConfig& c, std::vector<const char*> args) {
    args.insert(args.begin(), "/usr/games/tester");
    return c.Parse(static_cast<int>(args.size()), args.data());
}

// A command line without its program name, and the exact text it must be refused with, final
// newline included.
struct RefusedCase {
    std::vector<const char*> args;
    std::string message;  // the whole line
};

TEST(AppConfig, EveryRefusedArgumentIsOneSentenceNamingTheOptionAndHelp) {
    // An argument that starts with two dashes is not taken as a value, so --frames before
    // --headless "got nothing", while -3 is taken and then refused for its range. 4294967296 is
    // 2^32, one more than a 32-bit seed can hold, and 1e999 is too large for a double. When a
    // value follows an equals sign, the message names the bare option, as for --bogus=1.
    const std::vector<RefusedCase> cases = {
        {{"--frames", "abc"},
         "--frames: expected a whole number of frames (0 or more), got 'abc'; see --help\n"},
        {{"--frames", "-3"},
         "--frames: expected a whole number of frames (0 or more), got '-3'; see --help\n"},
        {{"--frames", "2.5"},
         "--frames: expected a whole number of frames (0 or more), got '2.5'; see --help\n"},
        {{"--frames"},
         "--frames: expected a whole number of frames (0 or more), got nothing; see --help\n"},
        {{"--frames", "--headless"},
         "--frames: expected a whole number of frames (0 or more), got nothing; see --help\n"},
        {{"--speed", "0"}, "--speed: expected a number greater than 0, got '0'; see --help\n"},
        {{"--speed", "-1"}, "--speed: expected a number greater than 0, got '-1'; see --help\n"},
        {{"--speed", "inf"}, "--speed: expected a number greater than 0, got 'inf'; see --help\n"},
        {{"--speed", "nan"}, "--speed: expected a number greater than 0, got 'nan'; see --help\n"},
        {{"--speed=fast"}, "--speed: expected a number greater than 0, got 'fast'; see --help\n"},
        {{"--seconds", "-1"},
         "--seconds: expected a number of seconds (0 or more), got '-1'; see --help\n"},
        {{"--seconds", "1e999"},
         "--seconds: expected a number of seconds (0 or more), got '1e999'; see --help\n"},
        {{"--seed", "4294967296"},
         "--seed: expected a whole number from 0 to 4294967295, got '4294967296'; see "
         "--help\n"},
        {{"--seed", "+1"},
         "--seed: expected a whole number from 0 to 4294967295, got '+1'; see --help\n"},
        {{"--clock-start", "noon"},
         "--clock-start: expected Unix seconds (a number), got 'noon'; see --help\n"},
        {{"--save-dir"}, "--save-dir: expected a folder, got nothing; see --help\n"},
        {{"--bogus"}, "unknown option '--bogus'; see --help\n"},
        {{"--bogus=1"}, "unknown option '--bogus'; see --help\n"},
        {{"-x"}, "unexpected argument '-x' (options start with --); see --help\n"},
        {{"--headless", "600"}, "unexpected argument '600' (options start with --); see --help\n"},
        {{"--headless=yes"}, "--headless: takes no value, got 'yes'; see --help\n"},
        {{"--fullscreen=1"}, "--fullscreen: takes no value, got '1'; see --help\n"},
        {{"--window", "huge"},
         "--window: expected a size WxH (each side 64 to 16384), such as 540x960, got 'huge'; "
         "see --help\n"},
        {{"--window", "32x32"},
         "--window: expected a size WxH (each side 64 to 16384), such as 540x960, got '32x32'; "
         "see --help\n"},
        {{"--screenshot"}, "--screenshot: expected a PNG file to write, got nothing; see --help\n"},
        {{"--lang"}, "--lang: expected CODE, got nothing; see --help\n"},
    };
    for (const RefusedCase& c : cases) {
        // A fresh config per row keeps values from an earlier row out of the next one.
        AppConfig config = GameLikeConfig();
        const AppConfig::ParseResult r = ParseArgs(config, c.args);
        EXPECT_FALSE(r.ok) << c.args[0];
        // Help also returns ok == false, so the exit code is what tells a refusal (2) from a
        // request for help (0).
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(AppConfig, ValuesComeAfterTheOptionOrAfterAnEqualsSign) {
    AppConfig c = GameLikeConfig();
    // Both ways of giving a value are mixed here, with values on the edge of their ranges: 0
    // frames, a seed of 2^32 - 1, and a window with one side at the minimum of 64 and the other at
    // the maximum of 16384.
    const auto r = ParseArgs(c, {"--frames=0", "--seconds", "0", "--speed", "0.25", "--seed",
                                 "4294967295", "--clock-start=-86400.5", "--window=64x16384",
                                 "--lang", "-", "--save-dir", "a dir", "--fullscreen"});
    ASSERT_TRUE(r.ok) << r.message;
    // frames is an optional, so this also fails when the option was not stored at all; a limit of
    // 0 is not the same as no limit.
    EXPECT_EQ(c.frames, 0);
    EXPECT_EQ(c.seconds, 0.0);
    // 0.25 and -86400.5 have exact binary forms, so comparing with EXPECT_EQ is sound.
    EXPECT_EQ(c.speed, 0.25);
    EXPECT_EQ(c.seed, 4294967295u);
    EXPECT_EQ(c.clockStart, -86400.5);
    EXPECT_EQ(c.Extra("window"), "64x16384");
    EXPECT_EQ(c.Extra("lang"), "-");  // a value that is not an option is taken as it is
    EXPECT_EQ(c.saveDir, "a dir");
    EXPECT_TRUE(c.ExtraGiven("fullscreen"));
    EXPECT_FALSE(c.headless);
}

TEST(AppConfig, ARepeatedOptionKeepsItsLastValue) {
    AppConfig c = GameLikeConfig();
    // Each option is given twice, and --lang changes from the separate form to the equals form, so
    // the last value must win whichever way it is written.
    ASSERT_TRUE(ParseArgs(c, {"--frames", "5", "--frames", "9", "--lang", "fr", "--lang=ja"}).ok);
    EXPECT_EQ(c.frames, 9);
    EXPECT_EQ(c.Extra("lang"), "ja");
}

TEST(AppConfig, HelpNamesTheGameAndEveryOptionWithItsText) {
    AppConfig c = GameLikeConfig();
    // The unknown --bogus comes after --help and must not turn the answer into a refusal.
    const auto r = ParseArgs(c, {"--frames", "3", "--help", "--bogus"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.exitCode, 0);
    // rfind with start position 0 can match only at the beginning, which makes this a prefix
    // check.
    EXPECT_EQ(r.message.rfind("Tester\nUsage: tester [options]\n", 0), 0u) << r.message;
    // The space that ends each entry stops a longer option or value name from matching; the two
    // spaces added in front are the indentation of the help.
    for (const char* line : {"--headless ", "--frames N ", "--seconds S ", "--speed X ",
                             "--seed N ", "--save-dir DIR ", "--print-save ", "--clock-start T ",
                             "--window WxH ", "--screenshot FILE ", "--lang CODE ", "--help "}) {
        EXPECT_NE(r.message.find(std::string("  ") + line), std::string::npos) << line;
    }
    // Flags have their help text too.
    const size_t at = r.message.find("--fullscreen");
    // This has to be an ASSERT: with npos as the start, substr would throw.
    ASSERT_NE(at, std::string::npos);
    const std::string line = r.message.substr(at, r.message.find('\n', at) - at);
    EXPECT_NE(line.find("full screen"), std::string::npos) << line;
    // The short form gives the same text, even from a config that has been through Parse once
    // already.
    EXPECT_EQ(ParseArgs(c, {"-h"}).message, r.message);
}

TEST(WindowOptions, TheTitleIsTheGamesName) {
    AppConfig c = GameLikeConfig();
    EXPECT_EQ(eng::WindowOptionsFromConfig(c).title, "Tester");
}

}  // namespace
