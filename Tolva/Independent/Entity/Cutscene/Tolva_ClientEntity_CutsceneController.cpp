/*
 * Plays a cutscene on the client as messages direct. A first start message creates the object and
 * goes straight on to HandleMessage, where HandleStart checks the record and looks the cutscene up
 * by hash before Start sets it running. m_bPlaying and membership of the updateable list go on
 * together in Start and off together in StopPlaying; Update, Render and SetTexturePriority do
 * nothing while the flag is clear. The cutscene's own IsPlaying is a separate state that can turn
 * false by itself, and the next Update then brings m_bPlaying into line.
 */
#include "Tolva/Independent/Entity/Cutscene/Tolva_ClientEntity_CutsceneController.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"

#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Entity/Cutscene/Tolva_ServerEntity_CutsceneController.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <new>

using Tolva_ClientCutsceneController_Msg = Tolva_CutsceneController_Messages;

Tolva_ClientEntity_CutsceneController::Tolva_ClientEntity_CutsceneController(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_Entity_Renderable(usClassID, uGuid)
{
}

Tolva_ClientEntity_CutsceneController::~Tolva_ClientEntity_CutsceneController()
{
    // Only a run that Start began and that is still going is finished here; a cutscene this
    // controller merely found already playing is left alone.
    if (m_bBound && m_pxCutscene && m_bPlaying && m_pxCutscene->IsPlaying())
        m_pxCutscene->Finish();
    if (IsOnUpdateableList())
        RemoveFromUpdateableList();
}

// The controller is returned even when HandleMessage refuses the record or finds no cutscene. It
// then exists unbound and idle, and a later start message can still bind it.
Tolva_Entity* Tolva_ClientEntity_CutsceneController::CreateFromStartMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || (pxMessage->usMsgID != Tolva_ClientCutsceneController_Msg::kusMsgStart &&
                       pxMessage->usMsgID != Tolva_ClientCutsceneController_Msg::kusMsgStartProfiled))
        return nullptr;
    if (Tolva_Entity_Client::s_xList.FindEntity(pxMessage->uEntityGuid, false))
        return nullptr;
    Tolva_ClientEntity_CutsceneController* const pxController =
        new (std::nothrow) Tolva_ClientEntity_CutsceneController(Tolva_ClientCutsceneController_Msg::kusClassID, pxMessage->uEntityGuid);
    if (pxController)
        pxController->HandleMessage(pxMessage);
    return pxController;
}

bool Tolva_ClientEntity_CutsceneController::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case Tolva_ClientCutsceneController_Msg::kusMsgDeactivate:
        if (m_pxCutscene && m_pxCutscene->IsPlaying())
        {
            // StopPlaying follows at once, so Update never sees this ending as one the cutscene
            // reached by itself and does not notify the server half.
            m_pxCutscene->Finish();
            StopPlaying();
        }
        return true;
    case Tolva_ClientCutsceneController_Msg::kusMsgSetCamera:
    {
        unsigned int uHash = 0;
        // Read runs before the zero test because uHash holds the payload only once Read has
        // succeeded. Hash 0 leaves the current camera as it is.
        if (m_pxCutscene && m_pxCutscene->IsPlaying() &&
            Tolva_ClientCutsceneController_Msg::Read(pxMessage->pData, pxMessage->uDataSize, uHash) && uHash != 0)
            m_pxCutscene->SetActiveCameraByHash(uHash);
        return true;
    }
    case Tolva_ClientCutsceneController_Msg::kusMsgStart:
    case Tolva_ClientCutsceneController_Msg::kusMsgStartProfiled: return HandleStart(pxMessage);
    case Tolva_ClientCutsceneController_Msg::kusMsgIgnored: return true;
    case Tolva_ClientCutsceneController_Msg::kusMsgEventFlags:
    {
        unsigned int uFlags = 0;
        if (m_pxCutscene && Tolva_ClientCutsceneController_Msg::Read(pxMessage->pData, pxMessage->uDataSize, uFlags))
            m_pxCutscene->m_uEnabledEventFlags = uFlags;
        return true;
    }
    default: return Tolva_Entity_Renderable::HandleMessage(pxMessage);
    }
}

// Returns false only when no cutscene has the record's hash. Bad records and starts for a cutscene
// that is already playing count as handled, so they return true without effect.
bool Tolva_ClientEntity_CutsceneController::HandleStart(Tolva_Message const* pxMessage)
{
    Tolva_ClientCutsceneController_Msg::StartRecord xRecord;
    if (!Tolva_ClientCutsceneController_Msg::Read(pxMessage->pData, pxMessage->uDataSize, xRecord))
    {
        Tolva_CommandConsole::Printf("Cutscene controller %u: start message %u cut short (%u of 16 bytes)", GetGuid(),
                                     pxMessage->usMsgID, pxMessage->uDataSize);
        return true;
    }
    // Read checks only the size, so any bit pattern can arrive as the time. A NaN compares unequal
    // to 0 and would otherwise reach AdvanceToTime.
    if (!std::isfinite(xRecord.fStartTime))
    {
        Tolva_CommandConsole::Printf("Cutscene controller %u: start time is not a number; not started", GetGuid());
        return true;
    }
    // Binding happens once. A failed lookup leaves m_bBound false, so the next start message tries
    // again; after a success, later starts replay the same cutscene without another lookup.
    if (!m_bBound)
    {
        m_pxCutscene = Tolva_Cutscene_System::s_xHandler.GetCutsceneByHash(xRecord.uCutsceneHash);
        if (!m_pxCutscene)
            return false;
        m_bBound = true;
        m_uCutsceneHash = xRecord.uCutsceneHash;
    }
    if (!m_pxCutscene || m_pxCutscene->IsPlaying())
        return true;
    bool const bProfiled = pxMessage->usMsgID == Tolva_ClientCutsceneController_Msg::kusMsgStartProfiled;
    // A profiled run covers the cutscene from its beginning, whatever time the record carries.
    if (bProfiled)
        xRecord.fStartTime = 0.0f;
    Start(xRecord, bProfiled);
    return true;
}

// Needs a bound cutscene that is not playing; HandleStart checks both before calling.
void Tolva_ClientEntity_CutsceneController::Start(Tolva_CutsceneController_Messages::StartRecord const& rxStart, bool bProfiled)
{
    Tolva_Cutscene& rxCutscene = *m_pxCutscene;
    // Set ahead of the skip branch so that a skipped cutscene runs under the same event mask as a
    // played one.
    rxCutscene.m_uEnabledEventFlags = rxStart.uEnabledEventFlags;
    if (rxStart.ucFlags & Tolva_ClientCutsceneController_Msg::kucStartSkip)
    {
        // A skip leaves m_bPlaying clear and joins no list, so there is nothing for Update or
        // Render to do afterwards.
        rxCutscene.InitialiseAndSkip();
        return;
    }
    float const fTime = rxStart.fStartTime;
    bool const bJoin = (rxStart.ucFlags & Tolva_ClientCutsceneController_Msg::kucStartJoinInProgress) != 0;
    bool const bUseSoundTrack = rxCutscene.ShouldUseSoundTrackSetting();
    bool const bCameraDisabled = Tolva_Cutscene_System::IsCutsceneCameraDisabled();
    // With an end time of 30, joining at 45 meets this test and joining at 12 does not. An end
    // time of 0 or a looping cutscene never counts as over. Both settings were read above, before
    // being overridden, so that they can be put back.
    if (bJoin && rxCutscene.m_fEndTime != 0.0f && fTime >= rxCutscene.m_fEndTime && !rxCutscene.IsLooping())
    {
        rxCutscene.SetUseSoundTrack(false);
        Tolva_Cutscene_System::SetCutsceneCameraDisabled(true);
    }
    rxCutscene.Initialise(fTime == 0.0f);
    rxCutscene.SetProfiling(bProfiled);
    m_bPlaying = true;
    AddToUpdateableList();
    if (fTime != 0.0f)
    {
        // Messages are held back only while a joiner catches up. A timed start that is no join
        // still sends those it passes on the way.
        rxCutscene.m_bSuppressMessages = bJoin;
        rxCutscene.AdvanceToTime(fTime);
        rxCutscene.m_bSuppressMessages = false;
    }
    // The camera switch belongs to the whole cutscene system, so leaving it disabled would affect
    // other cutscenes too. When nothing was overridden, this writes back the values read above.
    if (bJoin)
    {
        rxCutscene.SetUseSoundTrack(bUseSoundTrack);
        Tolva_Cutscene_System::SetCutsceneCameraDisabled(bCameraDisabled);
    }
}

void Tolva_ClientEntity_CutsceneController::StopPlaying()
{
    m_bPlaying = false;
    if (IsOnUpdateableList())
        RemoveFromUpdateableList();
}

void Tolva_ClientEntity_CutsceneController::Update()
{
    if (!m_bPlaying || !m_pxCutscene)
        return;
    if (m_pxCutscene->IsPlaying())
    {
        m_pxCutscene->Update(-1.0f);
        return;
    }
    // Reached once per run, when the cutscene has stopped without a deactivate message. If a
    // server handler exists in this process, the server half is told now, so its playing flag does
    // not stay set until its next activation.
    StopPlaying();
    if (Tolva_Network::GetProjectServerMessageHandler())
        if (Tolva_ServerEntity_CutsceneController* const pxServer = Tolva_ServerEntity_CutsceneController::Find(GetGuid()))
            pxServer->UpdatePlayingFlag();
}

void Tolva_ClientEntity_CutsceneController::Render()
{
    // m_bPlaying stays set until the first Update after the cutscene stops, so the playback is
    // asked as well.
    if (m_bPlaying && m_pxCutscene && Tolva_Cutscene_Playback::Get().IsRunning(*m_pxCutscene))
        m_pxCutscene->Render();
}

void Tolva_ClientEntity_CutsceneController::SetTexturePriority()
{
    if (m_bPlaying && m_pxCutscene && Tolva_Cutscene_Playback::Get().IsRunning(*m_pxCutscene))
        m_pxCutscene->SetTexturePriority();
}

void Tolva_ClientEntity_CutsceneController::GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const
{
    rxBox = m_pxCutscene ? m_pxCutscene->GetCoarseBoundingBox() : Tolva_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}
