#pragma once
// Tolva_Animation_BoneDataModifier: a hook on an animated instance that runs
// after the instance's timers advance (UpdateTimers) and after its bones are
// mixed, before inverse kinematics (UpdateBoneData). Facial animation and
// procedural bone edits derive from it.
//
//   class Nod : public Tolva_Animation_BoneDataModifier { ... };
//   Nod xNod(pxAnimation, kuNoTimers, 0);   // joins the bone-data list only
//
// Each of the two values given at construction says whether the modifier
// joins that list (kuNoList: it does not); any other value stays with the
// modifier for the derived class. Lists run in the order the modifiers
// joined them (never by address, so a pose does not follow where the heap
// placed a modifier). Modifier and instance unlink each other, whichever goes first:
// the instance through OnAnimationDestruction, the modifier through its
// destructor.
//
// The instance keeps both lists: its timer update runs UpdateTimers, its bone
// update UpdateBoneData, a change of skin 0 HandleSkinChange, and its
// destruction OnAnimationDestruction.
//
// Threads: created and destroyed on the main thread outside the update; the
// calls run on the worker that updates the instance and may touch only that
// instance's data.
class Tolva_Animation;
class Tolva_Hierarchy_Skin;

class Tolva_Animation_BoneDataModifier
{
public:
    static constexpr unsigned int kuNoList = 0xFFFFFFFFu;

    Tolva_Animation_BoneDataModifier(Tolva_Animation* pxAnimation, unsigned int uTimersValue, unsigned int uBoneDataValue);
    virtual ~Tolva_Animation_BoneDataModifier();
    Tolva_Animation_BoneDataModifier(Tolva_Animation_BoneDataModifier const&) = delete;
    Tolva_Animation_BoneDataModifier& operator=(Tolva_Animation_BoneDataModifier const&) = delete;

    virtual void UpdateTimers(float) {}
    virtual void UpdateBoneData(int, int) {}
    // The instance is going: the modifier keeps no pointer to it.
    virtual void OnAnimationDestruction() { m_pxAnimation = nullptr; }
    virtual void HandleSkinChange(Tolva_Hierarchy_Skin const*) {}

    Tolva_Animation* GetAnimation() const { return m_pxAnimation; }
    unsigned int GetUpdateTimersValue() const { return m_uUpdateTimersValue; }
    unsigned int GetUpdateBoneDataValue() const { return m_uUpdateBoneDataValue; }

private:
    Tolva_Animation* m_pxAnimation;
    unsigned int m_uUpdateTimersValue;
    unsigned int m_uUpdateBoneDataValue;
};
