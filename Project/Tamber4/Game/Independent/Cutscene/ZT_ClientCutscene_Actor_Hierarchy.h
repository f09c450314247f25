#pragma once
// ZT_ClientCutscene_Actor_Hierarchy: the game's hierarchy actor (kind 2),
// made for every hierarchy actor of a cutscene. It hides the entity it
// stands in for (a player's actor when the guid names a player's info),
// wears the survival skins and helmet of its character, and can be drawn
// inside another actor's x-ray effect.
//
// X-ray link: while attached, the actor's animation sits at its index in
// the owner's x-ray list of attached animations. The owner knows the actors
// attached to it, so whichever of the two goes first the other lets go: an
// owner that goes clears its actors' links, an attached actor that goes
// empties its entry (only while the entry is still its animation).
//
// Project data: each actor carries the project data of its animation (the
// mesh render effect its x-ray events make, drawn as the animation's
// custom renderer); FindProjectData finds a live actor's by its animation.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Animation/ZT_Animation_ProjectData.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"

#include <vector>

class Tolva_Animation;
class ZT_MeshRenderEffect_XRay;

class ZT_ClientCutscene_Actor_Hierarchy : public Tolva_Cutscene_Actor
{
public:
    explicit ZT_ClientCutscene_Actor_Hierarchy(Tolva_Cutscene* pxCutscene);
    ~ZT_ClientCutscene_Actor_Hierarchy() override;

    void Initialise() override;
    void Update(float fDeltaTime) override;
    void HideEntityToReplace(bool bHide) override;

    // Both non-zero: they become the skin override.
    void SetSkinHashes(unsigned int uFirst, unsigned int uSecond);
    // Non-zero: every "Helmet" attachment wears it.
    void SetHatSkinHash(unsigned int uHash);

    // The actor whose x-ray effect this one is drawn in (null for none).
    void SetAttachedToXRay(ZT_ClientCutscene_Actor_Hierarchy* pxOwner);
    ZT_ClientCutscene_Actor_Hierarchy* GetXRayOwner() const { return m_pxXRayOwner; }
    void SetXRayIndex(unsigned int uIndex) { m_uXRayIndex = uIndex; }
    unsigned int GetXRayIndex() const { return m_uXRayIndex; }
    // Empties this actor's entry in rxOwner's x-ray list when the entry is
    // in range and still holds this actor's animation.
    void ClearXRayEntry(ZT_ClientCutscene_Actor_Hierarchy const& rxOwner) const;

    // The actor's animation (null when it has none) and the x-ray effect
    // on its project data (null when none, or of another type).
    Tolva_Animation* GetAnimation() const;
    ZT_MeshRenderEffect_XRay* GetXRayEffect() const;
    ZT_Animation_ProjectData& GetProjectData() { return m_xProjectData; }
    // The project data of the live hierarchy actor with that animation
    // (null: none).
    static ZT_Animation_ProjectData* FindProjectData(Tolva_Animation const& rxAnimation);
    static unsigned int GetLiveActorCount() { return static_cast<unsigned int>(s_xLive.size()); }
    // Forgets every live actor (the actors themselves are their cutscene's).
    static void Test_Reset() { s_xLive.clear(); }

private:
    int FindSurvivalIndex() const;

    ZT_ClientCutscene_Actor_Hierarchy* m_pxXRayOwner = nullptr;
    unsigned int m_uXRayIndex = 0;
    std::vector<ZT_ClientCutscene_Actor_Hierarchy*> m_xXRayAttached;
    ZT_Animation_ProjectData m_xProjectData;
    static inline std::vector<ZT_ClientCutscene_Actor_Hierarchy*> s_xLive;
};
