// Clone records and clone files.
#include "plugincore/clone/clone_record.h"

#include <cstring>
#include <ctime>

#include "platform/paths.h"
#include "platform/text.h"

namespace pcore {

const CloneRecordLayout kPraxoPCloneLayout = {
    .size = 1300,
    .saveTime = -1,
    .groupSelected = 0,
    .manufacturerId = 10,
    .deviceType = 12,
    .deviceId = 16,
    .subVersion = 20,
    .softwareRevision = 21,
    .embeddedVersion = 22,
    .sensorSerial = 24,
    .transferFunction = 28,
    .rangeUnit = 29,
    .upperRangeValue = 32,
    .lowerRangeValue = 36,
    .damping = 40,
    .finalAssemblyNumber = 44,
    .longTag = 48,
    .tag = 80,
    .descriptor = 86,
    .message = 98,
    .date = 122,
    .upperSensorLimit = 128,
    .lowerSensorLimit = 132,
    .currents = 140,
    .faultCurrentMode = 156,
    .display = 157,
    .mediumDensity = 164,
    .cutoffByte = 168,
    .cutoffValue = 172,
    .cutoffMode = 176,
    .pressureDirection = 177,
    .temperatureCorrection = 180,
    .temperatureSensor = 184,
    .trimFlags = 185,
    .trimFlags2 = 186,
    .temperatureUnit = 187,
    .lineTrimCount = 188,
    .lineTrimSensor = 192,
    .lineTrimReference = 252,
    .lineTrimPoints = 15,
    .tempPointCount = 312,
    .presPointCount = 313,
    .tempCollected = 316,
    .tempReference = 360,
    .presReference = 404,
    .presCollected = 464,
    .tempPoints = 11,
    .presPoints = 15,
    .userTrimCount = 1124,
    .userTrimFirst = 1128,
    .userTrimSecond = 1188,
    .userTrimPoints = 15,
    .sensorGain = 1248,
    .sensorType = 1249,
    .sensorWorkMode = 1250,
    .sensorExcitation = 1251,
    .lowerTrim = 1252,
    .upperTrim = 1260,
    .zeroShift = 1268,
    .customUnitText = 1272,
    .customUnitFactor = 1280,
    .squareRootMode = 1284,
    .lcdTemperatureDisplay = 1285,
    .construction = 1286,
    .constructionExtra = 1297,
};

CloneSaveTime CloneSaveTime::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    CloneSaveTime t;
    t.year = static_cast<uint16_t>(tm.tm_year + 1900);
    t.month = static_cast<uint8_t>(tm.tm_mon + 1);
    t.day = static_cast<uint8_t>(tm.tm_mday);
    t.hour = static_cast<uint8_t>(tm.tm_hour);
    t.minute = static_cast<uint8_t>(tm.tm_min);
    t.second = static_cast<uint8_t>(tm.tm_sec);
    return t;
}

std::array<uint8_t, 7> CloneSaveTime::Bytes() const {
    return {static_cast<uint8_t>(year >> 8), static_cast<uint8_t>(year), month, day, hour, minute, second};
}

std::array<uint8_t, 7> CloneSaveTime::RecordBytes() const {
    return {static_cast<uint8_t>(year), static_cast<uint8_t>(year >> 8), month, day, hour, minute, second};
}

CloneRecord::CloneRecord(const CloneRecordLayout& layout)
    : layout_(&layout), bytes_(static_cast<size_t>(layout.size), 0) {}

void CloneRecord::Clear() { std::fill(bytes_.begin(), bytes_.end(), 0); }

bool CloneRecord::Fits(int offset, size_t n) const {
    return offset >= 0 && static_cast<size_t>(offset) <= bytes_.size() && n <= bytes_.size() - offset;
}

uint8_t CloneRecord::U8(int offset) const { return Fits(offset, 1) ? bytes_[offset] : 0; }

uint16_t CloneRecord::U16(int offset) const {
    if (!Fits(offset, 2)) return 0;
    return static_cast<uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
}

uint32_t CloneRecord::U32(int offset) const {
    if (!Fits(offset, 4)) return 0;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[offset + i];
    return v;
}

float CloneRecord::F32(int offset) const {
    const uint32_t bits = U32(offset);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

void CloneRecord::SetU8(int offset, uint8_t v) {
    if (Fits(offset, 1)) bytes_[offset] = v;
}

void CloneRecord::SetU16(int offset, uint16_t v) {
    if (!Fits(offset, 2)) return;
    bytes_[offset] = static_cast<uint8_t>(v);
    bytes_[offset + 1] = static_cast<uint8_t>(v >> 8);
}

void CloneRecord::SetU32(int offset, uint32_t v) {
    if (!Fits(offset, 4)) return;
    for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

void CloneRecord::SetF32(int offset, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    SetU32(offset, bits);
}

void CloneRecord::SetBytes(int offset, const uint8_t* p, size_t n) {
    if (p && Fits(offset, n)) std::memcpy(bytes_.data() + offset, p, n);
}

std::vector<uint8_t> CloneRecord::BytesAt(int offset, size_t n) const {
    if (!Fits(offset, n)) return std::vector<uint8_t>(n, 0);
    return {bytes_.begin() + offset, bytes_.begin() + offset + static_cast<std::ptrdiff_t>(n)};
}

uint32_t CloneRecord::Sum() const {
    uint32_t sum = 0;
    for (uint8_t b : bytes_) sum += b;
    return sum;
}

namespace {

// count UTF-16 little-endian code units of text, zeros after its end.
void AppendUtf16(std::string& image, const std::string& utf8, int count) {
    const std::u16string text = plat::Utf8ToUtf16(utf8);
    for (int i = 0; i < count; ++i) {
        const char16_t c = i < static_cast<int>(text.size()) ? text[static_cast<size_t>(i)] : u'\0';
        image.push_back(static_cast<char>(c & 0xFF));
        image.push_back(static_cast<char>(c >> 8));
    }
}

}  // namespace

std::string CloneFileImage(CloneRecord& record, const CloneSaveTime& time) {
    std::string image;
    if (const char* title = record.Layout().fileTitle) {
        AppendUtf16(image, title, CloneRecordLayout::kTitleChars);
        AppendUtf16(image,
                    plat::SafeFormat("%04d-%02d-%02d %02d:%02d.", static_cast<int>(time.year),
                                     static_cast<int>(time.month), static_cast<int>(time.day),
                                     static_cast<int>(time.hour), static_cast<int>(time.minute)),
                    CloneRecordLayout::kTimeChars);
    } else if (!record.Layout().savesTime) {
        // The record and its sum alone.
    } else if (record.Layout().saveTime < 0) {
        const std::array<uint8_t, 7> stamp = time.Bytes();
        image.append(reinterpret_cast<const char*>(stamp.data()), stamp.size());
    } else {
        const std::array<uint8_t, 7> stamp = time.RecordBytes();
        record.SetBytes(record.Layout().saveTime, stamp.data(), stamp.size());
    }
    image.append(reinterpret_cast<const char*>(record.Bytes().data()), record.Bytes().size());
    const uint32_t sum = record.Sum();
    for (int i = 0; i < 4; ++i) image.push_back(static_cast<char>(sum >> (8 * i)));
    return image;
}

CloneFileStatus ParseCloneFile(const std::string& bytes, CloneRecord& record) {
    const CloneRecordLayout& layout = record.Layout();
    // A short file (an empty one among them, whose sum of nothing would
    // match a stored zero) is never taken for a record.
    if (bytes.size() < static_cast<size_t>(layout.FileSize())) return CloneFileStatus::TooShort;
    if (layout.exactFileLength && bytes.size() != static_cast<size_t>(layout.FileSize()))
        return CloneFileStatus::WrongLength;
    const size_t start = static_cast<size_t>(layout.HeaderSize());
    CloneRecord scratch(layout);
    scratch.SetBytes(0, reinterpret_cast<const uint8_t*>(bytes.data()) + start, static_cast<size_t>(layout.size));
    uint32_t stored = 0;
    for (int i = 3; i >= 0; --i)
        stored = (stored << 8) | static_cast<uint8_t>(bytes[start + static_cast<size_t>(layout.size) + i]);
    if (stored != scratch.Sum()) return CloneFileStatus::BadSum;
    record = scratch;
    return CloneFileStatus::Loaded;
}

CloneFileStatus LoadCloneFile(const std::string& path, CloneRecord& record) {
    std::string bytes;
    if (!plat::ReadFileBytes(path, bytes)) return CloneFileStatus::CannotOpen;
    return ParseCloneFile(bytes, record);
}

bool SaveCloneFile(const std::string& path, CloneRecord& record, const CloneSaveTime& time) {
    CloneRecord stamped = record;
    const std::string image = CloneFileImage(stamped, time);
    if (!plat::WriteFileAtomic(path, image)) return false;
    // The record in memory takes the save time only once it is on disk.
    record = stamped;
    return true;
}

}  // namespace pcore
