#pragma once
// The mouse wheel as input from outside the program (the test driver): the back end registers how
// a turn reaches a window.
#include "platform/graphics/Graphics.h"

struct TWindowHandle;

class TWheelInput {
public:
    virtual ~TWheelInput() = default;
    // A turn by delta at a client point of the window, with the MK_* keys and buttons held: 120 a
    // notch, Y positive away from the user, X sideways and positive to the right.  A touchpad or a
    // fine wheel turns by parts of a notch.
    virtual void SendWheel(TWindowHandle* window, TPoint p, TPoint delta, Cardinal shift) = 0;
};
void RegisterWheelInput(TWheelInput* input);
TWheelInput* WheelInput();   // null when none is registered
