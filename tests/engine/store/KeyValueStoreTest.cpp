#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& file, const std::string& data) { std::ofstream(file, std::ios::binary) << data; }

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class KeyValueStoreTest : public testing::Test {
protected:
    KeyValueStoreTest() {
        folder = fs::temp_directory_path() /
                 ("holdpoint-store-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "store.json";
    }
    ~KeyValueStoreTest() override { fs::remove_all(folder); }

    KeyValueStore open() {
        return KeyValueStore::open(file, [this](const std::string& line) { reports.push_back(line); });
    }

    fs::path folder, file;
    std::vector<std::string> reports;
};

TEST_F(KeyValueStoreTest, MissingKeysAndKeysOfTheOtherKindReadAsZeroAndEmptyText) {
    KeyValueStore store;
    store.setInt("buttonlock1", 7);
    store.setText("unlockbtnlock", "yes");
    EXPECT_EQ(store.getInt("buttonlock1"), 7);
    EXPECT_EQ(store.getText("unlockbtnlock"), "yes");
    EXPECT_EQ(store.getInt("buttonlock2"), 0);
    EXPECT_EQ(store.getText("missing"), "");
    EXPECT_EQ(store.getInt("unlockbtnlock"), 0);
    EXPECT_EQ(store.getText("buttonlock1"), "");
    EXPECT_TRUE(store.has("buttonlock1"));
    EXPECT_FALSE(store.has("buttonlock2"));
}

TEST_F(KeyValueStoreTest, ASetReplacesTheValueAndItsKindAndADeleteForgetsIt) {
    KeyValueStore store;
    store.setInt("key", 1);
    store.setText("key", "now text");
    EXPECT_EQ(store.getInt("key"), 0);
    EXPECT_EQ(store.getText("key"), "now text");
    store.setInt("key", -4);
    EXPECT_EQ(store.getInt("key"), -4);
    store.remove("key");
    store.remove("never there");
    EXPECT_FALSE(store.has("key"));
    EXPECT_EQ(store.size(), 0u);
    EXPECT_FALSE(store.file().has_value());
}

TEST_F(KeyValueStoreTest, ValuesAndDeletesSurviveReopeningTheFile) {
    {
        KeyValueStore store = open();
        store.setInt("buttonlock1", 3);
        store.setInt("buttonlock2", -2147483647 - 1);
        store.setInt("buttonlock3", 9);
        store.setText("unlockbtnlock", "édsqdq \"quoted\"\n");
        store.setText("empty", "");
        store.remove("buttonlock3");
    }
    KeyValueStore store = open();
    EXPECT_EQ(store.getInt("buttonlock1"), 3);
    EXPECT_EQ(store.getInt("buttonlock2"), -2147483647 - 1);
    EXPECT_FALSE(store.has("buttonlock3"));
    EXPECT_EQ(store.getText("unlockbtnlock"), "édsqdq \"quoted\"\n");
    EXPECT_TRUE(store.has("empty"));
    EXPECT_EQ(store.size(), 4u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(KeyValueStoreTest, EveryChangeLeavesAWholeFileAndNoTemporaryBehind) {
    KeyValueStore store = open();
    for (int i = 0; i < 20; ++i) {
        store.setInt("key" + std::to_string(i), i);
        EXPECT_THAT(filesIn(folder), ElementsAre("store.json")) << i;
        EXPECT_EQ(KeyValueStore::open(file).getInt("key" + std::to_string(i)), i);
    }
}

TEST_F(KeyValueStoreTest, ATemporaryLeftByACrashIsIgnoredAndReplaced) {
    open().setInt("buttonlock1", 5);
    writeFile(fs::path(file) += ".tmp", "{\"ints\": {\"buttonl");
    KeyValueStore store = open();
    EXPECT_EQ(store.getInt("buttonlock1"), 5);
    store.setInt("buttonlock2", 6);
    EXPECT_THAT(filesIn(folder), ElementsAre("store.json"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsKeptAsideUntouchedAndTheGameStartsWithAnEmptyStore) {
    const std::string valid = "{\"ints\": {\"buttonlock1\": 2, \"buttonlock2\": 8}, \"texts\": {\"unlockbtnlock\": \"x\"}}";
    const std::pair<std::string, std::string> cases[] = {
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"empty", ""},
        {"not an object", "[1, 2]"},
        {"ints not an object", "{\"ints\": [1]}"},
        {"int given as text", "{\"ints\": {\"buttonlock1\": \"2\"}}"},
        {"fractional int", "{\"ints\": {\"buttonlock1\": 1.5}}"},
        {"int out of range", "{\"ints\": {\"buttonlock1\": 3000000000}}"},
        {"huge unsigned int", "{\"ints\": {\"buttonlock1\": 18446744073709551615}}"},
        {"text given as number", "{\"texts\": {\"unlockbtnlock\": 1}}"},
        {"not UTF-8", "{\"texts\": {\"unlockbtnlock\": \"\xff\"}}"},
    };
    for (const auto& [name, content] : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        writeFile(folder / "other.json", "mine");
        writeFile(folder / "store.json.unreadable-1", "an earlier one");
        writeFile(file, content);
        reports.clear();

        KeyValueStore store = open();
        EXPECT_EQ(store.size(), 0u) << name;
        const fs::path aside = folder / "store.json.unreadable-2";
        EXPECT_EQ(readFile(aside), content) << name;
        ASSERT_EQ(reports.size(), 1u) << name;
        EXPECT_THAT(reports[0], HasSubstr(file.string() + " is unreadable")) << name;
        EXPECT_THAT(reports[0], HasSubstr("kept aside as " + aside.string())) << name;

        store.setInt("buttonlock3", 1);
        EXPECT_EQ(KeyValueStore::open(file).getInt("buttonlock3"), 1) << name;
        EXPECT_EQ(readFile(aside), content) << name;
        EXPECT_EQ(readFile(folder / "other.json"), "mine") << name;
        EXPECT_EQ(readFile(folder / "store.json.unreadable-1"), "an earlier one") << name;
        EXPECT_EQ(reports.size(), 1u) << name;
    }
}

TEST_F(KeyValueStoreTest, AFailedWriteIsReportedAndKeepsTheChangeInMemoryAndTheFileAsItWas) {
    open().setInt("buttonlock1", 1);
    const std::string before = readFile(file);
    fs::create_directory(fs::path(file) += ".tmp");  // the temporary cannot be made
    KeyValueStore store = open();
    store.setInt("buttonlock1", 2);
    EXPECT_EQ(store.getInt("buttonlock1"), 2);
    EXPECT_EQ(readFile(file), before);
    EXPECT_THAT(reports, ElementsAre(HasSubstr("could not be written; the change is kept in memory only")));
}

TEST_F(KeyValueStoreTest, TextThatIsNotUtf8IsStillWrittenAndTheRestSurvives) {
    {
        KeyValueStore store = open();
        store.setInt("buttonlock1", 4);
        EXPECT_NO_THROW(store.setText("unlockbtnlock", "bad \xff byte"));
        EXPECT_EQ(store.getText("unlockbtnlock"), "bad \xff byte");
    }
    KeyValueStore store = open();
    EXPECT_EQ(store.getInt("buttonlock1"), 4);
    EXPECT_THAT(store.getText("unlockbtnlock"), testing::StartsWith("bad "));
    EXPECT_TRUE(reports.empty());
}

TEST_F(KeyValueStoreTest, AStoreInAFolderThatDoesNotExistYetCreatesIt) {
    file = folder / "deep" / "er" / "store.json";
    open().setText("version", "1.0");
    EXPECT_EQ(open().getText("version"), "1.0");
}

}  // namespace
