// The CirnTV60 clone page: CirnTV70's page without the alarm and
// saturation currents. Its 544-byte record is CirnTV70's up to the fault
// current (offset 141); every later field lies 16 bytes lower. The file is
// the record and its 32-bit little-endian byte sum (548 bytes).
#pragma once

#include "cirntv70/clone_page.h"

namespace cirntv60 {

extern const pcore::CloneRecordLayout kCloneLayout;
extern const cirntv70::CloneFields kCloneFields;
extern const pcore::CloneModel kCloneModel;

pcore::PageBase* NewClonePage(int);

}  // namespace cirntv60
