/*
 * Owns the serial line: it opens and reconfigures the port, wraps a write in RTS, and routes
 * received bytes to one of two receivers. Open configures the line first and starts the read
 * thread last; that thread calls Deliver with received chunks and BytesToCome for a size hint, and
 * both look the receiver up by the current protocol string. portLock_ covers configuring and
 * writing, protoMutex_ covers the port name, the protocol and the receiver pointers. The free
 * functions at the end turn "com.ini" and the mode into line settings and apply them to the global
 * port.
 */
#include "my_serial_port.h"

#include <platform/text.h>

#include <cmath>

#include "host_config.h"
#include "host_dict.h"
#include "host_ui.h"
#include "my_global.h"

namespace host {

// At 1200 baud with 8 data bits, stop code 0 and parity code 1 the sum is 11 bits, so 9.17 ms. A
// baud of zero or less gives 0 instead of a division by zero.
double CharacterTimeMs(int baud, int dataBits, int stopCode, int parityCode) {
    if (baud <= 0) return 0;
    double stop = stopCode == 1 ? 1.5 : stopCode == 2 ? 2.0 : 1.0;
    double bits = dataBits + 1 + stop + (parityCode != 0 ? 1 : 0);
    return 1000.0 / baud * bits;
}

// Ten characters of 9.17 ms give 91.67 + 13.75 + 1 = 106.4, held as 106 ms.
uint32_t RtsHoldMs(size_t count, double charTimeMs) {
    return static_cast<uint32_t>(std::trunc(count * charTimeMs + 1.5 * charTimeMs + 1));
}

CMySerialPort::CMySerialPort() = default;

CMySerialPort::~CMySerialPort() { Close(); }

void CMySerialPort::SetReceivers(ByteReceiver* hart, ByteReceiver* modbus) {
    std::lock_guard<std::mutex> l(protoMutex_);
    hart_ = hart;
    modbus_ = modbus;
}

std::string CMySerialPort::PortName() const {
    std::lock_guard<std::mutex> l(protoMutex_);
    return portName_;
}

std::string CMySerialPort::Protocol() const {
    std::lock_guard<std::mutex> l(protoMutex_);
    return protocol_;
}

void CMySerialPort::SetProtocol(const std::string& protocol) {
    std::lock_guard<std::mutex> l(protoMutex_);
    protocol_ = protocol;
}

// Takes the settings from the fields, so callers store them first. Open and Reconfigure both hold
// portLock_ here and have limited the parity code to 0..4, which the unchecked cast relies on.
int CMySerialPort::ApplyDcb() {
    plat::StopBits stop = stopCode_ == 2 ? plat::StopBits::Two
                          : stopCode_ == 1 ? plat::StopBits::OneAndHalf
                                           : plat::StopBits::One;
    return port_.Configure(baud_, dataBits_, static_cast<plat::Parity>(parityCode_), stop) ? 1 : 0;
}

int CMySerialPort::Open(int port, int baud, int dataBits, int stopCode, int parityCode) {
    // The old port is closed before anything else is checked, so an Open that returns 0 leaves the
    // port closed.
    if (open_) Close();
    if (parityCode < 0 || parityCode > 4) return 0;
    {
        plat::CsLock lock(portLock_);
        // A just-closed adapter needs a moment before it opens again.
        plat::Pause(200);
        if (!port_.Open(port)) return 0;
        portNumber_ = port;
        baud_ = baud;
        dataBits_ = dataBits;
        stopCode_ = stopCode;
        parityCode_ = parityCode;
        if (!ApplyDcb()) {
            port_.Close();
            return 0;
        }
        port_.Purge();
    }
    // Set before open_, because Write goes ahead once open_ is 1 and takes its RTS hold from this
    // value.
    charTimeMs_ = CharacterTimeMs(baud_, dataBits_, stopCode_, parityCode_);
    {
        std::lock_guard<std::mutex> l(protoMutex_);
        portName_ = "COM" + std::to_string(port);
    }
    open_ = 1;
    // A pseudo-terminal or a plain adapter has no modem lines: not an error.
    port_.SetDtr(true);
    port_.SetRts(false);
    // Both callbacks capture this, so the reader has to be stopped before the object goes; the
    // destructor does that through Close.
    port_.StartReader([this](const uint8_t* d, size_t n) { Deliver(d, n); }, [this] { return BytesToCome(); });
    return 1;
}

int CMySerialPort::Reconfigure(int port, int baud, int dataBits, int stopCode, int parityCode) {
    if (!open_) return 0;
    // Another port number needs a full close and open. It is handed over before portLock_ is taken
    // here, since Open takes that lock itself.
    if (port != portNumber_) return Open(port, baud, dataBits, stopCode, parityCode);
    if (parityCode < 0 || parityCode > 4) return 0;
    plat::CsLock lock(portLock_);
    const int oldBaud = baud_, oldData = dataBits_, oldStop = stopCode_, oldParity = parityCode_;
    baud_ = baud;
    dataBits_ = dataBits;
    stopCode_ = stopCode;
    parityCode_ = parityCode;
    int r = ApplyDcb();
    if (r) {
        charTimeMs_ = CharacterTimeMs(baud_, dataBits_, stopCode_, parityCode_);
        return r;
    }
    // The new settings were refused: the old ones go back into the fields and onto the line, so
    // the getters match it again. charTimeMs_ was not changed yet.
    baud_ = oldBaud;
    dataBits_ = oldData;
    stopCode_ = oldStop;
    parityCode_ = oldParity;
    ApplyDcb();
    return 0;
}

int CMySerialPort::Write(const uint8_t* data, size_t count) {
    if (!open_) return 0;
    plat::CsLock lock(portLock_);
    port_.Purge();
    port_.SetRts(true);
    // The result is kept rather than returned at once, so that a failed write still goes on to
    // drop RTS.
    bool ok = port_.Write(data, count);
    port_.Drain();
    uint32_t hold = RtsHoldMs(count, charTimeMs_);
    lastHoldMs_ = hold;
    // The modem sends while RTS is on: hold it for the frame's time on the
    // line (a test may shorten the hold like any other fixed wait).
    plat::Pause(hold);
    plat::Pause(1);
    port_.SetRts(false);
    // A write the line did not take is a failed write, not a sent frame.
    return ok ? 1 : 0;
}

void CMySerialPort::Close() {
    // The reader stops before protoMutex_ is taken: Deliver and BytesToCome lock it on the read
    // thread, so waiting for that thread with the mutex held could deadlock.
    port_.StopReader();
    port_.Close();
    std::lock_guard<std::mutex> l(protoMutex_);
    portName_.clear();
    open_ = 0;
}

ByteReceiver* CMySerialPort::Receiver() const {
    if (protocol_ == kProtocolHart) return hart_;
    if (protocol_ == kProtocolModbus) return modbus_;
    return nullptr;
}

// The receiver is picked under the mutex but called outside it, so it may itself call Protocol or
// SetProtocol. With an unknown protocol or no receiver set, the bytes are dropped.
void CMySerialPort::Deliver(const uint8_t* data, size_t count) {
    ByteReceiver* target = nullptr;
    {
        std::lock_guard<std::mutex> l(protoMutex_);
        target = Receiver();
    }
    if (target && count > 0) target->ReceiveBytes(data, count);
}

size_t CMySerialPort::BytesToCome() const {
    ByteReceiver* target = nullptr;
    {
        std::lock_guard<std::mutex> l(protoMutex_);
        target = Receiver();
    }
    return target ? target->BytesToCome() : 0;
}

ComSettings ReadComSettings() {
    const std::string file = Global().GetComIniPath();
    ComSettings s;
    s.port = StringToInt(ReadIniString("COM", "PORT", file));
    // The baud rate is stored under the key BAND; a key spelled otherwise is not read.
    s.baud = StringToInt(ReadIniString("COM", "BAND", file));
    s.dataBits = StringToInt(ReadIniString("COM", "DATA", file));
    s.parityCode = StringToInt(ReadIniString("COM", "PARITY", file));
    s.stopCode = StringToInt(ReadIniString("COM", "STOPBIT", file));
    return s;
}

// On false, out keeps its former content, so the caller has to supply settings of its own, as
// OpenConfiguredPort does.
bool ModeLineSettings(const std::string& mode, ComSettings& out) {
    ComSettings s = ReadComSettings();
    if (mode == "HART" || mode == "ZELT") {
        s.baud = 1200;
        s.dataBits = 8;
        s.parityCode = 1;
        s.stopCode = 0;
    } else if (mode != "RS485") {
        return false;
    }
    out = s;
    return true;
}

// Returns 0 for an unknown mode and also while the port is closed, because Reconfigure does not
// open a closed port.
int ApplyModePortSettings(const std::string& mode) {
    ComSettings s;
    if (!ModeLineSettings(mode, s)) return 0;
    return Global().serialPort.Reconfigure(s.port, s.baud, s.dataBits, s.stopCode, s.parityCode);
}

std::string PortOpenFailureReason() {
    return Global().serialPort.InUseByAnotherProgram() ? "\n" + DictTextOrKey(kPortInUseText) : "";
}

int OpenConfiguredPort() {
    ComSettings s;
    if (!ModeLineSettings(Global().mode, s)) {
        // Start page or an unknown mode: the port settings as "com.ini" has them.
        s = ReadComSettings();
    }
    int r = Global().serialPort.Open(s.port, s.baud, s.dataBits, s.stopCode, s.parityCode);
    if (r) {
        const std::string text = plat::CutChars(plat::SafeFormat("%s COM%d", GetDictText("com"), s.port), 127);
        // The message carries a pointer into the local string, so it must be handled before text
        // goes out of scope.
        Ui().Send(UiTarget::Frame, kMsgSetPortText, reinterpret_cast<uintptr_t>(text.c_str()), 0);
    } else {
        Ui().MessageBox(plat::SafeFormat(DictTextOrKey(kPortOpenFailedText), s.port) + PortOpenFailureReason(),
                        GetDictText("error"), plat::MB_OK);
    }
    return r;
}

}  // namespace host
