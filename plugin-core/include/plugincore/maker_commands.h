// The maker's device-specific commands 201 (write one maker setting) and 202
// (read one), selected by a sub-command: trim state, linearisation table,
// temperature-compensation table, user trim, upper/lower/zero trims and the
// sensor front end; the multi-step table transfers built on them; and HART
// command 40 (fixed loop current).
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "plugincore/hart_variables.h"
#include "plugincore/host_link.h"

namespace pcore {

inline constexpr uint8_t kCmdMakerWrite = 201;
inline constexpr uint8_t kCmdMakerRead = 202;
// The data of a maker read reply: the sub-command, two parameters and three
// slots of a unit and a float, whatever the sub-command fills.
inline constexpr size_t kMakerReplyBytes = 18;
inline constexpr uint8_t kCmdFixedCurrent = 40;
inline constexpr uint8_t kCmdReadAdditional = 166;

inline constexpr uint8_t kUnitKpa = 12;
inline constexpr uint8_t kUnitDegC = 32;

enum MakerSub : uint8_t {
    kSubTrimState = 0x00,
    kSubTempCompCounts = 0x01,
    kSubLineTrimCount = 0x02,
    kSubUserTrimCount = 0x03,
    kSubLineTrimPoint = 0x04,
    kSubUserTrimPoint = 0x05,
    kSubLowerTrim = 0x06,
    kSubUpperTrim = 0x07,
    kSubZeroShift = 0x09,
    kSubTempCompTemperature = 0x0B,
    kSubTempCompPressureRef = 0x0C,
    kSubTempCompCells = 0x0D,
    kSubTempFactors = 0x08,
    kSubTempSensorSource = 0x0F,
    kSubSensorGain = 0x40,
    kSubExcitationKind = 0x41,
    kSubSensorWorkMode = 0x42,
    kSubExcitationCurrent = 0x44,
    kSubStoreTempComp = 0xF9,
    kSubStoreLineTrim = 0xFA,
    kSubStoreUserTrim = 0xFB,
    kSubStoreData = 0xFE,   // the device's data store of the models with temperature factors
    kSubEndSession = 0xFF,  // 201: ends a write sequence; 202: version bytes
};

// Bits of the trim-state byte (first byte of sub-command 0x00): one per
// applied trim. The two high bits belong to the device and survive every
// cancel.
struct TrimFlags {
    static constexpr uint8_t kLinearisation = 0x01;
    static constexpr uint8_t kTempCompensation = 0x02;
    static constexpr uint8_t kUserTrim = 0x04;
    static constexpr uint8_t kUpperTrim = 0x08;
    static constexpr uint8_t kLowerTrim = 0x10;
    static constexpr uint8_t kZeroTrim = 0x20;
    static constexpr uint8_t kCompTableWritten = 0x40;
    static constexpr uint8_t kDeviceBits = 0xC0;
    static constexpr uint8_t kSensorTrims = kUpperTrim | kLowerTrim | kZeroTrim;
    // What a rewrite or cancel keeps: a trim clears every trim applied after
    // it (linearisation, then compensation, then user trim, then the
    // sensor trims).
    static constexpr uint8_t kKeepForLinearisation = kDeviceBits;
    static constexpr uint8_t kKeepForTempCompensation = kDeviceBits | kLinearisation;
    static constexpr uint8_t kKeepForUserTrim = kKeepForTempCompensation | kTempCompensation;
};

// Bits of the second byte of sub-command 0x00: set when a table's values
// decrease.
struct TrimDirectionFlags {
    static constexpr uint8_t kLineTrimDecreasing = 0x01;
    static constexpr uint8_t kUserTrimDecreasing = 0x02;
    static constexpr uint8_t kTempListDecreasing = 0x04;
    static constexpr uint8_t kPressureRefDecreasing = 0x08;
};

// What varies between the models of the family: table sizes, the store
// sub-command and the waits.
struct MakerModelConfig {
    int lineTrimMaxPoints = 15;       // read and write
    int userTrimWriteMaxPoints = 15;
    int userTrimReadMaxPoints = 15;
    int tempCompMinTemperatures = 2;  // the maximum is also the default count
    int tempCompMaxTemperatures = 11;
    int tempCompMinPressures = 1;
    int tempCompMaxPressures = 15;
    int tempRowReaderMaxStart = 12;   // row and cell readers give zeros beyond
    uint8_t storeTableSub = kSubStoreTempComp;
    uint32_t storeTableWaitMs = 2000;   // after StoreMakerData
    uint32_t pointTableWaitMs = 1500;   // after storing a linearisation or user-trim table
    uint8_t cancelUserTrimKeepMask = TrimFlags::kKeepForUserTrim;
    // The compensation transfers. readDensity: the medium density read
    // ahead of the table (null: command 166, sub-code 1). tempFactors: the
    // model keeps temperature factors A and B (sub-command 0x08): the table
    // write computes and writes them and stores twice (storeTableSub, then
    // 0xF9), the table read ends with them.
    int32_t (*readDensity)() = nullptr;
    // False: the compensation table read starts without a density read.
    bool tempTableReadsDensity = true;
    bool tempFactors = false;
    uint32_t tempCompStoreWaitMs = 2000;  // after the second store (0xF9)
    // The first store of a compensation transfer with the factors, and the
    // wait after it; 0: storeTableSub with storeTableWaitMs.
    uint8_t factorTableStoreSub = 0;
    uint32_t factorTableStoreWaitMs = 200;
    // The compensation table write reads the trim flags afresh before its
    // first session write too (else only when they were never read).
    bool tempWriteReadsFlagsFirst = false;
    // False in a model whose devices have no authenticity handshake (253):
    // the routines check the identity only.
    bool checksAuthenticity = true;
    // A point the device does not take ends the linearisation and user-trim
    // table writes there (otherwise the remaining points are still sent;
    // either way the table is neither applied nor stored).
    bool pointWriteStopsAtFailure = false;
};

// The model this plug-in serves; a plug-in sets it before its pages run.
extern MakerModelConfig g_MakerModel;

// base with other table sizes: linearisation points, user-trim points (read
// and write) and the compensation grid; the row readers reach the last
// group of three columns.
MakerModelConfig WithTableLimits(MakerModelConfig base, int linePoints, int userTrimPoints, int temperatures,
                                 int pressures);

// Request data of commands 201 (20 bytes) and 202 (5 bytes). Both open with
// the maker's guard prefix; floats are preceded by their unit code.
struct MakerRequestFrame {
    static constexpr uint8_t kWriteLength = 20;
    static constexpr uint8_t kReadLength = 5;

    static HartRequest Write(uint8_t sub, uint8_t param1 = 0, uint8_t param2 = 0);
    // With floatCount floats (of three), each preceded by unit; the
    // positions of the floats not given stay zero.
    static HartRequest WriteFloats(uint8_t sub, uint8_t param1, uint8_t param2, uint8_t unit,
                                   std::array<float, 3> values, int floatCount = 3);
    static HartRequest Read(uint8_t sub, uint8_t index = 0, uint8_t index2 = 0);
};

// Decoders of the replies (data from data byte 0). A 201 reply carries the
// request's layout; a 202 reply the same without the guard prefix.
// Unknown sub-commands and out-of-range indexes store nothing.
void DecodeCmd201Response(const uint8_t* data, size_t dataLen, HartDeviceData& d = g_DeviceData);
void DecodeCmd202Response(const uint8_t* data, size_t dataLen, HartDeviceData& d = g_DeviceData);

// Progress of the table transfers: step code, result of the step (1
// success), index and extra (0 unless the step says otherwise; the extra of
// step 1028 is a pointer to the ValuePair the device echoed).
using StepCallback = std::function<uint32_t(uint32_t step, int32_t result, uint32_t index, intptr_t extra)>;

enum StepCode : uint32_t {
    kStepLineDirection = 1001,
    kStepLineCount = 1002,
    kStepLineStore = 1011,
    kStepLineEnd = 1012,
    kStepLineCountRead = 1023,
    kStepLinePointRead = 1024,
    kStepLineStateRead = 1025,
    kStepLineClear = 1026,
    kStepLineCountWrite = 1027,
    kStepLinePointWrite = 1028,
    kStepLineApply = 1029,
    kStepTempCount = 2001,
    kStepPressureCount = 2002,
    kStepPressureRefDirection = 2003,
    kStepCellRowDirection = 2004,
    kStepTempBDirection = 2005,
    kStepTempADirection = 2006,
    kStepDensityRead = 2007,
    kStepTempChecked = 2008,
    kStepTempClear = 2009,
    kStepTempCountsRead = 2010,
    kStepTempCountsWrite = 2011,
    kStepTempRowRead = 2012,
    kStepTempRowWrite = 2013,
    kStepPressureRefRead = 2014,
    kStepPressureRefWrite = 2015,
    kStepCellRead = 2016,
    kStepCellWrite = 2017,
    kStepTempFactorsRead = 2018,
    kStepTempFactorsWrite = 2019,
    kStepDataStore = 2020,
    kStepTempStore = 2021,
    kStepUserCountRead = 3001,
    kStepUserPointRead = 3002,
    kStepUserStateRead = 3003,
    kStepUserClear = 3004,
    kStepUserCountWrite = 3005,
    kStepUserPointWrite = 3006,
    kStepUserApply = 3007,
    kStepUserDirection = 3008,
    kStepUserCount = 3009,
    kStepUserStore = 3011,
    kStepUserEnd = 3012,
    kStepUpperWrite = 4002,
    kStepLowerOrShiftWrite = 4004,
    kStepStateRead = 8001,
    kStepFlagsWrite = 8002,
    kStepEnd = 8003,
};

// The steps with which a table write refuses its table before anything is
// sent: a point count out of range, or values not strictly ordered.
constexpr bool IsTableCheckStep(uint32_t step) {
    switch (step) {
    case kStepLineDirection:
    case kStepLineCount:
    case kStepTempCount:
    case kStepPressureCount:
    case kStepPressureRefDirection:
    case kStepCellRowDirection:
    case kStepTempBDirection:
    case kStepTempADirection:
    case kStepUserDirection:
    case kStepUserCount:
    case kStepTempChecked: return true;
    default: return false;
    }
}

// The order test of the table writers: +1 when every neighbouring pair
// rises (a single value too), -1 when every pair falls, 0 otherwise (equal
// neighbours, a change of direction, a value that is no number).
int TableOrder(const float* values, int count);

struct ValuePair {
    float collected;
    float reference;
};

struct LineTrimTable {
    int32_t count = 0;
    std::array<float, kMaxLineTrimPoints> collected{};
    std::array<float, kMaxLineTrimPoints> reference{};  // kPa
};

struct UserTrimTable {
    int32_t count = 0;
    std::array<float, kMaxUserTrimPoints> valueA{};
    std::array<float, kMaxUserTrimPoints> valueB{};  // kPa
};

struct TempTrimTable {
    int32_t temperatureCount = 0;
    int32_t pressureCount = 0;
    std::array<float, kMaxTempCompTemperatures> temperatureA{};
    std::array<float, kMaxTempCompTemperatures> temperatureB{};
    std::array<float, kMaxTempCompPressures> pressureReference{};  // kPa
    std::array<std::array<float, kMaxTempCompPressures>, kMaxTempCompTemperatures> cells{};  // kPa
    // Written by the table write of a model with temperature factors:
    // reference = factorA * collected + factorB through the end points.
    float factorA = 0.0f;
    float factorB = 0.0f;
};

// Single requests: each returns the host's result of the send (1 success)
// and leaves the variables as they were when the send failed.
int32_t BeginMakerSession(uint8_t flags, uint8_t directions);
int32_t EndMakerSession();
// 202 {00}, the trim and direction flags afresh: a reply without them fails
// (0), so no flag write is built from an earlier read.
int32_t ReadMakerSessionState();
int32_t ReadMakerVersion();
int32_t ReadTempCompPointCounts();
int32_t WriteTempCompPointCounts(uint8_t temperatures, uint8_t pressures);
int32_t ReadMakerSub02();
int32_t ReadMakerSub03();
int32_t ReadMakerSub06();
int32_t ReadMakerSub07();
int32_t ReadMakerSub09();
int32_t WriteMakerSub04(uint8_t index, float collected, float reference);
int32_t WriteMakerSub05(uint8_t index, float valueA, float valueB);
int32_t WriteMakerSub06(float value1, float value2);
int32_t WriteMakerSub07(float value1, float value2);
int32_t WriteMakerSub09(float shift);
// Temperature factors A and B (sub-command 0x08).
int32_t ReadMakerSub08();
int32_t WriteMakerSub08(float factorA, float factorB);
int32_t WriteTempCompCell(uint8_t t, float a, float b);
int32_t WriteTempCompCell0C(uint8_t group, float p0, float p1, float p2);
int32_t WriteTempCompCell0D(uint8_t t, uint8_t group, float c0, float c1, float c2);
int32_t WriteMakerSub0F(uint8_t code);
int32_t WriteMakerSub40(uint8_t code);
int32_t WriteMakerSub41(uint8_t code);
int32_t WriteMakerSub42(uint8_t code);
int32_t WriteMakerSub44(uint8_t code);
// Reads the excitation code alone (maker command 202, sub-command 0x44).
int32_t ReadMakerSub44();
// Stores the written compensation table, then waits for the device.
int32_t StoreMakerData();
// One store sub-command (0xF9 .. 0xFE), without a wait.
int32_t WriteMakerStore(uint8_t sub);
// The temperature factors of the line through the first and the last
// temperature point, reference = A x collected + B, in single precision.
std::array<float, 2> TempFactorsThrough(float collectedFirst, float collectedLast, float referenceFirst,
                                        float referenceLast);
// HART command 40: fixes the loop current (0 leaves fixed-current mode).
int32_t SetFixedCurrent(float milliamps);

// Table transfers: each returns the result of its last step (1 success).
int32_t ReadLineTrimTable(const StepCallback& step = {});
int32_t WriteLineTrimTable(const LineTrimTable& table, const StepCallback& step = {});
int32_t CancelLineTrim(const StepCallback& step = {});
int32_t ReadUserTrimTable(const StepCallback& step = {});
int32_t WriteUserTrimTable(const UserTrimTable& table, const StepCallback& step = {});
int32_t CancelUserTrim(const StepCallback& step = {});
int32_t ReadTempTrimTables(const StepCallback& step = {});
// Counts outside their ranges are set to the defaults in table.
int32_t WriteTempTrimTables(TempTrimTable& table, const StepCallback& step = {});
// The requests the two above send for tables of these counts (in range)
// as the model and the trim state now are, each answered.
int TempTrimReadRequests(int temperatures, int pressures);
int TempTrimWriteRequests(int temperatures, int pressures);
int32_t CancelTempCompensation(const StepCallback& step = {});
int32_t WriteUpperTrim(float value1, float value2, const StepCallback& step = {});
int32_t CancelUpperTrim(const StepCallback& step = {});
int32_t WriteLowerTrim(float value1, float value2, const StepCallback& step = {});
int32_t CancelLowerTrim(const StepCallback& step = {});
int32_t WriteShiftValue(float shift, const StepCallback& step = {});
int32_t CancelZeroTrim(const StepCallback& step = {});

// The compensation counts in use: the device's when its compensation is
// applied and they are in range, else the model's defaults. Returns 1.
int32_t GetTempCompPointCounts(int32_t& temperatures, int32_t& pressures);

// The stored values in the range unit (GetUnitFactorFromKpa of RangeUnit).
// Indexes outside the tables give zeros.
ValuePair GetLineTrimPoint(int i);  // collected unconverted, reference converted
std::array<float, 2> GetUserTrimPoint(int i);
float GetZeroTrimValue();
std::array<float, 2> GetUpperTrimValues();
std::array<float, 2> GetLowerTrimValues();
std::array<float, 3> GetTempTrimRowValues(int p);
std::array<float, 3> GetTempTrimCellValues(int t, int p);

}  // namespace pcore
