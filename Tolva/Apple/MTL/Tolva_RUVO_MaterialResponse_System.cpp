/*
 * Prepares what a draw needs to know about its materials and binds it to Metal command buffers:
 * constant blocks, the slot textures and one shared texture holding a row of values per texture
 * line. Registering a material builds immutable blocks keyed by its hash; at draw time
 * ResolveBinding gathers the block and device textures into an entry that is cached on the
 * material itself. Such an entry holds raw pointers, so code that replaces or deletes what it
 * names must move the material generation afterwards, which makes the entry stale. The bind calls
 * carry no position of their own: CmdBeginBind opens a group at a start number and the calls that
 * follow fill it in order. Every path through a bind helper therefore has to issue the same binds
 * as its siblings, with blanks for whatever is absent. Initialise needs a device and must run
 * before materials are registered, as InitialiseMaterial ignores them until then.
 */
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"

#include <cstring>
#include <new>

#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialConstants.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialProperties.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_SphericalHarmonics.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_TextureLineManager.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace Tolva_RUVO_MaterialResponse_System_Local
{
namespace
{
using Properties = Tolva_RUVO_MaterialProperties;
using Water = Tolva_RUVO_WaterProperties;
using Cache = Tolva_Platform_MaterialBindingCache;

// The properties set: dropping a bank (a level's end) deletes blocks that
// binding caches name, so the material generation moves after it.
class PropertiesSet : public Tolva_ResourceSet<Properties, unsigned int, 10u>
{
public:
    // Overridden because the blocks die inside the base call. Moving the generation before it
    // would let another resolve store a pointer to a block that is about to go.
    void DestroyResourceBank(unsigned int uBankIndex) override
    {
        Tolva_ResourceSet::DestroyResourceBank(uBankIndex);
        Tolva_RUVO_MaterialResponse_System::MaterialsChanged();
    }
    void DestroyAllResourceBanks() override
    {
        Tolva_ResourceSet::DestroyAllResourceBanks();
        Tolva_RUVO_MaterialResponse_System::MaterialsChanged();
    }
};

// The set is built on first use, so it exists whichever of Initialise, InitialiseMaterial or a
// lookup comes first. The return type is the derived class, though the overrides are virtual and
// would run through a base reference too.
PropertiesSet& MaterialProperties()
{
    static PropertiesSet ls_xSet;
    return ls_xSet;
}
// A plain set is enough here, with no generation to move: water blocks are never put in a binding
// cache entry but looked up by hash at each bind.
Tolva_ResourceSet<Water, unsigned int, 10u>& WaterProperties()
{
    static Tolva_ResourceSet<Water, unsigned int, 10u> ls_xSet;
    return ls_xSet;
}

// Contents of the fallback block, 256 zero bytes, bound where a material has no block of its own
// so that the bind sequence keeps its length.
struct EmptyConstants
{
    unsigned char m_auBytes[256];
};

// Null before Initialise, after Shutdown and when creation failed. FillTextureLine and the binding
// code both test it.
Tolva_RUVO::TexturePtr g_pMaterialTexture;
std::unique_ptr<mtl::ImmutableConstantBuffer<Tolva_RUVO_VSUVAnimationConstants>, mtl::DeferredDeleteResource::PtrDeleter>
    g_pIdentityVSUVAnimationCB;
std::unique_ptr<mtl::ImmutableConstantBuffer<EmptyConstants>, mtl::DeferredDeleteResource::PtrDeleter> g_pEmptyCB;

// One line arrives as 1024 floats (4096 bytes) and leaves as 1024 16-bit values (2048 bytes). With
// four channels of 16 bits that is 256 texels.
constexpr uint32_t kuLineFloats = 1024;
constexpr uint32_t kuLineBytes = kuLineFloats * 2;

int32_t Bit(unsigned int uFlags, unsigned int uBit) { return (uFlags >> uBit) & 1u ? 1 : 0; }

// Maps 0..2 onto the full 16-bit range, so the stored number is half the input: 0.5 gives 16383,
// 1.0 gives 32767 (32767.5 cut off) and 2.0 gives 65535. Anything above 2.0 is held at 65535.
uint16_t LineValue(float fValue)
{
    float const fScaled = fValue * 65535.0f * 0.5f;
    // Written as a negated test because every comparison with NaN is false. Turning it into
    // fScaled <= 0 would let NaN through to the cast, whose result is undefined for a value that
    // does not fit.
    if (!(fScaled > 0.0f))  // negative and NaN
        return 0;
    return fScaled >= 65535.0f ? uint16_t{65535} : static_cast<uint16_t>(fScaled);
}

void Copy(float* pfOut, float const* pfIn, unsigned int uCount) { std::memcpy(pfOut, pfIn, uCount * sizeof(float)); }

void CopyColour(float* pfOut, Tolva_RGBA const& rxColour)
{
    pfOut[0] = rxColour.r;
    pfOut[1] = rxColour.g;
    pfOut[2] = rxColour.b;
    pfOut[3] = rxColour.a;
}

// coefficients 1, 2, 3 then 0 for red, green and blue in turn.
void CopySH(float* pfOut, Tolva_SphericalHarmonics_Order2_RGB const& rxSH)
{
    // The input holds four coefficients per colour, one colour after another, and the constant
    // moves from the front to the back of each group. For green (c = 1) the outputs 4, 5, 6, 7
    // come from inputs 5, 6, 7, 4.
    for (unsigned int c = 0; c < 3; ++c)
    {
        float const* const pfIn = rxSH.afCoefficients + c * 4;
        pfOut[c * 4 + 0] = pfIn[1];
        pfOut[c * 4 + 1] = pfIn[2];
        pfOut[c * 4 + 2] = pfIn[3];
        pfOut[c * 4 + 3] = pfIn[0];
    }
}

// Builds the whole block as a local value. Members not set below stay zero, and the caller can
// write the result to buffer memory in one assignment.
Tolva_RUVO_SHConstants MakeSH(Tolva_SphericalHarmonics_Order2_RGB const& rxFirst,
                              Tolva_SphericalHarmonics_Order2_RGB const& rxSecond, Tolva_Vector_3 const& rxFirstDirection,
                              Tolva_Vector_3 const& rxSecondDirection, int32_t iValue)
{
    Tolva_RUVO_SHConstants xConstants{};
    CopySH(xConstants.m_afFirst, rxFirst);
    CopySH(xConstants.m_afSecond, rxSecond);
    // The vectors are spread into plain arrays first, so the copy of three floats does not depend
    // on how Tolva_Vector_3 is laid out or padded.
    float const afFirst[3] = {rxFirstDirection.x, rxFirstDirection.y, rxFirstDirection.z};
    float const afSecond[3] = {rxSecondDirection.x, rxSecondDirection.y, rxSecondDirection.z};
    Copy(xConstants.m_afFirstDirection, afFirst, 3);
    Copy(xConstants.m_afSecondDirection, afSecond, 3);
    xConstants.m_iValue = iValue;
    return xConstants;
}

// The two overloads let a template written for both buffer kinds pick the matching DynamicFill at
// compile time. FillDynamicBlock treats the kinds differently for self-illumination.
Tolva_RUVO_MaterialResponse_System::DynamicFill FillFor(mtl::CommandBuffer const&)
{
    return Tolva_RUVO_MaterialResponse_System::DynamicFill::Primary;
}
Tolva_RUVO_MaterialResponse_System::DynamicFill FillFor(mtl::ChildCommandBuffer const&)
{
    return Tolva_RUVO_MaterialResponse_System::DynamicFill::Child;
}
// Primary command buffers bind lighting only for rendering or compute work.
bool BindsSH(mtl::CommandBuffer const& rxBuffer)
{
    return rxBuffer.GetCommandType() == mtl::CommandType::Render ||
           rxBuffer.GetCommandType() == mtl::CommandType::Compute;
}
// A child buffer is not asked for its command type; lighting is bound on it unconditionally.
bool BindsSH(mtl::ChildCommandBuffer const&) { return true; }
}  // namespace
}  // namespace Tolva_RUVO_MaterialResponse_System_Local

// ---------------------------------------------------------------------------
// Properties

Tolva_RUVO_StaticMaterialConstants Tolva_RUVO_MaterialProperties::MakeConstants(Tolva_MaterialResponse const& rxMaterial)
{
    using Tolva_RUVO_MaterialResponse_System_Local::Bit;
    // Zeroing first means a member that is not assigned below reaches the GPU as zero instead of
    // stack contents.
    Tolva_RUVO_StaticMaterialConstants x{};
    unsigned int const uFlags = rxMaterial.m_uFlags;
    float const* const pfShading = rxMaterial.GetShadingFloats();
    float const fParallax = rxMaterial.GetParallaxScale();
    x.m_fTextureLineV = (static_cast<float>(rxMaterial.m_uTextureLine) + 0.5f) / 1536.0f;
    x.m_afValues[0] = rxMaterial.GetValue(0);
    x.m_afValues[1] = rxMaterial.GetValue(1);
    x.m_fParallaxScale = fParallax;
    // Minus half the scale centres the offset: a height in 0..1, scaled and then biased, runs from
    // -scale/2 to +scale/2. A scale of 0.04 gives a bias of -0.02, and so a range of -0.02 to
    // 0.02.
    x.m_fParallaxBias = -0.5f * fParallax;
    Tolva_RUVO_MaterialResponse_System_Local::Copy(x.m_afShadingA, pfShading, 4);
    x.m_fModeWord = static_cast<float>(rxMaterial.GetModeWord());
    Tolva_RUVO_MaterialResponse_System_Local::Copy(x.m_afShadingB, pfShading + 4, 4);
    // The division is done once here on the CPU. Shading float 6 at 0 gives 1, at 0.5 gives 2 and
    // at 0.75 gives 4.
    x.m_fShadingReciprocal = 1.0f / (1.0f - pfShading[6]);
    x.m_iBlendModeIs2 = rxMaterial.GetBlendMode() == 2;
    x.m_iFlagsBit0 = Bit(uFlags, 0);
    x.m_iModeWordIs1 = rxMaterial.GetModeWord() == 1;
    for (unsigned int u = 0; u < 3; ++u)
        x.m_aiHasSlot0To2[u] = rxMaterial.HasTexture(u);
    x.m_aiHasSlot3And4[0] = rxMaterial.HasTexture(3);
    x.m_aiHasSlot3And4[1] = rxMaterial.HasTexture(4);
    // Needs both a scale above 0.001 and a texture in slot 7. A material with the texture but a
    // scale of 0 counts as inactive.
    x.m_iParallaxActive = fParallax > 0.001f && rxMaterial.HasTexture(7);
    x.m_iHasSlot5 = rxMaterial.HasTexture(5);
    x.m_aiHasSlot8And9[0] = rxMaterial.HasTexture(8);
    x.m_aiHasSlot8And9[1] = rxMaterial.HasTexture(9);
    x.m_iFlagsBit3 = Bit(uFlags, 3);
    // True in the case where GetMaterialBlendState drops a non-zero blend mode and returns 0: bit
    // 4 set and bit 0 clear. With blend mode 1, flags 0x10 give 1 here, while flags 0x11 or 0x00
    // give 0. The two conditions have to be changed together.
    x.m_iBlendingOverridden = rxMaterial.GetBlendMode() != 0 && Bit(uFlags, 4) && !Bit(uFlags, 0);
    x.m_iFlagsBit5 = Bit(uFlags, 5);
    x.m_iUsesSlopeShader = rxMaterial.GetUseSlopeShader();
    x.m_aiHasSlot11And12[0] = rxMaterial.HasTexture(11);
    x.m_aiHasSlot11And12[1] = rxMaterial.HasTexture(12);
    return x;
}

void Tolva_RUVO_MaterialProperties::Rebuild(Tolva_MaterialResponse const& rxMaterial)
{
    // The old block goes first, so with no device or a failed allocation the object ends up with
    // no block instead of an outdated one. Cached entries may still name the old block, so a
    // caller working on a registered material must call MaterialsChanged afterwards, as
    // ValidateTextureIDs does.
    m_pxBlock.reset();
    if (Tolva_RUVO::GetDevice())
        m_pxBlock.reset(new (std::nothrow) mtl::ImmutableConstantBuffer<Tolva_RUVO_StaticMaterialConstants>(
            *Tolva_RUVO::GetDevice(), MakeConstants(rxMaterial)));
}

Tolva_RUVO_WaterParams Tolva_RUVO_WaterProperties::MakeConstants(Tolva_MaterialResponse const& rxMaterial)
{
    using Tolva_RUVO_MaterialResponse_System_Local::Copy;
    using Tolva_RUVO_MaterialResponse_System_Local::CopyColour;
    Tolva_RUVO_WaterParams x{};
    // Sixteen scalars, 0 to 15, are read from here, so the array must hold at least that many.
    // They are regrouped to suit the block's layout, in which the slot flags sit between them.
    float const* const s = rxMaterial.GetWaterScalars();
    Copy(x.m_afS1To3, s + 1, 3);
    x.m_iHasSlot5 = rxMaterial.HasTexture(5);
    Copy(x.m_afS4To6, s + 4, 3);
    // The getter counts from 0 and the block's members from 1, so colour index 2 lands in
    // m_afColour3. The odd order of the three calls has no effect on the result.
    CopyColour(x.m_afColour3, rxMaterial.GetWaterColour(2));
    CopyColour(x.m_afColour1, rxMaterial.GetWaterColour(0));
    CopyColour(x.m_afColour2, rxMaterial.GetWaterColour(1));
    x.m_fS0 = s[0];
    // Scalar 9 reaches the shader only in this inverted form: a value of 2 gives 2.5 and a value
    // of 10 gives 0.5.
    x.m_fFiveOverS9 = 5.0f / s[9];
    Copy(x.m_afS7And8, s + 7, 2);
    Copy(x.m_afS10And11, s + 10, 2);
    x.m_fS12 = s[12];
    x.m_iHasSlot1 = rxMaterial.HasTexture(1);
    Copy(x.m_afS13And14, s + 13, 2);
    x.m_fS15 = s[15];
    x.m_iHasSlot3 = rxMaterial.HasTexture(3);
    return x;
}

void Tolva_RUVO_WaterProperties::Rebuild(Tolva_MaterialResponse const& rxMaterial)
{
    // As with the material properties, the block is null after this if there is no device or no
    // memory. BindWaterPropertiesConstants then falls back to the empty block.
    m_pxBlock.reset();
    if (Tolva_RUVO::GetDevice())
        m_pxBlock.reset(new (std::nothrow) mtl::ImmutableConstantBuffer<Tolva_RUVO_WaterParams>(
            *Tolva_RUVO::GetDevice(), MakeConstants(rxMaterial)));
}

// ---------------------------------------------------------------------------
// Life cycle

void Tolva_RUVO_MaterialResponse_System::Initialise()
{
    using namespace Tolva_RUVO_MaterialResponse_System_Local;
    // A second call is harmless, and a call before the device exists leaves the flag clear so that
    // a later one can still do the work.
    if (s_bInitialised || !Tolva_RUVO::GetDevice())
        return;
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R16G16B16A16, TOLVA_RUVO_NUMERICFORMAT_UNORM);
    xInfo.m_uWidth = kuTextureWidth;
    xInfo.m_uHeight = kuTextureHeight;
    xInfo.m_uMipCount = 1;
    // Created with no initial data; rows arrive one at a time through FillTextureLine. A failure
    // is only reported: start-up goes on, line fills return false and the bind passes a null
    // texture.
    g_pMaterialTexture = Tolva_RUVO::CreateTexture(xInfo, nullptr, 0);
    if (!g_pMaterialTexture)
        Tolva_CommandConsole::Printf("Materials: the material-response texture could not be made\n");
    // Built from a default material. It supplies the constants for a null material pointer and for
    // a material whose hash has no properties in the set.
    s_pxNullMaterialProperties = new (std::nothrow) Tolva_RUVO_MaterialProperties(Tolva_MaterialResponse{});
    // A default-constructed offsets block, shared by the draws whose UV offsets are all zero, so
    // they need no upload of their own.
    g_pIdentityVSUVAnimationCB.reset(new (std::nothrow) mtl::ImmutableConstantBuffer<Tolva_RUVO_VSUVAnimationConstants>(
        *Tolva_RUVO::GetDevice(), Tolva_RUVO_VSUVAnimationConstants{}));
    g_pEmptyCB.reset(new (std::nothrow)
                         mtl::ImmutableConstantBuffer<EmptyConstants>(*Tolva_RUVO::GetDevice(), EmptyConstants{}));
    s_bInitialised = true;
    // An entry resolved before this point could not find the null material's block. Moving the
    // generation makes it resolve again now that the fallback exists.
    MaterialsChanged();
}

void Tolva_RUVO_MaterialResponse_System::Shutdown()
{
    using namespace Tolva_RUVO_MaterialResponse_System_Local;
    // This block may be named by cached entries as well, just like those in the set. Deleting a
    // null pointer does nothing, so Shutdown also works when Initialise never completed.
    delete s_pxNullMaterialProperties;
    s_pxNullMaterialProperties = nullptr;
    g_pIdentityVSUVAnimationCB.reset();
    g_pEmptyCB.reset();
    g_pMaterialTexture.reset();
    MaterialProperties().DestroyAllResourceBanks();
    WaterProperties().DestroyAllResourceBanks();
    // Clearing the flag stops further registration and lets Initialise run again later, for
    // instance with a new device.
    s_bInitialised = false;
    MaterialsChanged();
}

void Tolva_RUVO_MaterialResponse_System::InitialiseMaterial(Tolva_MaterialResponse const& rxMaterial)
{
    using namespace Tolva_RUVO_MaterialResponse_System_Local;
    if (!s_bInitialised)
        return;
    unsigned int const uHash = rxMaterial.m_uHash;
    // A hash that is already registered keeps its existing properties object, and its block is not
    // rebuilt here. Changes to a registered material go through ValidateTextureIDs.
    Properties* pxProperties = MaterialProperties().GetResource(uHash);
    if (!pxProperties)
        pxProperties = new (std::nothrow) Properties(rxMaterial);
    // A refused add is not reason enough to delete, because pxProperties may have come from the
    // set, which then owns it. Only when the hash is absent from the set as well is the object
    // ours to free. On a repeat call for one hash the second lookup finds it, so nothing is
    // deleted whatever AddResource answers.
    if (pxProperties && !MaterialProperties().AddResource(uHash, pxProperties) &&
        !MaterialProperties().GetResource(uHash))
        delete pxProperties;
    // Until now the hash may have resolved to the null material's block, and such an entry has to
    // be dropped.
    MaterialsChanged();
    // Materials of kind 1 get a water block in addition to the ordinary one, not in its place.
    if (rxMaterial.GetMaterialKind() != 1)
        return;
    Water* pxWater = WaterProperties().GetResource(uHash);
    if (!pxWater)
        pxWater = new (std::nothrow) Water(rxMaterial);
    // The same ownership test as for the properties. No generation change has to follow, since
    // cached entries hold no water blocks.
    if (pxWater && !WaterProperties().AddResource(uHash, pxWater) && !WaterProperties().GetResource(uHash))
        delete pxWater;
}

void Tolva_RUVO_MaterialResponse_System::ValidateTextureIDs(Tolva_MaterialResponse const& rxMaterial)
{
    using namespace Tolva_RUVO_MaterialResponse_System_Local;
    // The block carries a flag for whether a texture is present in a slot, so it has to be rebuilt
    // when the slots change. A material without registered properties skips this step, but its
    // cached textures are still made stale below.
    if (Properties* const pxProperties = MaterialProperties().GetResource(rxMaterial.m_uHash))
        pxProperties->Rebuild(rxMaterial);
    // The slots changed, and the block may have.
    MaterialsChanged();
}

Tolva_Platform_MaterialBindingCache::Entry Tolva_RUVO_MaterialResponse_System::ResolveBinding(
    Tolva_MaterialResponse const& rxMaterial)
{
    using namespace Tolva_RUVO_MaterialResponse_System_Local;
    // Generations first: a change while resolving leaves the entry stale.
    // The cache keeps their sum, so they are read as a pair that held at
    // once (the texture generation again after the material one): a pair
    // read across two writers (texture generation before one, material
    // generation after the other) can sum to the stamp of an entry filled
    // before the material writer.
    uint64_t uTextures = Tolva_RUVO::GetTextureGeneration();
    uint64_t uMaterials = 0;
    // Ends once the texture generation reads the same on both sides of the material read. If it
    // reads 5, then the material generation 8, then 6, the 8 is thrown away and the pass repeats
    // with 6 as the value to match.
    for (;;)
    {
        uMaterials = GetMaterialGeneration();
        uint64_t const uAgain = Tolva_RUVO::GetTextureGeneration();
        if (uAgain == uTextures)
            break;
        uTextures = uAgain;
    }
    // The scale index is part of the lookup because a texture that follows dynamic resolution can
    // have a different current device texture at each scale.
    uint32_t const uScale = Tolva_RUVO_DRS::GetCurrentIndex();
    Cache::Entry xEntry;
    // The usual path for a material that has not changed: the entry is copied out and neither the
    // slots nor the hash are looked up.
    if (rxMaterial.m_xBindingCache.Read(uTextures, uMaterials, uScale, xEntry))
        return xEntry;
    bool bFollowsScale = false;
    // All slots are filled, including those a given draw does not bind, so one entry serves the
    // single, dual, skin and decal paths. A slot without a device texture stays null and is bound
    // as null later.
    for (uint32_t u = 0; u < Cache::kuSlots; ++u)
    {
        Tolva_RUVO_Resource_Texture const* const pxResource =
            Tolva_RUVO::GetTextureIndex(rxMaterial.m_aiTextureSlots[u], false);
        mtl::Texture const* const pxTexture = pxResource ? pxResource->GetDeviceTexture() : nullptr;
        // One such texture is enough to tie the whole entry to the current scale, hence the
        // accumulating OR.
        if (pxTexture)
            bFollowsScale |= pxTexture->FollowsDynamicResolution();
        xEntry.m_apxTextures[u] = pxTexture ? pxTexture->GetCurrentEntry().m_pxTexture : nullptr;
    }
    Properties const* pxProperties = MaterialProperties().GetResource(rxMaterial.m_uHash);
    // The fallback is chosen here and cached with the entry, so a missing hash is not looked up
    // again at each draw. InitialiseMaterial moves the generation to undo this choice.
    if (!pxProperties)
        pxProperties = s_pxNullMaterialProperties;
    xEntry.m_pxProperties = pxProperties ? pxProperties->GetConstantBuffer() : nullptr;
    // Stamped with the generations read before resolving, not with fresh ones: a change in between
    // must leave the entry stale. If no texture follows the scale the entry is filed under
    // kuAnyScale, so a resolution change does not force a new resolve; otherwise it is filed under
    // the index used above.
    rxMaterial.m_xBindingCache.Store(uTextures, uMaterials, bFollowsScale ? uScale : Cache::kuAnyScale, xEntry);
    return xEntry;
}

Tolva_RUVO_MaterialProperties const* Tolva_RUVO_MaterialResponse_System::GetMaterialProperties(uint32_t uHash)
{
    // Gives what the set's lookup finds, without the null-material fallback that ResolveBinding
    // applies. The set owns the object, so the pointer must not be kept past the destruction of
    // its bank.
    return Tolva_RUVO_MaterialResponse_System_Local::MaterialProperties().GetResource(uHash);
}

Tolva_RUVO_WaterProperties const* Tolva_RUVO_MaterialResponse_System::GetWaterProperties(uint32_t uHash)
{
    return Tolva_RUVO_MaterialResponse_System_Local::WaterProperties().GetResource(uHash);
}

mtl::ImmutableConstantBuffer_Base const* Tolva_RUVO_MaterialResponse_System::GetIdentityUVAnimationBlock()
{
    // Null before Initialise, after Shutdown or when the allocation failed, so callers test it
    // before binding.
    return Tolva_RUVO_MaterialResponse_System_Local::g_pIdentityVSUVAnimationCB.get();
}

mtl::ImmutableConstantBuffer_Base const* Tolva_RUVO_MaterialResponse_System::GetEmptyBlock()
{
    return Tolva_RUVO_MaterialResponse_System_Local::g_pEmptyCB.get();
}

// ---------------------------------------------------------------------------
// Texture lines

bool Tolva_RUVO_MaterialResponse_System::FillTextureLine(uint32_t uLine, uint32_t uKind, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_RUVO_MaterialResponse_System_Local;
    // Other kinds are turned away before anything is read, so the stream position is unchanged and
    // the caller can still deal with the data.
    if (uKind != 2)
        return false;
    // Valid lines run from 0 to kuTextureHeight - 1. This refusal also leaves the stream unread.
    if (uLine >= kuTextureHeight)
    {
        Tolva_CommandConsole::Printf("Materials: texture line %u refused (the texture has %u lines)\n", uLine,
                                     kuTextureHeight);
        return false;
    }
    if (!g_pMaterialTexture)
        return false;
    float afValues[kuLineFloats];
    unsigned int const uLeft = rxStream.GetBytesLeft();
    // Where the remaining size is known, a short stream is caught before any of it is consumed:
    // 4000 bytes left fail against the 4096 needed. Where it is unknown, the length that Read
    // returns decides.
    if ((uLeft != Tolva_Chunk_Stream::kuUnknownBytesLeft && uLeft < sizeof afValues) ||
        rxStream.Read(sizeof afValues, afValues) != sizeof afValues)
    {
        Tolva_CommandConsole::Printf("Materials: texture line %u is cut short; the line is left as it was\n", uLine);
        return false;
    }
    // Allocated only after the whole line has been read, so a short stream costs no staging memory
    // and needs no clean-up.
    Tolva_RUVO_Memory* const pxStaging = Tolva_RUVO::AllocateStagingBuffer(kuLineBytes);
    if (!pxStaging)
        return false;
    uint16_t* const puOut = static_cast<uint16_t*>(pxStaging->Map());
    for (uint32_t u = 0; u < kuLineFloats; ++u)
        puOut[u] = LineValue(afValues[u]);
    pxStaging->Unmap();
    Tolva_RUVO::UpdateTextureRow(g_pMaterialTexture, uLine, pxStaging);
    // Our reference to the staging buffer is dropped under the renderer mutex, and only after the
    // row update has been given the buffer. Every path that gets past the allocation must reach
    // this release.
    Tolva_RUVO::LockRendererMutex();
    pxStaging->Release();
    Tolva_RUVO::UnlockRendererMutex();
    return true;
}

bool Tolva_RUVO_MaterialResponse_System::ProcessMaterialsTextureChunk(uint32_t uVersion, uint32_t,
                                                                      Tolva_Chunk_Stream& rxStream)
{
    // Versions below 2 are accepted without reading anything: the result is true, so the caller
    // does not treat the chunk as damaged.
    if (uVersion < 2)
        return true;
    uint32_t uCount = 0;
    // A count that was only partly read must not be used, since it would decide how many lines are
    // taken from the stream.
    if (rxStream.Read(sizeof uCount, &uCount) != sizeof uCount)
    {
        Tolva_CommandConsole::Printf("Materials: the material texture entry is cut short\n");
        return false;
    }
    return Tolva_MaterialResponse_TextureLineManager::Legacy_ReadFromChunkStream(uCount, rxStream);
}

// ---------------------------------------------------------------------------
// Queries

RUVO::Sampler::Setting Tolva_RUVO_MaterialResponse_System::GetSampler(uint32_t uSlot)
{
    // The argument is a material slot number, not the position at which the texture is bound. Slot
    // 9, for example, is bound after slot 8 in the slot sequence yet shares its sampler with slot
    // 0.
    if (uSlot == 0 || uSlot == 9)
        return {9, 1};
    return {11, 1};
}

Tolva_RUVO_Resource_Texture* Tolva_RUVO_MaterialResponse_System::GetMaterialTextureIndex()
{
    return Tolva_RUVO_MaterialResponse_System_Local::g_pMaterialTexture.get();
}

Tolva_RUVO_Resource_Texture* Tolva_RUVO_MaterialResponse_System::GetAlbedoTexture(
    Tolva_MaterialResponse const* pxMaterial)
{
    // A null material is looked up as index -1, the value that also marks an empty slot, so both
    // take the same route.
    return Tolva_RUVO::GetTextureIndex(pxMaterial ? pxMaterial->m_aiTextureSlots[0] : -1, false);
}

uint32_t Tolva_RUVO_MaterialResponse_System::GetMaterialBlendState(Tolva_MaterialResponse const* pxMaterial)
{
    if (!pxMaterial)
        return 0;
    unsigned int const uBlend = pxMaterial->GetBlendMode();
    bool const bFlag4 = (pxMaterial->m_uFlags & 0x10u) != 0;
    bool const bFlag0 = (pxMaterial->m_uFlags & 0x01u) != 0;
    // The blend mode counts when bit 4 is clear, or when bit 0 is set to cancel bit 4. Mode 1 then
    // gives 4, mode 2 gives 1 and other modes 0. So mode 1 with flags 0x00 gives 4, with 0x10
    // gives 0 and with 0x11 gives 4 again.
    if (!bFlag4 || (uBlend != 0 && bFlag0))
        return uBlend == 1 ? 4u : uBlend == 2 ? 1u : 0u;
    return 0;
}

// ---------------------------------------------------------------------------
// Per-draw values

bool Tolva_RUVO_MaterialResponse_System::FillInUVAnimationParams(Tolva_MaterialResponse const* pxFirst,
                                                                 Tolva_MaterialResponse const* pxSecond,
                                                                 Tolva_TextureAnimationController const* pxController,
                                                                 float afOut[4])
{
    // Zeroed first, so an absent material contributes no offset. Elements 0 and 1 belong to the
    // first material, 2 and 3 to the second.
    afOut[0] = afOut[1] = afOut[2] = afOut[3] = 0.0f;
    if (pxFirst)
        pxFirst->GetTextureOffset(pxController, afOut);
    if (pxSecond)
        pxSecond->GetTextureOffset(pxController, afOut + 2);
    // True means there is no offset at all and the shared identity block can be used. The
    // comparison is exact on purpose: a tiny offset still counts as movement, while -0.0 counts as
    // zero.
    return afOut[0] == 0.0f && afOut[1] == 0.0f && afOut[2] == 0.0f && afOut[3] == 0.0f;
}

void Tolva_RUVO_MaterialResponse_System::FillDynamicBlock(Tolva_MaterialResponse const* pxFirst,
                                                          Tolva_MaterialResponse const* pxSecond,
                                                          Tolva_Animation const* pxAnimation, DynamicFill eFill,
                                                          Tolva_RUVO_DynamicMaterialConstants& rx)
{
    // The block may be fresh buffer memory with arbitrary contents, and some members below are
    // written only in certain cases. The reset gives those a defined zero.
    rx = Tolva_RUVO_DynamicMaterialConstants{};
    FillInUVAnimationParams(pxFirst, pxSecond, pxAnimation ? &pxAnimation->m_xTextureAnimationController : nullptr,
                            rx.m_afUVOffsets);
    // Defaults for a draw without a first material: intensity 0 makes the self-illumination black,
    // and white leaves the albedo as it is.
    float fIntensity = 0.0f;
    Tolva_RGBA xSelfIllumination(1.0f, 1.0f, 1.0f, 1.0f);
    Tolva_RGBA xAlbedo(1.0f, 1.0f, 1.0f, 1.0f);
    if (pxFirst)
    {
        Tolva_MaterialResponse_System::GetSelfIlluminationModifier(pxAnimation, pxFirst, fIntensity, xSelfIllumination);
        Tolva_MaterialResponse_System::GetAlbedoModifier(pxAnimation, pxFirst, xAlbedo);
        pxFirst->GetParallaxMapScaleAndOffset(rx.m_afParallax);
    }
    // The Caller form ignores the skybox state, so its result does not depend on which pass
    // happens to be running.
    bool const bSkybox = eFill != DynamicFill::Caller && Tolva_Render::IsSkyboxRendering();
    Tolva_Fog_ParamsGroup const* const pxFog = Tolva_Fog::s_pxCurrentParams;
    // Either distance or height fog is enough to count as a fogged sky, and the pointer test comes
    // first because there may be no current fog parameters.
    bool const bSkyFog = bSkybox && pxFog && (pxFog->m_xDistance.m_bEnabled || pxFog->m_xHeight.m_bEnabled);
    rx.m_fSkyFarClip = bSkybox ? Tolva_Camera::GetCurrentCamera().m_fFarClipDistance : 0.0f;
    // The member has two meanings. For the sky it is the fog's sky factor, or 0 without fog; for
    // other draws it is 0 when the first material has blend mode 1 and 1 in all other cases,
    // including no material.
    if (bSkybox)
        rx.m_fFogOrBlend = bSkyFog ? pxFog->m_xDistance.m_fSkyFactor : 0.0f;
    else
        rx.m_fFogOrBlend = pxFirst && pxFirst->GetBlendMode() == 1 ? 0.0f : 1.0f;
    // A child writes the self-illumination always; a primary buffer only for the fogged sky.
    if (eFill != DynamicFill::Primary || bSkyFog)
    {
        // Intensity scales the colour: intensity 2 with a red of 0.25 stores 0.5. Where this step
        // is skipped, the zeros from the reset remain.
        rx.m_afSelfIllumination[0] = fIntensity * xSelfIllumination.r;
        rx.m_afSelfIllumination[1] = fIntensity * xSelfIllumination.g;
        rx.m_afSelfIllumination[2] = fIntensity * xSelfIllumination.b;
    }
    rx.m_afAlbedoModifier[0] = xAlbedo.r;
    rx.m_afAlbedoModifier[1] = xAlbedo.g;
    rx.m_afAlbedoModifier[2] = xAlbedo.b;
}

void Tolva_RUVO_MaterialResponse_System::UpdateDynamicMaterialParameters(Tolva_MaterialResponse const* pxFirst,
                                                                         Tolva_MaterialResponse const* pxSecond,
                                                                         Tolva_Animation const* pxAnimation,
                                                                         Tolva_RUVO_DynamicMaterialConstants& rx)
{
    FillDynamicBlock(pxFirst, pxSecond, pxAnimation, DynamicFill::Caller, rx);
    // Overrides the value chosen by FillDynamicBlock, which would be 0 for a first material of
    // blend mode 1. It must stay after that call, which resets the whole block.
    rx.m_fFogOrBlend = 1.0f;
}

// ---------------------------------------------------------------------------
// Binding

template <class B>
void Tolva_RUVO_MaterialResponse_System::BindTextureIndex(B& rxBuffer, int iTextureIndex, Sampler xSampler,
                                                          bool bCubemap)
{
    // No video texture reaches the device layer: the placeholder keeps the slot.
    Tolva_RUVO_Resource_Texture* const pxTexture = Tolva_RUVO::GetTextureIndex(iTextureIndex, bCubemap);
    // Both branches issue exactly one bind with the same sampler, so an index that finds no
    // texture does not shift the textures bound after it.
    if (pxTexture)
        rxBuffer.CmdBindTexture(*pxTexture, xSampler);
    else
        rxBuffer.CmdBindTexture(static_cast<mtl::Texture const*>(nullptr), xSampler);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::BindMaterialTextureWithSampler(B& rxBuffer)
{
    using namespace Tolva_RUVO_MaterialResponse_System_Local;
    // The null form keeps the bind sequence intact when the texture could not be created or the
    // system is not initialised.
    if (g_pMaterialTexture)
        rxBuffer.CmdBindTexture(*g_pMaterialTexture, GetMaterialTextureSampler());
    else
        rxBuffer.CmdBindTexture(static_cast<mtl::Texture const*>(nullptr), GetMaterialTextureSampler());
}

Tolva_Platform_MaterialBindingCache::Entry const* Tolva_RUVO_MaterialResponse_System::Resolve(
    Tolva_MaterialResponse const* pxMaterial, Tolva_Platform_MaterialBindingCache::Entry& rxEntry)
{
    // A null result tells the bind helpers to use their blanks. Otherwise the result points at the
    // caller's own rxEntry, which has to outlive its use and must not be refilled while the
    // pointer is still needed.
    if (!pxMaterial)
        return nullptr;
    rxEntry = ResolveBinding(*pxMaterial);
    return &rxEntry;
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::SetTexturesForMaterial(B& rxBuffer, Tolva_MaterialResponse const* pxMaterial,
                                                                bool bWithSlope)
{
    Tolva_Platform_MaterialBindingCache::Entry xEntry;
    BindSlotTextures(rxBuffer, Resolve(pxMaterial, xEntry), bWithSlope);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::BindSlotTextures(B& rxBuffer,
                                                          Tolva_Platform_MaterialBindingCache::Entry const* pxEntry,
                                                          bool bWithSlope)
{
    if (!pxEntry)
    {
        // The count must match the bound path below: slots 0 to 4, the parallax slot, 8 and 9 make
        // eight, and slot 10 makes nine for the slope form.
        for (uint32_t u = 0, uCount = bWithSlope ? 9u : 8u; u < uCount; ++u)
            BindTextureIndex(rxBuffer, -1, GetBlankTextureSampler(), false);
        return;
    }
    MTL::Texture* const* const ppxTextures = pxEntry->m_apxTextures;
    for (uint32_t u = 0; u <= 4; ++u)
        rxBuffer.CmdBindDeviceTexture(ppxTextures[u]);
    // With parallax switched off the position is still filled, by the grey texture. The switch is
    // read at bind time and is not part of the cached entry, so toggling it needs no generation
    // change.
    if (s_bEnableParallax)
        rxBuffer.CmdBindDeviceTexture(ppxTextures[kuParallaxSlot]);
    else
        BindTextureIndex(rxBuffer, Tolva_RUVO::kiGreyTextureIndex, GetSampler(kuParallaxSlot), false);
    rxBuffer.CmdBindDeviceTexture(ppxTextures[8]);
    rxBuffer.CmdBindDeviceTexture(ppxTextures[9]);
    // Comes last, so leaving it out does not move the eight textures before it.
    if (bWithSlope)
        rxBuffer.CmdBindDeviceTexture(ppxTextures[10]);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::BindMaterialTexture(B& rxBuffer, Tolva_MaterialResponse const* pxMaterial,
                                                             uint32_t uSlot)
{
    // An out-of-range slot issues no bind at all, so it takes up no position in the group.
    if (uSlot >= kuNumSlots)
        return;
    int iIndex = pxMaterial ? pxMaterial->m_aiTextureSlots[uSlot] : -1;
    // The parallax slot gets the grey texture when parallax is off, when the slot is empty and
    // when there is no material. Other empty slots go through the ordinary lookup with -1. This
    // path works from slot indices and does not touch the binding cache.
    if (uSlot == kuParallaxSlot && (!s_bEnableParallax || iIndex == -1))
        iIndex = Tolva_RUVO::kiGreyTextureIndex;
    BindTextureIndex(rxBuffer, iIndex, GetSampler(uSlot), false);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::BindMaterialPropertiesCB(B& rxBuffer, Tolva_MaterialResponse const* pxMaterial)
{
    Tolva_Platform_MaterialBindingCache::Entry xEntry;
    BindPropertiesBlock(rxBuffer, Resolve(pxMaterial, xEntry));
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::BindPropertiesBlock(B& rxBuffer,
                                                             Tolva_Platform_MaterialBindingCache::Entry const* pxEntry)
{
    // The null material's block is tried here only when there is no entry, because ResolveBinding
    // has already tried it for a real material. An entry whose block is null goes straight to the
    // empty block, and nothing is bound only if that is missing too.
    mtl::ImmutableConstantBuffer_Base const* pxBlock = nullptr;
    if (pxEntry)
        pxBlock = pxEntry->m_pxProperties;
    else if (s_pxNullMaterialProperties)
        pxBlock = s_pxNullMaterialProperties->GetConstantBuffer();
    if (pxBlock)
        rxBuffer.CmdBindConstantBuffer(*pxBlock);
    else if (GetEmptyBlock())
        rxBuffer.CmdBindConstantBuffer(*GetEmptyBlock());
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::BindWaterPropertiesConstants(B& rxBuffer, Tolva_MaterialResponse const* pxFirst,
                                                                      Tolva_MaterialResponse const* pxSecond,
                                                                      bool bUseSecond)
{
    // The second element is null when bUseSecond is false, but the loop still runs for it. Two
    // blocks are bound in either case, so later binds keep their places.
    Tolva_MaterialResponse const* const apxMaterials[2] = {pxFirst, bUseSecond ? pxSecond : nullptr};
    for (Tolva_MaterialResponse const* pxMaterial : apxMaterials)
    {
        // Looked up by hash on each call. A material not registered as kind 1 has no entry and
        // gets the empty block.
        Tolva_RUVO_WaterProperties const* const pxWater = pxMaterial ? GetWaterProperties(pxMaterial->m_uHash) : nullptr;
        mtl::ImmutableConstantBuffer_Base const* pxBlock = pxWater ? pxWater->GetConstantBuffer() : nullptr;
        if (!pxBlock)
            pxBlock = GetEmptyBlock();
        if (pxBlock)
            rxBuffer.CmdBindConstantBuffer(*pxBlock);
    }
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::UpdateAndBindDynamicMaterialParameters(B& rxBuffer,
                                                                                Tolva_MaterialResponse const* pxFirst,
                                                                                Tolva_MaterialResponse const* pxSecond,
                                                                                Tolva_Animation const* pxAnimation)
{
    using namespace Tolva_RUVO_MaterialResponse_System_Local;
    mtl::DynamicConstantBuffer<Tolva_RUVO_DynamicMaterialConstants> xBlock;
    // If Update yields no memory the fill is skipped but the bind below is still issued, which
    // keeps the order of the binds. The fill must come before the bind, because Update is what
    // provides the storage.
    if (Tolva_RUVO_DynamicMaterialConstants* const pxConstants = xBlock.Update(rxBuffer))
        FillDynamicBlock(pxFirst, pxSecond, pxAnimation, FillFor(rxBuffer), *pxConstants);
    rxBuffer.CmdBindConstantBuffer(xBlock);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::UpdateAndBindUVAnimationParams(
    B& rxBuffer, Tolva_MaterialResponse const* pxFirst, Tolva_MaterialResponse const* pxSecond,
    Tolva_TextureAnimationController const* pxController)
{
    float afOffsets[4];
    // With no offsets the shared immutable block is bound, which saves a buffer update for each
    // material that is not animated.
    if (FillInUVAnimationParams(pxFirst, pxSecond, pxController, afOffsets))
    {
        if (GetIdentityUVAnimationBlock())
            rxBuffer.CmdBindConstantBuffer(*GetIdentityUVAnimationBlock());
        return;
    }
    mtl::DynamicConstantBuffer<Tolva_RUVO_VSUVAnimationConstants> xBlock;
    if (Tolva_RUVO_VSUVAnimationConstants* const pxConstants = xBlock.Update(rxBuffer))
        std::memcpy(pxConstants->m_afOffsets, afOffsets, sizeof afOffsets);
    rxBuffer.CmdBindConstantBuffer(xBlock);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::UpdateAndBindSHParams(B& rxBuffer,
                                                               Tolva_SphericalHarmonics_Order2_RGB const& rxFirst,
                                                               Tolva_SphericalHarmonics_Order2_RGB const& rxSecond,
                                                               Tolva_Vector_3 const& rxFirstDirection,
                                                               Tolva_Vector_3 const& rxSecondDirection, int32_t iValue)
{
    using namespace Tolva_RUVO_MaterialResponse_System_Local;
    mtl::DynamicConstantBuffer<Tolva_RUVO_SHConstants> xBlock;
    FillSHParams(rxBuffer, xBlock, rxFirst, rxSecond, rxFirstDirection, rxSecondDirection, iValue);
    // The block is filled in either case, but a primary buffer that is neither render nor compute
    // gets no bind.
    if (BindsSH(rxBuffer))
        rxBuffer.CmdBindConstantBuffer(xBlock);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::FillSHParams(B& rxBuffer, mtl::DynamicConstantBuffer<Tolva_RUVO_SHConstants>& rxPool,
                                                      Tolva_SphericalHarmonics_Order2_RGB const& rxFirst,
                                                      Tolva_SphericalHarmonics_Order2_RGB const& rxSecond,
                                                      Tolva_Vector_3 const& rxFirstDirection,
                                                      Tolva_Vector_3 const& rxSecondDirection, int32_t iValue)
{
    using namespace Tolva_RUVO_MaterialResponse_System_Local;
    // Writes the block without binding it, so a caller can fill a buffer it owns and bind it
    // separately. The value is completed on the stack and then assigned whole.
    if (Tolva_RUVO_SHConstants* const pxConstants = rxPool.Update(rxBuffer))
        *pxConstants = MakeSH(rxFirst, rxSecond, rxFirstDirection, rxSecondDirection, iValue);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::PrepareDynamicBlock(
    B& rxBuffer, uint32_t uGroup, Tolva_MaterialResponse const* pxFirst, Tolva_MaterialResponse const* pxSecond,
    Tolva_Animation const* pxAnimation, B* pxExtraBuffer,
    mtl::DynamicConstantBuffer<Tolva_RUVO_DynamicMaterialConstants>& rxBlock)
{
    using namespace Tolva_RUVO_MaterialResponse_System_Local;
    // Filled once and possibly bound on two buffers. The fill rules follow rxBuffer, and the extra
    // buffer receives the same contents.
    if (Tolva_RUVO_DynamicMaterialConstants* const pxConstants = rxBlock.Update(rxBuffer))
        FillDynamicBlock(pxFirst, pxSecond, pxAnimation, FillFor(rxBuffer), *pxConstants);
    if (pxExtraBuffer)
    {
        // Opens the group on the extra buffer at 0 and makes the block its first bind. The same
        // block is not bound on rxBuffer here; that is left to the caller.
        pxExtraBuffer->CmdBeginBind(uGroup, 0);
        pxExtraBuffer->CmdBindConstantBuffer(rxBlock);
    }
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::SetSingleMaterialConstants(B& rxBuffer, uint32_t uGroup,
                                                                    Tolva_MaterialResponse const* pxMaterial,
                                                                    bool bWithSlope)
{
    // The order below is what the shader side has to match: material texture, dynamic block,
    // properties block, slot textures. Moving a call changes what lands where.
    rxBuffer.CmdBeginBind(uGroup, 0);
    BindMaterialTextureWithSampler(rxBuffer);
    UpdateAndBindDynamicMaterialParameters(rxBuffer, pxMaterial, nullptr, nullptr);
    // Resolved once for both helpers, so the block and the textures come from the same entry and
    // the cache is read only once.
    Tolva_Platform_MaterialBindingCache::Entry xEntry;
    Tolva_Platform_MaterialBindingCache::Entry const* const pxEntry = Resolve(pxMaterial, xEntry);
    BindPropertiesBlock(rxBuffer, pxEntry);
    BindSlotTextures(rxBuffer, pxEntry, bWithSlope);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::SetDualMaterialConstants(B& rxBuffer, uint32_t uGroup,
                                                                  Tolva_MaterialResponse const* pxFirst,
                                                                  Tolva_MaterialResponse const* pxSecond,
                                                                  Tolva_Animation const* pxAnimation, B* pxExtraBuffer)
{
    // Convenience form: it prepares the dynamic block itself and passes it to the overload below,
    // which can also be given a block that was filled earlier and is shared between calls.
    mtl::DynamicConstantBuffer<Tolva_RUVO_DynamicMaterialConstants> xBlock;
    PrepareDynamicBlock(rxBuffer, uGroup, pxFirst, pxSecond, pxAnimation, pxExtraBuffer, xBlock);
    SetDualMaterialConstants(rxBuffer, uGroup, pxFirst, pxSecond, xBlock);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::SetDualMaterialConstants(
    B& rxBuffer, uint32_t uGroup, Tolva_MaterialResponse const* pxFirst, Tolva_MaterialResponse const* pxSecond,
    mtl::DynamicConstantBuffer<Tolva_RUVO_DynamicMaterialConstants> const& rxBlock)
{
    rxBuffer.CmdBeginBind(uGroup, 0);
    BindMaterialTextureWithSampler(rxBuffer);
    rxBuffer.CmdBindConstantBuffer(rxBlock);
    // Each material has its own storage here, so both entries stay valid to the end of the
    // function.
    Tolva_Platform_MaterialBindingCache::Entry xFirst, xSecond;
    Tolva_Platform_MaterialBindingCache::Entry const* const pxFirstEntry = Resolve(pxFirst, xFirst);
    BindPropertiesBlock(rxBuffer, pxFirstEntry);
    // The slope texture is bound only if the first material uses the slope shader, giving nine
    // textures instead of eight and moving the second material's textures along by one. The second
    // material never binds its slope slot.
    BindSlotTextures(rxBuffer, pxFirstEntry, pxFirst && pxFirst->GetUseSlopeShader());
    Tolva_Platform_MaterialBindingCache::Entry const* const pxSecondEntry = Resolve(pxSecond, xSecond);
    BindPropertiesBlock(rxBuffer, pxSecondEntry);
    BindSlotTextures(rxBuffer, pxSecondEntry, false);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::BindSkinMaterials(B& rxBuffer, Tolva_MaterialResponse const* pxFirst,
                                                           Tolva_MaterialResponse const* pxSecond,
                                                           bool bSlot7ByMaterialTexture)
{
    Tolva_Platform_MaterialBindingCache::Entry xEntry;
    Tolva_Platform_MaterialBindingCache::Entry const* const pxEntry = Resolve(pxFirst, xEntry);
    BindPropertiesBlock(rxBuffer, pxEntry);
    BindSkinFirstTextures(rxBuffer, pxFirst, pxEntry, bSlot7ByMaterialTexture);
    // Reuses xEntry, which pxEntry points at, so from here on the first material's entry is gone.
    // This resolve has to stay after both binds for the first material.
    Tolva_Platform_MaterialBindingCache::Entry const* const pxSecondEntry = Resolve(pxSecond, xEntry);
    BindPropertiesBlock(rxBuffer, pxSecondEntry);
    BindSlotTextures(rxBuffer, pxSecondEntry, false);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::BindSkinFirstTextures(B& rxBuffer, Tolva_MaterialResponse const* pxFirst,
                                                               Tolva_Platform_MaterialBindingCache::Entry const* pxEntry,
                                                               bool bSlot7ByMaterialTexture)
{
    // The material is needed besides the entry, because the test for an empty parallax slot reads
    // the slot index, which the entry does not hold.
    if (!pxFirst || !pxEntry)
    {
        // Ten blanks match the ten textures of the full path: slots 0 to 4, the parallax slot,
        // then 8, 9, 11 and 12.
        for (uint32_t u = 0; u < 10; ++u)
            BindTextureIndex(rxBuffer, -1, GetBlankTextureSampler(), false);
        return;
    }
    Tolva_Platform_MaterialBindingCache::Entry const& xEntry = *pxEntry;
    for (uint32_t u = 0; u <= 4; ++u)
        rxBuffer.CmdBindDeviceTexture(xEntry.m_apxTextures[u]);
    // Grey while parallax mapping is off; the material texture form also for an empty slot.
    if (!s_bEnableParallax || (bSlot7ByMaterialTexture && pxFirst->m_aiTextureSlots[kuParallaxSlot] == -1))
        BindTextureIndex(rxBuffer, Tolva_RUVO::kiGreyTextureIndex, GetSampler(kuParallaxSlot), false);
    else
        rxBuffer.CmdBindDeviceTexture(xEntry.m_apxTextures[kuParallaxSlot]);
    // The skin form takes slots 11 and 12 in addition to 8 and 9 and leaves out slot 10, which
    // BindSlotTextures uses for the slope texture.
    for (uint32_t u : {8u, 9u, 11u, 12u})
        rxBuffer.CmdBindDeviceTexture(xEntry.m_apxTextures[u]);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::SetSkinMaterialConstants(B& rxBuffer, uint32_t uGroup,
                                                                  Tolva_MaterialResponse const* pxFirst,
                                                                  Tolva_MaterialResponse const* pxSecond,
                                                                  Tolva_Animation const* pxAnimation, B* pxExtraBuffer)
{
    mtl::DynamicConstantBuffer<Tolva_RUVO_DynamicMaterialConstants> xBlock;
    // The block has to be filled before the overload below binds it, and the optional extra buffer
    // receives it here as well.
    PrepareDynamicBlock(rxBuffer, uGroup, pxFirst, pxSecond, pxAnimation, pxExtraBuffer, xBlock);
    SetSkinMaterialConstants(rxBuffer, uGroup, pxFirst, pxSecond, xBlock);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::SetSkinMaterialConstants(B& rxBuffer, Tolva_MaterialResponse const* pxFirst,
                                                                  Tolva_MaterialResponse const* pxSecond,
                                                                  uint32_t uGroup)
{
    // Starts at 1 and binds no dynamic block, leaving whatever is at 0 in place.
    // PrepareDynamicBlock puts its block at the start of the group on an extra buffer. This
    // overload differs from the others in having the group as its last argument, and it also
    // passes true so that an empty parallax slot gets the grey texture.
    rxBuffer.CmdBeginBind(uGroup, 1);
    BindMaterialTextureWithSampler(rxBuffer);
    BindSkinMaterials(rxBuffer, pxFirst, pxSecond, true);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::SetSkinMaterialConstants(
    B& rxBuffer, uint32_t uGroup, Tolva_MaterialResponse const* pxFirst, Tolva_MaterialResponse const* pxSecond,
    mtl::DynamicConstantBuffer<Tolva_RUVO_DynamicMaterialConstants> const& rxBlock)
{
    // Starts at 0 because this form binds the dynamic block itself. An empty parallax slot is
    // bound from the entry here, and grey is used only while parallax is switched off.
    rxBuffer.CmdBeginBind(uGroup, 0);
    BindMaterialTextureWithSampler(rxBuffer);
    rxBuffer.CmdBindConstantBuffer(rxBlock);
    BindSkinMaterials(rxBuffer, pxFirst, pxSecond, false);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::SetDeferredDecalTexturesForMaterial(B& rxBuffer,
                                                                             Tolva_MaterialResponse const* pxMaterial)
{
    Tolva_Platform_MaterialBindingCache::Entry xEntry;
    // Binds textures only and opens no group, so the caller must have called CmdBeginBind and
    // issued the binds that come before these.
    BindDecalTextures(rxBuffer, Resolve(pxMaterial, xEntry));
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::BindDecalTextures(B& rxBuffer,
                                                           Tolva_Platform_MaterialBindingCache::Entry const* pxEntry)
{
    if (!pxEntry)
    {
        // Five blanks for the five slots bound below. If a slot is added to that list, this count
        // has to follow.
        for (uint32_t u = 0; u < 5; ++u)
            BindTextureIndex(rxBuffer, -1, GetBlankTextureSampler(), false);
        return;
    }
    // Decals use a subset of the slots without the parallax one, so s_bEnableParallax has no
    // influence here. The textures are packed: slot 3 is the third bind and slot 8 the fourth.
    for (uint32_t const uSlot : {0u, 1u, 3u, 8u, 9u})
        rxBuffer.CmdBindDeviceTexture(pxEntry->m_apxTextures[uSlot]);
}

template <class B>
void Tolva_RUVO_MaterialResponse_System::SetDeferredDecalMaterialConstants(B& rxBuffer, uint32_t uGroup,
                                                                           Tolva_MaterialResponse const* pxMaterial)
{
    // Unlike the single-material form, this does not bind the shared material texture, so the
    // dynamic block is the first bind in the group.
    rxBuffer.CmdBeginBind(uGroup, 0);
    UpdateAndBindDynamicMaterialParameters(rxBuffer, pxMaterial, nullptr, nullptr);
    Tolva_Platform_MaterialBindingCache::Entry xEntry;
    Tolva_Platform_MaterialBindingCache::Entry const* const pxEntry = Resolve(pxMaterial, xEntry);
    BindPropertiesBlock(rxBuffer, pxEntry);
    BindDecalTextures(rxBuffer, pxEntry);
}

// Both kinds of command buffer.
#define TOLVA_RUVO_MATERIAL_BINDINGS(B)                                                                                \
    template void Tolva_RUVO_MaterialResponse_System::BindTextureIndex(B&, int, Sampler, bool);                        \
    template void Tolva_RUVO_MaterialResponse_System::SetTexturesForMaterial(B&, Tolva_MaterialResponse const*, bool); \
    template void Tolva_RUVO_MaterialResponse_System::BindMaterialTexture(B&, Tolva_MaterialResponse const*, uint32_t); \
    template void Tolva_RUVO_MaterialResponse_System::BindMaterialPropertiesCB(B&, Tolva_MaterialResponse const*);    \
    template void Tolva_RUVO_MaterialResponse_System::BindWaterPropertiesConstants(B&, Tolva_MaterialResponse const*,  \
                                                                                   Tolva_MaterialResponse const*, bool); \
    template void Tolva_RUVO_MaterialResponse_System::UpdateAndBindDynamicMaterialParameters(                         \
        B&, Tolva_MaterialResponse const*, Tolva_MaterialResponse const*, Tolva_Animation const*);                     \
    template void Tolva_RUVO_MaterialResponse_System::UpdateAndBindUVAnimationParams(                                 \
        B&, Tolva_MaterialResponse const*, Tolva_MaterialResponse const*, Tolva_TextureAnimationController const*);    \
    template void Tolva_RUVO_MaterialResponse_System::UpdateAndBindSHParams(                                          \
        B&, Tolva_SphericalHarmonics_Order2_RGB const&, Tolva_SphericalHarmonics_Order2_RGB const&,                    \
        Tolva_Vector_3 const&, Tolva_Vector_3 const&, int32_t);                                                        \
    template void Tolva_RUVO_MaterialResponse_System::FillSHParams(                                                   \
        B&, mtl::DynamicConstantBuffer<Tolva_RUVO_SHConstants>&, Tolva_SphericalHarmonics_Order2_RGB const&,           \
        Tolva_SphericalHarmonics_Order2_RGB const&, Tolva_Vector_3 const&, Tolva_Vector_3 const&, int32_t);           \
    template void Tolva_RUVO_MaterialResponse_System::SetSingleMaterialConstants(B&, uint32_t,                        \
                                                                                 Tolva_MaterialResponse const*, bool); \
    template void Tolva_RUVO_MaterialResponse_System::SetDualMaterialConstants(                                       \
        B&, uint32_t, Tolva_MaterialResponse const*, Tolva_MaterialResponse const*, Tolva_Animation const*, B*);       \
    template void Tolva_RUVO_MaterialResponse_System::SetDualMaterialConstants(                                       \
        B&, uint32_t, Tolva_MaterialResponse const*, Tolva_MaterialResponse const*,                                    \
        mtl::DynamicConstantBuffer<Tolva_RUVO_DynamicMaterialConstants> const&);                                       \
    template void Tolva_RUVO_MaterialResponse_System::SetSkinMaterialConstants(                                       \
        B&, uint32_t, Tolva_MaterialResponse const*, Tolva_MaterialResponse const*, Tolva_Animation const*, B*);       \
    template void Tolva_RUVO_MaterialResponse_System::SetSkinMaterialConstants(B&, Tolva_MaterialResponse const*,     \
                                                                               Tolva_MaterialResponse const*, uint32_t); \
    template void Tolva_RUVO_MaterialResponse_System::SetSkinMaterialConstants(                                       \
        B&, uint32_t, Tolva_MaterialResponse const*, Tolva_MaterialResponse const*,                                    \
        mtl::DynamicConstantBuffer<Tolva_RUVO_DynamicMaterialConstants> const&);                                       \
    template void Tolva_RUVO_MaterialResponse_System::SetDeferredDecalTexturesForMaterial(B&,                         \
                                                                                          Tolva_MaterialResponse const*); \
    template void Tolva_RUVO_MaterialResponse_System::SetDeferredDecalMaterialConstants(B&, uint32_t,                 \
                                                                                        Tolva_MaterialResponse const*);

// The template bodies live in this .cpp, so a template called from elsewhere must be listed in the
// macro or the link fails. Helpers such as BindSlotTextures and PrepareDynamicBlock are not
// listed, since the listed functions instantiate them.
TOLVA_RUVO_MATERIAL_BINDINGS(mtl::CommandBuffer)
TOLVA_RUVO_MATERIAL_BINDINGS(mtl::ChildCommandBuffer)
#undef TOLVA_RUVO_MATERIAL_BINDINGS

// ---------------------------------------------------------------------------
// The material systems' platform hooks

void Tolva_MaterialResponse_System::Platform_Initialise() { Tolva_RUVO_MaterialResponse_System::Initialise(); }

// Once this has run, Platform_InitialiseMaterial does nothing until Platform_Initialise succeeds
// again.
void Tolva_MaterialResponse_System::Platform_Shutdown() { Tolva_RUVO_MaterialResponse_System::Shutdown(); }

// The material arrives as non-const but is passed on as const: registration reads it and does not
// change its settings.
void Tolva_MaterialResponse_System::Platform_InitialiseMaterial(Tolva_MaterialResponse& rxMaterial)
{
    Tolva_RUVO_MaterialResponse_System::InitialiseMaterial(rxMaterial);
}

// To be called after a material's texture slots have changed; without it draws could go on using
// the cached textures and the old slot flags.
void Tolva_MaterialResponse_System::Platform_ValidateTextureIDs(Tolva_MaterialResponse& rxMaterial)
{
    Tolva_RUVO_MaterialResponse_System::ValidateTextureIDs(rxMaterial);
}

// Lets the platform-independent code learn the line limit. FillTextureLine refuses any line at or
// above this number.
unsigned int Tolva_MaterialResponse_System::Platform_GetMaterialResponseTextureHeight()
{
    return Tolva_RUVO_MaterialResponse_System::kuTextureHeight;
}

// The result is false for an unsupported kind, a line out of range, a short stream, a missing
// texture or no staging memory. In each of these cases the row keeps its earlier contents.
bool Tolva_MaterialResponse_TextureLineManager::Platform_FillTextureLine(unsigned int uLine, unsigned int uKind,
                                                                         Tolva_Chunk_Stream& rxStream)
{
    return Tolva_RUVO_MaterialResponse_System::FillTextureLine(uLine, uKind, rxStream);
}
