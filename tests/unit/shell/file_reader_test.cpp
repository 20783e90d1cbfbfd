/*
 * Tests of read_regular_file and read_up_to against real files in a new temporary folder for each
 * test, made with mkdtemp and removed with rm -rf. They check that a file no larger than its byte
 * cap is read whole into either a string or a byte vector. A folder, a pipe, a device, an
 * oversized file or a missing path must each be refused quickly, with the right trouble value, a
 * reason from why_unread and an emptied buffer. A final case feeds a pipe more than twice the cap
 * and checks that reading stops at most one byte past it.
 */
#include "shell/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

class FileReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in the array in place, so pattern then holds the
        // created folder's path.
        char pattern[] = "/tmp/quindle-reader-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        const std::string command = "rm -rf '" + folder + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = folder + "/" + name;
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string folder;
};

}  // namespace

TEST_F(FileReaderTest, ReadsARegularFileWithinItsCapWhole)
{
    // Starting non-empty shows that the reader replaces the contents rather than appending to
    // them.
    std::string bytes = "left over";
    const std::string path = write("ten", "0123456789");
    // Ten bytes under a cap of 10: a file exactly at the cap is accepted, while the eleven-byte
    // case below is refused.
    EXPECT_TRUE(read_regular_file(path, 10, bytes));
    EXPECT_EQ(bytes, "0123456789");
    std::vector<unsigned char> raw;
    EXPECT_TRUE(read_regular_file(path, 10, raw));
    EXPECT_EQ(raw.size(), 10u);
}

TEST_F(FileReaderTest, RefusesWhatIsNoRegularFileOfAtMostItsCapWithoutWaiting)
{
    const std::string fifo = folder + "/fifo";
    // No writer ever opens this pipe, so an open that waited for one would block forever; the 5 s
    // limit checks that the reader does not wait.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string path;
        file_read::trouble what;
        const char* says;
    } cases[] = {
        {"a folder", folder, file_read::trouble::folder, "it is a folder"},
        {"a pipe no one writes to", fifo, file_read::trouble::not_regular,
         "it is not a regular file"},
        {"a device", "/dev/zero", file_read::trouble::not_regular, "it is not a regular file"},
        {"a byte too many", write("eleven", "01234567890"), file_read::trouble::too_large,
         "it is larger than 10 bytes"},
        {"nothing there", folder + "/none", file_read::trouble::cannot_open,
         "No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string bytes = "left over";
        const auto started = std::chrono::steady_clock::now();
        const file_read outcome = read_regular_file(c.path, 10, bytes);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.name;
        EXPECT_EQ(outcome.what, c.what) << c.name;
        EXPECT_EQ(why_unread(outcome, 10), c.says) << c.name;
        // A refused read leaves the buffer empty, even though it held text beforehand.
        EXPECT_TRUE(bytes.empty()) << c.name;
    }
}

TEST(FileReader, ReadingStopsOneBytePastTheCapHoweverMuchMoreComes)
{
    // A pipe stands for a file that keeps growing while it is read: nothing says where it ends.
    constexpr std::size_t CAP = 4u << 20;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    struct sigaction quiet {
    }, before{};
    // With SIGPIPE ignored, a write after the read end is closed fails with an error, which ends
    // the writer's loop instead of killing the test process; the earlier action is restored at the
    // end.
    quiet.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &quiet, &before);
    std::thread writer([&] {
        const std::vector<unsigned char> block(1 << 16, 0x5a);
        // The writer tries to send more than twice the cap in 64 KiB blocks and stops at the first
        // failed write.
        for (std::size_t sent = 0; sent <= 2 * CAP; sent += block.size())
            if (::write(ends[1], block.data(), block.size()) < 0)
                break;
        close(ends[1]);
    });
    std::vector<unsigned char> bytes;
    EXPECT_EQ(read_up_to(ends[0], CAP, bytes).what, file_read::trouble::too_large);
    EXPECT_LE(bytes.size(), CAP + 1);
    // Closing the read end first makes the writer's pending or next write fail, so the join below
    // can return; joining first could wait on a full pipe forever.
    close(ends[0]);
    writer.join();
    sigaction(SIGPIPE, &before, nullptr);
}
