#pragma once
// The configuration tables as the start-up reads them: each table name with
// the operation that starts reading it, through the framework's data tables,
// as rows of its row class (name + "Prototype").
#include <string>
#include <vector>

namespace sl {
class DataTableManager;
}

namespace game {

class DataTableExtension {
 public:
  // Priority of every table load at start-up.
  static constexpr int kLoadPriority = 100;

  // The table names in the order the start-up loads them.
  static const std::vector<std::string>& PreloadTableNames();

  // Starts reading `dataTableAssetName` as the table named `dataTableName`.
  // A name is one or two "_"-separated parts (the second is accepted and not
  // used); the first part names the row class. An empty or malformed name or
  // an unknown row class logs a warning and starts nothing (returns false).
  // Completion arrives as the framework's table-load success or failure event.
  static bool LoadDataTable(sl::DataTableManager* dataTableComponent, const std::string& dataTableName,
                            const std::string& dataTableAssetName);
};

}  // namespace game
