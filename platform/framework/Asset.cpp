/*
 * Keeps decoders by key and runs them lazily for each asset. DecodedRaw looks in the asset's own
 * cache first, runs the decoder on a miss, stores the outcome, and then checks the type the caller
 * asked for. Failures of every kind leave through one helper that logs and returns null.
 */
#include "platform/framework/Asset.h"

#include "platform/core/Log.h"
#include "platform/framework/TypeName.h"

namespace sl {

void AssetDecoders::RegisterRaw(const std::string& key, std::type_index type,
                                std::function<std::shared_ptr<const void>(const Asset&, std::string&)> fn) {
  auto it = decoders_.find(key);
  if (it != decoders_.end()) {
    Log::Warning("Asset decoder '" + key + "' is registered again; the new one replaces it.");
    // Assets that already hold a slot under this key keep it; the new decoder serves only later
    // misses.
    it->second = Decoder{type, std::move(fn)};
    return;
  }
  decoders_.emplace(key, Decoder{type, std::move(fn)});
}

const AssetDecoders::Decoder* AssetDecoders::Find(const std::string& key) const {
  auto it = decoders_.find(key);
  return it == decoders_.end() ? nullptr : &it->second;
}

Asset::Asset(std::string path, std::string bytes, std::shared_ptr<const AssetDecoders> decoders)
    : path_(std::move(path)), bytes_(std::move(bytes)), decoders_(std::move(decoders)) {}

bool Asset::HasDecoded(const std::string& key) const {
  auto it = decoded_.find(key);
  // A remembered failure has a slot with a null value, so finding the key is not enough.
  return it != decoded_.end() && it->second.value != nullptr;
}

std::shared_ptr<const void> Asset::DecodedRaw(const std::string& key, std::type_index type, std::string* error) const {
  auto fail = [&](const std::string& why) -> std::shared_ptr<const void> {
    std::string msg = "Asset '" + path_ + "' has no '" + key + "' form: " + why;
    Log::Error(msg);
    if (error) *error = msg;
    return nullptr;
  };
  auto it = decoded_.find(key);
  if (it == decoded_.end()) {
    const AssetDecoders::Decoder* d = decoders_ ? decoders_->Find(key) : nullptr;
    // Nothing is cached here, so a decoder registered later can still serve this asset.
    if (!d) return fail("no decoder is registered under that key");
    std::string why;
    std::shared_ptr<const void> value;
    try {
      value = d->fn(*this, why);
    } catch (const std::exception& e) {
      value = nullptr;
      why = std::string("decoder threw: ") + e.what();
    } catch (...) {
      value = nullptr;
      why = "decoder threw";
    }
    if (!value && why.empty()) why = "the decoder failed";
    // If the decoder itself attached a form under this key, emplace keeps that one and returns its
    // position.
    it = decoded_.emplace(key, Slot{d->type, std::move(value), why}).first;
  }
  const Slot& slot = it->second;
  if (!slot.value) return fail(slot.error);
  // The typed wrapper casts without checking, so this comparison must come first. The slot stays
  // usable for a request with the right type.
  if (slot.type != type) return fail("it is a " + TypeName(slot.type) + ", not a " + TypeName(type));
  return slot.value;
}

}  // namespace sl
