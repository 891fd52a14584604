// The plug-in's cache of everything it knows about the connected device: one
// record per device parameter, filled by the reply decoder and read by the
// pages. Only the page worker writes the records (one operation at a time);
// the pages read them on the UI thread after the operation has finished.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pcore {

namespace detail {
struct ReplyData;
}

enum HartVariableKind : int32_t {
    KindAscii = 0,          // text, 8-bit bytes
    KindPackedAscii = 1,    // text field that travels as HART Packed ASCII
    KindFloat = 2,          // IEEE single
    KindEnumerated = 3,     // code with a choice table
    KindBitEnumerated = 4,  // one byte of flags
    KindUnsigned = 6,       // big-endian unsigned of 1 to 4 bytes
    KindDate = 7,           // day, month, year - 1900
};

enum HartVariableStatus : uint8_t {
    kVariableStale = 1,  // not read since start or since the last stale marking
    kVariableValid = 2,  // stored from a reply
};

inline constexpr int kVariableRawSize = 64;
inline constexpr int kVariableTextSize = 64;
// Longest text GetAnsiText hands back, in UTF-16 units.
inline constexpr int kVariableTextMaxChars = 62;

// One entry of a code-to-text list (units, modes, options).
struct EnumEntry {
    int32_t code;
    char16_t text[128];

    std::string Text() const;  // UTF-8
};

struct HartDate {
    uint16_t year;
    uint8_t month;
    uint8_t day;
};

class HartVariable;
using HartVariableList = std::vector<HartVariable*>;

// The common record. The value holds four bytes: an unsigned number, a float
// in host order or a packed date, depending on the setter that stored it.
class HartVariable {
public:
    // A free-standing record (array elements): float, size 4.
    HartVariable();
    // A record of the device data object; registers itself in list.
    HartVariable(HartVariableList* list, HartVariableKind kind, int32_t size);
    HartVariable(const HartVariable&) = delete;
    HartVariable& operator=(const HartVariable&) = delete;
    virtual ~HartVariable() = default;

    // Setters take the first byte of the variable's field in a reply; the
    // caller guarantees that min(size, 4) (texts: min(size, 64)) bytes follow.
    void SetFromBytes(const uint8_t* bytes);  // kinds 3, 4, 6: big-endian unsigned
    void SetFloat(const uint8_t* bytes);      // kind 2: big-endian IEEE single
    void SetDate(const uint8_t* bytes);       // kind 7: day, month, year - 1900
    // Stores a number that did not come from the wire as its own field (the
    // identity codes): value = v, raw = its four bytes most significant first.
    void SetValue(uint32_t v);
    // Stale, marker 0xFF, raw zero, value 0, size 4, kind float.
    void Reset();

    bool IsValid() const { return status == kVariableValid; }
    bool IsStale() const { return status != kVariableValid; }

    uint32_t UInt() const;
    int32_t Int() const { return static_cast<int32_t>(UInt()); }
    float Float() const;
    HartDate Date() const;

    uint8_t status = kVariableStale;
    uint8_t marker = 0xFF;
    std::array<uint8_t, kVariableRawSize> raw{};
    HartVariableKind kind = KindFloat;
    int32_t size = 4;

protected:
    std::array<uint8_t, 4> value_{};
};

// A code with an optional choice table (every kind-3 variable).
class HartChoiceVariable : public HartVariable {
public:
    using HartVariable::HartVariable;

    void Attach(std::span<const EnumEntry> table) {
        table_ = table.data();
        count_ = static_cast<int32_t>(table.size());
    }
    const EnumEntry* Table() const { return table_; }
    int32_t TableCount() const { return count_; }

    // With a table: the text of the first entry with the value's code, empty
    // when none matches. Without: the value in hexadecimal, as wide as size.
    std::string FormatText() const;

private:
    const EnumEntry* table_ = nullptr;
    int32_t count_ = 0;
};

// A text field (kinds 0 and 1). Packed ASCII fields keep the packed bytes.
class HartTextVariable : public HartVariable {
public:
    using HartVariable::HartVariable;

    void SetText(const uint8_t* bytes);
    const uint8_t* TextBytes() const { return text_.data(); }
    // The field's bytes up to the first zero, from the legacy code page, at
    // most 62 characters (UTF-8).
    std::string GetAnsiText() const;

private:
    std::array<uint8_t, kVariableTextSize> text_{};
};

// Response code, device status and byte count of the last decoded reply.
struct HartReplyStatus {
    uint8_t responseCode = 0;
    uint8_t deviceStatus = 0;
    uint8_t byteCount = 0;
};

// Capacities of the tables the maker commands fill; the largest any model of
// the family uses (see MakerModelConfig for the per-model limits).
inline constexpr int kMaxLineTrimPoints = 21;
inline constexpr int kMaxUserTrimPoints = 21;
inline constexpr int kMaxTempCompTemperatures = 11;
inline constexpr int kMaxTempCompPressures = 15;

template <size_t N>
using HartFloatArray = std::array<HartVariable, N>;

// The device data of a plug-in (g_DeviceData): the records of the shared
// pages and their decoder. A model with records or commands of its own
// derives from it, adds its records and overrides the decoding of what
// differs, handing the rest to these; its PluginModel names the object.
class HartDeviceData {
public:
    HartDeviceData();
    HartDeviceData(const HartDeviceData&) = delete;
    HartDeviceData& operator=(const HartDeviceData&) = delete;
    virtual ~HartDeviceData() = default;

    // Every record, array elements included.
    const HartVariableList& AllVariables() const { return all_; }
    virtual void MarkAllStale();

    // The values of one reply into the records. r holds the command's data
    // bytes up to the byte count; error replies never get here.
    virtual void DecodeCommand(uint8_t command, const detail::ReplyData& r);
    // A maker 201 (isWrite, sub-command at r[2]) or 202 (at r[0]) reply.
    virtual void DecodeMakerReply(const detail::ReplyData& r, size_t base, bool isWrite);
    // The least data bytes a good reply to the command holds: what its
    // layout needs for the request sent (its data bytes) and, where the
    // layout follows the reply's own codes, for the reply r. A reply with
    // less is a failed transaction and stores nothing. 0: not checked.
    virtual size_t LeastReplyData(uint8_t command, std::span<const uint8_t> request,
                                  const detail::ReplyData& r) const;
    // Whether a reply answers the request sent (its data bytes; empty: not
    // known, taken as answered). A reply that repeats a code of its request
    // (RequestCodeAt: a maker sub-command, a parameter code, a selector, a
    // layout marker) and, where a maker sub-command selects an entry of a
    // table, its index bytes (MakerIndexBytes), and names another is the
    // answer to another request: a failed transaction that stores nothing.
    // A reply too short to name them is left to the layout check.
    bool AnswersRequest(uint8_t command, std::span<const uint8_t> request, const detail::ReplyData& r) const;
    // Where a reply repeats the code of its request, as the model's decoder
    // reads it: the maker frames (the sub-command after the guard prefix: 2
    // in a 201 echo, 0 in a 202 reply), the additional settings' sub-code
    // (166, 167), the sensor limits' guard pair (132) and the custom unit's
    // (238, 239); none for another command.
    struct RequestCode {
        int replyAt = -1;       // -1: the reply names nothing of the request
        size_t requestAt = 0;   // where the request holds the code
        size_t bytes = 1;       // the code's bytes
        // Only a request that opens with this pair carries the code.
        std::optional<std::array<uint8_t, 2>> guard;
        // A maker sub-command: the index bytes of a table's entry follow it.
        bool indexed = false;

        // The code at replyAt of the reply, at requestAt of the request.
        static RequestCode Echo(int replyAt, size_t requestAt = 0, size_t bytes = 1) {
            RequestCode c;
            c.replyAt = replyAt;
            c.requestAt = requestAt;
            c.bytes = bytes;
            return c;
        }
        // The same, of a request that opens with the guard pair.
        static RequestCode Guarded(const std::array<uint8_t, 2>& guard, int replyAt, size_t requestAt,
                                   size_t bytes = 1, bool indexed = false) {
            RequestCode c = Echo(replyAt, requestAt, bytes);
            c.guard = guard;
            c.indexed = indexed;
            return c;
        }
    };
    virtual RequestCode RequestCodeAt(uint8_t command) const;
    // The bytes after the sub-command that the request and its reply both
    // carry to name a table's entry (a point's index; a cell's row and
    // column group): 0 to 2, as the model's decoder reads them.
    virtual size_t MakerIndexBytes(uint8_t command, uint8_t sub) const;
    // Whether the command only reads: its warning fails the step even
    // within a write. The universal reads, the maker's read 202, its
    // additional read 166 and the basic settings' reads 162, 164 and 189; a
    // model adds its own maker reads.
    virtual bool OnlyReads(uint8_t command) const;

    // The model's conversion from kPa (and degC) into a unit code: sets
    // ConversionOffset and ConversionFactor (GetUnitFactorFromKpa).
    virtual void SetUnitFactorFromKpa(uint8_t unitCode);
    // The text of the sensor amplifier gain the records hold (GetGainText).
    virtual std::string GainText() const;
    // The excitation current of a sensor front-end code in mA
    // (ExcitationCodeToMilliamps).
    virtual float ExcitationMilliamps(uint8_t code) const;

protected:
    // A derived set's records register here to take part in stale marking.
    HartVariableList* Records() { return &all_; }

private:
    HartVariableList all_;  // filled by the members below as they are built

public:
    HartReplyStatus ReplyStatus;

    // Identity (command 0, codes 145 and 160).
    HartChoiceVariable ManufacturerId{&all_, KindEnumerated, 2};
    HartChoiceVariable DeviceType{&all_, KindEnumerated, 2};
    HartChoiceVariable MinPreambles{&all_, KindEnumerated, 1};
    HartChoiceVariable UniversalRevision{&all_, KindEnumerated, 1};
    HartChoiceVariable DeviceRevision{&all_, KindEnumerated, 1};
    HartChoiceVariable SoftwareRevision{&all_, KindEnumerated, 1};
    HartChoiceVariable HardwareRevision{&all_, KindEnumerated, 1};
    HartChoiceVariable DeviceFlags{&all_, KindEnumerated, 1};
    HartVariable DeviceId{&all_, KindUnsigned, 3};
    HartChoiceVariable ResponsePreambles{&all_, KindEnumerated, 1};
    HartChoiceVariable MaxDeviceVariables{&all_, KindEnumerated, 1};
    HartVariable ExtendedDeviceStatus{&all_, KindBitEnumerated, 1};
    HartVariable ConfigChangeCounter{&all_, KindUnsigned, 2};
    HartChoiceVariable PrivateLabelDistributor{&all_, KindEnumerated, 2};
    HartChoiceVariable DeviceProfile{&all_, KindEnumerated, 1};
    HartVariable MakerVersion1{&all_, KindUnsigned, 1};
    HartVariable MakerVersion2{&all_, KindUnsigned, 1};
    HartVariable MakerVersion3{&all_, KindUnsigned, 1};

    // Process values and loop.
    HartVariable PvValue{&all_, KindFloat, 4};
    HartChoiceVariable PvUnit{&all_, KindEnumerated, 1};
    HartVariable LoopCurrent{&all_, KindFloat, 4};
    HartVariable PercentOfRange{&all_, KindFloat, 4};
    HartChoiceVariable PollingAddress{&all_, KindEnumerated, 1};
    HartChoiceVariable LoopCurrentMode{&all_, KindEnumerated, 1};

    // Texts and sensor information.
    HartTextVariable Message{&all_, KindPackedAscii, 24};
    HartTextVariable Tag{&all_, KindPackedAscii, 6};
    HartTextVariable Descriptor{&all_, KindPackedAscii, 12};
    HartVariable Date{&all_, KindDate, 3};
    HartChoiceVariable SensorLimitsUnit{&all_, KindEnumerated, 1};
    HartVariable SensorSerialNumber{&all_, KindUnsigned, 3};
    HartVariable UpperSensorLimit{&all_, KindFloat, 4};
    HartVariable LowerSensorLimit{&all_, KindFloat, 4};
    HartVariable MinimumSpan{&all_, KindFloat, 4};

    // Output settings (command 15 and its writes).
    HartChoiceVariable AlarmSelection{&all_, KindEnumerated, 1};
    HartChoiceVariable TransferFunction{&all_, KindEnumerated, 1};
    HartChoiceVariable RangeUnit{&all_, KindEnumerated, 1};
    HartVariable UpperRangeValue{&all_, KindFloat, 4};
    HartVariable LowerRangeValue{&all_, KindFloat, 4};
    HartVariable Damping{&all_, KindFloat, 4};
    HartChoiceVariable WriteProtect{&all_, KindEnumerated, 1};
    HartChoiceVariable PrivateLabelCode{&all_, KindEnumerated, 1};
    HartVariable FinalAssemblyNumber{&all_, KindUnsigned, 3};
    HartTextVariable LongTag{&all_, KindAscii, 32};

    // Device variables of command 233.
    HartChoiceVariable DevVar4Unit{&all_, KindEnumerated, 1};
    HartVariable DevVar4Value{&all_, KindFloat, 4};
    HartChoiceVariable SensorTemperatureUnit{&all_, KindEnumerated, 1};
    HartVariable SensorTemperature{&all_, KindFloat, 4};
    HartChoiceVariable DevVar5Unit{&all_, KindEnumerated, 1};
    HartVariable DevVar5Value{&all_, KindFloat, 4};
    HartChoiceVariable DevVar80Unit{&all_, KindEnumerated, 1};
    HartVariable DevVar80Value{&all_, KindFloat, 4};
    HartChoiceVariable DevVar81Unit{&all_, KindEnumerated, 1};
    HartVariable DevVar81Value{&all_, KindFloat, 4};
    HartVariable DevVar83Value{&all_, KindFloat, 4};
    HartChoiceVariable DevVar84Unit{&all_, KindEnumerated, 1};
    HartVariable DevVar84Value{&all_, KindFloat, 4};

    // Installation options (commands 128 and 129).
    HartChoiceVariable FlangeType{&all_, KindEnumerated, 1};
    HartChoiceVariable FlangeMaterial{&all_, KindEnumerated, 1};
    HartChoiceVariable ORingMaterial{&all_, KindEnumerated, 1};
    HartChoiceVariable MeterInstalled{&all_, KindEnumerated, 1};
    HartChoiceVariable DrainVentMaterial{&all_, KindEnumerated, 1};
    HartChoiceVariable RemoteSealType{&all_, KindEnumerated, 1};
    HartChoiceVariable RemoteSealFill{&all_, KindEnumerated, 1};
    HartChoiceVariable RemoteSealIsolator{&all_, KindEnumerated, 1};
    HartChoiceVariable RemoteSealCount{&all_, KindEnumerated, 1};
    HartChoiceVariable FillFluid{&all_, KindEnumerated, 1};
    HartChoiceVariable IsolatorMaterial{&all_, KindEnumerated, 1};

    // Sensor trims (maker sub-commands 0x06, 0x07).
    HartVariable UpperTrimValue1{&all_, KindFloat, 4};
    HartVariable LowerTrimValue1{&all_, KindFloat, 4};
    HartVariable LowerTrimValue2{&all_, KindFloat, 4};
    HartVariable UpperTrimValue2{&all_, KindFloat, 4};
    HartChoiceVariable InfoByte12{&all_, KindEnumerated, 1};
    HartChoiceVariable InfoByte11{&all_, KindEnumerated, 1};

    // Alarm and saturation currents (commands 155 and 189).
    HartVariable AlarmHighCurrent{&all_, KindFloat, 4};
    HartVariable AlarmLowCurrent{&all_, KindFloat, 4};
    HartVariable SaturationHighCurrent{&all_, KindFloat, 4};
    HartVariable SaturationLowCurrent{&all_, KindFloat, 4};

    // Display (commands 164 and 165).
    HartChoiceVariable LcdVariable1{&all_, KindEnumerated, 1};
    HartChoiceVariable LcdVariable2{&all_, KindEnumerated, 1};
    HartChoiceVariable LcdDecimals1{&all_, KindEnumerated, 1};
    HartChoiceVariable LcdDecimals2{&all_, KindEnumerated, 1};

    // Additional functions (commands 166 and 167, by sub-code).
    HartChoiceVariable CutoffByte{&all_, KindEnumerated, 1};
    HartVariable CutoffValue{&all_, KindFloat, 4};
    HartChoiceVariable DensityUnit{&all_, KindEnumerated, 1};
    HartVariable MediumDensity{&all_, KindFloat, 4};
    HartVariable Sub9Value{&all_, KindFloat, 4};
    HartChoiceVariable CutoffMode{&all_, KindEnumerated, 1};
    HartChoiceVariable PressureDirection{&all_, KindEnumerated, 1};
    HartChoiceVariable SqrtMode{&all_, KindEnumerated, 1};
    HartChoiceVariable LcdTemperatureDisplay{&all_, KindEnumerated, 1};
    HartVariable Sub33Value{&all_, KindFloat, 4};

    // Trim state and tables (maker commands 201 and 202).
    HartVariable TrimFlags{&all_, KindBitEnumerated, 1};
    HartVariable TrimDirectionFlags{&all_, KindBitEnumerated, 1};
    HartVariable LineTrimPointCount{&all_, KindUnsigned, 1};
    HartFloatArray<kMaxLineTrimPoints> LineTrimReference;
    HartFloatArray<kMaxLineTrimPoints> LineTrimCollected;
    HartVariable TempCompTemperatureCount{&all_, KindUnsigned, 1};
    HartVariable TempCompPressureCount{&all_, KindUnsigned, 1};
    HartFloatArray<kMaxTempCompTemperatures> TempCompTemperatureB;
    HartFloatArray<kMaxTempCompTemperatures> TempCompTemperatureA;
    HartFloatArray<kMaxTempCompPressures> TempCompPressureReference;
    // Element [t * kMaxTempCompPressures + p]: temperature point t, pressure point p.
    HartFloatArray<kMaxTempCompTemperatures * kMaxTempCompPressures> TempCompCells;
    HartVariable UserTrimPointCount{&all_, KindUnsigned, 1};
    HartFloatArray<kMaxUserTrimPoints> UserTrimValueB;
    HartFloatArray<kMaxUserTrimPoints> UserTrimValueA;
    HartVariable ZeroShiftValue{&all_, KindFloat, 4};

    // Sensor front end.
    HartChoiceVariable TempSensorSource{&all_, KindEnumerated, 1};
    HartVariable SensorGainCode{&all_, KindUnsigned, 1};
    HartChoiceVariable ExcitationKind{&all_, KindEnumerated, 1};
    HartChoiceVariable SensorWorkMode{&all_, KindEnumerated, 1};
    HartVariable ExcitationCurrentCode{&all_, KindUnsigned, 1};

    HartChoiceVariable FaultCurrentDirection{&all_, KindEnumerated, 1};
    HartTextVariable CustomUnitText{&all_, KindAscii, 6};
    HartVariable CustomUnitFactor{&all_, KindFloat, 4};
    HartVariable KeyState1{&all_, KindBitEnumerated, 1};
    HartVariable KeyState2{&all_, KindBitEnumerated, 1};
    HartVariable KeyState3{&all_, KindBitEnumerated, 1};

    // Authenticity handshake (command 253).
    HartTextVariable AuthMarker{&all_, KindAscii, 3};
    HartTextVariable AuthTextB{&all_, KindAscii, 16};
    HartTextVariable AuthTextA{&all_, KindAscii, 14};
    HartTextVariable AuthFlag{&all_, KindAscii, 1};

    // The current unit conversion (GetUnitFactorFromKpa): value in the unit =
    // base value * ConversionFactor + ConversionOffset.
    double ConversionOffset = 0.0;
    double ConversionFactor = 1.0;
    // 1 while the loop current is fixed by command 40.
    int32_t FixedCurrentActive = 0;

    HartVariable& TempCompCell(int t, int p) { return TempCompCells[t * kMaxTempCompPressures + p]; }
    const HartVariable& TempCompCell(int t, int p) const { return TempCompCells[t * kMaxTempCompPressures + p]; }
};

// Holds the status of some records and puts it back when it goes: a
// model's stale marking keeps the records its device reports only once or
// only on request.
class KeptStatus {
public:
    explicit KeptStatus(std::span<HartVariable* const> kept);
    ~KeptStatus();
    KeptStatus(const KeptStatus&) = delete;
    KeptStatus& operator=(const KeptStatus&) = delete;

private:
    std::span<HartVariable* const> kept_;
    std::vector<uint8_t> status_;
};

// The plug-in's device data: the object its PluginModel names, or the
// shared record set when it names none.
extern HartDeviceData& g_DeviceData;

// A model's own device data object, for PluginModel::deviceData.
template <class Records>
Records& OwnDeviceData() {
    static Records data;
    return data;
}
// g_DeviceData as a model's records: the plug-in's object when it is of
// that kind (a later model's records derive from an earlier model's, whose
// pages and sequences then work on the later model's object), otherwise
// the model's own object.
template <class Records>
Records& DeviceDataAs() {
    if (auto* d = dynamic_cast<Records*>(&g_DeviceData)) return *d;
    return OwnDeviceData<Records>();
}

// Every variable stale (array elements included); the values stay readable.
void MarkAllVariablesStale();

// Attaches the choice tables to their variables (part of the initialisation).
void AttachChoiceTables(HartDeviceData& data);

}  // namespace pcore
