// The native controls on the toolkit: the tool bar and its buttons, the line edit and the memo
// behind the EM_* messages, and the date picker.
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>
#include <vector>

#include "platform/backend/qt/QtWindowSystem.h"

namespace qtbackend {

// A press on the arrow of a drop-down tool button goes to the tool bar's control as
// CN_NOTIFY TBN_DROPDOWN; the rest of the button runs its action as before.
class TDropDownArrow : public QObject {
public:
    TDropDownArrow(QToolButton* button, QToolBar* bar, TMenuItem* item) : QObject(button), FBar(bar), FItem(item) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (!button || e->type() != QEvent::MouseButtonPress) return false;
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton || !ArrowRect(button).contains(me->position().toPoint())) return false;
        TWindowHandle* h = FBar ? HandleOf(FBar) : nullptr;
        if (!h || !h->Control) return true;
        TWinControl* bar = h->Control;
        TNMToolBar info{{bar, 0, TBN_DROPDOWN}, FItem};
        TMessage m{CN_NOTIFY, 0, reinterpret_cast<std::intptr_t>(&info), 0};
        CallProtected(bar, [&] { bar->MainWndProc(m); });
        return true;
    }

private:
    static QRect ArrowRect(QToolButton* button)
    {
        QStyleOptionToolButton opt;
        opt.initFrom(button);
        opt.rect = button->rect();
        opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        opt.features = QStyleOptionToolButton::MenuButtonPopup;
        return button->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, button);
    }
    QPointer<QToolBar> FBar;
    TMenuItem* FItem;
};

// The picture of one tool button: the button takes its action's icon again whenever the action
// changes, so the picture is put back after each change.
class TButtonPicture : public QObject {
public:
    TButtonPicture(QToolButton* button, const QIcon& icon) : QObject(button), FIcon(icon) { Apply(button); }
    void SetIcon(QToolButton* button, const QIcon& icon)
    {
        FIcon = icon;
        Apply(button);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (!button || e->type() != QEvent::ActionChanged) return false;
        static_cast<QObject*>(button)->event(e);
        Apply(button);
        return true;
    }

private:
    void Apply(QToolButton* button)
    {
        button->setIcon(FIcon);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    QIcon FIcon;
};

// The pointer leaving a tool button takes the button's hint back: the application's hint is
// empty until the pointer rests on something else that has one.
class THintOnLeave : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Leave) MenuItemSelected(nullptr);
        return false;
    }
};

// The arrow and the picture of a tool button: the objects are the button's children and go
// with it; the table forgets the button when it goes.
TQtWindowSystem::TToolButtonParts& TQtWindowSystem::PartsOf(QToolButton* button)
{
    auto [it, added] = FToolButtonParts.try_emplace(button);
    if (added) QObject::connect(button, &QObject::destroyed, [this, button] { FToolButtonParts.erase(button); });
    return it->second;
}

void TQtWindowSystem::AddToolButton(TWindowHandle* toolBar, TMenuItem* item)
{
    if (auto* t = qobject_cast<QToolBar*>(toolBar->W)) {
        SyncItem(item);
        QAction* action = MenuData(item)->Action;
        t->addAction(action);
        if (QWidget* button = t->widgetForAction(action)) button->installEventFilter(new THintOnLeave(button));
    }
}

TRect TQtWindowSystem::ToolButtonRect(TWindowHandle* toolBar, TMenuItem* item)
{
    QWidget* b = ToolButton(toolBar, item);
    if (!b) return {};
    QRect r = b->geometry();
    return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

bool TQtWindowSystem::ToolButtonEnabled(TWindowHandle* toolBar, TMenuItem* item)
{
    QWidget* b = ToolButton(toolBar, item);
    return b && b->isEnabled();
}

void TQtWindowSystem::SetToolButtonDropDown(TWindowHandle* toolBar, TMenuItem* item, bool dropDown)
{
    auto* button = qobject_cast<QToolButton*>(ToolButton(toolBar, item));
    if (!button) return;
    button->setPopupMode(dropDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    TToolButtonParts& parts = PartsOf(button);
    if (dropDown && !parts.Arrow) {
        parts.Arrow = new TDropDownArrow(button, qobject_cast<QToolBar*>(toolBar->W), item);
        button->installEventFilter(parts.Arrow);
    }
    if (!dropDown && parts.Arrow) delete parts.Arrow;
    button->updateGeometry();
}

void TQtWindowSystem::SetToolButtonPicture(TWindowHandle* toolBar, TMenuItem* item, TBitmap* picture,
                                           TBitmap* disabledPicture, TBitmap* picture2x, TBitmap* disabledPicture2x)
{
    auto* button = qobject_cast<QToolButton*>(ToolButton(toolBar, item));
    if (!button) return;
    TToolButtonParts& parts = PartsOf(button);
    if (!picture) {
        delete parts.Picture;
        button->setIcon(button->defaultAction() ? button->defaultAction()->icon() : QIcon());
        button->setToolButtonStyle(qobject_cast<QToolBar*>(toolBar->W)->toolButtonStyle());
        return;
    }
    const QIcon icon = PictureIcon(picture, disabledPicture, picture2x, disabledPicture2x);
    // The buttons fit the pictures of the bar's list rather than the style's larger icon size.
    qobject_cast<QToolBar*>(toolBar->W)->setIconSize(QSize(picture->Width(), picture->Height()));
    if (parts.Picture) {
        parts.Picture->SetIcon(button, icon);
    } else {
        parts.Picture = new TButtonPicture(button, icon);
        button->installEventFilter(parts.Picture);
    }
}

// A memo's text keeps every character it is given: only CR LF breaks its lines.  A carriage
// return or a line feed alone, and the other characters the document would take for the end of a
// paragraph, stand in the document as an invisible character of their own kind (deprecated
// format controls, which show nothing) in the format of the text around it: a text of many of
// them is laid out and read back as fast as another text of its length.  Only the text the
// program puts in holds stand-ins: it is marked by an object type of its own, which the toolkit
// leaves out of what is typed or committed (the memo's paste and drop are the program's), and
// those invisible characters given in it, typed or committed are themselves.  While the document
// holds none of those (OthersStandIns), its text is read back without looking at formats.
namespace {
constexpr int ProgramTextObject = QTextFormat::UserObject + 1;
constexpr char OthersStandIns[] = "othersStandIns";   // a property of the document
bool gProgramsChange = false;   // the program changes a document, and tells of those it gives itself
constexpr char16_t Breaks[] = {u'\r', u'\n', 0x2029, 0xFDD0, 0xFDD1};
constexpr char16_t FirstStandIn = 0x206A;   // U+206A to U+206E, one for each of Breaks in turn

int BreakIndex(QChar c)
{
    const char16_t* at = std::find(std::begin(Breaks), std::end(Breaks), c.unicode());
    return at == std::end(Breaks) ? -1 : int(at - std::begin(Breaks));
}

int StandInIndex(QChar c)
{
    const int index = c.unicode() - FirstStandIn;
    return index >= 0 && index < int(std::size(Breaks)) ? index : -1;
}

qsizetype NextStandIn(QStringView t, qsizetype from)
{
    while (from < t.size() && StandInIndex(t[from]) < 0) ++from;
    return from;
}

// A text holding no stand-in as the document holds it: a paragraph's end for each CR LF, a
// stand-in for each other character that would end one.
QString DocumentText(QStringView t)
{
    QString doc;
    doc.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') {
            doc += u'\n';
            ++i;
            continue;
        }
        const int lone = BreakIndex(t[i]);
        doc += lone < 0 ? t[i] : QChar(char16_t(FirstStandIn + lone));
    }
    return doc;
}

// A piece of the document's raw text, its paragraph ends as CR LF and, where the piece is the
// program's text, its stand-ins as the characters they stand for.
void AppendMemoText(QString& text, QStringView raw, bool programs)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const int standIn = programs ? StandInIndex(raw[i]) : -1;
        if (standIn < 0 && raw[i] != QChar::ParagraphSeparator) continue;
        text += raw.mid(from, i - from);
        if (standIn < 0) text += u"\r\n";
        else text += QChar(Breaks[standIn]);
        from = i + 1;
    }
    text += raw.mid(from);
}

// A character format as a text's, not marked as the program's.
QTextCharFormat TextFormat(QTextCharFormat format)
{
    format.setObjectType(QTextFormat::NoObject);
    return format;
}

// Puts the text in at the cursor, in place of its selection, as the program's in the format of
// the text there: marked, but for each run of stand-ins' characters given in it.  One edit,
// undone at once and told as one change.
void InsertMemoText(QTextCursor& cursor, QStringView t)
{
    const QScopedValueRollback programs(gProgramsChange, true);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QTextCharFormat given = TextFormat(cursor.charFormat());
    QTextCharFormat marked = given;
    marked.setObjectType(ProgramTextObject);
    for (qsizetype from = 0; from < t.size();) {
        const qsizetype at = NextStandIn(t, from);
        if (at > from) cursor.insertText(DocumentText(t.mid(from, at - from)), marked);
        if (at == t.size()) break;
        qsizetype end = at + 1;
        while (end < t.size() && StandInIndex(t[end]) >= 0) ++end;
        cursor.insertText(t.mid(at, end - at).toString(), given);
        cursor.document()->setProperty(OthersStandIns, true);
        from = end;
    }
    cursor.endEditBlock();
}

// The spacing of a memo's lines: a fifth of its font's height between them, so that one line's
// descenders do not touch the next line's accents.
QTextBlockFormat SpacedLines(const QTextEdit* m)
{
    QTextBlockFormat spaced;
    spaced.setLineHeight((QFontMetrics(m->font()).height() + 4) / 5, QTextBlockFormat::LineDistanceHeight);
    return spaced;
}

bool Spaced(const QTextBlock& block, const QTextBlockFormat& spaced)
{
    const QTextBlockFormat format = block.blockFormat();
    return format.lineHeightType() == spaced.lineHeightType() && format.lineHeight() == spaced.lineHeight();
}
}  // namespace

// Memos count a line break as the two characters CR LF, as their text has them; the
// document has one.
int TQtWindowSystem::MemoPosToDoc(const QTextEdit* m, int pos)
{
    const QString text = m->document()->toRawText();
    int doc = 0;
    for (int win = 0; doc < text.size() && win < pos; ++doc) win += text[doc] == QChar::ParagraphSeparator ? 2 : 1;
    return doc;
}

int TQtWindowSystem::MemoPosFromDoc(const QTextEdit* m, int doc)
{
    const QString text = m->document()->toRawText();
    return doc + static_cast<int>(text.left(doc).count(QChar::ParagraphSeparator));
}

// A new text, as the toolkit sets a plain text: the history of edits gone, the document
// unmodified, the caret at its start, one change told.  The toolkit gives a new text the format
// of the character at the caret, the program's mark too: the caret is given a text's format
// first.  Its lines are spaced and wrapped as they go in, rather than laid out again after: new
// lines take the spacing of the line they are made from.
void TQtWindowSystem::SetMemoText(QTextEdit* m, const String& text)
{
    const QString t = QS(text);
    const QTextCharFormat format = TextFormat(m->currentCharFormat());
    m->setTextCursor(QTextCursor(m->document()));
    m->setCurrentCharFormat(format);
    {
        const QSignalBlocker quiet(m);
        m->setPlainText(QString());
        FitMemoWrap(m, DocumentText(t));
        QTextDocument* doc = m->document();
        doc->setProperty(OthersStandIns, false);
        const bool undo = doc->isUndoRedoEnabled();
        doc->setUndoRedoEnabled(false);
        QTextCursor cursor(doc);
        cursor.setBlockFormat(SpacedLines(m));
        InsertMemoText(cursor, t);
        doc->setUndoRedoEnabled(undo);
        doc->setModified(false);
        m->setTextCursor(QTextCursor(doc));
    }
    emit m->textChanged();
}

// Any change of the document but the program's own tells whether it may have brought a stand-in's
// character in: typed, committed, or put back by an undo.
void TQtWindowSystem::WatchMemoStandIns(QTextEdit* m)
{
    QTextDocument* doc = m->document();
    QObject::connect(doc, &QTextDocument::contentsChange, doc, [doc](int from, int, int added) {
        if (gProgramsChange || added == 0 || doc->property(OthersStandIns).toBool()) return;
        QTextCursor change(doc);
        change.setPosition(from);
        change.setPosition(std::min(from + added, doc->characterCount() - 1), QTextCursor::KeepAnchor);
        const QString text = change.selectedText();
        if (NextStandIn(text, 0) < text.size()) doc->setProperty(OthersStandIns, true);
    });
}

// The document's raw text, each stand-in as the character it stands for while every one is the
// program's; else, from the block holding the first stand-in's character on, read block by block,
// fragment by fragment (the program's marked) in those holding one.
String TQtWindowSystem::MemoText(const QTextDocument* doc)
{
    const QString raw = doc->toRawText();
    QString text;
    text.reserve(raw.size() + doc->blockCount());
    const qsizetype first = doc->property(OthersStandIns).toBool() ? NextStandIn(raw, 0) : raw.size();
    if (first == raw.size()) {
        AppendMemoText(text, raw, true);
        return VS(text);
    }
    const QList<QTextFormat> formats = doc->allFormats();
    std::vector<bool> programs(size_t(formats.size()));   // by the formats' places among the document's
    for (qsizetype i = 0; i < formats.size(); ++i) programs[size_t(i)] = formats[i].objectType() == ProgramTextObject;
    QTextBlock block = doc->findBlock(int(first));
    qsizetype done = block.position();   // of the raw text
    AppendMemoText(text, QStringView(raw).left(done), false);
    for (; block.isValid(); block = block.next()) {
        const qsizetype end = done + block.length();   // past its paragraph's end
        if (NextStandIn(QStringView(raw).mid(done, block.length()), 0) < block.length()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment piece = it.fragment();
                AppendMemoText(text, QStringView(raw).mid(done, piece.length()), programs[size_t(piece.charFormatIndex())]);
                done += piece.length();
            }
        }
        AppendMemoText(text, QStringView(raw).mid(done, end - done), false);
        done = end;
    }
    return VS(text);
}

// A memo wraps its lines at word boundaries, and a word longer than a line anywhere; a text
// holding a word of more than a thousand letters (a damaged file may give one of hundreds of
// thousands) wraps anywhere, which the toolkit lays out in time growing with the text rather than
// with the square of the word.
void TQtWindowSystem::FitMemoWrap(QTextEdit* m, QStringView text)
{
    constexpr qsizetype LongestWord = 1000;
    qsizetype word = 0;
    bool anywhere = false;
    for (const QChar c : text) {
        word = c.isSpace() ? 0 : word + 1;
        if (word > LongestWord) {
            anywhere = true;
            break;
        }
    }
    const QTextOption::WrapMode mode = anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (m->wordWrapMode() != mode) m->setWordWrapMode(mode);
}

// Spacing the lines is no edit: it leaves no undo step (the history of edits goes, as it goes
// with a new text), keeps the modified flag and tells no change.  Lines spaced already are left.
void TQtWindowSystem::SpaceMemoLines(QTextEdit* m)
{
    QTextDocument* doc = m->document();
    const QTextBlockFormat spaced = SpacedLines(m);
    QTextBlock block = doc->begin();
    while (block.isValid() && Spaced(block, spaced)) block = block.next();
    if (!block.isValid()) return;
    const QSignalBlocker quiet(m);
    const QScopedValueRollback programs(gProgramsChange, true);
    const bool modified = doc->isModified();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor all(doc);
    all.beginEditBlock();
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(spaced);
    all.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    doc->setModified(modified);
}

void TQtWindowSystem::GetEditSel(TWindowHandle* h, Integer& start, Integer& end)
{
    if (auto* e = qobject_cast<QLineEdit*>(h->W)) {
        start = end = e->cursorPosition();
        if (e->hasSelectedText()) {
            start = e->selectionStart();
            end = e->selectionEnd();
        }
    } else if (auto* m = qobject_cast<QTextEdit*>(h->W)) {
        const QTextCursor c = m->textCursor();
        start = MemoPosFromDoc(m, c.selectionStart());
        end = MemoPosFromDoc(m, c.selectionEnd());
    }
}

Integer TQtWindowSystem::EditCharFromPos(TWindowHandle* h, TPoint p)
{
    if (auto* e = qobject_cast<QLineEdit*>(h->W)) return e->cursorPositionAt(QPoint(p.X, p.Y));
    if (auto* m = qobject_cast<QTextEdit*>(h->W))
        return MemoPosFromDoc(m, m->cursorForPosition(m->viewport()->mapFrom(m, QPoint(p.X, p.Y))).position());
    return 0;
}

void TQtWindowSystem::SetEditSel(TWindowHandle* h, Integer start, Integer end)
{
    if (auto* e = qobject_cast<QLineEdit*>(h->W)) {
        const int length = static_cast<int>(e->text().size());
        if (end < 0 || end > length) end = length;
        start = std::clamp(start, 0, length);
        if (start == end) e->setCursorPosition(end);
        else e->setSelection(start, end - start);
    } else if (auto* m = qobject_cast<QTextEdit*>(h->W)) {
        const int length = static_cast<int>(m->toPlainText().size());
        const int docEnd = end < 0 ? length : MemoPosToDoc(m, end);
        QTextCursor c = m->textCursor();
        c.setPosition(MemoPosToDoc(m, std::max(start, 0)));
        c.setPosition(docEnd, QTextCursor::KeepAnchor);
        m->setTextCursor(c);
    }
}

void TQtWindowSystem::ReplaceEditSel(TWindowHandle* h, const String& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(h->W)) e->insert(QS(text));
    else if (auto* m = qobject_cast<QTextEdit*>(h->W)) {
        PutMemoText(m, QS(text));
    }
}

void TQtWindowSystem::PutMemoText(QTextEdit* m, QStringView text)
{
    QTextCursor cursor = m->textCursor();
    InsertMemoText(cursor, text);
    m->setTextCursor(cursor);
}

QString TQtWindowSystem::MemoSelectedText(const QTextEdit* m)
{
    const QTextCursor c = m->textCursor();
    const int start = MemoPosFromDoc(m, c.selectionStart());
    return QS(MemoText(m->document())).mid(start, MemoPosFromDoc(m, c.selectionEnd()) - start);
}

bool TQtWindowSystem::EditModified(TWindowHandle* h)
{
    if (auto* e = qobject_cast<QLineEdit*>(h->W)) return e->isModified();
    if (auto* m = qobject_cast<QTextEdit*>(h->W)) return m->document()->isModified();
    return false;
}

void TQtWindowSystem::SetEditModified(TWindowHandle* h, bool modified)
{
    if (auto* e = qobject_cast<QLineEdit*>(h->W)) e->setModified(modified);
    else if (auto* m = qobject_cast<QTextEdit*>(h->W)) m->document()->setModified(modified);
}

void TQtWindowSystem::SetEditOptions(TWindowHandle* h, const TEditOptions& o)
{
    const QMargins margins(o.TextMargins.Left, o.TextMargins.Top, o.TextMargins.Right, o.TextMargins.Bottom);
    // The limit of the text's length is the control's (TCustomEdit::EnteredText).
    if (auto* e = qobject_cast<QLineEdit*>(h->W)) {
        e->setReadOnly(o.ReadOnly);
        e->setFrame(o.Border);
        e->setEchoMode(o.PasswordChar ? QLineEdit::Password : QLineEdit::Normal);
        e->setStyleSheet(o.PasswordChar ? QStringLiteral("QLineEdit { lineedit-password-character: %1 }").arg(int(o.PasswordChar))
                                        : QString());
        e->setTextMargins(margins);
        const Qt::Alignment horizontal = o.Alignment == ES_RIGHT    ? Qt::AlignRight
                                         : o.Alignment == ES_CENTER ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
        e->setAlignment(horizontal | Qt::AlignVCenter);
    } else if (auto* m = qobject_cast<QTextEdit*>(h->W)) {
        m->setReadOnly(o.ReadOnly);
        m->setLineWrapMode(o.WordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        // a scroll bar's policy set again lays the memo's text out again
        const Qt::ScrollBarPolicy horizontal = o.ScrollBars & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        const Qt::ScrollBarPolicy vertical = o.ScrollBars & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        if (m->horizontalScrollBarPolicy() != horizontal) m->setHorizontalScrollBarPolicy(horizontal);
        if (m->verticalScrollBarPolicy() != vertical) m->setVerticalScrollBarPolicy(vertical);
    }
}

// The FormatDateTime date patterns as the date edit's display format: day, month and year
// fields (any case), "/" as the date separator, quoted and other text as it is.
QString TQtWindowSystem::DisplayFormat(const String& format, int depth)
{
    const QString f = QS(format);
    QString out, literal;
    auto flush = [&] {
        if (literal.isEmpty()) return;
        out += u'\'' + QString(literal).replace(u'\'', QStringLiteral("''")) + u'\'';
        literal.clear();
    };
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        qsizetype n = 1;
        while (i + n < f.size() && f[i + n].toLower() == c) ++n;
        if (c == u'"' || c == u'\'') {
            const qsizetype close = f.indexOf(f[i], i + 1);
            const qsizetype end = close < 0 ? f.size() : close;
            literal += f.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == u'd' && n >= 5 && depth == 0) {
            flush();
            out += DisplayFormat(n == 5 ? FormatSettings.ShortDateFormat : FormatSettings.LongDateFormat, 1);
        } else if (c == u'd' || c == u'm') {
            flush();
            out += QString(std::min<qsizetype>(n, 4), c == u'd' ? u'd' : u'M');
        } else if (c == u'y') {
            flush();
            out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else if (c == u'/') {
            literal += QString(n, QChar(FormatSettings.DateSeparator));
        } else {
            literal += f.mid(i, n);
        }
        i += n;
    }
    flush();
    return out;
}

QDate TQtWindowSystem::DateEpoch() { return QDate(1899, 12, 30); }

void TQtWindowSystem::SetButtonDefault(TWindowHandle* h, bool isDefault)
{
    if (auto* b = qobject_cast<QPushButton*>(h->W)) b->setDefault(isDefault);
}

void TQtWindowSystem::SetButtonGlyph(TWindowHandle* h, TBitmap* picture, TBitmap* disabledPicture)
{
    auto* b = qobject_cast<QPushButton*>(h->W);
    if (!b) return;
    if (!picture) {
        b->setIcon(QIcon());
        return;
    }
    b->setIcon(PictureIcon(picture, disabledPicture));
    b->setIconSize(QSize(picture->Width(), picture->Height()));
}

void TQtWindowSystem::SetPickerDate(TWindowHandle* h, TDateTime date, const String& format)
{
    auto* d = qobject_cast<QDateEdit*>(h->W);
    if (!d) return;
    const QSignalBlocker quiet(d);   // the program's change is no user's change
    d->setDisplayFormat(DisplayFormat(format));
    d->setDate(DateEpoch().addDays(static_cast<qint64>(date)));
}

TDateTime TQtWindowSystem::PickerDate(TWindowHandle* h)
{
    auto* d = qobject_cast<QDateEdit*>(h->W);
    return d ? static_cast<TDateTime>(DateEpoch().daysTo(d->date())) : 0;
}

QWidget* TQtWindowSystem::ToolButton(TWindowHandle* toolBar, TMenuItem* item)
{
    auto* t = qobject_cast<QToolBar*>(toolBar->W);
    auto* d = MenuData(item);
    if (!t || !d || !d->Action) return nullptr;
    if (t->layout()) t->layout()->activate();
    return t->widgetForAction(d->Action);
}

}  // namespace qtbackend
