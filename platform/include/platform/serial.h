// Serial port on termios, addressed by COM number.
//
// COM numbers map to device paths through "comports.ini" beside the program,
// section "PORTS", keys "COM<n>" (for example COM3=/dev/pts/7). Without an
// entry the default map applies: COM1..COM32 -> /dev/ttyS0..31,
// COM33..COM64 -> /dev/ttyUSB0..31, COM65..COM96 -> /dev/ttyACM0..31.
// The environment variable MARBOLT_COMPORTS names another map file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct termios;

namespace plat {

enum class Parity { None = 0, Odd = 1, Even = 2, Mark = 3, Space = 4 };
enum class StopBits { One = 0, OneAndHalf = 1, Two = 2 };

std::string ComDevicePath(int comNumber);  // "" when unmapped
// Present ports (their device exists), sorted by number.
std::vector<int> EnumerateComPorts();
// Watches the mapped devices; calls back (on its own thread) with the COM
// number and true for arrival, false for removal. Stop by destroying it.
class PortWatcher {
public:
    explicit PortWatcher(std::function<void(int com, bool arrived)> cb, uint32_t periodMs = 500);
    ~PortWatcher();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Line settings as termios flags: raw mode, the given speed, size, parity
// and stop bits, no flow control, receiver on, modem lines ignored. With
// parity on, input parity checking marks bad bytes (PARMRK) so that the
// reader can turn them into 'F'. False with a reason for settings the
// program does not support (1.5 stop bits, sizes other than 5..8, rates
// outside 1200..115200).
bool MakeLineSettings(int baud, int dataBits, Parity parity, StopBits stop, struct ::termios& t,
                      std::string& error);

// Undoes the PARMRK marking of received bytes: "\377\0x" (a byte received
// with a parity or framing error, or a break) becomes 'F' (0x46) and
// "\377\377" one 0xFF. Keeps its state across chunks.
class ParityMarkDecoder {
public:
    void Decode(const uint8_t* in, size_t count, std::vector<uint8_t>& out);
    void Reset() { state_ = 0; }

private:
    int state_ = 0;  // bytes of a mark sequence seen so far
};

class SerialPort {
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens exclusively (a second open of a held port fails).
    bool Open(int comNumber);
    bool OpenPath(const std::string& devicePath);
    // Baud 1200..115200, data bits 5..8; 1.5 stop bits and other sizes are
    // refused. On a pseudo-terminal, settings it cannot hold (parity, data
    // size) are accepted and kept as the requested values.
    bool Configure(int baud, int dataBits, Parity parity, StopBits stop);
    bool IsOpen() const;
    bool IsPseudoTerminal() const;
    void Close();  // stops the read thread promptly

    // Writes all bytes; false when closed or on error.
    bool Write(const uint8_t* data, size_t count);
    bool Drain();  // waits until output has left
    void Purge();  // drops both queues
    bool SetDtr(bool on);  // false where the line has no modem control
    bool SetRts(bool on);

    // Read thread: started by StartReader, calls back with every received
    // chunk (bytes with a parity error arrive as 'F'). At most 511 bytes a call.
    // bytesToCome, when given, says after each chunk how many more bytes at
    // least complete the frame under way (0: none under way, or not known);
    // the thread then lets that many characters' time pass before it reads
    // again, so that a reply arrives in a few chunks, not byte by byte.
    void StartReader(std::function<void(const uint8_t* data, size_t count)> onBytes,
                     std::function<size_t()> bytesToCome = {});
    void StopReader();

    const std::string& LastError() const;
    // Whether the last open failed because another program holds the port.
    bool LastOpenFoundItInUse() const;
    const std::string& DevicePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
