// The window system on Qt widgets: owner-drawn windows show the layer's surfaces, native
// widgets sit under the controls, and every toolkit event becomes a message sent through the
// control's MainWndProc, with the widget's own handling as the message's default.  This file
// holds the windows and MDI; the event loop, timers and test input are in QtEventLoop.cpp.
#include "platform/backend/qt/QtWindows.h"

#include "platform/backend/qt/QtWindowSystem.h"
#include "platform/backend/qt/QtWindowOwners.h"
#include "platform/backend/qt/QtPaintThrough.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/stdctrls/ScrollBars.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QStyleOptionComboBox>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace qtbackend {

std::unordered_map<const QObject*, TWindowHandle*> gByWidget;
int gEventDepth = 0;
bool gGrabbing = false;

TWindowHandle* HandleOf(const QObject* o)
{
    auto it = gByWidget.find(o);
    return it == gByWidget.end() ? nullptr : it->second;
}

QPointer<QWidget> gFocusLost;

namespace {
std::vector<QPointer<QWidget>> gRetired;
}

void RetireWidget(QWidget* w) { gRetired.emplace_back(w); }

void DeleteRetiredWidgets()
{
    const std::vector<QPointer<QWidget>> retired = std::exchange(gRetired, {});
    for (const QPointer<QWidget>& w : retired) delete w.data();
}

TWinControl* ControlOfWidget(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (TWindowHandle* h = HandleOf(w)) return h->Control;
    return nullptr;
}

Cardinal MouseKeys(Qt::MouseButtons b, Qt::KeyboardModifiers m)
{
    Cardinal k = 0;
    if (b & Qt::LeftButton) k |= MK_LBUTTON;
    if (b & Qt::RightButton) k |= MK_RBUTTON;
    if (b & Qt::MiddleButton) k |= MK_MBUTTON;
    if (m & Qt::ShiftModifier) k |= MK_SHIFT;
    if (m & Qt::ControlModifier) k |= MK_CONTROL;
    return k;
}

TShiftState ModifiersToShift(Qt::KeyboardModifiers m)
{
    TShiftState s;
    if (m & Qt::ShiftModifier) s.Include(ssShift);
    if (m & Qt::ControlModifier) s.Include(ssCtrl);
    if (m & Qt::AltModifier) s.Include(ssAlt);
    return s;
}

Cardinal MouseMessage(const QMouseEvent& e)
{
    const bool right = e.button() == Qt::RightButton, middle = e.button() == Qt::MiddleButton;
    switch (e.type()) {
    case QEvent::MouseButtonPress: return right ? WM_RBUTTONDOWN : middle ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    case QEvent::MouseButtonRelease: return right ? WM_RBUTTONUP : middle ? WM_MBUTTONUP : WM_LBUTTONUP;
    case QEvent::MouseButtonDblClick: return right ? WM_RBUTTONDBLCLK : middle ? WM_MBUTTONDBLCLK : WM_LBUTTONDBLCLK;
    default: return WM_MOUSEMOVE;
    }
}

TWinControl* CaptureTakingInput(const TWinControl* control)
{
    TWinControl* capture = GetCapture();
    return capture && capture != control && capture->HandleAllocated() && capture->WindowHandle()->W ? capture
                                                                                                      : nullptr;
}

// MK_SHIFT and MK_CONTROL, and the key data's Alt bit.
Qt::KeyboardModifiers ShiftToModifiers(Cardinal shiftKeys)
{
    Qt::KeyboardModifiers m;
    if (shiftKeys & MK_SHIFT) m |= Qt::ShiftModifier;
    if (shiftKeys & MK_CONTROL) m |= Qt::ControlModifier;
    if (shiftKeys & 0x20000000) m |= Qt::AltModifier;
    return m;
}

struct TKeyPair {
    int Qt;
    Word Vk;
};
const TKeyPair KeyPairs[] = {
    {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Left, VK_LEFT}, {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Up, VK_UP}, {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Home, VK_HOME}, {Qt::Key_End, VK_END}, {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU}, {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Minus, VK_OEM_MINUS}, {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Pause, VK_PAUSE}, {Qt::Key_Help, VK_HELP}, {Qt::Key_Menu, VK_APPS},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL},
};

// The keypad's keys with a virtual key of their own, which the toolkit tells apart by the keypad
// modifier: the decimal key gives "." or "," as the keyboard's layout has it.
const TKeyPair KeypadPairs[] = {{Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Comma, VK_DECIMAL}};

Word VkFromQt(int k, Qt::KeyboardModifiers m)
{
    if (m & Qt::KeypadModifier)
        for (const TKeyPair& p : KeypadPairs)
            if (p.Qt == k) return p.Vk;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<Word>('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<Word>('0' + (k - Qt::Key_0));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<Word>(VK_F1 + (k - Qt::Key_F1));
    for (const TKeyPair& p : KeyPairs)
        if (p.Qt == k) return p.Vk;
    return 0;
}

int QtFromVk(Word vk)
{
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
    if (vk >= VK_F1 && vk <= VK_F24) return Qt::Key_F1 + (vk - VK_F1);
    for (const TKeyPair& p : KeyPairs)
        if (p.Vk == vk) return p.Qt;
    for (const TKeyPair& p : KeypadPairs)
        if (p.Vk == vk) return p.Qt;
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers KeypadModifierOf(Word vk)
{
    for (const TKeyPair& p : KeypadPairs)
        if (p.Vk == vk) return Qt::KeypadModifier;
    return Qt::NoModifier;
}

QImage SurfaceImage(const TWindowSurface& s)
{
    const int ratio = s.PixelRatio();
    QImage image(reinterpret_cast<const uchar*>(s.Bits()), s.Width() * ratio, s.Height() * ratio,
                 s.Width() * ratio * 4, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

Qt::CursorShape CursorShape(TCursor c)
{
    switch (c) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

std::map<TCursor, QCursor>& CustomCursors()
{
    static std::map<TCursor, QCursor> cursors;
    return cursors;
}

QCursor ToQCursor(TCursor c)
{
    if (c > 0)
        if (auto it = CustomCursors().find(c); it != CustomCursors().end()) return it->second;
    return QCursor(CursorShape(c));
}

// Delivers a message to the control with the widget's own handling as its default.
void Deliver(TWinControl* control, TMessage& m, std::function<void(TMessage&)> native)
{
    TWinControl::TNativeDefault d{m.Msg, std::move(native)};
    control->PushNativeDefault(&d);
    control->MainWndProc(m);
    control->PopNativeDefault();
}

// The toolkit's "Windows" style with the classic default button (a dark line around the button,
// its raised edge inside), and scroll bars as the layer's scroll bar control shows them: as thick,
// with the arrows and the thumb drawn by the layer's frame controls.
class TClassicStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ScrollBarExtent) return ScrollBarSize;
        if (metric == PM_ScrollBarSliderMin) return ScrollBarThumbMin;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    // A sunken two-pixel frame (edits, memos) is the client edge: its inner lower and right line
    // is the 3D light, where the toolkit draws the face.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element != PE_Frame || !frame || frame->lineWidth != 2 || !(option->state & State_Sunken)) return;
        const QRect& r = option->rect;
        const QPoint inner[3] = {{r.left() + 1, r.bottom() - 1}, {r.right() - 1, r.bottom() - 1}, {r.right() - 1, r.top() + 1}};
        painter->save();
        painter->setPen(option->palette.midlight().color());
        painter->drawPolyline(inner, 3);
        painter->restore();
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (DrawScrollBarPart(element, option, painter, widget)) return;
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButtonBevel || !button || !(button->features & QStyleOptionButton::DefaultButton) ||
            (button->state & State_Sunken)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        painter->save();
        painter->setPen(button->palette.shadow().color());
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(button->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        QStyleOptionButton inner = *button;
        inner.rect = button->rect.adjusted(1, 1, -1, -1);
        QProxyStyle::drawControl(element, &inner, painter, widget);
    }

private:
    // An arrow or the thumb of a scroll bar, unless pressed (the toolkit shows a pressed arrow), and
    // the track of a window scroll bar given a colour of its own.  A window scroll bar made flat
    // shows its arrows and thumb flat: framed by the shadow colour, or in the Encarta look without
    // a frame.  Only the pixels this painting reaches are drawn: a bar may be as long as a window
    // far larger than the screen.
    static bool DrawScrollBarPart(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget)
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!bar || option->rect.isEmpty()) return false;
        const int mode = widget ? widget->property("flatMode").toInt() : FSB_REGULAR_MODE;
        const QVariant track = widget ? widget->property("trackColor") : QVariant();
        const bool arrow = element == CE_ScrollBarAddLine || element == CE_ScrollBarSubLine;
        const bool page = element == CE_ScrollBarAddPage || element == CE_ScrollBarSubPage;
        if (page ? !track.isValid() : ((!arrow && element != CE_ScrollBarSlider) || (option->state & State_Sunken)))
            return false;
        const QRect shown = PaintedPart(option->rect, *painter);
        if (shown.isEmpty()) return true;
        TBitmap part(shown.width(), shown.height());
        part.Canvas().SetWindowOrg(shown.left() - option->rect.left(), shown.top() - option->rect.top());
        TRect r = Rect(0, 0, option->rect.width(), option->rect.height());
        HDC dc = part.Canvas().Handle();
        if (page) {
            part.Canvas().FillRectColor(r, static_cast<TColor>(track.toInt()));
        } else if (arrow) {
            const bool forward = element == CE_ScrollBarAddLine, horizontal = bar->orientation == Qt::Horizontal;
            const UINT kind = horizontal ? (forward ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT) : (forward ? DFCS_SCROLLDOWN : DFCS_SCROLLUP);
            DrawFrameControl(dc, &r, DFC_SCROLL, kind | ((option->state & State_Enabled) ? 0u : UINT(DFCS_INACTIVE)) |
                                                     (mode == FSB_REGULAR_MODE ? 0u : UINT(DFCS_FLAT)));
        } else if (mode == FSB_REGULAR_MODE) {
            DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        } else {
            part.Canvas().FillRectColor(r, clBtnFace);
        }
        if (mode == FSB_FLAT_MODE && !page) {
            part.Canvas().Brush().SetColor(clBtnShadow);
            part.Canvas().FrameRect(r);
        }
        painter->drawImage(shown.topLeft(), BitmapImage(part));
        return true;
    }
};

// The native widgets' colours from the layer's system colours, so that they and the controls
// the layer draws show one face, one frame and one selection.
QPalette SystemPalette()
{
    QPalette p;
    const auto set = [&p](QPalette::ColorRole role, TColor color) { p.setColor(role, QC(color)); };
    set(QPalette::Window, clBtnFace);
    set(QPalette::WindowText, clWindowText);
    set(QPalette::Button, clBtnFace);
    set(QPalette::ButtonText, clBtnText);
    set(QPalette::Base, clWindow);
    set(QPalette::AlternateBase, clBtnFace);
    set(QPalette::Text, clWindowText);
    set(QPalette::Light, clBtnHighlight);
    set(QPalette::Midlight, cl3DLight);
    set(QPalette::Mid, clBtnShadow);
    set(QPalette::Dark, clBtnShadow);
    set(QPalette::Shadow, cl3DDkShadow);
    set(QPalette::Highlight, clHighlight);
    set(QPalette::HighlightedText, clHighlightText);
    set(QPalette::ToolTipBase, clInfoBk);
    set(QPalette::ToolTipText, clInfoText);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QC(clGrayText));
    p.setColor(QPalette::Disabled, QPalette::Base, QC(clBtnFace));
    return p;
}

namespace {

// A press that closed a pop-up goes on to the window under it, which is activated if it is not
// the active one; a window a modal window blocks takes none.  It goes at once: the release, which
// a quick click or a tap has queued already, must find the press taken.
void PassPressOn(const QMouseEvent& press)
{
    const QPoint global = press.globalPosition().toPoint();
    QWidget* under = QApplication::widgetAt(global);
    if (!under) return;
    QWidget* top = under->window();
    if (ModalWindowOnTop(top) && !top->isAncestorOf(ModalWindowOnTop(top))) return;
    if (!top->isActiveWindow()) {
        top->activateWindow();
        top->raise();
    }
    QWindow* window = top->windowHandle();
    if (!window) return;
    const QPointF at = window->mapFromGlobal(press.globalPosition());
    QMouseEvent again(QEvent::MouseButtonPress, at, press.globalPosition(), press.button(), press.buttons(),
                      press.modifiers());
    QCoreApplication::sendEvent(window, &again);
}

class THostBase {
public:
    virtual ~THostBase() = default;
    TWindowHandle* H = nullptr;
};

// A widget of a control: every event the layer cares for becomes a message.
template <class QBase>
class THost : public QBase, public THostBase {
public:
    template <class... A>
    explicit THost(TWindowHandle* h, A&&... a) : QBase(std::forward<A>(a)...)
    {
        H = h;
    }
    bool BaseEvent(QEvent* e) { return QBase::event(e); }

private:
    bool FPopupListFocusOut = false;   // the focus went to a pop-up list in the toolkit's eyes only
    QPoint FWheelRest;                 // the parts of a notch the wheel turned this window by

    static bool IsKeyInput(QEvent::Type type)
    {
        return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod ||
               type == QEvent::ShortcutOverride;
    }
    static bool IsPopupList(const QWidget* w)
    {
        const TWindowHandle* h = w ? HandleOf(w) : nullptr;
        return h && h->Kind == TWindowKind::wkPopupList;
    }

protected:
    bool event(QEvent* e) override
    {
        TWinControl* ctl = H ? H->Control : nullptr;
        if (!ctl) return QBase::event(e);
        TDepth depth;
        if (H->Kind == TWindowKind::wkPopupList) {
            if (QWidget* focus = QApplication::focusWidget(); focus && focus != this && IsKeyInput(e->type()))
                return QApplication::sendEvent(focus, e);
            if (e->type() == QEvent::Close) {
                // the toolkit ends the pop-up: a press outside it, the desktop dismissing it
                TMessage m{WM_CANCELMODE, 0, 0, 0};
                Deliver(ctl, m, [](TMessage&) {});
                return QBase::event(e);
            }
        }
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // Handled here: a message goes to one window only, never on to the parent.
            Mouse(static_cast<QMouseEvent*>(e));
            e->accept();
            return true;
        case QEvent::Wheel:
            DeliverWheel(this, FWheelRest, *static_cast<QWheelEvent*>(e),
                         [this](QWheelEvent& notches) { QBase::event(&notches); });
            e->accept();
            return true;
        case QEvent::Enter:
        case QEvent::Leave: {
            TMessage m{e->type() == QEvent::Enter ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0, 0};
            Deliver(ctl, m, [&](TMessage&) { QBase::event(e); });
            return true;
        }
        case QEvent::KeyPress:
            Key(static_cast<QKeyEvent*>(e));
            e->accept();
            return true;
        case QEvent::InputMethod: return InputMethodText(static_cast<QInputMethodEvent*>(e));
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(e);
            // a key-up says the key was down before (bit 30) and is going up (bit 31)
            const std::intptr_t upBits = std::intptr_t(3) << 30;
            TMessage m{WM_KEYUP, VkFromQt(ke->key(), ke->modifiers()), ShiftStateToKeyData(ModifiersToShift(ke->modifiers())) | upBits, 0};
            Deliver(ctl, m, [&](TMessage&) { QBase::event(e); });
            e->accept();
            return true;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // WM_SETFOCUS names the window that lost the focus, WM_KILLFOCUS the one that gains it
            const bool in = e->type() == QEvent::FocusIn;
            // A pop-up list takes the keyboard in the toolkit's eyes only: its keys come on to the
            // focused widget, which keeps the focus for the layer.
            if (static_cast<QFocusEvent*>(e)->reason() == Qt::PopupFocusReason &&
                (in ? std::exchange(FPopupListFocusOut, false)
                    : (FPopupListFocusOut = IsPopupList(QApplication::activePopupWidget()))))
                return QBase::event(e);
            FPopupListFocusOut = false;
            TWinControl* other = in ? ControlOfWidget(gFocusLost) : ControlOfWidget(QApplication::focusWidget());
            if (other == ctl) other = nullptr;
            if (!in) gFocusLost = this;
            TMessage m{in ? WM_SETFOCUS : WM_KILLFOCUS, reinterpret_cast<std::intptr_t>(other), 0, 0};
            Deliver(ctl, m, [&](TMessage&) { QBase::event(e); });
            return true;
        }
        case QEvent::Paint: return Paint(static_cast<QPaintEvent*>(e));
        case QEvent::ScreenChangeInternal:
            // the window is on another screen (every widget of a window moved is told)
            QBase::event(e);
            CallProtected(ctl, [ctl] { ctl->FollowPixelRatio(); });
            return true;
        case QEvent::Resize:
            QBase::event(e);
            if (H->Kind == TWindowKind::wkForm || H->Kind == TWindowKind::wkMDIForm ||
                H->Kind == TWindowKind::wkMDIChild) {
                QWidget* outer = H->Outer;
                CallProtected(ctl, [&] { ctl->WindowResized(outer->width(), outer->height()); });
            }
            return true;
        default: return QBase::event(e);
        }
    }

    bool Mouse(QMouseEvent* me)
    {
        TWinControl* ctl = H->Control;
        const Cardinal msg = MouseMessage(*me);
        QPoint local = me->position().toPoint();
        const QPoint global = me->globalPosition().toPoint();
        if (H->Kind == TWindowKind::wkPopupList && !this->rect().contains(local)) return PopupListOutside(me, msg);
        // With the capture on another window, that window gets the message; otherwise the
        // window system's hit test decides which window, if any, gets a client message.
        HWND target = ctl;
        if (TWinControl* capture = CaptureTakingInput(ctl)) {
            local = capture->WindowHandle()->W->mapFromGlobal(global);
            target = capture;
        } else {
            target = MouseInputWindow(ctl, msg, {global.x(), global.y()});
            if (!target) return true;
            if (target != ctl) {
                if (!target->HandleAllocated() || !target->WindowHandle()->W) return true;
                local = target->WindowHandle()->W->mapFromGlobal(global);
            }
        }
        const Integer border = target->BorderWidthNC();
        TMessage m{msg, static_cast<std::intptr_t>(MouseKeys(me->buttons(), me->modifiers())),
                   MakeLParam(local.x() - border, local.y() - border), 0};
        if (target == ctl) Deliver(ctl, m, [&](TMessage&) { QBase::event(me); });
        else target->MainWndProc(m);
        return true;
    }

    // The pointer outside a pop-up list, which holds it: the list's own message with the point in
    // its client coordinates.  A press stops there, unless the list passes it to the default
    // handling: the pop-up then closes and the press goes to the window it was made on.  (The
    // toolkit's own passing on is left out: it goes by where the last press of the window system
    // was, which is not always this one.)
    bool PopupListOutside(QMouseEvent* me, Cardinal msg)
    {
        TWinControl* ctl = H->Control;
        const Integer border = ctl->BorderWidthNC();
        const QPoint local = me->position().toPoint();
        TMessage m{msg, static_cast<std::intptr_t>(MouseKeys(me->buttons(), me->modifiers())),
                   MakeLParam(local.x() - border, local.y() - border), 0};
        const bool press = me->type() == QEvent::MouseButtonPress || me->type() == QEvent::MouseButtonDblClick;
        this->setAttribute(Qt::WA_NoMouseReplay);
        Deliver(ctl, m, [&](TMessage&) {
            if (!press) {
                QBase::event(me);
                return;
            }
            this->close();
            PassPressOn(*me);
        });
        return true;
    }

    // WM_KEYDOWN, then one WM_CHAR per character unless a dialog key used the key up; the
    // widget then gets the key and the characters that passed (replaced ones as replaced).
    bool Key(QKeyEvent* ke)
    {
        TWinControl* ctl = H->Control;
        QPointer<QWidget> self(this);
        bool keyDownPassed = false;
        TMessage down{WM_KEYDOWN, VkFromQt(ke->key(), ke->modifiers()), ShiftStateToKeyData(ModifiersToShift(ke->modifiers())), 0};
        if (PreviewKey(ctl, static_cast<Word>(down.WParam))) return true;
        // the characters wait while the key-down is handled: PeekMessage sees them and may take them
        const QString text = ke->key() == Qt::Key_Delete ? QString() : ke->text();
        for (QChar ch : text)
            HoldInput(ctl, {ke->modifiers() & Qt::AltModifier ? WM_SYSCHAR : WM_CHAR, ch.unicode(), down.LParam, 0});
        const auto dropHeld = [ctl] {
            for (TMessage m; TakeHeldInput(ctl, m);) {}
        };
        Deliver(ctl, down, [&](TMessage&) { keyDownPassed = true; });
        if (!self || !H || H->Control != ctl) {
            dropHeld();
            return true;
        }
        QString passed;
        if (ctl->TakeDialogKeyUsed()) dropHeld();
        for (TMessage m; TakeHeldInput(ctl, m);) {
            Deliver(ctl, m, [&](TMessage& mm) { passed += QChar(static_cast<char16_t>(mm.WParam)); });
            if (!self || !H || H->Control != ctl) {
                dropHeld();
                return true;
            }
        }
        if (keyDownPassed && passed == text) return QBase::event(ke);
        if (keyDownPassed || !passed.isEmpty()) {
            QKeyEvent filtered(QEvent::KeyPress, keyDownPassed ? ke->key() : Qt::Key_unknown, ke->modifiers(), passed);
            return QBase::event(&filtered);
        }
        ke->accept();
        return true;
    }

    // The text an input method commits arrives as one WM_CHAR per UTF-16 unit; the widget then
    // gets the characters that passed (the composition still under way goes to it unchanged).
    bool InputMethodText(QInputMethodEvent* ie)
    {
        TWinControl* ctl = H->Control;
        QPointer<QWidget> self(this);
        const QString text = ie->commitString();
        QString passed;
        for (QChar ch : text) {
            TMessage m{WM_CHAR, ch.unicode(), 1, 0};
            Deliver(ctl, m, [&](TMessage& mm) { passed += QChar(static_cast<char16_t>(mm.WParam)); });
            if (!self || !H || H->Control != ctl) return true;
        }
        if (passed == text) return QBase::event(ie);
        QInputMethodEvent filtered(ie->preeditString(), ie->attributes());
        filtered.setCommitString(passed);
        return QBase::event(&filtered);
    }

    // The text of an edit drawn by its control, over the native painting, on a picture of the
    // part of the edit shown: an edit may be far larger than its form.
    void PaintCustomText(TWinControl* ctl)
    {
        auto* edit = dynamic_cast<TCustomEdit*>(ctl);
        bool own = false;
        if (edit) CallProtected(edit, [&] { own = edit->PaintsOwnText(); });
        if (!own) return;
        const TRect shown = edit->ShownRect();
        if (shown.IsEmpty()) return;
        TBitmap picture(shown.Width(), shown.Height());
        picture.Canvas().SetViewportOrg(-shown.Left, -shown.Top);
        TRect r;
        CallProtected(edit, [&] {
            edit->PaintCustomText(picture.Canvas());
            r = edit->CustomTextRect();
        });
        IntersectRect(r, r, shown);
        if (r.IsEmpty()) return;
        QImage area(r.Width(), r.Height(), QImage::Format_RGB32);
        for (Integer y = 0; y < r.Height(); ++y) {
            const Byte* row = picture.ScanLine(r.Top - shown.Top + y) + (r.Left - shown.Left) * 4;
            auto* line = reinterpret_cast<QRgb*>(area.scanLine(y));
            for (Integer x = 0; x < r.Width(); ++x) line[x] = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
        }
        QPainter p(this);
        p.drawImage(QPoint(r.Left, r.Top), area);
    }

    // What the control draws over the native painting through its window's device context: the
    // drawings that earlier paintings showed, where the toolkit did not paint again, and those
    // made since, the control's answer to WM_NCPAINT last.  A picture of the window shows them
    // all but leaves them as they are.  Both lie in the part of the window shown.
    void PaintOverlay(TWinControl* ctl, const QRegion& painted)
    {
        TRect area;
        std::vector<Cardinal> drawn;
        CallProtected(ctl, [&] { drawn = ctl->TakeNativeOverlay(area); });
        if (!H || H->Control != ctl) return;
        std::vector<Cardinal> shown = H->Overlay;
        QRect shownArea = H->OverlayArea;
        if (!shown.empty() && !gGrabbing)
            for (const QRect& r : painted.intersected(shownArea))
                for (int y = r.top(); y <= r.bottom(); ++y)
                    std::fill_n(shown.begin() + static_cast<ptrdiff_t>(y - shownArea.top()) * shownArea.width() +
                                    (r.left() - shownArea.left()),
                                r.width(), TWinControl::NotDrawnOver);
        if (!drawn.empty()) {
            const QRect drawnArea(area.Left, area.Top, area.Width(), area.Height());
            if (shownArea != drawnArea) {
                shown.assign(drawn.size(), TWinControl::NotDrawnOver);
                shownArea = drawnArea;
            }
            for (size_t i = 0; i < drawn.size(); ++i)
                if (drawn[i] != TWinControl::NotDrawnOver) shown[i] = drawn[i];
        }
        if (shown.empty()) return;
        QImage layer(shownArea.size(), QImage::Format_ARGB32);
        for (int y = 0; y < shownArea.height(); ++y) {
            const Cardinal* row = shown.data() + static_cast<size_t>(y) * shownArea.width();
            auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
            for (int x = 0; x < shownArea.width(); ++x)
                line[x] = row[x] == TWinControl::NotDrawnOver ? 0 : 0xFF000000 | row[x];
        }
        QPainter p(this);
        p.drawImage(shownArea.topLeft(), layer);
        if (gGrabbing) return;
        H->Overlay = std::move(shown);
        H->OverlayArea = shownArea;
    }

    bool Paint(QPaintEvent* pe)
    {
        TWinControl* ctl = H->Control;
        if (!ctl->Surface()) {
            TMessage m{WM_PAINT, 0, 0, 0};
            Deliver(ctl, m, [&](TMessage&) { QBase::event(pe); });
            if (H && H->Control) PaintCustomText(ctl);
            if (H && H->Control) PaintOverlay(ctl, pe->region());
            return true;
        }
        CallProtected(ctl, [&] { ctl->PaintPending(false); });
        if (!H || !H->Control || !ctl->Surface()) return true;
        QPainter p(this);
        const QRect r = pe->rect();
        const int ratio = ctl->Surface()->PixelRatio();
        if (H->Kind == TWindowKind::wkPopupList) {
            // The surface's pixels leave their alpha byte at 0, which a pop-up's buffer keeps
            // where the desktop composes the windows (Wayland): added to opaque black, they show.
            p.fillRect(r, Qt::black);
            p.setCompositionMode(QPainter::CompositionMode_Plus);
        }
        p.drawImage(r, SurfaceImage(*ctl->Surface()),
                    QRect(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (H->CaretVisible && !H->Caret.isEmpty()) {
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            if (H->CaretPicture.isNull()) p.fillRect(H->Caret, Qt::white);
            else p.drawImage(H->Caret.topLeft(), H->CaretPicture);
        }
        return true;
    }
};

// The check a line edit makes of every change of its text: the toolkit takes back a change whose
// text the validator finds invalid, with what the change left in the undo history.
class TTextGate : public QValidator {
public:
    TTextGate(std::function<bool(const QString&)> takes, QObject* parent) : QValidator(parent), FTakes(std::move(takes)) {}
    State validate(QString& text, int&) const override { return FTakes(text) ? Acceptable : Invalid; }

private:
    std::function<bool(const QString&)> FTakes;
};

// The keys the desktop binds to a standard key: the toolkit's, or those a test gives.
std::function<QList<QKeySequence>(QKeySequence::StandardKey)> gKeyBindings;

// Whether the key pressed is bound to the standard key (the keypad's keys count as the others).
bool IsBound(const QKeyEvent& e, QKeySequence::StandardKey key)
{
    if (!gKeyBindings) return e.matches(key);
    const QKeyCombination pressed(e.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier), Qt::Key(e.key()));
    return gKeyBindings(key).contains(QKeySequence(pressed));
}

// The edit's command of a key the desktop binds to cut, copy, paste, undo or redo; 0 for others.
Cardinal EditCommandOfKey(const QKeyEvent& e)
{
    const std::pair<QKeySequence::StandardKey, Cardinal> commands[] = {
        {QKeySequence::Cut, WM_CUT},   {QKeySequence::Copy, WM_COPY}, {QKeySequence::Paste, WM_PASTE},
        {QKeySequence::Undo, WM_UNDO}, {QKeySequence::Redo, EM_REDO}};
    for (const auto& [key, command] : commands)
        if (IsBound(e, key)) return command;
    return 0;
}

// Ctrl+Shift+Insert, which pastes the desktop's selection where it keeps one (as the toolkit does
// on X11).
bool PastesSelection(const QKeyEvent& e)
{
    return e.key() == Qt::Key_Insert && (e.modifiers() & ~Qt::KeypadModifier) == (Qt::ControlModifier | Qt::ShiftModifier);
}

// A key whose change the control has judged itself: a character it let through, Backspace (its
// character) and Delete (its key-down) without Ctrl, Alt or Meta.
bool Typed(const QKeyEvent& e)
{
    if (e.key() == Qt::Key_Backspace || e.key() == Qt::Key_Delete)
        return !(e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    return !e.text().isEmpty() && e.text().front().isPrint();
}

// The text a key puts into a native edit of its own: a printable character's, and in a memo a
// line break (Enter) or a line separator (Shift+Enter); none for other keys.
QString KeyInsertion(const QKeyEvent& e, bool line)
{
    if (!line && e.matches(QKeySequence::InsertParagraphSeparator)) return QStringLiteral("\r\n");
    if (!line && e.matches(QKeySequence::InsertLineSeparator)) return QString(QChar::LineSeparator);
    return !e.text().isEmpty() && e.text().front().isPrint() ? e.text() : QString();
}

// A native edit: the toolkit's own menu of the edit shows through ShowEditMenu.  What the user
// types or an input method commits goes in as the control takes it (TCustomEdit::EnteredText).
// The changes a line edit would make of its own accord other than by typing reach its control
// first, which judges the whole text they would give: the keys the desktop binds to cut, copy,
// paste, undo and redo (the control's messages, TCustomEdit::EditKeyCommand; Ctrl+Shift+Insert
// pastes the desktop's selection where it keeps one, as the toolkit does on X11), its menu's
// commands, a drop, and the paste of a middle click where the desktop keeps a selection
// (TCustomEdit::PutText).
// Any other key the line edit changes the text with of its own accord (one deleting a word, or the
// line) changes it when the control's filter takes the text it gives (TCustomEdit::TakesChange);
// refused, the text, the caret, the selection and the undo history stay as they were.  A drag
// passing over the edit moves its caret to show where a drop would go: a drag that leaves, or a
// drop refused, puts the caret and the selection back.  (The memo takes every text its control
// takes: only its keys' commands are its control's.)
template <class QBase>
class TEditHost : public THost<QBase> {
public:
    template <class... A>
    explicit TEditHost(TWindowHandle* h, A&&... a) : THost<QBase>(h, std::forward<A>(a)...)
    {
        if constexpr (Line) this->setValidator(new TTextGate([this](const QString& text) { return Takes(text); }, this));
    }

protected:
    static constexpr bool Line = std::is_same_v<QBase, QLineEdit>;

    void keyPressEvent(QKeyEvent* e) override
    {
        TCustomEdit* edit = Edit();
        if (!edit) return QBase::keyPressEvent(e);
        if (const Cardinal command = EditCommandOfKey(*e)) {
            e->accept();
            const std::optional<String> selection =
                command == WM_PASTE && PastesSelection(*e) ? DesktopSelectionText() : std::nullopt;
            CallProtected(edit, [&] {
                if (selection) edit->PasteText(*selection);
                else edit->EditKeyCommand(command);
            });
            return;
        }
        if constexpr (Line) {
            if (!Typed(*e)) return JudgedKey(e);
        }
        const QString typed = KeyInsertion(*e, Line);
        const QString entered = Entered(typed);
        if (entered == typed) return QBase::keyPressEvent(e);
        e->accept();   // the key puts in what the control takes of its text, or nothing
        if (entered.isEmpty()) return;
        // a memo's line break is its Enter's, whichever key gave it (Shift+Enter: a line separator)
        const bool lineBreak = entered == QStringLiteral("\r\n");
        QKeyEvent taken(QEvent::KeyPress, lineBreak ? Qt::Key_Return : e->key(), lineBreak ? Qt::NoModifier : e->modifiers(), entered,
                        e->isAutoRepeat());
        QBase::keyPressEvent(&taken);
    }
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        const QString entered = Entered(e->commitString(), !Line);
        if (entered == e->commitString()) return QBase::inputMethodEvent(e);
        QInputMethodEvent taken(e->preeditString(), e->attributes());
        taken.setCommitString(entered, e->replacementStart(), e->replacementLength());
        QBase::inputMethodEvent(&taken);
    }

    void contextMenuEvent(QContextMenuEvent* e) override
    {
        QMenu* menu = this->createStandardContextMenu();
        if (!menu) return;
        if constexpr (Line) TakeMenuCommands(menu);
        ShowEditMenu(menu, e->globalPos());
    }
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if constexpr (Line) {
            if (!FDrag) FDrag = SelectionNow();
        }
        QBase::dragEnterEvent(e);
    }
    void dragLeaveEvent(QDragLeaveEvent* e) override
    {
        QBase::dragLeaveEvent(e);
        if constexpr (Line) PutSelectionBack();
    }
    void dropEvent(QDropEvent* e) override
    {
        if constexpr (!Line) {
            QBase::dropEvent(e);
        } else {
            const bool put = Put(e->mimeData()->text(), this->cursorPositionAt(e->position().toPoint()));
            QDragLeaveEvent leave;
            QBase::dragLeaveEvent(&leave);   // the caret that showed where the drop would go
            if (put) FDrag.reset();
            else PutSelectionBack();
            if (put) e->acceptProposedAction();
            else e->ignore();
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (SelectionPaste(e)) e->accept();
        else QBase::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (!SelectionPaste(e)) return QBase::mouseReleaseEvent(e);
        e->accept();
        if constexpr (Line) {
            if (this->rect().contains(e->position().toPoint()))
                if (const std::optional<String> selection = DesktopSelectionText())
                    Put(QS(*selection), this->cursorPositionAt(e->position().toPoint()));
        }
    }

    TCustomEdit* Edit() const { return this->H ? dynamic_cast<TCustomEdit*>(this->H->Control) : nullptr; }
    // What the control takes of a text the user enters in place of the selection, through the
    // toolkit's own ways of putting text in.  Where the toolkit makes each character that ends a
    // paragraph a line break of the memo (`paragraphs`: an input method's commit), it is counted
    // as the CR LF it reads back as.
    QString Entered(const QString& text, bool paragraphs = false) const
    {
        TCustomEdit* edit = Edit();
        if (!edit || text.isEmpty()) return text;
        const String given = VS(paragraphs ? ParagraphBreaks(text) : text);
        String taken = given;
        CallProtected(edit, [&] { taken = edit->EnteredText(given); });
        return taken == given ? text : QS(taken);
    }
    // Each character the toolkit's memo takes for the end of a paragraph (CR LF as one) as CR LF.
    static QString ParagraphBreaks(const QString& text)
    {
        QString breaks;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c != u'\r' && c != u'\n' && c != QChar::ParagraphSeparator && c != 0xFDD0 && c != 0xFDD1) {
                breaks += text[i];
                continue;
            }
            breaks += QStringLiteral("\r\n");
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        }
        return breaks;
    }

private:
    struct TSelection {
        int Cursor, Start, Length;
    };
    std::optional<TSelection> FDrag;   // the line edit's before a drag came over it
    bool FJudging = false;             // a key changes the text of the line edit's own accord
    bool FRefused = false;             // and the control refused the text it gave

    // A middle click pasting the desktop's selection, which a line edit's control puts in.
    bool SelectionPaste(const QMouseEvent* e) const
    {
        return Line && e->button() == Qt::MiddleButton && DesktopSelectionText();
    }
    // The text put in at the place by the control, when it takes it.
    bool Put(const QString& text, int at)
    {
        TCustomEdit* edit = Edit();
        bool put = false;
        if (edit && !text.isNull()) CallProtected(edit, [&] { put = edit->PutText(VS(text), at, at); });
        return put;
    }
    TSelection SelectionNow() const
    {
        return TSelection{this->cursorPosition(), this->selectionStart(), static_cast<int>(this->selectedText().size())};
    }
    void Select(const TSelection& s)
    {
        if (s.Length > 0)
            this->setSelection(s.Cursor == s.Start ? s.Start + s.Length : s.Start, s.Cursor == s.Start ? -s.Length : s.Length);
        else this->setCursorPosition(s.Cursor);
    }
    void PutSelectionBack()
    {
        if (!FDrag) return;
        Select(*FDrag);
        FDrag.reset();
    }
    // A key the line edit changes the text with of its own accord: the validator asks the control
    // (Takes), and a change refused puts the caret and the selection back.
    void JudgedKey(QKeyEvent* e)
    {
        QPointer<QWidget> self(this);
        const TSelection before = SelectionNow();
        FJudging = true;
        FRefused = false;
        QBase::keyPressEvent(e);
        if (!self) return;
        FJudging = false;
        if (FRefused) Select(before);
    }
    // The validator's answer: a change a key makes of the line edit's own accord goes in when the
    // control takes its text; any other change was the control's own or judged by it.
    bool Takes(const QString& text)
    {
        TCustomEdit* edit = Edit();
        if (!FJudging || !edit) return true;
        bool taken = false;
        CallProtected(edit, [&] { taken = edit->TakesChange(VS(text)); });
        FRefused = !taken;
        return taken;
    }
    // The menu's Undo, Redo, Cut, Paste and Delete, known by the toolkit's own captions, are the
    // control's.
    void TakeMenuCommands(QMenu* menu)
    {
        const std::pair<const char*, void (TCustomEdit::*)()> commands[] = {
            {"&Undo", &TCustomEdit::Undo},
            {"&Redo", &TCustomEdit::Redo},
            {"Cu&t", &TCustomEdit::CutToClipboard},
            {"&Paste", &TCustomEdit::PasteFromClipboard},
            {"Delete", &TCustomEdit::ClearSelection}};
        for (QAction* action : menu->actions())
            for (const auto& [caption, command] : commands)
                if (action->text().section(u'\t', 0, 0) == QBase::tr(caption)) {
                    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
                    QObject::connect(action, &QAction::triggered, this, [this, command = command] {
                        if (TCustomEdit* edit = Edit()) CallProtected(edit, [edit, command] { (edit->*command)(); });
                    });
                }
    }
};

// A memo: what the toolkit copies of it (its menu's Copy and Cut, a drag, the desktop's
// selection) is its selection's text as the memo's own copy gives it, and what the toolkit puts
// into it (its menu's Paste, a drop, a middle click) goes in as the memo's own paste puts it, as
// much of it as the control takes (TCustomEdit::EnteredText).
class TMemoHost : public TEditHost<QTextEdit> {
public:
    using TEditHost<QTextEdit>::TEditHost;

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        auto* data = new QMimeData;
        data->setText(TQtWindowSystem::MemoSelectedText(this));
        return data;
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (!isReadOnly() && source->hasText()) TQtWindowSystem::PutMemoText(this, Entered(source->text()));
    }
};

// The window manager's close request (Alt+F4, the close box of the title bar).  A frame without
// close box offers the user no way to close it, but a modal window takes the request as Cancel:
// it would otherwise stay up over its blocked owner, with the close box the window manager draws
// anyway doing nothing.
void TakeCloseRequest(TWindowHandle* h)
{
    if (!h->Control || (!WindowSystem().HasCloseBox(h) && !h->Modal)) return;
    TMessage m{WM_CLOSE, 0, 0, 0};
    h->Control->MainWndProc(m);
}

// A top-level window seen normal and shown: its place and geometry are its normal ones, and the
// ones seen before are kept beside them.  A window manager maximising a window may tell its new
// geometry before its new state: the geometry the window then keeps maximised is not normal.
void SeeNormalPlace(TWindowHandle* h, const QWidget* window)
{
    if (window->windowState() != Qt::WindowNoState || !window->isVisible()) return;
    if (window->geometry() != h->NormalPlace.Window) h->PlaceBefore = h->NormalPlace;
    h->NormalPlace = {window->pos(), window->geometry()};
}

// The date picker: F4 and Alt+Down (or Up) drop its calendar down, as a press on its arrow does,
// where the toolkit's date edit would step the day.
class TDatePickerHost : public THost<QDateEdit> {
public:
    using THost<QDateEdit>::THost;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool arrow = (e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) && (e->modifiers() & Qt::AltModifier);
        if (!arrow && e->key() != Qt::Key_F4) return THost<QDateEdit>::keyPressEvent(e);
        e->accept();
        QStyleOptionComboBox option;
        option.initFrom(this);
        option.editable = true;
        const QPointF at = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QDateEdit::mousePressEvent(&press);
    }
};

// Top-level and MDI frames of forms: closing asks the form; activation is reported.
template <class QBase>
class TFrame : public QBase {
public:
    TWindowHandle* H = nullptr;
    using QBase::QBase;

protected:
    bool event(QEvent* e) override
    {
        TWinControl* ctl = H ? H->Control : nullptr;
        if (!ctl) return QBase::event(e);
        TDepth depth;
        switch (e->type()) {
        case QEvent::Close: {
            e->ignore();
            if (e->spontaneous()) {
                TakeCloseRequest(H);
                return true;
            }
            TMessage m{WM_CLOSE, 0, 0, 0};
            ctl->MainWndProc(m);
            return true;
        }
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate: {
            QBase::event(e);
            if (e->type() == QEvent::WindowActivate) NoteActiveWindow(this->window());
            if (H->Kind == TWindowKind::wkMDIChild) return true;
            if (e->type() == QEvent::WindowActivate) KeepModalWindowInFront(this);
            TMessage m{WM_ACTIVATE, e->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE, 0, 0};
            ctl->MainWndProc(m);
            return true;
        }
        case QEvent::Move:
            // where the window manager or the user put a window is the form's left and top
            if (this->isWindow()) {
                QBase::event(e);
                const QPoint at = this->pos();
                SeeNormalPlace(H, this);
                CallProtected(ctl, [&] { ctl->WindowMoved(at.x(), at.y()); });
                return true;
            }
            [[fallthrough]];
        case QEvent::Resize:
            // a document window's frame, minimised to its title bar too, is the form's bounds
            QBase::event(e);
            if (this->isWindow()) SeeNormalPlace(H, this);
            if (H->Kind == TWindowKind::wkMDIChild) {
                const QRect at = this->geometry();
                CallProtected(ctl, [&] {
                    if (e->type() == QEvent::Move) ctl->WindowMoved(at.x(), at.y());
                    else ctl->WindowResized(at.width(), at.height());
                });
            }
            return true;
        case QEvent::WindowStateChange:
            // maximised or restored by the window manager too
            QBase::event(e);
            if (H->Kind == TWindowKind::wkMDIChild || this->isWindow()) {
                const Qt::WindowStates state = this->windowState();
                const Integer now = state & Qt::WindowMinimized ? 1 : state & Qt::WindowMaximized ? 2 : 0;
                CallProtected(ctl, [&] { ctl->WindowStateChanged(now); });
            }
            return true;
        case QEvent::MouseMove:
            // A document window let go after a drag by its title bar takes the next move of the
            // pointer as still part of the drag and does not see the pointer reach a button of
            // the title bar, whose first click would then be lost: a move without buttons is
            // taken twice, once to end the drag and once to find the button under the pointer.
            if (H->Kind == TWindowKind::wkMDIChild && static_cast<QMouseEvent*>(e)->buttons() == Qt::NoButton)
                QBase::event(e);
            return QBase::event(e);
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Keys of a window without focused control go to the form.
            if (H->W && QApplication::focusWidget() == nullptr) return QApplication::sendEvent(H->W, e);
            return QBase::event(e);
        default: return QBase::event(e);
        }
    }
};

}  // namespace

namespace {

// The flags of a form's top-level window: its border and the boxes of its title bar; a window
// the program maximised offers the maximise box; a modal window offers no minimise box (minimised,
// it would leave its owner blocked with nothing to click) and is a dialog, as an owned window is.
Qt::WindowFlags FrameFlags(const TWindowHandle* h)
{
    const TWindowFrame& frame = h->Frame;
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (frame.BorderStyle) {
    case bsNone: flags = Qt::Window | Qt::FramelessWindowHint; break;
    case bsDialog: flags |= Qt::Dialog; break;
    case bsToolWindow:
    case bsSizeToolWin: flags |= Qt::Tool; break;
    default: flags |= Qt::Window; break;
    }
    if (frame.BorderStyle != bsNone && frame.SystemMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // dialog and tool frames have no minimize and maximize boxes; the help box stands in
        // their place only
        const bool sizeBoxes = frame.BorderStyle == bsSingle || frame.BorderStyle == bsSizeable;
        if (sizeBoxes && frame.Minimize && !h->Modal) flags |= Qt::WindowMinimizeButtonHint;
        if (sizeBoxes && frame.Maximize) flags |= Qt::WindowMaximizeButtonHint;
        if (frame.Help && !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)))
            flags |= Qt::WindowContextHelpButtonHint;
    }
    if (h->Maximizable) flags |= Qt::WindowMaximizeButtonHint;
    if (frame.StayOnTop) flags |= Qt::WindowStaysOnTopHint;
    return h->Modal || h->Owner ? OwnedWindowFlags(flags) : flags;
}

// A form's window whose frame the user can neither size nor maximise keeps the size the program
// gives it: its least and largest sizes are that size, as the desktop is told, so that a desktop
// that sizes the windows itself (a kiosk shell makes each window it may size fill the screen)
// leaves it at its size.
bool FixedSize(const TWindowHandle* h)
{
    const TFormBorderStyle style = h->Frame.BorderStyle;
    return h->Main && style != bsSizeable && style != bsSizeToolWin &&
           !(FrameFlags(h) & Qt::WindowMaximizeButtonHint);
}

void ApplyFrame(TWindowHandle* h)
{
    QWidget* main = h->Main;
    if (!main) return;
    SetFlagsAndOwner(main, FrameFlags(h), h->Owner);
    if (FixedSize(h)) {
        main->setFixedSize(main->size());
    } else if (main->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
        main->setMinimumSize(0, 0);
        main->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

}  // namespace

void SetKeyBindings(std::function<QList<QKeySequence>(QKeySequence::StandardKey)> bindings)
{
    gKeyBindings = std::move(bindings);
}

TWindowHandle* TQtWindowSystem::CreateWindow(TWinControl* control, TWindowKind kind)
{
    auto* h = new TWindowHandle;
    h->Control = control;
    h->Kind = kind;
    switch (kind) {
    case TWindowKind::wkCustom: {
        auto* w = new THost<QWidget>(h);
        w->setAttribute(Qt::WA_OpaquePaintEvent);
        w->setAttribute(Qt::WA_InputMethodEnabled);   // committed text arrives as characters
        w->setMouseTracking(true);
        w->setFocusPolicy(Qt::NoFocus);
        h->W = w;
        break;
    }
    case TWindowKind::wkHint:
    case TWindowKind::wkPopupList: {
        auto* w = new THost<QWidget>(h, nullptr, kind == TWindowKind::wkHint ? Qt::ToolTip : Qt::Popup);
        w->setAttribute(Qt::WA_OpaquePaintEvent);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->setMouseTracking(true);
        w->setFocusPolicy(Qt::NoFocus);
        h->W = w;
        break;
    }
    case TWindowKind::wkForm:
    case TWindowKind::wkMDIForm: {
        auto* main = new TFrame<QMainWindow>();
        main->H = h;
        auto* host = new THost<QWidget>(h);
        host->setAttribute(Qt::WA_OpaquePaintEvent);
        host->setMouseTracking(true);
        host->setFocusPolicy(Qt::NoFocus);
        main->setCentralWidget(host);   // the menu bar is made with the first menu (it costs the style's icons)
        PaintThroughPicture(host);
        h->Main = main;
        h->W = host;
        h->Outer = main;
        if (kind == TWindowKind::wkMDIForm) {
            auto* mdi = new QMdiArea(host);
            mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
            // a document window partly out of the area gives it scroll bars
            mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            h->Mdi = mdi;
            QObject::connect(mdi, &QMdiArea::subWindowActivated, [h](QMdiSubWindow* sw) {
                if (!h->Control) return;
                TDepth depth;   // the toolkit may be amid an activation change
                TWindowHandle* child = sw ? HandleOf(sw) : nullptr;
                TMessage m{WM_MDIACTIVATE, 0, reinterpret_cast<std::intptr_t>(child ? child->Control : nullptr), 0};
                h->Control->MainWndProc(m);
            });
        }
        break;
    }
    case TWindowKind::wkMDIChild: {
        auto* host = new THost<QWidget>(h);
        host->setAttribute(Qt::WA_OpaquePaintEvent);
        host->setMouseTracking(true);
        host->setFocusPolicy(Qt::NoFocus);
        auto* sub = new TFrame<QMdiSubWindow>();
        sub->H = h;
        sub->setWidget(host);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->setWindowIcon(QApplication::windowIcon());   // the toolkit's own picture otherwise
        h->W = host;
        h->Sub = sub;
        h->Outer = sub;
        break;
    }
    case TWindowKind::wkEdit: {
        auto* e = new TEditHost<QLineEdit>(h);
        e->setFocusPolicy(Qt::ClickFocus);
        // the control limits what the user enters; a text the program sets is kept whole
        e->setMaxLength(std::numeric_limits<int>::max());
        QObject::connect(e, &QLineEdit::textChanged, [h] {
            if (auto* edit = dynamic_cast<TCustomEdit*>(h->Control)) CallProtected(edit, [edit] { edit->TextEdited(); });
        });
        h->W = e;
        break;
    }
    case TWindowKind::wkMemo: {
        // a text edit holding plain text only: its layout spaces the lines as their blocks ask
        auto* e = new TMemoHost(h);
        e->setAcceptRichText(false);
        e->setFocusPolicy(Qt::ClickFocus);
        e->setTabChangesFocus(true);
        SpaceMemoLines(e);
        WatchMemoStandIns(e);
        QObject::connect(e, &QTextEdit::textChanged, [h, e] {
            FitMemoWrap(e, e->toPlainText());
            if (auto* edit = dynamic_cast<TCustomEdit*>(h->Control)) CallProtected(edit, [edit] { edit->TextEdited(); });
        });
        h->W = e;
        break;
    }
    case TWindowKind::wkDatePicker: {
        auto* d = new TDatePickerHost(h);
        d->setFocusPolicy(Qt::ClickFocus);
        d->setCalendarPopup(true);
        d->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
        QObject::connect(d, &QDateEdit::dateChanged, [h] {
            if (TWinControl* c = h->Control) {
                TNMHdr header{c, 0, DTN_DATETIMECHANGE};
                TMessage m{CN_NOTIFY, 0, reinterpret_cast<std::intptr_t>(&header), 0};
                CallProtected(c, [&] { c->MainWndProc(m); });
            }
        });
        h->W = d;
        break;
    }
    case TWindowKind::wkButton: {
        auto* b = new THost<QPushButton>(h);
        b->setFocusPolicy(Qt::ClickFocus);
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, [h] {
            if (TWinControl* c = h->Control) CallProtected(c, [c] { c->Click(); });
        });
        h->W = b;
        break;
    }
    case TWindowKind::wkToolBar: {
        auto* t = new THost<QToolBar>(h);
        t->setFocusPolicy(Qt::NoFocus);
        t->setMovable(false);
        t->setToolButtonStyle(Qt::ToolButtonTextOnly);
        h->W = t;
        break;
    }
    }
    if (!h->Outer) h->Outer = h->W;
    gByWidget[h->W.data()] = h;
    gByWidget[h->Outer.data()] = h;
    return h;
}

void TQtWindowSystem::DestroyWindow(TWindowHandle* h)
{
    // A window whose parent window goes as well (a form freed with its controls) stays in it until
    // both are deleted: taken out of its top-level window, each would have the toolkit walk that
    // window's whole focus chain, a form of a thousand windows a million steps.
    const TWinControl* parent = h->Control ? h->Control->Parent() : nullptr;
    const bool parentGoing = parent && (parent->ComponentState().Contains(csDestroying) ||
                                        parent->ControlState().Contains(csDestroyingHandle));
    gByWidget.erase(h->W.data());
    gByWidget.erase(h->Outer.data());
    h->Control = nullptr;
    if (auto* host = dynamic_cast<THostBase*>(h->W.data())) host->H = nullptr;
    if (auto* f = dynamic_cast<TFrame<QMainWindow>*>(h->Outer.data())) f->H = nullptr;
    if (auto* f = dynamic_cast<TFrame<QMdiSubWindow>*>(h->Outer.data())) f->H = nullptr;
    if (h->Sub && h->Sub->mdiArea()) h->Sub->mdiArea()->removeSubWindow(h->Sub);
    if (QWidget* outer = h->Outer) {
        outer->hide();
        if (!parentGoing || outer->isWindow()) outer->setParent(nullptr);
        RetireWidget(outer);
    }
    delete h;
}

void TQtWindowSystem::SetParent(TWindowHandle* h, TWindowHandle* parent)
{
    if (h->Kind == TWindowKind::wkMDIChild) {
        if (parent->Mdi && h->Sub && h->Sub->mdiArea() != parent->Mdi) parent->Mdi->addSubWindow(h->Sub);
        return;
    }
    if (h->Kind == TWindowKind::wkForm || h->Kind == TWindowKind::wkMDIForm || h->Kind == TWindowKind::wkHint ||
        h->Kind == TWindowKind::wkPopupList)
        return;
    h->Outer->setParent(parent->W);
}

// A top-level window's left and top are its frame's, as a window manager places it; its width and
// height are the window's own.  The toolkit keeps all the pixels of a window, to show it and to
// grab it, so a window is no larger than its surface may be (a damaged form description may give
// it any size; the pixels beyond would never be shown), and at least one pixel each way.
void TQtWindowSystem::SetBounds(TWindowHandle* h, const TRect& b)
{
    QWidget* outer = h->Outer;
    if (!outer) return;
    const bool own = !h->Control || !h->Control->Parent();
    const TSize bounded = TWindowSurface::WindowSize(b.Width(), b.Height(), WindowPixelRatio(h), own);
    const QSize size(bounded.cx, bounded.cy);
    if (outer->isWindow() && h->Kind == TWindowKind::wkPopupList) {
        outer->setGeometry(QRect(QPoint(b.Left, b.Top), size));   // it has no frame
    } else if (outer->isWindow()) {
        if (FixedSize(h)) outer->setFixedSize(size);
        else outer->resize(size);
        MoveFrame(outer, QPoint(b.Left, b.Top));
        if (!(outer->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
            h->NormalPlace = h->PlaceBefore = {QPoint(b.Left, b.Top), outer->geometry()};
    } else {
        outer->setGeometry(QRect(QPoint(b.Left, b.Top), size));
    }
    if (outer->layout()) outer->layout()->activate();
}

void TQtWindowSystem::SetVisible(TWindowHandle* h, bool visible)
{
    if (!h->Outer) return;
    // A hint window (a drop-down list, a balloon, a completion list) belongs to the modal window
    // on top, whose modality would otherwise hold back the user's clicks on it.
    if (visible && h->Kind == TWindowKind::wkHint) {
        h->Outer->winId();
        QWidget* modal = ModalWindowOnTop(h->Outer);
        h->Outer->windowHandle()->setTransientParent(modal ? modal->windowHandle() : nullptr);
    }
    // A pop-up list drops from the window whose control has the keyboard focus (a combo box takes
    // it as it drops its list down, a completion list drops from the edit typed in); a pop-up is
    // placed relative to that window where the desktop places windows itself.  Showing, the list
    // takes the pointer: the window holding the mouse capture gives it up.
    if (visible && h->Kind == TWindowKind::wkPopupList && !h->Outer->isVisible()) {
        CancelMode();
        h->Outer->winId();
        QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget()->window() : QApplication::activeWindow();
        if (!from) from = ModalWindowOnTop(h->Outer);
        h->Outer->windowHandle()->setTransientParent(from && from != h->Outer ? from->windowHandle() : nullptr);
    }
    // A form finds its owner as it shows, and gives it the keyboard back as it goes (QtWindowOwners.h).
    if (visible && h->Main && !h->Main->isVisible()) {
        h->Owner = h->Modal ? ModalWindowOwner(h->Main, h->ModalOwner) : ModalWindowOnTop(h->Main);
        ApplyFrame(h);
        GiveKeyboardBackOnHiding(h->Main);
        const Qt::WindowFlags flags = h->Main->windowFlags();
        if (!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::FramelessWindowHint)))
            OfferNoSizeBoxes(h->Main);
    }
    if (h->Kind == TWindowKind::wkMDIChild) h->W->setVisible(visible);
    h->Outer->setVisible(visible);
    if (visible && h->Outer->layout()) h->Outer->layout()->activate();
}

void TQtWindowSystem::SetEnabled(TWindowHandle* h, bool enabled)
{
    if (h->W) h->W->setEnabled(enabled);
}

void TQtWindowSystem::SetText(TWindowHandle* h, const String& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(h->W)) {
        if (e->text() == QS(text)) return;
        e->setText(QS(text));
        // An edit not being edited shows a text written into it from its start, not its end.
        if (!e->hasFocus()) e->setCursorPosition(0);
    } else if (auto* m = qobject_cast<QTextEdit*>(h->W)) {
        if (MemoText(m->document()) != text) SetMemoText(m, text);
    } else if (auto* b = qobject_cast<QPushButton*>(h->W)) {
        b->setText(QS(text));
        b->setShortcut(QKeySequence());   // accelerators go through CM_DIALOGCHAR, not the toolkit
    } else if (h->Outer) {
        h->Outer->setWindowTitle(QShownName(text));   // a document's title is its file's name
    }
}

String TQtWindowSystem::GetText(TWindowHandle* h)
{
    if (auto* e = qobject_cast<QLineEdit*>(h->W)) return VS(e->text());
    if (auto* m = qobject_cast<QTextEdit*>(h->W)) return MemoText(m->document());
    if (auto* d = qobject_cast<QDateEdit*>(h->W)) return VS(d->text());
    if (auto* b = qobject_cast<QPushButton*>(h->W)) return VS(b->text());
    return h->Outer ? VS(h->Outer->windowTitle()) : String();
}

void TQtWindowSystem::SetFont(TWindowHandle* h, const TFont& font)
{
    if (!h->W || h->Control->Surface()) return;
    TFontSpec fontSpec;
    fontSpec.Name = font.Name();
    fontSpec.Height = font.Height();
    fontSpec.Style = font.Style();
    QFont q = ToQFont(fontSpec);
    h->W->setFont(q);
    if (auto* m = qobject_cast<QTextEdit*>(h->W)) SpaceMemoLines(m);
    // an edit writes its text in its font's colour
    if (!qobject_cast<QLineEdit*>(h->W) && !qobject_cast<QTextEdit*>(h->W)) return;
    const TColor rgb = ColorToRGB(font.Color());
    QPalette palette = h->W->palette();
    palette.setColor(QPalette::Text, QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
    h->W->setPalette(palette);
}

void TQtWindowSystem::SetColor(TWindowHandle* h, TColor color)
{
    if (!h->W || h->Control->Surface()) return;
    if (!qobject_cast<QLineEdit*>(h->W) && !qobject_cast<QTextEdit*>(h->W) && !qobject_cast<QComboBox*>(h->W) &&
        !qobject_cast<QAbstractSpinBox*>(h->W))
        return;
    const TColor rgb = ColorToRGB(color);
    QPalette palette = h->W->palette();
    palette.setColor(QPalette::Base, QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
    h->W->setPalette(palette);
}

void TQtWindowSystem::BringToFront(TWindowHandle* h)
{
    if (h->Outer && (!h->Outer->isWindow() || QGuiApplication::platformName() != "offscreen")) h->Outer->raise();
}

void TQtWindowSystem::ShowArea(TWindowHandle* h, const TRect& area)
{
    if (h->W) h->W->update(QR(area));
}

namespace {
// A ratio such as 1.5 takes surfaces of 2 pixels per pixel, which the toolkit shows scaled down.
Integer SurfaceRatio(qreal ratio) { return std::max(1, static_cast<int>(std::ceil(ratio - 0.01))); }

// The windows follow a screen whose ratio changes (the desktop's scale set anew): its dots per
// inch change on X11, its size in window pixels where the desktop scales its windows.
void WatchScreenRatio(QScreen* screen)
{
    const auto follow = [] {
        std::vector<TWinControl*> windows;
        for (const auto& [widget, h] : gByWidget)
            if (widget == h->W.data() && h->Control && h->Control->Surface()) windows.push_back(h->Control);
        for (TWinControl* window : windows) CallProtected(window, [window] { window->FollowPixelRatio(); });
    };
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, follow);
    QObject::connect(screen, &QScreen::geometryChanged, follow);
}

void WatchScreenRatios()
{
    for (QScreen* screen : QGuiApplication::screens()) WatchScreenRatio(screen);
    QObject::connect(qApp, &QGuiApplication::screenAdded, WatchScreenRatio);
}
}  // namespace

// The screen of the window's top-level window; before that is shown, the one its place is on.
Integer TQtWindowSystem::WindowPixelRatio(TWindowHandle* h)
{
    QScreen* screen = h->Outer ? h->Outer->window()->screen() : nullptr;
    return screen ? SurfaceRatio(screen->devicePixelRatio()) : PixelRatio();
}

Integer TQtWindowSystem::PixelRatio() { return SurfaceRatio(qApp ? qApp->devicePixelRatio() : 1.0); }

void TQtWindowSystem::SchedulePaint(TWindowHandle* h)
{
    if (!h->W) return;
    if (h->Control && h->Control->Surface()) h->W->update(QR(h->Control->UpdateRegion().BoundingRect()));
    else h->W->update();
}

void TQtWindowSystem::SetFocus(TWindowHandle* h)
{
    if (h->W) h->W->setFocus(Qt::OtherFocusReason);
}

bool TQtWindowSystem::HasFocus(TWindowHandle* h) { return h->W && h->W->hasFocus(); }

TPoint TQtWindowSystem::ClientToScreen(TWindowHandle* h, TPoint p)
{
    QPoint g = h->W ? h->W->mapToGlobal(QPoint(p.X, p.Y)) : QPoint(p.X, p.Y);
    return {g.x(), g.y()};
}

TSize TQtWindowSystem::ClientSize(TWindowHandle* h)
{
    if (!h->W) return {};
    if (h->Outer && h->Outer->layout()) h->Outer->layout()->activate();
    return {h->W->width(), h->W->height()};
}

TPoint TQtWindowSystem::CursorPos()
{
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void TQtWindowSystem::SetCapture(TWindowHandle*) {}

void TQtWindowSystem::SetCursor(TWindowHandle* h, TCursor cursor)
{
    if (!h->W) return;
    if (cursor == crDefault) h->W->unsetCursor();
    else h->W->setCursor(ToQCursor(cursor));
}

TCursor TQtWindowSystem::RegisterCursor(const std::vector<Byte>& curFile)
{
    QCursor cursor(Qt::ArrowCursor);
    if (curFile.size() >= 22) {
        const int hotX = curFile[10] | (curFile[11] << 8), hotY = curFile[12] | (curFile[13] << 8);
        QImage img;
        QByteArray data(reinterpret_cast<const char*>(curFile.data()), static_cast<qsizetype>(curFile.size()));
        if (img.loadFromData(data, "CUR") || img.loadFromData(data, "ICO"))
            cursor = QCursor(QPixmap::fromImage(img), hotX, hotY);
    }
    TCursor id = static_cast<TCursor>(1000 + CustomCursors().size());
    CustomCursors()[id] = cursor;
    return id;
}

void TQtWindowSystem::SetScreenCursor(TCursor cursor)
{
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (cursor != crDefault) QApplication::setOverrideCursor(ToQCursor(cursor));
}

void TQtWindowSystem::ShowCaret(TWindowHandle* h, const TRect& caret, bool visible, const TBitmap* picture)
{
    QRect old = h->Caret;
    h->Caret = QR(caret);
    h->CaretVisible = visible;
    h->CaretPicture = picture ? ToQImage(*picture, false) : QImage();
    if (h->W) {
        h->W->update(old);
        h->W->update(h->Caret);
    }
}

void TQtWindowSystem::SetScrollBar(TWindowHandle* h, int bar, bool visible, int min, int max, int page, int pos,
                                   const TScrollBarLook& look, const TRect& client)
{
    if (!h->W) return;
    const int index = bar == SB_VERT ? 1 : 0;
    QPointer<QScrollBar>& sb = h->Bars[index];
    if (!visible) {
        if (sb) sb->hide();
        return;
    }
    if (!sb) {
        sb = new QScrollBar(index ? Qt::Vertical : Qt::Horizontal, h->W);
        sb->setFocusPolicy(Qt::NoFocus);
        const Cardinal msg = index ? WM_VSCROLL : WM_HSCROLL;
        QScrollBar* raw = sb;
        auto send = [h, msg](Word code, int p) {
            if (!h->Control) return;
            TMessage m{msg, MakeWParam(code, p), 0, 0};
            h->Control->MainWndProc(m);
        };
        // The bar moves only as the control sets its position; the thumb follows a drag.
        QObject::connect(raw, &QAbstractSlider::actionTriggered, [h, raw, send, index](int action) {
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: send(SB_LINEDOWN, 0); break;
            case QAbstractSlider::SliderSingleStepSub: send(SB_LINEUP, 0); break;
            case QAbstractSlider::SliderPageStepAdd: send(SB_PAGEDOWN, 0); break;
            case QAbstractSlider::SliderPageStepSub: send(SB_PAGEUP, 0); break;
            case QAbstractSlider::SliderToMinimum: send(SB_TOP, 0); break;
            case QAbstractSlider::SliderToMaximum: send(SB_BOTTOM, 0); break;
            case QAbstractSlider::SliderMove:
                if (h->Control) h->Control->ScrollBarState(index ? SB_VERT : SB_HORZ).Info.nTrackPos = raw->sliderPosition();
                send(SB_THUMBTRACK, raw->sliderPosition());
                return;
            default: return;
            }
            send(SB_ENDSCROLL, 0);
        });
        QObject::connect(raw, &QAbstractSlider::sliderReleased, [raw, send] {
            send(SB_THUMBPOSITION, raw->sliderPosition());
            send(SB_ENDSCROLL, 0);
        });
        QObject::connect(raw, &QAbstractSlider::valueChanged, [h, raw, index](int value) {
            if (h->SyncingBar || !h->Control || raw->isSliderDown()) return;
            const int wanted = h->Control->ScrollBarState(index ? SB_VERT : SB_HORZ).Info.nPos;
            if (value != wanted) {
                h->SyncingBar = true;
                raw->setValue(wanted);
                h->SyncingBar = false;
            }
        });
    }
    h->SyncingBar = true;
    sb->setRange(min, std::max(min, max - std::max(page - 1, 0)));
    sb->setPageStep(std::max(page, 1));
    sb->setSingleStep(1);
    sb->setValue(pos);
    h->SyncingBar = false;
    sb->setProperty("flatMode", look.Mode);
    sb->setProperty("trackColor", look.Background == clNone ? QVariant() : QVariant(static_cast<int>(ColorToRGB(look.Background))));
    sb->update();
    const int size = look.Size;
    if (index) sb->setGeometry(client.Right, client.Top, size, client.Height());
    else sb->setGeometry(client.Left, client.Bottom, client.Width(), size);
    sb->show();
}

void TQtWindowSystem::SetModal(TWindowHandle* h, bool modal, TWindowHandle* owner)
{
    h->Modal = modal;
    h->ModalOwner = modal && owner ? owner->Outer.data() : nullptr;
    if (h->Outer) h->Outer->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
}

void TQtWindowSystem::Activate(TWindowHandle* h)
{
    if (h->Sub && h->Sub->mdiArea()) {
        h->Sub->mdiArea()->setActiveSubWindow(h->Sub);
        return;
    }
    if (!h->Outer) return;
    if (QGuiApplication::platformName() != "offscreen") h->Outer->raise();
    h->Outer->activateWindow();
}

bool TQtWindowSystem::IsActive(TWindowHandle* h) { return h->Outer && h->Outer->isActiveWindow(); }

void TQtWindowSystem::SetWindowState(TWindowHandle* h, int state)
{
    if (!h->Outer) return;
    // The toolkit activates a document window it minimises, but a disabled one it leaves alone:
    // minimising an inactive document window keeps the frame's list of its windows in order.
    const bool inactive = state == 1 && h->Sub && h->Sub->mdiArea() && h->Sub->mdiArea()->activeSubWindow() != h->Sub &&
                          h->Sub->isEnabled();
    if (inactive) h->Sub->setEnabled(false);
    // A window manager maximises only a window whose frame allows it, and the toolkit allows it
    // with the maximise box: a window the program maximises gets the box.
    if (state == 2 && h->Main && !h->Maximizable) {
        h->Maximizable = true;
        ApplyFrame(h);
    }
    h->Outer->setWindowState(state == 1 ? Qt::WindowMinimized : state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
    if (inactive) h->Sub->setEnabled(true);
}

TRect TQtWindowSystem::NormalBounds(TWindowHandle* h)
{
    QWidget* outer = h->Outer;
    if (!outer) return {};
    if (!outer->isWindow() || !(outer->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return TRect(outer->x(), outer->y(), outer->x() + outer->width(), outer->y() + outer->height());
    const bool maximised = outer->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const auto& [corner, window] = maximised && outer->geometry() == h->NormalPlace.Window ? h->PlaceBefore : h->NormalPlace;
    return TRect(corner.x(), corner.y(), corner.x() + window.width(), corner.y() + window.height());
}

void TQtWindowSystem::SetBorder(TWindowHandle* h, const TWindowFrame& frame)
{
    h->Frame = frame;
    ApplyFrame(h);
}

// Top-level windows take the application's icon from the toolkit; document windows inside a
// frame are given it, the ones open included.
void TQtWindowSystem::SetApplicationIcon(const TBitmap* image)
{
    QIcon icon;
    TPixelBuffer px;
    if (image) {
        if (!image->GetPixels(px)) return;
        const QImage picture(reinterpret_cast<const uchar*>(px.Bits), px.Width, px.Height, px.Stride * 4,
                             QImage::Format_ARGB32);
        icon = QIcon(QPixmap::fromImage(picture.copy()));
    }
    QApplication::setWindowIcon(icon);
    for (const auto& [widget, h] : gByWidget)
        if (h->Sub && widget == h->Sub.data()) h->Sub->setWindowIcon(icon);
}

TSize TQtWindowSystem::ApplicationIconSize()
{
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    if (sizes.isEmpty()) return {0, 0};
    return {sizes.first().width(), sizes.first().height()};
}

bool TQtWindowSystem::HasCloseBox(TWindowHandle* h)
{
    if (h->Sub) return true;   // MDI children always carry their close box
    return h->Main && h->Main->windowFlags().testFlag(Qt::WindowCloseButtonHint);
}

// Wayland leaves the title bars to the toolkit (unless they are turned off); the window managers of
// X11 draw their own.
Integer TQtWindowSystem::TitleBarWidth(const String& title)
{
    if (!QGuiApplication::platformName().startsWith(QStringLiteral("wayland")) ||
        qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION"))
        return 0;
    return ToolkitTitleBarWidth(QS(title));
}

// The toolkit's title bar writes the title at 14 pixels, centred over the window with its frame of
// 3 pixels a side, and keeps the last 77 pixels for its three boxes (18 pixels wide, 5 apart and 5
// from the title, 8 from the edge): the window with its frame is as wide as the title and 77 pixels
// on each side; 10 more keep the title off the boxes.
Integer ToolkitTitleBarWidth(const QString& title)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(14);
    return QFontMetrics(font).horizontalAdvance(title) + 2 * 77 + 10 - 2 * 3;
}

TRect TQtWindowSystem::ScreenRect()
{
    QRect r = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect(0, 0, 1024, 768);
    return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void TQtWindowSystem::SetMDIClientRect(TWindowHandle* frame, const TRect& r)
{
    if (frame->Mdi) frame->Mdi->setGeometry(QR(r));
}

std::vector<TWinControl*> TQtWindowSystem::MDIChildren(TWindowHandle* frame)
{
    std::vector<TWinControl*> list;
    if (!frame->Mdi) return list;
    const auto subs = frame->Mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (TWindowHandle* h = HandleOf(*it); h && h->Control) list.push_back(h->Control);
    return list;
}

TWinControl* TQtWindowSystem::ActiveMDIChild(TWindowHandle* frame)
{
    if (!frame->Mdi) return nullptr;
    QMdiSubWindow* sw = frame->Mdi->activeSubWindow();
    if (!sw) sw = frame->Mdi->currentSubWindow();
    TWindowHandle* h = sw ? HandleOf(sw) : nullptr;
    return h ? h->Control : nullptr;
}

void TQtWindowSystem::ActivateMDIChild(TWindowHandle* child)
{
    if (child->Sub && child->Sub->mdiArea()) child->Sub->mdiArea()->setActiveSubWindow(child->Sub);
}

// Tiling puts the shown document windows that are not minimised, the most recently active first,
// one above the other at the frame's full width (1) or side by side at its full height (2), above
// the row of minimised windows; arranging icons lines the minimised ones up along the bottom,
// left to right, in rows upwards when one row is full.
void TQtWindowSystem::ArrangeMDI(TWindowHandle* frame, int how)
{
    QMdiArea* mdi = frame->Mdi;
    if (!mdi) return;
    if (how == 0) {
        mdi->cascadeSubWindows();
        return;
    }
    std::vector<QMdiSubWindow*> open, icons;
    const auto subs = mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if ((*it)->isVisible()) ((*it)->isMinimized() ? icons : open).push_back(*it);
    const QSize area = mdi->viewport()->size();
    if (how == 3) {
        // an icon moved or sized as a window goes back to its icon's size too
        for (QMdiSubWindow* sw : icons) sw->resize(sw->minimumSizeHint());
        int x = 0, y = area.height() - (icons.empty() ? 0 : icons.front()->height());
        for (QMdiSubWindow* sw : icons) {
            if (x > 0 && x + sw->width() > area.width()) {
                x = 0;
                y -= sw->height();
            }
            sw->move(x, y);
            x += sw->width();
        }
        return;
    }
    const int n = static_cast<int>(open.size());
    const int w = area.width(), h = area.height() - (icons.empty() ? 0 : icons.front()->height());
    for (int i = 0; i < n; ++i) {
        if (open[i]->isMaximized()) open[i]->showNormal();
        open[i]->setGeometry(how == 1 ? QRect(0, h * i / n, w, h * (i + 1) / n - h * i / n)
                                      : QRect(w * i / n, 0, w * (i + 1) / n - w * i / n, h));
    }
}

}  // namespace qtbackend

void SendCloseRequest(TWindowHandle* h) { qtbackend::TakeCloseRequest(h); }

void SendPopupDismissal(TWindowHandle* h)
{
    if (h->Outer && h->Outer->isVisible()) h->Outer->close();
}

bool PopupWindowOpen() { return QApplication::activePopupWidget() != nullptr; }

void DismissPopupWindows()
{
    for (QWidget* popup = QApplication::activePopupWidget(); popup && popup->close();)
        popup = QApplication::activePopupWidget();
}

TWindowManagerHints WindowManagerHints(TWindowHandle* h)
{
    TWindowManagerHints hints;
    QWidget* window = h->Outer;
    if (!window || !window->isWindow()) return hints;
    const Qt::WindowFlags flags = window->windowFlags();
    QWindow* owner = window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
    for (const auto& [widget, handle] : qtbackend::gByWidget)
        if (owner && widget == handle->Outer.data() && handle->Outer->windowHandle() == owner) hints.Owner = handle->Control;
    hints.Dialog = (flags & Qt::WindowType_Mask) == Qt::Dialog;
    hints.Modal = window->windowModality() != Qt::NonModal;
    hints.Minimize = flags.testFlag(Qt::WindowMinimizeButtonHint);
    hints.Maximize = flags.testFlag(Qt::WindowMaximizeButtonHint);
    hints.Close = flags.testFlag(Qt::WindowCloseButtonHint);
    hints.FixedSize = window->minimumSize() == window->maximumSize();
    return hints;
}

void InitQtWindows()
{
    static bool done = false;
    if (done) return;
    done = true;
    InitQtGraphics();
    if (QStyle* style = QStyleFactory::create("Windows")) QApplication::setStyle(new qtbackend::TClassicStyle(style));
    QApplication::setPalette(qtbackend::SystemPalette());
    static qtbackend::TQtWindowSystem system;
    RegisterWindowSystem(&system);
    qtbackend::WatchScreenRatios();
    qtbackend::RegisterQtEditUndo();
    qtbackend::RegisterQtPopupWindows();
    qtbackend::RegisterQtWheelInput();
    qtbackend::GatePresses();
    qtbackend::FollowScreenPlaces();
    qtbackend::RegisterQtMonitors();
    qtbackend::WatchSystemChanges();
    qtbackend::RegisterQtDesktopSettings();
    qtbackend::RegisterQtSessionManager();
}
