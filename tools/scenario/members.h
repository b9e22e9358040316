// The members of the player window as the `m.NAME` state keys show them.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CPlayerDlg;

namespace scenario {

using Members = std::vector<std::pair<std::string, std::string>>;

Members describeMembers(const CPlayerDlg& dlg);
bool isMemberName(const std::string& name);

}  // namespace scenario
