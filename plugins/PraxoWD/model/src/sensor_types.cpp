/*
 * Holds the sensor types the transmitter knows and answers questions about them by code. The same
 * codes appear in two tables: one groups the types by family with their limits and unit text, the
 * other runs in ascending code order and carries enumeration names. Lookup by code goes through
 * the first table, while the unit code comes from a separate switch. A new type therefore has to
 * be entered in both tables, and in the switch too if it isn't measured in degrees Celsius.
 */
#include "praxowd/sensor_types.h"

#include "praxowd/device_data.h"

namespace praxowd {

namespace {

// Each row gives the code, the name, the upper limit before the lower one, and the unit, with the
// limits kept as text. Row position is not the code: code 7 sits at index 1. A row too many does
// not compile, but a row too few leaves an empty one at the end.
constexpr SensorTypeInfo kTable[kSensorTypeCount] = {
    {0, "PT50,  a=385", "850.0", "-200.0", "degC"},
    {7, "PT50,  a=391", "850.0", "-200.0", "degC"},
    {1, "PT100, a=385", "850.0", "-200.0", "degC"},
    {8, "PT100, a=391", "850.0", "-200.0", "degC"},
    {9, "PT100, a=392", "850.0", "-200.0", "degC"},
    {6, "PT200, a=385", "850.0", "-200.0", "degC"},
    {2, "PT500, a=385", "850.0", "-200.0", "degC"},
    {3, "PT1000,a=385", "850.0", "-200.0", "degC"},
    {15, "Ni120", "260.0", "-79.0", "degC"},
    {10, "Copper 10, a=428", "260.0", "-100.0", "degC"},
    {13, "Copper 50, a=426", "200.0", "-100.0", "degC"},
    {11, "Copper 50, a=428", "260.0", "-100.0", "degC"},
    {14, "Copper 100,a=426", "200.0", "-100.0", "degC"},
    {12, "Copper 100,a=428", "260.0", "-100.0", "degC"},
    {4, "ohms 600", "600.0", "0.0", "ohm"},
    {5, "ohms 9000", "9000.0", "0.0", "ohm"},
    {128, "T/C typ E", "1000.0", "-200.0", "degC"},
    {129, "T/C typ J", "1200.0", "-200.0", "degC"},
    {130, "T/C typ B", "1820.0", "100.0", "degC"},
    {131, "T/C typ K", "1372.0", "-200.0", "degC"},
    {132, "T/C typ N", "1300.0", "-200.0", "degC"},
    {133, "T/C typ R", "1768.0", "0.0", "degC"},
    {134, "T/C typ S", "1768.0", "0.0", "degC"},
    {135, "T/C typ T", "400.0", "-200.0", "degC"},
    {138, "T/C typ DIN L", "900.0", "-200.0", "degC"},
    {139, "T/C typ DIN U", "600.0", "-200.0", "degC"},
    {140, "T/C typ W5Re26", "2000.0", "0.0", "degC"},
    {141, "T/C typ GOST L", "800.0", "-200.0", "degC"},
    {136, "-120 ~ 120 (mV)", "120.0", "-120.0", "mv"},
    {137, "-1000 ~ 1000 (mV)", "1000.0", "-1000.0", "mv"},
};

}  // namespace

// Codes jump from 15 to 128, so an entry's index equals its code only for the first sixteen.
const std::array<pcore::EnumEntry, kSensorTypeCount> kSensorTypeNames = {{
    {0, u"PT50, a=385"},        {1, u"PT100, a=385"},      {2, u"PT500, a=385"},      {3, u"PT1000,a=385"},
    {4, u"ohms 600"},           {5, u"ohms 9000"},         {6, u"PT200, a=385"},      {7, u"PT50,  a=391"},
    {8, u"PT100, a=391"},       {9, u"PT100, a=392"},      {10, u"Copper 10, a=428"}, {11, u"Copper 50, a=428"},
    {12, u"Copper 100,a=428"},  {13, u"Copper 50, a=426"}, {14, u"Copper 100,a=426"}, {15, u"Ni120"},
    {128, u"T/C typ E"},        {129, u"T/C typ J"},       {130, u"T/C typ B"},       {131, u"T/C typ K"},
    {132, u"T/C typ N"},        {133, u"T/C typ R"},       {134, u"T/C typ S"},       {135, u"T/C typ T"},
    {136, u"-120 ~ 120 (mV)"},  {137, u"-1000 ~ 1000 (mV)"}, {138, u"T/C typ DIN L"}, {139, u"T/C typ DIN U"},
    {140, u"T/C typ W5Re26"},   {141, u"T/C typ GOST L"},
}};

std::span<const SensorTypeInfo> SensorTypeTable() { return kTable; }

// Scans the table and returns a pointer into it, which stays valid for the program's life and must
// not be freed. Code 13 gives the "Copper 50, a=426" row with limits 200.0 and -100.0; a code in
// the gap, such as 16, gives null, so callers must check.
const SensorTypeInfo* FindSensorType(uint32_t code) {
    for (const SensorTypeInfo& t : kTable)
        if (t.code == code) return &t;
    return nullptr;
}

// Must agree with the unit text in kTable. The default also takes in codes the table lacks: 200
// yields degrees Celsius here although FindSensorType returns null for it.
uint8_t PvUnitForSensorType(uint32_t code) {
    switch (code) {
    case 4:
    case 5: return kUnitOhm;
    case 136:
    case 137: return kUnitMillivolt;
    default: return kUnitDegC;
    }
}

}  // namespace praxowd
