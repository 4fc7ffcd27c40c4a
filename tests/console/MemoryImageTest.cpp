/*
 * Tests how logger records are read out of a memory image and how that image passes between the
 * download buffer, the work buffer and files. A record put into a zeroed image is read back into
 * date fields and sensor words, and RecordCount turns a byte count into whole records, clamped at
 * both ends. StoreDownload fills both buffers, SaveMemoryImage writes whichever image was filled
 * last, and LoadMemoryImage replaces only the work image and ByteCount from a file. Refused loads
 * and failed saves throw and leave both the state and any existing file unchanged.
 */
#include "MemoryImage.h"
#include "Records.h"
#include "ReadOnlyFile.h"

#include <gtest/gtest.h>

#include <QDir>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace logbridge;

namespace {

std::vector<uint8_t> FileBytes(const std::string &Path)
{
    const std::string text = FileText(Path);
    return {text.begin(), text.end()};
}

// The stream truncates any file already at Path, so each test writes exactly the bytes it gives.
void PutFile(const std::string &Path, const std::vector<uint8_t> &Bytes)
{
    std::ofstream out(Path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(Bytes.data()), std::streamsize(Bytes.size()));
}

TEST(MemoryRecord, FieldsByOffset)
{
    TImageBuffer image{};
    TSample s;
    s.Humidity = 0x05CE;
    s.Temperature = 0x0D8E;
    s.Run = 0;
    PutRecord(image, 1, s);
    const MemoryRecord r = ReadMemoryRecord(image, 1);
    // These date fields and Spare come from the stamp PutRecord writes, the same one RecordStamp
    // shows below; the year is kept in two digits.
    EXPECT_EQ(r.Day, 8);
    EXPECT_EQ(r.Month, 12);
    EXPECT_EQ(r.Year, 7);
    EXPECT_EQ(r.Hour, 14);
    EXPECT_EQ(r.Minute, 5);
    EXPECT_EQ(r.Second, 30);
    EXPECT_EQ(r.Spare, 0xEE);
    EXPECT_NEAR(r.Temperature(), -5.3, 1e-9); // high byte first
    EXPECT_NEAR(r.Humidity(), 50.0000512, 1e-9);
    EXPECT_EQ(r.RunNumber(), -1);
}

TEST(MemoryRecord, StampAndCounts)
{
    TImageBuffer image{};
    PutRecord(image, 0, TSample{});
    const std::string stamp = RecordStamp(ReadMemoryRecord(image, 0));
    EXPECT_EQ(stamp, "08.12.2007.  [14:05:30]");
    EXPECT_EQ(stamp.size(), 23u);

    // Both counts fit whole 12-byte records, with any remainder dropped: 65535 / 12 = 5461
    // remainder 3, and 25 / 12 = 2 remainder 1.
    EXPECT_EQ(RecordCount(65535), 5461);
    EXPECT_EQ(RecordCount(25), 2);
    EXPECT_EQ(RecordCount(-7), 0);
    EXPECT_EQ(RecordCount(1 << 30), 5461); // never past the buffer
}

class MemoryImageFiles : public ::testing::Test {
protected:
    std::string Path(const std::string &Name) const { return TempPath(Dir, Name); }
    QTemporaryDir Dir;
    std::unique_ptr<TConsoleState> State = NewState();
};

TEST_F(MemoryImageFiles, SavedDownloadCarriesTheFollowingByteAndLoadsBack)
{
    std::vector<uint8_t> stream(24);
    for (int i = 0; i < 24; ++i)
        stream[i] = uint8_t(i + 1);
    State->DownloadBuffer[24] = 0x5A; // left by an earlier, longer download
    State->ByteCount = 24;
    // StoreDownload is given ByteCount beforehand; the check below shows it copies the download
    // into the work buffer too.
    StoreDownload(*State, stream.data(), stream.size());
    EXPECT_EQ(State->WorkBuffer, State->DownloadBuffer);

    SaveMemoryImage(*State, Path("a.bin"));
    // A download is saved with the byte that follows its ByteCount, so 24 stream bytes plus the
    // 0x5A left at index 24 make a 25-byte file.
    std::vector<uint8_t> expected = stream;
    expected.push_back(0x5A);
    EXPECT_EQ(FileBytes(Path("a.bin")), expected);
    EXPECT_EQ(SavedFileCaption(Path("a.bin")), "Fajl snimljen: a.bin");

    auto loaded = NewState();
    // These marks let the checks below show that the load clears the work buffer past the file and
    // leaves the download buffer alone.
    loaded->DownloadBuffer[3] = 0x77;
    loaded->WorkBuffer.fill(0xFF);
    LoadMemoryImage(*loaded, Path("a.bin"));
    // After a load, ByteCount is the file's size, 25, not the 24 the download had.
    EXPECT_EQ(loaded->ByteCount, 25);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), loaded->WorkBuffer.begin()));
    EXPECT_EQ(loaded->WorkBuffer[25], 0); // nothing of the earlier image stays behind
    EXPECT_EQ(loaded->DownloadBuffer[3], 0x77);
}

TEST_F(MemoryImageFiles, SavingALoadedImageWritesItAsItWasRead)
{
    // The download buffer still holds an older download: it must not be
    // saved under the loaded file's size.
    State->DownloadBuffer.fill(0x11);
    const std::vector<uint8_t> file = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    PutFile(Path("in.bin"), file);
    LoadMemoryImage(*State, Path("in.bin"));
    SaveMemoryImage(*State, Path("out.bin"));
    EXPECT_EQ(FileBytes(Path("out.bin")), file);

    // A new download is saved from the download image again.
    const uint8_t two[2] = {0xA0, 0xA1};
    // Saved length is ByteCount + 1 = 3, so the third byte is the 0x11 from the older fill.
    State->ByteCount = 2;
    StoreDownload(*State, two, 2);
    SaveMemoryImage(*State, Path("dl.bin"));
    EXPECT_EQ(FileBytes(Path("dl.bin")), (std::vector<uint8_t>{0xA0, 0xA1, 0x11}));
}

TEST_F(MemoryImageFiles, EdgeSizes)
{
    PutFile(Path("empty.bin"), {});
    // A nonzero count first, so the zero below can only come from the empty load.
    State->ByteCount = 99;
    LoadMemoryImage(*State, Path("empty.bin"));
    EXPECT_EQ(State->ByteCount, 0);

    // The largest file a save writes: a full memory and its extra byte.
    std::vector<uint8_t> full(ImageBufferSize);
    for (std::size_t i = 0; i < full.size(); ++i)
        full[i] = uint8_t(i * 7);
    PutFile(Path("full.bin"), full);
    LoadMemoryImage(*State, Path("full.bin"));
    // 65536 is ImageBufferSize: the whole file fits, and it saves back unchanged.
    EXPECT_EQ(State->ByteCount, 65536);
    EXPECT_TRUE(std::equal(full.begin(), full.end(), State->WorkBuffer.begin()));
    SaveMemoryImage(*State, Path("full2.bin"));
    EXPECT_EQ(FileBytes(Path("full2.bin")), full);
}

TEST_F(MemoryImageFiles, RefusedFilesLeaveTheImageAsItWas)
{
    const std::vector<uint8_t> good(36, 0x42);
    PutFile(Path("good.bin"), good);
    LoadMemoryImage(*State, Path("good.bin"));

    // One byte over the buffer is refused by its size rather than as an I/O error.
    PutFile(Path("big.bin"), std::vector<uint8_t>(ImageBufferSize + 1, 0x99));
    EXPECT_THROW(LoadMemoryImage(*State, Path("big.bin")), EMemoryImageTooLarge);
    EXPECT_THROW(LoadMemoryImage(*State, Path("missing.bin")), EInOutError);
    EXPECT_THROW(LoadMemoryImage(*State, Dir.path().toStdString()), EInOutError);
    // The count and contents from good.bin survive all three refused loads.
    EXPECT_EQ(State->ByteCount, 36);
    EXPECT_EQ(State->WorkBuffer[35], 0x42);
    EXPECT_EQ(State->WorkBuffer[36], 0);
}

TEST_F(MemoryImageFiles, ImagesThatCannotBeWrittenStillLoad)
{
    PutFile(Path("ro.bin"), std::vector<uint8_t>(13, 3));
    const TReadOnlyFile readOnly(Path("ro.bin"));
    ASSERT_TRUE(readOnly.Ok());
    LoadMemoryImage(*State, readOnly.Path());
    EXPECT_EQ(State->ByteCount, 13);
}

TEST_F(MemoryImageFiles, SaveFailureRaises)
{
    EXPECT_THROW(SaveMemoryImage(*State, Path("no/such/folder.bin")), EInOutError);
}

TEST_F(MemoryImageFiles, SaveThatRunsOutOfSpaceKeepsTheFileItWouldReplace)
{
    const std::vector<uint8_t> good(25, 0x42);
    PutFile(Path("keep.bin"), good);
    // 600 bytes is far past the 100-byte limit set below, so the write must fail partway.
    State->ByteCount = 600;
    // A file size limit stands in for a full disk: writes past 100 bytes fail.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 100;
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // process.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(SaveMemoryImage(*State, Path("keep.bin")), EInOutError);
    // The limit and the handler are put back before anything else is checked, so no later write is
    // cut short.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(FileBytes(Path("keep.bin")), good);
    // No other file is left behind in the folder by the failed save.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"keep.bin"});

    // What is not a regular file is refused, with or without a reader at its
    // other end, and stays what it was.
    const std::string pipe = Path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    State->ByteCount = 2;
    EXPECT_THROW(SaveMemoryImage(*State, pipe), EInOutError);
    // O_NONBLOCK lets the read end open without waiting for a writer.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    try {
        SaveMemoryImage(*State, pipe);
        ADD_FAILURE() << "a FIFO was written";
    } catch (const EInOutError &E) {
        // rfind from position 0 returning 0 checks that the message starts with this prefix.
        EXPECT_EQ(std::string(E.what()).rfind("Fajl ne moze da se kreira: " + pipe, 0), 0u)
            << E.what();
    }
    char got[8] = {};
    // A read of 0 means end of file: nothing was written and no writer holds the FIFO open.
    EXPECT_EQ(read(reader, got, sizeof got), 0) << "bytes came through the FIFO";
    close(reader);
    struct stat st = {};
    ASSERT_EQ(stat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(StoreDownload, MoreBytesThanTheBufferKeepsTheFirst65536)
{
    auto state = NewState();
    std::vector<uint8_t> stream(ImageBufferSize + 100, 0xAB);
    stream[ImageBufferSize - 1] = 0xCD;
    // A count of 65535 puts the whole 65536-byte buffer in use; the 100 bytes past it are dropped.
    state->ByteCount = 65535;
    StoreDownload(*state, stream.data(), stream.size());
    EXPECT_EQ(state->DownloadBuffer[ImageBufferSize - 1], 0xCD);
    EXPECT_EQ(state->WorkBuffer[ImageBufferSize - 1], 0xCD);
    EXPECT_EQ(state->ByteCount, 65535);
    // A download leaves WorkImageLoaded cleared.
    EXPECT_FALSE(state->WorkImageLoaded);
}

} // namespace
