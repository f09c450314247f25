// The path element: children sliding along a data curve (also at twice the
// size), the nearest value by projection and by steps, spline points, the
// scroll-bar fit, drawing, copies and its records by version.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tolva_guimenu_path_test
{
using namespace Tolva_TestMenuRecords;
using Path = Tolva_GUIMenu_Element_Path;
using Rect = Tolva_Bounding_Rectangle;
using V2 = Tolva_Vector_2;

// One child record read under the parent; the object made, or null.
Tolva_GUIMenu_Root* ReadChild(Bytes const& rxBytes, Tolva_GUIMenu_Root& rxParent)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    Tolva_RecordReader xReader(xIn);
    // A read that succeeds but stops short of the record's end, or beyond it, also counts as a
    // failure. This way every test that reads a path checks the record's layout too.
    if (!Tolva_GUIMenu_Root::ReadChildObject(xReader, &rxParent) || xReader.GetPosition() != rxBytes.size())
        return nullptr;
    // The object just read is the last item in the container, so this works for a parent that
    // already holds other children.
    return rxParent.GetContainerItem(rxParent.GetNumContainerItems() - 1);
}

// A 100 x 100 path with a straight two-point curve and a group child at
// (10, 10)-(20, 20), as menu data stores it (the curve then is its samples).
Bytes PathRecord(V2 const& rxFrom, V2 const& rxTo)
{
    Path xPath;
    xPath.SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 100.0f));
    // Two samples over the parameters 0 to 1. With a curve from (0, 0) to (0, 100), the value 0.5
    // gives (0, 50).
    xPath.SetActiveGraphPointer(new Tolva_Graph<V2>(2, rxFrom, rxTo, 0.0f, 1.0f));
    auto* pxChild = new Tolva_GUIMenu_Widget_Group();
    // The child's height of 10 matters to the scroll-bar test, which insets the curve by half of
    // it.
    pxChild->SetUnscaledLocalBounds(Rect(10.0f, 10.0f, 20.0f, 20.0f));
    xPath.AddToThisContainer(pxChild);
    return Written([&](Tolva_Chunk_Stream& rxOut) { xPath.WriteChildRecord(rxOut); });
}

// A child element that draws nothing and keeps the flags of each Render call, so a test can see
// both how often its parent drew it and with which flags.
struct Recorder : Tolva_GUIMenu_Element_Base
{
    Recorder() : Tolva_GUIMenu_Element_Base(1001) {}
    using Tolva_GUIMenu_Element_Base::Render;
    // Overriding this one overload would hide the base's other Render functions; the
    // using-declaration above keeps them visible.
    void Render(unsigned int uFlags) override { m_xFlags.push_back(uFlags); }
    std::vector<unsigned int> m_xFlags;
};

// Resets the menu system around each test and holds the parent under which paths are read. A path
// read through ReadPath stays in m_xParent unless the test removes it.
class GUIMenuPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
    }
    void TearDown() override { Tolva_GUIMenu_System::Reset(); }
    // A failed read and an object of another type both end as a null pointer here, since
    // dynamic_cast passes null through. The test is then marked failed but goes on with
    // m_xFallback instead of dereferencing null.
    Path& ReadPath(Bytes const& rxBytes)
    {
        auto* pxPath = dynamic_cast<Path*>(ReadChild(rxBytes, m_xParent));
        EXPECT_NE(pxPath, nullptr);
        return pxPath ? *pxPath : m_xFallback;
    }

    // The argument is the root's type. It must not be the list box type, because the scroll-bar
    // test uses this parent as the one where no fit takes place.
    Tolva_GUIMenu_Root m_xParent{2};
    Path m_xFallback;
};

// The curve is in unscaled units, so its offset grows with the drawn size. At scale 2 and value
// 0.5 the curve gives 50, the move is 100 and the child's top lies at 10 * 2 + 100 = 120.
TEST_F(GUIMenuPathTest, ChildrenSlideAlongTheDataCurveScaledToThePathsSize)
{
    struct Case
    {
        float fScale; // drawn size / unscaled size
        float fValue;
        float fMoved; // the child's move down, screen units
    };
    Case const axCases[] = {
        {1, 0.0f, 0}, {1, 0.5f, 50}, {1, 1.5f, 100}, // the last sample holds above 1
        {2, 0.5f, 100}, {1, -1.0f, 0},               // below 0: the first sample
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fValue);
        // A new path for each case, so that no bounds or value carry over from the case before.
        Path& rxPath = ReadPath(PathRecord(V2(0.0f, 0.0f), V2(0.0f, 100.0f)));
        float const s = rxCase.fScale;
        rxPath.SetScaledWorldBounds(Rect(0.0f, 0.0f, 100.0f * s, 100.0f * s));
        rxPath.SetCurrentPathValue(rxCase.fValue);
        Rect const xChild = rxPath.GetContainerItem(0)->GetScaledWorldBounds();
        EXPECT_FLOAT_EQ(xChild.y0, 10.0f * s + rxCase.fMoved);
        EXPECT_FLOAT_EQ(xChild.x0, 10.0f * s);
        EXPECT_FLOAT_EQ(rxPath.GetChildPosOffset().y, rxCase.fMoved);
        // The path leaves its parent before it is deleted, or m_xParent would keep a pointer to a
        // destroyed child.
        m_xParent.RemoveFromThisContainer(&rxPath);
        delete &rxPath;
    }
}

TEST_F(GUIMenuPathTest, NearestValueProjectsOnTwoSamplesAndStepsOnMore)
{
    Path& rxPath = ReadPath(PathRecord(V2(0.0f, 0.0f), V2(0.0f, 100.0f)));
    rxPath.SetScaledWorldBounds(Rect(0.0f, 0.0f, 100.0f, 100.0f));
    // Projection on the vertical line ignores the 30 units sideways: 25 * 100 / (100 * 100) =
    // 0.25.
    EXPECT_FLOAT_EQ(rxPath.GetPathValueNearestPosition(V2(30.0f, 25.0f), true), 0.25f);
    EXPECT_FLOAT_EQ(rxPath.GetPathValueNearestPosition(V2(0.0f, -10.0f), true), 0.0f);
    // The last argument decides on clamping. The point 10 above the start projects to -0.1, which
    // is kept with false and becomes 0 with true.
    EXPECT_FLOAT_EQ(rxPath.GetPathValueNearestPosition(V2(0.0f, -10.0f), false), -0.1f);
    // Drawn at twice the size: screen positions are halved first.
    rxPath.SetScaledWorldBounds(Rect(0.0f, 0.0f, 200.0f, 200.0f));
    EXPECT_FLOAT_EQ(rxPath.GetPathValueNearestPosition(V2(0.0f, 50.0f), true), 0.25f);

    // Three points: a multiple of 0.01; a constant curve: the first of the
    // equally near, 0.
    V2 const axLine[] = {V2(0.0f, 0.0f), V2(0.0f, 50.0f), V2(0.0f, 100.0f)};
    // A third sample switches the search from projection to steps, even though the points still
    // lie on one straight line.
    ASSERT_TRUE(rxPath.SetPointArray(axLine, 3));
    rxPath.SetScaledWorldBounds(Rect(0.0f, 0.0f, 100.0f, 100.0f));
    float const fStepped = rxPath.GetPathValueNearestPosition(V2(0.0f, 33.3f), true);
    // The exact answer would be 0.333. The tolerance admits 0.33 and its neighbours 0.32 and 0.34.
    EXPECT_NEAR(fStepped, 0.33f, 0.011f);
    // Only a whole number of hundredths passes, so a projected 0.333 would fail here.
    EXPECT_FLOAT_EQ(std::round(fStepped * 100.0f), fStepped * 100.0f);
    V2 const axSame[] = {V2(5.0f, 5.0f), V2(5.0f, 5.0f), V2(5.0f, 5.0f)};
    ASSERT_TRUE(rxPath.SetPointArray(axSame, 3));
    EXPECT_EQ(rxPath.GetPathValueNearestPosition(V2(90.0f, 90.0f), true), 0.0f);

    // Degenerate: no curve, a screen side of 0, a curve of no length.
    Path xEmpty;
    xEmpty.SetScaledWorldBounds(Rect(0.0f, 0.0f, 100.0f, 100.0f));
    EXPECT_EQ(xEmpty.GetPathValueNearestPosition(V2(0.0f, 50.0f), true), 0.0f);
    // Screen positions are scaled back by the drawn size, so a width of 0 has no usable ratio; the
    // result is 0 even though the height is valid.
    rxPath.SetScaledWorldBounds(Rect(0.0f, 0.0f, 0.0f, 100.0f));
    EXPECT_EQ(rxPath.GetPathValueNearestPosition(V2(0.0f, 50.0f), true), 0.0f);
    Path& rxPoint = ReadPath(PathRecord(V2(3.0f, 3.0f), V2(3.0f, 3.0f)));
    rxPoint.SetScaledWorldBounds(Rect(0.0f, 0.0f, 100.0f, 100.0f));
    // Clamping is off, so the 0 comes from the handling of a curve without length, whose squared
    // length would be the projection's divisor.
    EXPECT_EQ(rxPoint.GetPathValueNearestPosition(V2(0.0f, 50.0f), false), 0.0f);
}

TEST_F(GUIMenuPathTest, PointArraysAndTheirPointsRefuseWhatIsNotThere)
{
    Path xPath;
    EXPECT_FALSE(xPath.SetPointArray(nullptr, 0));
    EXPECT_EQ(xPath.GetActiveGraphPointer(), nullptr);
    EXPECT_EQ(xPath.GetNumberOfPoints(), 0u);
    V2 const axPoints[] = {V2(0.0f, 0.0f), V2(40.0f, 10.0f), V2(100.0f, 0.0f), V2(0.0f, 80.0f)};
    ASSERT_TRUE(xPath.SetPointArray(axPoints, 4));
    Tolva_Graph<V2> const* pxGraph = xPath.GetActiveGraphPointer();
    ASSERT_EQ(xPath.GetNumberOfPoints(), 4u);
    EXPECT_EQ(pxGraph->GetNumDiscreteSamples(), 4u);
    for (unsigned int u = 0; u < 4; ++u)
    {
        EXPECT_EQ(xPath.GetPoint(u).x, axPoints[u].x);
        EXPECT_EQ(xPath.GetPoint(u).y, axPoints[u].y);
    }
    // The curve passes through them at even parameters.
    EXPECT_NEAR(pxGraph->GetValueAtTime(1.0f / 3.0f).x, 40.0f, 1e-3f);
    // An index equal to the count is already out of range and yields a zero vector.
    EXPECT_EQ(xPath.GetPoint(4).x, 0.0f);
    EXPECT_EQ(xPath.GetPoint(4).y, 0.0f);
    EXPECT_FALSE(xPath.SetPointArray(axPoints, 0));
    // A refused array leaves the former curve in place: the pointer is still the same.
    EXPECT_EQ(xPath.GetActiveGraphPointer(), pxGraph);
    ASSERT_TRUE(xPath.SetPointArray(axPoints, 1));
    EXPECT_EQ(xPath.GetNumberOfPoints(), 2u); // Initialise's own two
}

TEST_F(GUIMenuPathTest, TheScrollBarFitNeedsAListBoxParentAndTwoSamples)
{
    Tolva_GUIMenu_Root xListBox(Tolva_GUIMenu_Root::kuTypeListBox);
    // Read with ReadChild directly, because the parent here is the list box and not m_xParent.
    Path& rxFitted = *dynamic_cast<Path*>(ReadChild(PathRecord(V2(4.0f, 0.0f), V2(6.0f, 100.0f)), xListBox));
    rxFitted.FixUpForScrollbar();
    // The thumb (the child, 10 high) runs from 5 to 100 - 5.
    EXPECT_FLOAT_EQ(rxFitted.GetActiveGraphPointer()->GetValueAtTime(0.0f).y, 5.0f);
    EXPECT_FLOAT_EQ(rxFitted.GetActiveGraphPointer()->GetValueAtTime(1.0f).y, 95.0f);
    // The fit moves the ends in y only; the end's x of 6 is kept.
    EXPECT_FLOAT_EQ(rxFitted.GetActiveGraphPointer()->GetValueAtTime(1.0f).x, 6.0f);

    Path& rxNotUnderList = ReadPath(PathRecord(V2(0.0f, 0.0f), V2(0.0f, 100.0f)));
    rxNotUnderList.FixUpForScrollbar();
    EXPECT_FLOAT_EQ(rxNotUnderList.GetActiveGraphPointer()->GetValueAtTime(0.0f).y, 0.0f);
    V2 const axThree[] = {V2(0.0f, 0.0f), V2(0.0f, 50.0f), V2(0.0f, 100.0f)};
    rxFitted.SetPointArray(axThree, 3);
    rxFitted.FixUpForScrollbar();
    // With three samples the fit does nothing, even under a list box, so the curve still starts at
    // 0 and not at 5.
    EXPECT_EQ(rxFitted.GetNumberOfPoints(), 3u);
    EXPECT_FLOAT_EQ(rxFitted.GetActiveGraphPointer()->GetValueAtTime(0.0f).y, 0.0f);
}

TEST_F(GUIMenuPathTest, DrawsOnlyItsChildrenAndCopiesItsCurve)
{
    Path xPath;
    auto* pxChild = new Recorder();
    xPath.AddToThisContainer(pxChild);
    // Forced flags are added to those passed in: 0x40 | 0x2 = 0x42. The second Render comes after
    // rendering was disabled and must not reach the child, hence a single entry.
    xPath.m_uForcedRenderFlags = 0x40;
    xPath.Render(0x2u);
    xPath.ChangeFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled, true);
    xPath.Render(0x2u);
    EXPECT_EQ(pxChild->m_xFlags, std::vector<unsigned int>({0x42u}));

    // A source without a curve gives none; one with a curve a copy of it.
    V2 const axPoints[] = {V2(0.0f, 0.0f), V2(0.0f, 10.0f)};
    xPath.SetPointArray(axPoints, 2);
    Path xNoCurve;
    xPath.Copy(&xNoCurve);
    EXPECT_EQ(xPath.GetActiveGraphPointer(), nullptr);
    Path xCurved;
    xCurved.SetPointArray(axPoints, 2);
    xCurved.SetCurrentPathValue(0.75f);
    xPath.CopySpecial(&xCurved, 5);
    ASSERT_NE(xPath.GetActiveGraphPointer(), nullptr);
    // Different pointers show that each path has a graph object of its own.
    EXPECT_NE(xPath.GetActiveGraphPointer(), xCurved.GetActiveGraphPointer());
    EXPECT_EQ(xPath.GetCurrentPathValue(), 0.75f);
    // Unlike Copy above, CopySpecial with 4 from a source without a curve leaves the present curve
    // alone.
    xPath.CopySpecial(&xNoCurve, 4);
    EXPECT_NE(xPath.GetActiveGraphPointer(), nullptr);
}

TEST_F(GUIMenuPathTest, RecordsByVersion)
{
    Bytes const xNewest = PathRecord(V2(0.0f, 0.0f), V2(0.0f, 100.0f));
    Path& rxPath = ReadPath(xNewest);
    EXPECT_EQ(rxPath.GetActiveGraphPointer()->GetNumDiscreteSamples(), 2u);
    EXPECT_EQ(Written([&](Tolva_Chunk_Stream& rxOut) { rxPath.WriteChildRecord(rxOut); }), xNewest);

    // Version 0: a 3-D graph read and dropped, then the children; no curve.
    Bytes const xOld = Written([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_GUIMenu_Element_Base xBase(1003);
        rxOut << 0u << 1003u;
        xBase.WriteToChunkStream(rxOut, "Old");
        // The old graph must be consumed exactly, since the child count follows it directly; a
        // wrong length would make the reader take the count from the wrong bytes.
        Tolva_Graph<Tolva_Vector_3>(3, Tolva_Vector_3(), Tolva_Vector_3(1.0f, 2.0f, 3.0f), 0.0f, 1.0f).WriteToChunkStream(rxOut, true, false);
        rxOut << 1u;
        Tolva_GUIMenu_Widget_Group().WriteChildRecord(rxOut);
    });
    Path& rxOldPath = ReadPath(xOld);
    EXPECT_EQ(rxOldPath.GetActiveGraphPointer(), nullptr);
    EXPECT_EQ(rxOldPath.GetNumContainerItems(), 1u);
    // Without a curve the children stay where they are, whatever the value.
    rxOldPath.SetCurrentPathValue(1.0f);
    EXPECT_EQ(rxOldPath.GetChildPosOffset().y, 0.0f);

    // Cut anywhere, or of a version past the newest: refused.
    Bytes xNewer = xNewest;
    // The record opens with its version, so this byte alone turns it into version 2; the rest is
    // still a valid record.
    xNewer[0] = 2;
    EXPECT_EQ(ReadChild(xNewer, m_xParent), nullptr);
    // Eight bytes hold just the version and the type; the other cuts fall in the middle and one
    // byte before the end.
    for (size_t uCut : {size_t(8), xNewest.size() / 2, xNewest.size() - 1})
        EXPECT_EQ(ReadChild(Bytes(xNewest.begin(), xNewest.begin() + static_cast<std::ptrdiff_t>(uCut)), m_xParent), nullptr);
}
} // namespace tolva_guimenu_path_test
