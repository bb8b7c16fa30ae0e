// A plug-in learning library for the tests. Loaded with dlopen, it finds the
// system's own code in the program that loads it.
#include <string>
#include <type_traits>

#include "UCalcParameters.h"

extern "C" varnel::TLearning* GetLearningClassInstance(const char* name, varnel::TDataVar* classAttribute,
                                                       varnel::TObjectList* attributes,
                                                       varnel::TComiteLearning* context,
                                                       varnel::platform::TMemIniFile* store,
                                                       const char* section, bool showResults, void* owner) {
  // Records how it was called, in the store the program gave it.
  store->WriteString(section, "PluginCalledWith",
                     std::string("name=") + name + ";context=" + (context ? "set" : "nil") +
                         ";show=" + (showResults ? "1" : "0"));
  return nullptr;
}

static_assert(std::is_same_v<decltype(&GetLearningClassInstance), varnel::TGetLearningClassInstance>);
