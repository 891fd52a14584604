/*
 * Serves simulated field devices on one pseudo terminal, so that a program can open it as a serial
 * port and talk HART or Modbus to them. Start opens the line and runs Serve on a thread of its
 * own; that thread cuts the incoming bytes into frames, lets the addressed device handle each
 * request, applies a queued fault and writes the reply. Devices, faults and the request log are
 * shared with the caller's threads under mutex_, which is released before a reply is written. The
 * framing state belongs to the serving thread alone, and Stop joins that thread before it closes
 * the descriptors.
 */
#include "field_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "maker_device.h"
#include "modbus_device.h"
#include "models.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// Needed where ModbusFrameLength gives no answer, and for a frame that breaks off before its
// computed length.
constexpr auto kModbusGap = std::chrono::milliseconds(20);      // end of a frame of unknown length
constexpr auto kHartStaleFrame = std::chrono::milliseconds(300); // a frame that stopped half-way
// Bit 7 is set, which is how HandleHart tells a communication error from a response code. Like the
// other defaults here it stands in when a fault's code is 0, so a fault cannot ask for code 0
// itself.
constexpr uint8_t kDefaultCommError = 0x88;                      // longitudinal parity error
constexpr uint8_t kDefaultRefusal = rc::kWriteProtected;
// Set to the nearest possible value.
constexpr uint8_t kDefaultWarning = 8;
constexpr uint8_t kDefaultException = 4;                         // slave device failure
// When the log is full, Log drops the oldest half: at 100000 entries 50000 go, so the costly shift
// happens rarely.
constexpr size_t kLogLimit = 100000;
// Holds no 0xFF, so none of these bytes can pass for a preamble.
const Bytes kNoise = {0x00, 0x37, 0xA5, 0x12};
const Bytes kExtra = {0x55, 0xAA, 0x00};
// What a modem makes of a disturbed line: 0xFF runs like preambles among
// other bytes, no frame.
const Bytes kLineNoise = {0xFF, 0xFF, 0x37, 0xA5, 0x12, 0xFF};

// The 0xFF bytes ahead of a frame.
size_t PreambleCount(const Bytes& b) {
    // FF FF 82 gives 2; a frame without preambles gives 0, and bytes that are all 0xFF give the
    // full size.
    return static_cast<size_t>(std::find_if(b.begin(), b.end(), [](uint8_t x) { return x != 0xFF; }) - b.begin());
}

// The top two bits of the first address byte are masked out because they carry the master and
// burst flags, not the address.
bool IsBroadcast(const std::array<uint8_t, 5>& a) {
    return (a[0] & 0x3F) == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0 && a[4] == 0;
}

// The checksum is the last byte and covers the frame from the delimiter at start up to the byte
// before it, without the preambles. Call this after changing a byte, so that the change is the one
// thing wrong with the frame.
void Rechecksum(Bytes& f, size_t start) {
    f.back() = HartChecksum(f.data() + start, f.size() - 1 - start);
}

}  // namespace

FieldSimulator::FieldSimulator(LineOptions options) : options_(options) {}

FieldSimulator::~FieldSimulator() { Stop(); }

// Takes the device as it is, without the address checks of AddModel. ReplaceDevice swaps in place,
// so the returned index goes on naming this slot.
size_t FieldSimulator::AddDevice(std::unique_ptr<SimDevice> device) {
    std::lock_guard<std::mutex> lock(mutex_);
    devices_.push_back(std::move(device));
    return devices_.size() - 1;
}

// An index out of range throws and changes nothing. The serving thread uses devices under the same
// lock, so the old device handed back is no longer in use there.
std::unique_ptr<SimDevice> FieldSimulator::ReplaceDevice(size_t index, std::unique_ptr<SimDevice> device) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::swap(devices_.at(index), device);
    return device;
}

size_t FieldSimulator::AddModel(const std::string& name, std::optional<uint8_t> address) {
    // The new device is set up without the lock, since no other thread can see it until it is
    // pushed into devices_.
    auto device = ModelRegistry::Instance().Create(name);
    if (!device) throw std::invalid_argument("unknown model: " + name);
    auto* hart = dynamic_cast<HartDevice*>(device.get());
    auto* modbus = dynamic_cast<ModbusDevice*>(device.get());
    if (address && hart) {
        if (*address > 63) throw std::invalid_argument(name + ": HART poll address " + std::to_string(*address) +
                                                       " is outside 0 to 63");
        hart->state.pollAddress = *address;
        // Address 0 keeps the loop current enabled; any other poll address means multidrop, where
        // the current is fixed. Address 5, for example, gives mode 0.
        hart->state.loopCurrentMode = *address == 0 ? 1 : 0;
    } else if (address && modbus) {
        if (*address < 1 || *address > 247)
            throw std::invalid_argument(name + ": Modbus slave address " + std::to_string(*address) +
                                        " is outside 1 to 247");
        modbus->slaveAddress = *address;
    }
    // Held from the address check to the push, so that two threads adding models cannot both take
    // the same address.
    std::lock_guard<std::mutex> lock(mutex_);
    // Devices on one line answer at an address of their own; a second device
    // of a model gets a device ID (and with it a long address) of its own.
    for (const auto& other : devices_) {
        // This also runs when no address was passed: two models left at the same default poll
        // address clash here.
        if (auto* h = dynamic_cast<HartDevice*>(other.get()); h && hart &&
                                                             h->state.pollAddress == hart->state.pollAddress)
            throw std::invalid_argument(name + ": HART poll address " + std::to_string(hart->state.pollAddress) +
                                        " is taken by " + h->Model());
        if (auto* m = dynamic_cast<ModbusDevice*>(other.get()); m && modbus && m->slaveAddress == modbus->slaveAddress)
            throw std::invalid_argument(name + ": Modbus slave address " + std::to_string(modbus->slaveAddress) +
                                        " is taken by " + m->Model());
    }
    if (hart) {
        // Compares the whole unique ID, so a device of another type may share the device ID. The
        // loop below steps the ID by one within 24 bits, so 0xFFFFFF is followed by 0.
        const auto taken = [&] {
            return std::any_of(devices_.begin(), devices_.end(), [&](const auto& other) {
                auto* h = dynamic_cast<HartDevice*>(other.get());
                return h && h->UniqueId() == hart->UniqueId();
            });
        };
        while (taken()) hart->identity.deviceId = (hart->identity.deviceId + 1) & 0xFFFFFF;
    }
    devices_.push_back(std::move(device));
    return devices_.size() - 1;
}

size_t FieldSimulator::DeviceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return devices_.size();
}

bool FieldSimulator::Start(std::string* error) {
    if (Running()) return true;
    // Undoes a half-done start. The message is built first because close may change errno, and the
    // descriptors go back to -1 so that a later Start or Stop does not close them again.
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + std::strerror(errno);
        for (int* fd : {&master_, &slave_, &wake_[0], &wake_[1]}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
        return false;
    };
    // Opened for appending, so the lines of earlier runs stay in the log.
    if (!options_.lineLogPath.empty() && !lineLog_) {
        lineLog_ = std::fopen(options_.lineLogPath.c_str(), "a");
        if (!lineLog_) return fail("line log");
    }
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return fail("openpty");
    // Raw on both sides: no echo, no line editing, no CR/LF translation.
    termios t{};
    if (::tcgetattr(slave_, &t) != 0) return fail("tcgetattr");
    ::cfmakeraw(&t);
    if (::tcsetattr(slave_, TCSANOW, &t) != 0) return fail("tcsetattr");
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    // The slave end stays open here as well, so that the line survives the
    // program closing and reopening its port.
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // Stop writes to this pipe to end the poll in Serve at once. It is non-blocking so that Stop
    // cannot hang on a full pipe.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return fail("pipe");
    portPath_ = name;
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        // An earlier Stop left this true; without the reset the new thread would return on its
        // first pass.
        stopping_ = false;
    }
    // Starts the device clock from now, so that time spent stopped is not added at the first
    // request.
    lastTick_ = Clock::now();
    lateReply_.reset();
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void FieldSimulator::Stop() {
    // Makes a second Stop, or one without a Start, do nothing. A serving thread that has ended by
    // itself after a line error is still joinable, so its descriptors are released here too.
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        stopping_ = true;
    }
    // The thread may be waiting in one of two places: on stopCv_ in a paced write or a delay, or
    // in poll. The notify ends the first, the byte in the pipe the second.
    stopCv_.notify_all();
    const uint8_t b = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_[1], &b, 1);
    // Must come before the closes: the thread reads and writes these descriptors and the line log
    // without a lock.
    thread_.join();
    for (int* fd : {&master_, &slave_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    if (lineLog_) std::fclose(lineLog_);
    lineLog_ = nullptr;
}

std::chrono::microseconds FieldSimulator::CharTime() const {
    // At 1200 baud and 11 bits per character this is 9166 microseconds. The max keeps a baud rate
    // of 0 from dividing by zero.
    return std::chrono::microseconds(static_cast<int64_t>(1e6 * options_.bitsPerChar / std::max(1, options_.baud)));
}

// Writes one line per frame: direction, first and last time in microseconds, bytes on the line,
// then the frame in hex. The times come from the steady clock, so they are good for differences,
// not as time of day. The byte count can exceed the hex bytes because it includes preambles.
void FieldSimulator::LineLog(const char* direction, Clock::time_point first, Clock::time_point last,
                             size_t lineBytes, const Bytes& frame) {
    if (!lineLog_) return;
    using std::chrono::duration_cast;
    using std::chrono::microseconds;
    std::fprintf(lineLog_, "%s %lld %lld %zu ", direction,
                 static_cast<long long>(duration_cast<microseconds>(first.time_since_epoch()).count()),
                 static_cast<long long>(duration_cast<microseconds>(last.time_since_epoch()).count()), lineBytes);
    for (uint8_t b : frame) std::fprintf(lineLog_, "%02X", b);
    std::fputc('\n', lineLog_);
    // Flushed per line so that a reader can follow the log while the line is served.
    std::fflush(lineLog_);
}

// A whole request has come in: log it and note when it would have ended
// on the line.
void FieldSimulator::EndRequest(const Bytes& frame) {
    const auto now = Clock::now();
    // True when bytes fed again by EndModbusFrame hold a second frame: the first one has already
    // cleared inRequest_, so this one is timed from now with its own size.
    if (!inRequest_) {
        requestFirst_ = now;
        requestBytes_ = frame.size();
    }
    LineLog("rx", requestFirst_, now, requestBytes_, frame);
    // A pseudo terminal hands over the bytes far faster than a real line would. 20 bytes at 9166
    // microseconds each put the earliest reply about 183 ms after the first byte.
    replyNotBefore_ = options_.paced ? requestFirst_ + CharTime() * static_cast<int64_t>(requestBytes_) : now;
    inRequest_ = false;
}

// Returns true when the full time has passed and false as soon as Stop is called; callers then
// give up what they were sending.
bool FieldSimulator::SleepUnlessStopped(std::chrono::milliseconds d) {
    std::unique_lock<std::mutex> lock(stopMutex_);
    return !stopCv_.wait_for(lock, d, [this] { return stopping_; });
}

void FieldSimulator::InjectFault(const Fault& fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fault.count > 0) faults_.push_back(fault);
}

void FieldSimulator::ClearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
}

size_t FieldSimulator::PendingFaults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_.size();
}

std::vector<ReceivedRequest> FieldSimulator::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

void FieldSimulator::ClearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
}

// Counts what the log holds now, so call ClearRequests first to wait for new requests. Returns
// false on timeout.
bool FieldSimulator::WaitForRequests(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return logChanged_.wait_for(lock, timeout, [&] { return log_.size() >= n; });
}

void FieldSimulator::SetTimeRunning(bool running) {
    std::lock_guard<std::mutex> lock(mutex_);
    timeRunning_ = running;
    if (!running)
        for (auto& d : devices_) d->RestartClock();
}

void FieldSimulator::Log(ReceivedRequest r) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A program that serves for days keeps the recent requests only.
        if (log_.size() >= kLogLimit) log_.erase(log_.begin(), log_.begin() + kLogLimit / 2);
        log_.push_back(std::move(r));
    }
    logChanged_.notify_all();
}

// Caller holds mutex_.
void FieldSimulator::AdvanceClock() {
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - lastTick_).count();
    // Moved on even while time stands still, so that the span up to this request is not added once
    // time runs again.
    lastTick_ = now;
    if (!timeRunning_) return;
    for (auto& d : devices_) d->Advance(seconds);
}

// A fault that does not fit the protocol is passed over by FindFault and stays queued for a
// request that it does fit. The default covers kinds that work on the bytes of the line, whatever
// the protocol.
bool FaultAppliesTo(FaultKind kind, Protocol protocol) {
    switch (kind) {
    case FaultKind::WrongChecksum:
    case FaultKind::SinglePreamble:
    case FaultKind::WrongAddress:
    case FaultKind::WrongCommand:
    case FaultKind::Busy:
    case FaultKind::CommError:
    case FaultKind::Refuse:
    case FaultKind::Warn:
    case FaultKind::NoData:
    case FaultKind::ShortByOne:
    case FaultKind::OtherSubCommand: return protocol == Protocol::Hart;
    case FaultKind::WrongCrc:
    case FaultKind::Exception:
    case FaultKind::ShortData: return protocol == Protocol::Modbus;
    default: return true;
    }
}

namespace {

// Read in both directions: a kind without an entry here prints as "?" and cannot be given by name.
constexpr std::pair<FaultKind, const char*> kFaultNames[] = {
    {FaultKind::NoReply, "NoReply"},
    {FaultKind::LateReply, "LateReply"},
    {FaultKind::WrongChecksum, "WrongChecksum"},
    {FaultKind::NoiseBeforePreambles, "NoiseBeforePreambles"},
    {FaultKind::SinglePreamble, "SinglePreamble"},
    {FaultKind::WrongAddress, "WrongAddress"},
    {FaultKind::WrongCommand, "WrongCommand"},
    {FaultKind::Busy, "Busy"},
    {FaultKind::CommError, "CommError"},
    {FaultKind::Refuse, "Refuse"},
    {FaultKind::Warn, "Warn"},
    {FaultKind::NoData, "NoData"},
    {FaultKind::ShortByOne, "ShortByOne"},
    {FaultKind::OtherSubCommand, "OtherSubCommand"},
    {FaultKind::Truncated, "Truncated"},
    {FaultKind::ExtraBytes, "ExtraBytes"},
    {FaultKind::WrongCrc, "WrongCrc"},
    {FaultKind::Exception, "Exception"},
    {FaultKind::ShortData, "ShortData"},
    {FaultKind::ReplyStart, "ReplyStart"},
    {FaultKind::Echo, "Echo"},
    {FaultKind::EchoOnly, "EchoOnly"},
    {FaultKind::NoiseOnly, "NoiseOnly"},
};

// Whether a request with this fault gets (some of) its reply.
bool SendsReply(FaultKind kind) {
    return kind != FaultKind::NoReply && kind != FaultKind::EchoOnly && kind != FaultKind::NoiseOnly;
}

}  // namespace

const char* FaultKindName(FaultKind kind) {
    for (const auto& [k, name] : kFaultNames)
        if (k == kind) return name;
    return "?";
}

std::optional<FaultKind> FaultKindFromName(const std::string& name) {
    for (const auto& [k, n] : kFaultNames)
        if (name.size() == std::strlen(n) &&
            std::equal(name.begin(), name.end(), n, [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return k;
    return std::nullopt;
}

// Caller holds mutex_.
std::optional<size_t> FieldSimulator::FindFault(Protocol protocol, uint8_t command, const Bytes& data) {
    for (size_t i = 0; i < faults_.size(); ++i) {
        Fault& f = faults_[i];
        if (!FaultAppliesTo(f.kind, protocol) || (f.command && *f.command != command)) continue;
        if (data.size() < f.dataPrefix.size() || !std::equal(f.dataPrefix.begin(), f.dataPrefix.end(), data.begin()))
            continue;
        // A fault still being skipped claims this request, and later faults are not looked at.
        // With skip 2, two matching requests get normal replies and the third gets the fault.
        if (f.skip > 0) {
            --f.skip;
            return std::nullopt;
        }
        return i;
    }
    return std::nullopt;
}

// Caller holds mutex_.
void FieldSimulator::ConsumeFault(size_t index) {
    // May erase the entry and shift those behind it, so callers copy the fault before this call.
    if (--faults_[index].count <= 0) faults_.erase(faults_.begin() + static_cast<std::ptrdiff_t>(index));
}

void FieldSimulator::Serve() {
    uint8_t buf[512];
    auto lastByte = Clock::now();
    for (;;) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // The 10 ms timeout keeps the loop turning on a quiet line, which the late reply and the
        // silence checks depend on.
        const int n = ::poll(fds, 2, 10);
        {
            std::lock_guard<std::mutex> lock(stopMutex_);
            if (stopping_) return;
        }
        SendLateReplyWhenDue();
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (n > 0 && (fds[0].revents & POLLIN)) {
            const ssize_t got = ::read(master_, buf, sizeof buf);
            if (got > 0) {
                lastByte = Clock::now();
                OnBytes(buf, static_cast<size_t>(got));
                // Goes straight back to poll: the line was not quiet, so the silence check must
                // not run with these bytes just in.
                continue;
            }
            // EIO is what Linux reports on a master whose other end is closed, so it is waited out
            // like an empty read. Other errors end the thread; Stop still cleans up.
            if (got < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) return;
        } else if (n > 0 && (fds[0].revents & (POLLHUP | POLLERR))) {
            // No reader on the other end for now: wait and try again.
            SleepUnlessStopped(std::chrono::milliseconds(10));
        }
        OnSilence(Clock::now() - lastByte);
    }
}

void FieldSimulator::SendLateReplyWhenDue() {
    if (!lateReply_ || Clock::now() < lateReply_->second) return;
    const Bytes bytes = std::move(lateReply_->first);
    lateReply_.reset();
    WriteLine(bytes, options_.paced);
}

std::optional<size_t> FieldSimulator::ModbusFrameLength() const {
    if (modbusPending_.size() < 2) return std::nullopt;
    const uint8_t fn = modbusPending_[1];
    // These requests have a fixed size: address, function, two 16-bit fields and a two-byte CRC
    // make 8.
    if (fn >= 1 && fn <= 6) return 8;
    if (fn == 15 || fn == 16) {
        if (modbusPending_.size() < 7) return std::nullopt;
        // Seven bytes up to and including the byte count, then the data, then two for the CRC.
        // Writing two registers has a byte count of 4 and so a frame of 13 bytes.
        return 9 + size_t(modbusPending_[6]);
    }
    return std::nullopt;  // unknown function: the frame ends with the line going quiet
}

void FieldSimulator::OnBytes(const uint8_t* data, size_t count) {
    const auto now = Clock::now();
    std::vector<uint8_t> slaves;
    {
        // The addresses are copied under a short lock because EndModbusFrame and FeedHart below
        // lead to handlers that take mutex_ themselves; holding it across the loop would deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& d : devices_)
            if (const auto* m = dynamic_cast<const ModbusDevice*>(d.get())) slaves.push_back(m->slaveAddress);
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = data[i];
        if (!inRequest_) {
            inRequest_ = true;
            requestFirst_ = now;
            // Counts the bytes from the first one on, preambles and noise included; EndRequest
            // needs this for the time the request takes on the line.
            requestBytes_ = 0;
        }
        ++requestBytes_;
        // A HART request starts with preambles, a Modbus frame with the
        // address of a slave; a frame to another slave is line noise here.
        if (!modbusActive_ && hart_.Idle() && std::find(slaves.begin(), slaves.end(), b) != slaves.end()) {
            modbusActive_ = true;
            modbusPending_.clear();
        }
        if (modbusActive_) {
            modbusPending_.push_back(b);
            const auto len = ModbusFrameLength();
            if (len && modbusPending_.size() >= *len) EndModbusFrame();
            continue;
        }
        FeedHart(&b, 1);
    }
}

void FieldSimulator::FeedHart(const uint8_t* data, size_t count) {
    std::vector<HartRequest> frames;
    hart_.Feed(data, count, frames);
    for (const auto& f : frames) HandleHart(f);
}

// The first byte was taken for a slave address, so a retry as HART begins with the second one. A
// single byte has nothing left to retry.
void FieldSimulator::EndModbusFrame() {
    modbusActive_ = false;
    const Bytes frame = std::move(modbusPending_);
    modbusPending_.clear();
    // Bytes that were no Modbus request may still hold a HART request.
    if (!HandleModbus(frame) && frame.size() > 1) FeedHart(frame.data() + 1, frame.size() - 1);
}

void FieldSimulator::OnSilence(std::chrono::steady_clock::duration quiet) {
    // Modbus comes first because ending its frame may feed bytes to the HART parser, and the
    // checks below must see the parser's state after that.
    if (modbusActive_ && quiet >= kModbusGap) EndModbusFrame();
    if (!hart_.Idle() && quiet >= kHartStaleFrame) hart_.Reset();
    // Bytes that made no request by now were noise.
    if (inRequest_ && hart_.Idle() && !modbusActive_ && quiet >= kHartStaleFrame) inRequest_ = false;
}

void FieldSimulator::HandleHart(const HartRequest& req) {
    EndRequest(req.raw);
    ReceivedRequest entry;
    entry.protocol = Protocol::Hart;
    entry.frame = req.raw;
    entry.checksumOk = req.checksumOk;
    entry.longFrame = req.longFrame;
    entry.command = req.command;
    entry.data = req.data;
    entry.at = Clock::now();
    if (lateReply_) {
        // Busy with the late reply of an earlier request: this one goes unheard.
        entry.fault = FaultKind::LateReply;
        Log(entry);
        return;
    }

    Bytes reply;
    std::optional<Fault> fault;
    // A request with a bad checksum reaches no device: it is logged as unanswered and leaves
    // queued faults alone.
    if (req.checksumOk) {
        std::lock_guard<std::mutex> lock(mutex_);
        AdvanceClock();
        for (size_t i = 0; i < devices_.size(); ++i) {
            auto* dev = dynamic_cast<HartDevice*>(devices_[i].get());
            if (!dev) continue;
            // A long frame must carry the device's own address, or be a broadcast of command 11 or
            // 21. A short frame is accepted for command 0 only.
            bool mine;
            if (req.longFrame)
                mine = dev->MatchesLongAddress(req.address) ||
                       (IsBroadcast(req.address) && (req.command == 11 || req.command == 21));
            else
                mine = req.command == 0 && dev->MatchesShortAddress(req.address[0]);
            if (!mine) continue;
            // Commands 11 and 21 answer only when the tag matches; the others
            // stop at the first device that owns the address.
            HartReply r;
            const auto faultIndex = FindFault(Protocol::Hart, req.command, req.data);
            // A copy, because ConsumeFault may erase the entry while the fault is still needed
            // after the lock is released.
            if (faultIndex) fault = faults_[*faultIndex];
            // Busy, CommError and Refuse answer without calling the device, so a write has no
            // effect. The kinds in the last branch alter the reply after Handle has run, so there
            // the write has already been carried out.
            if (fault && fault->kind == FaultKind::Busy) {
                r.responseCode = rc::kBusy;
            } else if (fault && fault->kind == FaultKind::CommError) {
                r.responseCode = fault->code ? fault->code : kDefaultCommError;
            } else if (fault && fault->kind == FaultKind::Refuse) {
                r.responseCode = fault->code ? fault->code : kDefaultRefusal;
            } else {
                r = dev->Handle(req.command, req.data);
                if (fault && fault->kind == FaultKind::NoData && !r.silent) r.data.clear();
                if (fault && fault->kind == FaultKind::Warn && !r.silent && r.responseCode == rc::kSuccess)
                    r.responseCode = fault->code ? fault->code : kDefaultWarning;
                if (fault && fault->kind == FaultKind::ShortByOne && !r.silent && !r.data.empty()) r.data.pop_back();
                if (fault && fault->kind == FaultKind::OtherSubCommand && !r.silent && !r.data.empty()) {
                    // A maker write's echo names its sub-command after the guard prefix.
                    const auto& guard = marbolt::maker::kMakerGuard;
                    const size_t at =
                        r.data.size() > guard.size() && std::equal(guard.begin(), guard.end(), r.data.begin())
                            ? guard.size()
                            : 0;
                    // Without a code the inverted byte is used, which always differs from the real
                    // one: 0x03 becomes 0xFC.
                    r.data[at] = fault->code ? fault->code : static_cast<uint8_t>(~r.data[at]);
                }
            }
            if (r.silent) {
                fault.reset();  // a device that stays silent does not use up a fault
                if (req.command == 11 || req.command == 21) continue;
                entry.device = static_cast<int>(i);
                break;
            }
            // With bit 7 set the first status byte reports a communication error; the second is
            // then sent as 0 and no data follows.
            const bool commError = r.responseCode & 0x80;
            const uint8_t devStatus = commError ? 0 : dev->DeviceStatus();
            const unsigned preambles = std::max<unsigned>(options_.hartPreambles, dev->identity.responsePreambles);
            reply = BuildHartReply(req, req.command, r.responseCode, devStatus, commError ? Bytes{} : r.data,
                                   preambles);
            // Cleared after DeviceStatus was read for this reply, so the clearing shows from the
            // next reply on. A communication error reports no device status and so leaves the flag
            // set.
            if (!commError) dev->state.coldStart = false;
            if (faultIndex) ConsumeFault(*faultIndex);
            entry.device = static_cast<int>(i);
            break;
        }
    }
    // A late reply counts as answered here although it has not been sent yet.
    entry.answered = !reply.empty() && !(fault && !SendsReply(fault->kind));
    if (fault) entry.fault = fault->kind;
    // Log takes mutex_, so it must stay outside the locked block above. It also runs before the
    // reply is sent: a caller woken by WaitForRequests may still have to wait for the bytes.
    Log(entry);
    if (reply.empty()) return;

    if (fault) {
        const size_t start = PreambleCount(reply);
        switch (fault->kind) {
        case FaultKind::WrongChecksum: reply.back() ^= 0x5A; break;
        // Erases all but one of the leading 0xFF bytes.
        case FaultKind::SinglePreamble: reply.erase(reply.begin(), reply.begin() + (start - 1)); break;
        case FaultKind::WrongAddress:
            // After the delimiter a long frame has five address bytes, of which the second is
            // inverted; a short frame has one, whose lowest bit flips, so poll address 0 becomes
            // 1.
            reply[start + (req.longFrame ? 2 : 1)] ^= req.longFrame ? 0xFF : 0x01;
            Rechecksum(reply, start);
            break;
        case FaultKind::WrongCommand:
            // The command follows the delimiter and the address: offset 6 after five address
            // bytes, offset 2 after one. Flipping the lowest bit turns command 3 into 2.
            reply[start + (req.longFrame ? 6 : 2)] ^= 0x01;
            Rechecksum(reply, start);
            break;
        default: break;
        }
    }
    // The request as it came in: its preambles (as many as the bytes ahead
    // of the frame) and the frame.
    Bytes request(requestBytes_ > req.raw.size() ? requestBytes_ - req.raw.size() : 0, 0xFF);
    request.insert(request.end(), req.raw.begin(), req.raw.end());
    Transmit(std::move(reply), fault, request);
}

bool FieldSimulator::HandleModbus(const Bytes& frame) {
    ReceivedRequest entry;
    entry.protocol = Protocol::Modbus;
    entry.frame = frame;
    entry.at = Clock::now();
    // Modbus sends the CRC low byte first. The size check comes first so that the subtractions
    // cannot run below zero.
    entry.checksumOk = frame.size() >= 4 && ModbusCrc(frame.data(), frame.size() - 2) ==
                                                (frame[frame.size() - 2] | (frame[frame.size() - 1] << 8));
    // Bytes that are no Modbus request are handed on as HART bytes.
    if (entry.checksumOk) EndRequest(frame);
    if (frame.size() >= 2) {
        entry.command = frame[1];
        // Leaves out address, function and CRC. The min keeps the range valid for short frames:
        // with 3 bytes just one is cut from the end and the data is empty.
        entry.data.assign(frame.begin() + 2, frame.end() - std::min<size_t>(2, frame.size() - 2));
    }
    Bytes reply;
    std::optional<Fault> fault;
    if (entry.checksumOk && lateReply_) {
        entry.fault = FaultKind::LateReply;
        Log(entry);
        return true;
    }
    if (entry.checksumOk) {
        std::lock_guard<std::mutex> lock(mutex_);
        AdvanceClock();
        for (size_t i = 0; i < devices_.size(); ++i) {
            auto* dev = dynamic_cast<ModbusDevice*>(devices_[i].get());
            if (!dev || frame[0] != dev->slaveAddress) continue;
            entry.device = static_cast<int>(i);
            const auto faultIndex = FindFault(Protocol::Modbus, frame[1], entry.data);
            if (faultIndex) {
                fault = faults_[*faultIndex];
                ConsumeFault(*faultIndex);
            }
            ModbusReply r;
            if (fault && fault->kind == FaultKind::Exception)
                r.exception = fault->code ? fault->code : kDefaultException;
            else
                r = dev->Handle(Bytes(frame.begin() + 1, frame.end() - 2));
            if (fault && fault->kind == FaultKind::ShortData && !r.exception && r.pdu.size() >= 4 && r.pdu[0] >= 1 &&
                r.pdu[0] <= 4) {
                // Lowers the byte count along with the data, so the frame stays well formed but
                // holds one register less. A read of two registers goes from count 4 to count 2.
                r.pdu[1] = static_cast<uint8_t>(r.pdu[1] - 2);
                r.pdu.resize(r.pdu.size() - 2);
            }
            reply.push_back(frame[0]);
            if (r.exception) {
                reply.push_back(static_cast<uint8_t>(frame[1] | 0x80));
                reply.push_back(*r.exception);
            } else {
                reply.insert(reply.end(), r.pdu.begin(), r.pdu.end());
            }
            // Added after ShortData has cut the reply, so that the CRC matches; WrongCrc spoils it
            // later on purpose.
            AppendModbusCrc(reply);
            break;
        }
    }
    entry.answered = !reply.empty() && !(fault && !SendsReply(fault->kind));
    if (fault) entry.fault = fault->kind;
    Log(entry);
    if (fault && fault->kind == FaultKind::WrongCrc && !reply.empty()) reply.back() ^= 0x5A;
    if (!reply.empty()) Transmit(std::move(reply), fault, frame);
    // False tells EndModbusFrame to try the bytes as HART. A valid frame for an address without a
    // device still returns true.
    return entry.checksumOk;
}

// Runs on the serving thread without mutex_, so its delays do not block callers. They do hold up
// reading the line, except for a late reply, which is stored and sent from Serve when due.
void FieldSimulator::Transmit(Bytes bytes, std::optional<Fault> fault, const Bytes& request) {
    if (fault) {
        switch (fault->kind) {
        case FaultKind::NoReply: return;
        case FaultKind::LateReply:
            // The serving thread goes on reading the line meanwhile.
            lateReply_.emplace(std::move(bytes), Clock::now() + std::chrono::milliseconds(fault->delayMs));
            return;
        case FaultKind::NoiseBeforePreambles: bytes.insert(bytes.begin(), kNoise.begin(), kNoise.end()); break;
        // Cuts a third, but at least one byte: 12 bytes become 8, and 2 become 1.
        case FaultKind::Truncated: bytes.resize(bytes.size() - std::max<size_t>(1, bytes.size() / 3)); break;
        case FaultKind::ExtraBytes: bytes.insert(bytes.end(), kExtra.begin(), kExtra.end()); break;
        // Keeps the preambles and then the first bytes of the frame: with 5 preambles and keep 3,
        // 8 bytes go out.
        case FaultKind::ReplyStart: bytes.resize(std::min(bytes.size(), PreambleCount(bytes) + fault->keep)); break;
        case FaultKind::NoiseOnly: bytes = kLineNoise; break;
        case FaultKind::Echo:
        case FaultKind::EchoOnly:
            // The echo is there as the request goes out, ahead of any reply.
            if (!WriteLine(request, false) || fault->kind == FaultKind::EchoOnly) return;
            break;
        default: break;
        }
    }
    if (options_.paced) {
        // The device answers once the request has ended on the line.
        std::unique_lock<std::mutex> lock(stopMutex_);
        // Returns true when Stop was called, and the reply is then dropped.
        if (stopCv_.wait_until(lock, replyNotBefore_, [this] { return stopping_; })) return;
    }
    if (options_.turnaroundMs > 0 && !SleepUnlessStopped(std::chrono::milliseconds(options_.turnaroundMs))) return;
    WriteLine(bytes, options_.paced);
}

bool FieldSimulator::WriteLine(const Bytes& bytes, bool paced) {
    const auto charTime = paced ? CharTime() : std::chrono::microseconds(0);
    size_t off = 0;
    auto next = Clock::now();
    Clock::time_point first{};
    while (off < bytes.size()) {
        const size_t chunk = paced ? 1 : bytes.size() - off;
        if (paced) {
            // Adds to the previous deadline rather than to the current time, so that a late
            // wake-up for one byte does not delay the bytes after it.
            next += charTime;
            std::unique_lock<std::mutex> lock(stopMutex_);
            if (stopCv_.wait_until(lock, next, [this] { return stopping_; })) return false;
        }
        const ssize_t n = ::write(master_, bytes.data() + off, chunk);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                if (!SleepUnlessStopped(std::chrono::milliseconds(1))) return false;
                continue;
            }
            return false;
        }
        if (off == 0) first = Clock::now();
        // A write may take fewer bytes than offered; the loop goes on from where it ended.
        off += static_cast<size_t>(n);
    }
    if (lineLog_ && !bytes.empty()) {
        // The logged frame leaves out the preambles, while the byte count beside it includes them.
        const size_t start = PreambleCount(bytes);
        LineLog("tx", first, Clock::now(), bytes.size(), Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end()));
    }
    return true;
}

}  // namespace sim
