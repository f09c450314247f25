/*
 * Turns template chunks into entries of four template storages and writes such chunks back.
 * ReadTemplate yields a complete template or null, and the result is stored under the hash in the
 * header's first extra word. Particle and trail records are read before that hash is looked up;
 * source and effect records are read only when the hash is new. Override maps go straight into the
 * sets of the storages. The desaturation value stands apart from the chunks here: set calls gather
 * in one static until the getter takes it.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <memory>

// Any negative value means nothing is stored, so 0 remains a value that can be set.
float Tolva_Chunk_PFX_EffectTemp::s_fDesaturateLighting = -1.0f;

namespace Tolva_Chunk_PFX_Local
{
namespace
{
bool InRange(int iVersion, int iMin, int iMax) { return iVersion >= iMin && iVersion <= iMax; }

// Reads the name and the record into a new template; null (with a console
// line for damage) when it cannot be used.
template <class T>
std::unique_ptr<T> ReadTemplate(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    // A version outside the template's range is declined without a console line, before the stream
    // is touched.
    if (!InRange(rxHeader.m_iVersion, T::kiMinVersion, T::kiMaxVersion))
        return nullptr;
    Tolva_RecordReader xIn(rxStream);
    std::unique_ptr<T> pxTemplate(new T);
    // The name comes ahead of the record, so it has to be passed over even though nobody keeps it.
    // On failure the unique_ptr frees the half-read template.
    if (!xIn.SkipString() || !pxTemplate->Read(xIn, rxHeader.m_iVersion))
    {
        Tolva_CommandConsole::Printf("Chunk \"%s\": template %08X (version %d) is damaged; refused",
                                     Tolva_ChunkIDText(rxHeader.m_uID).acText, rxHeader.m_auExtraWords[0], rxHeader.m_iVersion);
        return nullptr;
    }
    return pxTemplate;
}

// Particle and trail templates: a stored one stays and takes the new texture slot.
template <class STORAGE, class T>
bool AddWithTexture(Tolva_Chunk_Header const& rxHeader, std::unique_ptr<T> pxTemplate)
{
    // Null arrives here for a declined version as well as for damage.
    if (!pxTemplate)
        return false;
    unsigned int uHash = rxHeader.m_auExtraWords[0];
    auto& rxSet = STORAGE::GetResourceSet();
    if (T* pxStored = rxSet.GetResource(uHash))
    {
        // The stored object is changed in place, so pointers to it stay good. Nothing else of the
        // new record is taken over, and the new template is freed on return.
        pxStored->SetTextureIndex(pxTemplate->GetTextureIndex());
        // Adding the pointer already held under this hash is how a reloaded template joins the
        // current bank.
        return rxSet.AddResource(uHash, pxStored);
    }
    // The set takes over the pointer; from here on this function no longer frees it, whatever the
    // result.
    return rxSet.AddResource(uHash, pxTemplate.release());
}

// Source and effect templates: a stored one only gains the bank.
template <class STORAGE, class T>
bool AddOnce(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    unsigned int uHash = rxHeader.m_auExtraWords[0];
    // Asked before reading, so a known template costs no parsing. False is therefore also the
    // answer when the bank was gained, and doesn't by itself mean a damaged chunk.
    if (STORAGE::GetResourceSet().AddExistingTemplateToCurrentBank(uHash))
        return false;
    std::unique_ptr<T> pxTemplate = ReadTemplate<T>(rxHeader, rxStream);
    return pxTemplate && STORAGE::GetResourceSet().AddResource(uHash, pxTemplate.release());
}

template <class T>
void WriteTemplate(Tolva_Chunk_Stream& rxStream, TOLVA_CHUNKID uID, unsigned int uHash, char const* szName, T const& rxTemplate,
                   int iVersion)
{
    rxStream.WriteChunk_Start(static_cast<int>(uID), iVersion, 0);
    // Has to be the first word after the start of the chunk, because loading finds it as extra
    // header word 0, ahead of the name.
    rxStream << uHash;
    rxStream.WriteString(Tolva_String(szName));
    rxTemplate.Write(rxStream, iVersion);
    rxStream.WriteChunk_End();
}

} // namespace
} // namespace Tolva_Chunk_PFX_Local

void Tolva_Chunk_PFX::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuParticleID, &Tolva_Chunk_PFX_ParticleTemp::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuSourceID, &Tolva_Chunk_PFX_SourceTemp::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuEffectID, &Tolva_Chunk_PFX_EffectTemp::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuTrailID, &Tolva_Chunk_PFX_TrailTemp::Process);
    // The only handler here that is given a file handle; it builds its own stream from it.
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuOverridesID, &Tolva_Chunk_PFXOverrides::Process);
}

bool Tolva_Chunk_PFX_ParticleTemp::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_PFX_Local;
    // The record is read even when the hash is already stored, because the texture slot to hand on
    // comes out of it.
    return AddWithTexture<Tolva_PFX_ParticleTemplateStorage>(rxHeader, ReadTemplate<Tolva_PFX_Particle_Template>(rxHeader, rxStream));
}

bool Tolva_Chunk_PFX_TrailTemp::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_PFX_Local;
    std::unique_ptr<Tolva_PFX_Trail_Template> pxTemplate = ReadTemplate<Tolva_PFX_Trail_Template>(rxHeader, rxStream);
    // Bit 0x20000 counts only from version 10 on. Flags of 0x20003 in a version 9 chunk become
    // 0x3, while version 10 keeps them whole. A null template passes through and is declined by
    // AddWithTexture.
    if (pxTemplate && rxHeader.m_iVersion <= 9)
        pxTemplate->m_uFlags &= ~0x20000u;
    return AddWithTexture<Tolva_PFX_TrailTemplateStorage>(rxHeader, std::move(pxTemplate));
}

bool Tolva_Chunk_PFX_SourceTemp::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_Chunk_PFX_Local::AddOnce<Tolva_PFX_SourceTemplateStorage, Tolva_PFX_Source_Template>(rxHeader, rxStream);
}

bool Tolva_Chunk_PFX_EffectTemp::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_Chunk_PFX_Local::AddOnce<Tolva_PFX_EffectTemplateStorage, Tolva_PFX_Effect_Template>(rxHeader, rxStream);
}

void Tolva_Chunk_PFX_ParticleTemp::Create(Tolva_Chunk_Stream& rxStream, unsigned int uHash, char const* szName,
                                          Tolva_PFX_Particle_Template const& rxTemplate, int iVersion)
{
    Tolva_Chunk_PFX_Local::WriteTemplate(rxStream, kuParticleID, uHash, szName, rxTemplate, iVersion);
}

void Tolva_Chunk_PFX_SourceTemp::Create(Tolva_Chunk_Stream& rxStream, unsigned int uHash, char const* szName,
                                        Tolva_PFX_Source_Template const& rxTemplate, int iVersion)
{
    Tolva_Chunk_PFX_Local::WriteTemplate(rxStream, kuSourceID, uHash, szName, rxTemplate, iVersion);
}

void Tolva_Chunk_PFX_EffectTemp::Create(Tolva_Chunk_Stream& rxStream, unsigned int uHash, char const* szName,
                                        Tolva_PFX_Effect_Template const& rxTemplate, int iVersion)
{
    Tolva_Chunk_PFX_Local::WriteTemplate(rxStream, kuEffectID, uHash, szName, rxTemplate, iVersion);
}

void Tolva_Chunk_PFX_TrailTemp::Create(Tolva_Chunk_Stream& rxStream, unsigned int uHash, char const* szName,
                                       Tolva_PFX_Trail_Template const& rxTemplate, int iVersion)
{
    Tolva_Chunk_PFX_Local::WriteTemplate(rxStream, kuTrailID, uHash, szName, rxTemplate, iVersion);
}

void Tolva_Chunk_PFX_EffectTemp::SetDesaturateLighting(float fValue)
{
    // Setting 0.2 twice leaves 0.2; a following 0.8 makes it 0.5, and another 0.2 keeps it at 0.5.
    // The result is a fixed middle value, not an average of what was set.
    if (s_fDesaturateLighting < 0.0f)
        s_fDesaturateLighting = fValue;
    else if (s_fDesaturateLighting != fValue)
        s_fDesaturateLighting = 0.5f;
}

float Tolva_Chunk_PFX_EffectTemp::GetDesaturateLighting()
{
    // Reading resets the store, so a second call in a row returns 0. Callers that need the value
    // twice must keep it.
    float fValue = s_fDesaturateLighting < 0.0f ? 0.0f : s_fDesaturateLighting;
    s_fDesaturateLighting = -1.0f;
    return fValue;
}

bool Tolva_Chunk_PFXOverrides::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    // Versions up to 1 carry source and particle maps; version 2 adds the trail maps.
    if (rxHeader.m_iVersion > 2)
        return false;
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    Tolva_RecordReader xIn(xStream);
    // The order of the tests is the stored order, and the first failure stops the reading. Sets
    // read before it are not undone: damage in the trail maps leaves the source and particle
    // overrides in force.
    if (!Tolva_PFX_SourceTemplateStorage::GetResourceSet().ReadFromRecord(xIn) ||
        !Tolva_PFX_ParticleTemplateStorage::GetResourceSet().ReadFromRecord(xIn) ||
        (rxHeader.m_iVersion == 2 && !Tolva_PFX_TrailTemplateStorage::GetResourceSet().ReadFromRecord(xIn)))
    {
        Tolva_CommandConsole::Printf("Chunk \"APFO\": override maps are damaged; the rest is refused");
        return false;
    }
    return true;
}

void Tolva_Chunk_PFXOverrides::Create(Tolva_Chunk_Stream& rxStream, Entry const* pxSource, unsigned int uSource, Entry const* pxParticle,
                                      unsigned int uParticle, Entry const* pxTrail, unsigned int uTrail)
{
    // Version 2 is needed for the trail maps to be read back; under a lower number Process would
    // stop after the particle maps.
    rxStream.WriteChunk_Start(static_cast<int>(kuOverridesID), 2, 0);
    Tolva_OverrideMaps::Write(rxStream, pxSource, uSource);
    Tolva_OverrideMaps::Write(rxStream, pxParticle, uParticle);
    Tolva_OverrideMaps::Write(rxStream, pxTrail, uTrail);
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_PFX::RegisterHandlers);
