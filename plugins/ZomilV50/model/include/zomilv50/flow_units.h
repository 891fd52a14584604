// The flow units of the flowmeter and its density correction. The device
// keeps the flow values of its calibration table in one base unit (Nm3/h
// for a gas, m3/h for a liquid) multiplied by the density factor K of the
// medium measured; the pages show them in the range unit.
//
// The conversions take the medium and its properties from the device
// records. On the page worker a stale medium reads the gas properties
// (HART 144) and converts nothing this once; on the UI thread it sends
// nothing and converts nothing.
#pragma once

#include <cstdint>
#include <string>

namespace zomilv50 {

// The unit outside the flow-unit table that a gas converts by a factor of
// its own (a liquid leaves it unchanged).
inline constexpr uint8_t kUnitGasSpecial = 240;

// A flow value in a unit of the flow-unit table and in the base unit.
float FlowToBase(float value, uint8_t unitCode);
float FlowFromBase(float value, uint8_t unitCode);

// K of a medium: the square root of the density ratio; for a gas from its
// normal density, pressure (MPa) and temperature (K), for a liquid from
// the float's and the liquid's densities (g/cm3). An unusable medium gives
// 0, infinity or NaN, as the arithmetic falls.
double DensityFactorOf(uint32_t mediumType, float gasDensity, float gasPressure, float gasTemperature,
                       float floatDensity, float liquidDensity);
// Recomputes the device data's DensityFactor from its medium records.
void UpdateDensityFactor();
// Whether DensityFactor can take part in a table write: finite and above 0.
bool DensityFactorUsable();

// One calibration point's flow as the device keeps it: the page value in
// the unit, in the base unit, times K (multiplied in double).
float DeviceFlowValue(double pageValue, uint8_t unitCode);
// A device flow value as the page shows it in the range unit; a value that
// is no finite number (K of 0 or an unusable medium) is NaN, never infinite.
double PageFlowValue(double deviceValue);

// HART 144 with the selector of the gas properties; the reply is decoded.
// Returns the host's result.
int32_t ReadGasProperties();

// 1 strictly ascending, 2 strictly descending, 0 neither; pairs with a NaN
// are skipped (only the pairs left decide); count 1 gives 1, 0 or less 0.
int GetSortOrder(const float* values, int count);

}  // namespace zomilv50
