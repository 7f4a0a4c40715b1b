// The rect-transform shortcuts of Tween.h: moves, scales, rotations, sizes, paths and jumps
// of a node, each bound to the node.

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenCore.h"

namespace engine {
namespace {

using tweening::Access;
using tweening::Lerp;

// Builds node tweens from a pair of steps: one reads the start value when the tween starts, the
// other writes an interpolated value on the node's rect. Plain properties pass a getter and setter
// through NodeTween to Tweens::To, while rotations, paths and jumps fill in startup and apply on a
// core from NewTweener, because they need values worked out from the start. In those, startup must
// run before apply, and the two share a heap-allocated state. The closures hold a raw node
// pointer, which relies on the tween being bound to the node's handle and dropped with it.
template <class T, class Get, class Set>
Tween NodeTween(Node* node, Get get, Set set, T endValue, double duration) {
  if (!node) return {};
  return Tweens::To(
      node->Handle(), [node, get] { return get(node->rect()); }, [node, set](T v) { set(node->rect(), v); }, endValue,
      duration);
}

// A node without a parent counts its parent's rotation as 0, so its world and local angles agree.
float ParentWorldRotation(Node* node) { return node->parent() ? node->parent()->rect().worldRotation() : 0.0f; }

// The end angle reached from `start` the short way (within 180 degrees), for RotateMode::Fast.
float ShortWay(float start, float end) {
  // The remainder lies between -180 and 180, so the result may leave the 0 to 360 range: from 350
  // to 10 the difference of -340 becomes 20, and the tween runs to 370 instead of turning back
  // through 340 degrees.
  float diff = std::remainder(end - start, 360.0f);
  return start + diff;
}

// Sets up the core by hand because the end angle depends on the start angle, which is known only
// when startup runs.
Tween RotateTween(Node* node, float endDegrees, double duration, RotateMode mode, bool world) {
  if (!node) return {};
  struct State {
    float start = 0;
    float end = 0;
  };
  auto state = std::make_shared<State>();
  auto core = tweening::NewTweener(node->Handle(), duration);
  // The closures are stored in the core itself, so capturing the shared pointer would make the
  // core own itself and never be freed; the raw pointer stays valid as long as the closure does.
  tweening::TweenCore* raw = core.get();
  auto read = [node, world] { return world ? node->rect().worldRotation() : node->rect().localRotation(); };
  core->startup = [state, raw, read, endDegrees, mode] {
    state->start = read();
    // The relative flag is read here, not at creation, since SetRelative is chained after the
    // tween has been returned.
    float end = raw->relative ? state->start + endDegrees : endDegrees;
    // Fast also shortens relative turns: an offset of 270 ends up as a turn of -90. FastBeyond360
    // keeps the 270.
    state->end = mode == RotateMode::Fast ? ShortWay(state->start, end) : end;
  };
  core->apply = [state, node, world](float e) {
    float v = Lerp(state->start, state->end, e);
    // The rect is written through its local angle, so a world angle has the parent's taken off: 90
    // under a parent at 30 gives 60. Reading the parent at every step keeps the world angle right
    // while the parent turns.
    node->rect().SetLocalRotation(world ? v - ParentWorldRotation(node) : v);
  };
  return Access::MakeTween(std::move(core));
}

// Measures the path once at startup, then turns the eased fraction into a distance along it, so
// long and short segments are crossed at the same speed.
Tween PathTween(Node* node, std::vector<Vector2> path, double duration, bool world) {
  if (!node) return {};
  struct State {
    std::vector<Vector2> points;  // the start, then the path
    std::vector<float> lengths;   // along the path to each point
  };
  auto state = std::make_shared<State>();
  auto core = tweening::NewTweener(node->Handle(), duration);
  tweening::TweenCore* raw = core.get();
  core->startup = [state, raw, node, world, path = std::move(path)] {
    Vector2 start = world ? node->rect().position() : node->rect().localPosition();
    // Assigning replaces what an earlier startup left, so running it again does not lengthen the
    // path.
    state->points.assign(1, start);
    // Relative points are offsets from the start, not from the point before: from (10, 0), offsets
    // (5, 0) and (10, 0) give (15, 0) and (20, 0).
    for (Vector2 p : path) state->points.push_back(raw->relative ? start + p : p);
    state->lengths.assign(1, 0.0f);
    for (std::size_t i = 1; i < state->points.size(); ++i)
      state->lengths.push_back(state->lengths.back() + Vector2::Distance(state->points[i - 1], state->points[i]));
  };
  core->apply = [state, node, world](float e) {
    const auto& pts = state->points;
    const auto& len = state->lengths;
    if (pts.empty()) return;
    // The last point is the answer for a fraction of 1 or more, so an overshooting ease stops
    // there, and for a path of no length, including an empty one, where it is the start or equal
    // to it.
    Vector2 at = pts.back();
    float total = len.back();
    if (total > 0 && e < 1) {
      // For (0, 0), (100, 0), (100, 300) the lengths are 0, 100, 400. A fraction of 0.5 is 200
      // along, which falls in the second segment, a third of the way: (100, 100). Negative
      // fractions are held at the start.
      float along = total * std::max(0.0f, e);
      std::size_t i = 1;
      while (i + 1 < pts.size() && len[i] < along) ++i;
      float segment = len[i] - len[i - 1];
      // A zero segment turns up here when the path begins with the start point itself and the
      // distance is 0; taking the point avoids dividing by zero.
      at = segment > 0 ? Lerp(pts[i - 1], pts[i], (along - len[i - 1]) / segment) : pts[i];
    }
    if (world)
      node->rect().SetPosition(at);
    else
      node->rect().SetLocalPosition(at);
  };
  return Access::MakeTween(std::move(core));
}

}  // namespace

Tween DOMove(Node* node, Vector2 endValue, double duration) {
  return NodeTween<Vector2>(
      node, [](RectTransform& r) { return r.position(); }, [](RectTransform& r, Vector2 v) { r.SetPosition(v); },
      endValue, duration);
}

Tween DOMoveX(Node* node, float endValue, double duration) {
  return NodeTween<float>(
      node, [](RectTransform& r) { return r.position().x; },
      [](RectTransform& r, float v) {
        // The other axis is read back at every step, so a separate tween can drive y at the same
        // time.
        r.SetPosition({v, r.position().y});
      },
      endValue, duration);
}

Tween DOMoveY(Node* node, float endValue, double duration) {
  return NodeTween<float>(
      node, [](RectTransform& r) { return r.position().y; },
      [](RectTransform& r, float v) {
        r.SetPosition({r.position().x, v});
      },
      endValue, duration);
}

Tween DOLocalMove(Node* node, Vector2 endValue, double duration) {
  return NodeTween<Vector2>(
      node, [](RectTransform& r) { return r.localPosition(); },
      [](RectTransform& r, Vector2 v) { r.SetLocalPosition(v); }, endValue, duration);
}

Tween DOAnchorPos(Node* node, Vector2 endValue, double duration) {
  return NodeTween<Vector2>(
      node, [](RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); }, endValue, duration);
}

Tween DOAnchorPosX(Node* node, float endValue, double duration) {
  return NodeTween<float>(
      node, [](RectTransform& r) { return r.anchoredPosition().x; },
      [](RectTransform& r, float v) {
        r.SetAnchoredPosition({v, r.anchoredPosition().y});
      },
      endValue, duration);
}

Tween DOAnchorPosY(Node* node, float endValue, double duration) {
  return NodeTween<float>(
      node, [](RectTransform& r) { return r.anchoredPosition().y; },
      [](RectTransform& r, float v) {
        r.SetAnchoredPosition({r.anchoredPosition().x, v});
      },
      endValue, duration);
}

// One factor goes to both axes through the Vector2 overload, which also deals with a null node.
Tween DOScale(Node* node, float endValue, double duration) {
  return DOScale(node, Vector2{endValue, endValue}, duration);
}

Tween DOScale(Node* node, Vector2 endValue, double duration) {
  return NodeTween<Vector2>(
      node, [](RectTransform& r) { return r.localScale(); }, [](RectTransform& r, Vector2 v) { r.SetLocalScale(v); },
      endValue, duration);
}

Tween DOScaleX(Node* node, float endValue, double duration) {
  return NodeTween<float>(
      node, [](RectTransform& r) { return r.localScale().x; },
      [](RectTransform& r, float v) {
        r.SetLocalScale({v, r.localScale().y});
      },
      endValue, duration);
}

Tween DOScaleY(Node* node, float endValue, double duration) {
  return NodeTween<float>(
      node, [](RectTransform& r) { return r.localScale().y; },
      [](RectTransform& r, float v) {
        r.SetLocalScale({r.localScale().x, v});
      },
      endValue, duration);
}

Tween DORotate(Node* node, float endDegrees, double duration, RotateMode mode) {
  return RotateTween(node, endDegrees, duration, mode, true);
}

// Works on the angle within the parent, so a turning parent carries the node along, whereas
// DORotate holds to world angles.
Tween DOLocalRotate(Node* node, float endDegrees, double duration, RotateMode mode) {
  return RotateTween(node, endDegrees, duration, mode, false);
}

Tween DOSizeDelta(Node* node, Vector2 endValue, double duration) {
  return NodeTween<Vector2>(
      node, [](RectTransform& r) { return r.sizeDelta(); }, [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); },
      endValue, duration);
}

Tween DOPath(Node* node, std::vector<Vector2> path, double duration) {
  return PathTween(node, std::move(path), duration, true);
}

Tween DOLocalPath(Node* node, std::vector<Vector2> path, double duration) {
  return PathTween(node, std::move(path), duration, false);
}

TweenSequence DOJump(Node* node, Vector2 endValue, float jumpPower, int numJumps, double duration) {
  if (!node) return {};
  // Zero or negative counts become one hop.
  int jumps = std::max(1, numJumps);
  auto start = std::make_shared<Vector2>();
  // A single tweener covers all the hops, adding the height to a straight line from start to end.
  auto core = tweening::NewTweener(node->Handle(), duration);
  core->ease = Ease::Linear;  // the sequence eases the whole jump
  core->startup = [start, node] { *start = node->rect().position(); };
  core->apply = [start, node, endValue, jumpPower, jumps](float e) {
    Vector2 at = Lerp(*start, endValue, e);
    float hop = e * static_cast<float>(jumps);
    float phase = hop - std::floor(hop);
    // The parabola 4p(1 - p) is 0 at both ends of a hop and 1 in the middle. With two jumps, a
    // fraction of 0.25 gives phase 0.5 and the full jumpPower, and a fraction of 1 gives phase 0,
    // landing exactly on endValue.
    at.y += jumpPower * 4 * phase * (1 - phase);
    node->rect().SetPosition(at);
  };
  auto sequence = Tweens::Sequence(node->Handle());
  // Append returns the sequence, so this ease applies to the sequence and not to the tweener.
  // Early hops are therefore quicker: with two jumps, the first lands after about 29% of the
  // duration.
  sequence.Append(Access::MakeTween(std::move(core))).SetEase(Ease::OutQuad);
  return sequence;
}

}  // namespace engine
