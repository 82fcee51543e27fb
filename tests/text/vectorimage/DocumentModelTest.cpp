/*
 * Builds vector image elements by hand, with no parser involved, and checks their bounds, the
 * drawing calls they make and how references between them resolve. Elements are created for a
 * Document and added to it or to a group through propagatable references. Rendering then passes a
 * draw state down the tree into a RecordingRenderer, which keeps one text entry per call and a
 * list of the states it was given. Bounds are checked either on the elements or directly on the
 * static curve functions of PathCommandQueue. Elements and paint methods refer to each other by
 * name through the document, so several tests depend on the order of registering and resolving.
 */
#include "text/vectorimage/ComplexPaintMethod.h"
#include "text/vectorimage/Document.h"
#include "text/vectorimage/Ellipse.h"
#include "text/vectorimage/Line.h"
#include "text/vectorimage/Path.h"
#include "text/vectorimage/Polygon.h"
#include "text/vectorimage/Rectangle.h"
#include "text/vectorimage/VectorImageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace DocumentModelTestLocal
{
using namespace Vantle::VectorImageDOM;
using Box = Vantle::VantleRectangleT<float>;
using V = _Vector2<float>;
using VectorImageTest::RecordingRenderer;

// Elements are made with new: the document they are made for owns and deletes them.
std::vector<std::string> RenderCalls(IRenderable const& element)
{
    RecordingRenderer recorder;
    // The empty container means nothing is inherited, so the calls show the element's own geometry
    // and state. The recorded states are dropped here; tests that need them keep their own
    // recorder.
    element.Render(DrawStateContainer<Utility::ValueOnly>(), recorder);
    return recorder.calls;
}

// The tolerance absorbs float rounding in computed extremes such as 2.88675, which the tables
// write as 2.8868. Tests that expect exact values compare boxes with EXPECT_EQ instead.
void ExpectBox(Box const& box, float left, float top, float right, float bottom)
{
    EXPECT_NEAR(box.left, left, 1e-4);
    EXPECT_NEAR(box.top, top, 1e-4);
    EXPECT_NEAR(box.right, right, 1e-4);
    EXPECT_NEAR(box.bottom, bottom, 1e-4);
}

// The path lies at the origin, so joining its box would pull the document's left and top from 5
// and 6 to 0. The rectangle's box coming back unchanged shows that an empty child box is left out.
TEST(DocumentModelTest, PathWithAZeroLengthLineHasNoBoundsAndIsSkippedWhenJoined)
{
    Document document;
    Path* path = new Path(&document);
    path->GetCommands().MoveTo(V(0, 0));
    path->GetCommands().LineTo(V(0, 0));
    document.AddRenderable(Utility::PropagatableReference<IRenderable>(path));
    Rectangle* rect = new Rectangle(&document, Box(5, 6, 7, 8), 0, 0);
    document.AddRenderable(Utility::PropagatableReference<IRenderable>(rect));
    EXPECT_EQ(path->GetBounds(), Box());
    ExpectBox(document.GetBounds(), 5, 6, 7, 8);
}

// Without a view rectangle, negative left and top are cut to 0 while right and bottom stay, so
// content from -10 to 20 gives a width of 20, not 30. A view rectangle replaces the content bounds
// entirely and keeps its negative corner, even where it is smaller than the content.
TEST(DocumentModelTest, DocumentWithoutViewRectangleRaisesLeftAndTopToZero)
{
    Document document;
    document.AddRenderable(Utility::PropagatableReference<IRenderable>(new Rectangle(&document, Box(-10, -10, 20, 30), 0, 0)));
    ExpectBox(document.GetBounds(), 0, 0, 20, 30);
    document.SetViewRectangle(Box(-1, -2, 3, 4));
    ExpectBox(document.GetBounds(), -1, -2, 3, 4);
}

// One row of the table: the box is computed while the table is being built, and the name
// identifies the row when a check fails.
struct CurveCase
{
    char const* name;
    Box box;
    Box expected;
};

TEST(DocumentModelTest, SegmentBoxesReachTheCurvesExtremes)
{
    // Control points pull a curve without being reached. The quadratic peaks at t = 0.5 with y = 2
    // * 0.5 * 0.5 * 10 = 5, and the cubic at 3 * 0.25 * 10 = 7.5. Arc arguments are start, radii,
    // rotation in radians, large flag, sweep flag and end. In the rotated case the quarter turn
    // leaves a half width of 5 where 10 is needed, so both radii double and the arc rises 20 above
    // its ends. A zero radius gives the box of the straight line between the ends.
    const CurveCase cases[] = {
        {"quadratic", PathCommandQueue::BezierCurveBBox(V(0, 0), V(5, 10), V(10, 0)), Box(0, 0, 10, 5)},
        {"quadratic, straight", PathCommandQueue::BezierCurveBBox(V(0, 0), V(5, 5), V(10, 10)), Box(0, 0, 10, 10)},
        {"cubic", PathCommandQueue::BezierCurveBBox(V(0, 0), V(0, 10), V(10, 10), V(10, 0)), Box(0, 0, 10, 7.5f)},
        // Along y these curves' cubic term vanishes; the extreme is still found.
        {"cubic, s-shape", PathCommandQueue::BezierCurveBBox(V(0, 0), V(10, 10), V(-10, 10), V(0, 0)),
         Box(-2.8868f, 0, 2.8868f, 7.5f)},
        // Half circles of radius 5 from (0, 0) to (10, 0): sweep 1 passes above (y < 0), sweep 0 below.
        {"arc, sweep", PathCommandQueue::EllipseBBox(V(0, 0), V(5, 5), 0, false, true, V(10, 0)), Box(0, -5, 10, 0)},
        {"arc, no sweep", PathCommandQueue::EllipseBBox(V(0, 0), V(5, 5), 0, false, false, V(10, 0)), Box(0, 0, 10, 5)},
        // Radii too small to join the ends grow until they just do.
        {"arc, small radii", PathCommandQueue::EllipseBBox(V(0, 0), V(1, 1), 0, false, true, V(10, 0)), Box(0, -5, 10, 0)},
        // A quarter circle: no side extreme on the swept part beyond the ends.
        {"arc, quarter", PathCommandQueue::EllipseBBox(V(0, 0), V(10, 10), 0, false, true, V(10, 10)), Box(0, 0, 10, 10)},
        {"arc, large", PathCommandQueue::EllipseBBox(V(0, 0), V(10, 10), 0, true, true, V(10, 10)), Box(0, -10, 20, 10)},
        {"arc, zero radius", PathCommandQueue::EllipseBBox(V(0, 0), V(0, 5), 0, true, true, V(3, 4)), Box(0, 0, 3, 4)},
        {"arc, negative radii", PathCommandQueue::EllipseBBox(V(0, 0), V(-5, -5), 0, false, true, V(10, 0)), Box(0, -5, 10, 0)},
        {"arc, same ends", PathCommandQueue::EllipseBBox(V(2, 2), V(5, 5), 0, false, true, V(2, 2)), Box(2, 2, 2, 2)},
        {"arc, rotated", PathCommandQueue::EllipseBBox(V(-10, 0), V(10, 5), float(M_PI / 2), false, true, V(10, 0)),
         Box(-10, -20, 10, 0)},
    };
    for (CurveCase const& c : cases)
    {
        // All rows fail at the same lines inside ExpectBox, so the trace is what tells them apart.
        SCOPED_TRACE(c.name);
        ExpectBox(c.box, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
    }
}

TEST(DocumentModelTest, PathRecordsCommandsAndReplaysThemInOrder)
{
    PathCommandQueue queue;
    queue.MoveTo(V(1, 2));
    queue.LineTo(V(3, 4));
    queue.BezierCurveTo(V(5, 6), V(7, 8));
    queue.BezierCurveTo(V(9, 10), V(11, 12), V(13, 14));
    queue.EllipseTo(V(2, 3), 0.5f, true, false, V(15, 16));
    queue.ClosePath();
    queue.EndPath();
    // Each command is stored as one byte, and its arguments go to a separate list of numbers.
    // Replay has to take exactly as many numbers as each command stored, or all later commands
    // would read shifted values.
    EXPECT_EQ(queue.GetCommands(), (std::vector<u8>{0, 1, 2, 3, 4, 5, 6}));
    // The arc accounts for 7 numbers: two radii, the rotation, two flags and the end point.
    // Closing and ending the path add none.
    EXPECT_EQ(queue.GetNumbers().size(), 2u + 2 + 4 + 6 + 7);
    RecordingRenderer recorder;
    queue.Replay(recorder);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"M 1,2", "L 3,4", "Q 5,6 7,8", "C 9,10 11,12 13,14",
                                                        "A 2,3 0.5 1 0 15,16", "Z", "E"}));
}

TEST(DocumentModelTest, MovesAloneDoNotEnterTheBounds)
{
    PathCommandQueue queue;
    queue.MoveTo(V(100, 100));
    // A move draws nothing, so a lone point at (100, 100) leaves the default box.
    EXPECT_EQ(queue.GetBounds(), Box());
    // The second move replaces the pending start point. The line's box then begins at (1, 1), and
    // (100, 100) stays out of it.
    queue.MoveTo(V(1, 1));
    queue.LineTo(V(2, 3));
    ExpectBox(queue.GetBounds(), 1, 1, 2, 3);
}

TEST(DocumentModelTest, RectangleCornersAreSquareUnlessBothRadiiAreSet)
{
    Document document;
    // A vertical radius of 0 makes the horizontal 5 irrelevant, and plain corners are drawn
    // without arcs.
    Rectangle& square = *new Rectangle(&document, Box(0, 0, 20, 10), 5, 0);
    EXPECT_EQ(RenderCalls(square),
              (std::vector<std::string>{"Begin 0 0 20 10", "M 0,0", "L 20,0", "L 20,10", "L 0,10", "Z", "Draw"}));
    // Radii are limited to half the side they lie along, so 100 by 100 becomes 10 by 5 on a 20 by
    // 10 box. The straight edges between the arcs shrink to zero length but are still sent, as "L
    // 10,0" right after an arc ending at (10, 0) shows.
    Rectangle& rounded = *new Rectangle(&document, Box(0, 0, 20, 10), 100, 100);
    EXPECT_EQ(RenderCalls(rounded),
              (std::vector<std::string>{"Begin 0 0 20 10", "M 0,5", "A 10,5 0 0 1 10,0", "L 10,0", "A 10,5 0 0 1 20,5",
                                        "L 20,5", "A 10,5 0 0 1 10,10", "L 10,10", "A 10,5 0 0 1 0,5", "Z", "Draw"}));
}

TEST(DocumentModelTest, LinesAreNeverFilledAndAnInheritedStrokeOfNoneStillStrokes)
{
    Document document;
    GeometryGroup* group = new GeometryGroup(&document);
    group->GetDrawState().fill.colour = Colour::Red;
    group->GetDrawState().fillSet = true;
    group->GetDrawState().stroke.mode = ColouringMode::COLOURINGMODE_NONE;
    // A value counts as given only through its Set flag. The group's flags make its fill and
    // stroke available to both lines.
    group->GetDrawState().strokeSet = true;
    Line* inherits = new Line(&document, V(0, 0), V(1, 1));
    Line* ownNone = new Line(&document, V(0, 0), V(1, 1));
    ownNone->GetDrawState().stroke.mode = ColouringMode::COLOURINGMODE_NONE;
    // This flag is the difference between the two lines: here the mode of none belongs to the line
    // itself, while the other line merely receives it from the group.
    ownNone->GetDrawState().strokeSet = true;
    group->AddRenderable(Utility::PropagatableReference<IRenderable>(inherits));
    group->AddRenderable(Utility::PropagatableReference<IRenderable>(ownNone));

    RecordingRenderer recorder;
    group->Render(DrawStateContainer<Utility::ValueOnly>(), recorder);
    ASSERT_EQ(recorder.states.size(), 2u);
    // The group's red fill is replaced for the line, since a line has no area to fill.
    EXPECT_EQ(recorder.states[0].fill.mode, ColouringMode::COLOURINGMODE_NONE);
    // An inherited none turns into a solid black stroke, whereas the line's own none is kept. The
    // second line still reaches the renderer with its state, which is why two states are recorded.
    EXPECT_EQ(recorder.states[0].stroke.mode, ColouringMode::COLOURINGMODE_SOLID);
    EXPECT_EQ(recorder.states[0].stroke.colour, Colour::Black);
    EXPECT_EQ(recorder.states[1].stroke.mode, ColouringMode::COLOURINGMODE_NONE);
    EXPECT_EQ(recorder.calls[0], "Begin 0 0 1 1");
}

TEST(DocumentModelTest, ShapesWithNothingToDrawTellTheRendererNothing)
{
    Document document;
    Polyline& single = *new Polyline(&document);
    single.GetPoints().push_back(V(1, 1));
    // The points are changed directly through the list that GetPoints returns, so the bounds are
    // refreshed explicitly before rendering. The triangle below does the same, and its Begin call
    // carries the resulting box.
    single.UpdateBounds();
    // One zero radius is enough to suppress the ellipse, even though the other is 2.
    Ellipse& flat = *new Ellipse(&document, V(1, 1), V(2, 0));
    EXPECT_TRUE(RenderCalls(single).empty());
    EXPECT_TRUE(RenderCalls(flat).empty());
    Polygon& triangle = *new Polygon(&document);
    triangle.GetPoints() = {V(0, 0), V(4, 0), V(0, 3)};
    triangle.UpdateBounds();
    EXPECT_EQ(RenderCalls(triangle), (std::vector<std::string>{"Begin 0 0 4 3", "M 0,0", "L 4,0", "L 0,3", "Z", "Draw"}));
    // A polygon answers to both types, but a polyline does not answer to polygon. Code that treats
    // the two differently must therefore ask for polygon first.
    EXPECT_TRUE(triangle.IsOfType(RENDERABLETYPE_POLYGON));
    EXPECT_TRUE(triangle.IsOfType(RENDERABLETYPE_POLYLINE));
    EXPECT_FALSE(single.IsOfType(RENDERABLETYPE_POLYGON));
}

TEST(DocumentModelTest, TransformsComposeParentAfterChildAndEnterTheBounds)
{
    Document document;
    GeometryGroup* group = new GeometryGroup(&document);
    group->GetDrawState().transform = Matrix2x3::Translation(100, 0);
    group->GetDrawState().transformSet = true;
    Rectangle* rect = new Rectangle(&document, Box(0, 0, 10, 20), 0, 0);
    rect->GetDrawState().transform = Matrix2x3::Scaling(-2, 1);
    rect->GetDrawState().transformSet = true;
    group->AddRenderable(Utility::PropagatableReference<IRenderable>(rect));
    document.AddRenderable(Utility::PropagatableReference<IRenderable>(group));

    // Scaling by -2 maps x from 0..10 to 0..-20, and the box is put back in order so that left
    // stays below right.
    ExpectBox(rect->GetTransformedBounds(), -20, 0, 0, 20);
    // The group takes the child's transformed box and then applies its own shift: -20..0 becomes
    // 80..100.
    ExpectBox(group->GetTransformedBounds(), 80, 0, 100, 20);
    RecordingRenderer recorder;
    document.Render(DrawStateContainer<Utility::ValueOnly>(), recorder);
    ASSERT_EQ(recorder.states.size(), 1u);
    // The child's transform acts first: x = 10 becomes -20, then 80. The opposite order would give
    // (10 + 100) * -2 = -220.
    EXPECT_EQ(recorder.states[0].transform.Apply(V(10, 0)), V(80, 0));
}

TEST(DocumentModelTest, RegistryReferencesSeeElementsRegisteredLaterAndKeepTheFirst)
{
    Document document;
    GeometryGroup* first = new GeometryGroup(&document);
    GeometryGroup* second = new GeometryGroup(&document);
    // Both references are taken before anything is registered as "shape", so they must look the
    // name up again on later use rather than hold a result.
    first->AddRenderable(document.GetNamedRenderable("shape"));
    second->AddRenderable(document.GetNamedRenderable("shape"));
    EXPECT_EQ(first->GetChildren()[0].Resolve(), nullptr);
    Ellipse* a = new Ellipse(&document, V(0, 0), V(1, 1));
    Ellipse* b = new Ellipse(&document, V(0, 0), V(2, 2));
    document.SetNamedRenderable("shape", a);
    // The name is already taken by a, so this call leaves it pointing there.
    document.SetNamedRenderable("shape", b);
    // Children copied when the arrays grew still read through the registry.
    for (int i = 0; i < 20; ++i)
    {
        second->AddRenderable(Utility::PropagatableReference<IRenderable>(b));
    }
    EXPECT_EQ(first->GetChildren()[0].Resolve(), a);
    EXPECT_EQ(second->GetChildren()[0].Resolve(), a);
    // Index 0 is the named reference and the loop filled 1 to 20 with direct ones, so the last
    // child leads to b although the name leads to a.
    EXPECT_EQ(second->GetChildren()[20].Resolve(), b);
}

TEST(DocumentModelTest, SelfReferencingGradientsResolveToTheDefaults)
{
    Document document;
    ComplexPaintMethod* self = new ComplexPaintMethod;
    self->referenceId = "self";
    // Gradients are registered before resolving, because a reference is looked up by id in the
    // document.
    document.SetPaintMethod("self", self);
    ComplexPaintMethod* a = new ComplexPaintMethod;
    a->referenceId = "b";
    ComplexPaintMethod* b = new ComplexPaintMethod;
    b->referenceId = "a";
    document.SetPaintMethod("a", a);
    document.SetPaintMethod("b", b);
    self->ResolveReferences(document);
    // Following a leads to b and back to a, so resolving has to stop at a gradient already being
    // visited. Nothing asks b to resolve directly, yet it is checked below too: resolving a also
    // settles b.
    a->ResolveReferences(document);
    for (ComplexPaintMethod* method : {self, a, b})
    {
        EXPECT_EQ(method->units, ComplexPaintMethod::GRADIENTUNITS_OBJECTBOUNDINGBOX);
        EXPECT_EQ(method->spreadMethod, ComplexPaintMethod::SPREADMETHOD_PAD);
        // An emptied reference id shows that the reference was dealt with, even when it led round
        // in a circle.
        EXPECT_EQ(method->referenceId.GetLength(), 0u);
    }
}

TEST(DocumentModelTest, UnknownPaintIdStaysUnresolved)
{
    Document document;
    ColouringMode colouring;
    colouring.mode = ColouringMode::COLOURINGMODE_PAINTMETHOD;
    colouring.paintId = "missing";
    // An id with no registered gradient is not an error. The pointer stays null, so users of a
    // paint method colouring must check it.
    colouring.ResolveReferences(document);
    EXPECT_EQ(colouring.paintMethod, nullptr);
}

} // namespace DocumentModelTestLocal
