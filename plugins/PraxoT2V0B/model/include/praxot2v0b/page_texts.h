// This model's forms of the text lists of the shared information, range,
// self-test and loop-current pages: which labels end with a colon, and the
// entry-failure text and re-enter button the shared lists leave to the
// dialog. Later plug-ins that carry these pages take the same forms.
#pragma once

#include "plugincore/page_base.h"

namespace praxot2v0b {

extern const pcore::DictLabelForm kInforTexts;
extern const pcore::DictLabelForm kRangeTexts;
extern const pcore::DictLabelForm kSelfTestTexts;
extern const pcore::DictLabelForm kCurrentTrimTexts;

}  // namespace praxot2v0b
