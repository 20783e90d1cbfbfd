// The recording's file: written beside the chosen file and renamed over it, so that the chosen
// file is either what it was or the whole new recording, whatever goes wrong.
#include "shell/recording.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder under the system's temporary directory, named with the process
// id and removed afterwards, with run.journey as the chosen file in it.
class RecordingFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("recording_file_test." + std::to_string(getpid()));
        // Cleared first, so a folder left by an earlier process with the same id cannot add names
        // to names().
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "run.journey").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    static std::string read(const fs::path& p)
    {
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Sorted, so a test can compare with a one-name vector and so see that no temporary was left
    // beside the file.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    // The process id of a process that has ended.
    static pid_t ended_process()
    {
        // Once waitpid has reaped the child, its id names no running process, so a temporary named
        // with it looks like one left by a recorder that has ended.
        const pid_t child = fork();
        // _exit rather than exit, so the child runs no atexit handlers and flushes no stdio
        // buffers copied from the parent.
        if (child == 0)
            _exit(0);
        waitpid(child, nullptr, 0);
        return child;
    }

    fs::path folder;
    std::string path;
};

}  // namespace

TEST_F(RecordingFileTest, KeepingReplacesTheFileAndLeavesNothingElse)
{
    write(path, "the old recording\n");
    recording_file file;
    std::string why;
    ASSERT_TRUE(file.open(path, why)) << why;
    EXPECT_EQ(read(path), "the old recording\n") << "replaced only when the game has ended";
    // The temporary is the chosen path, then '.tmp.', this process's id and a dot, then six more
    // characters, as the length check below counts.
    const std::string prefix = path + ".tmp." + std::to_string(getpid()) + ".";
    EXPECT_EQ(file.temporary().substr(0, prefix.size()), prefix);
    EXPECT_EQ(file.temporary().size(), prefix.size() + 6);
    ASSERT_TRUE(file.keep("the new recording\n", why)) << why;
    EXPECT_EQ(read(path), "the new recording\n");
    EXPECT_EQ(names(), std::vector<std::string>{"run.journey"});
}

TEST_F(RecordingFileTest, AFailedWriteLeavesTheFileAsItWas)
{
    write(path, "the old recording\n");
    recording_file file;
    std::string why;
    ASSERT_TRUE(file.open(path, why)) << why;
    // A disk that takes no more than 64 bytes.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit small = old_limit;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool kept = file.keep(std::string(1000, 'x'), why);
    // Put back straight after keep, so nothing else the test process writes meets the 64-byte
    // limit.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(read(path), "the old recording\n");
    EXPECT_EQ(names(), std::vector<std::string>{"run.journey"}) << "no half file left beside it";
}

TEST_F(RecordingFileTest, AFolderGoneBeforeTheEndIsSaidNotCrashedOn)
{
    recording_file file;
    std::string why;
    ASSERT_TRUE(file.open(path, why)) << why;
    fs::remove_all(folder);
    EXPECT_FALSE(file.keep("the new recording\n", why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(RecordingFileTest, ARecordingNotKeptLeavesNoFileOfItsOwn)
{
    write(path, "the old recording\n");
    {
        recording_file file;
        std::string why;
        ASSERT_TRUE(file.open(path, why)) << why;
    }
    EXPECT_EQ(read(path), "the old recording\n");
    EXPECT_EQ(names(), std::vector<std::string>{"run.journey"});
}

TEST_F(RecordingFileTest, ANewRecorderRemovesWhatEndedRecordersOfTheSameFileLeft)
{
    // Names as recorders of run.journey make them: one with an ended process's id, one with that
    // id and a six-character suffix, one with the parent's id, a process still running, one for
    // another file, and one with no number where the id goes; only the first two may be removed.
    const std::string ended = "run.journey.tmp." + std::to_string(ended_process());
    const std::string running = "run.journey.tmp." + std::to_string(getppid());
    const std::string other_file = "walk.journey.tmp." + std::to_string(ended_process());
    const std::string ended_made_anew = ended + ".Ab3xY9";
    const std::string not_a_recorders = "run.journey.tmp.old";
    for (const std::string& name : {ended, ended_made_anew, running, other_file, not_a_recorders})
        write(folder / name, "partial");
    recording_file file;
    std::string why;
    ASSERT_TRUE(file.open(path, why)) << why;
    EXPECT_FALSE(fs::exists(folder / ended));
    EXPECT_FALSE(fs::exists(folder / ended_made_anew));
    EXPECT_TRUE(fs::exists(folder / running)) << "a recorder still running keeps its file";
    EXPECT_TRUE(fs::exists(folder / other_file));
    EXPECT_TRUE(fs::exists(folder / not_a_recorders));
}

TEST_F(RecordingFileTest, AnUnwritablePlaceOrOneThatIsNoFileIsSaidAtOnceAndLeftAsItIs)
{
    // A missing folder is reported in the system's own words, and a folder, a FIFO and a character
    // device in the game's; open must replace or remove none of them.
    fs::create_directories(folder / "a folder");
    ASSERT_EQ(mkfifo((folder / "a pipe").c_str(), 0600), 0);
    const struct {
        fs::path place;
        const char* says;
    } cases[] = {
        {folder / "no such folder" / "run.journey", "No such file or directory"},
        {folder / "a folder", "it is a folder"},
        {folder / "a pipe", "it is not a regular file"},
        {"/dev/null", "it is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        recording_file file;
        std::string why;
        EXPECT_FALSE(file.open(c.place.string(), why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
    EXPECT_TRUE(fs::is_fifo(folder / "a pipe"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Links planted beside the file at names a temporary might take lead nowhere: the recording
// goes into a new file of its own.
TEST_F(RecordingFileTest, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough)
{
    const fs::path target = folder / "someone else's";
    write(target, "theirs\n");
    // The name a temporary would have without its suffix, made a link to someone else's file
    // before open runs.
    const std::string old_name = path + ".tmp." + std::to_string(getpid());
    fs::create_symlink(target, old_name);
    recording_file file;
    std::string why;
    ASSERT_TRUE(file.open(path, why)) << why;
    ASSERT_TRUE(file.keep("the new recording\n", why)) << why;
    EXPECT_EQ(read(target), "theirs\n");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(read(path), "the new recording\n");
}

TEST_F(RecordingFileTest, ALinkAtTheFileIsReplacedAndWhatItNamesIsLeftAlone)
{
    const fs::path target = folder / "linked";
    write(target, "theirs\n");
    // The chosen path is itself a link: renaming over it replaces the link, so the file it named
    // keeps its text.
    fs::create_symlink(target, path);
    recording_file file;
    std::string why;
    ASSERT_TRUE(file.open(path, why)) << why;
    ASSERT_TRUE(file.keep("the new recording\n", why)) << why;
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(read(path), "the new recording\n");
    EXPECT_EQ(read(target), "theirs\n");
}

TEST_F(RecordingFileTest, AFileNameOfTheLongestLegalLengthIsRecorded)
{
    // A 250-byte name: with '.tmp.', an id, a dot and six characters added, a temporary named
    // after it would pass the common 255-byte limit on a file name, yet open and keep must still
    // succeed and leave only this name.
    const std::string longest = (folder / std::string(250, 'r')).string();
    recording_file file;
    std::string why;
    ASSERT_TRUE(file.open(longest, why)) << why;
    ASSERT_TRUE(file.keep("the new recording\n", why)) << why;
    EXPECT_EQ(read(longest), "the new recording\n");
    EXPECT_EQ(names(), std::vector<std::string>{std::string(250, 'r')});
}

// A game played back shows the sky's flash as it was recorded, whatever the settings say now:
// the screens it checks depend on it.
TEST_F(RecordingFileTest, APlayedBackGameFlashesTheSkyAsItWasRecorded)
{
    journey recorded;
    // Recorded with flashes off, the opposite of the setting's default, as a one-read journey with
    // one screen hash, one look and the digest folded from that hash.
    recorded.sky_flashes = false;
    recorded.reads = {controls{}};
    recorded.shown = {1};
    recorded.looks = {1};
    recorded.frames_digest = fold_hashes(recorded.shown);
    write(path, to_text(recorded));
    settings chosen;
    chosen.play_path = path;
    EXPECT_TRUE(sky_flashes_for_this_game(chosen)) << "no playback yet: the player's choice";
    std::string why;
    // Starting the playback reads the journey at play_path, and from then on the recording's
    // choice is the one used.
    ASSERT_TRUE(start_recording_or_playback(chosen, why)) << why;
    EXPECT_FALSE(sky_flashes_for_this_game(chosen));
}
