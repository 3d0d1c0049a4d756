#pragma once
// A loaded asset: its path and bytes, plus decoded forms that other services
// attach or make on demand through decoders registered by key (the UI layer
// decodes layouts, the skeleton layer skeleton data). Decoded forms are made
// once per asset and shared; a decode that failed is remembered and not
// retried. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace sl {

class Asset;

class AssetDecoders {
 public:
  // Turns an asset into a T; returns null and sets `error` when it cannot.
  template <class T>
  using DecodeFn = std::function<std::shared_ptr<const T>(const Asset& asset, std::string& error)>;

  // A second decoder under the same key replaces the first (logged).
  template <class T>
  void Register(const std::string& key, DecodeFn<T> fn) {
    RegisterRaw(key, std::type_index(typeid(T)),
                [fn = std::move(fn)](const Asset& a, std::string& error) -> std::shared_ptr<const void> {
                  return fn(a, error);
                });
  }
  bool Has(const std::string& key) const { return decoders_.count(key) != 0; }

  struct Decoder {
    std::type_index type;
    std::function<std::shared_ptr<const void>(const Asset&, std::string&)> fn;
  };
  const Decoder* Find(const std::string& key) const;

 private:
  void RegisterRaw(const std::string& key, std::type_index type,
                   std::function<std::shared_ptr<const void>(const Asset&, std::string&)> fn);
  std::map<std::string, Decoder> decoders_;
};

class Asset {
 public:
  Asset(std::string path, std::string bytes, std::shared_ptr<const AssetDecoders> decoders = {});

  const std::string& Path() const { return path_; }
  const std::string& Bytes() const { return bytes_; }
  std::string_view Text() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }

  // The form decoded by the decoder registered under `key`, made on first use.
  // Null (with a logged error, and `error` filled when given) when there is no
  // such decoder, it makes another type, or it fails.
  template <class T>
  std::shared_ptr<const T> Decoded(const std::string& key, std::string* error = nullptr) const {
    return std::static_pointer_cast<const T>(DecodedRaw(key, std::type_index(typeid(T)), error));
  }
  // Attaches a form made elsewhere under `key` (replacing any earlier one).
  template <class T>
  void Attach(const std::string& key, std::shared_ptr<const T> value) const {
    decoded_.insert_or_assign(key, Slot{std::type_index(typeid(T)), std::move(value), {}});
  }
  bool HasDecoded(const std::string& key) const;

  std::shared_ptr<const void> DecodedRaw(const std::string& key, std::type_index type, std::string* error) const;

 private:
  struct Slot {
    std::type_index type;
    std::shared_ptr<const void> value;  // null when the decode failed
    std::string error;
  };
  std::string path_;
  std::string bytes_;
  std::shared_ptr<const AssetDecoders> decoders_;
  // A cache of derived forms: filling it does not change what the asset is.
  mutable std::map<std::string, Slot> decoded_;
};

}  // namespace sl
