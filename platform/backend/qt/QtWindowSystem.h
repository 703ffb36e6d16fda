#pragma once
// The window system on Qt widgets, as the back end's window files share it: the toolkit side of a
// window handle, the conversions of toolkit input into messages, and TQtWindowSystem, whose
// methods live by area in QtWindows.cpp (windows, MDI), QtEventLoop.cpp (event loop, timers, test
// input), QtNativeControls.cpp (edits, tool bar, date picker), QtMenus.cpp and QtDialogs.cpp.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QEventLoop>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionToolButton>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>
#include <map>
#include <vector>
#include <unordered_map>

#include "platform/backend/qt/QtGraphics.h"
#include "platform/backend/qt/QtSupport.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/rtl/SysFormat.h"
#include "platform/stdctrls/Edits.h"
#include "platform/stdctrls/Menus.h"
#include "platform/stdctrls/ToolBar.h"

struct TWindowHandle {
    TWinControl* Control = nullptr;
    TWindowKind Kind = TWindowKind::wkCustom;
    QPointer<QWidget> W;       // the control's own widget
    QPointer<QWidget> Outer;   // what sits in the parent: the top-level window or the MDI sub-window
    QPointer<QMainWindow> Main;
    QPointer<QMdiArea> Mdi;
    QPointer<QMdiSubWindow> Sub;
    QRect Caret;
    bool CaretVisible = false;
    QImage CaretPicture;   // null: a solid caret
    QPointer<QScrollBar> Bars[2];   // horizontal, vertical
    bool SyncingBar = false;
    bool ClosingByToolkit = false;
    // A top-level window: its frame as the form asks for it, whether it is modal, whether the
    // program maximised it (a window manager maximises only a window that offers the box), and
    // the window it belongs to (QtWindowOwners.h).
    TWindowFrame Frame;
    bool Modal = false;
    bool Maximizable = false;
    QPointer<QWidget> Owner;
    QPointer<QWidget> ModalOwner;   // the owner the layer names for the modal window
    // The corner of its frame and the window's geometry when normal, as last placed or seen while
    // it was normal and shown (the frame round a maximised window is not its normal frame), and
    // the ones seen before (QtWindows.cpp).
    struct TNormalPlace {
        QPoint Corner;
        QRect Window;
    };
    TNormalPlace NormalPlace, PlaceBefore;
    // A native window: what the control's device contexts drew over the area of it shown and the
    // last paintings showed (0x00RRGGBB, TWinControl::NotDrawnOver where nothing), kept until the
    // toolkit paints that part again.
    std::vector<Cardinal> Overlay;
    QRect OverlayArea;
};

namespace qtbackend {

extern std::unordered_map<const QObject*, TWindowHandle*> gByWidget;
extern int gEventDepth;   // toolkit events being handled by our widgets
extern bool gGrabbing;    // a window is being painted into a picture, not onto the screen

// Counts a toolkit event being handled while it lives.
struct TDepth {
    TDepth() { ++gEventDepth; }
    ~TDepth() { --gEventDepth; }
};

// The toolkit widgets of freed windows are deleted by ProcessEvents when none of its events is
// being handled, before it reports anything more: while it reports an activation change it
// still holds the window losing the activation, which the handlers of the window gaining it
// may outlive by handling what is pending.
void RetireWidget(QWidget* w);
void DeleteRetiredWidgets();

TWindowHandle* HandleOf(const QObject* o);
// The control whose window holds the widget (its own or one inside it); null for none.
TWinControl* ControlOfWidget(const QWidget* w);
// Registers the native edits' undo with the layer.
void RegisterQtEditUndo();
// Registers the shapes and inactive showing of windows with the layer.
void RegisterQtPopupWindows();
// Registers wheel turns as the toolkit's wheel events.
void RegisterQtWheelInput();
// A touchpad or a fine wheel turns by parts of a notch (120): the turns a window gets add up in
// `rest`, and the window's control hears of whole notches only, up and down as WM_MOUSEWHEEL and
// sideways as WM_MOUSEHWHEEL, each message with the widget's handling of those notches
// (`native`) as its default.
void DeliverWheel(QWidget* widget, QPoint& rest, const QWheelEvent& e,
                  const std::function<void(QWheelEvent&)>& native);
// Registers the toolkit's screens as the screen's monitors.
void RegisterQtMonitors();
// Tells the layer's top-level windows of the toolkit's theme changes.
void WatchSystemChanges();
// Registers the toolkit's style hints as the desktop's settings.
void RegisterQtDesktopSettings();
// Registers the login manager of the system bus as the session manager.
void RegisterQtSessionManager();
// The pointer coming onto a top-level window, and a press on it, tell the toolkit where the window
// is on the screen (QtScreenPlaces.cpp): a press on a window of which the window manager told
// nothing for ScreenPlacePause milliseconds at once, so that it is sought where the window is,
// else ScreenPlacePause milliseconds later where the window manager has told nothing of the window
// meanwhile.  InitQtWindows calls it once, after GatePresses.
void FollowScreenPlaces();
constexpr int ScreenPlacePause = 400;
// The widget that lost the keyboard focus last.
extern QPointer<QWidget> gFocusLost;
Cardinal MouseKeys(Qt::MouseButtons b, Qt::KeyboardModifiers m);
// The message of a press, a release, a double click or a move of the mouse.
Cardinal MouseMessage(const QMouseEvent& e);
// The window holding the mouse capture when it is another than the control and has a widget: it
// takes the control's mouse input.
TWinControl* CaptureTakingInput(const TWinControl* control);
// Asks the layer about each press where it reaches a top-level window, before the toolkit acts on
// it (QtPresses.cpp); InitQtWindows calls it once.
void GatePresses();
TShiftState ModifiersToShift(Qt::KeyboardModifiers m);
Qt::KeyboardModifiers ShiftToModifiers(Cardinal shiftKeys);
// A key's virtual key: the keypad's decimal key (with the keypad modifier) is VK_DECIMAL.
Word VkFromQt(int k, Qt::KeyboardModifiers m);
// The toolkit's key of a virtual key, and the keypad modifier it comes with (VK_DECIMAL).
int QtFromVk(Word vk);
Qt::KeyboardModifiers KeypadModifierOf(Word vk);
// The keys the desktop binds to the standard keys the edits act on, for a test: an X11 desktop's
// under the offscreen toolkit; nothing: the toolkit's own again.
void SetKeyBindings(std::function<QList<QKeySequence>(QKeySequence::StandardKey)> bindings);
QImage SurfaceImage(const TWindowSurface& s);
QCursor ToQCursor(TCursor c);
std::map<TCursor, QCursor>& CustomCursors();
// Sends the message through the control's window procedure, with the widget's own handling as
// its default.
void Deliver(TWinControl* control, TMessage& m, std::function<void(TMessage&)> native);

struct TMenuData {
    QPointer<QAction> Action;   // the item's own action (leaf items, tool buttons)
    QPointer<QMenu> Menu;       // the sub-menu of an item with sub-items
    bool ShortcutTaken = false;  // an item before it in its menu bar has its shortcut: shown, not bound
};
TMenuData* MenuData(TMenuItem* item);
// The action that shows the item: its sub-menu's action when it has sub-items.
QAction* SyncItem(TMenuItem* item);
// The toolkit's own menu of an edit (Undo, Redo, Cut, Copy, Paste, Delete, Select All), shown at
// the screen point unless the test driver chooses one of its items.
void ShowEditMenu(QMenu* menu, const QPoint& screen);
QImage BitmapImage(TBitmap& b);
// The icon of a picture and of its look while disabled, each with its version at twice the size
// (device pixel ratio 2) when given; null or empty pictures are left out.
QIcon PictureIcon(TBitmap* picture, TBitmap* disabled, TBitmap* picture2x = nullptr, TBitmap* disabled2x = nullptr);
void ImageToBitmap(const QImage& image, TBitmap& into);
QPalette SystemPalette();
// The width a window needs to show the whole of the title in the title bar the toolkit draws itself.
Integer ToolkitTitleBarWidth(const QString& title);

class TDropDownArrow;
class TButtonPicture;

class TQtWindowSystem : public TWindowSystem {
public:
    TWindowHandle* CreateWindow(TWinControl* control, TWindowKind kind) override;
    void DestroyWindow(TWindowHandle* h) override;
    void SetParent(TWindowHandle* h, TWindowHandle* parent) override;
    void SetBounds(TWindowHandle* h, const TRect& b) override;
    void SetVisible(TWindowHandle* h, bool visible) override;
    void SetEnabled(TWindowHandle* h, bool enabled) override;
    void SetText(TWindowHandle* h, const String& text) override;
    String GetText(TWindowHandle* h) override;
    void SetFont(TWindowHandle* h, const TFont& font) override;
    void SetColor(TWindowHandle* h, TColor color) override;
    void BringToFront(TWindowHandle* h) override;
    void ShowArea(TWindowHandle* h, const TRect& area) override;
    Integer WindowPixelRatio(TWindowHandle* h) override;
    Integer PixelRatio() override;
    void SchedulePaint(TWindowHandle* h) override;
    void SetFocus(TWindowHandle* h) override;
    bool HasFocus(TWindowHandle* h) override;
    TPoint ClientToScreen(TWindowHandle* h, TPoint p) override;
    TSize ClientSize(TWindowHandle* h) override;
    TPoint CursorPos() override;
    void SetCapture(TWindowHandle*) override;
    void SetCursor(TWindowHandle* h, TCursor cursor) override;
    TCursor RegisterCursor(const std::vector<Byte>& curFile) override;
    void SetScreenCursor(TCursor cursor) override;
    void ShowCaret(TWindowHandle* h, const TRect& caret, bool visible, const TBitmap* picture) override;
    void SetScrollBar(TWindowHandle* h, int bar, bool visible, int min, int max, int page, int pos,
                      const TScrollBarLook& look, const TRect& client) override;
    void SetModal(TWindowHandle* h, bool modal, TWindowHandle* owner) override;
    void Activate(TWindowHandle* h) override;
    bool IsActive(TWindowHandle* h) override;
    void SetWindowState(TWindowHandle* h, int state) override;
    TRect NormalBounds(TWindowHandle* h) override;
    void SetBorder(TWindowHandle* h, const TWindowFrame& frame) override;
    void SetApplicationIcon(const TBitmap* image) override;
    TSize ApplicationIconSize() override;
    bool HasCloseBox(TWindowHandle* h) override;
    Integer TitleBarWidth(const String& title) override;
    TRect ScreenRect() override;
    void SetMenuBar(TWindowHandle* h, const std::vector<TMenuItem*>& items) override;
    int MenuBarHeight(TWindowHandle* h) override;
    void SetMDIClientRect(TWindowHandle* frame, const TRect& r) override;
    std::vector<TWinControl*> MDIChildren(TWindowHandle* frame) override;
    TWinControl* ActiveMDIChild(TWindowHandle* frame) override;
    void ActivateMDIChild(TWindowHandle* child) override;
    void ArrangeMDI(TWindowHandle* frame, int how) override;
    void AddToolButton(TWindowHandle* toolBar, TMenuItem* item) override;
    TRect ToolButtonRect(TWindowHandle* toolBar, TMenuItem* item) override;
    bool ToolButtonEnabled(TWindowHandle* toolBar, TMenuItem* item) override;
    void SetToolButtonDropDown(TWindowHandle* toolBar, TMenuItem* item, bool dropDown) override;
    void SetToolButtonPicture(TWindowHandle* toolBar, TMenuItem* item, TBitmap* picture, TBitmap* disabledPicture,
                              TBitmap* picture2x, TBitmap* disabledPicture2x) override;
    void GetEditSel(TWindowHandle* h, Integer& start, Integer& end) override;
    void SetEditSel(TWindowHandle* h, Integer start, Integer end) override;
    Integer EditCharFromPos(TWindowHandle* h, TPoint p) override;
    void ReplaceEditSel(TWindowHandle* h, const String& text) override;
    bool EditModified(TWindowHandle* h) override;
    void SetEditModified(TWindowHandle* h, bool modified) override;
    void SetEditOptions(TWindowHandle* h, const TEditOptions& o) override;
    void SetButtonDefault(TWindowHandle* h, bool isDefault) override;
    void SetButtonGlyph(TWindowHandle* h, TBitmap* picture, TBitmap* disabledPicture) override;
    void SetPickerDate(TWindowHandle* h, TDateTime date, const String& format) override;
    TDateTime PickerDate(TWindowHandle* h) override;
    void MenuItemChanged(TMenuItem* item) override;
    void MenuItemDestroyed(TMenuItem* item) override;
    void HighlightMenuItem(TMenuItem* item) override;
    void PopupMenu(TMenuItem* root, TPoint screen) override;
    void ProcessEvents(bool wait) override;
    void WakeUp() override;
    void StartTimer(const void* key, Cardinal interval, std::function<void()> fire) override;
    void StopTimer(const void* key) override;
    int MessageBox(const String& caption, const String& text, TMessageBoxIcon icon, const std::vector<int>& buttons, int defaultButton) override;
    TFileDialogAnswer FileDialog(const TFileDialogRequest& r) override;
    bool PrintDialog(TPrintChoice& choice) override;
    void SendMouse(TWindowHandle* h, TMouseAction action, int button, TPoint p, Cardinal shift) override;
    void SendKey(TWindowHandle* h, Word vk, const String& text, Cardinal shift, bool release) override;
    void GrabWindow(TWindowHandle* h, TBitmap& into, Integer depth) override;
    void GrabOpenMenu(TMenuItem* item, TBitmap& into) override;
    TRect MenuItemRect(TWindowHandle* h, TMenuItem* item) override;
    // A memo's copy and paste as the toolkit asks for them (its menu, a drag and drop, the
    // desktop's selection): the memo's text of its selection, and a text put in at its caret as
    // the program puts one in.
    static QString MemoSelectedText(const QTextEdit* m);
    static void PutMemoText(QTextEdit* m, QStringView text);

private:
    static int MemoPosToDoc(const QTextEdit* m, int pos);
    static int MemoPosFromDoc(const QTextEdit* m, int doc);
    // A memo given a new text, and a memo's text as its document holds it.
    static void SetMemoText(QTextEdit* m, const String& text);
    static String MemoText(const QTextDocument* doc);
    // A new memo's document told of the stand-ins' characters that come into it.
    static void WatchMemoStandIns(QTextEdit* m);
    // A memo's lines a fifth of its font's height apart; new lines take their block's spacing, a
    // new font spaces them again.
    static void SpaceMemoLines(QTextEdit* m);
    // The memo's wrapping fitted to the text its document holds.
    static void FitMemoWrap(QTextEdit* m, QStringView text);
    static QString DisplayFormat(const String& format, int depth = 0);
    static QDate DateEpoch();
    static QMessageBox::StandardButton StandardButton(int result);
    static QWidget* ToolButton(TWindowHandle* toolBar, TMenuItem* item);
    std::map<const void*, QTimer*> FTimers;
    // What the back end adds to a native tool button, kept here rather than looked up among the
    // button's children: the toolkit cannot tell our objects apart by type.
    struct TToolButtonParts {
        QPointer<TDropDownArrow> Arrow;
        QPointer<TButtonPicture> Picture;
    };
    std::unordered_map<const QToolButton*, TToolButtonParts> FToolButtonParts;
    TToolButtonParts& PartsOf(QToolButton* button);
};

}  // namespace qtbackend
