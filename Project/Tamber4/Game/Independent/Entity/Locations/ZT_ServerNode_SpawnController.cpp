/*
 * Adds co-operative limits and a respawn delay to the engine's spawn controller, then builds the
 * infantry controller on top. Both parts share m_xTuning: the limit getters and setters, the
 * respawn timer and the record all go through it. A spawn is described either by
 * FillEntityCreationData, which picks an entry and then a spawn point, or by
 * FillEntityCreationDataFromMsg, which relies on HandleMessage having stored the message's game
 * fields first. Squad and anchor guids are only held here; the spawn point reads them when it sets
 * up the new actor.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SpawnController.h"

#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnPoint.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <vector>

Tolva_EntityHashTable<ZT_ServerNode_SpawnController> ZT_ServerNode_SpawnController::s_xList(8);

ZT_ServerNode_SpawnControllerCommon::ZT_ServerNode_SpawnControllerCommon(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerNode_SpawnController(usClassID, uGuid)
{
    // The respawn timer is counted down in Update, so the node has to be on the updateable list.
    AddToUpdateableList();
}

int ZT_ServerNode_SpawnControllerCommon::GetMaxInPlay() const
{
    // The co-op value replaces the engine's limit outright and the two are never combined: with 4
    // in the engine and 6 here, the answer is 6 while UseCoopParams() holds and 4 otherwise.
    return UseCoopParams() ? m_xTuning.iCoopMaxInPlay : Tolva_ServerNode_SpawnController::GetMaxInPlay();
}

int ZT_ServerNode_SpawnControllerCommon::GetNumToSpawnInWave() const
{
    return UseCoopParams() ? m_xTuning.iCoopNumToSpawnInWave : Tolva_ServerNode_SpawnController::GetNumToSpawnInWave();
}

int ZT_ServerNode_SpawnControllerCommon::GetMaxToSpawn() const
{
    return UseCoopParams() ? m_xTuning.iCoopMaxToSpawn : Tolva_ServerNode_SpawnController::GetMaxToSpawn();
}

void ZT_ServerNode_SpawnControllerCommon::SetMaxInPlay(int iLimit)
{
    // Writes the limit that GetMaxInPlay currently reads; the other one keeps its value and shows
    // again when UseCoopParams() changes.
    if (UseCoopParams())
        m_xTuning.iCoopMaxInPlay = iLimit;
    else
        Tolva_ServerNode_SpawnController::SetMaxInPlay(iLimit);
}

void ZT_ServerNode_SpawnControllerCommon::SetMaxToSpawn(int iLimit)
{
    if (UseCoopParams())
        m_xTuning.iCoopMaxToSpawn = iLimit;
    else
        Tolva_ServerNode_SpawnController::SetMaxToSpawn(iLimit);
}

void ZT_ServerNode_SpawnControllerCommon::SetCoopParams(int iMaxInPlay, int iMaxToSpawn, int iNumInWave, bool bUse)
{
    // Values are stored as given, without a range check.
    m_xTuning.iCoopMaxInPlay = iMaxInPlay;
    m_xTuning.iCoopMaxToSpawn = iMaxToSpawn;
    m_xTuning.iCoopNumToSpawnInWave = iNumInWave;
    m_xTuning.bUseCoopParams = bUse;
}

void ZT_ServerNode_SpawnControllerCommon::Update()
{
    // The engine's update comes before the countdown, so a readiness test made inside it sees the
    // timer as the previous update left it. The timer is not stopped at zero: 0.05 less a step of
    // 0.1 gives -0.05, which IsReadyToSpawn accepts as run out.
    Tolva_ServerNode_SpawnController::Update();
    // The timer runs while another spawn may come; at the limit it holds.
    if (IsBelowSpawnLimit())
        m_xTuning.fRespawnTimer -= Tolva_Timers::GetGameTime();
}

bool ZT_ServerNode_SpawnControllerCommon::IsReadyToSpawn() const
{
    // Below the in-play limit the engine decides; at or past it the respawn
    // delay must have run out as well.
    if (static_cast<long long>(GetNumInPlay()) < GetMaxInPlay())
        return Tolva_ServerNode_SpawnController::IsReadyToSpawn();
    // With a limit of 3 and 3 in play, a timer at 1.2 holds the spawn back until it reaches 0 or
    // less; with 2 in play the timer is not looked at. The count is widened above so that a
    // negative limit compares as a negative number.
    return IsBelowSpawnLimit() && m_xTuning.fRespawnTimer <= 0.0f;
}

void ZT_ServerNode_SpawnControllerCommon::UpdateDataAfterSpawn(Tolva_Entity_Server& rxSpawned)
{
    Tolva_ServerNode_SpawnController::UpdateDataAfterSpawn(rxSpawned);
    // Drawn after spawns below the in-play limit too, so the delay is already running when the
    // limit is reached.
    m_xTuning.DrawRespawnDelay();
}

ZT_ServerNode_SpawnController::ZT_ServerNode_SpawnController(unsigned int uGuid) : ZT_ServerNode_SpawnControllerCommon(kusClassID, uGuid)
{
    // Entered here and erased in the destructor, so the list holds live controllers only; the
    // spawn point looks controllers up in it by guid.
    s_xList.AddEntity(this);
}

ZT_ServerNode_SpawnController::~ZT_ServerNode_SpawnController() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerNode_SpawnController::Create(unsigned int uGuid) { return new ZT_ServerNode_SpawnController(uGuid); }

// The flag alone is not enough: outside a co-operative game the engine's limits stay in force even
// when a record sets it.
bool ZT_ServerNode_SpawnController::UseCoopParams() const { return m_xTuning.bUseCoopParams && ZT_Multiplayer_Game::IsCOOPGame(); }

bool ZT_ServerNode_SpawnController::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (pxMessage->usMsgID == kusMsgForwardToInPlay)
    {
        // A copy of the guids: a receiver may leave play while the copies go out.
        std::vector<unsigned int> xInPlay(GetNumInPlay());
        for (unsigned int u = 0; u < xInPlay.size(); ++u)
            xInPlay[u] = GetInPlayGuid(u);
        // The controller's own guid is passed over, as a copy sent to itself would reach this
        // branch and be forwarded again.
        for (unsigned int const uGuid : xInPlay)
            if (uGuid != GetGuid())
                Tolva_Network::Forward(pxMessage, uGuid, GetGuid(), false, true);
        return true;
    }
    // The extras must be stored before the engine handles the message, because
    // FillEntityCreationDataFromMsg takes them from m_xMessageExtras. A false result ends the
    // message here as handled.
    if (!ZT_Spawning::KeepSpawnExtras(pxMessage, m_xMessageExtras))
        return true;
    return Tolva_ServerNode_SpawnController::HandleMessage(pxMessage);
}

bool ZT_ServerNode_SpawnController::FillEntityCreationData(Tolva_SpawnEntityCreationData& rxData)
{
    rxData.m_pxSpawner = this;
    Tolva_SpawnTypeBlueprintAndWeight const* const pxChosen = ChooseBlueprintType();
    if (!pxChosen)
        return false;
    rxData.TakeEntry(*pxChosen);
    // The kind hash guards the cast below: an entry of another kind lacks the two game fields, and
    // the data then keeps the values it had.
    if (ZT_SpawnEntityCreationData* const pxGame = ZT_SpawnEntityCreationData::From(&rxData);
        pxGame && pxChosen->GetKindHash() == ZT_SpawnTypeBlueprintAndWeight::kuKindHash)
    {
        auto const& rxEntry = static_cast<ZT_SpawnTypeBlueprintAndWeight const&>(*pxChosen);
        pxGame->m_xStartAlertState = rxEntry.m_xStartAlertState;
        pxGame->m_bSpawnFlag = rxEntry.m_bSpawnFlag;
    }
    // Points are scored for the blueprint just chosen, so the entry has to be taken before this
    // call, and ChooseSpawner has to follow it.
    if (!PickFunctorAndScoreSpawnPoints(rxData.m_uBlueprintHash))
        return false;
    rxData.m_pxSpawnPoint = ChooseSpawner();
    return rxData.m_pxSpawnPoint != nullptr;
}

bool ZT_ServerNode_SpawnController::FillEntityCreationDataFromMsg(Tolva_Message_Spawn const& rxMessage, Tolva_SpawnEntityCreationData& rxData)
{
    if (!Tolva_ServerNode_SpawnController::FillEntityCreationDataFromMsg(rxMessage, rxData))
        return false;
    if (ZT_SpawnEntityCreationData* const pxGame = ZT_SpawnEntityCreationData::From(&rxData))
    {
        pxGame->m_xStartAlertState = ZT_Spawning::MakeAlertState(m_xMessageExtras.iStartAlertState);
        pxGame->m_bSpawnFlag = m_xMessageExtras.bSpawnFlag;
    }
    return true;
}

bool ZT_ServerNode_SpawnController::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // Version 0: the engine's record alone.
    unsigned int uVersion = 0;
    if (!ZT_Spawning::ReadGameVersion(rxStream, uVersion) || !Tolva_ServerNode_SpawnController::ReadFromChunkStream(rxStream))
        return false;
    // Version 1000 and versions above the current one still load: the engine's part is taken and
    // the game fields keep their present values.
    if (uVersion < 1001 || uVersion > kuRecordVersion)
        return true;
    // Fields are read into copies, so a record cut short leaves the members of this class
    // unchanged, although the engine's part has already been read.
    unsigned int uSquad = m_uSquadGuid, uAnchor = m_uAnchorPointGuid;
    ZT_SpawnControllerTuning xTuning = m_xTuning;
    Tolva_RecordReader xIn(rxStream);
    bool bOk = xIn.Read(uSquad);
    // Each version appends to the one before, so these steps must keep the order of
    // WriteToChunkStream. A 1002 record, for example, yields squad and anchor and stops there.
    if (uVersion >= 1002)
        bOk = bOk && xIn.Read(uAnchor);
    if (uVersion >= 1003)
        bOk = bOk && xIn.Read(xTuning.iCoopMaxInPlay) && xIn.Read(xTuning.iCoopMaxToSpawn);
    // A 1003 record holds co-op limits but no flag, so the flag is set for it; the number per wave
    // keeps its present value.
    if (uVersion == 1003)
        xTuning.bUseCoopParams = true;
    if (uVersion >= 1004)
        bOk = bOk && xIn.Read(xTuning.iCoopNumToSpawnInWave) && xIn.ReadBool(xTuning.bUseCoopParams);
    if (uVersion >= 1005)
        bOk = bOk && xTuning.ReadDelays(xIn);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Spawn controller %u record %u: cut short in its game fields", GetGuid(), uVersion);
        return false;
    }
    m_uSquadGuid = uSquad;
    m_uAnchorPointGuid = uAnchor;
    m_xTuning = xTuning;
    return true;
}

void ZT_ServerNode_SpawnController::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version word goes ahead of the engine's record because ReadGameVersion runs first on
    // load. A new field belongs at the end, with a higher version and its own step in the reader.
    rxStream << kuRecordVersion;
    Tolva_ServerNode_SpawnController::WriteToChunkStream(rxStream);
    rxStream << m_uSquadGuid << m_uAnchorPointGuid << m_xTuning.iCoopMaxInPlay << m_xTuning.iCoopMaxToSpawn
             << m_xTuning.iCoopNumToSpawnInWave << m_xTuning.bUseCoopParams;
    m_xTuning.WriteDelays(rxStream);
}
