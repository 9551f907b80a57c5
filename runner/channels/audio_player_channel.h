#pragma once

#include "engine/method_channel.h"

class CorvantaAudioPlayer;

// "corvanta.ai/audio_player": "load" {"url"} (answered once the media is ready or has failed),
// "play", "pause", "seek" {"positionMs"}, "state" and "dispose". The handler holds the player
// weakly: once it is gone, every call is answered "audio_player_unavailable".
engine::MethodCallHandler audioPlayerChannelHandler(CorvantaAudioPlayer *player);
