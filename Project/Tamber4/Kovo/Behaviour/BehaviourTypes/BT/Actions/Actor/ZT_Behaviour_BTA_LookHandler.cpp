/*
 * Ties a look-processing job to the handler's life and carries the look record through saved
 * games. Activation replaces the job and destruction removes it. The job pointer counts only
 * together with the AI session number stored beside it, so removal and GetLookAgent both compare
 * that number with the current session before using the pointer.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LookHandler.h"

#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_LookProcessing.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

static_assert(sizeof(ZT_Behaviour_BTA_LookHandler) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

ZT_Behaviour_BTA_LookHandler::~ZT_Behaviour_BTA_LookHandler() { RemoveLookAgent(); }

void ZT_Behaviour_BTA_LookHandler::RemoveLookAgent()
{
    // The AI system's shut-down deleted the jobs of its session.
    if (m_pxLookAgent && m_uLookAgentSession == Kovo_Project_System::GetSession())
        Kovo_Project_System::RemoveAgent(m_pxLookAgent);
    // Cleared in either case, so a repeated call does nothing.
    m_pxLookAgent = nullptr;
}

// Overwrites the pointer without removing a job already held, so RemoveLookAgent has to run first,
// as it does in Activate.
void ZT_Behaviour_BTA_LookHandler::SetLookAgent(ZT_Agent_LookProcessing* pxAgent)
{
    m_pxLookAgent = pxAgent;
    m_uLookAgentSession = Kovo_Project_System::GetSession();
}

// A job set in session 3 reads as null once session 4 runs, even though the pointer itself has not
// been cleared.
ZT_Agent_LookProcessing* ZT_Behaviour_BTA_LookHandler::GetLookAgent() const
{
    return m_uLookAgentSession == Kovo_Project_System::GetSession() ? m_pxLookAgent : nullptr;
}

bool ZT_Behaviour_BTA_LookHandler::Activate()
{
    bool const bActivated = Kovo_Behaviour_BTA_Base::Activate();
    RemoveLookAgent();
    // The job is made whatever the base activation returned. If AddAgent refuses it, it still
    // belongs to this method and is deleted here; after a failed allocation the delete acts on
    // null, which does nothing. The handler then goes on without a job.
    auto* const pxAgent = new (std::nothrow) ZT_Agent_LookProcessing(GetBrain().GetOwnerGuid());
    if (pxAgent && Kovo_Project_System::AddAgent(pxAgent))
        SetLookAgent(pxAgent);
    else
        delete pxAgent;
    return bActivated;
}

bool ZT_Behaviour_BTA_LookHandler::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    if (uVersion < kuOldestVersion || uVersion > kuVersion)
    {
        Tolva_CommandConsole::Printf("Look handler record: version %u is not read (%u to %u)\n", uVersion, kuOldestVersion,
                                     kuVersion);
        return true;
    }
    if (!Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream))
        return false;
    // These defaults decide what a version 1000 record leaves behind: update state and looking at
    // become 0, while the timers, direction and sequence flag keep their present values.
    unsigned int uUpdateState = 0;
    unsigned int uLookingAt = LOOKING_FORWARD;
    float fRouteLookTimer = m_fRouteLookTimer;
    Tolva_Vector_3 xLookDirection = m_xLookDirection;
    bool bSequence = m_bSequence;
    float fSequenceTimer = m_fSequenceTimer;
    float fSideTimer = m_fSideTimer;
    if (uVersion >= 1001)
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uSide = 0;
        // The reads follow the order of WriteToChunkStream and stop at the first that fails. A
        // 1001 record ends at the side timer, so the last word is asked for only from 1002 on.
        if (!xIn.Read(uUpdateState) || !xIn.Read(fRouteLookTimer) || !xIn.Read(xLookDirection) || !xIn.Read(uLookingAt) ||
            !xIn.ReadBool(bSequence) || !xIn.Read(fSequenceTimer) || !xIn.Read(fSideTimer) ||
            (uVersion >= 1002 && !xIn.Read(uSide)))
            return false;
    }
    // Members change only from here, after every read has succeeded.
    m_uUpdateState = uUpdateState;
    m_fRouteLookTimer = fRouteLookTimer;
    m_xLookDirection = xLookDirection;
    m_eLookingAt = static_cast<CurrentLookingAt>(uLookingAt);
    m_bSequence = bSequence;
    m_fSequenceTimer = fSequenceTimer;
    m_fSideTimer = fSideTimer;
    m_xHead.UpdateTimer(1.0f);
    return true;
}

void ZT_Behaviour_BTA_LookHandler::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuVersion);
    rxStream << m_uUpdateState << m_fRouteLookTimer << m_xLookDirection.x << m_xLookDirection.y << m_xLookDirection.z
             << static_cast<unsigned int>(m_eLookingAt) << m_bSequence << m_fSequenceTimer << m_fSideTimer << m_uSide;
}
