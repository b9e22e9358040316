// The program's resources as one table, for the process start to register.
#pragma once

#include "platform/winapi.h"

const RDRESOURCE* RondiskResources(int* count);
