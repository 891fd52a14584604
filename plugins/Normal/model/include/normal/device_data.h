// The Normal device data: the framework's records, of which this plug-in
// fills only what universal and common-practice replies carry (commands 0,
// 1, 2, 6, 7, 12 to 19, 34, 35 and 47); a reply to any other command
// changes nothing but the reply status. Its choice tables: the 178 HART
// units on the PV, range and sensor-limit units, the 64 polling addresses
// and the two transfer functions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "plugincore/hart_variables.h"

namespace normal {

class NormalDeviceData : public pcore::HartDeviceData {
public:
    void DecodeCommand(uint8_t command, const pcore::detail::ReplyData& r) override;
};

// The command-0 data into the identity records: revisions 5 and 7 by their
// layouts; a revision-6 reply lays out bytes 1 to 11 as revision 5 does and
// is read so (its universal revision stays 6). Only fields inside the
// reply's byte count are stored; another revision stores nothing. False
// when the data end before the layout does (a short reply).
bool DecodeIdentity(const uint8_t* data, size_t dataLen, pcore::HartDeviceData& d);

extern std::array<pcore::EnumEntry, 64> g_PollingAddresses;
extern std::array<pcore::EnumEntry, 2> g_TransferFunctions;

// The model's device data object, for PluginModel::deviceData.
pcore::HartDeviceData& ModelDeviceData();
// Code 168's part of this model: the transfer functions from the
// dictionary and the choice tables on their records.
void InitialiseModel();

}  // namespace normal
