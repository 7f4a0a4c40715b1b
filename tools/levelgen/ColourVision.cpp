/*
 * Measures how much two pictures differ for a player with a given colour vision. Each differing
 * pixel pair goes from sRGB bytes to linear light, through the vision's matrix and back to bytes,
 * and then to CIELAB, where the distance is taken. VisibleToColourBlind asks for enough such
 * pixels under both simulations.
 */
#include "levelgen/ColourVision.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace levelgen {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, severity 1.0, for linear RGB.
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};

// Filled once, on first use. Byte 10 (0.039) still falls on the straight part of the sRGB curve,
// byte 11 (0.043) on the power part.
const std::array<double, 256>& LinearTable() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      t[std::size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  return table;
}

struct Linear {
  double r, g, b;
};

Linear ToLinear(std::uint32_t rgb) {
  const auto& t = LinearTable();
  return {t[(rgb >> 16) & 0xFF], t[(rgb >> 8) & 0xFF], t[rgb & 0xFF]};
}

// The clamp is needed because the matrix rows can leave 0 to 1: pure green under protanopia gives
// red 1.05, stored as 255, and pure blue gives red -0.20, stored as 0.
int ToByte(double linear) {
  const double c = std::clamp(linear, 0.0, 1.0);
  const double s = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
  return int(std::lround(s * 255));
}

struct Lab {
  double l, a, b;
};

Lab ToLab(std::uint32_t rgb) {
  const Linear c = ToLinear(rgb);
  // The divisors here and for z are the D65 white point, so white comes out as x = y = z = 1,
  // which gives l 100 and a and b close to 0.
  const double x = (0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b) / 0.95047;
  const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
  const double z = (0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b) / 1.08883;
  auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  const double fx = f(x), fy = f(y), fz = f(z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

}  // namespace

std::uint32_t SimulateVision(std::uint32_t rgb, ColourVision vision) {
  if (vision == ColourVision::Normal) return rgb & 0xFFFFFFu;
  const Matrix& m = vision == ColourVision::Protanopia ? kProtanopia : kDeuteranopia;
  const Linear c = ToLinear(rgb);
  const int r = ToByte(m[0][0] * c.r + m[0][1] * c.g + m[0][2] * c.b);
  const int g = ToByte(m[1][0] * c.r + m[1][1] * c.g + m[1][2] * c.b);
  const int b = ToByte(m[2][0] * c.r + m[2][1] * c.g + m[2][2] * c.b);
  return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

double LabDistance(std::uint32_t a, std::uint32_t b) {
  const Lab x = ToLab(a), y = ToLab(b);
  return std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

int ClearlyChangedPixels(const Picture& a, const Picture& b, ColourVision vision, int stopAt) {
  int count = 0;
  // Only the area common to both pictures is compared.
  const int w = std::min(a.Width(), b.Width()), h = std::min(a.Height(), b.Height());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = a.At(x, y), q = b.At(x, y);
      if (p == q) continue;
      if (LabDistance(SimulateVision(p, vision), SimulateVision(q, vision)) >= kGlanceLabDistance && ++count >= stopAt)
        return count;
    }
  }
  return count;
}

bool VisibleToColourBlind(const Picture& a, const Picture& b, int minPixels) {
  // Passing minPixels as the stopping count ends each scan as soon as the answer is known, and the
  // second scan is skipped when the first falls short.
  return ClearlyChangedPixels(a, b, ColourVision::Protanopia, minPixels) >= minPixels &&
         ClearlyChangedPixels(a, b, ColourVision::Deuteranopia, minPixels) >= minPixels;
}

}  // namespace levelgen
