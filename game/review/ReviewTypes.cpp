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

namespace {
template <class T>
void Add(const char* name) {
  if (!sl::ComponentTypeRegistry::Has(name)) sl::ComponentTypeRegistry::Register<T>(name);
}
}  // namespace

void RegisterReviewTypes() {
  Add<CareerReviewUI>("CareerReviewUI");
  Add<CareerReviewUI1>("CareerReviewUI1");
  Add<ChangeSchEndUI>("ChangeSchEndUI");
  Add<MagnumOpusInterface>("MagnumOpusInterface");
  Add<TongGaoInterface>("TongGaoInterface");
  Add<ActivityInterface>("ActivityInterface");
  Add<MagnumOpusCell>("MagnumOpusCell");
  Add<AnnunciateReviewCell>("AnnunciateReviewCell");
  Add<CareerReviewUI1Cell>("CareerReviewUI1Cell");
  Add<ACEndCell>("ACEndCell");
  Add<ReviewPointCell>("ReviewPointCell");
}

}  // namespace game
