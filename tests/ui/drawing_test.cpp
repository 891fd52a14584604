// Message boxes, colours at paint time, drawing, bitmaps and screenshots.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "ui_fixture.h"

using namespace plat;
using namespace uitest;

TEST_F(UiTest, MessageBoxFromAWorkerIsAnsweredByAnotherThread) {
    RecordingDialog page;
    ASSERT_TRUE(page.Create());
    int result = 0;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = MessageBox(page, "确定要恢复变送器的备份数据吗?", "提示", MB_YESNO | MB_ICONWARNING);
        done = true;
    });
    std::thread script([&] {
        auto open = test::WaitForOpenMessageBox(20000);
        ASSERT_TRUE(open.has_value());
        EXPECT_EQ(open->caption, "提示");
        test::AnswerMessageBox(IDNO);
    });
    EXPECT_TRUE(WaitUntil([&] { return done.load(); }, 30000));
    worker.join();
    script.join();
    EXPECT_EQ(result, IDNO);
    auto last = test::LastMessageBox();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->text, "确定要恢复变送器的备份数据吗?");
    EXPECT_EQ(last->type, MB_YESNO | MB_ICONWARNING);
    EXPECT_EQ(last->owner, page.GetSafeHwnd());
    EXPECT_EQ(last->result, IDNO);
}

TEST_F(UiTest, QueuedAnswersAndTheResultsOfEachBoxType) {
    struct Case {
        UINT type;
        int answer;
        int expected;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONERROR, IDOK, IDOK},
        {MB_YESNO | MB_ICONQUESTION, IDYES, IDYES},
        {MB_YESNO, IDNO, IDNO},
        {MB_OKCANCEL, IDCANCEL, IDCANCEL},
    };
    for (const auto& c : cases) {
        test::AnswerMessageBox(c.answer);
        EXPECT_EQ(MessageBox(nullptr, "t", "c", c.type), c.expected);
    }
    EXPECT_EQ(test::MessageBoxes().size(), 4u);
    // An open box answered with a value it has no button for closes with
    // its cancel result.
    std::thread t([] {
        test::WaitForOpenMessageBox(20000);
        test::AnswerMessageBox(IDYES);
    });
    EXPECT_EQ(MessageBox(nullptr, "t", "c", MB_OKCANCEL), IDCANCEL);
    t.join();
}

// Answers colour requests as the home pages do: red text and a yellow
// brush for one static, a grey brush for the read-only edit.
class ColouredDialog : public RecordingDialog {
public:
    Brush yellow{0x00FFFF};
    Brush grey{0xC0C0C0};
    Brush page{0xF0F0F0};
    std::vector<std::pair<int, UINT>> asked;
    HBRUSH OnCtlColor(DC& dc, HWND ctl, UINT type) override {
        asked.emplace_back(GetDlgCtrlID(ctl), type);
        if (type == WM_CTLCOLORDLG) return &page;
        if (GetDlgCtrlID(ctl) == IDC_STATE) {
            dc.SetTextColor(0x0000FF);
            dc.SetBkColor(0x00FFFF);
            return &yellow;
        }
        if (GetDlgCtrlID(ctl) == IDC_RO) {
            dc.SetBkColor(0xC0C0C0);
            return &grey;
        }
        return nullptr;
    }
    bool Asked(int id, UINT type) const {
        for (auto& a : asked)
            if (a.first == id && a.second == type) return true;
        return false;
    }
};

TEST_F(UiTest, CtlColorAnswersAreAppliedWhenControlsPaint) {
    ColouredDialog dlg;
    ASSERT_TRUE(dlg.Create());
    ShowWindow(dlg, SW_SHOW);
    SetDlgItemText(dlg, IDC_STATE, "离线 Offline");
    Bitmap shot;
    ASSERT_TRUE(GrabWindow(dlg, shot));
    // The read-only edit asks as a static; the editable one as an edit.
    EXPECT_TRUE(dlg.Asked(IDC_RO, WM_CTLCOLORSTATIC));
    EXPECT_TRUE(dlg.Asked(IDC_NAME, WM_CTLCOLOREDIT));
    EXPECT_TRUE(dlg.Asked(IDC_STATE, WM_CTLCOLORSTATIC));
    RECT st = GetWindowRectInParent(GetDlgItem(dlg, IDC_STATE));
    int yellow = 0, red = 0;
    for (int y = st.top; y < st.bottom; ++y)
        for (int x = st.left; x < st.right; ++x) {
            COLORREF c = shot.GetPixel(x, y);
            if (c == 0x00FFFF) ++yellow;
            if (GetRValue(c) > 180 && GetGValue(c) < 90 && GetBValue(c) < 90) ++red;
        }
    EXPECT_GT(yellow, st.Width() * st.Height() / 2);  // the brush fills the static
    EXPECT_GT(red, 5);                                 // the text is drawn red
    RECT ro = GetWindowRectInParent(GetDlgItem(dlg, IDC_RO));
    EXPECT_EQ(shot.GetPixel(ro.left + ro.Width() / 2, ro.top + 3), 0xC0C0C0u);
    // The dialog background follows its own answer.
    EXPECT_EQ(shot.GetPixel(2, 2), 0xF0F0F0u);
}

// An edit that takes no input looks so, whether its own flag, a hold or a
// disabled parent (a page that waits) keeps it from input: it asks as a
// static, and a white answer for edits does not paint it. A hold leaves the
// control's own enabling as it was once it is let go.
TEST_F(UiTest, AnEditThatTakesNoInputLooksDisabled) {
    ColouredDialog dlg;
    ASSERT_TRUE(dlg.Create());
    ShowWindow(dlg, SW_SHOW);
    const HWND name = GetDlgItem(dlg, IDC_NAME);
    const RECT rc = GetWindowRectInParent(name);
    const auto interior = [&] {
        Bitmap shot;
        EXPECT_TRUE(GrabWindow(dlg, shot));
        return shot.GetPixel(rc.left + rc.Width() / 2, rc.top + 3);
    };
    EXPECT_EQ(interior(), 0xFFFFFFu);
    const struct {
        const char* how;
        std::function<void(bool)> disable;
    } ways[] = {
        {"disabled", [&](bool off) { EnableWindow(name, !off); }},
        {"held", [&](bool off) { HoldWindow(name, off); }},
        {"on a disabled parent", [&](bool off) { EnableWindow(dlg, !off); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.how);
        dlg.asked.clear();
        w.disable(true);
        EXPECT_FALSE(IsWindowEnabledOnScreen(name));
        EXPECT_NE(interior(), 0xFFFFFFu);
        EXPECT_TRUE(dlg.Asked(IDC_NAME, WM_CTLCOLORSTATIC));
        EXPECT_FALSE(dlg.Asked(IDC_NAME, WM_CTLCOLOREDIT));
        w.disable(false);
        EXPECT_TRUE(IsWindowEnabledOnScreen(name));
        EXPECT_EQ(interior(), 0xFFFFFFu);
    }
    // Held, the edit stays disabled whatever its owner enables, and goes
    // back to the owner's last word when let go.
    HoldWindow(name, true);
    EnableWindow(name, true);
    EXPECT_FALSE(IsWindowEnabled(name));
    EnableWindow(name, false);
    HoldWindow(name, false);
    EXPECT_FALSE(IsWindowEnabled(name));
    EnableWindow(name, true);
    EXPECT_TRUE(IsWindowEnabled(name));
}

TEST_F(UiTest, Bmp24IsWrittenByteExactAndReadBackPixelExact) {
    Bitmap b(7, 3, 0xFFFFFF);  // 7 × 3 bytes = 21 -> rows padded to 24
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) b.SetPixel(x, y, RGB(static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 80), 200));
    std::string path = test::OutputDir() + "roundtrip.bmp";
    ASSERT_TRUE(b.SaveBmp(path));
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 54u + 24u * 3u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(bytes[2] | (bytes[3] << 8), 54 + 72);
    EXPECT_EQ(bytes[10], 54);
    EXPECT_EQ(bytes[14], 40);
    EXPECT_EQ(bytes[18], 7);
    EXPECT_EQ(bytes[22], 3);
    EXPECT_EQ(bytes[28], 24);
    // The first stored row is the bottom one (y = 2): B, G, R of x = 1.
    EXPECT_EQ(bytes[54 + 3], 200);
    EXPECT_EQ(bytes[54 + 4], 160);
    EXPECT_EQ(bytes[54 + 5], 30);
    EXPECT_EQ(bytes[54 + 21], 0);  // padding
    Bitmap back;
    ASSERT_TRUE(back.LoadBmp(path));
    ASSERT_EQ(back.Width(), 7);
    ASSERT_EQ(back.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(back.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp~"));

    // Damaged files are refused and leave the bitmap as it was.
    std::string cut = test::OutputDir() + "truncated.bmp";
    {
        std::ofstream o(cut, std::ios::binary);
        o.write(reinterpret_cast<const char*>(bytes.data()), 80);
    }
    EXPECT_FALSE(back.LoadBmp(cut));
    EXPECT_EQ(back.Width(), 7);
    EXPECT_FALSE(back.LoadBmp(test::OutputDir() + "missing.bmp"));
    // A save into a missing folder fails without leaving anything.
    EXPECT_FALSE(b.SaveBmp(test::OutputDir() + "no/such/dir/x.bmp"));
}

TEST_F(UiTest, MemoryDcDrawsLinesRectanglesTextAndBlits) {
    auto mem = DC::CreateMemory(100, 50, 0x000000);
    mem->SelectPen(Pen(0x00FF00));
    mem->MoveTo(10, 10);
    mem->LineTo(20, 10);
    EXPECT_EQ(mem->GetPixel(10, 10), 0x00FF00u);
    EXPECT_EQ(mem->GetPixel(19, 10), 0x00FF00u);
    EXPECT_EQ(mem->GetPixel(20, 10), 0x000000u);  // the end point is not drawn
    mem->SelectBrush(Brush(0x0000FF));
    mem->SelectPen(Pen(0xFFFFFF));
    mem->Rectangle(30, 5, 40, 15);
    EXPECT_EQ(mem->GetPixel(30, 5), 0xFFFFFFu);
    EXPECT_EQ(mem->GetPixel(39, 14), 0xFFFFFFu);
    EXPECT_EQ(mem->GetPixel(35, 10), 0x0000FFu);
    EXPECT_EQ(mem->GetPixel(40, 15), 0x000000u);
    mem->FillSolidRect(RECT{50, 0, 60, 10}, 0x123456);
    EXPECT_EQ(mem->GetPixel(55, 5), 0x123456u);
    mem->SelectFont(Font::FromHeight("Arial", 16, FW_THIN));
    SIZE ext = mem->GetTextExtent("20.000");
    EXPECT_GT(ext.cx, 20);
    EXPECT_GT(ext.cy, 10);
    mem->SetBkMode(TRANSPARENT);
    mem->SetTextColor(0xFFFFFF);
    mem->TextOut(2, 25, "PV");
    int lit = 0;
    for (int y = 25; y < 45; ++y)
        for (int x = 2; x < 30; ++x) lit += mem->GetPixel(x, y) != 0 ? 1 : 0;
    EXPECT_GT(lit, 10);
    auto dst = DC::CreateMemory(100, 50, 0x000000);
    EXPECT_TRUE(dst->BitBlt(0, 0, 100, 50, *mem, 0, 0));
    EXPECT_EQ(dst->GetPixel(55, 5), 0x123456u);
    EXPECT_EQ(dst->GetPixel(35, 10), 0x0000FFu);
}

TEST_F(UiTest, MeasuredTextWrapsAtTheWidthGivenWhateverTheHeight) {
    auto mem = DC::CreateMemory(1, 1);
    mem->SelectFont(Font::FromPoints("宋体", 9));
    const std::string text = "短地址不为0时, 回路电流固定为4mA.";
    const SIZE line = mem->GetTextExtent(text);
    const int width = line.cx * 2 / 3;
    RECT wrapped{0, 0, width, 0};
    mem->DrawText(text, wrapped, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_LE(wrapped.Width(), width);
    EXPECT_EQ(wrapped.Height() / line.cy, 2);  // two lines
    RECT single{0, 0, width, 0};
    mem->DrawText(text, single, DT_CALCRECT);
    EXPECT_EQ(single.Width(), line.cx);
    EXPECT_EQ(single.Height() / line.cy, 1);
}

// A text exactly as wide as the room given is one line, though its letters
// add up to a fraction of a pixel more than the whole pixels measured.
TEST_F(UiTest, MeasuredTextExactlyAsWideAsItsRoomStaysOnOneLine) {
    auto mem = DC::CreateMemory(1, 1);
    for (const char* face : {"宋体", "MS Shell Dlg"}) {
        mem->SelectFont(Font::FromPoints(face, 9));
        for (const std::string text : {"Точек в приборе:", "Points in device:", "Lower range value:",
                                       "Дополнительное смещение:", "短地址不为0时, 回路电流固定为4mA."}) {
            const SIZE line = mem->GetTextExtent(text);
            RECT r{0, 0, line.cx, 0};
            mem->DrawText(text, r, DT_CALCRECT | DT_WORDBREAK);
            EXPECT_LE(r.Width(), line.cx) << face << " " << text;
            EXPECT_EQ(r.Height() / line.cy, 1) << face << " " << text;
        }
    }
}

TEST_F(UiTest, FontsReportTheFaceActuallyUsed) {
    Font cn = Font::FromPoints("宋体", 12);
    EXPECT_EQ(cn.ActualFace(), "WenQuanYi Micro Hei");
    EXPECT_EQ(cn.PixelHeight(), 16);
    EXPECT_EQ(Font::FromPoints("MS Shell Dlg", 8).PixelHeight(), 11);
    EXPECT_NE(Font::FromPoints("Times New Roman", 10).ActualFace(), "Times New Roman");
    EXPECT_EQ(Font::FromHeight("Arial", -20).PixelHeight(), 20);
}

// Pages are laid out for the widths of the faces Windows faces map to:
// each is installed (a missing one would give way to a wider face chosen
// by the font system, and texts that fit here would be cut elsewhere).
TEST_F(UiTest, EveryStandInFaceIsInstalled) {
    for (const std::string& face : StandInFaces()) {
        Font f = Font::FromHeight(face, -15);
        EXPECT_EQ(f.ActualFace(), face) << "install the font package of " << face;
    }
    EXPECT_EQ(Font::FromPoints("Times New Roman", 11).ActualFace(), "DejaVu Serif Condensed");
    EXPECT_EQ(Font::FromPoints("Courier New", 11).ActualFace(), "DejaVu Sans Mono");
    EXPECT_EQ(Font::FromPoints("Segoe UI", 11).ActualFace(), "WenQuanYi Micro Hei");
}

// On a machine without the serif stand-in (the font system hides it here)
// a serif face is drawn with the sans face, which is no wider, not with the
// font system's own choice.
TEST_F(UiTest, AMissingStandInFaceGivesWayToTheSansFace) {
    const std::filesystem::path dir = std::filesystem::path(test::OutputDir()) / "fonts_without_serif";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "fonts.conf") << R"(<?xml version="1.0"?>
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><pattern><patelt name="family"><string>DejaVu Serif Condensed</string></patelt></pattern>
  <pattern><patelt name="width"><const>condensed</const></patelt></pattern></rejectfont></selectfont>
</fontconfig>
)";
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    // The child process starts afresh with the font system limited.
    EXPECT_EXIT(
        {
            const std::string face = Font::FromPoints("Times New Roman", 11).ActualFace();
            std::fprintf(stderr, "face: %s\n", face.c_str());
            std::_Exit(face == "WenQuanYi Micro Hei" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "face: WenQuanYi Micro Hei");
    unsetenv("FONTCONFIG_FILE");
}

TEST_F(UiTest, ScreenshotOfASampleDialogWithChineseAndEnglishTexts) {
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Create());
    HWND combo = GetDlgItem(dlg, IDC_COMBO);
    ComboAddString(combo, "kPa");
    ComboSetCurSel(combo, 0);
    SetDlgItemText(dlg, IDC_NAME, "压力变送器 PT-100");
    SetDlgItemText(dlg, IDC_VALUE, "12.500");
    SetDlgItemText(dlg, IDC_RO, "只读 read-only");
    CheckDlgButton(dlg, IDC_RADIO1, BST_CHECKED);
    ProgressSetPos(GetDlgItem(dlg, IDC_PROGRESS), 60);
    ShowWindow(dlg, SW_SHOW);
    std::string path = test::OutputDir() + "sample_dialog.png";
    ASSERT_TRUE(test::SaveScreenshot(dlg, path));
    Bitmap png;
    ASSERT_TRUE(png.LoadImageFile(path));
    EXPECT_EQ(png.Width(), 450);
}
