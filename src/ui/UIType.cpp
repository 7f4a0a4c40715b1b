#include "ui/UIType.h"

#include <utility>

#include "util/GameUtil.h"

UIType::UIType(std::string path, std::optional<CanvansConfig> canvansConfig, std::optional<CutoutConfig> cutoutConfig)
    : Path(std::move(path)),
      canvansConfig(canvansConfig.value_or(CanvansConfig())),
      cutoutConfig(cutoutConfig.value_or(CutoutConfig())) {
  auto slash = Path.rfind('/');
  Name = slash == std::string::npos ? Path : Path.substr(slash + 1);
}

std::string UIType::ToString() const { return GameUtil::Format("path : {0} name : {1}", Path, Name); }
