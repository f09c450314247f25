#pragma once
// Tolva_Animation: an animated, skinned object as render code sees it: its
// skin, its current pose, its clip controllers, its place in its materials'
// texture animations, the owner's material callback, the flat colour and
// alpha its owner gives it, which skin elements it shows, an optional custom
// renderer and the renderer's per-frame bone cache.
//
//   Tolva_Animation* pxAnimation = new Tolva_Animation(uSkinHash, xPosition, xOrientation);
//   Tolva_Animation_System::AddToRenderList(pxAnimation, 0);   // each frame
//   delete pxAnimation;   // leaves the frame's render list and the shadow casters
//
// Threads: updated on the main thread; render workers read it during the
// frame (the bone cache locks what it builds).
#include <atomic>
#include <cstdint>

#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ModelSpaceTransforms.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Animation/Tolva_TextureAnimationController.h"
#include "Tolva/Independent/RUVO/Tolva_Platform_Animation_RenderCache.h"

class Tolva_Animation_MaterialCallback;
struct Tolva_Animation_SoundInstance;
class Tolva_Hierarchy_Skin;
class Tolva_Matrix_3x3;
class Tolva_SortedRender_CustomRenderer;
class Tolva_Vector_3;

class Tolva_Animation
{
public:
    // Every animation starts with the root group of its controller tree.
    explicit Tolva_Animation(Tolva_Hierarchy_Skin const* pxSkin = nullptr) : m_pxSkin(pxSkin)
    {
        m_xControllerData.CreateRootGroup(this);
    }
    // The skin of the hash from the animation system (none when it is not
    // loaded), placed at the pose; initialised.
    Tolva_Animation(unsigned int uSkinHash, Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation);
    // Leaves the frame's render list, the shadow casters and the cascades.
    ~Tolva_Animation();
    Tolva_Animation(Tolva_Animation const&) = delete;
    Tolva_Animation& operator=(Tolva_Animation const&) = delete;

    // Gives the animation its skin-element visibility (the game's defaults).
    void Initialise();

    Tolva_Hierarchy_Skin const* GetSkin() const { return m_pxSkin; }
    void SetSkin(Tolva_Hierarchy_Skin const* pxSkin) { m_pxSkin = pxSkin; }
    // Skin slots: slot 0 is the skin above; a later slot takes a skin only
    // while slot 0 holds one (SetSkinSlot answers false otherwise, and for a
    // slot past kuMaxSkinSlots).
    static constexpr unsigned int kuMaxSkinSlots = 6;
    Tolva_Hierarchy_Skin const* GetSkinSlot(unsigned int uSlot) const;
    bool SetSkinSlot(unsigned int uSlot, Tolva_Hierarchy_Skin const* pxSkin);
    // How many slots hold a skin.
    unsigned int GetSkinCount() const;
    // The slot's skin for the camera distance (detail levels are not chosen
    // yet: the slot's own skin); null for an empty slot.
    Tolva_Hierarchy_Skin const* GetSkinLOD(unsigned int uSlot) const { return GetSkinSlot(uSlot); }
    // The damage-map switch.
    bool GetDamageMapActive() const { return m_bDamageMapActive; }
    void SetDamageMapActive(bool bActive) { m_bDamageMapActive = bActive; }
    // The loaded skin of the hash; none when it is not loaded.
    void SetSkin(unsigned int uSkinHash, unsigned int uUnused);
    // Name hash of the skin; 0 without one.
    unsigned int GetSkinHashID() const;
    // Bones of the skin; 0 without one.
    unsigned int GetBoneCount() const;
    Tolva_Animation_ModelSpaceTransforms const& GetModelSpaceTransforms() const { return m_xTransforms; }
    Tolva_Animation_ModelSpaceTransforms& GetModelSpaceTransforms() { return m_xTransforms; }
    // The root transform: the orientation's rows, then the position.
    void SetPositionAndOrientation(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation);

    Tolva_Animation_ControllerData& GetControllerData() { return m_xControllerData; }
    Tolva_Animation_ControllerData const& GetControllerData() const { return m_xControllerData; }

    // Frame update. The animation system runs ThreadedUpdate on a worker
    // for every queued animation, or DeprecatedAnimationUpdate on the queuing
    // thread when its list is full. The pose update itself is not built:
    // both count the update (GetNumUpdates) and nothing more.
    void ThreadedUpdate() { m_uNumUpdates.fetch_add(1, std::memory_order_relaxed); }
    void DeprecatedAnimationUpdate(float, bool) { ThreadedUpdate(); }
    unsigned int GetNumUpdates() const { return m_uNumUpdates.load(std::memory_order_relaxed); }
    // Attachments are not built: none expire.
    void UnlinkExpiredAttachments() {}
    // An update-once animation is updated in one frame only, until its
    // updated-once flag is cleared.
    bool GetUpdateOnce() const { return m_bUpdateOnce; }
    void SetUpdateOnce(bool bOnce) { m_bUpdateOnce = bOnce; }
    bool GetUpdatedOnce() const { return m_bUpdatedOnce; }
    void SetUpdatedOnce(bool bDone) { m_bUpdatedOnce = bDone; }
    // Its playing sounds (the animation system's pool; not owned here yet:
    // the sound servicing is not built, so UpdateSounds does nothing).
    Tolva_Animation_SoundInstance* GetSoundInstances() const { return m_pxSoundInstances; }
    void SetSoundInstances(Tolva_Animation_SoundInstance* pxFirst) { m_pxSoundInstances = pxFirst; }
    bool HasSoundsToService() const { return m_pxSoundInstances != nullptr; }
    void UpdateSounds() {}
    // Set while the animation is on this frame's update list (the
    // animation system's own flag: an animation is queued once a frame).
    bool IsInUpdateList() const { return m_bInUpdateList; }
    void SetInUpdateList(bool bListed) { m_bInUpdateList = bListed; }

    // The animation this one is attached to (null: none).
    Tolva_Animation* GetAttachedTo() const { return m_pxAttachedTo; }
    void SetAttachedTo(Tolva_Animation* pxOwner) { m_pxAttachedTo = pxOwner; }

    // The flat colour that render flag 0x4000000 lights the animation with.
    // (Attachments are not built, so bAttachments reaches nothing more.)
    void SetRGB(float fRed, float fGreen, float fBlue, bool bAttachments);
    float const* GetRGB() const { return m_afRGB; }
    void SetAlpha(float fAlpha, bool bAttachments);
    float GetAlpha() const { return m_fAlpha; }

    // Element visibility: true for a negative element, an element past the
    // array, and without the array (before Initialise).
    bool GetSkinElementVisibility(int iElement) const;
    // Ignored for an element outside the array.
    void SetSkinElementVisibility(int iElement, bool bVisible);

    // Whether its materials are looked up with the material system's
    // overrides (on unless the owner switches it off).
    bool GetRespectMaterialOverrides() const { return m_bRespectMaterialOverrides; }
    void SetRespectMaterialOverrides(bool bRespect) { m_bRespectMaterialOverrides = bRespect; }

    // Far shading: the cheaper far pipelines are used for it (the game sets
    // it on actors it does not tag).
    bool GetFarShading() const { return m_bFarShading; }
    void SetFarShading(bool bFar) { m_bFarShading = bFar; }

    // Registers the animation as a shadow caster with the shadow flags
    // (0x40000000: no light shadows, 0x20000000: no sun cascades).
    void RegisterShadow(unsigned int uShadowFlags);

    // The renderer that may draw the animation in place of the skin
    // renderer; not owned.
    Tolva_SortedRender_CustomRenderer* GetCustomRenderer() const { return m_pxCustomRenderer; }
    void SetCustomRenderer(Tolva_SortedRender_CustomRenderer* pxRenderer) { m_pxCustomRenderer = pxRenderer; }

    Tolva_TextureAnimationController m_xTextureAnimationController;
    Tolva_Animation_MaterialCallback const* m_pxMaterialCallback = nullptr;
    // Render state: built while recording, also for a const animation.
    mutable Tolva_Platform_Animation_RenderCache m_xRenderCache;
    // World box around the pose, coarse (shadow-caster culling).
    Tolva_Bounding_Box m_xCoarseBoundingBox{};
    // World sphere around the pose, coarse (shadow casters and cascades);
    // a radius of 0 or less casts no shadow.
    Tolva_Vector_3 m_xBoundingSphereCentre{0.0f, 0.0f, 0.0f};
    float m_fBoundingSphereRadius = 0.0f;
    // Frame number of the last frame that drew it; shadow-caster searches on
    // several workers stamp it.
    mutable std::atomic<uint32_t> m_uLastRenderedFrame{0};

private:
    Tolva_Hierarchy_Skin const* m_pxSkin;
    Tolva_Hierarchy_Skin const* m_apxExtraSkins[kuMaxSkinSlots - 1] = {};   // slots 1 onward
    bool m_bDamageMapActive = false;
    Tolva_Animation_ModelSpaceTransforms m_xTransforms;
    Tolva_Animation_ControllerData m_xControllerData;
    Tolva_Animation* m_pxAttachedTo = nullptr;
    Tolva_Animation_SoundInstance* m_pxSoundInstances = nullptr;
    std::atomic<unsigned int> m_uNumUpdates{0};
    bool m_bUpdateOnce = false;
    bool m_bUpdatedOnce = false;
    bool m_bInUpdateList = false;
    Tolva_SortedRender_CustomRenderer* m_pxCustomRenderer = nullptr;
    float m_afRGB[3] = {1.0f, 1.0f, 1.0f};
    float m_fAlpha = 1.0f;
    bool m_bRespectMaterialOverrides = true;
    bool m_bFarShading = false;
    // Owned; m_iNumSkinElements entries.
    bool* m_pbSkinElementVisibility = nullptr;
    int m_iNumSkinElements = 0;
};
