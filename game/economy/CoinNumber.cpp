/*
 * Shows each upgrade item's earnings as a text that rises and fades, without touching the purse.
 * Start pairs the six texts with their timers. Update then moves the running pop-ups and starts a
 * new one through change when an item's interval is over. A pop-up lives in running_ from change
 * until Land puts its text back, and a text has at most one entry there. The entry order is the
 * UpClothesType order, since the index is passed on as the item type.
 */
#include "game/economy/CoinNumber.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "game/data/PlayerProfile.h"
#include "game/economy/CoinModule.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/wardrobe/SuitProfile.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetSettings.h"

namespace game {

namespace {

constexpr const char* kTextNames[kUpClothesCount] = {"hairText1",     "clothesText2", "earringText3",
                                                     "necklaceText4", "sceneText5",   "effectText6"};

// The text's own object is searched before its children. The result may be null, so Advance and
// Land test it before use.
sl::Image* ImageOf(sl::Text& text) {
  sl::GameObject& go = text.Owner();
  if (auto* image = go.GetComponent<sl::Image>()) return image;
  return go.GetComponentInChildren<sl::Image>(true);
}

}  // namespace

// Running pop-ups, text entries and record pointers are left out: the first two point at the
// source's own texts, and Start fills in the entries and records. The random generator is shared
// with the source, not owned.
CoinNumber::CoinNumber(const CoinNumber& other)
    : Cloneable(other), textPaths_(other.textPaths_), times_(other.times_), timeLines_(other.timeLines_),
      rise_(other.rise_), random_(other.random_) {}

void CoinNumber::ReadSettings(const sl::json::Json& settings) {
  sl::SettingsReader r(settings, *this, "CoinNumber");
  for (int i = 0; i < kUpClothesCount; ++i) {
    r.String(kTextNames[i], textPaths_[i]);
    const std::string k = std::to_string(i + 1);
    r.Float(("time" + k).c_str(), times_[i]);
    r.Float(("timeLine" + k).c_str(), timeLines_[i]);
  }
  r.Float("rise", rise_);
}

void CoinNumber::WriteSettings(sl::json::Json& settings) const {
  for (int i = 0; i < kUpClothesCount; ++i) {
    // An empty path is not written, so that reading the settings back keeps the search by default
    // name.
    if (!textPaths_[i].empty()) settings[kTextNames[i]] = textPaths_[i];
    const std::string k = std::to_string(i + 1);
    settings["time" + k] = times_[i];
    settings["timeLine" + k] = timeLines_[i];
  }
  settings["rise"] = rise_;
}

sl::Random& CoinNumber::Rng() const { return random_ ? *random_ : sl::Random::Shared(); }

void CoinNumber::Start() {
  if (auto* store = MainGame::GetSvrData()) {
    PlayerProfile_ = store->Get<PlayerProfile>(UserDataType::PlayerProfile);
    SuitProfile_ = store->Get<SuitProfile>(UserDataType::SuitProfile);
  }
  coinTextDatas.clear();
  for (int i = 0; i < kUpClothesCount; ++i) {
    // A set path is looked up as given; only an empty one falls back to the search by name.
    sl::GameObject* go = textPaths_[i].empty() ? Owner().FindChildRecursive(kTextNames[i]) : Owner().Find(textPaths_[i]);
    sl::Text* text = go ? go->GetComponent<sl::Text>() : nullptr;
    if (!text) sl::Log::Warning(std::string("CoinNumber: no text ") + kTextNames[i] + "; that item shows no pop-ups.");
    // Added even when the text is null, because skipping it would shift later items to the wrong
    // type. change ignores a null target.
    coinTextDatas.emplace_back(text, times_[i], timeLines_[i]);
  }
  // Whole seconds from 1 to 9 stagger the first pop-ups of the six items.
  for (auto& e : coinTextDatas) e.timeLine = static_cast<float>(Rng().Range(1, 9));
}

void CoinNumber::Advance(Flight& f, float dt) {
  f.elapsed += dt;
  // Capped at 1 so that a long frame cannot lift the text past its full rise. A duration of 0
  // counts as finished and avoids dividing by zero.
  const float t = f.duration > 0.0f ? std::min(f.elapsed / f.duration, 1.0f) : 1.0f;
  f.text->Owner().Transform().SetAnchoredPosition(sl::Vec2{f.home.x, f.home.y + f.dis * t});
  sl::Color c = f.text->GetColor();
  c.a = 1.0f - t;
  f.text->SetColor(c);
  // The image colour is replaced by white with the faded alpha, so a tint set in the layout is
  // lost.
  if (f.image) f.image->SetColor(sl::Color(1, 1, 1, 1.0f - t));
}

void CoinNumber::Land(const Flight& f) {
  f.text->Owner().SetActive(false);
  // Position and alpha are restored while hidden, because the next pop-up reads its home from this
  // position.
  f.text->Owner().Transform().SetAnchoredPosition(f.home);
  sl::Color c = f.text->GetColor();
  c.a = 1.0f;
  f.text->SetColor(c);
  if (f.image) f.image->SetColor(sl::Color(1, 1, 1, 1));
}

void CoinNumber::Update() {
  const float dt = static_cast<float>(GetScene().GetRuntime().clock().DeltaTime());
  for (size_t i = 0; i < running_.size();) {
    Flight& f = running_[i];
    // Tested before Advance, which would write to the destroyed object. Erasing moves the next
    // pop-up to index i, so i stays as it is.
    if (f.text->Owner().IsDestroyed()) {
      running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Advance(f, dt);
    if (f.elapsed >= f.duration) {
      Land(f);
      running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  for (size_t i = 0; i < coinTextDatas.size(); ++i) {
    auto& e = coinTextDatas[i];
    if (e.time >= e.timeLine) {
      // The interval that has just passed is also the number of seconds shown: after 6.5 seconds
      // at 40 coins per second the pop-up reads 260.
      change(e.CoinText, static_cast<int>(i), e.timeLine, kDuration, rise_);
      e.time = 0.0f;
      e.timeLine = static_cast<float>(Rng().Range(5.0, 10.0));
    } else {
      e.time += dt;
    }
  }
}

std::string CoinNumber::change(sl::Text* target, int type, float scale, float duration, float dis) {
  auto* modules = MainGame::Module();
  CoinModule* coins = modules ? modules->GetModule<CoinModule>() : nullptr;
  auto* tools = MainGame::Tools();
  if (!target || !coins || !tools || !PlayerProfile_ || type < 0 || type >= kUpClothesCount) return std::string();
  const auto& item = UpClothesInfo(static_cast<UpClothesType>(type));
  const ClothesLevelPrototype* row = coins->LevelRow(PlayerProfile_->GetIntValue(item.levelId));
  if (!row) return std::string();
  const float bonus = CoinModule::GetSuitItemAddCoinByType(SuitProfile_, item.levelId);
  CoinAmount amount = coins->ItemIncome(*row, item.type, bonus) * static_cast<double>(scale);
  if (amount.IsZero()) return std::string();
  // Under a thousand coins the pop-up shows whole coins, rounded up.
  if (amount.Exponent == 0.0f) amount.Mantissa = std::ceil(amount.Mantissa);
  const std::string text = tools->ChangeCoinTypeToString(amount, false);
  target->SetText(text);

  // A text still rising from its last pop-up starts again from its place.
  for (auto it = running_.begin(); it != running_.end(); ++it) {
    if (it->text == target) {
      // Landing comes before home is read below. Otherwise the half-risen position would become
      // the new home and the text would creep upwards with each restart.
      Land(*it);
      running_.erase(it);
      break;
    }
  }
  Flight f;
  f.text = target;
  f.image = ImageOf(*target);
  f.home = target->Owner().Transform().AnchoredPosition();
  f.dis = dis;
  f.duration = duration > 0.0f ? duration : 0.0f;
  target->Owner().SetActive(true);
  running_.push_back(f);
  // A step of zero time sets the starting place and full opacity at once, ahead of the next
  // Update.
  Advance(running_.back(), 0.0f);
  return text;
}

}  // namespace game
