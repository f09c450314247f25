// Seeds of the menu_sequences harness (part of tolva_fuzz_seeds): menu
// animator sequences as their writer makes them, older and newer versions,
// cuts, a key count past the bytes and a key time that is not a number.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"

#include <cstring>
#include <limits>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Produces animator sequence inputs from two live sequences and three hand-laid streams, and
// passes them to Put. The colour sequence is recorded once and reused for its newer and cut forms.
// Key times are floats, while key values are raw bytes whose meaning depends on the data type, so
// times, values and type must be changed together.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void MenuSequences()
{
    using namespace Tolva_FuzzSeeds_Records;
    constexpr char const* kszHarness = "menu_sequences";
    Tolva_GUIMenu_Animator_Sequence xFade(1);
    xFade.m_iDataType = 4; // colour keys at 0 and 1
    xFade.m_xKeyTimes = {0.0f, 1.0f};
    float const afColours[8] = {1, 1, 1, 0, 1, 0.5f, 0.25f, 1};
    // Sized in bytes: 8 floats are 32 bytes, four floats for each of the two keys. The resize must
    // come before the memcpy, which does not grow the buffer.
    xFade.m_xKeyValues.resize(sizeof afColours);
    std::memcpy(xFade.m_xKeyValues.data(), afColours, sizeof afColours);
    xFade.m_fLength = 0.25f;
    xFade.m_uFlags = 0x06;
    xFade.m_uCurve = 2;
    // The two triggers must exist before they are indexed below.
    xFade.m_xTriggers.AllocateTriggers(2);
    xFade.m_xTriggers.m_axTriggers[0].SetEvent(22);
    xFade.m_xTriggers.m_axTriggers[0].m_uActions = 0x41;
    xFade.m_xTriggers.m_axTriggers[1].SetEvent(21);
    xFade.m_xTriggers.m_axTriggers[1].m_uActions = 0x2;
    Bytes const xColour = Written(0, xFade);
    Put(kszHarness, "seed_colour", xColour);
    // Version 7 is one past the 6 that seed_keys_past_bytes carries.
    Put(kszHarness, "seed_newer", WithVersion(xColour, 7));
    Put(kszHarness, "seed_cut", Cut(xColour, 6));
    Tolva_GUIMenu_Animator_Sequence xSlide(2);
    xSlide.m_iDataType = 1;
    xSlide.m_xKeyTimes = {0.2f, 0.8f};
    float const afValues[2] = {0.0f, 10.0f};
    // Data type 1 uses one float per key here, so two keys take 8 bytes against 32 for the
    // colours.
    xSlide.m_xKeyValues.resize(sizeof afValues);
    std::memcpy(xSlide.m_xKeyValues.data(), afValues, sizeof afValues);
    xSlide.m_fLength = 2.0f;
    xSlide.m_uFlags = 0x03;
    xSlide.m_xParametricVariable.SetName("Menu.Slide");
    xSlide.m_xParametricCommand.SetName("Menu.Level");
    xSlide.m_bSmoothParametric = true;
    xSlide.m_fSmoothingTime = 2.0f;
    Put(kszHarness, "seed_parametric", Written(0, xSlide));
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    Put(kszHarness, "seed_version3_nan_key", Tolva_TestMenuRecords::Written([fNaN](Tolva_Chunk_Stream& rxOut) {
            // In order: pick, version 3, two zero words, data type 1, one key, its time, its value
            // 1.0f and the length 2.0f. The key time is NaN, for which every ordered comparison is
            // false, so a check that only looks for times out of order lets it through.
            rxOut << static_cast<unsigned char>(0) << 3u << 0u << 0u << 1 << 1u << fNaN << 1.0f << 2.0f << 0x02u << 0u;
            rxOut.WriteString(Tolva_String(""));
            rxOut << false << false << 0.0f;
        }));
    Put(kszHarness, "seed_version3", Tolva_TestMenuRecords::Written([](Tolva_Chunk_Stream& rxOut) {
            // Data type 2 stores its key values as integers, here 0 and 3. They are plain int
            // literals on purpose of layout: with an f suffix the same four bytes would hold other
            // bits for the 3.
            rxOut << static_cast<unsigned char>(0) << 3u << 0u << 0u << 2 << 2u << 0.0f << 1.0f << 0 << 3 << 1.0f << 0x02u << 0u;
            rxOut.WriteString(Tolva_String(""));
            rxOut << false << true << 0.5f;
        }));
    Bytes xHuge{0};
    // Same header order as the version 3 streams, ending on the key count. At four bytes a time,
    // 0x10000000 keys would need 1 GiB, and no bytes follow.
    Words(xHuge, {6, 0, 0, 1, 0x10000000});
    Put(kszHarness, "seed_keys_past_bytes", xHuge);
}
} // namespace Tolva_FuzzSeeds
