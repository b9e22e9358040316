// What a desktop passes for an inserted audio CD, taken out of the Linux arguments before
// they become the program's command line: GIO's cdda://sr0/ (the host is the device's
// name under /dev), cdda:///dev/sr0, a device path such as /dev/sr0, or a GVfs folder such
// as /run/user/1000/gvfs/cdda:host=sr0. A file:// URL is taken as the path it names. The
// drive is chosen from it; the program gets no argument for it, so that it starts as it
// does for an inserted disc. A track file (*.cda) stays an argument, even inside a GVfs
// folder, and so keeps its track start.
#pragma once

#include <string>
#include <vector>

namespace rd::paths {

struct DiscArguments {
  std::string drive;              // the device the last disc argument names, or empty
  std::vector<std::string> rest;  // every other argument, in order
};

DiscArguments takeDiscArguments(const std::vector<std::string>& args);

}  // namespace rd::paths
