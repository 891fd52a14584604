/*
 * Supplies the plug-in model and the page class that the framework tests run against. The model's
 * page table makes TestPage objects; RunOperation logs each operation and then acts out the
 * behaviour its number selects, while OnOperationDone logs the completion and may start the next
 * chained run. Tests follow this through the logs, the atomic counters and two globals shared by
 * all pages.
 */
#include "test_pages.h"

#include <array>
#include <stdexcept>

#include "platform/ui_dialog.h"
#include "plugincore/paced_loop.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_worker.h"
#include "plugincore/plugin_interface.h"

namespace pcore_test {

std::atomic<bool> g_PageDeletedDuringOperation{false};
std::atomic<int> g_TestPagesAlive{0};

TestPage::TestPage(int dialogId) : PageBase(dialogId) { ++g_TestPagesAlive; }

TestPage::~TestPage() {
    // Records a deletion that overlaps RunOperation; the flag is a global because the page's own
    // members die with it.
    if (inOperation) g_PageDeletedDuringOperation = true;
    --g_TestPagesAlive;
}

pcore::OperationResult TestPage::RunOperation(int32_t operation) {
    inOperation = true;
    {
        // The lock covers only the append, so Ran() can copy the list while a held operation is
        // still waiting.
        std::lock_guard<std::mutex> l(m);
        ran.push_back(operation);
    }
    pcore::OperationResult r = pcore::Posted(operation == pcore::kOpEnterRead ? entryResult.load() : 1);
    if (operation == kOpChained) {
        ++chainedRuns;
        if (!pcore::IsWorkerBusy()) ++chainedRunsWithoutBusy;
        r = {1, pcore::Completion::PostAfterIdle};
    }
    // The wait ends after 30 seconds even if Release() is never called.
    if (operation == kOpHeld) plat::WaitOne(release, 30000);
    if (operation == kOpThrows) {
        // The throw skips the reset at the end, so the flag is cleared first; otherwise a later
        // destructor would report a deletion during an operation.
        inOperation = false;
        pcore::RunProgressBracket(3, []() -> int32_t { throw std::runtime_error(kThrownCause); });
    }
    if (operation == kOpPacedLoop) {
        pcore::RunPacedLoop(
            kPacedLoopPeriodMs,
            [this] {
                ++pacedLooks;
                return pcore::IsWorkerBusy();
            },
            [this] { ++pacedPasses; });
        r = pcore::NotPosted();
    }
    if (operation == kOpLoop) {
        while (pcore::IsWorkerBusy()) plat::Sleep(5);
        r = pcore::NotPosted();
    }
    inOperation = false;
    return r;
}

plat::LRESULT TestPage::OnStopPage() {
    pcore::StopWorkerLoop();
    return 0;
}

plat::LRESULT TestPage::OnOperationDone(int32_t operation, int32_t result) {
    {
        std::lock_guard<std::mutex> l(m);
        done.emplace_back(operation, result);
    }
    if (operation == kOpChained && chainLeft > 0) {
        // Counted down before the start, so a refused start uses up a link too. With chainLeft at
        // 2 and no refusals, one started run leads to three in total.
        --chainLeft;
        if (!pcore::StartWorkerOperation(this, kOpChained)) ++chainedStartsRefused;
    }
    return PageBase::OnOperationDone(operation, result);
}

namespace {

pcore::PageBase* MakeTestPage(int dialogId) { return new TestPage(dialogId); }

constexpr std::array<pcore::PageEntry, 3> kPages = {{
    {"CTestPageDlg", kTestPageDialog, 0, 0, MakeTestPage},
    {"CTestLoopDlg", kLoopPageDialog, 0, 1, MakeTestPage},
    {"CEmptyDlg", kEmptySlotDialog, 1, 0, nullptr},
}};
// Pages per group, matching the table above: two in group 0, one in group 1.
constexpr std::array<uint16_t, 2> kTree = {2, 1};

plat::ModuleResources Resources() {
    plat::ModuleResources r;
    for (int id : {kTestPageDialog, kLoopPageDialog})
        r.dialogs.push_back(pcore::PageTemplate(id, 300, 200, "Test page",
                                                {plat::EditText(kTestEditId, 10, 30, 80, 12),
                                                 plat::ComboBox(kTestComboId, 10, 50, 80, 60),
                                                 plat::PushButton("Read", 12059, 100, 30, 50, 14),
                                                 plat::PushButton("Write", 12060, 160, 30, 50, 14)}));
    return r;
}

constexpr pcore::PluginModel kModel = {"PcoreTestPlugin", kPages, kTree, Resources};

}  // namespace

}  // namespace pcore_test

const pcore::PluginModel& pcore::ThisPluginModel() { return pcore_test::kModel; }
