/*
 * Passes the input attributes through unchanged, as the default construction step. Apply serves
 * learning and also copies the examples; ApplyAttributes serves classification and replaces only
 * the attribute references.
 */
#include "core/workbench/UCalcBaseFeatureConstruction.h"

namespace varnel {

TBaseFeatureConstruction::TBaseFeatureConstruction(TDataVar* classAttribute, platform::TMemIniFile*,
                                                   TObjectList* attributes)
    : ClassAttribute(classAttribute), Attributes(attributes) {
  ConstructedAttributes.OwnsItems = false;
}

TBaseFeatureConstruction::~TBaseFeatureConstruction() { ConstructedAttributes.DeleteAll(); }

void TBaseFeatureConstruction::Apply(const TListeIndividus& examples) {
  // With no input list, references left by an earlier call are cleared.
  if (Attributes)
    ConstructedAttributes.CopyFrom(*Attributes);
  else
    ConstructedAttributes.DeleteAll();
  ConstructedExamples = std::make_unique<TListeIndividus>();
  ConstructedExamples->CopyFrom(examples);
}

void TBaseFeatureConstruction::ApplyAttributes(const TObjectList& attributes) {
  // The caller may pass ConstructedAttributes itself, which must not be copied onto itself.
  if (&attributes != &ConstructedAttributes) ConstructedAttributes.CopyFrom(attributes);
}

TFeatureConstructionFactory& FeatureConstructionClasses() {
  static TFeatureConstructionFactory factory;
  return factory;
}

}  // namespace varnel
