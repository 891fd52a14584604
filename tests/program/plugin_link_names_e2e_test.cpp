// What the link file names for a device is loaded from the driver and
// dictionary folders only, and a file that is not a library in the
// library's place is refused without holding the program up: the real
// program connects to the simulated PraxoP, says why nothing was loaded,
// shows the device as unknown and ends when the script does.
#include <sys/stat.h>

#include "field_simulator.h"
#include "../e2e/program_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::Describe;
using e2e::ProgramFolder;
using e2e::Quote;

constexpr int kCom = 9;

struct LinkCase {
    const char* name;
    const char* library;  // EN-DLL
    const char* dict;     // EN-DICT
    bool fifo;            // a FIFO in place of Driver/00000001/PraxoP.so
    const char* refusal;  // what the program says on its error output
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class PluginLinkNames : public ::testing::TestWithParam<LinkCase> {};

TEST_P(PluginLinkNames, NothingIsLoadedAndTheProgramGoesOn) {
    const LinkCase& c = GetParam();
    sim::FieldSimulator sim;
    sim.AddModel("PraxoP", 0);
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    ProgramFolder folder;
    folder.Configure("HART", "EN", kCom, sim.PortPath());
    folder.InstallPlugins();
    // A whole library outside the driver folder, and a dictionary outside
    // the dictionary folder, where the names of the link file lead.
    const fs::path driver = folder.Dir() / "Driver" / "00000001";
    fs::create_directories(folder.Dir() / "x");
    fs::copy_file(driver / "PraxoP.so", folder.Dir() / "x" / "y.so");
    fs::copy_file(folder.Dir() / "Dict" / "PraxoP.dct", folder.Dir() / "x" / "PraxoP.dct");
    if (c.fifo) {
        fs::remove(driver / "PraxoP.so");
        ASSERT_EQ(mkfifo((driver / "PraxoP.so").c_str(), 0644), 0);
    }
    e2e::WriteFile(driver / "Device.link", std::string("[60A760A102]\nSOFTVERSION=OLD\n\n[60A760A10205]\nNAME=PraxoP\n") +
                                               "EN-DLL=" + c.library + "\nEN-DICT=" + c.dict + "\n");
    const fs::path done = folder.Dir() / "done";
    folder.Start("scope main\n"
                 "wait-visible 1023\n"
                 "click 1023\n"
                 "wait-file " + Quote(done.string()) + " 60000\n"
                 "wait-text 1013 \"Unknown\"\n");
    bool refused = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!refused && std::chrono::steady_clock::now() < end && folder.Running()) {
        refused = e2e::ReadFile(folder.Dir() / "stderr.txt").find(c.refusal) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    e2e::WriteFile(done, "");
    const auto r = folder.Wait(std::chrono::seconds(60));
    sim.Stop();
    EXPECT_TRUE(refused) << Describe(r);
    ASSERT_EQ(r.exitCode, 0) << (r.exitCode == -1 ? "still running after the limit; " : "") << Describe(r);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PluginLinkNames,
    ::testing::Values(
        LinkCase{"FifoInPlaceOfTheLibrary", "PraxoP.so", "PraxoP", true, "PraxoP.so: not a regular file"},
        LinkCase{"LibraryUpTheFolders", "../../x/y.so", "PraxoP", false,
                 "the library \"../../x/y.so\" of device 60A760A10205"},
        LinkCase{"LibraryUpTheFoldersWithBackslashes", "..\\..\\x\\y.so", "PraxoP", false,
                 "the library \"..\\..\\x\\y.so\" of device 60A760A10205"},
        LinkCase{"DictionaryUpTheFolders", "PraxoP.so", "../x/PraxoP", false,
                 "the dictionary \"../x/PraxoP\" of device 60A760A10205"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

}  // namespace
