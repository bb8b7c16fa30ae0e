// The export of a tree as a PMML 4.2 TreeModel document.
//
// The document describes the input attributes and the class attribute (the
// data dictionary and the mining schema), then the nodes nested from the root:
// each node with its id (depth first, parent before children, from 0), its
// conclusion, its total, its predicate (the split premise as a simple or
// simple-set predicate, <True/> for the root) and its class counts. A node of
// an induction graph with several parents is written under each of them.
//
// The model classifies as the learner does: an example whose value a split
// reads is missing goes to the child the learning sent such examples to
// (missingValueStrategy "defaultChild", each inner node naming that child's id
// in defaultChild), and one whose value no child's predicate holds gets the
// prediction of the node it stopped at (noTrueChildStrategy
// "returnLastPrediction"). A tree whose walks stop at the inner node on a
// missing value too (the very fast C4.5's) declares "lastPrediction".
// Thresholds and margins are written as the shortest decimals of their 32-bit
// values (FormatSingleScientific).
//
// The export reads the tree and changes nothing in it: the conclusions written
// are those the learner assigned. Names and labels are XML-escaped; missing
// values take no part in the range of a continuous field.
#pragma once

#include <string>

namespace varnel {

class TListeNode;

// The workbench writes PMML 4.2; the association-rule and the regression
// programs write the older PMML 3.1 form (another root element and
// application version, no strategy for a node without a true child, plain
// mining fields with the class attribute "predicted").
enum class TPMMLDialect { Workbench42, AssociationRules31, Regression31 };

// The whole document, lines ending with CR LF.
std::string PMMLDocument(const TListeNode& nodes, TPMMLDialect dialect = TPMMLDialect::Workbench42);
// Writes the document to the file (a temporary name renamed over it when
// complete). Throws std::runtime_error when the file cannot be written.
void WritePMMLFile(const TListeNode& nodes, const std::string& fileName,
                   TPMMLDialect dialect = TPMMLDialect::Workbench42);

}  // namespace varnel
