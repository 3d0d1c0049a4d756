/*
 * Keeps story progress as a few integers and four lists of ids, and converts them to and from JSON
 * text. The lists act as sets: both the unlock methods and the loader refuse an id that is already
 * there, so queries only test for presence. Loading reads each field separately, so one bad value
 * does not cost the others.
 */
#include "game/story/AVGProfile.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace game {

namespace {

bool Has(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

void AddOnce(std::vector<int>& list, int id) {
  if (!Has(list, id)) list.push_back(id);
}

// A missing, null or unreadable value leaves the field as it was. In a new record that is -1 for
// the plot and section ids, which NewData later replaces with its starting values.
void ReadInt(const sl::json::Json& j, const char* name, int& field) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  int value = 0;
  if (sl::json::FromJson(*it, value, std::string("AVGProfile.") + name)) field = value;
}

// One list, entry by entry: what cannot be read is dropped, not the record.
void ReadList(const sl::json::Json& j, const char* name, std::vector<int>& field) {
  // An absent or null list keeps the field's present contents, unlike a value of the wrong type,
  // which empties it.
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  if (!it->is_array()) {
    sl::Log::Error(std::string("AVGProfile: ") + name + " is not a list; it is read as empty.");
    field.clear();
    return;
  }
  // Entries are gathered aside and replace the field only at the end: [5, "x", 5, 7] is read as 5
  // and 7, in that order.
  std::vector<int> out;
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& e = (*it)[i];
    int value = 0;
    // The range is tested in 64 bits before narrowing, so 3000000000 is skipped instead of turning
    // into some other id.
    const bool isInt = e.is_number_integer() && e.get<int64_t>() >= INT32_MIN && e.get<int64_t>() <= INT32_MAX;
    if (!isInt) {
      sl::Log::Warning(std::string("AVGProfile: entry ") + std::to_string(i) + " of " + name +
                       " is not an id; it is skipped.");
      continue;
    }
    value = static_cast<int>(e.get<int64_t>());
    if (Has(out, value)) {
      sl::Log::Warning(std::string("AVGProfile: ") + std::to_string(value) + " stands twice in " + name +
                       "; it is kept once.");
      continue;
    }
    out.push_back(value);
  }
  field = std::move(out);
}

}  // namespace

std::string AVGProfile::ToSaveString() const { return sl::json::Write(*this); }

// The text is checked before any field is touched, so a failed load leaves the record unchanged.
// The names here are those listed in Fields; a new field has to be added in both places.
bool AVGProfile::FromSaveString(std::string_view text, std::string* error) {
  sl::json::Json j = sl::json::Parse(text);
  if (j.is_discarded() || !j.is_object()) {
    if (error) *error = "not a JSON object";
    return false;
  }
  ReadInt(j, "Version", Version);
  ReadInt(j, "plotID", plotID);
  ReadInt(j, "secID", secID);
  ReadInt(j, "curPlotID", curPlotID);
  ReadInt(j, "curSecID", curSecID);
  ReadList(j, "FinishEnds", FinishEnds);
  ReadList(j, "UnLockPlot", UnLockPlot);
  ReadList(j, "UnLockSec", UnLockSec);
  ReadList(j, "UnLockPoint", UnLockPoint);
  return true;
}

// Unlocking or finishing the same id again changes nothing, so callers need not check first. Order
// of first arrival is kept.
void AVGProfile::UnLockPlotID(int id) { AddOnce(UnLockPlot, id); }
void AVGProfile::UnLockSecID(int id) { AddOnce(UnLockSec, id); }
void AVGProfile::UnLockPointID(int id) { AddOnce(UnLockPoint, id); }
void AVGProfile::UnLockPointID(const std::vector<int>& ids) {
  for (int id : ids) AddOnce(UnLockPoint, id);
}
// The sense is reversed here: it is true when the id is absent from UnLockSec, whereas the point
// queries below are true when the id is present.
bool AVGProfile::CheckSecIdIsLock(int secid) const { return !Has(UnLockSec, secid); }
bool AVGProfile::GetPointIsUnLockById(int pointid) const { return Has(UnLockPoint, pointid); }
bool AVGProfile::GetPointIsUnLockById(const std::vector<int>& pointids) const {
  return std::any_of(pointids.begin(), pointids.end(), [this](int id) { return Has(UnLockPoint, id); });
}
void AVGProfile::FinishEndByID(int pointID) { AddOnce(FinishEnds, pointID); }
bool AVGProfile::GetPointIDIsFinish(int pointid) const { return Has(FinishEnds, pointid); }

}  // namespace game
