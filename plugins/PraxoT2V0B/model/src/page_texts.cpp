#include "praxot2v0b/page_texts.h"

namespace praxot2v0b {

namespace {

using pcore::DictLabel;

constexpr DictLabel kEntryFailure[] = {
    {pcore::kIdEntryFailedText, "enter_failed", false},
    {pcore::kIdReenterButton, "resend", false},
};

// The long-tag label gets its colon.
constexpr int kInforColons[] = {3017};
// The entry-failure text and the re-enter button end with a colon here.
constexpr int kRangeColons[] = {pcore::kIdEntryFailedText, pcore::kIdReenterButton};
// The page title ends with a colon.
constexpr int kCurrentTrimColons[] = {pcore::kIdPageTitle};

}  // namespace

const pcore::DictLabelForm kInforTexts{kInforColons, kEntryFailure};
const pcore::DictLabelForm kRangeTexts{kRangeColons, {}};
const pcore::DictLabelForm kSelfTestTexts{{}, kEntryFailure};
const pcore::DictLabelForm kCurrentTrimTexts{kCurrentTrimColons, kEntryFailure};

}  // namespace praxot2v0b
