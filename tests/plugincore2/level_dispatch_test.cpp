// The level descriptor's hooks in the shared dispatcher (the probe's
// answer, the slot resolver before the addressed codes, the close order of
// 135 and its wait for a running operation), and the level message boxes:
// the last HART error's text, the detail box laid out to its message, the
// box with the plug-in's icon.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "../e2e/plugin_entry.h"
#include "../plugincore/sim_host.h"
#include "level_test_model.h"
#include "marbolt/hart_errors.h"
#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/sync.h"
#include "platform/ui.h"
#include "platform/ui_test.h"
#include "plugincore/language.h"
#include "plugincore/page_base.h"
#include "plugincore/page_routines.h"
#include "plugincore/plugin_interface.h"
#include "plugincore2/level_graph.h"
#include "plugincore2/level_messages.h"
#include "plugincore2/level_model.h"
#include "yvrel/pages.h"

namespace fs = std::filesystem;

namespace {

// Pages of the hook tests: they record their closing, and their operation
// takes a while without looking at the stop request.
std::vector<int> g_Closed;
// Atomic because the worker's operation sets it while the test body reads it; SetUp clears it for
// each test.
std::atomic<bool> g_OperationEnded{false};

class HookPage : public pcore::PageBase {
public:
    explicit HookPage(int id) : PageBase(id) {}
    plat::LRESULT OnEnterPage() override { return 0; }
    plat::LRESULT OnClosePage() override {
        // Recorded before the base class closes the page, so g_Closed lists the ids in the order
        // the dispatcher called the pages.
        g_Closed.push_back(GetTemplateId());
        return PageBase::OnClosePage();
    }
    pcore::OperationResult RunOperation(int32_t) override {
        // The flag is set only after this pause, so a close that returned without waiting would
        // still find it false.
        plat::Sleep(300);
        g_OperationEnded = true;
        return pcore::Posted(1);
    }
};

pcore::PageBase* NewHookPage(int id) { return new HookPage(id); }

// Yvrel's page list with three pages of the test: two in group 0 at items
// 2 and 3, and a second page for item 1 that the resolver may choose.
std::array<pcore::PageEntry, 14> HookPages() {
    // The copy below has no bounds check: Yvrel's list may hold at most 14 entries. Any entry past
    // its end stays value-initialised.
    std::array<pcore::PageEntry, 14> pages{};
    const auto yvrel = yvrel::PageList();
    std::copy(yvrel.begin(), yvrel.end(), pages.begin());
    // Only the creator is replaced; the template id and slot stay those of Yvrel's entry. The
    // tests therefore depend on entries 1 to 3 keeping their places in that list.
    pages[1].create = NewHookPage;  // 12029 at {0, 2}
    pages[2].create = NewHookPage;  // 12056 at {0, 1}
    pages[3].create = NewHookPage;  // 12079 at {0, 3}
    return pages;
}

// Read by the resolver each time it runs, so a test can change it between two calls. SetUp does
// not reset it, which is why the tests that set it put it back to false at their end.
bool g_ResolveToThird = false;

plat::ModuleResources HookResources() {
    plat::ModuleResources r = yvrel::Resources();
    for (int id : {12029, 12056, 12079}) r.dialogs.push_back(pcore::PageTemplate(id, 200, 100, "page", {}));
    return r;
}

// Runs the dispatcher in the test's own process, on a shared model, with a program folder and a
// parent window made for each test. A test may change model() freely, because SetUp keeps a copy
// and TearDown puts it back.
class LevelSpine : public ::testing::Test, protected e2e::PluginEntryDriver {
protected:
    void SetUp() override {
        entry_ = pcore::DispatchPluginRequest;
        saved_ = model();
        plat::EnsureUiApp();
        plat::test::ClearRecords();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(plat::test::OutputDir()) / "level_spine" / info->name();
        // Clears what an earlier run left, so both dictionaries are fresh even though some tests
        // delete hart.dct from this folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Dict");
        for (const char* dict : {"hart.dct", "Yvrel_UNICODE.dct"})
            fs::copy_file(fs::path(MARBOLT_APP_DIR) / "Dict" / dict, dir_ / "Dict" / dict);
        plat::SetProgramDirForTesting(dir_.string() + "/");
        view_ = plat::CreateWindowEx(0, "", "view", plat::WS_VISIBLE, 0, 0, 1000, 760, nullptr, 0);
        g_Closed.clear();
        g_OperationEnded = false;
    }
    void TearDown() override {
        // The pages go first, while the view that is their parent and the model that describes
        // them are still in place.
        Code(marbolt::PluginCloseAllPages);
        model() = saved_;
        plat::DestroyWindow(view_);
        plat::SetProgramDirForTesting("");
    }
    static pcore::PluginModel& model() { return pcore2_test::TestModel(); }
    int32_t Init(const std::string& language = "EN") {
        // The temporary stream closes at the end of this statement, so the language setting is on
        // disk before InitWith runs.
        std::ofstream(dir_ / "config.ini") << "[LANGUAGE]\nKEY=" << language << "\n";
        return InitWith(view_, u"Yvrel_UNICODE");
    }
    // Called before Init, so that the pages are created from the hook list and its templates.
    void UseHookPages() {
        // Static, so the list outlives this call while the model may still refer to it.
        static const std::array<pcore::PageEntry, 14> pages = HookPages();
        model().pages = pages;
        model().resources = HookResources;
        // Points item 1 of group 0 at page index 2 (12056) or 3 (12079). Index 3 is also the page
        // of {0, 3}, so after the switch two slots share one page and 12056 has none.
        model().resolveSlots = [] { pcore::PointSlotAt(0, 1, g_ResolveToThird ? 3 : 2); };
    }
    // Reads the expected text straight from the file, past the code under test. It needs Init
    // first, which settles the language code used here.
    std::string HartText(const char* key) {
        return plat::IniReadString((dir_ / "Dict/hart.dct").string(), key, pcore::g_LanguageDictionary.languageCode);
    }

    pcore_test::SimHost host{"Yvrel_UNICODE"};
    fs::path dir_;
    plat::HWND view_ = nullptr;
    pcore::PluginModel saved_;
};

TEST_F(LevelSpine, TheProbeAnswersWhatTheModelReads) {
    EXPECT_EQ(Code(marbolt::PluginProbe), 1);
    model().probe = [] { return 0; };
    EXPECT_EQ(Code(marbolt::PluginProbe), 0);
}

TEST_F(LevelSpine, TheResolverChoosesTheSlotsPageBeforeEveryAddressedCode) {
    UseHookPages();
    g_ResolveToThird = false;
    ASSERT_EQ(Init(), 1);
    // Kept across the switch below: the page loses its slot but still exists, so its window can be
    // checked afterwards.
    const pcore::PageBase* second = pcore::PageAt({0, 1});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetTemplateId(), 12056);
    EXPECT_EQ(At(marbolt::PluginEnterPage, 0, 1), 1);
    EXPECT_EQ(At(marbolt::PluginIsPageVisible, 0, 1), 1);
    // The device's state changed: the same item leads to the other page.
    g_ResolveToThird = true;
    EXPECT_EQ(Code(marbolt::PluginHideAllPages), 0);
    EXPECT_FALSE(plat::IsWindowVisible(second->GetSafeHwnd()));
    // The first addressed code since the flag changed; the resolver runs before it, so the page
    // shown is already the new one.
    EXPECT_EQ(At(marbolt::PluginShowPage, 0, 1), 0);
    EXPECT_EQ(pcore::PageAt({0, 1})->GetTemplateId(), 12079);
    EXPECT_EQ(At(marbolt::PluginIsPageVisible, 0, 1), 1);
    EXPECT_FALSE(plat::IsWindowVisible(second->GetSafeHwnd()));
    // A slot outside the table or a page past the list changes nothing.
    pcore::PointSlotAt(16, 0, 2);
    // The 14 pages have indexes 0 to 13, so 14 is the first one past the list.
    pcore::PointSlotAt(0, 1, 14);
    EXPECT_EQ(pcore::PageAt({0, 1})->GetTemplateId(), 12079);
    g_ResolveToThird = false;
}

TEST_F(LevelSpine, CloseOrderIsTheModelsListOrTheTablesAndNoPageIsLeft) {
    UseHookPages();
    struct Case {
        // Indexes into the page list, not slots or template ids: {3, 1, 2} closes 12079, 12029,
        // 12056. An empty list leaves the order to the slot table.
        std::vector<uint8_t> order;
        // With true and no order list, {0, 1} gives 12079 and {0, 2} gives 12029; {0, 3} is 12079
        // again and is not closed twice, and 12056, now without a slot, comes last.
        bool third;
        // Holds the hook pages only. Yvrel's other pages leave no record, and the check for
        // remaining child windows covers them.
        std::vector<int> closed;
    };
    // Table order visits {0, 1}, {0, 2}, {0, 3}; a page the resolver swapped
    // out of its slot is closed after them.
    static const std::vector<Case> cases = {
        {{}, false, {12056, 12029, 12079}},
        {{}, true, {12079, 12029, 12056}},
        {{3, 1, 2}, false, {12079, 12029, 12056}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closed.front());
        model().closeOrder = c.order;
        g_ResolveToThird = c.third;
        g_Closed.clear();
        ASSERT_EQ(Init(), 1);
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, 0, 1), 0);  // resolves
        EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
        EXPECT_EQ(g_Closed, c.closed);
        EXPECT_TRUE(plat::GetChildren(view_).empty());
    }
    g_ResolveToThird = false;
}

TEST_F(LevelSpine, CloseWaitsForARunningOperation) {
    UseHookPages();
    ASSERT_EQ(Init(), 1);
    // HookPage ignores the operation number. The pause in its operation keeps the worker busy
    // while the close request below arrives.
    ASSERT_TRUE(pcore::StartWorkerOperation(pcore::PageAt({0, 2}), 9));
    EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
    EXPECT_TRUE(g_OperationEnded);
    EXPECT_TRUE(pcore::IsWorkerIdle());
    EXPECT_TRUE(plat::GetChildren(view_).empty());
}

TEST_F(LevelSpine, TheLastHartErrorsTextFromTheSharedDictionary) {
    ASSERT_EQ(Init(), 1);
    struct Case {
        uint8_t code;
        const char* key;
    };
    for (const Case c : {Case{8, "no_response"}, {0, "comm_state_error"}, {36, "comm_state_error"}, {33, "busy"},
                         {21, "too_few_data_bytes_recieved"}, {34, "rinvalid_selection"}, {255, "comm_state_error"}}) {
        SCOPED_TRACE(static_cast<int>(c.code));
        // The simulated host reports this code as the last error, which is where the plug-in's
        // text lookup starts.
        host.lastError = c.code;
        EXPECT_EQ(marbolt::hart::HartErrorKey(c.code), std::string(c.key));
        // Without this check, a key missing from the dictionary would let the comparison below
        // pass with two empty texts.
        EXPECT_FALSE(HartText(c.key).empty());
        EXPECT_EQ(pcore2::GetLastHartErrorText(), HartText(c.key));
    }
    // Without the dictionary the text is empty, or the key for a model that
    // shows keys for missing texts.
    fs::remove(dir_ / "Dict/hart.dct");
    // The file was deleted after Init and the text is gone at once, so this lookup does not rest
    // on a copy loaded earlier.
    host.lastError = 8;
    EXPECT_EQ(pcore2::GetLastHartErrorText(), "");
    // The flag takes effect on the next lookup, without another Init.
    model().missingTextEmpty = false;
    EXPECT_EQ(pcore2::GetLastHartErrorText(), "no_response");
}

// The detail box of a failed request, laid out to short and long
// messages; photographed in Chinese and English.
TEST_F(LevelSpine, TheDetailBoxShowsTheErrorUnderItsMessage) {
    // The icons from the program folder (this test is not the library).
    model().resources = [] {
        plat::ModuleResources r = yvrel::Resources();
        // The resource names the icon file alone, so the driver folder is put in front of it.
        for (plat::ImageResource& icon : r.icons) icon.file = std::string(MARBOLT_APP_DIR) + "/Driver/00000001/" + icon.file;
        return r;
    };
    for (const char* language : {"CN", "EN"}) {
        SCOPED_TRACE(language);
        ASSERT_EQ(Init(language), 1);
        host.lastError = marbolt::hart::HartTimeout;
        // Drops the records of the previous language, so the count of one dialog below holds in
        // each round.
        plat::test::ClearRecords();
        // The controls can be read only while the box is open, so the handler copies everything
        // here and the checks run after it has closed. A new object for each language keeps old
        // values out.
        struct Seen {
            std::string caption, ok, detail, message;
            bool detailShown = false;
            plat::RECT client{}, icon{}, text{}, detailAt{}, okAt{};
        } seen;
        // Installed before the box is opened, because the call that opens it does not return until
        // the handler ends the dialog.
        plat::test::HandleNextModal([&](plat::HWND box) {
            seen.caption = plat::GetWindowText(box);
            seen.ok = plat::GetDlgItemText(box, 2016);
            seen.message = plat::GetDlgItemText(box, 12113);
            seen.detail = plat::GetDlgItemText(box, 12114);
            seen.detailShown = plat::IsWindowVisible(plat::GetDlgItem(box, 12114));
            seen.client = plat::GetClientRect(box);
            seen.icon = plat::GetWindowRectInParent(plat::GetDlgItem(box, 12112));
            seen.text = plat::GetWindowRectInParent(plat::GetDlgItem(box, 12113));
            seen.detailAt = plat::GetWindowRectInParent(plat::GetDlgItem(box, 12114));
            seen.okAt = plat::GetWindowRectInParent(plat::GetDlgItem(box, 2016));
            plat::test::SaveScreenshot(box, plat::test::OutputDir() + "yvrel_detail_box_" + language + ".png");
            plat::EndDialog(box, plat::IDOK);
        });
        // The result is 0 although the handler ends the box with IDOK: this call does not pass on
        // the button.
        EXPECT_EQ(pcore2::DictMessageBoxWithDetail("send_failed", "error", view_, plat::MB_ICONERROR), 0);
        ASSERT_EQ(plat::test::ModalDialogs().size(), 1u);
        EXPECT_EQ(plat::test::ModalDialogs()[0].templateId, 12127);
        EXPECT_EQ(seen.caption, pcore::GetDictText("error"));
        EXPECT_EQ(seen.message, pcore::GetDictText("send_failed"));
        EXPECT_EQ(seen.ok, pcore::GetDictText("ok"));
        EXPECT_TRUE(seen.detailShown);
        EXPECT_EQ(seen.detail, HartText("no_response"));
        EXPECT_EQ(seen.icon.left, 30);
        EXPECT_EQ(seen.icon.Width(), 32);
        // The text starts 5 pixels right of the icon: 30 + 32 + 5 = 67.
        EXPECT_EQ(seen.text.left, 67);
        EXPECT_EQ(seen.text.top, seen.icon.top + 5);
        Code(marbolt::PluginCloseAllPages);
    }
}

TEST_F(LevelSpine, TheDetailBoxWidensToItsMessageUpTo700Pixels) {
    ASSERT_EQ(Init(), 1);
    const int templateWidth = plat::DuToPixelsX(253);
    auto dc = plat::DC::CreateMemory(1, 1);
    // The extents must be measured in the dialogs' font, or the expected widths would not match
    // the box.
    dc->SelectFont(pcore::DialogFont());
    for (const std::string& message : {std::string("Short"), std::string(60, 'W'), std::string(400, 'W')}) {
        SCOPED_TRACE(message.size());
        const int w = dc->GetTextExtent(message).cx;
        // The text gets 20 pixels of room and stops growing at 700: an extent of 500 gives 520,
        // and 680 or more gives 700.
        const int textWidth = std::min(w + 20, 700);
        // The box never becomes narrower than its template. At the cap the sum is 62 + 700 + 35 =
        // 797; with the text starting at 67 it ends at 767, 30 pixels before the edge, in line
        // with the OK button.
        const int width = std::max(templateWidth, 62 + textWidth + 35);
        plat::RECT client{}, text{}, detail{}, ok{};
        // Starts as true, so the check below fails unless the handler ran and saw the field
        // hidden.
        bool detailShown = true;
        plat::test::HandleNextModal([&](plat::HWND box) {
            client = plat::GetClientRect(box);
            text = plat::GetWindowRectInParent(plat::GetDlgItem(box, 12113));
            detail = plat::GetWindowRectInParent(plat::GetDlgItem(box, 12114));
            ok = plat::GetWindowRectInParent(plat::GetDlgItem(box, 2016));
            detailShown = plat::IsWindowVisible(plat::GetDlgItem(box, 12114));
            plat::EndDialog(box, plat::IDCANCEL);
        });
        // No error text in this language: the detail field stays hidden.
        fs::remove(dir_ / "Dict/hart.dct");
        // The style changes nothing: one box, one button.
        pcore2::CShowMessageBox box(view_, message, "caption", plat::MB_YESNO | plat::MB_ICONQUESTION);
        // Run returns the value the dialog was ended with, here IDCANCEL, even though the style
        // asked for Yes and No.
        EXPECT_EQ(box.Run(), plat::IDCANCEL);
        EXPECT_FALSE(detailShown);
        EXPECT_EQ(text.Width(), textWidth);
        EXPECT_EQ(client.Width(), width);
        // The casts cut the fraction off: a width of 797 gives 15 on the left (15.94) and 757 on
        // the right (757.15).
        EXPECT_EQ(detail.left, static_cast<int>(width * 0.02));
        EXPECT_EQ(detail.right, static_cast<int>(width * 0.95));
        EXPECT_EQ(ok.right, width - 30);
    }
}

TEST_F(LevelSpine, TheIconBoxShowsThePluginsIconAndIsAnswered) {
    ASSERT_EQ(Init(), 1);
    // The answer is set beforehand, since the box below is modal.
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(pcore2::DictMessageBoxWithIcon(view_, pcore2::kIconSuccess, "success", "note", plat::MB_OK), plat::IDOK);
    const auto shown = plat::test::LastMessageBox();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, pcore::GetDictText("success"));
    EXPECT_EQ(shown->caption, pcore::GetDictText("note"));
    // The caller passes MB_OK alone; the user-icon bit is added by the function.
    EXPECT_EQ(shown->type, plat::MB_OK | plat::MB_USERICON);
    EXPECT_EQ(shown->iconModule, pcore::g_PluginModule);
    EXPECT_EQ(shown->iconId, 19105);
}

TEST_F(LevelSpine, TheLevelGraphWritesItsOwnScaleCaptions) {
    Init("CN");
    // The level captions are "PV" four divisions down, where the first
    // framework's graph puts its three Chinese characters lower.
    const plat::RECT client{0, 0, 600, 400};
    // Integer division: 350 / 12 gives 29 pixels a division.
    const int step = (400 - 40 - 10) / 12;
    const auto redPixels = [&](pcore::C2DPushGraph& graph, int top, int bottom) {
        auto dc = plat::DC::CreateMemory(client.Width(), client.Height());
        graph.Render(*dc, client);
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 20; x < 60; ++x) {
                const plat::COLORREF c = dc->GetPixel(x, y);
                // The lowest byte of a COLORREF is red. The limits are loose so that softened
                // edges of the letters count too, and the comparison adds 0 or 1.
                n += (c & 0xFF) > 150 && ((c >> 8) & 0xFF) < 120 && ((c >> 16) & 0xFF) < 120;
            }
        return n;
    };
    pcore2::CLevelPushGraph level;
    pcore::C2DPushGraph first;
    // 10 + 4 * 29 = 126, so the level caption is looked for in rows 141 to 160 and the other
    // graph's in rows 166 to 200.
    const int y = 10 + 4 * step;
    EXPECT_GT(redPixels(level, y + 15, y + 35), 0);
    EXPECT_EQ(redPixels(level, y + 40, y + 75), 0);
    // Shows that the lower band can hold red at all, so the zero above is not the result of a
    // wrong band.
    EXPECT_GT(redPixels(first, y + 40, y + 75), 0);
}

}  // namespace

namespace {

// These tests use the global device records without Init. Marking them stale before and after
// gives the IsStale checks a known start and leaves no values to later tests.
class LevelIdentity : public ::testing::Test {
protected:
    void SetUp() override { pcore::g_DeviceData.MarkAllStale(); }
    void TearDown() override { pcore::g_DeviceData.MarkAllStale(); }
    static int32_t Code(int32_t code, void* in, int32_t inLen, void* out) {
        return pcore::DispatchPluginRequest(0, code, in, inLen, out, 0, nullptr);
    }
};

TEST_F(LevelIdentity, TheHostsIdentityBlockKeepsTheMakerWordsForTheMakersDevicesOnly) {
    pcore2::LevelDeviceData& d = pcore2::LevelData();
    // Fields 0 and 1 are the manufacturer and the device type; the last two, 0x11 and 0x22, are
    // the maker words, stored only when field 0 is the maker's own number.
    marbolt::HostIdentityBlock other{{0x1234, 0x60C1, 1, 2, 7, 5, 18, 0x11, 0x22}};
    // The block is input, yet it travels in the dispatcher's output argument.
    EXPECT_EQ(Code(marbolt::PluginStoreIdentity, nullptr, 0, &other), 1);
    EXPECT_EQ(d.ManufacturerId.UInt(), 0x1234u);
    EXPECT_EQ(d.DeviceType.UInt(), 0x60C1u);
    EXPECT_TRUE(d.EmbeddedSoftwareVersion.IsStale());
    EXPECT_TRUE(d.SubDeviceId.IsStale());
    marbolt::HostIdentityBlock own = other;
    own.field[0] = marbolt::maker::kOwnManufacturer;
    EXPECT_EQ(Code(marbolt::PluginStoreIdentity, nullptr, 0, &own), 1);
    EXPECT_EQ(d.EmbeddedSoftwareVersion.UInt(), 0x11u);
    EXPECT_EQ(d.SubDeviceId.UInt(), 0x22u);
}

TEST_F(LevelIdentity, AShortCommandZeroReplyIsReadFromByteSix) {
    pcore2::LevelDeviceData& d = pcore2::LevelData();
    // The device type is at bytes 1 and 2 and the device id at bytes 9 to 11; 0x60A7 stands at
    // bytes 17 and 18 and again at 19 and 20.
    const std::vector<uint8_t> data = {254, 0xE5, 0xC1, 5, 7, 1, 2, 3, 4, 0x07, 0x05, 0x12, 5,
                                       5,   0,    1,    0, 0x60, 0xA7, 0x60, 0xA7, 1};
    // A short HART frame has a one-byte address, so its header is six bytes: delimiter, address,
    // command, byte count and two status bytes. The count covers the status bytes too: 22 + 2 =
    // 24.
    std::vector<uint8_t> frame = {0x06, 0x80, 0, static_cast<uint8_t>(data.size() + 2), 0, 0};
    frame.insert(frame.end(), data.begin(), data.end());
    // Padded to the full reply buffer, because the length argument of this code carries the
    // command number and not the frame's size.
    frame.resize(marbolt::kHartReplyBufferSize);
    // Another command's short frame is passed over.
    EXPECT_EQ(Code(marbolt::PluginDecodeReply, frame.data(), 3, nullptr), 1);
    EXPECT_TRUE(d.DeviceId.IsStale());
    EXPECT_EQ(Code(marbolt::PluginDecodeReply, frame.data(), 0x100, nullptr), 1);  // the low byte: command 0
    EXPECT_EQ(d.ManufacturerId.UInt(), 0x60A7u);
    EXPECT_EQ(d.DeviceType.UInt(), 0xE5C1u);
    EXPECT_EQ(d.DeviceId.UInt(), 0x070512u);
}

}  // namespace
