// The real program on the RS-485 line in RS485 and ZELT mode against the
// simulated D-series device: the Modbus identity read, the Darvex library
// found through the Modbus link file, its probe and tree, and the meter
// type that swaps the configuration page, photographed.
#include <gtest/gtest.h>
#include <platform/ini.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "field_simulator.h"
#include "modbus_device.h"
#include "program_run.h"

namespace {

using e2e::Describe;
using e2e::ProgramFolder;
using e2e::Quote;

// The COM number given to the program's configuration together with the simulator's port path.
constexpr int kCom = 7;

class DarvexProgram : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
protected:
    std::string Mode() const { return GetParam().first; }
    std::string Lang() const { return GetParam().second; }
    // The simulator has to run first, because its port path goes into the program's configuration.
    void SetUp() override {
        sim.AddModel("Darvex", 1);
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        folder.Configure(Mode(), Lang(), kCom, sim.PortPath());
        folder.InstallPlugins();
    }
    void TearDown() override { sim.Stop(); }
    // The plug-in has one dictionary file per language with a suffix on each key. For Chinese the
    // file ends in CN but the key in CH: Dremol_TREE_0 is looked up as Dremol_TREE_0_CH in
    // Darvex_CN.dct.
    std::string Text(const std::string& key) {
        const bool cn = Lang() == "CN";
        return plat::IniReadString((folder.Dir() / "Dict" / (cn ? "Darvex_CN.dct" : "Darvex_EN.dct")).string(),
                                   "LANGUAGE", key + (cn ? "_CH" : "_EN"));
    }
    // The host's dictionary is laid out the other way: the text's key is the section and the
    // language is the entry within it.
    std::string HostText(const std::string& key) {
        return plat::IniReadString((folder.Dir() / "Dict/hart.dct").string(), key, Lang());
    }

    sim::FieldSimulator sim;
    ProgramFolder folder;
};

// The program plays the script by itself while this thread watches the simulated device. The two
// meet at one file: the script waits for it after the meter type write, and this thread creates it
// once the write is seen to be complete.
TEST_P(DarvexProgram, ConnectsLoadsTheTreeAndSwapsThePagesByMeterType) {
    const std::string shot = "darvex_program_" + Mode() + "_" + Lang();
    // Said by this thread once the meter type write has ended.
    const std::string ready = (folder.Dir() / "written").string();
    std::string script = "scope main\n"
                         "wait-visible 1023\n"
                         "click 1023\n"
                         "wait-text 1015 " + Quote(HostText("connected")) + " 30000\n"
                         "sleep 300\n";
    for (const char* key : {"Dremol_TREE_0", "Dremol_TREE_2", "Dremol_TREE_1_1"}) script += "tree 3000 " + Quote(Text(key)) + "\n";
    // The level page comes first, to prove what the same tree item shows before the type changes.
    script += "tree 3000 " + Quote(Text("Dremol_TREE_0_1")) + "\n"
              "wait-text 1002 \"1000.000\" 20000\n"
              "expect-text 12054 " + Quote(Text("Dremol_TITLE_LEVEL_CONFIG")) + "\n"
              "screenshot " + shot + "_level\n"
              "tree 3000 " + Quote(Text("Dremol_TREE_0_0")) + "\n"
              // The entry read has shown the device's type.
              "wait-text 1021 " + Quote(Text("Dremol_LIST_LEVEL_GAUGE")) + " 20000\n"
              "select 1021 1\n"
              "click 12034\n"
              "wait-file " + Quote(ready) + " 30000\n"
              "tree 3000 " + Quote(Text("Dremol_TREE_0_1")) + "\n"
              "wait-text 12054 " + Quote(Text("Dremol_TITLE_TEMP_CONFIG")) + " 20000\n"
              "wait-text 12009 " + Quote(Text("Dremol_LIST_TEMPERATURE")) + " 20000\n"
              "expect-text 1078 \"degC\"\n"
              "screenshot " + shot + "_temperature\n";
    // The program is started without waiting for its end, since the loop below must run beside it.
    folder.Start(script);
    // The unit is the second of the two writes, so 32 at 0x2003 means that the type has gone
    // through as well. The worker count must also be zero: the device holds the value before the
    // program has finished handling the reply.
    const auto written = [&] {
        return sim.With<sim::ModbusDevice>(0, [](sim::ModbusDevice& d) { return d.holding.at(0x2003) == 32; }) &&
               e2e::WorkerThreads(folder.Pid()) == 0;
    };
    // Waits up to about 30 seconds (3000 times 10 ms), and stops early if the program has ended.
    for (int i = 0; i < 3000 && folder.Running() && !written(); ++i) usleep(10000);
    // The file is written even after a timeout, so the script goes on to its own checks and
    // reports there what is wrong.
    e2e::WriteFile(ready, "");
    const auto r = folder.Wait();
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_EQ(sim.With<sim::ModbusDevice>(0, [](sim::ModbusDevice& d) { return d.holding.at(0x202D); }), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, DarvexProgram,
                         ::testing::Values(std::make_pair("RS485", "EN"), std::make_pair("ZELT", "CN")),
                         [](const auto& info) { return std::string(info.param.first) + "_" + info.param.second; });

}  // namespace
