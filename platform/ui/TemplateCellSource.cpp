/*
 * Hands out list cells, reusing returned ones before it copies the template. A cell moves from
 * idle_ to inUse_ when taken and back when returned, and one found in neither list is treated as
 * foreign. Both lists hold weak references, so cells destroyed elsewhere are skipped and not kept
 * alive.
 */
#include "platform/ui/TemplateCellSource.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LoopScrollRect.h"

namespace sl {

namespace {
bool Contains(const std::vector<WeakRef<GameObject>>& list, const GameObject* o) {
  return std::any_of(list.begin(), list.end(), [&](const WeakRef<GameObject>& r) { return r.Get() == o; });
}
// Also sweeps out expired entries, so every accepted return clears destroyed cells from the list.
void Remove(std::vector<WeakRef<GameObject>>& list, const GameObject* o) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const WeakRef<GameObject>& r) { return r.Expired() || r.Address() == o; }),
             list.end());
}
}  // namespace

TemplateCellSource::TemplateCellSource(GameObject* cellTemplate) : template_(cellTemplate) {}

size_t TemplateCellSource::IdleCount() const {
  return static_cast<size_t>(std::count_if(idle_.begin(), idle_.end(), [](const auto& r) { return r.Get() != nullptr; }));
}

size_t TemplateCellSource::InUseCount() const {
  return static_cast<size_t>(std::count_if(inUse_.begin(), inUse_.end(), [](const auto& r) { return r.Get() != nullptr; }));
}

GameObject* TemplateCellSource::TakeCell(LoopScrollRect& list) {
  // The cell returned last is reused first, and dead entries are dropped on the way. The cell is
  // not activated here.
  while (!idle_.empty()) {
    GameObject* cell = idle_.back().Get();
    idle_.pop_back();
    if (cell && !cell->IsDestroyed()) {
      inUse_.push_back(cell);
      return cell;
    }
  }
  GameObject* tmpl = template_.Get();
  if (!tmpl || tmpl->IsDestroyed()) {
    Log::Error("Scroll list '" + list.Owner().Path() + "' has no cell template to copy");
    return nullptr;
  }
  GameObject* parent = list.Content() ? &list.Content()->Owner() : &list.Owner();
  GameObject* cell = tmpl->GetScene().Instantiate(tmpl, parent);
  if (!cell) return nullptr;
  ++made_;
  inUse_.push_back(cell);
  return cell;
}

void TemplateCellSource::ReturnCell(LoopScrollRect& list, GameObject* cell) {
  if (!cell) return;
  // Checked before inUse_, because a returned cell is no longer there and would be reported as
  // foreign. Storing it twice would hand one cell to two takers.
  if (Contains(idle_, cell)) {
    Log::Warning("Cell '" + cell->Path() + "' was given back twice; kept once");
    return;
  }
  if (!Contains(inUse_, cell)) {
    Log::Warning("Cell '" + cell->Path() + "' was not made by this cell source; ignored");
    return;
  }
  // Done before the destroyed check, so a dead cell leaves the records without becoming idle.
  Remove(inUse_, cell);
  if (cell->IsDestroyed()) return;
  cell->SetActive(false);
  idle_.push_back(cell);
}

}  // namespace sl
