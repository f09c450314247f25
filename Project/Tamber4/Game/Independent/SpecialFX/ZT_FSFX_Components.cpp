/*
 * Creates the game's two full-screen-effect components by type number, fills them from versioned
 * records and tells whether two of them match. Each Deserialize reads its own fields and then lets
 * FinishRecord move to the end of the record, so the reader stands at the next one whatever was
 * left over. The displacement map also keeps a count of live instances, which its constructors and
 * destructor must keep in balance.
 */
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_FSFX_Components.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <new>

namespace ZT_FSFX_Components_Local
{
namespace
{
// Past the rest of the record once its own fields are read; false when the
// fields ran beyond its size.
bool FinishRecord(Tolva_RecordReader& rxReader, unsigned int uStart, unsigned int uSize)
{
    // The size test must come before the subtraction, which is unsigned: 12 bytes used of a size
    // of 8 would wrap to a huge skip.
    const unsigned int uUsed = rxReader.GetPosition() - uStart;
    return rxReader.IsOk() && uUsed <= uSize && rxReader.Skip(uSize - uUsed);
}
} // namespace
} // namespace ZT_FSFX_Components_Local

using namespace ZT_FSFX_Components_Local;

Tolva_FSFX_Component* Tolva_FSFX_Component::Project_CreateOfType(unsigned int uType)
{
    // Null means either an unknown type or a failed allocation, since the new does not throw.
    switch (uType)
    {
    case ZT_FSFX_Component_DisplacementMap::kuType: return new (std::nothrow) ZT_FSFX_Component_DisplacementMap();
    case ZT_FSFX_Component_UseStencil::kuType: return new (std::nothrow) ZT_FSFX_Component_UseStencil();
    default: return nullptr;
    }
}

// The effect system's game set-up, reset and shut-down: nothing to do on
// this platform.
void Tolva_FSFX_System::PlatformProject_Initialise() {}
void Tolva_FSFX_System::PlatformProject_Reset() {}
void Tolva_FSFX_System::PlatformProject_Shutdown() {}

ZT_FSFX_Component_DisplacementMap::ZT_FSFX_Component_DisplacementMap()
{
    m_iHeaderValue = -1;
    if (s_uNumInstances++ == 0)
        Platform_Initialise();
}

ZT_FSFX_Component_DisplacementMap::ZT_FSFX_Component_DisplacementMap(ZT_FSFX_Component_DisplacementMap const& rxOther)
    : Tolva_FSFX_Component(rxOther), m_xTextureName(rxOther.m_xTextureName), m_uTextureHash(rxOther.m_uTextureHash),
      m_iTextureIndex(rxOther.m_iTextureIndex), m_fValue(rxOther.m_fValue)
{
    // A copy is counted like any other instance because its destructor will count it down.
    // Otherwise the shut-down would run while other instances are alive.
    if (s_uNumInstances++ == 0)
        Platform_Initialise();
}

ZT_FSFX_Component_DisplacementMap::~ZT_FSFX_Component_DisplacementMap()
{
    if (--s_uNumInstances == 0)
        Platform_Shutdown();
}

Tolva_FSFX_Component* ZT_FSFX_Component_DisplacementMap::CreateCopy() const
{
    return new (std::nothrow) ZT_FSFX_Component_DisplacementMap(*this);
}

bool ZT_FSFX_Component_DisplacementMap::Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion,
                                                    unsigned int uSize)
{
    // These are reset before the version test, so a skipped or failed record leaves no name, index
    // or value from an earlier read.
    m_xTextureName = "";
    m_iTextureIndex = kiNoTexture;
    m_fValue = 0.0f;
    if (uVersion != 1)
        return rxReader.Skip(uSize);
    const unsigned int uStart = rxReader.GetPosition();
    unsigned int uHash = 0;
    float fValue = 0.0f;
    // Fields go into locals first, and the members take them only when the whole record has been
    // read. The string is passed over, so the name stays empty after loading.
    if (!rxReader.Read(uHash) || !rxReader.Read(fValue) || !rxReader.SkipString() ||
        !FinishRecord(rxReader, uStart, uSize))
        return false;
    m_uTextureHash = uHash;
    m_fValue = fValue;
    // Comes after the hash is stored, because the lookup reads m_uTextureHash.
    UpdateTexture();
    return true;
}

bool ZT_FSFX_Component_DisplacementMap::ShouldInterpolateInInterpolatedTemplate(Tolva_FSFX_Component const& rxOther) const
{
    // The type test makes the cast below valid. Hash and value must then match exactly; the
    // texture index is not compared.
    if (rxOther.GetType() != kuType)
        return false;
    auto const& rxMap = static_cast<ZT_FSFX_Component_DisplacementMap const&>(rxOther);
    return rxMap.m_uTextureHash == m_uTextureHash && rxMap.m_fValue == m_fValue;
}

void ZT_FSFX_Component_DisplacementMap::UpdateTexture()
{
    m_iTextureIndex = m_uTextureHash ? Tolva_Texture_Management::GetIndexFromHashID(m_uTextureHash) : -1;
}

void ZT_FSFX_Component_DisplacementMap::SetTexture(char const* szName, int iIndex)
{
    m_iTextureIndex = iIndex;
    // The name is stored before the hash is taken from it. A null name becomes the empty string.
    m_xTextureName = szName ? szName : "";
    m_uTextureHash = (iIndex == -1 || iIndex == kiNoTexture) ? 0u : Tolva_GetHashID_IgnoreExtension(m_xTextureName.c_str());
}

Tolva_FSFX_Component* ZT_FSFX_Component_UseStencil::CreateCopy() const
{
    return new (std::nothrow) ZT_FSFX_Component_UseStencil(*this);
}

bool ZT_FSFX_Component_UseStencil::Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize)
{
    if (uVersion != 1)
        return rxReader.Skip(uSize);
    const unsigned int uStart = rxReader.GetPosition();
    unsigned int uFirst = 0, uSecond = 0;
    // On failure the previous stencil values stay, as they do for a skipped version.
    if (!rxReader.Read(uFirst) || !rxReader.Read(uSecond) || !FinishRecord(rxReader, uStart, uSize))
        return false;
    // The setter masks both values, so a stored 6 becomes 2.
    SetStencilValues(uFirst, uSecond);
    return true;
}

bool ZT_FSFX_Component_UseStencil::ShouldInterpolateInInterpolatedTemplate(Tolva_FSFX_Component const& rxOther) const
{
    if (rxOther.GetType() != kuType)
        return false;
    auto const& rxStencil = static_cast<ZT_FSFX_Component_UseStencil const&>(rxOther);
    return rxStencil.m_auStencil[0] == m_auStencil[0] && rxStencil.m_auStencil[1] == m_auStencil[1];
}
