/*
 * Exercises the control layer's painting, mouse and keyboard routing, focus, captions, fonts, size
 * notifications, modal runs and free notifications. Two local controls serve as probes: TSquare
 * paints a known red patch and counts its paints, and TProbe writes each event it receives into a
 * shared string log as its name followed by the event. A case then compares the log with the exact
 * order it expects, clearing the log between steps so that each comparison covers one step only.
 * Several cases show forms or run an event loop, so they rely on the QApplication that the test
 * entry creates before any case runs.
 */
#include "Forms.h"
#include "Pixels.h"
#include "Watchdog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Paints a red square at (1, 1) and counts paints.
class TSquare : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    // Incremented by each Paint, so a case can tell a repaint made during the call from one that
    // is deferred.
    int Paints = 0;

protected:
    void Paint() override
    {
        ++Paints;
        Canvas()->Brush()->SetColor(clRed);
        // Fills from local (1,1) on the control's own canvas; a square placed at (5,2) therefore
        // shows red at form pixel (6,3) and leaves its own corner, form (5,2), to the parent's
        // colour.
        Canvas()->FillRect(Rect(1, 1, 3, 3));
    }
};

// A focusable control that records what reaches it.
class TProbe : public TCustomControl {
public:
    // Log may be null: Note then records nothing, so probes that only serve as focus or paint
    // targets can leave it out.
    explicit TProbe(TComponent *Owner, std::vector<std::string> *Log = nullptr)
        : TCustomControl(Owner), Log(Log)
    {
        // The tab stop makes the probe a target of Tab and Shift+Tab in the focus cases.
        SetTabStop(true);
    }
    std::vector<std::string> *Log;
    TWinControl *LastFocused = nullptr;
    int FocusChanges = 0;
    int Sizes = 0;
    // When set, CMDialogKey claims Return, which lets a case check that a sibling is offered the
    // key before the focused control's KeyDown.
    bool TakesReturn = false;
    bool Loads = false;

    // Reached on every probe when focus moves, not only on the one gaining or losing it; the count
    // and the last target let a case check that broadcast.
    void CMFocusChanged(TWinControl *Focused) override
    {
        ++FocusChanges;
        LastFocused = Focused;
    }
    void CMDialogKey(TCMDialogKey &Message) override
    {
        if (TakesReturn && Message.CharCode == VK_RETURN) {
            Note("dialogkey");
            // A nonzero Result marks the key as taken, so the focused control gets no KeyDown for
            // it.
            Message.Result = 1;
        }
    }
    void CMDialogChar(TCMDialogKey &Message) override
    {
        // Clicks only when the character matches the caption's accelerator, the probe can take
        // focus, and it either has focus already or Alt is held; so 'o' alone does nothing to an
        // unfocused probe while Alt+'o' clicks it.
        if (IsAccel(static_cast<char>(Message.CharCode), Caption()) && CanFocus() &&
            (Focused() || (Message.Shift & ssAlt))) {
            Click();
            Message.Result = 1;
        }
    }
    void WMSize(int W, int H) override
    {
        ++Sizes;
        Note("size " + std::to_string(W) + "x" + std::to_string(H));
        TCustomControl::WMSize(W, H);
    }
    void Click() override
    {
        Note("click");
        TCustomControl::Click();
    }

protected:
    // Records the call instead of passing it on, so a case can see that EndLoading reached the
    // control.
    void Loaded() override { Loads = true; }
    void MouseUp(TMouseButton B, TShiftState S, int X, int Y) override
    {
        Note("up");
        TCustomControl::MouseUp(B, S, X, Y);
    }
    void KeyDown(uint16_t &Key, TShiftState Shift) override
    {
        Note("keydown " + std::to_string(Key));
        TCustomControl::KeyDown(Key, Shift);
    }
    void DoEnter() override { Note("enter"); }
    void DoExit() override { Note("exit"); }

private:
    void Note(const std::string &Text)
    {
        if (Log)
            Log->push_back(Name() + " " + Text);
    }
};

} // namespace

// The form is never shown: PaintTo renders it and its child at their bounds into a 20 by 10 white
// bitmap.
TEST(Controls, PaintToRendersControlsAndChildrenWithoutAScreen)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 20, 10);
    form.SetColor(clBlue);
    auto *square = new TSquare(&form);
    square->SetParent(&form);
    square->SetBounds(5, 2, 4, 4);
    auto b = WhiteBitmap(20, 10);
    form.PaintTo(b->Canvas(), 0, 0);
    EXPECT_EQ(b->Canvas()->Pixels(6, 3), clRed);
    EXPECT_EQ(b->Canvas()->Pixels(5, 2), clBlue); // the square shows its parent around the red
    EXPECT_EQ(b->Canvas()->Pixels(0, 0), clBlue);
    EXPECT_EQ(square->Color(), clBlue); // ParentColor

    // Plain Qt widgets may live among the controls without being taken for one.
    new QWidget(&form);
    // Painting again after a colour change shows that the plain QWidget neither disturbs the paint
    // nor counts among Controls().
    form.SetColor(clGreen);
    form.PaintTo(b->Canvas(), 0, 0);
    EXPECT_EQ(b->Canvas()->Pixels(5, 2), clGreen);
    EXPECT_EQ(form.Controls().size(), 1u);
}

// Repaint paints during the call; Invalidate only marks the control, and the paint waits for
// Update.
TEST(Controls, RepaintPaintsAtOnceInvalidateLater)
{
    TSquare square(nullptr);
    square.SetBounds(0, 0, 4, 4);
    square.Repaint();
    EXPECT_EQ(square.Paints, 1);
    EXPECT_EQ(square.Canvas()->Pixels(1, 1), clRed);
    square.Invalidate();
    EXPECT_EQ(square.Paints, 1);
    square.Update();
    EXPECT_EQ(square.Paints, 2);
}

// A left press and release inside gives click before up; a release at x=40, outside the 30-wide
// bounds, and a right-button pair each give only up.
TEST(Controls, ClickComesOnALeftReleaseInsideBeforeMouseUp)
{
    std::vector<std::string> log;
    TForm form(nullptr);
    auto *probe = new TProbe(&form, &log);
    probe->SetName("p");
    probe->SetParent(&form);
    probe->SetBounds(0, 0, 30, 20);
    probe->HandleMouseDown(mbLeft, ssLeft, 5, 5);
    probe->HandleMouseUp(mbLeft, 0, 5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"p click", "p up"}));
    log.clear();
    probe->HandleMouseDown(mbLeft, ssLeft, 5, 5);
    probe->HandleMouseUp(mbLeft, 0, 40, 5);
    probe->HandleMouseDown(mbRight, ssRight, 5, 5);
    probe->HandleMouseUp(mbRight, 0, 5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"p up", "p up"}));
}

// SetName copies into the caption here; once SetCaption has given a different caption, a later
// name is no longer copied.
TEST(Controls, NameBecomesCaptionOnlyOutsideLoading)
{
    TForm form(nullptr);
    TProbe a(&form), b(&form);
    a.SetName("dxButton1");
    EXPECT_EQ(a.Caption(), "dxButton1");
    a.SetCaption("OK");
    a.SetName("dxButton2");
    EXPECT_EQ(a.Caption(), "OK");
    // A name set between BeginLoading and EndLoading stays out of the caption, and EndLoading
    // calls Loaded, which the probe records.
    b.BeginLoading();
    b.SetName("dxButton3");
    b.EndLoading();
    EXPECT_EQ(b.Caption(), "");
    EXPECT_TRUE(b.Loads);
    TProbe c(&form);
    c.SetControlStyle(c.ControlStyle() & ~csSetCaption);
    c.SetName("DSSimpleLed1");
    EXPECT_EQ(c.Caption(), "");
}

// The child reads the form's font while ParentFont holds; setting its own font size clears
// ParentFont, after which it keeps Verdana while the form moves on to Arial.
TEST(Controls, ParentFontFollowsUntilOwnFontIsSet)
{
    TForm form(nullptr);
    TProbe child(&form);
    child.SetParent(&form);
    form.Font()->SetName("Verdana");
    EXPECT_EQ(child.Font()->Name(), "Verdana");
    EXPECT_TRUE(child.ParentFont());
    child.Font()->SetSize(12);
    EXPECT_FALSE(child.ParentFont());
    form.Font()->SetName("Arial");
    EXPECT_EQ(child.Font()->Name(), "Verdana");
}

TEST(Forms, FocusChangesReachEveryControlInOrder)
{
    std::vector<std::string> log;
    TForm form(nullptr);
    auto *a = new TProbe(&form, &log);
    auto *b = new TProbe(&form, &log);
    a->SetName("a");
    b->SetName("b");
    a->SetParent(&form);
    b->SetParent(&form);
    form.ShowForm();
    ASSERT_TRUE(a->CanFocus());
    a->SetFocus();
    EXPECT_TRUE(a->Focused());
    EXPECT_EQ(form.ActiveControl(), a);
    // b neither gained nor lost focus, yet it heard of the change, exactly once.
    EXPECT_EQ(b->LastFocused, a);
    EXPECT_EQ(b->FocusChanges, 1);
    log.clear();
    // Tab from a moves focus to b, with a's exit logged before b's enter; Shift+Tab from b then
    // returns focus to a.
    a->HandleKeyDown(VK_TAB, 0);
    EXPECT_EQ(form.ActiveControl(), b);
    EXPECT_EQ(log, (std::vector<std::string>{"a exit", "b enter"}));
    EXPECT_EQ(a->LastFocused, b);
    b->HandleKeyDown(VK_TAB, ssShift);
    EXPECT_EQ(form.ActiveControl(), a);
    b->SetEnabled(false);
    EXPECT_FALSE(b->CanFocus());
}

TEST(Forms, DialogKeysPreviewAndAccelerators)
{
    std::vector<std::string> log;
    TForm form(nullptr);
    auto *focused = new TProbe(&form, &log);
    auto *other = new TProbe(&form, &log);
    focused->SetName("f");
    other->SetName("o");
    other->SetCaption("&Odustani");
    focused->SetParent(&form);
    other->SetParent(&form);
    form.ShowForm();
    focused->SetFocus();
    log.clear();

    // Return is first offered as a dialog key to the other probe: when o claims it, f logs
    // nothing; when nothing claims it, f logs a KeyDown with VK_RETURN's code, 13.
    other->TakesReturn = true;
    focused->HandleKeyDown(VK_RETURN, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"o dialogkey"}));
    log.clear();
    other->TakesReturn = false;
    focused->HandleKeyDown(VK_RETURN, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"f keydown 13"}));
    log.clear();

    // Without Alt the accelerator clicks only a focused control.
    focused->HandleKeyPress('o');
    EXPECT_TRUE(log.empty());
    focused->HandleKeyPress('o', ssAlt);
    EXPECT_EQ(log, (std::vector<std::string>{"o click"}));
    log.clear();

    // With KeyPreview the form's OnKeyDown runs before the focused control's; zeroing Key for F3
    // keeps it from f, while F4 reaches f and logs its code, 115.
    form.KeyPreview = true;
    form.OnKeyDown = [&](TObject *, uint16_t &Key, TShiftState) {
        if (Key == VK_F3) {
            log.push_back("form F3");
            Key = 0;
        }
    };
    focused->HandleKeyDown(VK_F3, 0);
    focused->HandleKeyDown(VK_F4, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"form F3", "f keydown 115"}));
}

// Size notifications wait for the window: bounds set before ShowForm log nothing, showing logs the
// current 24x14 once, and a move that keeps the size logs nothing more.
TEST(Controls, WindowedControlsGetSizeNotificationsOnceTheirWindowExists)
{
    std::vector<std::string> log;
    TForm form(nullptr);
    auto *probe = new TProbe(&form, &log);
    probe->SetName("p");
    probe->SetBounds(0, 0, 24, 14);
    probe->SetParent(&form);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(probe->HandleAllocated());
    form.ShowForm();
    EXPECT_TRUE(probe->HandleAllocated());
    probe->SetBounds(0, 0, 26, 16);
    probe->SetBounds(3, 4, 26, 16);
    EXPECT_EQ(log, (std::vector<std::string>{"p size 24x14", "p size 26x16"}));
}

TEST(Controls, WindowRegionLimitsWhatIsPainted)
{
    TForm form(nullptr);
    auto *probe = new TProbe(&form);
    probe->SetParent(&form);
    probe->SetBounds(0, 0, 10, 10);
    probe->SetColor(clRed);
    // The ellipse spans the full 10 by 10 bounds, so the probe's corner falls outside it and its
    // centre inside.
    TRegion round = CreateEllipticRgn(0, 0, 10, 10);
    probe->SetWindowRgn(&round);
    auto b = WhiteBitmap(12, 12);
    // At offset (1,1), bitmap (1,1) is the probe's corner and stays white, while (6,6) is local
    // (5,5), inside the ellipse, and turns red.
    probe->PaintTo(b->Canvas(), 1, 1);
    EXPECT_EQ(b->Canvas()->Pixels(1, 1), clWhite);
    EXPECT_EQ(b->Canvas()->Pixels(6, 6), clRed);
    // The canvas's clip region is cleared again after the regioned paint.
    EXPECT_EQ(b->Canvas()->ClipRegion(), nullptr);
}

TEST(Forms, ModalResultOrAnAcceptedCloseEndsAModalRun)
{
    TForm form(nullptr);
    TTimer timer(&form);
    // With a 5 ms timer, the third tick sets mrOk, which ends ShowModal and hides the form.
    timer.SetInterval(5);
    int ticks = 0;
    timer.OnTimer = [&](TObject *) {
        if (++ticks == 3)
            form.SetModalResult(mrOk);
    };
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(form.Visible());
    timer.SetEnabled(false);
    // Pumping events for 30 ms after disabling the timer shows that no further tick arrives once
    // it is off.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30)
        QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 3);

    // The window system asks to close: refused by OnClose, or by a handler
    // that throws, the form stays shown and its run goes on.
    std::vector<bool> shown;
    // ticks carries on from 3: the first close request (4) is refused with caNone, the second (5)
    // throws, the third (6) is accepted with caHide.
    form.OnClose = [&](TObject *, int &Action) {
        if (++ticks == 5)
            throw Exception("no");
        Action = ticks == 4 ? caNone : caHide;
    };
    timer.OnTimer = [&](TObject *) {
        // Recorded before each request is sent, so the three entries give the form's state as each
        // request arrives.
        shown.push_back(form.isVisible() && form.Visible());
        QCloseEvent request;
        QCoreApplication::sendEvent(form.windowHandle(), &request);
    };
    // Drops the exception thrown by the second request's OnClose for the length of this run only.
    Application->OnException = [](TObject *, const std::exception &) {};
    timer.SetEnabled(true);
    // An accepted close with no modal result set ends the run with mrCancel.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    timer.SetEnabled(false);
    Application->OnException = nullptr;
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(form.isVisible());
}

TEST(Forms, ClosingTheMainFormEndsTheProgramWhileAnotherWindowShows)
{
    // find stays shown throughout, so only the main form's accepted close, not the last window
    // closing, can end the event loop.
    TForm main(nullptr), find(nullptr);
    main.ShowForm();
    find.ShowForm();
    Application->MainForm = &main;
    int asked = 0;
    main.OnClose = [&](TObject *, int &Action) { Action = ++asked == 1 ? caNone : caHide; };
    // The window system asks twice; the first close is refused and the program goes on.
    TTimer timer(&find);
    timer.SetInterval(5);
    // Every 5 ms the timer asks main to close; the first ask is refused, the second accepted, and
    // exec then returns 0.
    timer.OnTimer = [&](TObject *) {
        QCloseEvent request;
        QCoreApplication::sendEvent(main.windowHandle(), &request);
    };
    {
        // Fails the case if exec has not returned within 20 seconds, rather than hanging the whole
        // run.
        TWatchdog watchdog("the program's event loop after its main form closed",
                           std::chrono::seconds(20));
        EXPECT_EQ(QApplication::exec(), 0);
    }
    Application->MainForm = nullptr;
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(find.isVisible());
}

// After StartWindowMove the form follows the pointer's travel: the cursor starts at grip (10,10),
// a left-button move to (30,15) shifts the form by (20,5), and a move after the release leaves it
// in place.
TEST(Forms, WindowFollowsThePointerWhenThePlatformCannotMoveIt)
{
    TForm form(nullptr);
    form.SetBounds(100, 100, 200, 100);
    auto *grip = new TSquare(&form);
    grip->SetParent(&form);
    grip->SetBounds(0, 0, 50, 20);
    form.ShowForm();
    QCursor::setPos(grip->mapToGlobal(QPoint(10, 10)));
    QPoint start = form.pos();
    StartWindowMove(&form);
    grip->HandleMouseMove(ssLeft, 30, 15);
    EXPECT_EQ(form.pos(), start + QPoint(20, 5));
    grip->HandleMouseUp(mbLeft, 0, 30, 15);
    grip->HandleMouseMove(0, 40, 15);
    EXPECT_EQ(form.pos(), start + QPoint(20, 5));
}

// FreeNotification links two components so that whichever is destroyed first tells the other with
// opRemove.
TEST(Components, FreeNotificationTellsWhicheverSideOutlivesTheOther)
{
    struct TWatcher : TComponent {
        using TComponent::TComponent;
        std::vector<TComponent *> Removed;
        void Notification(TComponent *AComponent, TOperation Operation) override
        {
            if (Operation == opRemove)
                Removed.push_back(AComponent);
        }
    };
    TWatcher watcher(nullptr);
    auto *a = new TWatcher(nullptr);
    auto *b = new TComponent(nullptr);
    a->FreeNotification(&watcher);
    b->FreeNotification(&watcher);
    // Registering the same pair twice still gives a single notification when b is deleted.
    b->FreeNotification(&watcher);
    delete b;
    EXPECT_EQ(watcher.Removed, (std::vector<TComponent *>{b}));
    // Once the link is removed, deleting a tells the watcher nothing, so the count stays at one.
    a->RemoveFreeNotification(&watcher);
    delete a;
    EXPECT_EQ(watcher.Removed.size(), 1u);

    // The watcher goes first: the other side hears of it and no longer calls back.
    auto *early = new TWatcher(nullptr);
    TWatcher late(nullptr);
    // Deleting early notifies late, whose single entry is early.
    late.FreeNotification(early);
    delete early;
    EXPECT_EQ(late.Removed.size(), 1u);
}
