// The SVG engine: its value readers as tables, documents read into elements, hostile documents
// refused or bounded, and documents drawn through a recording back end and into pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GraphicsRecorder.h"
#include "graphics/GxGraphicsSVGEngine.h"
#include "platform/rtl/Exceptions.h"

namespace {

// The point stands to the left of the matrix, so it is mapped as a row: skewX(45) puts its 1 into
// m21 and takes (0, 1) to (1, 1). The text is parsed anew for each point.
TPointF Apply(const String& transform, TPointF p) { return p * SVGTransform(transform); }

// The kinds are dropped, so the list holds control points too. A quadratic "M 0 0 Q 5 5 10 0"
// gives four points: the start, the control point twice and the end.
std::vector<TPointF> PointsOf(const TGxGraphicsPath& path)
{
    std::vector<TPointF> points;
    for (const auto& p : path.PathData()) points.push_back(p.Point);
    return points;
}

// One cubic curve takes three gppCurveTo entries, two controls and an end, so a half circle of two
// curves holds six entries and counts as 2.
Integer CurveCount(const TGxGraphicsPath& path)
{
    Integer n = 0;
    for (const auto& p : path.PathData()) n += p.Kind == gppCurveTo;
    return n / 3;
}

// The caller owns the document and must keep it while it uses elements, paths or bitmaps reached
// through it. An exception from the reader passes through and frees the document, so tests that
// look at the state after a failed load declare their own TGxGraphicsSVGImport instead.
std::unique_ptr<TGxGraphicsSVGImport> Load(const std::string& text)
{
    auto svg = std::make_unique<TGxGraphicsSVGImport>();
    svg->LoadFromText(String(text));
    return svg;
}

}  // namespace

// ---------------------------------------------------------------- value readers

TEST(SVGValues, LengthsCarryTheirUnitFactors)
{
    // The factors are 1.25 for pt, 15 for pc, 100 for cm, 10 for mm and 25.4 for in, so 12pt is 15
    // and 2cm is 200. The units %, em, ex and px leave the number as it is. A text without a
    // leading number is 0 with no unit, and the "e" of "1e1" is an exponent, not the start of a
    // unit.
    struct Case {
        const char* text;
        float length;
        const char* unit;
    } cases[] = {
        {"12pt", 15, "pt"}, {"2cm", 200, "cm"}, {"2mm", 20, "mm"}, {"1in", 25.4f, "in"}, {"1pc", 15, "pc"},
        {"50%", 50, "%"},   {"3em", 3, "em"},   {"2ex", 2, "ex"},  {"10px", 10, "px"},  {"7.5", 7.5f, ""},
        {"abc", 0, ""},     {"", 0, ""},        {"-4", -4, ""},    {"1e1", 10, ""},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(SVGLength(c.text), c.length) << c.text;
        EXPECT_EQ(SVGLengthUnit(c.text), String(c.unit)) << c.text;
    }
}

// Colour and alpha fail separately. A wrong count of components gives -1 for both, an unreadable
// component only spoils the colour, and an unreadable alpha leaves the colour as read. In the
// mixed row 300 is cut to $FF, 20 is $14 and "#10" is $10, which packs to 0x1014FF with red
// lowest.
TEST(SVGValues, RgbColoursReadDecimalHexadecimalAndPercentComponents)
{
    struct Case {
        const char* text;
        TColor color;   // platform order: red in the low byte
        Integer alpha;
    } cases[] = {
        {"rgb(255,0,0)", 0x0000FF, 255},
        {"rgb(100%,0%,50%)", 0x8000FF, 255},   // 50 x 2.55 = 127.5, halves to even
        {"rgba(0,0,0,0)", 0x000000, 0},
        {"rgba(0,0,0,0.5)", 0x000000, -1},     // an alpha that is no whole number does not read
        {"rgb(300, 20 ,#10)", 0x1014FF, 255},   // above 255 is 255; "#10" is sixteen
        {"rgb(ff,0,0)", 0x0000FF, 255},
        {"rgb(1,2)", -1, -1},
        {"rgb(a.5,0,0)", -1, 255},
        {"rgbx", -1, -1},
    };
    for (const Case& c : cases) {
        // 7 is no expected value in the table, so a row passes only if the reader writes the alpha
        // itself, on texts it rejects as well.
        Integer alpha = 7;
        EXPECT_EQ(SVGRGBColor(c.text, alpha), c.color) << c.text;
        EXPECT_EQ(alpha, c.alpha) << c.text;
    }
}

// The part after the hyphen goes in any case, but only Bold and Italic in it set a style:
// "Symbol-MT" becomes plain "Symbol". Quotes around a name in a list do not keep the second name
// from being found.
TEST(SVGValues, FontFamiliesLoseStyleWordsAndTakeTheSecondOfAList)
{
    struct Case {
        const char* text;
        const char* family;
        bool bold, italic;
    } cases[] = {
        {"Arial-BoldMT", "Arial", true, false},     {"Times-Italic", "Times", false, true},
        {"Arial-BoldItalicMT", "Arial", true, true}, {"'Foo', Arial", "Arial", false, false},
        {"Helvetica", "Helvetica", false, false},    {"Symbol-MT", "Symbol", false, false},
    };
    for (const Case& c : cases) {
        // A new, empty set for each row keeps a bold or italic flag of an earlier row from
        // reaching a later one.
        TFontStyles style;
        EXPECT_EQ(SVGFontFamily(c.text, style), String(c.family)) << c.text;
        EXPECT_EQ(style.Contains(TFontStyle::fsBold), c.bold) << c.text;
        EXPECT_EQ(style.Contains(TFontStyle::fsItalic), c.italic) << c.text;
    }
}

// A number without a unit is in degrees, 400 gradians make a turn so 100grad is a quarter, and a
// text that holds no number is 0. The tolerance covers the rounding of pi to a float.
TEST(SVGValues, AnglesInDegreesGradiansAndRadians)
{
    const float quarter = static_cast<float>(M_PI / 2);
    struct Case {
        const char* text;
        float radians;
    } cases[] = {{"90", quarter}, {"90deg", quarter}, {"100grad", quarter}, {"1.5708rad", 1.5708f},
                 {"-45", -quarter / 2}, {"abc", 0}};
    for (const Case& c : cases) EXPECT_NEAR(SVGAngle(c.text), c.radians, 1e-6) << c.text;
}

// In "translate(10,0) rotate(90)" the point (1, 0) is first turned to (0, 1) and then moved to
// (10, 1); the opposite order would give another point. With a centre, (20, 10) lies (10, 0) from
// (10, 10), turns to (0, 10) and lands on (10, 20).
TEST(SVGValues, TransformListsActRightmostFirstAsSVGHasIt)
{
    struct Case {
        const char* transform;
        TPointF from, to;
    } cases[] = {
        {"translate(10,0) rotate(90)", {1, 0}, {10, 1}},
        {"translate(10,20) scale(2)", {1, 1}, {12, 22}},   // scaled, then moved
        {"scale(2) translate(10,20)", {1, 1}, {22, 42}},   // moved, then scaled
        {"matrix(1 0 0 1 5 5)", {0, 0}, {5, 5}},
        {"matrix(2,0,0,3,0,0)", {1, 1}, {2, 3}},
        {"translate(7)", {0, 0}, {7, 0}},
        {"scale(2, 3)", {1, 1}, {2, 3}},
        {"rotate(100grad)", {1, 0}, {0, 1}},
        {"rotate(90, 10, 10)", {20, 10}, {10, 20}},
        {"rotate(90) translate(10,0)", {0, 0}, {0, 10}},
        {"skewX(45)", {0, 1}, {1, 1}},
        {"skewY(45)", {1, 0}, {1, 1}},
        {"matrix(1 2 3)", {4, 5}, {4, 5}},   // a wrong count is the identity
        {"frobnicate(3)", {4, 5}, {4, 5}},
        {"", {4, 5}, {4, 5}},
    };
    for (const Case& c : cases) {
        // The comparison is with a tolerance because the cosine of a quarter turn is not exactly
        // zero in floating point.
        const TPointF p = Apply(c.transform, c.from);
        EXPECT_NEAR(p.X, c.to.X, 1e-4) << c.transform;
        EXPECT_NEAR(p.Y, c.to.Y, 1e-4) << c.transform;
    }
    // Pins the element of the matrix that carries the skew. A swap of m12 and m21 would turn skewX
    // into skewY.
    EXPECT_FLOAT_EQ(SVGTransform("skewX(45)").m21, 1);
    EXPECT_NEAR(Apply("rotate(1.5708rad)", {1, 0}).Y, 1, 1e-5);
    // A rotation without any value raises, unlike a matrix with a wrong count of values, which is
    // the identity. Callers that must not fail have to catch it, as the picture type tested
    // further down does.
    EXPECT_THROW(SVGTransform("rotate()"), EListError);
}

// Further pairs after a move are lines, relative ones after "m", so "m 10 10 20 20" ends at (30,
// 30). A sign or a second decimal point starts a new number. S and T mirror the last control point
// about the current point: (2, 2) about (3, 0) is (4, -2), and (2, 2) about (4, 0) is (6, -2).
TEST(SVGValues, PathDataMakesImplicitCommandsExplicit)
{
    struct Case {
        const char* d;
        std::vector<TPointF> points;
    } cases[] = {
        {"M 10 10 20 20 30 30", {{10, 10}, {20, 20}, {30, 30}}},
        {"m 10 10 20 20", {{10, 10}, {30, 30}}},
        {"M0,0L10-5", {{0, 0}, {10, -5}}},
        {"M.5.5", {{0.5f, 0.5f}}},
        {"M1e-3 0", {{0.001f, 0}}},
        {"M 1 2 H 5 V 7 h -1 v -2", {{1, 2}, {5, 2}, {5, 7}, {4, 7}, {4, 5}}},
        {"M 0 0 A 0 5 0 0 1 10 0", {{0, 0}, {10, 0}}},   // a zero radius draws a line
        {"M 0 0 A 5 5 0 0 1 0 0", {{0, 0}}},             // an arc to its start adds nothing
        {"M 0 0 Q 5 5 10 0", {{0, 0}, {5, 5}, {5, 5}, {10, 0}}},
        {"M 0 0 C 1 1 2 2 3 0 S 5 -2 6 0", {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, -2}, {5, -2}, {6, 0}}},
        {"M 0 0 Q 2 2 4 0 T 8 0", {{0, 0}, {2, 2}, {2, 2}, {4, 0}, {6, -2}, {6, -2}, {8, 0}}},
        {"L 5 5 M 1 1", {{1, 1}}},   // before the first move there is no path
    };
    for (const Case& c : cases) {
        // The list is new for each row, so the count of one path speaks for this row alone.
        TGxGraphicsSVGElementPathList paths;
        SVGPathData(c.d, paths);
        ASSERT_EQ(paths.size(), 1u) << c.d;
        const std::vector<TPointF> points = PointsOf(*paths[0]);
        // Must stop the test on a mismatch: the loop runs to the size of the read points and
        // indexes the expected ones with the same number.
        ASSERT_EQ(points.size(), c.points.size()) << c.d;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].X, c.points[i].X, 1e-5) << c.d << " point " << i;
            EXPECT_NEAR(points[i].Y, c.points[i].Y, 1e-5) << c.d << " point " << i;
        }
    }
}

// Only a move opens a new path. The "l 5 5" after Z stays in the first one, which therefore holds
// a move, two lines, the close as entry 3 and a last line from (0, 0) to (5, 5).
TEST(SVGValues, PathDataStartsAPathPerMoveAndClosesToTheStart)
{
    TGxGraphicsSVGElementPathList paths;
    SVGPathData("M 0 0 L 10 0 L 10 10 Z l 5 5 M 20 20 L 30 20", paths);
    ASSERT_EQ(paths.size(), 2u);
    const auto& first = paths[0]->PathData();
    EXPECT_EQ(first[3].Kind, gppClose);
    EXPECT_EQ(first.back().Point, (TPointF{5, 5}));   // after Z the current point is the start
    EXPECT_EQ(paths[1]->LastPoint(), (TPointF{30, 20}));
    EXPECT_THROW(SVGPathData("M 10", paths), EListError);   // values run past the end
}

TEST(SVGValues, ArcsFollowTheEndpointToCentreConversion)
{
    // half a circle of radius 5 from (0, 0) to (10, 0), sweeping through (5, -5)
    TGxGraphicsSVGElementPathList half;
    // The chord of 10 is the whole diameter, so the centre is (5, 0) for both sweep flags and only
    // the side differs: the top of the arc is at y = -5 for flag 1 and y = 5 for flag 0. Half a
    // turn takes two curves.
    SVGPathData("M 0 0 A 5 5 0 0 1 10 0", half);
    EXPECT_EQ(CurveCount(*half[0]), 2);
    const auto& points = half[0]->PathData();
    const TPointF middle = points[4].Point, end = points.back().Point;
    EXPECT_NEAR(middle.X, 5, 1e-4);
    EXPECT_NEAR(middle.Y, -5, 1e-4);
    EXPECT_NEAR(end.X, 10, 1e-4);
    EXPECT_NEAR(end.Y, 0, 1e-4);
    // the other sweep goes below
    TGxGraphicsSVGElementPathList other;
    SVGPathData("M 0 0 A 5 5 0 0 0 10 0", other);
    EXPECT_NEAR(other[0]->PathData()[4].Point.Y, 5, 1e-4);
    // radii too small for the chord are scaled up: the centre is the chord's middle
    TGxGraphicsSVGElementPathList small;
    // A chord of 10 needs a radius of at least 5, so the radius of 1 is enlarged five times. The
    // result is the same half circle as the first one and again reaches y = -5.
    SVGPathData("M 0 0 A 1 1 0 0 1 10 0", small);
    EXPECT_NEAR(small[0]->PathData()[4].Point.Y, -5, 1e-4);
    // a sweep near a whole turn takes four segments
    TGxGraphicsSVGElementPathList whole;
    // The end is 0.01 beside the start because an arc that ends exactly where it starts adds
    // nothing. The large-arc flag then picks the long way round, almost the full circle.
    SVGPathData("M 0 0 A 5 5 0 1 1 0.01 0", whole);
    EXPECT_EQ(CurveCount(*whole[0]), 4);
}

// ---------------------------------------------------------------- the document model

TEST(SVGDocument, TheViewRectComesFromTheViewBoxTheSizeOrTheBounds)
{
    // A view box gives corner and size, so 10 20 100 50 ends at (110, 70). A width and height go
    // through the same unit factors as other lengths, hence 25.4 for 1in. Bounds include the
    // transforms of groups, which move the circle from -2..2 to 8..12, put the ends of a line in
    // order and leave out what stands in defs.
    struct Case {
        const char* svg;
        TRectF view;
    } cases[] = {
        {R"svg(<svg viewBox="10 20 100 50"><rect width="1" height="1"/></svg>)svg", {10, 20, 110, 70}},
        {R"svg(<svg viewBox="0,0,24,24"><rect x="2" y="3" width="4" height="5"/></svg>)svg", {2, 3, 6, 8}},
        {R"svg(<svg width="40" height="1in"><rect width="1" height="1"/></svg>)svg", {0, 0, 40, 25.4f}},
        {R"svg(<svg><rect x="5" y="5" width="10" height="20"/></svg>)svg", {5, 5, 15, 25}},
        {R"svg(<svg><g transform="translate(10,0)"><circle cx="0" cy="0" r="2"/></g></svg>)svg", {8, -2, 12, 2}},
        {R"svg(<svg><line x1="4" y1="9" x2="1" y2="2"/></svg>)svg", {1, 2, 4, 9}},
        {R"svg(<svg><defs><rect width="9" height="9"/></defs></svg>)svg", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto svg = Load(c.svg);
        EXPECT_EQ(svg->ViewRect, c.view) << c.svg;
    }
}

TEST(SVGDocument, ElementKindsAttributesAndSkippedContent)
{
    const auto svg = Load(R"svg(<svg viewBox="0 0 10 10">
        <title>skipped</title>
        <use href="#a"/>
        <switch><rect width="1" height="1"/></switch>
        <g id="group"><desc>skipped</desc><circle cx="1" cy="2" r="3"/></g>
        <text x="1" y="2">Dam &#x3A9; &#x1F30A;</text>
        <text><tspan x="3" y="4">crest</tspan></text>
        <path d="M 0 0 L 1 1" style="fill:red" fill="blue"/>
        <polygon points="0,0 4,0 4-3"/>
        <polyline points="0 0 1"/>
      </svg>)svg");
    const auto& e = svg->Elements();
    // The six are the group, two texts, the path, the polygon and the polyline. The title, the use
    // and the switch leave no element, and the rectangle inside the switch is dropped with it.
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0]->Type(), etContainer);
    EXPECT_EQ(e[0]->ID(), String("group"));
    ASSERT_EQ(e[0]->Elements().size(), 1u);
    EXPECT_EQ(e[0]->Elements()[0]->Type(), etCircle);
    EXPECT_EQ(e[0]->Elements()[0]->Rx(), 3);
    EXPECT_EQ(e[1]->Type(), etText);
    EXPECT_EQ(e[1]->Text(), String(u"Dam \u03A9 \U0001F30A"));   // character references decoded whole
    ASSERT_EQ(e[2]->Elements().size(), 1u);
    // A tspan does not hold its characters itself: they sit one level deeper in an etTextSpanChild
    // element, so code that looks for text has to go down both levels.
    auto& span = *e[2]->Elements()[0];
    EXPECT_EQ(span.Type(), etTextSpan);
    ASSERT_EQ(span.Elements().size(), 1u);
    EXPECT_EQ(span.Elements()[0]->Type(), etTextSpanChild);
    EXPECT_EQ(span.Elements()[0]->Text(), String("crest"));
    EXPECT_EQ(e[3]->FillColorValue(), String("blue"));   // the attribute wins over the style
    // TColor has blue in its high byte, so 0xFF0000 is the blue of the attribute and not the red
    // of the style.
    EXPECT_EQ(e[3]->FillColor(), TColor(0xFF0000));
    EXPECT_EQ(PointsOf(*e[4]->CombinedPath()).back(), (TPointF{0, 0}));   // closed: the start
    const std::vector<TPointF> polygon = PointsOf(*e[4]->CombinedPath());
    // The closing entry is the last one and repeats the start, so the last point from the
    // attribute is the one before it.
    EXPECT_EQ(polygon[polygon.size() - 2], (TPointF{4, -3}));   // "4-3" is two numbers
    EXPECT_FALSE(e[5]->HasPaths());   // an odd count of numbers makes no geometry
}

// Each rule of the style sheet becomes one etStyle element in Defs, in the order of the text, and
// spaces around the colon do no harm. The class attribute is looked up as a whole: "a b" matches
// neither rule, so that element has no reference at all.
TEST(SVGDocument, ClassRulesBecomeDefsAndAClassNamesOneRule)
{
    const auto svg = Load(R"svg(<svg viewBox="0 0 10 10">
        <style>.a{fill:red}.b{fill:blue; stroke : #00ff00}</style>
        <rect class="a" width="1" height="1"/>
        <rect class="a b" width="1" height="1"/>
        <rect class="b" width="1" height="1"/>
      </svg>)svg");
    ASSERT_EQ(svg->Defs().size(), 2u);
    EXPECT_EQ(svg->Defs()[0]->Type(), etStyle);
    EXPECT_EQ(svg->Defs()[0]->ClassRefID(), String("a"));
    EXPECT_EQ(svg->Defs()[1]->ClassRefID(), String("b"));
    EXPECT_EQ(svg->Defs()[1]->StrokeColor(), TColor(0x00FF00));
    // ClassRef is a plain pointer to the element that Defs owns, so it is good only as long as the
    // document and its Defs are.
    EXPECT_EQ(svg->Elements()[0]->ClassRef(), svg->Defs()[0].get());
    EXPECT_EQ(svg->Elements()[1]->ClassRef(), nullptr);
    EXPECT_EQ(svg->Elements()[2]->ClassRef(), svg->Defs()[1].get());
}

TEST(SVGDocument, OtherRootsAndMalformedTextGiveNoElements)
{
    EXPECT_FALSE(Load("<svgx><rect width='1' height='1'/></svgx>")->HasElements());
    EXPECT_FALSE(Load("<s:svg xmlns:s='http://www.w3.org/2000/svg'><s:rect width='1'/></s:svg>")->HasElements());
    // The same object is loaded twice on purpose: the failing second load must also clear the
    // elements of the first, so that no caller goes on drawing the old document.
    TGxGraphicsSVGImport svg;
    svg.LoadFromText("<svg><rect width='1' height='1'/></svg>");
    EXPECT_TRUE(svg.HasElements());
    EXPECT_THROW(svg.LoadFromText("<svg><rect></svg>"), EDOMParseError);
    EXPECT_FALSE(svg.HasElements());
}

TEST(SVGDocument, EmbeddedPicturesComeFromDataAddressesOnly)
{
    // a 1 x 1 PNG
    const std::string png =
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC";
    const auto svg = Load(R"svg(<svg xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 4 4">
        <image width="4" height="4" xlink:href="data:image/png;base64,)svg" + png + R"svg("/>
        <image width="4" height="4" xlink:href="/etc/hostname"/>
      </svg>)svg");
    // Both images stay elements of the document; the one whose address is not embedded data merely
    // has no bitmap. Code that draws an image must ask HasBitmap first.
    ASSERT_EQ(svg->Elements().size(), 2u);
    EXPECT_EQ(svg->Elements()[0]->Bitmap()->Width(), 1);
    EXPECT_FALSE(svg->Elements()[1]->HasBitmap());   // a file name is never opened
}

// ---------------------------------------------------------------- hostile documents

TEST(SVGHostile, AnExternalEntityIsNeverRead)
{
    // The file really exists and its content is known, so a reader that did follow the entity
    // would show it in the element's text. With a missing file the test would pass whatever the
    // reader does.
    const std::string file = ::testing::TempDir() + "svg-secret.txt";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs("SECRET-CONTENT", f);
        std::fclose(f);
    }
    const std::string text = "<!DOCTYPE svg [<!ENTITY x SYSTEM \"file://" + file +
                             "\">]><svg><text x='1' y='1'>&x;</text></svg>";
    TGxGraphicsSVGImport svg;
    try {
        svg.LoadFromText(String(text));
    } catch (const Exception&) {
        // refused: fine
    }
    // Refusing the document and loading it without the file's content are both accepted, so the
    // check runs after either outcome over whatever elements there are.
    for (const auto& e : svg.Elements()) EXPECT_EQ(e->Text().ToUtf8().find("SECRET"), std::string::npos);
    std::remove(file.c_str());
}

TEST(SVGHostile, AnEntityChainIsRefusedOrBounded)
{
    // Each of the nine further entities names the one before it ten times, so a9 stands for a
    // billion copies of a0, from a document of well under a thousand characters. Either an
    // exception or a text below a million characters passes.
    std::string text = "<!DOCTYPE svg [<!ENTITY a0 \"lollollollollollollollollollol\">";
    for (int i = 1; i < 10; ++i) {
        text += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) text += "&a" + std::to_string(i - 1) + ";";
        text += "\">";
    }
    text += "]><svg><text x='1' y='1'>&a9;</text></svg>";
    TGxGraphicsSVGImport svg;
    try {
        svg.LoadFromText(String(text));
    } catch (const Exception&) {
        // refused: fine
    }
    for (const auto& e : svg.Elements()) EXPECT_LT(e->Text().Length(), 1'000'000);
}

// A circle ten million units across covers the whole picture: its curves are flattened into a few
// thousand points each, not into one per quarter unit of their length.
TEST(SVGHostile, HugeShapesAreDrawnFromABoundedNumberOfPoints)
{
    for (const char* shape : {"<circle cx='0' cy='0' r='1e7'/>", "<rect x='-10' y='-10' width='1e7' height='1e7' ry='1e7'/>"}) {
        const auto svg = Load(std::string("<svg viewBox='0 0 20 10'>") + shape + "</svg>");
        TBitmap picture(20, 10);
        // The white ground makes each black pixel proof of the shape, whose fill is black by
        // default. All 20 x 10 = 200 pixels must be covered.
        picture.Canvas().Brush().SetColor(clWhite);
        picture.Canvas().FillRect(Rect(0, 0, 20, 10));
        svg->Draw(picture.Canvas(), TRectF{0, 0, 20, 10}, false);
        Integer black = 0;
        for (Integer y = 0; y < 10; ++y)
            for (Integer x = 0; x < 20; ++x) black += picture.Canvas().Pixel(x, y) == clBlack;
        EXPECT_EQ(black, 200) << shape;
    }
}

// The XML reader takes attribute values of up to ten million characters; a path just longer is
// refused as a whole, whatever its length beyond (a hundred megabytes the same), and one well
// within is read in one pass.
constexpr size_t ReaderValueLimit = 10'000'000;

TEST(SVGHostile, APathLongerThanTheReadersLimitIsRefusedWhole)
{
    // The 40 characters above the limit outweigh the 32 that stand before the value, so the path
    // data itself has at least 10,000,008 characters. Changing the opening markup means checking
    // this margin again.
    std::string text = "<svg viewBox='0 0 1 1'><path d='M0 0";
    text.reserve(ReaderValueLimit + 100);
    while (text.size() < ReaderValueLimit + 40) text += " L1 1 L0 0";
    text += "'/></svg>";
    TGxGraphicsSVGImport svg;
    EXPECT_THROW(svg.LoadFromText(String(text)), EDOMParseError);
    // Nothing may remain of the document: a path cut off at the limit would be drawn as a wrong
    // shape without any notice.
    EXPECT_FALSE(svg.HasElements());
}

TEST(SVGHostile, ALargePathWithinTheReadersLimitIsReadInOnePass)
{
    // Each round adds ten characters and two lines, so the million characters hold 100,000 rounds
    // and about 200,000 points. The lower bound of 180,000 fails if a good part of the path is
    // lost, without fixing the exact count.
    std::string d = "M0 0";
    while (d.size() < ReaderValueLimit / 10) d += " L1 1 L0 0";
    const auto svg = Load("<svg viewBox='0 0 1 1'><path d='" + d + "'/></svg>");
    ASSERT_EQ(svg->Elements().size(), 1u);
    EXPECT_GT(svg->Elements()[0]->Paths()[0]->Count(), 180'000);
}

TEST(SVGHostile, ThePictureTypeSwallowsBrokenDocuments)
{
    // The texts fail at different stages: the path values, the XML, the transform, the colour, and
    // a stream with only a byte order mark or nothing at all. The same path and transform errors
    // raise when the readers are called directly; here they must stop inside the picture.
    for (const char* text : {"<svg><path d='M 10'/></svg>", "<svg><rect", "<svg><path transform='rotate()'/></svg>",
                             "<svg><rect fill='#zz' width='1' height='1'/></svg>", "\xEF\xBB\xBF", ""}) {
        TGxSVGBitmap picture;
        TMemoryStream stream;
        stream.WriteBuffer(text, static_cast<Integer>(std::strlen(text)));
        // Writing leaves the position at the end, from where the load would find nothing and each
        // row would test the empty text.
        stream.SetPosition(0);
        EXPECT_NO_THROW(picture.LoadFromStream(stream)) << text;
        TBitmap target;
        target.SetSize(8, 8);
        // Drawing after a failed load must work too, since the owner of the picture has seen no
        // exception and will paint it like any other.
        EXPECT_NO_THROW(picture.DrawOn(target.Canvas(), Rect(0, 0, 8, 8))) << text;
    }
}

// ---------------------------------------------------------------- drawing through a recording back end

namespace {

using Calls = std::vector<std::string>;

// The document drawn into the rectangle through a recording drawing object, with the options
// the caller sets on it first.
template <typename Options>
Calls Recorded(const std::string& text, const TRectF& rect, Options options)
{
    // The cast below relies on this factory: the context is a recorder only because the drawing
    // object was made with MakeGraphicsRecorder. The calls are returned by value, as the recorder
    // goes with the drawing object.
    TGxGraphics g(nullptr, MakeGraphicsRecorder);
    const auto svg = Load(text);
    options(*svg);
    svg->Draw(g, rect, false, false);
    return static_cast<TGraphicsRecorder*>(g.Context())->Calls;
}

// The default rectangle equals a view box of 0 0 10 10, so with it the recorded coordinates are
// the user units of the document.
Calls Recorded(const std::string& text, const TRectF& rect = {0, 0, 10, 10})
{
    return Recorded(text, rect, [](TGxGraphicsSVGImport&) {});
}

}  // namespace

// The axes scale separately. A 10 x 10 view box in 20 x 30 gives 2 across and 3 down, so the
// rectangle from (1, 1) to (5, 3) lands on 2,3-10,9 and the circle's box 3..7 on 6,9-14,21.
// Colours are recorded with blue first, so 0000FF is red.
TEST(SVGDrawing, ShapesAreMappedFromTheViewBoxWithTheirPaint)
{
    EXPECT_EQ(Recorded(R"svg(<svg viewBox="0 0 10 10">
        <rect x="1" y="1" width="4" height="2" fill="#ff0000" stroke="rgb(0,0,255)" stroke-width="2"/>
        <circle cx="5" cy="5" r="2" fill="lime"/>
      </svg>)svg", {0, 0, 20, 30}),
              (Calls{"fill 2,3-10,9 0000FF", "stroke 2,3-10,9 FF0000 width 4",   // stroke width x sx
                     "fill 6,9-14,21 00FF00"}));
    // a 24 x 24 view box in a 48 x 24 rectangle: the circle becomes an ellipse twice as wide
    EXPECT_EQ(Recorded(R"svg(<svg viewBox="0 0 24 24"><circle cx="12" cy="12" r="12"/></svg>)svg", {0, 0, 48, 24}),
              Calls{"fill 0,0-48,24 000000"});
    // the target's corner, snapped to whole user units
    EXPECT_EQ(Recorded(R"svg(<svg viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)svg", {20, 40, 30, 50}),
              Calls{"fill 20,40-30,50 000000"});
}

// The order of composition shows in the numbers. The 3 x 4 rectangle is doubled to 6 x 8 and then
// moved to (50, 50), ending at (56, 58). The 5 x 1 rectangle turns to x -1..0 and y 0..5 and is
// then moved by 10, which gives 9,0-10,5. Applying a transform twice would shift each line of the
// result.
TEST(SVGDrawing, TransformsActOnceAndComposeWithTheirGroups)
{
    EXPECT_EQ(Recorded(R"svg(<svg viewBox="0 0 100 100">
        <path transform="translate(10,0)" d="M0 0 L1 0 L1 1 Z"/>
        <polygon transform="translate(0,10)" points="0,0 2,0 2,2"/>
        <g transform="translate(50,50)"><rect transform="scale(2)" width="3" height="4"/>
          <polyline transform="translate(1,1)" points="0,0 2,2" fill="none" stroke="red"/></g>
        <g transform="translate(10,0) rotate(90)"><rect width="5" height="1"/></g>
      </svg>)svg", {0, 0, 100, 100}),
              (Calls{"fill 10,0-11,1 000000", "fill 0,10-2,12 000000", "fill 50,50-56,58 000000",
                     "stroke 51,51-53,53 0000FF width 1", "fill 9,0-10,5 000000"}));
}

TEST(SVGDrawing, FillStrokeAndOpacityComeFromTheNearestElementThatGivesThem)
{
    EXPECT_EQ(Recorded(R"svg(<svg viewBox="0 0 10 10">
        <g fill="#00ff00" stroke="blue" opacity="0.5">
          <rect width="1" height="1" opacity="0.5"/>
          <rect width="2" height="2" fill="none"/>
          <g display="none"><rect width="3" height="3"/></g>
          <rect width="4" height="4" stroke-width="-2"/>
        </g>
        <rect width="5" height="5" fill="transparent"/>
      </svg>)svg"),
              (Calls{"fill 0,0-1,1 00FF00 opacity 0.5", "stroke 0,0-1,1 FF0000 width 1",   // nearest opacity wins
                     "stroke 0,0-2,2 FF0000 width 1", "fill 0,0-4,4 00FF00 opacity 0.5",
                     "stroke 0,0-4,4 FF0000 width 0"}));   // a negative width is none
}

// The tint scales each channel: with pure red, white becomes red, black stays black and #204060
// keeps only its red part $20. The path gives no fill and is treated apart: it takes the tint
// itself, or the middle grey 808080, where an explicit black stays black. In the rotation, the
// rectangle's x -5..-3 and y -10..-9 about the centre (5, 10) turn to x 9..10 and y -5..-3, giving
// 14,5-15,7.
TEST(SVGDrawing, TheDrawingOptionsChangeTheColours)
{
    const std::string doc = R"svg(<svg viewBox="0 0 10 10">
        <rect width="1" height="1" fill="white"/><rect width="2" height="2" fill="#000000"/>
        <rect width="3" height="3" fill="#204060"/><path d="M0 0 L4 4 L0 4 Z"/></svg>)svg";
    EXPECT_EQ(Recorded(doc, {0, 0, 10, 10}, [](TGxGraphicsSVGImport& s) { s.TintColor = 0x0000FF; }),
              (Calls{"fill 0,0-1,1 0000FF", "fill 0,0-2,2 000000", "fill 0,0-3,3 000020", "fill 0,0-4,4 0000FF"}));
    // grey: Round(0.3 r + 0.6 g + 0.1 b) = Round(9.6 + 38.4 + 9.6) = 58 = $3A
    EXPECT_EQ(Recorded(doc, {0, 0, 10, 10}, [](TGxGraphicsSVGImport& s) { s.GrayScale = true; }),
              (Calls{"fill 0,0-1,1 FFFFFF", "fill 0,0-2,2 000000", "fill 0,0-3,3 3A3A3A", "fill 0,0-4,4 808080"}));
    // The custom colour and opacity replace what the elements say, so the white, the black, the
    // coloured and the unset fill all come out alike.
    EXPECT_EQ(Recorded(doc, {0, 0, 10, 10}, [](TGxGraphicsSVGImport& s) {
                  s.CustomFillColor = 0x123456;
                  s.CustomOpacity = 0.5f;
              }),
              (Calls{"fill 0,0-1,1 123456 opacity 0.5", "fill 0,0-2,2 123456 opacity 0.5",
                     "fill 0,0-3,3 123456 opacity 0.5", "fill 0,0-4,4 123456 opacity 0.5"}));
    // a quarter turn about the middle of a 10 x 20 view box
    EXPECT_EQ(Recorded(R"svg(<svg viewBox="0 0 10 20"><rect width="2" height="1"/></svg>)svg", {0, 0, 10, 20},
                       [](TGxGraphicsSVGImport& s) { s.RotationAngle = 90; }),
              Calls{"fill 14,5-15,7 000000"});
}

// g2 has neither stops nor direction of its own and takes both from g1: downwards is 90 degrees,
// and "50%" is the same as 0.5. g3 runs from x = 1 to x = 0, hence 180. Without cx and cy the
// centre is the middle of the shape, (4, 1) for the rectangle starting at x = 2; cx="25%" of the
// width 4 moves it to 1.
TEST(SVGDrawing, GradientsTakeTheirStopsThroughTheirLinks)
{
    EXPECT_EQ(Recorded(R"svg(<svg xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 10 10">
        <defs>
          <linearGradient id="g1" x1="0" y1="0" x2="0" y2="1">
            <stop offset="0" stop-color="#ff0000"/><stop offset="50%" stop-color="blue"/></linearGradient>
          <linearGradient id="g2" xlink:href="#g1"/>
          <linearGradient id="g3" x1="1" y1="0" x2="0" y2="0"><stop offset="1" stop-color="red"/></linearGradient>
          <radialGradient id="r1"><stop offset="0" stop-color="white"/></radialGradient>
          <radialGradient id="r2" cx="25%"><stop offset="0" stop-color="white"/></radialGradient>
        </defs>
        <rect width="4" height="2" fill="url(#g2)"/>
        <rect width="4" height="2" fill="url('#g3')"/>
        <rect x="2" width="4" height="2" fill="url(#r1)"/>
        <rect width="4" height="2" fill="url(#r2)"/>
      </svg>)svg"),
              (Calls{"fill 0,0-4,2 gradient linear angle 90 centre 0,0 0000FF@0 FF0000@0.5",
                     "fill 0,0-4,2 gradient linear angle 180 centre 0,0 0000FF@1",
                     "fill 2,0-6,2 gradient radial angle 0 centre 4,1 FFFFFF@0",
                     "fill 0,0-4,2 gradient radial angle 0 centre 1,1 FFFFFF@0"}));
}

// The clip path reaches its rectangle through the class rule, and it must be recorded before the
// fill it limits. The fill keeps its full 9 x 9 size, so the cutting is left to the back end. The
// text is placed by its top: 20 - 11 = 9.
TEST(SVGDrawing, ClassRulesClipsAndTexts)
{
    EXPECT_EQ(Recorded(R"svg(<svg viewBox="0 0 100 100">
        <style>.a{fill:#0000ff} .c{clip-path:url(#cp)}</style>
        <defs><clipPath id="cp"><rect width="5" height="6"/></clipPath></defs>
        <rect class="a" width="1" height="1" fill="red"/>
        <rect class="c" width="9" height="9"/>
        <text x="10" y="20" font-size="12pt">Dam</text>
      </svg>)svg", {0, 0, 100, 100}),
              (Calls{"fill 0,0-1,1 FF0000",   // the rule replaces the element's own paint
                     "clip 0,0-5,6", "fill 0,0-9,9 000000", "text Dam at 10,9"}));   // y less the measured height, 11
}

// A size of -1 asks for that of the view box, which is why the picture is 16 wide although the
// only shape is 8 wide. A document without elements gives a null pointer, so callers must test the
// result before use.
TEST(SVGDrawing, GeneratedPicturesHaveTheViewBoxOrTheAskedSize)
{
    const auto svg = Load(R"svg(<svg viewBox="0 0 16 16"><rect width="8" height="16" fill="red"/></svg>)svg");
    TGxBitmap* natural = svg->GenerateBitmap(-1, -1);
    ASSERT_TRUE(natural);
    EXPECT_EQ(natural->Width(), 16);
    EXPECT_EQ(natural->Height(), 16);
    TGxBitmap* large = svg->GenerateBitmap(32, 32);
    EXPECT_EQ(large->Width(), 32);
    EXPECT_FALSE(Load("<svg/>")->GenerateBitmap(16, 16));
}

TEST(SVGDrawing, RenderedPicturesMatchTheirGeometryWithinAPixel)
{
    // a red left half and a blue disc of radius 12 about (40, 32), drawn into 64 x 64 pixels
    const auto svg = Load(R"svg(<svg viewBox="0 0 32 32">
        <rect width="32" height="32" fill="white"/><rect width="16" height="32" fill="red"/>
        <circle cx="20" cy="16" r="6" fill="blue"/></svg>)svg");
    TGxBitmap* picture = svg->GenerateBitmap(64, 64);
    ASSERT_TRUE(picture && picture->Graphic());
    TBitmap& bitmap = picture->Bitmap();
    int wrong = 0, edge = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Distances are taken from the middle of the pixel, half a unit in from its corner, to
            // fit the way shapes cover pixels.
            const double cx = x + 0.5, cy = y + 0.5, r = std::hypot(cx - 40, cy - 32);
            if (std::fabs(r - 12) < 1.5 || std::fabs(cx - 32) < 1) {
                ++edge;   // pixels on an edge may blend
                continue;
            }
            // The disc is asked first because it lies over the other two: it reaches from x = 28
            // to 52 and so covers part of the red half.
            const TColor expected = r < 12 ? TColor(0xFF0000) : cx < 32 ? TColor(0x0000FF) : clWhite;
            wrong += bitmap.Canvas().Pixel(x, y) != expected;
        }
    EXPECT_EQ(wrong, 0);
    // Keeps the skipped band from hiding a bad picture. The ring of 3 pixels along a circle of
    // radius 12 is some 230 pixels and the two columns at x = 32 are 128, well below the 1024
    // allowed.
    EXPECT_LT(edge, 64 * 64 / 4);
}

// Texts and pictures are placed and sized by the element's transform like the shapes, on the
// canvas back end (which takes no matrix) as through GDI+, on a bitmap of one or two pixels per
// unit: a 4-unit "W" standing on (5, 10) and a 4 x 4 picture at the origin of a 10 x 10 view box,
// drawn into 100 x 100 units.
TEST(SVGDrawing, TextsAndPicturesAreScaledWithTheView)
{
    const std::string png =   // 4 x 4 red
        "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEElEQVR42mP4z8AARwzEcQCukw/xOF6MEQAAAABJRU5ErkJggg==";
    const auto svg = Load(R"svg(<svg xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 10 10">
        <rect width="10" height="10" fill="white"/>
        <image width="4" height="4" preserveAspectRatio="none" xlink:href="data:image/png;base64,)svg" + png + R"svg("/>
        <text x="5" y="10" font-size="4" font-family="Arial" fill="black">W</text></svg>)svg");
    TBitmap native, dense;   // the second of two pixels per unit, as on a dense screen
    dense.SetPixelRatio(2);
    for (TBitmap* bmp : {&native, &dense}) {
        bmp->SetPixelFormat(TPixelFormat::pf32bit);
        bmp->SetSize(100, 100);
        svg->Draw(bmp->Canvas(), TRectF{0, 0, 100, 100}, true);
    }
    TGxBitmap* generated = svg->GenerateBitmap(100, 100);
    ASSERT_TRUE(generated && generated->Graphic());
    // All three canvases are read with the same coordinates from 0 to 99, also the one with two
    // pixels per unit, so one set of bounds serves them all.
    for (auto [name, canvas] : {std::pair{"canvas", &generated->Bitmap().Canvas()}, std::pair{"GDI+", &native.Canvas()},
                                std::pair{"GDI+ at two pixels per unit", &dense.Canvas()}}) {
        int red = 0, strayRed = 0, ink = 0, strayInk = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const TColor c = canvas->Pixel(x, y);
                const Byte r = TGxGraphics::GetColorRed(c), g = TGxGraphics::GetColorGreen(c);
                // Halving the channel range sorts blended edge pixels to the nearer side: much red
                // with little green is the picture, little of both is the letter, and white is
                // neither. The areas allow a little around the exact places, one pixel beyond the
                // picture's 40 and two to the left of x = 50 for the letter.
                if (r > 128 && g < 128) ++(x < 41 && y < 41 ? red : strayRed);
                else if (r < 128 && g < 128) ++(x >= 48 && y >= 50 ? ink : strayInk);
            }
        // The lower bounds are needed beside the stray counts, which would also be zero if nothing
        // had been drawn. 36 x 36 leaves room for blended borders of the 40 x 40 picture, while an
        // unscaled one of 4 x 4 fails clearly.
        EXPECT_GE(red, 36 * 36) << name;   // the picture fills its 40 x 40 pixels
        EXPECT_EQ(strayRed, 0) << name;
        EXPECT_GE(ink, 200) << name;       // a "W" 40 pixels high right of x = 50, above y = 100
        EXPECT_EQ(strayInk, 0) << name;
    }
}

TEST(SVGGlyphs, TheSixButtonGlyphsAreBlackShapesInTheirViewBoxes)
{
    // a point on the shape and one beside it, in view-box units
    struct Case {
        // The point beside the shape is chosen where a glyph turned the wrong way would be black:
        // up and down have their points swapped about the middle, and so do left and right. The
        // close glyph has two rows, one for its centre and one for the end of an arm.
        const char* resource;
        float size;
        TPointF on, off;
    } cases[] = {
        {"GxGRAPHICSCLOSESVG", 47.971f, {24, 24}, {24, 5}},     {"GxGRAPHICSCLOSESVG", 47.971f, {5, 5}, {5, 24}},
        {"GxGRAPHICSDOWNSVG", 330, {165, 225}, {165, 100}},      {"GxGRAPHICSEXPANDSVG", 330, {165, 225}, {165, 100}},
        {"GxGRAPHICSUPSVG", 330, {165, 105}, {165, 230}},        {"GxGRAPHICSRIGHTSVG", 330, {225, 165}, {100, 165}},
        {"GxGRAPHICSLEFTSVG", 330, {105, 165}, {230, 165}},
    };
    for (const Case& c : cases) {
        TResourceStream resource(c.resource, RT_RCDATA);
        TGxGraphicsSVGImport svg;
        svg.LoadFromStream(resource);
        EXPECT_EQ(svg.ViewRect, (TRectF{0, 0, c.size, c.size})) << c.resource;
        TGxBitmap* picture = svg.GenerateBitmap(66, 66);
        ASSERT_TRUE(picture && picture->Graphic()) << c.resource;
        // Turns view-box units into pixels of the 66 x 66 picture: for a size of 330 the factor is
        // 0.2, so (165, 225) is read at (33, 45) and (165, 100) at (33, 20).
        const float k = 66 / c.size;
        TCanvas& canvas = picture->Bitmap().Canvas();
        EXPECT_EQ(canvas.Pixel(static_cast<int>(c.on.X * k), static_cast<int>(c.on.Y * k)), clBlack) << c.resource;
        // Asks only for a colour other than black, so the test does not depend on what the ground
        // of the picture is.
        EXPECT_NE(canvas.Pixel(static_cast<int>(c.off.X * k), static_cast<int>(c.off.Y * k)), clBlack) << c.resource;
    }
}
