// libpulse's functions, loaded at the first use (dlopen) rather than linked, so that only a
// process that plays through a sound server maps libpulse and what it depends on.
#pragma once

#include <pulse/pulseaudio.h>

#include <string>

namespace rd::audio::pulse {

#define RD_PULSE_FUNCTIONS(F)                                                                    \
  F(pa_threaded_mainloop_new) F(pa_threaded_mainloop_free) F(pa_threaded_mainloop_start)         \
  F(pa_threaded_mainloop_stop) F(pa_threaded_mainloop_lock) F(pa_threaded_mainloop_unlock)       \
  F(pa_threaded_mainloop_wait) F(pa_threaded_mainloop_signal) F(pa_threaded_mainloop_get_api)    \
  F(pa_proplist_new) F(pa_proplist_sets) F(pa_proplist_free) F(pa_context_new_with_proplist)     \
  F(pa_context_set_state_callback) F(pa_context_connect) F(pa_context_get_state)                 \
  F(pa_context_errno) F(pa_context_disconnect) F(pa_context_unref) F(pa_strerror)                \
  F(pa_stream_new_with_proplist) F(pa_stream_set_state_callback) F(pa_stream_set_write_callback) \
  F(pa_stream_connect_playback) F(pa_stream_get_state) F(pa_stream_writable_size)                \
  F(pa_stream_write) F(pa_stream_get_latency) F(pa_stream_update_timing_info) F(pa_stream_drain) \
  F(pa_stream_flush) F(pa_stream_trigger) F(pa_stream_disconnect) F(pa_stream_unref)             \
  F(pa_operation_get_state) F(pa_operation_unref) F(pa_stream_get_index)                        \
  F(pa_context_set_subscribe_callback) F(pa_context_subscribe) F(pa_context_get_sink_input_info) \
  F(pa_context_set_sink_input_volume) F(pa_cvolume_max) F(pa_cvolume_scale) F(pa_cvolume_set)    \
  F(pa_sw_volume_to_linear) F(pa_sw_volume_from_linear)

struct Library {
#define RD_PULSE_POINTER(name) decltype(&::name) name = nullptr;
  RD_PULSE_FUNCTIONS(RD_PULSE_POINTER)
#undef RD_PULSE_POINTER
};

// Loaded once for the process; nullptr, with `error`, when libpulse is not installed.
const Library* library(std::string& error);

}  // namespace rd::audio::pulse
