// LoadStringA: string resources of the program's module.
#include "platform/api/kernel.h"
#include "platform/kernel/module.h"
#include "platform/user/internal.h"

// A missing string still leaves an empty, terminated buffer. The result counts what was copied, so
// text cut to maxCount - 1 characters reports that shorter length.
int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int maxCount) {
  const RDRESOURCE* r = rd::module::find(RT_STRING, id);
  if (!buffer || maxCount <= 0) return 0;
  if (!r || !r->data) {
    buffer[0] = '\0';
    return 0;
  }
  lstrcpynA(buffer, static_cast<const char*>(r->data), maxCount);
  return lstrlenA(buffer);
}
