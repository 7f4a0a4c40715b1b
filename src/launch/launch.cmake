# The launch sequence: the first scene, the launch controller and the launcher screen.
lumora_library(launch
  SOURCES ${LAUNCH_SOURCES}
  DEPS lumora_play lumora_scenes lumora_progress lumora_daily lumora_battle lumora_cash lumora_service
       lumora_ui lumora_audio lumora_config lumora_locale lumora_resources lumora_ads lumora_analytics
       lumora_util lumora_platform)
