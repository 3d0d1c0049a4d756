#pragma once
// A cell source that copies a template object and keeps the cells given back
// for reuse. A cell given back twice, or one it never made, is logged and
// ignored. Idle cells wait inactive under the list's content.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/scene/WeakRef.h"
#include "platform/ui/ScrollCell.h"

namespace sl {

class GameObject;

class TemplateCellSource : public ILoopCellSource {
 public:
  explicit TemplateCellSource(GameObject* cellTemplate);

  GameObject* TakeCell(LoopScrollRect& list) override;
  void ReturnCell(LoopScrollRect& list, GameObject* cell) override;

  GameObject* Template() const { return template_.Get(); }
  size_t MadeCount() const { return made_; }
  size_t IdleCount() const;
  size_t InUseCount() const;

 private:
  WeakRef<GameObject> template_;
  std::vector<WeakRef<GameObject>> idle_;
  std::vector<WeakRef<GameObject>> inUse_;
  size_t made_ = 0;
};

// A cell source made of two functions (the game's cell pool, say).
class FunctionCellSource : public ILoopCellSource {
 public:
  using Take = std::function<GameObject*(LoopScrollRect&)>;
  using Return = std::function<void(LoopScrollRect&, GameObject*)>;
  FunctionCellSource(Take take, Return give) : take_(std::move(take)), return_(std::move(give)) {}

  GameObject* TakeCell(LoopScrollRect& list) override { return take_ ? take_(list) : nullptr; }
  void ReturnCell(LoopScrollRect& list, GameObject* cell) override {
    if (return_) return_(list, cell);
  }

 private:
  Take take_;
  Return return_;
};

}  // namespace sl
