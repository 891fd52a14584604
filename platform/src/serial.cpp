#include "platform/serial.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/sync.h"
#include "platform/text.h"

namespace plat {

namespace {

constexpr int kMaxComNumber = 255;
constexpr size_t kMaxChunk = 511;
// The longest the read thread waits for the rest of a frame in one go.
constexpr size_t kMaxCharsWaited = 32;
// Bits a pseudo-terminal does not keep: it has no parity and no data size.
constexpr tcflag_t kPtyIgnoredBits = CSIZE | PARENB | PARODD | CMSPAR;
constexpr tcflag_t kCheckedBits = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

std::string MapFile() {
    const char* env = std::getenv("MARBOLT_COMPORTS");
    if (env && *env) return env;
    return AppPath("comports.ini");
}

speed_t SpeedCode(int baud) {
    switch (baud) {
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return 0;
    }
}

bool IsPtySlave(int fd, const std::string& path) {
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISCHR(st.st_mode)) {
        unsigned maj = major(st.st_rdev);
        if (maj >= 136 && maj <= 143) return true;  // Unix98 pty slaves
    }
    return path.rfind("/dev/pts/", 0) == 0;
}

// A legacy 8250 port node exists whether or not there is a UART behind it;
// the serial core reports type 0 for a port with no hardware.
bool UartPresent(const std::string& path) {
    const std::string prefix = "/dev/ttyS";
    if (path.rfind(prefix, 0) != 0) return true;
    std::string type;
    if (!ReadFileBytes("/sys/class/tty/" + path.substr(5) + "/type", type)) return true;
    return ParseInt(type) != 0;
}

bool DevicePresent(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && UartPresent(path);
}

// The device of a COM number: its entry in the map's [PORTS] section (keys
// in lower case), else the device the number stands for by default.
std::string ComDevicePathIn(const std::map<std::string, std::string>& ports, int comNumber) {
    if (comNumber < 1 || comNumber > kMaxComNumber) return "";
    const auto it = ports.find("com" + std::to_string(comNumber));
    if (it != ports.end() && !it->second.empty()) return CutChars(it->second, 4095);
    if (comNumber <= 32) return "/dev/ttyS" + std::to_string(comNumber - 1);
    if (comNumber <= 64) return "/dev/ttyUSB" + std::to_string(comNumber - 33);
    if (comNumber <= 96) return "/dev/ttyACM" + std::to_string(comNumber - 65);
    return "";
}

}  // namespace

std::string ComDevicePath(int comNumber) { return ComDevicePathIn(IniReadSection(MapFile(), "PORTS"), comNumber); }

std::vector<int> EnumerateComPorts() {
    std::vector<int> out;
    std::set<std::string> seen;  // a device mapped twice is listed once
    // The map and /dev are read once for all numbers (the port watcher
    // enumerates twice a second): most numbers stand for nodes that do not
    // exist, and one read of the folder costs less than a look-up of each.
    const auto ports = IniReadSection(MapFile(), "PORTS");
    std::set<std::string> devNodes;
    bool devListed = false;
    if (DIR* dev = opendir("/dev")) {
        devListed = true;
        while (const dirent* e = readdir(dev)) devNodes.insert(e->d_name);
        closedir(dev);
    }
    const auto listedAbsent = [&](const std::string& p) {
        return devListed && p.rfind("/dev/", 0) == 0 && p.find('/', 5) == std::string::npos &&
               !devNodes.count(p.substr(5));
    };
    for (int n = 1; n <= kMaxComNumber; ++n) {
        std::string p = ComDevicePathIn(ports, n);
        if (p.empty() || seen.count(p) || listedAbsent(p) || !DevicePresent(p)) continue;
        seen.insert(p);
        out.push_back(n);
    }
    return out;
}

// ---------------------------------------------------------------- termios

bool MakeLineSettings(int baud, int dataBits, Parity parity, StopBits stop, struct ::termios& t,
                      std::string& error) {
    speed_t sp = SpeedCode(baud);
    if (!sp) {
        error = "unsupported baud rate " + std::to_string(baud);
        return false;
    }
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    if (dataBits < 5 || dataBits > 8) {
        error = "unsupported number of data bits " + std::to_string(dataBits);
        return false;
    }
    if (stop == StopBits::OneAndHalf) {
        error = "1.5 stop bits are not supported by this serial driver";
        return false;
    }
    if (stop != StopBits::One && stop != StopBits::Two) {
        error = "invalid stop bits";
        return false;
    }
    if (static_cast<int>(parity) < 0 || static_cast<int>(parity) > 4) {
        error = "invalid parity";
        return false;
    }
    t.c_iflag &= ~(IGNBRK | BRKINT | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | IGNPAR | INPCK | PARMRK);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD | sizes[dataBits - 5];
    switch (parity) {
    case Parity::None: break;
    case Parity::Odd: t.c_cflag |= PARENB | PARODD; break;
    case Parity::Even: t.c_cflag |= PARENB; break;
    case Parity::Mark: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case Parity::Space: t.c_cflag |= PARENB | CMSPAR; break;
    }
    // Bad bytes are marked, not dropped, so the reader can replace them.
    if (parity != Parity::None) t.c_iflag |= INPCK | PARMRK;
    if (stop == StopBits::Two) t.c_cflag |= CSTOPB;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, sp);
    cfsetospeed(&t, sp);
    return true;
}

void ParityMarkDecoder::Decode(const uint8_t* in, size_t count, std::vector<uint8_t>& out) {
    for (size_t i = 0; i < count; ++i) {
        uint8_t b = in[i];
        switch (state_) {
        case 0:
            if (b == 0xFF) state_ = 1;
            else out.push_back(b);
            break;
        case 1:
            if (b == 0xFF) {
                out.push_back(0xFF);
                state_ = 0;
            } else if (b == 0x00) {
                state_ = 2;
            } else {
                // Not a mark: an unescaped 0xFF, kept as it came.
                out.push_back(0xFF);
                out.push_back(b);
                state_ = 0;
            }
            break;
        default:
            out.push_back('F');
            state_ = 0;
            break;
        }
    }
}

// ---------------------------------------------------------------- SerialPort

namespace {
// What one run of the read thread shares with the port: its stop flag and
// the pipe that wakes its poll. Shared, so that a reader stopped from its
// own callback still has them after the port has moved on.
struct ReaderControl {
    std::atomic<bool> stop{false};
    int pipe[2] = {-1, -1};
    ~ReaderControl() {
        for (int fd : pipe)
            if (fd >= 0) close(fd);
    }
};
}  // namespace

struct SerialPort::Impl {
    std::mutex lock;  // fd, settings and writes
    int fd = -1;
    bool pty = false;
    std::string path;
    std::string error;
    bool inUse = false;  // the last open failed because another opener holds the port

    std::thread reader;
    std::shared_ptr<ReaderControl> control;
    std::mutex decoderLock;
    ParityMarkDecoder decoder;
    bool marking = false;  // PARMRK on: input carries marks to decode
    // The time one character takes on the line at the configured settings
    // (read by the read thread while the port may be configured again).
    std::atomic<long long> charTimeUs{1000};

    bool Apply(const struct termios& want);
    bool SetModemLine(int bit, bool on, const char* name);
    // With the lock held: false, with the reason, when no port is open.
    bool RequireOpen() {
        if (fd >= 0) return true;
        error = "the port is not open";
        return false;
    }
    void ReadLoop(int fd, std::shared_ptr<ReaderControl> ctl, std::function<void(const uint8_t*, size_t)> onBytes,
                  std::function<size_t()> bytesToCome);
};

// Applies settings and checks that the driver took them. A pseudo-terminal
// keeps neither parity nor data size, and refuses (EINVAL) a request that
// differs from its state only in those bits: there, they are left as the
// pty has them.
bool SerialPort::Impl::Apply(const struct termios& want) {
    struct termios cur {};
    if (tcgetattr(fd, &cur) != 0) {
        error = Errno("cannot read the line settings");
        return false;
    }
    struct termios req = want;
    if (pty) req.c_cflag = (req.c_cflag & ~kPtyIgnoredBits) | (cur.c_cflag & kPtyIgnoredBits);
    bool same = req.c_iflag == cur.c_iflag && req.c_oflag == cur.c_oflag && req.c_cflag == cur.c_cflag &&
                req.c_lflag == cur.c_lflag && std::memcmp(req.c_cc, cur.c_cc, sizeof req.c_cc) == 0 &&
                cfgetispeed(&req) == cfgetispeed(&cur) && cfgetospeed(&req) == cfgetospeed(&cur);
    if (!same && tcsetattr(fd, TCSANOW, &req) != 0) {
        error = Errno("cannot apply the line settings");
        return false;
    }
    struct termios got {};
    if (tcgetattr(fd, &got) != 0) {
        error = Errno("cannot read the line settings back");
        return false;
    }
    tcflag_t checked = pty ? (kCheckedBits & ~kPtyIgnoredBits) : kCheckedBits;
    if ((got.c_cflag & checked) != (req.c_cflag & checked) || cfgetospeed(&got) != cfgetospeed(&req) ||
        cfgetispeed(&got) != cfgetispeed(&req)) {
        error = "the port does not support these line settings";
        return false;
    }
    return true;
}

void SerialPort::Impl::ReadLoop(int port, std::shared_ptr<ReaderControl> ctl,
                                std::function<void(const uint8_t*, size_t)> onBytes,
                                std::function<size_t()> bytesToCome) {
    uint8_t raw[kMaxChunk];
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * kMaxChunk);
    constexpr int kFirstHangUpWaitMs = 50, kLongestHangUpWaitMs = 1000;
    int hangUpWaitMs = kFirstHangUpWaitMs;
    // After a callback, nothing of the port is touched once stop is set:
    // the callback may have closed or destroyed it.
    while (!ctl->stop.load()) {
        struct pollfd p[2] = {{port, POLLIN, 0}, {ctl->pipe[0], POLLIN, 0}};
        int r = poll(p, 2, -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ctl->stop.load() || (p[1].revents & POLLIN)) break;
        ssize_t n = 0;
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) n = read(port, raw, sizeof raw);
        if (n > 0) {
            hangUpWaitMs = kFirstHangUpWaitMs;
            bytes.clear();
            {
                std::lock_guard<std::mutex> lk(decoderLock);
                if (marking) decoder.Decode(raw, static_cast<size_t>(n), bytes);
                else bytes.assign(raw, raw + n);
            }
            if (!bytes.empty() && onBytes) {
                try {
                    onBytes(bytes.data(), bytes.size());
                } catch (const std::exception& e) {
                    // A receiver's fault must not end the program or the reader.
                    std::fprintf(stderr, "serial receiver failed: %s\n", e.what());
                } catch (...) {
                    std::fprintf(stderr, "serial receiver failed\n");
                }
                if (ctl->stop.load()) break;
            }
            // The rest of the frame under way cannot be there before its
            // characters' time: wait for it (or the stop) rather than wake
            // for each byte. A frame that never completes costs this wait
            // once; the next poll then blocks as before.
            const size_t toCome = bytesToCome ? std::min(bytesToCome(), kMaxCharsWaited) : 0;
            if (toCome > 0) {
                const long long us = charTimeUs.load() * static_cast<long long>(toCome);
                struct pollfd w = {ctl->pipe[0], POLLIN, 0};
                if (poll(&w, 1, static_cast<int>((us + 999) / 1000)) > 0) break;
            }
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        // Hang-up (the other end of a pty went away, a USB adapter was
        // pulled): nothing will come, and the port reads as ready at once
        // from now on, so wait for the stop instead, looking at the port
        // again less often the longer the hang-up lasts.
        struct pollfd w = {ctl->pipe[0], POLLIN, 0};
        poll(&w, 1, hangUpWaitMs);
        hangUpWaitMs = std::min(2 * hangUpWaitMs, kLongestHangUpWaitMs);
    }
}

SerialPort::SerialPort() : impl_(std::make_unique<Impl>()) {}

SerialPort::~SerialPort() { Close(); }

bool SerialPort::Open(int comNumber) {
    std::string path = ComDevicePath(comNumber);
    if (path.empty()) {
        Close();
        impl_->inUse = false;
        impl_->error = "COM" + std::to_string(comNumber) + " is not mapped to a device";
        return false;
    }
    return OpenPath(path);
}

bool SerialPort::OpenPath(const std::string& devicePath) {
    Close();
    Impl& d = *impl_;
    std::lock_guard<std::mutex> lk(d.lock);
    d.error.clear();
    d.inUse = false;
    int fd = open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        d.inUse = errno == EBUSY;
        d.error = d.inUse ? devicePath + " is in use by another program" : Errno("cannot open " + devicePath);
        return false;
    }
    auto fail = [&](const std::string& e) {
        d.error = e;
        close(fd);
        d.fd = -1;
        return false;
    };
    if (!isatty(fd)) return fail(devicePath + " is not a serial device");
    // flock keeps out every other opener that asks, root included; TIOCEXCL
    // keeps out ordinary programs that do not.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        d.inUse = errno == EWOULDBLOCK;
        return fail(d.inUse ? devicePath + " is in use by another program" : Errno("cannot lock " + devicePath));
    }
    if (ioctl(fd, TIOCEXCL) != 0) return fail(Errno("cannot open " + devicePath + " exclusively"));
    d.fd = fd;
    d.pty = IsPtySlave(fd, devicePath);
    struct termios t {};
    if (tcgetattr(fd, &t) != 0) return fail(Errno("cannot read the line settings of " + devicePath));
    // Raw mode at once, keeping the current speed, until Configure.
    t.c_iflag &= ~(IGNBRK | BRKINT | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK | PARMRK);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~CRTSCTS;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (!d.Apply(t)) {
        ioctl(fd, TIOCNXCL);
        return fail(d.error);
    }
    tcflush(fd, TCIOFLUSH);
    {
        std::lock_guard<std::mutex> dl(d.decoderLock);
        d.decoder.Reset();
        d.marking = false;
    }
    d.path = devicePath;
    return true;
}

bool SerialPort::Configure(int baud, int dataBits, Parity parity, StopBits stop) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> lk(d.lock);
    if (!d.RequireOpen()) return false;
    struct termios t {};
    if (tcgetattr(d.fd, &t) != 0) {
        d.error = Errno("cannot read the line settings");
        return false;
    }
    struct termios before = t;
    if (!MakeLineSettings(baud, dataBits, parity, stop, t, d.error)) return false;
    if (!d.Apply(t)) {
        tcsetattr(d.fd, TCSANOW, &before);  // leave the line as it was
        return false;
    }
    std::lock_guard<std::mutex> dl(d.decoderLock);
    d.decoder.Reset();
    d.marking = (t.c_iflag & PARMRK) != 0;
    const int bits = 1 + dataBits + (parity != Parity::None ? 1 : 0) + (stop == StopBits::Two ? 2 : 1);
    d.charTimeUs = 1000000LL * bits / baud;
    return true;
}

bool SerialPort::IsOpen() const {
    std::lock_guard<std::mutex> lk(impl_->lock);
    return impl_->fd >= 0;
}

bool SerialPort::IsPseudoTerminal() const {
    std::lock_guard<std::mutex> lk(impl_->lock);
    return impl_->fd >= 0 && impl_->pty;
}

void SerialPort::Close() {
    StopReader();
    Impl& d = *impl_;
    std::lock_guard<std::mutex> lk(d.lock);
    if (d.fd < 0) return;
    tcflush(d.fd, TCIOFLUSH);
    // The line stays raw: restoring a pty's cooked start state would make
    // it echo whatever the far end sends until the next open.
    // A pty's terminal outlives our descriptor while its master is open, and
    // so would the exclusive flag: clear it so the port can be opened again.
    ioctl(d.fd, TIOCNXCL);
    close(d.fd);
    d.fd = -1;
    d.path.clear();
}

bool SerialPort::Write(const uint8_t* data, size_t count) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> lk(d.lock);
    if (!d.RequireOpen()) return false;
    uint32_t start = GetTickCount();
    size_t done = 0;
    while (done < count) {
        ssize_t n = write(d.fd, data + done, count - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            d.error = Errno("write failed");
            return false;
        }
        // Output queue full: wait for room, but not for ever.
        if (GetTickCount() - start > 10000) {
            d.error = "write timed out: the output does not drain";
            return false;
        }
        struct pollfd p = {d.fd, POLLOUT, 0};
        poll(&p, 1, 100);
    }
    return true;
}

bool SerialPort::Drain() {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> lk(d.lock);
    if (!d.RequireOpen()) return false;
    // tcdrain could block for ever on a stalled line; wait for the queue
    // to empty with a bound first, then for the last character to leave.
    uint32_t start = GetTickCount();
    for (;;) {
        int queued = 0;
        if (ioctl(d.fd, TIOCOUTQ, &queued) != 0 || queued <= 0) break;
        if (GetTickCount() - start > 10000) {
            d.error = "output did not drain";
            return false;
        }
        // About the time the queued characters take to leave, in steps
        // short enough to keep the bound.
        const auto step = std::clamp<std::chrono::microseconds>(std::chrono::microseconds(d.charTimeUs.load()) * queued,
                                                                std::chrono::milliseconds(1),
                                                                std::chrono::milliseconds(100));
        std::this_thread::sleep_for(step);
    }
    if (tcdrain(d.fd) != 0 && errno != EINTR) {
        d.error = Errno("drain failed");
        return false;
    }
    return true;
}

void SerialPort::Purge() {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> lk(d.lock);
    if (d.fd < 0) return;
    tcflush(d.fd, TCIOFLUSH);
    std::lock_guard<std::mutex> dl(d.decoderLock);
    d.decoder.Reset();
}

bool SerialPort::Impl::SetModemLine(int bit, bool on, const char* name) {
    std::lock_guard<std::mutex> lk(lock);
    if (!RequireOpen()) return false;
    if (ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bit) != 0) {
        // A pty has no modem-control lines (ENOTTY or EINVAL): report it,
        // the port keeps working.
        error = Errno(std::string("cannot set ") + name);
        return false;
    }
    return true;
}

bool SerialPort::SetDtr(bool on) { return impl_->SetModemLine(TIOCM_DTR, on, "DTR"); }
bool SerialPort::SetRts(bool on) { return impl_->SetModemLine(TIOCM_RTS, on, "RTS"); }

void SerialPort::StartReader(std::function<void(const uint8_t* data, size_t count)> onBytes,
                             std::function<size_t()> bytesToCome) {
    StopReader();
    Impl& d = *impl_;
    std::lock_guard<std::mutex> lk(d.lock);
    if (!d.RequireOpen()) return;
    auto ctl = std::make_shared<ReaderControl>();
    if (pipe2(ctl->pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        d.error = Errno("cannot create the reader's wake-up pipe");
        ctl->pipe[0] = ctl->pipe[1] = -1;
        return;
    }
    d.control = ctl;
    d.reader = std::thread([&d, fd = d.fd, ctl, cb = std::move(onBytes), toCome = std::move(bytesToCome)]() mutable {
        d.ReadLoop(fd, ctl, std::move(cb), std::move(toCome));
    });
}

void SerialPort::StopReader() {
    Impl& d = *impl_;
    if (!d.reader.joinable()) return;
    auto ctl = std::move(d.control);
    ctl->stop = true;
    char b = 1;
    if (write(ctl->pipe[1], &b, 1) < 0) {
        // Cannot happen with an empty pipe; the flag ends the loop anyway.
    }
    if (d.reader.get_id() == std::this_thread::get_id()) {
        // Called from the reader's own callback: it ends when the callback
        // returns.
        d.reader.detach();
        return;
    }
    d.reader.join();
}

const std::string& SerialPort::LastError() const { return impl_->error; }
bool SerialPort::LastOpenFoundItInUse() const { return impl_->inUse; }
const std::string& SerialPort::DevicePath() const { return impl_->path; }

// ---------------------------------------------------------------- PortWatcher

struct PortWatcher::Impl {
    Event stop{true, false};
    Thread thread;
};

PortWatcher::PortWatcher(std::function<void(int com, bool arrived)> cb, uint32_t periodMs)
    : impl_(std::make_unique<Impl>()) {
    std::vector<int> initial = EnumerateComPorts();
    Impl* d = impl_.get();
    d->thread.Start([d, cb = std::move(cb), periodMs, known = std::set<int>(initial.begin(), initial.end())]() mutable {
        while (WaitOne(d->stop, periodMs) == kWaitTimeout) {
            std::vector<int> now = EnumerateComPorts();
            std::set<int> present(now.begin(), now.end());
            for (int n : known)
                if (!present.count(n) && cb) cb(n, false);
            for (int n : present)
                if (!known.count(n) && cb) cb(n, true);
            known = std::move(present);
        }
    });
}

PortWatcher::~PortWatcher() {
    impl_->stop.Set();
    impl_->thread.Join();
}

}  // namespace plat
