/*
 * Keeps the state of one play in a map from difference index to status. Reset opens the play,
 * Found turns taps into finds, and completion is counted from the statuses, not from the marker
 * counter clickIndex_.
 */
#include "play/FindProgress.h"

#include <algorithm>

namespace Games::Lumora {

void FindProgress::Reset(std::size_t differences, std::int32_t successCnt) {
  itemDic_.clear();
  for (std::size_t i = 0; i < differences; ++i) itemDic_[static_cast<std::int32_t>(i)] = ItemStatus::None;
  clickIndex_ = 0;
  successCnt_ = successCnt;
}

ItemStatus FindProgress::Get(std::int32_t index) const {
  auto it = itemDic_.find(index);
  return it == itemDic_.end() ? ItemStatus::None : it->second;
}

void FindProgress::Set(std::int32_t index, ItemStatus status) {
  if (auto it = itemDic_.find(index); it != itemDic_.end()) it->second = status;
}

FindProgress::Find FindProgress::Found(std::int32_t index) {
  Find find;
  auto it = itemDic_.find(index);
  if (it == itemDic_.end() || it->second == ItemStatus::Click) return find;
  find.counted = true;
  find.wasGuided = it->second == ItemStatus::HandGuideClick || it->second == ItemStatus::GuideClick;
  // The guide state is read before this overwrites it, and completion after it, so that this find
  // counts. With 3 required, the third find returns marker 2 and complete.
  it->second = ItemStatus::Click;
  find.complete = IsComplete();
  find.marker = clickIndex_++;
  return find;
}

bool FindProgress::IsComplete() const {
  const auto found =
      std::count_if(itemDic_.begin(), itemDic_.end(), [](const auto& entry) { return entry.second == ItemStatus::Click; });
  // Finds beyond the required number keep the play complete.
  return found >= successCnt_;
}

std::int32_t FindProgress::LowestOpen(std::int32_t current) const {
  // The map is ordered by index, so the first None is the lowest.
  for (const auto& [index, status] : itemDic_)
    if (status == ItemStatus::None) return index;
  return current;
}

eAudioId FindProgress::SoundOf(std::int32_t index) {
  switch (index) {
    case 0: return eAudioId::score_collect_0;
    case 1: return eAudioId::score_collect_1;
    case 2: return eAudioId::score_collect_2;
    case 3: return eAudioId::score_collect_3;
    default: return eAudioId::score_collect_4;
  }
}

}  // namespace Games::Lumora
