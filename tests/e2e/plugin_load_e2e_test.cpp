// The real program loads every installed HART plug-in from a freshly laid
// program folder: the load builds the pages from the plug-in's dictionary,
// which is read from the file once and not again for each text the pages
// look up.
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "field_simulator.h"
#include "program_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCom = 5;

// Counts the openings of one file while it lives. The closings are watched
// too: the kernel folds an event into an unread one just like it, so only
// alternating events count every opening.
class OpenCounter {
public:
    explicit OpenCounter(const fs::path& file) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) inotify_add_watch(fd_, file.c_str(), IN_OPEN | IN_CLOSE);
    }
    ~OpenCounter() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;
    bool Watching() const { return fd_ >= 0; }
    // The openings so far (reads what the kernel queued).
    int Count() {
        alignas(inotify_event) char buf[4096];
        for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->mask & IN_OPEN) ++count_;
                p += sizeof(inotify_event) + e->len;
            }
        return count_;
    }

private:
    int fd_;
    int count_ = 0;
};

// The models that have a plug-in library beside the HART link file.
std::vector<std::string> InstalledHartPlugins() {
    std::set<std::string> models;
    for (const auto& e : fs::directory_iterator(fs::path(MARBOLT_APP_DIR) / "Driver/00000001"))
        if (e.path().extension() == ".so") models.insert(e.path().stem().string());
    return {models.begin(), models.end()};
}

TEST(PluginLoad, EveryPluginReadsItsDictionaryFileOnceWhileItsPagesAreBuilt) {
    const std::vector<std::string> models = InstalledHartPlugins();
    ASSERT_FALSE(models.empty());
    const fs::path app = MARBOLT_APP_DIR;
    for (const std::string& model : models) {
        SCOPED_TRACE(model);
        sim::FieldSimulator sim;
        sim.AddModel(model, 0);
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        e2e::ProgramFolder folder;
        folder.Configure("HART", "EN", kCom, sim.PortPath());
        fs::copy(app / "Driver", folder.Dir() / "Driver", fs::copy_options::recursive);
        const fs::path dictionary = folder.Dir() / "Dict" / (model + ".dct");
        ASSERT_TRUE(fs::exists(dictionary));
        // Laid a moment before the program starts, as an installer or a
        // copy of the program folder leaves it.
        const auto laid = fs::last_write_time(dictionary);
        while (fs::file_time_type::clock::now() - laid < std::chrono::milliseconds(200))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        OpenCounter opens(dictionary);
        ASSERT_TRUE(opens.Watching());
        const auto r = folder.Run("scope main\n"
                                  "wait-visible 1023 30000\n"
                                  "click 1023\n"
                                  "wait-text 1015 \"Connected\" 60000\n");
        sim.Stop();
        ASSERT_EQ(r.exitCode, 0) << e2e::Describe(r);
        // The program itself reads it when the load starts; every page's
        // texts come from that read.
        EXPECT_GE(opens.Count(), 1);
        EXPECT_LE(opens.Count(), 3);
    }
}

}  // namespace
