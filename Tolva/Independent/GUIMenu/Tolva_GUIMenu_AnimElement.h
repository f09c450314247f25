#pragma once
// Tolva_GUIMenu_Element_Animation (type 1004): a skinned, animated model
// turning at set rates in front of its own camera, sized to the element's
// box. The element prepares the model (a skin instance), its orientation and
// the camera; drawing the model into the box is the platform's
// (Platform_Setup, _Resize, _Update, _Render, _Destroy).
//
// Record, after the element record (version from the local header, 0-5):
// u32 skin hash; v1+ (or v0 with a skin): u32 animation id, i32 animation
// flags; f32 field of view, f32 divisor; 3 f32 camera position; 3 f32 model
// start orientation (Euler); v5+: 3 f32 model position, 3 f32 camera
// orientation; v2+: 3 f32 turn rates (radians per second); v3+: a byte,
// dropped; v4+: bool vertical field of view, bool square aspect; the child
// objects. Below v5 the start orientation's second angle is turned half a
// turn (wrapped into [-pi, pi)).
//
// List-box population sets the skin and two frame values (AddAnimElement).
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/Rendering/Tolva_Skin_Instance.h"

#include <memory>

struct Tolva_CameraData;

class Tolva_GUIMenu_Element_Animation : public Tolva_GUIMenu_Element_Base
{
public:
    static constexpr unsigned int kuType = 1004;
    static constexpr unsigned int kuNewestVersion = 5;
    static constexpr float kfDefaultFOV = 0.654f;
    static constexpr float kfFarClip = 100.0f;
    static constexpr float kfNearClip = 0.1f;

    Tolva_GUIMenu_Element_Animation();
    // The platform's destroy hook when it was set up; then the model.
    ~Tolva_GUIMenu_Element_Animation() override;

    void Render(unsigned int uRenderState) override;
    // Nothing while rendering-disabled; otherwise the rectangle rounded out
    // to whole pixels, a resize when its size changed, and the platform draw.
    void Render(unsigned int uRenderState, Tolva_Bounding_Rectangle const& rxRect) override;
    // The element's update; the render data when marked; the turn; with a
    // model its placement, animation step and the platform's update.
    void Update(float fDeltaTime) override;
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    // The element record, then the fields at version 5 and the children.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override { WriteToChunkStream(rxStream, nullptr); }

    // The orientation back to the start, the model set up again and, with a
    // model, the camera placed (the render size fixed on the first call).
    void UpdateRenderData();
    // Slot 0: the skin hash; other slots: that slot's skin on the model (0
    // when none).
    unsigned int GetSkinID(unsigned int uIndex) const;
    // Slot 0 marks the render data; other slots go to the model.
    void SetSkin(unsigned int uSkinHash, unsigned int uSlot);

    // Population: the two frame values a list entry hands over, and the
    // restart mark that goes with them.
    unsigned int GetFrameValue(unsigned int uIndex) const { return uIndex < 2 ? m_auFrameValues[uIndex] : 0u; }
    void SetFrameValues(unsigned int uValue0, unsigned int uValue1);
    bool GetRestart() const { return m_bRestart; }

    // The platform's half (empty on this platform).
    void Platform_Setup(Tolva_Vector_2 const& rxSize);
    void Platform_Resize(Tolva_Vector_2 const& rxSize);
    void Platform_Update(Tolva_Vector_2 const& rxSize);
    void Platform_Render(Tolva_Bounding_Rectangle const& rxRect);
    void Platform_Destroy();

    // Fields as the record stores them.
    unsigned int m_uSkinHash = 0;
    unsigned int m_uAnimID = 0;
    int m_iAnimFlags = 1;
    float m_fFOV = kfDefaultFOV;
    float m_fFOVDivisor = 1.0f;
    Tolva_Vector_3 m_xCameraPos = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
    Tolva_Euler_3 m_xModelStartOri = Tolva_Euler_3(0.0f, 3.14159265f, 0.0f);
    Tolva_Vector_3 m_xModelPos = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    Tolva_Euler_3 m_xCameraOri;
    Tolva_Vector_3 m_xTurnRates = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    bool m_bVerticalFOV = false;
    bool m_bSquareAspect = false;

    Tolva_Skin_Instance const& GetSkinInstance() const { return m_xSkin; }
    Tolva_CameraData const& GetCamera() const { return *m_pxCamera; }
    Tolva_Vector_2 GetRenderSize() const { return m_xRenderSize; }
    Tolva_Euler_3 GetCurrentOrientation() const { return m_xCurrentOri; }
    bool IsRenderDataDirty() const { return m_bRenderDataDirty; }
    bool IsPlatformSetUp() const { return m_bPlatformSetUp; }

private:
    bool ReadAnimationFields(Tolva_RecordReader& rxIn, unsigned int uVersion);

    Tolva_Skin_Instance m_xSkin;
    std::unique_ptr<Tolva_CameraData> m_pxCamera;
    Tolva_Vector_2 m_xRenderSize = Tolva_Vector_2(-1.0f, -1.0f);
    Tolva_Euler_3 m_xCurrentOri = Tolva_Euler_3(0.0f, 3.14159265f, 0.0f);
    unsigned int m_auFrameValues[2] = {};
    bool m_bRenderDataDirty = false;
    bool m_bPlatformSetUp = false;
    bool m_bRestart = false;
};
