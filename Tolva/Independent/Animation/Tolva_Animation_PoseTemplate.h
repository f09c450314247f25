#pragma once
// Tolva_Animation_PoseTemplate: a data-defined aiming rig. One or two chains
// of bones (say the spine and the neck) share a wanted yaw and pitch, or the
// turn that points a marker in a wanted direction, by per-bone weights and
// limits. Templates come from blueprints of type kuBlueprintType at start-up
// and are applied by the pose-modifier controller or by
// Tolva_Animation_PoseModifier, a bone-data modifier with its own angles.
//
//   Tolva_Animation_PoseTemplate const* pxAim = Tolva_Animation_PoseTemplate::GetTemplate(uHash);
//   pxAim->UpdateBoneData(pxSkin, pxTween, xSpine, xNeck, 1.0f);
//
// A template only turns the rotations of its chain bones in the tween store,
// each by a rotation about a model-space axis taken into the bone's frame.
// Chain bones outside the store are skipped.
//
// Blueprint: the primary and secondary chains are enumerated parameter lists
// (two digits) whose entry values are bone indices; an entry E reads its
// weights from E".Weight" and E".H", ".R", ".L", ".V", ".U", ".D" (right = R,
// else H, else Weight; left = L, else H, else Weight; up = U, else V, else
// Weight; down = D, else V, else Weight), degrees. Each chain's weights are
// then divided by their totals (0 when a total is not above 0); the limits
// keep the authored values, in radians.
//
// Threads: built on the main thread at start-up; read-only afterwards, read
// by the workers that update the instances.
#include "Tolva/Independent/Animation/Tolva_Animation_BoneDataModifier.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include <unordered_map>
#include <vector>

class Tolva_Hierarchy_Skin;
class Tolva_Hierarchy_Tween;

class Tolva_Animation_PoseTemplate
{
public:
    static constexpr unsigned int kuBlueprintType = 0xDA1A440Bu;
    static constexpr unsigned int kuPrimaryChainHash = 0xAB2296CAu;
    static constexpr unsigned int kuSecondaryChainHash = 0xCEAF22ADu;
    static constexpr unsigned int kuLimitedDistributionHash = 0xC7203C8Fu;
    static constexpr unsigned int kuHeadingFromChainHash = 0xB4420AA4u;
    static constexpr unsigned int kuPrimaryMarkerHash = 0x61ECF4BCu;
    static constexpr unsigned int kuSecondaryMarkerHash = 0xD48613DFu;
    // Angles below this (radians) turn nothing.
    static constexpr float kfDeadZone = 0.001f;

    struct BoneInfo
    {
        int m_iBone = -1;
        // Shares of the chain's angle (normalised).
        float m_fRight = 0.0f, m_fLeft = 0.0f, m_fUp = 0.0f, m_fDown = 0.0f;
        // Radians.
        float m_fRightLimit = 0.0f, m_fLeftLimit = 0.0f, m_fUpLimit = 0.0f, m_fDownLimit = 0.0f;
    };
    enum AxisKind : int
    {
        AXIS_YAW = 0,
        AXIS_PITCH = 1,
    };

    // Once the common data has loaded: a template for every blueprint of the
    // type (the first of a hash wins).
    static void InitialiseFromBlueprints();
    // A new empty template; null when the hash has one.
    static Tolva_Animation_PoseTemplate* AddTemplate(unsigned int uHash);
    // Null when unknown.
    static Tolva_Animation_PoseTemplate* GetTemplate(unsigned int uHash);
    static void ClearTemplates();

    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint);
    // Angle triples: pitch x, yaw y, roll z (not used), radians.
    void UpdateBoneData(Tolva_Hierarchy_Skin const* pxSkin, Tolva_Hierarchy_Tween* pxTween, Tolva_Euler_3 const& rxPrimary,
                        Tolva_Euler_3 const& rxSecondary, float fWeight) const;
    void ApplyOrientation(Tolva_Hierarchy_Skin const& rxSkin, Tolva_Hierarchy_Tween& rxTween, std::vector<BoneInfo> const& raxChain,
                          Tolva_Vector_3 const& rxAxis, float fAngle, AxisKind eKind, float fWeight) const;

    bool IsMarkerMode() const { return m_uPrimaryMarkerHash != 0 || m_uSecondaryMarkerHash != 0; }

    std::vector<BoneInfo> m_axPrimaryChain;
    std::vector<BoneInfo> m_axSecondaryChain;
    bool m_bLimitedDistribution = false;
    bool m_bHeadingFromChain = false;
    unsigned int m_uPrimaryMarkerHash = 0;
    unsigned int m_uSecondaryMarkerHash = 0;

private:
    void ApplyMarker(Tolva_Hierarchy_Skin const& rxSkin, Tolva_Hierarchy_Tween& rxTween, std::vector<BoneInfo> const& raxChain,
                     unsigned int uMarkerHash, Tolva_Euler_3 const& rxAngles, float fWeight) const;

    static std::unordered_map<unsigned int, Tolva_Animation_PoseTemplate> s_xTemplateCollection;
};

// Reads one chain of a template from its blueprint's enumerated list.
class Tolva_Blueprint_BoneID_Enumerator : public Tolva_Blueprint_ParameterEnumerator_ByHash
{
public:
    Tolva_Blueprint_BoneID_Enumerator(Tolva_Blueprint const& rxBlueprint, std::vector<Tolva_Animation_PoseTemplate::BoneInfo>& raxChain)
        : m_rxBlueprint(rxBlueprint), m_raxChain(raxChain)
    {
    }
    bool Enumerate(unsigned int uIndex, unsigned int uEntryHash, Tolva_Value const& rxValue) override;
    void EndEnumeration(bool bSuccess) override;

private:
    float ReadWeight(unsigned int uHash, bool& rbFound) const;

    Tolva_Blueprint const& m_rxBlueprint;
    std::vector<Tolva_Animation_PoseTemplate::BoneInfo>& m_raxChain;
    float m_afTotals[4] = {};
};

// A pose template on an instance's bones after they are mixed, with its own
// two angle triples (written directly by the code that aims).
class Tolva_Animation_PoseModifier : public Tolva_Animation_BoneDataModifier
{
public:
    Tolva_Animation_PoseModifier(Tolva_Animation* pxAnimation, unsigned int uTimersValue, unsigned int uBoneDataValue,
                                 unsigned int uTemplateHash);
    void ResetAllOrientations()
    {
        m_xPrimary = Tolva_Euler_3();
        m_xSecondary = Tolva_Euler_3();
    }
    void UpdateBoneData(int iFirst, int iLast) override;
    Tolva_Animation_PoseTemplate const* GetTemplate() const { return m_pxTemplate; }

    Tolva_Euler_3 m_xPrimary;
    Tolva_Euler_3 m_xSecondary;

private:
    Tolva_Animation_PoseTemplate const* m_pxTemplate;
};
