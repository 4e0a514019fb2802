// Mouth-to-ear latency of the voice conference on loopback: two voice
// controls in one conference of the bundled server's voice service, the
// talker's tone source switched from silence to a tone, the time until the
// listener's recording sink plays the first loud frame. Each iteration
// takes `samples` such measurements; p50, p95 and the largest are reported
// in milliseconds. The switch falls anywhere inside a 20 ms capture frame,
// as a voice does into a real microphone's frames.
#include <benchmark/benchmark.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "devserver/dev_server.h"
#include "voice/tone_voice_audio.h"
#include "voice/voice_control.h"

namespace {
using namespace zorbit;

constexpr int kLoud = 8000;

void RunLoopFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

template <typename Done>
bool RunUntil(Done done, int ms) {
  QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired()) RunLoopFor(1);
  return done();
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void BM_VoiceMouthToEar(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0));
  devserver::DevServer server;
  if (!server.Start(devserver::AnyFreePorts())) {
    state.SkipWithError("the bundled server did not start");
    return;
  }
  const devserver::Room& room = server.rooms().AddRoom("Zorbit Lounge:1");
  VoiceControl talker, listener;
  auto mouth_owned = std::make_unique<ToneVoiceAudio>();
  auto ear_owned = std::make_unique<ToneVoiceAudio>();
  ToneVoiceAudio* mouth = mouth_owned.get();
  ToneVoiceAudio* ear = ear_owned.get();
  talker.SetAudio(std::move(mouth_owned));
  listener.SetAudio(std::move(ear_owned));
  int ready = 0;
  for (auto [control, name] : {std::pair{&talker, "talker"}, std::pair{&listener, "listener"}}) {
    QObject::connect(control, &VoiceControl::onConferenceReady, [&ready] { ++ready; });
    control->setHostName("127.0.0.1:" + std::to_string(server.voice_port()));
    control->setUserName(name);
    control->setConfName("ch/" + room.name + "::" + room.space);
    control->setConfKey(room.voice_auth);
    control->createAndJoinConference();
  }
  if (!RunUntil([&] { return ready == 2; }, 10000)) {
    state.SkipWithError("the controls did not join");
    return;
  }
  talker.startTransmit();
  std::mt19937 random(7);
  std::vector<double> latencies_ms;
  int lost = 0;
  for (auto _ : state) {
    for (int i = 0; i < samples; ++i) {
      mouth->SetTone(0, 0);
      // Silence long enough to empty the listener's jitter buffer, and a
      // random offset so the switch falls anywhere in a frame.
      RunLoopFor(150 + static_cast<int>(random() % 20));
      mouth->SetTone(440, 16000);
      const auto start = mouth->toneStarted();
      if (!RunUntil([&] { return ear->FirstLoud(start, kLoud) != nullptr; }, 2000)) {
        ++lost;
        continue;
      }
      const auto heard = ear->FirstLoud(start, kLoud)->at;
      latencies_ms.push_back(std::chrono::duration<double, std::milli>(heard - start).count());
      ear->ClearPlayed();
    }
  }
  state.counters["p50_ms"] = Percentile(latencies_ms, 0.50);
  state.counters["p95_ms"] = Percentile(latencies_ms, 0.95);
  state.counters["max_ms"] = Percentile(latencies_ms, 1.0);
  state.counters["lost"] = lost;
  talker.stopTransmit();
}
BENCHMARK(BM_VoiceMouthToEar)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
