#pragma once
// Registers the career review's form, panel and cell types.
namespace game {

void RegisterReviewTypes();

}  // namespace game
