// Seeds of the menu_value_widgets harness (part of tolva_fuzz_seeds): the
// slider and numeric widget records as their writers make them and as older
// tools stored them.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Numeric.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Slider.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include <functional>
#include <limits>
#include <string>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Creates slider inputs under pick 0 and numeric inputs under pick 1. Newest records a live widget
// in four forms, while Old assembles a record of a given version around a callback that writes the
// fields special to the widget. The callbacks add fields as the version rises and mix in NaN and
// extreme numbers. Element IDs tie fields to children, so an ID has to be changed in both places.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_MenuValueWidgets_Local
{
namespace
{
using namespace Tolva_FuzzSeeds_Records;
constexpr char const* kszHarness = "menu_value_widgets";

// Routes the one-argument write to WriteChildRecord, so the bytes are those of a child record. The
// object is held by reference and must outlive the writer.
struct ChildWriter
{
    Tolva_GUIMenu_Root const& rxObject;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const { rxObject.WriteChildRecord(rxOut); }
};

void Newest(unsigned char ucKind, char const* szName, Tolva_GUIMenu_Root const& rxObject)
{
    Bytes const xBytes = Written(ucKind, ChildWriter{rxObject});
    std::string const xName = std::string("seed_") + szName;
    Put(kszHarness, xName.c_str(), xBytes);
    // The 5 is shared by both widgets and is one past the last version of their loops below. If
    // one format moves on, this number no longer fits both.
    Put(kszHarness, (xName + "_newer").c_str(), WithVersion(xBytes, 5));
    Put(kszHarness, (xName + "_short").c_str(), Short(xBytes));
    Put(kszHarness, (xName + "_cut").c_str(), Cut(xBytes, static_cast<unsigned int>(xBytes.size() / 2)));
}

// An older record: its local header, the widget base record, one path
// child, then the fields.
void Old(unsigned char ucKind, std::string const& rxName, unsigned int uType, unsigned int uVersion,
         std::function<void(Tolva_Chunk_Stream&)> const& fnFields)
{
    Tolva_GUIMenu_Widget_Base const xBase(uType);
    Tolva_GUIMenu_Element_Path xPath;
    // The field callbacks also write 0x51, so the ID they store names a child that is present.
    xPath.SetID(0x51);
    Bytes const xBody = Tolva_TestMenuRecords::Written([&](Tolva_Chunk_Stream& rxOut) {
        rxOut << uVersion << uType;
        xBase.WriteToChunkStream(rxOut, "");
        // The child count, which must equal the number of WriteChildRecord calls that follow.
        rxOut << 1u;
        xPath.WriteChildRecord(rxOut);
        fnFields(rxOut);
    });
    // The version is appended directly, so the name passed in has to end where the number belongs:
    // "seed_slider_version" and 3 give "seed_slider_version3".
    Put(kszHarness, (rxName + std::to_string(uVersion)).c_str(), Picked(ucKind, xBody));
}

void Sliders()
{
    Tolva_GUIMenu_Widget_Slider xSlider;
    xSlider.m_xVariable.SetName("Input.VirtualThumbstickDeadzone");
    xSlider.m_uStepCount = 10;
    xSlider.m_uSliderFlags = 0x5;
    // The track and icon IDs match the two elements added below. Without those children the IDs
    // would refer to nothing in the record.
    xSlider.m_uTrackID = 0x51;
    xSlider.m_uIncrementIconID = 0x52;
    auto* pxTrack = new Tolva_GUIMenu_Element_Path();
    pxTrack->SetID(0x51);
    xSlider.AddToThisContainer(pxTrack);
    auto* pxIcon = new Tolva_GUIMenu_Element_Image();
    pxIcon->SetID(0x52);
    xSlider.AddToThisContainer(pxIcon);
    Newest(0, "slider", xSlider);
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    for (unsigned int v = 0; v <= 4; ++v)
        Old(0, "seed_slider_version", Tolva_GUIMenu_Widget_Slider::kuType, v, [&](Tolva_Chunk_Stream& rxOut) {
            rxOut << 0x51u;
            // This slot changes type with the version: absent in 0, a float in 1 and 2, a whole
            // number from 3 on. 0.25f goes four times into one, like the 4u of later versions,
            // while 1.0e-30f goes in about 1e30 times, far past a 32-bit integer.
            if (v >= 3)
                rxOut << 4u;
            else if (v >= 1)
                rxOut << (v == 1 ? 0.25f : 1.0e-30f);
            if (v >= 1)
                rxOut << 0x1234u << 0x7u;
            // The slider above lends its variable, so xSlider has to have its name set before this
            // loop runs.
            if (v >= 2)
                xSlider.m_xVariable.WriteToChunkStream(rxOut);
            if (v >= 4)
                rxOut << 0x52u << 0u << fNaN << 1.0f << 1.0f << 1.0f << fNaN;
        });
}

void Numerics()
{
    Tolva_GUIMenu_Widget_Numeric xNumeric;
    xNumeric.SetConsoleVarName("Network.TimeoutMilliseconds");
    xNumeric.SetMinAndMaxValue(100.0f, 60000.0f);
    xNumeric.SetStepValue(100.0f);
    xNumeric.SetFeedbackTextAsInteger();
    auto* pxText = new Tolva_GUIMenu_Element_Text();
    pxText->SetID(0x61);
    xNumeric.AddToThisContainer(pxText);
    // The text is both a child and the feedback element, so the link has a matching child in the
    // record. The decrement image below is set up the same way.
    xNumeric.SetFeedbackTextElement(pxText);
    auto* pxDown = new Tolva_GUIMenu_Element_Image();
    pxDown->SetID(0x62);
    xNumeric.AddToThisContainer(pxDown);
    xNumeric.SetDecrementImage(pxDown);
    Newest(1, "numeric", xNumeric);
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    for (unsigned int v = 0; v <= 4; ++v)
        Old(1, "seed_numeric_version", Tolva_GUIMenu_Widget_Numeric::kuType, v, [&](Tolva_Chunk_Stream& rxOut) {
            // Versions 0 to 3 each carry one odd value: -2^31 in the first field, NaN in the
            // second, 20.0f in the third, above the first, and 9 in place of 2 further on. Version
            // 4 uses the ordinary values in those four places. The positive form of -2^31 does not
            // fit a signed 32-bit integer.
            rxOut << (v == 0 ? -2147483648.0f : 10.0f) << (v == 1 ? fNaN : 0.0f) << (v == 2 ? 20.0f : 1.0f);
            rxOut << 1.0f << 1.0f << 1.0f << 1.0f << 0.1f << 0u << (v == 3 ? 9u : 2u) << 0u << 0x51u << 0u;
            if (v >= 1)
                xNumeric.m_xVariable.WriteToChunkStream(rxOut);
            // From version 2 on a pair of floats follows, with NaN as the second.
            if (v >= 2)
                rxOut << 0.5f << fNaN;
            if (v >= 3)
                rxOut << 0x1Fu;
        });
}
} // namespace
} // namespace Tolva_FuzzSeeds_MenuValueWidgets_Local

void MenuValueWidgetRecords()
{
    using namespace Tolva_FuzzSeeds_MenuValueWidgets_Local;
    Sliders();
    Numerics();
}
} // namespace Tolva_FuzzSeeds
