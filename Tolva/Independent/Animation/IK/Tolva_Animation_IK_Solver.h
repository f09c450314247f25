#pragma once
// Tolva_Animation_IK_Solver: the inverse-kinematics chains of one animated
// instance, run once a frame after the animation has been sampled into its
// tween store. Besides solving each chain it can lower (or raise) the whole
// skeleton's root so that the feet reach their targets: root movement,
// blended in and out over a time, with a soft limit that gives the offset
// back as the need grows past the allowed range.
//
//   Tolva_Animation_IK_Solver* pxSolver = Tolva_Animation_IK_Solver::CreateFromTemplate(uHash, pxAnimation);
//   pxSolver->UpdateBones(*pxAnimation, xTween);   // each frame, after sampling
//
// Chains made from a template belong to the solver (Clear deletes them);
// chains added by other code are shut down but not deleted.
//
// Threads: UpdateBones runs inside one animation's bone-data update. Chain
// lookups by hash may come from other threads (under the table's shared
// lock); Clear takes the table exclusively.
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <shared_mutex>

class Tolva_Animation;
class Tolva_Animation_IK_Chain;
class Tolva_Hierarchy_Tween;

class Tolva_Animation_IK_Solver
{
public:
    enum RootState : int
    {
        ROOT_OFF = 0,
        ROOT_FADING_IN = 1,
        ROOT_ON = 2,
        ROOT_FADING_OUT = 3,
    };
    // Below this projected size (pixels) an animation gets no IK.
    static constexpr float kfMinScreenSize = 100.0f;

    Tolva_Animation_IK_Solver();
    ~Tolva_Animation_IK_Solver();
    Tolva_Animation_IK_Solver(Tolva_Animation_IK_Solver const&) = delete;
    Tolva_Animation_IK_Solver& operator=(Tolva_Animation_IK_Solver const&) = delete;

    // A new solver set up from the template; null when no template has the hash.
    static Tolva_Animation_IK_Solver* CreateFromTemplate(unsigned int uTemplateHash, Tolva_Animation* pxAnimation);

    void AddChain(Tolva_Animation_IK_Chain& rxChain, unsigned int uHash);
    void RemoveChain(Tolva_Animation_IK_Chain& rxChain);
    void RemoveChain(unsigned int uHash);
    Tolva_Animation_IK_Chain* FindChain(unsigned int uHash) const;
    bool SetChainEnabled(unsigned int uHash, bool bEnabled);
    bool IsChainActive(unsigned int uHash) const;
    Tolva_Animation_IK_Chain* GetFirstChain() const { return m_pxFirstChain; }

    void EnableRootBoneMovement(float fBlendTime);
    void DisableRootBoneMovement(float fBlendTime);
    void UpdateBones(Tolva_Animation const& rxAnimation, Tolva_Hierarchy_Tween& rxTween);
    void UpdateRootBoneLerp();
    void Clear();
    void Shutdown();

    // The soft limit of the root need m against D (down) and U (up).
    static float ApplySoftLimit(float fNeed, float fMaxDown, float fMaxUp);

    RootState GetRootState() const { return m_eRootState; }
    Tolva_AVector3 const& GetRootOffset() const { return m_xRootOffset; }
    float GetRootBlend() const { return m_fRootBlend; }
    float m_fWeight = 1.0f;
    float m_fRootHeightOverride = 1e30f;
    float m_fMaxDownRootOffset = 1.0f;
    float m_fMaxUpRootOffset = 0.0f;
    float m_fLowHighMix = 0.0f;

private:
    Tolva_Collection_HashTable<unsigned int, Tolva_Animation_IK_Chain*> m_xChainTable;
    mutable std::shared_mutex m_xTableLock;
    Tolva_Animation_IK_Chain* m_pxFirstChain = nullptr;
    RootState m_eRootState = ROOT_ON;
    Tolva_AVector3 m_xRootOffset;
    float m_fRootBlend = 1.0f;
    float m_fRootBlendTime = 0.0f;
};
