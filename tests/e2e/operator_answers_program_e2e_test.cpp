// The real program on a simulated level transmitter, driven by a script:
// a question the script leaves unanswered is closed with No, so nothing is
// written; and on a program folder as installed (its config.ini as shipped)
// the service password of each level model lets a new service PIN be set.
#include <gtest/gtest.h>
#include <platform/ini.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "field_simulator.h"
#include "program_run.h"

namespace {

using e2e::Describe;
using e2e::ProgramFolder;
using e2e::Quote;

constexpr int kCom = 7;

class OperatorAnswers : public ::testing::Test {
protected:
    void Start(const std::string& model) {
        sim.AddModel(model, 0);
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        folder.InstallPlugins();
    }
    void TearDown() override { sim.Stop(); }
    // The English text of a dictionary key.
    std::string Text(const std::string& dict, const std::string& key) {
        return plat::IniReadString((folder.Dir() / "Dict" / (dict + ".dct")).string(), key, "EN");
    }
    std::string Connect() {
        return "scope main\n"
               "wait-visible 1023\n"
               "click 1023\n"
               "wait-text 1015 " + Quote(Text("hart", "connected")) + " 30000\n";
    }
    size_t Count(uint8_t command, uint8_t sub = 0, bool bySub = false) {
        size_t n = 0;
        for (const auto& r : sim.Requests())
            if (r.command == command && (!bySub || (r.data.size() > 2 && r.data[2] == sub))) ++n;
        return n;
    }

    sim::FieldSimulator sim;
    ProgramFolder folder;
};

// The zero-trim cancel's Yes/No question left open: after the limit it is
// closed with No, reported, the script fails at that step, and no write of
// the cancel goes out.
TEST_F(OperatorAnswers, AnUnansweredQuestionIsClosedWithNoAndNothingIsWritten) {
    Start("Soreb_UNICODE");
    folder.Configure("HART", "EN", kCom, sim.PortPath());
    const std::string script = Connect() + "tree 3000 " + Quote(Text("Soreb_UNICODE", "TREE_MENU_2_0")) + "\n" +
                               "wait-text 19012 " + Quote(Text("Soreb_UNICODE", "not_trimed")) + " 20000\n"
                               "click 19045\n"
                               "sleep 4000\n";
    setenv("MARBOLT_UNANSWERED_MS", "1000", 1);
    const auto r = folder.Run(script);
    unsetenv("MARBOLT_UNANSWERED_MS");
    EXPECT_EQ(r.exitCode, 3) << Describe(r);
    EXPECT_NE(r.stderrText.find("closed unanswered after 1000 ms with No: message box"), std::string::npos)
        << Describe(r);
    EXPECT_NE(r.log.find("nobody answered the message box"), std::string::npos) << Describe(r);
    EXPECT_EQ(Count(201), 0u) << Describe(r);
}

// The set-PIN button of each level model's service PIN page behind the
// shipped password: 201 sub-code 0x5A goes out.
TEST_F(OperatorAnswers, TheShippedServicePasswordSetsANewServicePin) {
    struct Model {
        const char* name;
        int setPin;
    };
    for (const Model m : {Model{"Yvrel_UNICODE", 19101}, {"Soreb_UNICODE", 3002}, {"Tavik_UNICODE", 3009}}) {
        SCOPED_TRACE(m.name);
        sim::FieldSimulator own;
        own.AddModel(m.name, 0);
        std::string error;
        ASSERT_TRUE(own.Start(&error)) << error;
        ProgramFolder installed;
        installed.InstallPlugins();
        // The program folder as installed: config.ini as shipped, the port
        // the simulator's.
        std::filesystem::copy_file(std::filesystem::path(MARBOLT_APP_DIR) / "config.ini", installed.Dir() / "config.ini");
        e2e::WriteFile(installed.Dir() / "com.ini", "[COM]\nPORT=" + std::to_string(kCom) +
                                                        "\nBAND=9600\nDATA=8\nPARITY=0\nSTOPBIT=0\n");
        e2e::WriteFile(installed.Dir() / "comports.ini",
                       "[PORTS]\nCOM" + std::to_string(kCom) + "=" + own.PortPath() + "\n");
        const auto text = [&](const std::string& dict, const std::string& key) {
            return plat::IniReadString((installed.Dir() / "Dict" / (dict + ".dct")).string(), key, "EN");
        };
        const std::filesystem::path done = installed.Dir() / "done";
        const std::string script = "scope main\n"
                                   "wait-visible 1023\n"
                                   "click 1023\n"
                                   "wait-text 1015 " + Quote(text("hart", "connected")) + " 30000\n"
                                   "tree 3000 " + Quote(text(m.name, "TREE_MENU_0_0")) + "\n"
                                   "sleep 2000\n"
                                   "type 15006 \"4321\"\n"
                                   "answer-box 1\n"
                                   "click " + std::to_string(m.setPin) + "\n"
                                   "wait-modal 10000\n"
                                   "scope modal\n"
                                   "type 15004 \"VELKAN\"\n"
                                   "click 3001\n"
                                   "scope main\n"
                                   "wait-file " + Quote(done.string()) + " 60000\n";
        const auto sets = [&] {
            size_t n = 0;
            for (const auto& q : own.Requests())
                if (q.command == 201 && q.data.size() > 2 && q.data[2] == 0x5A) ++n;
            return n;
        };
        // The script ends once the write has gone out and its operation ended.
        installed.Start(script);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((sets() == 0 || e2e::WorkerThreads(installed.Pid()) > 0) && installed.Running() &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        e2e::WriteFile(done, "");
        const auto r = installed.Wait();
        own.Stop();
        EXPECT_EQ(r.exitCode, 0) << Describe(r);
        EXPECT_EQ(sets(), 1u) << Describe(r);
        EXPECT_EQ(r.stderrText.find("closed unanswered"), std::string::npos) << Describe(r);
    }
}

}  // namespace
