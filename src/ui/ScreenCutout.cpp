/*
 * Decides from the pixel size, then the safe area, whether the screen has a cut-out.
 */
#include "ui/ScreenCutout.h"

#include "platform/device/Device.h"

namespace {

struct ScreenSize {
  int width;
  int height;
};

constexpr ScreenSize kNotchedSizes[] = {{1125, 2436}, {828, 1792}, {1242, 2688}};

}  // namespace

bool ScreenCutout::IsCutoutScreen() {
  const int width = engine::Device::ScreenWidth();
  const int height = engine::Device::ScreenHeight();
  // Sizes match in portrait order only; 2436 x 1125 goes on to the safe-area test.
  for (const ScreenSize& size : kNotchedSizes) {
    if (size.width == width && size.height == height) return true;
  }
  return engine::Device::SafeArea().height < static_cast<float>(height);
}
