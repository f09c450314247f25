#pragma once
// ZT_HUD_ScopeAid_Neighbours: what the scope aid asks of the world around
// it: the player's aim and switches, the modelled shot, the entities it may
// choose, line tests, the screen and its widgets. Installable; the default
// answers from the built systems (ZT_HUD_ScopeAid_WorldAnswers.cpp: the
// local player's actor and switches, the in-game scope page, the hands'
// firearm modelling the shot, the client entities, the engine's line tests,
// the game mode, the mission, the clock, the targets' line-of-sight bounds,
// the in-game front end's stored widgets) and neutrally otherwise: no
// special vehicles, damageable container parts or actor tags are found.
// Tests install a fake.
//
//   ZT_HUD_ScopeAid_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_Ballistics_ScopeAidNodeHandler;

class ZT_HUD_ScopeAid_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr float kfNoHit = 1e30f;

    virtual ~ZT_HUD_ScopeAid_Neighbours() = default;
    static ZT_HUD_ScopeAid_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_ScopeAid_Neighbours* pxNeighbours);

    // The local player's client actor, its camera and the switches the aid
    // reads each frame. Directions need not be unit length.
    struct Player
    {
        unsigned int uGuid = kuNoGuid;
        Tolva_Vector_3 xCamera;
        Tolva_Vector_3 xAim;
        bool bRagdoll = false;
        bool bActive = true;
        bool bAimingThroughScope = false;
        bool bScopePageOpen = false;
        bool bRenderSystemEnabled = true;     // render system 19
        bool bDifficultyAllowsAssist = false; // "Difficulty.CanEnableTargetAssist"
        bool bAimAssistOption = false;        // "Frontend.Options.Game.AimAssist"
        bool bAimAssistSetting = false;       // "ZT.Settings.AimAssist"
        bool bHasHeartRateHandler = false;
        bool bHoldingBreath = false;          // the heart-rate handler's empty lung
        bool bScopeRecoiling = false;
        bool bHasCurrentItem = false;
    };
    // False without a local player's actor.
    virtual bool GetPlayer(Player& rxPlayer);

    // What the modelled shot delivers.
    struct Shot
    {
        Tolva_Vector_3 xFarPoint;
        Tolva_Vector_3 xImpactPoint;
        Tolva_Vector_3 xAlternativePoint;
        unsigned int uEntityHit = kuNoGuid;
        unsigned int uPartHash = 0;
        float fResistance = 0.0f;
        bool bAlternative = false;
        bool bImpact = false;
        bool bEntityHit = false;
        bool bBodyHit = false;
    };
    // Models the current weapon's shot with no extra time through the
    // handler (its target plane already set) and reads its results.
    virtual void ModelShot(ZT_Ballistics_ScopeAidNodeHandler& rxHandler, bool bOldSystem, Shot& rxShot);

    enum class Kind : unsigned char
    {
        None,
        Actor,
        Vehicle,
        Container,
        Trap,
        Other
    };
    struct Entity
    {
        Kind eKind = Kind::None;
        Tolva_Vector_3 xPosition;
        float fHealth = 0.0f;
        bool bPlayerMayDamage = false;   // allegiance allows the player to damage it
        bool bRidesVehicle = false;      // a living actor whose passenger type is not 63
        unsigned int uVehicleType = 0;
        unsigned int uBlueprint = 0;
        bool bDamageableContainer = false;
        float fShootingRangeTime = 0.0f; // a container's shooting-range target time
    };
    // The client entity of the guid (physical object, else container); false
    // when there is none.
    virtual bool GetEntity(unsigned int uGuid, Entity& rxEntity);
    virtual bool IsContainerDamageableAtPart(unsigned int uGuid, unsigned int uPartHash);
    // The vehicle has the part as a weak spot that is not destroyed.
    virtual bool HasIntactWeakSpot(unsigned int uGuid, unsigned int uPartHash);

    // The special vehicles' list (anti-grav kinds), in list order.
    struct SpecialVehicle
    {
        unsigned int uGuid = kuNoGuid;
        unsigned int uEntityClass = 0;
        unsigned int uBlueprint = 0;
        Tolva_Vector_3 xCentre;
        float fRadius = 0.0f;
        bool bHasVehicleData = false;
        bool bSpecialState = false;
    };
    virtual unsigned int GetSpecialVehicles(SpecialVehicle const*& rpxList);

    struct Ray
    {
        Tolva_Vector_3 xOrigin;
        Tolva_Vector_3 xDirection;   // unit
        float fLength = 0.0f;
        unsigned int uIgnoreGuid = kuNoGuid;
        unsigned int uFlags = 0;
    };
    struct Hit
    {
        float fDistance = kfNoHit;
        unsigned int uEntity = kuNoGuid;
        bool bMeshIgnoredForDamage = false;
    };
    // Each answers whether it hit and fills the nearest hit.
    virtual bool TestEnvironment(Ray const& rxRay, Hit& rxHit);
    virtual bool TestEntities(Ray const& rxRay, Hit& rxHit);
    // An actor tag (kind 1) is on the entity.
    virtual bool HasActorTag(unsigned int uGuid);

    virtual bool GameModeSupportsScopeAidTargeting();
    virtual unsigned int GetBaseMissionHash();

    // The entity's box around its centre along its orientation axes: a
    // container's instance bounds, else the entity's bounds or its
    // controlling physics object's broad-phase box (a vehicle target's own
    // shape box when it has one).
    struct Box
    {
        Tolva_Vector_3 xCentre;
        Tolva_Vector_3 xHalfExtents;
        Tolva_Vector_3 axAxes[3] = {Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f),
                                    Tolva_Vector_3(0.0f, 0.0f, 1.0f)};
    };
    virtual bool GetTargetBox(unsigned int uGuid, bool bContainer, bool bVehicleTarget, Box& rxBox);
    // Pixels, y down.
    virtual Tolva_Vector_2 ProjectToScreen(Tolva_Vector_3 const& rxWorld);

    // The marker clamped to its reference frame; false when the marker image
    // or the frame is missing.
    virtual bool ClampMarker(Tolva_Vector_3 const& rxWorld, ZT_Maths::ScreenClamp& rxClamp);
    virtual Tolva_Vector_2 GetMarkerImageSize();
    virtual void DrawMarker(float fX, float fY);
    // Corner 0-3 (top-left, top-right, bottom-left, bottom-right).
    virtual void DrawCorner(unsigned int uCorner, float fX, float fY, float fHalfSize);
    virtual void RenderScopeHitIndicators();
    virtual float GetViewportHeight();
    virtual float GetStereoOffset();
    virtual float GetGameTimeStep();
};
