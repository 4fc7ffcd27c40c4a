/*
 * Builds a rich edit control on a Qt text view. TRichEditFace passes each mouse event to the
 * control only after Qt has handled it. TRichEdit maps read-only, scroll bars, wrapping,
 * selection, search and line/character lookups onto the view's document. Positions are offsets
 * into the document's raw text, where a paragraph or line separator counts as one character and
 * ends a line. The view's signals reach NoteSelection and Change, which raise OnSelectionChange
 * and OnChange. TRichEditStrings lists those lines and loads or saves files as RTF or plain text,
 * skipping a reload when the same data is still shown unedited.
 */
#include "RichEdit.h"

#include "Files.h"
#include "Forms.h"
#include "Rtf.h"
#include "Text.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace {

bool IsLineBreak(QChar Ch)
{
    return Ch == QChar::ParagraphSeparator || Ch == QChar::LineSeparator;
}

// Where each line starts in the raw text.
std::vector<int> LineStarts(const QString &Raw)
{
    std::vector<int> starts;
    if (Raw.isEmpty())
        return starts;
    starts.push_back(0);
    for (int i = 0; i < Raw.size(); ++i)
        if (IsLineBreak(Raw[i]))
            starts.push_back(i + 1);
    return starts;
}

bool IsWordCharacter(QChar Ch)
{
    return Ch.isLetterOrNumber() || Ch == '_';
}

std::string SystemError()
{
    return std::strerror(errno);
}

} // namespace

// The Qt text view as the control's face: the control sees the mouse after
// the view has moved the caret, as the platform's control reports a click
// after placing its caret.
class TRichEditFace : public QTextEdit {
public:
    explicit TRichEditFace(TRichEdit &Owner) : FOwner(Owner) {}

protected:
    void mousePressEvent(QMouseEvent *Event) override
    {
        // The base handler runs first, so the caret and selection are already updated when the
        // control sees the event.
        QTextEdit::mousePressEvent(Event);
        Deliver(Event);
    }
    void mouseDoubleClickEvent(QMouseEvent *Event) override
    {
        QTextEdit::mouseDoubleClickEvent(Event);
        Deliver(Event);
    }
    void mouseMoveEvent(QMouseEvent *Event) override
    {
        QTextEdit::mouseMoveEvent(Event);
        Deliver(Event);
        // The view's own cursor (an I-beam) yields to one the program set.
        if (FOwner.Cursor() == crDefault)
            viewport()->setCursor(Qt::IBeamCursor);
        else
            viewport()->setCursor(FOwner.cursor());
    }
    void mouseReleaseEvent(QMouseEvent *Event) override
    {
        QTextEdit::mouseReleaseEvent(Event);
        Deliver(Event);
    }

private:
    void Deliver(const QMouseEvent *Event)
    {
        // Event positions are in viewport coordinates and are mapped into the control's own
        // coordinates.
        FOwner.HandleQtMouseEvent(*Event, viewport()->mapTo(&FOwner, Event->position().toPoint()));
    }

    TRichEdit &FOwner;
};

TRichEdit::TRichEdit(TComponent *AOwner)
    : TWidgetControl(AOwner, new TRichEditFace(*this)), FEditor(static_cast<QTextEdit *>(Face()))
{
    // The view keeps the mouse itself while a selection is dragged.
    SetControlStyle(ControlStyle() & ~csCaptureMouse);
    SetTabStop(true);
    FEditor->setAcceptRichText(false);
    FEditor->setContextMenuPolicy(Qt::NoContextMenu);
    // Undo is off, so the document keeps no edit history.
    FEditor->document()->setUndoRedoEnabled(false);
    SetScrollBars(ssNone);
    // One caret move can raise both signals; NoteSelection drops the repeat.
    const auto noteSelection = [this] { Guarded(this, [this] { NoteSelection(); }); };
    QObject::connect(FEditor, &QTextEdit::cursorPositionChanged, FEditor, noteSelection);
    QObject::connect(FEditor, &QTextEdit::selectionChanged, FEditor, noteSelection);
    QObject::connect(FEditor, &QTextEdit::textChanged, FEditor,
                     [this] { Guarded(this, [this] { Change(); }); });
    // Any content change, including the reads inside LoadFromFile, clears this flag; LoadFromFile
    // sets it again only after its read.
    QObject::connect(FEditor->document(), &QTextDocument::contentsChanged, FEditor,
                     [this] { FLoadedIntact = false; });
    SetBounds(0, 0, 185, 89);
}

TRichEdit::~TRichEdit()
{
    // The face's signals must not reach a control being torn down.
    QObject::disconnect(FEditor, nullptr, FEditor, nullptr);
}

bool TRichEdit::ReadOnly() const
{
    return FEditor->isReadOnly();
}

void TRichEdit::SetReadOnly(bool Value)
{
    FEditor->setReadOnly(Value);
    // Read-only text keeps a caret the keys can move and select with.
    if (Value)
        FEditor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TRichEdit::SetScrollBars(TScrollStyle Value)
{
    FScrollBars = Value;
    const bool vertical = Value == ssVertical || Value == ssBoth;
    const bool horizontal = Value == ssHorizontal || Value == ssBoth;
    // AlwaysOn shows a bar even when nothing scrolls; ssNone hides both.
    FEditor->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FEditor->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
}

bool TRichEdit::WordWrap() const
{
    return FEditor->lineWrapMode() != QTextEdit::NoWrap;
}

void TRichEdit::SetWordWrap(bool Value)
{
    FEditor->setLineWrapMode(Value ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

std::string TRichEdit::Text() const
{
    // Both separator kinds become CR LF with no trailing break. For example, "a", separator, "b"
    // gives "a\r\nb".
    QString text = FEditor->document()->toRawText();
    for (QChar &ch : text)
        if (IsLineBreak(ch))
            ch = '\n';
    text.replace('\n', QStringLiteral("\r\n"));
    return ToAnsi(text);
}

int TRichEdit::GetTextLen() const
{
    // characterCount includes the document's closing paragraph separator; removing it gives 0 for
    // an empty document.
    return FEditor->document()->characterCount() - 1;
}

int TRichEdit::SelStart() const
{
    return FEditor->textCursor().selectionStart();
}

int TRichEdit::SelLength() const
{
    const QTextCursor c = FEditor->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TRichEdit::SetSelStart(int Value)
{
    SetSelection(Value, 0);
}

void TRichEdit::SetSelLength(int Value)
{
    SetSelection(SelStart(), Value);
}

void TRichEdit::SelectAll()
{
    SetSelection(0, GetTextLen());
}

void TRichEdit::SetSelection(int Start, int Length)
{
    // Start is clamped into the text, and Length into what remains after it. For example, with 10
    // characters, Start 8 and Length 5 give 8 .. 10, and Start -3 gives 0.
    const int end = GetTextLen();
    const int from = std::clamp(Start, 0, end);
    const int to = from + std::clamp(Length, 0, end - from);
    QTextCursor c(FEditor->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    FEditor->setTextCursor(c);
    FEditor->ensureCursorVisible();
    // NoteSelection runs directly as well, so a report comes at most once even when the signals
    // also fire.
    NoteSelection();
}

std::string TRichEdit::SelText() const
{
    // Breaks are mapped one character for one: a paragraph break becomes a lone '\r' and a line
    // break '\v', so offsets stay aligned with SelStart.
    QString text = FEditor->textCursor().selectedText();
    for (QChar &ch : text)
        if (ch == QChar::ParagraphSeparator)
            ch = '\r';
        else if (ch == QChar::LineSeparator)
            ch = '\v';
    return ToAnsi(text);
}

int TRichEdit::FindText(const std::string &SearchStr, int StartPos, int Length,
                        TSearchTypes Options) const
{
    const QString needle = FromAnsi(SearchStr);
    const QString raw = FEditor->document()->toRawText();
    // Gives -1 for an empty search string, a start outside 0 .. text length, or a length of zero
    // or less.
    if (needle.isEmpty() || StartPos < 0 || StartPos > raw.size() || Length <= 0)
        return -1;
    // A match must end at or before this point. For example, StartPos 2 and Length 5 in 6
    // characters give end 6.
    const int end = int(std::min<qsizetype>(raw.size(), qsizetype(StartPos) + Length));
    const Qt::CaseSensitivity cs = Options & stMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Each search resumes one character past the last hit, so overlapping matches are tried.
    for (qsizetype at = raw.indexOf(needle, StartPos, cs); at >= 0 && at + needle.size() <= end;
         at = raw.indexOf(needle, at + 1, cs)) {
        if (Options & stWholeWord) {
            // A neighbour that is a letter, digit or underscore rejects the match, even when it
            // lies outside the search window.
            const bool before = at > 0 && IsWordCharacter(raw[at - 1]);
            const bool after =
                at + needle.size() < raw.size() && IsWordCharacter(raw[at + needle.size()]);
            if (before || after)
                continue;
        }
        return int(at);
    }
    return -1;
}

int TRichEdit::CharFromPos(int X, int Y) const
{
    // Control coordinates become viewport coordinates, the space cursorForPosition works in.
    const QPoint p = FEditor->viewport()->mapFrom(this, QPoint(X, Y));
    return FEditor->cursorForPosition(p).position();
}

int TRichEdit::LineFromChar(int Position) const
{
    const std::vector<int> starts = LineStarts(FEditor->document()->toRawText());
    const auto after = std::upper_bound(starts.begin(), starts.end(), Position);
    return after == starts.begin() ? 0 : int(after - starts.begin()) - 1;
}

int TRichEdit::LineIndex(int Line) const
{
    const std::vector<int> starts = LineStarts(FEditor->document()->toRawText());
    // A line outside 0 .. Count - 1 gives -1.
    return Line >= 0 && std::size_t(Line) < starts.size() ? starts[std::size_t(Line)] : -1;
}

TPoint TRichEdit::CaretPos() const
{
    const int position = FEditor->textCursor().position();
    const int line = LineFromChar(position);
    // The column is the offset from the line's start. max turns the -1 of an empty document into
    // column = position.
    return TPoint{position - std::max(0, LineIndex(line)), line};
}

void TRichEdit::NoteSelection()
{
    const int start = SelStart();
    const int length = SelLength();
    // Unchanged start and length raise no event.
    if (start == FLastStart && length == FLastLength)
        return;
    FLastStart = start;
    FLastLength = length;
    SelectionChange();
}

void TRichEdit::SelectionChange()
{
    if (OnSelectionChange)
        OnSelectionChange(this);
}

void TRichEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------- Lines

int TRichEditStrings::Count() const
{
    return int(LineStarts(FOwner.FEditor->document()->toRawText()).size());
}

std::string TRichEditStrings::Strings(int Index) const
{
    const QString raw = FOwner.FEditor->document()->toRawText();
    const std::vector<int> starts = LineStarts(raw);
    if (Index < 0 || std::size_t(Index) >= starts.size())
        return {};
    const int from = starts[std::size_t(Index)];
    // A line ends just before the separator that precedes the next start; the last line runs to
    // the end of the text.
    const int to = std::size_t(Index) + 1 < starts.size() ? starts[std::size_t(Index) + 1] - 1
                                                          : int(raw.size());
    return ToAnsi(raw.mid(from, to - from));
}

std::string TRichEditStrings::Text() const
{
    std::string text;
    // Every line is followed by CR LF, the last one too, so one line "a" gives "a\r\n", unlike
    // TRichEdit::Text.
    for (int i = 0, n = Count(); i < n; ++i)
        text += Strings(i) + "\r\n";
    return text;
}

void TRichEditStrings::Clear()
{
    FOwner.FEditor->clear();
}

void TRichEditStrings::Add(const std::string &Line)
{
    QTextCursor c(FOwner.FEditor->document());
    c.movePosition(QTextCursor::End);
    // A paragraph break is added only after existing text, so the first Add to an empty document
    // fills its one empty paragraph.
    if (!FOwner.FEditor->document()->isEmpty())
        c.insertBlock();
    c.insertText(FromAnsi(Line));
}

void TRichEditStrings::LoadFromFile(const std::string &FileName)
{
    std::string data;
    bool opened = false;
    if (!ReadRegularFile(FileName, data, std::string::npos, nullptr, &opened)) {
        // opened tells an open failure from a read failure.
        if (!opened)
            throw EFOpenError("Cannot open file \"" + FileName + "\". " + SystemError());
        throw EStreamError("Stream read error");
    }
    {
        // One change and one selection report for the whole load.
        const QSignalBlocker quiet(FOwner.FEditor);
        QTextDocument &doc = *FOwner.FEditor->document();
        // Data is parsed as RTF only when it looks like RTF and PlainText is off; otherwise it is
        // read as plain text.
        const bool rich = IsRtf(data) && !FOwner.PlainText;
        // The document is rebuilt unless the same data, read the same way, was loaded last and has
        // not been edited since.
        if (!FOwner.FLoadedIntact || rich != FOwner.FLoadedRich || data != FOwner.FLoadedData) {
            if (rich)
                ReadRtf(data, doc);
            else
                ReadPlainText(data, doc);
            FOwner.FLoadedData = std::move(data);
            FOwner.FLoadedRich = rich;
            FOwner.FLoadedIntact = true;
        }
        // The caret and scroll position are reset even when the reread is skipped.
        FOwner.FEditor->setTextCursor(QTextCursor(&doc));
        FOwner.FEditor->verticalScrollBar()->setValue(0);
        FOwner.FEditor->horizontalScrollBar()->setValue(0);
    }
    // With the blocker gone, one OnChange and at most one selection report follow.
    FOwner.Change();
    FOwner.NoteSelection();
}

void TRichEditStrings::SaveToFile(const std::string &FileName) const
{
    // With PlainText set, the Lines text is saved, with CR LF after every line; otherwise the
    // document is saved as RTF.
    const std::string rtf = FOwner.PlainText ? Text() : WriteRtf(*FOwner.FEditor->document());
    bool begun = false;
    if (!ReplaceFile(FileName, rtf, &begun)) {
        // When writing never began, the file could not be created; a later failure is a write
        // error.
        if (!begun)
            throw EFCreateError("Cannot create file \"" + FileName + "\". " + SystemError());
        throw EStreamError("Stream write error: \"" + FileName + "\". " + SystemError());
    }
}
