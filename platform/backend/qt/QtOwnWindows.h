#pragma once
// The back end's own top-level windows, the help window and the document window: the widget they
// show below a bar with a Close button, so that each has a way back of its own where the desktop
// draws it no title bar (a kiosk shell shows a window without owner full screen, without one).
#include <QWidget>

namespace qtbackend {

// A new window of the given size showing `content` below its Close button; Escape and Ctrl+W
// close it too.  Closed, it is deleted with the content.
QWidget* NewOwnWindow(QWidget* content, QSize size);

}  // namespace qtbackend
