#include "cirntv60/clone_page.h"

namespace cirntv60 {

namespace {

// The four currents (16 bytes at 144) are absent: every field after the
// fault current moves down by their size.
constexpr int kLastKept = 141;
constexpr int kCurrentsSize = 16;

constexpr int Shifted(int offset) { return offset > kLastKept ? offset - kCurrentsSize : offset; }

// CirnTV70's table is constant-initialised: it may be read here.
const pcore::CloneRecordLayout kLayout = [] {
    pcore::CloneRecordLayout l = cirntv70::kCloneLayout;
    l.size -= kCurrentsSize;
    l.currents = -1;
    for (int* field : {&l.cutoffValue, &l.cutoffMode, &l.trimFlags, &l.trimFlags2, &l.lineTrimCount, &l.lineTrimSensor,
                       &l.lineTrimReference, &l.tempPointCount, &l.presPointCount, &l.tempCollected, &l.tempReference,
                       &l.presReference, &l.presCollected, &l.userTrimCount, &l.userTrimFirst, &l.userTrimSecond,
                       &l.sensorGain, &l.sensorType, &l.sensorWorkMode, &l.sensorExcitation, &l.lowerTrim,
                       &l.upperTrim, &l.zeroShift, &l.construction, &l.constructionExtra})
        *field = Shifted(*field);
    return l;
}();

}  // namespace

const pcore::CloneRecordLayout kCloneLayout = kLayout;

const cirntv70::CloneFields kCloneFields = [] {
    cirntv70::CloneFields f = cirntv70::kCloneFields;
    f.family.tempFactorA = Shifted(f.family.tempFactorA);
    f.family.tempFactorB = Shifted(f.family.tempFactorB);
    f.outputRate = Shifted(f.outputRate);
    return f;
}();

const pcore::CloneModel kCloneModel = [] {
    pcore::CloneModel m = cirntv70::CloneModelFor("CirnTV60_CONFIG", kCloneLayout);
    m.entryIdentityByDeviceId = true;
    return m;
}();

pcore::PageBase* NewClonePage(int) {
    return new cirntv70::CloneDlg(cirntv70::CloneForm{&kCloneModel, &kCloneFields, false});
}

}  // namespace cirntv60
