// Gamescene animation templates as the "KVAT" chunk carries them. The first
// byte picks the form: 0 a plain template record, 1 a fidget template
// record, 2 an entry record with the old entry type of the second byte's
// low two bits (3: none), 3 the chunk at the version of the second byte's low
// two bits. A template that reads is asked every query once, at a time and
// for a meta-tag query taken from the last bytes, so nothing it holds may
// send a query astray. Seeds: templates of versions 2 to 6, a fidget
// template of each version, entries of versions 0 to 9 and the old layouts,
// counted chunks of each version, a duplicate id, counts past the end.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_AnimTemplates.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>

namespace Fuzz_animation_templates_Local
{
namespace
{
void Ask(Kovo_Gamescene_AnimTemplate const& rxTemplate, float fTime, Tolva_MetaTag_Query const& rxQuery)
{
    float fInEntry = 0.0f;
    rxTemplate.GetCurrentEntry(fTime, rxQuery, fInEntry);
    rxTemplate.GetDuration(rxQuery);
    Tolva_Vector_3 xVector;
    Tolva_Quat xRotation;
    rxTemplate.GetMovementOffset(fTime, rxQuery, xVector, xRotation);
    rxTemplate.GetMovementVelocity(fTime, rxQuery, xVector);
    float fAngle = 0.0f;
    rxTemplate.GetAngularVelocity(fTime, rxQuery, xVector, fAngle);
    rxTemplate.GetAverageVelocity(rxQuery, xVector);
    for (unsigned int u = 0; u <= rxTemplate.GetNumFidgetEntries(); ++u)
        rxTemplate.GetFidgetTemplateID(u, rxQuery);
    if (rxTemplate.GetType() == Kovo_Gamescene_AnimTemplate::kuTypeFidget)
    {
        auto const& rxFidget = static_cast<Kovo_Gamescene_FidgetAnimTemplate const&>(rxTemplate);
        Kovo_Gamescene_FidgetAnimTemplate::SelectionData xData;
        rxFidget.InitialiseSelectionData(xData);
        for (int i = 0; i < 4; ++i)
            rxFidget.ChooseFidget(xData);
        rxFidget.ShutdownSelectionData(xData);
    }
}
} // namespace
} // namespace Fuzz_animation_templates_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_animation_templates_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 2 || uSize > 16384)
        return 0;
    unsigned char const ucForm = pData[0];
    unsigned char const ucOption = pData[1];
    float fTime = 0.0f;
    Tolva_MetaTag_Query xQuery;
    if (uSize >= 10)
    {
        std::memcpy(&fTime, pData + uSize - 4, 4);
        unsigned int uTag = 0;
        std::memcpy(&uTag, pData + uSize - 8, 4);
        xQuery.AddTerm(uTag, ucOption & 7u);
    }
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 2), static_cast<unsigned int>(uSize - 2));
    if (ucForm == 0 || ucForm == 1)
    {
        Kovo_Gamescene_AnimTemplate xPlain;
        Kovo_Gamescene_FidgetAnimTemplate xFidget;
        Kovo_Gamescene_AnimTemplate& rxTemplate = ucForm == 0 ? xPlain : xFidget;
        unsigned int const uOld = (ucOption & 3u) == 3u ? Kovo_Gamescene_AnimTemplate_Entry::kuNoOldEntryType : ucOption & 3u;
        if (rxTemplate.ReadFromChunkStream(xIn, uOld))
            Ask(rxTemplate, fTime, xQuery);
        return 0;
    }
    if (ucForm == 2)
    {
        Kovo_Gamescene_AnimTemplate xOwner;
        Kovo_Gamescene_AnimTemplate_Entry xEntry;
        unsigned int const uOld = (ucOption & 3u) == 3u ? Kovo_Gamescene_AnimTemplate_Entry::kuNoOldEntryType : ucOption & 3u;
        if (xEntry.ReadFromChunkStream(xIn, xOwner, uOld))
        {
            xEntry.GetDuration(nullptr, xQuery, nullptr);
            xEntry.ShouldLoopForever();
        }
        return 0;
    }
    Kovo_Gamescene_AnimTemplate_System::Initialise();
    Tolva_Chunk_Header xHeader;
    xHeader.m_uID = Kovo_Chunk_AnimTemplates::kuChunkID;
    xHeader.m_iVersion = ucOption & 3;
    Kovo_Chunk_AnimTemplates::ProcessStream(xHeader, xIn);
    for (unsigned int uID = 0; uID < 4; ++uID)
        if (Kovo_Gamescene_AnimTemplate const* pxTemplate = Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(uID))
            Ask(*pxTemplate, fTime, xQuery);
    Kovo_Gamescene_AnimTemplate_System::Shutdown();
    return 0;
}
