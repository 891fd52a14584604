// A check of a model's pages for operations that need no device: each page
// made from the model's page list, the operation run with a host that only
// counts its calls; the result and completion as given, and nothing sent.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>

#include "plugincore/host_link.h"
#include "plugincore/page_base.h"
#include "plugincore/plugin_interface.h"

namespace pcore_test {

inline int g_HostCalls = 0;

inline int32_t CountingHost(int32_t, int32_t, void*, int32_t, void*, int32_t, int32_t*) {
    ++g_HostCalls;
    return 0;
}

struct NoTrafficCase {
    int dialog;
    int32_t operation;
    int32_t result;
    pcore::Completion completion;
};

inline void ExpectOperationsWithoutTraffic(std::span<const pcore::PageEntry> pages,
                                           std::span<const NoTrafficCase> cases) {
    const marbolt::HostCallback saved = pcore::g_HostCallback;
    pcore::g_HostCallback = CountingHost;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        SCOPED_TRACE(c.operation);
        const pcore::PageEntry* entry = nullptr;
        for (const pcore::PageEntry& e : pages)
            if (e.dialogId == c.dialog) entry = &e;
        EXPECT_TRUE(entry && entry->create);
        if (!entry || !entry->create) continue;
        std::unique_ptr<pcore::PageBase> page(entry->create(entry->dialogId));
        g_HostCalls = 0;
        const pcore::OperationResult r = page->RunOperation(c.operation);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.completion, c.completion);
        EXPECT_EQ(g_HostCalls, 0);
    }
    pcore::g_HostCallback = saved;
}

}  // namespace pcore_test
