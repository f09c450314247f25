#pragma once
// Tolva_RenderPhotonData: one visible dynamic light's record for one frame:
// the light, its camera distance (the sort key), distance fade and shadow
// strength, its shadow frustum and its bounded shadow-caster lists (64
// animations, 256 environment pieces, 64 instances). Every caster carries a
// cube-face mask: bit i set when it may fall inside face i of an omni light's
// shadow cube (0 +x, 1 -x, 2 -y, 3 +y, 4 +z, 5 -z); projectors store 0.
// Environment and instance entries pack the mask in bits 0-5 and the index
// in bits 6-31; a caster past its list's bound is dropped.
//
// Threads: built by the light-list update task; its caster lists are filled
// by the one caster task that took the record; read on the main thread after
// the deferred shading front end has waited for those tasks.

#include <cstdint>

#include "Tolva/Independent/Camera/Tolva_Frustum.h"

class Tolva_Animation;
class Tolva_AMatrix4x4;
class Tolva_Bounding_Box;
class Tolva_Matrix_3x3;
class Tolva_Photon;
class Tolva_Vector_3;

class Tolva_RenderPhotonData
{
public:
    static constexpr unsigned int kuMaxObjectCasters = 64;
    static constexpr unsigned int kuMaxEnvironmentCasters = 256;
    static constexpr unsigned int kuMaxInstanceCasters = 64;
    static constexpr uint32_t kuMaxCasterIndex = (1u << 26) - 1;

    struct ObjectCaster
    {
        Tolva_Animation* pxAnimation;
        uint32_t uFaceMask;
    };

    Tolva_RenderPhotonData() = default;
    Tolva_RenderPhotonData(const Tolva_Photon& rxPhoton, float fFade, float fShadowStrength);

    const Tolva_Photon* m_pxPhoton = nullptr;
    float m_fDistanceSqd = 0.0f;
    float m_fShadowStrength = 0.0f;
    float m_fFade = 0.0f;
    Tolva_Frustum m_xFrustum;

    const Tolva_Vector_3& GetLightPosition() const;
    const Tolva_Matrix_3x3& GetOrientation() const;
    Tolva_Vector_3 GetLightDirection() const;

    bool HasAnyShadows() const { return m_uObjectCasterCount || m_uEnvCasterCount || m_uInstanceCasterCount; }
    bool HasObjectShadows() const { return m_uObjectCasterCount != 0; }
    bool HasEnvironmentShadows() const { return m_uEnvCasterCount != 0; }
    bool HasInstanceShadows() const { return m_uInstanceCasterCount != 0; }
    bool HasCubeMapShadowMap() const;
    bool HasReachedMaxNumberOfShadowCasters() const { return m_uObjectCasterCount > kuMaxObjectCasters - 1; }

    void AddShadowCaster(Tolva_Animation* pxAnimation);
    void RemoveShadowCaster(Tolva_Animation* pxAnimation);
    // Indices past 26 bits are refused (they would not survive the packing).
    void AddEnvironmentShadowCaster(unsigned int uIndex, const Tolva_Bounding_Box& xBox);
    void AddInstanceShadowCaster(unsigned int uIndex, const Tolva_Bounding_Box& xBox);

    // Iteration, one cursor per list (stored in the record).
    void FirstShadowCaster() const { m_uObjectCursor = 0; }
    const ObjectCaster* GetCurrentShadowCaster() const
    {
        return m_uObjectCursor < m_uObjectCasterCount ? &m_axObjectCasters[m_uObjectCursor] : nullptr;
    }
    void NextShadowCaster() const { ++m_uObjectCursor; }
    unsigned int GetNumberOfShadowCasters() const { return m_uObjectCasterCount; }
    void FirstEnvShadowCaster() const { m_uEnvCursor = 0; }
    const uint32_t* GetCurrentEnvShadowCaster() const
    {
        return m_uEnvCursor < m_uEnvCasterCount ? &m_auEnvCasters[m_uEnvCursor] : nullptr;
    }
    void NextEnvShadowCaster() const { ++m_uEnvCursor; }
    unsigned int GetNumberOfEnvShadowCasters() const { return m_uEnvCasterCount; }
    void FirstInstanceShadowCaster() const { m_uInstanceCursor = 0; }
    const uint32_t* GetCurrentInstanceShadowCaster() const
    {
        return m_uInstanceCursor < m_uInstanceCasterCount ? &m_auInstanceCasters[m_uInstanceCursor] : nullptr;
    }
    void NextInstanceShadowCaster() const { ++m_uInstanceCursor; }
    unsigned int GetNumberOfInstanceShadowCasters() const { return m_uInstanceCasterCount; }

    uint32_t CalculateCubemapFrustaFlags(const Tolva_Bounding_Box& xBox) const;
    void GetViewMatrixForFace(unsigned int uFace, Tolva_AMatrix4x4& rxOut) const;
    void GetProjMatrixForFace(Tolva_AMatrix4x4& rxOut) const;
    void GetViewMatrix(Tolva_AMatrix4x4& rxOut) const;
    void GetProjMatrix(Tolva_AMatrix4x4& rxOut) const;
    void GetViewProjMatrix(Tolva_AMatrix4x4& rxOut) const;

private:
    uint32_t m_uObjectCasterCount = 0;
    mutable uint32_t m_uObjectCursor = 0;
    ObjectCaster m_axObjectCasters[kuMaxObjectCasters] = {};
    uint32_t m_uEnvCasterCount = 0;
    mutable uint32_t m_uEnvCursor = 0;
    uint32_t m_auEnvCasters[kuMaxEnvironmentCasters] = {};
    uint32_t m_uInstanceCasterCount = 0;
    mutable uint32_t m_uInstanceCursor = 0;
    uint32_t m_auInstanceCasters[kuMaxInstanceCasters] = {};
};
