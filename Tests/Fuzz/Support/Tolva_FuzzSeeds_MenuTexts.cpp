// Seeds of the menu_text_records harness (part of tolva_fuzz_seeds): texts
// and status texts as their writers make them and as older tools stored
// them.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestTextRecords.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_StatusText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include <string>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Generates inputs for texts under pick 0 and status texts under pick 1. A seed is laid out as the
// pick byte, a version word and the record body, whether VersionedWriter makes it from a live
// object or Versioned joins it from hand-made bytes. Texts and StatusTexts follow the same plan:
// record a full object, derive newer and cut forms, run through the older versions, then claim
// more content than the bytes hold. They share no state and can run in either order.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_MenuTexts_Local
{
namespace
{
using namespace Tolva_FuzzSeeds_Records;
constexpr char const* kszHarness = "menu_text_records";

// Writes the version word itself and then the body, which gives the same order as Versioned below.
// Without that word the first field of the body would be read as the version. T has to provide
// kuNewestVersion and a two-argument WriteToChunkStream.
template <class T>
struct VersionedWriter
{
    T const& rxObject;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
    {
        rxOut << T::kuNewestVersion;
        rxObject.WriteToChunkStream(rxOut, "Seed");
    }
};

// A hand-made record behind its pick byte and version word.
Bytes Versioned(unsigned char ucPick, unsigned int uVersion, Bytes const& rxBody)
{
    // An empty body leaves just the pick byte, so the version word lands directly behind it and
    // ahead of the record.
    Bytes xOut = Picked(ucPick, {});
    Words(xOut, {uVersion});
    xOut.insert(xOut.end(), rxBody.begin(), rxBody.end());
    return xOut;
}

void Texts()
{
    Tolva_GUIMenu_Element_Text xText;
    xText.SetTextID(0x1234);
    xText.SetEnableSpecialEffects(true);
    Tolva_GUIMenu_Element_Text_TagColours xTags;
    xTags.m_auTags[0] = 7;
    // The address of a local is passed, so xTags has to stay in scope until the text has been
    // written.
    xText.SetTaggedTextColours(&xTags);
    xText.AddToThisContainer(new Tolva_GUIMenu_Element_Text());
    Bytes const xWritten = Written(0, VersionedWriter<Tolva_GUIMenu_Element_Text>{xText});
    Put(kszHarness, "seed_text", xWritten);
    // One past the last version of the loop below. Both numbers are fixed and need to move
    // together.
    Put(kszHarness, "seed_text_newer", WithVersion(xWritten, 21));
    Put(kszHarness, "seed_text_cut", Cut(xWritten, 3));
    for (unsigned int v = 0; v <= 20; ++v)
    {
        // A fresh record on each pass, with the same text, flags and five tags, so the seeds
        // differ through v alone.
        Tolva_TestMenuRecords::OldText xOld;
        xOld.v = v;
        xOld.xText = L"Seed";
        xOld.uFlags = 0x4;
        xOld.axTags = {{1, 0xFF00FF00u}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
        Put(kszHarness, ("seed_text_version" + std::to_string(v)).c_str(), Versioned(0, v, Tolva_TestMenuRecords::OldTextRecord(xOld)));
    }
    Tolva_TestMenuRecords::OldText xLength;
    xLength.v = 4;
    xLength.xText = L"Hi";
    // The stored length says 268435456 while the text is the two letters of "Hi".
    xLength.uStoredLength = 0x10000000u;
    Put(kszHarness, "seed_text_length_past_bytes", Versioned(0, 4, Tolva_TestMenuRecords::OldTextRecord(xLength)));
    Tolva_TestMenuRecords::OldText xLong;
    xLong.v = 5;
    // The 1100 letters are really there and the stored length is not overridden, unlike the seed
    // above, so this one tests a long text and not a short stream.
    xLong.xText = std::wstring(1100, L'x');
    Put(kszHarness, "seed_text_longer_than_kept", Versioned(0, 5, Tolva_TestMenuRecords::OldTextRecord(xLong)));
    Tolva_TestMenuRecords::OldText xTagCount;
    xTagCount.uTagCount = 0x08000000u;
    // The v of xTagCount keeps its default while the version word says 20, so that default has to
    // stay in step with this number. If a tag is stored as two words, 0x08000000 tags would need 1
    // GiB.
    Put(kszHarness, "seed_text_tags_past_bytes", Versioned(0, 20, Tolva_TestMenuRecords::OldTextRecord(xTagCount)));
}

void StatusTexts()
{
    Tolva_GUIMenu_Element_StatusText xStatus;
    xStatus.m_xVariable.SetName("Network.DoTimeouts");
    xStatus.AddTextInfo(0x33155F, 1, 1, 0, Tolva_RGBA(0.0f, 1.0f, 0.0f, 1.0f));
    // Shares its first argument with the entry above and differs in the next two and in the
    // colour, so the record holds two entries that are close but not equal.
    xStatus.AddTextInfo(0x33155F, 2, 0, 0, Tolva_RGBA(1.0f, 0.0f, 0.0f, 1.0f));
    xStatus.SetEnableSpecialEffects(true);
    Bytes const xWritten = Written(1, VersionedWriter<Tolva_GUIMenu_Element_StatusText>{xStatus});
    Put(kszHarness, "seed_status", xWritten);
    Put(kszHarness, "seed_status_newer", WithVersion(xWritten, 6));
    Put(kszHarness, "seed_status_cut", Cut(xWritten, 5));
    Tolva_GUIMenu_Element_StatusText::Entry xEntry;
    xEntry.uCondition = 1;
    xEntry.uTextID = 9;
    // Each version gets the same entry twice, so the list also holds an exact duplicate.
    for (unsigned int v = 0; v <= 5; ++v)
        Put(kszHarness, ("seed_status_version" + std::to_string(v)).c_str(),
            Versioned(1, v, Tolva_TestMenuRecords::OldStatusTextRecord(v, {xEntry, xEntry})));
    // One real entry against a claimed 0x01000000, or 16777216.
    Put(kszHarness, "seed_status_entries_past_bytes", Versioned(1, 5, Tolva_TestMenuRecords::OldStatusTextRecord(5, {xEntry}, 0x01000000u)));
}
} // namespace
} // namespace Tolva_FuzzSeeds_MenuTexts_Local

void MenuTextRecords()
{
    using namespace Tolva_FuzzSeeds_MenuTexts_Local;
    Texts();
    StatusTexts();
}
} // namespace Tolva_FuzzSeeds
