#pragma once
// The stability drawing: a one-page recorded picture of the dam section for one load case of an
// analysed model, with the water and silt levels, the joints with their stress and uplift
// diagrams (stress view) or their resultants and middle thirds (stability view), the cracks, the
// drain and gallery, the post-tensioning, a title block (title, model, units, date) and the
// tables of joint results joined to every joint by leader lines; a seismic case says which way its
// seismic forces act.
#include <memory>

#include "engine/Unites.h"
#include "platform/graphics/Metafile.h"

// The title of the drawing of load case k (1..7) in one view.
String StabilityDrawingTitle(const TParametres& Model, Integer LoadCase, bool StressView);

// The second line of the drawing's title block: the model's title, its controls escaped as the
// messages show them, its units and the day.
String StabilityDrawingInformation(const TParametres& Model, TDateTime Day);

// The third line of the title block of a seismic case (3..6): the load factor and the
// acceleration of each seismic direction and the way its forces act; empty for other cases.
String StabilityDrawingSeismicForces(const TParametres& Model, Integer LoadCase);

// The drawing of load case LoadCase, PictureWidth x PictureHeight pixels, its texts in Arial of
// FontSize points (the tables' at the largest size up to it at which they fit). It reads the model and changes nothing in it. A degenerate section fails
// (EZeroDivide) and gives no picture.
std::unique_ptr<TMetafile> BuildStabilityDrawing(const TParametres& Model, Integer LoadCase, Integer PictureWidth,
                                                 Integer PictureHeight, Integer FontSize, bool ShowResultants,
                                                 bool ShowStressDiagram, bool ShowUplift, bool StressView);

// The picture shown in place of a drawing: the text in its middle, in Arial of FontSize points, bold.
std::unique_ptr<TMetafile> BuildTextPicture(const String& Text, Integer PictureWidth, Integer PictureHeight,
                                            Integer FontSize);
