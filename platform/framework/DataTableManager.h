#pragma once
// The configuration tables, one per row class, read through the
// ResourceManager.
//
// LoadDataTable reads the text asset at a later step and builds the table
// (see DataTable.h for the text rules). The end of every load is reported
// twice: to the optional callbacks, then as LoadDataTableSuccessEventArgs or
// LoadDataTableFailureEventArgs on the event pool (delivered in Phase::Events
// of the same step). A successful load replaces any table of that row class;
// a failed one registers nothing and leaves an earlier table in place.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableEvents.h"

namespace sl {

class Runtime;
class ResourceManager;

struct LoadDataTableCallbacks {
  std::function<void(const std::string& tableName, const std::string& assetName, double duration,
                     const std::any& userData)>
      Success;
  std::function<void(const std::string& tableName, const std::string& assetName, const std::string& errorMessage,
                     const std::any& userData)>
      Failure;
};

class DataTableManager {
 public:
  // Needs the ResourceManager of `runtime`; the EventPool is used when present.
  explicit DataTableManager(Runtime& runtime);
  ~DataTableManager();
  DataTableManager(const DataTableManager&) = delete;
  DataTableManager& operator=(const DataTableManager&) = delete;

  // Starts reading `assetName` as a table of TRow rows; returns the load's
  // serial id in the ResourceManager.
  template <class TRow>
  int LoadDataTable(const std::string& tableName, const std::string& assetName, std::any userData = {},
                    int priority = 0, LoadDataTableCallbacks callbacks = {}) {
    return StartLoad(std::type_index(typeid(TRow)), tableName, assetName, std::move(userData), priority,
                     std::move(callbacks),
                     [](const std::string& name, const std::string& asset, std::string_view text,
                        std::string& error) -> std::unique_ptr<DataTableBase> {
                       return DataTable<TRow>::Parse(name, asset, text, error);
                     });
  }

  // Builds and registers a table from text at once (tests and tools). Null,
  // with the error logged and copied to `error`, when the text fails.
  template <class TRow>
  const DataTable<TRow>* CreateDataTableFromText(const std::string& tableName, std::string_view text,
                                                 std::string* error = nullptr) {
    std::string why;
    auto table = DataTable<TRow>::Parse(tableName, tableName, text, why);
    if (!table) {
      ReportParseError(why);
      if (error) *error = why;
      return nullptr;
    }
    const DataTable<TRow>* raw = table.get();
    tables_[std::type_index(typeid(TRow))] = std::move(table);
    return raw;
  }

  template <class TRow>
  const DataTable<TRow>* GetDataTable() const {
    auto it = tables_.find(std::type_index(typeid(TRow)));
    return it == tables_.end() ? nullptr : static_cast<const DataTable<TRow>*>(it->second.get());
  }
  template <class TRow>
  bool HasDataTable() const {
    return tables_.count(std::type_index(typeid(TRow))) != 0;
  }
  template <class TRow>
  bool DestroyDataTable() {
    return tables_.erase(std::type_index(typeid(TRow))) != 0;
  }

  size_t Count() const { return tables_.size(); }
  std::vector<const DataTableBase*> GetAllDataTables() const;

 private:
  using ParseFn = std::function<std::unique_ptr<DataTableBase>(const std::string&, const std::string&, std::string_view,
                                                               std::string&)>;
  int StartLoad(std::type_index type, const std::string& tableName, const std::string& assetName, std::any userData,
                int priority, LoadDataTableCallbacks callbacks, ParseFn parse);
  static void ReportParseError(const std::string& error);

  Runtime& runtime_;
  ResourceManager& resources_;
  // Loads still in flight when the manager goes are dropped through this.
  std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
  std::map<std::type_index, std::unique_ptr<DataTableBase>> tables_;
};

}  // namespace sl
