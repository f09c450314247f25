#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"

#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

#include <atomic>

namespace ZT_Behaviour_Movement_Local
{
namespace
{
std::atomic<unsigned int> s_uNumPathsStarted{0};
} // namespace
} // namespace ZT_Behaviour_Movement_Local

ZT_Behaviour_Movement::ZT_Behaviour_Movement(Kovo_Brain& rxBrain) : Base(rxBrain)
{
    SetArrivalRange(kfArrivalRange);
}

ZT_Behaviour_Movement::~ZT_Behaviour_Movement() = default;

Kovo_Project_Brain& ZT_Behaviour_Movement::GetActorBrain() const { return static_cast<Kovo_Project_Brain&>(GetBrain()); }

unsigned int ZT_Behaviour_Movement::GetNumPathsStarted() { return ZT_Behaviour_Movement_Local::s_uNumPathsStarted.load(); }

bool ZT_Behaviour_Movement::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) { return Base::ReadFromChunkStream(rxStream); }
void ZT_Behaviour_Movement::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { Base::WriteToChunkStream(rxStream); }
bool ZT_Behaviour_Movement::Activate() { return Base::Activate(); }
void ZT_Behaviour_Movement::Deactivate() { Base::Deactivate(); }
void ZT_Behaviour_Movement::Pause() { Base::Pause(); }
void ZT_Behaviour_Movement::ThreadedUpdate(float fTimeStep) { Base::ThreadedUpdate(fTimeStep); }
bool ZT_Behaviour_Movement::FindPathToWithOri(Tolva_Vector_3 const& xTarget, Tolva_Matrix_3x3 const& xOrientation, bool bStrip)
{
    return Base::FindPathToWithOri(xTarget, xOrientation, bStrip);
}
int ZT_Behaviour_Movement::AsynchFindPathTo(Tolva_Vector_3 const& xTarget, bool bStrip) { return Base::AsynchFindPathTo(xTarget, bStrip); }
int ZT_Behaviour_Movement::AsynchFindPathToWithOri(Tolva_Vector_3 const& xTarget, Tolva_Matrix_3x3 const&, bool bStrip)
{
    return Base::AsynchFindPathTo(xTarget, bStrip);
}
bool ZT_Behaviour_Movement::StartPathTraversal() { return Base::StartPathTraversal(); }
bool ZT_Behaviour_Movement::StopPathTraversal() { return Base::StopPathTraversal(); }
void ZT_Behaviour_Movement::OnPathChanged() {}
void ZT_Behaviour_Movement::CalculateIsAtFinalDestination() { Base::CalculateIsAtFinalDestination(); }
void ZT_Behaviour_Movement::GetPathfindStartPosition(Tolva_Vector_3& rxPosition) const { Base::GetPathfindStartPosition(rxPosition); }
Kovo_LinkTraverser* ZT_Behaviour_Movement::FindNextTraverser() { return Base::FindNextTraverser(); }
void ZT_Behaviour_Movement::StopPathTraversalDelayed() {}
void ZT_Behaviour_Movement::StopPathTraversalWithAnim() {}
void ZT_Behaviour_Movement::AttemptStartPathTraversal() {}
void ZT_Behaviour_Movement::AttemptStopPathTraversal() {}
void ZT_Behaviour_Movement::SetStopDirection(Tolva_Vector_3 const&) {}
void ZT_Behaviour_Movement::SetStopOrientation(Tolva_Matrix_3x3 const& rxOrientation)
{
    m_xStopOrientation = rxOrientation;
    m_bHasStopOrientation = true;
}
void ZT_Behaviour_Movement::SetStopLookPosition(Tolva_Vector_3 const&) {}
void ZT_Behaviour_Movement::SetStopOrientationWithViewDistance(float) {}
void ZT_Behaviour_Movement::SetStopOrientationWithViewDistance(Tolva_Vector_3 const&, float) {}
bool ZT_Behaviour_Movement::GetFinalPathDirection(Tolva_Vector_3&, bool) const { return false; }
void ZT_Behaviour_Movement::GetDestinationPosition(Tolva_Vector_3& rxPosition, bool) { rxPosition = Tolva_Vector_3{}; }
Tolva_Vector_3 ZT_Behaviour_Movement::GetNearestPointOnPath() const { return Tolva_Vector_3{}; }
bool ZT_Behaviour_Movement::IsFullyIdle() const { return m_iTraversalState == 0 && !m_bStartRequested; }
bool ZT_Behaviour_Movement::IsFacingIntendedDir(Tolva_Vector_3 const&) const { return true; }
bool ZT_Behaviour_Movement::IsInDesiredAnimationState() const { return true; }
void ZT_Behaviour_Movement::ClearBufferedLocks() {}
float ZT_Behaviour_Movement::DetermineLockSize() const { return 2.0f; }
int ZT_Behaviour_Movement::GetStandardUpdateState() const { return 0; }
void ZT_Behaviour_Movement::DrawStartVariation() {}
Tolva_Vector_3 ZT_Behaviour_Movement::LiftDestination(Tolva_Vector_3 const& rxTarget) { return rxTarget; }
bool ZT_Behaviour_Movement::NextTargetIsBehind() const { return false; }
bool ZT_Behaviour_Movement::ReadFields(Tolva_Chunk_Stream&, unsigned int) { return true; }
