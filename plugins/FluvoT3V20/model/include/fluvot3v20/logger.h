// The plug-in's own log: one file a day, "log_YYYYMMDD.log" in the folder
// "logs" beside the program, UTF-16 little-endian with the byte-order mark
// FF FE. Each line is "[YYYY-MM-DD hh:mm:ss][INFO][TID:nnnn] " (local time,
// the writing thread's number with at least four digits), the message and
// CR LF. A restart on the same day appends to that day's file; the mark goes
// only into an empty file. One lock serialises every write and the close.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace fluvot3v20 {

enum class LogLevel : int { Debug = 0, Info = 1, Warn = 2, Error = 3 };

class Logger {
public:
    // The one logger of the process, made on first use.
    static Logger& Instance();
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Opens the day's file in folder (created when missing, one level). A
    // folder with a Chinese ideograph or a full-width character is refused
    // with the box "LOG_PATH_REFUSED" and changes nothing. 1 open, 0 not.
    int32_t Open(const std::string& folder);
    // One line at level INFO (nothing while no file is open); the message
    // is cut at 102399 characters.
    void WriteLine(std::string_view message);
    template <typename... A>
    void Write(std::string_view fmt, A&&... args) {
        WriteLine(plat::SafeFormat(fmt, std::forward<A>(args)...));
    }
    // Closes the file, if one is open (code 135).
    void Close();

    bool IsOpen() const;
    std::string FilePath() const;

    // The clock and the thread number a line is stamped with (tests set
    // fixed ones; empty: the local time and the system's thread id).
    std::function<std::tm()> clock;
    std::function<long()> threadId;

    // True when the folder names a character the log refuses.
    static bool IsRefusedFolder(const std::string& folder);

private:
    Logger() = default;
    std::tm Now() const;

    mutable std::mutex lock_;
    std::string folder_;
    std::string path_;
    int threshold_ = 0;
    std::FILE* file_ = nullptr;
    bool markChecked_ = false;
};

// The log folder beside the program ("logs").
std::string LogFolder();

}  // namespace fluvot3v20
