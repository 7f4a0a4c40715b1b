// The rules that keep generated differences fair to the eye: what a red-green colour blind
// player sees, objects through others or across the edge, and the audit of a finished pair.

#include <gtest/gtest.h>

#include "levelgen/ColourVision.h"
#include "levelgen/Fairness.h"

namespace {

using namespace levelgen;

Picture Filled(std::uint32_t rgb, int w = 60, int h = 60) {
  Picture p(w, h);
  std::fill(p.Data(), p.Data() + std::size_t(w) * h, rgb);
  return p;
}

TEST(ColourVisionTest, ARedGreenChangeOfEqualLightnessVanishesForColourBlindPlayers) {
  const std::uint32_t red = 0xC85A3C, green = 0x6E8C3C;  // L* 52 and 55
  ASSERT_GE(LabDistance(red, green), 40);  // plain to normal vision
  for (ColourVision v : {ColourVision::Protanopia, ColourVision::Deuteranopia})
    EXPECT_LT(LabDistance(SimulateVision(red, v), SimulateVision(green, v)), kGlanceLabDistance);
  EXPECT_FALSE(VisibleToColourBlind(Filled(red), Filled(green), 1000));
}

TEST(ColourVisionTest, BlueForRedOrADarkerRedShowsUnderBothSimulations) {
  struct Case {
    std::uint32_t from, to;
  };
  for (const Case c : {Case{0xC85A3C, 0x3C5AC8}, Case{0xC85A3C, 0x501810}, Case{0x40C040, 0xF0F0F0}}) {
    SCOPED_TRACE(c.to);
    EXPECT_EQ(ClearlyChangedPixels(Filled(c.from), Filled(c.to), ColourVision::Protanopia), 3600);
    EXPECT_TRUE(VisibleToColourBlind(Filled(c.from), Filled(c.to), 1000));
  }
  // Only the pixels that differ count, and a count stops where it is asked to.
  Picture half = Filled(0xC85A3C);
  std::fill(half.Data(), half.Data() + 1800, 0x3C5AC8u);
  EXPECT_EQ(ClearlyChangedPixels(Filled(0xC85A3C), half, ColourVision::Deuteranopia), 1800);
  EXPECT_EQ(ClearlyChangedPixels(Filled(0xC85A3C), half, ColourVision::Deuteranopia, 100), 100);
  EXPECT_EQ(SimulateVision(0x123456, ColourVision::Normal), 0x123456u);
}

void NoDraw(cairo_t*, const Look&, double) {}
const PropKind kBox{"box", 100, false, true, NoDraw, nullptr, 1.0};

Prop At(double x, double y, double size = 100) {
  Prop p;
  p.kind = &kBox;
  p.x = x;
  p.y = y;
  p.size = size;
  return p;
}

TEST(FairnessTest, EdgesAndOverlapsOfABox) {
  struct Case {
    Prop prop;
    bool crosses;
  };
  // A box of 100 units keeps 2 units from every edge.
  for (const Case& c : {Case{At(100, 100), false}, Case{At(52, 100), false}, Case{At(51, 100), true},
                        Case{At(kPictureWidth - 52, 400), false}, Case{At(kPictureWidth - 51, 400), true},
                        Case{At(500, kPictureHeight - 51), true}}) {
    EXPECT_EQ(CrossesEdge(c.prop), c.crosses) << c.prop.x << "," << c.prop.y;
  }
  Scene scene;
  scene.props = {At(200, 200), At(297, 200)};  // touching by 3 of 100 units: 3 %
  EXPECT_FALSE(ThroughAnother(scene.props[0], scene, 0));
  scene.props[1] = At(290, 200);  // 10 %
  EXPECT_TRUE(ThroughAnother(scene.props[0], scene, 0));
  EXPECT_FALSE(ThroughAnother(At(700, 600), scene, scene.props.size()));  // far from both
}

TEST(FairnessTest, TheAuditCountsChangedObjectsOnlyAndOnlyNewPlacesForOverlaps) {
  Scene first;
  first.props = {At(200, 200), At(270, 200), At(49, 600), At(700, 400)};  // two overlap from the start
  Scene second = first;
  second.props[0].look.main = engine::Color(1, 0, 0);  // recoloured where it stood: not an overlap
  second.props.erase(second.props.begin() + 2);        // removed across the edge
  second.props.push_back(At(760, 400));                // added through another
  const RuleCounts faults = AuditChangedProps(first, second);
  EXPECT_EQ(faults.edge, 1);
  EXPECT_EQ(faults.overlap, 1);
  EXPECT_EQ(AuditChangedProps(first, first).Total(), 0);
}

}  // namespace
