// The message loop's cost per message: a posted message taken from the queue and
// dispatched to a dialog's procedure, the same through PeekMessage, and a message sent
// straight to the window. No screen: nothing is shown.
//
//   rondisk-bench-dispatch [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include "platform/api/user.h"

namespace {

constexpr UINT kPing = WM_USER + 7;
long handled = 0;

INT_PTR countingProc(HWND, UINT msg, WPARAM, LPARAM) {
  if (msg != kPing) return FALSE;
  ++handled;
  return TRUE;
}

const DLGTEMPLATE kWindow{0, "bench", nullptr, 0, 0, 10, 10, 0, 0, nullptr, 0, nullptr, 0};

HWND window() {
  static HWND w = CreateDialogIndirectParamA(nullptr, &kWindow, nullptr, countingProc, 0);
  return w;
}

void BM_PostGetDispatch(benchmark::State& state) {
  HWND w = window();
  MSG msg{};
  for (auto _ : state) {
    PostMessageA(w, kPing, 0, 0);
    GetMessageA(&msg, nullptr, 0, 0);
    DispatchMessageA(&msg);
  }
  benchmark::DoNotOptimize(handled);
}
BENCHMARK(BM_PostGetDispatch);

void BM_PostPeekDispatch(benchmark::State& state) {
  HWND w = window();
  MSG msg{};
  const auto batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) PostMessageA(w, kPing, 0, 0);
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostPeekDispatch)->Arg(1)->Arg(64);

void BM_SendMessage(benchmark::State& state) {
  HWND w = window();
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(w, kPing, 0, 0));
}
BENCHMARK(BM_SendMessage);

}  // namespace

BENCHMARK_MAIN();
