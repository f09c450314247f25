#pragma once
// Test networks of gamescene nodes and splines: each part is made active and
// kept in the caller's list (freed with it); a spline joins its start node's
// links and is selectable.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"

#include <memory>
#include <vector>

namespace ZT_GamesceneTestNetwork
{
using Nodes = std::vector<std::unique_ptr<ZT_ServerNode_GS2Node>>;
using Splines = std::vector<std::unique_ptr<ZT_ServerNode_GS2Spline>>;

inline ZT_ServerNode_GS2Node* AddNode(Nodes& rxNodes, unsigned int uGuid, Tolva_Vector_3 const& rxAt)
{
    auto& rxNode = rxNodes.emplace_back(std::make_unique<ZT_ServerNode_GS2Node>(ZT_ServerNode_GS2Node::kusClassID, uGuid));
    rxNode->SetEntityActive(true);
    rxNode->SetPosition(rxAt);
    return rxNode.get();
}

inline ZT_ServerNode_GS2Spline* AddLink(Splines& rxSplines, unsigned int uGuid, ZT_ServerNode_GS2Node* pxFrom, ZT_ServerNode_GS2Node* pxTo)
{
    auto& rxSpline = rxSplines.emplace_back(std::make_unique<ZT_ServerNode_GS2Spline>(ZT_ServerNode_GS2Spline::kusClassID, uGuid));
    rxSpline->SetStartNodeGuid(pxFrom->GetGuid());
    rxSpline->SetEndNodeGuid(pxTo->GetGuid());
    rxSpline->SetSelectable(true);
    rxSpline->SetEntityActive(true);
    std::vector<unsigned int> auLinks;
    for (unsigned int u = 0; u < pxFrom->GetNumLinks(); ++u)
        auLinks.push_back(pxFrom->GetLinkGuid(u));
    auLinks.push_back(uGuid);
    pxFrom->SetLinks(auLinks.data(), static_cast<unsigned int>(auLinks.size()));
    return rxSpline.get();
}
}  // namespace ZT_GamesceneTestNetwork
