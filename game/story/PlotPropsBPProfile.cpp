#include "game/story/PlotPropsBPProfile.h"

#include "game/tools/TextCodec.h"

namespace game {

void PlotPropsBPProfile::BeforeSave() { BPDataDicStr = TextCodec::DicToString(BPDataDic); }

void PlotPropsBPProfile::AfterSerialize() {
  for (const auto& [id, count] : TextCodec::ParseDataRowToDic<int, int>(BPDataDicStr)) BPDataDic.Set(id, count);
}

}  // namespace game
