/*
 * Runs a button that plays a reward video and pays coins for it. Awake attaches the click handler
 * and fills the labels; a click asks AdTool for a reward video and hands it a callback that adds
 * the coins and refreshes the labels. The amount and its source are fixed at the click, so later
 * changes to the button do not alter the payment.
 */
#include "ads/VideoADButton.h"

#include "ads/AdTool.h"
#include <nlohmann/json.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "progress/GameData.h"

void VideoADButton::Awake() {
  // Zero counts as not set and must be replaced before Check, which would otherwise hide the count
  // label.
  if (videoADCount == 0) videoADCount = DEFAULT_COUNT;
  if (auto* button = btn.get()) button->onClick.Add({this, &VideoADButton::OnClick});
  Check();
}

void VideoADButton::OnDestroy() {
  // Removes the same object and method pair that Awake added, so the button cannot call into a
  // destroyed component.
  if (auto* button = btn.get()) button->onClick.Remove({this, &VideoADButton::OnClick});
}

// A multiple of 3 reads "x3". The count label is hidden at 0 and comes back for another value.
void VideoADButton::Check() {
  if (auto* multiple = multipleText.get()) multiple->SetText("x" + std::to_string(videoADMultiple));
  if (auto* count = countText.get()) {
    count->SetText(std::to_string(videoADCount));
    if (count->node()->activeSelf() != (videoADCount != 0)) count->node()->SetActive(videoADCount != 0);
  }
}

void VideoADButton::OnClick() {
  AdTool& ads = AdTool::inst();
  if (!ads.IsRewardAvaiable(true)) return;
  // The button may be destroyed while the video plays, so the callback carries this handle and its
  // own copies of the coins and source. The coins are still paid then, and only the label refresh
  // is skipped.
  const engine::OwnerHandle alive = Handle();
  const int coins = Coins();
  const std::string from = ToString(videoFrom);
  ads.ShowVideo(
      from,
      [this, alive, coins, from] {
        GameData::Instance().AddCoin(coins, from, true, static_cast<float>(DEFAULT_DELAY_TIME));
        if (alive.IsAlive()) Check();
      },
      {}, {}, {}, true);
}

void RegisterVideoADButton() {
  engine::ComponentRegistry::Register<VideoADButton>(
      "VideoADButton", [](VideoADButton& b, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        for (const auto& [key, value] : settings.items()) {
          if (key == "videoADCount" || key == "videoADMultiple" || key == "videoFrom") {
            if (!value.is_number_integer()) throw engine::TemplateError(key + ": expected a whole number");
            const int v = value.get<int>();
            if (key == "videoADCount") b.videoADCount = v;
            else if (key == "videoADMultiple") b.videoADMultiple = v;
            else b.videoFrom = static_cast<VideoClickFrom>(v);
          } else if (key == "btn") {
            if (!value.is_string()) throw engine::TemplateError(key + ": expected a node path");
            // The key is copied into the callback because the loop's own key may be gone when the
            // reader calls it, and the error text needs it.
            reader.BindNode(value.get<std::string>(), [&b, key = std::string(key)](engine::Node* n) {
              auto* button = n->GetComponent<engine::Button>();
              if (!button) throw engine::TemplateError(key + ": no Button there");
              b.btn = engine::Ref<engine::Button>(button);
            });
          } else if (key == "countText" || key == "multipleText") {
            if (!value.is_string()) throw engine::TemplateError(key + ": expected a node path");
            // Both labels share one binding path; the reference picks which field of b the
            // callback fills.
            engine::Ref<engine::Text>& field = key == "countText" ? b.countText : b.multipleText;
            reader.BindNode(value.get<std::string>(), [&field, key = std::string(key)](engine::Node* n) {
              auto* text = n->GetComponent<engine::Text>();
              if (!text) throw engine::TemplateError(key + ": no Text there");
              field = engine::Ref<engine::Text>(text);
            });
          } else {
            throw engine::TemplateError("unknown setting \"" + key + "\"");
          }
        }
      });
}
