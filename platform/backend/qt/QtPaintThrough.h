#pragma once
// A window's client painted onto pixels of other than 32 bits (a screen of 16 bits) through a
// 32-bit picture, which the toolkit then converts to them as it does our surfaces: straight onto
// 16-bit pixels it draws the controls' unsmoothed letters wrongly, each letter's rows packed
// into half its height and every other one half the window's width away.
#include <QPainter>
#include <QWidget>

namespace qtbackend {

// The widget and its children are painted onto a device of 32 bits a pixel straight, onto others
// through a 32-bit picture of the part painted.
void PaintThroughPicture(QWidget* widget);
// The part of the rectangle (the painter's logical units) a painting of a window reaches: its
// region being painted, in the device's pixels; all of it where the painting has no such region.
QRect PaintedPart(const QRect& rect, QPainter& painter);

}  // namespace qtbackend
