/*
 * Fills the callback slots of the UI classes with functions that call the audio, scene, dialog and
 * text modules. Install hands over the hooks and ends with InstallProgressReports, which turns
 * balance changes into bus events and passes tip texts on. Lambdas that use a singleton look it up
 * when they run, not when they are installed.
 */
#include "launch/scenes/GameUIHooks.h"

#include <string>

#include "audio/AudioManager.h"
#include "audio/ButtonAudio.h"
#include "audio/ButtonAudioIgnore.h"
#include "audio/eAudioId.h"
#include "battle/BattleBaseContext.h"
#include "launch/scenes/SceneMgr.h"
#include "locale/LangProxy.h"
#include "platform/core/Log.h"
#include "progress/ProgressReport.h"
#include "ui/AnimateView.h"
#include "ui/AutoLayers.h"
#include "ui/BackKeyListener.h"
#include "ui/ContextManager.h"
#include "ui/DialogContext.h"
#include "ui/HUIEventManager.h"
#include "ui/NetworkErrorView.h"
#include "ui/TipContext.h"
#include "ui/TipsManager.h"
#include "ui/UIManager.h"

namespace {

void PlaySoundByName(std::string_view soundName) {
  eAudioId id{};
  // An unknown name is logged and plays nothing, so the zero id set above is never played in its
  // place.
  if (!TryParseAudioId(std::string(soundName), &id)) {
    engine::Log::Warning("GameUIHooks: no sound named " + std::string(soundName));
    return;
  }
  AudioManager::PlayOneShot(id);
}

void AddButtonAudio(engine::Button& button) {
  engine::Node* node = button.node();
  // Testing for an existing ButtonAudio lets the same button pass through here again without
  // getting a second one.
  if (node->GetComponent<ButtonAudioIgnore>() || node->GetComponent<ButtonAudio>()) return;
  node->AddComponent<ButtonAudio>();
}

}  // namespace

void GameUIHooks::Install() {
  AnimateView::SetSoundPlayer(PlaySoundByName);
  UIManager::SetButtonAudioInit(AddButtonAudio);
  InstallAutoLayerRefresh();
  // The four hooks are given by position, so their order must match the fields of the hooks type:
  // tip lookup, battle test, play-scene test, exit dialog.
  BackKeyListener::SetHooks({
      [] { return ContextManager::Instance().PeekOrNull<TipContext>(); },
      [](const BaseContext& context) { return dynamic_cast<const BattleBaseContext*>(&context) != nullptr; },
      [] { return SceneMgr::IsGame(); },
      [](BackKeyListener::ExitAffirm affirm) {
        DialogContext::PushExitAffirm(std::move(affirm.title), std::move(affirm.content), std::move(affirm.onOk), {},
                                      std::move(affirm.okText), std::move(affirm.centerText));
      },
  });
  TipsManager::InstallHooks();
  TipsManager::SetTextLookup([](const std::string& key) { return LangProxy::Instance()->getText(key); });
  NetworkErrorView::SetUnlockSound([] { AudioManager::PlayOneShot(eAudioId::unlock); });
  InstallProgressReports();
}

void GameUIHooks::InstallProgressReports() {
  ProgressReport::SetHooks({
      [](const BalanceChange& c) {
        // The old value goes first: coins rising from 120 to 150 arrive as int_param1 120 and
        // int_param2 150.
        stUIEventParams par;
        par.int_param1 = c.oldValue;
        par.int_param2 = c.newValue;
        par.bool_param1 = c.needEvent;
        par.float_param1 = c.delay;
        par.source = c.source;
        // Only Vit and Coin are tested; the star event is the fallback, so a new balance kind
        // without its own branch here would be reported as stars.
        HUIEventManager::Instance().DispatchUIEvent(
            c.balance == BalanceChange::Balance::Vit    ? enUIEventID::Data_PlayerVit_Changed
            : c.balance == BalanceChange::Balance::Coin ? enUIEventID::Data_PlayerCoin_Changed
                                                        : enUIEventID::Data_PlayerStar_Changed,
            par);
      },
      [](const std::string& text, float seconds) { TipsManager::GetSingleton().Add(text, seconds); },
  });
}
