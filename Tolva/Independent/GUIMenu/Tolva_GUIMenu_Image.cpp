// The image element's record, copies, textures and population.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"

#include <string>

namespace Tolva_GUIMenu_Image_Local
{
namespace
{
// An index the texture table cannot hold names no texture.
int TextureIndexInTable(int iIndex)
{
    // The table's size itself is already out of range, so the last index kept is kuMaxTextures -
    // 1. The answer -1 is the value the image holds for no texture, as in m_iTextureIndex at
    // construction.
    return iIndex >= 0 && iIndex < static_cast<int>(Tolva_Texture_Management::kuMaxTextures) ? iIndex : -1;
}

} // namespace
} // namespace Tolva_GUIMenu_Image_Local

using namespace Tolva_GUIMenu_Image_Local;

// The texture index stays at kiKeepTexture, so ImagePopulationCallback sets the tile hash and
// leaves the image's texture alone. A tile whose hash is 0 changes neither.
Tolva_GUIMenu_ImageDesc::Tolva_GUIMenu_ImageDesc(Tolva_TiledTextureInfo const& rxTile) : uTileHash(rxTile.m_uTileHash) {}

// Turns the path into a name hash, looks that up in the texture table and adds the texture when
// the lookup answers a negative index. The tile hash is not touched: an image with a tile hash
// goes on drawing its tile after this call.
void Tolva_GUIMenu_Element_Image::SetTexture(Tolva_String const& rxPath, bool bPathIsFull)
{
    char const* szPath = rxPath.c_str();
    // A null string counts as empty. Index and hash are cleared together, so no hash of an earlier
    // texture remains beside index -1.
    if (!szPath || !szPath[0])
    {
        m_uTextureNameHash = 0;
        m_iTextureIndex = -1;
        return;
    }
    std::string const xFull = bPathIsFull ? std::string(szPath) : std::string("\\GUI\\") + szPath;
    // The hash is made from the path with its prefix, so "Icons\a" given as not full and
    // "\GUI\Icons\a" given as full find the same entry.
    unsigned int const uHash = Tolva_GetHashID_IgnoreExtension(xFull.c_str());
    int iIndex = Tolva_Texture_Management::GetIndexFromHashID(uHash);
    // A texture already in the table keeps the flags it has; they are written only for one added
    // here.
    if (iIndex < 0)
    {
        iIndex = Tolva_Texture_Management::AddTextureWithResetGroup(xFull.c_str(), Tolva_Texture_Management::s_uCurResetGroup);
        // Held to the end of this block, over both the lookup of the entry and the write of its
        // flags, since records are read on the loading thread. The index goes through
        // TextureIndexInTable first, so a failed add asks for -1.
        Tolva_ScopedMutex xLock(Tolva_Texture_Management::GetMutex());
        if (Tolva_Texture_Management::Texture* pxTexture = Tolva_Texture_Management::GetTextureDataFromID(TextureIndexInTable(iIndex)))
            pxTexture->m_uFlags = kuAddedTextureFlags;
    }
    m_iTextureIndex = iIndex;
    m_uTextureNameHash = uHash;
}

void Tolva_GUIMenu_Element_Image::SetUV(unsigned int uCorner, Tolva_GUIMenu_UV const& rxUV)
{
    // Only the two corners exist; callers asking for another change nothing.
    if (uCorner < 2)
        m_axUV[uCorner] = rxUV;
}

void Tolva_GUIMenu_Element_Image::MultiplyAlphaValueInUIntColour(unsigned int& ruColour, float fFactor)
{
    // A factor from data may take the byte outside its range: held to it.
    float const fAlpha = static_cast<float>(ruColour >> 24) * fFactor;
    // Truncated: 0x80 times 0.5 gives 0x40, and 0xFF times 0.3 is 76.5, kept as 76. A factor that
    // is not a number fails both comparisons and gives 0. The range is tested before the cast
    // because converting a float outside the target's range is undefined.
    unsigned int const uAlpha = fAlpha >= 255.0f ? 255u : fAlpha > 0.0f ? static_cast<unsigned int>(fAlpha) : 0u;
    ruColour = (ruColour & 0x00FFFFFFu) | (uAlpha << 24);
}

// Shared by Copy and CopySpecial, so a new image field needs adding here once. The drawn angle
// with its cosine and sine is left out: the three agree with each other, and RenderMain makes them
// again when the rotation differs.
void Tolva_GUIMenu_Element_Image::CopyImageFields(Tolva_GUIMenu_Element_Image const& rxSource)
{
    m_iTextureIndex = rxSource.m_iTextureIndex;
    m_uTextureNameHash = rxSource.m_uTextureNameHash;
    m_axUV[0] = rxSource.m_axUV[0];
    m_axUV[1] = rxSource.m_axUV[1];
    m_fRotation = rxSource.m_fRotation;
    m_uTileHash = rxSource.m_uTileHash;
    m_bDoNotTile = rxSource.GetDoNotTile();
    m_bPlaceholderImage = rxSource.GetIsPlaceholderImageTexture();
    for (unsigned int u = 0; u < 4; ++u)
        m_auCornerColours[u] = rxSource.m_auCornerColours[u];
}

void Tolva_GUIMenu_Element_Image::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Element_Base::Copy(pxSource);
    // A source of another type still gives its base part above; the image's own fields then stay
    // as they were.
    if (Tolva_GUIMenu_Element_Image const* pxImage = dynamic_cast<Tolva_GUIMenu_Element_Image const*>(pxSource))
        CopyImageFields(*pxImage);
}

void Tolva_GUIMenu_Element_Image::CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind)
{
    Tolva_GUIMenu_Element_Base::CopySpecial(pxSource, uKind);
    constexpr unsigned int kuAppearance = 5;
    // The base has already done its part for the kind; the image adds to kind 5 alone, and only
    // from an object whose type number is the image's.
    if (uKind != kuAppearance || !pxSource || pxSource->GetType() != kuType)
        return;
    if (Tolva_GUIMenu_Element_Image const* pxImage = dynamic_cast<Tolva_GUIMenu_Element_Image const*>(pxSource))
        CopyImageFields(*pxImage);
}

bool Tolva_GUIMenu_Element_Image::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    // A version above 6 is refused before anything is read, because its layout is not known here
    // and each later field would be taken from the wrong place.
    if (uVersion > kuNewestVersion || !Tolva_GUIMenu_Element_Base::ReadFromChunkStream(rxIn, pxParent, uVersion))
        return false;
    // The order is the record's: image fields, then children. A failure in the fields stops before
    // any child is read.
    return ReadImageFields(rxIn, uVersion) && ReadAllChildObjects(rxIn, this);
}

bool Tolva_GUIMenu_Element_Image::ReadImageFields(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    // Read aside: a damaged record leaves the fields as they were.
    float afUV[4] = {};
    bool bDoNotTile = false;
    bool bPlaceholder = false;
    unsigned int uStoredHash = 0;
    Tolva_String xPath;
    unsigned int uTileHash = 0;
    float fRotation = 0.0f;
    unsigned int auCorners[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    for (float& rf : afUV)
        if (!rxIn.Read(rf))
            return false;
    // The version tests follow the stream order. Both switches come before the name hash, although
    // they were added in later versions than the tile hash that follows the path.
    if ((uVersion >= 5 && !rxIn.ReadBool(bDoNotTile)) || (uVersion >= 6 && !rxIn.ReadBool(bPlaceholder)))
        return false;
    if (!rxIn.Read(uStoredHash) || !rxIn.ReadString(xPath))
        return false;
    if (uVersion >= 1 && !rxIn.Read(uTileHash))
        return false;
    // Skipped to keep the position right: in versions 2 to 4 the rotation comes straight after
    // this string.
    if (uVersion >= 1 && uVersion <= 4 && !rxIn.SkipString())
        return false;
    if (uVersion >= 2 && !rxIn.Read(fRotation))
        return false;
    if (uVersion >= 4)
        for (unsigned int& ru : auCorners)
            if (!rxIn.Read(ru))
                return false;
    m_axUV[0] = Tolva_GUIMenu_UV{afUV[0], afUV[1]};
    m_axUV[1] = Tolva_GUIMenu_UV{afUV[2], afUV[3]};
    // These two are set for every version, so a record before version 5 turns both off. Tile hash,
    // rotation and corner colours below keep their present values when the record is too old to
    // hold them.
    m_bDoNotTile = bDoNotTile;
    m_bPlaceholderImage = bPlaceholder;
    // Called after the last read has succeeded, because it can add an entry to the texture table,
    // which a later failure would not take back.
    SetTexture(xPath, true);
    if (uVersion >= 1)
        m_uTileHash = uTileHash;
    if (uVersion >= 2)
        m_fRotation = fRotation;
    if (uVersion >= 4)
        for (unsigned int u = 0; u < 4; ++u)
            m_auCornerColours[u] = auCorners[u];
    return rxIn.IsOk();
}

// Must write in the order ReadImageFields reads at version 6; a change to one needs the same
// change in the other and a new version number.
void Tolva_GUIMenu_Element_Image::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Element_Base::WriteToChunkStream(rxStream, szName);
    rxStream << m_axUV[0].u << m_axUV[0].v << m_axUV[1].u << m_axUV[1].v;
    rxStream << static_cast<unsigned char>(m_bDoNotTile ? 1 : 0) << static_cast<unsigned char>(m_bPlaceholderImage ? 1 : 0);
    rxStream << m_uTextureNameHash;
    // With no texture the path is empty, which SetTexture turns back into index -1 and hash 0 on
    // reading.
    rxStream.WriteString(m_iTextureIndex >= 0 ? Tolva_Texture_Management::GetTextureName(m_iTextureIndex) : Tolva_String(""));
    rxStream << m_uTileHash << m_fRotation;
    for (unsigned int uColour : m_auCornerColours)
        rxStream << uColour;
    WriteAllChildObjects(rxStream);
}

void Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc const& rxDesc)
{
    Tolva_GUIMenu_Root* pxObject = GetPopulationObject();
    if (!pxObject || pxObject->GetType() != kuType)
        return;
    Tolva_GUIMenu_Element_Image* pxImage = dynamic_cast<Tolva_GUIMenu_Element_Image*>(pxObject);
    if (!pxImage)
        return;
    // A tile wins over a texture: when the description has both, the texture index is not looked
    // at.
    if (rxDesc.uTileHash)
        pxImage->m_uTileHash = rxDesc.uTileHash;
    else if (rxDesc.iTextureIndex != Tolva_GUIMenu_ImageDesc::kiKeepTexture)
    {
        // Cleared because BuildRenderParams draws a tile whenever the hash is not 0, which would
        // keep the new texture from showing.
        pxImage->m_uTileHash = 0;
        pxImage->m_iTextureIndex = TextureIndexInTable(rxDesc.iTextureIndex);
    }
    if (rxDesc.bHasUVs)
    {
        pxImage->m_axUV[0] = Tolva_GUIMenu_UV{rxDesc.afUV[0], rxDesc.afUV[1]};
        pxImage->m_axUV[1] = Tolva_GUIMenu_UV{rxDesc.afUV[2], rxDesc.afUV[3]};
    }
    // The description gives a corner and a size, the rectangle two corners: x 10 with width 20
    // becomes 10 to 30.
    if (rxDesc.bHasBounds)
        pxImage->SetUnscaledLocalBounds(
            Tolva_Bounding_Rectangle(rxDesc.fX, rxDesc.fY, rxDesc.fX + rxDesc.fWidth, rxDesc.fY + rxDesc.fHeight));
    if (rxDesc.bHasColour)
        pxImage->SetColour(rxDesc.xColour.r, rxDesc.xColour.g, rxDesc.xColour.b, rxDesc.xColour.a);
    if (rxDesc.bHasRotation)
        pxImage->m_fRotation = rxDesc.fRotation;
}
