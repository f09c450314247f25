// The melee's sequences on both actors, from the melee response: the
// victim's weapon idles, both layers let their sequences go, and attacker
// and victim each start the melee sequence with a melee record naming the
// other as partner. The attacker plays from the response's place (backed
// off a cover by its move tests' distance in cover); the victim stands
// ahead of it by the interaction blueprint's distance for the melee type,
// facing the attacker's way for a kill from behind or round a corner and
// facing it otherwise. A prone victim plays no sequence of its own. An
// attacker on a ledge or ladder traversal does not start the melee sequence:
// the traversal melee record continues its traversal instead; at a
// vault-ledge melee the attacker also takes the victim's collectibles.
//
// Threads: main thread (the actor's message handling).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <cmath>
#include <cstring>

namespace ZT_ClientEntity_Actor_MeleeSequences_Local
{
namespace
{
constexpr unsigned int kuInteractionType = 0x43563E73u;
constexpr unsigned int kuInteractionBlueprint = 0x090A20D2u;
constexpr unsigned int kuCornerForwardParam = 0xDB31DF27u;
constexpr unsigned int kuDefaultDistanceParam = 0xA2773AABu;
enum MeleeType : int
{
    kiBack = 2,
    kiCornerLeft = 4,
    kiCornerRight = 5,
    kiCover = 6,
    kiLedge = 7,
    kiVaultLedge = 8,
    kiFoliage = 9,
    kiProne = 10,
    kiCylinderLadder = 11,
};
// The traversal state of a melee played from a traversal.
constexpr int kiTraversalMelee = 20;

unsigned int ReadU32(unsigned char const* puc, unsigned int uOffset)
{
    unsigned int u = 0;
    std::memcpy(&u, puc + uOffset, 4);
    return u;
}

Tolva_Vector_3 ReadVector(unsigned char const* puc, unsigned int uOffset)
{
    float af[3];
    std::memcpy(af, puc + uOffset, sizeof af);
    return Tolva_Vector_3(af[0], af[1], af[2]);
}

bool IsFinite(Tolva_Vector_3 const& rx) { return std::isfinite(rx.x) && std::isfinite(rx.y) && std::isfinite(rx.z); }

// The interaction blueprint's distance parameter of the melee type.
unsigned int DistanceParameter(int iType)
{
    switch (iType)
    {
    case 2: return 0x47C7C77Bu;
    case 3: return 0xA2773AABu;
    case 4: case 5: return 0xDB31DF29u;
    case 6: return 0x43B735E5u;
    case 7: return 0xC90F34ABu;
    case 8: return 0x2770BD0Bu;
    case 9: return 0x01AC69FBu;
    case 10: return 0x0B6005ABu;
    case 11: return 0xCB8BFA8Cu;
    default: return kuDefaultDistanceParam;
    }
}

float InteractionFloat(unsigned int uParameter)
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuInteractionType, kuInteractionBlueprint);
    return pxBlueprint ? pxBlueprint->GetParameterAsFloat(uParameter, 1.0f) : 1.0f;
}

// The actor's layers let their sequence go for the melee's: the running
// one is asked to cancel, and one running with another waiting has the
// waiting one cleared and is aborted; the must-finish flag is dropped.
void ClearLayers(Tolva_Animation_Layer_Handler& rxLayer)
{
    rxLayer.RequestCancelSequence();
    if ((rxLayer.GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE) && rxLayer.GetFullBodyData().GetPendingSequence().IsPending())
    {
        rxLayer.ClearPendingSequence();
        rxLayer.AbortSequence();
    }
    rxLayer.SetFlags(rxLayer.GetFlags() & ~static_cast<unsigned int>(Tolva_Animation_Layer_Handler::FLAG_MUST_FINISH));
}

struct Melee
{
    Tolva_Vector_3 xAt;
    Tolva_Vector_3 xDirection;
    int iVariant = 0;
    int iType = 0;
    bool bNonLethal = false;
};

void StartMelee(ZT_ClientEntity_Actor& rxActor, Melee const& rxMelee, Tolva_Vector_3 const& rxAt, Tolva_Vector_3 const& rxFacing,
                unsigned int uPartner)
{
    ZT_AnimLayer_SequenceData_Melee xData;
    xData.m_xPosition = rxAt;
    xData.m_xDirection = rxFacing;
    xData.SetMeleeParams(rxMelee.iVariant, rxMelee.iType, rxMelee.bNonLethal);
    ZT_Animation_Layer_SequenceManager::SendStartSequenceMessage(rxActor.GetGuid(), ZT_ClientEntity_Actor::kuSequenceMelee, true, &xData,
                                                                 false, uPartner);
}

// The melee continuing the attacker's traversal: the traversal melee record
// (traversal state 20) with the melee and the victim as partner, handed to
// the move tests' continuation. It plays from the response's place; a
// ladder melee with a traversal attractor plays from the ladder's lower end
// with the ladder's target offset turned into the melee's facing.
void ContinueTraversal(ZT_ClientEntity_Actor& rxAttacker, Melee const& rxMelee, unsigned int uVictim)
{
    typedef ZT_Actor_MoveTestsHandler Handler;
    ZT_Actor_MoveTestsHandler_Neighbours::MoveRecord xRecord;
    xRecord.uClass = ZT_SEQUENCEDATA_OBSTACLETRAVERSAL_MELEE;
    xRecord.xPosition = rxMelee.xAt;
    xRecord.xDirection = rxMelee.xDirection;
    xRecord.eTraversalState = kiTraversalMelee;
    xRecord.uMovementSpeed = ZT_AnimLayer_SequenceData::kuSpeedUnchanged;
    xRecord.iMeleeType = rxMelee.iType;
    xRecord.iMeleeVariant = rxMelee.iVariant;
    xRecord.bMeleeFlag = rxMelee.bNonLethal;
    xRecord.uPartnerGuid = uVictim;
    int const iAttractor = rxAttacker.GetTraversalAttractor();
    Tolva_Attractor_Compiled const* const pxAttractor = iAttractor >= 0 ? Tolva_Attractor_System::GetAttractor(iAttractor) : nullptr;
    if (rxMelee.iType == kiCylinderLadder && pxAttractor)
    {
        Tolva_Vector_3 const xStart = pxAttractor->GetStart();
        Tolva_Vector_3 const xEnd = pxAttractor->GetEnd();
        int const iLadder = rxAttacker.GetLadderType() == ZT_LADDER_TILTED ? 1 : 0;
        Tolva_Vector_3 const xOffset =
            ZT_AnimLayer_SequenceData::FacingOf(rxMelee.xDirection).Rotate(Handler::GetTuning().axLadderTargetOffsets[iLadder]);
        xRecord.xPosition = (xStart.y >= xEnd.y ? xStart : xEnd) + xOffset;
    }
    Handler::RequestObstacleTraversalContinuation(rxAttacker, xRecord, true);
}

// Where the victim plays and which way it faces (heights are y down: a
// lower point has a larger y).
void PlaceVictim(Melee const& rxMelee, Tolva_Vector_3& rxAt, Tolva_Vector_3& rxFacing)
{
    typedef ZT_Actor_MoveTestsHandler Handler;
    float const k = InteractionFloat(DistanceParameter(rxMelee.iType));
    Tolva_Vector_3 const& d = rxMelee.xDirection;
    rxAt = rxMelee.xAt + d * k;
    rxFacing = d * -1.0f;
    switch (rxMelee.iType)
    {
    case kiBack:
        rxFacing = d;
        return;
    case kiCornerLeft:
    case kiCornerRight:
    {
        Tolva_Vector_3 const xUp(0.0f, rxMelee.iType == kiCornerLeft ? -1.0f : 1.0f, 0.0f);
        Tolva_Vector_3 xSide = d.Cross(xUp);
        float const fLength = xSide.Magnitude();
        xSide = fLength > 1e-6f ? xSide * (1.0f / fLength) : Tolva_Vector_3();
        rxAt = rxMelee.xAt + d * InteractionFloat(kuCornerForwardParam) + xSide * k;
        rxFacing = d;
        return;
    }
    case kiLedge:
        rxAt.y += Handler::GetTuning().xLedgePositionOffset.y;
        return;
    case kiVaultLedge:
        rxAt.y += Handler::GetTuning().xLedgePositionOffset.y - Handler::GetTuning().fMantleVaultHeight;
        return;
    case kiCylinderLadder:
        rxAt.y += Handler::GetTuning().afLadderTopExitDistances[0];
        return;
    default:
        return;
    }
}
}  // namespace
}  // namespace ZT_ClientEntity_Actor_MeleeSequences_Local

void ZT_ClientActor_MessageNeighbours::StartMeleeSequences(ZT_ClientEntity_Actor& rxAttacker, ZT_ClientEntity_Actor& rxVictim,
                                                           unsigned char const* pucResponse)
{
    using namespace ZT_ClientEntity_Actor_MeleeSequences_Local;
    if (!pucResponse)
        return;
    Melee xMelee;
    xMelee.xAt = ReadVector(pucResponse, 4);
    xMelee.xDirection = ReadVector(pucResponse, 16);
    xMelee.iVariant = static_cast<int>(ReadU32(pucResponse, 28));
    xMelee.iType = static_cast<int>(ReadU32(pucResponse, 32));
    xMelee.bNonLethal = pucResponse[36] != 0;
    if (!IsFinite(xMelee.xAt) || !IsFinite(xMelee.xDirection))
        return;
    ZT_Equipment_Interface& rxHands = rxVictim.GetEquipment(0);
    if (rxHands.Exists() && rxHands.IsCurrentFiring(false))
        rxHands.RequestWeaponIdle();
    Tolva_Animation_Layer_Handler* const pxAttackerLayers = rxAttacker.GetLayerHandler();
    Tolva_Animation_Layer_Handler* const pxVictimLayers = rxVictim.GetLayerHandler();
    if (!pxAttackerLayers || !pxVictimLayers)
        return;
    ClearLayers(*pxVictimLayers);
    if ((xMelee.iType == kiCover || xMelee.iType == kiFoliage) && rxAttacker.GetHandler(ZT_ClientActor_HandlerKind::MoveTests))
        xMelee.xAt = xMelee.xAt + rxAttacker.GetCoverNormal() * ZT_Actor_MoveTestsHandler::GetTuning().fDistanceInCover;
    unsigned int const uTraversal =
        rxAttacker.IsAIActor() ? ZT_ClientEntity_Actor::kuSequenceTraversalAI : ZT_ClientEntity_Actor::kuSequenceTraversalPlayer;
    bool const bOnTraversal = (xMelee.iType == kiLedge || xMelee.iType == kiVaultLedge || xMelee.iType == kiCylinderLadder) &&
                              rxAttacker.IsSequenceInProgress(uTraversal);
    // An attacker on a ledge or a ladder keeps its traversal sequence,
    // which the melee continues.
    if (bOnTraversal)
        ContinueTraversal(rxAttacker, xMelee, rxVictim.GetGuid());
    else
    {
        ClearLayers(*pxAttackerLayers);
        StartMelee(rxAttacker, xMelee, xMelee.xAt, xMelee.xDirection, rxVictim.GetGuid());
    }
    if (xMelee.iType == kiProne)
        return;
    Tolva_Vector_3 xAt;
    Tolva_Vector_3 xFacing;
    PlaceVictim(xMelee, xAt, xFacing);
    if (xMelee.iType == kiVaultLedge)
        rxAttacker.CollectCollectiblesFrom(rxVictim);
    StartMelee(rxVictim, xMelee, xAt, xFacing, rxAttacker.GetGuid());
}
