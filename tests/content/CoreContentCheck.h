#pragma once
// The content check of the player data, tools, tutorial, task chain and
// main-screen economy tables: every table loads through its row class, and the
// references and orderings the game relies on hold.
#include <string>
#include <vector>

#include "tests/content/ContentTables.h"

namespace content {

struct CoreCheckResult {
  Problems Found;
  // Tables of the other features that some references point into and that
  // could not be read under the root; those references were not checked.
  std::vector<std::string> NotChecked;
};

CoreCheckResult CheckCoreContent(const std::string& root);

}  // namespace content
