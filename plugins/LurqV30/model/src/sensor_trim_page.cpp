/*
 * Gives the inherited sensor trim dialog its own entry step count and a template labelled in
 * millimetres.
 */
#include "lurqv30/sensor_trim_page.h"

namespace lurqv30 {

namespace {

constexpr int kEntrySteps = 6;

}  // namespace

int SensorTrimDlg::EntrySteps() const { return kEntrySteps; }

pcore::PageBase* NewSensorTrimPage(int) { return new SensorTrimDlg; }

plat::DialogTemplate SensorTrimTemplate() { return pcore::CHighLowTrimDlg::Template("mm"); }

}  // namespace lurqv30
