/*
 * Checks that parseContentJson gives the same values as nlohmann::json for good text and throws a
 * ContentError for damaged text, with the file name in front. Repeated keys, numbers too large and
 * nesting too deep are also given a line and column. The cases go through errorOf, which turns the
 * outcome into text to match. The last test puts real files in a temporary folder and goes through
 * readContentJson, where size and file type matter too.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/ContentJson.h"
#include "support/TemporaryFolder.h"

using testing::HasSubstr;

namespace {

// Gives the message of the ContentError, or "no error" when parsing succeeds, so a wrongly
// accepted text shows up as a failed match. Another exception type is not caught and fails the
// test.
std::string errorOf(const std::string& text) {
    try {
        parseContentJson(text, "scenes/a.json");
    } catch (const ContentError& e) {
        return e.what();
    }
    return "no error";
}

TEST(ContentJson, ReadsWhatTheLibraryWouldRead) {
    // The big value is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one. The
    // key "name" occurs in two different objects, which is no repeat.
    const std::string text = R"({"name": "Level", "objects": [{"name": "A", "position": [1, -2.5, 3e2]}], "x": null,
                                 "flags": [true, false], "big": 18446744073709551615, "é": "ü"})";
    EXPECT_EQ(parseContentJson(text, "a.json"), nlohmann::json::parse(text));
}

TEST(ContentJson, RefusesDamageNamingTheFileAndWhere) {
    // Columns count from 1 and point at the start of the offending token: in `  "speed": 1e400`
    // the key fills columns 3 to 9, so the number starts at 12.
    const std::pair<std::string, std::string> cases[] = {
        {"", "scenes/a.json: not valid JSON"},
        {R"({"objects": [ {"name": "A", )", "scenes/a.json: not valid JSON"},
        {"8e888", "scenes/a.json: line 1, column 1: a number too large for the game"},
        {"{\n  \"speed\": 1e400}", "scenes/a.json: line 2, column 12: a number too large for the game"},
        {"{\"name\": \"bad \xff byte\"}", "scenes/a.json: not valid JSON"},
        {"{\"name\": \"A\",\n \"tag\": \"x\",\n   \"name\": \"B\"}",
         "scenes/a.json: line 3, column 4: key 'name' is given twice in one object (first at line 1, column 2)"},
        {R"({"a": {"k\"ey": 1, "k\"ey": 2}})", "column 20: key 'k\"ey' is given twice in one object (first at line 1, column 8)"},
    };
    for (const auto& [text, expected] : cases) EXPECT_THAT(errorOf(text), HasSubstr(expected)) << text;
    EXPECT_THAT(errorOf("{\"a\": \"\xff\"}"), HasSubstr("\\xFF")) << "the bad byte is shown, not printed raw";
}

TEST(ContentJson, KeysRepeatedInDifferentObjectsAreFine) {
    EXPECT_NO_THROW(parseContentJson(R"([{"name": "A"}, {"name": "B", "children": [{"name": "C"}]}])", "a.json"));
}

TEST(ContentJson, NestingIsRefusedPastTheLimitWithoutRecursingIntoIt) {
    // With 601 opening brackets, the one at column 601 opens the first level past the limit, which
    // is the position the message gives.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(parseContentJson(nested(ContentLimits::kJsonDepth), "a.json"));
    EXPECT_THAT(errorOf(nested(ContentLimits::kJsonDepth + 1)),
                HasSubstr("line 1, column 601: lists and objects nest deeper than 600 levels"));
    // Far deeper than any stack would take if each level were a call.
    EXPECT_THAT(errorOf(std::string(5'000'000, '[')), HasSubstr("nest deeper than 600 levels"));
    std::string objects;
    // No object is closed, so the depth must be refused on the way in, before the missing end is
    // noticed.
    for (int i = 0; i < 100'000; ++i) objects += "{\"a\":";
    EXPECT_THAT(errorOf(objects), HasSubstr("nest deeper than 600 levels"));
}

TEST(ContentJson, AFileThatIsNotARegularFileOfAReasonableSizeIsRefusedByName) {
    TemporaryFolder folder;
    const std::filesystem::path big = folder / "big.json";
    std::ofstream(big) << "{}";
    // Stretches the two-byte file to 16 * 1024 * 1024 + 1 = 16777217 bytes, one past the limit.
    std::filesystem::resize_file(big, ContentLimits::kFileBytes + 1);
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {folder.path(), "is a directory, not a content file"},
        {folder / "missing.json", "cannot open the file (No such file or directory)"},
        {big, "is 16777217 bytes, more than the 16 MiB a content file may have"},
    };
    for (const auto& [path, expected] : cases) {
        try {
            readContentJson(path);
            ADD_FAILURE() << path << " was read";
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr(path.string() + ": " + expected));
        }
    }
}

}  // namespace
