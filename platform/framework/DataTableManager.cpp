/*
 * Loads a text asset through the ResourceManager and turns it into a registered table. StartLoad
 * packs the typed parser and the caller's callbacks into two completion lambdas and hands them
 * over with the request. On success the text is checked as UTF-8, parsed and stored under its row
 * type; anything that goes wrong ends in one shared failure path. Callbacks run before the
 * matching event is queued, and the EventPool is looked up anew for each report.
 */
#include "platform/framework/DataTableManager.h"

#include <optional>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ResourceManager.h"

namespace sl {

namespace {

// Where the first invalid UTF-8 sequence starts, if there is one.
std::optional<size_t> FirstInvalidUtf8(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t at = pos;
    // The decoder gives kReplacement for bytes it cannot decode, but a text may also hold a
    // genuine U+FFFD, written EF BF BD. Comparing the source bytes at `at` tells the two apart.
    char32_t cp = utf8::DecodeNext(text, pos);
    if (cp == utf8::kReplacement && text.substr(at, 3) != "\xEF\xBF\xBD") return at;
  }
  return std::nullopt;
}

}  // namespace

DataTableManager::DataTableManager(Runtime& runtime) : runtime_(runtime), resources_(runtime.Get<ResourceManager>()) {}

DataTableManager::~DataTableManager() = default;

std::vector<const DataTableBase*> DataTableManager::GetAllDataTables() const {
  std::vector<const DataTableBase*> out;
  out.reserve(tables_.size());
  // The order is that of std::type_index, not the order of loading.
  for (const auto& [type, table] : tables_) out.push_back(table.get());
  return out;
}

void DataTableManager::ReportParseError(const std::string& error) { Log::Warning(error); }

int DataTableManager::StartLoad(std::type_index type, const std::string& tableName, const std::string& assetName,
                                std::any userData, int priority, LoadDataTableCallbacks callbacks, ParseFn parse) {
  // The success and failure lambdas share this one callbacks object, however often they are
  // copied.
  auto shared = std::make_shared<LoadDataTableCallbacks>(std::move(callbacks));
  // Taken at the request, so the reported duration includes the wait for the asset as well as
  // parsing.
  double start = runtime_.clock().RealtimeSinceStartup();

  auto fail = [this, shared, tableName](const std::string& asset, const std::string& error, const std::any& user) {
    Log::Warning(error);
    if (shared->Failure) {
      // The guard keeps an exception thrown by the callback from skipping the event below.
      Runtime::Guard("data table failure callback", [&] { shared->Failure(tableName, asset, error, user); });
    }
    if (auto* events = runtime_.Find<EventPool>()) {
      auto e = std::make_shared<LoadDataTableFailureEventArgs>();
      e->DataTableName = tableName;
      e->DataTableAssetName = asset;
      e->ErrorMessage = error;
      e->UserData = user;
      events->Fire(std::move(e), this);
    }
  };

  LoadAssetCallbacks cb;
  cb.Success = [this, shared, type, tableName, parse, start, fail](
                   const std::string& asset, std::shared_ptr<const Asset> loaded, double, const std::any& user) {
    std::string error;
    // A table is text the game shows: broken UTF-8 is refused whole, never
    // half-read into rows that show garbage.
    if (auto bad = FirstInvalidUtf8(loaded->Text())) {
      // Unloaded here too, because this early return never reaches the unload that follows
      // parsing.
      resources_.UnloadAsset(asset);
      fail(asset,
           "Data table '" + tableName + "' from '" + asset + "' is not valid UTF-8 (at byte " + std::to_string(*bad) +
               ")",
           user);
      return;
    }
    std::unique_ptr<DataTableBase> table = parse(tableName, asset, loaded->Text(), error);
    // The text is read once; the table holds everything from here on.
    resources_.UnloadAsset(asset);
    if (!table) {
      fail(asset, error, user);
      return;
    }
    // Stored before anyone is told, so a success callback can already fetch the table. An earlier
    // table of this row type is destroyed here, and pointers to it or its rows end with it.
    tables_[type] = std::move(table);
    double duration = runtime_.clock().RealtimeSinceStartup() - start;
    if (shared->Success) {
      Runtime::Guard("data table success callback", [&] { shared->Success(tableName, asset, duration, user); });
    }
    if (auto* events = runtime_.Find<EventPool>()) {
      auto e = std::make_shared<LoadDataTableSuccessEventArgs>();
      e->DataTableName = tableName;
      e->DataTableAssetName = asset;
      e->Duration = duration;
      e->UserData = user;
      events->Fire(std::move(e), this);
    }
  };
  cb.Failure = [tableName, fail](const std::string& asset, LoadResourceStatus status, const std::string& message,
                                 const std::any& user) {
    fail(asset,
         "Data table '" + tableName + "' from '" + asset + "' cannot be read (" + LoadResourceStatusName(status) +
             "): " + message,
         user);
  };
  // The lambdas capture `this`, so the life token has to travel with the request.
  return resources_.LoadAsset(assetName, priority, std::move(cb), std::move(userData), lifeToken_);
}

}  // namespace sl
