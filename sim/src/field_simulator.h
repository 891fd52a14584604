// The simulated line: a pseudo-terminal whose other end the program opens as
// its serial port, and a serving thread that answers the requests of the
// devices on it (several HART devices at different poll addresses and/or
// Modbus slaves). Tests drive it in-process: add devices, start, change or
// inspect device state, inject faults, read the log of every request, stop.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bytes.h"
#include "device_model.h"
#include "hart_frame.h"

namespace sim {

enum class FaultKind {
    NoReply,               // the reply is lost (the device did process the request)
    LateReply,             // the reply comes after delayMs; the device takes no request meanwhile
    WrongChecksum,         // HART: last byte wrong
    NoiseBeforePreambles,  // bytes other than 0xFF ahead of the reply
    SinglePreamble,        // HART: one preamble only
    WrongAddress,          // HART: the reply names another device
    WrongCommand,          // HART: the reply names another command
    Busy,                  // HART: response code 32, the request is not carried out
    CommError,             // HART: communication error status (code, default 0x88)
    Refuse,                // HART: response code (code, default 7: write protected), not carried out
    Warn,                  // HART: carried out, its reply with a warning response code (code,
                           // default 8: set to nearest possible value) in place of success
    NoData,                // HART: response code 0 but no data after the status bytes
    ShortByOne,            // HART: the reply's data one byte short, its byte count and checksum
                           // to match (a device that answers with less than the command's layout)
    OtherSubCommand,       // HART: carried out, its reply's first data byte (the sub-command a maker
                           // command answers with; in a reply that opens with the maker guard, as
                           // a maker write's echo does, the byte after it) another: code, default
                           // that byte with every bit flipped (FF where FF was asked comes back as 00)
    Truncated,             // the reply stops half-way
    ExtraBytes,            // bytes after the end of the reply
    WrongCrc,              // Modbus: CRC wrong
    Exception,             // Modbus: exception reply (code, default 4), not carried out
    ShortData,             // Modbus: a read reply with two data bytes fewer than asked for, its
                           // byte count and CRC to match
    ReplyStart,            // the reply's preambles and its first `keep` bytes after them, then nothing
    Echo,                  // the request comes back on the line (a modem or adapter with local
                           // echo), the reply after it
    EchoOnly,              // the request comes back on the line, no reply
    NoiseOnly,             // a burst of line noise in place of the reply
};

// The name of a fault kind as it stands above ("NoReply"), and the kind of a
// name (any case); nullopt for a name that is none.
const char* FaultKindName(FaultKind kind);
std::optional<FaultKind> FaultKindFromName(const std::string& name);

// Whether a fault kind can change a reply of this protocol (the others
// wait for a request they apply to).
bool FaultAppliesTo(FaultKind kind, Protocol protocol);

struct Fault {
    Fault() = default;
    Fault(FaultKind k, int n = 1, std::optional<uint8_t> onlyCommand = std::nullopt, uint8_t faultCode = 0,
          int delay = 1500)
        : kind(k), count(n), command(onlyCommand), code(faultCode), delayMs(delay) {}

    FaultKind kind = FaultKind::NoReply;
    int count = 1;                   // applies to the next count answered requests
    std::optional<uint8_t> command;  // only requests with this HART command / Modbus function
    uint8_t code = 0;                // CommError status / Refuse or Warn response code / Modbus exception code
                                     // / OtherSubCommand's first data byte (0: default)
    int delayMs = 1500;              // LateReply
    // Only requests whose data begin with these bytes (HART data / Modbus
    // PDU after the function code); empty: any.
    Bytes dataPrefix;
    // The first skip requests that match pass untouched.
    int skip = 0;
    // ReplyStart: the bytes of the reply kept after its preambles (0: the
    // preambles alone; HART: 1 is the delimiter).
    size_t keep = 0;

    // A fault on the requests of command whose data begin with prefix.
    static Fault OnData(FaultKind k, int n, uint8_t command, Bytes prefix, int skipFirst = 0) {
        Fault f(k, n, command);
        f.dataPrefix = std::move(prefix);
        f.skip = skipFirst;
        return f;
    }
};

struct LineOptions {
    // Both directions at the line's character time: every reply byte is
    // written at it, and a reply starts no sooner than the request would
    // have ended on the line (the pseudo-terminal delivers it at once).
    bool paced = false;
    int baud = 1200;
    int bitsPerChar = 11;    // start, 8 data, parity, stop
    int turnaroundMs = 0;    // pause between the end of a request and the reply
    int hartPreambles = 5;   // preambles ahead of every HART reply
    // When set, every request received and every reply sent is appended to
    // this file with its times (see FieldSimulator::LineLog).
    std::string lineLogPath;
};

struct ReceivedRequest {
    Protocol protocol = Protocol::Hart;
    Bytes frame;  // HART: delimiter through checksum; Modbus: the whole frame
    bool checksumOk = false;
    bool longFrame = false;   // HART
    uint8_t command = 0;      // HART command or Modbus function
    Bytes data;               // HART data / Modbus PDU after the function code
    int device = -1;          // index of the device it was meant for, -1 none
    bool answered = false;
    std::optional<FaultKind> fault;
    std::chrono::steady_clock::time_point at;
};

class FieldSimulator {
public:
    explicit FieldSimulator(LineOptions options = {});
    ~FieldSimulator();
    FieldSimulator(const FieldSimulator&) = delete;
    FieldSimulator& operator=(const FieldSimulator&) = delete;

    // Devices are added before Start. AddModel throws std::invalid_argument
    // for an unknown model; address is the poll address (HART) or the slave
    // address (Modbus).
    size_t AddDevice(std::unique_ptr<SimDevice> device);
    size_t AddModel(const std::string& name, std::optional<uint8_t> address = std::nullopt);
    // Puts another device in the place of device index while the line runs
    // (a transmitter exchanged on the bench); returns the one taken off.
    std::unique_ptr<SimDevice> ReplaceDevice(size_t index, std::unique_ptr<SimDevice> device);

    // Opens the line log (when the options name one), the pseudo-terminal
    // and starts serving. The line log has a line per frame:
    //   rx <first> <last> <bytes> <hex>   a request: its first byte (preambles
    //                                     included) and its last byte read
    //   tx <first> <last> <bytes> <hex>   a reply: its first and last byte written
    // Times are microseconds of the monotonic clock (CLOCK_MONOTONIC, which
    // other processes of the machine read alike); <bytes> counts everything
    // on the line, <hex> is the frame from its delimiter (HART) or address
    // (Modbus) on.
    bool Start(std::string* error = nullptr);
    void Stop();
    bool Running() const { return thread_.joinable(); }
    // Path of the pseudo-terminal the program opens (/dev/pts/N).
    const std::string& PortPath() const { return portPath_; }

    // Runs f on device index (as type D) under the simulator's lock.
    template <class D = SimDevice, class F>
    auto With(size_t index, F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(dynamic_cast<D&>(*devices_.at(index)));
    }
    size_t DeviceCount() const;

    void InjectFault(const Fault& fault);
    void ClearFaults();
    size_t PendingFaults() const;

    std::vector<ReceivedRequest> Requests() const;
    void ClearRequests();
    // Waits until at least n requests are logged; false on time-out.
    bool WaitForRequests(size_t n, std::chrono::milliseconds timeout) const;
    // Holds process values still (no movement over time) when false, at
    // their starting phase however long the device has served: a test that
    // stops the time sees the same values on a busy machine as on an idle
    // one.
    void SetTimeRunning(bool running);

private:
    void Serve();
    void OnBytes(const uint8_t* data, size_t count);
    void OnSilence(std::chrono::steady_clock::duration quiet);
    void HandleHart(const HartRequest& request);
    bool HandleModbus(const Bytes& frame);  // false: not a Modbus request
    void EndModbusFrame();
    void FeedHart(const uint8_t* data, size_t count);
    // The fault for this request; a matching fault still skipping counts
    // the request off and is not returned.
    std::optional<size_t> FindFault(Protocol protocol, uint8_t command, const Bytes& data);
    void ConsumeFault(size_t index);
    // Sends a reply (changed by its fault); request: the request as it came
    // in, for a fault that puts it back on the line.
    void Transmit(Bytes bytes, std::optional<Fault> fault, const Bytes& request);
    // Writes bytes on the line (at the character time when paced) and logs
    // them; false when the simulator stops meanwhile.
    bool WriteLine(const Bytes& bytes, bool paced);
    void AdvanceClock();
    void Log(ReceivedRequest r);
    bool SleepUnlessStopped(std::chrono::milliseconds d);
    void LineLog(const char* direction, std::chrono::steady_clock::time_point first,
                 std::chrono::steady_clock::time_point last, size_t lineBytes, const Bytes& frame);
    void EndRequest(const Bytes& frame);
    std::chrono::microseconds CharTime() const;
    std::optional<size_t> ModbusFrameLength() const;

    LineOptions options_;
    mutable std::mutex mutex_;  // devices, faults, log
    mutable std::condition_variable logChanged_;
    std::vector<std::unique_ptr<SimDevice>> devices_;
    std::vector<Fault> faults_;
    std::vector<ReceivedRequest> log_;
    bool timeRunning_ = true;
    std::chrono::steady_clock::time_point lastTick_;

    int master_ = -1, slave_ = -1;
    int wake_[2] = {-1, -1};
    std::string portPath_;
    std::thread thread_;
    std::mutex stopMutex_;
    std::condition_variable stopCv_;
    bool stopping_ = false;

    // The request being received (serving thread only): the time of its
    // first byte and the bytes so far, preambles included.
    bool inRequest_ = false;
    std::chrono::steady_clock::time_point requestFirst_;
    size_t requestBytes_ = 0;
    std::chrono::steady_clock::time_point replyNotBefore_;  // paced: the request's end on the line
    std::FILE* lineLog_ = nullptr;
    // A late reply and when it goes out (serving thread only).
    std::optional<std::pair<Bytes, std::chrono::steady_clock::time_point>> lateReply_;
    void SendLateReplyWhenDue();

    HartReceiver hart_;
    bool modbusActive_ = false;
    Bytes modbusPending_;
};

}  // namespace sim
