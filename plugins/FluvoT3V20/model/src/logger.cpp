/*
 * Keeps a log in one file per day, as UTF-16 text with the low byte first. Open chooses the folder
 * and the day's file, WriteLine appends stamped lines to it, and Close or the destructor gives the
 * handle back. The handle, the path and the mark state are guarded by one mutex, and a line that
 * arrives while no file is open is dropped. The date in the name is taken at Open, so a run that
 * passes midnight stays in the same file until Open is called again.
 */
#include "fluvot3v20/logger.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include "platform/paths.h"
#include "platform/ui_types.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"

namespace fluvot3v20 {

namespace {

constexpr size_t kMaxMessageChars = 102399;
constexpr const char* kLevelNames[] = {"DEBUG", "INFO", "WARN", "ERROR"};

// Splits the units by hand so the byte order does not depend on the host: 0x4E2D goes out as 2D
// 4E, matching the FF FE mark.
void PutUnits(std::FILE* f, const std::u16string& units) {
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t u : units) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    std::fwrite(bytes.data(), 1, bytes.size(), f);
}

}  // namespace

Logger& Logger::Instance() {
    static Logger logger;
    return logger;
}

Logger::~Logger() { Close(); }

// One unit in the CJK ideograph or full-width ranges refuses the whole path; other non-ASCII
// letters, such as U+00E9, pass.
bool Logger::IsRefusedFolder(const std::string& folder) {
    for (char16_t u : plat::Utf8ToUtf16(folder))
        if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
    return false;
}

std::tm Logger::Now() const {
    if (clock) return clock();
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

int32_t Logger::Open(const std::string& folder) {
    // Checked before the lock is taken and before the old file is closed, so a refusal leaves the
    // current log running.
    if (IsRefusedFolder(folder)) {
        pcore::DictMessageBox("LOG_PATH_REFUSED", "note", nullptr, plat::MB_OK);
        return 0;
    }
    std::lock_guard<std::mutex> guard(lock_);
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    folder_ = folder;
    threshold_ = static_cast<int>(LogLevel::Debug);
    markChecked_ = false;
    ::mkdir(folder.c_str(), 0777);  // one level; a failure shows when the file cannot be opened
    const std::tm now = Now();
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    path_ = dir + plat::SafeFormat("log_%04d%02d%02d.log", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
    // The day's file is kept: a second start on the same day appends.
    file_ = std::fopen(path_.c_str(), "r+b");
    // Mode r+b fails on a missing file, so the day's first start creates it here.
    if (!file_) file_ = std::fopen(path_.c_str(), "w+b");
    return file_ ? 1 : 0;
}

void Logger::WriteLine(std::string_view message) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!file_ || static_cast<int>(LogLevel::Info) < threshold_) return;
    if (!markChecked_) {
        // The mark only into an empty file (the day's earlier lines keep theirs).
        std::fseek(file_, 0, SEEK_END);
        if (std::ftell(file_) == 0) std::fwrite("\xFF\xFE", 1, 2, file_);
        markChecked_ = true;
    }
    // Mode r+b starts at the beginning of the file; without this seek a line could overwrite
    // earlier ones.
    std::fseek(file_, 0, SEEK_END);
    const std::tm t = Now();
    const long tid = threadId ? threadId() : static_cast<long>(::syscall(SYS_gettid));
    const std::string prefix =
        plat::SafeFormat("[%04d-%02d-%02d %02d:%02d:%02d][%s][TID:%04d] ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                         t.tm_hour, t.tm_min, t.tm_sec, kLevelNames[static_cast<int>(LogLevel::Info)], tid);
    std::u16string units = plat::Utf8ToUtf16(prefix);
    std::u16string text = plat::Utf8ToUtf16(std::string(message));
    // The limit counts UTF-16 units of the message alone; the prefix and line end come on top.
    if (text.size() > kMaxMessageChars) text.resize(kMaxMessageChars);
    units += text;
    units += u"\r\n";
    PutUnits(file_, units);
    // Flushed per line, so lines already written are not lost in the stdio buffer if the process
    // dies.
    std::fflush(file_);
}

void Logger::Close() {
    std::lock_guard<std::mutex> guard(lock_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool Logger::IsOpen() const {
    std::lock_guard<std::mutex> guard(lock_);
    return file_ != nullptr;
}

// The path outlives Close, and it is also set when Open could not open the file.
std::string Logger::FilePath() const {
    std::lock_guard<std::mutex> guard(lock_);
    return path_;
}

std::string LogFolder() { return pcore::GetAppDirectory() + "logs"; }

}  // namespace fluvot3v20
