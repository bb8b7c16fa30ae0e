// Creation of objects by class name.
//
// Classes chosen at run time (learners, analysis objects, attribute
// constructions, parameter dialogs) are created from the class name that the
// parameter store holds. Each kind has one factory; start-up registers the
// constructor of every class explicitly (nothing registers itself through a
// static initialiser). Names are found without regard to letter case.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/IniFile.h"

namespace varnel {

template <class Base, class... Args>
class TClassFactory {
 public:
  using Constructor = std::function<std::unique_ptr<Base>(Args...)>;

  // Registers the constructor under the class name; a name registered again
  // (in any letter case) gets the new constructor and keeps its place.
  void RegisterClass(const std::string& className, Constructor constructor) {
    for (auto& c : Classes)
      if (platform::SameText(c.first, className)) {
        c.second = std::move(constructor);
        return;
      }
    Classes.emplace_back(className, std::move(constructor));
  }

  template <class Derived>
  void RegisterClass(const std::string& className) {
    RegisterClass(className, [](Args... args) -> std::unique_ptr<Base> {
      return std::make_unique<Derived>(std::forward<Args>(args)...);
    });
  }

  // The registered spelling of the class, or the empty string.
  std::string FindClass(const std::string& name) const {
    const auto* c = Find(name);
    return c ? c->first : std::string();
  }
  bool Contains(const std::string& name) const { return Find(name) != nullptr; }

  // A new object of the named class, or nullptr when no class has that name.
  std::unique_ptr<Base> Create(const std::string& name, Args... args) const {
    const auto* c = Find(name);
    return c ? c->second(std::forward<Args>(args)...) : nullptr;
  }

  std::vector<std::string> ClassNames() const {
    std::vector<std::string> names;
    for (const auto& c : Classes) names.push_back(c.first);
    return names;
  }
  void Clear() { Classes.clear(); }

 private:
  const std::pair<std::string, Constructor>* Find(const std::string& name) const {
    for (const auto& c : Classes)
      if (platform::SameText(c.first, name)) return &c;
    return nullptr;
  }

  std::vector<std::pair<std::string, Constructor>> Classes;
};

}  // namespace varnel
