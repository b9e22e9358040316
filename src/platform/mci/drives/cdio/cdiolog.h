// libcdio's messages go to the platform's one handler for library messages.
#pragma once

namespace rd::mci::cdio {

// Installs the handler (once); call before any libcdio function.
void routeCdioMessages();

}  // namespace rd::mci::cdio
