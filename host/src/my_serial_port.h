// The program's one serial port: the line to the HART modem or the RS-485
// adapter. A read thread hands every received chunk to the receiver of the
// protocol in use; a write holds RTS for exactly the frame's time on the line.
#pragma once

#include <platform/serial.h>
#include <platform/sync.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace host {

class ByteReceiver {
public:
    virtual ~ByteReceiver() = default;
    virtual void ReceiveBytes(const uint8_t* data, size_t count) = 0;
    // The fewest bytes that still complete the frame being received, so the
    // read thread can wait for them instead of waking for every byte; 0
    // when no frame is under way or its length is not known yet.
    virtual size_t BytesToCome() { return 0; }
};

inline constexpr const char* kProtocolHart = "HART";
inline constexpr const char* kProtocolModbus = "MODBUS";

// Milliseconds one character takes: start bit, data bits, stop bits (codes
// 0, 1, 2 count 1, 1.5, 2; any other 1) and a parity bit unless code 0.
double CharacterTimeMs(int baud, int dataBits, int stopCode, int parityCode);
// RTS hold time of a write of count bytes: the air time plus one and a half
// characters and 1 ms, truncated (the write sleeps 1 ms more after it).
uint32_t RtsHoldMs(size_t count, double charTimeMs);

class CMySerialPort {
public:
    CMySerialPort();
    virtual ~CMySerialPort();
    CMySerialPort(const CMySerialPort&) = delete;
    CMySerialPort& operator=(const CMySerialPort&) = delete;

    void SetReceivers(ByteReceiver* hart, ByteReceiver* modbus);

    int Open(int port, int baud, int dataBits, int stopCode, int parityCode);
    int Reconfigure(int port, int baud, int dataBits, int stopCode, int parityCode);
    int Write(const uint8_t* data, size_t count);
    void Close();
    virtual int ApplyDcb();

    bool IsOpen() const { return open_ != 0; }
    std::string PortName() const;
    int PortNumber() const { return portNumber_; }
    int Baud() const { return baud_; }
    int DataBits() const { return dataBits_; }
    int StopCode() const { return stopCode_; }
    int ParityCode() const { return parityCode_; }
    double CharTimeMs() const { return charTimeMs_; }

    std::string Protocol() const;
    void SetProtocol(const std::string& protocol);

    // RTS hold time of the last write, for diagnostics.
    uint32_t LastRtsHoldMs() const { return lastHoldMs_; }
    const std::string& LastError() const { return port_.LastError(); }
    // Whether the last open failed because another program holds the port.
    bool InUseByAnotherProgram() const { return port_.LastOpenFoundItInUse(); }

private:
    void Deliver(const uint8_t* data, size_t count);
    ByteReceiver* Receiver() const;  // of the protocol in use, with protoMutex_ held
    size_t BytesToCome() const;

    std::string portName_;
    std::atomic<int> open_{0};  // read by the worker threads while the UI closes the port
    int portNumber_ = 0;
    int baud_ = 1200;
    int dataBits_ = 8;
    int stopCode_ = 0;
    int parityCode_ = 1;
    plat::SerialPort port_;
    plat::CriticalSection portLock_;
    double charTimeMs_ = 0;
    mutable std::mutex protoMutex_;
    std::string protocol_ = kProtocolHart;
    ByteReceiver* hart_ = nullptr;
    ByteReceiver* modbus_ = nullptr;
    std::atomic<uint32_t> lastHoldMs_{0};
};

// "com.ini" section "COM": port, baud, data bits, stop-bits and parity codes.
struct ComSettings {
    int port = 0;
    int baud = 0;
    int dataBits = 0;
    int stopCode = 0;
    int parityCode = 0;
};
ComSettings ReadComSettings();
// The line settings of a mode: HART and ZELT 1200 8 odd 1, RS485 from
// "com.ini"; the port number always from "com.ini". False for other modes.
bool ModeLineSettings(const std::string& mode, ComSettings& out);
int ApplyModePortSettings(const std::string& mode);
// Opens the port at start-up and reports it (status-bar text or error box).
int OpenConfiguredPort();

// The start-up failure message (a format of the port number) and the reason
// given when another program holds the port, both dictionary keys.
inline constexpr const char* kPortOpenFailedText = "错误: 串口COM%d打开失败!";
inline constexpr const char* kPortInUseText = "串口正被其他程序占用。";
// The reason a failed open of the port gets in its message: the in-use text
// on a line of its own, or nothing.
std::string PortOpenFailureReason();

}  // namespace host
