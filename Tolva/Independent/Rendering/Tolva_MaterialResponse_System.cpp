/*
 * Keeps the material records by hash and works out what a draw or a polygon takes from one:
 * texture offsets, tints, self-illumination, polygon flags and shader bits. Records enter through
 * CreateNewMaterial, and lookups pass through the override map before they fall back to the
 * default material. Update turns the loaded records into two side tables, a list of animated
 * hashes and their polygon flags, so that a flag query needs no animation lookup. Changes to these
 * tables take a write on the table gate, while the lookups take no lock themselves and count on
 * the caller's read scope.
 */
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_MaterialCallback.h"
#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_MaterialResponse.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_TextureLineManager.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <new>
#include <unordered_map>
#include <vector>

// Asks the next Update to rebuild both animated tables; the rebuild clears it.
bool Tolva_MaterialResponse_System::s_bMaterialChanged = false;
// 0 selects no map, and GetMaterialByHashID then leaves hashes as they come.
unsigned int Tolva_MaterialResponse_System::s_uCurrentOverrideMapHash = 0;
Tolva_OverrideMaps Tolva_MaterialResponse_System::s_xOverrides;

void Tolva_MaterialResponse::ValidateTextureIDs()
{
    for (unsigned int u = 0; u < kuNumTextures; ++u)
        m_aiTextureSlots[u] = m_auTextureHashes[u] ? Tolva_Texture_Management::FindTexture(m_auTextureHashes[u]) : -1;
    Tolva_MaterialResponse_System::Platform_ValidateTextureIDs(*this);
}

namespace Tolva_MaterialResponse_System_Local
{
namespace
{
// Hashes of the materials with a texture animation (by hash, so a material a
// bank destruction deleted is simply no longer found).
std::vector<unsigned int> s_xAnimatedMaterials;
// Polygon flags per animated material, as the last Update stored them. Its
// keys change under the table gate; the values are refreshed every frame
// while readers may look, hence atomic.
std::unordered_map<unsigned int, std::atomic<unsigned short>> s_xPolygonFlags;

using MaterialSetBase = Tolva_ResourceSet<Tolva_MaterialResponse, unsigned int, 10u>;

// The material table: a bank's destruction deletes records, so it waits for
// the readers like every other change.
class MaterialSet : public MaterialSetBase
{
public:
    // The gate is built first, so it outlives the set.
    MaterialSet() { Tolva_MaterialResponse_System::GetTableGate(); }
    void DestroyResourceBank(unsigned int uBankIndex) override
    {
        Tolva_ReaderGate::WriteScope const xWrite(Tolva_MaterialResponse_System::GetTableGate());
        MaterialSetBase::DestroyResourceBank(uBankIndex);
    }
    void DestroyAllResourceBanks() override
    {
        Tolva_ReaderGate::WriteScope const xWrite(Tolva_MaterialResponse_System::GetTableGate());
        MaterialSetBase::DestroyAllResourceBanks();
    }
};
}  // namespace
}  // namespace Tolva_MaterialResponse_System_Local

bool Tolva_MaterialResponse::GetAnimatedFlags(unsigned int& ruFlags) const
{
    ruFlags = 0;
    if (!m_uTextureAnimationHash)
        return false;
    ruFlags = Tolva_TextureAnimation_System::GetMaterialFlags(m_uTextureAnimationHash, nullptr, 0);
    return true;
}

bool Tolva_MaterialResponse::GetTextureOffset(Tolva_TextureAnimationController const* pxController,
                                              float afOut[2]) const
{
    // The base offset is written before the animation is asked, so a false return still leaves a
    // usable offset.
    afOut[0] = m_afTextureOffset[0];
    afOut[1] = m_afTextureOffset[1];
    Tolva_TextureAnimationOutput xOffset;
    if (!Tolva_TextureAnimation_System::GetAnimationState(m_uTextureAnimationHash, pxController, xOffset))
        return false;
    afOut[0] += xOffset.m_fU;
    afOut[1] += xOffset.m_fV;
    return true;
}

void Tolva_MaterialResponse::GetParallaxMapScaleAndOffset(float afOut[4]) const
{
    float const fTime = Tolva_Timers::GetLocalScaledTime();
    afOut[0] = m_afParallaxScaleOffset[0];
    afOut[1] = m_afParallaxScaleOffset[1];
    // The product is not wrapped here: a scroll of 0.1 at time 30 gives an offset of 3.
    afOut[2] = m_afParallaxScroll[0] * fTime;
    afOut[3] = m_afParallaxScroll[1] * fTime;
}

void Tolva_MaterialResponse::GetSelfIllumination(Tolva_TextureAnimationController const* pxController,
                                                 float& rfIntensity, Tolva_RGBA& rxColour) const
{
    // An override returns before the animation's flags are looked at, so a cleared bit 0 cannot
    // darken it.
    if (pxController && pxController->HasSelfIlluminationOverride())
    {
        rfIntensity = pxController->m_pxSelfIllumination->m_fIntensity;
        rxColour = pxController->m_pxSelfIllumination->m_xColour;
        return;
    }
    rfIntensity = m_fSelfIllumination;
    rxColour = m_xSelfIlluminationColour;
    // Only the intensity drops to 0 here; the colour keeps the material's value.
    unsigned int uClear = 0;
    if (Tolva_TextureAnimation_System::GetChangedMaterialFlags(m_uTextureAnimationHash, pxController, nullptr, &uClear) &&
        (uClear & 1u))
        rfIntensity = 0.0f;
}

void Tolva_MaterialResponse_System::GetAlbedoModifier(Tolva_Animation const* pxAnimation,
                                                      Tolva_MaterialResponse const* pxMaterial, Tolva_RGBA& rxColour)
{
    // A null material leaves rxColour as the caller passed it, so the caller has to start it with
    // a sensible value.
    if (!pxMaterial)
        return;
    rxColour = pxMaterial->m_xAlbedoModifier;
    // The callback runs last and receives the colour by reference, so what it writes is the final
    // result.
    if (pxAnimation && pxAnimation->m_pxMaterialCallback)
        pxAnimation->m_pxMaterialCallback->ModifyAlbedo(*pxAnimation, *pxMaterial, rxColour);
}

void Tolva_MaterialResponse_System::GetSelfIlluminationModifier(Tolva_Animation const* pxAnimation,
                                                                Tolva_MaterialResponse const* pxMaterial,
                                                                float& rfIntensity, Tolva_RGBA& rxColour)
{
    if (!pxMaterial)
        return;
    pxMaterial->GetSelfIllumination(pxAnimation ? &pxAnimation->m_xTextureAnimationController : nullptr, rfIntensity,
                                    rxColour);
    if (pxAnimation && pxAnimation->m_pxMaterialCallback)
        pxAnimation->m_pxMaterialCallback->ModifySelfIllumination(*pxAnimation, *pxMaterial, rfIntensity, rxColour);
}

Tolva_ResourceSet<Tolva_MaterialResponse, unsigned int, 10u>& Tolva_MaterialResponse_System::GetSet()
{
    // The set is handed out as its base type, but the two destroy calls are virtual and still take
    // the gate. AddResource has no such override here, so whoever adds must hold the write scope,
    // as CreateNewMaterial does.
    static Tolva_MaterialResponse_System_Local::MaterialSet ls_xMaterials;
    return ls_xMaterials;
}

Tolva_ReaderGate& Tolva_MaterialResponse_System::GetTableGate()
{
    static Tolva_ReaderGate ls_xGate;
    return ls_xGate;
}

void Tolva_MaterialResponse_System::SetCurrentOverrideMap(unsigned int uMapHash)
{
    // GetMaterialByHashID reads the selection twice, once to test it and once to use it; waiting
    // for the readers keeps both reads equal.
    Tolva_ReaderGate::WriteScope const xWrite(GetTableGate());
    s_uCurrentOverrideMapHash = uMapHash;
}

void Tolva_MaterialResponse_System::Initialise()
{
    Tolva_Chunk_MaterialResponse::RegisterHandlers();
    Platform_Initialise();
}

void Tolva_MaterialResponse_System::Reset(bool bFull)
{
    // Without bFull the records and texture lines stay, but the animated tables are emptied, so
    // GetPolygonFlagsForHash gives 0 until an Update with s_bMaterialChanged set rebuilds them.
    // With bFull, DestroyAllResourceBanks opens its own write scope inside this one on the same
    // thread.
    Tolva_ReaderGate::WriteScope const xWrite(GetTableGate());
    Platform_Reset();
    s_uCurrentOverrideMapHash = 0;
    Tolva_MaterialResponse_System_Local::s_xAnimatedMaterials.clear();
    Tolva_MaterialResponse_System_Local::s_xPolygonFlags.clear();
    s_xOverrides.ClearOverrides();
    if (bFull)
    {
        GetSet().DestroyAllResourceBanks();
        Tolva_MaterialResponse_TextureLineManager::Reset();
    }
}

void Tolva_MaterialResponse_System::Test_Reset()
{
    Reset(true);
    s_uDefaultSurfaceTypeHash = 0;
}

void Tolva_MaterialResponse_System::Shutdown()
{
    // The records are deleted while the platform half is still up; its shutdown comes after.
    Reset(true);
    Platform_Shutdown();
}

Tolva_MaterialResponse* Tolva_MaterialResponse_System::CreateNewMaterial(unsigned int uHash, bool& rbExisted)
{
    // Lookup and insertion share one write scope, so no reader sees the table between them.
    Tolva_ReaderGate::WriteScope const xWrite(GetTableGate());
    Tolva_MaterialResponse* pxMaterial = GetSet().GetResource(uHash);
    rbExisted = pxMaterial != nullptr;
    if (!pxMaterial)
    {
        pxMaterial = new (std::nothrow) Tolva_MaterialResponse;
        if (!pxMaterial)
            return nullptr;
        // Update keys its tables by this field and looks records up with it, so it must equal the
        // hash the record is filed under.
        pxMaterial->m_uHash = uHash;
        pxMaterial->m_uSurfaceType = s_uDefaultSurfaceTypeHash;
    }
    // This also runs for a record that existed already, which is how it gains the current bank.
    if (!GetSet().AddResource(uHash, pxMaterial))
    {
        delete pxMaterial;
        return nullptr;
    }
    return pxMaterial;
}

Tolva_MaterialResponse* Tolva_MaterialResponse_System::GetMaterialByHashID(unsigned int uHash, bool bUseOverride)
{
    // The override is applied before the fallback. If the map replaces A with B and B is not
    // loaded, the result is the default material, not A.
    if (bUseOverride && s_uCurrentOverrideMapHash)
        uHash = s_xOverrides.GetOverride(s_uCurrentOverrideMapHash, uHash);
    if (Tolva_MaterialResponse* const pxMaterial = GetSet().GetResource(uHash ? uHash : kuDefaultMaterialHash))
        return pxMaterial;
    return GetSet().GetResource(kuDefaultMaterialHash);
}

unsigned short Tolva_MaterialResponse_System::GetPolygonFlags(Tolva_MaterialResponse const& rxMaterial)
{
    unsigned int uAnimated = 0;
    if (!rxMaterial.GetAnimatedFlags(uAnimated))
        return rxMaterial.m_uRenderMode == 2 ? 2 : 0;
    // With an animation the bits add up: render mode 0 with animation bits 19 and 21 gives 2 | 4 =
    // 6, and bit 22 as well makes it 0x2E.
    unsigned short uFlags = 0;
    if (rxMaterial.m_uRenderMode == 2 || (uAnimated & (1u << 19)))
        uFlags |= 2;
    if (uAnimated & (1u << 21))
        uFlags |= 4;
    if (uAnimated & (1u << 22))
        uFlags |= 0x28;
    return uFlags;
}

unsigned short Tolva_MaterialResponse_System::GetPolygonFlagsForHash(unsigned int uHash)
{
    using namespace Tolva_MaterialResponse_System_Local;
    auto const xFound = s_xPolygonFlags.find(uHash);
    // Destroying a bank leaves the flag table alone, so an entry can outlive its record; the
    // second lookup turns such an entry into 0. Relaxed order is enough because the value stands
    // alone and publishes no other data.
    return xFound != s_xPolygonFlags.end() && GetSet().GetResource(uHash) ? xFound->second.load(std::memory_order_relaxed) : 0;
}

void Tolva_MaterialResponse_System::Update()
{
    using namespace Tolva_MaterialResponse_System_Local;
    // Only the rebuild changes keys, so only it waits for the readers; the refresh below runs
    // without the gate.
    if (s_bMaterialChanged)
    {
        Tolva_ReaderGate::WriteScope const xWrite(GetTableGate());
        s_xAnimatedMaterials.clear();
        s_xPolygonFlags.clear();
        GetSet().ForEach([](Tolva_MaterialResponse const& rxMaterial) {
            if (rxMaterial.m_uTextureAnimationHash)
            {
                s_xAnimatedMaterials.push_back(rxMaterial.m_uHash);
                // An atomic can be neither copied nor moved, so it is built in place. It holds 0
                // until the loop below stores the real flags, and a reader entering in between
                // sees that 0.
                s_xPolygonFlags.try_emplace(rxMaterial.m_uHash, static_cast<unsigned short>(0));
            }
        });
        s_bMaterialChanged = false;
    }
    // Values only: every key is there since the rebuild.
    for (unsigned int const uHash : s_xAnimatedMaterials)
        if (Tolva_MaterialResponse const* const pxMaterial = GetSet().GetResource(uHash))
            s_xPolygonFlags.find(uHash)->second.store(GetPolygonFlags(*pxMaterial), std::memory_order_relaxed);
}

unsigned long long Tolva_MaterialResponse_System::CombineShaderHashes(Tolva_MaterialResponse const* pxMaterial,
                                                                      Tolva_MaterialResponse const* pxSecond,
                                                                      bool bFlagA, bool bFlagB)
{
    // Example: shader bits 0x801 with flag A and no second material give 0x10000801, and the final
    // mask drops bit 11, leaving 0x10000001.
    unsigned long long uHash = pxMaterial ? pxMaterial->m_ullShaderBits : 0ull;
    // Keeping 26 bits means the shifted value ends at bit 26, below the bit flag A sets. A second
    // material's 0x5 arrives as 0xA.
    if (pxSecond)
        uHash |= (pxSecond->m_ullShaderBits & 0x3FFFFFFull) << 1;
    if (bFlagA)
        uHash |= 0x10000000ull;
    if (bFlagB && !(pxMaterial && (pxMaterial->m_uFlags & 1u)))
        uHash |= 0x400000000ull;
    // The mask runs last, so it also drops bits the shift moved into place, such as the second
    // material's bit 10 landing on 11.
    return uHash & 0xFFFFFF9EFFFFC7FFull;
}
