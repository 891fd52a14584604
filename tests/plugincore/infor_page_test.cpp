// The device information page's reads and writes against the simulated
// transmitter.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "page_sim_fixture.h"
#include "plugincore/packed_ascii.h"
#include "plugincore/page_reads.h"
#include "plugincore/pages/infor_dialog.h"

using namespace pcore;

namespace {

// Drives the information page's read and write routines without the dialog itself and checks both
// ends of the transfer. A test fills an InforChanges with what the user would have altered, calls
// the write, and then compares the commands sent, the simulated device's state, the message boxes
// and the progress messages. Reads go the other way, from the device into the shared g_DeviceData,
// whose stale status decides which requests an entry read needs.
template <size_t N>
std::array<uint8_t, N> Packed(const std::string& text) {
    std::string padded = text;
    // Packed ASCII puts four characters into three bytes, so N = 6 holds 8 characters and N = 24
    // holds 32. Shorter text is filled up with blanks, which come back when it is read; longer
    // text is cut.
    padded.resize(N / 3 * 4, ' ');
    std::array<uint8_t, N> out{};
    PackAscii(reinterpret_cast<const uint8_t*>(padded.data()), padded.size(), out.data());
    return out;
}

std::string Unpacked(const HartTextVariable& v) {
    // The largest field used here, 24 bytes, unpacks to 32 characters, so the zero-filled buffer
    // still has a terminator after them.
    char chars[40] = {};
    UnpackPackedAscii(v.TextBytes(), chars, v.size);
    return chars;
}

using InforPage = pagetest::SimPageTest;

TEST_F(InforPage, WritesTagDescriptorMessageDateAndReadsThemBack) {
    ASSERT_EQ(InforReadSettings(kReadStale, nullptr), 1);
    InforChanges c;
    c.tagDescriptorDateChanged = c.dateChanged = true;
    c.packedTag = Packed<6>("FT-7");
    c.packedDescriptor = Packed<12>("FLOW LINE 7");
    c.year = "1999";
    c.month = "07";
    c.day = "04";
    c.packedMessage = Packed<24>("CALIBRATED BY SERVICE");
    c.longTag = "Line 7 flow, east header";
    c.finalAssemblyNumber = "16777215";  // the largest the three bytes carry
    sim.ClearRequests();
    ASSERT_EQ(InforWriteSettings(c, nullptr), 1);
    // One command per group of fields: 18 carries tag, descriptor and date together, 22 the long
    // tag, 19 the final assembly number and 17 the message. The polling address and the
    // construction data were not set, so 6 and 129 are absent.
    EXPECT_EQ(SentCommands(), (std::vector<int>{18, 22, 19, 17}));
    EXPECT_TRUE(Messages().empty());
    const auto requests = sim.Requests();
    // Command 18 carries 6 bytes of tag and 12 of descriptor, then day, month and year at 18, 19
    // and 20.
    EXPECT_EQ(requests[0].data[20], 99);  // 1999 - 1900

    Device([](sim::MakerHartDevice& d) {
        EXPECT_EQ(d.state.tag, "FT-7");
        EXPECT_EQ(d.state.descriptor, "FLOW LINE 7");
        EXPECT_EQ(d.state.message, "CALIBRATED BY SERVICE");
        EXPECT_EQ(d.state.longTag, "Line 7 flow, east header");
        EXPECT_EQ(d.state.finalAssembly, 16777215u);
        EXPECT_EQ(d.state.date, (std::array<uint8_t, 3>{4, 7, 99}));
        return 0;
    });

    // Marking everything stale makes the read fetch even the write protection, which kReadAll
    // skips while it is fresh.
    g_DeviceData.MarkAllStale();
    ASSERT_EQ(InforReadSettings(kReadAll, nullptr), 1);
    EXPECT_EQ(Unpacked(g_DeviceData.Tag), "FT-7    ");
    EXPECT_EQ(Unpacked(g_DeviceData.Descriptor), "FLOW LINE 7     ");
    EXPECT_EQ(Unpacked(g_DeviceData.Message).substr(0, 21), "CALIBRATED BY SERVICE");
    EXPECT_EQ(g_DeviceData.LongTag.GetAnsiText().substr(0, 24), "Line 7 flow, east header");
    EXPECT_EQ(g_DeviceData.FinalAssemblyNumber.UInt(), 16777215u);
    const HartDate date = g_DeviceData.Date.Date();
    EXPECT_EQ(date.year, 1999);
    EXPECT_EQ(date.month, 7);
    EXPECT_EQ(date.day, 4);
}

TEST_F(InforPage, EntryReadsOnlyWhatIsStaleAndTheReadButtonEverything) {
    ASSERT_EQ(InforReadSettings(kReadStale, nullptr), 1);
    EXPECT_EQ(SentCommands(), (std::vector<int>{15, 7, 128, 12, 13, 20, 16}));
    EXPECT_EQ(ui.total, 7);
    sim.ClearRequests();
    // The read before left no record stale, so entering the page again costs no request.
    ASSERT_EQ(InforReadSettings(kReadStale, nullptr), 1);
    EXPECT_TRUE(SentCommands().empty());
    ASSERT_EQ(InforReadSettings(kReadAll, nullptr), 1);
    // Write protection is read only while stale, also by the Read button.
    EXPECT_EQ(SentCommands(), (std::vector<int>{7, 128, 12, 13, 20, 16}));
}

// A model that announces 6 steps for the read and 5 for the write: a read
// of everything stale and a write of everything changed send 7 and 6
// requests, and the totals announced cover each of them.
TEST_F(InforPage, TotalsCoverEveryRequestWhereTheModelsFiguresAreShort) {
    const InforProgress shortFigures{6, 5};
    // Collects the total of each progress start. Comparing the whole list with one element also
    // proves that the progress was started just once.
    const auto starts = [&] {
        std::vector<uintptr_t> totals;
        for (const auto& e : ui.Of(host::kMsgProgressStart)) totals.push_back(e.wParam);
        return totals;
    };
    ui.Clear();
    ASSERT_EQ(InforReadSettings(kReadStale, nullptr, shortFigures), 1);
    EXPECT_EQ(SentCommands().size(), 7u);
    EXPECT_EQ(ui.Of(host::kMsgProgressStep).size(), 7u);
    // The model's figure is 6 but 7 requests are due, so the larger number is announced; with 6
    // the bar would be full before the last request.
    EXPECT_EQ(starts(), std::vector<uintptr_t>{7});

    InforChanges c;
    c.pollingAddress = 0;
    c.tagDescriptorDateChanged = true;
    c.packedTag = Packed<6>("FT-7");
    c.year = "1999";
    c.month = "07";
    c.day = "04";
    c.longTag = "Line 7";
    c.finalAssemblyNumber = "7";
    c.packedMessage = Packed<24>("SERVICE");
    c.construction = std::array<uint8_t, 11>{13, 3, 11, 1, 3, 4, 5, 3, 2, 2, 15};
    sim.ClearRequests();
    ui.Clear();
    ASSERT_EQ(InforWriteSettings(c, nullptr, shortFigures), 1);
    EXPECT_EQ(SentCommands(), (std::vector<int>{6, 18, 22, 19, 17, 129}));
    EXPECT_EQ(ui.Of(host::kMsgProgressStep).size(), 6u);
    EXPECT_EQ(starts(), std::vector<uintptr_t>{6});
    // A write of less keeps the model's figure.
    InforChanges tagOnly;
    tagOnly.tagDescriptorDateChanged = true;
    tagOnly.packedTag = Packed<6>("FT-8");
    tagOnly.year = "1999";
    tagOnly.month = "07";
    tagOnly.day = "04";
    ui.Clear();
    ASSERT_EQ(InforWriteSettings(tagOnly, nullptr, shortFigures), 1);
    // Here the figure of 5 exceeds what the write needs, so it stands.
    EXPECT_EQ(starts(), std::vector<uintptr_t>{5});
}

TEST_F(InforPage, WrongDatePartsAreRefusedWithNothingSent) {
    struct Case {
        const char *year, *month, *day, *message;
    };
    // The parts are checked in the order year, month, day, and the first wrong one ends the check:
    // 2024-13-45 names only the month. The year 1900 is no leap year, being divisible by 100 but
    // not by 400, so its 29 February is refused.
    const Case cases[] = {
        {"99", "07", "04", "错误: 年份数据输入不合理!"},
        {"2024", "13", "04", "错误: 月份数据输入不合理!"},
        {"2024", "0", "04", "错误: 月份数据输入不合理!"},
        {"2024", "02", "32", "错误: 日期数据输入不合理!"},
        // Years the byte (year - 1900) cannot carry, and days no calendar has.
        {"2156", "07", "04", "错误: 年份数据输入不合理!"},
        {"0000", "07", "04", "错误: 年份数据输入不合理!"},
        {"1899", "12", "31", "错误: 年份数据输入不合理!"},
        {"2024", "13", "45", "错误: 月份数据输入不合理!"},
        {"1900", "02", "29", "错误: 日期数据输入不合理!"},
        {"2023", "04", "31", "错误: 日期数据输入不合理!"},
    };
    for (const Case& k : cases) {
        plat::test::ClearRecords();
        // More answers are queued than the one box expected, so a second box would show up in the
        // list compared below.
        for (int i = 0; i < 4; ++i) plat::test::AnswerMessageBox(plat::IDOK);
        sim.ClearRequests();
        InforChanges c;
        c.tagDescriptorDateChanged = c.dateChanged = true;
        c.year = k.year;
        c.month = k.month;
        c.day = k.day;
        EXPECT_EQ(InforWriteSettings(c, nullptr), 0) << k.message;
        EXPECT_TRUE(SentCommands().empty()) << k.message;
        EXPECT_EQ(Messages(), std::vector<std::string>{k.message});
    }
}

// A final assembly number beyond three bytes and a text its field cannot
// carry are refused with nothing sent: the page's range text, and a box
// that names the field.
TEST_F(InforPage, ValuesTheFieldsCannotCarryAreRefusedWithNothingSent) {
    struct Case {
        const char* what;
        std::function<void(InforChanges&)> change;
        std::string message;
    };
    const Case cases[] = {
        {"final assembly number 16777216", [](InforChanges& c) { c.finalAssemblyNumber = "16777216"; },
         "INFOR_DLG_STATIC_S3"},
        {"final assembly number -1", [](InforChanges& c) { c.finalAssemblyNumber = "-1"; }, "INFOR_DLG_STATIC_S3"},
        {"tag ab_`{~|x",
         [](InforChanges& c) {
             c.tagDescriptorDateChanged = true;
             c.texts.push_back({"ab_`{~|x", TextCoding::kPackedAscii, "Tag"});
         },
         "text_not_writable"},
        {"long tag Müller Ä°C",
         [](InforChanges& c) {
             // The field's value itself is plain blanks; the typed text travels beside it in
             // texts, with its coding and the field's name, and that entry is what causes the
             // refusal.
             c.longTag = std::string(32, ' ');
             c.texts.push_back({"Müller Ä°C", TextCoding::kCodePage, "Long tag"});
         },
         "text_not_writable"},
    };
    for (const Case& k : cases) {
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        sim.ClearRequests();
        InforChanges c;
        // A valid date, 29 February of a leap year, so that the refusal can come only from the
        // change each case makes.
        c.year = "2024";
        c.month = "02";
        c.day = "29";
        k.change(c);
        EXPECT_EQ(InforWriteSettings(c, nullptr), 0) << k.what;
        EXPECT_TRUE(SentCommands().empty()) << k.what;
        EXPECT_EQ(Messages(), std::vector<std::string>{k.message}) << k.what;
    }
}

TEST_F(InforPage, PollingAddressAndConstructionDataGoAloneWhenOnlyTheyChanged) {
    InforChanges c;
    c.construction = std::array<uint8_t, 11>{13, 3, 11, 1, 3, 4, 5, 3, 2, 2, 15};
    // Address 0 is a real value and is sent as command 6; only a polling address that was not set
    // is left out. It goes before the construction data, although it is filled in after them here.
    c.pollingAddress = 0;
    ASSERT_EQ(InforWriteSettings(c, nullptr), 1);
    EXPECT_EQ(SentCommands(), (std::vector<int>{6, 129}));
    Device([](sim::MakerHartDevice& d) {
        EXPECT_EQ(d.maker.installOptions[0], 13);
        EXPECT_EQ(d.maker.installOptions[10], 15);
        return 0;
    });
    EXPECT_EQ(g_DeviceData.FlangeType.UInt(), 13u);  // the echo is decoded
}

}  // namespace
