#pragma once
// The records through which callers name a decal (a decal set and index, a
// template identifier, or a template itself, each with scale, rotation and
// the surface's material hash), their compact network form, and
// Tolva_Decal_CreationParams, which places and orients one from a hit
// position and a surface normal.
//
//   Tolva_DecalSet_Properties const xProps(uSetHash, -1, 1.0f, 0.0f, uSurface);
//   Tolva_Decal_CreationParams const xParams(xHit, xNormal, xProps);
//   Tolva_Decal_Manager::AddDecal(xParams);   // not placed when xParams.m_pxTemplate is null
//
// Network form: the identifier (32 bits), or the set hash (32) and index
// (7); then scale (one 0 bit for 0.99 to 1.01, else 1 and 8 bits of 0 to
// 10) and rotation (one 0 bit for 0, else 1 and 8 bits of a turn).
//
// Threads: values; Tolva_DecalSet_Properties' constructor and random
// picks draw from the shared generator (main thread).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_BitPacker;
class Tolva_BitUnpacker;
struct Tolva_Decal_Template;

struct Tolva_Decal_Properties_Base
{
    float m_fScale = 1.0f;
    float m_fRotation = 0.0f;
    uint32_t m_uMaterialHash = 0;

    Tolva_Decal_Properties_Base() = default;
    Tolva_Decal_Properties_Base(float fScale, float fRotation, uint32_t uMaterialHash)
        : m_fScale(fScale), m_fRotation(fRotation), m_uMaterialHash(uMaterialHash)
    {
    }
    // Scale and rotation; the material hash does not travel. A scale or
    // rotation that is not a number travels as the default (1, 0).
    void Pack(Tolva_BitPacker& rxOut) const;
    void Unpack(Tolva_BitUnpacker& rxIn);
    // False when scale or rotation is not a finite number.
    bool IsFinite() const;
};

struct Tolva_DecalSet_Properties : Tolva_Decal_Properties_Base
{
    uint32_t m_uSetHash = 0;
    int m_iIndex = -1; // out of the set's range: one at random

    Tolva_DecalSet_Properties() = default;
    // A set with random rotation replaces the rotation with its own draw.
    Tolva_DecalSet_Properties(uint32_t uSetHash, int iIndex, float fScale, float fRotation, uint32_t uMaterialHash);
    void Pack(Tolva_BitPacker& rxOut) const;
    void Unpack(Tolva_BitUnpacker& rxIn);
};

struct Tolva_DecalTemplateID_Properties : Tolva_Decal_Properties_Base
{
    uint32_t m_uTemplateID = 0;

    Tolva_DecalTemplateID_Properties() = default;
    Tolva_DecalTemplateID_Properties(uint32_t uTemplateID, float fScale, float fRotation, uint32_t uMaterialHash)
        : Tolva_Decal_Properties_Base(fScale, fRotation, uMaterialHash), m_uTemplateID(uTemplateID)
    {
    }
    void Pack(Tolva_BitPacker& rxOut) const;
    void Unpack(Tolva_BitUnpacker& rxIn);
};

struct Tolva_DecalTemplate_Properties : Tolva_Decal_Properties_Base
{
    Tolva_Decal_Template const* m_pxTemplate = nullptr;

    Tolva_DecalTemplate_Properties() = default;
    Tolva_DecalTemplate_Properties(Tolva_Decal_Template const* pxTemplate, float fScale, float fRotation,
                                   uint32_t uMaterialHash)
        : Tolva_Decal_Properties_Base(fScale, fRotation, uMaterialHash), m_pxTemplate(pxTemplate)
    {
    }
};

// A placed decal: template (null: not placed), position, orientation (third
// column the projection axis), scale and the surface's material hash. A
// scale or rotation that is not a finite number leaves it unplaced.
struct Tolva_Decal_CreationParams
{
    Tolva_Decal_Template const* m_pxTemplate = nullptr;
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
    float m_fScale = 1.0f;
    uint32_t m_uMaterialHash = 0;

    Tolva_Decal_CreationParams() = default;
    Tolva_Decal_CreationParams(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal,
                               Tolva_DecalSet_Properties const& rxProperties);
    Tolva_Decal_CreationParams(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal, Tolva_Vector_3 const& rxTop,
                               Tolva_DecalSet_Properties const& rxProperties);
    Tolva_Decal_CreationParams(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                               Tolva_DecalSet_Properties const& rxProperties);
    Tolva_Decal_CreationParams(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal,
                               Tolva_DecalTemplateID_Properties const& rxProperties);
    Tolva_Decal_CreationParams(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal, Tolva_Vector_3 const& rxTop,
                               Tolva_DecalTemplateID_Properties const& rxProperties);
    Tolva_Decal_CreationParams(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                               Tolva_DecalTemplateID_Properties const& rxProperties);
    Tolva_Decal_CreationParams(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal,
                               Tolva_DecalTemplate_Properties const& rxProperties);
    Tolva_Decal_CreationParams(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal, Tolva_Vector_3 const& rxTop,
                               Tolva_DecalTemplate_Properties const& rxProperties);
    Tolva_Decal_CreationParams(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                               Tolva_DecalTemplate_Properties const& rxProperties);
    Tolva_Decal_CreationParams(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                               Tolva_Decal_Template const* pxTemplate);

    static Tolva_Decal_Template const* InitialiseDecalTemplate(Tolva_DecalSet_Properties const& rxProperties);
    static Tolva_Decal_Template const* InitialiseDecalTemplate(Tolva_DecalTemplateID_Properties const& rxProperties);
    static Tolva_Decal_Template const* InitialiseDecalTemplate(Tolva_DecalTemplate_Properties const& rxProperties)
    {
        return rxProperties.m_pxTemplate;
    }
    // Orientation from the normal, then turned. True.
    bool InitialiseOrientation(Tolva_Decal_Template const* pxTemplate, Tolva_Vector_3 const& rxNormal,
                               Tolva_Decal_Properties_Base const& rxProperties);
    // Columns (top x n, n x that, n), then turned; false (orientation kept)
    // when the normal or top x n has no length.
    bool InitialiseOrientation(Tolva_Decal_Template const* pxTemplate, Tolva_Vector_3 const& rxNormal,
                               Tolva_Vector_3 const& rxTop, Tolva_Decal_Properties_Base const& rxProperties);
    // Turns the orientation about the normal by the properties' rotation (a
    // random angle for a template with the random-rotation flag).
    void UpdateOrientation(Tolva_Decal_Template const* pxTemplate, Tolva_Decal_Properties_Base const& rxProperties,
                           Tolva_Vector_3 const& rxNormal);

private:
    void CopyBase(Tolva_Vector_3 const& rxPosition, Tolva_Decal_Properties_Base const& rxProperties);
    void PlaceFromNormal(Tolva_Decal_Template const* pxTemplate, Tolva_Vector_3 const& rxNormal,
                         Tolva_Decal_Properties_Base const& rxProperties);
    void PlaceFromTop(Tolva_Decal_Template const* pxTemplate, Tolva_Vector_3 const& rxNormal, Tolva_Vector_3 const& rxTop,
                      Tolva_Decal_Properties_Base const& rxProperties);
    void PlaceFromMatrix(Tolva_Decal_Template const* pxTemplate, Tolva_Matrix_3x3 const& rxOrientation,
                         Tolva_Decal_Properties_Base const& rxProperties);
};
