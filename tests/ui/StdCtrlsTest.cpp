/*
 * Checks the standard controls, labels, check boxes, combo boxes, edits, gauges, panels, group
 * boxes and images, by behaviour and by rendered pixels. Two helpers drive the cases: Type
 * delivers a Qt key press and release straight to a widget in place of the keyboard, and Picture
 * paints a control into a white bitmap of its own size without a screen. Pixel checks then read
 * colours at chosen points or count ink inside a rectangle with CountInk. Cases on wrapped Qt
 * widgets reach them through Combo() and Face() to check that keys, focus and text drawing pass
 * correctly between Qt and the control layer.
 */
#include "Dialogs.h"
#include "EditCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Gauges.h"
#include "Pixels.h"
#include "StdCtrls.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Both events go out synchronously through QApplication, so the widget's handlers, and any
// OnChange or form preview they trigger, have run when Type returns.
void Type(QWidget *Target, Qt::Key Key, const QString &Text,
          Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, Key, Modifiers, Text);
    QApplication::sendEvent(Target, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Modifiers, Text);
    QApplication::sendEvent(Target, &release);
}

// The bitmap starts white, so any area the control leaves unpainted reads as white.
std::unique_ptr<TBitmap> Picture(TControl &Control)
{
    auto b = WhiteBitmap(Control.Width(), Control.Height());
    Control.PaintTo(b->Canvas(), 0, 0);
    return b;
}

} // namespace

TEST(Label, SizesToItsTextAndKeepsTheRightEdgeWhenRightJustified)
{
    TForm form(nullptr);
    auto *label = new TLabel(&form);
    label->SetParent(&form);
    // The 65 by 17 bounds give way to auto sizing as soon as the caption is set.
    label->SetBounds(100, 10, 65, 17);
    label->SetCaption("Ukupno tacaka: 12");
    const int wide = label->Width();
    EXPECT_GT(wide, 60);
    // The height is one line of the label's font, measured on a digit.
    EXPECT_EQ(label->Height(), label->Canvas()->TextHeight("0"));
    label->SetCaption("");
    EXPECT_GT(label->Width(), 0); // an empty caption keeps a blank's width
    EXPECT_EQ(label->Height(), label->Canvas()->TextHeight("0"));

    // Right justified, the label grows leftward: the right edge computed for "12" stays put, and
    // the longer caption restores the earlier width.
    label->SetAlignment(taRightJustify);
    label->SetCaption("12");
    const int right = label->Left() + label->Width();
    label->SetCaption("Ukupno tacaka: 12");
    EXPECT_EQ(label->Left() + label->Width(), right);
    EXPECT_EQ(label->Width(), wide);

    // No size changes while loading; the size follows at the end.
    label->BeginLoading();
    label->SetCaption("x");
    EXPECT_EQ(label->Width(), wide);
    // EndLoading applies the deferred size, and the single "x" is narrower than the long caption.
    label->EndLoading();
    EXPECT_LT(label->Width(), wide);
}

TEST(Label, DrawsItsTextOnItsColourOrOverItsParent)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 80, 20);
    form.SetColor(clBlue);
    auto *label = new TLabel(&form);
    label->SetParent(&form);
    label->SetCaption("Start");
    label->Font()->SetColor(clYellow);
    auto b = Picture(form);
    int yellow = 0;
    for (int y = 0; y < label->Height(); ++y)
        for (int x = 0; x < label->Width(); ++x)
            yellow += b->Canvas()->Pixels(x, y) == clYellow;
    EXPECT_GT(yellow, 5);
    // The label's bottom-right pixel holds no text and reads blue, the form's colour, so the area
    // around the glyphs is not left white.
    EXPECT_EQ(b->Canvas()->Pixels(label->Width() - 1, label->Height() - 1), clBlue);

    // Disabled, the text is drawn in the button-shadow colour, counted over the label's area.
    label->SetEnabled(false);
    b = Picture(form);
    int engraved = 0;
    for (int y = 0; y < label->Height(); ++y)
        for (int x = 0; x < label->Width(); ++x)
            engraved += b->Canvas()->Pixels(x, y) == ColorToRGB(clBtnShadow);
    EXPECT_GT(engraved, 5);
}

TEST(CheckBox, ClicksWhenTheStateChangesByProgramMouseOrSpace)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 120, 40);
    auto *box = new TCheckBox(&form);
    box->SetParent(&form);
    box->SetCaption("3D prikaz");
    form.ShowForm();
    std::vector<bool> clicks;
    box->OnClick = [&](TObject *) { clicks.push_back(box->Checked()); };

    box->SetChecked(true);
    box->SetChecked(true); // unchanged: no click
    EXPECT_EQ(clicks, std::vector<bool>({true}));

    // A left press and release inside toggles the state, fires OnClick and gives the box focus.
    box->HandleMouseDown(mbLeft, 0, 5, 5);
    box->HandleMouseUp(mbLeft, 0, 5, 5);
    EXPECT_EQ(clicks, std::vector<bool>({true, false}));
    EXPECT_TRUE(box->Focused());

    box->HandleMouseDown(mbLeft, 0, 5, 5);
    box->HandleMouseUp(mbLeft, 0, 500, 5); // released outside: nothing
    EXPECT_FALSE(box->Checked());

    // Space pressed and released toggles the state again.
    box->HandleKeyDown(VK_SPACE, 0);
    box->HandleKeyUp(VK_SPACE, 0);
    EXPECT_EQ(clicks, std::vector<bool>({true, false, true}));

    // The box shows its state: a tick inside the white square.
    auto b = Picture(*box);
    // The inside of the box's square in its own bitmap: checked, it must hold more than ten ink
    // pixels, and cleared, none.
    const TRect inside = Rect(2, 4, 11, 13);
    const int ticked = CountInk(*b, inside);
    EXPECT_GT(ticked, 10);
    box->SetChecked(false);
    b = Picture(*box);
    EXPECT_EQ(CountInk(*b, inside), 0);
}

TEST(ComboBox, ChangesComeFromTheUserOnly)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 60);
    auto *combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->SetText("Prikazi sve zapise");
    std::vector<std::string> changes;
    combo->OnChange = [&](TObject *) { changes.push_back(combo->Text()); };

    // Items added or cleared by code change neither the text nor the item index and fire no
    // OnChange.
    combo->AddItem("001");
    combo->AddItem("002");
    EXPECT_EQ(combo->Text(), "Prikazi sve zapise");
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->ClearItems();
    EXPECT_EQ(combo->ItemCount(), 0);
    EXPECT_EQ(combo->Text(), "Prikazi sve zapise");
    EXPECT_TRUE(changes.empty());

    combo->AddItem("001");
    combo->AddItem("002");
    combo->SetText("");
    // Each typed key fires OnChange with the whole text so far: "0", "00", then "002".
    Type(combo->Combo(), Qt::Key_0, "0");
    Type(combo->Combo(), Qt::Key_0, "0");
    Type(combo->Combo(), Qt::Key_2, "2");
    EXPECT_EQ(changes, std::vector<std::string>({"0", "00", "002"}));

    changes.clear();
    // The emitted activated(0) stands in for a user's pick and is reported; setting the same index
    // by code afterwards adds no second change.
    emit combo->Combo()->activated(0);
    combo->Combo()->setCurrentIndex(0);
    EXPECT_EQ(combo->Text(), "001");
    EXPECT_EQ(changes.size(), 1u);
}

TEST(WidgetControl, KeysReachTheFormsPreviewAndFocusFollows)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    form.KeyPreview = true;
    std::vector<uint16_t> seen;
    form.OnKeyDown = [&](TObject *, uint16_t &Key, TShiftState) {
        seen.push_back(Key);
        if (Key == VK_MULTIPLY)
            Key = 0; // taken by the form: the field never sees it
    };
    auto *combo = new TComboBox(&form);
    combo->SetParent(&form);
    auto *other = new TCheckBox(&form);
    other->SetParent(&form);
    other->SetTop(40);
    form.ShowForm();

    // Keypad keys reach the form's preview as VK_ADD, VK_SUBTRACT and VK_MULTIPLY, and the letter
    // as its upper-case code 'A'; the asterisk, zeroed by the form, is missing from the field's
    // text "+-a".
    Type(combo->Combo(), Qt::Key_Plus, "+", Qt::KeypadModifier);
    Type(combo->Combo(), Qt::Key_Minus, "-", Qt::KeypadModifier);
    Type(combo->Combo(), Qt::Key_Asterisk, "*", Qt::KeypadModifier);
    Type(combo->Combo(), Qt::Key_A, "a");
    EXPECT_EQ(seen, std::vector<uint16_t>({VK_ADD, VK_SUBTRACT, VK_MULTIPLY, 'A'}));
    EXPECT_EQ(combo->Text(), "+-a");

    other->SetFocus();
    EXPECT_TRUE(other->Focused());
    // A FocusIn sent straight to the Qt widget moves the control layer's focus to the combo box.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(combo->Combo(), &in);
    EXPECT_TRUE(combo->Focused());
}

// Qt draws a field's text itself, at the screen's pixel ratio, where the
// control layer's text is drawn at one and scaled; ctest runs this once more
// with QT_SCALE_FACTOR=2.
TEST(WidgetControl, FieldTextScalesAsTheRestOfTheWindow)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    auto *edit = new TEdit(&form);
    edit->SetParent(&form);
    auto *combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->SetTop(40);
    const std::string text = "/tmp/ttyORVA1";
    edit->SetText(text);
    combo->SetText(text);
    form.ShowForm();

    // Reference height: the same font drawn by the control layer at ratio one, measured as the
    // ink's top-to-bottom extent.
    auto drawn = WhiteBitmap(200, 30);
    drawn->Canvas()->Font()->Assign(edit->Font());
    drawn->Canvas()->Font()->SetColor(clBlack);
    drawn->Canvas()->Brush()->SetStyle(bsClear);
    drawn->Canvas()->TextOut(2, 2, text);
    const TRect ink = InkBounds(*drawn);
    const int plain = ink.Bottom - ink.Top;
    ASSERT_GT(plain, 5);
    const qreal ratio = form.devicePixelRatioF();
    // Under QT_SCALE_FACTOR the form's ratio must equal the requested factor, or the comparison
    // below would check the wrong scale.
    if (const char *scale = std::getenv("QT_SCALE_FACTOR")) {
        ASSERT_EQ(ratio, std::atof(scale)) << "the screen is not scaled as asked";
    }
    for (QWidget *face : {edit->Face(), static_cast<QWidget *>(combo->Face())}) {
        SCOPED_TRACE(face->metaObject()->className());
        QPalette palette = face->palette();
        // Red text makes the field's glyphs the only pure red pixels in the grab, so the first and
        // last rows holding red give the text height in device pixels.
        palette.setColor(QPalette::Text, Qt::red);
        face->setPalette(palette);
        const QImage shown = face->grab().toImage();
        int top = shown.height(), bottom = -1;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) == qRgb(255, 0, 0)) {
                    top = std::min(top, y);
                    bottom = y;
                }
        const int rows = bottom - top + 1;
        // At ratio one the rows must match exactly; otherwise they must lie within a quarter of
        // ratio times plain, for example 15 to 25 rows for plain 10 at ratio 2.
        if (ratio == 1) {
            EXPECT_EQ(rows, plain) << "the same face and size";
        } else {
            EXPECT_GE(rows, 0.75 * ratio * plain) << "ratio " << ratio;
            EXPECT_LE(rows, 1.25 * ratio * plain) << "ratio " << ratio;
        }
    }
}

TEST(Gauge, ProgressStaysInRangeAndTheRangeRefusesToTurn)
{
    TGauge gauge(nullptr);
    // With the default range, 150 is clamped to 100.
    gauge.SetProgress(150);
    EXPECT_EQ(gauge.Progress(), 100);
    // Lowering the maximum below the progress pulls the progress down to 7.
    gauge.SetMaxValue(7);
    EXPECT_EQ(gauge.Progress(), 7);
    gauge.SetProgress(3);
    // 3 out of 7 is 300/7, about 42.86 percent, reported truncated as 42.
    EXPECT_EQ(gauge.PercentDone(), 42);
    gauge.SetMaxValue(0);
    EXPECT_EQ(gauge.PercentDone(), 0); // an empty range
    // A minimum of 1 above the maximum 0 would turn the range and throws; -10 is allowed, and a
    // maximum of -11 below it throws in turn.
    EXPECT_THROW(gauge.SetMinValue(1), EInvalidOperation);
    gauge.SetMinValue(-10);
    EXPECT_THROW(gauge.SetMaxValue(-11), EInvalidOperation);
    // Clamped up to the minimum, -10.
    gauge.SetProgress(-20);
    EXPECT_EQ(gauge.Progress(), -10);

    gauge.BeginLoading(); // a resource may set the maximum first
    gauge.SetMinValue(5);
    // A minimum of 5 above the maximum 0 raises no error while loading and is kept after
    // EndLoading.
    gauge.EndLoading();
    EXPECT_EQ(gauge.MinValue(), 5);
}

TEST(Gauge, FillsItsShareInTheForeColourWithAReadablePercentage)
{
    TGauge gauge(nullptr);
    // One-pixel border, interior x 1 to 100: 50 of 200 is 25 percent, so columns 1 to 25 are navy
    // and column 26 is white.
    gauge.SetBounds(0, 0, 102, 20);
    gauge.SetForeColor(clNavy);
    gauge.SetMaxValue(200);
    gauge.SetProgress(50);
    auto b = Picture(gauge);
    EXPECT_EQ(b->Canvas()->Pixels(0, 0), clBlack); // the single border
    EXPECT_EQ(b->Canvas()->Pixels(1, 1), clNavy);
    EXPECT_EQ(b->Canvas()->Pixels(25, 1), clNavy);
    EXPECT_EQ(b->Canvas()->Pixels(26, 1), clWhite);
    // "25%" in the middle: navy ink on the white part only.
    EXPECT_GT(CountInk(*b, Rect(30, 2, 100, 18)), 10);

    gauge.SetProgress(200);
    gauge.SetShowText(false);
    b = Picture(gauge);
    EXPECT_EQ(CountInk(*b, Rect(1, 1, 101, 19), clNavy), 0);

    // Vertical, half the range fills from the bottom: y=17 is navy while y=2 stays white.
    gauge.SetKind(gkVerticalBar);
    gauge.SetProgress(100);
    b = Picture(gauge);
    EXPECT_EQ(b->Canvas()->Pixels(50, 2), clWhite);
    EXPECT_EQ(b->Canvas()->Pixels(50, 17), clNavy);
}

TEST(Panels, GroupBoxAndPanelFrameTheirArea)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto *panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 200, 100);
    panel->SetCaption("");
    auto *group = new TGroupBox(&form);
    group->SetParent(panel);
    group->SetBounds(10, 10, 120, 80);
    group->SetCaption("  Info panel  ");
    auto b = Picture(form);
    // Resolved to RGB so they compare with bitmap pixels.
    const TColor light = ColorToRGB(clBtnHighlight), dark = ColorToRGB(clBtnShadow);
    EXPECT_EQ(b->Canvas()->Pixels(0, 50), light); // raised panel
    EXPECT_EQ(b->Canvas()->Pixels(199, 50), dark);
    // The group's left edge at x=10 is a dark line with a light one beside it at x=11.
    EXPECT_EQ(b->Canvas()->Pixels(10, 60), dark); // etched group frame
    EXPECT_EQ(b->Canvas()->Pixels(11, 60), light);
    // The caption interrupts the top edge of the frame.
    const int edge = 10 + group->Canvas()->TextHeight("0") / 2 - 1;
    EXPECT_EQ(b->Canvas()->Pixels(100, edge), dark);
    EXPECT_NE(b->Canvas()->Pixels(20, edge), dark);
}

TEST(Image, ShowsItsPictureAndItsParentAroundIt)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 40, 40);
    form.SetColor(clGreen);
    auto *image = new TImage(&form);
    image->SetParent(&form);
    image->SetBounds(0, 0, 40, 40);
    image->Picture()->SetSize(10, 10);
    image->Picture()->Canvas()->Brush()->SetColor(clRed);
    image->Picture()->Canvas()->FillRect(Rect(0, 0, 10, 10));
    // Centred in 40 by 40, the 10 by 10 picture starts at (40-10)/2 = 15, so (20,20) is red and
    // (2,2) shows the form's green; stretched, it fills the whole image.
    image->SetCenter(true);
    auto b = Picture(form);
    EXPECT_EQ(b->Canvas()->Pixels(20, 20), clRed);
    EXPECT_EQ(b->Canvas()->Pixels(2, 2), clGreen);
    image->SetStretch(true);
    b = Picture(form);
    EXPECT_EQ(b->Canvas()->Pixels(2, 2), clRed);
}
