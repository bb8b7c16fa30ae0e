/*
 * Provides what learners share: two-step creation, the model window's lifetime and the building of
 * premise lists. The constructor only stores its arguments; CompleteCreation then runs the virtual
 * steps, when overrides of the derived class can be reached. Premises come from an attribute's
 * categories or from cut points, and are either attached to the column or returned detached.
 * Attributes may be null, in which case the lists are left unresolved.
 */
#include "core/workbench/UBaseClasseApprentissage.h"

#include <new>
#include <vector>

#include "core/data/counting/UIntervalle.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UProposition.h"
#include "core/data/model/UListeVariable.h"
#include "platform/UiPort.h"

namespace varnel {

bool IsMemoryFailure(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    // An exception_ptr reveals its type only when rethrown and caught. Any other type, including a
    // plain ELearningError, gives false.
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (const ELearningMemory&) {
    return true;
  } catch (const EOutOfMemory&) {
    return true;
  } catch (...) {
    return false;
  }
}

TLearning::TLearning(const TLearningArgs& args)
    : Name(args.Name),
      Context(args.Context),
      ClassAttribute(args.ClassAttribute),
      Attributes(args.Attributes),
      ShowFormPending(args.ShowForm) {}

TLearning::~TLearning() {
  // The form is shared with the port, so dropping this pointer alone might not end it.
  if (ResultForm) ResultForm->Release();
}

void TLearning::CreateResultForm() { ResultForm = std::make_shared<TFrmLearning>(); }

void TLearning::CompleteCreation() {
  if (Completed) return;
  // Set before the virtual calls, so a nested call made from one of them returns at once.
  Completed = true;
  Constructed();
  if (!ShowFormPending) return;
  ShowFormPending = false;
  CreateResultForm();
  // An override of CreateResultForm may leave ResultForm null; then nothing is shown.
  if (ResultForm) platform::Port().ShowResult(ResultForm);
}

void TLearning::ShowModelInWindow(TObject* model, TAnalysisGrid* grid) {
  if (!ResultForm) return;
  ResultForm->ShowModel(model, ClassAttribute, grid, Attributes);
  ResultForm->Changed();
  platform::Port().ProcessMessages();
}

void TLearning::BuildContinuousPremises(TDataVar& attribute, std::span<const float> bounds) {
  attribute.Premisses = NewContinuousPremises(attribute, bounds);
}

std::unique_ptr<TListePremisse> TLearning::NewContinuousPremises(TDataVar& attribute,
                                                                 std::span<const float> bounds) const {
  auto premises = std::make_unique<TListePremisse>();
  // Bounds 0, 2.5 and 7 give three premises: [0, 2.5), [2.5, 7) and 7 or more. A value below the
  // first bound meets none of them, and empty bounds give an empty list.
  for (size_t i = 0; i < bounds.size(); ++i) {
    auto premise = std::make_unique<TPremisse>();
    premise->AddProposition(
        std::make_unique<TContinuousProposition>(attribute, bounds[i], TProposition::opGreaterOrEqual));
    if (i + 1 < bounds.size())
      premise->AddProposition(
          std::make_unique<TContinuousProposition>(attribute, bounds[i + 1], TProposition::opLess));
    premises->AddPremisse(std::move(premise));
  }
  if (Attributes) premises->ResolveAttributes(*Attributes);
  return premises;
}

void TLearning::BuildDiscretePremises(TDataVar& attribute) { attribute.Premisses = NewDiscretePremises(attribute); }

std::unique_ptr<TListePremisse> TLearning::NewDiscretePremises(TDataVar& attribute) const {
  auto premises = std::make_unique<TListePremisse>();
  for (int32_t i = 0; i < attribute.Categories->Count(); ++i) {
    // The proposition takes a span of float codes, so the single category code becomes a
    // one-element array.
    const float code[] = {static_cast<float>(attribute.Categories->GetModalite(i)->Code)};
    auto premise = std::make_unique<TPremisse>();
    premise->AddProposition(std::make_unique<TDiscreteProposition>(attribute, code, TProposition::opIn));
    premises->AddPremisse(std::move(premise));
  }
  if (Attributes) premises->ResolveAttributes(*Attributes);
  return premises;
}

void TLearning::BuildAllPremises(const TListeIndividus& examples) {
  if (!Attributes) return;
  std::vector<float> bounds;
  std::string text;
  for (TObject* item : *Attributes) {
    auto& attribute = static_cast<TDataVar&>(*item);
    // Dropped first, so an override of the virtual builders that attaches nothing leaves no stale
    // list behind.
    attribute.Premisses.reset();
    if (attribute.IsDiscrete()) {
      BuildDiscretePremises(attribute);
    } else {
      bounds.clear();
      // Without a class attribute no search runs: bounds stays empty and the attribute gets an
      // empty premise list.
      if (ClassAttribute) SupervisedCutPoints(examples, attribute, *ClassAttribute, CutMdlpc, bounds, text);
      BuildContinuousPremises(attribute, bounds);
    }
  }
}

// Calls the non-virtual builders directly, so a learner's overrides of BuildDiscretePremises or
// BuildContinuousPremises have no effect on this list.
std::unique_ptr<TListePremisse> TLearning::NewPremises(const TListeIndividus& examples, TDataVar& attribute) const {
  if (attribute.IsDiscrete()) return NewDiscretePremises(attribute);
  std::vector<float> bounds;
  std::string text;
  if (ClassAttribute) SupervisedCutPoints(examples, attribute, *ClassAttribute, CutMdlpc, bounds, text);
  return NewContinuousPremises(attribute, bounds);
}

// ---------------------------------------------------------------- creation

TLearningFactory& LearningClasses() {
  // Built on the first call, so registration does not depend on the order of static
  // initialisation.
  static TLearningFactory factory;
  return factory;
}

std::unique_ptr<TLearning> CreateLearning(const std::string& className, const TLearningArgs& args) {
  return LearningClasses().Create(className, args);
}

}  // namespace varnel
