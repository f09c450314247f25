#pragma once
// Tolva_Skin_Instance: how an entity, a menu element or a game handler owns
// one animated, skinned model. It owns the model's Tolva_Animation, starts
// and blends the clips it plays, keeps a tint colour, an alpha and render
// flags, and hands the animation to the frame's render list (Render) and to
// the shadow casters (RenderShadow) once a frame.
//
//   Tolva_Skin_Instance xModel;
//   xModel.SetSkinAndAnimID(uSkinHash, uIdleHash, 0, 0.0f, xPosition, xOrientation);
//   xModel.ChangeAnimation(uRunHash, 0, 0.2f);   // blends over 0.2 s
//   ...each frame: xModel.Render(); xModel.RenderShadow();
//
// The current controller is only an identifier: the controller lives in the
// animation and may be gone, and then every getter answers its neutral
// value. Every operation tolerates a missing animation and skin.
//
// Threads: main thread only.
#include <cstdint>

class Tolva_Animation;
class Tolva_AnimationBlend;
class Tolva_AnimationController_Animation;
class Tolva_Matrix_3x3;
class Tolva_Vector_3;

class Tolva_Skin_Instance
{
public:
    // Render flags (other bits are the owner's and ignored here).
    static constexpr uint32_t kuFlagTint = 0x1;               // lit by the flat colour of the colour field
    static constexpr uint32_t kuFlagNoLightShadows = 0x2;     // render-list flag 0x40000000
    static constexpr uint32_t kuFlagNoSunShadows = 0x4;       // render-list flag 0x20000000
    static constexpr uint32_t kuFlagNoColourStored = 0x20;    // a tint is black
    static constexpr uint32_t kuFlagGreyTint = 0x80;          // mid grey, also without kuFlagTint
    static constexpr uint32_t kuFlagPassedOn = 0x2000000;     // copied into the render-list flags
    // Render-list and shadow flags.
    static constexpr uint32_t kuRenderFlatLighting = 0x4000000;
    static constexpr uint32_t kuRenderNoLightShadows = 0x40000000;
    static constexpr uint32_t kuRenderNoSunShadows = 0x20000000;

    Tolva_Skin_Instance() = default;
    // Destroys the animation.
    virtual ~Tolva_Skin_Instance();
    Tolva_Skin_Instance(Tolva_Skin_Instance const&) = delete;
    Tolva_Skin_Instance& operator=(Tolva_Skin_Instance const&) = delete;

    // Takes the animation (may be null); a different current one is
    // destroyed. The current controller becomes 0.
    void SetAnimationPointer(Tolva_Animation* pxAnimation);
    Tolva_Animation* GetAnimation() const { return m_pxAnimation; }

    // Shows the skin and plays the clip from fStartTime seconds in: blended
    // over 0.2 s on the skin already shown (nothing when that clip already
    // plays), at once on a changed or new skin. Skin 0 destroys the
    // animation; an unknown skin leaves the instance without one.
    void SetSkinAndAnimID(uint32_t uSkinHash, uint32_t uAnimHash, int iFlags, float fStartTime,
                          Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation);
    void SetSkinID(uint32_t uSkinHash, uint32_t uSecond);
    // Blends to the clip over fBlendTime seconds (at once below 0.00001).
    void ChangeAnimation(uint32_t uAnimHash, int iFlags, float fBlendTime);
    // Plays the fraction range fStart to fEnd of the clip; backwards when
    // fStart > fEnd. Flag 0x2 leaves out controller flag 0x8, 0x10000 leaves
    // the target time as the controller has it.
    void ChangeAnimation(uint32_t uAnimHash, int iFlags, float fBlendTime, float fStart, float fEnd);
    void SetNewPosAndOri(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation);

    // The animation to the frame's render list, tinted as the flags say.
    void Render() const;
    // The animation to the shadow casters, unless flags 0x2 and 0x4 are both set.
    void RenderShadow() const;

    // -1: skins have no platform texture index here.
    int GetTextureIndex() const;
    uint32_t GetSkinHashID() const;
    uint32_t GetCurrentHierarchyAnimID() const;
    Tolva_AnimationController_Animation* GetCurrentAnimController() const;
    uint32_t GetCurrentController() const { return m_uCurrentController; }
    void SetAnimEndTime(float fEnd);
    float GetAnimEndTime() const;
    uint32_t GetAnimFlags() const;
    // True without an animation or current controller.
    bool HasAnimFinished() const;
    void SetTextureAnimSequence(uint32_t uSequence);
    void SetTextureAnimSpeed(float fSpeed);
    void SetAlpha(float fAlpha);
    float GetAlpha() const { return m_fAlpha; }

    // 0x00RRGGBB; the top byte is not read.
    void SetColour(uint32_t uColour) { m_uColour = uColour; }
    uint32_t GetColour() const { return m_uColour; }
    void SetRenderFlags(uint32_t uFlags) { m_uRenderFlags = uFlags; }
    uint32_t GetRenderFlags() const { return m_uRenderFlags; }

private:
    // Starts the clip on the animation with the blend (taken only when a
    // controller is made); null when none is made.
    Tolva_AnimationController_Animation* StartController(uint32_t uAnimHash, uint32_t uControllerFlags,
                                                         Tolva_AnimationBlend* pxBlend);
    // Runs the controller and makes it current; none: the current becomes 0.
    void Play(Tolva_AnimationController_Animation* pxController);
    // The animation goes, its owner link cleared first.
    void DestroyAnimation();

    Tolva_Animation* m_pxAnimation = nullptr;
    uint32_t m_uCurrentController = 0;
    uint32_t m_uColour = 0;
    float m_fAlpha = 1.0f;
    uint32_t m_uRenderFlags = kuFlagNoColourStored;
};
