#pragma once
// Metal stand-in: what every encoder shares.
//
// Threads: one thread at a time per encoder (see MTL_CommandBuffer.h).
#include "StandIn/Foundation/NS_Object.h"
#include "StandIn/Metal/MTL_CommandKind.h"

namespace MTL
{
class CommandBuffer;
struct CommandLog;

class CommandEncoder : public NS::Object
{
public:
    void endEncoding();
    bool StandIn_IsEnded() const { return m_bEnded; }

protected:
    CommandEncoder(char const* szClass, CommandBuffer* pxBuffer, CommandLog* pxLog, int iIndex)
        : NS::Object(szClass), m_pxBuffer(pxBuffer), m_pxLog(pxLog), m_iIndex(iIndex)
    {
    }
    // False (and a report) once ended or when the buffer no longer records.
    // The words are the kind's operands in the order a .. g, p0, p1, fa, fb,
    // fc, viewport, scissor (only those the kind carries).
    template <CommandKind eKind, class... Words>
    bool Record(char const* szWhat, Words... auWords);
    CommandBuffer* m_pxBuffer;
    CommandLog* m_pxLog;  // the buffer's, or a parallel pass's render encoder's own
    int m_iIndex;
    bool m_bEnded = false;
    friend class CommandBuffer;
};
}  // namespace MTL
