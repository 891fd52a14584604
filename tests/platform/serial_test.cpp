/*
 * Runs the serial port code against Linux pseudo-terminals instead of hardware: a test writes and
 * reads the master end while a SerialPort has the slave path open. The settings tests need no
 * device and check termios values and the parity mark decoder directly. Reader tests gather what
 * the reader's callback delivers in a mutex-guarded buffer and poll it with long time-outs. The
 * map tests point MARBOLT_COMPORTS at a file in a temporary folder and unset it at the end, since
 * the environment is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/serial.h"
#include "platform/sync.h"
#include "temp_dir.h"

using namespace plat;

namespace {

// A pseudo-terminal pair: the test holds the master end, the port under
// test opens the slave path.
class PtyPair {
public:
    PtyPair() {
        // O_NOCTTY keeps the pair from becoming the test program's controlling terminal. The slave
        // cannot be opened before grantpt and unlockpt have run; if a step fails, slave_ stays
        // empty and holder_ stays -1.
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slave_ = ptsname(master_);
        // Keep the slave side alive between opens of the port.
        if (!slave_.empty()) holder_ = open(slave_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    }
    ~PtyPair() {
        if (holder_ >= 0) close(holder_);
        if (master_ >= 0) close(master_);
    }
    // holder_ is opened last, so a valid descriptor there means the earlier steps succeeded too.
    bool Ok() const { return holder_ >= 0; }
    const std::string& Slave() const { return slave_; }
    // A short write counts as a failure. The ASSERT leaves only this function, so the calling test
    // runs on after it.
    void Send(const std::string& s) const { ASSERT_EQ(write(master_, s.data(), s.size()), ssize_t(s.size())); }
    // Reads until n bytes came or the generous time-out passed.
    std::string Receive(size_t n) const {
        std::string out;
        uint32_t t0 = GetTickCount();
        while (out.size() < n && GetTickCount() - t0 < 10000) {
            pollfd p = {master_, POLLIN, 0};
            // Waiting in slices of 100 ms lets the loop look at its deadline even when nothing
            // arrives.
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[256];
            ssize_t k = read(master_, buf, sizeof buf);
            // A failed read adds nothing and the loop tries again. The result may be longer than
            // n, as a read takes whatever is there.
            if (k > 0) out.append(buf, size_t(k));
        }
        return out;
    }
    speed_t SlaveSpeed() const {
        termios t = SlaveSettings();
        return cfgetospeed(&t);
    }
    // Settings belong to the terminal and not to a descriptor, so holder_ shows what the port has
    // set through its own.
    termios SlaveSettings() const {
        termios t{};
        tcgetattr(holder_, &t);
        return t;
    }
    // Counts the input waiting at the slave without consuming it. In line mode Linux leaves out a
    // line that has not ended, so text without a newline shows up here only once that mode is off.
    int QueuedAtSlave() const {
        int n = 0;
        ioctl(holder_, FIONREAD, &n);
        return n;
    }

private:
    int master_ = -1;
    int holder_ = -1;
    std::string slave_;
};

struct Collector {
    std::mutex m;
    std::string bytes;
    size_t maxChunk = 0;
    size_t chunks = 0;
    std::function<void(const uint8_t*, size_t)> Sink() {
        // Called by the port's reader while the test thread looks at the same data, hence the lock
        // around the update.
        return [this](const uint8_t* d, size_t n) {
            std::lock_guard<std::mutex> lk(m);
            bytes.append(reinterpret_cast<const char*>(d), n);
            maxChunk = std::max(maxChunk, n);
            ++chunks;
        };
    }
    std::string Get() {
        std::lock_guard<std::mutex> lk(m);
        return bytes;
    }
    // True as soon as at least n bytes are there; more may have come, so tests compare the exact
    // content afterwards.
    bool WaitFor(size_t n) {
        return WaitUntil([&] { return Get().size() >= n; }, 10000);
    }
};

// The port opened on the pair's slave end at 1200 baud, 8 data bits.
void OpenAt1200(SerialPort& port, const PtyPair& pty, Parity parity) {
    // An ASSERT that fails here returns only from this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(pty.Ok());
    ASSERT_TRUE(port.OpenPath(pty.Slave()));
    ASSERT_TRUE(port.Configure(1200, 8, parity, StopBits::One));
}

}  // namespace

TEST(SerialSettings, TermiosFlagsForEachLineSetting) {
    struct Case {
        int baud, bits;
        Parity parity;
        StopBits stop;
        speed_t speed;
        // Bits in cflagsOn must be set and those in cflagsOff clear. Mark and Space parity both
        // use CMSPAR and differ in PARODD: set for Mark, clear for Space.
        tcflag_t size, cflagsOn, cflagsOff;
    } cases[] = {
        {1200, 8, Parity::Odd, StopBits::One, B1200, CS8, PARENB | PARODD, CMSPAR | CSTOPB},
        {9600, 7, Parity::Even, StopBits::Two, B9600, CS7, PARENB | CSTOPB, PARODD | CMSPAR},
        {19200, 8, Parity::Mark, StopBits::One, B19200, CS8, PARENB | CMSPAR | PARODD, CSTOPB},
        {115200, 5, Parity::Space, StopBits::One, B115200, CS5, PARENB | CMSPAR, PARODD},
        {2400, 6, Parity::None, StopBits::One, B2400, CS6, 0, PARENB | PARODD | CMSPAR | CSTOPB},
    };
    for (const auto& c : cases) {
        termios t{};
        // Starts with flags that would spoil binary data, so the checks below prove that they are
        // cleared and not merely left unset.
        t.c_iflag = IXON | ICRNL | IGNPAR;
        t.c_cflag = CRTSCTS;
        std::string err;
        ASSERT_TRUE(MakeLineSettings(c.baud, c.bits, c.parity, c.stop, t, err)) << err;
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        EXPECT_EQ(t.c_cflag & CSIZE, c.size);
        EXPECT_EQ(t.c_cflag & c.cflagsOn, c.cflagsOn) << c.baud;
        EXPECT_EQ(t.c_cflag & c.cflagsOff, 0u) << c.baud;
        EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD | CRTSCTS), tcflag_t(CLOCAL | CREAD));
        EXPECT_EQ(t.c_iflag & (IXON | ICRNL | IGNPAR | ISTRIP), 0u);
        // Bad bytes are marked for the reader exactly when parity is on.
        tcflag_t mark = c.parity == Parity::None ? 0 : (INPCK | PARMRK);
        EXPECT_EQ(t.c_iflag & (INPCK | PARMRK), mark);
    }
    // Each row spoils one value of an otherwise accepted setting. 600 and 230400 baud have termios
    // constants of their own, so refusing them is a limit of MakeLineSettings and not of termios.
    struct Bad {
        int baud, bits;
        StopBits stop;
    } bad[] = {{1200, 8, StopBits::OneAndHalf}, {1200, 4, StopBits::One}, {1200, 9, StopBits::One},
               {14400, 8, StopBits::One},       {600, 8, StopBits::One},  {230400, 8, StopBits::One}};
    for (const auto& b : bad) {
        termios t{};
        std::string err;
        EXPECT_FALSE(MakeLineSettings(b.baud, b.bits, Parity::None, b.stop, t, err));
        EXPECT_FALSE(err.empty());
    }
}

TEST(SerialSettings, ParityErrorMarksBecomeF) {
    ParityMarkDecoder dec;
    std::vector<uint8_t> out;
    // With PARMRK a bad byte X arrives as FF 00 X and a genuine FF as FF FF. So FF 00 'x' gives
    // 'F', FF FF gives one FF, and FF 00 00 gives 'F' again: ten bytes in, five out.
    const uint8_t in[] = {'a', 0xFF, 0x00, 'x', 0xFF, 0xFF, 0xFF, 0x00, 0x00, 'b'};
    dec.Decode(in, sizeof in, out);
    EXPECT_EQ(out, (std::vector<uint8_t>{'a', 'F', 0xFF, 'F', 'b'}));
    // A mark split over two reads.
    out.clear();
    const uint8_t p1[] = {'c', 0xFF}, p2[] = {0x00}, p3[] = {0x12, 0xFF}, p4[] = {0xFF};
    // The decoder remembers an unfinished mark between calls and appends to out. FF, 00 and 12
    // come in three reads and make one 'F'; the FF ending the third read pairs with the fourth.
    dec.Decode(p1, 2, out);
    dec.Decode(p2, 1, out);
    dec.Decode(p3, 2, out);
    dec.Decode(p4, 1, out);
    EXPECT_EQ(out, (std::vector<uint8_t>{'c', 'F', 0xFF}));
}

TEST(SerialPty, OpensConfiguresAndReconfiguresAPseudoTerminal) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    SerialPort port;
    ASSERT_TRUE(port.OpenPath(pty.Slave())) << port.LastError();
    EXPECT_TRUE(port.IsPseudoTerminal());
    // 1200 8O1 twice: the second differs from the pty's state only in the
    // parity bit the pty drops, which the kernel refuses.
    ASSERT_TRUE(port.Configure(1200, 8, Parity::Odd, StopBits::One)) << port.LastError();
    ASSERT_TRUE(port.Configure(1200, 8, Parity::Odd, StopBits::One)) << port.LastError();
    EXPECT_EQ(pty.SlaveSpeed(), B1200);
    ASSERT_TRUE(port.Configure(9600, 7, Parity::Even, StopBits::Two)) << port.LastError();
    // A Linux pty forces eight data bits and drops PARENB, so speed, stop bits and the marking
    // flag are what can show that 7E2 got through.
    termios t = pty.SlaveSettings();
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_TRUE(t.c_iflag & PARMRK);
    // Refused settings leave the line as it was.
    EXPECT_FALSE(port.Configure(9600, 8, Parity::None, StopBits::OneAndHalf));
    EXPECT_NE(port.LastError().find("1.5"), std::string::npos);
    EXPECT_EQ(pty.SlaveSpeed(), B9600);
    // No modem lines on a pty: reported, and the port keeps working.
    EXPECT_FALSE(port.SetDtr(true));
    EXPECT_FALSE(port.SetRts(false));
    // Holds FF and a zero byte to show that output passes unprocessed; the expected string needs
    // its explicit length because of the zero.
    const uint8_t frame[] = {0xFF, 0xFF, 0x82, 0x00};
    ASSERT_TRUE(port.Write(frame, sizeof frame));
    EXPECT_TRUE(port.Drain());
    EXPECT_EQ(pty.Receive(4), std::string("\xFF\xFF\x82\x00", 4));
    // Reopening the same pty (already at these settings) works too.
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    ASSERT_TRUE(port.OpenPath(pty.Slave())) << port.LastError();
    ASSERT_TRUE(port.Configure(9600, 7, Parity::Even, StopBits::Two)) << port.LastError();
}

TEST(SerialPty, ReaderDeliversBytesIncludingFFWithParityOn) {
    PtyPair pty;
    SerialPort port;
    ASSERT_NO_FATAL_FAILURE(OpenAt1200(port, pty, Parity::Odd));
    Collector got;
    port.StartReader(got.Sink());
    // With parity marking on, the line discipline doubles a received 0xFF;
    // the reader must hand over the byte once.
    std::string sent("\x06\xFF\x00\xFF", 4);
    // Makes 1204 bytes, more than two chunks of 511, so the data has to be delivered in several
    // pieces.
    sent.append(1200, 'z');
    pty.Send(sent);
    // Everything must be in before the settings change below, or bytes still queued would be read
    // under the new ones.
    ASSERT_TRUE(got.WaitFor(sent.size()));
    EXPECT_EQ(got.Get(), sent);
    EXPECT_LE(got.maxChunk, 511u);
    // Without parity nothing is marked: HART preambles pass unchanged.
    ASSERT_TRUE(port.Configure(9600, 8, Parity::None, StopBits::One));
    pty.Send("\xFF\xFF\xFF");
    ASSERT_TRUE(got.WaitFor(sent.size() + 3));
    EXPECT_EQ(got.Get(), sent + "\xFF\xFF\xFF");
}

// A frame arriving at the line's pace, one byte every character time:
// told how many bytes are still to come, the reader takes it in a few
// chunks instead of one per byte, and loses none, a frame that stops short
// of its length included.
TEST(SerialPty, ReaderWaitsForTheRestOfAFrameItIsToldOf) {
    PtyPair pty;
    SerialPort port;
    ASSERT_NO_FATAL_FAILURE(OpenAt1200(port, pty, Parity::None));
    Collector got;
    constexpr size_t kFrame = 30;
    // Atomic because the test raises it while the reader is running.
    std::atomic<size_t> expected{kFrame};
    port.StartReader(got.Sink(), [&] {
        // Bytes still to come: 18 after 12 of 30. Once the frame is complete it gives 0, as the
        // unsigned subtraction would otherwise wrap to a huge count.
        const size_t have = got.Get().size();
        return have < expected ? expected - have : 0;
    });
    const auto paced = [&](size_t count) {
        for (size_t i = 0; i < count; ++i) {
            pty.Send(std::string(1, static_cast<char>('a' + i % 26)));
            // At 1200 baud a character of ten bits (start, eight data, stop) takes about 8.3 ms,
            // rounded up here.
            Sleep(9);
        }
    };
    paced(kFrame);
    ASSERT_TRUE(got.WaitFor(kFrame));
    EXPECT_EQ(got.Get().size(), kFrame);
    // At most 10 chunks for 30 bytes; a reader handing over each byte as it came would need about
    // 30.
    EXPECT_LE(got.chunks, kFrame / 3);

    // Stopped short: the reader still hands over what came, and more later.
    expected = 2 * kFrame + 100;
    // The total announced is now 160, but only 60 bytes come, then 63 with "end". The reader is
    // therefore still expecting 97 when Close is called.
    paced(kFrame);
    ASSERT_TRUE(got.WaitFor(2 * kFrame));
    pty.Send("end");
    ASSERT_TRUE(got.WaitFor(2 * kFrame + 3));
    Thread closer;
    closer.Start([&] { port.Close(); });
    EXPECT_TRUE(closer.Join(5000));
}

TEST(SerialPty, PurgeDropsQueuedInput) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    SerialPort port;
    ASSERT_TRUE(port.OpenPath(pty.Slave()));
    pty.Send("stale");
    // The pty passes data on asynchronously; purging before all five bytes are queued could let
    // some arrive afterwards. No reader is started, so nothing else takes them.
    ASSERT_TRUE(WaitUntil([&] { return pty.QueuedAtSlave() >= 5; }, 10000));
    port.Purge();
    EXPECT_EQ(pty.QueuedAtSlave(), 0);
}

TEST(SerialPty, CloseWhileReaderWaitsEndsItPromptly) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    SerialPort port;
    ASSERT_TRUE(port.OpenPath(pty.Slave()));
    Collector got;
    port.StartReader(got.Sink());
    Sleep(20);  // let it block in its wait
    Thread closer;
    closer.Start([&] { port.Close(); });
    EXPECT_TRUE(closer.Join(5000));  // a hung reader would keep Close waiting for ever
    EXPECT_FALSE(port.IsOpen());
    const uint8_t b = 1;
    EXPECT_FALSE(port.Write(&b, 1));
}

TEST(SerialPty, ReaderSurvivesHangUpAndStops) {
    // Held by pointer so that the pair can be destroyed while the port is still open.
    auto pty = std::make_unique<PtyPair>();
    ASSERT_TRUE(pty->Ok());
    SerialPort port;
    ASSERT_TRUE(port.OpenPath(pty->Slave()));
    Collector got;
    port.StartReader(got.Sink());
    // Closing the master hangs up the slave, after which a wait on it returns at once instead of
    // blocking.
    pty.reset();  // the far end goes away
    Sleep(50);
    Thread closer;
    closer.Start([&] { port.Close(); });
    EXPECT_TRUE(closer.Join(5000));
}

TEST(SerialPty, SecondOpenOfAHeldPortFails) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    SerialPort a, b;
    ASSERT_TRUE(a.OpenPath(pty.Slave()));
    // The pair's own holder descriptor did not stop the first open, so this refusal comes from the
    // claim that port a made.
    EXPECT_FALSE(b.OpenPath(pty.Slave()));
    EXPECT_NE(b.LastError().find("in use"), std::string::npos) << b.LastError();
    a.Close();
    EXPECT_TRUE(b.OpenPath(pty.Slave())) << b.LastError();
}

TEST(SerialMap, DefaultMapAndOpenErrors) {
    TempDir dir;
    // The file named does not exist, which leaves the built-in map: COM1 starts at ttyS0, COM33 at
    // ttyUSB0 and COM65 at ttyACM0, so COM96 is ttyACM31 and 97 is past the end.
    setenv("MARBOLT_COMPORTS", dir.Path("none.ini").c_str(), 1);
    EXPECT_EQ(ComDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(ComDevicePath(32), "/dev/ttyS31");
    EXPECT_EQ(ComDevicePath(33), "/dev/ttyUSB0");
    EXPECT_EQ(ComDevicePath(65), "/dev/ttyACM0");
    EXPECT_EQ(ComDevicePath(96), "/dev/ttyACM31");
    EXPECT_EQ(ComDevicePath(97), "");
    EXPECT_EQ(ComDevicePath(0), "");
    SerialPort port;
    EXPECT_FALSE(port.Open(200));
    EXPECT_NE(port.LastError().find("COM200"), std::string::npos);
    EXPECT_FALSE(port.OpenPath(dir.Path("none.ini")));
    EXPECT_FALSE(port.LastError().empty());
    unsetenv("MARBOLT_COMPORTS");
}

TEST(SerialMap, ComNumberPointsAtAPseudoTerminal) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    TempDir dir;
    // Nodes directly under /dev count as well, when they exist.
    dir.Write("comports.ini", "[PORTS]\nCOM7=" + pty.Slave() + "\ncom120 = " + pty.Slave() +
                                  "\nCOM130=/dev/ptmx\nCOM131=/dev/ttyNotThere\n");
    setenv("MARBOLT_COMPORTS", dir.Path("comports.ini").c_str(), 1);
    EXPECT_EQ(ComDevicePath(7), pty.Slave());
    SerialPort port;
    ASSERT_TRUE(port.Open(7)) << port.LastError();
    EXPECT_EQ(port.DevicePath(), pty.Slave());
    // COM7 is open at this point and must be listed all the same.
    auto ports = EnumerateComPorts();
    EXPECT_TRUE(std::is_sorted(ports.begin(), ports.end()));
    EXPECT_NE(std::find(ports.begin(), ports.end(), 7), ports.end());
    EXPECT_EQ(std::find(ports.begin(), ports.end(), 120), ports.end());  // same device, listed once
    EXPECT_NE(std::find(ports.begin(), ports.end(), 130), ports.end());
    EXPECT_EQ(std::find(ports.begin(), ports.end(), 131), ports.end());
    unsetenv("MARBOLT_COMPORTS");
}

TEST(SerialMap, WatcherReportsArrivalAndRemoval) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    TempDir dir;
    std::string link = dir.Path("adapter");
    dir.Write("comports.ini", "[PORTS]\nCOM150=" + link + "\n");
    setenv("MARBOLT_COMPORTS", dir.Path("comports.ini").c_str(), 1);
    std::mutex m;
    std::vector<std::pair<int, bool>> events;
    auto has = [&](int com, bool arrived) {
        std::lock_guard<std::mutex> lk(m);
        return std::find(events.begin(), events.end(), std::make_pair(com, arrived)) != events.end();
    };
    {
        // The watcher lives in a block of its own so that it is gone before the variable naming
        // its map file is unset.
        PortWatcher w(
            [&](int com, bool arrived) {
                std::lock_guard<std::mutex> lk(m);
                events.emplace_back(com, arrived);
            },
            20);
        // The link stands in for an adapter being plugged in. COM150 is mapped to a path that does
        // not exist until now, and removing the link takes the port away while the pty itself
        // stays open.
        std::filesystem::create_symlink(pty.Slave(), link);
        EXPECT_TRUE(WaitUntil([&] { return has(150, true); }, 10000));
        std::filesystem::remove(link);
        EXPECT_TRUE(WaitUntil([&] { return has(150, false); }, 10000));
    }
    unsetenv("MARBOLT_COMPORTS");
}
