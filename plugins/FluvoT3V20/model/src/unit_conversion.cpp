/*
 * Converts pressures between kPa and the unit selected by a numeric code, using one table of
 * factor pairs for both directions. A code outside the table leaves the value unchanged, so it is
 * in effect treated as kPa.
 */
#include "fluvot3v20/unit_conversion.h"

namespace fluvot3v20 {

namespace {

// The two factors of a pair are reciprocals up to rounding. Change them together, or a value
// converted out and back will drift.
struct Factors {
    double toUnit;
    double toKpa;
};

// The length codes 45, 48 and 49 are columns of water.
bool FactorsOf(uint8_t code, Factors& f) {
    // Codes sharing a line are interchangeable here. An unlisted code returns false and leaves f
    // untouched.
    switch (code) {
    case 1: f = {4.02185, 0.24864179419918697}; return true;
    case 2: f = {0.2953, 3.3863867253640363}; return true;
    case 3: f = {0.335154, 2.983703014136785}; return true;
    case 4: f = {102.154905, 0.009789055160885324}; return true;
    case 5:
    case 13: f = {7.500623, 0.13332225869771083}; return true;
    case 6: f = {0.145038, 6.8947448254940085}; return true;
    case 7: f = {0.01, 100}; return true;
    case 8: f = {10, 0.1}; return true;
    case 9: f = {10.197191, 0.09806622235476417}; return true;
    case 10: f = {0.010197, 98.06805923310779}; return true;
    case 11: f = {1000, 0.001}; return true;
    case 14: f = {0.009869, 101.3273887931908}; return true;
    case 45:
    case 240: f = {0.102155, 9.7890460574617}; return true;
    case 48: f = {10.2154906, 0.09789055065059724}; return true;
    case 49: f = {102.154906, 0.009789055065059725}; return true;
    case 237: f = {0.001, 1000}; return true;
    case 238: f = {4.014627, 0.24908914327532794}; return true;
    case 239: f = {101.971912, 0.009806622043136742}; return true;
    case 241: f = {0.007501, 133.3155579256099}; return true;
    default: return false;
    }
}

}  // namespace

// With code 7, 250 kPa becomes 250 * 0.01 = 2.5. The product is formed in double and narrowed only
// at the end.
float ConvertToDisplayUnit(double kpa, uint8_t unitCode) {
    Factors f{};
    return static_cast<float>(FactorsOf(unitCode, f) ? kpa * f.toUnit : kpa);
}

// The way back for code 7 is 2.5 * 100 = 250, kept in double for further calculation.
double DisplayUnitToKpa(double value, uint8_t unitCode) {
    Factors f{};
    return FactorsOf(unitCode, f) ? value * f.toKpa : value;
}

float ConvertFromDisplayUnit(double value, uint8_t unitCode) {
    return static_cast<float>(DisplayUnitToKpa(value, unitCode));
}

}  // namespace fluvot3v20
