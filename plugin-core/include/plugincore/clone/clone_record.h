// The configuration image of one transmitter as the clone page keeps it,
// and its clone file (".cf7"). The record is a persisted format: each model
// has its own fixed byte layout, little-endian whatever the wire order, and
// a file written by one installation must load in another. The layout and
// the file form are parameters, so that every model of the family shares
// this code with a record of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pcore {

// The option groups of the clone page in their fixed order: the order
// indexes the record's selection bytes, the status pictures, the progress
// bars and the write order.
enum CloneGroup : int {
    kCloneRange = 0,
    kCloneSensor = 1,
    kCloneLineTrim = 2,
    kCloneTempTrim = 3,
    kCloneUserTrim = 4,
    kCloneHighLowTrim = 5,
    kCloneZeroTrim = 6,
    kCloneBasic = 7,
    kCloneInformation = 8,
    kCloneAdditional = 9,
};
inline constexpr int kCloneGroupCount = 10;
// The most groups a model's page may have (a model of its own groups).
inline constexpr int kCloneGroupMax = 16;

// Byte offsets of the fields of one model's record; -1 where the model's
// record has no such field (it reads as zero and is never stored).
struct CloneRecordLayout {
    int size = 0;
    int saveTime = -1;       // -1: the file carries the save time ahead of the record
    // A file of any other length is refused (another model's clone file);
    // otherwise bytes after the file form's end are ignored.
    bool exactFileLength = false;
    int groupSelected = 0;   // uint8[10], 1 checked; -1: none kept (every group counts as chosen)
    // Per group, the index of its selection byte after groupSelected when
    // the record keeps them in an order of its own (null: the group's).
    const int* groupSelectedOrder = nullptr;
    int manufacturerId = -1; // uint16
    int deviceType = -1;     // uint16
    int deviceId = -1;       // uint32 (24 bits)
    int subVersion = -1;     // uint8, third byte of the maker version read
    int softwareRevision = -1;
    int embeddedVersion = -1;  // uint8, first byte of the maker version read
    int sensorSerial = -1;     // uint32 (24 bits)
    int transferFunction = -1;
    int rangeUnit = -1;
    int upperRangeValue = -1;  // float
    int lowerRangeValue = -1;
    int damping = -1;
    int finalAssemblyNumber = -1;  // uint32 (24 bits)
    int longTag = -1;     // 32 bytes
    int tag = -1;         // 6 bytes, packed ASCII
    int descriptor = -1;  // 12 bytes, packed ASCII
    int message = -1;     // 24 bytes, packed ASCII
    int date = -1;        // day, month, year - 1900
    int upperSensorLimit = -1;  // float, in the unit of the limits' read
    int lowerSensorLimit = -1;
    int currents = -1;    // float[4]: alarm high, alarm low, saturation high, saturation low (mA)
    int faultCurrentMode = -1;
    int display = -1;     // uint8[4]: variable 1, its decimals, variable 2, its decimals
    int mediumDensity = -1;
    int cutoffByte = -1;
    int cutoffValue = -1;
    int cutoffMode = -1;
    int pressureDirection = -1;
    int temperatureCorrection = -1;
    int temperatureSensor = -1;
    int trimFlags = -1;
    int trimFlags2 = -1;
    int temperatureUnit = -1;
    int lineTrimCount = -1;
    int lineTrimSensor = -1;     // float[lineTrimPoints]
    int lineTrimReference = -1;  // float[lineTrimPoints], kPa
    int lineTrimPoints = 0;
    int tempPointCount = -1;
    int presPointCount = -1;
    int tempCollected = -1;   // float[tempPoints]
    int tempReference = -1;   // float[tempPoints]
    int presReference = -1;   // float[presPoints], kPa
    int presCollected = -1;   // float[tempPoints][presPoints], kPa, row by temperature point
    int tempPoints = 0;
    int presPoints = 0;
    int userTrimCount = -1;
    int userTrimFirst = -1;   // float[userTrimPoints], kPa
    int userTrimSecond = -1;  // float[userTrimPoints], kPa
    int userTrimPoints = 0;
    int sensorGain = -1;
    int sensorType = -1;
    int sensorWorkMode = -1;
    int sensorExcitation = -1;
    int lowerTrim = -1;  // float[2]
    int upperTrim = -1;  // float[2]
    int zeroShift = -1;
    int customUnitText = -1;    // 6 bytes
    int customUnitFactor = -1;  // float
    int squareRootMode = -1;
    int lcdTemperatureDisplay = -1;
    int construction = -1;       // uint8[11]
    int constructionExtra = -1;  // uint8[2]

    // The newer file form of the later models: set, the file opens with the
    // first kTitleChars characters of this title and the save time as
    // kTimeChars characters "YYYY-MM-DD hh:mm.", both UTF-16 little-endian
    // without terminators (saveTime is then -1); a reader skips both.
    const char* fileTitle = nullptr;
    // False: the file is the record and its sum alone, without any save
    // time (saveTime is then -1 and nothing is stamped).
    bool savesTime = true;

    // Bytes of the clone file: the header (the save time when the record
    // has no place for it, or the title and time of the newer form), the
    // record, the 4-byte sum.
    int HeaderSize() const {
        if (fileTitle) return 2 * (kTitleChars + kTimeChars);
        return saveTime < 0 && savesTime ? kSaveTimeBytes : 0;
    }
    int FileSize() const { return HeaderSize() + size + 4; }
    // The offset of a group's selection byte (-1: none kept).
    int SelectionByte(int group) const {
        if (groupSelected < 0) return -1;
        return groupSelected + (groupSelectedOrder ? groupSelectedOrder[group] : group);
    }
    static constexpr int kSaveTimeBytes = 7;
    static constexpr int kTitleChars = 26;
    static constexpr int kTimeChars = 17;
};

// The PraxoP record: 1300 bytes, the save time in the file's header.
extern const CloneRecordLayout kPraxoPCloneLayout;

// Local time of a save as the file stores it.
struct CloneSaveTime {
    uint16_t year = 0;
    uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;

    static CloneSaveTime Now();
    // Year high byte, year low byte, month, day, hour, minute, second: the
    // header form.
    std::array<uint8_t, 7> Bytes() const;
    // Inside a little-endian record: year low byte first.
    std::array<uint8_t, 7> RecordBytes() const;
};

class CloneRecord {
public:
    explicit CloneRecord(const CloneRecordLayout& layout);

    const CloneRecordLayout& Layout() const { return *layout_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    void Clear();

    // Field access by offset; an offset of -1 (or one whose field does not
    // fit the record) reads as zero and stores nothing.
    uint8_t U8(int offset) const;
    uint16_t U16(int offset) const;
    uint32_t U32(int offset) const;
    float F32(int offset) const;
    void SetU8(int offset, uint8_t v);
    void SetU16(int offset, uint16_t v);
    void SetU32(int offset, uint32_t v);
    void SetF32(int offset, float v);
    void SetBytes(int offset, const uint8_t* p, size_t n);
    std::vector<uint8_t> BytesAt(int offset, size_t n) const;
    // Element i of a float array that starts at offset.
    float F32At(int offset, int i) const { return offset < 0 ? 0.0f : F32(offset + 4 * i); }
    void SetF32At(int offset, int i, float v) {
        if (offset >= 0) SetF32(offset + 4 * i, v);
    }

    bool GroupSelected(int group) const {
        return layout_->groupSelected < 0 || U8(layout_->SelectionByte(group)) == 1;
    }

    // The file's check value: the sum of the record bytes, each unsigned.
    uint32_t Sum() const;

private:
    bool Fits(int offset, size_t n) const;

    const CloneRecordLayout* layout_;
    std::vector<uint8_t> bytes_;
};

// The bytes of the clone file of record, saved at time (stamped into the
// record itself when its layout holds the save time).
std::string CloneFileImage(CloneRecord& record, const CloneSaveTime& time);

enum class CloneFileStatus {
    Loaded,
    CannotOpen,  // the file cannot be read
    TooShort,    // fewer bytes than the file form holds
    WrongLength, // not the length of this model's file form
    BadSum,      // the stored sum differs from the record's
};

// Loads a clone file's bytes into record; record is left as it was unless
// the result is Loaded. Bytes after the file form's end are ignored.
CloneFileStatus ParseCloneFile(const std::string& bytes, CloneRecord& record);
// Reads the file at path and parses it.
CloneFileStatus LoadCloneFile(const std::string& path, CloneRecord& record);
// Writes the clone file of record at path through a temporary file that
// replaces the old one only when complete. False (old file kept) on error.
bool SaveCloneFile(const std::string& path, CloneRecord& record, const CloneSaveTime& time);

}  // namespace pcore
