/*
 * Enters the review's forms, tab panels and list cells in the component type registry, each under
 * its class name as a string.
 */
#include "game/review/ReviewTypes.h"

#include "game/review/ACEndCell.h"
#include "game/review/ActivityInterface.h"
#include "game/review/AnnunciateReviewCell.h"
#include "game/review/CareerReviewUI.h"
#include "game/review/CareerReviewUI1.h"
#include "game/review/CareerReviewUI1Cell.h"
#include "game/review/ChangeSchEndUI.h"
#include "game/review/MagnumOpusCell.h"
#include "game/review/MagnumOpusInterface.h"
#include "game/review/ReviewPointCell.h"
#include "game/review/TongGaoInterface.h"
#include "platform/scene/ComponentTypeRegistry.h"

namespace game {

// The names are plain strings, so renaming a class does not change the name it is registered
// under. "MagnumOpusCell" and "AnnunciateReviewCell" are also the template names that the works
// and announcements tabs give their scroll lists by default. A new component type of the review
// needs its include above and a line here.
void RegisterReviewTypes() {
  sl::ComponentTypeRegistry::RegisterOnce<CareerReviewUI>("CareerReviewUI");
  sl::ComponentTypeRegistry::RegisterOnce<CareerReviewUI1>("CareerReviewUI1");
  sl::ComponentTypeRegistry::RegisterOnce<ChangeSchEndUI>("ChangeSchEndUI");
  sl::ComponentTypeRegistry::RegisterOnce<MagnumOpusInterface>("MagnumOpusInterface");
  sl::ComponentTypeRegistry::RegisterOnce<TongGaoInterface>("TongGaoInterface");
  sl::ComponentTypeRegistry::RegisterOnce<ActivityInterface>("ActivityInterface");
  sl::ComponentTypeRegistry::RegisterOnce<MagnumOpusCell>("MagnumOpusCell");
  sl::ComponentTypeRegistry::RegisterOnce<AnnunciateReviewCell>("AnnunciateReviewCell");
  sl::ComponentTypeRegistry::RegisterOnce<CareerReviewUI1Cell>("CareerReviewUI1Cell");
  sl::ComponentTypeRegistry::RegisterOnce<ACEndCell>("ACEndCell");
  sl::ComponentTypeRegistry::RegisterOnce<ReviewPointCell>("ReviewPointCell");
}

}  // namespace game
