/*
 * Checks a store of ints and texts that saves itself to a JSON file on every change and keeps
 * working in memory when the disk fails it. Opening reads the file or moves an unreadable one
 * aside; each change then goes through a ".tmp" neighbour that takes the file's place. Trouble
 * with contents or permissions arrives as lines in the report callback, while a path that cannot
 * be a store file raises StoreError. Tests mostly open a second store on the same path to see what
 * really reached the disk, and list the folder to find anything left behind or lost.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "engine/store/KeyValueStore.h"
#include "support/TemporaryFolder.h"

namespace fs = std::filesystem;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as empty
// text.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the data can be read back
// by the next one. Existing content is replaced.
void writeFile(const fs::path& file, const std::string& data) { std::ofstream(file, std::ios::binary) << data; }

// Directory iteration has no fixed order, so the names are sorted for exact comparison.
// Subfolders, links and sockets are listed too.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class KeyValueStoreTest : public testing::Test {
protected:
    KeyValueStoreTest() : folder(temporary.path()), file(folder / "store.json") {}

    // The callback captures the fixture, so a store from here must not outlive the test. All
    // stores opened this way share one list of reports; calling KeyValueStore::open(file) directly
    // leaves that list alone.
    KeyValueStore open() {
        return KeyValueStore::open(file, [this](const std::string& line) { reports.push_back(line); });
    }

    TemporaryFolder temporary;
    fs::path folder, file;
    std::vector<std::string> reports;
};

TEST_F(KeyValueStoreTest, MissingKeysAndKeysOfTheOtherKindReadAsZeroAndEmptyText) {
    // A store made without open() has no file and lives in memory only.
    KeyValueStore store;
    store.setInt("buttonlock1", 7);
    store.setText("unlockbtnlock", "yes");
    EXPECT_EQ(store.getInt("buttonlock1"), 7);
    EXPECT_EQ(store.getText("unlockbtnlock"), "yes");
    EXPECT_EQ(store.getInt("buttonlock2"), 0);
    EXPECT_EQ(store.getText("missing"), "");
    // Reading a key as the other kind gives the default and converts nothing.
    EXPECT_EQ(store.getInt("unlockbtnlock"), 0);
    EXPECT_EQ(store.getText("buttonlock1"), "");
    EXPECT_TRUE(store.has("buttonlock1"));
    EXPECT_FALSE(store.has("buttonlock2"));
}

TEST_F(KeyValueStoreTest, ASetReplacesTheValueAndItsKindAndADeleteForgetsIt) {
    KeyValueStore store;
    store.setInt("key", 1);
    // A key holds one value across both kinds, so setting a text drops the int stored under the
    // same name.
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
        // This is the smallest int. It is written as a subtraction because 2147483648 does not fit
        // an int before the minus is applied.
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
    // An empty text and a missing key both read as "", so only has() can tell them apart.
    EXPECT_TRUE(store.has("empty"));
    // Five keys were set and one removed, which leaves 4.
    EXPECT_EQ(store.size(), 4u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(KeyValueStoreTest, EveryChangeLeavesAWholeFileAndNoTemporaryBehind) {
    KeyValueStore store = open();
    for (int i = 0; i < 20; ++i) {
        store.setInt("key" + std::to_string(i), i);
        EXPECT_THAT(filesIn(folder), ElementsAre("store.json")) << i;
        // A fresh store reads the file while the first one is still open, so every change must be
        // on disk by the time its call returns.
        EXPECT_EQ(KeyValueStore::open(file).getInt("key" + std::to_string(i)), i);
    }
}

TEST_F(KeyValueStoreTest, ATemporaryLeftByACrashIsIgnoredAndReplaced) {
    open().setInt("buttonlock1", 5);
    // The += works on a copy of the path and extends the file name to "store.json.tmp"; /= would
    // have added a folder level.
    writeFile(fs::path(file) += ".tmp", "{\"ints\": {\"buttonl");
    KeyValueStore store = open();
    EXPECT_EQ(store.getInt("buttonlock1"), 5);
    store.setInt("buttonlock2", 6);
    EXPECT_THAT(filesIn(folder), ElementsAre("store.json"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsKeptAsideUntouchedAndTheGameStartsWithAnEmptyStore) {
    const std::string valid = "{\"ints\": {\"buttonlock1\": 2, \"buttonlock2\": 8}, \"texts\": {\"unlockbtnlock\": \"x\"}}";
    // Some cases do not parse and others parse with the wrong shape or range. 3000000000 exceeds
    // the int limit of 2147483647, and 18446744073709551615 is 2^64 - 1, which would turn into a
    // plausible -1 if it were narrowed through a signed type.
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
        // Number 1 is already taken, so the store has to pick 2 and leave the earlier file alone.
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

        // After the move the store's own path is free, so a change creates a new file there
        // without touching the one kept aside or adding a report.
        store.setInt("buttonlock3", 1);
        EXPECT_EQ(KeyValueStore::open(file).getInt("buttonlock3"), 1) << name;
        EXPECT_EQ(readFile(aside), content) << name;
        EXPECT_EQ(readFile(folder / "other.json"), "mine") << name;
        EXPECT_EQ(readFile(folder / "store.json.unreadable-1"), "an earlier one") << name;
        EXPECT_EQ(reports.size(), 1u) << name;
    }
}

TEST_F(KeyValueStoreTest, AFailingWriteIsReportedOnceAndKeepsChangesInMemoryAndTheFileAsItWas) {
    open().setInt("buttonlock1", 1);
    const std::string before = readFile(file);
    const fs::path obstacle = fs::path(file) += ".tmp";
    fs::create_directory(obstacle);  // the temporary cannot be made
    // With something inside it the folder cannot be cleared by a plain remove, so the store can
    // neither use the name nor free it.
    writeFile(obstacle / "mine", "kept");
    KeyValueStore store = open();
    // All three changes fail to reach the disk, but only the first failure is reported.
    store.setInt("buttonlock1", 2);
    store.setInt("buttonlock2", 3);
    store.setText("unlockbtnlock", "x");
    EXPECT_EQ(store.getInt("buttonlock1"), 2);
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(readFile(obstacle / "mine"), "kept");
    EXPECT_THAT(reports, ElementsAre(AllOf(HasSubstr(file.string() + " could not be written"),
                                           HasSubstr("kept in memory only"))));

    // Once the way is clear the next change writes everything kept so far.
    fs::remove_all(obstacle);
    // The write carries the whole store, not just the new key, so values from the failed writes
    // arrive as well. Recovery adds no report.
    store.setInt("buttonlock3", 4);
    KeyValueStore reopened = KeyValueStore::open(file);
    EXPECT_EQ(reopened.getInt("buttonlock2"), 3);
    EXPECT_EQ(reopened.getText("unlockbtnlock"), "x");
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(KeyValueStoreTest, TextThatIsNotUtf8IsStillWrittenAndTheRestSurvives) {
    {
        KeyValueStore store = open();
        store.setInt("buttonlock1", 4);
        // The space ends the hex escape; without it the b of "byte" would be read as another hex
        // digit.
        EXPECT_NO_THROW(store.setText("unlockbtnlock", "bad \xff byte"));
        EXPECT_EQ(store.getText("unlockbtnlock"), "bad \xff byte");
    }
    KeyValueStore store = open();
    EXPECT_EQ(store.getInt("buttonlock1"), 4);
    // Memory returns the exact bytes, but the file must be valid UTF-8 or reopening would set it
    // aside. Only the readable start is therefore compared.
    EXPECT_THAT(store.getText("unlockbtnlock"), testing::StartsWith("bad "));
    EXPECT_TRUE(reports.empty());
}

TEST_F(KeyValueStoreTest, AStoreInAFolderThatDoesNotExistYetCreatesIt) {
    // open() reads this member at each call, so both opens below use the new path.
    file = folder / "deep" / "er" / "store.json";
    open().setText("version", "1.0");
    EXPECT_EQ(open().getText("version"), "1.0");
}

TEST_F(KeyValueStoreTest, APathThatIsNotAStoreFileIsRefusedAndLeftExactlyAsItWas) {
    const fs::path documents = folder / "documents";
    fs::create_directory(documents);
    writeFile(documents / "letter.txt", "dear");
    fs::create_directory_symlink(documents, folder / "link to documents");
    fs::create_symlink(folder / "gone", folder / "dangling");
    // Opening a pipe for reading waits for a writer, so the store has to look at the kind of file
    // before opening it, or this test would hang.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (folder / "socket").string();
    // sun_path is a short fixed array. The strict comparison keeps room for the terminating zero,
    // which the zeroed struct already supplies.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding is what creates the socket's entry in the folder; nothing needs to listen on it.
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    writeFile(folder / "plain", "not a folder");

    const std::pair<fs::path, std::string> cases[] = {
        {documents, "is a directory"},
        {folder / "link to documents", "is a directory"},
        {folder / "dangling", "is a link to nothing"},
        {folder / "pipe", "is a named pipe"},
        {folder / "socket", "is a socket"},
        {"/dev/null", "is a character device"},
        {folder / "plain" / "store.json", "cannot be created: " + (folder / "plain").string() + " is not a folder"},
    };
    // Taken after the setup, so an equal listing at the end shows that no refusal left a
    // temporary, a file kept aside or a new store.
    const auto before = filesIn(folder);
    for (const auto& [path, what] : cases) {
        try {
            // The callback is passed so the final check can show that a refusal comes as an
            // exception alone, without a report.
            KeyValueStore::open(path, [this](const std::string& line) { reports.push_back(line); });
            ADD_FAILURE() << path << " was opened";
        } catch (const StoreError& e) {
            EXPECT_THAT(e.what(), HasSubstr("store " + path.string() + " " + what)) << path;
        }
    }
    ::close(sock);
    EXPECT_EQ(filesIn(folder), before);
    EXPECT_THAT(filesIn(documents), ElementsAre("letter.txt"));
    EXPECT_EQ(readFile(documents / "letter.txt"), "dear");
    EXPECT_EQ(readFile(folder / "plain"), "not a folder");
    EXPECT_TRUE(fs::is_symlink(folder / "dangling"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(KeyValueStoreTest, ALinkToAStoreFileIsReadAndWrittenThroughAndStaysALink) {
    fs::create_directory(folder / "real");
    writeFile(folder / "real" / "store.json", "{\"ints\": {\"buttonlock1\": 2}}");
    // A relative target is resolved from the link's own folder, not from the working directory.
    fs::create_symlink("real/store.json", file);
    KeyValueStore store = open();
    EXPECT_EQ(store.getInt("buttonlock1"), 2);
    store.setInt("buttonlock2", 5);
    // Renaming a new file onto the link's path would replace the link itself, so the write has to
    // go to the resolved target.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(KeyValueStore::open(folder / "real" / "store.json").getInt("buttonlock2"), 5);
    EXPECT_THAT(filesIn(folder), ElementsAre("real", "store.json"));
    EXPECT_THAT(filesIn(folder / "real"), ElementsAre("store.json"));
}

// Root writes through any permission, so these run as an unprivileged user when the tests are root.
class UnwritableStoreTest : public KeyValueStoreTest {
protected:
    // Runs `check` in a child without root; it returns what went wrong, or nothing.
    void asUnprivileged(const std::function<std::string()>& check) {
        // The child may run as another user, who needs access to this folder to reach anything in
        // it.
        fs::permissions(folder, fs::perms::all);
        // The check runs in a child process, so giving up root does not affect later tests, and
        // only its file changes, stderr and exit code get out. The group is changed before the
        // user, because afterwards the right to do so is gone. Exit code 3 means root could not be
        // dropped, 1 that the check failed with its text on stderr. _Exit skips destructors, so
        // the child does not clean up the parent's temporary folder.
        EXPECT_EXIT(
            {
                if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
                const std::string failure = check();
                std::fputs(failure.c_str(), stderr);
                std::_Exit(failure.empty() ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
};

TEST_F(UnwritableStoreTest, AStoreInAReadOnlyFolderIsReadAndItsFailedWriteSaidOnce) {
    const fs::path readOnly = folder / "read-only";
    fs::create_directory(readOnly);
    const std::string valid = "{\"ints\": {\"buttonlock1\": 2}}";
    writeFile(readOnly / "store.json", valid);
    writeFile(readOnly / "broken.json", "{\"ints\": ");
    // Everyone may list, enter and read, but nobody may write, so neither a temporary nor a
    // renamed file can be made here.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Gtest failures recorded in the child would not reach the parent, so each problem is returned
    // as text.
    asUnprivileged([&]() -> std::string {
        std::vector<std::string> lines;
        auto collect = [&lines](const std::string& line) { lines.push_back(line); };
        KeyValueStore store = KeyValueStore::open(readOnly / "store.json", collect);
        if (store.getInt("buttonlock1") != 2) return "the store was not read";
        store.setInt("buttonlock1", 3);
        store.setInt("buttonlock2", 4);
        if (store.getInt("buttonlock1") != 3) return "the change was not kept in memory";
        if (lines.size() != 1 || lines[0].find("could not be written") == std::string::npos)
            return "expected one report of the failed write, got " + std::to_string(lines.size());

        lines.clear();
        KeyValueStore broken = KeyValueStore::open(readOnly / "broken.json", collect);
        // The broken file can be neither moved nor replaced. The one report from opening has to
        // cover this change too, which must not add a second line.
        broken.setInt("buttonlock1", 1);
        if (lines.size() != 1 || lines[0].find("could not be kept aside") == std::string::npos)
            return "expected one report that the broken file stays, got " + std::to_string(lines.size());
        return {};
    });
    EXPECT_EQ(readFile(readOnly / "store.json"), valid);
    EXPECT_EQ(readFile(readOnly / "broken.json"), "{\"ints\": ");
    EXPECT_THAT(filesIn(readOnly), ElementsAre("broken.json", "store.json"));
}

TEST_F(UnwritableStoreTest, AFileThatCannotBeReadIsNeitherMovedNorWrittenOver) {
    writeFile(file, "{\"ints\": {\"buttonlock1\": 2}}");
    // Only the owner keeps access, so the child that gave up root cannot read the file.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    asUnprivileged([&]() -> std::string {
        std::vector<std::string> lines;
        KeyValueStore store = KeyValueStore::open(file, [&lines](const std::string& line) { lines.push_back(line); });
        // The folder itself is writable, so the system would allow the file to be renamed or
        // replaced. The store has to hold back by itself, because contents it could not read may
        // still be good.
        store.setInt("buttonlock1", 7);
        if (store.getInt("buttonlock1") != 7) return "the change was not kept in memory";
        if (lines.size() != 1 || lines[0].find(file.string() + " cannot be read") == std::string::npos)
            return "expected one report that the file cannot be read, got " + std::to_string(lines.size());
        return {};
    });
    EXPECT_EQ(readFile(file), "{\"ints\": {\"buttonlock1\": 2}}");
    EXPECT_THAT(filesIn(folder), ElementsAre("store.json"));
}

}  // namespace
