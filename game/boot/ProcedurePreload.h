#pragma once
// Loads everything the game reads before its first form: the configuration
// tables, the list-cell templates and the two main fonts. Once every load has
// succeeded and the cell pool holds all its templates, registers every module
// and moves on to the login.
//
// A load that fails is logged with its name and reason and reported as
// PreloadFailureEventArgs, so the loading screen can tell the player that the
// game cannot start; the procedure then stays here and registers nothing.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/boot/ProcedureBase.h"

namespace game {

class ProcedurePreload : public ProcedureBase {
 public:
  // The list-cell templates, in loading order.
  static const std::vector<std::string>& PoolNames();
  static constexpr int kFontPriority = 50;

  void OnEnter() override;
  void OnUpdate(double elapsed, double realElapsed) override;
  void OnLeave(bool isShutdown) override;
  bool UseNativeDialog() const override { return true; }

  // For the loading screen and checks: the load keys and their flags.
  const std::map<std::string, bool>& LoadedFlags() const { return loadedFlag; }
  // True once a load has failed in this entry of the procedure.
  bool HasFailed() const { return failed_; }

 private:
  void Finish();
  void LoadFont(const std::string& fontName, bool richText);
  void ReportFailure(const std::string& kind, const std::string& name, const std::string& assetName,
                     const std::string& reason);

  std::map<std::string, bool> loadedFlag;
  // Table asset path -> table name, to name the table when its load fails.
  std::map<std::string, std::string> tableByAsset_;
  bool failed_ = false;
  bool scripted_ = false;
  std::set<std::string> reportedCells_;
  int generation_ = 0;
};

}  // namespace game
