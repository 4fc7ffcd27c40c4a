/*
 * Tests TIniFile, a store of named sections holding key=value lines in a text file, by comparing
 * what it returns with the file's bytes as ReadAll reads them back. Each test works in its own
 * temporary folder through Path(). The write tests cover key order, refused input, quoting and
 * failure. For failure, LongWriteFails caps the file size with RLIMIT_FSIZE so a write breaks part
 * way, and the test then checks that the file is unchanged. The read tests check that missing
 * files, FIFOs and folders give the default without blocking.
 */
#include "IniFile.h"
#include "ReadOnlyFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <fstream>
#include <future>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Returns the whole file as one string. A path that cannot be opened gives an empty string, which
// the refused-write test uses to show that no file was made.
std::string ReadAll(const std::string &Path)
{
    std::ifstream in(Path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class IniFileTest : public ::testing::Test {
protected:
    // The folder is removed with its contents when the fixture is destroyed, so each test starts
    // with no test.ini.
    QTemporaryDir Dir;
    std::string Path() const { return Dir.filePath("test.ini").toStdString(); }

    // Writes a long setting while files may grow to Limit bytes only, which
    // stands in for a full disk for root too; whether the write failed.
    bool LongWriteFails(std::size_t Limit) const
    {
        rlimit saved{};
        if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
            return false;
        rlimit small = saved;
        // Only the soft limit is lowered, so the saved limits can be put back afterwards.
        small.rlim_cur = rlim_t(Limit);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process. The old handler is restored at the end.
        const auto handler = signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &small) != 0)
            return false;
        bool raised = false;
        try {
            // The 100-character value makes the new content at least 110 bytes longer than before,
            // which is more than any Limit the tests allow beyond the current file.
            TIniFile(Path()).WriteString("ComPort1", "StopBits", std::string(100, '1'));
        } catch (const EIniFileException &) {
            raised = true;
        }
        // This runs whether or not the write raised, because the exception is caught above.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, handler);
        return raised;
    }
};

} // namespace

TEST_F(IniFileTest, MissingFileSectionOrKeyReadsTheDefault)
{
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString("ComPort1", "Port", "COM7"), "COM7");
    EXPECT_EQ(ini.ReadInteger("ComPort1", "Size", 42), 42);
    // The write to another section creates the file, yet ComPort1 still gives its default and is
    // not reported as existing.
    ini.WriteString("Other", "Port", "x");
    EXPECT_EQ(ini.ReadString("ComPort1", "Port", "COM7"), "COM7");
    EXPECT_FALSE(ini.SectionExists("ComPort1"));
}

TEST_F(IniFileTest, WritesCreateTheFileAndKeepKeysInOrder)
{
    TIniFile ini(Path());
    ini.WriteString("ComPort1", "Port", "COM2");
    ini.WriteString("ComPort1", "BaudRate", "19200");
    // -1 is stored in decimal.
    ini.WriteInteger("ComPort1", "Size", -1);
    // Rewriting Port changes its existing line in place rather than moving it to the end, as the
    // expected text shows.
    ini.WriteString("ComPort1", "Port", "COM3");
    EXPECT_EQ(ReadAll(Path()), "[ComPort1]\nPort=COM3\nBaudRate=19200\nSize=-1\n");
}

TEST_F(IniFileTest, SectionsAndKeysIgnoreLetterCaseAndValuesAreTrimmed)
{
    // The file is written directly so that it holds a comment, a lower-case section name, a padded
    // key and value, a quoted value and a second section.
    std::ofstream(Path())
        << "; comment\n[comport1]\n  port =  COM4  \nName=\"quoted value\"\n\n[Next]\nPort=X\n";
    TIniFile ini(Path());
    // The section and key match regardless of letter case, and the blanks around the value are
    // dropped on reading.
    EXPECT_EQ(ini.ReadString("ComPort1", "PORT", ""), "COM4");
    // The surrounding double quotes are removed from the value that is read.
    EXPECT_EQ(ini.ReadString("COMPORT1", "name", ""), "quoted value");
    ini.WriteString("ComPort1", "New", "1");
    // A key added to a section goes after its last entry, before the blank line.
    EXPECT_EQ(ReadAll(Path()), "; comment\n[comport1]\n  port =  COM4  \nName=\"quoted "
                               "value\"\nNew=1\n\n[Next]\nPort=X\n");
}

TEST_F(IniFileTest, WhatWouldNotReadBackAsWrittenIsRefused)
{
    TIniFile ini(Path());
    // A carriage return at either end, or a line feed inside, makes the value refused.
    for (const char *value : {"COM2\r", "\rCOM2", "a\nb"})
        EXPECT_THROW(ini.WriteString("ComPort1", "Port", value), EIniFileException) << value;
    // Section names that are empty, start with a blank, or contain ']' or a newline are refused.
    for (const char *section : {"", " ComPort1", "a]b", "a\nb"})
        EXPECT_THROW(ini.WriteString(section, "Port", "COM2"), EIniFileException) << section;
    // Keys that are empty, end in a blank, contain '=', or start with ';' or '[' are refused.
    for (const char *key : {"", "Port ", "a=b", ";Port", "[Port]"})
        EXPECT_THROW(ini.WriteString("ComPort1", key, "COM2"), EIniFileException) << key;
    // None of the refused calls wrote anything, so the file was never created.
    EXPECT_EQ(ReadAll(Path()), "");
}

TEST_F(IniFileTest, ValuesWithBlanksAtTheEndsOrInQuotesGoInOneMorePair)
{
    // Each value has a blank at one end or starts and ends with a quote, so a plain line would be
    // trimmed or unquoted on reading. The writer wraps it in one more pair of double quotes, and
    // the reader removes only that pair.
    for (const std::string value : {"/tmp/tty ORVA ", " /dev/x\t", "\"quoted\"", "'q'"}) {
        TIniFile(Path()).WriteString("ComPort1", "Port", value);
        EXPECT_EQ(ReadAll(Path()), "[ComPort1]\nPort=\"" + value + "\"\n");
        EXPECT_EQ(TIniFile(Path()).ReadString("ComPort1", "Port", ""), value);
    }
}

TEST_F(IniFileTest, IntegersAreDecimalOrHexWithPrefix)
{
    // The file covers decimal, negative and hex values with either case of prefix, plus forms that
    // are not whole numbers.
    std::ofstream(Path())
        << "[S]\na=123\nb=-7\nc=0x1F\nd=0X10\ne=0x\nf=12abc\ng=\nh=x10\ni=99999999999\n";
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadInteger("S", "a", 0), 123);
    EXPECT_EQ(ini.ReadInteger("S", "b", 0), -7);
    EXPECT_EQ(ini.ReadInteger("S", "c", 0), 31);
    EXPECT_EQ(ini.ReadInteger("S", "d", 0), 16);
    // A prefix with no digits, trailing letters, an empty value, hex digits without a prefix, and
    // 99999999999 all give the default.
    EXPECT_EQ(ini.ReadInteger("S", "e", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "f", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "g", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "h", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "i", 5), 5);
}

TEST_F(IniFileTest, AFailedWriteRaises)
{
    // The parent folders do not exist, so the file cannot be created.
    TIniFile ini(Dir.filePath("no/such/folder/x.ini").toStdString());
    EXPECT_THROW(ini.WriteString("S", "k", "v"), EIniFileException);
}

// A folder that takes no new file still holds writable settings: they are
// written in place, and a disk without room for them leaves them as they were.
TEST_F(IniFileTest, SettingsInAFolderThatTakesNoNewFile)
{
    TIniFile(Path()).WriteString("ComPort1", "Port", "/dev/ttyUSB0");
    const std::string before = ReadAll(Path());
    TSealedFolder sealed(Dir.path().toStdString());
    ASSERT_TRUE(sealed.Ok());

    // The cap leaves only 20 bytes beyond the current file, against a setting at least 110 bytes
    // longer, so the in-place write must fail.
    EXPECT_TRUE(LongWriteFails(before.size() + 20));
    EXPECT_EQ(ReadAll(Path()), before) << "byte for byte";

    // With room, in place; a shorter content leaves no tail of the old.
    TIniFile(Path()).WriteString("ComPort1", "Port", "/dev/ttyS0");
    EXPECT_EQ(TIniFile(Path()).ReadString("ComPort1", "Port", ""), "/dev/ttyS0");
    // "/dev/ttyUSB0" has 12 characters and "/dev/ttyS0" has 10, so the file must shrink by exactly
    // 2 bytes, which shows the old tail was cut off.
    EXPECT_EQ(ReadAll(Path()).size(), before.size() - 2);
}

// Settings files are replaced whole: a disk that fills part way, a FIFO or
// a folder in the file's place never leave the settings cut short or the
// program waiting.
TEST_F(IniFileTest, AWriteThatFailsPartWayLeavesTheFileAsItWas)
{
    {
        TIniFile ini(Path());
        ini.WriteString("ComPort1", "Port", "/dev/ttyUSB0");
        ini.WriteString("ComPort1", "BaudRate", "19200");
    }
    // The file is given a mode of 0640 so that the check after the successful write shows the mode
    // was carried over to the replacement.
    ASSERT_EQ(::chmod(Path().c_str(), 0640), 0);
    const std::string before = ReadAll(Path());
    // 40 bytes is below even the current content, so the replacement cannot be completed.
    EXPECT_TRUE(LongWriteFails(40));
    EXPECT_EQ(ReadAll(Path()), before) << "byte for byte";
    // Only test.ini is listed, so no partly written replacement is left in the folder.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"test.ini"}) << "no part left";

    // A write that succeeds keeps the file's mode.
    TIniFile(Path()).WriteString("ComPort1", "StopBits", "1");
    struct stat st = {};
    ASSERT_EQ(::stat(Path().c_str(), &st), 0);
    // Masking with 07777 keeps the permission and special bits and drops the file-type bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(TIniFile(Path()).ReadString("ComPort1", "StopBits", ""), "1");
}

TEST_F(IniFileTest, AFifoOrFolderInTheFilesPlaceIsNeitherReadNorWritten)
{
    const std::string fifo = Dir.filePath("fifo.ini").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nobody writes to the FIFO: a reader that opened it would wait for ever.
    auto reading = std::async(
        std::launch::async, [&] { return TIniFile(fifo).ReadString("ComPort1", "Port", "COM2"); });
    // The read runs on another thread, so a blocked open fails this five-second wait instead of
    // hanging the test.
    ASSERT_EQ(reading.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "reading a FIFO waits";
    // The FIFO is treated as a missing file, so the default comes back.
    EXPECT_EQ(reading.get(), "COM2") << "read as a missing file";
    auto writing = std::async(std::launch::async, [&] {
        try {
            TIniFile(fifo).WriteString("ComPort1", "Port", "COM3");
        } catch (const EIniFileException &) {
            return true;
        }
        return false;
    });
    ASSERT_EQ(writing.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "writing a FIFO waits";
    // The write raised, and the stat below shows the FIFO is still a FIFO and was not replaced by
    // a regular file.
    EXPECT_TRUE(writing.get());
    struct stat st = {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    const std::string folder = Dir.filePath("folder.ini").toStdString();
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
    // A folder at the path is likewise read as missing, and writing to it raises.
    EXPECT_EQ(TIniFile(folder).ReadString("S", "k", "d"), "d");
    EXPECT_THROW(TIniFile(folder).WriteString("S", "k", "v"), EIniFileException);
}
