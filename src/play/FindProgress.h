#pragma once
// Which differences of a play are found, apart from any scene: the status of each difference
// (itemDic, indices 0..n-1), the number found so far (clickIndex, also the next free marker)
// and the completion once the level's required number (successCnt) is found; differences
// beyond that number need not be found.
//
//   FindProgress finds;
//   finds.Reset(rects.size(), level.successCnt());
//   FindProgress::Find find = finds.Found(index);
//   if (find.counted && find.complete) { /* the play is won */ }

#include <cstddef>
#include <cstdint>
#include <map>

#include "audio/eAudioId.h"
#include "play/ItemStatus.h"

namespace Games::Lumora {

class FindProgress {
public:
  // `differences` open differences of which `successCnt` must be found.
  void Reset(std::size_t differences, std::int32_t successCnt);

  // The status of a difference; None for an index the play does not have.
  ItemStatus Get(std::int32_t index) const;
  // Sets the status of a difference of the play; other indices are ignored.
  void Set(std::int32_t index, ItemStatus status);

  struct Find {
    bool counted = false;    // a new find (not found before, a difference of the play)
    bool wasGuided = false;  // a guide was shown on it
    bool complete = false;   // the required number is found now
    std::int32_t marker = -1;  // the marker this find switches on
  };
  // A tap on difference `index`: marks it found and takes the next marker, once per
  // difference.
  Find Found(std::int32_t index);
  // The required number of differences is found.
  bool IsComplete() const;
  // The lowest difference neither found nor guided, or `current` when there is none.
  std::int32_t LowestOpen(std::int32_t current) const;

  // The sound of a find of difference `index`: score_collect_0..4, 4 from index 4 on.
  static eAudioId SoundOf(std::int32_t index);

  const std::map<std::int32_t, ItemStatus>& itemDic() const { return itemDic_; }
  const std::int32_t& clickIndex() const { return clickIndex_; }
  std::int32_t successCnt() const { return successCnt_; }
  std::int32_t count() const { return static_cast<std::int32_t>(itemDic_.size()); }

private:
  std::map<std::int32_t, ItemStatus> itemDic_;
  std::int32_t clickIndex_ = 0;
  std::int32_t successCnt_ = 0;
};

}  // namespace Games::Lumora
