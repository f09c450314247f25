/*
 * Holds what the effect passes have in common: the record header, creation by type number, the
 * blend of a single value, and the registering of textures by name. Loading starts with
 * CreateOfType, then ReadStandardHeader takes three words and passes version and size on to the
 * kind's own Deserialize. Serialize runs the other way and wraps the kind's SerializeBody in the
 * same header.
 */
#include "Tolva/Independent/FSFX/Tolva_FSFX_Component.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Components.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_MotionBlur.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_TextureParameter.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <cmath>
#include <new>

void Tolva_FSFX_Component::Serialize(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << GetCurrentVersion();
    // The body's length is unknown until it is written, so a zero holds the place and the position
    // is kept for patching. The size leaves out the three header words: four floats give 16 in a
    // record of 28 bytes.
    unsigned int const uSizePosition = rxOut.GetPosition();
    rxOut << 0u << m_iHeaderValue;
    unsigned int const uBodyStart = rxOut.GetPosition();
    SerializeBody(rxOut);
    unsigned int const uSize = rxOut.GetPosition() - uBodyStart;
    rxOut.Write(4, &uSize, uSizePosition);
}

bool Tolva_FSFX_Component::ReadStandardHeader(Tolva_RecordReader& rxReader, unsigned int& ruVersion, unsigned int& ruSize)
{
    unsigned int uWord = 0;
    int iHeader = 0;
    if (!rxReader.Read(uWord) || !rxReader.Read(ruSize) || !rxReader.Read(iHeader))
        return false;
    // The upper half of the word is dropped: 0x00030002 is version 2. The header value is stored
    // only once the three reads have succeeded.
    ruVersion = uWord & 0xFFFFu;
    m_iHeaderValue = iHeader;
    return true;
}

Tolva_FSFX_Component* Tolva_FSFX_Component::CreateOfType(unsigned int uType)
{
    switch (uType)
    {
    case TYPE_RADIAL_BLUR: return new (std::nothrow) Tolva_FSFX_Component_RadialBlur();
    case TYPE_BLOOM: return new (std::nothrow) Tolva_FSFX_Component_SM30_Bloom();
    case TYPE_FISH_EYE: return new (std::nothrow) Tolva_FSFX_Component_SM30_FishEye();
    case TYPE_MOTION_BLUR: return new (std::nothrow) Tolva_FSFX_Component_SM30_MotionBlur();
    case TYPE_TEXTURE_BLEND: return new (std::nothrow) Tolva_FSFX_Component_TextureBlend();
    case TYPE_COLOUR_CORRECTION: return new (std::nothrow) Tolva_FSFX_Component_ColourCorrection();
    case TYPE_BOKEH: return new (std::nothrow) Tolva_FSFX_Component_Bokeh();
    case TYPE_MOBILE_COMBINED: return new (std::nothrow) Tolva_FSFX_Component_MobileCombinedEffects();
    // Numbers not listed above go to the game. Null can therefore mean an unknown type or no
    // memory, and callers must test for it.
    default: return Project_CreateOfType(uType);
    }
}

void Tolva_FSFX_Component::SetViewportForFinalRender()
{
    Tolva_FSFX_System::Platform_SetViewport(Tolva_FSFX_System::m_fX, Tolva_FSFX_System::m_fY, Tolva_FSFX_System::m_fWidth,
                                            Tolva_FSFX_System::m_fHeight);
}

float Tolva_FSFX_Component::InterpolateValue(float fA, float fB, float fT)
{
    // The factor is clamped to 0 to 1, and the ends return their input exactly, with no rounding.
    if (fT <= 0.0f || fA == fB)
        return fA;
    if (fT >= 1.0f)
        return fB;
    // The fused form rounds once: from 2 to 6 at 0.25 it gives 4 * 0.25 + 2 = 3.
    return std::fma(fB - fA, fT, fA);
}

bool Tolva_FSFX_TextureParameter::Deserialize(Tolva_RecordReader& rxReader)
{
    return rxReader.ReadString(m_xName);
}

bool Tolva_FSFX_TextureParameter::DeserializeAndPrepareForLoad(Tolva_RecordReader& rxReader, bool& rbAdded)
{
    rbAdded = false;
    if (!rxReader.ReadString(m_xName))
        return false;
    // This registers the name and keeps its index. When rbAdded comes back true, the caller still
    // has to start the load, as KindsRegisterTexture does.
    m_iIndex = PrepareForLoad(m_xName, rbAdded);
    return true;
}

int Tolva_FSFX_TextureParameter::PrepareForLoad(Tolva_String const& rxName, bool& rbAdded)
{
    rbAdded = false;
    return Tolva_Texture_Management::AddTextureWithResetGroup(rxName.c_str(), Tolva_Texture_Management::s_uCurResetGroup,
                                                              &rbAdded);
}
