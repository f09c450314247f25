#pragma once
// ZT_Animation_PlayerBodyRig: the body rig of a player-controlled actor. It
// picks stance settings (five "Player" blueprints read once at start-up),
// clamps the apparent aim to the player's limits, lets an incapacitated
// player's aim flip from one side of the body to the other when the aim
// crosses behind, blends the aim back over 0.1 s when the player starts
// aiming through optics, and decides when turn animations start and stop.
//
//   ZT_Animation_PlayerBodyRig::Initialise();   // common-initialisation thread
//   ZT_Animation_PlayerBodyRig xRig(rxActor);
//   xRig.Update(fGameTimeStep);
//
// Threads: Initialise on the common-initialisation thread; the rest on the
// main thread.
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig.h"

template <class T>
class Tolva_Graph;

class ZT_Animation_PlayerBodyRig final : public ZT_Animation_BodyRig
{
public:
    struct PlayerBodyRig_StanceData
    {
        Tolva_Graph<float> const* pxFlipCurve = nullptr;
        float fFlipDuration = 0.0f;
    };
    enum Stance : unsigned int
    {
        STANCE_STANDING = 0,
        STANCE_CROUCHING = 1,
        STANCE_PRONED = 2,
        STANCE_INCAPACITATED = 3,
        STANCE_MOVING = 4,
        STANCE_COUNT = 5,
    };
    struct YawControlZones
    {
        float fAimPitch = 0.0f;
        float fAimYaw = 0.0f;
        bool bPastLeft = false;
        bool bPastRight = false;
        bool bInside = false;
        bool bPastLeftNotBehind = false;
        bool bPastRightNotBehind = false;
        bool bBehind = false;
    };

    static constexpr ZT_BodyRig_Clamps s_xPlayerDefaultAimClamps{85.0f, 45.0f};
    static constexpr ZT_BodyRig_Clamps s_xPlayerIncapacitatedAimClamps{50.0f, 170.0f};
    static constexpr ZT_BodyRig_Clamps s_xPlayerAimOverLedgeClamps{50.0f, 65.0f};
    static constexpr unsigned int kauStanceBlueprintHashes[STANCE_COUNT] = {0x62A2BD3Du, 0xCE262D17u, 0x0E9C64F1u, 0x99AAF79Bu,
                                                                            0x0956B17Fu};
    static constexpr float kfResetTime = 0.1f;

    explicit ZT_Animation_PlayerBodyRig(ZT_ClientEntity_Actor& rxActor);

    // Fills the five stance records from their blueprints; nothing without
    // the blueprint type.
    static void Initialise();
    static PlayerBodyRig_StanceData const& GetStanceData(unsigned int uStance);
    // Tests and content tools set a record directly.
    static void SetStanceData(unsigned int uStance, PlayerBodyRig_StanceData const& rxData);

    ZT_BodyRig_Clamps GetAimClamps() const override;
    float GetFlipDuration() const;
    bool GetFlipEnabled() const { return GetFlipDuration() > 0.0f; }
    Tolva_Graph<float> const* GetFlipCurve() const { return m_pxStanceData ? m_pxStanceData->pxFlipCurve : nullptr; }
    static float GetFlipThresholdAngle() { return 5.0f; }
    float CalcFromGraphicCurve(float fX) const;
    PlayerBodyRig_StanceData const* GetCurrentStanceData() const { return m_pxStanceData; }
    bool IsResetInProgress() const { return m_bResetInProgress; }
    int GetPossibleTurnTypeForTest() const { return GetPossibleTurnType(); }
    bool ShouldInterruptTurnsForTest() const { return ShouldInterruptTurns(); }

protected:
    void UpdateAimAnims(float fTimeStep) override;
    int GetPossibleTurnType() const override;
    void CalculateIntendedTurnAngleLerped(float fGameTimeStep) override;
    bool ShouldInterruptTurns() const override;

private:
    YawControlZones GetZones() const;
    void RunFlipStateMachine(YawControlZones const& rxZones);
    float GetFlipYaw(YawControlZones const& rxZones, float fTimeStep);
    float ApplyReset(YawControlZones const& rxZones, float fFlipYaw, float fTimeStep);

    float m_fResetTime = 0.0f;
    bool m_bResetInProgress = false;
    PlayerBodyRig_StanceData const* m_pxStanceData = nullptr;
};
