/*
 * Gives the tree window a text snapshot of the node list, or no lines for any other model.
 */
#include "UFrmDecisionGraph.h"

#include "UCalcDescriptionNode.h"

namespace varnel {

void TFrmShowDecisionGraph::ShowModel(TObject* model, TDataVar*, TAnalysisGrid*, TObjectList*) {
  const auto* nodes = dynamic_cast<const TListeNode*>(model);
  Lines = nodes ? TreeText(*nodes) : std::vector<std::string>();
  Changed();
}

}  // namespace varnel
