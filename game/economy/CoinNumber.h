#pragma once
// The coin pop-ups over the upgrade items: six floating texts, one per item,
// that now and then rise and fade showing what that item has just earned
// (display only; the ticker of the coin module credits the coins). A layout
// component; it starts with its layout and nobody calls it.
//
// Settings: "hairText1", "clothesText2", "earringText3", "necklaceText4",
// "sceneText5", "effectText6" (paths from this object to the six texts; by
// default a child of that name anywhere below), "time1".."time6" (the
// elapsed time each starts with), "timeLine1".."timeLine6" (replaced at
// start), "rise" (how far a pop-up rises, 10 by default).
//
// The rise and fade are stepped here on the frame time, so a pop-up always
// ends hidden and back in its place.
#include <array>
#include <string>
#include <vector>

#include "game/economy/UpClothesType.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Geometry.h"
#include "platform/scene/Component.h"

namespace sl {
class Image;
class Random;
class Text;
}  // namespace sl

namespace game {

class PlayerProfile;
class SuitProfile;

class CoinTextData {
 public:
  CoinTextData(sl::Text* text, float time, float timeLine) : CoinText(text), time(time), timeLine(timeLine) {}
  sl::Text* CoinText = nullptr;
  float time = 0.0f;
  float timeLine = 0.0f;
};

class CoinNumber : public sl::Cloneable<CoinNumber, sl::Behaviour> {
 public:
  static constexpr float kDuration = 2.0f;

  CoinNumber() = default;
  // A copy finds its own texts when it starts.
  CoinNumber(const CoinNumber& other);

  // One pop-up on `target` for item `type`: `scale` seconds of its income,
  // rising `dis` over `duration` seconds. Gives the text shown, empty when
  // the item earns nothing.
  std::string change(sl::Text* target, int type, float scale, float duration, float dis);

  // The draws of the intervals; the shared generator when none is set.
  void SetRandom(sl::Random* random) { random_ = random; }
  const std::vector<CoinTextData>& Entries() const { return coinTextDatas; }
  // Pop-ups still rising.
  size_t RunningCount() const { return running_.size(); }

  void ReadSettings(const sl::json::Json& settings) override;
  void WriteSettings(sl::json::Json& settings) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  sl::Random& Rng() const;
  // One pop-up in flight: the text rises from `home` by `dis` while it and
  // its image fade out over `duration`; then it is hidden and put back.
  struct Flight {
    sl::Text* text = nullptr;
    sl::Image* image = nullptr;
    sl::Vec2 home;
    float dis = 0.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;
  };
  void Advance(Flight& f, float dt);
  static void Land(const Flight& f);

  std::vector<Flight> running_;

  std::array<std::string, kUpClothesCount> textPaths_;
  std::array<float, kUpClothesCount> times_{};
  std::array<float, kUpClothesCount> timeLines_{};
  float rise_ = 10.0f;
  std::vector<CoinTextData> coinTextDatas;
  PlayerProfile* PlayerProfile_ = nullptr;
  SuitProfile* SuitProfile_ = nullptr;
  sl::Random* random_ = nullptr;
};

}  // namespace game
