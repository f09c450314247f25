#pragma once
// Tolva_GUIMenu_Element_Image (type 1001): one textured, coloured screen quad
// placed by the object's bounds. It shows a whole texture (the part between
// two UV corners) or one tile of the tiled-texture table (tile hash not 0),
// optionally rotated, with four corner colours (object flag 0x2000000), cut
// to its parent's crop rectangle (clip to parent), as a circular-progress
// sector, or cross-faded between two UV sets by a UV animator.
//
// Every draw starts again from the image's fields: the modifiers that apply
// in the render state, then the animators of the image and of each ancestor
// change a working set (Tolva_GUIMenu_Image_RenderParams), and the quad is
// built from it. With flag 0x80000 (set by the constructor) size changes grow
// and shrink the quad about the object's pivot, which is also the rotation
// pivot; flag 0x400000 (images made by code) rotates the unit square first.
//
// Record, after the element record (version from the local header, 0-6):
// 4 f32 UV corners (u0, v0, u1, v1); v5+: u8 do-not-tile; v6+: u8
// placeholder; u32 texture name hash (dropped: the path's is kept); string
// texture path (taken as a full path); v1+: u32 tile hash; v1-4: a string,
// dropped; v2+: f32 rotation (radians); v4+: 4 u32 ARGB corner colours;
// the child objects.
//
// Population code changes an image through ImagePopulationCallback with a
// Tolva_GUIMenu_ImageDesc while the image is the population object.
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"

class Tolva_Overlay_CircularProgress;
class Tolva_String;
struct Tolva_TiledTextureInfo;

// One texture coordinate pair.
struct Tolva_GUIMenu_UV
{
    float u = 0.0f;
    float v = 0.0f;
};

// What a population command hands to the image: each part applies only when
// its switch is on; texture index -2 keeps the texture.
struct Tolva_GUIMenu_ImageDesc
{
    static constexpr int kiKeepTexture = -2;

    bool bHasBounds = false;
    bool bHasUVs = false;
    bool bHasColour = false;
    bool bHasRotation = false;
    int iTextureIndex = kiKeepTexture;
    float afUV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float fX = 0.0f;
    float fY = 0.0f;
    float fRotation = 0.0f;
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    Tolva_RGBA xColour;
    unsigned int uTileHash = 0;

    Tolva_GUIMenu_ImageDesc() = default;
    explicit Tolva_GUIMenu_ImageDesc(int iTexture) : iTextureIndex(iTexture) {}
    Tolva_GUIMenu_ImageDesc(int iTexture, float fU0, float fV0, float fU1, float fV1) : iTextureIndex(iTexture)
    {
        SetUVs(fU0, fV0, fU1, fV1);
    }
    Tolva_GUIMenu_ImageDesc(int iTexture, float fU0, float fV0, float fU1, float fV1, float fBoundsX, float fBoundsY,
                            float fBoundsW, float fBoundsH)
        : iTextureIndex(iTexture)
    {
        SetUVs(fU0, fV0, fU1, fV1);
        SetBounds(fBoundsX, fBoundsY, fBoundsW, fBoundsH);
    }
    explicit Tolva_GUIMenu_ImageDesc(Tolva_RGBA const& rxColour) { SetColour(rxColour); }
    explicit Tolva_GUIMenu_ImageDesc(Tolva_TiledTextureInfo const& rxTile);
    explicit Tolva_GUIMenu_ImageDesc(unsigned int uTile) : uTileHash(uTile) {}

    void SetUVs(float fU0, float fV0, float fU1, float fV1)
    {
        afUV[0] = fU0;
        afUV[1] = fV0;
        afUV[2] = fU1;
        afUV[3] = fV1;
        bHasUVs = true;
    }
    void SetBounds(float fBoundsX, float fBoundsY, float fBoundsW, float fBoundsH)
    {
        fX = fBoundsX;
        fY = fBoundsY;
        fWidth = fBoundsW;
        fHeight = fBoundsH;
        bHasBounds = true;
    }
    void SetColour(Tolva_RGBA const& rxColour)
    {
        xColour = rxColour;
        bHasColour = true;
    }
    void SetRotation(float fAngle)
    {
        fRotation = fAngle;
        bHasRotation = true;
    }
    void SetTileHash(unsigned int uTile) { uTileHash = uTile; }
};

// The working set of one draw, built from the image and its draw rectangle
// and then changed by modifiers and animators.
struct Tolva_GUIMenu_Image_RenderParams
{
    static constexpr float kfFullSweep = 6.2831855f; // 2 pi: no progress cut

    float fX = 0.0f, fY = 0.0f;
    float fWidth = 0.0f, fHeight = 0.0f;
    float fBaseWidth = 0.0f, fBaseHeight = 0.0f;
    float afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // red, green, blue, alpha
    unsigned int auCornerColours[4] = {};          // ARGB
    unsigned int uTranslucencyMode = 0;
    bool bTiled = false;
    int iTextureIndex = -1;
    unsigned int uTileHash = 0;
    float afUV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float afBlendUV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float fRotation = 0.0f;
    float fBlend = 0.0f; // above 0: a second draw with the blend UV set
    float fProgressStart = 0.0f;
    float fProgressSweep = kfFullSweep;
};

class Tolva_GUIMenu_Element_Image : public Tolva_GUIMenu_Element_Base
{
public:
    static constexpr unsigned int kuType = 1001;
    static constexpr unsigned int kuNewestVersion = 6;
    // Object flags the image reads.
    static constexpr unsigned int kuFlagAboutPivot = 0x80000;       // size and rotation about the pivot
    static constexpr unsigned int kuFlagUnitSquareRotation = 0x400000;
    static constexpr unsigned int kuFlagCornerColours = 0x2000000;
    // Texture flags of a texture an image adds.
    static constexpr unsigned int kuAddedTextureFlags = 40;
    // Name hashes drawn as brightness-preview quads on the brightness page.
    static constexpr unsigned int kauBrightnessImages[3] = {0xBD80BF06u, 0xCD9897F2u, 0x1BD1F072u};

    Tolva_GUIMenu_Element_Image() : Tolva_GUIMenu_Element_Base(kuType) { m_uFlags |= kuFlagAboutPivot; }

    // The platform's begin/end hooks around the element draw (empty here).
    void Render(unsigned int uRenderState) override;
    using Tolva_GUIMenu_Element_Base::Render;
    void Render(unsigned int uRenderState, Tolva_Bounding_Rectangle const& rxRect) override;
    // As Render, drawn as a sector of the caller's progress object.
    void Render_CircularProgress(unsigned int uRenderState, Tolva_Overlay_CircularProgress& rxProgress);
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    // Kind 5 (appearance) from an image also takes the image's fields.
    void CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind) override;
    // False for a damaged or cut record (the element, the image fields or a
    // child).
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    // The element record, then the image fields at version 6 (the texture
    // path is the texture table's name) and the children.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override { WriteToChunkStream(rxStream, nullptr); }
    // Printed population text does not change an image.
    PopulationCallback GetStaticPopulationCallback() const override { return &ImagePopulationOldCallback; }

    // Textures. By index (tile and name hash kept), or by path: "\GUI\" is
    // put before a path that is not full; a texture not in the table is
    // added in the current reset group (flags word 40). An empty path: no
    // texture.
    void SetTexture(int iIndex) { m_iTextureIndex = iIndex; }
    void SetTexture(Tolva_String const& rxPath, bool bPathIsFull);
    int GetTextureIndex() const { return m_iTextureIndex; }
    unsigned int GetTextureNameHash() const { return m_uTextureNameHash; }
    void SetTileHash(unsigned int uTileHash) { m_uTileHash = uTileHash; }
    unsigned int GetTileHash() const { return m_uTileHash; }

    // UV corners 0 (top-left) and 1 (bottom-right); any other corner is
    // ignored by the setters and reads (0, 0).
    void SetUV(unsigned int uCorner, Tolva_GUIMenu_UV const& rxUV);
    void SetUV(unsigned int uCorner, float fU, float fV) { SetUV(uCorner, Tolva_GUIMenu_UV{fU, fV}); }
    void SetUV(unsigned int uCorner, Tolva_GUIMenu_UV const* pxUV)
    {
        if (pxUV)
            SetUV(uCorner, *pxUV);
    }
    Tolva_GUIMenu_UV GetUV(unsigned int uCorner) const { return uCorner < 2 ? m_axUV[uCorner] : Tolva_GUIMenu_UV(); }

    void SetRotation(float fRadians) { m_fRotation = fRadians; }
    float GetRotation() const { return m_fRotation; }
    // Corner colours (ARGB), used with flag 0x2000000, in the order the
    // quad's SetGouraudColour takes them: top-left, top-right, bottom-left,
    // bottom-right.
    void SetCornerColour(unsigned int uCorner, unsigned int uARGB)
    {
        if (uCorner < 4)
            m_auCornerColours[uCorner] = uARGB;
    }
    unsigned int GetCornerColour(unsigned int uCorner) const { return uCorner < 4 ? m_auCornerColours[uCorner] : 0u; }

    // Kept, copied and written; drawing does not read them.
    void SetDoNotTile(bool bDoNotTile) { m_bDoNotTile = bDoNotTile; }
    bool GetDoNotTile() const { return m_bDoNotTile; }
    void SetIsPlaceholderImageTexture(bool bPlaceholder) { m_bPlaceholderImage = bPlaceholder; }
    bool GetIsPlaceholderImageTexture() const { return m_bPlaceholderImage; }

    // Applies the description to the population object when it is an image:
    // tile (or texture, unless -2; an index outside the texture table
    // becomes -1), UVs, unscaled bounds, colour, rotation.
    static void ImagePopulationCallback(Tolva_GUIMenu_ImageDesc const& rxDesc);
    static void ImagePopulationOldCallback(char const*) {}
    // The top byte of an ARGB word times f (truncated, held to 0-255).
    static void MultiplyAlphaValueInUIntColour(unsigned int& ruColour, float fFactor);

    // The draw's steps, public for the tests of each.
    Tolva_GUIMenu_Image_RenderParams BuildRenderParams(Tolva_Bounding_Rectangle const& rxRect) const;
    void ApplyModifiers(Tolva_GUIMenu_Image_RenderParams& rxParams, unsigned int uRenderState) const;
    void ApplyAnimators(Tolva_GUIMenu_Image_RenderParams& rxParams, unsigned int uRenderState);
    // Insets the primary UVs half a texel on each axis the tile is scaled on.
    static void CalculateUVsForTiledTexture(Tolva_GUIMenu_Image_RenderParams& rxParams, Tolva_TiledTextureInfo const& rxTile);
    // The cosine and sine are of the parameters' rotation.
    void ClipToParent(Tolva_GUIMenu_Image_RenderParams& rxParams, bool bIncludeBlendUVs, float fCos, float fSin) const;

private:
    void RenderMain(unsigned int uRenderState, Tolva_Bounding_Rectangle const& rxRect, Tolva_Overlay_CircularProgress* pxProgress);
    bool ReadImageFields(Tolva_RecordReader& rxIn, unsigned int uVersion);
    void CopyImageFields(Tolva_GUIMenu_Element_Image const& rxSource);

    Tolva_GUIMenu_UV m_axUV[2] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    float m_fRotation = 0.0f;
    // The cosine and sine of the angle last drawn at (angles rarely change
    // between frames).
    float m_fDrawnAngle = 0.0f, m_fDrawnCos = 1.0f, m_fDrawnSin = 0.0f;
    unsigned int m_auCornerColours[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    unsigned int m_uTileHash = 0;
    unsigned int m_uTextureNameHash = 0;
    int m_iTextureIndex = -1;
    bool m_bDoNotTile = false;
    bool m_bPlaceholderImage = false;
};
