#pragma once
// The game's two full-screen-effect components.
//
//   ZT_FSFX_Component_DisplacementMap (type 1000): a displacement texture
//   (name, hash, texture index; -2 before any read, -1 for hash 0) and one
//   float value. Record version 1: u32 texture hash, f32 value, a string
//   read and discarded; the index is looked up from the hash.
//   ZT_FSFX_Component_UseStencil (type 1001): two stencil values, each kept
//   to its low 2 bits. Record version 1: two u32.
//
// Any other record version skips the record's size. Neither draws anything
// on this platform. Tolva_FSFX_Component::Project_CreateOfType makes them.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Component.h"

class ZT_FSFX_Component_DisplacementMap : public Tolva_FSFX_Component
{
public:
    static constexpr unsigned int kuType = 1000;
    static constexpr int kiNoTexture = -2;

    ZT_FSFX_Component_DisplacementMap();
    ZT_FSFX_Component_DisplacementMap(ZT_FSFX_Component_DisplacementMap const& rxOther);
    ZT_FSFX_Component_DisplacementMap& operator=(ZT_FSFX_Component_DisplacementMap const&) = delete;
    ~ZT_FSFX_Component_DisplacementMap() override;

    Tolva_FSFX_Component* CreateCopy() const override;
    unsigned int GetType() const override { return kuType; }
    bool Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize) override;
    unsigned int GetNumTextures() const override { return 1; }
    int GetTextureIndex(unsigned int) const override { return m_iTextureIndex; }
    char const* GetTextureName(unsigned int) const override { return m_xTextureName.c_str(); }
    bool ShouldInterpolateInInterpolatedTemplate(Tolva_FSFX_Component const& rxOther) const override;
    bool QueryFlag() const override { return false; }
    unsigned int GetCurrentVersion() const override { return 1; }

    // The texture index from the hash (-1 for hash 0).
    void UpdateTexture();
    // The hash becomes the name's, extension ignored, unless the index is
    // -1 or -2 (then 0).
    void SetTexture(char const* szName, int iIndex);
    unsigned int GetTextureHash() const { return m_uTextureHash; }
    float GetValue() const { return m_fValue; }

    // Instances alive; the first made and the last gone start and stop the
    // platform half (nothing on this platform).
    static unsigned int GetNumInstances() { return s_uNumInstances; }
    static void Platform_Initialise() {}
    static void Platform_Shutdown() {}

private:
    Tolva_String m_xTextureName;
    unsigned int m_uTextureHash = 0;
    int m_iTextureIndex = kiNoTexture;
    float m_fValue = 0.0f;

    static inline unsigned int s_uNumInstances = 0;
};

class ZT_FSFX_Component_UseStencil : public Tolva_FSFX_Component
{
public:
    static constexpr unsigned int kuType = 1001;

    ZT_FSFX_Component_UseStencil() { m_iHeaderValue = -1; }

    Tolva_FSFX_Component* CreateCopy() const override;
    unsigned int GetType() const override { return kuType; }
    bool Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize) override;
    bool ShouldInterpolateInInterpolatedTemplate(Tolva_FSFX_Component const& rxOther) const override;
    unsigned int GetCurrentVersion() const override { return 1; }

    unsigned int GetStencilValue(unsigned int uIndex) const { return uIndex < 2 ? m_auStencil[uIndex] : 0; }
    void SetStencilValues(unsigned int uFirst, unsigned int uSecond)
    {
        m_auStencil[0] = uFirst & 3u;
        m_auStencil[1] = uSecond & 3u;
    }

private:
    unsigned int m_auStencil[2] = {0, 0};
};
