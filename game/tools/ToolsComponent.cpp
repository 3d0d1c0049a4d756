#include "game/tools/ToolsComponent.h"

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"

namespace game {
namespace {

// Ids come from the server's reply: keep log lines short whatever it sends.
std::string Shown(std::string_view text) {
  constexpr size_t kMax = 64;
  if (text.size() <= kMax) return std::string(text);
  return std::string(text.substr(0, kMax)) + "...";
}

}  // namespace

void ToolsComponent::OnInit() {
  // The lookup indexes start empty here and are filled by Init at main-game entry.
}

sl::Random& ToolsComponent::Rng() const { return random_ ? *random_ : sl::Random::Shared(); }

CoinAmount ToolsComponent::ChangeCoinType(std::string_view money) const {
  return units_.Parse(money).value_or(CoinAmount());
}

bool ToolsComponent::ChangePlayerCoin(bool isAdd, const CoinAmount& money) {
  const CoinPurse::Result result = isAdd ? purse_.Earn(money) : purse_.Pay(money);
  switch (result) {
    case CoinPurse::Result::Refused:
      if (notices_) {
        sl::Runtime::Guard("ToolsComponent.OpenTips", [this] { notices_->OpenTips(kNotEnoughCoins); });
      } else {
        sl::Log::Warning("A payment was refused (not enough coins) with no form layer to tell the player");
      }
      return false;
    case CoinPurse::Result::Rejected:
      return false;
    case CoinPurse::Result::Done:
      break;
  }
  if (notices_) {
    const std::string* unit = units_.UnitOfExponent(static_cast<int64_t>(purse_.Current().Exponent));
    const std::optional<std::string> text = unit ? std::optional<std::string>(*unit) : std::nullopt;
    sl::Runtime::Guard("ToolsComponent.RefreshCoin", [this, &text] { notices_->RefreshCoin(text); });
  }
  return true;
}

bool ToolsComponent::ChangePlayerCoin(bool isAdd, std::string_view money) {
  const auto amount = units_.Parse(money);
  if (!amount) return false;
  return ChangePlayerCoin(isAdd, *amount);
}

CoinAmount ToolsComponent::Income() const {
  if (!purse_.Store()) {
    sl::Log::Error("The income per second is unknown: no purse is connected");
    return CoinAmount();
  }
  return purse_.Store()->GetIncome();
}

CoinAmount ToolsComponent::DrawGift(const ZhiBoJianLiWuPrototype& gift, const CoinAmount& base) const {
  const int times = Rng().Range(gift.rewarddown, gift.rewardup);
  return base * static_cast<double>(times);
}

std::string ToolsComponent::ChangeCoinTypeToString(const ZhiBoJianLiWuPrototype& gift) {
  return units_.FormatUnrounded(DrawGift(gift, Income()), true);
}

std::string ToolsComponent::ChangeCoinTypeToString2(const ZhiBoJianLiWuPrototype& gift) {
  return units_.FormatUnrounded(DrawGift(gift, Income()), false);
}

std::string ToolsComponent::ChangeCoinTypeToString2(const ZhiBoJianLiWuPrototype& gift, CoinAmount& addMoney) {
  addMoney = DrawGift(gift, addMoney);
  return units_.FormatUnrounded(addMoney, false);
}

const LiBaoRewardPrototype* ToolsComponent::GetReward(std::string_view id) {
  const auto number = sl::ParseInt(id);
  if (!number) {
    sl::Log::Error("Gift pack id '" + Shown(id) + "' is not a number; nothing is granted");
    return nullptr;
  }
  const LiBaoRewardPrototype* row = nullptr;
  if (giftPacks_) sl::Runtime::Guard("ToolsComponent.GetReward", [&] { row = giftPacks_(*number); });
  if (!row) {
    sl::Log::Error("Gift pack " + std::to_string(*number) + " has no LiBaoReward row; nothing is granted");
    return nullptr;
  }
  GrantReward(GiftPackReward::Read(row->Reward));
  return row;
}

void ToolsComponent::GrantReward(const RewardDictionary& rewards) {
  for (const auto& [kind, entries] : rewards) {
    for (const auto& [key, text] : entries) {
      switch (kind) {
        case IdType::GOLDCOIN: {
          // The key is the mantissa and the text the unit, as a money text says it.
          if (const auto amount = units_.Parse(std::to_string(key) + "|" + text)) ChangePlayerCoin(true, *amount);
          break;
        }
        case IdType::LikesNum:
        case IdType::SingingSkills:
        case IdType::ActingSkills:
        case IdType::EloquenceLV:
        case IdType::PhysicalStrength:
        case IdType::HairSkin:
        case IdType::ClothesSkin:
        case IdType::EarringSkin:
        case IdType::NecklaceSkin:
        case IdType::SceneSkin:
        case IdType::LightingSkin:
        case IdType::HairAccessorySkin:
          if (!receiver_) {
            sl::Log::Error("A gift-pack gain of " + IdTypeName(kind) + " is lost: no reward receiver is connected");
            break;
          }
          // One failing receiver costs only its own entry.
          sl::Runtime::Guard("ToolsComponent.GrantReward", [this, kind = kind, key = key] {
            if (kind == IdType::PhysicalStrength) {
              receiver_->ChangeStamina(key);
            } else if (kind >= IdType::HairSkin && kind <= IdType::HairAccessorySkin) {
              receiver_->UnlockSkin(key);
            } else {
              receiver_->AddIntValue(kind, key, true, false);
            }
          });
          break;
        default:
          break;  // other kinds (SpecialSkin among them) give nothing
      }
    }
  }
}

}  // namespace game
