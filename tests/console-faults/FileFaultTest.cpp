// The console's files when they are odd: a FIFO or a folder where a file is
// expected, a disk that fills while the settings are written, a registry
// value of another type. Nothing may hang, nothing may be cut short.

#include "../console-form/ConsoleFormFixture.h"
#include "FileText.h"
#include "RealInput.h"

#include "Watchdog.h"

#include <QDir>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace logbridge;
using namespace consoletest;
using namespace std::chrono_literals;

namespace {

// True only when stat succeeds and reports a FIFO; a missing path or a failed stat gives false.
bool IsFifo(const std::string &Path)
{
    struct stat st = {};
    return ::stat(Path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A file size limit stands in for a full disk (for root too) while it lives.
class TFullDisk {
public:
    // Keeps the hard limit and lowers only the soft one. SIGXFSZ is ignored before the limit
    // drops, so a write past Bytes fails with an error instead of ending the test process.
    explicit TFullDisk(rlim_t Bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FSaved);
        rlimit small = FSaved;
        small.rlim_cur = Bytes;
        FHandler = signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // Restores the limit before the handler, so the small limit is never in force while SIGXFSZ
    // would kill the process.
    ~TFullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &FSaved);
        signal(SIGXFSZ, FHandler);
    }

private:
    // Both the soft and hard limits as read at construction.
    rlimit FSaved{};
    void (*FHandler)(int) = nullptr;
};

using FileFaults = ConsoleForm;

TEST_F(FileFaults, AFifoInPlaceOfTheSettingsNeitherHoldsUpTheStartNorIsWritten)
{
    // The settings path is a FIFO from the start. Opening it for reading would wait for a writer,
    // so the watchdog fails the test if the start-up waits.
    ASSERT_EQ(::mkfifo(Ini().c_str(), 0600), 0);
    orvasim::TSimulator sim(SimOptions());
    PublishSerialPorts({sim.SlavePath()});
    MakeForm();
    testing::internal::CaptureStderr();
    {
        // The watchdog lives only for this block, so it times Activate alone.
        TWatchdog watchdog("the start-up with a FIFO for comport.ini", 10s);
        Activate();
    }
    const std::string warned = testing::internal::GetCapturedStderr();
    EXPECT_NE(warned.find("comport.ini cannot be read"), std::string::npos) << warned;
    // The settings read as missing: the resource's port, which is not there.
    EXPECT_EQ(Form->ComPort1->Port(), "COM2");
    EXPECT_FALSE(Form->ComPort1->Connected());
    EXPECT_TRUE(IsFifo(Ini()));

    // A port switch that would save to it neither waits nor replaces it.
    Form->PortScanDone = true;
    Form->ComboBox1->SetText(sim.SlavePath());
    {
        TWatchdog watchdog("saving the settings to a FIFO", 10s);
        try {
            // The save must throw EComPort with code 16; returning normally is a failure.
            Form->ComboBox1Change(Form->ComboBox1);
            ADD_FAILURE() << "the settings were saved";
        } catch (const EComPort &E) {
            EXPECT_EQ(E.Code, 16);
        }
    }
    EXPECT_TRUE(IsFifo(Ini()));
    EXPECT_TRUE(Form->ComPort1->Connected()) << "the port itself is taken";

    // A scan that links the device says so, and that the settings were not saved.
    Form->dxButton14Click(Form->dxButton14);
    // Scanning leaves the port linked but the save still fails, and the message names both.
    EXPECT_EQ(LastText(), "ORVA uredjaj je pronadjen na portu " + sim.SlavePath() +
                              " i povezan, ali podesavanja nisu sacuvana u " + Ini() +
                              ": Failed to store settings");
}

TEST_F(FileFaults, SettingsThatCannotBeWrittenWholeStayAsTheyWere)
{
    orvasim::TSimulator sim(SimOptions());
    TForm1 &f = Linked(sim);
    ASSERT_TRUE(f.DeviceConnected || f.Label1->Caption() == "  Konekcija uspesna");
    // A mode other than the default, so the last check can see a rewrite keep it.
    ASSERT_EQ(::chmod(Ini().c_str(), 0640), 0);
    const std::string before = FileText(Ini());
    ASSERT_NE(before.find(sim.SlavePath()), std::string::npos);
    {
        // Set after the current text is read, so only the save inside this block meets the 20-byte
        // limit.
        TFullDisk full(20);
        try {
            f.ComPort1->SaveSettings(ssIniFile, Ini());
            ADD_FAILURE() << "saved on a full disk";
        } catch (const EComPort &E) {
            EXPECT_EQ(E.Code, 16);
        }
    }
    EXPECT_EQ(FileText(Ini()), before) << "byte for byte";
    // Only comport.ini remains in the folder: a failed save leaves no partial or extra file beside
    // it.
    EXPECT_EQ(QDir(QString::fromStdString(Folder())).entryList(QDir::Files),
              QStringList{"comport.ini"});
    // Saved again with room, it keeps its mode.
    f.ComPort1->SaveSettings(ssIniFile, Ini());
    struct stat st = {};
    ASSERT_EQ(::stat(Ini().c_str(), &st), 0);
    // Masked to the permission bits, setuid, setgid and sticky included.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileFaults, AnImageThatIsNoFileOrCannotBeReportedIsToldAndChangesNothing)
{
    MakeForm();
    TForm1 &f = *Form;
    f.PageControl1->SetActivePage(f.TabSheet2);
    // A known count and a buffer of 0x5A bytes, copied, so any load that touches them shows up.
    f.ByteCount = 24;
    f.WorkBuffer.fill(0x5A);
    const TImageBuffer held = f.WorkBuffer;
    const std::string fifo = Folder() + "/memorija.bin";
    const std::string folder = Folder() + "/folder.bin";
    const std::string good = Folder() + "/dobar.bin";
    const std::string report = Folder() + "/last_open.rtf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
    // A readable 37-byte image: its load can fail only at the report.
    std::ofstream(good, std::ios::binary) << std::string(37, '\x11');
    struct TCase {
        std::string Path, Told;
        bool ReportTaken; // a folder holds the report's name: it cannot be made
    };
    const std::vector<TCase> cases = {
        {fifo, "Fajl ne moze da se otvori: " + fifo, false},
        {folder, "Fajl ne moze da se otvori: " + folder, false},
        {good, "Fajl ne moze da se kreira: " + report, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Path);
        if (c.ReportTaken) {
            // Only the last case makes a folder at the report's name, so the earlier cases still
            // expect no report at all.
            ASSERT_TRUE(QDir().mkdir(QString::fromStdString(report)));
        }
        Boxes.Shown.clear();
        Boxes.Files = {c.Path};
        {
            TWatchdog watchdog("loading " + c.Path, 10s);
            Click(f.dxButton5);
        }
        ASSERT_EQ(Boxes.Shown.size(), 1u);
        // rfind at position 0 returning 0 is a prefix check: the message may go on after the
        // expected text.
        EXPECT_EQ(Boxes.Shown[0].Text.rfind(c.Told, 0), 0u) << Boxes.Shown[0].Text;
        EXPECT_EQ(Boxes.Shown[0].Caption, "Error") << "told as a failed save is told";
        EXPECT_EQ(f.ByteCount, 24);
        EXPECT_EQ(f.WorkBuffer, held);
        EXPECT_FALSE(f.ProgressCyl1->Visible());
        using std::filesystem::file_type;
        // A failed load makes no report. In the last case the folder that blocked it is still
        // there.
        EXPECT_EQ(std::filesystem::status(report).type(),
                  c.ReportTaken ? file_type::directory : file_type::not_found);
    }
    EXPECT_TRUE(IsFifo(fifo));
}

TEST_F(FileFaults, ASerialPortMapValueOfAnotherTypeIsPassedOver)
{
    orvasim::TSimulator sim(SimOptions());
    WriteSettings(sim.SlavePath());
    PublishSerialPorts({"/dev/ttyS0", sim.SlavePath()});
    {
        TRegistry map;
        map.RootKey = HKEY_LOCAL_MACHINE;
        ASSERT_TRUE(map.OpenKey("HARDWARE\\DEVICEMAP\\SERIALCOMM", true));
        // An integer where the port map holds strings: the start-up should skip it and name it
        // once on stderr.
        map.WriteInteger("\\Device\\Odd", 7);
    }
    MakeForm();
    testing::internal::CaptureStderr();
    Activate();
    const std::string warned = testing::internal::GetCapturedStderr();
    EXPECT_EQ(PortList(), (std::vector<std::string>{"/dev/ttyS0", sim.SlavePath()}));
    EXPECT_EQ(Form->Label1->Caption(), "  Konekcija uspesna") << "the start-up went on";
    EXPECT_NE(warned.find("\\Device\\Odd"), std::string::npos) << warned;
    // Exactly one newline in stderr, so the odd value is the only warning.
    EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 1) << warned;
}

} // namespace
