// The clone record of the PraxoT2V0B line (612 bytes, the file 616) as the
// clone tests of its models check it: the offsets and the bench units'
// tables are the line's, the identity the model's.
#pragma once

#include "t4_family_clone_fixture.h"

namespace pagee2e {

namespace t2clone {
inline constexpr size_t kRecord = 612, kFile = 616;
// Record offsets the checks use.
inline constexpr size_t kUpperLimit = 136, kLowerLimit = 140, kCutoffValue = 152, kCutoffMode = 156,
                        kTrimFlags = 157, kLineCount = 159, kTempCount = 280, kPresCount = 281, kFactors = 500,
                        kUserCount = 508, kUserFirst = 512, kUserSecond = 532, kLcdCodes = 576, kLcdFactor = 584,
                        kLcdByte = 588, kSensitivity = 592, kOptionFlags = 596, kLcdTemperature = 597,
                        kConstructionExtra = 609;
}  // namespace t2clone

// model: the plug-in and simulated device ("<model>Trimmed" and
// "<model>Spare" its bench units).
constexpr T4FamilyCloneCase T2CloneCase(const char* model, const char* shot, uint16_t deviceType, uint8_t version3,
                                        uint32_t deviceId, uint32_t spareDeviceId) {
    using namespace t2clone;
    return {
        .model = model,
        .shot = shot,
        .golden = "clone_praxot2v0b_trimmed.cf7",
        .record = kRecord,
        .deviceType = deviceType,
        .version3 = version3,
        .deviceId = deviceId,
        .spareDeviceId = spareDeviceId,
        .trimFlags = kTrimFlags,
        .cutoffMode = kCutoffMode,
        .cutoffValue = kCutoffValue,
        .optionFlags = kOptionFlags,
        .lcdTemperature = kLcdTemperature,
        .lineCount = kLineCount,
        .tempFactors = kFactors,
        .constructionExtra = kConstructionExtra,
        .linePoints = 5,
        .userPoints = 3,
        .pressurePoints = 4,
        .sensorFrontEnd = true,
        .otherModelFile = 1288,
    };
}

// The clone page of a model of the line and its unit's file.
class T2LineClone : public T4FamilyClone {
protected:
    using T4FamilyClone::T4FamilyClone;
    // The clone page: its group is one higher in Chinese, where the
    // inspection group comes before it.
    plat::HWND ClonePage() { return Open(GetParam() == "CN" ? 7 : 6, 2); }
    // The clone file of the unit on the line, read and saved as name.
    std::string ReadAndSave(plat::HWND page, const char* name) {
        ClickAnswering(page, kReadAndSave, {}, name);
        EXPECT_TRUE(Boxes().empty());
        return ReadBytes(CloneFile(std::string(name) + ".cf7"));
    }
    // A whole file of the model's unit with the given device id.
    void ExpectFileOf(const std::string& file, uint32_t deviceId) {
        ASSERT_EQ(file.size(), t2clone::kFile);
        EXPECT_EQ(Le32(file, t2clone::kRecord), Sum(file));
        EXPECT_EQ(Byte(file, 20) | Byte(file, 21) << 8, case_.deviceType);
        EXPECT_EQ(Byte(file, 28), case_.version3);
        EXPECT_EQ(Le32(file, kDeviceId), deviceId);
    }
};

}  // namespace pagee2e
