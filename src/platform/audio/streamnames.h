// What the desktop's mixer shows for the player's sound, whichever sink plays it: every
// sink names its stream from these, so that PulseAudio and PipeWire show the same.
#pragma once

namespace rd::audio::streamnames {

inline constexpr char kApplication[] = "Rondisk";   // application.name
inline constexpr char kApplicationId[] = "rondisk";  // application.id: the desktop entry's name
inline constexpr char kIcon[] = "rondisk";           // the icon's name in the theme
inline constexpr char kStream[] = "Rondisk";        // media.name, and PipeWire's node.name
// media.role as PulseAudio spells it and as PipeWire does.
inline constexpr char kPulseRole[] = "music";
inline constexpr char kPipeWireRole[] = "Music";

}  // namespace rd::audio::streamnames
