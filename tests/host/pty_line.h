// A pseudo-terminal whose slave side the host opens as a COM port; the test
// holds the master side (a silent line unless the test answers on it).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class PtyLine {
public:
    PtyLine() {
        fd_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (fd_ >= 0 && grantpt(fd_) == 0 && unlockpt(fd_) == 0) path_ = ptsname(fd_);
    }
    ~PtyLine() {
        if (fd_ >= 0) close(fd_);
    }
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;
    const std::string& SlavePath() const { return path_; }
    int Fd() const { return fd_; }

private:
    int fd_ = -1;
    std::string path_;
};
