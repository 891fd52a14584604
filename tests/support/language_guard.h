// Keeps the plug-in's language as a test found it: the dictionary, the
// language and the fonts a test loads or sets, and a text source it hands
// in, go when the guard does (a later test of the same process would
// otherwise show their texts where it expects keys).
#pragma once

#include "plugincore/language.h"

namespace marbolt_test {

class LanguageGuard {
public:
    LanguageGuard() : saved_(pcore::g_LanguageDictionary) {}
    ~LanguageGuard() {
        pcore::g_LanguageDictionary = saved_;
        pcore::SetDictTextSource(nullptr);
    }
    LanguageGuard(const LanguageGuard&) = delete;
    LanguageGuard& operator=(const LanguageGuard&) = delete;

private:
    pcore::LanguageDictionary saved_;
};

}  // namespace marbolt_test
