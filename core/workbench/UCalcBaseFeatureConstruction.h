// Attribute construction: what the analysis object applies before learning
// and before every classification run. TBaseFeatureConstruction is the
// identity, and the base of the constructions that replace the input
// attributes by columns of their own (numerical normalization).
//
// A construction class is created by the class name that [Feature
// Construction] "MethodName" holds (default "TBaseFeatureConstruction") and
// registered at start-up: RegisterFeatureConstructionClass<T>("TName").
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UObjectList.h"
#include "core/workbench/UToolClassFactory.h"
#include "platform/IniFile.h"

namespace varnel {

class TDataVar;

class TBaseFeatureConstruction : public TObject {
 public:
  // Stores the class attribute and the attributes; ConstructedAttributes
  // starts empty.
  TBaseFeatureConstruction(TDataVar* classAttribute, platform::TMemIniFile* store, TObjectList* attributes);
  // Empties ConstructedAttributes without freeing the columns.
  ~TBaseFeatureConstruction() override;
  std::string_view ClassName() const override { return "TBaseFeatureConstruction"; }

  // Prepares learning: ConstructedAttributes := the references of Attributes;
  // ConstructedExamples := a copy of examples.
  virtual void Apply(const TListeIndividus& examples);
  // Prepares classification: ConstructedAttributes := the references of the
  // given list (the same attributes as at learning, in the same order).
  virtual void ApplyAttributes(const TObjectList& attributes);

  TDataVar* ClassAttribute = nullptr;     // not owned
  TObjectList* Attributes = nullptr;      // the input attributes given at creation; not owned
  TObjectList ConstructedAttributes;      // the attributes learning and classification use; references
  // The examples learning uses; exists only while the analysis object learns.
  std::unique_ptr<TListeIndividus> ConstructedExamples;
};

using TFeatureConstructionFactory =
    TClassFactory<TBaseFeatureConstruction, TDataVar*, platform::TMemIniFile*, TObjectList*>;
TFeatureConstructionFactory& FeatureConstructionClasses();

template <class T>
void RegisterFeatureConstructionClass(const std::string& className) {
  FeatureConstructionClasses().RegisterClass<T>(className);
}

}  // namespace varnel
