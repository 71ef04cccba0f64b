// Automation input: scripts and flags that name more than they can carry out are refused, never wrapped.
#include "platform/app/script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/app/command_line.h"
#include "test_support.h"

namespace quill::platform {
namespace {

// Each script starts with a valid line, which proves two things: the reported number is that of
// the faulty line, and the good command before it is dropped as well, so no script is half carried
// out.
TEST(ScriptInput, BadLinesAreRefusedWithTheirLineNumber) {
    const struct {
        const char* script;
        const char* mentions;  // besides "line 2"
    } cases[] = {
        {"frames 1\nframes 2147483648", "frames"},
        {"frames 1\nframes 1e300", "frames"},
        {"frames 1\nseconds 71582789", "seconds"},
        {"frames 1\nseconds 1e20", "seconds"},
        {"frames 1\nbackground 3155760001", "background"},
        {"frames 1\nbackground 1e19", "background"},
        {"frames 1\ndrag 0 0 10 10 1e12", "drag"},
        {"frames 1\ndrag 0 0 1e39 10 1", "drag"},
        {"frames 1\ntap 1e7 5", "tap"},
        {"frames 1\npinch -1e40", "pinch"},
        {"frames 1\nexpect-color 1 1 256 0 0 2", "expect-color"},
        {"frames 1\nexpect-color-share 0 0 9 9 1 2 3 4 0 100.5", "expect-color-share"},
        {"frames 1\nexpect-color-share 0 0 9 9 1 2 3 4 50", "expect-color-share"},
        {"frames 1\nframes -1", "frames"},
        {"frames 1\nframes 2.5", "frames"},
        {"frames 1\nseconds nan", "seconds"},
        {"frames 1\nseconds inf", "seconds"},
        {"frames 1\npinch x", "'pinch' needs a number as its value 1 of 1, not 'x'"},
        {"frames 1\ntap 5 y", "'tap' needs a number of 0 or more as its value 2 of 2, not 'y'"},
        {"frames 1\nframes z", "'frames' needs a whole number of 0 or more as its value 1 of 1, not 'z'"},
    };
    for (const auto& c : cases) {
        const ScriptParseResult r = ParseScript(c.script);
        // Must stop the test when no error is set, because the checks below dereference it.
        ASSERT_TRUE(r.error) << c.script;
        EXPECT_NE(r.error->find("line 2"), std::string::npos) << *r.error;
        EXPECT_NE(r.error->find(c.mentions), std::string::npos) << *r.error;
        EXPECT_TRUE(r.commands.empty());
    }
}

// At 30 frames a second, 71582788 seconds are 2147483640 frames, which fits an int; one second
// more gives 2147483670, which does not. The background limit is 100 years of 365.25 days. Each of
// these limits has a refused neighbour one higher in the test above.
TEST(ScriptInput, TheLargestValuesThatFitAreAccepted) {
    const ScriptParseResult r = ParseScript(
        "frames 2147483647\nseconds 71582788\nbackground 3155760000\ndrag 0 0 1000000 5 71582788\n"
        "expect-color-share 0 0 1000000 1000000 255 255 255 255 0 100\n");
    // The streamed message is evaluated only when the assertion fails, that is, when there is an
    // error to dereference.
    ASSERT_FALSE(r.error) << *r.error;
    ASSERT_EQ(r.commands.size(), 5u);
    EXPECT_EQ(r.commands[0].numbers[0], 2147483647.0);
}

TEST(ScriptInput, OnlyARegularFileOfBoundedSizeIsRead) {
    testing::TempDir dir;
    const auto good = dir.Path() / "good.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read.
    std::ofstream(good) << "frames 3\nquit\n";
    const auto big = dir.Path() / "big.txt";
    {
        // The inner block closes the stream, and so flushes it, before the file is checked.
        std::ofstream out(big);
        const std::string line(1023, '#');
        // Each line is 1023 characters plus a newline, 1024 bytes. Running one time more than
        // MaxScriptBytes / 1024 puts the file over the limit even when that division has a
        // remainder.
        for (size_t i = 0; i <= MaxScriptBytes / 1024; ++i) out << line << '\n';
    }
    EXPECT_FALSE(ReadScriptFile(good).error);
    EXPECT_EQ(ReadScriptFile(good).commands.size(), 2u);
    // The device /dev/zero never reaches an end, so it has to be refused by its type before
    // anything tries to read it whole.
    const struct {
        std::filesystem::path path;
        const char* mentions;
    } refused[] = {
        {dir.Path(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir.Path() / "missing.txt", "cannot be read"},
        {big, "larger than"},
    };
    for (const auto& c : refused) {
        const ScriptParseResult r = ReadScriptFile(c.path);
        ASSERT_TRUE(r.error) << c.path;
        EXPECT_NE(r.error->find(c.mentions), std::string::npos) << *r.error;
    }
}

// The int64 maximum as a frame count shows that a value which parses in 64 bits is still held to
// the int range. The clock limit is the same on both sides of 0, and the lowest int64 is included
// because it has no positive counterpart to compare by.
TEST(CommandLineInput, FrameCountsAndClockStartsBeyondTheirRangeAreRefused) {
    const struct {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {
        {{"--frames", "2147483647"}, true},
        {{"--frames", "2147483648"}, false},
        {{"--frames", "9223372036854775807"}, false},
        {{"--clock-start", "9200000000"}, true},
        {{"--clock-start", "-9200000000"}, true},
        {{"--clock-start", "9200000001"}, false},
        {{"--clock-start", "-9223372036854775808"}, false},
    };
    for (const auto& c : cases) {
        const CommandLineResult r = ParseCommandLine(c.args);
        EXPECT_EQ(!r.error, c.ok) << c.args[0] << " " << c.args[1];
        if (r.error) {
            // The message has to name the flag, so that the user can tell which argument was
            // refused.
            EXPECT_NE(r.error->find(c.args[0]), std::string::npos) << *r.error;
        }
    }
}

}  // namespace
}  // namespace quill::platform
